#pragma once
// PNG pictures decoded straight to a smaller size: the rows are read one at
// a time and only those the smaller picture samples are kept, so that a
// picture of the largest size drawn small never holds its whole pixels.
#include <QByteArray>
#include <QImage>
#include <QSize>

enum class TPngScaledRead { Done, Interlaced, Damaged };

// The PNG in bytes at exactly size (at most its own size), each pixel the
// nearest of the whole picture's; 8 bits a channel, 32-bit pixels. An
// interlaced PNG is not read here (its rows come in passes).
QImage DecodePngScaled(const QByteArray &bytes, QSize size, TPngScaledRead *result = nullptr);
