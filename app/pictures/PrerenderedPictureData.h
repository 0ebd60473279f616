#pragma once
// What plakato8-tool-pictures writes, for PrerenderedPictures.cpp to read.
#include <QtGlobal>

extern const int kPrerenderedCount;
// ToolPictureFace of the face the pictures' letters were drawn in; empty
// with no pictures.
extern const char kPrerenderedFace[];
// The pictures' names, sorted.
extern const char *const kPrerenderedNames[];
// For each side of kPrerenderedSides, in its order: every picture's pixels in
// the order of the names, a side * side square each, row after row.
extern const quint32 *const kPrerenderedPixels[];
// The same, faded as a disabled button shows them.
extern const quint32 *const kPrerenderedFadedPixels[];
