#include "ProgramStart.h"

#include "DataModule.h"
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

    // The data module comes before every window; without the sheet catalogue
    // it has said so, and the program ends here.
    auto dataModule = std::make_unique<TfrmDM>();
    if (dataModule->TerminateRequested())
        return 1;
    frmDM = dataModule.get();

    auto mainWindow = std::make_unique<Tfrm_Main>();
    frm_Main = mainWindow.get();
    mainWindow->show();
    const int rc = app.exec();
    mainWindow.reset();
    frmDM = nullptr;
    dataModule.reset();
    mutex.Release();
    return rc;
}
