/*
 * Finds Korean postal codes on two pages and hands back the chosen row as a code or an address.
 * One page runs planned queries on the data module's own table; the other checks the input, posts
 * it to a configured web service and fills a grid from the reply. ZipCode and Address read the
 * current row of the page on show, so a caller can use them after the dialog has closed and before
 * it is destroyed. The page and search kind are loaded from the registry on each show and stored
 * whenever the dialog finishes, on Cancel as well.
 */
#include "ZipCodeDialog.h"

#include "DataModule.h"
#include "ModalRunner.h"
#include "Registry.h"
#include "uCommon.h"
#include "postal/LocalZipPlan.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlRecord>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Returns the widget with its own type, so a control can be created, named and assigned in one
// expression.
template <class W>
W *Named(W *w, const char *name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

const QString kNoInternet = QStringLiteral("인터넷 연결 후 사용해주세요");
// First entry of both province boxes. ProvinceChanged and chkAddr compare with this text to tell
// that no single province was chosen.
const QString kAllProvinces = QStringLiteral("전국");
// Serves as the first entry of cbb_Si and as the mark for "no district chosen"; chkAddr and
// SiChanged depend on the texts being identical.
const QString kNoDistrict = QStringLiteral("구군시");
const QString kSejong = QStringLiteral("세종특별자치시");

} // namespace

// The boxes are filled before any signal is connected, so building the dialog starts no search and
// no request.
TfrmZipCode::TfrmZipCode(TfrmDM &dm, QWidget *parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("frmZipCode"));
    setWindowTitle(QStringLiteral("우편번호 검색"));
    setFixedSize(602, 632);
    auto *root = new QVBoxLayout(this);
    pcZipCode = Named(new QTabWidget(this), "pcZipCode");
    root->addWidget(pcZipCode, 1);

    // Page 0: the catalogue's parcel-number table.
    auto *p0 = new QWidget;
    auto *g0 = new QGridLayout(p0);
    cbGubun = Named(new QComboBox(p0), "cbGubun");
    cbGubun->addItems({QStringLiteral("우편번호"), QStringLiteral("주소[동]")});
    // No kind is chosen at first. The index -1 lets the page-change handler below recognise a page
    // 0 that has not been set up yet.
    cbGubun->setCurrentIndex(-1);
    lbKeyword = Named(new QLabel(QStringLiteral("읍/면/동:"), p0), "lbKeyword");
    edKeyword = Named(new QLineEdit(p0), "edKeyword");
    cmbAddr1 = Named(new QComboBox(p0), "cmbAddr1");
    // These names are bound as they stand to the SI column in ProvinceChanged, so they must match
    // the table's short spelling; cbb_Do on the other page lists full names.
    cmbAddr1->addItems({kAllProvinces, QStringLiteral("서울"), QStringLiteral("부산"), QStringLiteral("대구"), QStringLiteral("인천"),
                        QStringLiteral("광주"), QStringLiteral("대전"), QStringLiteral("울산"), QStringLiteral("강원"), QStringLiteral("경기"),
                        QStringLiteral("경남"), QStringLiteral("경북"), QStringLiteral("세종"), QStringLiteral("전남"), QStringLiteral("전북"),
                        QStringLiteral("제주"), QStringLiteral("충남"), QStringLiteral("충북")});
    cmbAddr2 = Named(new QComboBox(p0), "cmbAddr2");
    cmbAddr2->addItem(QStringLiteral("전체"));
    AdvGlowButton1 = Named(new QPushButton(QStringLiteral("검색"), p0), "AdvGlowButton1");
    DBGrid1 = Named(new QTableView(p0), "DBGrid1");
    // The grid shows the data module's query directly, so a search needs no copying, and the rows
    // stay there after the dialog has closed.
    DBGrid1->setModel(m_dm.qrZipCode);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g0->addWidget(new QLabel(QStringLiteral("검색구분"), p0), 0, 0);
    g0->addWidget(cbGubun, 0, 1);
    g0->addWidget(lbKeyword, 0, 2);
    g0->addWidget(edKeyword, 0, 3);
    g0->addWidget(cmbAddr1, 1, 0, 1, 2);
    g0->addWidget(cmbAddr2, 1, 2);
    g0->addWidget(AdvGlowButton1, 1, 3);
    g0->addWidget(DBGrid1, 2, 0, 1, 4);
    pcZipCode->addTab(p0, QStringLiteral("지번명 우편번호 검색"));

    // Page 1: the road-name web service.
    auto *p1 = new QWidget;
    auto *v1 = new QVBoxLayout(p1);
    auto *top = new QHBoxLayout;
    cbb_STATE = Named(new QComboBox(p1), "cbb_STATE");
    cbb_STATE->addItems({QStringLiteral("도로명 검색"), QStringLiteral("상세주소검색"), QStringLiteral("전체주소검색")});
    btnSearch = Named(new QPushButton(QStringLiteral("검색"), p1), "btnSearch");
    top->addWidget(new QLabel(QStringLiteral("검색구분"), p1));
    top->addWidget(cbb_STATE);
    top->addStretch(1);
    top->addWidget(btnSearch);
    v1->addLayout(top);
    m_inputRow = new QWidget(p1);
    auto *row = new QHBoxLayout(m_inputRow);
    row->setContentsMargins(0, 0, 0, 0);
    edRoadName = Named(new QLineEdit(m_inputRow), "edRoadName");
    edRoadName->setPlaceholderText(QStringLiteral("도로명만 입력하세요"));
    cbb_Do = Named(new QComboBox(m_inputRow), "cbb_Do");
    cbb_Do->addItems({kAllProvinces, QStringLiteral("서울특별시"), QStringLiteral("부산광역시"), QStringLiteral("대구광역시"),
                      QStringLiteral("인천광역시"), QStringLiteral("광주광역시"), QStringLiteral("대전광역시"), QStringLiteral("울산광역시"),
                      kSejong, QStringLiteral("경기도"), QStringLiteral("강원도"), QStringLiteral("충청북도"), QStringLiteral("충청남도"),
                      QStringLiteral("전라북도"), QStringLiteral("전라남도"), QStringLiteral("경상북도"), QStringLiteral("경상남도"),
                      QStringLiteral("제주특별자치도")});
    cbb_Si = Named(new QComboBox(m_inputRow), "cbb_Si");
    cbb_Si->addItem(kNoDistrict);
    edt_Dong = Named(new QLineEdit(m_inputRow), "edt_Dong");
    edt_Dong->setPlaceholderText(QStringLiteral("도로명 입력"));
    edt_Jibeon = Named(new QLineEdit(m_inputRow), "edt_Jibeon");
    edt_Jibeon->setPlaceholderText(postal::kNumberPlaceholder);
    edt_LogAddr = Named(new QLineEdit(m_inputRow), "edt_LogAddr");
    // One row holds the inputs of all three search kinds; Page1KindChanged shows those that belong
    // to the current one.
    for (QWidget *w : std::initializer_list<QWidget *>{edRoadName, edt_LogAddr, cbb_Do, cbb_Si, edt_Dong, edt_Jibeon})
        row->addWidget(w);
    v1->addWidget(m_inputRow);
    Res_Grid = Named(new QTableWidget(0, 3, p1), "Res_Grid");
    Res_Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Res_Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Res_Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Res_Grid->verticalHeader()->hide();
    Res_Grid->horizontalHeader()->setStretchLastSection(true);
    v1->addWidget(Res_Grid, 1);
    pnl_Prog = Named(new QLabel(QStringLiteral("검색중입니다. 잠시만 기다려주세요."), p1), "pnl_Prog");
    pnl_Prog->setAlignment(Qt::AlignCenter);
    pnl_Prog->setFrameShape(QFrame::Box);
    pnl_Prog->hide();
    v1->addWidget(pnl_Prog);
    pcZipCode->addTab(p1, QStringLiteral("도로명 우편번호 검색"));
    ClearGrid();

    auto *bottom = new QHBoxLayout;
    rbZipCode = Named(new QRadioButton(QStringLiteral("우편번호"), this), "rbZipCode");
    rbAddress = Named(new QRadioButton(QStringLiteral("주소"), this), "rbAddress");
    rbZipCode->setChecked(true);
    btnCopytoClip = Named(new QPushButton(QStringLiteral("클립보드로 복사"), this), "btnCopytoClip");
    btnOK = Named(new QPushButton(QStringLiteral("확인"), this), "btnOK");
    btnCancel = Named(new QPushButton(QStringLiteral("취소"), this), "btnCancel");
    for (QWidget *w : std::initializer_list<QWidget *>{rbZipCode, rbAddress, btnCopytoClip})
        bottom->addWidget(w);
    bottom->addStretch(1);
    bottom->addWidget(btnOK);
    bottom->addWidget(btnCancel);
    root->addLayout(bottom);

    // These three wait for a province: DoChanged and SiChanged enable them step by step.
    for (QWidget *w : std::initializer_list<QWidget *>{cbb_Si, edt_Dong, edt_Jibeon})
        ObjEnabled(w, false);

    connect(cbGubun, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { Page0KindChanged(); });
    connect(cmbAddr1, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { ProvinceChanged(); });
    connect(AdvGlowButton1, &QPushButton::clicked, this, [this] { FindLocalZipCode(); });
    // Focus moves to the results after the search, so a second Return reaches eventFilter and
    // accepts the selected row.
    connect(edKeyword, &QLineEdit::returnPressed, this, [this] {
        FindLocalZipCode();
        DBGrid1->setFocus();
    });
    connect(cbb_STATE, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { Page1KindChanged(); });
    // The activated signal comes from the user's choice alone. DoChanged clears, refills and
    // resets cbb_Si in code, and that must not run SiChanged.
    connect(cbb_Do, qOverload<int>(&QComboBox::activated), this, [this] { DoChanged(); });
    connect(cbb_Si, qOverload<int>(&QComboBox::activated), this, [this] { SiChanged(); });
    connect(btnSearch, &QPushButton::clicked, this, [this] { GetPostAddr(); });
    // Return in an empty edRoadName is ignored without a message. From the other fields it always
    // goes on to GetPostAddr, where chkAddr names what is missing.
    for (QLineEdit *e : {edRoadName, edt_Dong, edt_Jibeon, edt_LogAddr})
        connect(e, &QLineEdit::returnPressed, this, [this, e] {
            if (e != edRoadName || !e->text().isEmpty())
                GetPostAddr();
        });
    // A dialog that opened on page 1 still has cbGubun at -1; the first change to page 0 then
    // selects entry 1, the address search.
    connect(pcZipCode, &QTabWidget::currentChanged, this, [this](int page) {
        if (page == 0 && cbGubun->currentIndex() < 0)
            cbGubun->setCurrentIndex(1);
    });
    connect(DBGrid1, &QTableView::doubleClicked, this, &QDialog::accept);
    connect(Res_Grid, &QTableWidget::cellDoubleClicked, this, &QDialog::accept);
    DBGrid1->installEventFilter(this);
    Res_Grid->installEventFilter(this);
    connect(btnCopytoClip, &QPushButton::clicked, this, [this] { CopyToClipboard(); });
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmZipCode::~TfrmZipCode()
{
    // The catalogue's query outlives the dialog; its grid does not.
    DBGrid1->setModel(nullptr);
}

// Handles combo boxes and line edits and ignores other widgets. Both palette roles are set so that
// one routine serves either kind: a line edit paints its field with Base, while a combo box may
// use Button.
void TfrmZipCode::ObjEnabled(QWidget *w, bool enabled)
{
    if (!qobject_cast<QComboBox *>(w) && !qobject_cast<QLineEdit *>(w))
        return;
    w->setEnabled(enabled);
    QPalette p = w->palette();
    p.setColor(QPalette::Base, enabled ? QColor(Qt::white) : QColor(128, 128, 128));
    p.setColor(QPalette::Button, enabled ? QColor(Qt::white) : QColor(128, 128, 128));
    w->setPalette(p);
}

bool TfrmZipCode::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == DBGrid1 || watched == Res_Grid) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Return and the keypad's Enter both accept. The event ends here, since passing it on
            // could let the dialog click one of its auto-default buttons as well.
            accept();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Runs on each show, so a dialog that is shown again picks up the settings stored last.
void TfrmZipCode::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    LoadZipCodeSettings();
}

// OK, Cancel, Escape and the window's close button all end in this method, which makes it the one
// place to save. Saving comes before the base call, which hides the dialog.
void TfrmZipCode::done(int r)
{
    SaveZipCodeSettings();
    QDialog::done(r);
}

void TfrmZipCode::LoadZipCodeSettings()
{
    TRegistry reg;
    reg.OpenKey(ProgramRegKey, true);
    // Missing values are written first, so later reads find them. The default kind depends on the
    // page: 0 for page 1 and 1 for page 0.
    if (!reg.ValueExists(QStringLiteral("ZipCodeGubun")))
        reg.WriteInteger(QStringLiteral("ZipCodeGubun"), 1);
    // A stored 0 means page 0; any other number counts as page 1.
    const int page = reg.ReadInteger(QStringLiteral("ZipCodeGubun"), 1) == 0 ? 0 : 1;
    pcZipCode->setCurrentIndex(page);
    if (!reg.ValueExists(QStringLiteral("ZipCodeSearchGubun")))
        reg.WriteInteger(QStringLiteral("ZipCodeSearchGubun"), page == 1 ? 0 : 1);
    const int kind = reg.ReadInteger(QStringLiteral("ZipCodeSearchGubun"), 0);
    QComboBox *box = page == 0 ? cbGubun : cbb_STATE;
    // The handler is called by hand below. Without the block it would run twice when the index
    // changes, and without that call not at all when the index stays the same.
    const QSignalBlocker block(box);
    // The stored kind is shared by both pages, whose boxes differ in length: cbGubun has two
    // entries and cbb_STATE three. A stored 2 is therefore valid on page 1 and becomes 0 on page
    // 0.
    box->setCurrentIndex(kind >= 0 && kind < box->count() ? kind : 0);
    if (page == 0)
        Page0KindChanged();
    else
        Page1KindChanged();
}

void TfrmZipCode::SaveZipCodeSettings()
{
    TRegistry reg;
    if (!reg.OpenKey(ProgramRegKey, true))
        return;
    const int page = pcZipCode->currentIndex();
    reg.WriteInteger(QStringLiteral("ZipCodeGubun"), page);
    // Just the kind of the page on show is stored, so the choice on the other page is not
    // remembered. A box without a choice has index -1, which is saved as 0.
    reg.WriteInteger(QStringLiteral("ZipCodeSearchGubun"), std::max(0, (page == 0 ? cbGubun : cbb_STATE)->currentIndex()));
}

void TfrmZipCode::Page0KindChanged()
{
    edKeyword->setFocus();
    // An index of -1 counts as the address search here, just as it does in FindLocalZipCode.
    const bool code = cbGubun->currentIndex() == 0;
    lbKeyword->setText(code ? QStringLiteral("우편번호:") : QStringLiteral("읍/면/동:"));
    // A lower limit also cuts text that is already there: changing to the code search keeps the
    // first 7 characters of a longer keyword. 32767 is the default limit of QLineEdit.
    edKeyword->setMaxLength(code ? 7 : 32767);
}

// Shows the inputs of the chosen kind. Hidden fields keep their text, so going back to a kind
// brings its input back. For kind 1 the focus stays where it was.
void TfrmZipCode::Page1KindChanged()
{
    const int kind = cbb_STATE->currentIndex();
    edRoadName->setVisible(kind == 0);
    edt_LogAddr->setVisible(kind == 2);
    for (QWidget *w : std::initializer_list<QWidget *>{cbb_Do, cbb_Si, edt_Dong, edt_Jibeon})
        w->setVisible(kind == 1);
    if (kind == 0)
        edRoadName->setFocus();
    else if (kind == 2)
        edt_LogAddr->setFocus();
}

// Refills the district box for the chosen province. "전체" is put in first each time, and for "전국"
// it remains the sole entry, since districts are listed for one province at a time.
void TfrmZipCode::ProvinceChanged()
{
    const QString p = cmbAddr1->currentText().trimmed();
    cmbAddr2->clear();
    cmbAddr2->addItem(QStringLiteral("전체"));
    if (p == kAllProvinces)
        return;
    // Grouping gives each district once, however many rows of the table belong to it. The province
    // is bound as a parameter and not written into the text.
    m_dm.qrZipCode2->SQL = {QStringLiteral("SELECT GU FROM TAZIP"), QStringLiteral("WHERE SI = :si"), QStringLiteral("GROUP BY GU")};
    m_dm.qrZipCode2->Params = {{QStringLiteral(":si"), p}};
    try {
        m_dm.qrZipCode2->Open();
        for (int r = 0; r < m_dm.qrZipCode2->rowCount(); ++r)
            cmbAddr2->addItem(m_dm.qrZipCode2->record(r).value(0).toString().trimmed());
        m_dm.qrZipCode2->Close();
    } catch (const EDataError &e) {
        // A database error leaves the box usable with "전체" and whatever districts had been added
        // by then.
        MsgError(this, e.Message);
    }
}

// Runs the planned queries in order and stays with the first that returns rows. If none does, the
// last one remains open with an empty result.
void TfrmZipCode::FindLocalZipCode()
{
    TZipCodeQuery &q = *m_dm.qrZipCode;
    // Closed before anything else, so a rejected code or a failed query cannot leave the rows of
    // an earlier search on show.
    q.Close();
    const postal::TLocalZipPlan plan = postal::LocalZipCodePlan(cbGubun->currentIndex() == 0 ? 0 : 1, edKeyword->text(),
                                                                cmbAddr1->currentText(), cmbAddr2->currentText());
    if (plan.badCode) {
        MsgInfo(this, postal::kBadZipCodeText);
        edKeyword->setEnabled(true);
        edKeyword->setFocus();
        return;
    }
    try {
        for (const postal::TLocalZipAttempt &a : plan.attempts) {
            q.SQL = a.sql;
            q.Params = a.params;
            q.Open();
            // The query loads its rows in batches and rowCount counts those loaded so far.
            // Fetching the rest puts the complete result in the grid and within the range that
            // ZipCode and Address check.
            while (q.canFetchMore())
                q.fetchMore();
            // If the first attempt finds 0 rows and the second 12, a third is not run.
            if (q.rowCount() > 0)
                break;
        }
    } catch (const EDataError &e) {
        q.Close();
        MsgError(this, e.Message);
        return;
    }
    // Selecting the first row means OK returns a result without a further click.
    if (q.rowCount() > 0)
        DBGrid1->selectRow(0);
    DBGrid1->resizeColumnsToContents();
}

// Sets owner, caption and text and leaves the rest of the request at its defaults. It goes through
// ModalRunner like the dialogs that the wizard runs.
void TfrmZipCode::Plain(const QString &text)
{
    MessageRequest r;
    r.owner = this;
    r.caption = QStringLiteral("Plakato 8");
    r.text = text;
    ModalRunner::Current().RunMessage(r);
}

// Checks the input for one search kind and stops at the first gap, naming it and putting the focus
// on that field. For kind 1 the order follows the order in which the fields are enabled: province,
// district, road. The number in edt_Jibeon is not checked, so a search without it passes.
bool TfrmZipCode::chkAddr(int nQry)
{
    switch (nQry) {
    case 0:
        if (edRoadName->text().isEmpty()) {
            Plain(QStringLiteral("도로명을 입력하세요!"));
            edRoadName->setFocus();
            return false;
        }
        return true;
    case 1:
        if (cbb_Do->currentText() == kAllProvinces) {
            Plain(QStringLiteral("시도를 입력하세요!"));
            cbb_Do->setFocus();
            return false;
        }
        // A district still at "구군시" is no district, except where the
        // province has none.
        if (cbb_Do->currentText() != kSejong && (cbb_Si->currentText() == kNoDistrict || cbb_Si->currentText() == QStringLiteral("전체"))) {
            Plain(QStringLiteral("시구군을 입력하세요!"));
            cbb_Si->setFocus();
            return false;
        }
        if (edt_Dong->text().isEmpty()) {
            Plain(QStringLiteral("도로명을 입력하세요!"));
            edt_Dong->setFocus();
            return false;
        }
        return true;
    case 2:
        if (edt_LogAddr->text().isEmpty()) {
            Plain(QStringLiteral("주소명을 입력하세요!"));
            edt_LogAddr->setFocus();
            return false;
        }
        return true;
    // An unknown kind, such as the -1 of a box without a choice, is refused, so no request is sent
    // for it.
    default:
        return false;
    }
}

// Leaves one blank row whose cells hold no items. ZipCode and Address therefore have to expect a
// null item even when a row is current.
void TfrmZipCode::ClearGrid()
{
    Res_Grid->clearContents();
    Res_Grid->setRowCount(1);
    Res_Grid->setHorizontalHeaderLabels({QStringLiteral("순번"), QStringLiteral("우편번호"), QStringLiteral("도로명 주소")});
}

void TfrmZipCode::SetGrid(const QVector<postal::TZipRow> &rows)
{
    Res_Grid->clearContents();
    Res_Grid->setRowCount(0);
    Res_Grid->setHorizontalHeaderLabels({QStringLiteral("순번"), QStringLiteral("우편번호"), QStringLiteral("도로명 주소")});
    for (const postal::TZipRow &r : rows) {
        const int at = Res_Grid->rowCount();
        Res_Grid->insertRow(at);
        // The row index starts at 0 and the shown number at 1. The grid takes ownership of the
        // items, so they are not deleted here.
        Res_Grid->setItem(at, 0, new QTableWidgetItem(QString::number(at + 1)));
        Res_Grid->setItem(at, 1, new QTableWidgetItem(r.code));
        Res_Grid->setItem(at, 2, new QTableWidgetItem(r.address));
    }
    // An empty reply ends in the same one-row state as a cleared grid; otherwise the first row is
    // selected, ready for OK.
    if (Res_Grid->rowCount() == 0)
        ClearGrid();
    else
        Res_Grid->selectRow(0);
}

// Locks the search controls, the page tabs, OK and the copy button while a request runs; Cancel is
// left out and stays usable. Disabling m_inputRow as a whole keeps each field's own state, so a
// district box that was still locked before the request is locked again afterwards.
void TfrmZipCode::SetBusy(bool busy)
{
    pnl_Prog->setVisible(busy);
    for (QWidget *w : std::initializer_list<QWidget *>{cbb_STATE, m_inputRow, btnSearch, pcZipCode->tabBar(), btnOK, btnCopytoClip})
        w->setEnabled(!busy);
}

// The checks run in a fixed order: server settings, network, then input. Each of them returns
// before the grid is touched, so the earlier results stay visible until a query is built.
void TfrmZipCode::GetPostAddr()
{
    const postal::TZipCodeServer server = postal::LoadZipCodeServer();
    if (!server.Configured()) {
        MsgWarning(this, postal::kNoServerText);
        return;
    }
    if (!IsInternetAvailable()) {
        MsgWarning(this, kNoInternet);
        return;
    }
    const int kind = cbb_STATE->currentIndex();
    if (!chkAddr(kind))
        return;
    postal::TRoadQueryInput in;
    in.kind = kind;
    // The road name has a different field for kind 0 than for the others. The remaining fields are
    // copied whatever the kind, hidden or not, and GetQry gets the kind along with them.
    in.road = kind == 0 ? edRoadName->text() : edt_Dong->text();
    in.province = cbb_Do->currentText();
    in.district = cbb_Si->currentText();
    in.number = edt_Jibeon->text();
    in.wholeAddress = edt_LogAddr->text();
    const QString query = postal::GetQry(in);
    // GetQry reports unusable input as the text "err". The grid is cleared then, so that old rows
    // are not taken for the answer.
    if (query == QStringLiteral("err")) {
        if (kind == 2)
            Plain(QStringLiteral("주소 입력 오류입니다.!"));
        ClearGrid();
        return;
    }
    SetBusy(true);
    const postal::TPostReply reply = postal::PostZipCodeForm(server, postal::kQueryPath, QStringLiteral("query"), query, PostOptions);
    // Unlocked before the reply is examined, so the controls are usable again whichever branch
    // follows.
    SetBusy(false);
    if (!reply.ok()) {
        ClearGrid();
        // A cancelled request clears the grid like a failed one but brings no warning.
        if (reply.status != postal::TPostStatus::Cancelled)
            MsgWarning(this, postal::kUnstableText);
        return;
    }
    SetGrid(postal::DialogRows(reply.text));
}

void TfrmZipCode::DoChanged()
{
    const QString province = cbb_Do->currentText();
    cbb_Si->clear();
    // The box is reset before the request is sent. If the request fails, this entry alone remains,
    // and chkAddr keeps refusing the search for a province that needs a district.
    cbb_Si->addItem(kNoDistrict);
    const postal::TZipCodeServer server = postal::LoadZipCodeServer();
    if (!server.Configured()) {
        MsgWarning(this, postal::kNoServerText);
    } else {
        SetBusy(true);
        const postal::TPostReply reply =
            postal::PostZipCodeForm(server, postal::kDistrictPath, QStringLiteral("name"), province, PostOptions);
        SetBusy(false);
        if (reply.ok())
            cbb_Si->addItems(postal::DistrictNames(reply.text));
        else if (reply.status != postal::TPostStatus::Cancelled)
            MsgWarning(this, postal::kUnstableText);
    }
    cbb_Si->setCurrentIndex(0);
    if (province != kAllProvinces)
        ObjEnabled(cbb_Si, true);
    // This province has no district to pick, so SiChanged cannot be relied on to open the road and
    // number fields; they are enabled here.
    if (province == kSejong) {
        ObjEnabled(edt_Dong, true);
        ObjEnabled(edt_Jibeon, true);
    }
}

void TfrmZipCode::SiChanged()
{
    // The placeholder entry opens nothing. Once a real entry has been chosen, the road and number
    // fields can be filled in.
    if (cbb_Si->currentText() != kNoDistrict) {
        ObjEnabled(edt_Dong, true);
        ObjEnabled(edt_Jibeon, true);
    }
}

// Returns the code of the current row on the page on show, or an empty string when there is none.
QString TfrmZipCode::ZipCode() const
{
    if (pcZipCode->currentIndex() == 1) {
        const int r = Res_Grid->currentRow();
        // The blank row left by ClearGrid can be current but has no item, so the pointer is tested
        // as well as the row.
        const QTableWidgetItem *code = r >= 0 ? Res_Grid->item(r, 1) : nullptr;
        return code ? code->text() : QString();
    }
    const TZipCodeQuery &q = *m_dm.qrZipCode;
    const int r = DBGrid1->currentIndex().row();
    // A failed search leaves the query closed, and a grid without a current cell reports row -1;
    // both give an empty code. The upper bound keeps record() within the loaded rows.
    if (!q.Active() || r < 0 || r >= q.rowCount())
        return {};
    QString zip, address;
    qrZipCodeCalcFields(q.record(r), zip, address);
    return zip;
}

QString TfrmZipCode::Address() const
{
    if (pcZipCode->currentIndex() == 1) {
        const int r = Res_Grid->currentRow();
        const QTableWidgetItem *code = r >= 0 ? Res_Grid->item(r, 1) : nullptr;
        const QTableWidgetItem *address = r >= 0 ? Res_Grid->item(r, 2) : nullptr;
        // On the web page an address counts just when a code stands beside it, so a row with an
        // empty code gives an empty string.
        return code && !code->text().isEmpty() && address ? address->text() : QString();
    }
    const TZipCodeQuery &q = *m_dm.qrZipCode;
    const int r = DBGrid1->currentIndex().row();
    if (!q.Active() || r < 0 || r >= q.rowCount())
        return {};
    const QSqlRecord rec = q.record(r);
    // For the address search the text is joined from the three columns with single spaces: "서울",
    // "강남구" and "역삼동" give "서울 강남구 역삼동". For a search by code the calculated address is returned.
    if (cbGubun->currentIndex() == 1)
        return rec.value(QStringLiteral("SI")).toString() + QLatin1Char(' ') + rec.value(QStringLiteral("GU")).toString()
               + QLatin1Char(' ') + rec.value(QStringLiteral("DONG")).toString();
    QString zip, address;
    qrZipCodeCalcFields(rec, zip, address);
    return address;
}

void TfrmZipCode::CopyToClipboard()
{
    // The two radio buttons exclude each other, so testing one is enough. With no row chosen the
    // text is empty, and it still replaces what the clipboard held.
    QApplication::clipboard()->setText(rbAddress->isChecked() ? Address() : ZipCode());
}
