// The shell's own dialogs in the main window: the Help menu's pages and the
// pictures under the page, the about box, the notice window and the notice
// line.
#include "ModalRunner.h"
#include "NoticeLine.h"
#include "PathJoin.h"
#include "Registry.h"
#include "frmAbout.h"
#include "LauncherReplace.h"
#include "UpdateManifest.h"
#include "frmEnvironment.h"
#include "frmNotice.h"
#include "frm_Main.h"
#include "MainPrintRoad.h"
#include "UpdateCatalogue.h"
#include "uCommon.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QDir>
#include <QProcess>
#include <QFrame>
#include <QLabel>
#include <QToolButton>

namespace {

// The Help menu's pages and the pictures under the page, with their paths on
// the web host; an empty path is the online help.
struct TWebLink {
    // Serves as command name or button object name, and as the key HelpLinkExecute searches by, so
    // it has to be unique in the table.
    const char *name;
    const char16_t *caption; // the picture's text; null for the menu items
    const char *path;
};
const TWebLink kWebLinks[] = {
    {"HelpContentsCmd", nullptr, ""},
    {"HelpVideoCmd", nullptr, "/edu/edu_vodedu.html"},
    {"HelpShopsCmd", nullptr, "/center/center_storeinfo.html"},
    {"HelpHomeCmd", nullptr, "/"},
    {"HelpRemote", nullptr, "/software/support/support.html"},
    {"imgHomePage", u"루미트라홈페이지", "/"},
    {"imgShops", u"제품구입처", "/cs/cs_store.html"},
    {"imgVideo", u"동영상", "/edu/edu_mov.html"},
    {"imgHelp", u"도움말", ""},
};

} // namespace

// Fills OpenUrl, XQProgramDir and StartDetached, which the methods below use, so it belongs before
// them. The command list must already exist.
void Tfrm_Main::BindShellCommands()
{
    OpenUrl = OpenWithDesktop;
    XQProgramDir = WithSeparator(QApplication::applicationDirPath());
    StartDetached = [](const QString &program, const QStringList &arguments) {
        return QProcess::startDetached(program, arguments);
    };
    // The leading :: selects the free function. Without it the name would mean the member being
    // assigned here, and the call would end up in itself.
    ShowPrinterOffsetDialog = [this](QWidget *owner) { ::ShowPrinterOffsetDialog(*this, owner); };
    TCommandList &c = *m_commands;
    auto *strip = findChild<QFrame *>(QStringLiteral("pnStatus"));
    // Null when the strip is missing or its layout is not a box layout; the pictures are then left
    // out, while the menu commands are still bound.
    auto *stripLayout = strip ? qobject_cast<QBoxLayout *>(strip->layout()) : nullptr;
    for (const TWebLink &link : kWebLinks) {
        const QString name = QString::fromLatin1(link.name);
        if (!link.caption) {
            // The name is captured by value because the loop's string is gone by the time the
            // command runs.
            c.Bind(name, [this, name](QObject *) { HelpLinkExecute(name); });
            continue;
        }
        if (!stripLayout)
            continue;
        // Each button goes in just before the last item, so the pictures keep the table's order
        // from left to right.
        auto *button = new QToolButton(strip);
        button->setObjectName(name);
        button->setText(QString::fromUtf16(link.caption));
        button->setAutoRaise(true);
        button->setCursor(Qt::PointingHandCursor);
        connect(button, &QToolButton::clicked, this, [this, name] { HelpLinkExecute(name); });
        // Before the build line at the strip's right end.
        stripLayout->insertWidget(stripLayout->count() - 1, button);
    }
    c.Bind("HelpAboutCmd", [this](QObject *) { HelpAboutCmdExecute(); });
    c.Bind("viewNoticeCmd", [this](QObject *) { viewNoticeCmdExecute(); });
    c.Bind("FileEnvironmentCmd", [this](QObject *) { EnvironmentShow(1); });
}

void Tfrm_Main::HelpLinkExecute(const QString &command)
{
    // The hosts are read at each click and not kept, so the address is built from the values
    // current at that moment. A command missing from the table does nothing.
    const TServiceHosts hosts = ReadServiceHosts();
    for (const TWebLink &link : kWebLinks)
        if (command == QLatin1String(link.name)) {
            const QString path = QString::fromLatin1(link.path);
            const QUrl url = path.isEmpty() ? OnlineHelpUrl(hosts) : WebPageUrl(hosts, path);
            OpenServiceUrl(this, OpenUrl, url);
            return;
        }
}

void Tfrm_Main::HelpAboutCmdExecute()
{
    // Without a data module the box gets an empty version text.
    const QString version = frmDM ? frmDM->GetAboutItem(QStringLiteral("버전")) : QString();
    TfrmAbout about(QApplication::applicationFilePath(), version, mbOldMDB, this);
    about.Hosts = ReadServiceHosts();
    // Looks at the window's OpenUrl at the click, not now, so a handler replaced meanwhile is used
    // and an unset one does nothing.
    about.OpenUrl = [this](const QUrl &u) {
        if (OpenUrl)
            OpenUrl(u);
    };
    ModalRunner::Current().RunDialog(about);
}

void Tfrm_Main::viewNoticeCmdExecute()
{
    QAction *a = Action("viewNoticeCmd");
    // The new state is stored at once, without waiting for the close. If the key cannot be opened,
    // the switch still changes for this run.
    a->setChecked(!a->isChecked());
    TRegistry reg;
    if (reg.OpenKey(ProgramRegKey, true))
        reg.WriteBool(QStringLiteral("ShowMOVNoticeWindow"), a->isChecked());
}

void Tfrm_Main::ShowNoticeWindow()
{
    TfrmNotice notice(this);
    notice.Hosts = ReadServiceHosts();
    notice.OpenUrl = [this](const QUrl &u) {
        if (OpenUrl)
            OpenUrl(u);
    };
    notice.SetNoticeChecked = [this](bool show) { Action("viewNoticeCmd")->setChecked(show); };
    notice.ShowSelectSheetWanted = [this] { return mbShowSelectSheet; };
    // The sheet dialog follows once the notice window has gone.
    notice.PostShowSelectSheet = [this] {
        // Queued, so the caller returns before the sheet dialog starts its own modal loop. With
        // the main window as context, Qt drops the call if the window is destroyed first.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (ShowSelectSheetRequest)
                    ShowSelectSheetRequest();
            },
            Qt::QueuedConnection);
    };
    ModalRunner::Current().RunDialog(notice);
    // Called after the modal run whatever its result, so the closing work does not depend on how
    // the window was dismissed.
    notice.FormClose();
}

void Tfrm_Main::StartNoticeLine()
{
    // Each call creates a new line and replaces the pointer, so this is meant for one call per
    // run. The link handler is set before the request goes out.
    NoticeLine = new TNoticeLine(lbl1, jvpnl1, jvpnl2, this);
    NoticeLine->OpenUrl = [this](const QUrl &u) {
        if (OpenUrl)
            OpenUrl(u);
    };
    NoticeLine->Request(ReadServiceHosts().UpdateBase);
}

// ---------------------------------------------------------------- settings dialog

void Tfrm_Main::RepairProgramFoldersAtStart()
{
    TRegistry reg;
    // Uses XQMyDocumentsDir, which must be set before this runs.
    RepairProgramFolders(reg, XQMyDocumentsDir);
}

void Tfrm_Main::EnvironmentShow(int mode)
{
    // Updates are pending only when the catalogue says so; a catalogue that
    // cannot be read offers nothing.
    bool pending = false;
    // The catalogue lives only inside this block and is gone before the dialog opens; just the yes
    // or no is passed on.
    try {
        TVERSION_CLASS catalogue(XQProgramDir, {}, true);
        catalogue.ReadVersion(false);
        pending = catalogue.VersionCheck();
    } catch (...) {
        pending = false;
    }
    TfrmEnvironment dlg(*this, pending);
    // Modes other than 2 and 4 fall back to 1, so 3 opens like 1. The choice is made before the
    // dialog is shown.
    dlg.btnEnvClick(mode == 2 || mode == 4 ? mode : 1);
    ModalRunner::Current().RunDialog(dlg);
}

bool Tfrm_Main::StartLauncher()
{
    const QString launcher = JoinPath(XQProgramDir, QStringLiteral("Plakato8_Launcher"));
    // False when no start function is set or the process could not be started; true says only that
    // it started.
    return StartDetached && StartDetached(launcher, {});
}

void Tfrm_Main::SetDefaultPath()
{
    // The stored field may keep the documents marker, while the resolved one receives the real
    // folder. Both point into Settings, so the loop changes the window's own values, in memory
    // only.
    struct Folder {
        QString *stored, *resolved;
        const char *fallback;
    };
    const Folder folders[] = {
        {&Settings.XQAddressDir2, &Settings.XQAddressDir, "Lumitra/AppData/Address"},
        {&Settings.XQDataDir2, &Settings.XQDataDir, "Lumitra/AppData/Data"},
        {&Settings.XQDesignDir2, &Settings.XQDesignDir, "Lumitra/AppData/Design"},
    };
    for (const Folder &f : folders) {
        QString folder = ResolveDocumentsMarker(*f.stored, XQMyDocumentsDir);
        // mkpath also succeeds for a folder that already exists, so a usable choice is kept. An
        // empty or uncreatable one is replaced by the fallback, in its marker form in the stored
        // field. With documents in "D:/Docs/", the data folder then resolves to
        // "D:/Docs/Lumitra/AppData/Data/".
        if (folder.isEmpty() || !QDir().mkpath(folder)) {
            *f.stored = kDocumentsMarker + QString::fromLatin1(f.fallback);
            folder = JoinPath(XQMyDocumentsDir, QString::fromLatin1(f.fallback));
            QDir().mkpath(folder);
        }
        *f.resolved = WithSeparator(folder);
    }
}

// ---------------------------------------------------------------- launcher at close

void Tfrm_Main::LauncherReplacementCheck()
{
    TLauncherCheckConfig config;
    config.programFolder = XQProgramDir;
    // Update information and downloads have separate host and port values, so they can come from
    // different servers.
    config.updateBase = HostBaseUrl(ProgramRegKey, QStringLiteral("UpdateHost"), QStringLiteral("UpdateHostPort"));
    config.downloadBase = HostBaseUrl(ProgramRegKey, QStringLiteral("DownloadHost"), QStringLiteral("DownloadHostPort"));
    config.publicKeys = UpdatePublicKeys();
    // Passed as a function, so the connection is tested when the check asks and not while the
    // configuration is filled.
    config.online = [] { return IsInternetAvailable(); };
    LastLauncherCheck = static_cast<int>(RunLauncherCheck(config, [this](const TLauncherCheckConfig &c) {
        TfrmUpdate window(c, this);
        // The hook gets the window before it is shown, so it can still set it up or connect to it.
        if (OnUpdateWindow)
            OnUpdateWindow(window);
        ModalRunner::Current().RunDialog(window);
        // A runner that never showed the window still gets the work done.
        if (!window.Started())
            window.FormActivate();
        // Read after the work has run and while the window still exists; the check receives it as
        // the callback's answer, and its own result is kept in LastLauncherCheck.
        return window.Installed;
    }));
}
