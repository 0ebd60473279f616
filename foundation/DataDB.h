#pragma once
// Layout and SQL of merge-data files, and the maps between the three
// vocabularies of column types: the Korean names shown to the user, the
// Access type texts the field lists carry, and the declared SQLite types the
// files hold. Access type texts map onto SQLite types whose affinity keeps
// the values as written (MEMO and DATETIME stay text: "00123" is no number).
#include "ForeignReader.h"
#include "UDataManagement.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>

// Names of the merge-data layout.
inline const QString TableGroup = QStringLiteral("그룹");
inline const QString TableMember = QStringLiteral("구성원");
inline const QString TableKind = QStringLiteral("구분");
inline const QString FieldSelect = QStringLiteral("선택");
inline const QString FieldGroupNo = QStringLiteral("그룹일련번호");
inline const QString FieldMemberNo = QStringLiteral("구성원일련번호");
inline const QString FieldGroupName = QStringLiteral("그룹이름");
inline const QString FieldRepeat = QStringLiteral("반복횟수");
inline const QString DataModeData = QStringLiteral("DM_DATA");

// Statements that build a merge-data file, in the order they run.
QString CreateKindTableSQL();
QString CreateGroupTableSQL();
// userColumns: column definitions as FieldListToSQL gives them.
QString CreateMemberTableSQL(const QString &userColumns);
QString CreateMemberIndexSQL();
QString FillRepeatCountSQL();

// "문자열" -> "VARCHAR" ...; anything else an empty text (exact comparison).
QString GetTextToAccessType(const QString &koreanName);
// Position in the data manager's seven-entry type list; -1 when not listed.
int GetAccessFieldTypeToComboItemIndex(const QString &accessType);
// The declared SQLite type for an Access type text (size for VARCHAR).
// Unknown texts become text columns.
QString AccessTypeToSQLiteType(const QString &accessType, int size);
// Back from a declared SQLite type to the Access type text ("VARCHAR(20)",
// "LONG", "MEMO", ...); what no map knows reads as "MEMO".
QString SQLiteTypeToAccessType(const QString &declaredType);
// A foreign column's Access type text; kinds without an Access counterpart get
// a sane one (text as MEMO, raw bytes as OLEOBJECT).
QString GetForeignColumnToAccessType(const TForeignColumn &column);

// One column definition: quoted name, blank, declared type.
QString FieldInfoToSQL(const TXQFieldInfo &fi);
// Column definitions of a field list: quoted name, blank, declared type,
// joined by ", "; an empty text for an empty list.
QString FieldListToSQL(const TXQFieldList &fl);
// Column names of a field list for dropping: quoted name and a blank each,
// joined by ", ".
QString FieldListToSQL2(const TXQFieldList &fl);

// A reserved member name met in a foreign table gets "_" appended.
QString RenameReservedField(const QString &name);
// One field description from an Access type text such as "VARCHAR(20)".
PTXQFieldInfo MakeFieldInfo(const QString &name, const QString &accessTypeText);

// All or nothing on a database: rolled back unless committed. Throws
// EDataError when the transaction cannot begin or commit.
class SqlTransaction {
public:
    explicit SqlTransaction(const QSqlDatabase &db);
    ~SqlTransaction();
    SqlTransaction(const SqlTransaction &) = delete;
    SqlTransaction &operator=(const SqlTransaction &) = delete;
    void Commit();

private:
    QSqlDatabase m_db;
    bool m_done = false;
};
