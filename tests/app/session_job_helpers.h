#pragma once
// What the session suites share: the 3 x 7 address product they design on,
// and a printed PDF as it looks (its words, and its pages rendered).
#include "XQDesigner.h"
#include "app_test_helpers.h"
#include "label_sheet_helpers.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#ifndef ZX_USE_UTF8
#define ZX_USE_UTF8
#endif
#include <ZXing/ReadBarcode.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace jobtest {

// One mouse event on a widget as a user's pointer makes it.
inline void Send(QWidget *w, QEvent::Type type, QPoint at)
{
    if (type == QEvent::MouseButtonPress)
        ClickFocus(w);
    QMouseEvent e(type, at, w->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton),
                  Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

inline void Drag(QWidget *w, QPoint from, QPoint to)
{
    Send(w, QEvent::MouseButtonPress, from);
    Send(w, QEvent::MouseMove, (from + to) / 2);
    Send(w, QEvent::MouseMove, to);
    Send(w, QEvent::MouseButtonRelease, to);
}

// Every object's place and size in millimetres from the outline's corner.
inline std::vector<long double> Places(TXQDesigner &d)
{
    std::vector<long double> out;
    for (const TXQGraphic *o : d.Objects())
        out.insert(out.end(), {o->LeftMM() - d.Sheet().LeftMM(), o->TopMM() - d.Sheet().TopMM(), o->WidthMM(),
                               o->HeightMM()});
    return out;
}

// The symbol of the given kinds in a part of a page; empty when none decodes.
inline std::string Decode(const QImage &part, ZXing::BarcodeFormats formats)
{
    const QImage grey = part.convertToFormat(QImage::Format_Grayscale8);
    ZXing::DecodeHints hints;
    hints.setTryHarder(true);
    hints.setFormats(formats);
    const ZXing::Result r = ZXing::ReadBarcode(
        ZXing::ImageView(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum,
                         int(grey.bytesPerLine())),
        hints);
    return r.isValid() ? r.text() : std::string();
}

// Label n (from 0, across first) of the 3 x 7 A4 address product on a page
// rendered at dpi.
inline QImage LabelOf(const QImage &page, int n, int dpi)
{
    const double px = dpi / 25.4;
    const int col = n % 3, row = n / 3;
    return page.copy(QRect(int((7.25 + col * (63.5 + 2.5)) * px), int((15.15 + row * 38.1) * px), int(63.5 * px),
                           int(38.1 * px)));
}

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
        Drag(vp, from,
             from + QPoint(d.MMToPixel(d.Sheet().LeftMM() + x) - d.MMToPixel(o->LeftMM()),
                           d.MMToPixel(d.Sheet().TopMM() + y) - d.MMToPixel(o->TopMM())));
        EXPECT_NEAR(double(o->LeftMM() - d.Sheet().LeftMM()), double(x), double(pixel)) << o->ObjectType();
        EXPECT_NEAR(double(o->TopMM() - d.Sheet().TopMM()), double(y), double(pixel)) << o->ObjectType();
    }
    void SizeTo(TXQGraphic *o, long double width, long double height)
    {
        Drag(vp, Grip(o), Grip(o)); // selects it
        ASSERT_EQ(d.SelectedObjects().size(), 1);
        const QPoint corner(o->Left() + o->Width(), o->Top() + o->Height());
        QPoint grip(-1, -1);
        for (int dy = -3; dy <= 3 && grip.x() < 0; ++dy)
            for (int dx = -3; dx <= 3 && grip.x() < 0; ++dx)
                if (d.HandleAt(corner.x() + dx, corner.y() + dy) >= 0)
                    grip = corner + QPoint(dx, dy);
        ASSERT_GE(grip.x(), 0) << "no handle at the corner of " << o->ObjectType();
        Drag(vp, grip,
             grip + QPoint(d.MMToPixel(o->LeftMM() + width) - d.MMToPixel(o->LeftMM() + o->WidthMM()),
                           d.MMToPixel(o->TopMM() + height) - d.MMToPixel(o->TopMM() + o->HeightMM())));
        EXPECT_NEAR(double(o->WidthMM()), double(width), double(2 * pixel)) << o->ObjectType();
        EXPECT_NEAR(double(o->HeightMM()), double(height), double(2 * pixel)) << o->ObjectType();
    }
    // A click on the page's grey beside the sheet: ends in-place editing.
    void ClickBeside() { Drag(vp, {vp->width() - 4, vp->height() - 4}, {vp->width() - 4, vp->height() - 4}); }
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

// The A4 3 x 7 address product on white, without punched holes.
inline TSheetRecord A4Address3x7()
{
    TSheetRecord r = labeltest::Sheet("LS-3107", 3, 7);
    r.SheetInfo.LabelColor = r.SheetInfo.SheetColor = clWhite;
    r.SheetInfo.HoleStyle = hsNone;
    return r;
}

struct PdfLook {
    QStringList text;          // every word of every page, in reading order
    std::vector<QImage> pages; // every page rendered in grey
};

// The PDF read back with poppler: words by pdftotext, pages by pdftoppm.
inline PdfLook LookOf(const QString &pdf, int dpi)
{
    PdfLook look;
    QProcess text;
    text.start("pdftotext", {"-layout", pdf, "-"});
    if (!text.waitForFinished(60000) || text.exitCode() != 0)
        look.text << QStringLiteral("pdftotext failed");
    else
        look.text = QString::fromUtf8(text.readAllStandardOutput()).split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
    QTemporaryDir dir;
    QProcess render;
    render.start("pdftoppm", {"-r", QString::number(dpi), "-gray", pdf, dir.filePath("p")});
    if (!render.waitForFinished(120000) || render.exitCode() != 0)
        return look;
    const QStringList files = QDir(dir.path()).entryList({"p*.pgm"}, QDir::Files, QDir::Name);
    for (const QString &f : files)
        look.pages.push_back(QImage(dir.filePath(f)));
    return look;
}

} // namespace jobtest
