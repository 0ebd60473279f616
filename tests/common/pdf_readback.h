#pragma once
// Printing a preview document into a PDF and reading its words back with
// pdftotext, for suites that check what lands on paper.
#include "XQPDocument.h"
#include "XQPPrint.h"
#include "pdf_tools.h"

#include <QFile>
#include <QHash>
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
    bool ran = false;
    std::vector<PdfWord> words = PdfWords(pdf, 1, &ran);
    if (!ran)
        return {QStringLiteral("pdftotext failed")};
    words.erase(std::remove_if(words.begin(), words.end(), [&](const PdfWord &w) { return !w.text.startsWith(prefix); }),
                words.end());
    // Rows of labels lie far apart: about two millimetres of difference is one row.
    std::sort(words.begin(), words.end(), [](const PdfWord &a, const PdfWord &b) {
        return std::abs(a.yMm - b.yMm) > 5 * 25.4 / 72 ? a.yMm < b.yMm : a.xMm < b.xMm;
    });
    QStringList out;
    for (const PdfWord &w : words)
        out << w.text;
    return out;
}

// How often each operator of a PDF's page descriptions occurs: every
// compressed stream that reads as text and is no character map, split at
// white space. "q" counts saved graphics states, "W" clip paths, "f" fills.
inline QHash<QByteArray, int> PdfOperators(const QString &pdf)
{
    QFile f(pdf);
    QHash<QByteArray, int> ops;
    if (!f.open(QIODevice::ReadOnly))
        return ops;
    const QByteArray all = f.readAll();
    for (qsizetype at = all.indexOf("stream\n"); at >= 0; at = all.indexOf("stream\n", at)) {
        const qsizetype begin = at + 7;
        const qsizetype end = all.indexOf("endstream", begin);
        if (end < 0)
            break;
        at = end + 9;
        const QByteArray dict = all.mid(all.lastIndexOf("<<", begin), begin - all.lastIndexOf("<<", begin));
        if (!dict.contains("/FlateDecode"))
            continue;
        // qUncompress wants the expected size in front; it grows its buffer
        // when the guess is short.
        QByteArray packed(4, '\0');
        const quint32 guess = quint32((end - begin) * 8);
        for (int i = 0; i < 4; ++i)
            packed[i] = char(guess >> (24 - 8 * i));
        packed += all.mid(begin, end - begin);
        const QByteArray text = qUncompress(packed);
        if (text.isEmpty() || text.contains("begincmap") ||
            std::any_of(text.begin(), text.end(), [](char c) { return c != '\n' && c != '\r' && (c < 32 || c > 126); }))
            continue;
        for (const QByteArray &token : text.simplified().split(' '))
            ++ops[token];
    }
    return ops;
}

} // namespace testsupport
