/*
 * Runs a two-step dialog that opens a data file and places its fields on a label page. The source
 * step binds the typed path to the data module's connection, then lists either the groups of a
 * merge-data file or the tables a reader finds in another file, with a preview of the current row.
 * Going on converts a foreign file if the user agrees, and fills the field list from the member
 * table. Applying empties the main window's page and copies the layout to it. A conversion relies
 * on an earlier OpenSource and ShowTable, which leave it the source path, the extension, the
 * reader's table names and the field list.
 */
#include "WizardData.h"

#include "AddressConvert.h"
#include "ConvertDialog.h"
#include "DataDB.h"
#include "DataModule.h"
#include "FileChooser.h"
#include "ForeignImport.h"
#include "ForeignPreviewModel.h"
#include "ModalRunner.h"
#include "PathJoin.h"
#include "XQDesigner.h"
#include "XQEditService.h"
#include "uCommon.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlTableModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString kSaveFirst =
    QStringLiteral("작업중이던 디자인파일이 변경된 후 저장되지 않았습니다.\r\n먼저 저장하시겠습니까?");

QString ReplaceQuestion(const QString &name)
{
    return ReplaceFileQuestion(name);
}

QString MissingFileText(const QString &name)
{
    return QStringLiteral("'") + name + QStringLiteral("' 파일이 존재하지 않습니다.");
}

// ShowTable hides these columns in the group preview but leaves them in the model, so column
// numbers still agree between record and view.
bool IsReserved(const QString &f) { return f == FieldSelect || f == FieldGroupNo || f == FieldMemberNo; }

} // namespace

int PreviewDisplayWidth(const QString &fieldName, int size)
{
    // The bound is inclusive: size 20 gives 20, while size 21 gives 15, or 40 for a name such as
    // "집주소". Zero and negative sizes come back unchanged, which ShowTable takes as a sign to keep
    // the default column width.
    if (size <= 20)
        return size;
    return fieldName.endsWith(QStringLiteral("주소")) ? 40 : 15;
}

QStringList WizardTableNames(const QString &ext, const QString &fileName, const QStringList &readerTables)
{
    QStringList names;
    // The first half of each pair is the name shown to the user, the second the reader's own table
    // name; OpenSource needs both, this function just the first.
    for (const auto &p : ListedForeignTables(ext, fileName, readerTables))
        names << p.first;
    return names;
}

// Both steps are built at once in one layout, and SetStep shows one of them at a time. Signals are
// connected after all the widgets exist, so no handler can meet a null control.
TfrmWizardData::TfrmWizardData(IFieldPlacementMainLink &link, TfrmDM &dm, QWidget *parent)
    : QDialog(parent), m_link(link), m_dm(dm)
{
    setObjectName(QStringLiteral("frmWizardData"));
    setWindowTitle(QStringLiteral("자료마법사"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(4, 4, 4, 4);

    pnOne = new QWidget(this);
    pnOne->setObjectName(QStringLiteral("pnOne"));
    pnOne->setFixedHeight(300);
    auto *one = new QVBoxLayout(pnOne);
    auto *pathRow = new QHBoxLayout;
    pathRow->addWidget(new QLabel(QStringLiteral("파일경로"), pnOne));
    edFileName = new QLineEdit(pnOne);
    edFileName->setObjectName(QStringLiteral("edFileName"));
    pathRow->addWidget(edFileName, 1);
    btnFileSearch = new QPushButton(QStringLiteral("..."), pnOne);
    btnFileSearch->setObjectName(QStringLiteral("btnFileSearch"));
    // Buttons in a QDialog are auto-default unless told otherwise, and Return in the path field
    // would then also click one. That key is meant to open the typed path.
    btnFileSearch->setAutoDefault(false);
    pathRow->addWidget(btnFileSearch);
    one->addLayout(pathRow);
    auto *lists = new QHBoxLayout;
    lstTable = new QListWidget(pnOne);
    lstTable->setObjectName(QStringLiteral("lstTable"));
    lstTable->setFixedSize(135, 224);
    dbgList = new QTableView(pnOne);
    dbgList->setObjectName(QStringLiteral("dbgList"));
    dbgList->setFixedSize(489, 224);
    dbgList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lists->addWidget(lstTable);
    lists->addWidget(dbgList);
    one->addLayout(lists);
    root->addWidget(pnOne);

    pnTwo = new QWidget(this);
    pnTwo->setObjectName(QStringLiteral("pnTwo"));
    pnTwo->setFixedHeight(300);
    auto *two = new QHBoxLayout(pnTwo);
    lstAllField = new QListWidget(pnTwo);
    lstAllField->setObjectName(QStringLiteral("lstAllField"));
    two->addWidget(lstAllField, 1);
    auto *arrows = new QVBoxLayout;
    const auto arrow = [this](const char *name, const QString &text) {
        auto *b = new QPushButton(text, pnTwo);
        b->setObjectName(QString::fromLatin1(name));
        b->setFixedWidth(36);
        b->setAutoDefault(false);
        return b;
    };
    btnAddOne = arrow("btnAddOne", QStringLiteral(">"));
    btnAddAll = arrow("btnAddAll", QStringLiteral(">>"));
    btnDeleteOne = arrow("btnDeleteOne", QStringLiteral("<"));
    btnDeleteAll = arrow("btnDeleteAll", QStringLiteral("<<"));
    arrows->addStretch();
    for (QPushButton *b : {btnAddOne, btnAddAll, btnDeleteOne, btnDeleteAll})
        arrows->addWidget(b);
    arrows->addStretch();
    two->addLayout(arrows);
    DesignerField = new TXQDesigner(pnTwo);
    DesignerField->setObjectName(QStringLiteral("DesignerField"));
    DesignerField->setFixedSize(412, 291);
    DesignerField->SetShowRuler(false);
    two->addWidget(DesignerField);
    root->addWidget(pnTwo);

    pnBottom = new QWidget(this);
    pnBottom->setObjectName(QStringLiteral("pnBottom"));
    auto *bottom = new QHBoxLayout(pnBottom);
    bottom->addStretch();
    btnPrev = new QPushButton(QStringLiteral("이전"), pnBottom);
    btnPrev->setObjectName(QStringLiteral("btnPrev"));
    btnNext = new QPushButton(QStringLiteral("다음"), pnBottom);
    btnNext->setObjectName(QStringLiteral("btnNext"));
    btnOk = new QPushButton(QStringLiteral("적용"), pnBottom);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    for (QPushButton *b : {btnPrev, btnNext, btnOk}) {
        b->setAutoDefault(false);
        bottom->addWidget(b);
    }
    root->addWidget(pnBottom);

    m_preview = new TForeignPreviewModel(this);
    // The placement helper takes the designer and the field list by reference, so both have to
    // exist before this line.
    m_place = std::make_unique<TFieldPlacement>(*DesignerField, *lstAllField);
    m_place->SetButtons(btnAddOne, btnAddAll, btnDeleteOne, btnDeleteAll, btnOk);
    m_place->Connect(true);

    connect(btnFileSearch, &QPushButton::clicked, this, [this] { btnFileSearchClick(); });
    connect(edFileName, &QLineEdit::returnPressed, this, [this] { OpenSource(); });
    // Row -1 means the list has no current entry, so there is nothing to show. The code that fills
    // the list blocks this signal and calls ShowTable itself, which gives one preview for one
    // fill.
    connect(lstTable, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            ShowTable();
    });
    connect(btnNext, &QPushButton::clicked, this, [this] { btnNextClick(); });
    connect(btnPrev, &QPushButton::clicked, this, [this] { btnPrevClick(); });
    connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });

    // The target page is settled here: btnOkClick looks it up again by this number and does not
    // ask which page is current by then.
    mnCurrCnt = m_link.CurrentPage();
    m_place->mnCurrCnt = mnCurrCnt;
    if (TXQDesigner *page = m_link.Page(mnCurrCnt))
        DesignerField->SetTextBorder(page->ShowTextBorder(), page->TextBorderLength(), page->TextBorderColor());
    btnOk->setEnabled(false);
    btnPrev->setEnabled(false);
    SetStep(false);
}

TfrmWizardData::~TfrmWizardData()
{
    // The views let go of the models before they go.
    dbgList->setModel(nullptr);
}

void TfrmWizardData::SetStep(bool fieldStep)
{
    pnOne->setVisible(!fieldStep);
    pnTwo->setVisible(fieldStep);
    // The hidden panel takes no room in the layout, so one size serves both steps: 300 for the
    // panel's fixed height and 56 for the button row and the margins.
    setFixedSize(650, 300 + 56);
}

// Opening waits for the first show, so a caller can fill edFileName after construction and have
// that file opened. With an empty path OpenSource does nothing.
void TfrmWizardData::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_shown)
        return;
    // Set before OpenSource, which can run message boxes and so let further events in; a later
    // hide and show does not open the source again.
    m_shown = true;
    OpenSource();
}

void TfrmWizardData::btnFileSearchClick()
{
    const QString file = ChooseExistingFile(this, QString(), m_link.XQDataDir(),
                                            QStringLiteral("All Support Files (*.xls *.xlsx *.mdb *.accdb *.csv)"));
    // A cancelled choice leaves the typed path and the open source as they are.
    if (file.isEmpty())
        return;
    edFileName->setText(file);
    OpenSource();
}

// The answer comes from the connection and not from the extension, since a .mdb file can be of
// either kind. It can therefore change in the middle of btnNextClick, once ConvertForeign has
// bound its result.
bool TfrmWizardData::mbIsLumitraMDB() const
{
    return m_dm.DataFileOpen();
}

// Order matters here: the view is detached before a model is emptied or deleted, and the preview
// is cleared before the reader it was given is destroyed.
void TfrmWizardData::CloseSource()
{
    dbgList->setModel(nullptr);
    m_preview->Clear();
    delete m_members;
    m_members = nullptr;
    m_sqliteReader.reset();
    // Clearing the list can change its current row, and a preview must not start while the source
    // is half closed.
    lstTable->blockSignals(true);
    lstTable->clear();
    lstTable->blockSignals(false);
    // Both side lists are indexed by the row in lstTable, so they are emptied together with it.
    lstTableNo.clear();
    m_readerTables.clear();
}

// Rebuilds the source step from the typed path. An empty path or a missing file returns before
// CloseSource, so the earlier source stays on show; a failure after that point leaves the lists
// and the preview empty.
void TfrmWizardData::OpenSource()
{
    const QString path = edFileName->text().trimmed();
    if (path.isEmpty())
        return;
    if (!QFileInfo::exists(path)) {
        MsgError(this, MissingFileText(path));
        return;
    }
    // Lower case lets "LIST.MDB" match the "mdb" that ConvertForeign compares with, and is the
    // form the table listing expects.
    mstrEXT = QFileInfo(path).suffix().toLower();
    // Must be read before the bind below replaces the open file. An empty current name does not
    // wipe a name remembered earlier, so btnNextClick still has a file to fall back on.
    if (!m_dm.CurrentMDBFile().isEmpty())
        m_fileBeforeSource = m_dm.CurrentMDBFile();
    CloseSource();
    try {
        // A merge-data file chosen is the user's data; any other is a source
        // to read.
        if (!m_dm.BindMergeFile(path, DataModeData))
            return;
    } catch (const EDataError &) {
        return; // the data module has told the user
    }
    if (mbIsLumitraMDB()) {
        ListGroups();
        // This is the dialog's own BindMergeFile, which informs the main window; the one called
        // above belongs to the data module and opens the file.
        BindMergeFile(static_cast<int>(CurrentGroupNo()));
        return;
    }
    mstrConvertFN = path;
    // A reader held by the connection is used as it is. Without one, the open database is tried as
    // SQLite, and that reader is owned by this dialog until the next CloseSource. If neither
    // exists, nothing is listed.
    TForeignReader *reader = m_dm.connData1.Foreign();
    if (!reader) {
        m_sqliteReader = OpenSqliteTables(m_dm.connData1.Database());
        reader = m_sqliteReader.get();
    }
    if (!reader)
        return;
    const auto listed = ListedForeignTables(mstrEXT, path, reader->Tables());
    // Selecting row 0 must not start the preview yet, because the question about an existing
    // converted file comes first. Names and reader tables are appended in step, so row n of one
    // belongs to entry n of the other.
    lstTable->blockSignals(true);
    for (const auto &p : listed) {
        lstTable->addItem(p.first);
        m_readerTables << p.second;
    }
    if (lstTable->count() > 0)
        lstTable->setCurrentRow(0);
    lstTable->blockSignals(false);
    if (listed.isEmpty())
        return;
    // The question is put for the first listed table. Answering No skips the preview but keeps the
    // names listed, and choosing another row still shows that table.
    const QString converted = ConvertedFilePath(path, listed.first().first);
    if (QFileInfo::exists(converted) && !MsgYesNo(this, ReplaceQuestion(converted)))
        return;
    ShowTable();
}

// Lists the groups in order of their number and keeps each number at the same index as its name.
// If the query fails or finds nothing, no row is current and ShowTable returns at once.
void TfrmWizardData::ListGroups()
{
    lstTable->blockSignals(true);
    lstTable->clear();
    lstTableNo.clear();
    QSqlQuery q(m_dm.connData1.Database());
    if (q.exec(QStringLiteral("SELECT %1, %2 FROM %3 ORDER BY %1")
                   .arg(QuoteIdent(FieldGroupNo), QuoteIdent(QStringLiteral("그룹이름")), QuoteIdent(TableGroup))))
        while (q.next()) {
            lstTableNo << q.value(0).toLongLong();
            lstTable->addItem(q.value(1).toString());
        }
    if (lstTable->count() > 0)
        lstTable->setCurrentRow(0);
    lstTable->blockSignals(false);
    // The row signal was blocked during the fill, so the preview for the first group is started by
    // hand.
    ShowTable();
}

// With group numbers 3 and 7 in the list, row 1 gives 7. A foreign source, no current row or a row
// beyond the number list gives -1.
qint64 TfrmWizardData::CurrentGroupNo() const
{
    const int row = lstTable->currentRow();
    return mbIsLumitraMDB() && row >= 0 && row < lstTableNo.size() ? lstTableNo[row] : -1;
}

// Without simple data, the exit state is set first and the members are then opened by group. With
// simple data the group is ignored: the binding the main window already has is opened again with
// group 0, and just when its exit state is 1.
void TfrmWizardData::BindMergeFile(int group)
{
    const bool simple = m_dm.SimpleData();
    if (!simple) {
        m_link.SetDataFormExitState(1);
        m_link.OpenActiveMember(2, group, m_dm.tbMemberIndexFieldNames());
        return;
    }
    const TMainDataBinding &b = m_link.DataBinding();
    if (b.mnDataFormExitState == 1)
        m_link.OpenActiveMember(b.mnCurrentSelectMode, 0, b.mstrCurrentIndexField);
}

void TfrmWizardData::ShowTable()
{
    const int row = lstTable->currentRow();
    if (row < 0)
        return;
    // The view has to let go first, since the members model it may be showing is deleted a few
    // lines below.
    dbgList->setModel(nullptr);
    if (mbIsLumitraMDB()) {
        delete m_members;
        m_members = new QSqlTableModel(this, m_dm.connData1.Database());
        m_members->setTable(TableMember);
        // For group 7 the condition reads as the quoted group column, "=7", then AND with the rule
        // for readable members. The number is an integer, so it needs no quoting.
        m_members->setFilter(QuoteIdent(FieldGroupNo) + QLatin1Char('=') + QString::number(CurrentGroupNo())
                             + QStringLiteral(" AND ") + ReadableMembersCondition(m_dm.connData1.Database()));
        m_members->select();
        dbgList->setModel(m_members);
        const QSqlRecord rec = m_members->record();
        for (int i = 0; i < rec.count(); ++i)
            dbgList->setColumnHidden(i, IsReserved(rec.fieldName(i)));
        return;
    }
    // The same preference as in OpenSource: the connection's reader first, the SQLite reader if
    // there is none.
    TForeignReader *reader = m_dm.connData1.Foreign() ? m_dm.connData1.Foreign() : m_sqliteReader.get();
    if (!reader || row >= m_readerTables.size())
        return;
    const QString table = m_readerTables[row];
    // Refilled for each table shown, because ConvertForeign later copies this list as the field
    // layout of the conversion.
    ConvertFieldList.Clear();
    SetGridToFieldList(*reader, table, ConvertFieldList);
    if (!m_preview->SetTable(*reader, table, &ConvertFieldList))
        return;
    dbgList->setModel(m_preview);
    const int charWidth = dbgList->fontMetrics().averageCharWidth();
    // Entry i of the field list is taken as column i of the grid, so both must keep the same
    // order.
    for (int i = 0; i < ConvertFieldList.Count(); ++i) {
        const PTXQFieldInfo &fi = ConvertFieldList.Infos(i);
        dbgList->setColumnHidden(i, !fi->Visible);
        const int chars = PreviewDisplayWidth(fi->FieldName, fi->FieldSize);
        // With an average character of 7 pixels, a field of size 10 becomes 10 * 7 + 8 = 78 pixels
        // wide.
        if (chars > 0)
            dbgList->setColumnWidth(i, chars * charWidth + 8);
    }
    for (int i = 0; i < m_preview->columnCount(); ++i)
        m_preview->setHeaderData(i, Qt::Horizontal, int(Qt::AlignCenter), Qt::TextAlignmentRole);
}

// The names come from the member table as a whole, whatever group is selected, and the reserved
// columns are among them. With no merge-data file open the list is empty.
QStringList TfrmWizardData::ShownFields() const
{
    QStringList fields;
    if (!m_dm.DataFileOpen())
        return fields;
    const QSqlRecord rec = m_dm.connData1.Database().record(TableMember);
    for (int i = 0; i < rec.count(); ++i)
        fields << rec.fieldName(i);
    return fields;
}

// Returns true once the converted file is bound as the user's data. A false result has two
// meanings, told apart by m_conversionFailed: clear when the user declined, set when something
// failed and was reported. btnNextClick uses that to decide whether to add a message.
bool TfrmWizardData::ConvertForeign()
{
    m_conversionFailed = false;
    if (!MsgYesNo(m_link.Window(), QStringLiteral("Plakato 자료파일이 아닙니다. 변환 하시겠습니까?")))
        return false;
    const QString source = mstrConvertFN;
    const QFileInfo fi(source);
    // A source that is already .mdb cannot propose its own name: "addr.mdb" proposes
    // "new_addr.mdb", while "list.csv" proposes "list.mdb" in the same folder.
    const QString proposed = mstrEXT == QLatin1String("mdb")
                                 ? JoinPath(fi.absolutePath(), QStringLiteral("new_") + fi.fileName())
                                 : JoinPath(fi.absolutePath(), ExtractFileNameNoExt(source) + QStringLiteral(".mdb"));
    QFileDialog dlg(this, QStringLiteral("다른 이름으로 자료 저장"), m_link.XQDataDir(),
                    QStringLiteral("Microsoft Access Data Files(*.mdb)"));
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    // Qt's own overwrite question is switched off because the program asks one below, after
    // checking that source and target differ; the user would otherwise be asked twice.
    dlg.setOption(QFileDialog::DontConfirmOverwrite);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setDefaultSuffix(QStringLiteral("mdb"));
    dlg.selectFile(proposed);
    if (ModalRunner::Current().RunDialog(dlg) != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return false;
    const QString target = dlg.selectedFiles().first();
    // The same file under any spelling: converting it into itself would lose it.
    if (SameFile(source, target)) {
        MsgError(this, QStringLiteral("원본파일과 대상파일이 동일합니다.  다시 하세요!"));
        m_conversionFailed = true;
        return false;
    }
    if (QFileInfo::exists(target) && !MsgYesNo(this, ReplaceQuestion(target)))
        return false;
    // The table the user picked, of a database as of a workbook: tables of
    // one database are seldom laid out alike, so they are not run together.
    const int kind = 3;
    TAddressDBConverter converter(m_dm);
    const int row = lstTable->currentRow();
    // The converter gets the reader's name for the table, which can differ from the listed one, as
    // with a sheet shown without its "$".
    converter.FromTable = row >= 0 && row < m_readerTables.size() ? m_readerTables[row] : QString();
    // Each field entry is copied into a new object, so whatever the converter does to its list
    // leaves the dialog's own entries alone.
    for (int i = 0; i < ConvertFieldList.Count(); ++i)
        converter.ConvertFieldList.Add(std::make_shared<TXQFieldInfo>(*ConvertFieldList.Infos(i)));
    // The preview lets go of the source before it is read again.
    dbgList->setModel(nullptr);
    m_preview->Clear();
    TfrmConvertDB dialog(this);
    dialog.SetFiles(source, target);
    bool result = false;
    // The work captures local variables by reference, which holds because RunDialog below does not
    // return until the dialog has ended. A data error is turned into false here, so it does not
    // travel up through the dialog's event handling.
    dialog.Work = [&](IConvertProgress &progress) {
        converter.Owner = &dialog;
        converter.Progress = &progress;
        try {
            result = converter.ConvertAddressDB(m_dm.connData1, m_dm.connData2, source, target, kind);
        } catch (const EDataError &) {
            result = false; // the data module has told the user
        }
        // The progress object is lent for this call, so the converter must not keep a pointer to
        // it.
        converter.Progress = nullptr;
        return result;
    };
    ModalRunner::Current().RunDialog(dialog);
    // Every way a conversion fails has been told by then: the converter, the
    // data module or the conversion dialog.
    m_conversionFailed = true;
    if (!result)
        return false;
    // This connection took part in the conversion and is closed before the new file is opened as
    // merge data.
    m_dm.connData2.Close();
    try {
        if (!m_dm.BindMergeFile(target, DataModeData))
            return false;
    } catch (const EDataError &) {
        return false;
    }
    // Cleared last, so each early return after the conversion run leaves the failure flag set.
    m_conversionFailed = false;
    return true;
}

void TfrmWizardData::btnNextClick()
{
    btnPrev->setEnabled(true);
    btnNext->setEnabled(false);
    SetStep(true);
    // From here on a converted file is a merge-data file, also when the user
    // goes back; a conversion declined or failed is offered again, and the
    // field step works on the merge-data file open before the source.
    if (!mbIsLumitraMDB())
        ConvertForeign();
    // The result of ConvertForeign need not be kept: a successful one has changed what the
    // connection holds, so asking again picks the new file. After a declined or failed one the
    // choice falls to the file remembered by OpenSource.
    const QString file = mbIsLumitraMDB() ? m_dm.CurrentMDBFile() : m_fileBeforeSource;
    if (file.isEmpty()) {
        // A failed conversion has said why; a declined one is named here,
        // and nothing is there to place: back to the source.
        if (!m_conversionFailed)
            MsgInfo(this, QStringLiteral("자료파일로 변환하지 않아 배치할 필드가 없습니다."));
        // Takes back the button states and the step change made at the top of this method.
        btnPrevClick();
        return;
    }
    if (!QFileInfo::exists(file)) {
        // The bound file itself, by its own name.
        MsgError(this, MissingFileText(file));
    } else {
        // After a declined conversion the connection may still hold the foreign source, so the
        // remembered file is opened in its place. A connection already on that file is left alone.
        bool open = m_dm.DataFileOpen() && SameFile(m_dm.connData1.FileName(), file);
        if (!open) {
            try {
                open = m_dm.OpenADOConnection(m_dm.connData1, file);
            } catch (const EDataError &) {
                open = false;
            }
        }
        if (open) {
            ListGroups();
            BindMergeFile(static_cast<int>(CurrentGroupNo()));
        }
    }
    // An empty list also covers a file that is missing or would not open; FillFields learns of it
    // through its first argument.
    const QStringList fields = ShownFields();
    m_place->FillFields(!fields.isEmpty(), fields, m_dm.CurrentDataMode());
    if (lstAllField->count() > 0)
        lstAllField->setCurrentRow(0);
    m_place->SetAddFieldBtnEnabled();
    btnDeleteOne->setEnabled(false);
    // The designer shares the main window's clipboard stream, the same one that btnOkClick passes
    // to HandOver.
    DesignerField->Edits().SetXQMS(m_link.ClipboardStream());
}

// Switches the view and nothing else: placed objects stay in the designer, and a file that was
// converted and bound stays bound.
void TfrmWizardData::btnPrevClick()
{
    btnPrev->setEnabled(false);
    btnNext->setEnabled(true);
    SetStep(false);
}

void TfrmWizardData::SyncDesignerToMain()
{
    if (TXQDesigner *page = m_link.Page(mnCurrCnt))
        m_place->SyncDesignerToMain(*page);
}

void TfrmWizardData::btnOkClick()
{
    TXQDesigner *page = m_link.Page(mnCurrCnt);
    // Checked before the question about saving, so the user is not asked when there is no page to
    // apply to.
    if (!page)
        return;
    // A save that did not happen keeps the work: stop as on Cancel.
    if (!m_link.LeaveDocument(kSaveFirst))
        return;
    // The page is emptied after the save question and before the layout is copied; clearing it any
    // later would remove what was just placed.
    page->Clear();
    m_link.ClearDocumentName();
    SyncDesignerToMain();
    m_place->HandOver(*page, m_link.ClipboardStream());
    m_link.FileNewFromWizard(1);
    // The group the user looked at, which need not be the first one made.
    m_link.OpenActiveMember(2, static_cast<int>(CurrentGroupNo()), m_dm.tbMemberIndexFieldNames());
    // The page is bound after the chosen group's members have been opened.
    m_link.BindPage(mnCurrCnt);
    m_link.SetDataGridColumnWidths(80);
    done(mrOk);
}
