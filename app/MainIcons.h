#pragma once
// The pictures of the main window's tool buttons. They are drawn with
// QPainter at whatever size a button asks for, so they stay sharp on any
// screen and need no picture files; the sides the window asks for at start
// were drawn by the build (PrerenderedPictures.h).
#include <QIcon>
#include <QString>
#include <QStringList>

// The picture of a command (by the command's name), of a palette button
// without a command ("PaletteLines", "PaletteShapes") or of a page button
// of the function panel ("vgmgImage2" to "vgmgImage5"). Null when there is
// none.
QIcon CommandIcon(const QString &name);
// Every name CommandIcon draws.
QStringList CommandIconNames();
