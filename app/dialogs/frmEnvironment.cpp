/*
 * Runs the settings dialog: four pages filled from the main window, its current designer and the
 * registry, and written back on OK. The constructor repairs the program folders, builds the pages,
 * fills them and last calls FormShow(), which clears Modified, since filling already triggers
 * change handlers. User edits go through Changed(), and btnOKClick() writes nothing unless
 * Modified is set. OK first runs CheckServiceSettings(), and a refused service value keeps the
 * dialog open. Values go to the registry and the main window's settings, and those of the design
 * view also to the current designer, if there is one.
 */
#include "frmEnvironment.h"

#include "MainSettings.h"
#include "ModalRunner.h"
#include "PathJoin.h"
#include "Registry.h"
#include "ShellLinks.h"
#include "XQDesigner.h"
#include "XQEditService.h"
#include "frm_Main.h"
#include "uCommon.h"

#include <QAction>
#include <QCheckBox>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

struct TProgramFolder {
    const char *name;
    const char *suffix;
};
const TProgramFolder kProgramFolders[] = {
    {"7Dir", "Lumitra/Plakato8/"},           {"7HelpDir", "Lumitra/Plakato8/Help/"},
    {"7TempDir", "Lumitra/Plakato8/Temp/"},  {"7ImageDir", "Lumitra/Plakato8/Image/"},
    {"7TemplateDir", "Lumitra/Plakato8/Template/"},
};

} // namespace

// The hosts and addresses of the maker's services, under the names the
// services read them by; the port's value when none is stored is the one the
// service then uses.
struct TServiceSetting {
    // Picks both the check in ServiceValueValid() and the message in ServiceValueRefusal(), so a
    // new kind needs a case in each; without one the check refuses every non-empty value.
    enum Kind { Host, Path, Mail };
    const char *name;
    const char16_t *caption;
    Kind kind;
    // Null when the service has no port of its own; its row on the page then has no spin box and
    // the text field spans two columns.
    const char *portName;
    int portWhenMissing;
};

namespace {

// The service page shows the rows in this order. The name is both the registry value and, after
// "ed", the object name of the field. m_serviceRows keeps pointers into this table, so it has to
// outlive the dialogs, as a static one does.
const TServiceSetting kServiceSettings[] = {
    {"WebHost", u"웹 사이트 (도움말, 제품 안내):", TServiceSetting::Host, nullptr, 0},
    {"ShopHost", u"쇼핑몰:", TServiceSetting::Host, nullptr, 0},
    {"UpdateHost", u"업데이트, 공지:", TServiceSetting::Host, "UpdateHostPort", 0},
    {"DownloadHost", u"다운로드 (클립아트, 샘플 디자인):", TServiceSetting::Host, "DownloadHostPort", 0},
    {"MemberHost", u"클립아트 회원:", TServiceSetting::Host, "MemberHostPort", 3444},
    {"ZipCodeHost", u"도로명 우편번호:", TServiceSetting::Host, "ZipCodeHostPort", 0},
    {"OnlineHelpPath", u"온라인 도움말 폴더:", TServiceSetting::Path, nullptr, 0},
    {"ServiceMail", u"고객지원 메일:", TServiceSetting::Mail, nullptr, 0},
};

// The callers pass trimmed text. Empty is accepted for every kind, as that is how a service is
// left unset.
bool ServiceValueValid(const TServiceSetting &s, const QString &text)
{
    if (text.isEmpty())
        return true;
    switch (s.kind) {
    case TServiceSetting::Host:
        return IsServiceHostName(text);
    case TServiceSetting::Path:
        return IsServicePath(text);
    case TServiceSetting::Mail: {
        // An address counts as valid when ServiceMailUrl() can make a link of it, so the check and
        // the later use follow the same rule.
        TServiceHosts hosts;
        hosts.ServiceMail = text;
        return !ServiceMailUrl(hosts).isEmpty();
    }
    }
    return false;
}

QString ServiceValueRefusal(const TServiceSetting &s, const QString &text)
{
    const QString quoted = QStringLiteral("'") + text + QStringLiteral("' ");
    switch (s.kind) {
    case TServiceSetting::Host:
        return quoted + QStringLiteral("은(는) 올바른 서버 이름이 아닙니다.\n")
               + QStringLiteral("서버 이름이나 IP 주소만 입력하고, 포트는 오른쪽 칸에 입력하세요.");
    case TServiceSetting::Path:
        return quoted + QStringLiteral("은(는) 올바른 폴더 경로가 아닙니다.");
    case TServiceSetting::Mail:
        return quoted + QStringLiteral("은(는) 올바른 메일 주소가 아닙니다.");
    }
    return QString();
}

QToolButton *TextButton(QWidget *parent, const char *name, const QString &text)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(text);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

QCheckBox *Check(QWidget *parent, const char *name, const QString &text)
{
    auto *c = new QCheckBox(text, parent);
    c->setObjectName(QString::fromLatin1(name));
    return c;
}

// The range is set before any value, and a spin box clamps to it: a stored undo depth of 20000 in
// a field of 1 to 10000 shows as 10000. Setting the range also moves the starting 0 up to 1 where
// lo is 1.
QSpinBox *Spin(QWidget *parent, const char *name, int lo, int hi)
{
    auto *s = new QSpinBox(parent);
    s->setObjectName(QString::fromLatin1(name));
    s->setRange(lo, hi);
    s->setAccelerated(true);
    return s;
}

// Style sheets take "#rrggbb", while the dialog keeps the colour as a TColor, so it has to pass
// through QColor to get that form.
void PaintSwatch(QPushButton *b, TColor c)
{
    b->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid #808080;")
                         .arg(TColorToQColor(c).name()));
}

} // namespace

// Runs each time the dialog is created and writes to the registry at once, whether or not the user
// presses OK later. If the key cannot be opened, nothing is repaired and no folder is created
// either.
void RepairProgramFolders(TRegistry &reg, const QString &documentsDir)
{
    if (!reg.OpenKey(ProgramRegKey, true))
        return;
    // The stored state of the "설정유지" box. It protects existing values only; a missing value gets
    // its fallback either way.
    const bool keep = reg.ValueExists(QStringLiteral("DriveNameChk")) && reg.ReadBool(QStringLiteral("DriveNameChk"));
    for (const TProgramFolder &f : kProgramFolders) {
        const QString name = QString::fromLatin1(f.name);
        const QString fallback = JoinPath(documentsDir, QString::fromLatin1(f.suffix));
        if (reg.ValueExists(name)) {
            const QString value = reg.ReadString(name);
            // A stored path is kept when it contains the documents folder and exists on disk. With
            // documents in "D:/Docs/", a stored "C:/Old/Help/" fails the first test and is
            // replaced by the fallback, unless keep is set, in which case it stays.
            const bool fine = value.contains(documentsDir) && QDir(value).exists();
            if (!fine && !keep)
                reg.WriteString(name, fallback);
        } else {
            reg.WriteString(name, fallback);
        }
    }
    // mkpath() creates missing parents too and succeeds when the folder is already there, so this
    // can run each time the dialog opens.
    QDir().mkpath(JoinPath(documentsDir, QStringLiteral("Lumitra/Plakato8/")));
    for (const char *sub : {"Lumitra/AppData/Data/", "Lumitra/AppData/Design/", "Lumitra/AppData/Address/"})
        QDir().mkpath(JoinPath(documentsDir, QString::fromLatin1(sub)));
}

// ---------------------------------------------------------------- preview

void TBorderPreview::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    if (Shown) {
        p.setPen(QPen(TColorToQColor(Color), 1));
        const int w = width(), h = height();
        // Caps each stroke at one pixel less than the side, so even a length of 999 stays inside
        // the small preview.
        const int lx = std::min(Length, w - 1), ly = std::min(Length, h - 1);
        const int r = w - 1, b = h - 1;
        // Lines end one pixel short, as the platform's line drawing does.
        const auto line = [&p](int x1, int y1, int x2, int y2) {
            // The smaller end comes first, so that the pixel left out is the one at the larger
            // coordinate, whichever way the stroke is given.
            if (x1 == x2)
                p.drawLine(x1, std::min(y1, y2), x1, std::max(y1, y2) - 1);
            else
                p.drawLine(std::min(x1, x2), y1, std::max(x1, x2) - 1, y1);
        };
        // Four corners, two strokes each. At 120 by 36 pixels and Length 4, r is 119 and b is 35:
        // the top strokes cover columns 0 to 3 and 116 to 119, the lower vertical ones rows 32 to
        // 35. The + 1 at the right and bottom ends makes up for the pixel that line() leaves out.
        line(0, 0, lx, 0);
        line(0, 0, 0, ly);
        line(r - lx + 1, 0, r + 1, 0);
        line(r, 0, r, ly);
        line(0, b, lx, b);
        line(0, b - ly + 1, 0, b + 1);
        line(r - lx + 1, b, r + 1, b);
        line(r, b - ly + 1, r, b + 1);
    }
    if (OnPainted)
        OnPainted();
}

// ---------------------------------------------------------------- creation

TfrmEnvironment::TfrmEnvironment(Tfrm_Main &main, bool flgUpdate)
    : QDialog(&main, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), FlgUpdate(flgUpdate), m(main)
{
    setObjectName(QStringLiteral("frmEnvironment"));
    setWindowTitle(QStringLiteral("환경설정"));
    setFixedSize(520, 470);
    // Creation: the program folders are repaired before anything is shown.
    mstrMyDocumentsDir = m.XQMyDocumentsDir;
    {
        TRegistry reg;
        RepairProgramFolders(reg, mstrMyDocumentsDir);
    }

    auto *column = new QVBoxLayout(this);
    auto *tabs = new QHBoxLayout;
    btnEnv1 = TextButton(this, "btnEnv1", QStringLiteral("편집"));
    btnEnv2 = TextButton(this, "btnEnv2", QStringLiteral("파일경로"));
    btnEnv3 = TextButton(this, "btnEnv3", QStringLiteral("서비스"));
    btnEnv4 = TextButton(this, "btnEnv4", QStringLiteral("업데이트"));
    // Structured bindings cannot be captured by name in a lambda before C++20, hence the copy tag
    // = tag.
    for (const auto &[b, tag] : {std::pair{btnEnv1, 1}, std::pair{btnEnv2, 2}, std::pair{btnEnv3, 3},
                                 std::pair{btnEnv4, 4}}) {
        b->setCheckable(true);
        b->setProperty("Tag", tag);
        b->setMinimumWidth(90);
        connect(b, &QToolButton::clicked, this, [this, tag = tag] { btnEnvClick(tag); });
        tabs->addWidget(b);
    }
    tabs->addStretch(1);
    column->addLayout(tabs);
    pgEnvironment = new QStackedWidget(this);
    pgEnvironment->setObjectName(QStringLiteral("pgEnvironment"));
    pgEnvironment->setFrameShape(QFrame::StyledPanel);
    column->addWidget(pgEnvironment, 1);
    BuildEditPage();
    BuildPathPage();
    BuildServicePage();
    BuildUpdatePage();
    lblUInfo = new QLabel(QStringLiteral("업데이트 기능은 인터넷이 연결된 상태에서만 사용이 가능합니다."), this);
    lblUInfo->setObjectName(QStringLiteral("lblUInfo"));
    lblUInfo->hide();
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(lblUInfo, 1);
    btnOK = new QPushButton(QStringLiteral("확인"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = new QPushButton(QStringLiteral("취소"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    column->addLayout(buttons);
    // Checks first, then writes, then closes. btnOKClick() does not check the service values
    // itself, so any other caller has to run CheckServiceSettings() before it.
    connect(btnOK, &QPushButton::clicked, this, [this] {
        if (!CheckServiceSettings())
            return;
        btnOKClick();
        accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    // Filling (EnvironmentShow step 4 and 5).
    btnEnv4->setVisible(FlgUpdate);
    Label1->setVisible(FlgUpdate);
    if (TXQDesigner *d = m.CurrentDesigner()) {
        cbClippingScreen->setChecked(d->Clipping());
        seMaxUndoLevel->setValue(d->Edits().MaxUndoLevel());
        cbTextBorder->setChecked(d->ShowTextBorder());
        SetBorderColor(d->TextBorderColor());
        m_sampleColor = d->TextBorderColor();
        seBorderLength->setValue(d->TextBorderLength());
    }
    seMaxImageUndoLevel->setValue(m.Settings.mnMaxImageUndoLevel);
    DefaultSheetComp = m.Settings.mstrDefaultSheetComp;
    DefaultSheetType = m.Settings.mstrDefaultSheetType;
    DefaultSheetCode = m.Settings.mstrDefaultSheetCode;
    deAddressPath->setText(m.Settings.XQAddressDir2);
    deDataPath->setText(m.Settings.XQDataDir2);
    deDesignPath->setText(m.Settings.XQDesignDir2);
    {
        TRegistry reg;
        // The && chain stops at the first failure, so an unopened key or a missing value leaves
        // the box unchecked without a read.
        chkDriveName->setChecked(reg.OpenKey(ProgramRegKey, true) && reg.ValueExists(QStringLiteral("DriveNameChk"))
                                 && reg.ReadBool(QStringLiteral("DriveNameChk")));
    }
    btnEnvClick(1);
    // cbTextBorder is connected through clicked, which setChecked() does not emit, so the fields
    // and the preview that depend on it are brought in line by hand. FormShow() has to stay last,
    // because it clears Modified.
    cbTextBorderClick();
    FormShow();
}

void TfrmEnvironment::BuildEditPage()
{
    tsEdit = new QWidget(pgEnvironment);
    tsEdit->setObjectName(QStringLiteral("tsEdit"));
    auto *g = new QGridLayout(tsEdit);
    // The row moves on with the last widget of each grid line, so a widget added to the end of a
    // line has to take over the row++.
    int row = 0;
    g->addWidget(new QLabel(QStringLiteral("최대 되돌리기(Undo) 단계"), tsEdit), row++, 0, 1, 4);
    g->addWidget(new QLabel(QStringLiteral("디자인 편집화면:"), tsEdit), row, 0);
    seMaxUndoLevel = Spin(tsEdit, "seMaxUndoLevel", 1, 10000);
    g->addWidget(seMaxUndoLevel, row, 1);
    g->addWidget(new QLabel(QStringLiteral("이미지 편집화면:"), tsEdit), row, 2);
    seMaxImageUndoLevel = Spin(tsEdit, "seMaxImageUndoLevel", 1, 999);
    g->addWidget(seMaxImageUndoLevel, row++, 3);

    g->addWidget(new QLabel(QStringLiteral("기본 라벨:"), tsEdit), row, 0);
    stDefaultSheet = new QLabel(tsEdit);
    stDefaultSheet->setObjectName(QStringLiteral("stDefaultSheet"));
    stDefaultSheet->setFrameShape(QFrame::StyledPanel);
    g->addWidget(stDefaultSheet, row++, 1, 1, 3);
    img_config_paper = TextButton(tsEdit, "img_config_paper", QStringLiteral("현재 편집중인 용지를 기본용지로 지정"));
    btClearSheet = TextButton(tsEdit, "btClearSheet", QStringLiteral("지정안함"));
    g->addWidget(img_config_paper, row, 1, 1, 2);
    g->addWidget(btClearSheet, row++, 3);
    img_test_prt = TextButton(tsEdit, "img_test_prt", QStringLiteral("테스트 페이지 인쇄"));
    g->addWidget(img_test_prt, row++, 1, 1, 2);

    cbTextBorder = Check(tsEdit, "cbTextBorder", QStringLiteral("문자열 영역 표시"));
    g->addWidget(cbTextBorder, row++, 0, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("크기:"), tsEdit), row, 0);
    seBorderLength = Spin(tsEdit, "seBorderLength", 1, 999);
    g->addWidget(seBorderLength, row, 1);
    g->addWidget(new QLabel(QStringLiteral("색상:"), tsEdit), row, 2);
    BorderColorPanel = new QPushButton(tsEdit);
    BorderColorPanel->setObjectName(QStringLiteral("BorderColorPanel"));
    BorderColorPanel->setFixedSize(60, 22);
    g->addWidget(BorderColorPanel, row++, 3);
    g->addWidget(new QLabel(QStringLiteral("미리보기"), tsEdit), row, 0);
    pbPreviewBorder = new TBorderPreview(tsEdit);
    pbPreviewBorder->setObjectName(QStringLiteral("pbPreviewBorder"));
    pbPreviewBorder->setFixedSize(120, 36);
    Label22 = new QLabel(QStringLiteral("입력 문자열"), pbPreviewBorder);
    Label22->setObjectName(QStringLiteral("Label22"));
    Label22->setGeometry(10, 8, 100, 20);
    Label22->setAlignment(Qt::AlignCenter);
    g->addWidget(pbPreviewBorder, row, 1);
    btReset = TextButton(tsEdit, "btReset", QStringLiteral("기본설정 값으로"));
    g->addWidget(btReset, row++, 2, 1, 2);
    cbClippingScreen = Check(tsEdit, "cbClippingScreen",
                             QStringLiteral("클리핑 처리 (라벨영역을 벗어나는 객체 표시하지 않음)"));
    g->addWidget(cbClippingScreen, row++, 0, 1, 4);
    chkShowSelectSheet = Check(tsEdit, "chkShowSelectSheet", QStringLiteral("실행 시 제품선택창 표시"));
    g->addWidget(chkShowSelectSheet, row++, 0, 1, 4);
    chkShowNotice = Check(tsEdit, "chkShowNotice", QStringLiteral("동영상 공지 표시"));
    g->addWidget(chkShowNotice, row++, 0, 1, 4);
    g->setRowStretch(row, 1);
    pgEnvironment->addWidget(tsEdit);

    // Decided once, when the dialog is built; img_config_paperClick() tests again before it reads
    // the sheet.
    const bool outline = m.CurrentPageShowsOutline();
    img_config_paper->setEnabled(outline);
    if (!outline)
        img_config_paper->setToolTip(QStringLiteral("편집중인 용지가 없습니다.  먼저 라벨용지를 선택하세요"));
    connect(img_config_paper, &QToolButton::clicked, this, [this] { img_config_paperClick(); });
    connect(btClearSheet, &QToolButton::clicked, this, [this] { btClearSheetClick(); });
    connect(img_test_prt, &QToolButton::clicked, this, [this] { img_test_prtClick(); });
    connect(cbTextBorder, &QCheckBox::clicked, this, [this] {
        cbTextBorderClick();
        Changed();
    });
    connect(seBorderLength, &QSpinBox::valueChanged, this, [this] { seBorderLengthChange(); });
    connect(BorderColorPanel, &QPushButton::clicked, this, [this] { BorderColorPanelClick(); });
    connect(btReset, &QToolButton::clicked, this, [this] { img2Click(); });
    for (QSpinBox *s : {seMaxUndoLevel, seMaxImageUndoLevel})
        connect(s, &QSpinBox::valueChanged, this, [this] { Changed(); });
    for (QCheckBox *c : {cbClippingScreen, chkShowSelectSheet, chkShowNotice})
        connect(c, &QCheckBox::toggled, this, [this] { Changed(); });
    pbPreviewBorder->OnPainted = [this] {
        btReset->setEnabled(!(cbTextBorder->isChecked() && seBorderLength->value() == 4 && m_borderColor == 0xE8E8E8));
    };
}

// Adds one line of caption, field and browse button and returns only the field; the two others
// stay reachable through its properties. Typing, browsing and setText() from code all end in
// textChanged and so in Changed().
QLineEdit *TfrmEnvironment::FolderEdit(QWidget *page, QGridLayout *grid, int row, const char *name,
                                       const QString &caption)
{
    auto *label = new QLabel(caption, page);
    auto *edit = new QLineEdit(page);
    edit->setObjectName(QString::fromLatin1(name));
    auto *browse = new QToolButton(page);
    browse->setText(QStringLiteral("..."));
    grid->addWidget(label, row, 0);
    grid->addWidget(edit, row, 1);
    grid->addWidget(browse, row, 2);
    connect(edit, &QLineEdit::textChanged, this, [this] { Changed(); });
    connect(browse, &QToolButton::clicked, this, [this, edit] {
        // The field may hold a path with the documents marker, which the file dialog cannot
        // follow, so it is resolved first. A folder picked here replaces the text with its full
        // path, without the marker.
        QFileDialog dlg(this, QString(), ResolveDocumentsMarker(edit->text(), mstrMyDocumentsDir));
        dlg.setFileMode(QFileDialog::Directory);
        dlg.setOption(QFileDialog::ShowDirsOnly);
        if (ModalRunner::Current().RunDialog(dlg) == QDialog::Accepted && !dlg.selectedFiles().isEmpty()) {
            QString folder = dlg.selectedFiles().first();
            // A picked folder usually comes without a closing slash, so "D:/Labels" goes into the
            // field as "D:/Labels/"; a drive root such as "D:/" already has one and is left alone.
            if (!folder.endsWith('/'))
                folder += '/';
            edit->setText(folder);
        }
    });
    // The hidden address folder hides its caption and button with it.
    edit->setProperty("label", QVariant::fromValue<QObject *>(label));
    edit->setProperty("button", QVariant::fromValue<QObject *>(browse));
    return edit;
}

void TfrmEnvironment::BuildPathPage()
{
    tsPath = new QWidget(pgEnvironment);
    tsPath->setObjectName(QStringLiteral("tsPath"));
    auto *g = new QGridLayout(tsPath);
    deDesignPath = FolderEdit(tsPath, g, 0, "deDesignPath", QStringLiteral("디자인 파일 (*.dgf):"));
    deDataPath = FolderEdit(tsPath, g, 1, "deDataPath", QStringLiteral("일반자료 파일 (*.mdb):"));
    deAddressPath = FolderEdit(tsPath, g, 2, "deAddressPath", QStringLiteral("주소록 파일 (*.mdb):"));
    // The address folder has no visible line, yet its field is built and filled all the same:
    // btnOKClick() reads it and writes it back.
    for (const char *p : {"label", "button"})
        qobject_cast<QWidget *>(deAddressPath->property(p).value<QObject *>())->hide();
    deAddressPath->hide();
    img1 = TextButton(tsPath, "img1", QStringLiteral("내 문서 폴더에 저장 (기본설정)"));
    g->addWidget(img1, 3, 1);
    img_path_chk = TextButton(tsPath, "img_path_chk", QStringLiteral("경로 점검"));
    g->addWidget(img_path_chk, 4, 1);
    lblPathInfo = new QLabel(QStringLiteral("비정상적인 경로를 확인합니다."), tsPath);
    lblPathInfo->setObjectName(QStringLiteral("lblPathInfo"));
    lblPathInfo->setWordWrap(true);
    g->addWidget(lblPathInfo, 5, 0, 1, 3);
    chkDriveName = Check(tsPath, "chkDriveName", QStringLiteral("설정유지"));
    g->addWidget(chkDriveName, 6, 0, 1, 3);
    g->setRowStretch(7, 1);
    pgEnvironment->addWidget(tsPath);
    connect(img1, &QToolButton::clicked, this, [this] { img1Click(); });
    connect(img_path_chk, &QToolButton::clicked, this, [this] { img_path_chkClick(); });
    connect(chkDriveName, &QCheckBox::toggled, this, [this] { Changed(); });
}

void TfrmEnvironment::BuildServicePage()
{
    tsService = new QWidget(pgEnvironment);
    tsService->setObjectName(QStringLiteral("tsService"));
    auto *g = new QGridLayout(tsService);
    auto *note = new QLabel(QStringLiteral("비워 두면 해당 기능은 사용할 수 없다고 알립니다. 포트 '기본'은 서비스의 기본 포트입니다."),
                            tsService);
    note->setWordWrap(true);
    g->addWidget(note, 0, 0, 1, 3);
    TRegistry reg;
    const bool stored = reg.OpenKeyReadOnly(ProgramRegKey);
    int row = 1;
    for (const TServiceSetting &s : kServiceSettings) {
        const QString name = QString::fromLatin1(s.name);
        auto *edit = new QLineEdit(tsService);
        edit->setObjectName(QStringLiteral("ed") + name);
        // Set before textChanged is connected below, so filling does not count as a change. It is
        // trimmed here because the text is trimmed again before it is compared with shownText;
        // otherwise stored blanks alone would look like an edit.
        edit->setText(stored ? reg.ReadString(name).trimmed() : QString());
        g->addWidget(new QLabel(QString::fromUtf16(s.caption), tsService), row, 0);
        g->addWidget(edit, row, 1, 1, s.portName ? 1 : 2);
        QSpinBox *port = nullptr;
        if (s.portName) {
            const QString portName = QString::fromLatin1(s.portName);
            // The temporary Latin-1 bytes live only until the end of this statement; that is
            // enough, as Spin() turns them into an object name at once.
            port = Spin(tsService, ("se" + portName).toLatin1().constData(), 0, 65535);
            port->setAccelerated(false);
            port->setSpecialValueText(QStringLiteral("기본"));
            // A spin box shows its special text at its minimum, here 0. For "MemberHostPort" a
            // missing value shows 3444, while a stored 0 shows "기본"; the other ports show "기본"
            // when missing.
            port->setValue(stored && reg.ValueExists(portName) ? reg.ReadInteger(portName, 0) : s.portWhenMissing);
            port->setToolTip(QStringLiteral("포트"));
            g->addWidget(port, row, 2);
            connect(port, &QSpinBox::valueChanged, this, [this] { Changed(); });
        }
        connect(edit, &QLineEdit::textChanged, this, [this] { Changed(); });
        // Keeps what the field and the spin box show now, not the raw registry value. A port that
        // was clamped, or filled in for a missing one, is thus not taken for an edit and not
        // written.
        m_serviceRows.push_back({&s, edit, port, edit->text(), port ? port->value() : 0});
        ++row;
    }
    g->setColumnStretch(1, 1);
    g->setRowStretch(row, 1);
    pgEnvironment->addWidget(tsService);
}

// Stops at the first refused row. It brings up page 3 first, since a field on a hidden page cannot
// take the focus, then selects the text for retyping and shows the reason. The text is checked
// trimmed, just as it is written later.
bool TfrmEnvironment::CheckServiceSettings()
{
    for (const TServiceRow &r : m_serviceRows) {
        const QString text = r.edit->text().trimmed();
        // A value nobody touched is left as it was stored, whatever its form.
        if (text == r.shownText || ServiceValueValid(*r.setting, text))
            continue;
        btnEnvClick(3);
        r.edit->setFocus();
        r.edit->selectAll();
        MsgError(this, ServiceValueRefusal(*r.setting, text));
        return false;
    }
    return true;
}

// Expects reg to be open at the program key already. Text and port are compared separately, so
// changing the port alone does not write the host.
void TfrmEnvironment::WriteServiceSettings(TRegistry &reg)
{
    for (TServiceRow &r : m_serviceRows) {
        const QString text = r.edit->text().trimmed();
        if (text != r.shownText)
            reg.WriteString(QString::fromLatin1(r.setting->name), text);
        if (r.port && r.port->value() != r.shownPort)
            reg.WriteInteger(QString::fromLatin1(r.setting->portName), r.port->value());
        // Moves the baseline along, so a second call writes only what has changed since.
        r.shownText = text;
        r.shownPort = r.port ? r.port->value() : 0;
    }
}

void TfrmEnvironment::BuildUpdatePage()
{
    tsUpdate = new QWidget(pgEnvironment);
    tsUpdate->setObjectName(QStringLiteral("tsUpdate"));
    auto *v = new QVBoxLayout(tsUpdate);
    Label1 = new QLabel(QStringLiteral("Plakato 8 업데이트를 진행합니다.\r\n네트워크환경에 따라 시간이 걸릴 수 있습니다."),
                        tsUpdate);
    Label1->setObjectName(QStringLiteral("Label1"));
    v->addWidget(Label1);
    Image1 = new QToolButton(tsUpdate);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setText(QStringLiteral("플라카토 8 업데이트"));
    Image1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    Image1->setMinimumSize(200, 48);
    Image1->setCursor(Qt::PointingHandCursor);
    v->addWidget(Image1, 0, Qt::AlignHCenter);
    v->addStretch(1);
    pgEnvironment->addWidget(tsUpdate);
    connect(Image1, &QToolButton::clicked, this, [this] { Image1Click(); });
}

// ---------------------------------------------------------------- handlers

void TfrmEnvironment::FormShow()
{
    DefaultSheetComp = m.Settings.mstrDefaultSheetComp;
    DefaultSheetType = m.Settings.mstrDefaultSheetType;
    DefaultSheetCode = m.Settings.mstrDefaultSheetCode;
    ShowDefaultSheet();
    chkShowSelectSheet->setChecked(m.mbShowSelectSheet);
    chkShowNotice->setChecked(m.Action("viewNoticeCmd")->isChecked());
    Modified = false;
}

// An empty DefaultSheetComp alone means no default sheet; type and code are not looked at then.
// Otherwise type "A4" and code "L100" give "A4 (L100)".
void TfrmEnvironment::ShowDefaultSheet()
{
    stDefaultSheet->setText(DefaultSheetComp.isEmpty()
                                ? QStringLiteral("지정 안함")
                                : DefaultSheetType + QStringLiteral(" (") + DefaultSheetCode + QStringLiteral(")"));
}

void TfrmEnvironment::btnEnvClick(int tag)
{
    QWidget *page = tag == 4 ? tsUpdate : tag == 3 ? tsService : tag == 2 ? tsPath : tsEdit;
    // Without FlgUpdate page 4 is refused before anything is switched, so the page and the button
    // states set here stay as they are.
    if (tag == 4 && !FlgUpdate)
        return;
    pgEnvironment->setCurrentWidget(page);
    // The four buttons are checkable but in no group, so all of them are set here. This also
    // presses a button in again when the user clicks the one already chosen, which would otherwise
    // pop up.
    btnEnv1->setChecked(tag == 1);
    btnEnv2->setChecked(tag == 2);
    btnEnv3->setChecked(tag == 3);
    btnEnv4->setChecked(tag == 4);
    lblUInfo->setVisible(tag == 4);
}

void TfrmEnvironment::img_config_paperClick()
{
    TXQDesigner *d = m.CurrentDesigner();
    if (!d || !m.CurrentPageShowsOutline())
        return;
    // Only copies into the dialog; the settings and the registry follow on OK, so Cancel drops the
    // choice.
    DefaultSheetComp = d->Sheet().CompName;
    DefaultSheetType = d->Sheet().TypeName;
    DefaultSheetCode = d->Sheet().CodeName;
    ShowDefaultSheet();
    Changed();
}

void TfrmEnvironment::btClearSheetClick()
{
    DefaultSheetComp.clear();
    DefaultSheetType.clear();
    DefaultSheetCode.clear();
    ShowDefaultSheet();
    Changed();
}

void TfrmEnvironment::img_test_prtClick()
{
    if (m.ShowPrinterOffsetDialog)
        m.ShowPrinterOffsetDialog(this);
}

// Length and colour keep their values while the box is off; they are only disabled, and
// btnOKClick() stores them all the same.
void TfrmEnvironment::cbTextBorderClick()
{
    const bool on = cbTextBorder->isChecked();
    seBorderLength->setEnabled(on);
    BorderColorPanel->setEnabled(on);
    seBorderLength->setStyleSheet(on ? QStringLiteral("background: white;") : QStringLiteral("background: silver;"));
    pbPreviewBorder->Shown = on;
    pbPreviewBorder->update();
}

void TfrmEnvironment::seBorderLengthChange()
{
    pbPreviewBorder->Length = seBorderLength->value();
    pbPreviewBorder->update();
    Changed();
}

// Changes the state, the swatch and the preview together but does not call Changed(), so the
// constructor can use it for filling; callers that act for the user add that call.
void TfrmEnvironment::SetBorderColor(TColor c)
{
    m_borderColor = c;
    PaintSwatch(BorderColorPanel, c);
    pbPreviewBorder->Color = c;
    pbPreviewBorder->update();
}

void TfrmEnvironment::BorderColorPanelClick()
{
    QColorDialog dlg(TColorToQColor(m_borderColor), this);
    if (ModalRunner::Current().RunDialog(dlg) != QDialog::Accepted)
        return;
    SetBorderColor(QColorToTColor(dlg.selectedColor()));
    m_sampleColor = m_borderColor;
    Label22->setStyleSheet(QStringLiteral("color: %1;").arg(TColorToQColor(m_sampleColor).name()));
    Changed();
}

void TfrmEnvironment::img2Click()
{
    cbTextBorder->setChecked(true);
    cbTextBorderClick();
    SetBorderColor(0x828282);
    m_sampleColor = 0;
    Label22->setStyleSheet(QStringLiteral("color: black;"));
    seBorderLength->setValue(4);
    // setValue() emits valueChanged only when the value really changes, so with 4 already shown
    // seBorderLengthChange() would not run; the preview is set directly to cover that case.
    pbPreviewBorder->Length = 4;
    pbPreviewBorder->update();
    Changed();
}

void TfrmEnvironment::img1Click()
{
    // Puts the marker into the fields rather than a full path, so the folder is worked out from
    // the documents folder when the path is resolved. The new text counts as a change, but is
    // stored only on OK.
    deAddressPath->setText(kDocumentsMarker + QStringLiteral("Lumitra/AppData/Address"));
    deDataPath->setText(kDocumentsMarker + QStringLiteral("Lumitra/AppData/Data"));
    deDesignPath->setText(kDocumentsMarker + QStringLiteral("Lumitra/AppData/Design"));
}

void TfrmEnvironment::img_path_chkClick()
{
    // The same repair as at start, whatever "설정유지" says.
    TRegistry reg;
    // Works on the stored values and the settings, not on the text in the fields, and takes effect
    // at once rather than on OK.
    if (reg.OpenKey(ProgramRegKey, true) && RepairStoredFolders(reg, m.Settings))
        lblPathInfo->setText(QStringLiteral("사용환경의 경로명에 '//'가 있습니다. '/'로 변경합니다"));
    else
        lblPathInfo->setText(QStringLiteral("사용환경의 경로명에 '//'가 없습니다."));
}

void TfrmEnvironment::Image1Click()
{
    if (!FlgUpdate)
        return;
    // No argument: the launcher checks for updates and ends this program
    // itself before installing.
    m.StartLauncher();
}

void TfrmEnvironment::btnOKClick()
{
    if (!Modified)
        return;
    TRegistry reg;
    // Returns before anything is touched, so the running settings do not move away from the stored
    // ones.
    if (!reg.OpenKey(ProgramRegKey, true))
        return;
    // Null when no design is current. Registry and settings are written all the same, and only the
    // calls on the designer are skipped.
    TXQDesigner *d = m.CurrentDesigner();
    // 1.
    reg.WriteBool(QStringLiteral("DriveNameChk"), chkDriveName->isChecked());
    m.Settings.DriveNameChk = chkDriveName->isChecked();
    // 2.
    reg.WriteBool(QStringLiteral("ClippingScreenEnabled"), cbClippingScreen->isChecked());
    m.Settings.ClippingScreenEnabled = cbClippingScreen->isChecked();
    if (d)
        d->SetClipping(cbClippingScreen->isChecked());
    // 3.
    reg.WriteInteger(QStringLiteral("MaxUndoLevel"), seMaxUndoLevel->value());
    // Read back from the registry, with the value just written as the default, so settings, main
    // window and designer all get the one that was stored.
    m.Settings.MaxUndoLevel = reg.ReadInteger(QStringLiteral("MaxUndoLevel"), seMaxUndoLevel->value());
    m.mnMaxUndoLevel = m.Settings.MaxUndoLevel;
    if (d)
        d->Edits().SetMaxUndoLevel(m.Settings.MaxUndoLevel);
    reg.WriteInteger(QStringLiteral("MaxImageUndoLevel"), seMaxImageUndoLevel->value());
    m.Settings.mnMaxImageUndoLevel = reg.ReadInteger(QStringLiteral("MaxImageUndoLevel"), seMaxImageUndoLevel->value());
    // 4.
    reg.WriteBool(QStringLiteral("ShowTextBorder"), cbTextBorder->isChecked());
    reg.WriteInteger(QStringLiteral("TextBorderColor"), static_cast<int>(m_borderColor));
    reg.WriteInteger(QStringLiteral("TextBorderLength"), seBorderLength->value());
    m.Settings.ShowTextBorder = cbTextBorder->isChecked();
    m.Settings.TextBorderColor = m_borderColor;
    m.Settings.TextBorderLength = seBorderLength->value();
    if (d)
        d->SetTextBorder(cbTextBorder->isChecked(), seBorderLength->value(), m_borderColor);
    // 5.
    m.Settings.mstrDefaultSheetComp = DefaultSheetComp;
    m.Settings.mstrDefaultSheetType = DefaultSheetType;
    m.Settings.mstrDefaultSheetCode = DefaultSheetCode;
    reg.WriteString(QStringLiteral("DefaultSheetComp"), DefaultSheetComp);
    reg.WriteString(QStringLiteral("DefaultSheetType"), DefaultSheetType);
    reg.WriteString(QStringLiteral("DefaultSheetCode"), DefaultSheetCode);
    // 6.
    m.mbShowSelectSheet = chkShowSelectSheet->isChecked();
    reg.WriteBool(QStringLiteral("ShowSelectSheetWindow"), m.mbShowSelectSheet);
    m.Action("viewNoticeCmd")->setChecked(chkShowNotice->isChecked());
    reg.WriteBool(QStringLiteral("ShowMOVNoticeWindow"), chkShowNotice->isChecked());
    // 7.
    m.Settings.XQAddressDir2 = deAddressPath->text();
    m.Settings.XQDataDir2 = deDataPath->text();
    m.Settings.XQDesignDir2 = deDesignPath->text();
    reg.WriteString(QStringLiteral("DefaultAddressPath"), m.Settings.XQAddressDir2);
    // With "설정유지" checked, the data and design folders entered here go into the running settings
    // only, while the stored ones stay as they were. The address folder above is written in both
    // cases.
    if (!chkDriveName->isChecked()) {
        reg.WriteString(QStringLiteral("DefaultDataPath"), m.Settings.XQDataDir2);
        reg.WriteString(QStringLiteral("DefaultDesignPath"), m.Settings.XQDesignDir2);
    }
    // The second set of paths takes the same text as the first, with any documents marker still
    // unresolved; SetDefaultPath() runs once both are in place.
    m.Settings.XQAddressDir = deAddressPath->text();
    m.Settings.XQDataDir = deDataPath->text();
    m.Settings.XQDesignDir = deDesignPath->text();
    m.SetDefaultPath();
    // 8. A clip-art folder chosen elsewhere reaches the current page.
    if (d && !m.XQClipArtDir.isEmpty())
        d->FClipArtDir = m.XQClipArtDir;
    // The services read their hosts when they are used: nothing else to tell.
    WriteServiceSettings(reg);
}
