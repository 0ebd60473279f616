#pragma once
// MP3 files made byte by byte for the track-list tests.
#include <QByteArray>
#include <algorithm>

namespace mp3test {

// MPEG audio frames built byte by byte: the four header bytes, an optional
// Xing or VBRI header inside the first frame, silence after.
struct Stream {
    int versionBits = 3; // 3 = MPEG-1, 2 = MPEG-2, 0 = MPEG-2.5
    int layerBits = 1;   // 1 = layer III, 2 = layer II, 3 = layer I
    int rateIndex = 0;
    int samplesPerFrame = 1152;
    int sampleRate = 44100;
};

inline int FrameLength(const Stream &s, int kbps, int padding)
{
    if (s.layerBits == 3)
        return (12 * kbps * 1000 / s.sampleRate + padding) * 4;
    return s.samplesPerFrame / 8 * kbps * 1000 / s.sampleRate + padding;
}

inline QByteArray Frame(const Stream &s, int bitrateIndex, int kbps, int padding)
{
    QByteArray f(FrameLength(s, kbps, padding), '\0');
    f[0] = char(0xFF);
    f[1] = char(0xE0 | (s.versionBits << 3) | (s.layerBits << 1) | 1);
    f[2] = char((bitrateIndex << 4) | (s.rateIndex << 2) | (padding << 1));
    f[3] = char(0x00); // stereo
    return f;
}

inline void PutBE32(QByteArray &b, int at, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = char((v >> (24 - 8 * i)) & 0xFF);
}

// n MPEG-1 layer III frames at 128 kbit/s, 44.1 kHz, padded as an encoder
// pads them (one frame in about 49 a byte longer).
inline QByteArray Cbr128(int n)
{
    const Stream s;
    QByteArray out;
    for (int i = 0; i < n; ++i)
        out += Frame(s, 9, 128, (i % 49 == 48) ? 1 : 0);
    return out;
}

inline QByteArray Id3v1(const QByteArray &title, const QByteArray &artist)
{
    QByteArray tag(128, '\0');
    tag.replace(0, 3, "TAG");
    tag.replace(3, std::min(30, int(title.size())), title.left(30));
    tag.replace(33, std::min(30, int(artist.size())), artist.left(30));
    return tag;
}

} // namespace mp3test
