#pragma once
// What the session suites share: the 3 x 7 address product they design on,
// and a printed PDF as it looks (its words, and its pages rendered).
#include "XQDesigner.h"
#include "label_sheet_helpers.h"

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

// The A4 3 x 7 address product on white, without punched holes.
inline TSheetRecord A4Address3x7()
{
    TSheetRecord r = labeltest::Sheet("LS-3107", 3, 7);
    r.SheetInfo.LabelColor = r.SheetInfo.SheetColor = clWhite;
    r.SheetInfo.HoleStyle = hsNone;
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
