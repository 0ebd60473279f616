#pragma once
// The data manager's side of a conversion: what its ConvertAddressDB does
// for the data module (a file opened as merge data that is not one) and for
// its own import page. The window keeps its table and field choice here and
// delegates; the records are copied by TConvertDB.
#include "ConvertDB.h"
#include "DataModule.h"
#include "UDataManagement.h"

// The field list of the import page for a source table: one entry per
// column in table order, FieldName the source name, DisplayName the target
// name (reserved names with "_"), Visible False for reserved names only,
// FieldType and FieldSize the source column's Access type.
void SetGridToFieldList(TForeignReader &reader, const QString &table, TXQFieldList &fl);

class TAddressDBConverter {
public:
    explicit TAddressDBConverter(TfrmDM &dm) : m_dm(dm) {}

    // The import page's choice for a kind-3 conversion: the table of tbFrom
    // and ConvertFieldList. With no table chosen the first table of the
    // source is taken, with its fields as SetGridToFieldList lists them.
    QString FromTable;
    TXQFieldList ConvertFieldList;

    IConvertProgress *Progress = nullptr;
    QWidget *Owner = nullptr;

    // Converts FromFn into the new merge-data file ToFn (Gubun 2: every
    // table of an Access source as a group; 3: the chosen table and fields).
    // The records are written into a file beside ToFn that takes its name
    // only once everything is in: a failed conversion leaves no ToFn behind,
    // or an existing ToFn as it was. The source is only read. On success
    // ToAc is left connected to ToFn. A source that cannot be opened passes
    // its error on (after the data module's message).
    bool ConvertAddressDB(DataConnection &FromAc, DataConnection &ToAc, const QString &FromFn, const QString &ToFn,
                          int Gubun);

    // Why the last conversion failed, for diagnostics.
    const QString &LastError() const { return m_error; }

private:
    TfrmDM &m_dm;
    QString m_error;
};
