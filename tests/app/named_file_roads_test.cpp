// Names that are no design file a reader could finish (a FIFO, a link to
// /dev/zero, a folder, a file past the bound, a huge file that is no design)
// brought to the window by the roads without the open dialog: a drop on a
// page, the command line.
#include "document_commands_fixture.h"
#include "DataModule.h"
#include "MainSheetCommands.h"
#include "frm_SelectSheet.h"
#include "XQEditService.h"
#include "XQPicture.h"
#include "UntrustedWait.h"
#include "hollow_designs.h"
#include "named_files.h"
#include "picture_test_helpers.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTimer>

// This file's helpers live in a namespace of their own, so it compiles in one
// batch with the other tests of its program whatever names they use.
namespace named_file_roads_test {

using testsupport::FifoWaitEnder;
using testsupport::MakeNamed;
using testsupport::MakeSparse;
using testsupport::NamedKind;

namespace {

const QString kNotAFile = testsupport::kNotARegularFile;
const QString kTooLarge = QStringLiteral("파일이 2047MB를 넘어 열 수 없습니다.");
const QString kNotDesign = QStringLiteral("Lumitra 디자인 파일이 아닙니다.");
const QString kDamaged = QStringLiteral("디자인 파일이 손상되어 열 수 없습니다.");
const QString kPagePastBound = QStringLiteral("페이지가 272MB를 넘어 디자인 파일을 열 수 없습니다.");
const QString kObjectsPastBound = QStringLiteral("개체가 100000개를 넘어 디자인 파일을 열 수 없습니다.");
// What a refusal may read of the file: its head, its container's frame, or
// a small file whole.
constexpr qint64 kReadAtMost = 64 * 1024;

struct NamedRow {
    const char *name;
    std::function<bool(const QString &)> make;
    QString message;
    qint64 readAtMost = kReadAtMost;
};

std::vector<NamedRow> NamedRows(const QByteArray &design)
{
    return {
        {"pipe.dgn", [](const QString &p) { return MakeNamed(NamedKind::Fifo, p); }, kNotAFile},
        {"zero.dgt", [](const QString &p) { return MakeNamed(NamedKind::LinkToDevZero, p); }, kNotAFile},
        {"folder.dgn", [](const QString &p) { return MakeNamed(NamedKind::Folder, p); }, kNotAFile},
        {"huge.dgn", [](const QString &p) { return MakeSparse(p, {}, 1500LL * 1000 * 1000); }, kNotDesign},
        {"past.dgt", [=](const QString &p) { return MakeSparse(p, design, kMaxDesignFileBytes + 1); }, kTooLarge},
        {"socket.dgn", [](const QString &p) { return MakeNamed(NamedKind::Socket, p); }, kNotAFile},
        {"mem.dgn", [](const QString &p) { return MakeNamed(NamedKind::LinkToProcMem, p); }, kNotAFile},
        // A design's head on 2 GiB - 1 of nothing: refused from its frame,
        // never read whole.
        {"hollow.dgt",
         [=](const QString &p) { return MakeSparse(p, design.left(kDesignFileHeadSize), kMaxDesignFileBytes); },
         kDamaged},
        {"word.dgt", [](const QString &p) { return MakeNamed(NamedKind::Regular, p, "LUMITRA"); }, kDamaged},
        // Frames that add up to 2 GiB - 1, one part past its kind's bound:
        // refused before that part is read.
        {"padded.dgt",
         [=](const QString &p) { return testsupport::MakePaddedPageContainer(p, design, kMaxDesignFileBytes); },
         kPagePastBound},
        {"version.dgt",
         [=](const QString &p) { return testsupport::MakeLongVersionContainer(p, design, kMaxDesignFileBytes - 8192); },
         kDamaged},
        // No frame: the file after its head is one page, held to its bound.
        {"zeros.dgn", [](const QString &p) { return MakeSparse(p, "LUMITRA", kMaxDesignFileBytes); }, kPagePastBound},
        {"oldest.dgn", [](const QString &p) { return MakeSparse(p, testsupport::OldestDesignHead(), kMaxDesignFileBytes); },
         kPagePastBound},
        // Zeros after the oldest generation's head are no sheet.
        {"oldest-zeros.dgn", [](const QString &p) { return MakeSparse(p, testsupport::OldestDesignHead(), 4000); },
         kDamaged},
        // Within a page's bound, zeros after the maker's word read as a sheet
        // record and 100,001 labels of 116 bytes: read whole (12 MB), refused
        // before the last label is made.
        {"labels.dgn", [](const QString &p) { return MakeSparse(p, "LUMITRA", 359 + 116 * 100001LL); },
         kObjectsPastBound, 359 + 116 * 100001LL + kReadAtMost},
    };
}

} // namespace

// Dropped on a page with unsaved work, each is refused at once with its
// reason, before the save question: the work, its name and its unsaved mark
// stay.
TEST_F(DocumentCommandsTest, ANameThatIsNoDesignFileDroppedOnAPageLeavesTheWork)
{
    Tfrm_Main w;
    ShowInstalled(w);
    SavedElsewhere("good.dgf", true);
    for (const NamedRow &r : NamedRows(ReadAll(Path("good.dgf")))) {
        SCOPED_TRACE(r.name);
        const QString file = Path(r.name);
        ASSERT_TRUE(r.make(file));
        const qint64 before = NamedFileBytesRead();
        const QString title = DropOnNewUnsavedWork(
            w, file, [](const MessageRequest &m) { return m.buttons == TMsgButtons::OK ? int(mrOk) : int(mrYes); });
        EXPECT_LE(NamedFileBytesRead() - before, r.readAtMost);
        ASSERT_EQ(runner.messages.size(), 1);
        EXPECT_EQ(runner.messages[0].text, r.message);
        ASSERT_TRUE(w.DocumentOpen());
        EXPECT_EQ(w.CurrentDesigner()->ObjectCount(), 2);
        EXPECT_TRUE(w.AnyPageModified());
        EXPECT_EQ(w.windowTitle(), title);
        QFile::remove(file);
        QDir(file).removeRecursively();
    }
    runner.onMessage = nullptr;
}

// Named on the command line, each is refused the same way at the start, and
// the window stands without a document.
TEST_F(DocumentCommandsTest, ANameThatIsNoDesignFileOnTheCommandLineIsRefusedAtTheStart)
{
    SavedElsewhere("good.dgf", true);
    for (const NamedRow &r : NamedRows(ReadAll(Path("good.dgf")))) {
        SCOPED_TRACE(r.name);
        const QString file = Path(r.name);
        ASSERT_TRUE(r.make(file));
        runner.messages.clear();
        runner.onMessage = [](const MessageRequest &) { return int(mrOk); };
        {
            Tfrm_Main w({file});
            Install(w);
            const FifoWaitEnder ender(file);
            const qint64 before = NamedFileBytesRead();
            w.Commands().Execute("FileOpenCmd", &w);
            EXPECT_LE(NamedFileBytesRead() - before, r.readAtMost);
            EXPECT_FALSE(w.DocumentOpen());
        }
        ASSERT_EQ(runner.messages.size(), 1);
        EXPECT_EQ(runner.messages[0].text, r.message);
        QFile::remove(file);
        QDir(file).removeRecursively();
    }
    runner.onMessage = nullptr;
}

namespace {

// The wait window's 취소, pressed at a step of a long read (0: never).
class StopTheRead : public TUntrustedWaiter {
public:
    explicit StopTheRead(int at) : stopAt(at) {}
    void Begin() override {}
    void End() override {}
    bool Continue() override { return true; }
    bool ContinueWork() override { return ++asked != stopAt; }
    int stopAt;
    int asked = 0;
};

} // namespace

// 취소 in the wait window of an open, by the drop and by the open command,
// at the read's first step (its frame) or its last (its page), stops the
// read: nothing is told, the work, its name and its unsaved mark stay, and
// the design named is not opened.
TEST_F(DocumentCommandsTest, CancelInTheWaitOfAnOpenKeepsTheWork)
{
    Tfrm_Main w;
    ShowInstalled(w);
    SavedElsewhere("good.dgf", true);
    // A page drop takes page files and templates.
    const QString file = Path("good.dgt");
    ASSERT_TRUE(QFile::copy(Path("good.dgf"), file));
    int steps = 0;
    {
        StopTheRead count(0);
        const TUntrustedWaitScope waiting(count);
        ASSERT_TRUE(CheckDesignFile(file, nullptr).Ok);
        steps = count.asked;
    }
    ASSERT_GE(steps, 2);
    const struct {
        const char *road;
        std::function<void()> open;
    } roads[] = {
        {"drop", [&] { DropFile(w.CurrentDesigner()->viewport(), file); }},
        {"open command",
         [&] {
             answers << file;
             w.Commands().Execute("FileOpenCmd", &w);
         }},
    };
    for (const auto &r : roads)
    for (const int at : {1, steps}) {
        SCOPED_TRACE(std::string(r.road) + ", step " + std::to_string(at));
        const QString title = NewUnsavedWork(w);
        runner.onMessage = [](const MessageRequest &) { return int(mrYes); };
        StopTheRead stop(at);
        {
            const TUntrustedWaitScope waiting(stop);
            r.open();
            for (int i = 0; i < 3; ++i)
                QApplication::processEvents();
        }
        EXPECT_EQ(stop.asked, at);
        EXPECT_TRUE(runner.messages.isEmpty()) << runner.messages.value(0).text.toStdString();
        ASSERT_TRUE(w.DocumentOpen());
        EXPECT_EQ(w.CurrentDesigner()->ObjectCount(), 2);
        EXPECT_TRUE(w.AnyPageModified());
        EXPECT_EQ(w.windowTitle(), title);
    }
    runner.onMessage = nullptr;
}

// A picture dropped on a page with unsaved work: a regular one is placed; a
// name that is no regular picture file within the bound, a file that is no
// picture and a picture of more pixels than any picture is decoded to are
// refused at once with their reason, and the work stays as it was.
TEST_F(DocumentCommandsTest, ANameThatIsNoPictureFileDroppedOnAPageLeavesTheWork)
{
    const QByteArray png = Encode(HalfRedHalfBlue(40, 20), "PNG");
    const struct {
        const char *name;
        std::function<bool(const QString &)> make;
        bool placed;
        QString reason; // the line after the name in what the user is told
    } rows[] = {
        {"plain.png", [&](const QString &p) { return MakeNamed(NamedKind::Regular, p, png); }, true, {}},
        {"pipe.bmp", [](const QString &p) { return MakeNamed(NamedKind::Fifo, p); }, false, kNotAFile},
        {"zero.png", [](const QString &p) { return MakeNamed(NamedKind::LinkToDevZero, p); }, false, kNotAFile},
        {"folder.gif", [](const QString &p) { return MakeNamed(NamedKind::Folder, p); }, false, kNotAFile},
        {"past.png", [&](const QString &p) { return MakeSparse(p, png, TXQPicture::kMaxFileBytes + 1); }, false,
         QStringLiteral("파일이 256MB를 넘어 열 수 없습니다.")},
        {"pagemap.png", [](const QString &p) { return MakeNamed(NamedKind::LinkToPagemap, p); }, false, kNotAFile},
        {"socket.png", [](const QString &p) { return MakeNamed(NamedKind::Socket, p); }, false, kNotAFile},
        {"claims.png", [](const QString &p) { return MakeNamed(NamedKind::Regular, p, GreyPng(60000, 60000, 4)); },
         false, {}},
        {"black.png", [](const QString &p) { return MakeNamed(NamedKind::Regular, p, GreyPng(8200, 8200)); }, false,
         {}},
    };
    Tfrm_Main w;
    ShowInstalled(w);
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        const QString file = Path(r.name);
        ASSERT_TRUE(r.make(file));
        const QString title = DropOnNewUnsavedWork(w, file, [](const MessageRequest &) { return int(mrOk); });
        ASSERT_TRUE(w.DocumentOpen());
        EXPECT_TRUE(w.AnyPageModified());
        EXPECT_EQ(w.windowTitle(), title);
        if (r.placed) {
            EXPECT_TRUE(runner.messages.empty());
            EXPECT_EQ(w.CurrentDesigner()->ObjectCount(), 3);
        } else {
            ASSERT_EQ(runner.messages.size(), 1);
            EXPECT_EQ(runner.messages[0].text, QStringLiteral("그림 파일을 읽을 수 없습니다.\n") +
                                                   QDir::toNativeSeparators(file) +
                                                   (r.reason.isEmpty() ? QString() : QLatin1Char('\n') + r.reason));
            EXPECT_EQ(w.CurrentDesigner()->ObjectCount(), 2);
        }
        QFile::remove(file);
        QDir(file).removeRecursively();
    }
    runner.onMessage = nullptr;
}

// A clip file chosen in its dialog: a regular one adds its objects; a FIFO,
// a link to /dev/zero or a folder is never waited on or read, and the page
// keeps what it had.
TEST_F(DocumentCommandsTest, AClipFileThatIsNoRegularFileAddsNothing)
{
    Tfrm_Main w;
    ShowInstalled(w);
    NewWithTwoShapes(w);
    TXQDesigner *d = w.CurrentDesigner();
    d->SelectAll();
    const QString clip = Path("two.clp");
    ASSERT_TRUE(d->Edits().SaveToClipFile(clip));
    const struct {
        const char *name;
        std::function<bool(const QString &)> make;
        int added;
    } rows[] = {
        {"copy.clp", [&](const QString &p) { return QFile::copy(clip, p); }, 2},
        {"pipe.clp", [](const QString &p) { return MakeNamed(NamedKind::Fifo, p); }, 0},
        {"zero.clp", [](const QString &p) { return MakeNamed(NamedKind::LinkToDevZero, p); }, 0},
        {"folder.clp", [](const QString &p) { return MakeNamed(NamedKind::Folder, p); }, 0},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        const QString file = Path(r.name);
        ASSERT_TRUE(r.make(file));
        const int before = d->ObjectCount();
        runner.onDialog = [&](QDialog &dlg) {
            static_cast<QFileDialog &>(dlg).selectFile(file);
            return int(QDialog::Accepted);
        };
        {
            FifoWaitEnder ender(file);
            w.Commands().Execute("FileFileToClip", w.Action("FileFileToClip"));
            EXPECT_FALSE(ender.Ended());
        }
        EXPECT_EQ(d->ObjectCount(), before + r.added);
        QFile::remove(file);
        QDir(file).removeRecursively();
    }
    runner.onDialog = nullptr;
}

namespace {

// How a design reaches the window.
enum class OpenRoad { Dialog, Drop, CommandLine };

const char *OpenRoadName(OpenRoad r)
{
    return r == OpenRoad::Dialog ? "열기" : r == OpenRoad::Drop ? "끌어 놓기" : "명령줄";
}

} // namespace

// A design whose sheet record names a FIFO as the sheet's picture, opened by
// 열기 and by a drop over unsaved work and named on the command line: the open
// and the first paint never wait on the FIFO (two seconds would end the
// wait, failing the case). A sheet drawn as its picture opens with the user
// told once why the picture is not shown; a sheet drawn as rectangles reads
// no picture at all and opens without a word. Either way the design opens
// whole.
TEST_F(DocumentCommandsTest, ADesignNamingAFifoAsItsSheetPictureOpensOnEveryRoadWithoutWaiting)
{
    const QString fifo = Path("sheet.png");
    const QString why = QStringLiteral("그림 파일을 읽을 수 없습니다.\n%1\n%2").arg(QDir::toNativeSeparators(fifo), kNotAFile);
    for (const TXQSheetStyle style : {stImage, stRectangle}) {
        // Written while the name was a picture, then the name became a FIFO.
        QFile::remove(fifo);
        ASSERT_TRUE(MakeNamed(NamedKind::Regular, fifo, Encode(HalfRedHalfBlue(40, 20), "PNG")));
        const QString design = Path(style == stImage ? "picture sheet.dgt" : "rectangle sheet.dgt");
        {
            TXQDesignDocument doc;
            TXQDesigner *page = doc.CreateXQDesigner(0, kCurrentDgnRecordVer);
            TSheetRecord r = A4Labels3x7();
            r.SheetInfo.LabelStyle = style;
            r.SheetInfo.ImagePath = fifo;
            page->PutSheet(r, 1);
            page->CreateToDesigner = true;
            page->CreateObject(otRect)->SetObjectBounds(page->Sheet().LeftMM() + 2, page->Sheet().TopMM() + 2, 10, 5);
            ASSERT_TRUE(doc.SaveToLumitraFile(design));
        }
        ASSERT_TRUE(QFile::remove(fifo));
        ASSERT_TRUE(MakeNamed(NamedKind::Fifo, fifo));
        for (const OpenRoad road : {OpenRoad::Dialog, OpenRoad::Drop, OpenRoad::CommandLine}) {
            SCOPED_TRACE(std::string(style == stImage ? "picture sheet, " : "rectangle sheet, ") + OpenRoadName(road));
            std::unique_ptr<Tfrm_Main> w(road == OpenRoad::CommandLine ? new Tfrm_Main({design}) : new Tfrm_Main);
            ShowInstalled(*w);
            if (road != OpenRoad::CommandLine)
                NewUnsavedWork(*w);
            runner.messages.clear();
            runner.onMessage = [](const MessageRequest &m) { return m.buttons == TMsgButtons::OK ? int(mrOk) : int(mrNo); };
            bool waited = false;
            {
                FifoWaitEnder ender(fifo, std::chrono::seconds(2));
                switch (road) {
                case OpenRoad::Dialog:
                    answers << design;
                    w->Commands().Execute("FileOpenCmd", w.get());
                    break;
                case OpenRoad::Drop:
                    DropFile(w->CurrentDesigner()->viewport(), design);
                    break;
                case OpenRoad::CommandLine:
                    w->Commands().Execute("FileOpenCmd", w.get());
                    break;
                }
                // The first paint of the page and of its label page view.
                for (int i = 0; i < 3; ++i)
                    QApplication::processEvents();
                w->grab();
                waited = ender.Ended();
            }
            EXPECT_FALSE(waited);
            ASSERT_TRUE(w->DocumentOpen());
            EXPECT_EQ(w->CurrentDesigner()->ObjectCount(), 1);
            EXPECT_EQ(w->CurrentDesigner()->SheetInfo().ImagePath, fifo);
            QStringList shown;
            for (const MessageRequest &m : runner.messages)
                if (m.buttons == TMsgButtons::OK)
                    shown << m.text;
            EXPECT_EQ(shown, style == stImage ? QStringList{why} : QStringList{});
        }
    }
    runner.onMessage = nullptr;
}

// A design made on a picture product of the catalogue, opened when the
// product's picture has become a FIFO: the sheet dialog positioned on the
// product for the open and the page laid out for the design both ask for the
// picture; the user is told once, the FIFO is never waited on, the design
// opens whole and the window goes on painting and taking events.
TEST_F(DocumentCommandsTest, ADesignOnACatalogueProductWhosePictureIsAFifoOpensWithOneMessage)
{
    QTemporaryDir base;
    const QString built = QFileInfo(QStringLiteral(PLAKATO8_EXE)).absolutePath() + "/Lumitra/Plakato8/Lumitra.mdb";
    ASSERT_TRUE(QFile::copy(built, base.filePath("Lumitra.mdb")));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "picture-product");
        db.setDatabaseName(base.filePath("Lumitra.mdb"));
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec("UPDATE TA130 SET LABL_TYPE = 3, IMAG_GUBN = 1, IMAG_PATH = 'card.png' "
                           "WHERE LABL_NAME = 'LT3024'"));
    }
    QSqlDatabase::removeDatabase("picture-product");
    TfrmDM dm(TCatalogueFolders{base.path(), base.path(), base.path()});
    const QString picture = Path("card.png");
    ASSERT_TRUE(MakeNamed(NamedKind::Regular, picture, Encode(HalfRedHalfBlue(40, 20), "PNG")));
    const QString design = Path("card.dgf");
    {
        Tfrm_Main maker;
        Tfrm_SelectSheet *sheets = InstallSheetSelection(maker, dm);
        sheets->Catalogue().ImageDir = files.path() + "/";
        ASSERT_TRUE(sheets->LocateSheet("Lumitra", "주소용라벨", "LT3024"));
        maker.InstallSheetDialog([] { return int(mrOk); }, [sheets](TXQDesigner *d) { sheets->SetSheetToDesign(d); });
        maker.Commands().Execute("FileNewCmd", maker.Action("FileNewCmd"));
        maker.Commands().Execute("XQRectCmd", maker.Action("XQRectCmd"));
        ASSERT_EQ(maker.CurrentDesigner()->SheetInfo().ImagePath, picture);
        answers << design;
        ASSERT_TRUE(maker.FileSaveAsCmdExecute(&maker));
    }
    ASSERT_TRUE(QFile::remove(picture));
    ASSERT_TRUE(MakeNamed(NamedKind::Fifo, picture));
    Tfrm_Main w;
    Tfrm_SelectSheet *sheets = InstallSheetSelection(w, dm);
    sheets->Catalogue().ImageDir = files.path() + "/";
    w.resize(1000, 700);
    w.show();
    runner.messages.clear();
    runner.onMessage = [](const MessageRequest &m) { return m.buttons == TMsgButtons::OK ? int(mrOk) : int(mrNo); };
    bool waited = false;
    {
        FifoWaitEnder ender(picture, std::chrono::seconds(2));
        answers << design;
        w.Commands().Execute("FileOpenCmd", &w);
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        w.grab();
        waited = ender.Ended();
    }
    EXPECT_FALSE(waited);
    ASSERT_TRUE(w.DocumentOpen());
    EXPECT_EQ(w.CurrentDesigner()->ObjectCount(), 1);
    EXPECT_EQ(w.CurrentDesigner()->Sheet().CodeName, "LT3024");
    ASSERT_EQ(runner.messages.size(), 1);
    EXPECT_EQ(runner.messages[0].text, QStringLiteral("그림 파일을 읽을 수 없습니다.\n%1\n%2")
                                           .arg(QDir::toNativeSeparators(picture), kNotAFile));
    // The window still takes what it is sent.
    bool taken = false;
    QTimer::singleShot(0, &w, [&taken] { taken = true; });
    QApplication::processEvents();
    EXPECT_TRUE(taken);
    runner.onMessage = nullptr;
}

}  // namespace named_file_roads_test
