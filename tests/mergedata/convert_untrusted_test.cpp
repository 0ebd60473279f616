// Conversions read their source through the helper program: a helper that is
// killed, hangs or refuses the file midway leaves no target and the source as
// it was, and the user is told the file cannot be converted.
#include "convert_helpers.h"

#include "ForeignReader.h"
#include "ForeignTables.h"
#include "ForeignWire.h"
#include "UntrustedHelper.h"
#include "helper_standin.h"
#include "hostile_files.h"

#include <QElapsedTimer>
#include <QtEndian>

#include <zip.h>

using namespace cvtest;

TEST(ConvertUntrusted, HelperKilledOrStoppedMidwayWritesNothing)
{
    QTemporaryDir scripts;
    const QByteArray real = QFile::encodeName(UntrustedHelperPath());
    TUntrustedLimits quick;
    quick.IdleMs = 8000; // long enough for a loaded machine, short for a test
    const std::pair<const char *, QByteArray> helpers[] = {
        {"killed", testsupport::HelperStandIn::CutRows(real, "kill -KILL $$")},
        {"hung", testsupport::HelperStandIn::CutRows(real, "exec sleep 600")},
        {"crashed", testsupport::HelperStandIn::CutRows(real, "kill -SEGV $$")},
    };
    for (const auto &[what, script] : helpers) {
        for (const char *fixture : {"foreign/주소록.csv", "foreign/주소록.xlsx"}) {
            SCOPED_TRACE(std::string(what) + " " + fixture);
            Sandbox box;
            box.dm.ForeignOpener = [&quick](const QString &path, QString *error) {
                return OpenForeignFileUntrusted(path, error, quick);
            };
            testsupport::HelperStandIn standIn(scripts, script);
            const QString src = box.Fixture(QString::fromUtf8(fixture));
            const QByteArray source = FileSha256(src);
            const QStringList before = box.Files();
            const QString target = box.Work("target.mdb");
            TAddressDBConverter converter(box.dm);
            EXPECT_FALSE(converter.ConvertAddressDB(box.dm.connData1, box.dm.connData2, src, target, 3));
            EXPECT_EQ(box.MessageTexts(), QStringList{ForeignFormatErrorText()});
            EXPECT_FALSE(QFileInfo::exists(target));
            EXPECT_EQ(box.Files(), before); // no hidden part file left either
            EXPECT_EQ(FileSha256(src), source);
        }
    }
}

// Files that crash FreeXL or send mdbtools into an endless loop: the real
// helper goes down or is stopped, and the conversion ends with the message.
TEST(ConvertUntrusted, SourcesThatBreakTheLibrariesWriteNothing)
{
    TUntrustedLimits quick;
    quick.IdleMs = 8000;
    const std::pair<const char *, QByteArray (*)(const QByteArray &)> sources[] = {
        {"foreign/주소록.xls", testsupport::WorkbookWithOverlongRootName},
        {"access/DateTestDatabase.mdb", testsupport::DatabaseWithEndlessPropertyBlock},
    };
    for (const auto &[fixture, damage] : sources) {
        SCOPED_TRACE(fixture);
        Sandbox box;
        box.dm.ForeignOpener = [&quick](const QString &path, QString *error) {
            return OpenForeignFileUntrusted(path, error, quick);
        };
        QByteArray hostile;
        const QString src = box.WriteDamaged(fixture, damage, &hostile);
        ASSERT_FALSE(src.isEmpty());
        const QByteArray source = FileSha256(src);
        const QStringList before = box.Files();
        const QString target = box.Work("target.mdb");
        QElapsedTimer clock;
        clock.start();
        TAddressDBConverter converter(box.dm);
        // Both fail while the list of tables is read: the opening is refused.
        EXPECT_THROW(converter.ConvertAddressDB(box.dm.connData1, box.dm.connData2, src, target, 3), EDataError);
        EXPECT_LT(clock.elapsed(), 60000);
        EXPECT_EQ(box.MessageTexts(), QStringList{ForeignFormatErrorText()});
        EXPECT_FALSE(QFileInfo::exists(target));
        EXPECT_EQ(box.Files(), before);
        EXPECT_EQ(FileSha256(src), source);
    }
}

TEST(ConvertUntrusted, AmplifyingSourceIsRefusedBeforeAnythingIsWritten)
{
    Sandbox box;
    // A workbook holding only the cells XFD1 and A1048576.
    const QString src = box.Work("corner.xlsx");
    {
        int err = 0;
        zip_t *z = zip_open(QFile::encodeName(src).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
        ASSERT_TRUE(z);
        const QByteArray parts[][2] = {
            {"xl/workbook.xml", "<workbook xmlns:r=\"r\"><sheets><sheet name=\"S\" r:id=\"rId1\"/></sheets></workbook>"},
            {"xl/_rels/workbook.xml.rels",
             "<Relationships><Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/></Relationships>"},
            {"xl/worksheets/sheet1.xml", "<worksheet><sheetData><row r=\"1\"><c r=\"XFD1\"><v>1</v></c></row>"
                                         "<row r=\"1048576\"><c r=\"A1048576\"><v>2</v></c></row></sheetData></worksheet>"},
        };
        for (const auto &part : parts)
            zip_file_add(z, part[0].constData(),
                         zip_source_buffer(z, part[1].constData(), static_cast<zip_uint64_t>(part[1].size()), 0),
                         ZIP_FL_OVERWRITE);
        ASSERT_EQ(zip_close(z), 0);
    }
    const QByteArray source = FileSha256(src);
    const QStringList before = box.Files();
    TAddressDBConverter converter(box.dm);
    EXPECT_THROW(converter.ConvertAddressDB(box.dm.connData1, box.dm.connData2, src, box.Work("t.mdb"), 3),
                 EDataError);
    EXPECT_EQ(box.MessageTexts(), QStringList{ForeignFormatErrorText()});
    EXPECT_EQ(box.Files(), before);
    EXPECT_EQ(FileSha256(src), source);
}

namespace {

QByteArray Be32(quint32 v)
{
    QByteArray b(4, '\0');
    qToBigEndian(v, b.data());
    return b;
}

QByteArray Frames(const QList<QByteArray> &payloads)
{
    QByteArray out;
    for (const QByteArray &p : payloads)
        out += UntrustedFrame(p);
    return out;
}

QByteArray TableFrame(const QString &name, int columns)
{
    TForeignTable t;
    t.Name = name;
    for (int i = 0; i < columns; ++i)
        t.Columns.push_back({QStringLiteral("c%1").arg(i), TForeignFieldKind::Text, 20, QStringLiteral("Text")});
    return foreign::wire::EncodeTable(t);
}

QByteArray End() { return foreign::wire::EncodeText(foreign::wire::EndTag, QString()); }

// A row of one value nested `depth` lists deep, in the stream form of a list
// of variants: the list's count, then each value's type, null mark and body.
QByteArray NestedRow(int depth)
{
    QByteArray payload(1, foreign::wire::RowTag);
    payload += Be32(1);
    for (int i = 0; i < depth; ++i)
        payload += Be32(QMetaType::QVariantList) + QByteArray(1, '\0') + Be32(1);
    payload += Be32(QMetaType::Int) + QByteArray(1, '\0') + Be32(7);
    return payload;
}

// Stands in for the helper, answering the list of tables and the rows with
// the bytes given, for the life of the object.
class AnsweringHelper {
public:
    AnsweringHelper(const QTemporaryDir &dir, const QByteArray &tables, const QByteArray &rows)
        : m_standIn(dir, Script(dir, tables, rows))
    {
    }

private:
    static QByteArray Script(const QTemporaryDir &dir, const QByteArray &tables, const QByteArray &rows)
    {
        const QString tablesFile = dir.filePath("tables.bin"), rowsFile = dir.filePath("rows.bin");
        for (const auto &[file, bytes] : {std::pair<QString, QByteArray>{tablesFile, tables}, {rowsFile, rows}}) {
            QFile f(file);
            if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
                f.write(bytes);
        }
        return "if [ \"$1\" = tables ]; then exec cat '" + QFile::encodeName(tablesFile) + "'; fi\nexec cat '" +
               QFile::encodeName(rowsFile) + "'\n";
    }
    testsupport::HelperStandIn m_standIn;
};

} // namespace

// The helper reads hostile files, so its answers are hostile too: rows nested
// without end, more tables and columns than a file may hold, rows wider than
// their table, counts the bytes do not hold, values of kinds no reader gives
// and bytes after the end of a row each end the conversion with the message,
// with nothing written and this process alive (run under the sanitizer).
TEST(ConvertUntrusted, HostileHelperAnswersWriteNothing)
{
    QByteArray widerRow = foreign::wire::EncodeRow({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    QByteArray shortOfItsCount(1, foreign::wire::RowTag);
    shortOfItsCount += Be32(2) + Be32(QMetaType::QString) + QByteArray(1, '\0') + Be32(2) + QByteArray("\0a", 2);
    QByteArray trailing = foreign::wire::EncodeRow({QStringLiteral("a"), QStringLiteral("b")}) + "tail";
    QByteArray notPlain(1, foreign::wire::RowTag);
    notPlain += Be32(1) + Be32(QMetaType::QRect) + QByteArray(1, '\0') + Be32(0) + Be32(0) + Be32(9) + Be32(9);
    QList<QByteArray> manyTables;
    for (int i = 0; i < 70; ++i)
        manyTables << TableFrame(QStringLiteral("t%1").arg(i), 1024);
    manyTables << End();
    const QByteArray twoColumns = Frames({TableFrame(QStringLiteral("Sheet1$"), 2), End()});
    const struct {
        const char *what;
        QByteArray tables, rows;
    } cases[] = {
        {"a row nested 200000 lists deep", twoColumns, Frames({NestedRow(200000), End()})},
        {"a row nested two lists deep", twoColumns, Frames({NestedRow(2), End()})},
        {"a row wider than its table", twoColumns, Frames({widerRow, End()})},
        {"a row short of its count", twoColumns, Frames({shortOfItsCount, End()})},
        {"bytes after a row", twoColumns, Frames({trailing, End()})},
        {"a value no reader gives", twoColumns, Frames({notPlain, End()})},
        {"70 tables of 1024 columns", Frames(manyTables), Frames({End()})},
        {"a table claiming more columns than its bytes",
         Frames({QByteArray(1, foreign::wire::TableTag) + Be32(4) + QByteArray("\0t\0a", 4) + Be32(1000), End()}),
         Frames({End()})},
    };
    QTemporaryDir scripts;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Sandbox box;
        box.dm.ForeignOpener = [](const QString &path, QString *error) {
            return OpenForeignFileUntrusted(path, error);
        };
        const AnsweringHelper standIn(scripts, c.tables, c.rows);
        const QString src = box.Write("answers.csv", "a,b\n1,2\n");
        const QStringList before = box.Files();
        const QString target = box.Work("target.mdb");
        TAddressDBConverter converter(box.dm);
        bool converted = true;
        try {
            converted = converter.ConvertAddressDB(box.dm.connData1, box.dm.connData2, src, target, 3);
        } catch (const EDataError &) {
            converted = false;
        }
        EXPECT_FALSE(converted);
        EXPECT_EQ(box.MessageTexts(), QStringList{ForeignFormatErrorText()});
        EXPECT_FALSE(QFileInfo::exists(target));
        EXPECT_EQ(box.Files(), before);
    }
}

// The same answers, well formed, convert: the bounds refuse only what breaks them.
TEST(ConvertUntrusted, WellFormedStandInAnswersConvert)
{
    QTemporaryDir scripts;
    Sandbox box;
    box.dm.ForeignOpener = [](const QString &path, QString *error) { return OpenForeignFileUntrusted(path, error); };
    const AnsweringHelper standIn(scripts, Frames({TableFrame(QStringLiteral("Sheet1$"), 2), End()}),
                                  Frames({foreign::wire::EncodeRow({QStringLiteral("a"), QStringLiteral("b")}),
                                          foreign::wire::EncodeRow({QStringLiteral("c")}), End()}));
    const QString src = box.Write("answers.csv", "a,b\n1,2\n");
    const QString target = box.Work("target.mdb");
    TAddressDBConverter converter(box.dm);
    EXPECT_TRUE(converter.ConvertAddressDB(box.dm.connData1, box.dm.connData2, src, target, 3))
        << box.MessageTexts().join('\n').toStdString();
    EXPECT_TRUE(QFileInfo::exists(target));
}
