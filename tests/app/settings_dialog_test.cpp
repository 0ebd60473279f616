// The settings dialog on a real main window: what OK writes and what it
// leaves alone, the text-border preview and reset, the folder repair and the
// update page with the launcher's start, the service hosts.
#include "ModalRunner.h"
#include "Registry.h"
#include "ShellLinks.h"
#include "UpdateCatalogue.h"
#include "UpdateDownload.h"
#include "XQDesigner.h"
#include "XQEditService.h"
#include "app_test_helpers.h"
#include "frmEnvironment.h"
#include "frm_Main.h"
#include "settings_store_helpers.h"
#include "uCommon.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QToolButton>

namespace {

using storetest::Flag;
using storetest::Raw;
using storetest::Store;
using storetest::kKey;

// The argument is ignored; the file is found through the current user's store path. Comparing
// whole contents catches a change to a setting that no test names.
QByteArray SettingsBytes(const QString &)
{
    return testsupport::ReadAll(TRegistry::StorePath(TRootKey::HKEY_CURRENT_USER));
}

// Members are destroyed in reverse order, so keep this one: scope holds runner and has to go
// before it, and home outlives both.
class SettingsDialogTest : public ::testing::Test {
protected:
    ScopedTestHome home;
    ScriptedModalRunner runner;
    ScopedModalRunner scope{runner};

    // Runs the dialog through the main window's command; act sees it open.
    void Run(Tfrm_Main &w, const std::function<void(TfrmEnvironment &)> &act)
    {
        // Stays false when the command opens no dialog or one of another class, so a test whose
        // checks never ran fails instead of passing silently.
        bool seen = false;
        // The handler refers to seen and act on this stack frame, so the dialog has to run to its
        // end inside trigger() below.
        runner.onDialog = [&](QDialog &dlg) {
            auto *env = qobject_cast<TfrmEnvironment *>(&dlg);
            if (!env)
                return int(QDialog::Rejected);
            seen = true;
            act(*env);
            // Hands back whatever the clicks in act left as the result, so act presses OK or
            // Cancel itself.
            return dlg.result();
        };
        w.Action("FileEnvironmentCmd")->trigger();
        EXPECT_TRUE(seen);
    }
};

// Each call renders the widget anew, so a pixel shows the present state without waiting for the
// event loop. Coordinates are the image's own and match the widget's at a device pixel ratio of 1.
QRgb Pixel(QWidget *w, int x, int y)
{
    return w->grab().toImage().pixel(x, y);
}

} // namespace

TEST_F(SettingsDialogTest, OkUntouchedWritesNothingAndCancelNeverWrites)
{
    Tfrm_Main w;
    // Taken after the window is built, because starting up already stores settings. The check that
    // it isn't empty keeps the later comparisons from matching nothing with nothing.
    const QByteArray before = SettingsBytes(home.path());
    ASSERT_FALSE(before.isEmpty()) << "the settings were not stored";
    Run(w, [](TfrmEnvironment &e) {
        EXPECT_EQ(e.windowTitle(), QString("환경설정"));
        EXPECT_FALSE(e.Modified);
        e.btnOK->click();
    });
    EXPECT_EQ(SettingsBytes(home.path()), before);
    Run(w, [](TfrmEnvironment &e) {
        e.seMaxUndoLevel->setValue(7);
        // Flipped relative to its present state, so this is a change whatever value was stored.
        e.chkShowNotice->setChecked(!e.chkShowNotice->isChecked());
        EXPECT_TRUE(e.Modified);
        e.btnCancel->click();
    });
    EXPECT_EQ(SettingsBytes(home.path()), before);
    // The same undo depth as in the cancelled run, now confirmed. It has to reach three places:
    // the store, the page already open and the window's own switches.
    Run(w, [](TfrmEnvironment &e) {
        e.seMaxUndoLevel->setValue(7);
        e.chkShowSelectSheet->setChecked(true);
        e.btnOK->click();
    });
    EXPECT_EQ(Raw("MaxUndoLevel"), QString("7"));
    EXPECT_EQ(w.CurrentDesigner()->Edits().MaxUndoLevel(), 7);
    EXPECT_TRUE(w.mbShowSelectSheet);
    EXPECT_EQ(Flag("ShowSelectSheetWindow"), 1);
}

TEST_F(SettingsDialogTest, ResetPreviewAndRangesFollowTheBoxes)
{
    Tfrm_Main w;
    Run(w, [](TfrmEnvironment &e) {
        e.resize(e.sizeHint());
        // Acts as the page's reset: it sets colour, length and the border switch together, and the
        // pixel checks below rest on those three values.
        e.img2Click();
        EXPECT_EQ(e.BorderColor(), TColor(0x828282));
        EXPECT_EQ(e.seBorderLength->value(), 4);
        EXPECT_TRUE(e.cbTextBorder->isChecked());
        QWidget *p = e.pbPreviewBorder;
        // The three channels of the grey are equal, so the channel order of TColor can't affect
        // the comparison.
        const QRgb border = qRgb(0x82, 0x82, 0x82), white = qRgb(255, 255, 255);
        const int r = p->width() - 1, b = p->height() - 1;
        // With length 4 a mark covers pixels 0 to 3 from its corner and pixel 4 is white again;
        // from the far edge that is r down to r - 3. The middle of a side stays white.
        EXPECT_EQ(Pixel(p, 0, 0), border);
        EXPECT_EQ(Pixel(p, 3, 0), border);
        EXPECT_EQ(Pixel(p, 4, 0), white);
        EXPECT_EQ(Pixel(p, 0, 3), border);
        EXPECT_EQ(Pixel(p, 0, 4), white);
        EXPECT_EQ(Pixel(p, r, b), border);
        EXPECT_EQ(Pixel(p, r - 3, b), border);
        EXPECT_EQ(Pixel(p, r - 4, b), white);
        EXPECT_EQ(Pixel(p, r, 0), border);
        EXPECT_EQ(Pixel(p, 0, b), border);
        EXPECT_EQ(Pixel(p, p->width() / 2, 0), white);
        EXPECT_TRUE(e.btReset->isEnabled()); // enabled: the colour is not $E8E8E8
        // Longer than half of either side, so the marks from two corners meet and the middle of
        // all four sides is painted, while the inside stays white.
        e.seBorderLength->setValue(999);
        EXPECT_EQ(Pixel(p, p->width() / 2, 0), border);
        EXPECT_EQ(Pixel(p, 0, p->height() / 2), border);
        EXPECT_EQ(Pixel(p, r, p->height() / 2), border);
        EXPECT_EQ(Pixel(p, p->width() / 2, b), border);
        EXPECT_EQ(Pixel(p, p->width() / 2, p->height() / 2 - 12), white);
        e.SetBorderColor(0xE8E8E8);
        e.seBorderLength->setValue(4);
        // Grabbed only for the painting it causes; the image is dropped, and the state of the
        // reset button is read after it.
        p->grab();
        EXPECT_FALSE(e.btReset->isEnabled());
        // Turned off: no marks, and the reset is offered again.
        e.cbTextBorder->click();
        EXPECT_EQ(Pixel(p, 0, 0), white);
        EXPECT_TRUE(e.btReset->isEnabled());
        EXPECT_FALSE(e.seBorderLength->isEnabled());
        // A typed 0 stays within the range.
        for (QSpinBox *s : {e.seMaxUndoLevel, e.seMaxImageUndoLevel}) {
            // The text goes into the inner line edit, as typing would put it, since setValue would
            // clamp it at once. interpretText then makes the box parse it and apply its range.
            s->findChild<QLineEdit *>()->setText("0");
            s->interpretText();
            EXPECT_GE(s->value(), 1);
        }
        EXPECT_EQ(e.seMaxUndoLevel->maximum(), 10000);
        EXPECT_EQ(e.seMaxImageUndoLevel->maximum(), 999);
        EXPECT_EQ(e.seBorderLength->maximum(), 999);
        e.btnOK->click();
    });
    // The border was clicked off before OK, so 0 is stored, yet the colour set earlier is kept. It
    // is stored as a decimal number: 0xE8E8E8 becomes 15263976.
    EXPECT_EQ(Flag("ShowTextBorder"), 0);
    EXPECT_EQ(Raw("TextBorderColor"), QString::number(0xE8E8E8));
    EXPECT_FALSE(w.CurrentDesigner()->ShowTextBorder());
}

TEST_F(SettingsDialogTest, KeepSettingHoldsTheStoredDataAndDesignFolders)
{
    Tfrm_Main w;
    // Remembered as the start left them, to show later that OK did not touch them.
    const QString oldData = Raw("DefaultDataPath"), oldDesign = Raw("DefaultDesignPath");
    const QString data = home.path() + "/newdata/", design = home.path() + "/newdesign/";
    Run(w, [&](TfrmEnvironment &e) {
        e.btnEnv2->click();
        EXPECT_EQ(e.pgEnvironment->currentWidget(), e.tsPath);
        // This box is stored as DriveNameChk. While it is on, new folders count for the running
        // window only.
        e.chkDriveName->setChecked(true);
        e.deDataPath->setText(data);
        e.deDesignPath->setText(design);
        e.btnOK->click();
    });
    EXPECT_EQ(Flag("DriveNameChk"), 1);
    EXPECT_EQ(Raw("DefaultDataPath"), oldData);
    EXPECT_EQ(Raw("DefaultDesignPath"), oldDesign);
    // The window works with the new folders at once although the store still names the old ones.
    // The test creates neither folder, so their existence shows that OK did.
    EXPECT_EQ(w.Settings.XQDataDir, data);
    EXPECT_EQ(w.Settings.XQDesignDir, design);
    EXPECT_TRUE(QDir(data).exists());
    EXPECT_TRUE(QDir(design).exists());
    // Without the box the folders are stored; the documents marker resolves.
    Run(w, [&](TfrmEnvironment &e) {
        e.chkDriveName->setChecked(false);
        e.img1Click();
        e.btnOK->click();
    });
    // The store keeps the marker for the documents folder, while the window holds the resolved
    // path with a closing slash.
    EXPECT_EQ(Raw("DefaultDataPath"), QString("내 문서/Lumitra/AppData/Data"));
    EXPECT_EQ(w.Settings.XQDataDir, w.XQMyDocumentsDir + "Lumitra/AppData/Data/");
}

TEST_F(SettingsDialogTest, PathCheckRepairsDoubledSeparatorsWhateverTheKeepSetting)
{
    Tfrm_Main w;
    {
        // Written behind the window's back once it has started, with the key object gone before
        // the dialog opens. The start skips its own path repair under this switch; the button must
        // not.
        TRegistry reg;
        reg.OpenKey(kKey, true);
        reg.WriteBool("DriveNameChk", true);
    }
    Run(w, [&](TfrmEnvironment &e) {
        e.img_path_chkClick();
        EXPECT_EQ(e.lblPathInfo->text(), QString("사용환경의 경로명에 '//'가 없습니다."));
        // Placed in the store while the dialog is open, so the second click has to read the store
        // again to find it.
        Store("DefaultDataPath", "/home/u//Data/");
        e.img_path_chkClick();
        EXPECT_TRUE(e.lblPathInfo->text().endsWith("변경합니다")) << e.lblPathInfo->text().toStdString();
        // The repair is written by the click itself, so Cancel does not take it back:
        // "/home/u//Data/" is stored as "/home/u/Data/", and the window's copy follows.
        e.btnCancel->click();
    });
    EXPECT_EQ(Raw("DefaultDataPath"), QString("/home/u/Data/"));
    EXPECT_EQ(w.Settings.XQDataDir2, QString("/home/u/Data/"));
}

TEST_F(SettingsDialogTest, UpdatePageAppearsOnlyWithPendingUpdatesAndStartsTheLauncher)
{
    Tfrm_Main w;
    QTemporaryDir program;
    // Points the window at an empty folder of the test's own, so that the catalogue is present
    // only once the test writes it.
    w.XQProgramDir = program.path() + "/";
    QStringList started;
    // Stands in for starting a process and records "program|arguments". With no arguments the
    // entry ends in the bare bar.
    w.StartDetached = [&](const QString &p, const QStringList &args) {
        started << p + "|" + args.join(',');
        return true;
    };
    const auto updateShown = [&] {
        bool shown = false;
        Run(w, [&](TfrmEnvironment &e) {
            // isHidden tells whether the button itself was hidden, whereas isVisible would also
            // depend on its parents being shown.
            shown = !e.btnEnv4->isHidden();
            // Clicked in either case: the update page may come to the front only when its button
            // is offered. Image1Click is likewise called every time, so a launch without pending
            // updates would be recorded.
            e.btnEnv4->click();
            EXPECT_EQ(e.pgEnvironment->currentWidget() == e.tsUpdate, shown);
            e.Image1Click();
            e.btnCancel->click();
        });
        return shown;
    };
    // No catalogue file at all.
    EXPECT_FALSE(updateShown());
    QFile ifo(w.XQProgramDir + "version.ifo");
    ASSERT_TRUE(ifo.open(QIODevice::WriteOnly));
    ifo.write("[\\][new.zip][3][100][Plakato8_Launcher]\r\n");
    ifo.close();
    // An entry but no CONFIG.MDB.
    EXPECT_FALSE(updateShown());
    const QString data = w.XQMyDocumentsDir + "Lumitra/Plakato8/";
    QDir().mkpath(data);
    ASSERT_TRUE(CreateUpdateDatabase(data + "CONFIG.MDB"));
    // Both earlier rounds called Image1Click too, so the empty list shows that neither a missing
    // catalogue nor a missing database lets the launcher start.
    EXPECT_TRUE(started.isEmpty());
    EXPECT_TRUE(updateShown());
    // Asserted rather than expected, because the next line reads the first entry.
    ASSERT_EQ(started.size(), 1);
    EXPECT_EQ(started[0], w.XQProgramDir + "Plakato8_Launcher|");
}

TEST_F(SettingsDialogTest, DefaultSheetIsTakenFromThePageOrCleared)
{
    Tfrm_Main w;
    // Set in the window's memory and not in the store, which shows that the dialog takes the sheet
    // from there.
    w.Settings.mstrDefaultSheetComp = "Lumitra";
    w.Settings.mstrDefaultSheetType = "주소라벨";
    w.Settings.mstrDefaultSheetCode = "LS-3108";
    Run(w, [&](TfrmEnvironment &e) {
        EXPECT_EQ(e.stDefaultSheet->text(), QString("주소라벨 (LS-3108)"));
        // No outline on the page: the picture button is off with its hint.
        EXPECT_FALSE(e.img_config_paper->isEnabled());
        EXPECT_FALSE(e.img_config_paper->toolTip().isEmpty());
        e.btClearSheetClick();
        EXPECT_EQ(e.stDefaultSheet->text(), QString("지정 안함"));
        e.btnOK->click();
    });
    // Clearing reaches memory and store on OK. The code is stored as an empty text, which Raw
    // tells apart from "<missing>".
    EXPECT_TRUE(w.Settings.mstrDefaultSheetComp.isEmpty());
    EXPECT_EQ(Raw("DefaultSheetCode"), QString(""));
}

// The service hosts on a page of their own: empty at first, each host checked
// as a host name with its port apart, and stored under the keys the services
// read them from.
TEST_F(SettingsDialogTest, ServiceHostsAreCheckedAndStoredWhereTheServicesReadThem)
{
    Tfrm_Main w;
    // Each name serves twice: as the key in the store and, with "ed" in front, as the object name
    // of its edit box.
    const QStringList settings = {"WebHost",     "ShopHost",       "UpdateHost", "DownloadHost",
                                  "MemberHost",  "ZipCodeHost",    "OnlineHelpPath", "ServiceMail"};
    Run(w, [&](TfrmEnvironment &e) {
        e.btnEnv3->click();
        EXPECT_EQ(e.pgEnvironment->currentWidget(), e.tsService);
        for (const QString &name : settings) {
            auto *edit = e.findChild<QLineEdit *>("ed" + name);
            // A failed assertion leaves only this lambda, not the whole test.
            ASSERT_NE(edit, nullptr) << name.toStdString();
            EXPECT_TRUE(edit->text().isEmpty()) << name.toStdString();
        }
        e.btnCancel->click();
    });

    const QByteArray before = SettingsBytes(home.path());
    // Each text breaks a rule for its setting. "files.example.com:8080", for one, is refused
    // because the port has a box of its own; the same host and port entered apart are accepted
    // further down.
    const struct {
        const char *setting, *text;
    } refused[] = {
        {"DownloadHost", "http://files.example.com/"}, {"DownloadHost", "files example.com"},
        {"DownloadHost", "files.example.com:8080"},    {"WebHost", "-web.example.com"},
        {"WebHost", "web..example.com"},               {"UpdateHost", "update.example.com/p8"},
        {"ServiceMail", "help at example.com"},        {"OnlineHelpPath", "help/../../etc"},
    };
    for (const auto &r : refused) {
        // Emptied for each entry, so that the count below is the messages of this attempt alone.
        runner.messages.clear();
        Run(w, [&](TfrmEnvironment &e) {
            e.findChild<QLineEdit *>(QString("ed") + r.setting)->setText(QString::fromUtf8(r.text));
            e.btnOK->click();
            EXPECT_NE(e.result(), int(QDialog::Accepted)) << r.text;
            // Nothing here clicks btnEnv3, yet after the refusal the page with the faulty entry
            // must be in front. The dialog is still open then, hence the Cancel.
            EXPECT_EQ(e.pgEnvironment->currentWidget(), e.tsService) << r.text;
            e.btnCancel->click();
        });
        EXPECT_EQ(runner.messages.size(), 1) << r.text;
        EXPECT_EQ(SettingsBytes(home.path()), before) << r.text;
    }

    Run(w, [&](TfrmEnvironment &e) {
        e.findChild<QLineEdit *>("edWebHost")->setText("www.example.com");
        e.findChild<QLineEdit *>("edDownloadHost")->setText("files.example.com");
        e.findChild<QSpinBox *>("seDownloadHostPort")->setValue(8080);
        e.findChild<QLineEdit *>("edUpdateHost")->setText("127.0.0.1");
        // An IPv6 address is entered in its brackets and stored with them, which keeps its colons
        // apart from a port.
        e.findChild<QLineEdit *>("edZipCodeHost")->setText("[::1]");
        e.findChild<QSpinBox *>("seZipCodeHostPort")->setValue(8443);
        e.findChild<QLineEdit *>("edOnlineHelpPath")->setText("help/p8");
        e.findChild<QLineEdit *>("edServiceMail")->setText("help@example.com");
        e.btnOK->click();
        EXPECT_EQ(e.result(), int(QDialog::Accepted));
    });
    EXPECT_EQ(Raw("WebHost"), "www.example.com");
    EXPECT_EQ(HostBaseUrl(ProgramRegKey, "DownloadHost", "DownloadHostPort"), "http://files.example.com:8080");
    EXPECT_EQ(HostBaseUrl(ProgramRegKey, "UpdateHost", "UpdateHostPort"), "http://127.0.0.1");
    EXPECT_EQ(Raw("ZipCodeHost"), "[::1]");
    EXPECT_EQ(Raw("ZipCodeHostPort"), "8443");
    const TServiceHosts hosts = ReadServiceHosts();
    EXPECT_EQ(hosts.WebHost, "www.example.com");
    EXPECT_EQ(hosts.OnlineHelpPath, "help/p8");
    EXPECT_EQ(ServiceMailUrl(hosts).toString(), "mailto:help@example.com");
    // Settings nobody changed stay as they were: no port for the member host appears.
    EXPECT_EQ(Raw("MemberHostPort"), "<missing>");
    EXPECT_EQ(Raw("ShopHost"), "<missing>");

    // Shown again as stored; emptied again, a host goes back to none.
    Run(w, [&](TfrmEnvironment &e) {
        EXPECT_EQ(e.findChild<QLineEdit *>("edDownloadHost")->text(), "files.example.com");
        EXPECT_EQ(e.findChild<QSpinBox *>("seDownloadHostPort")->value(), 8080);
        e.findChild<QLineEdit *>("edDownloadHost")->clear();
        e.btnOK->click();
    });
    // Only the host was emptied and the port box left alone: without a host there is no address,
    // whatever the port.
    EXPECT_EQ(HostBaseUrl(ProgramRegKey, "DownloadHost", "DownloadHostPort"), "");
}
