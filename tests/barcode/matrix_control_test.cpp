// The 2D control: support routines, GS1 preparation, the error texts and
// graphic, the module painter, and the control's property behaviour.
#include <gtest/gtest.h>

#include "ModalRunner.h"
#include "Numbers.h"
#include "psBarcodeWidget.h"
#include "psGS1.h"
#include "interface_fonts.h"

#include <QFontDatabase>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <vector>
#include <random>

namespace {

// Paints the control into a fresh image. The fill colour shows wherever the control paints
// nothing, which the transparency and hide-on-error checks rely on. The painter gets a named font
// so that the tests do not start from the application's default.
QImage Render(TpsBarcodeComponent &c, QSize size = QSize(117, 116), QColor fill = Qt::white)
{
    QImage img(size, QImage::Format_RGB32);
    img.fill(fill);
    QPainter p(&img);
    p.setFont(QFont(QStringLiteral("Liberation Sans"), 16));
    c.PaintBarCode(p, QRect(QPoint(0, 0), size));
    return img;
}

// Compares colours without the top byte, which carries alpha and says nothing in an RGB32 image.
int CountColor(const QImage &img, QRgb color)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += (img.pixel(x, y) & 0xFFFFFF) == (color & 0xFFFFFF);
    return n;
}

// The background of the error graphic. Counting it tells whether a picture shows the error or a
// symbol.
const QRgb kErrorGreen = qRgb(0xC0, 0xDC, 0xC0);

} // namespace

TEST(MatrixSupport, Routines)
{
    using namespace pskit;
    EXPECT_EQ(IntToBin(5, 4), "0101");
    // Only the lowest eight bits are kept: 300 - 256 = 44.
    EXPECT_EQ(IntToBin(300, 8), "00101100");
    // The start counts from 1 and a length past the end is cut, so this reads "0110".
    EXPECT_EQ(BinToInt("10110", 2, 8), 6);
    // Positive angles turn counter-clockwise as seen on screen. With y growing downwards, a point
    // to the right moves up, to a negative y.
    EXPECT_EQ(RotatePoint(QPoint(10, 0), QPoint(0, 0), 90), QPoint(0, -10));
    EXPECT_EQ(RotatePoint(QPoint(10, 0), QPoint(0, 0), 180), QPoint(-10, 0));
    EXPECT_EQ(RotatePoint(QPoint(10, 0), QPoint(0, 0), 45), QPoint(7, -7));
    // The middle of -3 and 0 is -1.5, and integer division cuts it towards zero.
    EXPECT_EQ(RectCenter(psRect{-3, -3, 0, 0}), QPoint(-1, -1));
    const std::string hangul = TextToUtf8Bytes(QString(QChar(0xD55C)));
    ASSERT_EQ(hangul.size(), 3u);
    EXPECT_EQ(static_cast<unsigned char>(hangul[0]), 237);
    EXPECT_EQ(static_cast<unsigned char>(hangul[1]), 149);
    EXPECT_EQ(static_cast<unsigned char>(hangul[2]), 156);
    EXPECT_EQ(TextToUtf8Bytes(QStringLiteral("abc")), "abc");
    // A text over the limit gives an empty result and not a shortened one. One Hangul syllable
    // takes three bytes, so 3334 of them are refused while 3333 pass with 9999.
    EXPECT_TRUE(TextToUtf8Bytes(QString(3334, QChar(0xD55C))).empty()); // 10002 bytes
    EXPECT_EQ(TextToUtf8Bytes(QString(3333, QChar(0xD55C))).size(), 9999u);

    // The array takes exactly its capacity. One more value throws and leaves the count unchanged.
    TpsArray a;
    ArrayInit(a, 5000);
    for (int i = 0; i < 5000; ++i)
        ArrayAdd(a, i);
    try {
        ArrayAdd(a, 1);
        FAIL();
    } catch (const psException &e) {
        EXPECT_EQ(e.Message, QStringLiteral("psArray error, max capaciry exceeded."));
    }
    EXPECT_EQ(a.count, 5000);

    TpsBarCodeInfo info;
    SymbologyInfo(bcDataMatrix, QString(), info);
    EXPECT_EQ(SymbologyInfoText(info, 3), QStringLiteral("bcDataMatrix"));
    EXPECT_EQ(SymbologyInfoText(info, 13), QStringLiteral("stMatrix"));
    EXPECT_TRUE(info.Chars.isEmpty());
    SymbologyInfo(bcQRCode, QString(), info);
    EXPECT_EQ(info.LongName, QStringLiteral("QR code, Code QR, Quick Response code, Micro QR code"));
    SymbologyInfo(bcAztec, QString(), info);
    EXPECT_FALSE(info.Supported);
    // The first three characters decide. Something that is not a number and a prefix without an
    // entry both give an empty string. The spelling is that of the table.
    EXPECT_EQ(CountryOfPrefix(QStringLiteral("8801234567890")), QStringLiteral("South Corea"));
    EXPECT_EQ(CountryOfPrefix(QStringLiteral("12A")), QString());
    EXPECT_EQ(CountryOfPrefix(QStringLiteral("9780000000000")), QStringLiteral("Books"));
    EXPECT_EQ(CountryOfPrefix(QStringLiteral("6300000000000")), QString());
    // At a ratio of 2.5 a narrow element becomes two units and a wide one five, which avoids
    // halves: 11, 0, 1 become 11111, 00, 11.
    EXPECT_EQ(ApplyRatio(QStringLiteral("1101"), ra25), QStringLiteral("111110011"));
    // Elements are one or two modules wide here, so a run of three cannot be scaled and throws.
    EXPECT_THROW(ApplyRatio(QStringLiteral("1110"), ra30), psException);
    // The 4 brings the plain digit sum 1 + 2 + 3 = 6 up to 10.
    EXPECT_EQ(Mod10CheckChar(QStringLiteral("123")), QLatin1Char('4'));
}

TEST(MatrixGS1, Preparation)
{
    TpsGS1 gs1;
    TpsErrRecord err;
    const QString sep(psGS1Separator);
    // Until an FNC1 type is set the text passes through untouched, brackets, percent and tilde
    // included.
    EXPECT_EQ(gs1.SolveGS1(QStringLiteral("(01)%~x"), err), QStringLiteral("(01)%~x"));
    gs1.SetFNC1Type(fnc1GS1);
    gs1.SetFNC1InputType(gs1Classic);
    // The brackets go away. Identifiers 01 and 17 have fixed lengths and need no separator after
    // their value. The value of 10 varies in length, so a separator marks where it ends before 17.
    EXPECT_EQ(gs1.SolveGS1(QStringLiteral("(01)09501101530003(10)ABC123(17)250101"), err),
              QStringLiteral("0109501101530003") + QStringLiteral("10ABC123") + sep + QStringLiteral("17250101"));
    EXPECT_EQ(err.Err, erOK);

    // Each malformed text must give an empty result, an error code and a position counted from 1.
    // In "(01)123" position 5 is the first character of the value; in "(999)1" it is 7, one past
    // the end.
    struct {
        const char *text;
        TpsBarcodeErrorCode code;
        int position, par1, par2;
    } const bad[] = {{"(01)123", erGS1_BadValueLength, 5, 14, 14},
                     {"01123", erGS1, 1, 1, 1},
                     {"(0A)1", erGS1_AI_MustBeInteger, 1, 1, 1},
                     {"(999)1", erGS1_AI_NotFound, 7, 1, 1},
                     {"(11)25AB01", erGS1_ValueMustBeInteger, 5, 0, 0}};
    for (const auto &b : bad) {
        TpsErrRecord e;
        // Both parameters start at 1, so a 1 in the table means that the error left them alone,
        // while 14 or 0 was written by Prepare.
        e.Par1 = e.Par2 = 1;
        EXPECT_EQ(gs1.Prepare(QString::fromLatin1(b.text), e), QString()) << b.text;
        EXPECT_EQ(e.Err, b.code) << b.text;
        EXPECT_EQ(e.Position, b.position) << b.text;
        EXPECT_EQ(e.Par1, b.par1) << b.text;
        EXPECT_EQ(e.Par2, b.par2) << b.text;
    }
    // The last digit of 3103 gives the number of decimals, so the table keeps one row, 310X, for
    // the whole family. In the same way 91 finds the closing row 9X.
    EXPECT_EQ(TpsGS1::LocateAI(QStringLiteral("3103")), TpsGS1::LocateAI(QStringLiteral("310X")));
    EXPECT_EQ(GS1Item(TpsGS1::LocateAI(QStringLiteral("3103"))).AI, QStringLiteral("310X"));
    EXPECT_EQ(GS1Item(psGS1ItemCount - 1).AI, QStringLiteral("9X"));
    EXPECT_EQ(TpsGS1::LocateAI(QStringLiteral("91")), psGS1ItemCount - 1);

    // A single percent sign separates two elements, and a doubled one stands for the character
    // itself.
    gs1.SetFNC1InputType(gs1Percent);
    EXPECT_EQ(gs1.SolveGS1(QStringLiteral("10ABC%21XYZ"), err), QStringLiteral("10ABC") + sep + QStringLiteral("21XYZ"));
    EXPECT_EQ(gs1.SolveGS1(QStringLiteral("50%%"), err), QStringLiteral("50%"));
    gs1.SetFNC1InputType(gs1Tilde);
    // A tilde at the very start has no element before it to end, so it stays in the text. Between
    // two elements it becomes the separator, and doubled it gives one tilde.
    EXPECT_EQ(gs1.SolveGS1(QStringLiteral("~10AB"), err), QStringLiteral("~10AB"));
    EXPECT_EQ(gs1.SolveGS1(QStringLiteral("10AB~21C"), err), QStringLiteral("10AB") + sep + QStringLiteral("21C"));
    EXPECT_EQ(gs1.SolveGS1(QStringLiteral("10AB~~"), err), QStringLiteral("10AB~"));
    // The 2 at the end of 3102 puts two decimals into the weight: 001234 reads 0012.34. The date
    // loses its leading zeros and gains the century. Bracketed text is read here although the
    // input type is still tilde.
    EXPECT_EQ(gs1.GetDescription(QStringLiteral("(3102)001234(17)250101")),
              QStringLiteral("NET WEIGHT (kg):0012.34\r\nUSE BY:1.1.2025"));
}

TEST(MatrixErrors, TheThirtyOneTexts)
{
    // The texts are compared exactly as users see them, spelling and spacing included. The null
    // entry is checked by its parts below.
    const char *const texts[psErrorCodeCount] = {
        "O.K", nullptr, "Char(s) at(from) position %d must be (equal or in range) %s",
        "Unspecified error, no code generated", "Unvailable char for this barcode symbology (%d.char - %s)",
        "Rectangle for painting is very small.", "Rectangle for secure painting is very small.",
        "Invalid length of barcode, must be in [%s].", "Invalid length of barcode, must be between %d and %d.",
        "ITF14 - first char must be 0.", "%d. char must be space.",
        "2of5 Interleaved/ITF - count of digits must be even.", "Empty code.", "Bad barcode prefix, must  be %s",
        "Bad barcode sufix , must  be %s", "Mode Code16K must be -1 for automatic mode selection or between 0..6",
        "Bad columns count, you have %d, must be 0 or in %s .", "Bad rows count, you have %d, must be 0 or in %s .",
        "Symbol data capacity is smaller than you need.\rNeed/Have codewords : (%s).",
        "Error in CPC/Postbar code %s at %d position.", "Barcode value must be between %d and %d",
        "Italian Pharmacode value bad.\rMust be in format ANNNNNNNN .", "Barcode symbology is accept only digits.",
        "Chars from position %d to %d must be digits.", "Empty barcode.",
        "Max.codeword capacity ( %d codewords) overcome.", "Error in GS1 syntax",
        "GS1 Application identifier must be integer", "GS1 unknown Application identifier",
        "Value length must be between %d and %d", "Value must be integer"};
    // The index in each row must equal its error code, since the code is what picks the row.
    for (int i = 0; i < psErrorCodeCount; ++i) {
        const TpsBarcodeErrorInfo &row = BarcodeErrorInfo(static_cast<TpsBarcodeErrorCode>(i));
        EXPECT_EQ(row.idx, i);
        EXPECT_EQ(row.helpIndex, 0);
        if (texts[i]) {
            EXPECT_EQ(row.msg, QString::fromLatin1(texts[i])) << i;
        }
    }
    const QStringList lines = BarcodeErrorInfo(erNotSupported).msg.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], QStringLiteral("Sorry, this feature (%s) not supported now."));
    EXPECT_EQ(lines[2], QStringLiteral("Thanks."));
    EXPECT_FALSE(lines[1].contains(QLatin1Char('@')));

    TpsBarcodeComponent c;
    TpsBarcodeError &e = c.ErrorInfo();
    // Runs the call and returns the text of the exception it raises, or an empty string if it
    // raises none.
    auto message = [&](auto raise) {
        try {
            raise();
        } catch (const psBarcodeException &ex) {
            return ex.Message;
        }
        return QString();
    };
    // Position and character fill the two placeholders of the text. The calls after it pass other
    // parameter kinds: two numbers, a number with an unused string, and a string alone.
    EXPECT_EQ(message([&] { e.Execute(erCharOutOfSet, 3, QStringLiteral("A")); }),
              QStringLiteral("Unvailable char for this barcode symbology (3.char - A)"));
    EXPECT_EQ(message([&] { e.Execute(erGS1_BadValueLength, 14, 14); }), QStringLiteral("Value length must be between 14 and 14"));
    EXPECT_EQ(message([&] { e.Execute(erOutOfMaxCapacity, 1558, QString()); }),
              QStringLiteral("Max.codeword capacity ( 1558 codewords) overcome."));
    EXPECT_EQ(message([&] { e.ExecuteStr(er2DOutOfSymbolSpace, QStringLiteral("9/5")); }),
              QStringLiteral("Symbol data capacity is smaller than you need.\rNeed/Have codewords : (9/5)."));
    // Init clears the last error: the text goes back to "O.K", the index to -1 and the first
    // parameter to 1.
    e.Init();
    EXPECT_EQ(e.ExceptionString(), QStringLiteral("O.K"));
    EXPECT_EQ(e.Idx(), -1);
    EXPECT_EQ(e.Par1(), 1);
}

TEST(MatrixPainter, ModuleGeometry)
{
    TpsMatrix m;
    QImage img(100, 150, QImage::Format_RGB32);
    img.fill(QColor(128, 128, 128));
    {
        QPainter p(&img);
        // A matrix without modules must leave both the image and its own zoom untouched.
        m.Paint(p, QRect(0, 0, 100, 150), QPoint(50, 75), nullptr); // empty: nothing
    }
    EXPECT_EQ(CountColor(img, qRgb(128, 128, 128)), 100 * 150);
    EXPECT_EQ(m.Zoom1, 0);

    m.InitializeWH(21, 21);
    for (int x = 0; x < 21; ++x)
        m.Point2D(x, 0, (x % 2) ? '1' : '0');
    {
        QPainter p(&img);
        m.Paint(p, QRect(0, 0, 100, 150), QPoint(50, 75), nullptr);
    }
    // The smaller side sets the module size: 100 / 21 = 4.7619, kept in thousandths and cut to
    // 4761. Module edges are rounded from it, so module 1 covers pixels 5 to 9, as 4.761 gives 5
    // and 9.522 gives 10.
    EXPECT_EQ(m.Zoom1, 4761);
    // Cell 1 starts 5 pixels from the left, cell 20 at 95; the symbol takes the top 100 rows.
    EXPECT_EQ(img.pixel(4, 0), qRgb(255, 255, 255));
    EXPECT_EQ(img.pixel(5, 0), qRgb(0, 0, 0));
    EXPECT_EQ(img.pixel(9, 0), qRgb(0, 0, 0));
    EXPECT_EQ(img.pixel(10, 0), qRgb(255, 255, 255));
    EXPECT_EQ(img.pixel(94, 0), qRgb(0, 0, 0));
    EXPECT_EQ(img.pixel(95, 0), qRgb(255, 255, 255));
    // Modules that were never set are painted light down to the last row of the symbol. Below it
    // the grey of the image must remain, since the symbol is square and the box is not.
    EXPECT_EQ(img.pixel(50, 99), qRgb(255, 255, 255));
    EXPECT_EQ(img.pixel(50, 100), qRgb(128, 128, 128));
    // Reading outside the matrix gives a blank and not an error, so callers can look past the
    // edges.
    EXPECT_EQ(m.GetPoint2D(-1, 0), ' ');
    TpsMatrix line;
    line.InitializeWH(10, 1);
    // Both ends belong to the line, so 0 to 6 sets seven modules.
    line.Line2D_H(0, 0, 6, '3');
    EXPECT_EQ(std::count(line.Pixels.begin(), line.Pixels.end(), '3'), 7);
}

TEST(MatrixPainter, ColoursOptionsAndQuarterTurns)
{
    TpsBarcodeComponent c;
    c.SetBarcodeSymbology(bcDataMatrix);
    c.SetOptions(0);
    c.SetBarCode(QStringLiteral("123456"));
    c.SetLinesColor(clBlue);
    c.SetBackgroundColor(clYellow);
    // Red belongs to neither the lines nor the background, so it shows only where nothing was
    // painted.
    const QImage plain = Render(c, QSize(100, 100), Qt::red);
    EXPECT_EQ(plain.pixel(0, 99), qRgb(0, 0, 255));   // the solid left edge, dark
    EXPECT_EQ(plain.pixel(95, 5), qRgb(255, 255, 0)); // top-right clock module, light
    // Reversal swaps the two colours, so the solid edge turns yellow.
    c.SetOptions(boReflectanceReversal);
    const QImage reversed = Render(c, QSize(100, 100), Qt::red);
    EXPECT_EQ(reversed.pixel(0, 99), qRgb(255, 255, 0));
    c.SetOptions(boTransparent);
    // Transparent leaves light modules unpainted, and the red of the image shows through.
    const QImage transparent = Render(c, QSize(100, 100), Qt::red);
    EXPECT_EQ(transparent.pixel(95, 5), qRgb(255, 0, 0));
    EXPECT_EQ(transparent.pixel(0, 99), qRgb(0, 0, 255));
    // Turned a quarter counter-clockwise, the solid left edge becomes the bottom edge.
    c.SetOptions(0);
    c.SetAngle(90);
    const QImage turned = Render(c, QSize(100, 100), Qt::red);
    // The ten modules are 10 pixels wide. Steps of 9 touch each of them and also hit the last
    // column, 99.
    for (int x = 0; x < 100; x += 9)
        EXPECT_EQ(turned.pixel(x, 99), qRgb(0, 0, 255)) << x;
    // The symbol takes a square of the shorter side from the top-left corner, so one column of a
    // 117x116 box stays free, turned or not.
    EXPECT_EQ(SymbolRectFor(QRect(0, 0, 117, 116), 90), QRect(0, 0, 116, 116));
    EXPECT_EQ(SymbolRectFor(QRect(0, 0, 117, 116), 0), QRect(0, 0, 116, 116));
}

// The captions and the error text are the design's own text.
TEST(MatrixControl, TextDrawsAlikeWhateverTheInterfaceFont)
{
    // Paints the same pictures once under each interface font. The value "first" covers the symbol
    // with its captions and the empty value covers the error text.
    const auto shots = testsupport::UnderInterfaceFonts([] {
        std::vector<QImage> images;
        for (const QString &value : {QStringLiteral("first"), QString()}) {
            TpsBarcodeComponent c;
            c.CaptionUpper().SetText({QString::fromUtf16(u"위 캡션 Upper 12")});
            c.CaptionBottom().SetText({QString::fromUtf16(u"아래 Bottom")});
            c.SetBarCode(value);
            images.push_back(Render(c, QSize(240, 240)));
        }
        return images;
    });
    // The pictures of the first font are the reference for the others.
    for (size_t run = 1; run < shots.size(); ++run)
        for (size_t i = 0; i < shots[0].size(); ++i)
            EXPECT_TRUE(shots[run][i] == shots[0][i]) << "interface font " << run << ", case " << i;
}

// A caption letter of a script no installed face offers shows as an empty
// box, as on every other road that draws design text.
TEST(MatrixControl, CaptionLettersNoFaceOffersShowAsBoxes)
{
    // With such a face installed the letters would be drawn as themselves, and there would be no
    // box to compare.
    if (!QFontDatabase::families(QFontDatabase::Bengali).isEmpty())
        GTEST_SKIP() << "a Bengali face is installed";
    const QString box(QChar(0x25A1));
    // Turned text and automatic size are tried in all combinations, since each must put the boxes
    // in the same place as the spelled-out ones.
    for (const int angle : {0, 90})
        for (const bool autoSize : {false, true}) {
            auto render = [&](const QString &upper, const QString &bottom) {
                TpsBarcodeComponent c;
                c.SetBarcodeSymbology(bcQRCode);
                c.SetAngle(angle);
                c.CaptionUpper().SetAutoSize(autoSize);
                c.CaptionUpper().SetText({upper});
                c.CaptionBottom().SetText({bottom});
                c.SetBarCode(QStringLiteral("first"));
                return Render(c, QSize(240, 240));
            };
            // Each code point gets a box of its own: a letter and its vowel sign, though written
            // as one cluster, give two. Hangul, digits and spaces around them must stay as they
            // are.
            EXPECT_TRUE(render(QString::fromUtf16(u"가격 \u09F3 12"), QString::fromUtf16(u"\u0995\u09BF \u0995")) ==
                        render(QString::fromUtf16(u"가격 ") + box + QStringLiteral(" 12"), box + box + QStringLiteral(" ") + box))
                << "angle " << angle << ", auto size " << autoSize;
        }
}

TEST(MatrixControl, ErrorGraphicInsteadOfOldSymbols)
{
    TpsBarcodeComponent c;
    c.SetBarcodeSymbology(bcDataMatrix);
    c.SetOptions(0);
    c.SetBarCode(QString());
    const QImage empty = Render(c);
    // More than half of the 13572 pixels must be green. Together with the missing black this shows
    // that no module lies under the message.
    EXPECT_GT(CountColor(empty, kErrorGreen), 117 * 116 / 2);
    EXPECT_GT(CountColor(empty, qRgb(255, 0, 0)), 50); // red border and text
    EXPECT_EQ(CountColor(empty, qRgb(0, 0, 0)), 0);

    // A, then a text over every size's capacity: the error graphic, never A.
    c.SetBarCode(QStringLiteral("first"));
    EXPECT_EQ(CountColor(Render(c), kErrorGreen), 0);
    // 1600 syllables are 4800 bytes in UTF-8, against 1558 data codewords in the largest size.
    c.SetBarCode(QString(1600, QChar(0xAC00)));
    const QImage overLong = Render(c);
    EXPECT_GT(CountColor(overLong, kErrorGreen), 117 * 116 / 2);
    EXPECT_EQ(CountColor(overLong, qRgb(0, 0, 0)), 0);
    // A fixed size is not enlarged: 12x12 holds five codewords, while five digit pairs and two
    // letters need seven.
    c.Params().DataMatrix().SetVersion(psDM12x12);
    c.SetBarCode(QStringLiteral("0123456789AB"));
    EXPECT_GT(CountColor(Render(c), kErrorGreen), 117 * 116 / 2);

    // The same for QR Code, with its own message rather than "O.K".
    c.SetBarcodeSymbology(bcQRCode);
    c.SetBarCode(QStringLiteral("first"));
    EXPECT_EQ(CountColor(Render(c), kErrorGreen), 0);
    c.SetBarCode(QString(3000, QLatin1Char('a')));
    EXPECT_GT(CountColor(Render(c), kErrorGreen), 117 * 116 / 2);
    // Painting turns the error into a picture, but encoding directly still throws, and that is how
    // the message can be read.
    try {
        c.EncodeBarCode(c.BarCode());
        FAIL();
    } catch (const psBarcodeException &e) {
        EXPECT_EQ(e.Message, QStringLiteral("Max. QR code capacity exceded."));
    }
    // Texts past what even the largest symbol's stream holds, in every
    // mode: the same message, and nothing written past the stream.
    for (const QString &longer : {QString(4000, QLatin1Char('a')), QString(6000, QLatin1Char('A')),
                                  QString(9000, QLatin1Char('7')), QString(2000, QChar(0xAC00))}) {
        // Even 9000 digits stay below the length at which TextToUtf8Bytes returns an empty string,
        // so the capacity message is expected here and not the one for an empty text.
        c.SetBarCode(longer);
        EXPECT_GT(CountColor(Render(c), kErrorGreen), 117 * 116 / 2);
        try {
            c.EncodeBarCode(c.BarCode());
            ADD_FAILURE() << longer.size();
        } catch (const psBarcodeException &e) {
            EXPECT_EQ(e.Message, QStringLiteral("Max. QR code capacity exceded.")) << longer.size();
        }
    }
    // With version 1 fixed the encoder may not move to a larger one, and 30 bytes exceed the 17 it
    // holds at best.
    c.Params().QRCode().SetVersion(1);
    c.SetBarCode(QString(30, QLatin1Char('a')));
    EXPECT_GT(CountColor(Render(c), kErrorGreen), 117 * 116 / 2);
    // Back to automatic version, so that the next error comes from the mode alone. Numeric mode is
    // forced and names the first character it cannot take, counted from 1.
    c.Params().QRCode().SetVersion(0);
    c.Params().QRCode().SetMode(QrNumeric);
    c.SetBarCode(QStringLiteral("12A"));
    try {
        c.EncodeBarCode(c.BarCode());
        FAIL();
    } catch (const psBarcodeException &e) {
        EXPECT_EQ(e.Message, QStringLiteral("Unvailable char for this barcode symbology (3.char - A)"));
    }
    c.Params().QRCode().SetMode(QrKanji);
    EXPECT_THROW(c.EncodeBarCode(c.BarCode()), psBarcodeException);

    // The hide modes paint nothing at all.
    c.ErrorInfo().SetMode(emHideOnError);
    // The text still fails in the forced Kanji mode, so this is a hidden error: all 13572 pixels
    // keep the white fill.
    EXPECT_EQ(CountColor(Render(c), qRgb(255, 255, 255)), 117 * 116);
}

TEST(MatrixControl, RaisedErrorLeavesThePainterAsItWas)
{
    TpsBarcodeComponent c;
    c.SetBarcodeSymbology(bcQRCode);
    c.SetBarCode(QString());
    QImage img(60, 60, QImage::Format_RGB32);
    QPainter p(&img);
    // Antialiasing and a blue brush are markers: if painting changed the painter and left by an
    // exception without restoring it, they would be gone.
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setBrush(Qt::blue);
    // Both raising modes let the exception out of PaintBarCode, so the restoring has to happen on
    // the way out as well as at a normal return.
    for (TpsBarcodeErrorMode mode : {emStandardRaise, emExtendedRaise}) {
        c.ErrorInfo().SetMode(mode);
        EXPECT_THROW(c.PaintBarCode(p, QRect(0, 0, 60, 60)), psException);
        EXPECT_TRUE(p.testRenderHint(QPainter::Antialiasing));
        EXPECT_EQ(p.brush().color(), QColor(Qt::blue));
    }
    // A drawn error graphic leaves it as well.
    c.ErrorInfo().SetMode(emPaintRedBrush);
    c.PaintBarCode(p, QRect(0, 0, 60, 60));
    EXPECT_TRUE(p.testRenderHint(QPainter::Antialiasing));
    EXPECT_EQ(p.brush().color(), QColor(Qt::blue));
}

TEST(MatrixControl, PropertyBehaviour)
{
    TpsBarcodeComponent c;
    int updates = 0;
    c.OnUpdate = [&] { ++updates; };
    c.SetBarcodeSymbology(bcQRCode);
    // Changing the symbology replaces the text by the new symbology's initial value.
    EXPECT_EQ(c.BarCode(), c.GetBarcodeInfo().InitValue);
    // Resets the count, because the symbology change above may have notified too. Writing the
    // value already held must not count.
    updates = 0;
    c.SetBarCode(c.BarCode());
    EXPECT_EQ(updates, 0);
    c.SetBarCode(QStringLiteral("new"));
    EXPECT_EQ(updates, 1);
    // Angles are reduced by full turns and then cut to a quarter turn towards zero: 450 gives 90,
    // 100 gives 90 and -45 gives 0. The sign stays, so -90 is not turned into 270.
    const struct {
        int in, out;
    } angles[] = {{450, 90}, {100, 90}, {-45, 0}, {-90, -90}, {270, 270}};
    for (const auto &a : angles) {
        c.SetAngle(a.in);
        EXPECT_EQ(c.Angle(), a.out) << a.in;
    }
    c.SetBarcodeSymbology(bcDataMatrix);
    EXPECT_EQ(c.BarCode(), c.GetBarcodeInfo().InitValue);
    c.SetBarCode(QStringLiteral("keep"));
    // With this option the text survives a change of symbology.
    c.SetOptions(c.Options() | boNoUpdateAfterSymbologyChange);
    c.SetBarcodeSymbology(bcQRCode);
    EXPECT_EQ(c.BarCode(), QStringLiteral("keep"));
    // An unsupported symbology is ignored without an exception, and the previous one stays.
    c.SetBarcodeSymbology(bcCode16K);
    EXPECT_EQ(c.BarcodeSymbology(), bcQRCode);
    // Parameter groups and companions notify; refused values do not.
    updates = 0;
    // Each of the three setters notifies once, even the DataMatrix one while the control shows a
    // QR code.
    c.Params().QRCode().SetEccLevel(QrEccLevelH);
    c.Params().DataMatrix().SetEncoding(dmeC40);
    c.CaptionUpper().SetFont(QFont(QStringLiteral("Arial"), 9));
    EXPECT_EQ(updates, 3);
    // A value above 100, a negative one and a side number of 4 are each ignored without a
    // notification. SetZone below writes all four sides in one call and does store 200.
    c.QuietZone().SetSpace(0, 101);
    c.QuietZone().SetSpace(0, -1);
    c.QuietZone().SetSpace(4, 5);
    EXPECT_EQ(updates, 3);
    EXPECT_EQ(c.QuietZone().Left(), 0);
    c.QuietZone().SetZone(200, 0, 0, 0);
    EXPECT_EQ(c.QuietZone().Left(), 200);
    // Copies carry the settings.
    TpsBarcodeComponent copy;
    // The 270 expected after the copy is the last angle of the table above.
    copy.Assign(c);
    EXPECT_EQ(copy.BarCode(), QStringLiteral("keep"));
    EXPECT_EQ(copy.Params().QRCode().EccLevel(), QrEccLevelH);
    EXPECT_EQ(copy.Angle(), 270);
    // The text reaches the encoders as UTF-8 and is never completed.
    c.SetBarCode(QStringLiteral("한글\r\n\t"));
    EXPECT_EQ(c.BarCode(), QStringLiteral("한글\r\n\t"));
    // Encoding a matrix symbol still leaves one entry in Bars, an empty string. Hangul is in
    // neither the numeric nor the alphanumeric set, hence byte mode.
    c.EncodeBarCode(c.BarCode());
    ASSERT_EQ(c.Bars().size(), 1);
    EXPECT_TRUE(c.Bars().first().isEmpty());
    EXPECT_EQ(c.Params().QRCode().UsedMode(), QrBytes);
}

TEST(MatrixControl, WidgetRefusesUnsupportedAndPaintsWithoutClipboard)
{
    // Takes the place of real message boxes while the scope lasts, so the refusal below is
    // recorded and the test does not wait for a user.
    ScriptedModalRunner runner;
    ScopedModalRunner scoped(runner);
    TpsBarcode bc;
    bc.resize(117, 116);
    bc.SetBarcodeSymbology(bcQRCode);
    bc.SetBarCode(QStringLiteral("https://example.com/"));
    // Unlike the bare component, the widget tells the user about an unsupported symbology. It
    // shows exactly one message and keeps the QR code.
    bc.SetBarcodeSymbology(bcCodablockF);
    ASSERT_EQ(runner.messages.size(), 1);
    EXPECT_EQ(runner.messages[0].text, QStringLiteral("Sorry,not supported now."));
    EXPECT_EQ(bc.BarcodeSymbology(), bcQRCode);
    EXPECT_EQ(bc.BarcodeTypeName(), QStringLiteral("bcQRCode"));
    EXPECT_TRUE(bc.GetHint().startsWith(QStringLiteral("Symbology  name : QR Code\r\nEnumerated name : bcQRCode\r\n")));

    bc.SetOptions(0);
    // The image has the size of the widget, not that of the symbol.
    const QImage img = bc.BarcodeToImage();
    EXPECT_EQ(img.size(), QSize(117, 116));
    // Only the 116-pixel symbol rectangle carries modules; the last column is background.
    EXPECT_EQ(img.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(img.pixel(116, 0), qRgb(255, 255, 255));
    const QPicture pic = bc.BarcodeToPicture();
    EXPECT_EQ(pic.boundingRect(), QRect(0, 0, 117, 116));

    // With auto size, setting options on an empty text reports the error.
    bc.SetBarCode(QString());
    EXPECT_THROW(bc.SetOptions(boAutoSize), psBarcodeException);
}

// Runs of equal modules are drawn as one rectangle; every module must still
// get exactly its own pixels, at module sizes that do not divide evenly.
TEST(MatrixPainter, EveryModuleKeepsExactlyItsPixels)
{
    // A fixed seed makes each run draw the same modules, so a failure can be repeated.
    std::mt19937 random(20261213);
    // The five codes map to the colours below by index: '0' and '2' light, '1' and '3' dark, and
    // '/' red. Neighbours with different codes can therefore share a colour.
    const char codes[] = {'0', '1', '2', '3', '/'};
    const QRgb colorOf[] = {qRgb(255, 255, 255), qRgb(0, 0, 0), qRgb(255, 255, 255), qRgb(0, 0, 0),
                            qRgb(255, 0, 0)};
    for (const int modules : {21, 37, 57}) {
        for (const int side : {100, 150, 333}) {
            TpsMatrix m;
            m.InitializeWH(modules, modules);
            std::vector<int> kinds(static_cast<size_t>(modules * modules));
            for (int y = 0; y < modules; ++y)
                for (int x = 0; x < modules; ++x) {
                    // Long runs as well as single modules.
                    const int k = (y > 0 && random() % 3 == 0) ? kinds[static_cast<size_t>(x + (y - 1) * modules)]
                                                                : static_cast<int>(random() % 5);
                    // Stored before the next row is drawn, because a third of the modules below
                    // the first row copy the one above and so form vertical runs.
                    kinds[static_cast<size_t>(x + y * modules)] = k;
                    m.Point2D(x, y, codes[k]);
                }
            // The image is 7 pixels taller than the square symbol, and that strip must stay grey.
            QImage img(side, side + 7, QImage::Format_RGB32);
            img.fill(QColor(128, 128, 128));
            {
                QPainter p(&img);
                m.Paint(p, QRect(0, 0, side, side + 7), QPoint(side / 2, side / 2), nullptr);
            }
            // Valid only after Paint, which sets the zoom. Neighbours share an edge, so there is
            // no gap or overlap, but widths differ: 21 modules on 100 pixels have edges at 5, 10
            // and 14.
            const auto edge = [&m](int i) { return MulDiv(i, m.Zoom1, m.Zoom2); };
            int wrong = 0;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x) {
                    // Grey is expected wherever no module covers the pixel, so painting outside
                    // the symbol counts as wrong as well.
                    QRgb want = qRgb(128, 128, 128);
                    for (int c = 0; c < modules; ++c)
                        if (x >= edge(c) && x < edge(c + 1))
                            for (int r = 0; r < modules; ++r)
                                if (y >= edge(r) && y < edge(r + 1))
                                    want = colorOf[kinds[static_cast<size_t>(c + r * modules)]];
                    // Wrong pixels are counted and checked once per picture, which keeps a failure
                    // to one line instead of thousands.
                    wrong += (img.pixel(x, y) & 0xFFFFFF) != (want & 0xFFFFFF);
                }
            EXPECT_EQ(wrong, 0) << modules << " modules in " << side << " pixels";
        }
    }
}
