#pragma once
// The desktop's file associations of the design files: a desktop entry that
// opens them with the program and a MIME package with their name patterns,
// both under the user's data folder (XDG_DATA_HOME).
#include <QString>
#include <QStringList>

#include <functional>

// The name patterns of the program's design files.
QStringList DesignFileGlobs();

// The texts written, for a program path.
QByteArray DesktopEntryText(const QString &programPath);
QByteArray MimePackageText();

// Rebuilds the MIME database of a "mime" folder; the default runs the
// desktop's tool, when installed, without waiting for it.
using TMimeRefresh = std::function<void(const QString &mimeDir)>;
void RefreshMimeDatabase(const QString &mimeDir);

// Writes both files under dataHome ("applications/" and "mime/packages/"),
// then refreshes the MIME database when the package was written. Failures are silent; false when a file
// could not be written.
bool WriteFileAssociations(const QString &dataHome, const QString &programPath,
                           const TMimeRefresh &refresh = RefreshMimeDatabase);

// The desktop entry's and the MIME package's paths under dataHome.
QString DesktopEntryPath(const QString &dataHome);
QString MimePackagePath(const QString &dataHome);
