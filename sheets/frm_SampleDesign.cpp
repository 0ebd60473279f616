/*
 * Lets the user pick a product code, lists the samples the download host offers for it, fetches
 * one archive and applies the design unpacked from it. Start or tv1Click settles the code, and
 * LoadPage fills m_samples and lstSamples in the same order, so a list row is an index into
 * m_samples. DownloadSelected leaves the path of the finished design in the hidden edt3, and
 * btn3Click goes by that path alone. The fetch processes events while it waits, so other handlers
 * can run in the middle of it; m_downloading bars a second fetch and m_cancel asks the running one
 * to stop.
 */
#include "frm_SampleDesign.h"

#include "DownloadStatus.h"
#include "ModalRunner.h"
#include "PathJoin.h"
#include "Registry.h"
#include "SheetMainLink.h"
#include "frm_SelectSheet.h"
#include "uCommon.h"
#include "Zip.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <climits>
#include <QTreeWidget>

TfrmSampleDesign::TfrmSampleDesign(const QSqlDatabase &db, ISheetMainLink *main, Tfrm_SelectSheet *selection,
                                   QWidget *parent)
    : QDialog(parent), m_db(db), m_main(main), m_selection(selection)
{
    setObjectName(QStringLiteral("frmSampleDesign"));
    setWindowTitle(QStringLiteral("샘플디자인"));
    setFixedSize(1000, 641);

    // If the key cannot be opened, the host stays empty and LoadPage shows kNoSampleServer instead
    // of fetching.
    TRegistry reg;
    if (reg.OpenKey(ProgramRegKey, false)) {
        DownloadHost = reg.ReadString(QStringLiteral("DownloadHost")).trimmed();
        DownloadHostPort = reg.ReadInteger(QStringLiteral("DownloadHostPort"), 0);
        DefaultCode = reg.ReadString(QStringLiteral("SampleDefaultCode")).trimmed();
    }
    const QString base = JoinPath(GetShellFolderPath(QStringLiteral("Personal")), QStringLiteral("Lumitra/Plakato8/"));
    DocumentsPath = JoinPath(base, QStringLiteral("Template/"));
    ZipPath = JoinPath(base, QStringLiteral("Temp/"));

    tv1 = new QTreeWidget(this);
    tv1->setObjectName(QStringLiteral("tv1"));
    tv1->setGeometry(0, 0, 220, 601);
    tv1->setHeaderHidden(true);
    tv1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tree = SampleCategoryTree(db);
    for (const TSampleCategory &c : m_tree) {
        auto *node = new QTreeWidgetItem(tv1, {c.caption});
        for (const QString &code : c.codes)
            new QTreeWidgetItem(node, {code});
    }
    // Without a configured code the first code of the first category is used; if there is none,
    // DefaultCode stays empty.
    if (DefaultCode.isEmpty() && !m_tree.empty() && !m_tree.front().codes.isEmpty())
        DefaultCode = m_tree.front().codes.front();
    // Category names are held without blanks here and in tv1Click, so both sides of the comparison
    // there have the same form.
    m_category = m_tree.empty() ? QString() : QString(m_tree.front().caption).remove(QLatin1Char(' '));
    connect(tv1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *n) { tv1Click(n); });

    lblPage = new QLabel(this);
    lblPage->setObjectName(QStringLiteral("lblPage"));
    lblPage->setGeometry(228, 4, 764, 22);
    lstSamples = new QListWidget(this);
    lstSamples->setObjectName(QStringLiteral("lstSamples"));
    lstSamples->setGeometry(228, 30, 764, 571);
    connect(lstSamples, &QListWidget::itemDoubleClicked, this, [this] { DownloadSelected(); });

    auto button = [this](const char *name, const QString &text, int x) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(x, 607, 100, 28);
        // Push buttons in a dialog are auto-default unless told otherwise, and Enter would then
        // press one of them.
        b->setAutoDefault(false);
        return b;
    };
    btnDownload = button("btnDownload", QStringLiteral("내려받기"), 680);
    btn3 = button("btn3", QStringLiteral("적용"), 786);
    btn6 = button("btn6", QStringLiteral("취소"), 892);
    connect(btnDownload, &QPushButton::clicked, this, [this] { DownloadSelected(); });
    connect(btn3, &QPushButton::clicked, this, [this] { btn3Click(); });
    connect(btn6, &QPushButton::clicked, this, [this] {
        CancelDownload();
        done(mrCancel);
    });
    // Never shown: it carries the path of the design ready to apply from DownloadSelected to
    // btn3Click.
    edt3 = new QLineEdit(this);
    edt3->setObjectName(QStringLiteral("edt3"));
    edt3->setGeometry(8, 610, 300, 22);
    edt3->hide();

    pnl7 = new QFrame(this);
    pnl7->setObjectName(QStringLiteral("pnl7"));
    pnl7->setFrameShape(QFrame::Box);
    pnl7->setAutoFillBackground(true);
    pnl7->setGeometry(360, 200, 480, 240);
    auto *title = new QLabel(QStringLiteral(" 파일을 내려받고 있습니다. 잠시만 기다려주세요."), pnl7);
    title->setGeometry(8, 8, 420, 22);
    btnHide = new QPushButton(QStringLiteral("X"), pnl7);
    btnHide->setObjectName(QStringLiteral("btnHide"));
    btnHide->setGeometry(448, 6, 24, 24);
    // CancelDownload only sets a flag that the fetch polls, so the panel disappears at once while
    // the transfer ends at its next check.
    connect(btnHide, &QPushButton::clicked, this, [this] {
        CancelDownload();
        pnl7->hide();
    });
    Gauge1 = new QProgressBar(pnl7);
    Gauge1->setObjectName(QStringLiteral("Gauge1"));
    Gauge1->setGeometry(8, 36, 464, 22);
    mmo3 = new QPlainTextEdit(pnl7);
    mmo3->setObjectName(QStringLiteral("mmo3"));
    mmo3->setReadOnly(true);
    mmo3->setGeometry(8, 64, 464, 140);
    lbl2 = new QLabel(pnl7);
    lbl2->setObjectName(QStringLiteral("lbl2"));
    lbl2->setGeometry(8, 210, 464, 22);
    pnl7->hide();
}

void TfrmSampleDesign::Start()
{
    // Set here as well as in showEvent, so that a direct call before the window is shown is not
    // followed by a second start.
    m_started = true;
    // From the main window the catalogue must be open; otherwise the window stays empty.
    if (mnDspMode == 1 && !m_db.isOpen())
        return;
    // The request's code may contain hyphens, which the lookup and the page address do without:
    // "AB-3108" is looked for as "AB3108".
    QString code = GetCode_3;
    code.remove(QLatin1Char('-'));
    if (code.isEmpty())
        code = DefaultCode;
    CdirCode = code;
    QTreeWidgetItemIterator it(tv1);
    for (; *it; ++it)
        if ((*it)->text(0).compare(code, Qt::CaseInsensitive) == 0) {
            tv1->setFocus();
            // Making the item current does not emit itemClicked, so tv1Click does not run and the
            // page is loaded once, by the calls below.
            tv1->setCurrentItem(*it);
            break;
        }
    QDir().mkpath(DocumentsPath);
    QDir().mkpath(ZipPath);
    if (!GetCode_3.isEmpty())
        LoadPage(GetCode_1, code);
    else
        LoadPage(QStringLiteral("addr_"), DefaultCode);
}

void TfrmSampleDesign::tv1Click(QTreeWidgetItem *node)
{
    if (!node)
        return;
    // Only a product code has a sample page; a category node makes itself
    // the current category.
    if (!node->parent()) {
        // The sample list and CdirCode stay as they are, so a download still belongs to the code
        // chosen before.
        m_category = node->text(0).remove(QLatin1Char(' '));
        return;
    }
    m_category = node->parent()->text(0).remove(QLatin1Char(' '));
    const QString pageCode = node->text(0);
    CdirCode = pageCode;
    QString prefix;
    // The prefix is found through the category's caption with blanks removed. A category without a
    // prefix has no page to ask for, so the list is emptied below instead of being left with the
    // previous code's samples.
    for (const TSampleCategory &c : m_tree)
        if (QString(c.caption).remove(QLatin1Char(' ')) == m_category)
            prefix = c.prefix;
    GetCode_1 = prefix;
    if (prefix.isEmpty()) {
        m_category.clear();
        lstSamples->clear();
        m_samples.clear();
        return;
    }
    LoadPage(prefix, pageCode);
}

void TfrmSampleDesign::LoadPage(const QString &prefix, const QString &code)
{
    lstSamples->clear();
    m_samples.clear();
    if (DownloadHost.isEmpty()) {
        lblPage->setText(kNoSampleServer);
        return;
    }
    // An empty address means that no page can be asked for with these parts; the list has already
    // been cleared and stays empty.
    const QUrl url = SamplePageUrl(DownloadHost, DownloadHostPort, prefix, code);
    if (url.isEmpty()) {
        lblPage->clear();
        return;
    }
    QByteArray page;
    const TSampleFetch r = FetchSampleBytes(url, page, kMaxSampleListBytes);
    m_samples = ParseSampleList(page);
    lblPage->setText(r.ok ? prefix + code : QStringLiteral("샘플 목록을 읽지 못했습니다."));
    for (const TSampleEntry &e : m_samples)
        lstSamples->addItem(e.title + QStringLiteral("  (") + e.archive + QLatin1Char(')'));
    // The first sample is preselected, so the download button works without a click in the list.
    if (!m_samples.empty())
        lstSamples->setCurrentRow(0);
}

// Derives the paths of one download from CdirCode and the archive name. The base name ends at the
// first dot, so "card.v2.zip" gives "card". The fetch and the unpacking use these stored paths, so
// a click on another code during the transfer does not redirect them.
void TfrmSampleDesign::SetPaths(const QString &archive)
{
    dFileName = archive;
    mstrTemplatePath = WithSeparator(JoinPath(DocumentsPath, CdirCode));
    dZipPath = JoinPath(ZipPath, archive);
    mstrExistFile = JoinPath(mstrTemplatePath, archive.section(QLatin1Char('.'), 0, 0));
}

// Runs the whole download: checks, question about an existing file, fetch, unpacking. True means
// edt3 names a design that can be applied, which may be the file already on disk. CdirCode becomes
// a folder name below DocumentsPath, hence the refusal of an empty code and of one containing "/"
// or "..".
bool TfrmSampleDesign::DownloadSelected()
{
    const int row = lstSamples->currentRow();
    if (m_downloading || row < 0 || row >= int(m_samples.size()) || CdirCode.isEmpty() ||
        CdirCode.contains(QLatin1Char('/')) || CdirCode.contains(QLatin1String("..")))
        return false;
    // A copy, not a reference: events run during the fetch, and a click in the tree then clears
    // m_samples.
    const TSampleEntry entry = m_samples[size_t(row)];
    SetPaths(entry.archive);
    const QString existing = ExistingSampleFile(mstrTemplatePath, entry.archive);
    if (!existing.isEmpty() &&
        ShowMessageBox(this, QStringLiteral("이미 다운받은 파일이 있습니다. 다시 받으시겠습니까?"), QStringLiteral("질의"),
                       TMsgButtons::YesNo, TMsgIcon::Question) != mrYes) {
        // Declining the new download is no failure: the existing file becomes the design to apply.
        pnl7->hide();
        edt3->setText(existing);
        dFileName.clear();
        return true;
    }
    lbl2->clear();
    mmo3->clear();
    Gauge1->setValue(0);
    pnl7->show();
    pnl7->raise();
    QDir().mkpath(ZipPath);
    // The flag may still be set from an earlier cancel and would stop this fetch at once.
    // m_downloading is needed besides the disabled button, because a double click in the list also
    // leads here.
    m_cancel = false;
    m_downloading = true;
    btnDownload->setEnabled(false);
    TMyStatus status;
    status.log = [log = QPointer<QPlainTextEdit>(mmo3)](const QString &line) {
        if (log)
            log->appendPlainText(line);
    };
    status.progress = [gauge = QPointer<QProgressBar>(Gauge1)](qint64 maximum, qint64 position) {
        if (gauge) {
            // The bar counts in ints; large transfers are shown in kilobytes.
            const int shift = maximum > INT_MAX ? 10 : 0;
            // A total of 3,000,000,000 exceeds an int and is shifted by 10 to 2,929,687; the
            // position is shifted alike, so the proportion holds. An unknown total gives maximum
            // 0, which Qt draws as a busy bar.
            gauge->setMaximum(maximum > 0 ? int(maximum >> shift) : 0);
            gauge->setValue(int(qMax<qint64>(0, position) >> shift));
        }
        // Lets the bar repaint and the X and cancel buttons respond while the fetch is still
        // running.
        QCoreApplication::processEvents();
    };
    const QUrl url = SampleArchiveUrl(DownloadHost, DownloadHostPort, entry.archive);
    const TSampleFetch r = FetchSampleFile(
        url, dZipPath, entry.sha256, kMaxSampleArchiveBytes,
        [&](qint64 got, qint64 total) { status.OnProgress(TMyStatus::DownloadingData, url.path(), got, total); }, [this] { return m_cancel; });
    m_downloading = false;
    btnDownload->setEnabled(true);
    dFileName.clear();
    if (!r.ok) {
        pnl7->hide();
        // A cancel was the user's own doing and gets no error message.
        if (!r.cancelled)
            MsgError(this, kTransferError);
        return false;
    }
    // The file the user already agreed to fetch again is not asked about twice.
    const TSampleUnpack unpacked =
        UnpackSampleFile(dZipPath, ZipPath, mstrTemplatePath, [this, &existing](const QString &target) {
            return SameFile(target, existing) || MsgYesNo(this, ReplaceFileQuestion(QFileInfo(target).fileName()));
        });
    // The user chose to keep a file that was in the way, so there is nothing new to apply and
    // nothing to report.
    if (unpacked.kept) {
        pnl7->hide();
        return false;
    }
    if (unpacked.design.isEmpty()) {
        pnl7->hide();
        MsgError(this, unpacked.tooLarge ? ZipTooLargeText() : QStringLiteral("파일이 손상되었습니다."));
        return false;
    }
    edt3->setText(unpacked.design);
    lbl2->setText(QStringLiteral("파일 내려받기가 완료되었습니다. 하단 적용 버튼을 선택 해 주세요."));
    // The panel is the timer's context object, so the call is dropped if the window is destroyed
    // within the 700 ms.
    QTimer::singleShot(700, pnl7, [this] { pnl7->hide(); });
    return true;
}

// Opens the design named in edt3 in the main window. The window closes only on success; otherwise
// it stays open for another choice.
void TfrmSampleDesign::btn3Click()
{
    if (!m_main || !IsSampleDesignPath(edt3->text()))
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool applied = ApplySampleDesign(*m_main, m_selection, edt3->text());
    QApplication::restoreOverrideCursor();
    if (!applied)
        return;
    // Must precede done, which records any other value as closed without applying.
    mnBNack = 1;
    done(mrOk);
}

void TfrmSampleDesign::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // The page is read once the window is on screen, so the wait is seen.
    if (!m_started) {
        // Set before the timer fires, so another show event in between cannot queue a second
        // start.
        m_started = true;
        QTimer::singleShot(0, this, [this] { Start(); });
    }
}

// Every way of closing ends here. It can be called from inside a running fetch through
// processEvents, so the fetch is told to stop first.
void TfrmSampleDesign::done(int r)
{
    CancelDownload();
    if (mnBNack != 1)
        mnBNack = 2;
    QDialog::done(r);
}

int RunSampleDesign(Tfrm_SelectSheet &selection)
{
    TfrmSampleDesign window(selection.Catalogue().Database(), selection.MainLink, &selection,
                            selection.MainLink ? selection.MainLink->Window() : &selection);
    // The request fields must be filled before the dialog runs, because showing it triggers Start,
    // which reads them.
    window.GetCode_1 = selection.GetCode_1;
    window.GetCode_2 = selection.GetCode_2;
    window.GetCode_3 = selection.GetCode_3;
    window.mnDspMode = 0;
    ModalRunner::Current().RunDialog(window);
    return window.mnBNack;
}
