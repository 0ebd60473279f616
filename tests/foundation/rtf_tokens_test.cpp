// The print tokens of a rich text, as its layout fills them in: each takes
// the format of its first letter, a value a row has room for is never
// broken, the layout is made again only when a value it shows changes, and
// a token RTF written by hand spells as a group of its own reads as the
// token.
#include <gtest/gtest.h>

#include "GdiCanvas.h"
#include "PrintTokenValues.h"
#include "RtfDraw.h"
#include "RtfReader.h"
#include "row_recorder.h"

#include <QImage>
#include <QPainter>
#include <functional>

// Readable failures: texts as UTF-8.
static void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

QString Rtf(const QString &body)
{
    return QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}"
                          "{\\f1\\fnil\\fcharset0 Liberation Serif;}}") +
           body + QStringLiteral("}");
}

TFont Arial()
{
    TFont font;
    font.SetName(QStringLiteral("Arial"));
    font.SetSize(10);
    return font;
}

// Values that count how often they are asked for.
struct TCountedValues {
    QString date = QStringLiteral("Friday, 18 December 2026");
    QString page = QStringLiteral("1");
    int asked = 0;
    TPrintTokenValue Values()
    {
        return [this](TPrintToken token) {
            ++asked;
            switch (token) {
            case ptDate:
                return date;
            case ptTime:
                return QStringLiteral("09:41");
            case ptPage:
                return page;
            case ptNumPages:
                break;
            }
            return QStringLiteral("10");
        };
    }
};

QImage Drawn(const QString &rtf, qreal width, const TPrintTokenValue &values = {})
{
    QImage image(600, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    DrawRtf(painter, TRect(0, 0, 600, 200), width, 200 * 2540.0 / 96, rtf, 96, {rtfLeft, rtfTop, rtfWordBreak}, Arial(),
            Qt::black, values);
    return image;
}

// The rows of the text laid out with the values, as drawn with them.
QStringList Rows(const QString &rtf, qreal width, const TPrintTokenValue &values = {})
{
    testsupport::RowRecorder device(600, 200, 96);
    {
        QPainter painter(&device);
        const TRtfLayout layout(rtf, width, 200 * 2540.0 / 96, Arial(), true, values);
        layout.Draw(painter, TRect(0, 0, 600, 200), 96 / 2540.0, {rtfLeft, rtfTop, rtfWordBreak}, Qt::black, values);
    }
    return device.Rows();
}

} // namespace

// A token split over runs of three formats takes the format of its first
// letter whole: it draws as the value written in that format, whatever
// format the text around it and the token's other letters have.
TEST(RtfTokens, AValueTakesTheFormatOfItsTokensFirstLetter)
{
    TCountedValues v;
    const struct {
        const char *what;
        QString token, literal;
    } cases[] = {
        {"bold and large first", QStringLiteral("\\b\\fs40 \\{DA\\b0\\fs20 TE\\}"),
         QStringLiteral("\\b\\fs40 Friday, 18 December 2026\\b0\\fs20 ")},
        {"another face first, in a group", QStringLiteral("{\\f1\\i\\fs28 \\{P}{\\ul AGE\\}}"),
         QStringLiteral("{\\f1\\i\\fs28 1}")},
        {"plain first, the rest bold", QStringLiteral("\\{NUM{\\b PAGES\\}}"), QStringLiteral("10")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString around = QStringLiteral("\\pard\\f0\\fs20 before %1 after\\par");
        const QImage filled = Drawn(Rtf(around.arg(c.token)), 150 * 2540.0 / 96, v.Values());
        EXPECT_TRUE(filled == Drawn(Rtf(around.arg(c.literal)), 150 * 2540.0 / 96));
        EXPECT_FALSE(filled == Drawn(Rtf(around.arg(c.token)), 150 * 2540.0 / 96)) << "without the values";
    }
}

// In boxes of many widths a value that fits in a row starts a row rather
// than breaking at its blanks; the rows are otherwise those of the value
// written out, and a value wider than its box breaks as that text does.
TEST(RtfTokens, AValueARowHasRoomForIsNeverBroken)
{
    TCountedValues v;
    const QString value = v.date;
    // After a blank, and glued to a word no row may break after.
    for (const QString &before : {QStringLiteral("Issued on "), QStringLiteral("Issued:")}) {
        const QString token = Rtf(QStringLiteral("\\pard\\f0\\fs20 ") + before +
                                  QStringLiteral("\\{DATE\\} by the office, \\{DATE\\}\\par"));
        const QString literal = Rtf(QStringLiteral("\\pard\\f0\\fs20 ") + before + value +
                                    QStringLiteral(" by the office, ") + value + QStringLiteral("\\par"));
        int brokenWritten = 0, tooWide = 0;
        for (int px = 40; px <= 420; px += 7) {
            const qreal width = px * 2540.0 / 96;
            SCOPED_TRACE(testing::Message() << before.toStdString() << ", " << px << " px wide");
            const QStringList written = Rows(literal, width);
            const QStringList filled = Rows(token, width, v.Values());
            EXPECT_EQ(filled.join(QString()).remove(QLatin1Char(' ')),
                      written.join(QString()).remove(QLatin1Char(' ')));
            const auto holding = [&](const QStringList &rows) {
                return std::count_if(rows.begin(), rows.end(), [&](const QString &r) { return r.contains(value); });
            };
            const bool fits =
                Rows(Rtf(QStringLiteral("\\pard\\f0\\fs20 ") + value + QStringLiteral("\\par")), width).size() == 1;
            if (fits) {
                EXPECT_EQ(holding(filled), 2) << filled.join(QLatin1Char('|')).toStdString();
                brokenWritten += holding(written) < 2;
                // Only the rows before the values end sooner.
                EXPECT_LE(filled.size(), written.size() + 2);
            } else {
                ++tooWide;
                EXPECT_EQ(filled, written) << "a value wider than its box breaks as the text written out";
            }
        }
        EXPECT_GT(brokenWritten, 5);
        EXPECT_GT(tooWide, 5);
    }
}

// A layout is drawn again for the same text in the same box while the
// values it shows stay: another page's number, date or minute lays it out
// anew; a value the text does not hold is never asked for.
TEST(RtfTokens, TheLayoutIsKeptForTheValuesItShows)
{
    const QString paged = Rtf(QStringLiteral("\\pard\\f0\\fs20 Page \\{PAGE\\} of \\{NUMPAGES\\}\\par"));
    const QString dated = Rtf(QStringLiteral("\\pard\\f0\\fs20 On \\{DATE\\}\\par"));
    const QString none = Rtf(QStringLiteral("\\pard\\f0\\fs20 No token \\{PAGES\\}\\par"));
    TCountedValues first;
    const TRtfLayout pagedLayout(paged, 5000, 2000, Arial(), true, first.Values());
    const TRtfLayout datedLayout(dated, 5000, 2000, Arial(), true, first.Values());
    const TRtfLayout noneLayout(none, 5000, 2000, Arial(), true, first.Values());
    EXPECT_EQ(first.asked, 3) << "each value the texts hold, once";

    TCountedValues same, tenth, tomorrow;
    tenth.page = QStringLiteral("10");
    tomorrow.date = QStringLiteral("Saturday, 19 December 2026");
    EXPECT_TRUE(pagedLayout.LaidOutFor(paged, 5000, 2000, Arial(), same.Values()));
    EXPECT_FALSE(pagedLayout.LaidOutFor(paged, 5000, 2000, Arial(), tenth.Values()));
    EXPECT_TRUE(pagedLayout.LaidOutFor(paged, 5000, 2000, Arial(), tomorrow.Values()));
    EXPECT_TRUE(datedLayout.LaidOutFor(dated, 5000, 2000, Arial(), tenth.Values()));
    EXPECT_FALSE(datedLayout.LaidOutFor(dated, 5000, 2000, Arial(), tomorrow.Values()));
    TCountedValues unasked;
    EXPECT_TRUE(noneLayout.LaidOutFor(none, 5000, 2000, Arial(), unasked.Values()));
    EXPECT_EQ(unasked.asked, 0);
    // Laid out with the tokens as typed, or with their values: not the same.
    EXPECT_FALSE(noneLayout.LaidOutFor(none, 5000, 2000, Arial()));
    EXPECT_FALSE(TRtfLayout(paged, 5000, 2000, Arial()).LaidOutFor(paged, 5000, 2000, Arial(), same.Values()));
}

// A token written as a group of its own reads as the token; braces that are
// letters, other words and groups that hold more stay as they are.
TEST(RtfTokens, ATokenWrittenAsAGroupReadsAsTheToken)
{
    const struct {
        QString body, read;
    } cases[] = {
        {QStringLiteral("a {DATE} b"), QStringLiteral("a {DATE} b")},
        {QStringLiteral("{\\b {PAGE}}/{NUMPAGES}"), QStringLiteral("{PAGE}/{NUMPAGES}")},
        {QStringLiteral("\\{TIME\\}"), QStringLiteral("{TIME}")},
        {QStringLiteral("\\\\{PAGE}"), QStringLiteral("\\{PAGE}")},
        {QStringLiteral("{DATE }{date}{PAGES}"), QStringLiteral("DATE datePAGES")},
        {QStringLiteral("\\'7bDATE\\'7d"), QStringLiteral("{DATE}")},
        {QStringLiteral("{\\b \\{DATE}} x"), QStringLiteral("{DATE x")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.body.toStdString());
        const QString rtf = Rtf(QStringLiteral("\\pard\\f0 ") + c.body + QStringLiteral("\\par"));
        EXPECT_EQ(RtfToPlainText(RtfTokenGroupsAsText(rtf).toLatin1()).trimmed(), c.read);
        EXPECT_EQ(RtfTokenGroupsAsText(rtf.toLatin1()), RtfTokenGroupsAsText(rtf).toLatin1());
    }
}
