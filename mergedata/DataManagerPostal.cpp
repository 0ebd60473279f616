// The data manager's postal-code searches: from the input pages (button or F2)
// and from a postal-code cell of the member grid.
#include "UDataManager.h"

#include "DataModule.h"
#include "MemberData.h"
#include "MemberModel.h"
#include "ModalRunner.h"
#include "PostNoAuto.h"
#include "DataDB.h"
#include "ZipCodeDialog.h"
#include "uCommon.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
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
    // The inner block has destroyed the dialog by now, so the query is closed only after its user
    // is gone. This runs after Cancel as well as after OK.
    dm.qrZipCode->Close();
    return ok;
}

// Removes plain spaces anywhere in the text and other white space at its ends, so a caption
// written "우편 번호" still matches "우편번호".
QString Squeezed(QString text)
{
    text.remove(QLatin1Char(' '));
    return text.trimmed();
}

} // namespace

// Puts the chosen code and address into whichever input page is showing. Cancelling, or OK without
// a code, leaves the boxes and the remembered names as they were.
void TfrmDataManager::SearchPostNoForInputs()
{
    QString zip, address;
    if (!AskPostNo(m_dm, this, zip, address))
        return;
    // This page has fixed boxes. It also takes the two values MemberGridPostNo() remembered from a
    // grid row, which are cleared after use so that a later search does not fill them in again.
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
    // Labels and boxes are parallel lists, so the shorter one sets the limit. With captions
    // "우편번호", "주소", "상세주소" and the address option ticked, box 0 gets the code, box 1 the address
    // and box 2 the focus.
    for (int i = 0; i < txtInputMember.size() && i < lblInputMember.size(); ++i) {
        const QString caption = Squeezed(lblInputMember[i]->text());
        QLineEdit *edit = txtInputMember[i];
        if (caption.contains(QStringLiteral("우편번호")))
            edit->setText(zip);
        // Without the address option only postal-code boxes are written and the focus stays where
        // it was.
        if (!chkInputAddr->isChecked())
            continue;
        const QString before = i > 0 ? Squeezed(lblInputMember[i - 1]->text()) : QString();
        if (caption.contains(QStringLiteral("주소")) && !caption.contains(QStringLiteral("상세"))
            && before.contains(QStringLiteral("우편번호")) && edit->text().trimmed() != address.trimmed())
            edit->setText(address);
        if (caption.contains(QStringLiteral("상세"))) {
            // A box holding nothing but blanks is emptied, so typing starts at its beginning; real
            // text is kept.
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
    if (!mbOpenedDB() || !index.isValid())
        return;
    const QStringList &fields = m_members->Fields();
    QStringList shown; // the grid's data columns, in order
    for (const QString &f : fields)
        if (!IsReservedField(f))
            shown << f;
    const int row = index.row();
    // The first two data columns are remembered for SearchPostNoForInputs(). This comes before the
    // postal-code test, so a cell of another column sets them too.
    for (int i = 0; i < 2 && i < shown.size(); ++i) {
        const QString v = m_members->Value(row, shown[i]).toString();
        if (!v.isEmpty())
            (i == 0 ? mstrDblName : mstrDblName2) = v;
    }
    // The model's column counts reserved fields as well, so it indexes the full field list and not
    // the shown one. A column out of range gives an empty name and ends at the next test.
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
        // An address that already begins with the found one is left alone, which keeps any detail
        // typed after it.
        if (!m_members->Value(row, addressField).toString().startsWith(address))
            written = m_members->setData(m_members->index(row, column), address);
    }
    if (!written)
        MsgError(this, QStringLiteral("구성원 자료를 저장하지 못했습니다."));
}

void TfrmDataManager::lbmLM3_5Click()
{
    if (!NeedsFile())
        return;
    const QString postField = QStringLiteral("우편번호");
    // The members in the grid's order, by key: the codes go back by key.
    QVector<qint64> keys;
    // The keys are copied out now because the model may be cleared further down, before the codes
    // are stored.
    keys.reserve(m_members->rowCount());
    for (int r = 0; r < m_members->rowCount(); ++r)
        keys << m_members->MemberNo(r);
    QStringList fields;
    for (const QString &f : m_members->Fields())
        if (!IsReservedField(f))
            fields << f;
    QVector<postal::TDetectRow> rows;
    {
        TfrmPostNoAuto dialog(m_dm, this);
        dialog.SetMembers(Db(), keys, fields);
        if (OnPostNoAuto)
            OnPostNoAuto(dialog);
        ModalRunner::Current().RunDialog(dialog);
        // The dialog's own flag decides whether there is a result; the return value of RunDialog()
        // is not used. The rows are copied before the dialog goes out of scope.
        if (!dialog.mbResult)
            return;
        rows = dialog.Rows();
    }
    bool emptyOnly = false;
    // The current group is read before the model is cleared or the file reopened, and is put back
    // into mnGroupID before the file is shown again.
    const qlonglong group = CurrentGroupId();
    if (HasMemberField(Db(), postField)) {
        emptyOnly = MsgYesNo(this, QStringLiteral("이미 우편번호 필드가 있습니다.\r\n기존 우편번호외에 데이터가 없는 경우에만 적용할 경우에는 "
                                                  "'예'를 선택해 주시고, 기존 우편번호를 무시하고 검색 된 데이터를 적용할 경우에는 "
                                                  "'아니오'를 선택해 주십시오."));
    } else {
        // The field does not exist yet, so it is added as nullable text of size 10. There are no
        // old codes to protect, and emptyOnly stays false.
        TXQFieldList add, drop;
        PTXQFieldInfo fi = MakeFieldInfo(postField, QStringLiteral("VARCHAR"));
        fi->FieldSize = 10;
        fi->AllowNull = true;
        fi->DisplayName = postField;
        fi->Visible = true;
        add.Add(fi);
        // The model lets go of its rows before the table changes. If the change fails, the grid is
        // already empty, hence the GroupChanged() call on that path.
        m_members->Clear();
        try {
            m_dm.ModifyDB(add, drop);
        } catch (const EDataError &e) {
            MsgError(this, e.Message);
            GroupChanged();
            return;
        }
    }
    QString error;
    // A failure is reported but does not end the method: the file is still reopened, so the grid
    // shows what is really stored.
    if (!postal::ApplyPostNoCodes(Db(), rows, emptyOnly, &error))
        MsgError(this, QStringLiteral("우편번호를 저장하지 못했습니다.") + QStringLiteral("\r\n") + error);
    // The file is shown again with the codes in place.
    mnGroupID = static_cast<int>(group);
    DBConnectAndDisp();
    ResetStructurePage();
    ShowMenuPage(QStringLiteral("8"));
}
