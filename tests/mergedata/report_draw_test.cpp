// The data-list report laid out on a preview document and printed to PDF,
// read back with pdftotext.
#include "ReportDraw.h"
#include "TextRows.h"
#include "XQPDocument.h"
#include "XQPObjects.h"
#include "XQPPage.h"
#include "XQPPrint.h"
#include "pdf_readback.h"
#include "pdf_tools.h"
#include "ink_box.h"
#include "ink_table.h"
#include "printed_box_ink.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

class MembersDouble : public IReportRows {
public:
    explicit MembersDouble(int n) : m_n(n) {}
    QHash<int, QString> addresses; // rows whose 주소 is given here
    int Count() const override { return m_n; }
    bool HasField(const QString &f) const override
    {
        return f == QStringLiteral("이름") || f == QStringLiteral("주소") || f == QStringLiteral("메모")
               || f == QStringLiteral("번호");
    }
    QString Value(int row, const QString &f) const override
    {
        if (f == QStringLiteral("이름"))
            return QStringLiteral("회원%1").arg(row + 1, 3, 10, QLatin1Char('0'));
        if (f == QStringLiteral("주소") && addresses.contains(row))
            return addresses.value(row);
        if (f == QStringLiteral("주소"))
            return QStringLiteral("서울시 %1번지").arg(row + 1);
        if (f == QStringLiteral("메모"))
            return QStringLiteral("memo%1").arg(row + 1);
        return QStringLiteral("no%1").arg(row + 1);
    }

private:
    int m_n;
};

TXQColumnInfo Column(const QString &field, const QString &title, long double width)
{
    TXQColumnInfo c = DefaultColumnInfo(field);
    c.ColumnHeaderName = title;
    c.ColumnWidth = width;
    c.Font.Name = QStringLiteral("NanumGothic");
    return c;
}

struct Report {
    TXQPreviewInfo info;
    TReportColumns columns;
    Report()
    {
        SetDefaultPreviewInfo(info);
        info.HeaderCaption = QStringLiteral("고객목록");
        info.HeaderFont.Name = info.FooterFont.Name = info.ColumnHeaderFont.Name = QStringLiteral("NanumGothic");
        info.FooterCaption = QStringLiteral("Page {PAGE} / {NUMPAGES}");
        // The third column crosses the right edge: cut there, and the fourth never shows.
        columns = {Column(QStringLiteral("이름"), QStringLiteral("NameTitle"), 40),
                   Column(QStringLiteral("주소"), QStringLiteral("AddrTitle"), 60),
                   Column(QStringLiteral("메모"), QStringLiteral("MemoTitle"), 200),
                   Column(QStringLiteral("번호"), QStringLiteral("NoTitle"), 20)};
    }
};

// The document printed onto A4 into a PDF and its text read back.
QString PrintedText(TXQPDocument &doc, const QString &pdf)
{
    TXQPPdfTarget target(pdf, 210, 297, 300);
    doc.SetPrintTarget(&target);
    EXPECT_TRUE(doc.DirectPrint());
    doc.SetPrintTarget(nullptr);
    return testsupport::PdfText(pdf);
}

} // namespace

TEST(ReportDraw, PagesHeadingBandsCutColumnAndEveryMemberOnceInThePdf)
{
    Report r;
    TXQPDocument doc;
    MembersDouble members(150);
    const TReportRun run = DrawReport(doc, r.info, r.columns, members, false);
    EXPECT_EQ(run.rows, 150);
    EXPECT_FALSE(run.aborted);
    ASSERT_GE(run.pages, 3);
    EXPECT_EQ(doc.NumPages(), run.pages);
    EXPECT_EQ(r.info.RowHeight, 4) << "the setting is not overwritten by the last row";
    EXPECT_GT(run.lastRowHeight, 2);

    QTemporaryDir dir;
    const QString text = PrintedText(doc, qEnvironmentVariableIsSet("REPORT_PDF") ? qEnvironmentVariable("REPORT_PDF") : dir.filePath(QStringLiteral("report.pdf")));
    const QStringList pages = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), run.pages);
    for (int p = 0; p < pages.size(); ++p) {
        EXPECT_TRUE(pages[p].contains(QStringLiteral("고객목록"))) << p;
        for (const char *title : {"NameTitle", "AddrTitle", "MemoTitle"})
            EXPECT_EQ(pages[p].count(QString::fromLatin1(title)), 1) << p << title;
        EXPECT_FALSE(pages[p].contains(QStringLiteral("NoTitle"))) << p;
        // pdftotext gives the footer's narrow blanks as control characters.
        static const QRegularExpression blanks(QStringLiteral("[\\s\\x01]"));
        EXPECT_TRUE(QString(pages[p]).remove(blanks).contains(QStringLiteral("Page%1/%2").arg(p + 1).arg(run.pages)))
            << p;
    }
    for (int m = 1; m <= 150; ++m) {
        const QString name = QStringLiteral("회원%1").arg(m, 3, 10, QLatin1Char('0'));
        EXPECT_EQ(text.count(name), 1) << m;
        EXPECT_FALSE(text.contains(QStringLiteral("no%1 ").arg(m)));
    }
}

TEST(ReportDraw, SinglePageAndAbort)
{
    Report r;
    MembersDouble members(150);
    TXQPDocument doc;
    const TReportRun single = DrawReport(doc, r.info, r.columns, members, true);
    EXPECT_EQ(single.pages, 1);
    EXPECT_EQ(doc.NumPages(), 1);
    EXPECT_GT(single.rows, 20);
    EXPECT_LT(single.rows, 150);

    int calls = 0;
    const TReportRun stopped = DrawReport(doc, r.info, r.columns, members, false, [&](int page, int recNo, int total) {
        ++calls;
        EXPECT_EQ(page, 1);
        EXPECT_EQ(total, 150);
        return recNo == 5;
    });
    EXPECT_TRUE(stopped.aborted);
    EXPECT_EQ(stopped.rows, 5);
    EXPECT_EQ(calls, 5);
    EXPECT_EQ(doc.NumPages(), 1);

    // With no member the heading band stands alone.
    MembersDouble none(0);
    const TReportRun empty = DrawReport(doc, r.info, r.columns, none, false);
    EXPECT_EQ(empty.rows, 0);
    EXPECT_EQ(doc.NumPages(), 1);
}

// A member taller than a page goes on on the next pages: every line and
// every word of it printed once and in order, under each page's heading
// band, with the members before and after it in their places.
TEST(ReportDraw, MemberTallerThanAPageGoesOnOnTheNextPages)
{
    // Words one to a line (two never fit the column) and lines of their own:
    // the count of lines is the same at every resolution.
    QStringList lines, words;
    for (int i = 1; i <= 130; ++i) {
        lines << QStringLiteral("L%1").arg(i, 3, 10, QLatin1Char('0'));
        words << QStringLiteral("W%1-wwwwwwwwwwwwwwww").arg(i, 3, 10, QLatin1Char('0'));
    }
    const struct {
        const char *what;
        QString address;
        QStringList pieces;
    } cases[] = {{"lines", lines.join(QLatin1Char('\n')), lines}, {"words", words.join(QLatin1Char(' ')), words}};
    for (const auto &k : cases) {
        SCOPED_TRACE(k.what);
        Report r;
        MembersDouble members(5);
        members.addresses[2] = k.address;
        TXQPDocument doc;
        const TReportRun run = DrawReport(doc, r.info, r.columns, members, false);
        EXPECT_EQ(run.rows, 5);
        ASSERT_GE(run.pages, 3);
        EXPECT_LT(run.lastRowHeight, 20);

        QTemporaryDir dir;
        const QString text = PrintedText(doc, qEnvironmentVariableIsSet("REPORT_PDF")
                                                  ? qEnvironmentVariable("REPORT_PDF") + QLatin1String(k.what)
                                                  : dir.filePath(QStringLiteral("tall.pdf")));
        const QStringList pages = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
        ASSERT_EQ(pages.size(), run.pages);
        for (const QString &page : pages)
            EXPECT_EQ(page.count(QStringLiteral("AddrTitle")), 1);
        qsizetype at = text.indexOf(QStringLiteral("회원003"));
        ASSERT_GT(at, text.indexOf(QStringLiteral("회원002")));
        for (const QString &piece : k.pieces) {
            EXPECT_EQ(text.count(piece), 1) << piece.toStdString();
            const qsizetype next = text.indexOf(piece);
            EXPECT_GT(next, at) << piece.toStdString() << " out of order";
            at = std::max(at, next);
        }
        EXPECT_GT(text.indexOf(QStringLiteral("회원004")), at);
        EXPECT_TRUE(pages.last().contains(QStringLiteral("회원005")));

        // Only the first page: a member that does not fit after others waits
        // for the next page, which is not built; a first member taller than
        // the page shows the part that fits.
        const TReportRun waits = DrawReport(doc, r.info, r.columns, members, true);
        EXPECT_EQ(waits.pages, 1);
        EXPECT_EQ(waits.rows, 2);
        MembersDouble tallFirst(3);
        tallFirst.addresses[0] = k.address;
        const TReportRun single = DrawReport(doc, r.info, r.columns, tallFirst, true);
        EXPECT_EQ(single.pages, 1);
        EXPECT_EQ(doc.NumPages(), 1);
        EXPECT_EQ(single.rows, 1);
        const QString first = PrintedText(doc, dir.filePath(QStringLiteral("single.pdf")));
        EXPECT_TRUE(first.contains(k.pieces.first()));
        EXPECT_FALSE(first.contains(k.pieces.last()));
        EXPECT_FALSE(first.contains(QStringLiteral("회원002")));
    }
}

namespace {

// Values that run over many pages: rows forced by bars and nothing else
// (10,000 letters of "| "), numbered rows forced by bars, and Hangul words
// that the column breaks by its width.
struct LongValue {
    const char *what;
    QString value;
    QStringList pieces; // what must be printed once each, in order
};

std::vector<LongValue> LongValues()
{
    QStringList rows, words;
    for (int i = 1; i <= 1500; ++i)
        rows << QStringLiteral("R%1").arg(i, 4, 10, QLatin1Char('0'));
    for (int i = 1; i <= 2000; ++i)
        words << QStringLiteral("가나%1다라").arg(i, 4, 10, QLatin1Char('0'));
    return {{"bars", QStringLiteral("| ").repeated(5000), {}},
            {"rows", rows.join(QLatin1Char('|')), rows},
            {"words", words.join(QLatin1Char(' ')), words}};
}

// The rows the 주소 column breaks a value into, all of them.
int WholeRows(const QString &value)
{
    QStringList rows;
    // The column runs from 58 to 118 mm: 6000 hundredths of a millimetre.
    BreakTextLines(SplitSourceLines(value), rows, *TTextRowMeasure::Of(QStringLiteral("NanumGothic"), 9, 0), 6000, true);
    return static_cast<int>(rows.size());
}

} // namespace

// A value that runs over pages is broken into rows once, each page taking
// the rows it shows: the rows the whole report breaks are those of the
// value once and a few a page more, however long the value. Every row is
// printed once, in order, under each page's heading band, with the members
// before and after it in their places.
TEST(ReportDraw, ALongValueIsBrokenOnlyAsFarAsEachPageShowsIt)
{
    for (const LongValue &k : LongValues()) {
        SCOPED_TRACE(k.what);
        Report r;
        MembersDouble members(5);
        members.addresses[2] = k.value;
        const int whole = WholeRows(k.value);
        TXQPDocument doc;
        const qint64 before = TextRowsBroken();
        const TReportRun run = DrawReport(doc, r.info, r.columns, members, false);
        const qint64 broken = TextRowsBroken() - before;
        EXPECT_EQ(run.rows, 5);
        EXPECT_GT(run.pages, whole / 80) << "a page holds no more rows than fit on it";
        EXPECT_LE(run.pages, whole / 40 + 2);
        EXPECT_LE(broken, whole + 10 * run.pages + 100) << whole << " rows over " << run.pages << " pages";

        QTemporaryDir dir;
        const QString text = PrintedText(doc, dir.filePath(QStringLiteral("long.pdf")));
        const QStringList pages = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
        ASSERT_EQ(pages.size(), run.pages);
        for (const QString &page : pages)
            EXPECT_EQ(page.count(QStringLiteral("AddrTitle")), 1);
        qsizetype at = text.indexOf(QStringLiteral("회원003"));
        ASSERT_GT(at, text.indexOf(QStringLiteral("회원002")));
        int missing = 0;
        for (const QString &piece : k.pieces) {
            const qsizetype next = text.indexOf(piece, at);
            if (text.count(piece) != 1 || next < 0)
                ++missing;
            at = std::max(at, next);
        }
        EXPECT_EQ(missing, 0) << "rows not printed once in order";
        EXPECT_GT(text.indexOf(QStringLiteral("회원004")), at);
        EXPECT_TRUE(pages.last().contains(QStringLiteral("회원005")));
    }
}

namespace {

// The text boxes a page of the document holds.
std::vector<const TXQPTextBoxObject *> TextBoxes(const TXQPDocument &doc, int page)
{
    std::vector<const TXQPTextBoxObject *> boxes;
    for (const auto &o : doc.Page(page)->Objects())
        if (const auto *t = dynamic_cast<const TXQPTextBoxObject *>(o.get()))
            boxes.push_back(t);
    return boxes;
}

} // namespace

// A value that runs over pages leaves each page the rows the page has room
// for above its bottom limit (the bottom margin and 9 mm), not one more, and
// the part of it a page prints ends at its last letter: the bar or blank
// that ended that row is no letter of it. In the default font and in the
// least the font dialog gives; a value of rows between bars and one of
// words.
TEST(ReportDraw, EachPageTakesTheRowsItHasRoomForWithoutTheBarThatEndsThem)
{
    for (const int size : {9, kReportFontSizeMin})
        for (const LongValue &k : LongValues()) {
            if (QByteArray(k.what) == "bars")
                continue;
            SCOPED_TRACE(testing::Message() << k.what << " at " << size << " pt");
            Report r;
            for (TXQColumnInfo &c : r.columns)
                c.Font.Size = size;
            MembersDouble members(3);
            members.addresses[1] = k.value;
            TXQPDocument doc;
            const TReportRun run = DrawReport(doc, r.info, r.columns, members, false);
            ASSERT_GE(run.pages, size == 9 ? 3 : 1);
            const int bottomLimit =
                static_cast<int>((doc.PageHeight().AsMillimeters() - (r.info.BottomMargin + 9)) * 100 + 0.5L);
            const int rowHeight = static_cast<int>(TTextRowMeasure::Of(QStringLiteral("NanumGothic"), size, 0)->RowHeight());
            std::vector<int> bottoms; // of each page's part, in order
            QString printed;
            for (int p = 0; p < doc.NumPages(); ++p) {
                for (const TXQPTextBoxObject *t : TextBoxes(doc, p)) {
                    if (!t->FCaption.startsWith(k.pieces.first().left(1)) || t->FCaption.size() < 40)
                        continue; // not a part of the long value
                    SCOPED_TRACE(testing::Message() << "page " << p + 1);
                    bottoms.push_back(t->FY2);
                    printed += t->FCaption + QLatin1Char(' ');
                    EXPECT_FALSE(t->FCaption.endsWith(QLatin1Char('|'))) << t->FCaption.right(20).toStdString();
                    EXPECT_FALSE(t->FCaption.back().isSpace());
                    EXPECT_LE(t->FY2, bottomLimit) << "a row past the page's room";
                }
            }
            ASSERT_FALSE(bottoms.empty());
            // A page the value goes on from is full: no row more would fit.
            for (size_t i = 0; i + 1 < bottoms.size(); ++i)
                EXPECT_GT(bottoms[i] + rowHeight, bottomLimit - 2) << "a row that fitted went to the next page";
            // Every piece printed once, in order.
            qsizetype at = 0;
            for (const QString &piece : k.pieces) {
                const qsizetype next = printed.indexOf(piece, at);
                EXPECT_GE(next, at) << piece.toStdString();
                at = std::max(at, next);
            }
        }
}

// Columns past what a page holds (one a millimetre between the margins, and
// one more) print nothing, however many there are: empty columns without a
// gap, which stand on one another, a thousand of them, print the titles and
// cells of the first 181 on an A4 page, each member's cell once each.
TEST(ReportDraw, ColumnsBeyondWhatAPageHoldsPrintNothing)
{
    for (const int count : {100, 181, 182, 1000}) {
        SCOPED_TRACE(count);
        Report r;
        TReportColumns columns;
        for (int i = 0; i < count; ++i) {
            TXQColumnInfo c = Column(QStringLiteral("이름"), QStringLiteral("T"), 0);
            c.ColumnMargin = 0;
            columns.push_back(c);
        }
        MembersDouble members(2);
        TXQPDocument doc;
        DrawReport(doc, r.info, columns, members, false);
        const int held = std::min(count, ReportColumnsAPageHolds(doc.PageWidth().AsMillimeters() - 30));
        EXPECT_EQ(held, std::min(count, 181));
        int titles = 0, cells = 0;
        for (const TXQPTextBoxObject *t : TextBoxes(doc, 0)) {
            titles += t->FCaption == QStringLiteral("T");
            cells += t->FCaption.startsWith(QStringLiteral("회원"));
        }
        EXPECT_EQ(titles, held);
        EXPECT_EQ(cells, 2 * held);
    }
}

// The report's step, its chance to repaint and to be stopped, comes with
// every page of a member that runs over pages, not once the member is done.
TEST(ReportDraw, TheStepComesWithEveryPageOfALongMember)
{
    const LongValue rows = LongValues()[1];
    Report r;
    MembersDouble members(5);
    members.addresses[2] = rows.value;
    TXQPDocument doc;
    std::vector<std::pair<int, int>> steps; // page, member
    const TReportRun run = DrawReport(doc, r.info, r.columns, members, false, [&](int page, int recNo, int total) {
        EXPECT_EQ(total, 5);
        steps.emplace_back(page, recNo);
        return page == 4;
    });
    EXPECT_TRUE(run.aborted);
    EXPECT_EQ(run.pages, 4);
    EXPECT_EQ(doc.NumPages(), 4);
    EXPECT_EQ(run.rows, 3) << "the long member was printed in part";
    const std::vector<std::pair<int, int>> want{{1, 1}, {1, 2}, {2, 3}, {3, 3}, {4, 3}};
    EXPECT_EQ(steps, want);
    QTemporaryDir dir;
    const QString text = PrintedText(doc, dir.filePath(QStringLiteral("stopped.pdf")));
    EXPECT_TRUE(text.contains(rows.pieces.first()));
    EXPECT_FALSE(text.contains(rows.pieces.last()));
    EXPECT_FALSE(text.contains(QStringLiteral("회원004")));
}

namespace {

// Members whose 주소 holds 3 to 11 words of Hangul and digits, each word
// once in the whole report.
class WordyMembers : public IReportRows {
public:
    int Count() const override { return 40; }
    bool HasField(const QString &) const override { return true; }
    QString Value(int row, const QString &f) const override
    {
        if (f == QStringLiteral("이름"))
            return QStringLiteral("N%1").arg(row);
        QStringList w;
        for (int i = 0; i < 3 + row % 9; ++i)
            w << QStringLiteral("%1광역시%2").arg(QChar(u'a' + (row + i) % 26)).arg(row * 100 + i);
        return w.join(QLatin1Char(' '));
    }
};

} // namespace

// The rows of a cell break again at the printer's resolution, where the
// words fall otherwise than on the screen: each cell is as tall as its
// printed rows, so every word of every member is on paper once. The report
// is built with the print target set, as its print command does, at the
// default column width and another one.
class ReportDrawPrinted : public testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(ReportDrawPrinted, EveryWordOfACellIsOnPaper)
{
    const auto [ppi, widthMm] = GetParam();
    Report r;
    r.columns = {DefaultColumnInfo(QStringLiteral("이름")), DefaultColumnInfo(QStringLiteral("주소"))};
    r.columns[1].ColumnWidth = widthMm;
    const WordyMembers members;
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("cells.pdf"));
    TXQPDocument doc;
    TXQPPdfTarget target(pdf, 210, 297, ppi);
    doc.SetPrintTarget(&target);
    const TReportRun run = DrawReport(doc, r.info, r.columns, members, false);
    ASSERT_EQ(run.rows, members.Count());
    ASSERT_TRUE(doc.DirectPrint());
    doc.SetPrintTarget(nullptr);
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QStringList printed = testsupport::PdfText(pdf).split(blanks, Qt::SkipEmptyParts);
    ASSERT_FALSE(printed.isEmpty());
    int missing = 0;
    for (int row = 0; row < members.Count(); ++row)
        for (const QString &word : members.Value(row, QStringLiteral("주소")).split(QLatin1Char(' ')))
            if (const auto times = printed.count(word); times != 1) {
                ++missing;
                ADD_FAILURE() << "N" << row << ": " << word.toStdString() << " printed " << times << " times";
            }
    EXPECT_EQ(missing, 0);
}

INSTANTIATE_TEST_SUITE_P(Resolutions, ReportDrawPrinted,
                         testing::Combine(testing::Values(300, 600), testing::Values(32, 36)));

// The dotted line under each member is one dashed stroke on paper, not a
// mark for each of its dots: a page holds a stroke a line and no rectangles.
// It draws what the dots drawn one by one drew: at the printer's resolution
// the dots of three pixels and gaps of three along the row, and at 150 ppi
// (edges hard, as those one-pixel marks were) an unbroken row from the left
// margin to the right, nothing else of the page changed.
TEST(ReportDraw, DottedLinesAreOneDashedStrokeWithTheirDotsOnPaper)
{
    Report r;
    r.columns.resize(2);
    MembersDouble members(60);
    QTemporaryDir dir;
    auto print = [&](bool dotted, const QString &name) {
        r.info.isOddEvenBackColor = dotted;
        TXQPDocument doc;
        DrawReport(doc, r.info, r.columns, members, false);
        const QString pdf = dir.filePath(name);
        TXQPPdfTarget target(pdf, 210, 297, 600);
        doc.SetPrintTarget(&target);
        EXPECT_TRUE(doc.DirectPrint());
        doc.SetPrintTarget(nullptr);
        return pdf;
    };
    const QString dotted = print(true, QStringLiteral("dotted.pdf")), plain = print(false, QStringLiteral("plain.pdf"));

    const std::vector<QImage> withDots = testsupport::RenderPdfPages(dotted, 150, {"-gray", "-aaVector", "no"}, 1, 1);
    const std::vector<QImage> without = testsupport::RenderPdfPages(plain, 150, {"-gray", "-aaVector", "no"}, 1, 1);
    ASSERT_EQ(withDots.size(), 1u);
    ASSERT_EQ(without.size(), 1u);
    const QImage &a = withDots[0], &b = without[0];
    ASSERT_EQ(a.size(), b.size());
    const int left = qRound(15 * 150 / 25.4), right = qRound(195 * 150 / 25.4);
    std::vector<int> lineRows;
    for (int y = 0; y < a.height(); ++y) {
        int first = -1, last = -1;
        for (int x = 0; x < a.width(); ++x)
            if (qGray(a.pixel(x, y)) != qGray(b.pixel(x, y))) {
                EXPECT_EQ(qGray(a.pixel(x, y)), 0) << x << "," << y;
                first = first < 0 ? x : first;
                last = x;
            }
        if (first < 0)
            continue;
        lineRows.push_back(y);
        // A dot's end may round to the pixel beside.
        EXPECT_NEAR(first, left, 1) << "row " << y;
        EXPECT_NEAR(last, right, 2) << "row " << y;
    }
    const int rowsOnPage = static_cast<int>(lineRows.size());
    EXPECT_GE(rowsOnPage, 20) << "a line under every member of the first page";
    // Each line is one row of pixels.
    for (size_t i = 1; i < lineRows.size(); ++i)
        EXPECT_GT(lineRows[i] - lineRows[i - 1], 4);

    // At the printer's resolution, the dots themselves along the first line.
    const int y600 = lineRows.front() * 4;
    const std::vector<QImage> strip = testsupport::RenderPdfPages(
        dotted, 600,
        {"-gray", "-aa", "no", "-aaVector", "no", "-x", "0", "-y", QString::number(y600 - 4), "-W", "1300", "-H", "9"}, 1, 1);
    ASSERT_EQ(strip.size(), 1u);
    int row = -1;
    for (int y = 0; y < strip[0].height() && row < 0; ++y)
        if (qGray(strip[0].pixel(left * 4 + 20, y)) < 128 || qGray(strip[0].pixel(left * 4 + 23, y)) < 128)
            row = y;
    ASSERT_GE(row, 0);
    int start = 0;
    while (qGray(strip[0].pixel(start, row)) > 128)
        ++start;
    QString seen, want;
    for (int x = start; x < start + 60; ++x) {
        seen += qGray(strip[0].pixel(x, row)) < 128 ? '#' : '.';
        want += (x - start) % 6 < 3 ? '#' : '.';
    }
    EXPECT_EQ(seen, want);

    // One stroke a line, with the dot pattern as its dashes; no rectangles.
    const QHash<QByteArray, int> ops = testsupport::PdfOperators(dotted);
    const QHash<QByteArray, int> plainOps = testsupport::PdfOperators(plain);
    EXPECT_EQ(ops.value("re"), plainOps.value("re"));
    EXPECT_EQ(ops.value("f"), plainOps.value("f"));
    EXPECT_GE(ops.value("S") - plainOps.value("S"), members.Count());
    EXPECT_LE(ops.value("S") - plainOps.value("S"), members.Count());
    EXPECT_GE(QFile(dotted).size(), QFile(plain).size());
    EXPECT_LT(QFile(dotted).size(), QFile(plain).size() + 20 * 1024) << "a few bytes a line";
}

// Between the dotted line under a member and the letters of the members
// above and below it there is paper, on the screen and on paper alike.
TEST(ReportDraw, DottedLinesKeepClearOfTheLettersAroundThem)
{
    Report r;
    r.columns.resize(2);
    // The columns' own face, as a new column has it.
    for (TXQColumnInfo &col : r.columns)
        col.Font = DefaultColumnInfo(col.FieldName).Font;
    MembersDouble members(40);
    for (const int ppi : {96, 150, 300}) {
        SCOPED_TRACE(testing::Message() << ppi << " ppi");
        auto render = [&](bool dotted) {
            r.info.isOddEvenBackColor = dotted;
            TXQPDocument doc;
            DrawReport(doc, r.info, r.columns, members, false);
            return doc.RenderPageImage(1, ppi).convertToFormat(QImage::Format_Grayscale8);
        };
        const QImage dots = render(true), plain = render(false);
        ASSERT_EQ(dots.size(), plain.size());
        const auto inked = [&plain](int y) {
            for (int x = 0; x < plain.width(); ++x)
                if (qGray(plain.pixel(x, y)) < 192)
                    return true;
            return false;
        };
        int lines = 0;
        for (int y = 1; y + 1 < dots.height(); ++y) {
            int changed = 0;
            for (int x = 0; x < dots.width(); ++x)
                changed += qGray(dots.pixel(x, y)) < qGray(plain.pixel(x, y));
            // A dotted line changes every other stretch of the row.
            if (changed < dots.width() / 4)
                continue;
            ++lines;
            // At least a screen pixel's worth of paper above and below.
            const int clear = std::max(1, ppi / 96);
            for (int d = -clear; d <= clear; ++d)
                EXPECT_FALSE(inked(y + d)) << "the line at pixel row " << y << ", ink at " << d;
        }
        EXPECT_GE(lines, 20);
    }
}

namespace {

// Members whose values are words of every sort: Latin, Korean, digits, a
// word longer than a column, tabs and blanks at both ends.
class InkMembers : public IReportRows {
public:
    int Count() const override { return 6; }
    bool HasField(const QString &) const override { return true; }
    QString Value(int row, const QString &) const override
    {
        return testsupport::kInkTexts[row % std::size(testsupport::kInkTexts)];
    }
};

} // namespace

// The member report's cells in the ink table: laid out as its print command
// lays them out, each cell printed alone keeps its ink within its column's
// sides, give or take a printer pixel, in every face and size, aligned every
// way, in a narrow column and a wide one.
TEST(ReportDraw, EveryCellKeepsItsInkWithinItsColumn)
{
    const int aligns[] = {kReportLeft, kReportCentre, kReportRight};
    const InkMembers members;
    QTemporaryDir dir;
    int n = 0, cells = 0;
    for (const char *face : testsupport::kInkFaces)
        for (const int size : {6, 9, 16, 36}) {
            const int align = aligns[n++ % 3];
            SCOPED_TRACE(testing::Message() << face << " " << size << " pt, aligned " << align);
            Report r;
            r.columns = {Column(QStringLiteral("이름"), QStringLiteral("Name"), 18),
                         Column(QStringLiteral("주소"), QStringLiteral("Address"), 45)};
            for (TXQColumnInfo &c : r.columns) {
                c.Font.Name = QString::fromUtf8(face);
                c.Font.Size = size;
                c.Alignment = align;
            }
            for (const int ppi : {300, 600}) {
                TXQPDocument doc;
                TXQPPdfTarget target(dir.filePath(QStringLiteral("cells.pdf")), 210, 297, ppi);
                doc.SetPrintTarget(&target);
                DrawReport(doc, r.info, r.columns, members, true);
                doc.SetPrintTarget(nullptr);
                doc.FirstPage();
                for (const auto &o : doc.CurrentPageObject()->Objects()) {
                    auto *box = dynamic_cast<TXQPTextBoxObject *>(o.get());
                    if (!box || box->FCaption.trimmed().isEmpty())
                        continue;
                    const testsupport::TBoxOnPaper p = testsupport::PrintedBoxAlone(*box, ppi);
                    const QRect ink = testsupport::InkBox(p.image, 200);
                    if (ink.isEmpty())
                        continue; // a row below the cell's depth shows nothing
                    ++cells;
                    EXPECT_GE(ink.left(), p.box.left() - 1) << ppi << " ppi, " << box->FCaption.toStdString();
                    EXPECT_LE(ink.right(), p.box.right() + 1) << ppi << " ppi, " << box->FCaption.toStdString();
                }
            }
        }
    EXPECT_GT(cells, n * 2 * 10);
}
