// The product of each page while the user views and changes it, on the real
// main window with the real sheet dialog over the shipped catalogue: a zoom or
// a page tab never gives a page another product, an added page keeps the
// orientation, undo after a product change gives back the place on the label,
// labels a new product lacks are not dropped without a word, and the
// orientation is what a save keeps.
#include "DataModule.h"
#include "MainSheetCommands.h"
#include "ModalRunner.h"
#include "XQDLabelPlace.h"
#include "XQDPvLabel.h"
#include "XQDesigner.h"
#include "XQLanguageResource.h"
#include "app_test_helpers.h"
#include "frm_Main.h"
#include "frm_SelectSheet.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace {

using testsupport::ReadAll;

// A product as the user picks it in the sheet dialog: its type and code under
// the maker "Lumitra", the landscape box, and OK or 취소.
struct Choice {
    QString type, code;
    bool landscape = false;
    bool ok = true;
    bool boxAsShown = false; // the landscape box left as the dialog shows it
};

const Choice kLT3021{QStringLiteral("주소용라벨"), QStringLiteral("LT3021")};
const Choice kLT2016{QStringLiteral("주소용라벨"), QStringLiteral("LT2016")};
const Choice kLB2010{QStringLiteral("명함용지"), QStringLiteral("LB2010")};
const Choice kLM1005{QStringLiteral("스페셜라벨"), QStringLiteral("LM1005")};

class PageProductTest : public ::testing::Test {
protected:
    ScopedTestHome home;
    ScriptedModalRunner runner;
    ScopedModalRunner scope{runner};
    QTemporaryDir files;
    std::unique_ptr<TfrmDM> dm;
    std::unique_ptr<Tfrm_Main> w;
    Tfrm_SelectSheet *selection = nullptr;
    QList<Choice> choices;      // the sheet dialog's answers, in order
    QStringList answers;        // files the file dialogs choose, in order
    QList<int> questionAnswers; // answers to yes/no questions; empty: Yes
    QList<bool> boxShown;       // the landscape box as each showing of the dialog opened
    // Once answered, the hidden dialog's box is turned the other way: what
    // the box says after the dialog closed must reach no page.
    bool turnBoxAfterAnswer = false;

    void SetUp() override
    {
        const QString built = QFileInfo(QStringLiteral(PLAKATO8_EXE)).absolutePath() + "/Lumitra/Plakato8/Lumitra.mdb";
        ASSERT_TRUE(QFile::copy(built, files.filePath("Lumitra.mdb")));
        dm = std::make_unique<TfrmDM>(TCatalogueFolders{files.path(), files.path(), files.path()});
        ASSERT_TRUE(dm->connLumitra.Connected());
        w = std::make_unique<Tfrm_Main>();
        w->resize(1000, 700);
        w->show();
        selection = InstallSheetSelection(*w, *dm);
        runner.onDialog = [this](QDialog &dlg) {
            if (&dlg == selection) {
                if (choices.isEmpty())
                    return int(mrCancel);
                const Choice c = choices.takeFirst();
                boxShown << selection->cbLandScape->isChecked();
                EXPECT_TRUE(selection->LocateSheet(QStringLiteral("Lumitra"), c.type, c.code)) << c.code.toStdString();
                if (!c.boxAsShown)
                    selection->cbLandScape->setChecked(c.landscape);
                (c.ok ? selection->btnOK : selection->btn5)->click();
                if (turnBoxAfterAnswer)
                    selection->cbLandScape->toggle();
                return selection->result();
            }
            auto *fd = qobject_cast<QFileDialog *>(&dlg);
            if (!fd || answers.isEmpty())
                return int(QDialog::Rejected);
            fd->selectFile(answers.takeFirst());
            return int(QDialog::Accepted);
        };
        runner.onMessage = [this](const MessageRequest &m) {
            const bool question = m.buttons == TMsgButtons::YesNo || m.buttons == TMsgButtons::YesNoCancel;
            if (!question)
                return int(mrOk);
            return questionAnswers.isEmpty() ? int(mrYes) : questionAnswers.takeFirst();
        };
    }

    void TearDown() override
    {
        w.reset();
        frm_SelectSheet = nullptr;
    }

    QString Path(const QString &name) const { return files.filePath(name); }
    TXQDesigner &Page() { return *w->CurrentDesigner(); }

    void New(const Choice &c)
    {
        choices << c;
        w->Commands().Execute("FileNewCmd", w->Action("FileNewCmd"));
        ASSERT_TRUE(w->CurrentPageShowsOutline());
        ASSERT_EQ(Page().Sheet().CodeName, c.code);
    }
    void Rectangle() { w->Commands().Execute("XQRectCmd", w->Action("XQRectCmd")); }
    QByteArray SaveAs(const QString &name)
    {
        answers << Path(name);
        EXPECT_TRUE(w->FileSaveAsCmdExecute(w.get()));
        return ReadAll(Path(name));
    }
    void Open(const QString &name)
    {
        answers << Path(name);
        w->Commands().Execute("FileOpenCmd", w->Action("FileOpenCmd"));
        ASSERT_EQ(w->Doc().mstrCurrentDGFFile, Path(name));
    }
    void ShowLabel(int n)
    {
        TXQPvLabel *v = w->CurrentLabelView();
        ASSERT_NE(v, nullptr);
        v->SelectLabel(n);
        ASSERT_EQ(Page().CurrentLabel(), n);
    }
    void Key(int key, Qt::KeyboardModifiers mods)
    {
        QKeyEvent press(QEvent::KeyPress, key, mods);
        QApplication::sendEvent(&Page(), &press);
        QKeyEvent release(QEvent::KeyRelease, key, mods);
        QApplication::sendEvent(&Page(), &release);
    }
    // Where the first object lies on its label.
    std::pair<long double, long double> OnLabel()
    {
        const TXQGraphic *o = Page().Objects().value(0);
        EXPECT_NE(o, nullptr);
        if (!o)
            return {0, 0};
        return {PlaceOnLabel(*o).Left, PlaceOnLabel(*o).Top};
    }
    // The outline lies centred in the page's own size, as it shows.
    static void ExpectCentred(const TXQDesigner &d, const char *which)
    {
        SCOPED_TRACE(which);
        EXPECT_NEAR(double(d.Sheet().LeftMM()), double((d.Pixel2Unit(d.width()) - d.Sheet().WidthMM()) / 2), 1e-9);
        EXPECT_NEAR(double(d.Sheet().TopMM()), double((d.Pixel2Unit(d.height()) - d.Sheet().HeightMM()) / 2), 1e-9);
    }
    // The product the page shows and what a save would write, against the file.
    void ExpectUnchanged(const QString &file, const QString &code, int rows, int cols, const char *when)
    {
        SCOPED_TRACE(when);
        EXPECT_EQ(Page().Sheet().CodeName, code);
        EXPECT_EQ(Page().SheetInfo().LabelName, code);
        EXPECT_EQ(Page().SheetInfo().LabelRows, rows);
        EXPECT_EQ(Page().SheetInfo().LabelCols, cols);
        EXPECT_FALSE(w->AnyPageModified());
        EXPECT_FALSE(w->Action("FileSaveCmd")->isEnabled());
        const QByteArray before = ReadAll(Path(file));
        EXPECT_EQ(SaveAs(QStringLiteral("check.dgf")), before);
    }
};

} // namespace

// A design of one product opened after a new design of another: the sheet
// dialog still shows the other product, and a zoom on a label that shows no
// objects lays out the page's own product again.
TEST_F(PageProductTest, ZoomOnAnEmptyLabelKeepsTheProductOfAnOpenedDesign)
{
    New(kLB2010);
    Rectangle();
    const QByteArray saved = SaveAs(QStringLiteral("lb2010.dgf"));
    New(kLT3021);
    Open(QStringLiteral("lb2010.dgf"));
    ASSERT_EQ(Page().Sheet().CodeName, QStringLiteral("LB2010"));
    // The dialog stands on the opened product: the line shows its label size.
    EXPECT_EQ(selection->Catalogue().LablName(), QStringLiteral("LB2010"));
    EXPECT_TRUE(w->lblShowLabelInfo->text().contains(QStringLiteral("Size: 90.00 x 50.00 mm")))
        << w->lblShowLabelInfo->text().toStdString();
    ShowLabel(2);
    ASSERT_EQ(Page().ObjectCount(), 0);
    for (const char *zoom : {"ViewZinCmd", "ViewZinCmd", "ViewZoutCmd", "ViewZrealCmd"}) {
        w->Commands().Execute(zoom, w->Action(zoom));
        ExpectUnchanged(QStringLiteral("lb2010.dgf"), QStringLiteral("LB2010"), 2, 5, zoom);
        // The save above made check.dgf the document: back to the opened file.
        Open(QStringLiteral("lb2010.dgf"));
        ShowLabel(2);
    }
    EXPECT_EQ(ReadAll(Path(QStringLiteral("lb2010.dgf"))), saved);
}

// A product picked and then cancelled in the dialog stays the dialog's row;
// neither a zoom nor a page added at another zoom takes it.
TEST_F(PageProductTest, AProductCancelledInTheDialogNeverReachesThePage)
{
    New(kLT3021);
    Rectangle();
    SaveAs(QStringLiteral("lt3021.dgf"));
    choices << Choice{kLT2016.type, kLT2016.code, false, false};
    w->Commands().Execute("FileSheetChangeCmd", w->Action("FileSheetChangeCmd"));
    ShowLabel(5);
    w->Commands().Execute("ViewZinCmd", w->Action("ViewZinCmd"));
    ExpectUnchanged(QStringLiteral("lt3021.dgf"), QStringLiteral("LT3021"), 3, 7, "zoom");

    // A new page while the remembered zoom differs from the page's.
    w->Commands().Execute("ViewZrealCmd", w->Action("ViewZrealCmd"));
    w->mnStateZoom = 160;
    w->AddPageClick();
    ASSERT_EQ(w->Doc().mnDesignerCnt, 2);
    for (int slot = 0; slot < 2; ++slot) {
        EXPECT_EQ(w->Doc().xqDesigner[slot]->Sheet().CodeName, QStringLiteral("LT3021")) << slot;
        EXPECT_EQ(w->Doc().xqDesigner[slot]->SheetInfo().LabelRows, 3) << slot;
        EXPECT_EQ(w->Doc().xqDesigner[slot]->SheetInfo().LabelCols, 7) << slot;
    }
}

// A landscape design: the added page takes the orientation and its outline
// lies centred where the first page's does; both survive a save and reopen.
TEST_F(PageProductTest, AnAddedPageKeepsALandscapeDesignAndIsCentred)
{
    New(Choice{kLT3021.type, kLT3021.code, true});
    TXQDesigner *first = &Page();
    ASSERT_EQ(first->PrinterOrientation(), 1);
    ASSERT_NEAR(double(first->Sheet().WidthMM()), 38.1, 1e-9);
    ASSERT_NEAR(double(first->Sheet().HeightMM()), 63.5, 1e-9);
    w->AddPageClick();
    ASSERT_EQ(w->Doc().mnDesignerCnt, 2);
    QApplication::processEvents();
    TXQDesigner *added = w->Doc().xqDesigner[1];
    EXPECT_EQ(added->PrinterOrientation(), 1);
    EXPECT_NEAR(double(added->Sheet().WidthMM()), 38.1, 1e-9);
    EXPECT_NEAR(double(added->Sheet().HeightMM()), 63.5, 1e-9);
    ExpectCentred(*added, "added");
    // Back on the first page, which shows at the size the added one has.
    w->SelectPageAt(0);
    QApplication::processEvents();
    ASSERT_EQ(first->size(), added->size());
    EXPECT_NEAR(double(added->Sheet().LeftMM()), double(first->Sheet().LeftMM()), 1e-9);
    EXPECT_NEAR(double(added->Sheet().TopMM()), double(first->Sheet().TopMM()), 1e-9);
    EXPECT_TRUE(w->Action("FileSheetScapeCmd")->isChecked());

    SaveAs(QStringLiteral("landscape.dgf"));
    w->Commands().Execute("FileCloseCmd", w.get());
    Open(QStringLiteral("landscape.dgf"));
    ASSERT_EQ(w->Doc().mnDesignerCnt, 2);
    for (int slot = 0; slot < 2; ++slot)
        EXPECT_EQ(w->Doc().xqDesigner[slot]->PrinterOrientation(), 1) << slot;
    EXPECT_TRUE(w->Action("FileSheetScapeCmd")->isChecked());
    EXPECT_TRUE(selection->cbLandScape->isChecked());
}

// A zoom on an empty landscape label lays the page's own product out again,
// still turned: the outline stays 38.1 x 63.5 and centred.
TEST_F(PageProductTest, AZoomOnAnEmptyLandscapeLabelKeepsItTurned)
{
    New(Choice{kLT3021.type, kLT3021.code, true});
    ASSERT_EQ(Page().ObjectCount(), 0);
    for (const char *zoom : {"ViewZinCmd", "ViewZoutCmd", "ViewZoutCmd", "ViewZrealCmd"}) {
        SCOPED_TRACE(zoom);
        w->Commands().Execute(zoom, w->Action(zoom));
        EXPECT_EQ(Page().PrinterOrientation(), 1);
        EXPECT_NEAR(double(Page().Sheet().WidthMM()), 38.1, 1e-9);
        EXPECT_NEAR(double(Page().Sheet().HeightMM()), 63.5, 1e-9);
        ExpectCentred(Page(), zoom);
    }
}

// Two empty pages, one zoomed: the other, shown by its tab, takes the zoom
// and lies centred where the zoomed one does.
TEST_F(PageProductTest, AnEmptyPageShownAtAnotherZoomLiesWhereTheZoomedOneDoes)
{
    New(kLT3021);
    w->AddPageClick();
    ASSERT_EQ(w->Doc().mnDesignerCnt, 2);
    QApplication::processEvents();
    TXQDesigner *first = w->Doc().xqDesigner[0], *second = w->Doc().xqDesigner[1];
    // Each page has been shown once, so both have the size they show at.
    w->SelectPageAt(0);
    QApplication::processEvents();
    w->SelectPageAt(1);
    QApplication::processEvents();
    ASSERT_EQ(&Page(), second);
    ASSERT_EQ(first->size(), second->size());
    // Smaller, so that no scroll bar comes or goes with the zoom.
    w->Commands().Execute("ViewZoutCmd", w->Action("ViewZoutCmd"));
    w->Commands().Execute("ViewZoutCmd", w->Action("ViewZoutCmd"));
    ASSERT_LT(second->Zoom(), 100);
    w->SelectPageAt(0);

    QApplication::processEvents();
    ASSERT_EQ(&Page(), first);
    EXPECT_EQ(first->Zoom(), second->Zoom());
    ExpectCentred(*first, "shown by its tab");
    EXPECT_NEAR(double(first->Sheet().LeftMM()), double(second->Sheet().LeftMM()), 1e-9);
    EXPECT_NEAR(double(first->Sheet().TopMM()), double(second->Sheet().TopMM()), 1e-9);
}

// A reopened design of two pages: the second page, laid out while it was
// hidden, shows its outline centred as the first page does, and a drawing
// tool places its 20 mm object in the middle of the 63.5 mm label.
TEST_F(PageProductTest, PageTwoOfAReopenedDesignIsCentredAndDrawsOnItsLabel)
{
    New(kLT3021);
    w->AddPageClick();
    ASSERT_EQ(w->Doc().mnDesignerCnt, 2);
    SaveAs(QStringLiteral("two.dgf"));
    w->Commands().Execute("FileCloseCmd", w.get());
    Open(QStringLiteral("two.dgf"));
    ASSERT_EQ(w->Doc().mnDesignerCnt, 2);
    TXQDesigner *first = w->Doc().xqDesigner[0], *second = w->Doc().xqDesigner[1];
    QApplication::processEvents();
    ExpectCentred(*first, "page 1");
    w->SelectPageAt(1);
    QApplication::processEvents();
    ASSERT_EQ(&Page(), second);
    ASSERT_EQ(second->size(), first->size());
    ExpectCentred(*second, "page 2");
    EXPECT_NEAR(double(second->Sheet().LeftMM()), double(first->Sheet().LeftMM()), 1e-9);
    EXPECT_NEAR(double(second->Sheet().TopMM()), double(first->Sheet().TopMM()), 1e-9);
    Rectangle();
    ASSERT_EQ(second->ObjectCount(), 1);
    const auto at = OnLabel();
    const long double pixel = second->Pixel2Unit(1);
    EXPECT_NEAR(double(at.first), (63.5 - 20) / 2, double(pixel));
    EXPECT_GT(double(at.second), 0.0);
    EXPECT_LT(double(at.second + 20), 38.1);
}

// Moves undone after a product change give back the place on the label, not
// the old place on the page.
TEST_F(PageProductTest, UndoAfterAProductChangeGivesBackThePlaceOnTheLabel)
{
    New(kLT3021);
    Rectangle();
    ASSERT_EQ(Page().ObjectCount(), 1);
    const auto start = OnLabel();
    Key(Qt::Key_Right, Qt::ControlModifier);
    Key(Qt::Key_Right, Qt::ControlModifier);
    const auto moved = OnLabel();
    ASSERT_GT(moved.first, start.first);
    choices << kLB2010;
    w->Commands().Execute("FileSheetChangeCmd", w->Action("FileSheetChangeCmd"));
    ASSERT_EQ(Page().Sheet().CodeName, QStringLiteral("LB2010"));
    ASSERT_NE(Page().Sheet().LeftMM(), 0); // the outline moved with the product
    EXPECT_NEAR(double(OnLabel().first), double(moved.first), 1e-9);
    EXPECT_NEAR(double(OnLabel().second), double(moved.second), 1e-9);
    // The handles the user grabs went along with the object.
    const TXQGraphic *o = Page().Objects().value(0);
    ASSERT_NE(o, nullptr);
    EXPECT_NE(Page().HandleAt(o->Left(), o->Top()), 0);
    EXPECT_NE(Page().HandleAt(o->Left() + o->Width(), o->Top() + o->Height()), 0);
    w->Commands().Execute("EditCancelCmd", w->Action("EditCancelCmd"));
    w->Commands().Execute("EditCancelCmd", w->Action("EditCancelCmd"));
    EXPECT_NEAR(double(OnLabel().first), double(start.first), 1e-9);
    EXPECT_NEAR(double(OnLabel().second), double(start.second), 1e-9);
}

// A product of fewer labels while a higher label holds a design: the user is
// asked; No keeps product and design, Yes drops the labels the product lacks.
TEST_F(PageProductTest, FewerLabelsAskBeforeALabelsDesignIsDropped)
{
    New(kLT3021);
    ShowLabel(7);
    Rectangle();
    ASSERT_EQ(Page().ObjectCount(), 1);
    const QString question = GetLangText(36);

    questionAnswers << mrNo;
    choices << kLM1005;
    w->Commands().Execute("FileSheetChangeCmd", w->Action("FileSheetChangeCmd"));
    ASSERT_EQ(runner.messages.size(), 1);
    EXPECT_EQ(runner.messages[0].text, question);
    EXPECT_EQ(Page().Sheet().CodeName, QStringLiteral("LT3021"));
    EXPECT_EQ(Page().CurrentLabel(), 7);
    EXPECT_EQ(Page().ObjectCount(), 1);
    SaveAs(QStringLiteral("kept.dgf"));
    w->Commands().Execute("FileCloseCmd", w.get());
    Open(QStringLiteral("kept.dgf"));
    EXPECT_TRUE(Page().LabelDesigned(7));

    questionAnswers << mrYes;
    choices << kLM1005;
    runner.messages.clear();
    w->Commands().Execute("FileSheetChangeCmd", w->Action("FileSheetChangeCmd"));
    ASSERT_EQ(runner.messages.size(), 1);
    EXPECT_EQ(Page().Sheet().CodeName, QStringLiteral("LM1005"));
    EXPECT_LE(Page().CurrentLabel(), 5);
    EXPECT_FALSE(Page().LabelDesigned(7));

    // Back to more labels: the dropped design does not come back, and a
    // change that drops nothing asks nothing.
    runner.messages.clear();
    choices << kLT3021;
    w->Commands().Execute("FileSheetChangeCmd", w->Action("FileSheetChangeCmd"));
    EXPECT_TRUE(runner.messages.isEmpty());
    EXPECT_EQ(Page().Sheet().CodeName, QStringLiteral("LT3021"));
    for (int n = 1; n <= 21; ++n)
        EXPECT_FALSE(Page().LabelDesigned(n)) << n;
}

// 가로용지 turns the page, counts as an edit, and a save keeps it: the file
// differs from the portrait one and opens landscape with the command pressed.
TEST_F(PageProductTest, TheOrientationCommandTurnsThePageAndASaveKeepsIt)
{
    New(kLT3021);
    Rectangle();
    const QByteArray portrait = SaveAs(QStringLiteral("turned.dgf"));
    const int direction = Page().PrintDirection();
    w->Commands().Execute("FileSheetScapeCmd", w.get());
    EXPECT_EQ(Page().PrinterOrientation(), 1);
    EXPECT_EQ(Page().PrintDirection(), direction); // the print order is not the orientation
    EXPECT_NEAR(double(Page().Sheet().WidthMM()), 38.1, 1e-9);
    EXPECT_TRUE(w->Action("FileSaveCmd")->isEnabled());
    EXPECT_TRUE(selection->cbLandScape->isChecked());
    ASSERT_TRUE(w->FileSaveCmdExecute(w.get()));
    const QByteArray landscape = ReadAll(Path(QStringLiteral("turned.dgf")));
    EXPECT_NE(landscape, portrait);
    w->Commands().Execute("FileCloseCmd", w.get());
    EXPECT_FALSE(w->Action("FileSheetScapeCmd")->isChecked());
    Open(QStringLiteral("turned.dgf"));
    EXPECT_EQ(Page().PrinterOrientation(), 1);
    EXPECT_TRUE(w->Action("FileSheetScapeCmd")->isChecked());
    EXPECT_FALSE(w->Action("FileSaveCmd")->isEnabled());
    EXPECT_EQ(SaveAs(QStringLiteral("again.dgf")), landscape);
}

// The sheet dialog's landscape box is the user's choice for a new design:
// switching between the pages of a landscape design does not tick it again.
TEST_F(PageProductTest, ANewPortraitDesignAfterALandscapeOneIsPortrait)
{
    New(Choice{kLT3021.type, kLT3021.code, true});
    w->AddPageClick();
    w->SelectPageAt(0);
    w->SelectPageAt(1);
    ASSERT_EQ(Page().PrinterOrientation(), 1);
    questionAnswers << mrNo; // not saved
    New(kLT3021);
    EXPECT_EQ(Page().PrinterOrientation(), 0);
    EXPECT_NEAR(double(Page().Sheet().WidthMM()), 63.5, 1e-9);
    EXPECT_FALSE(w->Action("FileSheetScapeCmd")->isChecked());
}

// The text tool on a landscape LT3021, whose label is 38.1 mm across: the
// new text, 40 mm by default, is cut to the label and lies on it, so its
// first letter is not left off the label whatever its alignment.
TEST_F(PageProductTest, ANewTextOnALabelNarrowerThanItLiesOnTheLabel)
{
    New(Choice{kLT3021.type, kLT3021.code, true});
    const TXQSheet &label = Page().Sheet();
    ASSERT_NEAR(double(label.WidthMM()), 38.1, 1e-9);
    w->Commands().Execute("XQLabelCmd", w->Action("XQLabelCmd"));
    ASSERT_EQ(Page().ObjectCount(), 1);
    const TXQGraphic *text = Page().Objects().back();
    EXPECT_EQ(text->ObjectType(), otLabel);
    EXPECT_NEAR(double(text->WidthMM()), 38.1, 1e-9);
    EXPECT_NEAR(double(text->HeightMM()), 8, 1e-9);
    EXPECT_NEAR(double(text->LeftMM()), double(label.LeftMM()), 1e-9);
    EXPECT_GE(double(text->TopMM()), double(label.TopMM()));
    EXPECT_LE(double(text->TopMM() + text->HeightMM()), double(label.TopMM() + label.HeightMM()));
}

// New from a landscape design, the dialog's box left as it shows: the new
// design is portrait, with or without the save question before it.
TEST_F(PageProductTest, NewAfterALandscapeDesignIsPortraitAsTheDialogShows)
{
    for (const bool modified : {false, true}) {
        SCOPED_TRACE(modified ? "modified, not saved" : "saved");
        New(Choice{kLT3021.type, kLT3021.code, true});
        Rectangle();
        if (!modified)
            SaveAs(QStringLiteral("landscape.dgf"));
        ASSERT_EQ(Page().PrinterOrientation(), 1);
        ASSERT_TRUE(selection->cbLandScape->isChecked());
        if (modified)
            questionAnswers << mrNo;
        New(Choice{kLT3021.type, kLT3021.code, false, true, true});
        EXPECT_EQ(Page().PrinterOrientation(), 0);
        EXPECT_NEAR(double(Page().Sheet().WidthMM()), 63.5, 1e-9);
        EXPECT_NEAR(double(Page().Sheet().HeightMM()), 38.1, 1e-9);
        EXPECT_FALSE(w->Action("FileSheetScapeCmd")->isChecked());
        EXPECT_FALSE(selection->cbLandScape->isChecked());
    }
}

// The last label of the sheet holds the only design: a product of fewer
// labels asks before it drops it, and No keeps it.
TEST_F(PageProductTest, TheLastLabelsDesignIsNotDroppedWithoutTheQuestion)
{
    New(kLT3021);
    ShowLabel(21);
    Rectangle();
    ShowLabel(1);
    ASSERT_TRUE(Page().LabelDesigned(21));
    questionAnswers << mrNo;
    choices << kLT2016;
    w->Commands().Execute("FileSheetChangeCmd", w->Action("FileSheetChangeCmd"));
    ASSERT_EQ(runner.messages.size(), 1);
    EXPECT_EQ(runner.messages[0].text, GetLangText(36));
    EXPECT_EQ(Page().Sheet().CodeName, QStringLiteral("LT3021"));
    EXPECT_TRUE(Page().LabelDesigned(21));
}

// The turn of every page comes from the page: the product dialog's answer
// carries the orientation chosen and New and the product change hand it to
// the pages, whatever the hidden box says afterwards; the box opens showing
// the pages (cleared for New); the landscape command shows the current
// page's turn and turns the page from its own; a new page takes the printer
// offsets of its own turn (first slot portrait, second landscape).
TEST_F(PageProductTest, EveryPageTakesItsTurnFromTheAnswerAndShowsItsOwn)
{
    w->Settings.XQPrinter1_LeftMargin = 1.25L;
    w->Settings.XQPrinter1_TopMargin = 2.5L;
    w->Settings.XQPrinter2_LeftMargin = 3.75L;
    w->Settings.XQPrinter2_TopMargin = 5.0L;
    const Choice portrait{kLT3021.type, kLT3021.code, false};
    const Choice landscape{kLT3021.type, kLT3021.code, true};
    const Choice mixedTicked{kLM1005.type, kLM1005.code, true};
    const Choice asShown{kLT3021.type, kLT3021.code, false, true, true};
    // A landscape design of two pages whose second page was turned back.
    const auto twoTurns = [&] {
        New(landscape);
        w->AddPageClick();
        w->Commands().Execute("FileSheetScapeCmd", w.get());
        ASSERT_EQ(Page().PrinterOrientation(), 0);
    };
    // That design given another product, chosen as c.
    const auto changedTo = [&](const Choice &c) {
        return [&, c] {
            twoTurns();
            choices << c;
            w->Commands().Execute("FileSheetChangeCmd", w->Action("FileSheetChangeCmd"));
        };
    };
    const struct Row {
        const char *what;
        std::function<void()> road;
        QList<bool> shown;    // the box as the dialog opened, each time
        QList<int> turns;     // every page's orientation, in slot order
        int newSlot;          // the page made by the road, or -1
    } rows[] = {
        {"New, portrait", [&] { New(portrait); }, {false}, {0}, 0},
        {"New, landscape", [&] { New(landscape); }, {false}, {1}, 0},
        {"New, mixed product ticked", [&] { New(mixedTicked); }, {false}, {0}, 0},
        {"New after a landscape design, box as shown",
         [&] {
             New(landscape);
             questionAnswers << mrNo;
             New(asShown);
         },
         {false, false}, {0}, 0},
        {"product change of a turned design, box as shown", changedTo(asShown), {false, true}, {1, 1}, -1},
        {"product change to portrait", changedTo(portrait), {false, true}, {0, 0}, -1},
        {"page added from a portrait page of a landscape design",
         [&] {
             twoTurns();
             w->AddPageClick();
         },
         {false}, {1, 0, 1}, 2},
        {"page switched back to the landscape page",
         [&] {
             twoTurns();
             w->SelectPageAt(0);
         },
         {false}, {1, 0}, -1},
        {"landscape command, its mark left out of step",
         [&] {
             New(portrait);
             w->Action("FileSheetScapeCmd")->setChecked(true);
             w->Commands().Execute("FileSheetScapeCmd", w.get());
         },
         {false}, {1}, -1},
        {"landscape design opened",
         [&] {
             New(landscape);
             Rectangle();
             SaveAs(QStringLiteral("turn.dgf"));
             w->Commands().Execute("FileCloseCmd", w.get());
             Open(QStringLiteral("turn.dgf"));
         },
         {false}, {1}, 0},
    };
    for (const bool turned : {false, true})
        for (const Row &r : rows) {
            SCOPED_TRACE(testing::Message() << r.what << (turned ? ", box turned after the answer" : ""));
            questionAnswers << mrNo;
            w->FileCloseCmdExecute(w.get());
            questionAnswers.clear();
            boxShown.clear();
            turnBoxAfterAnswer = turned;
            r.road();
            turnBoxAfterAnswer = false;
            EXPECT_EQ(boxShown, r.shown);
            QList<int> turns;
            for (int i = 0; i < w->Doc().mnDesignerCnt; ++i)
                if (TXQDesigner *d = w->Doc().Page(i))
                    turns << d->PrinterOrientation();
            EXPECT_EQ(turns, r.turns);
            EXPECT_EQ(w->Action("FileSheetScapeCmd")->isChecked(), Page().PrinterOrientation() == 1);
            if (r.newSlot >= 0) {
                const TXQDesigner *d = w->Doc().Page(r.newSlot);
                ASSERT_NE(d, nullptr);
                const bool second = d->PrinterOrientation() == 1;
                EXPECT_EQ(double(d->PrintSettings().LeftMargin), second ? 3.75 : 1.25);
                EXPECT_EQ(double(d->PrintSettings().TopMargin), second ? 5.0 : 2.5);
            }
        }
}
