// The document file: every page in use, each as its sheet record and its
// object list, behind a header, a version word and a page count. Written
// atomically; read whole before any page is made, so a damaged file leaves
// no half-read document.
#include "BinaryStream.h"
#include "DgnObjectList.h"
#include "DgnPrimitives.h"
#include "MainDocument.h"
#include "XQDesigner.h"
#include "XQEditService.h"
#include "frm_Main.h"
#include "uCommon.h"

#include <QBuffer>
#include <QFile>
#include <QSaveFile>

namespace {

constexpr int kHeaderSize = 48;
constexpr uint16_t kFileVersion = 420;
constexpr int kMaxPages = 10;

QByteArray FileHeader()
{
    return DesignContainerMark().leftJustified(46, ' ') + "\r\n";
}

} // namespace

TSheetRecord SheetRecordOf(const TXQDesigner &d)
{
    TSheetRecord r;
    r.CompName = d.Sheet().CompName;
    r.TypeName = d.Sheet().TypeName;
    r.CodeName = d.Sheet().CodeName;
    r.SheetInfo = d.SheetInfo();
    return r;
}

namespace {

QByteArray PageStream(TXQDesigner &d)
{
    QBuffer b;
    b.open(QIODevice::WriteOnly);
    WriteSheetInfo(b, SheetRecordOf(d), false, TDgnWriteContext{});
    d.SaveAllObjectToStream(b);
    return b.data();
}

} // namespace

void ShowSheetOnPage(TXQDesigner &d, const TSheetRecord &r)
{
    d.FSheetInfo = r.SheetInfo;
    const TXQSheetInfo &info = d.FSheetInfo;
    TXQSheet &s = d.Sheet();
    s.SetStyle(info.LabelStyle);
    TBrush brush;
    brush.SetColor(info.LabelColor);
    s.SetBrush(brush);
    s.SetShadowColor(info.ShadowColor);
    s.SetRoundWidth(info.RoundWidth);
    s.SetRoundHeight(info.RoundHeight);
    s.FHoleLeft = info.HoleLeft;
    s.FHoleTop = info.HoleTop;
    s.FHoleWidth = info.HoleWidth;
    s.FHoleHeight = info.HoleHeight;
    s.FHoleRoundWidth = info.HoleRoundWidth;
    s.FHoleRoundHeight = info.HoleRoundHeight;
    s.SetLabelCode(r.CompName, r.TypeName, r.CodeName);
    s.SetWidth(d.LabelWidth());
    s.SetHeight(d.LabelHeight());
    d.FirstLabelRow = 0;
    d.FirstLabelCol = 0;
    const bool shown = info.LabelRows > 0 && info.LabelCols > 0;
    s.SetVisible(shown);
    d.SetShowSheet(shown);
}

bool Tfrm_Main::SaveToLumitraFile(const QString &FileName)
{
    QByteArray body;
    QBuffer out(&body);
    out.open(QIODevice::WriteOnly);
    QVector<QByteArray> pages;
    try {
        for (int i = 0; i < mnDesignerCnt; ++i)
            if (xqChkArray[i] && xqDesigner[i])
                pages << PageStream(*xqDesigner[i]);
    } catch (const std::exception &) {
        return false; // a page that cannot be written fails the save, the old file stays
    }
    WriteBytes(out, FileHeader());
    WriteUInt16(out, kFileVersion);
    WriteInt32(out, static_cast<int32_t>(pages.size()));
    for (const QByteArray &p : pages) {
        WriteInt32(out, static_cast<int32_t>(p.size()));
        WriteBytes(out, p);
    }
    // The old file stays as it was until the new one is whole on disk.
    // Unbuffered, so that a write failing at the device fails the commit
    // (an error while the buffer is flushed at commit would go unnoticed).
    QSaveFile f(FileName);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || f.write(body) != body.size() || !f.commit())
        return false;
    if (TXQDesigner *d = CurrentDesigner())
        d->SetModified(false);
    mbModifyFlag = false;
    return true;
}

bool Tfrm_Main::LoadFromLumitraFile(const QString &FileName)
{
    QVector<QByteArray> pages;
    {
        QFile f(FileName);
        if (!f.open(QIODevice::ReadOnly)) {
            mstrCurrentDGFFile.clear();
            return false;
        }
        try {
            if (ReadBytes(f, kHeaderSize).left(29).toLower() != FileHeader().left(29).toLower())
                throw std::runtime_error("header");
            if (ReadUInt16(f) > kFileVersion)
                throw std::runtime_error("version");
            const int32_t count = ReadInt32(f);
            if (count < 1 || count > kMaxPages)
                throw std::runtime_error("count");
            for (int i = 0; i < count; ++i) {
                const int32_t n = ReadInt32(f);
                if (n < 0 || n > BytesLeft(f))
                    throw std::runtime_error("length");
                pages << ReadBytes(f, n);
            }
        } catch (const std::exception &) {
            MsgError(this, QStringLiteral("디자인 파일을 읽을 수 없습니다."));
            mstrCurrentDGFFile.clear();
            return false;
        }
    }
    mbCreating = true;
    bool ok = true;
    for (int i = 0; i < pages.size() && ok; ++i) {
        CreateXQDesigner(mnDesignerCnt, 0);
        TXQDesigner *d = CurrentDesigner();
        QBuffer in(&pages[i]);
        in.open(QIODevice::ReadOnly);
        TSheetRecord r;
        try {
            TDgnReadContext ctx;
            ReadSheetInfo(in, r, ctx);
        } catch (const std::exception &) {
            ok = false;
            break;
        }
        ShowSheetOnPage(*d, r);
        ok = d->LoadObject(in, false);
        d->Edits().ClearUndo();
        d->SetModified(false);
    }
    mbCreating = false;
    if (!ok) {
        OnlyFileClose();
        MsgError(this, QStringLiteral("디자인 파일을 읽을 수 없습니다."));
        mstrCurrentDGFFile.clear();
        return false;
    }
    mstrCurrentDGFFile = FileName;
    mbModifyFlag = false;
    return true;
}
