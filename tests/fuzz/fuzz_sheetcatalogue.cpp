// fuzz-libs: sheets designer barcode objects print foundation platform
// A sheet catalogue file as the selection dialog reads it: the lists, every
// product turned into a sheet description, positioning by names, the code
// finder and its one-time repair. Damage may only end in a catalogue error.
#include "DataConnection.h"
#include "SheetCatalogue.h"

#include "fuzz_support.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::StartOffscreenApp<QCoreApplication>("fuzz");
    static QTemporaryDir dir;
    if (size > (4u << 20))
        return 0;
    const QString path = dir.filePath(QStringLiteral("Lumitra.mdb"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(reinterpret_cast<const char *>(data), static_cast<qint64>(size));
    }
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fuzz"));
        db.setDatabaseName(path);
        if (db.open()) {
            try {
                TSheetCatalogue c(db);
                c.Open();
                for (int m = 0; m < c.Makers().size() && m < 8; ++m) {
                    c.SetMakerRow(m);
                    for (int t = 0; t < c.Types().size() && t < 16; ++t) {
                        c.SetTypeRow(t);
                        for (int p = 0; p < c.Products().size() && p < 64; ++p)
                            c.SetProductRow(p);
                    }
                }
                c.LocateSheet(QStringLiteral("Lumitra"), QStringLiteral("CD라벨"), QStringLiteral("LC1002"));
                c.FindCodes(QStringLiteral("%1%"));
                TSheetCatalogue::FixOldCatalogueRows(db, {QStringLiteral("LT4040"), QStringLiteral("LB2008")});
            } catch (const EDataError &) {
            }
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fuzz"));
    return 0;
}
