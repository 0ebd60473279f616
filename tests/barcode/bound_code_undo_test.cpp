// A barcode bound to a field of the page's merge data, deleted and brought
// back by undo, is read back from its stored bytes: it shows the current
// member's code at once (the symbol the page draws decodes to it), and a save
// still writes the code it was stored with.
#include <gtest/gtest.h>

#include "byte_difference.h"
#include "label_sheet_helpers.h"
#include "linear_decode_helpers.h"
#include "member_table_helpers.h"

#include "XQ2DBarcode.h"
#include "XQBarcode.h"
#include "XQBarcodeKinds.h"
#include "XQDesigner.h"
#include "XQEditService.h"
#include "XQZipBarcode.h"

#include <QBuffer>
#include <QPainter>

#include <functional>
#include <string>

namespace bound_code_undo_test {

namespace {

// The object as the page paints it, enlarged without smoothing so that every
// module stays a sharp block for the reader.
QImage PagePicture(TXQGraphic &o)
{
    QImage img(o.Left() + o.Width() + 40, o.Top() + o.Height() + 40, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        o.PaintOn(p);
    }
    return img.scaled(img.size() * 3);
}

struct Kind {
    const char *name;
    TObjectType kind;
    long double width, height;
    // Binds the new object to a column and stores a code no member has.
    std::function<void(TXQGraphic &)> bind;
    // The code shown and what the page's picture reads as ("" where no reader
    // reads the symbology).
    std::function<QString(TXQGraphic &)> shown;
    std::function<std::string(const QImage &)> read;
    // The current member's code.
    QString expected;
};

} // namespace

TEST(BoundCodeUndo, AnUndoneDeleteShowsTheCurrentMember)
{
    RegisterBarcodeObjectKinds();
    const Kind kinds[] = {
        {"바코드", otBarcode, 60, 20,
         [](TXQGraphic &o) {
             auto &c = static_cast<TXQBarcode &>(o);
             c.bcType = TTypBarCode::bcCode128;
             c.bcBackgroundColor = clWhite;
             c.SetDataGubun(dgField);
             c.SetDataField(QStringLiteral("코드"));
             c.SetStoredCode(QStringLiteral("STORED-1"));
         },
         [](TXQGraphic &o) { return static_cast<TXQBarcode &>(o).bcBarCode; },
         [](const QImage &img) { return DecodeLinear(img); }, QStringLiteral("ROW-TWO")},
        {"2차원 바코드, text", ot2DBarcode, 30, 30,
         [](TXQGraphic &o) {
             auto &c = static_cast<TXQ2DBarcode &>(o);
             c.bcType = QStringLiteral("bcQRCode");
             c.bcBackgroundColor = clWhite;
             c.marrRecCbIndex.fill(-1);
             c.marrRecCbIndex[flText] = 0;
             c.bcActivePage = 4;
             c.mbFieldChk = true;
             c.SetDataMakeQR(4);
             c.SetStoredCode(QStringLiteral("STORED-1"));
         },
         [](TXQGraphic &o) { return static_cast<TXQ2DBarcode &>(o).bcBarCode; },
         [](const QImage &img) { return DecodeMatrixSymbol(img); }, QStringLiteral("ROW-TWO")},
        {"2차원 바코드, card", ot2DBarcode, 30, 30,
         [](TXQGraphic &o) {
             auto &c = static_cast<TXQ2DBarcode &>(o);
             c.bcType = QStringLiteral("bcQRCode");
             c.bcBackgroundColor = clWhite;
             c.marrRecCbIndex.fill(-1);
             c.marrRecCbIndex[flAddName] = 2;
             c.marrRecCbIndex[flAddTel1] = 1;
             c.bcActivePage = 7;
             c.bcActiveKind = 5;
             c.mbFieldChk = true;
             c.SetDataMakeQR(7);
             c.SetStoredCode(QStringLiteral("MECARD:N:Old;;"));
         },
         [](TXQGraphic &o) { return static_cast<TXQ2DBarcode &>(o).bcBarCode; },
         [](const QImage &img) { return DecodeMatrixSymbol(img); }, QStringLiteral("MECARD:N:Lee;TEL:13487;;")},
        {"우편번호 바코드",
         otZipBarcode,
         69.22L,
         4.2L,
         [](TXQGraphic &o) {
             auto &c = static_cast<TXQZipBarcode &>(o);
             c.SetDataGubun(dgField);
             c.SetDataField(QStringLiteral("우편"));
             c.SetStoredCode(QStringLiteral("123456"));
         },
         [](TXQGraphic &o) { return static_cast<TXQZipBarcode &>(o).ZipCode(); },
         {},
         QStringLiteral("134870")},
    };
    for (const Kind &k : kinds) {
        SCOPED_TRACE(k.name);
        TXQDesigner page;
        page.resize(800, 600);
        page.PutSheet(labeltest::A4Labels3x7("LT3021"), 1);
        page.Edits().SetMaxUndoLevel(100);
        MemberTable members;
        page.SetDataSource(&members);
        page.CreateToDesigner = true;
        TXQGraphic *o = page.CreateObject(k.kind);
        ASSERT_NE(o, nullptr);
        k.bind(*o);
        const TXQSheetGeometry label = page.SheetGeometry();
        o->SetObjectBounds(label.Left + 1, label.Top + 1, k.width, k.height);
        members.SetRecNo(1);
        ASSERT_EQ(k.shown(*o), k.expected) << "a member moved to is shown";
        const QByteArray stored = ObjectBytes(page);
        page.Edits().ClearUndo();

        page.SelectAll();
        page.KeyDown(Qt::Key_Delete, Qt::NoModifier);
        ASSERT_EQ(page.ObjectCount(), 0);
        page.Undo();
        ASSERT_EQ(page.ObjectCount(), 1);
        TXQGraphic *back = page.Objects().front();
        EXPECT_EQ(k.shown(*back), k.expected);
        if (k.read) {
            EXPECT_EQ(k.read(PagePicture(*back)), k.expected.toStdString());
        }
        const QByteArray saved = ObjectBytes(page);
        EXPECT_TRUE(saved == stored) << Difference(stored, saved).toStdString();
    }
}

} // namespace bound_code_undo_test
