#include "FontSubstitution.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QImage>
#include <QPainter>

namespace {

// The glyph drawn for one character, as pixels.
QImage Glyph(const QFont &font, const QString &text)
{
    QImage image(64, 64, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(QRect(0, 0, 64, 64), Qt::AlignCenter, text);
    return image;
}

int Ink(const QImage &image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += qGray(image.pixel(x, y)) < 128;
    return n;
}

} // namespace

TEST(FontSubstitution, WindowsFacesResolveToInstalledFaces)
{
    InstallFontSubstitutions();
    struct { const char16_t *face; const char *family; } cases[] = {
        {u"굴림", "NanumGothic"}, {u"굴림체", "NanumGothicCoding"}, {u"돋움", "NanumGothic"},
        {u"바탕", "NanumMyeongjo"}, {u"Arial", "Liberation Sans"}, {u"Times New Roman", "Liberation Serif"},
        {u"Courier New", "Liberation Mono"},
    };
    for (const auto &c : cases) {
        const QString face = QString::fromUtf16(c.face);
        EXPECT_EQ(SubstitutedFamily(face), c.family);
        QFont font(face, 12);
        EXPECT_EQ(QFontInfo(font).family(), c.family) << face.toStdString();
    }
    EXPECT_EQ(SubstitutedFamily("Unknown Face"), "Unknown Face");
}

TEST(FontSubstitution, HangulDrawsAsRealGlyphsNotBoxes)
{
    InstallFontSubstitutions();
    for (const char16_t *face : {u"굴림", u"Arial", u"바탕"}) {
        QFont font(QString::fromUtf16(face));
        font.setPixelSize(40);
        const QImage ga = Glyph(font, QString::fromUtf16(u"가"));
        const QImage hih = Glyph(font, QString::fromUtf16(u"힣"));
        const QImage box = Glyph(font, QString(QChar(0xE000))); // private use: no glyph anywhere
        EXPECT_GT(Ink(ga), 40);
        EXPECT_GT(Ink(hih), 40);
        EXPECT_NE(ga, hih);
        EXPECT_NE(ga, box);
    }
}
