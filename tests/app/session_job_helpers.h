#pragma once
// What the session suites share: the 3 x 7 address product they design on,
// and a printed PDF as it looks (its words, and its pages rendered).
#include "XQDesigner.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <vector>

namespace jobtest {

inline TSheetRecord A4Address3x7()
{
    TSheetRecord r;
    r.CompName = QStringLiteral("Lumitra");
    r.TypeName = QStringLiteral("주소라벨");
    r.CodeName = QStringLiteral("LS-3107");
    TXQSheetInfo &a4 = r.SheetInfo;
    a4.LabelName = QStringLiteral("LS-3107");
    a4.SheetCode = QStringLiteral("A4");
    a4.SheetWidth = 210;
    a4.SheetHeight = 297;
    a4.LabelRows = 3;
    a4.LabelCols = 7;
    a4.LeftMargin = a4.RightMargin = 7.25L;
    a4.TopMargin = a4.BottomMargin = 15.15L;
    a4.DistRows = 2.5L;
    a4.LabelColor = clWhite;
    a4.SheetColor = clWhite;
    a4.HoleStyle = hsNone;
    return r;
}

struct PdfLook {
    QStringList text;          // every word of every page, in reading order
    std::vector<QImage> pages; // every page rendered in grey
};

// The PDF read back with poppler: words by pdftotext, pages by pdftoppm.
inline PdfLook LookOf(const QString &pdf, int dpi)
{
    PdfLook look;
    QProcess text;
    text.start("pdftotext", {"-layout", pdf, "-"});
    if (!text.waitForFinished(60000) || text.exitCode() != 0)
        look.text << QStringLiteral("pdftotext failed");
    else
        look.text = QString::fromUtf8(text.readAllStandardOutput()).split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
    QTemporaryDir dir;
    QProcess render;
    render.start("pdftoppm", {"-r", QString::number(dpi), "-gray", pdf, dir.filePath("p")});
    if (!render.waitForFinished(120000) || render.exitCode() != 0)
        return look;
    const QStringList files = QDir(dir.path()).entryList({"p*.pgm"}, QDir::Files, QDir::Name);
    for (const QString &f : files)
        look.pages.push_back(QImage(dir.filePath(f)));
    return look;
}

} // namespace jobtest
