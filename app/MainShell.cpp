/*
 * Works out results for the main window from plain values: what to do at start, the next zoom, the
 * label information text and where the tool palette lands. Each function depends on its arguments
 * alone and keeps nothing between calls, so the order of calls is free and the caller applies the
 * result to the widgets. The label line gets its lengths from the grouped number format, and the
 * palette's layout and hints are parallel lists that must stay in the same order.
 */
#include "MainShell.h"

#include "Numbers.h"

TCommandLine ParseCommandLine(const QStringList &arguments)
{
    TCommandLine c;
    // The comparison is case-sensitive: "zub" opens nothing, even with a file name after it, while
    // "ZUB" is taken as a document name.
    if (!arguments.isEmpty() && arguments.first() != QLatin1String("zub")) {
        c.mbDirectOpen = true;
        c.documentName = arguments.first();
    }
    return c;
}

// The first match wins, so the order is the priority. A default sheet is passed over when page 0
// already shows an outline, and the choice then falls to the notice.
TStartupChoice ChooseStartup(const TStartupState &s)
{
    if (s.mbDirectOpen)
        return TStartupChoice::OpenDocument;
    if (!s.outlineShown && s.hasDefaultSheet)
        return TStartupChoice::ApplyDefaultSheet;
    if (s.noticeChecked)
        return TStartupChoice::ShowNotice;
    if (s.mbShowSelectSheet)
        return TStartupChoice::ShowSelectSheet;
    return TStartupChoice::Nothing;
}

TZoomStep ZoomInStep(int zoom)
{
    TZoomStep s;
    // Clamps so that a step never passes 400: 340 gives 370 with zooming in still enabled, 370
    // gives 400 and disables it. The fresh result enables zooming out again.
    if (zoom >= 370) {
        s.zoom = 400;
        s.zoomInEnabled = false;
    } else {
        s.zoom = zoom + 30;
    }
    return s;
}

TZoomStep ZoomOutStep(int zoom)
{
    TZoomStep s;
    // The mirror case at the lower end: 100 gives 70, and 70 or less gives 40 with zooming out
    // disabled.
    if (zoom <= 70) {
        s.zoom = 40;
        s.zoomOutEnabled = false;
    } else {
        s.zoom = zoom - 30;
    }
    return s;
}

TZoomStep ZoomRealStep()
{
    return {};
}

QString FormatGroupedNumber(long double value, int decimals)
{
    // Scaled to whole units of the last decimal, half away from zero as the
    // class library's number format rounds.
    long double scale = 1;
    for (int i = 0; i < decimals; ++i)
        scale *= 10;
    const bool negative = value < 0;
    // For 1234.56 with one decimal the scale is 10: 12345.6 + 0.5 truncates to 12346 units, split
    // into 1234 and 6, giving "1,234.6". The scaled value must fit a 64-bit integer.
    const long double scaled = (negative ? -value : value) * scale + 0.5L;
    const auto units = static_cast<unsigned long long>(Trunc(scaled));
    const auto whole = units / static_cast<unsigned long long>(scale);
    const auto frac = units % static_cast<unsigned long long>(scale);
    QString digits = QString::number(whole);
    // Runs from the right so that an inserted comma does not shift the places still to come; i > 0
    // keeps "123" free of a leading comma.
    for (int i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, ',');
    // The sign depends on the rounded units, so -0.04 with one decimal gives "0.0" and not "-0.0".
    QString text = (negative && units != 0 ? QStringLiteral("-") : QString()) + digits;
    if (decimals > 0)
        text += '.' + QString::number(frac).rightJustified(decimals, '0');
    return text;
}

QString FormatLabelInfo(const TLabelInfoInput &in)
{
    // Only the exact text "Inch" converts; with it a 210 mm width prints as 8.3.
    const long double div = in.unit == QLatin1String("Inch") ? MmPerInch : 1.0L;
    const QString text = QStringLiteral("%1: %2 (%3 [%4 x %5 %6], Size: %7 x %8 %6,  %9: %10 x %11 = %12개)")
                             .arg(in.labelDescription, in.codeName, in.sheetCode,
                                  FormatGroupedNumber(in.sheetWidth / div, 1),
                                  FormatGroupedNumber(in.sheetHeight / div, 1), in.unit,
                                  FormatGroupedNumber(in.labelWidth / div, 2),
                                  FormatGroupedNumber(in.labelHeight / div, 2), in.labelGubun)
                             .arg(in.across)
                             .arg(in.down)
                             .arg(in.across * in.down);
    return ' ' + text;
}

QStringList PaletteButtonHints()
{
    return {QString::fromUtf16(u"개체선택"), QString::fromUtf16(u"필드 불러오기"), QString::fromUtf16(u"문자열"),
            QString::fromUtf16(u"확장 문자열"), QString::fromUtf16(u"사용자 정의 문자열"),
            QString::fromUtf16(u"2차원 바코드"), QString::fromUtf16(u"바코드"),
            QString::fromUtf16(u"우편번호 바코드"), QString::fromUtf16(u"선, 화살표"),
            QString::fromUtf16(u"원, 사각형, 둥근 사각형"), QString::fromUtf16(u"표"),
            QString::fromUtf16(u"그라데이션"), QString::fromUtf16(u"워드아트"), QString::fromUtf16(u"클립아트"),
            QString::fromUtf16(u"이미지"), QString::fromUtf16(u"MP3 파일 자동읽기")};
}

TPaletteLayout paletteLayout(int columns)
{
    TPaletteLayout l;
    if (columns == 2) {
        l.width = 78;
        // Fills row by row: button 5 is in the right column of the third row, at (40, 72).
        for (int i = 0; i < kPaletteButtonCount; ++i)
            l.buttons << QPoint(i % 2 == 0 ? 6 : 40, 6 + 33 * (i / 2));
    } else {
        l.width = 45;
        // Rows are 33 apart, with one extra pixel below the line and shape tools.
        static const int ys[kPaletteButtonCount] = {6,   39,  72,  105, 138, 171, 204, 237,
                                                    270, 304, 338, 371, 404, 437, 470, 503};
        for (int y : ys)
            l.buttons << QPoint(6, y);
    }
    return l;
}

TDropPlacement dropPlacement(const TDropInput &in)
{
    TDropPlacement p;
    int left = in.paletteTopLeft.x() + in.mouse.x() - in.press.x();
    // Remembered before left is replaced by 400, because the docking decision below still needs to
    // know where the drop was.
    const bool droppedAtLeftEdge = left <= 15;
    if (droppedAtLeftEdge)
        left = 400;
    int top = in.paletteTopLeft.y() + in.mouse.y() - in.press.y();
    if (top <= 15)
        top = 0;
    const int height = in.paletteWidth > 45 ? 290 : 556;
    // right() + 1 is the edge just past the screen. On a screen 1920 wide starting at 0, a 45 wide
    // palette dropped at 1860 or beyond snaps to 1875.
    if (left + in.paletteWidth >= in.screen.right() + 1 - 15)
        left = in.screen.width() - in.paletteWidth;
    if (top + height >= in.screen.bottom() + 1 - 15)
        top = in.systemTopLeft.y();
    p.left = left;
    p.top = top;
    p.height = height;
    // Tests the adjusted left: with the panel on the left, a drop at 100 docks at 300, but a drop
    // at the very edge has become 400 and floats.
    if (left < 240 && in.panelOnLeft) {
        p.docked = true;
        p.left = 300;
    } else if (droppedAtLeftEdge && !in.panelOnLeft) {
        p.docked = true;
        p.left = 0;
    }
    return p;
}
