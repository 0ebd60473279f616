#include "RtfDraw.h"

#include "CodePage949.h"
#include "Colors.h"
#include "FontSubstitution.h"
#include "RtfReader.h"

#include <QAbstractTextDocumentLayout>
#include <QPaintDevice>
#include <QPainter>
#include <QTextDocument>
#include <QTextOption>

#include <cmath>

namespace {

void EnsureFontSubstitutions()
{
    static const bool installed = [] {
        InstallFontSubstitutions();
        return true;
    }();
    (void)installed;
}

qreal ZoomFactor(int zoom)
{
    return (zoom > 1 && zoom <= 6400) ? zoom / 100.0 : 1.0;
}

// A laid-out length on the device at the given zoom, whole pixels covering it.
int ZoomedPixels(qreal length, qreal zoom)
{
    return static_cast<int>(std::ceil(length * zoom - 1e-6));
}

// The text laid out for one device: content width and height in device
// pixels at true size (before zoom).
struct RtfLayout {
    QTextDocument doc;
    qreal width = 0;
    qreal height = 0;
};

void LayOut(RtfLayout &layout, QPaintDevice *device, const TRect &rect, const QString &text, qreal zoom,
            TRtfTextFormat format, const QFont &defaultFont, const QByteArray *rtfBytes)
{
    EnsureFontSubstitutions();
    QTextDocument &doc = layout.doc;
    if (device)
        doc.documentLayout()->setPaintDevice(device);
    const qreal dpi = device ? device->logicalDpiX() : 96;
    doc.setDocumentMargin(0);
    doc.setDefaultFont(defaultFont);
    if (rtfBytes)
        RtfToDocument(*rtfBytes, doc, dpi);
    else if (IsRtfText(text))
        RtfToDocument(text, doc, dpi);
    else
        doc.setPlainText(text);

    QTextOption option = doc.defaultTextOption();
    if (format.Contains(rtfWordBreak)) {
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        doc.setDefaultTextOption(option);
        doc.setTextWidth(std::max(0.0, rect.Width() / zoom));
        layout.width = rect.Width() / zoom;
    } else {
        option.setWrapMode(QTextOption::NoWrap);
        doc.setDefaultTextOption(option);
        doc.setTextWidth(-1);
        const qreal ideal = doc.idealWidth();
        doc.setTextWidth(ideal);
        layout.width = ideal;
    }
    layout.height = doc.size().height();
}

void DrawLaidOut(QPainter &painter, RtfLayout &layout, const TRect &rect, qreal zoom, TRtfTextFormat format,
                 const QColor &defaultColor)
{
    const int width = ZoomedPixels(layout.width, zoom);
    const int height = ZoomedPixels(layout.height, zoom);
    int left = rect.Left;
    if (format.Contains(rtfRight))
        left = rect.Right - width;
    else if (format.Contains(rtfCenter))
        left = (rect.Left + rect.Right - width) / 2;
    int top = rect.Top;
    if (format.Contains(rtfBottom))
        top = rect.Bottom - height;
    else if (format.Contains(rtfVerticalCenter))
        top = (rect.Top + rect.Bottom - height) / 2;

    painter.save();
    painter.setClipRect(rect.ToQRect(), painter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    painter.translate(left, top);
    painter.scale(zoom, zoom);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, defaultColor);
    context.clip = QRectF(0, 0, layout.width, layout.height);
    layout.doc.documentLayout()->draw(&painter, context);
    painter.restore();
}

void Run(QPainter &painter, TRect &rect, const QString &text, const QByteArray *rtfBytes, int zoom,
         TRtfTextFormat format, const QFont &defaultFont, const QColor &defaultColor)
{
    const qreal z = ZoomFactor(zoom);
    RtfLayout layout;
    LayOut(layout, painter.device(), rect, text, z, format, defaultFont, rtfBytes);
    if (format.Contains(rtfCalcRect)) {
        rect.Right = rect.Left + ZoomedPixels(layout.width, z);
        rect.Bottom = rect.Top + ZoomedPixels(layout.height, z);
        return;
    }
    DrawLaidOut(painter, layout, rect, z, format, defaultColor);
}

} // namespace

void DrawRtf(QPainter &painter, TRect &rect, const QString &text, int zoom, TRtfTextFormat format,
             const QFont &defaultFont, const QColor &defaultColor)
{
    Run(painter, rect, text, nullptr, zoom, format, defaultFont, defaultColor);
}

void DrawRtf(TCanvas &canvas, TRect &rect, const QString &text, int zoom, TRtfTextFormat format)
{
    Run(canvas.Painter(), rect, text, nullptr, zoom, format, canvas.Font.ToQFont(),
        TColorToQColor(ColorToRGB(canvas.Font.Color())));
}

void DrawRtf(TCanvas &canvas, TRect &rect, const QByteArray &text, int zoom, TRtfTextFormat format)
{
    if (IsRtfText(text))
        Run(canvas.Painter(), rect, QString(), &text, zoom, format, canvas.Font.ToQFont(),
            TColorToQColor(ColorToRGB(canvas.Font.Color())));
    else
        DrawRtf(canvas, rect, DecodeCp949(text), zoom, format);
}
