// The drawing tools and the data-management command reached from the main
// window's own actions.
#include "DataModule.h"
#include "ModalRunner.h"
#include "UDataManager.h"
#include "XQBarcodeKinds.h"
#include "XQDCustomLabel.h"
#include "XQDLine.h"
#include "XQDObjectFactory.h"
#include "XQDesigner.h"
#include "label_sheet_helpers.h"
#include "app_test_helpers.h"
#include "creation_dialogs.h"
#include "frm_Main.h"
#include "pointer_events.h"
#include "sheet_record_helpers.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

// This file's helpers live in a namespace of their own, so it compiles in one
// batch with the other tests of its program whatever names they use.
namespace draw_data_commands_test {

namespace {

const char *const kTools[] = {"XQNoSelectCmd", "XQDataCmd",     "XQLabelCmd",     "XQFxLabelCmd",   "XqRichLabelcmd",
                              "XQVLabelCmd",   "XQ2DBarCodeCmd", "XQBarcodeCmd",  "XQZipBarcodeCmd", "XQLineCmd",
                              "XQArrowCmd",    "XQRectCmd",      "XQRoundRectCmd", "XQCircleCmd",    "XQTableCmd",
                              "XQGradRectCmd", "XQWordartCmd",   "XQClipArtCmd",   "XQImageCmd",     "XQReadMP3Cmd",
                              "XQDspDirFileCmd"};


int CountOfKind(const TXQDesigner &d, TObjectType kind)
{
    int n = 0;
    for (const TXQGraphic *o : d.Objects())
        n += o->ObjectType() == kind;
    return n;
}

class DrawDataCommandsTest : public ::testing::Test {
protected:
    ScopedTestHome home;
    ScriptedModalRunner runner;
    ScopedModalRunner scope{runner};
};

// The program's data module for one test, as the program start installs it.
struct ScopedDataModule {
    QTemporaryDir base;
    TfrmDM dm{TCatalogueFolders{base.path(), base.path(), base.path()}};
    TfrmDM *const old = frmDM;
    ScopedDataModule() { frmDM = &dm; }
    ~ScopedDataModule() { frmDM = old; }
};

// The insert commands are offered with a document open.
void OpenUntitledDocument(Tfrm_Main &w)
{
    w.Doc().NameDocument(QStringLiteral("/tmp/x.dgf"));
    w.SetFileMenuEnabled();
}

} // namespace

TEST_F(DrawDataCommandsTest, ToolsAreOfferedExactlyForTheKindsTheFactoryBuilds)
{
    Tfrm_Main w;
    // The insert commands wait for a document.
    EXPECT_FALSE(w.Action("XQRectCmd")->isEnabled());
    OpenUntitledDocument(w);
    for (const char *name : kTools) {
        QAction *a = w.Action(name);
        ASSERT_NE(a, nullptr) << name;
        TObjectType kind;
        ASSERT_TRUE(Tfrm_Main::DrawToolKind(a->data().toInt(), kind)) << name;
        // A directory listing only comes with a design file: no tool places one.
        const bool offered = (kind == otNone || ObjectKindBuilt(kind)) && kind != otDF;
        // The field tool needs the member table of the labels as well.
        EXPECT_EQ(a->isEnabled(), offered && kind != otData) << name;
        EXPECT_EQ(w.Commands().HasHandler(name), offered) << name;
        w.Commands().SetEnabled(name, true);
        EXPECT_EQ(a->isEnabled(), offered) << name;
    }
    // The shapes built today are always among them.
    for (const char *name : {"XQLineCmd", "XQArrowCmd", "XQRectCmd", "XQRoundRectCmd", "XQCircleCmd",
                             "XQGradRectCmd", "XQTableCmd"})
        EXPECT_TRUE(w.Action(name)->isEnabled()) << name;
    // Clip art has its class: its tool is offered (it asks for a connection when used).
    EXPECT_TRUE(w.Action("XQClipArtCmd")->isEnabled());
    // The memo tool, whose Tag names no kind, places memos.
    EXPECT_TRUE(w.Action("XQMemoCmd")->isEnabled());
    EXPECT_TRUE(w.Commands().HasHandler("XQMemoCmd"));
}

TEST_F(DrawDataCommandsTest, ToolCommandPlacesItsKindAndSingleDrawReturnsToSelection)
{
    const struct {
        const char *command;
        TObjectType kind;
    } cases[] = {{"XQRectCmd", otRect},     {"XQRoundRectCmd", otRect}, {"XQCircleCmd", otEllipse},
                 {"XQLineCmd", otLine},     {"XQArrowCmd", otLine},     {"XQGradRectCmd", otGradRect}};
    for (const auto &c : cases) {
        Tfrm_Main w;
        w.resize(900, 700);
        w.show();
    OpenUntitledDocument(w);
        OpenUntitledDocument(w);
        TXQDesigner *d = w.CurrentDesigner();
        ASSERT_NE(d, nullptr);
        // A product, so a save stores what is placed.
        d->PutSheet(A4Labels3x7(), 1);
        d->SetModified(false);
        const int before = CountOfKind(*d, c.kind);
        w.Action(c.command)->trigger();
        EXPECT_EQ(CountOfKind(*d, c.kind), before + 1) << c.command;
        ASSERT_EQ(d->SelectedObjects().size(), 1) << c.command;
        // Centred across the page, its top just under the outline's top.
        const TXQGraphic *o = d->Objects().last();
        EXPECT_NEAR(double(o->LeftMM() + o->WidthMM() / 2), double(d->Pixel2Unit(d->width() / 2)), 1.0)
            << c.command;
        EXPECT_GT(double(o->TopMM() + o->HeightMM() / 2), double(d->Sheet().TopMM())) << c.command;
        EXPECT_GT(double(o->WidthMM()), 1.0) << c.command;
        EXPECT_TRUE(d->Modified()) << c.command;
        // One placement, then selection again.
        EXPECT_EQ(d->DrawObjectType(), otNone) << c.command;
    }
}

TEST_F(DrawDataCommandsTest, WithoutSingleDrawTheToolStaysAndAClickPlacesAnother)
{
    Tfrm_Main w;
    w.resize(900, 700);
    w.show();
    OpenUntitledDocument(w);
    TXQDesigner *d = w.CurrentDesigner();
    ASSERT_NE(d, nullptr);
    d->SingleDrawMode = false;
    w.Action("XQCircleCmd")->trigger();
    EXPECT_EQ(d->DrawObjectType(), otEllipse);
    ASSERT_EQ(CountOfKind(*d, otEllipse), 1);
    Click(d->viewport(), {40, 300});
    EXPECT_EQ(CountOfKind(*d, otEllipse), 2);
    // The select tool disarms it: a further click places nothing.
    w.Action("XQNoSelectCmd")->trigger();
    EXPECT_EQ(d->DrawObjectType(), otNone);
    Click(d->viewport(), {40, 400});
    EXPECT_EQ(d->ObjectCount(), 2);
}

TEST_F(DrawDataCommandsTest, DataManagerOpensFromTheCommandAndHandsOver)
{
    ScopedDataModule module;
    TfrmDM &dm = module.dm;
    {
        Tfrm_Main w;
        dm.MainWindow = &w;
        runner.messages.clear();
        ASSERT_TRUE(w.Action("DataCreateOpenCmd")->isEnabled());

        // Closed without choosing label design: nothing is bound.
        QString seen;
        bool wasCurrent = false;
        runner.onDialog = [&](QDialog &dlg) {
            seen = dlg.objectName();
            wasCurrent = frmDataManager == &dlg && dm.DataManager == dynamic_cast<TfrmDataManager *>(&dlg);
            EXPECT_EQ(w.mnShow, 1);
            EXPECT_FALSE(w.isEditingOnly);
            return int(QDialog::Rejected);
        };
        w.isEditingOnly = true;
        w.OpenActiveMember(5, 0, QString());
        w.Action("DataCreateOpenCmd")->trigger();
        EXPECT_EQ(runner.dialogCount, 1);
        EXPECT_EQ(seen, QStringLiteral("frmDataManager"));
        EXPECT_TRUE(wasCurrent);
        EXPECT_EQ(frmDataManager, nullptr); // freed after it closed
        EXPECT_EQ(dm.DataManager, nullptr);
        EXPECT_EQ(w.DataBinding().mnCurrentSelectMode, 5);

        // Left towards label design: its choice becomes the window's binding.
        runner.onDialog = [&](QDialog &dlg) {
            auto *dmw = dynamic_cast<TfrmDataManager *>(&dlg);
            EXPECT_NE(dmw, nullptr);
            if (dmw) {
                dmw->mnSelectMode = 2;
                dmw->mnGroupID = 7;
            }
            w.SetDataFormExitState(1);
            return int(QDialog::Accepted);
        };
        w.Action("DataCreateOpenCmd")->trigger();
        EXPECT_EQ(runner.dialogCount, 2);
        EXPECT_EQ(w.DataBinding().mnCurrentSelectMode, 2);
        EXPECT_EQ(w.DataBinding().mstrCurrentIndexField, dm.tbMemberIndexFieldNames());
        EXPECT_TRUE(runner.messages.isEmpty());
        dm.MainWindow = nullptr;
    }
}

TEST_F(DrawDataCommandsTest, DataManagerIsRefusedForMixedSheetsAndSeveralPages)
{
    ScopedDataModule module;
    {
        Tfrm_Main w;
        runner.messages.clear();
        TXQSheetInfo mixed = labeltest::A4Labels3x7().SheetInfo;
        labeltest::MakeTwoMixedLabels(mixed);
        labeltest::PutSheetInfo(*w.CurrentDesigner(), mixed);
        w.Commands().Execute("DataCreateOpenCmd", &w);
        ASSERT_EQ(runner.messages.size(), 1);
        EXPECT_EQ(runner.messages[0].text, QStringLiteral("복합칼선 제품은 데이터 기능을 제공하지 않습니다."));
        labeltest::PutSheetInfo(*w.CurrentDesigner(), labeltest::A4Labels3x7().SheetInfo);
        w.CreateXQDesigner(1, 0);
        w.Commands().Execute("DataCreateOpenCmd", &w);
        ASSERT_EQ(runner.messages.size(), 2);
        EXPECT_EQ(runner.messages[1].text,
                  QStringLiteral("복수 페이지를 이용한 라벨 편집잡업은 데이터 기능을 제공하지 않습니다."));
        EXPECT_EQ(runner.dialogCount, 0);
    }
}

TEST_F(DrawDataCommandsTest, EditCommandsCopyPasteUndoAndDeleteOnThePage)
{
    Tfrm_Main w;
    w.resize(900, 700);
    w.show();
    OpenUntitledDocument(w);
    TXQDesigner *d = w.CurrentDesigner();
    ASSERT_NE(d, nullptr);
    // Nothing to undo or paste on a new page.
    EXPECT_FALSE(w.Action("EditCancelCmd")->isEnabled());
    EXPECT_FALSE(w.Action("EditPasteCmd")->isEnabled());

    w.Action("XQRectCmd")->trigger();
    ASSERT_EQ(d->ObjectCount(), 1);
    ASSERT_EQ(d->SelectedObjects().size(), 1);
    w.Action("EditCopyCmd")->trigger();
    EXPECT_TRUE(w.Action("EditPasteCmd")->isEnabled());
    w.Action("EditPasteCmd")->trigger();
    EXPECT_EQ(d->ObjectCount(), 2);

    // Deleting pushes a step; undo brings the object back and the command
    // follows the number of steps left.
    w.Action("EditSelectAllCmd")->trigger();
    EXPECT_EQ(d->SelectedObjects().size(), 2);
    w.Action("EditDeleteCmd")->trigger();
    EXPECT_EQ(d->ObjectCount(), 0);
    EXPECT_TRUE(w.Action("EditCancelCmd")->isEnabled());
    w.Action("EditCancelCmd")->trigger();
    EXPECT_EQ(d->ObjectCount(), 2);

    // Cut leaves the page and the copy pastes back.
    w.Action("EditSelectAllCmd")->trigger();
    w.Action("EditCutCmd")->trigger();
    EXPECT_EQ(d->ObjectCount(), 0);
    w.Action("EditPasteCmd")->trigger();
    EXPECT_EQ(d->ObjectCount(), 2);

    // While a text is edited in place, paste and delete leave the page alone.
    d->SetPropertyEditing(true);
    w.Action("EditPasteCmd")->trigger();
    w.Action("EditDeleteCmd")->trigger();
    EXPECT_EQ(d->ObjectCount(), 2);
    d->SetPropertyEditing(false);
}

TEST_F(DrawDataCommandsTest, PostalCodeSearchShowsTheSearchDialogForOneUse)
{
    ScopedDataModule module;
    Tfrm_Main w;
    runner.messages.clear();
    ASSERT_TRUE(w.Action("DataSearchPostNoCmd")->isEnabled());
    QString seen;
    QWidget *owner = nullptr;
    runner.onDialog = [&](QDialog &dlg) {
        seen = QString::fromLatin1(dlg.metaObject()->className()) + QLatin1Char('/') + dlg.objectName();
        owner = dlg.parentWidget();
        return int(QDialog::Accepted);
    };
    w.Action("DataSearchPostNoCmd")->trigger();
    EXPECT_EQ(runner.dialogCount, 1);
    EXPECT_TRUE(seen.endsWith(QStringLiteral("frmZipCode"))) << seen.toStdString();
    EXPECT_EQ(owner, &w);
    EXPECT_TRUE(runner.messages.isEmpty());
}

namespace {

// A shown window with the 3 x 7 address sheet on its page, which keeps the
// tool it is given when told to.
struct LabelWindow {
    Tfrm_Main w;
    TXQDesigner *d = nullptr;
    explicit LabelWindow(bool keepTool = false)
    {
        w.resize(1200, 800);
        w.show();
        QApplication::setActiveWindow(&w);
        OpenUntitledDocument(w);
        d = w.CurrentDesigner();
        if (!d)
            return;
        d->PutSheet(A4Labels3x7(), 1);
        d->SingleDrawMode = !keepTool;
    }
    // A point of the page's view, in pixels from the label's top-left corner.
    QPoint OnLabel(int x, int y) const
    {
        return d->Sheet().PaintBoxRect().topLeft() - QPoint(d->HorzScrollPosition(), d->VertScrollPosition())
               + QPoint(x, y);
    }
};

} // namespace

// Every tool that places by dragging, chosen by the window's own command on a
// page that keeps its tool: a drag on the label puts a second object in the
// drawn box, in millimetres from the label's corner, whatever dialog the kind
// asks on the way.
TEST_F(DrawDataCommandsTest, AKeptToolPlacesWhatIsDraggedOnTheLabel)
{
    RegisterBarcodeObjectKinds(); // as the program start does
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Of the dragged box's proportions, which a picture keeps.
    const QString picture = dir.filePath(QStringLiteral("그림.png"));
    ASSERT_TRUE(testsupport::WriteWidePicture(picture));
    runner.onDialog = testsupport::ConfirmEveryDialog(picture);
    const struct {
        const char *command;
        TObjectType kind;
    } cases[] = {{"XQLabelCmd", otLabel},         {"XQVLabelCmd", otVLabel},     {"XQMemoCmd", otMemo},
                 {"XQFxLabelCmd", otFxLabel},     {"XQWordartCmd", otWordArt},   {"XQBarcodeCmd", otBarcode},
                 {"XQ2DBarCodeCmd", ot2DBarcode}, {"XQZipBarcodeCmd", otZipBarcode}, {"XQRectCmd", otRect},
                 {"XQRoundRectCmd", otRect},      {"XQCircleCmd", otEllipse},    {"XQGradRectCmd", otGradRect},
                 {"XQTableCmd", otTable},         {"XQImageCmd", otImage},       {"XQLineCmd", otLine},
                 {"XQArrowCmd", otLine}};
    // One window a case; an ASSERT ends its case alone.
    auto place = [&](const auto &c) {
        SCOPED_TRACE(c.command);
        LabelWindow lw(true);
        TXQDesigner *d = lw.d;
        ASSERT_NE(d, nullptr);
        lw.w.Action(c.command)->trigger();
        ASSERT_NE(d->DrawObjectType(), otNone);
        ASSERT_EQ(d->ObjectCount(), 1);
        if (c.kind == otImage) {
            // The command's own picture is fitted into the default size by
            // its rule: as wide as the label allows, half as high.
            const TXQGraphic *first = d->Objects().first();
            EXPECT_NEAR(double(first->WidthMM()), double(2 * first->HeightMM()), 2 * 25.4 / d->PixelsPerInch());
        }

        testsupport::PointerDrag(d->viewport(), lw.OnLabel(20, 15), lw.OnLabel(140, 75));
        ASSERT_EQ(d->ObjectCount(), 2);
        TXQGraphic *o = d->Objects().last();
        EXPECT_EQ(o->ObjectType(), c.kind);
        const long double px = 25.4L / d->PixelsPerInch(); // one pixel at 100 %
        long double x1 = o->LeftMM(), y1 = o->TopMM(), x2 = x1 + o->WidthMM(), y2 = y1 + o->HeightMM();
        if (auto *line = dynamic_cast<TXQLine *>(o)) {
            // A line runs from the press to the release, inside its margin.
            x2 = x1 + line->ToPointMM().X, y2 = y1 + line->ToPointMM().Y;
            x1 += line->FromPointMM().X, y1 += line->FromPointMM().Y;
        }
        EXPECT_NEAR(double(x1 - d->Sheet().LeftMM()), double(20 * px), double(px));
        EXPECT_NEAR(double(y1 - d->Sheet().TopMM()), double(15 * px), double(px));
        EXPECT_NEAR(double(x2 - d->Sheet().LeftMM()), double(140 * px), double(px));
        EXPECT_NEAR(double(y2 - d->Sheet().TopMM()), double(75 * px), double(px));
    };
    for (const auto &c : cases)
        place(c);
}

// A new text opens in place with its whole placeholder selected, so the first
// keys typed replace it, on every road that opens it: the text tools' command,
// a click or a drag with a tool the page keeps, and a double click on a text
// still showing it. The vertical text's command places it without an editor.
TEST_F(DrawDataCommandsTest, TheFirstKeysTypedReplaceANewTextsPlaceholder)
{
    enum Road { Command, Click, Drag, DoubleClick };
    const struct {
        const char *command;
        Road road;
        bool editor;
    } cases[] = {{"XQLabelCmd", Command, true},      {"XQLabelCmd", Click, true}, {"XQLabelCmd", Drag, true},
                 {"XQLabelCmd", DoubleClick, true},  {"XQVLabelCmd", Command, false},
                 {"XQVLabelCmd", Click, true},       {"XQVLabelCmd", Drag, true},
                 {"XQVLabelCmd", DoubleClick, true}};
    // An ASSERT ends its case alone.
    auto type = [&](const auto &c) {
        SCOPED_TRACE(::testing::Message() << c.command << ", road " << c.road);
        LabelWindow lw(c.road == Click || c.road == Drag);
        TXQDesigner *d = lw.d;
        ASSERT_NE(d, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&lw.w));
        lw.w.Action(c.command)->trigger();
        ASSERT_EQ(d->ObjectCount(), 1);
        auto *text = dynamic_cast<TXQCustomLabel *>(d->Objects().last());
        ASSERT_NE(text, nullptr);
        if (c.road == Click || c.road == Drag) {
            // The command's own text is left as it is; the next one is typed.
            const QPoint from = lw.OnLabel(30, 60);
            testsupport::PointerDrag(d->viewport(), from, c.road == Drag ? lw.OnLabel(150, 90) : from);
            ASSERT_EQ(d->ObjectCount(), 2);
            text = dynamic_cast<TXQCustomLabel *>(d->Objects().last());
            ASSERT_NE(text, nullptr);
        } else if (c.road == DoubleClick) {
            if (QApplication::focusWidget() != d)
                testsupport::PointerDrag(d->viewport(), lw.OnLabel(200, 100), lw.OnLabel(200, 100)); // ends the typing
            ASSERT_EQ(text->Caption(), QStringLiteral("내용을 입력하세요"));
            const QPoint at(text->Left() + 3, text->Top() + 3);
            QCursor::setPos(d->viewport()->mapToGlobal(at)); // where the page looks for the double click
            QTest::mouseDClick(d->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        }
        auto *editor = qobject_cast<QPlainTextEdit *>(QApplication::focusWidget());
        if (!c.editor) {
            EXPECT_EQ(editor, nullptr);
            return;
        }
        ASSERT_NE(editor, nullptr) << "the keys would reach no text editor";
        EXPECT_EQ(editor->textCursor().selectedText(), QStringLiteral("내용을 입력하세요"));
        QTest::keyClicks(editor, QStringLiteral("Ab"));
        EXPECT_EQ(text->Caption(), QStringLiteral("Ab"));
    };
    for (const auto &c : cases)
        type(c);
}

}  // namespace draw_data_commands_test
