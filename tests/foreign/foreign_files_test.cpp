// The readers against real files made by Access, LibreOffice and a text
// editor (the shared fixtures), and against damaged files.
#include <gtest/gtest.h>

#include "CodePage949.h"
#include "ForeignReader.h"
#include "test_support.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include <map>
#include <set>

namespace {

// Fixtures are opened through Open, which checks that a reader came back without an error text,
// and are then read by table name with AllRows. ColumnIndex turns a column name into the position
// of its cell in a row, so most checks do not depend on column order. The address book tests hold
// the text, workbook and HTML forms of the same data against each other. Small CSV and HTML inputs
// and damaged files are written to temporary folders; the damaged ones must give no reader and one
// common error text.
QString Fixture(const QString &relative)
{
    return QStringLiteral(PLAKATO_FIXTURES_DIR "/") + relative;
}

// Collects copies of the rows in the order the reader delivers them. A failed read is recorded as
// a test failure, but the rows received up to then are still returned.
std::vector<QVariantList> AllRows(TForeignReader &reader, const QString &table)
{
    std::vector<QVariantList> rows;
    EXPECT_TRUE(reader.ReadRows(table, [&](const QVariantList &row) {
        rows.push_back(row);
        return true;
    }));
    return rows;
}

// Columns and the cells of a row come in the same order, so the result indexes the lists from
// AllRows directly. The name must match exactly. A missing column records a failure and gives -1,
// which is not a usable index.
int ColumnIndex(TForeignReader &reader, const QString &table, const QString &name)
{
    const auto cols = reader.Columns(table);
    for (size_t i = 0; i < cols.size(); ++i)
        if (cols[i].Name == name)
            return static_cast<int>(i);
    ADD_FAILURE() << "no column " << name.toStdString();
    return -1;
}

// Failures are only recorded here and the reader may be null, so a caller has to stop with
// ASSERT_TRUE before using it. A successful opening must also leave the error text empty.
std::unique_ptr<TForeignReader> Open(const QString &path)
{
    QString error;
    auto reader = OpenForeignFile(path, &error);
    EXPECT_TRUE(reader) << path.toStdString() << ": " << error.toStdString();
    EXPECT_TRUE(error.isEmpty());
    return reader;
}

using testsupport::FileSha256;

} // namespace

TEST(AccessFiles, ListUserTablesWithTheirRowCounts)
{
    struct Case {
        const char *file;
        std::map<QString, int> rows;
    };
    const Case cases[] = {
        {"access/nwind.mdb",
         {{"Order Details", 2155}, {"Orders", 830}, {"Products", 77}, {"Shippers", 3}, {"Categories", 8},
          {"Customers", 91}, {"Employees", 9}, {"Suppliers", 29}, {QStringLiteral("Umsätze"), 830}}},
        {"access/DateTestDatabase.mdb", {{"DateTest", 6}}},
        {"access/ASampleDatabase.accdb", {{"Asset Items", 65}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = Fixture(QString::fromUtf8(c.file));
        // The fixture is opened where it lies in the shared folder, so the hash shows that reading
        // leaves the file unchanged.
        const QByteArray before = FileSha256(path);
        auto reader = Open(path);
        ASSERT_TRUE(reader);
        const QStringList tables = reader->Tables();
        // Sets are compared because the order in which the tables are listed does not matter here.
        std::set<QString> expected, listed(tables.begin(), tables.end());
        for (const auto &[name, count] : c.rows)
            expected.insert(name);
        EXPECT_EQ(listed, expected); // no MSys tables
        for (const auto &[name, count] : c.rows)
            EXPECT_EQ(static_cast<int>(AllRows(*reader, name).size()), count) << name.toStdString();
        // The reader is closed before hashing again, so anything written while closing would be
        // noticed too.
        reader.reset();
        EXPECT_EQ(FileSha256(path), before);
    }
}

TEST(AccessFiles, Jet3ValuesKeepTheirTypes)
{
    auto reader = Open(Fixture("access/nwind.mdb"));
    ASSERT_TRUE(reader);
    // The discontinued products of the sample, a yes/no column.
    const int id = ColumnIndex(*reader, "Products", "ProductID");
    const int disc = ColumnIndex(*reader, "Products", "Discontinued");
    const int price = ColumnIndex(*reader, "Products", "UnitPrice");
    // Collecting the IDs in a set makes the check independent of row order.
    std::set<qint64> discontinued;
    double chaiPrice = 0;
    for (const QVariantList &row : AllRows(*reader, "Products")) {
        if (row[disc].toBool())
            discontinued.insert(row[id].toLongLong());
        // If product 1 were not found, chaiPrice would stay 0 and the comparison with 18.0 would
        // fail.
        if (row[id].toLongLong() == 1)
            chaiPrice = row[price].toDouble();
    }
    // The outer parentheses are needed: the preprocessor does not group by braces and would split
    // the macro's arguments at the commas.
    EXPECT_EQ(discontinued, (std::set<qint64>{5, 9, 17, 24, 28, 29, 42, 53}));
    EXPECT_DOUBLE_EQ(chaiPrice, 18.0);

    const auto cols = reader->Columns("Employees");
    std::map<QString, TForeignFieldKind> kinds;
    for (const auto &c : cols)
        kinds[c.Name] = c.Kind;
    EXPECT_EQ(kinds["EmployeeID"], TForeignFieldKind::Integer);
    EXPECT_EQ(kinds["LastName"], TForeignFieldKind::Text);
    EXPECT_EQ(kinds["BirthDate"], TForeignFieldKind::DateTime);
    EXPECT_EQ(kinds["Notes"], TForeignFieldKind::Memo);
    EXPECT_EQ(kinds["Photo"], TForeignFieldKind::Binary);

    const auto employees = AllRows(*reader, "Employees");
    ASSERT_FALSE(employees.empty());
    // This relies on the table's first row being delivered first.
    const QVariantList &nancy = employees.front();
    EXPECT_EQ(nancy[ColumnIndex(*reader, "Employees", "LastName")].toString(), "Davolio");
    EXPECT_EQ(nancy[ColumnIndex(*reader, "Employees", "BirthDate")].toDateTime().date(), QDate(1948, 12, 8));
    // The line break inside the stored address must come through as CR LF.
    EXPECT_EQ(nancy[ColumnIndex(*reader, "Employees", "Address")].toString(), "507 - 20th Ave. E.\r\nApt. 2A");
    EXPECT_TRUE(nancy[ColumnIndex(*reader, "Employees", "Notes")].toString().startsWith("Education includes a BA"));

    // Western text of a Jet 3 file that names its code page.
    const auto customers = AllRows(*reader, "Customers");
    const int company = ColumnIndex(*reader, "Customers", "CompanyName");
    const int region = ColumnIndex(*reader, "Customers", "Region");
    ASSERT_GE(customers.size(), 3u);
    EXPECT_EQ(customers[2][company].toString(), QStringLiteral("Antonio Moreno Taquería"));
    // A region left empty is expected as null, not as empty text.
    EXPECT_TRUE(customers[0][region].isNull());
}

TEST(AccessFiles, DatesOutsideTheUsualRange)
{
    auto reader = Open(Fixture("access/DateTestDatabase.mdb"));
    ASSERT_TRUE(reader);
    const int text = ColumnIndex(*reader, "DateTest", "LongTextCol");
    const int dateCol = ColumnIndex(*reader, "DateTest", "DateCol");
    // Rows are looked up by their description, not by position. Were two rows to share a text, the
    // later one would replace the earlier.
    std::map<QString, QDateTime> byText;
    for (const QVariantList &row : AllRows(*reader, "DateTest"))
        byText[row[text].toString()] = row[dateCol].toDateTime();
    // Checked first because operator[] would insert an invalid date for a missing text, and the
    // year comparison would then hide the real cause.
    ASSERT_TRUE(byText.count("Year 9999"));
    EXPECT_EQ(byText["Year 9999"].date().year(), 9999);
    ASSERT_TRUE(byText.count("Pre-1900 years"));
    EXPECT_TRUE(byText["Pre-1900 years"].isValid());
    EXPECT_LT(byText["Pre-1900 years"].date().year(), 1900);
    // Access counts days from 1899-12-30, so this date is stored as a negative number, -363.
    EXPECT_EQ(byText["Pre-1900 years"].date(), QDate(1899, 1, 1));
    EXPECT_EQ(byText["Hello"].date(), QDate(2021, 12, 2));
}

TEST(AccessFiles, AceTableWithCurrencyAndSizes)
{
    auto reader = Open(Fixture("access/ASampleDatabase.accdb"));
    ASSERT_TRUE(reader);
    std::map<QString, TForeignColumn> cols;
    for (const auto &c : reader->Columns("Asset Items"))
        cols[c.Name] = c;
    EXPECT_EQ(cols["Asset No"].Kind, TForeignFieldKind::Text);
    // The size counts characters, as in the five of "30050" below. A byte count of the same text
    // in UTF-16 would be 10.
    EXPECT_EQ(cols["Asset No"].Size, 5);
    EXPECT_EQ(cols["Description"].Size, 40);
    EXPECT_EQ(cols["Cost"].Kind, TForeignFieldKind::Currency);
    EXPECT_EQ(cols["Acquired"].Kind, TForeignFieldKind::DateTime);
    EXPECT_EQ(cols["Warranty"].Kind, TForeignFieldKind::Integer);
    EXPECT_EQ(cols["Comments"].Kind, TForeignFieldKind::Memo);
    const auto rows = AllRows(*reader, "Asset Items");
    ASSERT_FALSE(rows.empty());
    const int no = ColumnIndex(*reader, "Asset Items", "Asset No");
    const int cost = ColumnIndex(*reader, "Asset Items", "Cost");
    const int acquired = ColumnIndex(*reader, "Asset Items", "Acquired");
    EXPECT_EQ(rows[0][no].toString(), "30050");
    // A Currency value is compared as a double; 1995.5 has an exact binary form.
    EXPECT_DOUBLE_EQ(rows[0][cost].toDouble(), 1995.5);
    EXPECT_EQ(rows[0][acquired].toDateTime().date(), QDate(1997, 9, 2));
}

// The same address book of 12 people, as each program saved it.
TEST(AddressBookFiles, EveryFormatGivesTheSameRows)
{
    const QStringList header = {"이름", "우편번호", "주소", "전화번호", "회사", "생년월일", "금액"};
    struct Case {
        const char *file;
        const char *table;
    };
    // Table names follow the format: the file's base name with "#csv" for text files, the sheet
    // name with "$" for workbooks, and the bare base name for an HTML page.
    const Case cases[] = {
        {"foreign/주소록.csv", "주소록#csv"},
        {"foreign/주소록-cp949.csv", "주소록-cp949#csv"},
        {"foreign/주소록.xls", "주소록$"},
        {"foreign/주소록.xlsx", "주소록$"},
        {"foreign/주소록.html", "주소록"},
    };
    // Values compared as the text a user sees; empty cells as empty text.
    auto text = [](const QVariant &v) -> QString {
        // Null comes first so that an empty workbook cell and an empty CSV field both end up as
        // empty text.
        if (v.isNull())
            return QString();
        // Workbooks deliver real dates, so they are written in the year-month-day form that the
        // text files hold.
        if (v.typeId() == QMetaType::QDate)
            return v.toDate().toString("yyyy-MM-dd");
        // With up to 15 significant digits 125000 becomes "125000" and 98000.5 becomes "98000.5",
        // just as the CSV files spell them, without an exponent or trailing zeros.
        if (v.typeId() == QMetaType::Double)
            return QString::number(v.toDouble(), 'g', 15);
        return v.toString();
    };
    // Holds the rows of the first format, against which those of the later ones are compared in
    // full.
    std::vector<QStringList> first;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        auto reader = Open(Fixture(QString::fromUtf8(c.file)));
        ASSERT_TRUE(reader);
        // ASSERT is needed here, since front() below must not be called on an empty list.
        ASSERT_EQ(reader->Tables(), QStringList{QString::fromUtf8(c.table)});
        QStringList names;
        for (const auto &col : reader->Columns(reader->Tables().front()))
            names << col.Name;
        EXPECT_EQ(names, header);
        std::vector<QStringList> rows;
        for (const QVariantList &row : AllRows(*reader, reader->Tables().front())) {
            QStringList cells;
            for (const QVariant &v : row)
                cells << text(v);
            rows.push_back(cells);
        }
        ASSERT_EQ(rows.size(), 12u);
        EXPECT_EQ(rows[0], (QStringList{"김민준", "06236", "서울특별시 강남구 테헤란로 152", "02-555-0101", "한빛상사",
                                        "1985-03-14", "125000"}));
        EXPECT_EQ(rows[1][6], "98000.5");
        EXPECT_EQ(rows[2][4], QString()); // empty company
        // In CSV the inner quotes are doubled and in HTML they may be escaped; the value itself
        // has single ones.
        EXPECT_EQ(rows[3][4], QStringLiteral("빛고을 \"무역\""));
        EXPECT_EQ(rows[4][4], QStringLiteral("하늘, 항공"));
        EXPECT_EQ(rows[4][6], QString());
        EXPECT_EQ(rows[8][5], "1988-02-29");
        // The line break inside the cell is expected as a bare LF from all the formats.
        EXPECT_EQ(rows[9][4], QStringLiteral("줄바꿈\n포함"));
        // The leading zero survives only if the zip code is treated as text; as a number it would
        // read 3154.
        EXPECT_EQ(rows[10][1], "03154");
        EXPECT_EQ(rows[11][1], "07335");
        // The first file passes the spot checks and becomes the reference. The others are then
        // compared cell by cell, which covers the cells not named above.
        if (first.empty())
            first = rows;
        else
            EXPECT_EQ(rows, first);
    }
}

TEST(AddressBookFiles, WorkbooksTypeTheirColumns)
{
    for (const char *file : {"foreign/주소록.xls", "foreign/주소록.xlsx"}) {
        SCOPED_TRACE(file);
        auto reader = Open(Fixture(QString::fromUtf8(file)));
        ASSERT_TRUE(reader);
        const auto cols = reader->Columns(QStringLiteral("주소록$"));
        ASSERT_EQ(cols.size(), 7u);
        EXPECT_EQ(cols[1].Kind, TForeignFieldKind::Text); // zip codes stored as text
        EXPECT_EQ(cols[5].Kind, TForeignFieldKind::DateTime);
        // The column holds both 125000 and 98000.5, so it is typed as Float as a whole.
        EXPECT_EQ(cols[6].Kind, TForeignFieldKind::Float);
        const auto rows = AllRows(*reader, QStringLiteral("주소록$"));
        ASSERT_EQ(rows.size(), 12u);
        // The cell must be a plain date without a time. The text comparison in the test above
        // formats only this type as a date.
        EXPECT_EQ(rows[0][5].typeId(), QMetaType::QDate);
        EXPECT_EQ(rows[0][6].typeId(), QMetaType::Double);
    }
}

TEST(ForeignFiles, DamagedOrUnknownFilesGiveTheMessage)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Returns the full path for the list of cases. The file is flushed and closed when f goes out
    // of scope.
    auto write = [&](const QString &name, const QByteArray &bytes) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    };
    auto head = [](const QString &path, int n) {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.read(n);
    };
    QByteArray noise;
    // A fixed seed gives the same 20000 bytes in every run, so a failure can be repeated. The
    // unsigned arithmetic wraps modulo 2^32 by definition.
    quint32 seed = 12345;
    for (int i = 0; i < 20000; ++i) {
        seed = seed * 1103515245u + 12345u;
        // Bits 16 to 23 are used because the lowest bits of such a generator repeat after very few
        // steps.
        noise.append(static_cast<char>(seed >> 16));
    }
    // The first 4096 bytes are real, so the file still begins like a database. The damage starts
    // behind them, with 12288 bytes of one repeated value.
    QByteArray badPages = head(Fixture("access/DateTestDatabase.mdb"), 4096);
    badPages.append(QByteArray(4096 * 3, '\xA5'));
    // The same noise is saved under seven extensions because the extension picks the reader. For
    // the same reason list.txt is refused although its content would be a sound CSV file.
    const QString cases[] = {
        write("truncated.xlsx", head(Fixture("foreign/주소록.xlsx"), 3000)),
        write("noise.xls", noise),
        write("noise.xlsx", noise),
        write("noise.mdb", noise),
        write("noise.accdb", noise),
        write("noise.dbf", noise),
        write("noise.db", noise),
        write("noise.csv", noise),
        write("cut.mdb", head(Fixture("access/nwind.mdb"), 10000)),
        write("cut.xls", head(Fixture("foreign/주소록.xls"), 3000)),
        write("garbage-pages.mdb", badPages),
        write("notable.html", "<html><body><p>표가 없습니다</p></body></html>"),
        write("open-quote.csv", "a,b\n1,\"never closed\n"),
        write("list.txt", "a,b\n1,2\n"),
        write("empty.csv", QByteArray()),
    };
    for (const QString &path : cases) {
        SCOPED_TRACE(path.toStdString());
        QString error;
        auto reader = OpenForeignFile(path, &error);
        // There must be no reader at all, not one that fails later when its rows are read.
        EXPECT_FALSE(reader);
        EXPECT_EQ(error, ForeignFormatErrorText());
    }
    QString error;
    // A file that does not exist gets its own message with the path in it, so a user can tell it
    // from a damaged one.
    EXPECT_FALSE(OpenForeignFile(dir.filePath("missing.csv"), &error));
    EXPECT_EQ(error, QStringLiteral("'%1' 파일이 없습니다.").arg(dir.filePath("missing.csv")));
}

TEST(ForeignFiles, ExtensionIsMatchedInAnyCase)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString copy = dir.filePath("LIST.CSV");
    ASSERT_TRUE(QFile::copy(Fixture("foreign/주소록.csv"), copy));
    auto reader = Open(copy);
    ASSERT_TRUE(reader);
    // The table name keeps the spelling of the file name, while the suffix is lower case even for
    // LIST.CSV.
    EXPECT_EQ(reader->Tables(), QStringList{"LIST#csv"});
    // Asking for an unknown table must make ReadRows return false and leave a text in LastError,
    // although the file itself opened well.
    EXPECT_FALSE(reader->ReadRows("nothing#csv", [](const QVariantList &) { return true; }));
    EXPECT_FALSE(reader->LastError().isEmpty());
}

TEST(HtmlPages, FirstTableInAnyKoreanEncoding)
{
    const QString name = QStringLiteral("이름");
    const QString person = QStringLiteral("홍길동");
    // The paragraph before the table makes the reader search for it instead of finding it at the
    // start of the body.
    auto page = [](const QByteArray &meta, const QByteArray &body) {
        return "<html><head>" + meta + "</head><body><p>머리말</p>" + body + "</body></html>";
    };
    // The second cell holds a whole table with text after it. A reader that ended the outer table
    // at the first closing tag would get the rows wrong.
    const QByteArray tableUtf8 = "<table><tr><th>" + name.toUtf8() + "</th><th>비고</th></tr><tr><td>" +
                                 person.toUtf8() + "</td><td><table><tr><td>안쪽</td></tr></table>끝</td></tr></table>";
    // The finished markup is converted in one go. Its tags are ASCII and keep their bytes, so only
    // the Korean text changes.
    const QByteArray tableCp949 = EncodeCp949(QString::fromUtf8(tableUtf8));
    // Where no charset is declared, the reader has only the bytes to go by. In the last case 0xFF
    // can never occur in UTF-8, so it becomes U+FFFD and the text around it is kept. That page has
    // no th cells either, and its first row still names the column.
    const struct {
        const char *label;
        QByteArray bytes;
        QString firstColumn, firstCell;
    } cases[] = {
        {"utf-8 declared", page("<meta charset=\"utf-8\">", tableUtf8), name, person},
        {"utf-8 undeclared", page("", tableUtf8), name, person},
        {"euc-kr declared", page("<meta http-equiv=\"content-type\" content=\"text/html; charset=euc-kr\">", tableCp949),
         name, person},
        {"cp949 undeclared", page("", tableCp949), name, person},
        {"stray byte", page("<meta charset=\"utf-8\">", "<table><tr><td>a\xFF" "b</td></tr><tr><td>x</td></tr></table>"),
         QStringLiteral("a\uFFFDb"), QStringLiteral("x")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        QFile f(dir.filePath("page.htm"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.bytes);
        // Closed here because the reader opens the file by name and would otherwise miss bytes
        // still in the buffer.
        f.close();
        auto reader = Open(f.fileName());
        ASSERT_TRUE(reader);
        const auto cols = reader->Columns("page");
        ASSERT_FALSE(cols.empty());
        EXPECT_EQ(cols[0].Name, c.firstColumn);
        const auto rows = AllRows(*reader, "page");
        ASSERT_EQ(rows.size(), 1u); // rows of the nested table are not rows of the page's table
        EXPECT_EQ(rows[0][0].toString(), c.firstCell);
    }
}

TEST(CsvFiles, QuotingLineEndsAndEncodings)
{
    // In "quoted crlf" the field """q""" loses its outer quotes, and each doubled quote left
    // becomes one, giving "q" with its quotes. In "short and blank lines" the empty lines give no
    // row and the lone 1 gives a row with an empty second cell. The byte order mark is a separate
    // literal because the following a would otherwise be read as part of the hex escape.
    const struct {
        const char *label;
        QByteArray bytes;
        std::vector<QStringList> rows; // after the header "a,b"
    } cases[] = {
        {"crlf", "a,b\r\n1,2\r\n3,4\r\n", {{"1", "2"}, {"3", "4"}}},
        {"bare cr", "a,b\r1,2\r", {{"1", "2"}}},
        {"bom", "\xEF\xBB\xBF" "a,b\n1,2\n", {{"1", "2"}}},
        {"quoted crlf", "a,b\r\n\"x\r\ny\",\"\"\"q\"\"\"\r\n", {{"x\r\ny", "\"q\""}}},
        {"doubled quote inside", "a,b\n\"a\"\"b\",c\n", {{"a\"b", "c"}}},
        {"short and blank lines", "a,b\n\n1\n\n", {{"1", ""}}},
        {"cp949", EncodeCp949(QStringLiteral("a,b\n가,\"나,다\"\n")), {{QStringLiteral("가"), QStringLiteral("나,다")}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        QFile f(dir.filePath("t.csv"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.bytes);
        f.close();
        auto reader = Open(f.fileName());
        ASSERT_TRUE(reader);
        const auto cols = reader->Columns("t#csv");
        ASSERT_EQ(cols.size(), 2u);
        // In the "bom" case this also shows that the mark was removed and not left in front of the
        // first column name.
        EXPECT_EQ(cols[0].Name, "a");
        EXPECT_EQ(cols[1].Name, "b");
        std::vector<QStringList> rows;
        // value() gives a null variant when a row has fewer cells, so a missing cell and an empty
        // one both compare as "".
        for (const QVariantList &row : AllRows(*reader, "t#csv"))
            rows.push_back({row.value(0).toString(), row.value(1).toString()});
        EXPECT_EQ(rows, c.rows);
    }
}
