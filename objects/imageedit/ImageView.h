#pragma once
// The editor's picture view: the picture at a zoom, with the mouse selection
// tools (rectangle, ellipse, free-hand polygon, magic wand) making a mask.
#include "ImageOps.h"

#include <QWidget>

class TImageView : public QWidget {
    Q_OBJECT
public:
    enum TTool { mtNone, mtRect, mtEllipse, mtPolygon, mtWand };

    explicit TImageView(QWidget *parent = nullptr);

    const QImage &Image() const { return FImage; }
    void SetImage(const QImage &image);
    int Zoom() const { return FZoom; }
    void SetZoom(int percent);
    TTool Tool() const { return FTool; }
    void SetTool(TTool tool) { FTool = tool; }
    int WandTolerance = 32;

    const TMask &Selection() const { return FMask; }
    bool HasSelection() const { return !MaskEmpty(FMask); }
    void SetSelection(const TMask &mask);
    void RemoveSelection();
    // Picture coordinates of a point of the widget.
    QPoint ToImage(const QPoint &p) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void Finish();

    QImage FImage;
    TMask FMask;
    int FZoom = 100;
    TTool FTool = mtRect;
    bool FDragging = false;
    QPoint FStart, FEnd;
    QPolygon FTrack;
};
