#pragma once
// Owner-drawn pickers of fill pattern, line style, line width and line head.
// Each item shows a small picture of its style; the item texts only carry the
// values. The pictures come from one painting routine so a test can draw an
// item without a window.
#include "GdiCanvas.h"
#include "XQPTypes.h"

#include <QComboBox>

// A set of head styles, one bit per TArrowStyle ordinal.
using TArrowStyles = uint8_t;
constexpr TArrowStyles ArrowStyleBit(TArrowStyle s) { return static_cast<TArrowStyles>(1u << s); }
constexpr TArrowStyles kAllArrowStyles = 0x3F;

enum TArrowPosition : uint8_t { apStart, apEnd };

enum class TStyleItemKind { FillStyle, LineStyle, LineWidth, ArrowStyle };

// Paints item Value of a picker into R, whose background the caller has
// filled: a brush style, pen style, width index (the bar is Value + 1 pixels)
// or head style, in DrawColor on ControlColor.
void DrawStyleItem(TCanvas &Canvas, const TRect &R, TStyleItemKind Kind, int Value, TColor DrawColor,
                   TColor ControlColor, TArrowPosition Position = apEnd);

// What the four pickers share: the owner-drawn list and the drawing colour.
class TStyleComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit TStyleComboBox(TStyleItemKind kind, QWidget *parent = nullptr);

    TColor DrawColor() const { return FDrawColor; }
    void SetDrawColor(TColor c);
    // The value item index shows (a style ordinal or a width index).
    int ItemValue(int index) const;
    TStyleItemKind Kind() const { return FKind; }
    virtual TArrowPosition ItemPosition() const { return apEnd; }
    // True once the user chose an item.
    bool UserPicked() const { return FUserPicked; }

signals:
    // An item was chosen by the user, after the picker took its value.
    void StyleChanged();

protected:
    virtual void ItemChosen(int index) = 0;
    void paintEvent(QPaintEvent *event) override;

private:
    TStyleItemKind FKind;
    TColor FDrawColor = clGray;
    bool FUserPicked = false;
};

class TFillStyleComboBox : public TStyleComboBox {
    Q_OBJECT
public:
    explicit TFillStyleComboBox(QWidget *parent = nullptr);
    TBrushStyle FillStyle() const { return FFillStyle; }
    void SetFillStyle(TBrushStyle s);
    TBrushStyle MaxFillStyle() const { return FMaxFillStyle; }
    void SetMaxFillStyle(TBrushStyle s);

protected:
    void ItemChosen(int index) override;

private:
    void BuildItems();
    TBrushStyle FFillStyle = bsSolid;
    TBrushStyle FMaxFillStyle = bsDiagCross;
};

class TLineStyleComboBox : public TStyleComboBox {
    Q_OBJECT
public:
    explicit TLineStyleComboBox(QWidget *parent = nullptr);
    TPenStyle LineStyle() const { return FLineStyle; }
    void SetLineStyle(TPenStyle s);
    TPenStyle MaxLineStyle() const { return FMaxLineStyle; }
    void SetMaxLineStyle(TPenStyle s);

protected:
    void ItemChosen(int index) override;

private:
    void BuildItems();
    TPenStyle FLineStyle = psDot;
    TPenStyle FMaxLineStyle = psDashDotDot;
};

class TLineWidthComboBox : public TStyleComboBox {
    Q_OBJECT
public:
    explicit TLineWidthComboBox(QWidget *parent = nullptr);
    int LineWidth() const { return FLineWidth; }
    void SetLineWidth(int w);
    int MaxLineWidth() const { return FMaxLineWidth; }
    void SetMaxLineWidth(int w);
    // The width in millimetres at the screen's resolution.
    long double LineWidthMM() const;
    // Resolution LineWidthMM uses; the screen's unless a caller fixes it.
    void SetPixelsPerInch(int ppi) { FPixelsPerInch = ppi; }

protected:
    void ItemChosen(int index) override;

private:
    void BuildItems();
    int FLineWidth = 1;
    int FMaxLineWidth = 8;
    int FPixelsPerInch = 0;
};

class TArrowStyleComboBox : public TStyleComboBox {
    Q_OBJECT
public:
    explicit TArrowStyleComboBox(QWidget *parent = nullptr);
    TArrowStyle ArrowStyle() const { return FArrowStyle; }
    void SetArrowStyle(TArrowStyle s);
    TArrowStyles ArrowStyles() const { return FArrowStyles; }
    // An empty set is refused: the picker would have no item to fall back to.
    void SetArrowStyles(TArrowStyles s);
    TArrowPosition ArrowPosition() const { return FArrowPosition; }
    void SetArrowPosition(TArrowPosition p);
    TArrowPosition ItemPosition() const override { return FArrowPosition; }

protected:
    void ItemChosen(int index) override;

private:
    void BuildItems();
    TArrowStyle FArrowStyle = asNone;
    TArrowStyles FArrowStyles = kAllArrowStyles;
    TArrowPosition FArrowPosition = apEnd;
};
