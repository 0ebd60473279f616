#pragma once
// The pictures of the main window's tool buttons, drawn with QPainter on a
// 24 x 24 grid scaled to the asked size, so they need no picture files. Kept
// apart from the window so the build can render them ahead (see
// PrerenderedPictures.h).
#include <QFont>
#include <QImage>
#include <QString>
#include <QStringList>

// Every picture's name, sorted.
QStringList ToolPictureNames();
bool HasToolPicture(const QString &name);
// The named picture drawn in a square of side pixels, premultiplied ARGB32;
// null when there is no such picture. Its letters take the painter's font,
// the application's, so they follow the interface face.
QImage DrawToolPicture(const QString &name, int side);
// A picture as a disabled button shows it: grey and faint, as the style
// would draw it.
void FadeToolPicture(QImage &image);
// What tells the face a font is drawn with from any other, an update of the
// same family included: family, style, and the revision and checksum its
// file carries. Empty when the font resolves to no face.
QString ToolPictureFace(const QFont &font);
