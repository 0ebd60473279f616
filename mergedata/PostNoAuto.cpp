/*
 * Drives a modal search in which a checked address field, a search mode and the member keys go
 * into the detection engine, and its results come back through hooks as grid rows, progress and a
 * summary. SetMembers has to supply the database, keys and field names before a search can find
 * anything. Run works on the calling thread and pumps events between records, so clicks and close
 * requests arrive while it is still on the stack; they set flags instead of destroying the window.
 * When the engine returns, the rows are kept in m_rows, and a click on an undecided row offers its
 * candidates from there.
 */
#include "PostNoAuto.h"

#include "DataManagerWidgets.h"
#include "DataModule.h"
#include "uCommon.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QCursor>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const QString kStartHint = QStringLiteral("우편번호 검색을 위한 주소 필드를 선택한 후, '검색 시작' 버튼을 클릭하세요.");
const QString kChoiceHint = QStringLiteral("'주소선택'으로 표시된 주소는 해당 레코드를 클릭하여 우편번호를 선택 해 주십시오.");

// The flags leave out Qt::ItemIsEditable, so a cell can be selected but not typed into; a code
// changes through the candidate menu instead.
QTableWidgetItem *Cell(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

} // namespace

using dmui::Named;

TfrmPostNoAuto::TfrmPostNoAuto(TfrmDM &dm, QWidget *parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("frmPostNoAuto"));
    setWindowTitle(QStringLiteral("우편번호 자동 검출"));
    setFixedSize(815, 752);
    auto *lay = new QVBoxLayout(this);

    auto *top = new QHBoxLayout;
    rlstAddress = Named(new QListWidget(this), "rlstAddress");
    rlstAddress->setFixedHeight(150);
    top->addWidget(rlstAddress, 1);
    auto *side = new QVBoxLayout;
    rbJibeon = Named(new QRadioButton(QStringLiteral("지번명 우편번호 검색"), this), "rbJibeon");
    rbRoadName = Named(new QRadioButton(QStringLiteral("도로명 우편번호 검색"), this), "rbRoadName");
    auto *modes = new QButtonGroup(this);
    modes->addButton(rbJibeon);
    modes->addButton(rbRoadName);
    rbJibeon->setChecked(true);
    btnSearch = Named(new QPushButton(QStringLiteral("검색 시작"), this), "btnSearch");
    auto *note = new QLabel(postal::kNoFieldText, this);
    note->setWordWrap(true);
    for (QWidget *w : std::initializer_list<QWidget *>{rbJibeon, rbRoadName, btnSearch, note})
        side->addWidget(w);
    top->addLayout(side, 1);
    lay->addLayout(top);

    pnProgress = Named(new QWidget(this), "pnProgress");
    auto *prog = new QGridLayout(pnProgress);
    pgTotal = Named(new QProgressBar(pnProgress), "pgTotal");
    pgCurr = Named(new QProgressBar(pnProgress), "pgCurr");
    lblCount = Named(new QLabel(pnProgress), "lblCount");
    lblResult = Named(new QLabel(pnProgress), "lblResult");
    prog->addWidget(new QLabel(QStringLiteral("전체:"), pnProgress), 0, 0);
    prog->addWidget(pgTotal, 0, 1);
    prog->addWidget(lblCount, 0, 2);
    prog->addWidget(pgCurr, 1, 1);
    prog->addWidget(lblResult, 2, 0, 1, 3);
    pnProgress->hide();
    lay->addWidget(pnProgress);

    sgDsp = Named(new QTableWidget(0, 3, this), "sgDsp");
    sgDsp->setHorizontalHeaderLabels({QStringLiteral("원본 주소"), QStringLiteral("우편번호"), QStringLiteral("검색 결과")});
    sgDsp->setColumnWidth(0, 574);
    sgDsp->setColumnWidth(1, 102);
    sgDsp->setColumnWidth(2, 129);
    sgDsp->verticalHeader()->hide();
    sgDsp->setSelectionMode(QAbstractItemView::SingleSelection);
    lay->addWidget(sgDsp, 1);

    auto *buttons = new QHBoxLayout;
    btnApply = Named(new QPushButton(QStringLiteral("적용"), this), "btnApply");
    btnCancel = Named(new QPushButton(QStringLiteral("취소"), this), "btnCancel");
    // Nothing can be applied before a search: SetRunning(false), at the end of Run, is what
    // enables this button.
    btnApply->setEnabled(false);
    buttons->addStretch();
    buttons->addWidget(btnApply);
    buttons->addWidget(btnCancel);
    lay->addLayout(buttons);
    sbInform = Named(new QLabel(this), "sbInform");
    sbInform->setFrameShape(QFrame::StyledPanel);
    lay->addWidget(sbInform);
    pmSelectPostNo = Named(new QMenu(this), "pmSelectPostNo");

    connect(btnSearch, &QPushButton::clicked, this, [this] { btnSearchClick(); });
    // The result flag is set before accept() closes the dialog, so a caller reading mbResult
    // afterwards finds it in place.
    connect(btnApply, &QPushButton::clicked, this, [this] {
        mbResult = true;
        accept();
    });
    // This goes to the class's own reject(), which during a run asks for a stop instead of
    // closing.
    connect(btnCancel, &QPushButton::clicked, this, [this] { reject(); });
    // One field at a time: a check mark clears the others.
    connect(rlstAddress, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
        // Clearing a mark needs no action. The user may take away the last one, and AddressField()
        // then returns an empty string.
        if (item->checkState() != Qt::Checked)
            return;
        const QSignalBlocker block(rlstAddress);
        for (int i = 0; i < rlstAddress->count(); ++i)
            if (rlstAddress->item(i) != item)
                rlstAddress->item(i)->setCheckState(Qt::Unchecked);
    });
    connect(sgDsp, &QTableWidget::cellPressed, this, [this](int row, int) { mnSelectedRow = row; });
    // popup() expects screen coordinates, which QCursor::pos() gives.
    connect(sgDsp, &QTableWidget::cellClicked, this, [this](int row, int) { ShowCandidates(row, QCursor::pos()); });
}

TfrmPostNoAuto::~TfrmPostNoAuto() = default;

// Grid row i stands for m_keys[i], so the order of the keys is the order of the display. The field
// list is rebuilt with no mark set; showEvent chooses the default one.
void TfrmPostNoAuto::SetMembers(QSqlDatabase db, QVector<qint64> keys, const QStringList &fields)
{
    m_db = std::move(db);
    m_keys = std::move(keys);
    const QSignalBlocker block(rlstAddress);
    rlstAddress->clear();
    for (const QString &f : fields) {
        auto *item = new QListWidgetItem(f, rlstAddress);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    sgDsp->setRowCount(static_cast<int>(m_keys.size()));
}

// Preselects the first field whose trimmed name is exactly "주소". If there is none, every field
// ends up unmarked and a search asks for a choice first.
void TfrmPostNoAuto::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    mnSelectedRow = -1;
    sbInform->setText(kStartHint);
    const QSignalBlocker block(rlstAddress);
    for (int i = 0; i < rlstAddress->count(); ++i) {
        QListWidgetItem *item = rlstAddress->item(i);
        if (item->text().trimmed() == QStringLiteral("주소")) {
            item->setCheckState(Qt::Checked);
            rlstAddress->setCurrentRow(i);
            break;
        }
        item->setCheckState(Qt::Unchecked);
    }
}

// Returns the first marked field, trimmed, or an empty string when none is marked; Run takes the
// empty string as "no field chosen".
QString TfrmPostNoAuto::AddressField() const
{
    for (int i = 0; i < rlstAddress->count(); ++i)
        if (rlstAddress->item(i)->checkState() == Qt::Checked)
            return rlstAddress->item(i)->text().trimmed();
    return {};
}

// One button both starts and stops: m_running decides which meaning a click has.
void TfrmPostNoAuto::btnSearchClick()
{
    if (m_running) {
        // "중단": stops after the current record (a request in flight is aborted).
        m_stop = true;
        // The stop takes effect only when the engine next asks for it, so the button is greyed
        // until SetRunning(false) enables it again.
        btnSearch->setEnabled(false);
        return;
    }
    if (rbJibeon->isChecked())
        DetectJibeonPostNo();
    else
        DetectRoadNamePostNo();
}

void TfrmPostNoAuto::DetectJibeonPostNo()
{
    Run(false);
}

void TfrmPostNoAuto::DetectRoadNamePostNo()
{
    Run(true);
}

// Locks whatever could change the input or the rows during a run. The cancel button is left out on
// purpose of the list, since it must still be able to request a stop. The search button is enabled
// in both directions because a stop request has disabled it.
void TfrmPostNoAuto::SetRunning(bool running)
{
    m_running = running;
    btnSearch->setText(running ? QStringLiteral("중단") : QStringLiteral("검색 시작"));
    btnSearch->setEnabled(true);
    for (QWidget *w : std::initializer_list<QWidget *>{rlstAddress, rbJibeon, rbRoadName, btnApply, sgDsp})
        w->setEnabled(!running);
}

// An index outside the grid is ignored. setItem() takes ownership of the new cell and deletes the
// one it replaces, so a row can be shown again after a choice.
void TfrmPostNoAuto::ShowRow(int index, const postal::TDetectRow &row)
{
    if (index < 0 || index >= sgDsp->rowCount())
        return;
    sgDsp->setItem(index, 0, Cell(row.address));
    sgDsp->setItem(index, 1, Cell(row.code));
    sgDsp->setItem(index, 2, Cell(row.StatusText()));
}

// Performs one whole search: checks the preconditions, resets the display, wires the hooks, runs
// the engine and publishes its rows. The early returns come before SetRunning(true), so a refused
// search leaves the earlier rows and the controls as they were.
void TfrmPostNoAuto::Run(bool roadName)
{
    const QString field = AddressField();
    if (field.isEmpty()) {
        MsgWarning(this, postal::kNoFieldText);
        return;
    }
    postal::TZipCodeServer server;
    if (roadName) {
        // The server setting comes before the online test: with no host
        // nothing is sent anywhere.
        server = Server ? Server() : postal::LoadZipCodeServer();
        if (!server.Configured()) {
            MsgWarning(this, postal::kNoServerText);
            return;
        }
        if (!(Online ? Online() : IsInternetAvailable())) {
            MsgWarning(this, QStringLiteral("인터넷 연결 후 사용해주세요"));
            return;
        }
        // A lookup that is already set, by a caller or an earlier run, is kept; the web service is
        // created only when there is none.
        if (!Lookup)
            Lookup = std::make_unique<postal::TServiceLookup>(server);
    }
    const int n = static_cast<int>(m_keys.size());
    // A QProgressBar with the range 0 to 0 shows a busy animation, so an empty member list gets
    // the range 0 to 1 instead.
    pgTotal->setRange(0, std::max(n, 1));
    pgTotal->setValue(0);
    lblCount->setText(postal::CounterText(0, n));
    pgCurr->setVisible(!roadName);
    pnProgress->show();
    lblResult->clear();
    sgDsp->clearContents();
    sgDsp->setRowCount(n);
    // Old rows go before the run begins, since their indexes would no longer fit the cleared grid.
    m_rows.clear();
    // A stop left over from an earlier run would otherwise be reported at the first stopRequested
    // call.
    m_stop = false;
    SetRunning(true);

    int shown = 0;
    postal::TDetectHooks hooks;
    // Rows fill the grid from the top in the order they finish. The hooks hold references to
    // locals of Run, so they must not be kept beyond this call.
    hooks.rowDone = [&](const postal::TDetectRow &row) { ShowRow(shown++, row); };
    hooks.recordDone = [&](int done, int total) {
        pgTotal->setValue(done);
        if (done <= total) {
            lblCount->setText(postal::CounterText(done, total));
            lblCount->repaint();
        }
        // Let "중단" and the close box through between records.
        QApplication::processEvents();
    };
    hooks.rowExamined = [&](int examined, int total) {
        pgCurr->setRange(0, std::max(total, 1));
        pgCurr->setValue(examined);
    };
    // Events are handled before the flag is read, so a click waiting in the queue counts for this
    // very answer.
    hooks.stopRequested = [this] {
        QApplication::processEvents();
        return m_stop;
    };
    postal::TSqlMemberRows members(m_db, m_keys, field);
    postal::TDetectRun run;
    if (roadName) {
        run = postal::DetectRoadNamePostNo(members, *Lookup, true, hooks);
    } else {
        postal::TTazipSearch search(m_dm.connLumitra.Database());
        run = postal::DetectJibeonPostNo(members, search, hooks);
    }
    // The click handlers index m_rows by grid row, so its order has to match the order in which
    // rowDone was called. After a stop it may be shorter than the grid.
    m_rows = run.rows;
    pgCurr->setValue(pgCurr->maximum());
    // Controls are released before any message box appears and before a postponed close is carried
    // out.
    SetRunning(false);
    lblResult->setText(run.summary.Text());
    sbInform->setText(kChoiceHint);
    // One message at most: failing to read the members outranks failed requests.
    if (run.readFailed)
        MsgError(this, QStringLiteral("구성원 자료를 읽지 못했습니다."));
    else if (run.anyRequestFailed)
        MsgWarning(this, postal::kUnstableText);
    // A close asked for during the run is carried out here, when the engine has returned. The base
    // class is called directly because the decision has already been made.
    if (m_closeAfterRun) {
        mbResult = false;
        QDialog::reject();
    }
}

// Opens a menu only for a row still awaiting a choice. Rows past the end of m_rows, such as
// members not reached before a stop, are ignored.
void TfrmPostNoAuto::ShowCandidates(int row, const QPoint &globalPos)
{
    mnSelectedRow = row;
    if (m_running || row < 0 || row >= m_rows.size() || m_rows[row].status != postal::TDetectStatus::Choice)
        return;
    pmSelectPostNo->clear();
    const QVector<postal::TCandidate> &candidates = m_rows[row].candidates;
    for (int k = 0; k < candidates.size(); ++k) {
        QString caption = candidates[k].address;
        // A single ampersand in a menu caption marks a shortcut key and is not shown; "A&B"
        // becomes "A&&B" and appears as "A&B".
        caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction *a = pmSelectPostNo->addAction(caption);
        a->setToolTip(candidates[k].code);
        a->setStatusTip(candidates[k].code);
        // popup() returns at once and the choice comes later, so the row and candidate numbers are
        // captured by value.
        connect(a, &QAction::triggered, this, [this, row, k] { PAddrMenuClick(row, k); });
    }
    pmSelectPostNo->popup(globalPos);
}

// The row is redrawn only when ChooseCandidate accepts the index; the range tests come first
// because m_rows[row] is accessed in the same condition.
void TfrmPostNoAuto::PAddrMenuClick(int row, int index)
{
    if (row < 0 || row >= m_rows.size() || !postal::ChooseCandidate(m_rows[row], index))
        return;
    ShowRow(row, m_rows[row]);
}

// Closing is refused while Run is on the stack, as it still uses this window's members; the
// request is remembered for its end.
void TfrmPostNoAuto::closeEvent(QCloseEvent *event)
{
    if (m_running) {
        m_stop = true;
        m_closeAfterRun = true;
        event->ignore();
        return;
    }
    mbResult = false;
    QDialog::closeEvent(event);
}

// Reached by the cancel button and by Escape, with the same postponement as closeEvent.
void TfrmPostNoAuto::reject()
{
    if (m_running) {
        m_stop = true;
        m_closeAfterRun = true;
        return;
    }
    mbResult = false;
    QDialog::reject();
}
