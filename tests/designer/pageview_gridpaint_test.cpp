// The sheet preview and the label page view paint only the grid cells that
// reach the exposed pixels, and of cells landing on the same pixels only the
// last: their pictures stay pixel for pixel those of visiting every cell, at
// several sizes, both print directions, a turned sheet, pictures with and
// without see-through pixels, holes standing out of their labels, and
// exposed rectangles at the grid's edges. The work follows the pixels
// exposed, and a click finds the cell that visiting every cell finds.
#include "XQDPvLabel.h"
#include "XQDPvSheet.h"
#include "XQDesignDocument.h"
#include "label_sheet_helpers.h"

#include <QImage>
#include <QPainter>
#include <QRegion>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace {

// A grid of across x down labels on A4, small enough for the reference.
TXQSheetInfo Grid(int across, int down)
{
    TXQSheetInfo s;
    s.LabelName = QStringLiteral("GRID");
    s.SheetCode = QStringLiteral("A4");
    s.SheetWidth = 210;
    s.SheetHeight = 297;
    s.LabelRows = across;
    s.LabelCols = down;
    s.LeftMargin = 6;
    s.RightMargin = 4;
    s.TopMargin = 9;
    s.BottomMargin = 7;
    // Gaps that shrink with the count, so that every grid fits its sheet.
    s.DistRows = 30.0L / across;
    s.DistCols = 20.0L / down;
    s.RoundWidth = s.RoundHeight = 0.4L;
    s.LabelStyle = stRectangle;
    s.LabelColor = 0xF0F0FF;
    s.SheetColor = 0xE0FFFF;
    s.ShadowColor = 0x404040;
    s.HoleStyle = hsNone;
    return s;
}

// A hole standing out of its label to the left, by 3 mm, and below.
TXQSheetInfo Holed(TXQSheetInfo s, TXQHoleStyle style)
{
    s.HoleStyle = style;
    s.HoleLeft = -3;
    s.HoleTop = 0.5L;
    s.HoleWidth = 3.5L;
    s.HoleHeight = 2.4L;
    s.HoleRoundWidth = s.HoleRoundHeight = 0.3L;
    return s;
}

QImage Picture(bool seeThrough)
{
    QImage img(6, 4, seeThrough ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            img.setPixel(x, y, qRgba(40 * x, 60 * y, 200, seeThrough ? 90 : 255));
    return img;
}

// Exposed rectangles of a widget: all of it, its corners, strips along its
// edges and through its middle, and one off the sheet.
std::vector<QRect> Exposures(const QSize &size)
{
    const int w = size.width(), h = size.height();
    return {QRect(0, 0, w, h),          QRect(0, 0, w / 5, h / 7),      QRect(w - w / 6, h - h / 5, w / 6, h / 5),
            QRect(w - 9, 0, 9, h),      QRect(0, h - 7, w, 7),          QRect(w / 3, h / 4, w / 3 + 1, 3),
            QRect(w / 2, 0, 2, h),      QRect(w - 2, h - 2, 2, 2)};
}

QImage Painted(QWidget &w, const QRect &exposed, bool everyCell)
{
    TXQPvSheetBase::VisitEveryCell = everyCell;
    QImage img(w.size(), QImage::Format_RGB32);
    img.fill(Qt::magenta);
    w.render(&img, exposed.topLeft(), QRegion(exposed));
    TXQPvSheetBase::VisitEveryCell = false;
    return img;
}

// The first pixel inside the exposed rectangle where the two pictures part,
// or none.
std::optional<QPoint> FirstDifference(const QImage &a, const QImage &b, const QRect &exposed)
{
    const QRect in = exposed & a.rect();
    for (int y = in.top(); y <= in.bottom(); ++y)
        for (int x = in.left(); x <= in.right(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return QPoint(x, y);
    return std::nullopt;
}

// Every exposed rectangle painted cell by cell and culled: the same pixels.
void ExpectSamePixels(QWidget &w)
{
    const QImage reference = Painted(w, w.rect(), true);
    for (const QRect &exposed : Exposures(w.size())) {
        SCOPED_TRACE(testing::Message() << "exposed " << exposed.x() << "," << exposed.y() << " " << exposed.width()
                                        << "x" << exposed.height());
        const auto at = FirstDifference(reference, Painted(w, exposed, false), exposed);
        EXPECT_FALSE(at.has_value()) << "first differing pixel " << at->x() << "," << at->y();
    }
}

struct SheetCase {
    const char *name;
    TXQSheetInfo info;
    QSize size;
    int direction;
    QPoint first;
    bool turned;
    int picture; // 0 none, 1 opaque, 2 see-through
};

} // namespace

TEST(PageViewGridPaint, TheSheetPreviewPaintsWhatVisitingEveryCellPaints)
{
    TXQSheetInfo ellipses = Holed(Grid(90, 120), hsEllipse);
    ellipses.LabelStyle = stEllipse;
    TXQSheetInfo pictures = Holed(Grid(70, 50), hsRectangle);
    pictures.LabelStyle = stImage;
    TXQSheetInfo dense = Holed(Grid(300, 200), hsRectangle);
    TXQSheetInfo densePictures = Grid(300, 200);
    densePictures.LabelStyle = stImage;
    // Pictures a pixel wide on columns half a pixel apart: every pixel is
    // blended under two or three of them.
    TXQSheetInfo overlappingPictures = Grid(400, 20);
    overlappingPictures.LabelStyle = stImage;
    overlappingPictures.DistRows = -0.7L;
    const SheetCase cases[] = {
        {"sub-pixel cells", Grid(200, 300), {213, 300}, 1, {137, 211}, false, 0},
        {"sub-pixel cells, columns first", Holed(Grid(200, 300), hsRectangle), {213, 300}, 2, {137, 211}, false, 0},
        {"pixel-wide cells turned", ellipses, {213, 300}, 1, {33, 70}, true, 0},
        {"pixel-wide cells turned, columns first", ellipses, {213, 300}, 2, {33, 70}, true, 0},
        {"large cells", Holed(Grid(12, 9), hsRectangle), {640, 900}, 1, {5, 4}, false, 0},
        {"first position off the sheet", Holed(Grid(120, 90), hsEllipse), {430, 600}, 1, {-1, 3}, false, 0},
        {"pictures shaded from the first cell", pictures, {213, 300}, 1, {20, 31}, false, 1},
        {"pictures, none shaded", pictures, {430, 600}, 2, {0, 0}, true, 1},
        {"see-through pictures", pictures, {213, 300}, 2, {20, 31}, false, 2},
        {"see-through pictures on sub-pixel cells", densePictures, {213, 300}, 1, {150, 100}, false, 2},
        {"see-through pictures overlapping", overlappingPictures, {213, 300}, 1, {0, 0}, false, 2},
        {"sub-pixel holes", dense, {213, 300}, 2, {299, 199}, true, 0},
    };
    for (const SheetCase &c : cases) {
        SCOPED_TRACE(c.name);
        TXQPvSheet p;
        p.resize(c.size);
        TXQSheetInfo info = c.info;
        info.FirstLabelPos = c.first;
        p.SetSheetInfo(info);
        if (c.picture)
            p.SetPicture(Picture(c.picture == 2));
        p.SetSheetPrnDirection(c.direction);
        if (c.turned)
            p.SetSheetOrientation(poLandscape);
        ExpectSamePixels(p);
    }
}

namespace {

// A page of the document showing the grid, with its label page view.
struct LabelPage {
    TXQDesignDocument doc;
    TXQDesigner *page = nullptr;
    TXQPvLabel view;
    explicit LabelPage(const TXQSheetInfo &info, const QSize &size)
    {
        page = doc.CreateXQDesigner(0, 420);
        page->CreateLabelImage = false;
        page->ApplySheetRecord(labeltest::SheetOf(info));
        view.SetDesigner(page);
        view.resize(size);
        view.SyncFromDesigner();
        view.MultiSelectInitialize();
    }
};

} // namespace

TEST(PageViewGridPaint, TheLabelPageViewPaintsWhatVisitingEveryCellPaints)
{
    TXQSheetInfo ellipses = Holed(Grid(90, 120), hsEllipse);
    ellipses.LabelStyle = stEllipse;
    TXQSheetInfo pictures = Holed(Grid(200, 300), hsRectangle);
    pictures.LabelStyle = stImage;
    pictures.ImagePath.clear();
    const struct {
        const char *name;
        TXQSheetInfo info;
        QSize size;
        int current;     // the page's current label; -n: in row n, see below
        int marked;      // a slot marked with Ctrl besides it, 0 none
        bool seeThrough; // the picture of a picture sheet
    } cases[] = {
        {"sub-pixel cells, master layer", Holed(Grid(200, 300), hsRectangle), {180, 256}, 0, 0, false},
        {"sub-pixel cells, a label far down", Grid(200, 300), {180, 256}, 40001, 0, false},
        {"pixel-wide ellipses, marks", ellipses, {180, 256}, 377, 455, false},
        {"large cells", Holed(Grid(14, 11), hsRectangle), {700, 990}, 150, 3, false},
        {"pictures", pictures, {180, 256}, 7, 0, false},
        {"sub-pixel columns, the current label among them", Grid(500, 16), {180, 256}, -9, 0, false},
        {"see-through pictures", pictures, {180, 256}, 50001, 0, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        LabelPage p(c.info, c.size);
        int current = c.current;
        if (current < 0) {
            // A column landing on the very pixels of the next one, in row
            // -current: its highlight shows only when that cell is visited.
            const auto r = p.view.SheetRect();
            int col = c.info.LabelRows / 2;
            while (!(p.view.CellBox(r, col, 0) == p.view.CellBox(r, col + 1, 0)))
                ++col;
            current = c.info.LabelRows * (-current) + col + 1;
        }
        if (c.info.LabelStyle == stImage)
            p.view.SetPicture(Picture(c.seeThrough));
        if (c.marked) {
            const int across = c.info.LabelRows;
            const TRect b = p.view.CellBox(p.view.SheetRect(), (c.marked - 1) % across, (c.marked - 1) / across);
            // Its far corner: a neighbour's box may share its near one.
            p.view.LabelMouseDown(Qt::LeftButton, Qt::ControlModifier, b.Right, b.Bottom);
            ASSERT_TRUE(p.view.Selects().at(c.marked - 1));
        }
        p.page->FollowShownLabel(current);
        ExpectSamePixels(p.view);
    }
}

// A grid of 1000 x 1000 labels, the most a design file gives, costs what
// the exposed pixels hold: the whole view at its size in the main window, a
// corner of it enlarged, and a small grid every cell of which shows.
TEST(PageViewGridPaint, TheCellsVisitedFollowTheExposedPixels)
{
    const struct {
        int grid;
        QSize size;
        QRect exposed;
        int atMost;
    } cases[] = {
        // A column or row of cells lands on one pixel, or on two: at most
        // twice as many kinds of column (and of row) as the sheet has pixels
        // across (and down); the row of the first 500 slots is visited cell
        // by cell.
        {1000, {180, 256}, {0, 0, 180, 256}, 4 * 180 * 256 + 1000},
        // Labels of some 1.7 x 2.4 pixels: the top-left corner of the grid.
        {1000, {1800, 2560}, {40, 80, 60, 40}, 60 * 40},
        {1000, {1800, 2560}, {1700, 2400, 100, 160}, 120 * 120},
        {10, {180, 256}, {0, 0, 180, 256}, 100},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.grid);
        SCOPED_TRACE(c.size.width());
        LabelPage p(Grid(c.grid, c.grid), c.size);
        p.page->FollowShownLabel(1);
        QImage img(c.size, QImage::Format_RGB32);
        p.view.render(&img, c.exposed.topLeft(), QRegion(c.exposed));

        EXPECT_GT(p.view.CellsVisited(), 0);
        EXPECT_LE(p.view.CellsVisited(), c.atMost);
        TXQPvSheet sheet;
        sheet.resize(c.size);
        sheet.SetSheetInfo(p.page->SheetInfo());
        sheet.render(&img, c.exposed.topLeft(), QRegion(c.exposed));

        EXPECT_GT(sheet.CellsVisited(), 0);
        EXPECT_LE(sheet.CellsVisited(), c.atMost);
    }
    // Every cell of a small grid in view is visited.
    LabelPage small(Grid(10, 10), {180, 256});
    QImage img(small.view.size(), QImage::Format_RGB32);
    small.view.render(&img);
    EXPECT_EQ(small.view.CellsVisited(), 100);
}

// The cell under a point is the first, row by row, whose box holds it with
// both edges: the same as trying every cell, on edges and in gaps alike.
TEST(PageViewGridPaint, AClickFindsTheCellThatTryingEveryCellFinds)
{
    TXQSheetInfo overlapping = Grid(40, 30);
    overlapping.DistRows = -2; // neighbours overlap
    overlapping.DistCols = 1.5L;
    TXQSheetInfo squeezed = Grid(5, 5);
    squeezed.LeftMargin = 250; // labels of negative width
    const struct {
        const char *name;
        TXQSheetInfo info;
        QSize size;
    } cases[] = {
        {"sub-pixel cells", Grid(200, 300), {180, 256}},
        {"large cells with gaps", Grid(12, 9), {640, 900}},
        {"overlapping cells", overlapping, {213, 300}},
        {"cells of negative width", squeezed, {213, 300}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TXQPvSheet p;
        p.resize(c.size);
        p.SetSheetInfo(c.info);
        const auto r = p.SheetRect();
        std::vector<std::pair<QPoint, TRect>> boxes;
        for (int row = 0; row < c.info.LabelCols; ++row)
            for (int col = 0; col < c.info.LabelRows; ++col)
                boxes.push_back({QPoint(col, row), p.CellBox(r, col, row)});
        auto everyCell = [&](int X, int Y) {
            for (const auto &[cell, b] : boxes)
                if (b.Left <= X && X <= b.Right && b.Top <= Y && Y <= b.Bottom)
                    return cell;
            return QPoint(-1, -1);
        };
        int found = 0;
        for (int Y = -2; Y < c.size.height() + 2; Y += 7)
            for (int X = -2; X < c.size.width() + 2; X += 5) {
                const QPoint want = everyCell(X, Y);
                ASSERT_EQ(p.GetLabelPosition(X, Y), want) << X << "," << Y;
                found += want.x() >= 0 ? 1 : 0;
            }
        // The edges of the last cell, where a reckoning from the pitch is
        // likeliest to stop short.
        const TRect last = p.CellBox(r, c.info.LabelRows - 1, c.info.LabelCols - 1);
        for (QPoint at : {QPoint(last.Left, last.Top), QPoint(last.Right, last.Bottom), QPoint(last.Right + 1, last.Top)})
            EXPECT_EQ(p.GetLabelPosition(at.x(), at.y()), everyCell(at.x(), at.y())) << at.x() << "," << at.y();
        if (c.info.LeftMargin < 100) {
            EXPECT_GT(found, 0);
        }
    }
}
