// The labels of a page through the page's own operations: each keeps a
// slot's design flag, its thumbnail and its layer file together, and leaves
// the page on a label it has.
#include "ModalRunner.h"
#include "XQDLabel.h"
#include "XQDesignDocument.h"
#include "XQEditService.h"
#include "designer_test_helpers.h"
#include "label_sheet_helpers.h"
#include "pointer_events.h"
#include "byte_difference.h"
#include "test_support.h"

#include <QDialog>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

// This file's helpers live in a namespace of their own, so it compiles in one
// batch with the other tests of its program whatever names they use.
namespace page_labels_test {

namespace {

using testsupport::ReadAll;

constexpr int kSlots = 9; // the master layer and labels 1..8 are looked at

void Show(TXQDesigner &page, int n)
{
    ASSERT_TRUE(page.CurrentLabelToTempClipFile());
    page.FollowShownLabel(n);
    page.SetCurrentLayer(10001);
    ASSERT_TRUE(page.CurrentLabelFromTempClipFile(true, true));
}

// Label n gets a text of its own; the page is left on label 1.
void Design(TXQDesigner &page, int n, const QString &caption)
{
    Show(page, n);
    page.CreateToDesigner = true;
    auto *t = static_cast<TXQLabel *>(page.CreateObject(otLabel));
    t->SetObjectBounds(page.Sheet().LeftMM() + 2, page.Sheet().TopMM() + 2, 30, 8);
    t->SetCaption(caption);
    Show(page, 1);
}

// A page of a document on the 3 x 7 product, its thumbnails drawn.
struct Page {
    TXQDesignDocument doc;
    TXQDesigner *page = Add(0);

    TXQDesigner *Add(int index)
    {
        TXQDesigner *d = doc.CreateXQDesigner(index, 420);
        d->ApplySheetRecord(labeltest::SheetOf(A4Labels3x7()));
        d->CreateLabelImage = true;
        d->SetPreviewLabelSheetSize(210, 297);
        return d;
    }
    void Show(int n) { page_labels_test::Show(*page, n); }

    // Per slot: "-" no design, "d" a design with its thumbnail, "0" a design
    // whose thumbnail is not drawn yet, "T" a thumbnail without a design.
    std::string Picture() const
    {
        std::string out;
        for (int i = 0; i < kSlots; ++i) {
            const bool thumb = !page->LabelImage(i).isNull();
            out += page->LabelDesigned(i) ? (thumb ? 'd' : '0') : (thumb ? 'T' : '-');
        }
        return out;
    }
};

} // namespace

TEST(PageLabels, EveryOperationKeepsAFlagAndItsThumbnailTogether)
{
    const TXQDataBinding binding{QStringLiteral("DM_DATA"), QStringLiteral("/data/회원.mdb"), 1, 3, {}};
    struct Row {
        const char *name;
        std::function<bool(Page &)> op;
        std::string after;
        int shown;             // the label the page shows afterwards
        std::vector<int> gone; // slots whose layer files are gone
    };
    const std::vector<Row> rows = {
        {"start", [](Page &) { return true; }, "--d-d----", 1, {}},
        {"label 4 emptied and stored",
         [](Page &p) {
             p.Show(4);
             p.page->DeleteAll();
             p.Show(1);
             return true;
         },
         "--d------", 1, {}},
        // An object placed on an empty label and taken back leaves it empty,
        // flag and thumbnail, while the label is still shown.
        {"a rectangle placed on label 7 and undone",
         [](Page &p) {
             p.Show(7);
             p.page->Edits().SetMaxUndoLevel(10); // an undo depth, as the window gives every page
             p.page->AddObject(otRect, p.page->ViewportRect({p.page->Sheet().LeftMM() + 2, p.page->Sheet().TopMM() + 2, 10, 6}));
             p.page->Undo();
             return p.page->ObjectCount() == 0;
         },
         "--d-d----", 7, {}},
        {"a rectangle placed on label 7 and deleted",
         [](Page &p) {
             p.Show(7);
             p.page->AddObject(otRect, p.page->ViewportRect({p.page->Sheet().LeftMM() + 2, p.page->Sheet().TopMM() + 2, 10, 6}));
             p.page->RemoveSelectedObject();
             return p.page->ObjectCount() == 0;
         },
         "--d-d----", 7, {}},
        {"copy 2 to 5", [](Page &p) { return p.page->MoveLabel(2, 5, true); }, "--d-dd---", 1, {}},
        {"move 2 to 5", [](Page &p) { return p.page->MoveLabel(2, 5, false); }, "----dd---", 1, {}},
        {"a label taken from another page",
         [](Page &p) {
             TXQDesigner &other = *p.Add(1);
             Design(other, 3, QStringLiteral("셋"));
             return p.page->TakeLabel(6, ReadAll(other.LayerFileName(3)), other.LabelImage(3));
         },
         "--d-d-d--", 1, {}},
        {"an empty label taken from another page",
         [](Page &p) { return p.page->TakeLabel(4, std::nullopt, QImage()); }, "--d------", 1, {4}},
        {"label 4 emptied", [](Page &p) { return p.page->EmptyLabel(4), true; }, "--d------", 1, {}},
        {"labels past 3 dropped", [](Page &p) { return p.page->DropLabelsBeyond(3); }, "--d------", 1, {4}},
        {"labels past 3 dropped while label 4 is shown",
         [](Page &p) {
             p.Show(4);
             return p.page->DropLabelsBeyond(3);
         },
         "--d------", 1, {4}},
        // The last label kept stays shown.
        {"labels past 4 dropped while label 4 is shown",
         [](Page &p) {
             p.Show(4);
             return p.page->DropLabelsBeyond(4);
         },
         "--d-d----", 4, {}},
        {"labels past 5 dropped while label 4 is shown",
         [](Page &p) {
             p.Show(4);
             return p.page->DropLabelsBeyond(5);
         },
         "--d-d----", 4, {}},
        {"bound while label 4 is shown",
         [&binding](Page &p) {
             p.Show(4);
             p.page->BindData(binding);
             return true;
         },
         "---------", 1, {}},
        {"bound, then labels past 3 dropped while label 19 is shown",
         [&binding](Page &p) {
             p.Show(19);
             p.page->BindData(binding);
             p.page->FollowShownLabel(19);
             return p.page->DropLabelsBeyond(3);
         },
         "---------", 1, {}},
        {"its layer files removed", [](Page &p) { return p.page->RemoveLayerFiles(), true; }, "---------", 1, {2, 4}},
        {"cleared", [](Page &p) { return p.page->Clear(), true; }, "---------", 1, {}},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        Page p;
        Design(*p.page, 2, QStringLiteral("둘"));
        Design(*p.page, 4, QStringLiteral("넷"));
        EXPECT_TRUE(r.op(p));
        EXPECT_EQ(p.Picture(), r.after);
        EXPECT_EQ(p.page->CurrentLabel(), r.shown);
        for (int i = 0; i < kSlots; ++i) {
            if (p.page->LabelDesigned(i)) {
                EXPECT_TRUE(QFileInfo::exists(p.page->LayerFileName(i))) << i;
            }
        }
        for (int i : r.gone)
            EXPECT_FALSE(QFileInfo::exists(p.page->LayerFileName(i))) << i;
    }
}

// A wizard cancelled after it changed the page's product, binding, label and
// saved mark: the set-up taken before gives the page back whole, so what it
// shows, what a save writes and whether it counts as saved are as before.
TEST(PageLabels, ASetUpPutBackIsThePageAsItWas)
{
    Page p;
    Design(*p.page, 2, QStringLiteral("둘"));
    Design(*p.page, 4, QStringLiteral("넷"));
    p.Show(4);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("before.dgf"));
    ASSERT_TRUE(p.doc.SaveToLumitraFile(file));
    const QByteArray before = ReadAll(file);
    p.page->SetModified(false);
    const std::string picture = p.Picture();
    const TXQDesigner::TSetUp kept = p.page->CurrentSetUp();

    p.page->ApplySheetRecord(labeltest::Sheet("LB-2010", 2, 5));
    p.page->BindData({QStringLiteral("DM_DATA"), QStringLiteral("/data/회원.mdb"), 2, 7, QStringLiteral("이름")});
    p.page->SetCurrentLayer(10002);
    p.page->SetModified(true);
    ASSERT_EQ(p.page->CurrentLabel(), 1);
    ASSERT_TRUE(p.page->UsedDB());

    p.page->PutBack(kept);
    EXPECT_EQ(p.Picture(), picture);
    EXPECT_EQ(p.page->CurrentLabel(), 4);
    EXPECT_EQ(p.page->CurrentLayer(), 10001);
    EXPECT_FALSE(p.page->UsedDB());
    EXPECT_FALSE(p.page->Modified());
    ASSERT_TRUE(p.doc.SaveToLumitraFile(file));
    EXPECT_EQ(Difference(before, ReadAll(file)).toStdString(), "");
}

// A page counts as changed exactly when what a save writes changes: a label
// copied onto one that holds its very bytes, no design taken or emptied
// where there is none, a label shown, an object already in front brought to
// front or one at the back sent back, a property dialog confirmed as it
// was shown, and an object moved or sized by hand or by key and back, in
// one step or several, change nothing; their counterparts change the bytes
// and mark it, and a page changed another way stays changed.
TEST(PageLabels, APageCountsAsChangedExactlyWhenASaveWritesOtherBytes)
{
    // Label 1 holds a text and, in front of it, a rectangle, the one selected.
    const auto twoObjects = [](Page &p) {
        p.page->CreateToDesigner = true;
        auto *t = static_cast<TXQLabel *>(p.page->CreateObject(otLabel));
        t->SetObjectBounds(p.page->Sheet().LeftMM() + 2, p.page->Sheet().TopMM() + 2, 30, 8);
        t->SetCaption(QStringLiteral("하나"));
        TXQGraphic *r = p.page->CreateObject(otRect);
        r->SetObjectBounds(p.page->Sheet().LeftMM() + 4, p.page->Sheet().TopMM() + 4, 20, 10);
        p.page->UnselectAll();
        p.page->AddSelectedObject(r);
    };
    const auto select = [](Page &p, int index) {
        p.page->UnselectAll();
        p.page->AddSelectedObject(p.page->Objects()[index]);
    };
    // The rectangle's dialog confirmed, its corner width moved by Step.
    const auto dialog = [](Page &p, double step) {
        ScriptedModalRunner runner;
        ScopedModalRunner scope(runner);
        runner.onDialog = [step](QDialog &d) {
            if (auto *corner = d.findChild<QDoubleSpinBox *>(QStringLiteral("seRoundWidth")))
                corner->setValue(corner->value() + step);
            return int(QDialog::Accepted);
        };
        p.page->EditProperties(p.page->Objects().last(), 2);
        return runner.dialogCount == 1;
    };
    // Keys on the page as the user presses them, each with its modifiers.
    const auto keys = [](Page &p, std::initializer_list<std::pair<int, Qt::KeyboardModifiers>> pressed) {
        for (const auto &[key, mods] : pressed)
            p.page->KeyDown(key, mods);
        return true;
    };
    // The selected rectangle dragged by its body, or by its bottom right
    // handle, by each travel in turn.
    const auto drags = [](Page &p, bool handle, std::initializer_list<QPoint> travels) {
        for (const QPoint &travel : travels) {
            const TXQGraphic *o = p.page->SelectedObjects()[0].obj;
            const TPoint h = TXQDesigner::HandlePoint(p.page->SelectedObjects()[0].handlesRect, 5);
            const QPoint from = handle ? QPoint(h.x(), h.y()) : QPoint(o->Left() + o->Width() / 2, o->Top() + o->Height() / 2);
            if (handle && p.page->HandleAt(from.x(), from.y()) == 0)
                return false;
            testsupport::PointerDrag(p.page->viewport(), from, from + travel);
        }
        return true;
    };
    using K = Qt::KeyboardModifiers;
    const K plain = Qt::NoModifier, shift = Qt::ShiftModifier, ctrl = Qt::ControlModifier;
    const struct {
        const char *name;
        std::function<void(Page &)> before;
        std::function<bool(Page &)> op;
        bool changes;
    } rows[] = {
        {"label 2 copied onto 5", {}, [](Page &p) { return p.page->MoveLabel(2, 5, true); }, true},
        {"label 2 copied onto 5, which holds its bytes", [](Page &p) { p.page->MoveLabel(2, 5, true); },
         [](Page &p) { return p.page->MoveLabel(2, 5, true); }, false},
        {"label 2 moved onto 5, which holds its bytes", [](Page &p) { p.page->MoveLabel(2, 5, true); },
         [](Page &p) { return p.page->MoveLabel(2, 5, false); }, true},
        {"label 4's bytes taken onto 6",
         {}, [](Page &p) { return p.page->TakeLabel(6, ReadAll(p.page->LayerFileName(4)), p.page->LabelImage(4)); }, true},
        {"label 4's bytes taken onto 4",
         {}, [](Page &p) { return p.page->TakeLabel(4, ReadAll(p.page->LayerFileName(4)), p.page->LabelImage(4)); }, false},
        {"label 4's bytes taken onto 2",
         {}, [](Page &p) { return p.page->TakeLabel(2, ReadAll(p.page->LayerFileName(4)), p.page->LabelImage(4)); }, true},
        {"no design taken onto 6", {}, [](Page &p) { return p.page->TakeLabel(6, std::nullopt, QImage()); }, false},
        {"no design taken onto 4", {}, [](Page &p) { return p.page->TakeLabel(4, std::nullopt, QImage()); }, true},
        {"empty label 6 emptied", {}, [](Page &p) { return p.page->EmptyLabel(6), true; }, false},
        {"label 4 emptied", {}, [](Page &p) { return p.page->EmptyLabel(4), true; }, true},
        {"label 4 shown", {}, [](Page &p) { return p.page->ShowLabel(4); }, false},
        {"the front object brought to front", twoObjects, [](Page &p) { return p.page->OBJBringToFront(), true; }, false},
        {"the back object brought to front", [&](Page &p) {
             twoObjects(p);
             select(p, 0);
         },
         [](Page &p) { return p.page->OBJBringToFront(), true; }, true},
        {"the back object sent to back", [&](Page &p) {
             twoObjects(p);
             select(p, 0);
         },
         [](Page &p) { return p.page->OBJSendToBack(), true; }, false},
        {"the front object sent to back", twoObjects, [](Page &p) { return p.page->OBJSendToBack(), true; }, true},
        {"a property dialog confirmed as shown", twoObjects, [&](Page &p) { return dialog(p, 0); }, false},
        {"a property dialog confirmed with a change", twoObjects, [&](Page &p) { return dialog(p, 1); }, true},
        {"an object moved by a key", twoObjects, [&](Page &p) { return keys(p, {{Qt::Key_Right, plain}}); }, true},
        {"an object moved by a key and back", twoObjects,
         [&](Page &p) { return keys(p, {{Qt::Key_Right, plain}, {Qt::Key_Left, plain}}); }, false},
        {"an object sized by Shift and a key and back", twoObjects,
         [&](Page &p) { return keys(p, {{Qt::Key_Down, shift}, {Qt::Key_Up, shift}}); }, false},
        {"an object moved and sized by keys, then each back", twoObjects,
         [&](Page &p) {
             return keys(p, {{Qt::Key_Up, ctrl}, {Qt::Key_Right, shift}, {Qt::Key_Left, plain},
                             {Qt::Key_Left, shift}, {Qt::Key_Down, ctrl}, {Qt::Key_Right, plain}});
         },
         false},
        {"an object moved by keys not all the way back", twoObjects,
         [&](Page &p) { return keys(p, {{Qt::Key_Right, ctrl}, {Qt::Key_Left, plain}}); }, true},
        {"an object sent to back, then moved by a key and back", twoObjects,
         [&](Page &p) {
             p.page->OBJSendToBack();
             return keys(p, {{Qt::Key_Right, plain}, {Qt::Key_Left, plain}});
         },
         true},
        {"an object moved by a key, label 4's design taken onto 6, the object moved back", twoObjects,
         [&](Page &p) {
             keys(p, {{Qt::Key_Right, plain}});
             p.page->TakeLabel(6, ReadAll(p.page->LayerFileName(4)), p.page->LabelImage(4));
             return keys(p, {{Qt::Key_Left, plain}});
         },
         true},
        {"an object dragged", twoObjects, [&](Page &p) { return drags(p, false, {{9, 6}}); }, true},
        {"an object dragged and back", twoObjects, [&](Page &p) { return drags(p, false, {{9, 6}, {-9, -6}}); }, false},
        {"a handle dragged", twoObjects, [&](Page &p) { return drags(p, true, {{9, 6}}); }, true},
        {"a handle dragged and back", twoObjects, [&](Page &p) { return drags(p, true, {{9, 6}, {-9, -6}}); }, false},
    };
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("page.dgf"));
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        Page p;
        Design(*p.page, 2, QStringLiteral("둘"));
        Design(*p.page, 4, QStringLiteral("넷"));
        if (r.before)
            r.before(p);
        ASSERT_TRUE(p.doc.SaveToLumitraFile(file));
        const QByteArray before = ReadAll(file);
        p.page->SetModified(false);
        EXPECT_TRUE(r.op(p));
        EXPECT_EQ(p.page->Modified(), r.changes);
        ASSERT_TRUE(p.doc.SaveToLumitraFile(file));
        EXPECT_EQ(ReadAll(file) != before, r.changes) << Difference(before, ReadAll(file)).toStdString();
    }
}

// Showing a label stores the one shown first, with its edits, and reads the
// other with the master layer as the switch says, undo steps cleared; a
// label out of range is refused and the page stays. The followed label keeps
// the objects shown and reads nothing. Turning the master switch keeps the
// shown label's edits and shows the master layer exactly when on. Both
// switch settings.
TEST(PageLabels, TheShownLabelAndTheMasterSwitchChangeThroughThePage)
{
    for (const bool master : {true, false}) {
        SCOPED_TRACE(master ? "master shown" : "master not shown");
        Page p;
        // The master layer holds a text; labels 2 and 4 a text of their own.
        p.page->CreateToDesigner = true;
        p.page->SetCurrentLayer(1);
        p.page->CreateObject(otRect)->SetObjectBounds(p.page->Sheet().LeftMM() + 1, p.page->Sheet().TopMM() + 1, 5, 5);
        p.page->SetCurrentLayer(10001);
        ASSERT_TRUE(p.page->CurrentLabelToTempClipFile());
        Design(*p.page, 2, QStringLiteral("둘"));
        Design(*p.page, 4, QStringLiteral("넷"));
        ASSERT_TRUE(p.page->SetIncludeMaster(master));
        EXPECT_EQ(p.page->ObjectCount(), master ? 1 : 0);
        const auto captions = [&p] {
            QStringList out;
            for (TXQGraphic *o : p.page->Objects())
                out << (o->ObjectType() == otLabel ? static_cast<TXQLabel *>(o)->Caption() : QStringLiteral("master"));
            return out.join(QLatin1Char(' ')).toStdString();
        };
        const std::string withMaster = master ? "master " : "";

        // Label 4 shown, a text placed there, label 2 shown: label 4 keeps it.
        ASSERT_TRUE(p.page->ShowLabel(4));
        EXPECT_EQ(captions(), withMaster + "넷");
        auto *t = static_cast<TXQLabel *>(p.page->CreateObject(otLabel));
        t->SetObjectBounds(p.page->Sheet().LeftMM() + 2, p.page->Sheet().TopMM() + 14, 30, 8);
        t->SetCaption(QStringLiteral("더"));
        ASSERT_TRUE(p.page->ShowLabel(2));
        EXPECT_EQ(p.page->CurrentLabel(), 2);
        EXPECT_EQ(p.page->CurrentLayer(), 10001);
        EXPECT_TRUE(p.page->Edits().UndoList().empty());
        EXPECT_EQ(captions(), withMaster + "둘");
        ASSERT_TRUE(p.page->ShowLabel(4));
        EXPECT_EQ(captions(), withMaster + "넷 더");
        // Shown without storing: the edit since the last store is gone.
        t = static_cast<TXQLabel *>(p.page->CreateObject(otLabel));
        t->SetCaption(QStringLiteral("버림"));
        ASSERT_TRUE(p.page->ShowLabel(4, false));
        EXPECT_EQ(captions(), withMaster + "넷 더");
        EXPECT_FALSE(p.page->ShowLabel(TXQDesigner::kMaxLabel + 1));
        EXPECT_FALSE(p.page->ShowLabel(-1));
        EXPECT_EQ(p.page->CurrentLabel(), 4);

        // The shown design copied onto 7, the page following it: label 7
        // holds what label 4 showed, read from nowhere.
        ASSERT_TRUE(p.page->MoveLabel(4, 7, true));
        ASSERT_TRUE(p.page->FollowShownLabel(7));
        EXPECT_EQ(p.page->CurrentLabel(), 7);
        EXPECT_EQ(captions(), withMaster + "넷 더");
        EXPECT_FALSE(p.page->FollowShownLabel(TXQDesigner::kMaxLabel + 1));
        EXPECT_EQ(p.page->CurrentLabel(), 7);

        // The switch turned with an edit on the shown label: the edit stays,
        // the master layer shows exactly when the switch is on.
        t = static_cast<TXQLabel *>(p.page->CreateObject(otLabel));
        t->SetCaption(QStringLiteral("칠"));
        ASSERT_TRUE(p.page->SetIncludeMaster(!master));
        EXPECT_EQ(p.page->IncludeMaster(), !master);
        EXPECT_EQ(captions(), (master ? "" : "master ") + std::string("넷 더 칠"));
        ASSERT_TRUE(p.page->SetIncludeMaster(master));
        EXPECT_EQ(captions(), withMaster + "넷 더 칠");
        EXPECT_TRUE(p.page->LabelDesigned(0));
    }
}

}  // namespace page_labels_test
