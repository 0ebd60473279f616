// Labels edited in place on their page with real key and focus events, and
// the label dialog driven through the modal seam.
#include "ModalRunner.h"
#include "ULabelInfo.h"
#include "XQColorButton.h"
#include "XQDLabel.h"
#include "XQMemoBox.h"
#include "objects_test_helpers.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// A page with a real widget for in-place editors, recording the calls the
// editing protocol makes.
class EditSurface : public FakeSurface {
public:
    // Declared ahead of elsewhere, whose initializer takes its address; as the parent it also
    // deletes that line edit.
    QWidget host;
    QLineEdit *elsewhere = new QLineEdit(&host);
    // The handle overrides just count, so a test reads here how often the label asked for its grab
    // handles to go away or come back.
    int hides = 0, shows = 0;
    EditSurface()
    {
        host.resize(400, 200);
        elsewhere->setGeometry(300, 150, 80, 24);
    }
    QWidget *EditorParent() override { return &host; }
    QWidget *DialogOwner() override { return &host; }
    void HideGrabHandles(TXQGraphic *) override { ++hides; }
    void ShowGrabHandles(TXQGraphic *) override { ++shows; }
    // Qt gives keyboard focus to widgets of the active window, so the tests call this before they
    // open an editor. The ASSERT returns from this function alone: it marks the test as failed,
    // but the caller's next lines still run.
    void Activate()
    {
        host.show();
        QApplication::setActiveWindow(&host);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    }
};

// The box is 150 wide and 30 high (170 - 20 and 60 - 30), which the editor's geometry is checked
// against. The label starts visible so that its hiding during an edit can be seen. It works on the
// page, so callers declare the page first and the label dies before it.
std::unique_ptr<TXQLabel> PlacedLabel(EditSurface &page)
{
    auto label = MakeKind<TXQLabel>(otLabel, page);
    label->SetFontName("Arial");
    label->SetObjectBounds(TRect(20, 30, 170, 60));
    label->SetVisible(true);
    return label;
}

} // namespace

TEST(TextEdit, InPlaceEditorReplacesTheDefaultCaptionAndGivesBackThePage)
{
    EditSurface page;
    page.Activate();
    auto label = PlacedLabel(page);
    // Cleared after the set-up, whose own setters may have marked the page, so that the count
    // below belongs to the opening of the editor.
    page.modifiedWrites = 0;

    // Mode 3 opens the editor and returns at once, without waiting for the edit to end; the false
    // result does not mean that it failed to open.
    EXPECT_FALSE(label->ShowPropertyEditor(3));
    TXQMemoBox *box = label->EditBox();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(label->Editing);
    EXPECT_FALSE(label->Visible());
    EXPECT_TRUE(page.editing);
    EXPECT_EQ(page.hides, 1);
    EXPECT_EQ(box->parentWidget(), &page.host);
    // Same corner and width as the label but 5 taller: 30 + 5 = 35.
    EXPECT_EQ(box->geometry(), QRect(20, 30, 150, 35));
    EXPECT_EQ(box->palette().color(QPalette::Base), QColor(192, 220, 192));
    EXPECT_TRUE(box->hasFocus());
    // The default caption is selected whole, so typing replaces it.
    EXPECT_EQ(box->textCursor().selectedText(), QStringLiteral("내용을 입력하세요"));
    // Filling the editor rewrote the caption once: the page is modified.
    EXPECT_GT(page.modifiedWrites, 0);

    QTest::keyClicks(box, "Ab");
    // The caption follows the keys while the editor is still open; nothing has to be confirmed
    // first.
    EXPECT_EQ(label->Caption(), "Ab");
    QTest::keyClick(box, Qt::Key_Return);
    QTest::keyClicks(box, "c");
    // A Return is stored in the caption as CR LF, while Rows() gives the lines without the break.
    EXPECT_EQ(label->Caption(), "Ab\r\nc");
    EXPECT_EQ(label->Rows(), QStringList({"Ab", "c"}));

    const int images = page.labelImages;
    // In an active window the focus change is delivered inside this call, so the checks below need
    // no event loop.
    page.elsewhere->setFocus(Qt::MouseFocusReason);
    EXPECT_FALSE(label->Editing);
    EXPECT_TRUE(label->Visible());
    EXPECT_FALSE(page.editing);
    EXPECT_EQ(page.shows, 1);
    EXPECT_EQ(page.labelImages, images + 1);
    // The label lets go of its editor at once, although the widget itself is still alive; box may
    // be used until the deferred delete below is carried out.
    EXPECT_EQ(label->EditBox(), nullptr);
    // The editor goes only once its own event is over.
    QPointer<TXQMemoBox> gone(box);
    EXPECT_FALSE(gone.isNull());
    // Deferred deletes wait for an event loop, which this test does not run, so they are carried
    // out by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(gone.isNull());
    EXPECT_EQ(label->Caption(), "Ab\r\nc");
}

TEST(TextEdit, OnlyTheDefaultCaptionsAreSelectedAtTheStart)
{
    // The first and last captions count as defaults and open selected; the middle one is ordinary
    // text, which typing must not wipe out.
    const struct {
        const char *caption;
        bool selected;
    } cases[] = {{"입력", true}, {"주소", false}, {"내용을 입력하세요", true}};
    for (const auto &c : cases) {
        // A fresh page and label for each caption, since the editor of the previous round is still
        // open when its round ends.
        EditSurface page;
        page.Activate();
        auto label = PlacedLabel(page);
        label->SetCaption(QString::fromUtf8(c.caption));
        label->ShowPropertyEditor(3);
        ASSERT_NE(label->EditBox(), nullptr);
        EXPECT_EQ(label->EditBox()->textCursor().hasSelection(), c.selected) << c.caption;
        // Opening the editor must leave the text as it was, selected or not.
        EXPECT_EQ(label->Caption(), QString::fromUtf8(c.caption));
    }
}

TEST(TextEdit, EditorFollowsAutoSizeAndModeFourEndsEditingUntilFocusLeaves)
{
    EditSurface page;
    page.Activate();
    auto label = PlacedLabel(page);
    label->SetCaption("x");
    // Turned on after the caption is set, so the editor opens on a label fitted to a single "x".
    label->SetAutoSize(true);
    label->ShowPropertyEditor(3);
    TXQMemoBox *box = label->EditBox();
    ASSERT_NE(box, nullptr);
    const int narrow = box->width();
    QTest::keyClicks(box, "WWWWWWWW");
    // The keys reach the caption, the label refits itself, and the editor has to move along with
    // it; narrow is the editor's width from before the typing.
    EXPECT_GT(label->Width(), narrow);
    EXPECT_EQ(box->geometry(), QRect(label->Left(), label->Top(), label->Width(), label->Height() + 5));

    // Mode 4 ends the edit without a focus change: the label shows again and the page stops
    // editing, but the widget remains. Putting the label back and removing the editor are thus two
    // separate steps.
    label->ShowPropertyEditor(4);
    EXPECT_FALSE(label->Editing);
    EXPECT_TRUE(label->Visible());
    EXPECT_FALSE(page.editing);
    // The editor stays until it loses the focus.
    ASSERT_NE(label->EditBox(), nullptr);
    // Losing the focus is what removes the leftover editor, here after the edit has already ended.
    page.elsewhere->setFocus(Qt::OtherFocusReason);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(label->EditBox(), nullptr);
    // A second mode 4 without editing does nothing.
    const int shows = page.shows;
    label->ShowPropertyEditor(4);
    EXPECT_EQ(page.shows, shows);
}

TEST(TextEdit, ALabelFreedWhileEditingLeavesNoEditorBehind)
{
    EditSurface page;
    page.Activate();
    // Declared outside the block to outlive the label; a QPointer turns null by itself once its
    // widget is deleted.
    QPointer<TXQMemoBox> box;
    {
        // The block's end frees this label with its editor still open and focused, the case under
        // test.
        auto label = PlacedLabel(page);
        label->ShowPropertyEditor(3);
        box = label->EditBox();
        ASSERT_FALSE(box.isNull());
    }
    // No handler runs into the freed label when the focus goes elsewhere.
    page.elsewhere->setFocus(Qt::OtherFocusReason);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(box.isNull());
}

// ---------------------------------------------------------------- the label dialog

namespace {

// Looks the widget up by object name at any depth, so the dialog's layout may change but its names
// may not. EXPECT is used because gtest's ASSERT cannot stand in a function that returns a value.
template <class T> T *Child(QDialog &d, const char *name)
{
    T *w = d.findChild<T *>(QLatin1String(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

} // namespace

TEST(TextEdit, LabelDialogRoundTripsEveryAlignmentAndSetting)
{
    const TAlignment alignments[] = {taLeftJustify, taCenter, taRightJustify};
    // Radio item for each entry of alignments: left 0, centre 1, right 2.
    const int indexOf[] = {0, 1, 2};
    // Nine runs, including the three where the alignment stays the same, so both showing and
    // storing are checked for each value.
    for (int from = 0; from < 3; ++from) {
        for (int to = 0; to < 3; ++to) {
            FakeSurface page;
            auto label = MakeKind<TXQLabel>(otLabel, page);
            label->SetAlignment(alignments[from]);
            label->SetLayout(tlCenter);
            // 1.5 is exact in binary, so the plain equality check after the dialog is fair.
            label->SetRowDist(1.5L);
            label->SetWordWrapGubun(false);
            // The stored base counts from 1 and the combo box from 0: base 2 shows as index 1, and
            // index 0 is stored as base 1.
            label->SetWordWrapBase(2);
            ScriptedModalRunner runner;
            // Declared after the runner it is given, so it ends before that runner is destroyed.
            ScopedModalRunner scope(runner);
            // Runs inside ShowPropertyEditor, while the locals it captures by reference are alive;
            // its return value stands for the way the dialog was closed.
            runner.onDialog = [&](QDialog &d) {
                EXPECT_EQ(d.windowTitle(), "문자열 등록정보");
                auto *alignment = Child<TRadioGroup>(d, "rgAlignment");
                EXPECT_EQ(alignment->ItemIndex(), indexOf[from]);
                EXPECT_EQ(Child<TRadioGroup>(d, "rgLayout")->ItemIndex(), 1);
                EXPECT_EQ(Child<QComboBox>(d, "cbWordWrapGubun")->currentIndex(), 0);
                EXPECT_EQ(Child<QComboBox>(d, "cbWordWrapBase")->currentIndex(), 1);
                EXPECT_DOUBLE_EQ(Child<QDoubleSpinBox>(d, "seRowDist")->value(), 1.5);
                EXPECT_TRUE(Child<QCheckBox>(d, "cbTransparency")->isChecked());
                alignment->SetItemIndex(indexOf[to]);
                Child<TRadioGroup>(d, "rgLayout")->SetItemIndex(2);
                Child<QComboBox>(d, "cbWordWrapGubun")->setCurrentIndex(1);
                Child<QComboBox>(d, "cbWordWrapBase")->setCurrentIndex(0);
                return int(QDialog::Accepted);
            };
            page.modifiedWrites = 0;
            const int images = page.labelImages;
            // For a label, mode 2 returns false even though the dialog was accepted; the settings
            // checked below show that OK took effect.
            EXPECT_FALSE(label->ShowPropertyEditor(2));
            EXPECT_EQ(runner.dialogCount, 1);
            EXPECT_EQ(label->Alignment(), alignments[to]);
            EXPECT_EQ(label->Layout(), tlBottom);
            EXPECT_TRUE(label->WordWrapGubun());
            EXPECT_EQ(label->WordWrapBase(), 1);
            // Shown with its tenth and kept as it was.
            EXPECT_EQ(label->RowDist(), 1.5L);
            // Word wrap and automatic size have no box: a new label's stay off.
            EXPECT_FALSE(label->AutoSize());
            EXPECT_FALSE(label->WordWrap());
            EXPECT_TRUE(page.modified);
            EXPECT_EQ(page.labelImages, images + 1);
        }
    }
}

TEST(TextEdit, LabelDialogColourFontAndRowDistanceAndCancel)
{
    FakeSurface page;
    auto label = MakeKind<TXQLabel>(otLabel, page);
    // The spin box shows one decimal, so 1.25 appears as 1.3. Storing the shown value on OK would
    // change a distance nobody touched.
    label->SetRowDist(1.25L);
    ScriptedModalRunner runner;
    ScopedModalRunner scope(runner);
    runner.onDialog = [&](QDialog &d) {
        // The colour and font dialogs open from within the label dialog and come through the same
        // handler, so it calls itself again and tells them apart by object name.
        if (d.objectName() == "ColorDialog") {
            static_cast<QColorDialog &>(d).setCurrentColor(QColor(255, 255, 0));
            return int(QDialog::Accepted);
        }
        if (d.objectName() == "dlgFont") {
            QFont f("Liberation Serif");
            f.setPointSize(14);
            f.setBold(true);
            static_cast<QFontDialog &>(d).setCurrentFont(f);
            return int(QDialog::Accepted);
        }
        // An unchanged row distance keeps every decimal it had.
        EXPECT_DOUBLE_EQ(Child<QDoubleSpinBox>(d, "seRowDist")->value(), 1.3);
        auto *transparent = Child<QCheckBox>(d, "cbTransparency");
        EXPECT_TRUE(transparent->isChecked());
        // Choosing a background colour also clears the transparency tick, since a transparent
        // label would not show it.
        Child<TXQColorButton>(d, "cmbBGColor")->ChooseColor();
        EXPECT_FALSE(transparent->isChecked());
        Child<QPushButton>(d, "btnFont")->click();
        return int(QDialog::Accepted);
    };
    label->ShowPropertyEditor(2);
    EXPECT_EQ(label->RowDist(), 1.25L);
    EXPECT_FALSE(label->Transparent());
    // The colour is held with red in the low byte: red 255, green 255 and blue 0 give 0x00FFFF.
    EXPECT_EQ(label->Color(), TColor(0x00FFFF));
    EXPECT_EQ(label->FontName(), "Liberation Serif");
    EXPECT_EQ(label->FontSize(), 14);
    EXPECT_EQ(label->FontStyle(), fsBold);

    // A changed row distance is stored as shown.
    runner.onDialog = [&](QDialog &d) {
        Child<QDoubleSpinBox>(d, "seRowDist")->setValue(0.7);
        return int(QDialog::Accepted);
    };
    label->ShowPropertyEditor(2);
    // 0.7 has no exact binary form and passes through a double, hence the tolerance.
    EXPECT_NEAR(double(label->RowDist()), 0.7, 1e-9);

    // Cancel changes nothing, whatever was touched.
    const TTextDialogSettings before = label->TextSettings();
    page.modifiedWrites = 0;
    runner.onDialog = [&](QDialog &d) {
        Child<TRadioGroup>(d, "rgAlignment")->SetItemIndex(2);
        Child<QCheckBox>(d, "cbTransparency")->setChecked(true);
        Child<QDoubleSpinBox>(d, "seRowDist")->setValue(9);
        return int(QDialog::Rejected);
    };
    label->ShowPropertyEditor(2);
    EXPECT_EQ(label->Alignment(), before.Alignment);
    EXPECT_EQ(label->Transparent(), before.Transparent);
    EXPECT_EQ(label->RowDist(), before.RowDist);
    // Cancel must not even touch the modified mark, or closing the dialog would make an unchanged
    // page look edited.
    EXPECT_EQ(page.modifiedWrites, 0);
}

// ---------------------------------------------------------------- pictures to look at

namespace {

// A page stand-in that paints its objects, for pictures of editing.
class PaintedHost : public QWidget {
public:
    // Plain pointers that own nothing; the test keeps the labels alive in its own unique_ptrs.
    std::vector<TXQGraphic *> objects;

protected:
    // Paints in list order, so a later object covers an earlier one. Objects that are not visible
    // are left out, which keeps a label under edit from showing behind its editor.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        for (TXQGraphic *o : objects)
            if (o->Visible())
                o->PaintOn(p);
    }
};

class PictureSurface : public FakeSurface {
public:
    PaintedHost host;
    QWidget *EditorParent() override { return &host; }
    QWidget *DialogOwner() override { return &host; }
};

} // namespace

// Writes the dialogs and a page with an open editor to /tmp; run by hand.
TEST(TextEdit, DISABLED_Screenshots)
{
    PictureSurface page;
    page.host.resize(420, 200);
    auto a = MakeKind<TXQLabel>(otLabel, page);
    a->SetCaption("받는 분: 홍길동 귀하");
    a->SetFontSize(14);
    a->SetObjectBounds(TRect(20, 20, 300, 50));
    a->SetVisible(true);
    auto b = MakeKind<TXQLabel>(otLabel, page);
    b->SetObjectBounds(TRect(20, 80, 300, 110));
    b->SetVisible(true);
    // Filled before the host is shown, so the first paint already has both labels.
    page.host.objects = {a.get(), b.get()};
    page.host.show();
    QApplication::setActiveWindow(&page.host);
    b->ShowPropertyEditor(3);
    // The default caption is selected when the editor opens, so the inserted text replaces it.
    b->EditBox()->insertPlainText(QStringLiteral("서울 중구 세종대로 110"));
    // grab() renders child widgets too, so the open editor is in the picture.
    page.host.grab().save("/tmp/text_inplace.png");

    ScriptedModalRunner runner;
    ScopedModalRunner scope(runner);
    runner.onDialog = [](QDialog &d) {
        d.adjustSize();
        d.grab().save(QStringLiteral("/tmp/text_%1.png").arg(d.objectName()));
        // Rejected, so taking the picture leaves the label's settings alone.
        return int(QDialog::Rejected);
    };
    a->ShowPropertyEditor(2);
}
