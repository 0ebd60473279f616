#include <gtest/gtest.h>

#include <QApplication>
#include <QLocale>
#include <QStandardPaths>

// Every test binary runs headless with an application object, since painters,
// fonts and widgets need one, and with its own settings and documents folders.
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    QApplication::setOrganizationName("Lumitra");
    QApplication::setApplicationName("Plakato8");
    QLocale::setDefault(QLocale(QLocale::Korean, QLocale::SouthKorea));
    return RUN_ALL_TESTS();
}
