#pragma once

#include <QIcon>
#include <QProxyStyle>

#include <map>
#include <utility>

class QWidget;

// The main window's look for tool buttons, in its tool bars, its panels and
// the dialogs it owns: flat buttons with a one-pixel frame that shows only
// under the mouse, a few of them resting on a light tint. Drawn by the style
// itself rather than by a style sheet, which would restyle every widget of
// the window and its dialogs on each start.
class TFlatToolButtonStyle : public QProxyStyle {
public:
    // Takes base, as QProxyStyle does; without one, the desktop's style.
    explicit TFlatToolButtonStyle(QStyle *base = nullptr);

    // Marks a window whose tool buttons, and those of every widget and dialog
    // below it, take the flat look.
    static void SetFlat(QWidget *window, bool on = true);
    static bool IsFlat(const QWidget *widget);
    // Makes the application's style this one, once.
    static void Install();

    int pixelMetric(PixelMetric metric, const QStyleOption *option = nullptr,
                    const QWidget *widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                           const QWidget *widget) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget = nullptr) const override;
    QIcon standardIcon(StandardPixmap icon, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;

private:
    // The menu bar and every tool bar ask for the same arrow of their
    // overflow button; the style reads its pictures from files each time.
    mutable std::map<std::pair<int, bool>, QIcon> m_extensionIcons;
};
