#pragma once
// The real program's pieces for merge-data runs on the main window: the data
// module over the catalogue the build places beside the program, the main
// window with the sheet dialog and its wizards, every dialog answered through
// the modal seam. Printing goes the user's way: the print command, the range
// dialog by data with all records, the preview window and its print button
// onto a PDF, which is read back by its words (pdftotext) and its barcodes
// (zxing-cpp).
#include "ActiveMembers.h"
#include "ConvertDialog.h"
#include "DataModule.h"
#include "DataWizard.h"
#include "MainSheetCommands.h"
#include "ModalRunner.h"
#include "PathJoin.h"
#include "PrintItemDialog.h"
#include "UDataManager.h"
#include "UPrnPreview.h"
#include "WizardData.h"
#include "XQBarcode.h"
#include "XQBarcodeDialog.h"
#include "XQBarcodeKinds.h"
#include "XQDData.h"
#include "XQDesigner.h"
#include "app_test_helpers.h"
#include "barcode_readback.h"
#include "frm_Main.h"
#include "frm_SelectSheet.h"
#include "label_sheet_helpers.h"
#include "pdf_tools.h"
#include "print_range_answers.h"
#include "uCommon.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace mergerun {

// The folder of the real program, where the build puts the catalogue and the
// merge-data template under Lumitra/Plakato8/.
inline QString ProgramFolder() { return QFileInfo(PLAKATO8_EXE).absolutePath(); }
inline QString ShippedFolder() { return ProgramFolder() + "/Lumitra/Plakato8/"; }

inline QString Fixture(const char *relative)
{
    return QStringLiteral(PLAKATO_FIXTURES_DIR "/") + QString::fromUtf8(relative);
}

// The twelve people of the address-book fixture, in its order, with their
// postal codes.
struct Member {
    const char *name, *postNo;
};
inline const std::vector<Member> &AddressBook()
{
    static const std::vector<Member> members = {
        {"김민준", "06236"}, {"이서연", "48058"}, {"박지호", "34126"}, {"최수아", "61452"},
        {"정우진", "22382"}, {"강하은", "63122"}, {"조현우", "41911"}, {"윤지민", "44675"},
        {"장서윤", "30116"}, {"임도윤", "24266"}, {"한예린", "03154"}, {"오시우", "07335"}};
    return members;
}

// One SQL answer from a file opened on its own connection.
inline QString Sql(const QString &file, const QString &query)
{
    QString out;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "merge-run-peek");
        db.setDatabaseName(file);
        db.setConnectOptions("QSQLITE_OPEN_READONLY");
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(query) && q.next())
                out = q.value(0).toString();
        }
    }
    QSqlDatabase::removeDatabase("merge-run-peek");
    return out;
}

// A word of a printed page, in millimetres from the sheet's top left.
using Word = testsupport::PdfWord;

// The words of one page of a PDF with their places.
inline std::vector<Word> WordsOf(const QString &pdf, int page = 1) { return testsupport::PdfWords(pdf, page); }

// The words printed on label index (from 0, across first) of the 3 x 7
// product: those whose box has its middle there.
inline QStringList WordsInLabel(const std::vector<Word> &words, int index)
{
    const QRectF b = labeltest::A4Label3x7Mm(index);
    QStringList out;
    for (const Word &w : words)
        if (b.contains(w.Middle()))
            out << w.text;
    return out;
}

// The member names found in each label of a page, label by label in print
// order (across first); a label without a name gives an empty entry.
inline QStringList NamesByLabel(const std::vector<Word> &words, int labels = 21)
{
    QStringList out;
    for (int i = 0; i < labels; ++i) {
        QStringList names;
        for (const QString &word : WordsInLabel(words, i))
            for (const Member &m : AddressBook())
                if (word == QString::fromUtf8(m.name))
                    names << word;
        out << names.join('+');
    }
    return out;
}

// The names the address book puts on the first n labels, and nothing after.
inline QStringList ExpectedNames(int n, int labels = 21)
{
    QStringList out;
    for (int i = 0; i < labels; ++i)
        out << (i < n ? QString::fromUtf8(AddressBook()[size_t(i)].name) : QString());
    return out;
}

// The code of each label's barcode on the first page, label by label: the
// part of the label right of x mm (from the label's left) is read.
inline QStringList BarcodesByLabel(const QString &pdf, int labels, double fromX)
{
    const int ppi = 300;
    const QImage page = testsupport::RenderPdfPage(pdf, ppi);
    QStringList out;
    if (page.isNull())
        return {QStringLiteral("pdftoppm failed")};
    const auto px = [&](double mm) { return int(mm * ppi / 25.4); };
    for (int i = 0; i < labels; ++i) {
        const QRectF b = labeltest::A4Label3x7Mm(i);
        out << QString::fromStdString(testsupport::DecodeLinear(
            page.copy(px(b.left() + fromX), px(b.top()), px(b.width() - fromX), px(b.height()))));
    }
    return out;
}

// Places the fields one by one with ">" in a host's list.
inline void AddFields(QListWidget *list, QPushButton *addOne, const QStringList &fields)
{
    for (const QString &f : fields) {
        const auto found = list->findItems(f, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << f.toStdString();
        list->setCurrentItem(found.first());
        ASSERT_TRUE(addOne->isEnabled());
        addOne->click();
    }
}

// What every reader of the merge data says: the member table, 자료닫기, the
// data module's connection and each page's binding. They agree when the
// member table is open exactly while 자료닫기 is on and the connection and the
// page shown hold the same file, the page being a document's only page.
struct DataReaders {
    bool tableOpen = false;
    int rows = -1;          // the member grid's rows; -1 without a model
    bool dataClose = false; // 자료닫기 enabled
    QString connection;     // the data module's connection file; empty when not connected
    QString shownPage;      // the data file of the page shown; empty when unbound or no page
    std::vector<QString> pages; // each page in tab order: its data file, empty when unbound

    // Empty when every reader tells the same, else what disagrees.
    QString Disagreement() const
    {
        for (const QString &p : pages)
            if (pages.size() > 1 && !p.isEmpty())
                return QStringLiteral("a bound page among %1 pages").arg(pages.size());
        if (dataClose != tableOpen)
            return QStringLiteral("자료닫기 is %1 while the member table is %2")
                .arg(dataClose ? "on" : "off", tableOpen ? "open" : "closed");
        if (!tableOpen)
            return {};
        if (shownPage.isEmpty())
            return QStringLiteral("the member table is open for a page that is not bound");
        if (connection.isEmpty() || !SameFile(connection, shownPage))
            return QStringLiteral("the page is bound to %1 and the connection holds %2").arg(shownPage, connection);
        return {};
    }
};

inline DataReaders ReadDataReaders(const Tfrm_Main &w, const TfrmDM *dm)
{
    DataReaders r;
    r.tableOpen = w.MemberTableOpen();
    r.rows = w.dgActiveMember->model() ? w.dgActiveMember->model()->rowCount() : -1;
    r.dataClose = w.Action("DataCloseCmd")->isEnabled();
    if (dm && dm->connData1.Connected())
        r.connection = dm->connData1.FileName();
    if (const TXQDesigner *d = w.CurrentDesigner(); d && d->UsedDB())
        r.shownPage = d->Binding().CurrentMDBFile;
    for (int t = 0; t < w.pgDesigner->count(); ++t) {
        const TXQDesigner *d = w.Page(w.pgDesigner->widget(t)->property("Tag").toInt());
        r.pages.push_back(d && d->UsedDB() ? d->Binding().CurrentMDBFile : QString());
    }
    return r;
}

// The data module, the main window and the sheet dialog of a program start
// in a home folder of its own. The data module finds its catalogue beside
// the program, as on a fresh start; withTemplate also puts the merge-data
// template into the base folder, as an installer would.
class MergeRun : public ::testing::Test {
protected:
    ScopedTestHome home;
    ScriptedModalRunner runner;
    ScopedModalRunner scope{runner};
    QTemporaryDir work;
    std::unique_ptr<TfrmDM> dm;
    std::unique_ptr<Tfrm_Main> w;
    TfrmDM *const oldDM = frmDM;
    Tfrm_Main *const oldMain = frm_Main;

    void Start(bool withTemplate)
    {
        // As the program's start does: the barcode tools place barcodes.
        RegisterBarcodeObjectKinds();
        dm = std::make_unique<TfrmDM>(TCatalogueFolders{QString(), QString(), ProgramFolder()});
        ASSERT_TRUE(dm->connLumitra.Connected());
        frmDM = dm.get();
        w = std::make_unique<Tfrm_Main>();
        frm_Main = w.get();
        dm->MainWindow = w.get();
        InstallSheetSelection(*w, *dm);
        w->resize(1100, 800);
        if (withTemplate) {
            ASSERT_TRUE(QFile::copy(ShippedFolder() + "empty.mdb", QDir(w->Settings.XQBaseDir).filePath("empty.mdb")));
        }
        runner.messages.clear();
        runner.onDialog = [this](QDialog &dlg) { return Answer(dlg); };
        runner.onMessage = [](const MessageRequest &m) { return m.buttons == TMsgButtons::OK ? int(mrOk) : int(mrYes); };
    }
    void TearDown() override
    {
        if (dm)
            dm->MainWindow = nullptr;
        w.reset();
        frm_SelectSheet = nullptr;
        frmDM = oldDM;
        frm_Main = oldMain;
        dm.reset();
    }
    QStringList Messages() const
    {
        QStringList out;
        for (const MessageRequest &m : runner.messages)
            out << m.text;
        return out;
    }
    int GridRows() const { return w->dgActiveMember->model() ? w->dgActiveMember->model()->rowCount() : -1; }

    // ---- the answers of the dialogs
    enum { SheetOk, DataWizard, DataLinkWizard } sheetAction = SheetOk;
    int sheetDialogs = 0, placements = 0, wizards = 0, linkWizards = 0, previews = 0, barcodeDialogs = 0;
    QString openFile, saveFile, pdf;
    QStringList fields = {"이름", "주소", "우편번호"};
    std::function<int(TfrmDataManager &)> onDataManager;

    int Answer(QDialog &dlg)
    {
        if (auto *sheets = dynamic_cast<Tfrm_SelectSheet *>(&dlg)) {
            ++sheetDialogs;
            EXPECT_TRUE(sheets->LocateSheet("Lumitra", "주소용라벨", "LT3021"));
            if (sheetAction == DataWizard)
                sheets->btnDataWizard->click();
            else if (sheetAction == DataLinkWizard)
                sheets->btnDataLinkWizard->click();
            else
                sheets->btnOK->click();
            return sheets->result();
        }
        if (auto *fd = qobject_cast<QFileDialog *>(&dlg)) {
            const QString chosen = fd->acceptMode() == QFileDialog::AcceptOpen ? openFile : saveFile;
            if (chosen.isEmpty())
                return int(QDialog::Rejected);
            fd->selectFile(chosen);
            return int(QDialog::Accepted);
        }
        if (auto *convert = dynamic_cast<TfrmConvertDB *>(&dlg))
            return convert->exec();
        if (auto *fieldsDialog = dynamic_cast<TfrmSetFieldPos *>(&dlg)) {
            ++placements;
            fieldsDialog->show();
            AddFields(fieldsDialog->lstAllField, fieldsDialog->btnAddOne, fields);
            fieldsDialog->btnOK->click();
            return fieldsDialog->result();
        }
        if (auto *wizard = dynamic_cast<TfrmWizardData *>(&dlg)) {
            ++wizards;
            wizard->show();
            wizard->btnNext->click();
            AddFields(wizard->lstAllField, wizard->btnAddOne, fields);
            wizard->btnOk->click();
            return wizard->result();
        }
        if (auto *link = dynamic_cast<TfrmDataWizard *>(&dlg)) {
            ++linkWizards;
            link->show();
            link->btn1->click(); // the workbook through "..."
            link->btnSelectField->click();
            AddFields(link->lstAllField, link->btnAddOne, fields);
            link->btnApply->click();
            return link->result();
        }
        if (auto *manager = dynamic_cast<TfrmDataManager *>(&dlg)) {
            manager->show();
            return onDataManager ? onDataManager(*manager) : int(QDialog::Rejected);
        }
        if (auto *barcode = dynamic_cast<TfrmBarCode *>(&dlg)) {
            // "바코드 등록정보": Code 128 of the member's postal code.
            ++barcodeDialogs;
            barcode->show();
            // The symbologies are listed in their catalogue's order.
            const int code128 = static_cast<int>(TTypBarCode::bcCode128);
            barcode->cbBarCodeType->setCurrentIndex(code128);
            emit barcode->cbBarCodeType->activated(code128);
            barcode->rbField->click();
            barcode->cbFields->setCurrentText(QStringLiteral("우편번호"));
            EXPECT_EQ(barcode->cbFields->currentText(), QStringLiteral("우편번호"));
            barcode->btOk->click();
            return barcode->result();
        }
        if (auto *range = dynamic_cast<TfrmPrintRange *>(&dlg))
            return testsupport::PrintEveryRecord(*range);
        if (auto *preview = dynamic_cast<TfrmPrnPreview *>(&dlg)) {
            ++previews;
            preview->ChoosePrinter(kPdfPrinterName);
            preview->tbPrint->click();
            return int(QDialog::Rejected);
        }
        return int(QDialog::Rejected);
    }

    // ---- steps of the user's work

    // A new design on the 3 x 7 address product through the sheet dialog.
    void NewDesign()
    {
        sheetAction = SheetOk;
        w->Commands().Execute("FileNewCmd", w->Action("FileNewCmd"));
        ASSERT_NE(w->CurrentDesigner(), nullptr);
        ASSERT_EQ(w->CurrentDesigner()->Sheet().CodeName, QString("LT3021"));
    }

    // A copy of the address-book workbook in the work folder.
    QString Workbook()
    {
        const QString source = work.filePath("주소록.xlsx");
        if (!QFileInfo::exists(source)) {
            EXPECT_TRUE(QFile::copy(Fixture("foreign/주소록.xlsx"), source));
        }
        return source;
    }

    // In the data manager: the workbook imported on the import page into
    // target, which the window then shows.
    void ImportWorkbook(TfrmDataManager &m, const QString &target)
    {
        openFile = Workbook();
        saveFile = target;
        m.MenuClick(QStringLiteral("lbmLM1_6"));
        ASSERT_EQ(m.lblDBSavePath1_6->toolTip(), target);
        m.btnFileConvert1_6->click();
        EXPECT_TRUE(m.mbOpenedDB()) << Messages().join('|').toStdString();
    }

    // In the data manager: "라벨디자인", the current group, into a new or
    // into the current design, "적용".
    static int LeaveForLabelDesign(TfrmDataManager &m, bool newDesign)
    {
        m.btnLBLDesign->click();
        m.radCurrGRMember5_1->setChecked(true);
        (newDesign ? m.rbNewDesign : m.rbCurrentDesign)->setChecked(true);
        m.btnLBLDesign5_1->click();
        return m.result();
    }

    // "데이터" → the data manager: the workbook imported into target and
    // handed over with its fields, into a new or the current design; the
    // file made holds the address book's twelve members.
    void ImportAndHandOver(const QString &target, bool newDesign)
    {
        onDataManager = [this, target, newDesign](TfrmDataManager &m) {
            ImportWorkbook(m, target);
            return LeaveForLabelDesign(m, newDesign);
        };
        w->Commands().Execute("DataCreateOpenCmd", w->Action("DataCreateOpenCmd"));
        EXPECT_EQ(Messages(), QStringList{"자료변환작업이 성공적으로 완료되었습니다."});
        EXPECT_EQ(placements, 1);
        EXPECT_EQ(Sql(target, "SELECT count(*) FROM 구성원"), "12");
    }

    // "쉬운 주소 자료 만들기": the first members of the address book typed
    // into a new file "쉬운주소", then "라벨디자인" → "적용" into a new design,
    // which places the fixed address fields itself.
    void SimpleAddressHandOver(int members)
    {
        onDataManager = [this, members](TfrmDataManager &m) {
            m.MenuClick(QStringLiteral("lbmLM1_1"));
            m.txtDBFileName1_1->setText(QStringLiteral("쉬운주소"));
            m.btnCreateSimpleDB1_1->click();
            EXPECT_TRUE(m.mbOpenedDB()) << Messages().join('|').toStdString();
            for (int i = 0; i < members; ++i) {
                m.txtName1_1->setText(QString::fromUtf8(AddressBook()[size_t(i)].name));
                m.txtPostNo1_1->setText(QString::fromUtf8(AddressBook()[size_t(i)].postNo));
                m.txtAddr1_1_1->setText(QStringLiteral("주소 %1").arg(i + 1));
                m.btnAppend1_1->click();
            }
            return LeaveForLabelDesign(m, true);
        };
        w->Commands().Execute("DataCreateOpenCmd", w->Action("DataCreateOpenCmd"));
        onDataManager = nullptr;
    }

    // A design on the address product bound to book.mdb's twelve members,
    // saved as name; the window then holds no document and no data.
    QString SavedBoundDesign(const QString &name)
    {
        NewDesign();
        const QString book = JoinPath(w->Settings.XQDataDir, "book.mdb");
        ImportAndHandOver(book, false);
        EXPECT_TRUE(w->MemberTableOpen());
        EXPECT_EQ(GridRows(), 12);
        const QString file = work.filePath(name);
        saveFile = file;
        EXPECT_TRUE(w->FileSaveAsCmdExecute(nullptr));
        w->Commands().Execute("DataCloseCmd", w->Action("DataCloseCmd"));
        EXPECT_TRUE(w->FileCloseCmdExecute(nullptr));
        return file;
    }

    // A file dropped on the page shown; the page reads it once the drop has returned.
    void DropOnPage(const QString &file)
    {
        TXQDesigner *d = w->CurrentDesigner();
        ASSERT_NE(d, nullptr);
        ASSERT_TRUE(d->OnDropFiles);
        d->OnDropFiles(d, file);
        QTest::qWait(20);
    }

    // A Code 128 barcode on the page, right of the placed fields, bound to
    // the member's postal code through its dialog.
    TXQBarcode *BarcodeBoundToPostNo()
    {
        TXQDesigner *d = w->CurrentDesigner();
        d->SetDrawObjectType(otBarcode);
        w->Commands().Execute("XQBarcodeCmd", w->Action("XQBarcodeCmd"));
        TXQBarcode *code = nullptr;
        for (TXQGraphic *o : d->Objects())
            if (auto *b = dynamic_cast<TXQBarcode *>(o))
                code = b;
        EXPECT_NE(code, nullptr);
        if (!code)
            return nullptr;
        EXPECT_EQ(code->bcType, TTypBarCode::bcCode128);
        EXPECT_EQ(code->DataGubun(), dgField);
        EXPECT_EQ(code->DataField(), QStringLiteral("우편번호"));
        code->SetObjectBounds(d->Sheet().LeftMM() + 34, d->Sheet().TopMM() + 17, 27, 19);
        return code;
    }

    // The document printed the user's way; the PDF's name.
    QString PrintThroughTheWindow(const QString &name)
    {
        pdf = work.filePath(name);
        saveFile = pdf;
        previews = 0;
        w->Commands().Execute("FilePrnRange", w->Action("FilePrnRange"));
        EXPECT_EQ(previews, 1) << Messages().join('|').toStdString();
        EXPECT_TRUE(QFileInfo::exists(pdf)) << Messages().join('|').toStdString();
        return pdf;
    }

    // Every member once, in the file's order, on the labels of the first page.
    void ExpectEveryMemberOnce(const QString &printed, int members = 12, bool barcodes = true)
    {
        EXPECT_EQ(NamesByLabel(WordsOf(printed)), ExpectedNames(members));
        if (!barcodes)
            return;
        QStringList codes;
        for (int i = 0; i < members; ++i)
            codes << QString::fromUtf8(AddressBook()[size_t(i)].postNo);
        EXPECT_EQ(BarcodesByLabel(printed, members, 33), codes);
    }
};

} // namespace mergerun
