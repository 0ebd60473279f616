#pragma once
// Where the ink of a drawing lies and how much of it there is.
#include <QImage>
#include <QRect>

namespace testsupport {

// The box around the pixels of an image darker than a grey (0..255, by
// qGray()'s weights).
QRect InkBox(const QImage &Image, int Threshold = 160);

// How many pixels of an image are darker than a grey.
int DarkPixels(const QImage &Image, int Threshold = 160);

} // namespace testsupport
