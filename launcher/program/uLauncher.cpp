/*
 * Shows a frameless splash window, runs the update behind it and then starts the main program.
 * RunPlakato8Launcher takes the single-instance lock, prepares fonts and scripted answers, and
 * enters the event loop with the window shown. The first show event queues FormActivate, which
 * calls the run. The run reports back through the view methods, which fill the panel and move the
 * progress bar. A one-second timer polls the run's flags and closes the window, so the run itself
 * does not have to end the program.
 */
#include "uLauncher.h"

#include "Colors.h"
#include "FontSubstitution.h"
#include "LauncherInstance.h"
#include "ModalRunner.h"
#include "QuitOnSignal.h"
#include "RoundWindow.h"
#include "SingleInstance.h"
#include "uDefine.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QListWidget>
#include <QPainter>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QLabel *WhiteLabel(QWidget *parent, const QString &text)
{
    auto *label = new QLabel(text, parent);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(pal);
    return label;
}

} // namespace

QPixmap TfrmUpdate::SplashPicture()
{
    QPixmap picture(485, 345);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 345);
    sky.setColorAt(0, QColor(0x1d, 0x3d, 0x6e));
    sky.setColorAt(0.62, QColor(0x2f, 0x6f, 0xb3));
    sky.setColorAt(1, QColor(0x17, 0x2c, 0x52));
    p.fillRect(picture.rect(), sky);
    // A few label sheets fanned out behind the name.
    for (int i = 0; i < 3; ++i) {
        // Translation and rotation add up on the painter, so each sheet saves and restores the
        // state. Otherwise the second sheet would start from the first one's turned axes.
        p.save();
        // The three sheets stand at (360,110), (374,104) and (388,98), turned by -12, -3 and 6
        // degrees, with fill alpha 40, 65 and 90, so the last one drawn is the most opaque.
        p.translate(360 + i * 14, 110 - i * 6);
        p.rotate(-12 + i * 9);
        p.setPen(QPen(QColor(255, 255, 255, 90), 1));
        p.setBrush(QColor(255, 255, 255, 40 + i * 25));
        p.drawRoundedRect(QRectF(-45, -60, 90, 120), 6, 6);
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 2; ++col)
                p.drawRoundedRect(QRectF(-38 + col * 40, -52 + row * 27, 34, 22), 3, 3);
        p.restore();
    }
    p.setPen(Qt::white);
    QFont title(QStringLiteral("Liberation Sans"));
    title.setPixelSize(52);
    title.setBold(true);
    p.setFont(title);
    p.drawText(QRect(34, 70, 320, 70), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Plakato 8"));
    QFont sub(QStringLiteral("Liberation Sans"));
    sub.setPixelSize(16);
    p.setFont(sub);
    p.setPen(QColor(220, 232, 248));
    p.drawText(QRect(38, 136, 320, 24), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Lumitra label designer"));
    return picture;
}

TfrmUpdate::TfrmUpdate(TUpdateRunConfig config, TProcessOps *processes, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    // Without a process object from the caller the window makes and owns one. m_ownProcesses is
    // declared before m_run, so the run, which was given a reference to it, is destroyed first.
    if (!processes) {
        m_ownProcesses = std::make_unique<TProcessOps>();
        processes = m_ownProcesses.get();
    }
    // The run receives this window as its view while the widget pointers below are still null.
    // View methods can therefore be called only after the constructor has finished.
    m_run = std::make_unique<TUpdateRun>(std::move(config), *this, *processes);

    setObjectName(QStringLiteral("frmUpdate"));
    setWindowTitle(QStringLiteral("Lumitra Plakato 8"));
    setFixedSize(485, 344);
    setWindowOpacity(222.0 / 255.0);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, TColorToQColor(15391436));
    setPalette(pal);
    setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);

    img_splash = new QLabel(this);
    img_splash->setObjectName(QStringLiteral("img_splash"));
    // Starting one pixel above the window, the 345-pixel picture ends exactly at the bottom of the
    // initial 344-pixel height.
    img_splash->setGeometry(0, -1, 485, 345);
    img_splash->setPixmap(SplashPicture());

    // Later children stack above earlier ones, so the labels and the panel are created after the
    // picture, which would otherwise cover them.
    lbl_fileload = WhiteLabel(this, QStringLiteral("업데이트 내용을 확인하고 있습니다."));
    lbl_fileload->setObjectName(QStringLiteral("lbl_fileload"));
    lbl_fileload->move(214, 8);
    lbl_fileload->adjustSize();

    lbl_Version = WhiteLabel(this, QStringLiteral("Build : ")
                                       + ProgramFileVersionText());
    lbl_Version->setObjectName(QStringLiteral("lbl_Version"));
    lbl_Version->move(384, 327);
    lbl_Version->adjustSize();

    pnl_update = new QWidget(this);
    pnl_update->setObjectName(QStringLiteral("pnl_update"));
    pnl_update->setGeometry(32, 216, 425, 98);
    auto *strip = new QWidget(pnl_update);
    strip->setGeometry(0, 0, 425, 17);
    lbUpdateFileCount = WhiteLabel(strip, QString());
    lbUpdateFileCount->setObjectName(QStringLiteral("lbUpdateFileCount"));
    lbUpdateFileCount->setGeometry(0, 0, 260, 17);
    lbTotalByte = WhiteLabel(strip, QString());
    lbTotalByte->setObjectName(QStringLiteral("lbTotalByte"));
    lbTotalByte->setGeometry(269, 0, 156, 17);
    auto *listPanel = new QWidget(pnl_update);
    listPanel->setGeometry(0, 19, 425, 60);
    listPanel->setStyleSheet(QStringLiteral("background: white; border-radius: 6px;"));
    Listbox2 = new QListWidget(listPanel);
    Listbox2->setObjectName(QStringLiteral("Listbox2"));
    Listbox2->setGeometry(4, 2, 417, 56);
    Listbox2->setFrameShape(QFrame::NoFrame);
    Listbox2->setFont(QFont(QStringLiteral("NanumGothicCoding"), 9));
    Listbox2->setFocusPolicy(Qt::NoFocus);
    pbTotal = new QProgressBar(pnl_update);
    pbTotal->setObjectName(QStringLiteral("pbTotal"));
    pbTotal->setGeometry(0, 81, 425, 17);
    pbTotal->setTextVisible(false);
    pnl_update->hide();

    tmr_Close = new QTimer(this);
    tmr_Close->setObjectName(QStringLiteral("tmr_Close"));
    // The timer already runs before the update starts. Its ticks arrive only when events are
    // processed, either by the main loop or by ProcessMessages in the middle of a run.
    tmr_Close->setInterval(1000);
    connect(tmr_Close, &QTimer::timeout, this, [this] { tmr_CloseTimer(); });
    tmr_Close->start();

    // Window creation: the rounded outline from the client rectangle plus one.
    SetFormRoundRect(this, QRect(0, 0, width() + 1, height() + 1), 29);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

TfrmUpdate::~TfrmUpdate() = default;

bool TfrmUpdate::AskUpdate(const QString &question)
{
    return AskYesNo(this, question);
}

void TfrmUpdate::ShowMessage(const QString &text)
{
    ShowMessageBox(this, text, QStringLiteral("Plakato 8"), TMsgButtons::OK, TMsgIcon::None);
}

void TfrmUpdate::ShowPanel(const QStringList &lines, const QString &countText, const QString &totalText,
                           int maximum)
{
    Listbox2->clear();
    for (const QString &line : lines) {
        auto *item = new QListWidgetItem(line, Listbox2);
        // Leaving out the selectable flag keeps a click from highlighting a line. The tick shows
        // progress and is set by CheckItem.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    lbUpdateFileCount->setText(countText);
    lbTotalByte->setText(totalText);
    // A range of 0 to 0 would turn the bar into a busy indicator, so a maximum of 0 becomes 1 and
    // the bar stays empty.
    pbTotal->setRange(0, std::max(1, maximum));
    pbTotal->setValue(0);
    pnl_update->show();
}

void TfrmUpdate::SetProgress(int position)
{
    pbTotal->setValue(position);
}

void TfrmUpdate::CheckItem(int index)
{
    // The list returns null for an index outside its rows, so such an index is ignored.
    if (QListWidgetItem *item = Listbox2->item(index))
        item->setCheckState(Qt::Checked);
}

void TfrmUpdate::ProcessMessages()
{
    // Repaints, key presses and timer ticks are handled inside this call while the run is still on
    // the stack. Slots of this window must therefore tolerate being entered before Run has
    // returned.
    QCoreApplication::processEvents();
}

void TfrmUpdate::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A window can be shown more than once, for example after being hidden. The flag keeps a later
    // show event from starting a second run.
    if (!m_activated) {
        m_activated = true;
        // The run starts once the window is on screen, from the event loop.
        QTimer::singleShot(0, this, [this] { FormActivate(); });
    }
}

void TfrmUpdate::FormActivate()
{
    // repaint draws at once, whereas update would only queue the painting until the event loop is
    // reached again, which may be after the run.
    img_splash->repaint();
    setFixedSize(485, 345);
    m_run->Run();
}

void TfrmUpdate::tmr_CloseTimer()
{
    // Finished is tested before unreachable, so a run with both conditions still starts the main
    // program. The timer is stopped first in either branch, so no later tick can start the program
    // twice. While neither condition holds, the timer goes on polling.
    if (m_run->UpdateFinished) {
        tmr_Close->stop();
        m_run->StartMainProgram();
        close();
    } else if (!m_run->ServerReachable) {
        tmr_Close->stop();
        close();
    }
}

void TfrmUpdate::keyPressEvent(QKeyEvent *event)
{
    // The modifiers must be exactly Ctrl: Ctrl+Shift+S goes on to the base class. The shortcut
    // shows or hides the panel without touching the run.
    if (event->key() == Qt::Key_S && event->modifiers() == Qt::ControlModifier) {
        pnl_update->setVisible(!pnl_update->isVisible());
        return;
    }
    QWidget::keyPressEvent(event);
}

int RunPlakato8Launcher(int argc, char **argv)
{
    // A second launcher ends at once, before any window exists.
    SingleInstanceLock mutex(QString::fromLatin1(kLauncherInstanceName));
    if (!mutex.TryAcquire())
        return 0;
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Lumitra"));
    QApplication::setApplicationName(QStringLiteral("Plakato8"));
    QApplication::setApplicationDisplayName(QStringLiteral("Plakato 8"));
    // Fonts are set up before the window is built, because its constructor already paints the
    // splash text and sizes labels to their contents.
    InstallFontSubstitutions();
    ApplyInterfaceFont();
    QuitApplicationOnTerminationSignals();

    // Unattended runs (installers, tests) may answer the boxes beforehand.
    ScriptedModalRunner scripted;
    std::unique_ptr<ScopedModalRunner> answering;
    const QByteArray answer = qgetenv("PLAKATO_LAUNCHER_ANSWER");
    // Only the exact lower-case words count. With any other value, or none, no runner is installed
    // and the boxes are left to the user.
    if (answer == "yes" || answer == "no") {
        // The answer is captured by value and applies to yes/no questions only. A box with just an
        // OK button gets mrOk even when the answer is "no".
        scripted.onMessage = [answer](const MessageRequest &request) {
            if (request.buttons == TMsgButtons::YesNo || request.buttons == TMsgButtons::YesNoCancel)
                return answer == "yes" ? int(mrYes) : int(mrNo);
            return int(mrOk);
        };
        // Declared after scripted, this guard is destroyed before the runner it was given.
        answering = std::make_unique<ScopedModalRunner>(scripted);
    }

    const QStringList args = QCoreApplication::arguments();
    // The flag is true when the first argument is absent or empty. Calling the launcher with one
    // non-empty argument makes it false, whatever the text says.
    const bool PFlg = args.size() < 2 || args.at(1).isEmpty();
    const QString programFolder = QFileInfo(QCoreApplication::applicationFilePath()).absolutePath();
    TfrmUpdate frmUpdate(UpdateRunConfigFromSettings(programFolder, PFlg));
    frmUpdate.show();
    const int rc = app.exec();
    // The lock is held for the whole event loop and given up only after the window has closed.
    mutex.Release();
    return rc;
}
