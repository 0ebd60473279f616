// Whether what a writer writes is the bytes given, compared as it is
// written: small writes and large pieces alike, and a large piece found
// equal at its place taken as equal again only while it is those very bytes.
#include "BytesCompare.h"
#include "BinaryStream.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

QByteArray Noise(int n, quint32 seed)
{
    QByteArray b(n, Qt::Uninitialized);
    QRandomGenerator g(seed);
    for (char &c : b)
        c = char(g.generate() & 0xFF);
    return b;
}

// Head, a picture-sized piece, tail; whether the comparison found them equal.
bool Written(const QByteArray &expected, TBytesCompare::TKept *kept, const QByteArray &head, const QByteArray &piece,
             const QByteArray &tail)
{
    TBytesCompare compare(expected, kept);
    WriteBytes(compare, head);
    WritePieceBytes(compare, piece);
    WriteBytes(compare, tail);
    return compare.Equal();
}

} // namespace

TEST(BytesCompare, EqualExactlyWhenTheBytesWrittenAreTheBytesGiven)
{
    const QByteArray head("head"), tail("tail"), piece = Noise(200 * 1024, 7);
    const QByteArray expected = head + piece + tail;
    QByteArray changed = piece;
    changed[150 * 1024] = char(changed[150 * 1024] ^ 1);
    struct Row {
        const char *name;
        QByteArray head, piece, tail;
        bool equal;
    } const rows[] = {
        {"the same", head, piece, tail, true},
        {"the piece copied", head, QByteArray(piece.constData(), piece.size()), tail, true},
        {"a byte of the piece", head, changed, tail, false},
        {"another head", "Head", piece, tail, false},
        {"shorter", head, piece, "tai", false},
        {"longer", head, piece, "tails", false},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(Written(expected, nullptr, r.head, r.piece, r.tail), r.equal);
        // Kept from a comparison of the same bytes, the answer is the same.
        TBytesCompare::TKept kept;
        ASSERT_TRUE(Written(expected, &kept, head, piece, tail));
        EXPECT_EQ(Written(expected, &kept, r.head, r.piece, r.tail), r.equal);
    }
}

// A piece kept through a comparison that differed before it is taken as equal
// when it comes back at its place; other bytes at that place never are.
TEST(BytesCompare, AKeptPieceIsTheSameBytesOnly)
{
    const QByteArray head("head"), tail("tail"), piece = Noise(100 * 1024, 9);
    const QByteArray expected = head + piece + tail;
    TBytesCompare::TKept kept;
    ASSERT_TRUE(Written(expected, &kept, head, piece, tail));
    EXPECT_FALSE(Written(expected, &kept, "HEAD", piece, tail));
    EXPECT_TRUE(Written(expected, &kept, head, piece, tail));
    // The same bytes in another place in memory are compared, and other
    // bytes of the same length are found out.
    QByteArray other = piece;
    other.detach();
    other[10] = char(other[10] ^ 0x40);
    EXPECT_FALSE(Written(expected, &kept, head, other, tail));
    EXPECT_TRUE(Written(expected, &kept, head, piece, tail));
    // Kept against other expected bytes, nothing is taken as equal.
    const QByteArray elsewhere = head + other + tail;
    EXPECT_FALSE(Written(elsewhere, &kept, head, piece, tail));
}
