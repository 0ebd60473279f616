// The 2D barcode dialog through the modal seam: payload texts of the typed
// kinds, the key filter, OK clearing the other pages, reset, DataMatrix
// layout, the field radio, restoring a typed object after field lists were
// filled, and saving BMP, WMF and EMF files that decode again.
#include <gtest/gtest.h>

#include "linear_decode_helpers.h"

#include "EanKod.h"
#include "MetafileSvg.h"
#include "ModalRunner.h"
#include "XQ2DBarcode.h"
#include "XQ2DBarcodeDialog.h"
#include "XQBarcodeMetafile.h"
#include "XQBarcodePage.h"
#include "barcode_page_helpers.h"
#include "psBarcodeWidget.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>

// This file's helpers live in a namespace of their own, so it compiles in one
// batch with the other tests of its program whatever names they use.
namespace barcode_2d_dialog_test {

namespace {

struct Dialog {
    QWidget owner;
    Tfrm2DBarcode dlg{&owner};
    ScriptedModalRunner runner;
    ScopedModalRunner scope{runner};
    Dialog() { dlg.resize(686, 522); }
    void Kind(int k)
    {
        dlg.cbQRkind->setCurrentIndex(k);
        dlg.cbQRkindChange();
    }
    QString Content() const { return dlg.ea2DBarCode->BarCode(); }
};

// The picture drawn large and shrunk smoothly to about side pixels:
// neighbouring modules are separate shapes, and the hairline smoothing seams
// a renderer leaves between them fade into the modules, as ink does.
QImage RenderSvg(const QByteArray &svg, int side)
{
    QSvgRenderer renderer(svg);
    const int big = side * 4;
    QImage img(big + 320, big + 320, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        renderer.render(&p, QRectF(160, 160, big, big));
    }
    return img.scaled(img.size() / 4, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

} // namespace

TEST(Barcode2DDialog, TypedPayloads)
{
    Dialog d;
    d.Kind(1);
    d.dlg.txtQRUrlEmail->setText(QStringLiteral("abc"));
    EXPECT_EQ(d.Content(), "URL:abc");
    EXPECT_EQ(d.dlg.lbUrlEmail->text(), "URL :");
    d.Kind(2);
    d.dlg.txtQRUrlEmail->setText(QStringLiteral("abc "));
    d.dlg.txtQRUrlEmail->setText(QStringLiteral("abc"));
    EXPECT_EQ(d.Content(), "MAILTO:abc");
    EXPECT_EQ(d.dlg.lbUrlEmail->text(), "E-Mail :");
    d.Kind(3);
    EXPECT_EQ(d.dlg.lbUrlEmail->text(), "전화번호 :");
    EXPECT_EQ(d.dlg.pgQRContent->currentIndex(), 1);

    d.Kind(4);
    EXPECT_EQ(d.dlg.pgQRContent->currentIndex(), 2);
    d.dlg.txtSMS->setText(QStringLiteral("010"));
    EXPECT_EQ(d.Content(), "SMSTO:010:");

    d.Kind(5);
    EXPECT_EQ(d.dlg.pgQRContent->currentIndex(), 3);
    d.dlg.txtQRAddCompany->setText(QStringLiteral("Acme"));
    EXPECT_EQ(d.Content(), "MECARD:;");
    d.dlg.txtQRAddName->setText(QStringLiteral("Kim"));
    d.dlg.txtQRAddTel1->setText(QStringLiteral("12-34"));
    d.dlg.memQRAddNote->setPlainText(QStringLiteral("memo"));
    EXPECT_EQ(d.Content(), "MECARD:N:Kim(Acme);TEL:12-34;NOTE:memo;;");

    // An empty text memo gets one blank and leaves the content.
    d.Kind(0);
    d.dlg.memBarCode->clear();
    d.dlg.btnQRTextClick();
    EXPECT_EQ(d.dlg.memBarCode->toPlainText(), " ");
    EXPECT_EQ(d.Content(), "MECARD:N:Kim(Acme);TEL:12-34;NOTE:memo;;");
    // Field content shows the field pages.
    d.dlg.rbField->setChecked(true);
    for (int kind = 0; kind < 6; ++kind) {
        d.Kind(kind);
        EXPECT_EQ(d.dlg.pgQRContent->currentIndex(), (kind == 0 ? 0 : kind <= 3 ? 1 : kind - 2) + 4) << kind;
    }
}

// Only digits and a few signs in the phone and SMS number boxes, and only
// for those kinds.
TEST(Barcode2DDialog, KeyFilterByKind)
{
    Dialog d;
    d.dlg.show();
    for (int kind : {3, 4, 1, 0}) {
        d.Kind(kind);
        for (QLineEdit *box : {d.dlg.txtQRUrlEmail, d.dlg.txtSMS}) {
            box->clear();
            d.runner.messages.clear();
            QTest::keyClicks(box, QStringLiteral("1a-2 ./9"));
            const bool filtered = kind == 3 || kind == 4;
            EXPECT_EQ(box->text(), filtered ? QStringLiteral("1-2 ./9") : QStringLiteral("1a-2 ./9")) << kind;
            ASSERT_EQ(d.runner.messages.size(), filtered ? 1 : 0) << kind;
            if (filtered) {
                EXPECT_EQ(d.runner.messages[0].text, QStringLiteral("숫자입력만 가능합니다."));
            }
        }
    }
}

// OK keeps the computed payload and clears the inputs of the other pages.
TEST(Barcode2DDialog, OkClearsTheOtherPages)
{
    Dialog d;
    d.dlg.SetFieldList({true, true, {QStringLiteral("a"), QStringLiteral("b")}});
    auto fillAll = [&d] {
        d.dlg.memBarCode->setPlainText(QStringLiteral("text"));
        d.dlg.txtQRUrlEmail->setText(QStringLiteral("u"));
        d.dlg.txtSMS->setText(QStringLiteral("1"));
        d.dlg.memSMS->setPlainText(QStringLiteral("m"));
        d.dlg.txtQRAddName->setText(QStringLiteral("n"));
        for (QComboBox *list : d.dlg.FieldLists())
            list->setCurrentIndex(1);
    };
    // Typed SMS, then URL: the URL payload is what OK stores.
    d.Kind(4);
    d.dlg.txtSMS->setText(QStringLiteral("010"));
    d.Kind(1);
    d.dlg.txtQRUrlEmail->setText(QStringLiteral("x.kr"));
    fillAll();
    d.dlg.txtQRUrlEmail->setText(QStringLiteral("x.kr"));
    d.dlg.btOkClick();
    EXPECT_EQ(d.Content(), "URL:x.kr");
    EXPECT_EQ(d.dlg.txtQRUrlEmail->text(), "x.kr");
    EXPECT_TRUE(d.dlg.memBarCode->toPlainText().isEmpty());
    EXPECT_TRUE(d.dlg.txtSMS->text().isEmpty());
    EXPECT_TRUE(d.dlg.txtQRAddName->text().isEmpty());
    for (QComboBox *list : d.dlg.FieldLists())
        EXPECT_EQ(list->currentIndex(), -1);

    // Field page 6 keeps its two lists only, and no typed box.
    d.dlg.rbField->setChecked(true);
    d.Kind(4);
    fillAll();
    d.dlg.btOkClick();
    const auto lists = d.dlg.FieldLists();
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(lists[i]->currentIndex(), i == flSmsNum || i == flSmsText ? 1 : -1) << i;
    EXPECT_TRUE(d.dlg.memBarCode->toPlainText().isEmpty());
    EXPECT_TRUE(d.dlg.memSMS->toPlainText().isEmpty());

    // Nothing computed: one blank.
    Dialog e;
    e.dlg.mstr2DBarValue.clear();
    e.Kind(1);
    e.dlg.btOkClick();
    EXPECT_EQ(e.Content(), " ");
}

// Any reset button empties every page; DataMatrix hides the kind and shows
// the text page.
TEST(Barcode2DDialog, ResetAndDataMatrixLayout)
{
    Dialog d;
    d.dlg.SetFieldList({true, true, {QStringLiteral("a")}});
    d.dlg.memBarCode->setPlainText(QStringLiteral("t"));
    d.dlg.txtQRUrlEmail->setText(QStringLiteral("u"));
    d.dlg.txtSMS->setText(QStringLiteral("s"));
    d.dlg.txtQRAddName->setText(QStringLiteral("n"));
    d.dlg.cbQRDataAddMemo->setCurrentIndex(0);
    d.Kind(4);
    d.dlg.btnDataAddrItz->click();
    EXPECT_TRUE(d.dlg.memBarCode->toPlainText().isEmpty());
    EXPECT_TRUE(d.dlg.txtQRUrlEmail->text().isEmpty());
    EXPECT_TRUE(d.dlg.txtSMS->text().isEmpty());
    EXPECT_TRUE(d.dlg.txtQRAddName->text().isEmpty());
    EXPECT_EQ(d.dlg.cbQRDataAddMemo->currentIndex(), -1);
    EXPECT_EQ(d.Content(), "MECARD:;"); // the last handler's payload of empty boxes

    d.dlg.memBarCode->setPlainText(QStringLiteral("DM text"));
    d.dlg.cb2DBarCodeType->setCurrentIndex(1);
    d.dlg.cb2DBarCodeTypeChange();
    EXPECT_TRUE(d.dlg.cbQRkind->isHidden());
    EXPECT_TRUE(d.dlg.lbQRKind->isHidden());
    EXPECT_EQ(d.dlg.pgQRContent->currentIndex(), 0);
    EXPECT_EQ(d.Content(), "DM text");
    EXPECT_EQ(d.dlg.ea2DBarCode->BarcodeSymbology(), bcDataMatrix);

    // Lists: bookkeeping columns are not offered; without a data set the flag drops.
    EXPECT_TRUE(d.dlg.SetFieldList({true, true, {QStringLiteral("선택"), QStringLiteral("x")}}));
    EXPECT_EQ(d.dlg.cbQRDataText->count(), 1);
    EXPECT_FALSE(d.dlg.SetFieldList({true, false, {}}));
    EXPECT_TRUE(d.dlg.bUseData);
    EXPECT_FALSE(d.dlg.SetFieldList({}));
    EXPECT_FALSE(d.dlg.bUseData);
}

// Through the object: the field radio needs data; a typed object edited
// after the lists were filled keeps its own payload; Cancel changes nothing.
TEST(Barcode2DDialog, ObjectEditsThroughTheSeam)
{
    PageSurface page;
    FakeRecords records;
    records.rows = {{QString(), QStringLiteral("Kim"), QStringLiteral("Acme"), QStringLiteral("1"), QString()}};
    ScriptedModalRunner runner;
    ScopedModalRunner scope(runner);
    bool fieldEnabled = true;
    std::function<void(Tfrm2DBarcode &)> edit;
    runner.onDialog = [&](QDialog &dlg) {
        auto &d = dynamic_cast<Tfrm2DBarcode &>(dlg);
        fieldEnabled = d.rbField->isEnabled();
        if (edit)
            edit(d);
        d.btOk->click();
        return d.result();
    };

    TXQ2DBarcode typed(&page), bound(&page);
    typed.SetDesigner(&page);
    bound.SetDesigner(&page);
    edit = [](Tfrm2DBarcode &d) {
        d.cbQRkind->setCurrentIndex(2);
        d.cbQRkindChange();
        d.txtQRUrlEmail->setText(QStringLiteral("me@x.kr"));
    };
    ASSERT_TRUE(typed.ShowPropertyEditor(1));
    EXPECT_FALSE(fieldEnabled);
    EXPECT_EQ(typed.bcBarCode, "MAILTO:me@x.kr");
    EXPECT_EQ(typed.bcActivePage, 1);
    EXPECT_EQ(typed.bcActiveKind, 2);

    SetBarcodeDataSource(&page, &records);
    edit = [](Tfrm2DBarcode &d) {
        d.rbField->setChecked(true);
        d.cbQRkind->setCurrentIndex(5);
        d.cbQRkindChange();
        d.cbQRDataAddName->setCurrentIndex(0);
        d.cbQRDataAddCompany->setCurrentIndex(1);
    };
    ASSERT_TRUE(bound.ShowPropertyEditor(1));
    EXPECT_TRUE(fieldEnabled);
    EXPECT_EQ(bound.DataGubun(), dgField);
    EXPECT_TRUE(bound.mbFieldChk);
    EXPECT_EQ(bound.bcBarCode, "MECARD:N:Kim(Acme);;");
    EXPECT_EQ(bound.marrRecCbIndex[flAddName], 0);
    EXPECT_EQ(bound.marrRecCbIndex[flText], -1);

    // The typed object comes back with its own boxes and payload.
    QString shownUrl;
    edit = [&shownUrl](Tfrm2DBarcode &d) { shownUrl = d.txtQRUrlEmail->text(); };
    ASSERT_TRUE(typed.ShowPropertyEditor(2));
    EXPECT_EQ(shownUrl, "me@x.kr");
    EXPECT_EQ(typed.bcBarCode, "MAILTO:me@x.kr");
    EXPECT_EQ(typed.DataGubun(), dgFixed);
    // And the bound one with its choices.
    int nameChoice = -2;
    edit = [&nameChoice](Tfrm2DBarcode &d) { nameChoice = d.cbQRDataAddName->currentIndex(); };
    ASSERT_TRUE(bound.ShowPropertyEditor(2));
    EXPECT_EQ(nameChoice, 0);
    EXPECT_EQ(bound.bcBarCode, "MECARD:N:Kim(Acme);;");
}

// Saving: empty names refused; BMP, WMF and EMF written and read back (the
// metafiles through libwmf and libemf2svg) to the same symbol.
TEST(Barcode2DDialog, SavedFilesDecode)
{
    Dialog d;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    d.dlg.ea2DBarCode->resize(240, 240);
    d.dlg.ea2DBarCode->SetBarCode(QStringLiteral("SAVED 2D"));
    d.dlg.RadioGroup2->button(0)->click();
    EXPECT_TRUE(d.dlg.FilenameEdit1->isEnabled());
    for (const char *name : {"", ".wmf", ".bmp"}) {
        d.runner.messages.clear();
        d.dlg.FilenameEdit1->setText(dir.filePath(QString::fromLatin1(name)));
        d.dlg.SaveBarcodeToFile(QString::fromLatin1(name).isEmpty() ? QString() : d.dlg.FilenameEdit1->text());
        ASSERT_EQ(d.runner.messages.size(), 1) << name;
        EXPECT_EQ(d.runner.messages[0].text, QStringLiteral("파일명을 입력하세요.")) << name;
    }
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());

    // The format choice sets the extension.
    d.dlg.FilenameEdit1->setText(QStringLiteral("\"") + dir.filePath(QStringLiteral("code.txt")) + QLatin1Char('"'));
    d.dlg.RadioGroup1->button(0)->click();
    EXPECT_EQ(d.dlg.FilenameEdit1->text(), dir.filePath(QStringLiteral("code.bmp")));
    d.dlg.btnSave->click();
    EXPECT_EQ(DecodeMatrixSymbol(QImage(dir.filePath(QStringLiteral("code.bmp")))), "SAVED 2D");
    d.dlg.RadioGroup1->button(1)->click();
    d.dlg.btnSave->click();
    QFile wmf(dir.filePath(QStringLiteral("code.wmf")));
    ASSERT_TRUE(wmf.open(QIODevice::ReadOnly));
    const QByteArray wmfBytes = wmf.readAll();
    EXPECT_TRUE(wmfBytes.startsWith(QByteArray::fromHex("D7CDC69A")));
    ASSERT_TRUE(WmfLayoutPlausible(wmfBytes));
    const QByteArray wmfSvg = DecodeWmfToSvg(wmfBytes);
    ASSERT_FALSE(wmfSvg.isEmpty());
    EXPECT_EQ(DecodeMatrixSymbol(RenderSvg(wmfSvg, 480)), "SAVED 2D");

    const QString emfName = dir.filePath(QStringLiteral("code.emf"));
    d.dlg.SaveBarcodeToFile(emfName);
    QFile emf(emfName);
    ASSERT_TRUE(emf.open(QIODevice::ReadOnly));
    const QByteArray emfBytes = emf.readAll();
    ASSERT_TRUE(EmfLayoutPlausible(emfBytes));
    const QByteArray emfSvg = DecodeEmfToSvg(emfBytes);
    ASSERT_FALSE(emfSvg.isEmpty());
    EXPECT_EQ(DecodeMatrixSymbol(RenderSvg(emfSvg, 480)), "SAVED 2D");
}

// Rotated symbols and text survive both metafile forms; WMF text is in code
// page 949, EMF text in UTF-16.
TEST(BarcodeMetafile, RotatedSymbolsAndText)
{
    for (int angle : {0, 90, 180, 270}) {
        TpsBarcodeComponent engine;
        TXQ2DSymbol s;
        s.Code = QStringLiteral("META %1").arg(angle);
        s.AngleIndex = angle / 90;
        Apply2DSymbol(engine, s);
        for (TMetafileKind kind : {TMetafileKind::Placeable, TMetafileKind::Enhanced}) {
            const bool wmf = kind == TMetafileKind::Placeable;
            // libwmf copies text bytes into its SVG as they are, so the
            // rendered WMF carries plain ASCII text.
            const QString caption = wmf ? QStringLiteral("AB 123") : QStringLiteral("가나 123");
            auto paint = [&](QPainter &p) {
                engine.PaintBarCode(p, QRect(0, 0, 300, 300));
                p.setPen(Qt::black);
                p.drawText(QPointF(10, 325), caption);
            };
            const QByteArray bytes = BarcodeMetafileBytes(QSize(300, 330), paint, kind);
            const QByteArray svg = wmf ? DecodeWmfToSvg(bytes) : DecodeEmfToSvg(bytes);
            ASSERT_FALSE(svg.isEmpty()) << angle;
            if (qEnvironmentVariableIsSet("DUMP2D")) {
                QFile o(QStringLiteral("/tmp/barcode_x/meta%1.svg").arg(wmf));
                o.open(QIODevice::WriteOnly);
                o.write(svg);
                RenderSvg(svg, 600).save(QStringLiteral("/tmp/barcode_x/meta%1.png").arg(wmf));
            }
            EXPECT_EQ(DecodeMatrixSymbol(RenderSvg(svg, 600)), s.Code.toStdString())
                << angle << (wmf ? " wmf" : " emf");
            EXPECT_TRUE(svg.contains("123")) << angle;
        }
    }
    auto korean = [](QPainter &p) { p.drawText(QPointF(10, 20), QStringLiteral("가나")); };
    EXPECT_TRUE(BarcodeMetafileBytes(QSize(50, 50), korean, TMetafileKind::Placeable)
                    .contains(QByteArray::fromHex("B0A1B3AA")));
    EXPECT_TRUE(BarcodeMetafileBytes(QSize(50, 50), korean, TMetafileKind::Enhanced)
                    .contains(QByteArray::fromHex("00AC98B0")));
}

// The 1D control saves both metafile forms; they read back to its code at
// every rotation.
TEST(BarcodeMetafile, LinearControlSavesWmfAndEmf)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (int angle : {0, 90, 180, 270}) {
        TEan ean;
        ean.SetTypBarCode(TTypBarCode::bcCode128);
        ean.SetBarCode(QStringLiteral("WMF-128"));
        ean.SetAngle(angle);
        ean.SetBounds(0, 0, angle % 180 ? 135 : 400, angle % 180 ? 400 : 135);
        for (const char *ext : {"wmf", "emf"}) {
            const QString name = dir.filePath(QStringLiteral("code%1.%2").arg(angle).arg(QLatin1String(ext)));
            ASSERT_TRUE(ean.SaveToFile(name)) << ext;
            QFile f(name);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const QByteArray bytes = f.readAll();
            const QByteArray svg = ext[0] == 'w' ? DecodeWmfToSvg(bytes) : DecodeEmfToSvg(bytes);
            ASSERT_FALSE(svg.isEmpty()) << ext << angle;
            if (qEnvironmentVariableIsSet("DUMP2D")) {
                QFile o(QStringLiteral("/tmp/barcode_x/") + QFileInfo(name).fileName() + QStringLiteral(".svg"));
                o.open(QIODevice::WriteOnly);
                o.write(svg);
            }
            QSvgRenderer renderer(svg);
            QImage img(1000, 1000, QImage::Format_RGB32);
            img.fill(Qt::white);
            {
                QPainter p(&img);
                const QSizeF s = QSizeF(ean.Width(), ean.Height()) * 2;
                renderer.render(&p, QRectF(QPointF(100, 100), s));
            }
            EXPECT_EQ(DecodeLinear(img), "WMF-128") << ext << " at " << angle;
        }
    }
}

// The dialog as a person sees it, for looking at.
TEST(Barcode2DDialog, Screenshot)
{
    Dialog d;
    d.dlg.memBarCode->setPlainText(QString::fromLatin1(k2DSampleAddress));
    d.dlg.btnQRTextClick();
    d.dlg.show();
    QApplication::processEvents();
    const QImage shot = d.dlg.grab().toImage();
    EXPECT_EQ(shot.size(), QSize(686, 522));
    if (qEnvironmentVariableIsSet("PLAKATO_SCREENSHOTS"))
        shot.save(QStringLiteral("/tmp/frm2DBarcode.png"));
    // The preview shows the symbol.
    EXPECT_EQ(DecodeMatrixSymbol(d.dlg.ea2DBarCode->grab().toImage()), k2DSampleAddress);
}

}  // namespace barcode_2d_dialog_test
