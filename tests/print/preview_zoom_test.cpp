// The preview shows what prints at every zoom: each kind of drawing object,
// alone on a page of its own, shows about the ink on screen that its page
// holds in the PDF printed from the preview, from the smallest zoom to the
// largest, on a portrait and on a landscape page; above 100 % the page shows
// the very pixels it is drawn in, and draws only what shows, as a page too
// large to record whole does at every zoom.
#include "hostile_preview.h"
#include "pdf_tools.h"
#include "preview_helpers.h"
#include "print_test_helpers.h"
#include "reused_image.h"

#include "XQPPageImage.h"
#include "XQPPrint.h"
#include "XQPTableList.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QScrollBar>
#include <QTemporaryDir>

#include <functional>

using namespace printtest;
using namespace previewtest;

namespace {

constexpr long double kPageW = 50, kPageH = 34;

struct Kind {
    const char *name;
    // Draws the object into the box (x1, y1)-(x2, y2) in mm.
    std::function<void(TXQPCanvas &, long double, long double, long double, long double)> draw;
};

const std::vector<Kind> &Kinds()
{
    static const TXQPClipInfo none;
    static const std::vector<Kind> kinds{
        // Texts alone on a page, without a ground of their own.
        {"text", [](TXQPCanvas &c, long double x, long double y, long double, long double) {
             c.Brush().SetStyle(bsClear);
             c.Font().SetName(QStringLiteral("Arial"));
             c.Font().SetSize(20);
             c.TextOut(x, y, QStringLiteral("TXT"), XQPMillimeters);
         }},
        {"Korean text", [](TXQPCanvas &c, long double x, long double y, long double, long double) {
             c.Brush().SetStyle(bsClear);
             c.TextOut(x, y, QStringLiteral("글자 인쇄"), XQPMillimeters);
         }},
        {"text box", [](TXQPCanvas &c, long double x, long double y, long double x2, long double y2) {
             c.Brush().SetStyle(bsClear);
             c.TextBox(x, y, x2, y2, QStringLiteral("상자 글 BOX wraps over rows"), taLeftJustify, true, XQPMillimeters);
         }},
        {"text on a ground", [](TXQPCanvas &c, long double x, long double y, long double, long double) {
             c.TextOut(x, y, QStringLiteral("TXT 글"), XQPMillimeters);
         }},
        {"word art", [](TXQPCanvas &c, long double x, long double y, long double x2, long double y2) {
             c.WordArt(x, y, x2, y2, QStringLiteral("Art"), wtArc, 0, 0, adCCW, false, clGray, 45, 1, false, clSilver,
                       3, XQPMillimeters, none, none);
         }},
        {"line", [](TXQPCanvas &c, long double x, long double y, long double x2, long double y2) {
             c.Line(x, y, x2, y2, XQPMillimeters);
         }},
        {"arrow", [](TXQPCanvas &c, long double x, long double y, long double x2, long double y2) {
             c.Arrow(x, y, x2, y2, XQPMillimeters, asSolidArrow, 4, asDiamond, 3, ldLBRT, none, none);
         }},
        {"ellipse", [](TXQPCanvas &c, long double x, long double y, long double x2, long double y2) {
             c.Ellipse(x, y, x2, y2, XQPMillimeters);
         }},
        {"rectangle", [](TXQPCanvas &c, long double x, long double y, long double x2, long double y2) {
             c.Rectangle(x, y, x2, y2, XQPMillimeters);
         }},
        {"round rectangle", [](TXQPCanvas &c, long double x, long double y, long double x2, long double y2) {
             c.RoundRect(x, y, x2, y2, 6, 4, XQPMillimeters, 0);
         }},
        {"gradient", [](TXQPCanvas &c, long double x, long double y, long double x2, long double y2) {
             c.GradRect(x, y, x2, y2, XQPMillimeters, clRed, clBlue, gdTopToBottom, 32, true, none, none);
         }},
        {"table", [](TXQPCanvas &c, long double x, long double y, long double x2, long double y2) {
             TXQPTableList table;
             table.SetRowCount(3);
             table.SetColCount(2);
             c.Table(x, y, x2, y2, table, XQPMillimeters, none, none);
         }},
        {"postal bars", [](TXQPCanvas &c, long double x, long double y, long double x2, long double) {
             c.ZipBarCode(x, y, x2, y + 8, QStringLiteral("04524"), clBlack, clWhite, false, none, none);
         }},
        {"picture", [](TXQPCanvas &c, long double x, long double y, long double x2, long double y2) {
             QImage bmp(20, 10, QImage::Format_ARGB32);
             bmp.fill(Qt::darkGreen);
             c.StretchDraw(x, y, x2, y2, TGraphic(bmp), XQPMillimeters);
         }},
        {"polygon", [](TXQPCanvas &c, long double x, long double y, long double x2, long double y2) {
             c.Polygon({{x, y2}, {x2, y2}, {(x + x2) / 2, y}}, XQPMillimeters);
         }},
    };
    return kinds;
}

// One page for each kind, so that a page holds nothing but that object: the
// object in the middle of the page, a few millimetres from its edges.
void DrawKinds(TXQPPreview &p)
{
    TXQPCanvas &c = *p.Canvas();
    c.SetPenWidth(0.3L);
    c.Pen().SetColor(clNavy);
    c.Brush().SetColor(clYellow);
    c.Font().SetName(QStringLiteral("굴림"));
    c.Font().SetSize(10);
    const long double w = p.PageWidth().AsMillimeters(), h = p.PageHeight().AsMillimeters();
    for (size_t i = 0; i < Kinds().size(); ++i) {
        if (i > 0)
            p.NewPage();
        c.Brush().SetStyle(bsSolid);
        c.Font().SetName(QStringLiteral("굴림"));
        c.Font().SetSize(10);
        Kinds()[i].draw(c, 6, 6, w - 6, h - 6);
    }
}

// Mean darkness (0 white .. 1 black) of the part of img a rectangle in mm
// covers, mapped by scale pixels a mm from origin, inset by 3 mm (clear of
// the page's outline on screen, however small).
double Darkness(const QImage &img, QPointF origin, double scale, const QRectF &mm)
{
    const QRectF inner = mm.adjusted(3, 3, -3, -3);
    const QRect px(QPoint(static_cast<int>(origin.x() + inner.left() * scale), static_cast<int>(origin.y() + inner.top() * scale)),
                   QPoint(static_cast<int>(origin.x() + inner.right() * scale), static_cast<int>(origin.y() + inner.bottom() * scale)));
    const QRect r = px & img.rect();
    if (r.isEmpty())
        return 0;
    double sum = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            sum += 255 - qGray(img.pixel(x, y));
    return sum / 255 / (static_cast<double>(r.width()) * r.height());
}

} // namespace

TEST(PreviewZoom, EveryKindShowsItsPrintedInkAtEveryZoom)
{
    ScriptedModalRunner runner;
    ScopedModalRunner scope(runner);
    QTemporaryDir dir;
    for (const TXQPOrientation orientation : {XQPPortrait, XQPLandscape}) {
        SCOPED_TRACE(orientation == XQPPortrait ? "portrait" : "landscape");
        TXQPPreview p;
        p.Header()->SetVisible(false);
        p.Footer()->SetVisible(false);
        p.Margins()->SetVisible(false);
        p.SetMinZoom(20);
        p.SetMaxZoom(400);
        p.SetPageSize(kPageH, kPageW, XQPMillimeters);
        p.SetOrientation(orientation);
        p.resize(400, 300);
        p.show();
        DrawKinds(p);
        const QRectF page(0, 0, static_cast<double>(p.PageWidth().AsMillimeters()),
                          static_cast<double>(p.PageHeight().AsMillimeters()));

        // The preview is looked at first, as the window opens it: nothing
        // printed yet. ink[k][s]: page k at zoom step s.
        std::vector<int> zooms;
        for (int z = p.MinZoom(); z <= p.MaxZoom(); z += p.ZoomIncrement())
            zooms.push_back(z);
        std::vector<std::vector<double>> ink(Kinds().size());
        for (size_t k = 0; k < Kinds().size(); ++k) {
            p.SetCurrentPage(static_cast<int>(k) + 1);
            for (const int z : zooms) {
                p.SetZoom(z);
                QApplication::processEvents();
                TXQPPageImage &image = *p.PageImage();
                const int g = image.Gutter() + 1;
                const double scale = (image.width() - image.Shadow()->Width() - 2.0 * g) / page.width();
                // Painted into the memory of the step before: a fresh picture
                // at each step was most of this table's time.
                static testsupport::ReusedImage store;
                QImage shown = store.Take(image.width(), image.height());
                image.render(&shown);
                ink[k].push_back(Darkness(shown, QPointF(g, g), scale, page));
            }
        }

        const QString pdf = dir.filePath(QStringLiteral("kinds%1.pdf").arg(orientation));
        {
            TXQPPdfTarget target(pdf, kPageH, kPageW, 600); // the job turns it for a landscape page
            p.SetPrintTarget(&target);
            ASSERT_TRUE(p.DirectPrint());
            p.SetPrintTarget(nullptr);
        }
        constexpr int kPdfPpi = 200;
        const std::vector<QImage> printed = testsupport::RenderPdfPages(pdf, kPdfPpi);
        ASSERT_EQ(printed.size(), Kinds().size());
        for (size_t k = 0; k < Kinds().size(); ++k) {
            const double want = Darkness(printed[k], {0, 0}, kPdfPpi / 25.4, page);
            ASSERT_GT(want, 0.001) << Kinds()[k].name << " prints";
            // The screen draws at its own resolution (a thin pen one pixel
            // wide, edges on whole pixels): about the same ink, never none
            // where the paper has some.
            for (size_t s = 0; s < zooms.size(); ++s) {
                EXPECT_GE(ink[k][s], want * 0.45 - 0.002) << Kinds()[k].name << " at " << zooms[s] << " %";
                EXPECT_LE(ink[k][s], want * 1.8 + 0.002) << Kinds()[k].name << " at " << zooms[s] << " %";
            }
        }
    }
}

// The largest page a file may hold, enlarged to the largest zoom, is drawn
// into at most 64 M pixels: the view stretches those rather than asking for
// gigabytes, and an A4 page still gets the zoom's own resolution. Either
// page shows as large as the zoom says.
TEST(PreviewZoom, AnEnlargedPageStaysWithinItsPixelBudget)
{
    ScriptedModalRunner runner;
    ScopedModalRunner scope(runner);
    const struct {
        long double w, h;
        bool fullResolution;
    } cases[] = {{2000, 2000, false}, {210, 297, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(static_cast<double>(c.w));
        TXQPPreview p;
        p.SetMaxZoom(400);
        p.SetPageSize(c.w, c.h, XQPMillimeters);
        p.resize(400, 300);
        p.show();
        p.Canvas()->TextOut(10, 10, QStringLiteral("TXT"), XQPMillimeters);
        p.SetZoom(400);
        QApplication::processEvents();
        const TXQPPageMetafile &shown = p.PageImage()->PageImage();
        EXPECT_LE(static_cast<long long>(shown.Width()) * shown.Height(), 64LL * 1024 * 1024);
        // 400 % of the screen's 96 ppi.
        EXPECT_EQ(shown.Ppi() == 384, c.fullResolution) << shown.Ppi();
        TXQPPageImage &image = *p.PageImage();
        const int paper = image.width() - image.Shadow()->Width() - 2 * (image.Gutter() + 1);
        EXPECT_NEAR(static_cast<double>(paper / (p.PageWidth().AsInches() * ScreenPixelsPerInch())), 4.0, 0.01)
            << paper << " pixels wide";
    }
}

namespace {

// Vertical bar lines a third of a millimetre wide across the page, and a text
// over them, as an enlarged label sheet shows.
void DrawBarLines(TXQPPreview &p)
{
    TXQPCanvas &c = *p.Canvas();
    c.Pen().SetStyle(psClear);
    c.Brush().SetStyle(bsSolid);
    c.Brush().SetColor(clBlack);
    const long double w = p.PageWidth().AsMillimeters(), h = p.PageHeight().AsMillimeters();
    for (long double x = 10; x < w - 10; x += 1.7L)
        c.Rectangle(x, 10, x + 0.33L, h / 2, XQPMillimeters);
    c.Brush().SetStyle(bsClear);
    c.Font().SetName(QStringLiteral("굴림"));
    c.Font().SetSize(14);
    c.TextOut(20, h / 2 + 5, QStringLiteral("확대 미리보기 BARS 0123"), XQPMillimeters);
}

// What a page's own picture was asked to draw: pixels of the devices it
// drew into, and recordings made of it.
class DrawnArea : public TXQPPictureSource {
public:
    mutable long long pixels = 0;
    mutable int recordings = 0;
    void Paint(QPainter &p, const QRect &box) const override
    {
        if (p.device()->devType() == QInternal::Picture)
            ++recordings;
        else
            pixels += static_cast<long long>(p.device()->width()) * p.device()->height();
        p.fillRect(box, Qt::lightGray);
    }
};

} // namespace

// Above 100 % the paper inside the outline is, pixel for pixel, the page drawn
// at the zoom's resolution rounded up (A4 at 130 % is drawn at 125 ppi and
// shown 1033 pixels wide): nothing is shrunk to fit a smaller rectangle.
TEST(PreviewZoom, AnEnlargedPageShowsExactlyThePixelsItIsDrawnIn)
{
    ScriptedModalRunner runner;
    ScopedModalRunner scope(runner);
    TXQPPreview p;
    p.Header()->SetVisible(false);
    p.Footer()->SetVisible(false);
    p.Margins()->SetVisible(false);
    p.SetMaxZoom(400);
    p.SetPaperSize(A4);
    p.resize(400, 300);
    p.show();
    DrawBarLines(p);
    p.UpdatePreview();
    const int screen = ScreenPixelsPerInch();
    for (const int z : {110, 120, 130, 150, 170, 200, 250, 400}) {
        SCOPED_TRACE(testing::Message() << z << " %");
        p.SetZoom(z);
        QApplication::processEvents();
        const int ppi = (screen * z + 99) / 100;
        if (screen == 96 && z == 130) {
            EXPECT_EQ(ppi, 125);
        }
        const QImage want = p.Document().RenderPageImage(1, ppi).convertToFormat(QImage::Format_RGB32);
        TXQPPageImage &image = *p.PageImage();
        const int g = image.Gutter() + 1;
        ASSERT_EQ(image.width() - image.Shadow()->Width() - 2 * g, want.width());
        ASSERT_EQ(image.height() - image.Shadow()->Width() - 2 * g, want.height());
        if (screen == 96 && z == 130) {
            EXPECT_EQ(want.width(), 1033);
        }
        const QImage shown = image.grab().toImage().convertToFormat(QImage::Format_RGB32).copy(g, g, want.width(), want.height());
        long long differ = 0;
        for (int y = 0; y < want.height(); ++y) {
            const auto *a = reinterpret_cast<const QRgb *>(want.constScanLine(y));
            const auto *b = reinterpret_cast<const QRgb *>(shown.constScanLine(y));
            for (int x = 0; x < want.width(); ++x)
                differ += a[x] != b[x];
        }
        EXPECT_EQ(differ, 0) << "pixels of the page shown otherwise than drawn";
    }
}

// An enlarged A3 page, and a page 2 m square at every zoom, draws the part
// that shows and keeps it: no recording at the screen's resolution, an expose
// draws nothing again, a scroll only what it uncovers, and a scroll back
// nothing.
TEST(PreviewZoom, AnEnlargedPageDrawsWhatShowsOnce)
{
    ScriptedModalRunner runner;
    ScopedModalRunner scope(runner);
    const struct {
        const char *page;
        long double w, h; // mm, none: A3 landscape
        std::vector<int> zooms;
    } cases[] = {{"A3", 0, 0, {110, 200, 400}}, {"2 m square", 2000, 2000, {50, 20, 100, 200}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.page);
        TXQPPreview p;
        p.Header()->SetVisible(false);
        p.Footer()->SetVisible(false);
        p.SetMaxZoom(400);
        if (c.w > 0) {
            p.SetPageSize(c.w, c.h, XQPMillimeters);
        } else {
            p.SetPaperSize(A3);
            p.SetOrientation(XQPLandscape);
        }
        p.resize(400, 300);
        p.show();
        auto area = std::make_shared<DrawnArea>();
        TXQPPageMetafile picture;
        picture.SetSize(100, 100, 96);
        picture.SetSource(area);
        const long double w = p.PageWidth().AsMillimeters(), h = p.PageHeight().AsMillimeters();
        p.Canvas()->StretchDraw(0, 0, w, h, TGraphic(picture), XQPMillimeters);
        p.UpdatePreview();
        QApplication::processEvents();
        const long long viewport = static_cast<long long>(p.viewport()->width()) * p.viewport()->height();
        for (const int z : c.zooms) {
            SCOPED_TRACE(testing::Message() << z << " %");
            area->pixels = 0;
            area->recordings = 0;
            p.SetZoom(z);
            QApplication::processEvents();
            EXPECT_EQ(area->recordings, 0);
            // Whole tiles of 256 pixels round the view up.
            EXPECT_GT(area->pixels, 0);
            EXPECT_LE(area->pixels, viewport + 2LL * 256 * (p.viewport()->width() + p.viewport()->height() + 512));
            const long long shown = area->pixels;
            p.PageImage()->repaint();
            p.viewport()->repaint();
            QApplication::processEvents();
            EXPECT_EQ(area->pixels, shown) << "an expose drew again";
            QScrollBar *hb = p.horizontalScrollBar();
            const int at = hb->value();
            hb->setValue(at + 300);
            QApplication::processEvents();
            const long long scrolled = area->pixels;
            EXPECT_GT(scrolled, shown);
            EXPECT_LE(scrolled - shown, 2LL * 512 * (p.viewport()->height() + 512));
            hb->setValue(at);
            QApplication::processEvents();
            EXPECT_EQ(area->pixels, scrolled) << "a scroll back drew again";
        }
    }
}

// A file's page too large to record whole for the screen (2 m square, 57 M
// pixels at the screen's resolution) covered in letters 70 cm tall is drawn
// at each zoom's own resolution where the view shows it, as an enlarged page
// is, and no recording of it is made; its letters show where the paper
// printed from the preview has them. A page as large as the catalogue's largest
// sheets keeps its recording for the screen, shrunk.
TEST(PreviewZoom, APageTooLargeToRecordWholeShowsItsLettersWhereThePaperHasThem)
{
    ScriptedModalRunner runner;
    ScopedModalRunner scope(runner);
    QTemporaryDir dir;
    const struct {
        int side; // 1/100 mm
        bool drawnWhereShown;
    } cases[] = {{hostile::kHugePageUnits, true}, {42000, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.side / 100 << " mm square");
        const QString file = dir.filePath(QStringLiteral("huge%1.xqp").arg(c.side));
        {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(hostile::HugeLettersPreviewFile(5, 2, 3, 1, 6, c.side));
        }
        TXQPPreview p;
        p.SetMinZoom(10);
        p.Margins()->SetVisible(false);
        p.resize(400, 300);
        p.show();
        QApplication::processEvents();
        const int drawnBefore = ScreenPagesDrawn();
        ASSERT_TRUE(p.LoadFromFile(file));
        const QRectF page(0, 0, c.side / 100.0, c.side / 100.0);

        std::vector<int> zooms{10, 20, 30};
        std::vector<QImage> shown;
        for (const int z : zooms) {
            SCOPED_TRACE(testing::Message() << z << " %");
            p.SetZoom(z);
            QApplication::processEvents();
            const int ppi = (ScreenPixelsPerInch() * z + 99) / 100;
            EXPECT_EQ(p.PageImage()->PageImage().Ppi(), c.drawnWhereShown ? ppi : ScreenPixelsPerInch());
            TXQPPageImage &image = *p.PageImage();
            const int g = image.Gutter() + 1;
            if (c.drawnWhereShown) {
                // Shown at exactly the pixels it is drawn in.
                const QSize drawn = p.Document().PagePixelSize(ppi);
                EXPECT_EQ(image.width() - image.Shadow()->Width() - 2 * g, drawn.width());
                EXPECT_EQ(image.height() - image.Shadow()->Width() - 2 * g, drawn.height());
            }
            // The view shows its far corner and its middle first, drawing
            // those parts alone; the page is then looked at whole.
            for (const int part : {2, 1}) {
                for (QScrollBar *b : {p.horizontalScrollBar(), p.verticalScrollBar()})
                    b->setValue(b->maximum() * part / 2);
                QApplication::processEvents();
            }
            shown.push_back(image.grab().toImage());
        }
        // At 100 % the page is drawn at the screen's resolution, still where
        // it shows.
        p.SetZoom(100);
        QApplication::processEvents();
        EXPECT_EQ(ScreenPagesDrawn() > drawnBefore, !c.drawnWhereShown) << "pages recorded for the screen";

        // Printed onto a raster printer of a low resolution: the letters'
        // ink where the paper has it. (A PDF's reader draws no letter this
        // large, so the paper is read from pixels the print job drew.)
        constexpr int kPaperPpi = 10;
        const QSize paper = p.Document().PagePixelSize(kPaperPpi);
        TXQPImageTarget printer(paper.width(), paper.height(), kPaperPpi);
        p.SetPrintTarget(&printer);
        ASSERT_TRUE(p.DirectPrint());
        p.SetPrintTarget(nullptr);
        ASSERT_EQ(printer.Pages().size(), 1);
        const QImage printed = printer.Pages().front();
        // The page in a grid of 4 x 4 cells: each shows about the ink its
        // paper holds, and none where the paper has none.
        int inked = 0;
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 4; ++col) {
                const QRectF cell(page.width() / 4 * col, page.height() / 4 * row, page.width() / 4, page.height() / 4);
                const double want = Darkness(printed, {0, 0}, kPaperPpi / 25.4, cell);
                inked += want > 0.05;
                for (size_t s = 0; s < zooms.size(); ++s) {
                    const TXQPPageImage &image = *p.PageImage();
                    const int g = image.Gutter() + 1;
                    const double scale = (shown[s].width() - image.Shadow()->Width() - 2.0 * g) / page.width();
                    const double ink = Darkness(shown[s], QPointF(g, g), scale, cell);
                    EXPECT_GE(ink, want * 0.7 - 0.01) << "cell " << row << "," << col << " at " << zooms[s] << " %";
                    EXPECT_LE(ink, want * 1.3 + 0.01) << "cell " << row << "," << col << " at " << zooms[s] << " %";
                }
            }
        EXPECT_GE(inked, 4) << "the letters print";
    }
}
