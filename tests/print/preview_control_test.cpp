// The preview control: defaults, zoom and fit, paper sizes, navigation,
// events, printers and the mouse on the page image.
#include "preview_helpers.h"
#include "print_test_helpers.h"

#include "Numbers.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>

using namespace previewtest;

namespace {

// Checks one preview control at a time, using a fresh control, event log and scripted modal runner
// per test. A test drives the control through its public calls or through synthetic mouse events
// sent to its page image, then compares the resulting state with fixed numbers. Watch connects the
// log to the control's events, and tests call it only after their preparation so that setup events
// stay out of the expected lists. Error messages land in the runner instead of opening a dialog,
// so tests can count them and read their text.
class ControlTest : public ::testing::Test {
protected:
    // The pixel sizes expected below are worked out at 96 pixels per inch. The fatal assertion
    // keeps a test body from running at another resolution, where its numbers would not hold.
    void SetUp() override { ASSERT_EQ(ScreenPixelsPerInch(), 96); }
    ScriptedModalRunner runner;
    // Member order matters: the runner exists before the scope refers to it, and both outlive the
    // control, which is destroyed first.
    ScopedModalRunner scope{runner};
    TXQPPreview p;
    EventLog log;
};

TEST_F(ControlTest, Defaults)
{
    EXPECT_EQ(p.NumPages(), 1);
    EXPECT_EQ(p.CurrentPage(), 1);
    EXPECT_EQ(p.Zoom(), 20);
    EXPECT_EQ(p.ZoomIncrement(), 10);
    EXPECT_EQ(p.MaxZoom(), 100);
    EXPECT_EQ(p.MinZoom(), 10);
    EXPECT_EQ(p.Orientation(), XQPPortrait);
    EXPECT_EQ(p.PaperSize(), A4);
    EXPECT_EQ(p.PageWidth().AsUnits(), 21000);
    EXPECT_EQ(p.PageHeight().AsUnits(), 29700);
    EXPECT_EQ(p.PrintBorder().AsUnits(), 1200);
    EXPECT_EQ(p.PrintCopies(), 1);
    EXPECT_EQ(p.PagesPerSheet(), XQPOnePage);
    EXPECT_TRUE(p.Title().isEmpty());
    EXPECT_TRUE(p.ClippingEnabled);
    EXPECT_FALSE(p.ClippingInner);
    EXPECT_FALSE(p.ClippingOuter);
    EXPECT_FALSE(p.BackgroundPrint);
    EXPECT_EQ(p.PreviewState(), XQPIdle);
    EXPECT_EQ(p.DrawState(), dsPreview);
    EXPECT_EQ(p.GraphicPrintMode(), 0);
    EXPECT_EQ(p.Version(), 2.12L);
    EXPECT_EQ(p.TextFileFont().Name(), QStringLiteral("Arial"));
    EXPECT_EQ(p.TextFileFont().Size(), 12);
    EXPECT_EQ(p.size(), QSize(297, 210));
    EXPECT_EQ(p.PageImage()->Gutter(), 20);
    EXPECT_TRUE(p.Options().AllowPanning && p.Options().AllowDragZoom && p.Options().AllowMouseZoom &&
                p.Options().CenterOnMouseZoom);
    // These two setters leave the options as they were: the getters still return color and no
    // dithering afterwards.
    p.Options().SetPrintColor(XQPMonochrome);
    p.Options().SetDitherType(XQPFine);
    EXPECT_EQ(p.Options().PrintColor(), XQPColor);
    EXPECT_EQ(p.Options().DitherType(), XQPNone);
    // The A4 page at zoom 20: shadow + round(8.268 x 96 x 0.2) + 40.
    EXPECT_EQ(p.PageImage()->width(), 3 + 199);
    EXPECT_EQ(p.Header()->Font().Size(), 12);
    EXPECT_TRUE(p.Header()->ShowLine());
    EXPECT_TRUE(p.Footer()->Visible());
}

TEST_F(ControlTest, ZoomIsClampedAndAnnouncedBeforeItChanges)
{
    Watch(p, log);
    // 150 is cut to the maximum of 100 and 5 raised to the minimum of 10. SetZoom(10) then asks
    // for the zoom already in force and logs nothing, so four calls give three entries. Each entry
    // holds the old zoom, the clamped new one and what Zoom() returns inside the handler, which is
    // still the old value.
    p.SetZoom(150);
    p.SetZoom(5);
    p.SetZoom(10);
    p.ZoomIn();
    EXPECT_EQ(log.entries, (QStringList{QStringLiteral("Zoom(20,100,now 20)"), QStringLiteral("Zoom(100,10,now 100)"),
                                        QStringLiteral("Zoom(10,20,now 10)")}));
    EXPECT_EQ(p.Zoom(), 20);
    // Message 0 marks the control busy and message 1 releases it. A zoom requested in between is
    // dropped, not queued, so it has to be asked for again.
    p.ThumbNailMessage(0);
    p.SetZoom(50);
    EXPECT_EQ(p.Zoom(), 20) << "a busy control drops the zoom";
    p.ThumbNailMessage(1);
    p.SetZoom(50);
    EXPECT_EQ(p.Zoom(), 50);
    // 21000 units are 793.7 pixels at full size and 397 at zoom 50, so the image is 3 + 397 + 40 =
    // 440 wide. The 40 is the gutter of 20 on both sides.
    EXPECT_EQ(p.PageImage()->width(), 3 + static_cast<int>(Round(21000 / 2540.0L * 96 * 0.5L)) + 40);
}

TEST_F(ControlTest, FitRules)
{
    p.resize(840, 600);
    // Raises the limit so that clamping to the default maximum of 100 cannot hide a wrong fit
    // result.
    p.SetMaxZoom(500);
    EXPECT_EQ(p.CalcFitWidthZoom(), 100);
    p.FitWidth();
    // FitWidth settles 5 below the calculated 100, while FitHeight and FitWholePage use the
    // calculated value unchanged.
    EXPECT_EQ(p.Zoom(), 95);
    // 600 less two gutters leaves 560 pixels for a page 1122.5 pixels high: 49.89, truncated to 49
    // so the page never exceeds the space.
    EXPECT_EQ(p.CalcFitHeightZoom(), static_cast<int>(Trunc(560 / (29700 / 2540.0L * 96) * 100)));
    p.FitWholePage();
    EXPECT_EQ(p.Zoom(), std::min(p.CalcFitWidthZoom(), p.CalcFitHeightZoom()));
    p.FitHeight();
    EXPECT_EQ(p.Zoom(), p.CalcFitHeightZoom());
}

TEST_F(ControlTest, PaperSizesInBothOrientations)
{
    struct Case {
        TXQPPaperSize size;
        int w, h;
    } cases[] = {{A3, 29700, 42000}, {A4, 21000, 29700}, {A5, 14800, 21000}, {A6, 10500, 14800},
                 {B4, 25700, 36400}, {B5, 17600, 25000}, {C5, 16200, 22900}, {Legal, 21590, 35560},
                 {Letter, 21590, 27940}};
    for (const Case &k : cases) {
        // The previous round left the control in landscape, so portrait has to be restored before
        // the sizes are compared.
        p.SetOrientation(XQPPortrait);
        p.SetPaperSize(k.size);
        EXPECT_EQ(p.PaperSize(), k.size);
        EXPECT_EQ(p.PageWidth().AsUnits(), k.w) << k.size;
        EXPECT_EQ(p.PageHeight().AsUnits(), k.h) << k.size;
        p.SetOrientation(XQPLandscape);
        EXPECT_EQ(p.PageWidth().AsUnits(), k.h) << k.size;
        EXPECT_EQ(p.PageHeight().AsUnits(), k.w) << k.size;
        p.SetPaperSize(k.size);
        EXPECT_EQ(p.PageWidth().AsUnits(), k.h) << "landscape is kept, " << k.size;
    }
    // These fields give the size used for Custom, in millimeters: 90 becomes 9000 units of 1/100
    // mm and 50.5 becomes 5050.
    p.FTjCWidth = 90;
    p.FTjCHeight = 50.5L;
    p.SetOrientation(XQPPortrait);
    Watch(p, log);
    p.SetPaperSize(Custom);
    EXPECT_EQ(p.PageWidth().AsUnits(), 9000);
    EXPECT_EQ(p.PageHeight().AsUnits(), 5050);
    EXPECT_TRUE(log.entries.contains(QStringLiteral("PageSizeChange")));
    // An explicit size also switches the paper to Custom. 4 inches are 4 x 2540 = 10160 units.
    p.SetPageSize(4, 6, XQPInches);
    EXPECT_EQ(p.PaperSize(), Custom);
    EXPECT_EQ(p.PageWidth().AsUnits(), 10160);
}

TEST_F(ControlTest, NavigationFiresTwiceAndDoesNothingAtTheEnds)
{
    p.NewPage();
    p.NewPage();
    // Any QObject can be the thumbnail receiver; the control itself serves here so that the Thumb
    // notification gets logged.
    p.SetThumbNails(&p);
    Watch(p, log);
    // Two NewPage calls left page 3 of 3 current, so there is no next page and no event.
    p.NextPage();
    EXPECT_TRUE(log.entries.isEmpty()) << log.entries.join(' ').toStdString();
    p.PreviousPage();
    EXPECT_EQ(log.entries, (QStringList{QStringLiteral("PageChange(2)"), QStringLiteral("PageChange(2)"),
                                        QStringLiteral("Thumb(1)")}));
    log.entries.clear();
    p.FirstPage();
    p.PreviousPage();
    p.FirstPage();
    // The move from page 2 to page 1 accounts for all three entries; the two calls made on page 1
    // add none.
    EXPECT_EQ(log.entries.size(), 3);
    EXPECT_EQ(p.CurrentPage(), 1);
    p.LastPage();
    EXPECT_EQ(p.CurrentPage(), 3);
    EXPECT_TRUE(runner.messages.isEmpty());
}

TEST_F(ControlTest, PageOutOfRangeKeepsTheShownPage)
{
    p.NewPage();
    p.SetCurrentPage(1);
    TXQPPage *shown = p.CurrentPageObject();
    // Only two pages exist. The error is reported and the page object stays the same one, so
    // pointers to it and further recording remain valid.
    p.SetCurrentPage(3);
    ASSERT_EQ(runner.messages.size(), 1);
    EXPECT_EQ(runner.messages[0].text, QStringLiteral("TXQPPreview Error...\n\nPage is out of range."));
    EXPECT_EQ(p.CurrentPageObject(), shown);
    EXPECT_EQ(p.CurrentPage(), 1);
    p.SetCurrentPage(0);
    EXPECT_EQ(p.CurrentPage(), 1);
    // Recording still goes to the page shown.
    p.Canvas()->Rectangle(0, 0, 1, 1, XQPMillimeters);
    EXPECT_EQ(shown->Objects().size(), 1u);
}

TEST_F(ControlTest, ClearSequence)
{
    p.NewPage();
    p.NewPage();
    Watch(p, log);
    p.Clear();
    // Clear comes last, after the fresh page has been announced by PageChange(1) and NewPage.
    EXPECT_EQ(log.entries, (QStringList{QStringLiteral("CanvasChange(control)"), QStringLiteral("CanvasChange(control)"),
                                        QStringLiteral("CanvasChange(control)"), QStringLiteral("PageChange(1)"),
                                        QStringLiteral("NewPage"), QStringLiteral("Clear")}));
    EXPECT_EQ(p.NumPages(), 1);
}

TEST_F(ControlTest, PrinterIndexOutOfRangeAndBinsKeepTheDocument)
{
    p.SetPrinterIndex(-1);
    // The size of the list is the first index past its end, so both sides of the range are tried,
    // with one message each.
    p.SetPrinterIndex(static_cast<int>(p.Printers().size()));
    ASSERT_EQ(runner.messages.size(), 2);
    EXPECT_EQ(runner.messages[0].text, QStringLiteral("TXQPPreview Error...\n\nPrinter index is out of range."));
    p.NewPage();
    p.Canvas()->Rectangle(0, 0, 1, 1, XQPMillimeters);
    // Reading the bins must neither add to the list on a second call nor disturb the recorded
    // pages.
    const QStringList bins = p.PrinterBins();
    EXPECT_EQ(p.PrinterBins(), bins) << "reading twice lists each bin once";
    EXPECT_EQ(p.NumPages(), 2);
    EXPECT_EQ(p.CurrentPageObject()->Objects().size(), 1u);
}

TEST_F(ControlTest, PrinterPageSizeFollowsTheOrientation)
{
    TXQPImageTarget target(1181, 1772, 300); // 100 x 150 mm
    p.SetPrintTarget(&target);
    p.SetOrientation(XQPLandscape);
    target.SetLandscape(true);
    p.UsePrinterPageSize();
    // 1772 and 1181 pixels at 300 ppi, as 1/100 mm, the longer side across.
    EXPECT_EQ(p.PageWidth().AsUnits(), 15003);
    EXPECT_EQ(p.PageHeight().AsUnits(), 9999);
    EXPECT_EQ(p.PaperSize(), Custom);
}

TEST_F(ControlTest, ThumbnailsAreToldAfterUpdatesAndForgottenWhenGone)
{
    // Allocated on the heap because the test deletes it midway: the control does not own the
    // receiver and must return null once it is gone.
    auto *thumbs = new QObject;
    p.SetThumbNails(thumbs);
    Watch(p, log);
    p.UpdatePreview();
    p.SetOrientation(XQPLandscape);
    EXPECT_EQ(log.entries.filter(QStringLiteral("Thumb")).size(), 3); // update, layout's update, orientation
    delete thumbs;
    EXPECT_EQ(p.ThumbNails(), nullptr);
}

// ---------------------------------------------------------------- mouse

void Send(QWidget *w, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons,
          Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QMouseEvent e(type, QPointF(pos), w->mapToGlobal(QPointF(pos)), button, buttons, mods);
    // sendEvent delivers before it returns, so the event can live on the stack and the result can
    // be checked on the next line.
    QApplication::sendEvent(w, &e);
}

TEST_F(ControlTest, ClickZoomsInAndShiftClickOut)
{
    p.resize(600, 400);
    TXQPPageImage *img = p.PageImage();
    Watch(p, log);
    Send(img, QEvent::MouseButtonPress, QPoint(60, 60), Qt::LeftButton, Qt::LeftButton);
    // The press does the zooming, by one increment from 20 to 30, before the button is released.
    EXPECT_EQ(p.Zoom(), 30);
    Send(img, QEvent::MouseButtonRelease, QPoint(60, 60), Qt::LeftButton, Qt::NoButton);
    Send(img, QEvent::MouseButtonPress, QPoint(60, 60), Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(p.Zoom(), 20);
    Send(img, QEvent::MouseButtonRelease, QPoint(60, 60), Qt::LeftButton, Qt::NoButton, Qt::ShiftModifier);
    p.SetZoom(100);
    log.entries.clear();
    // At the maximum a click changes nothing and announces nothing either.
    Send(img, QEvent::MouseButtonPress, QPoint(60, 60), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(p.Zoom(), 100);
    EXPECT_TRUE(log.entries.filter(QStringLiteral("Zoom")).isEmpty());
    // Within the gutter nothing happens at all.
    Send(img, QEvent::MouseButtonPress, QPoint(10, 60), Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(p.Zoom(), 100);
}

TEST_F(ControlTest, MouseEventsInPixelsAndPageUnits)
{
    // At zoom 100 one image pixel is one screen pixel, which keeps the conversion to page units
    // simple.
    p.SetZoom(100);
    TXQPPageImage *img = p.PageImage();
    // With the mouse actions switched off, the press still raises both events but leaves zoom and
    // cursor alone.
    p.Options().AllowMouseZoom = false;
    p.Options().AllowDragZoom = false;
    p.Options().AllowPanning = false;
    QList<int> px;
    QList<TXQPUnits> units;
    QObject::connect(&p, &TXQPPreview::OnMouseDown, [&](Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) { px << x << y; });
    QObject::connect(&p, &TXQPPreview::OnPageMouseDown,
                     [&](Qt::MouseButton, Qt::KeyboardModifiers, TXQPUnits x, TXQPUnits y) { units << x << y; });
    // The gutter is taken off first: 116 - 20 = 96 pixels is one inch or 2540 units, and 68 - 20 =
    // 48 is half an inch.
    Send(img, QEvent::MouseButtonPress, QPoint(116, 68), Qt::LeftButton, Qt::LeftButton);
    ASSERT_EQ(px, (QList<int>{96, 48}));
    ASSERT_EQ(units.size(), 2);
    EXPECT_EQ(units[0].AsUnits, 2540);
    EXPECT_EQ(units[0].AsMillimeters, 25.4L);
    EXPECT_EQ(units[1].AsUnits, 1270);
    EXPECT_EQ(p.Zoom(), 100);
    EXPECT_EQ(img->CursorState(), XQPCrDefault);
}

TEST_F(ControlTest, CtrlDragZoomsToTheRectangle)
{
    p.resize(600, 400);
    p.SetOrientation(XQPLandscape);
    p.SetPaperSize(A3); // large enough at zoom 20 for a 200 x 150 drag
    TXQPPageImage *img = p.PageImage();
    ASSERT_GT(img->width(), 260);
    ASSERT_GT(img->height(), 210);
    const QPoint a(30, 30), b(230, 180);
    Send(img, QEvent::MouseButtonPress, a, Qt::LeftButton, Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(img->CursorState(), XQPCrDragZoom);
    // With Ctrl the press only starts the drag; the zoom waits for the release.
    EXPECT_EQ(p.Zoom(), 20);
    Send(img, QEvent::MouseMove, QPoint(120, 100), Qt::NoButton, Qt::LeftButton, Qt::ControlModifier);
    Send(img, QEvent::MouseMove, b, Qt::NoButton, Qt::LeftButton, Qt::ControlModifier);
    Send(img, QEvent::MouseButtonRelease, b, Qt::LeftButton, Qt::NoButton, Qt::ControlModifier);
    // factor min(600 / 200, 400 / 150) = 2.667; round(20 x 2.667) = 53
    EXPECT_EQ(p.Zoom(), 53);
    EXPECT_EQ(img->CursorState(), XQPCrDragZoom) << "Ctrl is still held";

    // A Ctrl-click without a drag changes nothing.
    const int before = p.Zoom();
    // Press and release at the same point span an empty rectangle, from which no zoom factor can
    // be formed.
    Send(img, QEvent::MouseButtonPress, QPoint(60, 60), Qt::LeftButton, Qt::LeftButton, Qt::ControlModifier);
    Send(img, QEvent::MouseButtonRelease, QPoint(60, 60), Qt::LeftButton, Qt::NoButton, Qt::ControlModifier);
    EXPECT_EQ(p.Zoom(), before);
}

TEST_F(ControlTest, RightDragPans)
{
    // The window is smaller than the page at zoom 100, so there is something to scroll, and
    // starting at 100 leaves room for the move.
    p.resize(300, 300);
    p.SetZoom(100);
    p.horizontalScrollBar()->setValue(100);
    TXQPPageImage *img = p.PageImage();
    Send(img, QEvent::MouseButtonPress, QPoint(300, 300), Qt::RightButton, Qt::RightButton);
    EXPECT_EQ(img->CursorState(), XQPCrPanning);
    Send(img, QEvent::MouseMove, QPoint(270, 300), Qt::NoButton, Qt::RightButton);
    EXPECT_EQ(p.horizontalScrollBar()->value(), 130) << "30 pixels to the left scrolls 30 to the right";
    Send(img, QEvent::MouseButtonRelease, QPoint(270, 300), Qt::RightButton, Qt::NoButton);
    EXPECT_NE(img->CursorState(), XQPCrPanning);
}

} // namespace
