#include "LauncherReplace.h"

#include "CodePage949.h"
#include "Network.h"
#include "PathJoin.h"
#include "RoundWindow.h"
#include "UpdateRun.h"
#include "uCommon.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString kVersionFolder = QStringLiteral("/update/Plakato8/Version/");

bool Fetch(const QString &url, QByteArray &body)
{
    // Both pages are a line or a few.
    const HttpReply reply = HttpRequest(QUrl(url), {}, {}, 15000, kCheckPageMaxBytes);
    if (!reply.networkOk || reply.status != 200)
        return false;
    body = reply.body;
    return true;
}

bool WriteIfo(const QString &file, const QString &text)
{
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray bytes = EncodeCp949(text + QStringLiteral("\r\n"));
    return f.write(bytes) == bytes.size() && f.flush();
}

QPixmap UpdateSplash()
{
    QPixmap picture(485, 345);
    QPainter p(&picture);
    QLinearGradient sky(0, 0, 0, 345);
    sky.setColorAt(0, QColor(0x1f, 0x4e, 0x8c));
    sky.setColorAt(1, QColor(0x9c, 0xc8, 0xf0));
    p.fillRect(picture.rect(), sky);
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setPixelSize(34);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(0, 80, 485, 60), Qt::AlignCenter, QStringLiteral("Plakato 8"));
    f.setPixelSize(15);
    f.setBold(false);
    p.setFont(f);
    p.drawText(QRect(0, 140, 485, 30), Qt::AlignCenter, QStringLiteral("Lumitra"));
    return picture;
}

} // namespace

bool LauncherLocalFallback(const QString &server, QString &local)
{
    // One below the server's version in its own form: a single number less
    // one, or the last part above 0 lowered by one ("8.0.1.0" gives "8.0.0.0").
    QStringList parts = server.trimmed().split(QLatin1Char('.'));
    if (!IsVersionText(server))
        return false;
    for (int i = static_cast<int>(parts.size()) - 1; i >= 0; --i) {
        QString digits = parts.at(i);
        if (digits.count(QLatin1Char('0')) == digits.size())
            continue;
        // Digit by digit from the right, borrowing through the zeros.
        int j = static_cast<int>(digits.size()) - 1;
        while (digits.at(j) == QLatin1Char('0'))
            digits[j--] = QLatin1Char('9');
        digits[j] = QChar(digits.at(j).unicode() - 1);
        while (digits.size() > 1 && digits.startsWith(QLatin1Char('0')))
            digits.remove(0, 1);
        parts[i] = digits;
        local = parts.join(QLatin1Char('.'));
        return true;
    }
    return false;
}

QString InstalledLauncherVersion(const QString &programFolder)
{
    const QString version
        = GetFileVersionText(JoinPath(programFolder, QString::fromLatin1(kLauncherProgram))).trimmed();
    return IsVersionText(version) ? version : QString();
}

bool LauncherServerIsGreater(const QString &server, const QString &local)
{
    return IsHigherVersion(server, local);
}

TLauncherCheck RunLauncherCheck(const TLauncherCheckConfig &config,
                                const std::function<bool(const TLauncherCheckConfig &)> &install)
{
    // 1.
    if (config.updateBase.isEmpty() || (config.online && !config.online()))
        return TLauncherCheck::Offline;
    // 2.
    QByteArray body;
    if (!Fetch(config.updateBase + kVersionFolder + QStringLiteral("Up_Chk.html"), body) || body.isEmpty())
        return TLauncherCheck::NoCheckPage;
    // 3.
    if (!Fetch(config.updateBase + kVersionFolder + QStringLiteral("UpDate.html"), body))
        return TLauncherCheck::NoVersionPage;
    const QString serverText = DecodeCp949(body);
    // 4.
    const QString ifo = JoinPath(config.programFolder, QStringLiteral("UpDate.ifo"));
    QFile file(ifo);
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return TLauncherCheck::NoIfo;
    QString local = DecodeCp949(file.readAll());
    file.close();
    // 5. The installed launcher's own version is what an offer is measured
    // against; "UpDate.ifo" stands in only for a launcher that carries none,
    // and the server's version less one only for a file that holds no version
    // at all. A file reading "10.0.0.1" or "9.0.0.0" is a version, and the
    // launcher's own outranks whatever the file says.
    const QString carried = InstalledLauncherVersion(config.programFolder);
    if (!carried.isEmpty()) {
        local = carried;
    } else if (!IsVersionText(local)) {
        if (!LauncherLocalFallback(serverText, local))
            return TLauncherCheck::NoNumber;
        WriteIfo(ifo, local);
    }
    // 6.
    if (serverText.trimmed().isEmpty() || local.trimmed().isEmpty())
        return TLauncherCheck::Empty;
    if (!IsVersionText(serverText))
        return TLauncherCheck::NoNumber;
    // 7. By number, part by part: "8.0.0.9" is below "8.0.0.10", and the
    // installed version itself is no update.
    if (!LauncherServerIsGreater(serverText, local))
        return TLauncherCheck::UpToDate;
    // The version is recorded only once the new launcher is in place, so a
    // failed replacement is tried again at the next close.
    TLauncherCheckConfig offered = config;
    offered.serverVersion = serverText.trimmed();
    if (!install || !install(offered))
        return TLauncherCheck::Failed;
    WriteIfo(ifo, serverText);
    return TLauncherCheck::Replaced;
}

bool ReplaceLauncher(const TLauncherCheckConfig &config, TMyStatus *status)
{
    // Without the offered version an older signed launcher could pass for the new one.
    if (config.serverVersion.isEmpty())
        return false;
    TUpdateManifest manifest;
    if (!FetchUpdateManifest(config.updateBase, config.publicKeys, manifest))
        return false;
    // The statement may be no older than the release, nor than the newest the
    // launcher has taken; only read here, the launcher alone records it.
    qint64 recorded = 0;
    TVERSION_CLASS record(config.programFolder, config.dataFolder, true);
    if (record.ConfigChk) {
        try {
            recorded = record.RecordedSequence(manifest.Signer());
        } catch (const CatalogueError &) {
            return false;
        }
    }
    if (StatementIsOld(manifest.Sequence(), config.statementFloor, recorded))
        return false;
    return InstallVerifiedArchive(config.downloadBase, manifest, QString::fromLatin1(kLauncherArchive),
                                  QString::fromLatin1(kLauncherProgram), JoinPath(config.programFolder, QStringLiteral("Temp/")),
                                  config.programFolder, status, config.serverVersion)
           == TArchiveInstall::Installed;
}

// ---------------------------------------------------------------- window

TfrmUpdate::TfrmUpdate(const TLauncherCheckConfig &config, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_config(config)
{
    setObjectName(QStringLiteral("frmUpdate"));
    setFixedSize(485, 346);
    img_splash = new QLabel(this);
    img_splash->setObjectName(QStringLiteral("img_splash"));
    img_splash->setGeometry(0, 1, 485, 345);
    img_splash->setPixmap(UpdateSplash());
    pnl_update = new QWidget(this);
    pnl_update->setObjectName(QStringLiteral("pnl_update"));
    pnl_update->setGeometry(32, 240, 425, 70);
    lblCaption = new QLabel(QStringLiteral("업데이트 프로그램을 내려받고 있습니다. 잠시만 기다려주세요."), pnl_update);
    lblCaption->setGeometry(0, 0, 425, 17);
    lblCaption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblCaption->setStyleSheet(QStringLiteral("color: white;"));
    ProgressBar1 = new QProgressBar(pnl_update);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(5, 26, 414, 26);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setStyleSheet(QStringLiteral("QProgressBar { border: 1px solid #406080; border-radius: 8px; "
                                               "background: white; } QProgressBar::chunk { background: #3a7bd5; "
                                               "border-radius: 7px; }"));
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->hide();
    btn1 = new QPushButton(this);
    btn1->setObjectName(QStringLiteral("btn1"));
    btn1->hide();
    connect(btn1, &QPushButton::clicked, this, &QDialog::close);
    tmr1 = new QTimer(this);
    tmr1->setInterval(1000);
    connect(tmr1, &QTimer::timeout, this, [this] {
        if (tpB)
            accept();
    });
    tmr1->start();
    SetFormRoundRect(this, QRect(0, 0, width() + 1, height() + 1), 29);
}

void TfrmUpdate::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_started)
        QTimer::singleShot(0, this, [this] { FormActivate(); });
}

void TfrmUpdate::FormActivate()
{
    if (m_started)
        return;
    m_started = true;
    tpB = false;
    QDir().mkpath(JoinPath(m_config.programFolder, QStringLiteral("Temp")));
    TMyStatus status;
    status.log = [this](const QString &line) { Memo1->appendPlainText(line); };
    status.progress = [this](qint64 maximum, qint64 position) {
        ProgressBar1->setMaximum(static_cast<int>(std::min<qint64>(maximum, INT_MAX)));
        ProgressBar1->setValue(static_cast<int>(std::min<qint64>(position, INT_MAX)));
        if (OnProgress)
            OnProgress();
        QApplication::processEvents();
    };
    Installed = ReplaceLauncher(m_config, &status);
    tpB = true;
    accept();
}
