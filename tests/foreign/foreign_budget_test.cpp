// Small files that unfold into huge tables are refused with the conversion
// message, quickly and in modest memory; each case runs in a child process
// whose peak memory is measured.
#include <gtest/gtest.h>

#include "ForeignReader.h"
#include "ForeignTables.h"
#include "compound_workbook.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <freexl.h>
#include <zip.h>

#include <functional>
#include <random>
#include <vector>
#include <iostream>

namespace {

using testsupport::WriteAll;

QByteArray Le16(int v)
{
    QByteArray b(2, '\0');
    b[0] = static_cast<char>(v & 0xFF);
    b[1] = static_cast<char>((v >> 8) & 0xFF);
    return b;
}
QByteArray Le32(quint32 v) { return Le16(static_cast<int>(v & 0xFFFF)) + Le16(static_cast<int>(v >> 16)); }

// A dBase III table with one memo column; row i points at memo block block(i).
QByteArray MemoTable(int rows, const std::function<quint32(int)> &block)
{
    QByteArray dbf;
    dbf += '\x03';
    dbf += QByteArray("\x7E\x01\x01", 3);
    dbf += Le32(static_cast<quint32>(rows));
    dbf += Le16(65);
    dbf += Le16(11);
    dbf += QByteArray(20, '\0');
    dbf[29] = '\x4E';
    QByteArray field("NOTE");
    field.append(QByteArray(7, '\0'));
    field += 'M';
    field += QByteArray(4, '\0');
    field += '\x0A';
    field += QByteArray(15, '\0');
    dbf += field;
    dbf += '\x0D';
    for (int i = 0; i < rows; ++i)
        dbf += ' ' + QByteArray::number(block(i)).rightJustified(10, ' ');
    dbf += '\x1A';
    return dbf;
}

// One megabyte of memo text with no end mark: each memo runs to the end of the file.
QByteArray EndlessMemo()
{
    QByteArray dbt(512, '\0');
    dbt[0] = '\x02';
    dbt += QByteArray(1 << 20, 'm');
    return dbt;
}

QByteArray Workbook(const QByteArray &sheetXml)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("w.xlsx"));
    int err = 0;
    zip_t *z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    std::vector<QByteArray> keep; // libzip reads the buffers when the archive is closed
    keep.reserve(3);
    auto add = [z, &keep](const char *name, const QByteArray &data) {
        keep.push_back(data);
        zip_source_t *src = zip_source_buffer(z, keep.back().constData(), static_cast<zip_uint64_t>(data.size()), 0);
        zip_file_add(z, name, src, ZIP_FL_OVERWRITE);
    };
    add("xl/workbook.xml", "<workbook xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
                           "<sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>");
    add("xl/_rels/workbook.xml.rels",
        "<Relationships><Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/></Relationships>");
    add("xl/worksheets/sheet1.xml", sheetXml);
    zip_close(z);
    return testsupport::ReadAll(path);
}

QByteArray CornerCells(int lastRow, const char *lastColumn)
{
    return "<worksheet><sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>name</t></is></c>"
           "<c r=\"" + QByteArray(lastColumn) + "1\"><v>1</v></c></row>"
           "<row r=\"" + QByteArray::number(lastRow) + "\"><c r=\"A" + QByteArray::number(lastRow) +
           "\"><v>2</v></c></row></sheetData></worksheet>";
}

QByteArray SpanningPage(int rows, int cellsPerRow)
{
    QByteArray html = "<html><body><table>";
    for (int r = 0; r < rows; ++r) {
        html += "<tr>";
        for (int c = 0; c < cellsPerRow; ++c)
            html += "<td colspan=255>x</td>";
        html += "</tr>";
    }
    return html + "</table></body></html>";
}

// The workbook with its sheet's dimensions record claiming rows rows: the
// cells it holds stay where they are.
QByteArray WorkbookClaimingRows(const QByteArray &workbook, quint32 rows)
{
    const qsizetype at = workbook.indexOf(QByteArray("\x00\x02\x0E\x00", 4));
    if (at < 0 || at + 18 > workbook.size())
        return {};
    QByteArray claiming = workbook;
    claiming.replace(at + 8, 4, Le32(rows));
    return claiming;
}

struct Outcome {
    bool opened = false;
    int rows = 0;
    QString error;
    long peakKb = 0;
};

// Opens the file and reads every row in a child process; the child's peak
// resident memory comes back through wait4.
Outcome OpenInChild(const QString &path)
{
    int fds[2];
    if (pipe(fds) != 0)
        return {};
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        QString error;
        auto reader = OpenForeignFile(path, &error);
        int rows = 0;
        if (reader)
            for (const QString &t : reader->Tables())
                reader->ReadRows(t, [&rows](const QVariantList &) { return ++rows, true; });
        const QByteArray answer = (reader ? "1 " : "0 ") + QByteArray::number(rows) + ' ' + error.toUtf8();
        (void)!write(fds[1], answer.constData(), static_cast<size_t>(answer.size()));
        _exit(0);
    }
    close(fds[1]);
    QByteArray answer;
    char buf[4096];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0)
        answer.append(buf, static_cast<int>(n));
    close(fds[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    Outcome o;
    const QList<QByteArray> parts = answer.split(' ');
    o.opened = parts.value(0) == "1";
    o.rows = parts.value(1).toInt();
    o.error = QString::fromUtf8(answer.mid(parts.value(0).size() + parts.value(1).size() + 2));
    o.peakKb = usage.ru_maxrss;
    return o;
}

// The sheets FreeXL itself reads from the workbook at path, unchecked, in a
// child process (it makes room for every cell a sheet claims): each sheet's
// name and the rows and columns it took; none where FreeXL refuses the file.
struct TFreeXlSheet {
    QByteArray Name;
    qint64 Rows = 0;
    qint64 Columns = 0;
};
std::vector<TFreeXlSheet> FreeXlSheets(const QString &path)
{
    int fds[2];
    if (pipe(fds) != 0)
        return {};
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        QByteArray answer;
        const void *handle = nullptr;
        unsigned int count = 0;
        if (freexl_open(QFile::encodeName(path).constData(), &handle) == FREEXL_OK && handle &&
            freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &count) == FREEXL_OK)
            for (unsigned short s = 0; s < count; ++s) {
                const char *name = nullptr;
                unsigned int rows = 0;
                unsigned short columns = 0;
                if (freexl_get_worksheet_name(handle, s, &name) != FREEXL_OK ||
                    freexl_select_active_worksheet(handle, s) != FREEXL_OK ||
                    freexl_worksheet_dimensions(handle, &rows, &columns) != FREEXL_OK)
                    break;
                answer += QByteArray(name) + '\t' + QByteArray::number(rows) + '\t' + QByteArray::number(columns) + '\n';
            }
        (void)!write(fds[1], answer.constData(), static_cast<size_t>(answer.size()));
        _exit(0);
    }
    close(fds[1]);
    QByteArray answer;
    char buf[4096];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0)
        answer.append(buf, static_cast<int>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    std::vector<TFreeXlSheet> sheets;
    for (const QByteArray &line : answer.split('\n')) {
        const QList<QByteArray> parts = line.split('\t');
        if (parts.size() == 3)
            sheets.push_back({parts[0], parts[1].toLongLong(), parts[2].toLongLong()});
    }
    return sheets;
}

} // namespace

TEST(ForeignBudget, AmplifyingFilesAreRefusedInModestMemory)
{
    QTemporaryDir dir;
    struct Case {
        const char *name;
        QByteArray bytes;
        QByteArray memo; // written beside a .dbf
    } cases[] = {
        // 40 KB of rows, each pointing at another block of a 1 MB memo without end marks.
        {"distinct.dbf", MemoTable(3600, [](int i) { return static_cast<quint32>(i + 1); }), EndlessMemo()},
        // A sheet holding only XFD1 and A1048576.
        {"corner.xlsx", Workbook(CornerCells(1048576, "XFD")), {}},
        // A sheet whose used area is narrow but too long for its width.
        {"tall.xlsx", Workbook(CornerCells(1048576, "ALL")), {}},
        // Every cell of every row spans 255 columns.
        {"spans.html", SpanningPage(60, 40), {}},
        // One row of a comma-separated file with more columns than any table holds.
        {"wide.csv", "a,b\n" + QByteArray(5000, ','), {}},
        // 8 KB that FreeXL reads as a sheet of 16,777,223 rows and no columns
        // (a dimensions record of no length, read on into the next record).
        {"no-columns.xls", testsupport::ReadAll(QStringLiteral(PLAKATO_FIXTURES_DIR "/hostile/rows-without-columns.xls")), {}},
    };
    for (const Case &c : cases) {
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        WriteAll(path, c.bytes);
        if (!c.memo.isEmpty())
            WriteAll(dir.filePath(QFileInfo(path).completeBaseName() + QStringLiteral(".dbt")), c.memo);
        testsupport::FuzzSeed(QStringLiteral("fuzz_foreign_%1").arg(QFileInfo(path).suffix()).toLatin1().constData(),
                              c.bytes);
        const Outcome o = OpenInChild(path);
        EXPECT_FALSE(o.opened) << c.name;
        EXPECT_EQ(o.error, ForeignFormatErrorText()) << c.name;
        std::cout << c.name << " (" << c.bytes.size() << " bytes): peak " << o.peakKb / 1024 << " MB\n";
        // Sanitizer shadow memory included; unbounded, these took gigabytes.
        EXPECT_LT(o.peakKb, 768 * 1024) << c.name;
    }
}

TEST(ForeignBudget, MemoBlocksSharedByManyRowsAreReadOnce)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("shared.dbf"));
    WriteAll(path, MemoTable(3600, [](int) { return 1u; }));
    WriteAll(dir.filePath(QStringLiteral("shared.dbt")), EndlessMemo());
    const Outcome o = OpenInChild(path);
    EXPECT_TRUE(o.opened) << o.error.toStdString();
    EXPECT_EQ(o.rows, 3600);
    QString error;
    auto direct = OpenForeignFile(path, &error);
    EXPECT_TRUE(direct) << error.toStdString();
    std::cout << "3600 rows sharing one 1 MB memo: peak " << o.peakKb / 1024 << " MB\n";
    EXPECT_LT(o.peakKb, 768 * 1024);

    // Within the budget a table is read whole: a sheet 1000 columns wide and
    // 2000 rows long (two million cells).
    const QString sheet = dir.filePath(QStringLiteral("within.xlsx"));
    WriteAll(sheet, Workbook(CornerCells(2000, "ALL")));
    const Outcome w = OpenInChild(sheet);
    EXPECT_TRUE(w.opened) << w.error.toStdString();
    EXPECT_EQ(w.rows, 1999);
}

// The address book claiming 571,428 rows of its 7 columns, as many cells as a
// file may unfold into, while it holds 13 rows: it reads as the 12 people it
// holds, the rows it only claims dropped.
TEST(ForeignBudget, AWorkbookClaimingRowsItDoesNotHoldReadsAsTheRowsItHolds)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("claims.xls"));
    const QByteArray workbook = WorkbookClaimingRows(
        testsupport::ReadAll(QStringLiteral(PLAKATO_FIXTURES_DIR "/foreign/주소록.xls")), 571428);
    ASSERT_FALSE(workbook.isEmpty());
    WriteAll(path, workbook);
    testsupport::FuzzSeed("fuzz_foreign_xls", workbook);
    const Outcome o = OpenInChild(path);
    EXPECT_TRUE(o.opened) << o.error.toStdString();
    EXPECT_EQ(o.rows, 12);
    std::cout << "a workbook claiming 571428 rows: peak " << o.peakKb / 1024 << " MB\n";
}

// The address book's sheet claiming 65,536 rows of 256 columns: sixteen
// million cells in a few kilobytes. The claim is weighed before FreeXL opens
// the file, which would make room for every cell first: the file is refused
// in little more memory than a workbook that fits, and the user is told it is
// too large, not that it cannot be read. A claim within the budget opens.
TEST(ForeignBudget, AWorkbookClaimingMoreCellsThanAFileMayHoldIsRefusedBeforeFreeXlOpensIt)
{
    QTemporaryDir dir;
    const QByteArray book = testsupport::ReadAll(QStringLiteral(PLAKATO_FIXTURES_DIR "/foreign/주소록.xls"));
    const qsizetype at = book.indexOf(QByteArray("\x00\x02\x0E\x00", 4));
    ASSERT_GT(at, 0);
    auto claiming = [&](quint32 rows, int columns) {
        QByteArray b = book;
        b.replace(at + 8, 4, Le32(rows));
        b.replace(at + 14, 2, Le16(columns));
        return b;
    };
    const QString fits = dir.filePath(QStringLiteral("fits.xls"));
    WriteAll(fits, claiming(13, 7));
    const Outcome small = OpenInChild(fits);
    ASSERT_TRUE(small.opened) << small.error.toStdString();
    const QString large = dir.filePath(QStringLiteral("large.xls"));
    const QByteArray claim = claiming(65536, 256);
    WriteAll(large, claim);
    testsupport::FuzzSeed("fuzz_foreign_xls", claim);
    const Outcome o = OpenInChild(large);
    EXPECT_FALSE(o.opened);
    EXPECT_EQ(o.error, ForeignBudgetErrorText());
    EXPECT_EQ(o.error, QStringLiteral("원본파일의 표 크기가 400만 칸을 넘어 변환할 수 없습니다."));
    std::cout << "a workbook claiming 65536 x 256 cells: peak " << o.peakKb / 1024 << " MB, one that fits "
              << small.peakKb / 1024 << " MB\n";
    // FreeXL's room for the cells alone is some 260 MB.
    EXPECT_LT(o.peakKb, small.peakKb + 64 * 1024);
    // Through the helper, as the program reads it, the same words.
    QString error;
    EXPECT_FALSE(OpenForeignFileUntrusted(large, &error));
    EXPECT_EQ(error, ForeignBudgetErrorText());
}

// A sheet's rows are those from the first that holds something, which names
// the columns, to the last: rows above and below are not made, however many
// the sheet claims, and empty rows between full ones stay.
TEST(ForeignBudget, ASheetsRowsRunFromItsFirstFullRowToItsLast)
{
    auto cell = [](quint32 row, quint16 column, const char *text) {
        foreign::TXlsCell c;
        c.Row = row;
        c.Column = column;
        c.Kind = foreign::TXlsCellKind::Text;
        c.Text = text;
        return c;
    };
    const struct {
        const char *label;
        std::vector<foreign::TXlsCell> cells;
        QStringList columns;
        std::vector<QStringList> rows;
    } sheets[] = {
        {"one cell at the last row", {cell(65535, 0, "이름")}, {"이름"}, {}},
        {"names, a gap, a value, a gap",
         {cell(65530, 0, "이름"), cell(65530, 1, "주소"), cell(65532, 1, "서울"), cell(65534, 0, "김")},
         {"이름", "주소"},
         {{"", ""}, {"", "서울"}, {"", ""}, {"김", ""}}},
        {"from the first row", {cell(0, 0, "이름"), cell(2, 0, "김")}, {"이름"}, {{""}, {"김"}}},
    };
    for (const auto &s : sheets) {
        SCOPED_TRACE(s.label);
        foreign::TXlsSheet sheet;
        sheet.Name = "S";
        sheet.Rows = 65536;
        sheet.Columns = static_cast<quint16>(s.columns.size());
        sheet.Cells = s.cells;
        const TForeignTable table = foreign::XlsTable(std::move(sheet));
        QStringList names;
        for (const TForeignColumn &c : table.Columns)
            names << c.Name;
        EXPECT_EQ(names, s.columns);
        ASSERT_EQ(table.Rows.size(), s.rows.size());
        for (size_t r = 0; r < s.rows.size(); ++r) {
            QStringList texts;
            for (const QVariant &v : table.Rows[r])
                texts << v.toString();
            EXPECT_EQ(texts, s.rows[r]) << r;
        }
    }
}

// The check weighs the stream FreeXL reads, found as FreeXL finds it: the
// first entry of the folder's first sector named exactly "Workbook" or
// "Book"; a small one read from the start of the small streams, wherever its
// own pieces lie. A sheet without its DIMENSIONS record is weighed by the
// cells it holds, and for each such sheet FreeXL makes room once more for
// the sheet it read last. "F" claims 2 x 2 cells, "H" 65,536 x 64, more than
// a file may unfold into; a stream of 4,096 bytes or more lies in sectors of
// its own, a smaller one among the small streams. Where FreeXL opens the
// file, the sheets it reads are the check's.
TEST(ForeignBudget, TheWorkbookCheckWeighsWhatFreeXlReads)
{
    using testsupport::BiffWorkbook;
    using testsupport::CompoundFile;
    const QByteArray fits = BiffWorkbook({{"F", std::make_pair(2u, quint16(2)), {{0, 0}}}});
    const QByteArray huge = BiffWorkbook({{"H", std::make_pair(65536u, quint16(64)), {{0, 0}}}});
    ASSERT_EQ(fits.size(), huge.size());
    const QByteArray large = huge + QByteArray(5000, '\0'); // a record of nothing ends it
    const QByteArray padding(100, 'p');
    std::vector<testsupport::TBiffSheet> emptyThenLarge;
    for (int i = 0; i < 3; ++i)
        emptyThenLarge.push_back({"E" + QByteArray::number(i), std::nullopt, {}});
    emptyThenLarge.push_back({"L", std::make_pair(2000u, quint16(1000)), {}});
    const struct {
        const char *what;
        QByteArray file;
        foreign::TXlsClaim claim;
        QByteArray freexlReads; // the first sheet FreeXL reads; empty where it refuses the file
    } rows[] = {
        {"a small \"WORKBOOK\" before a large \"Workbook\"",
         CompoundFile({{"WORKBOOK", fits}, {"Workbook", large}}), foreign::TXlsClaim::TooLarge, "H"},
        {"\"Workbook\" before a large \"WORKBOOK\"", CompoundFile({{"Workbook", fits}, {"WORKBOOK", large}}),
         foreign::TXlsClaim::Fits, "F"},
        {"two entries \"Workbook\"", CompoundFile({{"Workbook", large}, {"Workbook", fits}}),
         foreign::TXlsClaim::TooLarge, "H"},
        {"\"Book\" before \"Workbook\"", CompoundFile({{"Book", large}, {"Workbook", fits}}),
         foreign::TXlsClaim::TooLarge, "H"},
        {"a small \"Workbook\" after another small stream",
         CompoundFile({{"Other", huge}, {"Workbook", fits}}), foreign::TXlsClaim::TooLarge, "H"},
        {"\"Workbook\" as a storage", CompoundFile({{"Workbook", fits, 1}}), foreign::TXlsClaim::Fits, "F"},
        {"\"Workbook\" in the folder's second sector",
         CompoundFile({{"x", padding}, {"y", padding}, {"z", padding}, {"Workbook", large}}),
         foreign::TXlsClaim::Unreadable, ""},
        {"a sheet without DIMENSIONS whose cells reach row 65,535",
         CompoundFile({{"Workbook", BiffWorkbook({{"U", std::nullopt, {{0, 0}, {65535, 63}}}})}}),
         foreign::TXlsClaim::TooLarge, "U"},
        {"a sheet without DIMENSIONS whose cells reach row 9",
         CompoundFile({{"Workbook", BiffWorkbook({{"U", std::nullopt, {{0, 0}, {9, 3}}}})}}),
         foreign::TXlsClaim::Fits, "U"},
        // FreeXL makes room for 2,000 x 1,000 cells four times.
        {"three sheets without DIMENSIONS before one of 2,000 x 1,000",
         CompoundFile({{"Workbook", BiffWorkbook(emptyThenLarge)}}), foreign::TXlsClaim::TooLarge, "E0"},
        {"the address book", testsupport::ReadAll(QStringLiteral(PLAKATO_FIXTURES_DIR "/foreign/주소록.xls")),
         foreign::TXlsClaim::Fits, "주소록"},
    };
    QTemporaryDir dir;
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        const QString path = dir.filePath(QStringLiteral("w.xls"));
        ASSERT_TRUE(WriteAll(path, row.file));
        testsupport::FuzzSeed("fuzz_foreign_xls", row.file);
        EXPECT_EQ(foreign::XlsClaimedCells(path), row.claim);
        const std::vector<TFreeXlSheet> sheets = FreeXlSheets(path);
        EXPECT_EQ(sheets.empty() ? QByteArray() : sheets.front().Name, row.freexlReads);
        // Where the sheets FreeXL reads claim more than a file may hold, so
        // does the check.
        foreign::TForeignBudget budget;
        bool fitted = true;
        for (const TFreeXlSheet &sheet : sheets)
            fitted = fitted && budget.Take(sheet.Rows, sheet.Columns);
        if (!fitted)
            EXPECT_EQ(row.claim, foreign::TXlsClaim::TooLarge);
    }
}

// The decoy: a 200-sheet "Workbook" of 65,536 x 256 cells a sheet behind a
// small "WORKBOOK" that fits. It is refused before FreeXL opens it, with the
// budget's words, in little more memory than a workbook that fits; through
// the helper, as the program reads it, the same words.
TEST(ForeignBudget, TheDecoyWorkbookIsRefusedAsTooLarge)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("decoy.xls"));
    const QByteArray decoy = testsupport::DecoyWorkbook();
    ASSERT_TRUE(WriteAll(path, decoy));
    testsupport::FuzzSeed("fuzz_foreign_xls", decoy);
    // Let through, FreeXL would make room for 200 x 256 MB: nothing more is
    // tried unless the check refuses it.
    ASSERT_EQ(foreign::XlsClaimedCells(path), foreign::TXlsClaim::TooLarge);
    const Outcome o = OpenInChild(path);
    EXPECT_FALSE(o.opened);
    EXPECT_EQ(o.error, ForeignBudgetErrorText());
    const QString fits = dir.filePath(QStringLiteral("fits.xls"));
    ASSERT_TRUE(WriteAll(fits, testsupport::ReadAll(QStringLiteral(PLAKATO_FIXTURES_DIR "/foreign/주소록.xls"))));
    const Outcome small = OpenInChild(fits);
    ASSERT_TRUE(small.opened) << small.error.toStdString();
    std::cout << "the decoy (" << decoy.size() << " bytes): peak " << o.peakKb / 1024 << " MB, one that fits "
              << small.peakKb / 1024 << " MB\n";
    EXPECT_LT(o.peakKb, small.peakKb + 64 * 1024);
    QString error;
    EXPECT_FALSE(OpenForeignFileUntrusted(path, &error));
    EXPECT_EQ(error, ForeignBudgetErrorText());
}

// Damaged copies of a workbook of small streams and of sheets with and
// without their sizes: the check reads each without fault, and wherever
// the sheets FreeXL itself reads from a copy claim more than a file may
// unfold into, the check refuses that copy as too large.
TEST(ForeignBudget, DamagedWorkbooksAreWeighedAsFreeXlReadsThem)
{
    using testsupport::BiffWorkbook;
    const QByteArray workbook = BiffWorkbook({{"F", std::make_pair(20u, quint16(5)), {{0, 0}, {19, 4}}},
                                              {"U", std::nullopt, {{0, 0}, {30, 2}}},
                                              {"L", std::make_pair(2000u, quint16(1000)), {{1999, 999}}}});
    const QByteArray original = testsupport::CompoundFile(
        {{"Other", BiffWorkbook({{"O", std::make_pair(3u, quint16(3)), {{0, 0}}}})}, {"Workbook", workbook}});
    // Half the damage lands in the workbook's records, the rest anywhere.
    const qsizetype records = original.indexOf(workbook);
    ASSERT_GT(records, 0);
    std::mt19937 rng(20261218);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("damaged.xls"));
    int refused = 0, fits = 0;
    for (int n = 0; n < 64; ++n) {
        SCOPED_TRACE(n);
        QByteArray damaged = original;
        const int flips = 1 + static_cast<int>(rng() % 4);
        for (int f = 0; f < flips; ++f) {
            const qsizetype at = n % 2 ? records + static_cast<qsizetype>(rng() % static_cast<quint32>(workbook.size()))
                                       : static_cast<qsizetype>(rng() % static_cast<quint32>(damaged.size()));
            damaged[at] = static_cast<char>(rng() % 2 ? 0xFF : rng());
        }
        ASSERT_TRUE(WriteAll(path, damaged));
        testsupport::FuzzSeed("fuzz_foreign_xls", damaged);
        const foreign::TXlsClaim claim = foreign::XlsClaimedCells(path);
        (claim == foreign::TXlsClaim::Fits ? fits : refused) += 1;
        foreign::TForeignBudget budget;
        bool fitted = true;
        for (const TFreeXlSheet &sheet : FreeXlSheets(path))
            fitted = fitted && budget.Take(sheet.Rows, sheet.Columns);
        if (!fitted)
            EXPECT_EQ(claim, foreign::TXlsClaim::TooLarge);
    }
    // The damage reaches both what is read and what is refused.
    EXPECT_GT(fits, 0);
    EXPECT_GT(refused, 0);
}
