/*
 * Lets the user compose a member report from columns, header, footer, paper and range, keep it as
 * a template file and draw it into a preview. User edits go straight from the controls into
 * PreviewInfo3_4 and lstColumnList3_4; RefreshReportControls() and ShowColumn() carry values the
 * other way. Row n of lstSelectedField3_4 stands for entry n of lstColumnList3_4, so both must
 * change together. While m_refreshing is set, handlers of signals that also fire on programmatic
 * changes do not write back. Templates and drawing use the same two stores, with the report's rows
 * coming from MakeRows.
 */
#include "DataManagerReport.h"

#include "DataManagerWidgets.h"
#include "FileChooser.h"
#include "ModalRunner.h"
#include "Numbers.h"
#include "ReportMembers.h"
#include "ReportPreview.h"
#include "ReportTemplate.h"
#include "XQPPreview.h"
#include "uCommon.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

using namespace dmui;

namespace {

// The alignment buttons carry the hints "1", "2" and "3": left, centre, right.
void AlignButtons(QWidget *parent, QLayout *lay, QRadioButton *&left, const char *leftName, QRadioButton *&centre,
                  const char *centreName, QRadioButton *&right, const char *rightName)
{
    left = Named(new QRadioButton(QStringLiteral("왼쪽"), parent), leftName);
    centre = Named(new QRadioButton(QStringLiteral("중간"), parent), centreName);
    right = Named(new QRadioButton(QStringLiteral("오른쪽"), parent), rightName);
    // Its own button group keeps the three exclusive among themselves, whatever other radio
    // buttons share the parent.
    auto *group = new QButtonGroup(parent);
    int hint = 1;
    for (QRadioButton *b : {left, centre, right}) {
        // The tool tip is data here: HintAlignment() reads the number back, so changing this text
        // changes the alignment a click gives.
        b->setToolTip(QString::number(hint++));
        group->addButton(b);
        lay->addWidget(b);
    }
    left->setChecked(true);
}

// The alignment value of a button's hint.
int HintAlignment(const QRadioButton *b)
{
    // Any hint other than "2" or "3" counts as left.
    const QString hint = b->toolTip();
    return hint == QLatin1String("2") ? kReportCentre : hint == QLatin1String("3") ? kReportRight : kReportLeft;
}

// A value that is neither right nor centre shows as left. setChecked() does not emit clicked(),
// which the alignment handlers listen to, so showing a value never stores one.
void ShowAlignment(int value, QRadioButton *left, QRadioButton *centre, QRadioButton *right)
{
    (value == kReportRight ? right : value == kReportCentre ? centre : left)->setChecked(true);
}

// The box has the same limits that ShownLength() clamps to, so a shown length always fits.
QSpinBox *LengthBox(QWidget *parent, const char *name)
{
    auto *box = Named(new QSpinBox(parent), name);
    box->setRange(kReportLengthMin, kReportLengthMax);
    return box;
}

// Rounds a stored length to whole units for a spin box. The clamp works on 64 bits before the
// cast, so a huge value ends at the limit instead of being cut to a wrong int.
int ShownLength(long double mm)
{
    return static_cast<int>(std::clamp<int64_t>(Round(mm), kReportLengthMin, kReportLengthMax));
}

// Sets the background by hand along with the enabled state: the application's base colour when on,
// its button colour when off.
void PaintEnabled(QLineEdit *box, bool on)
{
    box->setEnabled(on);
    QPalette p = box->palette();
    p.setColor(QPalette::Base, on ? QApplication::palette().color(QPalette::Base)
                                  : QApplication::palette().color(QPalette::Button));
    box->setPalette(p);
}

// The stored colour has red in the lowest byte, then green, then blue. For example 0x00FF8040
// gives red 64, green 128 and blue 255; the top byte is ignored.
QColor ToQColor(qint32 c)
{
    // Unsigned, so that shifting a value with the top bit set does not drag the sign along.
    const auto u = static_cast<quint32>(c);
    return QColor(int(u & 0xFF), int((u >> 8) & 0xFF), int((u >> 16) & 0xFF));
}

// The reverse of ToQColor(): 64, 128, 255 becomes 0x00FF8040. The top byte is zero and any alpha
// is dropped.
qint32 ToTColor(const QColor &c)
{
    return static_cast<qint32>(quint32(c.red()) | (quint32(c.green()) << 8) | (quint32(c.blue()) << 16));
}

} // namespace

TDataReportPage::TDataReportPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("tbData3_4"));
    // The order matters: refreshing needs both the controls and the default settings to exist.
    BuildControls();
    SetDefaultPreviewInfo();
    RefreshReportControls();
}

TDataReportPage::~TDataReportPage() = default;

// Creates and fills the controls first and connects the handlers last, so the ranges and initial
// ticks set here do not reach a handler.
void TDataReportPage::BuildControls()
{
    auto *page = new QHBoxLayout(this);

    // Fields and columns.
    auto *fields = new QGroupBox(QStringLiteral("필드 선택"), this);
    auto *fl = new QGridLayout(fields);
    lstAllField3_4 = Named(new QListWidget(fields), "lstAllField3_4");
    lstSelectedField3_4 = Named(new QListWidget(fields), "lstSelectedField3_4");
    btnAddField3_4 = Button(fields, "btnAddField3_4", QStringLiteral(">"));
    btnRemoveField3_4 = Button(fields, "btnRemoveField3_4", QStringLiteral("<"));
    auto *arrows = new QVBoxLayout;
    arrows->addStretch();
    arrows->addWidget(btnAddField3_4);
    arrows->addWidget(btnRemoveField3_4);
    arrows->addStretch();
    fl->addWidget(Caption(fields, QStringLiteral("전체필드")), 0, 0);
    fl->addWidget(Caption(fields, QStringLiteral("선택된 필드")), 0, 2);
    fl->addWidget(lstAllField3_4, 1, 0);
    fl->addLayout(arrows, 1, 1);
    fl->addWidget(lstSelectedField3_4, 1, 2);
    auto *editors = new QGridLayout;
    txtHeaderName3_4 = Named(new QLineEdit(fields), "txtHeaderName3_4");
    seColumnWidth3_4 = LengthBox(fields, "seColumnWidth3_4");
    seColumnMargin3_4 = LengthBox(fields, "seColumnMargin3_4");
    editors->addWidget(Caption(fields, QStringLiteral("필드이름:")), 0, 0);
    editors->addWidget(txtHeaderName3_4, 0, 1, 1, 3);
    editors->addWidget(Caption(fields, QStringLiteral("필드폭:")), 1, 0);
    editors->addWidget(seColumnWidth3_4, 1, 1);
    editors->addWidget(Caption(fields, QStringLiteral("간격:")), 1, 2);
    editors->addWidget(seColumnMargin3_4, 1, 3);
    auto *colAlign = new QHBoxLayout;
    AlignButtons(fields, colAlign, radLeft3_4_3, "radLeft3_4_3", radCenter3_4_3, "radCenter3_4_3", radRight3_4_3,
                 "radRight3_4_3");
    editors->addLayout(colAlign, 2, 0, 1, 4);
    btnColumnFont3_4 = Button(fields, "btnColumnFont3_4", QStringLiteral("필드글꼴"));
    btnColumnHeaderFont3_4 = Button(fields, "btnColumnHeaderFont3_4", QStringLiteral("필드제목 글꼴"));
    editors->addWidget(btnColumnFont3_4, 3, 0, 1, 2);
    editors->addWidget(btnColumnHeaderFont3_4, 3, 2, 1, 2);
    fl->addLayout(editors, 2, 0, 1, 3);
    // The stretch factors share the width 3:2:2 between the fields, the header and footer column,
    // and the range and paper column.
    page->addWidget(fields, 3);

    // These two layouts join the page only at the end of the layout code; until then they have no
    // parent, and the widgets in them get theirs from their constructors.
    auto *middle = new QVBoxLayout;
    auto *right = new QVBoxLayout;
    // Header.
    auto *header = new QGroupBox(QStringLiteral("머리말"), this);
    auto *hl = new QGridLayout(header);
    hl->setVerticalSpacing(2);
    txtHeaderCaption3_4 = Named(new QLineEdit(header), "txtHeaderCaption3_4");
    seHeaderDistance3_4 = LengthBox(header, "seHeaderDistance3_4");
    hl->addWidget(Caption(header, QStringLiteral("머리말:")), 0, 0);
    hl->addWidget(txtHeaderCaption3_4, 0, 1, 1, 3);
    hl->addWidget(Caption(header, QStringLiteral("필드 제목과의 간격:")), 1, 0, 1, 2);
    hl->addWidget(seHeaderDistance3_4, 1, 2, 1, 2);
    auto *headAlign = new QHBoxLayout;
    AlignButtons(header, headAlign, radLeft3_4_1, "radLeft3_4_1", radCenter3_4_1, "radCenter3_4_1", radRight3_4_1,
                 "radRight3_4_1");
    hl->addLayout(headAlign, 2, 0, 1, 4);
    cbHeaderShowLine3_4 = Named(new QCheckBox(QStringLiteral("구분선"), header), "cbHeaderShowLine3_4");
    cbHeaderVisible3_4 = Named(new QCheckBox(QStringLiteral("머리말 인쇄"), header), "cbHeaderVisible3_4");
    btnHeaderFont3_4 = Button(header, "btnHeaderFont3_4", QStringLiteral("머리말 글꼴"));
    hl->addWidget(cbHeaderShowLine3_4, 3, 0);
    hl->addWidget(cbHeaderVisible3_4, 3, 1);
    hl->addWidget(btnHeaderFont3_4, 3, 2, 1, 2);
    middle->addWidget(header);
    // Footer.
    auto *footer = new QGroupBox(QStringLiteral("꼬리말"), this);
    auto *tl = new QGridLayout(footer);
    tl->setVerticalSpacing(2);
    txtFooterCaption3_4 = Named(new QLineEdit(footer), "txtFooterCaption3_4");
    tl->addWidget(Caption(footer, QStringLiteral("꼬리말:")), 0, 0);
    tl->addWidget(txtFooterCaption3_4, 0, 1, 1, 3);
    auto *footAlign = new QHBoxLayout;
    AlignButtons(footer, footAlign, radLeft3_4_2, "radLeft3_4_2", radCenter3_4_2, "radCenter3_4_2", radRight3_4_2,
                 "radRight3_4_2");
    tl->addLayout(footAlign, 1, 0, 1, 4);
    cbFooterShowLine3_4 = Named(new QCheckBox(QStringLiteral("구분선"), footer), "cbFooterShowLine3_4");
    cbFooterVisible3_4 = Named(new QCheckBox(QStringLiteral("꼬리말 인쇄"), footer), "cbFooterVisible3_4");
    btnFooterFont3_4 = Button(footer, "btnFooterFont3_4", QStringLiteral("꼬리말 글꼴"));
    tl->addWidget(cbFooterShowLine3_4, 2, 0);
    tl->addWidget(cbFooterVisible3_4, 2, 1);
    tl->addWidget(btnFooterFont3_4, 2, 2, 1, 2);
    middle->addWidget(footer);
    middle->addStretch();
    // Range, paper and the commands.
    auto *range = new QGroupBox(QStringLiteral("인쇄범위 설정:"), this);
    auto *rl = new QVBoxLayout(range);
    rl->setSpacing(2);
    radSelectMember3_4 = Named(new QRadioButton(QStringLiteral("선택된 구성원"), range), "radSelectMember3_4");
    radCurrGRMember3_4 = Named(new QRadioButton(QStringLiteral("현재 그룹 구성원"), range), "radCurrGRMember3_4");
    radAllGRMember3_4 = Named(new QRadioButton(QStringLiteral("전체 그룹, 전체 구성원"), range), "radAllGRMember3_4");
    radSelectGRMember3_4
        = Named(new QRadioButton(QStringLiteral("선택된 그룹, 선택된 구성원"), range), "radSelectGRMember3_4");
    // One group for the four ranges, so that exactly one is checked; ApplyReportRange() relies on
    // this when it falls through to the last.
    auto *rangeGroup = new QButtonGroup(range);
    for (QRadioButton *b : {radSelectMember3_4, radCurrGRMember3_4, radAllGRMember3_4, radSelectGRMember3_4}) {
        rangeGroup->addButton(b);
        rl->addWidget(b);
    }
    radSelectMember3_4->setChecked(true);
    right->addWidget(range);
    auto *paper = new QGridLayout;
    paper->setVerticalSpacing(2);
    cmbPaperSize3_4 = Named(new QComboBox(this), "cmbPaperSize3_4");
    // The row number is cast to TXQPPaperSize when chosen and used as the row when shown, so the
    // names must stay in the order of that enum.
    for (const char *n : kReportPaperNames)
        cmbPaperSize3_4->addItem(QString::fromLatin1(n));
    RadioPair(this, radHoriz3_4, "radHoriz3_4", QStringLiteral("가로"), radVert3_4, "radVert3_4",
              QStringLiteral("세로"));
    cbOddEven3_4 = Named(new QCheckBox(QStringLiteral("간선인쇄"), this), "cbOddEven3_4");
    cbSinglePage3_4 = Named(new QCheckBox(QStringLiteral("첫 페이지만 미리보기"), this), "cbSinglePage3_4");
    // This option is not part of PreviewInfo3_4: it is neither reset nor refreshed with the other
    // settings, and is read only when the preview opens.
    cbSinglePage3_4->setChecked(true);
    paper->addWidget(Caption(this, QStringLiteral("용지종류:")), 0, 0);
    paper->addWidget(cmbPaperSize3_4, 0, 1);
    paper->addWidget(radHoriz3_4, 0, 2);
    paper->addWidget(radVert3_4, 0, 3);
    paper->addWidget(cbOddEven3_4, 1, 0, 1, 4);
    paper->addWidget(cbSinglePage3_4, 2, 0, 1, 4);
    right->addLayout(paper);
    auto *commands = new QHBoxLayout;
    btnFOpen = Button(this, "btnFOpen", QStringLiteral("파일 열기"));
    btnFSave = Button(this, "btnFSave", QStringLiteral("파일 저장"));
    btnPreview3_4 = Button(this, "btnPreview3_4", QStringLiteral("인쇄 미리보기"));
    commands->addWidget(btnFOpen);
    commands->addWidget(btnFSave);
    commands->addStretch();
    commands->addWidget(btnPreview3_4);
    right->addLayout(commands);
    right->addStretch();
    page->addLayout(middle, 2);
    page->addLayout(right, 2);

    // ---- handlers
    connect(lstAllField3_4, &QListWidget::itemClicked, this, [this] { lstAllField3_4Click(); });
    // Also follows moves made by keyboard or by code, which give no click.
    connect(lstAllField3_4, &QListWidget::currentRowChanged, this, [this] { UpdateReportPageButtons(); });
    // A double click is easily given twice; the field under the pointer
    // becomes a column once. ">" may still add a field a second time.
    connect(lstAllField3_4, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
        // Compares by field name, not by row, because the two lists have different orders and
        // lengths.
        const bool chosen = std::any_of(lstColumnList3_4.begin(), lstColumnList3_4.end(),
                                        [item](const TXQColumnInfo &c) { return c.FieldName == item->text(); });
        if (!chosen)
            btnAddField3_4Click();
    });
    connect(btnAddField3_4, &QPushButton::clicked, this, [this] { btnAddField3_4Click(); });
    connect(lstSelectedField3_4, &QListWidget::itemClicked, this, [this] { lstSelectedField3_4Click(); });
    connect(lstSelectedField3_4, &QListWidget::itemDoubleClicked, this, [this] { btnRemoveField3_4Click(); });
    connect(btnRemoveField3_4, &QPushButton::clicked, this, [this] { btnRemoveField3_4Click(); });
    // textChanged also fires on setText(). Treating the column as null while refreshing keeps
    // ShowColumn() from writing its own text back.
    connect(txtHeaderName3_4, &QLineEdit::textChanged, this, [this](const QString &t) {
        if (TXQColumnInfo *c = m_refreshing ? nullptr : SelectedColumn())
            c->ColumnHeaderName = t;
    });
    // The guard also protects precision: a width of 12.4 is shown as 12, and without it merely
    // selecting the column would store the 12.
    connect(seColumnWidth3_4, qOverload<int>(&QSpinBox::valueChanged), this, [this](int v) {
        if (TXQColumnInfo *c = m_refreshing ? nullptr : SelectedColumn())
            c->ColumnWidth = v;
    });
    connect(seColumnMargin3_4, qOverload<int>(&QSpinBox::valueChanged), this, [this](int v) {
        if (TXQColumnInfo *c = m_refreshing ? nullptr : SelectedColumn())
            c->ColumnMargin = v;
    });
    // Guarded for the same reason: the shown distance is rounded and clamped, and the stored one
    // must survive a refresh.
    connect(seHeaderDistance3_4, qOverload<int>(&QSpinBox::valueChanged), this, [this](int v) {
        if (!m_refreshing)
            PreviewInfo3_4.HeaderDistance = v;
    });
    // activated() reports only a choice by the user, so the setCurrentIndex() of a refresh needs
    // no guard.
    connect(cmbPaperSize3_4, qOverload<int>(&QComboBox::activated), this,
            [this](int i) { PreviewInfo3_4.PaperSize = static_cast<TXQPPaperSize>(i); });
    // One choice sets the alignment of the column's values and of its heading together.
    for (QRadioButton *b : {radLeft3_4_3, radCenter3_4_3, radRight3_4_3})
        connect(b, &QRadioButton::clicked, this, [this, b] {
            if (TXQColumnInfo *c = SelectedColumn())
                c->Alignment = c->ColumnHeaderAlignment = HintAlignment(b);
        });
    for (QRadioButton *b : {radLeft3_4_1, radCenter3_4_1, radRight3_4_1})
        connect(b, &QRadioButton::clicked, this, [this, b] { PreviewInfo3_4.HeaderAlignment = HintAlignment(b); });
    for (QRadioButton *b : {radLeft3_4_2, radCenter3_4_2, radRight3_4_2})
        connect(b, &QRadioButton::clicked, this, [this, b] { PreviewInfo3_4.FooterAlignment = HintAlignment(b); });
    connect(btnColumnFont3_4, &QPushButton::clicked, this, [this] { btnColumnFont3_4Click(); });
    connect(btnColumnHeaderFont3_4, &QPushButton::clicked, this, [this] { btnColumnHeaderFont3_4Click(); });
    connect(btnHeaderFont3_4, &QPushButton::clicked, this, [this] { btnHeaderFont3_4Click(); });
    connect(btnFooterFont3_4, &QPushButton::clicked, this, [this] { btnFooterFont3_4Click(); });
    // clicked() comes only from the user. A refresh that ticks the box therefore has to call
    // UpdateHeaderControls() itself, and the same holds for the footer.
    connect(cbHeaderVisible3_4, &QCheckBox::clicked, this, [this](bool on) {
        PreviewInfo3_4.HeaderVisible = on;
        UpdateHeaderControls();
    });
    connect(cbFooterVisible3_4, &QCheckBox::clicked, this, [this](bool on) {
        PreviewInfo3_4.FooterVisible = on;
        UpdateFooterControls();
    });
    connect(cbHeaderShowLine3_4, &QCheckBox::clicked, this, [this](bool on) { PreviewInfo3_4.HeaderShowLine = on; });
    connect(cbFooterShowLine3_4, &QCheckBox::clicked, this, [this](bool on) { PreviewInfo3_4.FooterShowLine = on; });
    connect(txtHeaderCaption3_4, &QLineEdit::textChanged, this, [this](const QString &t) {
        if (!m_refreshing)
            PreviewInfo3_4.HeaderCaption = t;
    });
    connect(txtFooterCaption3_4, &QLineEdit::textChanged, this, [this](const QString &t) {
        if (!m_refreshing)
            PreviewInfo3_4.FooterCaption = t;
    });
    connect(radHoriz3_4, &QRadioButton::clicked, this, [this] { PreviewInfo3_4.Orientation = XQPLandscape; });
    connect(radVert3_4, &QRadioButton::clicked, this, [this] { PreviewInfo3_4.Orientation = XQPPortrait; });
    connect(cbOddEven3_4, &QCheckBox::clicked, this, [this](bool on) { PreviewInfo3_4.isOddEvenBackColor = on; });
    connect(btnFSave, &QPushButton::clicked, this, [this] { btnFSaveClick(); });
    connect(btnFOpen, &QPushButton::clicked, this, [this] { btnFOpenClick(); });
    connect(btnPreview3_4, &QPushButton::clicked, this, [this] { btnPreview3_4Click(); });
}

// ---- opening, settings and the controls ----------------------------------------------

void TDataReportPage::PageOpened(const QStringList &memberFields, int selectMode)
{
    m_fields = memberFields;
    lstAllField3_4->clear();
    lstAllField3_4->addItems(memberFields);
    // A mode outside this span leaves the range as the user last set it.
    if (selectMode >= kRangeSelected && selectMode <= kRangeAll)
        SetRange(selectMode);
    // Settings return to their defaults on each opening, but the chosen columns are not cleared:
    // the refresh lists them again from lstColumnList3_4.
    SetDefaultPreviewInfo();
    RefreshReportControls();
}

// The counterpart of ApplyReportRange(). An unknown mode checks nothing new, and the button group
// unchecks the previous choice.
void TDataReportPage::SetRange(int selectMode)
{
    if (selectMode == kRangeSelected)
        radSelectMember3_4->setChecked(true);
    else if (selectMode == kRangeCurrentGroup)
        radCurrGRMember3_4->setChecked(true);
    else if (selectMode == kRangeAll)
        radAllGRMember3_4->setChecked(true);
    else if (selectMode == kRangeSelectedGroups)
        radSelectGRMember3_4->setChecked(true);
}

// Resets the settings but not the columns. The "::" is needed because this member hides the free
// function of the same name.
void TDataReportPage::SetDefaultPreviewInfo()
{
    ::SetDefaultPreviewInfo(PreviewInfo3_4);
}

// Empties the columns and their visible list together. With no column left, the editors, Preview
// and Save are then disabled.
void TDataReportPage::ClearReportColumns()
{
    lstColumnList3_4.clear();
    lstSelectedField3_4->clear();
    UpdateReportPageButtons();
    UpdateColumnCountButtons();
}

// Shows the stored settings and columns in the controls. Call it after anything replaces them as a
// whole, such as loading a template.
void TDataReportPage::RefreshReportControls()
{
    const TXQPreviewInfo &p = PreviewInfo3_4;
    {
        // This blocks only signals of the page itself. The child controls still emit theirs, which
        // is why m_refreshing is needed as well.
        const QSignalBlocker guard(this);
        m_refreshing = true;
        cbHeaderVisible3_4->setChecked(p.HeaderVisible);
        txtHeaderCaption3_4->setText(p.HeaderCaption);
        cbHeaderShowLine3_4->setChecked(p.HeaderShowLine);
        ShowAlignment(p.HeaderAlignment, radLeft3_4_1, radCenter3_4_1, radRight3_4_1);
        seHeaderDistance3_4->setValue(ShownLength(p.HeaderDistance));
        cbFooterVisible3_4->setChecked(p.FooterVisible);
        txtFooterCaption3_4->setText(p.FooterCaption);
        cbFooterShowLine3_4->setChecked(p.FooterShowLine);
        ShowAlignment(p.FooterAlignment, radLeft3_4_2, radCenter3_4_2, radRight3_4_2);
        // A paper size beyond the list shows as no choice; the stored value is left as it is.
        cmbPaperSize3_4->setCurrentIndex(p.PaperSize < cmbPaperSize3_4->count() ? int(p.PaperSize) : -1);
        (p.Orientation == XQPLandscape ? radHoriz3_4 : radVert3_4)->setChecked(true);
        cbOddEven3_4->setChecked(p.isOddEvenBackColor);
        lstSelectedField3_4->clear();
        for (const TXQColumnInfo &c : lstColumnList3_4)
            lstSelectedField3_4->addItem(c.FieldName);
        m_refreshing = false;
    }
    // Done after the guarded block, because ShowColumn() sets and clears m_refreshing itself. The
    // click handler is called by hand, since setCurrentRow() emits no itemClicked().
    if (!lstColumnList3_4.empty()) {
        lstSelectedField3_4->setCurrentRow(0);
        lstSelectedField3_4Click();
    }
    // These read the check boxes, so they must come after the boxes have been set.
    UpdateHeaderControls();
    UpdateFooterControls();
    UpdateReportPageButtons();
    UpdateColumnCountButtons();
}

// Call this after any change of selection in either list. ">" needs a current field; "<" and the
// column editors need a selected column.
void TDataReportPage::UpdateReportPageButtons()
{
    btnAddField3_4->setEnabled(lstAllField3_4->currentRow() >= 0);
    const bool column = SelectedColumn() != nullptr;
    btnRemoveField3_4->setEnabled(column);
    EnableColumnEditors(column);
}

// Depends on the number of columns, not on the selection: a report without columns can be neither
// previewed nor saved.
void TDataReportPage::UpdateColumnCountButtons()
{
    const bool any = !lstColumnList3_4.empty();
    btnPreview3_4->setEnabled(any);
    btnFSave->setEnabled(any);
}

void TDataReportPage::EnableColumnEditors(bool Value)
{
    // The heading font button is left out on purpose of this list's rule: that font belongs to the
    // whole report and can be set with no column selected.
    for (QWidget *w : std::initializer_list<QWidget *>{btnColumnFont3_4, radLeft3_4_3, radCenter3_4_3, radRight3_4_3,
                                                       seColumnWidth3_4, seColumnMargin3_4})
        w->setEnabled(Value);
    PaintEnabled(txtHeaderName3_4, Value);
}

// Switching the header off only disables its controls. Caption, font and the rest stay in
// PreviewInfo3_4 and are there when it is switched on again.
void TDataReportPage::UpdateHeaderControls()
{
    const bool on = cbHeaderVisible3_4->isChecked();
    for (QWidget *w : std::initializer_list<QWidget *>{btnHeaderFont3_4, cbHeaderShowLine3_4, radLeft3_4_1,
                                                       radCenter3_4_1, radRight3_4_1, seHeaderDistance3_4})
        w->setEnabled(on);
    PaintEnabled(txtHeaderCaption3_4, on);
}

// Works as for the header, except that the footer has no distance box.
void TDataReportPage::UpdateFooterControls()
{
    const bool on = cbFooterVisible3_4->isChecked();
    for (QWidget *w : std::initializer_list<QWidget *>{btnFooterFont3_4, cbFooterShowLine3_4, radLeft3_4_2,
                                                       radCenter3_4_2, radRight3_4_2})
        w->setEnabled(on);
    PaintEnabled(txtFooterCaption3_4, on);
}

// ---- columns -------------------------------------------------------------------------

TXQColumnInfo *TDataReportPage::SelectedColumn()
{
    // Returns a pointer into lstColumnList3_4, or null without a selection. Do not keep it across
    // adding or removing a column, which can move the entries.
    const int row = lstSelectedField3_4->currentRow();
    // A list can have a current row that is not selected, and that counts as no column. The size
    // test keeps the index valid should the two lists differ.
    if (row < 0 || row >= static_cast<int>(lstColumnList3_4.size())
        || !lstSelectedField3_4->item(row)->isSelected())
        return nullptr;
    return &lstColumnList3_4[size_t(row)];
}

// Appends to both lists, so the new column has the same number in each. A field may occur more
// than once, and the selection does not move to the new column.
void TDataReportPage::AddReportColumn(const QString &fieldName)
{
    lstSelectedField3_4->addItem(fieldName);
    lstColumnList3_4.push_back(DefaultColumnInfo(fieldName));
    UpdateColumnCountButtons();
}

void TDataReportPage::RemoveReportColumn(int index)
{
    if (index < 0 || index >= static_cast<int>(lstColumnList3_4.size()))
        return;
    // takeItem() hands the item over to the caller, so it has to be deleted here. Erasing the same
    // index next keeps the rows matched.
    delete lstSelectedField3_4->takeItem(index);
    lstColumnList3_4.erase(lstColumnList3_4.begin() + index);
    UpdateColumnCountButtons();
}

// Shows one column in the editors without storing anything. It clears m_refreshing at the end, so
// calling it inside another guarded block would end that guard early.
void TDataReportPage::ShowColumn(const TXQColumnInfo &c)
{
    m_refreshing = true;
    txtHeaderName3_4->setText(c.ColumnHeaderName);
    seColumnWidth3_4->setValue(ShownLength(c.ColumnWidth));
    seColumnMargin3_4->setValue(ShownLength(c.ColumnMargin));
    ShowAlignment(c.Alignment, radLeft3_4_3, radCenter3_4_3, radRight3_4_3);
    m_refreshing = false;
}

void TDataReportPage::lstAllField3_4Click()
{
    UpdateReportPageButtons();
}

void TDataReportPage::btnAddField3_4Click()
{
    const int row = lstAllField3_4->currentRow();
    // The current field must also be selected; after the last field was added, neither holds and
    // nothing more is added.
    if (row < 0 || !lstAllField3_4->item(row)->isSelected())
        return;
    AddReportColumn(lstAllField3_4->item(row)->text());
    // The selection moves on to the next field; after the last, none.
    if (row + 1 < lstAllField3_4->count()) {
        // Pressing ">" repeatedly thus adds the fields in order. With three fields, adding row 1
        // moves to row 2, and adding row 2 leaves no selection.
        lstAllField3_4->setCurrentRow(row + 1);
    } else {
        lstAllField3_4->setCurrentRow(-1);
        lstAllField3_4->clearSelection();
    }
    UpdateReportPageButtons();
}

void TDataReportPage::lstSelectedField3_4Click()
{
    if (TXQColumnInfo *c = SelectedColumn())
        ShowColumn(*c);
    UpdateReportPageButtons();
}

void TDataReportPage::btnRemoveField3_4Click()
{
    if (!SelectedColumn())
        return;
    // The row is read before the removal, because taking the item out can change the current row.
    const int row = lstSelectedField3_4->currentRow();
    RemoveReportColumn(row);
    const int count = lstSelectedField3_4->count();
    if (count > 0) {
        // The column that moved up into the gap is selected, or the new last one. Removing row 3
        // of four leaves 3, so min(3, 2) selects row 2; removing row 1 selects row 1 again.
        lstSelectedField3_4->setCurrentRow(std::min(row, count - 1));
        lstSelectedField3_4Click();
    } else {
        lstSelectedField3_4->setCurrentRow(-1);
        UpdateReportPageButtons();
    }
}

// ---- fonts ---------------------------------------------------------------------------

bool TDataReportPage::RunFontDialog(TXQReportFont &font)
{
    QFont initial(font.Name);
    // QFont needs a point size above zero, so a stored size of 0 or less opens the dialog at 1.
    initial.setPointSize(std::max(1, font.Size));
    // Style is a set of bits: 1 bold, 2 italic, 4 underline, 8 strikeout. Bold with underline is 1
    // + 4 = 5.
    initial.setBold(font.Style & 1);
    initial.setItalic(font.Style & 2);
    initial.setUnderline(font.Style & 4);
    initial.setStrikeOut(font.Style & 8);
    QFontDialog dlgFont(initial, this);
    dlgFont.setOption(QFontDialog::DontUseNativeDialog);
    // Cancelling here leaves the font untouched and skips the colour question.
    if (ModalRunner::Current().RunDialog(dlgFont) != QDialog::Accepted)
        return false;
    const QFont chosen = dlgFont.currentFont();
    font.Name = chosen.family();
    // pointSize() is -1 for a font sized in pixels; the old size is then kept.
    if (chosen.pointSize() > 0)
        font.Size = chosen.pointSize();
    // Rebuilt from the four flags alone, so other bits in the old value do not survive.
    font.Style = (chosen.bold() ? 1 : 0) | (chosen.italic() ? 2 : 0) | (chosen.underline() ? 4 : 0)
                 | (chosen.strikeOut() ? 8 : 0);
    // Qt's font dialog has no colour: the colour is asked next.
    QColorDialog dlgColor(ToQColor(font.Color), this);
    dlgColor.setOption(QColorDialog::DontUseNativeDialog);
    // Cancelling the colour keeps the old colour but not the old font: the choices above are
    // already stored, and the result is still true.
    if (ModalRunner::Current().RunDialog(dlgColor) == QDialog::Accepted)
        font.Color = ToTColor(dlgColor.currentColor());
    return true;
}

void TDataReportPage::btnColumnFont3_4Click()
{
    // The pointer stays good during the dialogs because they run modally, and nothing here adds or
    // removes a column meanwhile.
    if (TXQColumnInfo *c = SelectedColumn())
        RunFontDialog(c->Font);
}

void TDataReportPage::btnColumnHeaderFont3_4Click()
{
    // This font is shared by all column headings, so no selected column is needed.
    RunFontDialog(PreviewInfo3_4.ColumnHeaderFont);
}

void TDataReportPage::btnHeaderFont3_4Click()
{
    RunFontDialog(PreviewInfo3_4.HeaderFont);
}

void TDataReportPage::btnFooterFont3_4Click()
{
    RunFontDialog(PreviewInfo3_4.FooterFont);
}

// ---- template files ------------------------------------------------------------------

QString TDataReportPage::AskTemplateFile(bool save)
{
    const QString filter = QStringLiteral("Report Template File(*.dgp)");
    const QString suffix = QStringLiteral("dgp");
    // Both callers take an empty name to mean that no file was chosen.
    return save ? ChooseSaveFile(this, QString(), Folder, filter, suffix)
                : ChooseExistingFile(this, QString(), Folder, filter, QString(), suffix);
}

bool TDataReportPage::SaveReportTemplate(const QString &fileName)
{
    QString error;
    // The "::" selects the free function; the member of this name would otherwise be found first.
    const bool ok = ::SaveReportTemplate(fileName, PreviewInfo3_4, lstColumnList3_4, &error);
    // Any error text ends the save as failed, before the check for columns that do not fit.
    if (!error.isEmpty()) {
        MsgError(this, error);
        return false;
    }
    // A column the file cannot hold would load as an empty one: it is named
    // now rather than found missing in a later report.
    const TTemplateLosses losses = ReportTemplateLosses(lstColumnList3_4);
    // Losses only bring a warning; the result remains that of the write.
    if (losses.Any())
        MsgWarning(this, ReportTemplateLossText(losses));
    return ok;
}

bool TDataReportPage::LoadReportTemplate(const QString &fileName)
{
    QString error;
    // Reads straight into the live settings and columns. The controls are not touched here, so the
    // caller has to refresh them.
    const bool ok = ::LoadReportTemplate(fileName, PreviewInfo3_4, lstColumnList3_4, &error);
    if (!error.isEmpty())
        MsgError(this, error);
    return ok;
}

void TDataReportPage::btnFSaveClick()
{
    const QString file = AskTemplateFile(true);
    if (file.isEmpty() || lstColumnList3_4.empty())
        return;
    SaveReportTemplate(file);
}

void TDataReportPage::btnFOpenClick()
{
    const QString file = AskTemplateFile(false);
    if (file.isEmpty())
        return;
    LoadReportTemplate(file);
    // Runs even when loading failed, so that the controls match whatever the settings and columns
    // now hold.
    RefreshReportControls();
}

// ---- the report ----------------------------------------------------------------------

int TDataReportPage::ApplyReportRange() const
{
    // The buttons are exclusive, so if none of the first three is checked, the fourth is meant.
    if (radSelectMember3_4->isChecked())
        return kRangeSelected;
    if (radCurrGRMember3_4->isChecked())
        return kRangeCurrentGroup;
    if (radAllGRMember3_4->isChecked())
        return kRangeAll;
    return kRangeSelectedGroups;
}

TReportRun TDataReportPage::DrawReport(TXQPPreview &Preview, bool isSinglePage)
{
    // The field names go to MakeRows in column order, with a field repeated if it was added twice.
    QStringList wanted;
    for (const TXQColumnInfo &c : lstColumnList3_4)
        wanted << c.FieldName;
    // MakeRows may be unset or may return null. The empty row source below then takes its place,
    // and the drawing code always gets a valid reference.
    std::unique_ptr<IReportRows> rows = MakeRows ? MakeRows(ApplyReportRange(), wanted) : nullptr;
    struct NoRows : IReportRows {
        int Count() const override { return 0; }
        bool HasField(const QString &) const override { return false; }
        QString Value(int, const QString &) const override { return {}; }
    } none;
    // Shown without blocking, since the drawing runs in this same call; the window goes away when
    // the method returns.
    TfrmDataPrintProg progress(window());
    progress.show();
    const TReportRun run = ::DrawReport(Preview.Document(), PreviewInfo3_4, lstColumnList3_4, rows ? *rows : none,
                                        isSinglePage, [&](int page, int recNo, int total) {
                                            // Drawing keeps the event loop from running, so events
                                            // are handled here on each report of progress. This
                                            // lets the window repaint and take an abort click.
                                            QApplication::processEvents();
                                            progress.SetProgress(page, recNo, total);
                                            // Called once the new progress is shown and before
                                            // isAborted is read, so an abort made in this callback
                                            // counts at once.
                                            if (OnProgress)
                                                OnProgress(progress);
                                            return progress.isAborted;
                                        });
    // The preview is brought up to date after the document is drawn, aborted or not, and then
    // starts at the first page.
    Preview.UpdatePreview();
    Preview.FirstPage();
    return run;
}

void TDataReportPage::btnPreview3_4Click()
{
    // Repeats the rule that disables the button, in case the method is reached another way.
    if (lstColumnList3_4.empty())
        return;
    TfrmDataPreview preview(window());
    // The first drawing is finished before the dialog opens and stops at one page if that option
    // is ticked.
    DrawReport(*preview.xqDataPreview, cbSinglePage3_4->isChecked());
    // A rebuild always draws every page, whatever the option says. Capturing this is fine because
    // the preview is local and runs modally within this call.
    preview.RebuildAll = [this](TXQPPreview &p) { DrawReport(p, false); };
    preview.BeforePrint = [this] {
        window()->raise();
        window()->activateWindow();
    };
    ModalRunner::Current().RunDialog(preview);
}
