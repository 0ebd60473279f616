/*
 * Runs a dialog that turns a folder of MP3 files into an editable track list. A press of the read
 * button settles the folder, collects the file names into MP3FileInfo, reads one MP3C entry per
 * name and lays the entries out as text in memMP3Dsp. The column boxes lay the same entries out
 * again without touching the files. Closing by either button goes through done, which drops both
 * lists but leaves the text, dlgFont and mstrMP3Path for the caller to read afterwards.
 */
#include "UReadMP3.h"

#include "ModalRunner.h"
#include "XQTextDialogParts.h"
#include "uCommon.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kOpeningText = QStringLiteral("MP3 File의 정보를 읽습니다. 버튼을 눌러 주십시요. ");
const QString kGettingText = QStringLiteral("MP3 File로 부터 정보를 얻고 있습니다.");

QCheckBox *CheckedBox(const QString &text, const char *name, QWidget *parent)
{
    auto *box = new QCheckBox(text, parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setChecked(true);
    return box;
}

// Push buttons in a QDialog are auto-default unless told otherwise, so without this Enter in
// another control could press one of them.
QPushButton *Button(const QString &text, const char *name, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

} // namespace

TfrmReadMP3::TfrmReadMP3(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmReadMP3"));
    setWindowTitle(QStringLiteral("MP3 File 자동읽기 등록정보"));
    QFont dialogFont(QStringLiteral("돋움"));
    dialogFont.setPointSize(9);
    setFont(dialogFont);

    lblMPInfo = new QLabel(kOpeningText, this);
    lblMPInfo->setObjectName(QStringLiteral("lblMPInfo"));
    ggProcess = new QProgressBar(this);
    ggProcess->setObjectName(QStringLiteral("ggProcess"));
    ggProcess->setRange(0, 100);
    ggProcess->setValue(0);
    chkTitle = CheckedBox(QStringLiteral("Title"), "chkTitle", this);
    chkArtist = CheckedBox(QStringLiteral("Artist"), "chkArtist", this);
    chkTime = CheckedBox(QStringLiteral("Time"), "chkTime", this);
    btnReadMP3 = Button(QStringLiteral("MP3 File Read"), "btnReadMP3", this);

    // dlgFont is set before the memo takes its font from it, so the list on screen and the font
    // handed to the caller agree from the start.
    dlgFont.SetName(QStringLiteral("굴림체"));
    dlgFont.SetSize(9);
    dlgFont.SetColor(clBlack);
    memMP3Dsp = new QPlainTextEdit(this);
    memMP3Dsp->setObjectName(QStringLiteral("memMP3Dsp"));
    memMP3Dsp->setLineWrapMode(QPlainTextEdit::NoWrap);
    memMP3Dsp->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memMP3Dsp->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memMP3Dsp->setFont(dlgFont.ToQFont());
    memDsp = new QPlainTextEdit(this);
    memDsp->setObjectName(QStringLiteral("memDsp"));
    memDsp->hide();

    pnFolder = new QWidget(this);
    pnFolder->setObjectName(QStringLiteral("pnFolder"));
    chkMP3PSave = new QCheckBox(QStringLiteral("MP3 경로저장"), pnFolder);
    chkMP3PSave->setObjectName(QStringLiteral("chkMP3PSave"));
    odMP3 = new QLineEdit(pnFolder);
    odMP3->setObjectName(QStringLiteral("odMP3"));
    odMP3->setReadOnly(true);
    auto *folder = new QHBoxLayout(pnFolder);
    folder->setContentsMargins(0, 0, 0, 0);
    folder->addWidget(chkMP3PSave);
    folder->addWidget(odMP3, 1);

    btnFont = Button(QStringLiteral("글꼴"), "btnFont", this);
    btnOK = Button(QStringLiteral("확인"), "btnOK", this);
    btnCancel = Button(QStringLiteral("취소"), "btnCancel", this);

    auto *boxes = new QHBoxLayout;
    boxes->addWidget(chkTitle);
    boxes->addWidget(chkArtist);
    boxes->addWidget(chkTime);
    boxes->addStretch();
    boxes->addWidget(btnReadMP3);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnFont);
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto *all = new QVBoxLayout(this);
    all->addWidget(lblMPInfo);
    all->addWidget(ggProcess);
    all->addLayout(boxes);
    all->addWidget(memMP3Dsp, 1);
    all->addWidget(memDsp, 1);
    all->addWidget(pnFolder);
    all->addLayout(buttons);
    resize(520, 420);

    // The boxes are connected to clicked, not toggled: setChecked calls in the code, such as those
    // in FormShow, do not run the handlers.
    for (QCheckBox *box : {chkTitle, chkArtist, chkTime})
        connect(box, &QCheckBox::clicked, this, [this] { chkTitleClick(); });
    connect(btnReadMP3, &QPushButton::clicked, this, [this] { btnReadMP3Click(); });
    connect(btnFont, &QPushButton::clicked, this, [this] { btnFontClick(); });
    connect(chkMP3PSave, &QCheckBox::clicked, this, [this] { chkMP3PSaveClick(); });
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Exactly one final break is dropped: "a\nb\n" gives a and b, while "a\n\n" gives a and an empty
// line. An empty memo gives no lines at all, where split alone would give one empty line.
QStringList TfrmReadMP3::ListLines() const
{
    // As a memo counts lines: a break at the very end starts no further one.
    QString text = memMP3Dsp->toPlainText();
    if (text.isEmpty())
        return {};
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text.split(QLatin1Char('\n'));
}

// A show event can come again, for instance when a minimised window is restored. FShown lets
// FormShow run for the first one only, so a list already read and the boxes already set are not
// reset.
void TfrmReadMP3::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!FShown) {
        FShown = true;
        FormShow();
    }
}

void TfrmReadMP3::FormShow()
{
    bMP3Create = false;
    mbMPLstCr = false;
    lblMPInfo->setText(kOpeningText);
    lblMPInfo->show();
    btnReadMP3->show();
    memDsp->hide();
    memMP3Dsp->show();
    pnFolder->show();
    const TMp3FolderSetting saved = ReadMp3FolderSetting();
    chkMP3PSave->setChecked(saved.Save);
    odMP3->setText(saved.Path);
}

// OK and Cancel both end here through accept and reject, so the clean-up runs once for either way
// out and before the modal loop is told to finish.
void TfrmReadMP3::done(int result)
{
    FormClose();
    QDialog::done(result);
}

// FClosed is what ReadMP3Infos looks at after handling events. It has to be set here because this
// method empties the lists that the loop is still indexing.
void TfrmReadMP3::FormClose()
{
    FClosed = true;
    if (mbMPLstCr) {
        MP3FileInfo.clear();
        MP3C.clear();
    }
    bMP3Create = false;
}

// With the save box ticked the folder comes from odMP3, otherwise from the folder browser. A
// failed check unticks the box, so the next press opens the browser instead. An empty mstrMP3Path,
// after a missing folder or a cancelled browser, ends the method before the earlier file list is
// cleared.
void TfrmReadMP3::btnReadMP3Click()
{
    if (chkMP3PSave->isChecked()) {
        if (odMP3->text().isEmpty()) {
            MsgInfo(this, QStringLiteral("MP3파일의 경로저장은 폴더를 선택해야 합니다.\r\n"
                                         "MP3파일이 있는 폴더를 선택해 주시거나,\r\n"
                                         "MP3 경로저장의 선택을 해제해 주십시요."));
            mstrMP3Path.clear();
            chkMP3PSave->setChecked(false);
            return;
        }
        if (QDir(odMP3->text()).exists()) {
            mstrMP3Path = odMP3->text();
        } else {
            MsgInfo(this, QStringLiteral("저장된 경로가 삭제 되었거나 이동 되었습니다.\r\n"
                                         "MP3파일이 있는 폴더를 다시 선택해 주십시요"));
            chkMP3PSave->setChecked(false);
            mstrMP3Path.clear();
        }
    } else {
        mstrMP3Path = SelectMP3Folder(QStringLiteral("Choose a folder with mp3 files"));
    }
    if (mstrMP3Path.isEmpty())
        return;
    MP3FileInfo.clear();
    bMP3Create = true;
    mbMPLstCr = true;
    ggProcess->setValue(0);
    lblMPInfo->setText(QStringLiteral("MP3 File을 읽고 있습니다."));
    if (ListMP3Files(mstrMP3Path, MP3FileInfo)) {
        // Both buttons stay disabled during the read because its loop handles events: a second
        // read cannot start inside the first, and OK cannot accept half a list. ReadMP3Infos or
        // StopRead enables them again.
        btnReadMP3->setEnabled(false);
        btnOK->setEnabled(false);
        ggProcess->setValue(25);
        ReadMP3Infos();
    }
}

QString TfrmReadMP3::SelectMP3Folder(const QString &Title)
{
    QFileDialog dialog(this, Title);
    dialog.setObjectName(QStringLiteral("SelectMP3Folder"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setFileMode(QFileDialog::Directory);
    if (ModalRunner::Current().RunDialog(dialog) != QDialog::Accepted)
        return QString();
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty() || chosen.first().isEmpty())
        return QString();
    // File names are joined to this path later, so it ends in one slash: D:/music becomes
    // D:/music/, while the root D:/ stays as it is.
    QString folder = chosen.first();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

bool TfrmReadMP3::ListMP3Files(const QString &Folder, QStringList &List)
{
    List = ListMp3FileNames(Folder);
    if (!List.isEmpty())
        return true;
    MsgInfo(this, QStringLiteral("선택된 폴더에는 MP3파일이 존재 하지 않습니다."));
    lblMPInfo->setText(kOpeningText);
    ggProcess->setValue(0);
    return false;
}

void TfrmReadMP3::ReadMP3Infos()
{
    if (MP3FileInfo.isEmpty())
        return;
    lblMPInfo->setText(kGettingText);
    // Sized in full before reading, so entry i belongs to file name i.
    MP3C = QVector<TCDContent>(MP3FileInfo.size());
    const int total = MP3FileInfo.size();
    for (int i = 0; i < total; ++i) {
        const TMp3FileResult r = ReadMp3File(mstrMP3Path, MP3FileInfo.at(i), i);
        if (!r.Error.isEmpty()) {
            StopRead(r.Error);
            return;
        }
        MP3C[i] = r.Content;
        // Counts finished files, hence i + 1: after the first of four files the arguments are 1
        // and 4.
        ggProcess->setValue(Mp3ReadProgress(i + 1, total));
        // The window stays live while a long folder is read; Cancel ends it.
        QCoreApplication::processEvents();
        // Leaves without touching the lists or the controls, since FormClose has already emptied
        // MP3FileInfo and MP3C and the next at(i) would be out of range.
        if (FClosed)
            return;
    }
    LayoutList();
    ggProcess->setValue(100);
    lblMPInfo->setText(QStringLiteral("MP3 File 정보 Set가 끝났습니다. 확인 버튼을 눌러 주십시요."));
    btnReadMP3->setEnabled(true);
    btnOK->setEnabled(true);
    pnFolder->setEnabled(true);
    odMP3->setText(mstrMP3Path);
}

// One unreadable file gives up the whole read. Clearing bMP3Create along with MP3C keeps a later
// click on a column box from replacing the memo's text with a layout of no tracks.
void TfrmReadMP3::StopRead(const QString &message)
{
    MsgInfo(this, message);
    ggProcess->setValue(0);
    lblMPInfo->setText(kOpeningText);
    MP3C.clear();
    bMP3Create = false;
    btnReadMP3->setEnabled(true);
    btnOK->setEnabled(true);
    pnFolder->setEnabled(true);
}

// Replaces the memo's whole text, so changes typed by hand do not survive a new layout.
void TfrmReadMP3::LayoutList()
{
    memMP3Dsp->setPlainText(
        LayoutTrackList(MP3C, chkTitle->isChecked(), chkArtist->isChecked(), chkTime->isChecked()).join(u'\n'));
}

void TfrmReadMP3::chkTitleClick()
{
    if (!bMP3Create)
        return;
    // With no column ticked the list stays as last laid out; the user has to tick a box to get a
    // new one.
    if (!chkTitle->isChecked() && !chkArtist->isChecked() && !chkTime->isChecked()) {
        MsgInfo(this, QStringLiteral("Title, Artist, Time 중 하나는 체크 되어야 합니다."));
        return;
    }
    lblMPInfo->setText(kGettingText);
    LayoutList();
}

void TfrmReadMP3::btnFontClick()
{
    if (!ChooseTextFont(this, dlgFont))
        return;
    QPlainTextEdit *shown = memDsp->isVisible() ? memDsp : memMP3Dsp;
    shown->setFont(dlgFont.ToQFont());
}

// Ticking the box after a read shows the folder just read as the one to save. Before any read
// mstrMP3Path is empty and the path loaded by FormShow stays.
void TfrmReadMP3::chkMP3PSaveClick()
{
    if (!mstrMP3Path.isEmpty() && chkMP3PSave->isChecked())
        odMP3->setText(mstrMP3Path);
}
