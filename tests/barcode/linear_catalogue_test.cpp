// The symbology catalogue, the check-digit completion, the validation rules and
// their error texts, and the control's property writes.
#include "EanKod.h"

#include <gtest/gtest.h>

namespace {

using T = TTypBarCode;

// These sets are compared with TBarCodeInfo::Chars as whole strings, so the order of the
// characters counts as much as which ones are present.
const QString kDigits = QStringLiteral("0123456789");
const QString kHex = QStringLiteral("0123456789ABCDEF");
// The letters A to D belong to the set because they frame the code as start and stop. Membership
// alone therefore doesn't make a Codabar code valid: "A01B23A" uses only these characters and
// still fails in ErrorCodesAndTexts on its inner B.
const QString kCodabar = QStringLiteral("0123456789-$:/.+ABCD");
// Order matters beyond this comparison, because Next counts through the set: A follows 9, and % is
// the last character before the count returns to 0. The asterisk is listed here although
// CheckBarCode refuses it inside a Code 39 Standard code.
const QString kCode39 = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. *$/+%");
const QString kCode93 = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%&\"()");
const QString kCode11 = QStringLiteral("0123456789-");

// Builds the printable ASCII range, 0x20 (space) to 0x7E (tilde), both ends included, which makes
// 95 characters. The full ASCII symbologies share it.
QString Ascii95()
{
    QString s;
    for (int c = 0x20; c <= 0x7E; ++c)
        s += QChar(c);
    return s;
}

// Expected catalogue texts for one symbology. The row holds no ordinal of its own: its index in
// the array is the ordinal passed to FillBarCodeInfo, so rows can't be reordered or inserted
// freely.
struct CatalogueRow {
    const char *name;
    const char *longName;
    const char *initValue;
    QString chars;
};

TEST(LinearCatalogue, EveryRowAsStored)
{
    const QString ascii95 = Ascii95();
    // The array takes its size from kBarcodeTypeCount. Surplus rows fail to compile, but a missing
    // row is silently filled with null pointers and shows up only when the comparisons below run.
    // Spacing inside the strings is significant, such as the trailing blank in "2/5 Matrix ".
    const CatalogueRow rows[kBarcodeTypeCount] = {
        {"EAN 8", "EAN 8 (2 or 5 digit supplement)", "1234567", kDigits},
        {"EAN 13", "EAN 13 (2 or 5 digit supplement)", "9771210107001", kDigits},
        {"Codabar", "Codabar (Monarch, NW-7, USD-4, 2 of 7 code)", "A0123+-$/:68A", kCodabar},
        {"Code 39 Standard", "Code 39 Standard", "MORVA", kCode39},
        {"Code 39 Extended", "Code 39 Extended", "Lumitra", ascii95 + QChar(0x80)},
        {"Code 93 Standard", "Code 93 Standard", "MORVA", kCode93},
        {"Code 93 Extended", "Code 93 Extended", "Lumitra", ascii95},
        {"Code 128", "Code 128", "Lumitra", ascii95},
        {"AbcCodabar", "AbcCodabar", "ABCCBA", kCodabar + QLatin1Char(' ')},
        {"2/5 Datalogic", "2/5 Datalogic, Code25, 2 of 5", "123456", kDigits},
        {"2/5 Interleaved (ITF)", "Code25, 2 of 5, ITF", "123456", kDigits},
        {"2/5 Matrix ", "Code25, 2/5 Matrix", "123456", kDigits},
        {"2/5 Industrial", "Code25, 2/5 Industrial", "123456", kDigits},
        {"2/5 IATA", "Code25, 2/5 IATA", "123456", kDigits},
        {"2/5 INVERT", "Code25, 2/5 INVERT", "123456", kDigits},
        {"ITF", "ITF6, ITF14 (SSC14), ITF16", "0977121010700", kDigits},
        {"ISBN (Bookland)", "ISBN (International Standard Book Number)", "978-89-5674-316-5", kDigits},
        {"ISSN", "ISSN (International Standard Serial Number)", "1227-116", kDigits},
        {"ISMN", "ISMN (International Standard Music Number)", "80-7226-102-9", kDigits},
        {"UPC-A", "UPC-A (with or without supplements)", "01234567890", kDigits},
        {"UPC-E0", "UPC-E0 (with or without supplements)", "0123456", kDigits},
        {"UPC-E1", "UPC-E1 (with or without supplements)", "0123456", kDigits},
        {"UPC-Shipping", "UPC-Shipping", "1234567890123", kDigits},
        {"JAN8", "Japanese version of  EAN 8", "49123456", kDigits},
        {"JAN13", "Japanese version of  EAN 13", "491234567890", kDigits},
        {"MSI/Plessey", "MSI/Plessey (Modified)", "", kHex},
        {"PostNet", "PostNet (ZIP, ZIP+4, DPBC)", "123456789", kHex},
        {"OPC", "OPC (Optical Industry Association)", "1234567897", kHex},
        {"UCC/EAN 128", "UCC/EAN 128", "EAN 128", ascii95},
        {"2/5 Coop", "Code25, 2/5 Matrix", "123456", kDigits},
        {"Code 11", "Code 11 (USD-8)", "123456", kCode11},
        {"PZN", "Pharma-Zentral-Nummer", "123456", kDigits},
    };
    for (int i = 0; i < kBarcodeTypeCount; ++i) {
        SCOPED_TRACE(i);
        // A fresh record for each ordinal keeps values of the previous row from hiding a field
        // that FillBarCodeInfo left unwritten.
        TBarCodeInfo info;
        FillBarCodeInfo(i, info);
        EXPECT_EQ(info.Name, QLatin1String(rows[i].name));
        EXPECT_EQ(info.LongName, QLatin1String(rows[i].longName));
        EXPECT_EQ(info.InitValue, QLatin1String(rows[i].initValue));
        EXPECT_EQ(info.Chars, rows[i].chars);
        // Automatic captions are off in every row. CaptionsAssignAndAutoCaption depends on this
        // when a change of type switches the caption's automatic text off again.
        EXPECT_FALSE(info.AutoCaption);
        EXPECT_EQ(info.Length, 0);
    }
}

// Checks the remaining columns on a sample of ordinals rather than on the full catalogue. A year
// of 0 and an empty country are expected values too, and are compared like the others.
TEST(LinearCatalogue, DescriptiveColumns)
{
    // Unlike CatalogueRow, this row carries its ordinal explicitly, because the sample skips
    // entries.
    struct Row {
        int ord;
        T parent;
        int year;
        const char *country;
        bool enabledAdd;
        double width;
    };
    const Row rows[] = {
        {0, T::bcEan13, 1977, "EU", true, 2.5},          {2, T::bcCodabar, 1972, "", false, 4.0},
        {4, T::bcCode39Standard, 1974, "", false, 4.0}, {6, T::bcEan13, 1974, "", false, 4.0},
        {11, T::bc25Datalogic, 1968, "", false, 4.0},   {15, T::bc25Interleaved, 0, "", false, 3.0},
        {22, T::bc25Interleaved, 0, "", true, 2.5},     {25, T::bcEan13, 0, "USA", false, 2.5},
        {27, T::bcEan13, 0, "USA", false, 6.0},         {29, T::bc25Matrix, 0, "", false, 4.0},
        {31, T::bcCode39Standard, 0, "", false, 4.0},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.ord);
        TBarCodeInfo info;
        FillBarCodeInfo(r.ord, info);
        EXPECT_EQ(info.ParentCode, r.parent);
        EXPECT_EQ(info.Year, r.year);
        EXPECT_EQ(info.Country, QLatin1String(r.country));
        EXPECT_EQ(info.EnabledAdd, r.enabledAdd);
        EXPECT_DOUBLE_EQ(info.OptCharWidthMM, r.width);
    }
    // Code 11 leaves the family as the caller had it; an ordinal past the end changes nothing.
    TBarCodeInfo info;
    // The family is seeded before the call, so finding bcPZN afterwards shows that ordinal 30
    // didn't write the field.
    info.ParentCode = T::bcPZN;
    FillBarCodeInfo(30, info);
    EXPECT_EQ(info.ParentCode, T::bcPZN);
    EXPECT_EQ(info.Name, QLatin1String("Code 11"));
    // Valid ordinals run from 0 to 31, so 32 is the first one past the end. The record still holds
    // Code 11 from the previous call, which makes an unwanted write visible in its name.
    FillBarCodeInfo(32, info);
    FillBarCodeInfo(255, info);
    EXPECT_EQ(info.Name, QLatin1String("Code 11"));
}

TEST(LinearCatalogue, ListsNamesAndCharacterSets)
{
    // The leftover entry shows that AddTypesToList replaces the contents: appending would give 33
    // entries instead of 32. The second call below reuses the filled list for the same reason.
    QStringList list{QStringLiteral("old")};
    TCustomEAN::AddTypesToList(list, btText);
    ASSERT_EQ(list.size(), 32);
    EXPECT_EQ(list.first(), QLatin1String("EAN 8"));
    EXPECT_EQ(list.at(11), QLatin1String("2/5 Matrix "));
    EXPECT_EQ(list.last(), QLatin1String("PZN"));
    // With btSymbol the list holds the enumerator names instead of the catalogue names, in the
    // same order.
    TCustomEAN::AddTypesToList(list, btSymbol);
    ASSERT_EQ(list.size(), 32);
    EXPECT_EQ(list.first(), QLatin1String("bcEan8"));
    EXPECT_EQ(list.last(), QLatin1String("bcPZN"));

    TEan ean;
    // Casting the bare ordinal ties the order of the TTypBarCode enumerators to the catalogue
    // rows, where index 22 is UPC-Shipping. Moving an enumerator would break this link.
    ean.SetTypBarCode(static_cast<T>(22));
    EXPECT_EQ(ean.BarcodeTypeName(), QLatin1String("bcUPCShipping"));
    ean.SetTypBarCode(T::bcCode39Full);
    // The 96 characters are the 95 printable ASCII ones plus the extra 0x80 that the Code 39
    // Extended row adds.
    EXPECT_EQ(ean.SetOfChars().size(), 96);
    EXPECT_TRUE(ean.SetOfChars().contains(QLatin1Char('s')));
    // The setter has no effect: the set follows from the symbology, so its size stays 96.
    ean.SetSetOfChars(QStringLiteral("ignored"));
    EXPECT_EQ(ean.SetOfChars().size(), 96);
    ean.SetTypBarCode(T::bcCode11);
    // The visible form puts a blank after each character, the last one included, hence the blank
    // before the closing quote.
    EXPECT_EQ(ean.GetSetOfCharsVisible(), QLatin1String("0 1 2 3 4 5 6 7 8 9 - "));
    ean.SetTypBarCode(T::bcMSIPlessey);
    // Choosing a type loads the catalogue's initial value as the code, and the MSI/Plessey row has
    // an empty one.
    EXPECT_TRUE(ean.BarCode().isEmpty());
}

// One code as typed and the form in which the control must store it. An equal pair means that the
// input has to pass through unchanged.
struct CompletionCase {
    T typ;
    const char *input;
    const char *completed;
};

TEST(LinearCompletion, WritesCheckDigitsWhenTheCodeIsSet)
{
    // For EAN 13, the weights 1 and 3 alternate over 977121010700 and sum to 69, so 1 completes it
    // to 70; a wrong last digit is replaced. JAN codes not starting with 45 or 49 get their first
    // two digits overwritten with 49. ISSN gains its check character and then "00". PZN weights
    // its six digits 2 to 7: 123456 gives 112, and 112 mod 11 is 2, while 100009 gives 65,
    // remainder 10, which is stored as the character after 9, a colon.
    const CompletionCase cases[] = {
        {T::bcEan13, "977121010700", "9771210107001"},
        {T::bcEan13, "9771210107009", "9771210107001"},
        {T::bcEan13, "978895674316X", "9788956743165"},
        {T::bcEan13, "9771210107009 12", "9771210107001 12"},
        {T::bcEan8, "1234567", "12345670"},
        {T::bcJAN13, "1234567890128", "4934567890124"},
        {T::bcJAN13, "4512345678901", "4512345678906"},
        {T::bcJAN8, "1234567", "49345674"},
        {T::bcUPCA, "01234567890", "012345678905"},
        {T::bcUPCE0, "123456", "01234565"},
        {T::bcUPCE0, "0123456", "01234565"},
        // Number system 1 gives UPC-E1 its own check digit.
        {T::bcUPCE1, "0123456", "01234562"},
        {T::bcISBN, "978-89-5674-316-5", "978-89-5674-316-9"},
        {T::bcISBN, "89-5674-316", "89-5674-316-9"},
        {T::bcISBN, "3-16-148410-0", "3-16-148410-X"},
        {T::bcISSN, "1227-116", "1227-116000"},
        {T::bcISSN, "1227-116 12", "1227-116000 12"},
        {T::bcISSN, "0378-595", "0378-595500"},
        // A check value of 10 is written X.
        {T::bcISSN, "2434-561", "2434-561X00"},
        {T::bcISSN, "1227116", "1227116"},
        {T::bcISMN, "80-7226-102-0", "80-7226-102-9"},
        {T::bcITF, "12345", "123457"},
        {T::bcITF, "0977121010700", "09771210107001"},
        {T::bcITF, "1234567", "1234567"},
        {T::bcUPCShipping, "1234567890123", "12345678901231"},
        {T::bcOPC, "123456789", "1234567897"},
        {T::bcPZN, "123456", "1234562"},
        {T::bcPZN, "1234569", "1234562"},
        {T::bcPZN, "100009", "100009:"},
        {T::bcCode39Standard, "MORVA", "MORVA"},
    };
    for (const CompletionCase &c : cases) {
        TEan ean;
        // The type has to be set before the code, because it selects the completion rule and also
        // loads its own initial code. The completion itself relies on AutoCheckDigit, which is on
        // by default.
        ean.SetTypBarCode(c.typ);
        ean.SetBarCode(QString::fromLatin1(c.input));
        EXPECT_EQ(ean.BarCode(), QLatin1String(c.completed)) << TypBarCodeSymbol(c.typ).toStdString() << " " << c.input;
    }
}

TEST(LinearCompletion, PublishedCheckDigits)
{
    // The three inputs have 11, 12 and 13 digits. Weight 3 falls on the rightmost digit whatever
    // the length: 01234500006 gives 18+5+12+3+6+1 = 45, so the check digit is 5.
    EXPECT_EQ(CheckDigitGS1(QStringLiteral("01234500006")), QLatin1Char('5'));
    EXPECT_EQ(CheckDigitGS1(QStringLiteral("400638133393")), QLatin1Char('1'));
    EXPECT_EQ(CheckDigitGS1(QStringLiteral("0001234560001")), QLatin1Char('2'));
    // Hyphens, even a trailing one, don't count as positions. The nine digits are weighted 10 down
    // to 2: 0-306-40615 sums to 130, which leaves 9 modulo 11, so 2 is needed to reach the next
    // multiple.
    EXPECT_EQ(IsbnCheckChar(QStringLiteral("89-5674-316-")), QLatin1Char('9'));
    EXPECT_EQ(IsbnCheckChar(QStringLiteral("0-306-40615-")), QLatin1Char('2'));
    EXPECT_EQ(IsbnCheckChar(QStringLiteral("3-16-148410-")), QLatin1Char('X'));
    // Weights run from 8 down to 2. For 0378-595 the sum is 160, remainder 6, giving 5; 1227-116
    // sums to 88, an exact multiple of 11, giving 0.
    EXPECT_EQ(IssnCheckDigit(QStringLiteral("0378-595")), QLatin1String("5"));
    EXPECT_EQ(IssnCheckDigit(QStringLiteral("2434-561")), QLatin1String("X"));
    EXPECT_EQ(IssnCheckDigit(QStringLiteral("1227-116")), QLatin1String("0"));
    EXPECT_EQ(LuhnCheckDigit(QStringLiteral("123456789")), QLatin1Char('7'));
    EXPECT_EQ(MsiCheckDigit(QStringLiteral("1234")), QLatin1Char('4'));
    // Odd lengths count from the right, as the standard's modulo 10 does.
    EXPECT_EQ(MsiCheckDigit(QStringLiteral("1234567")), QLatin1Char('4'));
    // Doubling starts at the rightmost digit and the digits of each product are added: 3 becomes
    // 6, 2 stays, 5 becomes 1, 0 stays and 8 becomes 7. The sum 16 needs 4 to reach 20.
    EXPECT_EQ(MsiCheckDigit(QStringLiteral("80523")), QLatin1Char('4'));
}

// One code given to validation with the error it must leave behind. The text is matched whole,
// including its spelling and the character position, which counts from 1.
struct CheckCase {
    T typ;
    const char *code;
    TLastPaintError error;
    const char *text;
};

TEST(LinearCheck, ErrorCodesAndTexts)
{
    using E = TLastPaintError;
    // For ISBN, ISMN and ISSN the reported position ignores hyphens, and for ISBN the 978 prefix
    // as well. In "978-89-5674-316-9x12" ten digits remain before the x, so the text names
    // character 11. In "1227-1160a0" the a is the ninth character once the hyphen is gone.
    const CheckCase cases[] = {
        {T::bcEan13, "9771210107001 1", E::erBarcodeLengthInvalid, "Invalid length of barcode."},
        {T::bcEan13, "9771210107001x12", E::erCharMustBeSpace, "14. char must be space."},
        {T::bcEan13, "97712101070a1", E::erCharOutOfSet, "Unvailable char for this type of barcode.(12.char - a)"},
        {T::bcEan13, "978895674316X", E::erOK, "O.K"},
        {T::bcEan8, "12345670x12", E::erCharMustBeSpace, "9. char must be space."},
        {T::bcUPCA, "012345678905 1234x", E::erCharOutOfSet, "Unvailable char for this type of barcode.(18.char - x)"},
        {T::bcCode39Standard, "abc", E::erCharOutOfSet, "Unvailable char for this type of barcode.(1.char - a)"},
        // The asterisk would read as the stop character.
        {T::bcCode39Standard, "AB*C", E::erCharOutOfSet, "Unvailable char for this type of barcode.(3.char - *)"},
        {T::bcCode39Full, "a*b", E::erOK, "O.K"},
        {T::bcITF, "1234567", E::erBarcodeLengthInvalid, "Invalid length of barcode."},
        {T::bcITF, "123457", E::erOK, "O.K"},
        {T::bc25Interleaved, "123", E::erCountCharMustBeEven, "2of5 Interleaved/ITF - count of digits must be even."},
        {T::bcUPCE1, "11234565", E::erFirstCharMustBeZero, "ITF14 - first char must be 0."},
        {T::bcUPCE0, "0123456", E::erBarcodeLengthInvalid, "Invalid length of barcode."},
        {T::bcCode128, "", E::erEmptyCode, "Empty code."},
        // Codabar framing: start and stop from A-D, none inside.
        {T::bcCodabar, "0123A", E::erCharOutOfSet, "Unvailable char for this type of barcode.(1.char - 0)"},
        {T::bcCodabar, "A0123", E::erCharOutOfSet, "Unvailable char for this type of barcode.(5.char - 3)"},
        {T::bcCodabar, "A01B23A", E::erCharOutOfSet, "Unvailable char for this type of barcode.(4.char - B)"},
        {T::bcCodabar, "A0123+-$/:68A", E::erOK, "O.K"},
        {T::bcPZN, "12345", E::erBarcodeLengthInvalid, "Invalid length of barcode."},
        {T::bcPZN, "100009:", E::erCharOutOfSet, "Unvailable char for this type of barcode.(7.char - :)"},
        {T::bcPostNet, "1234", E::erBarcodeLengthInvalid, "Invalid length of barcode."},
        {T::bcPostNet, "12A45", E::erCharOutOfSet, "Unvailable char for this type of barcode.(3.char - A)"},
        {T::bcOPC, "123456789", E::erBarcodeLengthInvalid, "Invalid length of barcode."},
        {T::bcMSIPlessey, "12345678901234", E::erBarcodeLengthInvalid, "Invalid length of barcode."},
        {T::bcMSIPlessey, "12A4", E::erCharOutOfSet, "Unvailable char for this type of barcode.(3.char - A)"},
        {T::bcISBN, "978-89-5674-316-9x12", E::erCharMustBeSpace, "11. char must be space."},
        {T::bcISBN, "978-89-5674-316", E::erBarcodeLengthInvalid, "Invalid length of barcode."},
        {T::bcISBN, "3-16-148410-X", E::erOK, "O.K"},
        {T::bcISSN, "1227-116", E::erBarcodeLengthInvalid, "Invalid length of barcode."},
        {T::bcISSN, "2434-561X00", E::erOK, "O.K"},
        {T::bcISSN, "1227-1160a0", E::erCharOutOfSet, "Unvailable char for this type of barcode.(9.char - a)"},
        {T::bcISMN, "80-7226-102-9 1x", E::erCharOutOfSet, "Unvailable char for this type of barcode.(13.char - x)"},
        {T::bcUPCShipping, "123456789012", E::erBarcodeLengthInvalid, "Invalid length of barcode."},
        {T::bcCode11, "12-34", E::erOK, "O.K"},
        {T::bcCode93Standard, "abc", E::erCharOutOfSet, "Unvailable char for this type of barcode.(1.char - a)"},
    };
    for (const CheckCase &c : cases) {
        TEan ean;
        ean.SetTypBarCode(c.typ);
        // Passing the code straight to CheckBarCode bypasses the completion done by SetBarCode.
        // That is why a code without its check digit, such as the seven-digit UPC-E0 one, is
        // reported as having the wrong length.
        const bool ok = ean.CheckBarCode(QString::fromLatin1(c.code));
        // The return value and LastPaintError must agree: true goes with erOK and with no other
        // value.
        EXPECT_EQ(ok, c.error == E::erOK) << c.code;
        EXPECT_EQ(ean.LastPaintError(), c.error) << c.code;
        EXPECT_EQ(ean.LastPaintErrorText(), QString::fromLatin1(c.text)) << c.code;
    }
}

TEST(LinearCheck, ValidationNeverChangesTheCode)
{
    TEan ean;
    ean.SetTypBarCode(T::bcEan13);
    ean.SetBarCode(QStringLiteral("9771210107001"));
    // The rejected candidate is only an argument; the code stored in the control has to survive
    // the failed check.
    EXPECT_FALSE(ean.CheckBarCode(QStringLiteral("97712101")));
    EXPECT_EQ(ean.BarCode(), QLatin1String("9771210107001"));
    // An invalid code is stored as it is; only drawing refuses it.
    ean.SetBarCode(QStringLiteral("12AB"));
    EXPECT_EQ(ean.BarCode(), QLatin1String("12AB"));
    // The stored code fails validation, and MinWidth then falls back to 1 instead of a symbol
    // width.
    EXPECT_EQ(ean.MinWidth(), 1);
}

TEST(LinearControl, DefaultsAndPropertyWrites)
{
    TEan ean;
    EXPECT_EQ(ean.TypBarCode(), T::bcEan13);
    EXPECT_EQ(ean.BarCode(), QLatin1String("9771210107001"));
    EXPECT_EQ(ean.Height(), 80);
    EXPECT_EQ(ean.Width(), 103 + 20);
    EXPECT_EQ(ean.Font().Size(), 16);
    EXPECT_EQ(ean.Caption().Font().Size(), 10);
    EXPECT_TRUE(ean.ShowLabels() && ean.StartStopLines() && ean.Ean13AddUp() && ean.FontAutoSize() &&
                ean.AutoCheckDigit() && ean.AutoSize());
    EXPECT_FALSE(ean.Security() || ean.Transparent() || ean.DisableEditor());
    EXPECT_EQ(ean.BackgroundColor(), clWhite);
    EXPECT_EQ(ean.LinesColor(), clBlack);

    // Angles are reduced to whole quarter turns within one revolution: 450 becomes 90, and 135
    // drops to 90. The sign is kept, so -90 isn't turned into 270.
    for (auto [in, stored] : std::initializer_list<std::pair<int, int>>{{450, 90}, {135, 90}, {-90, -90}, {270, 270}, {360, 0}}) {
        TEan e;
        e.SetAngle(in);
        EXPECT_EQ(e.Angle(), stored) << in;
    }

    int typChanges = 0, codeChanges = 0, repaints = 0;
    // The handlers are attached only after the default values were read, so the counters see
    // nothing but the writes that follow.
    ean.OnChangeTypCode = [&](TCustomEAN &) { ++typChanges; };
    ean.OnChangeBarCode = [&](TCustomEAN &) { ++codeChanges; };
    ean.OnInvalidateView = [&] { ++repaints; };
    // Ten pixels are too few for the symbol, so the width check after the type change can pass
    // only if the control widened itself.
    ean.SetBounds(0, 0, 10, 80);
    ean.SetTypBarCode(T::bcUPCE0);
    // The UPC-E0 row supplies 0123456 as the initial code, and completion appends the 5.
    EXPECT_EQ(ean.BarCode(), QLatin1String("01234565"));
    EXPECT_GE(ean.Width(), ean.MinWidth());
    EXPECT_EQ(typChanges, 1);
    // One change of type reports one change of code, although the new code is both loaded and
    // completed.
    EXPECT_EQ(codeChanges, 1);
    EXPECT_GT(repaints, 0);
    repaints = 0;
    ean.SetShowLabels(true); // unchanged: no repaint
    EXPECT_EQ(repaints, 0);
    // Writing the current type again must not raise the event a second time.
    ean.SetTypBarCode(T::bcUPCE0);
    EXPECT_EQ(typChanges, 1);

    // AutoSize widens only when it is switched on.
    ean.SetAutoSize(false);
    ean.SetBounds(0, 0, 5, 80);
    ean.SetTypBarCode(T::bcCode128);
    EXPECT_EQ(ean.Width(), ean.MinWidth()); // choosing a type widens regardless
    // The control is narrowed again while AutoSize is off, so the switch itself has to cause the
    // widening.
    ean.SetBounds(0, 0, 5, 80);
    ean.SetAutoSize(true);
    EXPECT_EQ(ean.Width(), ean.MinWidth());
}

TEST(LinearControl, CaptionsAssignAndAutoCaption)
{
    TEan a;
    a.Caption().SetText(QStringLiteral("위"));
    a.Caption().SetAlignment(taCenter);
    a.CaptionBottom().SetText(QStringLiteral("아래"));
    a.SetTypBarCode(T::bcCode39Standard);
    a.SetBarCode(QStringLiteral("ABC"));
    // Mask positions count from 1: an underscore shows the digit and an X hides it. Positions
    // outside the mask, such as 3, 0 and -1 in the checks below, count as visible.
    a.SetLabelMask(QStringLiteral("_X"));
    a.SetAngle(180);
    a.HorzLines().SetLinesCount(2);
    TEan b;
    // The copy starts from default values, so each setting compared below must have come through
    // Assign.
    b.Assign(a);
    EXPECT_EQ(b.Caption().Text(), QStringLiteral("위"));
    EXPECT_EQ(b.Caption().Alignment(), taCenter);
    EXPECT_EQ(b.CaptionBottom().Text(), QStringLiteral("아래"));
    EXPECT_EQ(b.TypBarCode(), T::bcCode39Standard);
    EXPECT_EQ(b.BarCode(), QLatin1String("ABC"));
    EXPECT_EQ(b.LabelMask(), QLatin1String("_X"));
    EXPECT_EQ(b.Angle(), 180);
    EXPECT_EQ(b.HorzLines().LinesCount(), 2);
    EXPECT_TRUE(b.DigitVisible(1));
    EXPECT_FALSE(b.DigitVisible(2));
    EXPECT_TRUE(b.DigitVisible(3));
    EXPECT_TRUE(b.DigitVisible(0));
    EXPECT_TRUE(b.DigitVisible(-1));

    TEan isbn;
    isbn.SetTypBarCode(T::bcISBN);
    isbn.Caption().SetAutoCaption(true);
    // The text is the type's name followed by the first 13 characters of the code, hyphens
    // included, taken from the initial value that choosing ISBN loaded.
    EXPECT_EQ(isbn.Caption().Text(), QLatin1String("ISBN 978-89-5674-3"));
    EXPECT_TRUE(isbn.Caption().Visible());
    // Choosing a type resets the automatic caption, as every catalogue entry says.
    isbn.SetTypBarCode(T::bcISSN);
    EXPECT_FALSE(isbn.Caption().AutoCaption());
}

TEST(LinearControl, NextCountsInTheCharacterSet)
{
    TEan ean;
    ean.SetTypBarCode(T::bcCode39Standard);
    ean.SetBarCode(QStringLiteral("AB19"));
    // Positions count from 1 with both ends included, so only the last two characters of the four
    // take part in counting.
    ean.SetAutoIncFrom(3);
    ean.SetAutoIncTo(4);
    ean.Next();
    // Counting follows the Code 39 set rather than decimal digits: 9 moves on to A, and nothing is
    // carried to the 1.
    EXPECT_EQ(ean.BarCode(), QLatin1String("AB1A"));
    ean.SetBarCode(QStringLiteral("AB%%"));
    ean.Next();
    // Both characters are the last of the set, so each wraps to 0. The carry out of position 3 is
    // dropped, and AB stays as it was.
    EXPECT_EQ(ean.BarCode(), QLatin1String("AB00"));
}

TEST(LinearControl, DoubleClickOpensTheEditorUnlessDisabled)
{
    // Overrides the virtual method that double-clicking calls, so that the test counts the calls
    // and no editor window opens.
    struct Probe : TEan {
        int opened = 0;
        void ActiveSetupWindow() override { ++opened; }
    } ean;
    ean.DblClick();
    EXPECT_EQ(ean.opened, 1);
    ean.SetDisableEditor(true);
    ean.DblClick();
    EXPECT_EQ(ean.opened, 1);
    int clicks = 0;
    ean.SetDisableEditor(false);
    // A handler takes the place of the editor. Even with the editor enabled again, the click
    // reaches the handler and the count of openings stays at 1.
    ean.OnDblClick = [&](TCustomEAN &) { ++clicks; };
    ean.DblClick();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(ean.opened, 1);
}

} // namespace
