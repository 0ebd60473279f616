/*
 * Draws small pictures of fill patterns, line styles, line widths and arrow heads, and fills the
 * four combo boxes that offer them. DrawStyleItem paints both the popup rows, through the
 * delegate, and the closed box, through paintEvent; both ask ItemValue what a row stands for. A
 * user's choice goes to ItemChosen and is then announced by StyleChanged. Each picker keeps its
 * value in a field beside the combo's current index, so code that rebuilds the items must select
 * again afterwards.
 */
#include "DrawComboBox.h"

#include "Numbers.h"

#include <QPainter>
#include <QScreen>
#include <QStyleOptionComboBox>
#include <QStyledItemDelegate>
#include <QStylePainter>
#include <QGuiApplication>

// Right and bottom of R are exclusive, so callers add one to QRect's inclusive edges. The fill,
// line and width pictures first paint a frame in ControlColor; the arrow picture has none, so the
// caller's background shows behind it.
void DrawStyleItem(TCanvas &Canvas, const TRect &R, TStyleItemKind Kind, int Value, TColor DrawColor,
                   TColor ControlColor, TArrowPosition Position)
{
    const int L = R.Left, T = R.Top, Rt = R.Right, B = R.Bottom;
    const TRect frame(L + 2, T + 1, Rt - 2, B - 1);
    Canvas.Pen.SetMode(pmCopy);
    switch (Kind) {
    case TStyleItemKind::FillStyle: {
        Canvas.Pen.SetStyle(psSolid);
        Canvas.Pen.SetWidth(1);
        Canvas.Pen.SetColor(DrawColor);
        Canvas.Brush.SetStyle(bsSolid);
        Canvas.Brush.SetColor(ControlColor);
        Canvas.Rectangle(frame);
        // The middle third of the frame: with T = 0 and B = 14, a is 4 and the band runs from 5 to
        // 10.
        const int a = (B - T - 2) / 3;
        const TRect middle(L + 2, T + a + 1, Rt - 2, T + 2 * a + 2);
        if (Value == bsHorizontal) {
            Canvas.Rectangle(middle);
        } else if (Value == bsCross) {
            Canvas.Rectangle(middle);
            Canvas.Brush.SetColor(DrawColor);
            Canvas.Brush.SetStyle(bsVertical);
            Canvas.Rectangle(frame);
        } else if (Value >= bsSolid && Value <= bsDiagCross) {
            Canvas.Brush.SetColor(DrawColor);
            Canvas.Brush.SetStyle(static_cast<TBrushStyle>(Value));
            Canvas.Rectangle(frame);
        }
        break;
    }
    case TStyleItemKind::LineStyle: {
        Canvas.Pen.SetStyle(psSolid);
        Canvas.Pen.SetWidth(1);
        Canvas.Pen.SetColor(clGray);
        Canvas.Brush.SetStyle(bsSolid);
        Canvas.Brush.SetColor(ControlColor);
        Canvas.Rectangle(frame);
        const int ym = T + (B - T) / 2;
        Canvas.Pen.SetColor(DrawColor);
        Canvas.Pen.SetStyle(static_cast<TPenStyle>(Value));
        Canvas.MoveTo(L + 5, ym);
        Canvas.LineTo(Rt - 5, ym);
        break;
    }
    case TStyleItemKind::LineWidth: {
        Canvas.Pen.SetStyle(psSolid);
        Canvas.Pen.SetWidth(0);
        Canvas.Pen.SetColor(clGray);
        Canvas.Brush.SetStyle(bsSolid);
        Canvas.Brush.SetColor(ControlColor);
        Canvas.Rectangle(frame);
        Canvas.Pen.SetColor(DrawColor);
        Canvas.Pen.SetWidth(1);
        Canvas.Brush.SetColor(DrawColor);
        // Centres a bar of Value + 1 pixels. With T = 0, B = 14 and Value = 3, y is 7 - 2 = 5 and
        // the bar ends at 9.
        const int y = T + (B - T) / 2 - (Value + 1) / 2;
        Canvas.Rectangle(L + 4, y, Rt - 4, y + Value + 1);
        break;
    }
    case TStyleItemKind::ArrowStyle: {
        Canvas.Pen.SetStyle(psSolid);
        Canvas.Pen.SetWidth(1);
        Canvas.Pen.SetColor(DrawColor);
        Canvas.Brush.SetStyle(bsSolid);
        Canvas.Brush.SetColor(DrawColor);
        const int ym = T + (B - T) / 2;
        Canvas.MoveTo(L + 7, ym);
        Canvas.LineTo(Rt - 7, ym);
        const bool atEnd = Position == apEnd;
        const int tip = atEnd ? Rt - 7 : L + 7;
        const int sign = atEnd ? -1 : 1; // towards the line's middle
        // The head reaches 10 pixels from its tip into the line. For Rt = 60 at the end, tip is
        // 53, back 43, mid 46 and half 48; for L = 0 at the start they are 7, 17, 14 and 12.
        const int back = tip + sign * 10, mid = tip + sign * 7, half = tip + sign * 5;
        switch (Value) {
        case asArrow:
            Canvas.MoveTo(back, ym - 5);
            Canvas.LineTo(tip, ym);
            Canvas.LineTo(back, ym + 5);
            break;
        case asSolidArrow:
            Canvas.Polygon({TPoint(tip, ym), TPoint(back, ym + 5), TPoint(back, ym - 5)});
            break;
        case asSolidArrow2:
            Canvas.Polygon({TPoint(tip, ym), TPoint(back, ym + 5), TPoint(mid, ym), TPoint(back, ym - 5)});
            break;
        case asDiamond:
            Canvas.Polygon({TPoint(tip, ym), TPoint(half, ym + 5), TPoint(back, ym), TPoint(half, ym - 5)});
            break;
        case asEllipse:
            // back is left of the tip at the end and right of it at the start, so the two are
            // sorted first.
            Canvas.Ellipse(std::min(tip, back), ym - 5, std::max(tip, back), ym + 5);
            break;
        default:
            break;
        }
        break;
    }
    }
}

namespace {

// Paints a picker's items through the one item routine.
class StyleItemDelegate : public QStyledItemDelegate {
public:
    explicit StyleItemDelegate(TStyleComboBox *box) : QStyledItemDelegate(box), m_box(box) {}

    // A selected row shows the highlight as a rim around framed pictures, whose inside is covered
    // with clWindow, but across the whole row for arrow heads.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const bool selected = option.state & QStyle::State_Selected;
        painter->save();
        painter->fillRect(option.rect, option.palette.brush(selected ? QPalette::Highlight : QPalette::Base));
        {
            // The inner scope ends the canvas before restore(), so whatever state it leaves on the
            // painter, which the view shares between rows, is undone.
            TCanvas canvas(painter);
            canvas.SetAntialiasing(false);
            const QRect r = option.rect;
            DrawStyleItem(canvas, TRect(r.left(), r.top(), r.right() + 1, r.bottom() + 1), m_box->Kind(),
                          m_box->ItemValue(index.row()), m_box->DrawColor(), clWindow, m_box->ItemPosition());
        }
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize s = QStyledItemDelegate::sizeHint(option, index);
        s.setHeight(14);
        return s;
    }

private:
    TStyleComboBox *m_box;
};

} // namespace

// Qt emits activated for user choices, not for setCurrentIndex, so the setters below change a
// picker without StyleChanged. ItemChosen runs first so that a listener already reads the new
// value. The delegate is a child of the box and is deleted with it.
TStyleComboBox::TStyleComboBox(TStyleItemKind kind, QWidget *parent)
    : QComboBox(parent), FKind(kind)
{
    setItemDelegate(new StyleItemDelegate(this));
    setFixedHeight(20);
    connect(this, QOverload<int>::of(&QComboBox::activated), this, [this](int index) {
        if (index < 0)
            return;
        ItemChosen(index);
        FUserPicked = true;
        emit StyleChanged();
    });
}

void TStyleComboBox::SetDrawColor(TColor c)
{
    if (c == FDrawColor)
        return;
    FDrawColor = c;
    update();
}

void TStyleComboBox::paintEvent(QPaintEvent *)
{
    // The closed picker shows its current item's picture in place of its text.
    QStylePainter p(this);
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    opt.currentText.clear();
    opt.currentIcon = QIcon();
    p.drawComplexControl(QStyle::CC_ComboBox, opt);
    if (currentIndex() < 0)
        return;
    const QRect r = style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
    TCanvas canvas(&p);
    canvas.SetAntialiasing(false);
    DrawStyleItem(canvas, TRect(r.left(), r.top(), r.right() + 1, r.bottom() + 1), FKind, ItemValue(currentIndex()),
                  FDrawColor, isEnabled() ? clWindow : clBtnFace, ItemPosition());
}

// The row is the value except for arrow heads, whose set may have gaps: with heads 0, 1 and 3
// offered, row 2 has the text 3 and gives 3. A row outside the list gives -1.
int TStyleComboBox::ItemValue(int index) const
{
    if (index < 0 || index >= count())
        return -1;
    if (FKind == TStyleItemKind::ArrowStyle)
        return itemText(index).toInt();
    return index;
}

// ---------------------------------------------------------------- fill

TFillStyleComboBox::TFillStyleComboBox(QWidget *parent)
    : TStyleComboBox(TStyleItemKind::FillStyle, parent)
{
    BuildItems();
    setCurrentIndex(FFillStyle);
}

void TFillStyleComboBox::BuildItems()
{
    // Always the eight patterns, whatever the maximum.
    clear();
    for (int i = 0; i < 8; ++i)
        addItem(QString::number(i + 1));
}

void TFillStyleComboBox::SetFillStyle(TBrushStyle s)
{
    if (s > FMaxFillStyle)
        return;
    FFillStyle = s;
    setCurrentIndex(s);
}

void TFillStyleComboBox::SetMaxFillStyle(TBrushStyle s)
{
    FMaxFillStyle = s;
    // clear() drops the selection, so the style is selected again after the rebuild.
    BuildItems();
    SetFillStyle(FFillStyle);
}

void TFillStyleComboBox::ItemChosen(int index)
{
    FFillStyle = static_cast<TBrushStyle>(index);
}

// ---------------------------------------------------------------- line style

TLineStyleComboBox::TLineStyleComboBox(QWidget *parent)
    : TStyleComboBox(TStyleItemKind::LineStyle, parent)
{
    BuildItems();
    setCurrentIndex(FLineStyle);
}

// Rows run from 0 to FMaxLineStyle inclusive, so the row number is the pen style's ordinal; the
// numbers in the texts start at 1.
void TLineStyleComboBox::BuildItems()
{
    clear();
    for (int i = 0; i <= FMaxLineStyle; ++i)
        addItem(QStringLiteral("Ancho %1").arg(i + 1));
}

// A style above the maximum has no row; it is ignored and the previous one stays.
void TLineStyleComboBox::SetLineStyle(TPenStyle s)
{
    if (s > FMaxLineStyle)
        return;
    FLineStyle = s;
    setCurrentIndex(s);
}

void TLineStyleComboBox::SetMaxLineStyle(TPenStyle s)
{
    FMaxLineStyle = s;
    BuildItems();
    SetLineStyle(FLineStyle);
}

void TLineStyleComboBox::ItemChosen(int index)
{
    FLineStyle = static_cast<TPenStyle>(index);
}

// ---------------------------------------------------------------- line width

TLineWidthComboBox::TLineWidthComboBox(QWidget *parent)
    : TStyleComboBox(TStyleItemKind::LineWidth, parent)
{
    BuildItems();
    setCurrentIndex(FLineWidth - 1);
}

void TLineWidthComboBox::BuildItems()
{
    clear();
    for (int i = 0; i < FMaxLineWidth; ++i)
        addItem(QStringLiteral("Ancho %1").arg(i + 1));
}

// Unlike the style setters, this stores any width: 10 with a maximum of 8 selects nothing, yet
// LineWidthMM() uses 10, and a later SetMaxLineWidth(12) selects row 9.
void TLineWidthComboBox::SetLineWidth(int w)
{
    FLineWidth = w;
    // A width outside the items leaves none selected.
    setCurrentIndex(w >= 1 && w <= count() ? w - 1 : -1);
}

void TLineWidthComboBox::SetMaxLineWidth(int w)
{
    FMaxLineWidth = w;
    BuildItems();
    SetLineWidth(FLineWidth);
}

// A resolution of 0 or less means the primary screen's logical one, cut to a whole number, or 96
// without a screen. At 96 per inch, 4 pixels are about 1.06 mm.
long double TLineWidthComboBox::LineWidthMM() const
{
    int ppi = FPixelsPerInch;
    if (ppi <= 0) {
        const QScreen *screen = QGuiApplication::primaryScreen();
        ppi = screen ? static_cast<int>(screen->logicalDotsPerInch()) : 96;
    }
    return FLineWidth / PixelsPerMm(ppi);
}

void TLineWidthComboBox::ItemChosen(int index)
{
    FLineWidth = index + 1;
}

// ---------------------------------------------------------------- arrow heads

TArrowStyleComboBox::TArrowStyleComboBox(QWidget *parent)
    : TStyleComboBox(TStyleItemKind::ArrowStyle, parent)
{
    BuildItems();
    SetArrowStyle(FArrowStyle);
}

void TArrowStyleComboBox::BuildItems()
{
    clear();
    for (int s = asNone; s <= asEllipse; ++s)
        if (FArrowStyles & ArrowStyleBit(static_cast<TArrowStyle>(s)))
            addItem(QString::number(s));
}

// Finds the row by the ordinal in its text; a head outside the offered set has no row and is
// ignored.
void TArrowStyleComboBox::SetArrowStyle(TArrowStyle s)
{
    const int at = findText(QString::number(s));
    if (at < 0)
        return;
    FArrowStyle = s;
    setCurrentIndex(at);
}

void TArrowStyleComboBox::SetArrowStyles(TArrowStyles s)
{
    s &= kAllArrowStyles;
    if (s == 0 || s == FArrowStyles)
        return;
    FArrowStyles = s;
    BuildItems();
    // Keeps the current head if the new set has it, otherwise takes the first row. From head 4, a
    // set of 0 and 2 (bits 1 + 4 = 5) selects row 0 and head 0.
    if (FArrowStyles & ArrowStyleBit(FArrowStyle)) {
        SetArrowStyle(FArrowStyle);
    } else {
        setCurrentIndex(0);
        FArrowStyle = static_cast<TArrowStyle>(itemText(0).toInt());
    }
}

void TArrowStyleComboBox::SetArrowPosition(TArrowPosition p)
{
    if (p == FArrowPosition)
        return;
    FArrowPosition = p;
    // The items do not hold the direction; painting asks ItemPosition(). The rebuild loses the
    // selection, so the head is selected again.
    BuildItems();
    SetArrowStyle(FArrowStyle);
}

void TArrowStyleComboBox::ItemChosen(int index)
{
    FArrowStyle = static_cast<TArrowStyle>(itemText(index).toInt());
}
