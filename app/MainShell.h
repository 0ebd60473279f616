#pragma once
// The main window's arithmetic and decisions, apart from its widgets: the
// command line, the start-up choice, zoom steps, the label information line
// and the geometry of the tool palette.
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVector>

// ---- command line
struct TCommandLine {
    bool mbDirectOpen = false;
    QString documentName;
};
// The arguments after the program's own name. "zub" (exactly) is the
// launcher's marker and opens nothing; any other first argument is a design
// file; further arguments are ignored.
TCommandLine ParseCommandLine(const QStringList &arguments);

// ---- what the window does once it is shown
enum class TStartupChoice { OpenDocument, ApplyDefaultSheet, ShowNotice, ShowSelectSheet, Nothing };
struct TStartupState {
    bool mbDirectOpen = false;
    bool outlineShown = false;    // page 0 already shows a label outline
    bool hasDefaultSheet = false; // all three default sheet names set
    bool noticeChecked = false;   // viewNoticeCmd
    bool mbShowSelectSheet = false;
};
TStartupChoice ChooseStartup(const TStartupState &s);

// ---- zoom in percent, 40 to 400 in steps of 30
struct TZoomStep {
    int zoom = 100;
    bool zoomInEnabled = true;
    bool zoomOutEnabled = true;
};
TZoomStep ZoomInStep(int zoom);
TZoomStep ZoomOutStep(int zoom);
TZoomStep ZoomRealStep();

// ---- label information line
struct TLabelInfoInput {
    QString labelDescription; // the sheet's description
    QString codeName;         // the outline's product code name
    QString sheetCode;
    QString labelGubun;
    QString unit = QStringLiteral("mm"); // "mm" or "Inch"
    long double sheetWidth = 0, sheetHeight = 0;
    long double labelWidth = 0, labelHeight = 0; // millimetres
    int across = 0, down = 0;
};
// " desc: code (sheet [210.0 x 297.0 mm], Size: 99.10 x 33.90 mm,  gubun: 2 x 8 = 16개)";
// lengths grouped with "," whatever the locale, divided by 25.4 for "Inch".
QString FormatLabelInfo(const TLabelInfoInput &in);
// A number with a fixed count of decimals and "," between thousands.
QString FormatGroupedNumber(long double value, int decimals);

// ---- tool palette
inline constexpr int kPaletteButtonCount = 16;
struct TPaletteLayout {
    int width = 45;
    QVector<QPoint> buttons; // in palette order
};
// One column (45 wide) or two (78 wide).
TPaletteLayout paletteLayout(int columns);
// The hints of the palette buttons, in palette order.
QStringList PaletteButtonHints();

struct TDropInput {
    QPoint paletteTopLeft;    // palette position before the move (screen)
    QPoint mouse;             // mouse position on release, in the strip's coordinates
    QPoint press;             // press point, in the strip's coordinates
    int paletteWidth = 45;
    QRect screen;             // available screen
    QPoint systemTopLeft;     // where the system's move left the palette
    bool panelOnLeft = true;  // function panel side
};
struct TDropPlacement {
    bool docked = false;
    int left = 0, top = 0;
    int height = 0; // floating height: 556 (one column) or 290 (two)
};
TDropPlacement dropPlacement(const TDropInput &in);
