#pragma once
// The recording canvas of a preview. A drawing call rasterises nothing: it
// makes one drawing object with its positions in 1/100 mm and a copy of the
// tools the object kind uses, appends it to the document's current page and
// announces the change. Text is measured at screen resolution.
#include "DecodedPictures.h"
#include "GdiCanvas.h"
#include "XQPMetafile.h"
#include "XQPObjects.h"
#include "XQPPage.h"
#include "XQPTypes.h"

#include <QImage>
#include <QObject>
#include <QString>
#include <QVector>
#include <map>
#include <memory>


// A picture handed to the canvas, tagged with the class it came as; the
// canvas copies it by that class.
class TGraphic {
public:
    enum Kind { Bitmap, Icon, Metafile, Png, Gif, Jpg, PagePicture };

    TGraphic() = default;
    TGraphic(const QImage &image, Kind kind = Bitmap);
    // A raster picture held as its bytes: it is decoded when it is drawn, at
    // the size it is drawn (DecodedPictures.h). kind is Bitmap, Icon, Png,
    // Gif or Jpg.
    TGraphic(std::shared_ptr<const TPictureSource> source, Kind kind);
    explicit TGraphic(const TXQPMetafile &metafile);
    explicit TGraphic(const TXQPPageMetafile &page);

    Kind GetKind() const { return m_kind; }
    bool Empty() const;
    // Extent in pixels (a metafile's natural size, a page picture's size).
    int Width() const;
    int Height() const;
    // The pixels of a picture given as pixels; null for one held as bytes.
    const QImage &Image() const { return m_image; }
    // The bytes of a picture held as bytes; null for any other.
    const std::shared_ptr<const TPictureSource> &Source() const { return m_source; }
    const TXQPMetafile *Meta() const { return m_meta.get(); }
    const TXQPPageMetafile *Page() const { return m_page.get(); }

private:
    Kind m_kind = Bitmap;
    QImage m_image;
    std::shared_ptr<const TPictureSource> m_source;
    std::shared_ptr<const TXQPMetafile> m_meta;
    std::shared_ptr<const TXQPPageMetafile> m_page;
};

// A picture object that holds a page picture of our own (a page of imported
// rich text) and draws it stretched into its box.
class TXQPPagePictureObject : public TXQPGraphicObject {
public:
    TXQPPagePictureObject();
    void Draw(TCanvas &ACanvas, int Ppi, TPoint Offset, TXQPPreviewServices *FPreview) override;
    TXQPPageMetafile FPicture;
};

// One point of Polygon, PolyLine and PolyBezier, in the call's unit.
struct TXQPFloatPoint {
    long double X = 0;
    long double Y = 0;
};

class TXQPCanvas : public QObject {
    Q_OBJECT
public:
    explicit TXQPCanvas(TXQPPageHost *AOwner);
    ~TXQPCanvas() override;

    TBrush &Brush() { return FBrush; }
    TFont &Font() { return FFont; }
    TPen &Pen() { return FPen; }
    void SetBrush(const TBrush &b) { FBrush.Assign(b); }
    void SetFont(const TFont &f) { FFont.Assign(f); }
    void SetPen(const TPen &p) { FPen.Assign(p); }
    long double PenWidth() const { return FPenWidth; }
    void SetPenWidth(long double mm) { FPenWidth = mm; }
    // The object recorded last; only valid while its page lives.
    TXQPBaseObject *LastObject() const { return FLastObject; }
    // Forgets the last object (its page went away).
    void ResetLastObject() { FLastObject = nullptr; }

    // Measuring; nothing is recorded.
    TXQPUnits TextHeight(const QString &AText);
    TXQPUnits TextWidth(const QString &AText);
    TXQPUnits GraphicHeight(const TGraphic &AGraphic) const;
    TXQPUnits GraphicWidth(const TGraphic &AGraphic) const;

    // Recording.
    void Ellipse(long double X, long double Y, long double X2, long double Y2, TXQPMeasurement AUnits, int AShapeType = 0);
    void Ellipse(long double X, long double Y, long double X2, long double Y2, TXQPMeasurement AUnits,
                 const TXQPClipInfo &OuterClip, const TXQPClipInfo &InnerClip, int AShapeType = 0);
    void Line(long double X, long double Y, long double X2, long double Y2, TXQPMeasurement AUnits);
    void Line(long double X, long double Y, long double X2, long double Y2, TXQPMeasurement AUnits,
              const TXQPClipInfo &OuterClip, const TXQPClipInfo &InnerClip);
    void Arrow(long double X, long double Y, long double X2, long double Y2, TXQPMeasurement AUnits, TArrowStyle sStyle,
               long double sSize, TArrowStyle eStyle, long double eSize, TLineDirection ld, const TXQPClipInfo &OuterClip,
               const TXQPClipInfo &InnerClip);
    void Rectangle(long double X, long double Y, long double X2, long double Y2, TXQPMeasurement AUnits);
    void Rectangle(long double X, long double Y, long double X2, long double Y2, TXQPMeasurement AUnits,
                   const TXQPClipInfo &OuterClip, const TXQPClipInfo &InnerClip);
    void Table(long double X, long double Y, long double X2, long double Y2, const TXQPTableList &ATableInfo,
               TXQPMeasurement AUnits, const TXQPClipInfo &OuterClip, const TXQPClipInfo &InnerClip);
    void GradRect(long double X, long double Y, long double X2, long double Y2, TXQPMeasurement AUnits, TColor AStartColor,
                  TColor AEndColor, TGradDirection ADirection, int APrecision, bool AShowFrame,
                  const TXQPClipInfo &OuterClip, const TXQPClipInfo &InnerClip);
    void RoundRect(long double X, long double Y, long double X2, long double Y2, long double X3, long double Y3,
                   TXQPMeasurement AUnits, int AShapeType = 0);
    void RoundRect(long double X, long double Y, long double X2, long double Y2, long double X3, long double Y3,
                   TXQPMeasurement AUnits, const TXQPClipInfo &OuterClip, const TXQPClipInfo &InnerClip,
                   int AShapeType = 0);
    // Coordinates are millimetres whatever the caller uses elsewhere.
    void ZipBarCode(long double X, long double Y, long double X2, long double Y2, const QString &Zip, TColor ABarColor,
                    TColor ABackColor, bool ATransparent, const TXQPClipInfo &OuterClip, const TXQPClipInfo &InnerClip);
    void Draw(double X, double Y, const TGraphic &AGraphic, long double Scale, TXQPMeasurement AUnits);
    void StretchDraw(long double X, long double Y, long double X2, long double Y2, const TGraphic &AGraphic,
                     TXQPMeasurement AUnits, int AShapeType = 0);
    void StretchDraw(long double X, long double Y, long double X2, long double Y2, const TGraphic &AGraphic,
                     TXQPMeasurement AUnits, const TXQPClipInfo &OuterClip, const TXQPClipInfo &InnerClip,
                     int AShapeType = 0);
    void Polygon(const QVector<TXQPFloatPoint> &Points, TXQPMeasurement AUnits);
    void PolyLine(const QVector<TXQPFloatPoint> &Points, TXQPMeasurement AUnits);
    // Bezier control points (1 + 3n of them); the curve is recorded, flattened.
    void PolyBezier(const QVector<TXQPFloatPoint> &Points, TXQPMeasurement AUnits);
    void TextOut(long double X, long double Y, const QString &AText, TXQPMeasurement AUnits);
    void TextOutRight(long double X, long double Y, const QString &AText, TXQPMeasurement AUnits);
    // Format is a float format such as "0.00"; X is the right end of the text.
    void FloatOut(long double X, long double Y, long double AValue, const QString &Format, TXQPMeasurement AUnits);
    long double TextBox(long double X, long double Y, long double X2, long double Y2, const QString &AText,
                        TAlignment Alignment, bool Draw, TXQPMeasurement AUnits);
    long double TextBox(long double X, long double Y, long double X2, long double Y2, const QString &AText,
                        TAlignment Alignment, TTextLayout ALayout, bool isWordBreak, bool Draw, bool AWordWrapGubun,
                        int AWordWrapBase, long double ARowDist, TXQPMeasurement AUnits, const TXQPClipInfo &OuterClip,
                        const TXQPClipInfo &InnerClip, TXQPFontStyle ExPFS, bool Measure = true);
    // Measure false records the box alone and returns 0: the height takes a
    // layout of the text that a printed label, whose box is known, never uses.
    long double RichTextBox(long double X, long double Y, long double X2, long double Y2, const QString &AText,
                            TAlignment Alignment, TTextLayout ALayout, bool isWordBreak, bool Draw,
                            bool AWordWrapGubun, int AWordWrapBase, long double ARowDist, TXQPMeasurement AUnits,
                            const TXQPClipInfo &OuterClip, const TXQPClipInfo &InnerClip, TXQPFontStyle ExPFS,
                            bool Measure = true);
    void WordArt(long double X, long double Y, long double X2, long double Y2, const QString &AText,
                 TWordArtType WordArtType, int Angle, int RotateAngle, TArcDirection ArcDirection, bool AShowShadow,
                 TColor AShadowColor, int AShadowAngle, long double AShadowDistance, bool AShadow3D,
                 TColor AShadow3DColor, int ATotal3DStep, TXQPMeasurement AUnits, const TXQPClipInfo &OuterClip,
                 const TXQPClipInfo &InnerClip);

    // Draws Bmp at (x, y) leaving out every pixel of colour clTransparent.
    static void DrawTransparentBmp(TCanvas &Cnv, int x, int y, const QImage &Bmp, TColor clTransparent);

    // Formats like the run-time library's float formatting ("0.00", "#,##0.0").
    static QString FormatFloat(const QString &Format, long double Value);

private:
    enum class TextBoxKind { Short, Long, Rich };
    long double DoTextBox(TextBoxKind kind, long double X, long double Y, long double X2, long double Y2,
                          const QString &AText, TAlignment Alignment, TTextLayout ALayout, bool isWordBreak, bool Draw,
                          bool AWordWrapGubun, int AWordWrapBase, long double ARowDist, TXQPMeasurement AUnits,
                          const TXQPClipInfo &OuterClip, const TXQPClipInfo &InnerClip, TXQPFontStyle ExPFS,
                          bool Measure);
    void StretchDrawImpl(bool longForm, long double X, long double Y, long double X2, long double Y2,
                         const TGraphic &AGraphic, TXQPMeasurement AUnits, const TXQPClipInfo *OuterClip,
                         const TXQPClipInfo *InnerClip, int AShapeType);
    void PolyImpl(std::unique_ptr<TXQPPolyBaseObject> obj, const QVector<TXQPFloatPoint> &Points,
                  TXQPMeasurement AUnits);
    // Appends to the current page, remembers and announces the object.
    TXQPBaseObject *Commit(std::unique_ptr<TXQPBaseObject> obj);
    TXQPUnits PixelsToUnits(int pixels) const;
    int CurrentPageNum() const;

    TBrush FBrush;
    QImage FScratch;                 // stands for the screen while measuring
    std::unique_ptr<TCanvas> FCanvas; // scratch canvas on FScratch
    TFont FFont;
    TPen FPen;
    long double FPenWidth = 0;
    TXQPPageHost *FPreview = nullptr;
    TXQPBaseObject *FLastObject = nullptr;
    int FScreenPpi = 96;
};
