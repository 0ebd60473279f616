#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QStandardPaths>
#include <QTemporaryDir>

// Every test binary runs headless with an application object, since painters,
// fonts and widgets need one, and with its own settings and documents folders.
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // ctest runs many test processes at once: each gets a home of its own, so
    // settings, recent lists and documents of one never leak into another, and
    // programs the tests start inherit it instead of the real home.
    QTemporaryDir home(QDir::tempPath() + "/plakato-test-home-XXXXXX");
    if (home.isValid()) {
        qputenv("HOME", QFile::encodeName(home.path()));
        for (const char *name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
            qunsetenv(name);
    }
    QStandardPaths::setTestModeEnabled(true);
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    QApplication::setOrganizationName("Lumitra");
    QApplication::setApplicationName("Plakato8");
    QLocale::setDefault(QLocale(QLocale::Korean, QLocale::SouthKorea));
    return RUN_ALL_TESTS();
}
