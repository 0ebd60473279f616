#pragma once
// The layout of the band of tool bars below the menu: the bars stand side by
// side in their fixed order, packed from the left, and the ones that do not
// fit beside the others start a further row, so no bar is cut off when the
// window is narrow. Hidden bars take no room.
#include <QLayout>
#include <QList>

class TToolBandLayout : public QLayout {
public:
    explicit TToolBandLayout(QWidget *parent = nullptr);
    ~TToolBandLayout() override;

    void addItem(QLayoutItem *item) override;
    int count() const override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect &rect) override;

private:
    // Places the items (when place is set) and returns the height used.
    int Arrange(const QRect &rect, bool place) const;
    QList<QLayoutItem *> m_items;
};
