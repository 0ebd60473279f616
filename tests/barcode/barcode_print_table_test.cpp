// Every symbology the barcode objects offer, printed through the objects'
// print road into a PDF at 300 and 600 ppi and rasterised by pdftoppm: each
// linear symbol beside a black shape beneath half its box, with Security on
// and off, an odd and an even module count where the symbology has both, at
// the four turns, read back to its own value and measured for the light
// margin at each end; the matrix symbols on a light ground at every turn.
#include <gtest/gtest.h>

#include "linear_decode_helpers.h"

#include "EanKod.h"
#include "EanPaint.h"
#include "XQ2DBarcode.h"
#include "XQBarcode.h"
#include "XQBarcodePicture.h"
#include "XQDShapes.h"
#include "XQPPrint.h"
#include "barcode_page_helpers.h"
#include "pdf_readback.h"

#include <QImageReader>
#include <QPainter>
#include <QPicture>
#include <QTemporaryDir>
#include <cmath>
#include <memory>
#include <set>
#include <vector>

// This file's helpers live in a namespace of their own, so it compiles in one
// batch with the other tests of its program whatever names they use.
namespace barcode_print_table_test {

namespace {

using T = TTypBarCode;

struct TableRow {
    T type;
    const char *code;
    // What zxing-cpp reads; null for the symbologies it does not know, whose
    // bars and spaces are read back module by module instead.
    const char *reads;
};

// At least one odd and one even module count for every symbology that has
// both (the comments give the counts); EAN and UPC change theirs only with an
// add-on, several 2 of 5 kinds, MSI, PostNet, PZN and ISSN have one parity.
const TableRow kRows[] = {
    {T::bcEan8, "1234567", "12345670"},                            // 67
    {T::bcEan8, "12345670 12345", "12345670"},                     // 122
    {T::bcEan13, "9771210107001", "9771210107001"},                // 103
    {T::bcEan13, "9771210107001 12345", "9771210107001"},          // 158
    {T::bcCodabar, "A12345B", "123450"},                           // 81
    {T::bcCodabar, "A12B", "12:"},                                 // 52
    {T::bcCode39Standard, "PLAKATO8LA", "PLAKATO8LA"},             // 155
    {T::bcCode39Standard, "MORVA", "MORVA"},                       // 90
    {T::bcCode39Full, "PLAKATO8", "PLAKATO8"},                     // 129
    {T::bcCode39Full, "MORVA", "MORVA"},                           // 90
    {T::bcCode93Standard, "PLAKATO8", "PLAKATO8"},                 // 109
    {T::bcCode93Standard, "MORVA", "MORVA"},                       // 82
    {T::bcCode93Full, "PLAKATO8", "PLAKATO8"},                     // 109
    {T::bcCode93Full, "Lumitra", "Lumitra"},                       // 154
    {T::bcCode128, "PLAKATO8", "PLAKATO8"},                        // 123
    {T::bcCode128, "PLAKATO8LA", "PLAKATO8LA"},                    // 145
    {T::bcCode128, "Lumitra", "Lumitra"},                          // 112
    {T::bcABCCodabar, "ABCCB", nullptr},                           // 55
    {T::bcABCCodabar, "ABCCBA", nullptr},                          // 66
    {T::bc25Datalogic, "123456", nullptr},                         // 56
    {T::bc25Interleaved, "123456", "123456"},                      // 70
    {T::bc25Interleaved, "9876543210", "9876543210"},              // 98
    {T::bc25Matrix, "123456", nullptr},                            // 63
    {T::bc25Industrial, "123456", nullptr},                        // 87
    {T::bc25IATA, "123456", nullptr},                              // 93
    {T::bc25Invert, "123456", nullptr},                            // 105
    {T::bcITF, "12345", "123457"},                                 // 70
    {T::bcITF, "0977121010700", "09771210107001"},                 // 126
    {T::bcISBN, "978-89-5674-316-5", "9788956743165"},             // 103
    {T::bcISBN, "978-89-5674-316-5 12345", "9788956743165"},       // 158
    {T::bcISSN, "1227-116", "9771227116003"},                      // 103
    {T::bcISMN, "80-7226-102-9", "9798072261023"},                 // 103
    {T::bcISMN, "80-7226-102-9 12345", "9798072261023"},           // 158
    {T::bcUPCA, "01234567890", "012345678905"},                    // 112
    {T::bcUPCA, "012345678905 12", "012345678905"},                // 140
    {T::bcUPCE0, "0123456", "01234565"},                           // 64
    {T::bcUPCE0, "01234565 12", "01234565"},                       // 87
    {T::bcUPCE1, "0123456", "11234562"},                           // 64
    {T::bcUPCE1, "01234565 12", "11234562"},                       // 87
    {T::bcUPCShipping, "1234567890123", "12345678901231"},         // 126
    {T::bcUPCShipping, "12345678901231 123456", "12345678901231"}, // 205
    {T::bcJAN8, "49123456", "49123456"},                           // 67
    {T::bcJAN8, "49123456 12345", "49123456"},                     // 122
    {T::bcJAN13, "491234567890", "4912345678904"},                 // 103
    {T::bcJAN13, "4912345678904 12345", "4912345678904"},          // 158
    {T::bcMSIPlessey, "123456", nullptr},                          // 155
    {T::bcPostNet, "12345", nullptr},                              // 63
    {T::bcOPC, "123456789", "1234567897"},                         // 98
    {T::bcEan128, "EAN 128", "EAN 128"},                           // 123
    {T::bcEan128, "PLAKATO8", "PLAKATO8"},                         // 134
    {T::bc25Coop, "123456", nullptr},                              // 59
    {T::bcCode11, "123456", nullptr},                              // 79
    {T::bcCode11, "1234567", nullptr},                             // 86
    {T::bcPZN, "123456", "-1234562"},                              // 129
};

// The light modules a reader needs before and after the bars.
struct QuietZone {
    int before, after;
};
QuietZone QuietZoneOf(T type)
{
    switch (type) {
    case T::bcEan13:
    case T::bcJAN13:
    case T::bcISBN:
    case T::bcISSN:
    case T::bcISMN: return {11, 7};
    case T::bcEan8:
    case T::bcJAN8: return {7, 7};
    case T::bcUPCA: return {9, 9};
    case T::bcUPCE0:
    case T::bcUPCE1: return {9, 7};
    default: return {10, 10};
    }
}

bool Dark(char m) { return m == '1' || m == '2' || m == 'M'; }

// One printed label: the object's box on the page in millimetres and what
// it should hold.
struct Placed {
    const TableRow *row = nullptr;
    bool security = false;
    int angle = 0;
    int page = 0;
    QRectF box;
    std::string bars; // the module string the encoder gives
};

constexpr double kAlong = 40, kAcross = 12; // the box, upright
constexpr double kPitchAlong = 48, kPitchAcross = 17;

int Px(double mm, int ppi) { return static_cast<int>(std::lround(mm * ppi / 25.4)); }

// Grey values along a line across the bars over the pixels wholly inside the
// box, from the symbol's start to its end; `across` is the line's place from
// the bars' top (0) to their bottom (1) as drawn unturned.
struct BoxLine {
    std::vector<int> grey;
    double offset = 0; // from the box's start edge to the first pixel's centre, in pixels
    double length = 0; // the box's run in pixels
};
BoxLine RunThroughBox(const QImage &page, const Placed &p, int ppi, double across)
{
    const int a = p.angle;
    const bool upright = a == 0 || a == 180;
    const double mm = ppi / 25.4;
    const double from = (upright ? p.box.left() : p.box.top()) * mm;
    const double to = (upright ? p.box.right() : p.box.bottom()) * mm;
    const int first = static_cast<int>(std::ceil(from - 1e-6)), end = static_cast<int>(std::floor(to + 1e-6));
    // Upright the bars' top is the box's top, turned half round its bottom; a
    // quarter turn counter-clockwise puts it on the left and the start at the
    // bottom, three quarters on the right with the start at the top.
    const double f = a == 0 || a == 90 ? across : 1 - across;
    const int at = static_cast<int>(1e-6 + (upright ? p.box.top() + p.box.height() * f : p.box.left() + p.box.width() * f) * mm);
    BoxLine line;
    for (int i = first; i < end; ++i)
        line.grey.push_back(qGray(upright ? page.pixel(i, at) : page.pixel(at, i)));
    const bool reversed = a == 180 || a == 90;
    if (reversed)
        std::reverse(line.grey.begin(), line.grey.end());
    line.offset = reversed ? to - end + 0.5 : first - from + 0.5;
    line.length = to - from;
    return line;
}

// Where the line crosses middle grey, in pixels with a fraction.
std::vector<double> Edges(const std::vector<int> &line)
{
    std::vector<double> edges;
    for (size_t i = 1; i < line.size(); ++i) {
        const bool was = line[i - 1] < 128, is = line[i] < 128;
        if (was != is)
            edges.push_back(double(i - 1) + double(line[i - 1] - 128) / double(line[i - 1] - line[i]));
    }
    return edges;
}

// The bars and spaces read back against the module string: every edge where
// its module boundary lies, within half a module. Empty when they agree.
std::string ModuleMismatch(const std::vector<int> &line, const std::string &bars)
{
    // Module indices where light turns dark or back, light all round.
    std::vector<int> boundaries;
    for (size_t i = 0; i <= bars.size(); ++i)
        if ((i > 0 && Dark(bars[i - 1])) != (i < bars.size() && Dark(bars[i])))
            boundaries.push_back(static_cast<int>(i));
    const std::vector<double> edges = Edges(line);
    if (edges.size() != boundaries.size())
        return "edges " + std::to_string(edges.size()) + ", modules give " + std::to_string(boundaries.size());
    const double module = (edges.back() - edges.front()) / (boundaries.back() - boundaries.front());
    for (size_t i = 0; i < edges.size(); ++i) {
        const double at = (edges[i] - edges.front()) / module + boundaries.front();
        if (std::abs(at - boundaries[i]) > 0.5)
            return "edge " + std::to_string(i) + " at module " + std::to_string(at) + ", not " +
                   std::to_string(boundaries[i]);
    }
    return {};
}

// Pixels a module along the line, from the spaces between the first bar and
// the last: painters may widen bars, never spaces.
double SpaceModule(const std::vector<int> &line, const std::string &bars)
{
    const std::vector<double> edges = Edges(line);
    size_t first = 0, last = bars.size();
    while (first < last && !Dark(bars[first]))
        ++first;
    while (last > first && !Dark(bars[last - 1]))
        --last;
    int light = 0;
    for (size_t i = first; i < last; ++i)
        light += !Dark(bars[i]);
    double pixels = 0;
    for (size_t i = 1; i + 1 < edges.size(); i += 2)
        pixels += edges[i + 1] - edges[i];
    return light > 0 ? pixels / light : 0;
}

// Lengths of the runs of dark and light pixels along a line.
std::vector<int> PixelRuns(std::vector<int>::const_iterator from, std::vector<int>::const_iterator to)
{
    std::vector<int> runs;
    for (auto i = from; i != to; ++i) {
        if (i == from || (*i < 128) != (*(i - 1) < 128))
            runs.push_back(0);
        ++runs.back();
    }
    return runs;
}

// Modules of each bar and space from the first bar to the last.
std::vector<int> ElementModules(const std::string &bars)
{
    std::vector<int> want;
    for (size_t i = 0; i < bars.size(); ++i) {
        if (want.empty() && !Dark(bars[i]))
            continue;
        if (want.empty() || Dark(bars[i]) != Dark(bars[i - 1]))
            want.push_back(0);
        ++want.back();
    }
    if (!want.empty() && !Dark(bars.back()))
        want.pop_back();
    return want;
}

testing::Message Describe(const Placed &p)
{
    return testing::Message() << TypBarCodeSymbol(p.row->type).toStdString() << " \"" << p.row->code << "\" ("
                              << p.bars.size() << " modules), Security " << (p.security ? "on" : "off") << ", "
                              << p.angle << " degrees";
}

// The barcode object of the label printed through its own print road.
void PrintSymbol(PageSurface &surface, Preview &doc, const Placed &p)
{
    TXQBarcode code(&surface);
    code.SetDesigner(&surface);
    code.bcType = p.row->type;
    code.bcBarCode = QString::fromLatin1(p.row->code);
    code.bcDispBarCode = true;
    code.bcBackgroundColor = clWhite;
    code.bcLinesColor = clBlack;
    code.bcAngle = p.angle;
    code.SecurityMode = p.security;
    code.SetObjectBounds(p.box.left(), p.box.top(), p.box.width(), p.box.height());
    code.UpdateBarcode();
    code.Print(doc.Canvas(), 0, 0, 0, 0);
}

// The document printed into a PDF at ppi and its pages rasterised at the
// same resolution, in grey; none when either fails.
std::vector<QImage> PrintedPages(Preview &doc, const QString &pdf, int ppi)
{
    // A4 at 600 ppi is more than Qt reads by default.
    QImageReader::setAllocationLimit(0);
    if (!testsupport::PrintA4Pdf(doc.doc, pdf, ppi))
        return {};
    std::vector<QImage> pages = testsupport::RenderPdfPages(pdf, ppi, {QStringLiteral("-gray")});
    for (const QImage &img : pages)
        if (img.isNull())
            return {};
    return pages;
}

// What zxing-cpp reads in the label's box and 2 mm round it.
std::string ReadSymbol(const QImage &page, const Placed &p, int ppi)
{
    const QRect crop(Px(p.box.left() - 2, ppi), Px(p.box.top() - 2, ppi), Px(p.box.width() + 4, ppi),
                     Px(p.box.height() + 4, ppi));
    return DecodeSymbol(page.copy(crop), ZXing::BarcodeFormat::LinearCodes);
}

} // namespace

// The picture every printed symbol is stretched from, drawn pixel for pixel:
// light runs of whole pixels a module, bars too (interleaved wide bars one
// pixel wider), the first bar as wide as its modules whatever Security says,
// and the whole quiet zone light at each end.
TEST(BarcodePrintTable, PicturesLayTheModulesOutInWholePixelsBetweenTheirQuietZones)
{
    for (const TableRow &row : kRows)
        for (bool security : {true, false})
            for (int angle : {0, 90, 180, 270}) {
                TEan ean;
                ean.SetTypBarCode(row.type);
                ean.SetBarCode(QString::fromLatin1(row.code));
                ean.SetShowLabels(true);
                ean.SetAngle(angle);
                ean.SetSecurity(security);
                const std::string bars = ean.GetBars(ean.BarCode());
                SCOPED_TRACE(testing::Message() << TypBarCodeSymbol(row.type).toStdString() << " \"" << row.code
                                                << "\" (" << bars.size() << " modules), Security "
                                                << (security ? "on" : "off") << ", " << angle << " degrees");
                const QPicture picture = RenderBarcodePicture(ean);
                const QRect box = picture.boundingRect();
                QImage img(box.size(), QImage::Format_Grayscale8);
                img.fill(Qt::white);
                {
                    QPainter p(&img);
                    p.drawPicture(-box.topLeft(), picture);
                }
                Placed at;
                at.angle = angle;
                at.box = QRectF(0, 0, box.width() * 25.4 / 100, box.height() * 25.4 / 100);
                const std::vector<int> line =
                    RunThroughBox(img, at, 100, row.type == T::bcPostNet ? 0.75 : 0.4).grey;
                ASSERT_EQ(static_cast<int>(line.size()), angle % 180 ? box.height() : box.width());
                // Runs of dark and light pixels from the start, against the
                // module string's runs.
                const std::vector<int> runs = PixelRuns(line.begin(), line.end());
                const std::vector<int> want = ElementModules(bars);
                ASSERT_EQ(runs.size(), want.size() + 2) << "the line starts and ends light";
                const int k = runs[2] / want[1];
                ASSERT_GT(k, 0);
                const bool interleaved = row.type == T::bc25Interleaved || row.type == T::bcITF;
                for (size_t i = 0; i < want.size(); ++i) {
                    const int px = runs[i + 1], modules = want[i];
                    const bool bar = i % 2 == 0;
                    if (bar && interleaved && modules * k > 3)
                        EXPECT_EQ(px, modules * k + 1) << "bar " << i / 2;
                    else
                        EXPECT_EQ(px, modules * k) << (bar ? "bar " : "space ") << i / 2;
                }
                const QuietZone need = QuietZoneOf(row.type);
                int lead = 0, trail = 0;
                while (!Dark(bars[static_cast<size_t>(lead)]))
                    ++lead;
                while (!Dark(bars[bars.size() - 1 - static_cast<size_t>(trail)]))
                    ++trail;
                EXPECT_GE(runs.front(), std::max(need.before, lead) * k);
                EXPECT_GE(runs.back(), std::max(need.after, trail) * k);
            }
}

TEST(BarcodePrintTable, EverySymbologyReadsAndKeepsItsQuietZonesBesideADarkShape)
{
    PageSurface surface;
    Preview doc;
    std::vector<Placed> placed;
    // Upright labels first, then the turned ones, each kind filling pages.
    int page = 0;
    for (bool turned : {false, true}) {
        const double cellW = turned ? kPitchAcross : kPitchAlong, cellH = turned ? kPitchAlong : kPitchAcross;
        const int cols = static_cast<int>((210 - 10) / cellW), rows = static_cast<int>((297 - 10) / cellH);
        int slot = 0;
        for (const TableRow &row : kRows)
            for (bool security : {true, false})
                for (int angle : turned ? std::vector<int>{90, 270} : std::vector<int>{0, 180}) {
                    if (slot == cols * rows) {
                        doc.doc.NewPage();
                        ++page;
                        slot = 0;
                    }
                    Placed p;
                    p.row = &row;
                    p.security = security;
                    p.angle = angle;
                    p.page = page;
                    const double x = 5 + (slot % cols) * cellW, y = 5 + (slot / cols) * cellH;
                    p.box = turned ? QRectF(x + 2, y, kAcross, kAlong) : QRectF(x, y + 2, kAlong, kAcross);
                    ++slot;
                    // The black shape lies beneath the half of the box towards
                    // the page's right or bottom and reaches 4 mm beyond it:
                    // the symbol's end upright and at 270, its start at 90
                    // and 180.
                    TXQRect shape(&surface);
                    shape.SetDesigner(&surface);
                    shape.Brush().SetColor(clBlack);
                    shape.Brush().SetStyle(bsSolid);
                    if (turned)
                        shape.SetObjectBounds(p.box.left() - 1, p.box.top() + kAlong / 2, kAcross + 2, kAlong / 2 + 4);
                    else
                        shape.SetObjectBounds(p.box.left() + kAlong / 2, p.box.top() - 1, kAlong / 2 + 4, kAcross + 2);
                    shape.Print(doc.Canvas(), 0, 0, 0, 0);

                    TEan ean;
                    ean.SetTypBarCode(row.type);
                    ean.SetBarCode(QString::fromLatin1(row.code));
                    p.bars = ean.GetBars(ean.BarCode());
                    PrintSymbol(surface, doc, p);
                    placed.push_back(p);
                }
        doc.doc.NewPage();
        ++page;
    }

    QTemporaryDir dir;
    for (int ppi : {300, 600}) {
        SCOPED_TRACE(testing::Message() << ppi << " ppi");
        const std::vector<QImage> pages =
            PrintedPages(doc, dir.filePath(QStringLiteral("table%1.pdf").arg(ppi)), ppi);
        ASSERT_GE(static_cast<int>(pages.size()), page);
        int read = 0;
        for (const Placed &p : placed) {
            SCOPED_TRACE(Describe(p));
            const QImage &img = pages[static_cast<size_t>(p.page)];
            const BoxLine run = RunThroughBox(img, p, ppi, p.row->type == T::bcPostNet ? 0.75 : 0.4);
            const std::vector<int> &line = run.grey;
            int first = 0, last = static_cast<int>(line.size()) - 1;
            while (first <= last && line[static_cast<size_t>(first)] >= 128)
                ++first;
            while (last >= first && line[static_cast<size_t>(last)] >= 128)
                --last;
            if (first == 0 || first >= last || last == static_cast<int>(line.size()) - 1) {
                ADD_FAILURE() << "no light margin at an end of the box, dark pixels from " << first << " to " << last
                              << " of " << line.size();
                continue;
            }
            const std::vector<int> symbol(line.begin() + first - 1, line.begin() + last + 2);
            const double module = SpaceModule(symbol, p.bars);
            if (!(module > 0)) {
                ADD_FAILURE() << "no spaces read";
                continue;
            }
            const std::vector<double> edges = Edges(symbol);
            const double before = (run.offset + first - 1 + edges.front()) / module;
            const double after = (run.length - run.offset - (first - 1 + edges.back())) / module;
            // Half a module is what the rasteriser's edges and the reading of
            // the spaces leave uncertain; a symbol short of its quiet zone
            // misses by whole modules.
            const QuietZone need = QuietZoneOf(p.row->type);
            EXPECT_GE(before, need.before - 0.5) << "a module " << module << " px";
            EXPECT_GE(after, need.after - 0.5) << "a module " << module << " px";
            if (p.row->reads) {
                const std::string got = ReadSymbol(img, p, ppi);
                EXPECT_EQ(got, p.row->reads);
                read += got == p.row->reads;
            } else {
                // The line runs below PostNet's half bars' tops: all its bars are crossed.
                EXPECT_EQ(ModuleMismatch(symbol, p.bars), "");
            }
        }
        EXPECT_GT(read, 0);
    }
}

namespace {

// The widths of the module string's elements between its first bar and its
// last; a symbology of narrow and wide elements has two, 1 and 2 or 1 and 3.
std::set<int> ElementWidths(const std::string &bars)
{
    const std::vector<int> modules = ElementModules(bars);
    return std::set<int>(modules.begin(), modules.end());
}

} // namespace

// The symbologies of two element widths at the narrowest module, one pixel of
// the barcode picture (0.2646 mm), printed to PDF at 300 and 600 ppi and
// rasterised at the same resolution: every element is a whole number of the
// printer's pixels a module, one width for narrow elements and one for wide,
// at every turn with Security on and off, and the symbol reads.
TEST(BarcodePrintTable, TwoWidthSymbolsAtTheNarrowestModuleKeepTheirRatioOnThePrintersPixels)
{
    constexpr double kModuleMm = 25.4 / 96, kAcrossMm = 12;
    PageSurface surface;
    Preview doc;
    struct Label {
        Placed at;
        int module = 0; // picture pixels a module
        bool widens = false;
    };
    std::vector<Label> labels;
    std::set<int> kinds;
    int page = 0;
    for (bool turned : {false, true}) {
        // Upright two labels a row; turned eleven a row, two rows a page.
        const int cols = turned ? 11 : 2, rows = turned ? 2 : 16;
        const double pitchAlong = 100, pitchAcross = 17;
        int slot = 0;
        for (const TableRow &row : kRows)
            for (bool security : {true, false})
                for (int angle : turned ? std::vector<int>{90, 270} : std::vector<int>{0, 180}) {
                    TEan ean;
                    ean.SetTypBarCode(row.type);
                    ean.SetBarCode(QString::fromLatin1(row.code));
                    ean.SetAngle(angle);
                    ean.SetSecurity(security);
                    const std::string bars = ean.GetBars(ean.BarCode());
                    const std::set<int> widths = ElementWidths(bars);
                    if (widths != std::set<int>{1, 2} && widths != std::set<int>{1, 3})
                        continue;
                    kinds.insert(static_cast<int>(row.type));
                    const TLinearLayout layout = LayOutLinearSymbol(
                        ean, BarcodePictureSize(BarCodeInfo(row.type).Name, ean.BarCode(), angle));
                    ASSERT_GT(layout.Module, 0);
                    if (slot == cols * rows) {
                        doc.doc.NewPage();
                        ++page;
                        slot = 0;
                    }
                    Label l;
                    l.module = layout.Module;
                    l.widens = row.type == T::bc25Interleaved || row.type == T::bcITF;
                    Placed &p = l.at;
                    p.row = &row;
                    p.security = security;
                    p.angle = angle;
                    p.page = page;
                    p.bars = bars;
                    const int run = turned ? layout.Size.height() : layout.Size.width();
                    const double along = run * kModuleMm / layout.Module;
                    const double x = 5 + (slot % cols) * (turned ? pitchAcross : pitchAlong);
                    const double y = 5 + (slot / cols) * (turned ? pitchAlong : pitchAcross);
                    p.box = turned ? QRectF(x, y, kAcrossMm, along) : QRectF(x, y, along, kAcrossMm);
                    ++slot;
                    PrintSymbol(surface, doc, p);
                    labels.push_back(l);
                }
        doc.doc.NewPage();
        ++page;
    }
    // Codabar, ABC Codabar, Code 39 and its Extended form, the 2 of 5 kinds
    // and ITF at least.
    ASSERT_GE(kinds.size(), 10u);

    QTemporaryDir dir;
    for (int ppi : {300, 600}) {
        SCOPED_TRACE(testing::Message() << ppi << " ppi");
        const std::vector<QImage> pages =
            PrintedPages(doc, dir.filePath(QStringLiteral("narrowest%1.pdf").arg(ppi)), ppi);
        ASSERT_GE(static_cast<int>(pages.size()), page);
        for (const Label &l : labels) {
            const Placed &p = l.at;
            SCOPED_TRACE(Describe(p));
            const QImage &img = pages[static_cast<size_t>(p.page)];
            const std::vector<int> line = RunThroughBox(img, p, ppi, 0.4).grey;
            // Runs of dark and light pixels from the first bar to the last,
            // against the module string's elements.
            size_t first = 0, last = line.size();
            while (first < last && line[first] >= 128)
                ++first;
            while (last > first && line[last - 1] >= 128)
                --last;
            const std::vector<int> runs =
                PixelRuns(line.begin() + static_cast<long>(first), line.begin() + static_cast<long>(last));
            const std::vector<int> want = ElementModules(p.bars);
            ASSERT_EQ(runs.size(), want.size());
            // Each element as many of the printer's pixels as the picture's
            // pixels give it, at one scale for the whole symbol: interleaved
            // bars wider than three of the picture's pixels are one of its
            // pixels wider still.
            auto picture = [&](size_t i) {
                const bool bar = i % 2 == 0;
                return want[i] * l.module + (bar && l.widens && want[i] * l.module > 3 ? 1 : 0);
            };
            for (size_t i = 0; i < want.size(); ++i)
                EXPECT_EQ(runs[i] * picture(0), runs[0] * picture(i))
                    << (i % 2 ? "space " : "bar ") << i / 2 << " of " << want[i] << " modules is " << runs[i]
                    << " px, the first bar of " << want[0] << " modules " << runs[0] << " px";
            // Scaled down by less than a third of a module.
            EXPECT_GE(3 * runs[0] * l.module, 2 * picture(0) * ppi / 96);
            if (p.row->reads) {
                EXPECT_EQ(ReadSymbol(img, p, ppi), p.row->reads);
            } else {
                EXPECT_EQ(ModuleMismatch(std::vector<int>(line.begin() + static_cast<long>(first) - 1,
                                                          line.begin() + static_cast<long>(last) + 1),
                                         p.bars),
                          "");
            }
        }
    }
}

// QR Code and DataMatrix fill their box without a quiet zone and read on a
// light ground at every turn: dark modules reach each edge of the box.
TEST(BarcodePrintTable, MatrixSymbolsFillTheirBoxAndReadAtEveryTurn)
{
    PageSurface surface;
    Preview doc;
    struct Label {
        int type, angle;
        QRectF box;
    };
    std::vector<Label> labels;
    for (int type : {0, 1})
        for (int angle = 0; angle < 4; ++angle) {
            Label l{type, angle, QRectF(10 + angle * 45, 10 + type * 45, 25, 25)};
            TXQ2DBarcode code(&surface);
            code.SetDesigner(&surface);
            code.bcType = GetBcType(type);
            code.bcBackgroundColor = clWhite;
            code.bcBarCode = QStringLiteral("PLAKATO 8 표 %1").arg(angle);
            code.bcAngle = angle;
            code.UpdateBarcode();
            code.SetObjectBounds(l.box.left(), l.box.top(), l.box.width(), l.box.height());
            code.Print(doc.Canvas(), 0, 0, 0, 0);
            labels.push_back(l);
        }
    QImageReader::setAllocationLimit(0);
    QTemporaryDir dir;
    for (int ppi : {300, 600}) {
        SCOPED_TRACE(testing::Message() << ppi << " ppi");
        const QString pdf = dir.filePath(QStringLiteral("matrix%1.pdf").arg(ppi));
        ASSERT_TRUE(testsupport::PrintA4Pdf(doc.doc, pdf, ppi));
        const QImage img = testsupport::RenderPdfPage(pdf, ppi, 1, {QStringLiteral("-gray")});
        ASSERT_FALSE(img.isNull());
        for (const Label &l : labels) {
            SCOPED_TRACE(testing::Message() << GetBcType(l.type).toStdString() << " at " << l.angle * 90);
            const QRect box(Px(l.box.left(), ppi), Px(l.box.top(), ppi), Px(l.box.width(), ppi),
                            Px(l.box.height(), ppi));
            EXPECT_EQ(DecodeMatrixSymbol(img.copy(box.adjusted(-40, -40, 40, 40))),
                      QStringLiteral("PLAKATO 8 표 %1").arg(l.angle).toStdString());
            auto darkOn = [&](int x0, int y0, int dx, int dy, int n) {
                int dark = 0;
                for (int i = 0; i < n; ++i)
                    dark += qGray(img.pixel(x0 + i * dx, y0 + i * dy)) < 128;
                return dark;
            };
            // One pixel inside each edge, the box's rounding aside.
            const int in = 2;
            EXPECT_GT(darkOn(box.left() + in, box.top() + in, 1, 0, box.width() - 2 * in), box.width() / 10);
            EXPECT_GT(darkOn(box.left() + in, box.bottom() - in, 1, 0, box.width() - 2 * in), box.width() / 10);
            EXPECT_GT(darkOn(box.left() + in, box.top() + in, 0, 1, box.height() - 2 * in), box.height() / 10);
            EXPECT_GT(darkOn(box.right() - in, box.top() + in, 0, 1, box.height() - 2 * in), box.height() / 10);
        }
    }
}

}  // namespace barcode_print_table_test
