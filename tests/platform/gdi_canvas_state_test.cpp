// The canvas's short ways (upright text placed by its own point, fonts kept
// selected, rectangle bands as strips or one stroked outline) give the same
// pixels as the general way, and the painter comes back as its user left it.
#include "GdiCanvas.h"
#include "pdf_tools.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QPdfWriter>
#include <QPageLayout>
#include <QPageSize>
#include <QTemporaryDir>

#include <algorithm>

namespace {

QImage Page(int w, int h, int ppi = 96)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    const int dpm = static_cast<int>(ppi / 0.0254 + 0.5);
    img.setDotsPerMeterX(dpm);
    img.setDotsPerMeterY(dpm);
    return img;
}

int Differences(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return a.width() * a.height();
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

int Dark(const QImage &img)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += qGray(img.pixel(x, y)) < 128;
    return n;
}

struct TextCase {
    const char *name;
    int size;
    TFontStyles style;
    bool opaque;
    TPenMode mode;
};

void Prepare(TCanvas &cv, const TextCase &c)
{
    cv.Font.SetName(c.name);
    cv.Font.SetSize(c.size);
    cv.Font.SetStyle(c.style);
    cv.Font.SetColor(clNavy);
    cv.Pen.SetMode(c.mode);
    if (c.opaque)
        cv.Brush.SetColor(clYellow);
    else
        cv.Brush.SetStyle(bsClear);
}

} // namespace

TEST(GdiCanvasShortcuts, UprightTextLandsOnTheSamePixelsAsClippedText)
{
    const TextCase cases[] = {
        {"Arial", 12, 0, false, pmCopy},
        {"Arial", 12, 0, true, pmCopy},
        {"Times New Roman", 17, fsBold | fsItalic | fsUnderline, true, pmCopy},
        {"굴림", 11, 0, false, pmCopy},
        {"Arial", 14, fsBold, true, pmXor},
    };
    const QString text = QStringLiteral("Hg 가나 12,3");
    for (const TextCase &c : cases) {
        // Text drawn twice with different fonts in between, so a kept font is
        // reselected, on a painter shifted by its user.
        QImage shortWay = Page(220, 90);
        QImage clipped = Page(220, 90);
        for (QImage *img : {&shortWay, &clipped}) {
            img->fill(QColor(200, 230, 255));
            QPainter p(img);
            p.translate(7, 3);
            TCanvas cv(&p);
            for (int round = 0; round < 2; ++round) {
                Prepare(cv, c);
                if (img == &shortWay)
                    cv.TextOut(5, 10 + 35 * round, text);
                else
                    cv.TextRect(TRect(-50, -50, 1000, 1000), 5, 10 + 35 * round, text);
                cv.Font.SetName(QStringLiteral("Courier New"));
                cv.TextOut(150, 70, QStringLiteral("x"));
            }
        }
        EXPECT_EQ(Differences(shortWay, clipped), 0) << c.name << " " << c.size << " mode " << int(c.mode);
        EXPECT_GT(Dark(shortWay), 50) << c.name;
    }
}

TEST(GdiCanvasShortcuts, WideRectangleOutlinesFillTheirBandExactly)
{
    struct Case {
        TPenStyle style;
        int width;
        QRect box; // left, top and the GDI right, bottom as a QRect's corners
    } cases[] = {
        {psSolid, 2, QRect(QPoint(10, 10), QPoint(40, 30))}, {psSolid, 5, QRect(QPoint(10, 12), QPoint(50, 41))},
        {psSolid, 6, QRect(QPoint(20, 20), QPoint(25, 24))}, // no hole: the band is the whole box
        {psInsideFrame, 4, QRect(QPoint(10, 10), QPoint(40, 30))},
        {psInsideFrame, 7, QRect(QPoint(10, 10), QPoint(20, 19))},
    };
    for (const Case &c : cases) {
        const int x1 = c.box.left(), y1 = c.box.top(), x2 = c.box.right(), y2 = c.box.bottom();
        QImage img = Page(64, 64);
        {
            TCanvas cv(&img);
            cv.Pen.SetStyle(c.style);
            cv.Pen.SetWidth(c.width);
            cv.Pen.SetColor(clGreen);
            cv.Brush.SetStyle(bsClear);
            cv.Rectangle(x1, y1, x2, y2);
        }
        // The band worked out here: centred on the outline x1..x2-1 (half the
        // width out, the rest in), or inside the box for inside-frame.
        const int w = c.width;
        const bool inside = c.style == psInsideFrame;
        const int l = inside ? x1 : x1 - w / 2, t = inside ? y1 : y1 - w / 2;
        const int r = inside ? x2 - 1 : x2 - 1 + (w - 1 - w / 2), b = inside ? y2 - 1 : y2 - 1 + (w - 1 - w / 2);
        QImage expected = Page(64, 64);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                const bool outer = x >= l && x <= r && y >= t && y <= b;
                const bool hole = x >= l + w && x <= r - w && y >= t + w && y <= b - w;
                if (outer && !hole)
                    expected.setPixelColor(x, y, TColorToQColor(clGreen));
            }
        EXPECT_EQ(Differences(img, expected), 0) << "style " << int(c.style) << " width " << w;
    }
}

TEST(GdiCanvasShortcuts, PainterComesBackAsItsUserLeftIt)
{
    QImage img = Page(120, 80);
    QPainter p(&img);
    const QPen pen(QColor(Qt::blue), 3, Qt::DashLine);
    const QBrush brush(Qt::green, Qt::Dense4Pattern);
    QFont font(QStringLiteral("Liberation Serif"));
    font.setPixelSize(21);
    p.setPen(pen);
    p.setBrush(brush);
    p.setFont(font);
    {
        TCanvas cv(&p);
        cv.Font.SetColor(clRed);
        cv.Pen.SetWidth(4);
        cv.Pen.SetMode(pmXor);
        cv.TextOut(5, 5, QStringLiteral("Text"));
        cv.Rectangle(10, 30, 60, 70);
        // Whoever takes the painter from the canvas finds their own tools.
        EXPECT_EQ(cv.Painter().pen(), pen);
        EXPECT_EQ(cv.Painter().brush(), brush);
        EXPECT_EQ(cv.Painter().font(), font);
        cv.Pen.SetMode(pmCopy);
        cv.TextOut(5, 40, QStringLiteral("More"));
        cv.Rectangle(70, 30, 110, 70);
    }
    // And so does the painter's owner once the canvas is gone.
    EXPECT_EQ(p.pen(), pen);
    EXPECT_EQ(p.brush(), brush);
    EXPECT_EQ(p.font(), font);
    EXPECT_EQ(p.compositionMode(), QPainter::CompositionMode_SourceOver);
}

TEST(GdiCanvasShortcuts, TextMovesThePenByItsWidthInTheFontItWasDrawnWith)
{
    QImage img = Page(200, 60);
    TCanvas cv(&img);
    cv.Font.SetSize(12);
    const QString text = QStringLiteral("Hello, 세계");
    const int width = cv.TextWidth(text);
    cv.TextOut(10, 20, text);
    cv.Font.SetSize(30); // later changes do not move it further
    EXPECT_EQ(cv.PenPos(), TPoint(10 + width, 20));
    cv.TextOut(3, 4, text);
    cv.MoveTo(50, 50);
    EXPECT_EQ(cv.PenPos(), TPoint(50, 50));

    // A line goes on from where the text ended.
    QImage line = Page(200, 60);
    TCanvas lc(&line);
    lc.Font.SetSize(12);
    lc.Brush.SetStyle(bsClear);
    lc.Font.SetColor(clWhite);
    lc.TextOut(10, 20, text);
    lc.Pen.SetColor(clRed);
    lc.LineTo(10 + width, 50);
    EXPECT_EQ(QColorToTColor(line.pixelColor(10 + width, 20)), clRed);
    EXPECT_EQ(QColorToTColor(line.pixelColor(10 + width, 49)), clRed);
}

// A document written through the canvas and read back by pdftoppm shows the
// same rectangles and text as the canvas draws on an image.
TEST(GdiCanvasShortcuts, DocumentOutputMatchesTheImage)
{
    constexpr int kPpi = 150;
    auto draw = [](TCanvas &cv) {
        cv.Font.SetName(QStringLiteral("Arial"));
        cv.Font.SetSize(10);
        cv.Font.SetColor(clBlack);
        cv.Brush.SetStyle(bsClear);
        for (int i = 0; i < 3; ++i) {
            cv.Pen.SetWidth(2 + i * 2);
            cv.Pen.SetStyle(i == 2 ? psInsideFrame : psSolid);
            cv.Rectangle(30 + i * 150, 40, 160 + i * 150, 140);
            cv.TextOut(40 + i * 150, 60, QStringLiteral("Label %1").arg(i));
            cv.TextOut(40 + i * 150, 90, QStringLiteral("Seoul"));
        }
    };
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("canvas.pdf"));
    {
        QPdfWriter writer(pdf);
        writer.setResolution(kPpi);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A6), QPageLayout::Portrait, QMarginsF()));
        TCanvas cv(&writer);
        draw(cv);
    }
    const QImage shown = testsupport::RenderPdfPage(pdf, kPpi, 1,
                                                    {QStringLiteral("-aa"), QStringLiteral("no"),
                                                     QStringLiteral("-aaVector"), QStringLiteral("no")})
                             .convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(shown.isNull());

    QImage drawn = Page(shown.width(), shown.height(), kPpi);
    {
        TCanvas cv(&drawn);
        draw(cv);
    }
    // The rectangles alone: every band pixel agrees.
    const QRect bands(0, 0, shown.width(), 150);
    int bandDark = 0, bandMismatch = 0;
    for (int y = bands.top(); y <= bands.bottom(); ++y)
        for (int x = bands.left(); x <= bands.right(); ++x) {
            // Inside each box, well clear of its band, stands its text.
            const int i = std::max(0, (x - 30) / 150);
            if (QRect(QPoint(30 + i * 150 + 8, 48), QPoint(160 + i * 150 - 9, 131)).contains(x, y))
                continue;
            const bool a = qGray(drawn.pixel(x, y)) < 128;
            const bool b = qGray(shown.pixel(x, y)) < 128;
            bandDark += a;
            bandMismatch += a != b;
        }
    EXPECT_GT(bandDark, 1000);
    EXPECT_LE(bandMismatch, bandDark / 50) << "of " << bandDark;
    // The text: about the same ink in the same places.
    const int textInk = Dark(drawn.copy(0, 55, shown.width(), 70));
    const int shownInk = Dark(shown.copy(0, 55, shown.width(), 70));
    EXPECT_GT(textInk, 200);
    EXPECT_NEAR(shownInk, textInk, textInk / 5);
}

// On a document the canvas draws a text from the glyphs it shaped to measure
// it: the page shows the same pixels and the same text as the painter's own
// layout of it, the measures are the painter's, and a clip is left out only
// where it cuts nothing.
TEST(GdiCanvasShortcuts, DocumentTextIsThePaintersOwnLayout)
{
    constexpr int kPpi = 600;
    struct Face {
        const char *name;
        int size;
        TFontStyles style;
    };
    const Face faces[] = {{"굴림", 10, 0}, {"Arial", 12, 0}, {"Times New Roman", 11, fsItalic},
                          {"돋움", 9, fsBold}, {"Arial", 10, fsUnderline}};
    const QStringList texts = {QStringLiteral("회원 1234"), QStringLiteral("서울시 중구 세종대로 7길 12"),
                               QStringLiteral("AVAWAT To. ffi"), QStringLiteral("끝에 빈칸  "),
                               QStringLiteral("01234-56789"), QStringLiteral("漢字 mixed 한글 €"),
                               QStringLiteral("soft\u00adhyphen\u00ad"), QStringLiteral("tab\there"),
                               QStringLiteral("cafe\u0301 \U0001F600 \u200d"), QStringLiteral("مرحبا abc")};
    // Each row at (x, y): unclipped, in a clip that holds it, in a clip that
    // cuts it through the middle.
    auto rowTop = [&texts](int face, int text) { return 200 + (face * static_cast<int>(texts.size()) + text) * 170; };
    QTemporaryDir dir;
    const QString viaCanvas = dir.filePath(QStringLiteral("canvas.pdf"));
    const QString viaPainter = dir.filePath(QStringLiteral("painter.pdf"));
    for (const QString &pdf : {viaCanvas, viaPainter}) {
        QPdfWriter writer(pdf);
        writer.setResolution(kPpi);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A3), QPageLayout::Portrait, QMarginsF()));
        QPainter p(&writer);
        TCanvas cv(&p);
        cv.Brush.SetStyle(bsClear);
        for (int f = 0; f < static_cast<int>(std::size(faces)); ++f) {
            cv.Font.SetName(QString::fromUtf8(faces[f].name));
            cv.Font.SetSize(faces[f].size);
            cv.Font.SetStyle(faces[f].style);
            cv.Font.SetColor(clBlack);
            const QFont font = cv.Font.ToQFont();
            const QFontMetrics fm(font);
            for (int t = 0; t < texts.size(); ++t) {
                const QString &text = texts.at(t);
                const int y = rowTop(f, t);
                EXPECT_EQ(cv.TextWidth(text), fm.horizontalAdvance(text)) << faces[f].name << " " << qPrintable(text);
                const int half = fm.horizontalAdvance(text) / 2;
                if (pdf == viaCanvas) {
                    cv.TextOut(100, y, text);
                    cv.TextRect(TRect(1950, y - 60, 4000, y + 160), 2000, y, text);
                    cv.TextRect(TRect(4100, y - 60, 5000 + half, y + 160), 5000, y, text);
                    continue;
                }
                p.setFont(font);
                p.setPen(Qt::black);
                p.drawText(QPointF(100, y + fm.ascent()), text);
                p.drawText(QPointF(2000, y + fm.ascent()), text);
                p.save();
                p.setClipRect(QRect(QPoint(4100, y - 60), QPoint(5000 + half - 1, y + 159)));
                // A clipped text is drawn from its own origin (synthesised
                // slants lean from there).
                p.translate(5000, y);
                p.drawText(QPointF(0, fm.ascent()), text);
                p.restore();
            }
        }
    }
    EXPECT_EQ(testsupport::PdfText(viaCanvas), testsupport::PdfText(viaPainter));
    const QImage a = testsupport::RenderPdfPage(viaCanvas, 150);
    const QImage b = testsupport::RenderPdfPage(viaPainter, 150);
    ASSERT_FALSE(a.isNull());
    ASSERT_EQ(a.size(), b.size());
    EXPECT_EQ(Differences(a.convertToFormat(QImage::Format_RGB32), b.convertToFormat(QImage::Format_RGB32)), 0);
    EXPECT_GT(Dark(a.convertToFormat(QImage::Format_RGB32)), 20000);
}
