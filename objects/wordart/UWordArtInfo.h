#pragma once
// The word-art dialog: caption, font, form with the page of that form's
// settings (angle, or rotation, direction and guide), and the shadow
// settings. The opener loads it from the object and writes it back on OK.
#include "XQTextDialogParts.h"

#include <QDialog>

class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSlider;
class QSpinBox;
class QStackedWidget;
class TXQWordArt;

class TfrmWordArtInfo : public QDialog {
    Q_OBJECT
public:
    explicit TfrmWordArtInfo(QWidget *parent = nullptr);

    void ApplyLanguageTexts();
    void FormShow();
    void seAngleChange();
    void Slider1Change();
    void seRotateAngleChange();
    void Slider2Change();
    void cbWordartTypeChange();
    void cbShowShadowClick();
    void cbShadow3DClick();

    // False only while a spin edit pushes its value into its slider.
    bool AssignValue = true;
    // The font the dialog edits (dlgFont's).
    TFont DialogFont;
    // The shadow distance loaded, kept when the shown value is not changed:
    // the box's one decimal is no reason to change it.
    long double LoadedShadowDistance = 0;
    double ShownShadowDistance = 0;
    void LoadShadowDistance(long double mm, long double pageReach);
    long double ShadowDistanceValue() const;

    QLabel *Label1 = nullptr;
    QComboBox *cbWordartType = nullptr;
    QLabel *Label3 = nullptr;
    QLineEdit *edText = nullptr;
    QPushButton *btFont = nullptr;
    QStackedWidget *PageControl1 = nullptr;
    QWidget *tsWordArtLine = nullptr;
    QWidget *tsWordArtArc = nullptr;
    QLabel *Label2 = nullptr;
    QSpinBox *seAngle = nullptr;
    QSlider *Slider1 = nullptr;
    TRadioGroup *rgAlignment = nullptr;
    QLabel *Label4 = nullptr;
    QSpinBox *seRotateAngle = nullptr;
    QSlider *Slider2 = nullptr;
    QLabel *Label5 = nullptr;
    QRadioButton *rbCW = nullptr;
    QRadioButton *rbCCW = nullptr;
    QCheckBox *cbGuide = nullptr;
    QCheckBox *cbCenterPosition = nullptr;
    QCheckBox *cbShowShadow = nullptr;
    QLabel *Label8 = nullptr;
    TXQColorButton *btnColor1 = nullptr;
    QLabel *Label6 = nullptr;
    QSpinBox *seShadowAngle = nullptr;
    QLabel *Label7 = nullptr;
    QDoubleSpinBox *seShadowDistance = nullptr;
    QCheckBox *cbShadow3D = nullptr;
    QLabel *Label9 = nullptr;
    QSpinBox *seTotal3DStep = nullptr;
    QLabel *Label10 = nullptr;
    TXQColorButton *btnColor2 = nullptr;
    QPushButton *btOk = nullptr;
    QPushButton *btCancel = nullptr;
};

// Runs the dialog for the object through the modal seam and writes it back
// on OK. HalfTurn: turn both angles by 180 and pass every value through the
// dialog's controls without showing it.
bool RunWordArtInfoDialog(TXQWordArt &obj, QWidget *owner, bool HalfTurn);
