/*
 * Forwards questions and archive extraction to shared routines, reducing an extraction's outcome
 * to a bool.
 */
#include "uDefine.h"

#include "ModalRunner.h"
#include "PathJoin.h"

bool AskYesNo(QWidget *owner, const QString &text)
{
    return MsgYesNo(owner, text);
}

bool UnzipToFolder(const QString &folder, const QString &zipFile)
{
    // ExtractZip takes the archive first, so the two arguments swap places here.
    return ExtractZip(zipFile, folder).ok;
}

bool UnzipToTemp(const QString &folder, const QString &zipFile)
{
    // A folder written the Windows way ends with its backslash.
    QString base = folder;
    // At most one backslash is cut: "data\" becomes "data".
    if (base.endsWith(QLatin1Char('\\')))
        base.chop(1);
    return UnzipToFolder(JoinPath(base, QStringLiteral("Temp/")), zipFile);
}
