#pragma once
// The tool pictures as the build rendered them (plakato8-tool-pictures), at
// the sides the window and its menus ask for at a scale of 1: a button that
// shows one takes its pixels where they lie instead of drawing it at start.
#include <QImage>
#include <QString>

// The sides, in pixels, every picture is rendered at.
constexpr int kPrerenderedSides[] = {16, 18, 20, 24};

// The face the build drew the pictures' letters in (ToolPictureFace); empty
// when it refused to render them, its interface face not being installed.
QString PrerenderedFace();
// True when the application's font is drawn in that face: in any other, or
// after the face was updated, the pictures are drawn again.
bool PrerenderedForApplicationFont();
// The picture's place among the renderings; -1 when it has none.
int PrerenderedIndex(const QString &name);
// The rendering at that place and side, premultiplied ARGB32, read in place
// (a change to it copies it first); null for another side or a place of -1.
// Faded: as a disabled button shows it (FadeToolPicture).
QImage PrerenderedPicture(int index, int side, bool faded = false);
