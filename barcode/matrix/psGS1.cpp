/*
 * Holds the table of known application identifiers and turns typed GS1 text into a data stream in
 * which separators are real characters. SolveGS1 picks one of three input notations. The two
 * marker notations only replace characters, while the bracketed one goes through Prepare, which
 * runs Verify over the whole string first and then rebuilds it element by element with GetElement.
 * Both of those find their table row through LocateAI, and the row supplies the length limits and
 * value type for checking, separating and display. Positions reported in the error record count
 * from 1, while the indexes in the code count from 0.
 */
#include "psGS1.h"

#include "psBarcodeOwner.h"

#include <vector>

namespace {

// Plain literals keep the table constant; Items() converts them to TpsGS1Item. An identifier
// ending in X stands for a family whose last digit varies. lmin and lmax count the characters of
// the value alone, without the identifier.
struct Row {
    const char *ai;
    const char *title;
    const char *description;
    TpsAIType type;
    int lmin, lmax;
};

// The order matters where an exact identifier and a family overlap: "90" must stay ahead of "9X",
// because LocateAI returns the first row that fits. The array is sized by psGS1ItemCount, so a row
// added or removed needs the constant changed too. With too many rows the build stops, and with
// too few the rest would be zeroed rows holding null pointers.
const Row kRows[psGS1ItemCount] = {
    {"00", "SSCC", "SSCC (Serial Shipping Container Code)", aiInteger, 18, 18},
    {"01", "GTIN", "Global Trade Item Number", aiInteger, 14, 14},
    {"02", "CONTENT", "GTIN of trade items contained in a logistic unit", aiInteger, 14, 14},
    {"10", "BATCH/LOT", "Batch or lot number", aiString, 1, 20},
    {"11", "PROD DATE", "Production date (YYMMDD)", aiDate, 6, 6},
    {"12", "DUE DATE", "Due date (YYMMDD)", aiDate, 6, 6},
    {"13", "PACK DATE", "Packaging date (YYMMDD)", aiDate, 6, 6},
    {"15", "BEST BEFORE", "Best before date (YYMMDD)", aiDate, 6, 6},
    {"17", "USE BY", "Expiration date (YYMMDD)", aiDate, 6, 6},
    {"20", "VARIANT", "Product variant", aiInteger, 2, 2},
    {"21", "SERIAL", "Serial number", aiString, 1, 20},
    {"22", "QTY/DATE/BATCH", "Secondary data fields", aiString, 1, 29},
    {"240", "ADDITIONAL ID", "Additional product identification", aiString, 1, 30},
    {"241", "CUST. PART NO.", "Customer part number", aiString, 1, 30},
    {"242", "MTO VARIANT", "Made-to-order variation number", aiInteger, 1, 6},
    {"250", "SECONDARY SERIAL", "Secondary serial number", aiString, 1, 30},
    {"251", "REF. TO SOURCE", "Reference to source entity", aiString, 1, 30},
    {"253", "DOC. ID", "Global Document Type Identifier", aiString, 13, 30},
    {"254", "GLN EXTENSION", "GLN extension component", aiString, 1, 20},
    {"30", "VAR. COUNT", "Count of items (variable measure trade item)", aiInteger, 1, 8},
    {"310X", "NET WEIGHT (kg)", "Net weight, kilograms", aiFloat, 6, 6},
    {"311X", "LENGTH (m)", "Length or first dimension, metres", aiFloat, 1, 6},
    {"312X", "WIDTH (m)", "Width, diameter or second dimension, metres", aiFloat, 1, 6},
    {"313X", "HEIGHT (m)", "Depth, thickness, height or third dimension, metres", aiFloat, 1, 6},
    {"314X", "AREA (m2)", "Area, square metres", aiFloat, 1, 6},
    {"315X", "NET VOLUME (l)", "Net volume, litres", aiFloat, 1, 6},
    {"316X", "NET VOLUME (m3)", "Net volume, cubic metres", aiFloat, 1, 6},
    {"320X", "NET WEIGHT (lb)", "Net weight, pounds", aiFloat, 6, 6},
    {"321X", "LENGTH (i)", "Length or first dimension, inches", aiFloat, 6, 6},
    {"322X", "LENGTH (f)", "Length or first dimension, feet", aiFloat, 6, 6},
    {"323X", "LENGTH (y)", "Length or first dimension, yards", aiFloat, 6, 6},
    {"324X", "WIDTH (i)", "Width, diameter or second dimension, inches", aiFloat, 6, 6},
    {"325X", "WIDTH (f)", "Width, diameter or second dimension, feet", aiFloat, 6, 6},
    {"326X", "WIDTH (y)", "Width, diameter or second dimension, yards", aiFloat, 6, 6},
    {"327X", "HEIGHT (i)", "Depth, thickness, height or third dimension, inches", aiFloat, 6, 6},
    {"328X", "HEIGHT (f)", "Depth, thickness, height or third dimension, feet", aiFloat, 6, 6},
    {"329X", "HEIGHT (y)", "Depth, thickness, height or third dimension, yards", aiFloat, 6, 6},
    {"330X", "GROSS WEIGHT (kg)", "Logistic weight, kilograms", aiFloat, 6, 6},
    {"331X", "LENGTH (m), log", "Length or first dimension, metres, logistics", aiFloat, 6, 6},
    {"332X", "WIDTH (m), log", "Width, diameter or second dimension, metres, logistics", aiFloat, 6, 6},
    {"333X", "HEIGHT (m), log", "Depth, thickness, height or third dimension, metres, logistics", aiFloat, 6, 6},
    {"334X", "AREA (m2), log", "Area, square metres, logistics", aiFloat, 6, 6},
    {"335X", "VOLUME (l), log", "Logistic volume, litres", aiFloat, 6, 6},
    {"336X", "VOLUME (m3), log", "Logistic volume, cubic metres", aiFloat, 6, 6},
    {"337X", "KG PER m2", "Kilograms per square metre", aiFloat, 6, 6},
    {"340X", "GROSS WEIGHT (lb)", "Logistic weight, pounds", aiFloat, 6, 6},
    {"341X", "LENGTH (i), log", "Length or first dimension, inches, logistics", aiFloat, 6, 6},
    {"342X", "LENGTH (f), log", "Length or first dimension, feet, logistics", aiFloat, 6, 6},
    {"343X", "LENGTH (y), log", "Length or first dimension, yards, logistics", aiFloat, 6, 6},
    {"344X", "WIDTH (i), log", "Width, diameter or second dimension, inches, logistics", aiFloat, 6, 6},
    {"345X", "WIDTH (f), log", "Width, diameter or second dimension, feet, logistics", aiFloat, 6, 6},
    {"346X", "WIDTH (y), log", "Width, diameter or second dimension, yards, logistics", aiFloat, 6, 6},
    {"347X", "HEIGHT (i), log", "Depth, thickness, height or third dimension, inches, logistics", aiFloat, 6, 6},
    {"348X", "HEIGHT (f), log", "Depth, thickness, height or third dimension, feet, logistics", aiFloat, 6, 6},
    {"349X", "HEIGHT (y), log", "Depth, thickness, height or third dimension, yards, logistics", aiFloat, 6, 6},
    {"350X", "AREA (i2)", "Area, square inches", aiFloat, 6, 6},
    {"351X", "AREA (f2)", "Area, square feet", aiFloat, 6, 6},
    {"352X", "AREA (y2)", "Area, square yards", aiFloat, 6, 6},
    {"353X", "AREA (i2), log", "Area, square inches, logistics", aiFloat, 6, 6},
    {"354X", "AREA (f2), log", "Area, square feet, logistics", aiFloat, 6, 6},
    {"355X", "AREA (y2), log", "Area, square yards, logistics", aiFloat, 6, 6},
    {"356X", "NET WEIGHT (t)", "Net weight, troy ounces", aiFloat, 6, 6},
    {"357X", "NET VOLUME (oz)", "Net weight or volume, ounces", aiFloat, 6, 6},
    {"360X", "NET VOLUME (q)", "Net volume, quarts", aiFloat, 6, 6},
    {"361X", "NET VOLUME (g)", "Net volume, gallons", aiFloat, 6, 6},
    {"362X", "VOLUME (q), log", "Logistic volume, quarts", aiFloat, 6, 6},
    {"363X", "VOLUME (g), log", "Logistic volume, gallons", aiFloat, 6, 6},
    {"364X", "VOLUME (i3)", "Net volume, cubic inches", aiFloat, 6, 6},
    {"365X", "VOLUME (f3)", "Net volume, cubic feet", aiFloat, 6, 6},
    {"366X", "VOLUME (y3)", "Net volume, cubic yards", aiFloat, 6, 6},
    {"367X", "VOLUME (i3), log", "Logistic volume, cubic inches", aiFloat, 6, 6},
    {"368X", "VOLUME (f3), log", "Logistic volume, cubic feet", aiFloat, 6, 6},
    {"369X", "VOLUME (y3), log", "Logistic volume, cubic yards", aiFloat, 6, 6},
    {"37", "COUNT", "Count of trade items contained in a logistic unit", aiInteger, 1, 8},
    {"390X", "AMOUNT", "Amount payable, single monetary area", aiFloat, 1, 15},
    {"391X", "AMOUNT", "Amount payable with ISO currency code", aiISO_Currency, 3, 3},
    {"392X", "PRICE", "Amount payable, single monetary area (variable measure)", aiFloat, 1, 15},
    {"393X", "PRICE", "Amount payable with ISO currency code (variable measure)", aiISO_Currency, 3, 3},
    {"400", "ORDER NUMBER", "Customer's purchase order number", aiString, 1, 30},
    {"401", "CONSIGNMENT", "Consignment number", aiString, 1, 30},
    {"402", "SHIPMENT NO.", "Shipment identification number", aiInteger, 17, 17},
    {"403", "ROUTE", "Routing code", aiString, 1, 30},
    {"410", "SHIP TO LOC", "Ship to - deliver to global location number", aiInteger, 13, 13},
    {"411", "BILL TO", "Bill to - invoice to global location number", aiInteger, 13, 13},
    {"412", "PURCHASE FROM", "Purchased from global location number", aiInteger, 13, 13},
    {"413", "SHIP FOR LOC", "Ship for - deliver for - forward to global location number", aiInteger, 13, 13},
    {"414", "LOC NO", "Identification of a physical location", aiInteger, 13, 13},
    {"415", "PAY", "Global location number of the invoicing party", aiInteger, 13, 13},
    {"420", "SHIP TO POST", "Ship to - deliver to postal code within a single postal authority", aiString, 1, 20},
    {"421", "SHIP TO POST", "Ship to - deliver to postal code with ISO country code", aiISO_Country, 3, 3},
    {"422", "ORIGIN", "Country of origin of a trade item", aiISO_Country, 3, 3},
    {"423", "COUNTRY - INITIAL PROCESS.", "Country of initial processing", aiISO_CountryMulti, 3, 15},
    {"424", "COUNTRY - PROCESS.", "Country of processing", aiISO_Country, 3, 3},
    {"425", "COUNTRY - DISASSEMBLY", "Country of disassembly", aiISO_Country, 3, 3},
    {"426", "COUNTRY - FULL PROCESS", "Country covering full process chain", aiISO_Country, 3, 3},
    {"7001", "NSN", "NATO stock number", aiInteger, 13, 13},
    {"7002", "MEAT CUT", "UN/ECE meat carcasses and cuts classification", aiString, 1, 30},
    {"7003", "EXPIRY TIME", "Expiration date and time", aiDateTimeMinutes, 12, 12},
    {"703X", "PROCESSOR #", "Approval number of processor with ISO country code", aiISO_Country, 3, 3},
    {"8001", "DIMENSIONS", "Roll products - width, length, core diameter, direction, splices", aiInteger, 14, 14},
    {"8002", "CMT NO.", "Cellular mobile telephone identifier", aiString, 1, 20},
    {"8003", "GRAI", "Global Returnable Asset Identifier", aiString, 14, 30},
    {"8004", "GIAI", "Global Individual Asset Identifier", aiString, 1, 30},
    {"8005", "PRICE PER UNIT", "Price per unit of measure", aiInteger, 6, 6},
    {"8006", "GCTIN", "Identification of the components of a trade item", aiInteger, 18, 18},
    {"8007", "IBAN", "International Bank Account Number", aiString, 1, 30},
    {"8008", "PROD TIME", "Date and time of production", aiDateTimeSeconds, 8, 8},
    {"8018", "GSRN", "Global Service Relation Number", aiInteger, 18, 18},
    {"8020", "REF NO.", "Payment slip reference number", aiString, 1, 25},
    {"8100", "-", "Coupon extended code: number system and offer", aiInteger, 6, 6},
    {"8101", "-", "Coupon extended code: number system, offer and end of offer", aiInteger, 10, 10},
    {"8102", "-", "Coupon extended code: number system preceded by 0", aiInteger, 2, 2},
    {"8110", "-", "Coupon code identification for use in North America", aiString, 1, 30},
    {"90", "INTERNAL", "Information mutually agreed between trading partners", aiString, 1, 30},
    {"9X", "INTERNAL", "Company internal information", aiString, 1, 30},
};

// Builds the converted table on first use and returns the same vector from then on. Nothing alters
// it afterwards, so references handed out by GS1Item stay valid while the program runs.
const std::vector<TpsGS1Item> &Items()
{
    // A function-local static is initialised once, even when several threads arrive together, and
    // does not depend on the order in which other globals are constructed.
    static const std::vector<TpsGS1Item> items = [] {
        std::vector<TpsGS1Item> v;
        for (const Row &r : kRows) {
            // Members that Row has no column for, such as the Sec group, FNC1 and CheckSum, keep
            // the defaults from the header.
            TpsGS1Item it;
            it.AI = QString::fromLatin1(r.ai);
            it.Title = QString::fromLatin1(r.title);
            it.Description = QString::fromLatin1(r.description);
            it.AIType = r.type;
            it.LenMin = r.lmin;
            it.LenMax = r.lmax;
            v.push_back(it);
        }
        return v;
    }();
    return items;
}

} // namespace

// The index must already satisfy idxOK, because the vector's operator[] does no range check. A -1
// from LocateAI has to be caught before this call.
const TpsGS1Item &GS1Item(int idx) { return Items()[static_cast<size_t>(idx)]; }

void TpsGS1::SetFNC1Type(TpsFNC1Type v)
{
    // Setting the same value again ends here, so the owner is told only about real changes.
    if (v == FFNC1Type)
        return;
    // Stored before the notification, so an owner that reads the setting back while handling it
    // sees the new value.
    FFNC1Type = v;
    NotifyOwner(FBarcodeComponent);
}

void TpsGS1::SetFNC1InputType(TpsFNC1InputType v)
{
    if (v == FFNC1Input)
        return;
    FFNC1Input = v;
    NotifyOwner(FBarcodeComponent);
}

// Copies the two settings but not the owner pointer, so each object stays tied to its own
// component. Unlike the setters it sends no notification; a caller that needs one must send it
// itself.
void TpsGS1::Assign(const TpsGS1 &source)
{
    FFNC1Type = source.FFNC1Type;
    FFNC1Input = source.FFNC1Input;
}

// With fnc1None the text passes through unchanged whatever the input notation is, and err is not
// touched. In the other modes the notation decides which converter runs.
QString TpsGS1::SolveGS1(const QString &barcode, TpsErrRecord &err) const
{
    if (FFNC1Type == fnc1None)
        return barcode;
    switch (FFNC1Input) {
    case gs1Percent: return PreparePerc(barcode, err);
    case gs1Classic: return Prepare(barcode, err);
    case gs1Tilde: return PrepareTilde(barcode, err);
    // gs1Separators lands here: the text is taken to contain its separator characters already.
    default: return barcode;
    }
}

// A single percent sign becomes the separator and a doubled one becomes a literal percent sign.
// "10AB%2112" gives 10AB, separator, 2112, while "5%%" gives "5%". Identifiers and lengths are not
// checked in this notation.
QString TpsGS1::PreparePerc(const QString &s, TpsErrRecord &err) const
{
    err.Err = erOK;
    QString r;
    for (int i = 0; i < s.size(); ++i) {
        if (s[i] == QLatin1Char('%')) {
            // Pairs are taken from the left, so "%%%" yields a literal percent sign followed by a
            // separator. The bounds test comes first because a percent sign may be the last
            // character, in which case it counts as a separator.
            if (i + 1 < s.size() && s[i + 1] == QLatin1Char('%')) {
                r += QLatin1Char('%');
                // Skips the second sign of the pair, which would otherwise be read again as a
                // separator.
                ++i;
            } else {
                r += psGS1Separator;
            }
        } else {
            r += s[i];
        }
    }
    return r;
}

// Works like PreparePerc but with two marker characters, the tilde and the opening square bracket.
// Since err is not written here, it still holds whatever the caller put in it.
QString TpsGS1::PrepareTilde(const QString &s, TpsErrRecord & /*err*/) const
{
    auto special = [](QChar c) { return c == QLatin1Char('~') || c == QLatin1Char('['); };
    QString r;
    for (int i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        // The first character is copied as it stands, even when it is a marker, so a separator can
        // never open the result through this route.
        if (i == 0 || !special(c)) {
            r += c;
            continue;
        }
        // A lone marker at the very end is dropped. The test also keeps s[i + 1] below inside the
        // string.
        if (i == s.size() - 1)
            continue;
        // The two markers need not be the same: "A~[B" gives "A~B", because the first of the pair
        // is kept and the second skipped. "A~B" gives A, separator, B.
        if (special(s[i + 1])) {
            r += c;
            ++i;
        } else {
            r += psGS1Separator;
        }
    }
    return r;
}

// Walks a bracketed string such as "(01)...(10)ABC" and returns how many elements passed before
// the end or the first error. err.Err tells the two apart, so a caller must look at it and not
// only at the count. An empty string gives 0 with erOK.
int TpsGS1::Verify(const QString &s, TpsErrRecord &err) const
{
    err.Err = erOK;
    int count = 0;
    int i = 0; // 0-based
    while (i < s.size()) {
        // Each pass must begin on an opening bracket. After the first element this holds by
        // itself, since next is either such a bracket or the end, so the error can only arise at
        // the start of the string.
        if (s[i] != QLatin1Char('(')) {
            err.Err = erGS1;
            err.Position = i + 1;
            return count;
        }
        const int close = s.indexOf(QLatin1Char(')'), i + 1);
        if (close < 0) {
            err.Err = erGS1;
            err.Position = i + 1;
            return count;
        }
        const QString ai = s.mid(i + 1, close - i - 1);
        // An empty identifier, "()", passes this test because IsAllDigits is true for an empty
        // string; LocateAI then turns it down, as no row has length 0.
        if (!pskit::IsAllDigits(ai)) {
            err.Err = erGS1_AI_MustBeInteger;
            err.Position = i + 1;
            err.StrPar = ai;
            return count;
        }
        // A value runs up to the next opening bracket, so it cannot contain one itself. A closing
        // bracket inside it is fine: "(10)A)B" has the value "A)B".
        int next = s.indexOf(QLatin1Char('('), close + 1);
        if (next < 0)
            next = s.size();
        const QString value = s.mid(close + 1, next - close - 1);
        const int row = LocateAI(ai);
        if (row < 0) {
            err.Err = erGS1_AI_NotFound;
            err.Position = next + 1;
            err.StrPar = ai;
            return count;
        }
        if (!VerifyAI(row, value, err)) {
            // VerifyAI fills in the error kind and parameters but knows nothing of the whole
            // string, so the position is added here. close is 0-based, and close + 2 is the
            // 1-based place of the value's first character.
            err.Position = close + 2;
            return count;
        }
        ++count;
        i = next;
    }
    return count;
}

// Returns the row of an identifier, or -1. A family row matches when everything but the last
// character agrees, so "3102" finds "310X". The last character itself is not examined, which is
// why Verify insists on digits beforehand.
int TpsGS1::LocateAI(const QString &ai)
{
    const std::vector<TpsGS1Item> &items = Items();
    for (int i = 0; i < psGS1ItemCount; ++i) {
        const QString &a = items[static_cast<size_t>(i)].AI;
        // Comparing lengths first keeps a short identifier from matching a longer row: "31" does
        // not find "310X".
        if (a.size() != ai.size())
            continue;
        if (a == ai)
            return i;
        if (a.endsWith(QLatin1Char('X')) && a.left(a.size() - 1) == ai.left(ai.size() - 1))
            return i;
    }
    return -1;
}

// An unknown identifier gives false without writing err, so the error record alone does not reveal
// that case.
bool TpsGS1::VerifyAI(const QString &ai, const QString &value, TpsErrRecord &err) const
{
    const int idx = LocateAI(ai);
    if (idx < 0)
        return false;
    return VerifyAI(idx, value, err);
}

// Checks the length first, then the digits for integer and date rows. On success err is left
// alone, so the caller has to set it to erOK beforehand, as Verify does.
bool TpsGS1::VerifyAI(int aiIdx, const QString &value, TpsErrRecord &err) const
{
    if (!idxOK(aiIdx))
        return false;
    const TpsGS1Item &it = GS1Item(aiIdx);
    if (value.size() < it.LenMin || value.size() > it.LenMax) {
        err.Err = erGS1_BadValueLength;
        err.StrPar = value;
        // The allowed range travels in Par1 and Par2 along with the offending value.
        err.Par1 = it.LenMin;
        err.Par2 = it.LenMax;
        return false;
    }
    if ((it.AIType == aiInteger || it.AIType == aiDate) && !pskit::IsAllDigits(value)) {
        err.Err = erGS1_ValueMustBeInteger;
        err.StrPar = value;
        // Clears the parameters so that limits from an earlier length error in the same record do
        // not linger.
        err.Par1 = 0;
        err.Par2 = 0;
        return false;
    }
    return true;
}

// Drops the brackets and joins the elements. "(10)ABC(17)250101" becomes 10ABC, separator,
// 17250101. Any error found by Verify gives an empty string, with the details in err, so a partly
// converted text never leaves here.
QString TpsGS1::Prepare(const QString &s, TpsErrRecord &err) const
{
    const int n = Verify(s, err);
    if (err.Err != erOK)
        return QString();
    QString r;
    for (int k = 0; k < n; ++k) {
        QString ai, value;
        const int row = GetElement(s, k, ai, value);
        r += ai + value;
        // The last element needs no separator, as the end of the data closes it. A fixed-length
        // value has passed Verify with exactly LenMax characters and gets none either; here the
        // batch "ABC" is shorter than its limit of 20 and does get one.
        if (k < n - 1 && row >= 0 && value.size() != GS1Item(row).LenMax)
            r += psGS1Separator;
    }
    return r;
}

// Scans from the start on each call and splits brackets just as Verify does; the two must stay in
// step, because Prepare and GetDescription use Verify's count as the index range here. A result of
// -1 means either that there is no such element, with ai left empty, or that its identifier is
// unknown, with ai and value filled in.
int TpsGS1::GetElement(const QString &s, int idx, QString &ai, QString &value) const
{
    // Cleared first so that a failed call cannot leave the texts of an earlier element behind.
    ai.clear();
    value.clear();
    int i = 0, k = 0;
    while (i < s.size() && s[i] == QLatin1Char('(')) {
        const int close = s.indexOf(QLatin1Char(')'), i + 1);
        if (close < 0)
            return -1;
        int next = s.indexOf(QLatin1Char('('), close + 1);
        if (next < 0)
            next = s.size();
        if (k == idx) {
            ai = s.mid(i + 1, close - i - 1);
            value = s.mid(close + 1, next - close - 1);
            return LocateAI(ai);
        }
        ++k;
        i = next;
    }
    return -1;
}

// Turns YYMMDD into day.month.year without leading zeros: "250131" gives "31.1.2025". Text that
// does not start with six digits comes back unchanged, and anything after the sixth digit is
// ignored.
QString TpsGS1::DecodeDateString(const QString &s)
{
    if (s.size() < 6 || !pskit::IsAllDigits(s.left(6)))
        return s;
    const int yy = s.mid(0, 2).toInt(), mm = s.mid(2, 2).toInt(), dd = s.mid(4, 2).toInt();
    // The two-digit year pivots at 50: 50 becomes 2050 and 51 becomes 1951.
    const int year = yy <= 50 ? 2000 + yy : 1900 + yy;
    return QStringLiteral("%1.%2.%3").arg(dd).arg(mm).arg(year);
}

// Formats a value for people to read; the encoded data does not pass through here. idx chooses the
// type, while ai must be the identifier as typed, since its last digit carries information that
// the table row shows only as X.
QString TpsGS1::GetElementVisual(int idx, const QString &ai, const QString &value, TpsErrRecord & /*err*/) const
{
    if (!idxOK(idx))
        return value;
    const TpsGS1Item &it = GS1Item(idx);
    if (it.AIType == aiFloat) {
        // The last digit of the identifier is the number of decimals: 3102 with "001250" gives two
        // decimals and shows "0012.50".
        const int decimals = ai.isEmpty() ? 0 : pskit::DigitValue(ai.back());
        QString v = value;
        // The point goes in only when at least one digit remains in front of it; otherwise the
        // value is shown as it is.
        if (decimals > 0 && decimals <= 9 && decimals < v.size())
            v.insert(v.size() - decimals, QLatin1Char('.'));
        return v;
    }
    if (it.AIType == aiDate)
        return DecodeDateString(value);
    return value;
}

// Gives one "title:value" line per element. Verify's count covers only the elements before the
// first error, so a faulty string still yields lines for its valid beginning, and the error itself
// is not reported to the caller.
QString TpsGS1::GetDescription(const QString &s) const
{
    QStringList lines;
    TpsErrRecord err;
    const int n = Verify(s, err);
    for (int k = 0; k < n; ++k) {
        QString ai, value;
        const int row = GetElement(s, k, ai, value);
        if (row < 0) {
            lines << ai + QStringLiteral(":???");
            continue;
        }
        const QString visual = GetElementVisual(row, ai, value, err);
        lines << GS1Item(row).Title + QLatin1Char(':') + visual;
    }
    return lines.join(QStringLiteral("\r\n"));
}
