// Standalone design files on a page: the header text tells the oldest
// files, the previous generation's and current single-page files apart;
// older files are converted into current lists as they are read.
#include "DgnObjectList.h"
#include "DgnOld6List.h"
#include "DgnOldestFile.h"
#include "ModalRunner.h"
#include "XQDesigner.h"
#include "XQLanguageResource.h"

#include <QBuffer>
#include <QFile>

namespace {

const char *const kOld6Header = "LUMITRA PLAKATO 6 DESIGN FILE";
constexpr int kHeaderLength = 46;
constexpr int kNewestSinglePageVer = 420;

QBuffer *OpenBuffer(QBuffer &b, const QByteArray &bytes)
{
    b.setData(bytes);
    b.open(QIODevice::ReadOnly);
    return &b;
}

} // namespace

bool TXQDesigner::AskNewerVersion()
{
    return ShowMessageBox(this, GetLangText(2), GetLangText(3), TMsgButtons::YesNo, TMsgIcon::Question) == mrYes;
}

bool TXQDesigner::LoadFromFile(const QString &FileName)
{
    FisOld6DgnFile = false;
    FLoadPartial = false;
    FLastFileError.clear();
    QByteArray head;
    {
        QFile f(FileName);
        if (!f.open(QIODevice::ReadOnly)) {
            FLastFileError = f.errorString();
            return false;
        }
        head = f.read(kHeaderLength);
    }
    const QString H = QString::fromLatin1(head);
    if (H.left(7).toUpper() != QLatin1String("LUMITRA")) {
        ShowMessageBox(this, GetLangText(4), GetLangText(5), TMsgButtons::OK, TMsgIcon::Information);
        FLastFileError = GetLangText(4);
        return false;
    }
    if (H.startsWith(QLatin1String(kOldestDesignHeader))) {
        const bool ok = ConvertOldVersionDgnFile(FileName);
        if (ok) {
            FisOldDgnFile = true;
            if (AfterLoadFromFile)
                AfterLoadFromFile(this);
        }
        return ok;
    }
    if (H.toUpper().startsWith(QLatin1String(kOld6Header))) {
        FisOld6DgnFile = true;
        // The converter tells the page's owner once, whatever its result.
        return ConvertOld6VersionDgnFile(FileName);
    }
    QFile f(FileName);
    if (!f.open(QIODevice::ReadOnly)) {
        FLastFileError = f.errorString();
        return false;
    }
    return LoadSinglePageFile(f);
}

bool TXQDesigner::LoadSinglePageFile(QIODevice &Stream)
{
    int version = 0;
    int type = 1;
    try {
        if (!Stream.seek(48))
            throw StreamReadError("stream read error: file shorter than its header");
        version = ReadUInt16(Stream);
        if (version < 100 && !Stream.seek(48))
            throw StreamReadError("stream read error: cannot step back");
    } catch (const std::exception &e) {
        FLastFileError = QString::fromStdString(e.what());
        return false;
    }
    // Asked before anything changes: No keeps the page as it was.
    if (version > kNewestSinglePageVer && !AskNewerVersion()) {
        FLastFileError = GetLangText(2);
        return false;
    }
    Clear();
    DgnRecordVer = version < 100 ? kCurrentDgnRecordVer : version;
    bool ok = true;
    try {
        TDgnReadContext ctx;
        ctx.DgnRecordVer = DgnRecordVer;
        ctx.DesignFileType = DesignFileType;
        type = version >= 200 ? ReadByte(Stream) : 1;
        const bool layeredPage = DesignType() == dtDGO || DesignType() == dtDGD || DesignType() == dtDGF;
        if (type == 1 || type == 2 || layeredPage) {
            ok = ReadPageBody(Stream, type != 1, ctx, Stream.size(), 2);
        } else {
            // Nothing of such a file is known: an empty page is no loaded one.
            throw DesignFileError(QStringLiteral("design file type %1 is unknown").arg(type), 50);
        }
    } catch (const std::exception &e) {
        FLastFileError = QString::fromStdString(e.what());
        ok = false;
    }
    EndFileLoad();
    return ok;
}

bool TXQDesigner::ConvertOld6VersionDgnFile(const QString &FileName)
{
    FLoadPartial = false;
    QFile f(FileName);
    if (!f.open(QIODevice::ReadOnly)) {
        FLastFileError = f.errorString();
        FisOld6DgnFile = false;
        return false;
    }
    TOld6FileHead head;
    try {
        head = ReadOld6FileHead(f);
    } catch (const std::exception &e) {
        FLastFileError = QString::fromStdString(e.what());
        FisOld6DgnFile = false;
        return false;
    }
    if (head.Version > 230 && !AskNewerVersion()) {
        FLastFileError = GetLangText(2);
        FisOld6DgnFile = false;
        return false;
    }
    Clear();
    OrgRecordVer = head.Version;
    FOrgOpenType = DesignFileType;
    IsNewSaved.clear();
    bool ok = true;
    try {
        TDgnReadContext ctx;
        ctx.Old6RecordVer = head.Version;
        ctx.DesignFileType = DesignFileType;
        const TOld6Page page{DesignFileType == dftDGO, false};
        auto ask = [this] { return AskNewerVersion(); };
        if (head.Type == 1) {
            SetDesignType(ConvertDesignType != dtNone ? ConvertDesignType : dtDGN);
            TSheetRecord rec = SheetRecord();
            ReadOld6SheetInfo(f, rec, head.Version);
            ApplySheetRecord(rec);
            TDgnReadContext listCtx = ctx;
            const QByteArray list = ConvertOld6ObjectList(f, f.size(), TOld6Reader::Placing, page, listCtx, ask);
            QBuffer b;
            TDgnReadContext current;
            current.DesignFileType = DesignFileType;
            ok = LoadObjectWith(*OpenBuffer(b, list), false, current);
            if (ok)
                CurrentLabelToLabelImage();
        } else if (head.Type >= 2 && head.Type <= 5) {
            SetDesignType(ConvertDesignType != dtNone ? ConvertDesignType : dtDGM);
            TSheetRecord rec = SheetRecord();
            ReadOld6SheetInfo(f, rec, head.Version);
            ApplySheetRecord(rec);
            ReadBytes(f, 2);
            int highest = -1;
            ok = ReadLabelBlocks(
                f, f.size(),
                [&](const QByteArray &list) {
                    TDgnReadContext listCtx = ctx;
                    return ConvertOld6ObjectList(list, TOld6Reader::Placing, page, listCtx, ask);
                },
                &highest);
            // Indexed by label number, so every label read has its entry.
            if (ok)
                IsNewSaved = QVector<bool>(highest + 1, false);
        } else {
            throw DesignFileError(QStringLiteral("design file type %1 is unknown").arg(head.Type), head.BodyAt - 1);
        }
    } catch (const std::exception &e) {
        FLastFileError = QString::fromStdString(e.what());
        ok = false;
    }
    EndFileLoad();
    return ok;
}

bool TXQDesigner::ConvertOldVersionDgnFile(const QString &FileName)
{
    FLoadPartial = false;
    QFile f(FileName);
    if (!f.open(QIODevice::ReadOnly)) {
        FLastFileError = f.errorString();
        return false;
    }
    CreateToDesigner = true;
    TOldestConversion c;
    try {
        c = ConvertOldestFile(f, SheetRecord());
    } catch (const std::exception &e) {
        FLastFileError = QString::fromStdString(e.what());
        return false;
    }
    Clear();
    ApplySheetRecord(c.Sheet);
    // Records of these files carry page positions, not label ones.
    TListReadOptions options = ListReadOptions();
    options.Origin = {};
    TDgnReadContext ctx;
    ctx.DesignFileType = DesignFileType;
    QBuffer b;
    const bool ok = LoadObjectWith(*OpenBuffer(b, c.List), false, ctx, options);
    FLoadPartial = c.Partial;
    if (ok)
        FLastFileError = c.Why;
    if (EditService)
        EditService->ClearUndo();
    SetModified(false);
    return ok;
}

bool TXQDesigner::LoadObject6(QIODevice &Stream, bool isSelect)
{
    TDgnReadContext ctx;
    ctx.DesignFileType = DesignFileType;
    QByteArray list;
    try {
        const bool resaved =
            CurrentLabel >= 1 && CurrentLabel < IsNewSaved.size() && IsNewSaved[CurrentLabel];
        list = ConvertOld6ObjectList(Stream, Stream.size(), TOld6Reader::Placing,
                                     {DesignFileType == dftDGO, resaved}, ctx, [this] { return AskNewerVersion(); });
    } catch (const std::exception &e) {
        FLastFileError = QString::fromStdString(e.what());
        return false;
    }
    QBuffer b;
    TDgnReadContext current;
    current.DesignFileType = DesignFileType;
    return LoadObjectWith(*OpenBuffer(b, list), isSelect, current);
}

bool TXQDesigner::LoadObject6(QIODevice &Stream, std::vector<std::unique_ptr<TXQGraphic>> &Objs)
{
    TDgnReadContext ctx;
    ctx.DesignFileType = DesignFileType;
    QByteArray list;
    try {
        const bool resaved =
            CurrentLabel >= 1 && CurrentLabel < IsNewSaved.size() && IsNewSaved[CurrentLabel];
        list = ConvertOld6ObjectList(Stream, Stream.size(), TOld6Reader::Listing,
                                     {DesignFileType == dftDGO, resaved}, ctx, [this] { return AskNewerVersion(); });
    } catch (const std::exception &e) {
        FLastFileError = QString::fromStdString(e.what());
        return false;
    }
    QBuffer b;
    OpenBuffer(b, list);
    const int keep = DgnRecordVer;
    DgnRecordVer = kCurrentDgnRecordVer;
    const bool ok = LoadObject(b, Objs);
    DgnRecordVer = keep;
    return ok;
}

bool TXQDesigner::Load6FromClipFile(const QString &FileName, bool isSelect)
{
    QFile f(FileName);
    if (!f.open(QIODevice::ReadOnly)) {
        FLastFileError = f.errorString();
        return false;
    }
    return LoadObject6(f, isSelect);
}
