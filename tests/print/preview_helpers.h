#pragma once
// Shared pieces of the preview tests: an event log that records signals in
// the order they fire, and a preview with a scripted message runner.
#include "ModalRunner.h"
#include "XQPPreview.h"

#include <QString>
#include <QStringList>

namespace previewtest {

// Records "name(args)" for every signal connected through it.
class EventLog {
public:
    void Add(const QString &entry) { entries << entry; }
    QStringList entries;
};

// Connects every event of the preview to log, with its arguments.
void Watch(TXQPPreview &p, EventLog &log);

} // namespace previewtest
