#pragma once
// The generic editor a double click on the 2D control opens: symbology, text
// and angle, the settings the program uses.
#include "psBarcode.h"

#include <QDialog>

class QComboBox;
class QLineEdit;

class TpsBarcodeEditor : public QDialog {
public:
    TpsBarcodeEditor(const TpsBarcodeComponent &source, QWidget *parent);

    // The source's settings with the edited values applied.
    void ApplyTo(TpsBarcodeComponent &target) const;

    QComboBox *symbology;
    QLineEdit *text;
    QComboBox *angle;
};

// Runs the editor through the modal seam and, when accepted, applies it to
// the engine. Returns whether it was accepted.
bool EditBarcode(TpsBarcodeComponent &component, QWidget *parent);
