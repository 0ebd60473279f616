#include "XQShapeInfoDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>

TfrmShapeInfo::TfrmShapeInfo(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmShapeInfo"));
    auto *form = new QFormLayout(this);
    auto spin = [this](const char *name, double max) {
        auto *s = new QDoubleSpinBox(this);
        s->setObjectName(QLatin1String(name));
        s->setDecimals(2);
        s->setRange(0, max);
        s->setSingleStep(0.1);
        return s;
    };
    sePenWidth = spin("sePenWidth", 50);
    seRoundWidth = spin("seRoundWidth", 500);
    seRoundHeight = spin("seRoundHeight", 500);
    seRoundWidth->setEnabled(false);
    seRoundHeight->setEnabled(false);
    cbMatchBrushColor = new QCheckBox(this);
    cbMatchBrushColor->setObjectName(QStringLiteral("cbMatchBrushColor"));
    form->addRow(QStringLiteral("선 두께 (mm)"), sePenWidth);
    form->addRow(QStringLiteral("모서리 가로 (mm)"), seRoundWidth);
    form->addRow(QStringLiteral("모서리 세로 (mm)"), seRoundHeight);
    form->addRow(QStringLiteral("선 색을 채우기 색과 같게"), cbMatchBrushColor);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
}

void TfrmShapeInfo::SetBrushAndPen(const TBrush &brush, const TPen &pen)
{
    FBrush.Assign(brush);
    FPen.Assign(pen);
}

void TfrmShapeInfo::GetBrushAndPen(TBrush &brush, TPen &pen) const
{
    brush.Assign(FBrush);
    pen.SetColor(FPen.Color());
    pen.SetStyle(FPen.Style());
}

long double TfrmShapeInfo::PenWidth() const
{
    return sePenWidth->value();
}

void TfrmShapeInfo::SetPenWidth(long double mm)
{
    sePenWidth->setValue(static_cast<double>(mm));
}
