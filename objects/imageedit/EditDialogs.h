#pragma once
// The image editor's dialogs: free rotation, resizing with a size estimate,
// colour adjustments by mode, and the effects preview. Each shows the source
// with only the current setting applied, always computed from the source.
#include "ImageOps.h"

#include <QDialog>
#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QSpinBox;
class QTabWidget;
class QComboBox;
class QDoubleSpinBox;

// A view showing a picture fitted into it, proportions kept; a drag marks a
// rectangle in picture pixels when selecting is on.
class TFitView : public QWidget {
    Q_OBJECT
public:
    explicit TFitView(QWidget *parent = nullptr);
    void SetImage(const QImage &image);
    const QImage &Image() const { return FImage; }
    bool Selecting = false;
    QRect Selection; // picture pixels

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    QRect Target() const;
    QPoint ToImage(const QPoint &p) const;
    QImage FImage;
    QPoint FStart;
};

// The message that refuses a picture larger than the editor makes.
void ShowPictureTooLarge(QWidget *parent);

class TfrmRotate : public QDialog {
    Q_OBJECT
public:
    explicit TfrmRotate(QWidget *parent = nullptr);
    QImage Source;           // filled by the editor
    void FormActivate();
    void Edit1Change();
    void tbarSliderChange();
    // The angle box as whole degrees; 0 when it holds no integer.
    int Angle() const;
    QImage Preview() const { return FPreview; }

    QLineEdit *Edit1 = nullptr;
    QSpinBox *UpDown1 = nullptr;
    QSlider *tbarSlider = nullptr;
    QCheckBox *cbAnti = nullptr;
    TFitView *ievVect = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QImage FPreview;
};

class TfrmResize : public QDialog {
    Q_OBJECT
public:
    explicit TfrmResize(QWidget *parent = nullptr);
    ~TfrmResize() override;

    int mnOriWidth = 0, mnOriHeight = 0;
    int mnNewWidth = 0, mnNewHeight = 0;
    QString mstrFilePath;
    bool IsWidthChange = false, IsHeightChange = false;
    QImage viResize; // loaded by the editor from mstrFilePath

    void FormActivate();
    void cbRateClick();
    void txtWidthChange();
    void txtHeightChange();
    void txtPerWidthChange();
    void txtPerHeightChange();
    // Writes the estimate file; its size in KB shows in lbSize.
    void SizeEstimate();
    int NewWidth() const;
    int NewHeight() const;
    // OK with a size no picture can have is refused with a message.
    void done(int r) override;

    QLineEdit *txtOriWidth = nullptr, *txtOriHeight = nullptr, *txtOriSize = nullptr;
    QLineEdit *txtWidth = nullptr, *txtHeight = nullptr;
    QLabel *lbSize = nullptr;
    QCheckBox *cbRate = nullptr;
    QLineEdit *txtPerWidth = nullptr, *txtPerHeight = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool FActivated = false;
};

class TfrmImageColor : public QDialog {
    Q_OBJECT
public:
    explicit TfrmImageColor(QWidget *parent = nullptr);

    int mnObjTag = 54;
    int H = 0, S = 0, V = 0, L = 0, R = 0, G = 0, B = 0;
    int mnSharpX = 1, mnSharpY = 4;
    bool dochange = false;
    QImage imgBefore; // filled by the editor
    QImage imgAfter;  // the result
    TFourier FFT;
    QRect FftSelection; // in spectrum pixels

    void FormShow();
    void FormActivate();
    void SetReForm(int value);
    void SetReValue();
    void ApplyAct(int value, int nTag);
    void tb2Change(int nTag);
    // Mode 57: equalises when cbEq is ticked, by the ticked channels.
    void EqualizeChanged();
    void btnClearClick();
    void btnResetClick();
    QImage SpectrumPicture() const { return SpectrumImage(FFT); }

    QLabel *lb[4] = {};
    QLineEdit *txt[4] = {};
    QSlider *tb[4] = {};
    QLabel *Histogram = nullptr;
    QWidget *pnEq = nullptr;
    QCheckBox *cbRed = nullptr, *cbGreen = nullptr, *cbBlur = nullptr, *cbGray = nullptr, *cbEq = nullptr;
    QLabel *lbEq = nullptr;
    TFitView *imgFFT = nullptr;
    QPushButton *btnReset = nullptr, *btnClear = nullptr;
    TFitView *viewBefore = nullptr, *viewAfter = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void ShowAfter();
    unsigned TickedChannels() const;
    TFourier FOriginalFFT;
    bool FActivated = false;
};

class TfrmEffects : public QDialog {
    Q_OBJECT
public:
    explicit TfrmEffects(QWidget *parent = nullptr);
    QImage Source;
    // The source with the current page's effect.
    QImage Result() const;
    void UpdatePreview();

    QTabWidget *Pages = nullptr;
    QSpinBox *kernel[9] = {};
    QSpinBox *divisor = nullptr, *bias = nullptr;
    QSpinBox *bumpX = nullptr, *bumpY = nullptr, *bumpDepth = nullptr;
    QSpinBox *lensX = nullptr, *lensY = nullptr, *lensRadius = nullptr;
    QDoubleSpinBox *lensRefraction = nullptr;
    QSpinBox *waveAmplitude = nullptr, *waveLength = nullptr, *wavePhase = nullptr;
    QComboBox *morphOp = nullptr;
    QSpinBox *morphWindow = nullptr;
    QSpinBox *rotateAngle = nullptr;
    TFitView *preview = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
};
