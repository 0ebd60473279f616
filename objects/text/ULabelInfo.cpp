/*
 * Builds the label property dialog from the shared text settings controls and runs it for one
 * label. RunLabelInfoDialog loads the label's settings into the controls, shows the dialog modally
 * and, on OK, writes them back. The label is refitted and redrawn only if a setting really
 * differs.
 */
#include "ULabelInfo.h"

#include "ModalRunner.h"
#include "XQColorButton.h"
#include "XQLanguageResource.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmLabelInfo::TfrmLabelInfo(QWidget *parent)
    : QDialog(parent), Controls(this, true, 97, {GetLangText(82), GetLangText(83), GetLangText(84)})
{
    setObjectName(QStringLiteral("frmLabelInfo"));
    auto *Label1 = new QLabel(GetLangText(85), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    auto *Label2 = new QLabel(GetLangText(86), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    auto *Label4 = new QLabel(GetLangText(62), this);
    Label4->setObjectName(QStringLiteral("Label4"));
    btOk = new QPushButton(GetLangText(69), this);
    btOk->setObjectName(QStringLiteral("btOk"));
    btOk->setDefault(true);
    btCancel = new QPushButton(GetLangText(70), this);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    connect(btOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);

    // Created without a parent; the outer layout takes ownership when both inner layouts are added
    // to it, and the widgets become children of the dialog.
    auto *grid = new QGridLayout;
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(Controls.cbWordWrapGubun, 0, 1);
    grid->addWidget(Controls.cbWordWrapBase, 0, 2);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(Controls.seRowDist, 1, 1);
    grid->addWidget(Label4, 2, 0);
    grid->addWidget(Controls.cmbBGColor, 2, 1);
    grid->addWidget(Controls.cbTransparency, 2, 2);
    grid->addWidget(Controls.btnFont, 3, 0);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btOk);
    buttons->addWidget(btCancel);
    auto *all = new QVBoxLayout(this);
    all->addWidget(Controls.rgAlignment);
    all->addWidget(Controls.rgLayout);
    all->addLayout(grid);
    all->addLayout(buttons);
}

// True means the user confirmed, not that the label changed; cancelling leaves it untouched.
bool RunLabelInfoDialog(TXQCustomLabel &obj, QWidget *owner)
{
    TfrmLabelInfo frmLabelInfo(owner);
    frmLabelInfo.setWindowTitle(obj.ObjectName() + GetLangText(15));
    frmLabelInfo.Controls.Load(obj.TextSettings());
    if (ModalRunner::Current().RunDialog(frmLabelInfo) != QDialog::Accepted)
        return false;
    // WriteTextSettings stores alignment, line breaking and row distance without refitting the
    // box, so FinishPropertyDialog has to follow: it adjusts the bounds, breaks the rows again,
    // repaints and marks the page modified, once for all settings.
    if (obj.WriteTextSettings(frmLabelInfo.Controls.Settings()))
        obj.FinishPropertyDialog();
    return true;
}
