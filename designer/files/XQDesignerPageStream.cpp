// One page inside a design container: its sheet record, then either one
// object list (a page bound to merge data) or one entry per layer file.
#include "DgnObjectList.h"
#include "LayerFileOps.h"
#include "PathJoin.h"
#include "XQDesigner.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

constexpr uint8_t kDataBoundForm = 1;

QString SystemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// The layer files are this run's scratch files, dozens of them a document:
// each is written whole with as few system calls as it takes.
bool WriteScratch(const QString &name, const QByteArray &bytes, QString &error)
{
    const int fd = ::open(QFile::encodeName(name).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        error = SystemError();
        return false;
    }
    const char *p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, static_cast<size_t>(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            error = n < 0 ? SystemError() : QStringLiteral("nothing was written");
            ::close(fd);
            return false;
        }
        p += n;
        left -= n;
    }
    if (::close(fd) != 0) {
        error = SystemError();
        return false;
    }
    return true;
}

// ---- moving a page's layer folder

// The name a file of the page's folder has after the move: the layer files
// are named after the page's number, every other file keeps its name.
QString LayerNameAfterMove(const QString &name, const QString &oldIdx, const QString &newIdx)
{
    if (oldIdx == newIdx || !name.startsWith(oldIdx + QLatin1Char('_')) || !name.endsWith(QLatin1String(".$$$")))
        return name;
    return newIdx + name.mid(oldIdx.size());
}

// Whether the copy holds the bytes of its original.
bool SameFileBytes(const QString &original, const QString &copy)
{
    QFile a(original), b(copy);
    if (!a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly) || a.size() != b.size())
        return false;
    const QByteArray bytes = a.readAll();
    return bytes.size() == a.size() && b.readAll() == bytes;
}

// Renames the layer files in dir from the old page number to the new one.
// A rename that fails puts back those done before it and answers False.
bool RenameLayerFiles(const QString &dir, const QString &oldIdx, const QString &newIdx, QString &error)
{
    TLayerFileOps &ops = LayerFileOps();
    std::vector<std::pair<QString, QString>> done;
    for (const QString &name : QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QString newName = LayerNameAfterMove(name, oldIdx, newIdx);
        if (newName == name)
            continue;
        const QString from = JoinPath(dir, name), to = JoinPath(dir, newName);
        if (!QFileInfo::exists(to) && ops.RenameFile(from, to)) {
            done.emplace_back(from, to);
            continue;
        }
        error = QStringLiteral("layer file %1 cannot be renamed to %2").arg(name, newName);
        for (auto it = done.rbegin(); it != done.rend(); ++it)
            if (!ops.RenameFile(it->second, it->first))
                error += QStringLiteral("; %1 stays named %2")
                             .arg(QFileInfo(it->first).fileName(), QFileInfo(it->second).fileName());
        return false;
    }
    return true;
}

// Copies every file of the folder src into the new folder dst under its name
// after the move, reading each copy back. Anything that fails removes dst
// with all copied so far and leaves src as it was; src goes only once every
// file lies in dst whole.
bool CopyLayerFolder(const QString &src, const QString &dst, const QString &oldIdx, const QString &newIdx,
                     QString &error)
{
    const QFileInfoList entries =
        QDir(src).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo &fi : entries)
        if (!fi.isFile()) {
            error = QStringLiteral("%1 is no layer file and is not copied").arg(fi.fileName());
            return false;
        }
    if (!QDir().mkdir(dst)) {
        error = QStringLiteral("the folder %1 cannot be made").arg(dst);
        return false;
    }
    TLayerFileOps &ops = LayerFileOps();
    for (const QFileInfo &fi : entries) {
        const QString to = JoinPath(dst, LayerNameAfterMove(fi.fileName(), oldIdx, newIdx));
        if (!ops.CopyFile(fi.absoluteFilePath(), to))
            error = QStringLiteral("layer file %1 cannot be copied").arg(fi.fileName());
        else if (!SameFileBytes(fi.absoluteFilePath(), to))
            error = QStringLiteral("the copy of layer file %1 does not hold its bytes").arg(fi.fileName());
        else
            continue;
        if (!QDir(dst).removeRecursively())
            error += QStringLiteral("; the copies in %1 could not all be removed").arg(dst);
        return false;
    }
    // Every file is in its new place: the old folder may go. Whatever of it
    // stays is a stray copy, not a loss.
    QDir(src).removeRecursively();
    return true;
}

// Moves the folder src with its files to dst, the layer files renamed from
// the page number oldIdx to newIdx: in one step where the file system allows,
// file by file where it does not. False when anything of it fails, with the
// files put back in src under their old names and nothing left at dst.
bool MoveLayerFolder(const QString &src, const QString &dst, const QString &oldIdx, const QString &newIdx,
                     QString &error)
{
    if (src == dst)
        return RenameLayerFiles(dst, oldIdx, newIdx, error);
    if (QFileInfo::exists(dst)) {
        error = QStringLiteral("%1 is there already").arg(dst);
        return false;
    }
    const QString parent = QFileInfo(dst).path();
    if (!QDir().mkpath(parent)) {
        error = QStringLiteral("the folder %1 cannot be made").arg(parent);
        return false;
    }
    TLayerFileOps &ops = LayerFileOps();
    if (!ops.RenameFolder(src, dst))
        // Another file system takes the files one by one.
        return CopyLayerFolder(src, dst, oldIdx, newIdx, error);
    if (RenameLayerFiles(dst, oldIdx, newIdx, error))
        return true;
    if (!ops.RenameFolder(dst, src))
        error += QStringLiteral("; the layer files stay in %1").arg(dst);
    return false;
}

} // namespace

TLayerFileOps PlainLayerFileOps()
{
    TLayerFileOps ops;
    ops.RenameFolder = [](const QString &From, const QString &To) { return QDir().rename(From, To); };
    ops.CopyFile = [](const QString &From, const QString &To) { return QFile::copy(From, To); };
    ops.RenameFile = [](const QString &From, const QString &To) { return QFile::rename(From, To); };
    return ops;
}

TLayerFileOps &LayerFileOps()
{
    static TLayerFileOps ops = PlainLayerFileOps();
    return ops;
}

// ---------------------------------------------------------------- layer files by label

QString TXQDesigner::LayerPath(int Label) const
{
    return JoinPath(TempDir, DesignerIDX + QStringLiteral("_%1.$$$").arg(Label, 3, 10, QLatin1Char('0')));
}

QString TXQDesigner::LayerFileName(int Label) const
{
    // Whoever asks for the name may write the file.
    MakeOwnTempDir();
    const QString name = LayerPath(Label);
    const auto it = FUnwrittenLayers.find(Label);
    if (it != FUnwrittenLayers.end() && it->second.Path == name) {
        // A file that cannot be written leaves the copy: the page still has
        // the layer, and whoever opens the name finds what the disk allows.
        QString error;
        if (WriteScratch(name, it->second.Bytes, error))
            FUnwrittenLayers.erase(it);
    }
    return name;
}

void TXQDesigner::SetOwnTempDir(const QString &Dir)
{
    TempDir = Dir;
    FOwnTempDir = Dir;
    FOwnTempDirMade = false;
}

bool TXQDesigner::MoveLayers(const QString &Dir, const QString &Idx)
{
    const QString from = FOwnTempDir;
    // Only a page working in its own folder takes its files along.
    const bool working = !from.isEmpty() && TempDir == from;
    std::vector<int> held;
    for (const auto &[label, layer] : FUnwrittenLayers)
        if (layer.Path == LayerPath(label))
            held.push_back(label);
    if (working && QFileInfo(from).isDir()) {
        // A move that fails leaves the page where and what it was: its
        // files, their names, its folder and its number.
        QString error;
        if (!MoveLayerFolder(QDir::cleanPath(from), QDir::cleanPath(Dir), DesignerIDX, Idx, error)) {
            FLastFileError = QStringLiteral("the layer files in %1 cannot be moved to %2: %3").arg(from, Dir, error);
            return false;
        }
    }
    DesignerIDX = Idx;
    if (!working) {
        FOwnTempDir = Dir;
        FOwnTempDirMade = false;
        return true;
    }
    SetOwnTempDir(Dir);
    FOwnTempDirMade = QFileInfo(Dir).isDir();
    // Layers still held in memory are written where the page now works.
    for (int label : held)
        FUnwrittenLayers[label].Path = LayerPath(label);
    return true;
}

void TXQDesigner::MakeOwnTempDir() const
{
    // A folder the page was moved away from is not made again.
    if (FOwnTempDirMade || FOwnTempDir.isEmpty() || TempDir != FOwnTempDir)
        return;
    FOwnTempDirMade = QDir().mkpath(FOwnTempDir);
}

bool TXQDesigner::LayerExists(int Label) const
{
    const QString name = LayerPath(Label);
    const auto it = FUnwrittenLayers.find(Label);
    return (it != FUnwrittenLayers.end() && it->second.Path == name) || QFileInfo::exists(name);
}

bool TXQDesigner::ReadLayerBytes(int Label, QByteArray &Bytes)
{
    const QString name = LayerPath(Label);
    const auto it = FUnwrittenLayers.find(Label);
    if (it != FUnwrittenLayers.end() && it->second.Path == name) {
        Bytes = it->second.Bytes;
        return true;
    }
    return ReadWholeFile(name, Bytes, FLastFileError);
}

bool TXQDesigner::ReadLayer(int Label, int Layer)
{
    QByteArray bytes;
    if (!ReadLayerBytes(Label, bytes))
        return false;
    TByteReader in(bytes);
    FCurrentLayer = Layer;
    TDgnReadContext ctx;
    ctx.DgnRecordVer = kCurrentDgnRecordVer;
    ctx.DesignFileType = DesignFileType;
    return LoadObjectWith(in, false, ctx);
}

void TXQDesigner::LayerWritten(int Label)
{
    FUnwrittenLayers.erase(Label);
}

// ---------------------------------------------------------------- page streams

bool TXQDesigner::SaveToXQStream(QIODevice &Stream)
{
    DgnRecordVer = kCurrentDgnRecordVer;
    const TDgnWriteContext ctx;
    if (UsedDB()) {
        WriteByte(Stream, kDataBoundForm);
        WriteSheetInfo(Stream, SheetRecord(), UsedDB(), ctx);
        SaveAllObjectToStream(Stream);
        return true;
    }
    WriteByte(Stream, static_cast<uint8_t>(DesignType()));
    WriteSheetInfo(Stream, SheetRecord(), UsedDB(), ctx);
    // The layer files must hold what the page shows.
    if (!CurrentLabelToTempClipFile())
        return false;
    const int64_t n = FSheetInfo.MixLBLCnt > 0 ? FSheetInfo.MixLBLCnt
                                               : static_cast<int64_t>(FSheetInfo.LabelRows) * FSheetInfo.LabelCols;
    for (int i = 0; i <= kMaxLabel; ++i) {
        // Labels beyond the sheet's count keep their flags but are not stored.
        if (!Labels[i] || (i > n && i != 0))
            continue;
        // A flagged label whose file is gone would make a shorter document
        // that looks complete: the save fails instead.
        QByteArray bytes;
        if (!ReadLayerBytes(i, bytes)) {
            FLastFileError = QStringLiteral("layer file of label %1 cannot be read: %2").arg(i).arg(FLastFileError);
            return false;
        }
        WriteInt32(Stream, i);
        WriteInt32(Stream, static_cast<int32_t>(bytes.size()));
        WriteBytes(Stream, bytes);
    }
    FbOld300Ver = false;
    return true;
}

bool TXQDesigner::ReadLabelBlocks(TByteReader &Stream, qint64 end,
                                  const std::function<QByteArray(const QByteArray &)> &normalise, int *Highest)
{
    if (TempDir.isEmpty())
        throw DesignFileError(QStringLiteral("the page has no folder for its layer files"), Stream.pos());
    std::array<QByteArray, kMaxLabel + 1> layers;
    std::array<bool, kMaxLabel + 1> seen{};
    int highest = -1;
    while (Stream.pos() < end) {
        const qint64 at = Stream.pos();
        const int32_t label = ReadInt32(Stream);
        if (label < 0 || label > kMaxLabel || seen[label])
            throw DesignFileError(QStringLiteral("label %1 is no label of a page").arg(label), at);
        const int32_t n = ReadCount(Stream, INT32_MAX, 1, "layer byte");
        // Older layer lists are read at their own version and kept as
        // current ones, so saving is a plain copy.
        layers[label] = normalise(ReadBytes(Stream, n));
        seen[label] = true;
        highest = std::max(highest, static_cast<int>(label));
    }
    // The layers stay in memory until something needs their files: most
    // documents are opened, looked at and saved without that ever happening.
    for (int i = 0; i <= kMaxLabel; ++i) {
        if (!seen[i])
            continue;
        FUnwrittenLayers[i] = TUnwrittenLayer{LayerPath(i), std::move(layers[i])};
        Labels[i] = true;
    }
    const int layer = FCurrentLayer;
    bool ok = true;
    if (Labels[0] && IncludeMaster)
        ok = ReadLayer(0, 1);
    if (ok && CurrentLabel >= 0 && CurrentLabel <= kMaxLabel && Labels[CurrentLabel])
        ok = ReadLayer(CurrentLabel, 10001);
    FCurrentLayer = layer;
    if (Highest)
        *Highest = highest;
    if (ok)
        AllLabelToLabelImage();
    return ok;
}

bool TXQDesigner::LoadFromXQStream(QIODevice &Device, int wVer, bool FromContainer)
{
    TByteReader Stream = ReaderOverRest(Device);
    Clear();
    DgnRecordVer = wVer;
    bool ok = false;
    FLastFileError.clear();
    try {
        TDgnReadContext ctx;
        ctx.DgnRecordVer = wVer;
        ctx.DesignFileType = DesignFileType;
        ctx.FromContainer = FromContainer;
        const uint8_t form = ReadByte(Stream);
        const bool layered = form == dtDGM || form == dtDGO || form == dtDGD || form == dtDGF;
        if (form == kDataBoundForm || layered) {
            const qint64 end = FromContainer ? Stream.size() - 260 : Stream.size();
            ok = ReadPageBody(Stream, form != kDataBoundForm, ctx, end, 0);
        } else {
            throw DesignFileError(QStringLiteral("page form %1 is unknown").arg(form), 0);
        }
    } catch (const std::exception &e) {
        FLastFileError = QString::fromStdString(e.what());
        ok = false;
    }
    GiveBackPosition(Device, Stream);
    EndFileLoad();
    return ok;
}

bool TXQDesigner::ReadPageBody(TByteReader &Stream, bool layered, TDgnReadContext &ctx, qint64 end, int skip)
{
    SetDesignType(ConvertDesignType != dtNone ? ConvertDesignType : layered ? dtDGM : dtDGN);
    TSheetRecord rec = SheetRecord();
    ReadSheetInfo(Stream, rec, ctx);
    ApplySheetRecord(rec);
    if (!layered) {
        const bool ok = LoadObjectWith(Stream, false, ctx);
        if (ok)
            CurrentLabelToLabelImage();
        return ok;
    }
    ReadBytes(Stream, skip);
    const TListReadOptions options = ListReadOptions();
    return ReadLabelBlocks(Stream, end,
                           [&](const QByteArray &list) { return NormaliseObjectList(list, ctx, options); });
}

void TXQDesigner::EndFileLoad()
{
    FisOldDgnFile = false;
    FisOld6DgnFile = false;
    if (EditService)
        EditService->ClearUndo();
    SetModified(false);
    if (AfterLoadFromFile)
        AfterLoadFromFile(this);
}
