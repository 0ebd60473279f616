#pragma once
// A design document: up to ten pages saved together as one design container
// file (".dgf", also ".dgt" and ".dgo"): a fixed header, the format version,
// the writing program's version, the page count, the page streams and a
// position index in the last 256 bytes.
//
// The main window owns one and shows its pages. Saving is atomic (the old
// file stays byte-identical when anything fails); loading builds the new
// pages apart and swaps them in only when the whole file was read. Both
// answer False and show the reason through the message seam; LastError()
// holds the same text. Nothing throws.
#include "XQDesigner.h"

#include <QPointer>
#include <QTemporaryDir>
#include <QVector>
#include <functional>
#include <memory>
#include <vector>

// A page's number in its layer files' names: "01" for the first slot.
QString PageNumberText(int Index);

class TXQDesignDocument {
public:
    // Makes a page for slot Index at record version Version (SetPageMaker).
    using TPageMaker = std::function<std::unique_ptr<TXQDesigner>(int Index, int Version)>;

private:
    // First of the members: the slot names below refer to them.
    std::vector<bool> FSlotInUse;
    std::vector<QPointer<TXQDesigner>> FPages;
    int FSlotCount = 0;
    int FCurrent = 0;
    int FPrnLabels = 0;
    bool FCreating = false;
    QString FName;
    QString FOpenedName;
    QString FReadOrSaved;
    // What the file under the document's name holds, page by page, as the
    // pages were read from it or written to it; empty when no file holds
    // the document (new, or converted): each page then answers for itself.
    std::vector<std::shared_ptr<const TXQDesigner::TPageImage>> FFileImages;
    void KeepFileImages();
    TPageMaker FPageMaker;
    QWidget *FMessageOwner = nullptr;

public:
    // Pages in use at once. Slots are numbered in creation order and a
    // deleted page keeps its slot, so slot numbers go past this.
    static constexpr int kMaxPages = 10;
    // The page count that stands for one page bound to merge data.
    static constexpr int kDataBoundCount = 1000;

    TXQDesignDocument();
    ~TXQDesignDocument();
    TXQDesignDocument(const TXQDesignDocument &) = delete;
    TXQDesignDocument &operator=(const TXQDesignDocument &) = delete;

    // ---- pages
    // Makes a page: its parent, rulers, events and CreateLabelImage are the
    // maker's. The document then gives it its temporary folder, number,
    // design type and file version. Without a maker the page is a plain
    // designer without a parent that draws thumbnails.
    void SetPageMaker(TPageMaker Maker) { FPageMaker = std::move(Maker); }
    // Creates page i of the document at record version V: a new slot
    // (i == mnDesignerCnt) while fewer than kMaxPages pages are in use, or
    // slot i again, freeing what held it. Null when refused.
    TXQDesigner *CreateXQDesigner(int i, int V);
    // Whether slot i may take a page: the slot of a page in use (replaced),
    // or a slot out of use or the next new one while there is room.
    bool SlotCanTakePage(int i) const;
    // Pages in use, in order.
    int PageCount() const;
    TXQDesigner *Page(int i) const;
    TXQDesigner *CurrentPage() const;
    // Frees every page: an empty document.
    void Close();
    // A page made for slot Index of this document and not yet in it: it has
    // the slot's number and a folder of its own in this document's, so what
    // is read into it writes its layer files where they stay. A page that is
    // never seated goes with its folder. Null when the hook makes none.
    std::unique_ptr<TXQDesigner> MakePageApart(int Index, int Version);
    // Seats a page made apart by this document for slot Index as that page
    // and makes it current; the page that held the slot comes back in
    // Replaced, for its owner to free. Nothing is read, written or moved. A
    // page made elsewhere or for another slot is refused: null, Page kept by
    // the caller and the document as it was.
    TXQDesigner *TakeReadPage(std::unique_ptr<TXQDesigner> &Page, int Index,
                              std::unique_ptr<TXQDesigner> &Replaced);
    // Frees page Index; its slot stays numbered and out of use.
    void RemovePage(int Index);
    // Whether one more page may be added.
    bool CanAddPage() const { return PageCount() < kMaxPages; }

    // ---- files
    // Writes the document and marks every page saved, with what it wrote.
    bool SaveToLumitraFile(const QString &FileName);
    // Writes the document and marks nothing: a copy of what a save writes.
    bool WriteToFile(const QString &FileName);
    bool LoadFromLumitraFile(const QString &FileName);
    // The same read from the file's bytes already in memory, FileName naming
    // the document.
    bool LoadFromLumitraBytes(const QByteArray &Bytes, const QString &FileName);
    // The same read from a container of Size bytes whose frame was checked,
    // its parts read one at a time through Read as they are taken.
    bool LoadFromLumitraParts(qint64 Size, const std::function<QByteArray(qint64 At, qint64 Count)> &Read,
                              const QString &FileName);
    // A container's first page read into Page, a page another document made
    // apart for the slot it is to take (MakePageApart); the other pages are
    // read to check the file and dropped. It asks and tells as
    // LoadFromLumitraBytes; nothing of this document changes.
    // Pages, when given, tells how many pages the file holds.
    bool ReadFirstPage(qint64 Size, const std::function<QByteArray(qint64 At, qint64 Count)> &Read,
                       TXQDesigner &Page, int *Pages = nullptr);
    // Saves the open document, read from an older file whose head gave the
    // record version Version, as a current container in the temporary folder
    // and gives its path; its pages then go on as current ones. Empty when
    // the file is current already or the save failed. The file is not read.
    QString SetNewFileVerAutoSave(const QString &FileName, const QString &ExtName, int Version);
    // Splits the index text into Count offsets and lengths; False when an
    // entry is missing or is not two numbers.
    static bool ParseContainerIndex(const QString &Index, int Count, QVector<qint64> &Offsets,
                                    QVector<qint64> &Lengths);
    // What a container's frame says, checked against the file's size: the
    // page count, where the first page stream starts and each stream's
    // length, the streams lying end to end up to the index.
    struct TContainerFrame {
        int Count = 0;
        qint64 First = 0;
        QVector<qint64> Lengths;
    };
    // Read(at, count) gives up to count bytes of the file from at. Throws
    // the damage found (a DesignFileError, with the page count's or the
    // page's bound text when one is past it); reads only the head, the
    // program version's length, the page count and the index, so a file is
    // checked before any of its parts is read. Each part is held to the
    // file's size and to its kind's bound: the program version's text to
    // kMaxProgramVersionBytes, each page stream to kMaxDesignPageBytes.
    static TContainerFrame ReadContainerFrame(qint64 Size,
                                              const std::function<QByteArray(qint64 At, qint64 Count)> &Read);
    QString LastError() const { return FLastError; }
    // Owner of the messages shown, the document's and those of the pages it
    // makes from then on.
    void SetMessageOwner(QWidget *Owner) { FMessageOwner = Owner; }

    // ---- the document's state: the window shows these pages and keeps no
    // copy of its own. Slots are numbered in creation order; a deleted page
    // keeps its slot, out of use, until the document closes. The state is
    // read by these names and changed only by the operations of this class.
    const std::vector<bool> &xqChkArray = FSlotInUse;
    const std::vector<QPointer<TXQDesigner>> &xqDesigner = FPages;
    const int &mnDesignerCnt = FSlotCount;
    // The page the commands act on.
    const int &mnCurrDesigner = FCurrent;
    // Makes slot i current; a slot past the next is refused.
    void SetCurrentPage(int i);
    // The labels of the sheet the print road printed last.
    const int &nPrnLabels = FPrnLabels;
    void SetPrintedLabels(int Count) { FPrnLabels = Count; }
    // While pages are being seated: their change events are not the user's.
    const bool &mbCreating = FCreating;
    class TSeating {
    public:
        explicit TSeating(TXQDesignDocument &Doc) : FDoc(Doc) { FDoc.FCreating = true; }
        ~TSeating() { FDoc.FCreating = false; }
        TSeating(const TSeating &) = delete;
        TSeating &operator=(const TSeating &) = delete;

    private:
        TXQDesignDocument &FDoc;
    };

    // ---- the document's names and its saved state
    // The document name: the file a save writes, ending ".dgf" for a design
    // read from an older file; empty when no document is open.
    const QString &mstrCurrentDGFFile = FName;
    // The file the user opened, which the caption shows.
    const QString &mstrRealFileName = FOpenedName;
    // The file the document was last read from or written to; empty when it
    // came from nowhere on disk (new, or converted from an older file).
    const QString &mstrReadOrSavedFile = FReadOrSaved;
    // Gives the document one name, shown as the opened file too.
    void NameDocument(const QString &Name);
    // A design read from Opened that a save writes under another name: the
    // opened name with ".dgf" for its last four characters.
    void NameConverted(const QString &Opened);
    // No document: every name goes.
    void ForgetNames();
    // The file under the document's name holds what the pages hold: a whole
    // current container just read from it (or written). Every page is saved.
    void ReadFromItsFile();
    // Whether a save would write other bytes than the file under the name
    // holds: other pages in use (added, deleted), or any page in use with an
    // unsaved change.
    bool Modified() const;
    // Writes the document under its name, or under FileName, which then
    // names it; on success every page is saved and the file is the one the
    // document was written to. False (told) when nothing was written.
    bool SaveDocument();
    bool SaveDocumentAs(const QString &FileName);

    // This run's temporary folder (ending in a separator), removed at exit.
    QString XQTempDir() const;

private:
    // Empties the page lists; the pages are freed already.
    void ForgetPages();
    std::unique_ptr<TXQDesigner> MakePage(int i, int V);
    // Shows text; LastError holds it with the cause.
    bool Fail(const QString &text, const QString &cause = {});
    using TPartReader = std::function<QByteArray(qint64 At, qint64 Count)>;
    bool ReadContainer(qint64 Size, const TPartReader &Read, const QString &FileName);
    // Reads every page of a container of Size bytes, in order, into the page
    // PageFor gives for page i of record version V, each page's stream read
    // through Read when its page is taken. False (told) when the file is
    // damaged or its version question is answered No.
    bool ReadContainerPages(qint64 Size, const TPartReader &Read,
                            const std::function<TXQDesigner *(int i, int V)> &PageFor);

    QTemporaryDir FTempDir;
    int FPageSerial = 0;
    QString FLastError;
    QString FProgramVersion;
};
