/*
 * Builds the about box and the licence window it opens. The about box shows a drawn banner, the
 * versions of program and catalogue and the current year, then three labels that act as links. The
 * labels have the dialog as their event filter, so a left click arrives in eventFilter(), which
 * calls the matching handler. Two handlers turn Hosts into an address and pass it with OpenUrl to
 * OpenServiceUrl(); the third runs the licence window, which shows a fixed text and can print it.
 * Hosts starts empty and has to be filled before the first two links can open anything.
 */
#include "frmAbout.h"

#include "ModalRunner.h"
#include "uCommon.h"

#include <QDate>
#include <QEvent>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTextDocument>
#include <QVBoxLayout>

namespace {

// Shared by the heading of the agreement, the licence window's title and the name of the print
// job, so one edit changes all three. fromUtf16() without a length reads up to the terminating
// zero.
const char16_t kLegalTitle[] = u"Lumitra 소프트웨어 최종 사용자 사용권 계약";

// A plain QLabel has no clicked signal, so the filter object has to catch the mouse events and
// tell the labels apart by their pointers.
QLabel *LinkLabel(const QString &name, const QString &text, QWidget *parent, QObject *filter)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setCursor(Qt::PointingHandCursor);
    l->setStyleSheet(QStringLiteral("color: #1f4e8c; text-decoration: underline;"));
    l->installEventFilter(filter);
    return l;
}

QPixmap AboutBanner()
{
    QPixmap pm(360, 90);
    QPainter p(&pm);
    QLinearGradient g(0, 0, pm.width(), 0);
    g.setColorAt(0, QColor(0x1f, 0x4e, 0x8c));
    g.setColorAt(1, QColor(0x4f, 0x8f, 0xcf));
    p.fillRect(pm.rect(), g);
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setPixelSize(28);
    f.setBold(true);
    p.setFont(f);
    p.drawText(pm.rect().adjusted(20, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Plakato 8"));
    return pm;
}

} // namespace

QString LicenceAgreementText()
{
    // The raw string opens with a line break and an empty line, which puts the title on a line of
    // its own. Line breaks and indents inside it reach the window and the printer as typed.
    return QString::fromUtf16(kLegalTitle) + QStringLiteral(R"(

이 계약은 귀하(개인 또는 단체)와 Lumitra 사이에 체결되는 법적 계약입니다.
소프트웨어를 설치하거나 복사하거나 사용하면 이 계약의 조건에 동의하는 것으로 봅니다.

1. 사용권의 허여
   Lumitra는 귀하에게 이 소프트웨어를 Lumitra 라벨 용지 제품과 함께 사용할 수 있는
   비독점적이고 양도할 수 없는 권리를 허여합니다.

2. 제한
   귀하는 이 소프트웨어를 역설계, 역컴파일 또는 분해할 수 없으며,
   소프트웨어를 대여, 임대 또는 재판매할 수 없습니다.

3. 저작권
   소프트웨어와 함께 제공되는 그림, 샘플 디자인, 문서의 저작권은 Lumitra에 있습니다.

4. 보증의 부인
   이 소프트웨어는 "있는 그대로" 제공되며, 법이 허용하는 범위에서
   상품성이나 특정 목적에의 적합성에 대한 어떠한 보증도 하지 않습니다.

5. 책임의 제한
   Lumitra는 소프트웨어의 사용 또는 사용 불능으로 인한 어떠한 손해에 대해서도
   법이 허용하는 범위에서 책임을 지지 않습니다.

6. 계약의 종료
   귀하가 이 계약의 조건을 위반하면 사용권은 자동으로 종료되며,
   귀하는 소프트웨어의 모든 복사본을 폐기하여야 합니다.
)");
}

// ---------------------------------------------------------------- licence

TfrmLegal::TfrmLegal(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmLegal"));
    setWindowTitle(QStringLiteral(" ") + QString::fromUtf16(kLegalTitle));
    resize(560, 460);
    auto *column = new QVBoxLayout(this);
    memLegal = new QPlainTextEdit(this);
    memLegal->setObjectName(QStringLiteral("memLegal"));
    memLegal->setReadOnly(true);
    // The text brings its own line breaks and indents, so long lines scroll sideways instead of
    // being folded.
    memLegal->setLineWrapMode(QPlainTextEdit::NoWrap);
    memLegal->setPlainText(LicenceAgreementText());
    column->addWidget(memLegal, 1);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    btnPrint = new QPushButton(QStringLiteral("인쇄"), this);
    btnPrint->setObjectName(QStringLiteral("btnPrint"));
    btnOK = new QPushButton(QStringLiteral("확인"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    row->addWidget(btnPrint);
    row->addWidget(btnOK);
    column->addLayout(row);
    connect(btnPrint, &QPushButton::clicked, this, [this] { btnPrintClick(); });
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
}

bool TfrmLegal::btnPrintClick()
{
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    if (ModalRunner::Current().RunDialog(dialog) != QDialog::Accepted)
        return false;
    printer.setDocName(QString::fromUtf16(kLegalTitle));
    // Prints from a separate document, built from the window's plain text and font, so laying out
    // the paper leaves the view on screen untouched.
    QTextDocument doc;
    doc.setDefaultFont(memLegal->font());
    doc.setPlainText(memLegal->toPlainText());
    doc.print(&printer);
    return true;
}

// ---------------------------------------------------------------- about

TfrmAbout::TfrmAbout(const QString &programFile, const QString &catalogueVersion, bool oldCatalogue, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("Lumitra Plakato 8"));
    setFixedSize(380, 300);
    // Only a default: OpenUrl is public and read at click time, so it can be replaced after
    // construction.
    OpenUrl = OpenWithDesktop;

    auto *column = new QVBoxLayout(this);
    auto *banner = new QLabel(this);
    banner->setObjectName(QStringLiteral("imgAbout"));
    banner->setPixmap(AboutBanner());
    column->addWidget(banner);
    lblPGVer = new QLabel(QStringLiteral("Build: ") + GetFileVersionText(programFile), this);
    lblPGVer->setObjectName(QStringLiteral("lblPGVer"));
    // With version "8.1" the label reads " - 8.1", and " - 8.1(구버전)" for an old catalogue.
    QString db = QStringLiteral(" - ") + catalogueVersion;
    if (oldCatalogue)
        db += QStringLiteral("(구버전)");
    lblDBVer = new QLabel(db, this);
    lblDBVer->setObjectName(QStringLiteral("lblDBVer"));
    lbYear = new QLabel(QString::number(QDate::currentDate().year()).rightJustified(4, '0'), this);
    lbYear->setObjectName(QStringLiteral("lbYear"));
    auto *versions = new QHBoxLayout;
    versions->addWidget(lblPGVer);
    versions->addWidget(lblDBVer, 1);
    column->addLayout(versions);
    auto *copyright = new QHBoxLayout;
    copyright->addWidget(new QLabel(QStringLiteral("Copyright ©"), this));
    copyright->addWidget(lbYear);
    copyright->addWidget(new QLabel(QStringLiteral("Lumitra. All rights reserved."), this), 1);
    column->addLayout(copyright);
    lblHomeLink = LinkLabel(QStringLiteral("lblHomeLink"), QStringLiteral("Lumitra 홈페이지"), this, this);
    lblMailTo = LinkLabel(QStringLiteral("lblMailTo"), QStringLiteral("고객지원 메일"), this, this);
    lblLegal = LinkLabel(QStringLiteral("lblLegal"), QStringLiteral("최종 사용자 사용권 계약 보기"), this, this);
    column->addWidget(lblHomeLink);
    column->addWidget(lblMailTo);
    column->addWidget(lblLegal);
    column->addStretch(1);
    auto *ok = new QPushButton(QStringLiteral("확인"), this);
    ok->setObjectName(QStringLiteral("btnOK"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(ok);
    column->addLayout(row);
}

// Acts on the release of the left button and returns true, so the label does not see that event.
// The type is tested first because the cast to QMouseEvent holds only for mouse events; everything
// else goes on to QDialog.
bool TfrmAbout::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        if (watched == lblHomeLink) {
            lblHomeLinkClick();
            return true;
        }
        if (watched == lblMailTo) {
            lblMailToClick();
            return true;
        }
        if (watched == lblLegal) {
            lblLegalClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmAbout::lblHomeLinkClick()
{
    // Without a web host the address is empty, and OpenServiceUrl() then tells the user instead of
    // opening something.
    OpenServiceUrl(this, OpenUrl, WebPageUrl(Hosts, QStringLiteral("/")));
}

void TfrmAbout::lblMailToClick()
{
    // The last argument admits "mailto:", which the allow-list refuses by default.
    OpenServiceUrl(this, OpenUrl, ServiceMailUrl(Hosts), true);
}

void TfrmAbout::lblLegalClick()
{
    TfrmLegal legal(this);
    ModalRunner::Current().RunDialog(legal);
}
