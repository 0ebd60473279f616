#pragma once
// The data module: the program's database connections (sheet catalogue, open
// merge-data file, conversion target), the datasets several windows share,
// their events as explicit operations, and the routines that open, create,
// convert and alter merge-data files.
#include "DataConnection.h"
#include "DataDB.h"
#include "UDataManagement.h"

#include <QObject>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QSqlTableModel>
#include <QStringList>
#include <QVariant>
#include <memory>

class QWidget;

// The main window's binding of merge data to the labels, as the windows that
// hand data over read it. The bound file, its data mode and whether it keeps
// simple addresses are the connection's: the data module answers them
// (CurrentMDBFile, CurrentDataMode, SimpleData). Which members are bound is
// the member table's: the select mode and index fields OpenActiveMember last
// opened it with, kept while it is closed. Nothing else writes them, so the
// window and the pages it binds cannot hold two answers.
struct TMainDataBinding {
    int mnDataFormExitState = 0;
    int mnCurrentSelectMode = 0;
    QString mstrCurrentIndexField;
    // What OpenActiveMember records, whether or not the table opens.
    void MembersAsked(int Mode, const QString &ixField)
    {
        mnCurrentSelectMode = Mode;
        mstrCurrentIndexField = ixField;
    }
};

// What the data module uses of the main window; implemented by it.
class IMainWindowLink {
public:
    virtual ~IMainWindowLink() = default;
    virtual QWidget *Window() = 0;
    virtual const TMainDataBinding &DataBinding() const = 0;
    // The data manager's answer as it closes: 1 on to label design, else 0.
    virtual void SetDataFormExitState(int State) = 0;
    // Folders, with or without their final separator (join them with
    // JoinPath): base, program data and data folder.
    virtual QString XQBaseDir() const = 0;
    virtual QString XQ7Dir() const = 0;
    virtual QString XQDataDir() const = 0;
    // Rebinds the member records merged into the labels.
    virtual void OpenActiveMember(int Mode, int GroupID, const QString &ixField) = 0;
};

// What the data module uses of the data manager window while it is open.
class IDataManagerLink {
public:
    virtual ~IDataManagerLink() = default;
    virtual QWidget *Window() = 0;
    virtual void SetRecordLabel(const QString &text) = 0;   // lblRec
    virtual void SetSavePathLabel(const QString &path) = 0; // lblDBSavePath1_1
    virtual void SetGroupDel(bool value) = 0;               // mbGroupDel
    virtual void SetShowDataRangeForm(bool value) = 0;      // mbShowDataRangeForm
    virtual void DBConnectAndDisp() = 0;
    // Creates ToFn from the template, connects both and converts the records.
    virtual bool ConvertAddressDB(DataConnection &FromAc, DataConnection &ToAc, const QString &FromFn,
                                  const QString &ToFn, int Gubun) = 0;
};

// The data manager's choices when it hands over to label design.
struct TDataHandOver {
    int mnExitState = 0;  // 1: left towards label design
    int mnSelectMode = 0; // 1 selected members, 2 current group, 3 all, 4 selected groups
    int mnGroupID = -1;
};

// A query of the data module: SQL lines, bound values and an optional filter
// (a condition on the query's result), opened as a read-only model.
class TXQQuery : public QSqlQueryModel {
public:
    TXQQuery(DataConnection &connection, QStringList sql, QObject *parent = nullptr);
    QStringList SQL;
    QVariantMap Params; // ":name" -> value
    QString Filter;
    bool Filtered = false;

    void Open();  // throws EDataError
    void Close() { clear(); m_active = false; }
    bool Active() const { return m_active; }
    void ExecSQL(); // runs the SQL as a command; throws EDataError
    QString FullSQL() const;

private:
    DataConnection &m_connection;
    bool m_active = false;
};

// Postal codes with the two calculated columns cZIPCODE and cADDRESS at the end.
class TZipCodeQuery : public TXQQuery {
public:
    using TXQQuery::TXQQuery;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
};

// The calculated postal-code fields of one TAZIP row.
void qrZipCodeCalcFields(const QSqlRecord &row, QString &cZIPCODE, QString &cADDRESS);

// Where the catalogue is looked for; an empty entry takes the program's own:
// the base folder from the settings, the documents folder, the executable's folder.
struct TCatalogueFolders {
    QString base, documents, program;
};

class TfrmDM : public QObject {
public:
    explicit TfrmDM(const TCatalogueFolders &folders = {}, QObject *parent = nullptr);
    ~TfrmDM() override;

    // ---- connections and datasets
    DataConnection connLumitra;
    DataConnection connData1;
    DataConnection connData2;

    QSqlTableModel *tbTA210 = nullptr;
    QSqlTableModel *tbTA220 = nullptr;
    QSqlTableModel *tbAbout = nullptr;
    TXQQuery *Q = nullptr;
    TZipCodeQuery *qrZipCode = nullptr;
    TXQQuery *qrZipCode2 = nullptr;
    TXQQuery *qrTA340 = nullptr;
    TXQQuery *qrTA310_2 = nullptr;
    TXQQuery *qrTA320_2 = nullptr;

    QSqlTableModel *tbGroup = nullptr;
    QSqlTableModel *tbMember = nullptr;
    QSqlTableModel *tbDummy = nullptr;
    TXQQuery *qrDeleteMember = nullptr;
    TXQQuery *qrSelectMember1 = nullptr;
    TXQQuery *qTemp = nullptr;
    TXQQuery *qDummy = nullptr;
    TXQQuery *qTemp2 = nullptr;

    TXQFieldList NewTable;

    // The neighbours; null while they do not exist.
    IMainWindowLink *MainWindow = nullptr;
    IDataManagerLink *DataManager = nullptr;
    // Opens foreign data files (set to the readers of the platform by default).
    ForeignOpenerFn ForeignOpener;

    // ---- creation
    // Connects the catalogue from the first candidate that exists; on failure
    // shows the error box and asks the program to end.
    void DataModuleCreate();
    bool TerminateRequested() const { return m_terminate; }
    // The catalogue candidates in the order they are tried.
    QStringList CatalogueCandidates() const;
    QString CataloguePath() const { return m_cataloguePath; }

    QString GetAboutItem(const QString &item);

    // ---- events of the datasets
    // The current group changed (null: none); filters the members.
    void dsGroupDataChange(const QVariant &groupId);
    // Defaults of a new member row (tbMember and tbDummy).
    void tbMemberNewRecord(QSqlRecord &record);
    // The current member row changed; updates the record counter.
    void dsMemberDataChange(int currentRow);
    // Deletes a member row after asking; false when declined.
    bool DeleteMember(QSqlTableModel &table, int row);
    // Deletes the group at the row of tbGroup with its members, after asking;
    // all or nothing. False when refused or declined.
    bool DeleteGroup(int row);
    void dsTA310_2DataChange(const QVariant &poomNoxx);
    void dsTA320_2DataChange(const QVariant &typeCode);
    // The fields of the sample table at the row of tbTA210 (detail link).
    void dsTA210DataChange(int row);

    static QString RecordLabelText(int recordNo, int recordCount);

    // ---- merge-data files
    void ExecDBCommand(DataConnection &ac, const QString &cmd, const QVariantList &binds = {});
    // Connects ac to fn. The data mode is no part of it: a file connected
    // again (compacted, copied, reopened after a source was read) stays
    // bound under the mode it was bound with.
    bool OpenADOConnection(DataConnection &ac, const QString &fn);
    // The one operation that says under which data mode merge data is
    // bound: connects connData1 to fn and, when it holds a merge-data file
    // then, binds it under DataMode. A file this program makes or opens as
    // the user's data is its own ("DM_DATA"); a design reopening its file
    // names its own mode. A foreign source read through the connection binds
    // nothing, and the mode stays.
    bool BindMergeFile(const QString &fn, const QString &DataMode);
    // Copies the template "empty.mdb" to fn: from the base folder, the
    // program data folder, the catalogue's folder or beside the program,
    // the first that has it. False with LastError telling why.
    bool CreateEmptyDB(const QString &fn);
    // Where CreateEmptyDB looks for the template, in order.
    QStringList TemplateCandidates() const;
    // Why the last CreateEmptyDB, NewDataDB or NewSimpleDataDB failed, in the
    // user's words; empty after a success.
    const QString &LastError() const { return m_lastError; }
    QString GetConnectionToSQL(DataConnection &ac);
    QString GetCreateTableSQL(const QString &tn);
    // The sample table's fields as a field list (empty when there is none).
    void GetSampleFieldList(const QString &tn, TXQFieldList &fl);
    bool NewDataDB(const QString &fn, const TXQFieldList &fl, const TDataHandOver &handOver = {});
    bool NewSimpleDataDB(const QString &fn, const TXQFieldList &fl, const TDataHandOver &handOver = {});
    void CreateConvertDB(DataConnection &FromAc, DataConnection &ToAc);
    void CreateDefaultAddressDB(DataConnection &ac);
    bool ModifyDB(const TXQFieldList &flAdd, const TXQFieldList &flDrop);
    bool isOldAddressDB(DataConnection &ac, const QString &fn = QString());
    // A merge-data file is open: the connection holds a file of our own with
    // its group and member tables. Every window that asks whether data is
    // open asks this; nothing keeps the answer apart from the connection.
    bool DataFileOpen() const;
    // The merge-data file the connection holds, empty while it holds none
    // (closed, or a foreign source being read): the window's mstrCurrentMDBFile.
    QString CurrentMDBFile() const;
    // The data mode the merge-data connection was last opened under; kept
    // while it is closed, as the choice it stands for was.
    const QString &CurrentDataMode() const { return m_dataMode; }
    // The open merge-data file keeps simple addresses: the window's mbSimpleData.
    bool SimpleData() const;
    bool GetDBMode() const;
    void OpenDataDB(const QString &fn, const TDataHandOver &handOver = {});
    void NewAddressDB(const QString &) {}
    void OpenAddressDB(const QString &) {}

    // Index field names of tbMember.
    QString tbMemberIndexFieldNames() const;

private:
    QWidget *MainOwner() const;
    QWidget *ManagerOwner() const;
    void ConfigureCatalogueDatasets();
    void ConfigureMemberDatasets();
    void ReleaseMemberDatasets();
    bool NewDataDBImpl(const QString &fn, const TXQFieldList &fl, bool simple, const TDataHandOver &handOver);
    void CommonHandOver(const TDataHandOver &handOver);
    void CreateMergeTables(DataConnection &ac, const QString &userColumns, bool simple);
    void FillFieldListFromConnection(DataConnection &ac, TXQFieldList &fl);
    QString AskSaveTarget(const QString &proposed);

    TCatalogueFolders m_folders;
    QString m_cataloguePath;
    QString m_lastError;
    QString m_dataMode;
    bool m_terminate = false;
    QVariant m_currentGroupId;
    int m_currentMemberRow = -1;
};

// The data module of the running program, created before every window.
extern TfrmDM *frmDM;
