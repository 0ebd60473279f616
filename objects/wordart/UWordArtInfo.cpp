/*
 * Builds the word-art dialog and carries the settings between its controls and a TXQWordArt.
 * RunWordArtInfoDialog loads the controls from the object, calls FormShow to bring sliders, page
 * and enabled states into line, runs the dialog and, once it is accepted, reads the controls into
 * a new set of fields for the object. A half turn takes the same path without showing the dialog.
 * Each angle has a spin edit and a slider that follow each other, with AssignValue keeping the
 * slider's narrower range from changing the spin edit's value.
 */
#include "UWordArtInfo.h"

#include "ModalRunner.h"
#include "XQColorButton.h"
#include "XQDWordArt.h"
#include "XQLanguageResource.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <cmath>
#include <limits>

namespace {

// Hands the widget back under its own type, so making, naming and storing it fit in one
// expression.
template <class T> T *Named(T *w, const char *name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}

// The default range of a QSpinBox is 0 to 99 and would clamp what is loaded; the full int range
// keeps values such as -90 or 450 as they are.
QSpinBox *WholeNumbers(QWidget *owner, const char *name)
{
    auto *s = Named(new QSpinBox(owner), name);
    s->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    return s;
}

// Covers one turn only. A spin edit may hold more, and the slider then stops at its nearer end:
// 450 shows as 359, -90 as 0.
QSlider *Degrees(QWidget *owner, const char *name)
{
    auto *s = Named(new QSlider(Qt::Horizontal, owner), name);
    s->setRange(0, 359);
    s->setTickPosition(QSlider::TicksBelow);
    s->setTickInterval(180);
    return s;
}

// A slider with its scale labels "0", "180", "359" under it.
QWidget *WithScale(QWidget *owner, QSlider *slider)
{
    auto *box = new QWidget(owner);
    auto *v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, 0);
    // Adding the slider to this layout makes box its parent in place of owner, so the two are
    // placed and shown together.
    v->addWidget(slider);
    auto *scale = new QHBoxLayout;
    scale->addWidget(new QLabel(QStringLiteral("0"), box));
    scale->addStretch();
    scale->addWidget(new QLabel(QStringLiteral("180"), box));
    scale->addStretch();
    scale->addWidget(new QLabel(QStringLiteral("359"), box));
    v->addLayout(scale);
    return box;
}

void Shade(QWidget *w, bool on)
{
    // Setting the colour without naming a colour group covers the disabled group too, so the grey
    // also shows on a field that is switched off.
    QPalette p = w->palette();
    p.setColor(QPalette::Base, on ? QColor(Qt::white) : QColor(0xC0, 0xC0, 0xC0));
    w->setPalette(p);
}

} // namespace

TfrmWordArtInfo::TfrmWordArtInfo(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmWordArtInfo"));
    Label1 = Named(new QLabel(this), "Label1");
    cbWordartType = Named(new QComboBox(this), "cbWordartType");
    // The order matters: index 0 is the line form and 1 the arc form, both for the pages added to
    // PageControl1 below and for the reading back in RunWordArtInfoDialog.
    cbWordartType->addItems({QStringLiteral("일반"), QStringLiteral("원형(CD라벨)")});
    Label3 = Named(new QLabel(this), "Label3");
    edText = Named(new QLineEdit(this), "edText");
    btFont = Named(new QPushButton(this), "btFont");
    PageControl1 = Named(new QStackedWidget(this), "PageControl1");
    tsWordArtLine = Named(new QWidget(PageControl1), "tsWordArtLine");
    tsWordArtArc = Named(new QWidget(PageControl1), "tsWordArtArc");
    PageControl1->addWidget(tsWordArtLine);
    PageControl1->addWidget(tsWordArtArc);

    Label2 = Named(new QLabel(tsWordArtLine), "Label2");
    seAngle = WholeNumbers(tsWordArtLine, "seAngle");
    Slider1 = Degrees(tsWordArtLine, "Slider1");
    // The captions are empty until ApplyLanguageTexts fills them in.
    rgAlignment = new TRadioGroup(QString(), {QString(), QString(), QString()}, 3, tsWordArtLine);
    rgAlignment->setObjectName(QStringLiteral("rgAlignment"));
    // Hidden, yet still in use: the object's alignment is loaded into this group and read back
    // from it on OK.
    rgAlignment->hide();
    auto *line = new QGridLayout(tsWordArtLine);
    line->addWidget(Label2, 0, 0);
    line->addWidget(seAngle, 0, 1);
    line->addWidget(WithScale(tsWordArtLine, Slider1), 1, 0, 1, 2);
    line->setRowStretch(2, 1);

    Label4 = Named(new QLabel(tsWordArtArc), "Label4");
    seRotateAngle = WholeNumbers(tsWordArtArc, "seRotateAngle");
    Slider2 = Degrees(tsWordArtArc, "Slider2");
    Label5 = Named(new QLabel(tsWordArtArc), "Label5");
    rbCW = Named(new QRadioButton(tsWordArtArc), "rbCW");
    rbCCW = Named(new QRadioButton(tsWordArtArc), "rbCCW");
    // Both radio buttons have the same parent, so Qt keeps them exclusive and checking one clears
    // the other.
    rbCW->setChecked(true);
    cbGuide = Named(new QCheckBox(tsWordArtArc), "cbGuide");
    cbGuide->setChecked(true);
    cbCenterPosition = Named(new QCheckBox(tsWordArtArc), "cbCenterPosition");
    cbCenterPosition->hide();
    auto *arc = new QGridLayout(tsWordArtArc);
    arc->addWidget(Label4, 0, 0);
    arc->addWidget(seRotateAngle, 0, 1);
    arc->addWidget(WithScale(tsWordArtArc, Slider2), 1, 0, 1, 3);
    arc->addWidget(Label5, 2, 0);
    arc->addWidget(rbCW, 2, 1);
    arc->addWidget(rbCCW, 2, 2);
    arc->addWidget(cbGuide, 3, 0);

    cbShowShadow = Named(new QCheckBox(this), "cbShowShadow");
    Label8 = Named(new QLabel(this), "Label8");
    btnColor1 = Named(new TXQColorButton(this), "btnColor1");
    Label6 = Named(new QLabel(this), "Label6");
    seShadowAngle = WholeNumbers(this, "seShadowAngle");
    Label7 = Named(new QLabel(this), "Label7");
    // Tenths of a millimetre; the range is the page's (LoadShadowDistance).
    seShadowDistance = Named(new QDoubleSpinBox(this), "seShadowDistance");
    seShadowDistance->setDecimals(1);
    seShadowDistance->setSingleStep(0.1);
    cbShadow3D = Named(new QCheckBox(this), "cbShadow3D");
    Label9 = Named(new QLabel(this), "Label9");
    seTotal3DStep = WholeNumbers(this, "seTotal3DStep");
    Label10 = Named(new QLabel(this), "Label10");
    btnColor2 = Named(new TXQColorButton(this), "btnColor2");
    btOk = Named(new QPushButton(this), "btOk");
    btOk->setDefault(true);
    btCancel = Named(new QPushButton(this), "btCancel");

    auto *top = new QGridLayout;
    top->addWidget(Label1, 0, 0);
    top->addWidget(cbWordartType, 0, 1);
    top->addWidget(Label3, 1, 0);
    top->addWidget(edText, 1, 1);
    top->addWidget(btFont, 1, 2);
    auto *shadow = new QGridLayout;
    shadow->addWidget(cbShowShadow, 0, 0);
    shadow->addWidget(Label8, 1, 0);
    shadow->addWidget(btnColor1, 1, 1);
    shadow->addWidget(Label6, 1, 2);
    shadow->addWidget(seShadowAngle, 1, 3);
    shadow->addWidget(Label7, 1, 4);
    shadow->addWidget(seShadowDistance, 1, 5);
    shadow->addWidget(cbShadow3D, 2, 0);
    shadow->addWidget(Label9, 3, 0);
    shadow->addWidget(seTotal3DStep, 3, 1);
    shadow->addWidget(Label10, 3, 2);
    shadow->addWidget(btnColor2, 3, 3);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btOk);
    buttons->addWidget(btCancel);
    auto *all = new QVBoxLayout(this);
    all->addLayout(top);
    all->addWidget(PageControl1);
    all->addLayout(shadow);
    all->addLayout(buttons);
    // Ties the dialog to the size its layout asks for; the user can't resize it.
    all->setSizeConstraint(QLayout::SetFixedSize);

    ApplyLanguageTexts();
    // Connected last, so the setup above runs none of these handlers, while loading values later
    // does.
    connect(seAngle, qOverload<int>(&QSpinBox::valueChanged), this, [this] { seAngleChange(); });
    connect(Slider1, &QSlider::valueChanged, this, [this] { Slider1Change(); });
    connect(seRotateAngle, qOverload<int>(&QSpinBox::valueChanged), this, [this] { seRotateAngleChange(); });
    connect(Slider2, &QSlider::valueChanged, this, [this] { Slider2Change(); });
    connect(cbWordartType, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { cbWordartTypeChange(); });
    connect(cbShowShadow, &QCheckBox::toggled, this, [this] { cbShowShadowClick(); });
    connect(cbShadow3D, &QCheckBox::toggled, this, [this] { cbShadow3DClick(); });
    // Only the dialog's own copy of the font changes here; the object receives it on OK, and
    // Cancel leaves its font alone.
    connect(btFont, &QPushButton::clicked, this, [this] { ChooseTextFont(this, DialogFont); });
    connect(btOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmWordArtInfo::ApplyLanguageTexts()
{
    Label1->setText(GetLangText(155));
    Label3->setText(GetLangText(43));
    btFont->setText(GetLangText(72));
    Label2->setText(GetLangText(75));
    rgAlignment->setTitle(GetLangText(97));
    // Child widgets are found in the order they were made, so items 0, 1 and 2 get texts 162, 163
    // and 164.
    const QList<QAbstractButton *> items = rgAlignment->findChildren<QAbstractButton *>();
    for (int i = 0; i < items.size() && i < 3; ++i)
        items[i]->setText(GetLangText(162 + i));
    Label4->setText(GetLangText(156));
    Label5->setText(GetLangText(76));
    rbCW->setText(GetLangText(77));
    rbCCW->setText(GetLangText(78));
    cbGuide->setText(GetLangText(79));
    cbCenterPosition->setText(GetLangText(157));
    cbShowShadow->setText(GetLangText(158));
    Label8->setText(GetLangText(108));
    Label6->setText(GetLangText(75));
    Label7->setText(GetLangText(159));
    cbShadow3D->setText(GetLangText(160));
    Label9->setText(GetLangText(161));
    Label10->setText(GetLangText(108));
    btOk->setText(GetLangText(69));
    btCancel->setText(GetLangText(70));
}

// Call this once the controls are loaded. Change signals come only when a value differs from the
// one already there: loading ShowShadow as false into an unchecked box raises nothing, and without
// this call the shadow controls would stay enabled.
void TfrmWordArtInfo::FormShow()
{
    seAngleChange();
    seRotateAngleChange();
    cbWordartTypeChange();
    cbShowShadowClick();
}

void TfrmWordArtInfo::seAngleChange()
{
    // Moving the slider raises Slider1Change, which must not answer. Typing 400 puts the slider at
    // 359; with AssignValue still true, that 359 would be written back over the 400.
    AssignValue = false;
    Slider1->setValue(seAngle->value());
    AssignValue = true;
}

void TfrmWordArtInfo::Slider1Change()
{
    // A drag sets the spin edit, whose handler sets the slider to the value it already has; that
    // raises no further signal, so the exchange ends there.
    if (AssignValue)
        seAngle->setValue(Slider1->value());
}

void TfrmWordArtInfo::seRotateAngleChange()
{
    // The same guard as in seAngleChange. One flag serves both pairs, since each handler sets it
    // back to true before it returns.
    AssignValue = false;
    Slider2->setValue(seRotateAngle->value());
    AssignValue = true;
}

void TfrmWordArtInfo::Slider2Change()
{
    if (AssignValue)
        seRotateAngle->setValue(Slider2->value());
}

void TfrmWordArtInfo::cbWordartTypeChange()
{
    // A list without a selection has index -1 and shows the line page.
    PageControl1->setCurrentIndex(std::max(0, cbWordartType->currentIndex()));
}

void TfrmWordArtInfo::cbShowShadowClick()
{
    const bool on = cbShowShadow->isChecked();
    for (QWidget *w : std::initializer_list<QWidget *>{Label8, Label6, Label7, btnColor1, seShadowAngle,
                                                       seShadowDistance, cbShadow3D})
        w->setEnabled(on);
    Shade(seShadowAngle, on);
    Shade(seShadowDistance, on);
    // Has to follow the loop, because it reads whether cbShadow3D has just been enabled.
    cbShadow3DClick();
}

void TfrmWordArtInfo::cbShadow3DClick()
{
    // The tick alone is not enough: with the shadow off, cbShadow3D keeps its tick but is
    // disabled. Turning the shadow on again brings the 3D controls back as they were.
    const bool on = cbShadow3D->isEnabled() && cbShadow3D->isChecked();
    for (QWidget *w : std::initializer_list<QWidget *>{Label9, Label10, seTotal3DStep, btnColor2})
        w->setEnabled(on);
    Shade(seTotal3DStep, on);
}

// Takes the distance and the farthest reach, rounds the reach up to a full tenth (141.42 becomes
// 141.5) and limits the box to it on both sides. The range goes in before the value, which
// setValue clamps to it. A distance of 500 then shows as 141.5, and 141.5 is what gets remembered
// as shown.
void TfrmWordArtInfo::LoadShadowDistance(long double mm, long double pageReach)
{
    // No farther than across the page: beyond its diagonal the shadow is off
    // the page whatever the distance, and a longer one only takes longer to draw.
    const double reach = std::ceil(static_cast<double>(pageReach) * 10) / 10;
    seShadowDistance->setRange(-reach, reach);
    LoadedShadowDistance = mm;
    seShadowDistance->setValue(static_cast<double>(mm));
    ShownShadowDistance = seShadowDistance->value();
}

long double TfrmWordArtInfo::ShadowDistanceValue() const
{
    // Comparing doubles exactly works here, as both come from the same box with the same rounding.
    // A user who changes 1.3 to 2.0 and back to 1.3 also gets the loaded distance, say 1.27.
    return seShadowDistance->value() == ShownShadowDistance ? LoadedShadowDistance
                                                            : static_cast<long double>(seShadowDistance->value());
}

// Returns false only when the dialog is not accepted, and the object is then as it was before the
// call. A half turn always returns true.
bool RunWordArtInfoDialog(TXQWordArt &obj, QWidget *owner, bool HalfTurn)
{
    TfrmWordArtInfo frmWordArtInfo(owner);
    frmWordArtInfo.setWindowTitle(obj.ObjectName() + GetLangText(15));
    TXQWordArt::TFields f = obj.Fields();
    if (HalfTurn) {
        // The sum is not wrapped here: 270 becomes 450, which the spin edits can hold. The changed
        // copy goes to the object and also fills the controls below.
        f.Angle += 180;
        f.RotateAngle += 180;
        obj.SetFields(f);
    }
    TfrmWordArtInfo &d = frmWordArtInfo;
    d.edText->setText(obj.Caption());
    d.cbWordartType->setCurrentIndex(f.WordartType == wtArc ? 1 : 0);
    d.DialogFont.Assign(obj.Font());
    d.rgAlignment->SetItemIndex(AlignmentIndex(obj.Alignment()));
    d.seAngle->setValue(f.Angle);
    d.seRotateAngle->setValue(f.RotateAngle);
    (f.ArcDirection == adCCW ? d.rbCCW : d.rbCW)->setChecked(true);
    d.cbGuide->setChecked(f.ShowGuide);
    d.cbShowShadow->setChecked(f.ShowShadow);
    d.btnColor1->SetColor(f.ShadowColor);
    d.seShadowAngle->setValue(f.ShadowAngle);
    d.LoadShadowDistance(f.ShadowDistance, WordArtShadowReach(obj.Designer()));
    d.cbShadow3D->setChecked(f.Shadow3D);
    d.btnColor2->SetColor(f.Shadow3DColor);
    d.seTotal3DStep->setValue(f.Total3DStep);
    // Comes after all the loading, since it derives slider positions, the page and the enabled
    // states from the loaded values.
    d.FormShow();
    // With HalfTurn the dialog is never run, and control goes straight on to the writing back.
    if (!HalfTurn && ModalRunner::Current().RunDialog(d) != QDialog::Accepted)
        return false;

    obj.SetCaption(d.edText->text());
    TXQDesignSurface *page = obj.Designer();
    if (page)
        page->SetModified(true);
    // Built anew and not from f, so a setting added to the fields needs a control and a line here,
    // or its loaded value is lost on OK.
    TXQWordArt::TFields n;
    n.WordartType = d.cbWordartType->currentIndex() == 1 ? wtArc : wtLine;
    obj.SetAlignmentDirect(AlignmentFromIndex(d.rgAlignment->ItemIndex()));
    obj.SetFont(d.DialogFont);
    n.Angle = d.seAngle->value();
    n.RotateAngle = d.seRotateAngle->value();
    n.ArcDirection = d.rbCW->isChecked() ? adCW : adCCW;
    n.ShowGuide = d.cbGuide->isChecked();
    n.ShowShadow = d.cbShowShadow->isChecked();
    n.ShadowColor = d.btnColor1->Color();
    n.ShadowAngle = d.seShadowAngle->value();
    // Goes through the comparison with the value first shown, where reading the box directly would
    // round an untouched distance to a tenth.
    n.ShadowDistance = d.ShadowDistanceValue();
    n.Shadow3D = d.cbShadow3D->isChecked();
    n.Shadow3DColor = d.btnColor2->Color();
    n.Total3DStep = d.seTotal3DStep->value();
    obj.SetFields(n);
    obj.AdjustBounds();
    obj.Repaint();
    // The page is told last, when the object has its new values and bounds. An object without a
    // page skips this.
    if (page) {
        page->UpdateSelectedObject(&obj);
        page->SetModified(true);
        page->CurrentLabelToLabelImage();
    }
    return true;
}
