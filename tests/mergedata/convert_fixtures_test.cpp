// Real files made by other programs, converted into merge-data files and
// read back with plain SQL.
#include "convert_helpers.h"

#include "CodePage949.h"

#include <QDate>
#include <QRegularExpression>

#include <shapefil.h>
extern "C" {
#include <paradox.h>
}

#include <cstring>

using namespace cvtest;

namespace {

// Naming the columns leaves the reserved ones out of the dump and fixes the order in which formats
// are compared.
const QString kAddressColumns = QStringLiteral("이름, 우편번호, 주소, 전화번호, 회사, 생년월일, 금액");

// Sorted by member number, so two dumps are equal only if the members were also stored in the same
// order.
QString AddressDump(const QString &file)
{
    return Peek(file).Rows(QStringLiteral("SELECT %1 FROM 구성원 ORDER BY 구성원일련번호").arg(kAddressColumns));
}

} // namespace

// Runs the same address book through five files, each in a fresh Sandbox, and compares every
// result with fixed values and with the result of the first file.
TEST(ConvertFixtures, AddressBooksBecomeOneGroupOfTwelveTextMembers)
{
    struct Case {
        const char *file;
        // The group takes the file name without its extension, so 주소록-cp949.csv becomes 주소록-cp949.
        const char *group;
    };
    // Workbooks type the amount column as numbers; its empty cell stays an
    // empty text there too.
    const Case cases[] = {
        {"foreign/주소록.csv", "주소록"},  {"foreign/주소록-cp949.csv", "주소록-cp949"}, {"foreign/주소록.xls", "주소록"},
        {"foreign/주소록.xlsx", "주소록"}, {"foreign/주소록.html", "주소록"},
    };
    QString reference;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        Sandbox box;
        const QString src = box.Fixture(QString::fromUtf8(c.file));
        const QByteArray before = FileSha256(src);
        const QString target = box.Work(QStringLiteral("out.mdb"));
        TAddressDBConverter converter(box.dm);
        ASSERT_TRUE(converter.ConvertAddressDB(box.dm.connData1, box.dm.connData2, src, target, 3))
            << converter.LastError().toStdString();
        EXPECT_EQ(box.MessageTexts(), QStringList{QStringLiteral("자료변환작업이 성공적으로 완료되었습니다.")});
        // After a success connData2 is left open on the new file, so both connections are closed
        // before the files are hashed and read.
        EXPECT_EQ(box.dm.connData2.FileName(), target);
        box.dm.connData1.Close();
        box.dm.connData2.Close();
        EXPECT_EQ(FileSha256(src), before);
        // Nothing but the source and the target is left in the folder.
        EXPECT_EQ(box.Files().size(), 2) << box.Files().join(' ').toStdString();

        Peek peek(target);
        EXPECT_EQ(peek.Rows("SELECT 그룹일련번호, 그룹이름 FROM 그룹"), QStringLiteral("1|") + QString::fromUtf8(c.group));
        EXPECT_EQ(UserColumns(peek), QStringList({"이름 VARCHAR(255)", "우편번호 VARCHAR(255)", "주소 VARCHAR(255)",
                                                   "전화번호 VARCHAR(255)", "회사 VARCHAR(255)", "생년월일 VARCHAR(255)",
                                                   "금액 VARCHAR(255)"}));
        // Twelve members, none selected; the lowest and highest group number are both 1, so all of
        // them belong to the single group.
        EXPECT_EQ(peek.Rows("SELECT count(*), sum(선택), min(그룹일련번호), max(그룹일련번호) FROM 구성원"),
                  QStringLiteral("12|0|1|1"));
        // Everything is stored as text: zip codes keep their leading zero.
        EXPECT_EQ(peek.Rows("SELECT count(*) FROM 구성원 WHERE typeof(우편번호) <> 'text' OR typeof(금액) <> 'text'"
                            " OR typeof(생년월일) <> 'text'"),
                  "0");
        EXPECT_EQ(peek.Rows("SELECT 우편번호 FROM 구성원 WHERE 이름 = '김민준'"), "06236");
        EXPECT_EQ(peek.Rows("SELECT 우편번호 FROM 구성원 WHERE 이름 = '한예린'"), "03154");
        EXPECT_EQ(peek.Rows("SELECT 생년월일, 금액 FROM 구성원 WHERE 이름 = '이서연'"), "1990-11-02|98000.5");
        EXPECT_EQ(peek.Rows("SELECT 생년월일, 금액 FROM 구성원 WHERE 이름 = '장서윤'"), "1988-02-29|56000");
        // This cell and the next two hold a quotation mark, a comma and a line break, which a CSV
        // reader must not take for the end of a field.
        EXPECT_EQ(peek.Rows("SELECT 회사 FROM 구성원 WHERE 이름 = '최수아'"), QStringLiteral("빛고을 \"무역\""));
        EXPECT_EQ(peek.Rows("SELECT 회사 FROM 구성원 WHERE 이름 = '정우진'"), QStringLiteral("하늘, 항공"));
        EXPECT_EQ(peek.Rows("SELECT 회사 FROM 구성원 WHERE 이름 = '임도윤'"), QStringLiteral("줄바꿈\n포함"));
        // An empty cell reads back as empty text. A null would show as the word NULL, as the
        // SQLite test below expects for its empty age and date.
        EXPECT_EQ(peek.Rows("SELECT 회사 FROM 구성원 WHERE 이름 = '박지호'"), QString());
        EXPECT_EQ(peek.Rows("SELECT typeof(금액), length(금액) FROM 구성원 WHERE 이름 = '정우진'"), "text|0");

        // Every format gives the same members.
        const QString dump = AddressDump(target);
        // The first case supplies the reference and so matches itself; the comparison has force
        // from the second case on.
        if (reference.isEmpty())
            reference = dump;
        EXPECT_EQ(dump, reference);
    }
}

// Both files are converted with kind 2, and their columns keep number, date and memo types. The
// Customers test below uses kind 3 and expects VARCHAR(255) for a column of an Access table.
TEST(ConvertFixtures, AccessTablesKeepTheirTypes)
{
    Sandbox box;
    // Dates before 1900 and in the year 9999 arrive unchanged as text.
    {
        const QString src = box.Fixture("access/DateTestDatabase.mdb");
        const QByteArray before = FileSha256(src);
        const QString target = box.Work("dates.mdb");
        TAddressDBConverter converter(box.dm);
        ASSERT_TRUE(converter.ConvertAddressDB(box.dm.connData1, box.dm.connData2, src, target, 2))
            << converter.LastError().toStdString();
        box.dm.connData1.Close();
        box.dm.connData2.Close();
        EXPECT_EQ(FileSha256(src), before);
        Peek peek(target);
        EXPECT_EQ(peek.Rows("SELECT 그룹이름 FROM 그룹"), "DateTest");
        const QStringList cols = UserColumns(peek);
        ASSERT_FALSE(cols.isEmpty());
        EXPECT_TRUE(cols.filter(" DATETIME TEXT").size() >= 1) << cols.join(", ").toStdString();
        // The query lists all indexes of the file, so the equality also rules out a second one
        // beside A.
        EXPECT_EQ(peek.Rows("SELECT name FROM sqlite_master WHERE type = 'index'"), "A");
        const QString all = peek.Rows("SELECT * FROM 구성원");
        // Rows puts a bar between columns, so the leading bar in the pattern ties the date to the
        // start of a value and keeps it from matching inside a longer text.
        EXPECT_TRUE(all.contains(QRegularExpression("\\|18\\d\\d-\\d\\d-\\d\\d"))) << all.toStdString();
        EXPECT_TRUE(all.contains(QRegularExpression("\\|9999-01-01"))) << all.toStdString();
        // Counts the rows that break the rule, so 0 means every member is in group 1 and
        // unselected.
        EXPECT_EQ(peek.Rows("SELECT count(*) FROM 구성원 WHERE 그룹일련번호 <> 1 OR 선택 <> 0"), "0");
    }
    // Currency, integer, date and memo columns of an ACE file.
    {
        const QString src = box.Fixture("access/ASampleDatabase.accdb");
        const QString target = box.Work("assets.mdb");
        TAddressDBConverter converter(box.dm);
        ASSERT_TRUE(converter.ConvertAddressDB(box.dm.connData1, box.dm.connData2, src, target, 2))
            << converter.LastError().toStdString();
        box.dm.connData1.Close();
        box.dm.connData2.Close();
        Peek peek(target);
        EXPECT_EQ(peek.Rows("SELECT 그룹일련번호, 그룹이름 FROM 그룹"), "1|Asset Items");
        const QString types = UserColumns(peek).join(", ");
        for (const char *t : {" NUMERIC", " INTEGER", " DATETIME TEXT", " MEMO TEXT"})
            EXPECT_TRUE(types.contains(QLatin1String(t))) << t << " in " << types.toStdString();
        // Typed columns store typed values.
        for (const QString &col : UserColumns(peek)) {
            const QString name = col.section(' ', 0, 0);
            // Nulls are left out because their type is "null" whatever the column is. A column
            // holding nothing else gives an empty text here.
            const QString kinds = peek.Rows(QStringLiteral("SELECT DISTINCT typeof(\"%1\") FROM 구성원 WHERE \"%1\" IS NOT NULL").arg(name));
            // Stricter than the other branches: an INTEGER column needs at least one value, and
            // all its values must be integers.
            if (col.endsWith(" INTEGER")) {
                EXPECT_EQ(kinds, "integer") << name.toStdString();
            } else if (col.endsWith(" NUMERIC")) {
                // SQLite stores a whole number in a NUMERIC column as an integer, so 12.0 and 12.5
                // in one column give both kinds.
                for (const QString &k : kinds.split('\n', Qt::SkipEmptyParts))
                    EXPECT_TRUE(k == "real" || k == "integer") << name.toStdString() << " " << k.toStdString();
            } else if (col.endsWith(" TEXT")) {
                // Covers DATETIME TEXT and MEMO TEXT alike, and accepts a column without values.
                EXPECT_TRUE(kinds == "text" || kinds.isEmpty()) << name.toStdString();
            }
        }
    }
}

// With FromTable set, one table of nwind.mdb converts well; without it, the failure tests expect
// the same database to be refused because its tables differ in layout.
TEST(ConvertFixtures, OneChosenTableOfAManyTableDatabase)
{
    Sandbox box;
    const QString src = box.Fixture("access/nwind.mdb");
    const QString target = box.Work("customers.mdb");
    auto reader = OpenForeignFile(src);
    ASSERT_TRUE(reader);
    int rows = 0;
    // Counts the rows with a reader of its own, so the expected number does not come from the
    // converter. The comma expression counts and then returns true to go on reading.
    ASSERT_TRUE(reader->ReadRows("Customers", [&](const QVariantList &) { return ++rows, true; }));
    reader.reset();

    TAddressDBConverter converter(box.dm);
    converter.FromTable = QStringLiteral("Customers");
    ASSERT_TRUE(converter.ConvertAddressDB(box.dm.connData1, box.dm.connData2, src, target, 3))
        << converter.LastError().toStdString();
    box.dm.connData1.Close();
    box.dm.connData2.Close();
    Peek peek(target);
    EXPECT_EQ(peek.Rows("SELECT 그룹이름 FROM 그룹"), "Customers");
    EXPECT_EQ(peek.Rows("SELECT count(*) FROM 구성원"), QString::number(rows));
    // Without this, an empty table would satisfy the equal counts above.
    EXPECT_GT(rows, 0);
    EXPECT_TRUE(UserColumns(peek).contains("CustomerID VARCHAR(255)"));
    EXPECT_EQ(peek.Rows("SELECT CompanyName FROM 구성원 WHERE CustomerID = 'ALFKI'"), "Alfreds Futterkiste");
}

// The source is an SQLite file too, but lacks the group and member tables, so it is converted like
// a foreign one and its declared column types are carried over.
TEST(ConvertFixtures, AnSQLiteFileWithoutTheMergeTablesConvertsToo)
{
    Sandbox box;
    const QString src = box.Work("old.mdb");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "cv-old");
        db.setDatabaseName(src);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec("CREATE TABLE 주소 (선택 BOOLEAN, 이름 VARCHAR(20), 우편번호 MEMO TEXT, 나이 INTEGER, 생일 DATETIME TEXT)"));
        ASSERT_TRUE(q.exec("INSERT INTO 주소 VALUES (1, '김하나', '01234', 40, '1985-03-14'), (0, '이둘', '00501', NULL, NULL)"));
        // Qt wants queries and database handles gone before removeDatabase. Assigning an empty
        // query frees the statement, and the end of the block drops db.
        q = QSqlQuery();
        db.close();
    }
    QSqlDatabase::removeDatabase("cv-old");
    // Hashed only after the connection is closed, when the inserted rows are in the file.
    const QByteArray before = FileSha256(src);
    const QString target = box.Work("new_old.mdb");
    TAddressDBConverter converter(box.dm);
    ASSERT_TRUE(converter.ConvertAddressDB(box.dm.connData1, box.dm.connData2, src, target, 2))
        << converter.LastError().toStdString();
    box.dm.connData1.Close();
    box.dm.connData2.Close();
    EXPECT_EQ(FileSha256(src), before);
    Peek peek(target);
    EXPECT_EQ(peek.Rows("SELECT 그룹이름 FROM 그룹"), QStringLiteral("주소"));
    // No field list is given, yet the source's 선택 is taken over as 선택_, whereas the CSV conversion
    // with kind 3 leaves such a field out unless it is checked.
    EXPECT_EQ(UserColumns(peek), QStringList({"선택_ BOOLEAN", "이름 VARCHAR(20)", "우편번호 MEMO TEXT", "나이 INTEGER",
                                               "생일 DATETIME TEXT"}));
    // The first member shows 0|1: its reserved 선택 is reset while 선택_ keeps the source value. The
    // missing age stays a real null and does not turn into text.
    EXPECT_EQ(peek.Rows("SELECT 선택, 선택_, 이름, 우편번호, typeof(우편번호), 나이, typeof(나이), 생일 FROM 구성원"
                        " ORDER BY 구성원일련번호"),
              QStringLiteral("0|1|김하나|01234|text|40|integer|1985-03-14\n0|0|이둘|00501|text|NULL|null|NULL"));
}

namespace {

// Writes two records and returns the path, so that the call can stand directly in a case table.
// Fields are added before any record, and each write names the record first and then the field,
// both from 0.
QString WriteDbf(const QString &path)
{
    // The language driver mark goes into the file, but shapelib stores strings as the bytes it is
    // given, so the Korean names are encoded by hand below.
    DBFHandle h = DBFCreateEx(QFile::encodeName(path).constData(), "LDID/78");
    EXPECT_TRUE(h);
    if (!h)
        return path;
    DBFAddNativeFieldType(h, "NAME", 'C', 30, 0);
    DBFAddNativeFieldType(h, "ZIP", 'C', 5, 0);
    DBFAddNativeFieldType(h, "AGE", 'N', 3, 0);
    DBFAddNativeFieldType(h, "AMOUNT", 'N', 12, 2);
    DBFAddNativeFieldType(h, "BORN", 'D', 8, 0);
    DBFWriteStringAttribute(h, 0, 0, EncodeCp949(QStringLiteral("홍길동")).constData());
    DBFWriteStringAttribute(h, 0, 1, "01234");
    DBFWriteIntegerAttribute(h, 0, 2, 42);
    DBFWriteDoubleAttribute(h, 0, 3, 1234.5);
    // Writes the eight characters as they are, so they must already have the dBASE date form:
    // 19880229 is read back as 1988-02-29.
    DBFWriteAttributeDirectly(h, 0, 4, const_cast<char *>("19880229"));
    DBFWriteStringAttribute(h, 1, 0, EncodeCp949(QStringLiteral("이순신")).constData());
    DBFWriteStringAttribute(h, 1, 1, "00501");
    // The second record leaves both numbers and the date null, to show how each kind of empty
    // field arrives.
    DBFWriteNULLAttribute(h, 1, 2);
    DBFWriteNULLAttribute(h, 1, 3);
    DBFWriteNULLAttribute(h, 1, 4);
    DBFClose(h);
    return path;
}

// Builds a table of two records through pxlib. The lengths in spec fix the record layout: the name
// in bytes 0 to 19, the number in 20 to 23, the date in 24 to 27.
QString WriteParadox(const QString &path)
{
    struct Spec {
        const char *name;
        char type;
        int length;
    };
    const Spec spec[] = {{"이름", pxfAlpha, 20}, {"Count", pxfLong, 4}, {"Born", pxfDate, 4}};
    const int n = 3;
    pxdoc_t *doc = PX_new();
    // The array and the names come from the document's own allocator and are handed to
    // PX_create_file; this function does not free them itself.
    auto *fields = static_cast<pxfield_t *>(doc->malloc(doc, n * sizeof(pxfield_t), "fields"));
    for (int i = 0; i < n; ++i) {
        const QByteArray fieldName = EncodeCp949(QString::fromUtf8(spec[i].name));
        fields[i].px_fname = static_cast<char *>(doc->malloc(doc, fieldName.size() + 1, "name"));
        // The extra byte copies the terminating zero that QByteArray keeps after its data.
        std::memcpy(fields[i].px_fname, fieldName.constData(), fieldName.size() + 1);
        fields[i].px_ftype = spec[i].type;
        fields[i].px_flen = spec[i].length;
        fields[i].px_fdc = 0;
    }
    EXPECT_EQ(PX_create_file(doc, fields, n, QFile::encodeName(path).constData(), pxfFileTypNonIndexDB), 0);
    // The head is there only after PX_create_file. The code page is set before any record is
    // written and matches the encoding of the names.
    doc->px_head->px_doscodepage = 949;
    std::vector<char> data(PX_get_recordsize(doc));
    const QString names[] = {QStringLiteral("김민준"), QStringLiteral("이서연")};
    for (int r = 0; r < 2; ++r) {
        std::fill(data.begin(), data.end(), 0);
        char *p = data.data();
        QByteArray nameBytes = EncodeCp949(names[r]);
        // Padded to the full field width, because 20 bytes are passed on: 김민준 takes 6 bytes in
        // this encoding and gets 14 zeros.
        nameBytes.resize(20, '\0');
        PX_put_data_alpha(doc, p, 20, nameBytes.data());
        PX_put_data_long(doc, p + 20, 4, 100000 + r);
        // Paradox counts days with 0001-01-01 as day 1. That day has the Julian number 1721426,
        // hence the 1721425 taken off; 1975-10-10 is 2442696 and becomes 721271.
        PX_put_data_long(doc, p + 24, 4, static_cast<int>(QDate(1975, 10, 10).toJulianDay() - 1721425));
        PX_put_record(doc, data.data());
    }
    PX_close(doc);
    PX_delete(doc);
    return path;
}

} // namespace

// The files are written while the case table is being built, both into one Sandbox, so each case
// needs a target name of its own.
TEST(ConvertFixtures, DbaseAndParadoxTablesWithKoreanText)
{
    Sandbox box;
    struct Case {
        QString source;
        QString group;
        QString dump; // SELECT of every user column
    };
    // The group name ends at the first dot, not the last: addr.list.dbf gives addr.
    const Case cases[] = {
        // Empty numbers stay empty; an empty date is the base date.
        {WriteDbf(box.Work("addr.list.dbf")), "addr",
         QStringLiteral("홍길동|01234|42|1234.5|1988-02-29\n이순신|00501|||1899-12-30")},
        {WriteParadox(box.Work("people.db")), "people",
         QStringLiteral("김민준|100000|1975-10-10\n이서연|100001|1975-10-10")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.source.toStdString());
        const QByteArray before = FileSha256(c.source);
        const QString target = box.Work(QFileInfo(c.source).baseName() + "_out.mdb");
        TAddressDBConverter converter(box.dm);
        ASSERT_TRUE(converter.ConvertAddressDB(box.dm.connData1, box.dm.connData2, c.source, target, 3))
            << converter.LastError().toStdString();
        box.dm.connData1.Close();
        box.dm.connData2.Close();
        EXPECT_EQ(FileSha256(c.source), before);
        Peek peek(target);
        EXPECT_EQ(peek.Rows("SELECT 그룹이름 FROM 그룹"), c.group);
        QStringList names;
        for (const QString &col : UserColumns(peek))
            names << '"' + col.section(' ', 0, 0) + '"';
        EXPECT_EQ(peek.Rows("SELECT " + names.join(", ") + " FROM 구성원 ORDER BY 구성원일련번호"), c.dump);
    }
}
