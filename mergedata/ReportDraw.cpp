#include "ReportDraw.h"

#include "Numbers.h"
#include "PrintTokens.h"
#include "XQPDocument.h"
#include "XQPPrint.h"
#include "TextRows.h"

#include <algorithm>
#include <cmath>
#include <memory>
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

// The source of the rows a page shows of a cell, without what ends the last
// of them: a bar left at its end would show as a letter where the box ends.
QStringView ShownPart(QStringView part)
{
    while (!part.isEmpty() && (part.back().unicode() <= 0x20 || part.back() == QLatin1Char('|')))
        part.chop(1);
    return part;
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
// In millimetres: over two pixels on the screen, six or more on paper. A
// letter at its point size reaches into its row's top pixel on the screen,
// where a face hinted at whole pixels left it free: the line keeps a whole
// pixel of paper above it wherever the row's top rounds to.
constexpr long double kRowLineClearance = 0.55L;
} // namespace

// GCC 12 at -O2 takes the row cells' vector, once inlined here, for memory
// not from the heap (a known false -Wfree-nonheap-object).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wfree-nonheap-object"
#endif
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

    // Where each column's cell lies; the row ends at a column cut at the
    // right edge, once the next column would start past it, or once the
    // page holds no more columns.
    struct Place {
        size_t column;
        long double x, x2;
    };
    std::vector<Place> places;
    const size_t held = static_cast<size_t>(ReportColumnsAPageHolds(rightEdge - left));
    for (long double x = left; places.size() < std::min(columns.size(), held);) {
        const TXQColumnInfo &col = columns[places.size()];
        const bool last = x + col.ColumnWidth > rightEdge;
        places.push_back({places.size(), x, last ? rightEdge : x + col.ColumnWidth});
        x += col.ColumnWidth + col.ColumnMargin;
        if (last || x > rightEdge)
            break;
    }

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
        for (size_t i = 0; i < std::min(columns.size(), held); ++i) {
            const TXQColumnInfo &col = columns[i];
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
    const TXQPClipInfo noClip;
    for (int r = 0; r < n; ++r) {
        // Each cell's value and how much of it earlier pages printed. A
        // column whose field is missing prints nothing.
        struct Cell {
            bool shown = false;
            QString text;
            qsizetype at = 0;
            TFont font;
            std::shared_ptr<const TTextRowMeasure> measure;
        };
        std::vector<Cell> cells(places.size());
        for (size_t i = 0; i < places.size(); ++i) {
            const TXQColumnInfo &col = columns[places[i].column];
            Cell &cell = cells[i];
            cell.shown = rows.HasField(col.FieldName);
            if (!cell.shown)
                continue;
            // A date or a time is the same on every page: filled in before
            // the value is broken a page at a time.
            cell.text = CountersTypedTokensFilled(rows.Value(r, col.FieldName));
            cell.font = ToFont(col.Font);
            cell.measure = TTextRowMeasure::Of(cell.font.Name(), cell.font.Size(), cell.font.Style());
        }
        bool continued = false, stop = false;
        for (;;) {
            // Each cell takes only the rows that fit between here and the
            // page's bottom limit, broken once: a value of any length costs
            // a page what the page shows of it. A member that does not fit
            // below others starts the next page; one at a page's top (or
            // going on from the page before) prints what fits there.
            const bool takesPage = continued || y <= pageTop;
            const long double room = bottomLimit - y;
            const int top = UnitsToValue(y, XQPMillimeters);
            const auto heightOf = [&](const Cell &cell, int count) {
                const qreal units = TextBlockHeight(std::max(count, 1), cell.measure->RowHeight(), 0, 1);
                return UnitsToMillimeters(top + static_cast<int>(std::ceil(units - 1e-6))) - UnitsToMillimeters(top);
            };
            struct Laid {
                QStringList rows;
                qsizetype taken = 0;
                bool drawn = false;
            };
            std::vector<Laid> laid(cells.size());
            bool overflows = false;
            for (size_t i = 0; i < cells.size(); ++i) {
                const Cell &cell = cells[i];
                const QStringView rest = QStringView(cell.text).mid(cell.at);
                // An empty value is an empty line, but only where the row begins.
                if (!cell.shown || (continued && rest.isEmpty()))
                    continue;
                int fit = static_cast<int>(std::clamp<long double>(room * 100 / cell.measure->RowHeight(), 0, 1e6));
                while (fit > 0 && heightOf(cell, fit) > room)
                    --fit;
                while (fit < 1000000 && heightOf(cell, fit + 1) <= room)
                    ++fit;
                if (takesPage)
                    fit = std::max(fit, 1);
                laid[i].drawn = fit > 0;
                if (fit == 0) {
                    overflows = true;
                    continue;
                }
                const int width = UnitsToValue(places[i].x2, XQPMillimeters) - UnitsToValue(places[i].x, XQPMillimeters);
                laid[i].rows = LeadingTextRows(rest, *cell.measure, width, true, fit, &laid[i].taken);
                overflows = overflows || laid[i].taken < rest.size();
            }
            if (overflows && !takesPage) {
                if (isSinglePage) {
                    stop = true;
                    break;
                }
                doc.NewPage();
                ++run.pages;
                headingBand();
                continue;
            }
            long double height = 0;
            for (size_t i = 0; i < cells.size(); ++i) {
                if (!laid[i].drawn)
                    continue;
                Cell &cell = cells[i];
                const QStringView part = QStringView(cell.text).mid(cell.at, laid[i].taken);
                cell.at += laid[i].taken;
                const long double h = heightOf(cell, static_cast<int>(laid[i].rows.size()));
                height = std::max(height, h);
                // The box grows with its rows, as every device places them;
                // the rows are broken again where they are drawn, no deeper
                // than this part of the value.
                c.SetFont(cell.font);
                c.Brush().SetStyle(bsClear);
                const TXQColumnInfo &col = columns[places[i].column];
                c.TextBox(places[i].x, y, places[i].x2, y + std::max(info.RowHeight, h),
                          ShownPart(part).toString(), ToAlignment(col.Alignment), tlTop, true, true, true, 1, 0,
                          XQPMillimeters, noClip, noClip, xqpfsNone, false);
            }
            run.lastRowHeight = height;
            if (!overflows) {
                y += height;
                break;
            }
            // A member taller than a page's room goes on with the rest of
            // its cells on the next page, under the heading band; the page
            // just filled is a step, so a long value can be stopped.
            continued = true;
            if (isSinglePage || (step && step(doc.CurrentPage(), run.rows + 1, n))) {
                run.aborted = !isSinglePage;
                stop = true;
                break;
            }
            doc.NewPage();
            ++run.pages;
            headingBand();
        }
        if (stop) {
            // A member cut short at a page's end was partly printed.
            if (continued)
                ++run.rows;
            break;
        }
        ++run.rows;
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
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
