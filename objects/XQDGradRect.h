#pragma once
// A rectangle filled with bands of colour between two colours, optionally
// framed with the object's pen. Screen, thumbnail and print share the print
// layer's band routine.
#include "XQDObject.h"
#include "XQPTypes.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QSpinBox;
class TXQColorButton;

class TXQGradRect : public TXQGraphic {
public:
    explicit TXQGradRect(TXQDesignSurface *AOwner);

    TColor StartColor() const { return FStartColor; }
    TColor EndColor() const { return FEndColor; }
    TGradDirection Direction() const { return FDirection; }
    int Precision() const { return FPrecision; }
    bool ShowFrame() const { return FShowFrame; }
    // Each stores and repaints only when the value differs.
    void SetStartColor(TColor v);
    void SetEndColor(TColor v);
    void SetDirection(TGradDirection v);
    void SetPrecision(int v);
    void SetShowFrame(bool v);

    bool ShowPropertyEditor(int Mode) override;
    void Draw(TCanvas &Canvas, long double Factor) override;
    void Print(TXQPCanvas &Canvas, long double OriginLeft, long double OriginTop, long double ClipAdjX,
               long double ClipAdjY) override;

protected:
    void Paint(TCanvas &Canvas) override;

private:
    template <class T> void Store(T &field, T v);
    TColor FStartColor = clBlack;
    TColor FEndColor = clWhite;
    TGradDirection FDirection = gdLeftToRight;
    int FPrecision = 100;
    bool FShowFrame = false;
};

class TfrmGradRectInfo : public QDialog {
    Q_OBJECT
public:
    explicit TfrmGradRectInfo(QWidget *parent = nullptr);

    // Greys the frame settings while the frame is off.
    void cbShowFrameClick();

    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr, *Label5 = nullptr,
           *Label6 = nullptr, *Label8 = nullptr, *Label9 = nullptr;
    TXQColorButton *cmbStartColor = nullptr;
    TXQColorButton *cmbEndColor = nullptr;
    QComboBox *cbDirection = nullptr;
    QSpinBox *sePrecision = nullptr;
    QCheckBox *cbShowFrame = nullptr;
    TXQColorButton *cmbFrameColor = nullptr;
    QDoubleSpinBox *seFrameWidth = nullptr;
    QPushButton *btOk = nullptr;
    QPushButton *btCancel = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void ApplyLanguageTexts();
};
