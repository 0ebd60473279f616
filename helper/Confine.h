#pragma once
// The helper's confinement: once it knows which file it was given, it gives
// up everything else the user could do. Landlock (where the kernel has it)
// leaves it reading only that file, its companions and the system's shared
// libraries and data (without Landlock, only the files, opened before); a
// seccomp filter allows only the calls a reader needs
// (memory, threads, reading, answering through its pipes, signals to itself)
// and refuses everything else: sockets, io_uring, running programs, listing
// folders, signalling other processes, every call that changes a file. Both
// rest on no-new-privileges and need no privilege of their own. The parent's
// resource limits stay in force whatever of this the kernel offers.
#include <QString>
#include <QStringList>

struct THelperConfinement {
    bool NoNewPrivs = false;
    int LandlockAbi = 0; // 0: not in force
    bool Seccomp = false;
    // Without Landlock: every open, stat, access and readlink is answered by
    // the helper itself from the given files, opened before the confinement.
    bool OpensAnswered = false;
    // "landlock 7, seccomp" and the like, for diagnostics and the tests.
    QString Describe() const;
};

// The files the readers may open for a data file: itself and the companions
// dBase and Paradox keep beside it (memo, code page and blob files).
QStringList ReadableFilesFor(const QString &dataFile);

// Confines this process for the rest of its life. readable: the files it may
// read, which the readers' companions are looked up among from then on (no
// folder may be listed).
THelperConfinement ConfineHelper(const QStringList &readable);
