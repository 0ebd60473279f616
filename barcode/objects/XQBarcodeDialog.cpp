/*
 * Builds the property dialog for a linear barcode and keeps its controls and preview in step. The
 * preview's TEan object is the working copy: handlers write type, code, font, colours and angle
 * straight into it, and Values reads them back from there, taking the numbering, field name and
 * content choice from the boxes. A new code or type, or a turn to 0, 90, 180 or 270 degrees, also
 * runs ApplyLayoutRule, which sizes preview and form. FormShow copies the preview into the
 * controls and belongs before opening; mbShown keeps typed-code handling off until the dialog is
 * visible.
 */
#include "XQBarcodeDialog.h"

#include "EanCatalogue.h"
#include "EanKod.h"
#include "EanPaint.h"
#include "EanWidget.h"
#include "ModalRunner.h"
#include "XQBarcode.h"
#include "XQBarcodeMetafile.h"
#include "XQBarcodePicture.h"
#include "XQColorButton.h"
#include "XQLanguageResource.h"
#include "XQSerialNumberEdit.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace {

// Returns the pointer it was given, so a control can be made, named and stored in its member in
// one expression.
template <class W> W *Named(W *w, const char *name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}

QLabel *Text(int id, const char *name, QWidget *parent) { return Named(new QLabel(GetLangText(id), parent), name); }

// The palette colour alone is not enough: a plain child widget paints its Window colour only with
// autoFillBackground on.
void Tint(QWidget *w, QColor c)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, c);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

TXQSerialNumberEdit *Serial(const char *name, QWidget *parent)
{
    return Named(new TXQSerialNumberEdit(parent), name);
}

} // namespace

// Controls get their starting values before the handlers are connected, so none of these values
// runs a handler while later controls or FLayout are still unmade. The calls that need the
// finished form come last.
TfrmBarCode::TfrmBarCode(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmBarCode"));
    setWindowTitle(QStringLiteral("바코드 등록정보"));
    Tint(this, QColor(222, 228, 236));
    const QColor groupColor(226, 229, 233);

    // Content.
    GroupBox3 = Named(new QGroupBox(GetLangText(40), this), "GroupBox3");
    Tint(GroupBox3, groupColor);
    auto *g3 = new QGridLayout(GroupBox3);
    cbBarCodeType = Named(new QComboBox(GroupBox3), "cbBarCodeType");
    // The row number is the enum value. cbBarCodeTypeChange and FormShow cast between the two, so
    // the rows must stay unsorted and in enum order.
    for (int t = 0; t < 32; ++t)
        cbBarCodeType->addItem(BarCodeInfo(static_cast<TTypBarCode>(t)).Name);
    g3->addWidget(Text(41, "Label1", GroupBox3), 0, 0);
    g3->addWidget(cbBarCodeType, 0, 1, 1, 3);
    rbFixed = Named(new QRadioButton(GetLangText(42), GroupBox3), "rbFixed");
    rbFixed->setChecked(true);
    edBarCode = Named(new QLineEdit(GroupBox3), "edBarCode");
    g3->addWidget(rbFixed, 1, 0);
    g3->addWidget(Text(43, "Label2", GroupBox3), 1, 1);
    g3->addWidget(edBarCode, 1, 2, 1, 2);
    rbField = Named(new QRadioButton(GetLangText(44), GroupBox3), "rbField");
    cbFields = Named(new QComboBox(GroupBox3), "cbFields");
    g3->addWidget(rbField, 2, 0);
    g3->addWidget(Text(45, "Label3", GroupBox3), 2, 1);
    g3->addWidget(cbFields, 2, 2, 1, 2);
    rbSerial = Named(new QRadioButton(GetLangText(46), GroupBox3), "rbSerial");
    g3->addWidget(rbSerial, 3, 0);
    edPrefix = Named(new QLineEdit(GroupBox3), "edPrefix");
    edSuffix = Named(new QLineEdit(GroupBox3), "edSuffix");
    seStartNo = Serial("seStartNo", GroupBox3);
    seStepNo = Serial("seStepNo", GroupBox3);
    seEndNo = Serial("seEndNo", GroupBox3);
    // Never shown or laid out, but still live: edPrefixChange keeps its value up to the start
    // number and Values reports it as EndNo.
    seEndNo->hide();
    seNumberWidth = Named(new QSpinBox(GroupBox3), "seNumberWidth");
    seNumberWidth->setRange(0, 64);
    g3->addWidget(Text(47, "Label4", GroupBox3), 3, 1);
    g3->addWidget(edPrefix, 3, 2);
    g3->addWidget(Text(50, "Label13", GroupBox3), 3, 3);
    g3->addWidget(edSuffix, 3, 4);
    g3->addWidget(Text(48, "Label11", GroupBox3), 4, 1);
    g3->addWidget(seStartNo, 4, 2);
    g3->addWidget(Text(49, "Label15", GroupBox3), 4, 3);
    g3->addWidget(seStepNo, 4, 4);
    cbPaddingZero = Named(new QCheckBox(GetLangText(51), GroupBox3), "cbPaddingZero");
    g3->addWidget(cbPaddingZero, 5, 1, 1, 2);
    g3->addWidget(Named(new QLabel(QStringLiteral("일련번호 자리수:"), GroupBox3), "Label12"), 5, 3);
    g3->addWidget(seNumberWidth, 5, 4);

    // Font and colours.
    GroupBox1 = Named(new QGroupBox(GetLangText(58), this), "GroupBox1");
    Tint(GroupBox1, groupColor);
    auto *g1 = new QGridLayout(GroupBox1);
    g1->addWidget(Text(60, "Label7", GroupBox1), 0, 0);
    BitBtn3 = Named(new QPushButton(GetLangText(59), GroupBox1), "BitBtn3");
    g1->addWidget(BitBtn3, 0, 1);
    g1->addWidget(Text(61, "Label8", GroupBox1), 1, 0);
    g1->addWidget(Text(62, "Label5", GroupBox1), 2, 0);
    cmbBackColor = Named(new TXQColorButton(GroupBox1), "cmbBackColor");
    cmbBackColor->SetColor(clWhite);
    g1->addWidget(cmbBackColor, 2, 1);
    g1->addWidget(Text(63, "Label6", GroupBox1), 3, 0);
    cmbBarColor = Named(new TXQColorButton(GroupBox1), "cmbBarColor");
    cmbBarColor->SetColor(clBlack);
    g1->addWidget(cmbBarColor, 3, 1);
    g1->addWidget(Text(64, "Label10", GroupBox1), 0, 2);
    CheckBox1 = Named(new QCheckBox(GetLangText(65), GroupBox1), "CheckBox1");
    CheckBox2 = Named(new QCheckBox(GetLangText(66), GroupBox1), "CheckBox2");
    CheckBox4 = Named(new QCheckBox(GetLangText(67), GroupBox1), "CheckBox4");
    g1->addWidget(CheckBox1, 1, 2, 1, 2);
    g1->addWidget(CheckBox2, 2, 2, 1, 2);
    g1->addWidget(CheckBox4, 3, 2, 1, 2);
    g1->addWidget(Text(68, "Label16", GroupBox1), 4, 2);
    cmbBarRot = Named(new QComboBox(GroupBox1), "cmbBarRot");
    cmbBarRot->setEditable(true);
    cmbBarRot->addItems({QStringLiteral("0"), QStringLiteral("90"), QStringLiteral("180"), QStringLiteral("270")});
    // Whole numbers only: any other text would be a conversion error.
    cmbBarRot->setValidator(new QIntValidator(-99999, 99999, cmbBarRot));
    g1->addWidget(cmbBarRot, 4, 3);

    // Preview.
    gbPreview = Named(new QGroupBox(GetLangText(71), this), "gbPreview");
    Tint(gbPreview, groupColor);
    auto *pv = new QVBoxLayout(gbPreview);
    auto *Panel1 = Named(new QWidget(gbPreview), "Panel1");
    Tint(Panel1, Qt::white);
    auto *pl = new QHBoxLayout(Panel1);
    eaBarCode = Named(new TEanWidget(Panel1), "eaBarCode");
    pl->addWidget(eaBarCode, 0, Qt::AlignCenter);
    pv->addWidget(Panel1);
    {
        // Sample symbol for a preview that has not been loaded yet. It is set before
        // OnChangeBarCode is assigned, because that handler leads to ApplyLayoutRule, which uses
        // FLayout, still null here.
        TEan &ean = eaBarCode->Ean();
        ean.SetTypBarCode(TTypBarCode::bcEan13);
        ean.SetBarCode(QStringLiteral("9771210107001"));
        ean.SetSecurity(true);
        TEanFont font = ean.Font();
        font.Name = QStringLiteral("Arial");
        font.SetSize(16);
        ean.SetFont(font);
    }

    // Saving.
    GroupBox2 = Named(new QGroupBox(GetLangText(53), this), "GroupBox2");
    Tint(GroupBox2, groupColor);
    auto *g2 = new QGridLayout(GroupBox2);
    QGroupBox *formats = nullptr, *targets = nullptr;
    RadioGroup1 = RadioGroupBox(GroupBox2, "RadioGroup1", GetLangText(54),
                                {QStringLiteral("Bitmap File(*.bmp)"), QStringLiteral("Meta File(*.wmf)")}, 1, &formats);
    RadioGroup2 = RadioGroupBox(GroupBox2, "RadioGroup2", GetLangText(55), {GetLangText(56), GetLangText(57)}, 1,
                                &targets);
    g2->addWidget(formats, 0, 0);
    g2->addWidget(targets, 0, 1);
    g2->addWidget(Named(new QLabel(QStringLiteral("저장위치 :"), GroupBox2), "Label17"), 1, 0);
    FilenameEdit1 = Named(new QLineEdit(GroupBox2), "FilenameEdit1");
    FilenameEdit1->setText(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) +
                           QStringLiteral("/barcode.wmf"));
    // Opened for typing by the RadioGroup2 handler when the file target, id 0, is clicked.
    FilenameEdit1->setEnabled(false);
    g2->addWidget(FilenameEdit1, 1, 1);
    Button1 = Named(new QPushButton(GetLangText(53), GroupBox2), "Button1");
    g2->addWidget(Button1, 1, 2);

    cbSecurity = Named(new QCheckBox(QStringLiteral("보안모드"), this), "cbSecurity");
    cbSecurity->setChecked(true);
    Label18 = Named(new QLabel(QStringLiteral("※보안모드란? 바코드생성시 최고 높은 정밀도로 바코드를 생성하는 방식입니다."), this),
                    "Label18");
    Label18->hide();
    btOk = Named(new QPushButton(GetLangText(69), this), "btOk");
    btCancel = Named(new QPushButton(GetLangText(70), this), "btCancel");
    // Enter confirms; without this the first button made ("글꼴") would take it.
    btOk->setDefault(true);

    // Holds everything except the preview, so that ApplyLayoutRule can put gbPreview below or
    // beside it by changing a single cell of the outer grid.
    FContent = new QWidget(this);
    auto *content = new QGridLayout(FContent);
    content->setContentsMargins(0, 0, 0, 0);
    content->addWidget(GroupBox3, 0, 0, 1, 2);
    content->addWidget(GroupBox1, 1, 0);
    content->addWidget(GroupBox2, 1, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(cbSecurity);
    bottom->addWidget(Label18, 1);
    bottom->addStretch(1);
    bottom->addWidget(btOk);
    bottom->addWidget(btCancel);
    content->addLayout(bottom, 2, 0, 1, 2);
    FLayout = new QGridLayout(this);
    FLayout->addWidget(FContent, 0, 0);

    // Handlers.
    eaBarCode->Ean().OnChangeBarCode = [this](TCustomEAN &) { eaBarCodeChangeBarCode(); };
    // The activated signal comes from a user's choice only. Setting the index in code, as FormShow
    // does, therefore does not run cbBarCodeTypeChange and does not overwrite the code box.
    connect(cbBarCodeType, qOverload<int>(&QComboBox::activated), this, [this] { cbBarCodeTypeChange(); });
    // Unlike clicked or activated, textChanged also fires for setText, which is why
    // edBarCodeChange checks mbShown.
    connect(edBarCode, &QLineEdit::textChanged, this, [this] { edBarCodeChange(); });
    connect(cbFields, &QComboBox::currentTextChanged, this, [this] { cbFieldsChange(); });
    for (QRadioButton *r : {rbFixed, rbField, rbSerial})
        connect(r, &QRadioButton::clicked, this, [this] { RadioClick(); });
    connect(cbPaddingZero, &QCheckBox::clicked, this, [this] { cbPaddingZeroClick(); });
    connect(edPrefix, &QLineEdit::textChanged, this, [this] { edPrefixChange(); });
    connect(edSuffix, &QLineEdit::textChanged, this, [this] { edPrefixChange(); });
    // Of the three number boxes only the start number shows in the preview, so the step and end
    // boxes have no handler.
    connect(seStartNo, &QLineEdit::textChanged, this, [this] { edPrefixChange(); });
    connect(seNumberWidth, qOverload<int>(&QSpinBox::valueChanged), this, [this] { edPrefixChange(); });
    connect(CheckBox1, &QCheckBox::clicked, this, [this](bool on) { eaBarCode->Ean().SetShowLabels(on); });
    connect(CheckBox2, &QCheckBox::clicked, this, [this](bool on) { eaBarCode->Ean().SetStartStopLines(on); });
    connect(CheckBox4, &QCheckBox::clicked, this, [this](bool on) { eaBarCode->Ean().SetTransparent(on); });
    connect(cbSecurity, &QCheckBox::toggled, this, [this](bool on) { eaBarCode->Ean().SetSecurity(on); });
    connect(cmbBackColor, &TXQColorButton::ColorChanged, this,
            [this](TColor c) { eaBarCode->Ean().SetBackgroundColor(c); });
    connect(cmbBarColor, &TXQColorButton::ColorChanged, this, [this](TColor c) { eaBarCode->Ean().SetLinesColor(c); });
    connect(cmbBarRot, &QComboBox::currentTextChanged, this, [this] { cmbBarRotChange(); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    connect(RadioGroup1, &QButtonGroup::idClicked, this, [this] { RadioGroup1Click(); });
    connect(RadioGroup2, &QButtonGroup::idClicked, this, [this](int id) { FilenameEdit1->setEnabled(id == 0); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(btOk, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(btCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
    // Lets eventFilter see the mouse enter and leave the check box, which shows and hides the
    // explanation in Label18.
    cbSecurity->installEventFilter(this);

    cbBarCodeType->setCurrentIndex(static_cast<int>(TTypBarCode::bcEan13));
    // Gives gbPreview its first place in the outer grid and the form its first size.
    ApplyLayoutRule(0);
    // Sets which boxes are enabled for the fixed choice. mbShown is still false, so the empty code
    // box does not wipe the sample code.
    RadioClick();
}

// Brings the angle into 0 to 359 first, as % keeps the sign in C++: -90 becomes 270 and 450
// becomes 90. An angle that is no quarter turn, such as 45, leaves the sizes and the preview's
// place as they are.
void TfrmBarCode::ApplyLayoutRule(int rotation)
{
    const int a = ((rotation % 360) + 360) % 360;
    if (a % 90 != 0)
        return;
    TEan &ean = eaBarCode->Ean();
    // The size depends on symbology, code and angle, so a change to one of them needs a new call.
    // The widget and its TEan must get the same size.
    const QSize size = BarcodePictureSize(BarCodeInfo(ean.TypBarCode()).Name, ean.BarCode(), a);
    eaBarCode->setFixedSize(size);
    ean.SetBounds(ean.Left(), ean.Top(), size.width(), size.height());
    FLayout->removeWidget(gbPreview);
    QSize form;
    // A symbol on its side is tall, so the preview goes to the right of the content and the form
    // is wide and low. Otherwise it goes underneath and the form is narrower and higher.
    if (a == 90 || a == 270) {
        form = QSize(860, 411);
        FLayout->addWidget(gbPreview, 0, 1);
    } else {
        form = QSize(690, 558);
        FLayout->addWidget(gbPreview, 1, 0);
    }
    // The form's own size, or more where the captions at the desktop's font
    // need it: nothing is cut or squeezed.
    FLayout->invalidate();
    // expandedTo takes the larger value for width and height separately: a hint of 700 x 500
    // against 690 x 558 gives 700 x 558.
    setFixedSize(form.expandedTo(FLayout->totalSizeHint()));
    eaBarCode->update();
}

// Called by the preview's TEan when its code changes, whichever handler set it. A longer or
// shorter code can need another picture size, so the layout rule runs again with the present
// angle.
void TfrmBarCode::eaBarCodeChangeBarCode()
{
    eaBarCode->Ean().SetAutoSize(true);
    ApplyLayoutRule(eaBarCode->Ean().Angle());
}

// Runs for typed text as well as for a picked row. An emptied box counts as 0, and angles outside
// the four listed ones turn the symbol without a new layout.
void TfrmBarCode::cmbBarRotChange()
{
    QString text = cmbBarRot->currentText();
    if (text.isEmpty())
        text = QStringLiteral("0");
    // The validator lets unfinished input such as a lone "-" stand while the user types. toInt
    // refuses it, and the last valid angle stays.
    bool ok = false;
    const int angle = text.toInt(&ok);
    if (!ok)
        return; // the box takes whole numbers only
    if (angle == 0 || angle == 90 || angle == 180 || angle == 270)
        ApplyLayoutRule(angle);
    eaBarCode->Ean().SetAngle(angle);
}

// Switches the symbology, then shows in the code box whatever code the preview holds after the
// switch.
void TfrmBarCode::cbBarCodeTypeChange()
{
    const int index = cbBarCodeType->currentIndex();
    // A combo box without a selection reports -1, which is no symbology.
    if (index < 0)
        return;
    eaBarCode->Ean().SetTypBarCode(static_cast<TTypBarCode>(index));
    ApplyLayoutRule(eaBarCode->Ean().Angle());
    // The old value is put back instead of true, so a call made while the dialog is hidden does
    // not switch typing on.
    const bool shown = mbShown;
    mbShown = false; // showing the sample code must not type it back
    edBarCode->setText(eaBarCode->Ean().BarCode());
    mbShown = shown;
}

// Passes typed text on only while the dialog is visible. Without the check, filling the box in
// FormShow or calling RadioClick before opening would write the box's text into the preview.
void TfrmBarCode::edBarCodeChange()
{
    if (mbShown)
        eaBarCode->Ean().SetBarCode(edBarCode->text());
}

// Does nothing unless the field choice is checked, a lookup is set and a column is named; the
// preview then keeps the code it has.
void TfrmBarCode::cbFieldsChange()
{
    if (rbField->isChecked() && FFieldText && !cbFields->currentText().isEmpty())
        eaBarCode->Ean().SetBarCode(FFieldText(cbFields->currentText()));
}

// Call it after SetFieldText, since closed data drops the lookup here and cbFieldsChange then
// leaves the preview's code alone. The closing RadioClick applies the content choice that
// ApplyFieldList made.
void TfrmBarCode::SetFieldList(const TXQBarcodeFieldList &ds, const QString &fn, TXQDataGubun dg, int)
{
    if (!ds.Active)
        FFieldText = nullptr;
    {
        // Filling the list is no choice of the user's: the preview keeps its
        // code until the content choice below is applied.
        const QSignalBlocker quiet(cbFields);
        ApplyFieldList(ds, fn, dg, cbFields, rbFixed, rbField, rbSerial);
    }
    RadioClick();
    // Has to follow RadioClick, which enables the list for the field choice. With a data set that
    // is closed there are no columns to pick from, so the list is locked again.
    if (ds.HasDataSet && !ds.Active && dg == dgField)
        cbFields->setEnabled(false);
}

// After enabling the boxes it runs the handler of the checked choice, so the preview changes to
// that content at once instead of at the next keystroke.
void TfrmBarCode::RadioClick()
{
    const bool fixed = rbFixed->isChecked(), field = rbField->isChecked(), serial = rbSerial->isChecked();
    edBarCode->setEnabled(fixed);
    cbFields->setEnabled(field);
    for (QWidget *w : std::initializer_list<QWidget *>{edPrefix, seStartNo, seEndNo, seStepNo, edSuffix, cbPaddingZero})
        w->setEnabled(serial);
    // The width matters only to a padded number, so it needs both the serial choice and the
    // padding box.
    seNumberWidth->setEnabled(serial && cbPaddingZero->isChecked());
    if (fixed)
        edBarCodeChange();
    else if (field)
        cbFieldsChange();
    else if (serial)
        edPrefixChange();
}

// The padding box is enabled only for the serial choice, so its enabled state stands in for
// rbSerial here.
void TfrmBarCode::cbPaddingZeroClick()
{
    seNumberWidth->setEnabled(cbPaddingZero->isChecked() && cbPaddingZero->isEnabled());
    edPrefixChange();
}

// Shows the first serial code. With prefix "A", start 7, width 4 and suffix "Z" the preview gets
// "A0007Z" when padding is on and "A7Z" when it is off. It checks neither mbShown nor the radio
// buttons, so filling these boxes in code replaces the preview's code too.
void TfrmBarCode::edPrefixChange()
{
    // Keeps the end from falling below the start: start 50 with end 10 makes the end 50, while an
    // end of 80 stays.
    if (seEndNo->value() < seStartNo->value())
        seEndNo->setValue(seStartNo->value());
    eaBarCode->Ean().SetBarCode(edPrefix->text() +
                                SerialNumberText(seStartNo->value(), cbPaddingZero->isChecked(),
                                                 seNumberWidth->value()) +
                                edSuffix->text());
}

// Works on a copy of the preview's font and hands it back whole, so a cancelled dialog changes
// nothing.
void TfrmBarCode::BitBtn3Click()
{
    QFontDialog dialog(eaBarCode->Ean().Font().ToQFont(), this);
    if (ModalRunner::Current().RunDialog(dialog) != mrOk)
        return;
    const QFont chosen = dialog.selectedFont();
    TEanFont font = eaBarCode->Ean().Font();
    font.Name = chosen.family();
    // pointSize is -1 for a font sized in pixels; the old size is then kept.
    if (chosen.pointSize() > 0)
        font.SetSize(chosen.pointSize());
    font.Bold = chosen.bold();
    font.Italic = chosen.italic();
    font.Underline = chosen.underline();
    font.StrikeOut = chosen.strikeOut();
    eaBarCode->Ean().SetFont(font);
}

// Fits the file name to the checked format, whose id is 0 for bitmap and 1 for metafile.
void TfrmBarCode::RadioGroup1Click()
{
    FilenameEdit1->setText(NormalisedSaveName(FilenameEdit1->text(), RadioGroup1->checkedId()));
}

// Target id 0 writes a file; otherwise the symbol goes to the clipboard, as a metafile with a
// bitmap beside it or through the control's own copy.
void TfrmBarCode::Button1Click()
{
    TEan &ean = eaBarCode->Ean();
    if (RadioGroup2->checkedId() == 0) {
        // The name may have been edited since the format was clicked, so it is fitted again before
        // use.
        RadioGroup1Click();
        const QString name = FilenameEdit1->text();
        const QString base = QFileInfo(name).fileName();
        // A name without its part before the extension would write ".bmp"
        // or ".wmf" wherever the program happens to run.
        if (base.isEmpty() || base.startsWith(QLatin1Char('.'))) {
            ShowMessageBox(this, QStringLiteral("파일명을 입력하세요."), windowTitle(), TMsgButtons::OK,
                           TMsgIcon::Information);
            return;
        }
        ean.SaveToFile(name);
    } else if (RadioGroup1->checkedId() == 1) {
        // Offers two forms of the same symbol, so a program that cannot paste the metafile can
        // take the bitmap. The clipboard takes ownership of the mime object.
        auto *mime = new QMimeData;
        const int w = ean.Width(), h = ean.Height();
        mime->setData(QStringLiteral("image/x-emf"),
                      BarcodeMetafileBytes(QSize(w, h), [&ean, w, h](QPainter &p) { DrawBarcode(p, QRect(0, 0, w, h), ean); },
                                           TMetafileKind::Enhanced));
        mime->setImageData(ean.ToBitmap());
        QApplication::clipboard()->setMimeData(mime);
    } else {
        ean.CopyToClipboard();
    }
}

// Copies from the preview to the controls, so the preview must hold the object's settings before
// this call. mbShown goes off first to stop the code box from writing back.
void TfrmBarCode::FormShow()
{
    mbShown = false;
    const TEan &ean = eaBarCode->Ean();
    edBarCode->setText(ean.BarCode());
    cbBarCodeType->setCurrentIndex(static_cast<int>(ean.TypBarCode()));
    CheckBox1->setChecked(ean.ShowLabels());
    CheckBox4->setChecked(ean.Transparent());
    cmbBackColor->SetColor(ean.BackgroundColor());
    cmbBarColor->SetColor(ean.LinesColor());
    CheckBox2->setChecked(ean.StartStopLines());
    {
        // Without the blocker, setting the text would run cmbBarRotChange and send the angle back
        // to the preview.
        const QSignalBlocker block(cmbBarRot);
        cmbBarRot->setCurrentText(QString::number(ean.Angle()));
    }
    // Security goes the other way: the check box holds the value and the preview takes it.
    eaBarCode->Ean().SetSecurity(cbSecurity->isChecked());
    ApplyLayoutRule(ean.Angle());
}

// Code is what the preview shows, so for a field choice it is normally the current record's text
// and for a serial choice the first number with prefix and suffix. Reading changes nothing in the
// dialog.
TLinearDialogValues TfrmBarCode::Values() const
{
    const TEan &ean = eaBarCode->Ean();
    TLinearDialogValues v;
    v.Type = ean.TypBarCode();
    v.Code = ean.BarCode();
    v.ShowLabels = ean.ShowLabels();
    v.Transparent = ean.Transparent();
    v.BackgroundColor = ean.BackgroundColor();
    v.LinesColor = ean.LinesColor();
    v.Angle = ean.Angle();
    v.StartStopLines = ean.StartStopLines();
    v.Font = ean.Font();
    v.Source = rbField->isChecked() ? dgField : rbSerial->isChecked() ? dgSerial : dgFixed;
    v.Field = cbFields->currentText();
    v.Prefix = edPrefix->text();
    v.Suffix = edSuffix->text();
    v.StartNo = seStartNo->value();
    v.EndNo = seEndNo->value();
    v.StepNo = seStepNo->value();
    v.PaddingZero = cbPaddingZero->isChecked();
    v.NumberWidth = seNumberWidth->value();
    return v;
}

// From here on typing in the code box reaches the preview.
void TfrmBarCode::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    mbShown = true;
}

// Switched off before the base class runs, so that a dialog kept for another opening can be filled
// without the code box writing to the preview.
void TfrmBarCode::hideEvent(QHideEvent *event)
{
    mbShown = false;
    QDialog::hideEvent(event);
}

bool TfrmBarCode::eventFilter(QObject *watched, QEvent *event)
{
    // Only looks on: the event still goes to the base class, so the check box reacts to the mouse
    // as usual.
    if (watched == cbSecurity && (event->type() == QEvent::Enter || event->type() == QEvent::Leave))
        Label18->setVisible(event->type() == QEvent::Enter);
    return QDialog::eventFilter(watched, event);
}
