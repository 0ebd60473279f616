#pragma once
// The dialog of text on a line or circle: caption, font, form, the angle in
// quarter turns, reading direction and guide, with a live preview of a sample
// text drawn by the same layout as the object.
#include "XQTextDialogParts.h"

#include <QDialog>
#include <QImage>

class QLabel;
class QLineEdit;
class QRadioButton;
class TXQCustomWord;

class TfrmCW : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCW(QWidget *parent = nullptr);

    // The angle of the line form and the rotation of the circle form.
    int mnStrAngle = 0;
    int mnArcAngle = 0;
    // The dialog's font.
    TFont DialogFont;

    void ApplyLanguageTexts();
    void FormShow();
    void radLineClick();
    void radDg1Click(QRadioButton *Sender);
    void RefreshPreview();
    // The preview as last drawn.
    const QImage &Preview() const { return m_preview; }

    QLabel *Label1 = nullptr;
    QLineEdit *edText = nullptr;
    QPushButton *btnFont = nullptr;
    QRadioButton *radLine = nullptr;
    QRadioButton *radCD = nullptr;
    QLabel *Label2 = nullptr;
    QRadioButton *radDg4 = nullptr;
    QRadioButton *radDg3 = nullptr;
    QRadioButton *radDg2 = nullptr;
    QRadioButton *radDg1 = nullptr;
    QLabel *Label3 = nullptr;
    QWidget *Panel2 = nullptr;
    QRadioButton *radCW = nullptr;
    QRadioButton *radCCW = nullptr;
    QCheckBox *cbGuide = nullptr;
    QLabel *imgPr = nullptr;
    QPushButton *Button1 = nullptr;
    QPushButton *Button2 = nullptr;

private:
    QImage m_preview;
};

// Runs the dialog for the object through the modal seam; on OK writes it
// back, marks the page modified and redraws the thumbnail.
bool RunCWDialog(TXQCustomWord &obj, QWidget *owner);
