#include "ReportDraw.h"

#include "Numbers.h"
#include "XQPDocument.h"
#include "XQPPrint.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace {

TFont ToFont(const TXQReportFont &f)
{
    TFont font;
    font.SetName(f.Name);
    font.SetSize(f.Size);
    font.SetColor(static_cast<TColor>(f.Color));
    font.SetStyle(static_cast<TFontStyles>(f.Style & 15));
    return font;
}

TAlignment ToAlignment(int a)
{
    return a == kReportRight ? taRightJustify : a == kReportCentre ? taCenter : taLeftJustify;
}

QString WithoutTrailingBlanks(QString text)
{
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    return text;
}

// How much of text, cut where a line or a word ends, still fits (the
// tallest start for which fits holds), and at least its first word, so a
// page always takes something of a cell.
qsizetype FittingPrefix(const QString &text, const std::function<bool(const QString &)> &fits)
{
    std::vector<qsizetype> ends;
    for (qsizetype p = 1; p < text.size(); ++p)
        if (text[p - 1].isSpace() && !text[p].isSpace())
            ends.push_back(p);
    ends.push_back(text.size());
    // A longer start never takes less height: search the ends by halves.
    size_t lo = 0, hi = ends.size();
    while (lo < hi) {
        const size_t mid = (lo + hi) / 2;
        if (fits(WithoutTrailingBlanks(text.left(ends[mid]))))
            lo = mid + 1;
        else
            hi = mid;
    }
    return ends[lo == 0 ? 0 : lo - 1];
}

} // namespace

void ApplyReportPageSetup(TXQPDocument &doc, const TXQPreviewInfo &info)
{
    doc.SetOrientation(info.Orientation);
    doc.SetPaperSize(info.PaperSize);
    doc.SetTitle(info.Title);
    doc.Margins()->Left().SetAsMillimeters(info.LeftMargin);
    doc.Margins()->Top().SetAsMillimeters(info.TopMargin);
    doc.Margins()->Right().SetAsMillimeters(info.RightMargin);
    doc.Margins()->Bottom().SetAsMillimeters(info.BottomMargin);
    TXQPHeader *h = doc.Header();
    h->SetVisible(info.HeaderVisible);
    h->SetAlignment(ToAlignment(info.HeaderAlignment));
    h->SetCaption(info.HeaderCaption);
    h->SetShowLine(info.HeaderShowLine);
    h->SetFont(ToFont(info.HeaderFont));
    TXQPFooter *f = doc.Footer();
    f->SetVisible(info.FooterVisible);
    f->SetAlignment(ToAlignment(info.FooterAlignment));
    f->SetCaption(info.FooterCaption);
    f->SetShowLine(info.FooterShowLine);
    f->SetFont(ToFont(info.FooterFont));
}

namespace {
// In millimetres: one and a half pixels on the screen, four or more on paper.
constexpr long double kRowLineClearance = 0.4L;
} // namespace

TReportRun DrawReport(TXQPDocument &doc, const TXQPreviewInfo &info, const TReportColumns &columns, const IReportRows &rows,
                      bool isSinglePage, const TReportStep &step)
{
    TReportRun run;
    doc.Clear();
    ApplyReportPageSetup(doc, info);
    TXQPCanvas &c = *doc.Canvas();
    const long double left = info.LeftMargin;
    const long double rightEdge = doc.PageWidth().AsMillimeters() - info.RightMargin;
    const long double pageHeight = doc.PageHeight().AsMillimeters();
    // A row may not run into the footer: it starts a new page instead.
    const long double bottomLimit = pageHeight - (info.BottomMargin + 9);
    long double y = 0;
    run.pages = 1;

    const auto headingBand = [&] {
        y = info.TopMargin;
        if (info.HeaderVisible) {
            c.SetFont(ToFont(info.HeaderFont));
            y += c.TextHeight(QStringLiteral("H")).AsMillimeters + 1 + info.HeaderDistance;
        }
        c.SetFont(ToFont(info.ColumnHeaderFont));
        const long double h = c.TextHeight(QStringLiteral("H")).AsMillimeters;
        c.Brush().SetStyle(bsClear);
        long double x = left;
        for (const TXQColumnInfo &col : columns) {
            const bool last = x + col.ColumnWidth > rightEdge;
            c.TextBox(x, y, last ? rightEdge : x + col.ColumnWidth, y + h, col.ColumnHeaderName,
                      ToAlignment(col.ColumnHeaderAlignment), true, XQPMillimeters);
            if (last)
                break;
            x += col.ColumnWidth + col.ColumnMargin;
        }
        c.Pen().SetStyle(psSolid);
        c.Pen().SetColor(clBlack);
        c.Pen().SetWidth(2);
        c.SetPenWidth(2 / PixelsPerMm(96)); // two screen pixels
        c.Line(left, y + h + 1, rightEdge, y + h + 1, XQPMillimeters);
        y += h + 2;
    };
    headingBand();

    const int n = rows.Count();
    const long double pageTop = y; // where rows start on every page
    for (int r = 0; r < n; ++r) {
        // What each column still has to print of this member: all of it at
        // first, what did not fit when the row goes on over a page break. A
        // column whose field is missing prints nothing.
        std::vector<QString> rest;
        std::vector<bool> shown;
        for (const TXQColumnInfo &col : columns) {
            shown.push_back(rows.HasField(col.FieldName));
            rest.push_back(shown.back() ? rows.Value(r, col.FieldName) : QString());
        }
        bool continued = false;
        // Lays the row's cells out from the left margin and gives the tallest
        // cell's height. With room > 0 each cell takes only what fits in that
        // height; drawn, the cells keep in rest what they did not print.
        const auto layRow = [&](bool draw, long double room) {
            long double x = left, height = 0;
            for (size_t i = 0; i < columns.size(); ++i) {
                const TXQColumnInfo &col = columns[i];
                c.SetFont(ToFont(col.Font));
                c.Brush().SetStyle(bsClear);
                const bool last = x + col.ColumnWidth > rightEdge;
                const long double x2 = last ? rightEdge : x + col.ColumnWidth;
                // The cell takes the height its rows need, as every device
                // places them: the rows are broken once for the screen and
                // paper alike.
                const auto box = [&](const QString &text, bool drawIt) {
                    const long double h =
                        c.TextBox(x, y, x2, y + info.RowHeight, text, ToAlignment(col.Alignment), false, XQPMillimeters);
                    if (drawIt)
                        c.TextBox(x, y, x2, y + std::max(info.RowHeight, h), text, ToAlignment(col.Alignment), true,
                                  XQPMillimeters);
                    return h;
                };
                QString part = rest[i];
                if (room > 0 && box(part, false) > room) {
                    const qsizetype cut = FittingPrefix(part, [&](const QString &t) { return box(t, false) <= room; });
                    part = WithoutTrailingBlanks(part.left(cut));
                    if (draw)
                        rest[i] = rest[i].mid(cut);
                } else if (draw) {
                    rest[i].clear();
                }
                // An empty value is an empty line, but only where the row begins.
                if (shown[i] && !(continued && part.isEmpty()))
                    height = std::max(height, box(part, draw));
                if (last)
                    break;
                x += col.ColumnWidth + col.ColumnMargin;
                if (x > rightEdge)
                    break;
            }
            return height;
        };
        // The row's height is known only once laid out: measure it first, so
        // a row that would cross the bottom limit starts the next page.
        long double height = layRow(false, 0);
        if (y + height > bottomLimit && y > pageTop) {
            if (isSinglePage)
                break;
            doc.NewPage();
            ++run.pages;
            headingBand();
        }
        // A row taller than a page's room prints what fits and goes on with
        // the rest of its cells on the next page, under the heading band.
        bool cutShort = false, laidOut = false;
        while (y + height > bottomLimit) {
            height = layRow(true, bottomLimit - y);
            continued = true;
            laidOut = std::all_of(rest.begin(), rest.end(), [](const QString &t) { return t.isEmpty(); });
            cutShort = isSinglePage && !laidOut;
            if (laidOut || cutShort)
                break;
            doc.NewPage();
            ++run.pages;
            headingBand();
            height = layRow(false, 0);
        }
        if (!laidOut && !cutShort)
            height = layRow(true, 0);
        ++run.rows;
        run.lastRowHeight = height;
        y += height;
        if (cutShort)
            break;
        // A cell's box ends at its letters' lowest ink and the next one
        // begins at its highest: the row line, drawn or not, keeps paper on
        // either side, and the rows stand alike with and without it.
        y += kRowLineClearance;
        if (info.isOddEvenBackColor) {
            c.Pen().SetStyle(psDot);
            c.Pen().SetColor(clBlack);
            c.Pen().SetWidth(1);
            c.SetPenWidth(1 / PixelsPerMm(96));
            c.Line(left, y, rightEdge, y, XQPMillimeters);
        }
        y += kRowLineClearance;
        if (step && step(doc.CurrentPage(), run.rows, n)) {
            run.aborted = true;
            break;
        }
    }
    doc.FirstPage();
    return run;
}
