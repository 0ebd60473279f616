/*
 * Builds the dialog for serial-number and date texts and carries the values between the text
 * object and the boxes. RunFxLabelInfoDialog fills the boxes, calls FormShow, takes a first
 * reading with Numbering and hands the dialog to the modal runner; after OK a second reading tells
 * which values the user changed, and those go to the object. The filling has to be finished before
 * the first reading, or it would count as a change by the user. Meanwhile the function list drives
 * the description label and the visible count boxes, and the add button appends the chosen token
 * to the template.
 */
#include "UFxLabelInfo.h"

#include "ModalRunner.h"
#include "XQColorButton.h"
#include "XQDFxLabel.h"
#include "XQDialogValue.h"
#include "XQLanguageResource.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>

namespace {

struct TFunctionRow {
    const char16_t *item;
    const char *token;
};

// The position of a row is its meaning elsewhere: the combo box index, the switch in
// FunctionDescription and the tests for 0 and 1 in cbFunctionsChange all count on this order. A
// row moved or inserted needs those changed with it, and FunctionCount too when the number of rows
// changes.
const TFunctionRow kFunctions[TfrmFxLabelInfo::FunctionCount] = {
    {u"일련번호 {SERIALNO} : 1, 2, 3, ...", "{SERIALNO}"},
    {u"16진수 일련번호 {HEX-SERIALNO} : 1, 2, 3, ...", "{HEX-SERIALNO}"},
    {u"날짜1      {DATE:1} : YY-MM-DD", "{DATE:1}"},
    {u"날짜2      {DATE:2} : YYYY-MM-DD", "{DATE:2}"},
    {u"날짜3      {DATE:3} : YYYY-MM-DD WEEK", "{DATE:3}"},
    {u"날짜4-Eng  {DATE:4} : WEEK, MM DD, YYYY", "{DATE:4}"},
    {u"시간1      {TIME:1} : HH:MM", "{TIME:1}"},
    {u"시간2      {TIME:2} : AM/PM HH:MM", "{TIME:2}"},
    {u"시간3      {TIME:3} : HH:MM:SS", "{TIME:3}"},
};

QSpinBox *WholeNumbers(QWidget *owner, const char *name)
{
    auto *s = new QSpinBox(owner);
    s->setObjectName(QLatin1String(name));
    // A new QSpinBox holds only 0 to 99 and silently clamps what it is given, so a start number of
    // 1000 would open as 99 without the full range.
    s->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    return s;
}

QLabel *TextLabel(QWidget *owner, const char *name, const QString &text)
{
    auto *l = new QLabel(text, owner);
    l->setObjectName(QLatin1String(name));
    return l;
}

} // namespace

// The index is not checked here or in FunctionToken; it has to lie between 0 and FunctionCount -
// 1.
QString TfrmFxLabelInfo::FunctionItem(int index)
{
    return QString::fromUtf16(kFunctions[index].item);
}

QString TfrmFxLabelInfo::FunctionToken(int index)
{
    return QLatin1String(kFunctions[index].token);
}

TfrmFxLabelInfo::TfrmFxLabelInfo(QWidget *parent)
    : QDialog(parent), Controls(this, true, 97, {QStringLiteral("왼쪽맞춤"), QStringLiteral("중간맞춤"), QStringLiteral("오른쪽맞춤")})
{
    setObjectName(QStringLiteral("frmFxLabelInfo"));
    tabPage = new QTabBar(this);
    tabPage->setObjectName(QStringLiteral("tabPage"));
    tabPage->addTab(GetLangText(40));
    tabPage->addTab(GetLangText(96));
    pnNormal = new QWidget(this);
    pnNormal->setObjectName(QStringLiteral("pnNormal"));
    pnSort = new QWidget(this);
    pnSort->setObjectName(QStringLiteral("pnSort"));

    // General panel.
    cbFunctions = new QComboBox(pnNormal);
    cbFunctions->setObjectName(QStringLiteral("cbFunctions"));
    // The first item added becomes the current one, but the change signal is connected only
    // further down, so no description is set yet; FormShow does that.
    for (int i = 0; i < FunctionCount; ++i)
        cbFunctions->addItem(FunctionItem(i));
    btAdd = new QPushButton(GetLangText(89), pnNormal);
    btAdd->setObjectName(QStringLiteral("btAdd"));
    lbFuncDesc = TextLabel(pnNormal, "lbFuncDesc", GetLangText(90));
    lblCap = TextLabel(pnNormal, "lblCap", GetLangText(91));
    txtW = WholeNumbers(pnNormal, "txtW");
    // Each step of the count rewrites the three examples; past what a label
    // can show the count means nothing and would only freeze the dialog.
    txtW->setRange(std::numeric_limits<int>::min(), MaxSerialNumberWidth);
    Label5 = TextLabel(pnNormal, "Label5", QStringLiteral("반복횟수:"));
    seFxRepeat = WholeNumbers(pnNormal, "seFxRepeat");
    edTokenStr = new QLineEdit(pnNormal);
    edTokenStr->setObjectName(QStringLiteral("edTokenStr"));
    edTokenStr->setMaxLength(MaxSerialTemplateLength);
    seStartNo = WholeNumbers(pnNormal, "seStartNo");
    seEndNo = WholeNumbers(pnNormal, "seEndNo");
    // Hidden, yet still in use: the end number is loaded into it and read back by Numbering, which
    // carries it unchanged through the dialog.
    seEndNo->hide();
    seStepNo = WholeNumbers(pnNormal, "seStepNo");
    cbAutoSize = new QCheckBox(pnNormal);
    cbAutoSize->setObjectName(QStringLiteral("cbAutoSize"));
    cbAutoSize->hide();
    Controls.cmbBGColor->setObjectName(QStringLiteral("btnBgColor"));
    Controls.cmbBGColor->setText(GetLangText(95));
    Controls.cmbBGColor->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);

    auto *normal = new QGridLayout(pnNormal);
    normal->addWidget(TextLabel(pnNormal, "Label1", GetLangText(88)), 0, 0);
    normal->addWidget(cbFunctions, 0, 1, 1, 3);
    normal->addWidget(btAdd, 0, 4);
    normal->addWidget(lbFuncDesc, 1, 1, 1, 2);
    normal->addWidget(lblCap, 1, 3);
    normal->addWidget(txtW, 1, 4);
    normal->addWidget(Label5, 2, 3);
    normal->addWidget(seFxRepeat, 2, 4);
    normal->addWidget(TextLabel(pnNormal, "Label7", GetLangText(92)), 3, 0);
    normal->addWidget(edTokenStr, 3, 1, 1, 4);
    normal->addWidget(TextLabel(pnNormal, "Label3", GetLangText(93)), 4, 0);
    normal->addWidget(TextLabel(pnNormal, "Label11", GetLangText(48)), 4, 1);
    normal->addWidget(seStartNo, 4, 2);
    normal->addWidget(TextLabel(pnNormal, "Label15", GetLangText(49)), 4, 3);
    normal->addWidget(seStepNo, 4, 4);
    normal->addWidget(TextLabel(pnNormal, "Label6", GetLangText(94)), 5, 0);
    normal->addWidget(Controls.btnFont, 5, 1);
    normal->addWidget(Controls.cmbBGColor, 5, 2);
    normal->addWidget(Controls.cbTransparency, 5, 3, 1, 2);

    // Alignment panel.
    Controls.rgAlignment->setParent(pnSort);
    Controls.rgLayout->setParent(pnSort);
    auto *sort = new QGridLayout(pnSort);
    sort->addWidget(Controls.rgLayout, 0, 0, 1, 3);
    sort->addWidget(Controls.rgAlignment, 1, 0, 1, 3);
    sort->addWidget(TextLabel(pnSort, "Label2", GetLangText(102)), 2, 0);
    sort->addWidget(Controls.cbWordWrapGubun, 2, 1);
    sort->addWidget(Controls.cbWordWrapBase, 2, 2);
    sort->addWidget(TextLabel(pnSort, "Label4", GetLangText(86)), 3, 0);
    sort->addWidget(Controls.seRowDist, 3, 1);
    // The empty row below the last control takes the spare height, which keeps the controls
    // together at the top.
    sort->setRowStretch(4, 1);

    btOk = new QPushButton(GetLangText(69), this);
    btOk->setObjectName(QStringLiteral("btOk"));
    btOk->setDefault(true);
    btCancel = new QPushButton(GetLangText(70), this);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btOk);
    buttons->addWidget(btCancel);
    auto *all = new QVBoxLayout(this);
    all->addWidget(tabPage);
    all->addWidget(pnNormal);
    all->addWidget(pnSort);
    all->addLayout(buttons);
    // The tab bar starts on its first tab, and tabPageChange is not connected yet, so the second
    // panel is hidden by hand to match.
    pnSort->hide();

    connect(tabPage, &QTabBar::currentChanged, this, &TfrmFxLabelInfo::tabPageChange);
    connect(cbFunctions, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { cbFunctionsChange(); });
    connect(btAdd, &QPushButton::clicked, this, &TfrmFxLabelInfo::btAddClick);
    connect(txtW, qOverload<int>(&QSpinBox::valueChanged), this, [this] { txtWChange(); });
    connect(seFxRepeat, qOverload<int>(&QSpinBox::valueChanged), this, [this] { txtWChange(); });
    connect(Controls.rgAlignment, &TRadioGroup::ItemIndexChanged, this, [this](int index) {
        if (index != 0)
            cbAutoSize->setChecked(false);
    });
    connect(btOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
}

QString TfrmFxLabelInfo::FunctionDescription(int index) const
{
    // The example is the function's own token, filled in from Clock by the same tokenizer call for
    // every index. Index 3, for instance, has the token {DATE:2}, reaches the default case and
    // shows its result after the date prefix. The two serial functions use fixed text instead.
    const QString example = TokenizeTemplate(FunctionToken(index), 1, 1, Clock);
    switch (index) {
    case 0:
        return QStringLiteral("일련번호, 예) 1, 2, 3, ...");
    case 1:
        return QStringLiteral("16진수 일련번호, 예) 1, 2, 3, ...");
    case 5:
        return QStringLiteral("Date, 예) ") + example;
    case 6:
    case 7:
    case 8:
        return QStringLiteral("시간, 예) ") + example;
    default:
        return QStringLiteral("날짜, 예) ") + example;
    }
}

void TfrmFxLabelInfo::cbFunctionsChange()
{
    // An index of -1 means that nothing is selected; the label and boxes then stay as they are.
    const int i = cbFunctions->currentIndex();
    if (i < 0)
        return;
    lbFuncDesc->setText(FunctionDescription(i));
    const bool serial = i == 0 || i == 1;
    lblCap->setVisible(serial);
    txtW->setVisible(serial);
    // The description is narrower when the digit count stands beside it and takes the wider size
    // when that box is hidden.
    lbFuncDesc->setFixedWidth(serial ? 248 : 306);
    // Hiding the repeat box does not clear it: its value is still written to the object on OK,
    // whichever function is selected last.
    Label5->setVisible(i == 0);
    seFxRepeat->setVisible(i == 0);
}

void TfrmFxLabelInfo::btAddClick()
{
    const int i = cbFunctions->currentIndex();
    // The token goes to the end of the template, wherever the cursor stands, and may be added
    // repeatedly.
    if (i >= 0)
        edTokenStr->setText(edTokenStr->text() + FunctionToken(i));
}

void TfrmFxLabelInfo::txtWChange()
{
    // The box accepts zero and negative counts, which the example treats as 1. The precision pads
    // with zeros, so a count of 3 gives 001, 002, 003. Only the example is clamped: Numbering
    // returns the box's value as it is.
    const int w = std::clamp(txtW->value(), 1, MaxSerialNumberWidth);
    QString text = QStringLiteral("일련번호, 예) ");
    for (int n = 1; n <= 3; ++n)
        text += QString::asprintf("%.*d", w, n) + QStringLiteral(", ");
    lbFuncDesc->setText(text + QStringLiteral("..."));
}

void TfrmFxLabelInfo::tabPageChange(int index)
{
    // A QTabBar has no pages of its own, so switching tabs means showing one panel and hiding the
    // other.
    pnNormal->setVisible(index == 0);
    pnSort->setVisible(index == 1);
}

TFxNumbering TfrmFxLabelInfo::Numbering() const
{
    // The values follow the member order of TFxNumbering. Four of them are plain int, so a swapped
    // pair would compile without complaint.
    return {seStartNo->value(), seEndNo->value(), seStepNo->value(), edTokenStr->text(), txtW->value()};
}

void TfrmFxLabelInfo::FormShow()
{
    cbFunctions->setCurrentIndex(0);
    // Called directly because setCurrentIndex sends no signal when item 0 is already current, as
    // it is after construction.
    cbFunctionsChange();
    edTokenStr->setFocus(Qt::OtherFocusReason);
}

// Returns false on cancel, before anything is written to the object, and true on OK even when
// nothing was changed.
bool RunFxLabelInfoDialog(TXQFxLabel &obj, QWidget *owner)
{
    TfrmFxLabelInfo frmFxLabelInfo(owner);
    frmFxLabelInfo.Clock = obj.Clock;
    frmFxLabelInfo.setWindowTitle(obj.ObjectName() + GetLangText(15));
    frmFxLabelInfo.Controls.Load(obj.TextSettings());
    frmFxLabelInfo.seStartNo->setValue(obj.StartNo());
    frmFxLabelInfo.seEndNo->setValue(obj.EndNo());
    frmFxLabelInfo.seStepNo->setValue(obj.StepNo());
    frmFxLabelInfo.edTokenStr->setText(obj.TokenStr());
    {
        // Filling the counts is not the user changing them.
        const QSignalBlocker a(frmFxLabelInfo.txtW), b(frmFxLabelInfo.seFxRepeat);
        frmFxLabelInfo.txtW->setValue(obj.NumberWidth());
        // A stored repeat count of 0 is shown as 1, a single label.
        frmFxLabelInfo.seFxRepeat->setValue(obj.FxLabelRepeatNo() == 0 ? 1 : obj.FxLabelRepeatNo());
    }
    frmFxLabelInfo.FormShow();
    // The numbering as the boxes show it: a template longer than the edit
    // holds, or a width past the box's range, stays as stored unless the
    // user changes what the box shows.
    const TFxNumbering opened = frmFxLabelInfo.Numbering();
    if (ModalRunner::Current().RunDialog(frmFxLabelInfo) != QDialog::Accepted)
        return false;
    const TFxNumbering confirmed = frmFxLabelInfo.Numbering();
    // Starts from the stored values, not the boxes. If the stored width is above the box's
    // maximum, both readings give that maximum, no change is seen and the stored width survives.
    TFxNumbering n{obj.StartNo(), obj.EndNo(), obj.StepNo(), obj.TokenStr(), obj.NumberWidth()};
    TakeIfChanged(n.StartNo, opened.StartNo, confirmed.StartNo);
    TakeIfChanged(n.EndNo, opened.EndNo, confirmed.EndNo);
    TakeIfChanged(n.StepNo, opened.StepNo, confirmed.StepNo);
    TakeIfChanged(n.TokenStr, opened.TokenStr, confirmed.TokenStr);
    TakeIfChanged(n.NumberWidth, opened.NumberWidth, confirmed.NumberWidth);
    // The caption is the template at the start number: made again only when
    // one of them changed, so a text confirmed as it opened keeps its rows.
    const bool captionChanged =
        n.TokenStr != obj.TokenStr() || n.StartNo != obj.StartNo() || n.NumberWidth != obj.NumberWidth();
    // The end and step numbers do not appear in the caption, so they count as a numbering change
    // only. Both flags must be worked out before the setters below overwrite the values they
    // compare.
    const bool numberingChanged = captionChanged || n.EndNo != obj.EndNo() || n.StepNo != obj.StepNo();
    obj.SetStartNo(n.StartNo);
    obj.SetEndNo(n.EndNo);
    obj.SetStepNo(n.StepNo);
    obj.SetTokenStr(n.TokenStr);
    obj.SetNumberWidth(n.NumberWidth);
    // Repeating is on from a count of 2 upwards. The count is written without comparison, so a
    // stored 0 that was shown as 1 is set to 1.
    obj.SetIsLabelRepeat(frmFxLabelInfo.seFxRepeat->value() > 1);
    obj.SetFxLabelRepeatNo(frmFxLabelInfo.seFxRepeat->value());
    // The template and start number are read back from the object, so this has to follow the
    // setters.
    if (captionChanged)
        obj.SetCaption(obj.Tokenize(obj.TokenStr(), obj.StartNo()));
    // An object need not have a page; with one, the page takes over the repeat settings just
    // stored.
    if (TXQDesignSurface *page = obj.Designer()) {
        page->SetFXLabelRepeat(obj.IsLabelRepeat());
        page->SetFxLabelRepeatNo(obj.FxLabelRepeatNo());
    }
    // WriteTextSettings must stay on the left: it does the writing as well as the comparing, and
    // with the operands swapped a numbering change would short-circuit the test and drop the text
    // settings.
    if (obj.WriteTextSettings(frmFxLabelInfo.Controls.Settings()) || numberingChanged)
        obj.FinishPropertyDialog();
    return true;
}
