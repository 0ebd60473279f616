#pragma once
// Asking the user for a file with Qt's own dialog run through the modal seam,
// so that tests answer it.
#include <QString>

class QWidget;

// A file that is already there: the one chosen, or empty when the dialog was
// declined or came back with no file. An empty folder starts where Qt would;
// objectName lets a test tell the dialog apart; suffix is added to a typed
// name that has none.
QString ChooseExistingFile(QWidget *owner, const QString &caption, const QString &folder, const QString &filter,
                           const QString &objectName = QString(), const QString &suffix = QString());

// A name to write to, as typed or picked (suffix added where it has none), or
// empty when declined. An existing file is not questioned here: the callers
// ask their own question. proposed is the name offered first.
QString ChooseSaveFile(QWidget *owner, const QString &caption, const QString &folder, const QString &filter,
                       const QString &suffix, const QString &proposed = QString(),
                       const QString &objectName = QString());
