/*
 * Exercises the grid windows that add, rename and delete makers (TA110), product types (TA120) and
 * product codes (TA130), first by themselves and then opened from the catalogue editor. The
 * windows for types and codes are given their parent's key, which limits the rows shown and is
 * written into new ones. A row being typed is stored by Post or when the window is closed with
 * done, so the tests close the window before reading the tables by SQL. TTables supplies the
 * catalogue, answers the questions and records their texts. The last test covers the editor's
 * picture chooser.
 */
#include "ModalRunner.h"
#include "frm_ModifySheet.h"
#include "frm_ModifyTA.h"
#include "frm_SelectSheet.h"
#include "sheets_test_helpers.h"

#include <QComboBox>
#include <QFileDialog>
#include <QImage>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlTableModel>
#include <QTableView>

#include <gtest/gtest.h>

namespace {

// Types text into the grid's open cell editor, as a user would.
void TypeIntoCell(TfmModifyTable &t, const QString &text)
{
    // A failed ASSERT leaves only this helper, not the calling test, which would go on with
    // nothing typed. The last line edit found is taken as the open one, and its text stays
    // uncommitted until the caller posts or closes.
    const QList<QLineEdit *> editors = t.Grid->viewport()->findChildren<QLineEdit *>();
    ASSERT_FALSE(editors.isEmpty());
    editors.constLast()->setText(text);
}

// Holds what the tests share but opens no window itself. link and cat are declared before sel,
// which is built on them, so sel is destroyed first.
struct TTables {
    TTables()
    {
        cat = TTestCatalogue::Shipped();
        // Each message's text is recorded, not just yes/no questions, so an empty list proves that
        // nothing at all was shown. answer is read at the time of the question and can be changed
        // between steps.
        runner.onMessage = [this](const MessageRequest &m) {
            questions << m.text;
            return m.buttons == TMsgButtons::YesNo ? answer : int(mrOk);
        };
    }
    // The selection dialog over the catalogue, on a main window double.
    Tfrm_SelectSheet &Selection()
    {
        // Each call adds a page to link and replaces sel, so a reference from an earlier call no
        // longer holds.
        link.AddPage();
        sel = std::make_unique<Tfrm_SelectSheet>(cat->Db(), &link);
        sel->InternetAvailable = [] { return false; };
        return *sel;
    }
    int Count(const QString &sql) const { return cat->Value("SELECT count(*) FROM " + sql).toInt(); }
    std::unique_ptr<TTestCatalogue> cat;
    ScriptedModalRunner runner;
    ScopedModalRunner scoped{runner};
    int answer = mrYes;
    QStringList questions;
    TSheetLinkDouble link;
    std::unique_ptr<Tfrm_SelectSheet> sel;
};

} // namespace

TEST(ModifyTables, WindowsShowOnlyTheirRowsAndStartOnTheSelection)
{
    TTables s;
    TfmModifyTA110 makers(s.cat->Db(), "Lumitra");
    // 2 is the key of the maker whose types are listed, and 10 below is the key of the type whose
    // codes are listed. The row counts in the table are for those parents alone.
    TfmModifyTA120 types(s.cat->Db(), 2, "컬러라벨");
    TfmModifyTA130 codes(s.cat->Db(), 10, "LT2016");
    struct Case {
        TfmModifyTable *w;
        const char *caption;
        const char *title;
        int rows;
        const char *current;
    } cases[] = {
        {&makers, "제조회사 등록/수정/삭제", "제조 회사", 3, "Lumitra"},
        {&types, "제품유형 등록/수정/삭제", "제품 유형", 9, "컬러라벨"},
        {&codes, "제품코드 등록/수정/삭제", "제품 코드", 4, "LT2016"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.caption);
        EXPECT_EQ(c.w->windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(c.w->size(), QSize(411, 285));
        EXPECT_EQ(c.w->Model->rowCount(), c.rows);
        EXPECT_EQ(c.w->CurrentName(), QString::fromUtf8(c.current));
        int shown = 0;
        // Keys and other columns are in the model but hidden; the single visible column carries
        // the title.
        for (int col = 0; col < c.w->Model->columnCount(); ++col)
            if (!c.w->Grid->isColumnHidden(col)) {
                ++shown;
                EXPECT_EQ(c.w->Model->headerData(col, Qt::Horizontal).toString(), QString::fromUtf8(c.title));
            }
        EXPECT_EQ(shown, 1);
        EXPECT_TRUE(c.w->btnClose->isDefault());
    }
    makers.show();
    makers.grab().save("/tmp/modify_ta110.png");
}

TEST(ModifyTables, AppendRenameAndCloseWriteRowsWithTheirParentKey)
{
    TTables s;
    {
        TfmModifyTA120 types(s.cat->Db(), 3, "주소용라벨");
        types.show();
        types.btnAppendClick();
        TypeIntoCell(types, "새 유형");
        // Closing stores the pending row, with no Post before it.
        types.done(mrOk);
        EXPECT_EQ(types.CurrentName(), "새 유형");
    }
    // 3 is the maker key given to the window; the user never typed it.
    EXPECT_EQ(s.cat->Value("SELECT COMP_NOXX FROM TA120 WHERE TYPE_NAME = '새 유형'").toInt(), 3);

    // The new type's key is assigned on storing, so it is read back to serve as the parent for the
    // codes window.
    const int newType = s.cat->Value("SELECT TYPE_NOXX FROM TA120 WHERE TYPE_NAME = '새 유형'").toInt();
    {
        // The new type has no products yet, so there is no name to start on.
        TfmModifyTA130 codes(s.cat->Db(), newType, QString());
        codes.show();
        codes.btnAppendClick();
        TypeIntoCell(codes, "ZZ-100");
        // Enter in the grid posts the row at once.
        EXPECT_TRUE(codes.Post());
        EXPECT_EQ(s.Count("TA130 WHERE TYPE_NOXX = " + QString::number(newType) + " AND LABL_NAME = 'ZZ-100'"), 1);
        // Renaming the current row.
        codes.btnEditClick();
        TypeIntoCell(codes, "ZZ-200");
        codes.done(mrOk);
    }
    EXPECT_EQ(s.cat->Value("SELECT LABL_NAME FROM TA130 WHERE TYPE_NOXX = " + QString::number(newType)).toString(),
              "ZZ-200");
    // A new product takes the catalogue's defaults for its geometry.
    EXPECT_EQ(s.cat->Value("SELECT SHET_CODE || '/' || LABL_ROWS FROM TA130 WHERE LABL_NAME = 'ZZ-200'").toString(),
              "A4/1");
}

TEST(ModifyTables, PendingRowWithAnEmptyNameLeavesNothing)
{
    TTables s;
    const int before = s.Count("TA110");
    // A name of blanks alone is treated like an empty one.
    for (const char *typed : {"", "   "}) {
        TfmModifyTA110 makers(s.cat->Db(), "Lumitra");
        makers.show();
        makers.btnAppendClick();
        TypeIntoCell(makers, QString::fromUtf8(typed));
        makers.done(mrOk);
    }
    {
        // An append never typed into, then closed.
        TfmModifyTA110 makers(s.cat->Db(), "Lumitra");
        makers.btnAppendClick();
        makers.done(mrOk);
    }
    EXPECT_EQ(s.Count("TA110"), before);
    // The row is dropped quietly: neither a question nor a warning.
    EXPECT_TRUE(s.questions.isEmpty()) << s.questions.join('\n').toStdString();
}

TEST(ModifyTables, DeleteAsksAndRemovesEverythingBelow)
{
    TTables s;
    // No keeps the maker.
    s.answer = mrNo;
    {
        // The window is opened on the maker to delete, because the delete button acts on the
        // current row.
        TfmModifyTA110 makers(s.cat->Db(), "Lumitra");
        makers.btnDeleteClick();
    }
    ASSERT_EQ(s.questions.size(), 1);
    EXPECT_EQ(s.questions[0], "정말 'Lumitra' 항목과 해당 항목의 모든 관련 자료를 삭제하시겠습니까?");
    EXPECT_EQ(s.Count("TA110 WHERE COMP_NAME = 'Lumitra'"), 1);

    // Yes on a product with parts removes its parts too.
    s.answer = mrYes;
    {
        // 17 is the key of LM1005's type and 191 below is the product's own key, under which its
        // parts are stored in TA131.
        TfmModifyTA130 codes(s.cat->Db(), 17, "LM1005");
        codes.btnDeleteClick();
    }
    // The wording differs from the maker's question, which also warns of the related data that
    // goes with it.
    EXPECT_EQ(s.questions.last(), "정말 'LM1005' 항목을 삭제하시겠습니까?");
    EXPECT_EQ(s.Count("TA130 WHERE LABL_NAME = 'LM1005'"), 0);
    EXPECT_EQ(s.Count("TA131 WHERE LABL_NOXX = 191"), 0);
    // The other products of the same type must survive.
    EXPECT_EQ(s.Count("TA130 WHERE TYPE_NOXX = 17"), 3);

    // A maker takes its types, their products and parts with it.
    {
        TfmModifyTA110 makers(s.cat->Db(), "Lumitra");
        makers.btnDeleteClick();
        // Three makers were listed at first, so the grid itself must drop the row as well as the
        // table.
        EXPECT_EQ(makers.Model->rowCount(), 2);
    }
    EXPECT_EQ(s.Count("TA110 WHERE COMP_NAME = 'Lumitra'"), 0);
    EXPECT_EQ(s.Count("TA120 WHERE COMP_NOXX = 2"), 0);
    // Types 10 to 18 are the nine types of maker 2. They are named by key because their own rows
    // are already gone.
    EXPECT_EQ(s.Count("TA130 WHERE TYPE_NOXX BETWEEN 10 AND 18"), 0);
    EXPECT_EQ(s.Count("TA131"), 0);
    // The products under the remaining types add up to the whole table, so none is left without a
    // parent.
    EXPECT_EQ(s.Count("TA130 WHERE TYPE_NOXX IN (20, 21, 30)"),
              s.cat->Value("SELECT count(*) FROM TA130").toInt());
}

TEST(ModifyTables, EditorButtonsOpenTheGridAndTheSelectionFollows)
{
    TTables s;
    Tfrm_SelectSheet &sel = s.Selection();
    ASSERT_TRUE(sel.LocateSheet("Lumitra", "주소용라벨", "LT2016"));
    // The grid editor appends a code; the editor and the selection move onto it.
    s.runner.onDialog = [&](QDialog &d) {
        auto *grid = qobject_cast<TfmModifyTable *>(&d);
        if (!grid) {
            // The catalogue editor itself, opened by the hidden button.
            auto *editor = qobject_cast<TfrmModifySheet *>(&d);
            EXPECT_NE(editor, nullptr);
            if (editor) {
                editor->show();
                editor->sbModifyTA130->click();
                EXPECT_EQ(editor->dblLablName->currentText(), "NEW-1");
                // Four codes before, plus the new one; the editor must have reloaded its list as
                // soon as the grid closed.
                EXPECT_EQ(editor->dblLablName->count(), 5);
            }
            return int(QDialog::Accepted);
        }
        EXPECT_EQ(d.objectName(), "fmModifyTA130");
        // The grid opens on the product the editor is showing.
        EXPECT_EQ(grid->CurrentName(), "LT2016");
        grid->btnAppendClick();
        TypeIntoCell(*grid, "NEW-1");
        grid->done(mrOk);
        return int(QDialog::Accepted);
    };
    sel.btnLabelEditClick();
    EXPECT_EQ(s.Count("TA130 WHERE LABL_NAME = 'NEW-1' AND TYPE_NOXX = 10"), 1);
    // Checked after the editor has closed: the selection has moved to the new code, while its type
    // stayed the same.
    EXPECT_EQ(sel.Catalogue().LablName(), "NEW-1");
    EXPECT_EQ(sel.Catalogue().TypeName(), "주소용라벨");
    EXPECT_EQ(sel.Catalogue().Products().size(), 5);
}

TEST(ModifyTables, PictureChooserSetsThePictureOfAPictureProduct)
{
    TTables s;
    Tfrm_SelectSheet &sel = s.Selection();
    ASSERT_TRUE(sel.LocateSheet("Lumitra", "주소용라벨", "LT2016"));
    TfrmModifySheet editor(sel);
    editor.show();
    // The path box is usable with this style chosen; in TA130 index 2 is stored as 3, as the last
    // check shows.
    editor.cbLabelStyle->setCurrentIndex(2);
    ASSERT_TRUE(editor.feImagePath->isEnabled());
    QTemporaryDir dir;
    const QString picture = dir.filePath("frame.bmp");
    QImage img(20, 10, QImage::Format_RGB32);
    img.fill(Qt::red);
    ASSERT_TRUE(img.save(picture, "BMP"));
    QString title, filter;
    // The file dialog's answer, separate from s.answer, which is for questions. The handler
    // captures it by reference, so changing it between clicks changes the outcome.
    int answer = QDialog::Accepted;
    s.runner.onDialog = [&](QDialog &d) {
        auto *f = qobject_cast<QFileDialog *>(&d);
        EXPECT_NE(f, nullptr);
        if (!f)
            return int(QDialog::Rejected);
        title = f->windowTitle();
        filter = f->nameFilters().join(";;");
        // The file is selected even when the dialog is to be cancelled, so the empty box after the
        // first click shows that the result decides, not the selection.
        f->selectFile(picture);
        return answer;
    };
    // Cancel leaves the box as it was.
    answer = QDialog::Rejected;
    editor.feImagePathButton->click();
    EXPECT_TRUE(editor.feImagePath->text().isEmpty());
    answer = QDialog::Accepted;
    editor.feImagePathButton->click();
    EXPECT_EQ(title, "그림파일 선택");
    EXPECT_TRUE(filter.startsWith("Image File(*.bmp,*.emf,*.wmf)")) << filter.toStdString();
    EXPECT_EQ(editor.feImagePath->text(), picture);
    // A path set through the chooser must count as an edit, just like a typed one.
    EXPECT_TRUE(editor.SaveEnabled());
    ASSERT_TRUE(editor.Save());
    EXPECT_EQ(s.cat->Value("SELECT LABL_TYPE || '|' || IMAG_PATH FROM TA130 WHERE LABL_NOXX = 103").toString(),
              "3|" + picture);
}
