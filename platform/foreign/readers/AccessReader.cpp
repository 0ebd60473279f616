// Access databases (Jet 3, Jet 4, ACE) through mdbtools' libmdb, read only.
// libmdb trusts what it reads and prints to stderr on problems, so the file
// header is checked first: a Jet or ACE signature, a known version and whole
// pages. Only user tables are listed. Jet 3 text has no code page of its own
// in most files; unless the file names a Western or other non-Korean page,
// it is read as code page 949.
#include "ForeignTables.h"

#include <QFile>
#include <QtEndian>

#include <mdbtools.h>

#include <cmath>
#include <cstring>

namespace foreign {

namespace {

struct MdbCloser {
    void operator()(MdbHandle *mdb) const { mdb_close(mdb); }
};
struct TableCloser {
    void operator()(MdbTableDef *t) const { mdb_free_tabledef(t); }
};
using TablePtr = std::unique_ptr<MdbTableDef, TableCloser>;

// Every check must pass, and an unreadable or too short file counts as implausible. The version
// comes before the size test because it sets the page size: a Jet 4 file needs at least 3 * 4096 =
// 12288 bytes, a Jet 3 file 3 * 2048 = 6144.
bool PlausibleHeader(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = f.read(0x20);
    if (head.size() < 0x20 || head.left(4) != QByteArray("\x00\x01\x00\x00", 4))
        return false;
    const QByteArray sig = head.mid(4, 15);
    if (sig != "Standard Jet DB" && sig != "Standard ACE DB")
        return false;
    const int version = static_cast<quint8>(head[0x14]);
    if (version > MDB_VER_ACCDB_2016)
        return false;
    const qint64 page = version == MDB_VER_JET3 ? 2048 : 4096;
    // The catalog's table definition is on page 2; a file cut short
    // mid-page is damaged.
    if (f.size() < 3 * page || f.size() % page != 0 || !f.seek(2 * page))
        return false;
    char type = 0;
    return f.getChar(&type) && type == MDB_PAGE_TABLE;
}

// Sets the Jet 3 character set of an open handle, as libmdb takes it from
// the environment when it sets up its converters.
void UseJet3CodePage(MdbHandle *mdb, const char *charset)
{
    // The environment belongs to the whole process, so the variable is changed just around
    // mdb_iconv_init and then put back. The flag keeps a variable that was set but empty apart
    // from one that was not set: the first is restored, the second removed.
    const QByteArray previous = qgetenv("MDB_JET3_CHARSET");
    const bool hadPrevious = qEnvironmentVariableIsSet("MDB_JET3_CHARSET");
    mdb_iconv_close(mdb);
    qputenv("MDB_JET3_CHARSET", charset);
    mdb_iconv_init(mdb);
    if (hadPrevious)
        qputenv("MDB_JET3_CHARSET", previous);
    else
        qunsetenv("MDB_JET3_CHARSET");
}

// False means that the page is not on this list, not that it is Korean: 949 and 0 both give false,
// and a Jet 3 file is then read as CP949. 1252 gives true and leaves the converters as mdb_open
// made them.
bool IsNonKoreanCodePage(int cp)
{
    return cp == 874 || cp == 932 || cp == 936 || cp == 950 || cp == 951 || (cp >= 1250 && cp <= 1258);
}

// Tells callers what to expect from Value(), so the two switches have to change together.
// Replication IDs are Text because Value() hands them over as printed strings.
TForeignFieldKind KindOf(const MdbColumn *col)
{
    switch (col->col_type) {
    case MDB_BOOL: return TForeignFieldKind::Boolean;
    case MDB_BYTE:
    case MDB_INT:
    case MDB_LONGINT: return TForeignFieldKind::Integer;
    case MDB_MONEY: return TForeignFieldKind::Currency;
    case MDB_FLOAT:
    case MDB_DOUBLE: return TForeignFieldKind::Float;
    case MDB_DATETIME: return TForeignFieldKind::DateTime;
    case MDB_BINARY:
    case MDB_OLE: return TForeignFieldKind::Binary;
    case MDB_TEXT:
    case MDB_REPID: return TForeignFieldKind::Text;
    case MDB_MEMO: return TForeignFieldKind::Memo;
    case MDB_NUMERIC: return TForeignFieldKind::Decimal;
    default: return TForeignFieldKind::Unknown;
    }
}

QString TypeName(int type)
{
    switch (type) {
    case MDB_BOOL: return QStringLiteral("Boolean");
    case MDB_BYTE: return QStringLiteral("Byte");
    case MDB_INT: return QStringLiteral("Integer");
    case MDB_LONGINT: return QStringLiteral("Long Integer");
    case MDB_MONEY: return QStringLiteral("Currency");
    case MDB_FLOAT: return QStringLiteral("Single");
    case MDB_DOUBLE: return QStringLiteral("Double");
    case MDB_DATETIME: return QStringLiteral("DateTime");
    case MDB_BINARY: return QStringLiteral("Binary");
    case MDB_TEXT: return QStringLiteral("Text");
    case MDB_OLE: return QStringLiteral("OLE");
    case MDB_MEMO: return QStringLiteral("Memo");
    case MDB_REPID: return QStringLiteral("Replication ID");
    case MDB_NUMERIC: return QStringLiteral("Numeric");
    default: return QStringLiteral("Unknown");
    }
}

// Days since 30 December 1899; before that day the fraction still counts
// forward from midnight.
QVariant AccessDate(double value)
{
    // Day -657434 is 1 January 100. NaN and infinities are turned away as well, since they cannot
    // be cast to a day number.
    if (!std::isfinite(value) || value < -657434.0 || value > 2958466.0)
        return QVariant();
    // Truncating toward zero splits -1.25 into day -1 and fraction 0.25, which is 29 December
    // 1899, 06:00. Rounding down would give day -2 and the wrong date.
    const double days = std::trunc(value);
    const double fraction = std::fabs(value - days);
    qint64 ms = std::llround(fraction * 86400000.0);
    QDate date = QDate(1899, 12, 30).addDays(static_cast<qint64>(days));
    // Rounding to milliseconds can reach a full day, as with a fraction of 0.999999999999. QTime
    // has no 24:00, so the value becomes midnight of the next day.
    if (ms >= 86400000) {
        date = date.addDays(1);
        ms = 0;
    }
    return QDateTime(date, QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms)));
}

// Owns the handle and closes it when destroyed. LoadCatalog() has to run first, since OpenTable()
// looks names up in FTables alone. Columns() and ReadRows() both follow the column order of the
// table definition, so the value at index i belongs to column i.
class TAccessReader : public TForeignReader {
public:
    explicit TAccessReader(MdbHandle *mdb) : FMdb(mdb) {}

    bool LoadCatalog()
    {
        GPtrArray *catalog = mdb_read_catalog(FMdb.get(), MDB_TABLE);
        if (!catalog)
            return false;
        for (guint i = 0; i < catalog->len; ++i) {
            auto *entry = static_cast<MdbCatalogEntry *>(g_ptr_array_index(catalog, i));
            if (entry->object_type == MDB_TABLE && mdb_is_user_table(entry))
                FTables << QString::fromUtf8(entry->object_name);
        }
        return true;
    }

    QStringList Tables() override { return FTables; }

    std::vector<TForeignColumn> Columns(const QString &table) override
    {
        std::vector<TForeignColumn> out;
        TablePtr t = OpenTable(table);
        if (!t)
            return out;
        for (guint i = 0; i < t->num_cols; ++i) {
            const auto *col = static_cast<const MdbColumn *>(g_ptr_array_index(t->columns, i));
            TForeignColumn c;
            c.Name = QString::fromUtf8(col->name);
            c.Kind = KindOf(col);
            c.SourceType = TypeName(col->col_type);
            // Jet 4 and ACE give the size of text in bytes, two per character, so a col_size of
            // 100 means 50 characters. Jet 3 sizes are taken as they are.
            if (col->col_type == MDB_TEXT)
                c.Size = FMdb->f->jet_version == MDB_VER_JET3 ? col->col_size : col->col_size / 2;
            out.push_back(c);
        }
        return out;
    }

    // Stopping early because onRow returned false still counts as success. False from here means
    // that the table could not be opened, and FLastError is set.
    bool ReadRows(const QString &table, const std::function<bool(const QVariantList &)> &onRow) override
    {
        TablePtr t = OpenTable(table);
        if (!t)
            return false;
        const guint n = t->num_cols;
        const size_t bindSize = FMdb->bind_size + 1;
        // libmdb keeps the addresses given to mdb_bind_column and writes through them on each
        // fetch, so both vectors get their final size here and must not be resized before the loop
        // ends.
        std::vector<QByteArray> buffers(n);
        std::vector<int> lengths(n, 0);
        for (guint i = 0; i < n; ++i) {
            auto *col = static_cast<MdbColumn *>(g_ptr_array_index(t->columns, i));
            // The column stays unbound but keeps its place: Value() returns null for it, so later
            // columns do not shift.
            if (col->col_type == MDB_OLE)
                continue; // pictures and documents are not merge data
            buffers[i] = QByteArray(static_cast<qsizetype>(bindSize), '\0');
            mdb_bind_column(t.get(), static_cast<int>(i) + 1, buffers[i].data(), &lengths[i]);
        }
        mdb_rewind_table(t.get());
        while (mdb_fetch_row(t.get())) {
            QVariantList row;
            row.reserve(static_cast<int>(n));
            for (guint i = 0; i < n; ++i) {
                auto *col = static_cast<MdbColumn *>(g_ptr_array_index(t->columns, i));
                row << Value(col, buffers[i], lengths[i]);
            }
            if (!onRow(row))
                break;
        }
        return true;
    }

    QString LastError() const override { return FLastError; }

private:
    // Ignores case but passes libmdb the catalog's own spelling. A null result comes with
    // FLastError set, whether the name is unknown or the table's definition cannot be read.
    TablePtr OpenTable(const QString &table)
    {
        for (const QString &name : FTables) {
            if (name.compare(table, Qt::CaseInsensitive) != 0)
                continue;
            QByteArray utf8 = name.toUtf8();
            MdbTableDef *t = mdb_read_table_by_name(FMdb.get(), utf8.data(), MDB_TABLE);
            if (!t || !mdb_read_columns(t)) {
                if (t)
                    mdb_free_tabledef(t);
                break;
            }
            return TablePtr(t);
        }
        FLastError = QStringLiteral("'%1' 테이블이 없습니다.").arg(table);
        return nullptr;
    }

    // Numbers, dates and binary come from the raw bytes in libmdb's page buffer; booleans, text,
    // memos, numerics and replication IDs come from the bound buffer. It has to run before the
    // next fetch, which overwrites both.
    QVariant Value(const MdbColumn *col, const QByteArray &bound, int boundLength)
    {
        const unsigned char *pg = FMdb->pg_buf;
        const int start = col->cur_value_start;
        const int len = col->cur_value_len;
        // A value must be non-empty and end inside the buffer; start 4090 with length 8 would end
        // at 4098, past 4096, and gives null.
        const bool inPage = start >= 0 && len > 0 && start + len <= MDB_PGSIZE;
        auto raw = [&](int size) { return inPage && len >= size; };
        switch (col->col_type) {
        case MDB_BOOL:
            // Jet keeps booleans in the row's null mask, not as column data, so libmdb's printed
            // value is used.
            return boundLength > 0 && bound.constData()[0] == '1';
        case MDB_BYTE:
            return raw(1) ? QVariant(static_cast<qint64>(pg[start])) : QVariant();
        case MDB_INT: {
            if (!raw(2))
                return QVariant();
            // Copied with memcpy because a field may start at an address not aligned for its type.
            qint16 v;
            std::memcpy(&v, pg + start, 2);
            return static_cast<qint64>(qFromLittleEndian(v));
        }
        case MDB_LONGINT: {
            if (!raw(4))
                return QVariant();
            qint32 v;
            std::memcpy(&v, pg + start, 4);
            return static_cast<qint64>(qFromLittleEndian(v));
        }
        case MDB_MONEY: {
            if (!raw(8))
                return QVariant();
            qint64 v;
            std::memcpy(&v, pg + start, 8);
            // Currency is stored in ten-thousandths: 123456 becomes 12.3456.
            return static_cast<double>(qFromLittleEndian(v)) / 10000.0;
        }
        case MDB_FLOAT:
            return raw(4) ? QVariant(static_cast<double>(mdb_get_single(FMdb->pg_buf, start))) : QVariant();
        case MDB_DOUBLE:
            return raw(8) ? QVariant(mdb_get_double(FMdb->pg_buf, start)) : QVariant();
        case MDB_DATETIME:
            return raw(8) ? AccessDate(mdb_get_double(FMdb->pg_buf, start)) : QVariant();
        case MDB_BINARY:
            return inPage ? QVariant(QByteArray(reinterpret_cast<const char *>(pg + start), len)) : QVariant();
        case MDB_OLE:
            return QVariant();
        case MDB_NUMERIC:
        case MDB_TEXT:
        case MDB_MEMO:
        case MDB_REPID:
        default:
            // Empty text becomes null, just as a missing value does.
            if (boundLength <= 0)
                return QVariant();
            return QString::fromUtf8(bound.constData(), std::min<qsizetype>(boundLength, bound.size()));
        }
    }

    std::unique_ptr<MdbHandle, MdbCloser> FMdb;
    QStringList FTables;
    QString FLastError;
};

} // namespace

std::unique_ptr<TForeignReader> OpenAccessFile(const QString &path, QString *error)
{
    if (!PlausibleHeader(path)) {
        *error = ForeignFormatErrorText();
        return nullptr;
    }
    MdbHandle *mdb = mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS);
    if (!mdb) {
        *error = ForeignFormatErrorText();
        return nullptr;
    }
    // The reader owns the handle from here, so the failure return below closes it too. The code
    // page has to be set before LoadCatalog(), which gets table names through the converters.
    auto reader = std::make_unique<TAccessReader>(mdb);
    if (mdb->f->jet_version == MDB_VER_JET3 && !IsNonKoreanCodePage(mdb->f->code_page))
        UseJet3CodePage(mdb, "CP949");
    if (!reader->LoadCatalog()) {
        *error = ForeignFormatErrorText();
        return nullptr;
    }
    return reader;
}

} // namespace foreign
