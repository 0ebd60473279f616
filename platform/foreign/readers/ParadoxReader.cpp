// Paradox tables through pxlib. The header is checked before pxlib sees the
// file, pxlib's messages are collected instead of printed, and password-
// protected tables are refused. Alpha text is decoded with the table's code
// page (949 when it names none). The table is the file's name up to its
// first dot.
#include "ForeignTables.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>

extern "C" {
#include <paradox.h>
}

namespace foreign {

namespace {

void CollectError(pxdoc_t *, int level, const char *msg, void *data)
{
    if (level == PX_Warning || !data)
        return;
    auto *errors = static_cast<QStringList *>(data);
    errors->append(QString::fromUtf8(msg ? msg : ""));
}

struct PxCloser {
    void operator()(pxdoc_t *doc) const { PX_delete(doc); }
};
struct FileCloser {
    void operator()(FILE *f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<FILE, FileCloser>;

// pxlib opens tables and blob files by name for reading and writing; the
// reader hands it files open for reading only (the helper may open no other).
FilePtr OpenForReading(const QString &path)
{
    return FilePtr(std::fopen(QFile::encodeName(path).constData(), "rb"));
}

// The data blocks form a chain from the first block; pxlib follows it
// without looking for loops or blocks past the end of the file.
bool PlausibleBlockChain(const QByteArray &file)
{
    auto u16 = [&](qsizetype at) { return static_cast<quint8>(file[at]) | static_cast<quint8>(file[at + 1]) << 8; };
    const qsizetype headerSize = u16(0x02);
    const qsizetype blockSize = static_cast<qsizetype>(static_cast<quint8>(file[0x05])) * 1024;
    std::vector<bool> seen(static_cast<size_t>((file.size() - headerSize) / blockSize) + 1, false);
    for (int block = u16(0x0E); block != 0;) {
        const qsizetype at = headerSize + (block - 1) * blockSize;
        if (block < 0 || static_cast<size_t>(block) >= seen.size() || seen[block] || at + 6 > file.size())
            return false;
        seen[block] = true;
        block = u16(at);
    }
    return true;
}

bool PlausibleHeader(const QByteArray &head, qint64 fileSize)
{
    if (head.size() < 0x58)
        return false;
    auto u16 = [&](int at) { return static_cast<quint8>(head[at]) | static_cast<quint8>(head[at + 1]) << 8; };
    const int recordSize = u16(0x00);
    const int headerSize = u16(0x02);
    const int fileType = static_cast<quint8>(head[0x04]);
    const int maxTableSize = static_cast<quint8>(head[0x05]);
    const int numFields = u16(0x21);
    const int version = static_cast<quint8>(head[0x39]);
    // A password-protected table carries its key at 0x25, or from Paradox 4
    // on at 0x5C with a fixed filler at 0x25. pxlib would try to decrypt it
    // and can loop on what it finds, so such tables stop here.
    auto u32 = [&](int at) { return static_cast<quint32>(u16(at)) | static_cast<quint32>(u16(at + 2)) << 16; };
    const quint32 key1 = u32(0x25);
    if ((key1 != 0 && key1 != 0xFF00FF00u) || (version >= 4 && (head.size() < 0x60 || u32(0x5C) != 0)))
        return false;
    return (fileType == 0 || fileType == 2) && maxTableSize >= 1 && maxTableSize <= 32 && headerSize >= 0x58 &&
           headerSize <= fileSize && recordSize > 0 && numFields > 0 && numFields < 256 && version >= 3 &&
           version <= 12 && numFields * 2 <= recordSize;
}

} // namespace

std::unique_ptr<TForeignReader> OpenParadoxFile(const QString &path, QString *error)
{
    auto fail = [&]() -> std::unique_ptr<TForeignReader> {
        *error = ForeignFormatErrorText();
        return nullptr;
    };
    {
        QFile probe(path);
        if (!probe.open(QIODevice::ReadOnly) || !PlausibleHeader(probe.read(0x80), probe.size()))
            return fail();
        probe.seek(0);
        if (!PlausibleBlockChain(probe.readAll()))
            return fail();
    }
    QStringList errors;
    // Declared before the document: they are closed after it lets go of them.
    const FilePtr tableFile = OpenForReading(path);
    const QString blob = ForeignCompanionFile(path, QStringLiteral("mb"));
    const FilePtr blobFile = blob.isEmpty() ? FilePtr() : OpenForReading(blob);
    std::unique_ptr<pxdoc_t, PxCloser> doc(PX_new3(CollectError, nullptr, nullptr, nullptr, &errors));
    if (!doc || !tableFile || PX_open_fp(doc.get(), tableFile.get()) < 0)
        return fail();
    pxhead_t *head = doc->px_head;
    if (!head || head->px_encryption != 0 || (head->px_filetype != pxfFileTypIndexDB && head->px_filetype != pxfFileTypNonIndexDB))
        return fail();
    const bool hasBlob = blobFile && PX_set_blob_fp(doc.get(), blobFile.get()) >= 0;
    const int codePage = head->px_doscodepage > 0 ? head->px_doscodepage : 949;

    const int numFields = PX_get_num_fields(doc.get());
    pxfield_t *fields = PX_get_fields(doc.get());
    const int recordSize = PX_get_recordsize(doc.get());
    if (numFields <= 0 || !fields || recordSize <= 0)
        return fail();

    TForeignTable table;
    table.Name = QFileInfo(path).baseName();
    int total = 0;
    for (int i = 0; i < numFields; ++i) {
        const pxfield_t &f = fields[i];
        TForeignColumn c;
        c.Name = DecodeCodePage(QByteArray(f.px_fname ? f.px_fname : ""), codePage);
        c.SourceType = QString::number(static_cast<int>(f.px_ftype));
        switch (f.px_ftype) {
        case pxfAlpha:
            c.Kind = TForeignFieldKind::Text;
            c.Size = f.px_flen;
            break;
        case pxfDate:
        case pxfTime:
        case pxfTimestamp:
            c.Kind = TForeignFieldKind::DateTime;
            break;
        case pxfShort:
        case pxfLong:
        case pxfAutoInc:
            c.Kind = TForeignFieldKind::Integer;
            break;
        case pxfCurrency:
            c.Kind = TForeignFieldKind::Currency;
            break;
        case pxfNumber:
            c.Kind = TForeignFieldKind::Float;
            break;
        case pxfLogical:
            c.Kind = TForeignFieldKind::Boolean;
            break;
        case pxfMemoBLOb:
        case pxfFmtMemoBLOb:
            c.Kind = TForeignFieldKind::Memo;
            break;
        case pxfBCD:
            c.Kind = TForeignFieldKind::Decimal;
            break;
        default:
            c.Kind = TForeignFieldKind::Binary;
            break;
        }
        total += f.px_flen;
        table.Columns.push_back(c);
    }
    if (total > recordSize)
        return fail();

    QByteArray record(recordSize, '\0');
    const int count = PX_get_num_records(doc.get());
    for (int r = 0; r < count; ++r) {
        if (!PX_get_record(doc.get(), r, record.data()))
            return fail();
        QVariantList row;
        int offset = 0;
        for (int i = 0; i < numFields; ++i) {
            const pxfield_t &f = fields[i];
            char *data = record.data() + offset;
            offset += f.px_flen;
            QVariant v;
            // The library's typed getters copy as many bytes as they are told
            // into a value of their own type: only the length of that type is
            // ever passed (a damaged header can claim any field length).
            switch (f.px_ftype) {
            case pxfAlpha: {
                const QByteArray raw(data, f.px_flen);
                const int nul = raw.indexOf('\0');
                const QByteArray text = nul >= 0 ? raw.left(nul) : raw;
                if (!text.isEmpty())
                    v = DecodeCodePage(text, codePage);
                break;
            }
            case pxfDate: {
                long days = 0;
                if (f.px_flen == 4 && PX_get_data_long(doc.get(), data, f.px_flen, &days) > 0)
                    v = QDate::fromJulianDay(days + 1721425);
                break;
            }
            case pxfTime: {
                long ms = 0;
                if (f.px_flen == 4 && PX_get_data_long(doc.get(), data, f.px_flen, &ms) > 0 && ms >= 0 && ms < 86400000)
                    v = QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms));
                break;
            }
            case pxfTimestamp: {
                double ms = 0;
                if (f.px_flen == 8 && PX_get_data_double(doc.get(), data, f.px_flen, &ms) > 0 && ms >= 0
                    && ms < 9.0e18) {
                    const qint64 stamp = static_cast<qint64>(ms);
                    const QDate d = QDate::fromJulianDay(stamp / 86400000 + 1721425);
                    v = QDateTime(d, QTime::fromMSecsSinceStartOfDay(static_cast<int>(stamp % 86400000)));
                }
                break;
            }
            case pxfShort: {
                short s = 0;
                if (f.px_flen == 2 && PX_get_data_short(doc.get(), data, f.px_flen, &s) > 0)
                    v = static_cast<qint64>(s);
                break;
            }
            case pxfLong:
            case pxfAutoInc: {
                long l = 0;
                if (f.px_flen == 4 && PX_get_data_long(doc.get(), data, f.px_flen, &l) > 0)
                    v = static_cast<qint64>(l);
                break;
            }
            case pxfCurrency:
            case pxfNumber: {
                double d = 0;
                if (f.px_flen == 8 && PX_get_data_double(doc.get(), data, f.px_flen, &d) > 0)
                    v = d;
                break;
            }
            case pxfLogical: {
                char b = 0;
                if (f.px_flen == 1 && PX_get_data_byte(doc.get(), data, f.px_flen, &b) > 0)
                    v = b != 0;
                break;
            }
            case pxfBCD: {
                char *text = nullptr;
                if (f.px_flen == 17 && f.px_fdc >= 0 && f.px_fdc <= 32 && PX_get_data_bcd(doc.get(), reinterpret_cast<unsigned char *>(data), f.px_fdc, &text) > 0 && text) {
                    v = QString::fromLatin1(text);
                }
                if (text)
                    doc->free(doc.get(), text);
                break;
            }
            case pxfMemoBLOb:
            case pxfFmtMemoBLOb: {
                QByteArray bytes;
                if (hasBlob) {
                    int mod = 0, size = 0;
                    char *blobData = nullptr;
                    if (PX_get_data_blob(doc.get(), data, f.px_flen, &mod, &size, &blobData) > 0 && blobData && size > 0)
                        bytes = QByteArray(blobData, size);
                    if (blobData)
                        doc->free(doc.get(), blobData);
                }
                if (bytes.isEmpty() && f.px_flen > 10) {
                    // The start of a memo is kept in the record itself.
                    const QByteArray lead(data, f.px_flen - 10);
                    const int nul = lead.indexOf('\0');
                    bytes = nul >= 0 ? lead.left(nul) : lead;
                }
                const int nul = bytes.indexOf('\0');
                if (nul >= 0)
                    bytes.truncate(nul);
                if (!bytes.isEmpty())
                    v = DecodeCodePage(bytes, codePage);
                break;
            }
            default: {
                const QByteArray raw(data, f.px_flen);
                if (raw.count('\0') != raw.size())
                    v = raw;
                break;
            }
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
