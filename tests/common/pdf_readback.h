#pragma once
// Printing a preview document into a PDF and reading its words back with
// pdftotext, for suites that check what lands on paper.
#include "XQPDocument.h"
#include "XQPPrint.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <vector>

namespace testsupport {

// The document's pages printed onto A4 into a PDF, outlines included.
inline bool PrintA4Pdf(TXQPDocument &doc, const QString &pdf, int ppi = 300)
{
    TXQPPdfTarget target(pdf, 210, 297, ppi);
    doc.BackgroundPrint = true;
    doc.SetPrintTarget(&target);
    const bool ok = doc.DirectPrint();
    doc.SetPrintTarget(nullptr);
    return ok;
}

// The words of a PDF's first page in reading order, only those beginning with
// prefix when one is given; a lone "pdftotext failed" when the tool fails.
inline QStringList WordsOnFirstPage(const QString &pdf, const QString &prefix = QString())
{
    QProcess p;
    p.start("pdftotext", {"-bbox", "-f", "1", "-l", "1", pdf, "-"});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {QStringLiteral("pdftotext failed")};
    const QRegularExpression word(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)"[^>]*>()re"
                                  + QRegularExpression::escape(prefix) + R"re([^<]*)</word>)re");
    struct Word {
        double x, y;
        QString text;
    };
    std::vector<Word> words;
    for (auto it = word.globalMatch(QString::fromUtf8(p.readAllStandardOutput())); it.hasNext();) {
        const auto m = it.next();
        words.push_back({m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3)});
    }
    // Rows of labels lie far apart: a few points of difference is one row.
    std::sort(words.begin(), words.end(), [](const Word &a, const Word &b) {
        return std::abs(a.y - b.y) > 5 ? a.y < b.y : a.x < b.x;
    });
    QStringList out;
    for (const Word &w : words)
        out << w.text;
    return out;
}

} // namespace testsupport
