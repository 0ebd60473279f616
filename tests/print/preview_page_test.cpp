// Pages, tokens, header and footer as rendered pixels, and the paint box.
#include "preview_helpers.h"
#include "print_test_helpers.h"

#include "Numbers.h"
#include "XQPPaintBox.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QLocale>
#include <QTime>

#include <iterator>
#include <random>
#include <utility>

using namespace printtest;

namespace {

// Height of a blank in Arial of a size at a resolution, from the font itself.
int BlankHeight(int points, int ppi)
{
    TFont f;
    f.SetPixelsPerInch(ppi);
    f.SetName(QStringLiteral("Arial"));
    f.SetSize(points);
    const QFontMetrics fm(f.ToQFont());
    return fm.ascent() + fm.descent();
}

// First row from the top (or bottom) at column x that holds colour c.
int FirstRow(const QImage &img, int x, TColor c, bool fromBottom = false)
{
    for (int i = 0; i < img.height(); ++i) {
        const int y = fromBottom ? img.height() - 1 - i : i;
        if (Is(img, x, y, c))
            return y;
    }
    return -1;
}

class PageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(ScreenPixelsPerInch(), 96);
        p.Header()->SetVisible(false);
        p.Footer()->SetVisible(false);
    }
    ScriptedModalRunner runner;
    ScopedModalRunner scope{runner};
    TXQPPreview p;
};

TEST_F(PageTest, TokensOfPageTwoOfFive)
{
    for (int i = 0; i < 4; ++i)
        p.NewPage();
    TXQPPage *two = GetPageByNumber(&p, 2);
    EXPECT_EQ(p.Tokenize(QStringLiteral("Page {PAGE} of {NUMPAGES}"), two), QStringLiteral("Page 2 of 5"));
    EXPECT_EQ(p.Tokenize(QStringLiteral("{PAGE}{PAGE} {page} {Pages} {"), two), QStringLiteral("22 {page} {Pages} {"));
    EXPECT_EQ(p.Tokenize(QStringLiteral("{DATE}"), two),
              QLocale::system().toString(QDate::currentDate(), QLocale::LongFormat));
    EXPECT_EQ(p.Tokenize(QStringLiteral("{TIME}"), two).size(), 5);
    EXPECT_TRUE(runner.messages.isEmpty());
}

// The tokens as the caption rule states them: each kind in turn, its first
// occurrence replaced again and again until none is left.
QString TokensReplacedKindByKind(QString s, const QString &date, const QString &time, int page, int pages)
{
    const std::pair<QString, QString> kinds[] = {{QStringLiteral("{DATE}"), date},
                                                 {QStringLiteral("{TIME}"), time},
                                                 {QStringLiteral("{PAGE}"), QString::number(page)},
                                                 {QStringLiteral("{NUMPAGES}"), QString::number(pages)}};
    for (const auto &[token, value] : kinds)
        for (qsizetype at; (at = s.indexOf(token)) >= 0;)
            s.replace(at, token.size(), value);
    return s;
}

TEST_F(PageTest, TokensComeOutAsReplacedKindByKind)
{
    for (int i = 0; i < 4; ++i)
        p.NewPage();
    TXQPPage *two = GetPageByNumber(&p, 2);
    QStringList texts = {QString(),
                         QStringLiteral("no tokens"),
                         QStringLiteral("Page {PAGE} of {NUMPAGES}"),
                         QStringLiteral("{PAGE}{PAGE}{PAGE}"),
                         QStringLiteral("{{PAGE}}"),
                         QStringLiteral("{PAGE"),
                         QStringLiteral("{page} {Page} {PAGES} { PAGE}"),
                         QStringLiteral("{NUM{PAGE}PAGES}"),
                         QStringLiteral("{NUMPAGES}{PAGE}{DATE}{TIME}"),
                         QStringLiteral("{DATE}{DATE} {TIME}}"),
                         QStringLiteral("머리글 {PAGE}/{NUMPAGES}"),
                         QStringLiteral("}{PAGE}{"),
                         QStringLiteral("{{{{")};
    // Texts of token pieces strung together at random (a fixed seed).
    const QString pieces[] = {QStringLiteral("{DATE}"),     QStringLiteral("{TIME}"), QStringLiteral("{PAGE}"),
                              QStringLiteral("{NUMPAGES}"), QStringLiteral("{"),      QStringLiteral("}"),
                              QStringLiteral("PAGE"),       QStringLiteral("{NUM"),   QStringLiteral("DATE}"),
                              QStringLiteral("가"),         QStringLiteral(" "),      QStringLiteral("{T")};
    std::mt19937 rng(20261216);
    for (int i = 0; i < 400; ++i) {
        QString t;
        for (int n = static_cast<int>(rng() % 9); n > 0; --n)
            t += pieces[rng() % std::size(pieces)];
        texts << t;
    }
    // A minute that turns while the texts are replaced makes the time of
    // the two differ; the comparison is made again then.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const QString time = QTime::currentTime().toString(QStringLiteral("hh:mm"));
        const QString date = QLocale::system().toString(QDate::currentDate(), QLocale::LongFormat);
        QStringList got, expected;
        for (const QString &t : texts) {
            got << p.Tokenize(t, two);
            expected << TokensReplacedKindByKind(t, date, time, 2, 5);
        }
        if (time != QTime::currentTime().toString(QStringLiteral("hh:mm")))
            continue;
        for (int i = 0; i < texts.size(); ++i)
            EXPECT_EQ(got[i], expected[i]) << texts[i].toStdString();
        break;
    }
    EXPECT_TRUE(runner.messages.isEmpty());
}

TEST_F(PageTest, LookupOutOfRangeShowsTheErrorAndGivesTheCurrentPage)
{
    p.NewPage();
    p.NewPage();
    EXPECT_EQ(GetPageByNumber(&p, 2)->PageNum(), 2);
    EXPECT_EQ(GetPageByNumber(&p, 9), p.CurrentPageObject());
    EXPECT_EQ(GetPageByNumber(&p, 0), p.CurrentPageObject());
    ASSERT_EQ(runner.messages.size(), 2);
    EXPECT_EQ(runner.messages[0].text, QStringLiteral("TXQPPreview Error...\n\nPage is out of range."));
}

TEST_F(PageTest, HeaderLineSitsBelowOneLineOfTextAtTheTopMargin)
{
    p.Header()->SetVisible(true);
    p.Header()->SetCaption(QStringLiteral("{PAGE}"));
    for (int ppi : {96, 300}) {
        const QImage img = p.RenderPageImage(1, ppi);
        const int lineY = Px(20, ppi) + BlankHeight(12, ppi);
        const int midX = Px(150, ppi);
        // A pen of one screen pixel is round(ppi / 96) pixels wide, centred on the line.
        const int w = static_cast<int>(Round(ppi / 96.0L));
        EXPECT_EQ(FirstRow(img, midX, clBlack), lineY - (w - 1) / 2) << ppi;
        EXPECT_EQ(RunLength(img, midX, lineY - (w - 1) / 2, true, clBlack), w) << ppi;
        if (ppi == 96) {
            // The line runs from the left margin to the right margin, exclusive.
            EXPECT_TRUE(Is(img, Px(15, ppi), lineY, clBlack));
            EXPECT_FALSE(Is(img, Px(15, ppi) - 1, lineY, clBlack));
            EXPECT_TRUE(Is(img, Px(195, ppi) - 1, lineY, clBlack));
            EXPECT_FALSE(Is(img, Px(195, ppi), lineY, clBlack));
        }
        // The caption "1" stands above the line, from the left margin on.
        const QRect ink = Ink(img.copy(0, 0, img.width(), lineY - w));
        EXPECT_GE(ink.left(), Px(15, ppi)) << ppi;
        EXPECT_LT(ink.left(), Px(15, ppi) + BlankHeight(12, ppi)) << ppi;
        EXPECT_GE(ink.top(), Px(20, ppi)) << ppi;
    }
}

TEST_F(PageTest, FooterStandsOnTheBottomMarginAtEveryResolution)
{
    p.Footer()->SetVisible(true);
    p.Footer()->SetCaption(QStringLiteral("x"));
    p.Footer()->SetAlignment(taRightJustify);
    for (int ppi : {96, 300}) {
        const QImage img = p.RenderPageImage(1, ppi);
        // The footer's font follows the target's resolution, so its line
        // lies one text height above the margin at each resolution.
        const int lineY = Px(297 - 25, ppi) - BlankHeight(12, ppi);
        const int w = static_cast<int>(Round(ppi / 96.0L));
        EXPECT_EQ(FirstRow(img, Px(50, ppi), clBlack), lineY - (w - 1) / 2) << ppi;
        const QRect ink = Ink(img.copy(0, lineY + w, img.width(), img.height() - lineY - w));
        EXPECT_LE(ink.right(), Px(195, ppi)) << "right-aligned at the right margin, " << ppi;
        EXPECT_GT(ink.right(), Px(190, ppi)) << ppi;
    }
}

TEST_F(PageTest, HeaderIsDrawnOutsideTheLastObjectsClip)
{
    p.Header()->SetVisible(true);
    p.ClippingOuter = true;
    TXQPClipInfo outer;
    outer.ClipType = ctRectangle;
    outer.X1 = 100;
    outer.Y1 = 100;
    outer.X2 = 120;
    outer.Y2 = 120;
    p.Canvas()->Brush().SetColor(clRed);
    p.Canvas()->Rectangle(0, 0, 200, 200, XQPMillimeters, outer, TXQPClipInfo());
    const QImage img = p.RenderPageImage(1, 96);
    EXPECT_TRUE(Is(img, Px(110, 96), Px(110, 96), clRed));
    EXPECT_FALSE(Is(img, Px(90, 96), Px(90, 96), clRed)) << "the object is clipped";
    EXPECT_EQ(FirstRow(img, Px(50, 96), clBlack), Px(20, 96) + BlankHeight(12, 96)) << "the header line is not";
}

TEST_F(PageTest, HeaderPenScalesFromTheScreenToTheTarget)
{
    p.SetPageSize(60, 60, XQPMillimeters);
    p.Margins()->Left().SetAsUnits(500);
    p.Margins()->Right().SetAsUnits(500);
    p.Margins()->Top().SetAsUnits(500);
    p.Header()->SetVisible(true);
    struct Case {
        int width, ppi, pixels;
    } cases[] = {{0, 600, 1}, {1, 600, 6}, {1, 96, 1}, {2, 300, 6}};
    for (const Case &k : cases) {
        p.Header()->Pen().SetWidth(k.width);
        const QImage img = p.RenderPageImage(1, k.ppi);
        const int x = Px(30, k.ppi);
        const int top = FirstRow(img, x, clBlack);
        ASSERT_GE(top, 0);
        EXPECT_EQ(RunLength(img, x, top, true, clBlack), k.pixels) << k.width << " at " << k.ppi;
    }
}

TEST_F(PageTest, PageRendersEveryObjectIncludingBackgroundOnesAndClipsOnlyWhenEnabled)
{
    p.ClippingOuter = true;
    TXQPCanvas &c = *p.Canvas();
    c.Brush().SetColor(clBlue);
    c.Ellipse(10, 10, 30, 30, XQPMillimeters, 1); // background
    TXQPClipInfo outer;
    outer.ClipType = ctRectangle;
    outer.X1 = 50;
    outer.Y1 = 50;
    outer.X2 = 60;
    outer.Y2 = 60;
    c.Brush().SetColor(clRed);
    c.Rectangle(40, 40, 70, 70, XQPMillimeters, outer, TXQPClipInfo());
    QImage img = p.RenderPageImage(1, 96);
    EXPECT_TRUE(Is(img, Px(20, 96), Px(20, 96), clBlue));
    EXPECT_TRUE(Is(img, Px(55, 96), Px(55, 96), clRed));
    EXPECT_FALSE(Is(img, Px(45, 96), Px(45, 96), clRed));
    p.ClippingEnabled = false;
    img = p.RenderPageImage(1, 96);
    EXPECT_TRUE(Is(img, Px(45, 96), Px(45, 96), clRed));

    // The screen picture holds the same drawing.
    p.UpdatePreview();
    const TXQPPageMetafile &mf = p.CurrentPageObject()->MetaFile();
    EXPECT_EQ(mf.Width(), Px(210, 96));
    EXPECT_EQ(mf.Height(), Px(297, 96));
    QImage played = Page(mf.Width(), mf.Height(), 96);
    {
        QPainter painter(&played);
        mf.Play(painter, QRectF(0, 0, mf.Width(), mf.Height()));
    }
    EXPECT_TRUE(Is(played, Px(45, 96), Px(45, 96), clRed));
    EXPECT_TRUE(Is(played, Px(20, 96), Px(20, 96), clBlue));
}

// A preview page is a recorded picture: a thin outline placed far past the
// sheet by a file is walked no further than a sheet beyond its edges, and
// the page still shows every pixel of it that a straight drawing shows.
TEST_F(PageTest, AnOutlineFarPastTheSheetIsRecordedOnlyNearIt)
{
    TXQPCanvas &c = *p.Canvas();
    c.Brush().SetStyle(bsClear);
    c.Pen().SetColor(clRed);
    // 60 metres tall, 20 mm wide, and one as wide.
    c.Ellipse(10, 100, 30, 60000, XQPMillimeters);
    c.Ellipse(-60000, 150, 180, 200, XQPMillimeters);
    p.UpdatePreview();
    const TXQPPageMetafile &mf = p.CurrentPageObject()->MetaFile();
    // Three sheets' height of outline both ways, about 160 bytes a pixel;
    // the whole reach of a picture would record over 40 MB.
    EXPECT_LT(mf.Picture().size(), 4u << 20) << mf.Picture().size();
    QImage played = Page(mf.Width(), mf.Height(), 96);
    {
        QPainter painter(&played);
        mf.Play(painter, QRectF(0, 0, mf.Width(), mf.Height()));
    }
    const QImage direct = p.RenderPageImage(1, 96);
    ASSERT_EQ(direct.size(), played.size());
    EXPECT_EQ(played.convertToFormat(QImage::Format_RGB32), direct.convertToFormat(QImage::Format_RGB32));
    // Both outlines cross the sheet: the tall one down its whole height.
    const QRect red = Ink(played, clRed);
    EXPECT_EQ(red.top(), Px(100, 96));
    EXPECT_EQ(red.bottom(), mf.Height() - 1);
    EXPECT_EQ(red.right(), Px(180, 96) - 1);
}

// A printer's offsets move a page by less than its sheet, so its picture
// keeps a thin outline up to a sheet past each edge, and nothing further:
// outlines 0.6 and 0.9 of a sheet past an edge are in it where a straight
// drawing puts them; one 1.3 sheets past is not recorded.
TEST_F(PageTest, APagesPictureKeepsOutlinesUpToASheetPastEachEdge)
{
    TXQPCanvas &c = *p.Canvas();
    c.Pen().SetColor(clRed);
    const long double W = p.PageWidth().AsMillimeters(), H = p.PageHeight().AsMillimeters();
    // Right of, below, left of and above the sheet.
    c.Line(W * 1.6L, 20, W * 1.6L, 60, XQPMillimeters);
    c.Line(20, H * 1.9L, 60, H * 1.9L, XQPMillimeters);
    c.Line(-W * 0.6L, 80, -W * 0.6L, 120, XQPMillimeters);
    c.Line(80, -H * 0.9L, 120, -H * 0.9L, XQPMillimeters);
    c.Line(W * 2.3L, 140, W * 2.3L, 180, XQPMillimeters);
    p.UpdatePreview();
    const TXQPPageMetafile &mf = p.CurrentPageObject()->MetaFile();
    const int w = mf.Width(), h = mf.Height();
    // What the page's picture holds, unclipped, a sheet in from each side of
    // an image four sheets wide and three high.
    QImage played = Page(4 * w, 3 * h, 96);
    {
        QPainter painter(&played);
        painter.drawPicture(w, h, mf.Picture());
    }
    const auto column = [&](long double mm) { return w + Px(mm, 96); };
    const auto row = [&](long double mm) { return h + Px(mm, 96); };
    const QRect right = Ink(played.copy(column(W * 1.6L) - 2, 0, 5, 3 * h), clRed);
    EXPECT_EQ(right.height(), Px(60, 96) - Px(20, 96)) << "0.6 of a sheet right of it";
    const QRect below = Ink(played.copy(0, row(H * 1.9L) - 2, 4 * w, 5), clRed);
    EXPECT_EQ(below.width(), Px(60, 96) - Px(20, 96)) << "0.9 of a sheet below it";
    const QRect left = Ink(played.copy(column(-W * 0.6L) - 2, 0, 5, 3 * h), clRed);
    EXPECT_EQ(left.height(), Px(120, 96) - Px(80, 96)) << "0.6 of a sheet left of it";
    const QRect above = Ink(played.copy(0, row(-H * 0.9L) - 2, 4 * w, 5), clRed);
    EXPECT_EQ(above.width(), Px(120, 96) - Px(80, 96)) << "0.9 of a sheet above it";
    EXPECT_TRUE(Ink(played.copy(column(W * 2.3L) - 2, 0, 5, 3 * h), clRed).isEmpty()) << "1.3 sheets right of it";
}

// ---------------------------------------------------------------- paint box

TEST(PaintBox, SheetPictureShadowAndMarginsWhereTheyBelong)
{
    TXQPMargins margins;
    TXQPCustomPage page(nullptr, &margins);
    page.resize(300, 400);
    page.SetGutter(20);
    page.SetOutlineColor(clBlue);
    page.Shadow()->SetColor(clRed);
    margins.Pen().SetColor(clLime);
    margins.Pen().SetStyle(psSolid);

    // A picture that fills its whole extent shows where the page image lands.
    TXQPPageMetafile mf;
    mf.SetSize(100, 100, 96);
    {
        QPainter painter(&mf.Picture());
        painter.fillRect(0, 0, 100, 100, QColor(0, 0, 0));
    }
    page.SetMetafile(mf);
    QImage img = page.grab().toImage();
    ASSERT_EQ(img.size(), QSize(300, 400));
    // Outline (20, 20, 276, 376): the left and top edges stay, the picture covers the rest.
    EXPECT_TRUE(Is(img, 20, 200, clBlue));
    EXPECT_TRUE(Is(img, 150, 20, clBlue));
    EXPECT_FALSE(Is(img, 19, 200, clBlue));
    // The picture fills (21, 21, 276, 376).
    EXPECT_EQ(Ink(img, clBlack), QRect(QPoint(21, 21), QPoint(275, 375)));
    // Right shadow strip (276, 24, 279, 379) and the strip below.
    EXPECT_EQ(Ink(img.copy(276, 0, 24, 400), clRed).translated(276, 0), QRect(QPoint(276, 24), QPoint(278, 378)));
    EXPECT_TRUE(Is(img, 24, 377, clRed));
    EXPECT_FALSE(Is(img, 23, 377, clRed));
    // Margins at zoom 100: left 15 mm is 57 pixels, plus the gutter 20.
    EXPECT_TRUE(Is(img, 77, 150, clLime));
    EXPECT_FALSE(Is(img, 76, 150, clLime));
    EXPECT_TRUE(Is(img, 150, 96, clLime)); // top 20 mm: 76 + 20

    page.Shadow()->SetVisible(false);
    margins.SetVisible(false);
    img = page.grab().toImage();
    EXPECT_EQ(Count(img, clRed), 0);
    EXPECT_EQ(Count(img, clLime), 0);
}

TEST(PaintBox, MarginsFollowTheZoomOfThePreview)
{
    ScriptedModalRunner runner;
    ScopedModalRunner scope(runner);
    TXQPPreview p;
    p.SetMaxZoom(200);
    p.SetZoom(50);
    p.Margins()->Pen().SetColor(clLime);
    p.Margins()->Pen().SetStyle(psSolid);
    const QImage img = p.PageImage()->grab().toImage();
    // Round(57 * 0.5) + 20 = 48 (57 is Round(56.69), the left margin in screen pixels)
    EXPECT_TRUE(Is(img, 48, img.height() / 2, clLime));
    EXPECT_FALSE(Is(img, 47, img.height() / 2, clLime));
    EXPECT_FALSE(Is(img, 49, img.height() / 2, clLime));
}

} // namespace

namespace {

// Painted content: rectangles of two colours, as a symbol's modules are.
class CountingSource : public TXQPPictureSource {
public:
    mutable int paints = 0;
    void Paint(QPainter &p, const QRect &box) const override
    {
        ++paints;
        p.fillRect(box, Qt::white);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        const QVector<QRect> bars = {QRect(3, 3, 10, 40), QRect(20, 5, 7, 7), QRect(box.width() - 9, 0, 9, 9)};
        p.drawRects(bars);
        p.setBrush(Qt::blue);
        p.drawRect(QRect(box.width() / 2, box.height() / 2, 11, 13));
    }
};

QImage PlayInto(const TXQPPageMetafile &m, QSize size)
{
    QImage img(size, QImage::Format_RGB32);
    img.fill(Qt::red);
    QPainter p(&img);
    m.Play(p, QRectF(4, 6, size.width() - 8, size.height() - 12));
    return img;
}

} // namespace

// A picture painted on demand shows what its recording shows, is recorded
// only when someone asks for the recording, and stops being painted on
// demand once the recording is handed out to be changed.
TEST(PageMetafile, PaintedOnDemandMatchesItsRecording)
{
    auto source = std::make_shared<CountingSource>();
    TXQPPageMetafile direct;
    direct.SetSize(60, 50, 96);
    direct.SetSource(source);
    EXPECT_FALSE(direct.IsEmpty());
    const QImage painted = PlayInto(direct, QSize(68, 62));
    EXPECT_EQ(source->paints, 1);

    TXQPPageMetafile copy = direct; // shares the source
    const TXQPPageMetafile &asConst = copy;
    EXPECT_FALSE(asConst.Picture().isNull());
    EXPECT_EQ(asConst.Picture().boundingRect(), QRect(0, 0, 60, 50));
    EXPECT_EQ(source->paints, 2);
    TXQPPageMetafile recorded;
    recorded.SetSize(60, 50, 96);
    recorded.Picture() = asConst.Picture();
    const QImage replayed = PlayInto(recorded, QSize(68, 62));
    int differ = 0;
    for (int y = 0; y < painted.height(); ++y)
        for (int x = 0; x < painted.width(); ++x)
            if (replayed.pixel(x, y) != painted.pixel(x, y)) {
                if (differ < 10) ADD_FAILURE() << x << "," << y << " " << std::hex << replayed.pixel(x, y) << " vs " << painted.pixel(x, y);
                ++differ;
            }
    EXPECT_EQ(differ, 0);

    // Handing out the recording for change ends painting on demand.
    copy.Picture();
    PlayInto(copy, QSize(68, 62));
    EXPECT_EQ(source->paints, 2);
    PlayInto(direct, QSize(68, 62));
    EXPECT_EQ(source->paints, 3);

    direct.Clear();
    EXPECT_TRUE(direct.IsEmpty());
    EXPECT_EQ(PlayInto(direct, QSize(20, 20)).pixel(10, 10), qRgb(255, 0, 0));
}
