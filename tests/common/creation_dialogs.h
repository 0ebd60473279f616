#pragma once
// The create-time dialogs of new design objects answered as a user who takes
// them as they stand, with a picture of known proportions to choose.
#include <QDialog>
#include <QFileDialog>
#include <QImage>
#include <QString>

#include <functional>

namespace testsupport {

// Writes a picture twice as wide as high to file; false when it could not.
inline bool WriteWidePicture(const QString &file)
{
    QImage wide(16, 8, QImage::Format_RGB32);
    wide.fill(Qt::blue);
    return wide.save(file);
}

// A dialog answer that ends every dialog with OK; a file chooser is given
// the file first.
inline std::function<int(QDialog &)> ConfirmEveryDialog(const QString &file)
{
    return [file](QDialog &d) {
        if (auto *files = qobject_cast<QFileDialog *>(&d))
            files->selectFile(file);
        return int(QDialog::Accepted);
    };
}

} // namespace testsupport
