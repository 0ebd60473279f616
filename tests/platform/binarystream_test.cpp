#include "BinaryStream.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <QBuffer>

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
