#include "CodePage949.h"

#include <cerrno>
#include <iconv.h>
#include <memory>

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

} // namespace

QByteArray EncodeCp949(const QString &text, Cp949Result *result)
{
    Cp949Result local;
    QByteArray out;
    IconvHandle cd = Open("CP949", "UTF-8");
    out.reserve(text.size() * 2);
    // One character (code point) at a time, so a failure is located exactly.
    for (int i = 0; i < text.size();) {
        const int len = (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) ? 2 : 1;
        const QChar c = text.at(i);
        if (c.unicode() <= 0x80) {
            // The code page gives byte 0x80 the character U+0080 (iconv leaves it out).
            out.append(static_cast<char>(c.unicode()));
        } else {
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
    QString out;
    IconvHandle cd = Open("UTF-8", "CP949");
    out.reserve(bytes.size());
    for (int i = 0; i < bytes.size();) {
        const unsigned char b = static_cast<unsigned char>(bytes.at(i));
        if (b <= 0x80) {
            // 0x80 is no lead byte: it stands alone for U+0080.
            out.append(QChar(b));
            ++i;
            continue;
        }
        QByteArray piece;
        const bool ok = cd && i + 1 < bytes.size()
                        && ConvertChunk(static_cast<iconv_t>(cd.get()), bytes.constData() + i, 2, piece);
        if (ok) {
            out.append(QString::fromUtf8(piece));
            i += 2;
        } else {
            if (local.ok)
                local.firstBadIndex = i;
            local.ok = false;
            out.append(QChar(0xFFFD));
            ++i;
        }
    }
    if (result)
        *result = local;
    return out;
}

int Cp949Length(const QString &text)
{
    return EncodeCp949(text).size();
}
