// The data manager's general page: searching, replacing, checking for
// duplicates and applying a format to a field across the members.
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

// ---- search, replace, duplicates, formats ---------------------------------------------

void TfrmDataManager::UpdateModeControls3_1()
{
    const bool find = radSearch3_1->isChecked();
    txtChangeWord3_1->setVisible(!find);
    btnChangeAll3_1->setVisible(!find);
    lblRange->setVisible(!find);
    for (QWidget *w : std::initializer_list<QWidget *>{radCurrGroup3_1, radAllGroup3_1, radSelect3_1, radUnSelect3_1})
        w->setVisible(find);
}

void TfrmDataManager::FillFieldBoxes3_1()
{
    const QStringList fields = MemberUserFields(Db());
    for (QComboBox *c : {cmbFieldName3_1, cmbFieldName3_1_2, cmbFieldName3_1_3}) {
        c->clear();
        c->addItems(fields);
        c->setCurrentIndex(fields.isEmpty() ? -1 : 0);
    }
    cmbForm3_1->setCurrentIndex(0);
    UpdateModeControls3_1();
}

void TfrmDataManager::btnSearchAll3_1Click()
{
    if (!NeedsFile())
        return;
    const QString field = cmbFieldName3_1->currentText();
    const QString keyword = txtKeyword3_1->text();
    // Marking changes 선택 only: the members shown and their count stay, and
    // in key order so do their rows.
    const bool sorted = !m_members->OrderField().isEmpty();
    const qlonglong current = sorted ? m_members->MemberNo(CurrentMemberRow()) : -1;
    try {
        MarkByKeyword(Db(), field, keyword, radSelect3_1->isChecked(), radCurrGroup3_1->isChecked() ? CurrentGroupId() : -1);
    } catch (const EDataError &e) {
        MsgError(this, e.Message);
        return;
    }
    m_members->ReloadRows();
    int row = m_members->LocatePrefix(field, keyword);
    if (row < 0 && current >= 0)
        row = m_members->RowOfMember(current);
    if (row >= 0)
        dgMember->setCurrentIndex(m_members->index(row, std::max(0, dgMember->currentIndex().column())));
    MemberRowChanged();
}

void TfrmDataManager::btnChangeAll3_1Click()
{
    if (!NeedsFile())
        return;
    try {
        ReplaceInField(Db(), cmbFieldName3_1->currentText().trimmed(), CurrentGroupId(), txtKeyword3_1->text(),
                       txtChangeWord3_1->text());
    } catch (const EDataError &e) {
        MsgError(this, e.Message);
        return;
    }
    ReloadMembers();
}

void TfrmDataManager::btnCheckData3_1Click()
{
    if (!NeedsFile())
        return;
    try {
        MarkDuplicates(Db(), cmbFieldName3_1_2->currentText(), CurrentGroupId(), radSelect3_1_2->isChecked());
    } catch (const EDataError &e) {
        MsgError(this, e.Message);
        return;
    }
    ReloadMembers();
}

void TfrmDataManager::btnBatchApplyClick()
{
    if (!MsgYesNo(this, QStringLiteral("적용된 값은 되돌 수 없습니다. \r중요한 데이터는 데이터 백업을 먼저 하신 후 적용하시기 바랍니다.\r\r"
                                       "적용을 원하시면 '예' 버튼을\r데이터 파일을 백업하실 경우에는 '아니오'버튼을 클릭해 주십시오.")))
        return;
    if (!NeedsFile())
        return;
    const QString field = cmbFieldName3_1_3->currentText().trimmed();
    if (!IsTextMemberField(Db(), field)) {
        MsgInfo(this, QStringLiteral("선택하신 필드는 문자열 필드가 아닙니다. 문자열 필드에서만 일괄적용이 가능합니다."));
        return;
    }
    const int format = BatchFormatIndex(cmbForm3_1->currentText());
    if (format < 0) {
        MsgInfo(this, QStringLiteral("서식선택 목록에 있는 서식을 선택해 주십시요."));
        return;
    }
    const qlonglong group = CurrentGroupId();
    const QModelIndex gi = dgGroup->currentIndex();
    const QString groupName = gi.isValid() ? m_dm.tbGroup->record(gi.row()).value(FieldGroupName).toString() : QString();
    try {
        RunWithProgress(QStringLiteral("자료 서식 일괄적용"), groupName, m_members->rowCount(),
                        [&] { ApplyBatchFormat(Db(), field, group, format); });
    } catch (const EDataError &e) {
        MsgError(this, e.Message);
    }
    ReloadMembers();
}
