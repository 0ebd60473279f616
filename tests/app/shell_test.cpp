/*
 * Checks the decisions and texts of the main window as plain functions, with values in and values
 * out and no window built. Most tests are tables: a row holds the input and the result expected,
 * so a new rule is best added as a row. The command line and the start choice belong together,
 * since both types carry mbDirectOpen. The one state shared between tests is Qt's default locale,
 * which the label test changes and has to put back.
 */
#include "MainShell.h"

#include <gtest/gtest.h>

#include <QLocale>

TEST(CommandLine, MarkerIsExactAndOnlyTheFirstArgumentCounts)
{
    // Only "zub" in exactly this case is the marker; "ZUB" and "Zub" are taken as document names.
    // A marker in first place also keeps the second argument from being opened, and the name stays
    // empty whenever nothing is opened directly.
    const struct {
        QStringList args;
        bool direct;
        QString name;
    } cases[] = {
        {{}, false, ""},
        {{"zub"}, false, ""},
        {{"ZUB"}, true, "ZUB"},
        {{"Zub"}, true, "Zub"},
        {{"/home/u/라벨.dgf"}, true, "/home/u/라벨.dgf"},
        {{"/a.dgf", "/b.dgf"}, true, "/a.dgf"},
        {{"zub", "/b.dgf"}, false, ""},
    };
    for (const auto &c : cases) {
        const TCommandLine cl = ParseCommandLine(c.args);
        EXPECT_EQ(cl.mbDirectOpen, c.direct) << c.args.join(' ').toStdString();
        EXPECT_EQ(cl.documentName, c.name) << c.args.join(' ').toStdString();
    }
}

TEST(StartupChoice, TableOfStartStates)
{
    using C = TStartupChoice;
    // The rows fix an order of precedence: a document first, then the default sheet, the notice
    // and the sheet dialog. An outline that is shown rules out the default sheet but not what
    // follows, so row three falls through to the notice, and the last row, with both windows off,
    // ends at Nothing.
    const struct {
        bool direct, outline, defSheet, notice, selectSheet;
        C expected;
    } cases[] = {
        {true, false, true, true, true, C::OpenDocument},
        {false, false, true, true, true, C::ApplyDefaultSheet},
        {false, true, true, true, true, C::ShowNotice},
        {false, false, false, true, true, C::ShowNotice},
        {false, false, false, false, true, C::ShowSelectSheet},
        {false, false, false, false, false, C::Nothing},
        {false, true, true, false, false, C::Nothing},
    };
    for (const auto &c : cases) {
        TStartupState s;
        s.mbDirectOpen = c.direct;
        s.outlineShown = c.outline;
        s.hasDefaultSheet = c.defSheet;
        s.noticeChecked = c.notice;
        s.mbShowSelectSheet = c.selectSheet;
        EXPECT_EQ(ChooseStartup(s), c.expected)
            << c.direct << c.outline << c.defSheet << c.notice << c.selectSheet;
    }
}

TEST(Zoom, StepsOfThirtyBetweenFortyAndFourHundred)
{
    int z = 100;
    TZoomStep s;
    // Nine steps of 30 lead from 100 to 370. The tenth lands exactly on the limit of 400, and that
    // is the step that switches zooming in off, not a later one that fails.
    for (int i = 0; i < 9; ++i) {
        s = ZoomInStep(z);
        z = s.zoom;
        EXPECT_TRUE(s.zoomInEnabled);
    }
    EXPECT_EQ(z, 370);
    s = ZoomInStep(z);
    EXPECT_EQ(s.zoom, 400);
    EXPECT_FALSE(s.zoomInEnabled);
    EXPECT_TRUE(s.zoomOutEnabled);

    s = ZoomOutStep(100);
    EXPECT_EQ(s.zoom, 70);
    EXPECT_TRUE(s.zoomOutEnabled);
    s = ZoomOutStep(s.zoom);
    EXPECT_EQ(s.zoom, 40);
    EXPECT_FALSE(s.zoomOutEnabled);
    EXPECT_TRUE(s.zoomInEnabled);
    EXPECT_EQ(ZoomRealStep().zoom, 100);
    EXPECT_TRUE(ZoomRealStep().zoomInEnabled && ZoomRealStep().zoomOutEnabled);
}

TEST(LabelInfo, A4TwoByEightLineMatchesExactly)
{
    // Holds the default locale so that it can be restored. The checks in the loop are EXPECT and
    // not ASSERT, as an early return would leave a foreign locale to later tests. German writes a
    // decimal comma, so the points expected below show that the text does not follow the locale.
    const QLocale old;
    for (const QLocale &locale : {QLocale(QLocale::German, QLocale::Germany), QLocale(QLocale::Korean)}) {
        QLocale::setDefault(locale);
        TLabelInfoInput in;
        in.labelDescription = QString::fromUtf16(u"주소라벨");
        in.codeName = "LS-3116";
        in.sheetCode = "A4";
        in.labelGubun = QString::fromUtf16(u"라벨");
        in.sheetWidth = 210;
        in.sheetHeight = 297;
        in.labelWidth = 99.1L;
        in.labelHeight = 33.9L;
        in.across = 2;
        in.down = 8;
        EXPECT_EQ(FormatLabelInfo(in),
                  QString::fromUtf16(
                      u" 주소라벨: LS-3116 (A4 [210.0 x 297.0 mm], Size: 99.10 x 33.90 mm,  라벨: 2 x 8 = 16개)"));
        // The sizes stay in millimetres and are divided by 25.4 for the text: 210 gives 8.3 and
        // 99.1 gives 3.90. The sheet has one decimal, the label two.
        in.unit = "Inch";
        EXPECT_EQ(FormatLabelInfo(in),
                  QString::fromUtf16(
                      u" 주소라벨: LS-3116 (A4 [8.3 x 11.7 Inch], Size: 3.90 x 1.33 Inch,  라벨: 2 x 8 = 16개)"));
    }
    QLocale::setDefault(old);
}

TEST(LabelInfo, NumbersAreGroupedWithCommas)
{
    // The half is rounded away from zero, .25 to .3. In the next line rounding has to come before
    // grouping, since 999.996 gains a fourth digit and with it a comma.
    EXPECT_EQ(FormatGroupedNumber(1234567.25L, 1), "1,234,567.3");
    EXPECT_EQ(FormatGroupedNumber(999.996L, 2), "1,000.00");
    EXPECT_EQ(FormatGroupedNumber(0, 1), "0.0");
    EXPECT_EQ(FormatGroupedNumber(-1500.5L, 1), "-1,500.5");
}

TEST(Palette, OneAndTwoColumnLayouts)
{
    const TPaletteLayout one = paletteLayout(1);
    EXPECT_EQ(one.width, 45);
    // The step is 33 except from 270 to 304 and from 304 to 338, where it is 34, so the places
    // cannot be worked out from one step.
    const int ys[] = {6, 39, 72, 105, 138, 171, 204, 237, 270, 304, 338, 371, 404, 437, 470, 503};
    ASSERT_EQ(one.buttons.size(), 16);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(one.buttons[i], QPoint(6, ys[i])) << i;
    const TPaletteLayout two = paletteLayout(2);
    EXPECT_EQ(two.width, 78);
    // Filled row by row: button i stands in column i % 2 at height 6 + 33 * (i / 2), so the last
    // one, 15, is at 40, 237.
    const QPoint expected[] = {{6, 6},    {40, 6},   {6, 39},   {40, 39},  {6, 72},   {40, 72},
                               {6, 105},  {40, 105}, {6, 138},  {40, 138}, {6, 171},  {40, 171},
                               {6, 204},  {40, 204}, {6, 237},  {40, 237}};
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(two.buttons[i], expected[i]) << i;
    EXPECT_EQ(PaletteButtonHints().size(), 16);
    EXPECT_EQ(PaletteButtonHints()[8], QString::fromUtf16(u"선, 화살표"));
}

TEST(Palette, DropPlacementTable)
{
    const QRect screen(0, 0, 1920, 1080);
    const struct {
        QPoint from, mouse;
        int width;
        bool panelLeft;
        bool docked;
        int left, top, height;
    } cases[] = {
        // to the middle: floats, 556 high in one column
        {{300, 100}, {500, 300}, 45, true, false, 800, 400, 556},
        {{300, 100}, {500, 300}, 78, true, false, 800, 400, 290},
        // left edge 100 with the panel on the left: docks beside the panel
        {{300, 100}, {-190, 20}, 45, true, true, 300, 20, 556},
        // dropped at the left edge: counts as 400, floats while the panel is left
        {{300, 100}, {-290, 20}, 45, true, false, 400, 120, 556},
        // dropped at the left edge with the panel on the right: docks at 0
        {{300, 100}, {-290, 20}, 45, false, true, 0, 20, 556},
        // near the right edge: kept on screen
        {{300, 100}, {1600, 0}, 45, true, false, 1875, 100, 556},
        // near the top: top becomes 0
        {{300, 100}, {500, -90}, 45, true, false, 800, 0, 556},
    };
    for (const auto &c : cases) {
        TDropInput in;
        in.paletteTopLeft = c.from;
        in.press = QPoint(0, 0);
        in.mouse = c.mouse;
        in.paletteWidth = c.width;
        in.screen = screen;
        // The top of 77 matches none of the floating results, so a row that wrongly took it would
        // fail.
        in.systemTopLeft = QPoint(0, 77);
        in.panelOnLeft = c.panelLeft;
        const TDropPlacement p = dropPlacement(in);
        EXPECT_EQ(p.docked, c.docked) << c.mouse.x() << "," << c.mouse.y();
        EXPECT_EQ(p.left, c.left) << c.mouse.x() << "," << c.mouse.y();
        // For a docked palette only the left side is compared; top and height in those rows are
        // not looked at.
        if (!p.docked) {
            EXPECT_EQ(p.top, c.top) << c.mouse.x() << "," << c.mouse.y();
            EXPECT_EQ(p.height, c.height);
        }
    }
    // Near the bottom the system's top stays.
    TDropInput in;
    // The drop alone would give a top of 100 + 500 = 600, but the system's 480 is used instead.
    in.paletteTopLeft = {300, 100};
    in.mouse = {500, 500};
    in.screen = screen;
    in.systemTopLeft = QPoint(0, 480);
    EXPECT_EQ(dropPlacement(in).top, 480);
}
