/*
 * Copies a print object's fields into word art settings and hands them to DrawWordArtText, with
 * the canvas's pen, brush and font set beforehand.
 */
#include "WordArtGeometry.h"

#include "GdiCanvas.h"
#include "XQPObjects.h"
#include "XQPTypes.h"

void DrawWordArtObject(const TXQPWordArtObject &obj, TCanvas &ACanvas, int Ppi, TPoint Offset)
{
    // An empty caption skips the loop and stays blank, so it also returns before the canvas is
    // touched.
    bool blank = true;
    for (QChar c : obj.FCaption)
        blank = blank && c.unicode() <= 0x20;
    if (blank)
        return;
    ACanvas.Font.SetPixelsPerInch(Ppi);
    ApplyBrush(ACanvas.Brush, obj.FBrush);
    ApplyFont(ACanvas.Font, obj.FFont);
    ApplyPen(ACanvas.Pen, obj.FPen);
    TWordArtSettings s;
    s.Box = TRect(UnitsToDevice(obj.FX, Ppi, Offset.x()), UnitsToDevice(obj.FY, Ppi, Offset.y()),
                  UnitsToDevice(obj.FX2, Ppi, Offset.x()), UnitsToDevice(obj.FY2, Ppi, Offset.y()));
    // Must follow ApplyBrush, which sets the object's own brush; DrawWordArtText expects a clear
    // one.
    ACanvas.Brush.SetStyle(bsClear);
    s.Caption = obj.FCaption; // drawn untrimmed, without token replacement
    s.WordartType = obj.FWordartType;
    s.Angle = obj.FAngle;
    s.RotateAngle = obj.FRotateAngle;
    s.ArcDirection = obj.FArcDirection;
    // Read back from the canvas, so ApplyFont has to run first.
    s.TextColor = ACanvas.Font.Color();
    s.ShowShadow = obj.FShowShadow;
    s.ShadowColor = obj.FShadowColor;
    s.ShadowAngle = obj.FShadowAngle;
    s.ShadowDistance = obj.FShadowDistance;
    s.Shadow3D = obj.FShadow3D;
    s.Shadow3DColor = obj.FShadow3DColor;
    s.Total3DStep = obj.FTotal3DStep;
    s.Ppi = DevicePixelsPerInchX(ACanvas); // the resolution shadow distances are measured at
    DrawWordArtText(ACanvas, s);
}
