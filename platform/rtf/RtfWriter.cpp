/*
 * Turns a QTextDocument into RTF bytes in two passes. The first walks the blocks and their
 * fragments to fill a font list and a colour list. The second writes both lists as header tables
 * and then the paragraphs, whose control words refer to fonts and colours by their number in those
 * lists. The order matters because the tables precede the text that uses them. Plain text takes
 * the same path: it is first built into a temporary document, one block per line.
 */
#include "RtfWriter.h"

#include "CodePage949.h"
#include "Numbers.h"

#include <QColor>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

namespace {

QString FamilyOf(const QTextCharFormat &f, const QTextDocument &doc)
{
    // Only the first family of the list is used, since an RTF font entry here names a single face.
    const QStringList families = f.fontFamilies().toStringList();
    if (!families.isEmpty() && !families.first().isEmpty())
        return families.first();
    return doc.defaultFont().family();
}

qreal PointSizeOf(const QTextCharFormat &f, const QTextDocument &doc)
{
    if (f.fontPointSize() > 0)
        return f.fontPointSize();
    // A font sized in pixels reports a point size of -1, so the test is for a positive value, with
    // 12 as the last resort.
    if (doc.defaultFont().pointSizeF() > 0)
        return doc.defaultFont().pointSizeF();
    return 12;
}

// The byte must be unsigned: a negative char would index kHex out of range. 0xB0 becomes \'b0.
void AppendHexByte(QByteArray &out, unsigned char b)
{
    static const char kHex[] = "0123456789abcdef";
    out += "\\'";
    out += kHex[b >> 4];
    out += kHex[b & 0xF];
}

void AppendUnicodeUnit(QByteArray &out, ushort unit)
{
    out += "\\u";
    out += QByteArray::number(static_cast<int>(static_cast<short>(unit)));
    out += '?';
}

// Text as RTF: ASCII as itself, code page 949 characters as \'hh, the rest as \uN.
void AppendText(QByteArray &out, const QString &text)
{
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text.at(i);
        const ushort u = c.unicode();
        const qsizetype len =
            (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) ? 2 : 1;
        if (u == '\\' || u == '{' || u == '}') {
            out += '\\';
            out += static_cast<char>(u);
        } else if (u == '\t') {
            // The trailing space ends the control word and is swallowed by the reader. Without it,
            // following letters would be read as part of the word.
            out += "\\tab ";
        } else if (u == QChar::LineSeparator || u == '\n' || u == '\r' || u == QChar::ParagraphSeparator) {
            out += "\\line ";
        } else if (u == 0x00A0) {
            out += "\\~";
        } else if (u >= 0x20 && u < 0x7F) {
            out += static_cast<char>(u);
        } else if (u < 0x20 || u == 0x7F) {
            // other control characters carry nothing printable
        } else {
            const QString piece = text.mid(i, len);
            Cp949Result result;
            const QByteArray bytes = EncodeCp949(piece, &result);
            if (result.ok) {
                for (char b : bytes)
                    AppendHexByte(out, static_cast<unsigned char>(b));
            } else {
                for (QChar unit : piece)
                    AppendUnicodeUnit(out, unit.unicode());
            }
        }
        i += len;
    }
}

// Serves one Write call. It keeps a reference to the document, which must outlive it.
class Writer {
public:
    Writer(const QTextDocument &doc, qreal dpi) : m_doc(doc), m_dpi(dpi) {}

    QByteArray Write()
    {
        Collect();
        QByteArray out = "{\\rtf1\\ansi\\ansicpg949\\deff0";
        out += "{\\fonttbl";
        for (int i = 0; i < m_fonts.size(); ++i) {
            // Each font is declared with character set 129 (Hangul), matching the code page 949
            // bytes that AppendText writes.
            out += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset129 ";
            AppendText(out, m_fonts.at(i));
            out += ";}";
        }
        // The lone ';' leaves entry 0 empty, meaning the automatic colour, so listed colours count
        // from 1.
        out += "}\r\n{\\colortbl ;";
        for (const QColor &c : m_colors)
            out += "\\red" + QByteArray::number(c.red()) + "\\green" + QByteArray::number(c.green()) + "\\blue" +
                   QByteArray::number(c.blue()) + ";";
        out += "}\r\n\\viewkind4\\uc1\r\n";
        for (QTextBlock b = m_doc.begin(); b.isValid(); b = b.next()) {
            // Resets paragraph and character state, so nothing carries over from the previous
            // paragraph and the words below need only state what differs from the defaults.
            out += "\\pard\\plain";
            out += ParagraphWords(b.blockFormat());
            out += ' ';
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                if (!fragment.isValid())
                    continue;
                // The group confines the formatting to this fragment; CharWords can therefore
                // switch styles on without ever writing an off word such as \b0.
                out += '{';
                out += CharWords(fragment.charFormat());
                out += ' ';
                AppendText(out, fragment.text());
                out += '}';
            }
            // The paragraph mark carries the block's own character format, so an
            // empty line keeps its height.
            out += CharWords(b.charFormat());
            out += "\\par\r\n";
        }
        out += "}\r\n";
        return out;
    }

private:
    // An inch is 1440 twips: 10 units at 96 dpi give 150. The resolution must not be zero.
    int Twips(qreal units) const { return static_cast<int>(Round(static_cast<long double>(units) * 1440 / m_dpi)); }

    int FontIndex(const QTextCharFormat &f)
    {
        const QString family = FamilyOf(f, m_doc);
        int i = m_fonts.indexOf(family);
        if (i < 0) {
            m_fonts << family;
            i = m_fonts.size() - 1;
        }
        return i;
    }

    // Returns the 1-based table number, adding the colour if new. rgb() leaves out alpha, so
    // colours differing only in transparency share an entry.
    int ColorIndex(const QColor &c)
    {
        const QColor rgb = c.toRgb();
        for (int i = 0; i < m_colors.size(); ++i)
            if (m_colors.at(i).rgb() == rgb.rgb())
                return i + 1;
        m_colors << rgb;
        return m_colors.size();
    }

    // An unset or empty brush writes no colour word, leaving the reader's default in force.
    static bool HasForeground(const QTextCharFormat &f)
    {
        return f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush;
    }
    static bool HasBackground(const QTextCharFormat &f)
    {
        return f.hasProperty(QTextFormat::BackgroundBrush) && f.background().style() != Qt::NoBrush;
    }

    void Collect()
    {
        for (QTextBlock b = m_doc.begin(); b.isValid(); b = b.next()) {
            FontIndex(b.charFormat());
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QTextCharFormat f = it.fragment().charFormat();
                FontIndex(f);
                if (HasForeground(f))
                    ColorIndex(f.foreground().color());
                if (HasBackground(f))
                    ColorIndex(f.background().color());
            }
        }
        if (m_fonts.isEmpty())
            m_fonts << m_doc.defaultFont().family();
    }

    QByteArray CharWords(const QTextCharFormat &f)
    {
        QByteArray w = "\\f" + QByteArray::number(FontIndex(f));
        // \fs counts half points, so 10.5 pt becomes \fs21.
        w += "\\fs" + QByteArray::number(static_cast<int>(Round(static_cast<long double>(PointSizeOf(f, m_doc)) * 2)));
        if (f.fontWeight() >= QFont::DemiBold)
            w += "\\b";
        if (f.fontItalic())
            w += "\\i";
        if (f.fontUnderline())
            w += "\\ul";
        if (f.fontStrikeOut())
            w += "\\strike";
        if (HasForeground(f))
            w += "\\cf" + QByteArray::number(ColorIndex(f.foreground().color()));
        if (HasBackground(f))
            w += "\\highlight" + QByteArray::number(ColorIndex(f.background().color()));
        return w;
    }

    QByteArray ParagraphWords(const QTextBlockFormat &f)
    {
        QByteArray w;
        const Qt::Alignment a = f.alignment() & Qt::AlignHorizontal_Mask;
        if (a & Qt::AlignJustify)
            w += "\\qj";
        else if (a & Qt::AlignHCenter)
            w += "\\qc";
        else if (a & Qt::AlignRight)
            w += "\\qr";
        else
            w += "\\ql";
        auto length = [&](const char *word, qreal units) {
            const int t = Twips(units);
            // Zero is left out because \pard has already set it.
            if (t != 0)
                w += QByteArray(word) + QByteArray::number(t);
        };
        length("\\li", f.leftMargin());
        length("\\ri", f.rightMargin());
        length("\\fi", f.textIndent());
        length("\\sb", f.topMargin());
        length("\\sa", f.bottomMargin());
        switch (f.lineHeightType()) {
        case QTextBlockFormat::ProportionalHeight:
            // 240 stands for a single line, so 150 percent gives \sl360 with \slmult1; 100 percent
            // is the default and is omitted.
            if (f.lineHeight() != 100)
                w += "\\sl" + QByteArray::number(static_cast<int>(Round(f.lineHeight() * 240.0L / 100))) + "\\slmult1";
            break;
        case QTextBlockFormat::MinimumHeight:
            w += "\\sl" + QByteArray::number(Twips(f.lineHeight())) + "\\slmult0";
            break;
        case QTextBlockFormat::FixedHeight:
            // The minus sign marks an exact height, where a positive \sl means at least that
            // height.
            w += "\\sl-" + QByteArray::number(Twips(f.lineHeight())) + "\\slmult0";
            break;
        default:
            break;
        }
        return w;
    }

    const QTextDocument &m_doc;
    qreal m_dpi;
    QStringList m_fonts;
    QList<QColor> m_colors;
};

} // namespace

QByteArray DocumentToRtf(const QTextDocument &doc, qreal dpi)
{
    return Writer(doc, dpi).Write();
}

QByteArray PlainTextToRtf(const QString &text, const QString &faceName, qreal pointSize)
{
    QTextDocument doc;
    QFont font(faceName);
    font.setPointSizeF(pointSize > 0 ? pointSize : 12);
    doc.setDefaultFont(font);
    QTextCursor cursor(&doc);
    QTextCharFormat f;
    f.setFontFamilies(QStringList{faceName});
    f.setFontPointSize(font.pointSizeF());
    // The new document already has one block; formatting it here keeps the face and size even if
    // the first line is empty.
    cursor.setBlockCharFormat(f);
    // Folding \r\n first keeps a stray \r off the line ends. Empty text still splits into one
    // empty line, and "a\n" yields two paragraphs.
    const QStringList lines = QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")).split(u'\n');
    for (int i = 0; i < lines.size(); ++i) {
        if (i > 0)
            cursor.insertBlock(QTextBlockFormat(), f);
        cursor.insertText(lines.at(i), f);
    }
    return DocumentToRtf(doc);
}
