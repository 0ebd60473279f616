#pragma once
// Little-endian primitives of our binary files on any QIODevice, and the
// same reads over bytes already in memory. Reads that run past the end throw
// StreamReadError instead of inventing data.
#include "Numbers.h"

#include <QByteArray>
#include <QIODevice>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <utility>

class StreamReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

void WriteBytes(QIODevice &out, const QByteArray &bytes);
void WriteByte(QIODevice &out, uint8_t value);
void WriteUInt16(QIODevice &out, uint16_t value);
void WriteInt32(QIODevice &out, int32_t value);
void WriteExtended(QIODevice &out, long double value);
void WriteExtendedBytes(QIODevice &out, const ExtendedBytes &bytes);

// Exactly count bytes, or StreamReadError.
QByteArray ReadBytes(QIODevice &in, qint64 count);
uint8_t ReadByte(QIODevice &in);
uint16_t ReadUInt16(QIODevice &in);
int32_t ReadInt32(QIODevice &in);
long double ReadExtended(QIODevice &in);
// Bytes between the position and the end; -1 for a sequential device.
qint64 BytesLeft(const QIODevice &in);

// Bytes in memory read front to back with the positions of the stream they
// came from. Records are made of thousands of small fields, and reading each
// through a QIODevice costs many times the copy itself.
class TByteReader {
public:
    // bytes[0] lies at stream position origin; reading starts there.
    explicit TByteReader(QByteArray bytes, qint64 origin = 0)
        : FBytes(std::move(bytes)), FData(FBytes.constData()), FSize(FBytes.size()), FOrigin(origin)
    {
    }
    TByteReader(TByteReader &&other) noexcept
        : FBytes(std::move(other.FBytes)), FData(FBytes.constData()), FSize(other.FSize), FOrigin(other.FOrigin),
          FAt(other.FAt)
    {
    }
    TByteReader(const TByteReader &) = delete;
    TByteReader &operator=(const TByteReader &) = delete;

    qint64 pos() const { return FOrigin + FAt; }
    qint64 size() const { return FOrigin + FSize; }
    bool atEnd() const { return FAt >= FSize; }
    qint64 bytesAvailable() const { return FSize - FAt; }
    // Positions before the origin or past the end are refused.
    bool seek(qint64 position)
    {
        const qint64 at = position - FOrigin;
        if (at < 0 || at > FSize)
            return false;
        FAt = at;
        return true;
    }
    // Up to count bytes from the position, which stays.
    QByteArray peek(qint64 count) const;
    // Exactly size bytes, or StreamReadError and the position unchanged.
    void Take(void *data, qint64 size)
    {
        if (size < 0 || size > FSize - FAt)
            throw StreamReadError("stream read error");
        std::memcpy(data, FData + FAt, static_cast<size_t>(size));
        FAt += size;
    }

private:
    QByteArray FBytes;
    const char *FData;
    qint64 FSize;
    qint64 FOrigin;
    qint64 FAt = 0;
};

// What is left of a device, with its positions; a buffer's bytes are shared,
// not copied. GiveBackPosition moves the device to where the reader stopped.
TByteReader ReaderOverRest(QIODevice &in);
void GiveBackPosition(QIODevice &in, const TByteReader &reader);

QByteArray ReadBytes(TByteReader &in, qint64 count);
inline uint8_t ReadByte(TByteReader &in)
{
    uint8_t b;
    in.Take(&b, 1);
    return b;
}
inline uint16_t ReadUInt16(TByteReader &in)
{
    uint8_t b[2];
    in.Take(b, 2);
    return static_cast<uint16_t>(b[0] | (b[1] << 8));
}
inline int32_t ReadInt32(TByteReader &in)
{
    uint8_t b[4];
    in.Take(b, 4);
    return static_cast<int32_t>(static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8)
                                | (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24));
}
inline long double ReadExtended(TByteReader &in)
{
    uint8_t b[10];
    in.Take(b, 10);
    return ExtendedFromBytes(b);
}
inline qint64 BytesLeft(const TByteReader &in)
{
    return in.bytesAvailable();
}
