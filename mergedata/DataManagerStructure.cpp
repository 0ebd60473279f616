// The data manager's structure page: the fields of a file, added,
// deleted or changed in type and size.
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

// ---- structure ------------------------------------------------------------------------

void TfrmDataManager::FillStructureFields()
{
    lstAllFields3_2->clear();
    lstAllFields3_2->addItems(MemberUserFields(Db()));
}

void TfrmDataManager::UpdateStructurePageButtons()
{
    btnAllFieldDelete3_2->setEnabled(lstAllFields3_2->currentRow() >= 0);
    btnAddFieldCancel3_2->setEnabled(lstAddFields3_2->currentRow() >= 0);
    btnDropFieldCancel3_2->setEnabled(lstDropFields3_2->currentRow() >= 0);
    btnAddField3_2->setEnabled(!txtFieldName3_2->text().trimmed().isEmpty() || chkAddRepeatBox->isChecked());
    btnDBChange3_2->setEnabled(AddFields3_2.Count() > 0 || DropFields3_2.Count() > 0);
}

void TfrmDataManager::btnAllFieldDelete3_2Click()
{
    QListWidgetItem *item = lstAllFields3_2->currentItem();
    if (!item)
        return;
    if (!lstDropFields3_2->findItems(item->text(), Qt::MatchExactly).isEmpty()) {
        MsgInfo(this, QStringLiteral("이미 삭제된 필드입니다. '삭제될 필드' 리스트를 확인하세요."));
    } else {
        auto fi = std::make_shared<TXQFieldInfo>();
        fi->FieldName = item->text();
        DropFields3_2.Add(fi);
        lstDropFields3_2->addItem(item->text());
    }
    UpdateStructurePageButtons();
}

void TfrmDataManager::btnAddField3_2Click()
{
    const QString name = txtFieldName3_2->text().trimmed();
    QStringList current, adding;
    for (int i = 0; i < lstAllFields3_2->count(); ++i)
        current << lstAllFields3_2->item(i)->text();
    for (int i = 0; i < AddFields3_2.Count(); ++i)
        adding << AddFields3_2.FieldNames(i);
    if (!chkAddRepeatBox->isChecked() || !name.isEmpty()) {
        const QString refusal = CheckNewFieldName(name, current, adding);
        if (!refusal.isEmpty()) {
            MsgInfo(this, refusal);
            return;
        }
    }
    auto fi = std::make_shared<TXQFieldInfo>();
    if (chkAddRepeatBox->isChecked()) {
        // Unique against the file's fields and the ones about to be added.
        fi->FieldName = UniqueFieldName(FieldRepeat, current + adding);
        fi->FieldType = QStringLiteral("LONG");
        fi->FieldSize = 50;
    } else {
        fi->FieldName = name;
        fi->FieldType = GetTextToAccessType(cmbFieldType3_2->currentText());
        fi->FieldSize = seFieldSize3_2->value();
    }
    fi->DisplayName = fi->FieldName;
    fi->Visible = true;
    fi->AllowNull = true;
    AddFields3_2.Add(fi);
    lstAddFields3_2->addItem(fi->FieldName);
    txtFieldName3_2->clear();
    UpdateStructurePageButtons();
}

void TfrmDataManager::btnDBChange3_2Click()
{
    const QString question = DropFields3_2.Count() == 0
                                 ? QStringLiteral("자료구조를 변경하시겠습니까?")
                                 : QStringLiteral("지금 자료구조를 변경하시겠습니까?") + QStringLiteral("\r\n")
                                       + QStringLiteral("기존 필드를 삭제하면 삭제된 필드는 되돌릴 수 없습니다.");
    if (MsgYesNoCancel(this, question) != 1)
        return;
    const QString file = m_dm.CurrentMDBFile();
    const qlonglong group = CurrentGroupId();
    m_members->Clear();
    try {
        m_dm.ModifyDB(AddFields3_2, DropFields3_2);
    } catch (const EDataError &e) {
        // All or nothing: the file and both lists stay as they were.
        MsgError(this, e.Message);
        GroupChanged();
        return;
    }
    m_main.CloseActiveMember();
    m_dm.tbGroup->clear();
    m_dm.tbMember->clear();
    mnGroupID = static_cast<int>(group);
    try {
        m_dm.OpenDataDB(file);
    } catch (const EDataError &e) {
        MsgError(this, e.Message);
        return;
    }
    DBConnectAndDisp();
    ResetStructurePage();
    chkAddRepeatBox->setChecked(false);
    ShowMenuPage(QStringLiteral("8"));
}

void TfrmDataManager::ResetStructurePage()
{
    AddFields3_2.Clear();
    DropFields3_2.Clear();
    lstAddFields3_2->clear();
    lstDropFields3_2->clear();
    FillStructureFields();
    UpdateStructurePageButtons();
    mbCreateMemberInput = false;
}
