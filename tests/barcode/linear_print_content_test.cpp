// What a printer receives for a linear symbol: its bars as fills and nothing
// else, however many there are, upright or turned, in a PDF; and on raster
// printers of 300 and 600 dpi bars on whole pixels that read back.
#include <gtest/gtest.h>

#include "linear_decode_helpers.h"
#include "pdf_readback.h"

#include "EanKod.h"
#include "EanPaint.h"

#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

namespace {

void Configure(TEan &ean, const char *code, int angle)
{
    ean.SetTypBarCode(TTypBarCode::bcCode128);
    ean.SetBarCode(QString::fromLatin1(code));
    ean.SetAngle(angle);
    ean.SetShowLabels(false);
}

// One symbol painted into a box of a PDF page at 600 dpi.
QHash<QByteArray, int> PdfOfSymbol(const QString &pdf, const char *code, int angle)
{
    {
        QPdfWriter writer(pdf);
        writer.setResolution(600);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A5), QPageLayout::Portrait, QMarginsF()));
        QPainter painter(&writer);
        TEan ean;
        Configure(ean, code, angle);
        DrawBarcode(painter, QRect(300, 300, 2400, 2400), ean);
    }
    return testsupport::PdfOperators(pdf);
}

// The symbol painted at dpi into a box of the given millimetres, as a
// printer of that resolution gets it.
QImage RasterSymbol(const char *code, int angle, int dpi, double wMm, double hMm)
{
    const int w = qRound(wMm * dpi / 25.4), h = qRound(hMm * dpi / 25.4);
    QImage img(w + 40, h + 40, QImage::Format_RGB32);
    img.setDotsPerMeterX(qRound(dpi / 0.0254));
    img.setDotsPerMeterY(qRound(dpi / 0.0254));
    img.fill(Qt::white);
    QPainter painter(&img);
    TEan ean;
    Configure(ean, code, angle);
    DrawBarcode(painter, QRect(20, 20, w, h), ean);
    return img;
}

} // namespace

TEST(LinearPrintContent, BarsCostNoSavedStateOrPenChangeEach)
{
    QTemporaryDir dir;
    for (int angle : {0, 90, 30}) {
        SCOPED_TRACE(angle);
        const auto few = PdfOfSymbol(dir.filePath("few.pdf"), "A1", angle);
        const auto many = PdfOfSymbol(dir.filePath("many.pdf"), "PLAKATO-8-LABEL-2024X", angle);
        const int fillsFew = few.value("f") + few.value("f*"), fillsMany = many.value("f") + many.value("f*");
        ASSERT_GT(fillsFew, 0) << "no page description found";
        EXPECT_GT(fillsMany, 2 * fillsFew);
        // Four times the bars, and not one saved state, transform or pen
        // setting more.
        EXPECT_EQ(many.value("q"), few.value("q"));
        EXPECT_EQ(many.value("cm"), few.value("cm"));
        EXPECT_EQ(many.value("w"), few.value("w"));
    }
}

TEST(LinearPrintContent, BarsOnRasterPrintersReadBack)
{
    struct Case {
        const char *code;
        int angle;
    };
    const Case cases[] = {{"M0000001", 0}, {"PLAKATO-8-LABEL-2024X", 0}, {"M0012345", 90}, {"LABEL-0042", 180},
                          {"M0000777", 270}};
    for (int dpi : {300, 600}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.code) + " at " + std::to_string(c.angle) + " on " + std::to_string(dpi));
            const bool upright = c.angle % 180 == 0;
            const QImage img = RasterSymbol(c.code, c.angle, dpi, upright ? 50 : 15, upright ? 15 : 50);
            EXPECT_EQ(DecodeLinear(img), c.code);
            if (c.angle != 0)
                continue;
            // Upright bars fill whole pixels: every column is all ink or
            // none over the bars' height.
            const int mid = img.height() / 2;
            int mixed = 0;
            for (int x = 0; x < img.width(); ++x) {
                const bool ink = qGray(img.pixel(x, mid)) < 128;
                for (int y = mid - 20; y <= mid + 20; ++y)
                    mixed += (qGray(img.pixel(x, y)) < 128) != ink;
            }
            EXPECT_EQ(mixed, 0);
        }
    }
}
