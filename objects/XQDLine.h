#pragma once
// The straight line, with an optional head at either end. It is kept as the
// box its two end points span plus the corner the line starts at; the
// object's bounds are that inner box grown by 5 mm on every side, so a
// horizontal or vertical line can still be hit, moved and sized.
#include "XQDObject.h"
#include "XQPTypes.h"

#include <array>

struct TPointMM {
    long double X = 0;
    long double Y = 0;
};

class TXQLine : public TXQGraphic {
public:
    explicit TXQLine(TXQDesignSurface *AOwner);

    // The margin around the inner box, millimetres.
    static constexpr long double kMarginMM = 5.0L;

    TLineDirection LineDirection() const { return FLineDirection; }
    // Direct writes, as the design-file reader stores them.
    void SetLineDirection(TLineDirection d) { FLineDirection = d; }
    TArrowStyle StartArrowStyle() const { return FStartArrowStyle; }
    long double StartArrowSize() const { return FStartArrowSize; }
    TArrowStyle EndArrowStyle() const { return FEndArrowStyle; }
    long double EndArrowSize() const { return FEndArrowSize; }
    void SetStartArrowStyle(TArrowStyle s) { FStartArrowStyle = s; }
    void SetStartArrowSize(long double v) { FStartArrowSize = v; }
    void SetEndArrowStyle(TArrowStyle s) { FEndArrowStyle = s; }
    void SetEndArrowSize(long double v) { FEndArrowSize = v; }
    // Stores the four head values and repaints.
    void SetArrow(TArrowStyle StartArrow, long double StartSize, TArrowStyle EndArrow, long double EndSize);

    // End points in the object's client pixels, and in millimetres from its
    // top-left corner; (-1, -1) while the direction is unknown.
    TPoint FromPoint() const;
    TPoint ToPoint() const;
    TPointMM FromPointMM() const;
    TPointMM ToPointMM() const;
    // The last head drawn: tip, then the two barbs.
    const std::array<TPoint, 3> &SolidArrowPoints() const { return FSolidArrowPoints; }

    // (Left, Top) is the start, (Right, Bottom) the end.
    static TLineDirection GetLineDirection(const TRect &ARect);
    // End points the line would have inside bounds R (surface pixels).
    TPoint GetMovingFromPoint(const TRect &R) const;
    TPoint GetMovingToPoint(const TRect &R) const;

    using TXQGraphic::SetObjectBounds;
    // ARect runs from the start point to the end point in surface pixels.
    void SetObjectBounds(TRect ARect) override;
    bool CheckOnMouse(int X, int Y) override;
    bool ShowPropertyEditor(int Mode) override;
    void Draw(TCanvas &Canvas, long double Factor) override;
    void Print(TXQPCanvas &Canvas, long double OriginLeft, long double OriginTop, long double ClipAdjX,
               long double ClipAdjY) override;
    TRect GetGrabHandlesRect() override;
    void DrawObject(TRect NewRect) override;
    void CheckShiftState(int &x, int &y) override;
    void StartSizing(int x, int y, int HandlePosition) override;
    void Sized(int x, int y) override;
    bool ObjectInRect(TRect R, bool CrossSelect) override;
    bool SetObjectSize(int X, int Y) override;
    void SetEqualToLabelSize() override;

protected:
    void Paint(TCanvas &Canvas) override;

private:
    void DrawHead(TCanvas &Canvas, bool AtStart, TArrowStyle Style, int s);
    TPoint EndPoint(bool start, int left, int top, int right, int bottom) const;

    TArrowStyle FStartArrowStyle = asNone;
    long double FStartArrowSize = 1.0L;
    TArrowStyle FEndArrowStyle = asNone;
    long double FEndArrowSize = 1.0L;
    TLineDirection FLineDirection = ldNone;
    std::array<TPoint, 3> FSolidArrowPoints{};
};
