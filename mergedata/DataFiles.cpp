/*
 * Names, lists and rewrites merge-data files on disk. Compacting and copying share one path:
 * VacuumBeside checks the source and writes a fresh copy under a temporary name in the target's
 * folder, then RenameOver moves it onto the target. Keeping both names in one folder keeps the
 * rename within one file system. If either step fails, the temporary file is removed and the
 * target keeps its content. The recent list lives in memory and reaches the registry only through
 * Load and Save.
 */
#include "DataFiles.h"

#include "DataConnection.h"
#include "PathJoin.h"
#include "Registry.h"
#include "uCommon.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <cstdio>

QString NewDataFilePath(const QString &folder, const QString &name)
{
    QString path = JoinPath(folder, name);
    // Compared in upper case, so "list" becomes "list.mdb" while "LIST.MDB" stays as typed.
    if (!name.toUpper().contains(QLatin1String(".MDB")))
        path += QStringLiteral(".mdb");
    return path;
}

QString DatedBackupPath(const QString &path, const QDate &date)
{
    const QFileInfo fi(path);
    // The whole name before the extension: "my.data.mdb" and "my.info.mdb"
    // must not share one backup.
    const QString stem = fi.suffix().isEmpty() ? fi.fileName() : fi.completeBaseName();
    const QString ext = fi.suffix().isEmpty() ? QString() : QLatin1Char('.') + fi.suffix();
    const QString dated = stem + date.toString(QStringLiteral("_yyyyMMdd"));
    QString candidate = JoinPath(fi.absolutePath(), dated + ext);
    // The link test is needed as well, because exists follows a link and answers false when its
    // target is gone, although the name is taken.
    for (int n = 2; QFileInfo::exists(candidate) || QFileInfo(candidate).isSymLink(); ++n)
        candidate = JoinPath(fi.absolutePath(), dated + QStringLiteral("_%1").arg(n) + ext);
    return candidate;
}

QString TRecentDataFiles::RegistryKey()
{
    return QStringLiteral("\\Software\\Lumitra\\Plakato7\\DataFiles");
}

void TRecentDataFiles::Add(const QString &path)
{
    // Removing the path first moves a known file to the front instead of listing it twice: adding
    // C to A, B, C gives C, A, B. Paths are compared as plain text.
    m_items.removeAll(path);
    m_items.prepend(path);
    while (m_items.size() > Capacity)
        m_items.removeLast();
}

void TRecentDataFiles::Remove(const QString &path)
{
    m_items.removeAll(path);
}

void TRecentDataFiles::Load()
{
    m_items.clear();
    TRegistry reg;
    if (!reg.OpenKeyReadOnly(RegistryKey()))
        return;
    // Holds the entries newest first, with gaps and empty values skipped. With Item_0 = A and
    // Item_1 = B, the last loop adds B and then A, which gives A, B again.
    QStringList stored;
    for (int i = 0; i < Capacity; ++i) {
        const QString name = QStringLiteral("Item_%1").arg(i);
        if (!reg.ValueExists(name))
            continue;
        const QString v = reg.ReadString(name);
        if (!v.isEmpty())
            stored << v;
    }
    // Added from the oldest, so the newest ends in front.
    for (int i = stored.size() - 1; i >= 0; --i)
        Add(stored[i]);
}

void TRecentDataFiles::Save() const
{
    TRegistry reg;
    if (!reg.OpenKey(RegistryKey(), true))
        return;
    // Without this a list that shrank from five to three entries would leave Item_3 and Item_4
    // behind, and the next Load would bring them back.
    for (const QString &name : reg.GetValueNames())
        reg.DeleteValue(name);
    for (int i = 0; i < m_items.size(); ++i)
        reg.WriteString(QStringLiteral("Item_%1").arg(i), m_items[i]);
}

namespace {

// Writes a consistent copy of source into a new hidden file beside target,
// read through the data module's guarded opening like every merge-data file.
QString VacuumBeside(const QString &source, const QString &target, QString *error)
{
    const QFileInfo t(target);
    // The random part keeps two runs from meeting on one name; VACUUM INTO also refuses a target
    // file that already has content.
    const QString temp = JoinPath(t.absolutePath(), QLatin1Char('.') + t.fileName() + QLatin1Char('.')
                                                        + QUuid::createUuid().toString(QUuid::Id128) + QStringLiteral(".tmp"));
    static QAtomicInt serial;
    // The counter gives each call its own connection name, so two calls in one process do not
    // share one.
    const QString name = QStringLiteral("plakato_vacuum_%1").arg(serial.fetchAndAddRelaxed(1));
    bool ok = false;
    if (DetectDataFileKind(source) != TDataFileKind::SQLite) {
        if (error)
            *error = QStringLiteral("not a data file");
    } else {
        DataConnection connection(name);
        try {
            connection.OpenSqlite(source, DataConnection::TOpenMode::ReadOnly);
            const QSqlDatabase db = connection.Database();
            // A damaged source copies its damage: refused before anything is written.
            QSqlQuery check(db);
            // SQLite answers a single row "ok" for a sound file and rows describing the problems
            // otherwise, so the first row is enough to decide.
            if (!check.exec(QStringLiteral("PRAGMA integrity_check")) || !check.next()
                || check.value(0).toString() != QLatin1String("ok")) {
                if (error)
                    *error = QStringLiteral("damaged file");
            } else {
                // SQLite refuses to vacuum while another statement is still active on the
                // connection, so the check has to be ended first.
                check.finish();
                QSqlQuery q(db);
                q.prepare(QStringLiteral("VACUUM INTO ?"));
                q.addBindValue(temp);
                ok = q.exec();
                if (!ok && error)
                    *error = q.lastError().text();
                q.finish();
            }
            check.finish();
        } catch (const EDataError &e) {
            if (error)
                *error = e.Message;
        }
    }
    if (!ok) {
        // A failed VACUUM may have left part of a file; removing one that was never created does
        // no harm.
        QFile::remove(temp);
        return {};
    }
    return temp;
}

bool RenameOver(const QString &from, const QString &to, QString *error)
{
    // A POSIX rename replaces an existing target in one step, so another reader finds either the
    // old file or the complete new one.
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    if (error)
        *error = QStringLiteral("rename failed");
    QFile::remove(from);
    return false;
}

} // namespace

bool CompactDataFile(const QString &path, QString *error)
{
    // Source and target are the same path here, so the original stays in use as the source until
    // the finished copy takes its name.
    const QString temp = VacuumBeside(path, path, error);
    return !temp.isEmpty() && RenameOver(temp, path, error);
}

bool CopyDataFile(const QString &source, const QString &target, QString *error)
{
    if (SameFile(source, target)) {
        if (error)
            *error = QStringLiteral("same file");
        return false;
    }
    const QString temp = VacuumBeside(source, target, error);
    return !temp.isEmpty() && RenameOver(temp, target, error);
}
