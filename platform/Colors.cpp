/*
 * Converts between TColor values and QColor, first resolving system colour numbers through a fixed
 * table, so results do not depend on the desktop's theme.
 */
#include "Colors.h"

namespace {

// The classic scheme, indexed by system colour number.
constexpr TColor kSystemScheme[31] = {
    0xC8C8C8, 0x000000, 0xD1B499, 0xDBCDBF, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000,
    0x000000, 0x000000, 0xB4B4B4, 0xFCF7F4, 0xABABAB, 0xFF9933, 0xFFFFFF, 0xF0F0F0,
    0xA0A0A0, 0x6D6D6D, 0x000000, 0x000000, 0xFFFFFF, 0x696969, 0xE3E3E3, 0x000000,
    0xE1FFFF, 0xB5B5B5, 0xCC6600, 0xEAD1B9, 0xF2E4D7, 0xFF9933, 0xF0F0F0,
};

} // namespace

TColor ColorToRGB(TColor color)
{
    // A top byte of 0xFF marks a system colour: 0xFF00000F is entry 15, 0xF0F0F0. Numbers from 31
    // up give black.
    if ((static_cast<uint32_t>(color) & 0xFF000000u) == 0xFF000000u) {
        const int index = color & 0xFF;
        return index < 31 ? kSystemScheme[index] : clBlack;
    }
    return color & 0x00FFFFFF;
}

QColor TColorToQColor(TColor color)
{
    const TColor rgb = ColorToRGB(color);
    return QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}

TColor QColorToTColor(const QColor &color)
{
    // Alpha is dropped.
    return RGB(color.red(), color.green(), color.blue());
}
