#include "BinaryStream.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

TEST(BinaryStream, LittleEndianPrimitivesReadBackAndRefuseShortData)
{
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    WriteInt32(buffer, -2);
    WriteUInt16(buffer, 420);
    WriteByte(buffer, 7);
    WriteExtended(buffer, 2.0L);
    EXPECT_EQ(testsupport::Hex(buffer.data()), "FE FF FF FF A4 01 07 00 00 00 00 00 00 00 80 00 40");
    buffer.seek(0);
    EXPECT_EQ(ReadInt32(buffer), -2);
    EXPECT_EQ(ReadUInt16(buffer), 420);
    EXPECT_EQ(ReadByte(buffer), 7);
    EXPECT_EQ(ReadExtended(buffer), 2.0L);
    EXPECT_THROW(ReadByte(buffer), StreamReadError);

    buffer.seek(0);
    EXPECT_THROW(ReadBytes(buffer, 1000), StreamReadError);
    EXPECT_THROW(ReadBytes(buffer, -1), StreamReadError);
}

// The memory reader gives the same values as the device reads over random
// bytes, keeps the positions of the stream it was taken from, and leaves its
// position where it was when a read would run past the end.
TEST(BinaryStream, MemoryReaderMatchesTheDeviceReadsAndKeepsStreamPositions)
{
    QByteArray bytes(4096, '\0');
    uint32_t seed = 12345;
    for (char &c : bytes) {
        seed = seed * 1103515245u + 12345u;
        c = static_cast<char>(seed >> 24);
    }
    QBuffer device;
    device.setData(bytes);
    device.open(QIODevice::ReadOnly);
    device.seek(100);
    TByteReader reader = ReaderOverRest(device);
    EXPECT_EQ(reader.pos(), 100);
    EXPECT_EQ(reader.size(), 4096);
    // A mix of every read, in an order drawn from the bytes themselves.
    while (BytesLeft(device) >= 16) {
        switch (static_cast<uint8_t>(bytes[device.pos()]) % 5) {
        case 0: EXPECT_EQ(ReadByte(reader), ReadByte(device)); break;
        case 1: EXPECT_EQ(ReadUInt16(reader), ReadUInt16(device)); break;
        case 2: EXPECT_EQ(ReadInt32(reader), ReadInt32(device)); break;
        case 3: {
            const long double a = ReadExtended(reader), b = ReadExtended(device);
            EXPECT_TRUE(a == b || (a != a && b != b));
            break;
        }
        default: EXPECT_EQ(ReadBytes(reader, 7), ReadBytes(device, 7)); break;
        }
        ASSERT_EQ(reader.pos(), device.pos());
        ASSERT_EQ(BytesLeft(reader), BytesLeft(device));
    }
    const qint64 at = reader.pos();
    EXPECT_THROW(ReadBytes(reader, BytesLeft(reader) + 1), StreamReadError);
    EXPECT_THROW(ReadBytes(reader, -1), StreamReadError);
    EXPECT_EQ(reader.pos(), at);
    EXPECT_EQ(reader.peek(3), bytes.mid(at, 3));
    EXPECT_EQ(reader.pos(), at);

    // A buffer's bytes are all there, as on the device; past the end is refused.
    EXPECT_TRUE(reader.seek(0));
    EXPECT_FALSE(reader.seek(-1));
    EXPECT_FALSE(reader.seek(4097));
    EXPECT_TRUE(reader.seek(4096));
    EXPECT_TRUE(reader.atEnd());
    EXPECT_TRUE(reader.peek(5).isEmpty());
    EXPECT_THROW(ReadByte(reader), StreamReadError);
    EXPECT_TRUE(reader.seek(100));
    EXPECT_EQ(ReadInt32(reader), static_cast<int32_t>(static_cast<uint8_t>(bytes[100])
                                                      | static_cast<uint8_t>(bytes[101]) << 8
                                                      | static_cast<uint8_t>(bytes[102]) << 16
                                                      | static_cast<uint32_t>(static_cast<uint8_t>(bytes[103])) << 24));

    // The device follows the reader when the reading is done.
    GiveBackPosition(device, reader);
    EXPECT_EQ(device.pos(), 104);
}

// A file is read from where it stands, with its own positions.
TEST(BinaryStream, MemoryReaderOverAFileStartsAtItsPosition)
{
    QTemporaryDir dir;
    QFile f(dir.filePath("x.bin"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(testsupport::FromHex("01 02 03 04 05 06 07 08"));
    f.close();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    f.seek(2);
    TByteReader reader = ReaderOverRest(f);
    EXPECT_EQ(reader.pos(), 2);
    EXPECT_EQ(reader.size(), 8);
    EXPECT_EQ(ReadUInt16(reader), 0x0403);
    // What lay before is not in memory.
    EXPECT_FALSE(reader.seek(1));
    EXPECT_EQ(reader.pos(), 4);
    GiveBackPosition(f, reader);
    EXPECT_EQ(f.pos(), 4);
    EXPECT_EQ(ReadByte(f), 5);
}
