#pragma once
// Points the helper program's path at a shell script for the life of the
// object, so tests can make the helper crash, hang or die midway.
#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

namespace testsupport {

class HelperStandIn {
public:
    HelperStandIn(const QTemporaryDir &dir, const QByteArray &script)
    {
        const QString path = dir.filePath(QStringLiteral("stand-in.sh"));
        QFile f(path);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write("#!/bin/sh\n" + script);
        f.close();
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        m_old = qgetenv("PLAKATO8_HELPER");
        qputenv("PLAKATO8_HELPER", QFile::encodeName(path));
    }
    ~HelperStandIn()
    {
        if (m_old.isEmpty())
            qunsetenv("PLAKATO8_HELPER");
        else
            qputenv("PLAKATO8_HELPER", m_old);
    }
    HelperStandIn(const HelperStandIn &) = delete;
    HelperStandIn &operator=(const HelperStandIn &) = delete;

    // A script that runs the real helper but cuts the rows short after some
    // bytes, then does what `then` says (kill -KILL $$, exec sleep 600, ...).
    static QByteArray CutRows(const QByteArray &realHelper, const QByteArray &then)
    {
        return "if [ \"$1\" = rows ]; then \"" + realHelper + "\" \"$@\" | head -c 300; " + then + "; fi\nexec \"" +
               realHelper + "\" \"$@\"\n";
    }

private:
    QByteArray m_old;
};

} // namespace testsupport
