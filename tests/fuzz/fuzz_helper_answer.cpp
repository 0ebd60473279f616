// fuzz-libs: foreigndata platform
// What the helper program answers, as the program decodes it: frames of
// tables and rows, and a picture's answer arriving in pieces. Whatever the
// bytes, no name passes its bound, no date and time arrives in any spec but
// UTC or local time, and a picture's answer is whole only when the bytes are
// exactly its frame.
#include "ForeignWire.h"
#include "UntrustedHelper.h"

#include <QByteArray>
#include <QtEndian>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    using namespace foreign::wire;
    const QByteArray payload(reinterpret_cast<const char *>(data + 1), static_cast<int>(size - 1));
    if (data[0] & 2) {
        // Fed in pieces of a size the first byte picks.
        const qsizetype piece = (data[0] >> 2) + 1;
        TSvgAnswer answer;
        for (qsizetype at = 0; at < payload.size(); at += piece)
            answer.Feed(payload.mid(at, piece));
        const bool exact = payload.size() >= 4
                           && qFromLittleEndian<quint32>(payload.constData()) == static_cast<quint32>(payload.size() - 4)
                           && payload.size() - 4 <= TSvgAnswer::MaxSvg;
        if ((answer.State() == TSvgAnswer::Whole) != exact)
            __builtin_trap();
        if (answer.State() == TSvgAnswer::Whole ? answer.Svg() != payload.mid(4) : !answer.Svg().isEmpty())
            __builtin_trap();
        return 0;
    }
    if (data[0] & 1) {
        TForeignTable table;
        if (DecodeTable(payload, table)) {
            if (table.Name.size() > kMaxWireNameChars)
                __builtin_trap();
            for (const TForeignColumn &c : table.Columns)
                if (c.Name.size() > kMaxWireNameChars || c.SourceType.size() > kMaxWireNameChars)
                    __builtin_trap();
        }
    } else {
        QVariantList row;
        if (DecodeRow(payload, 64, row)) {
            for (const QVariant &value : row) {
                if (value.typeId() != QMetaType::QDateTime)
                    continue;
                const Qt::TimeSpec spec = value.toDateTime().timeSpec();
                if (spec != Qt::LocalTime && spec != Qt::UTC)
                    __builtin_trap();
            }
        }
    }
    return 0;
}
