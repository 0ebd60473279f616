#pragma once
// Where a page's layer files lie and what they hold: the folder, the page
// number that starts their names ("NN_000.$$$" for the master layer,
// "NN_%03d.$$$" for a label), and the layers read from a container that are
// kept in memory until something asks for their file.
#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <map>

class QIODevice;

class TXQLayerFiles {
public:
    TXQLayerFiles() = default;
    // The page's own folder goes with it, so a run that opens many documents
    // does not gather the layer files of every page it ever had.
    ~TXQLayerFiles();
    TXQLayerFiles(const TXQLayerFiles &) = delete;
    TXQLayerFiles &operator=(const TXQLayerFiles &) = delete;

    // The folder of the layer files, ending in a separator.
    const QString &Dir() const { return FDir; }
    // A folder the page works in without owning it: it is neither made nor
    // removed here.
    void SetDir(const QString &Dir)
    {
        FDir = Dir;
        TouchAll();
    }
    // A folder of the page's own, made when a file first goes into it and
    // removed with everything in it when the page goes.
    void SetOwnDir(const QString &Dir);
    // The page's two-digit number.
    const QString &Idx() const { return FIdx; }
    void SetIdx(const QString &Idx)
    {
        FIdx = Idx;
        TouchAll();
    }

    // The name alone; nothing is written.
    QString Path(int Label) const;
    // The name, with the file written from a layer still in memory: whoever
    // asks for the name may open the file. A file that cannot be written
    // keeps the layer in memory.
    QString FileName(int Label) const;
    // Whether the layer exists, in memory or as a file.
    bool Exists(int Label) const;
    bool Read(int Label, QByteArray &Bytes, QString &Error) const;
    // Writes the layer's file as a scratch file (quick, for edits); a copy
    // in memory is stale afterwards.
    bool Write(int Label, const std::function<void(QIODevice &)> &Writer, QString &Error);
    // Replaces the layer's file in one step, so a failure leaves it whole.
    bool Replace(int Label, const QByteArray &Bytes, QString &Error);
    // The layer gone, its file and any copy in memory.
    void Remove(int Label);
    // Every layer of the page gone: the files of its number in its folder,
    // not every name a label count could make (a count read from a file
    // could make billions), and the copies in memory.
    void RemoveAll();
    // Keeps a layer read from a container in memory under its present name.
    void Hold(int Label, QByteArray Bytes);
    // Makes the own folder if files are to go into it.
    void MakeDir() const;
    // A number that changes whenever what the label's layer holds may have
    // changed: its file or copy written, replaced or removed, or the folder
    // or page number its name is made of set. Equal numbers mean the layer
    // is as it was.
    uint64_t Revision(int Label) const;
    // A number that changes whenever any label's Revision may have.
    uint64_t Revisions() const { return FCounter; }

private:
    void Touch(int Label) { FRevisions[Label] = ++FCounter; }
    void TouchAll() { FAll = ++FCounter; }
    uint64_t FCounter = 0;
    uint64_t FAll = 0;
    std::map<int, uint64_t> FRevisions;
    QString FDir;
    QString FIdx = QStringLiteral("00");
    QString FOwnDir;
    mutable bool FOwnDirMade = false;
    // Layers not yet written: the bytes the file named Path would hold. A
    // copy stands for its file only while the name for that label is still
    // Path.
    struct THeld {
        QString Path;
        QByteArray Bytes;
    };
    mutable std::map<int, THeld> FHeld;
    // The held copy of a label that still stands for its file; nullptr when none.
    const THeld *HeldFor(int Label) const;
};
