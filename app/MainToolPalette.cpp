// The tool palette beside the page: the drawing tools in columns, docked in
// the window's row or floating over it, and the insert menus it opens.
#include "frm_Main.h"

#include "MainIcons.h"
#include "MainShell.h"
#include "PlainColours.h"

#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QToolButton>

// Builds the drag strip, the shared insert menu and the buttons, then calls Relayout, which needs
// m_buttons filled.
TToolPalette::TToolPalette(Tfrm_Main *owner, TCommandList &commands) : QFrame(owner), m_owner(owner)
{
    setObjectName(QStringLiteral("pnl_ToolPa"));
    setFrameShape(QFrame::StyledPanel);
    pnl_ToolPa_Top = new QFrame(this);
    pnl_ToolPa_Top->setObjectName(QStringLiteral("pnl_ToolPa_Top"));
    img_ToolPa_Top = new QLabel(pnl_ToolPa_Top);
    img_ToolPa_Top->setObjectName(QStringLiteral("img_ToolPa_Top"));
    SetPlainColours(img_ToolPa_Top, QColor(0x5a, 0x6b, 0x82));
    img_ToolPa_Top->setCursor(Qt::SizeAllCursor);
    // Mouse events on the strip's label reach eventFilter, which makes it the drag handle.
    img_ToolPa_Top->installEventFilter(this);

    pmInsert = new QMenu(this);
    pmInsert->setObjectName(QStringLiteral("pmInsert"));
    // The order matters: ShowInsertMenu tells lines from shapes by position, the first two entries
    // being the lines.
    for (const char *n : {"XQLineCmd", "XQArrowCmd", "XQRectCmd", "XQRoundRectCmd", "XQCircleCmd"})
        pmInsert->addAction(commands[n]);

    // Entries are matched by index with the hints and the layout's button positions. A null entry
    // has no command and opens the insert menu instead: index 8 for lines, 9 for shapes.
    const char *const commandOf[kPaletteButtonCount] = {
        "XQNoSelectCmd", "XQDataCmd",     "XQLabelCmd",   "XQFxLabelCmd",  "XqRichLabelcmd", "XQ2DBarCodeCmd",
        "XQBarcodeCmd",  "XQZipBarcodeCmd", nullptr,      nullptr,         "XQTableCmd",     "XQGradRectCmd",
        "XQWordartCmd",  "XQClipArtCmd",  "XQImageCmd",   "XQReadMP3Cmd"};
    const QStringList hints = PaletteButtonHints();
    for (int i = 0; i < kPaletteButtonCount; ++i) {
        auto *b = new QToolButton(this);
        b->setObjectName(QStringLiteral("btnToolPa%1").arg(i + 1));
        if (commandOf[i]) {
            QAction *a = commands[commandOf[i]];
            if (a->icon().isNull())
                a->setIcon(CommandIcon(a->objectName()));
            b->setDefaultAction(a);
        } else {
            const bool lines = i == 8;
            b->setIcon(CommandIcon(lines ? QStringLiteral("PaletteLines") : QStringLiteral("PaletteShapes")));
            connect(b, &QToolButton::clicked, this, [this, lines] { ShowInsertMenu(lines); });
        }
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
        // Set after setDefaultAction, which puts the action's own tips on the button.
        b->setToolTip(hints[i]);
        b->setStatusTip(hints[i]);
        b->setAccessibleName(hints[i]);
        b->setIconSize(QSize(24, 24));
        b->setFixedSize(32, 31);
        b->setAutoRaise(true);
        m_buttons << b;
    }
    Relayout();
}

// Ignored while floating; a value other than 2 counts as one column.
void TToolPalette::SetColumns(int columns)
{
    if (m_floating)
        return;
    m_columns = columns == 2 ? 2 : 1;
    Relayout();
}

void TToolPalette::Relayout()
{
    const TPaletteLayout l = paletteLayout(m_columns);
    setFixedWidth(l.width);
    pnl_ToolPa_Top->setGeometry(0, 0, l.width, 16);
    img_ToolPa_Top->setGeometry(0, 0, l.width, 16);
    // img_ToolS in one column, img_ToolB in two.
    img_ToolPa_Top->setProperty("picture", m_columns == 2 ? "img_ToolB" : "img_ToolS");
    // The layout's positions leave out the strip, so each button moves down by its 16 pixels.
    for (int i = 0; i < m_buttons.size(); ++i)
        m_buttons[i]->move(l.buttons[i] + QPoint(0, 16));
    // Floating fixes the height by column count. Docking must lift both limits again, because
    // setFixedHeight sets the minimum and the maximum.
    if (m_floating)
        setFixedHeight(m_columns == 2 ? 290 : 556);
    else
        setMinimumHeight(0), setMaximumHeight(QWIDGETSIZE_MAX);
}

// Takes screen coordinates. Only the first call of a drag turns the palette into a window of its
// own; later calls just move it. setParent hides the widget, hence the show at the end.
void TToolPalette::Float(const QPoint &topLeft)
{
    if (!m_floating) {
        m_floating = true;
        setParent(m_owner, Qt::Tool | Qt::FramelessWindowHint);
    }
    Relayout();
    move(topLeft);
    show();
}

void TToolPalette::Dock()
{
    if (!m_floating)
        return;
    // Cleared before Relayout, which would otherwise keep the floating height.
    m_floating = false;
    setParent(m_owner->ClientPanel, Qt::Widget);
    Relayout();
    m_owner->SetPanelSide(m_owner->PanelOnLeft());
    show();
}

// Both menus are placed from button 8, the shapes menu 25 pixels lower. Docked with the palette's
// origin at y 200 and the button at y 100, lines open at 330 and shapes at 355.
QPoint TToolPalette::InsertMenuPoint(bool lines) const
{
    const QPoint lineButton = paletteLayout(m_columns).buttons[8];
    // A floating palette is a window, so its x and y are already screen coordinates; a docked one
    // needs mapToGlobal.
    if (m_floating)
        return {lineButton.x() + width() + x() - 10, lineButton.y() + y() + (lines ? 60 : 85)};
    const QPoint origin = mapToGlobal(QPoint(0, 0));
    return {origin.x() + lineButton.x(), origin.y() + lineButton.y() + (lines ? 70 : 95) - 40};
}

void TToolPalette::ShowInsertMenu(bool lines)
{
    const QList<QAction *> items = pmInsert->actions();
    for (int i = 0; i < items.size(); ++i)
        items[i]->setVisible(lines ? i < 2 : i >= 2);
    pmInsert->popup(InsertMenuPoint(lines));
}

void TToolPalette::ApplyDrop(const TDropPlacement &p)
{
    if (p.docked) {
        Dock();
        return;
    }
    Float(QPoint(p.left, p.top));
}

// A left press records the start, a move floats the palette and the release decides: without a
// move it is a click, otherwise a drop. Handled mouse events are consumed.
bool TToolPalette::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != img_ToolPa_Top)
        return QFrame::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *e = static_cast<QMouseEvent *>(event);
        if (e->button() == Qt::LeftButton) {
            // The label sits at the palette's corner, so this is also the offset from that corner.
            // Pressed at (20, 8) and dragged to screen point (520, 308), the palette goes to (500,
            // 300).
            m_press = e->position().toPoint();
            m_dragging = true;
            m_moved = false;
        }
        return true;
    }
    case QEvent::MouseMove: {
        auto *e = static_cast<QMouseEvent *>(event);
        if (!m_dragging || !(e->buttons() & Qt::LeftButton))
            return true; // nothing moves without a recorded press
        m_moved = true;
        Float(e->globalPosition().toPoint() - m_press);
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto *e = static_cast<QMouseEvent *>(event);
        if (e->button() != Qt::LeftButton)
            return true;
        // Read before it is cleared, so a release without a recorded press does nothing.
        const bool wasDragging = m_dragging;
        m_dragging = false;
        if (!wasDragging)
            return true;
        if (!m_moved) {
            // A click: one column becomes two and back, while docked.
            if (!m_floating)
                SetColumns(m_columns == 1 ? 2 : 1);
            return true;
        }
        TDropInput in;
        // A move has floated the palette by now, so pos is in screen coordinates.
        in.paletteTopLeft = pos();
        in.mouse = e->position().toPoint();
        in.press = m_press;
        in.paletteWidth = width();
        const QScreen *screen = m_owner->screen();
        in.screen = screen ? screen->availableGeometry() : QRect(0, 0, 1920, 1080);
        in.systemTopLeft = pos();
        in.panelOnLeft = m_owner->PanelOnLeft();
        // Left and top are taken in the window's frame, as the palette's own.
        in.paletteTopLeft -= m_owner->geometry().topLeft();
        in.systemTopLeft -= m_owner->geometry().topLeft();
        TDropPlacement p = dropPlacement(in);
        // Float wants screen coordinates again. With the window at (100, 50), a palette at (700,
        // 250) goes in as (600, 200), and an unchanged floating answer comes back to (700, 250).
        if (!p.docked)
            p.left += m_owner->geometry().left(), p.top += m_owner->geometry().top();
        ApplyDrop(p);
        return true;
    }
    default:
        break;
    }
    return QFrame::eventFilter(watched, event);
}
