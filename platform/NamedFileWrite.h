#pragma once
// Writing a file the program keeps for itself (a record beside the data, a
// page's layer) in one step.
#include <QByteArray>
#include <QString>

// Bytes as the whole new content under fileName: a new file is written beside
// it, forced to the disk when durable, and renamed over the name. Whatever
// lies at the name is replaced, never written through: a link there is not
// followed to where it points, a FIFO or a device is never opened. On any
// failure the name keeps what it held and error says why.
bool ReplaceFileWhole(const QString &fileName, const QByteArray &bytes, QString &error, bool durable = true);
