#pragma once
// Merge-data files as the data manager handles them, apart from its window:
// the path of a new file and the dated backup of one it replaces, the list
// of recently used files with its registry store, compaction and copying
// an open file under another name.
#include <QDate>
#include <QString>
#include <QStringList>

// folder (ending with a separator) + name, with ".mdb" appended unless the
// upper-cased name already holds ".MDB".
QString NewDataFilePath(const QString &folder, const QString &name);
// The backup of an existing file before it is replaced: its folder, its name
// up to the last dot, "_yyyymmdd", and the extension. When that name is
// taken, the first free of "_yyyymmdd_2", "_yyyymmdd_3", ... before the
// extension.
QString DatedBackupPath(const QString &path, const QDate &date);

// Recently used merge-data files: newest first, each path once, at most 15.
class TRecentDataFiles {
public:
    static constexpr int Capacity = 15;
    // Registry key and section of the store.
    static QString RegistryKey();

    const QStringList &Items() const { return m_items; }
    void Add(const QString &path);
    void Remove(const QString &path);
    void Clear() { m_items.clear(); }

    // "Item_0" (newest) .. under the section; Save erases the section first.
    void Load();
    void Save() const;

private:
    QStringList m_items;
};

// Compacts the SQLite file in place: VACUUM INTO a hidden sibling, then one
// atomic rename over the source. The source must not be open elsewhere. A
// file that fails SQLite's integrity check is refused, not copied. On failure
// the source is left byte for byte as it was and the sibling removed; the
// error text is returned in *error.
bool CompactDataFile(const QString &path, QString *error = nullptr);
// Writes a consistent copy of the SQLite file source to target (replacing
// it) through VACUUM INTO and an atomic rename. Refuses a target that is the
// source under any spelling.
bool CopyDataFile(const QString &source, const QString &target, QString *error = nullptr);
