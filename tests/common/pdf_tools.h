#pragma once
// Reading a PDF that a test wrote with poppler's tools, as an outside reader
// sees it: its text (pdftotext), its words with their places, its document
// information (pdfinfo) and its pages as pixels (pdftoppm).
#include <QDir>
#include <QImage>
#include <QPointF>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <vector>

namespace testsupport {

// What a tool wrote to its standard output; a null array when it could not
// run or failed.
inline QByteArray RunPdfTool(const QString &tool, const QStringList &args)
{
    QProcess p;
    p.start(tool, args);
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return {};
    QByteArray out = p.readAllStandardOutput();
    if (out.isNull())
        out = QByteArray("");
    return out;
}

// The text of pages first..last (all when 0) laid out as on paper, pages
// apart by form feeds; a null text when pdftotext fails.
inline QString PdfText(const QString &pdf, int first = 0, int last = 0)
{
    QStringList args{QStringLiteral("-layout")};
    if (first > 0)
        args << QStringLiteral("-f") << QString::number(first);
    if (last > 0)
        args << QStringLiteral("-l") << QString::number(last);
    const QByteArray out = RunPdfTool(QStringLiteral("pdftotext"), args << pdf << QStringLiteral("-"));
    return out.isNull() ? QString() : QString::fromUtf8(out);
}

// One word of a page with the top left corner of its box, in mm from the
// page's corner, and the box's size. The box is the face's: it reaches up
// to the face's ascent, which need not be where the row's top was set, so a
// row set flush with a label's top edge may begin a hair above it; its
// middle lies on the paper the word was printed on.
struct PdfWord {
    double xMm = 0, yMm = 0;
    QString text;
    double widthMm = 0, heightMm = 0;
    QPointF Middle() const { return {xMm + widthMm / 2, yMm + heightMm / 2}; }
};

// The words of one page (every page when 0) in the tool's order; empty when
// pdftotext fails, which ran tells apart from a page without words.
inline std::vector<PdfWord> PdfWords(const QString &pdf, int page = 0, bool *ran = nullptr)
{
    QStringList args{QStringLiteral("-bbox")};
    if (page > 0)
        args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
    const QByteArray out = RunPdfTool(QStringLiteral("pdftotext"), args << pdf << QStringLiteral("-"));
    if (ran)
        *ran = !out.isNull();
    static const QRegularExpression word(QStringLiteral(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)"[^>]*>([^<]*)</word>)re"));
    std::vector<PdfWord> words;
    const auto mm = [](const QString &pt) { return pt.toDouble() * 25.4 / 72; };
    for (auto it = word.globalMatch(QString::fromUtf8(out)); it.hasNext();) {
        const auto m = it.next();
        const double x = mm(m.captured(1)), y = mm(m.captured(2));
        words.push_back({x, y, m.captured(5), mm(m.captured(3)) - x, mm(m.captured(4)) - y});
    }
    return words;
}

// The document information pdfinfo shows (title, producer, page size...).
inline QString PdfInfo(const QString &pdf)
{
    return QString::fromUtf8(RunPdfTool(QStringLiteral("pdfinfo"), {pdf}));
}

// Pages first..last (all when 0) rendered at ppi, in order, with further
// pdftoppm options (e.g. "-gray", or "-aa no" for hard edges); empty when
// pdftoppm fails.
inline std::vector<QImage> RenderPdfPages(const QString &pdf, int ppi, const QStringList &options = {}, int first = 0,
                                          int last = 0)
{
    QTemporaryDir dir;
    if (!dir.isValid())
        return {};
    // As plain pixel maps, which pdftoppm writes and QImage reads without
    // the compression a PNG costs both (half of a print table's time).
    QStringList args{QStringLiteral("-r"), QString::number(ppi)};
    if (first > 0)
        args << QStringLiteral("-f") << QString::number(first);
    if (last > 0)
        args << QStringLiteral("-l") << QString::number(last);
    args << options << pdf << dir.filePath(QStringLiteral("p"));
    if (RunPdfTool(QStringLiteral("pdftoppm"), args).isNull())
        return {};
    // pdftoppm pads the page numbers to one width, so the names sort in page order.
    std::vector<QImage> pages;
    for (const QString &f : QDir(dir.path()).entryList({QStringLiteral("p-*.p?m")}, QDir::Files, QDir::Name))
        pages.push_back(QImage(dir.filePath(f)));
    return pages;
}

// One page rendered at ppi; a null image when pdftoppm fails.
inline QImage RenderPdfPage(const QString &pdf, int ppi, int page = 1, const QStringList &options = {})
{
    const std::vector<QImage> pages = RenderPdfPages(pdf, ppi, options, page, page);
    return pages.size() == 1 ? pages.front() : QImage();
}

} // namespace testsupport
