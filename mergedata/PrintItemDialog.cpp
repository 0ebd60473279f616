/*
 * Lets the user arrange fields on a private designer and then transfers the arrangement to a page
 * of the main window, which is reached only through the link interface. Showing the dialog first
 * fills the field list and copies the main page in; OK hands the placed objects over. ApplyGubun
 * carries the choice between a new and the current design through both the sheet change and OK,
 * and decides whether unsaved work must be asked about first. The main page may be absent, so it
 * is fetched again for each use and tested for null.
 */
#include "PrintItemDialog.h"

#include "DataDB.h"
#include "DataModule.h"
#include "ModalRunner.h"
#include "XQDesigner.h"
#include "XQEditService.h"
#include "uCommon.h"

#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlRecord>
#include <QVBoxLayout>

namespace {
const QString kSaveFirst =
    QStringLiteral("작업중이던 디자인파일이 변경된 후 저장되지 않았습니다.\r\n먼저 저장하시겠습니까?");
}

// Builds the controls first, as the placement object is given references to the designer and the
// list, then takes over the current page number and reads the member fields. The list and the
// designer are filled later, on first show.
TfrmSetFieldPos::TfrmSetFieldPos(IFieldPlacementMainLink &link, QWidget *parent) : QDialog(parent), m_link(link)
{
    setObjectName(QStringLiteral("frmSetFieldPos"));
    setWindowTitle(QStringLiteral("인쇄 항목 선택"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(587, 428);

    auto *lblAll = new QLabel(QStringLiteral("항목선택:"), this);
    lblAll->setGeometry(8, 8, 166, 16);
    auto *lblPlaced = new QLabel(QStringLiteral("선택된 항목:"), this);
    lblPlaced->setGeometry(218, 8, 200, 16);
    lstAllField = new QListWidget(this);
    lstAllField->setObjectName(QStringLiteral("lstAllField"));
    lstAllField->setGeometry(8, 26, 166, 365);
    DesignerField = new TXQDesigner(this);
    DesignerField->setObjectName(QStringLiteral("DesignerField"));
    DesignerField->setGeometry(218, 26, 361, 361);
    DesignerField->SetShowRuler(false);
    const auto button = [this](const char *name, const QString &text, int x, int y, int w) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(x, y, w, 26);
        // Buttons in a QDialog are auto-default unless told otherwise, and Enter would then press
        // one of them.
        b->setAutoDefault(false);
        return b;
    };
    btnAddOne = button("btnAddOne", QStringLiteral(">"), 180, 120, 32);
    btnAddAll = button("btnAddAll", QStringLiteral(">>"), 180, 152, 32);
    btnDeleteOne = button("btnDeleteOne", QStringLiteral("<"), 180, 200, 32);
    btnDeleteAll = button("btnDeleteAll", QStringLiteral("<<"), 180, 232, 32);
    lblHint = new QLabel(QStringLiteral("인쇄할 항목을  >, >> 또는 더블 클릭으로 선택해 주세요."), this);
    lblHint->setGeometry(8, 398, 300, 24);
    btnSelectSheet = button("btnSelectSheet", QStringLiteral("용지변경"), 325, 396, 80);
    btnOK = button("btnOK", QStringLiteral("확인"), 411, 396, 80);
    btnCancel = button("btnCancel", QStringLiteral("취소"), 497, 396, 80);

    grpApply = new QGroupBox(QStringLiteral("필드배치 적용:"), this);
    grpApply->setObjectName(QStringLiteral("grpApply"));
    auto *gl = new QVBoxLayout(grpApply);
    rbNewDesign = new QRadioButton(QStringLiteral("새 디자인파일을 만든 후 적용"), grpApply);
    rbCurrentDesign = new QRadioButton(QStringLiteral("현재 편집중인 디자인파일에 적용"), grpApply);
    gl->addWidget(rbNewDesign);
    gl->addWidget(rbCurrentDesign);
    rbNewDesign->setChecked(true);
    // Though hidden, the group still counts: DecideApplyGubun reads rbNewDesign from it.
    grpApply->hide();

    m_place = std::make_unique<TFieldPlacement>(*DesignerField, *lstAllField);
    m_place->SetButtons(btnAddOne, btnAddAll, btnDeleteOne, btnDeleteAll, btnOK);
    m_place->Connect(true);
    connect(btnSelectSheet, &QPushButton::clicked, this, [this] { btnSelectSheetClick(); });
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });

    // Creation: the page it works for, and that page's text-border display.
    mnCurrCnt = m_link.CurrentPage();
    // The placement object keeps its own page number, so both copies are set together here and
    // after a restart in btnSelectSheetClick.
    m_place->mnCurrCnt = mnCurrCnt;
    if (TXQDesigner *page = MainPage())
        DesignerField->SetTextBorder(page->ShowTextBorder(), page->TextBorderLength(), page->TextBorderColor());
    UseMemberTable();
}

TfrmSetFieldPos::~TfrmSetFieldPos() = default;

// Starts from "closed" and an empty list, so each early return leaves a consistent state with no
// fields. An empty record means the member table could not be found or read.
void TfrmSetFieldPos::UseMemberTable()
{
    SourceOpen = false;
    SourceFields.clear();
    if (!frmDM || !frmDM->DataFileOpen())
        return;
    const QSqlRecord rec = frmDM->connData1.Database().record(TableMember);
    if (rec.isEmpty())
        return;
    SourceOpen = true;
    for (int i = 0; i < rec.count(); ++i)
        SourceFields << rec.fieldName(i);
}

// Looked up anew on each call, because closing or restarting the document can change what the link
// returns; null means there is no such page.
TXQDesigner *TfrmSetFieldPos::MainPage() { return m_link.Page(mnCurrCnt); }

void TfrmSetFieldPos::SyncMainToDesigner()
{
    if (TXQDesigner *page = MainPage())
        m_place->SyncMainToDesigner(*page);
}

void TfrmSetFieldPos::SyncDesignerToMain()
{
    if (TXQDesigner *page = MainPage())
        m_place->SyncDesignerToMain(*page);
}

// Filling happens on the first show only; hiding and showing the dialog again would otherwise
// overwrite the fields placed so far with the main page.
void TfrmSetFieldPos::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_filled)
        FormShow();
}

// The list is filled and its first row made current before the button states are worked out. The
// main page is copied in afterwards, and the designer's edits then share the main window's
// clipboard stream.
void TfrmSetFieldPos::FormShow()
{
    m_filled = true;
    m_place->FillFields(SourceOpen, SourceFields, frmDM ? frmDM->CurrentDataMode() : QString());
    if (lstAllField->count() > 0)
        lstAllField->setCurrentRow(0);
    m_place->SetAddFieldBtnEnabled();
    btnDeleteOne->setEnabled(false);
    SyncMainToDesigner();
    DesignerField->Edits().SetXQMS(m_link.ClipboardStream());
}

// Settles an open choice (-1) from the radio buttons: 1 for a new design, 2 for the current one. A
// value already set stays, so a sheet change that set 2 still holds on OK.
void TfrmSetFieldPos::DecideApplyGubun()
{
    if (ApplyGubun == -1)
        ApplyGubun = rbNewDesign->isChecked() ? 1 : 2;
}

// Asks only when a new design would replace an existing page; in the other cases there is nothing
// to lose and the caller goes on.
bool TfrmSetFieldPos::SaveBeforeReplace()
{
    TXQDesigner *page = MainPage();
    if (ApplyGubun != 1 || !page)
        return true;
    // A save that did not happen keeps the work: stop as on Cancel.
    return m_link.LeaveDocument(kSaveFirst);
}

void TfrmSetFieldPos::btnSelectSheetClick()
{
    const int before = ApplyGubun;
    DecideApplyGubun();
    if (!SaveBeforeReplace()) {
        // A stopped attempt leaves the choice as it was, so an open one is decided afresh on the
        // next click.
        ApplyGubun = before;
        return;
    }
    if (m_link.ShowSheetDialog() == mrOk) {
        // Only a named document is closed for a new design. If that leaves no page, the link
        // restarts with a first one and the page number is read again.
        if (ApplyGubun == 1 && !m_link.DocumentName().isEmpty())
            m_link.CloseDocument();
        if (!MainPage()) {
            m_link.RestartWithFirstPage();
            mnCurrCnt = m_link.CurrentPage();
            m_place->mnCurrCnt = mnCurrCnt;
        }
        if (TXQDesigner *page = MainPage()) {
            m_link.SetSheetToDesign(page);
            // The sheet is set on the main page first, so the private copy takes over the new
            // size.
            SyncMainToDesigner();
            // The document now open is the one the fields go to.
            ApplyGubun = 2;
        }
    }
    raise();
    activateWindow();
}

// Stops without closing if the save question is declined or no page exists. For a new design the
// page is emptied and loses its document name, then receives the designer's state; in both cases
// HandOver passes the placed objects on through the clipboard stream before the dialog ends.
void TfrmSetFieldPos::btnOKClick()
{
    DecideApplyGubun();
    if (!SaveBeforeReplace())
        return;
    TXQDesigner *page = MainPage();
    if (!page)
        return;
    if (ApplyGubun == 1) {
        page->Clear();
        m_link.ClearDocumentName();
        SyncDesignerToMain();
    }
    m_place->HandOver(*page, m_link.ClipboardStream());
    m_link.FileNewFromWizard(1);
    done(mrOk);
}

// Nothing is handed over. The wizard step is finished only when a page exists and its sheet is
// visible; the dialog ends with mrCancel either way.
void TfrmSetFieldPos::btnCancelClick()
{
    if (TXQDesigner *page = MainPage(); page && page->Sheet().Visible())
        m_link.FileNewFromWizard(1);
    done(mrCancel);
}
