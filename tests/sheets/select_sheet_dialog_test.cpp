/*
 * Exercises the product selection dialog and its code finder against a test catalogue database and
 * a link double that stands where the main window would be. A typical test builds a TDialogSetup,
 * moves the dialog to a product with Locate, acts through widgets or handlers, and then reads the
 * widgets, the page or what the link recorded. Message boxes and modal dialogs go to a
 * ScriptedModalRunner, whose callbacks play the user and so have to be set before the call that
 * opens something. Variations of the catalogue are passed in as SQL when the setup is built.
 * Helpers at the top read grids and leave the dialog in the different ways a user can.
 */
#include "DgnPrimitives.h"
#include "FindCode.h"
#include "ModalRunner.h"
#include "XQDesigner.h"
#include "label_sheet_helpers.h"
#include "fifo_opens.h"
#include "named_files.h"
#include "picture_test_helpers.h"
#include "frm_SelectSheet.h"
#include "sheets_test_helpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QScrollBar>
#include <QFileDialog>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <sys/stat.h>

namespace {

// One dialog with its catalogue and link. The member order matters: the dialog is given the
// catalogue's database and a pointer to the link, so it is declared last and therefore destroyed
// first.
struct TDialogSetup {
    explicit TDialogSetup(const QString &extraSql = QString())
    {
        // The extra SQL goes in here, before the dialog is constructed, so the dialog's first
        // selection already sees the changed rows. The page is likewise added first.
        cat = TTestCatalogue::Shipped(extraSql);
        link.AddPage();
        dlg = std::make_unique<Tfrm_SelectSheet>(cat->Db(), &link);
        // Answers offline in place of a real network check, so results do not depend on the
        // machine. A test that needs the network replaces this with a function returning true.
        dlg->InternetAvailable = [] { return false; };
    }
    std::unique_ptr<TTestCatalogue> cat;
    TSheetLinkDouble link;
    std::unique_ptr<Tfrm_SelectSheet> dlg;
    TXQDesigner &Page() { return *link.Page(0); }
    bool Locate(const char *comp, const char *type, const char *code) { return dlg->LocateSheet(comp, type, code); }
};

// Reads a column from top to bottom. Each row must have an item in that column, because item()
// returns null for a cell that was never filled.
QStringList Column(QTableWidget *g, int column = 0)
{
    QStringList out;
    for (int i = 0; i < g->rowCount(); ++i)
        out << g->item(i, column)->text();
    return out;
}

// A grid without a current row reports -1, which gives a null string here and keeps item() from
// being asked for a row that does not exist.
QString CurrentText(QTableWidget *g)
{
    return g->currentRow() >= 0 ? g->item(g->currentRow(), 0)->text() : QString();
}

// The dialog answered as the user leaves it: 취소, Escape, the close box or
// OK; its result.
int Leave(Tfrm_SelectSheet &d, const QString &how)
{
    // Any word other than these three falls through to the OK button, and the result is read after
    // the action has been handled.
    if (how == "cancel")
        QTest::mouseClick(d.btn5, Qt::LeftButton);
    else if (how == "escape")
        QTest::keyClick(&d, Qt::Key_Escape);
    else if (how == "close")
        d.close();
    else
        QTest::mouseClick(d.btnOK, Qt::LeftButton);
    return d.result();
}

} // namespace

// Pins the fixed size, the captions and the widget names, without ever showing the dialog.
TEST(SelectSheetDialog, WindowControlsAndCaptions)
{
    TDialogSetup s;
    Tfrm_SelectSheet &d = *s.dlg;
    EXPECT_EQ(d.windowTitle(), "제품선택");
    EXPECT_EQ(d.size(), QSize(648, 387));
    EXPECT_EQ(d.chk_ShowSelectSheet->text(), "프로그램 실행 시  항상 보이기");
    EXPECT_EQ(d.cbLandScape->text(), "가로용지");
    EXPECT_EQ(d.btnOK->text(), "확인");
    EXPECT_EQ(d.btn5->text(), "취소");
    EXPECT_EQ(d.btnCodeSearch->text(), "찾기");
    EXPECT_EQ(d.btnLabelEdit->text(), "라벨편집");
    // Asks isHidden rather than isVisible: in a dialog that was never shown, isVisible is false
    // for each child and would prove nothing.
    EXPECT_TRUE(d.btnLabelEdit->isHidden());
    EXPECT_EQ(d.txtCode->maxLength(), 8);
    EXPECT_EQ(d.dgTypeName->horizontalHeaderItem(0)->text(), "제품유형");
    EXPECT_EQ(d.dgLablName->horizontalHeaderItem(0)->text(), "제품코드");
    // The lookup goes by object name at run time, so a renamed widget is reported here by name
    // instead of failing at compile time.
    for (const char *name : {"cmbDBLComp", "dgTypeName", "dgLablName", "dgLablDesc", "SheetPreview", "lblCnt", "sBar",
                             "txtCode", "btnDataWizard", "btnSimpleDesign", "btnMoveHelp", "btnBuyLabel", "jvpnl1",
                             "jvpnl2", "GroupBox1"})
        EXPECT_TRUE(d.findChild<QWidget *>(name)) << name;
    // No web host set: the web buttons are off and say which setting is missing.
    EXPECT_FALSE(d.btnBuyLabel->isEnabled());
    EXPECT_TRUE(d.btnBuyLabel->toolTip().contains("ShopHost"));
    EXPECT_FALSE(d.btnMoveHelp->isEnabled());
    EXPECT_TRUE(d.jvpnl2->toolTip().contains("WebHost"));
}

TEST(SelectSheetDialog, PreselectsTheMakerByName)
{
    // Maker 2 is the usual preselection. Renamed to another name starting the same way it is still
    // chosen, so the full name is not required; with a lower-case first letter it loses, so case
    // counts. A maker called just "Lumi" does not win either, even with maker 2's SORT_ORDR raised
    // to 9.
    const struct { const char *sql; const char *expected; } cases[] = {
        {"", "Lumitra"},
        {"UPDATE TA110 SET COMP_NAME = 'Lumico' WHERE COMP_NOXX = 2;", "Lumico"},
        {"UPDATE TA110 SET COMP_NAME = 'lumitra' WHERE COMP_NOXX = 2;", "Papyrix"},
        {"UPDATE TA110 SET COMP_NAME = 'Lumi' WHERE COMP_NOXX = 1; UPDATE TA110 SET SORT_ORDR = 9 WHERE COMP_NOXX = 2;",
         "Lumitra"},
    };
    for (const auto &c : cases) {
        TDialogSetup s(c.sql);
        EXPECT_EQ(s.dlg->cmbDBLComp->currentText(), c.expected) << c.sql;
        // The combo box text and the catalogue's position are separate state, so both are
        // compared.
        EXPECT_EQ(s.dlg->Catalogue().CompName(), c.expected) << c.sql;
        // The type and product lists follow the maker.
        EXPECT_FALSE(Column(s.dlg->dgTypeName).isEmpty());
    }
}

// Covers the line under the lists for metric, inch, card and mixed products, along with the width
// text passed to the link.
TEST(SelectSheetDialog, InformationLineCountAndDescriptionRows)
{
    TDialogSetup s;
    Tfrm_SelectSheet &d = *s.dlg;
    ASSERT_TRUE(s.Locate("Lumitra", "주소용라벨", "LT3021"));
    // The first bracket belongs to the product's description; the second is computed. Paper sizes
    // carry one decimal and label sizes two, so 63.5 appears as 63.50 and 210 as 210.0.
    EXPECT_EQ(d.sBar->currentMessage(),
              "주소라벨 21칸 (63.5x38.1) (A4 [210.0 x 297.0 mm], Size: 63.50 x 38.10 mm, Labels: 21)");
    EXPECT_EQ(d.lblLabelInform->text(), d.sBar->currentMessage());
    EXPECT_EQ(d.lblCnt->text(), "21");
    EXPECT_EQ(Column(d.dgLablDesc), QStringList{"LT3021"});
    EXPECT_EQ(s.link.mstrLblWidth, "63.5");
    EXPECT_FALSE(s.link.mbOldMDB);

    // A Letter product is given in inches throughout, with the same one and two decimals: 8.5 x
    // 11.0 for the paper, 4.00 x 1.00 for the label.
    ASSERT_TRUE(s.Locate("Papyrix", "Letter 주소라벨", "PX2020"));
    EXPECT_EQ(d.sBar->currentMessage(),
              "Address 20-up (4x1 in) (Letter [8.5 x 11.0 Inch], Size: 4.00 x 1.00 Inch, Labels: 20)");
    // Business cards are counted as "Cards", so only the end of the line is compared.
    ASSERT_TRUE(s.Locate("Papyrix", "명함용지", "PX2010"));
    EXPECT_TRUE(d.sBar->currentMessage().endsWith("Cards: 10)"));

    // Mixed: the count of parts over the preview, the computed size in the line.
    ASSERT_TRUE(s.Locate("Lumitra", "스페셜라벨", "LM1005"));
    EXPECT_EQ(d.lblCnt->text(), "5");
    EXPECT_FALSE(d.cbLandScape->isEnabled());
    // A mixed product has no single label width, and the link's text is emptied so that no width
    // from an earlier product lingers.
    EXPECT_EQ(s.link.mstrLblWidth, "");

    // Only one nominal text: the line stays empty.
    TDialogSetup one("UPDATE TA130 SET LABL_HIGH = NULL WHERE LABL_NAME = 'LT3021';");
    ASSERT_TRUE(one.Locate("Lumitra", "주소용라벨", "LT3021"));
    EXPECT_EQ(one.dlg->sBar->currentMessage(), "");
    // The same dialog then moves to a complete product, which shows that the empty line does not
    // stick.
    ASSERT_TRUE(one.Locate("Lumitra", "주소용라벨", "LT3024"));
    EXPECT_FALSE(one.dlg->sBar->currentMessage().isEmpty());
}

TEST(SelectSheetDialog, NumbersOfTheLineGroupThousandsAndRound)
{
    // -1.25 is exact in binary, so -1.3 shows that halves round away from zero; rounding half to
    // even would give -1.2. With zero decimals there is no decimal point, and commas group the
    // thousands of 1,234.5 and 1,000,000.
    const struct { long double v; int dec; const char *text; } cases[] = {
        {210, 1, "210.0"}, {63.5, 2, "63.50"}, {33.8666666666667L, 2, "33.87"}, {1234.5, 1, "1,234.5"},
        {0.005, 2, "0.01"}, {-1.25, 1, "-1.3"}, {1000000, 0, "1,000,000"}};
    for (const auto &c : cases)
        EXPECT_EQ(FormatSheetNumber(c.v, c.dec), c.text) << double(c.v);
}

// Follows a change of maker, then of type, down to the product list and the preview.
TEST(SelectSheetDialog, ClickingTheListsMovesDownTheChain)
{
    TDialogSetup s;
    Tfrm_SelectSheet &d = *s.dlg;
    d.show();
    const int papyrix = d.cmbDBLComp->findText("Papyrix");
    d.cmbDBLComp->setCurrentIndex(papyrix);
    EXPECT_EQ(Column(d.dgTypeName), (QStringList{"Letter 주소라벨", "명함용지"}));
    // Setting the combo box index is enough to refill both grids and make a product current;
    // nothing has been clicked in them yet.
    EXPECT_EQ(CurrentText(d.dgLablName), "PX3030");
    // visualRect answers in viewport coordinates, which is why the click below goes to the
    // viewport and not to the table itself.
    const QRect row1 = d.dgTypeName->visualRect(d.dgTypeName->model()->index(1, 0));
    QTest::mouseClick(d.dgTypeName->viewport(), Qt::LeftButton, {}, row1.center());
    EXPECT_EQ(d.Catalogue().TypeName(), "명함용지");
    EXPECT_EQ(Column(d.dgLablName), QStringList{"PX2010"});
    EXPECT_EQ(d.SheetPreview->SheetInfo().LabelName, "PX2010");
    d.hide();
}

// Runs the search with several texts, first cancelling the finder and at the end accepting a row
// in it.
TEST(SelectSheetDialog, CodeSearchWarnsListsAndPositions)
{
    TDialogSetup s;
    Tfrm_SelectSheet &d = *s.dlg;
    ScriptedModalRunner runner;
    ScopedModalRunner scope(runner);
    QStringList finderRows;
    // A negative row makes the scripted user cancel the finder; zero or more picks that row and
    // presses OK.
    int chooseRow = -1;
    // Called in place of running the finder modally. It records the rows the finder holds at that
    // moment, so finderRows changes only when a finder is opened.
    runner.onDialog = [&](QDialog &dlg) {
        auto *f = dynamic_cast<TfrmFindCode *>(&dlg);
        EXPECT_TRUE(f);
        finderRows.clear();
        for (const TFoundCode &c : f->Rows())
            finderRows << c.LABL_NAME;
        if (chooseRow < 0)
            return int(mrCancel);
        f->SetCurrentRow(chooseRow);
        QTest::mouseClick(f->btnOK, Qt::LeftButton);
        return f->result();
    };
    // Messages and the dialog count are reset for each search, so the checks after it see that
    // search alone. finderRows is left as it was.
    auto search = [&](const QString &text) {
        runner.messages.clear();
        runner.dialogCount = 0;
        d.txtCode->setText(text);
        d.btnCodeSearchClick();
    };

    // Two characters are too few, and the finder stays closed. Three are enough, and spaces count
    // towards them: "  1" passes further down.
    search("ab");
    ASSERT_EQ(runner.messages.size(), 1);
    EXPECT_EQ(runner.messages[0].text, "정상적인 제품코드가 아닙니다.  다시 입력하세요.");
    EXPECT_EQ(runner.messages[0].caption, "주의");
    EXPECT_EQ(runner.dialogCount, 0);

    search("abc"); // no digit left: every product
    EXPECT_EQ(runner.messages.size(), 0);
    EXPECT_EQ(finderRows.size(), s.cat->Value("SELECT count(*) FROM TA130").toInt());

    // Just the digit 1 is left as the search text, so each code found must contain it somewhere.
    search("  1");
    EXPECT_EQ(runner.dialogCount, 1);
    for (const QString &code : finderRows)
        EXPECT_TRUE(code.contains('1')) << code.toStdString();

    // Long enough to be searched, but no product matches: the message appears instead of an empty
    // finder.
    search("99999");
    ASSERT_EQ(runner.messages.size(), 1);
    EXPECT_EQ(runner.messages[0].text, "존재하지 않는 제품코드입니다.  다시 입력하세요.");
    EXPECT_EQ(runner.dialogCount, 0);

    search(" 10"); // the digits 10, anywhere in the code
    EXPECT_EQ(runner.dialogCount, 1);
    // Sorting a copy and comparing shows that the finder already delivers the codes in ascending
    // order.
    QStringList sorted = finderRows;
    sorted.sort();
    EXPECT_EQ(finderRows, sorted);
    QStringList containing;
    QSqlQuery q(s.cat->Db());
    // The expected codes come from instr on the table, independent of the query the finder uses,
    // and are compared in order.
    ASSERT_TRUE(q.exec("SELECT LABL_NAME FROM TA130 WHERE instr(LABL_NAME, '10') > 0 ORDER BY LABL_NAME"));
    while (q.next())
        containing << q.value(0).toString();
    EXPECT_EQ(finderRows, containing);
    EXPECT_TRUE(finderRows.contains("PX1001"));

    // OK in the finder positions maker, type and product; Enter in the code box searches.
    chooseRow = int(finderRows.indexOf("PX1001"));
    // "x10" leaves the same digits as " 10" did, so the finder holds the same rows and the index
    // just taken from the earlier list still points at PX1001.
    d.txtCode->setText("x10");
    runner.dialogCount = 0;
    QTest::keyClick(d.txtCode, Qt::Key_Return);
    EXPECT_EQ(runner.dialogCount, 1);
    EXPECT_EQ(d.cmbDBLComp->currentText(), "Papyrix");
    EXPECT_EQ(d.Catalogue().TypeName(), "Letter 주소라벨");
    EXPECT_EQ(d.Catalogue().LablName(), "PX1001");
    EXPECT_EQ(CurrentText(d.dgLablName), "PX1001");
}

// Uses the finder on its own, without the selection dialog around it.
TEST(SelectSheetDialog, FinderWindowAndEnterKey)
{
    auto cat = TTestCatalogue::Shipped();
    TfrmFindCode f(nullptr, cat->Db(), {});
    EXPECT_EQ(f.windowTitle(), "제품코드 찾기");
    EXPECT_EQ(f.size(), QSize(360, 335));
    EXPECT_EQ(f.dgLablName->horizontalHeaderItem(2)->text(), "라벨수");
    // The search text is a pattern with percent wildcards and has to be set before Open, which
    // fills the grid from it. This one matches a single product.
    f.p_labl_name = "%3024%";
    f.Open();
    ASSERT_EQ(f.RecordCount(), 1);
    EXPECT_EQ(f.dgLablName->item(0, 0)->text(), "LT3024");
    EXPECT_EQ(f.dgLablName->item(0, 2)->text(), "24");
    // Enter in the grid accepts the current row just as OK would; Open has already made the first
    // row current.
    QTest::keyClick(f.dgLablName, Qt::Key_Return);
    EXPECT_EQ(f.result(), int(mrOk));
    // The row itself carries a type number. CompOfType leads from there to the maker, number 2 for
    // this product.
    EXPECT_EQ(f.CompOfType(f.Current()->TYPE_NOXX), 2);
}

// With more products than rows, the scroll bar takes its room from the
// description: the count column stays whole inside the grid.
TEST(SelectSheetDialog, FinderColumnsStayClearOfTheScrollBar)
{
    auto cat = TTestCatalogue::Shipped();
    TfrmFindCode f(nullptr, cat->Db(), {});
    f.p_labl_name = "%";
    f.Open();
    // Guards the precondition: without enough rows to overflow the grid there would be no scroll
    // bar and nothing to measure.
    ASSERT_GT(f.RecordCount(), 14);
    // Showing the window and handling its events gets the layout done; section sizes read before
    // that would not be the final ones.
    f.show();
    QCoreApplication::processEvents();
    QTableWidget *g = f.dgLablName;
    ASSERT_TRUE(g->verticalScrollBar()->isVisible());
    QHeaderView *h = g->horizontalHeader();
    // Start plus width is the right edge of the last column. The viewport's width already leaves
    // out the scroll bar, so the edge must not pass it.
    EXPECT_LE(h->sectionViewportPosition(2) + h->sectionSize(2), g->viewport()->width());
    // Each heading needs its text width plus 8 pixels, so the room for the scroll bar is not won
    // by cutting a caption short.
    for (int c = 0; c < 3; ++c)
        EXPECT_LE(h->fontMetrics().horizontalAdvance(g->horizontalHeaderItem(c)->text()) + 8, h->sectionSize(c))
            << g->horizontalHeaderItem(c)->text().toStdString();
}

// Walks one dialog through a refused OK, an accepted one, a first show that is accepted and a
// first show that is cancelled.
TEST(SelectSheetDialog, OkRulesForMixedProductsAndFirstShow)
{
    TDialogSetup s;
    Tfrm_SelectSheet &d = *s.dlg;
    ScriptedModalRunner runner;
    ScopedModalRunner scope(runner);

    // Mixed product with merge data bound: refused, the dialog stays.
    ASSERT_TRUE(s.Locate("Lumitra", "스페셜라벨", "LM1005"));
    s.link.dataBound = true;
    // -1 is neither QDialog::Rejected nor QDialog::Accepted, so finding it afterwards proves that
    // the OK handler set no result at all.
    d.setResult(-1);
    d.btnOKClick();
    ASSERT_EQ(runner.messages.size(), 1);
    EXPECT_EQ(runner.messages[0].text, "데이터베이스가 연결된 상태에서는 복합칼선 제품을 사용할 수 없습니다.");
    EXPECT_EQ(runner.messages[0].caption, "안내");
    EXPECT_EQ(d.result(), -1);
    // The same product is accepted once the data is unbound, so the refusal hangs on the binding
    // and not on the product.
    s.link.dataBound = false;
    d.btnOKClick();
    EXPECT_EQ(d.result(), int(mrOk));

    // First-show mode through the posted message: OK prepares the first page.
    ASSERT_TRUE(s.Locate("Lumitra", "주소용라벨", "LT2016"));
    s.Page().SetModified(true);
    // Both flags are checked while the dialog is running, since they are down again once it has
    // returned.
    runner.onDialog = [&](QDialog &) {
        EXPECT_TRUE(d.mbFstShow);
        EXPECT_TRUE(d.mbShown);
        QTest::mouseClick(d.btnOK, Qt::LeftButton);
        return d.result();
    };
    d.PostShowSelectSheet();
    EXPECT_EQ(runner.dialogCount, 0); // posted, not yet handled
    QCoreApplication::processEvents();
    EXPECT_EQ(runner.dialogCount, 1);
    EXPECT_EQ(s.link.documentName, s.link.designDir + "새 디자인.dgf");
    // The whole list is compared, so the order counts as well: the page is cleared before the
    // document gets its name, and display, thumbnail and file menu follow.
    EXPECT_EQ(s.link.log, (QStringList{"clear 0", "name " + s.link.designDir + "새 디자인.dgf", "disp", "thumb 0",
                                       "filemenu"}));
    EXPECT_TRUE(s.Page().Sheet().Visible());
    EXPECT_EQ(s.Page().SheetInfo().LabelName, "LT2016");
    EXPECT_EQ(s.Page().DesignType(), dtDGF);
    EXPECT_FALSE(d.mbFstShow);
    EXPECT_FALSE(d.mbShown);
    EXPECT_TRUE(s.link.createDataEnabled);

    // First show cancelled: the page keeps what it has.
    s.link.log.clear();
    ASSERT_TRUE(s.Locate("Lumitra", "주소용라벨", "LT3021"));
    runner.onDialog = [&](QDialog &) {
        QTest::mouseClick(d.btn5, Qt::LeftButton);
        return d.result();
    };
    d.WMShowSelectSheet();
    // The dialog stands on LT3021 by now, yet the page still holds LT2016: moving through the
    // catalogue changes no page until the product is handed over.
    EXPECT_EQ(s.Page().SheetInfo().LabelName, "LT2016");
    EXPECT_TRUE(s.link.log.isEmpty());
}

// Every product of the shipped catalogue is a sheet its labels fit, taken by
// OK and handed to a page. A product whose labels lie off its sheet (a sheet
// of 1 x 1 mm with margins of -49 mm: labels of 99.5 mm) is refused by OK
// with its message, the dialog staying open, and no road hands it to a page:
// the page keeps its product.
TEST(SelectSheetDialog, OkTakesOnlyProductsWhoseLabelsFitTheirSheet)
{
    // Adds product 901 to an existing type. Its single row makes the label 1 + 49 + 49.5 = 99.5 mm
    // high on a sheet 1 mm high.
    TDialogSetup s(QStringLiteral(
        "INSERT INTO TA130 (LABL_NOXX, TYPE_NOXX, LABL_NAME, LABL_DESC, SHET_WIDT, SHET_HIGT, LABL_ROWS, LABL_COLS, "
        "MAGN_LEFT, MAGN_RIGT, MAGN_TOPX, MAGN_BOTM, SORT_ORDR) VALUES "
        "(901, 12, 'LX0104', 'off the sheet', 1, 1, 1, 4, -49, -49.5, -49, -49.5, 9);"));
    Tfrm_SelectSheet &d = *s.dlg;
    ScriptedModalRunner runner;
    ScopedModalRunner scope(runner);
    QSqlQuery q(s.cat->Db());
    // Selects names rather than numbers because Locate works by maker, type and code. The added
    // product is left out and tried separately below.
    ASSERT_TRUE(q.exec("SELECT c.COMP_NAME, t.TYPE_NAME, p.LABL_NAME FROM TA130 p JOIN TA120 t ON t.TYPE_NOXX = "
                       "p.TYPE_NOXX JOIN TA110 c ON c.COMP_NOXX = t.COMP_NOXX WHERE p.LABL_NOXX <> 901"));
    int products = 0;
    while (q.next()) {
        const QByteArray comp = q.value(0).toString().toUtf8(), type = q.value(1).toString().toUtf8(),
                         code = q.value(2).toString().toUtf8();
        SCOPED_TRACE(code.constData());
        ASSERT_TRUE(s.Locate(comp, type, code));
        // SheetGeometryFault describes what is wrong with a sheet, and an empty text means it
        // found nothing.
        EXPECT_EQ(SheetGeometryFault(d.SheetPreview->SheetInfo()), QString());
        // Reset on each pass, otherwise the mrOk left by the previous product would hide an OK
        // that did nothing.
        d.setResult(-1);
        d.btnOKClick();
        EXPECT_EQ(d.result(), int(mrOk));
        d.SetSheetToDesign(&s.Page());
        EXPECT_EQ(s.Page().SheetInfo().LabelName, q.value(2).toString());
        ++products;
    }
    // Keeps the loop from passing for want of rows, should the joins stop matching the catalogue.
    EXPECT_GE(products, 30);
    EXPECT_TRUE(runner.messages.isEmpty());

    // Puts a fitting product on the page first, so there is something recognisable to keep when
    // the next one is refused.
    ASSERT_TRUE(s.Locate("Lumitra", "물류관리용라벨", "LT2204"));
    d.SetSheetToDesign(&s.Page());
    ASSERT_TRUE(s.Locate("Lumitra", "물류관리용라벨", "LX0104"));
    d.setResult(-1);
    d.btnOKClick();
    ASSERT_EQ(runner.messages.size(), 1);
    EXPECT_EQ(runner.messages[0].text, SheetProductPastBoundText());
    EXPECT_EQ(d.result(), -1);
    // Both forms of the hand-over are tried. The short one takes the dialog's current product and
    // leaves LT2204 on the page; the one with names reports false, and the page must at least not
    // hold LX0104.
    d.SetSheetToDesign(&s.Page());
    EXPECT_EQ(s.Page().SheetInfo().LabelName, "LT2204");
    EXPECT_FALSE(d.SetSheetToDesign(&s.Page(), "Lumitra", "물류관리용라벨", "LX0104"));
    EXPECT_NE(s.Page().SheetInfo().LabelName, "LX0104");
}

// Every close copies the start-up box to the main window. 가로용지 ticked or
// cleared and then 취소, Escape or the close box shows again what it showed,
// so the next New does not take it; OK keeps it.
TEST(SelectSheetDialog, EveryCloseMirrorsTheShowBox)
{
    TDialogSetup s;
    Tfrm_SelectSheet &d = *s.dlg;
    ScriptedModalRunner runner;
    ScopedModalRunner scope(runner);
    ASSERT_TRUE(s.Locate("Lumitra", "주소용라벨", "LT3021"));
    // Each row gives a way to leave, the state of the start-up box at that moment and the expected
    // result. With both states of the landscape box this makes eight runs of the same dialog.
    const struct { const char *how; bool box; int result; } cases[] = {
        {"cancel", false, mrCancel}, {"escape", true, mrCancel}, {"close", false, mrCancel}, {"ok", true, mrOk}};
    for (const auto &c : cases)
        for (const bool landscape : {false, true}) {
            // The link starts with the opposite of what the box will hold on leaving, so an
            // omitted copy cannot go unnoticed.
            s.link.mbShowSelectSheet = !c.box;
            d.cbLandScape->setChecked(landscape);
            runner.onDialog = [&](QDialog &) {
                EXPECT_EQ(d.chk_ShowSelectSheet->isChecked(), !c.box); // taken from the main window
                d.chk_ShowSelectSheet->setChecked(c.box);
                s.link.mbShowSelectSheet = !c.box; // only a close copies it now
                // Clicks near the left edge, on the tick box itself: a check box reacts over its
                // indicator and text, and the middle of a wide one may lie beyond them.
                QTest::mouseClick(d.cbLandScape, Qt::LeftButton, {}, QPoint(4, d.cbLandScape->height() / 2));
                // Confirms that the click really toggled the box, without which the restoring
                // checked below would prove nothing.
                EXPECT_NE(d.cbLandScape->isChecked(), landscape);
                return Leave(d, c.how);
            };
            EXPECT_EQ(d.ShowModal(), c.result) << c.how;
            EXPECT_EQ(s.link.mbShowSelectSheet, c.box) << c.how;
            EXPECT_FALSE(d.mbShown) << c.how;
            // Starting unticked, the click ticks the box: Cancel brings back unticked, OK leaves
            // it ticked. Starting ticked, it is the other way round.
            EXPECT_EQ(d.cbLandScape->isChecked(), c.result == mrOk ? !landscape : landscape) << c.how << landscape;
        }
}

// Hands an ordinary, a mixed, a turned and finally no product to the same kind of page, checking
// what each leaves behind from the one before.
TEST(SelectSheetDialog, HandOverToARealPage)
{
    TDialogSetup s;
    Tfrm_SelectSheet &d = *s.dlg;
    TXQDesigner &page = s.Page();
    // Start positions other than zero, so that the reset to the first label by the hand-over can
    // be seen.
    page.PrintSettings().FirstLabelRow = 3;
    page.PrintSettings().FirstLabelCol = 2;
    ASSERT_TRUE(s.Locate("Lumitra", "이름표뱃지", "LN2008"));
    d.SetSheetToDesign(&page);
    EXPECT_TRUE(page.SheetInfo() == d.SheetPreview->SheetInfo());
    EXPECT_EQ(page.PrintSettings().FirstLabelRow, 0);
    EXPECT_EQ(page.PrintSettings().FirstLabelCol, 0);
    EXPECT_EQ(page.Sheet().Style(), stRectangle);
    EXPECT_TRUE(page.Sheet().Visible());
    EXPECT_EQ(page.Sheet().LabelColor(), page.SheetInfo().LabelColor);
    EXPECT_EQ(page.Sheet().CompName, "Lumitra");
    EXPECT_EQ(page.Sheet().TypeName, "이름표뱃지");
    EXPECT_EQ(page.Sheet().CodeName, "LN2008");
    EXPECT_NEAR(double(page.Sheet().WidthMM()), 90, 1e-9);
    EXPECT_NEAR(double(page.Sheet().HeightMM()), 60, 1e-9);
    EXPECT_NEAR(double(page.Sheet().FHoleLeft), 37.5, 1e-9);
    EXPECT_NEAR(double(page.Sheet().FHoleTop), 5, 1e-9);
    EXPECT_FALSE(s.link.landscapeChecked);

    // Mixed: part 1 on the outline, landscape off everywhere, upright even
    // with the box still ticked from an ordinary product.
    ASSERT_TRUE(s.Locate("Lumitra", "스페셜라벨", "LM1005"));
    // Setting the box from code works although it is disabled for a mixed product, which recreates
    // a tick left from an ordinary one.
    d.cbLandScape->setChecked(true);
    d.SetSheetToDesign(&page);
    EXPECT_EQ(page.PrinterOrientation(), 0);
    EXPECT_FALSE(s.link.landscapeChecked);
    EXPECT_EQ(page.MixLblNo(), 1);
    EXPECT_EQ(page.SheetInfo().MixLBLCnt, 5);
    EXPECT_EQ(page.Sheet().Style(), stFree);
    EXPECT_NEAR(double(page.Sheet().WidthMM()), 190, 1e-9);
    EXPECT_NEAR(double(page.Sheet().HeightMM()), 100, 1e-9);
    EXPECT_FALSE(d.cbLandScape->isEnabled());
    EXPECT_FALSE(s.link.landscapeEnabled);
    d.cbLandScape->setChecked(false);

    // An ordinary product after it: landscape back, no mixed lists left.
    ASSERT_TRUE(s.Locate("Lumitra", "주소용라벨", "LT2016"));
    d.SetSheetToDesign(&page);
    EXPECT_TRUE(d.cbLandScape->isEnabled());
    EXPECT_TRUE(s.link.landscapeEnabled);
    // Mixed parts are kept in several places: the page's sheet info, its outline and the preview.
    // All of them have to be emptied, or parts of the old product would remain.
    EXPECT_EQ(page.SheetInfo().MixLBLCnt, 0);
    EXPECT_TRUE(page.SheetInfo().MixLBLInfo == TXQMixLBLInfo());
    EXPECT_EQ(page.Sheet().MixLBLCount(), 0);
    EXPECT_EQ(d.SheetPreview->SheetInfo().MixLBLCnt, 0);

    // Landscape ticked: the outline lies turned.
    d.cbLandScape->setChecked(true);
    d.SetSheetToDesign(&page);
    // Turning swaps the sides: the label is 99.1 mm wide and 33.9 mm high when upright.
    EXPECT_NEAR(double(page.Sheet().WidthMM()), 33.9, 1e-9);
    EXPECT_NEAR(double(page.Sheet().HeightMM()), 99.1, 1e-9);
    EXPECT_TRUE(s.link.landscapeChecked);
    d.cbLandScape->setChecked(false);

    // No product at all: the outline is hidden and nothing else changes.
    TDialogSetup empty("DELETE FROM TA130 WHERE TYPE_NOXX = 10;");
    // The deleted rows included this product, so Locate fails. Type row 0 is then chosen to stand
    // on a type without products, which the HasProduct check confirms.
    ASSERT_FALSE(empty.Locate("Lumitra", "주소용라벨", "LT3021"));
    empty.dlg->Catalogue().SetTypeRow(0);
    ASSERT_FALSE(empty.dlg->Catalogue().HasProduct());
    TXQDesigner &p2 = empty.Page();
    TXQSheetInfo kept;
    kept.LabelName = "kept";
    // The page gets a recognisable sheet and a visible outline, so hiding the outline can be told
    // apart from changing the sheet.
    labeltest::PutSheetInfo(p2, kept);
    p2.Sheet().SetVisible(true);
    empty.dlg->SetSheetToDesign(&p2);
    EXPECT_FALSE(p2.Sheet().Visible());
    EXPECT_EQ(p2.SheetInfo().LabelName, "kept");
}

// The form with names locates the product and hands it over in one call, and its return value
// tells whether that worked.
TEST(SelectSheetDialog, SecondHandOverFormLocatesOrHides)
{
    TDialogSetup s;
    TXQDesigner &page = s.Page();
    ASSERT_TRUE(s.dlg->SetSheetToDesign(&page, "Papyrix", "명함용지", "PX2010"));
    EXPECT_EQ(page.SheetInfo().LabelName, "PX2010");
    EXPECT_EQ(page.Sheet().CodeName, "PX2010");
    EXPECT_TRUE(page.Sheet().Visible());
    // A code that exists only under another product type.
    EXPECT_FALSE(s.dlg->SetSheetToDesign(&page, "Lumitra", "주소용라벨", "LB2010"));
    // A failed call does not leave PX2010 standing: the outline is hidden and its three names are
    // emptied.
    EXPECT_FALSE(page.Sheet().Visible());
    EXPECT_EQ(page.Sheet().CompName, "");
    EXPECT_EQ(page.Sheet().TypeName, "");
    EXPECT_EQ(page.Sheet().CodeName, "");
}

// Every shipped product without a hole shows label colour in the middle of its
// label; the CD labels show their round hole there.
TEST(SelectSheetDialog, HolesOfShippedProductsOnARenderedPage)
{
    // Renders a page for each product and judges holes by the colour of single pixels, so it tests
    // the drawing as well as the catalogue values.
    TDialogSetup s;
    TXQDesigner &page = s.Page();
    QSqlQuery q(s.cat->Db());
    // Type 3 marks picture products, which are left out of this colour check.
    ASSERT_TRUE(q.exec("SELECT c.COMP_NAME, t.TYPE_NAME, p.LABL_NAME, p.HOLE_TYPE FROM TA130 p "
                       "JOIN TA120 t ON t.TYPE_NOXX = p.TYPE_NOXX JOIN TA110 c ON c.COMP_NOXX = t.COMP_NOXX "
                       "WHERE p.LABL_TYPE <> 3"));
    int holeless = 0, round = 0;
    while (q.next()) {
        const QString code = q.value(2).toString();
        ASSERT_TRUE(s.dlg->SetSheetToDesign(&page, q.value(0).toString(), q.value(1).toString(), code));
        const QImage img = page.RenderPage();
        const QRect box = page.Sheet().PaintBoxRect();
        const QPoint centre(box.left() + (box.width() - 3) / 2, box.top() + (box.height() - 3) / 2);
        const unsigned int label = RgbOf(page.SheetInfo().LabelColor);
        // HOLE_TYPE 0 means no hole and 2 a round one. Products with another value are still
        // handed over and rendered, but their pixels are not judged.
        if (q.value(3).toInt() == 0) {
            EXPECT_EQ(page.SheetInfo().HoleStyle, hsNone) << code.toStdString();
            EXPECT_TRUE(NearRgb(img.pixel(centre), label)) << code.toStdString();
            ++holeless;
        } else if (q.value(3).toInt() == 2) {
            EXPECT_EQ(page.SheetInfo().HoleStyle, hsEllipse) << code.toStdString();
            EXPECT_TRUE(NearRgb(img.pixel(centre), RgbOf(page.Color()))) << code.toStdString();
            // Between hole and rim the label shows.
            EXPECT_TRUE(NearRgb(img.pixel(centre + QPoint(box.width() / 3, 0)), label)) << code.toStdString();
            // The hole is round: its corner square is label.
            const int r = page.MMToPixel(page.SheetInfo().HoleWidth / 2);
            // The point lies 0.8 r to the right and 0.8 r down, about 1.13 r from the centre. That
            // is outside a circle of radius r but inside a square of the same width, so a square
            // hole would show the page's colour here.
            EXPECT_TRUE(NearRgb(img.pixel(centre + QPoint(r * 8 / 10, r * 8 / 10)), label)) << code.toStdString();
            ++round;
        }
    }
    // The counts make sure that both branches really ran.
    EXPECT_GE(holeless, 15);
    EXPECT_EQ(round, 2);
}

TEST(SelectSheetDialog, HiddenSwitchSampleDesignsAndWebPages)
{
    TDialogSetup s;
    Tfrm_SelectSheet &d = *s.dlg;
    ScriptedModalRunner runner;
    ScopedModalRunner scope(runner);

    d.show();
    // Near misses: a trailing space, a capital letter and a missing last letter. The comparison
    // has to be exact.
    for (const char *text : {"quixbel ", "Quixbel", "quixbe"}) {
        d.txtCode->setText(text);
        QTest::mouseDClick(&d, Qt::LeftButton, {}, QPoint(600, 312));
        EXPECT_TRUE(d.btnLabelEdit->isHidden()) << text;
    }
    d.txtCode->setText("quixbel");
    QTest::mouseDClick(&d, Qt::LeftButton, {}, QPoint(600, 312));
    EXPECT_FALSE(d.btnLabelEdit->isHidden());
    // A second double click, this time on the group box, hides the button again, so the switch
    // works both ways and from either widget.
    QTest::mouseDClick(d.GroupBox1, Qt::LeftButton, {}, QPoint(200, 5));
    EXPECT_TRUE(d.btnLabelEdit->isHidden());

    // The sample designs need the network first.
    ASSERT_TRUE(s.Locate("Lumitra", "주소용라벨", "LT3024"));
    int browsed = 0;
    // Counts calls in place of opening the sample browser. Its return value decides how the dialog
    // ends: 1 becomes mrNo and 2 becomes mrCancel.
    d.SampleDesignBrowser = [&](Tfrm_SelectSheet &) { ++browsed; return 1; };
    d.btnSimpleDesignClick();
    ASSERT_EQ(runner.messages.size(), 1);
    EXPECT_EQ(runner.messages[0].text, "인터넷 연결 후 사용해주세요.");
    EXPECT_EQ(runner.messages[0].caption, "확인");
    EXPECT_EQ(browsed, 0);
    d.InternetAvailable = [] { return true; };
    // Set to -1 first, so the mrNo below can only come from this click.
    d.setResult(-1);
    d.btnSimpleDesignClick();
    EXPECT_EQ(browsed, 1);
    EXPECT_EQ(d.GetCode_1, "addr_");
    EXPECT_EQ(d.GetCode_2, "주소용라벨");
    EXPECT_EQ(d.GetCode_3, "LT3024");
    EXPECT_EQ(d.result(), int(mrNo));
    ASSERT_TRUE(s.Locate("Papyrix", "Letter 주소라벨", "PX2020"));
    d.SampleDesignBrowser = [&](Tfrm_SelectSheet &) { return 2; };
    // This type has no prefix, which leaves GetCode_1 empty, and the space in its name is dropped
    // for GetCode_2.
    d.btnSimpleDesignClick();
    EXPECT_EQ(d.GetCode_1, "");
    EXPECT_EQ(d.GetCode_2, "Letter주소라벨");
    EXPECT_EQ(d.result(), int(mrCancel));

    // Web pages carry the code encoded.
    EXPECT_EQ(SheetWebUrl("shop.example", "/product/search.html", "A&B 1").toString(QUrl::FullyEncoded),
              "http://shop.example/product/search.html?s_name=A%26B%201");
    // A host that brings its own scheme and port is used unchanged, while a bare host gets plain
    // http in front. Without a code there is no query part.
    EXPECT_EQ(SheetWebUrl("https://www.example:8080", "/edu/edu_mov.html", QString()).toString(),
              "https://www.example:8080/edu/edu_mov.html");
    // Without a host the address is empty rather than a half-built one.
    EXPECT_TRUE(SheetWebUrl("", "/x", "1").isEmpty());
    // The page is opened through the link, which records the address, and the code in it is that
    // of the product located last.
    d.ShopHost = "shop.example";
    d.OpenWebPage(d.btnBuyLabel);
    ASSERT_EQ(s.link.urls.size(), 1);
    EXPECT_EQ(s.link.urls[0].toString(), "http://shop.example/product/search.html?s_name=PX2020");
}

TEST(SelectSheetDialog, DataWizardAsksForUnsavedWorkOnAnyPage)
{
    TDialogSetup s;
    Tfrm_SelectSheet &d = *s.dlg;
    s.link.AddPage();
    // Not the dialog's page: a product a save would write.
    s.link.Page(1)->PutSheet(labeltest::A4Labels3x7(), 1);
    // The document has a name and the second page a product, so there is work to lose even though
    // nothing was put on the page the dialog serves.
    s.link.documentName = "/tmp/doc.dgf";
    ScriptedModalRunner runner;
    ScopedModalRunner scope(runner);
    QTemporaryDir dir;
    const QString book = dir.filePath("book.xlsx");
    QFile(book).open(QIODevice::WriteOnly);
    // The file is asked for in the data folder, not where the program started.
    s.link.dataDir = dir.path() + "/";
    QStringList folders;
    int answer = mrCancel;
    // The answer is captured by reference, so changing the variable later changes what the same
    // callback replies.
    runner.onMessage = [&](const MessageRequest &) { return answer; };
    // Plays the user in the file dialog: notes the folder it opened in, selects the workbook and
    // ends the dialog as accepted.
    runner.onDialog = [&](QDialog &dlg) {
        auto *f = dynamic_cast<QFileDialog *>(&dlg);
        EXPECT_TRUE(f);
        if (f) {
            folders << QFileInfo(f->directory().absolutePath()).canonicalFilePath();
            f->selectFile(book);
        }
        dlg.done(QDialog::Accepted);
        return int(QDialog::Accepted);
    };
    d.btnDataWizardClick();
    ASSERT_EQ(runner.messages.size(), 1);
    EXPECT_EQ(runner.messages[0].text, "작업중이던 디자인파일이 변경된 후 저장되지 않았습니다.\n먼저 저장하시겠습니까?");
    EXPECT_TRUE(s.link.log.isEmpty()); // cancelled: nothing touched

    answer = mrNo;
    ASSERT_TRUE(s.Locate("Lumitra", "명함용지", "LB2010"));
    d.btnDataWizardClick();
    // "No" goes on without saving. The page is cleared and the old data closed before the wizard
    // starts, which comes last; other entries may lie between.
    ASSERT_GE(s.link.log.size(), 4);
    EXPECT_EQ(s.link.log[0], "clear 0");
    EXPECT_EQ(s.link.log[1], "close");
    EXPECT_TRUE(s.link.log.last().startsWith("wizard "));
    EXPECT_TRUE(s.link.log.last().endsWith("book.xlsx"));
    EXPECT_EQ(s.Page().SheetInfo().LabelName, "LB2010");
    // Both sides are compared as canonical paths, because the temporary folder may be reached
    // through a link. Two entries are expected: the file was asked for in the cancelled run too.
    const QString data = QFileInfo(dir.path()).canonicalFilePath();
    EXPECT_EQ(folders, QStringList({data, data}));
}

TEST(SelectSheetDialog, ChooseSheetProductAnswersTheSheetOrNothing)
{
    TDialogSetup s;
    ScriptedModalRunner runner;
    ScopedModalRunner scope(runner);
    // ChooseSheetProduct takes no dialog and works with this global pointer. It has to be set
    // before the call and cleared at the end, as the dialog dies with the setup.
    frm_SelectSheet = s.dlg.get();
    ASSERT_TRUE(s.Locate("Lumitra", "CD라벨", "LC1002"));
    runner.onDialog = [&](QDialog &) { QTest::mouseClick(s.dlg->btnOK, Qt::LeftButton); return s.dlg->result(); };
    int result = 0;
    const auto chosen = ChooseSheetProduct(&result);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(result, int(mrOk));
    EXPECT_EQ(chosen->LabelName, "LC1002");
    EXPECT_EQ(chosen->HoleStyle, hsEllipse);
    // Ending as QDialog::Rejected, with no button pressed, is reported as mrCancel and gives no
    // sheet.
    runner.onDialog = [&](QDialog &) { return int(QDialog::Rejected); };
    EXPECT_FALSE(ChooseSheetProduct(&result));
    EXPECT_EQ(result, int(mrCancel));
    frm_SelectSheet = nullptr;
}

// Pictures of the dialog for a person to look at; run on request.
TEST(SelectSheetDialog, DISABLED_Screenshots)
{
    // The DISABLED_ prefix makes GoogleTest skip this test unless disabled tests are asked for. It
    // writes its pictures to /tmp and checks nothing but that the products are found.
    TDialogSetup s;
    Tfrm_SelectSheet &d = *s.dlg;
    d.show();
    const struct { const char *comp, *type, *code, *file; } shots[] = {
        {"Lumitra", "주소용라벨", "LT3021", "/tmp/select-sheet-3x7.png"},
        {"Lumitra", "CD라벨", "LC1002", "/tmp/select-sheet-cd.png"},
        {"Lumitra", "스페셜라벨", "LM1005", "/tmp/select-sheet-mixed.png"}};
    for (const auto &shot : shots) {
        ASSERT_TRUE(s.Locate(shot.comp, shot.type, shot.code));
        QCoreApplication::processEvents();
        d.grab().save(shot.file);
    }
    TfrmFindCode f(&d, s.cat->Db(), {});
    f.p_labl_name = "%20%";
    f.Open();
    f.show();
    QCoreApplication::processEvents();
    f.grab().save("/tmp/find-code.png");
}

// A red picture of 20 x 30 pixels saved as LT3024's "card.png" in Dir, the
// image folder, and the product picked again: false when that failed.
bool PickWithARedPicture(TDialogSetup &s, const QTemporaryDir &Dir)
{
    QImage picture(20, 30, QImage::Format_RGB32);
    picture.fill(Qt::red);
    if (!picture.save(Dir.filePath("card.png")))
        return false;
    // The folder name needs its trailing slash, as file names are appended to it directly.
    s.dlg->Catalogue().ImageDir = Dir.path() + "/";
    // Goes to another product first, so that LT3024 is picked afresh with the new image folder.
    // The setup's SQL must already have made it a picture product.
    return s.Locate("Lumitra", "주소용라벨", "LT3021") && s.Locate("Lumitra", "주소용라벨", "LT3024");
}

TEST(SelectSheetDialog, PictureProductsNameAMissingPicture)
{
    // Turns an ordinary product into a picture product whose file is not in the image folder.
    TDialogSetup s("UPDATE TA130 SET LABL_TYPE = 3, IMAG_GUBN = 1, IMAG_PATH = 'card.png' WHERE LABL_NAME = 'LT3024';");
    Tfrm_SelectSheet &d = *s.dlg;
    ASSERT_TRUE(s.Locate("Lumitra", "주소용라벨", "LT3024"));
    EXPECT_FALSE(d.lbNotFound->isHidden());
    EXPECT_EQ(d.lbNotFound->text(), "이미지 파일 못 찾음.");
    EXPECT_EQ(d.lbImage->text(), "card.png");
    EXPECT_TRUE(d.SheetPreview->Picture().isNull());
    EXPECT_EQ(d.lblCnt->text(), ""); // a picture product shows no count
    // The hand-over still carries the path.
    d.SetSheetToDesign(&s.Page());
    // The path is built from the link's image folder and the stored name, whether or not the file
    // exists.
    EXPECT_EQ(s.Page().SheetInfo().ImagePath, s.link.imageDir + "card.png");

    // With the picture in the image folder it is shown and the names are hidden.
    QTemporaryDir dir;
    ASSERT_TRUE(PickWithARedPicture(s, dir));
    EXPECT_TRUE(d.lbNotFound->isHidden());
    EXPECT_TRUE(d.lbImage->isHidden());
    EXPECT_EQ(d.SheetPreview->Picture().size(), QSize(20, 30));
}

// A picture product whose picture file is a FIFO, a folder, a device, no
// picture at all or a picture of more pixels than any picture is decoded to
// is shown without a picture when it is picked: the FIFO is never opened,
// not even without waiting (a wait for a writer lasts for ever), the pixels
// are never made,
// and the user picking it is told once why, however often it is picked.
// A regular picture after them still shows.
TEST(SelectSheetDialog, APictureProductsPictureThatIsNoPictureIsToldOnceAndNotWaitedOn)
{
    using testsupport::MakeNamed;
    using testsupport::NamedKind;
    // Declared before the setup, so the runner is in place while the dialog is built and outlives
    // it.
    ScriptedModalRunner runner;
    ScopedModalRunner scope(runner);
    runner.onMessage = [](const MessageRequest &) { return int(mrOk); };
    TDialogSetup s("UPDATE TA130 SET LABL_TYPE = 3, IMAG_GUBN = 1, IMAG_PATH = 'card.png' WHERE LABL_NAME = 'LT3024';");
    Tfrm_SelectSheet &d = *s.dlg;
    d.show(); // as the user picks the products
    const QString notAFile = testsupport::kNotARegularFile;
    // Each case puts something else under the picture's name. 60,000 x 60,000 would be 3.6 billion
    // pixels and 8,200 x 8,200 is 67.24 million. Files that are regular but unusable get the
    // message without a reason line.
    const struct {
        const char *label;
        std::function<bool(const QString &)> make;
        QString reason; // the line after the name; empty: none
    } kinds[] = {
        {"FIFO", [](const QString &p) { return MakeNamed(NamedKind::Fifo, p); }, notAFile},
        {"folder", [](const QString &p) { return MakeNamed(NamedKind::Folder, p); }, notAFile},
        {"link to /dev/zero", [](const QString &p) { return MakeNamed(NamedKind::LinkToDevZero, p); }, notAFile},
        {"no picture", [](const QString &p) { return MakeNamed(NamedKind::Regular, p, "no picture at all"); }, {}},
        {"claims 60,000 x 60,000", [](const QString &p) { return MakeNamed(NamedKind::Regular, p, GreyPng(60000, 60000, 4)); },
         {}},
        {"8,200 x 8,200 of black",
         [](const QString &p) { return MakeNamed(NamedKind::Regular, p, GreyPng(8200, 8200)); }, {}},
    };
    for (const auto &k : kinds) {
        SCOPED_TRACE(k.label);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("card.png"));
        ASSERT_TRUE(k.make(path));
        struct stat st {};
        // lstat looks at the name itself and opens nothing, so it cannot wait on the FIFO and does
        // not follow the link to the device.
        const bool fifo = ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISFIFO(st.st_mode);
        // Every open of the FIFO is told by the kernel as it happens, even
        // one that does not wait and is closed at once; a reader that waits
        // after all is let go by a writer, and the case fails.
        testsupport::OpenWatch opens(path);
        // If the watch were not running, Opened would be false for the wrong reason.
        if (fifo)
            ASSERT_TRUE(opens.Watching());
        // Made for the FIFO alone. Should a reader wait after all, it is released after two
        // seconds, so the test fails instead of hanging.
        std::optional<testsupport::FifoWaitEnder> ender;
        if (fifo)
            ender.emplace(path, std::chrono::seconds(2));
        runner.messages.clear();
        d.Catalogue().ImageDir = dir.path() + "/";
        bool shown = false;
        // Picks the product three times with another one in between. The flag gathers over all
        // picks, so a picture shown in just one of them is still caught.
        for (int pick = 0; pick < 3; ++pick) {
            ASSERT_TRUE(s.Locate("Lumitra", "주소용라벨", "LT3021"));
            ASSERT_TRUE(s.Locate("Lumitra", "주소용라벨", "LT3024"));
            shown = shown || !d.SheetPreview->Picture().isNull();
        }
        if (fifo) {
            EXPECT_FALSE(opens.Opened());
            EXPECT_FALSE(ender->Ended());
        }
        EXPECT_FALSE(shown);
        // Something does exist under the name, so the label for a missing file stays hidden and
        // the message explains instead.
        EXPECT_TRUE(d.lbNotFound->isHidden());
        ASSERT_EQ(runner.messages.size(), 1);
        // The message has a fixed sentence, then the path with native separators, then the reason
        // on a third line if there is one.
        EXPECT_EQ(runner.messages[0].text, QStringLiteral("그림 파일을 읽을 수 없습니다.\n") +
                                               QDir::toNativeSeparators(path) +
                                               (k.reason.isEmpty() ? QString() : QLatin1Char('\n') + k.reason));
    }
    runner.messages.clear();
    QTemporaryDir dir;
    ASSERT_TRUE(PickWithARedPicture(s, dir));
    EXPECT_EQ(d.SheetPreview->Picture().size(), QSize(20, 30));
    EXPECT_TRUE(runner.messages.isEmpty());}

// Runs the button twice, once with a wizard that applied and once with one that was cancelled.
TEST(SelectSheetDialog, DataLinkWizardButtonClosesOnlyWhenTheWizardApplied)
{
    for (int answer : {int(mrOk), int(mrCancel)}) {
        TDialogSetup s;
        Tfrm_SelectSheet &d = *s.dlg;
        EXPECT_EQ(d.btnDataLinkWizard->text(), "자료연동 마법사");
        // A widget's geometry is relative to its parent. Moving the button's rectangle by the
        // group box's position puts both in the same coordinates, where one must contain the
        // other.
        EXPECT_TRUE(d.GroupBox1->geometry().contains(d.btnDataLinkWizard->geometry().translated(d.GroupBox1->pos())));
        EXPECT_FALSE(d.btnDataLinkWizard->geometry().intersects(d.dgLablDesc->geometry()));
        int runs = 0;
        // Stands in for the wizard, counts its runs and gives back the answer under test.
        d.DataLinkWizard = [&](Tfrm_SelectSheet &sender) {
            EXPECT_EQ(&sender, &d);
            ++runs;
            return answer;
        };
        d.show();
        d.btnDataLinkWizard->click();
        EXPECT_EQ(runs, 1);
        // mrOk closes the dialog; after mrCancel it is still open, so the user can go on choosing.
        EXPECT_EQ(d.isVisible(), answer != mrOk);
        d.hide();
    }
}
