/*
 * Turns the text of a linear barcode into a string of modules, where '1' is a bar, '0' a space,
 * '2' a bar drawn as a guard and a blank is margin. BarcodeComplete is the optional first step
 * that puts in the check digit; GetBars does not call it. GetBars resets the label positions, runs
 * CheckBarCode, and hands an accepted code to the encoder of its symbology. The encoders index
 * fixed tables by character value and lean on that check for lengths and character sets. While
 * writing, they record in TLabelPositions where the readable text belongs, and the EAN-13 and UPC
 * families then move as a whole to make room for a left margin.
 */
#include "EanEncoders.h"

#include <cstring>
#include <vector>

namespace {

// ---------------------------------------------------------------- helpers

// Positions are 1-based, as the rules count them.
inline ushort At(const QString &s, int pos1)
{
    // Outside the text this gives 0, which equals no blank, hyphen or digit, so callers can ask
    // for an optional position without testing the length first.
    return (pos1 >= 1 && pos1 <= s.size()) ? s.at(pos1 - 1).unicode() : 0;
}

inline QString Mid1(const QString &s, int pos1, int count = -1)
{
    // A count of -1 takes everything to the end, and a start past the end gives an empty string.
    return s.mid(pos1 - 1, count);
}

inline int DigitValue(ushort c)
{
    // Anything but a digit counts as 0, which keeps every lookup in the ten-entry digit tables
    // within bounds.
    return (c >= '0' && c <= '9') ? c - '0' : 0;
}

inline bool IsDigit(ushort c)
{
    return c >= '0' && c <= '9';
}

QString WithoutHyphens(const QString &s)
{
    QString r = s;
    r.remove(QLatin1Char('-'));
    return r;
}

// Writes the check digit at a 1-based position, adding a placeholder first when
// the code ends just before it.
QString PutCheck(QString code, int pos1, QChar (*check)(QStringView))
{
    // A code shorter than pos1 - 1 passes through both tests unchanged. One that already reaches
    // pos1 has that character replaced, and what follows, such as an add-on, is kept. With pos1 =
    // 8, "9638507" becomes "96385074", and so does "96385070".
    if (code.size() == pos1 - 1) {
        // One allocation of the final size for the code and its check position.
        QString longer(pos1, Qt::Uninitialized);
        // The copy fills every position but the last, and the next line sets that one, so no
        // uninitialised character is left in the string.
        std::memcpy(longer.data(), code.constData(), static_cast<size_t>(code.size()) * sizeof(QChar));
        longer[pos1 - 1] = QLatin1Char(' ');
        code = std::move(longer);
    }
    if (code.size() >= pos1) {
        const QChar c = check(QStringView(code).left(pos1 - 1));
        // Writing through the non-const operator detaches a shared QString, so a code whose check
        // digit is already right is returned without a copy.
        if (code.at(pos1 - 1) != c)
            code[pos1 - 1] = c;
    }
    return code;
}

// The first two characters are replaced, not preceded: "1234567" becomes "4934567". Codes starting
// with 45 are kept, and one starting with 49 comes out the same.
QString JanPrefix(const QString &code)
{
    if (code.isEmpty() || code.startsWith(QLatin1String("45")))
        return code;
    return QStringLiteral("49") + code.mid(2);
}

// --------------------------------------------------------- character sets

int IndexIn(const char *set, ushort c)
{
    // strchr finds the terminating zero as well, so c == 0 would yield the length of the set as an
    // index. A character above 0xFF would be cut to its low byte by the cast and could match by
    // accident, as U+0130 would match '0'.
    if (c == 0 || c > 0xFF)
        return -1;
    const char *p = std::strchr(set, static_cast<char>(c));
    return p ? static_cast<int>(p - set) : -1;
}

// Index in the CODE39 set of every Latin-1 character, -1 when absent.
struct Code39Index {
    // Signed, because -1 marks an absent character; the highest index is 43.
    signed char v[256];
    constexpr Code39Index() : v()
    {
        for (int c = 0; c < 256; ++c)
            v[c] = -1;
        // Spelled out here because a constexpr constructor cannot read an extern array defined
        // elsewhere. The order must stay that of kCode39Bits, since the index found here selects
        // the bar pattern there.
        constexpr const char set[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. *$/+%";
        for (int i = 0; set[i]; ++i)
            v[static_cast<unsigned char>(set[i])] = static_cast<signed char>(i);
    }
};
constexpr Code39Index kCode39Index;

bool InAscii95(ushort c) { return c >= 0x20 && c <= 0x7E; }

inline bool InCharSet(TTypBarCode typ, ushort c)
{
    switch (typ) {
    case TTypBarCode::bcCodabar: return IndexIn(eanchars::kCodabar, c) >= 0;
    case TTypBarCode::bcABCCodabar: return c == ' ' || IndexIn(eanchars::kCodabar, c) >= 0;
    // An asterisk inside the data would read as the stop character.
    case TTypBarCode::bcCode39Standard: return c != '*' && c < 256 && kCode39Index.v[c] >= 0;
    // 0x80 is let through because EncodeCode39Full has a pair for it, %T.
    case TTypBarCode::bcCode39Full: return InAscii95(c) || c == 0x80;
    case TTypBarCode::bcCode93Standard: return IndexIn(eanchars::kCode93, c) >= 0;
    case TTypBarCode::bcCode93Full:
    case TTypBarCode::bcCode128:
    case TTypBarCode::bcEan128: return InAscii95(c);
    case TTypBarCode::bcCode11: return IndexIn(eanchars::kCode11, c) >= 0;
    // The stored set of these is hexadecimal, but their encoders know digits only.
    case TTypBarCode::bcMSIPlessey:
    case TTypBarCode::bcPostNet:
    case TTypBarCode::bcOPC:
    default: return IsDigit(c);
    }
}

// The types whose character test takes the ten digits alone.
inline bool DigitsOnly(TTypBarCode typ)
{
    switch (typ) {
    case TTypBarCode::bcCodabar:
    case TTypBarCode::bcABCCodabar:
    case TTypBarCode::bcCode39Standard:
    case TTypBarCode::bcCode39Full:
    case TTypBarCode::bcCode93Standard:
    case TTypBarCode::bcCode93Full:
    case TTypBarCode::bcCode128:
    case TTypBarCode::bcEan128:
    case TTypBarCode::bcCode11: return false;
    default: return true;
    }
}

// Character test of positions from..to (1-based, clipped to the text).
bool TestChars(TTypBarCode typ, const QString &s, int from, int to, TCheckResult &r)
{
    // Clipping lets callers name the range of the longest form. For a code without an add-on the
    // range is empty and the test passes. The start must be at least 1.
    if (to > s.size())
        to = s.size();
    const ushort *c = reinterpret_cast<const ushort *>(s.constData());
    if (DigitsOnly(typ)) {
        int i = from;
        while (i <= to && IsDigit(c[i - 1]))
            ++i;
        if (i > to)
            return true;
        // The quick loop stopped at the first non-digit. The general loop resumes there and fails
        // on that same character, so the error is filled in at one place.
        from = i;
    }
    for (int i = from; i <= to; ++i) {
        if (!InCharSet(typ, c[i - 1])) {
            // The result is written on failure alone, so successive range tests can share one
            // record and the first failure stays in it.
            r.Ok = false;
            r.Error = TLastPaintError::erCharOutOfSet;
            r.Index = i;
            r.Char = QChar(c[i - 1]);
            return false;
        }
    }
    return true;
}

// The constant false lets a check record its error and return in one statement. Index 0 means that
// no single character is to blame.
bool Fail(TCheckResult &r, TLastPaintError e, int index = 0, QChar ch = QChar())
{
    r.Ok = false;
    r.Error = e;
    r.Index = index;
    r.Char = ch;
    return false;
}

bool LengthIn(int len, std::initializer_list<int> allowed)
{
    for (int a : allowed)
        if (a == len)
            return true;
    return false;
}

// EAN/UPC style: fixed lengths, a check position not tested, a blank before the add-on.
bool CheckEanLike(TTypBarCode typ, const QString &s, std::initializer_list<int> lengths, int checkPos, TCheckResult &r)
{
    if (!LengthIn(s.size(), lengths))
        return Fail(r, TLastPaintError::erBarcodeLengthInvalid);
    // For EAN-13 checkPos is 13: positions 1 to 12 and 15 to 19 must be digits. Position 13 is
    // left to the completion step, and 14 is the blank tested next. Lengths 16 and 19 are the
    // code, the blank and an add-on of two or five digits.
    if (!TestChars(typ, s, 1, checkPos - 1, r) || !TestChars(typ, s, checkPos + 2, checkPos + 6, r))
        return false;
    if (s.size() > checkPos && At(s, checkPos + 1) != ' ')
        return Fail(r, TLastPaintError::erCharMustBeSpace, checkPos + 1, QChar(At(s, checkPos + 1)));
    return true;
}

bool CheckBookNumber(TTypBarCode typ, const QString &t, TCheckResult &r)
{
    // Tested before the length, so a long code without its blank is reported as a missing space
    // and not as a wrong length. The text arrives without prefix and hyphens: nine digits, the
    // check character, then possibly a blank and an add-on.
    if (t.size() > 10 && At(t, 11) != ' ')
        return Fail(r, TLastPaintError::erCharMustBeSpace, 11, QChar(At(t, 11)));
    if (!LengthIn(t.size(), {10, 13, 16}))
        return Fail(r, TLastPaintError::erBarcodeLengthInvalid);
    // Position 10 is left out because an ISBN check character may be X.
    return TestChars(typ, t, 1, 9, r) && TestChars(typ, t, 12, 16, r);
}

// ------------------------------------------------------------ EAN / UPC

const char *const kSetA[10] = {"0001101", "0011001", "0010011", "0111101", "0100011",
                               "0110001", "0101111", "0111011", "0110111", "0001011"};
// Each entry is the set C pattern of the same digit read backwards: 0 is 0100111 here and 1110010
// there.
const char *const kSetB[10] = {"0100111", "0110011", "0011011", "0100001", "0011101",
                               "0111001", "0000101", "0010001", "0001001", "0010111"};
// Each entry is the set A pattern with bars and spaces exchanged. Sets A and B begin with a space
// and end with a bar, set C the other way round, which keeps the digits distinct from the guards
// beside them.
const char *const kSetC[10] = {"1110010", "1100110", "1101100", "1000010", "1011100",
                               "1001110", "1010000", "1000100", "1001000", "1110100"};
// The first digit of an EAN-13 has no bars of its own: it selects the row, and the row gives the
// number sets of the next six digits. A first digit of 4 draws them as A, B, A, A, B, B.
const char *const kEan13Parity[10] = {"AAAAAA", "AABABB", "AABBAB", "AABBBA", "ABAABB",
                                      "ABBAAB", "ABBBAA", "ABABAB", "ABABBA", "ABBABA"};
// Number system 0; number system 1 swaps A and B.
const char *const kUpcEParity[10] = {"BBBAAA", "BBABAA", "BBAABA", "BBAAAB", "BABBAA",
                                     "BAABBA", "BAAABB", "BABABA", "BABAAB", "BAABAB"};
// Row chosen by the weighted sum worked out in EncodeAddOn, so these sets carry the check of a
// five-digit add-on, which has no check digit of its own.
const char *const kAddOn5Parity[10] = {"BBAAA", "BABAA", "BAABA", "BAAAB", "ABBAA",
                                       "AABBA", "AAABB", "ABABA", "ABAAB", "AABAB"};

void AppendDigit(std::string &out, ushort c, char set)
{
    const int d = DigitValue(c);
    out.append(set == 'A' ? kSetA[d] : set == 'B' ? kSetB[d] : kSetC[d], 7);
}

// The seven modules of a digit of number set A, B or C written at p.
inline char *PutDigit(char *p, ushort c, char set)
{
    // The caller provides room for seven characters; no terminator is written, and the returned
    // pointer is where the next digit goes.
    const int d = DigitValue(c);
    std::memcpy(p, set == 'A' ? kSetA[d] : set == 'B' ? kSetB[d] : kSetC[d], 7);
    return p + 7;
}

// n is the number of modules already in front. The add-on brings seven blanks and an 'X' that
// marks its start, then the guard 1011. The label position is that of the X: after 95 modules of
// EAN-13 it is 103.
std::string EncodeAddOn(const QString &addOn, int n, TLabelPositions &pos)
{
    std::string out(7, ' ');
    pos.LabelAddOnStart = n + 8;
    out += "X1011";
    if (addOn.size() == 2) {
        // The value modulo 4 selects the number sets of both digits: 53 gives 1, so 5 is drawn
        // from set A and 3 from set B.
        const int v = (DigitValue(addOn.at(0).unicode()) * 10 + DigitValue(addOn.at(1).unicode())) % 4;
        static const char *const kParity2[4] = {"AA", "AB", "BA", "BB"};
        AppendDigit(out, addOn.at(0).unicode(), kParity2[v][0]);
        out += "01";
        AppendDigit(out, addOn.at(1).unicode(), kParity2[v][1]);
    } else if (addOn.size() == 5) {
        int d[5];
        for (int i = 0; i < 5; ++i)
            d[i] = DigitValue(addOn.at(i).unicode());
        // Weights 3 and 9 alternate. For 52495 this is 3 * (5 + 4 + 5) + 9 * (2 + 9) = 141,
        // remainder 1, so the sets are B, A, B, A, A.
        const int sum = (3 * (d[0] + d[2] + d[4]) + 9 * (d[1] + d[3])) % 10;
        for (int i = 0; i < 5; ++i) {
            // The separator 01 stands between digits, not after the last one.
            if (i > 0)
                out += "01";
            AppendDigit(out, addOn.at(i).unicode(), kAddOn5Parity[sum][i]);
        }
    }
    return out;
}

// The symbol has 67 modules: guard 3, four digits of set A, centre 5, four digits of set C, guard
// 3. The label positions come out as 4 to 30 on the left and 37 to 63 on the right.
std::string EncodeEan8(const QString &code, TLabelPositions &pos)
{
    std::string out;
    out.reserve(120);
    out += "202";
    pos.LabelLeftStart = 4;
    for (int i = 1; i <= 4; ++i)
        AppendDigit(out, At(code, i), 'A');
    pos.LabelLeftEnd = static_cast<int>(out.size()) - 1;
    out += "02020";
    pos.LabelRightStart = static_cast<int>(out.size()) + 1;
    for (int i = 5; i <= 8; ++i)
        AppendDigit(out, At(code, i), 'C');
    pos.LabelRightEnd = static_cast<int>(out.size()) - 1;
    out += "202";
    // Position 9 is the blank, so the add-on starts at position 10.
    if (code.size() > 8)
        out += EncodeAddOn(Mid1(code, 10, 5), static_cast<int>(out.size()), pos);
    return out;
}

std::string EncodeEan13(const QString &code, TLabelPositions &pos)
{
    // Guards, six digits by the first digit's parity, centre guard, six of set C,
    // guards; room for the label margin and an add-on, so neither moves it.
    std::string out;
    out.reserve(95 + 8 + 60);
    // 95 is 3 + 42 + 5 + 42 + 3. The string has its final length before p is taken, and nothing
    // may grow it while p is in use, or the pointer would dangle.
    out.assign(95, '0');
    char *p = &out[0];
    const ushort *c = reinterpret_cast<const ushort *>(code.constData());
    const int n = code.size();
    // Positions past the end give 0 and so draw as the digit 0, without reading behind the text.
    auto digit = [&](int pos1) -> ushort { return pos1 <= n ? c[pos1 - 1] : 0; };
    const char *parity = kEan13Parity[DigitValue(digit(1))];
    std::memcpy(p, "202", 3);
    p += 3;
    pos.LabelLeftStart = 4;
    for (int i = 2; i <= 7; ++i)
        p = PutDigit(p, digit(i), parity[i - 2]);
    pos.LabelLeftEnd = static_cast<int>(p - out.data()) - 1;
    std::memcpy(p, "02020", 5);
    p += 5;
    pos.LabelRightStart = static_cast<int>(p - out.data()) + 1;
    for (int i = 8; i <= 13; ++i)
        p = PutDigit(p, digit(i), 'C');
    pos.LabelRightEnd = static_cast<int>(p - out.data()) - 1;
    std::memcpy(p, "202", 3);
    // Appending starts after the last use of p. A five-digit add-on takes 55 modules, which fits
    // the 60 reserved.
    if (n > 13)
        out += EncodeAddOn(Mid1(code, 15, 5), static_cast<int>(out.size()), pos);
    return out;
}

std::string EncodeUpcA(const QString &code, bool showLabels, TLabelPositions &pos)
{
    std::string out;
    out.reserve(160);
    out += "202";
    for (int i = 1; i <= 6; ++i)
        AppendDigit(out, At(code, i), 'A');
    pos.LabelLeftEnd = static_cast<int>(out.size()) - 1;
    out += "02020";
    pos.LabelRightStart = static_cast<int>(out.size()) + 1;
    for (int i = 7; i <= 12; ++i)
        AppendDigit(out, At(code, i), 'C');
    // The last digit is labelled beside the symbol, so the right label ends seven modules earlier
    // than in EncodeEan13: 84 instead of 91. The first digit is likewise outside, hence the left
    // start of 11, the first module of the second digit.
    pos.LabelRightEnd = static_cast<int>(out.size()) - 8;
    out += "202";
    const int len = static_cast<int>(out.size());
    pos.LabelLastDigit = len + 1;
    pos.LabelLeftStart = 11;
    // The first and the last digit are drawn like guard bars.
    for (int m = 4; m <= 11; ++m)
        if (out[m - 1] == '1')
            out[m - 1] = '2';
    // The last digit fills modules 86 to 92 of 95. Both loops run one module further without
    // effect: module 11 starts a set A digit and is a space, and module 93 already is a 2.
    for (int m = len - 9; m <= len - 2; ++m)
        if (out[m - 1] == '1')
            out[m - 1] = '2';
    // Room for the last digit to the right of the bars. With an add-on the seven blanks that
    // EncodeAddOn puts in front take that place.
    if (showLabels && code.size() <= 12)
        out.append(9, ' ');
    if (code.size() > 12)
        out += EncodeAddOn(Mid1(code, 14, 5), static_cast<int>(out.size()), pos);
    return out;
}

std::string EncodeUpcE(const QString &code, bool numberSystem1, bool showLabels, TLabelPositions &pos)
{
    std::string out;
    out.reserve(120);
    // Just the six middle digits are drawn. The check digit in position 8 picks the pattern of
    // number sets, and the number system decides whether A and B are swapped, so both can be read
    // back without bars of their own. Position 8 must therefore be filled before this runs.
    const char *parity = kUpcEParity[DigitValue(At(code, 8))];
    out += "202";
    pos.LabelLeftStart = 4;
    for (int i = 2; i <= 7; ++i) {
        char p = parity[i - 2];
        if (numberSystem1)
            p = p == 'A' ? 'B' : 'A';
        AppendDigit(out, At(code, i), p);
    }
    pos.LabelLeftEnd = static_cast<int>(out.size()) - 1;
    // UPC-E has no centre guard; this longer end guard closes the symbol at 51 modules.
    out += "020202";
    pos.LabelLastDigit = static_cast<int>(out.size()) + 1;
    if (showLabels && code.size() <= 8)
        out.append(5, ' ');
    if (code.size() > 8)
        out += EncodeAddOn(Mid1(code, 10, 5), static_cast<int>(out.size()), pos);
    return out;
}

// Makes eight blanks in front of the bars and moves every label position with them, whether or not
// the encoder set it. It must run after the encoder has finished, add-on included, because the
// positions count from the start of the string.
void AddLabelMargin(std::string &bars, bool showLabels, TLabelPositions &pos)
{
    if (!showLabels)
        return;
    const size_t n = bars.size();
    bars.resize(n + 8);
    // Source and target overlap, which memcpy does not allow.
    std::memmove(&bars[8], bars.data(), n);
    std::memset(&bars[0], ' ', 8);
    pos.LabelLeftStart += 8;
    pos.LabelLeftEnd += 8;
    pos.LabelRightStart += 8;
    pos.LabelRightEnd += 8;
    pos.LabelAddOnStart += 8;
    pos.LabelLastDigit += 8;
}

// The UPC-A digits a UPC-E code stands for, with its number system digit first.
QString UpcEExpansion(const QString &code, QChar numberSystem)
{
    // The last of the six digits tells where zeros were dropped. "04252614" ends its six digits
    // with 1, so number system 0 gives 0 + 42 + 1 + 0000 + 526 = 04210000526, whose check digit is
    // 4. Each branch yields eleven digits, and the code must have at least seven characters.
    const QChar d = code.at(6);
    const QString ns(numberSystem);
    switch (d.unicode()) {
    case '0':
    case '1':
    case '2': return ns + Mid1(code, 2, 2) + d + QLatin1String("0000") + Mid1(code, 4, 3);
    case '3': return ns + Mid1(code, 2, 3) + QLatin1String("00000") + Mid1(code, 5, 2);
    case '4': return ns + Mid1(code, 2, 4) + QLatin1String("00000") + Mid1(code, 6, 1);
    default: return ns + Mid1(code, 2, 5) + QLatin1String("0000") + d;
    }
}

// ------------------------------------------------------------ Codabar

// Seven elements each (bar, space, ..., bar), 1 = wide; index as in the CODABAR set.
const char *const kCodabarWidths[20] = {"0000011", "0000110", "0001001", "1100000", "0010010", "1000010", "0100001",
                                        "0100100", "0110000", "1001000", "0001100", "0011000", "1000101", "1010001",
                                        "1010100", "0010101", "0011010", "0101001", "0001011", "0001110"};

void AppendElements(std::string &out, const char *widths, char black)
{
    for (int i = 0; widths[i]; ++i) {
        // Elements alternate and start with a bar, so an even index is black. A wide element is
        // the same module written twice.
        const char m = (i % 2 == 0) ? black : '0';
        out += m;
        if (widths[i] == '1')
            out += m;
    }
}

std::string EncodeCodabar(const QString &code, bool autoCheck, TLabelPositions &pos)
{
    // Start and stop are the code's own first and last characters; the check
    // character stands just before the stop character.
    const int n = code.size();
    // One slot more than the text, for the check character.
    std::vector<int> v(static_cast<size_t>(n) + 1);
    int count = 0;
    int sum = 0;
    for (int i = 0; i < n; ++i) {
        v[count] = IndexIn(eanchars::kCodabar, code.at(i).unicode());
        sum += v[count];
        ++count;
    }
    if (autoCheck && n >= 2) {
        // Brings the sum of all values, start and stop included, to a multiple of 16: a sum of 37
        // leaves 5 and gives 11. The outer remainder turns 16 into 0 when the sum already is a
        // multiple.
        const int check = (16 - sum % 16) % 16;
        // The stop character moves up one slot first; writing the check value first would
        // overwrite it.
        v[count] = v[count - 1];
        v[count - 1] = check;
        ++count;
    }
    std::string out;
    out.reserve(count * 11);
    pos.LabelLeftStart = 1;
    for (int i = 0; i < count; ++i) {
        const bool frame = (i == 0 || i == count - 1);
        // CheckBarCode has refused characters outside the set, so v[i] is a valid row here. The
        // first and last characters are drawn as guards.
        AppendElements(out, kCodabarWidths[v[i]], frame ? '2' : '1');
        if (i != count - 1)
            out += '0';
    }
    pos.LabelLeftEnd = static_cast<int>(out.size()) - 1;
    return out;
}

std::string EncodeAbcCodabar(const QString &code, TLabelPositions &pos)
{
    std::string out;
    out.reserve(code.size() * 12);
    for (QChar ch : code) {
        if (ch == QLatin1Char(' ')) {
            // A blank in the text has no pattern in the table and becomes twelve empty modules.
            out.append(12, '0');
            continue;
        }
        AppendElements(out, kCodabarWidths[IndexIn(eanchars::kCodabar, ch.unicode())], '1');
        out += '0';
    }
    pos.LabelLeftStart = 1;
    pos.LabelLeftEnd = static_cast<int>(out.size()) - 1;
    return out;
}

// ------------------------------------------------------------ Code 39

// Nine elements each, 1 = wide; index as in the CODE39 set.
constexpr uint16_t kCode39Bits[44] = {
    0x034, 0x121, 0x061, 0x160, 0x031, 0x130, 0x070, 0x025, 0x124, 0x064, // 0-9
    0x109, 0x049, 0x148, 0x019, 0x118, 0x058, 0x00D, 0x10C, 0x04C, 0x01C, // A-J
    0x103, 0x043, 0x142, 0x013, 0x112, 0x052, 0x007, 0x106, 0x046, 0x016, // K-T
    0x181, 0x0C1, 0x1C0, 0x091, 0x190, 0x0D0,                             // U-Z
    0x085, 0x184, 0x0C4, 0x094, 0x0A8, 0x0A2, 0x08A, 0x02A,               // - . blank * $ / + %
};


// The modules of every character with its one-module gap (13 modules).
struct Code39Modules {
    // Three of the nine elements are wide, so a character takes 6 + 3 * 2 = 12 modules, and the
    // gap makes 13. A table entry with more wide elements would write past its row, which the
    // compiler refuses in a constexpr object.
    char m[44][13];
    constexpr Code39Modules() : m()
    {
        for (int v = 0; v < 44; ++v) {
            int k = 0;
            for (int i = 0; i < 9; ++i) {
                const char c = (i % 2 == 0) ? '1' : '0';
                m[v][k++] = c;
                // The top bit, 0x100, is the first element. The digit 0 is 0x034, or 000110100,
                // and becomes 101001101101 plus the gap.
                if (kCode39Bits[v] & (0x100 >> i))
                    m[v][k++] = c;
            }
            m[v][k] = '0';
        }
    }
};
constexpr Code39Modules kCode39Modules;

std::string EncodeCode39(const QString &code, TLabelPositions &pos)
{
    const int n = code.size();
    // Start with its gap 13, each character 13, stop without a gap 12. The copies below fill this
    // length exactly, so a change to either literal must change the sum too.
    std::string out(static_cast<size_t>(13 + n * 13 + 12), '0');
    char *p = &out[0];
    std::memcpy(p, "2002022022020", 13);
    p += 13;
    pos.LabelLeftStart = 14;
    for (const QChar ch : code) {
        const ushort c = ch.unicode();
        const int idx = c < 256 ? kCode39Index.v[c] : -1;
        // A character outside the set would be drawn as 0 instead of indexing before the table.
        std::memcpy(p, kCode39Modules.m[idx < 0 ? 0 : idx], 13);
        p += 13;
    }
    pos.LabelLeftEnd = static_cast<int>(p - out.data()) - 1;
    std::memcpy(p, "200202202202", 12);
    return out;
}

// Full ASCII pairs for blank..'~' (index c - 0x20); one character stands for itself.
const char *const kCode39Full[95] = {
    " ",  "/A", "/B", "/C", "/D", "/E", "/F", "/G", "/H", "/I", "/J", "/K", "/L", "-",  ".",  "/O",
    "0",  "1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9",  "/Z", "%F", "%G", "%H", "%I", "%J",
    "%V", "A",  "B",  "C",  "D",  "E",  "F",  "G",  "H",  "I",  "J",  "K",  "L",  "M",  "N",  "O",
    "P",  "Q",  "R",  "S",  "T",  "U",  "V",  "W",  "X",  "Y",  "Z",  "%K", "%L", "%M", "%N", "%O",
    "%W", "+A", "+B", "+C", "+D", "+E", "+F", "+G", "+H", "+I", "+J", "+K", "+L", "+M", "+N", "+O",
    "+P", "+Q", "+R", "+S", "+T", "+U", "+V", "+W", "+X", "+Y", "+Z", "%P", "%Q", "%R", "%S",
};

// Rewrites the text in the 43 data characters and lets EncodeCode39 draw it: "a1" becomes "+A1"
// and takes three characters. A source character gives at most two, which is what the reservation
// allows for.
std::string EncodeCode39Full(const QString &code, TLabelPositions &pos)
{
    QString expanded;
    expanded.reserve(code.size() * 2);
    for (QChar ch : code) {
        const ushort c = ch.unicode();
        if (c == 0x80)
            expanded += QLatin1String("%T");
        else if (InAscii95(c))
            expanded += QLatin1String(kCode39Full[c - 0x20]);
    }
    return EncodeCode39(expanded, pos);
}

// ------------------------------------------------------------ Code 93

// Nine modules each, most significant first; index as in the CODE93 set
// (the last four are the shift characters ($), (%), (/), (+)).
const uint16_t kCode93Bits[47] = {
    0x114, 0x148, 0x144, 0x142, 0x128, 0x124, 0x122, 0x150, 0x112, 0x10A, // 0-9
    0x1A8, 0x1A4, 0x1A2, 0x194, 0x192, 0x18A, 0x168, 0x164, 0x162, 0x134, // A-J
    0x11A, 0x158, 0x14C, 0x146, 0x12C, 0x116, 0x1B4, 0x1B2, 0x1AC, 0x1A6, // K-T
    0x196, 0x19A, 0x16C, 0x166, 0x136, 0x13A,                             // U-Z
    0x12E, 0x1D4, 0x1D2, 0x1CA, 0x16E, 0x176, 0x1AE,                      // - . blank $ / + %
    0x126, 0x1DA, 0x1D6, 0x132,                                           // ($) (%) (/) (+)
};

// Indices into kCode93Bits. The fourth shift, at 43, has no constant because it serves control
// characters, which the Code 93 check does not accept.
constexpr int k93Percent = 44, k93Slash = 45, k93Plus = 46;

int Code93Check(const int *values, int count, int maxWeight)
{
    // Weights run from the right, 1, 2, 3 and so on, and start again at 1 after maxWeight. For
    // TEST93 the first check, up to 20, sums to 464 and gives 41.
    int sum = 0;
    int weight = 1;
    for (int i = count - 1; i >= 0; --i) {
        sum += values[i] * weight;
        weight = weight == maxWeight ? 1 : weight + 1;
    }
    return sum % 47;
}

// Both check characters, C then K, whatever the check-digit option says: a
// reader refuses a Code 93 symbol that lacks either, and the text under the
// bars shows neither, so the option has nothing to change here.
std::string Code93Symbol(std::vector<int> &values, TLabelPositions &pos)
{
    // The order matters: the second check is computed over the data and the first one. For TEST93
    // the values appended are 41 and then 6.
    values.push_back(Code93Check(values.data(), static_cast<int>(values.size()), 20));
    values.push_back(Code93Check(values.data(), static_cast<int>(values.size()), 15));
    std::string out;
    out.reserve(19 + values.size() * 9);
    out += "202022220";
    pos.LabelLeftStart = 10;
    for (int v : values) {
        const uint16_t bits = kCode93Bits[v];
        for (int i = 0; i < 9; ++i)
            out += (bits & (0x100 >> i)) ? '1' : '0';
    }
    pos.LabelLeftEnd = static_cast<int>(out.size()) - 1;
    out += "2020222202";
    return out;
}

std::string EncodeCode93(const QString &code, TLabelPositions &pos)
{
    std::vector<int> values;
    values.reserve(code.size() + 2);
    for (QChar ch : code) {
        const int idx = IndexIn(eanchars::kCode93, ch.unicode());
        values.push_back(idx < 0 ? 0 : idx);
    }
    return Code93Symbol(values, pos);
}

// Digits, capitals, blank, hyphen and point take one value; the remaining printable characters
// take a shift and a letter. Letters have the values 10 to 35.
void AppendCode93Full(std::vector<int> &values, ushort c)
{
    auto letter = [](char l) { return 10 + (l - 'A'); };
    auto pair = [&](int shift, char l) {
        values.push_back(shift);
        values.push_back(letter(l));
    };
    if (c >= '0' && c <= '9') {
        values.push_back(c - '0');
    } else if (c >= 'A' && c <= 'Z') {
        values.push_back(letter(static_cast<char>(c)));
    } else if (c >= 'a' && c <= 'z') {
        pair(k93Plus, static_cast<char>(c - 'a' + 'A'));
    } else if (c == ' ' || c == '-' || c == '.') {
        // Must come before the next branch: hyphen and point also lie between '!' and '/', and
        // would otherwise be written as pairs.
        values.push_back(IndexIn(eanchars::kCode93, c));
    } else if (c >= '!' && c <= '/') {
        // Signs count on from '!' = A, so '+' is ten further and gives the slash shift with K.
        // This covers $, %, + and / as well, although the set has single characters for them.
        pair(k93Slash, static_cast<char>('A' + (c - '!')));
    } else if (c == ':') {
        pair(k93Slash, 'Z');
    } else if (c >= ';' && c <= '?') {
        pair(k93Percent, static_cast<char>('F' + (c - ';')));
    } else if (c == '@') {
        pair(k93Percent, 'V');
    } else if (c >= '[' && c <= '_') {
        pair(k93Percent, static_cast<char>('K' + (c - '[')));
    } else if (c == '`') {
        pair(k93Percent, 'W');
    } else if (c >= '{' && c <= '~') {
        pair(k93Percent, static_cast<char>('P' + (c - '{')));
    }
}

std::string EncodeCode93Full(const QString &code, TLabelPositions &pos)
{
    std::vector<int> values;
    values.reserve(code.size() * 2 + 2);
    for (QChar ch : code)
        AppendCode93Full(values, ch.unicode());
    return Code93Symbol(values, pos);
}

// ------------------------------------------------------------ Code 128

// Element widths (bar, space, ...) of the symbol values 0..105.
constexpr char kCode128Widths[106][7] = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212", "221213",
    "221312", "231212", "112232", "122132", "122231", "113222", "123122", "123221", "223211", "221132",
    "221231", "213212", "223112", "312131", "311222", "321122", "321221", "312212", "322112", "322211",
    "212123", "212321", "232121", "111323", "131123", "131321", "112313", "132113", "132311", "211313",
    "231113", "231311", "112133", "112331", "132131", "113123", "113321", "133121", "313121", "211331",
    "231131", "213113", "213311", "213131", "311123", "311321", "331121", "312113", "312311", "332111",
    "314111", "221411", "431111", "111224", "111422", "121124", "121421", "141122", "141221", "112214",
    "112412", "122114", "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111",
    "111242", "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211", "212141",
    "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311", "113141",
    "114131", "311141", "411131", "211412", "211214", "211232",
};

// Start values double as the first term of the check sum. kCodeB is the switch to set B as it is
// coded inside set A.
constexpr int kStartA = 103, kStartB = 104, kStartC = 105, kFnc1 = 102, kCodeB = 100;

// The eleven modules of every symbol value, worked out once from the widths.
struct Code128Modules {
    // The six widths of each row add up to 11, so every row is filled completely. The stop symbol
    // has 13 modules and is written separately by EncodeCode128.
    char m[106][11];
    constexpr Code128Modules() : m()
    {
        for (int v = 0; v < 106; ++v) {
            int k = 0;
            for (int e = 0; e < 6; ++e)
                for (int w = 0; w < kCode128Widths[v][e] - '0'; ++w)
                    m[v][k++] = (e % 2 == 0) ? '1' : '0';
        }
    }
};
constexpr Code128Modules kCode128Modules;

// Takes the write pointer by reference and moves it on by eleven; the caller must have sized the
// string. The guard form turns the bars of the start symbol into 2.
void AppendCode128(char *&out, int value, bool guard)
{
    std::memcpy(out, kCode128Modules.m[value], 11);
    if (guard)
        for (int i = 0; i < 11; ++i)
            if (out[i] == '1')
                out[i] = '2';
    out += 11;
}

std::string EncodeCode128(const QString &code, TTypBarCode typ, TLabelPositions &pos)
{
    const int n = code.size();
    const ushort *chars = code.utf16();
    // Values after the start: FNC1 and a code set switch at most, the data, the check.
    std::vector<int> heap;
    int stack[160];
    int *values = stack;
    // Texts of up to 156 characters are handled without a heap allocation. The vector is declared
    // outside this block because values points into it until the end.
    if (n + 4 > 160) {
        heap.resize(static_cast<size_t>(n) + 4);
        values = heap.data();
    }
    int count = 0;
    int start;
    if (typ == TTypBarCode::bcEan128) {
        start = kStartA;
        values[count++] = kFnc1;
        // Lower case and `{|}~ are control codes in code set A: switch to B.
        for (int i = 0; i < n; ++i)
            if (chars[i] >= 0x60) {
                // One switch right after FNC1 serves the whole text, since characters from blank
                // to '_' have the same value, code minus 32, in sets A and B.
                values[count++] = kCodeB;
                break;
            }
        for (int i = 0; i < n; ++i)
            values[count++] = chars[i] - 32;
    } else {
        // Set C packs two digits into one symbol, so it needs an even number of digits and nothing
        // else. "1234" becomes the values 12 and 34, while "123" goes to set B.
        bool allDigits = n % 2 == 0;
        for (int i = 0; allDigits && i < n; ++i)
            allDigits = IsDigit(chars[i]);
        if (allDigits) {
            start = kStartC;
            for (int i = 0; i < n; i += 2)
                values[count++] = (chars[i] - '0') * 10 + (chars[i + 1] - '0');
        } else {
            start = kStartB;
            for (int i = 0; i < n; ++i)
                values[count++] = chars[i] - 32;
        }
    }
    // The modulo-103 check symbol belongs to every Code 128 symbol: no reader
    // takes one without it, whatever the check-digit option says.
    long sum = start;
    // The start value counts once and the following values are weighted from 1. For "1234" this is
    // 105 + 12 * 1 + 34 * 2 = 185, so the check symbol is 82.
    for (int i = 0; i < count; ++i)
        sum += static_cast<long>(values[i]) * (i + 1);
    values[count++] = static_cast<int>(sum % 103);
    std::string out(static_cast<size_t>(11 + count * 11 + 13), '0');
    char *p = &out[0];
    AppendCode128(p, start, true);
    pos.LabelLeftStart = 12;
    for (int i = 0; i < count; ++i)
        AppendCode128(p, values[i], false);
    pos.LabelLeftEnd = static_cast<int>(p - out.data()) - 1;
    // The stop symbol with its final bar, drawn as a guard. Its 13 modules are the last term of
    // the size above.
    std::memcpy(p, "2200022202022", 13);
    return out;
}

// ------------------------------------------------------------ 2 of 5

struct Table25 {
    const char *start;
    const char *digits[10];
    const char *stop;
};

const Table25 kDatalogic = {"2020",
                            {"10110010", "11010110", "10010110", "11001010", "10110110", "11011010", "10011010",
                             "10100110", "11010010", "10010010"},
                            "2202"};
// The digit pointers of this entry are null; just its start and stop are used.
const Table25 kMatrix = {"22202020", {}, "2220202"};
const Table25 kIndustrial = {"22022020",
                             {"101011011010", "110101010110", "101101010110", "110110101010", "101011010110",
                              "110101101010", "101101101010", "101010110110", "110101011010", "101101011010"},
                             "2202022"};
const Table25 kIata = {"2020",
                       {"10101110111010", "11101010101110", "10111010101110", "11101110101010", "10101110101110",
                        "11101011101010", "10111011101010", "10101011101110", "11101010111010", "10111010111010"},
                       "22202"};
// The digits are those of kIata with bars and spaces exchanged, so a change to one table belongs
// in the other as well.
const Table25 kInvert = {"20002000202",
                         {"01010001000101", "00010101010001", "01000101010001", "00010001010101", "01010001010001",
                          "00010100010101", "01000100010101", "01010100010001", "00010101000101", "01000101000101"},
                         "0002020002"};
const Table25 kCoop = {"220220",
                       {"11001010", "10100110", "10110110", "10110010", "10010110", "10010010", "10011010",
                        "11010110", "11010010", "11011010"},
                       "20022"};

std::string Encode25Table(const QString &code, TTypBarCode typ, TLabelPositions &pos)
{
    const Table25 *t = &kDatalogic;
    // Kept apart from t because kMatrix has no digits of its own: reading them through t would
    // follow a null pointer.
    const char *const *digits = kDatalogic.digits;
    switch (typ) {
    case TTypBarCode::bc25Matrix: t = &kMatrix; break; // Matrix shares the Datalogic digits
    case TTypBarCode::bc25Industrial: t = &kIndustrial; digits = kIndustrial.digits; break;
    case TTypBarCode::bc25IATA: t = &kIata; digits = kIata.digits; break;
    case TTypBarCode::bc25Invert: t = &kInvert; digits = kInvert.digits; break;
    case TTypBarCode::bc25Coop: t = &kCoop; digits = kCoop.digits; break;
    default: break;
    }
    std::string out;
    out.reserve(20 + code.size() * 14);
    out += t->start;
    pos.LabelLeftStart = static_cast<int>(out.size()) + 1;
    for (QChar ch : code) {
        if (!IsDigit(ch.unicode())) {
            if (typ == TTypBarCode::bc25Industrial)
                return {};
            continue;
        }
        out += digits[ch.unicode() - '0'];
    }
    pos.LabelLeftEnd = static_cast<int>(out.size()) - 1;
    out += t->stop;
    return out;
}

const char *const kWidths25[10] = {"00110", "10001", "01001", "11000", "00101",
                                   "10100", "01100", "00011", "10010", "01010"};

// Digits go in pairs, the first in the widths of five bars, the second in the widths of the five
// spaces between them. For "12" the widths 10001 and 01001 give 11010010101100, so a pair takes 14
// modules. A digit left over at the end is not drawn, which is why the checks ask for an even
// count.
std::string EncodeInterleaved(const QString &code, TLabelPositions &pos)
{
    std::string out;
    out.reserve(28 + code.size() * 9);
    out.append(10, ' ');
    out += "1010";
    // Ten blanks of margin and four modules of start come first.
    pos.LabelLeftStart = 15;
    for (int i = 0; i + 1 < code.size(); i += 2) {
        const char *a = kWidths25[DigitValue(code.at(i).unicode())];
        const char *b = kWidths25[DigitValue(code.at(i + 1).unicode())];
        for (int e = 0; e < 5; ++e) {
            out.append(a[e] == '1' ? 2 : 1, '1');
            out.append(b[e] == '1' ? 2 : 1, '0');
        }
    }
    pos.LabelLeftEnd = static_cast<int>(out.size()) - 1;
    out += "1101";
    out.append(10, ' ');
    return out;
}

std::string EncodeUpcShipping(const QString &code, TLabelPositions &pos)
{
    // The first 14 digits and the six from position 16 on become two complete symbols, each with
    // its own start, stop and margins.
    std::string main = EncodeInterleaved(code.left(14), pos);
    pos.LabelAddOnStart = static_cast<int>(main.size()) + 29;
    if (code.size() >= 16) {
        // The add-on gets its own record, since EncodeInterleaved would otherwise overwrite the
        // label positions of the main symbol.
        TLabelPositions ignored;
        std::string addOn = EncodeInterleaved(Mid1(code, 16, 6), ignored);
        // Replaces the first blank of the add-on's margin, so the length is unchanged and the
        // start of the add-on is marked as in EncodeAddOn.
        addOn[0] = 'X';
        main.append(9, ' ');
        main += addOn;
    }
    return main;
}

// ------------------------------------------------------------ the rest

std::string EncodeMSIPlessey(const QString &code, TLabelPositions &pos)
{
    QString text = code;
    if (text.size() > 1) {
        text.append(MsiCheckDigit(text));
        // Reached with 13 data digits: the second check digit is worked out over the text that
        // already holds the first. A code of one digit gets none.
        if (text.size() == 14)
            text.append(MsiCheckDigit(text));
    }
    std::string out;
    out.reserve(5 * (3 + 4 * text.size()));
    // Each bit takes five modules, a wide bar for one and a narrow bar for zero. With one start
    // bit, two stop bits and four bits a digit, "12" and its check digit make 5 * (3 + 12) = 75
    // modules.
    auto bit = [&out](bool one) { out += one ? "11100" : "10000"; };
    bit(true);
    for (QChar ch : text) {
        const ushort c = ch.unicode();
        const int v = IsDigit(c) ? c - '0' : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : 0;
        for (int b = 3; b >= 0; --b)
            bit((v >> b) & 1);
    }
    bit(false);
    bit(false);
    const int len = static_cast<int>(out.size());
    // The text is placed under the middle half of the symbol: of 75 modules, 18 to 57.
    pos.LabelLeftStart = len / 4;
    pos.LabelLeftEnd = len - len / 4;
    return out;
}

const char *const kPostNet[10] = {"11000", "00011", "00101", "00110", "01001",
                                  "01010", "01100", "10001", "10010", "10100"};

std::string EncodePostNet(const QString &code)
{
    std::string bars = "1";
    int sum = 0;
    for (QChar ch : code) {
        const int d = DigitValue(ch.unicode());
        sum += d;
        bars += kPostNet[d];
    }
    // The check digit brings the digit sum to a multiple of ten: 12345 sums to 15 and gets 5. The
    // single bars at both ends frame the symbol.
    bars += kPostNet[(10 - sum % 10) % 10];
    bars += '1';
    std::string out;
    out.reserve(bars.size() * 2);
    for (char b : bars)
        out += b == '1' ? "10" : "M0";
    out.pop_back();
    return out;
}

const char *const kCode11Patterns[11] = {"1010110",  "11010110", "10010110", "11001010", "10110110", "11011010",
                                         "10011010", "10100110", "11010010", "1101010",  "1011010"};

// The same scheme as Code93Check with modulus 11. For 123-45, where the hyphen counts 10, the
// first check is 71 % 11 = 5.
int Code11Check(const std::vector<int> &values, int maxWeight)
{
    int sum = 0;
    int weight = 1;
    for (auto it = values.rbegin(); it != values.rend(); ++it) {
        sum += *it * weight;
        weight = weight == maxWeight ? 1 : weight + 1;
    }
    return sum % 11;
}

std::string EncodeCode11(const QString &code, TLabelPositions &pos)
{
    std::vector<int> values;
    values.reserve(code.size() + 2);
    for (QChar ch : code) {
        const int idx = IndexIn(eanchars::kCode11, ch.unicode());
        values.push_back(idx < 0 ? 0 : idx);
    }
    values.push_back(Code11Check(values, 10));
    // Includes the check value just appended, so these two lines cannot be swapped: 123-45 gets 5
    // and then 2.
    values.push_back(Code11Check(values, 9));
    std::string out;
    out.reserve(15 + values.size() * 8);
    out += "20220020";
    pos.LabelLeftStart = 9;
    // The patterns end with their own one-module gap and differ in length, seven or eight modules,
    // so the end position is read from the string and not calculated.
    for (int v : values)
        out += kCode11Patterns[v];
    pos.LabelLeftEnd = static_cast<int>(out.size()) - 1;
    out += "2022002";
    return out;
}

} // namespace

// ================================================================ check digits

QChar CheckDigitGS1(QStringView digits)
{
    // Weights 3, 1, 3, ... from the last digit leftwards.
    const QChar *d = digits.data();
    // Takes two digits a round from the right, and a single one left at the front gets weight 3.
    // "9638507" gives 3 * 24 + 14 = 86 and the check digit 4.
    int three = 0, one = 0;
    int i = static_cast<int>(digits.size()) - 1;
    for (; i >= 1; i -= 2) {
        three += d[i].unicode() - '0';
        one += d[i - 1].unicode() - '0';
    }
    if (i == 0)
        three += d[0].unicode() - '0';
    const int sum = 3 * three + one;
    // The characters are not tested, and one below '0', such as a blank, can make the sum
    // negative. Reducing twice still ends between 0 and 9.
    return QChar('0' + ((10 - sum % 10) % 10 + 10) % 10);
}

QChar IsbnCheckChar(QStringView text)
{
    int sum = 0;
    int weight = 1;
    // Weights 1 to 9 run from the left and hyphens take none. The loop ends after nine digits, so
    // a check character behind them is ignored. For 3-16-148410 the sum is 131, remainder 10,
    // written as X.
    for (int i = 0; i < text.size() && weight <= 9; ++i) {
        const ushort c = text.at(i).unicode();
        if (c == '-')
            continue;
        sum += (c - '0') * weight++;
    }
    const int r = (sum % 11 + 11) % 11;
    return r == 10 ? QChar('X') : QChar('0' + r);
}

QString IssnCheckDigit(const QString &text)
{
    const QString s = WithoutHyphens(text);
    int sum = 0;
    for (int i = 0; i < 7 && i < s.size(); ++i) {
        if (!IsDigit(s.at(i).unicode()))
            break;
        // Seven digits with weights 8 down to 2: 0378-595 sums to 160, remainder 6, so the check
        // digit is 5.
        sum += (s.at(i).unicode() - '0') * (8 - i);
    }
    const int r = sum % 11;
    if (r == 0)
        return QStringLiteral("0");
    const int check = 11 - r;
    return check == 10 ? QStringLiteral("X") : QString::number(check);
}

QChar LuhnCheckDigit(QStringView digits)
{
    int sum = 0;
    for (int i = 0; i < digits.size(); ++i) {
        int d = DigitValue(digits.at(i).unicode());
        // Doubling counts from the left. That matches the usual rule, which starts at the right,
        // when the number of digits is odd, as with the nine that OPC passes.
        if (i % 2 == 0) {
            d *= 2;
            // Same as adding the two digits of the product: 14 gives 5.
            if (d > 9)
                d -= 9;
        }
        sum += d;
    }
    return QChar('0' + (10 - sum % 10) % 10);
}

QChar MsiCheckDigit(QStringView digits)
{
    // Counted from the right: the digits in odd places form a number that is
    // doubled and summed digit by digit; the others are added as they are.
    uint64_t doubled = 0;
    int sum = 0;
    const int n = digits.size();
    for (int i = 0; i < n; ++i) {
        const int d = DigitValue(digits.at(i).unicode());
        // For 1234 the digits 2 and 4 form 24, doubled 48, digit sum 12; with 1 + 3 the total is
        // 16 and the check digit 4.
        if ((n - i) % 2 == 1)
            doubled = doubled * 10 + static_cast<uint64_t>(d);
        else
            sum += d;
    }
    for (doubled *= 2; doubled; doubled /= 10)
        sum += static_cast<int>(doubled % 10);
    return QChar('0' + (10 - sum % 10) % 10);
}

// ================================================================ completion

namespace {

QString CompleteIsbn(const QString &code)
{
    // Brings a hyphenated number to 13 characters with a placeholder in the last: "3-16-148410"
    // gains "- " and then becomes "3-16-148410-X". Other lengths are returned as they came.
    auto tenDigit = [](QString rest) {
        if (rest.size() == 11)
            rest += QLatin1String("- ");
        if (rest.size() == 12)
            rest += QLatin1Char(' ');
        return rest;
    };
    if (!code.startsWith(QLatin1String("978")) && !code.startsWith(QLatin1String("979"))) {
        QString r = tenDigit(code);
        if (r.size() >= 13)
            r[12] = IsbnCheckChar(r.left(12));
        return r;
    }
    // The prefix is set aside with its hyphen, if there is one, and put back unchanged. The check
    // character is that of the ten-digit number; ToEan13 replaces it with the EAN check digit.
    const int prefixLen = At(code, 4) == '-' ? 4 : 3;
    QString rest = tenDigit(code.mid(prefixLen));
    // A blank in place 11 means a rest without hyphens, where place 13 already belongs to the
    // add-on and must not be overwritten.
    if (rest.size() > 12 && At(rest, 11) != ' ')
        rest[12] = IsbnCheckChar(rest.left(12));
    return code.left(prefixLen) + rest;
}

// Tells the forms apart by the hyphen in place 5, the length and the place of the blank, then adds
// what is missing: the check digit, the issue digits 00, or both. "0378-595 12" becomes
// "0378-595500 12". A form it does not recognise is returned unchanged.
QString CompleteIssn(const QString &code)
{
    const int len = code.size();
    if (len < 8)
        return code;
    const int blank = code.indexOf(QLatin1Char(' ')) + 1; // 0 when none
    if (At(code, 5) == '-') {
        if (len == 8)
            return code + IssnCheckDigit(code) + QLatin1String("00");
        if (len == 9)
            return code + QLatin1String("00");
        if (len >= 11 && blank == 9)
            return code.left(8) + IssnCheckDigit(code.left(8)) + QLatin1String("00 ") + code.mid(9);
        if (len >= 11 && blank == 10)
            return code.left(9) + QLatin1String("00 ") + code.mid(10);
        return code;
    }
    if (len == 8)
        return code + QLatin1String("00");
    if (len >= 10 && blank == 8)
        return code.left(7) + IssnCheckDigit(code.left(7)) + QLatin1String("00 ") + code.mid(8);
    if (len >= 10 && blank == 9)
        return code.left(8) + QLatin1String("00 ") + code.mid(9);
    return code;
}

QChar PznCheck(const QString &six)
{
    int sum = 0;
    // Weights 2 to 7 from the left: 123456 sums to 112 and leaves 2. Exactly six characters are
    // read, so the caller must pass no fewer.
    for (int i = 0; i < 6; ++i)
        sum += DigitValue(six.at(i).unicode()) * (i + 2);
    return QChar(48 + sum % 11);
}

} // namespace

// Puts in or renews the check digit for the types that show it in their text. Code 93, Code 128,
// Code 11, MSI and PostNet return unchanged, because their encoders add the check themselves.
// Lengths that do not fit are left for CheckBarCode to refuse.
QString BarcodeComplete(TTypBarCode typ, const QString &code)
{
    switch (typ) {
    case TTypBarCode::bcJAN8:
    case TTypBarCode::bcEan8: return PutCheck(typ == TTypBarCode::bcJAN8 ? JanPrefix(code) : code, 8, CheckDigitGS1);
    case TTypBarCode::bcJAN13:
    case TTypBarCode::bcEan13: return PutCheck(typ == TTypBarCode::bcJAN13 ? JanPrefix(code) : code, 13, CheckDigitGS1);
    case TTypBarCode::bcUPCA: return PutCheck(code, 12, CheckDigitGS1);
    case TTypBarCode::bcUPCE0:
    case TTypBarCode::bcUPCE1: {
        QString c = code;
        // Six digits get the number system 0 in front and then, having become seven, a placeholder
        // for the check digit: "425261" ends up as "04252614".
        if (c.size() == 6)
            c.prepend(QLatin1Char('0'));
        if (c.size() == 7)
            c.append(QLatin1Char(' '));
        if (c.size() >= 8) {
            // UPC-E1 is number system 1: its check digit is that of the "1..." expansion.
            const QChar ns = typ == TTypBarCode::bcUPCE1 ? QChar('1') : c.at(0);
            c[7] = CheckDigitGS1(UpcEExpansion(c, ns));
        }
        return c;
    }
    case TTypBarCode::bcISBN: return CompleteIsbn(code);
    case TTypBarCode::bcISSN: return CompleteIssn(code);
    case TTypBarCode::bcISMN: {
        QString c = code;
        if (c.size() == 11)
            c += QLatin1String("- ");
        return PutCheck(c, 13, IsbnCheckChar);
    }
    case TTypBarCode::bcITF: {
        const int len = code.size();
        // Odd lengths lack the check digit and gain it, even ones have theirs renewed. The results
        // are the lengths CheckBarCode takes: 6, 14 and 16.
        if (len == 5 || len == 13 || len == 15)
            return PutCheck(code, len + 1, CheckDigitGS1);
        if (len == 6 || len == 14 || len == 16)
            return PutCheck(code, len, CheckDigitGS1);
        return code;
    }
    case TTypBarCode::bcUPCShipping: return PutCheck(code, 14, CheckDigitGS1);
    case TTypBarCode::bcOPC: return PutCheck(code, 10, LuhnCheckDigit);
    case TTypBarCode::bcPZN:
        // A seventh character is replaced by the calculated one.
        if (code.size() == 6 || code.size() == 7)
            return code.left(6) + PznCheck(code.left(6));
        return code;
    default: return code;
    }
}

QString ToEan13(const QString &code, TTypBarCode typ)
{
    QString r;
    r.reserve(code.size() + 3);
    if (typ == TTypBarCode::bcISSN) {
        // 977, the seven ISSN digits, the two issue digits; the ISSN's own check
        // digit has no place in the EAN.
        const QString t = WithoutHyphens(code);
        // Skips index 7, the ISSN check digit: "0378-595500" gives 977 + 0378595 + 00, and
        // PutCheck adds 2.
        r = QStringLiteral("977") + t.left(7) + t.mid(8, 2);
        // Holds place 13 for the check digit, so that an add-on, with its blank, stays behind it.
        if (r.size() == 12)
            r += QLatin1Char(' ');
        r += t.mid(10);
    } else {
        // A ten-digit ISBN gains the prefix and has its check character replaced: "3-16-148410-X"
        // becomes "978316148410X" and then "9783161484100". JAN-13 gets no prefix and just a fresh
        // check digit.
        if (typ == TTypBarCode::bcISBN && !code.startsWith(QLatin1String("978")) && !code.startsWith(QLatin1String("979")))
            r = QStringLiteral("978");
        else if (typ == TTypBarCode::bcISMN)
            r = QStringLiteral("979");
        r += WithoutHyphens(code);
    }
    return PutCheck(r, 13, CheckDigitGS1);
}

TCheckResult CheckBarCode(TTypBarCode typ, const QString &s)
{
    TCheckResult r;
    // Handled first because the tests below read the first character without asking for the
    // length.
    if (s.isEmpty()) {
        Fail(r, TLastPaintError::erEmptyCode);
        return r;
    }
    // Success is assumed here, and the helpers change the record when something fails.
    r.Ok = true;
    r.Error = TLastPaintError::erOK;
    const int len = s.size();
    switch (typ) {
    case TTypBarCode::bcEan8:
    case TTypBarCode::bcJAN8: CheckEanLike(typ, s, {7, 8, 11, 14}, 8, r); break;
    case TTypBarCode::bcEan13:
    case TTypBarCode::bcJAN13: CheckEanLike(typ, s, {12, 13, 16, 19}, 13, r); break;
    case TTypBarCode::bcUPCA: CheckEanLike(typ, s, {11, 12, 15, 18}, 12, r); break;
    case TTypBarCode::bcUPCE0:
    case TTypBarCode::bcUPCE1:
        // Unlike the EAN types, the short form without a check digit is refused, since EncodeUpcE
        // takes the number sets from position 8.
        if (!LengthIn(len, {8, 11, 14}))
            Fail(r, TLastPaintError::erBarcodeLengthInvalid);
        else if (TestChars(typ, s, 1, 8, r) && TestChars(typ, s, 10, 14, r) && s.at(0) != QLatin1Char('0'))
            Fail(r, TLastPaintError::erFirstCharMustBeZero);
        break;
    case TTypBarCode::bcCodabar:
        if (TestChars(typ, s, 1, len, r)) {
            // Start and stop are A-D; inside the data they would end the symbol.
            auto isFrame = [](ushort c) { return c >= 'A' && c <= 'D'; };
            // The length test covers a single letter, which cannot be both start and stop.
            if (len < 2 || !isFrame(At(s, 1)))
                Fail(r, TLastPaintError::erCharOutOfSet, 1, s.at(0));
            else if (!isFrame(At(s, len)))
                Fail(r, TLastPaintError::erCharOutOfSet, len, s.at(len - 1));
            else
                for (int i = 2; i < len; ++i)
                    if (isFrame(At(s, i))) {
                        Fail(r, TLastPaintError::erCharOutOfSet, i, s.at(i - 1));
                        break;
                    }
        }
        break;
    case TTypBarCode::bc25Interleaved:
        // The characters are tested first, so a wrong one is reported before an odd count.
        if (TestChars(typ, s, 1, len, r) && len % 2 != 0)
            Fail(r, TLastPaintError::erCountCharMustBeEven);
        break;
    case TTypBarCode::bcITF:
        if (!LengthIn(len, {6, 14, 16}))
            Fail(r, TLastPaintError::erBarcodeLengthInvalid);
        else
            TestChars(typ, s, 1, len, r);
        break;
    case TTypBarCode::bcISBN: {
        QString t = s;
        // The form with a hyphen is tested first; otherwise the shorter prefix would match as
        // well. Without the prefix, old and new numbers share the position rules of
        // CheckBookNumber.
        if (t.startsWith(QLatin1String("978-")) || t.startsWith(QLatin1String("979-")))
            t.remove(0, 4);
        else if (t.startsWith(QLatin1String("978")) || t.startsWith(QLatin1String("979")))
            t.remove(0, 3);
        CheckBookNumber(typ, WithoutHyphens(t), r);
        break;
    }
    case TTypBarCode::bcISMN: CheckBookNumber(typ, WithoutHyphens(s), r); break;
    case TTypBarCode::bcISSN: {
        const QString t = WithoutHyphens(s);
        if (t.size() > 10 && !t.contains(QLatin1Char(' ')))
            Fail(r, TLastPaintError::erCharMustBeSpace, 11, QChar(At(t, 11)));
        else if (!LengthIn(t.size(), {10, 13}))
            Fail(r, TLastPaintError::erBarcodeLengthInvalid);
        else
            // The issue digits go into the EAN, so they are tested as well.
            TestChars(typ, t, 1, 7, r) && TestChars(typ, t, 9, 10, r) && TestChars(typ, t, 12, 16, r);
        break;
    }
    case TTypBarCode::bcUPCShipping:
        if (!LengthIn(len, {14, 21}))
            Fail(r, TLastPaintError::erBarcodeLengthInvalid);
        else
            TestChars(typ, s, 1, 14, r) && TestChars(typ, s, 16, 21, r);
        break;
    case TTypBarCode::bcMSIPlessey:
        // Thirteen digits at most, to which EncodeMSIPlessey adds two check digits.
        if (len > 13)
            Fail(r, TLastPaintError::erBarcodeLengthInvalid);
        else
            TestChars(typ, s, 1, len, r);
        break;
    case TTypBarCode::bcPostNet:
        if (!LengthIn(len, {5, 9, 11}))
            Fail(r, TLastPaintError::erBarcodeLengthInvalid);
        else
            TestChars(typ, s, 1, len, r);
        break;
    case TTypBarCode::bcOPC:
        if (len != 10)
            Fail(r, TLastPaintError::erBarcodeLengthInvalid);
        else
            TestChars(typ, s, 1, len, r);
        break;
    case TTypBarCode::bcPZN:
        if (TestChars(typ, s, 1, len, r) && len != 6 && len != 7)
            Fail(r, TLastPaintError::erBarcodeLengthInvalid);
        break;
    default: TestChars(typ, s, 1, len, r); break;
    }
    return r;
}

std::string GetBars(TTypBarCode typ, const QString &code, const TBarsOptions &options, TLabelPositions &pos,
                    TCheckResult *check)
{
    // Reset before the check, so a refused code does not leave the positions of an earlier call
    // behind.
    pos = TLabelPositions();
    const TCheckResult r = CheckBarCode(typ, code);
    // The caller may pass null when the reason for a refusal does not matter; the empty string
    // tells of the refusal itself.
    if (check)
        *check = r;
    if (!r.Ok)
        return {};
    std::string bars;
    switch (typ) {
    case TTypBarCode::bcEan8:
    // Types that return here skip the label margin; those that break go on to AddLabelMargin.
    case TTypBarCode::bcJAN8: return EncodeEan8(code, pos);
    case TTypBarCode::bcEan13: bars = EncodeEan13(code, pos); break;
    case TTypBarCode::bcISBN:
    case TTypBarCode::bcISSN:
    case TTypBarCode::bcISMN:
    // The add-on travels along behind position 13, so EncodeEan13 handles these types like a plain
    // EAN-13.
    case TTypBarCode::bcJAN13: bars = EncodeEan13(ToEan13(code, typ), pos); break;
    case TTypBarCode::bcUPCA: bars = EncodeUpcA(code, options.ShowLabels, pos); break;
    case TTypBarCode::bcUPCE0:
    case TTypBarCode::bcUPCE1: bars = EncodeUpcE(code, typ == TTypBarCode::bcUPCE1, options.ShowLabels, pos); break;
    case TTypBarCode::bcCodabar: return EncodeCodabar(code, options.AutoCheckDigit, pos);
    case TTypBarCode::bcABCCodabar: return EncodeAbcCodabar(code, pos);
    case TTypBarCode::bcCode39Standard: return EncodeCode39(code, pos);
    // The hyphen belongs to the symbol, not to the stored code. It is added after the check, which
    // takes nothing but digits for this type.
    case TTypBarCode::bcPZN: return EncodeCode39(QLatin1Char('-') + code, pos);
    case TTypBarCode::bcCode39Full: return EncodeCode39Full(code, pos);
    case TTypBarCode::bcCode93Standard: return EncodeCode93(code, pos);
    case TTypBarCode::bcCode93Full: return EncodeCode93Full(code, pos);
    case TTypBarCode::bcCode128:
    case TTypBarCode::bcEan128: return EncodeCode128(code, typ, pos);
    case TTypBarCode::bc25Datalogic:
    case TTypBarCode::bc25Matrix:
    case TTypBarCode::bc25Industrial:
    case TTypBarCode::bc25IATA:
    case TTypBarCode::bc25Invert:
    case TTypBarCode::bc25Coop: return Encode25Table(code, typ, pos);
    case TTypBarCode::bc25Interleaved:
    case TTypBarCode::bcITF:
    case TTypBarCode::bcOPC: return EncodeInterleaved(code, pos);
    case TTypBarCode::bcUPCShipping: return EncodeUpcShipping(code, pos);
    case TTypBarCode::bcMSIPlessey: return EncodeMSIPlessey(code, pos);
    case TTypBarCode::bcPostNet: return EncodePostNet(code);
    case TTypBarCode::bcCode11: return EncodeCode11(code, pos);
    }
    AddLabelMargin(bars, options.ShowLabels, pos);
    return bars;
}
