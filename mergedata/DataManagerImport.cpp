// The data manager's import page: a foreign file's sheets or tables, the
// fields to convert and their target names, and the conversion into a new
// merge-data file through the conversion dialog.
#include "UDataManager.h"

#include "ConvertDialog.h"
#include "DataDB.h"
#include "DataManagerWidgets.h"
#include "FileChooser.h"
#include "ForeignPreviewModel.h"
#include "MemberData.h"
#include "ModalRunner.h"
#include "PathJoin.h"
#include "UntrustedHelper.h"
#include "uCommon.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTableView>

#include <exception>

using namespace dmui;

namespace {

// The label shows the bare name and the tooltip the full path. completeBaseName cuts just the last
// suffix, so "list.2.xls" is shown as "list.2".
void ShowPath(QLabel *label, const QString &path)
{
    label->setToolTip(path);
    label->setText(QFileInfo(path).completeBaseName());
}

} // namespace

// Creates the widgets and connects them, then ends in ResetImportFieldEditor, so the field editor
// stays disabled until a row of the field list is chosen.
QWidget *TfrmDataManager::BuildPage1_6()
{
    tbData1_6 = Named(new QWidget, "tbData1_6");
    auto *lay = new QGridLayout(tbData1_6);
    btnEtcDBOpen1_6 = Button(tbData1_6, "btnEtcDBOpen1_6", QStringLiteral("엑셀 등 타 프로그램 자료열기"));
    // The data folder as the file system names it, until a file is chosen.
    lblDBSrcPath1_6 = Named(new QLabel(DataFolderCaption(), tbData1_6), "lblDBSrcPath1_6");
    lblDBSavePath1_6 = Named(new QLabel(DataFolderCaption(), tbData1_6), "lblDBSavePath1_6");
    lstTable1_6 = Named(new QListWidget(tbData1_6), "lstTable1_6");
    lstFieldList1_6 = Named(new QListWidget(tbData1_6), "lstFieldList1_6");
    dgFrom1_6 = Named(new QTableView(tbData1_6), "dgFrom1_6");
    m_fromModel = new TForeignPreviewModel(this);
    dgFrom1_6->setModel(m_fromModel);
    dgFrom1_6->setEditTriggers(QAbstractItemView::NoEditTriggers);
    txtFieldName1_6 = Named(new QLineEdit(tbData1_6), "txtFieldName1_6");
    cbFieldType1_6 = Named(new QComboBox(tbData1_6), "cbFieldType1_6");
    // The order of these names matters: cbFieldType1_6PropertiesChange takes index 0 for the text
    // type.
    cbFieldType1_6->addItems(FieldTypeNames());
    seFieldSize1_6 = Named(new QSpinBox(tbData1_6), "seFieldSize1_6");
    // The spin box clamps what setValue is given to this range. 0 is what
    // cbFieldType1_6PropertiesChange enters for a type that has no size of its own.
    seFieldSize1_6->setRange(0, 255);
    btnApply1_6 = Button(tbData1_6, "btnApply1_6", QStringLiteral("적  용"));
    btnFileConvert1_6 = Button(tbData1_6, "btnFileConvert1_6", QStringLiteral("파일변환"));

    lay->addWidget(btnEtcDBOpen1_6, 0, 0, 1, 2);
    lay->addWidget(Caption(tbData1_6, QStringLiteral("원본파일:")), 1, 0);
    lay->addWidget(lblDBSrcPath1_6, 1, 1, 1, 3);
    lay->addWidget(Caption(tbData1_6, QStringLiteral("변환파일:")), 2, 0);
    lay->addWidget(lblDBSavePath1_6, 2, 1, 1, 3);
    lay->addWidget(Caption(tbData1_6, QStringLiteral("시트 또는 테이블")), 3, 0, 1, 2);
    lay->addWidget(Caption(tbData1_6, QStringLiteral("필드정보:")), 3, 2, 1, 2);
    lay->addWidget(lstTable1_6, 4, 0, 4, 2);
    lay->addWidget(lstFieldList1_6, 4, 2, 4, 2);
    lay->addWidget(Caption(tbData1_6, QStringLiteral("필드이름:")), 4, 4);
    lay->addWidget(txtFieldName1_6, 4, 5);
    lay->addWidget(Caption(tbData1_6, QStringLiteral("필드타입:")), 5, 4);
    lay->addWidget(cbFieldType1_6, 5, 5);
    lay->addWidget(Caption(tbData1_6, QStringLiteral("필드크기:")), 6, 4);
    lay->addWidget(seFieldSize1_6, 6, 5);
    lay->addWidget(btnApply1_6, 7, 4);
    lay->addWidget(btnFileConvert1_6, 7, 5);
    lay->addWidget(dgFrom1_6, 8, 0, 1, 6);
    lay->setRowStretch(8, 1);
    lay->setColumnStretch(1, 1);
    lay->setColumnStretch(3, 1);

    connect(btnEtcDBOpen1_6, &QPushButton::clicked, this, [this] { btnEtcDBOpen1_6Click(); });
    // itemClicked comes from the user's click alone. The setCurrentRow call in
    // btnEtcDBOpen1_6Click therefore does not run lstTable1_6Click, which would work out the
    // target a second time.
    connect(lstTable1_6, &QListWidget::itemClicked, this, [this] { lstTable1_6Click(); });
    // currentRowChanged also fires when code moves the current row, so the slot has to cope with
    // row -1.
    connect(lstFieldList1_6, &QListWidget::currentRowChanged, this, [this] { lstFieldList1_6Click(); });
    // itemChanged reports a new text or new flags as well as a new check mark. Code that alters
    // entries itself blocks the list's signals first.
    connect(lstFieldList1_6, &QListWidget::itemChanged, this,
            [this](QListWidgetItem *item) { lstFieldList1_6ClickCheck(item); });
    // activated, unlike currentIndexChanged, is not sent by setCurrentIndex. Choosing a field in
    // the list thus shows its stored size and does not replace it with the default of 50.
    connect(cbFieldType1_6, qOverload<int>(&QComboBox::activated), this, [this] { cbFieldType1_6PropertiesChange(); });
    connect(btnApply1_6, &QPushButton::clicked, this, [this] { btnApply1_6Click(); });
    connect(btnFileConvert1_6, &QPushButton::clicked, this, [this] { btnFileConvert1_6Click(); });
    ResetImportFieldEditor();
    return tbData1_6;
}

// The state with no field chosen: index -1 leaves the type box blank, and Apply is off because
// there is no row to apply to.
void TfrmDataManager::ResetImportFieldEditor()
{
    txtFieldName1_6->clear();
    cbFieldType1_6->setCurrentIndex(-1);
    seFieldSize1_6->setValue(0);
    for (QWidget *w : std::initializer_list<QWidget *>{txtFieldName1_6, cbFieldType1_6, seFieldSize1_6, btnApply1_6})
        w->setEnabled(false);
}

void TfrmDataManager::ResetImportPage()
{
    // The page starts empty, and so does what a conversion would take: a
    // source left from an earlier visit is not converted unseen.
    m_import.SetSource(QString());
    m_import.SetTarget(QString());
    m_import.SetReady(false);
    m_fromModel->Clear();
    lstTable1_6->clear();
    lstFieldList1_6->clear();
    ResetImportFieldEditor();
    for (QLabel *l : {lblDBSrcPath1_6, lblDBSavePath1_6}) {
        l->setToolTip(QString());
        l->setText(DataFolderCaption());
    }
}

// Sets the stored target and the label together, so that the path shown is the one a conversion
// writes to.
void TfrmDataManager::SetImportTarget(const QString &path)
{
    m_import.SetTarget(path);
    ShowPath(lblDBSavePath1_6, path);
}

// Loads the sheet that is current in the table list into the preview and the field list. The old
// table is dropped before anything is checked, so a false result means that no table is chosen,
// whether there was no reader, no current sheet or a failed reading.
bool TfrmDataManager::LoadImportTable()
{
    TForeignReader *reader = m_dm.connData1.Foreign();
    QListWidgetItem *item = lstTable1_6->currentItem();
    // The model is given the address of the field list in SetTable, so it is emptied before
    // DropTable touches that list.
    m_fromModel->Clear();
    lstFieldList1_6->clear();
    m_import.DropTable();
    ResetImportFieldEditor();
    if (!reader || !item)
        return false;
    // The entry's text is only what the user sees; the name the reader knows is kept under
    // UserRole.
    const QString table = item->data(Qt::UserRole).toString();
    // The table is chosen first, because the model is then handed the fields that belong to it.
    m_import.ChooseTable(*reader, table);
    if (!m_fromModel->SetTable(*reader, table, &m_import.Fields())) {
        m_import.DropTable();
        // A reading the user stopped is no failure to tell.
        if (!LastUntrustedRunCancelled())
            MsgError(this, ForeignFormatErrorText());
        return false;
    }
    // Without the blocker, setFlags would already send itemChanged, at a moment when the entry has
    // no check mark. lstFieldList1_6ClickCheck would then mark the field as not converted.
    const QSignalBlocker block(lstFieldList1_6);
    for (int i = 0; i < m_import.Fields().Count(); ++i) {
        const PTXQFieldInfo &fi = m_import.Fields().Infos(i);
        // List row, field index and preview column are the same number i. The other handlers index
        // with the list row directly, so an entry must not be skipped or sorted here.
        auto *entry = new QListWidgetItem(fi->DisplayName, lstFieldList1_6);
        entry->setFlags(entry->flags() | Qt::ItemIsUserCheckable);
        entry->setCheckState(fi->Visible ? Qt::Checked : Qt::Unchecked);
        dgFrom1_6->setColumnHidden(i, !fi->Visible);
        // Long text columns are shown narrower, addresses narrowest.
        if (fi->FieldSize > 20)
            dgFrom1_6->setColumnWidth(i, fontMetrics().averageCharWidth() * (fi->FieldName.endsWith(QStringLiteral("주소")) ? 15 : 40));
    }
    // No signal goes out for this, as the list is still blocked. The editor needs none, having
    // been reset above.
    lstFieldList1_6->setCurrentRow(-1);
    return true;
}

// Opens a file and sorts it into one of three cases: a merge-data file is shown at once, a file of
// our own format without the tables is refused, and a foreign file gets its sheets listed, a
// target chosen and its first sheet loaded.
void TfrmDataManager::btnEtcDBOpen1_6Click()
{
    if (mbOpenedDB()) {
        MsgInfo(this, QStringLiteral("이미 데이터베이스가 연결된 상태입니다.") + QLatin1Char('\r')
                          + QStringLiteral("'자료닫기'를 한 후에 다시 사용해 주십시요."));
        return;
    }
    const QString path = AskOpenFile(QString(), QStringLiteral("All Support Files(*.xls *.xlsx *.mdb *.accdb *.db *.dbf *.csv);;"
                                                               "Microsoft Excel Files(*.xls);;"
                                                               "Microsoft Excel 2007 Files(*.xlsx);;"
                                                               "Microsoft Access Files(*.mdb *.accdb);;"
                                                               "Paradox Data Files(*.db);;"
                                                               "dBase Data Files(*.dbf);;"
                                                               "Formatted Text Files(*.csv)"));
    // A cancelled dialog skips the whole block, so the source and table of an earlier opening stay
    // as they were.
    if (!path.isEmpty()) {
        rbNewDesign->setEnabled(true);
        rbCurrentDesign->setEnabled(true);
        if (!QFileInfo::exists(path)) {
            MsgError(this, QStringLiteral("'") + path + QStringLiteral("' 파일이 존재하지 않습니다."));
            return;
        }
        try {
            if (!m_dm.BindMergeFile(path, DataModeData))
                return;
        } catch (const EDataError &) {
            // The data module has told the user.
            return;
        }
        if (m_dm.DataFileOpen()) {
            // A merge-data file after all: it is simply shown.
            DspCurrentDBFileName(path);
            MRUData.Add(path);
            MRUData.Save();
            lblDBSrcPath1_6->setToolTip(path);
            lblDBSrcPath1_6->setText(path);
            DBConnectAndDisp();
            return;
        }
        if (!m_dm.connData1.IsForeign()) {
            // Our own format without the merge-data tables: not offered here.
            m_dm.connData1.Close();
            MsgError(this, ForeignFormatErrorText());
            return;
        }
        m_import.SetSource(path);
        ShowPath(lblDBSrcPath1_6, path);
        lstTable1_6->clear();
        // Each pair holds the name to show and the reader's own name. The shown one also goes into
        // the suggested file name, the other one is used for reading.
        for (const auto &[shown, table] : m_import.ListedTables(m_dm.connData1.Foreign()->Tables())) {
            auto *entry = new QListWidgetItem(shown, lstTable1_6);
            entry->setData(Qt::UserRole, table);
        }
        lstTable1_6->setEnabled(lstTable1_6->count() > 0);
        // With an empty list this selects nothing; currentItem is then null, the suggestion is
        // made without a sheet name and LoadImportTable returns false.
        lstTable1_6->setCurrentRow(0);

        const QString folder = QFileInfo(path).absolutePath();
        const QString table = lstTable1_6->currentItem() ? lstTable1_6->currentItem()->text() : QString();
        QString target = ChooseSaveFile(this, QString(), folder, QStringLiteral("Microsoft Access Files(*.mdb)"),
                                        QStringLiteral("mdb"), QFileInfo(ConvertedFilePath(path, table)).fileName());
        // A cancelled save dialog does not end the import. The target falls back to the path
        // derived from the source alone, as it does when a folder was picked.
        if (target.trimmed().isEmpty() || QFileInfo(target).isDir())
            target = ConvertedFilePath(path);
        SetImportTarget(target);
        // The check also covers the fallback name, which the user has not seen in the save dialog.
        // After a "no" the sheets stay listed, but lstTable1_6Click ignores clicks while the page
        // is not ready, so the file has to be opened again.
        if (QFileInfo::exists(target) && !MsgYesNo(this, ReplaceFileQuestion(QFileInfo(target).fileName()))) {
            m_import.SetReady(false);
            return;
        }
        LoadImportTable();
        MRUData.Add(path);
        MRUData.Save();
    }
    // Readiness is taken from the chosen table and not from LoadImportTable's result, so this line
    // serves both a fresh load and a cancelled dialog.
    m_import.SetReady(!m_import.Table().isEmpty());
    tbData1_6->update();
}

// Each accepted click works the target out anew from the source and the sheet's shown name, which
// replaces a name picked in the save dialog. Target and label change only after the question is
// answered, so a refusal leaves the page as it was.
void TfrmDataManager::lstTable1_6Click()
{
    if (!m_import.Ready() || !lstTable1_6->currentItem())
        return;
    const QString target = ConvertedFilePath(m_import.Source(), lstTable1_6->currentItem()->text());
    // Another sheet would replace an existing file: ask first.
    if (!SameFile(target, m_import.Target()) && QFileInfo::exists(target)
        && !MsgYesNo(this, ReplaceFileQuestion(QFileInfo(target).fileName()))) {
        const QSignalBlocker block(lstTable1_6);
        // The click has already moved the highlight, so it is put back on the sheet that is still
        // loaded. The search compares the reader's names under UserRole, not the shown texts.
        for (int i = 0; i < lstTable1_6->count(); ++i)
            if (lstTable1_6->item(i)->data(Qt::UserRole).toString() == m_import.Table())
                lstTable1_6->setCurrentRow(i);
        return;
    }
    SetImportTarget(target);
    LoadImportTable();
}

// Fills the editor from the chosen field. Row -1 arrives here when the list is cleared or loses
// its current row, and then the editor is emptied and disabled.
void TfrmDataManager::lstFieldList1_6Click()
{
    const int i = lstFieldList1_6->currentRow();
    if (i < 0 || i >= m_import.Fields().Count()) {
        ResetImportFieldEditor();
        return;
    }
    const PTXQFieldInfo &fi = m_import.Fields().Infos(i);
    for (QWidget *w : std::initializer_list<QWidget *>{txtFieldName1_6, cbFieldType1_6, btnApply1_6})
        w->setEnabled(true);
    txtFieldName1_6->setText(fi->DisplayName);
    cbFieldType1_6->setCurrentIndex(GetAccessFieldTypeToComboItemIndex(fi->FieldType));
    seFieldSize1_6->setValue(fi->FieldSize);
    // Only a VARCHAR field has a size to edit; for other types the number is shown but locked.
    seFieldSize1_6->setEnabled(fi->FieldType == QLatin1String("VARCHAR"));
}

void TfrmDataManager::lstFieldList1_6ClickCheck(QListWidgetItem *item)
{
    const int i = lstFieldList1_6->row(item);
    if (i < 0 || i >= m_import.Fields().Count())
        return;
    const bool checked = item->checkState() == Qt::Checked;
    m_import.SetConverted(i, checked);
    // The column is hidden, not removed, so the columns after it keep their numbers and still
    // match the list rows.
    dgFrom1_6->setColumnHidden(i, !checked);
}

// Picking a type sets its default size: 50 for text, 0 and locked for the others. Since activated
// is sent even when the same entry is picked again, choosing text anew for a field of size 120
// puts 50 in the box. Nothing is stored before Apply.
void TfrmDataManager::cbFieldType1_6PropertiesChange()
{
    const bool text = cbFieldType1_6->currentIndex() == 0;
    seFieldSize1_6->setValue(text ? 50 : 0);
    seFieldSize1_6->setEnabled(text);
    // btnApply1_6Click switches the button off when it is done, so a new choice of type has to
    // switch it on again.
    btnApply1_6->setEnabled(true);
}

void TfrmDataManager::btnApply1_6Click()
{
    const int i = lstFieldList1_6->currentRow();
    if (i < 0 || i >= m_import.Fields().Count())
        return;
    // Type and size are stored before the name is tried. If the name is refused below, the new
    // type and size still hold and only the name goes back. With no type selected an empty type
    // name is passed.
    m_import.SetFieldType(i, cbFieldType1_6->currentIndex() >= 0 ? GetTextToAccessType(cbFieldType1_6->currentText()) : QString(),
                          seFieldSize1_6->value());
    QListWidgetItem *entry = lstFieldList1_6->item(i);
    QString refusal;
    // A refusal can come without a text; then the old name returns to the box and no message
    // appears.
    if (!m_import.RenameField(i, txtFieldName1_6->text(), &refusal)) {
        txtFieldName1_6->setText(entry->text());
        if (!refusal.isEmpty())
            MsgInfo(this, refusal);
        btnApply1_6->setEnabled(false);
        return;
    }
    // The name is read back from the stored field and not from the edit, so list and preview show
    // what was really kept.
    const QString name = m_import.Fields().Infos(i)->DisplayName;
    if (entry->text() != name) {
        // setText sends itemChanged, which would run the check-mark handler for a mere change of
        // title.
        const QSignalBlocker block(lstFieldList1_6);
        entry->setText(name);
        m_fromModel->TitleChanged(i);
    }
    btnApply1_6->setEnabled(false);
}

// Runs the converter as the work of a modal dialog and hands its result or its exception to the
// caller. The work writes to locals captured by reference, so it must have ended before RunDialog
// returns. If it never ran, the result is false.
bool TfrmDataManager::RunConvertDialog(TAddressDBConverter &converter, DataConnection &FromAc, DataConnection &ToAc,
                                       const QString &FromFn, const QString &ToFn, int Gubun)
{
    TfrmConvertDB dialog(this);
    dialog.SetFiles(FromFn, ToFn);
    std::exception_ptr failure;
    bool result = false;
    dialog.Work = [&](IConvertProgress &progress) {
        converter.Owner = &dialog;
        converter.Progress = &progress;
        try {
            result = converter.ConvertAddressDB(FromAc, ToAc, FromFn, ToFn, Gubun);
        } catch (...) {
            // Qt does not support exceptions passing through its event loop, which lies between
            // this work and the caller. The exception is kept here and thrown again once the
            // dialog has finished.
            failure = std::current_exception();
        }
        // The converter outlives the dialog, so it must not keep pointers to the dialog or its
        // progress. This runs after a failure too, because the catch above has already taken the
        // exception.
        converter.Progress = nullptr;
        converter.Owner = this;
        return result;
    };
    ModalRunner::Current().RunDialog(dialog);
    if (failure)
        std::rethrow_exception(failure);
    return result;
}

bool TfrmDataManager::ConvertAddressDB(DataConnection &FromAc, DataConnection &ToAc, const QString &FromFn,
                                       const QString &ToFn, int Gubun)
{
    // The import page's choice belongs to its own source; any other file is
    // converted with its first table and all its fields.
    TAddressDBConverter converter(m_dm);
    // 3 is the kind that btnFileConvert1_6Click passes for the page's own conversion.
    if (Gubun == 3 && m_import.IsSource(FromFn))
        m_import.Fill(converter);
    return RunConvertDialog(converter, FromAc, ToAc, FromFn, ToFn, Gubun);
}

// Converts the chosen table from connData1 into the target through connData2, then binds the
// target as the open data file. It tests source, table and target but not Ready, so a cancelled
// conversion can be started again from the same page.
void TfrmDataManager::btnFileConvert1_6Click()
{
    if (mbOpenedDB()) {
        MsgInfo(this, QStringLiteral("이미 데이터베이스가 연결된 상태입니다.") + QLatin1Char('\r')
                          + QStringLiteral("'자료닫기'를 한 후에 다시 사용해 주십시요."));
        return;
    }
    const QString source = m_import.Source();
    const QString target = m_import.Target();
    if (source.isEmpty() || m_import.Table().isEmpty()) {
        MsgInfo(this, QStringLiteral("변환할 원본파일이 없습니다.") + QLatin1Char('\r')
                          + QStringLiteral("'엑셀 등 타 프로그램 자료열기'로 먼저 파일을 열어 주십시요."));
        return;
    }
    if (target.isEmpty()) {
        MsgInfo(this, QStringLiteral("변환파일의 이름이 정해지지 않았습니다. 원본파일을 다시 열어 주십시요."));
        return;
    }
    // Ready serves as the success flag from here on. It is turned off first, so that a cancelled
    // run, an exception or a failed binding leaves it off, and the test further down ends the
    // method.
    m_import.SetReady(false);
    bool converted = false;
    try {
        TAddressDBConverter converter(m_dm);
        m_import.Fill(converter);
        converted = RunConvertDialog(converter, m_dm.connData1, m_dm.connData2, source, target, 3);
    } catch (const EDataError &) {
        // The data module has told the user.
        return;
    }
    if (converted) {
        // The converter's connection lets go of the new file before that file is bound as the data
        // file.
        m_dm.connData2.Close();
        try {
            // If this throws, SetReady is not reached and the flag stays off. Unlike in the
            // conversion above, the message is shown here.
            m_import.SetReady(m_dm.BindMergeFile(target, DataModeData));
        } catch (const EDataError &e) {
            MsgError(this, e.Message);
        }
        if (m_import.Ready()) {
            DspCurrentDBFileName(target);
            m_main.SetXQDataDir(WithSeparator(QFileInfo(target).absolutePath()));
        }
    }
    if (!m_import.Ready())
        return;
    // The converted file is what the user opens again.
    MRUData.Add(target);
    MRUData.Save();
    lblDBSrcPath1_6->setText(source);
    // The choice is given up only after the binding has succeeded; the earlier returns keep it for
    // another try.
    m_import.Finish();
    m_fromModel->Clear();
    DBConnectAndDisp();
    ShowMenuPage(QStringLiteral("8"));
}
