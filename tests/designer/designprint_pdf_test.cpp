// A 3 x 7 page printed through its Print run and the preview document's PDF
// path, read back with pdftoppm and pdftotext: outlines and texts where the
// geometry puts them, and the field-bound Code 128 of the first and the last
// label with their records' values.
#include "designer_test_helpers.h"
#include "designprint_helpers.h"
#include "barcode_readback.h"
#include "label_sheet_helpers.h"
#include "pdf_tools.h"

#include "XQBarcode.h"
#include "XQDLabel.h"
#include "XQDObjectFactory.h"
#include "XQDesigner.h"
#include "XQPDocument.h"
#include "XQPPrint.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(DesignPrintPdf, SheetOfTwentyOneLabelsWithRecords)
{
    TXQDesigner page;
    ShowLabel(page, A4Labels3x7());
    const TXQSheetGeometry label = page.SheetGeometry();

    auto text = CreateDesignObject(otLabel, &page);
    ASSERT_NE(text, nullptr);
    static_cast<TXQCustomLabel &>(*text).SetCaption("PLAKATO");
    text->SetObjectBounds(label.Left + 3, label.Top + 3, 50, 8);
    page.Content().Add(std::move(text))->SetParented(true);

    auto code = std::make_unique<TXQBarcode>(&page);
    code->SetDesigner(&page);
    code->bcType = TTypBarCode::bcCode128;
    code->bcDispBarCode = false;
    code->bcBackgroundColor = clWhite;
    code->bcLinesColor = clBlack;
    code->SetDataGubun(dgField);
    code->SetDataField("코드");
    code->SetObjectBounds(label.Left + 4, label.Top + 15, 55, 18);
    page.Content().Add(std::move(code))->SetParented(true);

    MemoryRecords data;
    data.Columns = {"코드"};
    for (int i = 1; i <= 21; ++i)
        data.Rows.push_back({QString("R%1").arg(i, 2, 10, QChar('0'))});
    page.SetDataSource(&data);
    page.PrintRepeatGubun = 3;
    page.LabelOutlineWidth = 0.3L;
    page.LabelOutlineColor = clBlack;

    TXQPDocument doc;
    // Label sheets print without the document's header and footer lines.
    doc.Header()->SetVisible(false);
    doc.Footer()->SetVisible(false);
    const TXQPrintOutcome out = page.Print(doc, true, false, false, nullptr);
    ASSERT_EQ(out.End, TXQPrintEnd::Done);
    EXPECT_EQ(out.Labels, 21);
    ASSERT_EQ(doc.NumPages(), 1);

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pdf = dir.filePath("sheet.pdf");
    ASSERT_TRUE(PrintA4Pdf(doc, pdf));
    const QImage img = testsupport::RenderPdfPage(pdf, 300);
    ASSERT_FALSE(img.isNull());
    auto dark = [&](long double x, long double y) { return qGray(img.pixel(Px(x, 300), Px(y, 300))) < 128; };
    for (int r = 0; r < 7; ++r) {
        for (int c = 0; c < 3; ++c) {
            const QRectF box = labeltest::A4Label3x7Mm(r * 3 + c);
            const long double L = box.left(), T = box.top();
            EXPECT_TRUE(dark(L + 31.75L, T)) << r << "," << c << " top edge";
            EXPECT_TRUE(dark(L, T + 10)) << r << "," << c << " left edge";
            EXPECT_FALSE(dark(L + 31.75L, T + 1.5L)) << r << "," << c << " inside";
        }
    }
    auto decodeLabel = [&](int r, int c) {
        return testsupport::DecodeLinear(img.copy(labeltest::A4Label3x7Px(r * 3 + c, 300)));
    };
    EXPECT_EQ(decodeLabel(0, 0), "R01");
    EXPECT_EQ(decodeLabel(6, 2), "R21");
    EXPECT_EQ(decodeLabel(3, 1), "R11");

    // Every text where its label puts it: 3 mm into the label.
    QVector<QPointF> at;
    for (const testsupport::PdfWord &w : testsupport::PdfWords(pdf))
        if (w.text == QLatin1String("PLAKATO"))
            at.push_back(QPointF(w.xMm, w.yMm));
    ASSERT_EQ(at.size(), 21);
    for (int i = 0; i < 21; ++i) {
        const QRectF box = labeltest::A4Label3x7Mm(i);
        EXPECT_NEAR(at[i].x(), box.left() + 3, 1.0) << i;
        EXPECT_NEAR(at[i].y(), box.top() + 3, 1.5) << i;
    }
    img.copy(0, 0, img.width(), img.height() / 2).save("/tmp/designprint_sheet.png");
}

// The same run printed while it records onto raster printers of 300 and
// 600 dpi (one sheet there, for memory): every label's symbol reads back
// with its record's value.
TEST(DesignPrintPdf, EverySymbolReadsBackOnRasterPrinters)
{
    TXQDesigner page;
    ShowLabel(page, A4Labels3x7());
    const TXQSheetGeometry label = page.SheetGeometry();
    auto code = std::make_unique<TXQBarcode>(&page);
    code->SetDesigner(&page);
    code->bcType = TTypBarCode::bcCode128;
    code->bcBackgroundColor = clWhite;
    code->bcLinesColor = clBlack;
    code->SetDataGubun(dgField);
    code->SetDataField("코드");
    code->SetObjectBounds(label.Left + 4, label.Top + 22, 50, 12);
    page.Content().Add(std::move(code))->SetParented(true);
    MemoryRecords data;
    data.Columns = {"코드"};
    for (int i = 1; i <= 24; ++i)
        data.Rows.push_back({QString("M%1").arg(i * 7919, 7, 10, QChar('0'))});
    page.SetDataSource(&data);
    page.PrintRepeatGubun = 3;

    for (int ppi : {300, 600}) {
        SCOPED_TRACE(ppi);
        TXQPDocument doc;
        doc.Header()->SetVisible(false);
        doc.Footer()->SetVisible(false);
        TXQPImageTarget target(Px(210, ppi), Px(297, ppi), ppi);
        doc.SetPrintTarget(&target);
        doc.BeginStreamedPrint();
        const int labels = ppi == 300 ? 24 : 21;
        EXPECT_EQ(page.Print(doc, true, ppi == 600, true, nullptr).End,
                  ppi == 600 ? TXQPrintEnd::FirstSheet : TXQPrintEnd::Done);
        ASSERT_TRUE(doc.DirectPrint());
        ASSERT_EQ(target.Pages().size(), (labels + 20) / 21);
        for (int n = 0; n < labels; ++n) {
            EXPECT_EQ(testsupport::DecodeLinear(target.Pages()[n / 21].copy(labeltest::A4Label3x7Px(n % 21, ppi))),
                      data.Rows[n][0].toStdString())
                << "label " << n + 1;
        }
    }
}
