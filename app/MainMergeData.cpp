// The member records merged into the labels, in the main window: the member
// table and its grid under the page, the binding of every page to it, the
// navigation, close, search and postal-code commands.
#include "ActiveMembers.h"
#include "DataConnection.h"
#include "DataDB.h"
#include "FileChooser.h"
#include "ModalRunner.h"
#include "MainDataLink.h"
#include "MainPrintRoad.h"
#include "PathJoin.h"
#include "Progress.h"
#include "UDataManager.h"
#include "XQDData.h"
#include "XQDesigner.h"
#include "frm_Main.h"
#include "uCommon.h"
#include "uDefine.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QSqlRecord>
#include <QTableView>

bool Tfrm_Main::MemberTableOpen() const
{
    return dsActiveMember && dsActiveMember->IsOpen();
}

void Tfrm_Main::BindMergeDataCommands()
{
    dsActiveMember = new TActiveMemberSet(this);
    dgActiveMember->setFixedHeight(100);
    dgActiveMember->setSelectionBehavior(QAbstractItemView::SelectRows);
    dgActiveMember->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(dsActiveMember, &TXQRecordSource::DataChange, this, [this] { dsActiveMemberDataChange(); });
    TCommandList &c = *m_commands;
    c.Bind("DataFirstCmd", [this](QObject *) { dsActiveMember->SetRecNo(0); });
    c.Bind("DataPreCmd", [this](QObject *) { dsActiveMember->SetRecNo(dsActiveMember->RecNo() - 1); });
    c.Bind("DataNextCmd", [this](QObject *) { dsActiveMember->SetRecNo(dsActiveMember->RecNo() + 1); });
    c.Bind("DataLastCmd", [this](QObject *) { dsActiveMember->SetRecNo(dsActiveMember->RecordCount() - 1); });
    c.Bind("DataCloseCmd", [this](QObject *) { DataCloseCmdExecute(); });
    c.Bind("DataCurrentCmd", [this](QObject *) { DataCurrentCmdExecute(); });
    c.Bind("DataSearchCmd", [this](QObject *) { DataSearchCmdExecute(); });
    c.Bind("DataSaveAsCmd", [this](QObject *) { DataSaveAsCmdExecute(); });
    SetDataBtnEnabled();
}

void Tfrm_Main::OpenActiveMember(int Mode, int GroupID, const QString &ixField)
{
    // The members bound are what the table was last asked to show, whether
    // or not the file can be read now: the next binding of a page takes them.
    mData.MembersAsked(Mode, ixField);
    if (!dsActiveMember)
        return;
    // 1.-4. A select mode other than 1 or 2 binds every member.
    const QString filter = ActiveMemberFilter(Mode, GroupID);
    if (!frmDM || !frmDM->DataFileOpen()
        || !dsActiveMember->Open(frmDM->connData1.Database(), filter, ActiveMemberOrder(ixField))) {
        dsActiveMember->Close();
        dgActiveMember->setModel(nullptr);
        SetDataBtnEnabled();
        return;
    }
    dgActiveMember->setModel(dsActiveMember->Model());
    for (const QString &hidden : {FieldSelect, FieldGroupNo, FieldMemberNo}) {
        const int col = dsActiveMember->Model()->record().indexOf(hidden);
        if (col >= 0)
            dgActiveMember->setColumnHidden(col, true);
    }
    connect(dgActiveMember->selectionModel(), &QItemSelectionModel::currentRowChanged, dsActiveMember,
            [this](const QModelIndex &current) {
                if (current.isValid())
                    dsActiveMember->SetRecNo(current.row());
            });
    // The member shown is one of the group asked for when the members hold
    // one: a design opened again shows the group it was saved with.
    if (GroupID > 0 && dsActiveMember->Value(FieldGroupNo).toInt() != GroupID)
        dsActiveMember->LocateNumber(FieldGroupNo, GroupID);
    // Every page in use shows the current member, and every bound one
    // answers with the binding just made: it asks the window for it, so
    // nothing is handed to it now or later.
    for (size_t i = 0; i < Doc().xqDesigner.size(); ++i)
        if (Doc().xqChkArray[i] && Doc().xqDesigner[i]) {
            Doc().xqDesigner[i]->SetDataSource(dsActiveMember);
            if (Doc().xqDesigner[i]->UsedDB())
                Doc().xqDesigner[i]->BindShownData();
        }
    // 5. The current page counts as changed exactly when a save would now
    // write another binding: each bound page tells it.
    TellBoundPages();
    dsActiveMemberDataChange();
}

void Tfrm_Main::CloseActiveMemberTable()
{
    if (!dsActiveMember)
        return;
    dgActiveMember->setModel(nullptr);
    dsActiveMember->Close();
}

void Tfrm_Main::dsActiveMemberDataChange()
{
    // A closed table has no member to show: the line keeps the sheet's
    // information (printing announces the table even when nothing is bound).
    // The road keeps its own print state while it runs: the grid and the
    // read-out stand still through every record a run walks.
    if (!mbNowPrinting && !PrintRoadRunning(*this) && MemberTableOpen()) {
        TellBoundPages();
        SetDataBtnEnabled();
        lblShowLabelInfo->setText(QString::asprintf("현재 구성원 / 총 구성원 : %d / %d",
                                                    dsActiveMember->RecordCount() ? dsActiveMember->RecNo() + 1 : 0,
                                                    dsActiveMember->RecordCount()));
        if (dsActiveMember->IsOpen() && dsActiveMember->RecordCount() > 0) {
            const QModelIndex at = dsActiveMember->CurrentModelIndex();
            if (dgActiveMember->currentIndex().row() != at.row())
                dgActiveMember->setCurrentIndex(at);
        }
    }
    if (QAbstractItemModel *model = dgActiveMember->model())
        for (int i = 0; i < model->columnCount(); ++i)
            dgActiveMember->setColumnWidth(i, 120);
}

void Tfrm_Main::dgActiveMemberExit()
{
    if (dsActiveMember)
        dsActiveMember->Post();
}

void Tfrm_Main::DisconnectMergeData()
{
    // With the member table closed no page is bound any more, also when
    // another page is shown or the page kept a binding whose file was not
    // there: a page left bound would be saved bound to a closed file.
    for (int i = 0; i < Doc().mnDesignerCnt; ++i)
        if (TXQDesigner *d = Page(i))
            d->CloseData();
    CloseShownData();
}

void Tfrm_Main::CloseShownData()
{
    CloseActiveMemberTable();
    if (frmDM) {
        // Whatever the connection holds goes: a foreign source included.
        frmDM->connData1.Close();
        // The data manager shows these tables: nothing of the closed file
        // may stay in them.
        frmDM->tbGroup->clear();
        frmDM->tbMember->clear();
    }
    lblShowLabelInfo->clear();
    SetDataBtnEnabled();
}

void Tfrm_Main::KeepDataOfPage(TXQDesigner *page, const TXQDataBinding &Was)
{
    if (!page || Was.CurrentMDBFile.isEmpty()) {
        DisconnectMergeData();
        return;
    }
    if (MemberTableOpen() && ShownBinding() == Was)
        return;
    // A page whose data file was not found showed no data before the wizard
    // and shows none again, still bound as it was read: a cancelled wizard
    // asks nothing, and what a save writes stays what the file holds.
    if (!QFileInfo::exists(Was.CurrentMDBFile)) {
        CloseShownData();
        return;
    }
    // Shown as before, under its data mode, members and group; the page's
    // own changes stay marked.
    if (ShowData(Was))
        page->BindShownData();
    SetDataBtnEnabled();
}

bool Tfrm_Main::ShowData(const TXQDataBinding &b)
{
    bool bound = false;
    if (frmDM) {
        try {
            bound = frmDM->BindMergeFile(b.CurrentMDBFile, b.CurrentDataMode);
        } catch (const EDataError &e) {
            if (!e.Told)
                MsgError(this, e.Message);
        }
    }
    if (bound)
        OpenActiveMember(b.CurrentSelectMode, b.CurrentGroupID, b.CurrentIndexField);
    return bound && MemberTableOpen();
}

void Tfrm_Main::DataCloseCmdExecute()
{
    DisconnectMergeData();
    SetFileMenuEnabled();
}

void Tfrm_Main::DataSearchCmdExecute()
{
    if (!dsActiveMember->Active())
        return;
    TfrmDataSearch dlg(this);
    for (const QString &f : dsActiveMember->FieldNames())
        if (f != FieldSelect && f != FieldGroupNo && f != FieldMemberNo)
            dlg.cbFieldName->addItem(f);
    dlg.cbFieldName->setCurrentIndex(0);
    if (ModalRunner::Current().RunDialog(dlg) != QDialog::Accepted)
        return;
    dsActiveMember->LocatePrefix(dlg.cbFieldName->currentText(), dlg.edKeyword->text());
}

void Tfrm_Main::DataSaveAsCmdExecute()
{
    TXQDesigner *d = CurrentDesigner();
    const QString source = mstrCurrentMDBFile();
    if (!d || !MemberTableOpen() || source.isEmpty())
        return;
    const QString chosen = ChooseSaveFile(this, QString(), Settings.XQDataDir, QStringLiteral("Microsoft Access Files(*.mdb)"),
                                          QStringLiteral("mdb"), QString(), QStringLiteral("sdData"));
    if (chosen.isEmpty())
        return;
    const QString target = QFileInfo(chosen).absoluteFilePath();
    // The same file under another spelling (relative, through a link) is
    // still the bound file: copying it onto itself would destroy it.
    if (SameFile(source, target)) {
        MsgError(this, QStringLiteral("원본파일과 파일명이 같습니다. 다시 하세요."));
        return;
    }
    if (QFileInfo::exists(target)
        && !AskYesNo(this, QStringLiteral("이미 '") + QFileInfo(target).fileName() + QStringLiteral("' 파일이 있습니다.  ")
                               + QStringLiteral("기존 파일을 이 파일로 바꾸시겠습니까?"))) {
        // Refused: the other file keeps its members and the design stays
        // bound to its own data.
        return;
    }
    // The group of the current member, which the rebinding shows again.
    const int group = CurrentMemberGroup();
    if (!ShellCopyFiles(source, target, false)) {
        MsgError(this, QStringLiteral("'") + QFileInfo(target).fileName()
                           + QStringLiteral("' 파일로 복사하지 못했습니다."));
        return;
    }
    // The copy becomes the page's data file, bound as the file it copies
    // was: under its data mode, which connecting it again keeps.
    TXQDataBinding copy = d->Binding();
    copy.CurrentMDBFile = target;
    CloseActiveMemberTable();
    bool bound = false;
    if (frmDM) {
        try {
            bound = frmDM->OpenADOConnection(frmDM->connData1, target);
        } catch (const EDataError &e) {
            if (!e.Told)
                MsgError(this, e.Message);
        }
    }
    if (bound)
        OpenActiveMember(mData.mnCurrentSelectMode, group, mData.mstrCurrentIndexField);
    // Bound to the copy also when it cannot be shown now.
    if (bound && MemberTableOpen())
        d->BindShownData();
    else
        d->BindData(copy);
    SetDataBtnEnabled();
    d->SetModified(true);
}


// ---------------------------------------------------------------- the binding in the design file

int Tfrm_Main::CurrentMemberGroup() const
{
    return MemberTableOpen() ? dsActiveMember->Value(FieldGroupNo).toInt() : 0;
}

TXQDesigner *Tfrm_Main::Page(int slot) const
{
    return Doc().Page(slot);
}

bool Tfrm_Main::PageBound(int slot) const
{
    const TXQDesigner *d = Page(slot);
    return d && d->UsedDB();
}

QString Tfrm_Main::mstrCurrentMDBFile() const
{
    return frmDM ? frmDM->CurrentMDBFile() : QString();
}

bool Tfrm_Main::mbSimpleData() const
{
    return frmDM && frmDM->SimpleData();
}

void Tfrm_Main::BindPage(int slot)
{
    if (TXQDesigner *d = Page(slot))
        d->BindShownData();
}

std::optional<TXQDataBinding> Tfrm_Main::ShownBinding() const
{
    if (!frmDM || !frmDM->DataFileOpen())
        return std::nullopt;
    return TXQDataBinding{frmDM->CurrentDataMode(), frmDM->CurrentMDBFile(), mData.mnCurrentSelectMode,
                          CurrentMemberGroup(), mData.mstrCurrentIndexField};
}

void Tfrm_Main::TellBoundPages()
{
    for (int i = 0; i < Doc().mnDesignerCnt; ++i)
        if (PageBound(i))
            Page(i)->ShownDataChanged();
}

void Tfrm_Main::XQDesignerAfterLoadFromFile(TXQDesigner *page)
{
    if (!page)
        return;
    // The binding the page was read with.
    TXQDataBinding b = page->Binding();
    // 1.
    if (!page->UsedDB())
        return;
    // 2. Nothing of an earlier load decides this one: a relocation declined
    // there is asked again for the page read now.
    // 3.
    if (!QFileInfo::exists(b.CurrentMDBFile)) {
        MsgInfo(this, QStringLiteral("연결된 '") + QFileInfo(b.CurrentMDBFile).fileName()
                          + QStringLiteral("' 파일위치가 변경되어 열 수 없습니다.  자료파일을 다시 선택하세요.")
                          + QStringLiteral("\nDB원본 위치 : ") + b.CurrentMDBFile);
        const bool address = b.CurrentDataMode == QLatin1String("DM_ADDRESS");
        const QString file = ChooseExistingFile(
            this, address ? QStringLiteral("주소록 열기") : QStringLiteral("자료 열기"),
            mstrCurrentMDBFile().isEmpty() ? Settings.XQDataDir : QFileInfo(mstrCurrentMDBFile()).path(),
            QStringLiteral("MDB Files(*.mdb)"), address ? QStringLiteral("odAddress") : QStringLiteral("odData"));
        if (file.isEmpty() || !QFileInfo(file).isFile()) {
            // Declined: no data in the window, and the page keeps the
            // binding it was read with, which a save writes back unchanged;
            // every road asks the page, so it stays one design for all labels.
            SetDataBtnEnabled();
            return;
        }
        b.CurrentMDBFile = file;
    }
    // 4.-5. The file bound under the page's data mode, its members as the
    // page names them; the page then answers with what the window shows. A
    // file that cannot be read leaves the window as a declined relocation
    // does, with no data; the page keeps its binding, or takes the file
    // chosen anew, which a save then writes.
    const bool rechosen = b.CurrentMDBFile != page->Binding().CurrentMDBFile;
    const bool shown = ShowData(b);
    if (shown)
        page->BindShownData();
    else if (rechosen)
        page->BindData(b);
    // 6. The page counts as changed exactly when a save would write another
    // binding than it was read with: a file chosen anew, a group not found.
    SetDataBtnEnabled();
    page->SetModified(true);
}

// ---------------------------------------------------------------- current data

void Tfrm_Main::DataCurrentCmdExecute()
{
    if (!frmDM || !MemberTableOpen())
        return;
    isEditingOnly = true;
    mnShow = 10;
    frmDM->MainWindow = this;
    {
        TfrmDataManager dlg(*frmDM, DataManagerLink(), this);
        dlg.mnGroupID = dsActiveMember->Value(FieldGroupNo).toInt();
        dlg.mnSelectMode = mData.mnCurrentSelectMode;
        dlg.mbShowDataRangeForm = true;
        mData.mnDataFormExitState = 0;
        dlg.DBConnectAndDisp();
        ModalRunner::Current().RunDialog(dlg);
        if (mData.mnDataFormExitState == 1)
            OpenActiveMember(dlg.mnSelectMode, dlg.mnGroupID, frmDM->tbMemberIndexFieldNames());
    }
    isEditingOnly = false;
    SetDataBtnEnabled();
}

// ---------------------------------------------------------------- building a design from data

bool SimplePlacement(const QString &field, long double L, long double T, long double W, TSimplePlacement &p)
{
    const long double h = 6.88L;
    p = {};
    if (field == QStringLiteral("이름"))
        p = {L + W - 55, T + 2 * h + 6, 35, h, taRightJustify};
    else if (field == QStringLiteral("존칭"))
        p = {L + W - 14.82L, T + 2 * h + 6, 14.82L, h, taLeftJustify};
    else if (field == QStringLiteral("우편번호"))
        p = {L + W - 28.84L, T + 3 * h + 8, 28.84L, h, taLeftJustify};
    else if (field == QStringLiteral("주소"))
        p = {L + 2, T + 2, W - 4, h, taLeftJustify};
    else if (field == QStringLiteral("상세주소"))
        p = {L + 2, T + h + 4, W - 4, h, taLeftJustify};
    else
        return false;
    return true;
}

int Tfrm_Main::AddSimpleObject()
{
    TXQDesigner *d = CurrentDesigner();
    if (!d)
        return 0;
    // 1.
    BindPage(Doc().mnCurrDesigner);
    SetDataBtnEnabled();
    // 2. The data module's member table gives the fields, reserved ones left out.
    if (!frmDM || !frmDM->tbMember || !frmDM->DataFileOpen())
        return 0;
    QStringList fields;
    const QSqlRecord rec = frmDM->connData1.Database().record(TableMember);
    for (int i = 0; i < rec.count(); ++i) {
        const QString f = rec.fieldName(i);
        if (f != FieldSelect && f != FieldGroupNo && f != FieldMemberNo)
            fields << f;
    }
    // 3.
    // The outline as the page shows it: the objects print relative to it.
    const TXQSheetGeometry outline = d->SheetGeometry();
    const long double L = outline.Left, T = outline.Top, W = outline.Width;
    int placed = 0;
    for (const QString &f : fields) {
        TSimplePlacement p;
        SimplePlacement(f, L, T, W, p);
        if (!d->Sheet().Visible() || (p.left == 0 && p.top == 0))
            break;
        // Made through the page's factory: the field is known, no dialog is asked.
        d->CreateToDesigner = true;
        TXQGraphic *made = d->CreateObject(otData);
        auto *obj = dynamic_cast<TXQData *>(made);
        if (!obj) {
            if (made)
                d->FreeObject(made);
            break;
        }
        obj->SetDataField(f);
        obj->SetAutoSize(false);
        obj->SetWordWrap(false);
        obj->SetFontName(QStringLiteral("굴림체"));
        obj->SetFontSize(12);
        obj->SetAlignment(static_cast<TAlignment>(p.alignment));
        obj->SetObjectBounds(p.left, p.top, p.width, p.height);
        obj->AdjustBounds();
        obj->SetVisible(true);
        obj->Repaint();
        ++placed;
    }
    if (placed)
        d->SetModified(true);
    d->SetDrawObjectType(otNone);
    return placed;
}

void Tfrm_Main::FileNewFromWizard(int Gubun)
{
    const QString name = NewDesignFileName(Settings.XQDesignDir);
    if (Gubun == 1) {
        if (Doc().mstrCurrentDGFFile.isEmpty())
            Doc().NameDocument(name);
    } else {
        Doc().NameDocument(name);
    }
    DispCurrentDesingfile();
    SetFileMenuEnabled();
    m_commands->Execute("XQNoSelectCmd", this);
}

bool Tfrm_Main::SimpleDataHandOver(int slot, bool newDesign)
{
    const auto sheetChosen = [this] { return ShowSheetDialog() == mrOk; };
    const auto pageAt = [this](int s) { return Page(s); };
    TXQDesigner *d = pageAt(slot);
    if (!d)
        return false;
    if (!d->Sheet().Visible()) {
        // No outline yet: the sheet first, then the fixed address fields.
        if (!sheetChosen())
            return false;
        GiveProductToNewPage(*d);
        // A new design: the fields placed next are its first edit.
        d->SetModified(false);
        d->SetDataSource(dsActiveMember);
        AddSimpleObject();
        FileNewFromWizard(1);
        return true;
    }
    if (newDesign) {
        if (d->Modified()) {
            // A save that did not happen keeps the work: stop as on Cancel.
            if (!AskSaveBeforeLeaving(this, QStringLiteral("작업중이던 디자인파일이 변경된 후 저장되지 않았습니다.\r\n"
                                                           "먼저 저장하시겠습니까?")))
                return false;
            d->Clear();
        }
        if (!sheetChosen())
            return false;
        if (!Doc().mstrCurrentDGFFile.isEmpty())
            OnlyFileClose();
        if (!pageAt(Doc().mnCurrDesigner)) {
            CreateXQDesigner(0, 0);
            QApplication::processEvents();
        }
        d = pageAt(slot) ? pageAt(slot) : CurrentDesigner();
        if (!d)
            return false;
        GiveProductToNewPage(*d);
        // A new design: the fields placed next are its first edit.
        d->SetModified(false);
    }
    d->SetDataSource(dsActiveMember);
    if (newDesign)
        AddSimpleObject();
    FileNewFromWizard(1);
    return true;
}
