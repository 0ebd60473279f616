/*
 * Drives the session window through steps that change the product, open, create, save and print
 * designs, and handle merge data, and reports through Fail when the outcome breaks a rule. A
 * step's numbers a, b and c pick its variant by remainder. Dialogs are answered by dialogHook and
 * questions by shared fields such as discardOnQuestion and fileAnswers or by a wrapped
 * runner.onMessage; these are set before the command runs and put back after it, since several
 * hooks hold references to locals. savedPath follows the file of the open design: opening steps
 * set it once the result is checked, and FailingSave removes the folder it names.
 */
#include "session_runner.h"

namespace session::detail {

// Fills in the product dialog and ends it by a real button click, then hands back the dialog's own
// result for a dialogHook to return. A product the dialog does not list is a failure, and the
// dialog is cancelled so that it never confirms some other product.
int Session::AnswerSheetDialog(Tfrm_SelectSheet &sheet, const Product &p, bool landscape, bool cancel)
{
    if (!sheet.LocateSheet(QString::fromUtf8(p.maker), QString::fromUtf8(p.type), QString::fromUtf8(p.code))) {
        Fail("product dialog", QStringLiteral("the dialog does not list %1").arg(QString::fromUtf8(p.code)));
        cancel = true;
    }
    // A product whose orientation box is disabled keeps the orientation the dialog gave it;
    // landscape is ignored there.
    if (sheet.cbLandScape->isEnabled())
        sheet.cbLandScape->setChecked(landscape);
    (cancel ? sheet.btn5 : sheet.btnOK)->click();
    return sheet.result();
}

// Changes the open design's product through the dialog. An odd s.b asks for landscape, and a
// multiple of 3 in s.c cancels: s.c = 6 cancels, s.c = 7 confirms. The outcome is not checked
// here.
void Session::ChangeProduct(const Step &s)
{
    const Product &p = kProducts[size_t(s.a) % std::size(kProducts)];
    // The hook refers to p and s, which end with this call, so it has to be cleared before
    // returning.
    dialogHook = [&](QDialog &dlg) {
        if (auto *sheet = dynamic_cast<Tfrm_SelectSheet *>(&dlg))
            return AnswerSheetDialog(*sheet, p, s.b % 2, s.c % 3 == 0);
        return int(QDialog::Rejected);
    };
    Run("FileSheetChangeCmd");
    dialogHook = nullptr;
}

// Makes one saved design for each entry of kOtherDesigns and keeps the paths for the rest of the
// program run. An empty list means they could not be made, and callers report that as a failure.
// Callers copy or read these files and never open them directly, so a later save cannot change
// what the next step starts from.
QStringList Session::OtherProductFiles()
{
    // Static, because the folder is deleted with its object: the files must last as long as the
    // cached paths do.
    static QTemporaryDir folder;
    static QStringList files;
    if (!files.isEmpty() || !folder.isValid() || !DataModuleReady())
        return files;
    // The maker window below sets up sheet selection of its own, so this global is remembered here
    // and put back once the maker is gone, as frmDM is.
    Tfrm_SelectSheet *const shown = frm_SelectSheet;
    QStringList made;
    // The maker is a second program window, which a program never has: it
    // works with a data module of its own, or its 새로 만들기 would close the
    // merge data the session window is bound to.
    TfrmDM *const sessionModule = frmDM;
    TfrmDM ownModule(TCatalogueFolders{QString(), QString(), mergerun::ProgramFolder()});
    // The module is swapped before the maker is built and declared outside its block, so it
    // outlives the window that works with it.
    frmDM = &ownModule;
    {
        Tfrm_Main maker;
        ownModule.MainWindow = &maker;
        maker.resize(1000, 700);
        maker.show();
        InstallSheetSelection(maker, ownModule);
        // Cancels a product dialog that comes up while the new window's first events run; the
        // three rounds below give posted events, and those they post in turn, time to arrive.
        dialogHook = [&](QDialog &dlg) {
            if (auto *sheet = dynamic_cast<Tfrm_SelectSheet *>(&dlg))
                return AnswerSheetDialog(*sheet, kProducts[0], false, true);
            return int(QDialog::Rejected);
        };
        for (int k = 0; k < 3; ++k)
            QApplication::processEvents();
        for (size_t i = 0; i < std::size(kOtherDesigns); ++i) {
            const OtherDesign &o = kOtherDesigns[i];
            // The index keeps names apart when two entries share a product code: entries 0 and 1
            // of code X become X0.dgf and X1.dgf.
            const QString file = folder.filePath(QStringLiteral("%1%2.dgf").arg(QString::fromUtf8(o.product.code)).arg(i));
            dialogHook = [&](QDialog &dlg) {
                // A dialog with mbFstShow set is cancelled; one without it picks this entry's
                // product.
                if (auto *sheet = dynamic_cast<Tfrm_SelectSheet *>(&dlg))
                    return AnswerSheetDialog(*sheet, o.product, o.landscape, sheet->mbFstShow);
                if (auto *fd = qobject_cast<QFileDialog *>(&dlg)) {
                    fd->selectFile(file);
                    return int(QDialog::Accepted);
                }
                return int(QDialog::Rejected);
            };
            maker.Commands().Execute("FileNewCmd", &maker);
            if (o.object)
                maker.Commands().Execute("XQRectCmd", maker.Action("XQRectCmd"));
            // Only a save that reports success counts towards the full set needed below.
            if (maker.FileSaveAsCmdExecute(&maker))
                made << file;
        }
        dialogHook = nullptr;
        maker.Doc().ForgetNames();
    }
    // The maker was destroyed at the end of the block, so this pointer would dangle.
    ownModule.MainWindow = nullptr;
    frmDM = sessionModule;
    frm_SelectSheet = shown;
    // A partial set is not cached: files stays empty, this call reports failure and the next call
    // tries again from the start.
    if (made.size() == int(std::size(kOtherDesigns)))
        files = made;
    // The maker window took the activation; the session window needs it back before further steps
    // act on it.
    QApplication::setActiveWindow(&w);
    w.activateWindow();
    return files;
}

// Opens a copy of another product's design through the file dialog, giving up unsaved work. The
// copy has a folder of its own, so FailingSave may later remove that folder without touching the
// shared files.
void Session::OpenOtherProduct(const Step &s)
{
    const QStringList files = OtherProductFiles();
    if (files.isEmpty())
        return Fail("open", QStringLiteral("the designs of other products could not be made"));
    const QString copy = NewFolderFile();
    if (!QFile::copy(files[s.a % files.size()], copy))
        return Fail("open", QStringLiteral("the design of another product could not be copied"));
    fileAnswers = QStringList{copy};
    discardOnQuestion = true;
    Run("FileOpenCmd");
    discardOnQuestion = false;
    fileAnswers.clear();
    if (!w.DocumentOpen() || w.Doc().mstrCurrentDGFFile != copy)
        return Fail("open", QStringLiteral("the design of another product did not open"));
    savedPath = copy;
}

// Brings in a design by one of three roads (0 the file dialog, 1 the recent list, 2 a drop) in one
// of four kinds: 0 cut short, 1 a newer version that is declined, 2 a newer version that is
// accepted, 3 unchanged. With s.a = 5 and s.b = 6 the road is 2 and the kind is 2. Kinds 0 and 1
// must leave the open design alone; the others must open.
void Session::OpenByRoad(const Step &s)
{
    const QStringList files = OtherProductFiles();
    if (files.isEmpty())
        return Fail("open", QStringLiteral("the designs of other products could not be made"));
    QByteArray bytes = ReadAll(files[s.a % files.size()]);
    const int kind = s.b % 4, road = s.a % 3;
    // Keeps between one and nine tenths of the file, never the whole: s.c = 4 gives 5 tenths, s.c
    // = 8 gives 9.
    if (kind == 0)
        bytes.truncate(bytes.size() * (s.c % 9 + 1) / 10);
    if (kind == 1 || kind == 2) {
        // Writes 421 low byte first: 165 at offset 48 and 1 at offset 49, as 165 + 1 × 256 = 421.
        bytes[48] = char(421 & 0xFF);
        bytes[49] = char(421 >> 8);
    }
    // A drop takes page files and templates only.
    QString file = NewFolderFile();
    if (road == 2)
        file.replace(QStringLiteral(".dgf"), QStringLiteral(".dgt"));
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return Fail("open", QStringLiteral("the design could not be written"));
    // QFile buffers its writes, so the file has to be closed before the program reads it.
    f.close();
    // Name and page count are taken before the road runs, because the checks afterwards compare
    // with the design that was open then.
    const QString name = w.Doc().mstrCurrentDGFFile;
    const int pagesShown = w.Doc().PageCount();
    closeQuestions = 0;
    discardOnQuestion = true;
    versionAnswer = kind == 1 ? mrNo : mrYes;
    if (road == 0) {
        fileAnswers = QStringList{file};
        Run("FileOpenCmd");
    } else if (road == 1) {
        w.MRUListClick(file);
    } else {
        // The drop lands on the page's viewport; running events afterwards completes whatever it
        // queued before the checks look.
        DropFile(Page()->viewport(), file);
        QApplication::processEvents();
    }
    // All answers go back to their defaults before the first check can return, or the next step
    // would inherit them.
    discardOnQuestion = false;
    versionAnswer = mrYes;
    fileAnswers.clear();
    if (kind < 2) {
        // discardOnQuestion answers a save question but does not hide it: closeQuestions was set
        // to 0 above, so any count here means the program asked before it knew the file could be
        // opened.
        if (closeQuestions)
            return Fail("open", QStringLiteral("a design that cannot be opened asked to save the open one"));
        if (w.Doc().mstrCurrentDGFFile != name || !Page())
            return Fail("open", QStringLiteral("a design that cannot be opened closed the open one"));
        return;
    }
    // A drop reads the file into the page shown: the whole of a current
    // design dropped on the only page is the file's, named by it as 열기
    // opens it; any other takes the name it would have as a design.
    const bool whole = kind == 3 && pagesShown == 1;
    // Only a drop can change the name. A dropped .dgt of kind 2, or of kind 3 with two pages
    // shown, is expected under DgfNameOf(file); kind 3 on a single page keeps the .dgt name.
    const QString opened = road == 2 && !whole ? DgfNameOf(file) : file;
    if (!w.DocumentOpen() || w.Doc().mstrCurrentDGFFile != opened)
        return Fail("open", QStringLiteral("a design brought by road %1 did not open").arg(road));
    savedPath = opened;
    // A newer design read as the current one writes the current version:
    // saved at once, as a user keeps it.
    if (kind == 2 && !Save())
        Fail("open", QStringLiteral("the newer design, opened, does not save"));
}

// Puts a .dgn design beside a different .dgf of the same base name and opens the .dgn. The
// document then carries the .dgf name, so its first save would overwrite a file the user never
// opened and has to ask exactly once. An odd s.a brings the file by a drop, and an odd s.b answers
// the question with yes.
void Session::OpenBeside(const Step &s)
{
    const QStringList files = OtherProductFiles();
    if (files.isEmpty())
        return Fail("open beside", QStringLiteral("the designs of other products could not be made"));
    const QString dgf = NewFolderFile();
    // Drops the four characters of ".dgf", so both files differ in their extension alone.
    const QString dgn = dgf.left(dgf.size() - 4) + QStringLiteral(".dgn");
    // Neighbouring entries are used so that the two files hold different designs: with 3 files,
    // s.c = 5 takes entries 2 and 0.
    if (!QFile::copy(files[s.c % files.size()], dgf) || !QFile::copy(files[(s.c + 1) % files.size()], dgn))
        return Fail("open beside", QStringLiteral("the designs could not be copied"));
    // The user's bytes from before the save; the last two checks tell by them whether the file was
    // replaced.
    const QByteArray users = ReadAll(dgf);
    const int pages = w.pgDesigner->count();
    const bool drop = s.a % 2;
    discardOnQuestion = true;
    if (drop) {
        DropFile(Page()->viewport(), dgn);
        QApplication::processEvents();
    } else {
        fileAnswers = QStringList{dgn};
        Run("FileOpenCmd");
        fileAnswers.clear();
    }
    discardOnQuestion = false;
    if (!w.DocumentOpen() || w.Doc().mstrCurrentDGFFile != dgf)
        return Fail("open beside", QStringLiteral("the design opened beside %1 is not named after it").arg(dgf));
    // Opening through the dialog may change the page count; a drop replaces page content and may
    // not.
    if (drop && w.pgDesigner->count() != pages)
        return Fail("open beside", QStringLiteral("a drop changed the pages from %1 to %2").arg(pages).arg(w.pgDesigner->count()));
    savedPath = dgf;
    replaceQuestions = 0;
    replaceAnswer = s.b % 2 ? mrYes : mrNo;
    const bool saved = w.FileSaveCmdExecute(&w);
    // Put back to yes at once, so that later steps which save over their own files are not
    // refused.
    replaceAnswer = mrYes;
    if (replaceQuestions != 1)
        return Fail("open beside", QStringLiteral("저장 over the user's design asked %1 times").arg(replaceQuestions));
    // Yes needs both a reported success and changed bytes. For no, only the file's bytes are
    // compared and the save's return value is not looked at.
    if (s.b % 2 && (!saved || ReadAll(dgf) == users))
        return Fail("open beside", QStringLiteral("예 did not save over the user's design"));
    if (!(s.b % 2) && ReadAll(dgf) != users)
        Fail("open beside", QStringLiteral("아니요 replaced the user's design"));
}

// Brings in a merge-bound design that was cut short, by the same three roads as OpenByRoad. It
// must neither ask to save the open design nor close it.
void Session::OpenBoundCut(const Step &s)
{
    QString file = NewFolderFile();
    const QByteArray bound = BoundDesignBytes(file, 6 + s.c % 10);
    if (bound.isEmpty())
        return Fail("open cut", QStringLiteral("the bound design could not be written"));
    const int road = s.a % 3;
    if (road == 2) {
        // The whole design was written under the .dgf name; the drop uses a .dgt instead, so the
        // uncut file is removed first. On the other roads the cut bytes overwrite it in place.
        QFile::remove(file);
        file.replace(QStringLiteral(".dgf"), QStringLiteral(".dgt"));
    }
    QFile f(file);
    // Keeps 40 to 99 percent: s.b = 0 keeps 40, s.b = 59 keeps 99, and s.b = 60 starts again at
    // 40. Rounding down means at least one byte is always missing.
    const QByteArray cut = bound.left(bound.size() * (40 + s.b % 60) / 100);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(cut) != cut.size())
        return Fail("open cut", QStringLiteral("the cut design could not be written"));
    f.close();
    const QString name = w.Doc().mstrCurrentDGFFile;
    closeQuestions = 0;
    if (road == 0) {
        fileAnswers = QStringList{file};
        Run("FileOpenCmd");
        fileAnswers.clear();
    } else if (road == 1) {
        w.MRUListClick(file);
    } else {
        DropFile(Page()->viewport(), file);
        QApplication::processEvents();
    }
    if (closeQuestions)
        return Fail("open cut", QStringLiteral("a bound design cut short asked to save the open one"));
    if (w.Doc().mstrCurrentDGFFile != name || !Page())
        return Fail("open cut", QStringLiteral("a bound design cut short closed the open one"));
}

// Makes a new design with Ctrl+N and the first product, and checks that nothing of the old one
// remains: name, orientation and merge data all start afresh. With an odd s.a the old design is
// made unsaved first, so that the save question comes up and is answered by discarding.
void Session::NewDesign(const Step &s)
{
    if (s.a % 2 && !w.AnyPageModified())
        Run("XQRectCmd");
    dialogHook = [](QDialog &dlg) {
        auto *sheet = dynamic_cast<Tfrm_SelectSheet *>(&dlg);
        if (!sheet)
            return int(QDialog::Rejected);
        const Product &p = kProducts[0];
        sheet->LocateSheet(QString::fromUtf8(p.maker), QString::fromUtf8(p.type), QString::fromUtf8(p.code));
        sheet->btnOK->click();
        return sheet->result();
    };
    discardOnQuestion = true;
    w.FormKeyUp(Qt::Key_N, Qt::ControlModifier);
    discardOnQuestion = false;
    dialogHook = nullptr;
    // The new design has no file of its own yet, so FailingSave must take its Save As branch.
    savedPath.clear();
    if (!Page() || w.Doc().mstrCurrentDGFFile != JoinPath(w.Settings.XQDesignDir, QStringLiteral("새 디자인.dgf")))
        return Fail("new", QStringLiteral("새로 만들기 made no new design"));
    if (Page()->PrinterOrientation() != 0 || w.Action("FileSheetScapeCmd")->isChecked())
        return Fail("new", QStringLiteral("the new design is landscape"));
    // Checked from several sides, since each can go stale alone: the member table, the page's own
    // flag, the two data commands and the data module's connection.
    if (w.MemberTableOpen() || Page()->UsedDB() || w.Action("DataCloseCmd")->isEnabled()
        || !w.Action("DataCreateOpenCmd")->isEnabled() || (data.module && data.module->connData1.Connected()))
        Fail("new", QStringLiteral("the new design starts with the old one's merge data"));
}

// Starts a new design over unsaved work and cancels at the save question. The page object, its
// unsaved mark, the bytes a save would write and the window's state must all be as before.
void Session::NewCancelled()
{
    if (!w.AnyPageModified())
        Run("XQRectCmd");
    TXQDesigner *const page = Page();
    const QByteArray bytes = DocumentBytes();
    // Five yes/no readings become five digits, so a failure message shows which one moved: an open
    // member table with a bound page and the rest off reads 11000.
    const auto state = [this] {
        return QStringLiteral("%1%2%3%4%5")
            .arg(w.MemberTableOpen())
            .arg(Page() && Page()->UsedDB())
            .arg(w.pnLeft1->PageUsesData())
            .arg(w.Action("FileSheetScapeCmd")->isChecked())
            .arg(w.Action("DataCloseCmd")->isEnabled());
    };
    const QString before = state();
    dialogHook = [this](QDialog &dlg) {
        auto *sheet = dynamic_cast<Tfrm_SelectSheet *>(&dlg);
        return sheet ? AnswerSheetDialog(*sheet, kProducts[1], false, false) : int(QDialog::Rejected);
    };
    cancelOnQuestion = true;
    Run("FileNewCmd");
    cancelOnQuestion = false;
    dialogHook = nullptr;
    if (Page() != page || !w.AnyPageModified() || DocumentBytes() != bytes || state() != before)
        Fail("new cancelled", QStringLiteral("취소 at the save question changed the design (%1 → %2)")
                                  .arg(before, state()));
}

// Reopens a bound design whose merge file is gone (even s.a) or unreadable (odd s.a), and expects
// it to open without data and still count as saved. The design is saved first, so that closing it
// has nothing to ask. The merge file is put back before the results are checked.
void Session::DataFileMoved(const Step &s)
{
    // A design dropped on the bound page took the dropped file's own
    // binding: the data may be open with no page bound to it.
    if (!w.MemberTableOpen() || !Page() || !Page()->UsedDB() || !Save())
        return;
    // Moved away, or left in place but no longer a file the data module
    // can read: either way the design opens without data.
    const bool damaged = s.a % 2 == 1;
    const QString file = w.Doc().mstrCurrentDGFFile, away = MergeFile() + ".away";
    w.Commands().Execute("FileCloseCmd", &w);
    if (!QFile::rename(MergeFile(), away))
        return Fail("data moved", QStringLiteral("the merge file could not be moved"));
    if (damaged) {
        QFile junk(MergeFile());
        // 16 header bytes, with the ending zero counted by the explicit length, and 4096 filler
        // bytes make 4112. The file begins like an SQLite database but holds none.
        if (!junk.open(QIODevice::WriteOnly) ||
            junk.write(QByteArray("SQLite format 3\0", 16) + QByteArray(4096, '\x5a')) != 4112)
            return Fail("data moved", QStringLiteral("the damaged merge file could not be written"));
    }
    QString asked;
    dialogHook = [&](QDialog &dlg) {
        auto *fd = qobject_cast<QFileDialog *>(&dlg);
        // A request for a data file is refused and its title remembered; any other file dialog is
        // the one for the design. A dialog that is no file dialog is also refused and counts as
        // asking.
        if (!fd || fd->objectName() == QLatin1String("odData") || fd->objectName() == QLatin1String("odAddress")) {
            asked = dlg.windowTitle();
            return int(QDialog::Rejected);
        }
        fd->selectFile(file);
        return int(QDialog::Accepted);
    };
    w.Commands().Execute("FileOpenCmd", &w);
    dialogHook = nullptr;
    // QFile::rename does not overwrite, so whatever stands at the merge file's place has to go
    // first. When nothing is there the remove simply fails, which does no harm.
    QFile::remove(MergeFile());
    QFile::rename(away, MergeFile());
    // The last test covers both cases: with the file gone, an empty asked is the failure; with a
    // damaged file in place, a non-empty one is.
    if (!w.DocumentOpen() || w.Doc().mstrCurrentDGFFile != file || asked.isEmpty() == !damaged)
        return Fail("data moved", QStringLiteral("the design did not open, or the data file was asked for when it was there or not when it was gone"));
    if (w.MemberTableOpen() || w.AnyPageModified())
        Fail("data moved", QStringLiteral("the design without its data file has data or counts as unsaved"));
    savedPath = file;
}

// Runs a command, lets act work on the data manager it brings up, and returns how many managers
// appeared. Zero means the command led to none, and callers then skip their checks. act has to
// leave the dialog with a result, because that result is passed on as the answer.
int Session::WithDataManager(const char *command, const std::function<void(TfrmDataManager &)> &act)
{
    int managers = 0;
    dialogHook = [&](QDialog &dlg) {
        auto *m = dynamic_cast<TfrmDataManager *>(&dlg);
        if (!m)
            return int(QDialog::Rejected);
        ++managers;
        m->show();
        act(*m);
        return m->result();
    };
    Run(command);
    dialogHook = nullptr;
    // A window manager gives the main window back its activation when the
    // data manager closes; offscreen nothing does.
    w.activateWindow();
    QApplication::processEvents();
    return managers;
}

void Session::DataManagerClose()
{
    const int managers = WithDataManager("DataCreateOpenCmd", [](TfrmDataManager &m) {
        // The two names differ in their third letter as well as in their underscores; they are
        // matched as text and have to stay exactly as written.
        m.MenuClick(QStringLiteral("lblLM1__9"));
        m.MenuClick(QStringLiteral("lbmLM1_9"));
    });
    if (!managers)
        return;
    if (w.MemberTableOpen() || (Page() && Page()->UsedDB()) || w.pnLeft1->PageUsesData())
        Fail("data manager close", QStringLiteral("a page stayed bound after the data manager's 자료닫기"));
}

// Takes unsaved work to the data manager's hand-over, answers yes to saving first, then cancels. A
// design that still has the new-design name must keep its content, as its save did not happen. An
// odd s.a hands over to a new design, an even one to the current design.
void Session::HandOverUnsaved(const Step &s)
{
    if (!w.DocumentOpen() || !DataModuleReady())
        return;
    if (w.MemberTableOpen())
        Run("DataCloseCmd");
    if (!w.AnyPageModified())
        Run("XQRectCmd");
    const bool unnamed = IsNewDesignName(w.Doc().mstrCurrentDGFFile);
    const QByteArray before = DocumentBytes();
    bool asked = false;
    // A copy, not a reference: the new handler passes other messages on to it, and reading
    // runner.onMessage there would call itself without end.
    const auto onMessage = runner.onMessage;
    runner.onMessage = [&](const MessageRequest &m) {
        if (m.text.endsWith(QStringLiteral("먼저 저장하시겠습니까?"))) {
            asked = true;
            return int(mrYes);
        }
        return onMessage(m);
    };
    const int managers = ThroughDataManager("hand-over", false, s.a % 2, [&](TfrmSetFieldPos &place) {
        (s.a % 2 ? place.rbNewDesign : place.rbCurrentDesign)->setChecked(true);
        place.btnSelectSheet->click();
        place.btnCancel->click();
        return place.result();
    });
    runner.onMessage = onMessage;
    if (managers <= 0)
        return;
    // Tested only for an unnamed design that was really asked about; for a named one the yes can
    // save the work, after which replacing it is allowed.
    if (unnamed && asked && DocumentBytes() != before)
        Fail("hand-over", QStringLiteral("unsaved work was replaced although its save did not happen"));
}

// Opens the settings and presses OK with nothing altered. It makes no check of its own.
void Session::ConfirmSettings()
{
    dialogHook = [](QDialog &dlg) {
        if (auto *env = dynamic_cast<TfrmEnvironment *>(&dlg)) {
            env->btnOK->click();
            return env->result();
        }
        return int(QDialog::Rejected);
    };
    Run("FileEnvironmentCmd");
    dialogHook = nullptr;
}

// Clicks a button of the left panel. Under Reach::User its section is opened first, and the click
// is skipped if the section stays closed or the page uses data, since a user could not reach the
// button then. Any other reach clicks it directly.
void Session::PageButton(const char *name)
{
    if (reach == Reach::User) {
        if (!w.pnLeft1->IsOpen(TLeftFunctionPanel::LabelSheet))
            w.pnLeft1->HeaderClicked(TLeftFunctionPanel::LabelSheet);
        if (!w.pnLeft1->IsOpen(TLeftFunctionPanel::LabelSheet) ||
            (w.pnLeft1->PageUsesData && w.pnLeft1->PageUsesData()))
            return;
    }
    if (auto *b = w.pnLeft1->findChild<QToolButton *>(QString::fromLatin1(name)))
        b->click();
}

// Prints to PDF, moves to another label and perhaps another page, and prints again: what is shown
// on screen must not affect the paper. When no member is bound, the print must be refused instead.
void Session::PrintTwice(const Step &s)
{
    if (NoMemberBound()) {
        RefusedForNoMember("print");
        return;
    }
    const QString first = PrintPdf(QStringLiteral("first.pdf"));
    if (first.isEmpty())
        return Fail("print", QStringLiteral("printing to PDF did not print"));
    const jobtest::PdfLook a = jobtest::LookOf(first, 40);
    ClickLabel(s.a);
    if (w.pgDesigner->count() > 1)
        w.pgDesigner->setCurrentIndex(s.b % w.pgDesigner->count());
    const QString second = PrintPdf(QStringLiteral("second.pdf"));
    if (second.isEmpty())
        return Fail("print", QStringLiteral("printing to PDF did not print"));
    // Both looks are taken with the same second argument, or they could not be compared. Text is
    // compared first because its message says more; pixels matter only when the texts agree.
    const jobtest::PdfLook b = jobtest::LookOf(second, 40);
    if (a.text != b.text)
        Fail("print", QStringLiteral("the printout's text depends on the shown label or page: [%1] / [%2]")
                          .arg(a.text.join('|'), b.text.join('|')));
    else if (a.pages != b.pages)
        Fail("print", QStringLiteral("the printout's pixels depend on the shown label or page"));
}

// A save must succeed, clear the unsaved mark and switch the Save command off.
void Session::SaveStep()
{
    if (!Save())
        return Fail("save", QStringLiteral("a save into an existing folder failed"));
    if (w.AnyPageModified() || w.Action("FileSaveCmd")->isEnabled())
        Fail("save", QStringLiteral("after a save the document still counts as unsaved"));
}

// Makes a save fail and checks that it says so and that unsaved work still counts as unsaved. A
// design with a file loses its folder first; one without is sent to a folder that does not exist.
void Session::FailingSave()
{
    const bool unsaved = w.AnyPageModified();
    if (!savedPath.isEmpty()) {
        // The folder goes away between the edit and the save.
        QDir(QFileInfo(savedPath).path()).removeRecursively();
        if (w.FileSaveCmdExecute(&w))
            return Fail("failed save", QStringLiteral("a save into a removed folder reported success"));
    } else {
        // The growing number gives a new folder name each time, gone1, then gone2, and none of
        // them is created.
        fileAnswers = QStringList{work.filePath(QStringLiteral("gone%1/doc.dgf").arg(++folders))};
        if (w.FileSaveAsCmdExecute(&w))
            return Fail("failed save", QStringLiteral("a save into a missing folder reported success"));
    }
    // Applies only if there was unsaved work before: a document that counted as saved has no mark
    // to lose.
    if (unsaved && (!w.AnyPageModified() || !w.Action("FileSaveCmd")->isEnabled()))
        Fail("failed save", QStringLiteral("a failed save marked the document saved (Save %1)")
                                .arg(w.Action("FileSaveCmd")->isEnabled() ? "on" : "off"));
}

} // namespace session::detail

namespace session::detail {

// Drops a merge-bound template on the shown page. Only a design with a single page in use may take
// the binding; among several pages it must be left out. The count is taken before the drop, since
// the drop itself could alter it.
void Session::DropBound(const Step &s)
{
    const QString dgf = NewFolderFile();
    if (BoundDesignBytes(dgf, 6 + s.a % 10).isEmpty())
        return Fail("drop bound", QStringLiteral("the bound design could not be written"));
    // A drop takes page files and templates only.
    QString dgt = dgf;
    dgt.replace(QStringLiteral(".dgf"), QStringLiteral(".dgt"));
    if (!QFile::rename(dgf, dgt))
        return Fail("drop bound", QStringLiteral("the bound design could not be named a template"));
    const int pages = int(PagesInUse().size());
    discardOnQuestion = true;
    DropFile(Page()->viewport(), dgt);
    QApplication::processEvents();
    discardOnQuestion = false;
    const bool bound = Page() && Page()->UsedDB();
    if (pages > 1 && bound)
        Fail("drop bound", QStringLiteral("a bound design took a page among %1").arg(pages));
    else if (pages == 1 && !bound)
        Fail("drop bound", QStringLiteral("a bound design dropped on the only page did not take it"));
    else if (pages == 1)
        savedPath = dgt; // the document is the file dropped now
}

// Starts a wizard from the new-design dialog and cancels it. An even s.a takes the data wizard,
// which closes the open design and must leave no data behind; an odd one takes the link wizard,
// which must leave the open design as it was.
void Session::WizardCancelled(const Step &s)
{
    const bool dataWizard = s.a % 2 == 0;
    QString shown = MergeFile();
    // Uses the session's merge file, or the address book workbook when s.b is odd or there is no
    // merge file. The workbook is copied into the work folder once and reused.
    if (s.b % 2 || !QFileInfo::exists(shown)) {
        shown = work.filePath(QStringLiteral("마법사.xlsx"));
        if (!QFileInfo::exists(shown) && !QFile::copy(mergerun::Fixture("foreign/주소록.xlsx"), shown))
            return Fail("wizard", QStringLiteral("the address book could not be copied"));
    }
    int wizards = 0, sheets = 0;
    QStringList seen;
    dialogHook = [&](QDialog &dlg) {
        // The class names of all dialogs met go into the failure message, which shows where the
        // road went if no wizard came up.
        seen << QString::fromLatin1(dlg.metaObject()->className());
        if (auto *sheet = dynamic_cast<Tfrm_SelectSheet *>(&dlg)) {
            // The product dialog the start posts may come up while the
            // wizard's road lets events run: that one is closed.
            if (sheets++)
                return int(QDialog::Rejected);
            const Product &p = kProducts[0];
            sheet->LocateSheet(QString::fromUtf8(p.maker), QString::fromUtf8(p.type), QString::fromUtf8(p.code));
            (dataWizard ? sheet->btnDataWizard : sheet->btnDataLinkWizard)->click();
            // Only mrCancel is passed on; any other result becomes a rejection, so this road never
            // confirms a product.
            return sheet->result() == mrCancel ? sheet->result() : int(QDialog::Rejected);
        }
        if (auto *fd = qobject_cast<QFileDialog *>(&dlg)) {
            fd->selectFile(shown);
            return int(QDialog::Accepted);
        }
        if (auto *wizard = dynamic_cast<TfrmWizardData *>(&dlg)) {
            ++wizards;
            wizard->show();
            return int(QDialog::Rejected);
        }
        if (auto *link = dynamic_cast<TfrmDataWizard *>(&dlg)) {
            ++wizards;
            link->show();
            link->btn1->click();
            // Now and then its field step, which binds the page, before the cancel.
            if (s.c % 5 == 4)
                link->btnSelectField->click();
            return int(QDialog::Rejected);
        }
        return int(QDialog::Rejected);
    };
    // A cancelled 자료연동 마법사 leaves the open design as it was: what a
    // save writes, and whether it counts as saved.
    const bool linkOverDesign = !dataWizard && w.DocumentOpen();
    const QByteArray bytesBefore = linkOverDesign ? DocumentBytes() : QByteArray();
    const bool unsavedBefore = w.AnyPageModified();
    // Unsaved work is given up, whichever question asks.
    const auto answer = runner.onMessage;
    // Holds a reference to the local answer, so the handler must be put back before this method
    // returns.
    runner.onMessage = [&answer](const MessageRequest &m) {
        return m.text.contains(QStringLiteral("먼저 저장하시겠습니까?")) ? int(mrNo) : answer(m);
    };
    Run("FileNewCmd");
    runner.onMessage = answer;
    dialogHook = nullptr;
    // The wizards were shown as windows of their own: the main window is
    // the active one again, as after the user closes them.
    QApplication::setActiveWindow(&w);
    w.activateWindow();
    if (linkOverDesign && w.DocumentOpen() && DocumentBytes() != bytesBefore)
        return Fail("wizard", QStringLiteral("a cancelled 자료연동 마법사 changed what a save writes (%1)")
                                  .arg(Difference(bytesBefore, DocumentBytes())));
    if (linkOverDesign && w.AnyPageModified() != unsavedBefore)
        return Fail("wizard", QStringLiteral("a cancelled 자료연동 마법사 made the design count as %1")
                                  .arg(unsavedBefore ? "saved" : "unsaved"));
    // The count is tested for the data wizard only; the link wizard is judged by its effect on the
    // open design.
    if (dataWizard && wizards != 1)
        return Fail("wizard", QStringLiteral("자료마법사 showed %1 wizards (%2)").arg(wizards).arg(seen.join(QLatin1Char(','))));
    if (dataWizard && w.DocumentOpen())
        return Fail("wizard", QStringLiteral("자료마법사 left the design it closed open"));
    if (dataWizard && (w.MemberTableOpen() || !w.Doc().mstrCurrentDGFFile.isEmpty() || !w.mstrCurrentMDBFile().isEmpty()
                       || (data.module && data.module->connData1.Connected())))
        return Fail("wizard", QStringLiteral("a cancelled 자료마법사 left data open (%1)").arg(w.mstrCurrentMDBFile()));
    CheckBinding();
    if (!failure.isEmpty() || w.DocumentOpen())
        return;
    // The session goes on with a new design of its product.
    savedPath.clear();
    // Later steps need a page, so a session left without a design gets one. With s.a = 0 NewDesign
    // adds no rectangle first, and its own checks still apply.
    NewDesign(Step{Op::New, 0, 0, 0});
}

} // namespace session::detail
