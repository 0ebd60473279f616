#pragma once
// Controls the text objects' property dialogs share: radio groups with an item
// index, the alignment, wrap, spacing and row-distance controls with their
// index mappings, the background colour and transparency pair, and the font
// dialog run through the modal seam.
#include "XQDCustomLabel.h"

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QPushButton;
class QWidget;
class TXQColorButton;

// A titled group of radio buttons in columns, read and set by item index.
class TRadioGroup : public QGroupBox {
    Q_OBJECT
public:
    TRadioGroup(const QString &caption, const QStringList &items, int columns, QWidget *parent = nullptr);
    int ItemIndex() const;
    void SetItemIndex(int index);
    int Count() const;

signals:
    void ItemIndexChanged(int index);

private:
    QButtonGroup *m_buttons;
};

// Alignment as the dialogs number it: 0 left, 1 centre, 2 right.
int AlignmentIndex(TAlignment a);
TAlignment AlignmentFromIndex(int index);

// Asks for a font in the font dialog through the modal seam; True and Font
// changed when the user confirmed. The colour is not the dialog's to change.
bool ChooseTextFont(QWidget *owner, TFont &Font);

// The shared text controls of one dialog, made with their object names and
// the texts of the text table; each dialog lays them out its own way.
struct TTextSettingsControls {
    // rgLayout is made only when WithLayout.
    TTextSettingsControls(QWidget *owner, bool WithLayout, int alignmentCaptionId,
                          const QStringList &alignmentItems);

    TRadioGroup *rgAlignment = nullptr;
    TRadioGroup *rgLayout = nullptr;
    QComboBox *cbWordWrapGubun = nullptr;
    QComboBox *cbWordWrapBase = nullptr;
    QDoubleSpinBox *seRowDist = nullptr;
    QCheckBox *cbTransparency = nullptr;
    TXQColorButton *cmbBGColor = nullptr;
    QPushButton *btnFont = nullptr;
    // The dialog's font, a copy of the object's.
    TFont DialogFont;

    void Load(const TTextDialogSettings &s);
    // The settings as the controls hold them, each one the user left as the
    // controls showed it on loading as loaded (a row distance of more
    // decimals than the box shows, a wrap base the list does not offer).
    TTextDialogSettings Settings() const;

private:
    // The settings as the controls show them, read as they stand.
    TTextDialogSettings Shown() const;
    TTextDialogSettings m_loaded;
    TTextDialogSettings m_opened;
};
