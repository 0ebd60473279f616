/*
 * Shows how far a print run has got and carries the user's wish to stop back to it. The run pushes
 * counts in through SetProgress, which paints them before returning, and polls
 * ProcessMessagesAborted, which lets a waiting click on the button reach the flag they share.
 * Closing and Escape are swallowed, so the window goes only when its object is deleted.
 */
#include "UPrintProg.h"

#include "Colors.h"
#include "XQLanguageResource.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QToolButton>

TfrmPrintProg *frmPrintProg = nullptr;

// CustomizeWindowHint turns off the default title bar buttons, leaving a caption without a close
// button.
TfrmPrintProg::TfrmPrintProg(QWidget *AOwner)
    : QDialog(AOwner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmPrintProg"));
    setFixedSize(262, 94);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, TColorToQColor(0xECE4DE));
    setPalette(pal);
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    setWindowTitle(GetLangText(116));

    lbProgress = new QLabel(QStringLiteral("페이지: 0, 라벨: 0/0 생성 완료"), this);
    lbProgress->setObjectName(QStringLiteral("lbProgress"));
    lbProgress->setGeometry(8, 24, 245, 12);
    lbProgress->setAlignment(Qt::AlignCenter);

    // Lies over the label: the line shows only while the bar is hidden.
    pbProgress = new QProgressBar(this);
    pbProgress->setObjectName(QStringLiteral("pbProgress"));
    pbProgress->setGeometry(12, 16, 240, 29);
    pbProgress->setRange(0, 100);
    pbProgress->setValue(0);

    btAbort = new QToolButton(this);
    btAbort->setObjectName(QStringLiteral("btAbort"));
    btAbort->setGeometry(86, 61, 75, 20);
    btAbort->setAutoRaise(true);
    btAbort->setText(GetLangText(117));
    connect(btAbort, &QToolButton::clicked, this, [this] { btAbortClick(); });
    isAborted = false;
}

TfrmPrintProg::~TfrmPrintProg()
{
    // Deleting some other instance must not clear the pointer to the current one.
    if (frmPrintProg == this)
        frmPrintProg = nullptr;
}

void TfrmPrintProg::SetProgress(int Pages, int Labels, int TotalLabels)
{
    pbProgress->hide();
    // The texts are printf formats: 118 must take two ints and 119 three, in this argument order.
    if (TotalLabels < 0)
        lbProgress->setText(QString::asprintf(GetLangText(118).toUtf8().constData(), Pages, Labels));
    else
        lbProgress->setText(QString::asprintf(GetLangText(119).toUtf8().constData(), Pages, Labels, TotalLabels));
    repaint();
    emit ProgressChanged();
}

void TfrmPrintProg::SetProgress(int Position, int Max)
{
    pbProgress->setMaximum(Max);
    pbProgress->setValue(Position);
    repaint();
    emit ProgressChanged();
}

// Handlers run inside this call, so the caller's state may change across it. Once set, the flag
// stays set.
bool TfrmPrintProg::ProcessMessagesAborted()
{
    QApplication::processEvents();
    return isAborted;
}

void TfrmPrintProg::btAbortClick()
{
    // Only a request: nothing stops until the caller next polls.
    isAborted = true;
    btAbort->setEnabled(false);
}

void TfrmPrintProg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    repaint();
}

void TfrmPrintProg::closeEvent(QCloseEvent *event) { event->ignore(); }

// Escape would close a dialog; this one stays until the run frees it.
void TfrmPrintProg::reject() {}
