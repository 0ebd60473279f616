// The 2D barcode object: made through its page's dialog, drawn and printed
// (onto preview pages and into PDFs read back by pdftoppm) and decoded by
// zxing-cpp, typed and bound to the page's records, resized by its corners.
#include <gtest/gtest.h>

#include "linear_decode_helpers.h"

#include "../objects/objects_test_helpers.h"

#include "ModalRunner.h"
#include "XQ2DBarcode.h"
#include "XQ2DBarcodeDialog.h"
#include "XQBarcodeKinds.h"
#include "XQBarcodePage.h"
#include "barcode_page_helpers.h"
#include "psBarcode.h"
#include "test_support.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>

namespace {

// The object printed alone at (5, 5) mm onto a fresh preview page.
QImage Printed(TXQ2DBarcode &code, int ppi)
{
    Preview doc;
    code.Print(doc.Canvas(), 5, 5, 0, 0);
    const QImage img = PageImage(doc.Page(), code.WidthMM() + 20, code.HeightMM() + 20, ppi);
    if (qEnvironmentVariableIsSet("DUMP2D"))
        img.save(QStringLiteral("/tmp/barcode_x/printed.png"));
    return img;
}

// A text that QR Code holds in byte mode at exactly the given version (level L).
QString QrText(int version)
{
    const int bytes = version == 1 ? 10 : version == 10 ? 250 : 1200;
    QString s;
    for (int i = 0; i < bytes; ++i)
        s += QLatin1Char("abcdefghij"[i % 10]);
    return s;
}

// Digits DataMatrix packs two a codeword into the given square size.
QString DataMatrixDigits(int size)
{
    const int digits = size == 10 ? 6 : size == 64 ? 500 : 2800;
    QString s;
    for (int i = 0; i < digits; ++i)
        s += QLatin1Char(static_cast<char>('0' + (i * 7) % 10));
    return s;
}

} // namespace

TEST(Barcode2DObject, NewObjectThroughTheDialogDecodes)
{
    PageSurface page;
    OkRunner runner;
    ScopedModalRunner scope(runner);
    TXQ2DBarcode code(&page);
    code.SetDesigner(&page);
    ASSERT_TRUE(code.ShowPropertyEditor(1));
    EXPECT_EQ(code.ObjectType(), ot2DBarcode);
    EXPECT_EQ(code.ObjectName(), QStringLiteral("2차원 바코드"));
    EXPECT_EQ(code.bcType, "bcQRCode");
    EXPECT_EQ(code.bcBarCode, QString::fromLatin1(k2DSampleAddress));
    EXPECT_EQ(code.DataGubun(), dgFixed);
    EXPECT_EQ(code.bcBackgroundColor, clWhite);
    EXPECT_TRUE(page.modified);
    code.SetObjectBounds(10, 10, 30, 30);
    EXPECT_EQ(DecodeMatrixSymbol(Printed(code, 300)), k2DSampleAddress);

    // Cancel changes nothing.
    runner.onDialog = [](QDialog &) { return int(mrCancel); };
    code.bcBarCode = QStringLiteral("kept");
    EXPECT_FALSE(code.ShowPropertyEditor(2));
    EXPECT_EQ(code.bcBarCode, "kept");

    EXPECT_EQ(GetBcType(0), "bcQRCode");
    EXPECT_EQ(GetBcType(1), "bcDataMatrix");
    EXPECT_EQ(GetBcType(2), "");
    EXPECT_EQ(SetBcType("bcDataMatrix"), 1);
    EXPECT_EQ(SetBcType(""), 0);
    EXPECT_EQ(SetBcType("bcQRCode"), 0);
}

// QR versions 1, 10 and 25 and DataMatrix 10, 64 and 144 squares, typed and
// field-bound, read back from the printed page at 300 ppi and from a PDF at
// 300 and 600 ppi, byte for byte.
TEST(Barcode2DObject, PrintedSymbolsDecodeTypedAndBound)
{
    struct Case {
        int type;
        int size;
        QString text;
    };
    const Case cases[] = {{0, 1, QrText(1)},          {0, 10, QrText(10)},          {0, 25, QrText(25)},
                          {1, 10, DataMatrixDigits(10)}, {1, 64, DataMatrixDigits(64)}, {1, 144, DataMatrixDigits(144)}};
    for (const Case &c : cases) {
        // The engine makes the size the case names.
        TpsBarcodeComponent engine;
        TXQ2DSymbol symbol;
        symbol.TypeIndex = c.type;
        symbol.Code = c.text;
        Apply2DSymbol(engine, symbol);
        engine.EncodeBarCode(c.text);
        if (c.type == 0)
            EXPECT_EQ(engine.Params().QRCode().UsedVersion(), c.size);
        else
            EXPECT_EQ(engine.Pixels().NC, c.size);

        // The fuzz target's input: symbology, options, text.
        testsupport::FuzzSeed("fuzz_barcode", QByteArray(1, static_cast<char>(32 + c.type)) + '\0' + c.text.toUtf8());
        for (bool bound : {false, true}) {
            PageSurface page;
            FakeRecords records;
            records.rows = {{QString(), c.text, QString(), QString(), QString()}};
            SetBarcodeDataSource(&page, &records);
            TXQ2DBarcode code(&page);
            code.SetDesigner(&page);
            code.bcType = GetBcType(c.type);
            code.bcBackgroundColor = clWhite;
            if (bound) {
                code.bcActivePage = 4;
                code.marrRecCbIndex.fill(-1);
                code.marrRecCbIndex[flText] = 0; // 이름, the first column offered
                code.SetDataMakeQR(4);
                EXPECT_EQ(code.DataField(), QStringLiteral("이름"));
            } else {
                code.bcBarCode = c.text;
            }
            code.UpdateBarcode();
            ASSERT_EQ(code.bcBarCode, c.text);
            code.SetObjectBounds(0, 0, 40, 40);
            const std::string expected = c.text.toStdString();
            const std::string what = std::to_string(c.type) + "/" + std::to_string(c.size) + (bound ? " bound" : "");
            EXPECT_EQ(DecodeMatrixSymbol(Printed(code, 300)), expected) << what;
            Preview doc;
            code.Print(doc.Canvas(), 5, 5, 0, 0);
            const std::vector<QImage> pdf = PdfPageImages(doc.Page(), 60, 60, {300, 600});
            if (qEnvironmentVariableIsSet("DUMP2D"))
                pdf[1].save(QStringLiteral("/tmp/barcode_x/pdf600.png"));
            ASSERT_EQ(pdf.size(), 2u);
            EXPECT_EQ(DecodeMatrixSymbol(pdf[0]), expected) << what << " PDF 300";
            EXPECT_EQ(DecodeMatrixSymbol(pdf[1]), expected) << what << " PDF 600";
        }
    }
}

TEST(Barcode2DObject, RotationsDecodeOnThePage)
{
    for (int angle = 0; angle < 4; ++angle) {
        for (int type : {0, 1}) {
            PageSurface page;
            TXQ2DBarcode code(&page);
            code.SetDesigner(&page);
            code.bcType = GetBcType(type);
            code.bcBackgroundColor = clWhite;
            code.bcBarCode = QStringLiteral("PLAKATO 8 회전");
            code.bcAngle = angle;
            code.UpdateBarcode();
            code.SetObjectBounds(0, 0, 30, 30);
            page.zoom = 200;
            code.SetZoom(200);
            QImage screen(code.Width() + 40, code.Height() + 40, QImage::Format_RGB32);
            screen.fill(Qt::white);
            {
                QPainter p(&screen);
                p.translate(20 - code.Left(), 20 - code.Top());
                code.PaintOn(p);
            }
            EXPECT_EQ(DecodeMatrixSymbol(screen), "PLAKATO 8 회전") << type << " at " << angle * 90;
            EXPECT_EQ(DecodeMatrixSymbol(Printed(code, 300)), "PLAKATO 8 회전") << type << " at " << angle * 90;
        }
    }
}

// Business card, URL and SMS payloads built from the current record; record
// moves rebuild and re-render them; closing the data shows " ", opening again
// restores; a typed object ignores record moves.
TEST(Barcode2DObject, FieldBoundPayloadsFollowTheRecord)
{
    PageSurface page;
    FakeRecords records;
    records.rows = {{QString(), QStringLiteral("Kim"), QStringLiteral("Acme"), QStringLiteral("12-34"),
                     QStringLiteral("Seoul")},
                    {QString(), QStringLiteral("Lee"), QString(), QStringLiteral("56-78"), QString()}};
    SetBarcodeDataSource(&page, &records);

    TXQ2DBarcode card(&page), url(&page), sms(&page), typed(&page);
    for (TXQ2DBarcode *c : {&card, &url, &sms, &typed}) {
        c->SetDesigner(&page);
        c->SetObjectBounds(0, 0, 40, 40);
        c->marrRecCbIndex.fill(-1);
        c->bcBackgroundColor = clWhite;
    }
    // Lists: 0 이름, 1 회사, 2 전화, 3 주소 (the bookkeeping column is not offered).
    card.marrRecCbIndex[flAddName] = 0;
    card.marrRecCbIndex[flAddCompany] = 1;
    card.marrRecCbIndex[flAddTel1] = 2;
    card.bcActivePage = 7;
    card.SetDataMakeQR(7);
    url.marrRecCbIndex[flUrlEmail] = 1;
    url.bcActivePage = 5;
    url.bcActiveKind = 1;
    url.SetDataMakeQR(5);
    sms.marrRecCbIndex[flSmsNum] = 2;
    sms.bcActivePage = 6;
    sms.bcActiveKind = 4;
    sms.SetDataMakeQR(6);
    typed.bcBarCode = QStringLiteral("TYPED");
    typed.UpdateBarcode();

    EXPECT_EQ(card.bcBarCode, "MECARD:N:Kim(Acme);TEL:12-34;;");
    EXPECT_EQ(url.bcBarCode, "URL:Acme");
    EXPECT_EQ(sms.bcBarCode, "SMSTO:12-34");
    EXPECT_EQ(card.DataField(), QStringLiteral("이름"));

    // An empty company still stands in its parentheses: both lists are chosen.
    records.MoveTo(1);
    EXPECT_EQ(card.bcBarCode, "MECARD:N:Lee();TEL:56-78;;");
    EXPECT_EQ(url.bcBarCode, " "); // empty value
    EXPECT_EQ(sms.bcBarCode, "SMSTO:56-78");
    EXPECT_EQ(typed.bcBarCode, "TYPED");
    EXPECT_EQ(DecodeMatrixSymbol(Printed(card, 300)), "MECARD:N:Lee();TEL:56-78;;");
    EXPECT_EQ(DecodeMatrixSymbol(Printed(typed, 300)), "TYPED");

    records.SetOpen(false);
    EXPECT_EQ(card.bcBarCode, " ");
    EXPECT_EQ(typed.bcBarCode, "TYPED");
    records.SetOpen(true);
    EXPECT_EQ(card.bcBarCode, "MECARD:N:Lee();TEL:56-78;;");

    // After reading a file: the payload of the current record, or "x"
    // without a source.
    card.Create2DBarCode();
    EXPECT_EQ(card.bcBarCode, "MECARD:N:Lee();TEL:56-78;;");
    PageSurface other;
    TXQ2DBarcode loaded(&other);
    loaded.SetDataGubun(dgField);
    loaded.SetDataField(QStringLiteral("이름"));
    loaded.Create2DBarCode();
    EXPECT_EQ(loaded.bcBarCode, "x");
}

// Unchanged objects keep their picture through record moves.
TEST(Barcode2DObject, UnchangedObjectsReuseTheirPicture)
{
    PageSurface page;
    FakeRecords records;
    records.rows = {{QString(), QStringLiteral("a")}, {QString(), QStringLiteral("b")}};
    SetBarcodeDataSource(&page, &records);
    TXQ2DBarcode typed(&page);
    typed.bcBarCode = QStringLiteral("same");
    typed.UpdateBarcode();
    const QByteArray before(typed.Picture().Picture().data(), typed.Picture().Picture().size());
    const void *address = typed.Picture().Picture().data();
    records.MoveTo(1);
    EXPECT_EQ(typed.Picture().Picture().data(), address);
    EXPECT_EQ(QByteArray(typed.Picture().Picture().data(), typed.Picture().Picture().size()), before);
}

// Corner handles keep the ratio; edge handles do nothing.
TEST(Barcode2DObject, CornerSizingKeepsTheRatio)
{
    const struct {
        int handle;
        int dxMm, dyMm;
        long double w, h;
    } cases[] = {
        {8, 10, 0, 40, 40}, {8, 10, -7, 40, 40}, {1, -10, 3, 40, 40}, {7, 10, 10, 30, 30},
        {5, 10, 0, 30, 30}, {2, 0, 10, 30, 30},  {4, -10, 0, 30, 30}, {3, 10, 0, 40, 40},
    };
    for (const auto &c : cases) {
        FakeSurface page;
        TXQ2DBarcode code(&page);
        code.SetDesigner(&page);
        code.SetObjectBounds(20, 20, 30, 30);
        const int x0 = code.Left() + (c.handle == 1 || c.handle == 6 || c.handle == 4 ? 0 : code.Width());
        const int y0 = code.Top() + (c.handle == 1 || c.handle == 2 || c.handle == 3 ? 0 : code.Height());
        const int dx = code.MM2Pixel(c.dxMm), dy = code.MM2Pixel(c.dyMm);
        code.StartSizing(x0, y0, c.handle);
        code.Sizing(x0 + dx / 2, y0 + dy / 2);
        code.Sizing(x0 + dx, y0 + dy);
        code.Sized(x0 + dx, y0 + dy);
        EXPECT_NEAR(static_cast<double>(code.WidthMM()), static_cast<double>(c.w), 0.3) << c.handle;
        EXPECT_NEAR(static_cast<double>(code.HeightMM()), static_cast<double>(c.h), 0.3) << c.handle;
    }
}

// A text on the system clipboard survives making, editing, record moves and
// printing of 2D objects.
TEST(Barcode2DObject, ClipboardIsLeftAlone)
{
    QApplication::clipboard()->setText(QStringLiteral("marker 마커"));
    PageSurface page;
    FakeRecords records;
    records.rows = {{QString(), QStringLiteral("a")}, {QString(), QStringLiteral("b")}};
    SetBarcodeDataSource(&page, &records);
    OkRunner runner;
    ScopedModalRunner scope(runner);
    TXQ2DBarcode code(&page);
    code.SetDesigner(&page);
    ASSERT_TRUE(code.ShowPropertyEditor(1));
    code.marrRecCbIndex.fill(-1);
    code.marrRecCbIndex[flText] = 0;
    code.SetDataMakeQR(4);
    records.MoveTo(1);
    ASSERT_TRUE(code.ShowPropertyEditor(2));
    Printed(code, 96);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("marker 마커"));
}

// The page's tool places a 30 x 30 mm QR Code through the dialog.
TEST(Barcode2DObject, PlacedByTheToolOnARealPage)
{
    RegisterBarcodeObjectKinds();
    OkRunner runner;
    ScopedModalRunner scope(runner);
    TXQDesigner page;
    ClickWithTool(page, ot2DBarcode, 100, 100);
    ASSERT_EQ(page.ObjectCount(), 1);
    auto *code = dynamic_cast<TXQ2DBarcode *>(page.Objects().back());
    ASSERT_NE(code, nullptr);
    EXPECT_EQ(code->WidthMM(), 30.0L);
    EXPECT_EQ(code->HeightMM(), 30.0L);
    EXPECT_EQ(code->bcBarCode, QString::fromLatin1(k2DSampleAddress));
    // The page's objects share one dialog, freed with the page.
    EXPECT_EQ(&code->Page(), BarcodePageOf(&page));
    EXPECT_EQ(runner.dialogCount, 1);

    runner.onDialog = [](QDialog &) { return int(mrCancel); };
    ClickWithTool(page, ot2DBarcode, 200, 100);
    EXPECT_EQ(page.ObjectCount(), 1); // a cancelled new object is discarded
}
