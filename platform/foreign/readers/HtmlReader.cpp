// The first table of an HTML page, through libxml2's forgiving HTML parser.
// The first row names the columns; cells are text, line breaks (<br>) kept.
#include "ForeignTables.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>

#include <libxml/HTMLparser.h>
#include <libxml/xmlerror.h>

namespace foreign {

namespace {

// libxml2 reports encoding trouble through its generic error channel even
// when told not to report errors; pages are read quietly.
class QuietXmlErrors {
public:
    QuietXmlErrors() : FContext(xmlGenericErrorContext), FHandler(xmlGenericError)
    {
        xmlSetGenericErrorFunc(nullptr, &Ignore);
    }
    ~QuietXmlErrors() { xmlSetGenericErrorFunc(FContext, FHandler); }
    QuietXmlErrors(const QuietXmlErrors &) = delete;
    QuietXmlErrors &operator=(const QuietXmlErrors &) = delete;

private:
    static void Ignore(void *, const char *, ...) {}
    void *FContext;
    xmlGenericErrorFunc FHandler;
};

struct DocDeleter {
    void operator()(xmlDoc *doc) const { xmlFreeDoc(doc); }
};

bool IsElement(const xmlNode *node, const char *name)
{
    return node->type == XML_ELEMENT_NODE && xmlStrcasecmp(node->name, BAD_CAST name) == 0;
}

const xmlNode *FindFirst(const xmlNode *node, const char *name)
{
    for (; node; node = node->next) {
        if (IsElement(node, name))
            return node;
        if (const xmlNode *found = FindFirst(node->children, name))
            return found;
    }
    return nullptr;
}

// Cell text as a browser shows it: runs of white space fold to one blank,
// <br> breaks the line, and each line is trimmed.
void CollectText(const xmlNode *node, QString &out)
{
    for (; node; node = node->next) {
        if (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE) {
            const QString text = QString::fromUtf8(reinterpret_cast<const char *>(node->content));
            for (const QChar ch : text) {
                if (ch.isSpace() && ch != QChar(0xA0)) {
                    if (!out.isEmpty() && !out.endsWith(QLatin1Char(' ')) && !out.endsWith(QLatin1Char('\n')))
                        out += QLatin1Char(' ');
                } else {
                    out += ch == QChar(0xA0) ? QLatin1Char(' ') : ch;
                }
            }
        } else if (IsElement(node, "br")) {
            while (out.endsWith(QLatin1Char(' ')))
                out.chop(1);
            out += QLatin1Char('\n');
        } else if (node->type == XML_ELEMENT_NODE && !IsElement(node, "table")) {
            CollectText(node->children, out);
        }
    }
}

QString CellText(const xmlNode *cell)
{
    QString raw;
    CollectText(cell->children, raw);
    QStringList lines = raw.split(QLatin1Char('\n'));
    for (QString &line : lines)
        line = line.trimmed();
    while (!lines.isEmpty() && lines.first().isEmpty())
        lines.removeFirst();
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines.join(QLatin1Char('\n'));
}

// Rows of this table only: rows of tables nested in its cells are skipped.
// False when the table grows beyond the budget (spans add up along a row,
// and every row is as wide as the widest).
bool CollectRows(const xmlNode *node, std::vector<QVariantList> &rows, qint64 &width)
{
    for (; node; node = node->next) {
        if (IsElement(node, "table"))
            continue;
        if (IsElement(node, "tr")) {
            QVariantList row;
            for (const xmlNode *cell = node->children; cell; cell = cell->next) {
                if (!IsElement(cell, "td") && !IsElement(cell, "th"))
                    continue;
                const QString text = CellText(cell);
                row << (text.isEmpty() ? QVariant() : QVariant(text));
                xmlChar *span = xmlGetProp(cell, BAD_CAST "colspan");
                if (span) {
                    const int extra = std::min(QByteArray(reinterpret_cast<const char *>(span)).toInt() - 1, 255);
                    xmlFree(span);
                    if (row.size() + extra > TForeignBudget::MaxColumns)
                        return false;
                    for (int i = 0; i < extra; ++i)
                        row << QVariant();
                }
                if (row.size() > TForeignBudget::MaxColumns)
                    return false;
            }
            width = std::max<qint64>(width, row.size());
            rows.push_back(row);
            if (!TForeignBudget().Fits(static_cast<qint64>(rows.size()), width))
                return false;
            continue;
        }
        if (!CollectRows(node->children, rows, width))
            return false;
    }
    return true;
}

// The page as text. We decode it ourselves so that a stray byte costs one
// character rather than the rest of the page: the declared character set
// when it is a Korean or other known one, else UTF-8 when the bytes are
// well-formed UTF-8, else code page 949.
QString PageText(const QByteArray &bytes)
{
    static const QRegularExpression charsetRe(QStringLiteral("charset\\s*=\\s*[\"']?\\s*([A-Za-z0-9_:.-]+)"),
                                              QRegularExpression::CaseInsensitiveOption);
    const QString head = QString::fromLatin1(bytes.left(4096));
    const QString declared = charsetRe.match(head).captured(1).toLower();
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    static const QStringList korean = {"euc-kr", "cp949", "uhc", "windows-949", "x-windows-949", "ks_c_5601-1987",
                                       "ks_c_5601", "ksc5601", "korean"};
    if (korean.contains(declared))
        return DecodeCodePage(bytes, 949);
    if (!declared.isEmpty() && declared != QLatin1String("utf-8") && declared != QLatin1String("utf8")) {
        QStringDecoder decoder(declared.toLatin1().constData());
        if (decoder.isValid())
            return decoder.decode(bytes);
    }
    if (IsValidUtf8(bytes) || declared.startsWith(QLatin1String("utf")))
        return QString::fromUtf8(bytes);
    return DecodeCodePage(bytes, 949);
}

} // namespace

std::unique_ptr<TForeignReader> OpenHtmlFile(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return nullptr;
    }
    const QByteArray bytes = file.readAll();
    const QByteArray utf8 = PageText(bytes).toUtf8();
    const int options = HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET;
    const QuietXmlErrors quiet;
    std::unique_ptr<xmlDoc, DocDeleter> doc(
        htmlReadMemory(utf8.constData(), static_cast<int>(utf8.size()), nullptr, "UTF-8", options));
    const xmlNode *table = doc ? FindFirst(xmlDocGetRootElement(doc.get()), "table") : nullptr;
    std::vector<QVariantList> grid;
    qint64 width = 0;
    if (!table || !CollectRows(table->children, grid, width) || grid.empty()) {
        *error = ForeignFormatErrorText();
        return nullptr;
    }
    std::vector<TForeignTable> tables;
    tables.push_back(TableFromGrid(QFileInfo(path).baseName(), grid, false));
    return std::make_unique<TMemoryTableReader>(std::move(tables));
}

} // namespace foreign
