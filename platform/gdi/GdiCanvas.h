#pragma once
// A drawing surface that behaves like the GDI canvas the stored drawings were
// designed against: right and bottom edges outside the figure, lines without
// their last pixel, pen widths in device pixels, hatch brushes, text placed by
// the top-left corner of its cell and turned about it. Everything is drawn
// through QPainter with antialiasing off unless asked for.
#include "Colors.h"
#include "GdiTypes.h"

class TPictureSource;

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <utility>
#include <vector>
#include <QString>
#include <QVector>
#include <functional>
#include <memory>
#include <optional>

class QPaintDevice;

// The brush of a canvas. Giving a clear brush a colour makes it solid, as the
// class library's brush does; set the colour first, the style after it.
class TBrush {
public:
    TColor Color() const { return m_color; }
    TBrushStyle Style() const { return m_style; }
    void SetColor(TColor color);
    void SetStyle(TBrushStyle style);
    void Assign(const TBrush &other);
    std::function<void()> OnChange;

private:
    void Changed();
    TColor m_color = clWhite;
    TBrushStyle m_style = bsSolid;
};

class TPen {
public:
    TColor Color() const { return m_color; }
    TPenStyle Style() const { return m_style; }
    int Width() const { return m_width; }
    TPenMode Mode() const { return m_mode; }
    void SetColor(TColor color);
    void SetStyle(TPenStyle style);
    // Device pixels; 0 draws like 1, the thinnest line the device has.
    void SetWidth(int width);
    void SetMode(TPenMode mode);
    void Assign(const TPen &other);
    std::function<void()> OnChange;

private:
    void Changed();
    TColor m_color = clBlack;
    TPenStyle m_style = psSolid;
    int m_width = 1;
    TPenMode m_mode = pmCopy;
};

class QTextLayout;
class QGlyphRun;
class QTransform;

class TFont {
public:
    TColor Color() const { return m_color; }
    QString Name() const { return m_name; }
    // Points, derived from the pixel height and PixelsPerInch.
    int Size() const;
    // Device pixels; negative is the character height without internal leading.
    int Height() const { return m_height; }
    TFontStyles Style() const { return m_style; }
    int PixelsPerInch() const { return m_pixelsPerInch; }
    // Turn of the text base line, tenths of a degree counter-clockwise.
    int Escapement() const { return m_escapement; }

    void SetColor(TColor color);
    void SetName(const QString &name);
    // Points; the height becomes -MulDiv(size, PixelsPerInch, 72).
    void SetSize(int points);
    void SetHeight(int height);
    void SetStyle(TFontStyles style);
    // Changing the resolution keeps the height in pixels, as the class library does;
    // set it before the size to get glyphs of the right device height.
    void SetPixelsPerInch(int ppi);
    void SetEscapement(int tenths);
    void Assign(const TFont &other);
    std::function<void()> OnChange;

    // The Qt font these settings stand for (face names substituted), pixel sized.
    QFont ToQFont() const;

private:
    void Changed();
    TColor m_color = clWindowText;
    QString m_name = QStringLiteral("Arial");
    int m_height = -11; // 8 points at 96 pixels per inch
    TFontStyles m_style = 0;
    int m_pixelsPerInch = 96;
    int m_escapement = 0;
};

// Text as the installed faces can show it. A letter of a script that must be
// shaped by its face's own tables, where no installed face offers that
// script, becomes an empty box (U+25A1), as it would show anyway: asked for
// such a letter, the font library tries every installed face again at every
// new size before it gives up, a fifth of a second a size. One character
// stands for one there.
//
// Of a run of letters that take no room of their own (marks set on the
// letter before them, joiners and the other format characters), only the
// first kMostLettersWithoutRoom show; the rest are left out. That is the
// most Unicode's stream-safe text lets stand in a row, more than any script
// stacks on one letter; past it they add nothing a reader could see, while
// shaping such a run costs the font library time that grows with the square
// of its length (100,000 joiners: seconds).
//
// Every road that measures or draws text for a design shows it through this.
QString ShownLetters(const QString &Text);

constexpr int kMostLettersWithoutRoom = 30;

// What ShownLetters makes of a stretch of Text: its letters shown as boxes,
// or left out. Stretches stand in Text's order and never overlap.
struct TUnshownLetters {
    qsizetype From = 0;
    qsizetype Length = 0;
    bool LeftOut = false;
};
std::vector<TUnshownLetters> UnshownLetters(QStringView Text);

class TCanvas {
public:
    // Paints on the device with a painter of its own for the canvas's lifetime.
    explicit TCanvas(QPaintDevice *device);
    // Paints through a painter someone else began (a widget's paint event).
    explicit TCanvas(QPainter *painter);
    ~TCanvas();
    TCanvas(const TCanvas &) = delete;
    TCanvas &operator=(const TCanvas &) = delete;

    TBrush Brush;
    TPen Pen;
    TFont Font;

    // The painter, in the state its user left it in: pens, brushes and fonts
    // the canvas keeps selected between its own calls are given back first.
    QPainter &Painter();
    QPaintDevice *Device() const;
    // Horizontal and vertical logical resolution of the device.
    int PixelsPerInchX() const;
    int PixelsPerInchY() const;
    // The whole device in device pixels.
    TRect DeviceRect() const;
    // Smooth edges for screen views; pixel-exact drawing keeps it off.
    void SetAntialiasing(bool on);

    TPoint PenPos() const;
    void MoveTo(int x, int y);
    // Line from the pen position to (x, y) without the last pixel.
    void LineTo(int x, int y);

    void Rectangle(int x1, int y1, int x2, int y2);
    void Rectangle(const TRect &r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }
    // The brush alone over the rectangle, right and bottom edges left out.
    void FillRect(const TRect &r);
    void FrameRect(const TRect &r);
    void Ellipse(int x1, int y1, int x2, int y2);
    void Ellipse(const TRect &r) { Ellipse(r.Left, r.Top, r.Right, r.Bottom); }
    // Corners rounded by an ellipse w wide and h high.
    void RoundRect(int x1, int y1, int x2, int y2, int w, int h);
    // Curves of the ellipse in the box from its radial through (x3, y3)
    // counter-clockwise to its radial through (x4, y4).
    void Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    void Chord(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    void Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    void Polygon(const QVector<TPoint> &points);
    void Polyline(const QVector<TPoint> &points);

    // Text with the top-left corner of its cell at (x, y), turned by the font's
    // escapement about that corner; the cell is filled with the brush colour
    // unless the brush is clear.
    void TextOut(int x, int y, const QString &text);
    // The same, clipped to r.
    void TextRect(const TRect &r, int x, int y, const QString &text);
    int TextWidth(const QString &text) const;
    int TextHeight(const QString &text) const;
    // Text already laid out, mapped onto the device by Place, in the font
    // colour; cut at Clip when given. Glyphs are the layout's glyph runs,
    // taken once by whoever laid it out. Between BeginPath and EndPath the
    // outlines of its glyphs go into the path.
    void DrawTextLayout(const QTextLayout &Layout, const QList<QGlyphRun> &Glyphs, const QTransform &Place,
                        const TRect *Clip);

    // A path bracket: text and figures drawn between BeginPath and EndPath
    // are collected instead of painted, then stroked or filled at once.
    void BeginPath();
    void EndPath();
    void StrokePath();
    void FillPath();
    void StrokeAndFillPath();
    bool InPath() const { return m_pathOpen; }

    // Clipping in device pixels.
    void SelectClipPath(const QPainterPath &path);
    void SelectClipRect(const TRect &r);
    void SelectClipNone();
    bool HasClip() const;

    // Pictures stretched into r; the alpha channel is honoured unless opaque.
    void StretchDraw(const TRect &r, const QImage &image, bool opaque = false);
    // A picture held as its bytes, decoded for the device pixels r covers
    // (DecodedPictures.h). False when it does not decode: nothing is drawn.
    bool StretchDraw(const TRect &r, const TPictureSource &source, bool opaque = false);
    // The device pixels r covers under the painter's transform.
    QSize DevicePixels(const TRect &r) const;

    // A recorded picture has no size of its own: one-pixel strokes into it
    // are walked only where they may show, by default a wide reach around the
    // origin, or the part of the plane the picture's owner can ever show.
    void SetPictureReach(const QRect &Reach) { m_pictureReach = Reach; }

    // Pixel read-back for targets that hold pixels (images).
    TColor Pixel(int x, int y) const;
    void SetPixel(int x, int y, TColor color);

private:
    struct FontCache;
    struct FontEntry;
    struct HeldState;
    // The Qt font and metrics of the font's current settings, built once per
    // settings for the canvas's lifetime.
    const FontEntry &CurrentFontEntry() const;
    QFont CurrentQFont() const;
    // Remembers the painter's pen, brush and font before the canvas selects its
    // own into it between calls; GiveBackPainterState puts them back.
    void HoldPainterState();
    void GiveBackPainterState();
    void SelectFillBrush(const QColor &color);
    void ResolvePenPos() const;
    int EffectivePenWidth() const;
    bool PenVisible() const;
    QPen MakeQPen(int width) const;
    std::optional<QBrush> MakeQBrush() const;
    void ApplyMode();
    void FillBrushPath(const QPainterPath &path);
    struct PixelBounds {
        int64_t left, top, right, bottom; // inclusive
    };
    PixelBounds VisiblePixels() const;
    void StrokePixelLine(TPoint a, TPoint b, bool includeLast, int *phase = nullptr);
    // Pixels of one-pixel strokes: painted at once, or, while a whole outline
    // is walked, gathered into one call a colour in the order they were
    // walked. A picture records every call, and a curve is thousands of
    // short lines.
    struct PixelRun {
        QColor color;
        QVector<QRect> cells;
    };
    void PaintPixels(const QVector<QPoint> &pts, const QColor &color);
    void PaintCells(const QVector<QRect> &cells, const QColor &color);
    void FlushPixels();
    void DrawCells(const QVector<QRect> &cells, const QColor &color);
    PixelRun *m_pixelRun = nullptr;
    void StrokePixelPath(const QPainterPath &path);
    void StrokeWidePath(const QPainterPath &path);
    void DrawTextLine(int x, int y, const QString &text, const TRect *clip);
    void DrawCurve(int kind, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);

    std::unique_ptr<QPainter> m_ownPainter;
    QPainter *m_painter = nullptr;
    std::unique_ptr<FontCache> m_fonts;
    std::unique_ptr<HeldState> m_held;
    // Text output moves the pen by the text's width; measured only when asked.
    mutable TPoint m_penPos;
    mutable std::shared_ptr<const FontEntry> m_penAdvanceFont;
    mutable QString m_penAdvanceText;
    std::optional<QRect> m_pictureReach;
    bool m_pathOpen = false;
    QPainterPath m_path;
    // Text put into the path cut to a rectangle: each piece is stroked or
    // filled within its own, as the text would have been drawn.
    std::vector<std::pair<QPainterPath, QRect>> m_clippedPath;
    bool m_hasPath = false;
    // Strokes or fills the path collected, each clipped piece within its
    // rectangle, and forgets it.
    template <class Paint>
    void PaintPath(Paint paint);
};

// Clip-area builders; GDI regions exclude their right and bottom edges.
QPainterPath RectRegion(int x1, int y1, int x2, int y2);
// Rounded corners by an ellipse w wide and h high (0 gives square corners).
QPainterPath RoundRectRegion(int x1, int y1, int x2, int y2, int w, int h);
QPainterPath EllipticRegion(int x1, int y1, int x2, int y2);
