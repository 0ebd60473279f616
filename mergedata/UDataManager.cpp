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
const QString kEditNotice = QStringLiteral("현재는 '수정'모드 상태 입니다. '추가'모드로 \r\n돌아가기 위해서는 'Esc'키를 누르십시요.");
const QString kCaptionBase = QStringLiteral("자료관리");
// The pages' own height above the member grids; the import page's preview
// grid grows past it.
constexpr int PageHeight = 300;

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
    : QDialog(parent), m_dm(dm), m_main(main), m_converter(dm)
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
            if (folded && panel == pnLM2 && !mbOpenedDB) {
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
    if (dgMember && watched == dgMember->viewport() && event->type() == QEvent::Wheel && mbOpenedDB) {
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

QWidget *TfrmDataManager::BuildGrids()
{
    auto *host = new QWidget(this);
    auto *lay = new QVBoxLayout(host);
    lay->setContentsMargins(0, 0, 0, 0);

    auto *commands = new QHBoxLayout;
    btnSort = Button(host, "btnSort", QStringLiteral("정렬"));
    btnMemberSelect = Button(host, "btnMemberSelect", QStringLiteral("전체 구성원 선택/해제"));
    btnMemberReverse = Button(host, "btnMemberReverse", QStringLiteral("구성원 선택 반전"));
    btnAddMember = Button(host, "btnAddMember", QStringLiteral("구성원 추가"));
    btnLBLDesign = Button(host, "btnLBLDesign", QStringLiteral("라벨디자인"));
    cmbFieldNames = Named(new QComboBox(host), "cmbFieldNames");
    cmbFieldNames->setMinimumWidth(120);
    lblSort = Named(new QLabel(host), "lblSort");
    for (QWidget *w : std::initializer_list<QWidget *>{btnSort, cmbFieldNames, lblSort})
        commands->addWidget(w);
    commands->addStretch();
    for (QWidget *w : std::initializer_list<QWidget *>{btnMemberSelect, btnMemberReverse, btnAddMember, btnLBLDesign})
        commands->addWidget(w);
    lay->addLayout(commands);

    auto *grids = new QHBoxLayout;
    dgGroup = Named(new QTableView(host), "dgGroup");
    dgGroup->setFixedWidth(140);
    dgGroup->setModel(m_dm.tbGroup);
    dgGroup->setSelectionBehavior(QAbstractItemView::SelectRows);
    dgGroup->setSelectionMode(QAbstractItemView::SingleSelection);
    dgGroup->verticalHeader()->hide();
    dgGroup->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    dgGroup->horizontalHeader()->setStretchLastSection(true);
    dgMember = Named(new QTableView(host), "dgMember");
    dgMember->setModel(m_members);
    dgMember->setSelectionMode(QAbstractItemView::SingleSelection);
    dgMember->verticalHeader()->setDefaultSectionSize(20);
    dgMember->horizontalHeader()->setSectionsMovable(true);
    dgMember->installEventFilter(this);
    dgMember->viewport()->installEventFilter(this);
    grids->addWidget(dgGroup);
    grids->addWidget(dgMember, 1);
    lay->addLayout(grids, 1);

    auto *navi = new QHBoxLayout;
    btnNaviFirst = Button(host, "btnNaviFirst", QStringLiteral("처음으로"));
    btnNaviPrior = Button(host, "btnNaviPrior", QStringLiteral("이전으로"));
    btnNaviNext = Button(host, "btnNaviNext", QStringLiteral("다음으로"));
    btnNaviLast = Button(host, "btnNaviLast", QStringLiteral("마지막으로"));
    btnNaviInsert = Button(host, "btnNaviInsert", QStringLiteral("구성원 추가"));
    btnNaviDel = Button(host, "btnNaviDel", QStringLiteral("구성원 삭제"));
    btnNaviRefresh = Button(host, "btnNaviRefresh", QStringLiteral("새로고침"));
    btnNaviGroupInsert = Button(host, "btnNaviGroupInsert", QStringLiteral("그룹추가"));
    btnNaviGroupDel = Button(host, "btnNaviGroupDel", QStringLiteral("그룹삭제"));
    for (QPushButton *b : {btnNaviFirst, btnNaviPrior, btnNaviNext, btnNaviLast, btnNaviInsert, btnNaviDel,
                           btnNaviRefresh, btnNaviGroupInsert, btnNaviGroupDel})
        navi->addWidget(b);
    navi->addStretch();
    lay->addLayout(navi);

    auto *status = new QHBoxLayout;
    status->setContentsMargins(0, 0, 12, 4);
    lblDBName = Named(new QLabel(QStringLiteral("현재 DB파일 : "), host), "lblDBName");
    lblRec = Named(new QLabel(TfrmDM::RecordLabelText(0, 0), host), "lblRec");
    lblRec->setMinimumWidth(110);
    status->addWidget(lblDBName, 1);
    status->addWidget(Caption(host, QStringLiteral("현재 구성원 / 총 구성원 :")));
    status->addWidget(lblRec);
    lay->addLayout(status);

    connect(dgGroup->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        if (mbOpenedDB)
            GroupChanged();
    });
    connect(dgMember->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { MemberRowChanged(); });
    connect(dgGroup, &QTableView::pressed, this, [this] {
        if (!mbOpenedDB)
            return;
        mnGroupID = static_cast<int>(CurrentGroupId());
        mstrCaption = QStringLiteral("자료관리 - 그룹 관리");
        ShowMenuPage(QStringLiteral("7"));
    });
    connect(dgMember, &QTableView::clicked, this, [this](const QModelIndex &ix) {
        if (mbOpenedDB && ix.column() != m_members->FieldIndex(FieldSelect))
            LoadMember(ix.row());
    });
    connect(dgMember, &QTableView::doubleClicked, this, [this](const QModelIndex &ix) { MemberGridPostNo(ix); });
    connect(dgMember->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        // A copy: sorting replaces the model's field list the name lives in.
        if (mbOpenedDB && section >= 0 && section < m_members->Fields().size())
            SortBy(QString(m_members->Fields()[section]));
    });
    connect(btnSort, &QPushButton::clicked, this, [this] {
        if (!mbOpenedDB)
            return;
        if (btnSort->property("tag").toInt() == 2) {
            SetSortState(false);
            m_members->SetSource(Db(), CurrentGroupId());
            LayoutMemberGrid();
            return;
        }
        cmbFieldNames->clear();
        cmbFieldNames->addItems(MemberUserFields(Db()));
        cmbFieldNames->setCurrentIndex(0);
        cmbFieldNames->showPopup();
    });
    connect(cmbFieldNames, &QComboBox::activated, this, [this] { SortBy(cmbFieldNames->currentText().trimmed()); });
    connect(btnMemberSelect, &QPushButton::clicked, this, [this] { btnMemberSelectClick(); });
    connect(btnMemberReverse, &QPushButton::clicked, this, [this] { btnMemberReverseClick(); });
    connect(btnAddMember, &QPushButton::clicked, this, [this] {
        if (!NeedsFile())
            return;
        mstrCaption = QStringLiteral("자료관리 - 구성원 추가");
        ShowMenuPage(QStringLiteral("8"));
    });
    connect(btnLBLDesign, &QPushButton::clicked, this, [this] { MenuClick(QStringLiteral("lbmLM5")); });
    const auto move = [this](int to) {
        const int count = m_members->rowCount();
        if (count == 0)
            return;
        const int row = std::clamp(to, 0, count - 1);
        dgMember->setCurrentIndex(m_members->index(row, std::max(0, dgMember->currentIndex().column())));
    };
    connect(btnNaviFirst, &QPushButton::clicked, this, [move] { move(0); });
    connect(btnNaviPrior, &QPushButton::clicked, this, [this, move] { move(CurrentMemberRow() - 1); });
    connect(btnNaviNext, &QPushButton::clicked, this, [this, move] { move(CurrentMemberRow() + 1); });
    connect(btnNaviLast, &QPushButton::clicked, this, [this, move] { move(m_members->rowCount() - 1); });
    connect(btnNaviInsert, &QPushButton::clicked, this, [this] {
        if (m_main.DataBinding().mbSimpleData) {
            if (pgDBControl->currentWidget() != tbData1_1)
                ShowMenuPage(QStringLiteral("1"));
            SetSimpleAddMode();
        } else {
            if (pgDBControl->currentWidget() != tbData2_2)
                ShowMenuPage(QStringLiteral("8"));
            SetGeneratedAddMode();
        }
    });
    connect(btnNaviDel, &QPushButton::clicked, this, [this] {
        const qlonglong key = m_members->MemberNo(CurrentMemberRow());
        if (key < 0 || !MsgYesNo(this, QStringLiteral("해당 구성원 자료를 정말 삭제하시겠습니까?")))
            return;
        try {
            m_dm.ExecDBCommand(m_dm.connData1,
                               QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(QuoteIdent(TableMember), QuoteIdent(FieldMemberNo)),
                               {key});
        } catch (const EDataError &e) {
            MsgError(this, e.Message);
        }
        ReloadMembers();
    });
    connect(btnNaviRefresh, &QPushButton::clicked, this, [this] { ReloadMembers(); });
    connect(btnNaviGroupInsert, &QPushButton::clicked, this, [this] {
        if (pgDBControl->currentWidget() != tbData2_1)
            ShowMenuPage(QStringLiteral("7"));
    });
    connect(btnNaviGroupDel, &QPushButton::clicked, this, [this] {
        const int row = dgGroup->currentIndex().row();
        if (row < 0)
            return;
        try {
            m_dm.DeleteGroup(row);
        } catch (const EDataError &e) {
            MsgError(this, e.Message);
        }
    });
    return host;
}

// ---- pages ----------------------------------------------------------------------

void TfrmDataManager::BuildPages()
{
    for (QWidget *page : {BuildPage1_1(), BuildPage1_3(), BuildPage1_5(), BuildPage1_6(), BuildPage2_1(), BuildPage2_2(),
                          BuildPage3_1(), BuildPage3_2(), BuildPage3_4(), BuildPage5_1()})
        pgDBControl->addWidget(page);
    pgDBControl->setCurrentWidget(tbData1_1);
    pgDBControl->setFixedHeight(PageHeight);
}

QWidget *TfrmDataManager::BuildPage1_1()
{
    tbData1_1 = Named(new QWidget, "tbData1_1");
    auto *g = new QGridLayout(tbData1_1);
    lblDBSavePath1_1 = Named(new QLabel(tbData1_1), "lblDBSavePath1_1");
    btnPathChange1_1 = Button(tbData1_1, "btnPathChange1_1", QStringLiteral("변경"));
    txtDBFileName1_1 = Named(new QLineEdit(tbData1_1), "txtDBFileName1_1");
    cmbGroupName1_1 = Named(new QComboBox(tbData1_1), "cmbGroupName1_1");
    cmbGroupName1_1->setEditable(true);
    cmbGroupName1_1->setEditText(QStringLiteral("주소록"));
    btnCreateSimpleDB1_1 = Button(tbData1_1, "btnCreateSimpleDB1_1", QStringLiteral("자료 만들기"));
    g->addWidget(Caption(tbData1_1, QStringLiteral("저장 위치:")), 0, 0);
    g->addWidget(lblDBSavePath1_1, 0, 1, 1, 2);
    g->addWidget(btnPathChange1_1, 0, 3);
    g->addWidget(Caption(tbData1_1, QStringLiteral("파일 이름:")), 1, 0);
    g->addWidget(txtDBFileName1_1, 1, 1);
    g->addWidget(Caption(tbData1_1, QStringLiteral("그룹 이름:")), 1, 2);
    g->addWidget(cmbGroupName1_1, 1, 3);
    g->addWidget(btnCreateSimpleDB1_1, 1, 4);
    txtName1_1 = Named(new QLineEdit(tbData1_1), "txtName1_1");
    txtJon1_1 = Named(new QLineEdit(QStringLiteral("귀하"), tbData1_1), "txtJon1_1");
    txtPostNo1_1 = Named(new QLineEdit(tbData1_1), "txtPostNo1_1");
    txtAddr1_1_1 = Named(new QLineEdit(tbData1_1), "txtAddr1_1_1");
    txtAddr2_1_1 = Named(new QLineEdit(tbData1_1), "txtAddr2_1_1");
    btnSearchPostNo1_1 = Button(tbData1_1, "btnSearchPostNo1_1", QStringLiteral("검색(F2)"));
    g->addWidget(Caption(tbData1_1, QStringLiteral("이름:")), 2, 0);
    g->addWidget(txtName1_1, 2, 1);
    g->addWidget(Caption(tbData1_1, QStringLiteral("존칭:")), 2, 2);
    g->addWidget(txtJon1_1, 2, 3);
    g->addWidget(Caption(tbData1_1, QStringLiteral("우편번호:")), 3, 0);
    g->addWidget(txtPostNo1_1, 3, 1);
    g->addWidget(btnSearchPostNo1_1, 3, 2);
    g->addWidget(Caption(tbData1_1, QStringLiteral("주소:")), 4, 0);
    g->addWidget(txtAddr1_1_1, 4, 1, 1, 4);
    g->addWidget(Caption(tbData1_1, QStringLiteral("상세주소:")), 5, 0);
    g->addWidget(txtAddr2_1_1, 5, 1, 1, 4);
    auto *buttons = new QHBoxLayout;
    btnAppend1_1 = Button(tbData1_1, "btnAppend1_1", QStringLiteral("추  가"));
    btnUpdate1_1 = Button(tbData1_1, "btnUpdate1_1", QStringLiteral("수  정"));
    btnDelete1_1 = Button(tbData1_1, "btnDelete1_1", QStringLiteral("내용 지우기"));
    lblInfo = Named(new QLabel(kEditNotice, tbData1_1), "lblInfo");
    lblInfo->hide();
    for (QWidget *w : std::initializer_list<QWidget *>{btnAppend1_1, btnUpdate1_1, btnDelete1_1, lblInfo})
        buttons->addWidget(w);
    buttons->addStretch();
    g->addLayout(buttons, 6, 0, 1, 5);
    g->setRowStretch(7, 1);
    for (QLineEdit *e : {txtName1_1, txtJon1_1, txtPostNo1_1, txtAddr1_1_1, txtAddr2_1_1})
        e->setEnabled(false);
    for (QPushButton *b : {btnAppend1_1, btnUpdate1_1, btnDelete1_1})
        b->setEnabled(false);
    btnSearchPostNo1_1->setEnabled(false); // with the member boxes
    connect(btnSearchPostNo1_1, &QPushButton::clicked, this, [this] { SearchPostNoForInputs(); });

    connect(btnPathChange1_1, &QPushButton::clicked, this, [this] { btnPathChange1_1Click(); });
    connect(btnCreateSimpleDB1_1, &QPushButton::clicked, this, [this] { btnCreateSimpleDB1_1Click(); });
    connect(btnAppend1_1, &QPushButton::clicked, this, [this] { btnAppend1_1Click(); });
    connect(btnUpdate1_1, &QPushButton::clicked, this, [this] { btnUpdate1_1Click(); });
    connect(btnDelete1_1, &QPushButton::clicked, this, [this] {
        for (QLineEdit *e : {txtName1_1, txtPostNo1_1, txtAddr1_1_1, txtAddr2_1_1})
            e->clear();
        txtJon1_1->setText(QStringLiteral("귀하"));
        txtName1_1->setFocus();
    });
    connect(txtName1_1, &QLineEdit::returnPressed, txtJon1_1, qOverload<>(&QWidget::setFocus));
    connect(txtJon1_1, &QLineEdit::returnPressed, txtPostNo1_1, qOverload<>(&QWidget::setFocus));
    connect(txtPostNo1_1, &QLineEdit::returnPressed, txtAddr1_1_1, qOverload<>(&QWidget::setFocus));
    connect(txtAddr1_1_1, &QLineEdit::returnPressed, txtAddr2_1_1, qOverload<>(&QWidget::setFocus));
    connect(txtAddr2_1_1, &QLineEdit::returnPressed, this, [this] {
        if (btnAppend1_1->isEnabled())
            btnAppend1_1Click();
        else if (btnUpdate1_1->isEnabled())
            btnUpdate1_1Click();
    });
    connect(cmbGroupName1_1, &QComboBox::activated, this, [this] {
        if (!m_main.DataBinding().mstrCurrentMDBFile.isEmpty())
            SelectGroupByName(cmbGroupName1_1->currentText());
    });
    return tbData1_1;
}

QWidget *TfrmDataManager::BuildPage1_3()
{
    tbData1_3 = Named(new QWidget, "tbData1_3");
    auto *g = new QGridLayout(tbData1_3);
    dgSampleTbl1_3 = Named(new QTableView(tbData1_3), "dgSampleTbl1_3");
    dgSampleFld1_3 = Named(new QTableView(tbData1_3), "dgSampleFld1_3");
    for (QTableView *v : {dgSampleTbl1_3, dgSampleFld1_3}) {
        v->setSelectionBehavior(QAbstractItemView::SelectRows);
        v->setSelectionMode(QAbstractItemView::SingleSelection);
        v->setEditTriggers(QAbstractItemView::NoEditTriggers);
        v->horizontalHeader()->setStretchLastSection(true);
    }
    dgSampleTbl1_3->setModel(m_dm.tbTA210);
    dgSampleFld1_3->setModel(m_dm.tbTA220);
    auto *arrows = new QVBoxLayout;
    btnOneAdd1_3 = Button(tbData1_3, "btnOneAdd1_3", QStringLiteral(">"));
    btnAllAdd1_3 = Button(tbData1_3, "btnAllAdd1_3", QStringLiteral(">>"));
    btnOneDelete1_3 = Button(tbData1_3, "btnOneDelete1_3", QStringLiteral("<"));
    btnAllDelete1_3 = Button(tbData1_3, "btnAllDelete1_3", QStringLiteral("<<"));
    for (QPushButton *b : {btnOneAdd1_3, btnAllAdd1_3, btnOneDelete1_3, btnAllDelete1_3})
        arrows->addWidget(b);
    lstNewTable1_3 = Named(new QListWidget(tbData1_3), "lstNewTable1_3");
    txtFieldName1_3_2 = Named(new QLineEdit(tbData1_3), "txtFieldName1_3_2");
    btRenFieldName = Button(tbData1_3, "btRenFieldName", QStringLiteral("필드이름 변경"));
    tabSetField = Named(new QTabWidget(tbData1_3), "tabSetField");
    auto *userTab = new QWidget;
    auto *ug = new QGridLayout(userTab);
    txtFieldName1_3 = Named(new QLineEdit(userTab), "txtFieldName1_3");
    cbFieldType1_3 = Named(new QComboBox(userTab), "cbFieldType1_3");
    cbFieldType1_3->addItems(FieldTypeNames());
    seFieldSize1_3 = Named(new QSpinBox(userTab), "seFieldSize1_3");
    seFieldSize1_3->setRange(0, 999);
    seFieldSize1_3->setValue(50);
    btnUserAdd1_3 = Button(userTab, "btnUserAdd1_3", QStringLiteral(">"));
    btnUserDelete1_3 = Button(userTab, "btnUserDelete1_3", QStringLiteral("<"));
    ug->addWidget(Caption(userTab, QStringLiteral("필드이름:")), 0, 0);
    ug->addWidget(txtFieldName1_3, 0, 1);
    ug->addWidget(Caption(userTab, QStringLiteral("필드타입:")), 1, 0);
    ug->addWidget(cbFieldType1_3, 1, 1);
    ug->addWidget(Caption(userTab, QStringLiteral("필드크기:")), 2, 0);
    ug->addWidget(seFieldSize1_3, 2, 1);
    ug->addWidget(btnUserAdd1_3, 0, 2);
    ug->addWidget(btnUserDelete1_3, 1, 2);
    auto *repeatTab = new QWidget;
    auto *rl = new QVBoxLayout(repeatTab);
    chkRepeatBox = Named(new QCheckBox(QStringLiteral("반복횟수 설정"), repeatTab), "chkRepeatBox");
    rl->addWidget(chkRepeatBox);
    rl->addWidget(Caption(repeatTab, QStringLiteral("반복횟수 필드의 값만큼 같은 라벨을 반복하여 인쇄합니다.")));
    tabSetField->addTab(userTab, QStringLiteral("사용자 정의 필드 추가"));
    tabSetField->addTab(repeatTab, QStringLiteral("반복횟수 설정"));
    txtGroupName1_3 = Named(new QLineEdit(QStringLiteral("주소록"), tbData1_3), "txtGroupName1_3");
    btnNext1_3 = Button(tbData1_3, "btnNext1_3", QStringLiteral("다음"));
    lblDBSavePath1_3 = Named(new QLabel(tbData1_3), "lblDBSavePath1_3");
    btnPathChange1_3 = Button(tbData1_3, "btnPathChange1_3", QStringLiteral("변경"));
    txtDBFileName1_3 = Named(new QLineEdit(tbData1_3), "txtDBFileName1_3");
    btnCreateDB1_3 = Button(tbData1_3, "btnCreateDB1_3", QStringLiteral("자료 만들기"));

    g->addWidget(dgSampleTbl1_3, 0, 0, 4, 1);
    g->addWidget(dgSampleFld1_3, 0, 1, 4, 1);
    g->addLayout(arrows, 0, 2, 4, 1);
    g->addWidget(Caption(tbData1_3, QStringLiteral("만들어질 필드:")), 0, 3);
    g->addWidget(lstNewTable1_3, 1, 3, 2, 1);
    auto *ren = new QHBoxLayout;
    ren->addWidget(txtFieldName1_3_2);
    ren->addWidget(btRenFieldName);
    g->addLayout(ren, 3, 3);
    g->addWidget(tabSetField, 0, 4, 4, 1);
    auto *bottom = new QHBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *>{Caption(tbData1_3, QStringLiteral("그룹이름:")), txtGroupName1_3, btnNext1_3,
                                                       lblDBSavePath1_3, btnPathChange1_3, txtDBFileName1_3, btnCreateDB1_3})
        bottom->addWidget(w);
    g->addLayout(bottom, 4, 0, 1, 5);
    txtDBFileName1_3->setEnabled(false);
    btnPathChange1_3->setEnabled(false);
    btnCreateDB1_3->setEnabled(false);

    connect(btnOneAdd1_3, &QPushButton::clicked, this, [this] { btnOneAdd1_3Click(); });
    connect(dgSampleFld1_3, &QTableView::doubleClicked, this, [this] { btnOneAdd1_3Click(); });
    connect(btnAllAdd1_3, &QPushButton::clicked, this, [this] {
        const int rows = m_dm.tbTA220->rowCount();
        const int keep = dgSampleFld1_3->currentIndex().row();
        for (int r = 0; r < rows; ++r) {
            dgSampleFld1_3->setCurrentIndex(m_dm.tbTA220->index(r, 0));
            btnOneAdd1_3Click();
        }
        if (keep >= 0)
            dgSampleFld1_3->setCurrentIndex(m_dm.tbTA220->index(keep, 0));
    });
    const auto removeAt = [this](int row) {
        if (row < 0 || row >= CreateNewTable.Count())
            return;
        CreateNewTable.Delete(row);
        delete lstNewTable1_3->takeItem(row);
        lstNewTable1_3->setCurrentRow(std::min(row, lstNewTable1_3->count() - 1));
        UpdateCreatePageButtons();
    };
    connect(btnOneDelete1_3, &QPushButton::clicked, this, [this, removeAt] { removeAt(lstNewTable1_3->currentRow()); });
    connect(lstNewTable1_3, &QListWidget::itemDoubleClicked, this, [this, removeAt] { removeAt(lstNewTable1_3->currentRow()); });
    connect(btnAllDelete1_3, &QPushButton::clicked, this, [this] {
        CreateNewTable.Clear();
        lstNewTable1_3->clear();
        UpdateCreatePageButtons();
    });
    connect(btnUserAdd1_3, &QPushButton::clicked, this, [this] { btnUserAdd1_3Click(); });
    connect(btnUserDelete1_3, &QPushButton::clicked, this, [this] {
        const int row = lstNewTable1_3->currentRow();
        if (row < 0 || row >= CreateNewTable.Count())
            return;
        const PTXQFieldInfo &fi = CreateNewTable.Infos(row);
        txtFieldName1_3->setText(fi->FieldName);
        cbFieldType1_3->setCurrentIndex(GetAccessFieldTypeToComboItemIndex(fi->FieldType));
        seFieldSize1_3->setValue(fi->FieldSize);
        seFieldSize1_3->setEnabled(fi->FieldType == QLatin1String("VARCHAR"));
    });
    connect(lstNewTable1_3, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            txtFieldName1_3_2->setText(lstNewTable1_3->item(row)->text());
        UpdateCreatePageButtons();
    });
    connect(btRenFieldName, &QPushButton::clicked, this, [this] {
        const int row = lstNewTable1_3->currentRow();
        if (row < 0 || txtFieldName1_3_2->text().isEmpty())
            return;
        lstNewTable1_3->item(row)->setText(txtFieldName1_3_2->text());
        CreateNewTable.SetFieldNames(row, txtFieldName1_3_2->text());
    });
    connect(txtFieldName1_3, &QLineEdit::textChanged, this, [this] { UpdateCreatePageButtons(); });
    connect(btnNext1_3, &QPushButton::clicked, this, [this] { btnNext1_3Click(); });
    connect(btnPathChange1_3, &QPushButton::clicked, this, [this] { btnPathChange1_1Click(); });
    connect(btnCreateDB1_3, &QPushButton::clicked, this, [this] { btnCreateSimpleDB1_1Click(); });
    connect(dgSampleTbl1_3, &QTableView::clicked, this, [this](const QModelIndex &ix) {
        m_dm.dsTA210DataChange(ix.row());
        UpdateCreatePageButtons();
    });
    UpdateCreatePageButtons();
    return tbData1_3;
}

QWidget *TfrmDataManager::BuildPage1_5()
{
    tbData1_5 = Named(new QWidget, "tbData1_5");
    auto *lay = new QVBoxLayout(tbData1_5);
    lblRecentData = Named(new QLabel(QStringLiteral("최근에 작업한 데이터 파일:"), tbData1_5), "lblRecentData");
    lstMRUData = Named(new QListWidget(tbData1_5), "lstMRUData");
    auto *buttons = new QHBoxLayout;
    btnMRUOpen = Button(tbData1_5, "btnMRUOpen", QStringLiteral("선택 파일열기"));
    btnMRUClear = Button(tbData1_5, "btnMRUClear", QStringLiteral("기록 지우기"));
    buttons->addWidget(btnMRUOpen);
    buttons->addWidget(btnMRUClear);
    buttons->addStretch();
    lay->addWidget(lblRecentData);
    lay->addWidget(lstMRUData);
    lay->addLayout(buttons);
    connect(btnMRUOpen, &QPushButton::clicked, this, [this] { btnMRUOpenClick(); });
    connect(btnMRUClear, &QPushButton::clicked, this, [this] { btnMRUClearClick(); });
    connect(lstMRUData, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
        for (int i = 0; i < lstMRUData->count(); ++i)
            lstMRUData->item(i)->setCheckState(lstMRUData->item(i) == item ? Qt::Checked : Qt::Unchecked);
        btnMRUOpenClick();
    });
    // One checked line at a time.
    connect(lstMRUData, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
        if (item->checkState() != Qt::Checked)
            return;
        const QSignalBlocker block(lstMRUData);
        for (int i = 0; i < lstMRUData->count(); ++i)
            if (lstMRUData->item(i) != item)
                lstMRUData->item(i)->setCheckState(Qt::Unchecked);
    });
    return tbData1_5;
}

QWidget *TfrmDataManager::BuildPage2_1()
{
    tbData2_1 = Named(new QWidget, "tbData2_1");
    auto *g = new QGridLayout(tbData2_1);
    txtGN2_1 = Named(new QLineEdit(tbData2_1), "txtGN2_1");
    btnApply2_1 = Button(tbData2_1, "btnApply2_1", QStringLiteral("적용"));
    cmbSrcGoup2_1 = Named(new QComboBox(tbData2_1), "cmbSrcGoup2_1");
    cmbSrcGoup2_1_2 = Named(new QComboBox(tbData2_1), "cmbSrcGoup2_1_2");
    cmbTgtGroup2_1 = Named(new QComboBox(tbData2_1), "cmbTgtGroup2_1");
    cmbTgtGroup2_1_2 = Named(new QComboBox(tbData2_1), "cmbTgtGroup2_1_2");
    cmbSrcGoup2_1_2->hide();
    cmbTgtGroup2_1_2->hide();
    RadioPair(tbData2_1, radSelect2_1, "radSelect2_1", QStringLiteral("선택한 항목을"), radAll2_1, "radAll2_1",
              QStringLiteral("모든 항목을"));
    cbUnselect2_1 = Named(new QCheckBox(QStringLiteral("이동 후 선택 해제"), tbData2_1), "cbUnselect2_1");
    btnCopy2_1 = Button(tbData2_1, "btnCopy2_1", QStringLiteral("복사"));
    btnMove2_1 = Button(tbData2_1, "btnMove2_1", QStringLiteral("이동"));
    btnCopy2_1->setProperty("tag", 783);
    btnMove2_1->setProperty("tag", 784);
    btnGroupSelect2_1 = Button(tbData2_1, "btnGroupSelect2_1", QStringLiteral("전체 그룹 선택/해제"));
    btnGroupReverse2_1 = Button(tbData2_1, "btnGroupReverse2_1", QStringLiteral("전체 그룹 선택 반전"));
    lstGroupName2_1 = Named(new QListWidget(tbData2_1), "lstGroupName2_1");
    g->addWidget(Caption(tbData2_1, QStringLiteral("추가할 그룹명:")), 0, 0);
    g->addWidget(txtGN2_1, 0, 1);
    g->addWidget(btnApply2_1, 0, 2);
    g->addWidget(cmbSrcGoup2_1, 1, 0);
    g->addWidget(Caption(tbData2_1, QStringLiteral("그룹의")), 1, 1);
    g->addWidget(radSelect2_1, 2, 0);
    g->addWidget(radAll2_1, 2, 1);
    g->addWidget(cmbTgtGroup2_1, 3, 0);
    g->addWidget(Caption(tbData2_1, QStringLiteral("그룹으로")), 3, 1);
    g->addWidget(btnCopy2_1, 4, 0);
    g->addWidget(btnMove2_1, 4, 1);
    g->addWidget(cbUnselect2_1, 4, 2);
    g->addWidget(btnGroupSelect2_1, 5, 0);
    g->addWidget(btnGroupReverse2_1, 5, 1);
    g->addWidget(lstGroupName2_1, 0, 3, 6, 1);
    connect(btnApply2_1, &QPushButton::clicked, this, [this] { btnApply2_1Click(); });
    connect(btnCopy2_1, &QPushButton::clicked, this, [this] { btnCopyMove2_1Click(783); });
    connect(btnMove2_1, &QPushButton::clicked, this, [this] { btnCopyMove2_1Click(784); });
    connect(btnGroupSelect2_1, &QPushButton::clicked, this, [this] { btnGroupSelect2_1Click(false); });
    connect(btnGroupReverse2_1, &QPushButton::clicked, this, [this] { btnGroupSelect2_1Click(true); });
    connect(lstGroupName2_1, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) { SelectGroupByName(item->text()); });
    return tbData2_1;
}

QWidget *TfrmDataManager::BuildPage2_2()
{
    tbData2_2 = Named(new QWidget, "tbData2_2");
    auto *lay = new QVBoxLayout(tbData2_2);
    pnBody2_2 = Named(new QScrollArea(tbData2_2), "pnBody2_2");
    pnBody2_2->setWidget(new QWidget);
    pnBody2_2->setWidgetResizable(false);
    auto *buttons = new QHBoxLayout;
    btnAppend2_2 = Button(tbData2_2, "btnAppend2_2", QStringLiteral("추가"));
    btnUpdate2_2 = Button(tbData2_2, "btnUpdate2_2", QStringLiteral("수정"));
    btnDelete2_2 = Button(tbData2_2, "btnDelete2_2", QStringLiteral("내용 지우기"));
    btnSearchPostNo2_2 = Button(tbData2_2, "btnSearchPostNo2_2", QStringLiteral("우편번호 검색(F2)"));
    btnSearchPostNo2_2->hide();
    connect(btnSearchPostNo2_2, &QPushButton::clicked, this, [this] { SearchPostNoForInputs(); });
    chkInputAddr = Named(new QCheckBox(QStringLiteral("우편번호 검색 후 \r\n주소 자동입력"), tbData2_2), "chkInputAddr");
    lblInfo2_2 = Named(new QLabel(kEditNotice, tbData2_2), "lblInfo2_2");
    lblInfo2_2->hide();
    btnUpdate2_2->setEnabled(false);
    for (QWidget *w : std::initializer_list<QWidget *>{btnAppend2_2, btnUpdate2_2, btnDelete2_2, btnSearchPostNo2_2, chkInputAddr, lblInfo2_2})
        buttons->addWidget(w);
    buttons->addStretch();
    lay->addWidget(pnBody2_2, 1);
    lay->addLayout(buttons);
    connect(btnAppend2_2, &QPushButton::clicked, this, [this] { btnAppend2_2Click(); });
    connect(btnUpdate2_2, &QPushButton::clicked, this, [this] { btnUpdate2_2Click(); });
    connect(btnDelete2_2, &QPushButton::clicked, this, [this] {
        for (QLineEdit *e : txtInputMember)
            e->clear();
        if (!txtInputMember.isEmpty())
            txtInputMember.last()->setFocus();
    });
    return tbData2_2;
}

QWidget *TfrmDataManager::BuildPage3_1()
{
    tbData3_1 = Named(new QWidget, "tbData3_1");
    auto *g = new QGridLayout(tbData3_1);
    cmbFieldName3_1 = Named(new QComboBox(tbData3_1), "cmbFieldName3_1");
    cmbFieldName3_1_2 = Named(new QComboBox(tbData3_1), "cmbFieldName3_1_2");
    cmbFieldName3_1_3 = Named(new QComboBox(tbData3_1), "cmbFieldName3_1_3");
    cmbForm3_1 = Named(new QComboBox(tbData3_1), "cmbForm3_1");
    for (QComboBox *c : {cmbFieldName3_1, cmbFieldName3_1_2, cmbFieldName3_1_3, cmbForm3_1})
        c->setEditable(true);
    cmbForm3_1->addItems(BatchFormatEntries());
    txtKeyword3_1 = Named(new QLineEdit(tbData3_1), "txtKeyword3_1");
    txtChangeWord3_1 = Named(new QLineEdit(tbData3_1), "txtChangeWord3_1");
    RadioPair(tbData3_1, radSearch3_1, "radSearch3_1", QStringLiteral("찾기"), radChange3_1, "radChange3_1",
              QStringLiteral("바꾸기"));
    RadioPair(tbData3_1, radCurrGroup3_1, "radCurrGroup3_1", QStringLiteral("현재그룹"), radAllGroup3_1, "radAllGroup3_1",
              QStringLiteral("전체그룹"));
    RadioPair(tbData3_1, radSelect3_1, "radSelect3_1", QStringLiteral("선택"), radUnSelect3_1, "radUnSelect3_1",
              QStringLiteral("선택해제"));
    RadioPair(tbData3_1, radSelect3_1_2, "radSelect3_1_2", QStringLiteral("선택"), radUnSelect3_1_2, "radUnSelect3_1_2",
              QStringLiteral("선택해제"));
    lblRange = Named(new QLabel(QStringLiteral("현재그룹 구성원"), tbData3_1), "lblRange");
    cbUpDown = Named(new QCheckBox(QStringLiteral("대/소문자 구분"), tbData3_1), "cbUpDown");
    btnSearchAll3_1 = Button(tbData3_1, "btnSearchAll3_1", QStringLiteral("모두 찾기"));
    btnChangeAll3_1 = Button(tbData3_1, "btnChangeAll3_1", QStringLiteral("모두 바꾸기"));
    btnCheckData3_1 = Button(tbData3_1, "btnCheckData3_1", QStringLiteral("중복 데이터 검색"));
    btnBatchApply = Button(tbData3_1, "btnBatchApply", QStringLiteral("서식 일괄 적용"));

    g->addWidget(radSearch3_1, 0, 0);
    g->addWidget(radChange3_1, 0, 1);
    g->addWidget(Caption(tbData3_1, QStringLiteral("검색할 필드:")), 1, 0);
    g->addWidget(cmbFieldName3_1, 1, 1);
    g->addWidget(Caption(tbData3_1, QStringLiteral("찾을 내용:")), 2, 0);
    g->addWidget(txtKeyword3_1, 2, 1);
    g->addWidget(Caption(tbData3_1, QStringLiteral("바꿀 내용:")), 3, 0);
    g->addWidget(txtChangeWord3_1, 3, 1);
    g->addWidget(Caption(tbData3_1, QStringLiteral("검색범위:")), 4, 0);
    auto *scopeRow = new QHBoxLayout;
    scopeRow->addWidget(radCurrGroup3_1);
    scopeRow->addWidget(radAllGroup3_1);
    scopeRow->addWidget(lblRange);
    g->addLayout(scopeRow, 4, 1);
    g->addWidget(Caption(tbData3_1, QStringLiteral("검색결과:")), 5, 0);
    auto *resultRow = new QHBoxLayout;
    resultRow->addWidget(radSelect3_1);
    resultRow->addWidget(radUnSelect3_1);
    g->addLayout(resultRow, 5, 1);
    g->addWidget(cbUpDown, 6, 0);
    g->addWidget(btnSearchAll3_1, 6, 1);
    g->addWidget(btnChangeAll3_1, 7, 1);
    g->addWidget(Caption(tbData3_1, QStringLiteral("중복 데이터 검색할 필드:")), 0, 2);
    g->addWidget(cmbFieldName3_1_2, 0, 3);
    g->addWidget(Caption(tbData3_1, QStringLiteral("검색 결과:")), 1, 2);
    auto *dupRow = new QHBoxLayout;
    dupRow->addWidget(radSelect3_1_2);
    dupRow->addWidget(radUnSelect3_1_2);
    g->addLayout(dupRow, 1, 3);
    g->addWidget(btnCheckData3_1, 2, 3);
    g->addWidget(Caption(tbData3_1, QStringLiteral("일괄 적용할 필드:")), 4, 2);
    g->addWidget(cmbFieldName3_1_3, 4, 3);
    g->addWidget(Caption(tbData3_1, QStringLiteral("서식선택:")), 5, 2);
    g->addWidget(cmbForm3_1, 5, 3);
    g->addWidget(btnBatchApply, 6, 3);
    UpdateModeControls3_1();
    connect(radSearch3_1, &QRadioButton::toggled, this, [this] { UpdateModeControls3_1(); });
    connect(cmbFieldName3_1, &QComboBox::currentIndexChanged, this, [this] { txtKeyword3_1->setFocus(); });
    connect(btnSearchAll3_1, &QPushButton::clicked, this, [this] { btnSearchAll3_1Click(); });
    connect(btnChangeAll3_1, &QPushButton::clicked, this, [this] { btnChangeAll3_1Click(); });
    connect(btnCheckData3_1, &QPushButton::clicked, this, [this] { btnCheckData3_1Click(); });
    connect(btnBatchApply, &QPushButton::clicked, this, [this] { btnBatchApplyClick(); });
    return tbData3_1;
}

QWidget *TfrmDataManager::BuildPage3_2()
{
    tbData3_2 = Named(new QWidget, "tbData3_2");
    auto *g = new QGridLayout(tbData3_2);
    lstAllFields3_2 = Named(new QListWidget(tbData3_2), "lstAllFields3_2");
    lstAddFields3_2 = Named(new QListWidget(tbData3_2), "lstAddFields3_2");
    lstDropFields3_2 = Named(new QListWidget(tbData3_2), "lstDropFields3_2");
    tabAddPageControl = Named(new QTabWidget(tbData3_2), "tabAddPageControl");
    auto *addTab = new QWidget;
    auto *ag = new QGridLayout(addTab);
    txtFieldName3_2 = Named(new QLineEdit(addTab), "txtFieldName3_2");
    cmbFieldType3_2 = Named(new QComboBox(addTab), "cmbFieldType3_2");
    cmbFieldType3_2->addItems(FieldTypeNames());
    seFieldSize3_2 = Named(new QSpinBox(addTab), "seFieldSize3_2");
    seFieldSize3_2->setRange(0, 999);
    seFieldSize3_2->setValue(50);
    ag->addWidget(Caption(addTab, QStringLiteral("필드이름:")), 0, 0);
    ag->addWidget(txtFieldName3_2, 0, 1);
    ag->addWidget(Caption(addTab, QStringLiteral("필드타입:")), 1, 0);
    ag->addWidget(cmbFieldType3_2, 1, 1);
    ag->addWidget(Caption(addTab, QStringLiteral("필드크기:")), 2, 0);
    ag->addWidget(seFieldSize3_2, 2, 1);
    auto *repeatTab = new QWidget;
    auto *rl = new QVBoxLayout(repeatTab);
    chkAddRepeatBox = Named(new QCheckBox(QStringLiteral("반복횟수 설정"), repeatTab), "chkAddRepeatBox");
    rl->addWidget(chkAddRepeatBox);
    rl->addWidget(Caption(repeatTab, QStringLiteral("반복횟수 필드의 값만큼 같은 라벨을 반복하여 인쇄합니다.")));
    tabAddPageControl->addTab(addTab, QStringLiteral("추가할 필드"));
    tabAddPageControl->addTab(repeatTab, QStringLiteral("반복횟수 설정"));
    btnAllFieldDelete3_2 = Button(tbData3_2, "btnAllFieldDelete3_2", QStringLiteral("선택 필드 삭제"));
    btnAddField3_2 = Button(tbData3_2, "btnAddField3_2", QStringLiteral("필드추가"));
    btnAddFieldCancel3_2 = Button(tbData3_2, "btnAddFieldCancel3_2", QStringLiteral("추가취소"));
    btnDropFieldCancel3_2 = Button(tbData3_2, "btnDropFieldCancel3_2", QStringLiteral("삭제취소"));
    btnDBChange3_2 = Button(tbData3_2, "btnDBChange3_2", QStringLiteral("변경"));
    btnCancel3_2 = Button(tbData3_2, "btnCancel3_2", QStringLiteral("취소"));
    g->addWidget(Caption(tbData3_2, QStringLiteral("필드구조")), 0, 0);
    g->addWidget(lstAllFields3_2, 1, 0);
    g->addWidget(btnAllFieldDelete3_2, 2, 0);
    g->addWidget(tabAddPageControl, 1, 1);
    g->addWidget(btnAddField3_2, 2, 1);
    g->addWidget(Caption(tbData3_2, QStringLiteral("추가될 필드")), 0, 2);
    g->addWidget(lstAddFields3_2, 1, 2);
    g->addWidget(btnAddFieldCancel3_2, 2, 2);
    g->addWidget(Caption(tbData3_2, QStringLiteral("삭제될 필드")), 0, 3);
    g->addWidget(lstDropFields3_2, 1, 3);
    g->addWidget(btnDropFieldCancel3_2, 2, 3);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(Caption(tbData3_2, QStringLiteral("수정 내용은 변경 버튼을 눌러야만 적용됩니다.")));
    bottom->addWidget(Caption(tbData3_2, QStringLiteral("※2개 이상 그룹의 자료의 자료구조 변경은 모든 그룹에 동일적용됩니다.")));
    bottom->addStretch();
    bottom->addWidget(btnDBChange3_2);
    bottom->addWidget(btnCancel3_2);
    g->addLayout(bottom, 3, 0, 1, 4);

    for (QListWidget *l : {lstAllFields3_2, lstAddFields3_2, lstDropFields3_2})
        connect(l, &QListWidget::currentRowChanged, this, [this] { UpdateStructurePageButtons(); });
    connect(txtFieldName3_2, &QLineEdit::textChanged, this, [this] { UpdateStructurePageButtons(); });
    connect(chkAddRepeatBox, &QCheckBox::toggled, this, [this] { UpdateStructurePageButtons(); });
    connect(lstAllFields3_2, &QListWidget::itemDoubleClicked, this, [this] { btnAllFieldDelete3_2Click(); });
    connect(btnAllFieldDelete3_2, &QPushButton::clicked, this, [this] { btnAllFieldDelete3_2Click(); });
    connect(btnAddField3_2, &QPushButton::clicked, this, [this] { btnAddField3_2Click(); });
    const auto takeOff = [this](QListWidget *list, TXQFieldList &fields) {
        const int row = list->currentRow();
        if (row < 0 || row >= fields.Count())
            return;
        fields.Delete(row);
        delete list->takeItem(row);
        list->setCurrentRow(std::min(row, list->count() - 1));
        UpdateStructurePageButtons();
    };
    connect(btnAddFieldCancel3_2, &QPushButton::clicked, this, [this, takeOff] { takeOff(lstAddFields3_2, AddFields3_2); });
    connect(lstAddFields3_2, &QListWidget::itemDoubleClicked, this, [this, takeOff] { takeOff(lstAddFields3_2, AddFields3_2); });
    connect(btnDropFieldCancel3_2, &QPushButton::clicked, this, [this, takeOff] { takeOff(lstDropFields3_2, DropFields3_2); });
    connect(lstDropFields3_2, &QListWidget::itemDoubleClicked, this, [this, takeOff] { takeOff(lstDropFields3_2, DropFields3_2); });
    connect(btnDBChange3_2, &QPushButton::clicked, this, [this] { btnDBChange3_2Click(); });
    UpdateStructurePageButtons();
    return tbData3_2;
}

QWidget *TfrmDataManager::BuildPage3_4()
{
    m_report = new TDataReportPage;
    tbData3_4 = m_report;
    m_report->Folder = m_main.XQDataDir();
    m_report->MakeRows = [this](int range, const QStringList &wanted) -> std::unique_ptr<IReportRows> {
        auto rows = std::make_unique<TReportMembers>();
        if (!mbOpenedDB || !rows->Open(Db(), range, CurrentGroupId(), m_members->OrderField(), wanted))
            return nullptr;
        return rows;
    };
    return tbData3_4;
}

TReportRun TfrmDataManager::DrawReport(TXQPPreview &Preview, bool isSinglePage)
{
    return m_report->DrawReport(Preview, isSinglePage);
}

QWidget *TfrmDataManager::BuildPage5_1()
{
    tbData5_1 = Named(new QWidget, "tbData5_1");
    auto *lay = new QVBoxLayout(tbData5_1);
    Label6 = Named(new QLabel(QStringLiteral("인쇄 항목 선택:"), tbData5_1), "Label6");
    radSelectMember5_1 = Named(new QRadioButton(QStringLiteral("선택된 구성원"), tbData5_1), "radSelectMember5_1");
    radCurrGRMember5_1 = Named(new QRadioButton(QStringLiteral("현재 그룹 구성원"), tbData5_1), "radCurrGRMember5_1");
    radAllGRMember5_1 = Named(new QRadioButton(QStringLiteral("전체 그룹, 전체 구성원"), tbData5_1), "radAllGRMember5_1");
    radSelectGRMember5_1 = Named(new QRadioButton(QStringLiteral("선택된 그룹, 선택된 구성원"), tbData5_1), "radSelectGRMember5_1");
    radSelectGRMember5_1->hide();
    auto *range = new QButtonGroup(tbData5_1);
    for (QRadioButton *r : {radSelectMember5_1, radCurrGRMember5_1, radAllGRMember5_1, radSelectGRMember5_1})
        range->addButton(r);
    radCurrGRMember5_1->setChecked(true);
    RadioPair(tbData5_1, rbNewDesign, "rbNewDesign", QStringLiteral("새 디자인파일을 만든 후 적용"), rbCurrentDesign,
              "rbCurrentDesign", QStringLiteral("현재 편집중인 디자인파일에 적용"));
    btnLBLDesign5_1 = Button(tbData5_1, "btnLBLDesign5_1", QStringLiteral("적용"));
    for (QWidget *w : std::initializer_list<QWidget *>{Label6, radSelectMember5_1, radCurrGRMember5_1, radAllGRMember5_1,
                                                       radSelectGRMember5_1, rbNewDesign, rbCurrentDesign, btnLBLDesign5_1})
        lay->addWidget(w);
    lay->addStretch();
    connect(btnLBLDesign5_1, &QPushButton::clicked, this, [this] { btnLBLDesign5_1Click(); });
    return tbData5_1;
}

// ---- helpers ----------------------------------------------------------------------

QSqlDatabase TfrmDataManager::Db() const
{
    return m_dm.connData1.Database();
}

bool TfrmDataManager::NeedsFile()
{
    if (mbOpenedDB)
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
    if (!mbOpenedDB && !m_members->Active())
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
    if (!m_main.DataBinding().mstrCurrentMDBFile.isEmpty() && cmbGroupName1_1->count() > 0)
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
    mbOpenedDB = true;
    if (dgGroup->currentIndex().row() == row)
        GroupChanged();
    else
        dgGroup->setCurrentIndex(m_dm.tbGroup->index(row, m_dm.tbGroup->fieldIndex(FieldGroupName)));
    DspCurrentDBFileName(m_main.DataBinding().mstrCurrentMDBFile);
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
        lstTable1_6->clear();
        lstFieldList1_6->clear();
        for (QLabel *l : {lblDBSrcPath1_6, lblDBSavePath1_6})
            l->setText(DataFolderCaption());
        ShowPage(tbData1_6);
        btnEtcDBOpen1_6Click();
        return;
    case 7:
        ShowPage(tbData2_1);
        return;
    case 8:
        setWindowTitle(QStringLiteral("자료관리 - 구성원 추가"));
        if (m_main.DataBinding().mbSimpleData) {
            ShowPage(tbData1_1);
            SetSimpleCreationEnabled(false);
            SetSimpleAddMode();
        } else {
            ShowPage(tbData2_2);
            if (!mbCreateMemberInput && mbOpenedDB)
                CreateMemberInputControls();
        }
        return;
    case 9:
    case 10:
    case 11:
        if (!mbOpenedDB) {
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
    if (mbOpenedDB && k >= 1 && k <= 6) {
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

// ---- files -------------------------------------------------------------------------

void TfrmDataManager::OpenDataFile(const QString &path)
{
    if (!QFileInfo::exists(path)) {
        MsgError(this, QStringLiteral("'") + QFileInfo(path).fileName() + QStringLiteral("' 파일이 존재하지 않습니다."));
        return;
    }
    TMainDataBinding &b = m_main.DataBinding();
    const QString before = b.mstrCurrentMDBFile;
    try {
        m_dm.OpenDataDB(path, {mnExitState, mnSelectMode, mnGroupID});
    } catch (const EDataError &e) {
        MsgError(this, e.Message);
        return;
    }
    if (b.mstrCurrentMDBFile.isEmpty() || b.mstrCurrentMDBFile == before || !m_dm.connData1.Connected()
        || m_dm.connData1.IsForeign())
        return;
    MRUData.Add(b.mstrCurrentMDBFile);
    MRUData.Save();
    DBConnectAndDisp();
    rbNewDesign->setEnabled(true);
    rbCurrentDesign->setEnabled(true);
    btnAddMember->show();
    if (!b.mbSimpleData) {
        ShowMenuPage(QStringLiteral("8"));
    } else {
        ShowPage(tbData1_1);
        SetSimpleCreationEnabled(false);
        SetSimpleAddMode();
    }
}

void TfrmDataManager::CloseDataFile()
{
    m_main.CloseData();
    m_members->Clear();
    m_dm.tbGroup->clear();
    m_dm.tbMember->clear();
    m_dm.connData1.Close();
    mbOpenedDB = false;
    SetNavigatorEnabled(false);
    mnExitState = 0;
    qDeleteAll(lblInputMember);
    qDeleteAll(txtInputMember);
    lblInputMember.clear();
    txtInputMember.clear();
    mbCreateMemberInput = false;
    TMainDataBinding &b = m_main.DataBinding();
    b.mbSimpleData = false;
    SetSimpleCreationEnabled(true);
    for (QComboBox *c : {cmbGroupName1_1, cmbSrcGoup2_1, cmbSrcGoup2_1_2, cmbTgtGroup2_1, cmbTgtGroup2_1_2})
        c->clear();
    lstGroupName2_1->clear();
    cmbGroupName1_1->setEditText(QStringLiteral("주소록"));
    ClearSimpleInputs();
    for (QLineEdit *e : {txtName1_1, txtJon1_1, txtPostNo1_1, txtAddr1_1_1, txtAddr2_1_1})
        e->setEnabled(false);
    for (QPushButton *p : {btnAppend1_1, btnUpdate1_1, btnDelete1_1})
        p->setEnabled(false);
    ShowPage(tbData1_1);
    m_report->ClearReportColumns();
    b.mstrCurrentMDBFile.clear();
    m_main.SetDataBtnEnabled();
    m_main.SetEditingOnly(false);
    rbNewDesign->setEnabled(true);
    rbCurrentDesign->setEnabled(true);
    CreateNewTable.Clear();
    lstNewTable1_3->clear();
    btnAddMember->hide();
    btnLBLDesign->setEnabled(false);
    SetSortState(false);
    dgGroup->setEnabled(false);
    dgMember->setEnabled(false);
    SetRecordLabel(TfrmDM::RecordLabelText(0, 0));
    DspCurrentDBFileName(QString());
    txtDBFileName1_1->setFocus();
}

void TfrmDataManager::CompactDataFile(const QString &path)
{
    const bool open = mbOpenedDB && SameFile(m_dm.connData1.FileName(), path);
    bool ok = false;
    RunWithProgress(QString(), QString(), 100, [&] {
        if (open) {
            m_members->Clear();
            m_dm.tbGroup->clear();
            m_dm.tbMember->clear();
            m_dm.connData1.Close();
        }
        ok = ::CompactDataFile(path);
        if (open) {
            try {
                m_dm.OpenADOConnection(m_dm.connData1, path);
            } catch (const EDataError &) {
            }
            DBConnectAndDisp();
        }
    });
    if (ok)
        MsgInfo(this, QStringLiteral("데이터 베이스 압축을 성공적으로 수행했습니다"));
    else
        MsgError(this, QStringLiteral("데이터 베이스 압축 도중 에러가 발생했습니다."));
}

void TfrmDataManager::btnPathChange1_1Click()
{
    QFileDialog dlg(this, QStringLiteral("자료를 저장할 위치를 선택해 주십시요."), GetFileDir(m_main.XQDataDir()));
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setFileMode(QFileDialog::Directory);
    dlg.setOption(QFileDialog::ShowDirsOnly);
    if (ModalRunner::Current().RunDialog(dlg) == QDialog::Accepted && !dlg.selectedFiles().isEmpty()) {
        const QString folder = WithSeparator(dlg.selectedFiles().first());
        for (QLabel *l : {lblDBSavePath1_1, lblDBSavePath1_3, lblDBSavePath1_6})
            l->setText(folder);
        m_main.SetXQDataDir(folder);
    }
    tbData1_1->update();
}

static void AddSimpleField(TXQFieldList &fl, const QString &name, int size)
{
    auto fi = std::make_shared<TXQFieldInfo>();
    fi->FieldName = name;
    fi->FieldType = QStringLiteral("VARCHAR");
    fi->FieldSize = size;
    fl.Add(fi);
}

// A creation that failed, with the data module's reason when it gave one.
static QString CreateFailedText(const QString &reason)
{
    const QString text = QStringLiteral("자료파일을 만들 수 없습니다.");
    return reason.isEmpty() ? text : text + QLatin1Char('\r') + reason;
}

void TfrmDataManager::btnCreateSimpleDB1_1Click()
{
    if (mbOpenedDB) {
        MsgInfo(this, QStringLiteral("이미 데이터베이스가 연결된 상태입니다.") + QLatin1Char('\r')
                          + QStringLiteral("'자료닫기'를 한 후에 다시 사용해 주십시요."));
        return;
    }
    const bool simplePage = pgDBControl->currentWidget() == tbData1_1;
    const QString name = simplePage ? txtDBFileName1_1->text() : txtDBFileName1_3->text();
    if (name.isEmpty()) {
        MsgError(this, QStringLiteral("새로 만드실 데이터파일의 이름을 입력해 주십시요."));
        if (simplePage && txtDBFileName1_1->isEnabled())
            txtDBFileName1_1->setFocus();
        return;
    }
    const QString path = NewDataFilePath(m_main.XQDataDir(), name);
    if (QFileInfo::exists(path)) {
        const QString backup = DatedBackupPath(path, Today());
        if (!MsgYesNo(this, QStringLiteral("이미 '") + QFileInfo(path).fileName()
                                + QStringLiteral("' 파일이 있습니다.  계속 하시겠습니까?") + QStringLiteral("\r\n")
                                + QStringLiteral("'예' 를 클릭하시면 기존파일은 '") + QFileInfo(backup).fileName()
                                + QStringLiteral("' 파일로 변경 보관됩니다.")))
            return;
        // The old file is kept before anything replaces it. QFile::copy
        // never replaces a file: a name taken meanwhile fails the backup
        // instead of destroying what holds that name.
        if (!QFile::copy(path, backup)) {
            MsgError(this, QStringLiteral("'") + QFileInfo(backup).fileName() + QStringLiteral("' 파일을 만들 수 없습니다."));
            return;
        }
    }
    TMainDataBinding &b = m_main.DataBinding();
    if (simplePage) {
        TXQFieldList fl;
        AddSimpleField(fl, QStringLiteral("이름"), 50);
        AddSimpleField(fl, QStringLiteral("존칭"), 20);
        AddSimpleField(fl, QStringLiteral("우편번호"), 7);
        AddSimpleField(fl, QStringLiteral("주소"), 255);
        AddSimpleField(fl, QStringLiteral("상세주소"), 255);
        b.mbSimpleData = true;
        if (!m_dm.NewSimpleDataDB(path, fl)) {
            b.mbSimpleData = false;
            MsgError(this, CreateFailedText(m_dm.LastError()));
            return;
        }
        b.mbSimpleData = true;
        MRUData.Add(path);
        DBConnectAndDisp();
        SetSimpleCreationEnabled(false);
        SetSimpleAddMode();
        btnAddMember->show();
        return;
    }
    b.mbSimpleData = false;
    PTXQFieldInfo repeat;
    if (chkRepeatBox->isChecked()) {
        QStringList taken;
        for (int i = 0; i < CreateNewTable.Count(); ++i)
            taken << CreateNewTable.FieldNames(i);
        repeat = std::make_shared<TXQFieldInfo>();
        repeat->FieldName = UniqueFieldName(FieldRepeat, taken);
        repeat->FieldType = QStringLiteral("LONG");
        repeat->FieldSize = 50;
        repeat->AllowNull = true;
        repeat->DisplayName = repeat->FieldName;
        repeat->Visible = true;
        CreateNewTable.Add(repeat);
    }
    const bool hadFields = CreateNewTable.Count() > 0;
    if (!m_dm.NewDataDB(path, CreateNewTable)) {
        if (repeat)
            CreateNewTable.Delete(CreateNewTable.IndexOf(repeat));
        if (hadFields)
            MsgError(this, CreateFailedText(m_dm.LastError()));
        return;
    }
    if (repeat) {
        lstNewTable1_3->addItem(repeat->FieldName);
        m_main.SetRepeatByField(1);
    }
    try {
        DBConnectAndDisp();
    } catch (const EDataError &e) {
        MsgError(this, e.Message);
        return;
    }
    MRUData.Add(path);
    btnAddMember->show();
    lstNewTable1_3->clear();
    UpdateCreatePageButtons();
    mstrCaption = QStringLiteral("자료관리 - 구성원 추가");
    ShowMenuPage(QStringLiteral("8"));
    if (pnLM2->maximumHeight() <= 32)
        SetPanelFolded(pnLM2, false);
}

void TfrmDataManager::btnOneAdd1_3Click()
{
    const int row = dgSampleFld1_3->currentIndex().row();
    if (row < 0 || row >= m_dm.tbTA220->rowCount())
        return;
    const QSqlRecord rec = m_dm.tbTA220->record(row);
    QStringList taken;
    for (int i = 0; i < CreateNewTable.Count(); ++i)
        taken << CreateNewTable.FieldNames(i);
    auto fi = std::make_shared<TXQFieldInfo>();
    fi->FieldName = UniqueFieldName(rec.value(QStringLiteral("FILD_NAME")).toString(), taken);
    fi->FieldType = rec.value(QStringLiteral("DATA_TYPE")).toString();
    fi->FieldSize = rec.value(QStringLiteral("FILD_SIZE")).toInt();
    fi->Prec = rec.value(QStringLiteral("PINT_NUMB")).toInt();
    fi->AllowNull = rec.value(QStringLiteral("FILD_REQD")).toBool();
    fi->Index = rec.value(QStringLiteral("FILD_INDX")).toBool();
    fi->DisplayName = fi->FieldName;
    fi->Visible = true;
    CreateNewTable.Add(fi);
    lstNewTable1_3->addItem(fi->FieldName);
    if (row + 1 < m_dm.tbTA220->rowCount())
        dgSampleFld1_3->setCurrentIndex(m_dm.tbTA220->index(row + 1, dgSampleFld1_3->currentIndex().column()));
    UpdateCreatePageButtons();
}

void TfrmDataManager::btnUserAdd1_3Click()
{
    if (txtFieldName1_3->text().trimmed().isEmpty())
        return;
    QStringList taken;
    for (int i = 0; i < CreateNewTable.Count(); ++i)
        taken << CreateNewTable.FieldNames(i);
    auto fi = std::make_shared<TXQFieldInfo>();
    fi->FieldName = UniqueFieldName(txtFieldName1_3->text(), taken);
    fi->FieldType = GetTextToAccessType(cbFieldType1_3->currentText());
    fi->FieldSize = seFieldSize1_3->value();
    fi->DisplayName = fi->FieldName;
    fi->Visible = true;
    fi->AllowNull = true;
    CreateNewTable.Add(fi);
    lstNewTable1_3->addItem(fi->FieldName);
    UpdateCreatePageButtons();
}

void TfrmDataManager::btnNext1_3Click()
{
    if (txtGroupName1_3->text().isEmpty()) {
        MsgError(this, QStringLiteral("그룹이름을 입력해 주세요."));
        txtGroupName1_3->setFocus();
        return;
    }
    txtDBFileName1_3->clear();
    for (QWidget *w : std::initializer_list<QWidget *>{txtDBFileName1_3, btnPathChange1_3, lblDBSavePath1_3, btnCreateDB1_3})
        w->setEnabled(true);
    txtDBFileName1_3->setFocus();
}

void TfrmDataManager::UpdateCreatePageButtons()
{
    const bool sample = m_dm.tbTA220 && m_dm.tbTA220->rowCount() > 0;
    btnOneAdd1_3->setEnabled(sample);
    btnAllAdd1_3->setEnabled(sample);
    const bool selected = lstNewTable1_3->currentRow() >= 0;
    btnOneDelete1_3->setEnabled(selected);
    btnUserDelete1_3->setEnabled(selected);
    btRenFieldName->setEnabled(selected);
    btnAllDelete1_3->setEnabled(lstNewTable1_3->count() > 0);
    if (txtDBFileName1_3->isEnabled())
        btnCreateDB1_3->setEnabled(lstNewTable1_3->count() > 0);
    btnUserAdd1_3->setEnabled(!txtFieldName1_3->text().trimmed().isEmpty());
}

void TfrmDataManager::FillRecentPage()
{
    lstMRUData->clear();
    for (const QString &path : MRUData.Items()) {
        const QString name = QFileInfo(path).fileName();
        if (!name.contains(QLatin1String(".mdb")))
            continue;
        auto *item = new QListWidgetItem(QStringLiteral("  ") + name.leftJustified(34) + QStringLiteral("  ") + path, lstMRUData);
        item->setData(Qt::UserRole, path);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    const bool any = !MRUData.Items().isEmpty();
    if (!any)
        lblRecentData->setText(QStringLiteral("최근에 작업한 데이터 파일이 없습니다."));
    btnMRUClear->setEnabled(any);
}

void TfrmDataManager::btnMRUOpenClick()
{
    if (mbOpenedDB) {
        MsgInfo(this, QStringLiteral("이미 데이터베이스가 열려진 상태입니다. 자료를 닫은 후 다시 이용해 주십시요"));
        return;
    }
    QString path;
    for (int i = 0; i < lstMRUData->count() && path.isEmpty(); ++i)
        if (lstMRUData->item(i)->checkState() == Qt::Checked)
            path = lstMRUData->item(i)->data(Qt::UserRole).toString();
    TMainDataBinding &b = m_main.DataBinding();
    if (!path.isEmpty()) {
        if (!QFileInfo::exists(path)) {
            MRUData.Remove(path);
            MsgError(this, QStringLiteral("'") + QFileInfo(path).fileName() + QStringLiteral("' 파일을 찾을 수 없습니다."));
            return;
        }
        try {
            m_dm.OpenDataDB(path, {mnExitState, mnSelectMode, mnGroupID});
        } catch (const EDataError &e) {
            MsgError(this, e.Message);
            return;
        }
        raise();
        if (!b.mstrCurrentMDBFile.isEmpty()) {
            MRUData.Add(b.mstrCurrentMDBFile);
            DBConnectAndDisp();
            if (!b.mbSimpleData)
                btnAddMember->show();
        }
    }
    if (!b.mstrCurrentMDBFile.isEmpty())
        ShowMenuPage(QStringLiteral("8"));
}

void TfrmDataManager::btnMRUClearClick()
{
    if (MRUData.Items().isEmpty() || lstMRUData->count() == 0)
        return;
    MRUData.Clear();
    lstMRUData->clear();
}

void TfrmDataManager::lbmLM1_7Click()
{
    if (!mbOpenedDB) {
        MsgInfo(this, QStringLiteral("데이터베이스가 연결된 상태에서 가능한 기능입니다."));
        return;
    }
    SetCaption(QStringLiteral("다른 이름으로 저장(mdb)"));
    const QString target = AskSaveFile(QStringLiteral("Microsoft Access Files(*.mdb)"));
    if (target.isEmpty())
        return;
    TMainDataBinding &b = m_main.DataBinding();
    const QString current = b.mstrCurrentMDBFile;
    if (SameFile(target, current)) {
        MsgError(this, QStringLiteral("원본파일과 파일명이 같습니다. 다시 하세요."));
        return;
    }
    bool copy = true;
    if (QFileInfo::exists(target))
        copy = MsgYesNo(this, QStringLiteral("이미 '") + QFileInfo(target).fileName() + QStringLiteral("' 파일이 있습니다.  ")
                                  + QStringLiteral("기존 파일을 이 파일로 바꾸시겠습니까?"));
    QString error;
    if (copy && !CopyDataFile(current, target, &error)) {
        MsgError(this, QStringLiteral("'") + QFileInfo(target).fileName() + QStringLiteral("' 파일로 저장할 수 없습니다."));
        return;
    }
    if (DetectDataFileKind(target) != TDataFileKind::SQLite) {
        MsgError(this, QStringLiteral("Plakato 자료파일이 아닙니다."));
        return;
    }
    const qlonglong group = CurrentGroupId();
    m_members->Clear();
    try {
        m_dm.OpenADOConnection(m_dm.connData1, target);
    } catch (const EDataError &e) {
        MsgError(this, e.Message);
        return;
    }
    b.mstrCurrentMDBFile = target;
    m_main.OpenActiveMember(b.mnCurrentSelectMode, static_cast<int>(group), b.mstrCurrentIndexField);
    m_main.SetDataBtnEnabled();
    MRUData.Add(target);
    DBConnectAndDisp();
}

// ---- groups and members --------------------------------------------------------------

void TfrmDataManager::btnApply2_1Click()
{
    const QString name = txtGN2_1->text().trimmed();
    if (name.isEmpty()) {
        MsgError(this, QStringLiteral("추가하실 그룹이름을 입력해 주세요."));
        txtGN2_1->setFocus();
        return;
    }
    qlonglong id = 0;
    try {
        id = AddGroup(Db(), name);
    } catch (const EDataError &e) {
        MsgError(this, e.Message);
        return;
    }
    txtGN2_1->clear();
    const qlonglong current = CurrentGroupId();
    m_dm.tbGroup->select();
    for (QComboBox *c : {cmbGroupName1_1, cmbSrcGoup2_1, cmbTgtGroup2_1})
        c->addItem(name);
    lstGroupName2_1->addItem(name);
    cmbSrcGoup2_1_2->addItem(QString::number(id));
    cmbTgtGroup2_1_2->addItem(QString::number(id));
    mnGroupID = static_cast<int>(current);
    for (int r = 0; r < m_dm.tbGroup->rowCount(); ++r)
        if (m_dm.tbGroup->record(r).value(FieldGroupNo).toLongLong() == current)
            dgGroup->setCurrentIndex(m_dm.tbGroup->index(r, m_dm.tbGroup->fieldIndex(FieldGroupName)));
}

void TfrmDataManager::btnCopyMove2_1Click(int tag)
{
    if (!NeedsFile())
        return;
    const int si = cmbSrcGoup2_1->currentIndex(), ti = cmbTgtGroup2_1->currentIndex();
    if (si < 0 || ti < 0)
        return;
    const qlonglong source = cmbSrcGoup2_1_2->itemText(si).toLongLong();
    const qlonglong target = cmbTgtGroup2_1_2->itemText(ti).toLongLong();
    try {
        if (tag == 783) {
            CopyMembers(Db(), source, target, radSelect2_1->isChecked());
            ReloadMembers();
        } else {
            MoveMembers(Db(), source, target, radSelect2_1->isChecked(), cbUnselect2_1->isChecked());
            m_members->Refresh();
            LayoutMemberGrid();
            GoToFirstMember();
            MemberRowChanged();
        }
    } catch (const EDataError &e) {
        MsgError(this, e.Message);
    }
}

void TfrmDataManager::btnMemberSelectClick()
{
    if (!NeedsFile())
        return;
    const bool value = m_members->Value(CurrentMemberRow(), FieldSelect).toInt() != 1;
    try {
        SetSelection(Db(), CurrentGroupId(), value);
    } catch (const EDataError &e) {
        MsgError(this, e.Message);
    }
    ReloadMembers();
}

void TfrmDataManager::btnMemberReverseClick()
{
    if (!NeedsFile())
        return;
    try {
        InvertSelection(Db(), CurrentGroupId());
    } catch (const EDataError &e) {
        MsgError(this, e.Message);
    }
    ReloadMembers();
}

void TfrmDataManager::btnGroupSelect2_1Click(bool invert)
{
    if (!NeedsFile())
        return;
    try {
        if (invert)
            InvertSelection(Db(), -1);
        else
            SetSelection(Db(), -1, m_members->Value(CurrentMemberRow(), FieldSelect).toInt() != 1);
    } catch (const EDataError &e) {
        MsgError(this, e.Message);
    }
    ReloadMembers();
}

void TfrmDataManager::ClearSimpleInputs()
{
    for (QLineEdit *e : {txtName1_1, txtPostNo1_1, txtAddr1_1_1, txtAddr2_1_1})
        e->clear();
    if (txtJon1_1->text().isEmpty())
        txtJon1_1->setText(QStringLiteral("귀하"));
}

void TfrmDataManager::SetSimpleAddMode()
{
    mstrIdxNo = -1;
    mstrMemName.clear();
    for (QLineEdit *e : {txtName1_1, txtJon1_1, txtPostNo1_1, txtAddr1_1_1, txtAddr2_1_1})
        e->setEnabled(true);
    ClearSimpleInputs();
    btnUpdate1_1->setEnabled(false);
    btnAppend1_1->setEnabled(true);
    btnDelete1_1->setEnabled(true);
    btnSearchPostNo1_1->setEnabled(true);
    lblInfo->hide();
    if (txtName1_1->isEnabled())
        txtName1_1->setFocus();
}

void TfrmDataManager::ClearGeneratedInputs()
{
    for (QLineEdit *e : txtInputMember)
        e->clear();
}

void TfrmDataManager::SetGeneratedAddMode()
{
    mstrIdxNo = -1;
    ClearGeneratedInputs();
    btnAppend2_2->setEnabled(true);
    btnDelete2_2->setEnabled(true);
    btnUpdate2_2->setEnabled(false);
    lblInfo2_2->hide();
    if (!txtInputMember.isEmpty())
        txtInputMember.first()->setFocus();
}

void TfrmDataManager::ReturnToAddMode()
{
    if (pgDBControl->currentWidget() == tbData1_1 && txtName1_1->isEnabled())
        SetSimpleAddMode();
    else if (pgDBControl->currentWidget() == tbData2_2 && !txtInputMember.isEmpty())
        SetGeneratedAddMode();
}

// The detail column of a simple file: 상세주소, or 주소(상세) in older files.
static QString SimpleDetailField(const QSqlDatabase &db)
{
    return HasMemberField(db, QStringLiteral("상세주소")) ? QStringLiteral("상세주소") : QStringLiteral("주소(상세)");
}

QList<std::pair<QString, QVariant>> TfrmDataManager::SimpleValues() const
{
    return {{QStringLiteral("이름"), txtName1_1->text().trimmed()},
            {QStringLiteral("존칭"), txtJon1_1->text().trimmed()},
            {QStringLiteral("우편번호"), txtPostNo1_1->text().trimmed()},
            {QStringLiteral("주소"), txtAddr1_1_1->text().trimmed()},
            {SimpleDetailField(Db()), txtAddr2_1_1->text().trimmed()}};
}

void TfrmDataManager::btnAppend1_1Click()
{
    if (cmbGroupName1_1->currentText().trimmed().isEmpty()) {
        MsgWarning(this, QStringLiteral("그룹이 선택되지 않았습니다. 그룹을 선택해 주십시요."));
        cmbGroupName1_1->setFocus();
        return;
    }
    if (txtName1_1->text().trimmed().isEmpty()) {
        MsgWarning(this, QStringLiteral("이름을 입력해 주십시요."));
        txtName1_1->setFocus();
        return;
    }
    if (txtAddr1_1_1->text().trimmed().isEmpty()) {
        MsgWarning(this, QStringLiteral("주소를 입력해 주십시요."));
        txtAddr1_1_1->setFocus();
        return;
    }
    try {
        AppendMember(Db(), CurrentGroupId(), SimpleValues());
    } catch (const EDataError &e) {
        // The inputs keep what was typed, so nothing is lost.
        MsgError(this, e.Message);
        return;
    }
    ReloadMembers();
    ClearSimpleInputs();
    txtName1_1->setFocus();
}

void TfrmDataManager::btnUpdate1_1Click()
{
    if (MsgYesNo(this, QStringLiteral("해당 구성원 자료를 정말 수정하시겠습니까?"))) {
        try {
            UpdateMember(Db(), mstrIdxNo, SimpleValues());
        } catch (const EDataError &e) {
            MsgError(this, e.Message);
            return;
        }
        ReloadMembers();
    }
    SetSimpleAddMode();
}

void TfrmDataManager::CreateMemberInputControls()
{
    pnBody2_2->show();
    btnSearchPostNo2_2->hide();
    qDeleteAll(lblInputMember);
    qDeleteAll(txtInputMember);
    lblInputMember.clear();
    txtInputMember.clear();
    QStringList fields;
    for (const QString &f : MemberUserFields(Db()))
        fields << f.trimmed();
    QWidget *body = pnBody2_2->widget();
    int bottom = 0;
    const QList<TMemberInputPlace> places = LayoutMemberInputs(fields);
    for (int i = 0; i < places.size(); ++i) {
        const TMemberInputPlace &p = places[i];
        if (p.field.contains(QStringLiteral("우편번호")))
            btnSearchPostNo2_2->show();
        auto *label = new QLabel(p.field + QLatin1Char(':'), body);
        label->setFont(QFont(QStringLiteral("돋움"), 9));
        label->setGeometry(p.label.adjusted(0, -3, 0, 3));
        auto *edit = new QLineEdit(body);
        edit->setObjectName(QStringLiteral("txtInputMember%1").arg(i));
        edit->setFrame(false);
        edit->setFont(QFont(QStringLiteral("돋움"), 11));
        edit->setGeometry(p.edit);
        edit->setProperty("hint", p.field);
        edit->setProperty("tag", i + 1);
        label->show();
        edit->show();
        connect(edit, &QLineEdit::returnPressed, this, [this, i] {
            if (i + 1 < txtInputMember.size())
                txtInputMember[i + 1]->setFocus();
            else if (btnAppend2_2->isEnabled())
                btnAppend2_2Click();
            else if (btnUpdate2_2->isEnabled())
                btnUpdate2_2Click();
        });
        lblInputMember << label;
        txtInputMember << edit;
        bottom = std::max(bottom, p.edit.bottom());
    }
    body->resize(660, bottom + 12);
    mbCreateMemberInput = true;
    if (!txtInputMember.isEmpty())
        txtInputMember.first()->setFocus();
}

static bool EnoughInput(const QList<QLineEdit *> &inputs)
{
    int total = 0;
    for (QLineEdit *e : inputs)
        total += e->text().trimmed().size();
    return total >= 2 || (inputs.size() == 1 && total == 1);
}

void TfrmDataManager::btnAppend2_2Click()
{
    if (!EnoughInput(txtInputMember))
        return;
    QList<std::pair<QString, QVariant>> values;
    for (QLineEdit *e : txtInputMember)
        values.push_back({e->property("hint").toString(), e->text().trimmed()});
    try {
        AppendMember(Db(), CurrentGroupId(), values);
    } catch (const EDataError &e) {
        MsgError(this, e.Message);
        return;
    }
    ReloadMembers();
    ClearGeneratedInputs();
    if (!txtInputMember.isEmpty())
        txtInputMember.first()->setFocus();
}

void TfrmDataManager::btnUpdate2_2Click()
{
    if (!EnoughInput(txtInputMember))
        return;
    if (MsgYesNo(this, QStringLiteral("해당 구성원 자료를 정말 수정하시겠습니까?"))) {
        QList<std::pair<QString, QVariant>> values;
        for (QLineEdit *e : txtInputMember)
            values.push_back({e->property("hint").toString(), e->text().trimmed()});
        try {
            UpdateMember(Db(), mstrIdxNo, values);
        } catch (const EDataError &e) {
            MsgError(this, e.Message);
            return;
        }
        ReloadMembers();
    }
    SetGeneratedAddMode();
}

void TfrmDataManager::LoadMember(int row)
{
    if (!mbOpenedDB)
        return;
    if (row < 0 || row >= m_members->rowCount()) {
        ReturnToAddMode();
        return;
    }
    if (m_main.DataBinding().mbSimpleData) {
        if (pgDBControl->currentWidget() != tbData1_1)
            ShowMenuPage(QStringLiteral("1"));
        for (QLineEdit *e : {txtName1_1, txtJon1_1, txtPostNo1_1, txtAddr1_1_1, txtAddr2_1_1})
            e->setEnabled(true);
        mstrIdxNo = m_members->MemberNo(row);
        mstrMemName = m_members->Value(row, QStringLiteral("이름")).toString();
        txtName1_1->setText(mstrMemName);
        txtJon1_1->setText(m_members->Value(row, QStringLiteral("존칭")).toString());
        txtPostNo1_1->setText(m_members->Value(row, QStringLiteral("우편번호")).toString());
        txtAddr1_1_1->setText(m_members->Value(row, QStringLiteral("주소")).toString());
        txtAddr2_1_1->setText(m_members->Value(row, SimpleDetailField(Db())).toString());
        btnAppend1_1->setEnabled(false);
        btnUpdate1_1->setEnabled(true);
        btnSearchPostNo1_1->setEnabled(true);
        lblInfo->show();
        SetSimpleCreationEnabled(false);
        return;
    }
    if (pgDBControl->currentWidget() != tbData2_2)
        ShowMenuPage(QStringLiteral("8"));
    mstrIdxNo = m_members->MemberNo(row);
    bool allEmpty = true;
    for (QLineEdit *e : txtInputMember) {
        const QString v = m_members->Value(row, e->property("hint").toString()).toString();
        e->setText(v);
        allEmpty = allEmpty && v.isEmpty();
    }
    if (allEmpty) {
        btnAppend2_2->setEnabled(true);
        return;
    }
    btnAppend2_2->setEnabled(false);
    btnUpdate2_2->setEnabled(true);
    lblInfo2_2->show();
}

// ---- search, replace, duplicates, formats ---------------------------------------------

void TfrmDataManager::UpdateModeControls3_1()
{
    const bool find = radSearch3_1->isChecked();
    txtChangeWord3_1->setVisible(!find);
    btnChangeAll3_1->setVisible(!find);
    lblRange->setVisible(!find);
    for (QWidget *w : std::initializer_list<QWidget *>{radCurrGroup3_1, radAllGroup3_1, radSelect3_1, radUnSelect3_1})
        w->setVisible(find);
}

void TfrmDataManager::FillFieldBoxes3_1()
{
    const QStringList fields = MemberUserFields(Db());
    for (QComboBox *c : {cmbFieldName3_1, cmbFieldName3_1_2, cmbFieldName3_1_3}) {
        c->clear();
        c->addItems(fields);
        c->setCurrentIndex(fields.isEmpty() ? -1 : 0);
    }
    cmbForm3_1->setCurrentIndex(0);
    UpdateModeControls3_1();
}

void TfrmDataManager::btnSearchAll3_1Click()
{
    if (!NeedsFile())
        return;
    const QString field = cmbFieldName3_1->currentText();
    const QString keyword = txtKeyword3_1->text();
    // Marking changes 선택 only: the members shown and their count stay, and
    // in key order so do their rows.
    const bool sorted = !m_members->OrderField().isEmpty();
    const qlonglong current = sorted ? m_members->MemberNo(CurrentMemberRow()) : -1;
    try {
        MarkByKeyword(Db(), field, keyword, radSelect3_1->isChecked(), radCurrGroup3_1->isChecked() ? CurrentGroupId() : -1);
    } catch (const EDataError &e) {
        MsgError(this, e.Message);
        return;
    }
    m_members->ReloadRows();
    int row = m_members->LocatePrefix(field, keyword);
    if (row < 0 && current >= 0)
        row = m_members->RowOfMember(current);
    if (row >= 0)
        dgMember->setCurrentIndex(m_members->index(row, std::max(0, dgMember->currentIndex().column())));
    MemberRowChanged();
}

void TfrmDataManager::btnChangeAll3_1Click()
{
    if (!NeedsFile())
        return;
    try {
        ReplaceInField(Db(), cmbFieldName3_1->currentText().trimmed(), CurrentGroupId(), txtKeyword3_1->text(),
                       txtChangeWord3_1->text());
    } catch (const EDataError &e) {
        MsgError(this, e.Message);
        return;
    }
    ReloadMembers();
}

void TfrmDataManager::btnCheckData3_1Click()
{
    if (!NeedsFile())
        return;
    try {
        MarkDuplicates(Db(), cmbFieldName3_1_2->currentText(), CurrentGroupId(), radSelect3_1_2->isChecked());
    } catch (const EDataError &e) {
        MsgError(this, e.Message);
        return;
    }
    ReloadMembers();
}

void TfrmDataManager::btnBatchApplyClick()
{
    if (!MsgYesNo(this, QStringLiteral("적용된 값은 되돌 수 없습니다. \r중요한 데이터는 데이터 백업을 먼저 하신 후 적용하시기 바랍니다.\r\r"
                                       "적용을 원하시면 '예' 버튼을\r데이터 파일을 백업하실 경우에는 '아니오'버튼을 클릭해 주십시오.")))
        return;
    if (!NeedsFile())
        return;
    const QString field = cmbFieldName3_1_3->currentText().trimmed();
    if (!IsTextMemberField(Db(), field)) {
        MsgInfo(this, QStringLiteral("선택하신 필드는 문자열 필드가 아닙니다. 문자열 필드에서만 일괄적용이 가능합니다."));
        return;
    }
    const int format = BatchFormatIndex(cmbForm3_1->currentText());
    if (format < 0) {
        MsgInfo(this, QStringLiteral("서식선택 목록에 있는 서식을 선택해 주십시요."));
        return;
    }
    const qlonglong group = CurrentGroupId();
    const QModelIndex gi = dgGroup->currentIndex();
    const QString groupName = gi.isValid() ? m_dm.tbGroup->record(gi.row()).value(FieldGroupName).toString() : QString();
    try {
        RunWithProgress(QStringLiteral("자료 서식 일괄적용"), groupName, m_members->rowCount(),
                        [&] { ApplyBatchFormat(Db(), field, group, format); });
    } catch (const EDataError &e) {
        MsgError(this, e.Message);
    }
    ReloadMembers();
}

// ---- structure ------------------------------------------------------------------------

void TfrmDataManager::FillStructureFields()
{
    lstAllFields3_2->clear();
    lstAllFields3_2->addItems(MemberUserFields(Db()));
}

void TfrmDataManager::UpdateStructurePageButtons()
{
    btnAllFieldDelete3_2->setEnabled(lstAllFields3_2->currentRow() >= 0);
    btnAddFieldCancel3_2->setEnabled(lstAddFields3_2->currentRow() >= 0);
    btnDropFieldCancel3_2->setEnabled(lstDropFields3_2->currentRow() >= 0);
    btnAddField3_2->setEnabled(!txtFieldName3_2->text().trimmed().isEmpty() || chkAddRepeatBox->isChecked());
    btnDBChange3_2->setEnabled(AddFields3_2.Count() > 0 || DropFields3_2.Count() > 0);
}

void TfrmDataManager::btnAllFieldDelete3_2Click()
{
    QListWidgetItem *item = lstAllFields3_2->currentItem();
    if (!item)
        return;
    if (!lstDropFields3_2->findItems(item->text(), Qt::MatchExactly).isEmpty()) {
        MsgInfo(this, QStringLiteral("이미 삭제된 필드입니다. '삭제될 필드' 리스트를 확인하세요."));
    } else {
        auto fi = std::make_shared<TXQFieldInfo>();
        fi->FieldName = item->text();
        DropFields3_2.Add(fi);
        lstDropFields3_2->addItem(item->text());
    }
    UpdateStructurePageButtons();
}

void TfrmDataManager::btnAddField3_2Click()
{
    const QString name = txtFieldName3_2->text().trimmed();
    QStringList current, adding;
    for (int i = 0; i < lstAllFields3_2->count(); ++i)
        current << lstAllFields3_2->item(i)->text();
    for (int i = 0; i < AddFields3_2.Count(); ++i)
        adding << AddFields3_2.FieldNames(i);
    if (!chkAddRepeatBox->isChecked() || !name.isEmpty()) {
        const QString refusal = CheckNewFieldName(name, current, adding);
        if (!refusal.isEmpty()) {
            MsgInfo(this, refusal);
            return;
        }
    }
    auto fi = std::make_shared<TXQFieldInfo>();
    if (chkAddRepeatBox->isChecked()) {
        // Unique against the file's fields and the ones about to be added.
        fi->FieldName = UniqueFieldName(FieldRepeat, current + adding);
        fi->FieldType = QStringLiteral("LONG");
        fi->FieldSize = 50;
    } else {
        fi->FieldName = name;
        fi->FieldType = GetTextToAccessType(cmbFieldType3_2->currentText());
        fi->FieldSize = seFieldSize3_2->value();
    }
    fi->DisplayName = fi->FieldName;
    fi->Visible = true;
    fi->AllowNull = true;
    AddFields3_2.Add(fi);
    lstAddFields3_2->addItem(fi->FieldName);
    txtFieldName3_2->clear();
    UpdateStructurePageButtons();
}

void TfrmDataManager::btnDBChange3_2Click()
{
    const QString question = DropFields3_2.Count() == 0
                                 ? QStringLiteral("자료구조를 변경하시겠습니까?")
                                 : QStringLiteral("지금 자료구조를 변경하시겠습니까?") + QStringLiteral("\r\n")
                                       + QStringLiteral("기존 필드를 삭제하면 삭제된 필드는 되돌릴 수 없습니다.");
    if (MsgYesNoCancel(this, question) != 1)
        return;
    TMainDataBinding &b = m_main.DataBinding();
    const QString file = b.mstrCurrentMDBFile;
    const qlonglong group = CurrentGroupId();
    m_members->Clear();
    try {
        m_dm.ModifyDB(AddFields3_2, DropFields3_2);
    } catch (const EDataError &e) {
        // All or nothing: the file and both lists stay as they were.
        MsgError(this, e.Message);
        GroupChanged();
        return;
    }
    m_main.CloseActiveMember();
    m_dm.tbGroup->clear();
    m_dm.tbMember->clear();
    mnGroupID = static_cast<int>(group);
    try {
        m_dm.OpenDataDB(file);
    } catch (const EDataError &e) {
        MsgError(this, e.Message);
        return;
    }
    DBConnectAndDisp();
    ResetStructurePage();
    chkAddRepeatBox->setChecked(false);
    ShowMenuPage(QStringLiteral("8"));
}

void TfrmDataManager::ResetStructurePage()
{
    AddFields3_2.Clear();
    DropFields3_2.Clear();
    lstAddFields3_2->clear();
    lstDropFields3_2->clear();
    FillStructureFields();
    UpdateStructurePageButtons();
    mbCreateMemberInput = false;
}

// ---- label design and closing ----------------------------------------------------------

void TfrmDataManager::btnLBLDesign5_1Click()
{
    if (!mbOpenedDB) {
        if (!m_members->Active()) {
            MsgInfo(this, kNeedFile);
            return;
        }
        mbOpenedDB = true;
        SetNavigatorEnabled(true);
    }
    mnExitState = 1;
    m_main.SetRepeatByField(HasMemberField(Db(), FieldRepeat) ? 1 : 0);
    done(QDialog::Accepted);
}

bool TfrmDataManager::FormCloseQuery()
{
    TMainDataBinding &b = m_main.DataBinding();
    if (!mbOpenedDB) {
        b.mnDataFormExitState = mnExitState;
        return true;
    }
    if (mnExitState == 0 && mbShowDataRangeForm) {
        const int answer = MsgYesNoCancel(this, QStringLiteral("라벨 작업을 하지 않고 자료입력창을 종료하시겠습니까?"));
        if (answer == 1) {
            b.mnDataFormExitState = 0;
            m_main.CloseData();
            return true;
        }
        if (answer != 2)
            return false;
        mnExitState = 1;
    }
    b.mnDataFormExitState = mnExitState;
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
        const bool carriedOn = m_main.LabelDesignHandOver(mnCurrCnt, b.mbSimpleData, rbNewDesign->isChecked());
        if (mnExitState == 1 && carriedOn) {
            b.mnCurrentSelectMode = mnSelectMode;
            b.mstrCurrentIndexField = m_dm.tbMemberIndexFieldNames();
            m_main.OpenActiveMember(mnSelectMode, mnGroupID, b.mstrCurrentIndexField);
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
    // FormClose
    mbOpenedDB = false;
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
    AddFields3_2.Clear();
    DropFields3_2.Clear();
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
        if (mbOpenedDB) {
            if (m_main.DataBinding().mbSimpleData) {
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
