#pragma once
// Asking the user for a file that is already there, with Qt's own dialog run
// through the modal seam so that tests answer it.
#include <QString>

class QWidget;

// The file chosen, or empty when the dialog was declined or came back with no
// file. An empty folder starts where Qt would; objectName lets a test tell
// the dialog apart; suffix is added to a typed name that has none.
QString ChooseExistingFile(QWidget *owner, const QString &caption, const QString &folder, const QString &filter,
                           const QString &objectName = QString(), const QString &suffix = QString());
