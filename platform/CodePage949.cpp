#include "CodePage949.h"

#include <array>
#include <cerrno>
#include <iconv.h>
#include <memory>
#include <mutex>

namespace {

struct IconvCloser {
    void operator()(void *cd) const { iconv_close(static_cast<iconv_t>(cd)); }
};
using IconvHandle = std::unique_ptr<void, IconvCloser>;

IconvHandle Open(const char *to, const char *from)
{
    iconv_t cd = iconv_open(to, from);
    return IconvHandle(cd == reinterpret_cast<iconv_t>(-1) ? nullptr : cd);
}

// Converts one chunk; returns false when the input is invalid or unmappable.
bool ConvertChunk(iconv_t cd, const char *in, size_t inLen, QByteArray &out)
{
    char buffer[64];
    char *inPtr = const_cast<char *>(in);
    size_t inLeft = inLen;
    while (inLeft > 0) {
        char *outPtr = buffer;
        size_t outLeft = sizeof buffer;
        const size_t rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        out.append(buffer, static_cast<int>(sizeof buffer - outLeft));
        if (rc == static_cast<size_t>(-1) && errno != E2BIG) {
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            return false;
        }
    }
    return true;
}

// Two bytes converted into exactly two, or false.
bool ConvertPair(iconv_t cd, int first, int second, unsigned char (&out)[2])
{
    char in[2] = {static_cast<char>(first), static_cast<char>(second)};
    char converted[8];
    char *inPtr = in;
    char *outPtr = converted;
    size_t inLeft = sizeof in;
    size_t outLeft = sizeof converted;
    const size_t rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (rc == static_cast<size_t>(-1) || inLeft != 0 || sizeof converted - outLeft != 2)
        return false;
    out[0] = static_cast<unsigned char>(converted[0]);
    out[1] = static_cast<unsigned char>(converted[1]);
    return true;
}

// The two-byte characters by lead and trail byte, 0 where a pair is none,
// and the pair of each character for writing. Every one of them lies in the
// basic plane. Asking iconv for each character of every string read or
// written cost more than the design file's other fields together, so a lead
// byte's row is converted once, the first time the byte is met: texts use a
// few dozen of the 126 rows.
class TDoubleByteTable {
public:
    char16_t At(unsigned char lead, unsigned char trail)
    {
        const int row = lead - kFirstLead;
        std::call_once(FFilled[row], [this, row] { Fill(row); });
        return FRows[row][trail];
    }

    // The pair a character is written as, lead byte high; 0 where it has
    // none. Built whole the first time anything is written.
    uint16_t PairOf(char16_t c)
    {
        std::call_once(FPairsFilled, [this] { FillPairs(); });
        return FPairs[c];
    }

    static constexpr int kFirstLead = 0x81;
    static constexpr int kLastLead = 0xFE;

private:
    void Fill(int row)
    {
        IconvHandle cd = Open("UTF-16LE", "CP949");
        if (!cd)
            return;
        for (int trail = 0; trail < 256; ++trail) {
            unsigned char out[2];
            if (ConvertPair(static_cast<iconv_t>(cd.get()), row + kFirstLead, trail, out))
                FRows[row][trail] = static_cast<char16_t>(out[0] | out[1] << 8);
        }
    }

    void FillPairs()
    {
        IconvHandle cd = Open("CP949", "UTF-16LE");
        for (int lead = kFirstLead; lead <= kLastLead; ++lead) {
            for (int trail = 0; trail < 256; ++trail) {
                const char16_t c = At(static_cast<unsigned char>(lead), static_cast<unsigned char>(trail));
                if (c == 0)
                    continue;
                if (FPairs[c] == 0) {
                    FPairs[c] = static_cast<uint16_t>(lead << 8 | trail);
                    continue;
                }
                // A character read from several pairs is written as the
                // converter writes it.
                FPairs[c] = 0;
                unsigned char out[2];
                if (cd && ConvertPair(static_cast<iconv_t>(cd.get()), c & 0xFF, c >> 8, out))
                    FPairs[c] = static_cast<uint16_t>(out[0] << 8 | out[1]);
            }
        }
    }

    std::array<std::once_flag, kLastLead - kFirstLead + 1> FFilled;
    std::once_flag FPairsFilled;
    std::array<uint16_t, 65536> FPairs{};
    std::array<std::array<char16_t, 256>, kLastLead - kFirstLead + 1> FRows{};
};

TDoubleByteTable &DoubleByteTable()
{
    static TDoubleByteTable table;
    return table;
}

} // namespace

QByteArray EncodeCp949(const QString &text, Cp949Result *result)
{
    Cp949Result local;
    QByteArray out;
    // Only for characters outside the table, opened when the first is met.
    IconvHandle cd;
    bool opened = false;
    out.reserve(text.size() * 2);
    // One character (code point) at a time, so a failure is located exactly.
    for (int i = 0; i < text.size();) {
        const int len = (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) ? 2 : 1;
        const QChar c = text.at(i);
        if (c.unicode() <= 0x80) {
            // The code page gives byte 0x80 the character U+0080 (iconv leaves it out).
            out.append(static_cast<char>(c.unicode()));
        } else if (const uint16_t pair = len == 1 ? DoubleByteTable().PairOf(c.unicode()) : 0) {
            out.append(static_cast<char>(pair >> 8));
            out.append(static_cast<char>(pair & 0xFF));
        } else {
            if (!opened) {
                cd = Open("CP949", "UTF-8");
                opened = true;
            }
            const QByteArray utf8 = text.mid(i, len).toUtf8();
            QByteArray piece;
            if (!cd || !ConvertChunk(static_cast<iconv_t>(cd.get()), utf8.constData(), utf8.size(), piece)) {
                if (local.ok)
                    local.firstBadIndex = i;
                local.ok = false;
                piece = "?";
            }
            out.append(piece);
        }
        i += len;
    }
    if (result)
        *result = local;
    return out;
}

QString DecodeCp949(const QByteArray &bytes, Cp949Result *result)
{
    Cp949Result local;
    QString out(bytes.size(), Qt::Uninitialized);
    QChar *to = out.data();
    const int n = bytes.size();
    for (int i = 0; i < n;) {
        const unsigned char b = static_cast<unsigned char>(bytes.at(i));
        if (b <= 0x80) {
            // 0x80 is no lead byte: it stands alone for U+0080.
            *to++ = QChar(b);
            ++i;
            continue;
        }
        const char16_t c = b <= TDoubleByteTable::kLastLead && i + 1 < n
                               ? DoubleByteTable().At(b, static_cast<unsigned char>(bytes.at(i + 1)))
                               : 0;
        if (c != 0) {
            *to++ = QChar(c);
            i += 2;
        } else {
            if (local.ok)
                local.firstBadIndex = i;
            local.ok = false;
            *to++ = QChar(0xFFFD);
            ++i;
        }
    }
    out.truncate(static_cast<int>(to - out.constData()));
    if (result)
        *result = local;
    return out;
}

int Cp949Length(const QString &text)
{
    return EncodeCp949(text).size();
}
