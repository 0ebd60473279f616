#include "DataWizard.h"

#include "AddressConvert.h"
#include "DataDB.h"
#include "DataModule.h"
#include "FileChooser.h"
#include "ForeignPreviewModel.h"
#include "ModalRunner.h"
#include "PathJoin.h"
#include "WizardData.h"
#include "XQDesigner.h"
#include "XQEditService.h"
#include "uCommon.h"
#include "UntrustedHelper.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QStyle>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

std::vector<int> AdjustColumnWidths(std::vector<int> widths, const TGridLook &look)
{
    const int n = static_cast<int>(widths.size());
    if (n == 0)
        return widths;
    int needed = 0;
    for (int w : widths)
        needed += w + (look.colLines ? 1 : 0);
    int available = look.width - look.scrollBarWidth;
    if (look.indicator)
        available -= 11 + (look.colLines ? 1 : 0);
    if (look.singleBorder)
        available -= look.ctl3D ? 4 : 2;
    if (needed < available) {
        const int grow = (available - needed) / n;
        for (int &w : widths)
            w += grow;
    } else if (needed > available) {
        const int excess = needed - available;
        const int shrink = excess / n + (excess % n ? 1 : 0);
        for (int &w : widths)
            w -= shrink;
    }
    return widths;
}

TfrmDataWizard::TfrmDataWizard(IFieldPlacementMainLink &link, TfrmDM &dm, QWidget *parent)
    : QDialog(parent), m_link(link), m_dm(dm)
{
    setObjectName(QStringLiteral("frmDataWizard"));
    setWindowTitle(QStringLiteral("자료연동 마법사"));
    setFixedSize(668, 494);
    auto *root = new QVBoxLayout(this);
    pages = new QStackedWidget(this);
    root->addWidget(pages, 1);

    pnl_CData = new QWidget(pages);
    pnl_CData->setObjectName(QStringLiteral("pnl_CData"));
    auto *dataPage = new QVBoxLayout(pnl_CData);
    auto *pathRow = new QHBoxLayout;
    pathRow->addWidget(new QLabel(QStringLiteral("파일경로"), pnl_CData));
    edt1 = new QLineEdit(pnl_CData);
    edt1->setObjectName(QStringLiteral("edt1"));
    pathRow->addWidget(edt1, 1);
    btn1 = new QPushButton(QStringLiteral("..."), pnl_CData);
    btn1->setObjectName(QStringLiteral("btn1"));
    btn1->setAutoDefault(false);
    pathRow->addWidget(btn1);
    dataPage->addLayout(pathRow);
    dbgrd1 = new QTableView(pnl_CData);
    dbgrd1->setObjectName(QStringLiteral("dbgrd1"));
    dbgrd1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dataPage->addWidget(dbgrd1, 1);
    advclmngrd1 = new QTableWidget(1, 1, pnl_CData);
    advclmngrd1->setObjectName(QStringLiteral("advclmngrd1"));
    advclmngrd1->horizontalHeader()->hide();
    advclmngrd1->verticalHeader()->hide();
    advclmngrd1->setFixedHeight(advclmngrd1->rowHeight(0) + 6);
    advclmngrd1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dataPage->addWidget(advclmngrd1);
    auto *resultRow = new QHBoxLayout;
    resultRow->addWidget(new QLabel(QStringLiteral("해당 파일은"), pnl_CData));
    lbl2 = new QLabel(pnl_CData);
    lbl2->setObjectName(QStringLiteral("lbl2"));
    resultRow->addWidget(lbl2, 1);
    dataPage->addLayout(resultRow);
    edt2 = new QLineEdit(pnl_CData);
    edt2->setObjectName(QStringLiteral("edt2"));
    edt2->hide();
    pages->addWidget(pnl_CData);

    pnl_FieldSel = new QWidget(pages);
    pnl_FieldSel->setObjectName(QStringLiteral("pnl_FieldSel"));
    auto *fields = new QHBoxLayout(pnl_FieldSel);
    lstAllField = new QListWidget(pnl_FieldSel);
    lstAllField->setObjectName(QStringLiteral("lstAllField"));
    fields->addWidget(lstAllField, 1);
    auto *arrows = new QVBoxLayout;
    arrows->addStretch();
    const auto arrow = [this](const char *name, const QString &text) {
        auto *b = new QPushButton(text, pnl_FieldSel);
        b->setObjectName(QString::fromLatin1(name));
        b->setFixedWidth(36);
        b->setAutoDefault(false);
        return b;
    };
    btnAddOne = arrow("btnAddOne", QStringLiteral(">"));
    btnAddAll = arrow("btnAddAll", QStringLiteral(">>"));
    btnDeleteOne = arrow("btnDeleteOne", QStringLiteral("<"));
    btnDeleteAll = arrow("btnDeleteAll", QStringLiteral("<<"));
    for (QPushButton *b : {btnAddOne, btnAddAll, btnDeleteOne, btnDeleteAll})
        arrows->addWidget(b);
    arrows->addStretch();
    fields->addLayout(arrows);
    DesignerField = new TXQDesigner(pnl_FieldSel);
    DesignerField->setObjectName(QStringLiteral("DesignerField"));
    DesignerField->setFixedSize(420, 400);
    DesignerField->SetShowRuler(false);
    fields->addWidget(DesignerField);
    pages->addWidget(pnl_FieldSel);

    auto *bar = new QHBoxLayout;
    bar->addStretch();
    const auto barButton = [this, bar](const char *name, const QString &text) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        bar->addWidget(b);
        return b;
    };
    btnCheckData = barButton("btnCheckData", QStringLiteral("자료확인"));
    btnSelectField = barButton("btnSelectField", QStringLiteral("필드선택"));
    btnApply = barButton("btnApply", QStringLiteral("적용하기"));
    root->addLayout(bar);

    m_preview = new TForeignPreviewModel(this);
    m_place = std::make_unique<TFieldPlacement>(*DesignerField, *lstAllField);
    // Here the four arrows always stay enabled.
    m_place->ManageButtons = false;
    m_place->SetButtons(btnAddOne, btnAddAll, btnDeleteOne, btnDeleteAll, nullptr);
    m_place->Connect(false);

    connect(btn1, &QPushButton::clicked, this, [this] { btn1Click(); });
    connect(edt1, &QLineEdit::returnPressed, this, [this] { Load(); });
    connect(advclmngrd1, &QTableWidget::cellClicked, this, [this](int, int column) { ShowCell(column); });
    connect(btnCheckData, &QPushButton::clicked, this, [this] { pages->setCurrentWidget(pnl_CData); });
    connect(btnSelectField, &QPushButton::clicked, this, [this] { FieldStep(); });
    connect(btnApply, &QPushButton::clicked, this, [this] { ApplyClick(); });

    mnCurrCnt = m_link.CurrentPage();
    m_place->mnCurrCnt = mnCurrCnt;
    if (QWidget *owner = m_link.Window())
        move(owner->geometry().center() - rect().center());
}

TfrmDataWizard::~TfrmDataWizard() { dbgrd1->setModel(nullptr); }

void TfrmDataWizard::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    if (QFileInfo::exists(edt1->text()))
        Load();
}

void TfrmDataWizard::btn1Click()
{
    const QString file = ChooseExistingFile(this, QString(), m_link.XQDataDir(),
                                            QStringLiteral("All Support Files (*.xls *.xlsx *.mdb *.accdb)"));
    if (file.isEmpty())
        return;
    edt1->setText(file);
    Load();
}

QString TfrmDataWizard::CurrentTable() const
{
    const int column = advclmngrd1->currentColumn();
    return column >= 0 && column < m_tables.size() ? m_tables[column] : QString();
}

void TfrmDataWizard::Load()
{
    dbgrd1->setModel(nullptr);
    m_preview->Clear();
    m_reader.reset();
    m_tables.clear();
    m_preparedTable.clear();
    advclmngrd1->clear();
    advclmngrd1->setColumnCount(1);
    edt2->clear();
    lbl2->clear();
    const QString path = edt1->text().trimmed();
    const QString ext = QFileInfo(path).suffix().toLower();
    const bool access = ext == QLatin1String("mdb") || ext == QLatin1String("accdb");
    const bool workbook = ext == QLatin1String("xls") || ext == QLatin1String("xlsx");
    if (!access && !workbook)
        return;
    if (workbook && DataManagerHasOpenFile && DataManagerHasOpenFile()) {
        MsgInfo(this, QStringLiteral("이미 데이터베이스가 연결된 상태입니다.") + QLatin1Char('\r')
                          + QStringLiteral("'자료닫기'를 한 후에 다시 사용해 주십시요."));
        return;
    }
    if (!QFileInfo::exists(path)) {
        MsgError(this, QStringLiteral("'") + path + QStringLiteral("' 파일이 존재하지 않습니다."));
        return;
    }
    // Through the data module's opener: the file is read by the helper
    // program, never in this process.
    QString error;
    m_reader = m_dm.ForeignOpener ? m_dm.ForeignOpener(path, &error) : nullptr;
    if (!m_reader) {
        // A reading the user stopped is no failure to tell.
        if (!LastUntrustedRunCancelled())
            MsgError(this, ForeignOpenFailureText(error));
        return;
    }
    const QStringList readerTables = m_reader->Tables();
    QStringList shown;
    if (workbook) {
        for (const QString &t : readerTables) {
            QString n = t;
            n.remove(QLatin1Char('\''));
            if (n.endsWith(QLatin1Char('$'))) {
                shown << n.left(n.size() - 1);
                m_tables << t;
            }
        }
    } else {
        shown = readerTables;
        m_tables = readerTables;
    }
    // One cell a table and an empty one after them.
    advclmngrd1->setColumnCount(static_cast<int>(shown.size()) + 1);
    for (int i = 0; i < shown.size(); ++i)
        advclmngrd1->setItem(0, i, new QTableWidgetItem(shown[i]));
    advclmngrd1->setItem(0, static_cast<int>(shown.size()), new QTableWidgetItem(QString()));
    advclmngrd1->setCurrentCell(0, 0);
    PrepareWorkingFile(workbook);
    ShowCell(0);
}

bool TfrmDataWizard::PrepareWorkingFile(bool askOverwrite)
{
    const QString table = CurrentTable();
    const QString source = edt1->text().trimmed();
    if (table.isEmpty() || !m_reader)
        return false;
    const QFileInfo fi(source);
    const QString base = JoinPath(fi.absolutePath(), ExtractFileNameNoExt(source));
    QString shown = advclmngrd1->item(0, advclmngrd1->currentColumn())
                        ? advclmngrd1->item(0, advclmngrd1->currentColumn())->text()
                        : table;
    const QString target = askOverwrite ? base + QLatin1Char('_') + shown + QStringLiteral(".mdb")
                                        : base + QStringLiteral("_ReName.mdb");
    if (askOverwrite && QFileInfo::exists(target)
        && !MsgYesNo(this, QStringLiteral("이미 '") + QFileInfo(target).fileName() + QStringLiteral("' 파일이 있습니다.  ")
                               + QStringLiteral("기존 파일을 이 파일로 바꾸시겠습니까?")))
        return false;
    TAddressDBConverter converter(m_dm);
    converter.Owner = this;
    converter.FromTable = table;
    SetGridToFieldList(*m_reader, table, converter.ConvertFieldList);
    bool converted = false;
    try {
        converted = converter.ConvertAddressDB(m_dm.connData1, m_dm.connData2, source, target, 3);
    } catch (const EDataError &) {
        converted = false; // the data module has told the user
    }
    if (!converted)
        return false;
    m_dm.connData2.Close();
    try {
        // The file the wizard made is the user's data now.
        if (!m_dm.BindMergeFile(target, DataModeData))
            return false;
    } catch (const EDataError &) {
        return false;
    }
    edt2->setText(target);
    lbl2->setText(askOverwrite ? QStringLiteral(" 해당파일은 ") + target + QStringLiteral(" 에 생성되었습니다. ")
                               : target + QStringLiteral(" 에 생성되었습니다. "));
    m_preparedTable = table;
    return true;
}

void TfrmDataWizard::ShowCell(int column)
{
    dbgrd1->setModel(nullptr);
    m_preview->Clear();
    if (!m_reader || column < 0 || column >= m_tables.size())
        return;
    if (!m_preview->SetTable(*m_reader, m_tables[column], nullptr))
        return;
    dbgrd1->setModel(m_preview);
    dbgrd1->resizeColumnsToContents();
    FitColumns();
}

void TfrmDataWizard::FitColumns()
{
    QAbstractItemModel *model = dbgrd1->model();
    if (!model)
        return;
    std::vector<int> widths;
    for (int i = 0; i < model->columnCount(); ++i)
        widths.push_back(dbgrd1->columnWidth(i));
    TGridLook look;
    look.width = dbgrd1->width();
    look.scrollBarWidth = dbgrd1->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, dbgrd1);
    look.indicator = !dbgrd1->verticalHeader()->isHidden();
    look.colLines = dbgrd1->showGrid();
    look.singleBorder = dbgrd1->frameShape() != QFrame::NoFrame;
    look.ctl3D = dbgrd1->frameShadow() != QFrame::Plain;
    const std::vector<int> fitted = AdjustColumnWidths(widths, look);
    for (int i = 0; i < static_cast<int>(fitted.size()); ++i)
        dbgrd1->setColumnWidth(i, std::max(fitted[i], 8));
}

void TfrmDataWizard::FieldStep()
{
    pages->setCurrentWidget(pnl_FieldSel);
    QStringList names;
    for (int i = 0; i < m_preview->columnCount(); ++i)
        names << m_preview->headerData(i, Qt::Horizontal).toString();
    m_place->FillFields(m_preview->columnCount() > 0, names, m_dm.CurrentDataMode());
    if (lstAllField->count() > 0)
        lstAllField->setCurrentRow(0);
    if (TXQDesigner *page = m_link.Page(mnCurrCnt))
        m_place->SyncMainToDesigner(*page);
    DesignerField->Edits().SetXQMS(m_link.ClipboardStream());
    const QString ext = QFileInfo(edt1->text()).suffix().toLower();
    if (m_reader && m_preparedTable != CurrentTable())
        PrepareWorkingFile(ext == QLatin1String("xls") || ext == QLatin1String("xlsx"));
    // Bound only while the connection holds the working file made for the
    // table shown.
    if (!edt2->text().isEmpty() && m_preparedTable == CurrentTable() && SameFile(m_dm.CurrentMDBFile(), edt2->text())) {
        // The working file has the one group the conversion made.
        QSqlQuery q(m_dm.connData1.Database());
        int group = 0;
        if (q.exec(QStringLiteral("SELECT min(%1) FROM %2").arg(QuoteIdent(FieldGroupNo), QuoteIdent(TableGroup)))
            && q.next())
            group = q.value(0).toInt();
        const TMainDataBinding &b = m_link.DataBinding();
        const QString index = b.mstrCurrentIndexField.isEmpty() ? m_dm.tbMemberIndexFieldNames()
                                                                : b.mstrCurrentIndexField;
        m_link.OpenActiveMember(b.mnCurrentSelectMode, group, index);
        m_link.BindPage(mnCurrCnt);
        m_link.SetDataBtnEnabled();
    }
    confirm_field = true;
}

void TfrmDataWizard::ApplyClick()
{
    if (!confirm_field) {
        ShowMessageBox(this, QStringLiteral("필드 선택 후 적용해 주세요."), QStringLiteral("안내"), TMsgButtons::OK,
                       TMsgIcon::Information);
        return;
    }
    TXQDesigner *page = m_link.Page(mnCurrCnt);
    if (!page)
        return;
    m_place->HandOver(*page, m_link.ClipboardStream());
    m_link.FileNewFromWizard(1);
    m_link.DisableDataFileButtons();
    done(mrOk);
}
