#include "DesignFileHead.h"

#include "DesignReadWait.h"
#include "DgnObjectList.h"
#include "DgnPrimitives.h"
#include "ModalRunner.h"
#include "XQDesignDocument.h"
#include "UntrustedWait.h"
#include "XQDFxLabel.h"
#include "XQLanguageResource.h"

#include <QFile>
#include <QFileInfo>

namespace {

constexpr int kMarkSize = 32;

} // namespace

QByteArray DesignContainerMark()
{
    return QByteArrayLiteral("Lumitra Plakato 7 Design File").leftJustified(kMarkSize, ' ');
}

QString DamagedDesignFileText()
{
    return QStringLiteral("디자인 파일이 손상되어 열 수 없습니다.");
}

QString SerialTextPastBoundText()
{
    return QStringLiteral("일련번호 텍스트가 %1자를 넘어 디자인 파일을 열 수 없습니다.").arg(MaxSerialCaptionLength);
}

QString PageCountPastBoundText()
{
    return QStringLiteral("페이지가 %1개를 넘어 디자인 파일을 열 수 없습니다.").arg(TXQDesignDocument::kMaxPages);
}

QString SheetGeometryPastBoundText()
{
    return QStringLiteral("용지와 라벨의 크기가 맞지 않아 디자인 파일을 열 수 없습니다.");
}

QString PagePastBoundText()
{
    return QStringLiteral("페이지가 %1MB를 넘어 디자인 파일을 열 수 없습니다.").arg(kMaxDesignPageBytes >> 20);
}

QString ObjectCountPastBoundText()
{
    return QStringLiteral("개체가 %1개를 넘어 디자인 파일을 열 수 없습니다.").arg(kMaxListObjects);
}

QString ObjectCountFullText()
{
    return QStringLiteral("한 페이지에 개체를 %1개보다 많이 놓을 수 없습니다.").arg(kMaxListObjects);
}

QString PastBoundText(const QString &cause)
{
    // A file that changed while its parts were read is told as such too.
    for (const QString &text : {SerialTextPastBoundText(), PageCountPastBoundText(), PagePastBoundText(),
                                SheetGeometryPastBoundText(), ObjectCountPastBoundText(),
                                NamedFileRefusalText(TNamedFileRefusal::Changed, 0)})
        if (cause.contains(text))
            return text;
    return {};
}

TDesignFileHead ReadDesignFileHead(const QByteArray &head)
{
    TDesignFileHead h;
    // Every generation begins with the maker's name, in any case.
    if (head.left(7).toUpper() != "LUMITRA")
        return h;
    if (head.startsWith("LumitraPlakato 5.0 Design File"))
        h.Kind = TDesignFileKind::Oldest;
    else if (head.toUpper().startsWith("LUMITRA PLAKATO 6 DESIGN FILE"))
        h.Kind = TDesignFileKind::Previous;
    else
        h.Kind = head.left(kMarkSize) == DesignContainerMark() ? TDesignFileKind::Container : TDesignFileKind::Page;
    if (head.size() >= kDesignFileHeadSize)
        h.Version = static_cast<uint8_t>(head[kDesignFileHeaderSize])
                    | (static_cast<uint8_t>(head[kDesignFileHeaderSize + 1]) << 8);
    return h;
}

int TDesignFileHead::BodyAt() const
{
    return Version >= 100 ? kDesignFileHeadSize : kDesignFileHeaderSize;
}

TDesignFileHead ReadDesignFileHeadOf(const QString &fileName)
{
    QByteArray head;
    QString why;
    return ReadFileHead(fileName, kDesignFileHeadSize, head, why) ? ReadDesignFileHead(head) : TDesignFileHead{};
}

namespace {

// The bytes read at a time: between two, the window is kept alive and the
// user may stop the read.
constexpr qint64 kPartChunk = 8LL * 1024 * 1024;

// Count bytes of file from at, into a buffer sized once from count. A file
// that grew or shrank since it was opened is refused, as a whole read
// refuses it.
QByteArray ReadPart(TNamedFile &file, qint64 at, qint64 count)
{
    if (at < 0 || count < 0 || count > file.Size() - at)
        throw DesignFileError(QStringLiteral("%1 bytes wanted past the end of the file").arg(count), at);
    QByteArray part;
    part.reserve(static_cast<qsizetype>(count));
    for (qint64 done = 0; done < count;) {
        TDesignReadWait::Part();
        QByteArray chunk;
        const qint64 n = std::min(kPartChunk, count - done);
        if (!file.ReadAt(at + done, n, chunk))
            throw DesignFileError(file.Error(), at + done);
        part.append(chunk);
        done += n;
    }
    if (!file.SizeUnchanged())
        throw DesignFileError(file.Error(), file.Size());
    return part;
}

} // namespace

TDesignPartReader TDesignFileBytes::Parts() const
{
    std::shared_ptr<TNamedFile> file = File;
    return [file](qint64 at, qint64 count) {
        if (!file)
            throw DesignFileError(QStringLiteral("the file is not open"), at);
        return ReadPart(*file, at, count);
    };
}

TDesignFileBytes ReadDesignFileBytes(const QString &fileName)
{
    TDesignFileBytes read;
    auto file = std::make_shared<TNamedFile>(fileName, kMaxDesignFileBytes);
    const auto fail = [&] {
        read.Bytes.clear();
        if (RefusedForWhatItIs(file->Refusal()))
            read.Refusal = file->Error();
        else
            read.Error = file->Error();
        return read;
    };
    // The head first: a file that is no design is told so without being
    // read further, however large it is.
    if (!file->IsOpen() || !file->ReadAt(0, kDesignFileHeadSize, read.Bytes))
        return fail();
    read.Size = file->Size();
    const TDesignFileHead head = ReadDesignFileHead(read.Bytes);
    if (head.Kind == TDesignFileKind::NotDesign)
        return read;
    // A design's head and nothing after it holds no page, whatever reads it.
    if (file->Size() <= kDesignFileHeadSize) {
        read.Damage = QStringLiteral("the file ends in its head");
        return read;
    }
    // A container's frame says how long each part is: one whose parts do
    // not add up to its size, or one past its kind's bound, is refused
    // before it is read. Its pages are read one at a time as they are taken.
    if (ReadsAsContainer(head, fileName)) {
        read.File = file;
        try {
            TXQDesignDocument::ReadContainerFrame(file->Size(), read.Parts());
        } catch (const std::exception &e) {
            read.File.reset();
            if (file->Refusal() != TNamedFileRefusal::None)
                return fail();
            read.Damage = QString::fromStdString(e.what());
        }
        return read;
    }
    // A page file, or an older generation's, has no frame: what follows its
    // head is one page, held to a page's bound before it is read.
    if (file->Size() > kMaxPageFileBytes) {
        read.Damage = QString::fromStdString(DesignFileError(PagePastBoundText(), kDesignFileHeadSize).what());
        return read;
    }
    if (!file->ReadAll(read.Bytes))
        return fail();
    return read;
}

bool ReadsAsContainer(const TDesignFileHead &head, const QString &fileName)
{
    if (head.Kind == TDesignFileKind::Container)
        return true;
    return head.Kind == TDesignFileKind::Page
           && QFileInfo(fileName).suffix().left(3).compare(QLatin1String("DGF"), Qt::CaseInsensitive) == 0;
}

QString DgfNameOf(const QString &fileName)
{
    return fileName.left(qMax(0, int(fileName.size()) - 4)) + QStringLiteral(".dgf");
}

TDesignFileCheck::TDesignFileCheck() = default;
TDesignFileCheck::~TDesignFileCheck() = default;
TDesignFileCheck::TDesignFileCheck(TDesignFileCheck &&) noexcept = default;
TDesignFileCheck &TDesignFileCheck::operator=(TDesignFileCheck &&) noexcept = default;

TXQDesigner *TDesignFileCheck::FirstPage() const
{
    return Page ? Page.get() : Read ? Read->Page(0) : nullptr;
}

bool TDesignFileCheck::SavesAsRead(int Pages) const
{
    // A save writes the container mark and the current version, and never
    // writes a document under a page file's name. A file that changed size
    // since it was read holds other bytes now.
    const QFileInfo file(FileName);
    return Ok && Head.Kind == TDesignFileKind::Container && Head.Version == kCurrentDgnRecordVer
           && Pages == FilePages && file.size() == Size
           && file.suffix().left(3).compare(QLatin1String("DGN"), Qt::CaseInsensitive) != 0;
}

namespace {

// A page file's or an older generation's file's one page, read into page.
bool ReadPageFile(const QByteArray &bytes, const QString &fileName, TXQDesigner &page, QWidget *messageOwner,
                  QString &error)
{
    page.CurrentDgnFileVer = 0; // as the window's own pages start
    if (QFileInfo(fileName).suffix().left(3).compare(QLatin1String("DGO"), Qt::CaseInsensitive) == 0)
        page.DesignFileType = dftDGO;
    const bool ok = page.LoadFromBytes(bytes);
    error = page.LastFileError();
    // The page reader tells no damage itself; a declined version question
    // was the user's own answer and needs no message.
    if (!ok && error != GetLangText(2) && !DesignReadCancelled(error)) {
        const QString pastBound = PastBoundText(error);
        ShowMessageBox(messageOwner, pastBound.isEmpty() ? DamagedDesignFileText() : pastBound, GetLangText(5),
                       TMsgButtons::OK, TMsgIcon::Warning);
    }
    return ok;
}

// Target and Slot given: the check for one page of Target.
TDesignFileCheck ReadDesignFileApart(const QString &fileName, QWidget *messageOwner, TXQDesignDocument *target,
                                     int slot)
{
    TDesignFileCheck check;
    check.FileName = fileName;
    TDesignFileBytes read = ReadDesignFileBytes(fileName);
    if (!read.Refusal.isEmpty()) {
        check.Error = read.Refusal;
        ShowMessageBox(messageOwner, read.Refusal, GetLangText(5), TMsgButtons::OK, TMsgIcon::Warning);
        return check;
    }
    if (!read.Damage.isEmpty()) {
        check.Error = read.Damage;
        // The user's own stop needs no message.
        if (DesignReadCancelled(read.Damage))
            return check;
        const QString pastBound = PastBoundText(read.Damage);
        ShowMessageBox(messageOwner, pastBound.isEmpty() ? DamagedDesignFileText() : pastBound, GetLangText(5),
                       TMsgButtons::OK, TMsgIcon::Warning);
        return check;
    }
    // A file that cannot be opened is no design the user can open.
    const QByteArray bytes = read.Error.isEmpty() ? std::move(read.Bytes) : QByteArray();
    check.Size = read.Error.isEmpty() ? read.Size : 0;
    check.Head = ReadDesignFileHead(bytes.left(kDesignFileHeadSize));
    if (check.Head.Kind == TDesignFileKind::NotDesign) {
        check.Error = GetLangText(4);
        ShowMessageBox(messageOwner, GetLangText(4), GetLangText(5), TMsgButtons::OK, TMsgIcon::Information);
        return check;
    }
    check.AsContainer = ReadsAsContainer(check.Head, fileName);
    if (target) {
        // The one page is the target's from the start; its folder goes with
        // it unless the target seats it.
        std::unique_ptr<TXQDesigner> page = target->MakePageApart(slot, kCurrentDgnRecordVer);
        if (!page) {
            check.Error = QStringLiteral("no page can be made for slot %1").arg(slot);
            return check;
        }
        if (check.AsContainer) {
            TXQDesignDocument reader;
            reader.SetMessageOwner(messageOwner);
            check.Ok = reader.ReadFirstPage(read.Size, read.Parts(), *page, &check.FilePages);
            check.Error = reader.LastError();
        } else {
            check.Ok = ReadPageFile(bytes, fileName, *page, messageOwner, check.Error);
            check.FilePages = 1;
        }
        if (check.Ok) {
            check.Page = std::move(page);
            check.Slot = slot;
        }
        return check;
    }
    // Pages of their own, in a folder of their own: nothing the window shows
    // or keeps on disk is touched by this read.
    auto apart = std::make_unique<TXQDesignDocument>();
    apart->SetMessageOwner(messageOwner);
    if (check.AsContainer) {
        check.Ok = apart->LoadFromLumitraParts(read.Size, read.Parts(), fileName);
        check.Error = apart->LastError();
    } else {
        TXQDesigner *page = apart->CreateXQDesigner(0, kCurrentDgnRecordVer);
        check.Ok = ReadPageFile(bytes, fileName, *page, messageOwner, check.Error);
    }
    if (check.Ok) {
        check.FilePages = apart->PageCount();
        check.Read = std::move(apart);
    }
    return check;
}

} // namespace

QString PicturesNotConvertedText()
{
    return QStringLiteral("그림 변환을 취소했습니다.\n변환하지 않은 그림은 표시되지 않으며, 파일에는 그대로 남아 있습니다.");
}

namespace {

TDesignFileCheck Check(const QString &fileName, QWidget *messageOwner, TXQDesignDocument *target, int slot)
{
    TDesignFileCheck check;
    bool stopped = false;
    {
        // The design's metafile pictures are converted as it is read; 취소
        // in the wait window stops them all, not only the one converting.
        const TUntrustedBatch pictures;
        // The read itself waits in the same window: past a moment it offers
        // 취소, which stops the read and leaves every open page as it was.
        const TDesignReadWait wait;
        check = ReadDesignFileApart(fileName, messageOwner, target, slot);
        stopped = pictures.Cancelled();
    }
    check.PicturesStopped = stopped && check.Ok;
    if (check.PicturesStopped)
        ShowMessageBox(messageOwner, PicturesNotConvertedText(), GetLangText(5), TMsgButtons::OK,
                       TMsgIcon::Information);
    return check;
}

} // namespace

TDesignFileCheck CheckDesignFile(const QString &fileName, QWidget *messageOwner)
{
    return Check(fileName, messageOwner, nullptr, -1);
}

TDesignFileCheck CheckDesignFileForPage(const QString &fileName, QWidget *messageOwner, TXQDesignDocument &Target,
                                        int Slot)
{
    return Check(fileName, messageOwner, &Target, Slot);
}
