/*
 * Turns RTF into the paragraphs and formatted runs of a QTextDocument. The parser walks the source
 * once: braces push and pop a stack of states, control words change the top state, and text goes
 * where that state's destination sends it, to the font table, the colour table or the runs of the
 * open paragraph. Code page bytes are gathered and decoded together, before a brace or a word can
 * change the font that decides their code page. A paragraph is written at its closing break, with
 * the formats then in effect. Byte input is widened to Latin-1 first, so both kinds of source
 * share one parser.
 */
#include "RtfReader.h"

#include "CodePage949.h"

#include <QColor>
#include <QStringDecoder>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

namespace {

constexpr int kDefaultCodePage = 949; // the system ANSI code page of our files
constexpr int kMaxGroupDepth = 1000;  // deeper nesting is flattened, not recursed

// Where a group's text goes; Skip drops it, along with nearly every control word in the group.
enum class Dest { Normal, FontTable, ColorTable, Skip };

struct CharState {
    int font = -1; // \fN, -1 until set (then \deff applies)
    int halfPoints = 0; // \fsN, 0 while unset (the document's default size applies)
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    int fg = 0; // colour table index, 0 = automatic
    int bg = 0; // colour table index, 0 = none

    // Decides whether new text joins the last run. A field added to the struct but not compared
    // here would let differently formatted text merge.
    bool operator==(const CharState &o) const
    {
        return font == o.font && halfPoints == o.halfPoints && bold == o.bold && italic == o.italic &&
               underline == o.underline && strike == o.strike && fg == o.fg && bg == o.bg;
    }
    bool operator!=(const CharState &o) const { return !(*this == o); }
};

// Lengths are in twips, 1/1440 inch, and become pixels only in BlockFormat.
struct ParaState {
    char align = 'l'; // l, c, r, j
    int li = 0, ri = 0, fi = 0, sb = 0, sa = 0, sl = 0;
    bool slmult = false;
};

// What an opening brace copies and its closing brace brings back, so a change made inside a group
// ends with it.
struct GroupState {
    CharState chr;
    ParaState para;
    int uc = 1;
    Dest dest = Dest::Normal;
    Dest uprOuter = Dest::Normal;
};

struct FontEntry {
    QString name;
    // -1 maps to no code page, so the document's own applies until \fcharset is read.
    int charset = -1;
    // Set at the semicolon that ends the name; later text of the same entry is dropped.
    bool nameDone = false;
};

// A stretch of text in one format. Parser has a method of the same name, so its code writes ::Run
// for this type.
struct Run {
    QString text;
    CharState chr;
};

bool IsAsciiLetter(QChar c)
{
    const ushort u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
}

bool IsAsciiDigit(QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; }

// Gives -1 for a character that is no hex digit, by which Run tells a broken escape.
int HexValue(QChar c)
{
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// Tells whether a byte opens a two-byte character. Code pages not listed count as single-byte.
bool IsLeadByte(int codePage, unsigned char b)
{
    switch (codePage) {
    case 932:
        return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    case 936:
    case 949:
    case 950:
    case 1361:
        return b >= 0x81 && b <= 0xFE;
    default:
        return false;
    }
}

class Parser {
public:
    Parser(const QString &src, bool bytesMode, QTextDocument &doc, qreal dpi)
        : m_src(src), m_bytesMode(bytesMode), m_doc(doc), m_cursor(&doc), m_dpi(dpi)
    {
    }

    void Run();

private:
    // The reference holds only until the next Push or Pop, as the vector may move its elements.
    // The stack starts with one state and Pop leaves the last one, so there is a top to return.
    GroupState &St() { return m_stack.back(); }

    // Text sink -----------------------------------------------------------
    int CurrentCodePage()
    {
        // A font's name is decoded by the charset of the entry being read, so \fcharset has to
        // come before the name to count.
        if (St().dest == Dest::FontTable) {
            auto it = m_fonts.find(m_curFont);
            if (it != m_fonts.end()) {
                const int cp = CodePageOfCharset(it->second.charset);
                if (cp)
                    return cp;
            }
            return m_ansiCodePage;
        }
        // The run's font comes first, then the \deff font; where the table gives no known charset
        // for it, the document's ANSI code page applies.
        const int index = St().chr.font >= 0 ? St().chr.font : m_deff;
        auto it = m_fonts.find(index);
        if (it != m_fonts.end()) {
            const int cp = CodePageOfCharset(it->second.charset);
            if (cp)
                return cp;
        }
        return m_ansiCodePage;
    }

    // Walks from the first byte, because lead and trail ranges overlap and the last byte alone
    // tells nothing. In code page 949, B0 A1 B0 steps to 2 and then 4, past the 3 bytes held: a
    // trail byte is due. B0 A1 ends at 2 exactly and needs none.
    bool PendingNeedsTrail()
    {
        const int cp = CurrentCodePage();
        int i = 0;
        const int n = m_pendingBytes.size();
        while (i < n)
            i += IsLeadByte(cp, static_cast<unsigned char>(m_pendingBytes.at(i))) ? 2 : 1;
        return i > n;
    }

    // Decodes with the code page in effect at the moment of the call, so it must run before
    // anything changes the group or the font.
    void FlushBytes()
    {
        if (m_pendingBytes.isEmpty())
            return;
        const QByteArray bytes = m_pendingBytes;
        m_pendingBytes.clear();
        EmitText(DecodeCodePage(bytes, CurrentCodePage()));
    }

    void EmitText(const QString &text)
    {
        if (text.isEmpty())
            return;
        switch (St().dest) {
        case Dest::Skip:
            return;
        case Dest::FontTable:
            for (QChar c : text) {
                if (c == u';') {
                    m_fonts[m_curFont].nameDone = true;
                } else {
                    FontEntry &f = m_fonts[m_curFont];
                    if (!f.nameDone)
                        f.name.append(c);
                }
            }
            return;
        case Dest::ColorTable:
            for (QChar c : text) {
                // Each semicolon closes an entry, even one with no components. For ";\red255;"
                // entry 0 is empty, meaning automatic, and entry 1 is red, which keeps the indexes
                // of \cf in step.
                if (c == u';') {
                    m_colors.push_back(m_colorSet ? std::optional<QColor>(QColor(m_red, m_green, m_blue))
                                                  : std::nullopt);
                    m_red = m_green = m_blue = 0;
                    m_colorSet = false;
                }
            }
            return;
        case Dest::Normal:
            // Neighbouring text in the same format grows one run, so decoded bytes and single
            // characters do not each become a run of their own.
            if (!m_runs.empty() && m_runs.back().chr == St().chr)
                m_runs.back().text.append(text);
            else
                m_runs.push_back({text, St().chr});
            return;
        }
    }

    void EmitChar(QChar c) { EmitText(QString(c)); }

    // Document building ---------------------------------------------------
    qreal Twips(int twips) const { return twips / 1440.0 * m_dpi; }

    QTextCharFormat CharFormat(const CharState &c) const
    {
        QTextCharFormat f;
        const int index = c.font >= 0 ? c.font : m_deff;
        auto it = m_fonts.find(index);
        // Without a named font the family stays unset and the document's default font shows.
        if (it != m_fonts.end() && !it->second.name.trimmed().isEmpty())
            f.setFontFamilies(QStringList{it->second.name.trimmed()});
        // RTF counts half points: \fs21 is 10.5 pt.
        if (c.halfPoints > 0)
            f.setFontPointSize(c.halfPoints / 2.0);
        f.setFontWeight(c.bold ? QFont::Bold : QFont::Normal);
        f.setFontItalic(c.italic);
        f.setFontUnderline(c.underline);
        f.setFontStrikeOut(c.strike);
        // Index 0, an index past the table and an empty entry all leave the colour unset. The
        // table is looked up when the paragraph is written, not when \cf is read.
        if (c.fg > 0 && c.fg < static_cast<int>(m_colors.size()) && m_colors[c.fg])
            f.setForeground(*m_colors[c.fg]);
        if (c.bg > 0 && c.bg < static_cast<int>(m_colors.size()) && m_colors[c.bg])
            f.setBackground(*m_colors[c.bg]);
        return f;
    }

    QTextBlockFormat BlockFormat(const ParaState &p) const
    {
        QTextBlockFormat f;
        switch (p.align) {
        case 'c':
            f.setAlignment(Qt::AlignHCenter);
            break;
        case 'r':
            f.setAlignment(Qt::AlignRight);
            break;
        case 'j':
            f.setAlignment(Qt::AlignJustify);
            break;
        default:
            f.setAlignment(Qt::AlignLeft);
            break;
        }
        if (p.li)
            f.setLeftMargin(Twips(p.li));
        if (p.ri)
            f.setRightMargin(Twips(p.ri));
        if (p.fi)
            f.setTextIndent(Twips(p.fi));
        if (p.sb)
            f.setTopMargin(Twips(p.sb));
        if (p.sa)
            f.setBottomMargin(Twips(p.sa));
        // With \slmult the value is in 240ths of a line: 360 gives 150 percent. Without it, 240 at
        // 96 dpi is a minimum of 16 pixels, and -240 is exactly 16. Zero leaves the default
        // height.
        if (p.sl != 0) {
            if (p.slmult && p.sl > 0)
                f.setLineHeight(p.sl * 100.0 / 240.0, QTextBlockFormat::ProportionalHeight);
            else if (p.sl > 0)
                f.setLineHeight(Twips(p.sl), QTextBlockFormat::MinimumHeight);
            else
                f.setLineHeight(Twips(-p.sl), QTextBlockFormat::FixedHeight);
        }
        return f;
    }

    void WriteParagraph() { WriteParagraph(St()); }
    // Writes the gathered runs as one paragraph. The state is a parameter because the last
    // paragraph may need the formats of a group already popped.
    void WriteParagraph(const GroupState &state)
    {
        const QTextBlockFormat bf = BlockFormat(state.para);
        const QTextCharFormat cf = CharFormat(state.chr);
        // A cleared document already holds one empty block. The first paragraph formats that one;
        // inserting another would leave a blank line at the top.
        if (m_firstBlock) {
            m_cursor.setBlockFormat(bf);
            m_cursor.setBlockCharFormat(cf);
            m_firstBlock = false;
        } else {
            m_cursor.insertBlock(bf, cf);
        }
        for (const ::Run &r : m_runs)
            m_cursor.insertText(r.text, CharFormat(r.chr));
        m_runs.clear();
    }

    // Tokens --------------------------------------------------------------
    void Push()
    {
        // Bytes before the brace belong to the outer group and must be decoded before a font
        // inside it can change the code page.
        FlushBytes();
        // Fallback characters do not reach across a brace, so those still due are dropped from the
        // count.
        m_skip = 0;
        // Past the limit no state is pushed. The count pairs these braces with their closers,
        // which would otherwise pop states of outer groups.
        if (m_stack.size() >= kMaxGroupDepth) {
            ++m_flattened;
            return;
        }
        GroupState next = St();
        m_stack.push_back(next);
    }

    void Pop()
    {
        FlushBytes();
        m_skip = 0;
        // A \* not yet followed by its word loses its effect at the closing brace.
        m_ignorable = false;
        if (m_flattened > 0) {
            --m_flattened;
            return;
        }
        if (m_stack.size() > 1) { // a surplus closing brace is ignored
            // Two states are the base and the outermost group. Its formats are saved as it closes,
            // for a last paragraph that is written only once the source has ended.
            if (m_stack.size() == 2)
                m_documentEnd = St();
            m_stack.pop_back();
        }
    }

    void ControlSymbol(QChar c)
    {
        switch (c.unicode()) {
        case '\\':
        case '{':
        case '}':
            TextChar(c);
            return;
        case '*':
            // Acts on the next control word: a word that names no known destination then drops its
            // whole group.
            m_ignorable = true;
            return;
        case '~':
            TextChar(QChar(0x00A0));
            return;
        case '_':
            TextChar(QChar(0x2011));
            return;
        case '\r':
        case '\n':
            // A backslash before a line end means \par. Going through ControlWord also settles the
            // pending bytes and fallback characters.
            ControlWord(QStringLiteral("par"), false, 0);
            return;
        default: // \- optional hyphen, \| \: and unknown symbols
            // A symbol without text still counts as one fallback character.
            if (m_skip > 0)
                --m_skip;
            return;
        }
    }

    // For literal characters written as control symbols. Each counts as one fallback character;
    // otherwise pending bytes go out first, to keep the text in order.
    void TextChar(QChar c)
    {
        if (m_skip > 0) {
            --m_skip;
            return;
        }
        FlushBytes();
        EmitChar(c);
    }

    void SkipBinary(int count)
    {
        // Stops at the end of the source when the announced length is too large; a length of zero
        // or less skips nothing.
        if (count > 0)
            m_pos = std::min<qsizetype>(m_src.size(), m_pos + count);
    }

    bool Destination(const QString &w);
    void ControlWord(const QString &w, bool hasParam, int param);

    const QString &m_src;
    // Set when characters 0x80 to 0xFF of the source stand for raw code page bytes, and clear when
    // they are letters already.
    bool m_bytesMode;
    QTextDocument &m_doc;
    QTextCursor m_cursor;
    qreal m_dpi;
    qsizetype m_pos = 0;

    // Starts with a base state under the document's own group, so text outside any brace has a
    // state too.
    std::vector<GroupState> m_stack{GroupState{}};
    GroupState m_documentEnd;
    int m_flattened = 0;
    int m_skip = 0;
    bool m_ignorable = false;
    // Code page bytes not decoded yet; a character's two bytes may arrive as separate escapes.
    QByteArray m_pendingBytes;

    int m_ansiCodePage = kDefaultCodePage;
    int m_deff = -1;
    std::map<int, FontEntry> m_fonts;
    int m_curFont = 0;
    // An entry without a value is one whose components were never given.
    std::vector<std::optional<QColor>> m_colors;
    int m_red = 0, m_green = 0, m_blue = 0;
    bool m_colorSet = false;

    std::vector<::Run> m_runs;
    bool m_firstBlock = true;
};

// Sets the destination on the current group, so it ends with that group's closing brace. False
// means the word names no destination and is left to ControlWord.
bool Parser::Destination(const QString &w)
{
    static const QStringList kSkipped = {
        QStringLiteral("stylesheet"), QStringLiteral("info"),       QStringLiteral("pict"),
        QStringLiteral("header"),     QStringLiteral("headerl"),    QStringLiteral("headerr"),
        QStringLiteral("headerf"),    QStringLiteral("footer"),     QStringLiteral("footerl"),
        QStringLiteral("footerr"),    QStringLiteral("footerf"),    QStringLiteral("footnote"),
        QStringLiteral("object"),     QStringLiteral("nonshppict"), QStringLiteral("listtable"),
        QStringLiteral("listoverridetable"), QStringLiteral("rsidtbl"), QStringLiteral("filetbl"),
        QStringLiteral("revtbl"),     QStringLiteral("xe"),         QStringLiteral("tc"),
        QStringLiteral("txe"),        QStringLiteral("annotation"), QStringLiteral("atnid"),
        QStringLiteral("atnauthor"),  QStringLiteral("fldinst"),    QStringLiteral("themedata"),
        QStringLiteral("colorschememapping"), QStringLiteral("latentstyles"), QStringLiteral("datastore"),
        QStringLiteral("generator"),  QStringLiteral("pgdsctbl"),   QStringLiteral("xmlnstbl"),
    };
    GroupState &s = St();
    if (w == u"fonttbl") {
        s.dest = Dest::FontTable;
    } else if (w == u"colortbl") {
        s.dest = Dest::ColorTable;
        // A later colour table replaces the earlier one instead of adding to it.
        m_colors.clear();
        m_colorSet = false;
        m_red = m_green = m_blue = 0;
    } else if (w == u"upr") {
        // The first part repeats the text without Unicode; \ud below holds the real one.
        s.uprOuter = s.dest;
        s.dest = Dest::Skip;
    } else if (w == u"ud") {
        s.dest = s.uprOuter;
    } else if (kSkipped.contains(w)) {
        s.dest = Dest::Skip;
    } else {
        return false;
    }
    return true;
}

void Parser::ControlWord(const QString &w, bool hasParam, int param)
{
    // A whole control word counts as one fallback character. \bin is let through, because its raw
    // data must still be jumped over: a brace in it would otherwise be read as a group.
    if (m_skip > 0 && w != u"bin") {
        --m_skip;
        return;
    }
    FlushBytes();
    // Taken and cleared together, so that \* acts on this word alone.
    const bool ignorable = m_ignorable;
    m_ignorable = false;

    if (w == u"bin") {
        m_skip = 0;
        SkipBinary(hasParam ? param : 0);
        return;
    }
    if (St().dest == Dest::Skip) {
        if (w == u"ud")
            St().dest = St().uprOuter;
        return;
    }
    if (Destination(w))
        return;
    // This holds even for words handled further down. An ignorable destination whose text should
    // be read has to be known to Destination.
    if (ignorable) {
        St().dest = Dest::Skip;
        return;
    }

    GroupState &s = St();
    CharState &c = s.chr;
    ParaState &p = s.para;
    // A switch word without a number turns its format on, as \b1 does; \b0 turns it off.
    const bool on = !hasParam || param != 0;

    if (w == u"u") {
        if (!hasParam)
            return;
        EmitChar(QChar(static_cast<ushort>(param & 0xFFFF)));
        m_skip = s.uc;
        return;
    }
    if (w == u"uc") {
        s.uc = std::max(0, param);
        return;
    }

    if (s.dest == Dest::FontTable) {
        if (w == u"f") {
            m_curFont = param;
            // A font number defined again starts afresh and loses its earlier name and charset.
            m_fonts[m_curFont] = FontEntry{};
        } else if (w == u"fcharset") {
            m_fonts[m_curFont].charset = param;
        }
        return;
    }
    if (s.dest == Dest::ColorTable) {
        // Naming any component, even as 0, makes the entry a real colour: \red0\green0\blue0 is
        // black, not automatic.
        if (w == u"red")
            m_red = std::clamp(param, 0, 255), m_colorSet = true;
        else if (w == u"green")
            m_green = std::clamp(param, 0, 255), m_colorSet = true;
        else if (w == u"blue")
            m_blue = std::clamp(param, 0, 255), m_colorSet = true;
        return;
    }

    // Document header
    if (w == u"ansicpg") {
        // A missing or zero number keeps the default code page.
        if (param > 0)
            m_ansiCodePage = param;
    } else if (w == u"deff") {
        m_deff = param;
    }
    // Paragraph breaks and special characters
    else if (w == u"par" || w == u"sect" || w == u"page" || w == u"row") {
        // Section, page and table row ends count as plain paragraph ends. With \cell giving a tab,
        // a table row becomes one paragraph of tabbed text.
        WriteParagraph();
    } else if (w == u"line") {
        // Breaks the line within the paragraph, so its formats and margins go on.
        EmitChar(QChar::LineSeparator);
    } else if (w == u"tab" || w == u"cell") {
        EmitChar(u'\t');
    } else if (w == u"emdash") {
        EmitChar(QChar(0x2014));
    } else if (w == u"endash") {
        EmitChar(QChar(0x2013));
    } else if (w == u"bullet") {
        EmitChar(QChar(0x2022));
    } else if (w == u"lquote") {
        EmitChar(QChar(0x2018));
    } else if (w == u"rquote") {
        EmitChar(QChar(0x2019));
    } else if (w == u"ldblquote") {
        EmitChar(QChar(0x201C));
    } else if (w == u"rdblquote") {
        EmitChar(QChar(0x201D));
    } else if (w == u"emspace") {
        EmitChar(QChar(0x2003));
    } else if (w == u"enspace") {
        EmitChar(QChar(0x2002));
    }
    // Character formatting
    else if (w == u"plain") {
        // Back to no font and no size of its own: \deff and the document's default size apply
        // again.
        c = CharState{};
    } else if (w == u"f") {
        c.font = param;
    } else if (w == u"fs") {
        if (param > 0)
            c.halfPoints = std::min(param, 3276); // 1638 pt, the largest size word processors offer
    } else if (w == u"b") {
        c.bold = on;
    } else if (w == u"i") {
        c.italic = on;
    } else if (w == u"strike") {
        c.strike = on;
    } else if (w == u"ul") {
        c.underline = on;
    } else if (w == u"ulnone") {
        c.underline = false;
    } else if (w == u"uld" || w == u"uldb" || w == u"ulw" || w == u"ulwave" || w == u"uldash" ||
               w == u"ulth" || w == u"uldashd" || w == u"uldashdd" || w == u"ulhair") {
        // The underline variants all come out as a plain underline, and each can be switched off
        // with 0.
        c.underline = on;
    } else if (w == u"cf") {
        c.fg = std::max(0, param);
    } else if (w == u"cb" || w == u"highlight") {
        c.bg = std::max(0, param);
    }
    // Paragraph formatting
    else if (w == u"pard") {
        // Resets the paragraph's formats only; character formats stay until \plain.
        p = ParaState{};
    } else if (w == u"ql") {
        p.align = 'l';
    } else if (w == u"qc") {
        p.align = 'c';
    } else if (w == u"qr") {
        p.align = 'r';
    } else if (w == u"qj") {
        p.align = 'j';
    } else if (w == u"li") {
        p.li = param;
    } else if (w == u"ri") {
        p.ri = param;
    } else if (w == u"fi") {
        p.fi = param;
    } else if (w == u"sb") {
        p.sb = param;
    } else if (w == u"sa") {
        p.sa = param;
    } else if (w == u"sl") {
        // Stored raw, since \slmult may come before or after it; BlockFormat reads the two
        // together.
        p.sl = param;
    } else if (w == u"slmult") {
        p.slmult = on;
    }
    // Anything else is a word we do not know: skipped.
}

// Splits the source into braces, control words, control symbols, hex escapes and plain characters.
// The position moves past each token before it is handled, so SkipBinary can advance it further
// from within ControlWord.
void Parser::Run()
{
    m_doc.clear();
    m_cursor = QTextCursor(&m_doc);
    // One edit: a cursor that inserts outside an edit lays its paragraph out
    // after every run it puts in, which for a paragraph of many runs, or of
    // letters that are slow to shape, costs far more than the text.
    m_cursor.beginEditBlock();
    const qsizetype n = m_src.size();
    while (m_pos < n) {
        const QChar c = m_src.at(m_pos);
        if (c == u'{') {
            ++m_pos;
            Push();
        } else if (c == u'}') {
            ++m_pos;
            Pop();
        } else if (c == u'\\') {
            ++m_pos;
            // A lone backslash at the end of the source stands for nothing.
            if (m_pos >= n)
                break;
            const QChar d = m_src.at(m_pos);
            if (IsAsciiLetter(d)) {
                const qsizetype start = m_pos;
                // A word takes at most 32 letters; letters beyond that are read as text.
                while (m_pos < n && IsAsciiLetter(m_src.at(m_pos)) && m_pos - start < 32)
                    ++m_pos;
                const QString word = m_src.mid(start, m_pos - start);
                bool hasParam = false;
                bool negative = false;
                long long value = 0;
                // A minus belongs to the word only when a digit follows; otherwise it stays in the
                // text as a hyphen.
                if (m_pos < n && m_src.at(m_pos) == u'-' && m_pos + 1 < n && IsAsciiDigit(m_src.at(m_pos + 1))) {
                    negative = true;
                    ++m_pos;
                }
                int digits = 0;
                while (m_pos < n && IsAsciiDigit(m_src.at(m_pos))) {
                    // Ten digits cannot overflow a long long. Further digits are read past but not
                    // counted, and the value is then held to the range of an int.
                    if (digits < 10)
                        value = value * 10 + (m_src.at(m_pos).unicode() - '0');
                    ++digits;
                    ++m_pos;
                    hasParam = true;
                }
                // One space ends a control word and is not text; a second one is.
                if (m_pos < n && m_src.at(m_pos) == u' ')
                    ++m_pos;
                value = std::min<long long>(value, 2147483647LL);
                ControlWord(word, hasParam, static_cast<int>(negative ? -value : value));
            } else if (d == u'\'') {
                ++m_pos;
                int hi = m_pos < n ? HexValue(m_src.at(m_pos)) : -1;
                int lo = (hi >= 0 && m_pos + 1 < n) ? HexValue(m_src.at(m_pos + 1)) : -1;
                // "\'b0" gives 11 * 16 + 0 = 176. The whole escape counts as one fallback
                // character, and the byte waits for a possible trail byte.
                if (hi >= 0 && lo >= 0) {
                    m_pos += 2;
                    if (m_skip > 0)
                        --m_skip;
                    else if (St().dest != Dest::Skip)
                        m_pendingBytes.append(static_cast<char>(hi * 16 + lo));
                } else if (hi >= 0) {
                    ++m_pos; // a cut-off escape stands for nothing
                }
            } else {
                ++m_pos;
                ControlSymbol(d);
            }
        } else {
            ++m_pos;
            // Line ends in the source only wrap the file; paragraphs come from \par.
            if (c == u'\r' || c == u'\n' || c == QChar(0))
                continue;
            if (m_skip > 0) {
                --m_skip;
                continue;
            }
            if (St().dest == Dest::Skip)
                continue;
            const ushort u = c.unicode();
            // Raw high bytes join the escaped ones, so a character may mix both forms.
            if (m_bytesMode && u >= 0x80 && u <= 0xFF) {
                m_pendingBytes.append(static_cast<char>(u));
            } else if (u < 0x80 && !m_pendingBytes.isEmpty() && PendingNeedsTrail()) {
                // A double-byte character whose trail byte is written as plain ASCII.
                m_pendingBytes.append(static_cast<char>(u));
            } else {
                FlushBytes();
                EmitChar(c);
            }
        }
    }
    // The source may end on bytes still waiting to be decoded.
    FlushBytes();
    // A last paragraph without its own \par is kept when it has text, or when
    // it is the only one; it takes the formats in effect where the document
    // group closed (or where the text broke off).
    if (!m_runs.empty() || m_firstBlock)
        WriteParagraph(m_stack.size() > 1 ? St() : m_documentEnd);
    m_cursor.endEditBlock();
}

} // namespace

// Looks at the opening mark alone, after any leading white space; the rest is not checked.
bool IsRtfText(const QString &text)
{
    return text.trimmed().startsWith(QLatin1String("{\\rtf"));
}

bool IsRtfText(const QByteArray &text)
{
    return text.trimmed().startsWith("{\\rtf");
}

// Maps a font's Windows charset number to its code page. 0 means none is known, and the parser
// then falls back to the document's code page.
int CodePageOfCharset(int charset)
{
    switch (charset) {
    case 0:
        return 1252;
    case 77:
        return 10000;
    case 128:
        return 932;
    case 129:
        return 949;
    case 130:
        return 1361;
    case 134:
        return 936;
    case 136:
        return 950;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 163:
        return 1258;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250;
    default:
        return 0;
    }
}

// Code page 949 is the fallback throughout: for a page not listed, for a decoder Qt does not
// offer, and for bytes that do not decode without error.
QString DecodeCodePage(const QByteArray &bytes, int codePage)
{
    if (codePage == 949)
        return DecodeCp949(bytes);
    const char *name = nullptr;
    // Holds the characters name points to, so it must outlive the switch.
    QByteArray windowsName;
    switch (codePage) {
    case 932:
        name = "Shift_JIS";
        break;
    case 936:
        name = "GBK";
        break;
    case 950:
        name = "Big5";
        break;
    case 1361:
        name = "Johab";
        break;
    case 10000:
        name = "macintosh";
        break;
    case 874:
    case 1250:
    case 1251:
    case 1252:
    case 1253:
    case 1254:
    case 1255:
    case 1256:
    case 1257:
    case 1258:
        windowsName = "windows-" + QByteArray::number(codePage);
        name = windowsName.constData();
        break;
    default:
        break;
    }
    if (name) {
        QStringDecoder decoder(name);
        // Which of these names Qt can decode depends on how it was built.
        if (decoder.isValid()) {
            QString out = decoder.decode(bytes);
            if (!decoder.hasError())
                return out;
        }
    }
    return DecodeCp949(bytes);
}

void RtfToDocument(const QByteArray &rtf, QTextDocument &doc, qreal dpi)
{
    // Latin-1 turns each byte into the character of the same number, B0 into U+00B0, so the parser
    // can take the bytes back unchanged.
    const QString src = QString::fromLatin1(rtf);
    Parser(src, true, doc, dpi).Run();
}

void RtfToDocument(const QString &rtf, QTextDocument &doc, qreal dpi)
{
    // Letters of a QString are Unicode already; the code pages then serve its hex escapes alone.
    Parser(rtf, false, doc, dpi).Run();
}

QString RtfToPlainText(const QByteArray &rtf)
{
    // Goes through a full document, so paragraphs, tabs and skipped groups come out as they do in
    // the formatted text.
    QTextDocument doc;
    RtfToDocument(rtf, doc);
    return doc.toPlainText();
}
