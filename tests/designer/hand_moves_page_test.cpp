// What the hand moves on a page moves by that much, at every zoom, on stored
// designs and on new ones: a handle dragged with the pointer moves the edges
// of its handle and no other, an arrow key moves the selection by its step on
// its axis, and steps there and back write the bytes written before them.
#include "XQDCustomLabel.h"
#include "XQDesignDocument.h"
#include "XQEditService.h"
#include "designer_test_helpers.h"
#include "fitted_designs.h"
#include "hand_edges.h"

#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>

namespace {

using namespace handedges;

const int kZooms[] = {40, 50, 75, 100, 125, 150, 200, 400};

struct Box {
    long double left, top, width, height;
};

// The pointer drags a handle of the one selected object by (dx, dy), as the
// user does: pressed on the handle, moved, released. The handle the press
// finds: on a box a few pixels high the handles of a side overlap.
int DragHandle(TXQDesigner &page, TXQGraphic *o, int handle, int dx, int dy)
{
    page.UnselectAll();
    page.AddSelectedObject(o);
    const TPoint at = TXQDesigner::HandlePoint(page.SelectedObjects()[0].handlesRect, handle);
    const int pressed = page.HandleAt(at.x(), at.y());
    QWidget *vp = page.viewport();
    QTest::mousePress(vp, Qt::LeftButton, Qt::NoModifier, QPoint(at.x(), at.y()));
    QTest::mouseMove(vp, QPoint(at.x() + dx / 2, at.y() + dy / 2));
    QTest::mouseMove(vp, QPoint(at.x() + dx, at.y() + dy));
    QTest::mouseRelease(vp, Qt::LeftButton, Qt::NoModifier, QPoint(at.x() + dx, at.y() + dy));
    return pressed;
}

// The travel of the drags at the zoom with index z: both ways over the table.
QPoint Travel(int z)
{
    return z % 2 ? QPoint(-7, -5) : QPoint(9, 6);
}

// Every object of the page gets, zoom after zoom, each of the eight handles
// once (object i at zoom index z takes handle (i + z) mod 8 + 1), each drag
// undone before the next; then with the whole page selected each arrow key,
// alone and with Ctrl, there and back. Every key step moves by its step, and
// the page writes its bytes again after every there-and-back and undo.
void HandTable(TXQDesigner &page, const std::string &name, bool (&seen)[8][8])
{
    page.Edits().SetMaxUndoLevel(100);
    page.Edits().ClearUndo();
    const QByteArray saved = ListBytes(page);
    const QVector<TXQGraphic *> objects = page.Objects();
    ASSERT_FALSE(objects.isEmpty()) << name;
    for (int z = 0; z < 8; ++z) {
        page.SetZoom(kZooms[z]);
        const std::string atZoom = name + " zoom " + std::to_string(kZooms[z]);
        for (int i = 0; i < objects.size(); ++i) {
            TXQGraphic *o = objects[i];
            if (o->Lock())
                continue;
            const TEdges was = EdgesOf(*o);
            const QPoint t = Travel(z);
            const int handle = DragHandle(page, o, (i + z) % 8 + 1, t.x(), t.y());
            ASSERT_NE(handle, 0) << atZoom << " object " << i;
            ExpectHandleDrag(*o, was, handle, t.x(), t.y(), atZoom + " object " + std::to_string(i));
            seen[z][handle - 1] = true;
            page.KeyDown(Qt::Key_Z, Qt::ControlModifier);
        }
        EXPECT_EQ(ListBytes(page).toHex().toStdString(), saved.toHex().toStdString()) << atZoom << ": undone drags";

        page.SelectAll();
        const struct {
            int key, back, dx, dy;
        } keys[] = {{Qt::Key_Right, Qt::Key_Left, 1, 0},
                    {Qt::Key_Left, Qt::Key_Right, -1, 0},
                    {Qt::Key_Down, Qt::Key_Up, 0, 1},
                    {Qt::Key_Up, Qt::Key_Down, 0, -1}};
        for (const auto &k : keys)
            for (Qt::KeyboardModifiers mods :
                 {Qt::KeyboardModifiers(Qt::NoModifier), Qt::KeyboardModifiers(Qt::ControlModifier)}) {
                const int n = mods & Qt::ControlModifier ? 5 : 1;
                const std::string atKey = atZoom + " key " + std::to_string(k.dx * n) + "," + std::to_string(k.dy * n);
                QVector<Box> before;
                for (TXQGraphic *o : objects)
                    before.push_back({o->LeftMM(), o->TopMM(), o->WidthMM(), o->HeightMM()});
                page.KeyDown(k.key, mods);
                for (int i = 0; i < objects.size(); ++i) {
                    const TXQGraphic *o = objects[i];
                    const Box &b = before[i];
                    if (o->Lock())
                        continue;
                    const std::string at = atKey + " object " + std::to_string(i);
                    EXPECT_EQ(o->LeftMM(), k.dx ? b.left + o->Pixel2MM(k.dx * n) : b.left) << at;
                    EXPECT_EQ(o->TopMM(), k.dy ? b.top + o->Pixel2MM(k.dy * n) : b.top) << at;
                    EXPECT_EQ(o->WidthMM(), b.width) << at;
                    EXPECT_EQ(o->HeightMM(), b.height) << at;
                }
                page.KeyDown(k.back, mods);
                EXPECT_EQ(ListBytes(page).toHex().toStdString(), saved.toHex().toStdString())
                    << atKey << ": there and back";
            }
        page.UnselectAll();
    }
}

} // namespace

TEST(HandMovesPage, StoredDesignsAtEveryZoomHandleAndKey)
{
    TFittedFixture fixture(QStringLiteral("fitted-243c4d8"));
    ASSERT_FALSE(fixture.Files().isEmpty());
    bool seen[8][8] = {};
    int pages = 0;
    for (const QString &file : fixture.Files()) {
        TXQDesignDocument doc;
        ASSERT_TRUE(doc.LoadFromLumitraFile(fixture.Path(file))) << file.toStdString();
        for (int p = 0; p < doc.PageCount(); ++p) {
            TXQDesigner &page = *doc.Page(p);
            page.resize(900, 700);
            HandTable(page, file.toStdString() + " page " + std::to_string(p + 1), seen);
            ++pages;
        }
    }
    EXPECT_GT(pages, 0);
    for (int z = 0; z < 8; ++z)
        for (int h = 0; h < 8; ++h)
            EXPECT_TRUE(seen[z][h]) << "zoom " << kZooms[z] << " handle " << h + 1;
}

TEST(HandMovesPage, NewDesignsAtEveryZoomHandleAndKey)
{
    TXQDesigner page;
    page.resize(900, 700);
    page.show();
    ShowLabel(page, A4Labels3x7());
    // Every kind a handle sizes freely, eight times over, at places off the
    // pixel grid (a palette placement, a dialog's millimetres).
    const TObjectType kinds[] = {otRect, otEllipse, otRoundRect, otGradRect, otLine, otLabel, otTable};
    int n = 0;
    for (int round = 0; round < 2; ++round)
        for (TObjectType kind : kinds) {
            TXQGraphic *o = AddShape(page, kind, 1.13L + 7.31L * (n % 6), 2.71L + 5.93L * (n / 6));
            ASSERT_NE(o, nullptr) << kind;
            if (auto *t = dynamic_cast<TXQCustomLabel *>(o))
                t->SetAutoSize(round == 1);
            // Boxes large enough that no two handles overlap at 40 %; a
            // line's box holds its margins besides.
            const long double margins = kind == otLine ? 10 : 0;
            o->SetObjectBounds(o->LeftMM() + 0.0123L * n, o->TopMM() + 0.0371L * n, 22.345L + n % 3 + margins,
                               15.789L + n % 2 + margins);
            ++n;
        }
    page.UnselectAll();
    bool seen[8][8] = {};
    HandTable(page, "new design", seen);
    for (int z = 0; z < 8; ++z)
        for (int h = 0; h < 8; ++h)
            EXPECT_TRUE(seen[z][h]) << "zoom " << kZooms[z] << " handle " << h + 1;
}
