#pragma once
// What the helper program answers about a foreign file, frame by frame
// (UntrustedFrame): a tag byte, then the value in QDataStream form.
#include "ForeignTables.h"

#include <QDataStream>
#include <QIODevice>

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

inline QByteArray EncodeTable(const TForeignTable &table)
{
    return Encode(TableTag, [&](QDataStream &out) {
        out << table.Name << static_cast<quint32>(table.Columns.size());
        for (const TForeignColumn &c : table.Columns)
            out << c.Name << static_cast<qint32>(c.Kind) << static_cast<qint32>(c.Size) << c.SourceType;
    });
}

inline bool DecodeTable(const QByteArray &payload, TForeignTable &table)
{
    QDataStream in(payload.mid(1));
    in.setVersion(QDataStream::Qt_6_4);
    quint32 count = 0;
    in >> table.Name >> count;
    if (count > TForeignBudget::MaxColumns)
        return false;
    for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        TForeignColumn c;
        qint32 kind = 0, size = 0;
        in >> c.Name >> kind >> size >> c.SourceType;
        if (kind < 0 || kind > static_cast<qint32>(TForeignFieldKind::Decimal))
            return false;
        c.Kind = static_cast<TForeignFieldKind>(kind);
        c.Size = size;
        table.Columns.push_back(c);
    }
    return in.status() == QDataStream::Ok;
}

inline QByteArray EncodeRow(const QVariantList &row)
{
    return Encode(RowTag, [&](QDataStream &out) { out << row; });
}

inline bool DecodeRow(const QByteArray &payload, QVariantList &row)
{
    QDataStream in(payload.mid(1));
    in.setVersion(QDataStream::Qt_6_4);
    in >> row;
    return in.status() == QDataStream::Ok;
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
