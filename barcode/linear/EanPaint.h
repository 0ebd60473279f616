#pragma once
// Painting of a linear barcode control on any QPainter, in device pixels, turned
// by the control's angle about the centre of the target rectangle.
#include <QPoint>
#include <QPolygon>
#include <QRect>
#include <QSize>
#include <QVector>
#include <array>
#include <QString>
#include <QTransform>
#include <optional>
#include <cstdint>
#include <string>

class QFont;
class QPainter;
class TCustomEAN;
enum class TTypBarCode : uint8_t;

// The light margins a reader needs before and after the bars, in modules,
// that the module string does not carry itself: each symbology's own (EAN-13
// 11 and 7, EAN-8 7, UPC-A 9, UPC-E 9 and 7, the interleaved 2 of 5 family
// (2/5 Interleaved, ITF, UPC-Shipping, OPC) 11, every other 10), less the blanks
// the string already has at that end.
struct TQuietZones {
    int Before = 0, After = 0;
};
TQuietZones MissingQuietZones(TTypBarCode typ, const std::string &bars);
// A picture that is the symbol and its quiet zones and nothing more, made
// for every symbology and turn alike: whole pixels a module, as many as fit
// the rule's run (`rule` is the picture turned with the control), and along
// the run the quiet zone, the modules with whatever the painter widens past
// them, the other quiet zone; no spare pixel falls inside the symbol, with
// or without Security. A code that cannot be drawn keeps the rule's size.
struct TLinearLayout {
    QSize Size;     // the picture, turned as the control is
    QRect Box;      // the unturned box the modules fill
    QPoint Centre;  // what Box is turned about to land on the picture
    int Module = 0; // pixels a module; 0 for a code that cannot be drawn
    bool Widened = false; // the painter draws some bars a pixel past their modules
};
TLinearLayout LayOutLinearSymbol(TCustomEAN &ean, const QSize &rule);
// Where such a picture, turned by `angle` and drawn with `toDevice` (its own
// pixels to the device's), lands with every module the same whole number of
// device pixels: scaled down to the most device pixels a module that fit,
// centred on where it was, each module edge on the device's pixel grid; a
// symbol whose bars the painter widens by a pixel keeps a whole number of
// device pixels to the picture's pixel, so the widening stays on the grid.
// Empty when the transform turns or shears the picture, or a module would
// be narrower than a device pixel.
std::optional<QTransform> LinearOnDeviceGrid(const TLinearLayout &layout, int angle, const QTransform &toDevice);

// Whose canvas a symbol goes onto. The red error box of a code that cannot
// be drawn is a sign for the user at the screen: a printer's canvas gets
// nothing at all in its place. A painter on a printer device is a printer's
// canvas by itself; Printer says so for a painter that records or renders
// what a print job sends to the printer.
enum class TEanCanvas { Any, Printer };

// The whole symbol in R (right and bottom exclusive): captions, bars, text,
// bearer bars and horizontal lines, or the red error box.
void DrawBarcode(QPainter &canvas, const QRect &R, TCustomEAN &ean, TEanCanvas on = TEanCanvas::Any);
// The same, laid out by LayOutLinearSymbol with the picture's corner at origin.
void DrawBarcode(QPainter &canvas, const TLinearLayout &layout, const QPoint &origin, TCustomEAN &ean,
                 TEanCanvas on = TEanCanvas::Any);
// True when DrawBarcode fills bars and the light box alone, all inside the
// layout's box: upright, no text line, captions, horizontal lines or widened
// interleaved bars (whole-module bars of a security symbol stay inside).
bool DrawsBarsOnly(const TCustomEAN &ean);
// The symbol in the unturned box B, which the captions shrink; on a
// printer's canvas a code that cannot be drawn leaves B untouched.
void DrawSymbol(QPainter &canvas, QRect &B, TCustomEAN &ean, bool captions, const QPoint &C, const QString &code,
                bool printer);
// The module string spread over `width` pixels, one character per pixel column;
// the control's label positions are turned into pixel offsets on the way.
std::string ScaleBars(TCustomEAN &ean, const std::string &bars, int width, bool security);

QPoint EanRotatePoint(const QPoint &P, const QPoint &C, int angle);
// Rectangles (right and bottom exclusive) turned about C, gathered and then
// filled with the painter's brush and no outline, without a painter state
// saved or a pen changed for each, so a printer gets nothing but the fills.
class TBarFill {
public:
    TBarFill(const QPoint &C, int angle);
    void Add(int left, int top, int right, int bottom);
    // Fills what was added and starts empty again; the pen is left as it was.
    void Fill(QPainter &canvas);

private:
    QPoint m_c;
    int m_angle;
    // Each bar's corners, turned; a symbol has a few dozen bars.
    std::vector<std::array<QPoint, 4>> m_bars;
};
// Fills the rectangle (right and bottom exclusive) turned about C with the
// painter's brush and no outline.
void EanFillRotatedRect(QPainter &canvas, int left, int top, int right, int bottom, const QPoint &C, int angle);
// Writes text with its top-left corner at (x, y) turned about C, in the painter's font.
void EanRotatedTextOut(QPainter &canvas, int x, int y, const QString &text, int angle, const QPoint &C);
