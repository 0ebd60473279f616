// Pixels of the painted symbol, and the picture, bitmap and SVG outputs.
#include "EanKod.h"
#include "EanPaint.h"
#include "EanWidget.h"

#include "ModalRunner.h"

#include "barcode_readback.h"
#include "interface_fonts.h"
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QFileDialog>
#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QPicture>
#include <QSvgRenderer>
#include <QTemporaryDir>

namespace {

using T = TTypBarCode;

QImage Paint(TEan &ean, int w, int h, int imageW = -1, int imageH = -1)
{
    QImage image(imageW < 0 ? w : imageW, imageH < 0 ? h : imageH, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    DrawBarcode(p, QRect(0, 0, w, h), ean);
    return image;
}

bool Black(const QImage &image, int x, int y)
{
    return qGray(image.pixel(x, y)) < 128;
}

bool IsBlackModule(char m)
{
    return m == '1' || m == '2' || m == 'M';
}

int CountRed(const QImage &image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            n += qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60;
        }
    return n;
}

// Decodes with a quiet margin added around the picture.
std::string Decode(const QImage &source)
{
    QImage image(source.width() + 40, source.height() + 40, QImage::Format_Grayscale8);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        p.drawImage(20, 20, source);
    }
    return testsupport::DecodeLinear(image);
}

TEST(LinearPaint, Ean13TwoPixelsAModuleIn206Pixels)
{
    TEan ean;
    const std::string modules = ean.GetBars(ean.BarCode());
    ASSERT_EQ(modules.size(), 103u);
    const QImage image = Paint(ean, 206, 100);
    EXPECT_EQ(ean.LastPaintError(), TLastPaintError::erOK);
    for (int x = 0; x < 206; ++x)
        ASSERT_EQ(Black(image, x, 2), IsBlackModule(modules[static_cast<size_t>(x / 2)])) << "column " << x;
    // Guard bars reach the bottom; ordinary bars stop above the text line.
    const int guard = static_cast<int>(modules.find('2')) * 2;
    const int data = static_cast<int>(modules.find('1')) * 2;
    EXPECT_TRUE(Black(image, guard, 99));
    EXPECT_TRUE(Black(image, data, 60));
    // The leading digit stands at the left edge, in the margin before the bars.
    bool leadingDigit = false;
    for (int x = 0; x < 16; ++x)
        for (int y = 60; y < 100; ++y)
            leadingDigit |= Black(image, x, y);
    EXPECT_TRUE(leadingDigit);
}

TEST(LinearPaint, SecurityKeepsWholePixelModulesAtTheLeft)
{
    TEan ean;
    ean.SetSecurity(true);
    const std::string modules = ean.GetBars(ean.BarCode());
    const QImage image = Paint(ean, 250, 100);
    for (int x = 0; x < 206; ++x)
        ASSERT_EQ(Black(image, x, 2), IsBlackModule(modules[static_cast<size_t>(x / 2)])) << "column " << x;
    for (int x = 206; x < 250; ++x)
        ASSERT_FALSE(Black(image, x, 2)) << "column " << x;
    // One pixel a module still fits; one module less than the string does not
    // (the symbol box is centred in whole halves, so an odd width loses a pixel).
    Paint(ean, 104, 100);
    EXPECT_EQ(ean.LastPaintError(), TLastPaintError::erOK);
    Paint(ean, 102, 100);
    EXPECT_EQ(ean.LastPaintError(), TLastPaintError::erSmallPaintBox);
}

// With whole-pixel modules the symbol leaves the end of its box unused: that
// part stays as it was under the symbol (here blue, as a text beside it would
// be), while the symbol's own background is white and the code still reads.
TEST(LinearPaint, BackgroundCoversOnlyTheSymbol)
{
    const QRgb beneath = qRgb(0, 0, 255);
    struct Case {
        T type;
        const char *code;
        int angle;
    };
    for (const Case &c : {Case{T::bcEan13, "9771210107001", 0}, Case{T::bcCode128, "06236", 0},
                          Case{T::bcCode128, "06236", 90}, Case{T::bc25Interleaved, "12345678", 0}}) {
        SCOPED_TRACE(std::string(c.code) + " at " + std::to_string(c.angle));
        TEan ean;
        ean.SetTypBarCode(c.type);
        ean.SetBarCode(QString::fromLatin1(c.code));
        ean.SetSecurity(true);
        ean.SetAngle(c.angle);
        const bool turned = c.angle == 90;
        const int along = 300, across = 100;
        QImage image(turned ? across : along, turned ? along : across, QImage::Format_RGB32);
        image.fill(beneath);
        {
            QPainter p(&image);
            DrawBarcode(p, image.rect(), ean);
        }
        ASSERT_EQ(ean.LastPaintError(), TLastPaintError::erOK);
        // The last pixel along the symbol that is not blue.
        int span = 0;
        for (int a = 0; a < along; ++a) {
            // Turned counter-clockwise the symbol starts at the bottom.
            const int x = turned ? across / 2 : a, y = turned ? along - 1 - a : across / 2;
            if (image.pixel(x, y) != beneath)
                span = a + 1;
        }
        EXPECT_LT(span, along - 10); // the modules leave part of the box unused
        EXPECT_GE(span, static_cast<int>(ean.Bars().size()));
        for (int a = span; a < along; ++a)
            for (int b = 0; b < across; ++b)
                ASSERT_EQ(turned ? image.pixel(b, along - 1 - a) : image.pixel(a, b), beneath) << a << "," << b;
        for (int a = 0; a < span; ++a) {
            const int x = turned ? across / 2 : a, y = turned ? along - 1 - a : 2;
            ASSERT_NE(image.pixel(x, y), beneath) << a;
        }
        QImage plain = turned ? image.transformed(QTransform().rotate(90)) : image;
        for (int y = 0; y < plain.height(); ++y)
            for (int x = 0; x < plain.width(); ++x)
                if (plain.pixel(x, y) == beneath)
                    plain.setPixel(x, y, qRgb(255, 255, 255));
        EXPECT_EQ(Decode(plain), c.code);
    }
}

// At 90 and 270 degrees the box swaps: the symbol is laid out along the 300
// pixels and its bars run across the 100-pixel width.
TEST(LinearPaint, TurnedSymbolsSwapTheBox)
{
    TEan ean;
    ean.SetSecurity(true);
    ean.SetShowLabels(false);
    const std::string modules = ean.GetBars(ean.BarCode()); // 95 modules, 3 pixels each in 300
    ASSERT_EQ(modules.size(), 95u);
    const int span = 95 * 3;

    ean.SetAngle(90);
    QImage image = Paint(ean, 100, 300);
    // Turned counter-clockwise: the symbol starts at the bottom.
    for (int p = 0; p < span; ++p)
        ASSERT_EQ(Black(image, 50, 299 - p), IsBlackModule(modules[static_cast<size_t>(p / 3)])) << "pixel " << p;
    for (int y = 0; y < 300 - span; ++y)
        ASSERT_FALSE(Black(image, 50, y));
    // Each bar is a full-width horizontal band.
    const int firstBar = 299;
    for (int x = 0; x < 100; ++x)
        ASSERT_TRUE(Black(image, x, firstBar)) << x;

    ean.SetAngle(270);
    image = Paint(ean, 100, 300);
    for (int p = 0; p < span; ++p)
        ASSERT_EQ(Black(image, 50, p), IsBlackModule(modules[static_cast<size_t>(p / 3)])) << "pixel " << p;

    ean.SetAngle(180);
    image = Paint(ean, 300, 100);
    for (int p = 0; p < span; ++p)
        ASSERT_EQ(Black(image, 299 - p, 50), IsBlackModule(modules[static_cast<size_t>(p / 3)])) << "pixel " << p;
}

TEST(LinearPaint, TextSitsBelowTheBarsAtEveryAngle)
{
    TEan ean;
    ean.SetSecurity(true);
    ean.SetFontAutoSize(false);
    ean.SetStartStopLines(false);
    // Turned by 90 the text line, below the bars, comes to the right edge.
    ean.SetAngle(90);
    const QImage image = Paint(ean, 100, 206);
    int rightInk = 0, leftInk = 0;
    for (int y = 0; y < 206; ++y) {
        rightInk += Black(image, 95, y);
        leftInk += Black(image, 2, y);
    }
    // Near the right edge only glyphs; near the left, every bar.
    EXPECT_GT(leftInk, rightInk);
    EXPECT_GT(rightInk, 0);
}

TEST(LinearPaint, ErrorBoxForSmallBoxAndInvalidCode)
{
    TEan ean;
    QImage image = Paint(ean, 80, 60);
    EXPECT_EQ(ean.LastPaintError(), TLastPaintError::erSmallPaintBox);
    EXPECT_GT(CountRed(image), 100);

    ean.SetBarCode(QStringLiteral("97712101070A1"));
    image = Paint(ean, 206, 60);
    EXPECT_EQ(ean.LastPaintError(), TLastPaintError::erCharOutOfSet);
    EXPECT_GT(CountRed(image), 100);
    // Nothing outside the box.
    const QImage wider = Paint(ean, 100, 60, 206, 60);
    for (int x = 100; x < 206; ++x)
        ASSERT_EQ(wider.pixel(x, 30), qRgb(255, 255, 255));

    TEan fine;
    image = Paint(fine, 206, 100);
    EXPECT_EQ(CountRed(image), 0);
    // An empty code draws nothing at all.
    fine.SetBarCode(QString());
    image = Paint(fine, 206, 100);
    EXPECT_EQ(image.pixel(10, 10), qRgb(255, 255, 255));
    EXPECT_EQ(CountRed(image), 0);
}

TEST(LinearPaint, PostNetHalfBarsInTheLowerHalf)
{
    TEan ean;
    ean.SetTypBarCode(T::bcPostNet);
    ean.SetBarCode(QStringLiteral("12345"));
    ean.SetSecurity(true);
    const std::string modules = ean.GetBars(ean.BarCode());
    const QImage image = Paint(ean, static_cast<int>(modules.size()) * 2, 40);
    int half = 0, full = 0;
    for (size_t i = 0; i < modules.size(); ++i) {
        const int x = static_cast<int>(i) * 2;
        if (modules[i] == 'M') {
            ++half;
            EXPECT_FALSE(Black(image, x, 5)) << i;
            EXPECT_FALSE(Black(image, x, 19)) << i;
            EXPECT_TRUE(Black(image, x, 20)) << i;
            EXPECT_TRUE(Black(image, x, 39)) << i;
        } else if (modules[i] == '1') {
            ++full;
            EXPECT_TRUE(Black(image, x, 0)) << i;
            EXPECT_TRUE(Black(image, x, 39)) << i;
        }
    }
    EXPECT_EQ(full + half, 32);
    EXPECT_EQ(full, 2 + 2 * 6);
}

TEST(LinearPaint, LabelMaskReplacesTheSixthCharacter)
{
    auto render = [](const QString &mask) {
        TEan ean;
        ean.SetFontAutoSize(false);
        ean.SetLabelMask(mask);
        return Paint(ean, 206, 100);
    };
    const QImage plain = render(QString());
    const QImage same = render(QStringLiteral("_____1")); // the sixth character already is "1"
    const QImage masked = render(QStringLiteral("_____X"));
    EXPECT_EQ(plain, same);
    EXPECT_EQ(plain, render(QStringLiteral("______")));
    ASSERT_NE(plain, masked);
    // Only the text of the left half changes, and never the bars.
    int minX = 1000, maxX = -1, minY = 1000;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 206; ++x)
            if (plain.pixel(x, y) != masked.pixel(x, y)) {
                minX = qMin(minX, x);
                maxX = qMax(maxX, x);
                minY = qMin(minY, y);
            }
    EXPECT_GT(minX, 2 * 8 + 6);
    EXPECT_LT(maxX, 2 * 52);
    EXPECT_GT(minY, 50);
}

// A symbol said to draw its bars only is played without a clip, so painted
// unclipped on a larger image it leaves everything outside its picture as it
// was; what may reach further (a text line, a caption, lines, a turn, widened
// interleaved bars) is not said to.
TEST(LinearPaint, BarsOnlySymbolsPaintInsideTheirPicture)
{
    struct Case {
        const char *name;
        T type;
        const char *code;
        bool labels, security, caption, lines;
        int angle;
        bool barsOnly;
    };
    const Case cases[] = {
        {"Code 128", T::bcCode128, "M0000001", false, false, false, false, 0, true},
        {"Code 128 security", T::bcCode128, "M0000001", false, true, false, false, 0, true},
        {"EAN-13", T::bcEan13, "9771210107001", false, true, false, false, 0, true},
        {"UPC-A", T::bcUPCA, "01234567890", false, false, false, false, 0, true},
        {"PostNet", T::bcPostNet, "12345", false, true, false, false, 0, true},
        {"text line", T::bcCode128, "M0000001", true, true, false, false, 0, false},
        {"caption", T::bcCode128, "M0000001", false, true, true, false, 0, false},
        {"lines", T::bcCode128, "M0000001", false, true, false, true, 0, false},
        {"turned", T::bcCode128, "M0000001", false, true, false, false, 90, false},
        {"ITF", T::bcITF, "12345678", false, true, false, false, 0, false},
    };
    const QRgb beneath = qRgb(128, 128, 128);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TEan ean;
        ean.SetTypBarCode(c.type);
        ean.SetBarCode(QString::fromLatin1(c.code));
        ean.SetShowLabels(c.labels);
        ean.SetSecurity(c.security);
        ean.SetAngle(c.angle);
        if (c.caption)
            ean.Caption().SetText(QStringLiteral("TOP"));
        if (c.lines)
            ean.HorzLines().SetLinesCount(2);
        EXPECT_EQ(DrawsBarsOnly(ean), c.barsOnly);
        if (!c.barsOnly)
            continue;
        const TLinearLayout layout = LayOutLinearSymbol(ean, QSize(268, 135));
        ASSERT_GT(layout.Module, 0);
        const int margin = 30;
        QImage image(layout.Size + QSize(2 * margin, 2 * margin), QImage::Format_RGB32);
        image.fill(beneath);
        {
            QPainter p(&image);
            DrawBarcode(p, layout, QPoint(margin, margin), ean);
        }
        const QRect picture(QPoint(margin, margin), layout.Size);
        int outside = 0, bars = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const bool painted = image.pixel(x, y) != beneath;
                outside += painted && !picture.contains(x, y);
                bars += Black(image, x, y);
            }
        EXPECT_EQ(outside, 0);
        EXPECT_GT(bars, 0);
    }
}

// A rule exactly as long as a symbol's modules and quiet zones at k pixels a
// module holds that symbol at k pixels a module, at every turn, widened or not.
TEST(LinearPaint, ASymbolThatExactlyFillsTheRunKeepsItsModule)
{
    struct Case {
        const char *name;
        T type;
        const char *code;
        bool security;
    };
    const Case cases[] = {
        {"Code 128", T::bcCode128, "M0000001", false},
        {"EAN-13", T::bcEan13, "9771210107001", true},
        {"PostNet", T::bcPostNet, "12345", false},
        {"2 of 5 interleaved", T::bc25Interleaved, "12345678", true},
    };
    for (const Case &c : cases)
        for (const int angle : {0, 90, 180, 270}) {
            SCOPED_TRACE(testing::Message() << c.name << " at " << angle);
            TEan ean;
            ean.SetTypBarCode(c.type);
            ean.SetBarCode(QString::fromLatin1(c.code));
            ean.SetSecurity(c.security);
            ean.SetAngle(angle);
            const bool turned = angle == 90 || angle == 270;
            const QSize wide = turned ? QSize(135, 700) : QSize(700, 135);
            const TLinearLayout roomy = LayOutLinearSymbol(ean, wide);
            ASSERT_GE(roomy.Module, 2);
            const TLinearLayout exact = LayOutLinearSymbol(ean, roomy.Size);
            EXPECT_EQ(exact.Module, roomy.Module);
            EXPECT_EQ(exact.Size, roomy.Size);
        }
}

// Drawing a symbol leaves the painter as the page had it, whatever road the
// symbol takes and whatever the device: the objects drawn after it on the
// same page keep their own pen, brush, font, background, placement and hints.
// The page's background mode is each of the two, as the symbol sets one of
// them itself and would hide a mode it did not put back.
TEST(LinearPaint, DrawingASymbolLeavesThePainterAsItWas)
{
    struct Road {
        const char *name;
        bool labels, layout;
        int angle;
    };
    const Road roads[] = {
        {"bars only", false, true, 0},
        {"text line", true, false, 0},
        {"turned", true, false, 90},
    };
    for (const Qt::BGMode mode : {Qt::TransparentMode, Qt::OpaqueMode})
        for (const bool pdf : {false, true})
            for (const Road &road : roads) {
                SCOPED_TRACE(testing::Message() << road.name << (pdf ? " on a PDF" : " on pixels")
                                                << (mode == Qt::OpaqueMode ? ", opaque" : ", transparent"));
                TEan ean;
                ean.SetTypBarCode(T::bcCode128);
                ean.SetBarCode(QStringLiteral("M0000001"));
                ean.SetShowLabels(road.labels);
                ean.SetSecurity(true);
                ean.SetAngle(road.angle);
                ASSERT_EQ(DrawsBarsOnly(ean), road.layout);
                QBuffer bytes;
                bytes.open(QIODevice::WriteOnly);
                QPdfWriter writer(&bytes);
                QImage image(600, 600, QImage::Format_RGB32);
                image.fill(Qt::white);
                QPainter p;
                ASSERT_TRUE(pdf ? p.begin(&writer) : p.begin(&image));
                const QPen pen(QColor(10, 200, 30), 3, Qt::DashLine);
                const QBrush brush(QColor(200, 20, 90), Qt::Dense4Pattern);
                QFont font(QStringLiteral("Noto Sans"));
                font.setPixelSize(23);
                font.setItalic(true);
                const QTransform placed = QTransform::fromTranslate(17, 29).scale(1.5, 1.25);
                const QPainter::RenderHints hints = QPainter::Antialiasing | QPainter::SmoothPixmapTransform;
                p.setPen(pen);
                p.setBrush(brush);
                p.setFont(font);
                p.setBackgroundMode(mode);
                p.setTransform(placed);
                p.setRenderHints(p.renderHints(), false);
                p.setRenderHints(hints);
                if (road.layout)
                    DrawBarcode(p, LayOutLinearSymbol(ean, QSize(268, 135)), QPoint(5, 7), ean);
                else
                    DrawBarcode(p, road.angle ? QRect(5, 7, 135, 268) : QRect(5, 7, 268, 135), ean);
                EXPECT_EQ(ean.LastPaintError(), TLastPaintError::erOK);
                EXPECT_EQ(p.pen(), pen);
                EXPECT_EQ(p.brush(), brush);
                EXPECT_EQ(p.font(), font);
                EXPECT_EQ(p.backgroundMode(), mode);
                EXPECT_EQ(p.transform(), placed);
                EXPECT_EQ(p.renderHints(), hints);
                p.end();
            }
}

TEST(LinearPaint, HorizontalLinesStayUnturned)
{
    TEan ean;
    ean.SetSecurity(true);
    ean.HorzLines().SetColor(clRed);
    ean.HorzLines().SetLinesCount(3);
    QImage image = Paint(ean, 206, 100);
    for (int y : {25, 50, 75})
        EXPECT_EQ(image.pixel(205, y), qRgb(255, 0, 0)) << y;
    EXPECT_NE(image.pixel(205, 24), qRgb(255, 0, 0));

    // Turned by 90 the symbol box is 300 x 100 about the centre (50, 150):
    // lines at 125, 150 and 175, still horizontal.
    ean.SetAngle(90);
    image = Paint(ean, 100, 300);
    for (int y : {125, 150, 175})
        for (int x = 0; x < 100; ++x)
            ASSERT_EQ(image.pixel(x, y), qRgb(255, 0, 0)) << x << "," << y;
}

TEST(LinearPaint, CaptionsTakeBandsAboveAndBelow)
{
    TEan ean;
    ean.SetSecurity(true);
    ean.SetShowLabels(false);
    const QImage bare = Paint(ean, 206, 100);
    for (TBarcodeCaption *c : {&ean.Caption(), &ean.CaptionBottom()})
        c->SetAutoSize(false);
    ean.Caption().SetText(QStringLiteral("TOP"));
    ean.CaptionBottom().SetText(QStringLiteral("BOTTOM"));
    const QImage captioned = Paint(ean, 206, 100);
    // The caption font of 10 points is 13 pixels high: bands of 16 pixels and one more.
    const int x = static_cast<int>(ean.GetBars(ean.BarCode()).find('2')) * 2;
    EXPECT_TRUE(Black(bare, x, 0));
    EXPECT_FALSE(Black(captioned, x, 16));
    EXPECT_TRUE(Black(captioned, x, 17));
    EXPECT_TRUE(Black(captioned, x, 100 - 18));
    EXPECT_FALSE(Black(captioned, x, 100 - 17));
    EXPECT_EQ(Decode(captioned), "9771210107001");
}

// The digits under the bars and the captions are the design's own text.
TEST(LinearPaint, TextDrawsAlikeWhateverTheInterfaceFont)
{
    const auto shots = testsupport::UnderInterfaceFonts([] {
        std::vector<QImage> images;
        for (const int angle : {0, 90}) {
            TEan ean;
            ean.SetAngle(angle);
            ean.Caption().SetText(QString::fromUtf16(u"위 캡션 Top 12"));
            ean.CaptionBottom().SetText(QString::fromUtf16(u"아래 Bottom"));
            images.push_back(angle ? Paint(ean, 120, 260) : Paint(ean, 260, 120));
        }
        return images;
    });
    for (size_t run = 1; run < shots.size(); ++run)
        for (size_t i = 0; i < shots[0].size(); ++i)
            EXPECT_TRUE(shots[run][i] == shots[0][i]) << "interface font " << run << ", angle case " << i;
}

// A caption letter of a script no installed face offers shows as an empty
// box, as on every other road that draws design text.
TEST(LinearPaint, CaptionLettersNoFaceOffersShowAsBoxes)
{
    if (!QFontDatabase::families(QFontDatabase::Bengali).isEmpty())
        GTEST_SKIP() << "a Bengali face is installed";
    const QString box(QChar(0x25A1));
    for (const int angle : {0, 90}) {
        auto paint = [&](const QString &top, const QString &bottom) {
            TEan ean;
            ean.SetAngle(angle);
            ean.Caption().SetText(top);
            ean.CaptionBottom().SetText(bottom);
            return angle ? Paint(ean, 120, 260) : Paint(ean, 260, 120);
        };
        EXPECT_TRUE(paint(QString::fromUtf16(u"가격 \u09F3 12"), QString::fromUtf16(u"\u0995\u09BF \u0995")) ==
                    paint(QString::fromUtf16(u"가격 ") + box + QStringLiteral(" 12"), box + box + QStringLiteral(" ") + box))
            << "angle " << angle;
    }
}

TEST(LinearOutput, PictureBitmapAndSvgShowTheSymbol)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TEan ean;
    ean.SetTypBarCode(T::bcCode128);
    ean.SetBarCode(QStringLiteral("Plakato-8"));
    ean.SetSecurity(true);
    ean.SetFontAutoSize(false);
    ean.SetBounds(0, 0, 400, 120);

    // The picture the design objects play: never the clipboard.
    QGuiApplication::clipboard()->setText(QStringLiteral("user's text"));
    const QPicture picture = ean.CopyToClipboardWMF();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("user's text"));
    EXPECT_EQ(picture.boundingRect(), QRect(0, 0, 400, 120));
    QImage played(440, 160, QImage::Format_RGB32);
    played.fill(Qt::white);
    {
        QPainter p(&played);
        p.drawPicture(20, 20, picture);
    }
    EXPECT_EQ(Decode(played), "Plakato-8");

    const QString bmp = dir.filePath(QStringLiteral("code.BMP"));
    ASSERT_TRUE(ean.SaveToFile(bmp));
    QImage reread(bmp);
    ASSERT_EQ(reread.size(), QSize(400, 120));
    EXPECT_EQ(reread.convertToFormat(QImage::Format_RGB32), ean.ToBitmap());

    const QString svg = dir.filePath(QStringLiteral("code.svg"));
    ASSERT_TRUE(ean.SaveToFile(svg));
    QSvgRenderer renderer(svg);
    ASSERT_TRUE(renderer.isValid());
    EXPECT_EQ(renderer.viewBox(), QRect(0, 0, 400, 120));
    QImage fromSvg(440, 160, QImage::Format_RGB32);
    fromSvg.fill(Qt::white);
    {
        QPainter p(&fromSvg);
        renderer.render(&p, QRectF(20, 20, 400, 120));
    }
    EXPECT_EQ(Decode(fromSvg), "Plakato-8");

    // An invalid code saves the error box.
    ean.SetBarCode(QStringLiteral("바코드"));
    EXPECT_GT(CountRed(ean.ToBitmap()), 100);
}

// A code that cannot be drawn: any canvas and the picture show the error
// box, the printer's canvas gets nothing, also when its painter records the
// page for the printer instead of drawing on it.
TEST(LinearOutput, ThePrintersCanvasGetsNoErrorBox)
{
    TEan ean;
    ean.SetTypBarCode(T::bcCodabar);
    ean.SetBarCode(QStringLiteral("123456"));
    const QRect R(0, 0, 268, 135);
    const auto white = [&R] {
        QImage img(R.size(), QImage::Format_RGB32);
        img.fill(Qt::white);
        return img;
    };
    QImage canvas = white(), printer = white(), played = white();
    QPicture recorded;
    {
        QPainter onCanvas(&canvas);
        ean.PrintToCanvas(onCanvas, R);
        QPainter onPrinter(&printer);
        ean.Print(onPrinter, R);
        QPainter forPrinter(&recorded);
        ean.Print(forPrinter, R);
    }
    {
        QPainter p(&played);
        p.drawPicture(0, 0, recorded);
    }
    EXPECT_GT(CountRed(canvas), 1000);
    EXPECT_GT(CountRed(ean.ToBitmap()), 1000);
    EXPECT_EQ(printer, white());
    EXPECT_EQ(played, white());
}

TEST(LinearOutput, UnsupportedFormatsWriteNothing)
{
    QTemporaryDir dir;
    ScriptedModalRunner runner;
    ScopedModalRunner scope(runner);
    TEan ean;
    const QString gif = dir.filePath(QStringLiteral("code.gif"));
    EXPECT_FALSE(ean.SaveToFile(gif));
    EXPECT_FALSE(QFile::exists(gif));
    ASSERT_EQ(runner.messages.size(), 1);
    EXPECT_EQ(runner.messages.first().text, QStringLiteral("Sorry, not supported."));
    const QString txt = dir.filePath(QStringLiteral("code.txt"));
    EXPECT_FALSE(ean.SaveToFile(txt));
    EXPECT_FALSE(QFile::exists(txt));
}

TEST(LinearOutput, AsksForTheFileNameWhenNoneIsGiven)
{
    QTemporaryDir dir;
    ScriptedModalRunner runner;
    ScopedModalRunner scope(runner);
    const QString target = dir.filePath(QStringLiteral("asked.bmp"));
    QStringList filters;
    runner.onDialog = [&](QDialog &d) {
        auto &fd = static_cast<QFileDialog &>(d);
        filters = fd.nameFilters();
        fd.selectFile(target);
        return static_cast<int>(QDialog::Accepted);
    };
    TEan ean;
    EXPECT_TRUE(ean.SaveAsBitmap());
    EXPECT_TRUE(QFile::exists(target));
    EXPECT_EQ(filters, QStringList{QStringLiteral("Bitmap file (*.bmp)")});
    runner.onDialog = [](QDialog &) { return static_cast<int>(QDialog::Rejected); };
    EXPECT_FALSE(ean.SaveToFile());
}

TEST(LinearWidget, FollowsTheModel)
{
    TEanWidget widget;
    widget.show();
    widget.Ean().SetSecurity(true);
    widget.resize(300, 100);
    EXPECT_EQ(widget.Ean().Width(), 300);
    widget.Ean().SetBounds(0, 0, 10, 100);
    widget.Ean().SetTypBarCode(T::bcCode39Standard);
    EXPECT_EQ(widget.width(), widget.Ean().MinWidth());
    widget.resize(400, 100);
    const QImage shot = widget.grab().toImage();
    EXPECT_EQ(shot.size(), QSize(400, 100));
    EXPECT_EQ(Decode(shot), "MORVA");
}

} // namespace
