// dBase and Paradox tables written here with the reference writers
// (shapelib, pxlib) and read back through our readers.
#include <gtest/gtest.h>

#include "CodePage949.h"
#include "ForeignReader.h"
#include "test_support.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>

#include <shapefil.h>
extern "C" {
#include <paradox.h>
}

#include <cstring>

namespace {

// Tables are written into a temporary folder, opened by path through OpenForeignFile and compared
// with the values that went in. The writers close their files before returning, so a reader opened
// afterwards finds them complete. AllRows then gathers the rows of the first table through the
// ReadRows callback. The expected values in the tests repeat constants from the writers, so a
// change to a field list or a record has to be made in both places. Damaged copies start from a
// sound table, and the reader has to refuse them at opening.
std::vector<QVariantList> AllRows(TForeignReader &reader)
{
    std::vector<QVariantList> rows;
    // value(0) gives an empty name when the reader lists no table, where indexing would be out of
    // range. Returning true from the callback asks for the next row.
    EXPECT_TRUE(reader.ReadRows(reader.Tables().value(0), [&](const QVariantList &row) {
        rows.push_back(row);
        return true;
    }));
    return rows;
}

// A dBase III memo file holding one memo in block 1.
void WriteDbt(const QString &path, const QByteArray &memo)
{
    // Block 0 is a 512-byte header, so the memo appended after it starts at offset 512, which is
    // block 1.
    QByteArray dbt(512, '\0');
    dbt[0] = 2; // next free block
    dbt.append(memo);
    // Two 0x1A bytes end a dBase III memo.
    dbt.append("\x1A\x1A", 2);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(dbt);
}

// Writes a small address table with shapelib. Text goes in raw bytes of
// the given code page.
QString WriteDbf(const QDir &dir, const QString &name, const char *codePageTag, const QByteArray &personName)
{
    const QString path = dir.filePath(name);
    DBFHandle h = DBFCreateEx(QFile::encodeName(path).constData(), codePageTag);
    // The ASSERT macros return without a value and cannot be used in a function that returns a
    // path, so a null handle is reported here and handled by the early return.
    EXPECT_TRUE(h);
    if (!h)
        return path;
    // The call returns the index of the new field. The numbers 0 to 5 checked here are the field
    // indexes that the writes below use.
    EXPECT_EQ(DBFAddNativeFieldType(h, "NAME", 'C', 30, 0), 0);
    EXPECT_EQ(DBFAddNativeFieldType(h, "AGE", 'N', 3, 0), 1);
    EXPECT_EQ(DBFAddNativeFieldType(h, "AMOUNT", 'N', 12, 2), 2);
    EXPECT_EQ(DBFAddNativeFieldType(h, "OK", 'L', 1, 0), 3);
    EXPECT_EQ(DBFAddNativeFieldType(h, "BORN", 'D', 8, 0), 4);
    EXPECT_EQ(DBFAddNativeFieldType(h, "NOTE", 'M', 10, 0), 5);
    // Record 0: everything filled.
    DBFWriteStringAttribute(h, 0, 0, personName.constData());
    DBFWriteIntegerAttribute(h, 0, 1, 42);
    DBFWriteDoubleAttribute(h, 0, 2, 1234.5);
    DBFWriteLogicalAttribute(h, 0, 3, 'T');
    // The date goes in as its eight raw characters, year first. A leap day is used, and the test
    // expects QDate(1988, 2, 29) back.
    DBFWriteAttributeDirectly(h, 0, 4, const_cast<char *>("19880229"));
    // The memo field holds a block number, right-aligned over its 10 characters. It names block 1,
    // where WriteDbt puts its memo.
    DBFWriteStringAttribute(h, 0, 5, "         1");
    // Record 1: deleted.
    DBFWriteStringAttribute(h, 1, 0, "gone");
    DBFWriteNULLAttribute(h, 1, 1);
    DBFWriteNULLAttribute(h, 1, 2);
    DBFWriteNULLAttribute(h, 1, 3);
    DBFWriteNULLAttribute(h, 1, 4);
    DBFWriteNULLAttribute(h, 1, 5);
    // Deleting only sets a flag and leaves the record in the file. As it lies between two live
    // records, a reader has to step over it and go on.
    DBFMarkRecordDeleted(h, 1, 1);
    // Record 2: empty values.
    DBFWriteStringAttribute(h, 2, 0, "");
    DBFWriteNULLAttribute(h, 2, 1);
    DBFWriteNULLAttribute(h, 2, 2);
    // An explicit false among the empty values shows that the reader keeps false apart from null.
    DBFWriteLogicalAttribute(h, 2, 3, 'F');
    DBFWriteNULLAttribute(h, 2, 4);
    DBFWriteNULLAttribute(h, 2, 5);
    // Closing writes out what shapelib still holds in memory, so the file is complete only from
    // here on.
    DBFClose(h);
    return path;
}

} // namespace

TEST(DbaseTables, ReadBackWithCodePageFromTheHeader)
{
    const QString korean = QStringLiteral("홍길동 한글");
    // The stored bytes are the same for the three Korean cases. What differs is how the table
    // names its code page.
    const QByteArray koreanBytes = EncodeCp949(korean);
    struct Case {
        const char *tag;       // shapelib's code page argument
        QByteArray nameBytes;  // NAME as stored
        QString expectedName;  // NAME as read
    };
    const Case cases[] = {
        {"LDID/78", koreanBytes, korean},                                  // Korean driver
        {"LDID/87", koreanBytes, korean},                                  // system ANSI page
        {"949", koreanBytes, korean},                                      // no driver byte, .cpg file
        {"LDID/3", QByteArray("M\xFCller"), QStringLiteral("Müller")},     // Windows ANSI Western
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tag);
        // A new folder per case keeps a .cpg file written by one case from being found beside the
        // table of another.
        QTemporaryDir tmp;
        ASSERT_TRUE(tmp.isValid());
        const QDir dir(tmp.path());
        // The two dots matter: the table is listed as "addr", while the memo file is named after
        // the whole "addr.list".
        const QString path = WriteDbf(dir, "addr.list.dbf", c.tag, c.nameBytes);
        // The memo is stored in code page 949 whatever the tag says, which is why the Western case
        // leaves out its comparison below.
        WriteDbt(dir.filePath("addr.list.dbt"), EncodeCp949(QStringLiteral("메모 내용\r\n둘째 줄")));

        QString error;
        auto reader = OpenForeignFile(path, &error);
        ASSERT_TRUE(reader) << error.toStdString();
        EXPECT_EQ(reader->Tables(), QStringList{"addr"}); // up to the first dot
        const auto cols = reader->Columns("addr");
        ASSERT_EQ(cols.size(), 6u);
        EXPECT_EQ(cols[0].Name, "NAME");
        EXPECT_EQ(cols[0].Kind, TForeignFieldKind::Text);
        EXPECT_EQ(cols[0].Size, 30);
        // AGE and AMOUNT are both type N. With 0 decimals the column is expected as Integer, with
        // 2 decimals as Float.
        EXPECT_EQ(cols[1].Kind, TForeignFieldKind::Integer);
        EXPECT_EQ(cols[2].Kind, TForeignFieldKind::Float);
        EXPECT_EQ(cols[3].Kind, TForeignFieldKind::Boolean);
        EXPECT_EQ(cols[4].Kind, TForeignFieldKind::DateTime);
        EXPECT_EQ(cols[5].Kind, TForeignFieldKind::Memo);

        const auto rows = AllRows(*reader);
        ASSERT_EQ(rows.size(), 2u); // the deleted record is left out
        EXPECT_EQ(rows[0][0].toString(), c.expectedName);
        EXPECT_EQ(rows[0][1], QVariant(qint64(42)));
        EXPECT_DOUBLE_EQ(rows[0][2].toDouble(), 1234.5);
        EXPECT_EQ(rows[0][3], QVariant(true));
        EXPECT_EQ(rows[0][4], QVariant(QDate(1988, 2, 29)));
        // A table marked as Western has its memo read as Western text too, so these Korean bytes
        // would not come back as written.
        if (QByteArray(c.tag) != "LDID/3") {
            EXPECT_EQ(rows[0][5].toString(), QStringLiteral("메모 내용\r\n둘째 줄"));
        }
        // Column 3 is missing from the list because it holds false. The empty NAME text is
        // expected as null, like the other unfilled fields.
        for (int i : {0, 1, 2, 4, 5})
            EXPECT_TRUE(rows[1][i].isNull()) << i;
        EXPECT_EQ(rows[1][3], QVariant(false));

        // The confined helper may read the memo and code-page files beside the table.
        auto remote = OpenForeignFileUntrusted(path, &error);
        ASSERT_TRUE(remote) << error.toStdString();
        // The rows read in process have been checked above, so they serve as the reference for the
        // helper's values and order.
        EXPECT_EQ(AllRows(*remote), rows);
    }
}

TEST(DbaseTables, TruncatedTableGivesTheMessage)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString path = WriteDbf(QDir(tmp.path()), "cut.dbf", "LDID/78", "x");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // A record takes 1 + 30 + 3 + 12 + 1 + 8 + 10 = 65 bytes, the first being the deletion flag.
    // Cutting 40 leaves the header whole, still counting three records, and breaks into the last
    // one.
    ASSERT_TRUE(f.resize(f.size() - 40));
    f.close();
    QString error;
    EXPECT_FALSE(OpenForeignFile(path, &error));
    EXPECT_EQ(error, ForeignFormatErrorText());
}

namespace {

// One column of the test table. The name is UTF-8 here and is converted to code page 949 when
// written; the length is the number of bytes the value takes in a record.
struct ParadoxField {
    const char *name;
    char type;
    int length;
};

// Writes a Paradox table with pxlib; alpha values in code page 949 bytes.
// Rows past the second repeat the two names with counts going on.
QString WriteParadox(const QDir &dir, const QString &name, bool withCodePage, int rows = 2)
{
    // The order and lengths fix the record layout: 20 + 2 + 4 + 8 + 8 + 4 + 1 = 47 bytes. The
    // steps of p in the row loop must follow any change made here.
    const ParadoxField spec[] = {
        {"이름", pxfAlpha, 20}, {"Age", pxfShort, 2}, {"Count", pxfLong, 4}, {"Amount", pxfNumber, 8},
        {"Paid", pxfCurrency, 8}, {"Born", pxfDate, 4}, {"Member", pxfLogical, 1},
    };
    const int n = static_cast<int>(std::size(spec));
    const QString path = dir.filePath(name);
    pxdoc_t *doc = PX_new();
    // pxlib owns the field list and frees it with its own allocator.
    auto *fields = static_cast<pxfield_t *>(doc->malloc(doc, n * sizeof(pxfield_t), "fields"));
    for (int i = 0; i < n; ++i) {
        const QByteArray fieldName = EncodeCp949(QString::fromUtf8(spec[i].name));
        // The extra byte is for the terminating zero, which the memcpy below takes along from the
        // QByteArray.
        fields[i].px_fname = static_cast<char *>(doc->malloc(doc, fieldName.size() + 1, "name"));
        std::memcpy(fields[i].px_fname, fieldName.constData(), fieldName.size() + 1);
        fields[i].px_ftype = spec[i].type;
        fields[i].px_flen = spec[i].length;
        fields[i].px_fdc = 0;
    }
    // This has to come before the code page is set, because that statement changes the header held
    // by doc.
    EXPECT_EQ(PX_create_file(doc, fields, n, QFile::encodeName(path).constData(), pxfFileTypNonIndexDB), 0);
    // pxlib writes 1252 unless told; 0 stands for a table naming no page.
    doc->px_head->px_doscodepage = withCodePage ? 949 : 0;
    const int recordSize = PX_get_recordsize(doc);
    std::vector<char> data(recordSize);
    const QDate born(1975, 10, 10);
    const QByteArray names[] = {EncodeCp949(QStringLiteral("김민준")), EncodeCp949(QStringLiteral("이서연"))};
    for (int r = 0; r < rows; ++r) {
        // The buffer is used again for the next row. Without clearing it, row 1 would carry over
        // the 12.25 of row 0 in Paid instead of the zero bytes that stand for no value.
        std::fill(data.begin(), data.end(), 0);
        char *p = data.data();
        QByteArray nameBytes = names[r % 2];
        // PX_put_data_alpha is told to take 20 bytes, so the 6 bytes of a three-syllable name are
        // padded with 14 zeros. This is a copy, and names stays unpadded.
        nameBytes.resize(20, '\0');
        PX_put_data_alpha(doc, p, 20, nameBytes.data());
        p += 20;
        PX_put_data_short(doc, p, 2, static_cast<short>(30 + r % 2));
        p += 2;
        // The count is different in every row, so it tells which row a reader delivered.
        PX_put_data_long(doc, p, 4, 100000 + r);
        p += 4;
        PX_put_data_double(doc, p, 8, 98000.5);
        p += 8;
        if (r == 0)
            PX_put_data_double(doc, p, 8, 12.25);
        p += 8; // second row: no value
        // Paradox counts days with 1 January of year 1 as day 1, and that date is Julian day
        // 1721426. For 1975-10-10 this gives 2442696 - 1721425 = 721271.
        PX_put_data_long(doc, p, 4, static_cast<int>(born.toJulianDay() - 1721425));
        p += 4;
        // A zero put through pxlib is a real false, and the test expects false back, not null as
        // for the skipped Paid value.
        PX_put_data_byte(doc, p, 1, r == 0 ? 1 : 0);
        EXPECT_GE(PX_put_record(doc, data.data()), 0);
    }
    PX_close(doc);
    PX_delete(doc);
    return path;
}

} // namespace

TEST(ParadoxTables, ReadBackKoreanText)
{
    // Without a code page in the header the same Korean names and column title are still expected.
    for (bool withCodePage : {true, false}) {
        SCOPED_TRACE(withCodePage);
        QTemporaryDir tmp;
        ASSERT_TRUE(tmp.isValid());
        const QString path = WriteParadox(QDir(tmp.path()), "people.db", withCodePage);
        QString error;
        auto reader = OpenForeignFile(path, &error);
        ASSERT_TRUE(reader) << error.toStdString();
        EXPECT_EQ(reader->Tables(), QStringList{"people"});
        const auto cols = reader->Columns("people");
        ASSERT_EQ(cols.size(), 7u);
        EXPECT_EQ(cols[0].Name, QStringLiteral("이름"));
        EXPECT_EQ(cols[0].Kind, TForeignFieldKind::Text);
        EXPECT_EQ(cols[0].Size, 20);
        EXPECT_EQ(cols[1].Kind, TForeignFieldKind::Integer);
        EXPECT_EQ(cols[2].Kind, TForeignFieldKind::Integer);
        // Amount and Paid are both 8-byte doubles in the record, so only the field type tells
        // Float from Currency.
        EXPECT_EQ(cols[3].Kind, TForeignFieldKind::Float);
        EXPECT_EQ(cols[4].Kind, TForeignFieldKind::Currency);
        EXPECT_EQ(cols[5].Kind, TForeignFieldKind::DateTime);
        EXPECT_EQ(cols[6].Kind, TForeignFieldKind::Boolean);
        const auto rows = AllRows(*reader);
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[0][0].toString(), QStringLiteral("김민준"));
        EXPECT_EQ(rows[1][0].toString(), QStringLiteral("이서연"));
        EXPECT_EQ(rows[0][1], QVariant(qint64(30)));
        EXPECT_EQ(rows[1][2], QVariant(qint64(100001)));
        EXPECT_DOUBLE_EQ(rows[0][3].toDouble(), 98000.5);
        EXPECT_DOUBLE_EQ(rows[0][4].toDouble(), 12.25);
        EXPECT_TRUE(rows[1][4].isNull());
        EXPECT_EQ(rows[0][5], QVariant(QDate(1975, 10, 10)));
        EXPECT_EQ(rows[0][6], QVariant(true));
        EXPECT_EQ(rows[1][6], QVariant(false));
        QFile written(path);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        testsupport::FuzzSeed("fuzz_foreign_db", written.readAll());
    }
}

TEST(ParadoxTables, RowsOverManyDataBlocksComeInOrder)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const int count = 1000;
    const QString path = WriteParadox(QDir(tmp.path()), "many.db", true, count);
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    // The header names the data block size in kilobytes: the rows fill many blocks.
    ASSERT_GT(bytes.size(), 5);
    // The cast keeps a size byte above 127 from turning negative. With 2 KB blocks the limit would
    // be 16384 bytes, and the 1000 records of 47 bytes alone take 47000.
    EXPECT_GT(bytes.size(), 8 * 1024 * static_cast<quint8>(bytes[5]));
    testsupport::FuzzSeed("fuzz_foreign_db", bytes);
    QString error;
    auto reader = OpenForeignFile(path, &error);
    ASSERT_TRUE(reader) << error.toStdString();
    const auto rows = AllRows(*reader);
    ASSERT_EQ(rows.size(), static_cast<size_t>(count));
    // ASSERT stops at the first wrong row. If a block were lost or swapped, all the rows after it
    // could fail as well.
    for (int r = 0; r < count; ++r) {
        ASSERT_EQ(rows[r][2], QVariant(qint64(100000 + r))) << r;
        ASSERT_EQ(rows[r][0].toString(), r % 2 ? QStringLiteral("이서연") : QStringLiteral("김민준")) << r;
    }
}

TEST(ParadoxTables, DamagedOrProtectedTablesGiveTheMessage)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QDir dir(tmp.path());
    const QString good = WriteParadox(dir, "good.db", true);
    QFile src(good);
    ASSERT_TRUE(src.open(QIODevice::ReadOnly));
    const QByteArray bytes = src.readAll();

    // Takes the bytes by value and returns the path. The file is closed when f goes out of scope,
    // before the loop below reads it.
    auto variant = [&](const QString &name, QByteArray b) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(b);
        return f.fileName();
    };
    QByteArray protectedTable = bytes;
    protectedTable[0x5C] = '\x5A'; // a key: the table has a password
    QByteArray oldStyleKey = bytes;
    oldStyleKey[0x25] = '\x5A'; // the key where tables before Paradox 4 keep it
    QByteArray loop = bytes;
    // The header size is a 16-bit number, low byte first: bytes 00 08 give 8 << 8 = 2048. The
    // first data block starts right behind the header, and the casts prevent sign extension.
    const int headerSize = static_cast<quint8>(bytes[2]) | static_cast<quint8>(bytes[3]) << 8;
    loop[headerSize] = '\x01'; // the first data block names itself as the next one
    loop[headerSize + 1] = '\x00';
    QByteArray badHeader = bytes;
    badHeader[0x04] = '\x07'; // not a table
    const QString cases[] = {
        variant("head-only.db", bytes.left(0x40)),
        variant("head-cut-before-key.db", bytes.left(0x5A)), // ends inside the later versions' key
        variant("protected.db", protectedTable),
        variant("protected-old.db", oldStyleKey),
        variant("block-loop.db", loop),
        variant("index.db", badHeader),
    };
    for (const QString &path : cases) {
        SCOPED_TRACE(path.toStdString());
        QFile damaged(path);
        if (damaged.open(QIODevice::ReadOnly))
            testsupport::FuzzSeed("fuzz_foreign_db", damaged.readAll());
        QString error;
        // The refusal is expected at opening, for the looping block chain too, so a caller never
        // receives part of such a table.
        EXPECT_FALSE(OpenForeignFile(path, &error));
        EXPECT_EQ(error, ForeignFormatErrorText());
    }
}
