/*
 * Drives the launcher's window inside the test process, from its look before showing to its
 * closing. Showing the window sets off the update run, and a timer then starts the main program
 * and closes the window. ScriptedModalRunner takes the place of real dialogs and
 * RecordingProcesses that of real program starts, so a test can read both afterwards. Window,
 * timers and server share this thread, so they advance only while SpinUntil handles events.
 */
#include "ModalRunner.h"
#include "launcher_helpers.h"
#include "uLauncher.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTimer>

using namespace launchertest;

namespace {

// Stands in for the system's processes: FindProcess answers -1 for any name, and the other two
// report success without touching a process.
class RecordingProcesses : public TProcessOps {
public:
    QStringList started;
    qint64 FindProcess(const QString &) override { return -1; }
    bool EndProcess(const QString &, int) override { return true; }
    bool StartProgram(const QString &program, const QStringList &arguments) override
    {
        // One entry per start, so comparing the whole list also proves how often a program was
        // started.
        started << program + " " + arguments.join(' ');
        return true;
    }
};

// Delivered straight to w before the call returns, so the effect can be checked on the next line
// without spinning. The modifiers replace the default, so a caller adding Shift must pass Control
// too.
void PressCtrlS(QWidget *w, Qt::KeyboardModifiers modifiers = Qt::ControlModifier)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_S, modifiers);
    QApplication::sendEvent(w, &press);
}

// The condition is evaluated again for the result, so done must give the same answer when asked
// twice.
bool SpinUntil(const std::function<bool()> &done, int ms)
{
    const QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired() && !done())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

} // namespace

TEST(LauncherWindow, RunsOnceShownThenStartsTheMainProgramAndCloses)
{
    testsupport::LocalHttpServer server;
    TestKey key;
    QTemporaryDir tmp;
    const QString program = tmp.filePath("prog/"), data = tmp.filePath("data/");
    QDir().mkpath(program);
    QDir().mkpath(data);
    ASSERT_TRUE(CreateUpdateDatabase(data + "CONFIG.MDB"));
    // The two folders cover both targets: "\\" puts one.bin into the program folder, "..\\" puts
    // two.bin into the data folder.
    ServeUpdate(server,
                {{"\\", "8.0_PLAKATO.ZIP", "2", MakeZip({{"one.bin", "new"}}), "one.bin"},
                 {"..\\", "8.0_DATA.ZIP", "2", MakeZip({{"two.bin", "new"}}), "two.bin"}},
                key);

    TUpdateRunConfig config = LocalRunConfig(server, key, program, data);
    ScriptedModalRunner answers;
    ScopedModalRunner scope(answers);
    RecordingProcesses processes;
    // Declared after config, answers and processes, so the window is destroyed before them.
    TfrmUpdate frmUpdate(config, &processes);

    EXPECT_EQ(frmUpdate.windowTitle(), "Lumitra Plakato 8");
    EXPECT_TRUE(frmUpdate.windowFlags() & Qt::FramelessWindowHint);
    // Opacity may be kept in steps of 1/255, about 0.0039; the tolerance of 0.002 allows for half
    // a step.
    EXPECT_NEAR(frmUpdate.windowOpacity(), 222.0 / 255.0, 0.002);
    EXPECT_EQ(frmUpdate.size(), QSize(485, 344));
    EXPECT_EQ(frmUpdate.lbl_fileload->text(), "업데이트 내용을 확인하고 있습니다.");
    EXPECT_TRUE(frmUpdate.lbl_Version->text().startsWith("Build : "));
    // Rounded corners: the corner pixel is outside the outline, the middle inside.
    EXPECT_FALSE(frmUpdate.mask().contains(QPoint(0, 0)));
    // The last pixel of a 485 by 344 window, as coordinates count from 0.
    EXPECT_FALSE(frmUpdate.mask().contains(QPoint(484, 343)));
    EXPECT_TRUE(frmUpdate.mask().contains(QPoint(14, 2)));
    EXPECT_TRUE(frmUpdate.mask().contains(QPoint(242, 172)));
    EXPECT_TRUE(frmUpdate.mask().contains(QPoint(0, 172)));
    // isHidden tells the panel's own state; isVisible would be false here in any case, since the
    // window is not shown yet.
    EXPECT_TRUE(frmUpdate.pnl_update->isHidden());

    frmUpdate.show();
    ASSERT_TRUE(SpinUntil([&] { return frmUpdate.Run().UpdateFinished; }, 30000));
    // One pixel taller than the 344 before showing.
    EXPECT_EQ(frmUpdate.size(), QSize(485, 345));
    ASSERT_EQ(answers.messages.size(), 1);
    EXPECT_EQ(answers.messages[0].caption, "질의");
    EXPECT_FALSE(frmUpdate.pnl_update->isHidden());
    EXPECT_EQ(frmUpdate.lbUpdateFileCount->text(), "UpDate항목이 2개 있습니다.");
    ASSERT_EQ(frmUpdate.Listbox2->count(), 2);
    EXPECT_EQ(frmUpdate.Listbox2->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(frmUpdate.Listbox2->item(1)->checkState(), Qt::Checked);
    // The total bar counts files, not bytes: two offers, value 2.
    EXPECT_EQ(frmUpdate.pbTotal->value(), 2);
    EXPECT_EQ(ReadAll(program + "one.bin"), "new");
    EXPECT_EQ(ReadAll(data + "two.bin"), "new");
    frmUpdate.grab().save("/tmp/launcher_panel.png");

    // Ctrl+S hides and shows the panel; Ctrl+Shift+S does nothing.
    PressCtrlS(&frmUpdate);
    EXPECT_TRUE(frmUpdate.pnl_update->isHidden());
    PressCtrlS(&frmUpdate, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(frmUpdate.pnl_update->isHidden());
    frmUpdate.grab().save("/tmp/launcher_splash.png");
    PressCtrlS(&frmUpdate);
    EXPECT_FALSE(frmUpdate.pnl_update->isHidden());

    // The close timer starts the main program once and closes the window.
    ASSERT_TRUE(SpinUntil([&] { return !frmUpdate.isVisible(); }, 5000));
    EXPECT_EQ(processes.started, QStringList({program + "Plakato8 zub"}));
    EXPECT_FALSE(frmUpdate.tmr_Close->isActive());
}

TEST(LauncherWindow, OfflineTheTimerOnlyCloses)
{
    QTemporaryDir tmp;
    // Without hosts, key or database: the failing ping alone decides how this run goes.
    TUpdateRunConfig config;
    config.programFolder = tmp.path();
    config.dataFolder = tmp.path();
    config.ping = [] { return false; };
    RecordingProcesses processes;
    TfrmUpdate frmUpdate(config, &processes);
    frmUpdate.show();
    ASSERT_TRUE(SpinUntil([&] { return !frmUpdate.isVisible(); }, 5000));
    EXPECT_FALSE(frmUpdate.Run().ServerReachable);
    // The main program starts even without an update. The folder was given without a closing
    // slash, and the path still has one.
    EXPECT_EQ(processes.started, QStringList({tmp.path() + "/Plakato8 zub"}));
}
