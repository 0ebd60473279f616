/*
 * Runs the dialog that edits one catalogue product at a time. The values live in m_edit, with
 * lengths in millimetres, and the controls show them: ProductChanged loads the selection's current
 * product, an edit handler writes one value back and calls Changed to refresh preview, status line
 * and save button, and Save writes m_edit to the database and lets the selection re-read its rows.
 * While UnitChanging is true, handlers that test it ignore signals raised by filling the controls,
 * so it must be set before filling and cleared after. Changing product, editing a list table and
 * closing go through AskToSave first.
 */
#include "frm_ModifySheet.h"

#include "FileChooser.h"
#include "ModalRunner.h"
#include "XQDPvSheet.h"
#include "frm_ModifyTA.h"
#include "frm_SelectSheet.h"
#include "uCommon.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QSqlQuery>
#include <QTabWidget>
#include <memory>

namespace {

// Compared with the paper code to decide whether width and height may be typed, so it must match
// the SHET_CODE text exactly.
const QString kCustomPaper = QStringLiteral("사용자 정의");
const QString kSaveQuestion = QStringLiteral("수정된 값이 저장되지 않았습니다. 저장하시겠습니까?");

QColor ColourOf(TColor c)
{
    // TColor keeps red in the low byte.
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

// The reverse of ColourOf, dropping alpha: red 255, green 128, blue 0 gives 255 + 128 * 256 =
// 33023.
TColor TColorOf(const QColor &c)
{
    return static_cast<TColor>(c.red() | (c.green() << 8) | (c.blue() << 16));
}

QString FieldText(const QSqlRecord &r, const char *name)
{
    return r.value(QLatin1String(name)).toString();
}

// A number box that tells the user when a value typed is past its range,
// instead of keeping the last value it took without a word.
template <class Box> class TToldRangeBox : public Box {
public:
    using Box::Box;

protected:
    // Only notes the refusal, because the check runs in the middle of handling a key;
    // keyPressEvent shows the message once the key is dealt with. In a box from 0 to 1000, typing
    // 1001 sets the flag, while letters are refused without a message.
    QValidator::State validate(QString &input, int &pos) const override
    {
        const QValidator::State state = Box::validate(input, pos);
        if (state == QValidator::Invalid) {
            bool ok = false;
            // Parses with the box's own locale, so the decimal sign is the one the user types
            // there.
            const double v = this->locale().toDouble(input.trimmed(), &ok);
            if (ok && (v < this->minimum() || v > this->maximum()))
                m_pastRange = true;
        }
        return state;
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        // The check also runs outside key presses, so a flag left over from such a run must not be
        // blamed on this key.
        m_pastRange = false;
        Box::keyPressEvent(event);
        if (!m_pastRange)
            return;
        m_pastRange = false;
        MsgWarning(this, RangeText(this->minimum(), this->maximum()));
    }

private:
    // Mutable because validate is const and still has to leave its finding here.
    mutable bool m_pastRange = false;
};

} // namespace

QString RangeText(double minimum, double maximum)
{
    return QStringLiteral("%1에서 %2 사이의 값을 입력하세요.").arg(minimum).arg(maximum);
}

// Empty for 999999, which stands for no product.
QString ProductStatusText(const TProductEdit &e)
{
    if (e.LABL_NOXX == 999999)
        return {};
    // Labels that do not fit on their sheet have no size to show: the line
    // says what is wrong, as a save would.
    const QString why = CheckProductEdit(e);
    if (!why.isEmpty())
        return why;
    // The editor holds no label size for an ordinary product; it has to be worked out from the
    // sheet description.
    const TXQSheetInfo s = SheetInfoOfEdit(e);
    return QStringLiteral("%1 (용지: %2 [%3 x %4 ㎜], 라벨: %5 x %6 ㎜,  라벨수: %7개)")
        .arg(e.description, e.sheetCode, FormatSheetNumber(e.sheetWidth, 1), FormatSheetNumber(e.sheetHeight, 1),
             FormatSheetNumber(LabelWidthOf(s), 2), FormatSheetNumber(LabelHeightOf(s), 2))
        .arg(e.rows * e.cols);
}

TfrmModifySheet::TfrmModifySheet(Tfrm_SelectSheet &selection, QWidget *parent)
    : QDialog(parent), m_selection(selection)
{
    setObjectName(QStringLiteral("frmModifySheet"));
    setWindowTitle(QStringLiteral("라벨편집"));
    setFixedSize(602, 554);
    BuildControls();
    // Set before anything is filled, so that the first load does not count as an edit.
    // ProductChanged clears it at its end.
    UnitChanging = true;
    FillLookups();
    ProductChanged();
}

// Places every control at fixed coordinates and connects its handler. The connections at the end
// come after the initial check marks and ranges are set, so building does not run those handlers.
void TfrmModifySheet::BuildControls()
{
    auto label = [](QWidget *parent, const QString &text, int x, int y, int w = 70) {
        auto *l = new QLabel(text, parent);
        l->setGeometry(x, y, w, 20);
        return l;
    };
    auto combo = [](QWidget *parent, const char *name, int x, int y, int w, const QStringList &items = {}) {
        auto *c = new QComboBox(parent);
        c->setObjectName(QLatin1String(name));
        c->setGeometry(x, y, w, 22);
        c->addItems(items);
        return c;
    };
    // Each length box is tied either to a member of m_edit through field or to a "/"-list of the
    // parts through list, and the other pointer stays null. ShowLengths, ShowPart and LengthEdited
    // work from that pair, so a new length box needs only a call here and no handler of its own.
    auto length = [this](QWidget *parent, const char *name, int x, int y, int decimals,
                         long double TProductEdit::*field, QString TXQMixLBLInfo::*list = nullptr) {
        auto *s = new TToldRangeBox<QDoubleSpinBox>(parent);
        s->setObjectName(QLatin1String(name));
        s->setGeometry(x, y, 96, 22);
        s->setDecimals(decimals);
        // The limits apply to the number shown, so they mean millimetres or inches depending on
        // the unit chosen.
        s->setRange(0, 1000);
        m_lengths.push_back({s, field, list});
        // Copied so that the handler holds its own pair; a reference into m_lengths could dangle
        // once the container grows.
        const TLengthBox b = m_lengths.back();
        connect(s, &QDoubleSpinBox::valueChanged, this, [this, b] { LengthEdited(b); });
        return s;
    };
    // The hole boxes of both tabs, each beside its caption: left and top
    // after the shape box, width and height below them.
    auto placeHoleBoxes = [&label](QWidget *frame, QDoubleSpinBox *left, QDoubleSpinBox *top, QDoubleSpinBox *width,
                                   QDoubleSpinBox *height) {
        const struct {
            const char *caption;
            QDoubleSpinBox *box;
            int x, y;
        } places[] = {{"왼쪽:", left, 134, 20}, {"상단:", top, 254, 20}, {"폭:", width, 134, 46}, {"높이:", height, 254, 46}};
        for (const auto &p : places) {
            label(frame, QString::fromUtf8(p.caption), p.x, p.y, 34);
            p.box->setGeometry(p.x + 34, p.y, 80, 22);
        }
    };
    auto whole = [](QWidget *parent, const char *name, int x, int y) {
        auto *s = new TToldRangeBox<QSpinBox>(parent);
        s->setObjectName(QLatin1String(name));
        s->setGeometry(x, y, 70, 22);
        // Starting at 1 keeps the count of labels from ever being zero.
        s->setRange(1, 100);
        return s;
    };
    // The button passes itself on, which is how ChooseColour tells the sheet colour from the label
    // colour.
    auto swatch = [this](QWidget *parent, const char *name, int x, int y) {
        auto *b = new QPushButton(parent);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(x, y, 60, 22);
        connect(b, &QPushButton::clicked, this, [this, b] { ChooseColour(b); });
        return b;
    };
    auto check = [](QWidget *parent, const char *name, const QString &text, int x, int y) {
        auto *c = new QCheckBox(text, parent);
        c->setObjectName(QLatin1String(name));
        c->setGeometry(x, y, 150, 20);
        return c;
    };

    label(this, QStringLiteral("제품 구분"), 8, 8);
    dblCompName = combo(this, "dblCompName", 78, 8, 96);
    label(this, QStringLiteral("제품 유형"), 8, 34);
    dblTypeName = combo(this, "dblTypeName", 78, 34, 96);
    label(this, QStringLiteral("제품 코드"), 8, 60);
    dblLablName = combo(this, "dblLablName", 78, 60, 96);
    label(this, QStringLiteral("제품 설명"), 8, 86);
    edLabelDesc = new QLineEdit(this);
    edLabelDesc->setObjectName(QStringLiteral("edLabelDesc"));
    edLabelDesc->setGeometry(78, 86, 120, 22);
    // The level numbers are those ModifyTable expects: 0 makers, 1 types, 2 products.
    auto tableButton = [this](const char *name, int y, int level) {
        auto *b = new QPushButton(QStringLiteral("..."), this);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(176, y, 22, 22);
        connect(b, &QPushButton::clicked, this, [this, level] { ModifyTable(level); });
        return b;
    };
    sbModifyTA110 = tableButton("sbModifyTA110", 8, 0);
    sbModifyTA120 = tableButton("sbModifyTA120", 34, 1);
    sbModifyTA130 = tableButton("sbModifyTA130", 60, 2);

    auto *sheet = new QGroupBox(QStringLiteral("용지"), this);
    sheet->setGeometry(206, 4, 190, 132);
    label(sheet, QStringLiteral("용지구분"), 8, 20);
    dblShetCode = combo(sheet, "dblShetCode", 80, 20, 100);
    label(sheet, QStringLiteral("너비"), 8, 46);
    seSheetWidth = length(sheet, "seSheetWidth", 80, 46, 6, &TProductEdit::sheetWidth);
    label(sheet, QStringLiteral("높이"), 8, 72);
    seSheetHeight = length(sheet, "seSheetHeight", 80, 72, 6, &TProductEdit::sheetHeight);
    label(sheet, QStringLiteral("용지 색상"), 8, 98);
    SheetColorPanel = swatch(sheet, "SheetColorPanel", 80, 98);

    auto *unit = new QGroupBox(QStringLiteral("단위"), this);
    unit->setGeometry(8, 112, 190, 50);
    cbUnit = combo(unit, "cbUnit", 8, 20, 170, {QStringLiteral("밀리미터(MM)"), QStringLiteral("인치(Inch)")});

    pgLabel = new QTabWidget(this);
    pgLabel->setObjectName(QStringLiteral("pgLabel"));
    pgLabel->setGeometry(8, 166, 388, 352);
    auto *plain = new QWidget;
    auto *mixed = new QWidget;
    // The order of the tabs matters: ProductChanged selects them by index, 0 for an ordinary
    // product and 1 for a mixed one.
    pgLabel->addTab(plain, QStringLiteral("일반"));
    pgLabel->addTab(mixed, QStringLiteral("복합"));

    auto *lab = new QGroupBox(QStringLiteral("라벨"), plain);
    lab->setGeometry(4, 4, 376, 100);
    label(lab, QStringLiteral("가로 개수"), 8, 20);
    // In this catalogue rows counts the labels across and cols the labels down, as the captions
    // say; distRows is likewise the horizontal gap and distCols the vertical one.
    seLabelRows = whole(lab, "seLabelRows", 78, 20);
    label(lab, QStringLiteral("세로 개수"), 8, 46);
    seLabelCols = whole(lab, "seLabelCols", 78, 46);
    label(lab, QStringLiteral("라벨 색상"), 8, 72);
    LabelColorPanel = swatch(lab, "LabelColorPanel", 78, 72);
    label(lab, QStringLiteral("라벨 모양"), 156, 20);
    // The order is fixed by the stored codes: the label type is the item index plus 1, so the
    // third item is picture type 3.
    cbLabelStyle = combo(lab, "cbLabelStyle", 226, 20, 140,
                         {QStringLiteral("사각형"), QStringLiteral("원"), QStringLiteral("그림파일")});
    cbImageGubun = check(lab, "cbImageGubun", QStringLiteral("외부파일로 존재"), 156, 46);
    cbImageGubun->setChecked(true);
    // Shows whether the picture is an external file, but the user cannot change it here.
    cbImageGubun->setEnabled(false);
    feImagePath = new QLineEdit(lab);
    feImagePath->setObjectName(QStringLiteral("feImagePath"));
    feImagePath->setGeometry(270, 46, 74, 22);
    feImagePathButton = new QPushButton(QStringLiteral("..."), lab);
    feImagePathButton->setObjectName(QStringLiteral("feImagePathButton"));
    feImagePathButton->setGeometry(344, 46, 22, 22);
    connect(feImagePathButton, &QPushButton::clicked, this, [this] { ChoosePicture(); });
    cbColorEqual = check(lab, "cbColorEqual", QStringLiteral("라벨색과 용지색이 동일"), 156, 72);
    cbColorEqual->setChecked(true);

    auto *pos = new QGroupBox(QStringLiteral("위치"), plain);
    pos->setGeometry(4, 108, 376, 126);
    label(pos, QStringLiteral("왼쪽여백"), 8, 20);
    seLeftMargin = length(pos, "seLeftMargin", 78, 20, 6, &TProductEdit::marginLeft);
    label(pos, QStringLiteral("오른쪽여백"), 190, 20);
    seRightMargin = length(pos, "seRightMargin", 270, 20, 6, &TProductEdit::marginRight);
    label(pos, QStringLiteral("상단여백"), 8, 46);
    seTopMargin = length(pos, "seTopMargin", 78, 46, 6, &TProductEdit::marginTop);
    label(pos, QStringLiteral("하단여백"), 190, 46);
    seBottomMargin = length(pos, "seBottomMargin", 270, 46, 6, &TProductEdit::marginBottom);
    label(pos, QStringLiteral("가로간격"), 8, 72);
    seDistRows = length(pos, "seDistRows", 78, 72, 6, &TProductEdit::distRows);
    label(pos, QStringLiteral("세로간격"), 190, 72);
    seDistCols = length(pos, "seDistCols", 270, 72, 6, &TProductEdit::distCols);
    label(pos, QStringLiteral("모서리폭"), 8, 98);
    seRoundWidth = length(pos, "seRoundWidth", 78, 98, 6, &TProductEdit::roundWidth);
    label(pos, QStringLiteral("모서리높이"), 190, 98);
    seRoundHeight = length(pos, "seRoundHeight", 270, 98, 6, &TProductEdit::roundHeight);

    auto *hole = new QGroupBox(QStringLiteral("라벨구멍"), plain);
    hole->setGeometry(4, 238, 376, 80);
    label(hole, QStringLiteral("모양:"), 8, 20, 40);
    // Here the item index is itself the stored hole type: 0 none, 1 rectangle, 2 ellipse.
    cbHoleStyle = combo(hole, "cbHoleStyle", 48, 20, 80,
                        {QStringLiteral("없슴"), QStringLiteral("사각형"), QStringLiteral("원")});
    // The position 0, 0 does not last: placeHoleBoxes sets the real geometry of all four boxes
    // below.
    seHoleLeft = length(hole, "seHoleLeft", 0, 0, 4, &TProductEdit::holeLeft);
    seHoleTop = length(hole, "seHoleTop", 0, 0, 4, &TProductEdit::holeTop);
    seHoleWidth = length(hole, "seHoleWidth", 0, 0, 4, &TProductEdit::holeWidth);
    seHoleHeight = length(hole, "seHoleHeight", 0, 0, 4, &TProductEdit::holeHeight);
    placeHoleBoxes(hole, seHoleLeft, seHoleTop, seHoleWidth, seHoleHeight);

    auto *labMX = new QGroupBox(QStringLiteral("라벨"), mixed);
    labMX->setGeometry(4, 4, 376, 100);
    label(labMX, QStringLiteral("라벨 수"), 8, 20);
    seLabelsMX = whole(labMX, "seLabelsMX", 78, 20);
    seLabelsMX->setEnabled(false); // the number of parts is not edited here
    label(labMX, QStringLiteral("선택된 라벨"), 8, 46);
    // Lists the parts as 1, 2, 3, while the index behind them, kept in mnCurrMixNo, counts from 0.
    cmbLabelMX = combo(labMX, "cmbLabelMX", 78, 46, 70);
    LabelColorPanelMX = swatch(labMX, "LabelColorPanelMX", 78, 72);
    label(labMX, QStringLiteral("라벨 색상"), 8, 72);
    label(labMX, QStringLiteral("라벨 모양"), 156, 20);
    cbLabelStyleMX = combo(labMX, "cbLabelStyleMX", 226, 20, 140, PartShapeItems());
    cbImageGubunMX = check(labMX, "cbImageGubunMX", QStringLiteral("외부파일로 존재"), 156, 46);
    cbImageGubunMX->setChecked(true);
    cbImageGubunMX->setEnabled(false);
    cbColorEqualMX = check(labMX, "cbColorEqualMX", QStringLiteral("라벨색과 용지색이 동일"), 156, 72);
    cbColorEqualMX->setChecked(true);

    auto *posMX = new QGroupBox(QStringLiteral("위치"), mixed);
    posMX->setGeometry(4, 108, 376, 100);
    label(posMX, QStringLiteral("왼쪽여백"), 8, 20);
    seLeftMarginMX = length(posMX, "seLeftMarginMX", 78, 20, 6, nullptr, &TXQMixLBLInfo::Left);
    label(posMX, QStringLiteral("라벨 넓이"), 190, 20);
    // Despite its name this box edits the width of the part, not a margin; in the same way
    // seBottomMarginMX edits its height.
    seRightMarginMX = length(posMX, "seRightMarginMX", 270, 20, 6, nullptr, &TXQMixLBLInfo::Width);
    label(posMX, QStringLiteral("상단여백"), 8, 46);
    seTopMarginMX = length(posMX, "seTopMarginMX", 78, 46, 6, nullptr, &TXQMixLBLInfo::Top);
    label(posMX, QStringLiteral("라벨 높이"), 190, 46);
    seBottomMarginMX = length(posMX, "seBottomMarginMX", 270, 46, 6, nullptr, &TXQMixLBLInfo::Height);
    label(posMX, QStringLiteral("모서리폭"), 8, 72);
    seRoundWidthMX = length(posMX, "seRoundWidthMX", 78, 72, 6, nullptr, &TXQMixLBLInfo::WRound);
    label(posMX, QStringLiteral("모서리높이"), 190, 72);
    seRoundHeightMX = length(posMX, "seRoundHeightMX", 270, 72, 6, nullptr, &TXQMixLBLInfo::HRound);

    auto *holeMX = new QGroupBox(QStringLiteral("라벨구멍"), mixed);
    holeMX->setGeometry(4, 212, 376, 80);
    label(holeMX, QStringLiteral("모양:"), 8, 20, 40);
    // Unlike the hole box of the other tab, the index is not the stored code: PartHoleCode and
    // PartHoleItem translate between the two.
    cbHoleStyleMX = combo(holeMX, "cbHoleStyleMX", 48, 20, 80, PartHoleItems());
    seHoleLeftMX = length(holeMX, "seHoleLeftMX", 0, 0, 4, nullptr, &TXQMixLBLInfo::HoleLeft);
    seHoleTopMX = length(holeMX, "seHoleTopMX", 0, 0, 4, nullptr, &TXQMixLBLInfo::HoleTop);
    seHoleWidthMX = length(holeMX, "seHoleWidthMX", 0, 0, 4, nullptr, &TXQMixLBLInfo::HoleWidth);
    seHoleHeightMX = length(holeMX, "seHoleHeightMX", 0, 0, 4, nullptr, &TXQMixLBLInfo::HoleHeight);
    placeHoleBoxes(holeMX, seHoleLeftMX, seHoleTopMX, seHoleWidthMX, seHoleHeightMX);

    PreviewSheet = new TXQPvSheet(this);
    PreviewSheet->setObjectName(QStringLiteral("PreviewSheet"));
    PreviewSheet->setGeometry(404, 8, 190, 476);

    btSave = new QPushButton(QStringLiteral("저장"), this);
    btSave->setObjectName(QStringLiteral("btSave"));
    btSave->setGeometry(404, 490, 90, 28);
    // The enabled state of this button is also the record of unsaved changes: Changed switches it
    // on, and AskToSave asks only while it is on.
    btSave->setEnabled(false);
    btClose = new QPushButton(QStringLiteral("닫기"), this);
    btClose->setObjectName(QStringLiteral("btClose"));
    btClose->setGeometry(504, 490, 90, 28);
    StatusBar = new QLabel(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setGeometry(0, 530, 602, 24);
    StatusBar->setFrameShape(QFrame::Panel);
    StatusBar->setFrameShadow(QFrame::Sunken);

    connect(btSave, &QPushButton::clicked, this, [this] { Save(); });
    // Needs no question of its own, since done asks about unsaved changes.
    connect(btClose, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(cbUnit, &QComboBox::currentIndexChanged, this, [this](int i) { SetInchUnit(i == 1); });
    // activated comes only from a choice by the user, so FillLookups setting the index does not
    // lead back here. The question must come before the catalogue moves, because Save writes the
    // product still loaded and then re-reads the rows around it.
    connect(dblCompName, &QComboBox::activated, this, [this](int i) {
        if (!AskToSave())
            return;
        m_selection.Catalogue().SetMakerRow(i);
        // ProductChanged fills the count and shape boxes before it raises the flag itself, so the
        // flag has to be up already.
        UnitChanging = true;
        ProductChanged();
    });
    connect(dblTypeName, &QComboBox::activated, this, [this](int i) {
        AskToSave();
        m_selection.Catalogue().SetTypeRow(i);
        UnitChanging = true;
        ProductChanged();
    });
    connect(dblLablName, &QComboBox::activated, this, [this](int i) {
        AskToSave();
        m_selection.Catalogue().SetProductRow(i);
        UnitChanging = true;
        ProductChanged();
    });
    // textEdited is sent for typing only, not for setText, so this handler needs no test of
    // UnitChanging.
    connect(edLabelDesc, &QLineEdit::textEdited, this, [this](const QString &t) {
        m_edit.description = t;
        Changed();
    });
    connect(seLabelRows, &QSpinBox::valueChanged, this, [this](int v) {
        if (UnitChanging)
            return;
        m_edit.rows = v;
        Changed();
    });
    connect(seLabelCols, &QSpinBox::valueChanged, this, [this](int v) {
        if (UnitChanging)
            return;
        m_edit.cols = v;
        Changed();
    });
    connect(cbLabelStyle, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (UnitChanging)
            return;
        m_edit.labelType = i + 1;
        Changed();
    });
    connect(cbHoleStyle, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (UnitChanging)
            return;
        m_edit.holeType = i;
        Changed();
    });
    connect(feImagePath, &QLineEdit::textEdited, this, [this](const QString &t) { PictureChanged(t); });
    // Ticking copies the label colour onto the sheet at once. Unticking changes no colour; it only
    // lets ChooseColour set the two apart from then on.
    connect(cbColorEqual, &QCheckBox::toggled, this, [this](bool on) {
        if (UnitChanging || !on)
            return;
        m_edit.sheetColor = m_edit.labelColor;
        Changed();
    });
    connect(cbColorEqualMX, &QCheckBox::toggled, this, [this](bool on) {
        if (UnitChanging || !on)
            return;
        m_edit.sheetColor = m_edit.labelColor;
        Changed();
    });
    connect(dblShetCode, &QComboBox::currentIndexChanged, this, [this] {
        if (!UnitChanging)
            PaperChanged();
    });
    // Choosing another part is no edit: its values are shown with the flag up, so nothing is
    // written back and the save button stays as it was. The index is -1 when the list is emptied.
    connect(cmbLabelMX, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (UnitChanging || i < 0)
            return;
        mnCurrMixNo = i;
        UnitChanging = true;
        ShowPart();
        UnitChanging = false;
    });
    connect(cbLabelStyleMX, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (UnitChanging)
            return;
        // The index goes through PartShapeCode because the circle, item 1, is stored as 3. Only
        // the item of the current part is exchanged.
        m_edit.parts.Style = ReplaceToken(mnCurrMixNo, m_edit.parts.Style, PartShapeCode(i), QLatin1Char('/'));
        Changed();
    });
    connect(cbHoleStyleMX, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (UnitChanging)
            return;
        m_edit.parts.HoleStyle =
            ReplaceToken(mnCurrMixNo, m_edit.parts.HoleStyle, PartHoleCode(i), QLatin1Char('/'));
        Changed();
    });
}

// Fills the three product boxes in the order of the catalogue's lists, so an item index is also a
// catalogue row and the handlers can pass it straight to the row setters. Signals are blocked
// while a box is emptied and refilled.
void TfrmModifySheet::FillLookups()
{
    const TSheetCatalogue &cat = m_selection.Catalogue();
    auto fill = [](QComboBox *box, const QVector<QSqlRecord> &rows, const char *field, int current) {
        const QSignalBlocker block(box);
        box->clear();
        for (const QSqlRecord &r : rows)
            box->addItem(FieldText(r, field));
        // Row -1 of an empty list leaves the box without a selection.
        box->setCurrentIndex(current);
    };
    fill(dblCompName, cat.Makers(), "COMP_NAME", cat.MakerRow());
    fill(dblTypeName, cat.Types(), "TYPE_NAME", cat.TypeRow());
    fill(dblLablName, cat.Products(), "LABL_NAME", cat.ProductRow());
    // Papers are read once, as this dialog does not change them. Each item carries its width and
    // height as a point, in millimetres, for PaperChanged to use.
    if (dblShetCode->count() == 0) {
        const QSignalBlocker block(dblShetCode);
        QSqlQuery q(m_selection.Catalogue().Database());
        if (q.exec(QStringLiteral("SELECT SHET_CODE, SHET_WIDT, SHET_HIGT FROM TA100 ORDER BY SHET_CODE")))
            while (q.next())
                dblShetCode->addItem(q.value(0).toString(), QVariant::fromValue(QPointF(q.value(1).toDouble(),
                                                                                          q.value(2).toDouble())));
    }
}

// Brings the whole dialog onto the selection's current product. Callers raise UnitChanging
// beforehand; it is lowered here once every control is filled.
void TfrmModifySheet::ProductChanged()
{
    const TSheetCatalogue &cat = m_selection.Catalogue();
    CURR_LABL_NOXX = 999999;
    if (cat.HasProduct())
        CURR_LABL_NOXX = cat.Products().at(cat.ProductRow()).value(QStringLiteral("LABL_NOXX")).toInt();
    FillLookups();
    LoadProduct();
    // Each part closes its item with a "/", so the slashes of one list give the number of parts:
    // "5/105.5/" means two.
    mnIsMix = m_edit.mixed ? int(m_edit.parts.Left.count(QLatin1Char('/'))) : 0;
    // Goes back to the first part before ShowLengths reads the lists, since the old number could
    // lie past the end of a shorter one. ShowLengths also enables the controls anew, as
    // LoadProduct did so with the previous part number.
    mnCurrMixNo = 0;
    pgLabel->setCurrentIndex(mnIsMix > 0 ? 1 : 0);
    {
        const QSignalBlocker block(cmbLabelMX);
        cmbLabelMX->clear();
        for (int i = 1; i <= mnIsMix; ++i)
            cmbLabelMX->addItem(QString::number(i));
        // The box starts at 1, so an ordinary product shows 1 there too.
        seLabelsMX->setValue(qMax(1, mnIsMix));
    }
    UnitChanging = true;
    ShowLengths();
    UpdatePreview();
    StatusBar->setText(ProductStatusText(m_edit));
    // Loading is no edit, so there is nothing to save yet.
    btSave->setEnabled(false);
    UnitChanging = false;
}

// Fills m_edit and the controls that show no length; the lengths follow in ShowLengths. When the
// row cannot be read, the dialog falls into the same state as without a product: default values
// and the number 999999, which disables both tabs.
void TfrmModifySheet::LoadProduct()
{
    if (CURR_LABL_NOXX == 999999 || !LoadProductEdit(m_selection.Catalogue().Database(), CURR_LABL_NOXX, m_edit)) {
        m_edit = TProductEdit();
        CURR_LABL_NOXX = 999999;
    }
    edLabelDesc->setText(m_edit.description);
    edLabelDesc->setCursorPosition(0); // a long description shows its start
    // A paper code that is not in the list gives -1 and leaves the box blank; m_edit keeps the
    // code.
    dblShetCode->setCurrentIndex(dblShetCode->findText(m_edit.sheetCode));
    seLabelRows->setValue(m_edit.rows);
    seLabelCols->setValue(m_edit.cols);
    // Types 1 to 3 become items 0 to 2, the reverse of the handler of this box.
    cbLabelStyle->setCurrentIndex(m_edit.labelType - 1);
    cbHoleStyle->setCurrentIndex(m_edit.holeType);
    // The path is shown for picture labels only, but m_edit keeps it for the other shapes too.
    feImagePath->setText(m_edit.labelType == 3 ? m_edit.picturePath : QString());
    cbImageGubun->setChecked(m_edit.externalPicture || CURR_LABL_NOXX == 999999);
    cbImageGubunMX->setChecked(cbImageGubun->isChecked());
    cbColorEqual->setChecked(m_edit.labelColor == m_edit.sheetColor);
    cbColorEqualMX->setChecked(m_edit.labelColor == m_edit.sheetColor);
    EnableControls();
}

// Works out every state anew from m_edit, the product number and the current part and changes no
// value, so it may be called at any time. It has to run after a change of shape, hole, paper or
// part.
void TfrmModifySheet::EnableControls()
{
    const bool product = CURR_LABL_NOXX != 999999;
    for (QWidget *w : {pgLabel->widget(0), pgLabel->widget(1)})
        w->setEnabled(product);
    dblShetCode->setEnabled(product);
    SheetColorPanel->setEnabled(product);
    // A listed paper brings its own size; only the custom paper lets the user type one.
    const bool custom = product && m_edit.sheetCode == kCustomPaper;
    seSheetWidth->setEnabled(custom);
    seSheetHeight->setEnabled(custom);
    // Only rectangles, type 1, have corners to round.
    seRoundWidth->setEnabled(m_edit.labelType == 1);
    seRoundHeight->setEnabled(m_edit.labelType == 1);
    feImagePath->setEnabled(m_edit.labelType == 3);
    for (QDoubleSpinBox *b : {seHoleLeft, seHoleTop, seHoleWidth, seHoleHeight})
        b->setEnabled(m_edit.holeType != 0);
    // Follows the hole of the current part alone, so the boxes can change state when another part
    // is chosen.
    const bool partHole = PartHoleItem(GetToken(mnCurrMixNo, m_edit.parts.HoleStyle, QLatin1Char('/'))) != 0;
    for (QDoubleSpinBox *b : {seHoleLeftMX, seHoleTopMX, seHoleWidthMX, seHoleHeightMX})
        b->setEnabled(partHole);
    PaintSwatches();
}

// Both label swatches show the same colour, because a product has one label colour whichever tab
// is used.
void TfrmModifySheet::PaintSwatches()
{
    auto paint = [](QPushButton *b, TColor c) {
        b->setStyleSheet(QStringLiteral("background-color: %1").arg(ColourOf(c).name()));
    };
    paint(SheetColorPanel, m_edit.sheetColor);
    paint(LabelColorPanel, m_edit.labelColor);
    paint(LabelColorPanelMX, m_edit.labelColor);
}

// Divides the stored millimetres by UnitConvert, so 50.8 mm shows as 2 in inches. Boxes tied to
// the part lists are left to ShowPart.
void TfrmModifySheet::ShowLengths()
{
    for (const TLengthBox &b : m_lengths) {
        // Without the block, the rounded number in the box could be taken for an edit: 10 mm shows
        // as 0.393701 inch, which would come back as 10.0000054 mm.
        const QSignalBlocker block(b.box);
        if (b.field)
            b.box->setValue(static_cast<double>(m_edit.*b.field / UnitConvert));
    }
    ShowPart();
}

// Shows the items of part mnCurrMixNo from all lists. Besides moving to another part, a change of
// unit also comes through here by way of ShowLengths.
void TfrmModifySheet::ShowPart()
{
    const TXQMixLBLInfo &m = m_edit.parts;
    for (const TLengthBox &b : m_lengths) {
        if (!b.list)
            continue;
        long double mm = 0;
        const QString item = GetToken(mnCurrMixNo, m.*b.list, QLatin1Char('/'));
        // A box whose item is empty keeps its value.
        if (!item.isEmpty() && MixItemToNumber(item, mm)) {
            const QSignalBlocker block(b.box);
            b.box->setValue(static_cast<double>(mm / UnitConvert));
        }
    }
    // Blocked so that showing a code never rewrites it: a stored 2 appears as the rectangle, item
    // 0, and would otherwise become 1.
    const QSignalBlocker b1(cbLabelStyleMX), b2(cbHoleStyleMX);
    cbLabelStyleMX->setCurrentIndex(PartShapeItem(GetToken(mnCurrMixNo, m.Style, QLatin1Char('/'))));
    cbHoleStyleMX->setCurrentIndex(PartHoleItem(GetToken(mnCurrMixNo, m.HoleStyle, QLatin1Char('/'))));
    EnableControls();
}

// The reverse of the division used for showing: 2 inches become 50.8 mm.
long double TfrmModifySheet::ToMm(double shown) const
{
    return static_cast<long double>(shown) * UnitConvert;
}

// The one handler of all length boxes. The number typed is turned into millimetres first, so
// m_edit never depends on the unit shown.
void TfrmModifySheet::LengthEdited(const TLengthBox &b)
{
    if (UnitChanging)
        return;
    const long double mm = ToMm(b.box->value());
    if (b.field)
        m_edit.*b.field = mm;
    else
        m_edit.parts.*b.list = ReplaceToken(mnCurrMixNo, m_edit.parts.*b.list, ListNumber(double(mm)), QLatin1Char('/'));
    Changed();
}

void TfrmModifySheet::PaperChanged()
{
    m_edit.sheetCode = dblShetCode->currentText();
    // The custom paper keeps the size of the paper before it as a starting point for typing.
    if (m_edit.sheetCode != kCustomPaper) {
        const QPointF size = dblShetCode->currentData().toPointF();
        m_edit.sheetWidth = size.x();
        m_edit.sheetHeight = size.y();
        UnitChanging = true;
        ShowLengths();
        // Must be lowered before Changed, which returns at once while the flag is up.
        UnitChanging = false;
    }
    Changed();
}

// Runs for every character typed, so most paths it sees on the way name no file yet. The path is
// stored in either case.
void TfrmModifySheet::PictureChanged(const QString &path)
{
    m_edit.picturePath = path;
    if (!QFileInfo::exists(path)) {
        // No picture to show: the preview loses it, the status line stays.
        UpdatePreview();
        btSave->setEnabled(true);
        return;
    }
    Changed();
}

void TfrmModifySheet::ChoosePicture()
{
    const QString file = ChooseExistingFile(
        this, QStringLiteral("그림파일 선택"), QCoreApplication::applicationDirPath(),
        QStringLiteral("Image File(*.bmp,*.emf,*.wmf) (*.bmp *.emf *.wmf);;All Files(*.*) (*)"),
        QStringLiteral("feImagePathDialog"));
    // An empty name means the user cancelled, and the old path stays.
    if (file.isEmpty())
        return;
    feImagePath->setText(file);
    // setText sends no textEdited, so the change has to be passed on by hand.
    PictureChanged(file);
}

// Opens the grid editor for one of the three tables, then re-reads the catalogue from that level
// down and loads the product again.
void TfrmModifySheet::ModifyTable(int level)
{
    // Pending edits have to be settled first, because the product is loaded afresh at the end and
    // would overwrite them.
    AskToSave();
    TSheetCatalogue &cat = m_selection.Catalogue();
    // Gives the key of the current row as parent of the rows to edit, or 0 when the list has no
    // current row.
    auto key = [](const QVector<QSqlRecord> &rows, int row, const char *column) {
        return row >= 0 && row < rows.size() ? rows.at(row).value(QLatin1String(column)).toInt() : 0;
    };
    QString name;
    {
        // Lives in a block of its own, so the editor is gone before the catalogue is read again;
        // only the name of its last row is carried out.
        std::unique_ptr<TfmModifyTable> editor;
        if (level == 0)
            editor = std::make_unique<TfmModifyTA110>(cat.Database(), cat.CompName(), this);
        else if (level == 1)
            editor = std::make_unique<TfmModifyTA120>(cat.Database(), key(cat.Makers(), cat.MakerRow(), "COMP_NOXX"),
                                                      cat.TypeName(), this);
        else
            editor = std::make_unique<TfmModifyTA130>(cat.Database(), key(cat.Types(), cat.TypeRow(), "TYPE_NOXX"),
                                                      cat.LablName(), this);
        ModalRunner::Current().RunDialog(*editor);
        name = editor->CurrentName();
    }
    // The list of the level is read anew and put on the row last current in
    // the grid editor; the levels above keep their rows.
    auto find = [](const QVector<QSqlRecord> &rows, const char *column, const QString &value) {
        for (int i = 0; i < rows.size(); ++i)
            if (rows.at(i).value(QLatin1String(column)).toString() == value)
                return i;
        return -1;
    };
    // Noted before any setter runs, since setting the maker puts the type back on its first row.
    const int maker = cat.MakerRow(), type = cat.TypeRow();
    if (level == 0) {
        cat.Open();
        const int row = cat.FindMaker(name, false);
        // A name that is no longer found, after a deletion for example, leaves the first row
        // current. The levels below do the same.
        if (row >= 0)
            cat.SetMakerRow(row);
    } else if (level == 1) {
        cat.SetMakerRow(maker);
        const int row = find(cat.Types(), "TYPE_NAME", name);
        if (row >= 0)
            cat.SetTypeRow(row);
    } else {
        cat.SetMakerRow(maker);
        // The types have just been read again, so the old row number is checked against the new
        // list.
        if (type >= 0 && type < cat.Types().size())
            cat.SetTypeRow(type);
        const int row = find(cat.Products(), "LABL_NAME", name);
        if (row >= 0)
            cat.SetProductRow(row);
    }
    UnitChanging = true;
    ProductChanged();
}

void TfrmModifySheet::ChooseColour(QPushButton *panel)
{
    // A reference into m_edit, so assigning to it below changes the product itself. Either label
    // swatch leads to labelColor.
    TColor &target = panel == SheetColorPanel ? m_edit.sheetColor : m_edit.labelColor;
    QColorDialog dialog(ColourOf(target), this);
    if (ModalRunner::Current().RunDialog(dialog) != QDialog::Accepted)
        return;
    const TColor chosen = TColorOf(dialog.selectedColor());
    // Picking the colour already in use is no edit and must not switch saving on.
    if (chosen == target)
        return;
    target = chosen;
    // Each tab has its own check box; the one on the tab that fits the product counts.
    const bool same = (mnIsMix > 0 ? cbColorEqualMX : cbColorEqual)->isChecked();
    // While the box is ticked, both colours follow the choice, whichever swatch was clicked.
    if (same)
        m_edit.sheetColor = m_edit.labelColor = chosen;
    Changed();
}

void TfrmModifySheet::UpdatePreview()
{
    PreviewSheet->SetSheetInfo(SheetInfoOfEdit(m_edit));
    PreviewSheet->update();
}

// The common last step of the edit handlers, called after m_edit holds the new value. It does
// nothing while the controls are being filled.
void TfrmModifySheet::Changed()
{
    if (UnitChanging)
        return;
    EnableControls();
    UpdatePreview();
    StatusBar->setText(ProductStatusText(m_edit));
    btSave->setEnabled(true);
}

// Changes only how lengths are shown: m_edit stays in millimetres, so switching back and forth
// loses no precision.
void TfrmModifySheet::SetInchUnit(bool inch)
{
    const bool saveWas = btSave->isEnabled();
    // One inch is 25.4 mm; in millimetres the factor 1 leaves the numbers as they are.
    UnitConvert = inch ? 25.4L : 1.0L;
    {
        // The handler of this box calls this very function, so its signal is held back.
        const QSignalBlocker block(cbUnit);
        cbUnit->setCurrentIndex(inch ? 1 : 0);
    }
    UnitChanging = true;
    ShowLengths();
    UnitChanging = false;
    // Restores the state from before: a change of unit is no edit, and edits still pending stay
    // pending.
    btSave->setEnabled(saveWas);
}

bool TfrmModifySheet::SaveEnabled() const
{
    return btSave->isEnabled();
}

bool TfrmModifySheet::Save()
{
    QString why;
    m_edit.LABL_NOXX = CURR_LABL_NOXX;
    // Keys loaded with the product are preferred, and those of the selection serve only when there
    // are none. Key n must name the row of part n, or the values would go to the wrong part.
    if (m_edit.mixed)
        m_edit.mixdNoxx = m_edit.mixdNoxx.isEmpty() ? m_selection.mstrMixdNoxx() : m_edit.mixdNoxx;
    const bool ok = CURR_LABL_NOXX != 999999 && SaveProductEdit(m_selection.Catalogue().Database(), m_edit, &why);
    if (!ok && CURR_LABL_NOXX != 999999) {
        // The two check texts tell the user what to correct, so they are shown as they are; any
        // other reason, such as a database error, is replaced by the general message.
        ShowMessageBox(this, why == kLabelOffSheet || why.contains(QStringLiteral("숫자가 아닙니다")) ? why : kSaveFailed,
                       QStringLiteral("주의"), TMsgButtons::OK, TMsgIcon::Warning);
        return false;
    }
    // The selection re-reads its product rows and stays on the product.
    TSheetCatalogue &cat = m_selection.Catalogue();
    // Noted first, because SetTypeRow moves to the first product.
    const int row = cat.ProductRow();
    if (cat.TypeRow() >= 0) {
        // Setting the same type again is what makes the catalogue query TA130 anew, so its rows
        // hold the saved values.
        cat.SetTypeRow(cat.TypeRow());
        if (row >= 0)
            cat.SetProductRow(row);
    }
    StatusBar->setText(ProductStatusText(m_edit));
    btSave->setEnabled(false);
    return ok;
}

bool TfrmModifySheet::AskToSave()
{
    // Nothing is asked when no edit is pending or before the dialog has been shown.
    if (!btSave->isEnabled() || !Showing)
        return true;
    const int answer =
        ShowMessageBox(this, kSaveQuestion, QStringLiteral("질의"), TMsgButtons::YesNo, TMsgIcon::Question);
    if (answer == mrYes)
        Save();
    btSave->setEnabled(false);
    return true;
}

// The close button, Esc and the window's own close control all end here, so this one place covers
// every way of leaving the dialog.
void TfrmModifySheet::done(int r)
{
    AskToSave();
    QDialog::done(r);
}

// From here on AskToSave may put its question on screen.
void TfrmModifySheet::showEvent(QShowEvent *e)
{
    Showing = true;
    QDialog::showEvent(e);
}

void RunCatalogueEditor(Tfrm_SelectSheet &selection)
{
    // Lives only for this call. The selection is passed twice, as the catalogue to work on and as
    // the parent window.
    TfrmModifySheet editor(selection, &selection);
    ModalRunner::Current().RunDialog(editor);
}
