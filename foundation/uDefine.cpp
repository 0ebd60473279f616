#include "uDefine.h"

#include "ModalRunner.h"

bool AskYesNo(QWidget *owner, const QString &text)
{
    return MsgYesNo(owner, text);
}

bool UnzipToFolder(const QString &folder, const QString &zipFile)
{
    return ExtractZip(zipFile, folder).ok;
}

bool UnzipToTemp(const QString &folder, const QString &zipFile)
{
    QString base = folder;
    if (!base.endsWith('/') && !base.endsWith('\\'))
        base += '/';
    return UnzipToFolder(base + "Temp/", zipFile);
}
