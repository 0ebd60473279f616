// The user's whole job on the real main window, every dialog answered as a
// user answers it: a new 3 x 7 address design from the shipped catalogue,
// objects placed with the palette and moved and sized by the pointer,
// previews, zoom and page tabs, a print to PDF, save, close, reopen and the
// same print again. Each step is checked where it happens.
#include "DataModule.h"
#include "MainSheetCommands.h"
#include "ModalRunner.h"
#include "UPrnPreview.h"
#include "XQ2DBarcode.h"
#include "XQ2DBarcodeDialog.h"
#include "XQBarcode.h"
#include "XQBarcodeDialog.h"
#include "XQBarcodeKinds.h"
#include "XQDCustomLabel.h"
#include "XQDesigner.h"
#include "app_test_helpers.h"
#include "frm_Main.h"
#include "frm_SelectSheet.h"
#include "print_range_answers.h"
#include "session_job_helpers.h"
#include "test_support.h"

#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// This file's helpers live in a namespace of their own, so it compiles in one
// batch with the other tests of its program whatever names they use.
namespace whole_job_test {

using namespace jobtest;

namespace {

using testsupport::ReadAll;

struct DataModuleScope {
    TfrmDM *const old = frmDM;
    explicit DataModuleScope(TfrmDM *dm) { frmDM = dm; }
    ~DataModuleScope() { frmDM = old; }
};

} // namespace

TEST(WholeJob, NewDesignPreviewPrintSaveReopenAndPrintAgain)
{
    RegisterBarcodeObjectKinds();
    ScopedTestHome home;
    ScriptedModalRunner runner;
    ScopedModalRunner scope(runner);
    QTemporaryDir base, files;
    ASSERT_TRUE(QFile::copy(QFileInfo(QStringLiteral(PLAKATO8_EXE)).absolutePath() + "/Lumitra/Plakato8/Lumitra.mdb",
                            base.filePath("Lumitra.mdb")));
    TfrmDM dm{TCatalogueFolders{base.path(), base.path(), base.path()}};
    DataModuleScope data(&dm);
    Tfrm_Main w;
    w.resize(1200, 800);
    w.show();
    // Active, as on screen: focus moves on clicks, which ends text editing.
    QApplication::setActiveWindow(&w);
    ASSERT_NE(InstallSheetSelection(w, dm), nullptr);

    int saveQuestions = 0;
    runner.onMessage = [&](const MessageRequest &m) {
        saveQuestions += m.text == QStringLiteral("작업한 디자인을 저장 할까요?");
        return int(m.buttons == TMsgButtons::OK ? mrOk : mrYes);
    };
    QStringList fileAnswers;
    QString pdfName;
    bool printed = false;
    runner.onDialog = [&](QDialog &dlg) {
        if (auto *sheet = dynamic_cast<Tfrm_SelectSheet *>(&dlg)) {
            EXPECT_TRUE(sheet->LocateSheet("Lumitra", "주소용라벨", "LT3021"));
            sheet->btnOK->click();
            return int(mrOk);
        }
        if (auto *bar = dynamic_cast<TfrmBarCode *>(&dlg)) {
            bar->show(); // as on screen: the boxes apply only to a shown dialog
            const int code128 = static_cast<int>(TTypBarCode::bcCode128);
            bar->cbBarCodeType->setCurrentIndex(code128);
            emit bar->cbBarCodeType->activated(code128);
            bar->rbFixed->setChecked(true);
            bar->edBarCode->setText(QStringLiteral("PLK-0001"));
            bar->btOk->click();
            return bar->result();
        }
        if (auto *matrix = dynamic_cast<Tfrm2DBarcode *>(&dlg)) {
            matrix->show();
            matrix->memBarCode->setPlainText(QStringLiteral("PLK-QR-0001"));
            matrix->btOk->click();
            return matrix->result();
        }
        if (auto *range = dynamic_cast<TfrmPrintRange *>(&dlg))
            return testsupport::PrintLabels(*range, 21); // one sheet
        if (auto *preview = qobject_cast<TfrmPrnPreview *>(&dlg)) {
            if (!pdfName.isEmpty()) {
                preview->ChoosePrinter(kPdfPrinterName);
                preview->AskPdfFileName = [&] { return pdfName; };
                printed = preview->acPrintExecute();
            }
            return int(QDialog::Rejected);
        }
        if (auto *fd = qobject_cast<QFileDialog *>(&dlg)) {
            if (fileAnswers.isEmpty())
                return int(QDialog::Rejected);
            fd->selectFile(fileAnswers.takeFirst());
            return int(QDialog::Accepted);
        }
        return int(QDialog::Rejected);
    };
    auto saveMatchesState = [&](const char *step) {
        EXPECT_EQ(w.Action("FileSaveCmd")->isEnabled(), w.AnyPageModified()) << step;
    };

    // 1. New: the catalogue's 3 x 7 address product.
    w.Commands().Execute("FileNewCmd", w.Action("FileNewCmd"));
    ASSERT_TRUE(w.CurrentPageShowsOutline());
    TXQDesigner *d = w.CurrentDesigner();
    EXPECT_EQ(d->Sheet().CodeName, QStringLiteral("LT3021"));
    EXPECT_EQ(d->SheetInfo().LabelRows * d->SheetInfo().LabelCols, 21);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Lumitra Plakato 8 [새 디자인.dgf]"));
    saveMatchesState("new");

    // 2. The palette: a Code 128 and a 2D barcode (each answered in its own
    // dialog), a rectangle and a text typed in place; each dragged by the
    // pointer to its place in label 1 and sized by its corner handle.
    Pointer pointer(*d);
    auto place = [&](const char *tool) -> TXQGraphic * {
        const int before = d->ObjectCount();
        w.Commands().Execute(tool, w.Action(tool));
        EXPECT_EQ(d->ObjectCount(), before + 1) << tool;
        return d->ObjectCount() > before ? d->Objects().last() : nullptr;
    };

    auto *bar = dynamic_cast<TXQBarcode *>(place("XQBarcodeCmd"));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->bcBarCode, QStringLiteral("PLK-0001"));
    pointer.MoveTo(bar, 2, 2);
    pointer.SizeTo(bar, 34, 18);
    auto *matrix = dynamic_cast<TXQ2DBarcode *>(place("XQ2DBarCodeCmd"));
    ASSERT_NE(matrix, nullptr);
    EXPECT_EQ(matrix->bcBarCode, QStringLiteral("PLK-QR-0001"));
    pointer.MoveTo(matrix, 40, 2);
    pointer.SizeTo(matrix, 20, 20);
    TXQGraphic *rect = place("XQRectCmd");
    ASSERT_NE(rect, nullptr);
    pointer.MoveTo(rect, 2, 23);
    pointer.SizeTo(rect, 30, 5);
    auto *text = dynamic_cast<TXQCustomLabel *>(place("XQLabelCmd"));
    ASSERT_NE(text, nullptr);
    // The text tool opens its editor in place; a click beside the page ends it.
    ASSERT_TRUE(pointer.TypeInPlace(QStringLiteral("받는분"))) << "no text editor after the text tool";
    EXPECT_EQ(text->Caption(), QStringLiteral("받는분"));
    EXPECT_FALSE(d->PropertyEditing());
    pointer.MoveTo(text, 2, 29.5L);
    ASSERT_EQ(d->ObjectCount(), 4);
    EXPECT_TRUE(w.AnyPageModified());
    saveMatchesState("designed");
    const std::vector<long double> designed = PlacesOnLabel(*d);

    // 3. Two previews, zoom in and out, the thumbnail page tab and back: the
    // design stays where it is, to the last digit.
    auto samePlaces = [&](const char *step) {
        const std::vector<long double> now = PlacesOnLabel(*w.CurrentDesigner());
        ASSERT_EQ(now.size(), designed.size()) << step;
        for (size_t i = 0; i < now.size(); ++i)
            EXPECT_NEAR(double(now[i]), double(designed[i]), 1e-9) << step << ", value " << i;
    };
    w.Commands().Execute("FilePrnPreviewCmd", w.Action("FilePrnPreviewCmd"));
    samePlaces("first preview");
    w.Commands().Execute("FilePrnPreviewCmd", w.Action("FilePrnPreviewCmd"));
    samePlaces("second preview");
    w.Commands().Execute("ViewZinCmd", w.Action("ViewZinCmd"));
    w.Commands().Execute("ViewZoutCmd", w.Action("ViewZoutCmd"));
    samePlaces("zoom");
    w.pnLeft1->pgPrvSheet->setCurrentIndex(0);
    w.pgDesigner->setCurrentIndex(0);
    w.SelectPageAt(0);
    samePlaces("page tab");
    saveMatchesState("shown");

    // 4. "인쇄" of one sheet to PDF: 21 labels, each with the text once and
    // both symbols decoding to their values.
    auto print = [&](const QString &name) {
        pdfName = files.filePath(name);
        printed = false;
        w.Commands().Execute("FilePrnRange", w.Action("FilePrnRange"));
        pdfName.clear();
        EXPECT_TRUE(printed) << qPrintable(name);
        // 200 dpi: the 34 mm Code 128 with its quiet zones has modules of
        // 0.24 mm, under the 1.5 pixels a reader wants at 150 dpi.
        return jobtest::LookOf(files.filePath(name), 200);
    };
    const jobtest::PdfLook first = print("first.pdf");
    samePlaces("print");
    EXPECT_EQ(first.text.count(QStringLiteral("받는분")), 21) << first.text.join(' ').toStdString();
    ASSERT_EQ(first.pages.size(), 1u);
    for (int n = 0; n < 21; ++n) {
        const QImage label = first.pages[0].copy(labeltest::A4Label3x7Px(n, 200));
        EXPECT_EQ(DecodeSymbol(label, ZXing::BarcodeFormat::Code128), "PLK-0001") << "label " << n + 1;
        EXPECT_EQ(DecodeSymbol(label, ZXing::BarcodeFormat::QRCode | ZXing::BarcodeFormat::DataMatrix), "PLK-QR-0001")
            << "label " << n + 1;
    }

    // 5. Save: a name is asked for; afterwards nothing is unsaved.
    const QString file = files.filePath("job.dgf");
    fileAnswers << file;
    ASSERT_TRUE(w.FileSaveCmdExecute(&w));
    EXPECT_FALSE(w.AnyPageModified());
    saveMatchesState("saved");
    const QByteArray saved = ReadAll(file);

    // 6. Close: nothing unsaved, so no question.
    w.Commands().Execute("FileCloseCmd", w.Action("FileCloseCmd"));
    EXPECT_EQ(saveQuestions, 0);
    EXPECT_FALSE(w.DocumentOpen());

    // 7. Reopen: the same places, the same printout in words and pixels.
    fileAnswers << file;
    w.Commands().Execute("FileOpenCmd", w.Action("FileOpenCmd"));
    ASSERT_TRUE(w.DocumentOpen());
    samePlaces("reopened");
    saveMatchesState("reopened");
    const jobtest::PdfLook again = print("again.pdf");
    EXPECT_EQ(again.text, first.text);
    ASSERT_EQ(again.pages.size(), first.pages.size());
    for (size_t i = 0; i < again.pages.size(); ++i)
        EXPECT_TRUE(again.pages[i] == first.pages[i]) << "page " << i + 1 << " differs in pixels";
    samePlaces("reprinted");
    EXPECT_EQ(ReadAll(file), saved);

    // 8. An edit makes it unsaved: Save is offered and closing asks.
    TXQDesigner *reopened = w.CurrentDesigner();
    const TXQGraphic *box = reopened->Objects()[1];
    const QPoint inside(box->Left() + box->Width() / 2, box->Top() + box->Height() / 2);
    PointerDrag(reopened->viewport(), inside, inside + QPoint(10, 0));
    EXPECT_TRUE(w.AnyPageModified());
    saveMatchesState("edited");
    runner.onMessage = [&](const MessageRequest &m) {
        saveQuestions += m.text == QStringLiteral("작업한 디자인을 저장 할까요?");
        return int(mrNo);
    };
    w.Commands().Execute("FileCloseCmd", w.Action("FileCloseCmd"));
    EXPECT_EQ(saveQuestions, 1);
    EXPECT_EQ(ReadAll(file), saved);
}

}  // namespace whole_job_test
