// A label counts as designed exactly when it holds objects: an object placed
// on a label and taken back leaves the label empty on every road the main
// window offers, so the design prints the same labels before and after a save
// and a reopen, binds merge data as one design, and a product with fewer
// labels asks to delete nothing that holds nothing. The real window, product
// dialog and catalogue, printing through the preview window onto a PDF.
#include "merge_run_helpers.h"
#include "session_job_helpers.h"

#include "XQDPvLabel.h"
#include "XQLanguageResource.h"

#include <QCheckBox>
#include <QMenu>
#include <QRadioButton>

// This file's helpers live in a namespace of their own, so it compiles in one
// batch with the other tests of its program whatever names they use.
namespace label_mark_roads_test {

namespace {

struct Product {
    const char *maker, *type, *code;
};
const Product kAddress{"Lumitra", "주소용라벨", "LT3021"}; // 3 x 7
const Product kMixed{"Lumitra", "스페셜라벨", "LM1005"};  // a mixed die-cut sheet
const Product kFewer{"Lumitra", "명함용지", "LB2010"};    // 2 x 5

const QString kFirst = QStringLiteral("FIRSTLABEL");

// Where the object is placed: a label of a product, turned or not.
struct Placement {
    const char *name;
    Product product;
    bool landscape;
    int label;
};

class LabelMarkRoads : public mergerun::MergeRun {
public:
    void SetUp() override
    {
        Start(true);
        w->show();
        QApplication::setActiveWindow(w.get());
        runner.onDialog = [this](QDialog &dlg) { return AnswerRoads(dlg); };
        runner.onMessage = [](const MessageRequest &m) {
            return m.buttons == TMsgButtons::OK ? int(mrOk) : int(mrYes);
        };
    }

    Product product = kAddress;
    bool landscape = false;
    bool byData = false; // the range dialog prints by data, the preview prints its own way
    QString printTo;     // the PDF the preview window's print writes
    int printed = 0;

    int AnswerRoads(QDialog &dlg)
    {
        if (auto *sheet = dynamic_cast<Tfrm_SelectSheet *>(&dlg)) {
            ++sheetDialogs;
            EXPECT_TRUE(sheet->LocateSheet(QString::fromUtf8(product.maker), QString::fromUtf8(product.type),
                                           QString::fromUtf8(product.code)))
                << product.code;
            if (sheet->cbLandScape->isEnabled())
                sheet->cbLandScape->setChecked(landscape);
            sheet->btnOK->click();
            return sheet->result();
        }
        if (!byData) {
            if (auto *range = dynamic_cast<TfrmPrintRange *>(&dlg)) {
                range->Button1->click();
                return range->result();
            }
            if (auto *preview = dynamic_cast<TfrmPrnPreview *>(&dlg)) {
                preview->ChoosePrinter(kPdfPrinterName);
                preview->AskPdfFileName = [this] { return printTo; };
                printed += preview->acPrintExecute() ? 1 : 0;
                return int(QDialog::Rejected);
            }
        }
        return Answer(dlg);
    }

    TXQDesigner &Page() const { return *w->CurrentDesigner(); }
    void Run(const char *command)
    {
        QAction *a = w->Action(QString::fromLatin1(command));
        ASSERT_TRUE(a && a->isEnabled()) << command;
        w->Commands().Execute(QString::fromLatin1(command), a);
        QApplication::processEvents();
    }

    void NewDesignOf(const Product &p, bool turned)
    {
        product = p;
        landscape = turned;
        w->Commands().Execute("FileNewCmd", w->Action("FileNewCmd"));
        ASSERT_NE(w->CurrentDesigner(), nullptr);
        ASSERT_EQ(Page().Sheet().CodeName, QString::fromUtf8(p.code));
        ASSERT_EQ(Page().PrinterOrientation(), turned ? 1 : 0);
    }

    // The centre of label n in the page's label view, as it is painted.
    QPoint LabelCentre(int n)
    {
        TXQPvLabel &v = *w->CurrentLabelView();
        v.grab(); // a mixed sheet's labels are placed by the paint
        if (v.SheetInfo().MixLBLCnt > 0) {
            const TXQMixPvLabelInfo &m = v.FaryMixLBLInfo().at(n - 1);
            return {m.nActiveLeft + int((m.fLeft + m.fWidth / 2) * m.eFactor),
                    m.nActiveTop + int((m.fTop + m.fHeight / 2) * m.eFactor)};
        }
        const int across = v.SheetInfo().LabelRows;
        const TRect b = v.CellBox(v.SheetRect(), (n - 1) % across, (n - 1) / across);
        return {(b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2};
    }
    void ClickLabel(int n)
    {
        Click(w->CurrentLabelView(), LabelCentre(n));
        QApplication::processEvents();
        ASSERT_EQ(Page().CurrentLabel(), n);
    }
    // An item of the label view's popup on label n, as the user right-clicks it.
    void LabelMenu(int n, const char *item)
    {
        TXQPvLabel &v = *w->CurrentLabelView();
        const QPoint at = LabelCentre(n);
        QMouseEvent press(QEvent::MouseButtonPress, at, v.mapToGlobal(at), Qt::RightButton, Qt::RightButton,
                          Qt::NoModifier);
        QApplication::sendEvent(&v, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, v.mapToGlobal(at), Qt::RightButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(&v, &release);
        emit w->pmEdit->aboutToShow();
        if (QAction *a = w->pmEdit->findChild<QAction *>(QString::fromLatin1(item)); a && a->isEnabled())
            a->trigger();
        w->pmEdit->hide();
        w->activateWindow();
        QApplication::processEvents();
    }

    // A text typed in place on label 1, as the text tool gives it.
    void TextOnLabelOne()
    {
        ASSERT_EQ(Page().CurrentLabel(), 1);
        Run("XQLabelCmd");
        ASSERT_TRUE(jobtest::Pointer(Page()).TypeInPlace(kFirst));
        ASSERT_EQ(Page().ObjectCount(), 1);
    }

    // The labels that count as designed, as the page answers for each.
    QVector<int> Designed() const
    {
        QVector<int> out;
        const int n = int(std::min<int64_t>(Page().SheetInfo().LabelCount(), TXQDesigner::kMaxLabel));
        for (int s = 0; s <= n; ++s)
            if (Page().LabelDesigned(s))
                out << s;
        return out;
    }

    jobtest::PdfLook PrintBy(const char *command, const QString &name)
    {
        printTo = work.filePath(name);
        QFile::remove(printTo);
        printed = 0;
        w->Commands().Execute(QString::fromLatin1(command), w->Action(QString::fromLatin1(command)));
        QApplication::processEvents();
        EXPECT_EQ(printed, 1) << command;
        return jobtest::LookOf(printTo, 40);
    }

    int Asked(int textId) const
    {
        const QStringList asked = Messages();
        return int(std::count(asked.begin(), asked.end(), GetLangText(textId)));
    }
};

// Each road that takes the placed rectangle back off its label.
struct Road {
    const char *name;
    std::function<void(LabelMarkRoads &, int label)> takeBack;
};

} // namespace

class LabelMarkTable : public LabelMarkRoads {
protected:
    // The placement and every road on a design of its own: printed through
    // the preview and the print-range dialog, saved, reopened and printed
    // again the same, then a product of fewer labels asks nothing.
    void RunPlacement(const Placement &at)
    {
        const std::vector<Road> roads = {
            {"undo", [](LabelMarkRoads &f, int) { f.Run("EditCancelCmd"); }},
            {"delete", [](LabelMarkRoads &f, int) { f.Run("EditDeleteCmd"); }},
            {"cut", [](LabelMarkRoads &f, int) { f.Run("EditCutCmd"); }},
            // The emptied label copied onto another: nothing of the taken
            // object goes with it.
            {"undo, then a label copy of the empty label",
             [](LabelMarkRoads &f, int label) {
                 f.Run("EditCancelCmd");
                 const int other = label == 2 ? 3 : 2;
                 f.LabelMenu(label, "mnCopy");
                 f.LabelMenu(other, "mnPaste");
                 f.ClickLabel(label);
             }},
        };
        for (const Road &road : roads) {
            SCOPED_TRACE(std::string(at.name) + ", taken back by " + road.name);
            NewDesignOf(at.product, at.landscape);
            TextOnLabelOne();
            ClickLabel(at.label);
            Run("XQRectCmd");
            ASSERT_EQ(Page().ObjectCount(), 1);
            EXPECT_EQ(Designed(), (QVector<int>{1, at.label}));
            road.takeBack(*this, at.label);
            ASSERT_EQ(Page().ObjectCount(), 0);
            EXPECT_EQ(Designed(), QVector<int>{1});
            // The label view marks no empty label.
            EXPECT_TRUE(Page().LabelImage(at.label).isNull());

            const jobtest::PdfLook preview = PrintBy("FilePrnPreviewCmd", "preview.pdf");
            const jobtest::PdfLook range = PrintBy("FilePrnRange", "range.pdf");
            // One label with the text: the design of label 1 is the page's
            // one design, printed once as a print of one label asks.
            EXPECT_EQ(preview.text, QStringList{kFirst});
            EXPECT_EQ(range.text, QStringList{kFirst});

            const QString file = work.filePath(QStringLiteral("labels.dgf"));
            QFile::remove(file);
            saveFile = file;
            ASSERT_TRUE(w->FileSaveAsCmdExecute(nullptr));
            ASSERT_TRUE(w->FileCloseCmdExecute(nullptr));
            openFile = file;
            w->Commands().Execute("FileOpenCmd", w->Action("FileOpenCmd"));
            ASSERT_TRUE(w->DocumentOpen());
            EXPECT_EQ(Designed(), QVector<int>{1});
            const jobtest::PdfLook preview2 = PrintBy("FilePrnPreviewCmd", "preview2.pdf");
            const jobtest::PdfLook range2 = PrintBy("FilePrnRange", "range2.pdf");
            EXPECT_EQ(preview2.text, preview.text);
            EXPECT_TRUE(preview2.pages == preview.pages);
            EXPECT_EQ(range2.text, range.text);
            EXPECT_TRUE(range2.pages == range.pages);

            // A mixed product offers no product change.
            if (w->Action("FileSheetChangeCmd")->isEnabled()) {
                runner.messages.clear();
                product = kFewer;
                landscape = false;
                w->Commands().Execute("FileSheetChangeCmd", w->Action("FileSheetChangeCmd"));
                EXPECT_EQ(Page().Sheet().CodeName, QString::fromUtf8(kFewer.code));
                EXPECT_EQ(Asked(36), 0) << Messages().join('|').toStdString();
                EXPECT_EQ(Designed(), QVector<int>{1});
            }
            runner.onMessage = [](const MessageRequest &) { return int(mrNo); };
            w->Commands().Execute("FileCloseCmd", w->Action("FileCloseCmd"));
            runner.onMessage = [](const MessageRequest &m) {
                return m.buttons == TMsgButtons::OK ? int(mrOk) : int(mrYes);
            };
        }
    }
};

TEST_F(LabelMarkTable, AnObjectTakenBackOffLabelFourLeavesItEmpty)
{
    RunPlacement({"label 4", kAddress, false, 4});
}

TEST_F(LabelMarkTable, AnObjectTakenBackOffLabelNineteenLeavesItEmpty)
{
    RunPlacement({"label 19", kAddress, false, 19});
}

TEST_F(LabelMarkTable, AnObjectTakenBackOffAMixedPartLeavesItEmpty)
{
    RunPlacement({"part 2 of a mixed product", kMixed, false, 2});
}

TEST_F(LabelMarkTable, AnObjectTakenBackOffATurnedPageLeavesItEmpty)
{
    RunPlacement({"label 4 of a turned page", kAddress, true, 4});
}

// A product change to fewer labels asks before it drops a label that holds
// a design, and only then; the label past the new count that held the
// rectangle a moment ago asks nothing.
TEST_F(LabelMarkRoads, AProductOfFewerLabelsAsksOnlyForLabelsThatHoldObjects)
{
    NewDesignOf(kAddress, false);
    TextOnLabelOne();
    ClickLabel(19);
    Run("XQRectCmd");
    // Still held: asked, and 아니요 keeps the product and the label.
    runner.onMessage = [](const MessageRequest &) { return int(mrNo); };
    product = kFewer;
    w->Commands().Execute("FileSheetChangeCmd", w->Action("FileSheetChangeCmd"));
    EXPECT_EQ(Asked(36), 1);
    EXPECT_EQ(Page().Sheet().CodeName, QString::fromUtf8(kAddress.code));
    EXPECT_EQ(Designed(), (QVector<int>{1, 19}));
    // Taken back and shown elsewhere: stored empty, nothing to ask.
    Run("EditCancelCmd");
    ClickLabel(2);
    runner.messages.clear();
    w->Commands().Execute("FileSheetChangeCmd", w->Action("FileSheetChangeCmd"));
    EXPECT_EQ(Asked(36), 0);
    EXPECT_EQ(Page().Sheet().CodeName, QString::fromUtf8(kFewer.code));
}

// After the object is taken back the page is one design again: the data
// manager binds it instead of refusing labels designed one by one, and the
// merge print puts every member once on the labels.
TEST_F(LabelMarkRoads, AnEmptiedLabelLeavesTheDesignOneForTheMergePrint)
{
    const Placement where[] = {{"label 4", kAddress, false, 4}, {"label 19", kAddress, false, 19}};
    for (const Placement &at : where) {
        SCOPED_TRACE(at.name);
        NewDesignOf(at.product, at.landscape);
        TextOnLabelOne();
        ClickLabel(at.label);
        Run("XQRectCmd");
        Run("EditDeleteCmd");
        runner.messages.clear();
        placements = 0;
        byData = true;
        ImportAndHandOver(work.filePath(QStringLiteral("book%1.mdb").arg(at.label)), false);
        ASSERT_TRUE(w->MemberTableOpen()) << Messages().join('|').toStdString();
        ExpectEveryMemberOnce(PrintThroughTheWindow(QStringLiteral("merge%1.pdf").arg(at.label)), 12, false);
        byData = false;
        w->Commands().Execute("DataCloseCmd", w->Action("DataCloseCmd"));
        ASSERT_TRUE(w->FileCloseCmdExecute(nullptr));
    }
}

}  // namespace label_mark_roads_test
