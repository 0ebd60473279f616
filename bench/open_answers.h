#pragma once
// The main window's questions answered for a benchmark that times an open
// through 열기: the open dialog is given the file, a message that only tells
// is taken, every question is answered no.
#include "ModalRunner.h"

#include <QFileDialog>
#include <QString>

inline void AnswerOpenWith(ScriptedModalRunner &runner, const QString &path)
{
    runner.onMessage = [](const MessageRequest &m) { return m.buttons == TMsgButtons::OK ? int(mrOk) : int(mrNo); };
    runner.onDialog = [path](QDialog &dlg) {
        auto *fd = qobject_cast<QFileDialog *>(&dlg);
        if (!fd)
            return int(QDialog::Rejected);
        fd->selectFile(path);
        return int(QDialog::Accepted);
    };
}
