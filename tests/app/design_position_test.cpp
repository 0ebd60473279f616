// Objects keep their place on the label whatever the window does around them:
// previews, page tabs and zoom steps never move them, and nothing the user did
// not do changes the saved file. When the outline itself moves (a new sheet)
// the objects move with it by exactly that move, once.
#include "MainDocument.h"
#include "ModalRunner.h"
#include "UPrnPreview.h"
#include "XQDesigner.h"
#include "app_test_helpers.h"
#include "frm_Main.h"
#include "label_places.h"
#include "label_sheet_helpers.h"
#include "test_support.h"

#include <QDialog>
#include <QFileDialog>
#include <QFile>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

struct Place {
    long double left, top, width, height;
};

// Every object's rectangle in page millimetres, and relative to the outline.
QVector<Place> Absolute(const TXQDesigner &d)
{
    QVector<Place> out;
    for (const TXQGraphic *o : d.Objects())
        out.push_back({o->LeftMM(), o->TopMM(), o->WidthMM(), o->HeightMM()});
    return out;
}

QVector<Place> OnLabel(const TXQDesigner &d)
{
    const std::vector<long double> places = testsupport::PlacesOnLabel(d);
    QVector<Place> out;
    for (size_t i = 0; i + 3 < places.size(); i += 4)
        out.push_back({places[i], places[i + 1], places[i + 2], places[i + 3]});
    return out;
}

void ExpectSame(const QVector<Place> &a, const QVector<Place> &b, const std::string &step, double tolerance = 0)
{
    ASSERT_EQ(a.size(), b.size()) << step;
    for (int i = 0; i < a.size(); ++i) {
        EXPECT_NEAR(double(a[i].left), double(b[i].left), tolerance) << step << " object " << i;
        EXPECT_NEAR(double(a[i].top), double(b[i].top), tolerance) << step << " object " << i;
        EXPECT_EQ(a[i].width, b[i].width) << step << " object " << i;
        EXPECT_EQ(a[i].height, b[i].height) << step << " object " << i;
    }
}

using testsupport::ReadAll;

class DesignPositionTest : public ::testing::TestWithParam<bool> {
protected:
    ScopedTestHome home;
    ScriptedModalRunner runner;
    ScopedModalRunner scope{runner};
    QTemporaryDir files;
    TSheetRecord sheet = labeltest::Sheet("LS-3107", 3, 7);
    QStringList answers;
    int previews = 0;

    void SetUp() override
    {
        runner.onDialog = [this](QDialog &dlg) {
            if (qobject_cast<TfrmPrnPreview *>(&dlg))
                ++previews;
            if (auto *fd = qobject_cast<QFileDialog *>(&dlg)) {
                if (answers.isEmpty())
                    return int(QDialog::Rejected);
                fd->selectFile(answers.takeFirst());
                return int(QDialog::Accepted);
            }
            return int(QDialog::Rejected);
        };
    }

    // A shown window with a new document of the current sheet, in the
    // orientation of the test, a rectangle and a text placed by their tools and
    // the rectangle moved off its default place.
    void NewWithObjects(Tfrm_Main &w)
    {
        const bool landscape = GetParam();
        w.InstallSheetDialog([] { return int(mrOk); },
                             [this, landscape](TXQDesigner *d) {
                                 d->PutSheet(sheet, 1);
                                 if (landscape)
                                     d->SetPrinterOrientation(1);
                             });
        w.resize(1200, 800);
        w.show();
        w.Commands().Execute("FileNewCmd", w.Action("FileNewCmd"));
        ASSERT_TRUE(w.CurrentPageShowsOutline());
        w.Commands().Execute("XQRectCmd", w.Action("XQRectCmd"));
        w.Commands().Execute("XQLabelCmd", w.Action("XQLabelCmd"));
        TXQDesigner &d = *w.CurrentDesigner();
        ASSERT_EQ(d.ObjectCount(), 2);
        d.Objects()[0]->SetObjectLeft(d.Sheet().Left() + 21.56L);
        d.Objects()[0]->SetObjectTop(d.Sheet().Top() + 1.32L);
    }

    QByteArray SavedBytes(Tfrm_Main &w, const QString &name)
    {
        const QString path = files.filePath(name);
        answers << path;
        EXPECT_TRUE(w.FileSaveAsCmdExecute(&w));
        return ReadAll(path);
    }
};

} // namespace

TEST_P(DesignPositionTest, PreviewsPageTabsAndZoomNeverMoveTheDesign)
{
    Tfrm_Main w;
    NewWithObjects(w);
    TXQDesigner &d = *w.CurrentDesigner();
    const QVector<Place> start = OnLabel(d);
    const QByteArray before = SavedBytes(w, "before.dgf");
    ASSERT_FALSE(before.isEmpty());

    auto *add = w.pnLeft1->findChild<QToolButton *>("vgmgImage2");
    ASSERT_NE(add, nullptr);
    const struct {
        const char *step;
        std::function<void()> run;
    } steps[] = {
        {"preview 1", [&] { w.Commands().Execute("FilePrnPreviewCmd", &w); }},
        {"preview 2", [&] { w.Commands().Execute("FilePrnPreviewCmd", &w); }},
        {"preview 3", [&] { w.Commands().Execute("FilePrnPreviewCmd", &w); }},
        {"print range", [&] { w.Commands().Execute("FilePrnRange", &w); }},
        {"page added", [&] { add->click(); }},
        {"first page tab", [&] { w.pgDesigner->setCurrentIndex(0); }},
        {"second page tab", [&] { w.pgDesigner->setCurrentIndex(1); }},
        {"first page again", [&] { w.pnLeft1->pgPrvSheet->setCurrentIndex(0); }},
        {"zoom in", [&] { w.Commands().Execute("ViewZinCmd", &w); }},
        {"zoom in again", [&] { w.Commands().Execute("ViewZinCmd", &w); }},
        {"zoom out", [&] { w.Commands().Execute("ViewZoutCmd", &w); }},
        {"real size", [&] { w.Commands().Execute("ViewZrealCmd", &w); }},
        {"preview after zoom", [&] { w.Commands().Execute("FilePrnPreviewCmd", &w); }},
    };
    for (const auto &s : steps) {
        s.run();
        ExpectSame(OnLabel(d), start, s.step, 1e-9);
    }
    EXPECT_GE(previews, 4);

    // The page added above is not the one compared: drop it, then the saved
    // file must be the one saved before all of this, byte for byte.
    w.pgDesigner->setCurrentIndex(1);
    w.pnLeft1->findChild<QToolButton *>("vgmgImage3")->click();
    ASSERT_EQ(w.pgDesigner->count(), 1);
    EXPECT_EQ(SavedBytes(w, "after.dgf"), before);
}

TEST_P(DesignPositionTest, ANewSheetTakesTheObjectsAlongOnce)
{
    Tfrm_Main w;
    NewWithObjects(w);
    TXQDesigner &d = *w.CurrentDesigner();
    const QVector<Place> onLabel = OnLabel(d);

    // Another sheet with a smaller label: the outline moves, the objects with
    // it by exactly that move.
    sheet = labeltest::Sheet("LS-3108", 2, 4);
    const long double left = d.Sheet().LeftMM(), top = d.Sheet().TopMM();
    const QVector<Place> before = Absolute(d);
    w.FileSheetChangeCmdExecute();
    ASSERT_EQ(d.SheetInfo().LabelRows, 2);
    const long double dx = d.Sheet().LeftMM() - left, dy = d.Sheet().TopMM() - top;
    ASSERT_TRUE(dx != 0 && dy != 0) << "the new label must move the outline for this test to mean anything";
    ExpectSame(OnLabel(d), onLabel, "sheet change", 1e-9);
    for (int i = 0; i < before.size(); ++i) {
        EXPECT_NEAR(double(Absolute(d)[i].left - before[i].left), double(dx), 1e-9) << i;
        EXPECT_NEAR(double(Absolute(d)[i].top - before[i].top), double(dy), 1e-9) << i;
    }
    // Previews and page tabs after it do not apply the move a second time.
    w.Commands().Execute("FilePrnPreviewCmd", &w);
    w.pgDesigner->setCurrentIndex(0);
    w.Commands().Execute("FilePrnPreviewCmd", &w);
    ExpectSame(OnLabel(d), onLabel, "previews after the sheet change", 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Orientation, DesignPositionTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &i) { return i.param ? "Landscape" : "Portrait"; });
