#pragma once
// The fill-and-line dialog of the shape objects (rectangle, ellipse, line):
// fill colour and pattern, transparency, line colour, style and width, corner
// radii and line heads. It edits the brush and pen of its preview shape; the
// opener copies them in before and out after OK.
#include "DrawComboBox.h"
#include "GdiCanvas.h"

#include <QDialog>
#include <QWidget>

class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QTabWidget;
class TXQColorButton;

// The preview shape: a rectangle, or a rounded one, in the edited brush and pen.
class TXQShapePreview : public QWidget {
    Q_OBJECT
public:
    explicit TXQShapePreview(QWidget *parent = nullptr);
    TBrush Brush;
    TPen Pen;
    bool RoundRect = false;

protected:
    void paintEvent(QPaintEvent *event) override;
};

// Which tabs the dialog shows for the kind its caption names.
struct TShapeInfoTabs {
    bool rect = false;     // corner radii
    bool arrow = false;    // line heads
    bool fill = true;      // fill controls enabled
};
TShapeInfoTabs ShapeInfoTabsForCaption(const QString &caption);

class TfrmShapeInfo : public QDialog {
    Q_OBJECT
public:
    explicit TfrmShapeInfo(QWidget *parent = nullptr);

    void SetBrushAndPen(const TBrush &brush, const TPen &pen);
    void GetBrushAndPen(TBrush &brush, TPen &pen) const;

    // The edited line width in millimetres.
    long double PenWidth = 0;
    // Sets the width and shows it in the millimetre field without the change
    // handler (as an opener does).
    void SetPenWidth(long double mm);
    // Set while the dialog is being filled; change handlers stay quiet.
    bool isActivating = false;

    // Run when the dialog is shown: the tabs by caption, then the controls
    // from the preview.
    void FormShow();
    void FormActivate();

    // Change handlers.
    void cbBrushColorColorChange();
    void cbBrushStyleChange();
    void cbBrushStyle2Click();
    void cbLineColorColorChange();
    void cbLineStyleChange();
    void cbLineWidthChange();
    void seLineWidthChange();
    void cbMatchBrushColorClick();
    void seRoundHeightChange();

    // The preview's brush and pen; FBrush and FPen name them for openers.
    TXQShapePreview *Shape1 = nullptr;
    TBrush &FBrush;
    TPen &FPen;

    QTabWidget *PageControl = nullptr;
    QWidget *TabSheetColor = nullptr;
    QWidget *TabSheetRect = nullptr;
    QWidget *TabSheetArrow = nullptr;
    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr, *Label5 = nullptr,
           *Label6 = nullptr, *Label7 = nullptr, *Label8 = nullptr, *Label9 = nullptr, *Label10 = nullptr,
           *Label11 = nullptr, *Label12 = nullptr, *Label13 = nullptr, *Label14 = nullptr, *Label15 = nullptr,
           *Label16 = nullptr, *Label17 = nullptr;
    TXQColorButton *cbBrushColor = nullptr;
    TFillStyleComboBox *cbBrushStyle = nullptr;
    QCheckBox *cbBrushStyle2 = nullptr;
    TXQColorButton *cbLineColor = nullptr;
    QCheckBox *cbMatchBrushColor = nullptr;
    TLineStyleComboBox *cbLineStyle = nullptr;
    TLineWidthComboBox *cbLineWidth = nullptr;
    QDoubleSpinBox *seLineWidth = nullptr;
    QDoubleSpinBox *seRoundWidth = nullptr;
    QDoubleSpinBox *seRoundHeight = nullptr;
    TArrowStyleComboBox *cbStartArrowStyle = nullptr;
    QDoubleSpinBox *seStartArrowSize = nullptr;
    TArrowStyleComboBox *cbEndArrowStyle = nullptr;
    QDoubleSpinBox *seEndArrowSize = nullptr;
    QPushButton *btOk = nullptr;
    QPushButton *btCancel = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void ApplyLanguageTexts();
    void WidePenRule();
    int ScreenPixelsPerInch() const;
};

// The background picker of the rich-text editor: a colour, or transparent.
class TfrmFillColor : public QDialog {
    Q_OBJECT
public:
    explicit TfrmFillColor(QWidget *parent = nullptr);

    QCheckBox *chkFillBox = nullptr;
    // The colour grid; SelectedColor is the swatch chosen last.
    QWidget *pnColorSelect = nullptr;
    TColor SelectedColor() const { return FSelectedColor; }
    void SetSelectedColor(TColor c);
    QPushButton *btnColorCheck = nullptr;
    // True only when the dialog was closed with its button.
    bool chkSendOk = false;

    void chkFillBoxClick();
    void btnColorCheckClick();

private:
    TColor FSelectedColor = clWhite;
};
