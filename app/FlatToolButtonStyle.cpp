#include "FlatToolButtonStyle.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOptionToolButton>
#include <QToolBar>
#include <QToolButton>

namespace {

constexpr char kFlatProperty[] = "flatToolButtons";

// The resting styles that sit on the tint rather than on the panel.
bool RestsOnTint(const QWidget *w)
{
    const QVariant style = w->property("restingStyle");
    if (!style.isValid())
        return false;
    const QString s = style.toString();
    return s == QLatin1String("tbBold1Style1") || s == QLatin1String("tbFontColor1Style1") ||
           s == QLatin1String("vgbtmpbtnBitmapButton2Style1");
}

const QColor kTint(0xf3, 0xf5, 0xf9);
const QColor kHoverFill(0xdb, 0xe6, 0xf6);
const QColor kHoverFrame(0x7a, 0x8f, 0xb0);

} // namespace

TFlatToolButtonStyle::TFlatToolButtonStyle(QStyle *base) : QProxyStyle(base) {}

void TFlatToolButtonStyle::SetFlat(QWidget *window, bool on)
{
    window->setProperty(kFlatProperty, on ? QVariant(true) : QVariant());
}

bool TFlatToolButtonStyle::IsFlat(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget())
        if (w->property(kFlatProperty).toBool())
            return true;
    return false;
}

void TFlatToolButtonStyle::Install()
{
    // Over the style the application runs in, the user's choice included
    // (-style, QT_STYLE_OVERRIDE), not over the desktop's default.
    QStyle *current = QApplication::style();
    if (!dynamic_cast<TFlatToolButtonStyle *>(current))
        QApplication::setStyle(new TFlatToolButtonStyle(QStyleFactory::create(current->name())));
}

int TFlatToolButtonStyle::pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const
{
    // The bars sit edge to edge with their buttons, without a frame or gaps.
    const bool barMetric =
        metric == PM_ToolBarItemSpacing || metric == PM_ToolBarItemMargin || metric == PM_ToolBarFrameWidth;
    if (barMetric && qobject_cast<const QToolBar *>(widget) && IsFlat(widget))
        return 0;
    if (metric == PM_MenuButtonIndicator && qobject_cast<const QToolButton *>(widget) && IsFlat(widget))
        return 0;
    return QProxyStyle::pixelMetric(metric, option, widget);
}

QSize TFlatToolButtonStyle::sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                                             const QWidget *widget) const
{
    if (type == CT_ToolButton && qobject_cast<const QToolButton *>(widget) && IsFlat(widget))
        return size + QSize(5, 5);
    return QProxyStyle::sizeFromContents(type, option, size, widget);
}

void TFlatToolButtonStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                                              QPainter *painter, const QWidget *widget) const
{
    const auto *button = qstyleoption_cast<const QStyleOptionToolButton *>(option);
    if (control != CC_ToolButton || !button || !qobject_cast<const QToolButton *>(widget) || !IsFlat(widget)) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    const QRect r = option->rect;
    const bool lit = (option->state & State_Enabled) && (option->state & State_MouseOver);
    if (lit) {
        painter->fillRect(r, kHoverFill);
        painter->fillRect(QRect(r.left(), r.top(), r.width(), 1), kHoverFrame);
        painter->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), kHoverFrame);
        painter->fillRect(QRect(r.left(), r.top(), 1, r.height()), kHoverFrame);
        painter->fillRect(QRect(r.right(), r.top(), 1, r.height()), kHoverFrame);
    } else if (RestsOnTint(widget)) {
        painter->fillRect(r, kTint);
    }
    QStyleOptionToolButton label(*button);
    label.rect = r.adjusted(1, 1, -1, -1);
    proxy()->drawControl(CE_ToolButtonLabel, &label, painter, widget);
}

QIcon TFlatToolButtonStyle::standardIcon(StandardPixmap icon, const QStyleOption *option, const QWidget *widget) const
{
    if (icon != SP_ToolBarHorizontalExtensionButton && icon != SP_ToolBarVerticalExtensionButton)
        return QProxyStyle::standardIcon(icon, option, widget);
    const bool rtl = (option ? option->direction : QGuiApplication::layoutDirection()) == Qt::RightToLeft;
    const auto key = std::make_pair(int(icon), rtl);
    auto it = m_extensionIcons.find(key);
    if (it == m_extensionIcons.end())
        it = m_extensionIcons.emplace(key, QProxyStyle::standardIcon(icon, option, widget)).first;
    return it->second;
}
