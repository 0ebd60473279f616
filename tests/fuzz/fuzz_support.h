#pragma once
// Small helpers shared by the fuzz targets.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <unistd.h>

namespace fuzz {

// The one application object of a target that draws or builds widgets, made
// on the first input and kept: App is QGuiApplication or QApplication.
template <class App>
void StartOffscreenApp(const char *name)
{
    static int argc = 1;
    static QByteArray program(name);
    static char *argv[] = {program.data(), nullptr};
    static App *app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new App(argc, argv);
    }();
    (void)app;
}

inline QByteArray Bytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
}

// Readers that take a path get the input as a file with the extension that
// picks them, in a folder of this process's own.
class InputFile {
public:
    InputFile(const uint8_t *data, size_t size, const QString &name)
    {
        const QString dir = QDir::tempPath() + QStringLiteral("/plakato-fuzz-%1").arg(getpid());
        QDir().mkpath(dir);
        m_path = dir + QLatin1Char('/') + name;
        QFile f(m_path);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(reinterpret_cast<const char *>(data), static_cast<qint64>(size));
    }
    ~InputFile() { QFile::remove(m_path); }
    const QString &Path() const { return m_path; }

private:
    QString m_path;
};

} // namespace fuzz
