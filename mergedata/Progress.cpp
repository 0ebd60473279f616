/*
 * Provides two small dialogs: a counter window that its caller advances during long work, and a
 * prompt for a field and a keyword. For the first, Start sets the range and texts, and StepIt then
 * moves bar and counter together, called directly or by the timer. The second keeps the input
 * focus on the keyword and closes with the standard accept or reject result, leaving the caller to
 * read its controls.
 */
#include "Progress.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

// These window flags give a title bar without a close button. The child widgets belong to the
// dialog and are deleted with it.
TfrmProgress::TfrmProgress(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmProgress"));
    setWindowTitle(QStringLiteral("처리중..."));
    setFixedSize(464, 130);
    auto *lay = new QVBoxLayout(this);
    lblTitle = new QLabel(this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setAlignment(Qt::AlignCenter);
    lbGroup = new QLabel(QStringLiteral("그룹"), this);
    lbGroup->setObjectName(QStringLiteral("lbGroup"));
    pbSelect = new QProgressBar(this);
    pbSelect->setObjectName(QStringLiteral("pbSelect"));
    pbSelect->setTextVisible(false);
    pbSelect->setStyleSheet(QStringLiteral("QProgressBar::chunk { background: lime; }"));
    pbSelect->setRange(0, 100);
    pbSelect->setValue(0);
    lbProgress = new QLabel(QStringLiteral("0/0"), this);
    lbProgress->setObjectName(QStringLiteral("lbProgress"));
    lbProgress->setAlignment(Qt::AlignCenter);
    pbSelect2 = new QProgressBar(this);
    pbSelect2->setObjectName(QStringLiteral("pbSelect2"));
    pbSelect2->hide();
    // The casts give the braced list a single element type, without which the compiler could not
    // deduce it from mixed pointer types.
    for (QWidget *w : {static_cast<QWidget *>(lblTitle), static_cast<QWidget *>(lbGroup), static_cast<QWidget *>(pbSelect),
                       static_cast<QWidget *>(lbProgress), static_cast<QWidget *>(pbSelect2)})
        lay->addWidget(w);
    tmrProgress = new QTimer(this);
    tmrProgress->setObjectName(QStringLiteral("tmrProgress"));
    tmrProgress->setInterval(100);
    // The timer is not started here; a caller that starts it gets a step every 100 ms, about ten a
    // second.
    connect(tmrProgress, &QTimer::timeout, this, [this] { StepIt(); });
}

// Resets both bar and counter for a new run and leaves the timer alone. With a count of 0 the
// range is 0 to 0, which QProgressBar shows as a busy animation.
void TfrmProgress::Start(const QString &title, const QString &group, int count)
{
    lblTitle->setText(title);
    lbGroup->setText(group);
    pbSelect->setRange(0, count);
    pbSelect->setValue(0);
    lbProgress->setText(QStringLiteral("0/%1").arg(count));
}

// With a count of 3 the counter reads 1/3, 2/3, 3/3 and then 0/3, so a run of unknown length can
// keep stepping.
void TfrmProgress::StepIt()
{
    int next = pbSelect->value() + 1;
    if (next > pbSelect->maximum())
        next = pbSelect->minimum();
    pbSelect->setValue(next);
    lbProgress->setText(QString::asprintf("%d/%d", next, pbSelect->maximum()));
    // Painted at once, because a caller busy in a loop may not return to the event loop between
    // steps.
    lbProgress->repaint();
}

TfrmDataSearch::TfrmDataSearch(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDataSearch"));
    setWindowTitle(QStringLiteral("데이터 검색"));
    setFixedSize(256, 151);
    auto *lay = new QVBoxLayout(this);
    cbFieldName = new QComboBox(this);
    cbFieldName->setObjectName(QStringLiteral("cbFieldName"));
    cbFieldName->setEditable(false);
    edKeyword = new QLineEdit(this);
    edKeyword->setObjectName(QStringLiteral("edKeyword"));
    auto *rule = new QFrame(this);
    rule->setFrameShape(QFrame::HLine);
    auto *buttons = new QHBoxLayout;
    Button1 = new QPushButton(QStringLiteral("확인"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(QStringLiteral("취소"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    lay->addWidget(cbFieldName);
    lay->addWidget(edKeyword);
    lay->addWidget(rule);
    lay->addLayout(buttons);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    // Choosing a field leads straight on to typing. The signal also comes when code changes the
    // index, for instance when the first entry is added to the empty box.
    connect(cbFieldName, &QComboBox::currentIndexChanged, this, [this] { edKeyword->setFocus(); });
}

// The event is sent on losing activation too, so isActiveWindow() picks out the gain; each return
// to the dialog puts the cursor back in the keyword.
void TfrmDataSearch::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        edKeyword->setFocus();
}
