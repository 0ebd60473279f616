/*
 * Builds and drives a modal editor for one rich-text caption. LoadText fills the edit box from RTF
 * or plain text, the tool-bar handlers merge single format properties into the selection, and the
 * confirm handler leaves the result in RtfFileName as RTF and in rtfRealText as plain text.
 * Control runs in a circle: a format change in the edit box calls RichEditSelectionChange, which
 * sets the tool bar, and FUpdate keeps the font boxes from writing those values back. mbBothSide
 * can be set before the dialog is shown, since showEvent then applies the justification.
 */
#include "UCharacterEdit.h"

#include "Colors.h"
#include "FontSubstitution.h"
#include "ModalRunner.h"
#include "Numbers.h"
#include "PrintTokenValues.h"
#include "RtfReader.h"
#include "RtfWriter.h"
#include "XQShapeInfoDialog.h"
#include "uCommon.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const char *const kFontSizes[] = {"4",  "5",  "6",  "7",  "8",  "9",  "10", "11", "12", "14",
                                  "16", "18", "20", "22", "24", "26", "28", "36", "48", "72"};

// The faces the name box offers: the installed families and the face names
// designs carry, which are drawn through the substitution table.
QStringList FontNames()
{
    // The sort comes after both sources are merged, so substituted faces stand among the installed
    // ones. It ignores letter case while the duplicate checks respect it, so two spellings that
    // differ in case both stay.
    QStringList names = QFontDatabase::families();
    for (const QString &face : SubstitutedFaceNames())
        if (!names.contains(face))
            names << face;
    names.removeDuplicates();
    names.sort(Qt::CaseInsensitive);
    return names;
}

} // namespace

TfrmCharacterEdit::TfrmCharacterEdit(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCharacterEdit"));
    setWindowTitle(QStringLiteral("확장 문자열 등록정보"));
    setFixedSize(404, 380);

    Panel3 = new QWidget(this);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    btnDesignerDEL = new QPushButton(QStringLiteral("확인"), Panel3);
    btnDesignerDEL->setObjectName(QStringLiteral("btnDesignerDEL"));
    // Without this, QDialog would press the button when Enter is typed in the size box, and
    // confirming a size would close the editor.
    btnDesignerDEL->setAutoDefault(false);
    btnBold = ToolButton("btnBold", QStringLiteral("B"), QStringLiteral("볼드"), true);
    btnItalic = ToolButton("btnItalic", QStringLiteral("I"), QStringLiteral("이탤릭"), true);
    btnUnderLine = ToolButton("btnUnderLine", QStringLiteral("U"), QStringLiteral("언더라인"), true);
    btnStrikeOut = ToolButton("btnStrikeOut", QStringLiteral("S"), QStringLiteral("스트라이크"), true);
    btnFontColor = ToolButton("btnFontColor", QStringLiteral("A"), QStringLiteral("폰트색상"), false);
    btnFillColor = ToolButton("btnFillColor", QStringLiteral("▦"), QStringLiteral("배경 채우기"), false);
    btnLeft = ToolButton("btnLeft", QStringLiteral("◁"), QStringLiteral("수평 왼쪽 정렬"), true);
    btnCenter = ToolButton("btnCenter", QStringLiteral("◇"), QStringLiteral("수평 가운데 정렬"), true);
    btnRight = ToolButton("btnRight", QStringLiteral("▷"), QStringLiteral("수평 오른쪽 정렬"), true);
    btnBothSides = ToolButton("btnBothSides", QStringLiteral("☰"), QStringLiteral("양쪽정렬"), true);
    // AlignButtonClick receives these numbers through the property: 1 is left, 2 centre, 3 right.
    // Justification has a handler of its own.
    btnLeft->setProperty("Tag", 1);
    btnCenter->setProperty("Tag", 2);
    btnRight->setProperty("Tag", 3);
    btnBothSides->setProperty("Tag", 4);
    QFont f = btnBold->font();
    f.setBold(true);
    btnBold->setFont(f);
    f = btnItalic->font();
    f.setItalic(true);
    btnItalic->setFont(f);
    f = btnUnderLine->font();
    f.setUnderline(true);
    btnUnderLine->setFont(f);
    f = btnStrikeOut->font();
    f.setStrikeOut(true);
    btnStrikeOut->setFont(f);

    CBFontName = new QComboBox(Panel3);
    CBFontName->setObjectName(QStringLiteral("CBFontName"));
    for (const QString &name : FontNames()) {
        CBFontName->addItem(name);
        // The font role makes the list draw each name in its own face. SetFontName and
        // RichEditSelectionChange do the same for names they add.
        CBFontName->setItemData(CBFontName->count() - 1, QFont(name), Qt::FontRole);
    }
    CBFontName->setMinimumWidth(140);
    CBFontSize = new QComboBox(Panel3);
    CBFontSize->setObjectName(QStringLiteral("CBFontSize"));
    CBFontSize->setEditable(true);
    // A typed size goes to the handler and is not added to the list, so the offered sizes stay
    // those of kFontSizes.
    CBFontSize->setInsertPolicy(QComboBox::NoInsert);
    for (const char *s : kFontSizes)
        CBFontSize->addItem(QString::fromLatin1(s));
    CBFontSize->setCurrentText(QStringLiteral("10"));
    CBFontSize->setFixedWidth(52);

    RichEdit = new QTextEdit(this);
    RichEdit->setObjectName(QStringLiteral("RichEdit"));
    RichEdit->setAcceptRichText(false); // pasted text is never taken as HTML
    RichEdit->setLineWrapMode(QTextEdit::WidgetWidth);
    QFont typing(QStringLiteral("굴림"));
    typing.setPointSize(10);
    RichEdit->setFont(typing);
    // RichEditSelectionChange falls back to this default font where a format names no size or
    // family.
    RichEdit->document()->setDefaultFont(typing);

    auto *row1 = new QHBoxLayout;
    row1->setSpacing(2);
    for (QWidget *w : std::initializer_list<QWidget *>{btnDesignerDEL, btnBold, btnItalic, btnUnderLine, btnStrikeOut,
                                                       btnFontColor, btnFillColor})
        row1->addWidget(w);
    row1->addStretch();
    auto *row2 = new QHBoxLayout;
    row2->setSpacing(2);
    for (QWidget *w :
         std::initializer_list<QWidget *>{btnLeft, btnCenter, btnRight, btnBothSides, CBFontName, CBFontSize})
        row2->addWidget(w);
    row2->addStretch();
    auto *bar = new QVBoxLayout(Panel3);
    bar->setContentsMargins(2, 2, 2, 2);
    bar->addLayout(row1);
    bar->addLayout(row2);
    auto *all = new QVBoxLayout(this);
    all->setContentsMargins(0, 0, 0, 0);
    all->setSpacing(0);
    all->addWidget(Panel3);
    all->addWidget(RichEdit, 1);

    // clicked is not emitted by setChecked, so RichEditSelectionChange can set these buttons
    // without running their handlers.
    for (QToolButton *b : {btnBold, btnItalic, btnUnderLine, btnStrikeOut})
        connect(b, &QToolButton::clicked, this, [this, b] { StyleButtonClick(b); });
    for (QToolButton *b : {btnLeft, btnCenter, btnRight})
        connect(b, &QToolButton::clicked, this, [this, b] { AlignButtonClick(b->property("Tag").toInt()); });
    connect(btnBothSides, &QToolButton::clicked, this, [this] { btnBothSidesClick(); });
    connect(btnFontColor, &QToolButton::clicked, this, [this] { btnFontColorClick(); });
    connect(btnFillColor, &QToolButton::clicked, this, [this] { btnFillColorClick(); });
    connect(btnDesignerDEL, &QPushButton::clicked, this, [this] { btnDesignerDELClick(); });
    // Unlike clicked, this signal also fires when code changes the text, which is why
    // CBFontNameChange looks at FUpdate. It is connected after the list is filled, so adding the
    // names formats nothing.
    connect(CBFontName, &QComboBox::currentTextChanged, this, [this] { CBFontNameChange(); });
    // A size is taken when picked from the list, or typed and confirmed
    // with Enter or by leaving the box.
    connect(CBFontSize, &QComboBox::activated, this, [this] { CBFontSizeChange(); });
    connect(CBFontSize->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        // Leaving the box without a change must do nothing. With a selection that mixes 10 and 20
        // points the box shows one size, and applying it on mere loss of focus would flatten the
        // other.
        if (CBFontSize->currentText() != FShownSize)
            CBFontSizeChange();
    });
    // Both signals are needed: a move of the cursor can reach a paragraph with another alignment,
    // and a format can change while the cursor stands still.
    connect(RichEdit, &QTextEdit::cursorPositionChanged, this, [this] { RichEditSelectionChange(); });
    connect(RichEdit, &QTextEdit::currentCharFormatChanged, this, [this] { RichEditSelectionChange(); });

    // These calls come last because they work on the widgets made above. SetFontName precedes
    // ClearDocument, which reads the name box.
    SetBackgroundColor(clWindow);
    SetFontName(QStringLiteral("굴림"));
    ClearDocument();
    RtfFillChk = true;
}

QToolButton *TfrmCharacterEdit::ToolButton(const char *name, const QString &glyph, const QString &hint, bool toggle)
{
    auto *b = new QToolButton(Panel3);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(glyph);
    b->setToolTip(hint);
    b->setCheckable(toggle);
    b->setFixedSize(24, 24);
    return b;
}

// Keeps the TColor as given for BackgroundColor() and paints it through the palette's Base role.
// The document is not touched, so the colour does not get into the RTF, and RtfFillChk is left to
// the caller.
void TfrmCharacterEdit::SetBackgroundColor(TColor c)
{
    FBackColor = c;
    QPalette p = RichEdit->palette();
    p.setColor(QPalette::Base, TColorToQColor(c));
    RichEdit->setPalette(p);
}

void TfrmCharacterEdit::SetFontName(const QString &name)
{
    if (CBFontName->findText(name) < 0) {
        CBFontName->addItem(name);
        CBFontName->setItemData(CBFontName->count() - 1, QFont(name), Qt::FontRole);
    }
    // The box emits no signal when its text stays the same, so the handler is called directly. In
    // the other case setCurrentText emits currentTextChanged, which runs it.
    if (CBFontName->currentText() == name)
        CBFontNameChange();
    else
        CBFontName->setCurrentText(name);
}

// Replaces the document. RTF is read at the same logical dots per inch that btnDesignerDELClick
// writes with, so lengths are scaled by one factor in both directions.
void TfrmCharacterEdit::LoadText(const QString &text)
{
    // A token that RTF written by hand spells as a group of its own shows
    // as the token it prints as.
    if (IsRtfText(text))
        RtfToDocument(RtfTokenGroupsAsText(text), *RichEdit->document(), RichEdit->logicalDpiX());
    else
        RichEdit->setPlainText(text);
    RichEdit->moveCursor(QTextCursor::Start);
    // The cursor may have been at the start already, and then no signal comes, so the tool bar is
    // refreshed by hand.
    RichEditSelectionChange();
}

void TfrmCharacterEdit::ClearDocument()
{
    RichEdit->clear();
    QTextCharFormat f;
    f.setFontFamilies(QStringList{CBFontName->currentText()});
    f.setFontPointSize(10);
    // Sets the format instead of merging it, so that bold, colour and the like do not carry over
    // from the former text.
    RichEdit->setCurrentCharFormat(f);
    RichEditSelectionChange();
}

// ---------------------------------------------------------------- tool bar

void TfrmCharacterEdit::RichEditSelectionChange()
{
    // Stays true until the tool bar matches the selection. Without it, setCurrentText on the name
    // box would run CBFontNameChange and give the whole selection the one family shown.
    FUpdate = true;
    const QTextCharFormat f = RichEdit->currentCharFormat();
    const QFont font = f.font();
    btnBold->setChecked(f.fontWeight() >= QFont::DemiBold);
    btnItalic->setChecked(f.fontItalic());
    btnUnderLine->setChecked(f.fontUnderline());
    btnStrikeOut->setChecked(f.fontStrikeOut());
    // A format without a point size of its own reports 0.
    const qreal size = f.fontPointSize() > 0 ? f.fontPointSize() : RichEdit->document()->defaultFont().pointSizeF();
    // The box shows whole points, while the text keeps its exact size. FShownSize remembers what
    // was shown, so that editingFinished can tell a typed size from a mere visit to the box.
    FShownSize = QString::number(static_cast<int>(Round(static_cast<long double>(size))));
    CBFontSize->setCurrentText(FShownSize);
    const QStringList families = f.fontFamilies().toStringList();
    const QString family = families.isEmpty() ? RichEdit->document()->defaultFont().family() : families.first();
    if (CBFontName->findText(family) < 0) {
        CBFontName->addItem(family);
        CBFontName->setItemData(CBFontName->count() - 1, QFont(family), Qt::FontRole);
    }
    CBFontName->setCurrentText(family);
    // A justified paragraph presses none of the three.
    const Qt::Alignment a = RichEdit->textCursor().blockFormat().alignment() & Qt::AlignHorizontal_Mask;
    const bool justified = a & Qt::AlignJustify;
    // Left is the default: it is pressed when neither the centre nor the right flag is set.
    btnLeft->setChecked(!justified && !(a & (Qt::AlignHCenter | Qt::AlignRight)));
    btnCenter->setChecked(!justified && (a & Qt::AlignHCenter));
    btnRight->setChecked(!justified && (a & Qt::AlignRight) && !(a & Qt::AlignHCenter));
    FUpdate = false;
}

void TfrmCharacterEdit::StyleButtonClick(QToolButton *button)
{
    // clicked arrives after the button has toggled, so this is already the wanted state. The
    // format below carries one property, and the merge leaves the others in the selection alone.
    const bool on = button->isChecked();
    QTextCharFormat f;
    if (button == btnBold)
        f.setFontWeight(on ? QFont::Bold : QFont::Normal);
    else if (button == btnItalic)
        f.setFontItalic(on);
    else if (button == btnUnderLine)
        f.setFontUnderline(on);
    else if (button == btnStrikeOut)
        f.setFontStrikeOut(on);
    else
        return;
    RichEdit->mergeCurrentCharFormat(f);
}

void TfrmCharacterEdit::btnFontColorClick()
{
    QColorDialog ColorDialog(RichEdit->textColor(), this);
    ColorDialog.setObjectName(QStringLiteral("ColorDialog"));
    if (ModalRunner::Current().RunDialog(ColorDialog) != QDialog::Accepted)
        return;
    // The colour on display stands in when the dialog reports no valid selected one.
    const QColor c = ColorDialog.selectedColor().isValid() ? ColorDialog.selectedColor() : ColorDialog.currentColor();
    QTextCharFormat f;
    f.setForeground(c);
    RichEdit->mergeCurrentCharFormat(f);
}

void TfrmCharacterEdit::CBFontNameChange()
{
    if (FUpdate)
        return;
    QTextCharFormat f;
    f.setFontFamilies(QStringList{CBFontName->currentText()});
    RichEdit->mergeCurrentCharFormat(f);
}

// Reads the box as a whole number of points. Surrounding spaces are dropped, so " 12 " gives 12,
// while "12.5" or an empty box is reported and the box returns to the selection's size. 0 and -3
// do parse but are passed over without a message.
void TfrmCharacterEdit::CBFontSizeChange()
{
    if (FUpdate)
        return;
    const QString text = CBFontSize->currentText();
    bool ok = false;
    const int size = text.trimmed().toInt(&ok);
    if (!ok) {
        MsgError(this, QStringLiteral("'%1' is not a valid integer value").arg(text));
        RichEditSelectionChange();
        return;
    }
    if (size <= 0)
        return; // a size of nothing would make the text vanish
    QTextCharFormat f;
    f.setFontPointSize(size);
    RichEdit->mergeCurrentCharFormat(f);
}

// A click on a pressed toggle releases it, so all three are set again from the tag: for tag 2 the
// loop presses buttons[1], the centre. Tags other than 2 and 3 mean left, and justification is
// switched off in each case.
void TfrmCharacterEdit::AlignButtonClick(int tag)
{
    btnBothSides->setChecked(false);
    mbBothSide = false;
    QToolButton *buttons[] = {btnLeft, btnCenter, btnRight};
    for (int i = 0; i < 3; ++i)
        buttons[i]->setChecked(i + 1 == tag);
    switch (tag) {
    case 2:
        RichEdit->setAlignment(Qt::AlignHCenter);
        chkAlign = taCenter;
        break;
    case 3:
        RichEdit->setAlignment(Qt::AlignRight);
        chkAlign = taRightJustify;
        break;
    default:
        RichEdit->setAlignment(Qt::AlignLeft);
        chkAlign = taLeftJustify;
        break;
    }
}

// showEvent calls this too, with no click before it, so the button is pressed explicitly. chkAlign
// keeps its former value, as justification is recorded in mbBothSide.
void TfrmCharacterEdit::btnBothSidesClick()
{
    for (QToolButton *b : {btnLeft, btnCenter, btnRight})
        b->setChecked(false);
    btnBothSides->setChecked(true);
    RichEdit->setAlignment(Qt::AlignJustify);
    RichEdit->setLineWrapMode(QTextEdit::WidgetWidth);
    mbBothSide = true;
}

void TfrmCharacterEdit::btnFillColorClick()
{
    TfrmFillColor frmFillColor(this);
    // setChecked emits no clicked signal, so the dialog's click handler is run by hand. The
    // present colour is handed over when the background is not transparent.
    frmFillColor.chkFillBox->setChecked(RtfFillChk);
    frmFillColor.chkFillBoxClick();
    if (!RtfFillChk)
        frmFillColor.SetSelectedColor(FBackColor);
    ModalRunner::Current().RunDialog(frmFillColor);
    // The dialog's chkSendOk flag, not the result of RunDialog, decides whether the colour is
    // taken. A checked box means transparent, which the edit box shows as the window colour.
    if (frmFillColor.chkSendOk) {
        if (frmFillColor.chkFillBox->isChecked()) {
            RtfTransparent = true;
            SetBackgroundColor(clWindow);
        } else {
            SetBackgroundColor(frmFillColor.SelectedColor());
        }
    }
    RtfFillChk = frmFillColor.chkFillBox->isChecked();
}

// Hands over the result and closes the dialog. A document without text gives an empty RtfFileName
// instead of RTF with nothing in it. RtfIntName becomes 1 after accept() has returned, so handlers
// of the accepted and finished signals still read 0.
void TfrmCharacterEdit::btnDesignerDELClick()
{
    RtfIntName = 0;
    const QString plain = RichEdit->toPlainText();
    RtfFileName = plain.isEmpty() ? QString()
                                  : QString::fromLatin1(DocumentToRtf(*RichEdit->document(), RichEdit->logicalDpiX()));
    rtfRealText = plain;
    accept();
    RtfIntName = 1;
}

void TfrmCharacterEdit::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    RichEdit->setFocus(Qt::OtherFocusReason);
    RichEdit->moveCursor(QTextCursor::Start);
    // This justifies the paragraph at the cursor, which the move above has put at the start of the
    // text.
    if (mbBothSide)
        btnBothSidesClick();
    // Comes last because justifying marks the document as modified, and the set-up should not
    // count as an edit.
    RichEdit->document()->setModified(false);
}
