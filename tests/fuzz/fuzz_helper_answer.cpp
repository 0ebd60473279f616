// fuzz-libs: foreigndata platform
// What the helper program answers, as the program decodes it: frames of
// tables and rows. Whatever the bytes, no name passes its bound and no date
// and time arrives in any spec but UTC or local time.
#include "ForeignWire.h"

#include <QByteArray>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    using namespace foreign::wire;
    const QByteArray payload(reinterpret_cast<const char *>(data + 1), static_cast<int>(size - 1));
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
