/*
 * Lets the user edit a shape's fill, line, corner radii and arrow heads beside a small preview,
 * and offers a second dialog for picking a fill colour from swatches. The caller sets the window
 * title, brush, pen and line width first; showing the dialog then picks the tabs from the title
 * and loads the controls. After that each handler writes its change into FBrush, FPen or PenWidth
 * and repaints the preview. While isActivating is set, most handlers return at once, so values
 * loaded by code are not taken for edits.
 */
#include "XQShapeInfoDialog.h"

#include "Numbers.h"
#include "XQColorButton.h"
#include "XQLanguageResource.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

// ---------------------------------------------------------------- preview shape

TXQShapePreview::TXQShapePreview(QWidget *parent)
    : QWidget(parent)
{
    setFixedSize(80, 60);
}

void TXQShapePreview::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    TCanvas canvas(&painter);
    canvas.SetAntialiasing(false);
    canvas.Pen.Assign(Pen);
    canvas.Brush.Assign(Brush);
    const int pw = Pen.Width();
    // Half the pen width is added to a 4-pixel margin so that the outer half of the stroke stays
    // inside the widget. A 10-pixel pen in the 80 by 60 preview gives a box from (9, 9) to (71,
    // 51).
    const int x1 = pw / 2 + 4, y1 = pw / 2 + 4;
    const int x2 = width() - 4 - pw / 2, y2 = height() - 4 - pw / 2;
    if (RoundRect)
        canvas.RoundRect(x1, y1, x2, y2, 16, 16);
    else
        canvas.Rectangle(x1, y1, x2, y2);
}

// Works purely on how the caption begins, so the window title is an input of the dialog: rewording
// or translating it changes which tabs appear. A title that matches none of the prefixes, such as
// the constructor's own, gets the corner tab.
TShapeInfoTabs ShapeInfoTabsForCaption(const QString &caption)
{
    TShapeInfoTabs tabs;
    if (caption.startsWith(QStringLiteral("선")) || caption.startsWith(QStringLiteral("화살표"))) {
        tabs.arrow = true;
        tabs.fill = false;
        return tabs;
    }
    // Rectangles of either kind keep the corner tab; an ellipse has none.
    tabs.rect = !caption.startsWith(QStringLiteral("원"));
    return tabs;
}

// ---------------------------------------------------------------- shape dialog

namespace {

// Decimals are set before the range because QDoubleSpinBox rounds its limits to the decimals in
// force. A value set outside the range is clamped, so a box can show less than the dialog was
// given.
QDoubleSpinBox *MakeSpin(QWidget *parent, const char *name, int decimals, double step, double min, double max)
{
    auto *s = new QDoubleSpinBox(parent);
    s->setObjectName(QLatin1String(name));
    s->setDecimals(decimals);
    s->setSingleStep(step);
    s->setRange(min, max);
    return s;
}

// The label has no text until ApplyLanguageTexts fills it.
QLabel *MakeLabel(QWidget *parent, const char *name)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

} // namespace

// FBrush and FPen are initialised from the preview's members, so Shape1 has to be declared before
// them in the class: members are initialised in declaration order, whatever the order written
// here.
TfrmShapeInfo::TfrmShapeInfo(QWidget *parent)
    : QDialog(parent), Shape1(new TXQShapePreview(this)), FBrush(Shape1->Brush), FPen(Shape1->Pen)
{
    setObjectName(QStringLiteral("frmShapeInfo"));
    setWindowTitle(QStringLiteral("도형 등록정보"));
    Shape1->setObjectName(QStringLiteral("Shape1"));

    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));

    // Colour and line.
    TabSheetColor = new QWidget;
    TabSheetColor->setObjectName(QStringLiteral("TabSheetColor"));
    auto *color = new QGridLayout(TabSheetColor);
    Label1 = MakeLabel(TabSheetColor, "Label1");
    Label3 = MakeLabel(TabSheetColor, "Label3");
    Label5 = MakeLabel(TabSheetColor, "Label5");
    Label2 = MakeLabel(TabSheetColor, "Label2");
    Label4 = MakeLabel(TabSheetColor, "Label4");
    Label6 = MakeLabel(TabSheetColor, "Label6");
    Label7 = MakeLabel(TabSheetColor, "Label7");
    Label8 = MakeLabel(TabSheetColor, "Label8");
    cbBrushColor = new TXQColorButton(TabSheetColor);
    cbBrushColor->setObjectName(QStringLiteral("cbBrushColor"));
    cbBrushStyle = new TFillStyleComboBox(TabSheetColor);
    cbBrushStyle->setObjectName(QStringLiteral("cbBrushStyle"));
    cbBrushStyle2 = new QCheckBox(TabSheetColor);
    cbBrushStyle2->setObjectName(QStringLiteral("cbBrushStyle2"));
    cbLineColor = new TXQColorButton(TabSheetColor);
    cbLineColor->setObjectName(QStringLiteral("cbLineColor"));
    cbMatchBrushColor = new QCheckBox(TabSheetColor);
    cbMatchBrushColor->setObjectName(QStringLiteral("cbMatchBrushColor"));
    cbLineStyle = new TLineStyleComboBox(TabSheetColor);
    cbLineStyle->setObjectName(QStringLiteral("cbLineStyle"));
    cbLineWidth = new TLineWidthComboBox(TabSheetColor);
    cbLineWidth->setObjectName(QStringLiteral("cbLineWidth"));
    seLineWidth = MakeSpin(TabSheetColor, "seLineWidth", 2, 0.1, 0, 10.0);
    color->addWidget(Label1, 0, 0, 1, 3);
    color->addWidget(Label3, 1, 0);
    color->addWidget(cbBrushColor, 1, 1);
    color->addWidget(Label5, 2, 0);
    color->addWidget(cbBrushStyle, 2, 1);
    color->addWidget(cbBrushStyle2, 3, 1, 1, 2);
    color->addWidget(Label2, 4, 0, 1, 3);
    color->addWidget(Label4, 5, 0);
    color->addWidget(cbLineColor, 5, 1);
    color->addWidget(cbMatchBrushColor, 5, 2);
    color->addWidget(Label6, 6, 0);
    color->addWidget(cbLineStyle, 6, 1);
    color->addWidget(Label7, 7, 0);
    color->addWidget(cbLineWidth, 7, 1);
    color->addWidget(seLineWidth, 8, 1);
    color->addWidget(Label8, 8, 2);
    // The tab widget takes ownership of the page. Its title stays empty until ApplyLanguageTexts
    // finds the page by pointer.
    PageControl->addTab(TabSheetColor, QString());

    // Corners.
    TabSheetRect = new QWidget;
    TabSheetRect->setObjectName(QStringLiteral("TabSheetRect"));
    auto *rect = new QGridLayout(TabSheetRect);
    Label11 = MakeLabel(TabSheetRect, "Label11");
    Label10 = MakeLabel(TabSheetRect, "Label10");
    Label12 = MakeLabel(TabSheetRect, "Label12");
    // Radii keep their stored fractions; the arrows step by whole millimetres.
    seRoundWidth = MakeSpin(TabSheetRect, "seRoundWidth", 2, 1, 0, 500);
    seRoundHeight = MakeSpin(TabSheetRect, "seRoundHeight", 2, 1, 0, 500);
    rect->addWidget(Label11, 0, 0, 1, 2);
    rect->addWidget(Label10, 1, 0);
    rect->addWidget(seRoundWidth, 1, 1);
    rect->addWidget(Label12, 2, 0);
    rect->addWidget(seRoundHeight, 2, 1);
    rect->setRowStretch(3, 1);
    PageControl->addTab(TabSheetRect, QString());

    // Heads.
    TabSheetArrow = new QWidget;
    TabSheetArrow->setObjectName(QStringLiteral("TabSheetArrow"));
    auto *arrow = new QGridLayout(TabSheetArrow);
    Label13 = MakeLabel(TabSheetArrow, "Label13");
    Label14 = MakeLabel(TabSheetArrow, "Label14");
    Label15 = MakeLabel(TabSheetArrow, "Label15");
    Label16 = MakeLabel(TabSheetArrow, "Label16");
    Label17 = MakeLabel(TabSheetArrow, "Label17");
    // One set of bits serves both pickers, so the start and the end of a line offer the same four
    // heads.
    const TArrowStyles offered =
        ArrowStyleBit(asNone) | ArrowStyleBit(asArrow) | ArrowStyleBit(asSolidArrow) | ArrowStyleBit(asEllipse);
    cbStartArrowStyle = new TArrowStyleComboBox(TabSheetArrow);
    cbStartArrowStyle->setObjectName(QStringLiteral("cbStartArrowStyle"));
    cbStartArrowStyle->SetArrowStyles(offered);
    cbStartArrowStyle->SetArrowPosition(apStart);
    cbStartArrowStyle->setEnabled(false);
    cbEndArrowStyle = new TArrowStyleComboBox(TabSheetArrow);
    cbEndArrowStyle->setObjectName(QStringLiteral("cbEndArrowStyle"));
    cbEndArrowStyle->SetArrowStyles(offered);
    cbEndArrowStyle->SetArrowPosition(apEnd);
    cbEndArrowStyle->setEnabled(false);
    seStartArrowSize = MakeSpin(TabSheetArrow, "seStartArrowSize", 1, 1, 0, 100);
    seEndArrowSize = MakeSpin(TabSheetArrow, "seEndArrowSize", 1, 1, 0, 100);
    arrow->addWidget(Label13, 0, 0, 1, 2);
    arrow->addWidget(Label14, 1, 0);
    arrow->addWidget(cbStartArrowStyle, 1, 1);
    arrow->addWidget(Label15, 2, 0);
    arrow->addWidget(seStartArrowSize, 2, 1);
    arrow->addWidget(Label16, 3, 0);
    arrow->addWidget(cbEndArrowStyle, 3, 1);
    arrow->addWidget(Label17, 4, 0);
    arrow->addWidget(seEndArrowSize, 4, 1);
    arrow->setRowStretch(5, 1);
    PageControl->addTab(TabSheetArrow, QString());

    Label9 = MakeLabel(this, "Label9");
    btOk = new QPushButton(this);
    btOk->setObjectName(QStringLiteral("btOk"));
    btOk->setDefault(true);
    btCancel = new QPushButton(this);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    // The buttons only set the dialog's result. The handlers have already written their edits into
    // the working brush, pen and width, and Cancel does not undo them, so a caller must look at
    // the result before taking values back.
    connect(btOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *side = new QVBoxLayout;
    side->addWidget(Label9);
    side->addWidget(Shape1);
    side->addStretch(1);
    side->addWidget(btOk);
    side->addWidget(btCancel);
    auto *main = new QHBoxLayout(this);
    main->addWidget(PageControl, 1);
    main->addLayout(side);

    // The connections come after the controls have their ranges and starting states, so building
    // the dialog runs none of the handlers.
    connect(cbBrushColor, &TXQColorButton::ColorChanged, this, [this] { cbBrushColorColorChange(); });
    connect(cbBrushStyle, &TStyleComboBox::StyleChanged, this, [this] { cbBrushStyleChange(); });
    // QCheckBox emits clicked for the user's clicks but not for setChecked, so the handlers that
    // tick this box from code do not re-enter cbBrushStyle2Click.
    connect(cbBrushStyle2, &QCheckBox::clicked, this, [this] { cbBrushStyle2Click(); });
    connect(cbLineColor, &TXQColorButton::ColorChanged, this, [this] { cbLineColorColorChange(); });
    connect(cbLineStyle, &TStyleComboBox::StyleChanged, this, [this] { cbLineStyleChange(); });
    connect(cbLineWidth, &TStyleComboBox::StyleChanged, this, [this] { cbLineWidthChange(); });
    connect(seLineWidth, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this, [this] { seLineWidthChange(); });
    connect(cbMatchBrushColor, &QCheckBox::clicked, this, [this] { cbMatchBrushColorClick(); });
    // Both radius boxes share one handler because it reads the two values together.
    connect(seRoundWidth, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this, [this] { seRoundHeightChange(); });
    connect(seRoundHeight, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this, [this] { seRoundHeightChange(); });

    ApplyLanguageTexts();
}

// Texts 122, 130 and 131 each serve two places, so changing one of them changes both. The window
// title is left alone here, as FormShow depends on its wording.
void TfrmShapeInfo::ApplyLanguageTexts()
{
    Label9->setText(GetLangText(71));
    PageControl->setTabText(PageControl->indexOf(TabSheetColor), GetLangText(120));
    Label1->setText(GetLangText(121));
    Label3->setText(GetLangText(122));
    Label5->setText(GetLangText(123));
    cbBrushStyle2->setText(GetLangText(87));
    Label2->setText(GetLangText(124));
    Label4->setText(GetLangText(122));
    cbMatchBrushColor->setText(GetLangText(127));
    Label6->setText(GetLangText(125));
    Label7->setText(GetLangText(130));
    Label8->setText(GetLangText(110));
    PageControl->setTabText(PageControl->indexOf(TabSheetRect), GetLangText(20));
    Label11->setText(GetLangText(128));
    Label10->setText(GetLangText(130));
    Label12->setText(GetLangText(129));
    PageControl->setTabText(PageControl->indexOf(TabSheetArrow), GetLangText(131));
    Label13->setText(GetLangText(131));
    Label14->setText(GetLangText(132));
    Label15->setText(GetLangText(134));
    Label16->setText(GetLangText(133));
    Label17->setText(GetLangText(135));
    btOk->setText(GetLangText(69));
    btCancel->setText(GetLangText(70));
}

// Falls back to 96 when the widget reports no resolution, which keeps the millimetre conversions
// from giving zero for every width.
int TfrmShapeInfo::ScreenPixelsPerInch() const
{
    const int ppi = logicalDpiX();
    return ppi > 0 ? ppi : 96;
}

// Call this before the dialog is shown: the controls are loaded from FBrush and FPen in
// FormActivate, and a later call would repaint the preview but leave the controls as they were.
// The pen's own width is replaced there by one worked out from PenWidth.
void TfrmShapeInfo::SetBrushAndPen(const TBrush &brush, const TPen &pen)
{
    FBrush.Assign(brush);
    FPen.Assign(pen);
    Shape1->update();
}

// Once the dialog has been shown, the width in the returned pen is in screen pixels; the
// millimetre value is kept apart in PenWidth.
void TfrmShapeInfo::GetBrushAndPen(TBrush &brush, TPen &pen) const
{
    brush.Assign(FBrush);
    pen.Assign(FPen);
}

// PenWidth keeps the exact value even where the box cannot show it: 12.345 mm appears as 10, the
// top of the box's range, and stays 12.345 until the user changes the width.
void TfrmShapeInfo::SetPenWidth(long double mm)
{
    PenWidth = mm;
    // The earlier flag is put back instead of being cleared, so a call made while the controls are
    // being loaded does not end the muting early.
    const bool was = isActivating;
    isActivating = true;
    seLineWidth->setValue(static_cast<double>(mm));
    isActivating = was;
}

// Qt also sends this event when a minimised window is restored, so loading can happen more than
// once. Edits survive that because the controls are reloaded from the working values the handlers
// have updated.
void TfrmShapeInfo::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
    FormActivate();
}

void TfrmShapeInfo::FormShow()
{
    const TShapeInfoTabs tabs = ShapeInfoTabsForCaption(windowTitle());
    PageControl->setTabVisible(PageControl->indexOf(TabSheetRect), tabs.rect);
    PageControl->setTabVisible(PageControl->indexOf(TabSheetArrow), tabs.arrow);
    // Shapes without a fill keep the colour tab for their line settings, so the fill controls are
    // disabled instead of the tab being hidden.
    for (QWidget *w : std::initializer_list<QWidget *>{cbBrushColor, cbBrushStyle, cbBrushStyle2, cbMatchBrushColor,
                                                       Label1, Label3, Label5})
        w->setEnabled(tabs.fill);
    // Each showing starts on the colour tab, the one page that is not hidden for some kind of
    // shape.
    PageControl->setCurrentWidget(TabSheetColor);
}

void TfrmShapeInfo::FormActivate()
{
    isActivating = true;
    cbBrushColor->SetColor(FBrush.Color());
    // The tick stands for every style other than solid, patterns as well as clear;
    // cbBrushStyleChange keeps the same rule.
    cbBrushStyle2->setChecked(FBrush.Style() != bsSolid);
    cbBrushStyle->SetFillStyle(FBrush.Style());
    cbBrushStyle->SetDrawColor(FBrush.Color());
    cbLineColor->SetColor(FPen.Color());
    cbLineStyle->SetLineStyle(FPen.Style());
    cbLineStyle->SetDrawColor(FPen.Color());
    cbLineWidth->SetDrawColor(FPen.Color());
    seLineWidth->setValue(static_cast<double>(PenWidth));
    // The pixel width comes from PenWidth and not from the box, whose value may be rounded or
    // clamped. At 96 pixels per inch, about 3.78 per millimetre, 0.5 mm gives 1.89 and so 2
    // pixels.
    FPen.SetWidth(static_cast<int>(Round(PixelsPerMm(ScreenPixelsPerInch()) * PenWidth)));
    cbLineWidth->SetLineWidth(FPen.Width());
    // Called directly because the radii may not have changed since they were set, and then no
    // signal would come. This handler does not test isActivating, so it works during loading.
    seRoundHeightChange();
    isActivating = false;
    Shape1->update();
}

void TfrmShapeInfo::cbBrushColorColorChange()
{
    if (isActivating)
        return;
    // A clear fill would hide the colour just chosen, so the picker moves to solid and the box
    // loses its tick.
    if (cbBrushStyle->FillStyle() == bsClear) {
        cbBrushStyle->SetFillStyle(bsSolid);
        cbBrushStyle2->setChecked(false);
    }
    FBrush.SetColor(cbBrushColor->Color());
    cbBrushStyle->SetDrawColor(cbBrushColor->Color());
    // Run again so that the line colour follows the new fill colour while the match box is ticked;
    // otherwise the call does nothing.
    cbMatchBrushColorClick();
    Shape1->update();
}

void TfrmShapeInfo::cbBrushStyleChange()
{
    if (isActivating)
        return;
    FBrush.SetColor(cbBrushColor->Color());
    // The style is set after the colour, so the picked style has the last word on the brush.
    FBrush.SetStyle(cbBrushStyle->FillStyle());
    cbBrushStyle2->setChecked(cbBrushStyle->FillStyle() != bsSolid);
    Shape1->update();
}

void TfrmShapeInfo::cbBrushStyle2Click()
{
    if (isActivating)
        return;
    // Ticking turns a solid fill clear. With a pattern the box is already ticked, so a click there
    // can only untick it.
    if (cbBrushStyle2->isChecked()) {
        if (cbBrushStyle->FillStyle() == bsSolid) {
            cbBrushStyle->SetFillStyle(bsClear);
            FBrush.SetColor(cbBrushColor->Color());
            FBrush.SetStyle(bsClear);
        } else if (cbBrushStyle->FillStyle() == bsClear) {
            FBrush.SetStyle(bsClear);
        }
    } else {
        // Unticking replaces a pattern as well as a clear fill with solid. The pattern is not
        // remembered: ticking again gives clear.
        cbBrushStyle->SetFillStyle(bsSolid);
        FBrush.SetStyle(bsSolid);
        FBrush.SetColor(cbBrushColor->Color());
    }
    Shape1->update();
}

// The style and width pickers draw their samples in the line colour, so both are told of it. The
// match box keeps its tick, and the next change of fill colour then overrides a line colour chosen
// here.
void TfrmShapeInfo::cbLineColorColorChange()
{
    if (isActivating)
        return;
    FPen.SetColor(cbLineColor->Color());
    cbLineStyle->SetDrawColor(cbLineColor->Color());
    cbLineWidth->SetDrawColor(cbLineColor->Color());
    Shape1->update();
}

void TfrmShapeInfo::cbLineStyleChange()
{
    if (isActivating)
        return;
    FPen.SetStyle(cbLineStyle->LineStyle());
    Shape1->update();
}

void TfrmShapeInfo::seLineWidthChange()
{
    if (isActivating)
        return;
    // Narrow widths can round down to nothing: at 96 pixels per inch 0.1 mm is about 0.38 pixels
    // and passes 0, while 0.3 mm gives 1. PenWidth keeps the millimetres, so the rounding does not
    // build up.
    FPen.SetWidth(static_cast<int>(Round(seLineWidth->value() * PixelsPerMm(ScreenPixelsPerInch()))));
    PenWidth = seLineWidth->value();
    WidePenRule();
}

void TfrmShapeInfo::cbLineWidthChange()
{
    if (isActivating)
        return;
    cbLineWidth->SetPixelsPerInch(ScreenPixelsPerInch());
    // Cuts to tenths of a millimetre without rounding up: 0.79 becomes 7.9, then 7, then 0.7.
    const long double mm = Trunc(cbLineWidth->LineWidthMM() * 10) / 10.0L;
    isActivating = true; // the field follows the picker, not the other way round
    seLineWidth->setValue(static_cast<double>(mm));
    isActivating = false;
    // The pen takes the picker's own pixel width, not one recomputed from the shortened
    // millimetres. PenWidth is read back from the box, so it also respects the box's 10 mm limit.
    FPen.SetWidth(cbLineWidth->LineWidth());
    PenWidth = seLineWidth->value();
    WidePenRule();
}

// Shared by both width handlers, after they have set the pen width. From 2 pixels up the line is
// forced to solid and its style picker locked. Going back below 2 unlocks the picker but leaves
// the line solid, as the earlier style is not kept.
void TfrmShapeInfo::WidePenRule()
{
    if (FPen.Width() >= 2) {
        FPen.SetStyle(psSolid);
        cbLineStyle->SetLineStyle(psSolid);
        cbLineStyle->setEnabled(false);
    } else {
        cbLineStyle->setEnabled(true);
    }
    Shape1->update();
}

// Runs on the user's click and again from cbBrushColorColorChange. Unticking changes nothing by
// itself: the line keeps the colour it last took from the fill.
void TfrmShapeInfo::cbMatchBrushColorClick()
{
    if (isActivating)
        return;
    if (cbMatchBrushColor->isChecked()) {
        cbLineColor->SetColor(cbBrushColor->Color());
        FPen.SetColor(cbBrushColor->Color());
        Shape1->update();
    }
}

// Corners count as round only when both radii are above zero, so 5 by 0 previews as a plain
// rectangle. The preview draws a fixed corner size, so it shows whether corners are round, not how
// large the radii are.
void TfrmShapeInfo::seRoundHeightChange()
{
    Shape1->RoundRect = seRoundHeight->value() > 0 && seRoundWidth->value() > 0;
    Shape1->update();
}

// ---------------------------------------------------------------- fill colour

namespace {

// The colours of the swatch grid, eight across.
const TColor kSwatches[] = {
    0x000000, 0x003399, 0x003333, 0x003300, 0x663300, 0x800000, 0x993333, 0x333333,
    0x000080, 0x0066FF, 0x008080, 0x008000, 0x808000, 0xFF0000, 0x996666, 0x808080,
    0x0000FF, 0x0099FF, 0x00CC99, 0x669933, 0xCCCC33, 0xFF6633, 0x800080, 0x999999,
    0xFF00FF, 0x00CCFF, 0x00FFFF, 0x00FF00, 0xFFFF00, 0xFFCC00, 0x663399, 0xC0C0C0,
    0xCC99FF, 0x99CCFF, 0x99FFFF, 0xCCFFCC, 0xFFFFCC, 0xFFCC99, 0xFF99CC, 0xFFFFFF,
};

} // namespace

// Starts with the transparent box ticked and the swatches disabled. The choice is held in the
// check box and FSelectedColor together, so a reader needs both.
TfrmFillColor::TfrmFillColor(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmFillColor"));
    setWindowTitle(QStringLiteral("배경 채우기"));
    chkFillBox = new QCheckBox(QStringLiteral("배경 투명"), this);
    chkFillBox->setObjectName(QStringLiteral("chkFillBox"));
    chkFillBox->setChecked(true);
    pnColorSelect = new QWidget(this);
    pnColorSelect->setObjectName(QStringLiteral("pnColorSelect"));
    auto *grid = new QGridLayout(pnColorSelect);
    grid->setSpacing(2);
    int i = 0;
    for (TColor c : kSwatches) {
        auto *swatch = new QToolButton(pnColorSelect);
        swatch->setObjectName(QStringLiteral("swatch%1").arg(i));
        swatch->setFixedSize(18, 18);
        swatch->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid gray;")
                                  .arg(TColorToQColor(c).name()));
        // The colour is captured by value because the loop variable is gone by the time a swatch
        // is clicked.
        connect(swatch, &QToolButton::clicked, this, [this, c] { SetSelectedColor(c); });
        // Fills the grid row by row, eight to a row: swatch 10 lands in row 1, column 2, counting
        // from zero.
        grid->addWidget(swatch, i / 8, i % 8);
        ++i;
    }
    btnColorCheck = new QPushButton(QStringLiteral("확인"), this);
    btnColorCheck->setObjectName(QStringLiteral("btnColorCheck"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(chkFillBox);
    layout->addWidget(pnColorSelect);
    layout->addWidget(btnColorCheck);
    connect(chkFillBox, &QCheckBox::clicked, this, [this] { chkFillBoxClick(); });
    connect(btnColorCheck, &QPushButton::clicked, this, [this] { btnColorCheckClick(); });
    // Called by hand because setChecked above does not emit clicked, and the swatches would
    // otherwise start enabled beside a ticked transparent box.
    chkFillBoxClick();
}

// Only records the colour; the dialog stays open until it is confirmed, and a later click replaces
// the choice.
void TfrmFillColor::SetSelectedColor(TColor c)
{
    FSelectedColor = c;
}

// Ticking the box blocks the swatches but keeps the colour picked before, so unticking brings the
// same choice back.
void TfrmFillColor::chkFillBoxClick()
{
    pnColorSelect->setEnabled(!chkFillBox->isChecked());
}

void TfrmFillColor::btnColorCheckClick()
{
    // Set before accept, so that whatever runs on the dialog's accepted or finished signal already
    // sees the flag. Closing the dialog another way leaves it untouched.
    chkSendOk = true;
    accept();
}
