#pragma once
// Atomic installation of files: every new file is first written in full as
// "<target>.new" beside its target and flushed to disk, and only then renamed
// over the target, one rename per file. Whenever the process stops, each
// target is either its old or its new self.
#include <QString>
#include <QVector>
#include <functional>

struct FileInstallItem {
    QString source; // the new content
    QString target; // the file it replaces or creates
};

struct FileInstallResult {
    bool ok = false;
    int installed = 0;  // targets renamed into place, from the first item on
    int failedItem = -1;
    QString error;
};

// The mode a new target gets: 0755 for the two programs, else the old target's
// mode, else 0644.
unsigned InstallFileMode(const QString &target);

// Stages all items before the first rename; a staging failure removes every
// staged file and changes no target. After each rename onInstalled(index) is
// called, so a caller records an item only once it is in place.
FileInstallResult InstallFilesAtomically(const QVector<FileInstallItem> &items,
                                         const std::function<void(int)> &onInstalled = {});
