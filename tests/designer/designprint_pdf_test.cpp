// A 3 x 7 page printed through its Print run and the preview document's PDF
// path, read back with pdftoppm and pdftotext: outlines and texts where the
// geometry puts them, and the field-bound Code 128 of the first and the last
// label with their records' values.
#include "ink_count.h"
#include "designer_test_helpers.h"
#include "designprint_helpers.h"
#include "barcode_readback.h"
#include "label_sheet_helpers.h"
#include "pdf_tools.h"

#include "XQBarcode.h"
#include "XQDData.h"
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
    page.PrintSettings().PrintRepeatGubun = 3;
    page.PrintSettings().LabelOutlineWidth = 0.3L;
    page.PrintSettings().LabelOutlineColor = clBlack;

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

// A data text fitted to the label's size ("라벨크기에 맞춤") starts its row at
// the label's top edge: printed by records onto the sheet, each record's
// word lies on its own label, flush with the top (within the face's own
// ascent), and on no other.
TEST(DesignPrintPdf, ATextFittedToItsLabelPrintsEachRecordOnItsOwnLabel)
{
    TXQDesigner page;
    ShowLabel(page, A4Labels3x7());
    const TXQSheetGeometry label = page.SheetGeometry();
    auto made = CreateDesignObject(otData, &page);
    ASSERT_NE(made, nullptr);
    auto *field = static_cast<TXQData *>(made.get());
    field->SetDataField("이름");
    field->SetFontName(QStringLiteral("굴림체"));
    field->SetFontSize(12);
    field->SetAlignment(taRightJustify);
    field->SetObjectBounds(label.Left + label.Width - 55, label.Top + 19.76L, 35, 6.88L);
    page.Content().Add(std::move(made))->SetParented(true);
    const QVector<TXQGraphic *> fitted{field};
    page.SetEqualToLabelSize(&fitted);
    ASSERT_EQ(field->TopMM(), label.Top);
    ASSERT_EQ(field->HeightMM(), label.Height);

    MemoryRecords data;
    data.Columns = {"이름"};
    for (int i = 1; i <= 21; ++i)
        data.Rows.push_back({QStringLiteral("회원%1").arg(i, 2, 10, QChar('0'))});
    page.SetDataSource(&data);
    page.PrintSettings().PrintRepeatGubun = 3;
    TXQPDocument doc;
    doc.Header()->SetVisible(false);
    doc.Footer()->SetVisible(false);
    ASSERT_EQ(page.Print(doc, false, false, false, nullptr).Labels, 21);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pdf = dir.filePath("fitted.pdf");
    ASSERT_TRUE(PrintA4Pdf(doc, pdf));
    const std::vector<testsupport::PdfWord> words = testsupport::PdfWords(pdf);
    ASSERT_EQ(words.size(), 21u);
    for (int i = 0; i < 21; ++i) {
        const QRectF box = labeltest::A4Label3x7Mm(i);
        QStringList on;
        for (const testsupport::PdfWord &w : words)
            if (box.contains(w.Middle())) {
                on << w.text;
                EXPECT_NEAR(w.yMm, box.top(), 0.25) << i << " " << w.text.toStdString();
            }
        EXPECT_EQ(on, QStringList{QStringLiteral("회원%1").arg(i + 1, 2, 10, QChar('0'))}) << i;
    }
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
    page.PrintSettings().PrintRepeatGubun = 3;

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

namespace {

// The page's whole run (or its first sheet) printed into an A4 PDF, without
// the document's header and footer lines.
bool PrintedToPdf(TXQDesigner &page, bool firstSheet, const QString &pdf)
{
    TXQPDocument doc;
    doc.Header()->SetVisible(false);
    doc.Footer()->SetVisible(false);
    return page.Print(doc, true, firstSheet, false, nullptr).End == TXQPrintEnd::Done && PrintA4Pdf(doc, pdf);
}

// The GS1 check digit of twelve digits, for the EAN-13 the reader reports.
QString WithGs1Check(const QString &digits)
{
    int sum = 0;
    for (int i = 0; i < digits.size(); ++i)
        sum += (digits[digits.size() - 1 - i].digitValue()) * (i % 2 == 0 ? 3 : 1);
    return digits + QString::number((10 - sum % 10) % 10);
}

} // namespace

// A dark shape under the end of each symbol's box, as a frame or a coloured
// band beside a barcode: the symbol keeps its quiet zones light, so every
// merged label still reads at 300 dpi.
TEST(DesignPrintPdf, SymbolsBesideADarkShapeKeepTheirQuietZones)
{
    TXQDesigner page;
    ShowLabel(page, A4Labels3x7());
    const TXQSheetGeometry label = page.SheetGeometry();
    // Under everything, from the last quarter of each box to the label's edge.
    auto band = CreateDesignObject(otRect, &page);
    band->SetObjectBounds(label.Left + 32, label.Top + 1, 31, 36);
    band->Brush().SetColor(clBlack);
    band->Brush().SetStyle(bsSolid);
    page.Content().Add(std::move(band))->SetParented(true);
    const struct {
        TTypBarCode type;
        const char *field;
        long double top;
    } symbols[] = {{TTypBarCode::bcCode128, "코드", 2}, {TTypBarCode::bcEan13, "상품", 14}, {TTypBarCode::bcCode128, "우편", 26}};
    for (const auto &s : symbols) {
        auto code = std::make_unique<TXQBarcode>(&page);
        code->SetDesigner(&page);
        code->bcType = s.type;
        code->bcBackgroundColor = clWhite;
        code->bcLinesColor = clBlack;
        code->SetDataGubun(dgField);
        code->SetDataField(QString::fromUtf8(s.field));
        code->SetObjectBounds(label.Left + 2, label.Top + s.top, 40, 10);
        page.Content().Add(std::move(code))->SetParented(true);
    }
    MemoryRecords data;
    data.Columns = {"코드", "상품", "우편"};
    for (int i = 1; i <= 21; ++i)
        data.Rows.push_back({QString("ABC-%1").arg(i * 4409, 5, 10, QChar('0')),
                             QString("880%1").arg(i * 31337, 9, 10, QChar('0')),
                             QString("%1").arg(i * 3571, 5, 10, QChar('0'))});
    page.SetDataSource(&data);
    page.PrintSettings().PrintRepeatGubun = 3;

    QTemporaryDir dir;
    const QString pdf = dir.filePath("dark.pdf");
    ASSERT_TRUE(PrintedToPdf(page, false, pdf));
    const QImage img = testsupport::RenderPdfPage(pdf, 300);
    ASSERT_FALSE(img.isNull());
    int read = 0;
    for (int n = 0; n < 21; ++n) {
        const int r = n / 3, c = n % 3;
        for (int k = 0; k < 3; ++k) {
            const QRect box(Px(7.25L + c * 66, 300), Px(15.15L + r * 38.1L + symbols[k].top - 1, 300), Px(63.5L, 300),
                            Px(12, 300));
            const std::string want =
                (k == 1 ? WithGs1Check(data.Rows[n][1]) : data.Rows[n][k]).toStdString();
            const std::string got = testsupport::DecodeLinear(img.copy(box));
            EXPECT_EQ(got, want) << "label " << n + 1 << ", symbol " << k + 1;
            read += got == want;
        }
    }
    EXPECT_EQ(read, 63);
}

// Printed names and addresses keep their word spaces in the PDF's text, in
// the Korean faces labels are made with, so a member can be searched for.
TEST(DesignPrintPdf, PrintedTextKeepsItsWordSpaces)
{
    TXQDesigner page;
    ShowLabel(page, A4Labels3x7());
    const TXQSheetGeometry label = page.SheetGeometry();
    const char16_t *faces[] = {u"굴림", u"굴림체", u"돋움", u"바탕"};
    long double top = 2;
    for (const char16_t *face : faces) {
        auto text = CreateDesignObject(otLabel, &page);
        auto &t = static_cast<TXQCustomLabel &>(*text);
        t.SetCaption(QStringLiteral("KIM MINJUN 서울특별시 강남구 테헤란로 152"));
        t.SetFontName(QString::fromUtf16(face));
        t.SetFontSize(7);
        text->SetObjectBounds(label.Left + 2, label.Top + top, 60, 6);
        page.Content().Add(std::move(text))->SetParented(true);
        top += 8;
    }
    page.PrintSettings().PrintRepeatGubun = 2;
    QTemporaryDir dir;
    const QString pdf = dir.filePath("spaces.pdf");
    ASSERT_TRUE(PrintedToPdf(page, true, pdf));
    const QString all = testsupport::PdfText(pdf);
    EXPECT_EQ(all.count(QStringLiteral("KIM MINJUN 서울특별시 강남구 테헤란로 152")), 4 * 21) << all.left(400).toStdString();
}

namespace {

using testsupport::RedPixels;

using testsupport::InkedPixels;

} // namespace

// The runs that put a design on paper, with a barcode its symbology cannot
// draw on some labels: one label of a fixed code, and merge runs of a bound
// field whose records the symbology takes on some labels and refuses on
// others, Security off and on. A refused label holds no ink in the
// barcode's box and the page no red; the others read their record.
TEST(DesignPrintPdf, ABarcodeThatCannotBeDrawnLeavesItsLabelsBlankOnPaper)
{
    using T = TTypBarCode;
    const struct {
        const char *run;
        T type;
        bool security;
        int repeat; // PrintRepeatGubun: 1 labels, 3 records
        QStringList values; // the field's records; the fixed code of a labels run
        QStringList reads;  // what each label reads; empty where refused
    } runs[] = {
        {"one label of a fixed Codabar without start and stop", T::bcCodabar, false, 1, {"123456"}, {""}},
        {"EAN-13 bound to letters and digits", T::bcEan13, false, 3,
         {"9771210107001", "PLAKATO8LABEL", "8801234567893", "ABC"}, {"9771210107001", "", "8801234567893", ""}},
        {"Codabar bound to digits only", T::bcCodabar, true, 3, {"123456", "A12345B", "98765", "A12345B"},
         {"", "123450", "", "123450"}},
        {"Code 128 bound to Hangul", T::bcCode128, true, 3, {"라벨", "PK-0001"}, {"", "PK-0001"}},
    };
    for (const auto &r : runs) {
        SCOPED_TRACE(r.run);
        TXQDesigner page;
        ShowLabel(page, A4Labels3x7());
        const TXQSheetGeometry label = page.SheetGeometry();
        auto owned = std::make_unique<TXQBarcode>(&page);
        TXQBarcode &code = *owned;
        page.Content().Add(std::move(owned))->SetParented(true);
        code.SetDesigner(&page);
        code.bcType = r.type;
        code.bcDispBarCode = true;
        code.bcBackgroundColor = clWhite;
        code.bcLinesColor = clBlack;
        code.SecurityMode = r.security;
        code.SetObjectBounds(label.Left + 4, label.Top + 15, 55, 18);
        MemoryRecords data;
        data.Columns = {"값"};
        for (const QString &v : r.values)
            data.Rows.push_back({v});
        page.SetDataSource(&data);
        if (r.repeat == 3) {
            code.SetDataGubun(dgField);
            code.SetDataField("값");
        } else {
            code.bcBarCode = r.values.front();
            code.UpdateBarcode();
        }
        page.PrintSettings().PrintRepeatGubun = r.repeat;

        QTemporaryDir dir;
        const QString pdf = dir.filePath("labels.pdf");
        ASSERT_TRUE(PrintedToPdf(page, false, pdf));
        const QImage img = testsupport::RenderPdfPage(pdf, 300).convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(img.isNull());
        EXPECT_EQ(RedPixels(img, img.rect()), 0);
        for (int n = 0; n < r.reads.size(); ++n) {
            SCOPED_TRACE(testing::Message() << "label " << n + 1 << ", " << r.values[n].toStdString());
            const QRectF at = labeltest::A4Label3x7Mm(n);
            const QRect box(Px(at.left() + 4, 300), Px(at.top() + 15, 300), Px(55, 300), Px(18, 300));
            if (r.reads[n].isEmpty())
                EXPECT_EQ(InkedPixels(img, box), 0);
            else
                EXPECT_EQ(testsupport::DecodeLinear(img.copy(labeltest::A4Label3x7Px(n, 300))),
                          r.reads[n].toStdString());
        }
    }
}
