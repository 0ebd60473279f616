/*
 * Turns a source file into a new merge-data file. ConvertAddressDB opens the source, creates an
 * empty database under a pending name, lets TConvertDB copy the records, and renames the result
 * only if the copy succeeded. SetGridToFieldList supplies the default field list when the caller
 * has chosen no fields. The target connection is closed before the rename and reopened on the
 * final name.
 */
#include "AddressConvert.h"

#include "DataDB.h"
#include "ForeignValues.h"
#include "MemberData.h"
#include "PartFile.h"
#include "uCommon.h"

#include <QFile>
#include <QFileInfo>


void SetGridToFieldList(TForeignReader &reader, const QString &table, TXQFieldList &fl)
{
    fl.Clear();
    // Target columns are named by the trimmed name and compared without
    // letter case, so "이름", "이름 " and "NAME"/"name" would collide: a
    // header that repeats a name gets the next free name, as new fields do.
    QStringList taken;
    for (const TForeignColumn &col : reader.Columns(table)) {
        const QString name = col.Name.trimmed();
        // FieldName keeps the source spelling, blanks included, because TConvertDB finds the
        // source column by exact comparison with it. Only the target name is built from the
        // trimmed form.
        PTXQFieldInfo fi = MakeFieldInfo(col.Name, GetForeignColumnToAccessType(col));
        fi->DisplayName = UniqueFieldName(ForeignTargetColumnName(name), taken);
        fi->Visible = !IsReservedMemberColumn(name);
        fi->AllowNull = true;
        taken << fi->DisplayName;
        fl.Add(fi);
    }
}


bool TAddressDBConverter::ConvertAddressDB(DataConnection &FromAc, DataConnection &ToAc, const QString &FromFn,
                                           const QString &ToFn, int Gubun)
{
    m_error.clear();
    if (SameFile(FromFn, ToFn)) {
        MsgError(Owner, QStringLiteral("원본파일과 대상파일이 동일합니다.  다시 하세요!"));
        m_error = QStringLiteral("same file");
        return false;
    }
    // The source first: one that cannot be read leaves nothing behind.
    if (!m_dm.OpenADOConnection(FromAc, FromFn)) {
        m_error = QStringLiteral("source not connected");
        return false;
    }
    TPartFile pending(ToFn);
    if (!m_dm.CreateEmptyDB(pending.Path())) {
        // Said here: the conversion dialog never starts.
        m_error = m_dm.LastError();
        MsgError(Owner, QStringLiteral("'") + ToFn + QStringLiteral("' 파일을 만들 수 없습니다.") + QLatin1Char('\r') + m_error);
        return false;
    }
    if (!m_dm.OpenADOConnection(ToAc, pending.Path())) {
        m_error = QStringLiteral("'") + ToFn + QStringLiteral("' 파일에 연결할 수 없습니다.");
        return false;
    }

    TConvertDB convert;
    convert.Progress = Progress;
    convert.Owner = Owner;
    // This call must come before the table choice below: for kind 2 it fills FromTables itself,
    // for other kinds it leaves them to be set here.
    convert.ShowConvertForm(FromAc, ToAc, FromFn, ToFn, Gubun);
    // The converter keeps only a pointer to the field list, so the default list is declared
    // outside the branch and lives until Run is done.
    TXQFieldList defaultFields;
    if (Gubun != 2) {
        std::unique_ptr<TForeignReader> sqliteSource;
        TForeignReader *source = FromAc.Foreign();
        if (!source) {
            sqliteSource = OpenSqliteTables(FromAc.Database());
            source = sqliteSource.get();
        }
        // A source without tables gives an empty name here. FromTables then stays empty, and Run
        // ends with the no-tables outcome instead of an error.
        const QString table = FromTable.isEmpty() ? source->Tables().value(0) : FromTable;
        convert.FromTables = table.isEmpty() ? QStringList() : QStringList{table};
        if (ConvertFieldList.Count() > 0) {
            convert.xqFieldList = &ConvertFieldList;
        } else {
            if (!table.isEmpty())
                SetGridToFieldList(*source, table, defaultFields);
            convert.xqFieldList = &defaultFields;
        }
    }
    convert.Run();
    // The connection holds the pending file open, so it is closed before the file is moved, and on
    // failure as well.
    ToAc.Close();
    // The move is tried only after a successful run. If it fails, the result is reset before
    // Report, so no success message appears for a file that never got its name.
    if (convert.ConvertResult && !pending.MoveTo(ToFn)) {
        convert.ConvertResult = false;
        m_error = QStringLiteral("'%1' 파일을 만들 수 없습니다.").arg(ToFn);
    } else {
        m_error = convert.LastError();
    }
    convert.Report();
    if (!convert.ConvertResult)
        return false;
    return m_dm.OpenADOConnection(ToAc, ToFn);
}
