// The postal-code barcode object: its symbol string, the bars it paints on the
// page, its thumbnail, the record it prints and its fixed size.
#include "../objects/objects_test_helpers.h"

#include "Numbers.h"
#include "XQPObjects.h"
#include "XQZipBarcode.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

// A typed code is reduced to its digits, cut or filled with zeros on the right to six, given a
// check digit in front and then reversed. The check digit brings the sum to a multiple of ten:
// 123456 sums to 21, so 9 goes in front, and 9123456 reversed is 6543219. A sum of 0 takes 0, not
// 10.
TEST(ZipBarcode, SymbolStrings)
{
    const struct {
        const char *typed, *digits, *symbol;
    } cases[] = {
        {"123456", "123456", "6543219"}, {"000000", "000000", "0000000"}, {"12345", "123450", "0543215"},
        {"1234567", "123456", "6543219"}, {"06-123 4", "061234", "4321604"}, {"", "000000", "0000000"},
    };
    FakeSurface page;
    TXQZipBarcode zip(&page);
    zip.SetDesigner(&page);
    // An object given no code yet already has a full symbol, that of six zeros.
    EXPECT_EQ(zip.SymbolString(), "0000000");
    EXPECT_EQ(zip.ObjectType(), otZipBarcode);
    for (const auto &c : cases) {
        zip.SetStoredCode(QString::fromUtf8(c.typed));
        EXPECT_EQ(zip.ZipCode(), QString::fromLatin1(c.digits)) << c.typed;
        EXPECT_EQ(zip.SymbolString(), QString::fromLatin1(c.symbol)) << c.typed;
    }
    EXPECT_EQ(AddCheckDigit(QStringLiteral("123456")), "9123456");
    EXPECT_EQ(ReverseDigits(QStringLiteral("9123456")), "6543219");
    // Every digit has four bars in six modules.
    for (char d = '0'; d <= '9'; ++d) {
        // Counts the set bits among the low six, one bit for each module.
        int bars = 0;
        for (int j = 0; j < 6; ++j)
            bars += (ZipDigitPattern(QLatin1Char(d)) >> j) & 1;
        EXPECT_EQ(bars, 4) << d;
    }
}

namespace {

// The dark columns of one pixel row, each run reported as its first column.
std::vector<int> BarStarts(const QImage &img, int y)
{
    // prev starts false, so a bar touching column 0 is counted too. Neighbouring bars are told
    // apart only if at least one light column lies between them.
    std::vector<int> starts;
    bool prev = false;
    for (int x = 0; x < img.width(); ++x) {
        // Qt::gray comes out near 160 and counts as light, while pure blue comes out at 39 and
        // counts as dark, so the blue thumbnail bars are found as well.
        const bool dark = qGray(img.pixel(x, y)) < 128;
        if (dark && !prev)
            starts.push_back(x);
        prev = dark;
    }
    return starts;
}

// Lists the modules that hold a bar, numbered from the left across the symbol. Bit 0x20 is the
// leftmost module of a digit, so the first module of the second digit is number 6.
std::vector<int> BarModules(const QString &symbol)
{
    std::vector<int> k;
    for (int i = 0; i < symbol.size(); ++i)
        for (int j = 0; j < 6; ++j)
            if (ZipDigitPattern(symbol[i]) & (0x20 >> j))
                k.push_back(6 * i + j);
    return k;
}

} // namespace

// 123456 paints 6, 5, 4, 3, 2, 1, 9 from the left: 28 bars, the first module
// a bar, each bar where the page's millimetre rule puts it.
TEST(ZipBarcode, PaintsBarsAtTheirModules)
{
    FakeSurface page;
    // Two zooms show that positions follow the millimetre rule rather than fixed pixel steps.
    for (int zoom : {100, 200}) {
        page.zoom = zoom;
        TXQZipBarcode zip(&page);
        zip.SetDesigner(&page);
    zip.SetDesigner(&page);
        zip.SetStoredCode(QStringLiteral("123456"));
        zip.SetObjectBounds(0, 0, 69.22L, 4.2L);
        QImage img(zip.Width() + 10, zip.Height() + 10, QImage::Format_RGB32);
        // A gray ground keeps three results apart: dark bars, white background and pixels the
        // object left alone.
        img.fill(Qt::gray);
        {
            // The block ends the painter before the image is read or filled again.
            QPainter p(&img);
            zip.PaintOn(p);
        }
        const std::vector<int> modules = BarModules(zip.SymbolString());
        // Seven digits of four bars each. ASSERT stops here on a wrong count, before front() could
        // be called on an empty list.
        ASSERT_EQ(modules.size(), 28u);
        EXPECT_EQ(modules.front(), 0);
        std::vector<int> expected;
        for (int k : modules)
            expected.push_back(zip.MM2Pixel(1.67L * k) + 1);
        // The row 2 mm down lies inside the 4.2 mm height, so it crosses the bars.
        EXPECT_EQ(BarStarts(img, zip.MM2Pixel(2)), expected) << "zoom " << zoom;
        // Module 2 of "6" is a gap. Opaque: the background fills the object;
        // transparent: it does not.
        EXPECT_EQ(img.pixel(zip.MM2Pixel(2 * 1.67L) + 2, 2), qRgb(255, 255, 255));
        zip.SetTransparent(true);
        // Refilled because the opaque pass left white in the gap, which would hide whether the
        // transparent pass painted there.
        img.fill(Qt::gray);
        {
            QPainter p(&img);
            zip.PaintOn(p);
        }
        EXPECT_EQ(img.pixel(zip.MM2Pixel(2 * 1.67L) + 2, 2), QColor(Qt::gray).rgb());
    }
}

// The object stands at 15, 25 on a label whose corner is at 10, 20, so both the thumbnail and the
// printed record place it 5 mm in from the label's edges.
TEST(ZipBarcode, ThumbnailAndPrintedRecord)
{
    FakeSurface page;
    page.sheet = LabelWithHole();
    TXQZipBarcode zip(&page);
    zip.SetDesigner(&page);
    zip.SetStoredCode(QStringLiteral("123456"));
    zip.SetBarColor(clBlue);
    zip.SetObjectBounds(15, 25, 69.22L, 4.2L);

    // Thumbnail at 4 pixels a millimetre, relative to the label.
    QImage img(400, 60, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        TCanvas canvas(&p);
        zip.Draw(canvas, 4);
    }
    std::vector<int> expected;
    // The position is rounded once, from the digit's offset plus the module's. A bar at module 7
    // would give 40.08 + 6.68 = 46.76, rounded to 47, then 1 pixel for the bar's inset and 20 for
    // the 5 mm offset: 68.
    for (int k : BarModules(zip.SymbolString()))
        expected.push_back(static_cast<int>(Round(4 * 1.67L * 6 * (k / 6) + 4 * 1.67L * (k % 6))) + 1 + 20);
    // The row is 8 pixels, or 2 mm, below the object's top at 20.
    EXPECT_EQ(BarStarts(img, 4 * 5 + 8), expected);

    RecordedPage preview;
    zip.Print(preview.Canvas(), 100, 50.5L, 0.25L, 0);
    const auto *rec = preview.At<TXQPZipBarcode>(0);
    ASSERT_NE(rec, nullptr);
    // The record carries the finished symbol, check digit included and reversed, not the typed
    // code.
    EXPECT_EQ(rec->FZipCode, "6543219");
    // Positions are in hundredths of a millimetre: 100 + 5 gives 10500, and 50.5 + 5 gives 5550
    // below.
    EXPECT_EQ(rec->FX, 10500);
    EXPECT_EQ(rec->FY, 5550);
    EXPECT_EQ(rec->FBarColor, clBlue);
    EXPECT_EQ(rec->FBackColor, clWhite);
    EXPECT_FALSE(rec->FTransparent);
    EXPECT_EQ(rec->OuterClip.ClipType, ctRectangle);
}

TEST(ZipBarcode, KeepsItsSize)
{
    FakeSurface page;
    page.sheet = LabelWithHole();
    TXQZipBarcode zip(&page);
    zip.SetDesigner(&page);
    zip.SetObjectBounds(15, 25, 69.22L, 4.2L);
    EXPECT_FALSE(zip.SetObjectSize(10, 10));
    zip.StartSizing(zip.Width(), zip.Height(), 8);
    zip.Sized(zip.Width() + 30, zip.Height() + 30);
    EXPECT_EQ(zip.WidthMM(), 69.22L);
    EXPECT_EQ(zip.HeightMM(), 4.2L);
    // Fitting to the label only centres the object. It is wider than the 60 mm label, so its left
    // goes to 10 - 4.61 = 5.39, outside the label's edge at 10.
    zip.SetEqualToLabelSize();
    EXPECT_EQ(zip.WidthMM(), 69.22L);
    EXPECT_EQ(zip.HeightMM(), 4.2L);
    EXPECT_EQ(zip.LeftMM(), 10 + (60 - 69.22L) / 2);
    EXPECT_EQ(zip.TopMM(), 20 + (40 - 4.2L) / 2);
}

#include "ModalRunner.h"
#include "XQColorButton.h"
#include "XQZipBarcodeDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

TEST(ZipBarcodeDialog, OkTakesTheBoxesCancelKeepsTheObject)
{
    FakeSurface page;
    TXQZipBarcode zip(&page);
    zip.SetDesigner(&page);
    ScriptedModalRunner runner;
    ScopedModalRunner scoped(runner);
    QString shownCode;
    bool fieldEnabled = true;
    // The runner stands in for the user: it notes what the dialog shows on opening, then fills the
    // boxes and presses the button. The notes go to outer variables so they can be checked after
    // the editor returns.
    runner.onDialog = [&](QDialog &d) {
        auto &dialog = static_cast<TfrmZipBarCode &>(d);
        shownCode = dialog.edBarCode->text();
        fieldEnabled = dialog.rbField->isEnabled();
        dialog.edBarCode->setText(QStringLiteral("061234"));
        dialog.cmbBarColor->SetColor(clRed);
        dialog.cbTransparent->setChecked(true);
        dialog.btOK->click();
        return dialog.result();
    };
    EXPECT_TRUE(zip.ShowPropertyEditor(1));
    // The box shows the code with a hyphen after three digits, while ZipCode() holds the digits
    // alone.
    EXPECT_EQ(shownCode, QStringLiteral("000-000"));
    EXPECT_FALSE(fieldEnabled); // no data set: typed codes only
    EXPECT_EQ(zip.ZipCode(), QStringLiteral("061234"));
    EXPECT_EQ(zip.BarColor(), clRed);
    EXPECT_TRUE(zip.Transparent());
    EXPECT_TRUE(page.modified);
    EXPECT_EQ(page.labelImages, 1);

    runner.onDialog = [&](QDialog &d) {
        auto &dialog = static_cast<TfrmZipBarCode &>(d);
        shownCode = dialog.edBarCode->text();
        dialog.edBarCode->setText(QStringLiteral("999999"));
        dialog.btCancel->click();
        return dialog.result();
    };
    EXPECT_FALSE(zip.ShowPropertyEditor(2));
    // The box opens with the code taken by the earlier OK, and the 999999 typed before Cancel does
    // not reach the object.
    EXPECT_EQ(shownCode, QStringLiteral("061-234"));
    EXPECT_EQ(zip.ZipCode(), QStringLiteral("061234"));
}

TEST(ZipBarcodeDialog, FieldListByDataSet)
{
    TfrmZipBarCode dialog(nullptr);
    // The first and last entries are not data fields and are left out of the combo, so four names
    // give a count of 2.
    TXQBarcodeFieldList open{true, true, {QStringLiteral("선택"), QStringLiteral("우편번호"), QStringLiteral("주소"),
                                   QStringLiteral("그룹일련번호")}};
    dialog.SetFieldList(open, QStringLiteral("주소"), dgField, 1);
    EXPECT_EQ(dialog.cbFields->count(), 2);
    EXPECT_EQ(dialog.cbFields->currentText(), QStringLiteral("주소"));
    EXPECT_TRUE(dialog.rbField->isChecked());
    EXPECT_TRUE(dialog.cbFields->isEnabled());
    EXPECT_FALSE(dialog.edBarCode->isEnabled());

    // A field name missing from the list falls back to the first real field.
    dialog.SetFieldList(open, QStringLiteral("없음"), dgFixed, 1);
    EXPECT_EQ(dialog.cbFields->currentText(), QStringLiteral("우편번호"));
    EXPECT_TRUE(dialog.rbFixed->isChecked());
    EXPECT_TRUE(dialog.edBarCode->isEnabled());

    TXQBarcodeFieldList closed{true, false, {}};
    // With the data closed, an object already bound keeps its field choice ticked, but the list is
    // disabled. A typed object, below, cannot switch to a field at all.
    dialog.SetFieldList(closed, QStringLiteral("우편번호"), dgField, 2);
    EXPECT_TRUE(dialog.rbField->isChecked());
    EXPECT_EQ(dialog.cbFields->count(), 1);
    EXPECT_FALSE(dialog.cbFields->isEnabled());
    dialog.SetFieldList(closed, QString(), dgFixed, 2);
    EXPECT_TRUE(dialog.rbFixed->isChecked());
    EXPECT_FALSE(dialog.rbField->isEnabled());

    // A background colour picked unticks the transparency box.
    ScriptedModalRunner runner;
    ScopedModalRunner scoped(runner);
    // Accepting at once stands for a colour picked in the modal dialog that the button's click
    // opens.
    runner.onDialog = [](QDialog &) { return static_cast<int>(QDialog::Accepted); };
    dialog.cbTransparent->setChecked(true);
    dialog.cmbBackColor->click();
    EXPECT_FALSE(dialog.cbTransparent->isChecked());
}
