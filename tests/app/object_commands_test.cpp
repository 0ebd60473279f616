// The object commands of the main window: the command state that follows the
// selection (as a pure rule and on a real window), the edit and arrangement
// commands, the text-format commands with their undo steps, and the object
// menu's opening rules.
#include "MainDocument.h"
#include "MainObjectState.h"
#include "ModalRunner.h"
#include "XQDCustomLabel.h"
#include "XQDLine.h"
#include "XQDShapes.h"
#include "XQDesigner.h"
#include "XQEditService.h"
#include "XQShapeInfoDialog.h"
#include "XQColorButton.h"
#include "app_test_helpers.h"
#include "document_bytes_helpers.h"
#include "frm_Main.h"
#include "label_sheet_helpers.h"
#include "pointer_events.h"

#include <QAbstractItemView>
#include <QAction>
#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QPainter>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QWheelEvent>
#include <functional>
#include <gtest/gtest.h>

// This file's helpers live in a namespace of their own, so it compiles in one
// batch with the other tests of its program whatever names they use.
namespace object_commands_test {

namespace {

// ---------------------------------------------------------------- the pure rule

TSelectionFacts One(TObjectType kind, int count = 1)
{
    TSelectionFacts f;
    f.count = count;
    f.firstIsObject = true;
    f.kind = kind;
    f.left = 12.3456L;
    f.top = 5;
    f.width = 100;
    f.height = 20;
    return f;
}

// Enabled state the rule asks for; -1 when it leaves the control alone.
int En(const TObjectCommandState &s, const char *name)
{
    const auto it = s.enabled.constFind(QString::fromLatin1(name));
    return it == s.enabled.constEnd() ? -1 : *it;
}

int Ck(const TObjectCommandState &s, const char *name)
{
    const auto it = s.checked.constFind(QString::fromLatin1(name));
    return it == s.checked.constEnd() ? -1 : *it;
}

// Opens the object menu as a right click on an object does, and closes it.
void OpenObjectMenu(Tfrm_Main &w)
{
    w.PMObject->popup(QPoint(0, 0));
    w.PMObject->hide();
}

TEST(ObjectCommandState, SummaryRowsByFirstItem)
{
    TSelectionFacts none;
    TSelectionFacts group;
    group.count = 1;
    TSelectionFacts groups = group;
    groups.count = 2;
    TSelectionFacts rect = One(otRect);
    TSelectionFacts twoLabels = One(otLabel, 2);
    TSelectionFacts three = One(otEllipse, 3);
    TSelectionFacts labelAndPicture = One(otLabel, 2);
    labelAndPicture.anyPicture = true;
    TSelectionFacts picture = One(otImage);
    picture.anyPicture = true;
    TSelectionFacts calendar = One(otCalClipArt);
    calendar.anyPicture = true;
    const struct {
        const char *what;
        TSelectionFacts f;
        bool formatActive;
        // -1 unchanged, 0 disabled, 1 enabled
        int cut, properties, lock, front, bind, release, alignSix, alignEqual, edit, turn, save, outline;
        bool positionOn;
        int fill, tran, line, font, symbol;
    } rows[] = {
        {"nothing", none, true, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1, -1, false, 0, 0, 0, 0, 0},
        {"one group", group, false, -1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, -1, false, 0, 0, 0, 0, 0},
        {"two groups", groups, false, -1, 0, 0, 0, 1, 0, 0, 0, 0, 0, -1, -1, false, 0, 0, 0, 0, 0},
        {"one rectangle", rect, false, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, true, 1, 1, 1, 0, 0},
        {"two labels", twoLabels, false, 1, 1, 1, 1, 1, 0, 1, 0, 0, 0, 0, 1, false, 1, 1, 0, 1, 1},
        {"three ellipses", three, false, 1, 1, 1, 1, 1, 0, 1, 1, 0, 0, 0, 0, false, 1, 1, 1, 0, 0},
        {"label then picture", labelAndPicture, false, 1, 1, 1, 1, 1, 0, 1, 0, 0, 0, 1, 1, false, 1, 1, 0, 1, 1},
        {"one picture", picture, false, 1, 1, 1, 1, 0, 0, 0, 0, 1, 1, 1, 0, true, 0, 0, 0, 0, 0},
        {"calendar clip art", calendar, false, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 1, 0, true, 0, 0, 0, 0, 0},
    };
    for (const auto &r : rows) {
        const TObjectCommandState s = SelectedChangeState(r.f, r.formatActive);
        SCOPED_TRACE(r.what);
        EXPECT_EQ(En(s, "EditCutCmd"), r.cut);
        EXPECT_EQ(En(s, "EditCopyCmd"), r.cut);
        EXPECT_EQ(En(s, "EditDeleteCmd"), r.cut);
        EXPECT_EQ(En(s, "EditSelectAllCmd"), r.cut);
        EXPECT_EQ(En(s, "EditPropertyCmd"), r.properties);
        EXPECT_EQ(En(s, "ObjLockCmd"), r.lock);
        EXPECT_EQ(En(s, "tbBringToFront"), r.front);
        EXPECT_EQ(En(s, "tbObjAdjustCenter"), r.front);
        EXPECT_EQ(En(s, "tbObjBind"), r.bind);
        EXPECT_EQ(En(s, "tbObjRelease"), r.release);
        EXPECT_EQ(En(s, "tbObjHorzRight"), r.alignSix);
        EXPECT_EQ(En(s, "tBObjVertEqual"), r.alignEqual);
        EXPECT_EQ(En(s, "ImageEditCmd"), r.edit);
        EXPECT_EQ(En(s, "ImageVFlipCmd"), r.edit);
        EXPECT_EQ(En(s, "Image90CWCmd"), r.turn);
        EXPECT_EQ(En(s, "ImageSaveFileCmd"), r.save);
        EXPECT_EQ(En(s, "vgbtmpbtnOutLine"), r.outline);
        ASSERT_TRUE(s.positionEnabled.has_value());
        EXPECT_EQ(*s.positionEnabled, r.positionOn);
        EXPECT_EQ(s.position[2], r.positionOn ? 100 : 0);
        EXPECT_EQ(En(s, "radFill"), r.fill);
        EXPECT_EQ(En(s, "radTran"), r.tran);
        EXPECT_EQ(En(s, "radLine"), r.line);
        EXPECT_EQ(En(s, "radFont"), r.font);
        EXPECT_EQ(En(s, "EditInsertSymbolCmd"), r.symbol);
    }
}

TEST(ObjectCommandState, EdgeCases)
{
    // A rectangle leaves the format controls as they were and checks line mode.
    TObjectCommandState rect = SelectedChangeState(One(otRect), true);
    EXPECT_EQ(En(rect, "CBFontName"), -1);
    EXPECT_EQ(En(rect, "vgbtmpbtnBold"), -1);
    EXPECT_TRUE(rect.formatActive);
    EXPECT_EQ(Ck(rect, "radLine"), 1);
    ASSERT_TRUE(rect.panelColor.has_value());

    // A rich-text label: its formatting lives inside its text.
    TObjectCommandState rich = SelectedChangeState(One(otRichLabel), false);
    for (const char *n : {"CBFontName", "vgcmbtxtbxFontSize", "vgbtmpbtnBold", "vgbtmpbtnItalic", "vgbtmpbtnUnderLine",
                          "vgbtmpbtnOutLine", "vgbtmpbtnFontColor", "FontHArLeftCmd", "FontHArCenterCmd",
                          "FontHArRightCmd", "FontLineGapIncreseCmd", "radFont", "radLine"})
        EXPECT_EQ(En(rich, n), 0) << n;
    for (const char *n : {"radFill", "radTran", "EditInsertSymbolCmd", "FontVArTopCmd"})
        EXPECT_EQ(En(rich, n), 1) << n;
    EXPECT_TRUE(rich.focusFill);
    EXPECT_EQ(rich.nameBoxColor, clSilver);

    // A label: its alignment and layout press their buttons, the others let go.
    TSelectionFacts label = One(otLabel);
    label.alignment = taRightJustify;
    label.layout = tlCenter;
    label.fontName = "Arial";
    label.fontSize = 12;
    label.fontStyle = fsBold | fsUnderline;
    label.fontColor = 0x0000FF;
    const TObjectCommandState l = SelectedChangeState(label, false);
    EXPECT_EQ(Ck(l, "FontHArRightCmd"), 1);
    EXPECT_EQ(Ck(l, "FontHArLeftCmd"), 0);
    EXPECT_EQ(Ck(l, "FontVArCenterCmd"), 1);
    EXPECT_EQ(Ck(l, "vgbtmpbtnBold"), 1);
    EXPECT_EQ(Ck(l, "vgbtmpbtnItalic"), 0);
    EXPECT_EQ(Ck(l, "vgbtmpbtnUnderLine"), 1);
    EXPECT_EQ(Ck(l, "radFont"), 1);
    EXPECT_EQ(l.panelColor, TColor(0x0000FF));
    EXPECT_TRUE(l.formatActive);
    EXPECT_EQ(l.font->size, 12);

    // A barcode: its caption font; no symbols.
    const TObjectCommandState bc = SelectedChangeState(One(otBarcode), false);
    EXPECT_TRUE(bc.formatActive);
    EXPECT_EQ(En(bc, "EditInsertSymbolCmd"), 0);
    EXPECT_EQ(En(bc, "CBFontName"), 1);

    // Empty space after a text: the format controls go, the edit commands and
    // the outline button stay as they were.
    const TObjectCommandState empty = SelectedChangeState(TSelectionFacts{}, true);
    EXPECT_FALSE(empty.formatActive);
    EXPECT_EQ(En(empty, "CBFontName"), 0);
    EXPECT_EQ(En(empty, "FontHArLeftCmd"), 0);
    EXPECT_EQ(Ck(empty, "FontHArLeftCmd"), 0);
    for (const char *n : {"EditCutCmd", "EditCopyCmd", "EditDeleteCmd", "vgbtmpbtnOutLine"})
        EXPECT_EQ(En(empty, n), -1) << n;
    // Already inactive: the format controls are left alone.
    EXPECT_EQ(En(SelectedChangeState(TSelectionFacts{}, false), "CBFontName"), -1);
}

TEST(ObjectCommandState, PositionTextIsCutNotRounded)
{
    const struct {
        long double v;
        const char *text;
    } rows[] = {{12.3456L, "12.34"}, {100, "100"}, {0, "0"}, {12.999L, "12.99"}, {-0.5L, "-0.5"},
                {static_cast<long double>(0.1 + 0.2), "0.30"}, {25.4L, "25.4"}, {1e-7L, "0.00"}};
    for (const auto &r : rows)
        EXPECT_EQ(PositionText(r.v), QString::fromLatin1(r.text)) << static_cast<double>(r.v);
}

// ---------------------------------------------------------------- the real window

class ObjectCommandsTest : public ::testing::Test {
protected:
    ScopedTestHome home;
    ScriptedModalRunner runner;
    ScopedModalRunner scope{runner};
};

void OpenDocument(Tfrm_Main &w)
{
    w.Doc().NameDocument(QStringLiteral("/tmp/x.dgf"));
    w.SetFileMenuEnabled();
}

template <class T> T *Place(TXQDesigner *d, TObjectType kind, long double l, long double t, long double wd, long double h)
{
    TXQGraphic *o = d->AddObject(kind, TRect(10, 10, 60, 40));
    o->SetObjectBounds(l, t, wd, h);
    d->UpdateSelectedObject(o);
    return dynamic_cast<T *>(o);
}

void Select(TXQDesigner *d, std::initializer_list<TXQGraphic *> objs)
{
    d->UnselectAll();
    for (TXQGraphic *o : objs)
        d->AddSelectedObject(o);
}

bool On(Tfrm_Main &w, const char *command)
{
    return w.Action(QString::fromLatin1(command))->isEnabled();
}

TEST_F(ObjectCommandsTest, SelectionSwitchesTheWindowsCommands)
{
    Tfrm_Main w;
    OpenDocument(w);
    TXQDesigner *d = w.CurrentDesigner();
    // Before the first selection.
    for (const char *n : {"EditCutCmd", "EditCopyCmd", "EditPropertyCmd", "ImageEditCmd", "vgbtmpbtnBold", "FontCmd"})
        EXPECT_FALSE(On(w, n)) << n;
    EXPECT_TRUE(w.pnLeft1->radFont->isChecked());
    EXPECT_FALSE(w.pnLeft1->radFont->isEnabled());

    auto *rect = Place<TXQRect>(d, otRect, 10, 10, 100, 20);
    auto *label = Place<TXQCustomLabel>(d, otLabel, 20, 40, 12.3456L, 8);
    Select(d, {rect});
    for (const char *n : {"EditCutCmd", "EditCopyCmd", "EditDeleteCmd", "EditPropertyCmd", "ObjLockCmd",
                          "tbBringToFront", "tbSendToBack"})
        EXPECT_TRUE(On(w, n)) << n;
    EXPECT_FALSE(On(w, "vgbtmpbtnOutLine"));
    EXPECT_FALSE(On(w, "tbObjHorzLeft"));
    EXPECT_TRUE(w.pnLeft1->radLine->isChecked());
    EXPECT_TRUE(w.pnLeft1->radFill->isEnabled());
    EXPECT_TRUE(w.pnLeft1->seWidth->isEnabled());
    EXPECT_EQ(w.pnLeft1->seWidth->text(), "100");
    EXPECT_FALSE(On(w, "FontCmd")) << "a rectangle leaves the format controls alone";

    Select(d, {label});
    EXPECT_EQ(w.pnLeft1->seWidth->text(), "12.34");
    EXPECT_TRUE(On(w, "FontCmd"));
    EXPECT_TRUE(On(w, "vgbtmpbtnBold"));
    EXPECT_TRUE(On(w, "vgbtmpbtnOutLine"));
    EXPECT_TRUE(w.findChild<QComboBox *>("CBFontName")->isEnabled());
    EXPECT_TRUE(w.pnLeft1->radFont->isChecked());

    Select(d, {label, rect});
    EXPECT_TRUE(On(w, "tbObjHorzLeft"));
    EXPECT_FALSE(On(w, "tbObjHorzEqual"));
    EXPECT_TRUE(On(w, "tbObjBind"));
    EXPECT_FALSE(w.pnLeft1->seLeft->isEnabled());
    EXPECT_EQ(w.pnLeft1->seLeft->text(), "0");

    // Bound into a group: release only.
    w.Action("tbObjBind")->trigger();
    ASSERT_EQ(d->SelectedObjects().size(), 1);
    ASSERT_NE(d->SelectedObjects().first().group, nullptr);
    EXPECT_TRUE(On(w, "tbObjRelease"));
    EXPECT_FALSE(On(w, "tbObjBind"));
    EXPECT_FALSE(On(w, "EditPropertyCmd"));
    EXPECT_FALSE(On(w, "FontCmd"));
    w.Action("tbObjRelease")->trigger();
    EXPECT_EQ(d->SelectedObjects().size(), 2);

    // Empty space: the format controls go, cut stays.
    d->UnselectAll();
    EXPECT_FALSE(On(w, "vgbtmpbtnBold"));
    EXPECT_TRUE(On(w, "EditCutCmd"));
    EXPECT_FALSE(On(w, "EditPropertyCmd"));

    // A locked first object checks the lock command.
    rect->SetLock(true);
    Select(d, {rect});
    EXPECT_TRUE(w.Action("ObjLockCmd")->isChecked());
    w.Action("ObjLockCmd")->trigger();
    EXPECT_FALSE(rect->Lock());
    EXPECT_FALSE(w.Action("ObjLockCmd")->isChecked());
}

// The font-name box greys its text for a rich label, whose faces live in its
// text, and gives it back as the selection moves on, both ways and repeatedly.
TEST_F(ObjectCommandsTest, TheFontNameBoxGreysOnlyWhileARichLabelIsSelected)
{
    Tfrm_Main w;
    OpenDocument(w);
    TXQDesigner *d = w.CurrentDesigner();
    auto *box = w.findChild<QComboBox *>("CBFontName");
    ASSERT_NE(box, nullptr);
    const QColor plain = QComboBox().palette().color(QPalette::Text);
    const QColor silver(0xc0, 0xc0, 0xc0);
    auto *label = Place<TXQGraphic>(d, otLabel, 20, 40, 30, 8);
    auto *rich = Place<TXQGraphic>(d, otRichLabel, 20, 60, 30, 8);
    for (int round = 0; round < 2; ++round) {
        Select(d, {rich});
        EXPECT_EQ(box->palette().color(QPalette::Text), silver) << round;
        Select(d, {label});
        EXPECT_EQ(box->palette().color(QPalette::Text), plain) << round;
        EXPECT_TRUE(box->styleSheet().isEmpty());
    }
}

TEST_F(ObjectCommandsTest, EditCommandsWaitWhileAPropertyIsEdited)
{
    Tfrm_Main w;
    OpenDocument(w);
    TXQDesigner *d = w.CurrentDesigner();
    auto *a = Place<TXQRect>(d, otRect, 10, 10, 20, 20);
    Place<TXQRect>(d, otRect, 40, 10, 20, 20);
    Select(d, {a});
    w.Action("EditCopyCmd")->trigger();
    d->SetPropertyEditing(true);
    const struct {
        const char *command;
        int objects; // after the command
        bool acts;
    } rows[] = {{"EditPasteCmd", 2, false},
                {"EditDeleteCmd", 2, false},
                {"EditSelectAllCmd", 2, false},
                {"EditCancelCmd", 2, false}};
    for (const auto &r : rows) {
        w.Commands().Execute(r.command, nullptr);
        EXPECT_EQ(d->ObjectCount(), r.objects) << r.command;
        EXPECT_EQ(d->SelectedObjects().size(), 1) << r.command;
    }
    // Cut still works: it is the editor's own business to refuse.
    d->SetPropertyEditing(false);
    w.Commands().Execute("EditCutCmd", nullptr);
    EXPECT_EQ(d->ObjectCount(), 1);
}

TEST_F(ObjectCommandsTest, PropertiesOfTheFirstGoToTheOthers)
{
    Tfrm_Main w;
    OpenDocument(w);
    TXQDesigner *d = w.CurrentDesigner();
    auto *a = Place<TXQRect>(d, otRect, 10, 10, 20, 20);
    auto *b = Place<TXQRect>(d, otRect, 40, 10, 20, 20);
    auto *c = Place<TXQEllipse>(d, otEllipse, 70, 10, 20, 20);
    Select(d, {a, b, c});
    int dialogs = 0;
    runner.onDialog = [&](QDialog &dialog) {
        auto *s = dynamic_cast<TfrmShapeInfo *>(&dialog);
        if (!s)
            return int(QDialog::Rejected);
        ++dialogs;
        s->cbBrushColor->SetColor(0x00FF00);
        s->cbBrushColorColorChange();
        return int(QDialog::Accepted);
    };
    w.Action("EditPropertyCmd")->trigger();
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(a->Brush().Color(), TColor(0x00FF00));
    EXPECT_EQ(b->Brush().Color(), TColor(0x00FF00));
    EXPECT_EQ(c->Brush().Color(), TColor(0x00FF00));
    EXPECT_EQ(d->SelectedObjects().size(), 3);
}

TEST_F(ObjectCommandsTest, AlignmentButtonsAndMenuItemsShareTheCodes)
{
    Tfrm_Main w;
    OpenDocument(w);
    TXQDesigner *d = w.CurrentDesigner();
    auto *a = Place<TXQRect>(d, otRect, 10, 10, 40, 10);
    auto *b = Place<TXQRect>(d, otRect, 20, 30, 10, 10);
    EXPECT_EQ(Tfrm_Main::ObjectAlignCode(97), 13);
    EXPECT_EQ(Tfrm_Main::ObjectAlignCode(13), 13);
    EXPECT_EQ(Tfrm_Main::ObjectAlignCode(77), 77);
    EXPECT_EQ(Tfrm_Main::ObjectAlignCode(102), 24);

    // The tool button (Tag 97): right edges at the first one's, 50 mm.
    Select(d, {a, b});
    w.Action("tbObjHorzRight")->trigger();
    EXPECT_NEAR(static_cast<double>(b->LeftMM() + b->WidthMM()), 50.0, 1e-9);
    EXPECT_NEAR(static_cast<double>(b->LeftMM()), 40.0, 1e-9);
    // Back, then the object menu's item (Tag 13) does the same.
    b->SetObjectBounds(20, 30, 10, 10);
    OpenObjectMenu(w);
    QMenu *align = w.PMObject->findChild<QMenu *>("pmObjAlign");
    ASSERT_NE(align, nullptr);
    QAction *right = nullptr;
    for (QAction *x : align->actions())
        if (x->property("Tag").toInt() == 13)
            right = x;
    ASSERT_NE(right, nullptr);
    right->trigger();
    EXPECT_NEAR(static_cast<double>(b->LeftMM()), 40.0, 1e-9);
    // Another Tag is passed on as it is: no code, nothing moves.
    b->SetObjectBounds(20, 30, 10, 10);
    QObject other;
    other.setProperty("Tag", 77);
    w.ObjectAlignClick(&other);
    EXPECT_NEAR(static_cast<double>(b->LeftMM()), 20.0, 1e-9);
    EXPECT_NEAR(static_cast<double>(b->TopMM()), 30.0, 1e-9);
    // Tops (Tag 99): the second moves up 20 mm.
    w.Action("tBObjVertTop")->trigger();
    EXPECT_NEAR(static_cast<double>(b->TopMM()), 10.0, 1e-9);
    // One undo puts it back.
    w.Action("EditCancelCmd")->trigger();
    EXPECT_NEAR(static_cast<double>(b->TopMM()), 30.0, 1e-9);
}

TEST_F(ObjectCommandsTest, ObjectMenuOpeningRules)
{
    Tfrm_Main w;
    OpenDocument(w);
    TXQDesigner *d = w.CurrentDesigner();
    EXPECT_EQ(d->PopupObject, w.PMObject);
    auto *arrow = Place<TXQLine>(d, otArrow, 10, 10, 30, 2);
    arrow->SetEndArrowStyle(static_cast<TArrowStyle>(1));
    auto *label = Place<TXQCustomLabel>(d, otLabel, 10, 30, 30, 8);
    OpenObjectMenu(w);
    QAction *property = w.PMObject->findChild<QAction *>("pmProperty");
    QAction *u1 = w.PMObject->findChild<QAction *>("U1");
    QAction *imageEdit = w.PMObject->findChild<QAction *>("mnImageEdit");
    Select(d, {arrow});
    w.PMObjectPopup();
    EXPECT_EQ(property->text(), QStringLiteral("화살표  등록정보(&G)..."));
    EXPECT_FALSE(u1->isVisible());
    EXPECT_FALSE(imageEdit->isVisible());
    Select(d, {label});
    w.PMObjectPopup();
    EXPECT_EQ(property->text(), label->ObjectName() + QStringLiteral(" 등록정보(&G)..."));
    EXPECT_TRUE(u1->isVisible());
    Select(d, {label, arrow});
    w.PMObjectPopup();
    EXPECT_EQ(property->text(), QStringLiteral("등록정보(&G)..."));
    EXPECT_FALSE(u1->isVisible());
    EXPECT_FALSE(w.PMObject->findChild<QAction *>("F5")->isVisible());
}

// The object menu is made as it first opens, not at the start: opened right
// after the window's first showing it holds every item once, and opened
// again it holds them once still.
TEST_F(ObjectCommandsTest, TheObjectMenuIsMadeWholeAtItsFirstOpening)
{
    Tfrm_Main w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_TRUE(w.PMObject->actions().isEmpty()) << "made at the start";
    const auto items = [&w] {
        QStringList texts;
        for (QAction *a : w.PMObject->actions())
            texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
        return texts;
    };
    OpenObjectMenu(w);
    const QStringList first = items();
    ASSERT_GE(first.size(), 20);
    for (const char *name : {"pmProperty", "U1", "mnImageEdit", "F5", "P3", "MenuItem29", "L3"})
        EXPECT_NE(w.PMObject->findChild<QAction *>(QString::fromLatin1(name)), nullptr) << name;
    QMenu *align = w.PMObject->findChild<QMenu *>("pmObjAlign");
    ASSERT_NE(align, nullptr);
    EXPECT_EQ(align->actions().size(), 9);
    EXPECT_TRUE(w.PMObject->actions().contains(w.Action("ObjLockCmd")));
    EXPECT_EQ(w.PMObject->findChildren<QMenu *>(QStringLiteral("pmObjAlign")).size(), 1);
    OpenObjectMenu(w);
    EXPECT_EQ(items(), first);
    EXPECT_EQ(w.PMObject->findChildren<QMenu *>(QStringLiteral("pmObjAlign")).size(), 1);
}

// ---------------------------------------------------------------- format

TEST_F(ObjectCommandsTest, BoldOnThreeLabelsIsOneUndoStep)
{
    Tfrm_Main w;
    OpenDocument(w);
    TXQDesigner *d = w.CurrentDesigner();
    TXQCustomLabel *l[3];
    for (int i = 0; i < 3; ++i) {
        l[i] = Place<TXQCustomLabel>(d, otLabel, 10, 10 + 10 * i, 40, 8);
        l[i]->SetFontStyle(i == 2 ? fsItalic : 0);
    }
    Select(d, {l[0], l[1], l[2]});
    const size_t steps = d->Edits().UndoList().size();
    w.Action("vgbtmpbtnBold")->trigger();
    EXPECT_TRUE(w.Action("vgbtmpbtnBold")->isChecked());
    for (auto *x : l)
        EXPECT_TRUE(x->FontStyle() & fsBold);
    EXPECT_FALSE(l[2]->FontStyle() & fsItalic) << "the others take the first one's style";
    EXPECT_EQ(d->Edits().UndoList().size(), steps + 1);
    w.Action("EditCancelCmd")->trigger();
    EXPECT_EQ(l[0]->FontStyle(), 0);
    EXPECT_EQ(l[1]->FontStyle(), 0);
    EXPECT_EQ(l[2]->FontStyle(), fsItalic);

    // Alignment: the first and the others; the buttons of the row let go.
    w.Action("FontHArCenterCmd")->trigger();
    w.Action("FontHArRightCmd")->trigger();
    EXPECT_TRUE(w.Action("FontHArRightCmd")->isChecked());
    EXPECT_FALSE(w.Action("FontHArCenterCmd")->isChecked());
    for (auto *x : l)
        EXPECT_EQ(x->Alignment(), taRightJustify);
    w.Action("EditCancelCmd")->trigger();
    for (auto *x : l)
        EXPECT_EQ(x->Alignment(), taCenter);
}

// An entry of a box's list chosen as the user chooses it: the list dropped
// down and the entry clicked.
void ChooseFromList(QComboBox *box, const QString &entry)
{
    box->showPopup();
    QAbstractItemView *view = box->view();
    const QModelIndex at = box->model()->index(box->findText(entry), 0);
    ASSERT_TRUE(at.isValid()) << entry.toStdString();
    view->scrollTo(at);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(at).center());
}

// One notch of the mouse wheel over a widget: 120 away from the user, -120
// towards.
void WheelNotch(QWidget *w, int delta)
{
    QWheelEvent e(QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, delta), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}

// Every format command as the user issues it is one undo step: one Ctrl+Z on
// the page gives back the saved design's bytes from before it, and the same
// command issued again gives back the bytes after it. A command run twice by
// one act of the user leaves a newest step that restores nothing.
TEST_F(ObjectCommandsTest, EachFormatCommandIsOneUndoStep)
{
    Tfrm_Main w;
    OpenDocument(w);
    w.resize(1000, 700);
    w.show();
    QApplication::setActiveWindow(&w);
    TXQDesigner *d = w.CurrentDesigner();
    // The design file holds the objects of the product's labels.
    d->ApplySheetRecord(labeltest::A4Labels3x7());
    auto *first = Place<TXQCustomLabel>(d, otLabel, 10, 10, 40, 8);
    auto *second = Place<TXQCustomLabel>(d, otLabel, 10, 30, 40, 8);
    for (TXQCustomLabel *t : {first, second}) {
        t->SetTransparent(false);
        t->SetColor(clWhite);
    }
    QTemporaryDir scratch;
    const auto bytes = [&] { return DocumentBytes(w, scratch.filePath("design.dgf")); };

    auto *nameBox = w.findChild<QComboBox *>("CBFontName");
    auto *sizeBox = w.findChild<QComboBox *>("vgcmbtxtbxFontSize");
    const auto button = [&w](const char *command) {
        return [&w, command] {
            auto *b = qobject_cast<QToolButton *>(w.vgpnlFontTool->widgetForAction(w.Action(command)));
            ASSERT_NE(b, nullptr) << command;
            b->click();
        };
    };
    // Keys go to the box, which has the focus and hands them to its line.
    const auto typedSize = [sizeBox](const char *text) {
        return [sizeBox, text] {
            sizeBox->setFocus();
            sizeBox->lineEdit()->selectAll();
            QTest::keyClicks(sizeBox, QString::fromLatin1(text));
            QTest::keyClick(sizeBox, Qt::Key_Return);
        };
    };
    const auto chosen = [](QComboBox *box, QString entry) { return [box, entry] { ChooseFromList(box, entry); }; };
    const auto wheeled = [sizeBox] {
        for (int notch = 0; notch < 3; ++notch)
            WheelNotch(sizeBox, -120);
    };
    const auto panel = [&w](QRadioButton *mode, QPoint at) {
        return [&w, mode, at] {
            mode->click();
            Click(w.pnLeft1->pnColorSelect, at);
        };
    };
    // In order: each row starts from the format the one before it left. The
    // outline button keeps its own pressed state, which no selection shows:
    // issued again, it lets go and gives back the design from before.
    const struct {
        const char *what;
        std::function<void()> act;
        bool letsGo = false;
    } rows[] = {
        {"face from its list", chosen(nameBox, QStringLiteral("바탕"))},
        {"size typed", typedSize("14")},
        {"size from its list", chosen(sizeBox, QStringLiteral("20"))},
        {"size by the wheel", wheeled},
        {"bold", button("vgbtmpbtnBold")},
        {"italic", button("vgbtmpbtnItalic")},
        {"underline", button("vgbtmpbtnUnderLine")},
        {"outline", button("vgbtmpbtnOutLine"), true},
        {"centre", button("FontHArCenterCmd")},
        {"right", button("FontHArRightCmd")},
        {"left", button("FontHArLeftCmd")},
        {"middle", button("FontVArCenterCmd")},
        {"bottom", button("FontVArBottomCmd")},
        {"top", button("FontVArTopCmd")},
        {"font colour", panel(w.pnLeft1->radFont, {20, 20})},
        {"fill", panel(w.pnLeft1->radFill, {60, 90})},
        {"transparent", [&w] { w.pnLeft1->radTran->click(); }},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        // The controls show the selection's format, as after a click on it.
        Select(d, {first, second});
        const QByteArray before = bytes();
        const size_t steps = d->Edits().UndoList().size();
        r.act();
        const QByteArray after = bytes();
        ASSERT_TRUE(after != before) << "the command changes the design";
        EXPECT_EQ(d->Edits().UndoList().size(), steps + 1);
        d->setFocus();
        QTest::keyClick(d, Qt::Key_Z, Qt::ControlModifier);
        const QByteArray undone = bytes();
        EXPECT_TRUE(undone == before) << "after one undo " << Difference(before, undone).toStdString();
        EXPECT_EQ(d->Edits().UndoList().size(), steps);
        // An undo leaves the controls as they were: shown afresh, the same
        // command makes the same design.
        Select(d, {first, second});
        r.act();
        const QByteArray again = bytes();
        const QByteArray &want = r.letsGo ? before : after;
        EXPECT_TRUE(again == want) << "issued again " << Difference(want, again).toStdString();
    }
}

TEST_F(ObjectCommandsTest, FormatCommandsByFirstKind)
{
    Tfrm_Main w;
    OpenDocument(w);
    TXQDesigner *d = w.CurrentDesigner();
    auto *rect = Place<TXQRect>(d, otRect, 10, 10, 20, 20);
    auto *label = Place<TXQCustomLabel>(d, otLabel, 10, 40, 40, 8);
    auto *memo = Place<TXQCustomLabel>(d, otMemo, 10, 60, 40, 8);
    const struct {
        const char *what;
        TXQGraphic *first;
        const char *command;
        bool changes;
    } rows[] = {
        {"layout top on a rectangle", rect, "FontVArBottomCmd", false},
        {"layout bottom on a label", label, "FontVArBottomCmd", true},
        {"alignment on a multi-line text", memo, "FontHArRightCmd", false},
        {"alignment on a label", label, "FontHArRightCmd", true},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        Select(d, {r.first, label});
        const auto *t = dynamic_cast<TXQCustomLabel *>(r.first);
        const int before = t ? t->Alignment() * 10 + t->Layout() : 0;
        const size_t steps = d->Edits().UndoList().size();
        w.Commands().Execute(r.command, nullptr);
        // The undo step is recorded whether or not anything changes.
        EXPECT_EQ(d->Edits().UndoList().size(), steps + 1);
        const int after = t ? t->Alignment() * 10 + t->Layout() : 0;
        EXPECT_EQ(after != before, r.changes);
        w.Commands().Execute("EditCancelCmd", nullptr);
    }
}

TEST_F(ObjectCommandsTest, LineGapAndTheWheel)
{
    Tfrm_Main w;
    OpenDocument(w);
    TXQDesigner *d = w.CurrentDesigner();
    auto *label = Place<TXQCustomLabel>(d, otLabel, 10, 40, 40, 8);
    auto *other = Place<TXQCustomLabel>(d, otLabel, 10, 60, 40, 8);
    Select(d, {label, other});
    ASSERT_EQ(label->RowDist(), 0);
    const size_t steps = d->Edits().UndoList().size();
    w.Action("vgbtmpbtnLineGapReduce")->trigger();
    EXPECT_EQ(label->RowDist(), 0.5L);
    EXPECT_EQ(other->RowDist(), 0.5L);
    w.Action("vgbtmpbtnLineGapIncrese")->trigger();
    EXPECT_EQ(label->RowDist(), 0);
    w.Action("vgbtmpbtnLineGapIncrese")->trigger();
    EXPECT_EQ(label->RowDist(), -0.5L);
    EXPECT_EQ(d->Edits().UndoList().size(), steps) << "line gap records no undo step";

    auto *size = w.findChild<QComboBox *>("vgcmbtxtbxFontSize");
    ASSERT_TRUE(size->isEnabled());
    size->setCurrentText("10");
    const auto notch = [size](int delta) { WheelNotch(size, delta); };
    notch(-120);
    notch(-120);
    EXPECT_EQ(size->currentText(), "10");
    notch(120); // the other direction counts on its own
    notch(-120);
    EXPECT_EQ(size->currentText(), "11");
    EXPECT_EQ(label->FontSize(), 11);
    EXPECT_EQ(other->FontSize(), 11);
}

TEST_F(ObjectCommandsTest, ColourPanelModesAndTransparent)
{
    Tfrm_Main w;
    OpenDocument(w);
    TXQDesigner *d = w.CurrentDesigner();
    // A product, so a save stores the objects.
    d->PutSheet(labeltest::A4Labels3x7(), 1);
    auto *hatched = Place<TXQRect>(d, otRect, 10, 10, 20, 20);
    TBrush hb = hatched->Brush();
    hb.SetStyle(bsCross);
    hatched->SetBrush(hb);
    auto *solid = Place<TXQRect>(d, otRect, 40, 10, 20, 20);
    TBrush sb = solid->Brush();
    sb.SetStyle(bsSolid);
    solid->SetBrush(sb);

    // Showing two differently formatted labels changes neither.
    auto *a = Place<TXQCustomLabel>(d, otLabel, 10, 40, 40, 8);
    auto *b = Place<TXQCustomLabel>(d, otLabel, 10, 60, 40, 8);
    a->SetFontName("Arial");
    a->SetFontSize(20);
    a->SetFontColor(0x0000FF);
    b->SetFontName(QStringLiteral("굴림"));
    b->SetFontSize(9);
    d->SetModified(false);
    const size_t steps = d->Edits().UndoList().size();
    Select(d, {a, b});
    Select(d, {b, a});
    EXPECT_EQ(a->FontSize(), 20);
    EXPECT_EQ(b->FontSize(), 9);
    EXPECT_EQ(a->FontName(), "Arial");
    EXPECT_EQ(a->FontColor(), TColor(0x0000FF));
    EXPECT_FALSE(d->Modified());
    EXPECT_EQ(d->Edits().UndoList().size(), steps);
    EXPECT_EQ(w.findChild<QComboBox *>("vgcmbtxtbxFontSize")->currentText(), "9");

    // Font colour on the labels, with its undo.
    ASSERT_TRUE(w.pnLeft1->radFont->isChecked());
    w.ColorPanelChange(0x00FF00);
    EXPECT_EQ(a->FontColor(), TColor(0x00FF00));
    EXPECT_EQ(b->FontColor(), TColor(0x00FF00));
    EXPECT_TRUE(d->Modified());
    w.Action("EditCancelCmd")->trigger();
    EXPECT_EQ(a->FontColor(), TColor(0x0000FF));

    // Fill of a label: opaque in the colour.
    w.pnLeft1->radFill->setChecked(true);
    w.ColorPanelChange(0xFF0000);
    EXPECT_FALSE(b->Transparent());
    EXPECT_EQ(b->Color(), TColor(0xFF0000));

    // Transparent: the hatched brush stays, the solid one becomes clear.
    Select(d, {hatched, solid});
    w.pnLeft1->radTran->click();
    EXPECT_EQ(hatched->Brush().Style(), bsCross);
    EXPECT_EQ(solid->Brush().Style(), bsClear);
    w.Action("EditCancelCmd")->trigger();
    EXPECT_EQ(solid->Brush().Style(), bsSolid);

    // Line colour on a pen that follows its fill: the message, no change.
    solid->SetMatchBrushColor(true);
    const TColor pen = solid->Pen().Color();
    Select(d, {solid});
    ASSERT_TRUE(w.pnLeft1->radLine->isChecked());
    d->SetModified(false);
    const size_t before = d->Edits().UndoList().size();
    w.ColorPanelChange(0x123456);
    ASSERT_EQ(runner.messages.size(), 1);
    EXPECT_TRUE(runner.messages[0].text.startsWith(QStringLiteral("현재 선택된 개체의 선 색은")));
    EXPECT_EQ(solid->Pen().Color(), pen);
    EXPECT_FALSE(d->Modified());
    EXPECT_EQ(d->Edits().UndoList().size(), before);
}

// A page with a large label of white on white paper, so pixels can be read.
void ShowOneLabelSheet(TXQDesigner &d)
{
    TSheetRecord r;
    r.CompName = QStringLiteral("Lumitra");
    r.TypeName = QStringLiteral("주소라벨");
    r.CodeName = QStringLiteral("LS-1101");
    TXQSheetInfo &si = r.SheetInfo;
    si.LabelName = si.SheetCode = QStringLiteral("LS-1101");
    si.SheetWidth = 210;
    si.SheetHeight = 297;
    si.LabelRows = 1;
    si.LabelCols = 1;
    si.LeftMargin = si.RightMargin = si.TopMargin = si.BottomMargin = 10;
    si.LabelColor = si.SheetColor = clWhite;
    si.HoleStyle = hsNone;
    d.PutSheet(r, 1);
}

// How many pixels of the rendered page are close to the colour.
int CountNear(const QImage &img, QColor c)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor p = img.pixelColor(x, y);
            n += std::abs(p.red() - c.red()) < 40 && std::abs(p.green() - c.green()) < 40
                 && std::abs(p.blue() - c.blue()) < 40;
        }
    return n;
}

// The window shown with a document open on a one-label sheet; its page.
TXQDesigner *ShownDocumentWithOneLabel(Tfrm_Main &w)
{
    w.resize(1280, 800);
    w.show();
    OpenDocument(w);
    TXQDesigner *d = w.CurrentDesigner();
    ShowOneLabelSheet(*d);
    return d;
}

TEST_F(ObjectCommandsTest, FillAndUndoShowOnThePage)
{
    Tfrm_Main w;
    TXQDesigner *d = ShownDocumentWithOneLabel(w);
    auto *rect = Place<TXQRect>(d, otRect, 30, 30, 40, 20);
    TBrush b = rect->Brush();
    b.SetStyle(bsClear);
    rect->SetBrush(b);
    Select(d, {rect});
    d->UnselectAll(); // no handles in the picture
    const int before = CountNear(d->RenderPage(), Qt::red);
    Select(d, {rect});
    w.pnLeft1->radFill->setChecked(true);
    w.ColorPanelChange(0x0000FF); // red in the class library's byte order
    d->UnselectAll();
    const int filled = CountNear(d->RenderPage(), Qt::red);
    // 40 x 20 mm at 96 ppi is about 151 x 76 pixels.
    EXPECT_GT(filled - before, 140 * 70);
    w.Action("EditCancelCmd")->trigger();
    EXPECT_EQ(CountNear(d->RenderPage(), Qt::red), before);
}

// Undo gives back exactly what its edit changed: the page's objects read
// back byte for byte as they were before the edit.
TEST_F(ObjectCommandsTest, UndoGivesBackThePageAsItWasBeforeTheEdit)
{
    Tfrm_Main w;
    TXQDesigner *d = ShownDocumentWithOneLabel(w);
    const auto bytes = [d] {
        QBuffer b;
        b.open(QIODevice::WriteOnly);
        d->SaveAllObjectToStream(b);
        return b.data();
    };
    const auto mouse = [d](QEvent::Type type, TPoint at, Qt::MouseButtons buttons) {
        const QPoint p(at.x(), at.y());
        QMouseEvent e(type, p, d->viewport()->mapToGlobal(p), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      buttons, Qt::NoModifier);
        QApplication::sendEvent(d->viewport(), &e);
    };

    // A line whose starting handle is dragged past its other end turns round.
    auto *line = dynamic_cast<TXQLine *>(d->AddObject(otLine, TRect(200, 200, 320, 280)));
    ASSERT_TRUE(line);
    Select(d, {line});
    const TLineDirection direction = line->LineDirection();
    const QByteArray beforeDrag = bytes();
    const TRect handles = line->GetGrabHandlesRect();
    const TPoint start = TXQDesigner::HandlePoint(handles, 1), end = TXQDesigner::HandlePoint(handles, 8);
    ASSERT_EQ(d->HandleAt(start.x(), start.y()), 1);
    const TPoint past(end.x() + 40, end.y() + 30);
    mouse(QEvent::MouseButtonPress, start, Qt::LeftButton);
    mouse(QEvent::MouseMove, past, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, past, Qt::NoButton);
    ASSERT_NE(line->LineDirection(), direction);
    w.Action("EditCancelCmd")->trigger();
    EXPECT_EQ(line->LineDirection(), direction);
    EXPECT_EQ(bytes(), beforeDrag);

    // A font command also sets the text's outline or shade.
    auto *text = Place<TXQCustomLabel>(d, otLabel, 30, 80, 40, 8);
    text->SetXQFontStyle(xqfsShade);
    Select(d, {text});
    const QByteArray beforeBold = bytes();
    w.Action("vgbtmpbtnBold")->trigger();
    ASSERT_TRUE(text->FontStyle() & fsBold);
    ASSERT_NE(text->XQFontStyle(), xqfsShade);
    w.Action("EditCancelCmd")->trigger();
    EXPECT_EQ(text->XQFontStyle(), xqfsShade);
    EXPECT_EQ(bytes(), beforeBold);
}

// Drags on the window's page that change nothing leave the design as it was
// saved: a locked object dragged by its body, and a drag whose release went
// elsewhere (the next move comes with no button). A drag that does move the
// object counts, and the objects read back otherwise.
TEST_F(ObjectCommandsTest, DragsThatChangeNothingLeaveTheDesignUnchanged)
{
    Tfrm_Main w;
    TXQDesigner *d = ShownDocumentWithOneLabel(w);
    auto *rect = Place<TXQRect>(d, otRect, 30, 30, 40, 20);
    const auto bytes = [d] {
        QBuffer b;
        b.open(QIODevice::WriteOnly);
        d->SaveAllObjectToStream(b);
        return b.data();
    };
    const QPoint middle(rect->Left() + rect->Width() / 2, rect->Top() + rect->Height() / 2);
    const QPoint away = middle + QPoint(30, 20);
    QWidget *vp = d->viewport();

    Select(d, {rect});
    w.Action("ObjLockCmd")->trigger();
    ASSERT_TRUE(rect->Lock());
    d->SetModified(false); // as saved
    const QByteArray locked = bytes();
    testsupport::PointerDrag(vp, middle, away);
    EXPECT_FALSE(w.AnyPageModified());
    EXPECT_EQ(bytes(), locked);

    w.Action("ObjLockCmd")->trigger();
    ASSERT_FALSE(rect->Lock());
    d->SetModified(false);
    const QByteArray unlocked = bytes();
    testsupport::PointerEvent(vp, QEvent::MouseButtonPress, middle);
    testsupport::PointerEvent(vp, QEvent::MouseMove, middle + QPoint(5, 5));
    testsupport::PointerEvent(vp, QEvent::MouseMove, away);
    testsupport::PointerEvent(vp, QEvent::MouseMove, away, Qt::NoButton);
    EXPECT_TRUE(d->Overlay().isEmpty());
    EXPECT_FALSE(w.AnyPageModified());
    EXPECT_EQ(bytes(), unlocked);

    testsupport::PointerDrag(vp, middle, away);
    EXPECT_TRUE(w.AnyPageModified());
    EXPECT_NE(bytes(), unlocked);
}

// The Xvfb walk-through: run by hand with a display and
// --gtest_also_run_disabled_tests; pictures land in /tmp/plakato-shots.
TEST_F(ObjectCommandsTest, DISABLED_Screenshots)
{
    Tfrm_Main w;
    TXQDesigner *d = ShownDocumentWithOneLabel(w);
    auto *label = Place<TXQCustomLabel>(d, otLabel, 50, 20, 60, 12);
    label->SetCaption(QStringLiteral("라벨 글자 Label"));
    label->SetFontSize(16);
    label->SetAlignment(taRightJustify);
    auto *rect = Place<TXQRect>(d, otRect, 50, 40, 50, 25);
    QImage pic(200, 100, QImage::Format_RGB32);
    pic.fill(Qt::white);
    QPainter(&pic).fillRect(0, 0, 40, 40, Qt::blue);
    const QString picFile = home.path() + "/p.png";
    pic.save(picFile);
    TXQGraphic *image = d->InsertImageFile(picFile, 2, -1, -1, 40, 20);
    image->SetObjectBounds(120, 40, 40, 20);
    w.pnLeft1->HeaderClicked(TLeftFunctionPanel::LabelSheet);
    w.pnLeft1->HeaderClicked(TLeftFunctionPanel::ObjectSettings);
    w.pnLeft1->HeaderClicked(TLeftFunctionPanel::Colour);
    Select(d, {label, rect});
    QApplication::processEvents();
    QDir().mkpath("/tmp/plakato-shots");
    w.grab().save("/tmp/plakato-shots/objcmd-before.png");
    w.Action("vgbtmpbtnBold")->trigger();
    w.pnLeft1->radFill->setChecked(true);
    Select(d, {rect, label});
    w.pnLeft1->radFill->setChecked(true);
    w.ColorPanelChange(0x0000FF);
    Select(d, {label, rect});
    w.Action("FontHArLeftCmd")->trigger();
    Select(d, {image});
    w.Action("Image90CWCmd")->trigger();
    Select(d, {label, rect});
    QApplication::processEvents();
    w.grab().save("/tmp/plakato-shots/objcmd-after.png");
    w.Action("EditCancelCmd")->trigger();
    QApplication::processEvents();
    w.grab().save("/tmp/plakato-shots/objcmd-undone.png");
}

} // namespace

}  // namespace object_commands_test
