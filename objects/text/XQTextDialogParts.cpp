/*
 * Holds the parts the text objects' dialogs have in common: indexed radio groups, the alignment
 * mapping, the font dialog and a set of controls for text settings. Load fills the controls, then
 * keeps both the settings it was given and a reading of what the controls made of them. Settings
 * reads the controls again and compares with that first reading, so a value that a control can
 * only show rounded or not at all survives an untouched dialog. Load therefore has to run before
 * Settings.
 */
#include "XQTextDialogParts.h"

#include "ModalRunner.h"
#include "XQColorButton.h"
#include "XQDialogValue.h"
#include "XQLanguageResource.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontDialog>
#include <QGridLayout>
#include <QPushButton>
#include <QRadioButton>

TRadioGroup::TRadioGroup(const QString &caption, const QStringList &items, int columns, QWidget *parent)
    : QGroupBox(caption, parent), m_buttons(new QButtonGroup(this))
{
    auto *grid = new QGridLayout(this);
    for (int i = 0; i < items.size(); ++i) {
        auto *b = new QRadioButton(items[i], this);
        // The item index serves as the button id, which ItemIndex and SetItemIndex rely on.
        m_buttons->addButton(b, i);
        // Filled row by row: with 3 columns, item 4 goes to row 1, column 1.
        grid->addWidget(b, i / columns, i % columns);
    }
    // idClicked follows clicks only, so SetItemIndex changes the selection without raising
    // ItemIndexChanged.
    connect(m_buttons, &QButtonGroup::idClicked, this, &TRadioGroup::ItemIndexChanged);
}

int TRadioGroup::ItemIndex() const
{
    // Gives -1 while no button is checked.
    return m_buttons->checkedId();
}

void TRadioGroup::SetItemIndex(int index)
{
    // An index without a button leaves the present selection as it is.
    if (QAbstractButton *b = m_buttons->button(index))
        b->setChecked(true);
}

int TRadioGroup::Count() const
{
    return m_buttons->buttons().size();
}

int AlignmentIndex(TAlignment a)
{
    switch (a) {
    case taRightJustify:
        return 2;
    case taCenter:
        return 1;
    default:
        return 0;
    }
}

TAlignment AlignmentFromIndex(int index)
{
    // An index outside 0 to 2, such as the -1 of a group with no selection, gives left.
    switch (index) {
    case 1:
        return taCenter;
    case 2:
        return taRightJustify;
    default:
        return taLeftJustify;
    }
}

bool ChooseTextFont(QWidget *owner, TFont &Font)
{
    QFont shown(Font.Name());
    // QFont does not accept a point size of 0 or less, hence the lower limit of 1.
    shown.setPointSize(std::max(1, Font.Size()));
    shown.setBold(Font.Style() & fsBold);
    shown.setItalic(Font.Style() & fsItalic);
    shown.setUnderline(Font.Style() & fsUnderline);
    shown.setStrikeOut(Font.Style() & fsStrikeOut);
    QFontDialog dialog(shown, owner);
    dialog.setObjectName(QStringLiteral("dlgFont"));
    if (ModalRunner::Current().RunDialog(dialog) != QDialog::Accepted)
        return false;
    const QFont f = dialog.currentFont();
    TFont chosen;
    // The choice is put together on a copy of Font, so attributes not set below carry over, and
    // Font itself changes only at the end.
    chosen.SetPixelsPerInch(Font.PixelsPerInch());
    chosen.Assign(Font);
    chosen.SetName(f.family());
    // A QFont sized in pixels reports -1 as its point size; the old size is kept then.
    if (f.pointSize() > 0)
        chosen.SetSize(f.pointSize());
    chosen.SetStyle((f.bold() ? fsBold : 0) | (f.italic() ? fsItalic : 0) | (f.underline() ? fsUnderline : 0)
                    | (f.strikeOut() ? fsStrikeOut : 0));
    Font.Assign(chosen);
    return true;
}

TTextSettingsControls::TTextSettingsControls(QWidget *owner, bool WithLayout, int alignmentCaptionId,
                                             const QStringList &alignmentItems)
{
    rgAlignment = new TRadioGroup(GetLangText(alignmentCaptionId), alignmentItems, 3, owner);
    rgAlignment->setObjectName(QStringLiteral("rgAlignment"));
    if (WithLayout) {
        rgLayout = new TRadioGroup(GetLangText(98), {GetLangText(99), GetLangText(100), GetLangText(101)}, 3, owner);
        rgLayout->setObjectName(QStringLiteral("rgLayout"));
    }
    cbWordWrapGubun = new QComboBox(owner);
    cbWordWrapGubun->setObjectName(QStringLiteral("cbWordWrapGubun"));
    cbWordWrapGubun->addItems({QStringLiteral("글자단위"), QStringLiteral("단어단위")});
    cbWordWrapBase = new QComboBox(owner);
    cbWordWrapBase->setObjectName(QStringLiteral("cbWordWrapBase"));
    cbWordWrapBase->addItems({QStringLiteral("최소"), QStringLiteral("고정")});
    // Tenths of a millimetre, so a stored 1.5 mm is shown and kept as it is.
    seRowDist = new QDoubleSpinBox(owner);
    seRowDist->setObjectName(QStringLiteral("seRowDist"));
    seRowDist->setDecimals(1);
    seRowDist->setSingleStep(0.1);
    seRowDist->setRange(-9999, 9999);
    cbTransparency = new QCheckBox(GetLangText(87), owner);
    cbTransparency->setObjectName(QStringLiteral("cbTransparency"));
    cmbBGColor = new TXQColorButton(owner);
    cmbBGColor->setObjectName(QStringLiteral("cmbBGColor"));
    btnFont = new QPushButton(GetLangText(72), owner);
    btnFont->setObjectName(QStringLiteral("btnFont"));
    // A chosen background colour is meant to be seen.
    QObject::connect(cmbBGColor, &TXQColorButton::ColorChanged, cbTransparency,
                     [box = cbTransparency](TColor) { box->setChecked(false); });
    // The handler holds this, so the struct must stay at its address for as long as the button can
    // be clicked; don't copy or move it once it is made.
    QObject::connect(btnFont, &QPushButton::clicked, owner, [this, owner] { ChooseTextFont(owner, DialogFont); });
}

void TTextSettingsControls::Load(const TTextDialogSettings &s)
{
    DialogFont.Assign(s.Font);
    // Set before cbTransparency, so that a ColorChanged raised here can't override the loaded
    // transparency.
    cmbBGColor->SetColor(s.Color);
    rgAlignment->SetItemIndex(AlignmentIndex(s.Alignment));
    if (rgLayout)
        rgLayout->SetItemIndex(static_cast<int>(s.Layout));
    cbTransparency->setChecked(s.Transparent);
    cbWordWrapGubun->setCurrentIndex(s.WordWrapGubun ? 1 : 0);
    // The stored base counts from 1, the list from 0: 2 selects index 1. A base of 5 has no entry
    // and leaves the list without a selection, which Shown reads back as 0.
    cbWordWrapBase->setCurrentIndex(s.WordWrapBase - 1);
    seRowDist->setValue(static_cast<double>(s.RowDist));
    m_loaded = s;
    // Must follow the filling of the controls, since it records their rounding. A row distance of
    // 1.27 shows as 1.3 and is recorded as 1.3; if it still reads 1.3 later, Settings returns
    // 1.27.
    m_opened = Shown();
}

TTextDialogSettings TTextSettingsControls::Shown() const
{
    TTextDialogSettings s;
    s.Alignment = AlignmentFromIndex(rgAlignment->ItemIndex());
    // Without a layout group the loaded layout is passed on; a group with no selection counts as
    // index 0.
    s.Layout = rgLayout ? static_cast<TTextLayout>(std::max(0, rgLayout->ItemIndex())) : m_loaded.Layout;
    s.Transparent = cbTransparency->isChecked();
    s.WordWrapGubun = cbWordWrapGubun->currentIndex() == 1;
    s.WordWrapBase = cbWordWrapBase->currentIndex() + 1;
    s.RowDist = static_cast<long double>(seRowDist->value());
    s.Color = cmbBGColor->Color();
    s.Font.Assign(DialogFont);
    return s;
}

TTextDialogSettings TTextSettingsControls::Settings() const
{
    // Three states meet here: what was loaded, what the controls showed right after loading, and
    // what they show now. Only a difference between the last two counts as an edit by the user.
    const TTextDialogSettings now = Shown();
    TTextDialogSettings s = m_loaded;
    TakeIfChanged(s.Alignment, m_opened.Alignment, now.Alignment);
    TakeIfChanged(s.Layout, m_opened.Layout, now.Layout);
    TakeIfChanged(s.Transparent, m_opened.Transparent, now.Transparent);
    TakeIfChanged(s.WordWrapGubun, m_opened.WordWrapGubun, now.WordWrapGubun);
    TakeIfChanged(s.WordWrapBase, m_opened.WordWrapBase, now.WordWrapBase);
    TakeIfChanged(s.RowDist, m_opened.RowDist, now.RowDist);
    TakeIfChanged(s.Color, m_opened.Color, now.Color);
    s.Font.Assign(SameTextFont(now.Font, m_opened.Font) ? m_loaded.Font : now.Font);
    return s;
}
