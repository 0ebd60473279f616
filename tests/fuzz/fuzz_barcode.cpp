// fuzz-libs: barcode objects print foundation platform
// Barcode content as merge data delivers it: any text, into every 1D
// symbology and both 2D ones with their options, painted as the objects
// paint it; the typed 2D payload splitter; and the metafile writer.
#include "EanKod.h"
#include "EanPaint.h"
#include "XQ2DBarcode.h"
#include "XQ2DPayload.h"
#include "XQBarcodeMetafile.h"
#include "psBarcode.h"
#include "fuzz_support.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::StartOffscreenApp<QGuiApplication>("fuzz_barcode");
    if (size < 2 || size > 4096)
        return 0;
    // First byte: the symbology (32 linear, then QR Code and DataMatrix);
    // second: rotation, and for QR Code level, version and mask bits.
    const int kind = data[0] % 34;
    const int opts = data[1];
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data + 2), static_cast<int>(size - 2));
    QImage img(160, 160, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    if (kind < 32) {
        TEan ean;
        ean.SetTypBarCode(static_cast<TTypBarCode>(kind));
        ean.SetBarCode(text);
        ean.SetAngle(90 * (opts & 3));
        ean.SetShowLabels(opts & 4);
        ean.SetSecurity(opts & 8);
        ean.SetBounds(0, 0, 160, 160);
        DrawBarcode(p, QRect(0, 0, 160, 160), ean);
        (void)BarcodeMetafileBytes(QSize(40, 40), [&ean](QPainter &m) { DrawBarcode(m, QRect(0, 0, 40, 40), ean); },
                                   (opts & 16) ? TMetafileKind::Enhanced : TMetafileKind::Placeable);
    } else {
        TpsBarcodeComponent engine;
        TXQ2DSymbol symbol;
        symbol.TypeIndex = kind - 32;
        symbol.Code = text;
        symbol.AngleIndex = opts & 3;
        Apply2DSymbol(engine, symbol);
        engine.Params().QRCode().SetEccLevel(static_cast<TpsQrEccLevel>((opts >> 2) & 3));
        engine.Params().QRCode().SetVersion((opts >> 4) * 3 % 41);
        engine.Params().QRCode().SetMask((opts >> 4) % 9 - 1);
        // Errors are drawn as text; nothing may escape the painting.
        engine.PaintBarCode(p, QRect(0, 0, 160, 160));
        for (int page = 0; page < 4; ++page)
            (void)SplitTypedPayload(page, opts % 6, text);
    }
    return 0;
}
