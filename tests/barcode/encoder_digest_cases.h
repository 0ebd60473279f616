/*
 * Builds a table of named 64-bit hashes by running fixed inputs through the linear, QR and Data
 * Matrix encoders. All calls Linear, QR and DataMatrix in turn, and each appends its rows to the
 * same Table. A row covers one barcode type or one settings variant, with its own Digest fed by
 * all the inputs in sequence, so a changed row tells which settings are affected but not which
 * input. The matrix row names contain the variant's index, so inserting a variant renames the rows
 * after it, and reordering inputs or hashed values changes the digests.
 */
#pragma once
// A wide table of encoder inputs and settings, each group reduced to one digest of
// everything the encoder hands on: a linear symbol's module string and label
// positions, a matrix symbol's cells and what it used, or the refusal. The
// stored digests (encoder_digest_test.cpp) hold every symbol module for module
// while the encoders are rewritten for speed.
#include "EanCatalogue.h"
#include "EanEncoders.h"
#include "psBarcodeError.h"
#include "psDataMatrix.h"
#include "psQRCode.h"

#include <QString>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace encoderdigest {

// Running 64-bit FNV-1a hash: each byte is XORed in before the multiplication, which wraps modulo
// 2^64. The result depends on the order of the calls as well as on their data.
class Digest {
public:
    void Add(const void *data, size_t n)
    {
        const auto *p = static_cast<const unsigned char *>(data);
        for (size_t i = 0; i < n; ++i) {
            FHash ^= p[i];
            FHash *= 0x100000001B3ull;
        }
    }
    // The length follows the bytes so that neighbouring strings cannot run together: "AB" then "C"
    // hashes differently from "A" then "BC".
    void Add(const std::string &s)
    {
        Add(s.data(), s.size());
        AddInt(static_cast<int64_t>(s.size()));
    }
    // Every integer is widened to eight bytes, so the width of the caller's type does not matter.
    // The bytes go in as they lie in memory, which ties the value to the machine's byte order.
    void AddInt(int64_t v) { Add(&v, sizeof v); }
    uint64_t Value() const { return FHash; }

private:
    uint64_t FHash = 0xCBF29CE484222325ull;
};

using Table = std::vector<std::pair<std::string, uint64_t>>;

// The dimensions go in ahead of the cells, so the same run of cells laid out 2 by 6 or 3 by 4
// gives different digests.
inline void AddMatrix(Digest &d, const TpsMatrix &m)
{
    d.AddInt(m.NC);
    d.AddInt(m.NR);
    d.Add(m.Pixels.data(), m.Pixels.size());
}

// The leading word separates a refusal from a symbol in the hash. Error code, position and
// parameter text count too, so refusing the same input for another reason changes the row.
inline void AddRefusal(Digest &d, const psBarcodeException &e)
{
    d.Add(std::string("refused"));
    d.AddInt(static_cast<int>(e.Record.Err));
    d.AddInt(e.Record.Position);
    d.Add(e.Record.StrPar.toStdString());
}

inline void Linear(Table &out)
{
    static const char *const kInputs[] = {
        "0", "7", "1234567", "12345670", "1234567 12", "1234567 12345", "977121010700", "9771210107001",
        "590123412345", "4006381333931 12", "4006381333931 54495", "01234567890", "036000291452 05",
        "0123456", "01234565", "1123456", "04252614 12", "978-89-5674-316-5", "89-5674-316-X", "8956743165",
        "1227-116", "12271163", "1227-1163 12", "80-7226-102-9", "979-0-2600-0043-8", "1234567890123",
        "12345678901234", "1234567890123 12345", "123456", "12345", "0977121010700", "123456789", "12345678901",
        "1234567897", "A0123+-$/:68A", "B12345D", "ABCCBA", "AB BA", "MORVA", "CODE39 TEST-123", "Lumitra",
        "Plakato 8 Label-2024", "abc", "a~{}|`", "EAN 128", "0123456789-", "12-34", "$%+/.", "X*Y", "",
        "123456789012345678901234567890", "ABCDEFGHIJKLMNOPQRSTUVWXYZ", "hello, world!",
    };
    for (int typ = 0; typ < 32; ++typ) {
        Digest d;
        TBarCodeInfo info;
        FillBarCodeInfo(typ, info);
        // The type's own initial value comes first, then the shared list, most of which is not
        // written for any one type.
        std::vector<QString> inputs{info.InitValue};
        for (const char *in : kInputs)
            inputs.push_back(QString::fromLatin1(in));
        // Each input is hashed four times, with the two low bits of option as the two flags:
        // option 2 gives false, true.
        for (size_t i = 0; i < inputs.size(); ++i)
            for (int option = 0; option < 4; ++option) {
                const auto t = static_cast<TTypBarCode>(typ);
                // The completed code is hashed as well as the bars, so a change in completion
                // shows even where the bars stay equal.
                const QString code = BarcodeComplete(t, inputs[i]);
                TLabelPositions pos;
                TCheckResult check;
                const std::string bars = GetBars(t, code, TBarsOptions{(option & 1) != 0, (option & 2) != 0}, pos, &check);
                d.Add(code.toStdString());
                d.Add(bars);
                for (int v : {pos.LabelLeftStart, pos.LabelLeftEnd, pos.LabelRightStart, pos.LabelRightEnd,
                              pos.LabelAddOnStart, pos.LabelLastDigit, static_cast<int>(check.Error), check.Index})
                    d.AddInt(v);
            }
        out.emplace_back("linear/" + std::to_string(typ), d.Value());
    }
}

inline std::vector<std::string> MatrixInputs()
{
    std::string bytes256;
    for (int c = 0; c < 256; ++c)
        bytes256 += static_cast<char>(c);
    // A fixed seed and wrapping 32-bit arithmetic give the same 700 bytes on each run. The first
    // step makes x 3554416254, and its bits 16 to 23 give the byte 220.
    std::string pseudo;
    uint32_t x = 12345;
    for (int i = 0; i < 700; ++i) {
        x = x * 1103515245u + 12345u;
        pseudo += static_cast<char>((x >> 16) & 0xFF);
    }
    // Inputs are raw bytes and may hold NUL, as bytes256 does. The literal is split after \x1d
    // because a hex escape would otherwise take the digits 1, 2 and 3 into itself.
    return {
        "1",
        "01234567",
        "HELLO WORLD",
        "AC-42",
        "https://www.lumitra.co.kr/p8",
        "Plakato 8 label sheet 3x7, product LS-2140, printed 2024-05-01 by the design office; batch 0042/7.",
        "\xec\x84\x9c\xec\x9a\xb8\xed\x8a\xb9\xeb\xb3\x84\xec\x8b\x9c \xea\xb0\x95\xeb\x82\xa8\xea\xb5\xac "
        "\xed\x85\x8c\xed\x97\xa4\xeb\x9e\x80\xeb\xa1\x9c 152",
        std::string(1000, '7'),
        std::string(300, 'Q') + "0123456789 $%*+-./:",
        "abc\x1d" "123%x",
        "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789",
        "a1b2c3d4e5f6g7h8i9j0 lower case text for the text set",
        "EDIFACT:ABC123/DEF456*GHI789?",
        "X12*TEST>0123456789\r",
        bytes256,
        pseudo,
        std::string(1200, 'x'),
    };
}

inline void QR(Table &out)
{
    const std::vector<std::string> inputs = MatrixInputs();
    struct Variant {
        const char *name;
        TpsQRSettings s;
    };
    // The position in this list becomes the row number. Levels and masks fill 0 to 39, plain and
    // micro alternating, so level 1 with mask 3 gives rows 14 and 15.
    std::vector<Variant> variants;
    for (int level = 0; level < 4; ++level)
        for (int mask : {-1, 0, 3, 5, 7}) {
            TpsQRSettings s;
            s.EccLevel = static_cast<TpsQrEccLevel>(level);
            s.Mask = mask;
            variants.push_back({"plain", s});
            s.MicroQR = true;
            // s is a copy already stored for the plain row, so changing the mask here affects the
            // micro row alone.
            if (mask == 0)
                s.Mask = 1;
            variants.push_back({"micro", s});
        }
    {
        TpsQRSettings s;
        s.EccLevel = QrEccLevelL;
        for (int v : {1, 2, 7, 10, 27, 40}) {
            s.Version = v;
            variants.push_back({"version", s});
        }
        // Each setting is put back before the next group; otherwise the mode rows would all keep
        // version 40 from the loop above.
        s.Version = 0;
        for (int mode = 1; mode <= 4; ++mode) {
            s.Mode = static_cast<TpsQrMode>(mode);
            variants.push_back({"mode", s});
        }
        s.Mode = QrAutomatic;
        for (int eci : {3, 26, 899, 20000}) {
            s.ECI = eci;
            variants.push_back({"eci", s});
        }
        s.ECI = -1;
        for (int f = 1; f <= 3; ++f) {
            s.FNC1 = static_cast<TpsFNC1Type>(f);
            variants.push_back({"fnc1", s});
        }
        s.FNC1 = fnc1None;
        s.SegmentCount = 4;
        s.SegmentIndex = 2;
        s.Checksum = 171;
        variants.push_back({"append", s});
        // Starting afresh also drops the append fields and the level L set for the groups above.
        s = TpsQRSettings();
        s.MicroQR = true;
        s.Mask = -1;
        for (int v = 1; v <= 4; ++v) {
            s.Version = v;
            variants.push_back({"microversion", s});
        }
    }
    for (size_t v = 0; v < variants.size(); ++v) {
        Digest d;
        for (size_t i = 0; i < inputs.size(); ++i) {
            try {
                // Encoding finishes before anything is hashed, so a refused input adds only its
                // refusal and the loop goes on to the next one.
                const TpsQRSymbol symbol = EncodeQR(inputs[i], variants[v].s);
                AddMatrix(d, symbol.Matrix);
                for (int n : {symbol.Version, static_cast<int>(symbol.EccLevel), symbol.Mask, static_cast<int>(symbol.MicroQR),
                              static_cast<int>(symbol.Mode)})
                    d.AddInt(n);
            } catch (const psBarcodeException &e) {
                AddRefusal(d, e);
            }
        }
        out.emplace_back(std::string("qr/") + std::to_string(v) + "/" + variants[v].name, d.Value());
    }
}

inline void DataMatrix(Table &out)
{
    const std::vector<std::string> inputs = MatrixInputs();
    struct Variant {
        const char *name;
        TpsDataMatrixSettings s;
    };
    // Seven encodings by ten sizes fill rows 0 to 69: encoding 2 with version 9 is 2 * 10 + 3,
    // named dm/23/size. The eci, fnc1 and append rows follow as 70 to 77.
    std::vector<Variant> variants;
    for (int e = 0; e <= 6; ++e)
        for (int v : {0, 1, 4, 9, 12, 16, 24, 25, 28, 30}) {
            TpsDataMatrixSettings s;
            s.Encoding = static_cast<TpsDataMatrixEncoding>(e);
            s.Version = static_cast<TpsDataMatrixVersion>(v);
            variants.push_back({"size", s});
        }
    {
        TpsDataMatrixSettings s;
        for (int eci : {0, 26, 899, 20000}) {
            s.ECI = eci;
            variants.push_back({"eci", s});
        }
        // ECI goes back to -1 rather than 0, since 0 is itself one of the values tried above.
        s.ECI = -1;
        for (int f = 1; f <= 3; ++f) {
            s.FNC1 = static_cast<TpsFNC1Type>(f);
            variants.push_back({"fnc1", s});
        }
        s.FNC1 = fnc1None;
        s.SegmentCount = 3;
        s.SegmentIndex = 1;
        s.FileID = QStringLiteral("1234");
        variants.push_back({"append", s});
    }
    for (size_t v = 0; v < variants.size(); ++v) {
        Digest d;
        for (size_t i = 0; i < inputs.size(); ++i) {
            try {
                const TpsDataMatrixSymbol symbol = EncodeDataMatrix(inputs[i], variants[v].s);
                AddMatrix(d, symbol.Matrix);
                for (int n : {static_cast<int>(symbol.Version), symbol.DataCodewords, symbol.UsedCodewords})
                    d.AddInt(n);
            } catch (const psBarcodeException &e) {
                AddRefusal(d, e);
            }
        }
        out.emplace_back(std::string("dm/") + std::to_string(v) + "/" + variants[v].name, d.Value());
    }
}

inline Table All()
{
    Table t;
    Linear(t);
    QR(t);
    DataMatrix(t);
    return t;
}

} // namespace encoderdigest
