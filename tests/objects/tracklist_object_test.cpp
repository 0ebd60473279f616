// The MP3 track-list text with its dialog over folders of MP3 files made byte
// by byte, its in-place editing and folder setting, and the directory text.
#include "ModalRunner.h"
#include "Mp3TrackInfo.h"
#include "Registry.h"
#include "UReadMP3.h"
#include "XQDAutoCD.h"
#include "XQDLabel.h"
#include "XQPObjects.h"
#include "mp3_test_helpers.h"
#include "objects_test_helpers.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace mp3test;

namespace {

// A drawing surface with a real widget behind it, so the dialog has an owner and the in-place
// editor a parent. The object under test reads and sets the drawing tool through it, and the tests
// check the tool afterwards.
class TrackSurface : public FakeSurface {
public:
    // Has to stay declared before the line edit, whose initializer already uses its address. As
    // the Qt parent it also deletes the line edit.
    QWidget host;
    // A second widget that can take the keyboard focus, used to pull it out of the in-place
    // editor.
    QLineEdit *elsewhere = new QLineEdit(&host);
    TObjectType tool = otAutoCD;
    TrackSurface()
    {
        host.resize(500, 400);
        // Lies outside the bounds the editing test gives its object, (20, 30) to (320, 230).
        elsewhere->setGeometry(400, 350, 80, 24);
    }
    QWidget *DialogOwner() override { return &host; }
    QWidget *EditorParent() override { return &host; }
    TObjectType DrawObjectType() const override { return tool; }
    void SetDrawObjectType(TObjectType t) override { tool = t; }
};

using testsupport::WriteAll;

// Three tracks: two named by their files, one by its tag.
void MakeAlbum(const QTemporaryDir &dir)
{
    // The names carry the cases: one extension in capitals that must still be found, one name with
    // inner dots whose title ends at the first of them ("Best"), and a text file that must not be
    // counted. The list therefore has three tracks.
    WriteAll(dir.filePath("01 Intro.mp3"), Cbr128(383));                          // 10.005 s
    WriteAll(dir.filePath("02 Song.MP3"), Cbr128(100) + Id3v1("Second", "Band")); // 2.612 s
    WriteAll(dir.filePath("Best.Of.Song.mp3"), Cbr128(38));
    WriteAll(dir.filePath("notes.txt"), "not a track");
}

// Puts the stored folder setting into a known state. It outlives a dialog, so a test calls this
// before opening one and does not depend on what was saved earlier.
void SetSavedFolder(bool save, const QString &path)
{
    WriteMp3FolderSetting(save, path);
}

// A dialog script: the dialog shown (so it reads its settings), then the
// steps; folder choosers answered with the folder given.
struct Mp3Script {
    // Declared before the scope, which is built on it. Members are destroyed in reverse order, so
    // the scope ends while the runner still exists.
    ScriptedModalRunner runner;
    ScopedModalRunner scope{runner};
    QString folder; // answer of the folder chooser; empty cancels it
    int folderAsks = 0;
    // Runs while ShowPropertyEditor() is still waiting for the dialog. Locals captured by
    // reference are therefore filled once that call returns. Left empty, the dialog is rejected.
    std::function<int(TfrmReadMP3 &)> steps;
    Mp3Script()
    {
        // The handler keeps this pointer, so a script must stay where it was built and not be
        // copied or moved. It is entered again from within itself: a click in the steps can open
        // the folder chooser while the track dialog is still being answered.
        runner.onDialog = [this](QDialog &d) -> int {
            // A QFileDialog is a QDialog too, so the chooser is picked out by its type before the
            // dialog is tried as the track-list one.
            if (auto *fd = qobject_cast<QFileDialog *>(&d)) {
                ++folderAsks;
                if (folder.isEmpty())
                    return QDialog::Rejected;
                fd->selectFile(folder);
                return QDialog::Accepted;
            }
            auto *frm = qobject_cast<TfrmReadMP3 *>(&d);
            if (!frm)
                return QDialog::Rejected;
            frm->show();
            // The steps mostly return the dialog's own result(), which their click on OK or Cancel
            // has just set. It is kept in a local and handed on after the dialog is hidden.
            const int r = steps ? steps(*frm) : int(QDialog::Rejected);
            frm->hide();
            return r;
        };
    }
};

// Splits a caption into its lines without the empty piece behind the last CR LF: "a\r\nb\r\n"
// splits into "a", "b" and "", and two lines come back. An empty caption gives an empty list. An
// unterminated last line fails the check and is dropped all the same.
QStringList CaptionLines(const QString &caption)
{
    QStringList lines = caption.split(QStringLiteral("\r\n"));
    EXPECT_TRUE(lines.back().isEmpty()) << "every line ends with CR LF";
    lines.removeLast();
    return lines;
}

} // namespace

// Sets the object to values that differ from the list's layout, reads the album through the dialog
// and checks that OK replaced them and took over the lines the dialog showed.
TEST(TrackListObject, OkWithThreeTracksGivesSevenLinesInTheForcedLayout)
{
    QTemporaryDir dir;
    MakeAlbum(dir);
    SetSavedFolder(false, QString());
    TrackSurface page;
    auto cd = MakeKind<TXQAutoCD>(otAutoCD, page);
    cd->SetObjectBounds(TRect(0, 0, 300, 200));
    // Alignment, layout, transparency and word wrap start as the opposite of what is expected
    // below, so the checks cannot pass on values that were merely left over.
    cd->SetAlignment(taCenter);
    cd->SetLayout(tlBottom);
    cd->SetTransparent(false);
    cd->SetWordWrapGubun(false);
    cd->SetRowDist(1.5L);
    Mp3Script s;
    s.folder = dir.path();
    QStringList shown;
    s.steps = [&](TfrmReadMP3 &frm) {
        EXPECT_EQ(frm.windowTitle(), QStringLiteral("MP3 File 자동읽기 등록정보"));
        EXPECT_EQ(frm.lblMPInfo->text(), QStringLiteral("MP3 File의 정보를 읽습니다. 버튼을 눌러 주십시요. "));
        EXPECT_FALSE(frm.chkMP3PSave->isChecked());
        frm.btnReadMP3->click();
        EXPECT_EQ(frm.ggProcess->value(), 100);
        EXPECT_EQ(frm.lblMPInfo->text(), QStringLiteral("MP3 File 정보 Set가 끝났습니다. 확인 버튼을 눌러 주십시요."));
        EXPECT_TRUE(frm.btnOK->isEnabled());
        // The folder was answered without a slash at its end; the dialog shows it with one, and
        // the saved setting in the next test has it too.
        EXPECT_EQ(frm.odMP3->text(), dir.path() + "/");
        // Taken before OK, to be compared with the caption once the dialog has closed.
        shown = frm.ListLines();
        frm.btnOK->click();
        return frm.result();
    };
    EXPECT_TRUE(cd->ShowPropertyEditor(2));
    EXPECT_EQ(s.folderAsks, 1);
    const QStringList lines = CaptionLines(cd->Caption());
    // Four lines of heading (title, blank, rule, blank) and one line a track: 4 + 3 = 7.
    ASSERT_EQ(lines.size(), 7);
    EXPECT_EQ(lines, shown);
    EXPECT_EQ(lines[0], QStringLiteral("MP3 Files"));
    EXPECT_TRUE(lines[1].isEmpty());
    // Titles "01 Intro", "Second", "Best" (8) and artists "Non Artist", "Band" (10).
    EXPECT_EQ(lines[2], QString(8 + 10 + 18, QLatin1Char('=')));
    EXPECT_TRUE(lines[3].isEmpty());
    // A one-digit number is " 1. ", already wider than its field of 3.
    EXPECT_EQ(lines[4], QStringLiteral(" 1.  01 Intro / Non Artist 0:10:04 "));
    // Title and artist are joined first and then padded as one column, as wide as the longest
    // title, " / " and the longest artist: 8 + 3 + 10 = 21. "Second / Band" has 13 letters, so 8
    // blanks fill it up and one more separates the time. The time ends in two digits of the
    // fraction: 2.612 s reads 0:02:61.
    EXPECT_EQ(lines[5], QStringLiteral(" 2.  Second / Band         0:02:61 "));
    EXPECT_EQ(lines[6], QStringLiteral(" 3.  Best / Non Artist     0:00:99 "));
    // The forced layout; the row distance is left alone.
    EXPECT_EQ(cd->Alignment(), taLeftJustify);
    EXPECT_EQ(cd->Layout(), tlTop);
    EXPECT_TRUE(cd->Transparent());
    EXPECT_FALSE(cd->AutoSize());
    EXPECT_TRUE(cd->WordWrapGubun());
    EXPECT_EQ(cd->WordWrapBase(), 1);
    // Compared as double; 1.5 is exact in binary, so the narrowing from long double loses nothing.
    EXPECT_EQ(double(cd->RowDist()), 1.5);
    EXPECT_EQ(cd->FontName(), QStringLiteral("굴림체"));
    EXPECT_EQ(cd->FontSize(), 9);
    EXPECT_EQ(cd->FontColor(), clBlack);
    EXPECT_TRUE(page.modified);
    EXPECT_FALSE(page.updated.isEmpty());
}

// Opens the dialog three times on one object: the first saves the folder, the second finds it and
// clears it, the third shows that the clearing lasted and is cancelled.
TEST(TrackListObject, FolderSettingRoundTripsThroughTheDialog)
{
    QTemporaryDir dir;
    MakeAlbum(dir);
    SetSavedFolder(false, QString());
    TrackSurface page;
    auto cd = MakeKind<TXQAutoCD>(otAutoCD, page);
    Mp3Script s;
    s.folder = dir.path();
    // Read, tick "MP3 경로저장", OK: the folder is saved.
    s.steps = [&](TfrmReadMP3 &frm) {
        frm.btnReadMP3->click();
        frm.chkMP3PSave->click();
        EXPECT_EQ(frm.odMP3->text(), dir.path() + "/");
        frm.btnOK->click();
        return frm.result();
    };
    ASSERT_TRUE(cd->ShowPropertyEditor(1));
    {
        // The block closes this key object before the next dialog opens, and the values are read
        // afresh after it.
        TRegistry reg(TRootKey::HKEY_CURRENT_USER);
        ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\Software\\Lumitra\\Discora"), false));
        EXPECT_EQ(reg.ReadString(QStringLiteral("MP3Path")), dir.path() + "/");
        EXPECT_TRUE(reg.ReadBool(QStringLiteral("MP3PathSave")));
    }
    // The next dialog opens with it and reads it without asking; unticked, OK.
    s.steps = [&](TfrmReadMP3 &frm) {
        EXPECT_TRUE(frm.chkMP3PSave->isChecked());
        EXPECT_EQ(frm.odMP3->text(), dir.path() + "/");
        frm.btnReadMP3->click();
        EXPECT_EQ(frm.ListLines().size(), 7);
        frm.chkMP3PSave->click();
        frm.btnOK->click();
        return frm.result();
    };
    ASSERT_TRUE(cd->ShowPropertyEditor(2));
    // Still the one question from the first dialog: the second read went to the saved folder
    // without opening the chooser.
    EXPECT_EQ(s.folderAsks, 1);
    {
        TRegistry reg(TRootKey::HKEY_CURRENT_USER);
        ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\Software\\Lumitra\\Discora"), false));
        EXPECT_EQ(reg.ReadString(QStringLiteral("MP3Path")), QString());
        EXPECT_FALSE(reg.ReadBool(QStringLiteral("MP3PathSave")));
    }
    // Starts as true, so the check for false below also proves that the steps ran.
    bool checked = true;
    s.steps = [&](TfrmReadMP3 &frm) {
        checked = frm.chkMP3PSave->isChecked();
        return int(QDialog::Rejected);
    };
    // Set again so that the change to otNone can only come from the cancelled dialog.
    page.tool = otAutoCD;
    const QString caption = cd->Caption();
    EXPECT_FALSE(cd->ShowPropertyEditor(2));
    EXPECT_FALSE(checked);
    // Cancel leaves the object and puts the page back to selection.
    EXPECT_EQ(cd->Caption(), caption);
    EXPECT_EQ(page.tool, otNone);
}

// Leads one dialog through three refusals and then confirms it without a list, and uses a second
// dialog for the column boxes. After each refusal the same dialog has to go on working.
TEST(TrackListObject, DialogMessagesKeepItUsable)
{
    QTemporaryDir album, empty;
    MakeAlbum(album);
    WriteAll(empty.filePath("readme.txt"), "no tracks here");
    TrackSurface page;
    auto cd = MakeKind<TXQAutoCD>(otAutoCD, page);
    Mp3Script s;

    // A saved folder that went away.
    SetSavedFolder(true, album.path() + "/gone/");
    s.folder = empty.path();
    s.steps = [&](TfrmReadMP3 &frm) {
        frm.btnReadMP3->click();
        EXPECT_FALSE(frm.chkMP3PSave->isChecked());
        EXPECT_TRUE(frm.mstrMP3Path.isEmpty());
        // Saving ticked without a folder.
        frm.odMP3->clear();
        // setChecked() changes the box without sending clicked(), unlike the click() used on the
        // boxes elsewhere.
        frm.chkMP3PSave->setChecked(true);
        frm.btnReadMP3->click();
        EXPECT_FALSE(frm.chkMP3PSave->isChecked());
        // A folder without MP3 files.
        frm.btnReadMP3->click();
        EXPECT_EQ(frm.lblMPInfo->text(), QStringLiteral("MP3 File의 정보를 읽습니다. 버튼을 눌러 주십시요. "));
        EXPECT_EQ(frm.ggProcess->value(), 0);
        EXPECT_TRUE(frm.btnReadMP3->isEnabled());
        EXPECT_TRUE(frm.btnOK->isEnabled());
        frm.btnOK->click();
        return frm.result();
    };
    ASSERT_TRUE(cd->ShowPropertyEditor(2));
    QStringList texts;
    for (const MessageRequest &m : s.runner.messages)
        texts << m.text;
    // The whole list is compared, so the order and the number count as well. The first two clicks
    // must stop at their own message: had either gone on to search the empty folder, the last text
    // would appear twice.
    EXPECT_EQ(texts, QStringList({QStringLiteral("저장된 경로가 삭제 되었거나 이동 되었습니다.\r\n"
                                                 "MP3파일이 있는 폴더를 다시 선택해 주십시요"),
                                  QStringLiteral("MP3파일의 경로저장은 폴더를 선택해야 합니다.\r\n"
                                                 "MP3파일이 있는 폴더를 선택해 주시거나,\r\n"
                                                 "MP3 경로저장의 선택을 해제해 주십시요."),
                                  QStringLiteral("선택된 폴더에는 MP3파일이 존재 하지 않습니다.")}));
    // Confirmed without a read: an empty caption in the list's layout.
    EXPECT_TRUE(cd->Caption().isEmpty());
    EXPECT_EQ(cd->FontName(), QStringLiteral("굴림체"));

    // Columns: Artist off, then all off (the message, the list kept).
    SetSavedFolder(false, QString());
    // The runner goes on collecting across dialogs; emptied here, the count of one below belongs
    // to the second dialog alone.
    s.runner.messages.clear();
    s.folder = album.path();
    s.steps = [&](TfrmReadMP3 &frm) {
        // The boxes change nothing before a read.
        frm.chkArtist->click();
        EXPECT_TRUE(frm.ListLines().isEmpty());
        // Ticks the box again, so the read below starts with all three columns on.
        frm.chkArtist->click();
        frm.btnReadMP3->click();
        frm.chkArtist->click();
        const QStringList noArtist = frm.ListLines();
        EXPECT_EQ(noArtist.value(4), QStringLiteral(" 1.  01 Intro 0:10:04 "));
        // Without artists the column is as wide as the longest title, 8: "Second" gets two blanks
        // and then the one before the time.
        EXPECT_EQ(noArtist.value(5), QStringLiteral(" 2.  Second   0:02:61 "));
        frm.chkTitle->click();
        const QStringList timeOnly = frm.ListLines();
        EXPECT_EQ(timeOnly.value(4), QStringLiteral(" 1.             0:10:04 "));
        // Title and Artist are off by now, so this would switch off the last column.
        frm.chkTime->click();
        EXPECT_EQ(s.runner.messages.size(), 1);
        EXPECT_EQ(frm.ListLines(), timeOnly);
        frm.btnCancel->click();
        return frm.result();
    };
    EXPECT_FALSE(cd->ShowPropertyEditor(2));
    ASSERT_EQ(s.runner.messages.size(), 1);
    EXPECT_EQ(s.runner.messages[0].text, QStringLiteral("Title, Artist, Time 중 하나는 체크 되어야 합니다."));
}

// Makes a file vanish between the listing and the reading. The button does both in one click, so
// the steps set up the dialog's state by hand and call the reading part alone.
TEST(TrackListObject, AVanishedOrUnreadableFileIsNamedAndTheReadEndsCleanly)
{
    QTemporaryDir dir;
    MakeAlbum(dir);
    TrackSurface page;
    auto cd = MakeKind<TXQAutoCD>(otAutoCD, page);
    SetSavedFolder(false, QString());
    Mp3Script s;
    s.folder = dir.path();
    s.steps = [&](TfrmReadMP3 &frm) {
        // The folder is listed, then a file goes before it is read.
        frm.mstrMP3Path = dir.path() + "/";
        frm.MP3FileInfo = ListMp3FileNames(frm.mstrMP3Path);
        EXPECT_EQ(frm.MP3FileInfo.size(), 3);
        QFile::remove(dir.filePath("02 Song.MP3"));
        // The flags and the two disabled buttons stand for a read under way. The checks after
        // ReadMP3Infos() then show that a failed read takes this state back itself.
        frm.bMP3Create = frm.mbMPLstCr = true;
        frm.btnReadMP3->setEnabled(false);
        frm.btnOK->setEnabled(false);
        frm.ReadMP3Infos();
        EXPECT_TRUE(frm.btnReadMP3->isEnabled());
        EXPECT_TRUE(frm.btnOK->isEnabled());
        EXPECT_EQ(frm.ggProcess->value(), 0);
        EXPECT_FALSE(frm.bMP3Create);
        // A file shorter than a tag is a track named by its file.
        WriteAll(dir.filePath("02 Song.MP3"), "xyz");
        // An ordinary read in the same dialog after the failed one; seven lines show that nothing
        // of the broken read was left in the list.
        frm.btnReadMP3->click();
        EXPECT_EQ(frm.ListLines().size(), 7);
        // Counted from zero, so this is the second track. Three bytes cannot hold an ID3v1 tag,
        // which takes 128, and the title falls back to the file's name.
        EXPECT_EQ(frm.MP3C.value(1).Song_Title, QStringLiteral("02 Song"));
        frm.btnOK->click();
        return frm.result();
    };
    ASSERT_TRUE(cd->ShowPropertyEditor(2));
    ASSERT_EQ(s.runner.messages.size(), 1);
    // Only the start, the file's name and the end are checked, since the folder between them is a
    // temporary one that differs from run to run.
    EXPECT_TRUE(s.runner.messages[0].text.startsWith(QStringLiteral("MP3 file \r\n")));
    EXPECT_TRUE(s.runner.messages[0].text.contains(QStringLiteral("02 Song.MP3")));
    EXPECT_TRUE(s.runner.messages[0].text.endsWith(QStringLiteral("does not exist!")));
}

TEST(TrackListObject, ProgressStaysInRangeOverAHundredAndTwentyFiles)
{
    QTemporaryDir dir;
    const QByteArray track = Cbr128(3);
    // Numbers padded to three digits, t000 to t119, make the order by name the order by number;
    // t119 is then the last track.
    for (int i = 0; i < 120; ++i)
        WriteAll(dir.filePath(QStringLiteral("t%1.mp3").arg(i, 3, 10, QLatin1Char('0'))), track);
    SetSavedFolder(false, QString());
    TrackSurface page;
    auto cd = MakeKind<TXQAutoCD>(otAutoCD, page);
    Mp3Script s;
    s.folder = dir.path();
    QVector<int> values;
    s.steps = [&](TfrmReadMP3 &frm) {
        // Connected before the click, so the changes made during the read are recorded too.
        QObject::connect(frm.ggProcess, &QProgressBar::valueChanged, [&](int v) { values << v; });
        frm.btnReadMP3->click();
        frm.btnOK->click();
        return frm.result();
    };
    ASSERT_TRUE(cd->ShowPropertyEditor(2));
    ASSERT_FALSE(values.isEmpty());
    EXPECT_EQ(values.back(), 100);
    // The first recorded value is left out of the comparison; from the second on the bar must not
    // fall. Stepping past the first element needs a list that is not empty, which the assertion
    // above ensures.
    EXPECT_TRUE(std::is_sorted(values.begin() + 1, values.end()));
    for (int v : values)
        EXPECT_TRUE(v >= 0 && v <= 100) << v;
    // 120 tracks and the four lines of heading; the last track is therefore at index 123.
    EXPECT_EQ(CaptionLines(cd->Caption()).size(), 124);
    EXPECT_TRUE(CaptionLines(cd->Caption()).value(123).startsWith(QStringLiteral("120.  t119 / Non Artist")));
}

// Goes through the whole life of a placed list: dialog, drawn bounds, editor over the object,
// typing, leaving by a change of focus. A second object is then cancelled in its dialog.
TEST(TrackListObject, DrawnObjectOpensTheDialogThenEditsInPlaceWithAllSelected)
{
    QTemporaryDir dir;
    MakeAlbum(dir);
    SetSavedFolder(false, QString());
    TrackSurface page;
    page.host.show();
    // Qt gives the keyboard focus only to widgets of the active window, and the end of the editing
    // below hangs on a focus change.
    QApplication::setActiveWindow(&page.host);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page.host));
    auto cd = MakeKind<TXQAutoCD>(otAutoCD, page);
    Mp3Script s;
    s.folder = dir.path();
    s.steps = [&](TfrmReadMP3 &frm) {
        frm.btnReadMP3->click();
        frm.btnOK->click();
        return frm.result();
    };
    // The page's placing: mode 1, the drawn bounds, then mode 3.
    ASSERT_TRUE(cd->ShowPropertyEditor(1));
    // The dialog was shown in between and may have taken the activation, so the page's window gets
    // it back before the editor opens.
    QApplication::setActiveWindow(&page.host);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page.host));
    cd->SetObjectBounds(TRect(20, 30, 320, 230));
    cd->SetVisible(true);
    // Both counters go back to zero, so what is counted below comes from mode 3 and not from the
    // dialog or the new bounds.
    page.modifiedWrites = 0;
    page.labelImages = 0;
    // Mode 3 returns false although it opens the editor; the result does not tell whether editing
    // began, EditBox() does.
    EXPECT_FALSE(cd->ShowPropertyEditor(3));
    TXQMemoBox *box = cd->EditBox();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(cd->Editing);
    EXPECT_FALSE(cd->Visible());
    EXPECT_TRUE(page.editing);
    EXPECT_GT(page.modifiedWrites, 0);
    EXPECT_GT(page.labelImages, 0);
    EXPECT_EQ(box->geometry(), QRect(20, 30, 300, 200)); // exactly over the object
    // A text cursor returns its selection with U+2029 between paragraphs and the caption has CR
    // LF, so both are brought to a plain line feed. Equal texts mean that the whole list is
    // selected, its last line end included.
    EXPECT_EQ(box->textCursor().selectedText().replace(QChar::ParagraphSeparator, u'\n'),
              QString(cd->Caption()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    // Typing replaces the whole list; leaving the editor gives the page back.
    QTest::keyClicks(box, QStringLiteral("Side A"));
    // Checked while the editor is still open: the caption follows the typing and does not wait for
    // the editor to close.
    EXPECT_EQ(cd->Caption(), QStringLiteral("Side A"));
    page.modifiedWrites = 0;
    page.elsewhere->setFocus();
    // Lets events still queued by the change of focus run before the state is checked.
    QCoreApplication::processEvents();
    EXPECT_FALSE(cd->Editing);
    EXPECT_TRUE(cd->Visible());
    EXPECT_FALSE(page.editing);
    EXPECT_GT(page.modifiedWrites, 0);
    EXPECT_EQ(cd->EditBox(), nullptr);

    // Cancel on a new object: not kept, and the tool returns to selection.
    auto other = MakeKind<TXQAutoCD>(otAutoCD, page);
    s.steps = [](TfrmReadMP3 &frm) {
        frm.btnCancel->click();
        return frm.result();
    };
    page.tool = otAutoCD;
    EXPECT_FALSE(other->ShowPropertyEditor(1));
    EXPECT_EQ(page.tool, otNone);
    // Other modes do nothing.
    EXPECT_FALSE(other->ShowPropertyEditor(4));
}

// Gives a directory text and a plain label the same settings, prints each on its own page and
// compares the recorded text boxes field by field.
TEST(TrackListObject, DirectoryTextHasNoEditorAndPrintsLikeALabel)
{
    TrackSurface page;
    // A sheet with a hole brings the clip areas into play, which are compared at the end.
    page.sheet = LabelWithHole();
    auto dirText = MakeKind<TXQDF>(otDF, page);
    EXPECT_EQ(dirText->ObjectName(), QStringLiteral("Directory/File 구조"));
    EXPECT_TRUE(dirText->Caption().isEmpty());
    EXPECT_EQ(dirText->Brush().Style(), bsClear);
    auto label = MakeKind<TXQLabel>(otLabel, page);
    // With a scripted runner in place a dialog opened by mistake would be counted, not left
    // waiting for a user.
    ScriptedModalRunner runner;
    ScopedModalRunner scope(runner);
    for (int mode = 1; mode <= 4; ++mode)
        EXPECT_FALSE(dirText->ShowPropertyEditor(mode));
    EXPECT_EQ(runner.dialogCount, 0);

    const QString listing = QStringLiteral("C:\\MUSIC\r\n  01.mp3\r\n  02.mp3\r\n");
    for (TXQCustomLabel *t :
         {static_cast<TXQCustomLabel *>(dirText.get()), static_cast<TXQCustomLabel *>(label.get())}) {
        t->SetCaption(listing);
        t->SetObjectBounds(12, 22, 40, 30);
        t->SetAlignment(taCenter);
        t->SetLayout(tlCenter);
        t->SetWordWrap(true);
        t->SetRowDist(0.5L);
        t->SetTransparent(false);
        t->SetColor(clAqua);
        t->SetFontName(QStringLiteral("돋움"));
        t->SetFontSize(11);
    }
    RecordedPage a, b;
    dirText->Print(a.Canvas(), 3, 4, 0.5L, 0.5L);
    label->Print(b.Canvas(), 3, 4, 0.5L, 0.5L);
    ASSERT_EQ(a.Objects().size(), 1u);
    ASSERT_EQ(b.Objects().size(), 1u);
    const auto *x = a.At<TXQPTextBoxObject>(0);
    const auto *y = b.At<TXQPTextBoxObject>(0);
    // Both must be text boxes; the assertion ends the test before a null pointer is read below.
    ASSERT_TRUE(x && y);
    EXPECT_EQ(x->FCaption, listing);
    EXPECT_EQ(std::tie(x->FX, x->FY, x->FX2, x->FY2, x->FAlignment, x->FLayout, x->FWordBreak),
              std::tie(y->FX, y->FY, y->FX2, y->FY2, y->FAlignment, y->FLayout, y->FWordBreak));
    EXPECT_EQ(x->FCaption, y->FCaption);
    EXPECT_EQ(x->FFont.Name, y->FFont.Name);
    EXPECT_EQ(x->FFont.Size, y->FFont.Size);
    EXPECT_EQ(x->FBrush.Color, y->FBrush.Color);
    EXPECT_EQ(x->FBrush.Style, y->FBrush.Style);
    EXPECT_EQ(double(x->FRowDist), double(y->FRowDist));
    EXPECT_EQ(x->OuterClip.ClipType, y->OuterClip.ClipType);
    EXPECT_EQ(double(x->OuterClip.X1), double(y->OuterClip.X1));
    EXPECT_EQ(double(x->InnerClip.Y2), double(y->InnerClip.Y2));
}

// Writes the rich-text editor, the symbol picker and the track-list dialog
// with a list to /tmp; run by hand (under Xvfb for the real window system).
TEST(TrackListObject, DISABLED_Screenshots)
{
    QTemporaryDir dir;
    MakeAlbum(dir);
    SetSavedFolder(false, QString());
    TrackSurface page;
    Mp3Script s;
    s.folder = dir.path();
    s.steps = [&](TfrmReadMP3 &frm) {
        frm.btnReadMP3->click();
        // Gives the dialog a chance to handle pending layout and paint events before its picture
        // is taken.
        QCoreApplication::processEvents();
        frm.grab().save(QStringLiteral("/tmp/rich_frmReadMP3.png"));
        return int(QDialog::Rejected);
    };
    // The object is a temporary that lives until the end of this statement, long enough for the
    // dialog to close.
    MakeKind<TXQAutoCD>(otAutoCD, page)->ShowPropertyEditor(2);
}
