// Print units, values, tool records, margins and the print layer's error box.
#include "XQPDocument.h"
#include "Numbers.h"
#include "XQPTypes.h"

#include "ModalRunner.h"

#include <gtest/gtest.h>

#include <QWidget>

// Units are hundredths of a millimetre, so an inch is 2540 and a centimetre 1000. The cases aim at
// ties: 0.125 mm is 12.5 units and becomes 12, while 0.375 mm is 37.5 and becomes 38. Both inputs
// are exact in binary, so the tie is real and plain rounding away from zero would fail the first.
// The negative tie, -2.5, goes to -2.
TEST(XQPUnits, MeasuresBecomeUnitsRoundedHalfToEven)
{
    struct Case {
        long double x;
        TXQPMeasurement m;
        int units;
    } cases[] = {
        {1, XQPInches, 2540},        {1, XQPCentimeters, 1000},   {0.125L, XQPMillimeters, 12},
        {0.375L, XQPMillimeters, 38}, {-0.5L, XQPMillimeters, -50}, {2.5L, XQPUnits, 2},
        {3.5L, XQPUnits, 4},          {-2.5L, XQPUnits, -2},       {0.005L, XQPCentimeters, 5},
    };
    for (const Case &c : cases)
        EXPECT_EQ(UnitsToValue(c.x, c.m), c.units) << static_cast<double>(c.x) << " in " << int(c.m);
    // An unknown measure counts as units.
    EXPECT_EQ(UnitsToValue(7.4L, static_cast<TXQPMeasurement>(9)), 7);
}

TEST(XQPUnits, ConversionsOfUnits)
{
    EXPECT_EQ(UnitsToInches(2540), 1.0L);
    // The comparison is exact, so the result must be the same long double as the literal. Where
    // long double is wider than double, a detour through double would not equal 12.34L.
    EXPECT_EQ(UnitsToMillimeters(1234), 12.34L);
    EXPECT_EQ(UnitsToCentimeters(1500), 1.5L);
    // 2540 units are one inch, so the pixel count equals the resolution passed in.
    EXPECT_EQ(UnitsToScreenPixels(2540, 96), 96);
    EXPECT_EQ(UnitsToScreenPixels(2540, 120), 120);
    // Device mapping: a quarter millimetre at 254 ppi is 2.5 pixels, rounded to even.
    EXPECT_EQ(UnitsToDevice(25, 254), 2);
    EXPECT_EQ(UnitsToDevice(35, 254), 4);
    EXPECT_EQ(UnitsToDevice(1000, 254, 30), 70);

    const TXQPUnits u = TXQPUnits::FromUnits(2540);
    EXPECT_EQ(u.AsMillimeters, 25.4L);
    EXPECT_EQ(u.AsCentimeters, 2.54L);
    EXPECT_EQ(u.AsInches, 1.0L);
}

TEST(XQPUnits, ValueViewsAndNotification)
{
    TXQPValue v;
    int changes = 0;
    v.OnChange = [&](TXQPValue *sender) {
        EXPECT_EQ(sender, &v);
        ++changes;
    };
    v.SetAsUnits(2540);
    EXPECT_EQ(changes, 0); // writing units directly does not notify
    EXPECT_EQ(v.AsInches(), 1.0L);
    EXPECT_EQ(v.AsMillimeters(), 25.4L);
    EXPECT_EQ(v.AsScreenPixels(96), 96);
    EXPECT_EQ(v.AsScreenPixels(120), 120);
    EXPECT_EQ(changes, 0); // reading never notifies

    // 96 pixels at 96 ppi are one inch, hence 2540 units. Unlike SetAsUnits, this setter converts
    // and then notifies.
    v.SetAsScreenPixels(96, 96);
    EXPECT_EQ(v.AsUnits(), 2540);
    EXPECT_EQ(changes, 1);
    v.SetAsMillimeters(0.125L);
    EXPECT_EQ(v.AsUnits(), 12);
    v.SetAsCentimeters(1);
    EXPECT_EQ(v.AsUnits(), 1000);
    v.SetAsInches(0.05L);
    EXPECT_EQ(v.AsUnits(), 127);
    // One notification for each of the four converting setters: pixels, millimetres, centimetres
    // and inches.
    EXPECT_EQ(changes, 4);
}

TEST(XQPUnits, ToolRecordsTravelBothWays)
{
    TBrush brush;
    ApplyBrush(brush, TXQPBrush{clRed, bsClear});
    EXPECT_EQ(brush.Style(), bsClear); // colour first, then the clear style
    EXPECT_EQ(brush.Color(), clRed);
    TXQPBrush b;
    StoreBrush(brush, b);
    EXPECT_EQ(b.Style, bsClear);

    TPen pen;
    ApplyPen(pen, TXQPPen{clBlue, psDashDot, 4});
    TXQPPen p;
    StorePen(pen, p);
    EXPECT_EQ(p.Color, clBlue);
    EXPECT_EQ(p.Style, psDashDot);
    EXPECT_EQ(p.Width, 4);

    TFont font;
    font.SetPixelsPerInch(600);
    ApplyFont(font, TXQPFont{clGreen, "굴림", 12, fsBold | fsUnderline});
    // 12 points at 600 ppi are 12 * 600 / 72 = 100 pixels, negative because the height is that of
    // the characters. The resolution has to be set before ApplyFont for this result, and StoreFont
    // must turn the height back into 12 points.
    EXPECT_EQ(font.Height(), -100);
    TXQPFont f;
    StoreFont(font, f);
    EXPECT_EQ(f.Name, QString("굴림"));
    EXPECT_EQ(f.Size, 12);
    EXPECT_EQ(f.Style, fsBold | fsUnderline);
    EXPECT_EQ(f.Color, clGreen);
}

TEST(XQPUnits, MarginsAndShadowDefaultsAndRepaint)
{
    TXQPMargins m;
    EXPECT_EQ(m.Bottom().AsMillimeters(), 25);
    EXPECT_EQ(m.Left().AsMillimeters(), 15);
    EXPECT_EQ(m.Right().AsMillimeters(), 15);
    EXPECT_EQ(m.Top().AsMillimeters(), 20);
    EXPECT_TRUE(m.Visible());
    EXPECT_EQ(m.Pen().Color(), clSilver);
    EXPECT_EQ(m.Pen().Style(), psDot);
    // Changing the pen with no page attached is harmless.
    m.Pen().SetColor(clRed);

    TXQPShadow s;
    EXPECT_EQ(s.Color(), clBlack);
    EXPECT_EQ(s.Width(), 3);
    EXPECT_TRUE(s.Visible());
    // The page is declared before the shadow that receives its address, so it is destroyed after
    // it.
    QWidget page;
    page.resize(20, 20);
    TXQPShadow attached(&page);
    attached.SetWidth(5);
    EXPECT_EQ(attached.Width(), 5);
}

TEST(XQPUnits, PreviewErrorNamesTheSenderClass)
{
    // The runner records the message instead of waiting for a user. It is declared before the
    // scope that refers to it, so it outlives that scope.
    ScriptedModalRunner runner;
    ScopedModalRunner scope(runner);
    QWidget sender;
    ShowPreviewError(&sender, "Page is out of range.");
    // An ASSERT, because the lines below index the first message and must not run on an empty
    // list.
    ASSERT_EQ(runner.messages.size(), 1);
    EXPECT_EQ(runner.messages[0].text, QString("QWidget Error...\n\nPage is out of range."));
    EXPECT_EQ(runner.messages[0].buttons, TMsgButtons::OK);
    EXPECT_EQ(runner.messages[0].icon, TMsgIcon::Information);
    EXPECT_EQ(runner.messages[0].owner, &sender);
}

// The printer list comes through a seam, so the listing is checked against a
// known set of printers on any machine.
TEST(XQPUnits, PrinterListingFollowsTheSystemListInOrder)
{
    // The printer source is global. The destructor resets it even when a failed ASSERT leaves the
    // test early, so the made-up printers do not reach later tests.
    struct Restore {
        ~Restore() { SetPrinterSource(nullptr); }
    } restore;
    SetPrinterSource([] {
        return QList<TXQPSystemPrinter>{{"Label 1", "USB 1", "Maker L100", "front desk", 3},
                                        {"Office", "lpd://10.0.0.9", "Maker O7", "", 0},
                                        {"Sheets", "", "", "second floor", 1}};
    });
    QList<TXQPPrinterInfo> list;
    // An entry already in the list shows that EnumPrinterInfos appends: it stays at index 0 and
    // the three printers follow it.
    list.append(TXQPPrinterInfo{"kept", {}, {}, {}, {}, 0, 0, 0});
    EnumPrinterInfos(list);
    ASSERT_EQ(list.size(), 4);
    EXPECT_EQ(list[0].PrinterName, QString("kept"));
    EXPECT_EQ(list[1].PrinterName, QString("Label 1"));
    EXPECT_EQ(list[1].PortName, QString("USB 1"));
    EXPECT_EQ(list[1].DriverName, QString("Maker L100"));
    EXPECT_EQ(list[1].Comment, QString("front desk"));
    EXPECT_EQ(list[1].Status, 3);
    EXPECT_EQ(list[2].PortName, QString("lpd://10.0.0.9"));
    EXPECT_EQ(list[3].PrinterName, QString("Sheets"));
    EXPECT_EQ(list[3].Comment, QString("second floor"));

    // The document's printer names and index checks read the same list.
    ScriptedModalRunner runner;
    ScopedModalRunner scope(runner);
    TXQPDocument doc;
    EXPECT_EQ(doc.Printers(), (QStringList{"Label 1", "Office", "Sheets"}));
    int changes = 0;
    QObject::connect(&doc, &TXQPDocument::OnChangePrinter, [&changes] { ++changes; });
    // With three printers the valid indexes are 0 to 2, so 3 is the first one past the end. Both
    // calls must report an error and leave the change signal silent.
    doc.SetPrinterIndex(3);
    doc.SetPrinterIndex(-1);
    ASSERT_EQ(runner.messages.size(), 2);
    EXPECT_TRUE(runner.messages[0].text.endsWith("Printer index is out of range."));
    EXPECT_EQ(changes, 0);
    // The same document now has to report no printers, so its names must be read from the source
    // again and not kept from the earlier call.
    SetPrinterSource([] { return QList<TXQPSystemPrinter>{}; });
    EXPECT_TRUE(doc.Printers().isEmpty());
    list.clear();
    EnumPrinterInfos(list);
    EXPECT_TRUE(list.isEmpty());
}
