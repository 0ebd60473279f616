#include "FlatToolButtonStyle.h"

#include <QApplication>
#include <QIconEngine>
#include <QPointer>
#include <QGuiApplication>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOptionToolButton>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace {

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

// An icon whose pictures are made at its first drawing or measuring; every
// copy shares them.
class TDeferredIconEngine : public QIconEngine {
public:
    explicit TDeferredIconEngine(std::function<QIcon()> make)
        : m_pictures(std::make_shared<Pictures>(Pictures{std::move(make), {}}))
    {
    }
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return Icon().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return Icon().pixmap(size, 1.0, mode, state);
    }
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return Icon().pixmap(size / scale, scale, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return Icon().availableSizes(mode, state);
    }
    QString iconName() override { return Icon().name(); }
    bool isNull() override { return Icon().isNull(); }
    QString key() const override { return QStringLiteral("TDeferredIconEngine"); }
    QIconEngine *clone() const override { return new TDeferredIconEngine(*this); }

private:
    struct Pictures {
        std::function<QIcon()> make;
        QIcon icon;
    };
    const QIcon &Icon()
    {
        if (m_pictures->make) {
            m_pictures->icon = m_pictures->make();
            m_pictures->make = nullptr;
        }
        return m_pictures->icon;
    }
    std::shared_ptr<Pictures> m_pictures;
};

} // namespace

TFlatToolButtonStyle::TFlatToolButtonStyle(QStyle *base) : QProxyStyle(base) {}

namespace {

// The marked windows, asked for at each measuring and drawing of a button:
// a look-up by property name would search every property of each widget up
// the chain first. A window that goes leaves a null behind, which no widget
// matches.
std::vector<QPointer<QWidget>> &FlatWindows()
{
    static std::vector<QPointer<QWidget>> windows;
    return windows;
}

} // namespace

void TFlatToolButtonStyle::SetFlat(QWidget *window, bool on)
{
    std::vector<QPointer<QWidget>> &windows = FlatWindows();
    windows.erase(std::remove_if(windows.begin(), windows.end(),
                                 [window](const QPointer<QWidget> &w) { return !w || w == window; }),
                  windows.end());
    if (on)
        windows.emplace_back(window);
}

bool TFlatToolButtonStyle::IsFlat(const QWidget *widget)
{
    const std::vector<QPointer<QWidget>> &windows = FlatWindows();
    if (windows.empty())
        return false;
    for (const QWidget *w = widget; w; w = w->parentWidget())
        for (const QPointer<QWidget> &flat : windows)
            if (flat == w)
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
    const Qt::LayoutDirection direction = option ? option->direction : QGuiApplication::layoutDirection();
    const auto key = std::make_pair(int(icon), direction == Qt::RightToLeft);
    auto it = m_extensionIcons.find(key);
    if (it == m_extensionIcons.end()) {
        // The arrow shows only on a bar too narrow for its buttons: its
        // pictures are read when it is first drawn. Drawn after this style is
        // gone, it comes from a style of the same kind.
        auto make = [base = QPointer<QStyle>(baseStyle()), name = baseStyle()->name(), icon, direction] {
            QStyleOption arrow;
            arrow.direction = direction;
            if (base)
                return base->standardIcon(icon, &arrow);
            const std::unique_ptr<QStyle> same(QStyleFactory::create(name));
            return same ? same->standardIcon(icon, &arrow) : QIcon();
        };
        it = m_extensionIcons.emplace(key, QIcon(new TDeferredIconEngine(std::move(make)))).first;
    }
    return it->second;
}
