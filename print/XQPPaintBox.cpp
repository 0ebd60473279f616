#include "XQPPaintBox.h"

#include "GdiCanvas.h"
#include "Numbers.h"

#include <QPaintEvent>
#include <QPainter>

// Margins and shadow repaint the page that shows them.
void TXQPMargins::Repaint()
{
    if (FPaintBox)
        FPaintBox->update();
}

void TXQPShadow::Repaint()
{
    if (FPage)
        FPage->update();
}

TXQPCustomPage::TXQPCustomPage(QWidget *AOwner, TXQPMargins *AMargins, TXQPPageImageHost *APreview)
    : QWidget(AOwner), FShadow(std::make_unique<TXQPShadow>(this)), FPreview(APreview)
{
    FShadowInUse = FShadow.get();
    if (AMargins) {
        FMargins = AMargins;
        FMargins->FPaintBox = this;
    }
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

TXQPCustomPage::~TXQPCustomPage()
{
    if (FMargins && FMargins->FPaintBox == this)
        FMargins->FPaintBox = nullptr;
}

void TXQPCustomPage::SetGutter(int g)
{
    FGutter = g;
    update();
}

void TXQPCustomPage::SetOutlineColor(TColor c)
{
    FOutlineColor = c;
    update();
}

void TXQPCustomPage::SetShadow(TXQPShadow *s)
{
    FShadowInUse = s ? s : FShadow.get();
    update();
}

void TXQPCustomPage::SetMetafile(const TXQPPageMetafile &Value)
{
    FPageImage = Value;
    update();
}

int TXQPCustomPage::Zoom() const
{
    return FPreview ? FPreview->Zoom() : 100;
}

void TXQPCustomPage::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    TCanvas c(&painter);
    const int W = width();
    const int H = height();
    const int S = FShadowInUse->Width();
    const int G = FGutter;
    const long double Z = Zoom();
    TRect R(0, 0, W - S, H - S);

    c.Pen.SetStyle(psSolid);
    c.Pen.SetColor(FOutlineColor);
    c.Pen.SetWidth(1);
    c.Brush.SetColor(clWhite);
    c.Brush.SetStyle(bsSolid);
    c.Rectangle(R.Left + G, R.Top + G, R.Right - 1 - G, R.Bottom - 1 - G);

    R = TRect(R.Left + G + 1, R.Top + G + 1, R.Right - G - 1, R.Bottom - G - 1);
    // The page draws no more than the part exposed.
    painter.setClipRegion(event->region());
    FPageImage.PlayOnScreen(painter, QRectF(R.Left, R.Top, R.Width(), R.Height()));
    painter.setClipping(false);

    if (FMargins && FMargins->Visible()) {
        const int b = static_cast<int>(Round(FMargins->Bottom().AsScreenPixels() * Z / 100));
        const int l = static_cast<int>(Round(FMargins->Left().AsScreenPixels() * Z / 100)) + 20;
        const int r = static_cast<int>(Round(FMargins->Right().AsScreenPixels() * Z / 100));
        const int t = static_cast<int>(Round(FMargins->Top().AsScreenPixels() * Z / 100)) + 20;
        c.Brush.SetStyle(bsClear);
        c.Pen.Assign(FMargins->Pen());
        c.Rectangle(l, t, W - 20 - r - S, H - 20 - b - S);
    }

    if (FShadowInUse->Visible() && S > 0) {
        c.Brush.SetColor(FShadowInUse->Color());
        c.Brush.SetStyle(bsSolid);
        c.Pen.SetStyle(psSolid);
        c.Pen.SetColor(FShadowInUse->Color());
        c.Pen.SetWidth(1);
        c.Rectangle(R.Right, R.Top + S, R.Right + S, R.Bottom + S);
        c.Rectangle(R.Left + S, R.Bottom, R.Right + S, R.Bottom + S);
    }
    PaintOverlay(painter);
}
