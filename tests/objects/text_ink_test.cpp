// Where each letter of a text lands is the one layout's to say: on the page
// at every zoom and on paper at every resolution the ink of a text stays
// within its box's sides, give or take a device pixel, and lies where the
// page shows it, for every kind that fits itself, fitted, snug and narrow,
// with tabs and blanks, plain, bold and outlined.
#include "Numbers.h"
#include "RtfDraw.h"
#include "XQPObjects.h"
#include "ink_box.h"
#include "ink_table.h"
#include "printed_box_ink.h"
#include "reused_image.h"
#include "row_recorder.h"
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

// The printed box drawn alone at ppi.
Shown OnPaper(TXQPTextBoxObject &box, int ppi)
{
    testsupport::TBoxOnPaper p = testsupport::PrintedBoxAlone(box, ppi);
    return {p.image, p.box};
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

// A text as the rich-text editor writes it: one face and size, bold or not,
// its tabs as tabs and every other letter beyond ASCII escaped.
QString RichOf(const QString &face, int size, bool bold, const QString &text)
{
    QString body;
    for (const QChar ch : text) {
        if (ch == QLatin1Char('\t'))
            body += QStringLiteral("\\tab ");
        else if (ch.unicode() < 0x80)
            body += ch;
        else
            body += QStringLiteral("\\u%1?").arg(static_cast<short>(ch.unicode()));
    }
    return QStringLiteral("{\\rtf1\\ansi\\ansicpg949\\deff0{\\fonttbl{\\f0\\fnil\\fcharset129 %1;}}\\pard\\f0\\fs%2%3 %4\\par}")
        .arg(face)
        .arg(size * 2)
        .arg(bold ? QStringLiteral("\\b") : QString())
        .arg(body);
}

// The text drawn into the label thumbnail at Factor pixels a millimetre, and
// its box there.
Shown InTheThumbnail(TXQCustomLabel &t, int factor)
{
    Shown s;
    const auto at = [factor](long double mm) { return static_cast<int>(Round(factor * mm)); };
    s.box = QRect(QPoint(at(t.LeftMM()), at(t.TopMM())),
                  QPoint(at(t.LeftMM() + t.WidthMM()) - 1, at(t.TopMM() + t.HeightMM()) - 1));
    static testsupport::ReusedImage store;
    s.image = store.Take(s.box.right() + 60, s.box.bottom() + 60);
    {
        TCanvas canvas(&s.image);
        t.Draw(canvas, factor);
    }
    return s;
}

} // namespace

TEST(TextInk, EveryLetterLandsInsideItsBoxAndWhereThePageShowsIt)
{
    RowsPage page;
    const TObjectType kinds[] = {otLabel, otVLabel, otData, otFxLabel};
    const TAlignment aligns[] = {taLeftJustify, taCenter, taRightJustify};
    int n = 0;
    for (const char *face : testsupport::kInkFaces)
        for (const int size : {6, 9, 16, 36, 72})
            for (const QString &text : testsupport::kInkTexts) {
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
                    // Snug: a box at 97 % of its row as boxes were fitted
                    // before (whole pixels), which the fit allowance
                    // keeps one row; narrow: a box that breaks the text.
                    const long double w = fit == kSnug ? EarlierFittedWidthMM(*t) * 0.97L : t->WidthMM() * 0.4L;
                    t->SetWordWrap(true);
                    t->SetObjectBounds(t->LeftMM(), t->TopMM(), w, t->HeightMM() * (fit == kSnug ? 1 : 6));
                }
                ASSERT_FALSE(t->Rows().isEmpty());
                const auto doc = Printed(*t);
                TXQPTextBoxObject &box = PrintedBox(*doc);
                // The rows' baselines on paper, in millimetres from the box's top.
                std::vector<qreal> paperLines;
                {
                    testsupport::RowRecorder paper(300 * 300 / 25, 300 * 300 / 25, 300);
                    {
                        TCanvas canvas(&paper);
                        box.Draw(canvas, 300, TPoint(0, 0), nullptr);
                    }
                    for (const qreal y : paper.Baselines())
                        paperLines.push_back(y * 25.4 / 300 - box.FY / 100.0);
                }
                for (const int zoom : {50, 75, 150, 400}) {
                    if (zoom == 400 && size > 16)
                        continue;
                    const Shown s = OnThePage(*t, page, zoom);
                    const QRect ink = InkOf(s.image);
                    ASSERT_FALSE(ink.isEmpty()) << "zoom " << zoom;
                    EXPECT_GE(ink.left(), s.box.left() - 1) << "zoom " << zoom << ": " << Where(ink, s.box);
                    EXPECT_LE(ink.right(), s.box.right() + 1) << "zoom " << zoom << ": " << Where(ink, s.box);
                    // Every row where paper puts it, at every zoom: its
                    // baseline within 0.2 mm and half a page pixel.
                    const qreal pageMm = 25.4 / 96 * 100 / zoom;
                    qreal top = 0;
                    const std::vector<qreal> pageLines = AtZoom(*t, page, zoom, [&] {
                        testsupport::RowRecorder screen(t->Left() + t->Width() + 200, t->Top() + t->Height() + 200,
                                                        96);
                        {
                            QPainter painter(&screen);
                            t->PaintOn(painter);
                        }
                        top = t->Top();
                        return screen.Baselines();
                    });
                    ASSERT_EQ(pageLines.size(), paperLines.size()) << "zoom " << zoom;
                    for (size_t i = 0; i < pageLines.size(); ++i)
                        EXPECT_NEAR((pageLines[i] - top) * pageMm, paperLines[i], 0.2 + pageMm / 2)
                            << "zoom " << zoom << ", row " << i;
                }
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

// The kinds the table above leaves out, and the thumbnail of every kind: a
// rich text on the page and on paper, a memo on the page (it never prints),
// and each text kind in the label thumbnail at two and five pixels a
// millimetre keep their ink within their box's sides, give or take a device
// pixel, fitted, snug and narrow.
TEST(TextInk, RichTextsMemosAndThumbnailsKeepTheirInkInTheirBox)
{
    RowsPage page;
    const TObjectType plainKinds[] = {otLabel, otVLabel, otData, otFxLabel, otMemo};
    const auto inside = [](const Shown &s, const std::string &where, int slack = 1) {
        const QRect ink = InkOf(s.image);
        ASSERT_FALSE(ink.isEmpty()) << where;
        EXPECT_GE(ink.left(), s.box.left() - slack) << where << ": " << Where(ink, s.box);
        EXPECT_LE(ink.right(), s.box.right() + slack) << where << ": " << Where(ink, s.box);
    };
    int n = 0;
    for (const char *face : testsupport::kInkFaces)
        for (const int size : {6, 9, 16, 36, 72})
            for (const QString &text : testsupport::kInkTexts) {
                const Fit fit = static_cast<Fit>(n % 3);
                const bool bold = n / 3 % 2;
                const TObjectType kind = plainKinds[n % 5];
                ++n;
                SCOPED_TRACE(testing::Message() << face << " " << size << " pt, fit " << fit << ", bold " << bold
                                                << ", kind " << static_cast<int>(kind) << ": " << text.toStdString());
                const long double share = fit == kFitted ? 1 : (fit == kSnug ? 0.97L : 0.4L);

                // Rich text: a box as wide as its longest row, or narrower,
                // as deep as its rows there.
                const QString rtf = RichOf(QString::fromUtf8(face), size, bold, text);
                TFont none;
                const qreal whole = TRtfLayout(rtf, 0, 0, none, false).Width();
                const long double width = std::ceil(whole * static_cast<qreal>(share)) / 100.0L;
                const long double depth = std::ceil(TRtfLayout(rtf, width * 100, 0, none).Height()) / 100.0L;
                auto rich = MakeKind<TXQCustomLabel>(otRichLabel, page);
                rich->SetObjectBounds(10.37L, 20.11L, width, depth);
                rich->SetCaption(rtf);
                for (const int zoom : {50, 75, 150, 400})
                    if (zoom < 400 || size <= 16)
                        inside(OnThePage(*rich, page, zoom), "rich, zoom " + std::to_string(zoom));
                const auto doc = Printed(*rich);
                for (const int ppi : {96, 300, 1200})
                    if (ppi < 1200 || size <= 9)
                        inside(OnPaper(PrintedBox(*doc), ppi), "rich, " + std::to_string(ppi) + " ppi");

                // A text of the plain kinds, fitted as its kind fits itself.
                auto t = MakeLaidText(kind, page, QString::fromUtf8(face), size, 30, taLeftJustify, tlTop, text);
                if (bold)
                    t->SetFontStyle(fsBold);
                t->SetAutoSize(true);
                t->SetAutoSize(false);
                if (fit != kFitted) {
                    t->SetWordWrap(true);
                    t->SetObjectBounds(t->LeftMM(), t->TopMM(), t->WidthMM() * share,
                                       t->HeightMM() * (fit == kSnug ? 1 : 6));
                }
                if (kind == otMemo)
                    for (const int zoom : {50, 75, 150})
                        inside(OnThePage(*t, page, zoom), "memo, zoom " + std::to_string(zoom));
                // At two pixels a millimetre a letter is drawn from its face
                // hinted at a few pixels, which reaches past its outline.
                for (const int factor : {2, 5}) {
                    inside(InTheThumbnail(*t, factor), "thumbnail at " + std::to_string(factor));
                    inside(InTheThumbnail(*rich, factor), "rich thumbnail at " + std::to_string(factor));
                }
            }
}
