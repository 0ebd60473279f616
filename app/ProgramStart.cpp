#include "ProgramStart.h"

#include "AfterFirstPaint.h"
#include "DataModule.h"
#include "FontSubstitution.h"
#include "MainSheetCommands.h"
#include "Registry.h"
#include "SingleInstance.h"
#include "TerminationSignals.h"
#include "UntrustedWait.h"
#include "XQBarcodeKinds.h"
#include "frm_Main.h"

#include <QApplication>
#include <QDialog>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTimer>
#include <QTranslator>
#include <fontconfig/fontconfig.h>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

QTranslator *InstallQtTranslations()
{
    auto translator = std::make_unique<QTranslator>(QCoreApplication::instance());
    if (!translator->load(QLocale(QLocale::Korean, QLocale::SouthKorea), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return nullptr;
    QCoreApplication::installTranslator(translator.get());
    return translator.release(); // the application owns it
}

namespace {

// Reads the font configuration on a thread of its own at once, and lists the
// installed fonts into the application's font database once told that the
// application exists. The database has its own lock: the first text laid out
// meanwhile waits for the list. Only one reader of the configuration must run:
// a second one would read it all again, so the window is built only once the
// configuration is in.
class TFontsAhead {
public:
    TFontsAhead() : m_worker([this] { Work(); }) {}
    ~TFontsAhead() { Finish(); }
    TFontsAhead(const TFontsAhead &) = delete;
    TFontsAhead &operator=(const TFontsAhead &) = delete;

    void ListFonts() { Tell(Order::List); }
    void WaitConfiguration()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this] { return m_configured; });
    }
    void Finish()
    {
        Tell(Order::Stop);
        if (m_worker.joinable())
            m_worker.join();
    }

private:
    enum class Order { None, List, Stop };
    void Tell(Order order)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_order == Order::None)
                m_order = order;
        }
        m_changed.notify_all();
    }
    void Work()
    {
        FcInit();
        std::unique_lock<std::mutex> lock(m_mutex);
        m_configured = true;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_order != Order::None; });
        const bool list = m_order == Order::List;
        lock.unlock();
        if (list)
            QFontDatabase::families();
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    Order m_order = Order::None;
    bool m_configured = false;
    std::thread m_worker; // last: it starts once the members above exist
};

} // namespace

void PrepareApplication()
{
    QApplication::setOrganizationName(QStringLiteral("Lumitra"));
    QApplication::setApplicationName(QStringLiteral("Plakato8"));
    QApplication::setApplicationDisplayName(QStringLiteral("Plakato 8"));
    InstallQtTranslations();
    InstallFontSubstitutions();
    ApplyInterfaceFont();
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

    // The font configuration is read, and the installed fonts listed, beside
    // the rest of the start: together the largest cost of it, and the window
    // needs them only for its first text.
    TFontsAhead fonts;

    QApplication app(argc, argv);
    PrepareApplication();
    // A conversion or a picture that the helper reads keeps the window alive
    // and can be stopped.
    SetUntrustedWaiter(MakeWindowUntrustedWaiter());
    struct WaiterReset {
        ~WaiterReset() { SetUntrustedWaiter(nullptr); }
    } waiterReset;
    fonts.ListFonts();
    struct FontsDone {
        TFontsAhead &fonts;
        ~FontsDone() { fonts.Finish(); } // before the application goes
    } fontsDone{fonts};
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

    // A first start stores its settings as it reads them; the file is written
    // once the window has been painted (or as the program ends, whichever
    // comes first).
    auto settingsHold = std::make_unique<TRegistryWriteHold>();
    // The data module comes before every window; without the sheet catalogue
    // it has said so, and the program ends here.
    auto dataModule = std::make_unique<TfrmDM>();
    if (dataModule->TerminateRequested())
        return 1;
    frmDM = dataModule.get();

    fonts.WaitConfiguration();
    auto mainWindow = std::make_unique<Tfrm_Main>(QApplication::arguments().mid(1));
    frm_Main = mainWindow.get();
    dataModule->MainWindow = mainWindow.get();
    window = mainWindow.get();
    InstallSheetSelectionAfterFirstPaint(*mainWindow, *dataModule);
    mainWindow->showMaximized();
    AfterFirstPaint(mainWindow.get(), [&settingsHold] { settingsHold.reset(); });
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
