#include "FileAssociations.h"

#include "PathJoin.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

const char kMimeType[] = "application/x-lumitra-plakato";

// One argument of an Exec line: quoted, with the characters the desktop entry
// rules reserve inside quotes escaped, then the value's own escaping of
// backslashes, and a percent doubled so it is no field code.
QString QuoteExecArgument(const QString &arg)
{
    QString quoted;
    for (const QChar c : arg) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    quoted = '"' + quoted + '"';
    quoted.replace('\\', QStringLiteral("\\\\"));
    quoted.replace('%', QStringLiteral("%%"));
    return quoted;
}

// False when the file could not be written; written tells whether it had to be.
bool WriteIfChanged(const QString &path, const QByteArray &text, bool &written)
{
    written = false;
    QFile existing(path);
    if (existing.open(QIODevice::ReadOnly) && existing.readAll() == text)
        return true;
    existing.close();
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(text);
    written = file.commit();
    return written;
}

} // namespace

QStringList DesignFileGlobs()
{
    return {"*.dgf", "*.dgn", "*.dgm", "*.dgt", "*.dgo"};
}

QString DesktopEntryPath(const QString &dataHome)
{
    return JoinPath(dataHome, QStringLiteral("applications/lumitra-plakato8.desktop"));
}

QString MimePackagePath(const QString &dataHome)
{
    return JoinPath(dataHome, QStringLiteral("mime/packages/lumitra-plakato8.xml"));
}

QByteArray DesktopEntryText(const QString &programPath)
{
    QString t;
    t += "[Desktop Entry]\n";
    t += "Type=Application\n";
    t += "Name=Lumitra Plakato 8\n";
    t += "Exec=" + QuoteExecArgument(programPath) + " %f\n";
    t += QStringLiteral("MimeType=%1;\n").arg(kMimeType);
    t += "Terminal=false\n";
    t += "Categories=Office;Graphics;\n";
    return t.toUtf8();
}

QByteArray MimePackageText()
{
    QString t;
    t += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    t += "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n";
    t += QStringLiteral("  <mime-type type=\"%1\">\n").arg(kMimeType);
    t += "    <comment>Lumitra Plakato 8</comment>\n";
    for (const QString &glob : DesignFileGlobs())
        t += QStringLiteral("    <glob pattern=\"%1\"/>\n").arg(glob);
    t += "  </mime-type>\n";
    t += "</mime-info>\n";
    return t.toUtf8();
}

void RefreshMimeDatabase(const QString &mimeDir)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("update-mime-database"));
    if (tool.isEmpty())
        return;
    // The refresh runs on its own so a slow one never holds up the start. It
    // is spawned, not forked: a fork would copy this process's page tables
    // and make every page it writes afterwards a copy.
    const QByteArray program = QFile::encodeName(tool);
    const QByteArray dir = QFile::encodeName(mimeDir);
    char *const argv[] = {const_cast<char *>(program.constData()), const_cast<char *>(dir.constData()), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed)
        return;
    // Its end is collected aside, so it never lingers as a zombie.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

bool WriteFileAssociations(const QString &dataHome, const QString &programPath, const TMimeRefresh &refresh)
{
    if (dataHome.isEmpty())
        return false;
    bool entryWritten = false, packageWritten = false;
    const bool ok = WriteIfChanged(DesktopEntryPath(dataHome), DesktopEntryText(programPath), entryWritten)
                    && WriteIfChanged(MimePackagePath(dataHome), MimePackageText(), packageWritten);
    // The database is built from the packages alone; an unchanged package
    // leaves nothing to rebuild.
    if (packageWritten && refresh)
        refresh(JoinPath(dataHome, QStringLiteral("mime")));
    return ok;
}
