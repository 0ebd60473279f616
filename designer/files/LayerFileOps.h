#pragma once
// The file operations with which a page moves its folder of layer files
// (TXQDesigner::MoveLayers). Each answers whether it did what it was asked;
// the move believes no answer alone and reads back what it copied. The plain
// ones are the file system's; a test puts in ones that fail, whoever runs it
// (file permissions stop nothing for root).
#include <QString>

#include <functional>

struct TLayerFileOps {
    // A folder renamed in one step; fails across file systems.
    std::function<bool(const QString &From, const QString &To)> RenameFolder;
    // A file copied to a name that does not exist yet.
    std::function<bool(const QString &From, const QString &To)> CopyFile;
    // A file renamed inside its folder, never over another file.
    std::function<bool(const QString &From, const QString &To)> RenameFile;
};

// The file system's own operations.
TLayerFileOps PlainLayerFileOps();
// The operations in use, process-wide: the plain ones unless a test put
// others in (and it puts the plain ones back).
TLayerFileOps &LayerFileOps();
