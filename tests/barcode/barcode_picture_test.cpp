// The 1D barcode object's picture: its size by the page's layout rule, made
// from the object's own settings only, and read back by zxing-cpp.
#include "ink_count.h"
#include <gtest/gtest.h>

#include "linear_decode_helpers.h"

#include "XQBarcodePicture.h"
#include "XQPPage.h"
#include "pdf_tools.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <QtMath>
#include <utility>

TEST(BarcodePicture, LayoutRule)
{
    const struct {
        const char *name;
        int length;
        int rotation;
        QSize size;
    } cases[] = {
        {"Code 128", 21, 0, {654, 135}},          {"Code 128", 20, 0, {268, 135}},
        {"UCC/EAN 128", 21, 180, {654, 135}},     {"Code 39 Extended", 15, 90, {135, 350}},
        {"Code 39 Extended", 14, 90, {135, 268}}, {"Code 39 Extended", 15, 0, {654, 135}},
        {"Code 39 Standard", 18, 270, {135, 268}}, {"Code 39 Standard", 19, 270, {135, 350}},
        {"ISBN (Bookland)", 18, 0, {654, 135}},   {"ISBN (Bookland)", 17, 0, {268, 135}},
        {"EAN 13", 40, 0, {268, 135}},            {"EAN 13", 40, 90, {135, 268}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(BarcodePictureSize(QString::fromLatin1(c.name), QString(c.length, QLatin1Char('A')), c.rotation),
                  c.size)
            << c.name << " " << c.length << " " << c.rotation;
    // Blanks at both ends do not count.
    EXPECT_EQ(BarcodePictureSize(QStringLiteral("Code 128"), QStringLiteral("  ") + QString(20, QLatin1Char('A')) +
                                                                 QStringLiteral(" "), 0),
              QSize(268, 135));
}

namespace {

// The vector picture stretched three times, as printing stretches it to the
// printer's resolution.
QImage Rendered(const QPicture &picture)
{
    const QRect box = picture.boundingRect();
    QImage img(3 * box.width() + 80, 3 * box.height() + 80, QImage::Format_Grayscale8);
    img.fill(Qt::white);
    QPainter p(&img);
    p.translate(40, 40);
    p.scale(3, 3);
    p.drawPicture(0, 0, picture);
    return img;
}


} // namespace

// The picture of one setting is the same whatever the renderer drew before,
// and it reads back.
TEST(BarcodePicture, OwnSettingsOnly)
{
    TEan fresh;
    fresh.SetTypBarCode(TTypBarCode::bcEan13);
    fresh.SetBarCode(QStringLiteral("977121010700"));
    const QPicture alone = RenderBarcodePicture(fresh);

    TEan shared;
    shared.SetTypBarCode(TTypBarCode::bcCode128);
    shared.SetBarCode(QStringLiteral("PLAKATO-8-LABEL-2024X"));
    shared.SetAngle(180);
    const QPicture wide = RenderBarcodePicture(shared);
    // The symbol with its quiet zones in whole pixels a module: 266 modules
    // and 2 x 10 light ones, two pixels each within the wide rule's 654.
    EXPECT_EQ(wide.boundingRect().size(), QSize(572, 135));
    EXPECT_EQ(DecodeLinear(Rendered(wide)), "PLAKATO-8-LABEL-2024X");

    shared.SetTypBarCode(TTypBarCode::bcEan13);
    shared.SetBarCode(QStringLiteral("977121010700"));
    shared.SetAngle(0);
    const QPicture after = RenderBarcodePicture(shared);
    // 103 modules (the leading digit's 8 blanks among them), 3 + 7 more for
    // the quiet zones, two pixels each within 268.
    EXPECT_EQ(after.boundingRect().size(), QSize(226, 135));
    EXPECT_EQ(QByteArray(after.data(), static_cast<int>(after.size())),
              QByteArray(alone.data(), static_cast<int>(alone.size())));
    EXPECT_EQ(DecodeLinear(Rendered(after)), "9771210107001");
}

namespace {

struct TLinearSettings {
    TTypBarCode type;
    const char *code;
    int angle;
    bool autoFont;
    int points;
    bool labels = true;
};

void Configure(TEan &ean, const TLinearSettings &s)
{
    ean.SetTypBarCode(s.type);
    ean.SetBarCode(QString::fromLatin1(s.code));
    ean.SetAngle(s.angle);
    ean.SetShowLabels(s.labels);
    ean.SetFontAutoSize(s.autoFont);
    TEanFont font = ean.Font();
    font.SetSize(s.points);
    ean.SetFont(font);
}

// The old way: the symbol recorded once and played back.
TXQPPageMetafile Recorded(const TLinearSettings &s)
{
    TEan ean;
    Configure(ean, s);
    const QPicture picture = RenderBarcodePicture(ean);
    TXQPPageMetafile m;
    m.SetSize(picture.boundingRect().width(), picture.boundingRect().height(), 96);
    m.Picture() = picture;
    return m;
}

TXQPPageMetafile PaintedOnDemand(const TLinearSettings &s)
{
    auto ean = std::make_unique<TEan>();
    Configure(*ean, s);
    TXQPPageMetafile m;
    RenderBarcodePicture(std::move(ean), m);
    return m;
}

// The picture played stretched by scale onto an image of the given
// resolution, as a printer of that resolution receives it.
QImage PlayedAt(const TXQPPageMetafile &m, qreal scale, int dpi)
{
    const QSizeF size(m.Width() * scale, m.Height() * scale);
    QImage img(qCeil(size.width()) + 20, qCeil(size.height()) + 20, QImage::Format_RGB32);
    img.setDotsPerMeterX(qRound(dpi / 0.0254));
    img.setDotsPerMeterY(qRound(dpi / 0.0254));
    img.fill(Qt::white);
    QPainter p(&img);
    m.Play(p, QRectF(QPointF(10, 10), size));
    return img;
}

int DifferingPixels(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return -1;
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

QRect InkBox(const QImage &img)
{
    QRect box;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 128)
                box |= QRect(x, y, 1, 1);
    return box;
}

using testsupport::RedPixels;

} // namespace

// Painted straight onto the device, a symbol gives the bars of the
// recording it replaces pixel for pixel, and human-readable text of the same
// size, whatever the resolution of the device it lands on. (Played back, a
// recording sets text a fraction of a picture pixel lower than it was drawn.)
TEST(BarcodePicture, PaintedOnDemandMatchesTheRecording)
{
    const TLinearSettings cases[] = {
        {TTypBarCode::bcCode128, "PK0000001", 0, true, 16},
        {TTypBarCode::bcCode128, "PLAKATO-8-LABEL-2024X", 0, false, 20},
        {TTypBarCode::bcEan13, "977121010700", 90, true, 16},
        {TTypBarCode::bcCode39Standard, "LABEL39", 180, false, 24},
        {TTypBarCode::bcUPCA, "03600029145", 270, false, 12},
    };
    const std::pair<qreal, int> devices[] = {{1, 96}, {2.5, 96}, {6.25, 600}, {3.3, 300}};
    for (const auto &c : cases) {
        const TXQPPageMetafile recorded = Recorded(c);
        const TXQPPageMetafile painted = PaintedOnDemand(c);
        ASSERT_EQ(QSize(painted.Width(), painted.Height()), QSize(recorded.Width(), recorded.Height())) << c.code;
        TLinearSettings bare = c;
        bare.labels = false;
        for (const auto &[scale, dpi] : devices) {
            const std::string where = std::string(c.code) + " at " + std::to_string(c.angle) + ", x" +
                                      std::to_string(scale) + " on " + std::to_string(dpi) + " dpi";
            EXPECT_EQ(DifferingPixels(PlayedAt(PaintedOnDemand(bare), scale, dpi), PlayedAt(Recorded(bare), scale, dpi)),
                      0)
                << where;
            const QImage want = PlayedAt(recorded, scale, dpi);
            const QImage got = PlayedAt(painted, scale, dpi);
            // The same ink, within the edge pixels of the text.
            const int inkWant = DarkPixels(want), inkGot = DarkPixels(got);
            EXPECT_LT(std::abs(inkGot - inkWant), inkWant / 50) << where;
            const QRect a = InkBox(want), b = InkBox(got);
            const int slack = qCeil(scale) + 1;
            EXPECT_LE(std::abs(a.width() - b.width()), slack) << where;
            EXPECT_LE(std::abs(a.height() - b.height()), slack) << where;
            EXPECT_LE((a.topLeft() - b.topLeft()).manhattanLength(), 2 * slack) << where;
        }
        const std::string expected = c.type == TTypBarCode::bcEan13  ? "9771210107001"
                                     : c.type == TTypBarCode::bcUPCA ? "036000291452"
                                                                      : c.code;
        EXPECT_EQ(DecodeLinear(PlayedAt(painted, 3, 300)), expected) << c.code;
    }
}

// The error box of a code that cannot be drawn is a sign for the screen: the
// picture shows it wherever it is played for a screen, and leaves the paper
// blank on a printer, or wherever a print job plays it; a code that draws
// prints and reads.
TEST(BarcodePicture, ErrorBoxStaysOffPaper)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const TLinearSettings bad{TTypBarCode::bcEan13, "12AB", 0, true, 16};
    const TLinearSettings good{TTypBarCode::bcCode128, "PK0000001", 0, true, 16};
    auto printed = [&](const TXQPPageMetafile &m, const QString &name) {
        const QString pdf = dir.filePath(name + QStringLiteral(".pdf"));
        {
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            printer.setResolution(600);
            QPainter p(&printer);
            m.Play(p, QRectF(600, 600, m.Width() * 6.25, m.Height() * 6.25));
        }
        const QImage page = testsupport::RenderPdfPage(pdf, 150);
        EXPECT_FALSE(page.isNull());
        return page;
    };
    const QImage badPage = printed(PaintedOnDemand(bad), QStringLiteral("bad"));
    ASSERT_FALSE(badPage.isNull());
    EXPECT_GT(RedPixels(PlayedAt(Recorded(bad), 1, 96)), 1000);
    EXPECT_EQ(RedPixels(PlayedAt(PaintedOnDemand(bad), 1, 96)), RedPixels(PlayedAt(Recorded(bad), 1, 96)));
    EXPECT_EQ(RedPixels(badPage), 0);
    EXPECT_EQ(DarkPixels(badPage), 0);
    // A print job's painter on a device that is no printer (a page recorded
    // for the job, a raster printer's pixels) still puts it on paper.
    const TXQPPageMetafile forJob = PaintedOnDemand(bad);
    QImage recorded(forJob.Width() + 20, forJob.Height() + 20, QImage::Format_RGB32);
    recorded.fill(Qt::white);
    {
        QPainter p(&recorded);
        forJob.Play(p, QRectF(10, 10, forJob.Width(), forJob.Height()), true);
    }
    EXPECT_EQ(RedPixels(recorded), 0);
    const QImage goodPage = printed(PaintedOnDemand(good), QStringLiteral("good"));
    EXPECT_EQ(RedPixels(goodPage), 0);
    EXPECT_EQ(DecodeLinear(goodPage), "PK0000001");
}
