/*
 * Runs the clip-art window: it lists a web service's pages, downloads the archive a page names and
 * hands the caller the path of the unpacked picture. Pages fetched by Navigate or OpenEntry go to
 * embdwb1DocumentComplete, which either fills the list or records an archive in dFileName and
 * dLocalPath. A one-second timer picks that pair up and downloads it. The hidden boxes carry the
 * rest: edt1 and edt2 name the category and its folder, edt3 the path that RunClipArtWindow
 * returns. FormShow comes before all this, as it sets the base folder and the hosts.
 */
#include "UClipart.h"

#include "CheckedDownload.h"
#include "ClipArtCatalog.h"
#include "ModalRunner.h"
#include "PictureBound.h"
#include "NetReply.h"
#include "PathJoin.h"
#include "Registry.h"
#include "uCommon.h"
#include "uDefine.h"
#include "Zip.h"

#include <QDesktopServices>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTimer>
#include <QTreeWidget>
#include <QUrlQuery>
#include <QVBoxLayout>

namespace {

// The page id shown on opening and sent along with a log-in. FormShow sets edt1 and edt2 to go
// with it.
const char *const kFirstPage = "family_bath";
// Larger answers are no list page or archive of this service.
constexpr qint64 kMaxPage = 4 * 1024 * 1024;
// Handed to the download as its upper limit: 64 MB, or 67108864 bytes.
constexpr qint64 kMaxArchive = 64 * 1024 * 1024;
// Tested in ShowPage once the picture has arrived; during the transfer Fetch applies kMaxPage.
constexpr qint64 kMaxThumbnail = 512 * 1024;
constexpr int kTimeoutMs = 30000;

// Captions are written with or without blanks, so "a b" and "ab" must lead to the same folder.
QString NoBlanks(QString s)
{
    s.remove(QLatin1Char(' '));
    return s;
}

// A host setting: a bare name, or a whole address naming its scheme.
QUrl HostUrl(const QString &hostKey, const QString &portKey, const QString &defaultScheme, int defaultPort)
{
    TRegistry reg;
    if (!reg.OpenKey(ProgramRegKey, true))
        return QUrl();
    // An empty setting gives an empty address, which the callers read as a service that is not
    // configured.
    const QString host = reg.ReadString(hostKey).trimmed();
    if (host.isEmpty())
        return QUrl();
    QUrl url = host.contains(QLatin1String("://")) ? QUrl(host) : QUrl(defaultScheme + QLatin1String("://") + host);
    // A port written in the host setting wins over the separate port value. A port of 0 sets none,
    // which leaves the scheme's usual one.
    const int port = reg.ReadInteger(portKey, defaultPort);
    if (url.port() < 0 && port > 0)
        url.setPort(port);
    // Any path in the setting is dropped, because WithPath supplies its own for each request.
    url.setPath(QString());
    if (!url.isValid() || url.host().isEmpty() ||
        (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
        return QUrl();
    return url;
}

// setPath would encode a question mark as part of the path, so the text is split there first:
// "/p8/indexc.php?id=family_bath" gives the path "/p8/indexc.php" and the query "id=family_bath".
// Without a question mark the base's query is left as it is.
QUrl WithPath(QUrl base, const QString &pathAndQuery)
{
    const int q = pathAndQuery.indexOf(QLatin1Char('?'));
    base.setPath(q < 0 ? pathAndQuery : pathAndQuery.left(q));
    if (q >= 0)
        base.setQuery(pathAndQuery.mid(q + 1));
    return base;
}

} // namespace

QString TfrmClipArt::TransferErrorText()
{
    return QStringLiteral("전송 중 오류가 발생했습니다. 다시 시도해 주세요.");
}

TfrmClipArt::TfrmClipArt(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmClipArt"));
    setWindowTitle(QStringLiteral("클립아트"));
    resize(900, 620);
    FNet = new TNetSession(this);
    // Member pages open in the system's browser through this function, which can be replaced;
    // OpenMemberPage checks that it is set.
    OpenUrl = [](const QUrl &u) { QDesktopServices::openUrl(u); };

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto *row = new QHBoxLayout;
    outer->addLayout(row, 1);

    tv1 = new QTreeWidget(this);
    tv1->setObjectName(QStringLiteral("tv1"));
    tv1->setHeaderHidden(true);
    tv1->setFixedWidth(200);
    row->addWidget(tv1);
    // The tree is filled before its click signal is connected.
    BuildTree();
    connect(tv1, &QTreeWidget::itemClicked, this, [this] { tv1Click(); });

    auto *right = new QVBoxLayout;
    row->addLayout(right, 1);
    lblNoService = new QLabel(this);
    lblNoService->setObjectName(QStringLiteral("lblNoService"));
    lblNoService->setWordWrap(true);
    lblNoService->hide();
    right->addWidget(lblNoService);
    lstClipArt = new QListWidget(this);
    lstClipArt->setObjectName(QStringLiteral("embdwb1"));
    lstClipArt->setViewMode(QListView::IconMode);
    lstClipArt->setIconSize(QSize(96, 96));
    lstClipArt->setGridSize(QSize(120, 130));
    lstClipArt->setResizeMode(QListView::Adjust);
    lstClipArt->setMovement(QListView::Static);
    lstClipArt->setWordWrap(true);
    right->addWidget(lstClipArt, 1);
    // Both signals lead to OpenEntry, which looks the entry up by its row.
    connect(lstClipArt, &QListWidget::itemActivated, this,
            [this](QListWidgetItem *item) { OpenEntry(lstClipArt->row(item)); });
    connect(lstClipArt, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { OpenEntry(lstClipArt->row(item)); });

    edt1 = new QLineEdit(this);
    edt2 = new QLineEdit(this);
    edt3 = new QLineEdit(this);
    edt1->setObjectName(QStringLiteral("edt1"));
    edt2->setObjectName(QStringLiteral("edt2"));
    edt3->setObjectName(QStringLiteral("edt3"));
    // These boxes are never typed in: they hold the window's state, and edt3 is read after the
    // dialog closes.
    for (QLineEdit *e : {edt1, edt2, edt3})
        e->hide();
    edt3->setEnabled(false);

    pnl6 = new QFrame(this);
    pnl6->setObjectName(QStringLiteral("pnl6"));
    auto *bottom = new QHBoxLayout(pnl6);
    bottom->addStretch(1);
    btn3 = new QPushButton(QStringLiteral("적용"), pnl6);
    btn2 = new QPushButton(QStringLiteral("취소"), pnl6);
    btn3->setObjectName(QStringLiteral("btn3"));
    btn2->setObjectName(QStringLiteral("btn2"));
    // QDialog lets Enter press an auto-default button, which could close the window while the user
    // types.
    btn3->setAutoDefault(false);
    btn2->setAutoDefault(false);
    bottom->addWidget(btn3);
    bottom->addWidget(btn2);
    outer->addWidget(pnl6);
    connect(btn3, &QPushButton::clicked, this, [this] { btn3Click(); });
    connect(btn2, &QPushButton::clicked, this, [this] { btn2Click(); });

    // The download panel floats over the list's lower edge.
    pnl9 = new QFrame(this);
    pnl9->setObjectName(QStringLiteral("pnl9"));
    pnl9->setFrameShape(QFrame::Box);
    pnl9->setAutoFillBackground(true);
    auto *dl = new QVBoxLayout(pnl9);
    auto *head = new QHBoxLayout;
    pnl8 = new QLabel(QStringLiteral(" 파일을 내려받고 있습니다. 잠시만 기다려주세요."), pnl9);
    pnl8->setObjectName(QStringLiteral("pnl8"));
    btn4 = new QPushButton(QStringLiteral("X"), pnl9);
    btn4->setObjectName(QStringLiteral("btn4"));
    btn4->setFixedWidth(28);
    head->addWidget(pnl8, 1);
    head->addWidget(btn4);
    dl->addLayout(head);
    lbl2 = new QLabel(pnl9);
    lbl2->setObjectName(QStringLiteral("lbl2"));
    dl->addWidget(lbl2);
    ProgressBar2 = new QProgressBar(pnl9);
    ProgressBar2->setObjectName(QStringLiteral("ProgressBar2"));
    dl->addWidget(ProgressBar2);
    pnl9->hide();
    connect(btn4, &QPushButton::clicked, this, [this] { btn4Click(); });

    // The log-in panel covers the whole window while shown.
    pnlLogIn = new QFrame(this);
    pnlLogIn->setObjectName(QStringLiteral("pnlLogIn"));
    pnlLogIn->setAutoFillBackground(true);
    auto *li = new QVBoxLayout(pnlLogIn);
    li->setContentsMargins(60, 40, 60, 40);
    auto *title = new QLabel(QStringLiteral("Plakato 8 ClipArt"), pnlLogIn);
    QFont tf = title->font();
    tf.setPointSize(tf.pointSize() + 8);
    tf.setBold(true);
    title->setFont(tf);
    li->addWidget(title);
    lbl3 = new QLabel(QStringLiteral("※ Plakato 8의 ClipArt는 루미트라 회원님께만 드리는 프리미엄 서비스 입니다. "), pnlLogIn);
    lbl4 = new QLabel(QStringLiteral("※ 최초 1회만 로그인 하시면 이후 로그인 없이 바로 사용할 수 있습니다."), pnlLogIn);
    lbl5 = new QLabel(QStringLiteral("※ 비회원의 경우 회원가입 후, 바로 사용할 수 있습니다."), pnlLogIn);
    for (QLabel *l : {lbl3, lbl4, lbl5}) {
        l->setWordWrap(true);
        li->addWidget(l);
    }
    auto *form = new QHBoxLayout;
    edtid = new QLineEdit(pnlLogIn);
    edtpw = new QLineEdit(pnlLogIn);
    edtid->setObjectName(QStringLiteral("edtid"));
    edtpw->setObjectName(QStringLiteral("edtpw"));
    edtid->setPlaceholderText(QStringLiteral("아이디"));
    edtpw->setPlaceholderText(QStringLiteral("패스워드"));
    edtpw->setEchoMode(QLineEdit::Password);
    // Enter in the password box is caught in eventFilter and acts like the log-in button.
    edtpw->installEventFilter(this);
    jvpnl1 = new QPushButton(QStringLiteral("로그인"), pnlLogIn);
    jvpnl1->setObjectName(QStringLiteral("jvpnl1"));
    jvpnl1->setAutoDefault(false);
    form->addWidget(edtid);
    form->addWidget(edtpw);
    form->addWidget(jvpnl1);
    li->addLayout(form);
    auto *links = new QHBoxLayout;
    jvpnl3 = new QPushButton(QStringLiteral("아이디/패스워드 찾기"), pnlLogIn);
    jvpnl4 = new QPushButton(QStringLiteral("회원 로그인"), pnlLogIn);
    jvpnl5 = new QPushButton(QStringLiteral("회원가입"), pnlLogIn);
    jvpnl3->setObjectName(QStringLiteral("jvpnl3"));
    jvpnl4->setObjectName(QStringLiteral("jvpnl4"));
    jvpnl5->setObjectName(QStringLiteral("jvpnl5"));
    for (QPushButton *b : {jvpnl3, jvpnl4, jvpnl5}) {
        b->setFlat(true);
        b->setAutoDefault(false);
        links->addWidget(b);
    }
    links->addStretch(1);
    li->addLayout(links);
    li->addStretch(1);
    pnlLogIn->hide();
    connect(jvpnl1, &QPushButton::clicked, this, [this] { jvpnl1Click(); });
    connect(jvpnl3, &QPushButton::clicked, this, [this] { jvpnl3Click(); });
    connect(jvpnl4, &QPushButton::clicked, this, [this] { jvpnl4Click(); });
    connect(jvpnl5, &QPushButton::clicked, this, [this] { jvpnl5Click(); });

    // The timer runs from the start and does nothing while dFileName is empty, so a recorded
    // archive waits up to a second for its download.
    tmr1 = new QTimer(this);
    tmr1->setInterval(1000);
    connect(tmr1, &QTimer::timeout, this, [this] { tmr1Timer(); });
    tmr1->start();
}

TfrmClipArt::~TfrmClipArt() = default;

// The captions are more than labels: tv1Click passes them to ClipArtCodes and they become folder
// names, so they have to stay as the catalogue has them. The parent given to each item places it
// in the tree, which then owns it.
void TfrmClipArt::BuildTree()
{
    for (const TClipArtCategory &c : ClipArtCategories()) {
        auto *top = new QTreeWidgetItem(tv1, QStringList(c.caption));
        for (const TClipArtSubCategory &s : c.subs)
            new QTreeWidgetItem(top, QStringList(s.caption));
    }
}

void TfrmClipArt::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A dialog can be hidden and shown again; FShown keeps the set-up and the first page load to
    // the first time.
    if (!FShown) {
        FShown = true;
        // After the window is on screen, so the message has an owner to sit on.
        QTimer::singleShot(0, this, [this] { FormShow(); });
    }
}

// The two panels lie outside the layouts, so they are placed by hand at each resize. The download
// panel is centred 20 pixels above the button bar: in a window 900 wide it starts at (900 - 420) /
// 2 = 240.
void TfrmClipArt::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    pnlLogIn->setGeometry(rect());
    const int w = 420, h = 110;
    pnl9->setGeometry((width() - w) / 2, height() - pnl6->height() - h - 20, w, h);
}

bool TfrmClipArt::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edtpw && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            jvpnl1Click();
            // Returning true swallows the key, so the dialog does not act on the same Enter.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmClipArt::FormShow()
{
    // The closing slash is ensured before the sub-path is appended; otherwise the two names would
    // run together.
    FBaseDir = GetShellFolderPath(QStringLiteral("Personal"));
    if (!FBaseDir.endsWith(QLatin1Char('/')))
        FBaseDir += QLatin1Char('/');
    FBaseDir += QStringLiteral("Lumitra/Plakato8/ClipArt/");
    QDir().mkpath(FBaseDir);
    FService = HostUrl(QStringLiteral("DownloadHost"), QStringLiteral("DownloadHostPort"), QStringLiteral("http"), 0);
    FMember = HostUrl(QStringLiteral("MemberHost"), QStringLiteral("MemberHostPort"), QStringLiteral("https"), 3444);
    // Archives taken before any click in the tree go into the folder these two captions name. The
    // tree itself starts with no row selected.
    edt1->setText(QStringLiteral("가정"));
    edt2->setText(QStringLiteral("목욕용품및청소도구"));
    tv1->clearSelection();
    tv1->setCurrentItem(nullptr);
    if (FService.isEmpty()) {
        // Without a configured service there is nothing to list.
        lblNoService->setText(QStringLiteral("클립아트 서비스 주소가 설정되어 있지 않습니다."));
        lblNoService->show();
        MsgInfo(this, lblNoService->text());
        return;
    }
    Navigate(QString::fromLatin1(kFirstPage));
}

// Loads one page of the service by its id. The address goes along with the body, as the page's
// relative links are resolved against it.
void TfrmClipArt::Navigate(const QString &pageId)
{
    if (FService.isEmpty())
        return;
    const QUrl url = WithPath(FService, QStringLiteral("/p8/indexc.php?id=") + pageId);
    QByteArray body;
    if (!Fetch(url, body)) {
        MsgError(this, TransferErrorText());
        return;
    }
    embdwb1DocumentComplete(body, url);
}

void TfrmClipArt::tv1Click()
{
    // A click can also leave the row unselected, and then nothing is loaded.
    QTreeWidgetItem *node = tv1->currentItem();
    if (!node || !node->isSelected())
        return;
    // Only a sub-category has a parent to take the category from. The two texts then serve twice:
    // as the key to the page code and as the folder for the archives.
    if (node->parent())
        edt1->setText(node->parent()->text(0));
    edt2->setText(node->text(0));
    ClipArtCodes(edt1->text(), edt2->text(), GetCode_1, GetCode_2);
    Navigate(GetCode_1 + GetCode_2);
}

// The content of an answer, not the link that led to it, decides what happens. The whole body text
// is handed on as the archive name, so the name check covers the entire answer.
void TfrmClipArt::embdwb1DocumentComplete(const QByteArray &body, const QUrl &from)
{
    if (!tmr1->isActive())
        tmr1->start();
    const QString text = ClipArtBodyText(body);
    if (IsArchiveAnswer(text)) {
        TakeArchiveAnswer(text);
        return;
    }
    ShowPage(body, from);
}

void TfrmClipArt::TakeArchiveAnswer(const QString &name)
{
    // The answer becomes a file name in our folder: only a bare archive name
    // is taken, so no answer can write or delete anything elsewhere.
    if (!IsSafeArchiveName(name)) {
        MsgError(this, TransferErrorText());
        return;
    }
    lbl2->clear();
    ProgressBar2->setValue(0);
    pnl9->show();
    pnl9->raise();
    const QString folder = SubCategoryFolder();
    // The folder must exist before the download is recorded; on failure dFileName stays as it was
    // and the timer gets nothing new to fetch.
    if (!QDir().mkpath(folder)) {
        pnl9->hide();
        MsgError(this, TransferErrorText());
        return;
    }
    // From here the timer takes over. An earlier copy is removed because tmr1Timer does not
    // download over an existing file, and edt3 takes the path that btn3Click will unpack.
    dFileName = name;
    dLocalPath = JoinPath(folder, name);
    QFile::remove(dLocalPath);
    edt3->setText(dLocalPath);
}

QString TfrmClipArt::CategoryFolder() const
{
    return JoinPath(FBaseDir, NoBlanks(edt1->text()));
}

// For the captions set in FormShow this is the base folder, then "가정", then "목욕용품및청소도구".
QString TfrmClipArt::SubCategoryFolder() const
{
    return JoinPath(CategoryFolder(), NoBlanks(edt2->text()));
}

void TfrmClipArt::ShowPage(const QByteArray &html, const QUrl &from)
{
    lstClipArt->clear();
    const std::vector<TClipArtEntry> entries = ClipArtListEntries(html, from);
    for (const TClipArtEntry &e : entries) {
        // The list owns the item from here on. The link stored under UserRole is what OpenEntry
        // fetches.
        auto *item = new QListWidgetItem(e.text, lstClipArt);
        item->setData(Qt::UserRole, e.link);
        item->setToolTip(e.text);
        // Thumbnails come only from the service's own host.
        if (!e.image.isEmpty() && e.image.host() == FService.host()) {
            QByteArray bytes;
            // A picture that fails to load or is too big only costs the entry its icon; its text
            // and link stay usable.
            if (!Fetch(e.image, bytes) || bytes.size() > kMaxThumbnail)
                continue;
            const QImage img = ReadBoundedPicture(bytes);
            if (!img.isNull() && img.width() <= 4096 && img.height() <= 4096)
                item->setIcon(QIcon(QPixmap::fromImage(img)));
        }
    }
}

void TfrmClipArt::OpenEntry(int row)
{
    // item() gives null for a row outside the list.
    QListWidgetItem *item = lstClipArt->item(row);
    if (!item)
        return;
    const QUrl url = item->data(Qt::UserRole).toUrl();
    QByteArray body;
    if (!Fetch(url, body)) {
        MsgError(this, TransferErrorText());
        return;
    }
    embdwb1DocumentComplete(body, url);
}

// Gets an address and waits for it in a local event loop, so the window keeps repainting and
// handling input meanwhile. Only a 2xx answer within kMaxPage fills body; in every other case body
// is left empty and the result is false.
bool TfrmClipArt::Fetch(const QUrl &url, QByteArray &body, QString *error)
{
    body.clear();
    TNetRequest request;
    request.url = url;
    request.accept = "text/html, */*";
    request.redirect = TNetRedirect::NoLessSafe;
    request.transferTimeoutMs = kTimeoutMs;
    TNetReply *reply = FNet->Start(request);
    bool tooLarge = false;
    QEventLoop loop;
    // The size is watched while the data arrives, so an oversized answer is cut off early. The
    // flag keeps abort from being called twice and marks the result as failed.
    connect(reply, &TNetReply::downloadProgress, &loop, [&](qint64 got, qint64) {
        if (got > kMaxPage && !tooLarge) {
            tooLarge = true;
            reply->abort();
        }
    });
    connect(reply, &TNetReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    const int status = reply->Status();
    const bool ok = !tooLarge && !reply->Failed() && status >= 200 && status < 300;
    if (ok)
        body = reply->readAll();
    else if (error)
        *error = reply->errorString();
    // The reply is deleted later, from the event loop, and not while its own signals may still be
    // in progress.
    reply->deleteLater();
    return ok;
}

bool TfrmClipArt::DownloadToFile(const QUrl &url, const QString &file)
{
    // Through the window's own manager: the log-in's cookies go along.
    return DownloadCheckedFile(
               url, file, QByteArray(), kMaxArchive,
               [this](qint64 got, qint64 total) {
                   // An unknown total sets the maximum to 0, which QProgressBar shows as a busy
                   // bar. The bar counts in int, so larger numbers are capped at INT_MAX.
                   ProgressBar2->setMaximum(total > 0 ? static_cast<int>(std::min<qint64>(total, INT_MAX)) : 0);
                   ProgressBar2->setValue(static_cast<int>(std::min<qint64>(got, INT_MAX)));
               },
               {}, FNet)
        .ok;
}

void TfrmClipArt::tmr1Timer()
{
    if (dFileName.isEmpty())
        return;
    // Stopped for the length of the download, so that the next tick does not start the same one
    // again; the ways out below start it again.
    tmr1->stop();
    if (QFile::exists(dLocalPath)) {
        // It could not be removed: nothing is fetched over it.
        dFileName.clear();
        dLocalPath.clear();
        tmr1->start();
        return;
    }
    const QUrl url = WithPath(FService, QStringLiteral("/update/Plakato8/ClipArt/") + dFileName);
    const bool ok = DownloadToFile(url, dLocalPath);
    // The pair is cleared on success and failure alike, so a failed download is not repeated by
    // the next tick.
    dFileName.clear();
    dLocalPath.clear();
    if (!ok) {
        // A failed download hands nothing back.
        pnl9->hide();
        edt3->clear();
        MsgError(this, TransferErrorText());
        tmr1->start();
        return;
    }
    lbl2->setText(QStringLiteral("파일 내려받기가 완료되었습니다. 하단 적용 버튼을 선택 해 주세요."));
    tmr1->start();
    // The finished message stays for 0.7 seconds. With pnl9 as the context, the call is dropped if
    // the panel is destroyed first.
    QTimer::singleShot(700, pnl9, [this] { pnl9->hide(); });
}

void TfrmClipArt::btn3Click()
{
    if (edt3->text().isEmpty()) {
        MsgInfo(this, QStringLiteral("클립아트 다운로드 후 사용해 주세요"));
    } else {
        const QString archive = edt3->text();
        const QFileInfo info(archive);
        QString metafile = archive;
        // Swaps the last three letters, so "cat.zip" becomes "cat.wmf". This relies on the ".zip"
        // ending that IsSafeArchiveName demands, and on the archive holding a metafile of its own
        // name.
        metafile.replace(metafile.size() - 3, 3, QStringLiteral("wmf"));
        // The folder may hold the user's own pictures: none is replaced
        // unless the user says so.
        const ZipResult unzip = ExtractZip(archive, info.absolutePath(), {}, [this](const QString &existing) {
            return MsgYesNo(this, ReplaceFileQuestion(QFileInfo(existing).fileName()));
        });
        // This is tested before ok, so that keeping an existing picture is not reported as an
        // error. The empty edt3 tells the caller that there is nothing to insert.
        if (unzip.kept) {
            QFile::remove(archive);
            edt3->clear();
        } else if (!unzip.ok) {
            // An archive that cannot be unpacked is of no use: it goes too.
            QFile::remove(archive);
            MsgError(this, unzip.tooLarge ? ZipTooLargeText() : TransferErrorText());
            edt3->clear();
        } else {
            edt3->setText(metafile);
        }
    }
    // The window closes as accepted in each case, so the caller has to look for an empty path as
    // well.
    accept();
}

void TfrmClipArt::btn2Click()
{
    reject();
}

void TfrmClipArt::btn4Click()
{
    pnl9->hide();
}

// Sends the log-in as a request for the first page and looks for a fixed piece of script in the
// answer. Without that text the id and password count as wrong, even though the request itself
// succeeded.
void TfrmClipArt::jvpnl1Click()
{
    if (edtid->text().isEmpty() || edtpw->text().isEmpty()) {
        MsgInfo(this, QStringLiteral("아이디 / 패스워드를 입력해 주세요."));
        return;
    }
    if (FService.isEmpty()) {
        MsgError(this, TransferErrorText());
        return;
    }
    QUrl url = WithPath(FService, QStringLiteral("/p8/indexc.php"));
    QUrlQuery q;
    q.addQueryItem(QStringLiteral("id"), QString::fromLatin1(kFirstPage));
    q.addQueryItem(QStringLiteral("uid"), QString::fromUtf8(QUrl::toPercentEncoding(edtid->text())));
    q.addQueryItem(QStringLiteral("upw"), QString::fromUtf8(QUrl::toPercentEncoding(edtpw->text())));
    url.setQuery(q);
    QByteArray body;
    const bool ok = Fetch(url, body);
    // The password lives only in its box.
    url.clear();
    if (!ok) {
        MsgError(this, TransferErrorText());
        return;
    }
    if (!body.contains("cert.php?t=y'</script>")) {
        MsgInfo(this, QStringLiteral("아이디 / 패스워드가 일치하지 않습니다."));
        return;
    }
    // Stored as false, the setting makes ReadClipArtLogIn skip the log-in panel the next time the
    // window opens.
    TRegistry reg;
    if (reg.OpenKey(ProgramRegKey, true))
        reg.WriteBool(QStringLiteral("ClipArtLogIn"), false);
    pnlLogIn->hide();
}

void TfrmClipArt::OpenMemberPage(const QString &path)
{
    if (FMember.isEmpty()) {
        MsgInfo(this, QStringLiteral("회원 페이지 주소가 설정되어 있지 않습니다."));
        return;
    }
    // The port set by HostUrl is kept when the scheme changes, so a setting that names http still
    // opens as https on that same port.
    QUrl url = WithPath(FMember, path);
    // Member pages carry the member's details: never in plain text.
    url.setScheme(QStringLiteral("https"));
    if (OpenUrl)
        OpenUrl(url);
}

void TfrmClipArt::jvpnl3Click()
{
    OpenMemberPage(QStringLiteral("/member/member_idsrh.html"));
}

void TfrmClipArt::jvpnl4Click()
{
    OpenMemberPage(QStringLiteral("/member/member_login.html?h=y"));
}

void TfrmClipArt::jvpnl5Click()
{
    OpenMemberPage(QStringLiteral("/member/member_provision.html"));
}

// Offers a free name beside path by adding an underscore and a number from 0 to 999: "cat.wmf" may
// become "cat_17.wmf". The number is drawn at random from those not in use, and the result is
// empty when all 1000 are taken. Nothing is created, so the name is free only at the moment of the
// check.
QString TfrmClipArt::FileChkReName(const QString &path) const
{
    const QFileInfo info(path);
    const QString stem = JoinPath(info.absolutePath(), info.completeBaseName() + QLatin1Char('_'));
    // Only the last suffix counts, so "a.b.wmf" keeps "a.b" as its stem. A name without a suffix
    // gets no dot.
    const QString ext = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    QList<int> free;
    for (int i = 0; i < 1000; ++i)
        if (!QFile::exists(stem + QString::number(i) + ext))
            free.append(i);
    if (free.isEmpty())
        return QString();
    return stem + QString::number(free.at(QRandomGenerator::global()->bounded(free.size()))) + ext;
}

// Tells whether the log-in panel has to be shown. A missing value is written as true, so the first
// run asks; a key that cannot be opened gives false and no panel.
bool ReadClipArtLogIn()
{
    TRegistry reg;
    if (!reg.OpenKey(ProgramRegKey, true))
        return false;
    if (!reg.ValueExists(QStringLiteral("ClipArtLogIn")))
        reg.WriteBool(QStringLiteral("ClipArtLogIn"), true);
    return reg.ReadBool(QStringLiteral("ClipArtLogIn"), false);
}

// Shows the window modally and returns the picture's path, which is empty after a cancel or when
// no archive was unpacked.
QString RunClipArtWindow(QWidget *owner, const QString &caption)
{
    TfrmClipArt window(owner);
    window.setWindowTitle(caption);
    window.pnlLogIn->setVisible(ReadClipArtLogIn());
    // The panel is sized and raised before the dialog appears, so that it covers the list from the
    // start; resizeEvent keeps it fitted afterwards.
    window.pnlLogIn->setGeometry(window.rect());
    window.pnlLogIn->raise();
    if (ModalRunner::Current().RunDialog(window) != QDialog::Accepted)
        return QString();
    return window.edt3->text();
}
