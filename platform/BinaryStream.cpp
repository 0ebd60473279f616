#include "BinaryStream.h"

void WriteBytes(QIODevice &out, const QByteArray &bytes)
{
    if (out.write(bytes) != bytes.size())
        throw std::runtime_error("write failed");
}

void WriteByte(QIODevice &out, uint8_t value)
{
    WriteBytes(out, QByteArray(1, static_cast<char>(value)));
}

void WriteUInt16(QIODevice &out, uint16_t value)
{
    const char b[2] = {static_cast<char>(value), static_cast<char>(value >> 8)};
    WriteBytes(out, QByteArray(b, 2));
}

void WriteInt32(QIODevice &out, int32_t value)
{
    const uint32_t v = static_cast<uint32_t>(value);
    const char b[4] = {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                       static_cast<char>(v >> 24)};
    WriteBytes(out, QByteArray(b, 4));
}

void WriteExtendedBytes(QIODevice &out, const ExtendedBytes &bytes)
{
    WriteBytes(out, QByteArray(reinterpret_cast<const char *>(bytes.data()), 10));
}

void WriteExtended(QIODevice &out, long double value)
{
    WriteExtendedBytes(out, ExtendedToBytes(value));
}

QByteArray ReadBytes(QIODevice &in, qint64 count)
{
    if (count < 0)
        throw StreamReadError("negative length");
    const qint64 left = BytesLeft(in);
    if (left >= 0 && count > left)
        throw StreamReadError("stream read error: record runs past the end");
    // Read in pieces so a damaged length on a stream of unknown size cannot
    // make us reserve memory for data that is not there.
    QByteArray bytes;
    while (bytes.size() < count) {
        const QByteArray piece = in.read(std::min<qint64>(count - bytes.size(), 1 << 20));
        if (piece.isEmpty())
            throw StreamReadError("stream read error");
        bytes += piece;
    }
    return bytes;
}

uint8_t ReadByte(QIODevice &in)
{
    return static_cast<uint8_t>(ReadBytes(in, 1).at(0));
}

uint16_t ReadUInt16(QIODevice &in)
{
    const QByteArray b = ReadBytes(in, 2);
    return static_cast<uint16_t>(static_cast<uint8_t>(b[0]) | (static_cast<uint8_t>(b[1]) << 8));
}

int32_t ReadInt32(QIODevice &in)
{
    const QByteArray b = ReadBytes(in, 4);
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<uint8_t>(b[i]);
    return static_cast<int32_t>(v);
}

long double ReadExtended(QIODevice &in)
{
    const QByteArray b = ReadBytes(in, 10);
    return ExtendedFromBytes(reinterpret_cast<const uint8_t *>(b.constData()));
}

qint64 BytesLeft(const QIODevice &in)
{
    if (in.isSequential())
        return -1;
    return in.size() - in.pos();
}
