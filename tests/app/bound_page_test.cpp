// A design bound to merge data while label 1, label 19 or the master layer
// is shown, on the real main window with the data manager's hand-over into
// the current design: it is one design for every member wherever the page
// stood. The print through the preview, a product with fewer labels, the
// data closed, a label click and a save and reopen all keep that one design,
// and the page always shows a label its product has.
#include "merge_run_helpers.h"

#include "XQDPvLabel.h"
#include "XQDesignDocument.h"
#include "XQLanguageResource.h"

#include <algorithm>

using namespace mergerun;

namespace {

class BoundPage : public MergeRun, public ::testing::WithParamInterface<int> {
protected:
    // The product the sheet dialog picks; the address product until changed.
    QString type = QStringLiteral("주소용라벨"), product = QStringLiteral("LT3021");

    void SetUp() override
    {
        Start(true);
        w->show();
        runner.onDialog = [this](QDialog &dlg) {
            auto *sheets = dynamic_cast<Tfrm_SelectSheet *>(&dlg);
            if (!sheets || product == QLatin1String("LT3021"))
                return Answer(dlg);
            EXPECT_TRUE(sheets->LocateSheet("Lumitra", type, product));
            sheets->btnOK->click();
            return sheets->result();
        };
    }

    TXQDesigner &Page() { return *w->CurrentDesigner(); }
    TXQPvLabel &View() { return *w->xqPrvLabel[size_t(w->Doc().mnCurrDesigner)]; }

    // A click on a label of the page's label view.
    void ClickLabel(int slot)
    {
        TXQPvLabel &v = View();
        const int across = v.SheetInfo().LabelRows;
        const TRect b = v.CellBox(v.SheetRect(), (slot - 1) % across, (slot - 1) / across);
        Click(&v, QPoint((b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2));
    }

    // The page put on a label: a click on it, or the master layer alone,
    // which the page shows after storing the label it showed.
    void Show(int label)
    {
        if (label >= 1) {
            ClickLabel(label);
        } else {
            ASSERT_TRUE(Page().CurrentLabelToTempClipFile());
            Page().FollowShownLabel(0);
            Page().SetCurrentLayer(1);
            ASSERT_TRUE(Page().CurrentLabelFromTempClipFile(true, true));
        }
        ASSERT_EQ(Page().CurrentLabel(), label);
    }

    // The words of the first printed sheet, in order.
    QStringList PrintedWords(const QString &name)
    {
        QStringList out;
        for (const Word &word : WordsOf(PrintThroughTheWindow(name)))
            out << word.text;
        std::sort(out.begin(), out.end());
        return out;
    }

    bool OnALabelOfItsProduct()
    {
        return Page().CurrentLabel() >= 1 && Page().CurrentLabel() <= Page().SheetInfo().LabelCount();
    }
};

} // namespace

TEST_P(BoundPage, IsOneDesignThroughPrintProductChangeDataCloseAndReopen)
{
    const int shown = GetParam();
    NewDesign();
    Show(shown);
    ImportAndHandOver(JoinPath(w->Settings.XQDataDir, "book.mdb"), false);
    ASSERT_TRUE(Page().UsedDB());
    ASSERT_NE(BarcodeBoundToPostNo(), nullptr);
    const int objects = Page().ObjectCount();

    // Every member once, each with its own barcode.
    ExpectEveryMemberOnce(PrintThroughTheWindow("bound.pdf"));

    // The card product has ten labels: the one design is no label's to drop.
    runner.messages.clear();
    type = QStringLiteral("명함용지");
    product = QStringLiteral("LB2010");
    w->Commands().Execute("FileSheetChangeCmd", w->Action("FileSheetChangeCmd"));
    ASSERT_EQ(Page().Sheet().CodeName, product);
    EXPECT_FALSE(Messages().contains(GetLangText(36))) << Messages().join('|').toStdString();
    EXPECT_EQ(Page().ObjectCount(), objects);
    EXPECT_TRUE(OnALabelOfItsProduct()) << Page().CurrentLabel();

    // The data closed: the design stays on the page and prints.
    w->Commands().Execute("DataCloseCmd", w->Action("DataCloseCmd"));
    ASSERT_FALSE(Page().UsedDB());
    EXPECT_EQ(Page().ObjectCount(), objects);
    const QStringList closed = PrintedWords("closed.pdf");
    EXPECT_FALSE(closed.isEmpty());

    // A click on another label files the design under the label it is on,
    // which the save keeps.
    ClickLabel(4);
    EXPECT_EQ(Page().CurrentLabel(), 4);
    saveFile = work.filePath("kept.dgf");
    ASSERT_TRUE(w->FileSaveAsCmdExecute(nullptr));
    ASSERT_TRUE(w->FileCloseCmdExecute(nullptr));
    ASSERT_TRUE(w->OpenDesignDocument(work.filePath("kept.dgf"), nullptr, true));
    EXPECT_TRUE(OnALabelOfItsProduct()) << Page().CurrentLabel();
    EXPECT_EQ(PrintedWords("reopened.pdf"), closed);
}

INSTANTIATE_TEST_SUITE_P(ShownWhenBound, BoundPage, ::testing::Values(1, 19, 0),
                         [](const ::testing::TestParamInfo<int> &i) {
                             return i.param == 0 ? std::string("Master") : "Label" + std::to_string(i.param);
                         });
