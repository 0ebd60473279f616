/*
 * Keeps one colour and shows it as the button's icon; an accepted colour dialog emits
 * ColorChanged, while SetColor stays silent.
 */
#include "XQColorButton.h"

#include "ModalRunner.h"

#include <QColorDialog>
#include <QPixmap>

TXQColorButton::TXQColorButton(QWidget *parent)
    : QToolButton(parent)
{
    setIconSize(QSize(32, 12));
    setMinimumWidth(48);
    connect(this, &QToolButton::clicked, this, &TXQColorButton::ChooseColor);
    UpdateSwatch();
}

void TXQColorButton::SetColor(TColor c)
{
    if (c == FColor)
        return;
    FColor = c;
    UpdateSwatch();
}

void TXQColorButton::ChooseColor()
{
    QColorDialog dialog(TColorToQColor(FColor), window());
    dialog.setObjectName(QStringLiteral("ColorDialog"));
    if (ModalRunner::Current().RunDialog(dialog) != QDialog::Accepted)
        return;
    // If the dialog was accepted without a valid selected colour, the colour it currently shows is
    // taken instead.
    FColor = QColorToTColor(dialog.selectedColor().isValid() ? dialog.selectedColor() : dialog.currentColor());
    UpdateSwatch();
    emit ColorChanged(FColor);
}

void TXQColorButton::UpdateSwatch()
{
    QPixmap swatch(iconSize());
    swatch.fill(TColorToQColor(FColor));
    setIcon(QIcon(swatch));
}
