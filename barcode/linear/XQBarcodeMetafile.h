#pragma once
// Barcodes saved as Windows metafiles that other programs open: a small
// writer of placeable WMF and of EMF covering what barcode painting uses
// (filled rectangles and polygons, lines, text). Drawing goes through a
// QPainter onto a recording device, so the engines paint as they do
// anywhere else.
#include <QByteArray>
#include <QSize>
#include <functional>

class QPainter;

enum class TMetafileKind { Placeable, Enhanced };

// The bytes of a metafile of size pixels at 96 per inch holding what paint drew.
QByteArray BarcodeMetafileBytes(QSize size, const std::function<void(QPainter &)> &paint, TMetafileKind kind);
// Writes them to a file; False when it cannot be written.
bool SaveBarcodeMetafile(const QString &fileName, QSize size, const std::function<void(QPainter &)> &paint,
                         TMetafileKind kind);
