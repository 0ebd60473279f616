// The label page view bound to a real page: slot numbers, clicks with Ctrl
// and Shift, drags, the right-click popup state, its pixels, and the
// whole-label operations checked on the layer files, flags, thumbnails and
// the questions asked.
#include "page_captions.h"
#include "ModalRunner.h"
#include "XQDLabel.h"
#include "XQDPvLabel.h"
#include "XQDesignDocument.h"
#include "XQLanguageResource.h"
#include "designer_test_helpers.h"
#include "label_sheet_helpers.h"
#include "named_files.h"
#include "test_support.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// This file's helpers live in a namespace of their own, so it compiles in one
// batch with the other tests of its program whatever names they use.
namespace labelview_test {

namespace {

// QColor::rgb() always gives full alpha, as QImage::pixel() does for Format_RGB32, so the two can
// be compared directly with ==.
QRgb Rgb(TColor c)
{
    return TColorToQColor(c).rgb();
}

// An A4 sheet of 2 labels across and `down` labels down.
TXQSheetInfo A4Labels2By(int down)
{
    TXQSheetInfo i = A4Labels3x7();
    i.LabelName = QStringLiteral("A4-2x%1").arg(down);
    // LabelRows holds the number across and LabelCols the number down, the reverse of what the
    // names suggest. A4Labels2By(8) therefore has 16 slots and A4Labels2By(4) has 8.
    i.LabelRows = 2;
    i.LabelCols = down;
    i.LeftMargin = i.RightMargin = 5;
    i.TopMargin = 14;
    i.BottomMargin = 10;
    i.DistRows = 2.5L;
    i.RoundWidth = i.RoundHeight = 2.5L;
    i.SheetColor = 0xE0FFFF; // light yellow
    return i;
}

using labeltest::SheetOf;

using testsupport::ReadAll;

// The texts among the objects.
QStringList Captions(const std::vector<std::unique_ptr<TXQGraphic>> &objs)
{
    // Objects that are not texts are skipped, so the black box made by Design() never shows up in
    // the list.
    QStringList s;
    for (const auto &o : objs)
        if (auto *t = dynamic_cast<TXQCustomLabel *>(o.get()))
            s << t->Caption();
    return s;
}

using testsupport::PageCaptions;

QVector<int> Flagged(const TXQDesigner &page)
{
    // The scan starts at 0, so an expected list without 0 also proves that the master layer holds
    // no design. The numbers come out in ascending order.
    QVector<int> v;
    for (int i = 0; i <= TXQDesigner::kMaxLabel; ++i)
        if (page.LabelDesigned(i))
            v.append(i);
    return v;
}

QVector<int> Marks(const std::vector<bool> &a)
{
    // The vector counts from 0 and slots count from 1, so element 4 being true is reported as slot
    // 5.
    QVector<int> v;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i])
            v.append(int(i) + 1);
    return v;
}

// A page of the document with the sheet shown and the view bound to it.
struct Fixture {
    // The document is declared before the view, so the view is destroyed first, while the document
    // behind its page still lives. In the same way the runner outlives the scope that refers to
    // it.
    TXQDesignDocument doc;
    TXQDesigner *page = nullptr;
    TXQPvLabel view;
    QVector<int> events;
    ScriptedModalRunner runner;
    ScopedModalRunner scope{runner};
    int answer = mrYes;

    explicit Fixture(const TXQSheetInfo &info = A4Labels2By(8), int index = 0)
    {
        // The answer is read when a question comes up, not when the lambda is made, so a test can
        // switch between mrYes and mrNo halfway.
        runner.onMessage = [this](const MessageRequest &) { return answer; };
        page = doc.CreateXQDesigner(index, 420);
        // The page has its sheet, and will make thumbnails, before the view is bound to it and
        // synchronised.
        page->ApplySheetRecord(SheetOf(info));
        page->CreateLabelImage = true;
        page->SetPreviewLabelSheetSize(210, 297);
        view.SetDesigner(page);
        view.AfterLabelChange = [this](TXQPvLabel *, int n) { events.append(n); };
        view.show();
        view.SyncFromDesigner();
        view.MultiSelectInitialize();
        // Cleared last, so a test sees only the events its own actions cause and none from binding
        // the view.
        events.clear();
    }

    // Label n gets a text of its own, and a black box when asked, for
    // thumbnails with ink enough to compare; the page is left on label 1.
    void Design(int n, const QString &caption, bool box = false)
    {
        // The label number comes first, because the load that follows takes no number and works on
        // the current label. A failed ASSERT in this helper leaves only the helper: the calling
        // test runs on, marked as failed.
        page->FollowShownLabel(n);
        ASSERT_TRUE(page->CurrentLabelFromTempClipFile(true, true));
        page->SetCurrentLayer(10001);
        page->CreateToDesigner = true;
        auto *t = static_cast<TXQLabel *>(page->CreateObject(otLabel));
        // Positions are relative to the sheet's own left and top, so the text stays inside the
        // label whatever the sheet's origin. The text ends 10 mm down (2 + 8) and the box starts
        // at 12, so they do not overlap.
        t->SetObjectBounds(page->Sheet().LeftMM() + 2, page->Sheet().TopMM() + 2, 30, 8);
        t->SetCaption(caption);
        if (box) {
            TXQGraphic *r = page->CreateObject(otRect);
            r->SetObjectBounds(page->Sheet().LeftMM() + 10, page->Sheet().TopMM() + 12, 30, 12);
            r->Brush().SetColor(clBlack);
            r->Brush().SetStyle(bsSolid);
        }
        // Stored before the page goes back to label 1, since the load below puts that label's
        // objects on the page. The tests then find the design in the label's layer file, flag and
        // thumbnail.
        ASSERT_TRUE(page->CurrentLabelToTempClipFile());
        page->FollowShownLabel(1);
        ASSERT_TRUE(page->CurrentLabelFromTempClipFile(true, true));
    }

    // The texts of label n: from the page itself when n is current, as its objects may be newer
    // than the file, and from the layer file otherwise. A test that wants to check what was stored
    // must first leave the label or read the file itself.
    QStringList LabelCaptions(int n)
    {
        if (n == page->CurrentLabel()) {
            QStringList all = PageCaptions(*page);
            // PageCaptions lists a rectangle as "#4" while Captions() skips it, so it is removed
            // here to make both branches answer alike.
            all.removeAll(QStringLiteral("#4"));
            return all;
        }
        std::vector<std::unique_ptr<TXQGraphic>> objs;
        EXPECT_TRUE(page->ListFromTempClipFile(objs, n, false));
        return Captions(objs);
    }

    // The middle of a slot in view coordinates, worked out from the view's current sheet, so it
    // stays right after the sheet changes.
    QPoint Centre(int slot) const
    {
        // With a hidden outline the view reports 0 labels across. The fixed point then avoids a
        // division by zero and still lies on the sheet.
        const int across = view.SheetInfo().LabelRows;
        if (across <= 0)
            return QPoint(100, 100);
        // CellBox takes the column, then the row, both from 0. Slot 6 with 2 across is column 5 %
        // 2 = 1 and row 5 / 2 = 2.
        const TRect b = view.CellBox(view.SheetRect(), (slot - 1) % across, (slot - 1) / across);
        return QPoint((b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2);
    }

    // Sends one mouse event straight to the view. sendEvent returns only after the view has
    // handled it, so the result can be checked at once.
    void Send(QEvent::Type type, int slot, Qt::MouseButton button, Qt::MouseButtons buttons,
              Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        // Zero or a negative slot means a point outside every label: pixel (1, 1), for which
        // GetLabelAt gives -1.
        const QPoint at = slot > 0 ? Centre(slot) : QPoint(1, 1);
        QMouseEvent e(type, at, view.mapToGlobal(at), button, buttons, mods);
        QApplication::sendEvent(&view, &e);
    }
    void Click(int slot, Qt::KeyboardModifiers mods = Qt::NoModifier, Qt::MouseButton b = Qt::LeftButton)
    {
        Send(QEvent::MouseButtonPress, slot, b, b, mods);
        // The release carries the button that went up but no buttons still held, as Qt reports it
        // for a real mouse.
        Send(QEvent::MouseButtonRelease, slot, b, Qt::NoButton, mods);
    }
    void RightClick(int slot) { Click(slot, Qt::NoModifier, Qt::RightButton); }
    // Press, one move and a release. With release false the drag is left hanging so that its state
    // and picture can be checked, and the test must send the release itself.
    void Drag(int from, int to, Qt::KeyboardModifiers mods, bool release = true)
    {
        Send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton, mods);
        // In a move event no button changes state, so the button is NoButton and the left one
        // appears only among those held.
        Send(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton, mods);
        if (release)
            Send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton, mods);
    }
    // Paints the view into an image of its own size, so that a pixel of the image has the same
    // coordinates as in the view and CellBox values can be used as they are.
    QImage Render(const char *name)
    {
        QImage img(view.size(), QImage::Format_RGB32);
        img.fill(Qt::black);
        view.render(&img);
        // Saved only for looking at by eye. The result is not checked, so a failed write does not
        // fail the test.
        img.save(QStringLiteral("/tmp/labelview_%1.png").arg(name));
        return img;
    }
    // The texts of all messages since the fixture was made, errors included, in the order shown.
    // The list is not reset between steps, so expected lists add up over a test.
    QStringList Questions() const
    {
        QStringList q;
        for (const MessageRequest &m : runner.messages)
            q << m.text;
        return q;
    }
};

} // namespace

// ---------------------------------------------------------------- slots and clicks

TEST(LabelView, SlotsAreNumberedRowByRowForBothPrintDirections)
{
    for (int direction : {1, 2}) {
        Fixture f;
        f.page->SetPrintDirection(direction);
        // The view takes its sheet over from the page here, so the sync has to follow the change
        // of direction.
        f.view.SyncFromDesigner();
        EXPECT_EQ(f.view.GetLabelAt(f.Centre(1).x(), f.Centre(1).y()), 1);
        const TRect first = f.view.CellBox(f.view.SheetRect(), 0, 0);
        const TRect second = f.view.CellBox(f.view.SheetRect(), 1, 0);
        const TRect third = f.view.CellBox(f.view.SheetRect(), 0, 1);
        // Three pixels in from the corner keeps the point clear of rounding at the cell's edge.
        EXPECT_EQ(f.view.GetLabelAt(first.Left + 3, first.Top + 3), 1);
        EXPECT_EQ(f.view.GetLabelAt(second.Left + 3, second.Top + 3), 2);
        // With 2 across, slot 3 is the first cell of the second row, in either print direction.
        EXPECT_EQ(f.view.GetLabelAt(third.Left + 3, third.Top + 3), 3);
        // Columns have a gap between them, hence the strict comparison, while rows may touch.
        EXPECT_GT(second.Left, first.Right);
        EXPECT_GE(third.Top, first.Bottom);
        EXPECT_EQ(f.view.GetLabelAt(1, 1), -1);
    }
}

TEST(LabelView, ClicksSelectAndMarkLabels)
{
    Fixture f;
    // Design() leaves the page on label 1, so the click on 5 is a real change of label and has to
    // load the text.
    f.Design(5, QStringLiteral("다섯"));
    f.Click(5);
    EXPECT_EQ(f.page->CurrentLabel(), 5);
    EXPECT_EQ(Marks(f.view.Selects()), (QVector<int>{5}));
    EXPECT_EQ(f.events, (QVector<int>{5}));
    EXPECT_EQ(PageCaptions(*f.page), (QStringList{QStringLiteral("다섯")}));

    // The current label again: only the event, nothing reloaded.
    f.events.clear();
    // Set as a tracer: it has to survive the second click on the label already shown.
    f.page->SetModified(true);
    f.Click(5);
    EXPECT_EQ(f.events, (QVector<int>{5}));
    EXPECT_TRUE(f.page->Modified());

    // Ctrl marks one more each time and makes it current.
    f.Click(1);
    f.Click(3, Qt::ControlModifier);
    f.Click(6, Qt::ControlModifier);
    EXPECT_EQ(Marks(f.view.Selects()), (QVector<int>{1, 3, 6}));
    EXPECT_EQ(f.page->CurrentLabel(), 6);

    // Shift marks the run from the current label.
    f.Click(4);
    // The plain click on 4 dropped the marks 1, 3 and 6 and became the start of the run, which
    // includes both ends: 4 to 9.
    f.Click(9, Qt::ShiftModifier);
    EXPECT_EQ(Marks(f.view.Selects()), (QVector<int>{4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(f.page->CurrentLabel(), 9);
    EXPECT_TRUE(f.view.MultiSelectedCheck());

    // A click outside every slot selects nothing.
    f.Click(-1);
    EXPECT_EQ(f.page->CurrentLabel(), 9);
}

TEST(LabelView, RightClicksSetThePopupState)
{
    Fixture f;
    f.Design(2, QStringLiteral("둘"));
    f.Design(3, QStringLiteral("셋"));
    f.RightClick(5);
    // Label 5 is empty and nothing has been copied yet. A designed label gives 13, and a copy
    // waiting from another label adds 2, so the later steps give 13 + 2 = 15 on label 2 and 0 + 2
    // = 2 on the empty label 7.
    EXPECT_EQ(f.view.PopupMenuState(), 0);
    EXPECT_EQ(f.view.RightClickedLabelNo(), 5);
    EXPECT_EQ(f.page->CurrentLabel(), 5);
    f.RightClick(3);
    EXPECT_EQ(f.view.PopupMenuState(), 13);
    f.view.Copy();
    f.RightClick(2);
    EXPECT_EQ(f.view.PopupMenuState(), 15);
    f.RightClick(3);
    // Label 3 is itself the copied one, so the 2 for a waiting copy is not added.
    EXPECT_EQ(f.view.PopupMenuState(), 13);
    f.RightClick(7);
    EXPECT_EQ(f.view.PopupMenuState(), 2);
    // Outside every slot: nothing right-clicked.
    f.RightClick(-1);
    EXPECT_EQ(f.view.PopupMenuState(), 0);
    EXPECT_EQ(f.view.RightClickedLabelNo(), -1);
    // A copied label whose design is gone drops the mark.
    f.page->EmptyLabel(3);
    // The same click on 7 gave 2 before. The view notices that the source is empty only now, at
    // the next right click, and resets the copy number to -1.
    f.RightClick(7);
    EXPECT_EQ(f.view.PopupMenuState(), 0);
    EXPECT_EQ(f.view.CopyLabelNo(), -1);
}

TEST(LabelView, AHiddenOutlineGivesACleanSheet)
{
    Fixture f;
    f.page->Sheet().SetVisible(false);
    f.view.SyncFromDesigner();
    // The fixture cleared the earlier events, so both come from this one sync, first 1 and then
    // -1.
    EXPECT_EQ(f.events, (QVector<int>{1, -1}));
    EXPECT_FALSE(f.view.AcceptLabelChange());
    EXPECT_EQ(f.view.SheetInfo().LabelRows, 0);
    EXPECT_EQ(f.view.SheetInfo().SheetWidth, 210);
    EXPECT_EQ(f.view.SheetInfo().SheetColor, clWhite);
    const QImage img = f.Render("clean");
    // The same point a click lands on below, because Centre() falls back to (100, 100) when there
    // are 0 labels across.
    EXPECT_EQ(img.pixel(100, 100), Rgb(clWhite));
    // Clicks pick nothing.
    f.Click(2);
    EXPECT_EQ(f.page->CurrentLabel(), 1);
}

// ---------------------------------------------------------------- drags

TEST(LabelView, DragsShowTheDraggedThumbnailAndMoveOrCopy)
{
    Fixture f;
    f.Design(2, QStringLiteral("둘"), true);
    QImage marker(5, 5, QImage::Format_RGB32);
    // Pure blue occurs neither in the light yellow sheet nor in the black ink, so a blue pixel can
    // only come from the marker.
    marker.fill(QColor(0, 0, 255));
    f.view.SetMoveImage(marker);

    // From an empty slot nothing starts.
    f.Drag(4, 6, Qt::NoModifier, false);
    // MovingState is -1 while no drag is under way and 1 during a move.
    EXPECT_EQ(f.view.MovingState(), -1);
    // Ends the gesture that was left open, so the next drag starts afresh.
    f.Send(QEvent::MouseButtonRelease, 6, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(Flagged(*f.page), (QVector<int>{2}));

    // From slot 2: its thumbnail and the move marker at slot 6.
    f.Drag(2, 6, Qt::NoModifier, false);
    EXPECT_EQ(f.view.MovingState(), 1);
    EXPECT_EQ(f.view.MovingLabelNo(), 6);
    const QImage img = f.Render("drag");
    const QImage &thumb = f.page->LabelImage(2);
    ASSERT_FALSE(thumb.isNull());
    // Slot 6 is column 1, row 2.
    const TRect cell = f.view.CellBox(f.view.SheetRect(), 1, 2);
    EXPECT_EQ(img.pixel(cell.Left + 1, cell.Top + 1), qRgb(0, 0, 255));
    int same = 0, inked = 0;
    // Starting at 6 steps over the 5 by 5 marker in the corner, and stopping 2 short leaves out
    // the thumbnail's far edges.
    for (int y = 6; y < thumb.height() - 2; ++y)
        for (int x = 6; x < thumb.width() - 2; ++x)
            if (thumb.pixel(x, y) != Rgb(f.page->SheetInfo().SheetColor)) {
                ++inked;
                same += img.pixel(cell.Left + x, cell.Top + y) == thumb.pixel(x, y);
            }
    // Without enough ink the comparison below would pass on an empty thumbnail, as 0 equals 0.
    EXPECT_GT(inked, 20);
    // Every inked pixel must match, so the thumbnail is drawn unscaled and exactly at the cell's
    // corner.
    EXPECT_EQ(same, inked);

    // Released: the label moved, the page did not change its label.
    f.Send(QEvent::MouseButtonRelease, 6, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(Flagged(*f.page), (QVector<int>{6}));
    EXPECT_EQ(f.LabelCaptions(6), (QStringList{QStringLiteral("둘")}));
    EXPECT_EQ(f.page->CurrentLabel(), 1);
}

TEST(LabelView, CtrlDragCopiesAndAPlainDragMovesWithTheCurrentLabelFollowing)
{
    Fixture f;
    f.Design(1, QStringLiteral("하나"));
    f.Drag(1, 6, Qt::ControlModifier);
    EXPECT_EQ(Flagged(*f.page), (QVector<int>{1, 6}));
    // The copy is byte for byte the same file, not just a design that looks alike.
    EXPECT_EQ(ReadAll(f.page->LayerFileName(6)), ReadAll(f.page->LayerFileName(1)));
    EXPECT_EQ(f.LabelCaptions(6), (QStringList{QStringLiteral("하나")}));
    EXPECT_TRUE(f.runner.messages.isEmpty());

    // A plain drag onto a designed slot asks first; No changes nothing.
    f.answer = mrNo;
    f.Drag(1, 6, Qt::NoModifier);
    // The copy to 6 above asked nothing because the slot was empty. Now 6 holds a design, so text
    // 34 appears.
    EXPECT_EQ(f.Questions(), (QStringList{GetLangText(34)}));
    EXPECT_EQ(Flagged(*f.page), (QVector<int>{1, 6}));

    // Moved onto an empty slot: the page's label follows without a reload.
    f.answer = mrYes;
    f.Click(1);
    ASSERT_EQ(f.page->CurrentLabel(), 1);
    // Moves the text from 2 mm to 5 mm on the page without storing it, so the layer file still has
    // the old place when the drag begins.
    f.page->Objects().first()->SetObjectBounds(f.page->Sheet().LeftMM() + 5, f.page->Sheet().TopMM() + 5, 30, 8);
    f.Drag(1, 8, Qt::NoModifier);
    EXPECT_EQ(Flagged(*f.page), (QVector<int>{6, 8}));
    EXPECT_EQ(f.page->CurrentLabel(), 8);
    EXPECT_EQ(PageCaptions(*f.page), (QStringList{QStringLiteral("하나")}));
    // Leaves label 8 before its file is read, so the check below is on what was stored and not on
    // the page's objects.
    f.view.SelectLabel(2);
    std::vector<std::unique_ptr<TXQGraphic>> objs;
    ASSERT_TRUE(f.page->ListFromTempClipFile(objs, 8, false));
    ASSERT_EQ(objs.size(), 1u);
    EXPECT_EQ(objs[0]->LeftMM(), f.page->Sheet().LeftMM() + 5); // the latest edit went along
}

// ---------------------------------------------------------------- pixels

TEST(LabelView, PixelsOfHighlightsRowNumbersFrameAndThumbnails)
{
    Fixture f;
    f.Design(3, QStringLiteral("셋"), true);
    const TXQSheetInfo &i = f.view.SheetInfo();
    const QRgb sheet = Rgb(i.SheetColor);
    f.view.SelectLabel(3);
    QImage img = f.Render("current");
    // The current label: two pixels of $B06306 on its left edge, mid-height.
    const TRect c3 = f.view.CellBox(f.view.SheetRect(), 0, 1);
    // At mid-height the cell's edge is straight, away from its rounded corners.
    const int midY = (c3.Top + c3.Bottom) / 2;
    // The hexadecimal value is in TColor order, blue first: B0 is blue 176, 63 is green 99 and 06
    // is red 6.
    const QRgb C = qRgb(6, 99, 176);
    int highlighted = 0;
    // The five columns round the edge allow for the line lying a pixel to either side, while the
    // count still pins its thickness at exactly 2.
    for (int x = c3.Left - 2; x <= c3.Left + 2; ++x)
        highlighted += img.pixel(x, midY) == C;
    EXPECT_EQ(highlighted, 2);
    // Another label keeps its one black pixel.
    const TRect c5 = f.view.CellBox(f.view.SheetRect(), 0, 2);
    int black = 0, blue = 0;
    for (int x = c5.Left - 2; x <= c5.Left + 2; ++x) {
        black += img.pixel(x, (c5.Top + c5.Bottom) / 2) == qRgb(0, 0, 0);
        blue += img.pixel(x, (c5.Top + c5.Bottom) / 2) == C;
    }
    EXPECT_EQ(black, 1);
    EXPECT_EQ(blue, 0);
    // The thumbnail at the cell's corner.
    const QImage &thumb = f.page->LabelImage(3);
    ASSERT_FALSE(thumb.isNull());
    int same = 0, inked = 0;
    // The 3 pixels left out on each side keep the highlighted edge out of the comparison.
    for (int y = 3; y < thumb.height() - 3; ++y)
        for (int x = 3; x < thumb.width() - 3; ++x)
            if (thumb.pixel(x, y) != sheet) {
                ++inked;
                same += img.pixel(c3.Left + x, c3.Top + y) == thumb.pixel(x, y);
            }
    EXPECT_GT(inked, 20);
    EXPECT_EQ(same, inked);

    // Row numbers beside rows 1, 3, 5, 7 (the left margin is narrow: inside the cell).
    auto inkBeside = [&](const QImage &im, int row) {
        // Counts dark pixels in a window 10 wide and 9 high near the top left of the row's first
        // cell, starting far enough in to miss the outline.
        const TRect b = f.view.CellBox(f.view.SheetRect(), 0, row);
        int n = 0;
        for (int y = b.Top + 3; y < b.Top + 12; ++y)
            for (int x = b.Left + 4; x < b.Left + 14; ++x)
                n += qGray(im.pixel(x, y)) < 128;
        return n;
    };
    // Label 3 has a thumbnail in the second row, where no number is expected. Its ink would be
    // counted as one, so thumbnails are switched off.
    f.view.SetShowLabelImage(false);
    img = f.Render("rows");
    // The row counts from 0 here, so the even values are the rows 1, 3, 5 and 7.
    for (int row = 0; row < 8; ++row)
        EXPECT_EQ(inkBeside(img, row) > 0, row % 2 == 0) << row;

    // The master layer: a red frame round the label area, no current label.
    f.view.SelectLabel(0);
    EXPECT_EQ(f.page->CurrentLabel(), 0);
    img = f.Render("master");
    const TRect first = f.view.CellBox(f.view.SheetRect(), 0, 0);
    int red = 0;
    for (int x = first.Left - 2; x <= first.Left + 2; ++x)
        red += img.pixel(x, (first.Top + first.Bottom) / 2) == qRgb(255, 0, 0);
    EXPECT_EQ(red, 2);
    // With the master layer shown, label 3 must have lost the highlight it had in the first
    // picture.
    for (int x = c3.Left - 2; x <= c3.Left + 2; ++x)
        EXPECT_NE(img.pixel(x, midY), C);
}

TEST(LabelView, MixedLabelsAreHitFromThePaintedSheet)
{
    TXQSheetInfo i = A4Labels2By(8);
    MakeTwoMixedLabels(i);
    Fixture f(i);
    EXPECT_EQ(f.view.MixedLabelCnt(), 2);
    // Painting comes first: the hit areas are taken from the painted sheet, and the list checked
    // next must hold both labels before points are looked up.
    f.Render("mixed");
    ASSERT_EQ(f.view.FaryMixLBLInfo().size(), 2);
    // The scale from sheet millimetres to view pixels, so the points below can be given in
    // millimetres.
    const long double s = f.view.SheetRect().s;
    EXPECT_EQ(f.view.GetMixLabelAt(int(50 * s), int(45 * s)), 1);
    EXPECT_EQ(f.view.GetMixLabelAt(int(130 * s), int(180 * s)), 2);
    // A miss is 0 here, but -1 from GetLabelAt.
    EXPECT_EQ(f.view.GetMixLabelAt(int(5 * s), int(5 * s)), 0);
    EXPECT_EQ(f.view.GetLabelAt(int(5 * s), int(5 * s)), -1);

    // A label whose items are not numbers switches nothing and says so once.
    f.view.SelectLabel(2);
    EXPECT_EQ(f.page->CurrentLabel(), 2);
    // Label 2 is 60 mm wide and label 1 is 80, so the width shows which of the two the page really
    // took.
    EXPECT_EQ(f.page->Sheet().WidthMM(), 60);
    f.view.SelectLabel(1);
    TXQSheetInfo bad = f.page->SheetInfo();
    // Items are separated by slashes, one per label: label 1 keeps its 80 and label 2 gets a text
    // that is no number.
    bad.MixLBLInfo.Width = QStringLiteral("80/abc/");
    labeltest::PutSheetInfo(*f.page, bad, f.page->MixLblNo());
    f.view.SelectLabel(2);
    EXPECT_EQ(f.page->CurrentLabel(), 1);
    EXPECT_EQ(f.runner.messages.size(), 1);
    // The refused switch must leave the sheet's size alone too, not only the label number.
    EXPECT_EQ(f.page->Sheet().WidthMM(), 80);
}

// ---------------------------------------------------------------- operations

TEST(LabelViewOperations, CutPasteThenPasteAgainCopies)
{
    Fixture f;
    f.Design(2, QStringLiteral("둘"));
    // File and thumbnail are taken before the cut, because label 2 no longer has them after the
    // paste.
    const QByteArray two = ReadAll(f.page->LayerFileName(2));
    const QImage thumb = f.page->LabelImage(2);
    f.RightClick(2);
    f.view.Cut();
    f.RightClick(5);
    // A waiting cut gives an empty label the same state as a waiting copy.
    EXPECT_EQ(f.view.PopupMenuState(), 2);
    f.view.Paste();
    EXPECT_TRUE(f.runner.messages.isEmpty());
    EXPECT_EQ(Flagged(*f.page), (QVector<int>{5}));
    EXPECT_EQ(ReadAll(f.page->LayerFileName(5)), two);
    EXPECT_EQ(f.page->LabelImage(5), thumb);
    EXPECT_EQ(f.page->CurrentLabel(), 5);
    EXPECT_EQ(PageCaptions(*f.page), (QStringList{QStringLiteral("둘")}));

    f.RightClick(7);
    EXPECT_EQ(f.view.PopupMenuState(), 2);
    f.view.Paste();
    // The first paste used up the cut. The second one takes the design from 5 and leaves it there,
    // so both 5 and 7 are designed.
    EXPECT_EQ(Flagged(*f.page), (QVector<int>{5, 7}));
    EXPECT_EQ(f.LabelCaptions(5), (QStringList{QStringLiteral("둘")}));
    EXPECT_EQ(f.LabelCaptions(7), (QStringList{QStringLiteral("둘")}));
}

TEST(LabelViewOperations, PastingOnADesignAsksAndNoKeepsIt)
{
    Fixture f;
    f.Design(3, QStringLiteral("셋"));
    f.Design(4, QStringLiteral("넷"));
    const QByteArray four = ReadAll(f.page->LayerFileName(4));
    f.RightClick(3);
    f.view.Copy();
    f.RightClick(4);
    f.answer = mrNo;
    f.view.Paste();
    ASSERT_EQ(f.runner.messages.size(), 1);
    const MessageRequest &q = f.runner.messages[0];
    // The full wording, title, buttons and icon are pinned here. The other tests compare only the
    // text by its number.
    EXPECT_EQ(q.text, QStringLiteral("복사하고자 하는 위치에 편집내용이 있습니다.\r\n기존내용을 무시하고 덮어쓰시겠습니까?"));
    EXPECT_EQ(q.caption, QStringLiteral("질의"));
    EXPECT_EQ(q.buttons, TMsgButtons::YesNo);
    EXPECT_EQ(q.icon, TMsgIcon::Question);
    EXPECT_EQ(ReadAll(f.page->LayerFileName(4)), four);
    EXPECT_EQ(f.LabelCaptions(4), (QStringList{QStringLiteral("넷")}));
    f.answer = mrYes;
    // A refusal does not drop the copy: the same paste works again without another Copy().
    f.view.Paste();
    EXPECT_EQ(f.LabelCaptions(4), (QStringList{QStringLiteral("셋")}));
}

TEST(LabelViewOperations, MarkedLabelsArePastedUpToTheLastSlot)
{
    Fixture f(A4Labels2By(4));
    f.Design(1, QStringLiteral("하나"));
    f.Design(2, QStringLiteral("둘"));
    f.Design(3, QStringLiteral("셋"));
    f.Click(1);
    f.Click(2, Qt::ControlModifier);
    f.Click(3, Qt::ControlModifier);
    f.Send(QEvent::MouseButtonPress, 3, Qt::RightButton, Qt::RightButton);
    f.Send(QEvent::MouseButtonRelease, 3, Qt::RightButton, Qt::NoButton);
    EXPECT_EQ(Marks(f.view.Selects()), (QVector<int>{1, 2, 3})); // kept for the popup
    f.view.Copy();
    f.RightClick(7);
    f.view.Paste();
    // The marks 1, 2 and 3 would go to 7, 8 and 9, but this sheet ends at 8, so the third is left
    // out.
    EXPECT_EQ(Flagged(*f.page), (QVector<int>{1, 2, 3, 7, 8}));
    EXPECT_EQ(f.LabelCaptions(7), (QStringList{QStringLiteral("하나")}));
    EXPECT_EQ(f.LabelCaptions(8), (QStringList{QStringLiteral("둘")}));
}

TEST(LabelViewOperations, OverlappingPastesAndDropsKeepEveryDesign)
{
    {
        // Marks 1, 2, 3 pasted at 2.
        Fixture f(A4Labels2By(4));
        f.Design(1, QStringLiteral("하나"));
        f.Design(2, QStringLiteral("둘"));
        f.Design(3, QStringLiteral("셋"));
        f.Click(1);
        f.Click(2, Qt::ControlModifier);
        f.Click(3, Qt::ControlModifier);
        f.Send(QEvent::MouseButtonPress, 3, Qt::RightButton, Qt::RightButton);
        f.Send(QEvent::MouseButtonRelease, 3, Qt::RightButton, Qt::NoButton);
        f.view.Copy();
        f.RightClick(2);
        f.view.Paste();
        // Slots 2 and 3 both hold designs, yet the question comes only once for the whole paste.
        EXPECT_EQ(f.Questions(), (QStringList{GetLangText(34)}));
        EXPECT_EQ(f.LabelCaptions(1), (QStringList{QStringLiteral("하나")}));
        EXPECT_EQ(f.LabelCaptions(2), (QStringList{QStringLiteral("하나")}));
        // Slot 3 must get what 2 held before the paste. Copying 1 to 2 and then 2 to 3 from the
        // files as they stand would put the first design in both.
        EXPECT_EQ(f.LabelCaptions(3), (QStringList{QStringLiteral("둘")}));
        EXPECT_EQ(f.LabelCaptions(4), (QStringList{QStringLiteral("셋")}));
    }
    {
        // Marks 1, 2, 4 dragged (Shift keeps them) from 4 and dropped on 3.
        Fixture f(A4Labels2By(4));
        f.Design(1, QStringLiteral("하나"));
        f.Design(2, QStringLiteral("둘"));
        f.Design(4, QStringLiteral("넷"));
        f.Click(1);
        f.Click(2, Qt::ControlModifier);
        f.Click(4, Qt::ControlModifier);
        f.Drag(4, 3, Qt::ShiftModifier);
        // Slot 4 holds a design, but it is one of the marks being moved away, so nothing is lost
        // and nothing is asked.
        EXPECT_TRUE(f.runner.messages.isEmpty());
        // The marks close up into consecutive slots in their own order, starting at the drop: 1 to
        // 3, 2 to 4 and 4 to 5.
        EXPECT_EQ(Flagged(*f.page), (QVector<int>{3, 4, 5}));
        EXPECT_EQ(f.page->CurrentLabel(), 5); // the dragged label, followed
        EXPECT_EQ(f.LabelCaptions(3), (QStringList{QStringLiteral("하나")}));
        EXPECT_EQ(f.LabelCaptions(4), (QStringList{QStringLiteral("둘")}));
        EXPECT_EQ(f.LabelCaptions(5), (QStringList{QStringLiteral("넷")}));
    }
}

// The label shown holds no design: marks dropped with it move nothing of
// it, so the page stays on it, and the label its turn would have landed on
// keeps its own design, shown nowhere empty.
TEST(LabelViewOperations, AShownLabelWithoutADesignStaysWhereItIs)
{
    Fixture f(A4Labels2By(4));
    f.Design(1, QStringLiteral("하나"));
    f.Design(3, QStringLiteral("셋"));
    // Label 5 shown and marked, label 1 Shift-dragged onto 2: 1 goes to 2,
    // and 5 would go to 3.
    f.Click(5);
    f.Drag(1, 2, Qt::ShiftModifier);
    EXPECT_EQ(f.page->CurrentLabel(), 5);
    EXPECT_EQ(f.page->ObjectCount(), 0);
    // Only 1 moved, to 2. Label 3 still has its own design, though it was the second slot in turn.
    EXPECT_EQ(Flagged(*f.page), (QVector<int>{2, 3}));
    EXPECT_EQ(f.LabelCaptions(2), (QStringList{QStringLiteral("하나")}));
    EXPECT_EQ(f.LabelCaptions(3), (QStringList{QStringLiteral("셋")}));
}

TEST(LabelViewOperations, ApplyAllAndDelete)
{
    Fixture f(A4Labels2By(4));
    f.Design(3, QStringLiteral("셋"));
    f.view.SelectLabel(3);
    f.view.ApplyAll(true);
    // Labels 1 and 2 and 4 to 8 were empty, so nothing would be overwritten and no question is
    // needed.
    EXPECT_TRUE(f.runner.messages.isEmpty());
    // Every label, but not the master layer: a copy there would show each
    // object twice on every label.
    EXPECT_EQ(Flagged(*f.page), (QVector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    for (int t = 1; t <= 8; ++t)
        EXPECT_EQ(ReadAll(f.page->LayerFileName(t)), ReadAll(f.page->LayerFileName(3))) << t;
    EXPECT_FALSE(QFile::exists(f.page->LayerFileName(0)));
    f.view.SelectLabel(5);
    EXPECT_EQ(f.page->ObjectCount(), 1);

    // Now others have designs: it asks text 35; No stops.
    f.answer = mrNo;
    f.view.ApplyAll(true);
    EXPECT_EQ(f.Questions(), (QStringList{GetLangText(35)}));

    // Delete of the current label: text 36, then only the master objects.
    Fixture g(A4Labels2By(4));
    // The second fixture's runner is now the one in force, so the questions below are collected in
    // g and not in f.
    g.page->FollowShownLabel(1);
    // The rectangle goes on layer 1, while the text comes later on layer 10001. Deleting the label
    // has to remove only the text.
    g.page->SetCurrentLayer(1);
    g.page->CreateToDesigner = true;
    g.page->CreateObject(otRect)->SetObjectBounds(g.page->Sheet().LeftMM() + 1, g.page->Sheet().TopMM() + 1, 5, 5);
    ASSERT_TRUE(g.page->CurrentLabelToTempClipFile());
    g.page->SetCurrentLayer(10001);
    g.Design(1, QStringLiteral("하나"));
    // Cleared so that the last check shows the deletion itself setting the flag.
    g.page->SetModified(false);
    g.RightClick(1);
    g.answer = mrNo;
    g.view.Delete();
    EXPECT_TRUE(g.page->LabelDesigned(1));
    g.answer = mrYes;
    g.view.Delete();
    // One question for each Delete(): the refused one and the accepted one.
    EXPECT_EQ(g.Questions(), (QStringList{GetLangText(36), GetLangText(36)}));
    EXPECT_FALSE(g.page->LabelDesigned(1));
    // PageCaptions is used directly because LabelCaptions would filter out "#4", the very
    // rectangle that must survive.
    EXPECT_EQ(PageCaptions(*g.page), (QStringList{QStringLiteral("#4")}));
    EXPECT_TRUE(g.page->Modified());
}

TEST(LabelViewOperations, ALabelCopiedOnOnePageIsPastedOnAnother)
{
    QTemporaryDir dir;
    Fixture f;
    f.Design(1, QStringLiteral("첫 페이지"));
    TXQDesigner *two = f.doc.CreateXQDesigner(1, 420);
    two->ApplySheetRecord(SheetOf(A4Labels2By(8)));
    two->CreateLabelImage = true;
    // This view is set up by hand, since a second Fixture would bring a document of its own and
    // the two pages have to share one.
    TXQPvLabel view2;
    view2.SetDesigner(two);
    view2.show();
    view2.SyncFromDesigner();

    // What the main window does around Copy on page 1 ...
    const QString clip = dir.filePath(QStringLiteral("k_copy000.$$$"));
    f.RightClick(1);
    ASSERT_TRUE(f.page->SaveLayerToClipFile(clip, -2));
    f.view.Copy();
    // ... and around Paste on page 2.
    TXQLabelCopy copied;
    // The page is counted from 0, so this is a copy from the first page.
    copied.Start(0, clip);
    const QPoint at = [&] {
        // Column 0, row 1 is slot 3, which the check after the click confirms.
        const TRect b = view2.CellBox(view2.SheetRect(), 0, 1);
        return QPoint((b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2);
    }();
    for (auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent e(type, at, view2.mapToGlobal(at), Qt::RightButton,
                      type == QEvent::MouseButtonPress ? Qt::RightButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&view2, &e);
    }
    ASSERT_EQ(view2.RightClickedLabelNo(), 3);
    view2.Paste(copied);
    EXPECT_EQ(two->CurrentLabel(), 3);
    EXPECT_EQ(PageCaptions(*two), (QStringList{QStringLiteral("첫 페이지")}));
    EXPECT_TRUE(two->LabelDesigned(3));
    // The page showed the text above. Reading the file as well proves that the paste was stored
    // and not only displayed.
    std::vector<std::unique_ptr<TXQGraphic>> objs;
    ASSERT_TRUE(two->ListFromTempClipFile(objs, 3, false));
    EXPECT_EQ(Captions(objs), (QStringList{QStringLiteral("첫 페이지")}));
    // The paste is over: loading labels again reads the copy nowhere more.
    view2.SelectLabel(4);
    EXPECT_TRUE(PageCaptions(*two).isEmpty());
    view2.SelectLabel(3);
    EXPECT_EQ(PageCaptions(*two), (QStringList{QStringLiteral("첫 페이지")}));
}

TEST(LabelViewOperations, ACopyWhoseFileIsGoneLeavesTheLabelPastedOnAsItWas)
{
    // A label copied on page 2 of a document closed since: its file went
    // with that document's folder.
    QTemporaryDir dir;
    TXQLabelCopy copied;
    // No file is ever made at this path, which stands for a copy that has vanished.
    copied.Start(1, dir.filePath(QStringLiteral("k_copy000.$$$")));
    // Run once with label 3 not yet shown, so that the right click loads it, and once with it
    // already current.
    for (const bool shown : {false, true}) {
        Fixture f;
        f.Design(3, QStringLiteral("셋"));
        if (shown)
            f.view.SelectLabel(3);
        f.RightClick(3);
        f.view.Paste(copied);
        EXPECT_TRUE(f.page->LabelDesigned(3)) << shown;
        EXPECT_EQ(f.LabelCaptions(3), (QStringList{QStringLiteral("셋")})) << shown;
    }
}

// A copy whose file became a FIFO or a link to /dev/zero before the paste:
// the paste neither waits nor reads without end, and says why.
TEST(LabelViewOperations, ACopyWhoseFileIsNoLongerAFileIsRefusedWithItsReason)
{
    QTemporaryDir dir;
    for (const auto kind : {testsupport::NamedKind::Fifo, testsupport::NamedKind::LinkToDevZero}) {
        const QString path = dir.filePath(QStringLiteral("k_copy%1.$$$").arg(int(kind)));
        // Puts the special file in place before the copy is registered under its name.
        ASSERT_TRUE(testsupport::MakeNamed(kind, path));
        TXQLabelCopy copied;
        copied.Start(1, path);
        Fixture f;
        f.Design(3, QStringLiteral("셋"));
        f.RightClick(4);
        {
            // Lives only as long as the paste. Opening a FIFO for reading normally blocks until a
            // writer opens it, so a paste that opened it without checking would hang here.
            const testsupport::FifoWaitEnder ender(path);
            f.view.Paste(copied);
        }
        // Exactly one message, with the same text for both kinds of file.
        ASSERT_EQ(f.runner.messages.size(), 1) << int(kind);
        EXPECT_EQ(f.runner.messages[0].text,
                  QStringLiteral("라벨 디자인을 읽지 못했습니다.\n일반 파일이 아니어서 열 수 없습니다."));
        EXPECT_EQ(f.LabelCaptions(3), (QStringList{QStringLiteral("셋")}));
    }
}

TEST(LabelViewOperations, AFailedCopyLeavesTheTargetAsItWas)
{
    Fixture f;
    f.Design(2, QStringLiteral("둘"));
    f.Design(4, QStringLiteral("넷"));
    const QByteArray four = ReadAll(f.page->LayerFileName(4));
    const QImage thumb4 = f.page->LabelImage(4);
    // The target's name is taken by a folder: the copy cannot land.
    f.Design(6, QStringLiteral("여섯"));
    f.page->EmptyLabel(6);
    QFile::remove(f.page->LayerFileName(6));
    // A folder now has the layer file's name, so no file can be written there. The flag was
    // cleared before, so label 6 still counts as empty.
    QDir().mkpath(f.page->LayerFileName(6));
    f.RightClick(2);
    f.view.Copy();
    f.RightClick(6);
    f.view.Paste();
    EXPECT_FALSE(f.page->LabelDesigned(6));
    ASSERT_EQ(f.runner.messages.size(), 1);
    EXPECT_EQ(f.runner.messages[0].icon, TMsgIcon::Error);
    // The same failure through the page itself, without the view: MoveLabel reports it by
    // returning false, and the flag stays unset.
    EXPECT_FALSE(f.page->MoveLabel(2, 6, true));
    EXPECT_FALSE(f.page->LabelDesigned(6));
    // Label 4 took no part in either attempt, and its file and thumbnail must be unchanged.
    EXPECT_EQ(ReadAll(f.page->LayerFileName(4)), four);
    EXPECT_EQ(f.page->LabelImage(4), thumb4);
}

TEST(LabelViewOperations, TheDocumentKeepsTheDesignsOnTheirSlots)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("labels.dgf"));
    {
        Fixture f(A4Labels2By(4));
        f.Design(1, QStringLiteral("하나"));
        f.Design(2, QStringLiteral("둘"));
        f.RightClick(2);
        f.view.Cut();
        f.RightClick(5);
        f.view.Paste();
        f.Drag(1, 7, Qt::ControlModifier);
        // Stores what the page shows before the document is saved, so the label currently open is
        // included.
        ASSERT_TRUE(f.page->CurrentLabelToTempClipFile());
        ASSERT_TRUE(f.doc.SaveToLumitraFile(path)) << f.doc.LastError().toStdString();
    }
    // The first document is gone by now, so the designs can only come from the saved file.
    TXQDesignDocument back;
    ASSERT_TRUE(back.LoadFromLumitraFile(path)) << back.LastError().toStdString();
    TXQDesigner *page = back.CurrentPage();
    // Label 2 was cut to 5, and 1 was copied to 7 and kept.
    EXPECT_EQ(Flagged(*page), (QVector<int>{1, 5, 7}));
    // Only the first element names its type. The others are converted to the same pair of number
    // and UTF-8 text.
    for (auto [slot, caption] : {std::pair{1, "하나"}, {5, "둘"}, {7, "하나"}}) {
        std::vector<std::unique_ptr<TXQGraphic>> objs;
        ASSERT_TRUE(page->ListFromTempClipFile(objs, slot, false));
        EXPECT_EQ(Captions(objs), (QStringList{QString::fromUtf8(caption)})) << slot;
    }
}

}  // namespace labelview_test
