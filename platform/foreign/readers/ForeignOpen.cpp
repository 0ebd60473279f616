#include "ForeignReader.h"
#include "ForeignTables.h"

#include <QFileInfo>

// The readers decode bytes from outside with third-party libraries; only the
// confined helper program links them, and the program asks it for tables.
std::unique_ptr<TForeignReader> OpenForeignFile(const QString &path, QString *error)
{
    QString problem;
    std::unique_ptr<TForeignReader> reader;
    const QFileInfo info(path);
    if (!info.isFile()) {
        problem = QStringLiteral("'%1' 파일이 없습니다.").arg(path);
    } else {
        const QString ext = info.suffix().toLower();
        if (ext == QLatin1String("mdb") || ext == QLatin1String("accdb"))
            reader = foreign::OpenAccessFile(path, &problem);
        else if (ext == QLatin1String("xls"))
            reader = foreign::OpenXlsFile(path, &problem);
        else if (ext == QLatin1String("xlsx"))
            reader = foreign::OpenXlsxFile(path, &problem);
        else if (ext == QLatin1String("csv"))
            reader = foreign::OpenCsvFile(path, &problem);
        else if (ext == QLatin1String("dbf"))
            reader = foreign::OpenDbfFile(path, &problem);
        else if (ext == QLatin1String("db"))
            reader = foreign::OpenParadoxFile(path, &problem);
        else if (ext == QLatin1String("htm") || ext == QLatin1String("html"))
            reader = foreign::OpenHtmlFile(path, &problem);
        // Every refusal is told as one that cannot be converted, save a
        // file too large to convert, which is told as such.
        if (!reader && problem != ForeignBudgetErrorText())
            problem = ForeignFormatErrorText();
    }
    if (error)
        *error = reader ? QString() : problem;
    return reader;
}
