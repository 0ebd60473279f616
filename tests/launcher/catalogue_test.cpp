#include "CodePage949.h"
#include "UpdateCatalogue.h"
#include "UpdateManifest.h"
#include "named_files.h"
#include "launcher_helpers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>

using launchertest::WriteAll;

namespace {

const QDate kToday(2026, 12, 13);

struct ParseCase {
    const char *label;
    QByteArray line;
    QString fpath, zipName, fversion;
    qint32 zipSize;
    QString unzipName;
    qint32 unzipSize;
    QString exec, caption, udate;
    int entries = 1; // the entries of the text, the first of them as above
};

QString Hangul(int count)
{
    QString s;
    for (int i = 0; i < count; ++i)
        s += QChar(0xAC00 + i);
    return s;
}

} // namespace

TEST(VersionInfo, FieldsFollowTheBracketRules)
{
    const QString today = QStringLiteral("2026-12-13");
    const QString name31 = QString(31, 'n');
    const std::vector<ParseCase> cases = {
        {"five values", "[\\][a.zip][3][1000][a.exe]", "\\", "a.zip", "3", 1000, "a.exe", 0, "", "", today},
        {"text between values joins the next", "[\\] x[b.zip]", "\\", " xb.zip", "", 0, "", 0, "", "", today},
        {"text and a lone ] before the first value", "ab]cd[\\][c.zip]", "abcd\\", "c.zip", "", 0, "", 0, "", "",
         today},
        {"all nine and a tenth", "[1][2][3][4][5][6][7][8][2025-01-02][tenth]", "1", "2", "3", 4, "5", 6, "7", "8",
         "2025-01-02"},
        {"sizes that are no numbers", "[\\][d.zip][1][12ab][e][x]", "\\", "d.zip", "1", 0, "e", 0, "", "", today},
        {"blanks belong to the value", "[ \\ ][ e.zip ][ 2 ]", " \\ ", " e.zip ", " 2 ", 0, "", 0, "", "", today},
        {"texts cut to their widths", "[p][" + name31.toLatin1() + "][1234567][1][u][0][YZ][c][2026-01-02X]", "p",
         QString(30, 'n'), "123456", 1, "u", 0, "Y", "c", "2026-01-02"},
        {"Korean name cut at 30 bytes", "[\\][" + EncodeCp949(Hangul(16)) + "][1]", "\\", Hangul(15), "1", 0, "", 0,
         "", "", today},
        {"never inside a character", "[\\][a" + EncodeCp949(Hangul(15)) + "][1]", "\\", "a" + Hangul(14), "1", 0,
         "", 0, "", "", today},
        {"CR LF ending", "[..\\Data][f.zip][2]\r", "..\\Data", "f.zip", "2", 0, "", 0, "", "", today},
        // A line that names no archive is no entry, and no file holds more
        // entries than the most archives a signed statement of 256 KiB names.
        {"256 KiB of lines without fields", QByteArray("x\n").repeated(128 * 1024).chopped(1), "", "", "", 0, "", 0,
         "", "", today, 0},
        {"no archive name", "[\\][ ][3][1000][a.exe]", "", "", "", 0, "", 0, "", "", today, 0},
        {"more entries than a release installs", QByteArray("[\\][a.zip][3]\n").repeated(4000).chopped(1), "\\",
         "a.zip", "3", 0, "", 0, "", "", today, kManifestMaxEntries},
    };
    for (const ParseCase &c : cases) {
        SCOPED_TRACE(c.label);
        int passedOver = -1;
        const auto records = ParseVersionInfo(c.line + "\n", kToday, &passedOver);
        ASSERT_EQ(records.size(), c.entries);
        // Entries past the bound are counted, never dropped without a word.
        EXPECT_EQ(passedOver, c.entries == kManifestMaxEntries ? 4000 - kManifestMaxEntries : 0);
        if (records.isEmpty())
            continue;
        const TVERSION_RECORD &r = records.first();
        EXPECT_EQ(r.FPATH, c.fpath);
        EXPECT_EQ(r.ZIPNAME, c.zipName);
        EXPECT_EQ(r.FVERSION, c.fversion);
        EXPECT_EQ(r.ZIPSIZE, c.zipSize);
        EXPECT_EQ(r.UNZIPNAME, c.unzipName);
        EXPECT_EQ(r.UNZIPSIZE, c.unzipSize);
        EXPECT_EQ(r.EXEC, c.exec);
        EXPECT_EQ(r.FCAPTION, c.caption);
        EXPECT_EQ(r.UDATE, c.udate);
        EXPECT_FALSE(r.FDATE.isValid());
    }
}

TEST(VersionInfo, TheFirstEmptyLineEndsTheList)
{
    EXPECT_EQ(ParseVersionInfo("[\\][a.zip]\r\n\r\n[\\][b.zip]\r\n", kToday).size(), 1);
    EXPECT_EQ(ParseVersionInfo("[\\][a.zip]\n[\\][b.zip]", kToday).size(), 2);
    EXPECT_EQ(ParseVersionInfo("[\\][a.zip]\r\n[\\][b.zip]\r\n", kToday).size(), 2);
    EXPECT_TRUE(ParseVersionInfo("\r\n[\\][a.zip]\r\n", kToday).isEmpty());
    EXPECT_TRUE(ParseVersionInfo("", kToday).isEmpty());
}

TEST(VersionInfo, DamagedFilesStayWithinTheFieldWidths)
{
    const QByteArray good = "[\\][8.0_PLAKATO.ZIP][12][1048576][Plakato8][2000000][Y][" + EncodeCp949(Hangul(8))
                            + "][2026-01-02]\r\n[..\\][CONFIG.ZIP][3][1000][CONFIG.MDB]\r\n";
    QRandomGenerator rng(35);
    for (int round = 0; round < 400; ++round) {
        QByteArray bytes = good;
        if (round % 2 == 0) {
            bytes.truncate(rng.bounded(bytes.size() + 1));
        } else {
            for (int k = 0; k < 4; ++k)
                bytes[rng.bounded(bytes.size())] = static_cast<char>(rng.bounded(256));
        }
        for (const TVERSION_RECORD &r : ParseVersionInfo(bytes, kToday)) {
            EXPECT_LE(Cp949Length(r.FPATH), 30);
            EXPECT_LE(Cp949Length(r.ZIPNAME), 30);
            EXPECT_LE(Cp949Length(r.FVERSION), 6);
            EXPECT_LE(Cp949Length(r.UNZIPNAME), 30);
            EXPECT_LE(Cp949Length(r.EXEC), 1);
            EXPECT_LE(Cp949Length(r.FCAPTION), 30);
            EXPECT_LE(Cp949Length(r.UDATE), 10);
        }
    }
}

TEST(VersionInfo, DisplayLinePadsNameAndSize)
{
    TVERSION_RECORD r;
    r.ZIPNAME = QStringLiteral(" abcde ");
    r.ZIPSIZE = 1234567;
    EXPECT_EQ(VersionDisplayLine(r), "abcde" + QString(20, ' ') + "   1,234,567 Byte");
    r.ZIPNAME = QString(27, 'z'); // longer than the column: kept whole
    r.ZIPSIZE = 5;
    EXPECT_EQ(VersionDisplayLine(r), QString(27, 'z') + QString(11, ' ') + "5 Byte");
    r.ZIPNAME = Hangul(10); // 20 bytes: five blanks fill the column
    EXPECT_EQ(VersionDisplayLine(r), Hangul(10) + QString(5, ' ') + QString(11, ' ') + "5 Byte");
}

namespace {

// A program folder with "version.ifo" and a data folder with "CONFIG.MDB".
class CatalogueFolders : public ::testing::Test {
protected:
    void SetUp() override
    {
        program = tmp.filePath("prog/");
        data = tmp.filePath("data/");
        QDir().mkpath(program);
        QDir().mkpath(data);
        ASSERT_TRUE(CreateUpdateDatabase(data + "CONFIG.MDB"));
    }
    void Ifo(const QByteArray &text) { ASSERT_TRUE(WriteAll(program + "version.ifo", text)); }
    void Row(const QString &path, const QString &name, const QString &version)
    {
        Sql("INSERT INTO [UPDate] (UPATH,UNAME,UVERSION,USIZE,UDATE) VALUES ('" + path + "','" + name + "','"
            + version + "',1,'2020-01-01')");
    }
    // Rows as "UPATH|UNAME|UVERSION|USIZE|UDATE", in insertion order.
    QStringList Rows()
    {
        QStringList rows;
        Sql("SELECT UPATH,UNAME,UVERSION,USIZE,UDATE FROM [UPDate] ORDER BY rowid", &rows);
        return rows;
    }
    void Sql(const QString &sql, QStringList *rows = nullptr)
    {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "catalogue-test");
            db.setDatabaseName(data + "CONFIG.MDB");
            ASSERT_TRUE(db.open());
            QSqlQuery q(db);
            ASSERT_TRUE(q.exec(sql)) << sql.toStdString();
            while (rows && q.next()) {
                QStringList cols;
                for (int i = 0; i < 5; ++i)
                    cols << q.value(i).toString();
                rows->append(cols.join('|'));
            }
        }
        QSqlDatabase::removeDatabase("catalogue-test");
    }

    QTemporaryDir tmp;
    QString program, data;
};

} // namespace

TEST_F(CatalogueFolders, CheckComparesVersionsAsNumbersByNameIgnoringCase)
{
    Ifo("[\\][new.zip][1][100][n]\r\n"
        "[\\][older.zip][12][200][o]\r\n"
        "[\\][newer.zip][7][400][w]\r\n"
        "[\\][junk.zip][1][800][j]\r\n"
        "[\\][Case.ZIP][4][1600][c]\r\n"
        "[\\][two.zip][5][3200][t]\r\n"
        "[\\][it's.zip][2][6400][q]\r\n");
    Row("\\", "older.zip", "7");
    Row("\\", "newer.zip", "12");
    Row("\\", "junk.zip", "x");
    Row("\\", "case.zip", "4");
    Row("\\", "two.zip", "5");
    Row("..\\", "two.zip", "3");
    Row("\\", "it''s.zip", "2");
    TVERSION_CLASS catalogue(program, data);
    ASSERT_TRUE(catalogue.ConfigChk);
    catalogue.ReadVersion(false);
    ASSERT_EQ(catalogue.DATALIST, QStringList({"n", "o", "w", "j", "c", "t", "q"}));
    ASSERT_TRUE(catalogue.VersionCheck());
    EXPECT_EQ(catalogue.CHANGELIST2, QStringList({"n", "o", "j", "t"}));
    ASSERT_EQ(catalogue.CHANGELIST1.size(), 4);
    EXPECT_EQ(catalogue.CHANGELIST1.at(1), "older.zip" + QString(16, ' ') + QString(9, ' ') + "200 Byte");
    EXPECT_EQ(catalogue.TotalByte, 100 + 200 + 800 + 3200);
    // A second check rebuilds the lists rather than adding to them.
    ASSERT_TRUE(catalogue.VersionCheck());
    EXPECT_EQ(catalogue.CHANGELIST2.size(), 4);
}

TEST_F(CatalogueFolders, SaveRecordsTrimmedValuesAndAMovedEntryIsCurrentAfterwards)
{
    Ifo("[ \\ ][ a.zip ][3][1000][a][0][Y][c][2026-01-02]\r\n[\\][moved.zip][2][10][m][0][Y][c][2026-01-03]\r\n");
    Row("..\\old", "moved.zip", "1");
    {
        TVERSION_CLASS catalogue(program, data);
        catalogue.ReadVersion(false);
        ASSERT_TRUE(catalogue.VersionCheck());
        ASSERT_EQ(catalogue.CHANGELIST2.size(), 2);
        catalogue.VersionSave(0);
        catalogue.VersionSave(1);
        catalogue.VersionSave(0); // again: the row is updated, not doubled
    }
    EXPECT_EQ(Rows(), QStringList({"..\\old|moved.zip|2|1|2020-01-01", "\\|a.zip|3|1000|2026-01-02",
                                   "\\|moved.zip|2|10|2026-01-03"}));
    TVERSION_CLASS again(program, data);
    again.ReadVersion(false);
    EXPECT_FALSE(again.VersionCheck());
}

TEST_F(CatalogueFolders, FailuresReachTheCallerAsCatalogueErrors)
{
    // An offered version that is no number is that entry's fault alone: it
    // is named, and the entries after it are still offered.
    Ifo("[\\][a.zip][x1][10][a]\r\n[\\][c.zip][2][10][c]\r\n");
    Row("\\", "a.zip", "1");
    Row("\\", "c.zip", "1");
    {
        TVERSION_CLASS catalogue(program, data);
        catalogue.ReadVersion(false);
        EXPECT_TRUE(catalogue.VersionCheck());
        EXPECT_EQ(catalogue.MALFORMED, QStringList({"a.zip"}));
        EXPECT_EQ(catalogue.CHANGELIST2, QStringList({"c"}));
    }
    {
        TVERSION_CLASS readOnly(program, data, true);
        Ifo("[\\][b.zip][1][10][b]\r\n");
        readOnly.ReadVersion(false);
        ASSERT_TRUE(readOnly.VersionCheck());
        EXPECT_THROW(readOnly.VersionSave(0), CatalogueError);
        EXPECT_THROW(readOnly.VersionSave(5), CatalogueError);
    }
    EXPECT_EQ(Rows().size(), 2);

    ASSERT_TRUE(WriteAll(data + "CONFIG.MDB", "Standard Jet DB, not what we read"));
    TVERSION_CLASS notSqlite(program, data);
    EXPECT_FALSE(notSqlite.ConfigChk);
    notSqlite.ReadVersion(false);
    EXPECT_THROW(notSqlite.VersionCheck(), CatalogueError);

    QFile::remove(data + "CONFIG.MDB");
    TVERSION_CLASS missing(program, data);
    EXPECT_FALSE(missing.ConfigChk);
    EXPECT_FALSE(QFile::exists(data + "CONFIG.MDB")); // never created by opening
    EXPECT_FALSE(IsUpdateDatabase(data + "CONFIG.MDB"));
}

TEST_F(CatalogueFolders, MissingVersionFileLeavesNothingToUpdate)
{
    TVERSION_CLASS catalogue(program, data);
    catalogue.ReadVersion(false);
    EXPECT_TRUE(catalogue.DATALIST.isEmpty());
    EXPECT_FALSE(catalogue.VersionCheck());
}

TEST_F(CatalogueFolders, DamagedDatabasesAreRefusedOrFailCleanly)
{
    Row("\\", "a.zip", "1");
    Ifo("[\\][a.zip][2][10][a]\r\n");
    {
        TVERSION_CLASS record(program, data);
        record.RecordSequence("key", 77);
    }
    QFile::copy(data + "CONFIG.MDB", tmp.filePath("good.db"));
    const QByteArray good = launchertest::ReadAll(tmp.filePath("good.db"));
    ASSERT_GT(good.size(), 1000);
    QRandomGenerator rng(3541);
    int refused = 0;
    for (int round = 0; round < 120; ++round) {
        const QByteArray bytes = launchertest::DamagedCopy(good, rng, round % 2 == 0, 8);
        ASSERT_TRUE(WriteAll(data + "CONFIG.MDB", bytes));
        refused += IsUpdateDatabase(data + "CONFIG.MDB") ? 0 : 1;
        // Whatever the damage, the check answers or throws its own error.
        TVERSION_CLASS catalogue(program, data);
        catalogue.ReadVersion(false);
        try {
            catalogue.VersionCheck();
        } catch (const CatalogueError &) {
        }
        try {
            EXPECT_GE(catalogue.RecordedSequence("key"), 0);
        } catch (const CatalogueError &) {
        }
    }
    EXPECT_GT(refused, 0);
}

// A record of installed versions that is a view computing rows without end:
// every reading stops at its bound, and the database is refused.
TEST_F(CatalogueFolders, AnEndlessViewIsRefusedAndEveryReadingOfItStops)
{
    Sql("DROP TABLE [UPDate]");
    Sql("CREATE VIEW [UPDate] AS WITH RECURSIVE r(n) AS (SELECT 1 UNION SELECT n + 1 FROM r) "
        "SELECT '\\' AS UPATH, 'one' || n AS UNAME, n AS UVERSION, 0 AS USIZE, '' AS UDATE FROM r");
    Ifo("[\\][a.zip][2][10][a]\r\n");
    EXPECT_FALSE(IsUpdateDatabase(data + "CONFIG.MDB"));
    for (const bool readOnly : {false, true}) {
        SCOPED_TRACE(readOnly ? "main program" : "launcher");
        TVERSION_CLASS catalogue(program, data, readOnly);
        ASSERT_TRUE(catalogue.ConfigChk);
        catalogue.ReadVersion(false);
        EXPECT_THROW(catalogue.VersionCheck(), CatalogueError);
        EXPECT_TRUE(catalogue.BoundExceeded());
        // Refused once, it stays refused.
        EXPECT_THROW(catalogue.InstalledVersion("a.zip"), CatalogueError);
    }
    // The same view, cut short, is still no table.
    Sql("DROP VIEW [UPDate]");
    Sql("CREATE VIEW [UPDate] AS SELECT '\\' AS UPATH, 'a.zip' AS UNAME, '9' AS UVERSION, 0 AS USIZE, '' AS UDATE");
    EXPECT_FALSE(IsUpdateDatabase(data + "CONFIG.MDB"));
}

TEST_F(CatalogueFolders, TheInstalledVersionIsTheHighestRowOfTheArchive)
{
    Row("\\", "a.zip", "3");
    Row("..\\", "A.ZIP", "7");
    Row("\\", "b.zip", "x");
    Row("\\", "c.zip", "12");
    TVERSION_CLASS catalogue(program, data);
    EXPECT_EQ(catalogue.InstalledVersion("a.zip"), "7");
    EXPECT_EQ(catalogue.InstalledVersion("b.zip"), "0"); // no number counts as 0
    EXPECT_EQ(catalogue.InstalledVersion("c.zip"), "12");
    EXPECT_EQ(catalogue.InstalledVersion("d.zip"), "");
    EXPECT_TRUE(IsUpdateDatabase(data + "CONFIG.MDB"));
    EXPECT_FALSE(catalogue.BoundExceeded());
}

TEST(Versions, CompareNumberByNumberFromTheLeft)
{
    const struct {
        const char *a;
        const char *b;
        int order; // 2: not comparable
    } table[] = {
        {"8.0.0.9", "8.0.0.10", -1},
        {"8.0.0.10", "8.0.0.10", 0},
        {"8.0.1.0", "8.0.0.10", 1},
        {"8.1", "8.0.0.15", 1},
        {"8.1", "8.1.0", 0},
        {"8.1.0.1", "8.1", 1},
        {"7", "12", -1},
        {"81", "80015", -1},
        {"0012", "12", 0},
        {"123456789012345678901234", "123456789012345678901235", -1},
        {" 8002\r\n", "8002", 0},
        {"8001\r\n", "8002", -1},
        {"", "1", 2},
        {"8..1", "8", 2},
        {".8", "8", 2},
        {"8.", "8", 2},
        {"8.0a", "8", 2},
        {"-1", "1", 2},
        {"8 1", "8", 2},
    };
    for (const auto &t : table) {
        SCOPED_TRACE(std::string(t.a) + " : " + t.b);
        int order = 5;
        const bool comparable = CompareVersions(t.a, t.b, order);
        EXPECT_EQ(comparable, t.order != 2);
        if (!comparable)
            continue;
        EXPECT_EQ(order, t.order);
        int reverse = 5;
        ASSERT_TRUE(CompareVersions(t.b, t.a, reverse));
        EXPECT_EQ(reverse, -t.order);
        EXPECT_EQ(IsHigherVersion(t.a, t.b), t.order > 0);
    }
}

// Dotted versions in the catalogue and the record compare part by part too:
// neither a text order nor the digits without their dots decide.
TEST_F(CatalogueFolders, DottedVersionsAreNewerOnlyWhenHigherPartByPart)
{
    Ifo("[\\][older.zip][8.0.9][1][o]\r\n"
        "[\\][same.zip][8.0.10][2][s]\r\n"
        "[\\][newer.zip][8.1.0][4][n]\r\n"
        "[\\][digits.zip][80.0.1][8][d]\r\n");
    Row("\\", "older.zip", "8.0.10");
    Row("\\", "same.zip", "8.0.10");
    Row("\\", "newer.zip", "8.0.10");
    Row("\\", "digits.zip", "8.0.0.1");
    TVERSION_CLASS catalogue(program, data);
    catalogue.ReadVersion(false);
    ASSERT_TRUE(catalogue.VersionCheck());
    EXPECT_EQ(catalogue.CHANGELIST2, QStringList({"n", "d"}));
    EXPECT_EQ(catalogue.InstalledVersion("older.zip"), "8.0.10");
    // A save raises the archive's other rows only when they are lower.
    Row("..\\", "newer.zip", "8.2");
    catalogue.VersionSave(0);
    QStringList rows;
    Sql("SELECT UPATH, UNAME, UVERSION, USIZE, UDATE FROM [UPDate] WHERE UNAME = 'newer.zip' ORDER BY rowid", &rows);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_TRUE(rows.at(0).startsWith("\\|newer.zip|8.1.0|")) << rows.at(0).toStdString();
    EXPECT_TRUE(rows.at(1).startsWith("..\\|newer.zip|8.2|")) << rows.at(1).toStdString();
    // The statement's sequence is recorded apart, per signing key, and only ever raised.
    const QByteArray release(32, 'r'), mirror(32, 'm');
    EXPECT_EQ(catalogue.RecordedSequence(release), 0);
    catalogue.RecordSequence(release, 20261215);
    catalogue.RecordSequence(release, 20261214);
    catalogue.RecordSequence(mirror, 999999999999999999);
    EXPECT_EQ(catalogue.RecordedSequence(release), 20261215);
    TVERSION_CLASS reopened(program, data, true);
    EXPECT_EQ(reopened.RecordedSequence(release), 20261215);
    EXPECT_EQ(reopened.RecordedSequence(mirror), 999999999999999999);
    EXPECT_THROW(reopened.RecordSequence(release, 20261216), CatalogueError);
    EXPECT_TRUE(IsUpdateDatabase(data + "CONFIG.MDB"));
}

// The sequence each key has taken is kept beside the data too, where losing
// "CONFIG.MDB" cannot take it: the lines of it that read count, the highest
// of a key's, and what does not read (a blank for the tab, no number, a key
// that is no base64, a line past the record's bound) counts for nothing, so
// the database's own record still decides. Recording keeps the other keys'
// lines that read and never lowers one.
TEST_F(CatalogueFolders, TheSequenceBesideTheDataCountsWhatReads)
{
    const QByteArray release("key"), mirror("other"); // a2V5, b3RoZXI=
    const struct {
        const char *label;
        QByteArray record;
        qint64 database; // the key's sequence in CONFIG.MDB, 0: none
        qint64 release, mirror;
        QByteArray afterRecording80; // the record once 80 is recorded for release
    } cases[] = {
        {"both keys", "a2V5\t77\nb3RoZXI=\t5\n", 0, 77, 5, "a2V5\t80\nb3RoZXI=\t5\n"},
        {"the highest line of a key", "a2V5\t9\r\na2V5\t77\na2V5\t12", 0, 77, 0, "a2V5\t80\n"},
        {"a blank for the tab", "a2V5 77\n", 0, 0, 0, "a2V5\t80\n"},
        {"no number", "a2V5\t7x\nb3RoZXI=\t-5\nb3RoZXI=\t\n", 0, 0, 0, "a2V5\t80\n"},
        {"a key that is no base64", "a2V*\t77\n\t77\nb3RoZXI=\t5\n", 0, 0, 5, "a2V5\t80\nb3RoZXI=\t5\n"},
        {"the database higher", "a2V5\t77\n", 90, 90, 0, "a2V5\t80\n"},
        {"padded after its lines", "a2V5\t77\n" + QByteArray(80 * 1024, ' ') + "\nb3RoZXI=\t5\n", 0, 77, 0,
         "a2V5\t80\n"},
        {"a line cut by the bound", QByteArray(64 * 1024 - 7, ' ') + "\na2V5\t12345\n", 0, 0, 0, "a2V5\t80\n"},
        {"a line past the bound", QByteArray(80 * 1024, ' ') + "\na2V5\t99\n", 0, 0, 0, "a2V5\t80\n"},
        {"garbled", QByteArray("\xff\xfe\x00" "a2V5\t\x01", 9), 0, 0, 0, "a2V5\t80\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        QFile::remove(data + "CONFIG.MDB");
        ASSERT_TRUE(CreateUpdateDatabase(data + "CONFIG.MDB"));
        if (c.database) {
            TVERSION_CLASS record(program, data);
            record.RecordSequence(release, c.database);
        }
        ASSERT_TRUE(WriteAll(data + "UpdateSequences.txt", c.record));
        TVERSION_CLASS catalogue(program, data);
        EXPECT_EQ(catalogue.RecordedSequence(release), c.release);
        EXPECT_EQ(catalogue.RecordedSequence(mirror), c.mirror);
        catalogue.RecordSequence(release, 80);
        EXPECT_EQ(launchertest::ReadAll(data + "UpdateSequences.txt"), c.afterRecording80);
        // What the database alone held outlives its loss.
        QFile::remove(data + "CONFIG.MDB");
        ASSERT_TRUE(CreateUpdateDatabase(data + "CONFIG.MDB"));
        TVERSION_CLASS reopened(program, data, true);
        EXPECT_EQ(reopened.RecordedSequence(release), 80);
    }
}

// The catalogue reads as many entries as the largest signed statement can
// name: a statement within its bound, every line as short as a line naming
// an archive can be and every name another, names each of its archives in a
// catalogue that reads every one of them.
TEST(VersionInfo, TheCatalogueReadsEveryEntryTheLargestStatementCanName)
{
    // Names of one letter, then two, of what a catalogue's brackets can hold.
    QList<QByteArray> letters;
    for (char c = '!'; c <= '~'; ++c)
        if (c != '[' && c != ']')
            letters << QByteArray(1, c);
    QList<QByteArray> names = letters;
    for (const QByteArray &a : letters)
        for (const QByteArray &b : letters)
            names << a + b;
    QByteArray statement, catalogue;
    const QByteArray digest(64, 'a');
    for (const QByteArray &name : names) {
        const QByteArray line = digest + "  " + name + "\n";
        if (statement.size() + line.size() - 1 > kManifestMaxBytes)
            break;
        statement += line;
        catalogue += "[\\][" + name + "][1]\n";
    }
    statement.chop(1); // the last line needs no end
    ASSERT_LE(statement.size(), kManifestMaxBytes);
    TUpdateManifest signedList;
    signedList.Parse(statement);
    ASSERT_GT(signedList.Count(), 3600);
    int passedOver = -1;
    const auto records = ParseVersionInfo(catalogue, kToday, &passedOver);
    EXPECT_EQ(passedOver, 0);
    ASSERT_EQ(records.size(), signedList.Count());
    for (const TVERSION_RECORD &r : records)
        EXPECT_NE(signedList.Entry(r.ZIPNAME), nullptr) << r.ZIPNAME.toStdString();
}

// The record beside the data counts as damaged whenever not all of it could
// be read: cut at its bound, or no regular file at its name (never waited on
// or read). Recording replaces whatever lies at its name and never writes
// through it: a link keeps the file it points at as it was. A recording
// that cannot write the record is reported, whatever the database took.
TEST_F(CatalogueFolders, ASequenceRecordThatCannotBeReadWholeOrWrittenIsToldSo)
{
    using testsupport::NamedKind;
    const QByteArray release("key");
    const QString record = data + "UpdateSequences.txt";
    const struct {
        const char *label;
        std::function<bool()> make;
        bool damaged;
        qint64 recorded; // the key's sequence read before recording
        bool record;     // a recording is made (never through a device)
        bool writes;     // and writes the record
    } cases[] = {
        {"none", [] { return true; }, false, 0, true, true},
        {"whole", [&] { return WriteAll(record, "a2V5\t77\n"); }, false, 77, true, true},
        {"cut at its bound", [&] { return WriteAll(record, "a2V5\t77\n" + QByteArray(64 * 1024, ' ')); }, true, 77,
         true, true},
        {"a FIFO", [&] { return testsupport::MakeNamed(NamedKind::Fifo, record); }, true, 0, true, true},
        {"a link to a file elsewhere",
         [&] { return testsupport::MakeNamed(NamedKind::LinkToRegular, record, "a2V5\t77\n"); }, false, 77, true,
         true},
        {"a link to /dev/zero", [&] { return testsupport::MakeNamed(NamedKind::LinkToDevZero, record); }, true, 0,
         false, false},
        {"a folder", [&] { return testsupport::MakeNamed(NamedKind::Folder, record); }, true, 0, true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        QFile::remove(data + "CONFIG.MDB");
        ASSERT_TRUE(CreateUpdateDatabase(data + "CONFIG.MDB"));
        ASSERT_TRUE(c.make());
        bool waited = false;
        {
            testsupport::FifoWaitEnder ender(record, std::chrono::seconds(2));
            EXPECT_EQ(SequenceRecordDamaged(data), c.damaged);
            TVERSION_CLASS catalogue(program, data);
            EXPECT_EQ(catalogue.RecordedSequence(release), c.recorded);
            if (c.record && c.writes) {
                EXPECT_NO_THROW(catalogue.RecordSequence(release, 80));
                EXPECT_EQ(SequenceBesideData(data, release), 80);
                EXPECT_FALSE(QFileInfo(record).isSymLink());
            } else if (c.record) {
                EXPECT_THROW(catalogue.RecordSequence(release, 80), CatalogueError);
            }
            if (c.record) {
                // The database took it either way.
                TVERSION_CLASS reopened(program, data, true);
                EXPECT_EQ(reopened.RecordedSequence(release), 80);
            }
            waited = ender.Ended();
        }
        EXPECT_FALSE(waited);
        if (QFileInfo::exists(record + ".target")) {
            EXPECT_EQ(launchertest::ReadAll(record + ".target"), "a2V5\t77\n");
        }
        QFile::remove(record);
        QFile::remove(record + ".target");
        QDir(record).removeRecursively();
    }
}

// Whatever damage the record beside the data takes, reading it answers a
// sequence or nothing, and recording a sequence makes it count again.
TEST(SequencesBesideData, DamagedRecordsReadCleanly)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + "/";
    const QByteArray release("key"), mirror("other");
    ASSERT_TRUE(RecordSequenceBesideData(folder, release, 20261215));
    ASSERT_TRUE(RecordSequenceBesideData(folder, mirror, 999999999999999999));
    const QByteArray good = launchertest::ReadAll(folder + "UpdateSequences.txt");
    ASSERT_FALSE(good.isEmpty());
    QRandomGenerator rng(7713);
    for (int round = 0; round < 400; ++round) {
        ASSERT_TRUE(WriteAll(folder + "UpdateSequences.txt", launchertest::DamagedCopy(good, rng, round % 2 == 0, 4)));
        EXPECT_GE(SequenceBesideData(folder, release), 0);
        EXPECT_GE(SequenceBesideData(folder, mirror), 0);
        ASSERT_TRUE(RecordSequenceBesideData(folder, release, 20261216));
        EXPECT_GE(SequenceBesideData(folder, release), 20261216);
    }
}
