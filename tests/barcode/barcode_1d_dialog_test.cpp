// The 1D barcode dialog through the modal seam: the preview size rule, serial
// preview, field choices by the data, confirming and cancelling for a new and
// an existing object, the page's dialog keeping the last appearance, the
// rotation box and saving.
#include <gtest/gtest.h>

#include "linear_decode_helpers.h"

#include "EanKod.h"
#include "EanWidget.h"
#include "ModalRunner.h"
#include "XQBarcode.h"
#include "XQBarcodeDialog.h"
#include "XQBarcodePage.h"
#include "XQColorButton.h"
#include "XQSerialNumberEdit.h"
#include "barcode_page_helpers.h"
#include "caption_fit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct Dialog {
    QWidget owner;
    TfrmBarCode dlg{&owner};
    ScriptedModalRunner runner;
    ScopedModalRunner scope{runner};
    void Type(TTypBarCode t)
    {
        dlg.cbBarCodeType->setCurrentIndex(static_cast<int>(t));
        dlg.cbBarCodeTypeChange();
    }
    QSize Control() const { return dlg.eaBarCode->size(); }
};

} // namespace

TEST(Barcode1DDialog, PreviewSizeRule)
{
    Dialog d;
    d.dlg.show();
    EXPECT_EQ(d.dlg.windowTitle(), QStringLiteral("바코드 등록정보"));
    EXPECT_EQ(d.dlg.cbBarCodeType->count(), 32);
    d.Type(TTypBarCode::bcCode128);
    d.dlg.edBarCode->setText(QString(21, QLatin1Char('A')));
    EXPECT_EQ(d.Control(), QSize(654, 135));
    d.dlg.edBarCode->setText(QString(20, QLatin1Char('A')));
    EXPECT_EQ(d.Control(), QSize(268, 135));
    // The form's size, or more where the desktop's font needs it.
    EXPECT_GE(d.dlg.width(), 690);
    EXPECT_GE(d.dlg.height(), 558);

    d.Type(TTypBarCode::bcCode39Full);
    d.dlg.edBarCode->setText(QString(15, QLatin1Char('B')));
    d.dlg.cmbBarRot->setCurrentText(QStringLiteral("90"));
    EXPECT_EQ(d.Control(), QSize(135, 350));
    EXPECT_GE(d.dlg.width(), 860);
    EXPECT_GE(d.dlg.height(), 411);
    d.dlg.edBarCode->setText(QString(14, QLatin1Char('B')));
    EXPECT_EQ(d.Control(), QSize(135, 268));
    d.dlg.edBarCode->setText(QString(15, QLatin1Char('B')));
    d.dlg.cmbBarRot->setCurrentText(QStringLiteral("0"));
    EXPECT_EQ(d.Control(), QSize(654, 135));
    EXPECT_EQ(d.dlg.eaBarCode->Ean().Angle(), 0);

    // Whole numbers only in the rotation box.
    d.dlg.cmbBarRot->clearEditText();
    QTest::keyClicks(d.dlg.cmbBarRot, QStringLiteral("1x8.0"));
    EXPECT_EQ(d.dlg.cmbBarRot->currentText(), "180");
    EXPECT_EQ(d.dlg.eaBarCode->Ean().Angle(), 180);
}

// Every caption shows whole at the desktop's font, upright and turned, with the
// serial boxes as tall as their text.
TEST(Barcode1DDialog, EveryCaptionShowsWhole)
{
    Dialog d;
    d.dlg.show();
    for (const char *angle : {"0", "90", "0"}) {
        d.dlg.cmbBarRot->setCurrentText(QString::fromLatin1(angle));
        QApplication::processEvents();
        EXPECT_TRUE(testsupport::CutCaptions(d.dlg).isEmpty())
            << angle << ": " << testsupport::CutCaptions(d.dlg).join(QStringLiteral("; ")).toStdString();
        for (QWidget *s : std::initializer_list<QWidget *>{d.dlg.seStartNo, d.dlg.seStepNo, d.dlg.seNumberWidth})
            EXPECT_GE(s->height(), s->minimumSizeHint().height()) << s->objectName().toStdString();
    }
}

TEST(Barcode1DDialog, SerialPreviewAndEndBox)
{
    Dialog d;
    d.dlg.show();
    d.dlg.rbSerial->click();
    EXPECT_FALSE(d.dlg.edBarCode->isEnabled());
    EXPECT_TRUE(d.dlg.edPrefix->isEnabled());
    EXPECT_FALSE(d.dlg.seNumberWidth->isEnabled());
    d.dlg.edPrefix->setText(QStringLiteral("A"));
    d.dlg.seNumberWidth->setValue(3);
    d.dlg.seStartNo->setValue(5);
    d.dlg.cbPaddingZero->click();
    EXPECT_TRUE(d.dlg.seNumberWidth->isEnabled());
    EXPECT_EQ(d.dlg.eaBarCode->Ean().BarCode(), "A005");
    d.dlg.cbPaddingZero->click();
    EXPECT_EQ(d.dlg.eaBarCode->Ean().BarCode(), "A5");
    EXPECT_EQ(d.dlg.seEndNo->value(), 5);
    d.dlg.seStartNo->setValue(9);
    EXPECT_EQ(d.dlg.seEndNo->value(), 9);
    d.dlg.seEndNo->setValue(20);
    d.dlg.seStartNo->setValue(12);
    EXPECT_EQ(d.dlg.seEndNo->value(), 20);
}

TEST(Barcode1DDialog, FieldChoiceFollowsTheData)
{
    Dialog d;
    d.dlg.SetFieldList({}, QString(), dgField, 2);
    EXPECT_FALSE(d.dlg.rbField->isEnabled());
    EXPECT_TRUE(d.dlg.rbFixed->isChecked());
    d.dlg.SetFieldList({}, QString(), dgSerial, 2);
    EXPECT_TRUE(d.dlg.rbSerial->isChecked()); // serial numbers need no data
    d.dlg.SetFieldList({true, true, {QStringLiteral("선택"), QStringLiteral("a"), QStringLiteral("b")}},
                       QStringLiteral("b"), dgField, 2);
    EXPECT_TRUE(d.dlg.rbField->isEnabled());
    EXPECT_TRUE(d.dlg.rbField->isChecked());
    EXPECT_EQ(d.dlg.cbFields->count(), 2);
    EXPECT_EQ(d.dlg.cbFields->currentText(), "b");
    EXPECT_TRUE(d.dlg.cbFields->isEnabled());
    d.dlg.SetFieldList({true, false, {}}, QStringLiteral("b"), dgField, 2);
    EXPECT_EQ(d.dlg.cbFields->count(), 1);
    EXPECT_FALSE(d.dlg.cbFields->isEnabled());
}

// Confirming and cancelling through the object; a new object takes what the
// page's dialog last confirmed; a field-bound object takes its column.
TEST(Barcode1DDialog, ObjectThroughThePageDialog)
{
    PageSurface page;
    FakeRecords records;
    records.names = {QStringLiteral("코드")};
    records.rows = {{QStringLiteral("FROM-ROW")}};
    OkRunner runner;
    ScopedModalRunner scope(runner);
    TXQBarcode first(&page);
    first.SetDesigner(&page);
    runner.edit = [](QDialog &dialog) {
        auto &d = dynamic_cast<TfrmBarCode &>(dialog);
        d.show();
        d.cbBarCodeType->setCurrentIndex(static_cast<int>(TTypBarCode::bcCode128));
        d.cbBarCodeTypeChange();
        d.edBarCode->setText(QStringLiteral("TYPED-128"));
        d.cmbBarRot->setCurrentText(QStringLiteral("90"));
        d.CheckBox1->click();
        d.cmbBackColor->SetColor(clWhite);
    };
    ASSERT_TRUE(first.ShowPropertyEditor(1));
    EXPECT_EQ(first.bcType, TTypBarCode::bcCode128);
    EXPECT_EQ(first.bcBarCode, "TYPED-128");
    EXPECT_EQ(first.bcAngle, 90);
    EXPECT_EQ(first.DataGubun(), dgFixed);
    first.SetObjectBounds(0, 0, 25, 70);
    Preview doc;
    first.Print(doc.Canvas(), 5, 5, 0, 0);
    EXPECT_EQ(DecodeLinear(PageImage(doc.Page(), 40, 90, 300)), "TYPED-128");

    // The next new object on the page: EAN 13 sample code, the rest as confirmed.
    TXQBarcode second(&page);
    second.SetDesigner(&page);
    runner.edit = nullptr;
    ASSERT_TRUE(second.ShowPropertyEditor(1));
    EXPECT_EQ(second.bcType, TTypBarCode::bcEan13);
    EXPECT_EQ(second.bcBarCode, "9771210107001");
    EXPECT_EQ(second.bcAngle, 90);
    EXPECT_EQ(second.bcDispBarCode, first.bcDispBarCode);

    // Cancel keeps the object.
    runner.onDialog = [](QDialog &) { return int(mrCancel); };
    EXPECT_FALSE(first.ShowPropertyEditor(2));
    EXPECT_EQ(first.bcBarCode, "TYPED-128");

    // Bound to a column of the page's records.
    SetBarcodeDataSource(&page, &records);
    OkRunner bind([](QDialog &dialog) {
        auto &d = dynamic_cast<TfrmBarCode &>(dialog);
        d.rbField->click();
    });
    ScopedModalRunner scope2(bind);
    ASSERT_TRUE(first.ShowPropertyEditor(2));
    EXPECT_EQ(first.DataGubun(), dgField);
    EXPECT_EQ(first.DataField(), QStringLiteral("코드"));
    EXPECT_EQ(first.bcBarCode, "FROM-ROW");
    EXPECT_EQ(first.bcType, TTypBarCode::bcCode128); // mode 2 shows the object's own settings
}

TEST(Barcode1DDialog, SavingRefusesEmptyNames)
{
    Dialog d;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    d.dlg.RadioGroup2->button(0)->click();
    EXPECT_TRUE(d.dlg.FilenameEdit1->isEnabled());
    for (const QString &name : {QString(), dir.path() + QLatin1Char('/'), dir.filePath(QStringLiteral(".bmp"))}) {
        d.runner.messages.clear();
        d.dlg.FilenameEdit1->setText(name);
        d.dlg.Button1->click();
        ASSERT_EQ(d.runner.messages.size(), 1) << name.toStdString();
        EXPECT_EQ(d.runner.messages[0].text, QStringLiteral("파일명을 입력하세요."));
    }
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    d.dlg.FilenameEdit1->setText(dir.filePath(QStringLiteral("label.txt")));
    d.dlg.RadioGroup1->button(0)->click();
    EXPECT_EQ(d.dlg.FilenameEdit1->text(), dir.filePath(QStringLiteral("label.bmp")));
    d.dlg.Button1->click();
    EXPECT_EQ(DecodeLinear(QImage(dir.filePath(QStringLiteral("label.bmp")))), "9771210107001");
    d.dlg.RadioGroup1->button(1)->click();
    d.dlg.Button1->click();
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("label.wmf"))));
}

TEST(Barcode1DDialog, Screenshot)
{
    Dialog d;
    d.dlg.show();
    QApplication::processEvents();
    const QImage shot = d.dlg.grab().toImage();
    EXPECT_EQ(shot.size(), d.dlg.size());
    EXPECT_GE(shot.width(), 690);
    EXPECT_GE(shot.height(), 558);
    if (qEnvironmentVariableIsSet("PLAKATO_SCREENSHOTS"))
        shot.save(QStringLiteral("/tmp/frmBarCode.png"));
    EXPECT_EQ(DecodeLinear(d.dlg.eaBarCode->grab().toImage()), "9771210107001");
}

// Enter in the code box confirms the dialog, as "확인" does; the font dialog
// opens only from its own button.
TEST(Barcode1DDialog, EnterPressesOk)
{
    Dialog d;
    d.dlg.show();
    d.dlg.activateWindow();
    QApplication::processEvents();
    d.dlg.edBarCode->setFocus();
    EXPECT_TRUE(d.dlg.btOk->isDefault());
    QTest::keyClick(d.dlg.edBarCode, Qt::Key_Return);
    EXPECT_EQ(d.runner.dialogCount, 0);
    EXPECT_EQ(d.dlg.result(), int(mrOk));
    EXPECT_FALSE(d.dlg.isVisible());
}

// Serial numbers keep every digit through the dialog: a 13-digit EAN serial
// read from a file, a negative one and one with a fraction pass through an
// untouched OK as they are; typed ones past nine digits arrive whole.
TEST(Barcode1DDialog, LongSerialNumbersSurviveTheDialog)
{
    PageSurface page;
    OkRunner runner;
    ScopedModalRunner scope(runner);
    const struct {
        long double start, step, end;
    } cases[] = {
        {9771210107001.0L, 1, 9771210107999.0L},
        {-4000000000.0L, 10000000000.0L, 0},
        {2.5L, 0.5L, 1234567890123.0L},
    };
    for (const auto &c : cases) {
        TXQBarcode serial(&page);
        serial.SetDesigner(&page);
        serial.SetDataGubun(dgSerial);
        serial.bcType = TTypBarCode::bcCode128;
        serial.StartNo = c.start;
        serial.StepNo = c.step;
        serial.EndNo = c.end;
        serial.InitializeSerial();
        runner.edit = nullptr;
        ASSERT_TRUE(serial.ShowPropertyEditor(2));
        EXPECT_EQ(serial.DataGubun(), dgSerial);
        EXPECT_EQ(serial.StartNo, c.start) << static_cast<double>(c.start);
        EXPECT_EQ(serial.StepNo, c.step) << static_cast<double>(c.start);
        EXPECT_EQ(serial.EndNo, c.end) << static_cast<double>(c.start);
    }

    // Typed: the code and the printed labels carry all thirteen digits.
    TXQBarcode typed(&page);
    typed.SetDesigner(&page);
    typed.bcBackgroundColor = clWhite;
    runner.edit = [](QDialog &dialog) {
        auto &d = dynamic_cast<TfrmBarCode &>(dialog);
        d.show();
        d.cbBarCodeType->setCurrentIndex(static_cast<int>(TTypBarCode::bcCode128));
        d.cbBarCodeTypeChange();
        d.rbSerial->click();
        d.seStartNo->setFocus();
        QTest::keyClick(d.seStartNo, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(d.seStartNo, QStringLiteral("4006381333931"));
        d.seStepNo->setFocus();
        QTest::keyClick(d.seStepNo, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(d.seStepNo, QStringLiteral("1000000000000"));
    };
    ASSERT_TRUE(typed.ShowPropertyEditor(2));
    EXPECT_EQ(typed.StartNo, 4006381333931.0L);
    EXPECT_EQ(typed.StepNo, 1000000000000.0L);
    EXPECT_EQ(typed.bcBarCode, "4006381333931");
    typed.SetObjectBounds(0, 0, 70, 25);
    typed.StartPrint();
    for (const char *expected : {"4006381333931", "5006381333931"}) {
        Preview doc;
        typed.Print(doc.Canvas(), 5, 5, 0, 0);
        EXPECT_EQ(DecodeLinear(PageImage(doc.Page(), 90, 40, 300)), expected);
    }
}

// Choosing a column shows its value in the preview at once, as the object
// will print it; going back to typed content shows the typed code again.
TEST(Barcode1DDialog, PreviewFollowsTheFieldChoice)
{
    PageSurface page;
    FakeRecords records;
    records.names = {QStringLiteral("코드"), QStringLiteral("우편")};
    records.rows = {{QStringLiteral("12345"), QStringLiteral("06236")}};
    SetBarcodeDataSource(&page, &records);
    TXQBarcode code(&page);
    code.SetDesigner(&page);
    code.bcType = TTypBarCode::bcCode128;
    code.bcBarCode = QStringLiteral("ABC-12345");
    QStringList shown;
    OkRunner runner([&shown](QDialog &dialog) {
        auto &d = dynamic_cast<TfrmBarCode &>(dialog);
        d.show();
        TEan &ean = d.eaBarCode->Ean();
        shown << ean.BarCode();
        d.rbField->click();
        shown << ean.BarCode();
        d.cbFields->setCurrentText(QStringLiteral("우편"));
        shown << ean.BarCode();
        d.rbFixed->click();
        shown << ean.BarCode();
        d.rbField->click();
    });
    ScopedModalRunner scope(runner);
    ASSERT_TRUE(code.ShowPropertyEditor(2));
    EXPECT_EQ(shown, QStringList({"ABC-12345", "12345", "06236", "ABC-12345"}));
    EXPECT_EQ(code.DataField(), QStringLiteral("우편"));
    EXPECT_EQ(code.bcBarCode, "06236");
}
