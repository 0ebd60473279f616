// The data-list report's template file: golden bytes, the reading rules, a
// round trip and a damage sweep.
#include "CodePage949.h"
#include "ReportTemplate.h"
#include "named_files.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <functional>

namespace {

TReportColumns TwoColumns()
{
    TXQColumnInfo name = DefaultColumnInfo(QStringLiteral("이름"));
    TXQColumnInfo addr = DefaultColumnInfo(QStringLiteral("주소"));
    addr.ColumnHeaderName = QStringLiteral("주 소");
    addr.ColumnWidth = 40.5;
    addr.Alignment = kReportCentre;
    addr.ColumnHeaderAlignment = kReportCentre;
    addr.Font.Style = 1 | 4;
    addr.Font.Color = 0x0000FF;
    return {name, addr};
}

QByteArray Lines(const QStringList &lines)
{
    QByteArray out;
    for (const QString &l : lines)
        out += EncodeCp949(l) + "\r\n";
    return out;
}

} // namespace

TEST(ReportTemplate, GoldenBytesOfTheDefaultsWithTwoColumns)
{
    TXQPreviewInfo info;
    SetDefaultPreviewInfo(info);
    const QByteArray expected = Lines({
        "# Lumitra Plakato 7 Report Template File", "", "PaperSize=A4", "Orientation=0", "Title=Lumitra Report",
        "RowHeight=4", "LeftMargin=15", "TopMargin=20", "RightMargin=15", "BottomMargin=20",
        "ColumnHeaderFontName=굴림", "ColumnHeaderFontSize=12", "ColumnHeaderFontColor=0", "ColumnHeaderFontStyle=0",
        "HeaderDistance=5", "HeaderVisible=1", "HeaderAlignment=2", "HeaderCaption=Lumitra Report", "HeaderShowLine=0",
        "HeaderFontName=굴림", "HeaderFontSize=16", "HeaderFontColor=0", "HeaderFontStyle=0", "HeaderDistance=5",
        "FooterVisible=1", "FooterAlignment=0", "FooterCaption=Page {PAGE} / {NUMPAGES},   {DATE}  {TIME}",
        "FooterShowLine=1", "FooterFontName=굴림", "FooterFontSize=11", "FooterFontColor=0", "FooterFontStyle=0",
        "OddEvenBackColor=1",
        "", "# 이름", "", "FieldName=이름", "ColumnHeaderName=이름", "ColumnHeaderAlignment=0", "ColumnWidth=32",
        "ColumnMargin=3", "Alignment=0", "FontName=굴림", "FontSize=9", "FontColor=0", "FontStyle=0",
        "", "# 주소", "", "FieldName=주소", "ColumnHeaderName=주 소", "ColumnHeaderAlignment=2", "ColumnWidth=40.5",
        "ColumnMargin=3", "Alignment=2", "FontName=굴림", "FontSize=9", "FontColor=255", "FontStyle=5"});
    EXPECT_EQ(ReportTemplateBytes(info, TwoColumns()), expected);
    // Code page 949 on disk: 굴림 is four bytes.
    EXPECT_TRUE(expected.contains(QByteArray("ColumnHeaderFontName=\xB1\xBC\xB8\xB2\r\n")));
}

TEST(ReportTemplate, ReadingRules)
{
    const QString head = QStringLiteral("# Lumitra Plakato 7 Report Template File");
    const QString longCaption = QString(300, QLatin1Char('x'));
    const struct {
        const char *what;
        QStringList lines;
        std::function<void(const TXQPreviewInfo &, const TReportColumns &)> check;
        bool ok;
    } cases[] = {
        {"empty value keeps the default",
         {head, "FooterCaption=", "Title=  ", "RowHeight=7"},
         [](const TXQPreviewInfo &i, const TReportColumns &) {
             EXPECT_EQ(i.FooterCaption, QStringLiteral("Page {PAGE} / {NUMPAGES},   {DATE}  {TIME}"));
             EXPECT_EQ(i.Title, QStringLiteral("Lumitra Report"));
             EXPECT_EQ(i.RowHeight, 7);
         },
         true},
        {"column key before the first FieldName ignored, page key after it too",
         {"ColumnWidth=50", "FieldName=a", "ColumnWidth=20", "RowHeight=9", "FieldName=a", "fontname = 돋움 "},
         [](const TXQPreviewInfo &i, const TReportColumns &c) {
             ASSERT_EQ(c.size(), 2u);
             EXPECT_EQ(c[0].ColumnWidth, 20);
             EXPECT_EQ(c[1].ColumnWidth, 32);
             EXPECT_EQ(c[1].Font.Name, QStringLiteral("돋움"));
             EXPECT_EQ(i.RowHeight, 4);
         },
         true},
        {"style bits add up, other keys keep their last value",
         {"HeaderFontStyle=1", "HeaderFontStyle=8", "HeaderFontSize=10", "HeaderFontSize=12", "FieldName=b",
          "FontStyle=2", "FontStyle=4"},
         [](const TXQPreviewInfo &i, const TReportColumns &c) {
             EXPECT_EQ(i.HeaderFont.Style, 9);
             EXPECT_EQ(i.HeaderFont.Size, 12);
             ASSERT_EQ(c.size(), 1u);
             EXPECT_EQ(c[0].Font.Style, 6);
         },
         true},
        {"a value cut to 255 characters",
         {"HeaderCaption=" + longCaption},
         [&](const TXQPreviewInfo &i, const TReportColumns &) { EXPECT_EQ(i.HeaderCaption, longCaption.left(255)); },
         true},
        {"values the program does not know are passed over",
         {"PaperSize=A7", "Orientation=5", "HeaderAlignment=9", "PaperSize=B4", "UnknownKey=1"},
         [](const TXQPreviewInfo &i, const TReportColumns &) {
             EXPECT_EQ(i.PaperSize, B4);
             EXPECT_EQ(i.Orientation, XQPPortrait);
             EXPECT_EQ(i.HeaderAlignment, kReportCentre);
         },
         true},
        {"a bad number stops, keeping what came before and dropping its column",
         {"RowHeight=6", "FieldName=a", "ColumnWidth=11", "FieldName=b", "ColumnWidth=1,5", "FieldName=c", "TopMargin=1"},
         [](const TXQPreviewInfo &i, const TReportColumns &c) {
             EXPECT_EQ(i.RowHeight, 6);
             ASSERT_EQ(c.size(), 1u);
             EXPECT_EQ(c[0].FieldName, QStringLiteral("a"));
             EXPECT_EQ(c[0].ColumnWidth, 11);
         },
         false},
    };
    for (const auto &c : cases) {
        TXQPreviewInfo info;
        info.Title = QStringLiteral("stale");
        TReportColumns cols{DefaultColumnInfo(QStringLiteral("stale"))};
        QString error;
        EXPECT_EQ(ParseReportTemplate(Lines(c.lines), info, cols, &error), c.ok) << c.what;
        EXPECT_EQ(error.isEmpty(), c.ok) << c.what;
        c.check(info, cols);
    }
}

TEST(ReportTemplate, RoundTripThroughAFileKeepsEverythingIncludingA3)
{
    QTemporaryDir dir;
    TXQPreviewInfo info;
    SetDefaultPreviewInfo(info);
    info.PaperSize = A3;
    info.Orientation = XQPLandscape;
    info.Title = QStringLiteral("고객 목록");
    info.RowHeight = 4.25;
    info.HeaderFont = {QStringLiteral("바탕"), 14, -16777201, 3};
    info.HeaderShowLine = true;
    info.FooterVisible = false;
    info.isOddEvenBackColor = false;
    const QString path = dir.filePath(QStringLiteral("목록.dgp"));
    QString error;
    EXPECT_FALSE(SaveReportTemplate(path, info, {}, &error)) << "nothing is written without a column";
    EXPECT_FALSE(QFile::exists(path));
    ASSERT_TRUE(SaveReportTemplate(path, info, TwoColumns(), &error)) << error.toStdString();
    TXQPreviewInfo back;
    TReportColumns cols;
    ASSERT_TRUE(LoadReportTemplate(path, back, cols, &error)) << error.toStdString();
    EXPECT_EQ(ReportTemplateBytes(back, cols), ReportTemplateBytes(info, TwoColumns()));
    EXPECT_EQ(back.PaperSize, A3);
    EXPECT_EQ(back.HeaderFont.Color, -16777201);
    EXPECT_EQ(cols[1].ColumnWidth, 40.5L);
    // A file that cannot be read changes nothing.
    EXPECT_FALSE(LoadReportTemplate(dir.filePath(QStringLiteral("none.dgp")), back, cols, &error));
    EXPECT_EQ(back.PaperSize, A3);
    EXPECT_EQ(cols.size(), 2u);
}

// A field name the file cannot hold (a line break, as headers typed with
// Alt+Enter are imported, or a character outside code page 949) would load
// as another field and print an empty column: such a column is left out and
// named. The other columns come back whole; a title or caption with a line
// break stays on its own line, so no text can start a column.
TEST(ReportTemplate, ColumnsTheFileCannotHoldAreNamedAndLeftOut)
{
    TXQPreviewInfo info;
    SetDefaultPreviewInfo(info);
    info.HeaderCaption = QStringLiteral("고객\r\nFieldName=침입");
    TReportColumns cols = TwoColumns();
    cols.insert(cols.begin() + 1, DefaultColumnInfo(QStringLiteral("이름\r\n(한글)")));
    cols.push_back(DefaultColumnInfo(QStringLiteral("Größe")));
    cols[0].ColumnHeaderName = QStringLiteral("성\n명");

    const TTemplateLosses losses = ReportTemplateLosses(cols);
    EXPECT_EQ(losses.droppedFields, (QStringList{QStringLiteral("이름\r\n(한글)"), QStringLiteral("Größe")}));
    EXPECT_EQ(losses.changedTitles, QStringList{QStringLiteral("이름")});
    const QString text = ReportTemplateLossText(losses);
    EXPECT_TRUE(text.contains(QStringLiteral("'이름  (한글)', 'Größe'"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("'이름' 필드의 제목"))) << text.toStdString();
    EXPECT_TRUE(ReportTemplateLosses(TwoColumns()).droppedFields.isEmpty());
    EXPECT_FALSE(ReportTemplateLosses(TwoColumns()).Any());

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("목록.dgp"));
    QString error;
    ASSERT_TRUE(SaveReportTemplate(path, info, cols, &error)) << error.toStdString();
    TXQPreviewInfo back;
    TReportColumns read;
    ASSERT_TRUE(LoadReportTemplate(path, back, read, &error)) << error.toStdString();
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].FieldName, QStringLiteral("이름"));
    EXPECT_EQ(read[0].ColumnHeaderName, QStringLiteral("성 명"));
    EXPECT_EQ(read[1].FieldName, QStringLiteral("주소"));
    EXPECT_EQ(read[1].ColumnWidth, 40.5L);
    EXPECT_EQ(back.HeaderCaption, QStringLiteral("고객  FieldName=침입"));

    // With no column it can hold, nothing is written.
    const QString none = dir.filePath(QStringLiteral("none.dgp"));
    EXPECT_FALSE(SaveReportTemplate(none, info, {DefaultColumnInfo(QStringLiteral("Größe"))}, &error));
    EXPECT_FALSE(QFile::exists(none));
}

TEST(ReportTemplate, DamagedFilesReadOrStopCleanly)
{
    TXQPreviewInfo info;
    SetDefaultPreviewInfo(info);
    const QByteArray good = ReportTemplateBytes(info, TwoColumns());
    QRandomGenerator rng(37);
    for (int i = 0; i < 300; ++i) {
        QByteArray bad = good;
        const int at = static_cast<int>(rng.bounded(static_cast<quint32>(bad.size())));
        if (i % 3 == 0)
            bad.truncate(at);
        else
            for (int k = 0; k < 1 + i % 6 && at + k < bad.size(); ++k)
                bad[at + k] = static_cast<char>(rng.bounded(256));
        TXQPreviewInfo back;
        TReportColumns cols;
        QString error;
        ParseReportTemplate(bad, back, cols, &error);
        EXPECT_LE(cols.size(), 3u);
        for (const TXQColumnInfo &c : cols)
            EXPECT_LE(c.FieldName.size(), 255);
    }
}

// A template from elsewhere holds numbers only as the page's boxes take them:
// lengths from 0 to 999 mm (a fraction is kept), font sizes as the font
// dialog takes them. Any other number stops the reading there, as a number
// that is no number does: what came before stays, its column is dropped, and
// the message names the number. Every length and every font size of the
// page and of a column is bounded alike.
TEST(ReportTemplate, NumbersOutsideWhatThePageTakesAreRefused)
{
    const QString length = QStringLiteral("'%1'은(는) 0에서 999 사이의 길이가 아닙니다.");
    const QString size = QStringLiteral("'%1'은(는) 1에서 512 사이의 글꼴 크기가 아닙니다.");
    const struct {
        const char *key, *value;
        QString refusal; // empty: taken
    } cases[] = {
        {"ColumnWidth", "0", {}},
        {"ColumnWidth", "32.5", {}},
        {"ColumnWidth", "999", {}},
        {"ColumnWidth", "999.5", length.arg("999.5")},
        {"ColumnWidth", "1e9", length.arg("1e9")},
        {"ColumnMargin", "-1", length.arg("-1")},
        {"HeaderDistance", "1000", length.arg("1000")},
        {"HeaderDistance", "0.5", {}},
        {"RowHeight", "inf", length.arg("inf")},
        {"RowHeight", "1e300", length.arg("1e300")},
        {"LeftMargin", "nan", length.arg("nan")},
        {"TopMargin", "-0.01", length.arg("-0.01")},
        {"RightMargin", "2147483648", length.arg("2147483648")},
        {"BottomMargin", "998.75", {}},
        {"FontSize", "1", {}},
        {"FontSize", "512", {}},
        {"FontSize", "0", size.arg("0")},
        {"HeaderFontSize", "513", size.arg("513")},
        {"FooterFontSize", "-12", size.arg("-12")},
        {"ColumnHeaderFontSize", "100000", size.arg("100000")},
    };
    for (const auto &c : cases) {
        const QString line = QString::fromLatin1(c.key) + QLatin1Char('=') + QString::fromLatin1(c.value);
        SCOPED_TRACE(line.toStdString());
        const bool column = QByteArray(c.key) == "FontSize" || QByteArray(c.key).startsWith("ColumnW")
                            || QByteArray(c.key).startsWith("ColumnM");
        // A page key stands before the first column, a column key in the second.
        const QStringList lines = column ? QStringList{QStringLiteral("Title=before"), QStringLiteral("FieldName=a"),
                                                       QStringLiteral("ColumnWidth=7"), QStringLiteral("FieldName=b"),
                                                       line, QStringLiteral("FieldName=c")}
                                         : QStringList{QStringLiteral("Title=before"), line, QStringLiteral("FieldName=c")};
        TXQPreviewInfo info;
        TReportColumns cols;
        QString error;
        EXPECT_EQ(ParseReportTemplate(Lines(lines), info, cols, &error), c.refusal.isEmpty());
        EXPECT_EQ(error, c.refusal);
        EXPECT_EQ(info.Title, QStringLiteral("before"));
        if (c.refusal.isEmpty()) {
            EXPECT_EQ(cols.size(), column ? 3u : 1u);
            EXPECT_TRUE(ReportTemplateBytes(info, cols).contains(line.toLatin1() + "\r\n")) << "the number is kept";
        } else {
            EXPECT_EQ(cols.size(), column ? 1u : 0u);
            if (column && !cols.empty()) {
                EXPECT_EQ(cols[0].ColumnWidth, 7);
            }
        }
    }
}

// A template holds no more columns than the widest page does: one a
// millimetre of A3 across and the one cut at its edge. One of more, as a
// template at the 4 MB read bound of empty columns without gaps holds, is
// read up to that many and stops with a message that names the bound; what
// came before stays. A page holds one column a millimetre between its
// margins, and one more.
TEST(ReportTemplate, ColumnsPastWhatAPageHoldsStopTheReading)
{
    EXPECT_EQ(kReportColumnsMax, 421);
    EXPECT_EQ(ReportColumnsAPageHolds(180), 181);
    EXPECT_EQ(ReportColumnsAPageHolds(180.5L), 181);
    EXPECT_EQ(ReportColumnsAPageHolds(0), 1);
    EXPECT_EQ(ReportColumnsAPageHolds(-5), 1);
    const QString refusal = QStringLiteral("서식 파일의 필드가 한 페이지에 들어가는 421개를 넘어 처음 421개만 읽었습니다.");
    const QByteArray column = "FieldName=" + EncodeCp949(QStringLiteral("주소")) + "\r\nColumnWidth=0\r\nColumnMargin=0\r\n";
    const QByteArray head = Lines({QStringLiteral("Title=before")});
    QByteArray bound = head;
    while (bound.size() + column.size() <= 4 * 1024 * 1024)
        bound += column;
    const struct {
        const char *what;
        QByteArray bytes;
        bool read;
    } cases[] = {
        {"420 columns", head + column.repeated(420), true},
        {"421 columns", head + column.repeated(421), true},
        {"422 columns", head + column.repeated(422), false},
        {"a 4 MB template of empty columns", bound, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TXQPreviewInfo info;
        TReportColumns cols;
        QString error;
        EXPECT_EQ(ParseReportTemplate(c.bytes, info, cols, &error), c.read);
        EXPECT_EQ(error, c.read ? QString() : refusal);
        EXPECT_EQ(info.Title, QStringLiteral("before"));
        EXPECT_EQ(cols.size(), c.read ? static_cast<size_t>(c.bytes.count("FieldName")) : 421u);
        for (const TXQColumnInfo &col : cols)
            EXPECT_EQ(col.ColumnWidth, 0);
        // The member report's fuzzing lays a report out under each.
        testsupport::FuzzSeed("fuzz_templatereport", c.bytes);
    }
}

// A template named by a FIFO, a link to a device or a folder is refused at
// once with its reason, never waited on or read without end; one past the
// bound is no template. What was shown stays.
TEST(ReportTemplate, ANameThatIsNoRegularFileWithinTheBoundIsRefused)
{
    using testsupport::MakeNamed;
    using testsupport::NamedKind;
    const QString notAFile = testsupport::kNotARegularFile;
    const struct {
        const char *name;
        std::function<bool(const QString &)> make;
        QString why;
    } rows[] = {
        {"pipe.dgp", [](const QString &p) { return MakeNamed(NamedKind::Fifo, p); }, notAFile},
        {"zero.dgp", [](const QString &p) { return MakeNamed(NamedKind::LinkToDevZero, p); }, notAFile},
        {"folder.dgp", [](const QString &p) { return MakeNamed(NamedKind::Folder, p); }, notAFile},
        {"past.dgp", [](const QString &p) { return testsupport::MakeSparse(p, "[", 4 * 1024 * 1024 + 1); },
         QStringLiteral("파일이 4MB를 넘어 열 수 없습니다.")},
    };
    QTemporaryDir dir;
    TXQPreviewInfo info;
    info.PaperSize = A3;
    TReportColumns cols = TwoColumns();
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        const QString path = dir.filePath(QString::fromLatin1(r.name));
        ASSERT_TRUE(r.make(path));
        QString error;
        {
            const testsupport::FifoWaitEnder ender(path);
            EXPECT_FALSE(LoadReportTemplate(path, info, cols, &error));
        }
        EXPECT_EQ(error, QStringLiteral("'%1' 파일을 읽을 수 없습니다.\n%2").arg(QString::fromLatin1(r.name), r.why));
        EXPECT_EQ(info.PaperSize, A3);
        EXPECT_EQ(cols.size(), 2u);
    }
}
