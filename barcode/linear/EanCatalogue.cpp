/*
 * Holds a fixed table of barcode types and answers questions about it: the properties of one type,
 * its symbol name, or the list of all names. The type's integer value is the index into two
 * parallel arrays, one of properties and one of symbol names, so both must keep the same order.
 * Character sets are stored in the table as a small enum and turned into strings only when a
 * type's entry is filled in. The tables are constant and the strings built from them are copied or
 * shared implicitly by QString, so callers cannot alter the catalogue.
 */
#include "EanCatalogue.h"

namespace eanchars {
const char kDigits[] = "0123456789";
const char kCodabar[] = "0123456789-$:/.+ABCD";
const char kCode39[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. *$/+%";
const char kCode93[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%&\"()";
const char kCode11[] = "0123456789-";
} // namespace eanchars

namespace {

// Each value needs its own case in CharsOf; a set added here without one would come out as an
// empty string.
enum CharSet { DIGITS, HEX, CODABAR, ABCCODABAR, CODE39, CODE93, ASCII95, ASCII39, CODE11 };

struct Entry {
    const char *name;
    const char *longName;
    // Sample text for a new symbol. It can hold separators that chars lacks, such as the hyphens
    // of the ISBN sample against DIGITS.
    const char *initValue;
    CharSet chars;
    TTypBarCode parent; // Code 11 has none: see FillBarCodeInfo
    // 0 where the table gives no year, just as country is then often an empty string.
    uint16_t year;
    const char *country;
    bool enabledAdd;
    double optCharWidthMM;
};

// The row is the numeric value of TTypBarCode, so a new type goes at the same position here, in
// the enum and in kSymbols. Too many rows fail to compile, but too few do not: the missing ones
// are filled with zeros and null pointers.
constexpr Entry kCatalogue[kBarcodeTypeCount] = {
    {"EAN 8", "EAN 8 (2 or 5 digit supplement)", "1234567", DIGITS, TTypBarCode::bcEan13, 1977, "EU", true, 2.5},
    {"EAN 13", "EAN 13 (2 or 5 digit supplement)", "9771210107001", DIGITS, TTypBarCode::bcEan13, 1977, "EU", true, 2.5},
    {"Codabar", "Codabar (Monarch, NW-7, USD-4, 2 of 7 code)", "A0123+-$/:68A", CODABAR, TTypBarCode::bcCodabar, 1972, "", false, 4.0},
    {"Code 39 Standard", "Code 39 Standard", "MORVA", CODE39, TTypBarCode::bcCode39Standard, 1972, "", false, 4.0},
    {"Code 39 Extended", "Code 39 Extended", "Lumitra", ASCII39, TTypBarCode::bcCode39Standard, 1974, "", false, 4.0},
    {"Code 93 Standard", "Code 93 Standard", "MORVA", CODE93, TTypBarCode::bcCode93Standard, 1982, "", false, 4.0},
    {"Code 93 Extended", "Code 93 Extended", "Lumitra", ASCII95, TTypBarCode::bcEan13, 1974, "", false, 4.0},
    {"Code 128", "Code 128", "Lumitra", ASCII95, TTypBarCode::bcCode128, 1981, "", false, 4.0},
    {"AbcCodabar", "AbcCodabar", "ABCCBA", ABCCODABAR, TTypBarCode::bcCodabar, 1977, "", false, 4.0},
    {"2/5 Datalogic", "2/5 Datalogic, Code25, 2 of 5", "123456", DIGITS, TTypBarCode::bc25Datalogic, 1968, "", false, 4.0},
    {"2/5 Interleaved (ITF)", "Code25, 2 of 5, ITF", "123456", DIGITS, TTypBarCode::bc25Datalogic, 1972, "", false, 4.0},
    {"2/5 Matrix ", "Code25, 2/5 Matrix", "123456", DIGITS, TTypBarCode::bc25Datalogic, 1968, "", false, 4.0},
    {"2/5 Industrial", "Code25, 2/5 Industrial", "123456", DIGITS, TTypBarCode::bc25Datalogic, 1972, "", false, 4.0},
    {"2/5 IATA", "Code25, 2/5 IATA", "123456", DIGITS, TTypBarCode::bc25Datalogic, 0, "", false, 4.0},
    {"2/5 INVERT", "Code25, 2/5 INVERT", "123456", DIGITS, TTypBarCode::bc25Datalogic, 0, "", false, 4.0},
    {"ITF", "ITF6, ITF14 (SSC14), ITF16", "0977121010700", DIGITS, TTypBarCode::bc25Interleaved, 0, "", false, 3.0},
    {"ISBN (Bookland)", "ISBN (International Standard Book Number)", "978-89-5674-316-5", DIGITS, TTypBarCode::bcEan13, 0, "", true, 2.5},
    {"ISSN", "ISSN (International Standard Serial Number)", "1227-116", DIGITS, TTypBarCode::bcEan13, 0, "", true, 2.5},
    {"ISMN", "ISMN (International Standard Music Number)", "80-7226-102-9", DIGITS, TTypBarCode::bcEan13, 0, "", true, 2.5},
    {"UPC-A", "UPC-A (with or without supplements)", "01234567890", DIGITS, TTypBarCode::bcEan13, 0, "", true, 2.5},
    {"UPC-E0", "UPC-E0 (with or without supplements)", "0123456", DIGITS, TTypBarCode::bcEan13, 0, "", true, 2.5},
    {"UPC-E1", "UPC-E1 (with or without supplements)", "0123456", DIGITS, TTypBarCode::bcEan13, 0, "", true, 2.5},
    {"UPC-Shipping", "UPC-Shipping", "1234567890123", DIGITS, TTypBarCode::bc25Interleaved, 0, "", true, 2.5},
    {"JAN8", "Japanese version of  EAN 8", "49123456", DIGITS, TTypBarCode::bcEan13, 0, "", true, 2.5},
    {"JAN13", "Japanese version of  EAN 13", "491234567890", DIGITS, TTypBarCode::bcEan13, 0, "", true, 2.5},
    {"MSI/Plessey", "MSI/Plessey (Modified)", "", HEX, TTypBarCode::bcEan13, 0, "USA", false, 2.5},
    {"PostNet", "PostNet (ZIP, ZIP+4, DPBC)", "123456789", HEX, TTypBarCode::bcEan13, 0, "USA", false, 6.0},
    {"OPC", "OPC (Optical Industry Association)", "1234567897", HEX, TTypBarCode::bcEan13, 0, "USA", false, 6.0},
    {"UCC/EAN 128", "UCC/EAN 128", "EAN 128", ASCII95, TTypBarCode::bcCode128, 0, "", false, 4.0},
    {"2/5 Coop", "Code25, 2/5 Matrix", "123456", DIGITS, TTypBarCode::bc25Matrix, 0, "", false, 4.0},
    {"Code 11", "Code 11 (USD-8)", "123456", CODE11, TTypBarCode::bcEan8, 0, "", false, 4.0},
    {"PZN", "Pharma-Zentral-Nummer", "123456", DIGITS, TTypBarCode::bcCode39Standard, 0, "", false, 4.0},
};

// Runs in step with kCatalogue: index 10 is "bc25Interleaved" here and "2/5 Interleaved (ITF)"
// there. A swap in one array alone would compile and pair the wrong names.
const char *const kSymbols[kBarcodeTypeCount] = {
    "bcEan8", "bcEan13", "bcCodabar", "bcCode39Standard", "bcCode39Full", "bcCode93Standard", "bcCode93Full",
    "bcCode128", "bcABCCodabar", "bc25Datalogic", "bc25Interleaved", "bc25Matrix", "bc25Industrial", "bc25IATA",
    "bc25Invert", "bcITF", "bcISBN", "bcISSN", "bcISMN", "bcUPCA", "bcUPCE0", "bcUPCE1", "bcUPCShipping", "bcJAN8",
    "bcJAN13", "bcMSIPlessey", "bcPostNet", "bcOPC", "bcEan128", "bc25Coop", "bcCode11", "bcPZN",
};

// Both ends are included, so 0x20 to 0x7E gives 95 characters. The end must stay below 0xFFFF, or
// the ushort counter would wrap to 0 and the loop would never finish.
QString Ascii(ushort from, ushort to)
{
    QString s;
    s.reserve(to - from + 2);
    for (ushort c = from; c <= to; ++c)
        s.append(QChar(c));
    return s;
}

// A symbol asks for its catalogue entry whenever it is laid out, once a
// record in a merge: the printable sets are built once and shared.
const QString &PrintableAscii()
{
    static const QString chars = Ascii(0x20, 0x7E);
    return chars;
}

QString CharsOf(CharSet set)
{
    switch (set) {
    case DIGITS: return QString::fromLatin1(eanchars::kDigits);
    case HEX: return QStringLiteral("0123456789ABCDEF");
    case CODABAR: return QString::fromLatin1(eanchars::kCodabar);
    // The 20 Codabar characters and a space, 21 in all.
    case ABCCODABAR: return QString::fromLatin1(eanchars::kCodabar) + QLatin1Char(' ');
    case CODE39: return QString::fromLatin1(eanchars::kCode39);
    case CODE93: return QString::fromLatin1(eanchars::kCode93);
    case ASCII95: return PrintableAscii();
    case ASCII39: {
        // The + makes a new string, so the shared printable set keeps its 95 characters while this
        // one has 96.
        static const QString chars = PrintableAscii() + QChar(0x80);
        return chars;
    }
    case CODE11: return QString::fromLatin1(eanchars::kCode11);
    }
    // Reached only by a value outside the enum, since every CharSet has a case above.
    return {};
}

} // namespace

// An index out of range leaves info exactly as the caller passed it, with no error reported.
void FillBarCodeInfo(int typ, TBarCodeInfo &info)
{
    if (typ < 0 || typ >= kBarcodeTypeCount)
        return;
    const Entry &e = kCatalogue[typ];
    info.Name = QString::fromLatin1(e.name);
    info.LongName = QString::fromLatin1(e.longName);
    info.InitValue = QString::fromLatin1(e.initValue);
    info.Chars = CharsOf(e.chars);
    // For Code 11 ParentCode keeps whatever info held before, so the bcEan8 in its row is never
    // copied out. A caller reusing one info for several types would still see the previous type's
    // parent.
    if (typ != static_cast<int>(TTypBarCode::bcCode11))
        info.ParentCode = e.parent;
    info.Year = e.year;
    info.Country = QString::fromLatin1(e.country);
    info.EnabledAdd = e.enabledAdd;
    // AutoCaption and Length are the same for every type, yet are set here so that refilling a
    // used info clears its old values.
    info.AutoCaption = false;
    info.OptCharWidthMM = e.optCharWidthMM;
    info.Length = 0;
}

// Starts from a fresh TBarCodeInfo, so what FillBarCodeInfo leaves alone, such as the parent of
// Code 11, has its default value.
TBarCodeInfo BarCodeInfo(TTypBarCode typ)
{
    TBarCodeInfo info;
    FillBarCodeInfo(static_cast<int>(typ), info);
    return info;
}

// The symbol can differ from the display name: index 4 gives "bcCode39Full", while the catalogue
// calls it "Code 39 Extended".
QString TypBarCodeSymbol(TTypBarCode typ)
{
    const int i = static_cast<int>(typ);
    return i < kBarcodeTypeCount ? QString::fromLatin1(kSymbols[i]) : QString();
}

// Entries come in enum order, so a position in the list casts straight back to TTypBarCode;
// sorting the list would break that. Any style other than btText gives the symbols.
QStringList BarcodeTypeList(TBarcodeListStyle style)
{
    QStringList list;
    list.reserve(kBarcodeTypeCount);
    for (int i = 0; i < kBarcodeTypeCount; ++i)
        list << (style == btText ? QString::fromLatin1(kCatalogue[i].name) : QString::fromLatin1(kSymbols[i]));
    return list;
}
