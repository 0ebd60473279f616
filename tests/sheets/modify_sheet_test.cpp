/*
 * Drives the product editor TfrmModifySheet over a catalogue and checks what it shows, what it
 * refuses and what a save leaves in tables TA130 and TA131. Each test builds a TEditorSetup, which
 * locates a product in Tfrm_SelectSheet and makes the editor from that selection. Edits go through
 * the editor's own widgets, and stored results are read back by SQL instead of being taken from
 * the editor. A ScriptedModalRunner answers message boxes and dialogs, and its recorded messages
 * show what the user was told and how often.
 */
#include "ModalRunner.h"
#include "frm_ModifySheet.h"
#include "frm_SelectSheet.h"
#include "sheets_test_helpers.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>

#include <functional>

#include <gtest/gtest.h>

namespace {

// Members are declared in the order they depend on each other: sel is built on the catalogue's
// database and on link, and editor is made from sel. C++ destroys them in reverse, so the editor
// goes first and the catalogue last. Keep that order when adding a member.
struct TEditorSetup {
    // The defaults pick LT2016, a product without part lists whose key is 103. extraSql goes to
    // the catalogue before the selection is built on it, which lets a test plant a trigger.
    explicit TEditorSetup(const char *type = "주소용라벨", const char *code = "LT2016", const QString &extraSql = {})
    {
        cat = TTestCatalogue::Shipped(extraSql);
        link.AddPage();
        sel = std::make_unique<Tfrm_SelectSheet>(cat->Db(), &link);
        // A fixed answer keeps the tests independent of the machine's connection.
        sel->InternetAvailable = [] { return false; };
        // EXPECT is used because gtest's ASSERT needs a function returning void, which a
        // constructor is not. If the product is not found, the failure is reported and the setup
        // still goes on.
        EXPECT_TRUE(sel->LocateSheet("Lumitra", type, code));
        // The handler reads answer when a question arrives, not when it is installed, so a test
        // may change answer after the setup is built. Messages without a yes/no choice get mrOk.
        runner.onMessage = [this](const MessageRequest &m) {
            return m.buttons == TMsgButtons::YesNo ? answer : int(mrOk);
        };
        editor = std::make_unique<TfrmModifySheet>(*sel);
        editor->show();
    }
    // Returns one value, so callers join several columns with || in a single expression. They wrap
    // columns in quote() because in SQLite a NULL operand makes the whole || result NULL, while
    // quote(NULL) gives the text NULL.
    QString Row(const QString &code, const QString &columns)
    {
        return cat->Value("SELECT " + columns + " FROM TA130 WHERE LABL_NAME = '" + code + "'").toString();
    }
    // A snapshot for before/after comparison. It covers just the columns listed here; LABL_COLS,
    // LABL_NUMS and the hole's position and size are not among them, so a change to those has to
    // be checked with Row.
    QString Whole(const QString &code)
    {
        return cat->Value("SELECT quote(LABL_DESC)||'|'||quote(SHET_CODE)||'|'||quote(SHET_WIDT)||'|'||quote(LABL_ROWS)"
                          "||'|'||quote(MAGN_LEFT)||'|'||quote(MAGN_TOPX)||'|'||quote(HOLE_TYPE)||'|'||quote(IMAG_PATH)"
                          "||'|'||quote(LABL_WIDT)||'|'||quote(SYNC_CODE)||'|'||quote(LABL_WITH) FROM TA130 WHERE "
                          "LABL_NAME = '" + code + "'")
            .toString();
    }
    std::unique_ptr<TTestCatalogue> cat;
    TSheetLinkDouble link;
    std::unique_ptr<Tfrm_SelectSheet> sel;
    ScriptedModalRunner runner;
    // Refers to runner, so it must be declared after it and destroyed before it.
    ScopedModalRunner scoped{runner};
    int answer = mrYes;
    std::unique_ptr<TfrmModifySheet> editor;
};

} // namespace

TEST(ModifySheet, WindowLoadsTheSelectionsProduct)
{
    TEditorSetup s;
    TfrmModifySheet &e = *s.editor;
    EXPECT_EQ(e.windowTitle(), "라벨편집");
    EXPECT_EQ(e.size(), QSize(602, 554));
    EXPECT_EQ(e.CURR_LABL_NOXX, 103);
    EXPECT_EQ(e.dblLablName->currentText(), "LT2016");
    EXPECT_EQ(e.pgLabel->currentIndex(), 0);
    EXPECT_EQ(e.pgLabel->tabText(0), "일반");
    EXPECT_EQ(e.pgLabel->tabText(1), "복합");
    // Rows count the labels across the sheet's width and columns those down its height: 2 x 8
    // gives the 16 labels of the status line, and the width formulas below divide by 2, the height
    // formula by 8.
    EXPECT_EQ(e.seLabelRows->value(), 2);
    EXPECT_EQ(e.seLabelCols->value(), 8);
    EXPECT_DOUBLE_EQ(e.seLeftMargin->value(), 4.65);
    EXPECT_EQ(e.seLeftMargin->decimals(), 6);
    EXPECT_EQ(e.seHoleLeft->decimals(), 4);
    // A4: the size comes from the paper list.
    EXPECT_FALSE(e.seSheetWidth->isEnabled());
    EXPECT_FALSE(e.SaveEnabled());
    EXPECT_EQ(e.StatusBar->text(),
              "주소라벨 16칸 (99.1x33.9) (용지: A4 [210.0 x 297.0 ㎜], 라벨: 99.10 x 33.90 ㎜,  라벨수: 16개)");
    // Grabbed for a look at the layout.
    e.grab().save("/tmp/modify_sheet_plain.png");
}

TEST(ModifySheet, EditSavedAndReadBackBySql)
{
    TEditorSetup s;
    TfrmModifySheet &e = *s.editor;
    // Columns the editor has no business changing; they are compared again after the save.
    const QString syncBefore = s.Row("LT2016", "quote(SYNC_CODE)||quote(LABL_WITH)||quote(SORT_ORDR)");
    e.seLeftMargin->setValue(5.5);
    e.seLabelCols->setValue(7);
    // QLineEdit emits textEdited for the user's typing but not for setText, so the test emits it
    // to stand for a real edit.
    e.edLabelDesc->setText("");
    emit e.edLabelDesc->textEdited("");
    EXPECT_TRUE(e.SaveEnabled());
    e.btSave->click();
    EXPECT_FALSE(e.SaveEnabled());
    // A successful save is silent; the disabled button is the sign that it worked.
    EXPECT_TRUE(s.runner.messages.isEmpty());
    EXPECT_EQ(s.Row("LT2016", "MAGN_LEFT").toDouble(), 5.5);
    EXPECT_EQ(s.Row("LT2016", "LABL_COLS").toInt(), 7);
    // The label count is derived on saving: 2 rows x 7 columns = 14.
    EXPECT_EQ(s.Row("LT2016", "LABL_NUMS").toInt(), 14);
    // The emptied description is stored as NULL, not as an empty string, which quote() would show
    // as ''.
    EXPECT_EQ(s.Row("LT2016", "quote(LABL_DESC)||quote(IMAG_PATH)"), "NULLNULL");
    // Label width from the grid: (210 - 5.5 - 4.65 - 2.5) / 2.
    EXPECT_NEAR(s.Row("LT2016", "LABL_WIDT").toDouble(), 98.675, 1e-9);
    EXPECT_EQ(s.Row("LT2016", "quote(SYNC_CODE)||quote(LABL_WITH)||quote(SORT_ORDR)"), syncBefore);
}

TEST(ModifySheet, InchViewWithoutEditsLeavesTheRowIdentical)
{
    TEditorSetup s;
    TfrmModifySheet &e = *s.editor;
    const QString before = s.Whole("LT2016");
    e.cbUnit->setCurrentIndex(1);
    EXPECT_EQ(e.UnitConvert, 25.4L);
    // Changing the unit changes only the view and must not count as an edit.
    EXPECT_FALSE(e.SaveEnabled());
    // Six decimals still lose a little: 0.183071 x 25.4 = 4.6500034, not 4.65. A save that
    // converted the shown value back would therefore alter an untouched margin.
    EXPECT_DOUBLE_EQ(e.seLeftMargin->value(), 0.183071); // 4.65 / 25.4 in six decimals
    EXPECT_DOUBLE_EQ(e.seTopMargin->value(), 0.507874);
    EXPECT_EQ(e.seHoleLeft->decimals(), 4);
    // A description edit saves everything else as it was, not as the rounded inches.
    e.edLabelDesc->setText("x");
    emit e.edLabelDesc->textEdited("x");
    EXPECT_TRUE(e.Save());
    // quote() puts text in single quotes, so the replaced pattern includes them. The description
    // is the one part of the snapshot allowed to differ.
    EXPECT_EQ(s.Whole("LT2016"), QString(before).replace("'주소라벨 16칸 (99.1x33.9)'", "'x'"));
}

TEST(ModifySheet, PaperCodeRulesAndRefusedOverflow)
{
    TEditorSetup s;
    TfrmModifySheet &e = *s.editor;
    // A custom paper opens the size boxes; going back to A4 locks them again and puts 210 x 297
    // back.
    e.dblShetCode->setCurrentIndex(e.dblShetCode->findText("사용자 정의"));
    EXPECT_TRUE(e.seSheetWidth->isEnabled());
    e.dblShetCode->setCurrentIndex(e.dblShetCode->findText("A4"));
    EXPECT_FALSE(e.seSheetWidth->isEnabled());
    EXPECT_DOUBLE_EQ(e.seSheetWidth->value(), 210);
    EXPECT_DOUBLE_EQ(e.seSheetHeight->value(), 297);

    const QString before = s.Whole("LT2016");
    // The margin box itself takes values up to 1000, so 250 gets in and the refusal has to come
    // from Save. The row must stay as it was, with a single message.
    e.seLeftMargin->setValue(250); // wider than the sheet
    EXPECT_FALSE(e.Save());
    ASSERT_EQ(s.runner.messages.size(), 1);
    EXPECT_EQ(s.runner.messages[0].text, "라벨이 용지 밖으로 벗어납니다. 여백과 크기를 확인하세요.");
    EXPECT_EQ(s.Whole("LT2016"), before);
}

TEST(ModifySheet, CloseAsksOnceAndNoWritesNothing)
{
    // Each answer gets a new setup, so the "yes" round does not start from what the "no" round
    // left.
    for (int answer : {int(mrNo), int(mrYes)}) {
        TEditorSetup s;
        s.answer = answer;
        const QString before = s.Whole("LT2016");
        // The stored top margin is 12.9, so 11 is a real change and closing has something to ask
        // about.
        s.editor->seTopMargin->setValue(11);
        s.editor->btClose->click();
        int questions = 0;
        // Text and caption are both matched, so another message could not pass for the question.
        // Each match adds 1, and exactly one is expected.
        for (const MessageRequest &m : s.runner.messages)
            questions += m.text == "수정된 값이 저장되지 않았습니다. 저장하시겠습니까?" && m.caption == "질의";
        EXPECT_EQ(questions, 1);
        if (answer == mrNo)
            EXPECT_EQ(s.Whole("LT2016"), before);
        else
            EXPECT_EQ(s.Row("LT2016", "MAGN_TOPX").toDouble(), 11.0);
    }
}

TEST(ModifySheet, MixedProductEditsItsPartLists)
{
    TEditorSetup s("스페셜라벨", "LM1005");
    TfrmModifySheet &e = *s.editor;
    EXPECT_EQ(e.pgLabel->currentIndex(), 1);
    // The next steps use the second part, so a product with fewer than two would make them
    // meaningless.
    ASSERT_GT(e.mnIsMix, 1);
    EXPECT_EQ(e.cmbLabelMX->count(), e.mnIsMix);
    e.cmbLabelMX->setCurrentIndex(1);
    e.seLeftMarginMX->setValue(20);
    e.cbLabelStyleMX->setCurrentIndex(1); // "원"
    e.grab().save("/tmp/modify_sheet_mixed.png");
    EXPECT_TRUE(e.Save());
    // Finds the key of the part at index 1 of the combo box; this relies on the box listing the
    // parts in key order.
    const QString key = s.cat->Value("SELECT MIXD_NOXX FROM TA131 WHERE LABL_NOXX = 191 ORDER BY MIXD_NOXX "
                                     "LIMIT 1 OFFSET 1").toString();
    EXPECT_EQ(s.cat->Value("SELECT MAGN_LEFT FROM TA131 WHERE MIXD_NOXX = " + key).toDouble(), 20.0);
    // The list index is not the stored code: index 1 of this box is saved as 3.
    EXPECT_EQ(s.cat->Value("SELECT LABL_TYPE FROM TA131 WHERE MIXD_NOXX = " + key).toInt(), 3);
}

TEST(ModifySheet, HiddenButtonOpensTheEditorAndKeepsTheMaker)
{
    TEditorSetup s;
    // Closes the setup's own editor, so the one counted below can only come from the button.
    s.editor.reset();
    int shown = 0;
    s.runner.onDialog = [&](QDialog &d) {
        auto *editor = qobject_cast<TfrmModifySheet *>(&d);
        if (editor) {
            ++shown;
            EXPECT_EQ(editor->CURR_LABL_NOXX, 103);
        }
        // Returning without running the dialog stands for a user who closes the editor with
        // nothing changed.
        return int(QDialog::Rejected);
    };
    s.sel->findChild<QPushButton *>("btnLabelEdit")->click();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(s.sel->Catalogue().CompName(), "Lumitra");
}

// A hole in inches shows four decimals and a product saved from the inch
// view without touching it keeps its hole as stored.
TEST(ModifySheet, InchViewShowsHolesInFourDecimals)
{
    TEditorSetup s("CD라벨", "LC1017");
    TfrmModifySheet &e = *s.editor;
    // Going through four decimals would move the hole: 1.9488 x 25.4 = 49.49952 instead of 49.5.
    // The comparison on the stored text catches even that.
    const QString before = s.Row("LC1017", "quote(HOLE_LEFT)||quote(HOLE_TOPX)||quote(HOLE_WIDT)||quote(HOLE_HIGT)");
    e.cbUnit->setCurrentIndex(1);
    EXPECT_DOUBLE_EQ(e.seHoleLeft->value(), 1.9488); // 49.5 / 25.4
    EXPECT_DOUBLE_EQ(e.seHoleWidth->value(), 0.6693); // 17 / 25.4
    e.edLabelDesc->setText("x");
    emit e.edLabelDesc->textEdited("x");
    EXPECT_TRUE(e.Save());
    EXPECT_EQ(s.Row("LC1017", "quote(HOLE_LEFT)||quote(HOLE_TOPX)||quote(HOLE_WIDT)||quote(HOLE_HIGT)"), before);
}

// The colour swatches: with "라벨색과 용지색이 동일" ticked a new colour of
// either swatch becomes both colours; unticked only its own; ticking the
// box copies the label colour to the sheet.
TEST(ModifySheet, ColourSwatchesFollowTheSameColourBox)
{
    // The byte order is the reverse of the usual RRGGBB, so the red picked below as QColor(255, 0,
    // 0) is stored as 255.
    const int white = 0xFFFFFF, red = 0x0000FF; // colours as stored: blue, green, red from the top
    // sheet and label are the colours expected in the row after the save, not the starting ones,
    // which are white in each case.
    const struct {
        const char *name;
        bool sheetPanel, same, tickAfterwards;
        int sheet, label;
    } cases[] = {
        {"label, same", false, true, false, red, red},
        {"label, apart", false, false, false, white, red},
        {"sheet, same", true, true, false, red, red},
        {"sheet, apart", true, false, false, red, white},
        {"label apart, then ticked", false, false, true, red, red},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TEditorSetup s;
        TfrmModifySheet &e = *s.editor;
        ASSERT_TRUE(e.cbColorEqual->isChecked()); // both white in the catalogue
        // The box starts ticked, so this is a change, and can trigger anything, only in the cases
        // with same set to false.
        e.cbColorEqual->setChecked(c.same);
        int dialogs = 0;
        s.runner.onDialog = [&](QDialog &d) {
            auto *cd = qobject_cast<QColorDialog *>(&d);
            if (!cd)
                return int(QDialog::Rejected);
            ++dialogs;
            // The dialog must open on the swatch's present colour.
            EXPECT_EQ(cd->currentColor(), QColor(Qt::white));
            cd->setCurrentColor(QColor(255, 0, 0));
            // Accepting makes Qt take the current colour as the selected one; returning Accepted
            // alone would not do that.
            cd->accept();
            return int(QDialog::Accepted);
        };
        (c.sheetPanel ? e.SheetColorPanel : e.LabelColorPanel)->click();
        EXPECT_EQ(dialogs, 1);
        if (c.tickAfterwards)
            e.cbColorEqual->setChecked(true);
        EXPECT_TRUE(e.SaveEnabled());
        EXPECT_TRUE(e.Save());
        EXPECT_EQ(s.Row("LT2016", "SHET_COLR").toInt(), c.sheet);
        EXPECT_EQ(s.Row("LT2016", "LABL_COLR").toInt(), c.label);
    }
}

// A part that the catalogue refuses to store: one warning from the window,
// and neither the product nor any of its parts changed.
TEST(ModifySheet, AFailedSaveWarnsOnceAndChangesNothing)
{
    TEditorSetup s("스페셜라벨", "LM1005",
                   "CREATE TRIGGER refuse_second BEFORE UPDATE ON TA131 WHEN OLD.MIXD_NOXX = 1002 "
                   "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    TfrmModifySheet &e = *s.editor;
    // Joins the product's description and colour with the key, margin and type of each of its
    // parts into one string, so a half-finished save shows up as a difference.
    const auto everything = [&] {
        return s.cat->Value("SELECT group_concat(r, ';') FROM (SELECT quote(LABL_DESC)||quote(LABL_COLR) AS r FROM "
                            "TA130 WHERE LABL_NOXX = 191 UNION ALL SELECT quote(MIXD_NOXX)||quote(MAGN_LEFT)||"
                            "quote(LABL_TYPE) FROM TA131 WHERE LABL_NOXX = 191)")
            .toString();
    };
    const QString before = everything();
    // Both the product and a part are edited, so the save has rows to write in both tables. ABORT
    // undoes only the refused statement in SQLite, so anything written before it has to be taken
    // back by the save itself.
    e.edLabelDesc->setText("바뀜");
    emit e.edLabelDesc->textEdited("바뀜");
    e.seLeftMarginMX->setValue(12);
    e.btSave->click();
    ASSERT_EQ(s.runner.messages.size(), 1);
    EXPECT_EQ(s.runner.messages[0].text, "수정된 내용을 저장중에 에러!!");
    EXPECT_EQ(everything(), before);
    // The edits are still pending in the window, so saving must remain possible.
    EXPECT_TRUE(e.SaveEnabled());
}

// The status line never shows a label of a negative size: values whose
// labels do not fit their sheet, on either road that narrows it (a sheet
// narrower than its margins, margins wider than the sheet), show what is
// wrong, as a save would tell; fitting values show their size again.
TEST(ModifySheet, TheStatusLineShowsNoLabelThatCannotBe)
{
    TEditorSetup s;
    TfrmModifySheet &e = *s.editor;
    e.dblShetCode->setCurrentIndex(e.dblShetCode->findText("사용자 정의"));
    // Each change leaves a negative room: 8.4 is less than the two side margins of 4.65; 210 - 205
    // - 4.65 - 2.5 = -2.15; 297 - 290 - 12.9 = -5.9.
    const struct {
        const char *what;
        std::function<void()> change;
    } narrowed[] = {
        {"a sheet narrower than its margins", [&] { e.seSheetWidth->setValue(8.4); }},
        {"margins wider than the sheet", [&] { e.seLeftMargin->setValue(205); }},
        {"a top margin past the labels' room", [&] { e.seTopMargin->setValue(290); }},
    };
    for (const auto &n : narrowed) {
        SCOPED_TRACE(n.what);
        // Puts back the fitting values, which also checks that the warning of the case before
        // gives way to the size again.
        e.seSheetWidth->setValue(210);
        e.seLeftMargin->setValue(4.65);
        e.seTopMargin->setValue(12.9);
        EXPECT_TRUE(e.StatusBar->text().contains("라벨: 99.10 x 33.90 ㎜")) << e.StatusBar->text().toStdString();
        n.change();
        EXPECT_EQ(e.StatusBar->text(), "라벨이 용지 밖으로 벗어납니다. 여백과 크기를 확인하세요.");
    }
}

// A value typed past a box's range is not kept without a word: the user is
// told the range, once for the key, and the box keeps its last value.
TEST(ModifySheet, AValueTypedPastItsRangeIsTold)
{
    TEditorSetup s;
    TfrmModifySheet &e = *s.editor;
    e.dblShetCode->setCurrentIndex(e.dblShetCode->findText("사용자 정의"));
    e.cbHoleStyle->setCurrentIndex(1);
    // Keys arrive one at a time, so kept is the last number still in range: "2000" passes through
    // 2, 20 and 200, and only the final 0 is refused. "999" and "99" fit and bring no message.
    const struct {
        QAbstractSpinBox *box;
        const char *typed;
        double kept;
        QString told; // empty: nothing
    } cases[] = {
        {e.seSheetWidth, "2000", 200, RangeText(0, 1000)},
        {e.seLeftMargin, "1001", 100, RangeText(0, 1000)},
        {e.seLeftMargin, "999", 999, {}},
        {e.seHoleLeft, "5000", 500, RangeText(0, 1000)},
        {e.seLabelRows, "101", 10, RangeText(1, 100)},
        {e.seLabelCols, "99", 99, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.box->objectName().toStdString()) + " " + c.typed);
        // The cases share one editor and one runner, so messages must be cleared for the count of
        // one to hold.
        s.runner.messages.clear();
        c.box->setFocus();
        // With the old content selected, the first key replaces it instead of adding to it.
        c.box->selectAll();
        QTest::keyClicks(c.box, QString::fromLatin1(c.typed));
        if (c.told.isEmpty()) {
            EXPECT_TRUE(s.runner.messages.isEmpty());
        } else {
            ASSERT_EQ(s.runner.messages.size(), 1);
            EXPECT_EQ(s.runner.messages[0].text, c.told);
            EXPECT_EQ(s.runner.messages[0].owner, c.box);
        }
        // QAbstractSpinBox has no value(), so the table's pointer is cast to the kind of box it
        // really is.
        if (auto *d = qobject_cast<QDoubleSpinBox *>(c.box)) {
            EXPECT_DOUBLE_EQ(d->value(), c.kept);
        } else {
            EXPECT_EQ(qobject_cast<QSpinBox *>(c.box)->value(), int(c.kept));
        }
    }
}

// After an edit the selection's information line shows the labels the
// product now makes, not the catalogue's size the edit left behind.
TEST(ModifySheet, TheSelectionsLineShowsTheEditedLabelSize)
{
    TEditorSetup s;
    TfrmModifySheet &e = *s.editor;
    EXPECT_TRUE(s.sel->sBar->currentMessage().contains("Size: 99.10 x 33.90 mm"));
    // Both margins grow, by 5 and by 8: the width loses 5 / 2 = 2.5 and the height 8 / 8 = 1.
    e.seLeftMargin->setValue(9.65);
    e.seTopMargin->setValue(20.9);
    ASSERT_TRUE(e.Save());
    // (210 - 9.65 - 4.65 - 2.5) / 2 and (297 - 20.9 - 12.9) / 8.
    EXPECT_TRUE(s.sel->sBar->currentMessage().contains("Size: 96.60 x 32.90 mm"))
        << s.sel->sBar->currentMessage().toStdString();
    EXPECT_EQ(s.sel->lblLabelInform->text(), s.sel->sBar->currentMessage());
    // The catalogue's texts stay as they were: the editor never writes them.
    EXPECT_EQ(s.link.mstrLblWidth, "99.1");
}
