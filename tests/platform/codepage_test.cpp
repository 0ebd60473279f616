#include "CodePage949.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <iconv.h>

TEST(CodePage949, KoreanTextRoundTrips)
{
    struct { const char16_t *text; const char *bytes; } cases[] = {
        {u"가", "B0 A1"},
        {u"가a", "B0 A1 61"},
        {u"주소록", "C1 D6 BC D2 B7 CF"},
        {u"ABC 123", "41 42 43 20 31 32 33"},
        {u"", ""},
    };
    for (const auto &c : cases) {
        const QString text = QString::fromUtf16(c.text);
        Cp949Result r;
        const QByteArray bytes = EncodeCp949(text, &r);
        EXPECT_TRUE(r.ok);
        EXPECT_EQ(testsupport::Hex(bytes), QString::fromLatin1(c.bytes)) << text.toStdString();
        EXPECT_EQ(DecodeCp949(bytes, &r), text);
        EXPECT_TRUE(r.ok);
    }
}

TEST(CodePage949, UnmappableCharactersAreReported)
{
    Cp949Result r;
    // U+1F600 (an emoji, a surrogate pair) and U+0E01 (Thai) have no CP949 mapping.
    const QByteArray bytes = EncodeCp949(QString::fromUtf16(u"가\U0001F600나\u0E01"), &r);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.firstBadIndex, 1);
    EXPECT_EQ(testsupport::Hex(bytes), "B0 A1 3F B3 AA 3F");
}

TEST(CodePage949, InvalidBytesAreReportedOnDecode)
{
    Cp949Result r;
    const QString text = DecodeCp949(testsupport::FromHex("41 B0"), &r); // truncated pair
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.firstBadIndex, 1);
    EXPECT_EQ(text, QString::fromUtf16(u"A\uFFFD"));
    EXPECT_EQ(Cp949Length(QString::fromUtf16(u"가a")), 3);
}

// Byte 0x80 is a character of its own in the code page (U+0080), not an error:
// a file that carries it comes back byte for byte.
TEST(CodePage949, Byte80IsUPlus0080BothWays)
{
    const QByteArray bytes = testsupport::FromHex("41 80 B0 A1 80 80 42");
    Cp949Result r;
    const QString text = DecodeCp949(bytes, &r);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(text, QString::fromUtf16(u"A\u0080가\u0080\u0080B"));
    EXPECT_EQ(testsupport::Hex(EncodeCp949(text, &r)), testsupport::Hex(bytes));
    EXPECT_TRUE(r.ok);
    // A lead byte before 0x80 is still an incomplete pair; the 0x80 survives.
    const QString broken = DecodeCp949(testsupport::FromHex("B0 80"), &r);
    EXPECT_EQ(broken, QString::fromUtf16(u"\uFFFD\u0080"));
}

// Every two-byte sequence with a lead byte decodes as iconv converts that
// sequence alone, whether one at a time or all in one string.
TEST(CodePage949, EveryBytePairDecodesAsIconvConvertsIt)
{
    iconv_t cd = iconv_open("UTF-8", "CP949");
    ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
    int characters = 0;
    QByteArray allValid;
    QString allValidText;
    for (int lead = 0x81; lead <= 0xFF; ++lead) {
        for (int trail = 0; trail < 256; ++trail) {
            char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
            char out[16];
            char *inPtr = in;
            char *outPtr = out;
            size_t inLeft = 2, outLeft = sizeof out;
            const bool converted = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<size_t>(-1)
                                   && inLeft == 0;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            QString expected;
            if (converted) {
                expected = QString::fromUtf8(out, static_cast<int>(sizeof out - outLeft));
                ++characters;
                allValid.append(in, 2);
                allValidText += expected;
            } else {
                expected = QChar(0xFFFD);
                expected += trail <= 0x80 ? QChar(trail) : QChar(0xFFFD);
            }
            Cp949Result r;
            const QString got = DecodeCp949(QByteArray(in, 2), &r);
            ASSERT_EQ(got, expected) << std::hex << lead << ' ' << trail;
            EXPECT_EQ(r.ok, converted);
        }
    }
    iconv_close(cd);
    // The code page's Hangul, Hanja and symbols.
    EXPECT_GT(characters, 17000);
    Cp949Result r;
    EXPECT_EQ(DecodeCp949(allValid, &r), allValidText);
    EXPECT_TRUE(r.ok);

    // Each of those characters is written as iconv writes it, also where
    // several pairs read as one character.
    iconv_t enc = iconv_open("CP949", "UTF-8");
    ASSERT_NE(enc, reinterpret_cast<iconv_t>(-1));
    QByteArray expected;
    for (const QChar c : allValidText) {
        const QByteArray utf8 = QString(c).toUtf8();
        char out[16];
        char *inPtr = const_cast<char *>(utf8.constData());
        char *outPtr = out;
        size_t inLeft = utf8.size(), outLeft = sizeof out;
        ASSERT_NE(iconv(enc, &inPtr, &inLeft, &outPtr, &outLeft), static_cast<size_t>(-1)) << c.unicode();
        iconv(enc, nullptr, nullptr, nullptr, nullptr);
        const QByteArray one(out, static_cast<int>(sizeof out - outLeft));
        ASSERT_EQ(EncodeCp949(c), one) << std::hex << c.unicode();
        expected += one;
    }
    iconv_close(enc);
    EXPECT_EQ(EncodeCp949(allValidText, &r), expected);
    EXPECT_TRUE(r.ok);
}
