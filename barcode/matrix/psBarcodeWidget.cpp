/*
 * Wraps a 2D barcode engine in a Qt widget: the engine holds the settings, and the setters pass
 * new values on to it. The window, images, pictures and SVG are all drawn through PaintBarCode,
 * which hands the painter to the engine. The engine's update callback leads to the same repaint as
 * the setters, so a change it reports itself also reaches the screen.
 */
#include "psBarcodeWidget.h"

#include "psBarcodeEditor.h"
#include "uCommon.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QSvgGenerator>

TpsCustomBarcode::TpsCustomBarcode(QWidget *parent)
    : QWidget(parent), FBarcodeComponent(std::make_unique<TpsBarcodeComponent>())
{
    // The callback captures the bare widget pointer, so it must not be called once the widget is
    // going away; the destructor clears it.
    FBarcodeComponent->OnUpdate = [this] { RefreshBarcode(); };
    const int h = 80;
    int w = 2 * h;
    // A psException from MinWidth does not stop construction: the width then stays at 160, twice
    // the height of 80.
    try {
        w = std::max(w, FBarcodeComponent->MinWidth());
    } catch (const psException &) {
    }
    resize(w, h);
}

// The engine is destroyed only after this body, so clearing the callback first keeps a late
// notification from reaching a half-destroyed widget.
TpsCustomBarcode::~TpsCustomBarcode() { FBarcodeComponent->OnUpdate = nullptr; }

void TpsCustomBarcode::SetBarCode(const QString &value)
{
    if (value == FBarcodeComponent->BarCode())
        return;
    FBarcodeComponent->SetBarCode(value);
    // The hint quotes the current value, so it is built after the engine has taken the new one.
    if (Options() & boAutoHint)
        setToolTip(GetHint());
    RefreshBarcode();
}

void TpsCustomBarcode::SetBarcodeSymbology(TpsBarcodeSymbology value)
{
    // Refused before the engine is touched, so the current symbology stays in force.
    if (value == bcCodablockF || value == bcCode16K) {
        MsgInfo(this, QStringLiteral("Sorry,not supported now."));
        return;
    }
    if (value == FBarcodeComponent->BarcodeSymbology())
        return;
    FBarcodeComponent->SetBarcodeSymbology(value);
    RefreshBarcode();
}

void TpsCustomBarcode::SetLinesColor(TColor value)
{
    if (value == LinesColor())
        return;
    FBarcodeComponent->SetLinesColor(value);
    RefreshBarcode();
}

void TpsCustomBarcode::SetBackgroundColor(TColor value)
{
    if (value == BackgroundColor())
        return;
    FBarcodeComponent->SetBackgroundColor(value);
    RefreshBarcode();
}

void TpsCustomBarcode::SetAngle(int value)
{
    if (value == Angle())
        return;
    FBarcodeComponent->SetAngle(value);
    RefreshBarcode();
}

void TpsCustomBarcode::SetOptions(TpsBarcodeOptions value)
{
    if (value == Options())
        return;
    FBarcodeComponent->SetOptions(value);
    // Auto size only widens the control; one that is already wide enough keeps its width. MinWidth
    // is asked after the engine has the new options.
    if (Options() & boAutoSize) {
        const int mw = FBarcodeComponent->MinWidth(); // unguarded: errors reach the caller
        if (width() < mw)
            resize(mw, height());
    }
    RefreshBarcode();
}

void TpsCustomBarcode::SetFont(const QFont &value) { FBarcodeComponent->SetFont(value); }

void TpsCustomBarcode::PaintBarCode(QPainter &painter, const QRect &r)
{
    // The engine turns its own errors into the error graphic.
    FBarcodeComponent->PaintBarCode(painter, r);
}

QImage TpsCustomBarcode::BarcodeToImage()
{
    // A QImage with a zero side is null and cannot be painted on, hence at least 1 x 1.
    QImage image(std::max(1, width()), std::max(1, height()), QImage::Format_ARGB32_Premultiplied);
    // QImage leaves new pixels uninitialised, so whatever the engine does not paint must be
    // cleared first.
    image.fill(Qt::transparent);
    QPainter p(&image);
    PaintBarCode(p, QRect(0, 0, width(), height()));
    return image;
}

QPicture TpsCustomBarcode::BarcodeToPicture()
{
    QPicture picture;
    QPainter p(&picture);
    PaintBarCode(p, QRect(0, 0, width(), height()));
    // The recording is closed first; the rectangle set next gives the picture the control's full
    // size rather than the extent of what was drawn.
    p.end();
    picture.setBoundingRect(QRect(0, 0, width(), height()));
    return picture;
}

void TpsCustomBarcode::CopyToClipboard() { QApplication::clipboard()->setImage(BarcodeToImage()); }

void TpsCustomBarcode::CopyToClipboardWMF()
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(size());
    svg.setViewBox(QRect(QPoint(0, 0), size()));
    {
        // QSvgGenerator completes its document when the painter ends, so this block must close
        // before the buffer is read.
        QPainter p(&svg);
            PaintBarCode(p, QRect(0, 0, width(), height()));
    }
    auto *mime = new QMimeData;
    mime->setData(QStringLiteral("image/svg+xml"), buffer.data());
    // The clipboard takes ownership of the mime object, so it is not deleted here.
    QApplication::clipboard()->setMimeData(mime);
}

void TpsCustomBarcode::Assign(const TpsCustomBarcode &source)
{
    FBarcodeComponent->Assign(*source.FBarcodeComponent);
    RefreshBarcode();
}

void TpsCustomBarcode::AssignOnlyBarcode(const TpsCustomBarcode *source)
{
    if (!source)
        return;
    FBarcodeComponent->AssignOnlyBarcode(source->FBarcodeComponent.get());
    RefreshBarcode();
}

QString TpsCustomBarcode::BarcodeTypeName() const { return pskit::SymbologyEnumName(BarcodeSymbology()); }

QString TpsCustomBarcode::GetHint() const
{
    const TpsBarCodeInfo info = GetBarcodeInfo();
    // One arg() call with several strings fills the markers in a single pass, so a "%1" inside the
    // barcode value is not substituted again.
    return QStringLiteral("Symbology  name : %1\r\nEnumerated name : %2\r\nSymbology type  : %3\r\n"
                          "Current value   : %4\r\nCharset         : %5\r\n")
        .arg(info.Name, pskit::SymbologyEnumName(info.SelectedSymbology), pskit::SymbolTypeEnumName(info.SymbolType),
             BarCode(), QString());
}

void TpsCustomBarcode::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    PaintBarCode(p, rect());
}

void TpsCustomBarcode::mouseDoubleClickEvent(QMouseEvent *event)
{
    // A handler in OnDblClick takes precedence over the built-in editor, even when boEnableEditor
    // is set.
    if (!OnDblClick && (Options() & boEnableEditor)) {
        EditBarcode(*FBarcodeComponent, this);
        return;
    }
    if (OnDblClick)
        OnDblClick();
    QWidget::mouseDoubleClickEvent(event);
}

bool TpsCustomBarcode::event(QEvent *event)
{
    // The code 1124 lies in Qt's range for user events, which starts at 1000. update() only
    // schedules a paint, so several such events can merge into one.
    if (event->type() == static_cast<QEvent::Type>(psBarcodeRefreshEvent)) {
        update();
        return true;
    }
    return QWidget::event(event);
}
