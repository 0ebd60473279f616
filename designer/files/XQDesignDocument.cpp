#include "XQDesignDocument.h"

#include "CodePage949.h"
#include "DesignFileHead.h"
#include "DesignReadWait.h"
#include "DgnObjectList.h"
#include "DgnPrimitives.h"
#include "ModalRunner.h"
#include "PathJoin.h"
#include "XQLanguageResource.h"
#include "uCommon.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace {

constexpr int kHeaderTextSize = 46;
constexpr int kIndexTextSize = 256;
constexpr int kIndexSize = 4 + kIndexTextSize;
// Header, version word, an empty program version, the page count and the index.
constexpr int kSmallestContainer = kDesignFileHeadSize + 4 + 4 + kIndexSize;

const QString kNewerQuestion = QStringLiteral("해당 디자인파일은 더 최신의 플라카토 프로그램으로 제작된 것입니다.\r"
                                              "계속 진행하면 치명적인 오류가 발생할 수도 있습니다.\r계속 진행할까요?");
const QString kNotSaved = QStringLiteral("디자인 파일을 저장할 수 없습니다.");
const QString kOlder = QStringLiteral("이전 버전의 디자인 파일은 아직 열 수 없습니다.");

// A page's record version as a file of version V leaves it.
void SetPageVersion(TXQDesigner &page, int V)
{
    page.CurrentDgnFileVer = V;
    page.DgnRecordVer = V;
    if (V >= 300 && V < 420)
        page.FbOld300Ver = true;
}

bool InsideFolder(const QString &path, const QString &folder)
{
    return !folder.isEmpty() && QDir::cleanPath(path).startsWith(QDir::cleanPath(folder) + QLatin1Char('/'));
}

} // namespace

QString PageNumberText(int Index)
{
    return QStringLiteral("%1").arg(Index + 1, 2, 10, QLatin1Char('0'));
}

TXQDesignDocument::TXQDesignDocument()
{
    FTempDir.setAutoRemove(true);
}

TXQDesignDocument::~TXQDesignDocument()
{
    Close();
}

QString TXQDesignDocument::XQTempDir() const
{
    return FTempDir.isValid() ? WithSeparator(FTempDir.path()) : QString();
}

std::unique_ptr<TXQDesigner> TXQDesignDocument::MakePage(int i, int V)
{
    std::unique_ptr<TXQDesigner> page;
    if (FPageMaker) {
        page = FPageMaker(i, V);
        if (!page)
            return nullptr;
    } else {
        page = std::make_unique<TXQDesigner>();
        page->CreateLabelImage = true;
    }
    // Each page gets a folder of its own for its layer files, so pages read
    // apart never overwrite the layers of the pages still open; the folder
    // goes when the page does.
    page->SetMessageOwner(FMessageOwner);
    page->SetOwnTempDir(JoinPath(XQTempDir(), QStringLiteral("page%1/").arg(++FPageSerial)));
    page->SetDesignerIDX(PageNumberText(i));
    page->SetDesignType(dtDGF);
    page->ConvertDesignType = dtDGF;
    SetPageVersion(*page, V);
    return page;
}

bool TXQDesignDocument::SlotCanTakePage(int i) const
{
    if (i < 0 || i > FSlotCount)
        return false;
    return Page(i) || CanAddPage();
}

TXQDesigner *TXQDesignDocument::CreateXQDesigner(int i, int V)
{
    if (!SlotCanTakePage(i))
        return nullptr;
    std::unique_ptr<TXQDesigner> page = MakePage(i, V);
    if (!page)
        return nullptr;
    if (static_cast<size_t>(i) >= FPages.size()) {
        FPages.resize(static_cast<size_t>(i) + 1);
        FSlotInUse.resize(static_cast<size_t>(i) + 1, false);
    }
    delete FPages[i].data();
    FPages[i] = page.release();
    FSlotInUse[i] = true;
    FSlotCount = std::max(FSlotCount, i + 1);
    return FPages[i];
}

int TXQDesignDocument::PageCount() const
{
    int n = 0;
    for (size_t i = 0; i < FPages.size(); ++i)
        if (FSlotInUse[i] && FPages[i])
            ++n;
    return n;
}

TXQDesigner *TXQDesignDocument::Page(int i) const
{
    return i >= 0 && static_cast<size_t>(i) < FPages.size() && i < FSlotCount && FSlotInUse[i]
               ? FPages[i].data()
               : nullptr;
}

TXQDesigner *TXQDesignDocument::CurrentPage() const
{
    return Page(FCurrent);
}

void TXQDesignDocument::SetCurrentPage(int i)
{
    if (i >= 0 && i <= FSlotCount)
        FCurrent = i;
}

void TXQDesignDocument::Close()
{
    for (QPointer<TXQDesigner> &page : FPages)
        delete page.data();
    ForgetPages();
    ForgetNames();
}

void TXQDesignDocument::ForgetPages()
{
    FPages.clear();
    FSlotInUse.clear();
    FCurrent = 0;
    FSlotCount = 0;
    FPrnLabels = 0;
}

// ---------------------------------------------------------------- names

void TXQDesignDocument::NameDocument(const QString &Name)
{
    FName = FOpenedName = Name;
}

void TXQDesignDocument::NameConverted(const QString &Opened)
{
    FName = DgfNameOf(Opened);
    FOpenedName = Opened;
    // No file carries the converted design under its name yet: its pages
    // count as changed until saved.
    FReadOrSaved.clear();
    FFileImages.clear();
    for (size_t i = 0; i < FPages.size(); ++i)
        if (FSlotInUse[i] && FPages[i])
            FPages[i]->ForgetFileBytes();
}

void TXQDesignDocument::ForgetNames()
{
    FName.clear();
    FOpenedName.clear();
    FReadOrSaved.clear();
    FFileImages.clear();
}

void TXQDesignDocument::ReadFromItsFile()
{
    FReadOrSaved = FName;
    // While the pages take their file's bytes, each answers for itself.
    FFileImages.clear();
    for (size_t i = 0; i < FPages.size(); ++i)
        if (FSlotInUse[i] && FPages[i])
            FPages[i]->SetModified(false);
    KeepFileImages();
}

void TXQDesignDocument::KeepFileImages()
{
    FFileImages.clear();
    for (size_t i = 0; i < FPages.size(); ++i)
        if (FSlotInUse[i] && FPages[i])
            FFileImages.push_back(FPages[i]->FileImage());
}

bool TXQDesignDocument::Modified() const
{
    if (FFileImages.empty()) {
        for (size_t i = 0; i < FPages.size(); ++i)
            if (FSlotInUse[i] && FPages[i] && FPages[i]->Modified())
                return true;
        return false;
    }
    // The pages a save writes, in order, against the file's: a page added
    // and another deleted may leave the same bytes.
    size_t at = 0;
    for (size_t i = 0; i < FPages.size(); ++i) {
        if (!FSlotInUse[i] || !FPages[i])
            continue;
        if (at >= FFileImages.size() || !FFileImages[at])
            return true;
        const TXQDesigner::TPageImage &file = *FFileImages[at++];
        if (FPages[i]->DiffersFrom(file))
            return true;
    }
    return at != FFileImages.size();
}

bool TXQDesignDocument::SaveDocument()
{
    // A converted design saved under its name still shows the file it came from.
    if (!SaveToLumitraFile(FName))
        return false;
    FReadOrSaved = FName;
    return true;
}

bool TXQDesignDocument::SaveDocumentAs(const QString &FileName)
{
    if (!SaveToLumitraFile(FileName))
        return false;
    NameDocument(FileName);
    FReadOrSaved = FileName;
    return true;
}

std::unique_ptr<TXQDesigner> TXQDesignDocument::MakePageApart(int Index, int Version)
{
    if (!SlotCanTakePage(Index))
        return nullptr;
    return MakePage(Index, Version);
}

TXQDesigner *TXQDesignDocument::TakeReadPage(std::unique_ptr<TXQDesigner> &Page, int Index,
                                             std::unique_ptr<TXQDesigner> &Replaced)
{
    if (!Page || !SlotCanTakePage(Index))
        return nullptr;
    // Only a page this document made for the slot: its layers lie in a
    // folder of its own here and carry the slot's number, so nothing of it
    // is renamed or moved, and no page in use works in that folder.
    if (Page->DesignerIDX() != PageNumberText(Index) || !InsideFolder(Page->TempDir(), XQTempDir()))
        return nullptr;
    for (const QPointer<TXQDesigner> &p : FPages)
        if (p && (p == Page.get() || QDir::cleanPath(p->TempDir()) == QDir::cleanPath(Page->TempDir())))
            return nullptr;
    const auto slot = static_cast<size_t>(Index);
    if (slot >= FPages.size()) {
        FPages.resize(slot + 1);
        FSlotInUse.resize(slot + 1, false);
    }
    Replaced.reset(FSlotInUse[slot] ? FPages[slot].data() : nullptr);
    FPages[slot] = Page.release();
    FSlotInUse[slot] = true;
    FSlotCount = std::max(FSlotCount, Index + 1);
    FCurrent = Index;
    return FPages[slot];
}

void TXQDesignDocument::RemovePage(int Index)
{
    if (Index < 0 || static_cast<size_t>(Index) >= FPages.size())
        return;
    delete FPages[static_cast<size_t>(Index)].data();
    FPages[static_cast<size_t>(Index)] = nullptr;
    FSlotInUse[static_cast<size_t>(Index)] = false;
}

bool TXQDesignDocument::Fail(const QString &text, const QString &cause)
{
    FLastError = cause.isEmpty() ? text : text + QLatin1Char('\n') + cause;
    ShowMessageBox(FMessageOwner, text, GetLangText(5), TMsgButtons::OK, TMsgIcon::Warning);
    return false;
}

// ---------------------------------------------------------------- writing

bool TXQDesignDocument::SaveToLumitraFile(const QString &FileName)
{
    if (!WriteToFile(FileName))
        return false;
    // Only a file in place counts as saved: a write that failed at the end
    // must leave every edit marked, so Save and the close question still offer it.
    // While the pages take what was written, each answers for itself.
    FFileImages.clear();
    for (size_t i = 0; i < FPages.size(); ++i)
        if (FSlotInUse[i] && FPages[i])
            FPages[i]->MarkSaved();
    KeepFileImages();
    return true;
}

bool TXQDesignDocument::WriteToFile(const QString &FileName)
{
    FLastError.clear();
    QVector<TXQDesigner *> pages;
    for (size_t i = 0; i < FPages.size(); ++i)
        if (FSlotInUse[i] && FPages[i])
            pages.append(FPages[i]);
    if (pages.isEmpty())
        return Fail(kNotSaved + QStringLiteral("\n문서에 페이지가 없습니다."));
    // Nothing is written that the reader would refuse: a page past the
    // bound of one list leaves the file as it was and the work open.
    for (TXQDesigner *p : pages)
        if (p->ObjectCount() > kMaxListObjects)
            return Fail(kNotSaved + QLatin1Char('\n') + ObjectCountPastBoundText());
    // The container is made in memory and written in one piece: thousands of
    // small writes straight to an unbuffered file would cost a system call each.
    QString error;
    const bool saved = SaveWholeFile(
        FileName,
        [&](QIODevice &f) {
            QByteArray header = DesignContainerMark().leftJustified(kHeaderTextSize, ' ');
            header.append("\r\n");
            WriteBytes(f, header);
            WriteUInt16(f, kCurrentDgnRecordVer);
            // Finding the version reads the whole program file: once a document.
            if (FProgramVersion.isEmpty())
                FProgramVersion = GetFileVersionText(QCoreApplication::applicationFilePath());
            WriteAnsiString(f, FProgramVersion);
            // One page bound to merge data is stored as the count 1000; a
            // document of several pages keeps its real count, each page with
            // its own form byte.
            const TXQDesigner *current = CurrentPage();
            const bool dataBound = pages.size() == 1 && current && current->UsedDB();
            WriteInt32(f, dataBound ? kDataBoundCount : static_cast<int32_t>(pages.size()));
            QString index;
            for (TXQDesigner *page : pages) {
                const qint64 p = f.pos();
                if (!page->SaveToXQStream(f))
                    throw std::runtime_error(page->LastFileError().toStdString());
                index += QStringLiteral("%1,%2/").arg(p).arg(f.pos() - p);
            }
            WriteAnsiString(f, index.leftJustified(kIndexTextSize, QLatin1Char(' ')));
        },
        error);
    if (!saved)
        return Fail(kNotSaved + QLatin1Char('\n') + error);
    return true;
}

// ---------------------------------------------------------------- reading

bool TXQDesignDocument::ParseContainerIndex(const QString &Index, int Count, QVector<qint64> &Offsets,
                                            QVector<qint64> &Lengths)
{
    Offsets.fill(0, Count);
    Lengths.fill(0, Count);
    const QString text = Index.trimmed();
    int from = 0;
    for (int i = 0; i < Count; ++i) {
        const int slash = text.indexOf(QLatin1Char('/'), from);
        if (slash < 0)
            return false;
        const QString entry = text.mid(from, slash - from);
        from = slash + 1;
        const int comma = entry.indexOf(QLatin1Char(','));
        if (comma < 0)
            return false;
        bool okOffset = false, okLength = false;
        Offsets[i] = entry.left(comma).trimmed().toLongLong(&okOffset);
        Lengths[i] = entry.mid(comma + 1).trimmed().toLongLong(&okLength);
        if (!okOffset || !okLength || Offsets[i] < 0 || Lengths[i] < 0)
            return false;
    }
    return true;
}

TXQDesignDocument::TContainerFrame
TXQDesignDocument::ReadContainerFrame(qint64 Size, const std::function<QByteArray(qint64 At, qint64 Count)> &Read)
{
    if (Size < kSmallestContainer)
        throw DesignFileError(QStringLiteral("the file is shorter than an empty container"), 0);
    const TDesignFileHead head = ReadDesignFileHead(Read(0, kDesignFileHeadSize));
    const qint64 indexAt = Size - kIndexSize;
    // The program version's text, then the page count, before the index.
    TByteReader word(Read(head.BodyAt(), 4));
    const qint64 programVersion = ReadInt32(word);
    if (programVersion < 0 || programVersion > kMaxProgramVersionBytes)
        throw DesignFileError(QStringLiteral("program version of %1 bytes is impossible").arg(programVersion),
                              head.BodyAt());
    TContainerFrame frame;
    frame.First = head.BodyAt() + 4 + programVersion + 4;
    if (frame.First > indexAt)
        throw DesignFileError(QStringLiteral("the page streams overlap the index"), frame.First);
    TByteReader countWord(Read(frame.First - 4, 4));
    frame.Count = ReadInt32(countWord);
    if (frame.Count != kDataBoundCount && frame.Count > kMaxPages)
        throw DesignFileError(PageCountPastBoundText(), frame.First - 4);
    if (frame.Count < 1)
        throw DesignFileError(QStringLiteral("page count %1 is impossible").arg(frame.Count), frame.First - 4);
    // The position index fills the last bytes of every container: its byte
    // count, then one entry a page stream, the streams lying end to end from
    // the first up to the index. A file cut short anywhere no longer ends in
    // such an index, which is the one sign left of a cut through the object
    // list of a page bound to merge data: that list runs up to the index.
    const QByteArray index = Read(indexAt, kIndexSize);
    TByteReader indexCount(index.left(4));
    if (index.size() != kIndexSize || ReadInt32(indexCount) != kIndexTextSize)
        throw DesignFileError(QStringLiteral("the position index is missing"), indexAt);
    const int streams = frame.Count == kDataBoundCount ? 1 : frame.Count;
    QVector<qint64> offsets;
    if (!ParseContainerIndex(DecodeCp949(index.mid(4)), streams, offsets, frame.Lengths))
        throw DesignFileError(QStringLiteral("the position index does not parse"), indexAt);
    qint64 p = frame.First;
    for (int i = 0; i < streams; ++i) {
        if (offsets[i] != p || frame.Lengths[i] > indexAt - p)
            throw DesignFileError(QStringLiteral("page %1 does not lie where the index says").arg(i + 1), p);
        if (frame.Lengths[i] > kMaxDesignPageBytes)
            throw DesignFileError(PagePastBoundText(), p);
        p += frame.Lengths[i];
    }
    if (p != indexAt)
        throw DesignFileError(QStringLiteral("the page streams end before the index"), p);
    return frame;
}

bool TXQDesignDocument::LoadFromLumitraFile(const QString &FileName)
{
    FLastError.clear();
    const TDesignReadWait wait;
    const TDesignFileBytes read = ReadDesignFileBytes(FileName);
    if (!read.Refusal.isEmpty())
        return Fail(read.Refusal);
    if (!read.Error.isEmpty())
        return Fail(DamagedDesignFileText(), read.Error);
    if (!read.Damage.isEmpty()) {
        if (DesignReadCancelled(read.Damage)) {
            FLastError = read.Damage;
            return false;
        }
        const QString pastBound = PastBoundText(read.Damage);
        return Fail(pastBound.isEmpty() ? DamagedDesignFileText() : pastBound, read.Damage);
    }
    if (read.File)
        return LoadFromLumitraParts(read.Size, read.Parts(), FileName);
    return LoadFromLumitraBytes(read.Bytes, FileName);
}

bool TXQDesignDocument::LoadFromLumitraBytes(const QByteArray &file, const QString &FileName)
{
    FLastError.clear();
    const TDesignFileKind kind = ReadDesignFileHead(file.left(kDesignFileHeadSize)).Kind;
    if (kind == TDesignFileKind::NotDesign) {
        FLastError = GetLangText(4);
        ShowMessageBox(FMessageOwner, GetLangText(4), GetLangText(5), TMsgButtons::OK, TMsgIcon::Information);
        return false;
    }
    if (kind == TDesignFileKind::Previous || kind == TDesignFileKind::Oldest) {
        // The page's own reader takes files of the older generations.
        TXQDesigner *page = CurrentPage();
        if (!page || !page->LoadFromBytes(file)) {
            ForgetNames();
            return Fail(page && !page->LastFileError().isEmpty() ? page->LastFileError() : kOlder);
        }
        NameConverted(FileName);
        return false;
    }
    return ReadContainer(file.size(), [&file](qint64 at, qint64 n) { return file.mid(at, n); }, FileName);
}

bool TXQDesignDocument::LoadFromLumitraParts(qint64 Size, const TPartReader &Read, const QString &FileName)
{
    FLastError.clear();
    return ReadContainer(Size, Read, FileName);
}

bool TXQDesignDocument::ReadContainerPages(qint64 Size, const TPartReader &Read,
                                           const std::function<TXQDesigner *(int i, int V)> &PageFor)
{
    try {
        const TContainerFrame frame = ReadContainerFrame(Size, Read);
        const int V = ReadDesignFileHead(Read(0, kDesignFileHeadSize)).Version;
        const int count = frame.Count;
        const QVector<qint64> &lengths = frame.Lengths;
        // A damaged file is told as such before a newer one asks its question.
        if (V > kCurrentDgnRecordVer) {
            const int answer = ShowMessageBox(FMessageOwner, kNewerQuestion, QStringLiteral("질의"), TMsgButtons::YesNo,
                                              TMsgIcon::Question);
            if (answer != mrYes) {
                if (TXQDesigner *page = CurrentPage())
                    page->SetModified(false);
                FLastError = kNewerQuestion;
                return false;
            }
        }
        if (count == kDataBoundCount) {
            // The page's object list runs up to the index, which its reader
            // leaves: the stream is read with the index after it.
            QBuffer in;
            in.setData(Read(frame.First, Size - frame.First));
            in.open(QIODevice::ReadOnly);
            TXQDesigner *page = PageFor(0, V);
            if (!page->LoadFromXQStream(in, V, true))
                throw DesignFileError(page->LastFileError(), frame.First + in.pos());
            return true;
        }
        // The streams follow one another; each is as long as its entry says
        // and is read only when its page is taken.
        qint64 p = frame.First;
        for (int i = 0; i < count; ++i) {
            QBuffer stream;
            stream.setData(Read(p, lengths[i]));
            stream.open(QIODevice::ReadOnly);
            TXQDesigner *page = PageFor(i, V);
            if (!page->LoadFromXQStream(stream, V))
                throw DesignFileError(QStringLiteral("page %1: %2").arg(i + 1).arg(page->LastFileError()), p);
            page->CurrentDgnFileVer = V;
            p += lengths[i];
        }
    } catch (const std::exception &e) {
        const QString cause = QString::fromStdString(e.what());
        // The user's own stop needs no message.
        if (DesignReadCancelled(cause)) {
            FLastError = cause;
            return false;
        }
        const QString pastBound = PastBoundText(cause);
        return Fail(pastBound.isEmpty() ? DamagedDesignFileText() : pastBound, cause);
    }
    return true;
}

bool TXQDesignDocument::ReadContainer(qint64 Size, const TPartReader &Read, const QString &FileName)
{
    // The pages are built apart: a file that fails leaves the open document
    // as it was, and the pages read so far go.
    std::vector<std::unique_ptr<TXQDesigner>> pages;
    const auto pageFor = [&](int i, int V) {
        pages.push_back(MakePage(i, V));
        return pages.back().get();
    };
    if (!ReadContainerPages(Size, Read, pageFor))
        return false;
    Close();
    for (std::unique_ptr<TXQDesigner> &page : pages) {
        FPages.emplace_back(page.release());
        FSlotInUse.push_back(true);
    }
    FSlotCount = static_cast<int>(pages.size());
    FCurrent = 0;
    FPrnLabels = 0;
    NameDocument(FileName);
    ReadFromItsFile();
    return true;
}

bool TXQDesignDocument::ReadFirstPage(qint64 Size, const TPartReader &Read, TXQDesigner &Page, int *Pages)
{
    FLastError.clear();
    // The other pages only tell whether the file is whole; they go with the read.
    std::vector<std::unique_ptr<TXQDesigner>> others;
    const auto pageFor = [&](int i, int V) {
        if (i == 0) {
            SetPageVersion(Page, V);
            return &Page;
        }
        others.push_back(MakePage(i, V));
        // Read only to check the file: drawing no thumbnails, they write no
        // layer file anywhere.
        others.back()->CreateLabelImage = false;
        return others.back().get();
    };
    const bool read = ReadContainerPages(Size, Read, pageFor);
    if (Pages)
        *Pages = 1 + static_cast<int>(others.size());
    return read;
}

QString TXQDesignDocument::SetNewFileVerAutoSave(const QString &FileName, const QString &ExtName, int Version)
{
    if (Version < 0 || Version > 419)
        return QString();
    // The copy is named after the file the user opened.
    const QString named = mstrRealFileName.isEmpty() ? FileName : mstrRealFileName;
    const QString target = JoinPath(XQTempDir(), ExtractFileNameNoExt(named) + QLatin1Char('.') + ExtName);
    if (!SaveToLumitraFile(target))
        return QString();
    // What was written is what the pages hold: they are current now, as if
    // read back from the copy.
    for (size_t i = 0; i < FPages.size(); ++i)
        if (FSlotInUse[i] && FPages[i])
            FPages[i]->CurrentDgnFileVer = kCurrentDgnRecordVer;
    return target;
}
