#include "AddressConvert.h"

#include "DataDB.h"
#include "ForeignValues.h"
#include "uCommon.h"

#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <cstdio>

void SetGridToFieldList(TForeignReader &reader, const QString &table, TXQFieldList &fl)
{
    fl.Clear();
    for (const TForeignColumn &col : reader.Columns(table)) {
        PTXQFieldInfo fi = MakeFieldInfo(col.Name, GetForeignColumnToAccessType(col));
        fi->DisplayName = ForeignTargetColumnName(col.Name);
        fi->Visible = !IsReservedMemberColumn(col.Name);
        fi->AllowNull = true;
        fl.Add(fi);
    }
}

namespace {

// The file the records are written into before it takes the target's name;
// removed unless handed over.
class PendingFile {
public:
    explicit PendingFile(const QString &target)
    {
        const QFileInfo fi(target);
        m_path = fi.absolutePath() + QStringLiteral("/.") + fi.fileName() + QStringLiteral(".part-")
                 + QUuid::createUuid().toString(QUuid::Id128).left(12);
    }
    ~PendingFile()
    {
        if (!m_kept)
            QFile::remove(m_path);
    }
    const QString &Path() const { return m_path; }
    // Takes the target's name in one step, replacing a file of that name.
    bool MoveTo(const QString &target)
    {
        if (std::rename(QFile::encodeName(m_path).constData(), QFile::encodeName(target).constData()) != 0)
            return false;
        m_kept = true;
        return true;
    }

private:
    QString m_path;
    bool m_kept = false;
};

} // namespace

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
    PendingFile pending(ToFn);
    if (!m_dm.CreateEmptyDB(pending.Path()) || !m_dm.OpenADOConnection(ToAc, pending.Path())) {
        m_error = QStringLiteral("target not created");
        return false;
    }

    TConvertDB convert;
    convert.Progress = Progress;
    convert.Owner = Owner;
    convert.ShowConvertForm(FromAc, ToAc, FromFn, ToFn, Gubun);
    TXQFieldList defaultFields;
    if (Gubun != 2) {
        std::unique_ptr<TForeignReader> sqliteSource;
        TForeignReader *source = FromAc.Foreign();
        if (!source) {
            sqliteSource = OpenSqliteTables(FromAc.Database());
            source = sqliteSource.get();
        }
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
    ToAc.Close();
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
