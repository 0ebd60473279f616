#pragma once
// Windows face names that designs carry ("굴림", "Arial", ...) are drawn with
// the Nanum, Noto and Liberation faces installed here; the names themselves stay.
#include <QString>
#include <QStringList>

void InstallFontSubstitutions();
// The installed family drawn for a face name (the name itself when it has no entry).
QString SubstitutedFamily(const QString &faceName);
// The face names the table knows, in table order.
QStringList SubstitutedFaceNames();
