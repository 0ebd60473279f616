// The label page view on each page of the main window and its popup: cut,
// copy and paste of whole labels, a label copied on one page pasted on
// another, and the current page's paste to every label.
#include "ModalRunner.h"
#include "XQDLabel.h"
#include "XQDPvLabel.h"
#include "XQDesigner.h"
#include "app_test_helpers.h"
#include "frm_Main.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

TSheetRecord Sheet2x4()
{
    TSheetRecord r;
    r.CodeName = QStringLiteral("A4-8");
    TXQSheetInfo &s = r.SheetInfo;
    s.SheetWidth = 210;
    s.SheetHeight = 297;
    s.LabelRows = 2;
    s.LabelCols = 4;
    s.LeftMargin = s.RightMargin = 5;
    s.TopMargin = s.BottomMargin = 10;
    s.DistRows = 2;
    s.SheetColor = s.LabelColor = clWhite;
    s.HoleStyle = hsNone;
    return r;
}

void Design(TXQDesigner &d, int label, const QString &caption)
{
    d.CurrentLabel = label;
    ASSERT_TRUE(d.CurrentLabelFromTempClipFile(true, true));
    d.CreateToDesigner = true;
    auto *t = static_cast<TXQLabel *>(d.CreateObject(otLabel));
    t->SetObjectBounds(d.Sheet().LeftMM() + 2, d.Sheet().TopMM() + 2, 30, 8);
    t->SetCaption(caption);
    ASSERT_TRUE(d.CurrentLabelToTempClipFile());
}

QStringList LabelCaptions(TXQDesigner &d, int label)
{
    std::vector<std::unique_ptr<TXQGraphic>> objs;
    EXPECT_TRUE(d.ListFromTempClipFile(objs, label, false));
    QStringList s;
    for (const auto &o : objs)
        if (auto *t = dynamic_cast<TXQCustomLabel *>(o.get()))
            s << t->Caption();
    return s;
}

void RightClick(TXQPvLabel &v, int slot)
{
    const int across = v.SheetInfo().LabelRows;
    const TRect b = v.CellBox(v.SheetRect(), (slot - 1) % across, (slot - 1) / across);
    const QPoint at((b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2);
    QMouseEvent press(QEvent::MouseButtonPress, at, v.mapToGlobal(at), Qt::RightButton, Qt::RightButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&v, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, v.mapToGlobal(at), Qt::RightButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(&v, &release);
}

void Trigger(Tfrm_Main &w, const char *item)
{
    ASSERT_TRUE(w.pmEdit);
    emit w.pmEdit->aboutToShow();
    QAction *a = w.pmEdit->findChild<QAction *>(QString::fromLatin1(item));
    ASSERT_TRUE(a) << item;
    ASSERT_TRUE(a->isEnabled()) << item;
    a->trigger();
    w.pmEdit->hide();
}

} // namespace

TEST(LabelCommands, EachPageHasItsViewAndThePopupWorksOnWholeLabels)
{
    ScopedTestHome home;
    ScriptedModalRunner runner;
    ScopedModalRunner scope(runner);
    Tfrm_Main w;
    w.show();
    TXQDesigner *d = w.CurrentDesigner();
    ASSERT_TRUE(d);
    d->ApplySheetRecord(Sheet2x4());
    w.mstrCurrentDGFFile = QStringLiteral("/tmp/labels.dgf");
    w.SetFileMenuEnabled();

    // The view sits on the page's thumbnail tab, bound to the page.
    ASSERT_EQ(w.xqPrvLabel.size(), 1u);
    TXQPvLabel *v = w.xqPrvLabel[0];
    ASSERT_TRUE(v);
    EXPECT_EQ(v->Designer(), d);
    EXPECT_EQ(v->geometry(), QRect(1, 9, 180, 256));
    EXPECT_EQ(v->parentWidget(), w.tbPrvLabel[0]);
    EXPECT_EQ(d->PvSheetWidth, 177);
    EXPECT_EQ(d->PvSheetHeight, 253);
    EXPECT_EQ(v->SheetInfo().LabelCols, 4);
    EXPECT_TRUE(v->AcceptLabelChange());
    EXPECT_EQ(v->PopupMenu, w.pmEdit);

    // Copy label 2, paste it on 5.
    Design(*d, 2, QStringLiteral("둘"));
    RightClick(*v, 2);
    EXPECT_EQ(v->PopupMenuState(), 13);
    EXPECT_TRUE(w.pmEdit->isVisible()); // the popup opens after the release
    w.pmEdit->hide();
    Trigger(w, "mnCopy");
    EXPECT_TRUE(w.mbChkCopy);
    EXPECT_TRUE(QFile::exists(w.mnCopyCutPath));
    EXPECT_TRUE(w.mnCopyCutPath.endsWith(QStringLiteral("k_copy000.$$$")));
    RightClick(*v, 5);
    EXPECT_EQ(v->PopupMenuState(), 2);
    Trigger(w, "mnPaste");
    EXPECT_TRUE(d->Labels[5]);
    EXPECT_EQ(LabelCaptions(*d, 5), (QStringList{QStringLiteral("둘")}));

    // Cut 5 and paste on 7; delete 2.
    RightClick(*v, 5);
    Trigger(w, "mnCut");
    RightClick(*v, 7);
    Trigger(w, "mnPaste");
    EXPECT_FALSE(d->Labels[5]);
    EXPECT_TRUE(d->Labels[7]);
    RightClick(*v, 2);
    Trigger(w, "mnDelete");
    EXPECT_FALSE(d->Labels[2]);
    ASSERT_EQ(runner.messages.size(), 1);
    EXPECT_EQ(runner.messages[0].text.left(10), QStringLiteral("삭제된 라벨디자인은"));

    // A label copied on page 1 pasted on page 2.
    RightClick(*v, 7);
    Trigger(w, "mnCopy");
    w.AddPageClick();
    ASSERT_EQ(w.mnCurrDesigner, 1);
    TXQPvLabel *v2 = w.xqPrvLabel[1];
    TXQDesigner *d2 = w.CurrentDesigner();
    ASSERT_TRUE(v2 && d2 && d2 != d);
    EXPECT_EQ(v2->SheetInfo().LabelCols, 4);
    RightClick(*v2, 3);
    Trigger(w, "mnPaste");
    EXPECT_EQ(d2->CurrentLabel, 3);
    EXPECT_TRUE(d2->Labels[3]);
    EXPECT_EQ(LabelCaptions(*d2, 3), (QStringList{QStringLiteral("둘")}));

    // The current page's paste to every label.
    auto *all = w.findChild<QToolButton *>(QStringLiteral("vgmgImage4"));
    ASSERT_TRUE(all);
    runner.messages.clear();
    all->click();
    for (int t = 0; t <= 8; ++t)
        EXPECT_TRUE(d2->Labels[t]) << t;
    EXPECT_TRUE(runner.messages.isEmpty()); // no other label had a design
    EXPECT_TRUE(d2->Modified());
    w.mstrCurrentDGFFile.clear();
}

// Run by hand (under Xvfb with QT_QPA_PLATFORM=xcb to see the real window):
// a page with designed labels, a multi-selection and a drag in progress.
TEST(LabelCommands, DISABLED_Screenshot)
{
    ScopedTestHome home;
    ScriptedModalRunner runner;
    ScopedModalRunner scope(runner);
    Tfrm_Main w;
    w.resize(1200, 760);
    w.show();
    TXQDesigner *d = w.CurrentDesigner();
    d->ApplySheetRecord(Sheet2x4());
    w.mstrCurrentDGFFile = QStringLiteral("/tmp/labels.dgf");
    w.SetFileMenuEnabled();
    for (int n : {1, 2, 4, 6})
        Design(*d, n, QStringLiteral("라벨 %1").arg(n));
    TXQPvLabel *v = w.xqPrvLabel[0];
    v->SelectLabel(1);
    auto send = [v](QEvent::Type type, int slot, Qt::MouseButtons buttons, Qt::KeyboardModifiers mods) {
        const TRect b = v->CellBox(v->SheetRect(), (slot - 1) % 2, (slot - 1) / 2);
        const QPoint at((b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2);
        QMouseEvent e(type, at, v->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      buttons, mods);
        QApplication::sendEvent(v, &e);
    };
    for (int n : {2, 4}) {
        send(QEvent::MouseButtonPress, n, Qt::LeftButton, Qt::ControlModifier);
        send(QEvent::MouseButtonRelease, n, Qt::NoButton, Qt::ControlModifier);
    }
    send(QEvent::MouseButtonPress, 6, Qt::LeftButton, Qt::ShiftModifier);
    send(QEvent::MouseMove, 7, Qt::LeftButton, Qt::ShiftModifier);
    QApplication::processEvents();
    w.grab().save(QStringLiteral("/tmp/labelview_window.png"));
    v->grab().save(QStringLiteral("/tmp/labelview_view.png"));
    w.mstrCurrentDGFFile.clear();
}
