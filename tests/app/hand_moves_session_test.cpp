// The user's hand on a design in the main window, at every zoom step from
// 40 to 400 %: objects clicked and moved by the arrow keys there and back
// save the very bytes saved before; handles dragged with the pointer move
// the edges of their handle and no other, in the window and in the file.
#include "ModalRunner.h"
#include "PathJoin.h"
#include "XQDCustomLabel.h"
#include "XQDesignDocument.h"
#include "XQDesigner.h"
#include "app_test_helpers.h"
#include "frm_Main.h"
#include "hand_edges.h"
#include "session_job_helpers.h"
#include "label_sheet_helpers.h"
#include "test_support.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <sstream>

// This file's helpers live in a namespace of their own, so it compiles in one
// batch with the other tests of its program whatever names they use.
namespace hand_moves_session_test {

namespace {

using testsupport::ReadAll;

using namespace handedges;

struct Box {
    long double left, top, width, height;
};

Box BoxOf(const TXQGraphic &o)
{
    return {o.LeftMM(), o.TopMM(), o.WidthMM(), o.HeightMM()};
}

class HandMovesSession : public ::testing::TestWithParam<const char *> {
protected:
    ScopedTestHome home;
    ScriptedModalRunner runner;
    ScopedModalRunner scope{runner};
    QTemporaryDir files;
    QStringList answers;

    void SetUp() override
    {
        runner.onDialog = [this](QDialog &dlg) {
            if (auto *fd = qobject_cast<QFileDialog *>(&dlg)) {
                if (answers.isEmpty())
                    return int(QDialog::Rejected);
                fd->selectFile(answers.takeFirst());
                return int(QDialog::Accepted);
            }
            return int(QDialog::Rejected);
        };
    }

    // The stored design opened by 열기, or a new design with a rectangle and
    // a text placed by their tools, then put off the pixel grid.
    void Start(Tfrm_Main &w)
    {
        w.InstallSheetDialog([] { return int(mrOk); },
                             [](TXQDesigner *d) { d->PutSheet(labeltest::Sheet("LS-3107", 3, 7), 1); });
        w.resize(1200, 800);
        w.show();
        const QString stored = QString::fromUtf8(GetParam());
        if (stored.isEmpty()) {
            w.Commands().Execute("FileNewCmd", w.Action("FileNewCmd"));
            ASSERT_TRUE(w.CurrentPageShowsOutline());
            w.Commands().Execute("XQRectCmd", w.Action("XQRectCmd"));
            w.Commands().Execute("XQLabelCmd", w.Action("XQLabelCmd"));
            TXQDesigner &d = *w.CurrentDesigner();
            ASSERT_EQ(d.ObjectCount(), 2);
            ASSERT_TRUE(jobtest::Pointer(d).TypeInPlace(QStringLiteral("받는분")));
            d.Objects()[0]->SetObjectBounds(d.Sheet().LeftMM() + 21.56L, d.Sheet().TopMM() + 1.32L, 20.07L, 13.33L);
            d.Objects()[1]->SetObjectBounds(d.Sheet().LeftMM() + 2.3L, d.Sheet().TopMM() + 3.7L, 25.41L, 11.13L);
        } else {
            answers << JoinPath(JoinPath(QStringLiteral(PLAKATO_FIXTURES_DIR), QStringLiteral("fitted-243c4d8")),
                                stored);
            w.Commands().Execute("FileOpenCmd", &w);
            ASSERT_GT(w.CurrentDesigner()->ObjectCount(), 8) << stored.toStdString();
        }
    }

    QByteArray SavedBytes(Tfrm_Main &w, const QString &name)
    {
        const QString path = files.filePath(name);
        answers << path;
        EXPECT_TRUE(w.FileSaveAsCmdExecute(&w));
        return ReadAll(path);
    }

    // 축소 until it stops: 40 %.
    static void ZoomAllTheWayOut(Tfrm_Main &w)
    {
        for (int i = 0; i < 10 && w.CurrentDesigner()->Zoom() > 40; ++i)
            w.Commands().Execute("ViewZoutCmd", &w);
        ASSERT_EQ(w.CurrentDesigner()->Zoom(), 40);
    }

    // Scrolls the page as the user would, so that the object's grip shows.
    static QPoint InView(TXQDesigner &d, const TXQGraphic &o)
    {
        const QRect view = d.viewport()->rect();
        QPoint grip = jobtest::Pointer::Grip(&o);
        if (!view.adjusted(20, 20, -20, -20).contains(grip)) {
            d.horizontalScrollBar()->setValue(d.horizontalScrollBar()->value() + grip.x() - view.width() / 2);
            d.verticalScrollBar()->setValue(d.verticalScrollBar()->value() + grip.y() - view.height() / 2);
            QApplication::processEvents();
            grip = jobtest::Pointer::Grip(&o);
        }
        return grip;
    }

    // Escape, then a click where the object takes it: the object the page
    // selects there.
    static TXQGraphic *ClickOn(TXQDesigner &d, const TXQGraphic &o)
    {
        QTest::keyClick(&d, Qt::Key_Escape);
        const QPoint at = InView(d, o);
        QTest::mouseClick(d.viewport(), Qt::LeftButton, Qt::NoModifier, at);
        return d.SelectedObjects().size() == 1 ? d.SelectedObjects()[0].obj : nullptr;
    }
};

} // namespace

TEST_P(HandMovesSession, ArrowKeysThereAndBackSaveTheSameBytesAtEveryZoom)
{
    Tfrm_Main w;
    Start(w);
    TXQDesigner &d = *w.CurrentDesigner();
    const QByteArray before = SavedBytes(w, "before.dgf");
    ASSERT_FALSE(before.isEmpty());
    ZoomAllTheWayOut(w);
    const QVector<TXQGraphic *> objects = d.Objects();
    const struct {
        Qt::Key key, back;
        Qt::KeyboardModifiers mods;
        int dx, dy;
    } keys[] = {{Qt::Key_Right, Qt::Key_Left, Qt::NoModifier, 1, 0},
                {Qt::Key_Down, Qt::Key_Up, Qt::NoModifier, 0, 1},
                {Qt::Key_Left, Qt::Key_Right, Qt::ControlModifier, -5, 0},
                {Qt::Key_Up, Qt::Key_Down, Qt::ControlModifier, 0, -5}};
    int zooms = 0;
    for (int step = 0; step < 13; ++step, ++zooms) {
        const int zoom = d.Zoom();
        ASSERT_EQ(zoom, 40 + 30 * step);
        // One object clicked, and the whole page by Ctrl+A.
        for (bool all : {false, true}) {
            if (all) {
                QTest::keyClick(&d, Qt::Key_A, Qt::ControlModifier);
                ASSERT_EQ(d.SelectedObjects().size(), objects.size());
            } else {
                ASSERT_NE(ClickOn(d, *objects[(step * 5) % objects.size()]), nullptr) << zoom;
            }
            QVector<TXQGraphic *> moved;
            for (const TXQSelEntry &e : d.SelectedObjects())
                moved << e.obj;
            for (const auto &k : keys) {
                std::map<TXQGraphic *, Box> was;
                for (TXQGraphic *o : moved)
                    was[o] = BoxOf(*o);
                QTest::keyClick(&d, k.key, k.mods);
                for (TXQGraphic *o : moved) {
                    const Box &b = was[o];
                    const std::string at = "zoom " + std::to_string(zoom) + " key " + std::to_string(k.dx) + "," +
                                           std::to_string(k.dy) + (all ? " all" : " one");
                    EXPECT_EQ(o->LeftMM(), k.dx ? b.left + o->Pixel2MM(k.dx) : b.left)
                        << at << " " << Show(b.left) << " -> " << Show(o->LeftMM());
                    EXPECT_EQ(o->TopMM(), k.dy ? b.top + o->Pixel2MM(k.dy) : b.top)
                        << at << " " << Show(b.top) << " -> " << Show(o->TopMM());
                    EXPECT_EQ(o->WidthMM(), b.width) << at;
                    EXPECT_EQ(o->HeightMM(), b.height) << at;
                }
                QTest::keyClick(&d, k.back, k.mods);
                // There and back, the design is as it was saved, and counts so.
                EXPECT_FALSE(w.AnyPageModified()) << "zoom " << zoom << " key " << k.dx << "," << k.dy;
            }
        }
        if (step < 12)
            w.Commands().Execute("ViewZinCmd", &w);
    }
    EXPECT_EQ(zooms, 13);
    const QByteArray after = SavedBytes(w, "after.dgf");
    EXPECT_EQ(after.size(), before.size());
    EXPECT_TRUE(after == before) << "the arrow keys there and back changed the saved design";
}

TEST_P(HandMovesSession, AHandleDragMovesOnlyItsEdgesInTheWindowAndInTheFile)
{
    Tfrm_Main w;
    Start(w);
    TXQDesigner &d = *w.CurrentDesigner();
    SavedBytes(w, "before.dgf");
    ZoomAllTheWayOut(w);
    const QVector<TXQGraphic *> objects = d.Objects();
    // Which edges the drags moved, object by object.
    std::map<int, std::pair<bool, bool>> leftTopMoved;
    std::map<int, bool> sized;
    for (int step = 0; step < 13; ++step) {
        const int zoom = d.Zoom();
        for (int round = 0; round < 8; ++round) {
            const int handle = (step + round) % 8 + 1;
            // The first half of the objects only: the rest must read back untouched.
            const int half = std::max(1, static_cast<int>(objects.size()) / 2);
            TXQGraphic *o = ClickOn(d, *objects[(step * 8 + round) * 3 % half]);
            ASSERT_NE(o, nullptr) << zoom;
            const int index = static_cast<int>(objects.indexOf(o));
            const TPoint h = TXQDesigner::HandlePoint(d.SelectedObjects()[0].handlesRect, handle);
            const int pressed = d.HandleAt(h.x(), h.y());
            ASSERT_NE(pressed, 0) << zoom << " handle " << handle;
            const QPoint travel = round % 2 ? QPoint(-7, -5) : QPoint(9, 6);
            const TEdges b = EdgesOf(*o);
            QTest::mousePress(d.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(h.x(), h.y()));
            QTest::mouseMove(d.viewport(), QPoint(h.x() + travel.x() / 2, h.y() + travel.y() / 2));
            QTest::mouseMove(d.viewport(), QPoint(h.x() + travel.x(), h.y() + travel.y()));
            QTest::mouseRelease(d.viewport(), Qt::LeftButton, Qt::NoModifier,
                                QPoint(h.x() + travel.x(), h.y() + travel.y()));
            ExpectHandleDrag(*o, b, pressed, travel.x(), travel.y(),
                             "zoom " + std::to_string(zoom) + " object " + std::to_string(index));
            // What stayed on the page must stay in the file.
            auto &moved = leftTopMoved[index];
            moved.first = moved.first || o->LeftMM() != b.left;
            moved.second = moved.second || o->TopMM() != b.top;
            sized[index] = true;
        }
        if (step < 12)
            w.Commands().Execute("ViewZinCmd", &w);
    }
    SavedBytes(w, "after.dgf");

    // In the file: what no drag moved reads back bit for bit.
    TXQDesignDocument was, now;
    ASSERT_TRUE(was.LoadFromLumitraFile(files.filePath("before.dgf")));
    ASSERT_TRUE(now.LoadFromLumitraFile(files.filePath("after.dgf")));
    const QVector<TXQGraphic *> a = was.Page(0)->Objects(), b = now.Page(0)->Objects();
    ASSERT_EQ(a.size(), b.size());
    int untouched = 0;
    for (int i = 0; i < a.size(); ++i) {
        const std::string at = "object " + std::to_string(i);
        if (!leftTopMoved[i].first) {
            EXPECT_EQ(b[i]->LeftMM(), a[i]->LeftMM()) << at;
        }
        if (!leftTopMoved[i].second) {
            EXPECT_EQ(b[i]->TopMM(), a[i]->TopMM()) << at;
        }
        if (!sized[i]) {
            ++untouched;
            EXPECT_EQ(b[i]->WidthMM(), a[i]->WidthMM()) << at;
            EXPECT_EQ(b[i]->HeightMM(), a[i]->HeightMM()) << at;
        }
    }
    if (a.size() > 2) {
        EXPECT_GT(untouched, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Designs, HandMovesSession, ::testing::Values("", "gulim.dgf", "nanumgothic.dgf"),
                         [](const ::testing::TestParamInfo<const char *> &i) {
                             const std::string s = i.param;
                             return s.empty() ? std::string("NewDesign") : s.substr(0, s.find('.'));
                         });

}  // namespace hand_moves_session_test
