#pragma once
// Rich text measured or drawn in a rectangle on any canvas or painter, laid out
// at the resolution of the target device, so the same call fits a screen, a
// preview picture or a printer page.
#include "GdiCanvas.h"
#include "GdiTypes.h"

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QString>
#include <cstdint>
#include <initializer_list>

class QPainter;

enum TRtfTextFormats : uint8_t {
    rtfBottom,
    rtfCalcRect,
    rtfCenter,
    rtfLeft,
    rtfRight,
    rtfTop,
    rtfVerticalCenter,
    rtfWordBreak,
};

// A set of TRtfTextFormats, one bit each (bit 0 rtfBottom ... bit 7 rtfWordBreak).
class TRtfTextFormat {
public:
    constexpr TRtfTextFormat() = default;
    constexpr TRtfTextFormat(std::initializer_list<TRtfTextFormats> items)
    {
        for (TRtfTextFormats f : items)
            m_bits = static_cast<uint8_t>(m_bits | (1u << f));
    }
    constexpr bool Contains(TRtfTextFormats f) const { return (m_bits >> f) & 1u; }
    constexpr TRtfTextFormat With(TRtfTextFormats f) const { return FromBits(static_cast<uint8_t>(m_bits | (1u << f))); }
    constexpr TRtfTextFormat Without(TRtfTextFormats f) const
    {
        return FromBits(static_cast<uint8_t>(m_bits & ~(1u << f)));
    }
    constexpr uint8_t Bits() const { return m_bits; }
    static constexpr TRtfTextFormat FromBits(uint8_t bits)
    {
        TRtfTextFormat f;
        f.m_bits = bits;
        return f;
    }

private:
    uint8_t m_bits = 0;
};

// Measures or draws text (RTF when it starts with "{\rtf", else plain text) in
// rect, given in the painter's logical coordinates. With rtfCalcRect the
// rectangle the content needs (same left and top) is stored into rect and
// nothing is drawn; otherwise the content is drawn aligned in rect by the
// flags (rtfRight before rtfCenter, rtfBottom before rtfVerticalCenter),
// clipped to rect, on a transparent background, and rect is left unchanged.
// With rtfWordBreak lines wrap at the rectangle's width and the content is as
// wide as the rectangle; without it every paragraph is one line and the
// content is as wide as its longest line.
// zoom is a percentage on top of the true size; values outside 2..6400 mean 100.
// Text without its own font or colour takes the canvas font and font colour.
void DrawRtf(TCanvas &canvas, TRect &rect, const QString &text, int zoom, TRtfTextFormat format);
void DrawRtf(QPainter &painter, TRect &rect, const QString &text, int zoom, TRtfTextFormat format,
             const QFont &defaultFont, const QColor &defaultColor);
// 8-bit text as older callers hold it: RTF bytes, or plain text in code page 949.
void DrawRtf(TCanvas &canvas, TRect &rect, const QByteArray &text, int zoom, TRtfTextFormat format);
