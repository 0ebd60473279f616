#pragma once
// The main window's image commands on a picture object: the editor window
// (edit command) and the one-shot flips and quarter turns, both through files
// in the program's temporary folder.
#include <QString>

class QWidget;
class TXQImage;

// One-shot effect codes.
enum : int { mtFlipLeftRight = 5026, mtFlipTopBottom = 5027, mtTurnClockwise = 5029, mtTurnCounterClockwise = 5030 };

// Opens the editor on the object's picture; True when its result was taken.
bool EditPictureObject(TXQImage &object, const QString &tempDir, QWidget *owner = nullptr);
// Applies one effect code without showing the editor; True when the object
// took the result (quarter turns swap the box's sides). The caller marks the
// page modified, once for however many pictures it turns.
bool OneshotPictureObject(TXQImage &object, int menuTag, const QString &tempDir, int maxUndoLevel);
