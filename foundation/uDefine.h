#pragma once
// The helpers the launcher shares with the main program.
#include "uCommon.h"
#include "Zip.h"

bool AskYesNo(QWidget *owner, const QString &text);
// Extracts the archive into the folder; false when anything failed or an entry
// would land outside the folder (then nothing is written).
bool UnzipToFolder(const QString &folder, const QString &zipFile);
// The same into the sub-folder "Temp" of the folder.
bool UnzipToTemp(const QString &folder, const QString &zipFile);
