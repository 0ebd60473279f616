#pragma once
// What the session suites share: the 3 x 7 address product they design on,
// and a printed PDF as it looks (its words, and its pages rendered).
#include "XQDesigner.h"
#include "app_test_helpers.h"
#include "barcode_readback.h"
#include "label_places.h"
#include "label_sheet_helpers.h"
#include "pdf_tools.h"
#include "pointer_events.h"
#include "XQDLabelPlace.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace jobtest {

using testsupport::DecodeSymbol;
using testsupport::PlacesOnLabel;
using testsupport::PointerDrag;

// The pointer on a design page: objects taken at a point that takes them,
// dragged to a place in millimetres from the outline's corner, and sized by
// their lower right handle.
class Pointer {
public:
    explicit Pointer(TXQDesigner &page) : d(page), vp(page.viewport()), pixel(page.Pixel2Unit(1) + 0.01L) {}

    // An unfilled rectangle is taken only on its line.
    static QPoint Grip(const TXQGraphic *o)
    {
        return o->ObjectType() == otRect ? QPoint(o->Left() + o->Width() / 4, o->Top() + 1)
                                         : QPoint(o->Left() + o->Width() / 2, o->Top() + o->Height() / 2);
    }
    void MoveTo(TXQGraphic *o, long double x, long double y)
    {
        const QPoint from = Grip(o);
        PointerDrag(vp, from,
             from + QPoint(d.MMToPixel(d.Sheet().LeftMM() + x) - d.MMToPixel(o->LeftMM()),
                           d.MMToPixel(d.Sheet().TopMM() + y) - d.MMToPixel(o->TopMM())));
        EXPECT_NEAR(double(PlaceOnLabel(*o).Left), double(x), double(pixel)) << o->ObjectType();
        EXPECT_NEAR(double(PlaceOnLabel(*o).Top), double(y), double(pixel)) << o->ObjectType();
    }
    void SizeTo(TXQGraphic *o, long double width, long double height)
    {
        PointerDrag(vp, Grip(o), Grip(o)); // selects it
        ASSERT_EQ(d.SelectedObjects().size(), 1);
        const QPoint corner(o->Left() + o->Width(), o->Top() + o->Height());
        QPoint grip(-1, -1);
        for (int dy = -3; dy <= 3 && grip.x() < 0; ++dy)
            for (int dx = -3; dx <= 3 && grip.x() < 0; ++dx)
                if (d.HandleAt(corner.x() + dx, corner.y() + dy) >= 0)
                    grip = corner + QPoint(dx, dy);
        ASSERT_GE(grip.x(), 0) << "no handle at the corner of " << o->ObjectType();
        PointerDrag(vp, grip,
             grip + QPoint(d.MMToPixel(o->LeftMM() + width) - d.MMToPixel(o->LeftMM() + o->WidthMM()),
                           d.MMToPixel(o->TopMM() + height) - d.MMToPixel(o->TopMM() + o->HeightMM())));
        EXPECT_NEAR(double(o->WidthMM()), double(width), double(2 * pixel)) << o->ObjectType();
        EXPECT_NEAR(double(o->HeightMM()), double(height), double(2 * pixel)) << o->ObjectType();
    }
    // A click on the page's grey beside the sheet: ends in-place editing.
    void ClickBeside() { PointerDrag(vp, {vp->width() - 4, vp->height() - 4}, {vp->width() - 4, vp->height() - 4}); }
    // Types into the editor the text tool opened in place and ends editing
    // with a click beside the sheet; false when no editor is open.
    bool TypeInPlace(const QString &text)
    {
        QPlainTextEdit *editor = nullptr;
        for (QPlainTextEdit *e : d.findChildren<QPlainTextEdit *>())
            if (e->isVisible())
                editor = e;
        if (!editor)
            return false;
        editor->setPlainText(text);
        ClickBeside();
        return true;
    }

private:
    TXQDesigner &d;
    QWidget *vp;
    long double pixel;
};

struct PdfLook {
    QStringList text;          // every word of every page, in reading order
    std::vector<QImage> pages; // every page rendered in grey
};

// The PDF read back with poppler: words by pdftotext, pages in grey by pdftoppm.
inline PdfLook LookOf(const QString &pdf, int dpi)
{
    PdfLook look;
    const QString text = testsupport::PdfText(pdf);
    look.text = text.isNull() ? QStringList{QStringLiteral("pdftotext failed")}
                              : text.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
    look.pages = testsupport::RenderPdfPages(pdf, dpi, {QStringLiteral("-gray")});
    return look;
}

} // namespace jobtest
