/*
 * Moves the fixed-size fields of the binary files between values and bytes, lowest byte first on
 * any host, because the bytes are split and joined by shifts. The device functions all end in two
 * raw helpers that transfer the full size or throw. The in-memory path takes the rest of a device
 * into a TByteReader, reads fields from there, and then needs GiveBackPosition so that the device
 * continues where the reader stopped.
 */
#include "BinaryStream.h"

#include <QBuffer>

namespace {

// Fixed-size values go straight from and to the stack: records are made of
// thousands of them, and a byte array for each would dominate the time.
void WriteRaw(QIODevice &out, const char *data, qint64 size)
{
    // A short write is not retried. It throws a plain std::runtime_error, which a handler for
    // StreamReadError does not catch.
    if (out.write(data, size) != size)
        throw std::runtime_error("write failed");
}

void ReadRaw(QIODevice &in, char *data, qint64 size)
{
    // A sequential device may hand over fewer bytes than asked at a time.
    for (qint64 got = 0; got < size;) {
        const qint64 n = in.read(data + got, size - got);
        // Zero counts as failure just as -1 does, so a device that has nothing to give at this
        // moment throws too instead of being polled again.
        if (n <= 0)
            throw StreamReadError("stream read error");
        got += n;
    }
}

} // namespace

void WriteBytes(QIODevice &out, const QByteArray &bytes)
{
    WriteRaw(out, bytes.constData(), bytes.size());
}

void WriteByte(QIODevice &out, uint8_t value)
{
    const char b = static_cast<char>(value);
    WriteRaw(out, &b, 1);
}

void WriteUInt16(QIODevice &out, uint16_t value)
{
    // 0x1234 goes out as 34 12.
    const char b[2] = {static_cast<char>(value), static_cast<char>(value >> 8)};
    WriteRaw(out, b, 2);
}

void WriteInt32(QIODevice &out, int32_t value)
{
    // Shifting the unsigned copy keeps the bit pattern of negative numbers: -2 becomes 0xFFFFFFFE
    // and is written FE FF FF FF.
    const uint32_t v = static_cast<uint32_t>(value);
    const char b[4] = {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                       static_cast<char>(v >> 24)};
    WriteRaw(out, b, 4);
}

void WriteExtendedBytes(QIODevice &out, const ExtendedBytes &bytes)
{
    WriteRaw(out, reinterpret_cast<const char *>(bytes.data()), 10);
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
    // Checked before the resize below, so a damaged length costs no memory. A sequential device
    // answers -1 and skips this test.
    if (left >= 0 && count > left)
        throw StreamReadError("stream read error: record runs past the end");
    QByteArray bytes;
    if (left >= 0) {
        // The length is known to be there: one piece.
        bytes.resize(count);
        ReadRaw(in, bytes.data(), count);
        return bytes;
    }
    // Read in pieces so a damaged length on a stream of unknown size cannot
    // make us reserve memory for data that is not there.
    while (bytes.size() < count) {
        // At most 1 MiB is asked for in each pass, so the array grows only with data that really
        // came.
        const QByteArray piece = in.read(std::min<qint64>(count - bytes.size(), 1 << 20));
        if (piece.isEmpty())
            throw StreamReadError("stream read error");
        bytes += piece;
    }
    return bytes;
}

uint8_t ReadByte(QIODevice &in)
{
    char b = 0;
    ReadRaw(in, &b, 1);
    return static_cast<uint8_t>(b);
}

uint16_t ReadUInt16(QIODevice &in)
{
    char b[2];
    ReadRaw(in, b, 2);
    // Without the casts to uint8_t a byte such as 0x80 could be sign-extended and set all the
    // higher bits.
    return static_cast<uint16_t>(static_cast<uint8_t>(b[0]) | (static_cast<uint8_t>(b[1]) << 8));
}

int32_t ReadInt32(QIODevice &in)
{
    char b[4];
    ReadRaw(in, b, 4);
    uint32_t v = 0;
    // Starts from the last byte, the highest one: FE FF FF FF gives 0xFFFFFFFE, which is -2.
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<uint8_t>(b[i]);
    return static_cast<int32_t>(v);
}

long double ReadExtended(QIODevice &in)
{
    uint8_t b[10];
    ReadRaw(in, reinterpret_cast<char *>(b), 10);
    return ExtendedFromBytes(b);
}

qint64 BytesLeft(const QIODevice &in)
{
    if (in.isSequential())
        return -1;
    return in.size() - in.pos();
}

QByteArray TByteReader::peek(qint64 count) const
{
    // The clamp turns a negative count into an empty result and a too large one into what is left.
    // A negative size must not reach QByteArray, which would then look for a terminating zero.
    return QByteArray(FData + FAt, static_cast<qsizetype>(std::clamp<qint64>(count, 0, FSize - FAt)));
}

TByteReader ReaderOverRest(QIODevice &in)
{
    if (auto *buffer = qobject_cast<QBuffer *>(&in)) {
        // The reader gets the whole buffer with origin 0, so its positions equal the buffer's own
        // and it can also seek back before the current one.
        TByteReader reader(buffer->data());
        reader.seek(buffer->pos());
        return reader;
    }
    // Taken before readAll, which moves the device to its end.
    const qint64 origin = in.isSequential() ? 0 : in.pos();
    return TByteReader(in.readAll(), origin);
}

void GiveBackPosition(QIODevice &in, const TByteReader &reader)
{
    if (!in.isSequential())
        in.seek(reader.pos());
}

QByteArray ReadBytes(TByteReader &in, qint64 count)
{
    if (count < 0)
        throw StreamReadError("negative length");
    if (count > in.bytesAvailable())
        throw StreamReadError("stream read error: record runs past the end");
    // The bytes may start uninitialized because Take either fills all of them or throws.
    QByteArray bytes(static_cast<qsizetype>(count), Qt::Uninitialized);
    in.Take(bytes.data(), count);
    return bytes;
}
