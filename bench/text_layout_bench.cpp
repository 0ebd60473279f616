// Texts on the page: a zoom step and the opening of a design, each followed
// by one paint of the page, on one A3 label holding 200 texts of three to
// five rows in 굴림, 바탕 and Arial at 9 to 14 pt, every fourth fitted to its
// text, one below the other in ten columns.
//
// ZoomStep: the page's zoom command, 125 % and 100 % in turn so the state
// does not drift, then the page painted into an image of its size.
// ZoomStepFloor: the same rows drawn with plain Qt at the new zoom, each row
// laid out by QTextLayout in the face at its point size (four pixels a point,
// unhinted, design metrics) and drawn scaled to the zoom at the place the
// page gives it, on the page's grey with the label's ground and shadow, and
// each box's corner marks.
// OpenTexts: the design, saved once by the program, read as the window reads
// one (thumbnails off) and its page painted at 100 %. OpenTextsFloor: the
// texts' places, faces, sizes and lines read from a QDataStream file, broken
// into rows by words as a label breaks them (bench_support.h) and drawn the
// same way.
// OpenTextsThumbnail: the same open with the label's thumbnail for a label
// page view of 594 x 840 pixels (two a millimetre), the page painted and
// the thumbnail taken; the counters say how many rows were broken and how
// many laid out anew to be drawn (none again for the thumbnail).
// OpenTextsThumbnailFloor: the floor's open, its rows drawn once more at
// the thumbnail's scale on the label's white.
//
// `--ink_check` paints the page at both zooms and after an open, takes the
// thumbnail an open draws, draws the floors at the same zooms and scale, and
// fails when the ink of any text's row (in the thumbnail, any text's box) or
// of the whole label differs by more than a small margin, so the floors
// cannot drift away from what the page and its thumbnail show.
#include "a3_label.h"
#include "bench_support.h"
#include "XQDCustomLabel.h"
#include "XQDesignDocument.h"
#include "XQDesigner.h"

#include <QDataStream>
#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int kTexts = 200;
// A3 portrait, one label with 5 mm margins: 287 x 410 mm.
constexpr double kSheetW = 297, kSheetH = 420, kMargin = 5;
constexpr double kLabelW = kSheetW - 2 * kMargin, kLabelH = kSheetH - 2 * kMargin;
// Ten columns of boxes from the label's corner, in mm; a box's height holds
// its rows and a little more, and a small gap parts it from the next.
constexpr double kInset = 1.5, kPitchX = 28.4, kBoxW = 27, kRowSlack = 0.3, kGap = 0.4;
constexpr int kZoomIn = 125, kZoomOut = 100;
// The screen's resolution on the offscreen platform, where the page's
// pixels per millimetre come from.
constexpr double kDesignPpi = 96;
// The page's ground, the label's shadow and the text boxes' corner marks, as
// a new page shows them.
constexpr QRgb kPageGrey = 0x999999, kShadow = 0x555555, kMarkGrey = 0x808080;
constexpr int kMarkLength = 4;
// The label page view the thumbnail is drawn for, in pixels: its sheet's
// height fills the view, two pixels a millimetre.
constexpr int kThumbnailViewW = 594, kThumbnailViewH = 840;
constexpr double kThumbnailFactor = 2;

struct Face {
    const char16_t *name;   // as the design names it
    const char16_t *family; // the face installed here that draws it
};
const Face kFaces[] = {{u"굴림", u"NanumBarunGothic"}, {u"바탕", u"NanumMyeongjo"}, {u"Arial", u"Liberation Sans"}};

// Short lines, as on small product labels (the widest fits a column at
// 14 pt), and longer ones that a column's box breaks into two or three rows.
const char16_t *const kHangulLines[] = {u"김민수 님", u"서울 중구", u"해운대구", u"총무팀",   u"04524",
                                        u"회원 %1",   u"정자동",    u"한빛 물류", u"상자 %1", u"010-2345"};
const char16_t *const kLatinLines[] = {u"Order %1", u"Box 12/40", u"Seoul",   u"Lot A-113", u"Net 2.5 kg",
                                       u"Made in KR", u"Ref %1-K", u"Keep dry", u"Busan"};
const char16_t *const kHangulLong[] = {u"서울 중구 세종대로 110 한빛빌딩", u"성남시 분당구 정자일로 95",
                                       u"부산 해운대구 센텀중앙로 55", u"대전 유성구 대학로 291 3층"};
const char16_t *const kLatinLong[] = {u"Keep dry and away from heat", u"Ship to Busan port gate 3",
                                      u"Handle with care, this side up"};

// One text as the bench lays it out: its box from the label's corner, face,
// size, whether the box is fitted to the text, its lines and the rows they
// break into.
struct TextPlan {
    double x, y, height;
    int face, points;
    bool autoSize;
    QStringList lines, rows;
};

// A row's height in mm: the ascent and descent of the face at whole pixels.
double RowMM(const QString &family, int points)
{
    const QFontMetrics m(WholePixelFont(family, points));
    return (m.ascent() + m.descent()) * 25.4 / kWholePixelPpi;
}

// The widest row in mm, as the face at true size measures it, rounded up to
// a hundredth: the width of a box fitted to the rows.
double WidestMM(const QString &family, int points, const QStringList &rows)
{
    const QFontMetricsF m(TrueSizeFont(family, points));
    double w = 0;
    for (const QString &row : rows)
        w = std::max(w, m.horizontalAdvance(row));
    return std::ceil(w * 2540 / kTrueSizePpi - 1e-6) / 100;
}

// The lines broken into rows of a box widthMM wide, as a label breaks them.
QStringList BreakRows(const QStringList &lines, const QString &family, int points, double widthMM)
{
    return BreakRowsByWord(lines, RowRoom(family, points, std::round(widthMM * 100)));
}

// The texts one below the other down each column, a column full going on to
// the next: no two boxes overlap. A text of a box of its own has a long line
// its box breaks, after a short one and before as many more as make its
// rows three to five; a text fitted to its lines has short ones only.
const std::vector<TextPlan> &Plan()
{
    static const std::vector<TextPlan> plan = [] {
        std::vector<TextPlan> texts;
        double x = kInset, y = kInset;
        for (int k = 0; k < kTexts; ++k) {
            TextPlan t{};
            t.face = k % 3;
            t.points = 9 + (k / 3) % 6;
            t.autoSize = k % 4 == 1;
            const bool latin = t.face == 2;
            const QString family = QString::fromUtf16(kFaces[t.face].family);
            auto shortLine = [&](int j) {
                const QString line = latin ? QString::fromUtf16(kLatinLines[(k + 4 * j) % 9])
                                           : QString::fromUtf16(kHangulLines[(k + 3 * j) % 10]);
                return line.contains(QLatin1String("%1")) ? line.arg(k + 1) : line;
            };
            const int wanted = 3 + (k / 2) % 3;
            t.lines << shortLine(0);
            if (!t.autoSize)
                t.lines << (latin ? QString::fromUtf16(kLatinLong[k % 3]) : QString::fromUtf16(kHangulLong[k % 4]));
            t.rows = BreakRows(t.lines, family, t.points, kBoxW);
            for (int j = 1; t.rows.size() < wanted; ++j) {
                t.lines << shortLine(j);
                t.rows = BreakRows(t.lines, family, t.points, kBoxW);
            }
            t.height = t.rows.size() * RowMM(family, t.points) + kRowSlack;
            if (y + t.height > kLabelH - kInset) {
                x += kPitchX;
                y = kInset;
            }
            t.x = x;
            t.y = y;
            y += t.height + kGap;
            texts.push_back(t);
        }
        return texts;
    }();
    return plan;
}

TSheetRecord A3Label()
{
    return A3LabelRecord(kSheetW, kSheetH, kMargin);
}

// The page's size: the label at 125 % with a margin around it.
QSize PageSize()
{
    const double px = kDesignPpi / 25.4 * kZoomIn / 100;
    return {static_cast<int>(kLabelW * px) + 64, static_cast<int>(kLabelH * px) + 64};
}

// ---------------------------------------------------------------- the floor

// A text as the floor draws it: its box in page millimetres, its installed
// face, size, lines and rows, and its row height.
struct FloorText {
    double left, top, width, height;
    QString family;
    int points;
    QStringList lines, rows;
    double rowMM;
};

// The floor's texts from the plan, the label's corner at (left, top) mm.
std::vector<FloorText> FloorTexts(double left, double top)
{
    std::vector<FloorText> texts;
    for (const TextPlan &t : Plan()) {
        const QString family = QString::fromUtf16(kFaces[t.face].family);
        const double rowMM = RowMM(family, t.points);
        const double width = t.autoSize ? WidestMM(family, t.points, t.rows) : kBoxW;
        const double height = t.autoSize ? t.rows.size() * rowMM : t.height;
        texts.push_back({left + t.x, top + t.y, width, height, family, t.points, t.lines, t.rows, rowMM});
    }
    return texts;
}

// The label's corner in page millimetres and the page's size: what the
// floor draws on.
struct FloorPage {
    double labelLeft, labelTop;
    QSize size;
};

// The texts drawn by p, the label's corner at (originX, originY) mm, ppmm
// pixels a millimetre; with the boxes' corner marks where the page shows
// them (a thumbnail shows none).
void DrawFloorTexts(QPainter &p, const std::vector<FloorText> &texts, double originX, double originY, double ppmm,
                    bool marks)
{
    auto px = [ppmm](double mm) { return static_cast<int>(std::lround(mm * ppmm)); };
    // Pixels of the drawing a pixel of the face at true size.
    const double scale = ppmm * 25.4 / kTrueSizePpi;
    for (const FloorText &t : texts) {
        const int x = px(t.left - originX), y = px(t.top - originY);
        // The page draws each row as the design lays it out, in the face at
        // true size, scaled; its baseline the ascent of the face at whole
        // pixels below the row's top.
        const QFont face = TrueSizeFont(t.family, t.points);
        p.setPen(Qt::black);
        const double ascent = QFontMetrics(WholePixelFont(t.family, t.points)).ascent() * 25.4 / kWholePixelPpi;
        const double boxPixels = t.width / 25.4 * kTrueSizePpi;
        for (int i = 0; i < t.rows.size(); ++i) {
            QTextLayout layout(t.rows.at(i), face);
            const QTextLine line = LayOutRow(layout);
            const RowInBox set = SetRowInBox(line, boxPixels, scale);
            p.save();
            // A row still past the box's sides is cut at them.
            if (set.Cut)
                p.setClipRect(QRect(x, 0, px(t.width), p.device()->height()));
            p.translate(x + set.Start * scale, y + (i * t.rowMM + ascent) * ppmm);
            p.scale(scale * set.Narrow, scale);
            layout.draw(&p, QPointF(0, -line.ascent()));
            p.restore();
        }
        if (!marks)
            continue;
        // The grey marks at the box's corners.
        const int w = px(t.width), h = px(t.height);
        p.setPen(QColor(kMarkGrey));
        const int lh = std::min(kMarkLength, w - 1), lv = std::min(kMarkLength, h - 1);
        const struct {
            int x, y, dx, dy;
        } corners[] = {{0, 0, 1, 1}, {w - 1, 0, -1, 1}, {0, h - 1, 1, -1}, {w - 1, h - 1, -1, -1}};
        for (const auto &c : corners) {
            p.drawLine(x + c.x, y + c.y, x + c.x + c.dx * lh, y + c.y);
            p.drawLine(x + c.x, y + c.y, x + c.x, y + c.y + c.dy * lv);
        }
    }
}

// The page's ground, the label and the texts at zoom % into a new image.
QImage DrawFloor(const FloorPage &page, const std::vector<FloorText> &texts, int zoom)
{
    QImage img(page.size, QImage::Format_RGB32);
    QPainter p(&img);
    const double ppmm = kDesignPpi / 25.4 * zoom / 100;
    auto px = [ppmm](double mm) { return static_cast<int>(std::lround(mm * ppmm)); };
    p.fillRect(img.rect(), QColor(kPageGrey));
    const QRect label(px(page.labelLeft), px(page.labelTop), px(kLabelW), px(kLabelH));
    p.fillRect(label.translated(3, 3), QColor(kShadow));
    p.fillRect(label, Qt::white);
    DrawFloorTexts(p, texts, 0, 0, ppmm, true);
    return img;
}

// The label's thumbnail: the label's white at kThumbnailFactor pixels a
// millimetre and its texts on it.
QImage DrawFloorThumbnail(const FloorPage &page, const std::vector<FloorText> &texts)
{
    QImage img(static_cast<int>(std::lround(kLabelW * kThumbnailFactor)),
               static_cast<int>(std::lround(kLabelH * kThumbnailFactor)), QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    DrawFloorTexts(p, texts, page.labelLeft, page.labelTop, kThumbnailFactor, false);
    return img;
}

void WriteFloorFile(const QString &path, const std::vector<FloorText> &texts)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    QDataStream s(&file);
    s << qint32(texts.size());
    for (const FloorText &t : texts)
        s << t.left << t.top << t.width << t.height << t.family << qint32(t.points) << t.lines;
}

// The texts read back, each broken into rows in its box and its row height
// measured, as a reader of the file would.
std::vector<FloorText> ReadFloorFile(const QString &path)
{
    QFile file(path);
    std::vector<FloorText> texts;
    if (!file.open(QIODevice::ReadOnly))
        return texts;
    QDataStream s(&file);
    qint32 n = 0;
    s >> n;
    for (qint32 i = 0; i < n && s.status() == QDataStream::Ok; ++i) {
        FloorText t{};
        qint32 points = 0;
        s >> t.left >> t.top >> t.width >> t.height >> t.family >> points >> t.lines;
        t.points = points;
        t.rows = BreakRows(t.lines, t.family, t.points, t.width);
        t.rowMM = RowMM(t.family, t.points);
        texts.push_back(t);
    }
    return texts;
}

// ---------------------------------------------------------------- the page

// The page shown at 100 %, the texts placed on its label at 125 % (where an
// empty page centres its outline), none selected.
struct ZoomPage {
    TXQDesignDocument doc;
    TXQDesigner *page = nullptr;
    std::vector<FloorText> floor;
    FloorPage floorPage{};
    // The texts on Layer: the master layer every label shows, or a label's
    // own (10001), which the label's thumbnail draws.
    explicit ZoomPage(int layer = 1)
    {
        page = doc.CreateXQDesigner(0, 420);
        page->CreateLabelImage = false;
        page->resize(PageSize());
        page->show();
        QApplication::processEvents();
        page->ApplySheetRecord(A3Label());
        page->ZoomTo(kZoomIn);
        page->SetCurrentLayer(layer);
        page->CreateToDesigner = true;
        const double left = static_cast<double>(page->Sheet().LeftMM());
        const double top = static_cast<double>(page->Sheet().TopMM());
        for (const TextPlan &t : Plan()) {
            auto *text = static_cast<TXQCustomLabel *>(page->CreateObject(otLabel));
            text->SetObjectBounds(static_cast<long double>(left + t.x), static_cast<long double>(top + t.y),
                                  static_cast<long double>(kBoxW), static_cast<long double>(t.height));
            text->SetWordWrap(true);
            text->SetFontName(QString::fromUtf16(kFaces[t.face].name));
            text->SetFontSize(t.points);
            text->SetCaption(t.lines.join(QStringLiteral("\r\n")));
            text->SetAutoSize(t.autoSize);
            text->SetVisible(true);
        }
        page->UnselectAll();
        page->ZoomTo(kZoomOut);
        QApplication::processEvents();
        floor = FloorTexts(left, top);
        floorPage = {left, top, page->viewport()->size()};
    }
};

// Made by main after the application and gone before it.
ZoomPage *g_page = nullptr;

// The design saved from the page and the floor's file of the same texts,
// placed as the page opened from the design places them.
struct OpenFiles {
    QTemporaryDir dir;
    // The texts on the master layer, and on the label's own layer.
    QString design, labelDesign, floor;
    FloorPage floorPage{};
    OpenFiles()
    {
        design = dir.filePath(QStringLiteral("texts.dgf"));
        labelDesign = dir.filePath(QStringLiteral("texts-label.dgf"));
        floor = dir.filePath(QStringLiteral("texts.bin"));
        g_page->doc.SaveToLumitraFile(design);
        ZoomPage(10001).doc.SaveToLumitraFile(labelDesign);
        TXQDesignDocument doc;
        TXQDesigner *page = Open(doc);
        const double left = page ? static_cast<double>(page->Sheet().LeftMM()) : 0;
        const double top = page ? static_cast<double>(page->Sheet().TopMM()) : 0;
        floorPage = {left, top, PageSize()};
        WriteFloorFile(floor, FloorTexts(left, top));
    }
    // The design read into doc as the window reads one, its page at the
    // page's size: thumbnails off, or the design of the label's own texts
    // with the label's thumbnail for the label page view; null when it was
    // not read.
    TXQDesigner *Open(TXQDesignDocument &doc, bool thumbnail = false) const
    {
        doc.SetPageMaker([thumbnail](int, int) {
            auto page = std::make_unique<TXQDesigner>();
            page->CreateLabelImage = thumbnail;
            if (thumbnail)
                page->SetPreviewLabelSheetSize(kThumbnailViewW, kThumbnailViewH);
            page->resize(PageSize());
            page->viewport()->resize(PageSize());
            return page;
        });
        return doc.LoadFromLumitraFile(thumbnail ? labelDesign : design) ? doc.CurrentPage() : nullptr;
    }
};

OpenFiles &Files()
{
    static OpenFiles files;
    return files;
}

void BM_ZoomStep(benchmark::State &state)
{
    TXQDesigner &page = *g_page->page;
    bool in = true;
    for (auto _ : state) {
        page.ZoomTo(in ? kZoomIn : kZoomOut);
        benchmark::DoNotOptimize(page.RenderPage());
        in = !in;
    }
    page.ZoomTo(kZoomOut);
}

void BM_ZoomStepFloor(benchmark::State &state)
{
    bool in = true;
    for (auto _ : state) {
        benchmark::DoNotOptimize(DrawFloor(g_page->floorPage, g_page->floor, in ? kZoomIn : kZoomOut));
        in = !in;
    }
}

void BM_OpenTexts(benchmark::State &state)
{
    const OpenFiles &files = Files();
    for (auto _ : state) {
        TXQDesignDocument doc;
        TXQDesigner *page = files.Open(doc);
        if (!page) {
            state.SkipWithError("the design was not read");
            break;
        }
        benchmark::DoNotOptimize(page->RenderPage());
    }
}

void BM_OpenTextsFloor(benchmark::State &state)
{
    const OpenFiles &files = Files();
    for (auto _ : state)
        benchmark::DoNotOptimize(DrawFloor(files.floorPage, ReadFloorFile(files.floor), kZoomOut));
}

// The page and the label page view's first paint: the page painted and the
// label's thumbnail, drawn from the rows and places the page laid out.
void BM_OpenTextsThumbnail(benchmark::State &state)
{
    const OpenFiles &files = Files();
    int drawn = 0;
    qint64 rows = 0, placed = 0;
    for (auto _ : state) {
        const int before = TXQDesigner::LabelImagesMade();
        const qint64 broken = TextRowsBroken(), laid = TextRowsPlaced();
        TXQDesignDocument doc;
        TXQDesigner *page = files.Open(doc, true);
        if (!page) {
            state.SkipWithError("the design was not read");
            break;
        }
        benchmark::DoNotOptimize(page->RenderPage());
        benchmark::DoNotOptimize(page->LabelImage(page->CurrentLabel()).isNull());
        drawn = TXQDesigner::LabelImagesMade() - before;
        rows = TextRowsBroken() - broken;
        placed = TextRowsPlaced() - laid;
    }
    state.counters["thumbnails"] = drawn;
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["laid_out"] = static_cast<double>(placed);
}

// The floor of it: the floor's open, and its rows drawn again at the
// thumbnail's scale.
void BM_OpenTextsThumbnailFloor(benchmark::State &state)
{
    const OpenFiles &files = Files();
    for (auto _ : state) {
        const std::vector<FloorText> texts = ReadFloorFile(files.floor);
        benchmark::DoNotOptimize(DrawFloor(files.floorPage, texts, kZoomOut));
        benchmark::DoNotOptimize(DrawFloorThumbnail(files.floorPage, texts));
    }
}

BENCHMARK(BM_ZoomStep)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZoomStepFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenTexts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenTextsFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenTextsThumbnail)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenTextsThumbnailFloor)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------- ink check

// Dark pixels in a rectangle.
long Ink(const QImage &img, const QRect &area)
{
    const QRect r = area & img.rect();
    long ink = 0;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(img.constScanLine(y));
        for (int x = r.left(); x <= r.right(); ++x)
            ink += qGray(line[x]) < 128;
    }
    return ink;
}

// The ink of every row of every text and of the whole label on the page and
// on the floor; false when they differ by more than glyphs landing on other
// pixels would make them. A row's band reaches from its top to the next
// row's, the first and the last to halfway across the gap to the next box.
bool SameInk(const char *what, const QImage &job, const QImage &floor, const FloorPage &page, int zoom)
{
    if (job.size() != floor.size()) {
        std::printf("%s: the page is %dx%d, the floor %dx%d\n", what, job.width(), job.height(), floor.width(),
                    floor.height());
        return false;
    }
    const double ppmm = kDesignPpi / 25.4 * zoom / 100;
    auto px = [ppmm](double mm) { return static_cast<int>(std::lround(mm * ppmm)); };
    constexpr double rowTolerance = 0.04, labelTolerance = 0.01;
    int bad = 0;
    double worst = 0;
    for (int k = 0; k < kTexts; ++k) {
        const TextPlan &t = Plan()[static_cast<size_t>(k)];
        const double rowMM = RowMM(QString::fromUtf16(kFaces[t.face].family), t.points);
        const int n = static_cast<int>(t.rows.size());
        for (int i = 0; i < n; ++i) {
            const double top = i == 0 ? t.y - kGap / 2 : t.y + i * rowMM;
            const double bottom = i == n - 1 ? t.y + t.height + kGap / 2 : t.y + (i + 1) * rowMM;
            const QRect band(px(page.labelLeft + t.x - kGap / 2), px(page.labelTop + top), px(kPitchX),
                             px(page.labelTop + bottom) - px(page.labelTop + top));
            const long a = Ink(job, band), b = Ink(floor, band);
            const double d = std::abs(a - b) / static_cast<double>(std::max(1L, a));
            worst = std::max(worst, d);
            if (a == 0 || d > rowTolerance) {
                ++bad;
                std::printf("%s: text %3d row %d  ink page %5ld floor %5ld (%+.1f%%)  DIFFERS\n", what, k + 1, i + 1,
                            a, b, 100.0 * (b - a) / std::max(1L, a));
            }
        }
    }
    const QRect label(px(page.labelLeft), px(page.labelTop), px(kLabelW), px(kLabelH));
    const long a = Ink(job, label), b = Ink(floor, label);
    const double d = std::abs(a - b) / static_cast<double>(std::max(1L, a));
    const bool ok = bad == 0 && a > 0 && d <= labelTolerance;
    std::printf("%s: label ink page %ld floor %ld (%+.2f%%), worst row %.1f%%, %d rows differ%s\n", what, a, b,
                100.0 * (b - a) / std::max(1L, a), 100 * worst, bad, ok ? "" : "  DIFFERS");
    return ok;
}

// The ink of every text's box and of the whole label in the thumbnail and
// in the floor's, which draws the same rows at the thumbnail's scale; false
// when they differ by more than glyphs landing on other pixels would make
// them (a few pixels a text, where a row is a few pixels high).
bool SameThumbnailInk(const QImage &job, const QImage &floor)
{
    if (job.size() != floor.size()) {
        std::printf("thumbnail: %dx%d, the floor's %dx%d\n", job.width(), job.height(), floor.width(),
                    floor.height());
        return false;
    }
    auto px = [](double mm) { return static_cast<int>(std::lround(mm * kThumbnailFactor)); };
    constexpr double textTolerance = 0.08, labelTolerance = 0.02;
    int bad = 0;
    double worst = 0;
    for (int k = 0; k < kTexts; ++k) {
        const TextPlan &t = Plan()[static_cast<size_t>(k)];
        const QRect band(px(t.x - kGap / 2), px(t.y - kGap / 2), px(kPitchX), px(t.height + kGap));
        const long a = Ink(job, band), b = Ink(floor, band);
        const double d = std::abs(a - b) / static_cast<double>(std::max(1L, a));
        worst = std::max(worst, d);
        if (a == 0 || d > textTolerance) {
            ++bad;
            std::printf("thumbnail: text %3d  ink %5ld floor %5ld (%+.1f%%)  DIFFERS\n", k + 1, a, b,
                        100.0 * (b - a) / std::max(1L, a));
        }
    }
    const long a = Ink(job, job.rect()), b = Ink(floor, floor.rect());
    const double d = std::abs(a - b) / static_cast<double>(std::max(1L, a));
    const bool ok = bad == 0 && a > 0 && d <= labelTolerance;
    std::printf("thumbnail: label ink %ld floor %ld (%+.2f%%), worst text %.1f%%, %d texts differ%s\n", a, b,
                100.0 * (b - a) / std::max(1L, a), 100 * worst, bad, ok ? "" : "  DIFFERS");
    return ok;
}

int InkCheck()
{
    const TextPlan &last = Plan().back();
    if (last.x + kBoxW > kLabelW) {
        std::printf("ink check: the texts do not fit the label\n");
        return 1;
    }
    qsizetype rows = 0;
    for (const TextPlan &t : Plan())
        rows += t.rows.size();
    std::printf("ink check: %d texts of %lld rows\n", kTexts, static_cast<long long>(rows));
    ZoomPage &z = *g_page;
    const QString keep = qEnvironmentVariable("PLAKATO_BENCH_KEEP");
    auto kept = [&keep](const QImage &img, const char *name) {
        if (!keep.isEmpty())
            img.save(keep + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"));
    };
    bool ok = true;
    for (const int zoom : {kZoomIn, kZoomOut}) {
        z.page->ZoomTo(zoom);
        const QImage job = z.page->RenderPage();
        const QImage floor = DrawFloor(z.floorPage, z.floor, zoom);
        const QByteArray what = QStringLiteral("zoom %1 %").arg(zoom).toUtf8();
        kept(job, zoom == kZoomIn ? "zoom-in-page" : "zoom-out-page");
        kept(floor, zoom == kZoomIn ? "zoom-in-floor" : "zoom-out-floor");
        ok = SameInk(what.constData(), job, floor, z.floorPage, zoom) && ok;
    }
    const OpenFiles &files = Files();
    TXQDesignDocument doc;
    TXQDesigner *page = files.Open(doc);
    if (!page) {
        std::printf("ink check: the design was not read\n");
        return 1;
    }
    const QImage job = page->RenderPage();
    const QImage floor = DrawFloor(files.floorPage, ReadFloorFile(files.floor), kZoomOut);
    kept(job, "open-page");
    kept(floor, "open-floor");
    ok = SameInk("opened", job, floor, files.floorPage, kZoomOut) && ok;
    TXQDesignDocument withThumbnail;
    TXQDesigner *shown = files.Open(withThumbnail, true);
    if (!shown) {
        std::printf("ink check: the design was not read\n");
        return 1;
    }
    const QImage thumbnail = shown->LabelImage(shown->CurrentLabel());
    const QImage floorThumbnail = DrawFloorThumbnail(files.floorPage, ReadFloorFile(files.floor));
    kept(thumbnail, "open-thumbnail");
    kept(floorThumbnail, "open-thumbnail-floor");
    ok = SameThumbnailInk(thumbnail, floorThumbnail) && ok;
    std::printf("ink check: %s\n", ok ? "the floors draw the page's texts" : "a floor draws other content");
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ZoomPage page;
    g_page = &page;
    // The designs and the floor's file are written before any case is timed.
    Files();
    int code = 0;
    if (std::any_of(argv + 1, argv + argc, [](const char *a) { return std::strcmp(a, "--ink_check") == 0; })) {
        code = InkCheck();
    } else {
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }
    g_page = nullptr;
    return code;
}
