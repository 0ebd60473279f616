// The label outline moves under the objects (another product, 가로용지, the
// page taking the size it shows at): every edit and its undo, before and
// after such a move, writes the same bytes a save wrote, so the objects stay
// on their label places. And every road that puts a product on a page lays
// it out alike: in the page's orientation, on its mixed part, centred in the
// size the page shows at.
#include "DgnObjectList.h"
#include "XQDLabelPlace.h"
#include "XQDObjectFactory.h"
#include "XQEditService.h"
#include "designer_test_helpers.h"
#include "label_sheet_helpers.h"

#include <QApplication>
#include <QBuffer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

// This file's helpers live in a namespace of their own, so it compiles in one
// batch with the other tests of its program whatever names they use.
namespace outline_moves_test {

namespace {

void Read(TXQDesigner &d, QByteArray bytes)
{
    QBuffer buf(&bytes);
    buf.open(QIODevice::ReadOnly);
    ASSERT_TRUE(d.LoadObject(buf, false)) << d.LastFileError().toStdString();
}

// The A4 address products by their grids: LT3021 63.5 x 38.1, LT2016 99.1 x
// 33.9, LT2014 99.1 x 38.1 (the same width, so only the height moves).
TSheetRecord LT3021()
{
    return labeltest::A4Labels3x7("LT3021");
}

TSheetRecord LT20(const char *code, int cols, long double topMargin)
{
    TSheetRecord r = labeltest::A4Labels3x7(code);
    r.SheetInfo.LabelRows = 2;
    r.SheetInfo.LabelCols = cols;
    r.SheetInfo.LeftMargin = r.SheetInfo.RightMargin = 4.65L;
    r.SheetInfo.TopMargin = r.SheetInfo.BottomMargin = topMargin;
    return r;
}

TSheetRecord LT2016() { return LT20("LT2016", 8, 12.9L); }
TSheetRecord LT2014() { return LT20("LT2014", 7, 15.15L); }

// A page on screen with two rectangles read back from a list, so each keeps
// the offset it was read with; the first is selected and on the clipboard.
struct Fixture {
    TXQDesigner page;
    TXQGraphic *a = nullptr, *b = nullptr;
    QByteArray clipOfA;

    explicit Fixture(const TSheetRecord &product)
    {
        page.show();
        page.resize(600, 400);
        page.PutSheet(product, 1);
        PlaceRect(page, TRect(40, 40, 121, 93));
        PlaceRect(page, TRect(150, 61, 203, 100));
        const QByteArray list = ListBytes(page);
        page.DeleteAll();
        Read(page, list);
        page.Edits().SetMaxUndoLevel(100);
        page.Edits().ClearUndo();
        a = page.Objects().value(0);
        b = page.Objects().value(1);
        Select({a});
        page.CopyToClipboard();
        clipOfA = *page.Edits().XQMS();
    }
    void Select(std::initializer_list<TXQGraphic *> objs)
    {
        page.UnselectAll();
        for (TXQGraphic *o : objs)
            page.AddSelectedObject(o);
    }
    void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) { page.KeyDown(key, mods); }
};

struct OutlineMove {
    const char *name;
    TSheetRecord (*product)();
    std::function<void(TXQDesigner &)> apply;
};

const OutlineMove kMoves[] = {
    {"another product", LT3021, [](TXQDesigner &d) { d.PutSheet(LT2016(), 1); }},
    {"another product, the outline moving only up and down", LT2016,
     [](TXQDesigner &d) { d.PutSheet(LT2014(), 1); }},
    {"가로용지", LT3021, [](TXQDesigner &d) { d.SetPrinterOrientation(1); }},
    {"the size a page shows at", LT3021, [](TXQDesigner &d) { d.resize(760, 530); }},
};

// One edit, recorded as one undo step; what the undo must give back is set
// by the harness before the edit, or by the edit itself after a part that
// records no step.
struct Edit {
    const char *name;
    std::function<void(Fixture &, QByteArray &afterUndo)> act;
};

const Edit kEdits[] = {
    {"move", [](Fixture &f, QByteArray &) { f.Key(Qt::Key_Right, Qt::ControlModifier); }},
    {"size", [](Fixture &f, QByteArray &) { f.Key(Qt::Key_Down, Qt::ShiftModifier); }},
    {"delete", [](Fixture &f, QByteArray &) { f.Key(Qt::Key_Delete); }},
    {"group, then move the group",
     [](Fixture &f, QByteArray &afterUndo) {
         f.Select({f.a, f.b});
         f.page.BindGroup();
         afterUndo = ListBytes(f.page);
         f.Key(Qt::Key_Down, Qt::ControlModifier);
     }},
    {"paste, then move the copy",
     [](Fixture &f, QByteArray &afterUndo) {
         // The clipboard was filled where the outline stood at first: the
         // copy lands on the label place of its original, in its bytes.
         const QByteArray before = ListBytes(f.page);
         f.Select({f.a});
         const QByteArray recordOfA = ListBytes(f.page, true).mid(2);
         *f.page.Edits().XQMS() = f.clipOfA;
         f.page.PasteFromClipboard(true);
         afterUndo = ListBytes(f.page);
         EXPECT_EQ(afterUndo.toHex().toStdString(), (before + recordOfA).toHex().toStdString());
         f.Key(Qt::Key_Left, Qt::ControlModifier);
     }},
};

} // namespace

// Each edit undone after the outline moved, and each edit made on the moved
// outline and undone: the page writes the bytes it wrote before the edit,
// and the outline's move alone changes none.
TEST(OutlineMoves, EveryEditAndItsUndoKeepTheBytesWhereverTheOutlineMoved)
{
    for (const OutlineMove &move : kMoves) {
        for (const Edit &edit : kEdits) {
            SCOPED_TRACE(testing::Message() << move.name << ", " << edit.name);
            {
                SCOPED_TRACE("edit, outline move, undo");
                Fixture f(move.product());
                QByteArray afterUndo = ListBytes(f.page);
                edit.act(f, afterUndo);
                const QByteArray edited = ListBytes(f.page);
                ASSERT_NE(edited, afterUndo);
                const TOutlineOrigin was = f.page.OutlineOrigin();
                move.apply(f.page);
                QApplication::processEvents();
                ASSERT_TRUE(f.page.OutlineOrigin().Left != was.Left || f.page.OutlineOrigin().Top != was.Top)
                    << "the outline did not move";
                EXPECT_EQ(ListBytes(f.page).toHex().toStdString(), edited.toHex().toStdString());
                f.page.Undo();
                EXPECT_EQ(ListBytes(f.page).toHex().toStdString(), afterUndo.toHex().toStdString());
            }
            {
                SCOPED_TRACE("outline move, edit, undo");
                Fixture f(move.product());
                const QByteArray read = ListBytes(f.page);
                move.apply(f.page);
                QApplication::processEvents();
                EXPECT_EQ(ListBytes(f.page).toHex().toStdString(), read.toHex().toStdString());
                QByteArray afterUndo = read;
                edit.act(f, afterUndo);
                ASSERT_NE(ListBytes(f.page), afterUndo);
                f.page.Undo();
                EXPECT_EQ(ListBytes(f.page).toHex().toStdString(), afterUndo.toHex().toStdString());
            }
        }
    }
}

// LT2016 to LT2014 moves the outline along one axis only: two moves undone
// put the object back on its label place on both axes, in the bytes read.
TEST(OutlineMoves, MovesUndoneAfterAnOutlineMovedOnOneAxisGoBackOnTheLabel)
{
    Fixture f(LT2016());
    const QByteArray read = ListBytes(f.page);
    const long double left = PlaceOnLabel(*f.a).Left;
    const long double top = PlaceOnLabel(*f.a).Top;
    f.Key(Qt::Key_Right, Qt::ControlModifier);
    f.Key(Qt::Key_Down, Qt::ControlModifier);
    const TOutlineOrigin was = f.page.OutlineOrigin();
    f.page.PutSheet(LT2014(), 1);
    ASSERT_EQ(f.page.OutlineOrigin().Left, was.Left);
    ASSERT_NE(f.page.OutlineOrigin().Top, was.Top);
    f.page.Undo();
    f.page.Undo();
    EXPECT_NEAR(double(PlaceOnLabel(*f.a).Left), double(left), 1e-9);
    EXPECT_NEAR(double(PlaceOnLabel(*f.a).Top), double(top), 1e-9);
    EXPECT_EQ(ListBytes(f.page).toHex().toStdString(), read.toHex().toStdString());
}

// A page read while it is hidden is laid out at the size it has then; once
// it shows at its own size, its outline lies where that size centres it, as
// on a page laid out on screen, and its objects went along in their bytes.
TEST(OutlineMoves, APageReadWhileHiddenIsCentredOnceItShows)
{
    Fixture shown(LT3021());
    shown.page.BindData({"DM_DATA", "members.mdb", 0, 0, {}}); // one object list, no layer files
    QBuffer stream;
    stream.open(QIODevice::WriteOnly);
    ASSERT_TRUE(shown.page.SaveToXQStream(stream));

    TXQDesigner hidden;
    ASSERT_NE(hidden.size(), shown.page.size());
    QBuffer in;
    in.setData(stream.data());
    in.open(QIODevice::ReadOnly);
    ASSERT_TRUE(hidden.LoadFromXQStream(in, 420)) << hidden.LastFileError().toStdString();
    ASSERT_EQ(hidden.ObjectCount(), 2);
    hidden.resize(shown.page.size());
    hidden.show();
    QApplication::processEvents();
    EXPECT_EQ(hidden.Sheet().LeftMM(), shown.page.Sheet().LeftMM());
    EXPECT_EQ(hidden.Sheet().TopMM(), shown.page.Sheet().TopMM());
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(hidden.Objects()[i]->LeftMM(), shown.page.Objects()[i]->LeftMM()) << i;
        EXPECT_EQ(hidden.Objects()[i]->TopMM(), shown.page.Objects()[i]->TopMM()) << i;
    }
    EXPECT_EQ(ListBytes(hidden).toHex().toStdString(), ListBytes(shown.page).toHex().toStdString());
}

// Laying the page's own product out again (a zoom or a page switch on an
// empty label) keeps its orientation and its mixed part.
TEST(OutlineMoves, LayingTheOwnProductOutAgainKeepsOrientationAndMixedPart)
{
    TXQDesigner page;
    page.show();
    page.resize(600, 400);
    TSheetRecord landscape = LT3021();
    landscape.PrinterOrientation = 1;
    page.PutSheet(landscape, 1);
    ASSERT_EQ(page.PrinterOrientation(), 1);
    for (int zoom : {150, 60, 100}) {
        SCOPED_TRACE(zoom);
        page.SetZoom(zoom);
        page.LayOutOwnSheet();
        EXPECT_EQ(page.PrinterOrientation(), 1);
        EXPECT_NEAR(double(page.Sheet().WidthMM()), 38.1, 1e-9);
        EXPECT_NEAR(double(page.Sheet().HeightMM()), 63.5, 1e-9);
        EXPECT_NEAR(double(page.Sheet().LeftMM()), double((page.Pixel2Unit(page.width()) - 38.1L) / 2), 1e-9);
    }

    TSheetRecord mixed = LT3021();
    mixed.SheetInfo.LabelRows = mixed.SheetInfo.LabelCols = 1;
    mixed.SheetInfo.MixLBLCnt = 3;
    TXQMixLBLInfo &m = mixed.SheetInfo.MixLBLInfo;
    m.Style = "1/1/3/";
    m.Left = m.Top = "10/10/10/";
    m.Width = "40/50/30/";
    m.Height = "20/25/30/";
    m.WRound = m.HRound = "1/1/0/";
    m.HoleStyle = "0/0/0/";
    m.HoleLeft = m.HoleTop = m.HoleWidth = m.HoleHeight = m.HoleWRound = m.HoleHRound = "0/0/0/";
    for (int orientation : {0, 1}) {
        SCOPED_TRACE(orientation);
        mixed.PrinterOrientation = uint8_t(orientation);
        page.PutSheet(mixed, 2);
        page.SetZoom(orientation ? 150 : 60);
        page.LayOutOwnSheet();
        EXPECT_EQ(page.MixLblNo(), 2);
        EXPECT_EQ(page.PrinterOrientation(), orientation);
        EXPECT_EQ(page.Sheet().WidthMM(), orientation ? 25 : 50);
        EXPECT_EQ(page.Sheet().HeightMM(), orientation ? 50 : 25);
    }
}

// A zoom leaves the outline of a page with objects where it is, also when
// the zoom brings the scroll bars (the viewport, not the page, resizes).
TEST(OutlineMoves, AZoomThatBringsScrollBarsLeavesTheOutlineInPlace)
{
    Fixture f(LT3021());
    const TOutlineOrigin was = f.page.OutlineOrigin();
    const QByteArray read = ListBytes(f.page);
    const int viewportWidth = f.page.viewport()->width();
    f.page.SetZoom(300);
    QApplication::processEvents();
    ASSERT_NE(f.page.viewport()->width(), viewportWidth) << "no scroll bar came";
    EXPECT_EQ(f.page.OutlineOrigin().Left, was.Left);
    EXPECT_EQ(f.page.OutlineOrigin().Top, was.Top);
    EXPECT_EQ(ListBytes(f.page).toHex().toStdString(), read.toHex().toStdString());
}

// An object's place on its label is where a save records it, on every
// product the outline moves to; off a page it is its place on the paper.
TEST(OutlineMoves, AnObjectsPlaceOnItsLabelIsWhereASaveRecordsIt)
{
    Fixture f(LT3021());
    for (const TSheetRecord &product : {LT2016(), LT2014(), LT3021()}) {
        SCOPED_TRACE(product.CodeName.toStdString());
        f.page.PutSheet(product, 1);
        // The outline lies away from the page's corner: a place on the label
        // is not the place on the page.
        ASSERT_GT(f.page.OutlineOrigin().Left, 0);
        ASSERT_GT(f.page.OutlineOrigin().Top, 0);
        for (const TXQGraphic *o : {f.a, f.b}) {
            const TObjectHeader saved = ObjectToRecord(*o, f.page.OutlineOrigin()).Header;
            // The record keeps the offset the object was read with, which the
            // page's millimetres give back to within their last bit.
            EXPECT_NEAR(double(PlaceOnLabel(*o).Left), double(saved.Left), 1e-12);
            EXPECT_NEAR(double(PlaceOnLabel(*o).Top), double(saved.Top), 1e-12);
        }
    }
    const std::unique_ptr<TXQGraphic> loose = CreateDesignObject(otRect, nullptr);
    loose->SetObjectBounds(12.5L, 7.25L, 10, 5);
    EXPECT_EQ(PlaceOnLabel(*loose).Left, 12.5L);
    EXPECT_EQ(PlaceOnLabel(*loose).Top, 7.25L);
}

}  // namespace outline_moves_test
