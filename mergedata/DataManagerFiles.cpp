// The data manager's files: opening, closing and compacting a merge-data
// file, the easy address file and a new file made from typed fields, the
// recent files, and saving under another name.
#include "UDataManager.h"
#include "DataManagerWidgets.h"
#include "DataDB.h"
#include "DataManagerReport.h"
#include "MemberData.h"
#include "ModalRunner.h"
#include "PathJoin.h"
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

// ---- files -------------------------------------------------------------------------

void TfrmDataManager::OpenDataFile(const QString &path)
{
    // Tested before the data module is involved, so a missing path leaves the present data as it
    // is.
    if (!QFileInfo::exists(path)) {
        MsgError(this, QStringLiteral("'") + QFileInfo(path).fileName() + QStringLiteral("' 파일이 존재하지 않습니다."));
        return;
    }
    const QString before = m_dm.CurrentMDBFile();
    try {
        m_dm.OpenDataDB(path, {mnExitState, mnSelectMode, mnGroupID});
    } catch (const EDataError &e) {
        MsgError(this, e.Message);
        return;
    }
    const QString opened = m_dm.CurrentMDBFile();
    // OpenDataDB can return without an exception and still not have switched files. No name, or
    // the same name as before, means there is nothing new to show, so the recent list and the
    // pages stay as they are.
    if (opened.isEmpty() || opened == before)
        return;
    // The name reported by the data module is recorded, not the path passed in.
    MRUData.Add(opened);
    MRUData.Save();
    DBConnectAndDisp();
    rbNewDesign->setEnabled(true);
    rbCurrentDesign->setEnabled(true);
    btnAddMember->show();
    // An ordinary file leads to menu page 8. A simple file goes to the page with the fixed address
    // fields, where the creation controls are switched off because a file is now open.
    if (!m_dm.SimpleData()) {
        ShowMenuPage(QStringLiteral("8"));
    } else {
        ShowPage(tbData1_1);
        SetSimpleCreationEnabled(false);
        SetSimpleAddMode();
    }
}

// Brings the window back to the state without data. It also serves lbmLM1_7Click as the way out
// when the saved copy cannot be opened.
void TfrmDataManager::CloseDataFile()
{
    m_main.CloseData();
    // The models are emptied before the connection closes, so that none of them still holds rows
    // or a query on it.
    m_members->Clear();
    m_dm.tbGroup->clear();
    m_dm.tbMember->clear();
    m_dm.connData1.Close();
    SetNavigatorEnabled(false);
    mnExitState = 0;
    // The widgets are deleted first and the lists emptied right after, since they would otherwise
    // keep pointers to deleted widgets.
    qDeleteAll(lblInputMember);
    qDeleteAll(txtInputMember);
    lblInputMember.clear();
    txtInputMember.clear();
    mbCreateMemberInput = false;
    SetSimpleCreationEnabled(true);
    for (QComboBox *c : {cmbGroupName1_1, cmbSrcGoup2_1, cmbSrcGoup2_1_2, cmbTgtGroup2_1, cmbTgtGroup2_1_2})
        c->clear();
    lstGroupName2_1->clear();
    // Has to follow the loop above, because clearing an editable combo box also empties its edit
    // text.
    cmbGroupName1_1->setEditText(QStringLiteral("주소록"));
    ClearSimpleInputs();
    for (QLineEdit *e : {txtName1_1, txtJon1_1, txtPostNo1_1, txtAddr1_1_1, txtAddr2_1_1})
        e->setEnabled(false);
    for (QPushButton *p : {btnAppend1_1, btnUpdate1_1, btnDelete1_1})
        p->setEnabled(false);
    ShowPage(tbData1_1);
    m_report->ClearReportColumns();
    m_main.SetDataBtnEnabled();
    m_main.SetEditingOnly(false);
    rbNewDesign->setEnabled(true);
    rbCurrentDesign->setEnabled(true);
    // The collected fields and the list that shows their names are emptied together, so that the
    // two keep matching.
    m_newFields.Clear();
    lstNewTable1_3->clear();
    btnAddMember->hide();
    btnLBLDesign->setEnabled(false);
    SetSortState(false);
    dgGroup->setEnabled(false);
    dgMember->setEnabled(false);
    SetRecordLabel(TfrmDM::RecordLabelText(0, 0));
    DspCurrentDBFileName(QString());
    txtDBFileName1_1->setFocus();
}

void TfrmDataManager::CompactDataFile(const QString &path)
{
    // Tells whether path is the file shown in this window. Only then is it closed before the
    // compaction and bound again afterwards; compacting another file leaves the window's data
    // alone. SameFile is asked instead of comparing text, since one file can be spelled in several
    // ways.
    const bool open = mbOpenedDB() && SameFile(m_dm.connData1.FileName(), path);
    bool ok = false;
    RunWithProgress(QString(), QString(), 100, [&] {
        // Everything that reads from the file is let go before the connection closes, because the
        // compaction replaces the file under its name and needs it not to be open elsewhere.
        if (open) {
            m_members->Clear();
            m_dm.tbGroup->clear();
            m_dm.tbMember->clear();
            m_dm.connData1.Close();
        }
        // The leading colons select the free function; without them this method would call itself.
        ok = ::CompactDataFile(path);
        if (open) {
            try {
                // The same file again, bound as it was.
                m_dm.OpenADOConnection(m_dm.connData1, path);
            } catch (const EDataError &) {
            }
            DBConnectAndDisp();
        }
    });
    // The result was set inside the callback and is told only after RunWithProgress has returned,
    // so the message does not come up in the middle of the work.
    if (ok)
        MsgInfo(this, QStringLiteral("데이터 베이스 압축을 성공적으로 수행했습니다"));
    else
        MsgError(this, QStringLiteral("데이터 베이스 압축 도중 에러가 발생했습니다."));
}

void TfrmDataManager::btnPathChange1_1Click()
{
    QFileDialog dlg(this, QStringLiteral("자료를 저장할 위치를 선택해 주십시요."), GetFileDir(m_main.XQDataDir()));
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setFileMode(QFileDialog::Directory);
    dlg.setOption(QFileDialog::ShowDirsOnly);
    if (ModalRunner::Current().RunDialog(dlg) == QDialog::Accepted && !dlg.selectedFiles().isEmpty()) {
        // The separator is added here because NewDataFilePath expects a folder that ends with one.
        const QString folder = WithSeparator(dlg.selectedFiles().first());
        // Three labels show the same folder, so they change together with the stored setting that
        // btnCreateSimpleDB1_1Click reads.
        for (QLabel *l : {lblDBSavePath1_1, lblDBSavePath1_3, lblDBSavePath1_6})
            l->setText(folder);
        m_main.SetXQDataDir(folder);
    }
    tbData1_1->update();
}

static void AddSimpleField(TXQFieldList &fl, const QString &name, int size)
{
    auto fi = std::make_shared<TXQFieldInfo>();
    fi->FieldName = name;
    fi->FieldType = QStringLiteral("VARCHAR");
    fi->FieldSize = size;
    fl.Add(fi);
}

// A creation that failed, with the data module's reason when it gave one.
static QString CreateFailedText(const QString &reason)
{
    // The reason goes on a line of its own after the fixed text; without a reason the fixed text
    // stands alone.
    const QString text = QStringLiteral("자료파일을 만들 수 없습니다.");
    return reason.isEmpty() ? text : text + QLatin1Char('\r') + reason;
}

// Serves two pages: tbData1_1 creates a file with five fixed address fields, otherwise the fields
// collected in m_newFields are used. The order matters on both: refuse while data is open, require
// a name, back up a file of that name, create the new one, and only then add it to the recent
// files and show it.
void TfrmDataManager::btnCreateSimpleDB1_1Click()
{
    if (mbOpenedDB()) {
        MsgInfo(this, QStringLiteral("이미 데이터베이스가 연결된 상태입니다.") + QLatin1Char('\r')
                          + QStringLiteral("'자료닫기'를 한 후에 다시 사용해 주십시요."));
        return;
    }
    const bool simplePage = pgDBControl->currentWidget() == tbData1_1;
    const QString name = simplePage ? txtDBFileName1_1->text() : txtDBFileName1_3->text();
    if (name.isEmpty()) {
        MsgError(this, QStringLiteral("새로 만드실 데이터파일의 이름을 입력해 주십시요."));
        if (simplePage && txtDBFileName1_1->isEnabled())
            txtDBFileName1_1->setFocus();
        return;
    }
    const QString path = NewDataFilePath(m_main.XQDataDir(), name);
    if (QFileInfo::exists(path)) {
        // Worked out once and used for both the question and the copy, so the name the user agrees
        // to is the one that gets written.
        const QString backup = DatedBackupPath(path, Today());
        if (!MsgYesNo(this, QStringLiteral("이미 '") + QFileInfo(path).fileName()
                                + QStringLiteral("' 파일이 있습니다.  계속 하시겠습니까?") + QStringLiteral("\r\n")
                                + QStringLiteral("'예' 를 클릭하시면 기존파일은 '") + QFileInfo(backup).fileName()
                                + QStringLiteral("' 파일로 변경 보관됩니다.")))
            return;
        // The old file is kept before anything replaces it. QFile::copy
        // never replaces a file: a name taken meanwhile fails the backup
        // instead of destroying what holds that name.
        if (!QFile::copy(path, backup)) {
            MsgError(this, QStringLiteral("'") + QFileInfo(backup).fileName() + QStringLiteral("' 파일을 만들 수 없습니다."));
            return;
        }
    }
    if (simplePage) {
        TXQFieldList fl;
        AddSimpleField(fl, QStringLiteral("이름"), 50);
        AddSimpleField(fl, QStringLiteral("존칭"), 20);
        AddSimpleField(fl, QStringLiteral("우편번호"), 7);
        AddSimpleField(fl, QStringLiteral("주소"), 255);
        AddSimpleField(fl, QStringLiteral("상세주소"), 255);
        // On failure the method ends before the recent list or the page is changed. A backup made
        // above stays on disk.
        if (!m_dm.NewSimpleDataDB(path, fl)) {
            MsgError(this, CreateFailedText(m_dm.LastError()));
            return;
        }
        MRUData.Add(path);
        DBConnectAndDisp();
        SetSimpleCreationEnabled(false);
        SetSimpleAddMode();
        btnAddMember->show();
        return;
    }
    // The repeat field has to join the others before the file is created, or the file would lack
    // it. The pointer is kept so that a failed creation can take out exactly this field, and a
    // second try does not add it twice.
    const PTXQFieldInfo repeat = chkRepeatBox->isChecked() ? m_newFields.AddRepeat() : nullptr;
    // Counted after the repeat field was added, so a ticked box alone is enough to make it true.
    // With no field at all, a failed creation brings no message from here.
    const bool hadFields = m_newFields.Count() > 0;
    if (!m_dm.NewDataDB(path, m_newFields.Fields())) {
        if (repeat)
            m_newFields.Remove(repeat);
        if (hadFields)
            MsgError(this, CreateFailedText(m_dm.LastError()));
        return;
    }
    // The name enters the visible list only after the creation succeeded; on failure the list and
    // m_newFields are both as they were before the click.
    if (repeat) {
        lstNewTable1_3->addItem(repeat->FieldName);
        m_main.SetRepeatByField(1);
    }
    try {
        DBConnectAndDisp();
    } catch (const EDataError &e) {
        MsgError(this, e.Message);
        return;
    }
    MRUData.Add(path);
    btnAddMember->show();
    lstNewTable1_3->clear();
    // Called after the list was emptied, because the state of several buttons depends on its count
    // and selection.
    UpdateCreatePageButtons();
    mstrCaption = QStringLiteral("자료관리 - 구성원 추가");
    ShowMenuPage(QStringLiteral("8"));
    // A panel whose maximum height is 32 or less is treated as folded and gets opened.
    if (pnLM2->maximumHeight() <= 32)
        SetPanelFolded(pnLM2, false);
}

// Copies the current sample row into the fields of the new file.
void TfrmDataManager::btnOneAdd1_3Click()
{
    const int row = dgSampleFld1_3->currentIndex().row();
    // The row is -1 when the grid has no current cell.
    if (row < 0 || row >= m_dm.tbTA220->rowCount())
        return;
    const QSqlRecord rec = m_dm.tbTA220->record(row);
    auto fi = std::make_shared<TXQFieldInfo>();
    fi->FieldName = rec.value(QStringLiteral("FILD_NAME")).toString();
    fi->FieldType = rec.value(QStringLiteral("DATA_TYPE")).toString();
    fi->FieldSize = rec.value(QStringLiteral("FILD_SIZE")).toInt();
    fi->Prec = rec.value(QStringLiteral("PINT_NUMB")).toInt();
    fi->AllowNull = rec.value(QStringLiteral("FILD_REQD")).toBool();
    fi->Index = rec.value(QStringLiteral("FILD_INDX")).toBool();
    // The list shows the name of the field that Add returns, not the name read from the sample.
    lstNewTable1_3->addItem(m_newFields.Add(fi)->FieldName);
    // Moves on to the next sample, so that repeated clicks add one after another. On the last row
    // the selection stays where it is.
    if (row + 1 < m_dm.tbTA220->rowCount())
        dgSampleFld1_3->setCurrentIndex(m_dm.tbTA220->index(row + 1, dgSampleFld1_3->currentIndex().column()));
    UpdateCreatePageButtons();
}

void TfrmDataManager::btnUserAdd1_3Click()
{
    // The same test as the one that enables the button in UpdateCreatePageButtons, so a name of
    // blanks adds nothing even if the click arrives some other way.
    if (txtFieldName1_3->text().trimmed().isEmpty())
        return;
    lstNewTable1_3->addItem(
        m_newFields.AddTyped(txtFieldName1_3->text(), GetTextToAccessType(cbFieldType1_3->currentText()), seFieldSize1_3->value())
            ->FieldName);
    UpdateCreatePageButtons();
}

// The step from the group name to the file name: the inputs for the file stay as they are until a
// group name has been typed.
void TfrmDataManager::btnNext1_3Click()
{
    if (txtGroupName1_3->text().isEmpty()) {
        MsgError(this, QStringLiteral("그룹이름을 입력해 주세요."));
        txtGroupName1_3->setFocus();
        return;
    }
    txtDBFileName1_3->clear();
    for (QWidget *w : std::initializer_list<QWidget *>{txtDBFileName1_3, btnPathChange1_3, lblDBSavePath1_3, btnCreateDB1_3})
        w->setEnabled(true);
    txtDBFileName1_3->setFocus();
}

// Derives the button states from the lists and inputs as they are now, so it has to be called
// after each change to them.
void TfrmDataManager::UpdateCreatePageButtons()
{
    // The sample table may not exist yet, so the pointer is tested before its rows are counted.
    const bool sample = m_dm.tbTA220 && m_dm.tbTA220->rowCount() > 0;
    btnOneAdd1_3->setEnabled(sample);
    btnAllAdd1_3->setEnabled(sample);
    const bool selected = lstNewTable1_3->currentRow() >= 0;
    btnOneDelete1_3->setEnabled(selected);
    btnUserDelete1_3->setEnabled(selected);
    btRenFieldName->setEnabled(selected);
    btnAllDelete1_3->setEnabled(lstNewTable1_3->count() > 0);
    // An enabled file name input is the sign that btnNext1_3Click has been passed. Before that the
    // create button is left alone, even if fields are already listed.
    if (txtDBFileName1_3->isEnabled())
        btnCreateDB1_3->setEnabled(lstNewTable1_3->count() > 0);
    btnUserAdd1_3->setEnabled(!txtFieldName1_3->text().trimmed().isEmpty());
}

void TfrmDataManager::FillRecentPage()
{
    lstMRUData->clear();
    for (const QString &path : MRUData.Items()) {
        const QString name = QFileInfo(path).fileName();
        if (!name.contains(QLatin1String(".mdb")))
            continue;
        // The name is padded to 34 characters and never cut: "list.mdb" has 8 and gets 26 blanks,
        // while a longer name pushes its path to the right.
        auto *item = new QListWidgetItem(QStringLiteral("  ") + name.leftJustified(34) + QStringLiteral("  ") + path, lstMRUData);
        // The full path travels with the item, so btnMRUOpenClick need not take it out of the
        // padded text.
        item->setData(Qt::UserRole, path);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    const bool any = !MRUData.Items().isEmpty();
    if (!any)
        lblRecentData->setText(QStringLiteral("최근에 작업한 데이터 파일이 없습니다."));
    btnMRUClear->setEnabled(any);
}

void TfrmDataManager::btnMRUOpenClick()
{
    if (mbOpenedDB()) {
        MsgInfo(this, QStringLiteral("이미 데이터베이스가 열려진 상태입니다. 자료를 닫은 후 다시 이용해 주십시요"));
        return;
    }
    QString path;
    // Stops at the first ticked entry, so with several ticks the topmost, which is the most recent
    // of them, is opened.
    for (int i = 0; i < lstMRUData->count() && path.isEmpty(); ++i)
        if (lstMRUData->item(i)->checkState() == Qt::Checked)
            path = lstMRUData->item(i)->data(Qt::UserRole).toString();
    if (!path.isEmpty()) {
        if (!QFileInfo::exists(path)) {
            // An entry whose file is gone leaves the recent list, so it is not offered again when
            // the page is next filled from it.
            MRUData.Remove(path);
            MsgError(this, QStringLiteral("'") + QFileInfo(path).fileName() + QStringLiteral("' 파일을 찾을 수 없습니다."));
            return;
        }
        try {
            m_dm.OpenDataDB(path, {mnExitState, mnSelectMode, mnGroupID});
        } catch (const EDataError &e) {
            MsgError(this, e.Message);
            return;
        }
        raise();
        // As in OpenDataFile, a return without an exception does not prove that a file is open, so
        // the reported name decides.
        if (!m_dm.CurrentMDBFile().isEmpty()) {
            MRUData.Add(m_dm.CurrentMDBFile());
            DBConnectAndDisp();
            if (!m_dm.SimpleData())
                btnAddMember->show();
        }
    }
    if (!m_dm.CurrentMDBFile().isEmpty())
        ShowMenuPage(QStringLiteral("8"));
}

void TfrmDataManager::btnMRUClearClick()
{
    if (MRUData.Items().isEmpty() || lstMRUData->count() == 0)
        return;
    MRUData.Clear();
    lstMRUData->clear();
}

void TfrmDataManager::lbmLM1_7Click()
{
    if (!mbOpenedDB()) {
        MsgInfo(this, QStringLiteral("데이터베이스가 연결된 상태에서 가능한 기능입니다."));
        return;
    }
    SetCaption(QStringLiteral("다른 이름으로 저장(mdb)"));
    const QString target = AskSaveFile(QStringLiteral("Microsoft Access Files(*.mdb)"));
    if (target.isEmpty())
        return;
    const QString current = m_dm.CurrentMDBFile();
    // Asked before the question about replacing, so the user is not offered to overwrite the file
    // that is open.
    if (SameFile(target, current)) {
        MsgError(this, QStringLiteral("원본파일과 파일명이 같습니다. 다시 하세요."));
        return;
    }
    bool copy = true;
    if (QFileInfo::exists(target))
        copy = MsgYesNo(this, QStringLiteral("이미 '") + QFileInfo(target).fileName() + QStringLiteral("' 파일이 있습니다.  ")
                                  + QStringLiteral("기존 파일을 이 파일로 바꾸시겠습니까?"));
    QString error;
    if (copy && !CopyDataFile(current, target, &error)) {
        MsgError(this, QStringLiteral("'") + QFileInfo(target).fileName() + QStringLiteral("' 파일로 저장할 수 없습니다."));
        return;
    }
    // Checked while the present file is still bound, so a target of another kind ends here without
    // the user losing the open data.
    if (DetectDataFileKind(target) != TDataFileKind::SQLite) {
        MsgError(this, QStringLiteral("Plakato 자료파일이 아닙니다."));
        return;
    }
    // Taken before the members are cleared and used after the target is bound, so that the copy
    // opens on the group that was shown.
    const qlonglong group = CurrentGroupId();
    m_members->Clear();
    try {
        // A copy of the bound file is bound as that file was.
        m_dm.OpenADOConnection(m_dm.connData1, target);
    } catch (const EDataError &e) {
        // An error the user has already been told about is not shown a second time.
        if (!e.Told)
            MsgError(this, e.Message);
        // The open file was let go for the target: the window and the
        // labels go back to having no data, as "자료닫기" leaves them.
        CloseDataFile();
        return;
    }
    const TMainDataBinding &b = m_main.DataBinding();
    // The selection mode and index field come from the main window's binding, so the view carries
    // over from the old file to the copy.
    m_main.OpenActiveMember(b.mnCurrentSelectMode, static_cast<int>(group), b.mstrCurrentIndexField);
    m_main.SetDataBtnEnabled();
    // Reached only after the target was opened, so a copy that could not be bound does not enter
    // the recent files.
    MRUData.Add(target);
    DBConnectAndDisp();
}
