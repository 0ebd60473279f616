#pragma once
// The on-screen face of a linear barcode control: a widget that shows a TEan
// model, keeps the model's bounds in step with its own and forwards clicks.
#include "EanKod.h"

#include <QWidget>

class TEanWidget : public QWidget {
public:
    explicit TEanWidget(QWidget *parent = nullptr);
    ~TEanWidget() override;

    TEan &Ean() { return FEan; }
    const TEan &Ean() const { return FEan; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void SyncFromModel();

    TEan FEan;
    bool FSyncing = false;
};
