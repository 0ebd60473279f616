#pragma once
// Text laid on a path: word art (a caption along a turned line or around a
// circle, with a drop or stepped shadow) and its shadowless twin, text on a
// line or circle. Screen, thumbnail and paper all place the glyphs with the
// print side's one layout routine; hit tests and move outlines follow the
// area the text really covers.
#include "WordArtGeometry.h"
#include "XQDCustomLabel.h"

enum TCustomWordType : uint8_t { ctLine, ctArc };
enum TCWArcDirection : uint8_t { cadCW, cadCCW };

// The guide of the arc form in the top-left square of R: the circle, the
// inner circle one "M" high inside it, and two diameters turned by
// RotateAngle. The canvas font is the one the text is drawn in.
void DrawWordArtGuide(TCanvas &Canvas, const TRect &R, int RotateAngle);
// Silver corner marks of two 3-pixel strokes at each corner of W x H.
void DrawCornerMarks(TCanvas &Canvas, int W, int H);

// What the two kinds share: the form, the two angles, the reading direction
// and the guide, the drawing in three places and the geometric questions.
class TXQPathText : public TXQCustomLabel {
public:
    explicit TXQPathText(TXQDesignSurface *AOwner);

    int Angle() const { return FAngle; }
    int RotateAngle() const { return FRotateAngle; }
    bool ShowGuide() const { return FShowGuide; }
    // Compared with the value given, then brought into 0..359.
    void SetAngle(int Value);
    void SetRotateAngle(int Value);
    void SetShowGuide(bool Value);
    // As the dialogs write them: stored as given.
    void SetAngleDirect(int Value) { FAngle = Value; }
    void SetRotateAngleDirect(int Value) { FRotateAngle = Value; }
    bool ArcForm() const { return FArc; }

    // The caption's width and one letter's height in the zoomed font.
    int TextWidthOnScreen() const;
    int TextHeightOnScreen() const;

    bool CheckOnMouse(int X, int Y) override;
    bool ObjectInRect(TRect R, bool CrossSelect) override;
    void DrawObject(TRect NewRect) override;
    void Draw(TCanvas &Canvas, long double Factor) override;
    void SetEqualToLabelSize() override;
    void SetPositionToLabelCenter() override;

    // The layout settings for a box, with the shadow of the kind.
    TWordArtSettings LayoutSettings(const TRect &Box) const;

protected:
    void Paint(TCanvas &Canvas) override;
    void DrawLines(TCanvas &Canvas, TRect &Rect, unsigned Flags) override;
    virtual void DrawMarks(TCanvas &Canvas) = 0;
    // Whether the page's label clip applies even while the page does not clip.
    virtual bool ClipAlways() const { return false; }
    virtual void ShadowSettings(TWordArtSettings &) const {}
    // The region the text covers in surface pixels, for the given bounds.
    QPainterPath CoveredRegion(const TRect &Bounds) const;
    void Relaid();

    bool FArc = false;
    int FAngle = 0;
    int FRotateAngle = 0;
    bool FCCW = false;
    bool FShowGuide = false;
};

// How far a shadow may fall on a page: its diagonal in millimetres (a metre
// without a sheet). Beyond it the shadow is off the page whatever the
// distance, and a longer one only takes longer to draw.
long double WordArtShadowReach(const TXQDesignSurface *page);

class TXQWordArt : public TXQPathText {
public:
    explicit TXQWordArt(TXQDesignSurface *AOwner);

    TWordArtType WordartType() const { return FArc ? wtArc : wtLine; }
    void SetWordartType(TWordArtType Value);
    TArcDirection ArcDirection() const { return FCCW ? adCCW : adCW; }
    void SetArcDirection(TArcDirection Value);
    bool ShowShadow() const { return FShowShadow; }
    void SetShowShadow(bool Value);
    TColor ShadowColor() const { return FShadowColor; }
    void SetShadowColor(TColor Value);
    int ShadowAngle() const { return FShadowAngle; }
    void SetShadowAngle(int Value);
    long double ShadowDistance() const { return FShadowDistance; }
    void SetShadowDistance(long double Value);
    bool Shadow3D() const { return FShadow3D; }
    void SetShadow3D(bool Value);
    TColor Shadow3DColor() const { return FShadow3DColor; }
    void SetShadow3DColor(TColor Value);
    int Total3DStep() const { return FTotal3DStep; }
    void SetTotal3DStep(int Value);

    // The twelve fields as the dialog writes them: stored as given.
    struct TFields {
        TWordArtType WordartType = wtLine;
        int Angle = 30;
        int RotateAngle = 0;
        TArcDirection ArcDirection = adCW;
        bool ShowGuide = false;
        bool ShowShadow = false;
        TColor ShadowColor = clSilver;
        int ShadowAngle = 315;
        long double ShadowDistance = 1.0L;
        bool Shadow3D = false;
        TColor Shadow3DColor = clBlack;
        int Total3DStep = 100;
    };
    TFields Fields() const;
    void SetFields(const TFields &f);

    bool ShowPropertyEditor(int Mode) override;
    bool ShowPropertyEditor3() override;
    bool SetProperty(TXQGraphic *obj, int cmd) override;
    void Print(TXQPCanvas &Canvas, long double OriginLeft, long double OriginTop, long double ClipAdjX,
               long double ClipAdjY) override;

protected:
    void DrawMarks(TCanvas &Canvas) override { DrawTextBorder(Canvas); }
    void ShadowSettings(TWordArtSettings &s) const override;

private:
    bool FShowShadow = false;
    TColor FShadowColor = clSilver;
    int FShadowAngle = 315;
    long double FShadowDistance = 1.0L;
    bool FShadow3D = false;
    TColor FShadow3DColor = clBlack;
    int FTotal3DStep = 100;
};

class TXQCustomWord : public TXQPathText {
public:
    explicit TXQCustomWord(TXQDesignSurface *AOwner);

    TCustomWordType CustomWordType() const { return FArc ? ctArc : ctLine; }
    void SetCustomWordType(TCustomWordType Value);
    TCWArcDirection CWArcDirection() const { return FCCW ? cadCCW : cadCW; }
    void SetCWArcDirection(TCWArcDirection Value);

    bool ShowPropertyEditor(int Mode) override;
    bool SetProperty(TXQGraphic *obj, int cmd) override;
    void Print(TXQPCanvas &Canvas, long double OriginLeft, long double OriginTop, long double ClipAdjX,
               long double ClipAdjY) override;

protected:
    void DrawMarks(TCanvas &Canvas) override;
    bool ClipAlways() const override { return true; }
};
