/*
 * Shows the dialog that binds a data text object to a field and sets its wrapping, spacing,
 * colours, alignment and font. RunFieldInfoDialog fills the dialog from the object, runs it and
 * writes back on OK; Cancel leaves the object as it was. The data source and the current field
 * have to be set before FormActivate, which builds the field list from them.
 */
#include "UFieldInfo.h"

#include "ModalRunner.h"
#include "XQColorButton.h"
#include "XQDData.h"
#include "XQDialogValue.h"
#include "XQLanguageResource.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmFieldInfo::TfrmFieldInfo(QWidget *parent)
    : QDialog(parent), Controls(this, false, 81, {GetLangText(82), GetLangText(83), GetLangText(84)})
{
    setObjectName(QStringLiteral("frmFieldInfo"));
    setWindowTitle(QStringLiteral("필드 등록정보"));
    cbFields = new QComboBox(this);
    cbFields->setObjectName(QStringLiteral("cbFields"));
    // Editable, so a name that is not in the list can be typed as well.
    cbFields->setEditable(true);
    btnOK = new QPushButton(GetLangText(69), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(GetLangText(70), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    Controls.cmbBGColor->setObjectName(QStringLiteral("cmbBackColor"));
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto label = [this](const char *name, const QString &text) {
        auto *l = new QLabel(text, this);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    auto *grid = new QGridLayout;
    grid->addWidget(label("Label1", GetLangText(80)), 0, 0);
    grid->addWidget(cbFields, 0, 1, 1, 2);
    grid->addWidget(label("Label2", GetLangText(85)), 1, 0);
    grid->addWidget(Controls.cbWordWrapGubun, 1, 1);
    grid->addWidget(Controls.cbWordWrapBase, 1, 2);
    grid->addWidget(label("Label3", GetLangText(86)), 2, 0);
    grid->addWidget(Controls.seRowDist, 2, 1);
    grid->addWidget(label("Label4", QStringLiteral("배경색:")), 3, 0);
    grid->addWidget(Controls.cmbBGColor, 3, 1);
    grid->addWidget(Controls.cbTransparency, 3, 2);
    grid->addWidget(Controls.btnFont, 4, 0);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto *all = new QVBoxLayout(this);
    all->addLayout(grid);
    all->addWidget(Controls.rgAlignment);
    all->addLayout(buttons);
}

// Selects the current field, else the first one, else nothing. With the fields 선택, name and phone
// the list holds name at 0 and phone at 1, so phone selects 1 and an unknown field selects 0.
// Without a data source the list stays empty.
void TfrmFieldInfo::FormActivate()
{
    cbFields->clear();
    if (!ds)
        return;
    // The member table's own bookkeeping is no field to print.
    static const QStringList reserved = {QStringLiteral("선택"), QStringLiteral("구성원일련번호"),
                                         QStringLiteral("그룹일련번호")};
    for (const QString &name : ds->FieldNames())
        if (!reserved.contains(name))
            cbFields->addItem(name);
    const int at = cbFields->findText(CurrentField, Qt::MatchExactly);
    cbFields->setCurrentIndex(at >= 0 ? at : (cbFields->count() > 0 ? 0 : -1));
}

bool RunFieldInfoDialog(TXQData &obj, int Mode, QWidget *owner)
{
    TfrmFieldInfo frmFieldInfo(owner);
    frmFieldInfo.ds = obj.DataLink().DataSource();
    // Only mode 2 edits an existing binding; in other modes the empty name lets the first field be
    // offered.
    frmFieldInfo.CurrentField = Mode == 2 ? obj.DataField() : QString();
    frmFieldInfo.Controls.Load(obj.TextSettings());
    frmFieldInfo.FormActivate();
    // A field the data does not have shows as the first one offered, or none:
    // an edited object stays bound to its own unless the user chose another.
    const QString shownField = frmFieldInfo.cbFields->currentText();
    if (ModalRunner::Current().RunDialog(frmFieldInfo) != QDialog::Accepted)
        return false;
    // Starts from the object's own field. If that is fax, the data lacks it and the box shows
    // name, then leaving name untouched keeps fax.
    QString field = obj.DataField();
    TakeConfirmed(Mode == 2, field, shownField, frmFieldInfo.cbFields->currentText());
    // Outside mode 2 the field is always set, even when it equals the one the object holds.
    const bool fieldChanged = Mode != 2 || field != obj.DataField();
    if (fieldChanged)
        obj.SetDataField(field);
    // WriteTextSettings must stay on the left of the or: with fieldChanged first, a changed field
    // would skip writing the other settings. The object is finished once, and only if something
    // changed.
    if (obj.WriteTextSettings(frmFieldInfo.Controls.Settings(), false) || fieldChanged)
        obj.FinishPropertyDialog();
    // True means that OK was pressed, even when nothing was changed.
    return true;
}
