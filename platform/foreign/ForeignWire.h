#pragma once
// What the helper program answers about a foreign file, frame by frame
// (UntrustedFrame): a tag byte, then the value in QDataStream form.
#include "ForeignTables.h"

#include <QBuffer>
#include <QDataStream>
#include <QDateTime>
#include <QIODevice>
#include <QVariant>

namespace foreign::wire {

enum Tag : char {
    TableTag = 'T', // table name and columns
    RowTag = 'R',   // one row's values
    ErrorTag = 'E', // the reader's error text; the file cannot be read
    EndTag = 'Z',   // all went well
};

inline QByteArray Encode(Tag tag, const std::function<void(QDataStream &)> &write)
{
    QByteArray payload(1, tag);
    QDataStream out(&payload, QIODevice::Append);
    out.setVersion(QDataStream::Qt_6_4);
    write(out);
    return payload;
}

// The longest name of a table or a column, or source type, that crosses the
// wire; the helper cuts a longer one, the program refuses it.
inline constexpr qsizetype kMaxWireNameChars = 1024;

inline QByteArray EncodeTable(const TForeignTable &table)
{
    const auto cut = [](const QString &name) { return name.left(kMaxWireNameChars); };
    return Encode(TableTag, [&](QDataStream &out) {
        out << cut(table.Name) << static_cast<quint32>(table.Columns.size());
        for (const TForeignColumn &c : table.Columns)
            out << cut(c.Name) << static_cast<qint32>(c.Kind) << static_cast<qint32>(c.Size) << cut(c.SourceType);
    });
}

// The helper reads hostile files with libraries that may have been turned,
// so its answers are decoded as hostile too: every count is checked against
// what it may hold and against the bytes there are, a value is one of the
// plain kinds a reader gives (never a list: no nesting to recurse into), and
// an answer that grows past these bounds is refused as a whole.
struct TWireBudget {
    static constexpr qsizetype MaxTables = 4096;
    static constexpr qint64 MaxColumnsInAll = 65536;    // columns of every table together
    static constexpr qint64 MaxAnswerBytes = 512ll << 20; // one run's frames together

    // Counts a frame in; false once the answer is larger than it may be.
    bool TakeBytes(qsizetype bytes)
    {
        FBytes += bytes;
        return FBytes <= MaxAnswerBytes;
    }
    // Counts a table in; false once there are too many, or too many columns.
    bool TakeTable(const TForeignTable &table)
    {
        ++FTables;
        FColumns += static_cast<qint64>(table.Columns.size());
        return FTables <= MaxTables && FColumns <= MaxColumnsInAll;
    }
    // Counts a row's cells in, against the cells a file may unfold into.
    bool TakeCells(qsizetype cells)
    {
        FCells += cells;
        return FCells <= TForeignBudget::MaxCells;
    }

private:
    qint64 FBytes = 0, FTables = 0, FColumns = 0, FCells = 0;
};

namespace detail {

// A text as QDataStream writes it, read only when it holds at most maxChars
// characters: a longer one is refused before anything is made of it.
inline bool ReadBoundedText(QDataStream &in, QString &text, qsizetype maxChars)
{
    quint32 bytes = 0;
    in >> bytes;
    if (in.status() != QDataStream::Ok)
        return false;
    if (bytes == 0xFFFFFFFFu) {
        text = QString();
        return true;
    }
    if (bytes % 2 != 0 || bytes > static_cast<quint64>(maxChars) * 2)
        return false;
    QByteArray raw(static_cast<qsizetype>(bytes), Qt::Uninitialized);
    if (in.readRawData(raw.data(), static_cast<int>(bytes)) != static_cast<int>(bytes))
        return false;
    text.resize(static_cast<qsizetype>(bytes / 2));
    for (qsizetype i = 0; i < text.size(); ++i)
        text[i] = QChar(static_cast<char16_t>((static_cast<uchar>(raw[2 * i]) << 8) | static_cast<uchar>(raw[2 * i + 1])));
    return true;
}

// The kinds of value a reader hands on (ForeignReader.h).
inline bool PlainValueType(quint32 type)
{
    switch (type) {
    case QMetaType::UnknownType: // an empty cell
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::QString:
    case QMetaType::QByteArray:
    case QMetaType::QDate:
    case QMetaType::QTime:
    case QMetaType::QDateTime:
        return true;
    default:
        return false;
    }
}

} // namespace detail

inline bool DecodeTable(const QByteArray &payload, TForeignTable &table)
{
    QDataStream in(payload.mid(1));
    in.setVersion(QDataStream::Qt_6_4);
    quint32 count = 0;
    if (!detail::ReadBoundedText(in, table.Name, kMaxWireNameChars))
        return false;
    in >> count;
    // A column takes at least 16 bytes: no count beyond what the frame holds.
    if (in.status() != QDataStream::Ok || count > TForeignBudget::MaxColumns ||
        static_cast<qint64>(count) * 16 > payload.size())
        return false;
    table.Columns.reserve(count);
    for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        TForeignColumn c;
        qint32 kind = 0, size = 0;
        if (!detail::ReadBoundedText(in, c.Name, kMaxWireNameChars))
            return false;
        in >> kind >> size;
        if (!detail::ReadBoundedText(in, c.SourceType, kMaxWireNameChars))
            return false;
        if (kind < 0 || kind > static_cast<qint32>(TForeignFieldKind::Decimal) || size < 0)
            return false;
        c.Kind = static_cast<TForeignFieldKind>(kind);
        c.Size = size;
        table.Columns.push_back(c);
    }
    return in.status() == QDataStream::Ok && in.atEnd();
}

// A date and time crosses the wire as UTC or as local time, nothing else: a
// time zone travels as its id, which the reading side would look up as a
// file of zone data.
inline QVariant WireValue(const QVariant &value)
{
    if (value.typeId() != QMetaType::QDateTime || value.isNull())
        return value;
    const QDateTime at = value.toDateTime();
    return at.timeSpec() == Qt::LocalTime || at.timeSpec() == Qt::UTC ? value : QVariant(at.toUTC());
}

inline QByteArray EncodeRow(const QVariantList &row)
{
    return Encode(RowTag, [&](QDataStream &out) {
        out << static_cast<quint32>(row.size());
        for (const QVariant &value : row)
            out << WireValue(value);
    });
}

// The largest frame a table may take: every name at its longest.
inline constexpr qint64 kMaxTableFrameBytes
    = 64 + (kMaxWireNameChars * 2 + 4) * (1 + 2 * TForeignBudget::MaxColumns) + 8 * TForeignBudget::MaxColumns;

// One row of a table of `columns` columns: no more values than the table
// has, each a plain value, nothing after the last.
inline bool DecodeRow(const QByteArray &payload, qsizetype columns, QVariantList &row)
{
    row.clear();
    QByteArray body = payload.mid(1);
    QBuffer buffer(&body);
    buffer.open(QIODevice::ReadOnly);
    QDataStream in(&buffer);
    in.setVersion(QDataStream::Qt_6_4);
    quint32 count = 0;
    in >> count;
    // A value takes at least 5 bytes (its type and null mark).
    if (in.status() != QDataStream::Ok || count > static_cast<quint64>(columns) ||
        static_cast<qint64>(count) * 5 > body.size())
        return false;
    row.reserve(count);
    for (quint32 i = 0; i < count; ++i) {
        const qint64 at = buffer.pos();
        quint32 type = 0;
        in >> type;
        if (in.status() != QDataStream::Ok || !detail::PlainValueType(type))
            return false;
        // The time spec of a date and time is looked at before Qt reads it:
        // after the type (4 bytes), the null mark (1), the day (8) and the
        // time (4). Only UTC and local time are taken.
        if (type == QMetaType::QDateTime) {
            if (!buffer.seek(at + 17))
                return false;
            const QByteArray kind = buffer.peek(1);
            if (kind.size() != 1 || (kind[0] != Qt::LocalTime && kind[0] != Qt::UTC))
                return false;
        }
        buffer.seek(at);
        QVariant value;
        in >> value;
        if (in.status() != QDataStream::Ok)
            return false;
        row.append(value);
    }
    return in.atEnd();
}

inline QByteArray EncodeText(Tag tag, const QString &text)
{
    return Encode(tag, [&](QDataStream &out) { out << text; });
}

inline QString DecodeText(const QByteArray &payload)
{
    QDataStream in(payload.mid(1));
    in.setVersion(QDataStream::Qt_6_4);
    QString text;
    in >> text;
    return text;
}

} // namespace foreign::wire
