/*
 * Runs a conversion inside a modal dialog and keeps the window alive by handling pending events
 * after each row. The first show queues Run, which calls Work; Work reports back through
 * GroupStarted and RowConverted, and the events handled there let a click on btnCancel set
 * m_cancel. That flag is read by the conversion through Cancelled and by the wait for the helper
 * through Continue. Once Work has returned, Timer1 fires once, opens the bAcceptClose gate and
 * ends the dialog with the stored result.
 */
#include "ConvertDialog.h"
#include "UntrustedWait.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

namespace {

QLabel *NamedLabel(QWidget *parent, const char *name, const QString &text = QString())
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

QProgressBar *NamedBar(QWidget *parent, const char *name)
{
    auto *b = new QProgressBar(parent);
    b->setObjectName(QString::fromLatin1(name));
    // The range is 0 to 1 because Qt draws a bar whose minimum and maximum are both 0 as a moving
    // busy indicator. The same reason is behind the std::max calls for empty tables below.
    b->setRange(0, 1);
    b->setValue(0);
    b->setTextVisible(false);
    return b;
}

} // namespace

TfrmConvertDB::TfrmConvertDB(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmConvertDB"));
    setWindowTitle(QStringLiteral("데이터베이스 변환"));
    setModal(true);
    setFixedSize(460, 210);
    auto *lay = new QGridLayout(this);
    lbSource = NamedLabel(this, "lbSource");
    lbTarget = NamedLabel(this, "lbTarget");
    Label1 = NamedLabel(this, "Label1", QStringLiteral("그룹"));
    Label5 = NamedLabel(this, "Label5", QStringLiteral("0/0"));
    Label6 = NamedLabel(this, "Label6", QStringLiteral("0/0"));
    pb1 = NamedBar(this, "pb1");
    pb2 = NamedBar(this, "pb2");
    btnCancel = new QPushButton(QStringLiteral("취소"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    lay->addWidget(NamedLabel(this, "lblSourceCaption", QStringLiteral("원본파일:")), 0, 0);
    lay->addWidget(lbSource, 0, 1, 1, 2);
    lay->addWidget(NamedLabel(this, "lblTargetCaption", QStringLiteral("변환파일:")), 1, 0);
    lay->addWidget(lbTarget, 1, 1, 1, 2);
    lay->addWidget(Label1, 2, 0);
    lay->addWidget(pb1, 2, 1);
    lay->addWidget(Label5, 2, 2);
    lay->addWidget(NamedLabel(this, "lblTotalCaption", QStringLiteral("전체")), 3, 0);
    lay->addWidget(pb2, 3, 1);
    lay->addWidget(Label6, 3, 2);
    lay->addWidget(btnCancel, 4, 2);
    lay->setColumnStretch(1, 1);
    // A click interrupts nothing by itself: it leaves a flag that the conversion finds when it
    // next asks, and it is never reset.
    connect(btnCancel, &QPushButton::clicked, this, [this] {
        m_cancel = true;
        btnCancel->setEnabled(false);
    });
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(100);
    Timer1->setSingleShot(true);
    // bAcceptClose must be set before done, since closeEvent and reject turn down a close until
    // then.
    connect(Timer1, &QTimer::timeout, this, [this] {
        bAcceptClose = true;
        done(ConvertResult ? QDialog::Accepted : QDialog::Rejected);
    });
}

void TfrmConvertDB::SetFiles(const QString &source, const QString &target)
{
    lbSource->setText(QFileInfo(source).fileName());
    lbTarget->setText(QFileInfo(target).fileName());
}

void TfrmConvertDB::GroupStarted(const QString &caption, int rows)
{
    Label1->setText(caption);
    pb1->setRange(0, std::max(rows, 1));
    pb1->setValue(0);
    Label5->setText(QStringLiteral("0/%1").arg(rows));
    // No events are handled in this method, so without these repaints the new caption could stay
    // unseen until the first row is reported.
    Label1->repaint();
    Label5->repaint();
}

void TfrmConvertDB::RowConverted(int position, int rows, int total, int totalRows)
{
    pb1->setRange(0, std::max(rows, 1));
    pb1->setValue(position);
    Label5->setText(QStringLiteral("%1/%2").arg(position).arg(rows));
    pb2->setRange(0, std::max(totalRows, 1));
    pb2->setValue(total);
    Label6->setText(QStringLiteral("%1/%2").arg(total).arg(totalRows));
    // The dialog is modal: only its own button can be reached meanwhile.
    QApplication::processEvents();
    if (AfterRow)
        AfterRow(position);
}

void TfrmConvertDB::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_started)
        return;
    // Set before Run is queued, so that hiding and showing the dialog again cannot start a second
    // conversion. The zero timer lets the show finish first; a direct call would hold up showEvent
    // for the whole conversion.
    m_started = true;
    QTimer::singleShot(0, this, [this] { Run(); });
}

void TfrmConvertDB::Run()
{
    // While the helper reads the source, the dialog goes on showing its
    // rows, and its "취소" ends the helper.
    struct Waiter : TUntrustedWaiter {
        TfrmConvertDB &dialog;
        explicit Waiter(TfrmConvertDB &d) : dialog(d) {}
        void Begin() override {}
        void End() override {}
        bool Continue() override
        {
            // The dialog is modal: only its own button can be reached meanwhile.
            QApplication::processEvents();
            return !dialog.m_cancel;
        }
    } waiter(*this);
    // Lasts until Run returns and so spans the whole call of Work. The waiter is declared first
    // and therefore outlives the scope that refers to it.
    const TUntrustedWaitScope scope(waiter);
    m_running = true;
    ConvertResult = Work ? Work(*this) : false;
    m_running = false;
    // The outcome is fixed by now, so a cancel during the last 100 ms would have no meaning.
    btnCancel->setEnabled(false);
    Timer1->start();
}

void TfrmConvertDB::closeEvent(QCloseEvent *event)
{
    if (!bAcceptClose) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TfrmConvertDB::reject()
{
    // Escape and the close box: only once the outcome has been told.
    if (bAcceptClose)
        QDialog::reject();
}
