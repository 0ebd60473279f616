#pragma once
// The record conversion behind the conversion dialog "데이터베이스 변환":
// copies the rows of a source (a foreign file through its reader, or an
// SQLite file) into an empty merge-data file, one group per source table and
// one member per row. Everything it writes runs in one transaction on the
// target, so a conversion that stops halfway leaves no half-filled file.
#include "DataConnection.h"
#include "UDataManagement.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>

class QWidget;

// What the conversion dialog shows while the rows are copied.
class IConvertProgress {
public:
    virtual ~IConvertProgress() = default;
    // A source table starts: Label1 "그룹[" + name + "]", pb1 from 0 to rows.
    virtual void GroupStarted(const QString &caption, int rows) = 0;
    // One row copied: pb1/Label5 position of rows, pb2/Label6 total of totalRows.
    virtual void RowConverted(int position, int rows, int total, int totalRows) = 0;
    // Asked after each row: true stops the conversion there, without a target.
    virtual bool Cancelled() { return false; }
};

// Reads the user tables of an SQLite file like a foreign file, so that a
// database of our own format without the merge-data tables converts too.
std::unique_ptr<TForeignReader> OpenSqliteTables(const QSqlDatabase &db);

class TConvertDB {
public:
    // 2: every table of the source becomes a group, typed columns of the
    //    first table, values by position;
    // 3: the tables of FromTables with the fields of xqFieldList as text.
    int ConvertGubun = 0;
    QStringList FromTables;
    const TXQFieldList *xqFieldList = nullptr; // not owned
    QString mstrEXT;                           // source extension, no dot
    bool ConvertResult = false;
    int mnTotalRecords = 0;
    QString lbSource, lbTarget; // file names without folder
    IConvertProgress *Progress = nullptr;
    QWidget *Owner = nullptr;   // owner of the message boxes

    // Prepares a conversion from FromAc into the (empty, connected) ToAc.
    // For kind 2 FromTables becomes every table of the source.
    void ShowConvertForm(DataConnection &FromAc, DataConnection &ToAc, const QString &FromFn, const QString &ToFn,
                         int Gubun);

    // Runs the conversion once, without messages; the result is ConvertResult.
    bool Run();
    // Tells the user how it went.
    void Report() const;
    // Run and Report, as the dialog does when it is shown.
    bool Execute();

    bool NoTables() const { return m_noTables; }
    // The last run was stopped by the user; nothing is reported.
    bool WasCancelled() const { return m_cancelled; }
    // Why the last run failed (for diagnostics; the user sees the fixed text).
    const QString &LastError() const { return m_error; }

private:
    TForeignReader &Source();
    int CountRows(const QString &table);
    void ConvertOtherDB();  // kind 3
    void ConvertAccessDB(); // kind 2
    void CheckSameLayout();
    int AddGroup(const QString &name);
    // Reads every row of table, rethrowing what onRow threw once the reader
    // is done with its own resources.
    void ForEachRow(const QString &table, const std::function<void(const QVariantList &)> &onRow);
    void Step(int &position, int rows);

    DataConnection *m_from = nullptr;
    DataConnection *m_to = nullptr;
    std::unique_ptr<TForeignReader> m_sqliteSource;
    QHash<QString, int> m_rowCounts;
    int m_total = 0;
    bool m_noTables = false;
    bool m_sourceUnreadable = false;
    bool m_cancelled = false;
    QString m_error;
};

// Message texts of the conversion.
QString ConvertSucceededText();
QString ConvertFailedText();
QString ConvertNoTablesText();
