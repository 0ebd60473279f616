// The data manager's postal-code searches: from the input pages (button or F2)
// and from a postal-code cell of the member grid.
#include "UDataManager.h"

#include "DataModule.h"
#include "MemberData.h"
#include "MemberModel.h"
#include "ModalRunner.h"
#include "ZipCodeDialog.h"
#include "uCommon.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>

namespace {

// Shows the dialog for one use; true after OK with a code chosen (OK with
// nothing chosen is no result).
bool AskPostNo(TfrmDM &dm, QWidget *owner, QString &zip, QString &address)
{
    bool ok = false;
    {
        TfrmZipCode dialog(dm, owner);
        dialog.setWindowTitle(QStringLiteral("우편번호"));
        if (ModalRunner::Current().RunDialog(dialog) == QDialog::Accepted) {
            zip = dialog.ZipCode();
            address = dialog.Address();
            ok = !zip.isEmpty();
        }
    }
    dm.qrZipCode->Close();
    return ok;
}

QString Squeezed(QString text)
{
    text.remove(QLatin1Char(' '));
    return text.trimmed();
}

} // namespace

void TfrmDataManager::SearchPostNoForInputs()
{
    QString zip, address;
    if (!AskPostNo(m_dm, this, zip, address))
        return;
    if (pgDBControl->currentWidget() == tbData1_1) {
        if (!mstrDblName.isEmpty())
            txtName1_1->setText(mstrDblName);
        if (!mstrDblName2.isEmpty())
            txtJon1_1->setText(mstrDblName2);
        mstrDblName.clear();
        mstrDblName2.clear();
        txtPostNo1_1->setText(zip);
        txtAddr1_1_1->setText(address);
        txtAddr1_1_1->setFocus();
        return;
    }
    QLineEdit *detail = nullptr;
    for (int i = 0; i < txtInputMember.size() && i < lblInputMember.size(); ++i) {
        const QString caption = Squeezed(lblInputMember[i]->text());
        QLineEdit *edit = txtInputMember[i];
        if (caption.contains(QStringLiteral("우편번호")))
            edit->setText(zip);
        if (!chkInputAddr->isChecked())
            continue;
        const QString before = i > 0 ? Squeezed(lblInputMember[i - 1]->text()) : QString();
        if (caption.contains(QStringLiteral("주소")) && !caption.contains(QStringLiteral("상세"))
            && before.contains(QStringLiteral("우편번호")) && edit->text().trimmed() != address.trimmed())
            edit->setText(address);
        if (caption.contains(QStringLiteral("상세"))) {
            if (edit->text().trimmed().isEmpty())
                edit->clear();
            detail = edit;
        }
    }
    if (detail)
        detail->setFocus();
}

void TfrmDataManager::MemberGridPostNo(const QModelIndex &index)
{
    if (!mbOpenedDB || !index.isValid())
        return;
    const QStringList &fields = m_members->Fields();
    QStringList shown; // the grid's data columns, in order
    for (const QString &f : fields)
        if (!IsReservedField(f))
            shown << f;
    const int row = index.row();
    for (int i = 0; i < 2 && i < shown.size(); ++i) {
        const QString v = m_members->Value(row, shown[i]).toString();
        if (!v.isEmpty())
            (i == 0 ? mstrDblName : mstrDblName2) = v;
    }
    const QString field = fields.value(index.column());
    if (!field.contains(QStringLiteral("우편번호")))
        return;
    QString zip, address;
    if (!AskPostNo(m_dm, this, zip, address))
        return;
    // The address column right after a postal-code column takes the address.
    QString addressField;
    for (int i = 1; i < shown.size() && addressField.isEmpty(); ++i)
        if (shown[i].contains(QStringLiteral("주소")) && !shown[i].contains(QStringLiteral("상세"))
            && Squeezed(shown[i - 1]).contains(QStringLiteral("우편번호")))
            addressField = shown[i];
    bool written = m_members->setData(m_members->index(row, index.column()), zip);
    if (written && !addressField.isEmpty()) {
        const int column = m_members->FieldIndex(addressField);
        if (!m_members->Value(row, addressField).toString().startsWith(address))
            written = m_members->setData(m_members->index(row, column), address);
    }
    if (!written)
        MsgError(this, QStringLiteral("구성원 자료를 저장하지 못했습니다."));
}
