// The data module's routines on merge-data files: connecting, creating,
// converting and altering them, with the questions and the save dialog they
// ask on the way. The statements themselves come from DataDB.
#include "DataDB.h"
#include "DataModule.h"
#include "FileChooser.h"
#include "ModalRunner.h"
#include "PathJoin.h"
#include "UntrustedHelper.h"
#include "uCommon.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>


// Runs one statement on an open SQLite connection. The values in binds fill the placeholders by
// position, so their order must match the statement. A closed or foreign connection, a failed
// prepare and a failed exec all end in EDataError, never in a return value; CreateMergeTables and
// ModifyDB rely on that to leave their transaction before Commit.
void TfrmDM::ExecDBCommand(DataConnection &ac, const QString &cmd, const QVariantList &binds)
{
    if (ac.IsForeign() || !ac.Connected())
        throw EDataError(QStringLiteral("데이터베이스가 연결되어 있지 않습니다."));
    QSqlQuery q(ac.Database());
    if (!q.prepare(cmd))
        throw EDataError(SqliteErrorText(ac.Database(), q.lastError()));
    for (const QVariant &v : binds)
        q.addBindValue(v);
    if (!q.exec())
        throw EDataError(SqliteErrorText(ac.Database(), q.lastError()));
}

// The mode is written after the open has succeeded, so both a false return and an exception from
// OpenADOConnection leave the previous mode in place.
bool TfrmDM::BindMergeFile(const QString &fn, const QString &DataMode)
{
    if (!OpenADOConnection(connData1, fn))
        return false;
    // A file of ours takes the mode as it opens, before a new one is given
    // its tables; a foreign source being read is no merge file.
    if (connData1.Connected() && !connData1.IsForeign())
        m_dataMode = DataMode;
    return true;
}

// Has three outcomes: false after a message when the path is missing or no file, true once ac
// holds the file, and EDataError when no reader can be made for a foreign format. Callers must be
// ready for both kinds of failure. The first leaves ac as it was, because the kind is checked
// before anything is closed; the exception comes after the close, so ac is then disconnected.
bool TfrmDM::OpenADOConnection(DataConnection &ac, const QString &fn)
{
    const TDataFileKind kind = DetectDataFileKind(fn);
    if (kind == TDataFileKind::Missing || kind == TDataFileKind::NotAFile) {
        MsgError(MainOwner(), DataFileUnusableText(fn, kind));
        return false;
    }
    // The shared group and member datasets hang on connData1 alone, so they let go before that
    // connection closes and are set up again once a SQLite file is open. A foreign source leaves
    // them released.
    if (&ac == &connData1)
        ReleaseMemberDatasets();
    if (ac.Connected())
        ac.Close();
    if (kind == TDataFileKind::SQLite) {
        ac.OpenSqlite(fn);
        if (&ac == &connData1)
            ConfigureMemberDatasets();
        // Looks for members whose values exceed the connection's size limit. Finding some only
        // warns, naming their keys; the file stays open and the result is still true.
        const QVariantList oversized = OversizedMembers(ac.Database());
        if (!oversized.isEmpty()) {
            QStringList keys;
            for (const QVariant &k : oversized)
                keys << k.toString();
            // The shift by 20 turns the byte limit into whole megabytes: 16777216 >> 20 would show
            // as 16.
            MsgWarning(MainOwner(), QStringLiteral("'%1' 파일에서 구성원 %2개(구성원일련번호 %3)는 값이 %4MB를 넘어 "
                                                   "읽을 수 없습니다. 이 구성원을 빼고 나머지 구성원만 보여 줍니다.")
                                        .arg(QFileInfo(fn).fileName())
                                        .arg(oversized.size())
                                        .arg(keys.join(QStringLiteral(", ")))
                                        .arg(DataConnection::ValueBytesLimit >> 20));
        }
        return true;
    }
    // Access and every other format are only ever read, through their reader.
    QString error;
    // With no opener set the reader is null and error stays empty, so the exception below falls
    // back to the general format text.
    std::unique_ptr<TForeignReader> reader = ForeignOpener ? ForeignOpener(fn, &error) : nullptr;
    if (!reader) {
        // A reading the user stopped is no failure to tell.
        const bool told = !LastUntrustedRunCancelled();
        if (told)
            MsgError(nullptr, ForeignOpenFailureText(error));
        // The exception carries told along, so a handler can tell a failure already shown in a box
        // from a reading the user cancelled.
        throw EDataError(error.isEmpty() ? ForeignFormatErrorText() : error, told);
    }
    // Ownership of the reader passes to the connection; the local pointer is empty afterwards.
    ac.OpenForeign(fn, std::move(reader));
    return true;
}

QStringList TfrmDM::TemplateCandidates() const
{
    const QString file = QStringLiteral("empty.mdb");
    QStringList folders;
    if (MainWindow)
        folders << MainWindow->XQBaseDir() << MainWindow->XQ7Dir();
    // Where the catalogue was found, and where the build and the installer
    // put both files: beside the program.
    if (!m_cataloguePath.isEmpty())
        folders << QFileInfo(m_cataloguePath).absolutePath();
    // Takes the last catalogue candidate as the program's own place, so CatalogueCandidates must
    // return at least one entry and keep that one at the end.
    folders << QFileInfo(CatalogueCandidates().constLast()).absolutePath();
    QStringList candidates;
    for (const QString &folder : folders) {
        if (folder.isEmpty())
            continue;
        const QString path = JoinPath(folder, file);
        // Folders often coincide, for instance when the catalogue lies beside the program. Folders
        // A, B, A give two candidates, A's and B's, with the first mention deciding the order.
        bool known = false;
        for (const QString &c : candidates)
            known = known || SameFile(c, path);
        if (!known)
            candidates << path;
    }
    return candidates;
}

// Checks template, folder and permissions before it closes a connection or touches the target, so
// a refusal up to that point changes nothing but LastError.
bool TfrmDM::CreateEmptyDB(const QString &fn)
{
    m_lastError.clear();
    const QStringList templates = TemplateCandidates();
    QString source;
    for (const QString &t : templates)
        if (QFileInfo(t).isFile()) {
            // The first existing file wins. If it turns out to be damaged the routine fails below
            // instead of trying the next candidate.
            source = t;
            break;
        }
    if (source.isEmpty()) {
        QStringList folders;
        for (const QString &t : templates)
            folders << QFileInfo(t).absolutePath();
        m_lastError = QStringLiteral("자료파일의 틀인 'empty.mdb' 파일을 찾을 수 없습니다.\r찾아본 폴더: ")
                      + folders.join(QStringLiteral(", "));
        return false;
    }
    // Without this test the template would be copied onto itself and then be given a user's
    // tables.
    if (SameFile(source, fn)) {
        m_lastError = QStringLiteral("'") + fn + QStringLiteral("' 파일은 자료파일의 틀이므로 대상파일로 쓸 수 없습니다.");
        return false;
    }
    // Despite its .mdb name the template has to be a SQLite database by content; a real Access
    // file is refused here.
    if (DetectDataFileKind(source) != TDataFileKind::SQLite) {
        m_lastError = QStringLiteral("자료파일의 틀인 '") + source + QStringLiteral("' 파일이 손상되었습니다.");
        return false;
    }
    const QFileInfo target(fn);
    const QFileInfo folder(target.absolutePath());
    if (!folder.isDir()) {
        m_lastError = QStringLiteral("'") + target.absolutePath() + QStringLiteral("' 폴더가 없습니다.");
        return false;
    }
    // An existing target is named itself in the message, a new one by its folder, since that is
    // where the permission is lacking.
    if (!folder.isWritable() || (target.exists() && !target.isWritable())) {
        m_lastError = QStringLiteral("'") + (target.exists() ? fn : target.absolutePath())
                      + QStringLiteral("'에 쓸 수 있는 권한이 없습니다.");
        return false;
    }
    // Never copy over a file that is still connected.
    if (SameFile(connData1.FileName(), fn)) {
        ReleaseMemberDatasets();
        connData1.Close();
    }
    if (SameFile(connData2.FileName(), fn))
        connData2.Close();
    // The copy is examined again afterwards, so success means that fn really is a SQLite file and
    // not just that the copying reported no error.
    if (!ShellCopyFiles(source, fn, false) || DetectDataFileKind(fn) != TDataFileKind::SQLite) {
        m_lastError = QStringLiteral("'") + source + QStringLiteral("' 파일을 '") + fn
                      + QStringLiteral("' 파일로 복사하지 못했습니다.");
        return false;
    }
    return true;
}

// Appends the columns of the first table only; further tables of the source are ignored. A source
// without tables raises EAbort, not EDataError, so callers have to handle both.
void TfrmDM::FillFieldListFromConnection(DataConnection &ac, TXQFieldList &fl)
{
    const QStringList tables = ac.TableNames();
    if (tables.isEmpty())
        throw EAbort();
    const QString table = tables.first();
    if (ac.IsForeign()) {
        for (const TForeignColumn &col : ac.Foreign()->Columns(table))
            fl.Add(MakeFieldInfo(RenameReservedField(col.Name), GetForeignColumnToAccessType(col)));
        return;
    }
    QSqlQuery q(ac.Database());
    if (!q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(QuoteIdent(table))))
        throw EDataError(q.lastError().text());
    while (q.next())
        fl.Add(MakeFieldInfo(RenameReservedField(q.value(1).toString()), SQLiteTypeToAccessType(q.value(2).toString())));
}

QString TfrmDM::GetConnectionToSQL(DataConnection &ac)
{
    TXQFieldList fl;
    FillFieldListFromConnection(ac, fl);
    return FieldListToSQL(fl);
}

// Looks up the sample's number by name, ignoring case, then reads its fields in sort order. With
// no catalogue connected or no such name, fl is left as it came. The shared query Q is reused, so
// whatever it held before is lost.
void TfrmDM::GetSampleFieldList(const QString &tn, TXQFieldList &fl)
{
    if (!connLumitra.Connected())
        return;
    if (!tbTA210->query().isActive())
        tbTA210->select();
    // The model loads rows in blocks and rowCount counts only those loaded, so without this loop a
    // sample further down would not be found. The same holds for Q below.
    while (tbTA210->canFetchMore())
        tbTA210->fetchMore();
    QVariant noxx;
    for (int r = 0; r < tbTA210->rowCount(); ++r) {
        const QSqlRecord rec = tbTA210->record(r);
        if (rec.value(QStringLiteral("TABL_NAME")).toString().compare(tn, Qt::CaseInsensitive) == 0) {
            noxx = rec.value(QStringLiteral("TABL_NOXX"));
            break;
        }
    }
    if (!noxx.isValid())
        return;
    Q->Close();
    Q->SQL = QStringList{QStringLiteral("SELECT * FROM TA220 WHERE TABL_NOXX = :tabl_noxx"), QStringLiteral("ORDER BY SORT_ORDR")};
    Q->Params = {{QStringLiteral(":tabl_noxx"), noxx}};
    Q->Open();
    while (Q->canFetchMore())
        Q->fetchMore();
    for (int r = 0; r < Q->rowCount(); ++r) {
        const QSqlRecord rec = Q->record(r);
        const QString type = rec.value(QStringLiteral("DATA_TYPE")).toString();
        // VARCHAR gets its length from FILD_SIZE, so a size of 50 gives VARCHAR(50); other types
        // pass unchanged. The comparison is case-sensitive.
        PTXQFieldInfo fi = MakeFieldInfo(
            rec.value(QStringLiteral("FILD_NAME")).toString(),
            type == QLatin1String("VARCHAR") ? QStringLiteral("VARCHAR(%1)").arg(rec.value(QStringLiteral("FILD_SIZE")).toInt())
                                             : type);
        fi->Prec = rec.value(QStringLiteral("PINT_NUMB")).toInt();
        fi->AllowNull = !rec.value(QStringLiteral("FILD_REQD")).toBool();
        fi->Index = rec.value(QStringLiteral("FILD_INDX")).toBool();
        fi->DisplayName = fi->FieldName;
        fl.Add(fi);
    }
}

QString TfrmDM::GetCreateTableSQL(const QString &tn)
{
    TXQFieldList fl;
    GetSampleFieldList(tn, fl);
    return FieldListToSQL(fl);
}

// Creates the tables as one unit: an exception from any statement skips Commit. The member index
// comes last because it needs its table. The target must not hold these tables yet.
void TfrmDM::CreateMergeTables(DataConnection &ac, const QString &userColumns, bool simple)
{
    SqlTransaction tr(ac.Database());
    if (simple)
        ExecDBCommand(ac, CreateKindTableSQL());
    ExecDBCommand(ac, CreateGroupTableSQL());
    ExecDBCommand(ac, CreateMemberTableSQL(userColumns));
    ExecDBCommand(ac, CreateMemberIndexSQL());
    tr.Commit();
}

bool TfrmDM::NewDataDB(const QString &fn, const TXQFieldList &fl, const TDataHandOver &handOver)
{
    return NewDataDBImpl(fn, fl, false, handOver);
}

bool TfrmDM::NewSimpleDataDB(const QString &fn, const TXQFieldList &fl, const TDataHandOver &handOver)
{
    return NewDataDBImpl(fn, fl, true, handOver);
}

// Copies the template, binds it, adds the tables and only then hands over to the main window.
// EDataError and EAbort become false with LastError set; other exceptions pass through.
bool TfrmDM::NewDataDBImpl(const QString &fn, const TXQFieldList &fl, bool simple, const TDataHandOver &handOver)
{
    m_lastError.clear();
    // The user has already been warned here, so LastError stays empty although the result is
    // false.
    if (fl.Count() == 0) {
        MsgWarning(MainOwner(), QStringLiteral("자료 필드가 없습니다. 필드를 하나 이상 추가하십시오."));
        return false;
    }
    try {
        if (!CreateEmptyDB(fn))
            return false;
        if (!BindMergeFile(fn, DataModeData)) {
            m_lastError = QStringLiteral("'") + fn + QStringLiteral("' 파일에 연결할 수 없습니다.");
            return false;
        }
        CreateMergeTables(connData1, FieldListToSQL(fl), simple);
        // Binding configured the datasets while the file was still the bare template; they are set
        // up again now that the group and member tables exist.
        ConfigureMemberDatasets();
    } catch (const EDataError &e) {
        m_lastError = QStringLiteral("자료파일의 표를 만들지 못했습니다: ") + e.Message;
        return false;
    } catch (const EAbort &) {
        m_lastError = QStringLiteral("자료파일을 만드는 작업이 취소되었습니다.");
        return false;
    }
    CommonHandOver(handOver);
    return true;
}

// The exit state is passed on in every case, but members are opened only for state 1. Without a
// main window nothing happens.
void TfrmDM::CommonHandOver(const TDataHandOver &handOver)
{
    if (!MainWindow)
        return;
    MainWindow->SetDataFormExitState(handOver.mnExitState);
    if (handOver.mnExitState == 1)
        MainWindow->OpenActiveMember(handOver.mnSelectMode, handOver.mnGroupID, tbMemberIndexFieldNames());
}

// Prepares only the structure, with the source's columns as the user columns of the member table;
// no records are copied here.
void TfrmDM::CreateConvertDB(DataConnection &FromAc, DataConnection &ToAc)
{
    CreateMergeTables(ToAc, GetConnectionToSQL(FromAc), false);
}

void TfrmDM::CreateDefaultAddressDB(DataConnection &ac)
{
    CreateMergeTables(ac, GetCreateTableSQL(QStringLiteral("기본주소록")), false);
}

bool TfrmDM::ModifyDB(const TXQFieldList &flAdd, const TXQFieldList &flDrop)
{
    // The group has to be read now, because the member dataset is released before the table is
    // altered.
    QVariant group;
    if (m_currentMemberRow >= 0 && m_currentMemberRow < tbMember->rowCount())
        group = tbMember->record(m_currentMemberRow).value(FieldGroupNo);
    if (flAdd.Count() == 0 && flDrop.Count() == 0)
        return true;
    // Open statements on the member table would keep its columns locked.
    ReleaseMemberDatasets();
    try {
        SqlTransaction tr(connData1.Database());
        const QString alter = QStringLiteral("ALTER TABLE %1 ").arg(QuoteIdent(TableMember));
        // SQLite adds or drops one column per statement, hence the loops. Adding comes before
        // dropping, and all changes share one transaction.
        for (int i = 0; i < flAdd.Count(); ++i)
            ExecDBCommand(connData1, alter + QStringLiteral("ADD COLUMN ") + FieldInfoToSQL(*flAdd.Infos(i)));
        for (int i = 0; i < flAdd.Count(); ++i)
            if (flAdd.Infos(i)->FieldName == FieldRepeat)
                ExecDBCommand(connData1, FillRepeatCountSQL());
        for (int i = 0; i < flDrop.Count(); ++i)
            ExecDBCommand(connData1, alter + QStringLiteral("DROP COLUMN ") + QuoteIdent(flDrop.Infos(i)->FieldName));
        tr.Commit();
    } catch (...) {
        // The transaction object is already gone when this handler runs, so the datasets are
        // restored after it has ended, and the caller still gets the error.
        ConfigureMemberDatasets();
        throw;
    }
    ConfigureMemberDatasets();
    if (MainWindow) {
        const TMainDataBinding &b = MainWindow->DataBinding();
        // Reopens the members with the mode and index last asked for, in the group the user was
        // in, or with -1 when no member row was current.
        MainWindow->OpenActiveMember(b.mnCurrentSelectMode, group.isValid() ? group.toInt() : -1, b.mstrCurrentIndexField);
    }
    return true;
}

// Both merge-data tables, 그룹 and 구성원, are among the tables.
static bool HasMergeTables(const QStringList &tables)
{
    bool group = false, member = false;
    for (const QString &t : tables) {
        group = group || t.compare(TableGroup, Qt::CaseInsensitive) == 0;
        member = member || t.compare(TableMember, Qt::CaseInsensitive) == 0;
    }
    return group && member;
}

// Old means here that the group table, the member table or both are absent; the file name is not
// used.
bool TfrmDM::isOldAddressDB(DataConnection &ac, const QString &)
{
    return !HasMergeTables(ac.TableNames());
}

bool TfrmDM::DataFileOpen() const
{
    // A foreign file on the connection is a source being read for a
    // conversion, and a file of ours without both tables is one whose
    // conversion was declined or whose creation failed: neither is data.
    if (!connData1.Connected() || connData1.IsForeign())
        return false;
    try {
        return HasMergeTables(connData1.TableNames());
    } catch (const EDataError &) {
        return false;
    }
}

// Compares the trimmed name exactly, unlike the case-blind test for the merge tables. Any
// exception counts as no. It does not check that the file is merge data; SimpleData adds that
// condition.
bool TfrmDM::GetDBMode() const
{
    try {
        for (const QString &t : connData1.TableNames())
            if (t.trimmed() == TableKind)
                return true;
    } catch (...) {
    }
    return false;
}

QString TfrmDM::CurrentMDBFile() const
{
    return DataFileOpen() ? connData1.FileName() : QString();
}

bool TfrmDM::SimpleData() const
{
    return DataFileOpen() && GetDBMode();
}

QString TfrmDM::AskSaveTarget(const QString &proposed)
{
    return ChooseSaveFile(MainOwner(), QStringLiteral("다른 이름으로 자료 저장"),
                          MainWindow ? MainWindow->XQDataDir() : QString(),
                          QStringLiteral("Microsoft Access Data Files(*.mdb)"), QStringLiteral("mdb"), proposed);
}

// A merge-data file goes straight to the hand-over. For anything else connData1 stays on the
// source while the conversion writes through connData2, and the result is then bound in the
// source's place. If the user declines along the way, connData1 keeps the source and DataFileOpen
// stays false. EDataError from an unreadable foreign file reaches the caller.
void TfrmDM::OpenDataDB(const QString &fn, const TDataHandOver &handOver)
{
    const QString ext = QFileInfo(fn).suffix().toLower();
    if (!BindMergeFile(fn, DataModeData))
        return;
    if (!DataFileOpen()) {
        // Foreign files, Access merge-data files among them, are converted
        // into a new file of our own; they are never written.
        if (!MsgYesNo(MainOwner(), QStringLiteral("Plakato 자료파일이 아닙니다. 변환 하시겠습니까?")))
            return;
        const QFileInfo src(fn);
        const QString folder = src.absolutePath();
        // An mdb source needs a different name in its own folder: club.mdb proposes new_club.mdb,
        // while list.xlsx proposes list.mdb.
        const QString proposed = ext == QLatin1String("mdb") ? JoinPath(folder, QStringLiteral("new_") + src.fileName())
                                                             : JoinPath(folder, ExtractFileNameNoExt(fn) + QStringLiteral(".mdb"));
        const QString target = AskSaveTarget(proposed);
        if (target.isEmpty())
            return;
        // The dialog accepts any path, so the source itself can still be chosen; writing there
        // would destroy what is being read.
        if (SameFile(target, fn)) {
            MsgError(MainOwner(), QStringLiteral("원본파일과 대상파일이 동일합니다.  다시 하세요!"));
            return;
        }
        if (QFileInfo::exists(target)
            && !MsgYesNo(MainOwner(), QStringLiteral("이미 '") + QFileInfo(target).fileName() + QStringLiteral("' 파일이 있습니다.  ")
                                          + QStringLiteral("기존 파일을 이 파일로 바꾸시겠습니까?")))
            return;
        if (!DataManager) {
            MsgInfo(MainOwner(), QStringLiteral("자료파일의 변환은 자료관리 창에서 할 수 있습니다.") + QLatin1Char('\r')
                                     + QStringLiteral("'자료 관리'에서 '") + src.fileName()
                                     + QStringLiteral("' 파일을 열어 변환해 주십시요."));
            return;
        }
        DataManager->SetSavePathLabel(target);
        // The suffix was lowered above, so CLUB.MDB also counts as Access and gives 2; every other
        // format gives 3.
        const int kind = (ext == QLatin1String("mdb") || ext == QLatin1String("accdb")) ? 2 : 3;
        if (!DataManager->ConvertAddressDB(connData1, connData2, fn, target, kind))
            return;
        // The target is released here before connData1 opens it, so that two connections do not
        // hold the new file at once.
        connData2.Close();
        if (!BindMergeFile(target, DataModeData))
            return;
    }
    if (DataManager)
        DataManager->SetShowDataRangeForm(true);
    CommonHandOver(handOver);
}
