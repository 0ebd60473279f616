/*
 * Holds the datasets of the catalogue and of the open merge-data file and keeps dependent lists in
 * step with what is selected. Construction creates the models and queries on closed connections,
 * then opens the catalogue and assigns its tables; the member tables are assigned by
 * ConfigureMemberDatasets, which needs connData1 open. Handlers such as dsGroupDataChange and
 * dsTA210DataChange take a selected key or row and rewrite the filter of the dataset below it. The
 * current group id is shared state: it steers both the member filter and the group given to new
 * members.
 */
#include "DataModule.h"

#include "DataDB.h"
#include "PathJoin.h"
#include "uCommon.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <atomic>

TfrmDM *frmDM = nullptr;

namespace {

// Each data module names its connections apart, so that a second one (as in
// tests) never takes over the first one's handles.
QString ConnectionName(const char *base)
{
    // One counter serves every base name, so a suffix does not repeat within the process; being
    // atomic, it also holds when modules are built on different threads.
    static std::atomic<int> counter{0};
    return QStringLiteral("%1#%2").arg(QLatin1String(base)).arg(++counter);
}

// SQLite reports no result size, so Qt's models load rows in batches and rowCount() counts only
// those loaded so far. Anything that counts or searches all rows has to call this first.
void FetchAll(QSqlQueryModel &model)
{
    while (model.canFetchMore())
        model.fetchMore();
}

} // namespace

// ---- queries -----------------------------------------------------------------

TXQQuery::TXQQuery(DataConnection &connection, QStringList sql, QObject *parent)
    : QSqlQueryModel(parent), SQL(std::move(sql)), m_connection(connection)
{
}

// The filter goes around the statement as a subquery because the base text may already end in
// ORDER BY, after which a WHERE would be a syntax error. qrTA310_2, for example, becomes SELECT *
// FROM (select * from ta310 order by sort_ordr) WHERE wizd_gubn=2. A blank filter counts as none.
QString TXQQuery::FullSQL() const
{
    const QString base = SQL.join(QLatin1Char('\n'));
    if (Filtered && !Filter.trimmed().isEmpty())
        return QStringLiteral("SELECT * FROM (%1) WHERE %2").arg(base, Filter);
    return base;
}

static QSqlQuery PrepareBound(const QSqlDatabase &db, const QString &sql, const QVariantMap &params)
{
    QSqlQuery q(db);
    if (!q.prepare(sql))
        throw EDataError(SqliteErrorText(db, q.lastError()));
    // Keys carry their colon, as in ":p1". A parameter the text does not mention is skipped, so
    // Params may keep values left from an earlier statement.
    for (auto it = params.begin(); it != params.end(); ++it)
        if (sql.contains(it.key()))
            q.bindValue(it.key(), it.value());
    return q;
}

// Runs the query before handing it to the model, so a failure throws with the previous rows and
// the active state untouched. Calling it again on an open query reloads it with the current Filter
// and Params.
void TXQQuery::Open()
{
    QSqlQuery q = PrepareBound(m_connection.Database(), FullSQL(), Params);
    if (!q.exec())
        throw EDataError(SqliteErrorText(m_connection.Database(), q.lastError()));
    setQuery(std::move(q));
    m_active = true;
}

// Uses SQL directly and ignores Filter: FullSQL would wrap an UPDATE or DELETE in a SELECT. The
// model's own rows stay as they are.
void TXQQuery::ExecSQL()
{
    QSqlQuery q = PrepareBound(m_connection.Database(), SQL.join(QLatin1Char('\n')), Params);
    if (!q.exec())
        throw EDataError(SqliteErrorText(m_connection.Database(), q.lastError()));
}

// Two calculated columns, zip code and address, follow the query's own. A valid parent gives 0
// because the table is flat.
int TZipCodeQuery::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : TXQQuery::columnCount(parent) + 2;
}

QVariant TZipCodeQuery::data(const QModelIndex &index, int role) const
{
    // The base class must be asked here: the overridden count includes the calculated columns, so
    // the first of them would no longer sit at index base.
    const int base = TXQQuery::columnCount();
    if (!index.isValid() || index.column() < base)
        return TXQQuery::data(index, role);
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    QString zip, address;
    // record() covers only the query's own columns, so the calculation never reads a calculated
    // one. It runs anew for each cell asked for; nothing is cached.
    qrZipCodeCalcFields(record(index.row()), zip, address);
    return index.column() == base ? zip : address;
}

QVariant TZipCodeQuery::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return TXQQuery::headerData(section, orientation, role);
    const int base = TXQQuery::columnCount();
    if (section == base)
        return QStringLiteral("우편번호");
    if (section == base + 1)
        return QStringLiteral("주소");
    static const std::pair<const char *, const char *> labels[] = {
        {"ZIPCODE", "우편번호"}, {"SI", "시/도"}, {"GU", "구/군"}, {"DONG", "동"}, {"BUNJI", "번지"}, {"HO", "호"}};
    // Labels go by field name, not position, so they hold whatever column order the query returns;
    // a field not in the table keeps the base header.
    const QString name = record().fieldName(section);
    for (const auto &[field, label] : labels)
        if (name.compare(QLatin1String(field), Qt::CaseInsensitive) == 0)
            return QString::fromUtf8(label);
    return TXQQuery::headerData(section, orientation, role);
}

// Puts a hyphen after the third character and keeps at most six: "135080" gives "135-080". The
// address parts are joined by single blanks.
void qrZipCodeCalcFields(const QSqlRecord &row, QString &cZIPCODE, QString &cADDRESS)
{
    const QString zip = row.value(QStringLiteral("ZIPCODE")).toString();
    cZIPCODE = zip.left(3) + QLatin1Char('-') + zip.mid(3, 3);
    const QString si = row.value(QStringLiteral("SI")).toString();
    const QString gu = row.value(QStringLiteral("GU")).toString();
    const QString dong = row.value(QStringLiteral("DONG")).toString();
    const QString bunji = row.value(QStringLiteral("BUNJI")).toString();
    const QString ho = row.value(QStringLiteral("HO")).toString();
    // This city can have no district, stored as empty or as one blank. Leaving it out avoids a
    // doubled blank: dong "A", bunji "1" and ho "2" give "세종 A 1 2".
    if (si == QStringLiteral("세종")) {
        QString a = si + QLatin1Char(' ');
        if (!gu.isEmpty() && gu != QLatin1String(" "))
            a += gu + QLatin1Char(' ');
        cADDRESS = a + dong + QLatin1Char(' ') + bunji + QLatin1Char(' ') + ho;
    } else {
        cADDRESS = QStringList{si, gu, dong, bunji, ho}.join(QLatin1Char(' '));
    }
}

// ---- the data module ---------------------------------------------------------

TfrmDM::TfrmDM(const TCatalogueFolders &folders, QObject *parent)
    : QObject(parent),
      connLumitra(ConnectionName("connLumitra")),
      connData1(ConnectionName("connData1")),
      connData2(ConnectionName("connData2")),
      m_folders(folders)
{
    setObjectName(QStringLiteral("frmDM"));
    const QSqlDatabase cat = connLumitra.Database();
    tbTA210 = new QSqlTableModel(this, cat);
    tbTA220 = new QSqlTableModel(this, cat);
    tbAbout = new QSqlTableModel(this, cat);
    // With manual submit, edits and removals stay in the model until submitAll() is called.
    for (QSqlTableModel *m : {tbTA210, tbTA220, tbAbout})
        m->setEditStrategy(QSqlTableModel::OnManualSubmit);
    Q = new TXQQuery(connLumitra, {QStringLiteral("select * from ta220 where tabl_noxx = :tabl_noxx")}, this);
    qrZipCode = new TZipCodeQuery(connLumitra,
                                  {QStringLiteral("SELECT * FROM TAZIP"), QStringLiteral("WHERE DONG LIKE '중계%'"),
                                   QStringLiteral("ORDER BY DONG, BUNJI, HO")},
                                  this);
    qrZipCode2 = new TXQQuery(connLumitra,
                              {QStringLiteral("SELECT GU FROM TAZIP"), QStringLiteral("WHERE SI='서울'"),
                               QStringLiteral("GROUP BY GU")},
                              this);
    qrTA340 = new TXQQuery(connLumitra, {QStringLiteral("select * from ta340"), QStringLiteral("order by sort_ordr")}, this);
    qrTA310_2 = new TXQQuery(connLumitra, {QStringLiteral("select * from ta310"), QStringLiteral("order by sort_ordr")}, this);
    qrTA310_2->Filter = QStringLiteral("wizd_gubn=2");
    qrTA310_2->Filtered = true;
    qrTA320_2 = new TXQQuery(connLumitra, {QStringLiteral("select * from TA320"), QStringLiteral("order by sort_ordr")}, this);
    qrTA320_2->Filter = QStringLiteral("poom_noxx = 1");
    qrTA320_2->Filtered = true;

    const QSqlDatabase data = connData1.Database();
    tbGroup = new QSqlTableModel(this, data);
    tbMember = new QSqlTableModel(this, data);
    tbDummy = new QSqlTableModel(this, data);
    // New rows in either member model get their group and tick from tbMemberNewRecord, whichever
    // model does the insert.
    for (QSqlTableModel *m : {tbMember, tbDummy})
        connect(m, &QSqlTableModel::primeInsert, this, [this](int, QSqlRecord &record) { tbMemberNewRecord(record); });
    const QString member = QuoteIdent(TableMember);
    const QString groupNo = QuoteIdent(FieldGroupNo);
    qrDeleteMember = new TXQQuery(connData1, {QStringLiteral("DELETE FROM ") + member,
                                              QStringLiteral("WHERE %1 = :pGroupID").arg(groupNo)}, this);
    qrSelectMember1 = new TXQQuery(connData1, {QStringLiteral("UPDATE ") + member,
                                               QStringLiteral("SET %1 = :p1").arg(QuoteIdent(FieldSelect)),
                                               QStringLiteral("WHERE %1 = :p2").arg(groupNo)}, this);
    // Moves every ticked member to group :p1. Both queries start with this text but keep their own
    // SQL and Params.
    const QStringList moveSelected{QStringLiteral("UPDATE ") + member, QStringLiteral("SET %1 = :p1").arg(groupNo),
                                   QStringLiteral("WHERE %1 = 1").arg(QuoteIdent(FieldSelect))};
    qTemp = new TXQQuery(connData1, moveSelected, this);
    qDummy = new TXQQuery(connData1, moveSelected, this);
    qTemp2 = new TXQQuery(connData1, {}, this);

#ifdef PLAKATO_HAVE_FOREIGNDATA
    // Foreign files are read by the helper program, never in this process.
    ForeignOpener = [](const QString &path, QString *error) { return OpenForeignFileUntrusted(path, error); };
#else
    // Keeps the opener's contract when foreign support is not built in: a null reader, and the
    // reason in *error if the caller passed a pointer.
    ForeignOpener = [](const QString &, QString *error) {
        if (error)
            *error = ForeignFormatErrorText();
        return std::unique_ptr<TForeignReader>();
    };
#endif

    // Has to come last, since it assigns tables to the models created above.
    DataModuleCreate();
}

TfrmDM::~TfrmDM()
{
    // DataModuleDestroy: the datasets go before the connections they use.
    const QObjectList kids = children();
    // Left to ~QObject, the children would be deleted only after the member connections are gone.
    // The list is a copy because each deletion removes a child from children().
    qDeleteAll(kids);
    connData2.Close();
    connData1.Close();
    connLumitra.Close();
}

// Order is priority: base folder, documents, program folder. A folder given in m_folders replaces
// the system's own, as a test may need.
QStringList TfrmDM::CatalogueCandidates() const
{
    const QString file = QStringLiteral("Lumitra.mdb");
    const QString base = m_folders.base.isEmpty() ? GetBaseDirectory(QStringLiteral("Plakato8")) : m_folders.base;
    const QString docs = m_folders.documents.isEmpty() ? GetShellFolderPath(QStringLiteral("Personal")) : m_folders.documents;
    const QString program = m_folders.program.isEmpty() ? QCoreApplication::applicationDirPath() : m_folders.program;
    return {JoinPath(base, file), JoinPath(docs, QStringLiteral("Lumitra/Plakato8/") + file),
            JoinPath(program, QStringLiteral("Lumitra/Plakato8/") + file)};
}

void TfrmDM::DataModuleCreate()
{
    const QStringList candidates = CatalogueCandidates();
    // The last candidate is taken without checking that it exists. OpenSqlite never creates a
    // file, so if it is missing the user gets the error below.
    QString path = candidates[2];
    for (int i = 0; i < 2; ++i)
        if (QFileInfo(candidates[i]).isFile()) {
            path = candidates[i];
            break;
        }
    if (connLumitra.Connected())
        return;
    m_cataloguePath = path;
    // A failure does not leave the constructor as an exception: the user is told and m_terminate
    // is set, so the object exists but its catalogue datasets may have no tables.
    try {
        connLumitra.OpenSqlite(path);
        ConfigureCatalogueDatasets();
    } catch (const EDataError &) {
        MsgError(nullptr, QStringLiteral("'") + QFileInfo(path).fileName() + QStringLiteral("' 파일에 연결할 수 없습니다. ")
                              + QStringLiteral("확인 후 다시 실행하십시요."));
        m_terminate = true;
    }
}

// setTable must precede fieldIndex, which knows the columns only once a table is set. No rows are
// loaded here; that waits for a select().
void TfrmDM::ConfigureCatalogueDatasets()
{
    tbTA210->setTable(QStringLiteral("TA210"));
    tbTA210->setSort(tbTA210->fieldIndex(QStringLiteral("SORT_ORDR")), Qt::AscendingOrder);
    tbTA220->setTable(QStringLiteral("TA220"));
    tbTA220->setSort(tbTA220->fieldIndex(QStringLiteral("SORT_ORDR")), Qt::AscendingOrder);
    tbAbout->setTable(QStringLiteral("About"));
}

void TfrmDM::ConfigureMemberDatasets()
{
    tbGroup->setTable(TableGroup);
    tbMember->setTable(TableMember);
    tbMember->setSort(tbMember->fieldIndex(FieldMemberNo), Qt::AscendingOrder);
    tbDummy->setTable(TableMember);
    tbDummy->setSort(tbDummy->fieldIndex(FieldGroupNo), Qt::AscendingOrder);
    // Setting a table drops the model's filter, so the member filter is rebuilt here from the
    // current group, including the condition that leaves out unreadable members.
    dsGroupDataChange(m_currentGroupId);
}

// Drops the results and statements held on connData1, which could otherwise keep the file in use.
// The current group id is not reset here.
void TfrmDM::ReleaseMemberDatasets()
{
    for (QSqlTableModel *m : {tbGroup, tbMember, tbDummy})
        m->clear();
    for (TXQQuery *q : {qrDeleteMember, qrSelectMember1, qTemp, qDummy, qTemp2})
        q->Close();
    m_currentMemberRow = -1;
}

QString TfrmDM::tbMemberIndexFieldNames() const
{
    return FieldMemberNo;
}

QWidget *TfrmDM::MainOwner() const
{
    return MainWindow ? MainWindow->Window() : nullptr;
}

QWidget *TfrmDM::ManagerOwner() const
{
    return DataManager ? DataManager->Window() : nullptr;
}

// Loads the table on first use and reuses it afterwards. Item names match without regard to case
// and the first match wins; a closed catalogue and an unknown item both give an empty text.
QString TfrmDM::GetAboutItem(const QString &item)
{
    if (!connLumitra.Connected())
        return {};
    if (!tbAbout->query().isActive())
        tbAbout->select();
    FetchAll(*tbAbout);
    for (int r = 0; r < tbAbout->rowCount(); ++r) {
        const QSqlRecord rec = tbAbout->record(r);
        if (rec.value(QStringLiteral("ITEM")).toString().compare(item, Qt::CaseInsensitive) == 0)
            return rec.value(QStringLiteral("DESCRIPTION")).toString();
    }
    return {};
}

// ---- dataset events ----------------------------------------------------------

void TfrmDM::dsGroupDataChange(const QVariant &groupId)
{
    m_currentGroupId = groupId;
    const QString readable = ReadableMembersCondition(connData1.Database());
    // No group means members of all groups. Otherwise group 3 gives "그룹일련번호"=3 AND 1 when every
    // member is readable; going through toLongLong() lets only a number into the SQL.
    if (groupId.isNull() || !groupId.isValid())
        tbMember->setFilter(readable);
    else
        tbMember->setFilter(QuoteIdent(FieldGroupNo) + QLatin1Char('=') + QString::number(groupId.toLongLong())
                            + QStringLiteral(" AND ") + readable);
    // A member list that has not been opened is not loaded by a mere change of group; the filter
    // waits for its first select().
    if (tbMember->query().isActive())
        tbMember->select();
}

void TfrmDM::tbMemberNewRecord(QSqlRecord &record)
{
    const bool hasGroup = m_currentGroupId.isValid() && !m_currentGroupId.isNull();
    record.setValue(FieldGroupNo, hasGroup ? m_currentGroupId.toLongLong() : 0);
    // The model puts into its INSERT only fields marked as generated, and setValue alone does not
    // mark them. Without this the NOT NULL group number would be missing from the statement.
    record.setGenerated(FieldGroupNo, true);
    record.setValue(FieldSelect, false);
    record.setGenerated(FieldSelect, true);
}

QString TfrmDM::RecordLabelText(int recordNo, int recordCount)
{
    return QString::asprintf(" %d / %d", recordNo, recordCount);
}

void TfrmDM::dsMemberDataChange(int currentRow)
{
    m_currentMemberRow = currentRow;
    if (!DataManager)
        return;
    // The total must count all members, not just the batch loaded so far. Rows count from 0 and
    // the label from 1: row 2 of 10 shows " 3 / 10", and a row out of range shows " 0 / 10".
    FetchAll(*tbMember);
    const int count = tbMember->rowCount();
    DataManager->SetRecordLabel(RecordLabelText(currentRow >= 0 && currentRow < count ? currentRow + 1 : 0, count));
}

// Returns false when the user declines and throws EDataError when the deletion fails, so true
// means the row is gone.
bool TfrmDM::DeleteMember(QSqlTableModel &table, int row)
{
    if (!MsgYesNo(nullptr, QStringLiteral("해당 구성원 자료를 정말 삭제하시겠습니까?")))
        return false;
    // Under manual submit removeRow only marks the row and submitAll writes it, along with any
    // other pending edits in that model.
    if (!table.removeRow(row) || (table.editStrategy() == QSqlTableModel::OnManualSubmit && !table.submitAll()))
        throw EDataError(SqliteErrorText(table.database(), table.lastError()));
    // The other strategies delete at once but keep a blank row until the model is reloaded; a
    // successful submitAll has already reloaded it.
    if (table.editStrategy() != QSqlTableModel::OnManualSubmit)
        table.select();
    return true;
}

bool TfrmDM::DeleteGroup(int row)
{
    // Without loading all rows, the check for the last group could rest on a partial count.
    FetchAll(*tbGroup);
    if (tbGroup->rowCount() == 1) {
        MsgInfo(ManagerOwner(), QStringLiteral("그룹은 최소한 1개 이상이어야 하므로 삭제할 수 없습니다."));
        return false;
    }
    if (!MsgYesNo(ManagerOwner(), QStringLiteral("해당그룹과 소속구성원을 정말 삭제하시겠습니까?")))
        return false;
    const qlonglong id = tbGroup->record(row).value(FieldGroupNo).toLongLong();
    QSqlDatabase db = connData1.Database();
    if (!db.transaction())
        throw EDataError(SqliteErrorText(db, db.lastError()));
    // Members and group go together or not at all. Members are deleted first because their group
    // number references the group row; a failed commit also lands in the catch and is rolled back.
    try {
        qrDeleteMember->Params[QStringLiteral(":pGroupID")] = id;
        qrDeleteMember->ExecSQL();
        // The flag stays set through the refresh below and is cleared after it, or in the catch
        // when the deletion fails.
        if (DataManager)
            DataManager->SetGroupDel(true);
        ExecDBCommand(connData1,
                      QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(QuoteIdent(TableGroup), QuoteIdent(FieldGroupNo)),
                      {id});
        if (!db.commit())
            throw EDataError(SqliteErrorText(db, db.lastError()));
    } catch (...) {
        db.rollback();
        if (DataManager)
            DataManager->SetGroupDel(false);
        throw;
    }
    // The models still show the deleted rows, since both deletions ran as plain SQL past them.
    tbGroup->select();
    if (tbMember->query().isActive())
        tbMember->select();
    // tbGroupAfterDelete
    if (DataManager) {
        DataManager->DBConnectAndDisp();
        DataManager->SetGroupDel(false);
    }
    return true;
}

// Takes effect at once only if the list is open; otherwise the new filter waits for the next
// Open(). A null value filters on 9999 instead of the 0 that toLongLong() would give.
void TfrmDM::dsTA310_2DataChange(const QVariant &poomNoxx)
{
    qrTA320_2->Filter = poomNoxx.isNull() || !poomNoxx.isValid()
                            ? QStringLiteral("POOM_NOXX = 9999")
                            : QStringLiteral("POOM_NOXX = ") + QString::number(poomNoxx.toLongLong());
    if (qrTA320_2->Active())
        qrTA320_2->Open();
}

// Clears the TA220 filter left by an earlier row before narrowing TA210. A code of -1 shows all of
// TA210, while 5 gives TYPE_CODE=5.
void TfrmDM::dsTA320_2DataChange(const QVariant &typeCode)
{
    NewTable.Clear();
    tbTA220->setFilter(QString());
    tbTA220->select();
    if (typeCode.toLongLong() == -1)
        tbTA210->setFilter(QString());
    else
        tbTA210->setFilter(QStringLiteral("TYPE_CODE=") + QString::number(typeCode.toLongLong()));
    tbTA210->select();
}

// Narrows TA220 to the number of the selected TA210 row. A null number becomes -1, so it is not
// mistaken for number 0.
void TfrmDM::dsTA210DataChange(int row)
{
    const QVariant noxx = tbTA210->record(row).value(QStringLiteral("TABL_NOXX"));
    tbTA220->setFilter(QStringLiteral("TABL_NOXX=") + QString::number(noxx.isNull() ? -1 : noxx.toLongLong()));
    tbTA220->select();
}
