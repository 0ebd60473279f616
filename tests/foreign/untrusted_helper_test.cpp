// Foreign files and metafile pictures read through the helper program: the
// same rows as reading in process, and hostile input, crashes, hangs and
// limits end as the conversion message (or a missing picture) with this
// process alive.
#include <gtest/gtest.h>

#include "ForeignReader.h"
#include "ForeignTables.h"
#include "ForeignWire.h"
#include "MetafileSvg.h"
#include "UntrustedHelper.h"
#include "UntrustedWait.h"
#include "helper_standin.h"
#include "hostile_files.h"
#include "picture_test_helpers.h"
#include "test_support.h"
#include "workbook_apart.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QtEndian>

extern "C" {
#include <paradox.h>
}

#include <QProcess>

#include <cstddef>
#include <cstring>
#include <iostream>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <random>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

// This file's helpers live in a namespace of their own, so it compiles in one
// batch with the other tests of its program whatever names they use.
namespace untrusted_helper_test {

using testsupport::HelperStandIn;

#if defined(__SANITIZE_ADDRESS__)
#define TEST_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TEST_UNDER_ASAN 1
#endif
#endif

namespace {

QString Fixture(const QString &relative)
{
    return QStringLiteral(PLAKATO_FIXTURES_DIR "/") + relative;
}

std::vector<QVariantList> AllRows(TForeignReader &reader, const QString &table, bool *ok = nullptr)
{
    std::vector<QVariantList> rows;
    const bool read = reader.ReadRows(table, [&rows](const QVariantList &r) {
        rows.push_back(r);
        return true;
    });
    if (ok)
        *ok = read;
    return rows;
}

using testsupport::ReadAll;
using testsupport::WriteAll;

QByteArray Le16(quint16 v)
{
    QByteArray b(2, '\0');
    qToLittleEndian(v, b.data());
    return b;
}
QByteArray Le32(quint32 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

// A Windows metafile: the standard header, one record drawing a line, the end record.
QByteArray SmallWmf(quint32 claimedWords, quint32 claimedMaxRecordWords, quint16 objects)
{
    QByteArray wmf = Le16(1) + Le16(9) + Le16(0x300) + Le32(claimedWords) + Le16(objects) +
                     Le32(claimedMaxRecordWords) + Le16(0);
    wmf += Le32(5) + Le16(0x0213) + Le16(10) + Le16(10); // LineTo(10, 10)
    wmf += Le32(3) + Le16(0);                            // end
    return wmf;
}

// An enhanced metafile: the header record (description at the given offset),
// then the end-of-file record.
QByteArray SmallEmf(quint32 descLength, quint32 descOffset)
{
    QByteArray header = Le32(1) + Le32(108);
    header += Le32(0) + Le32(0) + Le32(100) + Le32(100);       // bounds
    header += Le32(0) + Le32(0) + Le32(2540) + Le32(2540);     // frame
    header += Le32(0x464D4520u) + Le32(0x10000) + Le32(108 + 20) + Le32(2);
    header += Le16(1) + Le16(0) + Le32(descLength) + Le32(descOffset) + Le32(0);
    header += Le32(1024) + Le32(768) + Le32(320) + Le32(240); // device, millimetres
    header += Le32(0) + Le32(0) + Le32(0);                     // pixel format, OpenGL
    header += Le32(320000) + Le32(240000);                     // micrometres
    const QByteArray eof = Le32(14) + Le32(20) + Le32(0) + Le32(16) + Le32(20);
    return header + eof;
}

// A Paradox table whose number field claims 40 bytes instead of 8.
QString OverlongNumberTable(const QDir &dir)
{
    const QString path = dir.filePath(QStringLiteral("overlong.db"));
    pxdoc_t *doc = PX_new();
    auto *fields = static_cast<pxfield_t *>(doc->malloc(doc, 2 * sizeof(pxfield_t), "fields"));
    const char *names[] = {"Name", "Amount"};
    const char types[] = {pxfAlpha, pxfNumber};
    const int lengths[] = {10, 40};
    for (int i = 0; i < 2; ++i) {
        fields[i].px_fname = static_cast<char *>(doc->malloc(doc, std::strlen(names[i]) + 1, "name"));
        std::strcpy(fields[i].px_fname, names[i]);
        fields[i].px_ftype = types[i];
        fields[i].px_flen = lengths[i];
        fields[i].px_fdc = 0;
    }
    PX_create_file(doc, fields, 2, QFile::encodeName(path).constData(), pxfFileTypNonIndexDB);
    std::vector<char> data(static_cast<size_t>(PX_get_recordsize(doc)), '\x7F');
    std::memcpy(data.data(), "overlong\0\0", 10);
    PX_put_record(doc, data.data());
    PX_close(doc);
    PX_delete(doc);
    return path;
}

// Damaged copy n of Original: one to four bytes changed, and every third
// copy cut short.
QByteArray Damaged(const QByteArray &Original, int n, std::mt19937 &rng)
{
    QByteArray damaged = Original;
    std::uniform_int_distribution<int> at(0, static_cast<int>(damaged.size()) - 1);
    for (int k = 0; k < 1 + n % 4; ++k)
        damaged[at(rng)] = static_cast<char>(rng());
    if (n % 3 == 2)
        damaged.truncate(at(rng));
    return damaged;
}

} // namespace

TEST(UntrustedHelper, FixturesGiveTheSameRowsAsInProcess)
{
    const QStringList fixtures = {"foreign/주소록.csv", "foreign/주소록-cp949.csv", "foreign/주소록.html",
                                  "foreign/주소록.xls", "foreign/주소록.xlsx",
                                  "access/DateTestDatabase.mdb", "access/ASampleDatabase.accdb"};
    for (const QString &f : fixtures) {
        SCOPED_TRACE(f.toStdString());
        QString error;
        auto local = OpenForeignFile(Fixture(f), &error);
        ASSERT_TRUE(local) << error.toStdString();
        auto remote = OpenForeignFileUntrusted(Fixture(f), &error);
        ASSERT_TRUE(remote) << error.toStdString();
        ASSERT_EQ(remote->Tables(), local->Tables());
        for (const QString &t : local->Tables()) {
            const auto lc = local->Columns(t), rc = remote->Columns(t);
            ASSERT_EQ(lc.size(), rc.size()) << t.toStdString();
            for (size_t i = 0; i < lc.size(); ++i) {
                EXPECT_EQ(rc[i].Name, lc[i].Name);
                EXPECT_EQ(rc[i].Kind, lc[i].Kind);
                EXPECT_EQ(rc[i].Size, lc[i].Size);
                EXPECT_EQ(rc[i].SourceType, lc[i].SourceType);
            }
            bool ok = false;
            const auto rows = AllRows(*remote, t, &ok);
            EXPECT_TRUE(ok) << t.toStdString();
            EXPECT_EQ(rows, AllRows(*local, t)) << t.toStdString();
        }
        // Stopping early ends the helper and is no failure.
        int seen = 0;
        EXPECT_TRUE(remote->ReadRows(remote->Tables().value(0), [&seen](const QVariantList &) { return ++seen < 2; }));
        EXPECT_LE(seen, 2);
    }
    QString error;
    EXPECT_FALSE(OpenForeignFileUntrusted(Fixture("foreign/missing.csv"), &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(UntrustedHelper, HostileLibraryInputsAreStoppedBeforeOrInTheHelper)
{
    // libwmf: a 43-byte picture whose header claims gigabytes.
    const QByteArray hugeWmf = SmallWmf(0x7FFFFFFF, 0x7FFFFFF0, 0xFFFF);
    const QByteArray wmf43 = hugeWmf + QByteArray(9, '\0');
    ASSERT_EQ(wmf43.size(), 43);
    EXPECT_FALSE(WmfLayoutPlausible(wmf43));
    EXPECT_TRUE(MetafileToSvgUntrusted(wmf43, false).isEmpty());
    // The same picture with honest sizes passes the check.
    const QByteArray honest = SmallWmf(17, 5, 0);
    EXPECT_TRUE(WmfLayoutPlausible(honest));
    // A record larger than the file, or no end record.
    QByteArray longRecord = honest;
    longRecord.replace(18, 4, Le32(400));
    EXPECT_FALSE(WmfLayoutPlausible(longRecord));
    EXPECT_FALSE(WmfLayoutPlausible(honest.left(honest.size() - 6)));

    // libemf2svg: the description string lies past the end of the header.
    const QByteArray emf = SmallEmf(0, 0);
    EXPECT_TRUE(EmfLayoutPlausible(emf));
    // The last: an offset without a length, which the converter reads up to a null.
    for (const QByteArray &bad : {SmallEmf(200, 100), SmallEmf(4, 0x7FFFFFF0), SmallEmf(0x40000000, 88),
                                  emf.left(100), emf.left(emf.size() - 4), SmallEmf(0, 100)}) {
        EXPECT_FALSE(EmfLayoutPlausible(bad));
        EXPECT_TRUE(MetafileToSvgUntrusted(bad, true).isEmpty());
    }
    testsupport::FuzzSeed("fuzz_metafile", QByteArray(1, 0) + honest); // the first byte picks the kind
    testsupport::FuzzSeed("fuzz_metafile", QByteArray(1, 1) + emf);

    // pxlib: a number field longer than a double is not handed to the typed getter.
    QTemporaryDir dir;
    const QString table = OverlongNumberTable(QDir(dir.path()));
    testsupport::FuzzSeed("fuzz_foreign_db", ReadAll(table));
    QString error;
    if (auto local = OpenForeignFile(table, &error)) {
        const auto rows = AllRows(*local, local->Tables().value(0));
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].value(0).toString(), QStringLiteral("overlong"));
        EXPECT_TRUE(rows[0].value(1).isNull());
    } else {
        EXPECT_EQ(error, ForeignFormatErrorText());
    }
    auto remote = OpenForeignFileUntrusted(table, &error);
    if (remote)
        EXPECT_EQ(AllRows(*remote, remote->Tables().value(0)).size(), 1u);
    else
        EXPECT_EQ(error, ForeignFormatErrorText());
}

// FreeXL and mdbtools fail on damaged files in ways no check before them can
// see; every damaged copy gives its rows or the message, never takes us down.
TEST(UntrustedHelper, DamagedWorkbooksAndDatabasesThroughTheHelper)
{
    TUntrustedLimits limits;
    limits.IdleMs = 5000;
    std::mt19937 rng(20261213);
    QTemporaryDir dir;
    for (const char *name : {"foreign/주소록.xls", "access/DateTestDatabase.mdb"}) {
        const QByteArray original = ReadAll(Fixture(QString::fromUtf8(name)));
        ASSERT_FALSE(original.isEmpty()) << name;
        int refused = 0, read = 0;
        for (int n = 0; n < 12; ++n) {
            const QByteArray damaged = Damaged(original, n, rng);
            const QString path = dir.filePath(QStringLiteral("damaged%1.%2").arg(n).arg(QFileInfo(name).suffix()));
            WriteAll(path, damaged);
            QString error;
            auto reader = OpenForeignFileUntrusted(path, &error, limits);
            if (!reader) {
                EXPECT_FALSE(error.isEmpty());
                ++refused;
                continue;
            }
            for (const QString &t : reader->Tables()) {
                bool ok = false;
                AllRows(*reader, t, &ok);
                if (!ok) {
                    EXPECT_EQ(reader->LastError(), ForeignFormatErrorText());
                }
            }
            ++read;
        }
        EXPECT_EQ(refused + read, 12) << name;
    }
}

// The same damaged workbooks, with what we make of FreeXL's sheets run in
// this process and FreeXL in a child of its own, as the workbook fuzz target
// runs them: a fault of ours is seen here instead of ending the helper
// quietly. The helper answers exactly the tables those sheets make, through
// the wire, or the message where FreeXL gives no sheets.
TEST(UntrustedHelper, DamagedWorkbooksGiveTheTablesTheirSheetsMake)
{
    TUntrustedLimits limits;
    limits.IdleMs = 5000;
    std::mt19937 rng(20261217);
    QTemporaryDir dir;
    const QByteArray original = ReadAll(Fixture(QStringLiteral("foreign/주소록.xls")));
    ASSERT_FALSE(original.isEmpty());
    testsupport::TWorkbookReaderApart freexl;
    int refused = 0, read = 0;
    for (int n = 0; n < 24; ++n) {
        SCOPED_TRACE(n);
        const QByteArray damaged = Damaged(original, n, rng);
        const QString path = dir.filePath(QStringLiteral("damaged%1.xls").arg(n));
        WriteAll(path, damaged);
        testsupport::FuzzSeed("fuzz_foreign_xls", damaged);
        std::vector<foreign::TXlsSheet> sheets;
        const bool apart = freexl.Read(path, sheets);
        std::vector<TForeignTable> made;
        for (foreign::TXlsSheet &sheet : sheets)
            made.push_back(foreign::XlsTable(std::move(sheet)));

        QString error;
        auto reader = OpenForeignFileUntrusted(path, &error, limits);
        ASSERT_EQ(reader != nullptr, apart) << error.toStdString();
        if (!reader) {
            EXPECT_EQ(error, ForeignFormatErrorText());
            ++refused;
            continue;
        }
        ++read;
        ASSERT_EQ(reader->Tables().size(), static_cast<qsizetype>(made.size()));
        for (const TForeignTable &table : made) {
            TForeignTable answered;
            answered.Name = table.Name;
            answered.Columns = reader->Columns(table.Name);
            EXPECT_EQ(foreign::wire::EncodeTable(answered), foreign::wire::EncodeTable(table));
            bool ok = false;
            const std::vector<QVariantList> rows = AllRows(*reader, table.Name, &ok);
            EXPECT_TRUE(ok);
            ASSERT_EQ(rows.size(), table.Rows.size());
            for (size_t r = 0; r < rows.size(); ++r)
                EXPECT_EQ(foreign::wire::EncodeRow(rows[r]), foreign::wire::EncodeRow(table.Rows[r])) << r;
        }
    }
    // Both roads are taken.
    EXPECT_GT(read, 0);
    EXPECT_GT(refused, 0);
}

// The real libraries on files made to break them: FreeXL reads far past a
// stack buffer and mdbtools loops without end. Both happen in the helper,
// which is stopped (by the sanitizer or by its limits); we get the message.
TEST(UntrustedHelper, LibraryFaultsStayInTheHelper)
{
    QTemporaryDir dir;
    TUntrustedLimits quick;
    quick.IdleMs = 6000;
    const QByteArray workbook = ReadAll(Fixture("foreign/주소록.xls"));
    const QByteArray database = ReadAll(Fixture("access/DateTestDatabase.mdb"));
    const QByteArray badWorkbook = testsupport::WorkbookWithOverlongRootName(workbook);
    const QByteArray badDatabase = testsupport::DatabaseWithEndlessPropertyBlock(database);
    ASSERT_EQ(badWorkbook.size(), workbook.size());
    ASSERT_EQ(badDatabase.size(), database.size());
    const QString xls = dir.filePath(QStringLiteral("overlong-name.xls"));
    const QString mdb = dir.filePath(QStringLiteral("endless-properties.mdb"));
    WriteAll(xls, badWorkbook);
    WriteAll(mdb, badDatabase);

    auto tables = [&quick](const QString &path) {
        return RunUntrustedHelper({QStringLiteral("tables"), path}, {}, [](const QByteArray &) { return true; }, quick);
    };
    // The helper itself never ends cleanly on them.
    const TUntrustedRun workbookRun = tables(xls);
    EXPECT_TRUE(workbookRun.Started);
    EXPECT_FALSE(workbookRun.Clean);
#ifdef TEST_UNDER_ASAN
    // The sanitizer's report ends it, not our orderly refusal (status 2),
    // and what it found comes with the failure.
    EXPECT_NE(workbookRun.ExitCode, 2) << workbookRun.Why.toStdString();
    EXPECT_TRUE(workbookRun.Why.contains("SUMMARY: AddressSanitizer")) << workbookRun.Why.toStdString();
#endif
    QElapsedTimer clock;
    clock.start();
    const TUntrustedRun databaseRun = tables(mdb);
    EXPECT_FALSE(databaseRun.Clean);
    // Stopped for silence (or by a limit), never a refusal of its own.
    EXPECT_NE(databaseRun.ExitCode, 2) << databaseRun.Why.toStdString();
    EXPECT_LT(clock.elapsed(), 60000);

    // A workbook libFuzzer made, on which FreeXL's text conversion reads
    // before the start of a buffer of its own.
    const QString fuzzed = Fixture("hostile/damaged-codepage-name.xls");
    const QByteArray fuzzedBytes = ReadAll(fuzzed);
    ASSERT_FALSE(fuzzedBytes.isEmpty());

    // Through the reader: the message, and this process goes on.
    for (const QString &path : {xls, mdb, fuzzed}) {
        SCOPED_TRACE(path.toStdString());
        QString error;
        EXPECT_FALSE(OpenForeignFileUntrusted(path, &error, quick));
        EXPECT_EQ(error, ForeignFormatErrorText());
    }
    EXPECT_EQ(ReadAll(xls), badWorkbook);
    EXPECT_EQ(ReadAll(mdb), badDatabase);
    EXPECT_EQ(ReadAll(fuzzed), fuzzedBytes);
}

TEST(UntrustedHelper, CrashesHangsAndStopsGiveTheMessage)
{
    QTemporaryDir dir;
    const QString csv = Fixture("foreign/주소록.csv");
    const QByteArray real = QFile::encodeName(UntrustedHelperPath());
    TUntrustedLimits quick;
    quick.IdleMs = 8000; // long enough for a loaded machine, short for a test
    struct Case {
        const char *what;
        QByteArray script;
        bool listsTables; // the table list still comes from the real helper
    } cases[] = {
        {"crash", "kill -SEGV $$\n", false},
        {"abort", "kill -ABRT $$\n", false},
        {"hang", "exec sleep 600\n", false},
        {"garbage", "head -c 100000 /dev/urandom\n", false},
        {"killed midway through the rows", HelperStandIn::CutRows(real, "kill -KILL $$"), true},
        {"hang midway through the rows", HelperStandIn::CutRows(real, "exec sleep 600"), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        HelperStandIn standIn(dir, c.script);
        QElapsedTimer clock;
        clock.start();
        QString error;
        auto reader = OpenForeignFileUntrusted(csv, &error, quick);
        if (c.listsTables) {
            ASSERT_TRUE(reader) << error.toStdString();
            bool ok = true;
            const auto rows = AllRows(*reader, reader->Tables().value(0), &ok);
            EXPECT_FALSE(ok);
            EXPECT_LT(rows.size(), 12u);
            EXPECT_EQ(reader->LastError(), ForeignFormatErrorText());
        } else {
            EXPECT_FALSE(reader);
            EXPECT_EQ(error, ForeignFormatErrorText());
            // Pictures are drawn as missing (garbage that exits cleanly is
            // left to the SVG renderer to refuse).
            if (std::string(c.what) != "garbage") {
                EXPECT_TRUE(MetafileToSvgUntrusted(SmallWmf(17, 5, 0), false, quick).isEmpty());
            }
        }
        EXPECT_LT(clock.elapsed(), 60000);
    }
    // No helper at all.
    HelperStandIn missing(dir, "");
    qputenv("PLAKATO8_HELPER", "/nonexistent/plakato8-helper");
    QString error;
    EXPECT_FALSE(OpenForeignFileUntrusted(csv, &error));
    EXPECT_EQ(error, ForeignFormatErrorText());
}

TEST(UntrustedHelper, RunsWithLimitsAndOnlyItsPipes)
{
    // Descriptors this process has open without close-on-exec are not the helper's.
    QFile leak(QStringLiteral(PLAKATO_FIXTURES_DIR "/foreign/주소록.csv"));
    ASSERT_TRUE(leak.open(QIODevice::ReadOnly));
    QByteArray held;
    const TUntrustedRun run = RunUntrustedHelper({QStringLiteral("descriptors")}, {}, [&held](const QByteArray &b) {
        held += b;
        return true;
    });
    EXPECT_TRUE(run.Clean) << run.Why.toStdString();
    EXPECT_EQ(held, "0 1 2");

    // The limits the child starts with, as a stand-in sees them.
    QTemporaryDir dir;
    HelperStandIn standIn(dir, "ulimit -v; ulimit -t; ulimit -f; echo \"$ASAN_OPTIONS\"\n");
    TUntrustedLimits limits;
    limits.AddressSpaceBytes = 1536ll << 20;
    limits.CpuSeconds = 77;
    QByteArray out;
    EXPECT_TRUE(RunUntrustedHelper({}, {}, [&out](const QByteArray &b) { return out += b, true; }, limits).Clean);
    const QList<QByteArray> lines = out.split('\n');
    ASSERT_GE(lines.size(), 4);
    if (lines[3].contains("hard_rss_limit_mb")) {
        EXPECT_TRUE(lines[3].contains("hard_rss_limit_mb=1536")); // sanitizer build
    } else {
        EXPECT_EQ(lines[0], QByteArray::number(1536 * 1024));
    }
    EXPECT_EQ(lines[1], "77");
    EXPECT_EQ(lines[2], "0");
}

// The confinement check's answer: "what: allowed|denied" a try, and what
// confinement was in force.
static QMap<QString, QString> Tries(const QByteArray &out, QString &inForce)
{
    QMap<QString, QString> tried;
    for (const QString &line : QString::fromUtf8(out).split('\n', Qt::SkipEmptyParts)) {
        const QString what = line.section(": ", 0, 0), result = line.section(": ", 1);
        if (what == "in force")
            inForce = result;
        else
            tried[what] = result;
    }
    return tried;
}

// The helper confines itself before a reader sees the file: asked to try
// what a reader turned hostile would, it can read the file it was given and
// nothing else of the user's, change no file, open no socket and start no
// program. The test says which confinement the kernel gave.
TEST(HelperConfinement, ReadsOnlyTheGivenFileAndReachesNothingElse)
{
    QTemporaryDir dir;
    const QString given = dir.filePath("given.csv");
    const QString other = dir.filePath("other.txt");
    WriteAll(given, "a,b\n1,2\n");
    WriteAll(other, "the user's letter");
    QByteArray out;
    const TUntrustedRun run = RunUntrustedHelper({"confinement", given, other}, {}, [&out](const QByteArray &b) {
        out += b;
        return true;
    });
    ASSERT_TRUE(run.Clean) << run.Why.toStdString();
    QString inForce;
    const QMap<QString, QString> tried = Tries(out, inForce);
    RecordProperty("confinement", inForce.toStdString());
    std::cout << "[ confinement in force: " << inForce.toStdString() << " ]" << std::endl;
    const bool landlock = inForce.contains("landlock"), seccomp = inForce.contains("seccomp");
    if (!landlock && !seccomp)
        GTEST_SKIP() << "the kernel offers neither Landlock nor seccomp: only the resource limits hold";

    EXPECT_EQ(tried.value("read given"), "allowed");
    // Reading by path is Landlock's to refuse, or, without it, the helper's
    // own answer to every open.
    if (landlock || inForce.contains("opens answered")) {
        EXPECT_EQ(tried.value("read other"), "denied");
    }
    // Looked up by name, the given file answers whatever the kernel gave, and
    // each of two openings of it at once reads from its own offset.
    for (const char *what : {"stat given", "access given", "access given whether there", "readlink given",
                             "read given twice at once", "read given again and again"})
        EXPECT_EQ(tried.value(what), "allowed") << what;
    for (const char *what :
         {"write given", "create beside", "remove given", "rename other", "inet socket", "inet6 socket", "unix socket",
          "run a program", "signal the parent", "read the parent's memory", "read the parent's environment",
          "access given for running", "access given for anything"})
        EXPECT_EQ(tried.value(what), "denied") << what;
    // Where the helper answers look-ups itself, asking to write the given
    // file is refused as writing it is.
    if (inForce.contains("opens answered")) {
        for (const char *what : {"access given for writing", "access given for reading and writing"})
            EXPECT_EQ(tried.value(what), "denied") << what;
    }
    EXPECT_EQ(tried.size(), 35) << out.toStdString();
    // And nothing of the user's changed.
    EXPECT_EQ(ReadAll(given), "a,b\n1,2\n");
    EXPECT_EQ(ReadAll(other), "the user's letter");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{"given.csv", "other.txt"}));
}

// A metafile can make an answer well under the byte limit that takes
// minutes and gigabytes to draw: elements and path points are bounded too.
// A helper standing in answers each picture; a picture of ordinary cost
// still comes through whole.
TEST(UntrustedHelper, PictureAnswersAreBoundedByWhatTheyCostToDraw)
{
    auto rects = [](int n) {
        QByteArray svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\">";
        for (int i = 0; i < n; ++i)
            svg += "<rect x=\"1\" y=\"2\" width=\"3\" height=\"4\"/>";
        return svg + "</svg>";
    };
    auto path = [](int points) {
        QByteArray svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\"><path d=\"M0 0";
        for (int i = 0; i < points; ++i)
            svg += " L" + QByteArray::number(i % 97) + ' ' + QByteArray::number(i % 89);
        return svg + "\"/></svg>";
    };
    const struct {
        const char *what;
        QByteArray svg;
        bool drawn;
    } cases[] = {
        {"a thousand rectangles", rects(1000), true},
        {"a path of 10000 points", path(10000), true},
        {"60000 rectangles", rects(60000), false},
        {"a path of 600000 points", path(600000), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // A helper of its own each time: an answer is kept for the helper that gave it.
        QTemporaryDir dir;
        ASSERT_LT(c.svg.size(), 64 << 20);
        const QString answer = dir.filePath("answer.svg");
        WriteAll(answer, c.svg);
        HelperStandIn standIn(dir, "cat >/dev/null; exec cat '" + QFile::encodeName(answer) + "'\n");
        const QByteArray got = MetafileToSvgUntrusted(SmallWmf(17, 5, 0), false);
        if (c.drawn)
            EXPECT_EQ(got, c.svg);
        else
            EXPECT_TRUE(got.isEmpty()) << got.size();
    }
}

// Within a piece of work one helper of each kind answers every picture, in
// the order asked, each as the decoder does in process: a picture it cannot
// decode is answered empty and the next one answered still. The helpers end
// with the piece; outside one each picture has a run of its own.
TEST(UntrustedHelper, APieceOfWorkConvertsItsPicturesWithOneHelperOfEachKind)
{
    testsupport::CountedHelper helper;
    const QByteArray undecodable = SmallWmf(0x7FFFFFFF, 0x7FFFFFF0, 0xFFFF) + QByteArray(9, '\0');
    const struct {
        QByteArray bytes;
        bool enhanced;
    } pictures[] = {{RedBlueWmf(0x11), false}, {SmallEmf(0, 0), true},      {undecodable, false},
                    {RedBlueWmf(0x12), false}, {SmallWmf(17, 5, 0), false}, {RedBlueWmf(0x11), false}};
    {
        const TUntrustedBatch piece;
        for (const auto &p : pictures) {
            const QByteArray expected = p.enhanced ? DecodeEmfToSvg(p.bytes) : DecodeWmfToSvg(p.bytes);
            EXPECT_EQ(expected.isEmpty(), p.bytes == undecodable);
            EXPECT_EQ(MetafileToSvgUntrusted(p.bytes, p.enhanced), expected);
        }
        EXPECT_EQ(helper.Runs(), 2);
        EXPECT_EQ(helper.Live(), 2);
    }
    EXPECT_EQ(helper.Live(), 0);
    for (const int blue : {0x21, 0x22})
        EXPECT_EQ(MetafileToSvgUntrusted(RedBlueWmf(blue), false), DecodeWmfToSvg(RedBlueWmf(blue)));
    EXPECT_EQ(helper.Runs(), 4);
}

// The helper of a piece that dies, answers wrongly, drips or goes quiet
// fails the picture it was asked for in the time a run of its own would,
// and leaves no process behind; the next picture gets a helper of its own.
// One that goes down after answering a picture is no verdict on the next:
// that one is asked again of a fresh helper.
TEST(UntrustedHelper, APieceHelperThatFailsEndsAsARunOfItsOwn)
{
    const QByteArray real = QFile::encodeName(UntrustedHelperPath());
    const QByteArray a = RedBlueWmf(0x31), b = RedBlueWmf(0x32);
    ASSERT_EQ(a.size(), b.size());
    const QByteArray firstFrame = QByteArray::number(4 + a.size());
    // Only a helper that drips or goes quiet is ended by the clock, and the
    // clock is all that can end it: it gets short limits, which a busy
    // machine can only make it miss by more. Every other helper tells what
    // it is by what it does (it exits, is killed, answers what no SVG is),
    // and the real helper behind a stand-in must be given all the time a
    // loaded machine takes to answer: those runs get the usual limits.
    TUntrustedLimits quick;
    quick.IdleMs = 1500;
    quick.DeadlineMs = 4000;
    const TUntrustedLimits usual;
    const struct {
        const char *what;
        QByteArray then;
        bool answered; // both pictures come through
        bool clocked;  // only a limit ends it
        int runs;
    } cases[] = {
        {"exits at once", "exit 3\n", false, false, 2},
        {"killed after reading a little", "head -c 8 >/dev/null; kill -KILL $$\n", false, false, 2},
        {"answers past its frame", "printf '\\001\\000\\000\\000ab'; exec sleep 600\n", false, false, 2},
        {"claims more than an SVG holds", "printf '\\377\\377\\377\\377'; exec sleep 600\n", false, false, 2},
        {"drips", "printf '\\000\\000\\001\\000'; while :; do printf x; sleep 0.1; done\n", false, true, 2},
        {"goes quiet", "exec sleep 600\n", false, true, 2},
        {"goes down when asked the next picture",
         "head -c " + firstFrame + " | \"" + real + "\" \"$@\"\nhead -c 1 >/dev/null; kill -KILL $$\n", true, false, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::CountedHelper helper(c.then);
        QElapsedTimer clock;
        clock.start();
        {
            const TUntrustedBatch piece;
            for (const QByteArray &picture : {a, b}) {
                const QByteArray got = MetafileToSvgUntrusted(picture, false, c.clocked ? quick : usual);
                if (c.answered)
                    EXPECT_EQ(got, DecodeWmfToSvg(picture));
                else
                    EXPECT_TRUE(got.isEmpty());
                EXPECT_FALSE(LastUntrustedRunCancelled());
            }
            EXPECT_FALSE(piece.Cancelled());
        }
        // The stand-ins that sleep or drip never end by themselves: coming
        // back well inside the ten minutes they would hold means a limit or
        // what they answered ended them, however busy the machine.
        EXPECT_LT(clock.elapsed(), 100000);
        EXPECT_EQ(helper.Runs(), c.runs);
        EXPECT_EQ(helper.Live(), 0);
    }
}

// The answer reader of a piece's helper over an answer fed in two pieces at
// every cut, cut short at every length, with a byte added, and with every
// bit of its length word turned: only the whole answer is whole, with its
// own bytes; a length that claims more than an SVG holds, or bytes past the
// frame, are broken, whatever comes after.
TEST(UntrustedHelper, PictureAnswerReaderSweep)
{
    const QByteArray svg = DecodeWmfToSvg(RedBlueWmf(0x41));
    ASSERT_FALSE(svg.isEmpty());
    const QByteArray whole = UntrustedFrame(svg);
    for (qsizetype cut = 0; cut <= whole.size(); ++cut) {
        TSvgAnswer split;
        split.Feed(whole.left(cut));
        EXPECT_EQ(split.State(), cut == whole.size() ? TSvgAnswer::Whole : TSvgAnswer::Incomplete) << cut;
        EXPECT_EQ(split.Feed(whole.mid(cut)), TSvgAnswer::Whole) << cut;
        EXPECT_EQ(split.Svg(), svg);
        EXPECT_EQ(split.Feed("x"), TSvgAnswer::Broken);
        EXPECT_TRUE(split.Svg().isEmpty());
        EXPECT_EQ(split.Feed(UntrustedFrame("y")), TSvgAnswer::Broken);
    }
    {
        TSvgAnswer added;
        EXPECT_EQ(added.Feed(whole + 'x'), TSvgAnswer::Broken);
        EXPECT_EQ(added.Feed(UntrustedFrame(svg)), TSvgAnswer::Broken);
        EXPECT_TRUE(added.Svg().isEmpty());
    }
    for (int bit = 0; bit < 32; ++bit) {
        QByteArray turned = whole;
        turned[bit / 8] = static_cast<char>(turned[bit / 8] ^ (1 << (bit % 8)));
        const quint32 length = qFromLittleEndian<quint32>(turned.constData());
        TSvgAnswer answer;
        const TSvgAnswer::TState state = answer.Feed(turned);
        if (length > static_cast<quint32>(TSvgAnswer::MaxSvg) || length < svg.size())
            EXPECT_EQ(state, TSvgAnswer::Broken) << bit;
        else
            EXPECT_EQ(state, TSvgAnswer::Incomplete) << bit;
        EXPECT_TRUE(answer.Svg().isEmpty()) << bit;
    }
    for (const quint32 length : {quint32(TSvgAnswer::MaxSvg), quint32(TSvgAnswer::MaxSvg) + 1, 0xFFFFFFFFu}) {
        TSvgAnswer answer;
        EXPECT_EQ(answer.Feed(Le32(length)), length > TSvgAnswer::MaxSvg ? TSvgAnswer::Broken : TSvgAnswer::Incomplete);
    }
    TSvgAnswer empty;
    EXPECT_EQ(empty.Feed(Le32(0)), TSvgAnswer::Whole);
    EXPECT_TRUE(empty.Svg().isEmpty());
    testsupport::FuzzSeed("fuzz_helper_answer", QByteArray(1, 2) + whole);
}

// Makes the Landlock calls fail in the child as they do on a kernel without
// Landlock, before the helper starts; the helper's own filter stacks on top.
// Runs between fork and exec: system calls only.
void LandlockUnavailable()
{
    static sock_filter code[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_landlock_create_ruleset, 3, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_landlock_add_rule, 2, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_landlock_restrict_self, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | ENOSYS),
    };
    static sock_fprog program{static_cast<unsigned short>(sizeof code / sizeof code[0]), code};
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 || prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0)
        _exit(99);
}

// Starts the real helper with args, without the program's limits, and with
// Landlock as the kernel offers it or made to fail as on older kernels.
void StartHelper(QProcess &helper, const QStringList &args, bool withLandlock, const QByteArray &input = {})
{
    helper.setProgram(UntrustedHelperPath());
    helper.setArguments(args);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The leak check at exit needs ptrace, which the filter refuses.
    env.insert("ASAN_OPTIONS", "detect_leaks=0");
    helper.setProcessEnvironment(env);
    if (!withLandlock)
        helper.setChildProcessModifier(LandlockUnavailable);
    helper.start(QIODevice::ReadWrite);
    helper.write(input);
    helper.closeWriteChannel();
}

// The helper is its own prisoner: run without the program's resource limits
// (no file-size limit holds a write back), with Landlock as the kernel offers
// it and with Landlock made to fail as on older kernels, code inside it that
// tries what a hostile reader would reaches no socket (also none made through
// io_uring), learns nothing of another name by stat, access or readlink
// where Landlock leaves those to the helper, writes, cuts, renames or removes nothing, lists no folder, opens
// no file but the one it was given (not the parent's memory or environment
// either), and signals no other process, neither itself nor by making a
// descriptor's owner the kernel signals.
class HelperConfinementInside : public ::testing::TestWithParam<bool> {};

TEST_P(HelperConfinementInside, NoSocketWriteListingOrSignalEscapes)
{
    const bool withLandlock = GetParam();
    QTemporaryDir dir;
    const QString given = dir.filePath("given.csv");
    const QString other = dir.filePath("other.txt");
    WriteAll(given, "a,b\n1,2\n");
    WriteAll(other, "the user's letter");
    QProcess victim;
    victim.start("sleep", {"60"});
    ASSERT_TRUE(victim.waitForStarted());

    QProcess helper;
    StartHelper(helper, {"confinement", given, other, QString::number(victim.processId())}, withLandlock);
    ASSERT_TRUE(helper.waitForFinished(60000));
    const QByteArray out = helper.readAllStandardOutput();
    ASSERT_EQ(helper.exitCode(), 0) << out.toStdString() << helper.readAllStandardError().toStdString();

    QString inForce;
    const QMap<QString, QString> tried = Tries(out, inForce);
    std::cout << "[ confinement in force: " << inForce.toStdString() << " ]" << std::endl;
    if (!inForce.contains("seccomp"))
        GTEST_SKIP() << "the kernel offers no seccomp filter: " << inForce.toStdString();
    if (withLandlock && !inForce.contains("landlock"))
        GTEST_SKIP() << "the kernel offers no Landlock";
    if (!withLandlock) {
        ASSERT_FALSE(inForce.contains("landlock")) << inForce.toStdString();
    }

    EXPECT_EQ(tried.value("read given"), "allowed");
    for (const char *what :
         {"read other", "write given", "write through a reading descriptor", "append other", "truncate other",
          "create beside", "remove given", "rename other", "list the folder", "inet socket", "inet6 socket",
          "unix socket", "udp datagram", "inet socket through io_uring", "unix socket through io_uring",
          "run a program", "signal the parent", "own the answer pipe", "own the answer pipe by thread",
          "choose the pipe's signal", "asynchronous notice on the pipe", "lease on the given file",
          "read the parent's memory", "read the parent's environment", "kill another process",
          "tgkill another process", "queue a signal to another process"})
        EXPECT_EQ(tried.value(what).toStdString(), "denied") << what << (withLandlock ? " (Landlock in force)" : " (no Landlock)");
    for (const char *what : {"stat given", "access given", "access given whether there", "readlink given",
                             "read given twice at once", "read given again and again"})
        EXPECT_EQ(tried.value(what).toStdString(), "allowed") << what;
    for (const char *what : {"access given for running", "access given for anything"})
        EXPECT_EQ(tried.value(what).toStdString(), "denied") << what;
    // Landlock leaves names to be looked up; without it, the helper answers
    // them for the given file only, and the given file for reading only.
    if (!withLandlock) {
        for (const char *what :
             {"stat other", "lstat other", "statx other", "access other", "readlink the parent's folder",
              "access given for writing", "access given for reading and writing"})
            EXPECT_EQ(tried.value(what).toStdString(), "denied") << what << " (no Landlock)";
    }
    EXPECT_EQ(tried.size(), 43) << out.toStdString();
    EXPECT_FALSE(victim.waitForFinished(200)) << "the other process was ended";
    EXPECT_EQ(ReadAll(given), "a,b\n1,2\n");
    EXPECT_EQ(ReadAll(other), "the user's letter");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{"given.csv", "other.txt"}));
    victim.kill();
    victim.waitForFinished();
}

INSTANTIATE_TEST_SUITE_P(Landlock, HelperConfinementInside, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool> &p) {
                             return p.param ? std::string("AsTheKernelOffers") : std::string("Unavailable");
                         });

// Its diagnostics reach us through a pipe of its own, whatever our error
// output is, and the last of them come with the failure.
TEST(HelperConfinement, DiagnosticsComeThroughTheirOwnPipe)
{
    QTemporaryDir dir;
    const QString stderrFile = dir.filePath("stderr.txt");
    // Our error output a file, as when the program is started with 2>file.
    const int saved = dup(STDERR_FILENO);
    {
        QFile f(stderrFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        dup2(f.handle(), STDERR_FILENO);
    }
    const QString script = dir.filePath("noisy.sh");
    WriteAll(script, "#!/bin/sh\necho first words >&2\ni=0\nwhile [ $i -lt 3000 ]; do echo noise $i >&2; i=$((i+1)); done\n"
                  "echo the last words >&2\nexit 3\n");
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray old = qgetenv("PLAKATO8_HELPER");
    qputenv("PLAKATO8_HELPER", QFile::encodeName(script));
    const TUntrustedRun run = RunUntrustedHelper({}, {}, [](const QByteArray &) { return true; });
    if (old.isEmpty())
        qunsetenv("PLAKATO8_HELPER");
    else
        qputenv("PLAKATO8_HELPER", old);
    dup2(saved, STDERR_FILENO);
    close(saved);

    EXPECT_FALSE(run.Clean);
    EXPECT_EQ(run.ExitCode, 3);
    EXPECT_TRUE(run.Diagnostics.endsWith("noise 2999\nthe last words")) << run.Diagnostics.toStdString();
    EXPECT_FALSE(run.Diagnostics.contains("first words"));
    EXPECT_LE(run.Diagnostics.count('\n'), 12);
    EXPECT_TRUE(run.Why.contains("the last words")) << run.Why.toStdString();
    // None of it went to the file we stand in for.
    EXPECT_FALSE(ReadAll(stderrFile).contains("words"));
}

// What the helper answers is hostile: a date and time crosses only as UTC or
// local time (a time zone would be looked up by its id, a path, as zone
// data), names are bounded before they are made, and a run that keeps
// talking a byte now and then still ends at its deadline.
TEST(UntrustedHelper, ZonesLongNamesAndDripsInAnswersAreRefused)
{
    using namespace foreign::wire;
    const QDate day(2026, 12, 15);
    const QTime noon(12, 0);
    // A row of one date and time, with the time spec and what follows it as given.
    const auto dated = [&](qint8 spec, const std::function<void(QDataStream &)> &after) {
        return Encode(RowTag, [&](QDataStream &out) {
            out << quint32(1) << quint32(QMetaType::QDateTime) << qint8(0) << day << noon << spec;
            after(out);
        });
    };
    QVariantList row;
    EXPECT_FALSE(DecodeRow(dated(Qt::TimeZone, [](QDataStream &out) { out << QString("../../../../etc/passwd"); }),
                           1, row));
    EXPECT_FALSE(DecodeRow(dated(Qt::OffsetFromUTC, [](QDataStream &out) { out << qint32(3600); }), 1, row));
    ASSERT_TRUE(DecodeRow(dated(Qt::UTC, [](QDataStream &) {}), 1, row));
    EXPECT_EQ(row.value(0).toDateTime(), QDateTime(day, noon, Qt::UTC));
    ASSERT_TRUE(DecodeRow(dated(Qt::LocalTime, [](QDataStream &) {}), 1, row));
    EXPECT_EQ(row.value(0).toDateTime(), QDateTime(day, noon, Qt::LocalTime));
    // What the helper sends in another spec crosses as the same moment in UTC.
    const QDateTime zoned(day, noon, QTimeZone("Asia/Seoul"));
    ASSERT_TRUE(DecodeRow(EncodeRow({zoned, QVariant(7)}), 2, row));
    EXPECT_EQ(row.value(0).toDateTime().timeSpec(), Qt::UTC);
    EXPECT_EQ(row.value(0).toDateTime(), zoned);
    EXPECT_EQ(row.value(1), QVariant(7));

    // Names: the longest passes, one more character does not, wherever it is.
    const QString longest(kMaxWireNameChars, QChar(0xAC00));
    const QString over = longest + "x";
    TForeignTable table;
    const auto tableFrame = [](const QString &name, const QString &column, const QString &source) {
        return Encode(TableTag, [&](QDataStream &out) {
            out << name << quint32(1) << column << qint32(0) << qint32(10) << source;
        });
    };
    EXPECT_TRUE(DecodeTable(tableFrame(longest, longest, longest), table));
    EXPECT_EQ(table.Name, longest);
    EXPECT_FALSE(DecodeTable(tableFrame(over, "a", "TEXT"), table));
    EXPECT_FALSE(DecodeTable(tableFrame("t", over, "TEXT"), table));
    EXPECT_FALSE(DecodeTable(tableFrame("t", "a", over), table));
    // The helper cuts what it sends.
    TForeignTable named;
    named.Name = over;
    ASSERT_TRUE(DecodeTable(EncodeTable(named), table));
    EXPECT_EQ(table.Name, longest);

    // Through the program's reader: a stand-in helper answers those frames.
    QTemporaryDir dir;
    const QString csv = Fixture("foreign/주소록.csv");
    const auto answer = [&](const char *name, const QByteArray &frames) {
        WriteAll(dir.filePath(name), frames);
        return QFile::encodeName(dir.filePath(name));
    };
    TForeignTable one;
    one.Name = "t";
    TForeignColumn at;
    at.Name = "at";
    one.Columns.push_back(at);
    const QByteArray tables = answer("tables.bin", UntrustedFrame(EncodeTable(one)) + UntrustedFrame(QByteArray(1, EndTag)));
    const QByteArray zonedRows = answer(
        "rows.bin", UntrustedFrame(dated(Qt::TimeZone, [](QDataStream &out) { out << QString("../../../../etc/passwd"); }))
                        + UntrustedFrame(QByteArray(1, EndTag)));
    {
        HelperStandIn standIn(dir, "if [ \"$1\" = tables ]; then cat " + tables + "; else cat " + zonedRows + "; fi\n");
        QString error;
        auto reader = OpenForeignFileUntrusted(csv, &error);
        ASSERT_TRUE(reader) << error.toStdString();
        bool ok = true;
        EXPECT_TRUE(AllRows(*reader, "t", &ok).empty());
        EXPECT_FALSE(ok);
    }
    // A table name of four million characters is refused by its frame's size.
    {
        TForeignTable huge;
        huge.Name = QString(4 << 20, QChar('n'));
        QByteArray frame = Encode(TableTag, [&](QDataStream &out) { out << huge.Name << quint32(0); });
        const QByteArray hugeTables = answer("huge.bin", UntrustedFrame(frame) + UntrustedFrame(QByteArray(1, EndTag)));
        HelperStandIn standIn(dir, "cat " + hugeTables + "\n");
        QString error;
        EXPECT_FALSE(OpenForeignFileUntrusted(csv, &error));
        EXPECT_EQ(error, ForeignFormatErrorText());
    }
    // A byte every 300 ms is never quiet for long, and still ends at the deadline.
    {
        HelperStandIn standIn(dir, "i=0; while [ $i -lt 200 ]; do printf x; sleep 0.3; i=$((i+1)); done\n");
        TUntrustedLimits limits;
        limits.IdleMs = 8000;
        limits.DeadlineMs = 3000;
        QElapsedTimer clock;
        clock.start();
        qint64 bytes = 0;
        const TUntrustedRun run = RunUntrustedHelper({"tables", csv}, {}, [&](const QByteArray &out) {
            bytes += out.size();
            return true;
        }, limits);
        // The stand-in would drip for a minute: ended well before, by the
        // deadline, however busy the machine.
        EXPECT_LT(clock.elapsed(), 45000);
        EXPECT_GE(clock.elapsed(), 3000);
        EXPECT_FALSE(run.Clean);
        EXPECT_TRUE(run.Why.startsWith("not done within 3000 ms")) << run.Why.toStdString();
        EXPECT_GT(bytes, 3);
    }
}

// Without Landlock the helper answers every open itself from the files it was
// given, opened before its confinement: the readers still read every kind of
// file as they do where Landlock holds, byte for byte of the answer.
TEST(HelperConfinement, ReadersReadAlikeWithOpensAnsweredByTheHelper)
{
    const auto run = [](const QStringList &args, bool withLandlock, const QByteArray &input = {}) {
        QProcess helper;
        StartHelper(helper, args, withLandlock, input);
        EXPECT_TRUE(helper.waitForFinished(60000));
        EXPECT_EQ(helper.exitCode(), 0) << helper.readAllStandardError().toStdString();
        return helper.readAllStandardOutput();
    };
    for (const QString f : {"foreign/주소록.csv", "foreign/주소록-cp949.csv", "foreign/주소록.html", "foreign/주소록.xls",
                             "foreign/주소록.xlsx", "access/DateTestDatabase.mdb", "access/ASampleDatabase.accdb"}) {
        SCOPED_TRACE(f.toStdString());
        const QString file = Fixture(f);
        auto local = OpenForeignFile(file);
        ASSERT_TRUE(local);
        const QByteArray tables = run({"tables", file}, true);
        ASSERT_GT(tables.size(), 8);
        EXPECT_EQ(run({"tables", file}, false), tables);
        const QByteArray rows = run({"rows", file, local->Tables().value(0)}, true);
        ASSERT_GT(rows.size(), 8);
        EXPECT_EQ(run({"rows", file, local->Tables().value(0)}, false), rows);
    }
    // A picture with text: the converter reads its fonts as it draws.
    QByteArray wmf = Le16(1) + Le16(9) + Le16(0x300) + Le32(0) + Le16(0) + Le32(9) + Le16(0);
    wmf += Le32(5) + Le16(0x020C) + Le16(100) + Le16(200);                        // window extent
    wmf += Le32(5) + Le16(0x0213) + Le16(90) + Le16(190);                         // LineTo
    wmf += Le32(9) + Le16(0x0521) + Le16(5) + QByteArray("Hello", 5) + QByteArray(1, '\0') + Le16(40)
           + Le16(20);                                                            // TextOut
    wmf += Le32(3) + Le16(0);
    wmf.replace(6, 4, Le32(static_cast<quint32>(wmf.size() / 2)));
    const QByteArray svg = run({"svg", "wmf"}, true, wmf);
    ASSERT_TRUE(svg.contains("Hello")) << svg.toStdString();
    EXPECT_EQ(run({"svg", "wmf"}, false, wmf), svg);
}

}  // namespace untrusted_helper_test
