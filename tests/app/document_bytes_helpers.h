#pragma once
// The bytes the main window's design is saved as, written by the document
// into a scratch file without marking anything saved, so taking them changes
// nothing the window goes on to do.
#include "XQDesignDocument.h"
#include "byte_difference.h"
#include "frm_Main.h"
#include "test_support.h"

#include <QByteArray>
#include <QFile>
#include <QString>

inline QByteArray DocumentBytes(Tfrm_Main &w, const QString &scratch)
{
    if (!w.DocumentOpen())
        return {};
    QFile::remove(scratch);
    return w.Doc().WriteToFile(scratch) ? testsupport::ReadAll(scratch) : QByteArray("(snapshot failed)");
}
