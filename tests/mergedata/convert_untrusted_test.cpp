// Conversions read their source through the helper program: a helper that is
// killed, hangs or refuses the file midway leaves no target and the source as
// it was, and the user is told the file cannot be converted.
#include "convert_helpers.h"

#include "ForeignReader.h"
#include "UntrustedHelper.h"
#include "helper_standin.h"
#include "hostile_files.h"

#include <QElapsedTimer>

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
            const QByteArray source = Sha(src);
            const QStringList before = box.Files();
            const QString target = box.Work("target.mdb");
            TAddressDBConverter converter(box.dm);
            EXPECT_FALSE(converter.ConvertAddressDB(box.dm.connData1, box.dm.connData2, src, target, 3));
            EXPECT_EQ(box.MessageTexts(), QStringList{ForeignFormatErrorText()});
            EXPECT_FALSE(QFileInfo::exists(target));
            EXPECT_EQ(box.Files(), before); // no hidden part file left either
            EXPECT_EQ(Sha(src), source);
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
        const QByteArray source = Sha(src);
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
        EXPECT_EQ(Sha(src), source);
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
    const QByteArray source = Sha(src);
    const QStringList before = box.Files();
    TAddressDBConverter converter(box.dm);
    EXPECT_THROW(converter.ConvertAddressDB(box.dm.connData1, box.dm.connData2, src, box.Work("t.mdb"), 3),
                 EDataError);
    EXPECT_EQ(box.MessageTexts(), QStringList{ForeignFormatErrorText()});
    EXPECT_EQ(box.Files(), before);
    EXPECT_EQ(Sha(src), source);
}
