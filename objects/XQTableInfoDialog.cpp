/*
 * Builds the table dialog and edits the rows and columns of TableInfo through one page of controls
 * each. CurrentRow and CurrentCol, counted from 1, name the line a page stands for: ShowCurrentRow
 * and ShowCurrentCol load that line into the controls, and the change handlers write it back
 * through StoreCurrentRow and StoreCurrentCol. ClickCheck is off while controls are being loaded,
 * so that loading is not taken for an edit. Edits reach TableInfo at once, while OK and Cancel
 * only set the dialog's result.
 */
#include "XQTableInfoDialog.h"

#include "XQColorButton.h"
#include "XQLanguageResource.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// One page of a row or a column: the same controls with their own names.
struct LinePage {
    // The constructor fills this struct by position, so the order of the fields must match its
    // initialisers. Swapping two of the same type, such as prev and next, would still compile.
    QCheckBox *fixed;
    QDoubleSpinBox *size;
    QLabel *current;
    QPushButton *prev, *next;
    QCheckBox *transparent;
    TXQColorButton *color;
    QPushButton *all;
};

// Hands the widget back with its own type, so a new expression can be wrapped and assigned in one
// step.
template <class T> T *Named(T *w, const char *name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}

// The row page and the column page share this layout and differ only in the five text numbers
// passed in. The labels created here without a variable are children of page, which deletes them
// with itself.
QWidget *BuildLinePage(QWidget *page, LinePage &p, int fixedText, int currentText, int prevText, int nextText,
                       int allText)
{
    auto *grid = new QGridLayout(page);
    grid->addWidget(new QLabel(GetLangText(141), page), 0, 0, 1, 3);
    grid->addWidget(p.fixed, 1, 0);
    p.fixed->setText(GetLangText(fixedText));
    grid->addWidget(p.size, 1, 1);
    grid->addWidget(new QLabel(GetLangText(146), page), 1, 2);
    grid->addWidget(new QLabel(GetLangText(currentText), page), 2, 0);
    grid->addWidget(p.current, 2, 1);
    auto *moves = new QHBoxLayout;
    p.prev->setText(GetLangText(prevText));
    p.next->setText(GetLangText(nextText));
    moves->addWidget(p.prev);
    moves->addWidget(p.next);
    grid->addLayout(moves, 3, 0, 1, 3);
    grid->addWidget(new QLabel(GetLangText(147), page), 4, 0, 1, 3);
    p.transparent->setText(GetLangText(87));
    grid->addWidget(p.transparent, 5, 0, 1, 3);
    grid->addWidget(new QLabel(GetLangText(62), page), 6, 0);
    grid->addWidget(p.color, 6, 1);
    p.all->setText(GetLangText(allText));
    grid->addWidget(p.all, 7, 0, 1, 3);
    // The empty row 8 takes the spare height, which keeps the controls together at the top.
    grid->setRowStretch(8, 1);
    // The spin box rounds to these decimals and holds values to this range, so a size stored from
    // it has at most two places and is not negative.
    p.size->setDecimals(2);
    p.size->setRange(0, 100000);
    return page;
}

// A size can be edited only while its "fixed" box is checked; the silver background shows that it
// is locked. Only the look of the field changes here, not its value.
void ShowSizeState(QCheckBox *fixed, QDoubleSpinBox *size)
{
    const bool on = fixed->isChecked();
    size->setEnabled(on);
    QPalette pal = size->palette();
    pal.setColor(QPalette::Base, TColorToQColor(on ? clWhite : clSilver));
    size->setPalette(pal);
}

} // namespace

// Creates the pages, sets their ranges and starting state, and connects the signals last, so that
// the setup itself does not run any handler.
TfrmTableInfo::TfrmTableInfo(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmTableInfo"));
    setWindowTitle(QStringLiteral("표 그리기"));
    PageControl = Named(new QTabWidget(this), "PageControl");

    // The three pages start without a parent; addTab below hands them to PageControl, which then
    // owns them.
    TabTable = Named(new QWidget, "TabTable");
    auto *table = new QGridLayout(TabTable);
    seRows = Named(new QSpinBox(TabTable), "seRows");
    seCols = Named(new QSpinBox(TabTable), "seCols");
    // Whole numbers; a negative count means nothing, so none can be typed.
    seRows->setRange(0, 9999);
    seCols->setRange(0, 9999);
    table->addWidget(new QLabel(GetLangText(136), TabTable), 0, 0, 1, 2);
    table->addWidget(new QLabel(GetLangText(137), TabTable), 1, 0);
    table->addWidget(seRows, 1, 1);
    table->addWidget(new QLabel(GetLangText(138), TabTable), 2, 0);
    table->addWidget(seCols, 2, 1);
    table->setRowStretch(3, 1);

    TabRow = Named(new QWidget, "TabRow");
    LinePage row{Named(new QCheckBox(TabRow), "cbRowHeight"), Named(new QDoubleSpinBox(TabRow), "seRowHeight"),
                 Named(new QLabel(TabRow), "lbRow"), Named(new QPushButton(TabRow), "btPrevRow"),
                 Named(new QPushButton(TabRow), "btNextRow"), Named(new QCheckBox(TabRow), "cbRowTran"),
                 Named(new TXQColorButton(TabRow), "cmbRowColor"), Named(new QPushButton(TabRow), "btAllRowApply")};
    // The numbers are the texts for fixed, current, previous, next and apply to all, in that
    // order. They are all plain integers, so a mix-up would show only on screen.
    BuildLinePage(TabRow, row, 145, 143, 142, 144, 148);
    // The struct lives only as long as the constructor, so its pointers are copied into the
    // members the handlers use. The widgets themselves belong to the page.
    cbRowHeight = row.fixed;
    seRowHeight = row.size;
    lbRow = row.current;
    btPrevRow = row.prev;
    btNextRow = row.next;
    cbRowTran = row.transparent;
    cmbRowColor = row.color;
    btAllRowApply = row.all;

    TabCol = Named(new QWidget, "TabCol");
    LinePage col{Named(new QCheckBox(TabCol), "cbColWidth"), Named(new QDoubleSpinBox(TabCol), "seColWidth"),
                 Named(new QLabel(TabCol), "lbCol"), Named(new QPushButton(TabCol), "btPrevCol"),
                 Named(new QPushButton(TabCol), "btNextCol"), Named(new QCheckBox(TabCol), "cbColTran"),
                 Named(new TXQColorButton(TabCol), "cmbColColor"), Named(new QPushButton(TabCol), "btAllColApply")};
    BuildLinePage(TabCol, col, 154, 151, 150, 152, 153);
    cbColWidth = col.fixed;
    seColWidth = col.size;
    lbCol = col.current;
    btPrevCol = col.prev;
    btNextCol = col.next;
    cbColTran = col.transparent;
    cmbColColor = col.color;
    btAllColApply = col.all;

    PageControl->addTab(TabTable, GetLangText(27));
    PageControl->addTab(TabRow, GetLangText(140));
    PageControl->addTab(TabCol, GetLangText(149));

    btOk = Named(new QPushButton(GetLangText(69), this), "btOk");
    // Makes Enter press OK when no other button takes the key.
    btOk->setDefault(true);
    btCancel = Named(new QPushButton(GetLangText(70), this), "btCancel");
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btOk);
    buttons->addWidget(btCancel);
    auto *main = new QVBoxLayout(this);
    main->addWidget(PageControl);
    main->addLayout(buttons);

    // Brings the size fields in line with their check boxes before the first line is loaded.
    ShowSizeState(cbRowHeight, seRowHeight);
    ShowSizeState(cbColWidth, seColWidth);

    connect(btOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The clicked signal comes from the user's action and not from setChecked, so loading a line
    // does not trigger the check box handlers.
    connect(cbRowHeight, &QCheckBox::clicked, this, [this] { cbRowHeightClick(); });
    connect(cbColWidth, &QCheckBox::clicked, this, [this] { cbColWidthClick(); });
    // Unlike clicked, valueChanged is also sent when code calls setValue, so the ClickCheck test
    // is what keeps ShowCurrentRow from storing while it loads.
    connect(seRowHeight, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this, [this] {
        if (ClickCheck)
            StoreCurrentRow();
    });
    connect(seColWidth, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this, [this] {
        if (ClickCheck)
            StoreCurrentCol();
    });
    connect(cbRowTran, &QCheckBox::clicked, this, [this] {
        if (ClickCheck)
            StoreCurrentRow();
    });
    connect(cbColTran, &QCheckBox::clicked, this, [this] {
        if (ClickCheck)
            StoreCurrentCol();
    });
    connect(cmbRowColor, &TXQColorButton::ColorChanged, this, [this] { cmbRowColorChange(); });
    connect(cmbColColor, &TXQColorButton::ColorChanged, this, [this] { cmbColColorChange(); });
    connect(btPrevRow, &QPushButton::clicked, this, [this] { btPrevRowClick(); });
    connect(btNextRow, &QPushButton::clicked, this, [this] { btNextRowClick(); });
    connect(btPrevCol, &QPushButton::clicked, this, [this] { btPrevColClick(); });
    connect(btNextCol, &QPushButton::clicked, this, [this] { btNextColClick(); });
    connect(btAllRowApply, &QPushButton::clicked, this, [this] { btAllRowApplyClick(); });
    connect(btAllColApply, &QPushButton::clicked, this, [this] { btAllColApplyClick(); });
}

void TfrmTableInfo::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

// Runs on each show event, so the counts are taken from TableInfo again and replace what the boxes
// held. The boxes hold them to the range 0 to 9999.
void TfrmTableInfo::FormShow()
{
    seRows->setValue(TableInfo.RowCount());
    seCols->setValue(TableInfo.ColCount());
}

// Loads the current row into the controls. ClickCheck must be off first: setValue would otherwise
// call StoreCurrentRow while the transparency box and the colour still belong to the previous row,
// and write those into this one.
void TfrmTableInfo::ShowCurrentRow()
{
    ClickCheck = false;
    // CurrentRow counts from 1 and the list from 0, so row 3 is entry 2. For a number outside the
    // list the controls keep their contents, and only the label below shows the new number.
    if (CurrentRow >= 1 && CurrentRow <= TableInfo.RowCount()) {
        const TTableLineInfo *r = TableInfo.RowInfo(CurrentRow - 1);
        cbRowHeight->setChecked(r->Fixed);
        seRowHeight->setValue(static_cast<double>(r->Size));
        cbRowTran->setChecked(r->Transparent);
        cmbRowColor->SetColor(r->Color);
    }
    // Needed because setChecked does not send clicked, so cbRowHeightClick has not updated the
    // size field.
    ShowSizeState(cbRowHeight, seRowHeight);
    lbRow->setText(QStringLiteral("행 %1:").arg(CurrentRow));
    ClickCheck = true;
}

// The column counterpart of ShowCurrentRow, with the same need to keep ClickCheck off until the
// last control is set.
void TfrmTableInfo::ShowCurrentCol()
{
    ClickCheck = false;
    if (CurrentCol >= 1 && CurrentCol <= TableInfo.ColCount()) {
        const TTableLineInfo *c = TableInfo.ColInfo(CurrentCol - 1);
        cbColWidth->setChecked(c->Fixed);
        seColWidth->setValue(static_cast<double>(c->Size));
        cbColTran->setChecked(c->Transparent);
        cmbColColor->SetColor(c->Color);
    }
    ShowSizeState(cbColWidth, seColWidth);
    lbCol->setText(QStringLiteral("열 %1:").arg(CurrentCol));
    ClickCheck = true;
}

namespace {

// Writes all four properties together, whichever control changed, so the controls must show the
// line's own values before an edit is stored. The size is stored even when the line is not fixed.
void StoreLine(TTableLineInfo *l, const QCheckBox *fixed, const QDoubleSpinBox *size, const QCheckBox *tran,
               const TXQColorButton *color)
{
    l->Fixed = fixed->isChecked();
    l->Size = size->value();
    l->Transparent = tran->isChecked();
    l->Color = color->Color();
}

// The next number from 1 to count, wrapping at both ends.
int Step(int current, int by, int count)
{
    // With no lines there is nothing to step to, so the number stays as it is.
    if (count <= 0)
        return current;
    // With 5 lines, stepping on from 5 gives 6 and wraps to 1, and stepping back from 1 gives 0
    // and wraps to 5. A number left over from a longer list also comes back into range: 9 stepped
    // back gives 8, then 1.
    int n = current + by;
    if (n < 1)
        n = count;
    else if (n > count)
        n = 1;
    return n;
}

} // namespace

void TfrmTableInfo::StoreCurrentRow()
{
    // A row the list does not have (an empty table) has nothing to store into.
    if (CurrentRow >= 1 && CurrentRow <= TableInfo.RowCount())
        StoreLine(TableInfo.RowInfo(CurrentRow - 1), cbRowHeight, seRowHeight, cbRowTran, cmbRowColor);
}

// Does nothing when CurrentCol lies outside the list, as with a table that has no columns.
void TfrmTableInfo::StoreCurrentCol()
{
    if (CurrentCol >= 1 && CurrentCol <= TableInfo.ColCount())
        StoreLine(TableInfo.ColInfo(CurrentCol - 1), cbColWidth, seColWidth, cbColTran, cmbColColor);
}

// Unlocks or locks the size field to match the new check mark, then stores the row with its new
// Fixed value.
void TfrmTableInfo::cbRowHeightClick()
{
    if (!ClickCheck)
        return;
    ShowSizeState(cbRowHeight, seRowHeight);
    StoreCurrentRow();
}

void TfrmTableInfo::cbColWidthClick()
{
    if (!ClickCheck)
        return;
    ShowSizeState(cbColWidth, seColWidth);
    StoreCurrentCol();
}

// Does nothing while ShowCurrentRow is loading. Without that test, a change signal during loading
// could clear the transparency the row was just given.
void TfrmTableInfo::cmbRowColorChange()
{
    if (!ClickCheck)
        return;
    // Must come before the store, which reads this box. As setChecked sends no clicked signal, the
    // row is stored only once.
    cbRowTran->setChecked(false); // a colour makes the row opaque
    StoreCurrentRow();
}

// Works as cmbRowColorChange does: choosing a colour clears the column's transparency before both
// are stored.
void TfrmTableInfo::cmbColColorChange()
{
    if (!ClickCheck)
        return;
    cbColTran->setChecked(false);
    StoreCurrentCol();
}

// Nothing has to be saved before moving, since each edit was stored when it was made. The number
// must change first, because ShowCurrentRow loads whichever row it names.
void TfrmTableInfo::btPrevRowClick()
{
    CurrentRow = Step(CurrentRow, -1, TableInfo.RowCount());
    ShowCurrentRow();
}

void TfrmTableInfo::btNextRowClick()
{
    CurrentRow = Step(CurrentRow, 1, TableInfo.RowCount());
    ShowCurrentRow();
}

// Wraps from the first column to the last, and reloads the page even when there is only one
// column.
void TfrmTableInfo::btPrevColClick()
{
    CurrentCol = Step(CurrentCol, -1, TableInfo.ColCount());
    ShowCurrentCol();
}

void TfrmTableInfo::btNextColClick()
{
    CurrentCol = Step(CurrentCol, 1, TableInfo.ColCount());
    ShowCurrentCol();
}

// Copies what the controls show, including size and fixed state as well as colour, into each row.
// The page needs no reload afterwards, because the current row now holds the values already on
// screen.
void TfrmTableInfo::btAllRowApplyClick()
{
    for (int i = 0; i < TableInfo.RowCount(); ++i)
        StoreLine(TableInfo.RowInfo(i), cbRowHeight, seRowHeight, cbRowTran, cmbRowColor);
}

// Overwrites the individual settings of the columns with those on the page; a table without
// columns is left as it is.
void TfrmTableInfo::btAllColApplyClick()
{
    for (int i = 0; i < TableInfo.ColCount(); ++i)
        StoreLine(TableInfo.ColInfo(i), cbColWidth, seColWidth, cbColTran, cmbColColor);
}
