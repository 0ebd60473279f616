// Feeds arbitrary bytes to the design-file readers: the sheet record, every
// object record codec, and both object-list readers. Any input must load or
// be refused with StreamReadError; nothing else may escape, crash or leak.
// The texts of a list read have their rows wrapped, as opening does, and
// each input stays within a time and memory budget.
#include "DgnObjectList.h"
#include "DgnObjectRecords.h"
#include "DgnPrimitives.h"
#include "XQDCustomLabel.h"
#include "XQDObject.h"
#include "fuzz_support.h"

#include <QBuffer>
#include <QGuiApplication>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::StartOffscreenApp<QGuiApplication>("fuzz_designfile");
    if (size < 2)
        return 0;
    const fuzz::InputBudget budget(5000, 512);
    auto wrap = [](TXQGraphic *o) {
        if (auto *t = dynamic_cast<TXQCustomLabel *>(o))
            (void)t->Rows();
    };
    // The first byte picks the versions the read follows.
    const uint8_t mode = data[0];
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), static_cast<int>(size - 1));
    static const int versions[] = {420, 410, 303, 302, 301, 300, 299, 222};
    TDgnReadContext ctx;
    ctx.DgnRecordVer = versions[mode & 7];
    ctx.DesignFileType = (mode & 8) ? dftDGO : dftDGF;
    ctx.OrgRecordVer = (mode & 16) ? 222 : 0;
    ctx.FromContainer = (mode & 32) && bytes.size() > 260;
    try {
        switch (mode >> 6) {
        case 0: {
            TByteReader b(bytes);
            TSheetRecord r;
            ReadSheetInfo(b, r, ctx);
            break;
        }
        case 1: {
            TByteReader b(bytes.mid(1));
            const TObjectRecord r = ReadObjectRecord(b, static_cast<TObjectType>(static_cast<uint8_t>(bytes[0]) % 27), ctx);
            // What was read writes again.
            QBuffer out;
            out.open(QIODevice::WriteOnly);
            WriteObjectRecord(out, r, TDgnWriteContext());
            break;
        }
        case 2: {
            TByteReader b(bytes);
            TXQDesignContent content;
            for (TXQGraphic *o : LoadObject(b, content, ctx, TListReadOptions()))
                wrap(o);
            break;
        }
        default: {
            TByteReader b(bytes);
            for (const auto &o : LoadObjectList(b, ctx, TListReadOptions()))
                wrap(o.get());
            break;
        }
        }
    } catch (const StreamReadError &) {
    }
    return 0;
}
