#pragma once
// A scaled picture of one label sheet product: the sheet with its shadow, the
// label cells in the product's shape with the labels before the first print
// position shaded, the holes, or the freely placed labels of a mixed sheet.
// A click can pick the first print position.
#include "XQDPvSheetBase.h"

#include <functional>

enum TPrinterOrientation : uint8_t { poPortrait, poLandscape };

class TXQPvSheet : public TXQPvSheetBase {
public:
    explicit TXQPvSheet(QWidget *parent = nullptr);

    QPoint FirstLabelPos() const { return FSheetInfo.FirstLabelPos; }
    // Fires AfterPrintPositionChange (row, column) only when the position changes.
    void SetFirstLabelPos(const QPoint &Value);
    bool AcceptFirstLabelPos() const { return FAcceptFirstLabelPos; }
    void SetAcceptFirstLabelPos(bool v);
    int SheetPrnDirection() const { return FSheetPrnDirection; }
    void SetSheetPrnDirection(int v) { FSheetPrnDirection = v; }
    TPrinterOrientation SheetOrientation() const { return FSheetOrientation; }
    // Landscape turns the geometry a quarter turn, keeping the portrait
    // record in this preview to give back on the way back.
    void SetSheetOrientation(TPrinterOrientation v);
    // A white A4 sheet without labels.
    void SetCleanSheet() { CleanSheet(true); }
    std::function<void(TXQPvSheet *, int Row, int Col)> AfterPrintPositionChange;

protected:
    void paintEvent(QPaintEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;

private:
    // The cells that can reach the exposed pixels.
    void PaintCells(TCanvas &c, const TSheetRect &r, const QRect &exposed) const;
    void PaintMixedLabels(TCanvas &c, const TSheetRect &r) const;
    bool FAcceptFirstLabelPos = false;
    int FSheetPrnDirection = 1;
    TPrinterOrientation FSheetOrientation = poPortrait;
    TXQSheetInfo FSavedPortraitSheetInfo;
};
