#pragma once
// Rich text drawn into a box of device pixels on a canvas, laid out in that
// box's length at the canvas's resolution: what a road does for a box of
// that size.
#include "Colors.h"
#include "GdiCanvas.h"
#include "RtfDraw.h"

namespace testsupport {

inline void DrawRtfInPixels(TCanvas &Canvas, const TRect &Box, const QString &Text, TRtfTextFormat Format,
                            int Ppi = 96)
{
    DrawRtf(Canvas.Painter(), Box, Box.Width() * 2540.0 / Ppi, Box.Height() * 2540.0 / Ppi, Text, Ppi, Format,
            Canvas.Font, TColorToQColor(ColorToRGB(Canvas.Font.Color())));
}

} // namespace testsupport
