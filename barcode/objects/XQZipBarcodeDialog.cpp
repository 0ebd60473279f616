/*
 * Builds the property dialog of the postal-code barcode and holds helpers for radio groups, save
 * names and field lists. The caller fills the controls, calls SetFieldList, and takes Values
 * before and after the dialog runs to see what the user changed. ApplyFieldList decides from the
 * state of the data which source is ticked and which fields are offered; RadioClick then enables
 * the matching input.
 */
#include "XQZipBarcodeDialog.h"

#include "ModalRunner.h"
#include "XQColorButton.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

// The button ids are the positions in items, so the group's checkedId gives the chosen index. The
// value of checked must be such a position, as the button found for it is used without a test. The
// layout and the button group belong to the box, and the box to parent.
QButtonGroup *RadioGroupBox(QWidget *parent, const char *name, const QString &caption, const QStringList &items,
                            int checked, QGroupBox **box)
{
    *box = new QGroupBox(caption, parent);
    (*box)->setObjectName(QLatin1String(name));
    auto *layout = new QVBoxLayout(*box);
    auto *group = new QButtonGroup(*box);
    for (int i = 0; i < items.size(); ++i) {
        auto *b = new QRadioButton(items[i], *box);
        group->addButton(b, i);
        layout->addWidget(b);
    }
    group->button(checked)->setChecked(true);
    return group;
}

// An empty name or one ending in a slash names no file and comes back without an extension.
// Otherwise the last extension is replaced: "label.old.png" with format 1 becomes "label.old.wmf".
QString NormalisedSaveName(QString name, int format)
{
    name.remove(QLatin1Char('"'));
    if (name.isEmpty() || name.endsWith(QLatin1Char('/')))
        return name;
    // QFileInfo looks only at the part after the last slash, so a dot in a folder name is not
    // taken for an extension.
    const QString suffix = QFileInfo(name).suffix();
    if (!suffix.isEmpty())
        name.chop(suffix.size() + 1);
    return name + (format == 0 ? QStringLiteral(".bmp") : QStringLiteral(".wmf"));
}

// The match is exact. ApplyFieldList leaves these columns out of the list a barcode can be bound
// to.
bool IsBookkeepingColumn(const QString &name)
{
    return name == QStringLiteral("선택") || name == QStringLiteral("그룹일련번호") ||
           name == QStringLiteral("구성원일련번호");
}

TfrmZipBarCode::TfrmZipBarCode(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmZipBarCode"));
    setWindowTitle(QStringLiteral("우편번호 바코드 등록정보"));
    setFixedSize(306, 210);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(226, 229, 233));
    setPalette(pal);
    setAutoFillBackground(true);

    auto *tabs = new QTabWidget(this);
    auto *normal = new QWidget;
    normal->setObjectName(QStringLiteral("TabSheetNormal"));
    auto *g = new QGridLayout(normal);
    g->addWidget(new QLabel(QStringLiteral("내용:"), normal), 0, 0);
    // The two radio buttons exclude each other because they share a parent; no button group is
    // needed.
    rbFixed = new QRadioButton(QStringLiteral("직접입력"), normal);
    rbFixed->setObjectName(QStringLiteral("rbFixed"));
    rbFixed->setChecked(true);
    g->addWidget(rbFixed, 0, 1);
    edBarCode = new QLineEdit(normal);
    edBarCode->setObjectName(QStringLiteral("edBarCode"));
    // The mask's dash is part of text(), so the code reads "123-456"; AddCheckDigit discards it.
    // OK does not check that all six places are filled, and a short code is padded there.
    edBarCode->setInputMask(QStringLiteral("999-999;_"));
    g->addWidget(edBarCode, 0, 2);
    g->addWidget(new QLabel(QStringLiteral("필드:"), normal), 1, 0);
    rbField = new QRadioButton(QStringLiteral("필드연결"), normal);
    rbField->setObjectName(QStringLiteral("rbField"));
    g->addWidget(rbField, 1, 1);
    cbFields = new QComboBox(normal);
    cbFields->setObjectName(QStringLiteral("cbFields"));
    g->addWidget(cbFields, 1, 2);
    g->setRowStretch(2, 1);
    tabs->addTab(normal, QStringLiteral("일반"));

    auto *colors = new QWidget;
    colors->setObjectName(QStringLiteral("TabSheetColor"));
    auto *c = new QGridLayout(colors);
    c->addWidget(new QLabel(QStringLiteral("색상"), colors), 0, 0, 1, 2);
    c->addWidget(new QLabel(QStringLiteral("배경색:"), colors), 1, 0);
    cmbBackColor = new TXQColorButton(colors);
    cmbBackColor->setObjectName(QStringLiteral("cmbBackColor"));
    cmbBackColor->SetColor(clWhite);
    c->addWidget(cmbBackColor, 1, 1);
    c->addWidget(new QLabel(QStringLiteral("바코드 색:"), colors), 2, 0);
    cmbBarColor = new TXQColorButton(colors);
    cmbBarColor->setObjectName(QStringLiteral("cmbBarColor"));
    cmbBarColor->SetColor(clBlack);
    c->addWidget(cmbBarColor, 2, 1);
    c->addWidget(new QLabel(QStringLiteral("기타"), colors), 3, 0, 1, 2);
    cbTransparent = new QCheckBox(QStringLiteral("배경화면 투명"), colors);
    cbTransparent->setObjectName(QStringLiteral("cbTransparent"));
    c->addWidget(cbTransparent, 4, 0, 1, 2);
    c->setRowStretch(5, 1);
    tabs->addTab(colors, QStringLiteral("색"));

    btOK = new QPushButton(QStringLiteral("확인"), this);
    btOK->setObjectName(QStringLiteral("btOK"));
    btCancel = new QPushButton(QStringLiteral("취소"), this);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    connect(btOK, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(btCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btOK);
    buttons->addWidget(btCancel);
    auto *v = new QVBoxLayout(this);
    v->addWidget(tabs, 1);
    v->addLayout(buttons);

    // The clicked signal comes from the user, not from setChecked, so code that ticks a button
    // itself has to call RadioClick afterwards, as the constructor and SetFieldList do.
    connect(rbFixed, &QRadioButton::clicked, this, [this] { RadioClick(); });
    connect(rbField, &QRadioButton::clicked, this, [this] { RadioClick(); });
    // Choosing a background colour means the background shows.
    connect(cmbBackColor, &TXQColorButton::ColorChanged, this, [this] { cbTransparent->setChecked(false); });
    RadioClick();
}

void TfrmZipBarCode::RadioClick()
{
    const bool fixed = rbFixed->isChecked();
    edBarCode->setEnabled(fixed);
    cbFields->setEnabled(!fixed);
}

// Reads the controls as they stand, so two calls can be compared field by field. Source reflects
// the ticked button, which can differ from the object's own source when no data is bound.
TZipDialogValues TfrmZipBarCode::Values() const
{
    TZipDialogValues v;
    v.Source = rbFixed->isChecked() ? dgFixed : dgField;
    v.Code = edBarCode->text();
    v.Field = cbFields->currentText();
    v.BackColor = cmbBackColor->Color();
    v.BarColor = cmbBarColor->Color();
    v.Transparent = cbTransparent->isChecked();
    return v;
}

// Clears the list and refills it by the state of the data. Without a data set the list stays
// empty; with an open one it offers the columns; with a closed one it shows just the bound field,
// if there is one.
void ApplyFieldList(const TXQBarcodeFieldList &ds, const QString &fn, TXQDataGubun dg, QComboBox *cbFields,
                    QRadioButton *rbFixed, QRadioButton *rbField, QRadioButton *rbSerial)
{
    cbFields->clear();
    // A serial source needs its own button; a dialog that passes none for rbSerial falls back to
    // typed input.
    QRadioButton *byKind = dg == dgField ? rbField : dg == dgSerial && rbSerial ? rbSerial : rbFixed;
    if (!ds.HasDataSet) {
        // A field cannot be chosen without data, so a bound object shows typed input instead. As
        // this happens before the caller takes its opening values, confirming untouched keeps the
        // binding.
        rbField->setEnabled(false);
        (byKind == rbField ? rbFixed : byKind)->setChecked(true);
    } else if (ds.Active) {
        for (const QString &col : ds.Columns)
            if (!IsBookkeepingColumn(col))
                cbFields->addItem(col);
        rbField->setEnabled(true);
        // A field the data lacks gives -1, and the first column is selected instead. If no column
        // is left to offer, the list has no selection and its text is empty.
        const int at = cbFields->findText(fn);
        cbFields->setCurrentIndex(at >= 0 ? at : 0);
        byKind->setChecked(true);
    } else if (dg == dgField) {
        rbField->setChecked(true);
        if (!fn.isEmpty())
            cbFields->addItem(fn);
    } else {
        byKind->setChecked(true);
        rbField->setEnabled(false);
    }
}

void TfrmZipBarCode::SetFieldList(const TXQBarcodeFieldList &ds, const QString &fn, TXQDataGubun dg, int)
{
    ApplyFieldList(ds, fn, dg, cbFields, rbFixed, rbField, nullptr);
    // Needed because ApplyFieldList ticks the buttons in code. It must come before the closed-data
    // case below, since it would enable the list again.
    RadioClick();
    // A closed data set shows the bound field but lets nothing be chosen.
    if (ds.HasDataSet && !ds.Active && dg == dgField)
        cbFields->setEnabled(false);
}
