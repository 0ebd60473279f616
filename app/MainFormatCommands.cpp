// The format tool bar and the colour section of the main window: font name,
// size and style, text alignment and layout, line gap, font, fill and line
// colours and the transparent background, each recorded as one undo step for
// the whole selection, applied to the first selected object and handed on to
// the others through their property copy.
#include "MainObjectState.h"
#include "PlainColours.h"
#include "XQBarcode.h"
#include "XQDCustomLabel.h"
#include "XQDesigner.h"
#include "frm_Main.h"
#include "uCommon.h"

#include <QAction>
#include <QComboBox>
#include <QFontDatabase>
#include <QLayout>
#include <QMouseEvent>
#include <QRadioButton>
#include <QToolBar>
#include <QToolButton>
#include <QWheelEvent>
#include <functional>

namespace {

bool OneOf(TObjectType t, std::initializer_list<TObjectType> kinds)
{
    for (TObjectType k : kinds)
        if (k == t)
            return true;
    return false;
}

// TXQLabel by class takes the vertical label with it.
const std::initializer_list<TObjectType> kFontKinds = {otLabel, otData, otWordArt, otFxLabel, otDF, otAutoCD};
const std::initializer_list<TObjectType> kHorzKinds = {otLabel,    otVLabel,    otData,  otFxLabel,
                                                       otWordArt, otRichLabel, otAutoCD};
const std::initializer_list<TObjectType> kTopBottomKinds = {otLabel, otVLabel, otData, otFxLabel, otRichLabel};
// The top and bottom list plus otAutoCD, so such an object can be centred vertically but takes
// neither the top nor the bottom layout.
const std::initializer_list<TObjectType> kMiddleKinds = {otLabel, otVLabel, otData, otFxLabel, otRichLabel, otAutoCD};
const std::initializer_list<TObjectType> kLineGapKinds = {otLabel, otVLabel, otData, otFxLabel, otAutoCD};
const std::initializer_list<TObjectType> kFontColourKinds = {otLabel, otVLabel, otData, otFxLabel, otWordArt, otAutoCD};
const std::initializer_list<TObjectType> kTextFillKinds = {otLabel,   otVLabel,    otData,  otRichLabel,
                                                           otFxLabel, otWordArt, otAutoCD};
// otAutoCD takes a fill colour through the list above but is absent here. With one as the first
// selected object, TransparentClick leaves text backgrounds as they are.
const std::initializer_list<TObjectType> kTextClearKinds = {otLabel, otVLabel, otData, otRichLabel, otFxLabel, otWordArt};

const QString kPenFollowsFill =
    QStringLiteral("현재 선택된 개체의 선 색은 '채우기 색을 따름'으로 설정되어 있습니다.\r\n선택된 개체의 선 색을 "
                   "변경하려면 개체의 등록정보 창에서  '채우기 색을 따름'\r\n설정을 해제 해 주십시오.");

// Calls back for watched widgets' events; true consumes the event.
class TEventHook : public QObject {
public:
    // The parent owns the hook. The callback sees every event of a watched widget, not just the
    // wanted kind, so it has to return false for the others or the widget would stop painting and
    // reacting.
    TEventHook(QObject *parent, std::function<bool(QObject *, QEvent *)> f) : QObject(parent), m_f(std::move(f)) {}
    bool eventFilter(QObject *watched, QEvent *event) override { return m_f(watched, event); }

private:
    std::function<bool(QObject *, QEvent *)> m_f;
};

TColor ToTColor(QRgb c)
{
    // QRgb keeps red in its third byte, TColor in its lowest, so the channels swap ends and alpha
    // is dropped: 0xFF112233 becomes 0x332211.
    return static_cast<TColor>(qRed(c) | (qGreen(c) << 8) | (qBlue(c) << 16));
}

} // namespace

// ---------------------------------------------------------------- shared steps

TXQGraphic *Tfrm_Main::FormatTarget(TXQDesigner *&d) const
{
    // d is filled in even when the result is null, and may itself be null then. A non-null result
    // guarantees a usable d, which is why callers test just the returned object.
    d = CurrentDesigner();
    if (!d || d->SelectedObjects().isEmpty())
        return nullptr;
    return d->SelectedObjects().first().obj; // a group first: nothing
}

// Copies properties from the first selected object to the others of its format family, so the
// first must already hold the new value. The mask picks the properties, and its bits depend on the
// class: a font size is 0x4 for a text but 0x2 for a barcode, and a line colour is also 0x4.
void Tfrm_Main::HandOn(TXQDesigner *d, TXQGraphic *first, int mask)
{
    const QVector<TXQSelEntry> sel = d->SelectedObjects();
    // Entry 0 is the source itself. Entries without an object, such as groups, and objects of
    // another family are passed over.
    for (int i = 1; i < sel.size(); ++i)
        if (TXQGraphic *o = sel[i].obj; o && SameFormatFamily(first->ObjectType(), o->ObjectType()))
            o->SetProperty(first, mask);
}

// Called before the objects change, so that the step can hold their old state. The tags in use are
// 10 for font, 20 for horizontal and 30 for vertical alignment, 40 for font colour, 50 for fill
// and transparency, and 60 for line colour. Without an edit service nothing is recorded and the
// command still runs.
void Tfrm_Main::RecordFormatUndo(TXQDesigner *d, int tag)
{
    if (d->EditService)
        d->EditService->AddUndoProperty({}, tag);
}

// ---------------------------------------------------------------- font

void Tfrm_Main::FontCommand(QObject *sender)
{
    TXQDesigner *d = nullptr;
    TXQGraphic *first = FormatTarget(d);
    if (!first)
        return;
    auto *nameBox = findChild<QComboBox *>(QStringLiteral("CBFontName"));
    auto *sizeBox = findChild<QComboBox *>(QStringLiteral("vgcmbtxtbxFontSize"));
    // 1 applies the font name and 2 the size; any other value applies the style buttons.
    const int part = SenderTag(sender);
    RecordFormatUndo(d, 10);
    int size = 0;
    if (part == 2) {
        bool ok = false;
        // The text is read instead of the list index because the box is editable and may hold a
        // size that is not in the list. " 12 " gives 12, while "12.5" or an empty box gives the
        // message and changes no object.
        size = sizeBox->currentText().trimmed().toInt(&ok);
        if (!ok) {
            MsgError(this, QStringLiteral("'%1' is not a valid integer value").arg(sizeBox->currentText()));
            return;
        }
    }
    TFontStyles pressed = 0;
    if (Action(QStringLiteral("vgbtmpbtnBold"))->isChecked())
        pressed |= fsBold;
    if (Action(QStringLiteral("vgbtmpbtnItalic"))->isChecked())
        pressed |= fsItalic;
    if (Action(QStringLiteral("vgbtmpbtnUnderLine"))->isChecked())
        pressed |= fsUnderline;
    if (auto *t = dynamic_cast<TXQCustomLabel *>(first); t && OneOf(first->ObjectType(), kFontKinds)) {
        const TFontStyles current = t->FontStyle();
        if (part == 1) {
            t->SetFontName(nameBox->currentText());
            HandOn(d, first, 0x2);
        } else if (part == 2) {
            t->SetFontSize(size);
            HandOn(d, first, 0x4);
        } else {
            // Just the three bits that have buttons are replaced; other style bits stay. A bold
            // text with bold released and italic pressed becomes italic, not bold italic.
            t->SetFontStyle(static_cast<TFontStyles>((current & ~(fsBold | fsItalic | fsUnderline)) | pressed));
            HandOn(d, first, 0x8);
        }
        t->SetXQFontStyle(Action(QStringLiteral("vgbtmpbtnOutLine"))->isChecked() ? xqfsOutLine : xqfsNone);
    } else if (auto *b = dynamic_cast<TXQBarcode *>(first)) {
        // A barcode is no TXQCustomLabel and numbers its mask bits differently: name, size and
        // style are 0x1, 0x2 and 0x4 here, against 0x2, 0x4 and 0x8 for texts.
        if (part == 1) {
            b->SetFontName(nameBox->currentText());
            HandOn(d, first, 0x1);
        } else if (part == 2) {
            b->SetFontSize(size);
            HandOn(d, first, 0x2);
        } else {
            b->SetFontStyle((b->FontStyle() & ~(fsBold | fsItalic | fsUnderline)) | pressed);
            HandOn(d, first, 0x4);
        }
    }
    d->viewport()->update();
    d->CurrentLabelToLabelImage();
    if (auto *face = findChild<QToolButton *>(QStringLiteral("vgbtnFont"))) {
        face->setText(nameBox->currentText());
        face->setToolTip(nameBox->currentText());
    }
}

// Shows a font in the tool bar without applying it to any object. Signals of both boxes are
// blocked while they change, so the readout cannot start a font command.
void Tfrm_Main::ShowFontReadout(const QString &name, int size)
{
    auto *nameBox = findChild<QComboBox *>(QStringLiteral("CBFontName"));
    auto *sizeBox = findChild<QComboBox *>(QStringLiteral("vgcmbtxtbxFontSize"));
    if (nameBox && nameBox->currentText() != name) {
        const QSignalBlocker block(nameBox);
        // A design may use a font this system lacks. Its name is added to the list, since
        // otherwise findText would give -1 and the box would go blank.
        if (nameBox->findText(name) < 0)
            nameBox->addItem(name);
        nameBox->setCurrentIndex(nameBox->findText(name));
        if (auto *face = findChild<QToolButton *>(QStringLiteral("vgbtnFont"))) {
            face->setText(nameBox->currentText());
            face->setToolTip(nameBox->currentText());
        }
    }
    if (sizeBox && sizeBox->currentText() != QString::number(size)) {
        const QSignalBlocker block(sizeBox);
        sizeBox->setCurrentText(QString::number(size));
    }
}

void Tfrm_Main::FontSizeWheel(int delta)
{
    auto *sizeBox = findChild<QComboBox *>(QStringLiteral("vgcmbtxtbxFontSize"));
    if (!sizeBox || !sizeBox->isEnabled() || delta == 0)
        return;
    // Each direction has its own counter, and it takes three wheel events to move one size.
    // Starting at 0, the first two raise the counter to 2, and the third resets it and goes on to
    // the step.
    int &counter = delta < 0 ? mnMouseWheelDown : mnMouseWheelUp;
    if (counter < 2) {
        ++counter;
        return;
    }
    counter = 0;
    const int at = sizeBox->findText(sizeBox->currentText());
    // Wheel down moves to the next list entry, wheel up to the previous one. A typed size that is
    // not in the list has no neighbours and gives -1, which ends here just like a step past either
    // end.
    const int to = at < 0 ? -1 : at + (delta < 0 ? 1 : -1);
    if (to < 0 || to >= sizeBox->count())
        return;
    {
        const QSignalBlocker block(sizeBox);
        sizeBox->setCurrentIndex(to);
    }
    FontCommand(sizeBox);
}

// ---------------------------------------------------------------- alignment and line gap

void Tfrm_Main::TextAlignCommand(const QString &command)
{
    static const char *const horz[] = {"FontHArLeftCmd", "FontHArCenterCmd", "FontHArRightCmd"};
    static const char *const vert[] = {"FontVArTopCmd", "FontVArCenterCmd", "FontVArBottomCmd"};
    // The position in the row doubles as the index into the values below: "FontVArBottomCmd" gives
    // 2 with horizontal false, hence tlBottom. An unknown command leaves before any button or
    // object changes.
    int index = -1;
    bool horizontal = true;
    for (int i = 0; i < 3; ++i) {
        if (command == QLatin1String(horz[i]))
            index = i;
        if (command == QLatin1String(vert[i]))
            index = i, horizontal = false;
    }
    if (index < 0)
        return;
    // The button is pressed by the click; the other two of its row let go.
    const char *const *row = horizontal ? horz : vert;
    // Just the row of the command is touched, so the vertical choice survives a horizontal one.
    // The buttons change even when nothing is selected.
    for (int i = 0; i < 3; ++i) {
        QAction *a = Action(QString::fromLatin1(row[i]));
        const QSignalBlocker block(a);
        a->setChecked(i == index);
    }
    TXQDesigner *d = nullptr;
    TXQGraphic *first = FormatTarget(d);
    if (!first)
        return;
    RecordFormatUndo(d, horizontal ? 20 : 30);
    auto *t = dynamic_cast<TXQCustomLabel *>(first);
    if (horizontal) {
        static const TAlignment values[] = {taLeftJustify, taCenter, taRightJustify};
        if (t && OneOf(first->ObjectType(), kHorzKinds)) {
            t->SetAlignment(values[index]);
            HandOn(d, first, 0x20);
        }
    } else {
        static const TTextLayout values[] = {tlTop, tlCenter, tlBottom};
        if (t && OneOf(first->ObjectType(), index == 1 ? kMiddleKinds : kTopBottomKinds)) {
            t->SetLayout(values[index]);
            HandOn(d, first, 0x40);
        }
    }
    d->viewport()->update();
    d->CurrentLabelToLabelImage();
}

void Tfrm_Main::LineGapCommand(QObject *sender)
{
    TXQDesigner *d = nullptr;
    TXQGraphic *first = FormatTarget(d);
    if (!first)
        return;
    if (auto *t = dynamic_cast<TXQCustomLabel *>(first); t && OneOf(first->ObjectType(), kLineGapKinds)) {
        // The sender's tag is the step in tenths, and its sign the direction: a tag of 5 widens
        // the gap by 0.5, -5 narrows it by as much. The floating divisor matters, as whole-number
        // division would turn such small tags into 0.
        t->SetRowDist(t->RowDist() + SenderTag(sender) / 10.0L);
        t->StripWordWrapText();
        HandOn(d, first, 0x400);
    }
    d->viewport()->update();
    d->CurrentLabelToLabelImage();
}

// ---------------------------------------------------------------- colours

void Tfrm_Main::ShowPanelColor(TColor color)
{
    // Kept apart from the swatch, so the colour is remembered even while no swatch exists.
    m_panelColor = color;
    if (auto *swatch = findChild<QWidget *>(QStringLiteral("pnSelectedColor")))
        SetPlainColours(swatch, QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF), QColor(0x55, 0x55, 0x55));
}

// Applies a picked colour to whatever the mode buttons select: font, fill or line. The swatch
// follows the pick first, even when nothing is selected.
void Tfrm_Main::ColorPanelChange(TColor color)
{
    ShowPanelColor(color);
    TXQDesigner *d = nullptr;
    TXQGraphic *first = FormatTarget(d);
    if (!first)
        return;
    const TObjectType k = first->ObjectType();
    auto *t = dynamic_cast<TXQCustomLabel *>(first);
    if (pnLeft1->radFont->isChecked()) {
        RecordFormatUndo(d, 40);
        if (t && OneOf(k, kFontColourKinds)) {
            t->SetFontColor(color);
            HandOn(d, first, 0x10);
        }
    } else if (pnLeft1->radFill->isChecked()) {
        RecordFormatUndo(d, 50);
        if (t && OneOf(k, kTextFillKinds)) {
            t->SetTransparent(false);
            t->SetColor(color);
            HandOn(d, first, 0x81);
        } else if (!t) {
            TBrush b = first->Brush();
            // A brush made clear by TransparentClick would not show its new colour, so the style
            // is forced to solid; a patterned fill becomes solid too.
            b.SetStyle(bsSolid);
            b.SetColor(color);
            first->SetBrush(b);
            if (first->MatchBrushColor()) {
                TPen p = first->Pen();
                p.SetColor(color);
                first->SetPen(p);
            }
            HandOn(d, first, 0x3);
            // Whether the line follows the fill is each object's own setting, so the others are
            // checked one by one. This has to come after HandOn, because each pen takes its colour
            // from the object's own brush.
            for (const TXQSelEntry &e : d->SelectedObjects())
                if (e.obj && e.obj != first && e.obj->MatchBrushColor()
                    && SameFormatFamily(k, e.obj->ObjectType())) {
                    TPen p = e.obj->Pen();
                    p.SetColor(e.obj->Brush().Color());
                    e.obj->SetPen(p);
                }
        }
    } else if (pnLeft1->radLine->isChecked()) {
        // Tested before the undo step is recorded, so a refused line colour leaves neither an undo
        // step nor a modified page.
        if (first->MatchBrushColor()) {
            MsgInfo(this, kPenFollowsFill);
            return;
        }
        RecordFormatUndo(d, 60);
        TPen p = first->Pen();
        p.SetColor(color);
        first->SetPen(p);
        HandOn(d, first, 0x4);
    } else {
        // With none of the three modes on, picking a colour changes just the swatch.
        return;
    }
    d->SetModified(true);
    d->viewport()->update();
    d->CurrentLabelToLabelImage();
}

void Tfrm_Main::TransparentClick()
{
    TXQDesigner *d = nullptr;
    TXQGraphic *first = FormatTarget(d);
    if (!first)
        return;
    RecordFormatUndo(d, 50);
    // The first object settles the mode for the whole loop: with a text first only text
    // backgrounds change, otherwise only solid brushes.
    const bool textFirst = OneOf(first->ObjectType(), kTextClearKinds);
    // Every selected object of the first one's family: text backgrounds
    // become transparent, a solid fill clear, other fill styles stay.
    for (const TXQSelEntry &e : d->SelectedObjects()) {
        if (!e.obj || (e.obj != first && !SameFormatFamily(first->ObjectType(), e.obj->ObjectType())))
            continue;
        if (auto *t = dynamic_cast<TXQCustomLabel *>(e.obj)) {
            if (textFirst)
                t->SetTransparent(true);
        } else if (!textFirst && e.obj->Brush().Style() == bsSolid) {
            TBrush b = e.obj->Brush();
            b.SetStyle(bsClear);
            e.obj->SetBrush(b);
        }
    }
    d->SetModified(true);
    d->viewport()->update();
    d->CurrentLabelToLabelImage();
}

// ---------------------------------------------------------------- binding

void Tfrm_Main::BindFormatCommands()
{
    TCommandList &c = *m_commands;
    auto *nameBox = findChild<QComboBox *>(QStringLiteral("CBFontName"));
    auto *sizeBox = findChild<QComboBox *>(QStringLiteral("vgcmbtxtbxFontSize"));
    // The design files' usual faces first, then the faces of this system.
    {
        const QSignalBlocker block(nameBox);
        QStringList faces = {QStringLiteral("굴림"), QStringLiteral("굴림체"), QStringLiteral("돋움"),
                             QStringLiteral("바탕"), QStringLiteral("궁서"),  QStringLiteral("Arial")};
        // Faces already in the fixed list are skipped, so an installed Arial appears once, near
        // the top.
        for (const QString &f : QFontDatabase::families())
            if (!faces.contains(f))
                faces << f;
        nameBox->clear();
        nameBox->addItems(faces);
    }
    c.Bind("FontNameCmd", [this](QObject *sender) { FontCommand(sender); });
    connect(nameBox, &QComboBox::activated, this, [this, nameBox] { FontCommand(nameBox); });
    // The editable size box reports a size typed and confirmed with Return
    // as activated too; a second signal for the same key would run the
    // command twice and leave an undo step that restores the new size.
    connect(sizeBox, &QComboBox::activated, this, [this, sizeBox] { FontCommand(sizeBox); });
    // The hook consumes each wheel event, even one that is merely counted; otherwise the box would
    // also step by itself on every notch.
    auto *wheel = new TEventHook(this, [this](QObject *, QEvent *event) {
        if (event->type() != QEvent::Wheel)
            return false;
        FontSizeWheel(static_cast<QWheelEvent *>(event)->angleDelta().y());
        return true;
    });
    sizeBox->installEventFilter(wheel);

    // The face button shows the name and drops the name box down.
    auto *face = new QToolButton(vgpnlFontTool);
    face->setObjectName(QStringLiteral("vgbtnFont"));
    face->setText(nameBox->currentText());
    face->setToolTip(nameBox->currentText());
    face->setEnabled(false);
    // On an empty tool bar value(0) is null, and insertWidget then appends the button instead of
    // failing.
    vgpnlFontTool->insertWidget(vgpnlFontTool->actions().value(0), face);
    connect(face, &QToolButton::clicked, this, [nameBox] {
        nameBox->showPopup();
        nameBox->setFocus();
    });

    // The style buttons keep their pressed state; a click inverts it.
    for (const char *n : {"vgbtmpbtnBold", "vgbtmpbtnItalic", "vgbtmpbtnUnderLine", "vgbtmpbtnOutLine"}) {
        const QString name = QString::fromLatin1(n);
        c.Bind(name, [this, name](QObject *) {
            QAction *a = Action(name);
            // Inverted before the call, because FontCommand reads the new style from the buttons'
            // checked states.
            a->setChecked(!a->isChecked());
            FontCommand(nullptr);
        });
    }
    for (const char *n : {"FontHArLeftCmd", "FontHArCenterCmd", "FontHArRightCmd", "FontVArTopCmd", "FontVArCenterCmd",
                          "FontVArBottomCmd"}) {
        const QString name = QString::fromLatin1(n);
        c.Bind(name, [this, name](QObject *) { TextAlignCommand(name); });
    }
    // One handler serves all three, as the sender's tag carries the size and direction of the
    // step.
    for (const char *n : {"FontLineGapIncreseCmd", "vgbtmpbtnLineGapReduce", "vgbtmpbtnLineGapIncrese"})
        c.Bind(n, [this](QObject *sender) { LineGapCommand(sender); });
    c.Bind("vgbtmpbtnFontColor", [this](QObject *) { pnLeft1->FontColourButton(); });

    // The colour section: the colour picked on the panel, a swatch of it, the modes.
    auto *swatch = new QFrame(pnLeft1->pnColorSelect->parentWidget());
    swatch->setObjectName(QStringLiteral("pnSelectedColor"));
    swatch->setFrameStyle(QFrame::Box | QFrame::Plain);
    swatch->setFixedHeight(18);
    if (auto *column = pnLeft1->pnColorSelect->parentWidget()->layout())
        column->addWidget(swatch);
    // The swatch needs its object name and parent by now, since ShowPanelColor looks it up by
    // name.
    ShowPanelColor(m_panelColor);
    auto *pick = new TEventHook(this, [this](QObject *, QEvent *event) {
        if (event->type() != QEvent::MouseButtonRelease)
            return false;
        auto *e = static_cast<QMouseEvent *>(event);
        if (e->button() != Qt::LeftButton)
            return false;
        const QImage panel = pnLeft1->pnColorSelect->grab().toImage();
        // The grabbed image is in device pixels and the mouse position is not: at a ratio of 2, a
        // click at (10, 5) reads pixel (20, 10).
        const QPoint at = e->position().toPoint() * panel.devicePixelRatio();
        // A drag can end outside the panel, where there is no pixel to read; such a release picks
        // nothing.
        if (panel.rect().contains(at))
            ColorPanelChange(ToTColor(panel.pixel(at)));
        return true;
    });
    pnLeft1->pnColorSelect->installEventFilter(pick);
    // clicked also fires when the button is already on, so a second object can be made transparent
    // without changing the mode in between.
    connect(pnLeft1->radTran, &QRadioButton::clicked, this, [this] { TransparentClick(); });
    connect(pnLeft1->radLine, &QRadioButton::toggled, this, [this](bool on) {
        // toggled also fires when the mode is left, and then nothing is looked up. On entry the
        // swatch takes the first object's line colour, and no object changes.
        TXQDesigner *d = nullptr;
        if (TXQGraphic *first = on ? FormatTarget(d) : nullptr)
            ShowPanelColor(first->Pen().Color());
    });
}
