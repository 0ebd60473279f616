// The data manager's groups and members: adding, renaming, copying and
// moving groups, selecting members, and the input fields that add or change
// one member.
#include "UDataManager.h"
#include "DataManagerWidgets.h"
#include "DataDB.h"
#include "MemberData.h"
#include "uCommon.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QSqlRecord>
#include <QSqlTableModel>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

using namespace dmui;

// ---- groups and members --------------------------------------------------------------

void TfrmDataManager::btnApply2_1Click()
{
    // A name of blanks alone counts as empty, because it is trimmed before the test.
    const QString name = txtGN2_1->text().trimmed();
    if (name.isEmpty()) {
        MsgError(this, QStringLiteral("추가하실 그룹이름을 입력해 주세요."));
        txtGN2_1->setFocus();
        return;
    }
    qlonglong id = 0;
    try {
        id = AddGroup(Db(), name);
    } catch (const EDataError &e) {
        MsgError(this, e.Message);
        return;
    }
    txtGN2_1->clear();
    // Read before select(), which resets the model and with it the current row of the grid.
    const qlonglong current = CurrentGroupId();
    m_dm.tbGroup->select();
    // The boxes with names and the boxes with numbers run in parallel: the entry at index n of one
    // belongs to index n of the other. btnCopyMove2_1Click relies on this, so a new group is
    // appended to all of them together.
    for (QComboBox *c : {cmbGroupName1_1, cmbSrcGoup2_1, cmbTgtGroup2_1})
        c->addItem(name);
    lstGroupName2_1->addItem(name);
    cmbSrcGoup2_1_2->addItem(QString::number(id));
    cmbTgtGroup2_1_2->addItem(QString::number(id));
    mnGroupID = static_cast<int>(current);
    // The group that was current is looked up again by its number, since its row may have changed
    // now that the new group is in the table.
    for (int r = 0; r < m_dm.tbGroup->rowCount(); ++r)
        if (m_dm.tbGroup->record(r).value(FieldGroupNo).toLongLong() == current)
            dgGroup->setCurrentIndex(m_dm.tbGroup->index(r, m_dm.tbGroup->fieldIndex(FieldGroupName)));
}

void TfrmDataManager::btnCopyMove2_1Click(int tag)
{
    if (!NeedsFile())
        return;
    const int si = cmbSrcGoup2_1->currentIndex(), ti = cmbTgtGroup2_1->currentIndex();
    if (si < 0 || ti < 0)
        return;
    // The name's index picks the number from the parallel box: with the third name chosen, si is 2
    // and the group number is the text at index 2. Names are not used for the lookup, so two equal
    // names would not be confused.
    const qlonglong source = cmbSrcGoup2_1_2->itemText(si).toLongLong();
    const qlonglong target = cmbTgtGroup2_1_2->itemText(ti).toLongLong();
    try {
        // Tag 783 copies; any other tag moves.
        if (tag == 783) {
            CopyMembers(Db(), source, target, radSelect2_1->isChecked());
            ReloadMembers();
        } else {
            MoveMembers(Db(), source, target, radSelect2_1->isChecked(), cbUnselect2_1->isChecked());
            // A move can take the current member out of the group on view, so the grid is
            // refreshed and starts again at its first member.
            m_members->Refresh();
            LayoutMemberGrid();
            GoToFirstMember();
            MemberRowChanged();
        }
    } catch (const EDataError &e) {
        MsgError(this, e.Message);
    }
}

void TfrmDataManager::btnMemberSelectClick()
{
    if (!NeedsFile())
        return;
    // The current member decides for the whole group: if it is selected, the selection is cleared,
    // otherwise it is set. With the current member at 0 and the others at 1, the group ends up
    // selected, not inverted. An empty value counts as 0.
    const bool value = m_members->Value(CurrentMemberRow(), FieldSelect).toInt() != 1;
    try {
        SetSelection(Db(), CurrentGroupId(), value);
    } catch (const EDataError &e) {
        MsgError(this, e.Message);
    }
    // The reload also follows an error, so the grid shows what the file holds and not what was
    // asked for.
    ReloadMembers();
}

void TfrmDataManager::btnMemberReverseClick()
{
    if (!NeedsFile())
        return;
    try {
        InvertSelection(Db(), CurrentGroupId());
    } catch (const EDataError &e) {
        MsgError(this, e.Message);
    }
    ReloadMembers();
}

// The counterpart of the two methods above, with -1 passed in place of the current group's number.
// The new value is again taken from the current member's check.
void TfrmDataManager::btnGroupSelect2_1Click(bool invert)
{
    if (!NeedsFile())
        return;
    try {
        if (invert)
            InvertSelection(Db(), -1);
        else
            SetSelection(Db(), -1, m_members->Value(CurrentMemberRow(), FieldSelect).toInt() != 1);
    } catch (const EDataError &e) {
        MsgError(this, e.Message);
    }
    ReloadMembers();
}

void TfrmDataManager::ClearSimpleInputs()
{
    for (QLineEdit *e : {txtName1_1, txtPostNo1_1, txtAddr1_1_1, txtAddr2_1_1})
        e->clear();
    // The form of address is kept from one entry to the next and gets its default only when it is
    // empty, so a series of members can share one typed once.
    if (txtJon1_1->text().isEmpty())
        txtJon1_1->setText(QStringLiteral("귀하"));
}

// Puts the simple page into the state for a new member. The number -1 means that no stored member
// is being edited; Update is switched off along with it, because btnUpdate1_1Click passes that
// number on to UpdateMember.
void TfrmDataManager::SetSimpleAddMode()
{
    mstrIdxNo = -1;
    mstrMemName.clear();
    for (QLineEdit *e : {txtName1_1, txtJon1_1, txtPostNo1_1, txtAddr1_1_1, txtAddr2_1_1})
        e->setEnabled(true);
    ClearSimpleInputs();
    btnUpdate1_1->setEnabled(false);
    btnAppend1_1->setEnabled(true);
    btnDelete1_1->setEnabled(true);
    btnSearchPostNo1_1->setEnabled(true);
    lblInfo->hide();
    if (txtName1_1->isEnabled())
        txtName1_1->setFocus();
}

void TfrmDataManager::ClearGeneratedInputs()
{
    for (QLineEdit *e : txtInputMember)
        e->clear();
}

// The same change of state for the page whose inputs are made from the file's fields. That list
// can be empty, so the first input is focused only if there is one.
void TfrmDataManager::SetGeneratedAddMode()
{
    mstrIdxNo = -1;
    ClearGeneratedInputs();
    btnAppend2_2->setEnabled(true);
    btnDelete2_2->setEnabled(true);
    btnUpdate2_2->setEnabled(false);
    lblInfo2_2->hide();
    if (!txtInputMember.isEmpty())
        txtInputMember.first()->setFocus();
}

// Acts on the page that is showing and only if it can be used: the simple page needs its name
// input enabled, the other one needs at least one input. Otherwise nothing changes.
void TfrmDataManager::ReturnToAddMode()
{
    if (pgDBControl->currentWidget() == tbData1_1 && txtName1_1->isEnabled())
        SetSimpleAddMode();
    else if (pgDBControl->currentWidget() == tbData2_2 && !txtInputMember.isEmpty())
        SetGeneratedAddMode();
}

// The detail column of a simple file: 상세주소, or 주소(상세) in older files.
static QString SimpleDetailField(const QSqlDatabase &db)
{
    // Asked of the open file at each call, so reading and writing use the same column name for
    // that file.
    return HasMemberField(db, QStringLiteral("상세주소")) ? QStringLiteral("상세주소") : QStringLiteral("주소(상세)");
}

QList<std::pair<QString, QVariant>> TfrmDataManager::SimpleValues() const
{
    // Pairs of column name and trimmed value, shared by adding and updating so that both write the
    // same columns.
    return {{QStringLiteral("이름"), txtName1_1->text().trimmed()},
            {QStringLiteral("존칭"), txtJon1_1->text().trimmed()},
            {QStringLiteral("우편번호"), txtPostNo1_1->text().trimmed()},
            {QStringLiteral("주소"), txtAddr1_1_1->text().trimmed()},
            {SimpleDetailField(Db()), txtAddr2_1_1->text().trimmed()}};
}

void TfrmDataManager::btnAppend1_1Click()
{
    // Group, name and address are required. The form of address, postcode and detailed address may
    // stay empty.
    if (cmbGroupName1_1->currentText().trimmed().isEmpty()) {
        MsgWarning(this, QStringLiteral("그룹이 선택되지 않았습니다. 그룹을 선택해 주십시요."));
        cmbGroupName1_1->setFocus();
        return;
    }
    if (txtName1_1->text().trimmed().isEmpty()) {
        MsgWarning(this, QStringLiteral("이름을 입력해 주십시요."));
        txtName1_1->setFocus();
        return;
    }
    if (txtAddr1_1_1->text().trimmed().isEmpty()) {
        MsgWarning(this, QStringLiteral("주소를 입력해 주십시요."));
        txtAddr1_1_1->setFocus();
        return;
    }
    try {
        AppendMember(Db(), CurrentGroupId(), SimpleValues());
    } catch (const EDataError &e) {
        // The inputs keep what was typed, so nothing is lost.
        MsgError(this, e.Message);
        return;
    }
    ReloadMembers();
    // Reached only when the member has been stored.
    ClearSimpleInputs();
    txtName1_1->setFocus();
}

void TfrmDataManager::btnUpdate1_1Click()
{
    if (MsgYesNo(this, QStringLiteral("해당 구성원 자료를 정말 수정하시겠습니까?"))) {
        try {
            UpdateMember(Db(), mstrIdxNo, SimpleValues());
        } catch (const EDataError &e) {
            MsgError(this, e.Message);
            // After a failure the page stays in editing state with the member's number and the
            // typed text, so Update can be pressed again.
            return;
        }
        ReloadMembers();
    }
    // Answering "no" also ends the editing: the typed changes are dropped and the page goes back
    // to adding.
    SetSimpleAddMode();
}

// Builds one label and one input for each user field of the open file, replacing those of the file
// before. The position in txtInputMember gives the order for the Enter key, while the "hint"
// property of each input names its column.
void TfrmDataManager::CreateMemberInputControls()
{
    pnBody2_2->show();
    // Hidden at first and shown again below only if a field name contains the word for postcode.
    btnSearchPostNo2_2->hide();
    // qDeleteAll frees the widgets but leaves the pointers in the lists, so both lists are cleared
    // right after, before anything goes through them.
    qDeleteAll(lblInputMember);
    qDeleteAll(txtInputMember);
    lblInputMember.clear();
    txtInputMember.clear();
    QStringList fields;
    for (const QString &f : MemberUserFields(Db()))
        fields << f.trimmed();
    QWidget *body = pnBody2_2->widget();
    int bottom = 0;
    const QList<TMemberInputPlace> places = LayoutMemberInputs(fields);
    for (int i = 0; i < places.size(); ++i) {
        const TMemberInputPlace &p = places[i];
        if (p.field.contains(QStringLiteral("우편번호")))
            btnSearchPostNo2_2->show();
        auto *label = new QLabel(p.field + QLatin1Char(':'), body);
        label->setFont(QFont(QStringLiteral("돋움"), 9));
        // The label's box grows by three pixels above and below, so a height of 16 becomes 22
        // around the same middle.
        label->setGeometry(p.label.adjusted(0, -3, 0, 3));
        auto *edit = new QLineEdit(body);
        edit->setObjectName(QStringLiteral("txtInputMember%1").arg(i));
        edit->setFrame(false);
        edit->setFont(QFont(QStringLiteral("돋움"), 11));
        edit->setGeometry(p.edit);
        // The link between the input and its column: adding, updating and LoadMember all take the
        // column name from here.
        edit->setProperty("hint", p.field);
        edit->setProperty("tag", i + 1);
        // Children added to a parent that is already visible stay hidden until they are shown
        // explicitly.
        label->show();
        edit->show();
        // Enter moves to the next input, and in the last one it presses whichever of Append and
        // Update is enabled. With three fields, i = 0 goes to input 1 and i = 2 stores the member.
        // The connection ends with its input when the inputs are rebuilt.
        connect(edit, &QLineEdit::returnPressed, this, [this, i] {
            if (i + 1 < txtInputMember.size())
                txtInputMember[i + 1]->setFocus();
            else if (btnAppend2_2->isEnabled())
                btnAppend2_2Click();
            else if (btnUpdate2_2->isEnabled())
                btnUpdate2_2Click();
        });
        lblInputMember << label;
        txtInputMember << edit;
        bottom = std::max(bottom, p.edit.bottom());
    }
    // The height follows the lowest input plus a margin of 12: a lowest edge at 300 gives 312, and
    // a file without fields gives 12.
    body->resize(660, bottom + 12);
    mbCreateMemberInput = true;
    if (!txtInputMember.isEmpty())
        txtInputMember.first()->setFocus();
}

// Counts trimmed characters over all inputs together. One letter in one of three inputs gives 1
// and is too little; one letter in each of two gives 2 and is enough. With a single input, one
// character will do.
static bool EnoughInput(const QList<QLineEdit *> &inputs)
{
    int total = 0;
    for (QLineEdit *e : inputs)
        total += e->text().trimmed().size();
    return total >= 2 || (inputs.size() == 1 && total == 1);
}

void TfrmDataManager::btnAppend2_2Click()
{
    // Too little input ends the method without a message.
    if (!EnoughInput(txtInputMember))
        return;
    QList<std::pair<QString, QVariant>> values;
    for (QLineEdit *e : txtInputMember)
        values.push_back({e->property("hint").toString(), e->text().trimmed()});
    try {
        AppendMember(Db(), CurrentGroupId(), values);
    } catch (const EDataError &e) {
        MsgError(this, e.Message);
        return;
    }
    ReloadMembers();
    ClearGeneratedInputs();
    if (!txtInputMember.isEmpty())
        txtInputMember.first()->setFocus();
}

void TfrmDataManager::btnUpdate2_2Click()
{
    if (!EnoughInput(txtInputMember))
        return;
    // As on the simple page, a "no" leaves the editing state without storing, and a failed update
    // stays in it.
    if (MsgYesNo(this, QStringLiteral("해당 구성원 자료를 정말 수정하시겠습니까?"))) {
        QList<std::pair<QString, QVariant>> values;
        for (QLineEdit *e : txtInputMember)
            values.push_back({e->property("hint").toString(), e->text().trimmed()});
        try {
            UpdateMember(Db(), mstrIdxNo, values);
        } catch (const EDataError &e) {
            MsgError(this, e.Message);
            return;
        }
        ReloadMembers();
    }
    SetGeneratedAddMode();
}

// Brings a grid row into the inputs of the page that suits the file and switches that page from
// adding to editing. A row outside the grid, such as -1 for no current row, leads back to adding.
void TfrmDataManager::LoadMember(int row)
{
    if (!mbOpenedDB())
        return;
    if (row < 0 || row >= m_members->rowCount()) {
        ReturnToAddMode();
        return;
    }
    if (m_dm.SimpleData()) {
        if (pgDBControl->currentWidget() != tbData1_1)
            ShowMenuPage(QStringLiteral("1"));
        for (QLineEdit *e : {txtName1_1, txtJon1_1, txtPostNo1_1, txtAddr1_1_1, txtAddr2_1_1})
            e->setEnabled(true);
        // The number is noted together with the values, because Update writes to this member and
        // not to the current grid row.
        mstrIdxNo = m_members->MemberNo(row);
        mstrMemName = m_members->Value(row, QStringLiteral("이름")).toString();
        txtName1_1->setText(mstrMemName);
        txtJon1_1->setText(m_members->Value(row, QStringLiteral("존칭")).toString());
        txtPostNo1_1->setText(m_members->Value(row, QStringLiteral("우편번호")).toString());
        txtAddr1_1_1->setText(m_members->Value(row, QStringLiteral("주소")).toString());
        txtAddr2_1_1->setText(m_members->Value(row, SimpleDetailField(Db())).toString());
        // Append and Update are exclusive here: a loaded member can be changed but not added a
        // second time. SetSimpleAddMode reverses this.
        btnAppend1_1->setEnabled(false);
        btnUpdate1_1->setEnabled(true);
        btnSearchPostNo1_1->setEnabled(true);
        lblInfo->show();
        SetSimpleCreationEnabled(false);
        return;
    }
    if (pgDBControl->currentWidget() != tbData2_2)
        ShowMenuPage(QStringLiteral("8"));
    mstrIdxNo = m_members->MemberNo(row);
    // Stays true only if every value is empty, which includes the case of no inputs at all. Such a
    // member opens Append, and the method ends before Update and the hint are touched.
    bool allEmpty = true;
    for (QLineEdit *e : txtInputMember) {
        const QString v = m_members->Value(row, e->property("hint").toString()).toString();
        e->setText(v);
        allEmpty = allEmpty && v.isEmpty();
    }
    if (allEmpty) {
        btnAppend2_2->setEnabled(true);
        return;
    }
    btnAppend2_2->setEnabled(false);
    btnUpdate2_2->setEnabled(true);
    lblInfo2_2->show();
}
