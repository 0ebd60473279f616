// The label page view repaints the exposed pixels as a whole paint does
// right where the current label's highlight reaches past its cell: strips a
// pixel or two wide along each edge of the cell, just inside and just outside
// it, on large cells and on columns narrower than a pixel, where a line's
// place in pixels is rounded from many small sums.
#include "XQDPvLabel.h"
#include "XQDesignDocument.h"
#include "label_sheet_helpers.h"

#include <QImage>
#include <QRegion>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

// This file's helpers live in a namespace of their own, so it compiles in one
// batch with the other tests of its program whatever names they use.
namespace pageview_highlight_test {

namespace {

TXQSheetInfo Grid(int across, int down, long double gapAcross, long double gapDown)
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
    s.DistRows = gapAcross;
    s.DistCols = gapDown;
    s.LabelStyle = stRectangle;
    s.LabelColor = 0xF0F0FF;
    s.SheetColor = 0xE0FFFF;
    s.ShadowColor = 0x404040;
    s.HoleStyle = hsNone;
    return s;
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

std::optional<QPoint> FirstDifference(const QImage &a, const QImage &b, const QRect &exposed)
{
    const QRect in = exposed & a.rect();
    for (int y = in.top(); y <= in.bottom(); ++y)
        for (int x = in.left(); x <= in.right(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return QPoint(x, y);
    return std::nullopt;
}

struct LabelPage {
    TXQDesignDocument doc;
    TXQDesigner *page = nullptr;
    TXQPvLabel view;
    LabelPage(const TXQSheetInfo &info, const QSize &size)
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

// Strips of width 1 and 2 across each edge of the box, from reach pixels
// inside it to reach pixels outside, as long as the box's other side.
std::vector<QRect> StripsAlong(const TRect &b, int reach)
{
    std::vector<QRect> out;
    const int w = std::max(1, b.Right - b.Left), h = std::max(1, b.Bottom - b.Top);
    for (int d = -reach; d <= reach; ++d)
        for (int width : {1, 2}) {
            out.emplace_back(b.Left + d, b.Top - reach, width, h + 2 * reach);
            out.emplace_back(b.Right + d, b.Top - reach, width, h + 2 * reach);
            out.emplace_back(b.Left - reach, b.Top + d, w + 2 * reach, width);
            out.emplace_back(b.Left - reach, b.Bottom + d, w + 2 * reach, width);
        }
    return out;
}

} // namespace

TEST(PageViewHighlight, TheCurrentLabelsHighlightIsRepaintedWhereverItReaches)
{
    const struct {
        const char *name;
        TXQSheetInfo info;
        QSize size;
        int current;
    } cases[] = {
        // Cells of many pixels with gaps of a few: the 2-pixel pen of the
        // highlight lies past the cell's edges.
        {"large cells", Grid(14, 11, 1.2L, 1.0L), {700, 990}, 50},
        {"large cells touching", Grid(14, 11, 0, 0), {700, 990}, 81},
        // Columns a third of a pixel apart: a pixel past the cell's edge
        // lies several columns away from where the pitch puts it.
        {"columns narrower than a pixel", Grid(500, 16, 0.02L, 1.0L), {180, 256}, 500 * 8 + 251},
        // A sixth of a pixel apart: a pixel spans six columns.
        {"columns a sixth of a pixel apart", Grid(1000, 16, 0.02L, 1.0L), {180, 256}, 1000 * 8 + 501},
        {"rows a sixth of a pixel apart", Grid(8, 1000, 1.0L, 0.02L), {180, 256}, 8 * 500 + 4},
        {"rows narrower than a pixel", Grid(8, 600, 1.0L, 0.02L), {180, 256}, 8 * 300 + 4},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        LabelPage p(c.info, c.size);
        p.page->FollowShownLabel(c.current);
        const QImage reference = Painted(p.view, p.view.rect(), true);
        const int across = c.info.LabelRows;
        const TRect box = p.view.CellBox(p.view.SheetRect(), (c.current - 1) % across, (c.current - 1) / across);
        for (const QRect &exposed : StripsAlong(box, 5)) {
            SCOPED_TRACE(testing::Message() << "exposed " << exposed.x() << "," << exposed.y() << " "
                                            << exposed.width() << "x" << exposed.height());
            const auto at = FirstDifference(reference, Painted(p.view, exposed, false), exposed);
            EXPECT_FALSE(at.has_value()) << "first differing pixel " << at->x() << "," << at->y();
            if (at)
                break;
        }
    }
}

// The first column and row of grids a sixth of a pixel apart, their near
// edge at every fraction of a pixel: the pixel it rounds to lies up to half
// a pixel, three lines, from where the pitch alone puts it, and no cell
// before the first paints there.
TEST(PageViewHighlight, TheFirstColumnAndRowAreRepaintedAtEveryFractionOfAPixel)
{
    for (const bool across : {true, false}) {
        for (int step = 0; step < 12; ++step) {
            TXQSheetInfo info = across ? Grid(1000, 16, 0.02L, 1.0L) : Grid(8, 1000, 1.0L, 0.02L);
            (across ? info.LeftMargin : info.TopMargin) += step * 0.1L;
            SCOPED_TRACE(testing::Message() << (across ? "columns" : "rows") << ", shifted " << step * 0.1 << " mm");
            LabelPage p(info, {180, 256});
            p.page->FollowShownLabel(across ? 1000 * 8 + 1 : 4);
            const QImage reference = Painted(p.view, p.view.rect(), true);
            const TRect box = across ? p.view.CellBox(p.view.SheetRect(), 0, 8) : p.view.CellBox(p.view.SheetRect(), 3, 0);
            for (int d = -2; d <= 2; ++d) {
                const QRect exposed = across ? QRect(box.Left + d, box.Top - 3, 1, box.Bottom - box.Top + 6)
                                             : QRect(box.Left - 3, box.Top + d, box.Right - box.Left + 6, 1);
                const auto at = FirstDifference(reference, Painted(p.view, exposed, false), exposed);
                EXPECT_FALSE(at.has_value()) << "at " << d << ": first differing pixel " << at->x() << "," << at->y();
                if (at)
                    break;
            }
        }
    }
}

}  // namespace pageview_highlight_test
