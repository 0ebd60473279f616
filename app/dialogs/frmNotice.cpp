/*
 * Shows the start-up notice and hands over to the main window when it closes. The constructor
 * paints the picture and lays a transparent label over its button; a left click there opens the
 * lesson page and then closes the window. Both ways of closing in the code end in reject(), whose
 * finished signal runs FormClose, which stores the check box and asks for the sheet dialog if it
 * is wanted. The owner supplies that link through callbacks, which may stay unset.
 */
#include "frmNotice.h"

#include "Registry.h"
#include "uCommon.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The painted button and the clickable label share this rectangle, so they move together. It is
// centred, as (356 - 280) / 2 = 38. The button is drawn 10 pixels inside it, 260 by 54, so a click
// in that margin counts too.
const QRect kLessonArea(38, 232, 280, 74);

// The window's own picture: a title, a line of text and the lesson button.
QPixmap NoticePicture(QSize size)
{
    // A new pixmap has undefined contents, so the gradient has to cover all of it before the text
    // is drawn.
    QPixmap pm(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0, QColor(0x1f, 0x4e, 0x8c));
    g.setColorAt(1, QColor(0x7f, 0xb2, 0xe5));
    p.fillRect(pm.rect(), g);
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setPixelSize(26);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(0, 40, size.width(), 40), Qt::AlignCenter, QStringLiteral("Plakato 8"));
    f.setPixelSize(16);
    p.setFont(f);
    p.drawText(QRect(0, 86, size.width(), 28), Qt::AlignCenter, QStringLiteral("동영상 강좌"));
    f.setPixelSize(13);
    f.setBold(false);
    p.setFont(f);
    p.drawText(QRect(20, 126, size.width() - 40, 90), Qt::AlignCenter | Qt::TextWordWrap,
               QStringLiteral("라벨 디자인부터 데이터 병합, 인쇄까지\n동영상으로 쉽게 배워 보세요."));
    QPainterPath button;
    button.addRoundedRect(kLessonArea.adjusted(10, 10, -10, -10), 12, 12);
    p.fillPath(button, QColor(0xff, 0xb3, 0x00));
    f.setPixelSize(16);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(0x20, 0x20, 0x20));
    p.drawText(kLessonArea, Qt::AlignCenter, QStringLiteral("▶  동영상 강좌 보기"));
    return pm;
}

} // namespace

TfrmNotice::TfrmNotice(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmNotice"));
    setWindowTitle(QStringLiteral("공지사항"));
    setFixedSize(356, 412);
    // A default only: the owner can put another opener here before the click.
    OpenUrl = OpenWithDesktop;

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    imgNotice = new QLabel(this);
    imgNotice->setObjectName(QStringLiteral("imgNotice"));
    imgNotice->setFixedSize(356, 372);
    imgNotice->setPixmap(NoticePicture(imgNotice->size()));
    column->addWidget(imgNotice);

    jvpnl1 = new QLabel(imgNotice);
    jvpnl1->setObjectName(QStringLiteral("jvpnl1"));
    jvpnl1->setGeometry(kLessonArea);
    jvpnl1->setCursor(Qt::PointingHandCursor);
    jvpnl1->setAttribute(Qt::WA_TranslucentBackground);
    jvpnl1->installEventFilter(this);

    auto *strip = new QWidget(this);
    strip->setObjectName(QStringLiteral("pnlBottom"));
    auto *row = new QHBoxLayout(strip);
    row->setContentsMargins(10, 6, 10, 6);
    chkContinue = new QCheckBox(QStringLiteral("프로그램 실행 시 마다 표시"), strip);
    chkContinue->setObjectName(QStringLiteral("chkContinue"));
    chkContinue->setChecked(true);
    btnClose = new QPushButton(QStringLiteral("닫기"), strip);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    row->addWidget(chkContinue, 1);
    row->addWidget(btnClose);
    column->addWidget(strip);
    connect(btnClose, &QPushButton::clicked, this, [this] { btnCloseClick(); });
    // finished is emitted however the dialog ends, the title bar's close button included, so the
    // box is stored on that road too.
    connect(this, &QDialog::finished, this, [this] { FormClose(); });
}

bool TfrmNotice::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == jvpnl1 && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        jvpnl1Click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmNotice::btnCloseClick()
{
    reject();
}

void TfrmNotice::jvpnl1Click()
{
    OpenServiceUrl(this, OpenUrl, WebPageUrl(Hosts, QStringLiteral("/edu/edu_vodedu.html")));
    reject();
}

void TfrmNotice::FormClose()
{
    if (m_closed)
        return;
    // Set before the callbacks run, so a second call returns at once.
    m_closed = true;
    TRegistry reg;
    if (reg.OpenKey(ProgramRegKey, true)) {
        reg.WriteBool(QStringLiteral("ShowMOVNoticeWindow"), chkContinue->isChecked());
        // Reached only when the key could be opened, so the command's mark does not change without
        // a store.
        if (SetNoticeChecked)
            SetNoticeChecked(chkContinue->isChecked());
    }
    if (ShowSelectSheetWanted && ShowSelectSheetWanted() && PostShowSelectSheet)
        PostShowSelectSheet();
}
