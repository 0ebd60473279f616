#include "ProgramStart.h"

#include "DataModule.h"
#include "FontSubstitution.h"
#include "MainSheetCommands.h"
#include "SingleInstance.h"
#include "TerminationSignals.h"
#include "XQBarcodeKinds.h"
#include "frm_Main.h"

#include <QApplication>
#include <QDialog>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTimer>
#include <QTranslator>
#include <memory>

QTranslator *InstallQtTranslations()
{
    auto translator = std::make_unique<QTranslator>(QCoreApplication::instance());
    if (!translator->load(QLocale(QLocale::Korean, QLocale::SouthKorea), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return nullptr;
    QCoreApplication::installTranslator(translator.get());
    return translator.release(); // the application owns it
}

void PrepareApplication()
{
    QApplication::setOrganizationName(QStringLiteral("Lumitra"));
    QApplication::setApplicationName(QStringLiteral("Plakato8"));
    QApplication::setApplicationDisplayName(QStringLiteral("Plakato 8"));
    InstallQtTranslations();
    InstallFontSubstitutions();
    RegisterBarcodeObjectKinds();
}

int RunPlakato8(int argc, char **argv)
{
    // From the first moment a request to end is kept for the event loop.
    OnTerminationSignals(nullptr);
    // A second copy ends at once and silently, before any window exists.
    SingleInstanceLock mutex(QStringLiteral("Plakato 8"));
    if (!mutex.TryAcquire())
        return 0;

    QApplication app(argc, argv);
    PrepareApplication();
    // Asked to end (log-out, kill), the program closes its window as the
    // close command does, so a cancelled save question keeps it running. A
    // request that comes while the window is built waits for the event loop.
    QPointer<QWidget> window;
    bool closeRequested = false;
    OnTerminationSignals([&window, &closeRequested] {
        if (window) {
            // A dialog shown on top holds the window open: it is cancelled first.
            for (int i = 0; i < 16 && QApplication::activeModalWidget(); ++i) {
                QWidget *modal = QApplication::activeModalWidget();
                if (auto *dialog = qobject_cast<QDialog *>(modal))
                    dialog->reject();
                else
                    modal->close();
            }
            window->close();
        } else
            closeRequested = true; // the window closes as soon as it exists
    });
    struct SignalsReset {
        ~SignalsReset() { OnTerminationSignals(nullptr); }
    } signalsReset;

    // The data module comes before every window; without the sheet catalogue
    // it has said so, and the program ends here.
    auto dataModule = std::make_unique<TfrmDM>();
    if (dataModule->TerminateRequested())
        return 1;
    frmDM = dataModule.get();

    auto mainWindow = std::make_unique<Tfrm_Main>(QApplication::arguments().mid(1));
    frm_Main = mainWindow.get();
    dataModule->MainWindow = mainWindow.get();
    InstallSheetSelection(*mainWindow, *dataModule);
    window = mainWindow.get();
    mainWindow->showMaximized();
    if (closeRequested)
        QTimer::singleShot(0, mainWindow.get(), [&mainWindow] { mainWindow->close(); });
    const int rc = app.exec();
    dataModule->MainWindow = nullptr;
    mainWindow.reset();
    frmDM = nullptr;
    dataModule.reset();
    mutex.Release();
    return rc;
}
