// A print token's value has one room on every road, plain and rich: the
// rows are broken on the text as typed, each token one unit measured with
// the value the page shows (a print's first page), and each device fills its
// own values into those rows. A value is never cut and never moved to a row
// the box does not show: where it is wider than its row's room it is
// narrowed into the box. Read back from a PDF of a hundred pages: every
// value whole on sheets 1, 10 and 100, every letter's ink inside its box.
#include "PrintTokens.h"
#include "RtfDraw.h"
#include "TextRows.h"
#include "objects_test_helpers.h"
#include "pdf_readback.h"
#include "text_rows_helpers.h"

#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTime>
#include <algorithm>
#include <cmath>
#include <vector>
#include <gtest/gtest.h>

namespace {

const QString kFace = QStringLiteral("Arial");
constexpr int kSize = 10;
constexpr int kPages = 100;
const int kSheets[] = {1, 10, 100};

// A text as RTF in the face and size, its braces escaped as the editor
// writes them, its other letters as unicode escapes.
QString AsRtf(const QString &text)
{
    QString body;
    for (const QChar c : text) {
        if (c == QLatin1Char('{') || c == QLatin1Char('}') || c == QLatin1Char('\\'))
            body += QLatin1Char('\\') + QString(c);
        else if (c.unicode() < 0x80)
            body += c;
        else
            body += QStringLiteral("\\u%1?").arg(static_cast<qint16>(c.unicode()));
    }
    return QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 ") + kFace +
           QStringLiteral(";}}\\pard\\f0\\fs%1 ").arg(kSize * 2) + body + QStringLiteral("\\par}");
}

TFont Face()
{
    TFont font;
    font.SetName(kFace);
    font.SetSize(kSize);
    return font;
}

// How wide the text's one row is where the page shows it, 1/100 mm.
qreal PageOneWidth(const QString &text, bool rich)
{
    if (rich)
        return TRtfLayout(AsRtf(text), 0, 0, Face(), false, FirstPageTokenValues()).Width();
    return TTextRowMeasure::Of(kFace, kSize, 0)->ShownWidth(text);
}

enum TBox {
    // Auto-sized to its text.
    bxAuto,
    // Sized by hand round what the page shows, with a little to spare.
    bxHand,
    // As wide as what the page shows, to the hundredth of a millimetre.
    bxSnug,
    // As wide as the text with its tokens as typed, as boxes were fitted
    // before: a date's value is far wider than its token.
    bxTyped,
};

struct TCase {
    bool rich;
    QString text;
    TBox box;
    // One row high, or several rows high with a word before the tokens
    // that does not share its row with all of them.
    bool severalRows;
    QString Caption() const
    {
        const QString typed = severalRows ? QStringLiteral("A ") + text : text;
        return rich ? AsRtf(typed) : typed;
    }
    std::string Name() const
    {
        static const char *boxes[] = {"auto-sized", "sized by hand", "snug", "fitted to the typed tokens"};
        return (rich ? "rich " : "plain ") + text.toStdString() + ", " + boxes[box] +
               (severalRows ? ", several rows" : ", one row");
    }
};

const QString kTokenTexts[] = {QStringLiteral("No.{PAGE}"), QStringLiteral("{PAGE}/{NUMPAGES}"),
                          QStringLiteral("Page {PAGE} of {NUMPAGES}"), QStringLiteral("작성일 {DATE}"),
                          QStringLiteral("시각 {TIME}")};

std::vector<TCase> Cases()
{
    std::vector<TCase> cases;
    for (const bool rich : {false, true})
        for (const QString &text : kTokenTexts)
            for (const TBox box : {bxAuto, bxHand, bxSnug, bxTyped})
                for (const bool several : {false, true})
                    // A rich text has no auto size, and none was fitted to
                    // its tokens as typed.
                    if (!(rich && (box == bxAuto || box == bxTyped)))
                        cases.push_back({rich, text, box, several});
    return cases;
}

// The text printed with page Page's values, blanks as one.
QStringList Expected(const TCase &c, int page, const QStringList &times)
{
    QStringList out;
    for (const QString &time : times) {
        QString shown = c.text;
        shown.replace(QLatin1String("{PAGE}"), QString::number(page))
            .replace(QLatin1String("{NUMPAGES}"), QString::number(kPages))
            .replace(QLatin1String("{DATE}"), FirstPageTokenValues()(ptDate))
            .replace(QLatin1String("{TIME}"), time);
        out << (c.severalRows ? QStringLiteral("A ") + shown : shown).simplified();
    }
    return out;
}

// Where a case's object lies on the page: a slot of a grid, mm.
QRectF Slot(size_t index)
{
    return QRectF(8 + static_cast<qreal>(index % 3) * 66, 8 + static_cast<qreal>(index / 3) * 14, 62, 13);
}

} // namespace

TEST(TokenRoom, EveryValuePrintsWholeInsideItsBoxOnEverySheet)
{
    RowsPage page;
    const std::vector<TCase> cases = Cases();
    ASSERT_LE(cases.size(), 60u) << "more than an A4 page holds";
    const qreal rowHeight = TTextRowMeasure::Of(kFace, kSize, 0)->RowHeight();
    std::vector<std::unique_ptr<TXQCustomLabel>> texts;
    for (size_t i = 0; i < cases.size(); ++i) {
        const TCase &c = cases[i];
        auto t = MakeKind<TXQCustomLabel>(c.rich ? otRichLabel : otLabel, page);
        t->SetFontName(kFace);
        t->SetFontSize(kSize);
        const qreal oneRow = PageOneWidth(c.text, c.rich);
        const qreal typed = TTextRowMeasure::Of(kFace, kSize, 0)->Width(c.text);
        const long double width = c.box == bxHand    ? static_cast<long double>(oneRow) / 100 + 0.3L
                                  : c.box == bxSnug  ? std::ceil(oneRow) / 100.0L
                                  : c.box == bxTyped ? std::ceil(typed) / 100.0L
                                                     : 30.0L;
        const long double height = c.severalRows ? 12.0L : static_cast<long double>(rowHeight) / 100 + 0.3L;
        const QRectF slot = Slot(i);
        t->SetObjectBounds(slot.left(), slot.top(), width, height);
        t->SetCaption(c.Caption());
        if (c.box == bxAuto)
            t->SetAutoSize(true);
        texts.push_back(std::move(t));
    }

    // A print of a hundred pages, each text on pages 1, 10 and 100.
    TXQPDocument doc;
    doc.Clear();
    doc.Header()->SetVisible(false);
    doc.Footer()->SetVisible(false);
    std::vector<QRectF> boxes(cases.size());
    const QStringList times = {QTime::currentTime().toString(QStringLiteral("hh:mm"))};
    for (int p = 1; p <= kPages; ++p) {
        if (p > 1)
            doc.NewPage();
        if (std::find(std::begin(kSheets), std::end(kSheets), p) == std::end(kSheets))
            continue;
        for (auto &t : texts)
            t->Print(*doc.Canvas(), 0, 0, 0, 0);
    }
    // Where each box was recorded, mm.
    {
        doc.FirstPage();
        size_t k = 0;
        for (const auto &o : doc.CurrentPageObject()->Objects())
            if (const auto *box = dynamic_cast<const TXQPTextBoxObject *>(o.get()); box && k < boxes.size())
                boxes[k++] = QRectF(QPointF(box->FX / 100.0, box->FY / 100.0), QPointF(box->FX2 / 100.0, box->FY2 / 100.0));
        ASSERT_EQ(k, cases.size());
    }
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("tokens.pdf"));
    ASSERT_TRUE(testsupport::PrintA4Pdf(doc, pdf, 300));
    const QStringList timesAfter = times + QStringList{QTime::currentTime().toString(QStringLiteral("hh:mm"))};

    constexpr int kPpi = 150;
    const qreal pxPerMm = kPpi / 25.4;
    for (const int sheet : kSheets) {
        bool ran = false;
        const std::vector<testsupport::PdfWord> words = testsupport::PdfWords(pdf, sheet, &ran);
        ASSERT_TRUE(ran);
        const QImage image = testsupport::RenderPdfPage(pdf, kPpi, sheet, {QStringLiteral("-gray")});
        ASSERT_FALSE(image.isNull());
        for (size_t i = 0; i < cases.size(); ++i) {
            const TCase &c = cases[i];
            SCOPED_TRACE(testing::Message() << c.Name() << ", sheet " << sheet);
            const QRectF box = boxes[i];
            // The words whose middle lies in the case's slot, in reading order.
            std::vector<testsupport::PdfWord> mine;
            for (const testsupport::PdfWord &w : words)
                if (Slot(i).adjusted(-1, -1, 1, 1).contains(w.Middle()))
                    mine.push_back(w);
            std::sort(mine.begin(), mine.end(), [](const auto &a, const auto &b) {
                return std::abs(a.yMm - b.yMm) > 1 ? a.yMm < b.yMm : a.xMm < b.xMm;
            });
            QStringList read;
            for (const testsupport::PdfWord &w : mine) {
                read << w.text;
                EXPECT_GE(w.xMm, box.left() - 0.15) << w.text.toStdString();
                EXPECT_LE(w.xMm + w.widthMm, box.right() + 0.15) << w.text.toStdString();
            }
            EXPECT_TRUE(Expected(c, sheet, timesAfter).contains(read.join(QLatin1Char(' '))))
                << "read \"" << read.join(QLatin1Char(' ')).toStdString() << "\" in a box " << box.width() << " x "
                << box.height() << " mm, expected \"" << Expected(c, sheet, times).constFirst().toStdString() << "\"";
            // No ink outside the box within the slot, two pixels of
            // smoothing and hinting allowed.
            const QRect inner((box.left() - 0.35) * pxPerMm, (box.top() - 0.35) * pxPerMm,
                              (box.width() + 0.7) * pxPerMm, (box.height() + 0.7) * pxPerMm);
            const QRectF s = Slot(i).adjusted(-1, -0.5, 1, 0.5);
            const QRect outer(s.left() * pxPerMm, s.top() * pxPerMm, s.width() * pxPerMm, s.height() * pxPerMm);
            int outside = 0, inside = 0;
            QPoint first;
            for (int y = std::max(0, outer.top()); y <= std::min(image.height() - 1, outer.bottom()); ++y)
                for (int x = std::max(0, outer.left()); x <= std::min(image.width() - 1, outer.right()); ++x)
                    if (qGray(image.pixel(x, y)) < 128) {
                        if (!inner.contains(x, y) && outside++ == 0)
                            first = QPoint(x, y);
                        else if (inner.contains(x, y))
                            ++inside;
                    }
            EXPECT_GT(inside, 0);
            EXPECT_EQ(outside, 0) << "ink beside the box, the first " << (first.x() - inner.left()) / pxPerMm << ", "
                                  << (first.y() - inner.top()) / pxPerMm << " mm from the box's top left";
        }
    }
}
