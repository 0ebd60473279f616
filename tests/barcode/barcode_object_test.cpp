// The 1D barcode object: placed by the page's tool, drawn on the page, printed
// onto preview pages and into a PDF, each read back by zxing-cpp; serial
// numbers per label and the font commands over several objects.
#include <gtest/gtest.h>

#include "linear_decode_helpers.h"

#include "../objects/objects_test_helpers.h"

#include "ModalRunner.h"
#include "XQBarcode.h"
#include "XQBarcodeKinds.h"
#include "XQBarcodePage.h"
#include "EanEncoders.h"
#include "XQDShapes.h"
#include "barcode_page_helpers.h"
#include "test_support.h"

namespace {

// The codes of labels printed one below the other, every pitchMm.
std::vector<std::string> DecodeStrips(const QImage &img, int count, long double pitchMm, int ppi)
{
    std::vector<std::string> texts;
    const int pitch = static_cast<int>(pitchMm * ppi / 25.4L);
    for (int k = 0; k < count; ++k)
        texts.push_back(DecodeLinear(img.copy(0, k * pitch, img.width(), pitch)));
    return texts;
}

struct BarcodeOnPage {
    OkRunner runner;
    ScopedModalRunner scope{runner};
    FakeSurface page;
    TXQBarcode code{&page};
    BarcodeOnPage()
    {
        code.SetDesigner(&page);
        EXPECT_TRUE(code.ShowPropertyEditor(1));
    }
};

} // namespace

TEST(BarcodeObject, NewObjectDefaultsAndSerialText)
{
    BarcodeOnPage b;
    EXPECT_EQ(b.code.ObjectType(), otBarcode);
    EXPECT_EQ(b.code.bcType, TTypBarCode::bcEan13);
    EXPECT_EQ(b.code.bcBarCode, "9771210107001");
    EXPECT_EQ(b.code.FontName(), "Arial");
    EXPECT_EQ(b.code.FontSize(), 16);
    EXPECT_FALSE(b.code.Picture().IsEmpty());

    const struct {
        long double n;
        bool pad;
        int width;
        const char *text;
    } cases[] = {
        {7, true, 3, "007"}, {1234, true, 3, "123"}, {123, true, 2, "12"},    {123, false, 2, "123"},
        {5, true, 0, ""},    {-4, false, 1, "-4"},   {2.5L, false, 1, "2.5"}, {1e14L, false, 1, "100000000000000"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SerialNumberText(c.n, c.pad, c.width), QString::fromLatin1(c.text)) << c.text;
}

// Screen painting and printing stretch the same picture; both read back.
TEST(BarcodeObject, DrawnAndPrintedPicturesDecode)
{
    const struct {
        TTypBarCode type;
        const char *code;
    } symbols[] = {
        {TTypBarCode::bcCode128, "PLAKATO-8"},
        {TTypBarCode::bcEan13, "9771210107001"},
        {TTypBarCode::bcCode39Standard, "LABEL39"},
    };
    for (const auto &s : symbols) {
        for (int angle : {0, 90, 180, 270}) {
            BarcodeOnPage b;
            b.code.bcType = s.type;
            b.code.bcBarCode = QString::fromLatin1(s.code);
            b.code.bcDispBarCode = false;
            b.code.bcAngle = angle;
            b.code.UpdateBarcode();
            const bool upright = angle % 180 == 0;
            testsupport::FuzzSeed("fuzz_barcode", QByteArray(1, static_cast<char>(s.type)) +
                                                      static_cast<char>(angle / 90 | 4) + QByteArray(s.code));
            b.code.SetObjectBounds(10, 10, upright ? 80 : 30, upright ? 30 : 80);
            const std::string expected = s.type == TTypBarCode::bcEan13 ? "9771210107001" : s.code;

            // On the page at twice the screen's size.
            b.page.zoom = 200;
            b.code.SetZoom(200);
            QImage screen(b.code.Width() + 40, b.code.Height() + 40, QImage::Format_RGB32);
            screen.fill(Qt::white);
            {
                QPainter p(&screen);
                p.translate(20 - b.code.Left(), 20 - b.code.Top());
                b.code.PaintOn(p);
            }
            EXPECT_EQ(DecodeLinear(screen), expected) << s.code << " at " << angle << " on the page";

            Preview doc;
            b.code.Print(doc.Canvas(), 5, 5, 0, 0);
            ASSERT_FALSE(doc.doc.CurrentPageObject()->Objects().empty());
            const QImage printed = PageImage(doc.Page(), 110, 110, 300);
            EXPECT_EQ(DecodeLinear(printed), expected) << s.code << " at " << angle << " printed";
            // Nothing of the symbol marks the page beyond the object.
            const int right = static_cast<int>((5 + 10 + (upright ? 80 : 30) + 1) * 300 / 25.4L);
            EXPECT_EQ(DarkPixels(printed.copy(right, 0, printed.width() - right, printed.height())), 0);
        }
    }
}

// Serial numbers advance per printed label, past the end number, and the page
// shows the first number again afterwards; a step of 0 repeats the start.
TEST(BarcodeObject, SerialNumbersPerLabel)
{
    BarcodeOnPage b;
    b.code.bcType = TTypBarCode::bcCode128;
    b.code.SetDataGubun(dgSerial);
    b.code.PrefixStr = QStringLiteral("A");
    b.code.StartNo = 1;
    b.code.StepNo = 1;
    b.code.EndNo = 2;
    b.code.NumberWidth = 3;
    b.code.PaddingZero = true;
    b.code.SetObjectBounds(5, 5, 70, 25);
    Preview doc;
    b.code.StartPrint();
    for (int label = 0; label < 3; ++label)
        b.code.Print(doc.Canvas(), 0, 35 * label, 0, 0);
    b.code.InitializeSerial();
    EXPECT_EQ(b.code.bcBarCode, "A001");
    EXPECT_EQ(DecodeStrips(PageImage(doc.Page(), 90, 110, 300), 3, 35, 300),
              (std::vector<std::string>{"A001", "A002", "A003"}));

    b.code.StepNo = 0;
    b.code.PrefixStr.clear();
    b.code.StartNo = 123;
    b.code.NumberWidth = 2;
    Preview again;
    b.code.StartPrint();
    for (int label = 0; label < 2; ++label)
        b.code.Print(again.Canvas(), 0, 35 * label, 0, 0);
    EXPECT_EQ(DecodeStrips(PageImage(again.Page(), 90, 110, 300), 2, 35, 300), (std::vector<std::string>{"12", "12"}));
}

// The font commands: one barcode's size set, the others follow through
// SetProperty, each with a new picture; other objects are left alone.
TEST(BarcodeObject, FontSizeOverSelectedBarcodes)
{
    BarcodeOnPage a, b, c;
    for (BarcodeOnPage *o : {&a, &b, &c}) {
        o->code.bcDispBarCode = true;
        o->code.UpdateBarcode();
    }
    a.code.SetFontSize(24);
    EXPECT_TRUE(b.code.SetProperty(&a.code, 2));
    EXPECT_TRUE(c.code.SetProperty(&a.code, 2));
    for (BarcodeOnPage *o : {&a, &b, &c}) {
        EXPECT_EQ(o->code.FontSize(), 24);
        EXPECT_EQ(o->code.FontName(), "Arial");
    }
    a.code.SetFontStyle(1 | 4);
    a.code.SetFontName(QStringLiteral("Courier New"));
    EXPECT_TRUE(b.code.SetProperty(&a.code, 1 | 4));
    EXPECT_EQ(b.code.FontStyle(), 5);
    EXPECT_EQ(b.code.FontName(), "Courier New");
    TXQRect rect(&a.page);
    EXPECT_TRUE(b.code.SetProperty(&rect, 7));
    EXPECT_EQ(b.code.FontSize(), 24);
}

// The page's tool places a new barcode with the starting code, and the
// printed page written to a PDF reads back through pdftoppm.
TEST(BarcodeObject, PlacedByToolAndPrintedToPdf)
{
    RegisterBarcodeObjectKinds();
    OkRunner runner;
    ScopedModalRunner scope(runner);
    TXQDesigner page;
    ClickWithTool(page, otBarcode, 100, 100);
    ASSERT_EQ(page.ObjectCount(), 1);
    auto *code = dynamic_cast<TXQBarcode *>(page.Objects().back());
    ASSERT_NE(code, nullptr);
    EXPECT_EQ(code->WidthMM(), 30.0L);
    EXPECT_EQ(code->HeightMM(), 20.0L);
    const TXQSheetGeometry label = page.SheetGeometry();
    code->SetObjectBounds(label.Left, label.Top, 70, 25);

    Preview doc;
    code->Print(doc.Canvas(), 10, 10, 0, 0);
    const std::vector<QImage> images = PdfPageImages(doc.Page(), 100, 60, {300, 600});
    ASSERT_EQ(images.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        const QImage &img = images[i];
        const int ppi = i == 0 ? 300 : 600;
        EXPECT_EQ(DecodeLinear(img), "9771210107001") << ppi;
    }
}

// Bound to the page's records: a record move re-renders (read back from the
// printed label), closing the data shows "x", opening it again restores.
// The postal barcode follows the same records.
TEST(BarcodeObject, FieldBoundCodesFollowTheRecord)
{
    PageSurface page;
    FakeRecords records;
    records.names = {QStringLiteral("선택"), QStringLiteral("코드"), QStringLiteral("우편")};
    records.rows = {{QString(), QStringLiteral("ROW-ONE"), QStringLiteral("123-456")},
                    {QString(), QStringLiteral("ROW-TWO"), QStringLiteral("06-123 4")}};
    SetBarcodeDataSource(&page, &records);
    TXQBarcode code(&page);
    code.SetDesigner(&page);
    code.bcType = TTypBarCode::bcCode128;
    code.bcBackgroundColor = clWhite;
    code.SetDataGubun(dgField);
    code.SetDataField(QStringLiteral("코드"));
    code.SetObjectBounds(0, 0, 70, 25);
    TXQZipBarcode zip(&page);
    zip.SetDataGubun(dgField);
    zip.SetDataField(QStringLiteral("우편"));

    auto printed = [&code] {
        Preview doc;
        code.Print(doc.Canvas(), 5, 5, 0, 0);
        return DecodeLinear(PageImage(doc.Page(), 90, 40, 300));
    };
    EXPECT_EQ(code.bcBarCode, "ROW-ONE");
    EXPECT_EQ(printed(), "ROW-ONE");
    EXPECT_EQ(zip.ZipCode(), "123456");
    records.MoveTo(1);
    EXPECT_EQ(printed(), "ROW-TWO");
    EXPECT_EQ(zip.ZipCode(), "061234");
    records.SetOpen(false);
    EXPECT_EQ(code.bcBarCode, "x");
    EXPECT_EQ(zip.ZipCode(), "000000");
    records.SetOpen(true);
    EXPECT_EQ(code.bcBarCode, "ROW-TWO");
    EXPECT_EQ(printed(), "ROW-TWO");
    // A column the data does not have binds nothing; unbinding the page shows "x".
    code.SetDataField(QStringLiteral("없음"));
    EXPECT_EQ(code.bcBarCode, "ROW-TWO");
    SetBarcodeDataSource(&page, nullptr);
    code.SetDataField(QStringLiteral("코드"));
    EXPECT_EQ(code.bcBarCode, "x");
}

// The object's box is the symbol with its quiet zones: printed, the bars
// start and end that many modules inside the box, for a code typed and for
// the shorter code of a field bound afterwards, upright and turned.
TEST(BarcodeObject, BoxIsTheSymbolWithItsQuietZones)
{
    PageSurface page;
    FakeRecords records;
    records.names = {QStringLiteral("코드")};
    records.rows = {{QStringLiteral("12345")}};
    SetBarcodeDataSource(&page, &records);
    const struct {
        TTypBarCode type;
        const char *code;
        bool bind;
        int angle;
        int before, after;
    } cases[] = {
        {TTypBarCode::bcCode128, "ABC-12345", false, 0, 10, 10},
        {TTypBarCode::bcCode128, "ABC-12345", true, 0, 10, 10},
        {TTypBarCode::bcCode128, "ABC-12345", true, 90, 10, 10},
        {TTypBarCode::bcEan13, "9771210107001", false, 0, 11, 7},
        {TTypBarCode::bcEan13, "9771210107001", false, 180, 11, 7},
    };
    const int ppi = 600;
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << (c.bind ? " bound" : "") << " at " << c.angle);
        TXQBarcode code(&page);
        code.SetDesigner(&page);
        code.bcType = c.type;
        code.bcBackgroundColor = clWhite;
        code.bcLinesColor = clBlack;
        code.bcAngle = c.angle;
        code.bcBarCode = QString::fromLatin1(c.code);
        const bool turned = c.angle % 180 != 0;
        code.SetObjectBounds(0, 0, turned ? 12 : 40, turned ? 40 : 12);
        code.UpdateBarcode();
        if (c.bind) {
            code.SetDataGubun(dgField);
            code.SetDataField(QStringLiteral("코드"));
            ASSERT_EQ(code.bcBarCode, "12345");
        }
        TLabelPositions pos;
        const int modules = static_cast<int>(GetBars(c.type, code.bcBarCode, TBarsOptions{true, false}, pos).size());
        Preview doc;
        code.Print(doc.Canvas(), 5, 5, 0, 0);
        const QImage img = PageImage(doc.Page(), 60, 60, ppi);
        // Along the symbol's run through the middle of the box.
        const int from = static_cast<int>(5 * ppi / 25.4L), length = static_cast<int>(40 * ppi / 25.4L);
        const int middle = static_cast<int>(11 * ppi / 25.4L);
        int first = -1, last = -1;
        for (int a = 0; a < length; ++a) {
            const bool dark = qGray(turned ? img.pixel(middle, from + a) : img.pixel(from + a, middle)) < 128;
            if (dark) {
                first = first < 0 ? a : first;
                last = a;
            }
        }
        ASSERT_GE(first, 0);
        const double module = double(last + 1 - first) / modules;
        // The symbol starts on the left upright, on the right turned half
        // round, at the bottom turned a quarter counter-clockwise.
        const bool reversed = c.angle == 90 || c.angle == 180;
        const double lead = (reversed ? length - 1 - last : first) / module;
        const double tail = (reversed ? first : length - 1 - last) / module;
        EXPECT_NEAR(lead, c.before, 0.75);
        EXPECT_NEAR(tail, c.after, 0.75);
        EXPECT_EQ(DecodeLinear(img), code.bcBarCode.toStdString());
    }
}

// A code its symbology cannot carry is named with the engine's reason, and
// only such a code: what is said to draw prints bars that read back, what is
// said not to prints none.
TEST(BarcodeObject, ACodeThatCannotBeDrawnIsToldWhy)
{
    using T = TTypBarCode;
    const struct {
        T type;
        const char *code;
        const char *fault;
    } cases[] = {
        {T::bcCodabar, "12345", "Unvailable char for this barcode symbology (1.char - 1)"},
        {T::bcCodabar, "A12C45B", "Unvailable char for this barcode symbology (4.char - C)"},
        {T::bcCodabar, "A12345B", ""},
        {T::bcEan13, "97712101070X1", "Unvailable char for this barcode symbology (12.char - X)"},
        {T::bcEan13, "9771210107001", ""},
        {T::bc25Interleaved, "12345", "2of5 Interleaved/ITF - count of digits must be even."},
        {T::bc25Interleaved, "123456", ""},
        {T::bcCode39Standard, "LAB_EL", "Unvailable char for this barcode symbology (4.char - _)"},
        {T::bcCode39Standard, "LABEL", ""},
        {T::bcCode128, "", "Empty code."},
        // Codes the control completes with their check digit draw.
        {T::bcITF, "12345", ""},
        {T::bcUPCE0, "0123456", ""},
        {T::bcISSN, "1227-116", ""},
        {T::bcUPCShipping, "1234567890123", ""},
        {T::bcOPC, "123456789", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(CodeFault(c.type, QString::fromLatin1(c.code)), QString::fromLatin1(c.fault));
        BarcodeOnPage b;
        b.code.bcType = c.type;
        b.code.bcBarCode = QString::fromLatin1(c.code);
        b.code.bcDispBarCode = false;
        b.code.UpdateBarcode();
        b.code.SetObjectBounds(10, 10, 80, 30);
        const QString line = *c.fault ? QStringLiteral("바코드: ") + QString::fromLatin1(c.fault) : QString();
        EXPECT_EQ(b.code.CodeFaultLine(), line);
        Preview doc;
        b.code.Print(doc.Canvas(), 5, 5, 0, 0);
        const QImage printed = PageImage(doc.Page(), 110, 60, 300);
        // A red box may stand in for the symbol; a bar is black.
        int black = 0;
        for (int y = 0; y < printed.height(); ++y)
            for (int x = 0; x < printed.width(); ++x) {
                const QRgb p = printed.pixel(x, y);
                black += qRed(p) < 100 && qGreen(p) < 100 && qBlue(p) < 100;
            }
        if (*c.fault) {
            EXPECT_EQ(black, 0);
            EXPECT_TRUE(DecodeLinear(printed).empty());
        } else {
            EXPECT_FALSE(DecodeLinear(printed).empty());
        }
    }
}
