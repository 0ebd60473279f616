// The document of the main window end to end: new, drawing, save as, close,
// reopening from the recent list, pages, the save question and write faults.
#include "document_commands_fixture.h"


TEST_F(DocumentCommandsTest, NewDrawSaveCloseAndReopenFromTheRecentList)
{
    Tfrm_Main w;
    Install(w);
    w.resize(1000, 700);
    w.show();
    NewWithTwoShapes(w);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Lumitra Plakato 8 [새 디자인.dgf]"));
    EXPECT_TRUE(w.Action("FileSaveCmd")->isEnabled());
    const std::vector<long double> where = testsupport::PlacesOnLabel(*w.CurrentDesigner());

    // Ctrl+S on the new design asks for a name first.
    const QString file = Path("label.dgf");
    answers << file;
    ASSERT_TRUE(w.FormKeyUp(Qt::Key_S, Qt::ControlModifier));
    ASSERT_EQ(dialogTitles, QStringList{QStringLiteral("디자인 파일 저장")});
    ASSERT_TRUE(QFileInfo(file).isFile());
    EXPECT_FALSE(w.AnyPageModified());
    EXPECT_FALSE(w.Action("FileSaveCmd")->isEnabled());
    EXPECT_EQ(w.MRUList.Items().value(0), file);
    const QByteArray written = ReadAll(file);
    EXPECT_EQ(ReadDesignFileHead(written).Kind, TDesignFileKind::Container);

    w.Commands().Execute("FileCloseCmd", &w);
    EXPECT_EQ(w.Doc().mnDesignerCnt, 0);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Lumitra Plakato 8"));
    EXPECT_TRUE(runner.messages.isEmpty()); // nothing unsaved: no question

    // The recent entry of the file menu opens it again.
    QAction *entry = nullptr;
    for (QAction *a : w.mnuRecent->actions())
        if (a->objectName() == QLatin1String("recentEntry"))
            entry = a;
    ASSERT_NE(entry, nullptr);
    entry->trigger();
    ASSERT_EQ(w.Doc().mnDesignerCnt, 1);
    TXQDesigner *d = w.CurrentDesigner();
    EXPECT_EQ(d->Sheet().CodeName, QStringLiteral("LS-3107"));
    EXPECT_EQ(d->SheetInfo().LabelRows, 3);
    EXPECT_EQ(d->SheetInfo().LabelCols, 7);
    ASSERT_EQ(d->ObjectCount(), 2);
    const std::vector<long double> back = testsupport::PlacesOnLabel(*d);
    ASSERT_EQ(back.size(), where.size());
    for (size_t i = 0; i < back.size(); ++i)
        EXPECT_NEAR(double(back[i]), double(where[i]), 1e-6) << i;
    EXPECT_EQ(d->Objects()[0]->ObjectType(), otRect);
    EXPECT_EQ(d->Objects()[1]->ObjectType(), otEllipse);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Lumitra Plakato 8 [label.dgf]"));
    EXPECT_EQ(w.findChild<QLabel *>("lbl_MainMenu_FileName")->text(), QStringLiteral(" [label.dgf]"));
    EXPECT_FALSE(d->Modified());
    EXPECT_FALSE(w.Action("FileSaveCmd")->isEnabled());

    // Saved again unchanged, the file is the same byte for byte.
    ASSERT_TRUE(w.FileSaveCmdExecute(&w));
    EXPECT_EQ(ReadAll(file), written);
    EXPECT_EQ(dialogTitles.size(), 1); // a named document saves without the dialog
}

// Every shape the palette places, dragged about the page, is written again
// byte for byte after the design is closed and opened. The page keeps
// absolute millimetres and the file offsets from the label outline, so some
// of these places do not come back through outline + offset - outline.
TEST_F(DocumentCommandsTest, PaletteShapesKeepTheirBytesThroughSaveOpenAndSave)
{
    Tfrm_Main w;
    Install(w);
    w.resize(1000, 700);
    w.show();
    w.Commands().Execute("FileNewCmd", w.Action("FileNewCmd"));
    ASSERT_TRUE(w.CurrentPageShowsOutline());
    TXQDesigner *d = w.CurrentDesigner();
    QWidget *vp = d->viewport();
    auto mouse = [vp](QEvent::Type type, QPoint at) {
        QMouseEvent e(type, at, vp->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(vp, &e);
    };
    const char *const tools[] = {"XQRectCmd",  "XQRoundRectCmd", "XQCircleCmd",
                                 "XQLineCmd",  "XQArrowCmd",     "XQGradRectCmd"};
    int n = 0;
    for (const char *tool : tools)
        for (int i = 0; i < 8; ++i, ++n) {
            w.Commands().Execute(tool, w.Action(tool));
            ASSERT_EQ(d->ObjectCount(), n + 1) << tool;
            const TXQGraphic *o = d->Objects().last();
            const QPoint from(o->Left() + o->Width() / 2, o->Top() + o->Height() / 2);
            const QPoint to(60 + n * 61 % 880, 60 + n * 47 % 560);
            mouse(QEvent::MouseButtonPress, from);
            mouse(QEvent::MouseMove, (from + to) / 2);
            mouse(QEvent::MouseMove, to);
            mouse(QEvent::MouseButtonRelease, to);
        }
    const TOutlineOrigin before{d->Sheet().LeftMM(), d->Sheet().TopMM()};
    QVector<long double> offsets;
    for (const TXQGraphic *o : d->Objects())
        offsets << o->LeftMM() - before.Left << o->TopMM() - before.Top;

    const QString first = Path("first.dgf");
    answers << first;
    ASSERT_TRUE(w.FileSaveAsCmdExecute(&w));
    w.Commands().Execute("FileCloseCmd", &w);
    // Opened in a wider window, the outline lies elsewhere on the page.
    w.resize(1240, 700);
    answers << first;
    w.Commands().Execute("FileOpenCmd", &w);
    d = w.CurrentDesigner();
    ASSERT_EQ(d->ObjectCount(), n);
    const TOutlineOrigin after{d->Sheet().LeftMM(), d->Sheet().TopMM()};
    // Some offsets do not come back through the new outline by arithmetic.
    int inexact = 0;
    for (int i = 0; i < offsets.size(); ++i) {
        const long double origin = i % 2 ? after.Top : after.Left;
        inexact += (origin + offsets[i]) - origin != offsets[i];
    }
    EXPECT_GT(inexact, 0);
    const QString second = Path("second.dgf");
    answers << second;
    ASSERT_TRUE(w.FileSaveAsCmdExecute(&w));
    const QByteArray a = ReadAll(first), b = ReadAll(second);
    ASSERT_FALSE(a.isEmpty());
    EXPECT_EQ(a.size(), b.size());
    for (int i = 0; i < std::min(a.size(), b.size()); ++i)
        ASSERT_EQ(a[i], b[i]) << "first difference at byte " << i;
}

TEST_F(DocumentCommandsTest, PagesAreAddedToTenDeletedByTagAndSwitchedByTag)
{
    Tfrm_Main w;
    Install(w);
    w.Commands().Execute("FileNewCmd", &w);
    QToolButton *add = w.pnLeft1->findChild<QToolButton *>("vgmgImage2");
    QToolButton *del = w.pnLeft1->findChild<QToolButton *>("vgmgImage3");
    ASSERT_TRUE(add && del);
    for (int i = 1; i < 10; ++i)
        add->click();
    EXPECT_EQ(w.pgDesigner->count(), 10);
    EXPECT_TRUE(runner.messages.isEmpty());
    add->click();
    EXPECT_EQ(w.pgDesigner->count(), 10);
    ASSERT_EQ(runner.messages.size(), 1);
    EXPECT_EQ(runner.messages[0].text, QStringLiteral("새로운 페이지는 10페이지 이상 생성할 수 없습니다."));
    // Every added page took page 0's sheet.
    for (int i = 1; i < 10; ++i)
        EXPECT_EQ(w.Doc().xqDesigner[i]->SheetInfo().LabelRows, 3) << i;

    // Delete the page of slot 4 (fifth tab); Yes.
    runner.messages.clear();
    w.pnLeft1->pgPrvSheet->setCurrentIndex(4);
    EXPECT_EQ(w.Doc().mnCurrDesigner, 4);
    del->click();
    ASSERT_EQ(runner.messages.size(), 1);
    EXPECT_EQ(runner.messages[0].text, QStringLiteral("삭제된 페이지는 되돌릴 수 없습니다. 삭제하시겠습니까?"));
    EXPECT_EQ(w.pgDesigner->count(), 9);
    EXPECT_FALSE(w.Doc().xqChkArray[4]);
    // The next page takes slot 10, its tab counts slots.
    add->click();
    EXPECT_EQ(w.Doc().mnDesignerCnt, 11);
    EXPECT_EQ(w.pgDesigner->tabText(9), QStringLiteral("11 Page"));
    EXPECT_EQ(w.pnLeft1->pgPrvSheet->tabText(9), QStringLiteral("11P"));
    // The tab at position 4 is slot 5 now: the Tag, not the position, chooses.
    w.pgDesigner->setCurrentIndex(4);
    EXPECT_EQ(w.Doc().mnCurrDesigner, 5);
    EXPECT_EQ(w.pnLeft1->pgPrvSheet->currentIndex(), 4);

    // Slot 0 cannot be deleted.
    runner.messages.clear();
    w.pgDesigner->setCurrentIndex(0);
    del->click();
    ASSERT_EQ(runner.messages.size(), 1);
    EXPECT_EQ(runner.messages[0].text, QStringLiteral("첫번째 페이지는 삭제하실 수 없습니다."));
    EXPECT_EQ(w.pgDesigner->count(), 10);
}

// The pages of an opened design keep their labels apart: a label looked at
// and left lies in its page's own folder, which deleting another page leaves
// alone, so the third page still shows its third label as saved.
TEST_F(DocumentCommandsTest, DeletingAPageOfAnOpenedDesignLeavesTheOtherPagesLabels)
{
    Tfrm_Main w;
    ShowInstalled(w);
    w.Commands().Execute("FileNewCmd", w.Action("FileNewCmd"));
    w.AddPageClick();
    w.AddPageClick();
    ASSERT_EQ(w.pgDesigner->count(), 3);
    // Two rectangles on label 3 of the second page, three on label 3 of the third.
    for (int slot : {1, 2}) {
        w.SelectPageAt(slot);
        w.xqPrvLabel[slot]->SelectLabel(3);
        for (int i = 0; i <= slot; ++i)
            w.Commands().Execute("XQRectCmd", w.Action("XQRectCmd"));
        w.xqPrvLabel[slot]->SelectLabel(1);
    }
    answers << Path("labels.dgf");
    ASSERT_TRUE(w.FileSaveAsCmdExecute(&w));
    w.Commands().Execute("FileCloseCmd", &w);

    answers << Path("labels.dgf");
    w.Commands().Execute("FileOpenCmd", &w);
    ASSERT_EQ(w.pgDesigner->count(), 3);
    EXPECT_NE(QDir::cleanPath(w.Doc().xqDesigner[1]->TempDir()).toStdString(),
              QDir::cleanPath(w.Doc().xqDesigner[2]->TempDir()).toStdString());
    // Label 3 of either page looked at and left: its design goes to its file.
    for (int slot : {1, 2}) {
        w.SelectPageAt(slot);
        w.xqPrvLabel[slot]->SelectLabel(3);
        ASSERT_EQ(w.Doc().xqDesigner[slot]->ObjectCount(), slot + 1);
        w.xqPrvLabel[slot]->SelectLabel(1);
    }
    w.SelectPageAt(1);
    runner.messages.clear();
    w.DeletePageClick();
    ASSERT_EQ(runner.messages.size(), 1);
    ASSERT_EQ(w.pgDesigner->count(), 2);
    w.SelectPageAt(1);
    ASSERT_EQ(w.Doc().mnCurrDesigner, 2);
    w.xqPrvLabel[2]->SelectLabel(3);
    EXPECT_EQ(w.CurrentDesigner()->ObjectCount(), 3);
    EXPECT_EQ(runner.messages.size(), 1);
}

TEST_F(DocumentCommandsTest, PasteToAllPagesOnAMixedSheetIsRefusedWithoutAQuestion)
{
    Tfrm_Main w;
    Install(w);
    w.Commands().Execute("FileNewCmd", &w);
    TXQSheetInfo mixed = labeltest::A4Labels3x7().SheetInfo;
    labeltest::MakeTwoMixedLabels(mixed);
    labeltest::PutSheetInfo(*w.CurrentDesigner(), mixed);
    w.pnLeft1->findChild<QToolButton *>("vgmgImage5")->click();
    ASSERT_EQ(runner.messages.size(), 1);
    EXPECT_EQ(runner.messages[0].text, QStringLiteral("복합라벨은 전체 붙여넣기 기능을 지원하지 않습니다."));
    EXPECT_EQ(runner.messages[0].buttons, TMsgButtons::OK);
}

TEST_F(DocumentCommandsTest, AModifiedPageThatIsNotCurrentKeepsSaveEnabled)
{
    Tfrm_Main w;
    Install(w);
    NewSavedAs(w, "a.dgf", false);
    w.pnLeft1->findChild<QToolButton *>("vgmgImage2")->click();
    EXPECT_TRUE(w.Action("FileSaveCmd")->isEnabled()); // the new page is modified
    w.pgDesigner->setCurrentIndex(0);
    EXPECT_FALSE(w.CurrentDesigner()->Modified());
    EXPECT_TRUE(w.Action("FileSaveCmd")->isEnabled());
    w.SetFileMenuEnabled();
    EXPECT_TRUE(w.Action("FileSaveCmd")->isEnabled());
}

TEST_F(DocumentCommandsTest, CancelInTheSaveQuestionKeepsTheDocumentForEverySender)
{
    Tfrm_Main w;
    Install(w);
    NewWithTwoShapes(w);
    TXQDesigner *before = w.CurrentDesigner();
    runner.onMessage = [](const MessageRequest &) { return int(mrCancel); };
    // Menu, tool button (an action too) and the window's key alike.
    for (QObject *sender : {static_cast<QObject *>(w.Action("FileNewCmd")), static_cast<QObject *>(&w)}) {
        w.FileNewCmdExecute(sender);
        EXPECT_EQ(w.CurrentDesigner(), before);
        EXPECT_EQ(before->ObjectCount(), 2);
    }
    w.Commands().Execute("FileCloseCmd", w.Action("FileCloseCmd"));
    EXPECT_EQ(w.CurrentDesigner(), before);
    EXPECT_EQ(Count(runner.messages, kSaveQuestion), 3);

    // New then Cancel in the sheet dialog: nothing asked, nothing changes.
    runner.messages.clear();
    sheetResult = mrCancel;
    w.Commands().Execute("FileNewCmd", &w);
    EXPECT_EQ(w.CurrentDesigner(), before);
    EXPECT_TRUE(runner.messages.isEmpty());

    // No throws the work away and the new document is made.
    sheetResult = mrOk;
    runner.onMessage = [](const MessageRequest &) { return int(mrNo); };
    w.Commands().Execute("FileNewCmd", &w);
    EXPECT_EQ(w.CurrentDesigner()->ObjectCount(), 0);
    EXPECT_FALSE(w.AnyPageModified());
}

TEST_F(DocumentCommandsTest, RefusingAnOverwriteShowsSaveAsAgain)
{
    Tfrm_Main w;
    Install(w);
    NewWithTwoShapes(w);
    const QString taken = Path("taken.dgf");
    {
        QFile f(taken);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("mine");
    }
    int asked = 0;
    runner.onMessage = [&asked](const MessageRequest &m) {
        ++asked;
        EXPECT_EQ(m.text, QStringLiteral("'taken.dgf' 파일이 이미 존재합니다. 덮어쓰시겠습니까?"));
        return int(mrNo);
    };
    answers << taken << Path("other.dgf");
    ASSERT_TRUE(w.FileSaveAsCmdExecute(&w));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(dialogTitles.size(), 2);
    EXPECT_EQ(ReadAll(taken), QByteArray("mine"));
    EXPECT_TRUE(QFileInfo(Path("other.dgf")).isFile());
    EXPECT_EQ(w.Doc().mstrCurrentDGFFile, Path("other.dgf"));
}

TEST_F(DocumentCommandsTest, AFailedWriteKeepsTheOldFileTheMessageAndTheModifiedPage)
{
    Tfrm_Main w;
    Install(w);
    const QString file = Path("kept.dgf");
    NewSavedAs(w, "kept.dgf", true);
    const QByteArray old = ReadAll(file);
    for (int i = 0; i < 20; ++i)
        w.Commands().Execute("XQRectCmd", w.Action("XQRectCmd"));
    EXPECT_EQ(w.CurrentDesigner()->ObjectCount(), 22);
    ASSERT_TRUE(w.AnyPageModified());
    {
        // The device takes a few bytes less than the new file needs, then fails.
        ScopedFileSizeLimit limit(old.size() + 64);
        EXPECT_FALSE(w.FileSaveCmdExecute(&w));
    }
    EXPECT_EQ(ReadAll(file), old);
    EXPECT_EQ(Count(runner.messages, QStringLiteral("디자인 파일을 저장 하는중 에러가 발생했습니다.")), 1);
    EXPECT_TRUE(w.AnyPageModified());
    EXPECT_TRUE(w.Action("FileSaveCmd")->isEnabled());
    // A read-only folder, for users other than root.
    if (geteuid() != 0) {
        ASSERT_EQ(chmod(QFile::encodeName(files.path()).constData(), 0500), 0);
        EXPECT_FALSE(w.FileSaveCmdExecute(&w));
        chmod(QFile::encodeName(files.path()).constData(), 0700);
        EXPECT_EQ(ReadAll(file), old);
    }
    // Save As failing reports the same and keeps the name.
    answers << Path("other.dgf");
    {
        ScopedFileSizeLimit limit(64);
        EXPECT_FALSE(w.FileSaveAsCmdExecute(&w));
    }
    EXPECT_EQ(Count(runner.messages, QStringLiteral("디자인 파일을 저장 하는중 에러가 발생했습니다.")), 2);
    EXPECT_EQ(w.Doc().mstrCurrentDGFFile, file);
}

// The layer files of the page are written to the run's own folder before the
// document; these faults strike only the document's final write, after every
// page was already put into it.
TEST_F(DocumentCommandsTest, AWriteFailingAtTheEndKeepsTheEditsUnsaved)
{
    Tfrm_Main w;
    Install(w);
    QDir(files.path()).mkdir("gone");
    const QString file = Path("gone/label.dgf");
    answers << file;
    NewWithTwoShapes(w);
    ASSERT_TRUE(w.FileSaveAsCmdExecute(&w));
    const QByteArray saved = ReadAll(file);

    const struct {
        const char *fault;
        std::function<void()> arrange;
        std::function<void()> restore;
    } faults[] = {
        {"folder removed", [&] { ASSERT_TRUE(QDir(Path("gone")).removeRecursively()); },
         [&] { QDir(files.path()).mkdir("gone"); }},
        {"file size limit", [] {}, [] {}},
    };
    for (const auto &f : faults) {
        SCOPED_TRACE(f.fault);
        w.Commands().Execute("XQRectCmd", w.Action("XQRectCmd"));
        ASSERT_TRUE(w.AnyPageModified());
        ASSERT_TRUE(w.Action("FileSaveCmd")->isEnabled());
        runner.messages.clear();
        f.arrange();
        bool ok;
        if (std::string(f.fault) == "file size limit") {
            // Room for every layer file of the page, not for the whole
            // document, which holds the page's stream and more.
            QBuffer page;
            page.open(QIODevice::WriteOnly);
            ASSERT_TRUE(w.CurrentDesigner()->SaveToXQStream(page));
            ASSERT_TRUE(w.CurrentDesigner()->Modified());
            ScopedFileSizeLimit limit(page.size());
            ok = w.FileSaveCmdExecute(&w);
        } else {
            ok = w.FileSaveCmdExecute(&w);
        }
        EXPECT_FALSE(ok);
        EXPECT_EQ(Count(runner.messages, QStringLiteral("디자인 파일을 저장 하는중 에러가 발생했습니다.")), 1);
        EXPECT_TRUE(w.AnyPageModified());
        EXPECT_TRUE(w.CurrentDesigner()->Modified());
        EXPECT_TRUE(w.Action("FileSaveCmd")->isEnabled());
        f.restore();

        // Closing still asks; Cancel keeps the document.
        runner.messages.clear();
        runner.onMessage = [](const MessageRequest &) { return int(mrCancel); };
        w.Commands().Execute("FileCloseCmd", &w);
        runner.onMessage = nullptr;
        EXPECT_EQ(Count(runner.messages, kSaveQuestion), 1);
        ASSERT_EQ(w.Doc().mnDesignerCnt, 1);

        // Once the fault is gone the same command saves and clears the mark.
        EXPECT_TRUE(w.FileSaveCmdExecute(&w));
        EXPECT_FALSE(w.AnyPageModified());
        EXPECT_FALSE(w.Action("FileSaveCmd")->isEnabled());
        EXPECT_GT(ReadAll(file).size(), saved.size());
    }
}

TEST_F(DocumentCommandsTest, ATemplateWithTheContainerMarkOpensAsAContainer)
{
    Tfrm_Main w;
    Install(w);
    NewSavedAs(w, "t.dgf", true);
    ASSERT_TRUE(QFile::copy(Path("t.dgf"), Path("t.dgt")));
    w.Commands().Execute("FileCloseCmd", &w);
    answers << Path("t.dgt");
    w.Commands().Execute("FileOpenCmd", &w);
    EXPECT_EQ(dialogTitles.last(), QStringLiteral("디자인 파일 열기"));
    ASSERT_EQ(w.Doc().mnDesignerCnt, 1);
    EXPECT_EQ(w.CurrentDesigner()->ObjectCount(), 2);
    EXPECT_EQ(w.Doc().mstrCurrentDGFFile, Path("t.dgt"));
    // A template is no recent design.
    EXPECT_FALSE(w.MRUList.Items().contains(Path("t.dgt")));
}

TEST_F(DocumentCommandsTest, OlderDesignFilesOpenUnderTheDesignName)
{
    // The oldest generation: its header, a sheet and one text.
    OldestWriter oldest;
    oldest.Head(OldestWriter::Sheet());
    oldest.Text(QRect(100, 100, 600, 300), QStringLiteral("가장옛것"));
    // The previous generation: a single-list file with one text.
    Old6Writer previous(222);
    previous.FileHead(1);
    previous.Sheet(A4Labels3x7());
    previous.Word(222);
    previous.Tag(otLabel);
    previous.LabelRecord(QStringLiteral("이전것"));
    const struct {
        const char *name;
        QByteArray bytes;
        QString caption;
    } cases[] = {{"oldest.dgf", oldest.Bytes(), QStringLiteral("가장옛것")},
                 {"previous.dgf", previous.Bytes(), QStringLiteral("이전것")}};

    Tfrm_Main w;
    Install(w);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QFile f(Path(c.name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.bytes);
        f.close();
        runner.messages.clear();
        answers << Path(c.name);
        w.Commands().Execute("FileOpenCmd", &w);
        for (const MessageRequest &m : runner.messages)
            ADD_FAILURE() << m.text.toStdString();
        ASSERT_TRUE(w.DocumentOpen());
        EXPECT_EQ(w.Doc().mstrCurrentDGFFile, Path(c.name));
        ASSERT_EQ(w.Doc().mnDesignerCnt, 1);
        TXQDesigner *d = w.CurrentDesigner();
        ASSERT_TRUE(d);
        QStringList captions;
        for (TXQGraphic *o : d->Objects())
            if (auto *t = dynamic_cast<TXQCustomLabel *>(o))
                captions << t->Caption();
        EXPECT_EQ(captions, QStringList{c.caption});
        // Converted, not yet saved in the current form.
        EXPECT_TRUE(w.AnyPageModified());
        EXPECT_TRUE(w.Action("FileSaveCmd")->isEnabled());
        runner.onMessage = [](const MessageRequest &) { return int(mrNo); };
        w.Commands().Execute("FileCloseCmd", &w);
        runner.onMessage = nullptr;
    }
}

TEST_F(DocumentCommandsTest, ADamagedFileOpensNothing)
{
    Tfrm_Main w;
    Install(w);
    NewSavedAs(w, "d.dgf", true);
    const QByteArray good = ReadAll(Path("d.dgf"));
    w.Commands().Execute("FileCloseCmd", &w);
    // Cuts at every offset and overwritten bytes: a document or a clean refusal.
    std::srand(7);
    for (int i = 0; i < 60; ++i) {
        QByteArray bad = good;
        if (i % 2)
            bad.truncate(std::rand() % good.size());
        else
            for (int k = 0; k < 4; ++k)
                bad[std::rand() % bad.size()] = char(std::rand());
        QFile f(Path("bad.dgf"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bad);
        f.close();
        answers << Path("bad.dgf");
        w.Commands().Execute("FileOpenCmd", &w);
        if (w.DocumentOpen()) {
            EXPECT_GE(w.Doc().mnDesignerCnt, 1);
            w.CurrentDesigner()->RenderPage();
            runner.onMessage = [](const MessageRequest &) { return int(mrNo); };
            w.Commands().Execute("FileCloseCmd", &w);
        } else {
            EXPECT_EQ(w.Doc().mnDesignerCnt, 0);
        }
    }
}

TEST_F(DocumentCommandsTest, TheRecentListKeepsFifteenDesignFiles)
{
    Tfrm_Main w;
    Install(w);
    NewSavedAs(w, "0.dgf", false);
    for (int i = 1; i <= 16; ++i)
        ASSERT_TRUE(QFile::copy(Path("0.dgf"), Path(QString::number(i) + ".dgf")));
    for (int i = 1; i <= 16; ++i) {
        answers << Path(QString::number(i) + ".dgf");
        w.Commands().Execute("FileOpenCmd", &w);
    }
    ASSERT_EQ(w.MRUList.Items().size(), 15);
    EXPECT_EQ(w.MRUList.Items().first(), Path("16.dgf"));
    EXPECT_FALSE(w.MRUList.Items().contains(Path("1.dgf")));
    EXPECT_FALSE(w.MRUList.Items().contains(Path("0.dgf")));
    // A missing file from the list: the message, nothing else.
    runner.messages.clear();
    w.MRUListClick(Path("gone.dgf"));
    ASSERT_EQ(runner.messages.size(), 1);
    EXPECT_EQ(runner.messages[0].text, QStringLiteral("해당 디자인 파일을 찾을 수 없습니다."));
    EXPECT_TRUE(w.DocumentOpen());
}

// The product a page has already changes nothing a save writes: no page
// counts as changed. Another product changes every page.
TEST_F(DocumentCommandsTest, SheetChangeMarksEveryPageWhoseProductChanges)
{
    Tfrm_Main w;
    Install(w);
    NewSavedAs(w, "s.dgf", false);
    // With several pages the sheet change is not offered, but the command
    // itself takes every page.
    auto *add = w.pnLeft1->findChild<QToolButton *>("vgmgImage2");
    add->click();
    add->click();
    EXPECT_FALSE(w.Action("FileSheetChangeCmd")->isEnabled());
    for (const bool other : {false, true}) {
        SCOPED_TRACE(other ? "another product" : "the same product");
        w.InstallSheetDialog([] { return int(mrOk); }, [other](TXQDesigner *d) {
            TSheetRecord product = A4Labels3x7();
            if (other)
                product.SheetInfo.LabelCols = 6;
            d->PutSheet(product, 1);
        });
        for (int i = 0; i < 3; ++i)
            w.Doc().xqDesigner[i]->SetModified(false);
        w.FileSheetChangeCmdExecute();
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(w.Doc().xqDesigner[i]->Modified(), other) << i;
    }
}

TEST_F(DocumentCommandsTest, NewAndCloseEmptyOnlyTheRunFolder)
{
    Tfrm_Main w;
    Install(w);
    const QString configured = w.Settings.XQTempDir;
    ASSERT_FALSE(configured.isEmpty());
    QDir().mkpath(configured);
    {
        QFile foreign(QDir(configured).filePath("mine.txt"));
        ASSERT_TRUE(foreign.open(QIODevice::WriteOnly));
        foreign.write("keep");
    }
    const QString run = w.XQTempDir();
    ASSERT_FALSE(run.isEmpty());
    ASSERT_NE(QDir(run).absolutePath(), QDir(configured).absolutePath());
    // A link in the run folder to a file outside: the link goes, the file stays.
    const QString outside = Path("outside.txt");
    {
        QFile f(outside);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    ASSERT_TRUE(QFile::link(outside, QDir(run).filePath("link.$$$")));
    w.Commands().Execute("FileNewCmd", &w);
    EXPECT_FALSE(QFileInfo::exists(QDir(run).filePath("link.$$$")));
    EXPECT_TRUE(QFileInfo(outside).isFile());
    EXPECT_TRUE(QFileInfo(QDir(configured).filePath("mine.txt")).isFile());

    // Close with a deleted middle page: the run folder is empty afterwards.
    auto *add = w.pnLeft1->findChild<QToolButton *>("vgmgImage2");
    add->click();
    add->click();
    for (int slot : {0, 1, 2}) {
        QFile f(QDir(run).filePath(QStringLiteral("zubtemp_%1.$$$").arg(slot)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const QString pageFolder = w.Doc().xqDesigner[slot]->TempDir();
        ASSERT_TRUE(QDir().mkpath(pageFolder));
        QFile g(QDir(pageFolder).filePath(QStringLiteral("0%1_001.$$$").arg(slot + 1)));
        ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    }
    const QString page1 = w.Doc().xqDesigner[1]->TempDir();
    w.pgDesigner->setCurrentIndex(1);
    w.pnLeft1->findChild<QToolButton *>("vgmgImage3")->click();
    EXPECT_FALSE(QFileInfo::exists(QDir(run).filePath("zubtemp_1.$$$")));
    EXPECT_FALSE(QFileInfo::exists(QDir(page1).filePath("02_001.$$$")));
    EXPECT_TRUE(QFileInfo::exists(QDir(run).filePath("zubtemp_2.$$$")));
    runner.onMessage = [](const MessageRequest &) { return int(mrNo); };
    w.Commands().Execute("FileCloseCmd", &w);
    EXPECT_TRUE(QDir(run).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_TRUE(QFileInfo(QDir(configured).filePath("mine.txt")).isFile());
}

// A deleted page takes its layer files along whatever label count its sheet
// gives, with the folder that is its own, and leaves every file of the run
// folder outside it, also those named as its layers would be.
TEST_F(DocumentCommandsTest, ADeletedPageRemovesTheLayerFilesItHasNotTheNamesItsCountMakes)
{
    Tfrm_Main w;
    Install(w);
    w.Commands().Execute("FileNewCmd", &w);
    w.pnLeft1->findChild<QToolButton *>("vgmgImage2")->click();
    ASSERT_EQ(w.pgDesigner->count(), 2);
    TXQDesigner *page = w.Doc().xqDesigner[1];
    TXQSheetInfo mixed = page->SheetInfo();
    labeltest::MakeTwoMixedLabels(mixed);
    labeltest::PutSheetInfo(*page, mixed);
    const QDir folder(page->TempDir());
    ASSERT_TRUE(QDir().mkpath(folder.path()));
    const QDir run(w.XQTempDir());
    ASSERT_NE(QDir::cleanPath(folder.path()), QDir::cleanPath(run.path()));
    const QStringList layers = {"02_000.$$$", "02_002.$$$", "02_377.$$$", "02_1200.$$$"};
    const QStringList others = {"02_notes.txt", "01_377.$$$", "02_002.$$$"};
    for (const QString &name : layers)
        WriteAll(folder.filePath(name), "x");
    for (const QString &name : others)
        WriteAll(run.filePath(name), "x");
    w.pgDesigner->setCurrentIndex(1);
    w.pnLeft1->findChild<QToolButton *>("vgmgImage3")->click();
    ASSERT_EQ(w.pgDesigner->count(), 1);
    for (const QString &name : layers)
        EXPECT_FALSE(QFileInfo::exists(folder.filePath(name))) << name.toStdString();
    EXPECT_FALSE(folder.exists());
    for (const QString &name : others)
        EXPECT_TRUE(QFileInfo::exists(run.filePath(name))) << name.toStdString();
}

TEST_F(DocumentCommandsTest, PagesCarryRulersThatFollowTheViewItems)
{
    Tfrm_Main w;
    Install(w);
    w.Commands().Execute("FileNewCmd", &w);
    TXQDesigner *d = w.CurrentDesigner();
    ASSERT_NE(d->TopRuler(), nullptr);
    ASSERT_NE(d->LeftRuler(), nullptr);
    EXPECT_EQ(d->TopRuler()->RulerKind(), rkTop);
    EXPECT_EQ(d->LeftRuler()->RulerKind(), rkLeft);
    EXPECT_EQ(d->TopRuler()->Color(), TColor(0xECE4DD));
    EXPECT_EQ(d->Color(), TColor(0xCCCCCC));
    EXPECT_EQ(d->TopRuler()->height(), 20);
    EXPECT_EQ(d->LeftRuler()->width(), 20);
    w.Commands().Execute("mnuS_tRuler", &w);
    EXPECT_FALSE(d->ShowRuler());
    EXPECT_FALSE(w.Action("R1")->isChecked());
    w.Commands().Execute("R1", &w);
    EXPECT_TRUE(d->ShowRuler());
    // Every page works in millimetres: the window offers no unit switch.
    EXPECT_EQ(d->RulerUnit(), ruMM);
    EXPECT_EQ(d->TopRuler()->RulerUnit(), ruMM);
    EXPECT_EQ(d->LeftRuler()->RulerUnit(), ruMM);
    EXPECT_EQ(w.Action("RulerUnitInchCmd"), nullptr);
    EXPECT_EQ(w.findChild<QMenu *>(QStringLiteral("mnuRulerUnit")), nullptr);
}

// The rulers count from the label's edges on a design made with the product
// chosen in the sheet dialog, and on the same design opened again.
TEST_F(DocumentCommandsTest, RulersCountFromTheLabelOnNewAndReopenedDesigns)
{
    QTemporaryDir base;
    ASSERT_TRUE(QFile::copy(QFileInfo(QStringLiteral(PLAKATO8_EXE)).absolutePath() + "/Lumitra/Plakato8/Lumitra.mdb",
                            base.filePath("Lumitra.mdb")));
    TfrmDM dm{TCatalogueFolders{base.path(), base.path(), base.path()}};
    ASSERT_TRUE(dm.connLumitra.Connected());
    Tfrm_Main w;
    w.resize(1000, 700);
    w.show();
    Tfrm_SelectSheet *selection = InstallSheetSelection(w, dm);
    const auto restore = qScopeGuard([] { frm_SelectSheet = nullptr; });
    const auto answerFiles = runner.onDialog;
    runner.onDialog = [&](QDialog &dlg) {
        if (&dlg != selection)
            return answerFiles(dlg);
        EXPECT_TRUE(selection->LocateSheet("Lumitra", "주소용라벨", "LT3021"));
        selection->btnOK->click();
        return selection->result();
    };
    // Where each ruler puts its zero, against the label's edges on the page.
    const auto check = [&w](const char *when) {
        QApplication::processEvents();
        const TXQDesigner *d = w.CurrentDesigner();
        ASSERT_TRUE(d && d->Sheet().Visible()) << when;
        const QPoint label = d->Sheet().PaintBoxRect().topLeft();
        EXPECT_GT(label.x(), 0) << when; // the label lies away from the page's edges
        EXPECT_GT(label.y(), 0) << when;
        EXPECT_EQ(d->TopRuler()->Indent(), label.x()) << when;
        EXPECT_EQ(d->LeftRuler()->Indent(), label.y()) << when;
    };
    w.Commands().Execute("FileNewCmd", &w);
    check("new");

    answers << Path("rulers.dgf");
    ASSERT_TRUE(w.FileSaveAsCmdExecute(&w));
    w.Commands().Execute("FileCloseCmd", &w);
    answers << Path("rulers.dgf");
    w.Commands().Execute("FileOpenCmd", &w);
    ASSERT_EQ(w.Doc().mnDesignerCnt, 1);
    check("reopened");
}

// The text tools are document commands: with no document, and after 닫기,
// none is offered and none places anything; with one, "세로 문자열" is
// offered as "문자열" is and "여러 줄 문자열" places a memo. The folder
// listing comes only with the file it was read from: no tool offers it.
TEST_F(DocumentCommandsTest, TextToolsFollowTheDocument)
{
    Tfrm_Main w;
    Install(w);
    w.resize(1000, 700);
    w.show();
    const char *const tools[] = {"XQLabelCmd", "XQVLabelCmd", "XQMemoCmd"};
    const auto offered = [&w](const char *name) { return w.Action(QString::fromLatin1(name))->isEnabled(); };
    const auto nothingPlaced = [&w](const char *when) {
        for (size_t i = 0; i < w.Doc().xqDesigner.size(); ++i)
            if (w.Doc().xqDesigner[i]) {
                EXPECT_EQ(w.Doc().xqDesigner[i]->ObjectCount(), 0) << when;
                EXPECT_FALSE(w.Doc().xqDesigner[i]->Modified()) << when;
            }
    };
    for (const char *t : tools) {
        EXPECT_FALSE(offered(t)) << t << " without a document";
        w.Action(QString::fromLatin1(t))->trigger();
    }
    nothingPlaced("without a document");
    EXPECT_FALSE(offered("XQDspDirFileCmd"));

    w.Commands().Execute("FileNewCmd", &w);
    for (const char *t : tools)
        EXPECT_TRUE(offered(t)) << t << " with a document";
    EXPECT_FALSE(offered("XQDspDirFileCmd"));
    w.Action("XQMemoCmd")->trigger();
    TXQDesigner *d = w.CurrentDesigner();
    ASSERT_EQ(d->ObjectCount(), 1);
    const TXQGraphic *memo = d->Objects().first();
    EXPECT_EQ(memo->ObjectType(), otMemo);
    EXPECT_NEAR(double(memo->WidthMM()), 30, 0.01);
    EXPECT_NEAR(double(memo->HeightMM()), 20, 0.01);
    EXPECT_TRUE(w.AnyPageModified());
    EXPECT_TRUE(w.Action("FileSaveCmd")->isEnabled());

    runner.onMessage = [](const MessageRequest &) { return int(mrNo); };
    w.Commands().Execute("FileCloseCmd", &w);
    ASSERT_FALSE(w.DocumentOpen());
    for (const char *t : tools) {
        EXPECT_FALSE(offered(t)) << t << " after 닫기";
        w.Action(QString::fromLatin1(t))->trigger();
    }
    nothingPlaced("after 닫기");
    EXPECT_FALSE(w.Action("FileSaveCmd")->isEnabled());
}

// A file that is no design is refused with the readers' message before the
// open document is touched: no save question, the work and its name kept.
TEST_F(DocumentCommandsTest, AFileThatIsNoDesignLeavesTheOpenDocumentAlone)
{
    Tfrm_Main w;
    Install(w);
    NewWithTwoShapes(w);
    const QString title = w.windowTitle();
    const struct {
        const char *name;
        QByteArray bytes;
    } notDesigns[] = {{"note.dgf", "a shopping list, not a design"}, {"old.dgn", "PK\x03\x04 zip"}, {"empty.dgt", ""},
                 {"short.dgf", "Lumi"}};
    for (const auto &f : notDesigns) {
        QFile out(Path(f.name));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(f.bytes);
        out.close();
        runner.messages.clear();
        answers << Path(f.name);
        w.Commands().Execute("FileOpenCmd", &w);
        ASSERT_EQ(runner.messages.size(), 1) << f.name;
        EXPECT_EQ(runner.messages[0].text, QStringLiteral("Lumitra 디자인 파일이 아닙니다.")) << f.name;
        ASSERT_TRUE(w.DocumentOpen()) << f.name;
        EXPECT_EQ(w.CurrentDesigner()->ObjectCount(), 2) << f.name;
        EXPECT_TRUE(w.AnyPageModified()) << f.name;
        EXPECT_TRUE(w.Action("FileSaveCmd")->isEnabled()) << f.name;
        EXPECT_EQ(w.windowTitle(), title) << f.name;
    }
}

// At a large zoom the outline's edge lies far along the rulers: their scales
// still run back from it to the rulers' start, left of and above the label.
TEST_F(DocumentCommandsTest, RulersCarryMarksBeforeTheLabelAtLargeZooms)
{
    Tfrm_Main w;
    Install(w);
    w.resize(1000, 700);
    w.show();
    w.Commands().Execute("FileNewCmd", &w);
    TXQDesigner *d = w.CurrentDesigner();
    int zoomed = 0, checked = 0;
    for (int target : {190, 220, 310}) {
        while (d->Zoom() < target && zoomed++ < 20)
            w.Commands().Execute("ViewZinCmd", w.Action("ViewZinCmd"));
        ASSERT_EQ(d->Zoom(), target);
        QApplication::processEvents();
        const double pxPerMm = d->MMToPixel(100) / 100.0;
        for (TXQRuler *r : {d->TopRuler(), d->LeftRuler()}) {
            const bool top = r->RulerKind() == rkTop;
            const int corner = top ? 22 : 0;
            const int origin = r->Indent() - r->Scroll() + corner;
            const int length = top ? r->width() : r->height();
            // Only where the label's edge lies well along the ruler, or past its end.
            if (origin <= corner + 20)
                continue;
            ++checked;
            const QImage img = r->grab().toImage();
            // The marks run to the ruler's inner edge: dark pixels along it.
            auto dark = [&](int at) {
                const QColor c = top ? img.pixelColor(at, img.height() - 2) : img.pixelColor(img.width() - 2, at);
                return qGray(c.rgb()) < 160;
            };
            int first = -1;
            for (int at = corner; at < std::min(origin, length) && first < 0; ++at)
                if (dark(at))
                    first = at;
            EXPECT_GE(first, corner) << target << (top ? " top" : " left") << ": no mark before the label";
            EXPECT_LE(first, corner + int(pxPerMm) + 2) << target << (top ? " top" : " left");
        }
    }
    EXPECT_GE(checked, 3);
}

TEST(DocumentRules, NamesZoomAndFilters)
{
    EXPECT_EQ(DgfNameOf("/a/b/old.dgn"), QStringLiteral("/a/b/old.dgf"));
    EXPECT_TRUE(IsRecentDesignName("x.DgF"));
    EXPECT_FALSE(IsRecentDesignName("x.dgt"));
    EXPECT_TRUE(KeepsZoomOnOpen(2047999));
    EXPECT_FALSE(KeepsZoomOnOpen(2048000));
    EXPECT_EQ(QtNameFilters("Lumitra Design File(*.dgf)|*.dgf|All Supported Files(*.dgf;*.dgn)|*.dgf;*.dgn"),
              (QStringList{"Lumitra Design File(*.dgf)", "All Supported Files(*.dgf *.dgn)"}));
}

TEST(DocumentRules, FileMenuEnabledTable)
{
    const struct {
        TFileMenuState s;
        bool save, sheet, landscape, doc, field;
    } rows[] = {
        {{false, false, false, false, 0, false}, false, false, false, false, false},
        {{false, true, true, false, 1, true}, false, false, false, false, false},
        {{true, false, true, false, 1, false}, false, true, true, true, false},
        {{true, true, true, false, 1, true}, true, true, true, true, true},
        {{true, true, true, true, 1, false}, true, false, false, true, false},
        {{true, false, true, false, 2, false}, false, false, true, true, false},
        {{true, false, false, true, 1, false}, false, true, true, true, false},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const TFileMenuEnabled e = FileMenuEnabled(rows[i].s);
        EXPECT_EQ(e.save, rows[i].save) << i;
        EXPECT_EQ(e.sheetChange, rows[i].sheet) << i;
        EXPECT_EQ(e.landscape, rows[i].landscape) << i;
        EXPECT_EQ(e.docCommands, rows[i].doc) << i;
        EXPECT_EQ(e.fieldInsert, rows[i].field) << i;
    }
}
