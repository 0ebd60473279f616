#pragma once
// Closed outline shapes: the rectangle (rounded when either corner radius is
// set), the ellipse, and the CD-disc outline that comes with design files.
#include "XQDObject.h"
#include "XQPTypes.h"

#include <functional>

class TfrmShapeInfo;

// Where a shape kind prints: its tools set on the canvas, the label's clip
// areas and the object's box on the page in millimetres.
struct TShapePrintPlace {
    long double X = 0, Y = 0, X2 = 0, Y2 = 0;
    TXQPClipInfo outer, inner;
};
TShapePrintPlace PrepareShapePrint(TXQGraphic &obj, TXQPCanvas &Canvas, long double OriginLeft, long double OriginTop,
                                   long double ClipAdjX, long double ClipAdjY);
// The object's brush and pen on a thumbnail canvas at Factor pixels per mm.
void ThumbnailTools(TCanvas &Canvas, const TXQGraphic &obj, long double Factor);
// Runs the shape dialog for an object: brush, pen, width and the line-follows-
// fill switch in and out, plus what fill puts in and apply takes out for the
// kind. True on OK.
bool RunShapeDialog(TXQGraphic &obj, const QString &caption, const std::function<void(TfrmShapeInfo &)> &fill,
                    const std::function<void(TfrmShapeInfo &)> &apply);

class TXQRect : public TXQGraphic {
public:
    explicit TXQRect(TXQDesignSurface *AOwner);

    long double RoundWidth() const { return FRoundWidth; }
    long double RoundHeight() const { return FRoundHeight; }
    void SetRoundWidth(long double v) { FRoundWidth = v; }
    void SetRoundHeight(long double v) { FRoundHeight = v; }
    bool isRectangle() const { return FRoundWidth == 0 && FRoundHeight == 0; }

    bool CheckOnMouse(int X, int Y) override;
    bool ShowPropertyEditor(int Mode) override;
    void Draw(TCanvas &Canvas, long double Factor) override;
    void Print(TXQPCanvas &Canvas, long double OriginLeft, long double OriginTop, long double ClipAdjX,
               long double ClipAdjY) override;
    void DrawObject(TRect NewRect) override;
    bool ObjectInRect(TRect R, bool CrossSelect) override;

protected:
    void Paint(TCanvas &Canvas) override;

private:
    long double FRoundWidth = 0;
    long double FRoundHeight = 0;
};

class TXQEllipse : public TXQGraphic {
public:
    explicit TXQEllipse(TXQDesignSurface *AOwner);

    bool CheckOnMouse(int X, int Y) override;
    bool ShowPropertyEditor(int Mode) override;
    void Draw(TCanvas &Canvas, long double Factor) override;
    void Print(TXQPCanvas &Canvas, long double OriginLeft, long double OriginTop, long double ClipAdjX,
               long double ClipAdjY) override;
    void DrawObject(TRect NewRect) override;
    bool ObjectInRect(TRect R, bool CrossSelect) override;

protected:
    void Paint(TCanvas &Canvas) override;
};

enum TCDLayout : uint8_t { cdHCircle, cdHRect, cdHRoundRect };

class TXQCDDisc : public TXQGraphic {
public:
    explicit TXQCDDisc(TXQDesignSurface *AOwner);

    long double CDLeft() const { return FCDLeft; }
    long double CDWidth() const { return FCDWidth; }
    long double CDTop() const { return FCDTop; }
    long double CDHeight() const { return FCDHeight; }
    long double HoleSize() const { return FHoleSize; }
    long double CDRWidth() const { return FCDRWidth; }
    long double CDRHeight() const { return FCDRHeight; }
    TCDLayout CDStyle() const { return FCDStyle; }
    void SetCDLeft(long double v) { Store(FCDLeft, v); }
    void SetCDWidth(long double v) { Store(FCDWidth, v); }
    void SetCDTop(long double v) { Store(FCDTop, v); }
    void SetCDHeight(long double v) { Store(FCDHeight, v); }
    void SetHoleSize(long double v) { Store(FHoleSize, v); }
    void SetCDRWidth(long double v) { Store(FCDRWidth, v); }
    void SetCDRHeight(long double v) { Store(FCDRHeight, v); }
    void SetCDStyle(TCDLayout v);

    bool ShowPropertyEditor(int Mode) override;
    void Print(TXQPCanvas &Canvas, long double OriginLeft, long double OriginTop, long double ClipAdjX,
               long double ClipAdjY) override;
    void DrawObject(TRect NewRect) override;

protected:
    void Paint(TCanvas &Canvas) override;

private:
    void Store(long double &field, long double v);
    long double FCDLeft = 45.0L;
    long double FCDWidth = 118.0L;
    long double FCDTop = 15.0L;
    long double FCDHeight = 118.0L;
    long double FHoleSize = 17.5L;
    long double FCDRWidth = 15.0L;
    long double FCDRHeight = 28.0L;
    TCDLayout FCDStyle = cdHCircle;
};
