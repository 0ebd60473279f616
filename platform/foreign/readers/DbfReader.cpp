// dBase III and IV tables (field types C, N, F, L, D, M; memos from the
// .dbt file beside the table). The text code page comes from the language
// driver byte of the header, then from a .cpg file beside the table, and is
// 949 when neither names one. The table is the file's name up to its first
// dot.
#include "ForeignTables.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include <algorithm>

namespace foreign {

namespace {

// Little-endian, without a bounds check: the caller makes sure that at + 1 is inside the array.
// The casts to quint8 stop bytes from 0x80 up from being sign-extended into the other half. Bytes
// 34 12 give 0x1234.
quint16 U16(const QByteArray &b, int at)
{
    return static_cast<quint16>(static_cast<quint8>(b[at]) | static_cast<quint8>(b[at + 1]) << 8);
}

quint32 U32(const QByteArray &b, int at)
{
    return static_cast<quint32>(U16(b, at)) | static_cast<quint32>(U16(b, at + 2)) << 16;
}

// Language driver ids of dBase and Visual FoxPro headers.
int CodePageOfLanguageDriver(quint8 id)
{
    // 0 means that the header names no page. OpenDbfFile then asks the .cpg file, and does the
    // same for 0x57, whose 949 is just a fallback.
    switch (id) {
    case 0x01: return 437;
    case 0x02: return 850;
    case 0x03: return 1252;
    case 0x4D: return 936;
    case 0x4E: return 949;
    case 0x4F: return 950;
    case 0x50: return 874;
    case 0x57: return 949; // "the ANSI code page of the system", Korean on our users' machines
    case 0x58: return 1252;
    case 0x59: return 1252;
    case 0x64: return 852;
    case 0x65: return 866;
    case 0x66: return 865;
    case 0x67: return 861;
    case 0x7B: return 932;
    case 0x7C: return 874;
    case 0x7D: return 1255;
    case 0x7E: return 1256;
    case 0xC8: return 1250;
    case 0xC9: return 1251;
    case 0xCA: return 1254;
    case 0xCB: return 1253;
    default: return 0;
    }
}

int CodePageOfCpg(const QString &path)
{
    const QString cpg = ForeignCompanionFile(path, QStringLiteral("cpg"));
    if (cpg.isEmpty())
        return 0;
    QFile f(cpg);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    QString text = QString::fromLatin1(f.read(64)).trimmed().toUpper();
    // UTF-8 is tested before the non-digits are removed, which would leave a bare 8. Otherwise the
    // digits are the page: "CP949" gives 949, and text without digits gives 0, taken as not named.
    if (text.contains(QLatin1String("UTF-8")) || text.contains(QLatin1String("UTF8")))
        return 65001;
    text.remove(QRegularExpression(QStringLiteral("[^0-9]")));
    return text.toInt();
}

struct DbfField {
    QByteArray Name;
    char Type = 'C';
    // Counted from the start of the record, whose byte 0 is the deletion mark, so the first field
    // has offset 1.
    int Offset = 0;
    int Length = 0;
    int Decimals = 0;
};

// Reads memo blocks by number and adds up their bytes over the whole table. A missing, unreadable
// or too short file leaves FOk false, and Read() then returns null arrays instead of failing the
// table.
class MemoFile {
public:
    explicit MemoFile(const QString &path, bool dbase4) : FDbase4(dbase4)
    {
        if (path.isEmpty())
            return;
        FFile.setFileName(path);
        if (!FFile.open(QIODevice::ReadOnly))
            return;
        const QByteArray head = FFile.read(512);
        if (head.size() < 24)
            return;
        FBlockSize = 512;
        if (FDbase4) {
            const int size = U16(head, 20);
            // Sizes that are not a multiple of 64 are ignored, and the 512 set above stays.
            if (size >= 64 && size % 64 == 0)
                FBlockSize = size;
        }
        FOk = true;
    }
    // Memo text in raw bytes, or a null array when the block is not there.
    // The bytes read count against the memo budget (the caller reads each
    // block once however many rows point at it).
    QByteArray Read(quint32 block)
    {
        if (!FOk || block == 0)
            return QByteArray();
        QByteArray text = ReadBlock(block);
        FBytesRead += text.size();
        // Once the total passes the limit the flag stays set. The caller has to check OverBudget()
        // after Read(), because the null array alone looks like a missing block.
        if (FBytesRead > TForeignBudget::MaxMemoBytes) {
            FOverBudget = true;
            return QByteArray();
        }
        return text;
    }
    bool OverBudget() const { return FOverBudget; }

private:
    QByteArray ReadBlock(quint32 block)
    {
        // Computed in 64 bits, since a 32-bit block number times the block size can exceed an int.
        // Block 3 with 512-byte blocks starts at 1536.
        const qint64 at = static_cast<qint64>(block) * FBlockSize;
        if (at >= FFile.size() || !FFile.seek(at))
            return QByteArray();
        QByteArray head = FFile.read(8);
        // The block's own mark decides the format, not FDbase4, which just affects the block size.
        if (head.size() == 8 && static_cast<quint8>(head[0]) == 0xFF && static_cast<quint8>(head[1]) == 0xFF &&
            head[2] == 0x08 && head[3] == 0x00) {
            const quint32 len = U32(head, 4);
            // The stored length includes the 8 bytes of this head, so 20 means 12 bytes of text.
            // Below 8 the unsigned subtraction would wrap around to a huge count.
            if (len < 8 || len > TForeignBudget::MaxMemoBytes)
                return QByteArray();
            return FFile.read(len - 8);
        }
        // dBase III: the text runs up to the end-of-file mark.
        FFile.seek(at);
        QByteArray out;
        // Text without an end mark stops at the end of the file or just past the budget. In the
        // latter case Read() sees the excess and sets FOverBudget.
        while (out.size() <= TForeignBudget::MaxMemoBytes) {
            const QByteArray chunk = FFile.read(512);
            if (chunk.isEmpty())
                break;
            const int end = chunk.indexOf('\x1A');
            if (end >= 0) {
                out += chunk.left(end);
                break;
            }
            out += chunk;
        }
        return out;
    }

    QFile FFile;
    qint64 FBytesRead = 0;
    bool FOverBudget = false;
    int FBlockSize = 512;
    bool FDbase4 = false;
    bool FOk = false;
};

} // namespace

std::unique_ptr<TForeignReader> OpenDbfFile(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return nullptr;
    }
    const QByteArray data = file.readAll();
    auto fail = [&]() -> std::unique_ptr<TForeignReader> {
        *error = ForeignFormatErrorText();
        return nullptr;
    };
    // 33 bytes are the 32-byte header and one byte more, so the fixed header positions read below
    // all exist.
    if (data.size() < 33)
        return fail();
    const quint8 version = static_cast<quint8>(data[0]);
    const quint32 recordCount = U32(data, 4);
    const int headerLength = U16(data, 8);
    const int recordLength = U16(data, 10);
    // The low three bits are 3 for plain dBase III and for its memo variant: 0x83 & 0x07 is 3. The
    // other accepted values do not fit that pattern and are listed singly.
    if ((version & 0x07) != 0x03 && version != 0x30 && version != 0x31 && version != 0xF5)
        return fail();
    if (headerLength < 33 || headerLength > data.size() || recordLength < 1)
        return fail();
    int codePage = CodePageOfLanguageDriver(static_cast<quint8>(data[29]));
    if (codePage == 0 || static_cast<quint8>(data[29]) == 0x57) {
        const int named = CodePageOfCpg(path);
        codePage = named ? named : 949;
    }

    std::vector<DbfField> fields;
    int offset = 1;
    // Field descriptors are 32 bytes each and end at a 0x0D byte. A header of 97 bytes has room
    // for two: 32 + 2 * 32 + 1.
    for (int at = 32; at + 32 <= headerLength && data[at] != '\x0D'; at += 32) {
        DbfField f;
        const QByteArray rawName = data.mid(at, 11);
        const int nul = rawName.indexOf('\0');
        f.Name = nul >= 0 ? rawName.left(nul) : rawName;
        f.Type = static_cast<char>(QChar::fromLatin1(data[at + 11]).toUpper().toLatin1());
        f.Length = static_cast<quint8>(data[at + 16]);
        f.Decimals = static_cast<quint8>(data[at + 17]);
        // With a length byte of 44 and a decimals byte of 1 the field is 256 + 44 = 300 bytes
        // long.
        if (f.Type == 'C')
            f.Length |= f.Decimals << 8; // long character fields keep the high byte there
        f.Offset = offset;
        offset += f.Length;
        fields.push_back(f);
    }
    // Together with the size check below this keeps each field of each record inside data, which
    // the row loop relies on when it indexes without further checks.
    if (fields.empty() || offset > recordLength)
        return fail();
    if (static_cast<qint64>(headerLength) + static_cast<qint64>(recordCount) * recordLength > data.size())
        return fail(); // cut short
    TForeignBudget budget;
    // Taken before any row is built, so an oversized table is refused early. Deleted records count
    // too.
    if (!budget.Take(recordCount, static_cast<qint64>(fields.size())))
        return fail();

    const bool hasMemo = std::any_of(fields.begin(), fields.end(), [](const DbfField &f) { return f.Type == 'M'; });
    MemoFile memo(hasMemo ? ForeignCompanionFile(path, QStringLiteral("dbt")) : QString(), version == 0x8B || version == 0x8E);

    TForeignTable table;
    table.Name = QFileInfo(path).baseName();
    for (const DbfField &f : fields) {
        TForeignColumn c;
        c.Name = DecodeCodePage(f.Name, codePage).trimmed();
        c.SourceType = QString(QLatin1Char(f.Type));
        switch (f.Type) {
        case 'C':
            c.Kind = TForeignFieldKind::Text;
            c.Size = f.Length;
            break;
        case 'N':
        case 'F':
            // Nine digits fit a 32-bit integer. A wider field without decimals, such as one of
            // length 10, becomes Float.
            c.Kind = f.Decimals == 0 && f.Length <= 9 ? TForeignFieldKind::Integer : TForeignFieldKind::Float;
            break;
        case 'L':
            c.Kind = TForeignFieldKind::Boolean;
            break;
        case 'D':
            c.Kind = TForeignFieldKind::DateTime;
            break;
        case 'M':
            c.Kind = TForeignFieldKind::Memo;
            break;
        default:
            c.Kind = TForeignFieldKind::Unknown;
            break;
        }
        table.Columns.push_back(c);
    }
    // Decoded memo texts, shared by every row that points at the same block.
    QHash<quint32, QVariant> memoTexts;
    for (quint32 r = 0; r < recordCount; ++r) {
        // Widened before multiplying, because the record number times the record length can exceed
        // 32 bits.
        const qsizetype base = headerLength + static_cast<qsizetype>(r) * recordLength;
        if (data[base] == '*')
            continue; // deleted
        QVariantList row;
        for (size_t i = 0; i < fields.size(); ++i) {
            const DbfField &f = fields[i];
            const QByteArray raw = data.mid(base + f.Offset, f.Length);
            const QByteArray trimmed = raw.trimmed();
            QVariant v;
            switch (f.Type) {
            case 'C': {
                QByteArray text = raw;
                // Just the padding at the end is cut; leading blanks belong to the value. A field
                // of nothing but padding stays null.
                while (!text.isEmpty() && (text.endsWith(' ') || text.endsWith('\0')))
                    text.chop(1);
                if (!text.isEmpty())
                    v = DecodeCodePage(text, codePage);
                break;
            }
            case 'N':
            case 'F': {
                bool ok = false;
                // Follows the kind declared for the column, so values and column agree. Blank or
                // unparsable content, such as a field filled with asterisks, stays null.
                if (table.Columns[i].Kind == TForeignFieldKind::Integer) {
                    const qint64 n = trimmed.toLongLong(&ok);
                    if (ok)
                        v = n;
                } else {
                    const double d = trimmed.toDouble(&ok);
                    if (ok)
                        v = d;
                }
                break;
            }
            case 'L':
                // Anything else, such as a blank or a question mark, stays null, meaning not
                // known.
                if (trimmed.size() == 1 && QByteArray("TtYy").contains(trimmed[0]))
                    v = true;
                else if (trimmed.size() == 1 && QByteArray("FfNn").contains(trimmed[0]))
                    v = false;
                break;
            case 'D': {
                const QDate d = QDate::fromString(QString::fromLatin1(trimmed), QStringLiteral("yyyyMMdd"));
                if (d.isValid())
                    v = d;
                break;
            }
            case 'M': {
                quint32 block = 0;
                // A four-byte field holds the block number in binary, otherwise it is decimal
                // text: "0000000012" is block 12. A blank field gives 0, for which Read() returns
                // null.
                if (f.Length == 4)
                    block = U32(raw, 0);
                else
                    block = trimmed.toUInt();
                const auto known = memoTexts.constFind(block);
                if (known != memoTexts.constEnd()) {
                    v = *known;
                    break;
                }
                const QByteArray text = memo.Read(block);
                // The whole table is refused here, so it does not come out with some memos
                // silently missing.
                if (memo.OverBudget())
                    return fail();
                if (!text.isNull())
                    v = DecodeCodePage(text, codePage);
                // Null results are stored as well, so a block that is not there is looked for
                // once.
                memoTexts.insert(block, v);
                break;
            }
            default:
                if (!trimmed.isEmpty())
                    v = DecodeCodePage(trimmed, codePage);
                break;
            }
            row << v;
        }
        table.Rows.push_back(row);
    }
    std::vector<TForeignTable> tables;
    tables.push_back(std::move(table));
    return std::make_unique<TMemoryTableReader>(std::move(tables));
}

} // namespace foreign
