// A 1D barcode whose code its symbology cannot carry, for every symbology:
// the design page and its thumbnail show the red cross-hatched box in the
// object's place; the preview and every road to paper leave that place
// blank, a sheet the job parked on its way included, while the same
// symbology with a code it carries prints beside it and reads back.
#include "ink_count.h"
#include <gtest/gtest.h>

#include "linear_decode_helpers.h"

#include "EanPaint.h"
#include "XQBarcode.h"
#include "XQPPrint.h"
#include "barcode_page_helpers.h"
#include "pdf_readback.h"

#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>
#include <functional>
#include <iterator>
#include <memory>
#include <vector>

// This file's helpers live in a namespace of their own, so it compiles in one
// batch with the other tests of its program whatever names they use.
namespace barcode_blank_on_paper_test {

namespace {

using T = TTypBarCode;

struct Row {
    T type;
    const char *refused; // a code the symbology cannot carry
    const char *carried; // one it can
    // What zxing-cpp reads of the carried code; null for the symbologies it
    // does not know, whose box then only has to hold ink.
    const char *reads;
};

// Letters where digits belong, a missing start or stop letter, a length the
// symbology has not, a letter outside its set.
const Row kRows[] = {
    {T::bcEan8, "ABCDEFG", "1234567", "12345670"},
    {T::bcEan13, "PLAKATO8LABEL", "9771210107001", "9771210107001"},
    {T::bcCodabar, "123456", "A12345B", "123450"},
    {T::bcCode39Standard, "plakato", "PLAKATO8LA", "PLAKATO8LA"},
    {T::bcCode39Full, "라벨", "PLAKATO8", "PLAKATO8"},
    {T::bcCode93Standard, "plakato", "PLAKATO8", "PLAKATO8"},
    {T::bcCode93Full, "라벨", "PLAKATO8", "PLAKATO8"},
    {T::bcCode128, "라벨", "PLAKATO8", "PLAKATO8"},
    {T::bcABCCodabar, "12X456", "ABCCB", nullptr},
    {T::bc25Datalogic, "12AB56", "123456", nullptr},
    {T::bc25Interleaved, "12345", "123456", "123456"},
    {T::bc25Matrix, "12AB56", "123456", nullptr},
    {T::bc25Industrial, "12AB56", "123456", nullptr},
    {T::bc25IATA, "12AB56", "123456", nullptr},
    {T::bc25Invert, "12AB56", "123456", nullptr},
    {T::bcITF, "1234567", "12345", "123457"},
    {T::bcISBN, "978-89-ABCD-316-5", "978-89-5674-316-5", "9788956743165"},
    {T::bcISSN, "ABCD-EFG", "1227-116", "9771227116003"},
    {T::bcISMN, "80-ABCD-102-9", "80-7226-102-9", "9798072261023"},
    {T::bcUPCA, "ABCDEFGHIJK", "01234567890", "012345678905"},
    {T::bcUPCE0, "0ABCDEF", "0123456", "01234565"},
    {T::bcUPCE1, "11234565", "0123456", "11234562"},
    {T::bcUPCShipping, "ABCDEFGHIJKLMN", "1234567890123", "12345678901231"},
    {T::bcJAN8, "ABCDEFGH", "49123456", "49123456"},
    {T::bcJAN13, "ABCDEFGHIJKL", "491234567890", "4912345678904"},
    {T::bcMSIPlessey, "ABC", "123456", nullptr},
    {T::bcPostNet, "1234", "12345", nullptr},
    {T::bcOPC, "12345", "123456789", "1234567897"},
    {T::bcEan128, "라벨", "PLAKATO8", "PLAKATO8"},
    {T::bc25Coop, "AB", "123456", nullptr},
    {T::bcCode11, "ABC", "123456", nullptr},
    {T::bcPZN, "ABCDEF", "123456", "-1234562"},
};

constexpr int kPpi = 300;
constexpr double kW = 40, kH = 12;

int Px(double mm) { return static_cast<int>(std::lround(mm * kPpi / 25.4)); }

// Two symbols a row of the page, 16 rows: the refused code at the left of
// its cell, the carried one 46 mm to its right.
QRectF RefusedBox(int i) { return QRectF(8 + (i % 2) * 100, 8 + (i / 2) * 17, kW, kH); }
QRectF CarriedBox(int i) { return RefusedBox(i).translated(46, 0); }
QRect PixelBox(const QRectF &mm) { return QRect(Px(mm.left()), Px(mm.top()), Px(mm.width()), Px(mm.height())); }

using testsupport::RedPixels;

using testsupport::InkedPixels;

testing::Message Describe(int i)
{
    return testing::Message() << TypBarCodeSymbol(kRows[i].type).toStdString() << " \"" << kRows[i].refused
                              << "\" at " << (i % 2 ? 180 : 0) << " degrees, Security " << ((i / 2) % 2 ? "on" : "off");
}

// The table's page as a road drew it: each refused symbol's box holds no
// ink at all; each carried symbol reads.
void ExpectTheTable(const QImage &img)
{
    for (int i = 0; i < static_cast<int>(std::size(kRows)); ++i) {
        SCOPED_TRACE(Describe(i));
        const QRect refused = PixelBox(RefusedBox(i)), carried = PixelBox(CarriedBox(i));
        EXPECT_EQ(RedPixels(img, refused), 0);
        EXPECT_EQ(InkedPixels(img, refused), 0);
        EXPECT_EQ(RedPixels(img, carried), 0);
        if (kRows[i].reads)
            EXPECT_EQ(DecodeSymbol(img.copy(carried.adjusted(-Px(2), -Px(2), Px(2), Px(2))),
                                   ZXing::BarcodeFormat::LinearCodes),
                      kRows[i].reads);
        else
            EXPECT_GT(InkedPixels(img, carried), carried.width() * carried.height() / 10);
    }
}

// The table's objects on one A4 preview page, each through its own print.
struct TablePage {
    PageSurface surface;
    Preview doc;
    std::vector<std::unique_ptr<TXQBarcode>> refused;

    TablePage()
    {
        for (int i = 0; i < static_cast<int>(std::size(kRows)); ++i) {
            refused.push_back(Place(i, kRows[i].refused, RefusedBox(i)));
            Place(i, kRows[i].carried, CarriedBox(i))->Print(doc.Canvas(), 0, 0, 0, 0);
            refused.back()->Print(doc.Canvas(), 0, 0, 0, 0);
        }
    }

    std::unique_ptr<TXQBarcode> Place(int i, const char *code, const QRectF &box)
    {
        auto b = std::make_unique<TXQBarcode>(&surface);
        b->SetDesigner(&surface);
        b->bcType = kRows[i].type;
        b->bcBarCode = QString::fromUtf8(code);
        b->bcDispBarCode = true;
        b->bcBackgroundColor = clWhite;
        b->bcLinesColor = clBlack;
        b->bcAngle = i % 2 ? 180 : 0;
        b->SecurityMode = (i / 2) % 2;
        b->SetObjectBounds(box.left(), box.top(), box.width(), box.height());
        b->UpdateBarcode();
        return b;
    }
};

} // namespace

// The refused codes are what the table says they are: nothing to draw.
TEST(BlankOnPaper, EveryRefusedCodeHasAReasonAndEveryCarriedCodeNone)
{
    ASSERT_EQ(static_cast<int>(std::size(kRows)), kBarcodeTypeCount);
    for (const Row &row : kRows) {
        SCOPED_TRACE(TypBarCodeSymbol(row.type).toStdString());
        EXPECT_FALSE(CodeFault(row.type, QString::fromUtf8(row.refused)).isEmpty()) << row.refused;
        EXPECT_TRUE(CodeFault(row.type, QString::fromUtf8(row.carried)).isEmpty()) << row.carried;
    }
}

// Every road a preview page takes to paper, and the preview itself: straight
// onto a PDF printer, as a page picture recorded for the job and played onto
// it, and straight onto a raster printer. The refused symbol's box holds no
// ink at all on any of them, the preview showing what the paper gets.
TEST(BlankOnPaper, ARefusedCodeShowsNothingInThePreviewAndOnEveryRoadToPaper)
{
    // A4 at 300 ppi is more than Qt reads by default.
    QImageReader::setAllocationLimit(0);
    TablePage page;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto pdfRoad = [&](const QString &name, const std::function<bool(TXQPDocument &, const QString &)> &print) {
        const QString pdf = dir.filePath(name);
        return print(page.doc.doc, pdf) ? testsupport::RenderPdfPage(pdf, kPpi) : QImage();
    };
    const struct {
        const char *road;
        std::function<QImage()> image;
    } roads[] = {
        {"the preview on screen", [&] { return page.doc.doc.RenderPageImage(1, kPpi); }},
        {"a PDF printer, page by page",
         [&] {
             return pdfRoad(QStringLiteral("direct.pdf"), [](TXQPDocument &doc, const QString &pdf) {
                 return testsupport::PrintA4Pdf(doc, pdf, kPpi);
             });
         }},
        {"a PDF printer, through the page's picture",
         [&] {
             return pdfRoad(QStringLiteral("picture.pdf"), [](TXQPDocument &doc, const QString &pdf) {
                 TXQPPdfTarget target(pdf, 210, 297, kPpi);
                 doc.SetPrintTarget(&target);
                 const bool ok = doc.Print();
                 doc.SetPrintTarget(nullptr);
                 return ok;
             });
         }},
        {"a raster printer",
         [&] {
             TXQPImageTarget target(Px(210), Px(297), kPpi);
             page.doc.doc.SetPrintTarget(&target);
             const bool ok = page.doc.doc.DirectPrint();
             page.doc.doc.SetPrintTarget(nullptr);
             return ok && target.Pages().size() == 1 ? target.Pages().front() : QImage();
         }},
    };
    for (const auto &road : roads) {
        SCOPED_TRACE(road.road);
        const QImage img = road.image().convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(img.isNull());
        ExpectTheTable(img);
    }
}

// A job that holds its sheets to the end, for its copies or for the page
// count its footer prints, keeps only a few in memory and parks the others
// in the page store, from which they go to paper: a refused symbol on a
// parked sheet prints nothing there either, and the others still read.
TEST(BlankOnPaper, ARefusedCodeOnASheetTheJobParkedPrintsNothing)
{
    QImageReader::setAllocationLimit(0);
    const struct {
        const char *job;
        int copies;
        const char *footer;
    } jobs[] = {
        {"two copies", 2, nullptr},
        {"page numbers in the footer", 1, "{PAGE} / {NUMPAGES}"},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const auto &job : jobs) {
        SCOPED_TRACE(job.job);
        TablePage page;
        TXQPDocument &doc = page.doc.doc;
        doc.SetPrintCopies(job.copies);
        if (job.footer) {
            // At the paper's foot, below the table.
            doc.Margins()->Bottom().SetAsMillimeters(2);
            doc.Footer()->SetCaption(QString::fromLatin1(job.footer));
            doc.Footer()->SetVisible(true);
        }
        const QString pdf = dir.filePath(QString::fromLatin1(job.job) + QStringLiteral(".pdf"));
        TXQPPdfTarget target(pdf, 210, 297, kPpi);
        doc.SetPrintTarget(&target);
        doc.BeginStreamedPrint();
        // Sheets enough after the table's that it goes to the store.
        for (int i = 0; i < 12; ++i)
            doc.NewPage();
        ASSERT_TRUE(doc.Page(0)->Parked());
        const bool printed = doc.DirectPrint();
        doc.SetPrintTarget(nullptr);
        ASSERT_TRUE(printed);
        const QImage img = testsupport::RenderPdfPage(pdf, kPpi).convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(img.isNull());
        ExpectTheTable(img);
    }
}

// The design page and the page's thumbnail show the red box where the
// refused symbol stands.
TEST(BlankOnPaper, TheDesignPageAndItsThumbnailShowTheRedBox)
{
    TablePage page;
    // The page at 100 % on a 96 ppi screen, and a thumbnail of 2 pixels a millimetre.
    QImage screen(Px(210) * 96 / kPpi, Px(297) * 96 / kPpi, QImage::Format_RGB32);
    QImage thumb(420, 594, QImage::Format_RGB32);
    screen.fill(Qt::white);
    thumb.fill(Qt::white);
    {
        QPainter onScreen(&screen);
        QPainter onThumb(&thumb);
        TCanvas thumbCanvas(&onThumb);
        for (const auto &b : page.refused) {
            b->PaintOn(onScreen);
            b->Draw(thumbCanvas, 2);
        }
    }
    for (int i = 0; i < static_cast<int>(std::size(kRows)); ++i) {
        SCOPED_TRACE(Describe(i));
        const QRectF mm = RefusedBox(i);
        const QRect onScreen(page.refused[i]->Left(), page.refused[i]->Top(), page.refused[i]->Width(),
                             page.refused[i]->Height());
        const QRect onThumb(static_cast<int>(mm.left() * 2), static_cast<int>(mm.top() * 2),
                            static_cast<int>(mm.width() * 2), static_cast<int>(mm.height() * 2));
        EXPECT_GT(RedPixels(screen, onScreen), onScreen.width() * onScreen.height() / 10);
        EXPECT_GT(RedPixels(thumb, onThumb), onThumb.width() * onThumb.height() / 10);
    }
}

}  // namespace barcode_blank_on_paper_test
