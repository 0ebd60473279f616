#pragma once
// The colour button of the property dialogs: shows its colour as a swatch and
// opens the colour dialog through the modal seam when pressed.
#include "Colors.h"

#include <QToolButton>

class TXQColorButton : public QToolButton {
    Q_OBJECT
public:
    explicit TXQColorButton(QWidget *parent = nullptr);

    TColor Color() const { return FColor; }
    // Sets the colour without announcing it.
    void SetColor(TColor c);
    // Asks the user for a colour; announces it when one was chosen.
    void ChooseColor();

signals:
    // The user chose a colour (also the one shown before).
    void ColorChanged(TColor color);

private:
    void UpdateSwatch();
    TColor FColor = clBlack;
};
