#pragma once
// The rows of a text as each road hands them to the painter: the page at a
// zoom and a printed page on a device of any resolution, read with a
// RowRecorder; and a text's letters, without the blanks and bars that take
// no ink.
#include "objects_test_helpers.h"
#include "reused_image.h"
#include "row_recorder.h"

#include <QPainter>
#include <QRegularExpression>

// A page that shows a 120 x 90 mm sheet.
class RowsPage : public FakeSurface {
public:
    RowsPage()
    {
        info.SheetWidth = 120;
        info.SheetHeight = 90;
    }
    int LabelImageWidth() const override { return 240; }
    // The marks at a box's corners would count as the ink of its text.
    bool ShowTextBorder() const override { return false; }
};

// What Look reads of the text shown at zoom %; the page and the text are
// back at 100 % after.
template <class Look>
auto AtZoom(TXQCustomLabel &t, RowsPage &page, int zoom, Look &&look)
{
    const auto show = [&](int z) {
        page.zoom = z;
        t.SetZoom(z);
        t.SetObjectBounds(t.LeftMM(), t.TopMM(), t.WidthMM(), t.HeightMM());
    };
    show(zoom);
    auto seen = look();
    show(100);
    return seen;
}

// A text's picture and its box there, in pixels.
struct Shown {
    QImage image;
    QRect box;
};

// The text painted by the page at a zoom, with 80 pixels of white right of
// and below it; the picture is valid until the next call.
inline Shown OnThePage(TXQCustomLabel &t, RowsPage &page, int zoom)
{
    return AtZoom(t, page, zoom, [&] {
        Shown s;
        s.box = QRect(t.Left(), t.Top(), t.Width(), t.Height());
        static testsupport::ReusedImage store;
        s.image = store.Take(t.Left() + t.Width() + 80, t.Top() + t.Height() + 80);
        {
            QPainter painter(&s.image);
            t.PaintOn(painter);
        }
        return s;
    });
}

// The rows the page paints of the text at a zoom.
inline QStringList RowsOnThePage(TXQCustomLabel &t, RowsPage &page, int zoom)
{
    return AtZoom(t, page, zoom, [&] {
        testsupport::RowRecorder device(t.Left() + t.Width() + 200, t.Top() + t.Height() + 200, 96);
        QPainter painter(&device);
        t.PaintOn(painter);
        painter.end();
        return device.Rows();
    });
}

// The rows a device of ppi pixels an inch draws of the printed page.
inline QStringList RowsOnPaper(TXQPDocument &doc, int ppi)
{
    testsupport::RowRecorder device(300 * ppi / 25, 300 * ppi / 25, ppi);
    {
        TCanvas canvas(&device);
        for (const auto &o : doc.CurrentPageObject()->Objects())
            o->Draw(canvas, ppi, TPoint(0, 0), nullptr);
    }
    return device.Rows();
}

inline QString Letters(const QString &s)
{
    static const QRegularExpression blanks(QStringLiteral("[\\s|\\x{3000}]+"));
    return QString(s).remove(blanks);
}
