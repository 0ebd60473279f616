// The roads that open a design into the main window (open, the recent list,
// a drop, an older page beside a design) when the file cannot be opened,
// changes under the question, is cut short or names pages it cannot seat.
#include "document_bytes_helpers.h"
#include "document_commands_fixture.h"
#include "open_roads.h"

// This file's helpers live in a namespace of their own, so it compiles in one
// batch with the other tests of its program whatever names they use.
namespace document_open_roads_test {

namespace {

using openroads::OpenByRoad;
using openroads::Road;
using openroads::RoadName;

} // namespace

// A file that cannot be opened is found so before anything of the open
// document changes, whichever road brought it: a design cut short, a newer
// design whose question is answered No, an unreadable page file. The save
// question is never asked, the work, its name and its unsaved mark stay, and
// the user sees the Korean message alone. A newer design answered Yes opens
// after one version question and then the save question; a whole design
// dropped on the page is read into it after the save question. A design
// bound to merge data, cut short, is refused as any other.
TEST_F(DocumentCommandsTest, AFileThatCannotBeOpenedLeavesTheUnsavedDesignOnEveryRoad)
{
    Tfrm_Main w;
    Install(w);
    w.resize(1000, 700);
    w.show();
    NewSavedAs(w, "good.dgf", true);
    const QByteArray good = ReadAll(Path("good.dgf"));
    QByteArray newer = good;
    newer[48] = char(421 & 0xFF);
    newer[49] = char(421 >> 8);
    // A current single-page file whose page ends inside its sheet record.
    const QByteArray page = QByteArray("Lumitra design page").leftJustified(46, ' ') + "\r\n"
                            + QByteArray("\xa4\x01\x01", 3) + QByteArray(7, '\0');
    const QString damaged = QStringLiteral("디자인 파일이 손상되어 열 수 없습니다.");
    const QByteArray bound = BoundDesignBytes(Path("bound source.dgf"), 12);
    ASSERT_FALSE(bound.isEmpty());
    const auto isVersionQuestion = [](const MessageRequest &m) { return m.text.contains(QStringLiteral("더 최신의")); };
    const struct {
        Road road;
        const char *name;
        QByteArray bytes;
        int versionAnswer; // 0: the file asks no version question
        QString message;   // the one message; empty: the version question alone, or the file opens
    } rows[] = {
        {Road::Dialog, "cut.dgf", good.left(good.size() / 2), 0, damaged},
        {Road::Dialog, "cut.dgf", good.left(good.size() - 10), 0, damaged},
        {Road::Dialog, "newer.dgf", newer, mrNo, {}},
        {Road::Dialog, "page.dgn", page, 0, damaged},
        {Road::Recent, "cut.dgf", good.left(good.size() - 10), 0, damaged},
        {Road::Recent, "note.dgf", "no longer a design", 0, QStringLiteral("Lumitra 디자인 파일이 아닙니다.")},
        {Road::Recent, "newer.dgf", newer, mrNo, {}},
        {Road::Drop, "page.dgn", page, 0, damaged},
        {Road::Drop, "note.dgn", "not a design", 0, QStringLiteral("Lumitra 디자인 파일이 아닙니다.")},
        {Road::Drop, "cut.dgt", good.left(good.size() - 10), 0, damaged},
        {Road::Dialog, "bound.dgf", bound.left(bound.size() * 3 / 4), 0, damaged},
        {Road::Recent, "bound.dgf", bound.left(bound.size() - 1), 0, damaged},
        {Road::Drop, "bound.dgt", bound.left(bound.size() / 2), 0, damaged},
        {Road::Dialog, "newer.dgf", newer, mrYes, {}},
        {Road::Recent, "newer.dgf", newer, mrYes, {}},
        {Road::Drop, "good.dgt", good, 0, {}},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(std::string(RoadName(r.road)) + " " + r.name + " " + std::to_string(r.versionAnswer));
        // The file is first a design of the recent list, then becomes the row's.
        const QString file = Path(r.name);
        QFile::remove(file);
        ASSERT_TRUE(QFile::copy(Path("good.dgf"), file));
        if (r.road == Road::Recent) {
            answers << file;
            w.Commands().Execute("FileOpenCmd", &w);
            ASSERT_EQ(w.MRUList.Items().value(0), file);
        }
        {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(r.bytes);
        }
        // Unsaved work: a new design with two shapes.
        const QString title = NewUnsavedWork(w);
        runner.onMessage = [&](const MessageRequest &m) {
            return isVersionQuestion(m) ? r.versionAnswer : m.buttons == TMsgButtons::OK ? int(mrOk) : int(mrNo);
        };
        switch (r.road) {
        case Road::Dialog:
            answers << file;
            w.Commands().Execute("FileOpenCmd", &w);
            break;
        case Road::Recent: {
            QAction *entry = nullptr;
            for (QAction *a : w.mnuRecent->actions())
                if (a->objectName() == QLatin1String("recentEntry") && a->text() == QDir::toNativeSeparators(file))
                    entry = a;
            ASSERT_NE(entry, nullptr);
            entry->trigger();
            break;
        }
        case Road::Drop:
            DropFile(w.CurrentDesigner()->viewport(), file);
            break;
        }
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        QStringList shown;
        for (const MessageRequest &m : runner.messages)
            shown << m.text;
        const int versionQuestions = int(std::count_if(runner.messages.begin(), runner.messages.end(), isVersionQuestion));
        EXPECT_EQ(versionQuestions, r.versionAnswer ? 1 : 0) << shown.join(" | ").toStdString();
        if (r.message.isEmpty() && r.versionAnswer != mrNo) {
            // The version question first, then the save question, then the file.
            ASSERT_EQ(runner.messages.size(), versionQuestions + 1) << shown.join(" | ").toStdString();
            EXPECT_EQ(runner.messages.last().text, kSaveQuestion);
            ASSERT_TRUE(w.DocumentOpen());
            // A whole design dropped on the only page is the file's design,
            // under its name and saved, as 열기 opens it.
            EXPECT_EQ(w.Doc().mstrCurrentDGFFile, file);
            EXPECT_EQ(w.CurrentDesigner()->ObjectCount(), 2);
            EXPECT_FALSE(w.AnyPageModified());
            continue;
        }
        EXPECT_EQ(Count(runner.messages, kSaveQuestion), 0) << shown.join(" | ").toStdString();
        EXPECT_EQ(runner.messages.size(), 1) << shown.join(" | ").toStdString();
        if (!r.message.isEmpty()) {
            EXPECT_EQ(shown.value(0), r.message);
        }
        ASSERT_TRUE(w.DocumentOpen());
        ASSERT_NE(w.CurrentDesigner(), nullptr);
        EXPECT_EQ(w.CurrentDesigner()->ObjectCount(), 2);
        EXPECT_TRUE(w.AnyPageModified());
        EXPECT_TRUE(w.Action("FileSaveCmd")->isEnabled());
        EXPECT_EQ(w.windowTitle(), title);
        EXPECT_EQ(QFileInfo(w.Doc().mstrCurrentDGFFile).completeBaseName(), QStringLiteral("새 디자인"));
    }
}

namespace {

QByteArray PreviousPageFile(const QString &caption);
QStringList CaptionsOf(const TXQDesigner *d);

// The pages alive now, held so that a page freed later never matches a new
// one made at its address.
std::vector<QPointer<TXQDesigner>> PagesAlive()
{
    std::vector<QPointer<TXQDesigner>> alive;
    for (QWidget *widget : QApplication::allWidgets())
        if (auto *d = qobject_cast<TXQDesigner *>(widget))
            alive.emplace_back(d);
    return alive;
}

// Whether a page is one the check made: alive at the question, and none of
// the pages there were before the file was chosen.
bool ReadByTheCheck(const TXQDesigner *page, const std::vector<QPointer<TXQDesigner>> &atQuestion,
                    const std::vector<QPointer<TXQDesigner>> &before)
{
    const auto same = [page](const QPointer<TXQDesigner> &p) { return p && p.data() == page; };
    return page && std::any_of(atQuestion.begin(), atQuestion.end(), same)
           && std::none_of(before.begin(), before.end(), same);
}

} // namespace

// A design file that changes while the save question is open: the document
// opened is the one the check read, on every road and for every kind of
// file; a file gone, cut or replaced by another design meanwhile changes
// nothing of it. The file is parsed once, before the question: every page
// the window then shows was made by then.
TEST_F(DocumentCommandsTest, TheDesignOpenedIsTheOneCheckedWhenTheFileChangesDuringTheQuestion)
{
    Tfrm_Main w;
    ShowInstalled(w);
    NewSavedAs(w, "checked.dgf", true);
    const QByteArray checked = ReadAll(Path("checked.dgf"));
    const QByteArray three = ThreePagesSaved(w);
    NewSavedAs(w, "other.dgf", false);
    const QByteArray other = ReadAll(Path("other.dgf"));
    const QByteArray previous = PreviousPageFile(QStringLiteral("이전것"));
    enum Kind { OnePage, ThreePages, PreviousPage };
    const struct {
        Road road;
        const char *name;
        Kind kind;
        int change; // 0 removed, 1 cut, 2 another design
    } rows[] = {
        {Road::Dialog, "a.dgf", OnePage, 0},      {Road::Dialog, "a.dgf", OnePage, 1},
        {Road::Dialog, "a.dgf", OnePage, 2},      {Road::Dialog, "a.dgf", ThreePages, 2},
        {Road::Dialog, "a.dgn", PreviousPage, 2}, {Road::Recent, "a.dgf", OnePage, 0},
        {Road::Recent, "a.dgf", OnePage, 2},      {Road::Recent, "a.dgf", ThreePages, 1},
        {Road::Drop, "a.dgt", OnePage, 1},        {Road::Drop, "a.dgt", OnePage, 2},
        {Road::Drop, "a.dgt", ThreePages, 2},     {Road::Drop, "a.dgn", PreviousPage, 0},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(std::string(RoadName(r.road)) + " " + r.name + " " + std::to_string(r.kind) + " "
                     + std::to_string(r.change));
        const QString file = Path(r.name);
        const QByteArray bytes = r.kind == OnePage ? checked : r.kind == ThreePages ? three : previous;
        WriteAll(file, bytes);
        runner.onMessage = [](const MessageRequest &) { return int(mrNo); };
        if (r.road == Road::Recent) {
            answers << file;
            w.Commands().Execute("FileOpenCmd", &w);
            ASSERT_EQ(w.MRUList.Items().value(0), file);
        }
        if (w.DocumentOpen())
            w.Commands().Execute("FileCloseCmd", &w);
        w.Commands().Execute("FileNewCmd", w.Action("FileNewCmd"));
        w.Commands().Execute("XQRectCmd", w.Action("XQRectCmd"));
        runner.messages.clear();
        int questions = 0;
        std::vector<QPointer<TXQDesigner>> atQuestion;
        const std::vector<QPointer<TXQDesigner>> before = PagesAlive();
        runner.onMessage = [&](const MessageRequest &m) {
            if (m.text == kSaveQuestion) {
                ++questions;
                atQuestion = PagesAlive();
                if (r.change == 0)
                    QFile::remove(file);
                else
                    WriteAll(file, r.change == 1 ? bytes.left(bytes.size() / 2) : other);
            }
            return int(mrNo);
        };
        OpenByRoad(w, r.road, file, answers);
        EXPECT_EQ(questions, 1);
        EXPECT_EQ(runner.messages.size(), 1) << runner.messages.value(1).text.toStdString();
        ASSERT_TRUE(w.DocumentOpen());
        // A drop gives the current page the file's first page.
        ASSERT_EQ(w.Doc().mnDesignerCnt, r.kind == ThreePages && r.road != Road::Drop ? 3 : 1);
        if (r.kind == PreviousPage)
            EXPECT_EQ(CaptionsOf(w.CurrentDesigner()), QStringList{QStringLiteral("이전것")});
        else
            EXPECT_EQ(w.CurrentDesigner()->ObjectCount(), 2);
        for (int i = 0; i < w.Doc().mnDesignerCnt; ++i)
            EXPECT_TRUE(ReadByTheCheck(w.Doc().xqDesigner[size_t(i)], atQuestion, before)) << "page " << i;
        EXPECT_EQ(w.Doc().mstrCurrentDGFFile, r.road == Road::Drop || r.kind == PreviousPage ? DgfNameOf(file) : file);
        runner.onMessage = nullptr;
    }
}

// A design cut short, bound to merge data or not, of one page or three, is
// refused on every road before anything of the open design changes: one
// message, no save question, and a save then writes the same bytes.
TEST_F(DocumentCommandsTest, ADesignCutShortIsRefusedOnEveryRoadAndTheOpenDesignKeepsItsBytes)
{
    Tfrm_Main w;
    ShowInstalled(w);
    const QByteArray bound = BoundDesignBytes(Path("bound.dgf"), 12);
    ASSERT_FALSE(bound.isEmpty());
    const QByteArray three = ThreePagesSaved(w);
    NewSavedAs(w, "work.dgf", true);
    const QByteArray work = ReadAll(Path("work.dgf"));
    const QString damaged = QStringLiteral("디자인 파일이 손상되어 열 수 없습니다.");
    struct Kind {
        const char *name;
        QByteArray bytes;
    };
    for (const Kind &k : {Kind{"bound", bound}, Kind{"three pages", three}}) {
        for (int i = 1; i < 24; ++i) {
            const int cut = int(k.bytes.size()) * (i < 20 ? 40 + 3 * i : 100 - (24 - i)) / 100;
            const Road road = Road(i % 3);
            SCOPED_TRACE(std::string(k.name) + " " + RoadName(road) + " cut at " + std::to_string(cut));
            const QString file = Path(road == Road::Drop ? "cut.dgt" : "cut.dgf");
            WriteAll(file, k.bytes);
            if (road == Road::Recent) {
                // Known to the recent list while it was whole.
                runner.onMessage = [](const MessageRequest &) { return int(mrNo); };
                answers << file;
                w.Commands().Execute("FileOpenCmd", &w);
                answers << Path("work.dgf");
                w.Commands().Execute("FileOpenCmd", &w);
                ASSERT_EQ(w.Doc().mstrCurrentDGFFile, Path("work.dgf"));
            }
            WriteAll(file, k.bytes.left(cut));
            runner.messages.clear();
            runner.onMessage = [](const MessageRequest &m) { return m.buttons == TMsgButtons::OK ? int(mrOk) : int(mrNo); };
            OpenByRoad(w, road, file, answers);
            ASSERT_EQ(runner.messages.size(), 1);
            EXPECT_EQ(runner.messages[0].text, damaged);
            ASSERT_TRUE(w.DocumentOpen());
            EXPECT_EQ(w.Doc().mstrCurrentDGFFile, Path("work.dgf"));
            EXPECT_FALSE(w.AnyPageModified());
            runner.messages.clear();
            w.FileSaveCmdExecute(&w);
            EXPECT_TRUE(runner.messages.isEmpty());
            EXPECT_EQ(ReadAll(Path("work.dgf")), work);
        }
    }
    // From the command line, with no design open: the message, and no design.
    WriteAll(Path("cut.dgf"), bound.left(bound.size() - 1));
    Tfrm_Main start({Path("cut.dgf")});
    Install(start);
    runner.messages.clear();
    start.FileOpenCmdExecute(nullptr);
    ASSERT_EQ(runner.messages.size(), 1);
    EXPECT_EQ(runner.messages[0].text, damaged);
    EXPECT_FALSE(start.DocumentOpen());
    runner.onMessage = nullptr;
}

namespace {

// A page file of the previous generation: one text on the 3 x 7 sheet.
QByteArray PreviousPageFile(const QString &caption)
{
    Old6Writer previous(222);
    previous.FileHead(1);
    previous.Sheet(A4Labels3x7());
    previous.Word(222);
    previous.Tag(otLabel);
    previous.LabelRecord(caption);
    return previous.Bytes();
}

QStringList CaptionsOf(const TXQDesigner *d)
{
    QStringList captions;
    if (d)
        for (TXQGraphic *o : d->Objects())
            if (auto *t = dynamic_cast<TXQCustomLabel *>(o))
                captions << t->Caption();
    return captions;
}

} // namespace

// A design read from a file counts as unsaved exactly when a save would
// write other bytes than the file under the document's name holds, whichever
// road read it: a whole current design dropped on the only page of a design
// not touched, opened with 열기 or named on the command line is saved; an
// older page, three pages given to one page, a design dropped on a page
// among others (ten of ten too, where the drop still reads it) is not.
TEST_F(DocumentCommandsTest, ADesignReadIsUnsavedExactlyWhenASaveWouldWriteOtherBytes)
{
    Tfrm_Main w;
    ShowInstalled(w);
    const QByteArray three = ThreePagesSaved(w);
    NewSavedAs(w, "one.dgf", true);
    const QByteArray one = ReadAll(Path("one.dgf"));
    const QByteArray previous = PreviousPageFile(QStringLiteral("이전것"));
    enum class By { Drop, Dialog, CommandLine };
    const struct {
        By road;
        const char *name;
        QByteArray bytes;
        int pages; // of the new design the drop lands on, its last page current
        bool unsaved;
    } rows[] = {
        {By::Drop, "one.dgt", one, 1, false},       {By::Drop, "older.dgn", previous, 1, true},
        {By::Drop, "three.dgt", three, 1, true},    {By::Drop, "one.dgt", one, 2, true},
        {By::Drop, "one.dgt", one, 10, true},       {By::Dialog, "one.dgt", one, 0, false},
        {By::Dialog, "one.dgf", one, 0, false},     {By::Dialog, "older.dgn", previous, 0, true},
        {By::CommandLine, "one.dgf", one, 0, false}, {By::CommandLine, "older.dgn", previous, 0, true},
    };
    runner.onMessage = [](const MessageRequest &) { return int(mrNo); };
    for (const auto &r : rows) {
        SCOPED_TRACE(std::string(r.name) + (r.road == By::Drop ? " dropped on page " + std::to_string(r.pages)
                                            : r.road == By::Dialog ? " by 열기" : " from the command line"));
        const QString file = Path(r.name);
        WriteAll(file, r.bytes);
        if (w.DocumentOpen())
            w.Commands().Execute("FileCloseCmd", &w);
        std::unique_ptr<Tfrm_Main> started;
        Tfrm_Main *t = &w;
        switch (r.road) {
        case By::Drop:
            w.Commands().Execute("FileNewCmd", w.Action("FileNewCmd"));
            for (int i = 1; i < r.pages; ++i)
                w.AddPageClick();
            ASSERT_EQ(w.Doc().PageCount(), r.pages);
            DropFile(w.CurrentDesigner()->viewport(), file);
            QApplication::processEvents();
            break;
        case By::Dialog:
            answers << file;
            w.Commands().Execute("FileOpenCmd", &w);
            break;
        case By::CommandLine:
            started = std::make_unique<Tfrm_Main>(QStringList{file});
            t = started.get();
            ShowInstalled(*t);
            t->FileOpenCmdExecute(nullptr);
            break;
        }
        ASSERT_TRUE(t->DocumentOpen());
        if (r.bytes == previous)
            EXPECT_EQ(CaptionsOf(t->CurrentDesigner()), QStringList{QStringLiteral("이전것")});
        else
            EXPECT_EQ(t->CurrentDesigner()->ObjectCount(), 2);
        EXPECT_EQ(t->AnyPageModified(), r.unsaved);
        EXPECT_EQ(t->Action("FileSaveCmd")->isEnabled(), r.unsaved);
        const QByteArray written = DocumentBytes(*t, Path("scratch.dgf"));
        EXPECT_EQ(written != ReadAll(t->Doc().mstrCurrentDGFFile), r.unsaved)
            << QFileInfo(t->Doc().mstrCurrentDGFFile).fileName().toStdString();
        runner.messages.clear();
        t->Commands().Execute("FileCloseCmd", t);
        EXPECT_EQ(Count(runner.messages, kSaveQuestion), r.unsaved ? 1 : 0);
    }
    runner.onMessage = nullptr;
}

// An older page file opened beside a design of the name it is given: the
// first save asks before it replaces the user's file, whichever road opened
// the page; No leads to Save As, and the file stays as it was; Yes replaces
// it, and the document is then its own file: later saves ask nothing.
TEST_F(DocumentCommandsTest, AnOlderPageOpenedBesideADesignOfItsNameAsksBeforeReplacingIt)
{
    const QString replaceQuestion = QStringLiteral("이미 'x.dgf' 파일이 있습니다.  기존 파일을 이 파일로 바꾸시겠습니까?");
    // Container: a whole document kept under the page file's name, opened.
    enum class By { Dialog, CommandLine, Drop, Container };
    for (By by : {By::Dialog, By::CommandLine, By::Drop, By::Container}) {
        SCOPED_TRACE(by == By::Dialog ? "열기" : by == By::CommandLine ? "command line" : by == By::Drop ? "drop" : "container");
        QDir(files.path()).removeRecursively();
        QDir().mkpath(files.path());
        // The user's own design x.dgf, and an older page x.dgn beside it.
        SavedElsewhere("x.dgf", true);
        SavedElsewhere("empty.dgf", false);
        const QByteArray users = ReadAll(Path("x.dgf"));
        ASSERT_FALSE(users.isEmpty());
        WriteAll(Path("x.dgn"),
                       by == By::Container ? ReadAll(Path("empty.dgf")) : PreviousPageFile(QStringLiteral("이전것")));
        Tfrm_Main w(by == By::CommandLine ? QStringList{Path("x.dgn")} : QStringList{});
        ShowInstalled(w);
        runner.messages.clear();
        if (by == By::Dialog || by == By::Container) {
            answers << Path("x.dgn");
            w.Commands().Execute("FileOpenCmd", &w);
        } else if (by == By::CommandLine) {
            w.FileOpenCmdExecute(nullptr);
        } else {
            NewSavedAs(w, "work.dgf", false);
            DropFile(w.CurrentDesigner()->viewport(), Path("x.dgn"));
            QApplication::processEvents();
        }
        ASSERT_TRUE(w.DocumentOpen());
        EXPECT_EQ(w.Doc().mstrCurrentDGFFile, Path("x.dgf"));
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Lumitra Plakato 8 [x.dgn]"));
        if (by == By::Container)
            EXPECT_EQ(w.CurrentDesigner()->ObjectCount(), 0);
        else
            EXPECT_EQ(CaptionsOf(w.CurrentDesigner()), QStringList{QStringLiteral("이전것")});
        EXPECT_TRUE(w.AnyPageModified());
        // Save: the question; No leads to Save As, which is cancelled here.
        runner.messages.clear();
        dialogTitles.clear();
        runner.onMessage = [](const MessageRequest &) { return int(mrNo); };
        w.Commands().Execute("FileSaveCmd", &w);
        ASSERT_EQ(runner.messages.size(), 1);
        EXPECT_EQ(runner.messages[0].text, replaceQuestion);
        EXPECT_EQ(dialogTitles, QStringList{QStringLiteral("디자인 파일 저장")});
        EXPECT_EQ(ReadAll(Path("x.dgf")), users);
        EXPECT_TRUE(w.AnyPageModified());
        // Yes: replaced.
        runner.messages.clear();
        runner.onMessage = [](const MessageRequest &) { return int(mrYes); };
        w.Commands().Execute("FileSaveCmd", &w);
        ASSERT_EQ(runner.messages.size(), 1);
        EXPECT_EQ(runner.messages[0].text, replaceQuestion);
        EXPECT_NE(ReadAll(Path("x.dgf")), users);
        EXPECT_FALSE(w.AnyPageModified());
        // Written once, the file is the document's own.
        runner.messages.clear();
        w.Commands().Execute("XQRectCmd", w.Action("XQRectCmd"));
        w.Commands().Execute("FileSaveCmd", &w);
        EXPECT_TRUE(runner.messages.isEmpty());
        EXPECT_FALSE(w.AnyPageModified());
        runner.onMessage = nullptr;
    }
}

// A design dropped on a page of several is read into that page alone, after
// the page's save question: the other pages keep their designs, the
// document is named as the dropped file with ".dgf", and Cancel keeps
// everything. A whole document dropped gives the page its first page.
TEST_F(DocumentCommandsTest, ADroppedDesignTakesTheCurrentPageAlone)
{
    Tfrm_Main w;
    ShowInstalled(w);
    SavedElsewhere("whole.dgf", true);
    ASSERT_TRUE(QFile::copy(Path("whole.dgf"), Path("whole.dgt")));
    WriteAll(Path("page.dgn"), PreviousPageFile(QStringLiteral("끌어 놓은 것")));
    const struct {
        const char *file;
        int answer; // to the page's save question
        bool read;
        int objects;
    } rows[] = {
        {"page.dgn", mrCancel, false, 0},
        {"page.dgn", mrNo, true, 1},
        {"whole.dgt", mrNo, true, 2},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(std::string(r.file) + " " + std::to_string(r.answer));
        runner.onMessage = [](const MessageRequest &) { return int(mrNo); };
        if (w.DocumentOpen())
            w.Commands().Execute("FileCloseCmd", &w);
        // Three pages: one rectangle on the first, two on the second, three on the third.
        w.Commands().Execute("FileNewCmd", w.Action("FileNewCmd"));
        w.AddPageClick();
        w.AddPageClick();
        ASSERT_EQ(w.pgDesigner->count(), 3);
        for (int tab = 0; tab < 3; ++tab) {
            w.SelectPageAt(tab);
            for (int i = 0; i <= tab; ++i)
                w.Commands().Execute("XQRectCmd", w.Action("XQRectCmd"));
        }
        w.SelectPageAt(1);
        const QString name = w.Doc().mstrCurrentDGFFile;
        runner.messages.clear();
        std::vector<QPointer<TXQDesigner>> atQuestion;
        const std::vector<QPointer<TXQDesigner>> before = PagesAlive();
        runner.onMessage = [&](const MessageRequest &) {
            atQuestion = PagesAlive();
            return r.answer;
        };
        DropFile(w.CurrentDesigner()->viewport(), Path(r.file));
        QApplication::processEvents();
        // The page shown is the one the check read before the question.
        EXPECT_EQ(ReadByTheCheck(w.CurrentDesigner(), atQuestion, before), r.read);
        ASSERT_EQ(runner.messages.size(), 1);
        EXPECT_EQ(runner.messages[0].text, kSaveQuestion);
        ASSERT_EQ(w.pgDesigner->count(), 3);
        std::vector<int> counts;
        for (int tab = 0; tab < 3; ++tab)
            counts.push_back(w.Doc().xqDesigner[size_t(w.pgDesigner->widget(tab)->property("Tag").toInt())]->ObjectCount());
        EXPECT_EQ(counts, (std::vector<int>{1, r.read ? r.objects : 2, 3}));
        EXPECT_EQ(w.Doc().mnCurrDesigner, 1);
        EXPECT_TRUE(w.DocumentOpen());
        EXPECT_EQ(w.Doc().mstrCurrentDGFFile, r.read ? DgfNameOf(Path(r.file)) : name);
        EXPECT_TRUE(w.AnyPageModified());
    }
    runner.onMessage = nullptr;
}

// The recent list names files read or written under their names: an older
// page opened takes a design name no file carries, and adds nothing; once
// written under that name, by Save as by Save As, the entry opens it, and
// later saves add it no second time, nor again once the list is cleared.
TEST_F(DocumentCommandsTest, AnOlderPageOpenedIsNoRecentDesignUntilWrittenUnderItsName)
{
    for (const char *command : {"FileSaveAsCmd", "FileSaveCmd"}) {
        SCOPED_TRACE(command);
        ScopedTestHome fresh;
        QFile::remove(Path("auto5.dgf"));
        {
            Tfrm_Main w;
            ShowInstalled(w);
            WriteAll(Path("auto5.dgn"), PreviousPageFile(QStringLiteral("다섯째")));
            answers << Path("auto5.dgn");
            w.Commands().Execute("FileOpenCmd", &w);
            ASSERT_TRUE(w.DocumentOpen());
            ASSERT_EQ(w.Doc().mstrCurrentDGFFile, Path("auto5.dgf"));
            EXPECT_EQ(w.MRUList.Items(), QStringList());
            {
                // Nor is it stored for the next start.
                Tfrm_Main next;
                EXPECT_EQ(next.MRUList.Items(), QStringList());
            }

            answers << Path("auto5.dgf"); // taken by Save As only
            w.Commands().Execute(command, &w);
            answers.clear();
            ASSERT_TRUE(QFileInfo::exists(Path("auto5.dgf")));
            EXPECT_FALSE(w.AnyPageModified());
            EXPECT_EQ(w.MRUList.Items(), QStringList({Path("auto5.dgf")}));
            w.CurrentDesigner()->SetModified(true);
            w.Commands().Execute("FileSaveCmd", &w);
            EXPECT_EQ(w.MRUList.Items(), QStringList({Path("auto5.dgf")}));
            // The list cleared stays so through the saves under the name.
            w.Commands().Execute("mnuClearRecentFiles", &w);
            ASSERT_EQ(w.MRUList.Items(), QStringList());
            w.CurrentDesigner()->SetModified(true);
            w.Commands().Execute("FileSaveCmd", &w);
            EXPECT_EQ(w.MRUList.Items(), QStringList());
            w.Commands().Execute("FileCloseCmd", &w);
            runner.messages.clear();
            w.MRUListClick(Path("auto5.dgf"));
            EXPECT_TRUE(runner.messages.isEmpty()) << runner.messages.value(0).text.toStdString();
            ASSERT_TRUE(w.DocumentOpen());
            EXPECT_EQ(CaptionsOf(w.CurrentDesigner()), QStringList({QStringLiteral("다섯째")}));
        }
        // The window's close keeps the entry for the next start.
        Tfrm_Main next;
        EXPECT_EQ(next.MRUList.Items(), QStringList({Path("auto5.dgf")}));
    }
}

// The document's name at the right end of the menu bar shows whole after
// each change of name, and, when it would take more than half the bar, its
// end: the file name, not the folder, with the whole name as the tip.
TEST_F(DocumentCommandsTest, TheDocumentNameInTheMenuBarShowsWholeOrItsEnd)
{
    Tfrm_Main w;
    ShowInstalled(w);
    auto *bar = w.findChild<QMenuBar *>(QStringLiteral("MainMenu"));
    auto *name = w.findChild<QLabel *>(QStringLiteral("lbl_MainMenu_FileName"));
    ASSERT_TRUE(bar && name);
    // What the label shows: its text, in a box that holds it, inside the bar.
    const auto shown = [&] {
        QApplication::processEvents();
        const QRect box = name->geometry();
        EXPECT_TRUE(name->isVisible());
        EXPECT_TRUE(bar->rect().contains(box)) << box.x() << " + " << box.width() << " in " << bar->width();
        EXPECT_GE(name->contentsRect().width(), name->fontMetrics().horizontalAdvance(name->text()))
            << name->text().toStdString();
        return name->text().toStdString();
    };
    // A name of about a share of the bar's width.
    const auto nameOf = [&](int percent) {
        QString n = QStringLiteral("견본");
        while (name->fontMetrics().horizontalAdvance(QStringLiteral(" [") + n + QStringLiteral(".dgf]")) <
               bar->width() * percent / 100)
            n += QStringLiteral(" 주소 라벨");
        return n + QStringLiteral(".dgf");
    };
    w.Commands().Execute("FileNewCmd", w.Action("FileNewCmd"));
    EXPECT_EQ(shown(), " [새 디자인.dgf]");
    for (const int percent : {40, 70, 30}) {
        SCOPED_TRACE(testing::Message() << percent << " % of the bar");
        const QString file = nameOf(percent);
        const std::string whole = (QStringLiteral(" [") + file + QLatin1Char(']')).toStdString();
        answers << Path(file);
        ASSERT_TRUE(w.FileSaveAsCmdExecute(&w));
        const std::string text = shown();
        if (percent < 50) {
            EXPECT_EQ(text, whole);
            EXPECT_TRUE(name->toolTip().isEmpty());
        } else {
            EXPECT_EQ(text.rfind("…", 0), 0u) << text;
            EXPECT_TRUE(QString::fromStdString(text).endsWith(QStringLiteral(" 주소 라벨.dgf]"))) << text;
            EXPECT_EQ(name->toolTip().toStdString(), whole);
        }
    }
}

// The page a drop brings is made by the window's document for the slot it
// lands on before the file is read: by the save question its layer files
// lie in the document's folder under that slot's number, and the page seated
// afterwards is that page, its files where and as they were, none renamed or
// moved. The open road takes the document the check read, whole, with its
// folder.
TEST_F(DocumentCommandsTest, ADroppedPageIsReadWhereItStaysAndNothingIsMoved)
{
    Tfrm_Main w;
    ShowInstalled(w);
    const QByteArray three = ThreePagesSaved(w);
    for (const Road road : {Road::Dialog, Road::Drop}) {
        SCOPED_TRACE(RoadName(road));
        const QString file = Path(road == Road::Drop ? "three.dgt" : "three again.dgf");
        WriteAll(file, three);
        if (w.DocumentOpen())
            w.Commands().Execute("FileCloseCmd", &w);
        NewWithTwoShapes(w);
        w.AddPageClick();
        w.pgDesigner->setCurrentIndex(1);
        ASSERT_EQ(w.Doc().mnCurrDesigner, 1);
        const std::vector<QPointer<TXQDesigner>> before = PagesAlive();
        const QString documentFolder = w.XQTempDir();
        QPointer<TXQDesigner> read;
        QString readFolder;
        QMap<QString, QByteArray> layersAtQuestion;
        runner.messages.clear();
        runner.onMessage = [&](const MessageRequest &m) {
            if (m.text == kSaveQuestion)
                for (const QPointer<TXQDesigner> &p : PagesAlive())
                    if (ReadByTheCheck(p, PagesAlive(), before) && !read) {
                        read = p;
                        readFolder = p->TempDir();
                        // Every layer the page has, as a file in its folder.
                        for (int n = 0; n <= TXQDesigner::kMaxLabel; ++n)
                            if (p->LabelDesigned(n))
                                layersAtQuestion.insert(p->LayerFileName(n), ReadAll(p->LayerFileName(n)));
                    }
            return m.buttons == TMsgButtons::OK ? int(mrOk) : int(mrNo);
        };
        OpenByRoad(w, road, file, answers);
        runner.onMessage = nullptr;
        ASSERT_EQ(runner.messages.size(), 1);
        EXPECT_EQ(runner.messages[0].text, kSaveQuestion);
        ASSERT_TRUE(read);
        if (road == Road::Dialog) {
            EXPECT_TRUE(w.DocumentOpen());
            EXPECT_EQ(w.Doc().PageCount(), 3);
            EXPECT_TRUE(read == w.Doc().Page(0) || read == w.Doc().Page(1) || read == w.Doc().Page(2));
            EXPECT_NE(QDir::cleanPath(w.XQTempDir()), QDir::cleanPath(documentFolder));
            continue;
        }
        // Read where it stays: in the document's folder, numbered for page 2.
        ASSERT_FALSE(layersAtQuestion.isEmpty());
        EXPECT_TRUE(QDir::cleanPath(readFolder).startsWith(QDir::cleanPath(documentFolder) + '/'))
            << readFolder.toStdString();
        for (auto it = layersAtQuestion.begin(); it != layersAtQuestion.end(); ++it)
            EXPECT_TRUE(QFileInfo(it.key()).fileName().startsWith(QStringLiteral("02_"))) << it.key().toStdString();
        // Seated as it was read.
        EXPECT_EQ(QDir::cleanPath(w.XQTempDir()), QDir::cleanPath(documentFolder));
        ASSERT_EQ(w.CurrentDesigner(), read.data());
        EXPECT_EQ(w.Doc().mnCurrDesigner, 1);
        EXPECT_EQ(read->TempDir(), readFolder);
        EXPECT_EQ(read->DesignerIDX(), QStringLiteral("02"));
        for (auto it = layersAtQuestion.begin(); it != layersAtQuestion.end(); ++it)
            EXPECT_EQ(ReadAll(it.key()), it.value()) << it.key().toStdString();
        EXPECT_EQ(read->ObjectCount(), 2);
        EXPECT_EQ(w.Doc().PageCount(), 2);
    }
}

// Pages added and deleted keep taking new slots, so a page the user adds
// after ten such turns sits in a slot past the tenth. A design dropped on it,
// a current design or a page of the previous generation, is read into that
// page as on any other, and the document saves and reopens it.
TEST_F(DocumentCommandsTest, ADropOnAPageAddedAfterDeletedOnesIsReadIntoIt)
{
    SavedElsewhere("one.dgf", true);
    ASSERT_TRUE(QFile::rename(Path("one.dgf"), Path("one.dgt")));
    WriteAll(Path("old.dgn"), PreviousPageFile(QStringLiteral("이전것")));
    const struct {
        const char *file;
        QStringList captions; // empty: the two shapes
    } rows[] = {{"one.dgt", {}}, {"old.dgn", {QStringLiteral("이전것")}}};
    for (const auto &r : rows) {
        SCOPED_TRACE(r.file);
        Tfrm_Main w;
        ShowInstalled(w);
        NewWithTwoShapes(w);
        for (int turn = 0; turn < 10; ++turn) {
            w.AddPageClick();
            w.SelectPageAt(1);
            w.DeletePageClick();
            ASSERT_EQ(w.pgDesigner->count(), 1);
        }
        w.AddPageClick();
        ASSERT_EQ(w.pgDesigner->count(), 2);
        w.SelectPageAt(1);
        const int slot = w.Doc().mnCurrDesigner;
        ASSERT_GE(slot, 10);
        ASSERT_EQ(w.CurrentDesigner()->ObjectCount(), 0);
        runner.messages.clear();
        runner.onMessage = [](const MessageRequest &m) {
            return m.buttons == TMsgButtons::OK ? int(mrOk) : int(mrNo);
        };
        OpenByRoad(w, Road::Drop, Path(r.file), answers);
        runner.onMessage = nullptr;
        for (const MessageRequest &m : runner.messages)
            EXPECT_EQ(m.text, kSaveQuestion) << m.text.toStdString();
        ASSERT_EQ(w.pgDesigner->count(), 2);
        ASSERT_NE(w.Doc().Page(slot), nullptr);
        const auto pageAsDropped = [&r](TXQDesigner *p) {
            if (r.captions.isEmpty())
                EXPECT_EQ(p->ObjectCount(), 2);
            else
                EXPECT_EQ(CaptionsOf(p), r.captions);
        };
        pageAsDropped(w.Doc().Page(slot));
        EXPECT_EQ(w.Doc().Page(0)->ObjectCount(), 2);
        answers << Path("two.dgf");
        ASSERT_TRUE(w.FileSaveAsCmdExecute(&w));
        w.Commands().Execute("FileCloseCmd", &w);
        answers << Path("two.dgf");
        w.Commands().Execute("FileOpenCmd", &w);
        ASSERT_EQ(w.Doc().PageCount(), 2);
        pageAsDropped(w.Doc().Page(1));
    }
}

}  // namespace document_open_roads_test
