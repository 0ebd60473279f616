#include "UDataManager.h"
#include "DataManagerWidgets.h"

#include "AddressConvert.h"
#include "DataDB.h"
#include "DataManagerReport.h"
#include "MemberData.h"
#include "FileChooser.h"
#include "ForeignPreviewModel.h"
#include "ModalRunner.h"
#include "PathJoin.h"
#include "ReportMembers.h"
#include "Progress.h"
#include "uCommon.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QSqlRecord>
#include <QSqlTableModel>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

TfrmDataManager *frmDataManager = nullptr;

namespace {

const QString kNeedFile = QStringLiteral("데이터베이스가 연결된 상태에서만 사용가능한 메뉴입니다.");
const QString kAlreadyOpen = QStringLiteral("이미 데이터베이스가 연결된 상태입니다.\r'자료닫기'를 한 후에 다시 사용해 주십시요.");
const QString kCaptionBase = QStringLiteral("자료관리");

struct MenuEntry {
    const char *name, *caption, *key;
    int panel;
};
const MenuEntry kMenu[] = {
    {"lbmLM1_1", "쉬운 주소 자료 만들기", "1", 1},
    {"lbmLM1_2", "", "2", 1},
    {"lbmLM1_3", "새 자료 만들기", "3", 1},
    {"lbmLM1_4", "자료 열기(mdb)", "4", 1},
    {"lbmLM1_5", "최근 자료 열기(mdb)", "5", 1},
    {"lbmLM1_6", "엑셀 자료 열기(xls, xlsx, dbf, csv)", "6", 1},
    {"lbmLM1_7", "다른 이름으로 저장(mdb)", "42", 1},
    {"lbmLM1_8", "엑셀 파일로 저장(xls, csv)", "43", 1},
    {"lbmLM1_9", "자료관리 창 닫기", "100", 1},
    {"lblLM1__9", "자료닫기", "", 1},
    {"lbmLM2_1", "그룹 관리", "7", 2},
    {"lbmLM2_2", "구성원 추가", "8", 2},
    {"lbmLM3_1", "자료 일반관리", "9", 3},
    {"lbmLM3_2", "자료구조 변경", "10", 3},
    {"lbmLM3_3", "자료파일 압축 및 복구", "44", 3},
    {"lbmLM3_4", "자료목록 인쇄", "11", 3},
    {"lbmLM3_5", "우편번호 자동 검색", "", 3},
};

} // namespace

using namespace dmui;

// ---- construction -------------------------------------------------------------

TfrmDataManager::TfrmDataManager(TfrmDM &dm, IDataManagerMainLink &main, QWidget *parent)
    : QDialog(parent), m_dm(dm), m_main(main)
{
    setObjectName(QStringLiteral("frmDataManager"));
    setWindowTitle(kCaptionBase);
    frmDataManager = this;
    m_dm.DataManager = this;
    m_members = new TMemberModel(this);

    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *menuHost = new QWidget(this);
    BuildMenu(menuHost);
    outer->addWidget(pnLeft);

    auto *right = new QVBoxLayout;
    pgDBControl = Named(new QStackedWidget(this), "pgDBControl");
    BuildPages();
    right->addWidget(pgDBControl, 0);
    right->addWidget(BuildGrids(), 1);
    outer->addLayout(right, 1);
    // The import page previews the foreign table in a grid of its own, which
    // takes most of the height while the member grids below stay empty.
    connect(pgDBControl, &QStackedWidget::currentChanged, this, [this, right] {
        const bool import = pgDBControl->currentWidget() == tbData1_6;
        pgDBControl->setMaximumHeight(import ? QWIDGETSIZE_MAX : PageHeight);
        right->setStretch(0, import ? 3 : 0);
    });

    // FormCreate
    mnCurrCnt = m_main.mnCurrDesigner();
    mstrXQDataDir = m_main.XQDataDir();
    MRUData.Load();
    SetSortState(false);
    SetNavigatorEnabled(false);
    dgGroup->setEnabled(false);
    dgMember->setEnabled(false);
    btnLBLDesign->setEnabled(false);
    btnAddMember->hide();
    resize(1100, 760);
}

TfrmDataManager::~TfrmDataManager()
{
    MRUData.Save();
    // The import grid's model reads the converter's field list, which goes
    // before the window's widgets do (hiding them still asks for titles).
    if (dgFrom1_6)
        dgFrom1_6->setModel(nullptr);
    if (m_fromModel)
        m_fromModel->Clear();
    if (m_dm.DataManager == this)
        m_dm.DataManager = nullptr;
    if (frmDataManager == this)
        frmDataManager = nullptr;
}

void TfrmDataManager::BuildMenu(QWidget *host)
{
    pnLeft = Named(new QScrollArea(this), "pnLeft");
    pnLeft->setFixedWidth(266);
    pnLeft->setWidgetResizable(true);
    pnLeft->setWidget(host);
    auto *col = new QVBoxLayout(host);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(2);
    lbMenuArea = Named(new QLabel(QStringLiteral("메뉴 영역 축소"), host), "lbMenuArea");
    lbMenuArea->setAlignment(Qt::AlignCenter);
    lbMenuArea->setCursor(Qt::PointingHandCursor);
    col->addWidget(lbMenuArea);

    const char *titles[] = {"lbmLM1", "lbmLM2", "lbmLM3", "lbmLM4"};
    const QString titleTexts[] = {QStringLiteral("  파일"), QStringLiteral("  그룹 및 구성원"), QStringLiteral("  자료관리"),
                                  QString()};
    QFrame *panels[4];
    const char *panelNames[] = {"pnLM1", "pnLM2", "pnLM3", "pnLM4"};
    for (int p = 0; p < 4; ++p) {
        panels[p] = Named(new QFrame(host), panelNames[p]);
        panels[p]->setFrameShape(QFrame::StyledPanel);
        auto *lay = new QVBoxLayout(panels[p]);
        lay->setContentsMargins(4, 4, 4, 4);
        lay->setSpacing(1);
        lay->setAlignment(Qt::AlignTop);
        auto *title = Named(new QPushButton(titleTexts[p], panels[p]), titles[p]);
        title->setFlat(true);
        title->setStyleSheet(QStringLiteral("text-align: left; font-weight: bold; padding: 4px;"));
        title->setFixedHeight(24);
        lay->addWidget(title);
        QFrame *panel = panels[p];
        connect(title, &QPushButton::clicked, this, [this, panel] {
            const bool folded = panel->maximumHeight() <= 32;
            if (folded && panel == pnLM2 && !mbOpenedDB()) {
                MsgInfo(this, kNeedFile);
                return;
            }
            SetPanelFolded(panel, !folded);
        });
        col->addWidget(panels[p]);
    }
    pnLM1 = panels[0];
    pnLM2 = panels[1];
    pnLM3 = panels[2];
    pnLM4 = panels[3];
    pnLM4->hide();
    for (const MenuEntry &e : kMenu) {
        QFrame *panel = panels[e.panel - 1];
        auto *entry = Named(new QLabel(QStringLiteral("    ") + QString::fromUtf8(e.caption), panel), e.name);
        entry->setProperty("pageKey", QString::fromLatin1(e.key));
        entry->setProperty("menuCaption", QString::fromUtf8(e.caption));
        entry->setCursor(Qt::PointingHandCursor);
        entry->setFixedHeight(24);
        entry->installEventFilter(this);
        panel->layout()->addWidget(entry);
        m_menuEntries.push_back({entry, panel});
        if (QString::fromLatin1(e.name) == QLatin1String("lbmLM1_2"))
            entry->hide();
        // Features of their own windows, not part of this one yet.
    }
    pnLM5 = Named(new QFrame(host), "pnLM5");
    pnLM5->setFrameShape(QFrame::StyledPanel);
    auto *l5 = new QVBoxLayout(pnLM5);
    auto *lbmLM5 = Named(new QLabel(QStringLiteral("  라벨디자인"), pnLM5), "lbmLM5");
    lbmLM5->setProperty("pageKey", QStringLiteral("14"));
    lbmLM5->setProperty("menuCaption", QStringLiteral("라벨디자인"));
    lbmLM5->setStyleSheet(QStringLiteral("font-weight: bold;"));
    lbmLM5->setCursor(Qt::PointingHandCursor);
    lbmLM5->installEventFilter(this);
    l5->addWidget(lbmLM5);
    m_menuEntries.push_back({lbmLM5, pnLM5});
    col->addWidget(pnLM5);
    col->addStretch();
    lbMenuArea->installEventFilter(this);
    SetPanelFolded(pnLM1, false);
    SetPanelFolded(pnLM2, true);
    SetPanelFolded(pnLM3, true);
}

int TfrmDataManager::PanelFullHeight(QFrame *panel) const
{
    if (panel == pnLM1)
        return 293;
    if (panel == pnLM2)
        return 90;
    if (panel == pnLM3)
        return 177;
    return 32;
}

void TfrmDataManager::SetPanelFolded(QFrame *panel, bool folded)
{
    panel->setFixedHeight(folded ? 32 : PanelFullHeight(panel));
    for (const auto &[entry, owner] : m_menuEntries)
        if (owner == panel && entry->objectName() != QLatin1String("lbmLM1_2"))
            entry->setVisible(!folded);
}

bool TfrmDataManager::eventFilter(QObject *watched, QEvent *event)
{
    if (dgMember && watched == dgMember && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const QModelIndex current = dgMember->currentIndex();
        // A space never types into the check column.
        if (key->key() == Qt::Key_Space && current.isValid()
            && m_members->Fields().value(current.column()).contains(FieldSelect))
            return true;
        // Enter moves on to the next cell, as Tab does.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            QCoreApplication::sendEvent(dgMember, &tab);
            return true;
        }
    }
    // The wheel moves one member and loads it, as a click on it would.
    if (dgMember && watched == dgMember->viewport() && event->type() == QEvent::Wheel && mbOpenedDB()) {
        const int delta = static_cast<QWheelEvent *>(event)->angleDelta().y();
        const int row = std::clamp(CurrentMemberRow() + (delta < 0 ? 1 : -1), 0, std::max(0, m_members->rowCount() - 1));
        if (m_members->rowCount() > 0) {
            dgMember->setCurrentIndex(m_members->index(row, std::max(0, dgMember->currentIndex().column())));
            LoadMember(row);
        }
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == lbMenuArea) {
            const bool wide = pnLeft->width() > 30;
            pnLeft->setFixedWidth(wide ? 30 : 266);
            lbMenuArea->setText(wide ? QStringLiteral("확장") : QStringLiteral("메뉴 영역 축소"));
            lbMenuArea->setAlignment(wide ? Qt::AlignLeft : Qt::AlignCenter);
            return true;
        }
        if (auto *label = qobject_cast<QLabel *>(watched); label && label->property("pageKey").isValid()) {
            if (label->isEnabled())
                MenuClick(label->objectName());
            return true;
        }
    }
    if (event->type() == QEvent::Enter || event->type() == QEvent::Leave)
        if (auto *label = qobject_cast<QLabel *>(watched); label && label->property("pageKey").isValid())
            label->setStyleSheet(event->type() == QEvent::Enter ? QStringLiteral("background: #cfe3ff;") : QString());
    return QDialog::eventFilter(watched, event);
}

// ---- helpers ----------------------------------------------------------------------

QSqlDatabase TfrmDataManager::Db() const
{
    return m_dm.connData1.Database();
}

bool TfrmDataManager::NeedsFile()
{
    if (mbOpenedDB())
        return true;
    MsgInfo(this, kNeedFile);
    return false;
}

void TfrmDataManager::ShowPage(QWidget *page)
{
    pgDBControl->setCurrentWidget(page);
}

void TfrmDataManager::SetCaption(const QString &entryCaption)
{
    mstrCaption = kCaptionBase + QStringLiteral(" - ") + entryCaption;
    setWindowTitle(mstrCaption);
}

QString TfrmDataManager::AskOpenFile(const QString &title, const QString &filter)
{
    return ChooseExistingFile(this, title, m_main.XQDataDir(), filter);
}

QString TfrmDataManager::AskSaveFile(const QString &filter, const QString &suffix)
{
    return ChooseSaveFile(this, QString(), m_main.XQDataDir(), filter, suffix);
}

void TfrmDataManager::RunWithProgress(const QString &title, const QString &group, int count,
                                      const std::function<void()> &work)
{
    TfrmProgress progress(this);
    progress.Start(title, group, count);
    progress.tmrProgress->start();
    progress.show();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    struct Restore {
        ~Restore() { QApplication::restoreOverrideCursor(); }
    } restore;
    work();
}

qlonglong TfrmDataManager::CurrentGroupId() const
{
    const QModelIndex ix = dgGroup->currentIndex();
    if (!mbOpenedDB() && !m_members->Active())
        return -1;
    if (!ix.isValid())
        return -1;
    const QVariant v = m_dm.tbGroup->record(ix.row()).value(FieldGroupNo);
    return v.isNull() ? -1 : v.toLongLong();
}

int TfrmDataManager::CurrentMemberRow() const
{
    const QModelIndex ix = dgMember->currentIndex();
    return ix.isValid() ? ix.row() : -1;
}

void TfrmDataManager::SetRecordLabel(const QString &text)
{
    lblRec->setText(text);
}

void TfrmDataManager::SetSavePathLabel(const QString &path)
{
    lblDBSavePath1_1->setText(path);
}

QString TfrmDataManager::DataFolderCaption() const
{
    return QDir::toNativeSeparators(WithSeparator(m_main.XQDataDir()));
}

void TfrmDataManager::DspCurrentDBFileName(const QString &strName)
{
    lblDBName->setText(QStringLiteral("현재 DB파일 : ") + strName.trimmed());
}

QString TfrmDataManager::WrapPathCaption(const QString &path, int textWidth, int labelWidth)
{
    if (textWidth < labelWidth)
        return path;
    for (QChar c : path)
        if (c.unicode() > 128)
            return path;
    const QString head = path.left(40);
    const int cut = std::max(head.lastIndexOf(QLatin1Char('\\')), head.lastIndexOf(QLatin1Char('/')));
    if (cut < 0)
        return path;
    return path.left(cut + 1) + QLatin1Char('\n') + path.mid(cut + 1);
}

// ---- showing a file ------------------------------------------------------------------

void TfrmDataManager::GroupNamesReload()
{
    for (QComboBox *c : {cmbGroupName1_1, cmbSrcGoup2_1, cmbSrcGoup2_1_2, cmbTgtGroup2_1, cmbTgtGroup2_1_2})
        c->clear();
    lstGroupName2_1->clear();
    for (const TMemberGroup &g : ReadGroups(Db())) {
        for (QComboBox *c : {cmbGroupName1_1, cmbSrcGoup2_1, cmbTgtGroup2_1})
            c->addItem(g.name);
        lstGroupName2_1->addItem(g.name);
        cmbSrcGoup2_1_2->addItem(QString::number(g.id));
        cmbTgtGroup2_1_2->addItem(QString::number(g.id));
    }
    for (QComboBox *c : {cmbGroupName1_1, cmbSrcGoup2_1, cmbSrcGoup2_1_2, cmbTgtGroup2_1, cmbTgtGroup2_1_2})
        c->setCurrentIndex(c->count() > 0 ? 0 : -1);
    cmbGroupName1_1->setEditText(cmbGroupName1_1->currentText());
    if (!m_dm.CurrentMDBFile().isEmpty() && cmbGroupName1_1->count() > 0)
        SelectGroupByName(cmbGroupName1_1->currentText());
}

void TfrmDataManager::SelectGroupByName(const QString &name)
{
    const qlonglong id = FindGroupByName(Db(), name);
    if (id < 0)
        return;
    for (int r = 0; r < m_dm.tbGroup->rowCount(); ++r)
        if (m_dm.tbGroup->record(r).value(FieldGroupNo).toLongLong() == id) {
            dgGroup->setCurrentIndex(m_dm.tbGroup->index(r, m_dm.tbGroup->fieldIndex(FieldGroupName)));
            return;
        }
}

void TfrmDataManager::DBConnectAndDisp()
{
    dgGroup->setEnabled(true);
    dgMember->setEnabled(true);
    m_dm.tbGroup->setEditStrategy(QSqlTableModel::OnFieldChange);
    m_dm.tbGroup->select();
    while (m_dm.tbGroup->canFetchMore())
        m_dm.tbGroup->fetchMore();
    if (m_dm.tbGroup->rowCount() == 0) {
        QString name;
        if (pgDBControl->currentWidget() == tbData1_1)
            name = cmbGroupName1_1->currentText().trimmed();
        else if (pgDBControl->currentWidget() == tbData1_3)
            name = txtGroupName1_3->text().trimmed();
        AddGroup(Db(), name);
        m_dm.tbGroup->select();
        GroupNamesReload();
    } else if (cmbSrcGoup2_1->count() == 0 || mbGroupDel) {
        GroupNamesReload();
    }
    dgGroup->setColumnHidden(m_dm.tbGroup->fieldIndex(FieldGroupNo), true);
    int row = 0;
    if (mnGroupID != -1)
        for (int r = 0; r < m_dm.tbGroup->rowCount(); ++r)
            if (m_dm.tbGroup->record(r).value(FieldGroupNo).toLongLong() == mnGroupID) {
                row = r;
                break;
            }
    if (dgGroup->currentIndex().row() == row)
        GroupChanged();
    else
        dgGroup->setCurrentIndex(m_dm.tbGroup->index(row, m_dm.tbGroup->fieldIndex(FieldGroupName)));
    DspCurrentDBFileName(m_dm.CurrentMDBFile());
    btnLBLDesign->setEnabled(true);
    SetNavigatorEnabled(true);
}

void TfrmDataManager::GroupChanged()
{
    const qlonglong id = CurrentGroupId();
    m_dm.dsGroupDataChange(id < 0 ? QVariant() : QVariant(id));
    const QString order = btnSort->property("tag").toInt() == 2 ? lblSort->property("field").toString() : QString();
    try {
        m_members->SetSource(Db(), id, order);
    } catch (const EDataError &) {
        m_members->SetSource(Db(), id);
        SetSortState(false);
    }
    LayoutMemberGrid();
    GoToFirstMember();
    MemberRowChanged();
}

void TfrmDataManager::MemberRowChanged()
{
    const int count = m_members->rowCount();
    const int row = CurrentMemberRow();
    SetRecordLabel(TfrmDM::RecordLabelText(row >= 0 && row < count ? row + 1 : 0, count));
}

void TfrmDataManager::ReloadMembers()
{
    const qlonglong key = m_members->MemberNo(CurrentMemberRow());
    const int column = std::max(0, dgMember->currentIndex().column());
    m_members->Refresh();
    LayoutMemberGrid();
    int row = key >= 0 ? m_members->RowOfMember(key) : -1;
    if (row < 0 && m_members->rowCount() > 0)
        row = 0;
    if (row >= 0)
        dgMember->setCurrentIndex(m_members->index(row, column));
    MemberRowChanged();
}

void TfrmDataManager::LayoutMemberGrid()
{
    const QStringList &fields = m_members->Fields();
    QList<int> sizes;
    try {
        sizes = MemberFieldSizes(Db());
    } catch (const EDataError &) {
    }
    const int charWidth = dgMember->fontMetrics().averageCharWidth() + 1;
    for (int c = 0; c < fields.size(); ++c) {
        const QString &f = fields[c];
        dgMember->setColumnHidden(c, f == FieldGroupNo || f == FieldMemberNo);
        if (f == FieldSelect) {
            dgMember->setColumnWidth(c, 40);
            continue;
        }
        const int width = MemberColumnDisplayWidth(f, sizes.value(c), c, fields.size());
        if (width > 0)
            dgMember->setColumnWidth(c, width * charWidth);
    }
}

void TfrmDataManager::SetNavigatorEnabled(bool value)
{
    for (QPushButton *b : {btnNaviFirst, btnNaviPrior, btnNaviNext, btnNaviLast, btnNaviInsert, btnNaviDel,
                           btnNaviRefresh, btnNaviGroupInsert, btnNaviGroupDel})
        b->setEnabled(value);
}

void TfrmDataManager::GoToFirstMember()
{
    if (m_members->rowCount() > 0)
        dgMember->setCurrentIndex(m_members->index(0, std::max(0, m_members->FieldIndex(FieldSelect) + 1)));
}

void TfrmDataManager::SetSimpleCreationEnabled(bool value)
{
    for (QWidget *w : std::initializer_list<QWidget *>{txtDBFileName1_1, cmbGroupName1_1, btnPathChange1_1, btnCreateSimpleDB1_1})
        w->setEnabled(value);
}

void TfrmDataManager::SetSortState(bool sorted, const QString &field)
{
    btnSort->setProperty("tag", sorted ? 2 : 1);
    btnSort->setText(sorted ? QStringLiteral("정렬해제") : QStringLiteral("정렬"));
    lblSort->setProperty("field", field);
    lblSort->setText(sorted ? QStringLiteral("[") + field + QStringLiteral("]필드 정렬상태 입니다.") : QString());
    lblSort->setVisible(sorted);
}

void TfrmDataManager::SortBy(const QString &field)
{
    try {
        m_members->SetSource(Db(), CurrentGroupId(), field);
    } catch (const EDataError &) {
        return; // an order the table refuses is ignored
    }
    SetSortState(true, field);
    LayoutMemberGrid();
    GoToFirstMember();
    MemberRowChanged();
    dgMember->setFocus();
}

// ---- pages and menu -------------------------------------------------------------------

void TfrmDataManager::ShowMenuPage(const QString &key)
{
    for (int i = 0; i < pgDBControl->count(); ++i)
        pgDBControl->widget(i)->setEnabled(true);
    if (mstrCaption.isEmpty())
        mstrCaption = kCaptionBase;
    if (m_shown)
        setWindowTitle(mstrCaption);
    const int k = key.toInt();
    switch (k) {
    case 1:
        ShowPage(tbData1_1);
        return;
    case 3:
        ShowPage(tbData1_3);
        if (m_dm.connLumitra.Connected()) {
            m_dm.tbTA210->setFilter(QString());
            m_dm.tbTA210->select();
            if (m_dm.tbTA210->rowCount() > 0) {
                dgSampleTbl1_3->setCurrentIndex(m_dm.tbTA210->index(0, 0));
                m_dm.dsTA210DataChange(0);
            }
            for (const char *hidden : {"TABL_NOXX", "TYPE_CODE", "SORT_ORDR"})
                dgSampleTbl1_3->setColumnHidden(m_dm.tbTA210->fieldIndex(QString::fromLatin1(hidden)), true);
            for (int c = 0; c < m_dm.tbTA220->columnCount(); ++c)
                dgSampleFld1_3->setColumnHidden(c, c != m_dm.tbTA220->fieldIndex(QStringLiteral("FILD_NAME")));
        }
        UpdateCreatePageButtons();
        return;
    case 5:
        FillRecentPage();
        ShowPage(tbData1_5);
        return;
    case 6:
        ResetImportPage();
        ShowPage(tbData1_6);
        btnEtcDBOpen1_6Click();
        return;
    case 7:
        ShowPage(tbData2_1);
        return;
    case 8:
        setWindowTitle(QStringLiteral("자료관리 - 구성원 추가"));
        if (m_dm.SimpleData()) {
            ShowPage(tbData1_1);
            SetSimpleCreationEnabled(false);
            SetSimpleAddMode();
        } else {
            ShowPage(tbData2_2);
            if (!mbCreateMemberInput && mbOpenedDB())
                CreateMemberInputControls();
        }
        return;
    case 9:
    case 10:
    case 11:
        if (!mbOpenedDB()) {
            MsgInfo(this, kNeedFile);
            return;
        }
        if (k == 9) {
            ShowPage(tbData3_1);
            FillFieldBoxes3_1();
        } else if (k == 10) {
            ShowPage(tbData3_2);
            cmbFieldType3_2->setCurrentIndex(0);
            tabAddPageControl->setCurrentIndex(0);
            FillStructureFields();
            UpdateStructurePageButtons();
        } else {
            ShowPage(tbData3_4);
            m_report->PageOpened(MemberUserFields(Db()), mnSelectMode);
        }
        return;
    case 14:
        Label6->setText(QStringLiteral("인쇄 항목 선택:"));
        btnLBLDesign5_1->setText(QStringLiteral("적용"));
        ShowPage(tbData5_1);
        return;
    default:
        return; // 2, 4, 33, 43, 100 and unknown keys only enable the pages
    }
}

void TfrmDataManager::MenuClick(const QString &entry)
{
    auto *label = findChild<QLabel *>(entry);
    if (!label)
        return;
    const QString key = label->property("pageKey").toString();
    const QString caption = label->property("menuCaption").toString();
    if (entry == QLatin1String("lblLM1__9")) {
        CloseDataFile();
        return;
    }
    if (entry == QLatin1String("lbmLM1_7")) {
        lbmLM1_7Click();
        return;
    }
    if (entry == QLatin1String("lbmLM1_9")) {
        close();
        return;
    }
    if (entry == QLatin1String("lbmLM1_8")) {
        lbmLM1_8Click();
        return;
    }
    if (entry == QLatin1String("lbmLM3_5")) {
        lbmLM3_5Click();
        return;
    }
    if (key.isEmpty())
        return;
    const int k = key.toInt();
    if (mbOpenedDB() && k >= 1 && k <= 6) {
        MsgInfo(this, kAlreadyOpen);
        return;
    }
    if (entry == QLatin1String("lbmLM1_4")) {
        SetCaption(caption);
        const QString path = AskOpenFile(QStringLiteral("자료 열기"), QStringLiteral("Microsoft Access Files(*.mdb *.accdb)"));
        if (!path.isEmpty())
            OpenDataFile(path);
        return;
    }
    if (entry == QLatin1String("lbmLM3_3")) {
        const QString path = AskOpenFile(QStringLiteral("자료파일 압축 및 복구"), QStringLiteral("Microsoft Access Files(*.mdb)"));
        if (path.isEmpty())
            return;
        if (!QFileInfo::exists(path)) {
            MsgError(this, QStringLiteral("'") + QFileInfo(path).fileName() + QStringLiteral("' 파일이 존재하지 않습니다."));
            return;
        }
        CompactDataFile(path);
        return;
    }
    if (entry == QLatin1String("lbmLM5")) {
        if (pgDBControl->currentWidget() == tbData1_6) {
            MsgInfo(this, QStringLiteral("엑셀 자료 이용 시 [자료변환] 이 실행되지 않았거나 자료 열기가 실행되지 않은 상태입니다.\r다시 한번 확인해 주십시요."));
            return;
        }
        SetCaption(caption);
        ShowMenuPage(QStringLiteral("14"));
        return;
    }
    if (entry == QLatin1String("lbmLM2_1")) {
        if (!NeedsFile())
            return;
        GroupNamesReload();
        SetCaption(caption);
        ShowMenuPage(key);
        return;
    }
    mstrCaption = kCaptionBase + QStringLiteral(" - ") + caption;
    ShowMenuPage(key);
    lblInfo2_2->hide();
    btnAppend2_2->setEnabled(true);
    btnDelete2_2->setEnabled(true);
    btnUpdate2_2->setEnabled(false);
}

// ---- label design and closing ----------------------------------------------------------

void TfrmDataManager::btnLBLDesign5_1Click()
{
    // The member grid's table lives on the connection: without a data file
    // it is closed too.
    if (!mbOpenedDB()) {
        MsgInfo(this, kNeedFile);
        return;
    }
    mnExitState = 1;
    m_main.SetRepeatByField(HasMemberField(Db(), FieldRepeat) ? 1 : 0);
    done(QDialog::Accepted);
}

bool TfrmDataManager::FormCloseQuery()
{
    if (!mbOpenedDB()) {
        m_main.SetDataFormExitState(mnExitState);
        return true;
    }
    if (mnExitState == 0 && mbShowDataRangeForm) {
        const int answer = MsgYesNoCancel(this, QStringLiteral("라벨 작업을 하지 않고 자료입력창을 종료하시겠습니까?"));
        if (answer == 1) {
            m_main.SetDataFormExitState(0);
            m_main.CloseData();
            return true;
        }
        if (answer != 2)
            return false;
        mnExitState = 1;
    }
    m_main.SetDataFormExitState(mnExitState);
    if (radSelectMember5_1->isChecked())
        mnSelectMode = 1;
    else if (radCurrGRMember5_1->isChecked())
        mnSelectMode = 2;
    else if (radAllGRMember5_1->isChecked())
        mnSelectMode = 3;
    else if (radSelectGRMember5_1->isChecked())
        mnSelectMode = 4;
    if (m_main.mnDesignerCnt() < 1)
        m_main.CreateFirstPage();
    mnGroupID = static_cast<int>(CurrentGroupId());
    if (!m_main.isEditingOnly()) {
        hide();
        const bool carriedOn = m_main.LabelDesignHandOver(mnCurrCnt, m_dm.SimpleData(), rbNewDesign->isChecked());
        if (mnExitState == 1 && carriedOn) {
            m_main.OpenActiveMember(mnSelectMode, mnGroupID, m_dm.tbMemberIndexFieldNames());
            m_main.BindPage(mnCurrCnt);
        }
    }
    m_main.SetDataGridColumnWidths(80);
    return true;
}

void TfrmDataManager::done(int r)
{
    if (!FormCloseQuery())
        return;
    // FormClose: the file stays open for the labels it was handed to.
    SetNavigatorEnabled(false);
    m_main.SetEditingOnly(false);
    m_main.SetShow(0);
    QDialog::done(r);
}

void TfrmDataManager::FormShow()
{
    m_shown = true;
    btnLBLDesign->setText(QStringLiteral("라벨디자인"));
    const int mode = m_main.DataBinding().mnCurrentSelectMode;
    QRadioButton *range = mode == 1 ? radSelectMember5_1 : mode == 3 ? radAllGRMember5_1 : mode == 4 ? radSelectGRMember5_1
                                                                                                   : radCurrGRMember5_1;
    range->setChecked(true);
    m_report->SetRange(mode == 1 || mode == 3 || mode == 4 ? mode : 2);
    if (mstrCaption.isEmpty())
        mstrCaption = QStringLiteral("자료관리 - 쉬운 주소 자료 만들기");
    setWindowTitle(mstrCaption);
    m_structure.Clear();
    lstAddFields3_2->clear();
    lstDropFields3_2->clear();
    SetPanelFolded(pnLM1, false);
    SetPanelFolded(pnLM2, true);
    SetPanelFolded(pnLM3, true);
    // FormActivate
    mbShowDataRangeForm = !m_main.isEditingOnly();
    if (m_main.mnShow() == 10) {
        rbNewDesign->setEnabled(false);
        rbCurrentDesign->setEnabled(false);
        btnAddMember->show();
        if (mbOpenedDB()) {
            if (m_dm.SimpleData()) {
                ShowPage(tbData1_1);
                SetSimpleCreationEnabled(false);
                SetSimpleAddMode();
            } else {
                ShowPage(tbData2_2);
                if (!mbCreateMemberInput)
                    CreateMemberInputControls();
                SetGeneratedAddMode();
            }
            SetNavigatorEnabled(true);
        }
    } else {
        rbNewDesign->setEnabled(true);
        rbCurrentDesign->setEnabled(true);
    }
    const QString dir = m_main.XQDataDir();
    for (QLabel *l : {lblDBSavePath1_1, lblDBSavePath1_3})
        l->setText(WrapPathCaption(dir, l->fontMetrics().horizontalAdvance(dir), std::max(1, l->width())));
    lbMenuArea->setText(QStringLiteral("메뉴 영역 축소"));
}

void TfrmDataManager::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_shown) {
        FormShow();
        setWindowState(windowState() | Qt::WindowMaximized);
    }
}

void TfrmDataManager::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        ReturnToAddMode();
        return; // Esc never closes the window
    }
    if (event->key() == Qt::Key_F2) {
        QWidget *page = pgDBControl->currentWidget();
        if ((page == tbData1_1 && btnSearchPostNo1_1->isEnabled())
            || (page == tbData2_2 && !btnSearchPostNo2_2->isHidden() && btnSearchPostNo2_2->isEnabled())) {
            SearchPostNoForInputs();
            return;
        }
    }
    QDialog::keyPressEvent(event);
}
