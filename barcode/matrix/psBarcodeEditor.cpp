/*
 * Shows an engine's symbology, text and angle in a modal dialog and writes the three back when it
 * is accepted. EditBarcode runs the dialog and then calls ApplyTo. The constructor reads its
 * source once and keeps no link to it, so cancelling leaves the engine untouched.
 */
#include "psBarcodeEditor.h"

#include "ModalRunner.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>

TpsBarcodeEditor::TpsBarcodeEditor(const TpsBarcodeComponent &source, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("psBarcodeEditor"));
    setWindowTitle(QStringLiteral("2D barcode"));
    auto *form = new QFormLayout(this);
    symbology = new QComboBox(this);
    symbology->setObjectName(QStringLiteral("cbSymbology"));
    symbology->addItem(QStringLiteral("QR Code"), static_cast<int>(bcQRCode));
    symbology->addItem(QStringLiteral("DataMatrix"), static_cast<int>(bcDataMatrix));
    // The index follows the order of the addItem calls above. A symbology other than these two is
    // shown as QR Code.
    symbology->setCurrentIndex(source.BarcodeSymbology() == bcDataMatrix ? 1 : 0);
    text = new QLineEdit(source.BarCode(), this);
    text->setObjectName(QStringLiteral("edBarCode"));
    angle = new QComboBox(this);
    angle->setObjectName(QStringLiteral("cbAngle"));
    for (int a : {0, 90, 180, 270})
        angle->addItem(QString::number(a), a);
    // Folds a negative angle first: -90 becomes 270 and selects index 3. findData gives -1 for a
    // value not listed, which max turns into index 0, that is 0 degrees.
    angle->setCurrentIndex(std::max(0, angle->findData(((source.Angle() % 360) + 360) % 360)));
    form->addRow(QStringLiteral("Symbology"), symbology);
    form->addRow(QStringLiteral("Text"), text);
    form->addRow(QStringLiteral("Angle"), angle);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
}

void TpsBarcodeEditor::ApplyTo(TpsBarcodeComponent &target) const
{
    // Edited on a copy, so the target notifies once and never keeps the text
    // of the old symbology under the new one.
    TpsBarcodeComponent edited;
    edited.Assign(target);
    const TpsBarcodeOptions options = target.Options();
    edited.SetOptions(options | boNoUpdateAfterSymbologyChange);
    edited.SetBarcodeSymbology(static_cast<TpsBarcodeSymbology>(symbology->currentData().toInt()));
    edited.SetBarCode(text->text());
    edited.SetAngle(angle->currentData().toInt());
    // Put back before the hand-over, or the target would keep the borrowed flag.
    edited.SetOptions(options);
    target.Assign(edited);
}

bool EditBarcode(TpsBarcodeComponent &component, QWidget *parent)
{
    TpsBarcodeEditor editor(component, parent);
    if (ModalRunner::Current().RunDialog(editor) != QDialog::Accepted)
        return false;
    editor.ApplyTo(component);
    return true;
}
