// A rich text shows the values of the print tokens it holds however its RTF
// spells them: with escaped braces as the editor writes them, split over
// runs and groups of other formats, as hex or unicode escapes, or as a
// group of its own as RTF written by hand has it. The page shows the first
// page's values; paper and the PDF show those of the page the text lies on,
// each value whole in one row.
#include "PrintTokens.h"
#include "RtfDraw.h"
#include "objects_test_helpers.h"
#include "pdf_readback.h"
#include "row_recorder.h"
#include "text_rows_helpers.h"

#include <QDate>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTime>
#include <functional>
#include <gtest/gtest.h>

namespace {

const QString kDatedFonts = QStringLiteral("{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}{\\f1\\fnil\\fcharset129 굴림;}"
                                           "{\\f2\\fnil\\fcharset129 바탕;}}");

QString DatedRtf(const QString &body)
{
    return QStringLiteral("{\\rtf1\\ansi\\ansicpg949\\deff0") + kDatedFonts + body + QStringLiteral("}");
}

// "작성일 <token> 발행" in 10 pt 굴림, the token spelled by Spell.
QString Dated(const QString &token)
{
    return DatedRtf(QStringLiteral("\\pard\\f1\\fs20 작성일 ") + token + QStringLiteral(" 발행\\par"));
}

QString Escaped(const QString &token)
{
    return QString(token)
        .replace(QLatin1String("{"), QLatin1String("\\{"))
        .replace(QLatin1String("}"), QLatin1String("\\}"));
}

// The ways RTF writes a token's letters.
const struct {
    const char *what;
    std::function<QString(const QString &)> spell;
} kSpellings[] = {
    {"escaped braces", Escaped},
    {"split over runs",
     [](const QString &t) {
         return Escaped(t.left(3)) + QStringLiteral("\\f2\\fs24\\b ") + Escaped(t.mid(3)) +
                QStringLiteral("\\b0\\f1\\fs20 ");
     }},
    {"split over groups",
     [](const QString &t) {
         return QStringLiteral("{\\i ") + Escaped(t.left(3)) + QStringLiteral("}{\\ul ") + Escaped(t.mid(3)) +
                QStringLiteral("}");
     }},
    {"hex escapes",
     [](const QString &t) {
         return QString(t)
             .replace(QLatin1String("{"), QLatin1String("\\'7b"))
             .replace(QLatin1String("}"), QLatin1String("\\'7d"));
     }},
    {"unicode escapes",
     [](const QString &t) {
         return QString(t)
             .replace(QLatin1String("{"), QLatin1String("\\u123?"))
             .replace(QLatin1String("}"), QLatin1String("\\u125?"));
     }},
    {"a group of its own", [](const QString &t) { return t; }},
};

QString Today()
{
    return QLocale::system().toString(QDate::currentDate(), QLocale::LongFormat);
}

QString Now()
{
    return QTime::currentTime().toString(QStringLiteral("hh:mm"));
}

const QString kTokens[] = {QStringLiteral("{DATE}"), QStringLiteral("{TIME}"), QStringLiteral("{PAGE}"),
                           QStringLiteral("{NUMPAGES}")};

// The value a token shows on page `page` of `pages`; the time may pass a
// minute while the text is drawn, so both minutes are allowed.
QStringList Expected(const QString &token, int page, int pages, const QString &timeBefore)
{
    if (token == kTokens[0])
        return {Today()};
    if (token == kTokens[1])
        return {timeBefore, Now()};
    return {QString::number(token == kTokens[2] ? page : pages)};
}

// The object printed on the last of `pages` pages, as printing records it.
std::unique_ptr<TXQPDocument> PrintedOnLastPage(TXQGraphic &obj, int pages)
{
    auto doc = std::make_unique<TXQPDocument>();
    doc->Clear();
    doc->Header()->SetVisible(false);
    doc->Footer()->SetVisible(false);
    while (doc->NumPages() < pages)
        doc->NewPage();
    obj.Print(*doc->Canvas(), 0, 0, 0, 0);
    return doc;
}

// The rows a device of `ppi` draws of the document's current page, its
// tokens resolved by the document.
QStringList RowsOnPaperOf(TXQPDocument &doc, int ppi)
{
    testsupport::RowRecorder device(300 * ppi / 25, 300 * ppi / 25, ppi);
    {
        TCanvas canvas(&device);
        for (const auto &o : doc.CurrentPageObject()->Objects())
            o->Draw(canvas, ppi, TPoint(0, 0), &doc);
    }
    return device.Rows();
}

// How many of the rows hold one of the values whole, its blanks ordinary
// ones (a PDF reader may set a few of them apart).
int RowsHolding(const QStringList &rows, const QStringList &values)
{
    static const QRegularExpression blanks(QStringLiteral(" +"));
    int n = 0;
    for (const QString &row : rows) {
        const QString simple = QString(row).replace(blanks, QStringLiteral(" "));
        n += std::any_of(values.begin(), values.end(), [&](const QString &v) { return simple.contains(v); });
    }
    return n;
}

TFont Gulim()
{
    TFont font;
    font.SetName(QStringLiteral("굴림"));
    font.SetSize(10);
    return font;
}

// A box as wide as the date alone and 3 mm more: "작성일 " and the date do
// not fit in one row, so a break at the first blank that fits would fall
// inside the date.
long double BoxWidth()
{
    return static_cast<long double>(TRtfLayout(Dated(Today()), 0, 0, Gulim(), false).Width() -
                                    TRtfLayout(Dated(QString()), 0, 0, Gulim(), false).Width()) /
               100 +
           3;
}

} // namespace

// Every spelling of every token, on a print's only page and on page 10 of
// 10: the page (first-page values), paper at two resolutions and the PDF
// read back show the value, not the token, whole in one row.
TEST(RichTokens, EverySpellingOfATokenShowsItsValueWholeInOneRow)
{
    RowsPage page;
    const long double width = BoxWidth();
    // The rule matters here: the date written out in the text breaks in
    // this box.
    {
        auto literal = MakeKind<TXQCustomLabel>(otRichLabel, page);
        literal->SetObjectBounds(10, 20, width, 30);
        literal->SetCaption(Dated(Today()));
        const QStringList rows = RowsOnThePage(*literal, page, 100);
        ASSERT_EQ(RowsHolding(rows, {Today()}), 0) << rows.join(QLatin1Char('|')).toStdString();
    }
    for (const auto &spelling : kSpellings)
        for (const QString &token : kTokens)
            for (const int pages : {1, 10}) {
                SCOPED_TRACE(testing::Message()
                             << spelling.what << ", " << token.toStdString() << ", page " << pages << " of " << pages);
                const QString timeBefore = Now();
                auto t = MakeKind<TXQCustomLabel>(otRichLabel, page);
                t->SetObjectBounds(10, 20, width, 30);
                const QString caption = Dated(spelling.spell(token));
                t->SetCaption(caption);
                const QString word = token.mid(1, token.size() - 2);

                if (pages == 1) {
                    const QStringList shown = RowsOnThePage(*t, page, 100);
                    EXPECT_EQ(RowsHolding(shown, Expected(token, 1, 1, timeBefore)), 1)
                        << shown.join(QLatin1Char('|')).toStdString();
                    EXPECT_FALSE(shown.join(QString()).contains(word)) << shown.join(QLatin1Char('|')).toStdString();
                }
                const auto doc = PrintedOnLastPage(*t, pages);
                // Each device fills the time in as it draws: the minutes
                // allowed run up to the end of each drawing.
                for (const int ppi : {300, 1200}) {
                    const QStringList rows = RowsOnPaperOf(*doc, ppi);
                    EXPECT_EQ(RowsHolding(rows, Expected(token, pages, pages, timeBefore)), 1)
                        << ppi << " ppi: " << rows.join(QLatin1Char('|')).toStdString();
                    EXPECT_FALSE(rows.join(QString()).contains(word)) << rows.join(QLatin1Char('|')).toStdString();
                }
                QTemporaryDir dir;
                const QString pdf = dir.filePath(QStringLiteral("tokens.pdf"));
                ASSERT_TRUE(testsupport::PrintA4Pdf(*doc, pdf, 300));
                const QString text = testsupport::PdfText(pdf, pages, pages);
                ASSERT_FALSE(text.isNull());
                const QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
                EXPECT_EQ(RowsHolding(lines, Expected(token, pages, pages, timeBefore)), 1) << text.toStdString();
                EXPECT_FALSE(text.contains(word)) << text.toStdString();
                EXPECT_FALSE(text.contains(QChar::LineSeparator)) << text.toStdString();
                EXPECT_TRUE(text.contains(QStringLiteral("작성일"))) << text.toStdString();
                // Drawing and printing leave the text as it was typed.
                EXPECT_EQ(t->Caption(), caption);
            }
}
