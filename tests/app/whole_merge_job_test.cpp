// The user's whole merge job from a fresh start, on the real main window:
// a new 3 x 7 address design, objects placed with the palette and placed and
// sized by the pointer, the data manager making a merge file from the
// address-book workbook and handing it over to the design with its fields,
// a Code 128 bound to the postal code, previews, zoom and page tabs, a print
// of every member to PDF, save, close, reopen and the same print again.
// Each step is checked where it happens.
#include "merge_run_helpers.h"
#include "session_job_helpers.h"

#include "PathJoin.h"
#include "XQ2DBarcode.h"
#include "XQ2DBarcodeDialog.h"
#include "XQDCustomLabel.h"
#include "test_support.h"

#include <QPlainTextEdit>
#include <QTabWidget>

// This file's helpers live in a namespace of their own, so it compiles in one
// batch with the other tests of its program whatever names they use.
namespace whole_merge_job_test {

using namespace mergerun;

namespace {

using testsupport::ReadAll;

class WholeMergeJob : public MergeRun {};

} // namespace

TEST_F(WholeMergeJob, AddressBookDesignedMergedPrintedSavedReopenedAndPrintedAgain)
{
    Start(false);
    w->show();
    QApplication::setActiveWindow(w.get());
    int saveQuestions = 0;
    runner.onMessage = [&](const MessageRequest &m) {
        saveQuestions += m.text == QStringLiteral("작업한 디자인을 저장 할까요?");
        return int(m.buttons == TMsgButtons::OK ? mrOk : mrYes);
    };
    bool previewOnly = false;
    runner.onDialog = [&](QDialog &dlg) {
        if (previewOnly && dynamic_cast<TfrmPrnPreview *>(&dlg)) {
            ++previews;
            return int(QDialog::Rejected);
        }
        if (auto *matrix = dynamic_cast<Tfrm2DBarcode *>(&dlg)) {
            matrix->show();
            matrix->memBarCode->setPlainText(QStringLiteral("PLK-QR-0001"));
            matrix->btOk->click();
            return matrix->result();
        }
        return Answer(dlg);
    };
    auto saveMatchesState = [&](const char *step) {
        EXPECT_EQ(w->Action("FileSaveCmd")->isEnabled(), w->AnyPageModified()) << step;
    };

    // 1. The start: once the window is up the sheet dialog asks for a
    // product (the 3 x 7 address product is taken); then "새로 만들기" on it.
    for (int turn = 0; turn < 20 && sheetDialogs == 0; ++turn)
        QApplication::processEvents();
    EXPECT_EQ(sheetDialogs, 1);
    ASSERT_TRUE(w->CurrentPageShowsOutline());
    NewDesign();
    EXPECT_EQ(sheetDialogs, 2);
    TXQDesigner *d = w->CurrentDesigner();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Lumitra Plakato 8 [새 디자인.dgf]"));
    saveMatchesState("new");

    // 2. The palette: a 2D barcode, a rectangle and a text typed in place,
    // each dragged to its place and sized by its handle, clear of the
    // fields the hand-over puts down the label from its top left.
    jobtest::Pointer pointer(*d);
    auto place = [&](const char *tool) -> TXQGraphic * {
        const int before = d->ObjectCount();
        w->Commands().Execute(tool, w->Action(tool));
        EXPECT_EQ(d->ObjectCount(), before + 1) << tool;
        return d->ObjectCount() > before ? d->Objects().last() : nullptr;
    };
    auto *matrix = dynamic_cast<TXQ2DBarcode *>(place("XQ2DBarCodeCmd"));
    ASSERT_NE(matrix, nullptr);
    pointer.MoveTo(matrix, 4, 23.5L);
    pointer.SizeTo(matrix, 11, 11);
    TXQGraphic *rect = place("XQRectCmd");
    ASSERT_NE(rect, nullptr);
    pointer.MoveTo(rect, 1, 1);
    pointer.SizeTo(rect, 61, 36);
    auto *text = dynamic_cast<TXQCustomLabel *>(place("XQLabelCmd"));
    ASSERT_NE(text, nullptr);
    // The text tool opens its editor in place; a click beside the page ends it.
    ASSERT_TRUE(pointer.TypeInPlace(QStringLiteral("받는분"))) << "no text editor after the text tool";
    EXPECT_EQ(text->Caption(), QStringLiteral("받는분"));
    pointer.MoveTo(text, 36, 3);
    ASSERT_EQ(d->ObjectCount(), 3);
    saveMatchesState("designed");

    // 3. The data manager on a fresh start: a merge file made from the
    // workbook on the import page, handed over to this design ("라벨디자인",
    // "적용") with its name, address and postal code placed.
    const QString target = JoinPath(w->Settings.XQDataDir, "주소록.mdb");
    ImportAndHandOver(target, false);
    ASSERT_EQ(placements, 1);
    ASSERT_TRUE(w->MemberTableOpen());
    d = w->CurrentDesigner();
    ASSERT_EQ(d->ObjectCount(), 3 + fields.size());
    saveMatchesState("handed over");

    // 4. A Code 128 from the palette, bound to 우편번호 in its dialog, dragged
    // to the label's lower right and sized there.
    auto *code = dynamic_cast<TXQBarcode *>(place("XQBarcodeCmd"));
    ASSERT_NE(code, nullptr);
    EXPECT_EQ(code->DataGubun(), dgField);
    EXPECT_EQ(code->DataField(), QStringLiteral("우편번호"));
    jobtest::Pointer(*d).MoveTo(code, 34, 17);
    jobtest::Pointer(*d).SizeTo(code, 27, 19);
    saveMatchesState("bound");
    const std::vector<long double> designed = jobtest::PlacesOnLabel(*d);
    auto samePlaces = [&](const char *step) {
        ASSERT_NE(w->CurrentDesigner(), nullptr) << step;
        const std::vector<long double> now = jobtest::PlacesOnLabel(*w->CurrentDesigner());
        ASSERT_EQ(now.size(), designed.size()) << step;
        for (size_t i = 0; i < now.size(); ++i)
            EXPECT_NEAR(double(now[i]), double(designed[i]), 1e-9) << step << ", value " << i;
    };

    // 5. Two previews, zoom in and out, the page tabs: nothing moves, nothing
    // becomes unsaved that was not.
    const bool unsaved = w->AnyPageModified();
    previews = 0;
    previewOnly = true;
    for (const char *step : {"first preview", "second preview"}) {
        w->Commands().Execute("FilePrnPreviewCmd", w->Action("FilePrnPreviewCmd"));
        samePlaces(step);
    }
    previewOnly = false;
    EXPECT_EQ(previews, 2);
    w->Commands().Execute("ViewZinCmd", w->Action("ViewZinCmd"));
    w->Commands().Execute("ViewZoutCmd", w->Action("ViewZoutCmd"));
    samePlaces("zoom");
    w->pnLeft1->pgPrvSheet->setCurrentIndex(0);
    w->pgDesigner->setCurrentIndex(0);
    w->SelectPageAt(0);
    samePlaces("page tab");
    EXPECT_EQ(w->AnyPageModified(), unsaved);
    saveMatchesState("shown");

    // 6. "인쇄", by data, every record, through the preview window onto a PDF:
    // each member once, in order, each barcode its member's postal code,
    // each 2D symbol and the typed text on every printed label.
    auto expectTheJob = [&](const QString &printed) -> jobtest::PdfLook {
        ExpectEveryMemberOnce(printed);
        const jobtest::PdfLook look = jobtest::LookOf(printed, 150);
        EXPECT_EQ(look.text.count(QStringLiteral("받는분")), 12);
        EXPECT_EQ(look.pages.size(), 1u);
        for (int n = 0; n < 12 && !look.pages.empty(); ++n)
            EXPECT_EQ(testsupport::DecodeMatrixSymbol(look.pages[0].copy(labeltest::A4Label3x7Px(n, 150))),
                      "PLK-QR-0001")
                << "label " << n + 1;
        return look;
    };
    const QString first = PrintThroughTheWindow("first.pdf");
    const jobtest::PdfLook firstLook = expectTheJob(first);
    samePlaces("print");
    saveMatchesState("printed");

    // 7. Save: a name is asked for; then nothing is unsaved.
    const QString file = work.filePath("주소 라벨.dgf");
    saveFile = file;
    w->Commands().Execute("FileSaveCmd", w->Action("FileSaveCmd"));
    ASSERT_TRUE(QFileInfo::exists(file)) << Messages().join('|').toStdString();
    EXPECT_FALSE(w->AnyPageModified());
    saveMatchesState("saved");
    const QByteArray saved = ReadAll(file);

    // 8. Close without a question; reopen: the design finds its merge file,
    // keeps its places, and prints the same members in the same words and
    // pixels.
    w->Commands().Execute("FileCloseCmd", w->Action("FileCloseCmd"));
    EXPECT_EQ(saveQuestions, 0);
    EXPECT_FALSE(w->DocumentOpen());
    openFile = file;
    w->Commands().Execute("FileOpenCmd", w->Action("FileOpenCmd"));
    ASSERT_TRUE(w->DocumentOpen());
    EXPECT_TRUE(w->MemberTableOpen());
    EXPECT_EQ(w->mstrCurrentMDBFile(), target);
    samePlaces("reopened");
    saveMatchesState("reopened");
    const jobtest::PdfLook again = expectTheJob(PrintThroughTheWindow("again.pdf"));
    EXPECT_EQ(again.text, firstLook.text);
    ASSERT_EQ(again.pages.size(), firstLook.pages.size());
    for (size_t i = 0; i < again.pages.size(); ++i)
        EXPECT_TRUE(again.pages[i] == firstLook.pages[i]) << "page " << i + 1 << " differs in pixels";
    EXPECT_EQ(ReadAll(file), saved);

    // 9. An edit makes it unsaved: Save is offered and closing asks.
    TXQDesigner *reopened = w->CurrentDesigner();
    const QPoint grip = jobtest::Pointer::Grip(reopened->Objects()[0]);
    testsupport::PointerDrag(reopened->viewport(), grip, grip + QPoint(10, 0));
    EXPECT_TRUE(w->AnyPageModified());
    saveMatchesState("edited");
    runner.onMessage = [&](const MessageRequest &m) {
        saveQuestions += m.text == QStringLiteral("작업한 디자인을 저장 할까요?");
        return int(mrNo);
    };
    w->Commands().Execute("FileCloseCmd", w->Action("FileCloseCmd"));
    EXPECT_EQ(saveQuestions, 1);
    EXPECT_EQ(ReadAll(file), saved);
}

}  // namespace whole_merge_job_test
