/*
 * Provides the shared helpers of the barcode code: a bounded integer array, rotated drawing, ASCII
 * character tests, bit strings, check sums, and the lookup tables describing each symbology. The
 * array functions work on a TpsArray that ArrayInit must prepare first, since it sets the limit
 * the others enforce. The drawing functions all turn through RotatePoint's convention, so shapes
 * and text given the same angle and centre stay together. The symbology functions index their
 * tables by enum ordinal, which ties the order of those tables to the enums.
 */
#include "psKit.h"

#include "Numbers.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>
#include <algorithm>
#include <cmath>

namespace pskit {

void ArrayInit(TpsArray &a, int n)
{
    // Room is taken as values arrive: a symbol writes a few hundred of the
    // thousands its array may hold. Unwritten places read as 0 all the same.
    a.data.clear();
    // The figure 2304 only bounds the memory taken in advance; the vector may grow past it. The
    // real limit is capacity, and a negative n makes that 0, so the first ArrayAdd throws.
    a.data.reserve(static_cast<size_t>(std::min(n < 0 ? 0 : n, 2304)));
    a.count = 0;
    a.position = 0;
    a.capacity = n < 0 ? 0 : n;
}

// Writes at position and moves it on, overwriting when position lies behind values already stored.
// count is the high-water mark and never shrinks here. The result is the new position and not the
// index written: the first value added to a fresh array returns 1.
int ArrayAdd(TpsArray &a, int value)
{
    if (a.position >= a.capacity)
        throw psException(QStringLiteral("psArray error, max capaciry exceeded."));
    const size_t at = static_cast<size_t>(a.position);
    if (at < a.data.size())
        a.data[at] = value;
    else {
        // When position is ahead of the stored data, the gap is filled with zeros so that
        // push_back lands exactly at index at.
        a.data.resize(at, 0);
        a.data.push_back(value);
    }
    ++a.position;
    if (a.count < a.position)
        a.count = a.position;
    return a.position;
}

// Appends source back to front, so 1, 2, 3 arrives as 3, 2, 1, and returns how many were added. If
// target fills up, ArrayAdd throws and the values already appended stay there.
int ArrayAddReversed(const TpsArray &source, TpsArray &target)
{
    for (int i = source.count - 1; i >= 0; --i)
        ArrayAdd(target, source.data[static_cast<size_t>(i)]);
    return source.count;
}

// Random access that leaves position and count alone, so a value set beyond count is not seen by
// ArrayAddReversed. An index outside the capacity returns -1, where ArrayAdd would throw.
int ArraySet(TpsArray &a, int value, int index)
{
    if (index < 0 || index >= a.capacity)
        return -1;
    if (static_cast<size_t>(index) >= a.data.size())
        a.data.resize(static_cast<size_t>(index) + 1, 0);
    a.data[static_cast<size_t>(index)] = value;
    return index;
}

// Right and Bottom are exclusive edges: Left 10 and Right 20 make a width of 10.
int RectWidth(const psRect &r) { return r.Right - r.Left; }
int RectHeight(const psRect &r) { return r.Bottom - r.Top; }
QPoint RectCenter(const psRect &r) { return QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2); }

// Turns p about c. Positive angles run counter-clockwise on a screen whose y axis points down: at
// 90 degrees a point to the right of the centre moves above it.
QPoint RotatePoint(QPoint p, QPoint c, double angle)
{
    // Quarter turns are exact; other angles go through the trigonometry.
    const int a = ((static_cast<int>(angle) % 360) + 360) % 360;
    const int dx = p.x() - c.x(), dy = p.y() - c.y();
    // The cast above drops any fraction, so without the floor test 90.5 would be taken for a
    // quarter turn. Negative angles are already normalised: -90 has become 270 and falls to the
    // default case.
    if (angle == std::floor(angle) && a % 90 == 0) {
        switch (a) {
        case 0: return p;
        case 90: return QPoint(c.x() + dy, c.y() - dx);
        case 180: return QPoint(c.x() - dx, c.y() - dy);
        default: return QPoint(c.x() - dy, c.y() + dx);
        }
    }
    const long double t = static_cast<long double>(angle) * 3.14159265358979323846L / 180.0L;
    const long double x = dx * std::cos(t) + dy * std::sin(t);
    const long double y = -dx * std::sin(t) + dy * std::cos(t);
    return QPoint(c.x() + static_cast<int>(Round(x)), c.y() + static_cast<int>(Round(y)));
}

// With clearPen the shape is filled with the current brush and has no outline; otherwise it is
// outlined with a solid pen and left unfilled.
void RotatedRect(QPainter &painter, const psRect &r, QPoint c, bool clearPen, double angle)
{
    QPolygon poly;
    // The corners go round the rectangle in order; any other order would make the polygon cross
    // itself.
    poly << RotatePoint(QPoint(r.Left, r.Top), c, angle) << RotatePoint(QPoint(r.Right, r.Top), c, angle)
         << RotatePoint(QPoint(r.Right, r.Bottom), c, angle) << RotatePoint(QPoint(r.Left, r.Bottom), c, angle);
    painter.save();
    if (clearPen) {
        // A quarter-turned rectangle stays a rectangle: fill exactly its pixels.
        const QRect box = poly.boundingRect();
        // For a 10 by 4 rectangle the bounding box measures 11 by 5, so taking one off each side
        // restores the intended size. The remainder test also holds for negative quarter turns.
        if (angle == std::floor(angle) && static_cast<int>(angle) % 90 == 0) {
            // boundingRect of integer corners is inclusive; the fill is not.
            painter.fillRect(QRect(box.left(), box.top(), box.width() - 1, box.height() - 1), painter.brush());
        } else {
            painter.setPen(Qt::NoPen);
            painter.drawPolygon(poly);
        }
    } else {
        painter.setBrush(Qt::NoBrush);
        QPen pen = painter.pen();
        pen.setStyle(Qt::SolidLine);
        painter.setPen(pen);
        painter.drawPolygon(poly);
    }
    painter.restore();
}

// Only adjusts the character width; the angle is ignored, because RotatedTextOut turns the painter
// instead. A width of 0 or less keeps the font's own proportions.
QFont CreateRotatedFont(const QFont &font, double /*angle*/, int width)
{
    QFont f(font);
    if (width > 0) {
        const int avg = QFontMetrics(font).averageCharWidth();
        // Guards the division. The stretch is a percentage: a wanted width of 12 against an
        // average of 8 gives 150. The bounds are the range QFont accepts.
        if (avg > 0)
            f.setStretch(qBound(1, width * 100 / avg, 4000));
    }
    return f;
}

// x and y name the top left corner of the unrotated text. That corner is turned about c first and
// then becomes the origin, so the text turns around its own corner and still lines up with shapes
// drawn by RotatedRect.
void RotatedTextOut(QPainter &painter, int x, int y, const QString &text, double angle, QPoint c, TColor brushColor)
{
    const QPoint p = RotatePoint(QPoint(x, y), c, angle);
    painter.save();
    painter.translate(p);
    // Qt rotates clockwise for positive angles, the opposite of RotatePoint, hence the minus sign.
    painter.rotate(-angle);
    const QFontMetrics fm(painter.font());
    // The background has to be painted before the text or it would cover it.
    if (brushColor != clNone)
        painter.fillRect(QRect(0, 0, fm.horizontalAdvance(text), fm.height()), TColorToQColor(brushColor));
    // drawText expects the baseline, so the ascent moves the text down from its top edge.
    painter.drawText(QPoint(0, fm.ascent()), text);
    painter.restore();
}

// Measures with the painter's current font, so set the font first. An empty list gives 0.
int MaxTextWidth(QPainter &painter, const QStringList &lines)
{
    int w = 0;
    const QFontMetrics fm(painter.font());
    for (const QString &l : lines)
        w = std::max(w, fm.horizontalAdvance(l));
    return w;
}

// These tests accept ASCII only. QChar::isDigit would also admit digits of other scripts, for
// which DigitValue's subtraction of 48 gives no usable result.
bool IsDigitChar(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }
bool IsUpperChar(QChar c) { return c >= QLatin1Char('A') && c <= QLatin1Char('Z'); }
bool IsLowerChar(QChar c) { return c >= QLatin1Char('a') && c <= QLatin1Char('z'); }
bool IsControlChar(QChar c) { return c.unicode() < 32; }

// An empty string counts as all digits, so a caller that needs at least one digit must check the
// length as well.
bool IsAllDigits(const QString &s)
{
    for (QChar c : s)
        if (!IsDigitChar(c))
            return false;
    return true;
}

// Does no check of its own; the character must already be known to be a digit.
int DigitValue(QChar c) { return c.unicode() - 48; }

int HexDigitValue(QChar c)
{
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9') return u - '0';
    if (u >= 'A' && u <= 'F') return u - 'A' + 10;
    if (u >= 'a' && u <= 'f') return u - 'a' + 10;
    return -1;
}

// pos counts from 1: for "A123B" and position 2 the result is 3. A position outside the string
// gives 0.
int CountDigitsAt(const QString &s, int pos)
{
    int n = 0;
    for (int i = pos - 1; i >= 0 && i < s.size() && IsDigitChar(s[i]); ++i)
        ++n;
    return n;
}

QString OnlyDigits(const QString &s)
{
    QString r;
    for (QChar c : s)
        if (IsDigitChar(c))
            r += c;
    return r;
}

QString BoolToYesNo(bool b) { return b ? QStringLiteral("Yes") : QStringLiteral("No"); }

std::string IntToBin(int value, int n)
{
    std::string s;
    AppendBits(s, value, n);
    return s;
}

// Writes the lowest n bits, highest first, and drops the rest: value 5 with n 4 gives 0101, value
// 9 with n 3 gives 001. The unsigned cast gives negative values their two's complement bits. n
// must not exceed the width of an int, and 0 appends nothing.
void AppendBits(std::string &bits, int value, int n)
{
    for (int i = n - 1; i >= 0; --i)
        bits.push_back(((static_cast<unsigned>(value) >> i) & 1u) ? '1' : '0');
}

// Reads bits from a 1-based start: "0110" with start 2 and n 2 gives 3. An n of 0 means up to the
// end, and a start outside the string gives 0.
int BinToInt(const std::string &s, int start, int n)
{
    const int from = start - 1;
    if (from < 0 || from >= static_cast<int>(s.size()))
        return 0;
    int len = n == 0 ? static_cast<int>(s.size()) : n;
    // Trims the length to what is left, so a field cut short by the end of the string is read as a
    // smaller number.
    len = std::min(len, static_cast<int>(s.size()) - from);
    int v = 0;
    for (int i = 0; i < len; ++i)
        v = (v << 1) | (s[static_cast<size_t>(from + i)] == '1' ? 1 : 0);
    return v;
}

std::string ByteToBin(int b) { return IntToBin(b & 0xFF, 8); }

// The separator follows the last character too: "AB" with "-" gives "A-B-".
QString InsertAfterEach(const QString &s, const QString &sep)
{
    QString r;
    for (QChar c : s) {
        r += c;
        r += sep;
    }
    return r;
}

// Pads on the left but never cuts: 7 at width 3 with "0" gives "007", and 1234 keeps its four
// digits.
QString FormatIntPadded(int value, int width, QChar pad) { return QString::number(value).rightJustified(width, pad); }

int DigitSumMod(const QString &s, int m)
{
    int sum = 0;
    for (QChar c : s)
        sum += c.unicode() - 48;
    // An m of 0 asks for the plain sum. Characters below "0" contribute negative amounts, and the
    // second remainder brings the result back into 0 to m - 1.
    return m == 0 ? sum : ((sum % m) + m) % m;
}

// The digits are unweighted: "123" sums to 6 and gives "4". The outer remainder turns 10 into 0
// when the sum is already a multiple of ten.
QChar Mod10CheckChar(const QString &s) { return QChar('0' + (10 - DigitSumMod(s, 10)) % 10); }

// Weighted sum over the character codes themselves, so s must hold symbol values stored as
// characters. The first two characters both have weight 1, then 2, 3 and so on: values 104, 1, 2
// give 104 + 1 + 4 = 109, which leaves 6.
int Mod103Sum(const QString &s)
{
    if (s.isEmpty())
        return 0;
    long long sum = s[0].unicode();
    for (int i = 2; i <= s.size(); ++i)
        sum += static_cast<long long>(i - 1) * s[i - 1].unicode();
    return static_cast<int>(sum % 103);
}

std::string TextToUtf8Bytes(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    // The limit counts UTF-8 bytes and not characters. Longer text gives an empty string, the same
    // result as empty input.
    if (utf8.size() > 10000)
        return std::string();
    return std::string(utf8.constData(), static_cast<size_t>(utf8.size()));
}

// Rescales a bar string in which the length of each run is the element width, 1 for narrow and 2
// for wide. At 2.5 the widths become 2 and 5, so they stay whole numbers; the remaining ratio uses
// 1 and 3. "1101" becomes "111110011" at ra25 and "11101" at the latter.
QString ApplyRatio(const QString &bars, TpsRatio ratio)
{
    if (ratio == ra20)
        return bars;
    QString out;
    int i = 0;
    while (i < bars.size()) {
        int j = i;
        while (j < bars.size() && bars[j] == bars[i])
            ++j;
        const int run = j - i;
        // Runs of three or more belong to symbologies with more than two widths, for which a
        // wide-to-narrow ratio has no meaning.
        if (run > 2)
            throw psException(QStringLiteral("Not possible use ratio for selected symbology"));
        const int len = ratio == ra25 ? (run == 1 ? 2 : 5) : (run == 1 ? 1 : 3);
        out += QString(len, bars[i]);
        i = j;
    }
    return out;
}

namespace {

// Indexed by the ordinal of TpsBarcodeSymbology, as is kNames below. A new symbology must go in at
// the same place in both, and the numeric ranges in SymbologyInfo shift with it.
const char *const kEnumNames[psSymbologyCount] = {
    "bcNone", "bcEan8", "bcEan13", "bcCodabar", "bcCode39Standard", "bcCode39Full", "bcCode93Standard",
    "bcCode93Full", "bcCode128", "bcABCCodabar", "bc25Datalogic", "bc25Interleaved", "bc25Matrix",
    "bc25Industrial", "bc25IATA", "bc25Invert", "bcITF", "bcISBN", "bcISSN", "bcISMN", "bcUPCA", "bcUPCE0",
    "bcUPCE1", "bcUPCShipping", "bcSCC14", "bcJAN8", "bcJAN13", "bcMSIPlessey", "bcPostNet", "bcPlanet",
    "bcRoyalMail", "bc4State", "bcDutch4StatePostal", "bcSwissPostal", "bcSingapore4StatePostalCode",
    "bcPostBar", "bcPostbarCPC4State", "bcOPC", "bcUccEan128", "bc25Coop", "bcCode11", "bcPZN", "bcPDF417",
    "bcCodablockF", "bcSSCC", "bcSISAC", "bcCode16K", "bcCodabarMonarch", "bcFim", "bcTelepen",
    "bcIntelligentMail", "bcAustraliaPost", "bcDataMatrix", "bcQRCode", "bcAztec"};

const char *const kNames[psSymbologyCount] = {
    "Undefined symbology", "EAN 8", "EAN 13", "Codabar", "Code 39 Standard", "Code 39 Extended",
    "Code 93 Standard", "Code 93 Extended", "Code 128", "AbcCodabar", "2/5 Datalogic", "2/5 Interleaved (ITF)",
    "2/5 Matrix ", "2/5 Industrial", "2/5 IATA", "2/5 INVERT", "ITF", "ISBN (Bookland)", "ISSN", "ISMN", "UPC-A",
    "UPC-E0", "UPC-E1", "UPC-Shipping", "SCC-14", "JAN8", "JAN13", "MSI/Plessey", "PostNet", "Planet",
    "Royal Mail Barcode", "4 State barcode", "Dutch 4-State Postal", "SwissPostal",
    "Singapore Post 4-State Mail Code", "PostBar", "CPC 4-state", "OPC", "UCC/EAN 128", "2/5 Coop", "Code 11",
    "PZN", "PDF417", "CodabarF", "SSCC", "SISAC", "Code16K", "Codabar Monarch", "FIM", "Telepen",
    "InteligentMail barcode", "Australia Post Barcode", "DataMatrix", "QR Code", "Aztec code"};

// Indexed by the ordinal of TpsSymbolType; the upper bound of 7 in SymbolTypeEnumName belongs to
// this list.
const char *const kSymbolTypeNames[] = {"stUnknown", "stLinear",  "stPostalCode", "stStacked",
                                        "stComposite", "stMatrix", "st3DCode",    "stColorCode"};

// The sample text a 2D symbology starts with when it is chosen.
const char *const kMatrixSample = "Plakato 8 2D barcode";

struct PrefixRange {
    int from, to;
    const char *country;
};

// Both ends of a range are included and the ranges do not overlap. Prefixes in the gaps, such as
// 131 to 199, have no entry and yield an empty string.
const PrefixRange kPrefixes[] = {
    {0, 130, "U.S.A. & Canada"}, {200, 290, "In-store numbers"}, {300, 370, "France"}, {380, 380, "Bulgaria"},
    {383, 383, "Slovenia"}, {385, 385, "Croatia"}, {387, 387, "Bosnia-Herzegovina"}, {400, 440, "Germany"},
    {450, 459, "Japan"}, {460, 469, "Russian Federation"}, {471, 471, "Taiwan"}, {474, 474, "Estonia"},
    {475, 475, "Latvia"}, {477, 477, "Lithuania"}, {479, 479, "Sri Lanka"}, {480, 480, "Philippines"},
    {482, 482, "Ukraine"}, {484, 484, "Moldova"}, {485, 485, "Armenia"}, {486, 486, "Georgia"},
    {487, 487, "Kazakhstan"}, {489, 489, "Hong Kong"}, {490, 491, "Japan"}, {500, 509, "U.K."},
    {520, 520, "Greece"}, {528, 528, "Lebanon"}, {529, 529, "Cyprus"}, {531, 531, "Macedonia"},
    {535, 535, "Malta"}, {539, 539, "Ireland"}, {540, 549, "Belgium & Luxembourg"}, {560, 560, "Portugal"},
    {569, 569, "Iceland"}, {570, 579, "Denmark"}, {590, 590, "Poland"}, {594, 594, "Rumania"},
    {599, 599, "Hungary"}, {600, 601, "South Africa"}, {609, 609, "Mauritius"}, {611, 611, "Maroc"},
    {613, 613, "Algeria"}, {619, 619, "Tunisia"}, {622, 622, "Egypt"}, {626, 626, "Iran"},
    {640, 649, "Finland"}, {690, 692, "China"}, {700, 709, "Norge"}, {729, 729, "Israel"},
    {730, 739, "Sweden"}, {740, 745, "Guatemala, El Salvador, Honduras, Nicaragua, Costa Rica, Panama"},
    {746, 746, "Republica Dominica"}, {750, 750, "Mexico"}, {759, 759, "Venezuela"}, {760, 769, "Suisse"},
    {770, 770, "Colombia"}, {773, 773, "Uruguay"}, {775, 775, "Peru"}, {777, 777, "Bolivia"},
    {779, 779, "Argentina"}, {780, 780, "Chile"}, {784, 784, "Paraguay"}, {786, 786, "Ecuador"},
    {789, 789, "Brazil"}, {800, 830, "Italy"}, {840, 849, "Spain"}, {850, 850, "Cuba"}, {858, 858, "Slovakia"},
    {859, 859, "Chech"}, {860, 860, "Yugoslavia"}, {869, 869, "Turkey"}, {870, 879, "Nederland"},
    {880, 880, "South Corea"}, {885, 885, "Thailand"}, {888, 888, "Singapore"}, {890, 890, "India"},
    {893, 893, "Vietnam"}, {899, 899, "Indonesia"}, {900, 919, "Austria"}, {930, 939, "Australia"},
    {940, 949, "New Zealand"}, {955, 955, "Malaysia"}, {977, 977, "Periodicals"}, {978, 979, "Books"},
    {980, 980, "Refund receipts"}, {990, 999, "Coupons"}};

} // namespace

void SymbologyInfo(TpsBarcodeSymbology symbology, const QString &code, TpsBarCodeInfo &info)
{
    // Starts from a blank record so that nothing from an earlier symbology survives in fields not
    // set below.
    info = TpsBarCodeInfo();
    const int o = static_cast<int>(symbology);
    info.SelectedSymbology = symbology;
    info.Length = 0;
    info.Chars = QStringLiteral("0123456789");
    info.EnabledAdd = false;
    info.Supported = true;
    info.SymbolType = stLinear;
    // The ranges here and below are positions in the name tables: 10 to 13 are four of the 2/5
    // codes, 39 is 2/5 Coop and 40 is Code 11.
    info.VariableRatio = (o >= 10 && o <= 13) || o == 39 || o == 40;
    if ((o >= 28 && o <= 33) || (o >= 48 && o <= 51))
        info.SymbolType = stPostalCode;
    else if (o == 42 || o == 43 || o == 46)
        info.SymbolType = stStacked;
    else if (o >= 52 && o <= 54)
        info.SymbolType = stMatrix;
    if (o >= 20 && o <= 23)
        info.Country = QStringLiteral("USA");
    if (o >= 0 && o < psSymbologyCount)
        info.Name = QString::fromLatin1(kNames[o]);
    switch (symbology) {
    case bcEan13:
        info.InitValue = QStringLiteral("9771210107001");
        // The only place where code is used; for other symbologies its content has no effect.
        info.CodeContry = CountryOfPrefix(code);
        break;
    case bcDataMatrix:
        info.Chars.clear();
        info.InitValue = QString::fromLatin1(kMatrixSample);
        break;
    case bcQRCode:
        info.Chars.clear();
        info.LongName = QStringLiteral("QR code, Code QR, Quick Response code, Micro QR code");
        info.InitValue = QString::fromLatin1(kMatrixSample);
        break;
    case bcSCC14: case bcMSIPlessey: case bcSwissPostal: case bcPostbarCPC4State: case bcCodablockF:
    case bcSSCC: case bcSISAC: case bcCode16K: case bcCodabarMonarch: case bcAztec:
        info.Supported = false;
        break;
    default:
        break;
    }
    // Runs after the switch so that a long name set there is kept and the rest fall back to Name.
    if (info.LongName.isEmpty())
        info.LongName = info.Name;
}

// The kind numbers are part of the interface and have gaps; a number without a case gives an empty
// string.
QString SymbologyInfoText(const TpsBarCodeInfo &info, int kind)
{
    switch (kind) {
    case 1: return info.Name;
    case 2: return info.LongName.isEmpty() ? info.Name : info.LongName;
    case 3: return SymbologyEnumName(info.SelectedSymbology);
    case 4: return info.InitValue;
    case 8: return QString::number(info.Year);
    case 9: return info.Country;
    case 11: return BoolToYesNo(info.AutoCaption);
    case 13: return SymbolTypeEnumName(info.SymbolType);
    case 14: return info.Prefix;
    case 15: return info.Suffix;
    default: return QString();
    }
}

QString SymbologyEnumName(TpsBarcodeSymbology symbology)
{
    const int o = static_cast<int>(symbology);
    return o >= 0 && o < psSymbologyCount ? QString::fromLatin1(kEnumNames[o]) : QString();
}

QString SymbolTypeEnumName(TpsSymbolType type)
{
    const int o = static_cast<int>(type);
    return o >= 0 && o <= 7 ? QString::fromLatin1(kSymbolTypeNames[o]) : QString();
}

// Looks up the first three digits, so "9771210107001" gives "Periodicals". Shorter codes give an
// empty string.
QString CountryOfPrefix(const QString &code)
{
    bool ok = false;
    const int prefix = code.left(3).toInt(&ok);
    // toInt also accepts a sign or surrounding spaces, so "+12" would convert; the digit test
    // rules that out.
    if (!ok || code.size() < 3 || !IsAllDigits(code.left(3)))
        return QString();
    for (const PrefixRange &r : kPrefixes)
        if (prefix >= r.from && prefix <= r.to)
            return QString::fromLatin1(r.country);
    return QString();
}

} // namespace pskit
