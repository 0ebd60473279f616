/*
 * Draws a rectangle filled with a colour gradient, with an optional frame, and lets the user edit
 * it in a dialog. Screen, thumbnail and print output use the same colours, direction, precision
 * and frame flag. The setters repaint on each real change, while ShowPropertyEditor copies the
 * values into the dialog and, once it is accepted, writes them back and repaints once. The dialog
 * builds its widgets in code and keeps the frame controls in step with the frame check box.
 */
#include "XQDGradRect.h"

#include "ModalRunner.h"
#include "Numbers.h"
#include "XQColorButton.h"
#include "XQDShapes.h"
#include "XQLanguageResource.h"
#include "XQPCanvas.h"
#include "XQPObjects.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

TXQGradRect::TXQGradRect(TXQDesignSurface *AOwner)
    : TXQGraphic(AOwner)
{
    FObjectType = otGradRect;
    FBrush.SetStyle(bsSolid);
    FObjectName = GetLangText(23);
}

// The common path of the setters: an unchanged value causes no repaint.
template <class T> void TXQGradRect::Store(T &field, T v)
{
    if (field == v)
        return;
    field = v;
    Repaint();
}

void TXQGradRect::SetStartColor(TColor v)
{
    Store(FStartColor, v);
}

void TXQGradRect::SetEndColor(TColor v)
{
    Store(FEndColor, v);
}

void TXQGradRect::SetDirection(TGradDirection v)
{
    Store(FDirection, v);
}

void TXQGradRect::SetPrecision(int v)
{
    Store(FPrecision, v);
}

void TXQGradRect::SetShowFrame(bool v)
{
    Store(FShowFrame, v);
}

void TXQGradRect::Paint(TCanvas &Canvas)
{
    Canvas.Pen.Assign(FPen);
    Canvas.Brush.Assign(FBrush);
    const TRect r = ScreenInset(Canvas);
    GradientFillRect(Canvas, r, FStartColor, FEndColor, FDirection, FPrecision);
    if (FShowFrame) {
        // The band routine leaves its own pen behind: the frame takes the object's.
        Canvas.Pen.Assign(FPen);
        // A clear brush draws just the outline; a solid one would paint over the gradient.
        Canvas.Brush.SetStyle(bsClear);
        Canvas.Rectangle(r);
    }
}

void TXQGradRect::Draw(TCanvas &Canvas, long double Factor)
{
    ThumbnailTools(Canvas, *this, Factor);
    // Reads the thumbnail's pen width before the band routine replaces the pen. Assigning FPen
    // below brings back the object's own width, so the saved one is set again after it.
    const int width = Canvas.Pen.Width();
    const TRect r = ThumbnailRect(Factor);
    GradientFillRect(Canvas, r, FStartColor, FEndColor, FDirection, FPrecision);
    if (FShowFrame) {
        Canvas.Pen.Assign(FPen);
        Canvas.Pen.SetWidth(width);
        Canvas.Brush.SetStyle(bsClear);
        Canvas.Rectangle(r);
    }
}

// Unlike Paint and Draw, a single canvas call makes both gradient and frame, in millimetres, at
// the place PrepareShapePrint works out.
void TXQGradRect::Print(TXQPCanvas &Canvas, long double OriginLeft, long double OriginTop, long double ClipAdjX,
                        long double ClipAdjY)
{
    const TShapePrintPlace p = PrepareShapePrint(*this, Canvas, OriginLeft, OriginTop, ClipAdjX, ClipAdjY);
    Canvas.GradRect(p.X, p.Y, p.X2, p.Y2, XQPMillimeters, FStartColor, FEndColor, FDirection, FPrecision, FShowFrame,
                    p.outer, p.inner);
}

// Shows the dialog for mode 2 and does nothing for other modes. The result is true on every path,
// cancel included, so it does not tell whether anything changed. Without a designer the dialog has
// no parent and the change is just repainted.
bool TXQGradRect::ShowPropertyEditor(int Mode)
{
    if (Mode != 2)
        return true;
    TfrmGradRectInfo dialog(FDesigner ? FDesigner->DialogOwner() : nullptr);
    dialog.setWindowTitle(FObjectName + GetLangText(15));
    dialog.cmbStartColor->SetColor(FStartColor);
    dialog.cmbEndColor->SetColor(FEndColor);
    dialog.sePrecision->setValue(FPrecision);
    dialog.cbShowFrame->setChecked(FShowFrame);
    dialog.cmbFrameColor->SetColor(FPen.Color());
    // Millimetres on every page unit, as the box's caption says; the box's one
    // decimal must not change a width the user leaves alone.
    dialog.seFrameWidth->setValue(static_cast<double>(PenWidthMM()));
    // Read back from the box because that is the rounded value: a pen of 0.26 mm shows as 0.3. If
    // the user leaves it alone, the test after the dialog finds 0.3 again and the pen keeps 0.26.
    const double shownWidth = dialog.seFrameWidth->value();
    dialog.cbDirection->setCurrentIndex(FDirection);
    if (ModalRunner::Current().RunDialog(dialog) != QDialog::Accepted)
        return true;
    if (FDesigner)
        FDesigner->SetModified(true);
    // Straight into the fields: one repaint for all of them below.
    FStartColor = dialog.cmbStartColor->Color();
    FEndColor = dialog.cmbEndColor->Color();
    FPrecision = dialog.sePrecision->value();
    FShowFrame = dialog.cbShowFrame->isChecked();
    FPen.SetColor(dialog.cmbFrameColor->Color());
    if (dialog.seFrameWidth->value() != shownWidth)
        SetPenWidthMM(dialog.seFrameWidth->value());
    const int direction = dialog.cbDirection->currentIndex();
    // The row index is -1 when nothing is selected; the old direction then stays.
    if (direction >= gdLeftToRight && direction <= gdBottomToTop)
        FDirection = static_cast<TGradDirection>(direction);
    Repaint();
    if (FDesigner) {
        FDesigner->SetModified(true);
        FDesigner->CurrentLabelToLabelImage();
    }
    return true;
}

// ---------------------------------------------------------------- dialog

TfrmGradRectInfo::TfrmGradRectInfo(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmGradRectInfo"));
    auto label = [this](const char *name) {
        auto *l = new QLabel(this);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    Label1 = label("Label1");
    Label2 = label("Label2");
    Label3 = label("Label3");
    Label4 = label("Label4");
    Label5 = label("Label5");
    Label6 = label("Label6");
    Label8 = label("Label8");
    Label9 = label("Label9");
    cmbStartColor = new TXQColorButton(this);
    cmbStartColor->setObjectName(QStringLiteral("cmbStartColor"));
    cmbEndColor = new TXQColorButton(this);
    cmbEndColor->setObjectName(QStringLiteral("cmbEndColor"));
    cbDirection = new QComboBox(this);
    cbDirection->setObjectName(QStringLiteral("cbDirection"));
    // Rows are read and written as TGradDirection ordinals, so their order must match the enum;
    // moving one would change what a choice means.
    cbDirection->addItems({QStringLiteral("왼쪽에서 오른쪽"), QStringLiteral("오른쪽에서 왼쪽"),
                           QStringLiteral("위에서 아래쪽"), QStringLiteral("아래에서 위쪽")});
    sePrecision = new QSpinBox(this);
    sePrecision->setObjectName(QStringLiteral("sePrecision"));
    // A spin box starts with the range 0 to 99, so the range comes first; otherwise setValue would
    // cut 100 to 99.
    sePrecision->setRange(-100000, 100000);
    sePrecision->setValue(100);
    cbShowFrame = new QCheckBox(this);
    cbShowFrame->setObjectName(QStringLiteral("cbShowFrame"));
    cmbFrameColor = new TXQColorButton(this);
    cmbFrameColor->setObjectName(QStringLiteral("cmbFrameColor"));
    seFrameWidth = new QDoubleSpinBox(this);
    seFrameWidth->setObjectName(QStringLiteral("seFrameWidth"));
    seFrameWidth->setDecimals(1);
    seFrameWidth->setSingleStep(0.1);
    seFrameWidth->setRange(0, 100);
    seFrameWidth->setValue(0.1);
    btOk = new QPushButton(this);
    btOk->setObjectName(QStringLiteral("btOk"));
    btOk->setDefault(true);
    btCancel = new QPushButton(this);
    btCancel->setObjectName(QStringLiteral("btCancel"));

    auto *grid = new QGridLayout;
    grid->addWidget(Label4, 0, 0, 1, 3);
    grid->addWidget(Label1, 1, 0);
    grid->addWidget(cmbStartColor, 1, 1);
    grid->addWidget(Label2, 2, 0);
    grid->addWidget(cmbEndColor, 2, 1);
    grid->addWidget(Label3, 3, 0);
    grid->addWidget(cbDirection, 3, 1, 1, 2);
    grid->addWidget(Label9, 4, 0);
    grid->addWidget(sePrecision, 4, 1);
    grid->addWidget(cbShowFrame, 5, 0, 1, 3);
    grid->addWidget(Label5, 6, 0);
    grid->addWidget(cmbFrameColor, 6, 1);
    grid->addWidget(Label6, 7, 0);
    grid->addWidget(seFrameWidth, 7, 1);
    grid->addWidget(Label8, 7, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btOk);
    buttons->addWidget(btCancel);
    auto *main = new QVBoxLayout(this);
    main->addLayout(grid);
    main->addLayout(buttons);

    connect(btOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cbShowFrame, &QCheckBox::clicked, this, [this] { cbShowFrameClick(); });
    ApplyLanguageTexts();
}

// The direction rows are not covered here: they keep the fixed texts from the constructor. The
// window title is set by ShowPropertyEditor.
void TfrmGradRectInfo::ApplyLanguageTexts()
{
    Label4->setText(GetLangText(73));
    Label1->setText(GetLangText(103));
    Label2->setText(GetLangText(104));
    Label3->setText(GetLangText(105));
    Label9->setText(GetLangText(106));
    cbShowFrame->setText(GetLangText(107));
    Label5->setText(GetLangText(108));
    Label6->setText(GetLangText(109));
    Label8->setText(GetLangText(110));
    btOk->setText(GetLangText(69));
    btCancel->setText(GetLangText(70));
}

// The check box reports clicked for the user's presses but not for setChecked, so the state set
// before the dialog opens is applied here.
void TfrmGradRectInfo::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    cbShowFrameClick();
}

void TfrmGradRectInfo::cbShowFrameClick()
{
    const bool on = cbShowFrame->isChecked();
    // The list type is spelled out because the members point to different widget classes, from
    // which a bare brace list cannot deduce one type.
    for (QWidget *w : std::initializer_list<QWidget *>{cmbFrameColor, seFrameWidth, Label8, Label5, Label6})
        w->setEnabled(on);
    QPalette pal = seFrameWidth->palette();
    // The normal colour comes from the dialog's palette and not the box's, which may still hold
    // silver from an earlier call with the frame off.
    pal.setColor(QPalette::Base, on ? palette().color(QPalette::Base) : TColorToQColor(clSilver));
    seFrameWidth->setPalette(pal);
}
