#pragma once
// The outline-and-fill dialog of the shape objects: pen width, corner radii,
// and whether the line colour follows the fill. Colours and styles travel
// through SetBrushAndPen / GetBrushAndPen.
#include "GdiCanvas.h"

#include <QDialog>

class QCheckBox;
class QDoubleSpinBox;

class TfrmShapeInfo : public QDialog {
    Q_OBJECT
public:
    explicit TfrmShapeInfo(QWidget *parent = nullptr);

    void SetBrushAndPen(const TBrush &brush, const TPen &pen);
    void GetBrushAndPen(TBrush &brush, TPen &pen) const;

    long double PenWidth() const;
    void SetPenWidth(long double mm);

    QDoubleSpinBox *sePenWidth = nullptr;
    QDoubleSpinBox *seRoundWidth = nullptr;
    QDoubleSpinBox *seRoundHeight = nullptr;
    QCheckBox *cbMatchBrushColor = nullptr;
    // Set while the dialog is being filled; change handlers stay quiet.
    bool isActivating = false;

    TBrush FBrush;
    TPen FPen;
};
