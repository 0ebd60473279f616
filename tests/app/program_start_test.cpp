#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>

namespace {

// Runs the real program headless with its own runtime, config and home folders.
class ProgramRun {
public:
    explicit ProgramRun(const QTemporaryDir &env)
    {
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert("QT_QPA_PLATFORM", "offscreen");
        e.insert("XDG_RUNTIME_DIR", env.filePath("run"));
        e.insert("XDG_CONFIG_HOME", env.filePath("config"));
        e.insert("XDG_DATA_HOME", env.filePath("data"));
        e.insert("HOME", env.filePath("home"));
        e.insert("ASAN_OPTIONS", "detect_leaks=0");
        for (const char *d : {"run", "config", "data", "home"})
            QDir().mkpath(env.filePath(d));
        QFile::setPermissions(env.filePath("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        process.setProcessEnvironment(e);
        process.setProgram(PLAKATO8_EXE);
    }
    QProcess process;
};

QStringList LockFiles(const QTemporaryDir &env)
{
    return QDir(env.filePath("run")).entryList({"*.lock"}, QDir::Files);
}

} // namespace

TEST(ProgramStart, SecondCopyEndsAtOnceAndTheFirstLeavesNoLock)
{
    QTemporaryDir env;
    ProgramRun first(env);
    first.process.start();
    ASSERT_TRUE(first.process.waitForStarted(10000));
    // The lock exists once the first copy is up.
    for (int i = 0; i < 100 && LockFiles(env).isEmpty(); ++i)
        QThread::msleep(50);
    ASSERT_EQ(LockFiles(env), QStringList{"Plakato 8.lock"});
    QThread::msleep(300);
    ASSERT_EQ(first.process.state(), QProcess::Running);

    ProgramRun second(env);
    second.process.start();
    ASSERT_TRUE(second.process.waitForFinished(10000));
    EXPECT_EQ(second.process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.process.exitCode(), 0);
    EXPECT_TRUE(second.process.readAllStandardError().isEmpty());
    EXPECT_EQ(first.process.state(), QProcess::Running);

    ::kill(static_cast<pid_t>(first.process.processId()), SIGTERM);
    // The window closes as its close command does, which takes a while on a busy machine.
    ASSERT_TRUE(first.process.waitForFinished(60000));
    EXPECT_EQ(first.process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first.process.exitCode(), 0);
    EXPECT_TRUE(LockFiles(env).isEmpty());

    // With the first gone, a new copy starts and holds the lock again.
    ProgramRun third(env);
    third.process.start();
    ASSERT_TRUE(third.process.waitForStarted(10000));
    QThread::msleep(500);
    EXPECT_EQ(third.process.state(), QProcess::Running);
    third.process.terminate();
    EXPECT_TRUE(third.process.waitForFinished(10000));
}

TEST(ProgramStart, TerminationClosesTheWindowAsItsCloseCommandDoes)
{
    QTemporaryDir env;
    ProgramRun run(env);
    run.process.start();
    ASSERT_TRUE(run.process.waitForStarted(10000));
    const QString settings = env.filePath("config/Lumitra/user.ini");
    // A first start stores its settings, and the desktop's files, once its
    // window has been painted: while it runs on, not only as it ends.
    const QString desktopFile = env.filePath("data/applications/lumitra-plakato8.desktop");
    const auto stored = [&] {
        QFile ini(settings);
        return ini.open(QIODevice::ReadOnly) && ini.readAll().contains("BaseDirectory=") && QFile::exists(desktopFile);
    };
    for (int i = 0; i < 1200 && !stored(); ++i)
        QThread::msleep(50);
    ASSERT_TRUE(stored());
    EXPECT_EQ(run.process.state(), QProcess::Running);
    QThread::msleep(500);
    ::kill(static_cast<pid_t>(run.process.processId()), SIGTERM);
    ASSERT_TRUE(run.process.waitForFinished(60000));
    EXPECT_EQ(run.process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.process.exitCode(), 0);
    // The close wrote the view settings back.
    QFile ini(settings);
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_TRUE(ini.readAll().contains("FirstExecute=2"));

    // The desktop learned the design files with this very program.
    QFile desktop(env.filePath("data/applications/lumitra-plakato8.desktop"));
    ASSERT_TRUE(desktop.open(QIODevice::ReadOnly));
    const QByteArray entry = desktop.readAll();
    EXPECT_TRUE(entry.contains("Exec=\"" + QFileInfo(PLAKATO8_EXE).absoluteFilePath().toUtf8() + "\" %f\n"));
    QFile mime(env.filePath("data/mime/packages/lumitra-plakato8.xml"));
    ASSERT_TRUE(mime.open(QIODevice::ReadOnly));
    const QByteArray package = mime.readAll();
    for (const char *glob : {"*.dgf", "*.dgn", "*.dgm", "*.dgt", "*.dgo"})
        EXPECT_TRUE(package.contains(QByteArray("<glob pattern=\"") + glob + "\"/>")) << glob;
    // The MIME database was built from the package once the window was up.
    const QString globs = env.filePath("data/mime/globs2");
    for (int i = 0; i < 200 && !QFile::exists(globs); ++i)
        QThread::msleep(50);
    QFile built(globs);
    ASSERT_TRUE(built.open(QIODevice::ReadOnly));
    EXPECT_TRUE(built.readAll().contains("application/x-lumitra-plakato:*.dgf"));
}

// The libraries of rare actions (archives, workbooks, signatures, requests,
// clip-art pages, JPEG pictures) are opened at their first use, so the dynamic
// loader does not load them at the start of either program.
TEST(ProgramFile, NeedsNoArchiveWorkbookCryptoNetworkXmlOrJpegLibraryToStart)
{
    const QString folder = QFileInfo(QStringLiteral(PLAKATO8_EXE)).absolutePath();
    for (const QString &program : {QStringLiteral("Plakato8"), QStringLiteral("Plakato8_Launcher")}) {
        SCOPED_TRACE(program.toStdString());
        QProcess readelf;
        readelf.start(QStringLiteral("readelf"),
                      {QStringLiteral("--dynamic"), QStringLiteral("--wide"), folder + QLatin1Char('/') + program});
        ASSERT_TRUE(readelf.waitForFinished(60000));
        ASSERT_EQ(readelf.exitCode(), 0) << readelf.readAllStandardError().toStdString();
        const QString dynamic = QString::fromLocal8Bit(readelf.readAllStandardOutput());
        QStringList needed;
        static const QRegularExpression entry(QStringLiteral("\\(NEEDED\\)\\s+Shared library: \\[([^\\]]+)\\]"));
        for (auto it = entry.globalMatch(dynamic); it.hasNext();)
            needed << it.next().captured(1);
        // The list was read at all: the program does need Qt.
        ASSERT_FALSE(needed.filter(QRegularExpression(QStringLiteral("^libQt6Core\\.so"))).isEmpty())
            << dynamic.toStdString();
        const QStringList lazy
            = needed.filter(QRegularExpression(QStringLiteral("^lib(zip|xlsxwriter|crypto|Qt6Network|xml2|jpeg)\\.so")));
        EXPECT_TRUE(lazy.isEmpty()) << lazy.join(QLatin1Char(' ')).toStdString();
    }
}

// The installed programs carry no path into the folder they were built in: a
// program whose helper or network module is missing beside it must not load
// one from wherever the build once was. Only the test programs know it.
TEST(ProgramFiles, NoProgramCarriesItsBuildFolder)
{
    const QString folder = QFileInfo(PLAKATO8_EXE).absolutePath();
    for (const char *program : {"Plakato8", "Plakato8_Launcher", "plakato8-helper", "plakato8-net.so"}) {
        SCOPED_TRACE(program);
        QFile file(folder + "/" + program);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        for (const QString name : {"/plakato8-helper", "/plakato8-net.so"}) {
            // As a narrow text, and as the wide one a QString literal stores.
            const QString path = folder + name;
            EXPECT_EQ(bytes.indexOf(QFile::encodeName(path)), -1) << name.toStdString();
            EXPECT_EQ(bytes.indexOf(QByteArray(reinterpret_cast<const char *>(path.utf16()), path.size() * 2)), -1)
                << name.toStdString();
        }
    }
}
