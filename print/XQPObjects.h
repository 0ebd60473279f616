#pragma once
// The drawing objects of a recorded page. Each keeps its positions in 1/100 mm
// and copies of the tools it was recorded with, and draws itself from those
// alone onto any canvas at any resolution, shifted by an offset in device pixels.
#include "DecodedPictures.h"
#include "GdiCanvas.h"
#include "PrintTokenValues.h"
#include "XQPMetafile.h"
#include "XQPTableList.h"
#include "XQPTypes.h"

#include <QImage>
#include <QString>
#include <QVector>
#include <array>
#include <memory>

// What a drawing object asks of the preview that owns its page.
class TXQPPreviewServices {
public:
    virtual ~TXQPPreviewServices() = default;
    // 0: bitmaps are stretch-drawn with the canvas; otherwise through the
    // device-independent path.
    virtual int GraphicPrintMode() const = 0;
    // The text with "{DATE}", "{TIME}", "{PAGE}" and "{NUMPAGES}" resolved for a page.
    virtual QString Tokenize(const QString &text, int pageNum) = 0;
    // The tokens' values on a page, as Tokenize fills them in; for a text
    // that finds its tokens itself (rich text, TRtfLayout).
    TPrintTokenValue TokenValues(int pageNum)
    {
        return [this, pageNum](TPrintToken token) { return Tokenize(kPrintTokens[token], pageNum); };
    }
    // True while a print job draws pages at its target's resolution.
    virtual bool Printing() const { return false; }
};

using PointArray = QVector<TPoint>;

class TXQPBaseObject {
public:
    TXQPBaseObject();
    virtual ~TXQPBaseObject() = default;
    TXQPBaseObject(const TXQPBaseObject &) = delete;
    TXQPBaseObject &operator=(const TXQPBaseObject &) = delete;

    // Draws onto ACanvas: positions are mapped with Ppi and shifted left and
    // up by Offset. The caller has set up the clipping.
    virtual void Draw(TCanvas &ACanvas, int Ppi, TPoint Offset, TXQPPreviewServices *FPreview) = 0;

    int FShapeID = 0;
    int FX = 0;
    int FY = 0;
    int FPreviewPage = 0;
    // 1 for a part of the label sheet's own picture, outline or background.
    int FShapeType = 0;
    TXQPClipInfo OuterClip;
    TXQPClipInfo InnerClip;

protected:
    static int DevX(int v, int ppi, TPoint offset) { return UnitsToDevice(v, ppi, offset.x()); }
    static int DevY(int v, int ppi, TPoint offset) { return UnitsToDevice(v, ppi, offset.y()); }
    static int DevSize(int v, int ppi) { return UnitsToDevice(v, ppi, 0); }
};

// Pen width from millimetres: solid pens Round(Ppi * mm / 25.4), at least 1;
// every other style 1.
void FixPenWidth(TCanvas &canvas, int Ppi, long double penWidthMm);

class TXQPTextObject : public TXQPBaseObject {
public:
    TXQPTextObject();
    void Draw(TCanvas &ACanvas, int Ppi, TPoint Offset, TXQPPreviewServices *FPreview) override;

    TXQPBrush FBrush;
    QString FCaption;
    TXQPFont FFont;
    bool FWordWrapGubun = true; // wrap at blanks; False: at any character
    int FWordWrapBase = 1;      // row distance: 1 minimum, 2 fixed
    long double FRowDist = 0;   // millimetres
    TXQPFontStyle FExPFontStyle = xqpfsNone;
};

class TXQPTextBoxObject : public TXQPTextObject {
public:
    TXQPTextBoxObject();
    void Draw(TCanvas &ACanvas, int Ppi, TPoint Offset, TXQPPreviewServices *FPreview) override;

    TAlignment FAlignment = taLeftJustify;
    TTextLayout FLayout = tlTop;
    int FX2 = 0;
    int FY2 = 0;
    TXQPPen FPen;
    bool FWordBreak = true;
};

class TXQPWordArtObject : public TXQPTextObject {
public:
    TXQPWordArtObject();
    void Draw(TCanvas &ACanvas, int Ppi, TPoint Offset, TXQPPreviewServices *FPreview) override;

    int FX2 = 0;
    int FY2 = 0;
    TXQPPen FPen;
    TWordArtType FWordartType = wtLine;
    int FAngle = 0;
    int FRotateAngle = 0;
    TArcDirection FArcDirection = adCW;
    bool FShowShadow = false;
    TColor FShadowColor = clGray;
    int FShadowAngle = 0;
    long double FShadowDistance = 0;
    bool FShadow3D = false;
    TColor FShadow3DColor = clSilver;
    int FTotal3DStep = 0;
};

class TXQPLineObject : public TXQPBaseObject {
public:
    TXQPLineObject();
    void Draw(TCanvas &ACanvas, int Ppi, TPoint Offset, TXQPPreviewServices *FPreview) override;

    TXQPPen FPen;
    int FX2 = 0;
    int FY2 = 0;
    long double FPenWidth = 0; // millimetres
};

class TXQPArrowObject : public TXQPLineObject {
public:
    TXQPArrowObject();
    void Draw(TCanvas &ACanvas, int Ppi, TPoint Offset, TXQPPreviewServices *FPreview) override;
    void DrawArrowHead(TCanvas &ACanvas, bool AtStart, TArrowStyle Style);

    TArrowStyle FStartArrowStyle = asNone;
    TXQPValue FStartArrowSize;
    TArrowStyle FEndArrowStyle = asNone;
    TXQPValue FEndArrowSize;
    TLineDirection FLineDirection = ldLTRB;
    // The last head drawn: tip, then the two back corners.
    std::array<TPoint, 3> FSolidArrowPoints{};

private:
    // Device values of the draw in progress.
    int m_x1 = 0, m_y1 = 0, m_x2 = 0, m_y2 = 0;
    int m_startSize = 0, m_endSize = 0;
};

class TXQPSimpleShape : public TXQPBaseObject {
public:
    int FX2 = 0;
    int FY2 = 0;
    TXQPBrush FBrush;
    TXQPPen FPen;
    long double FPenWidth = 0; // millimetres

protected:
    // Pen (with the width rule) and brush on the canvas; the device box.
    TRect PrepareTools(TCanvas &canvas, int Ppi, TPoint Offset) const;
};

class TXQPEllipseShape : public TXQPSimpleShape {
public:
    TXQPEllipseShape();
    void Draw(TCanvas &ACanvas, int Ppi, TPoint Offset, TXQPPreviewServices *FPreview) override;
};

class TXQPRectangleShape : public TXQPSimpleShape {
public:
    TXQPRectangleShape();
    void Draw(TCanvas &ACanvas, int Ppi, TPoint Offset, TXQPPreviewServices *FPreview) override;
};

class TXQPRoundRectShape : public TXQPSimpleShape {
public:
    TXQPRoundRectShape();
    void Draw(TCanvas &ACanvas, int Ppi, TPoint Offset, TXQPPreviewServices *FPreview) override;

    int FX3 = 0; // width of the corner ellipse
    int FY3 = 0; // height of the corner ellipse
};

class TXQPGradRectShape : public TXQPSimpleShape {
public:
    TXQPGradRectShape();
    void Draw(TCanvas &ACanvas, int Ppi, TPoint Offset, TXQPPreviewServices *FPreview) override;

    TColor FStartColor = clWhite;
    TColor FEndColor = clBlack;
    TGradDirection FDirection = gdLeftToRight;
    int FPrecision = 256;
    bool FShowFrame = false;
};

class TXQPTableShape : public TXQPSimpleShape {
public:
    TXQPTableShape();
    void Draw(TCanvas &ACanvas, int Ppi, TPoint Offset, TXQPPreviewServices *FPreview) override;

    int RowCount() const { return FTableInfo.RowCount(); }
    int ColCount() const { return FTableInfo.ColCount(); }
    void SetRowCount(int n);
    void SetColCount(int n);
    int CalcRowChangeUnit(const TCanvas &ACanvas, long double value) const;
    int CalcColChangeUnit(const TCanvas &ACanvas, long double value) const;
    void CalcRowHeights(long double &AutoHeight, long double &TotalHeight) const;
    void CalcColWidths(long double &AutoWidth, long double &TotalWidth) const;

    TXQPTableList FTableInfo;
};

class TXQPZipBarcode : public TXQPSimpleShape {
public:
    TXQPZipBarcode();
    void Draw(TCanvas &ACanvas, int Ppi, TPoint Offset, TXQPPreviewServices *FPreview) override;

    QString FZipCode;
    TColor FBarColor = clBlack;
    TColor FBackColor = clWhite;
    bool FTransparent = false;
};

class TXQPGraphicObject : public TXQPBaseObject {
public:
    TXQPGraphicObject();
    void Draw(TCanvas &ACanvas, int Ppi, TPoint Offset, TXQPPreviewServices *FPreview) override;

    int FX2 = 0;
    int FY2 = 0;
    QImage FBitmap; // bitmaps, and PNG pictures and icons rendered into a bitmap
    std::unique_ptr<TXQPMetafile> FMetaFile;
    QImage FPng;
    QImage FGif;
    QImage FJpg;
    // A picture kept as its bytes instead of the pixels above; decoded for
    // the device it is drawn on.
    std::shared_ptr<const TPictureSource> FSource;
    // The pixels to write into a preview file: those above, or the whole
    // picture decoded from FSource.
    QImage Raster() const;
    TXQPGraphicType FType = gtBitmap;
    TXQPFont FFont;
};

// Arcs, chords and pies: the box and the two points whose radials fix the ends.
class TXQPComplexShape : public TXQPSimpleShape {
public:
    int FX3 = 0, FY3 = 0, FX4 = 0, FY4 = 0;

protected:
    void DrawCurve(TCanvas &ACanvas, int Ppi, TPoint Offset, int kind);
};

class TXQPArcShape : public TXQPComplexShape {
public:
    TXQPArcShape();
    void Draw(TCanvas &ACanvas, int Ppi, TPoint Offset, TXQPPreviewServices *FPreview) override;
};

class TXQPChordShape : public TXQPComplexShape {
public:
    TXQPChordShape();
    void Draw(TCanvas &ACanvas, int Ppi, TPoint Offset, TXQPPreviewServices *FPreview) override;
};

class TXQPPieShape : public TXQPComplexShape {
public:
    TXQPPieShape();
    void Draw(TCanvas &ACanvas, int Ppi, TPoint Offset, TXQPPreviewServices *FPreview) override;
};

class TXQPPolyBaseObject : public TXQPBaseObject {
public:
    TXQPBrush FBrush;
    TXQPPen FPen;
    PointArray Points; // units

protected:
    PointArray DevicePoints(int Ppi, TPoint Offset) const;
};

class TXQPPolygonObject : public TXQPPolyBaseObject {
public:
    TXQPPolygonObject();
    void Draw(TCanvas &ACanvas, int Ppi, TPoint Offset, TXQPPreviewServices *FPreview) override;
};

class TXQPPolyLineObject : public TXQPPolyBaseObject {
public:
    TXQPPolyLineObject();
    void Draw(TCanvas &ACanvas, int Ppi, TPoint Offset, TXQPPreviewServices *FPreview) override;
};

// Selects the object's clip on the canvas: its outer area (rounded rectangle
// or ellipse) less its inner area. Without an outer area nothing is clipped;
// with the outer switch off the whole device stands in for it.
void SetupObjectClipping(TCanvas &Canvas, int Ppi, const TXQPBaseObject &Object, TPoint Offset, bool UseInner, bool UseOuter);

// Per-channel blend: Color1 + (Color2 - Color1) * Step / Steps.
TColor BlendColors(TColor Color1, TColor Color2, int Steps, int Step);

// Fills R in colour bands from StartColor to EndColor.
void GradientFillRect(TCanvas &Canvas, const TRect &R, TColor StartColor, TColor EndColor, TGradDirection Direction, int Steps);

// Draws a bitmap stretched into R as plain opaque pixels.
void DrawBitmapDIB(TCanvas &Canvas, const TRect &R, const QImage &Bitmap);
