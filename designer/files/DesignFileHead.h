#pragma once
// What the head of a design file tells: which generation and kind of file it
// is and the record version it was written at. Every reader and every road
// that opens a design asks here, so they cannot come to different answers.
#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

class QWidget;
class TNamedFile;
class TXQDesignDocument;
class TXQDesigner;

enum class TDesignFileKind {
    NotDesign, // no maker's name at the start: no reader takes it
    Container, // the current container: the container mark, then the version
    Page,      // a current single-page file (or a container without the mark)
    Previous,  // the previous generation's file
    Oldest,    // the oldest generation's file
};

struct TDesignFileHead {
    TDesignFileKind Kind = TDesignFileKind::NotDesign;
    // The word stored after the 48 bytes of the header: the record version
    // of a current file; -1 when the file is too short to hold one.
    int Version = -1;
    // Where the body starts: after the word, or at it when the word is below
    // 100 (files written before there was one start their body there).
    int BodyAt() const;
};

// The header: the maker's text and its padding, before the version word.
constexpr int kDesignFileHeaderSize = 48;
// The bytes read to tell a file's kind and version.
constexpr int kDesignFileHeadSize = kDesignFileHeaderSize + 2;

// The first 32 characters of a container: the header text padded with blanks.
QByteArray DesignContainerMark();
// The document name of a design read from an older or page file: its last
// four characters become ".dgf".
QString DgfNameOf(const QString &fileName);
// The message of a design file that cannot be read: the user is told no
// reader's cause, which LastError keeps.
QString DamagedDesignFileText();

// A design past a bound the program itself keeps is no damaged file: the
// user is told which bound. Readers throw these texts as their cause, so
// that they outlive every reader that passes a cause on as text.
QString SerialTextPastBoundText(); // a serial text longer than its dialog makes
QString PageCountPastBoundText();  // more pages than a document holds
QString SheetGeometryPastBoundText(); // a product whose labels do not fit on its sheet
QString PagePastBoundText();       // a page larger than the program writes
QString ObjectCountPastBoundText(); // a list of more objects than a page holds
QString ObjectCountFullText();      // a page holding all the objects it may: no more is put on it
// The one of these texts a reader's cause holds; empty when it holds none.
QString PastBoundText(const QString &cause);

TDesignFileHead ReadDesignFileHead(const QByteArray &head);
// The head of the file on disk; NotDesign when it cannot be read.
TDesignFileHead ReadDesignFileHeadOf(const QString &fileName);

// Reads Count bytes of a design file from At: the parts of a file are read
// one at a time into buffers sized from their lengths. Throws
// DesignFileError when they cannot all be read.
using TDesignPartReader = std::function<QByteArray(qint64 At, qint64 Count)>;

// A design file named by the user, a drop or the command line, opened under
// the one rule of ReadWholeFile and checked from its head before anything
// more is read.
struct TDesignFileBytes {
    // A page file's or an older generation's file's bytes, the whole file,
    // which its kind's bound holds; a container's head alone, its parts read
    // from File as they are taken; only the head when the head is no
    // design's, which its reader then refuses as such; empty when the file
    // could not be read.
    QByteArray Bytes;
    // A container's file, open, its frame checked; null otherwise.
    std::shared_ptr<TNamedFile> File;
    // The file's size when it was opened.
    qint64 Size = 0;
    // Why the file was refused for what it is (no regular file, past the
    // bound), in Korean for the user; empty otherwise.
    QString Refusal;
    // The system's cause when it could not be opened or read, for a log.
    QString Error;
    // The damage its head or its container's frame shows, or a part past
    // its kind's bound, found before anything more was read, for a log.
    QString Damage;
    // A container's parts, read from File.
    TDesignPartReader Parts() const;
};
TDesignFileBytes ReadDesignFileBytes(const QString &fileName);

// Whether a file with this head and extension is read as a whole container
// (its pages replace the document) rather than into one page: ".dgf" files
// of the current generation, and any file that carries the container mark.
bool ReadsAsContainer(const TDesignFileHead &head, const QString &fileName);

// The outcome of reading a whole file apart from every open page: the
// document it became, which an open takes over as it is, so what opens is
// what was checked, read once and parsed once, whatever the file becomes
// after the check.
struct TDesignFileCheck {
    TDesignFileCheck();
    ~TDesignFileCheck();
    TDesignFileCheck(TDesignFileCheck &&) noexcept;
    TDesignFileCheck &operator=(TDesignFileCheck &&) noexcept;

    bool Ok = false;
    bool AsContainer = false;
    TDesignFileHead Head;
    QString FileName;
    // The size of the file as it was read; its bytes are not kept, the
    // document read from them is.
    qint64 Size = 0;
    QString Error; // why it failed, for a log; the user saw the readers' message
    // The pages read: a container's pages in order, or the one page a page
    // file or an older generation's file became. Empty unless Ok, and empty
    // for a check made for one page.
    std::unique_ptr<TXQDesignDocument> Read;
    // A check made for one page (a design dropped on a page): the file's page,
    // or a container's first, read into a page the taking document made for
    // slot Slot. Null unless Ok.
    std::unique_ptr<TXQDesigner> Page;
    int Slot = -1;
    // The first page read, whichever road: Page, or Read's first page.
    TXQDesigner *FirstPage() const;
    // The pages the file holds (one for a page file or a bound design).
    int FilePages = 0;
    // Whether a document of Pages pages read from the file, under the
    // file's own name, writes the file's bytes again when saved: the whole
    // of a current container, whose name a document is saved under.
    bool SavesAsRead(int Pages) const;
    // The user stopped the conversion of its metafile pictures: whatever
    // takes these pages in converts none of the pictures left either.
    bool PicturesStopped = false;
};

// Reads the whole file once into pages of its own, with the version question
// a newer file asks, and shows the readers' message when it fails: the one
// check every road makes before anything of the open document changes. A
// file that passes has had its version question answered Yes, if it had one.
// Metafile pictures are converted as the file is read; when the user stops
// that, the pictures not yet converted show as missing (their bytes are kept
// and saved unchanged) and PicturesNotConvertedText tells so, once.
TDesignFileCheck CheckDesignFile(const QString &fileName, QWidget *messageOwner);
// The same check for a file that gives one page to slot Slot of Target: the
// page is read into a page Target makes for that slot, in Target's folder
// and with the slot's number, so taking it moves nothing; a container's
// other pages are read apart to check the file and go with the check.
// Target is not changed.
TDesignFileCheck CheckDesignFileForPage(const QString &fileName, QWidget *messageOwner, TXQDesignDocument &Target,
                                        int Slot);
QString PicturesNotConvertedText();
