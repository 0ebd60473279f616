// The third-party readers of foreign data files and metafile pictures run in
// the helper program only. This reads the repository's own sources: a call
// of an in-process reader anywhere else must be listed here with its reason,
// and a listed file that no longer calls one is dropped from the list.
#include <gtest/gtest.h>

#include <algorithm>

#include <QDirIterator>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QRegularExpression>

namespace {

// The readers' entry points and the libraries' own.
const QRegularExpression kInProcessReader(
    QStringLiteral("\\b(OpenForeignFile|Open(Csv|Html|Xls|Xlsx|Dbf|Paradox|Access)File|Decode(Wmf|Emf)ToSvg"
                   "|freexl_open(_info)?|mdb_open|PX_open_file|DBFOpen(LL)?|wmf_api_create|emf2svg)\\s*\\("));

// Where the readers live, and where they are meant to run.
const QStringList kReaderHomes = {QStringLiteral("platform/foreign/"), QStringLiteral("helper/")};

// Callers outside the helper, each with its reason.
const QMap<QString, QString> kListed = {
    {QStringLiteral("tests/foreign/"), QStringLiteral("the readers' own tests, on the suite's sound fixtures and "
                                                      "damaged copies made to compare with the helper")},
    {QStringLiteral("tests/fuzz/"), QStringLiteral("libFuzzer drives the readers directly, run on demand")},
    {QStringLiteral("tests/mergedata/convert_fixtures_test.cpp"),
     QStringLiteral("the suite's fixtures read in process to compare with what the conversion wrote")},
    {QStringLiteral("tests/mergedata/convert_failure_test.cpp"),
     QStringLiteral("sound fixtures wrapped in readers that fail on purpose")},
    {QStringLiteral("tests/mergedata/grid_export_test.cpp"),
     QStringLiteral("reads back the CSV file our own export just wrote")},
    {QStringLiteral("tests/barcode/barcode_2d_dialog_test.cpp"),
     QStringLiteral("decodes the metafile our own 2D dialog just saved, to read its symbol back")},
    {QStringLiteral("bench/untrusted_convert_bench.cpp"),
     QStringLiteral("measures reading in process against reading through the helper")},
};

bool Under(const QString &file, const QString &prefix)
{
    return prefix.endsWith(QLatin1Char('/')) ? file.startsWith(prefix) : file == prefix;
}

} // namespace

TEST(ForeignCallers, InProcessReadersAreCalledOnlyInTheHelperOrWhereListed)
{
    const QString root = QStringLiteral(PLAKATO_SOURCE_DIR);
    const QDir rootDir(root);
    QStringList unlisted;
    QMap<QString, int> listedUse;
    int scanned = 0;
    QDirIterator it(root, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = rootDir.relativeFilePath(it.next());
        // Build folders and hidden ones hold copies and generated code.
        if (file.startsWith(QLatin1String("build")) || file.startsWith(QLatin1Char('.')))
            continue;
        QFile f(it.filePath());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
        const QString text = QString::fromUtf8(f.readAll());
        ++scanned;
        const auto calls = kInProcessReader.globalMatch(text);
        if (!calls.hasNext())
            continue;
        if (std::any_of(kReaderHomes.begin(), kReaderHomes.end(), [&](const QString &h) { return Under(file, h); }))
            continue;
        const auto listed = std::find_if(kListed.keyBegin(), kListed.keyEnd(),
                                         [&](const QString &prefix) { return Under(file, prefix); });
        if (listed != kListed.keyEnd()) {
            ++listedUse[*listed];
            continue;
        }
        const int line = static_cast<int>(text.left(calls.peekNext().capturedStart()).count(QLatin1Char('\n'))) + 1;
        unlisted << QStringLiteral("%1:%2 %3").arg(file).arg(line).arg(calls.peekNext().captured(1));
    }
    EXPECT_GT(scanned, 500); // the whole tree was read
    EXPECT_TRUE(unlisted.isEmpty()) << "read through OpenForeignFileUntrusted (or list with a reason):\n"
                                    << unlisted.join(QLatin1Char('\n')).toStdString();
    for (auto entry = kListed.keyBegin(); entry != kListed.keyEnd(); ++entry)
        EXPECT_GT(listedUse.value(*entry), 0) << "listed but no longer a caller: " << entry->toStdString();
}
