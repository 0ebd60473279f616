// A rich text box is laid out once in its own units: every device draws its
// rows, at the top, the middle or the bottom of the box, where the others
// do, and a box recorded with an open bottom ends where its rows do.
#include "GdiCanvas.h"
#include "TextBoxDraw.h"
#include "XQPDocument.h"
#include "XQPObjects.h"
#include "row_recorder.h"

#include <QImage>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

const QString kText = QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1 바탕;}}\\pard\\qc\\f0\\fs22 Jump "
                                     "over the lazy dog \\f1\\fs30 라벨인쇄\\f0\\fs18  0123456789 words wrap\\par}");

// Print tokens as the editor writes them, whose values take many more
// rows than the tokens would.
const QString kDated = QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard\\f0\\fs22 Issued \\{DATE\\}, "
                                      "\\{DATE\\} and \\{DATE\\}\\par}");

// The text in a box at (12.34, 21.5) mm, its size in 1/100 mm.
void Box(TXQPTextBoxObject &o, TTextLayout layout, int width, int height, const QString &text = kText)
{
    o.FCaption = text;
    o.FX = 1234;
    o.FY = 2150;
    o.FX2 = o.FX + width;
    o.FY2 = o.FY + height;
    o.FBrush.Style = bsClear;
    o.FLayout = layout;
}

QStringList RowsAt(const TXQPTextBoxObject &o, int ppi)
{
    testsupport::RowRecorder device(100 * ppi / 25, 100 * ppi / 25, ppi);
    {
        TCanvas canvas(&device);
        DrawTextBoxObject(o, canvas, ppi, TPoint(0, 0), nullptr);
    }
    return device.Rows();
}

// The top and bottom of the ink, in 1/100 mm from the box's top.
std::pair<qreal, qreal> InkAt(const TXQPTextBoxObject &o, int ppi)
{
    QImage img(70 * ppi * 10 / 254, 60 * ppi * 10 / 254, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        TCanvas canvas(&img);
        DrawTextBoxObject(o, canvas, ppi, TPoint(0, 0), nullptr);
    }
    int first = -1, last = -1;
    for (int y = 0; y < img.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(img.constScanLine(y));
        if (std::any_of(line, line + img.width(), [](QRgb p) { return qGray(p) < 128; })) {
            if (first < 0)
                first = y;
            last = y + 1;
        }
    }
    const qreal top = o.FY * ppi / 2540.0;
    return {(first - top) * 2540 / ppi, (last - top) * 2540 / ppi};
}

} // namespace

// The same rows at 96 to 1200 ppi, and the ink between the same heights of
// the box within two pixels of the coarsest device, in boxes narrow and
// wide, shallow and deep, at the top, the middle and the bottom.
TEST(RichTextBox, EveryDeviceDrawsTheRowsWhereTheOthersDo)
{
    for (const TTextLayout layout : {tlTop, tlCenter, tlBottom})
        for (const int width : {2230, 3075, 5110})
            for (const int height : {700, 1650, 3300}) {
                SCOPED_TRACE(testing::Message() << "layout " << static_cast<int>(layout) << ", " << width << " x "
                                                << height << " / 100 mm");
                TXQPTextBoxObject o;
                Box(o, layout, width, height);
                const QStringList rows = RowsAt(o, 96);
                ASSERT_FALSE(rows.isEmpty());
                const auto ink = InkAt(o, 96);
                for (const int ppi : {150, 300, 600, 1200})
                    EXPECT_EQ(RowsAt(o, ppi), rows) << ppi << " ppi";
                // The coarsest device puts a row's letters on its whole
                // pixels, and shows their thinnest strokes faintly.
                const qreal pixels = 2 * 2540 / 96.0;
                for (const int ppi : {300, 600}) {
                    const auto inkThere = InkAt(o, ppi);
                    EXPECT_NEAR(inkThere.first, ink.first, pixels) << ppi << " ppi";
                    EXPECT_NEAR(inkThere.second, ink.second, pixels) << ppi << " ppi";
                }
            }
}

// Recorded with its bottom left open, a rich box ends below its last row,
// the rows of its tokens' values included: every device shows every row of
// it whole, as a box far deeper does.
TEST(RichTextBox, AnOpenBottomEndsBelowTheLastRow)
{
    for (const QString &text : {kText, kDated})
        for (const int width : {2230, 3075, 5110}) {
            SCOPED_TRACE(testing::Message() << width << " / 100 mm wide, " << text.toStdString());
            TXQPDocument doc;
            doc.Clear();
            const long double height =
                doc.Canvas()->RichTextBox(12.34L, 21.5L, 12.34L + width / 100.0L, 0, text, taLeftJustify, tlTop, true,
                                          true, true, 1, 0, XQPMillimeters, TXQPClipInfo(), TXQPClipInfo(), xqpfsNone);
            const auto *box = dynamic_cast<const TXQPTextBoxObject *>(doc.CurrentPageObject()->Objects().back().get());
            ASSERT_NE(box, nullptr);
            EXPECT_NEAR(static_cast<double>(height * 100), box->FY2 - box->FY, 1);
            ASSERT_EQ(box->FX, 1234);
            ASSERT_EQ(box->FY, 2150);
            TXQPTextBoxObject deep;
            Box(deep, tlTop, width, box->FY2 - box->FY + 5000, text);
            for (const int ppi : {96, 300, 1200}) {
                EXPECT_EQ(RowsAt(*box, ppi), RowsAt(deep, ppi)) << ppi << " ppi";
                EXPECT_EQ(InkAt(*box, ppi), InkAt(deep, ppi)) << ppi << " ppi";
            }
        }
}
