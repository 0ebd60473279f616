// Merge printing through every way a page gets its data, on the real main
// window: the data manager's hand-over to the current and to a new design,
// its simple address files, the sheet dialog's two wizards, a bound design
// opened again and the main window's data commands. Each prints through the
// print command, the range dialog (by data, every record), the preview window
// and its print button onto a PDF: every member once, in the file's order,
// every barcode bound to the postal code reading that member's code.
#include "merge_run_helpers.h"

#include "XQDObjectFactory.h"
#include "XQDPvLabel.h"
#include "XQDesignDocument.h"
#include "XQSerialNumberEdit.h"
#include "test_support.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QSpinBox>

using namespace mergerun;

namespace {

using testsupport::ReadAll;

class MergePrint : public MergeRun {
protected:
    void SetUp() override { Start(true); }

    QString Target() const { return QDir(w->Settings.XQDataDir).filePath("주소록.mdb"); }

    // The workbook imported in the data manager and handed over to label design.
    void HandOver(bool newDesign)
    {
        onDataManager = [this, newDesign](TfrmDataManager &m) {
            ImportWorkbook(m, Target());
            return LeaveForLabelDesign(m, newDesign);
        };
        w->Commands().Execute("DataCreateOpenCmd", w->Action("DataCreateOpenCmd"));
        onDataManager = nullptr;
        ASSERT_EQ(placements, 1);
        ASSERT_TRUE(w->MemberTableOpen());
        EXPECT_EQ(GridRows(), 12);
        EXPECT_EQ(Sql(Target(), "SELECT count(*) FROM 구성원"), "12");
    }
};

} // namespace

// The session's road: a design first, then the data manager's "라벨디자인" →
// "적용" into it, the fields placed, a barcode bound to 우편번호.
TEST_F(MergePrint, DataManagerHandOverToTheCurrentDesign)
{
    NewDesign();
    HandOver(false);
    EXPECT_EQ(sheetDialogs, 1); // the current design keeps its product
    ASSERT_NE(BarcodeBoundToPostNo(), nullptr);
    ExpectEveryMemberOnce(PrintThroughTheWindow("current.pdf"));
    // The page follows the user's member again after the run.
    EXPECT_EQ(w->dsActiveMember->RecNo(), 0);
}

TEST_F(MergePrint, DataManagerHandOverToANewDesign)
{
    HandOver(true);
    EXPECT_EQ(sheetDialogs, 1); // a new design asks for its product
    ASSERT_NE(BarcodeBoundToPostNo(), nullptr);
    // The user stood on the fifth member: the run still starts at the first.
    w->dsActiveMember->SetRecNo(4);
    ExpectEveryMemberOnce(PrintThroughTheWindow("new.pdf"));
    EXPECT_EQ(w->dsActiveMember->RecNo(), 4);
}

TEST_F(MergePrint, DataWizardOfTheSheetDialog)
{
    openFile = Workbook();
    saveFile = Target();
    sheetAction = DataWizard;
    w->Commands().Execute("FileNewCmd", w->Action("FileNewCmd"));
    ASSERT_EQ(wizards, 1);
    ASSERT_TRUE(w->MemberTableOpen());
    ASSERT_NE(BarcodeBoundToPostNo(), nullptr);
    ExpectEveryMemberOnce(PrintThroughTheWindow("wizard.pdf"));
}

TEST_F(MergePrint, DataLinkWizardOfTheSheetDialog)
{
    openFile = Workbook();
    sheetAction = DataLinkWizard;
    w->Commands().Execute("FileNewCmd", w->Action("FileNewCmd"));
    ASSERT_EQ(linkWizards, 1);
    ASSERT_TRUE(w->MemberTableOpen()) << Messages().join('|').toStdString();
    ASSERT_NE(BarcodeBoundToPostNo(), nullptr);
    ExpectEveryMemberOnce(PrintThroughTheWindow("link.pdf"));
}

TEST_F(MergePrint, BoundDesignOpenedAgain)
{
    NewDesign();
    HandOver(false);
    ASSERT_NE(BarcodeBoundToPostNo(), nullptr);
    saveFile = work.filePath("bound.dgf");
    ASSERT_TRUE(w->FileSaveAsCmdExecute(w.get()));
    ASSERT_TRUE(w->FileCloseCmdExecute(nullptr));
    ASSERT_FALSE(w->MemberTableOpen());
    openFile = saveFile;
    w->Commands().Execute("FileOpenCmd", w->Action("FileOpenCmd"));
    ASSERT_EQ(w->Doc().mstrCurrentDGFFile, openFile);
    ASSERT_TRUE(w->MemberTableOpen());
    EXPECT_FALSE(w->AnyPageModified());
    // The toolbar's preview walks every member and changes nothing: Save
    // stays off and closing would not ask.
    saveFile = work.filePath("toolbar-preview.pdf");
    previews = 0;
    w->Commands().Execute("FilePrnPreviewCmd", w->Action("FilePrnPreviewCmd"));
    EXPECT_EQ(previews, 1);
    ExpectEveryMemberOnce(saveFile);
    EXPECT_FALSE(w->AnyPageModified());
    EXPECT_FALSE(w->Action("FileSaveCmd")->isEnabled());
    ExpectEveryMemberOnce(PrintThroughTheWindow("reopened.pdf"));
    EXPECT_FALSE(w->AnyPageModified());
}

TEST_F(MergePrint, MainWindowDataCommands)
{
    NewDesign();
    HandOver(false);
    ASSERT_NE(BarcodeBoundToPostNo(), nullptr);

    // "현재자료": the data manager over the bound data, left towards label design.
    int managers = 0;
    onDataManager = [&managers](TfrmDataManager &m) {
        ++managers;
        EXPECT_TRUE(m.mbOpenedDB());
        return LeaveForLabelDesign(m, false);
    };
    w->Commands().Execute("DataCurrentCmd", w->Action("DataCurrentCmd"));
    onDataManager = nullptr;
    ASSERT_EQ(managers, 1);
    ASSERT_TRUE(w->MemberTableOpen());
    ExpectEveryMemberOnce(PrintThroughTheWindow("current-data.pdf"));

    // Navigation moves the page, not the run.
    w->Commands().Execute("DataLastCmd", w->Action("DataLastCmd"));
    ExpectEveryMemberOnce(PrintThroughTheWindow("after-last.pdf"));

    // "다른이름으로 저장" of the data: the page is bound to the copy.
    saveFile = QDir(w->Settings.XQDataDir).filePath("사본.mdb");
    w->Commands().Execute("DataSaveAsCmd", w->Action("DataSaveAsCmd"));
    ASSERT_EQ(w->mstrCurrentMDBFile(), saveFile);
    ExpectEveryMemberOnce(PrintThroughTheWindow("copy.pdf"));
}

// "쉬운 주소 자료 만들기": four members typed in, then "라벨디자인" → "적용"
// into a new design, which places the fixed address fields itself.
TEST_F(MergePrint, SimpleAddressFileHandOver)
{
    SimpleAddressHandOver(4);
    ASSERT_TRUE(w->MemberTableOpen()) << Messages().join('|').toStdString();
    ASSERT_EQ(GridRows(), 4);
    EXPECT_TRUE(QFileInfo::exists(QDir(w->Settings.XQDataDir).filePath("쉬운주소.mdb")));
    ExpectEveryMemberOnce(PrintThroughTheWindow("simple.pdf"), 4, false);
}

// The sample designs replace the page the data is bound to: the command is
// off while merge data is open, on the tool bar as in the menu, and on again
// once the data is closed, without the File menu ever opening.
TEST_F(MergePrint, SampleDesignCommandFollowsTheMergeData)
{
    NewDesign();
    QAction *sample = w->Action("FileSampleDesignCmd");
    QList<QToolButton *> buttons;
    for (QToolButton *b : w->findChildren<QToolButton *>())
        if (b->defaultAction() == sample)
            buttons << b;
    ASSERT_FALSE(buttons.isEmpty());
    const auto offered = [&](const char *when) {
        for (QToolButton *b : buttons)
            EXPECT_EQ(b->isEnabled(), sample->isEnabled()) << when << " " << b->objectName().toStdString();
        return sample->isEnabled();
    };
    EXPECT_TRUE(offered("before the data"));
    HandOver(false);
    EXPECT_FALSE(offered("with the data open"));
    w->Commands().Execute("DataCloseCmd", w->Action("DataCloseCmd"));
    ASSERT_FALSE(w->MemberTableOpen());
    EXPECT_TRUE(offered("after 자료닫기"));
}

// The sheet dialog's "자료연동 마법사" binds the current page as the data
// manager does: with two labels designed one by one it is refused with the
// data manager's words, and the design saves the bytes it saved before.
TEST_F(MergePrint, DataLinkWizardRefusesLabelsDesignedOneByOne)
{
    NewDesign();
    TXQDesigner *d = w->CurrentDesigner();
    TXQPvLabel &labels = *w->CurrentLabelView();
    const auto clickLabel = [&labels](int slot) {
        const int across = labels.SheetInfo().LabelRows;
        const TRect b = labels.CellBox(labels.SheetRect(), (slot - 1) % across, (slot - 1) / across);
        Click(&labels, QPoint((b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2));
    };
    w->Commands().Execute("XQRectCmd", w->Action("XQRectCmd"));
    clickLabel(3);
    ASSERT_EQ(d->CurrentLabel(), 3);
    w->Commands().Execute("XQCircleCmd", w->Action("XQCircleCmd"));
    saveFile = work.filePath("two-labels.dgf");
    ASSERT_TRUE(w->FileSaveAsCmdExecute(w.get()));
    const QByteArray before = ReadAll(saveFile);

    runner.messages.clear();
    openFile = Workbook();
    // The wizard's button, then, the dialog still open, 취소.
    const auto answer = runner.onDialog;
    runner.onDialog = [&](QDialog &dlg) {
        auto *sheets = dynamic_cast<Tfrm_SelectSheet *>(&dlg);
        if (!sheets)
            return answer(dlg);
        EXPECT_TRUE(sheets->LocateSheet("Lumitra", "주소용라벨", "LT3021"));
        sheets->btnDataLinkWizard->click();
        sheets->btn5->click();
        return sheets->result();
    };
    w->Commands().Execute("FileSheetChangeCmd", w->Action("FileSheetChangeCmd"));
    runner.onDialog = answer;
    EXPECT_EQ(linkWizards, 0);
    EXPECT_EQ(Messages(), QStringList{QStringLiteral("복수 라벨 편집작업은 데이터 기능을 제공하지 않습니다.")});
    EXPECT_FALSE(w->MemberTableOpen());
    EXPECT_FALSE(d->UsedDB());
    EXPECT_FALSE(w->AnyPageModified());
    saveFile = work.filePath("after.dgf");
    ASSERT_TRUE(w->FileSaveAsCmdExecute(w.get()));
    EXPECT_EQ(ReadAll(saveFile), before);
}

// A bound page is one design for every member: no page is added beside it,
// so no road makes a bound design of several pages, which the data commands
// refuse. A save writes the one bound page, whatever was shown.
TEST_F(MergePrint, NoPageIsAddedBesideABoundPage)
{
    NewDesign();
    HandOver(false);
    runner.messages.clear();
    w->pnLeft1->findChild<QToolButton *>(QStringLiteral("vgmgImage2"))->click();
    ASSERT_EQ(w->pgDesigner->count(), 1);
    EXPECT_EQ(Messages(), QStringList{QStringLiteral("데이터베이스가 연결된 상태에서는 사용할 수 없는 메뉴입니다.")});
    saveFile = work.filePath(QStringLiteral("bound.dgf"));
    ASSERT_TRUE(w->FileSaveAsCmdExecute(w.get()));
    TXQDesignDocument doc;
    ASSERT_TRUE(doc.LoadFromLumitraFile(saveFile)) << doc.LastError().toStdString();
    ASSERT_EQ(doc.PageCount(), 1);
    EXPECT_EQ(doc.Page(0)->Binding().CurrentMDBFile, Target());
    EXPECT_FALSE(doc.Page(0)->Binding().CurrentDataMode.isEmpty());
}

// Two barcodes set up in their dialog with a black rectangle sent behind the
// right half of each box: a Code 128 of the postal code with "보안모드" off
// and a 2/5 Interleaved numbering the labels. Printed by data, every merged
// label reads both.
TEST_F(MergePrint, BarcodesBesideABlackRectangleReadOnEveryMergedLabel)
{
    NewDesign();
    HandOver(false);
    TXQDesigner *d = w->CurrentDesigner();
    runner.onDialog = [this](QDialog &dlg) {
        if (auto *barcode = dynamic_cast<TfrmBarCode *>(&dlg))
            barcode->cbSecurity->setChecked(false);
        return Answer(dlg);
    };
    TXQBarcode *post = BarcodeBoundToPostNo();
    ASSERT_NE(post, nullptr);
    EXPECT_FALSE(post->SecurityMode);

    runner.onDialog = [this](QDialog &dlg) {
        auto *barcode = dynamic_cast<TfrmBarCode *>(&dlg);
        if (!barcode)
            return Answer(dlg);
        barcode->show();
        const int interleaved = static_cast<int>(TTypBarCode::bc25Interleaved);
        barcode->cbBarCodeType->setCurrentIndex(interleaved);
        emit barcode->cbBarCodeType->activated(interleaved);
        barcode->rbSerial->click();
        barcode->seStartNo->setValue(1);
        barcode->seStepNo->setValue(1);
        barcode->cbPaddingZero->setChecked(true);
        barcode->seNumberWidth->setValue(6);
        barcode->btOk->click();
        return barcode->result();
    };
    d->SetDrawObjectType(otBarcode);
    w->Commands().Execute("XQBarcodeCmd", w->Action("XQBarcodeCmd"));
    runner.onDialog = [this](QDialog &dlg) { return Answer(dlg); };
    auto *serial = dynamic_cast<TXQBarcode *>(d->Objects().back());
    ASSERT_NE(serial, nullptr);
    ASSERT_EQ(serial->bcType, TTypBarCode::bc25Interleaved);
    ASSERT_EQ(serial->DataGubun(), dgSerial);
    const long double left = d->Sheet().LeftMM(), top = d->Sheet().TopMM();
    serial->SetObjectBounds(left + 2, top + 25, 28, 11);

    for (TXQBarcode *code : {post, serial}) {
        auto shape = CreateDesignObject(otRect, d);
        shape->Brush().SetColor(clBlack);
        shape->Brush().SetStyle(bsSolid);
        shape->SetObjectBounds(code->LeftMM() + code->WidthMM() / 2, code->TopMM(), code->WidthMM() / 2 + 1.5L,
                               code->HeightMM());
        TXQGraphic *placed = d->Content().Add(std::move(shape));
        placed->SetParented(true);
        d->Content().SendToBack({placed});
    }

    const QString printed = PrintThroughTheWindow("beside-black.pdf");
    QStringList posts, serials, wantPosts, wantSerials;
    for (int i = 0; i < 12; ++i) {
        wantPosts << QString::fromUtf8(AddressBook()[size_t(i)].postNo);
        wantSerials << QStringLiteral("%1").arg(i + 1, 6, 10, QLatin1Char('0'));
    }
    EXPECT_EQ(BarcodesByLabel(printed, 12, 33), wantPosts);
    const QImage page = testsupport::RenderPdfPage(printed, 300);
    ASSERT_FALSE(page.isNull());
    for (int i = 0; i < 12; ++i) {
        const QRectF b = labeltest::A4Label3x7Mm(i);
        const auto px = [](double mm) { return int(mm * 300 / 25.4); };
        serials << QString::fromStdString(testsupport::DecodeLinear(
            page.copy(px(b.left()), px(b.top() + 22), px(33), px(b.height() - 22))));
    }
    EXPECT_EQ(serials, wantSerials);
}

// A Codabar bound to the postal code, which has no start or stop letter: the
// print says once, naming the barcode with its field and why, before the
// preview and its print; the merged labels print without it.
TEST_F(MergePrint, ABarcodeThatCannotCarryItsFieldIsToldOnceBeforeThePrint)
{
    NewDesign();
    HandOver(false);
    TXQBarcode *post = BarcodeBoundToPostNo();
    ASSERT_NE(post, nullptr);
    post->bcType = TTypBarCode::bcCodabar;
    post->UpdateBarcode();
    int toldAtPreview = -1;
    runner.onDialog = [this, &toldAtPreview](QDialog &dlg) {
        if (dynamic_cast<TfrmPrnPreview *>(&dlg))
            toldAtPreview = runner.messages.size();
        return Answer(dlg);
    };
    runner.messages.clear();
    const QString printed = PrintThroughTheWindow(QStringLiteral("codabar.pdf"));
    EXPECT_EQ(Messages(), QStringList{QStringLiteral("다음 바코드는 내용을 그릴 수 없어 인쇄되지 않습니다.\n"
                                                     "바코드 [우편번호]: Unvailable char for this barcode "
                                                     "symbology (1.char - 0)")});
    EXPECT_EQ(toldAtPreview, 1);
    ExpectEveryMemberOnce(printed, 12, false);
    EXPECT_EQ(BarcodesByLabel(printed, 12, 33), QStringList(12, QString()));
}
