/*
 * Lets the user choose a 2D symbol's type, content, colours and rotation, shows the result in a
 * preview, and saves or copies the picture. Content is typed on stacked pages 0 to 3 or picked
 * from columns on pages 4 to 7; the kind list and the radio buttons decide which page is in front.
 * The handlers of the typed boxes build a payload text and hand it to the preview ea2DBarCode, and
 * mstr2DBarValue keeps the copy that OK confirms. FResetting holds those handlers back while code
 * fills or empties the boxes. SetFieldList and SetTypedBoxes bring outside data in, and Values
 * gathers the choices for the way out.
 */
#include "XQ2DBarcodeDialog.h"

#include "ModalRunner.h"
#include "PathJoin.h"
#include "XQ2DBarcode.h"
#include "XQBarcodeMetafile.h"
#include "XQColorButton.h"
#include "psBarcodeWidget.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QVBoxLayout>

// The constructor gives this text to the preview's engine alone and does not put it into
// mstr2DBarValue, so showing the sample does not make it the confirmed content.
const char *const k2DSampleAddress = "http://www.plakato.co.kr";

namespace {

// Returns the pointer with its own type, so a widget can be created, named and assigned in one
// expression. The name is read as Latin-1 and copied into a QString, so a short-lived buffer will
// do.
template <class W> W *Named(W *w, const char *name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}

// The captions are Korean text in narrow literals, hence fromUtf8; a Latin-1 conversion would
// garble them.
QLabel *Caption(const char *text, QWidget *parent) { return new QLabel(QString::fromUtf8(text), parent); }

QPushButton *Button(const char *name, const char *text, QWidget *parent)
{
    return Named(new QPushButton(QString::fromUtf8(text), parent), name);
}

QComboBox *DropDown(const char *name, QWidget *parent)
{
    return Named(new QComboBox(parent), name);
}

// The palette alone is not enough: a child widget leaves its background to the parent unless
// autoFillBackground is on.
void Tint(QWidget *w, QColor c)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, c);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

} // namespace

Tfrm2DBarcode::Tfrm2DBarcode(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frm2DBarcode"));
    setWindowTitle(QStringLiteral("2차원 바코드 등록정보"));
    setFixedSize(686, 522);
    Tint(this, QColor(222, 228, 236));
    const QColor groupColor(226, 229, 233);

    // Content.
    GroupBox3 = Named(new QGroupBox(QStringLiteral("일반"), this), "GroupBox3");
    Tint(GroupBox3, groupColor);
    auto *g3 = new QGridLayout(GroupBox3);
    Label1 = Named(Caption("2차원 바코드 종류:", GroupBox3), "Label1");
    cb2DBarCodeType = DropDown("cb2DBarCodeType", GroupBox3);
    // The item order is a contract: index 0 is QR Code and 1 DataMatrix, as in
    // TXQ2DSymbol::TypeIndex, and cb2DBarCodeTypeChange tests for 1.
    cb2DBarCodeType->addItems({QStringLiteral("QR Code"), QStringLiteral("DataMatrix")});
    lbQRKind = Named(Caption("분류:", GroupBox3), "lbQRKind");
    cbQRkind = DropDown("cbQRkind", GroupBox3);
    // These indexes, 0 to 5, are used as bare numbers elsewhere: cbQRkindChange maps them to
    // pages, btnUrlEamilClick to prefixes, and eventFilter limits the keys for 3 and 4. A new kind
    // in the middle would shift all three.
    cbQRkind->addItems({QStringLiteral("텍스트"), QStringLiteral("URL"), QStringLiteral("E-mail"),
                        QStringLiteral("전화번호"), QStringLiteral("SMS"), QStringLiteral("명함")});
    rbFixed = Named(new QRadioButton(QStringLiteral("직접입력"), GroupBox3), "rbFixed");
    rbFixed->setChecked(true);
    rbField = Named(new QRadioButton(QStringLiteral("필드연결"), GroupBox3), "rbField");
    g3->addWidget(Label1, 0, 0);
    g3->addWidget(cb2DBarCodeType, 0, 1);
    g3->addWidget(lbQRKind, 0, 2);
    g3->addWidget(cbQRkind, 0, 3);
    g3->addWidget(rbFixed, 1, 0);
    g3->addWidget(rbField, 1, 1);
    pgQRContent = Named(new QStackedWidget(GroupBox3), "pgQRContent");
    g3->addWidget(pgQRContent, 2, 0, 1, 4);
    g3->setRowStretch(2, 1);

    // The stack takes ownership of the parentless widget. The order of these calls fixes the page
    // numbers: typed pages come first as 0 to 3, then their column versions in the same order, so
    // that a typed page plus 4 is its column page.
    auto page = [this](const char *name) {
        auto *w = Named(new QWidget, name);
        pgQRContent->addWidget(w);
        return w;
    };
    // A null make button is allowed: the column pages have nothing typed to build from and pass
    // only the reset button.
    auto buttonsRow = [](QGridLayout *l, int row, QPushButton *make, QPushButton *reset) {
        auto *h = new QHBoxLayout;
        h->addStretch(1);
        if (make)
            h->addWidget(make);
        h->addWidget(reset);
        l->addLayout(h, row, 0, 1, 2);
    };
    // Page 0: text.
    {
        QWidget *p = page("tsQRText");
        auto *l = new QGridLayout(p);
        l->addWidget(Named(Caption("내용:", p), "Label7"), 0, 0, Qt::AlignTop);
        memBarCode = Named(new QPlainTextEdit(p), "memBarCode");
        l->addWidget(memBarCode, 0, 1);
        btnQRText = Button("btnQRText", "QR코드 만들기", p);
        btnQrTextItz = Button("btnQrTextItz", "초기화", p);
        buttonsRow(l, 1, btnQRText, btnQrTextItz);
    }
    // Page 1: URL, e-mail or phone.
    {
        QWidget *p = page("tsQRUrlEmail");
        auto *l = new QGridLayout(p);
        lbUrlEmail = Named(Caption("URL :", p), "lbUrlEmail");
        txtQRUrlEmail = Named(new QLineEdit(p), "txtQRUrlEmail");
        l->addWidget(lbUrlEmail, 0, 0);
        l->addWidget(txtQRUrlEmail, 0, 1);
        l->setRowStretch(1, 1);
        btnUrlEamil = Button("btnUrlEamil", "QR코드 만들기", p);
        btnQrUrlItz = Button("btnQrUrlItz", "초기화", p);
        buttonsRow(l, 2, btnUrlEamil, btnQrUrlItz);
    }
    // Page 2: SMS.
    {
        QWidget *p = page("tsQRSMS");
        auto *l = new QGridLayout(p);
        txtSMS = Named(new QLineEdit(p), "txtSMS");
        memSMS = Named(new QPlainTextEdit(p), "memSMS");
        l->addWidget(Named(Caption("전화번호 :", p), "Label4"), 0, 0);
        l->addWidget(txtSMS, 0, 1);
        l->addWidget(Named(Caption("내용 :", p), "Label9"), 1, 0, Qt::AlignTop);
        l->addWidget(memSMS, 1, 1);
        btnSMS = Button("btnSMS", "QR코드 만들기", p);
        btnSMSItz = Button("btnSMSItz", "초기화", p);
        buttonsRow(l, 2, btnSMS, btnSMSItz);
    }
    // Shared by pages 3 and 7, in screen order. Here the note is row 6 and the URL row 7, while
    // FieldLists has them the other way round, so a row number must not be used as a list index.
    static const char *const cardCaptions[8] = {"이름 :",       "회사 :",       "주소 :",     "전화번호1 :",
                                                "전화번호2 :", "E-MAIL :", "메모 :", "URL :"};
    // Page 3: business card.
    {
        QWidget *p = page("tsQRAddress");
        auto *l = new QGridLayout(p);
        txtQRAddName = Named(new QLineEdit(p), "txtQRAddName");
        txtQRAddCompany = Named(new QLineEdit(p), "txtQRAddCompany");
        txtQRAddAddress = Named(new QLineEdit(p), "txtQRAddAddress");
        txtQRAddTel1 = Named(new QLineEdit(p), "txtQRAddTel1");
        txtQRAddTel2 = Named(new QLineEdit(p), "txtQRAddTel2");
        txtQRAddEmail = Named(new QLineEdit(p), "txtQRAddEmail");
        memQRAddNote = Named(new QPlainTextEdit(p), "memQRAddNote");
        memQRAddNote->setMaximumHeight(48);
        txtQRAddURL = Named(new QLineEdit(p), "txtQRAddURL");
        QWidget *boxes[8] = {txtQRAddName, txtQRAddCompany, txtQRAddAddress, txtQRAddTel1,
                             txtQRAddTel2, txtQRAddEmail,   memQRAddNote,    txtQRAddURL};
        for (int i = 0; i < 8; ++i) {
            l->addWidget(Caption(cardCaptions[i], p), i, 0);
            l->addWidget(boxes[i], i, 1);
        }
        btnAddress = Button("btnAddress", "QR코드 만들기", p);
        btnAddrItz = Button("btnAddrItz", "초기화", p);
        buttonsRow(l, 8, btnAddress, btnAddrItz);
    }
    // Pages 4 to 7: the same contents from columns.
    {
        QWidget *p = page("tsQRDataText");
        auto *l = new QGridLayout(p);
        cbQRDataText = DropDown("cbQRDataText", p);
        l->addWidget(Named(Caption("내용:", p), "Label2"), 0, 0);
        l->addWidget(cbQRDataText, 0, 1);
        l->setRowStretch(1, 1);
        btnDataTextItz = Button("btnDataTextItz", "초기화", p);
        buttonsRow(l, 2, nullptr, btnDataTextItz);
    }
    {
        QWidget *p = page("tsQRDataUrlEmail");
        auto *l = new QGridLayout(p);
        lbQRDataUrlEmail = Named(Caption("URL :", p), "lbQRDataUrlEmail");
        cbQRDataUrlEmail = DropDown("cbQRDataUrlEmail", p);
        l->addWidget(lbQRDataUrlEmail, 0, 0);
        l->addWidget(cbQRDataUrlEmail, 0, 1);
        l->setRowStretch(1, 1);
        btnDataUrlItz = Button("btnDataUrlItz", "초기화", p);
        buttonsRow(l, 2, nullptr, btnDataUrlItz);
    }
    {
        QWidget *p = page("tsQRDataSms");
        auto *l = new QGridLayout(p);
        cbQRDataSmsNum = DropDown("cbQRDataSmsNum", p);
        cbQRDataSmsText = DropDown("cbQRDataSmsText", p);
        l->addWidget(Named(Caption("전화번호 :", p), "Label23"), 0, 0);
        l->addWidget(cbQRDataSmsNum, 0, 1);
        l->addWidget(Named(Caption("내용 :", p), "Label24"), 1, 0);
        l->addWidget(cbQRDataSmsText, 1, 1);
        l->setRowStretch(2, 1);
        btnDataSmsItz = Button("btnDataSmsItz", "초기화", p);
        buttonsRow(l, 3, nullptr, btnDataSmsItz);
    }
    {
        QWidget *p = page("tsQRDataAddress");
        auto *l = new QGridLayout(p);
        cbQRDataAddName = DropDown("cbQRDataAddName", p);
        cbQRDataAddCompany = DropDown("cbQRDataAddCompany", p);
        cbQRDataAddAddr = DropDown("cbQRDataAddAddr", p);
        cbQRDataAddTel1 = DropDown("cbQRDataAddTel1", p);
        cbQRDataAddTel2 = DropDown("cbQRDataAddTel2", p);
        cbQRDataAddEmail = DropDown("cbQRDataAddEmail", p);
        cbQRDataAddMemo = DropDown("cbQRDataAddMemo", p);
        cbQRDataAddUrl = DropDown("cbQRDataAddUrl", p);
        QComboBox *lists[8] = {cbQRDataAddName, cbQRDataAddCompany, cbQRDataAddAddr,  cbQRDataAddTel1,
                               cbQRDataAddTel2, cbQRDataAddEmail,   cbQRDataAddMemo, cbQRDataAddUrl};
        for (int i = 0; i < 8; ++i) {
            // Gives the names Label25 to Label32. The temporary byte array lives until the end of
            // the statement, which is long enough because Named copies the text.
            l->addWidget(Named(Caption(cardCaptions[i], p), QStringLiteral("Label%1").arg(25 + i).toLatin1()),
                         i, 0);
            l->addWidget(lists[i], i, 1);
        }
        l->setRowStretch(8, 1);
        btnDataAddrItz = Button("btnDataAddrItz", "초기화", p);
        buttonsRow(l, 9, nullptr, btnDataAddrItz);
    }
    {
        // Tags are the FieldLists position plus one: cbQRDataText gets 1 and cbQRDataAddMemo 12.
        // This has to follow the building of pages 4 to 7, since FieldLists copies the combo box
        // pointers as they are at the time of the call.
        int tag = 1;
        for (QComboBox *list : FieldLists())
            list->setProperty("Tag", tag++);
    }

    // Colours and rotation.
    auto *GroupBox1 = Named(new QGroupBox(QStringLiteral("색상"), this), "GroupBox1");
    Tint(GroupBox1, groupColor);
    auto *g1 = new QGridLayout(GroupBox1);
    g1->addWidget(Named(Caption("색상", GroupBox1), "Label8"), 0, 0, 1, 2);
    g1->addWidget(Named(Caption("배경색:", GroupBox1), "Label5"), 1, 0);
    cmbBackColor = Named(new TXQColorButton(GroupBox1), "cmbBackColor");
    cmbBackColor->SetColor(clWhite);
    g1->addWidget(cmbBackColor, 1, 1);
    g1->addWidget(Named(Caption("바코드 색:", GroupBox1), "Label6"), 2, 0);
    cmbBarColor = Named(new TXQColorButton(GroupBox1), "cmbBarColor");
    cmbBarColor->SetColor(clBlack);
    g1->addWidget(cmbBarColor, 2, 1);
    g1->addWidget(Named(Caption("기타", GroupBox1), "Label10"), 3, 0, 1, 2);
    CheckBox4 = Named(new QCheckBox(QStringLiteral("배경색 투명:"), GroupBox1), "CheckBox4");
    CheckBox4->setLayoutDirection(Qt::RightToLeft);
    g1->addWidget(CheckBox4, 4, 0, 1, 2, Qt::AlignLeft);
    g1->addWidget(Named(Caption("바코드 회전:", GroupBox1), "Label16"), 5, 0);
    cmbBarRot = DropDown("cmbBarRot", GroupBox1);
    cmbBarRot->addItems({QStringLiteral("0"), QStringLiteral("90"), QStringLiteral("180"), QStringLiteral("270")});
    g1->addWidget(cmbBarRot, 5, 1);

    // Preview.
    auto *gbPreview = Named(new QGroupBox(QStringLiteral("미리보기"), this), "gbPreview");
    Tint(gbPreview, groupColor);
    auto *pv = new QVBoxLayout(gbPreview);
    auto *Panel1 = Named(new QWidget(gbPreview), "Panel1");
    Tint(Panel1, Qt::white);
    auto *panelLayout = new QVBoxLayout(Panel1);
    panelLayout->setContentsMargins(4, 4, 4, 4);
    ea2DBarCode = Named(new TpsBarcode(Panel1), "ea2DBarCode");
    panelLayout->addWidget(ea2DBarCode);
    pv->addWidget(Panel1);
    {
        // Apart from the sample text these are the TXQ2DSymbol defaults: an opaque QR Code on
        // white, not rotated, which agrees with the controls' own starting state.
        TXQ2DSymbol start;
        start.Code = QString::fromLatin1(k2DSampleAddress);
        Apply2DSymbol(ea2DBarCode->BarcodeComponent(), start);
    }

    // Saving.
    auto *GroupBox2 = Named(new QGroupBox(QStringLiteral("저장"), this), "GroupBox2");
    Tint(GroupBox2, groupColor);
    auto *g2 = new QGridLayout(GroupBox2);
    QGroupBox *formats = nullptr, *targets = nullptr;
    RadioGroup1 = RadioGroupBox(GroupBox2, "RadioGroup1", QStringLiteral("형식구분"),
                                {QStringLiteral("Bitmap File(*.bmp)"), QStringLiteral("Meta File(*.wmf)")}, 1, &formats);
    RadioGroup2 = RadioGroupBox(GroupBox2, "RadioGroup2", QStringLiteral("저장구분"),
                                {QStringLiteral("파일로 저장"), QStringLiteral("클립보드로 복사")}, 1, &targets);
    g2->addWidget(formats, 0, 0);
    g2->addWidget(targets, 0, 1);
    g2->addWidget(Named(Caption("저장위치 :", GroupBox2), "Label17"), 1, 0);
    FilenameEdit1 = Named(new QLineEdit(GroupBox2), "FilenameEdit1");
    // Only a folder ending in a separator, so a file name has to be added before a save is
    // accepted by SaveBarcodeToFile.
    FilenameEdit1->setText(WithSeparator(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)));
    FilenameEdit1->setEnabled(false);
    g2->addWidget(FilenameEdit1, 1, 1);
    btnSave = Button("btnSave", "저장", GroupBox2);
    g2->addWidget(btnSave, 1, 2);

    btOk = Button("btOk", "확인", this);
    btCancel = Button("btCancel", "취  소", this);

    auto *right = new QVBoxLayout;
    right->addWidget(GroupBox1);
    right->addWidget(gbPreview, 1);
    auto *top = new QHBoxLayout;
    top->addWidget(GroupBox3, 3);
    top->addLayout(right, 2);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(GroupBox2, 1);
    auto *okCancel = new QVBoxLayout;
    okCancel->addStretch(1);
    okCancel->addWidget(btOk);
    okCancel->addWidget(btCancel);
    bottom->addLayout(okCancel);
    auto *v = new QVBoxLayout(this);
    v->addLayout(top, 1);
    v->addLayout(bottom);

    // Handlers.
    connect(cb2DBarCodeType, qOverload<int>(&QComboBox::activated), this, [this] { cb2DBarCodeTypeChange(); });
    // The activated signal comes from a user's choice only. Code that sets the index of this list,
    // the type list or the rotation list must call the matching handler itself, or page and
    // preview will not follow.
    connect(cbQRkind, qOverload<int>(&QComboBox::activated), this, [this] { cbQRkindChange(); });
    // The two radio buttons exclude each other within GroupBox3, so rbFixed toggles whichever one
    // is clicked and this single connection serves both.
    connect(rbFixed, &QRadioButton::toggled, this, [this] { rbFixedClick(); });
    connect(btnQRText, &QPushButton::clicked, this, [this] { btnQRTextClick(); });
    connect(btnUrlEamil, &QPushButton::clicked, this, [this] { btnUrlEamilClick(); });
    // textChanged also fires when code sets the text, unlike a key event. That is why the handlers
    // connected to it look at FResetting first.
    connect(txtQRUrlEmail, &QLineEdit::textChanged, this, [this] { btnUrlEamilClick(); });
    connect(btnSMS, &QPushButton::clicked, this, [this] { btnSMSClick(); });
    connect(txtSMS, &QLineEdit::textChanged, this, [this] { btnSMSClick(); });
    connect(memSMS, &QPlainTextEdit::textChanged, this, [this] { btnSMSClick(); });
    connect(btnAddress, &QPushButton::clicked, this, [this] { btnAddressClick(); });
    for (QLineEdit *e : {txtQRAddName, txtQRAddCompany, txtQRAddAddress, txtQRAddTel1, txtQRAddTel2, txtQRAddEmail,
                         txtQRAddURL})
        connect(e, &QLineEdit::textChanged, this, [this] { btnAddressClick(); });
    connect(memQRAddNote, &QPlainTextEdit::textChanged, this, [this] { btnAddressClick(); });
    // The eight reset buttons share one handler, which empties the boxes and lists of every page,
    // not just the page the button is on.
    for (QPushButton *b : {btnQrTextItz, btnQrUrlItz, btnSMSItz, btnAddrItz, btnDataTextItz, btnDataUrlItz,
                           btnDataSmsItz, btnDataAddrItz})
        connect(b, &QPushButton::clicked, this, [this] { btnQrTextItzClick(); });
    connect(CheckBox4, &QCheckBox::toggled, this, [this] { CheckBox4Click(); });
    connect(cmbBackColor, &TXQColorButton::ColorChanged, this,
            [this](TColor c) { ea2DBarCode->SetBackgroundColor(c); });
    connect(cmbBarColor, &TXQColorButton::ColorChanged, this, [this](TColor c) { ea2DBarCode->SetLinesColor(c); });
    connect(cmbBarRot, qOverload<int>(&QComboBox::activated), this, [this] { cmbBarRotChange(); });
    connect(RadioGroup1, &QButtonGroup::idClicked, this, [this] { RadioGroup1Click(); });
    // The file name can be edited only while id 0, saving to a file, is chosen; the clipboard
    // needs no name.
    connect(RadioGroup2, &QButtonGroup::idClicked, this,
            [this](int id) { FilenameEdit1->setEnabled(id == 0); });
    connect(btnSave, &QPushButton::clicked, this, [this] { btnSaveClick(); });
    connect(btOk, &QPushButton::clicked, this, [this] {
        // A content the symbol cannot carry (none at all, too much) is told
        // with the engine's reason, and the dialog stays for another.
        try {
            btOkClick();
        } catch (const psException &e) {
            ShowMessageBox(this, e.Message, QStringLiteral("오류"), TMsgButtons::OK, TMsgIcon::Error);
            return;
        }
        done(mrOk);
    });
    connect(btCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
    // The filter rebuilds the text symbol on key releases in memBarCode and screens the keys
    // pressed in the two line edits, where a telephone number may be expected.
    memBarCode->installEventFilter(this);
    txtQRUrlEmail->installEventFilter(this);
    txtSMS->installEventFilter(this);

    // rbFixed was checked before its signal was connected, so no handler has run yet; this call
    // brings page and caption in line with the starting choices.
    cbQRkindChange();
}

// Tells which column lists belong to a page. Typed pages 0 to 3 and any unknown page have none, so
// callers looping over the lists treat them all as foreign there. The range test for page 7 relies
// on the card lists having consecutive numbers from flAddName to flAddMemo.
bool FieldListOnPage(int list, int page)
{
    switch (page) {
    case 4: return list == flText;
    case 5: return list == flUrlEmail;
    case 6: return list == flSmsNum || list == flSmsText;
    case 7: return list >= flAddName && list <= flAddMemo;
    default: return false;
    }
}

// The position in this array is the list number that FieldListOnPage and Values work with, so the
// order must match the fl constants. The URL list stands before the note list here, unlike on the
// screen.
std::array<QComboBox *, 12> Tfrm2DBarcode::FieldLists() const
{
    return {cbQRDataText,       cbQRDataUrlEmail, cbQRDataSmsNum,  cbQRDataSmsText,
            cbQRDataAddName,    cbQRDataAddCompany, cbQRDataAddAddr, cbQRDataAddTel1,
            cbQRDataAddTel2,    cbQRDataAddEmail, cbQRDataAddUrl,  cbQRDataAddMemo};
}

// Refills the column lists and returns True only when there is an open data set to choose from.
// The lists are emptied first in every case, so no columns of an earlier data set remain. Without
// a data set bUseData is cleared; with a closed one it keeps its value.
bool Tfrm2DBarcode::SetFieldList(const TXQBarcodeFieldList &ds)
{
    for (QComboBox *list : FieldLists())
        list->clear();
    if (!ds.HasDataSet) {
        bUseData = false;
        return false;
    }
    if (!ds.Active)
        return false;
    // Skipped columns do not count in a list's index. If the columns were K, A, B and
    // IsBookkeepingColumn accepted K, A would be index 0 and B index 1, so an index from Values
    // refers to this filtered list and not to ds.Columns.
    QStringList columns;
    for (const QString &c : ds.Columns)
        if (!IsBookkeepingColumn(c))
            columns << c;
    for (QComboBox *list : FieldLists()) {
        list->addItems(columns);
        // Adding items to an empty combo box selects the first one; -1 keeps the list unbound
        // until a column is chosen.
        list->setCurrentIndex(-1);
    }
    bUseData = true;
    return true;
}

// Enables the typed pages and disables the column pages, or the reverse. Both halves are set
// together, relying on page i + 4 being the column version of page i. Which page is in front does
// not change here.
void Tfrm2DBarcode::SetTsVisble(bool value)
{
    for (int i = 0; i < 4; ++i) {
        pgQRContent->widget(i)->setEnabled(value);
        pgQRContent->widget(i + 4)->setEnabled(!value);
    }
}

// The mode is a set of bits: 1 deselects the column lists, 2 empties the typed boxes, 3 does both.
// Emptying the boxes fires their textChanged handlers, so a caller that wants to keep the payload
// must set FResetting first, as SetActiveCBIndex does.
void Tfrm2DBarcode::SetDefaultActiveIndex(int mode)
{
    if (mode & 1)
        for (QComboBox *list : FieldLists())
            list->setCurrentIndex(-1);
    if (mode & 2) {
        memBarCode->clear();
        for (QLineEdit *e : {txtQRUrlEmail, txtSMS})
            e->clear();
        memSMS->clear();
        for (QLineEdit *e : {txtQRAddName, txtQRAddCompany, txtQRAddAddress, txtQRAddTel1, txtQRAddTel2,
                             txtQRAddEmail, txtQRAddURL})
            e->clear();
        memQRAddNote->clear();
    }
}

// Keeps the entries of the given page and empties those of the others. On page 2, for example,
// txtSMS, memSMS and the two SMS lists stay. A typed page owns no column list, so all twelve are
// deselected; a column page loses all typed text. Outside 0 to 7 nothing is cleared.
void Tfrm2DBarcode::SetActiveCBIndex(int page)
{
    // The payload already computed stays: emptying the other pages' boxes
    // must not rebuild it from them.
    FResetting = true;
    const auto lists = FieldLists();
    auto clearCard = [this] {
        for (QLineEdit *e : {txtQRAddName, txtQRAddCompany, txtQRAddAddress, txtQRAddTel1, txtQRAddTel2,
                             txtQRAddEmail, txtQRAddURL})
            e->clear();
        memQRAddNote->clear();
    };
    switch (page) {
    case 0: txtQRUrlEmail->clear(); txtSMS->clear(); memSMS->clear(); clearCard(); break;
    case 1: memBarCode->clear(); txtSMS->clear(); memSMS->clear(); clearCard(); break;
    case 2: memBarCode->clear(); txtQRUrlEmail->clear(); clearCard(); break;
    case 3: memBarCode->clear(); txtQRUrlEmail->clear(); txtSMS->clear(); memSMS->clear(); break;
    case 4:
    case 5:
    case 6:
    case 7: SetDefaultActiveIndex(2); break;
    default: break;
    }
    if (page >= 0 && page <= 7)
        for (int i = 0; i < fl2DFieldListCount; ++i)
            if (!FieldListOnPage(i, page))
                lists[i]->setCurrentIndex(-1);
    FResetting = false;
}

void Tfrm2DBarcode::SetTypedBoxes(const TXQ2DTypedBoxes &b, const QString &payload)
{
    // Without the flag each setText would run a handler on half-filled boxes, and the last one to
    // run would decide the payload.
    FResetting = true;
    memBarCode->setPlainText(b.memBarCode);
    txtQRUrlEmail->setText(b.txtQRUrlEmail);
    txtSMS->setText(b.txtSMS);
    memSMS->setPlainText(b.memSMS);
    txtQRAddName->setText(b.txtQRAddName);
    txtQRAddCompany->setText(b.txtQRAddCompany);
    txtQRAddAddress->setText(b.txtQRAddAddress);
    txtQRAddTel1->setText(b.txtQRAddTel1);
    txtQRAddTel2->setText(b.txtQRAddTel2);
    txtQRAddEmail->setText(b.txtQRAddEmail);
    txtQRAddURL->setText(b.txtQRAddURL);
    memQRAddNote->setPlainText(b.memQRAddNote);
    FResetting = false;
    // The payload is taken as given and not rebuilt from the boxes, so a code that the handlers
    // would have put together differently is kept as it is.
    SetContent(payload);
}

// mstr2DBarValue is read back from the preview, so both hold the same text. Should SetBarCode
// throw, the assignment is not reached and the previous value stays.
void Tfrm2DBarcode::SetContent(const QString &code)
{
    ea2DBarCode->SetBarCode(code);
    mstr2DBarValue = ea2DBarCode->BarCode();
}

// DataMatrix offers plain text only: the kind list is hidden, page 0 comes to the front and the
// preview takes the text of memBarCode. Going back to QR Code shows the kind list again but leaves
// page and content alone.
void Tfrm2DBarcode::cb2DBarCodeTypeChange()
{
    if (cb2DBarCodeType->currentIndex() == 1) {
        ea2DBarCode->SetBarcodeSymbology(bcDataMatrix);
        lbQRKind->setVisible(false);
        cbQRkind->setVisible(false);
        pgQRContent->setCurrentIndex(0);
        ea2DBarCode->SetBarCode(memBarCode->toPlainText());
    } else {
        ea2DBarCode->SetBarcodeSymbology(bcQRCode);
        lbQRKind->setVisible(true);
        cbQRkind->setVisible(true);
    }
}

// Derives the page from the kind and the radio buttons: kinds 1 to 3 share page 1 and differ in
// its caption, kind 4 is page 2 and kind 5 page 3. Column pages lie 4 higher, so SMS is page 2
// when typed and 6 when bound. The payload is not touched here.
void Tfrm2DBarcode::cbQRkindChange()
{
    const int kind = cbQRkind->currentIndex();
    const bool fixed = rbFixed->isChecked();
    const char *caption = kind == 2 ? "E-Mail :" : kind == 3 ? "전화번호 :" : "URL :";
    int page = -1;
    switch (kind) {
    case 0: page = 0; break;
    case 1:
    case 2:
    case 3:
        page = 1;
        (fixed ? lbUrlEmail : lbQRDataUrlEmail)->setText(QString::fromUtf8(caption));
        break;
    case 4: page = 2; break;
    case 5: page = 3; break;
    default: break;
    }
    if (page < 0)
        pgQRContent->setCurrentIndex(fixed ? -1 : 0);
    else
        pgQRContent->setCurrentIndex(fixed ? page : page + 4);
}

void Tfrm2DBarcode::rbFixedClick()
{
    SetTsVisble(rbFixed->isChecked());
    cbQRkindChange();
}

void Tfrm2DBarcode::rbFieldClick()
{
    SetTsVisble(!rbField->isChecked());
    cbQRkindChange();
}

// An empty box is given a single blank and the symbol stays as it was in this call. The blank is
// encoded by the next key release or press of btnQRText.
void Tfrm2DBarcode::btnQRTextClick()
{
    if (FResetting)
        return;
    if (memBarCode->toPlainText().isEmpty()) {
        memBarCode->setPlainText(QStringLiteral(" "));
        return;
    }
    SetContent(memBarCode->toPlainText());
}

// Puts the prefix of the kind before the text: kind 3 with 123 gives TEL:123. Index 0 of the table
// is only a filler for the text kind, which the range test keeps out. For other kinds the payload
// is simply read back from the preview.
void Tfrm2DBarcode::btnUrlEamilClick()
{
    if (FResetting)
        return;
    static const char *const prefixes[4] = {nullptr, "URL:", "MAILTO:", "TEL:"};
    const int kind = cbQRkind->currentIndex();
    if (kind >= 1 && kind <= 3)
        ea2DBarCode->SetBarCode(QLatin1String(prefixes[kind]) + txtQRUrlEmail->text());
    mstr2DBarValue = ea2DBarCode->BarCode();
}

// Both colons are written even when a box is empty: 123 and Hi give SMSTO:123:Hi, and 123 alone
// gives SMSTO:123: with nothing after it.
void Tfrm2DBarcode::btnSMSClick()
{
    if (FResetting)
        return;
    SetContent(QStringLiteral("SMSTO:") + txtSMS->text() + QLatin1Char(':') + memSMS->toPlainText());
}

// Joins the filled boxes into a MECARD text, leaving out empty ones. Name A, company B and
// telephone 123 give MECARD:N:A(B);TEL:123;; where the last semicolon closes the card. With all
// boxes empty the result is MECARD:; and not an empty text.
void Tfrm2DBarcode::btnAddressClick()
{
    if (FResetting)
        return;
    QString s = QStringLiteral("MECARD:");
    const QString name = txtQRAddName->text(), company = txtQRAddCompany->text();
    if (!name.isEmpty())
        s += QStringLiteral("N:") + name + QLatin1Char(';');
    if (!name.isEmpty() && !company.isEmpty()) {
        // Takes off the semicolon just written after the name, so that the company goes inside the
        // same N field. A company without a name adds nothing.
        s.chop(1);
        s += QLatin1Char('(') + company + QStringLiteral(");");
    }
    const struct {
        const char *key;
        QString value;
    } parts[] = {{"ADR:", txtQRAddAddress->text()}, {"TEL:", txtQRAddTel1->text()}, {"TEL:", txtQRAddTel2->text()},
                 {"EMAIL:", txtQRAddEmail->text()}, {"URL:", txtQRAddURL->text()},
                 {"NOTE:", memQRAddNote->toPlainText()}};
    for (const auto &p : parts)
        if (!p.value.isEmpty())
            s += QLatin1String(p.key) + p.value + QLatin1Char(';');
    SetContent(s + QLatin1Char(';'));
}

// Text in memBarCode is read directly when page 0 is in front, because a paste with the mouse
// causes no key release and so may not have reached mstr2DBarValue. Otherwise the last payload
// counts, and a blank replaces an empty one, so the result is never empty.
QString Tfrm2DBarcode::ConfirmedContent() const
{
    if (pgQRContent->currentIndex() == 0 && !memBarCode->toPlainText().isEmpty())
        return memBarCode->toPlainText();
    return mstr2DBarValue.isEmpty() ? QStringLiteral(" ") : mstr2DBarValue;
}

// An index of -1, meaning nothing selected, becomes 0 for rotation, page and kind. For the column
// lists -1 is kept, as it means no column, and it is also given to every list that is not on the
// page in front, whatever is selected there.
T2DDialogValues Tfrm2DBarcode::Values() const
{
    T2DDialogValues v;
    v.TypeIndex = cb2DBarCodeType->currentIndex();
    v.Content = ConfirmedContent();
    v.Transparent = CheckBox4->isChecked();
    v.BackgroundColor = cmbBackColor->Color();
    v.LinesColor = cmbBarColor->Color();
    v.AngleIndex = std::max(0, cmbBarRot->currentIndex());
    v.Page = std::max(0, pgQRContent->currentIndex());
    v.Kind = std::max(0, cbQRkind->currentIndex());
    v.Field = rbField->isChecked();
    const auto lists = FieldLists();
    for (int i = 0; i < fl2DFieldListCount; ++i)
        v.Lists[i] = FieldListOnPage(i, pgQRContent->currentIndex()) ? lists[i]->currentIndex() : -1;
    return v;
}

// Fixes the content, then clears the entries of the other pages. mstr2DBarValue is set so that a
// later call of Values returns the same content, including the blank that stands for an empty one.
// If the engine throws, the click handler keeps the dialog open, with those other entries already
// emptied.
void Tfrm2DBarcode::btOkClick()
{
    const QString content = ConfirmedContent();
    SetActiveCBIndex(pgQRContent->currentIndex());
    mstr2DBarValue = content;
    ea2DBarCode->SetBarCode(content);
}

void Tfrm2DBarcode::btnQrTextItzClick() { SetDefaultActiveIndex(3); }

void Tfrm2DBarcode::CheckBox4Click()
{
    const bool transparent = CheckBox4->isChecked();
    cmbBackColor->setEnabled(!transparent);
    // The current options are read first so that only the boTransparent bit changes and the rest
    // are handed back as they were.
    TpsBarcodeOptions o = ea2DBarCode->Options();
    // The preview sizes itself to a code the engine may refuse (none yet):
    // told with its reason, never let out of the switch's handler.
    try {
        ea2DBarCode->SetOptions(transparent ? (o | boTransparent) : (o & ~TpsBarcodeOptions(boTransparent)));
    } catch (const psException &e) {
        ShowMessageBox(this, e.Message, QStringLiteral("오류"), TMsgButtons::OK, TMsgIcon::Error);
    }
}

// The list index counts quarter turns: index 3 gives 270 degrees, and no selection counts as 0.
void Tfrm2DBarcode::cmbBarRotChange() { ea2DBarCode->SetAngle(90 * qMax(0, cmbBarRot->currentIndex())); }

void Tfrm2DBarcode::RadioGroup1Click()
{
    FilenameEdit1->setText(NormalisedSaveName(FilenameEdit1->text(), RadioGroup1->checkedId()));
}

// The format is applied to the name once more, since the name may have been edited after the
// format was chosen and SaveBarcodeToFile goes by the extension alone. For the clipboard, format 1
// copies a metafile and the other an image.
void Tfrm2DBarcode::btnSaveClick()
{
    if (RadioGroup2->checkedId() == 0) {
        RadioGroup1Click();
        SaveBarcodeToFile(FilenameEdit1->text());
    } else if (RadioGroup1->checkedId() == 1) {
        ea2DBarCode->CopyToClipboardWMF();
    } else {
        ea2DBarCode->CopyToClipboard();
    }
}

void Tfrm2DBarcode::SaveBarcodeToFile(const QString &name)
{
    // A path ending in a separator has an empty file name, and one such as docs/.bmp consists of
    // the extension only. Both count as no name given, and the user is asked for one.
    const QString base = QFileInfo(name).fileName();
    if (name.isEmpty() || base.isEmpty() || base.compare(QLatin1String(".wmf"), Qt::CaseInsensitive) == 0 ||
        base.compare(QLatin1String(".bmp"), Qt::CaseInsensitive) == 0) {
        ShowMessageBox(this, QStringLiteral("파일명을 입력하세요."), windowTitle(), TMsgButtons::OK,
                       TMsgIcon::Information);
        return;
    }
    // Upper case makes the comparisons below independent of how the extension was typed.
    const QString ext = QFileInfo(name).suffix().toUpper();
    // Metafiles are drawn at the preview's current size, or 240 by 240 when it has no area. The
    // bitmap does not use this size; it comes from BarcodeToImage.
    const QSize size = ea2DBarCode->size().isEmpty() ? QSize(240, 240) : ea2DBarCode->size();
    auto paint = [this, size](QPainter &p) { ea2DBarCode->PaintBarCode(p, QRect(QPoint(0, 0), size)); };
    bool ok = true;
    if (ext == QLatin1String("BMP"))
        ok = ea2DBarCode->BarcodeToImage().save(name, "BMP");
    else if (ext == QLatin1String("WMF"))
        ok = SaveBarcodeMetafile(name, size, paint, TMetafileKind::Placeable);
    else if (ext == QLatin1String("EMF"))
        ok = SaveBarcodeMetafile(name, size, paint, TMetafileKind::Enhanced);
    if (!ok)
        ShowMessageBox(this, name + QStringLiteral(" : 파일을 저장할 수 없습니다."), windowTitle(), TMsgButtons::OK,
                       TMsgIcon::Warning);
}

bool Tfrm2DBarcode::eventFilter(QObject *watched, QEvent *event)
{
    // The release is used because the press arrives before the box has changed its text. False
    // lets the box handle the key as usual.
    if (watched == memBarCode && event->type() == QEvent::KeyRelease) {
        btnQRTextClick();
        return false;
    }
    if ((watched == txtQRUrlEmail || watched == txtSMS) && event->type() == QEvent::KeyPress) {
        const int kind = cbQRkind->currentIndex();
        const QString text = static_cast<QKeyEvent *>(event)->text();
        // For a telephone number or SMS only backspace, blank, delete and codes 45 to 57 pass,
        // that is the hyphen, full stop, slash and digits; a plus sign, 43, is refused. Keys that
        // produce no text, such as the arrows, are not checked.
        if ((kind == 3 || kind == 4) && !text.isEmpty()) {
            const ushort c = text.at(0).unicode();
            const bool allowed = c == 8 || c == 32 || (c >= 45 && c <= 57) || c == 127;
            if (!allowed) {
                ShowMessageBox(this, QStringLiteral("숫자입력만 가능합니다."), windowTitle(), TMsgButtons::OK,
                               TMsgIcon::Information);
                // True swallows the key, so the refused character does not reach the box.
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}
