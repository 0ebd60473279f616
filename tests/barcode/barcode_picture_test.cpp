// The 1D barcode object's picture: its size by the page's layout rule, made
// from the object's own settings only, and read back by zxing-cpp.
#include <gtest/gtest.h>

#include "linear_decode_helpers.h"

#include "XQBarcodePicture.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

TEST(BarcodePicture, LayoutRule)
{
    const struct {
        const char *name;
        int length;
        int rotation;
        QSize size;
    } cases[] = {
        {"Code 128", 21, 0, {654, 135}},          {"Code 128", 20, 0, {268, 135}},
        {"UCC/EAN 128", 21, 180, {654, 135}},     {"Code 39 Extended", 15, 90, {135, 350}},
        {"Code 39 Extended", 14, 90, {135, 268}}, {"Code 39 Extended", 15, 0, {654, 135}},
        {"Code 39 Standard", 18, 270, {135, 268}}, {"Code 39 Standard", 19, 270, {135, 350}},
        {"ISBN (Bookland)", 18, 0, {654, 135}},   {"ISBN (Bookland)", 17, 0, {268, 135}},
        {"EAN 13", 40, 0, {268, 135}},            {"EAN 13", 40, 90, {135, 268}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(BarcodePictureSize(QString::fromLatin1(c.name), QString(c.length, QLatin1Char('A')), c.rotation),
                  c.size)
            << c.name << " " << c.length << " " << c.rotation;
    // Blanks at both ends do not count.
    EXPECT_EQ(BarcodePictureSize(QStringLiteral("Code 128"), QStringLiteral("  ") + QString(20, QLatin1Char('A')) +
                                                                 QStringLiteral(" "), 0),
              QSize(268, 135));
}

namespace {

// The vector picture stretched three times, as printing stretches it to the
// printer's resolution.
QImage Rendered(const QPicture &picture)
{
    const QRect box = picture.boundingRect();
    QImage img(3 * box.width() + 80, 3 * box.height() + 80, QImage::Format_Grayscale8);
    img.fill(Qt::white);
    QPainter p(&img);
    p.translate(40, 40);
    p.scale(3, 3);
    p.drawPicture(0, 0, picture);
    return img;
}


} // namespace

// The picture of one setting is the same whatever the renderer drew before,
// and it reads back.
TEST(BarcodePicture, OwnSettingsOnly)
{
    TEan fresh;
    fresh.SetTypBarCode(TTypBarCode::bcEan13);
    fresh.SetBarCode(QStringLiteral("977121010700"));
    const QPicture alone = RenderBarcodePicture(fresh);

    TEan shared;
    shared.SetTypBarCode(TTypBarCode::bcCode128);
    shared.SetBarCode(QStringLiteral("PLAKATO-8-LABEL-2024X"));
    shared.SetAngle(180);
    const QPicture wide = RenderBarcodePicture(shared);
    EXPECT_EQ(wide.boundingRect().size(), QSize(654, 135));
    EXPECT_EQ(DecodeLinear(Rendered(wide)), "PLAKATO-8-LABEL-2024X");

    shared.SetTypBarCode(TTypBarCode::bcEan13);
    shared.SetBarCode(QStringLiteral("977121010700"));
    shared.SetAngle(0);
    const QPicture after = RenderBarcodePicture(shared);
    EXPECT_EQ(after.boundingRect().size(), QSize(268, 135));
    EXPECT_EQ(QByteArray(after.data(), static_cast<int>(after.size())),
              QByteArray(alone.data(), static_cast<int>(alone.size())));
    EXPECT_EQ(DecodeLinear(Rendered(after)), "9771210107001");
}
