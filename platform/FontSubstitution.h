#pragma once
// Windows face names that designs carry ("굴림", "Arial", ...) are drawn with
// the Nanum, Noto and Liberation faces installed here; the names themselves stay.
#include <QFont>
#include <QString>
#include <QStringList>

void InstallFontSubstitutions();
// The interface's texts are Korean: they take the face 굴림 is drawn with, at
// the desktop's size and weight, so no caption is split between a Latin face
// and a fallback for its Hangul (each face loaded costs the start its time).
void ApplyInterfaceFont();
// A design's own text draws as the platform draws text, not as the interface's
// captions do: a painter would lend a font that names no hinting of its own
// the interface's. Fonts that name their hinting keep it.
void KeepPlatformHinting(QFont &font);
// The installed family drawn for a face name (the name itself when it has no entry).
QString SubstitutedFamily(const QString &faceName);
// The face names the table knows, in table order.
QStringList SubstitutedFaceNames();
