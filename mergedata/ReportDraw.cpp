#include "ReportDraw.h"

#include "Numbers.h"
#include "XQPDocument.h"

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
    for (int r = 0; r < n; ++r) {
        // The row's height is known only once drawn: measure it first, so a
        // row that would cross the bottom limit starts the next page.
        const auto layRow = [&](bool draw) {
            long double x = left, height = 0;
            for (const TXQColumnInfo &col : columns) {
                c.SetFont(ToFont(col.Font));
                c.Brush().SetStyle(bsClear);
                const bool last = x + col.ColumnWidth > rightEdge;
                if (rows.HasField(col.FieldName)) {
                    const long double hgt = c.TextBox(x, y, last ? rightEdge : x + col.ColumnWidth, y + info.RowHeight,
                                                      rows.Value(r, col.FieldName), ToAlignment(col.Alignment), draw,
                                                      XQPMillimeters);
                    height = std::max(height, hgt);
                }
                if (last)
                    break;
                x += col.ColumnWidth + col.ColumnMargin;
                if (x > rightEdge)
                    break;
            }
            return height;
        };
        const long double height = layRow(false);
        if (y + height > bottomLimit && y > info.TopMargin) {
            if (isSinglePage)
                break;
            doc.NewPage();
            ++run.pages;
            headingBand();
        }
        layRow(true);
        ++run.rows;
        run.lastRowHeight = height;
        y += height;
        if (info.isOddEvenBackColor) {
            c.Pen().SetStyle(psDot);
            c.Pen().SetColor(clBlack);
            c.Pen().SetWidth(1);
            c.SetPenWidth(1 / PixelsPerMm(96));
            c.Line(left, y, rightEdge, y, XQPMillimeters);
        }
        if (step && step(doc.CurrentPage(), run.rows, n)) {
            run.aborted = true;
            break;
        }
    }
    doc.FirstPage();
    return run;
}
