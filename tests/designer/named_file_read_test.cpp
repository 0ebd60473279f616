// Files read by name (a design, a page's layer file, a layer pasted from
// another page) are taken only when they are regular files within the bound:
// a FIFO is never waited on, a device never read without end, a file past
// the bound never read at all.
#include "DesignFileHead.h"
#include "DgnObjectList.h"
#include "DgnPrimitives.h"
#include "ModalRunner.h"
#include "PictureBound.h"
#include "XQDPvLabel.h"
#include "XQPicture.h"
#include "XQSheet.h"
#include "XQDesignDocument.h"
#include "XQDesigner.h"
#include "XQLayerFiles.h"
#include "label_sheet_helpers.h"
#include "hollow_designs.h"
#include "named_files.h"
#include "picture_test_helpers.h"
#include "test_support.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>

namespace {

const QString kNotAFile = testsupport::kNotARegularFile;
const QString kTooLarge = QStringLiteral("파일이 2047MB를 넘어 열 수 없습니다.");
// A file of one page (a page file, a layer) is held to a page's bound.
const QString kPageTooLarge = QStringLiteral("파일이 272MB를 넘어 열 수 없습니다.");

using testsupport::FifoWaitEnder;
using testsupport::MakeNamed;
using testsupport::MakeSparse;
using testsupport::NamedKind;

} // namespace

// Every road that reads by name, for every kind of name: only a regular file
// (or a link to one) within the bound is read; the others are refused at
// once with the reason in Korean, and nothing of them is kept.
TEST(NamedFileRead, OnlyARegularFileWithinTheBoundIsRead)
{
    qint64 bound = 0; // the bound of the road read
    const struct {
        const char *label;
        std::function<bool(const QString &)> make;
        TNamedFileRefusal refusal;
    } kinds[] = {
        {"regular file", [](const QString &p) { return MakeNamed(NamedKind::Regular, p); }, TNamedFileRefusal::None},
        {"link to a regular file", [](const QString &p) { return MakeNamed(NamedKind::LinkToRegular, p); },
         TNamedFileRefusal::None},
        {"FIFO", [](const QString &p) { return MakeNamed(NamedKind::Fifo, p); }, TNamedFileRefusal::NotAFile},
        {"link to /dev/zero", [](const QString &p) { return MakeNamed(NamedKind::LinkToDevZero, p); },
         TNamedFileRefusal::NotAFile},
        {"folder", [](const QString &p) { return MakeNamed(NamedKind::Folder, p); }, TNamedFileRefusal::NotAFile},
        {"socket", [](const QString &p) { return MakeNamed(NamedKind::Socket, p); }, TNamedFileRefusal::NotAFile},
        {"link to /proc/self/mem", [](const QString &p) { return MakeNamed(NamedKind::LinkToProcMem, p); },
         TNamedFileRefusal::NotAFile},
        {"link to /proc/self/pagemap", [](const QString &p) { return MakeNamed(NamedKind::LinkToPagemap, p); },
         TNamedFileRefusal::NotAFile},
        {"sparse file past the bound",
         [&bound](const QString &p) { return MakeSparse(p, "Lumitra", bound + 1); }, TNamedFileRefusal::TooLarge},
    };
    using Road = std::function<bool(const QString &, QByteArray &, QString &)>;
    QTemporaryDir lent;
    TXQLayerFiles layers;
    layers.SetDir(lent.path() + QLatin1Char('/'));
    layers.SetIdx(QStringLiteral("01"));
    const struct {
        const char *label;
        QString path; // where the road reads; empty: a name of the case's own
        Road read;
        QByteArray whole; // what a regular file gives
        qint64 bound;
        QString tooLarge; // what a file past the bound is told
    } roads[] = {
        {"whole file", {}, [](const QString &p, QByteArray &b, QString &e) { return ReadWholeFile(p, b, e); },
         "Lumitra layer", kMaxPageFileBytes, kPageTooLarge},
        {"file head", {}, [](const QString &p, QByteArray &b, QString &e) { return ReadFileHead(p, 7, b, e); },
         "Lumitra", kMaxDesignFileBytes, kTooLarge},
        {"layer file", layers.Path(3), [&](const QString &, QByteArray &b, QString &e) { return layers.Read(3, b, e); },
         "Lumitra layer", kMaxPageFileBytes, kPageTooLarge},
    };
    for (const auto &road : roads) {
        bound = road.bound;
        for (const auto &k : kinds) {
            SCOPED_TRACE(std::string(road.label) + ", " + k.label);
            QTemporaryDir own;
            const QString path = road.path.isEmpty() ? own.filePath(QStringLiteral("named.dgn")) : road.path;
            ASSERT_TRUE(k.make(path));
            QByteArray bytes("left from before");
            QString error;
            bool ok = false;
            {
                const FifoWaitEnder ender(path);
                ok = road.read(path, bytes, error);
            }
            if (k.refusal == TNamedFileRefusal::None) {
                EXPECT_TRUE(ok) << error.toStdString();
                EXPECT_EQ(bytes, road.whole);
            } else {
                EXPECT_FALSE(ok);
                EXPECT_TRUE(bytes.isEmpty());
                EXPECT_EQ(error, k.refusal == TNamedFileRefusal::TooLarge ? road.tooLarge : kNotAFile);
            }
            // The kind is told apart for the callers that show it.
            TNamedFileRefusal refusal = TNamedFileRefusal::CannotOpen;
            if (road.path.isEmpty()) {
                const FifoWaitEnder ender(path);
                ReadWholeFile(path, bytes, error, &refusal);
                EXPECT_EQ(refusal, k.refusal);
            }
            QFile::remove(path);
            QDir(path).removeRecursively();
        }
    }
}

// The caller's bound is the last byte taken: a file one byte past it is
// refused before it is read.
TEST(NamedFileRead, TheBoundIsTheLastByteTaken)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("layer.dgn"));
    ASSERT_TRUE(MakeNamed(NamedKind::Regular, path));
    QByteArray bytes;
    QString error;
    TNamedFileRefusal refusal = TNamedFileRefusal::None;
    EXPECT_FALSE(ReadWholeFile(path, bytes, error, &refusal, 12));
    EXPECT_EQ(refusal, TNamedFileRefusal::TooLarge);
    EXPECT_TRUE(bytes.isEmpty());
    EXPECT_TRUE(ReadWholeFile(path, bytes, error, &refusal, 13));
    EXPECT_EQ(refusal, TNamedFileRefusal::None);
    EXPECT_EQ(bytes, "Lumitra layer");
}

// A design named by the user is read whole only when its head is a design's:
// a large file that is none is told so from its head alone.
TEST(NamedFileRead, AFileThatIsNoDesignIsReadNoFurtherThanItsHead)
{
    QTemporaryDir dir;
    const QByteArray designHead = QByteArray("Lumitra Plakato 7 Design File").leftJustified(kDesignFileHeadSize, ' ');
    const struct {
        const char *label;
        QByteArray head;
        qint64 size;
        qint64 read; // the bytes the reader is given
    } cases[] = {
        {"1.5 GB of nothing", {}, 1500LL * 1000 * 1000, kDesignFileHeadSize},
        {"1.5 GB of a text", "a shopping list", 1500LL * 1000 * 1000, kDesignFileHeadSize},
        {"a design's head, cut in it", designHead.left(20), 20, 20},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        const QString path = dir.filePath(QStringLiteral("big.dgn"));
        ASSERT_TRUE(MakeSparse(path, c.head, c.size));
        const TDesignFileBytes read = ReadDesignFileBytes(path);
        EXPECT_TRUE(read.Refusal.isEmpty());
        EXPECT_TRUE(read.Error.isEmpty());
        EXPECT_EQ(read.Bytes.size(), c.read);
        EXPECT_TRUE(read.Bytes.startsWith(c.head));
        QFile::remove(path);
    }
}

namespace {

// A container of one page as the writer stores it, its bytes.
QByteArray OnePageContainer(const QTemporaryDir &dir)
{
    TXQDesignDocument doc;
    TXQDesigner *page = doc.CreateXQDesigner(0, kCurrentDgnRecordVer);
    page->CreateToDesigner = true;
    page->CreateObject(otRect)->SetObjectBounds(10, 10, 20, 10);
    const QString file = dir.filePath(QStringLiteral("one.dgf"));
    return doc.SaveToLumitraFile(file) ? testsupport::ReadAll(file) : QByteArray();
}

// The index entry's text, as the writer pads it: "offset,length/".
QByteArray IndexOf(qint64 offset, qint64 length)
{
    return (QByteArray::number(offset) + ',' + QByteArray::number(length) + '/').leftJustified(256, ' ');
}

} // namespace


// A design is read part by part as its head and its container's frame say:
// a file whose frame does not add up to its size, or whose parts are past
// their kind's bound (the program version's text, a page stream, a page
// file without a frame, an older generation's file), is refused from its
// head, its program version's length, its page count and its index, however
// large it is, before any part is read; what lies after a valid head of the
// oldest generation must be a sheet. The user is told; nothing opens.
TEST(NamedFileRead, ADesignIsReadPartByPartAsItsFrameSays)
{
    QTemporaryDir dir;
    const QByteArray good = OnePageContainer(dir);
    ASSERT_GT(good.size(), 400);
    const QByteArray head = good.left(kDesignFileHeadSize);
    // Where the page stream starts and how long it is, from the index.
    const QList<QByteArray> entry = good.right(256).trimmed().chopped(1).split(',');
    ASSERT_EQ(entry.size(), 2);
    const qint64 first = entry[0].toLongLong(), length = entry[1].toLongLong();
    ASSERT_EQ(first + length, good.size() - 260);
    QByteArray longer = good;
    longer.insert(first + length, QByteArray(1000, '\0')); // streams end before the index
    QByteArray countPast = good;
    countPast[static_cast<int>(first) - 4] = 11; // eleven pages
    const QByteArray indexPastEnd = good.left(good.size() - 256) + IndexOf(first, qint64(1) << 40);
    const qint64 twoGiB = qint64(1) << 31;
    const QByteArray oldest = testsupport::OldestDesignHead();
    const QString damaged = DamagedDesignFileText();
    const struct {
        const char *label;
        qint64 size; // the file's size, nothing on the disk past its parts
        QVector<QPair<qint64, QByteArray>> parts;
        qint64 readAtMost; // the bytes the open reads from the file
        QString told;      // empty: the design opens
        const char *name = "big.dgf";
        std::function<bool(const QString &)> make = {}; // in place of size and parts
    } cases[] = {
        // The page once; the frame, the head and the index again when read.
        {"a whole container", good.size(), {{0, good}}, good.size() + 1024, {}},
        {"2 GiB - 1 begun as a container", twoGiB - 1, {{0, head}}, 1024, damaged},
        {"a container's head and zeros", 4000, {{0, head}}, 1024, damaged},
        {"the maker's word alone", 7, {{0, "LUMITRA"}}, 1024, damaged},
        {"a container's head alone", kDesignFileHeadSize, {{0, head}}, 1024, damaged},
        {"bytes between the streams and the index", longer.size(), {{0, longer}}, 1024, damaged},
        {"eleven pages", countPast.size(), {{0, countPast}}, 1024, PageCountPastBoundText()},
        {"an index naming a terabyte", indexPastEnd.size(), {{0, indexPastEnd}}, 1024, damaged},
        // Frames that add up, one part past its bound.
        {"one page padded with zeros to 2 GiB - 1", 0, {}, 1024, PagePastBoundText(), "padded.dgf",
         [&](const QString &p) { return testsupport::MakePaddedPageContainer(p, good, twoGiB - 1); }},
        {"a program version's text 2 GiB long", 0, {}, 1024, damaged, "version.dgf",
         [&](const QString &p) { return testsupport::MakeLongVersionContainer(p, good, twoGiB - 4096); }},
        // A page file has no frame to check; its head alone is still no page,
        // and what follows the head is one page, held to a page's bound.
        {"the maker's word alone, as a page", 7, {{0, "LUMITRA"}}, 1024, damaged, "big.dgn"},
        {"a page's head alone", kDesignFileHeadSize,
         {{0, QByteArray("Lumitra design page").leftJustified(48, ' ') + QByteArray("\xa4\x01", 2)}}, 1024, damaged,
         "big.dgn"},
        {"the maker's word and 2 GiB of zeros, as a page", twoGiB - 1, {{0, "LUMITRA"}}, 1024, PagePastBoundText(),
         "big.dgn"},
        {"the oldest generation's head and 2 GiB of zeros", twoGiB - 1, {{0, oldest}}, 1024, PagePastBoundText(),
         "big.dgn"},
        // Its head, then the file once.
        {"the oldest generation's head and 4000 zeros", 4000, {{0, oldest}}, kDesignFileHeadSize + 4000, damaged,
         "big.dgn"},
        // Within a page's bound, zeros read as a sheet record ending at 359
        // and labels of 116 bytes each: as many as a list holds open, one
        // more is refused before it is made.
        {"the maker's word and zeros: a list's bound of labels", 359 + 116 * qint64(kMaxListObjects),
         {{0, "LUMITRA"}}, 359 + 116 * qint64(kMaxListObjects) + 1024, {}, "big.dgn"},
        {"the maker's word and zeros: one label past a list's bound", 359 + 116 * qint64(kMaxListObjects + 1),
         {{0, "LUMITRA"}}, 359 + 116 * qint64(kMaxListObjects + 1) + 1024, ObjectCountPastBoundText(), "big.dgn"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        ASSERT_TRUE(c.make ? c.make(path) : testsupport::MakeSparseParts(path, c.size, c.parts));
        ScriptedModalRunner runner;
        ScopedModalRunner scope(runner);
        const qint64 before = NamedFileBytesRead();
        const TDesignFileCheck check = CheckDesignFile(path, nullptr);
        EXPECT_LE(NamedFileBytesRead() - before, c.readAtMost);
        EXPECT_EQ(check.Ok, c.told.isEmpty()) << check.Error.toStdString();
        if (c.told.isEmpty()) {
            EXPECT_TRUE(runner.messages.isEmpty());
        } else {
            ASSERT_EQ(runner.messages.size(), 1);
            EXPECT_EQ(runner.messages[0].text, c.told) << check.Error.toStdString();
        }
        QFile::remove(path);
    }
    // The page count past its bound is told as that bound.
    const QString path = dir.filePath(QStringLiteral("eleven.dgf"));
    ASSERT_TRUE(testsupport::WriteAll(path, countPast));
    EXPECT_EQ(PastBoundText(ReadDesignFileBytes(path).Damage), PageCountPastBoundText());
}

// A file is read into a buffer sized once from what it was when opened: one
// that grows or shrinks while it is read is refused as changed, never
// followed past that size, and the whole of one that stays is read.
TEST(NamedFileRead, AFileThatChangesWhileItIsReadIsRefused)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("moving.dgf"));
    const QByteArray bytes(100000, 'x');
    const struct {
        const char *label;
        std::function<bool()> change; // done between the open and the read
        TNamedFileRefusal refusal;
    } cases[] = {
        {"stays", [] { return true; }, TNamedFileRefusal::None},
        {"grows", [&] { return testsupport::MakeSparse(path, bytes, bytes.size() + 1); }, TNamedFileRefusal::Changed},
        {"grows to 2 GiB", [&] { return testsupport::MakeSparse(path, bytes, qint64(1) << 31); },
         TNamedFileRefusal::Changed},
        {"shrinks", [&] { return QFile::resize(path, bytes.size() / 2); }, TNamedFileRefusal::Changed},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_TRUE(testsupport::WriteAll(path, bytes));
        TNamedFile file(path, kMaxDesignFileBytes);
        ASSERT_TRUE(file.IsOpen());
        ASSERT_TRUE(c.change());
        QByteArray read("left from before");
        EXPECT_EQ(file.ReadAll(read), c.refusal == TNamedFileRefusal::None);
        EXPECT_EQ(file.Refusal(), c.refusal);
        EXPECT_EQ(read.size(), c.refusal == TNamedFileRefusal::None ? bytes.size() : 0);
        if (c.refusal == TNamedFileRefusal::Changed) {
            EXPECT_EQ(file.Error(), QStringLiteral("파일이 읽는 동안 바뀌어 열 수 없습니다."));
        }
    }
}

// A layer is stored through a scratch file beside it that is then renamed
// over it. Whatever lies at that scratch name and is no regular file is never
// written: a FIFO is not waited on, a link is not followed to where it points,
// a folder stays; the store fails at once, saying why, on every road that
// stores a layer. A regular file left there is written over.
TEST(NamedFileRead, ALayerIsNeverWrittenThroughWhatLiesAtItsScratchName)
{
    const struct {
        const char *label;
        NamedKind kind;
        bool stored;
    } kinds[] = {
        {"regular file", NamedKind::Regular, true},
        {"FIFO", NamedKind::Fifo, false},
        {"link to a regular file", NamedKind::LinkToRegular, false},
        {"link to /dev/zero", NamedKind::LinkToDevZero, false},
        {"folder", NamedKind::Folder, false},
        {"socket", NamedKind::Socket, false},
    };
    TXQDesignDocument doc;
    TXQDesigner *page = doc.CreateXQDesigner(0, kCurrentDgnRecordVer);
    page->PutSheet(labeltest::A4Labels3x7(), 1);
    page->CreateToDesigner = true;
    page->CreateObject(otRect)->SetObjectBounds(page->Sheet().LeftMM() + 1, page->Sheet().TopMM() + 1, 10, 10);
    QTemporaryDir lent;
    TXQLayerFiles layers;
    layers.SetDir(lent.path() + QLatin1Char('/'));
    layers.SetIdx(QStringLiteral("01"));
    const struct {
        const char *label;
        std::function<QString()> layer; // the layer file the road stores
        std::function<bool(QString &)> store;
    } roads[] = {
        {"layer store", [&] { return layers.Path(3); },
         [&](QString &e) { return layers.Write(3, [](QIODevice &out) { out.write("Lumitra layer"); }, e); }},
        {"label stored by the page",
         [&] { return page->LayerFileName(page->CurrentLabel()); },
         [&](QString &e) {
             const bool ok = page->CurrentLabelToTempClipFile();
             e = page->LastFileError();
             return ok;
         }},
    };
    for (const auto &road : roads) {
        for (const auto &k : kinds) {
            SCOPED_TRACE(std::string(road.label) + ", " + k.label);
            const QString layer = road.layer();
            QFile::remove(layer);
            const QString scratch = layer + QStringLiteral(".new");
            ASSERT_TRUE(MakeNamed(k.kind, scratch, "left there"));
            QString error;
            bool ok = false;
            bool waited = false;
            {
                FifoWaitEnder ender(scratch, std::chrono::seconds(2));
                ok = road.store(error);
                waited = ender.Ended();
            }
            EXPECT_FALSE(waited);
            EXPECT_EQ(ok, k.stored) << error.toStdString();
            if (k.stored) {
                EXPECT_TRUE(QFileInfo(layer).isFile());
                EXPECT_FALSE(QFileInfo::exists(scratch));
            } else {
                EXPECT_EQ(error, kNotAFile);
                EXPECT_FALSE(QFileInfo::exists(layer));
            }
            if (k.kind == NamedKind::LinkToRegular) {
                EXPECT_EQ(testsupport::ReadAll(scratch + QStringLiteral(".target")), "left there");
            }
            QFile::remove(scratch);
            QFile::remove(scratch + QStringLiteral(".target"));
            QDir(scratch).removeRecursively();
        }
    }
}

// The sheet picture a page's sheet record names is read as every picture
// file named by the user or a page is: a regular picture is shown; a FIFO, a
// device, a folder, a pseudo-file of the system, a file past the bound, a
// file that is no picture or a picture of more pixels than any picture is
// decoded to is not, and the user is told once why when the page lays out
// its outline, however often it is laid out again; the label page view's
// first paint never waits on it either. A sheet not drawn as its picture
// reads none, whatever its record names.
TEST(NamedFileRead, ASheetPictureIsReadUnderTheOneRule)
{
    ScriptedModalRunner runner;
    ScopedModalRunner scope(runner);
    runner.onMessage = [](const MessageRequest &) { return int(mrOk); };
    QImage red(40, 20, QImage::Format_RGB32);
    red.fill(qRgb(255, 0, 0));
    QByteArray png;
    {
        QBuffer b(&png);
        b.open(QIODevice::WriteOnly);
        red.save(&b, "PNG");
    }
    const struct {
        const char *label;
        std::function<bool(const QString &)> make;
        bool shown;
        QString reason; // the line after the name in what the user is told
    } kinds[] = {
        {"PNG", [&](const QString &p) { return MakeNamed(NamedKind::Regular, p, png); }, true, {}},
        {"FIFO", [](const QString &p) { return MakeNamed(NamedKind::Fifo, p); }, false, kNotAFile},
        {"folder", [](const QString &p) { return MakeNamed(NamedKind::Folder, p); }, false, kNotAFile},
        {"link to /proc/self/pagemap", [](const QString &p) { return MakeNamed(NamedKind::LinkToPagemap, p); },
         false, kNotAFile},
        {"past the bound", [&](const QString &p) { return MakeSparse(p, png, TXQPicture::kMaxFileBytes + 1); },
         false, QStringLiteral("파일이 256MB를 넘어 열 수 없습니다.")},
        {"no picture", [](const QString &p) { return MakeNamed(NamedKind::Regular, p, "no picture at all"); }, false,
         {}},
        {"claims 60,000 x 60,000",
         [](const QString &p) { return MakeNamed(NamedKind::Regular, p, GreyPng(60000, 60000, 4)); }, false, {}},
        {"8,200 x 8,200 of black",
         [](const QString &p) { return MakeNamed(NamedKind::Regular, p, GreyPng(8200, 8200)); }, false, {}},
        // Last: a reader that reads it at all reads it for good.
        {"link to /dev/zero", [](const QString &p) { return MakeNamed(NamedKind::LinkToDevZero, p); }, false,
         kNotAFile},
    };
    for (const TXQSheetStyle style : {stImage, stRectangle}) {
        for (const auto &k : kinds) {
            SCOPED_TRACE(std::string(style == stImage ? "picture sheet, " : "rectangle sheet, ") + k.label);
            QTemporaryDir dir;
            const QString path = dir.filePath(QStringLiteral("sheet.png"));
            ASSERT_TRUE(k.make(path));
            runner.messages.clear();
            TSheetRecord r = labeltest::A4Labels3x7();
            r.SheetInfo.LabelStyle = style;
            r.SheetInfo.ImagePath = path;
            TXQDesignDocument doc;
            TXQDesigner *page = doc.CreateXQDesigner(0, kCurrentDgnRecordVer);
            TXQPvLabel view;
            bool waited = false;
            const long long asked = BoundedPicturePixelsDecoded();
            {
                FifoWaitEnder ender(path, std::chrono::seconds(2));
                page->ApplySheetRecord(r);
                // Laid out again, turned and back: told once all the same.
                page->SetPrinterOrientation(1);
                page->SetPrinterOrientation(0);
                view.SetDesigner(page);
                view.resize(300, 400);
                view.SyncFromDesigner();
                view.grab();
                waited = ender.Ended();
            }
            EXPECT_FALSE(waited);
            // Counted, not timed: a picture its header refuses is never
            // decoded, and one shown is decoded once, at its own size.
            const bool read = style == stImage && k.shown;
            EXPECT_EQ(BoundedPicturePixelsDecoded() - asked, read ? 40 * 20 : 0);
            const QImage *shown = page->Sheet().Picture();
            EXPECT_EQ(shown && !shown->isNull(), read);
            if (read) {
                EXPECT_EQ(shown->pixel(1, 1), qRgb(255, 0, 0));
            }
            if (style == stImage && !k.shown) {
                ASSERT_EQ(runner.messages.size(), 1);
                EXPECT_EQ(runner.messages[0].text, QStringLiteral("그림 파일을 읽을 수 없습니다.\n") +
                                                       QDir::toNativeSeparators(path) +
                                                       (k.reason.isEmpty() ? QString() : QLatin1Char('\n') + k.reason));
            } else {
                EXPECT_TRUE(runner.messages.isEmpty());
            }
        }
    }
}

// A sheet picture is decoded once for its file as it stands: the outline laid
// out again and again, turned and back, on two pages, painted, with the label
// page view painted, reads and decodes it once; a large one is scaled to the
// page's outline once, not at every paint. Rewritten under its name, it is
// read again and the new picture shown.
TEST(NamedFileRead, ASheetPictureIsDecodedOnceForTheFileAsItStands)
{
    ScriptedModalRunner runner;
    ScopedModalRunner scope(runner);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sheet.png"));
    QImage red(1600, 1200, QImage::Format_RGB32);
    red.fill(qRgb(255, 0, 0));
    ASSERT_TRUE(red.save(path, "PNG"));
    TSheetRecord r = labeltest::A4Labels3x7();
    r.SheetInfo.LabelStyle = stImage;
    r.SheetInfo.ImagePath = path;
    const int before = SheetPictureDecodes();
    TXQDesignDocument doc;
    TXQDesigner *first = doc.CreateXQDesigner(0, kCurrentDgnRecordVer);
    TXQDesigner *second = doc.CreateXQDesigner(1, kCurrentDgnRecordVer);
    TXQPvLabel view;
    first->ApplySheetRecord(r);
    second->ApplySheetRecord(r);
    first->resize(800, 600);
    for (int i = 0; i < 10; ++i) {
        first->SetPrinterOrientation(i % 2);
        first->grab();
    }
    view.SetDesigner(first);
    view.resize(300, 400);
    view.SyncFromDesigner();
    view.grab();
    EXPECT_EQ(SheetPictureDecodes() - before, 1);
    ASSERT_TRUE(first->Sheet().Picture());
    EXPECT_EQ(first->Sheet().Picture()->pixel(1, 1), qRgb(255, 0, 0));
    // Shown on the page at its outline's size, scaled once.
    const QSize box = first->Sheet().PaintBoxRect().size();
    const QImage shown = SheetPictureForView(*first->Sheet().Picture(), box);
    EXPECT_EQ(shown.size(), box);
    EXPECT_EQ(SheetPictureForView(*first->Sheet().Picture(), box).cacheKey(), shown.cacheKey());

    QImage blue(30, 20, QImage::Format_RGB32);
    blue.fill(qRgb(0, 0, 255));
    ASSERT_TRUE(blue.save(path, "PNG"));
    first->SetPrinterOrientation(0);
    second->SetPrinterOrientation(0);
    EXPECT_EQ(SheetPictureDecodes() - before, 2);
    ASSERT_TRUE(first->Sheet().Picture());
    EXPECT_EQ(first->Sheet().Picture()->pixel(1, 1), qRgb(0, 0, 255));
    ASSERT_TRUE(second->Sheet().Picture());
    EXPECT_EQ(second->Sheet().Picture()->pixel(1, 1), qRgb(0, 0, 255));
    EXPECT_TRUE(runner.messages.isEmpty());
}

// A sheet picture rewritten in place, to the same size, is read again
// whatever its modification time then says: put back by a copy that keeps
// stamps, or left as the write set it.
TEST(NamedFileRead, ASheetPictureRewrittenInPlaceIsReadAgain)
{
    ScriptedModalRunner runner;
    ScopedModalRunner scope(runner);
    const auto bmp = [](QRgb colour) {
        QImage image(24, 16, QImage::Format_RGB32);
        image.fill(colour);
        QByteArray bytes;
        QBuffer b(&bytes);
        b.open(QIODevice::WriteOnly);
        image.save(&b, "BMP");
        return bytes;
    };
    const QByteArray red = bmp(qRgb(255, 0, 0)), blue = bmp(qRgb(0, 0, 255));
    ASSERT_EQ(red.size(), blue.size());
    const auto stamps = [](const QString &path) {
        struct stat st {};
        EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
        return st;
    };
    const struct {
        const char *what;
        long long modifiedShift; // seconds the modification time moves
    } cases[] = {
        {"modification time put back", 0},
        {"modification time moved on", 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("sheet.bmp"));
        ASSERT_TRUE(testsupport::WriteAll(path, red));
        TSheetRecord r = labeltest::A4Labels3x7();
        r.SheetInfo.LabelStyle = stImage;
        r.SheetInfo.ImagePath = path;
        TXQDesignDocument doc;
        TXQDesigner *page = doc.CreateXQDesigner(0, kCurrentDgnRecordVer);
        page->ApplySheetRecord(r);
        ASSERT_TRUE(page->Sheet().Picture());
        ASSERT_EQ(page->Sheet().Picture()->pixel(1, 1), qRgb(255, 0, 0));
        const struct stat before = stamps(path);

        // The same bytes' count written over the old ones: the same file.
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            ASSERT_EQ(f.write(blue), blue.size());
        }
        timespec times[2] = {before.st_atim, before.st_mtim};
        times[1].tv_sec += c.modifiedShift;
        // Setting the stamps marks the change time; set until the clock has
        // moved past the first write's, which it does within a tick.
        struct stat after {};
        do {
            ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
            after = stamps(path);
        } while (after.st_ctim.tv_sec == before.st_ctim.tv_sec && after.st_ctim.tv_nsec == before.st_ctim.tv_nsec);
        ASSERT_EQ(after.st_ino, before.st_ino);
        ASSERT_EQ(after.st_size, before.st_size);
        ASSERT_EQ(after.st_mtim.tv_sec - before.st_mtim.tv_sec, c.modifiedShift);
        ASSERT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);

        const int decodes = SheetPictureDecodes();
        page->SetPrinterOrientation(0);
        EXPECT_EQ(SheetPictureDecodes() - decodes, 1);
        ASSERT_TRUE(page->Sheet().Picture());
        EXPECT_EQ(page->Sheet().Picture()->pixel(1, 1), qRgb(0, 0, 255));
    }
    EXPECT_TRUE(runner.messages.isEmpty());
}
