#include "ProgramStart.h"

#include "FontSubstitution.h"
#include "QuitOnSignal.h"
#include "SingleInstance.h"
#include "frm_Main.h"

#include <QApplication>
#include <memory>

int RunPlakato8(int argc, char **argv)
{
    // A second copy ends at once and silently, before any window exists.
    SingleInstanceLock mutex(QStringLiteral("Plakato 8"));
    if (!mutex.TryAcquire())
        return 0;

    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Lumitra"));
    QApplication::setApplicationName(QStringLiteral("Plakato8"));
    QApplication::setApplicationDisplayName(QStringLiteral("Plakato 8"));
    InstallFontSubstitutions();
    QuitApplicationOnTerminationSignals();

    auto mainWindow = std::make_unique<Tfrm_Main>();
    frm_Main = mainWindow.get();
    mainWindow->show();
    const int rc = app.exec();
    mainWindow.reset();
    mutex.Release();
    return rc;
}
