// Where each letter of a text lands is the one layout's to say: on the page
// at every zoom and on paper at every resolution the ink of a text stays
// within its box's sides, give or take a device pixel, and lies where the
// page shows it, for every kind that fits itself, fitted, snug and narrow,
// with tabs and blanks, plain, bold and outlined.
#include "XQPObjects.h"
#include "ink_box.h"
#include "XQPTypes.h"
#include "text_kinds.h"
#include "text_rows_helpers.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace {

QRect InkOf(const QImage &img)
{
    return testsupport::InkBox(img, 200);
}

// The text painted by the page at a zoom, and its box there, in pixels.
struct Shown {
    QImage image;
    QRect box;
};
Shown OnThePage(TXQCustomLabel &t, RowsPage &page, int zoom)
{
    page.zoom = zoom;
    t.SetZoom(zoom);
    t.SetObjectBounds(t.LeftMM(), t.TopMM(), t.WidthMM(), t.HeightMM());
    Shown s;
    s.box = QRect(t.Left(), t.Top(), t.Width(), t.Height());
    s.image = QImage(t.Left() + t.Width() + 60, t.Top() + t.Height() + 60, QImage::Format_RGB32);
    s.image.fill(Qt::white);
    {
        QPainter painter(&s.image);
        t.PaintOn(painter);
    }
    page.zoom = 100;
    t.SetZoom(100);
    t.SetObjectBounds(t.LeftMM(), t.TopMM(), t.WidthMM(), t.HeightMM());
    return s;
}

// The printed box drawn alone at ppi, its corner Margin pixels in.
constexpr int kMargin = 40;
Shown OnPaper(TXQPTextBoxObject &box, int ppi, TXQPPreviewServices *preview = nullptr)
{
    const auto device = [ppi](int units) { return static_cast<int>(std::floor(units * ppi / 2540.0)); };
    const TPoint offset(kMargin - device(box.FX), kMargin - device(box.FY));
    Shown s;
    s.box = QRect(QPoint(UnitsToDevice(box.FX, ppi, offset.x()), UnitsToDevice(box.FY, ppi, offset.y())),
                  QPoint(UnitsToDevice(box.FX2, ppi, offset.x()) - 1, UnitsToDevice(box.FY2, ppi, offset.y()) - 1));
    s.image = QImage(s.box.right() + 2 * kMargin, s.box.bottom() + 2 * kMargin, QImage::Format_RGB32);
    s.image.fill(Qt::white);
    {
        TCanvas canvas(&s.image);
        box.Draw(canvas, ppi, offset, preview);
    }
    return s;
}

TXQPTextBoxObject &PrintedBox(const TXQPDocument &doc)
{
    const auto &objects = doc.CurrentPageObject()->Objects();
    EXPECT_EQ(objects.size(), 1u);
    return dynamic_cast<TXQPTextBoxObject &>(*objects.front());
}

std::string Where(const QRect &ink, const QRect &box)
{
    return "ink " + std::to_string(ink.left()) + ".." + std::to_string(ink.right()) + ", box " +
           std::to_string(box.left()) + ".." + std::to_string(box.right());
}

enum Fit { kFitted, kSnug, kNarrow };

} // namespace

TEST(TextInk, EveryLetterLandsInsideItsBoxAndWhereThePageShowsIt)
{
    RowsPage page;
    const char *faces[] = {"바탕", "굴림", "돋움", "Arial", "NanumGothic", "Noto Sans CJK KR", "Liberation Sans"};
    const QString texts[] = {
        QStringLiteral("Jump over the lazy dog WWW"),
        QStringLiteral("서울특별시 강남구 테헤란로 152 귀하"),
        QStringLiteral("0123456789 0123456789"),
        QStringLiteral("Donaudampfschifffahrtsgesellschaft"),
        QStringLiteral("No.\t0001\tMM 라벨"),
        QStringLiteral("  앞뒤 blanks  "),
    };
    const TObjectType kinds[] = {otLabel, otVLabel, otData, otFxLabel};
    const TAlignment aligns[] = {taLeftJustify, taCenter, taRightJustify};
    int n = 0;
    for (const char *face : faces)
        for (const int size : {6, 9, 16, 36, 72})
            for (const QString &text : texts) {
                const TObjectType kind = kinds[n % 4];
                const Fit fit = static_cast<Fit>(n / 4 % 3);
                const TAlignment align = aligns[n / 2 % 3];
                const int look = n % 5; // plain, bold, outlined
                ++n;
                SCOPED_TRACE(testing::Message() << face << " " << size << " pt, kind " << static_cast<int>(kind)
                                                << ", fit " << fit << ", aligned " << static_cast<int>(align)
                                                << ", look " << look << ": " << text.toStdString());
                auto t = MakeLaidText(kind, page, QString::fromUtf8(face), size, 30, align, tlTop, text);
                if (look == 1)
                    t->SetFontStyle(fsBold);
                if (look == 3)
                    t->SetXQFontStyle(xqfsOutLine);
                t->SetAutoSize(true);
                t->SetAutoSize(false);
                if (fit != kFitted) {
                    // Snug: a box at 97 % of its row, which the fit allowance
                    // keeps one row; narrow: a box that breaks the text.
                    const long double w = t->WidthMM() * (fit == kSnug ? 0.97L : 0.4L);
                    t->SetWordWrap(true);
                    t->SetObjectBounds(t->LeftMM(), t->TopMM(), w, t->HeightMM() * (fit == kSnug ? 1 : 6));
                }
                ASSERT_FALSE(t->Rows().isEmpty());
                for (const int zoom : {50, 75, 150, 400}) {
                    if (zoom == 400 && size > 16)
                        continue;
                    const Shown s = OnThePage(*t, page, zoom);
                    const QRect ink = InkOf(s.image);
                    ASSERT_FALSE(ink.isEmpty()) << "zoom " << zoom;
                    EXPECT_GE(ink.left(), s.box.left() - 1) << "zoom " << zoom << ": " << Where(ink, s.box);
                    EXPECT_LE(ink.right(), s.box.right() + 1) << "zoom " << zoom << ": " << Where(ink, s.box);
                }
                const auto doc = Printed(*t);
                TXQPTextBoxObject &box = PrintedBox(*doc);
                const Shown screen = OnThePage(*t, page, 100);
                const QRect onScreen = InkOf(screen.image);
                for (const int ppi : {96, 300, 1200}) {
                    if (ppi == 1200 && size > 9)
                        continue;
                    const Shown s = OnPaper(box, ppi);
                    const QRect ink = InkOf(s.image);
                    ASSERT_FALSE(ink.isEmpty()) << ppi << " ppi";
                    EXPECT_GE(ink.left(), s.box.left() - 1) << ppi << " ppi: " << Where(ink, s.box);
                    EXPECT_LE(ink.right(), s.box.right() + 1) << ppi << " ppi: " << Where(ink, s.box);
                    EXPECT_GE(ink.top(), s.box.top() - 1) << ppi << " ppi: top " << ink.top() << ", box " << s.box.top();
                    EXPECT_LE(ink.bottom(), s.box.bottom() + 1)
                        << ppi << " ppi: bottom " << ink.bottom() << ", box " << s.box.bottom() << " ("
                        << (ink.bottom() - s.box.bottom()) * 25.4 / ppi << " mm)";
                    // Every letter where the page shows it: the ink's sides
                    // and top from the box's corner, in millimetres, within
                    // 0.2 mm and a pixel of the page.
                    const qreal pageMm = 25.4 / 96, paperMm = 25.4 / ppi;
                    const qreal slack = 0.2 + pageMm + paperMm;
                    EXPECT_NEAR((ink.left() - s.box.left()) * paperMm, (onScreen.left() - screen.box.left()) * pageMm,
                                slack)
                        << ppi << " ppi";
                    EXPECT_NEAR((ink.right() - s.box.left()) * paperMm,
                                (onScreen.right() - screen.box.left()) * pageMm, slack)
                        << ppi << " ppi";
                    EXPECT_NEAR((ink.top() - s.box.top()) * paperMm, (onScreen.top() - screen.box.top()) * pageMm,
                                slack)
                        << ppi << " ppi";
                }
            }
}
