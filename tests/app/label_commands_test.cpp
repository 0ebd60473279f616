// The label page view on each page of the main window and its popup: cut,
// copy and paste of whole labels, a label copied on one page pasted on
// another, and the current page's paste to every label.
#include "ActiveMembers.h"
#include "ModalRunner.h"
#include "XQDLabel.h"
#include "XQDPvLabel.h"
#include "XQDesigner.h"
#include "XQEditService.h"
#include "app_test_helpers.h"
#include "frm_Main.h"
#include "named_files.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>
#include <gtest/gtest.h>

// This file's helpers live in a namespace of their own, so it compiles in one
// batch with the other tests of its program whatever names they use.
namespace label_commands_test {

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

// Shows the window with its first page on the 2 x 4 sheet, as if a
// document were open; the page, or null when the window has none.
TXQDesigner *OpenLabelSheet(Tfrm_Main &w)
{
    w.show();
    TXQDesigner *d = w.CurrentDesigner();
    if (!d)
        return nullptr;
    d->ApplySheetRecord(Sheet2x4());
    w.Doc().NameDocument(QStringLiteral("/tmp/labels.dgf"));
    w.SetFileMenuEnabled();
    return d;
}

void Design(TXQDesigner &d, int label, const QString &caption)
{
    d.FollowShownLabel(label);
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

// A left press, an optional move and a release on a label of the view, with
// the keys held throughout.
void LeftOn(TXQPvLabel &v, int from, int to, Qt::KeyboardModifiers mods)
{
    const int across = v.SheetInfo().LabelRows;
    const auto centre = [&](int slot) {
        const TRect b = v.CellBox(v.SheetRect(), (slot - 1) % across, (slot - 1) / across);
        return QPoint((b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2);
    };
    const auto send = [&](QEvent::Type type, int slot, Qt::MouseButton button, Qt::MouseButtons buttons) {
        const QPoint at = centre(slot);
        QMouseEvent e(type, at, v.mapToGlobal(at), button, buttons, mods);
        QApplication::sendEvent(&v, &e);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    if (to != from)
        send(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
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
    TXQDesigner *d = OpenLabelSheet(w);
    ASSERT_TRUE(d);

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
    EXPECT_TRUE(w.LabelCopy().IsCopied());
    EXPECT_EQ(w.LabelCopy().OldPage(), 0);
    EXPECT_TRUE(QFile::exists(w.LabelCopy().CopyPath()));
    EXPECT_TRUE(w.LabelCopy().CopyPath().endsWith(QStringLiteral("k_copy000.$$$")));
    RightClick(*v, 5);
    EXPECT_EQ(v->PopupMenuState(), 2);
    Trigger(w, "mnPaste");
    EXPECT_TRUE(d->LabelDesigned(5));
    EXPECT_EQ(LabelCaptions(*d, 5), (QStringList{QStringLiteral("둘")}));

    // Cut 5 and paste on 7; delete 2.
    RightClick(*v, 5);
    Trigger(w, "mnCut");
    RightClick(*v, 7);
    Trigger(w, "mnPaste");
    EXPECT_FALSE(d->LabelDesigned(5));
    EXPECT_TRUE(d->LabelDesigned(7));
    RightClick(*v, 2);
    Trigger(w, "mnDelete");
    EXPECT_FALSE(d->LabelDesigned(2));
    ASSERT_EQ(runner.messages.size(), 1);
    EXPECT_EQ(runner.messages[0].text.left(10), QStringLiteral("삭제된 라벨디자인은"));

    // A label copied on page 1 pasted on page 2.
    RightClick(*v, 7);
    Trigger(w, "mnCopy");
    w.AddPageClick();
    ASSERT_EQ(w.Doc().mnCurrDesigner, 1);
    TXQPvLabel *v2 = w.xqPrvLabel[1];
    TXQDesigner *d2 = w.CurrentDesigner();
    ASSERT_TRUE(v2 && d2 && d2 != d);
    EXPECT_EQ(v2->SheetInfo().LabelCols, 4);
    RightClick(*v2, 3);
    Trigger(w, "mnPaste");
    EXPECT_EQ(d2->CurrentLabel(), 3);
    EXPECT_TRUE(d2->LabelDesigned(3));
    EXPECT_EQ(LabelCaptions(*d2, 3), (QStringList{QStringLiteral("둘")}));

    // The current page's paste to every label.
    auto *all = w.findChild<QToolButton *>(QStringLiteral("vgmgImage4"));
    ASSERT_TRUE(all);
    runner.messages.clear();
    all->click();
    for (int t = 1; t <= 8; ++t)
        EXPECT_TRUE(d2->LabelDesigned(t)) << t;
    EXPECT_FALSE(d2->LabelDesigned(0));     // the master layer had nothing and keeps nothing
    EXPECT_EQ(d2->ObjectCount(), 1); // the shown label holds one copy, not two
    EXPECT_TRUE(runner.messages.isEmpty()); // no other label had a design
    EXPECT_TRUE(d2->Modified());
    w.Doc().ForgetNames();
}

namespace {

// Near-black pixels (the objects' pens) of one label's cell in the view as
// painted now; the blue mark of a designed label does not count.
int DarkPixelsOfCell(TXQPvLabel &v, int slot)
{
    const QImage img = v.grab().toImage();
    const int across = v.SheetInfo().LabelRows;
    const TRect b = v.CellBox(v.SheetRect(), (slot - 1) % across, (slot - 1) / across);
    int dark = 0;
    for (int y = b.Top + 1; y < b.Bottom - 1; ++y)
        for (int x = b.Left + 1; x < b.Right - 1; ++x)
            dark += qRed(img.pixel(x, y)) < 60 && qGreen(img.pixel(x, y)) < 60 && qBlue(img.pixel(x, y)) < 60;
    return dark;
}

QStringList ShownCaptions(TXQDesigner &d)
{
    QStringList s;
    for (TXQGraphic *o : d.Objects())
        if (auto *t = dynamic_cast<TXQCustomLabel *>(o))
            s << t->Caption();
    return s;
}

} // namespace

TEST(LabelCommands, TheThumbnailFollowsDrawingAndUndoOnEveryPage)
{
    ScopedTestHome home;
    ScriptedModalRunner runner;
    ScopedModalRunner scope(runner);
    Tfrm_Main w;
    w.resize(1100, 760);
    TXQDesigner *d = OpenLabelSheet(w);
    ASSERT_TRUE(d);
    TXQPvLabel *v = w.xqPrvLabel[0];
    ASSERT_TRUE(v);
    ASSERT_EQ(d->CurrentLabel(), 1);
    const int before1 = DarkPixelsOfCell(*v, 1), before2 = DarkPixelsOfCell(*v, 2);

    // A rectangle drawn by the tool shows on label 1's cell at once.
    w.Action("XQRectCmd")->trigger();
    ASSERT_EQ(d->ObjectCount(), 1);
    QApplication::processEvents();
    EXPECT_FALSE(d->LabelImage(1).isNull());
    EXPECT_GT(DarkPixelsOfCell(*v, 1), before1 + 20);
    EXPECT_EQ(DarkPixelsOfCell(*v, 2), before2);

    // Undo takes it off the thumbnail again.
    ASSERT_TRUE(w.Action("EditCancelCmd")->isEnabled());
    w.Action("EditCancelCmd")->trigger();
    ASSERT_EQ(d->ObjectCount(), 0);
    QApplication::processEvents();
    EXPECT_EQ(DarkPixelsOfCell(*v, 1), before1);

    // An added page gets its own view of the same size on its own tab, and
    // its drawing shows there, not on the first page's view.
    w.AddPageClick();
    ASSERT_EQ(w.Doc().mnCurrDesigner, 1);
    TXQPvLabel *v2 = w.xqPrvLabel[1];
    TXQDesigner *d2 = w.Doc().xqDesigner[1];
    ASSERT_TRUE(v2 && d2);
    EXPECT_EQ(v2->geometry(), QRect(1, 9, 180, 256));
    EXPECT_EQ(v2->parentWidget(), w.tbPrvLabel[1]);
    EXPECT_EQ(d2->PvSheetWidth, 177);
    EXPECT_EQ(d2->PvSheetHeight, 253);
    // Like the first page it shows the member table's current member.
    EXPECT_EQ(d2->DataSource(), static_cast<TXQDataSet *>(w.dsActiveMember));
    EXPECT_EQ(d->DataSource(), d2->DataSource());
    EXPECT_NE(d2->DataSource(), nullptr);
    const int page2Before = DarkPixelsOfCell(*v2, 1);
    w.Action("XQRectCmd")->trigger();
    ASSERT_EQ(d2->ObjectCount(), 1);
    QApplication::processEvents();
    EXPECT_GT(DarkPixelsOfCell(*v2, 1), page2Before + 20);
    EXPECT_EQ(DarkPixelsOfCell(*v, 1), before1);
    w.Doc().ForgetNames();
}

TEST(LabelCommands, PasteToAllPagesGivesEveryLabelOfEveryPageTheCurrentLabel)
{
    ScopedTestHome home;
    ScriptedModalRunner runner;
    int answer = mrNo;
    runner.onMessage = [&answer](const MessageRequest &) { return answer; };
    ScopedModalRunner scope(runner);
    Tfrm_Main w;
    TXQDesigner *d0 = OpenLabelSheet(w);
    ASSERT_TRUE(d0);
    w.AddPageClick();
    w.AddPageClick();
    ASSERT_EQ(w.Doc().mnDesignerCnt, 3);
    TXQDesigner *d1 = w.Doc().xqDesigner[1], *d2 = w.Doc().xqDesigner[2];
    // Page 2 has a label of its own that will be overwritten.
    w.pgDesigner->setCurrentIndex(1);
    Design(*d1, 2, QStringLiteral("옛것"));
    w.pgDesigner->setCurrentIndex(0);
    ASSERT_EQ(w.Doc().mnCurrDesigner, 0);
    // The first page has an object on every label (its master layer) and
    // label 3 of its own.
    d0->FollowShownLabel(1);
    d0->SetCurrentLayer(1);
    d0->CreateToDesigner = true;
    auto *common = static_cast<TXQLabel *>(d0->CreateObject(otLabel));
    common->SetObjectBounds(d0->Sheet().LeftMM() + 2, d0->Sheet().TopMM() + 12, 30, 8);
    common->SetCaption(QStringLiteral("공통"));
    ASSERT_TRUE(d0->CurrentLabelToTempClipFile());
    d0->SetCurrentLayer(10001);
    Design(*d0, 3, QStringLiteral("셋"));
    for (TXQDesigner *d : {d0, d1, d2})
        d->SetModified(false);
    auto *all = w.pnLeft1->findChild<QToolButton *>(QStringLiteral("vgmgImage5"));
    ASSERT_TRUE(all);

    // No keeps every page as it was.
    all->click();
    ASSERT_EQ(runner.messages.size(), 1);
    EXPECT_EQ(runner.messages[0].text, QStringLiteral("현재 페이지 또는 다른 페이지에 편집내용이 있는 라벨이 "
                                                      "있는경우,\r\n기존의 내용은 무시하고 덮어쓰게됩니다.\r\n계속 "
                                                      "하시겠습니까?"));
    EXPECT_EQ(LabelCaptions(*d1, 2), (QStringList{QStringLiteral("옛것")}));
    EXPECT_FALSE(d1->LabelDesigned(3));
    EXPECT_FALSE(d2->Modified());

    // Yes: every label of every page holds a copy of label 3 of the first
    // page, and every page the first page's master layer.
    answer = mrYes;
    runner.messages.clear();
    all->click();
    EXPECT_EQ(runner.messages.size(), 1); // the question only
    for (TXQDesigner *d : {d0, d1, d2})
        for (int n = 0; n <= 8; ++n) {
            EXPECT_TRUE(d->LabelDesigned(n)) << d->DesignerIDX().toStdString() << " " << n;
            EXPECT_EQ(LabelCaptions(*d, n), (QStringList{n == 0 ? QStringLiteral("공통") : QStringLiteral("셋")}))
                << d->DesignerIDX().toStdString() << " " << n;
        }
    // The other pages are modified, show their first label with nothing to
    // undo, and their thumbnails are the copied label's.
    for (TXQDesigner *d : {d1, d2}) {
        EXPECT_TRUE(d->Modified());
        EXPECT_EQ(d->CurrentLabel(), 1);
        QStringList shown = ShownCaptions(*d);
        shown.sort();
        EXPECT_EQ(shown, (QStringList{QStringLiteral("공통"), QStringLiteral("셋")})); // each once
        EXPECT_EQ(d->Edits().UndoList().size(), 0);
        for (int n = 1; n <= 8; ++n)
            EXPECT_EQ(d->LabelImage(n), d0->LabelImage(3)) << n;
    }
    EXPECT_FALSE(d0->LabelImage(3).isNull());
    QStringList shown0 = ShownCaptions(*d0);
    shown0.sort();
    EXPECT_EQ(shown0, (QStringList{QStringLiteral("공통"), QStringLiteral("셋")}));
    // The first page is current again in both rows.
    EXPECT_EQ(w.Doc().mnCurrDesigner, 0);
    EXPECT_EQ(w.pgDesigner->currentIndex(), 0);
    EXPECT_EQ(w.pnLeft1->pgPrvSheet->currentIndex(), 0);
    EXPECT_TRUE(w.Action("FileSaveCmd")->isEnabled());
    w.Doc().ForgetNames();
}

TEST(LabelCommands, PasteToAllPagesOfALabelEmptiedSinceItWasStoredBringsNothingBack)
{
    ScopedTestHome home;
    ScriptedModalRunner runner;
    runner.onMessage = [](const MessageRequest &) { return int(mrYes); };
    ScopedModalRunner scope(runner);
    Tfrm_Main w;
    TXQDesigner *d0 = OpenLabelSheet(w);
    ASSERT_TRUE(d0);
    w.AddPageClick();
    TXQDesigner *d1 = w.Doc().xqDesigner[1];
    w.pgDesigner->setCurrentIndex(1);
    Design(*d1, 2, QStringLiteral("옛것"));
    w.pgDesigner->setCurrentIndex(0);
    // Label 3 was stored with a text, then the user took the text away:
    // its layer file still holds it, but the label has no design now.
    Design(*d0, 3, QStringLiteral("셋"));
    ASSERT_EQ(d0->CurrentLabel(), 3);
    d0->SelectAll();
    d0->RemoveSelectedObject();
    ASSERT_TRUE(ShownCaptions(*d0).isEmpty());

    w.pnLeft1->findChild<QToolButton *>(QStringLiteral("vgmgImage5"))->click();
    EXPECT_TRUE(ShownCaptions(*d0).isEmpty());
    EXPECT_FALSE(d0->LabelDesigned(3));
    for (TXQDesigner *d : {d0, d1})
        for (int n = 1; n <= 8; ++n)
            EXPECT_FALSE(LabelCaptions(*d, n).contains(QStringLiteral("셋"))) << d->DesignerIDX().toStdString() << n;
    EXPECT_TRUE(ShownCaptions(*d1).isEmpty());
    w.Doc().ForgetNames();
}

// The label given to every page is read from the page's own layer store, as
// every road reading a layer reads it: a layer file that is no regular file
// (here the master layer's, kept aside while the page shows its labels
// without it) is never waited on; the paste stops before any other page
// changes and tells why.
TEST(LabelCommands, PasteToAllPagesReadsTheLabelFromThePagesLayerStore)
{
    ScopedTestHome home;
    ScriptedModalRunner runner;
    runner.onMessage = [](const MessageRequest &m) { return m.buttons == TMsgButtons::OK ? int(mrOk) : int(mrYes); };
    ScopedModalRunner scope(runner);
    Tfrm_Main w;
    TXQDesigner *d0 = OpenLabelSheet(w);
    ASSERT_TRUE(d0);
    w.AddPageClick();
    TXQDesigner *d1 = w.Doc().xqDesigner[1];
    w.pgDesigner->setCurrentIndex(1);
    Design(*d1, 2, QStringLiteral("옛것"));
    w.pgDesigner->setCurrentIndex(0);
    d0->FollowShownLabel(1);
    d0->SetCurrentLayer(1);
    d0->CreateToDesigner = true;
    auto *common = static_cast<TXQLabel *>(d0->CreateObject(otLabel));
    common->SetObjectBounds(d0->Sheet().LeftMM() + 2, d0->Sheet().TopMM() + 12, 30, 8);
    common->SetCaption(QStringLiteral("공통"));
    ASSERT_TRUE(d0->CurrentLabelToTempClipFile());
    d0->SetCurrentLayer(10001);
    Design(*d0, 3, QStringLiteral("셋"));
    d0->SetIncludeMaster(false);
    ASSERT_TRUE(d0->LabelDesigned(0));
    const QString master = d0->LayerFileName(0);
    ASSERT_TRUE(QFile::remove(master));
    ASSERT_TRUE(testsupport::MakeNamed(testsupport::NamedKind::Fifo, master));
    d1->SetModified(false);
    runner.messages.clear();
    bool waited = false;
    {
        testsupport::FifoWaitEnder ender(master, std::chrono::seconds(2));
        w.pnLeft1->findChild<QToolButton *>(QStringLiteral("vgmgImage5"))->click();
        waited = ender.Ended();
    }
    EXPECT_FALSE(waited);
    ASSERT_EQ(runner.messages.size(), 2); // the question, then why
    EXPECT_EQ(runner.messages[1].text,
              QStringLiteral("라벨 디자인을 읽지 못했습니다.\n일반 파일이 아니어서 열 수 없습니다."));
    EXPECT_EQ(LabelCaptions(*d1, 2), (QStringList{QStringLiteral("옛것")}));
    EXPECT_FALSE(d1->LabelDesigned(3));
    EXPECT_FALSE(d1->Modified());
    QFile::remove(master);
    w.Doc().ForgetNames();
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
    TXQDesigner *d = OpenLabelSheet(w);
    ASSERT_TRUE(d);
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
    w.Doc().ForgetNames();
}

// A multi-label move takes the shown label along when it is one of the
// marked labels, pressed or not: nothing of it stays behind.
TEST(LabelCommands, AMultiLabelMoveLeavesNothingOfTheShownLabelBehind)
{
    ScopedTestHome home;
    ScriptedModalRunner runner;
    ScopedModalRunner scope(runner);
    Tfrm_Main w;
    TXQDesigner *d = OpenLabelSheet(w);
    ASSERT_TRUE(d);
    TXQPvLabel &v = *w.xqPrvLabel[0];
    Design(*d, 1, QStringLiteral("하나"));
    Design(*d, 2, QStringLiteral("둘"));
    Design(*d, 3, QStringLiteral("셋"));
    v.SyncFromDesigner();

    LeftOn(v, 1, 1, Qt::NoModifier);
    LeftOn(v, 2, 2, Qt::ControlModifier);
    LeftOn(v, 3, 3, Qt::ControlModifier);
    ASSERT_EQ(d->CurrentLabel(), 3);
    LeftOn(v, 1, 5, Qt::ShiftModifier);
    EXPECT_TRUE(runner.messages.isEmpty());
    // The shown design went with its label.
    EXPECT_EQ(d->CurrentLabel(), 7);
    LeftOn(v, 8, 8, Qt::NoModifier);
    ASSERT_EQ(d->CurrentLabel(), 8);

    QVector<int> designed;
    for (int s = 0; s <= 8; ++s)
        if (d->LabelDesigned(s))
            designed << s;
    EXPECT_EQ(designed, (QVector<int>{5, 6, 7}));
    EXPECT_EQ(LabelCaptions(*d, 5), QStringList{QStringLiteral("하나")});
    EXPECT_EQ(LabelCaptions(*d, 6), QStringList{QStringLiteral("둘")});
    EXPECT_EQ(LabelCaptions(*d, 7), QStringList{QStringLiteral("셋")});
}

}  // namespace label_commands_test
