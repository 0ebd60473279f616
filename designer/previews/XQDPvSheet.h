#pragma once
// A scaled picture of one label sheet product: the sheet with its shadow, the
// label cells in the product's shape with the labels before the first print
// position shaded, the holes, or the freely placed labels of a mixed sheet.
// A click can pick the first print position.
#include "Colors.h"
#include "GdiTypes.h"
#include "XQSheetRecords.h"

#include <QImage>
#include <QWidget>
#include <functional>

class TCanvas;

enum TPrinterOrientation : uint8_t { poPortrait, poLandscape };

class TXQPvSheet : public QWidget {
public:
    explicit TXQPvSheet(QWidget *parent = nullptr);

    // The whole record, read and written directly: no repaint, no event.
    const TXQSheetInfo &SheetInfo() const { return FSheetInfo; }
    void SetSheetInfo(const TXQSheetInfo &info) { FSheetInfo = info; }
    const QImage &Picture() const { return FPicture; }
    void SetPicture(const QImage &img);
    long double LabelWidth() const;
    long double LabelHeight() const;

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
    bool RealUpdate() const { return FRealUpdate; }
    void SetRealUpdate(bool v);
    TColor Color() const { return FColor; }
    void SetColor(TColor c);
    std::function<void(TXQPvSheet *, int Row, int Col)> AfterPrintPositionChange;

    // The sheet's pixel rectangle (without its 3-pixel shadow) and scale.
    struct TSheetRect {
        int x0 = 0, y0 = 0, w = 0, h = 0;
        long double s = 0; // pixels per millimetre
    };
    TSheetRect SheetRect() const;
    // Column and row of the label cell under a point; (-1, -1) when none.
    QPoint GetLabelPosition(int X, int Y) const;

protected:
    void paintEvent(QPaintEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;

private:
    void PaintSheet(TCanvas &c, const TSheetRect &r) const;
    void PaintCells(TCanvas &c, const TSheetRect &r) const;
    void PaintMixedLabels(TCanvas &c, const TSheetRect &r) const;
    void Changed();
    TXQSheetInfo FSheetInfo;
    QImage FPicture;
    bool FAcceptFirstLabelPos = false;
    int FSheetPrnDirection = 1;
    bool FRealUpdate = true;
    TColor FColor = clBtnFace;
    TPrinterOrientation FSheetOrientation = poPortrait;
    TXQSheetInfo FSavedPortraitSheetInfo;
};
