/*
 * Runs the two windows around a report build: one shows how far the build has come and takes the
 * wish to stop it, the other pages, zooms and prints the finished document. The preview sets
 * itself up on its first show, filling the printer menu and choosing a printer. PrinterName then
 * decides whether printing goes to a system printer or into a PDF file. Printing hides the window,
 * rebuilds the report through RebuildAll, prints and ends the dialog with a result that says
 * whether it worked.
 */
#include "ReportPreview.h"

#include "ModalRunner.h"
#include "XQPPreview.h"
#include "XQPPrint.h"
#include "uCommon.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

// ---- progress ------------------------------------------------------------------------

TfrmDataPrintProg::TfrmDataPrintProg(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmDataPrintProg"));
    setWindowTitle(QStringLiteral("미리보기"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // Shown without blocking, yet only its own button can be reached while
    // the build lets pending events through.
    setModal(true);
    auto *lay = new QHBoxLayout(this);
    lbProgress = new QLabel(QStringLiteral("페이지: 0, 레코드: 0/0 작업중..."), this);
    lbProgress->setObjectName(QStringLiteral("lbProgress"));
    lbProgress->setMinimumWidth(260);
    img_Abort = new QPushButton(QStringLiteral("중단"), this);
    img_Abort->setObjectName(QStringLiteral("img_Abort"));
    img_Abort->setAutoDefault(false);
    lay->addWidget(lbProgress, 1);
    lay->addWidget(img_Abort);
    connect(img_Abort, &QPushButton::clicked, this, [this] { img_AbortClick(); });
    // The size is fixed from the starting text, so the label's minimum width is what leaves room
    // for longer counts.
    setFixedSize(sizeHint());
    // Has to follow setFixedSize, since the centre of rect() depends on the final size. Without an
    // owner the system places the window.
    if (QWidget *main = owner ? owner->window() : nullptr)
        move(main->geometry().center() - rect().center());
}

void TfrmDataPrintProg::SetProgress(int Pages, int RecNo, int TotalRecNo)
{
    lbProgress->setText(QString::asprintf("페이지: %d,  레코드: %d/%d 작업중...", Pages, RecNo, TotalRecNo));
}

// Stops nothing by itself: it leaves a mark for the code that runs the build to read, and the
// disabled button shows that the click was taken.
void TfrmDataPrintProg::img_AbortClick()
{
    isAborted = true;
    img_Abort->setEnabled(false);
}

void TfrmDataPrintProg::closeEvent(QCloseEvent *event)
{
    // Together with the empty reject this leaves closing to the code that opened the window; the
    // user can just ask for a stop.
    event->ignore();
}

// ---- preview -------------------------------------------------------------------------

const QString TfrmDataPreview::PdfEntry = QStringLiteral("PDF");

namespace {

QToolButton *Tool(QWidget *parent, QHBoxLayout *lay, const char *name, const QString &text,
                  const QString &hint = QString())
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(text);
    b->setToolTip(hint);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setMinimumSize(56, 30);
    lay->addWidget(b);
    return b;
}

// Lets printer names be compared without regard to case or blanks at the ends.
QString Folded(const QString &s)
{
    return s.trimmed().toUpper();
}

} // namespace

TfrmDataPreview::TfrmDataPreview(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmDataPreview"));
    setWindowTitle(QStringLiteral("자료 미리보기"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("pnTop"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(4, 2, 4, 2);
    tbPrint = Tool(bar, row, "tbPrint", QStringLiteral("인쇄"));
    tbPrintSet = Tool(bar, row, "tbPrintSet", QStringLiteral("프린터설정"));
    pnPrnName = Tool(bar, row, "pnPrnName", QString());
    pnPrnName->setMinimumWidth(180);
    row->addSpacing(12);
    tbPrevPage = Tool(bar, row, "tbPrevPage", QStringLiteral("이 전"), QStringLiteral("이전페이지"));
    tbNextPate = Tool(bar, row, "tbNextPate", QStringLiteral("다 음"), QStringLiteral("다음페이지"));
    row->addSpacing(12);
    tbZPlus = Tool(bar, row, "tbZPlus", QStringLiteral("확 대"));
    tbZMinus = Tool(bar, row, "tbZMinus", QStringLiteral("축 소"));
    tbZToFit = Tool(bar, row, "tbZToFit", QStringLiteral("전 체"), QStringLiteral("전체 페이지"));
    row->addStretch();
    tbClose = Tool(bar, row, "tbClose", QStringLiteral("닫 기"));
    lay->addWidget(bar);

    xqDataPreview = new TXQPPreview(this);
    xqDataPreview->setObjectName(QStringLiteral("xqDataPreview"));
    xqDataPreview->SetMinZoom(20);
    xqDataPreview->SetMaxZoom(400);
    xqDataPreview->SetZoomIncrement(20);
    xqDataPreview->Margins()->SetVisible(false);
    xqDataPreview->Options().SetPrintColor(XQPColor);
    xqDataPreview->Header()->SetVisible(false);
    xqDataPreview->Footer()->SetVisible(false);
    lay->addWidget(xqDataPreview, 1);

    ppPrinters = new QMenu(this);
    ppPrinters->setObjectName(QStringLiteral("ppPrinters"));

    connect(tbPrint, &QToolButton::clicked, this, [this] { acPrintExecute(); });
    connect(tbPrintSet, &QToolButton::clicked, this, [this] { acPrintSetupExecute(); });
    connect(pnPrnName, &QToolButton::clicked, this, [this] { pnPrnNameClick(); });
    connect(tbPrevPage, &QToolButton::clicked, this, [this] { acPagePrevExecute(); });
    connect(tbNextPate, &QToolButton::clicked, this, [this] { acPageNextExecute(); });
    connect(tbZPlus, &QToolButton::clicked, this, [this] { tbZPlusClick(); });
    connect(tbZMinus, &QToolButton::clicked, this, [this] { tbZMinusClick(); });
    connect(tbZToFit, &QToolButton::clicked, this, [this] { tbZToFitClick(); });
    connect(tbClose, &QToolButton::clicked, this, [this] { tbCloseClick(); });

    // The default way to ask for a PDF file. A cancelled dialog returns empty text, which
    // acPrintExecute takes as no print.
    AskPdfFileName = [this] {
        QFileDialog dlg(this, QString(), GetShellFolderPath(QStringLiteral("Personal")), QStringLiteral("PDF Files(*.pdf)"));
        dlg.setOption(QFileDialog::DontUseNativeDialog);
        dlg.setAcceptMode(QFileDialog::AcceptSave);
        dlg.setDefaultSuffix(QStringLiteral("pdf"));
        if (ModalRunner::Current().RunDialog(dlg) != QDialog::Accepted)
            return QString();
        return dlg.selectedFiles().value(0);
    };
    setFixedSize(1008, 674);
}

TfrmDataPreview::~TfrmDataPreview() = default;

void TfrmDataPreview::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Set-up runs for the first show alone, so hiding and showing the window again keeps the
    // printer and zoom chosen meanwhile.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TfrmDataPreview::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // The zoom is handed back as it was: a new size keeps the factor and does not fit the page
    // again.
    xqDataPreview->SetZoom(xqDataPreview->Zoom());
}

// Keeps the button's text, its hint and PrinterName in step. It does not switch the printer of the
// preview; PMenuClick does that by index.
void TfrmDataPreview::SetPrinterButton(const QString &name)
{
    pnPrnName->setText(name);
    pnPrnName->setToolTip(name);
    PrinterName = name;
}

void TfrmDataPreview::FormShow()
{
    const QStringList printers = xqDataPreview->Printers();
    QString current = QPrinterInfo::defaultPrinterName();
    // The system's default printer counts only if the preview lists it. Otherwise the first listed
    // printer is taken, and with an empty list the PDF entry.
    if (current.isEmpty() || !printers.contains(current))
        current = printers.isEmpty() ? PdfEntry : printers.first();
    SetPrinterButton(current);
    xqDataPreview->FitHeight();
    ppPrinters->clear();
    const auto add = [this, &current](const QString &caption, int tag) {
        QAction *item = ppPrinters->addAction(caption);
        item->setData(tag);
        // caption and tag are captured as copies, because the click comes long after this call has
        // ended.
        connect(item, &QAction::triggered, this, [this, caption, tag] { PMenuClick(tag, caption); });
        // Takes over the menu's spelling where it differs from the system's in case or outer
        // blanks.
        if (Folded(caption) == Folded(current))
            SetPrinterButton(caption);
    };
    for (int i = 0; i < printers.size(); ++i)
        add(printers[i], i);
    // The tag -1 is no printer index, so choosing this entry leaves the preview's own printer as
    // it is.
    add(PdfEntry, -1);
    UpdateNavigation();
}

void TfrmDataPreview::pnPrnNameClick()
{
    // popup wants screen coordinates, hence the window's position plus an offset that puts the
    // menu near the button.
    ppPrinters->popup(pos() + QPoint(pnPrnName->x() + 10, pnPrnName->geometry().bottom() + 24));
}

void TfrmDataPreview::PMenuClick(int tag, const QString &caption)
{
    SetPrinterButton(caption);
    // The list is asked for again, so the test drops an index past its present end as well as the
    // PDF entry's -1.
    if (tag >= 0 && tag < xqDataPreview->Printers().size())
        xqDataPreview->SetPrinterIndex(tag);
}

void TfrmDataPreview::acPrintSetupExecute()
{
    // The dialog works on the preview's own printer object, so its choices need no copying back;
    // just the name on the button has to follow.
    QPrinter &printer = xqDataPreview->Printer();
    QPrintDialog dlg(&printer, this);
    if (ModalRunner::Current().RunDialog(dlg) == QDialog::Accepted)
        SetPrinterButton(printer.outputFormat() == QPrinter::PdfFormat ? PdfEntry : printer.printerName());
}

void TfrmDataPreview::tbZPlusClick()
{
    xqDataPreview->ZoomIn();
}

void TfrmDataPreview::tbZMinusClick()
{
    xqDataPreview->ZoomOut();
}

void TfrmDataPreview::tbZToFitClick()
{
    xqDataPreview->FitHeight();
}

void TfrmDataPreview::acPagePrevExecute()
{
    xqDataPreview->PreviousPage();
    UpdateNavigation();
}

void TfrmDataPreview::acPageNextExecute()
{
    xqDataPreview->NextPage();
    UpdateNavigation();
}

// Must run after each change of page or page count. Of three pages, page 1 allows next, page 2
// both ways and page 3 only previous, as 3 < 3 fails; with one page or none both buttons are off.
void TfrmDataPreview::UpdateNavigation()
{
    const int pages = xqDataPreview->NumPages();
    const int page = xqDataPreview->CurrentPage();
    if (pages <= 1) {
        tbPrevPage->setEnabled(false);
        tbNextPate->setEnabled(false);
    } else if (page <= 1) {
        tbPrevPage->setEnabled(false);
        tbNextPate->setEnabled(true);
    } else {
        tbPrevPage->setEnabled(true);
        tbNextPate->setEnabled(page < pages);
    }
}

void TfrmDataPreview::acPrintExecute()
{
    hide();
    // Cleared first, so that a cancelled file dialog ends as Rejected and a result from an earlier
    // print does not linger.
    Printed = false;
    if (RebuildAll)
        RebuildAll(*xqDataPreview);
    // Comes after the rebuild, which is given the whole preview and may set the title anew.
    xqDataPreview->SetTitle(QStringLiteral("Lumitra Report [") + xqDataPreview->Title() + QLatin1Char(']'));
    if (BeforePrint)
        BeforePrint();
    if (PrinterName == PdfEntry) {
        const QString file = AskPdfFileName ? AskPdfFileName() : QString();
        // No file name means cancelled: nothing is printed and Printed stays false.
        if (!file.isEmpty()) {
            const long double w = xqDataPreview->PageWidth().AsMillimeters();
            const long double h = xqDataPreview->PageHeight().AsMillimeters();
            // The target gets the shorter side first whatever the orientation: a landscape page of
            // 297 by 210 mm is passed as 210, 297.
            TXQPPdfTarget target(file, std::min(w, h), std::max(w, h));
            xqDataPreview->SetPrintTarget(&target);
            Printed = xqDataPreview->DirectPrint();
            // The target lives in this block only; the preview must let go of its address before
            // the block ends.
            xqDataPreview->SetPrintTarget(nullptr);
        }
    } else {
        Printed = xqDataPreview->DirectPrint();
    }
    // The window is already hidden, so it closes on failure too and the caller learns the outcome
    // from the result.
    done(Printed ? QDialog::Accepted : QDialog::Rejected);
}

void TfrmDataPreview::tbCloseClick()
{
    done(QDialog::Rejected);
}
