// Text, picture and 1D barcode objects written as records and read back as
// objects: fields as stored, bytes identical on the second write, the
// picture's bytes kept and the barcode symbol made once after reading.
#include "DgnObjectList.h"
#include "XQ2DBarcode.h"
#include "XQBarcode.h"
#include "XQDClipArtN.h"
#include "XQDData.h"
#include "XQDFxLabel.h"
#include "XQDImage.h"
#include "XQDLabel.h"
#include "ModalRunner.h"
#include "XQDShapes.h"
#include "XQDLine.h"
#include "XQDWordArt.h"
#include "XQDObjectFactory.h"
#include "XQDesigner.h"
#include "designer_test_helpers.h"

#include <QBuffer>
#include <QImage>
#include <QDialog>
#include <QPushButton>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Writes one record to memory as it would stand in a file. The tests compare these bytes before
// and after a trip through the reader, which also covers fields that have no check of their own.
QByteArray RecordBytes(const TObjectRecord &r)
{
    QBuffer b;
    b.open(QIODevice::WriteOnly);
    WriteObjectRecord(b, r, TDgnWriteContext());
    return b.data();
}

// The caller names the kind, and it must be the kind the bytes were written from, as it tells the
// reader which body to expect. A DesignFileError from the reader passes through to the test.
TObjectRecord ReadBack(const QByteArray &bytes, TObjectType tag)
{
    TByteReader b(bytes);
    return ReadObjectRecord(b, tag, TDgnReadContext());
}

// Encodes a 6 x 4 picture with one pixel of another colour; a quality of -1 leaves the choice to
// Qt. Tests call this again with the same arguments to get the bytes they expect back, so it must
// give the same result on each call.
QByteArray Encoded(const char *format, int quality = -1)
{
    QImage img(6, 4, QImage::Format_RGB32);
    img.fill(0x00FF8000);
    img.setPixel(1, 1, 0x000000FF);
    QBuffer b;
    b.open(QIODevice::WriteOnly);
    img.save(&b, format, quality);
    return b.data();
}

// Builds an object with values unlike one another, so that fields swapped or lost in a record show
// up. The blocks below are not alternatives: an object goes through each one its class matches, so
// a serial text first gets the label's settings and then its own. Tests rely on the exact values
// set here.
std::unique_ptr<TXQGraphic> Made(TObjectType kind, TXQDesignSurface *surface)
{
    std::unique_ptr<TXQGraphic> o;
    if (kind == otBarcode)
        o = std::make_unique<TXQBarcode>(surface);
    else if (kind == ot2DBarcode)
        o = std::make_unique<TXQ2DBarcode>(surface);
    else
        o = CreateDesignObject(kind, surface);
    o->SetDesigner(surface);
    // Halves and quarters have exact binary forms, as do the outline positions the tests use, so
    // bounds can be compared for equality after an origin was taken off and added again.
    o->SetObjectBounds(20.5L, 30.25L, 40, 12.5L);
    o->Brush().SetColor(0x3366CC);
    o->SetGroupID(3);
    o->SetObjectID(8);
    o->SetLayer(10001);
    if (auto *t = dynamic_cast<TXQCustomLabel *>(o.get())) {
        // Twelve characters with Hangul, Latin letters and a line break, so a count of bytes
        // cannot pass for a count of characters.
        t->SetCaption(QStringLiteral("가나다 abc\n둘째 줄"));
        t->SetWordWrap(true);
        t->SetAlignment(taCenter);
        t->SetTransparent(false);
        t->SetColor(0x00FFFF);
        t->SetLayout(tlBottom);
        t->SetWordWrapGubun(false);
        t->SetWordWrapBase(3);
        t->SetRowDist(1.25L);
        t->SetFontName(QStringLiteral("돋움"));
        t->SetFontSize(14);
        t->SetFontColor(0x0000FF);
        t->SetFontStyle(fsBold | fsUnderline);
        t->SetXQFontStyle(xqfsShade);
    }
    if (auto *d = dynamic_cast<TXQData *>(o.get())) {
        d->SetDataField(QStringLiteral("주소"));
        // Sizing itself is kept for data fields; the stored bounds still win.
        d->SetAutoSize(true);
        // Set a second time because sizing itself may have fitted the box to the text.
        d->SetObjectBounds(20.5L, 30.25L, 40, 12.5L);
    }
    if (auto *f = dynamic_cast<TXQFxLabel *>(o.get())) {
        f->SetTokenStr(QStringLiteral("No. {SERIALNO}"));
        f->SetStartNo(7);
        f->SetEndNo(70);
        f->SetStepNo(3);
        f->SetNumberWidth(3);
        f->SetPaddingZero(true);
        // Comes after the number settings because Tokenize works from them: start 7 in width 3
        // with zeros gives "No. 007". It replaces the caption set in the label block.
        f->SetCaption(f->Tokenize(f->TokenStr(), f->StartNo()));
    }
    if (auto *w = dynamic_cast<TXQWordArt *>(o.get())) {
        TXQWordArt::TFields fl;
        fl.WordartType = wtArc;
        fl.Angle = 400; // as a file may hold it: not brought into range
        fl.RotateAngle = -15;
        fl.ArcDirection = adCCW;
        fl.ShowGuide = true;
        fl.ShowShadow = true;
        fl.ShadowColor = 0x808080;
        fl.ShadowAngle = 225;
        fl.ShadowDistance = 1.5L;
        fl.Shadow3D = true;
        fl.Shadow3DColor = 0x102030;
        fl.Total3DStep = 40;
        // The fields go in together, and the bounds come last so that sizing itself cannot leave
        // another box.
        w->SetFields(fl);
        w->SetAutoSize(true);
        w->SetObjectBounds(20.5L, 30.25L, 40, 12.5L);
    }
    if (auto *w = dynamic_cast<TXQCustomWord *>(o.get())) {
        w->SetCustomWordType(ctArc);
        w->SetAngleDirect(200);
        w->SetRotateAngleDirect(90);
        w->SetCWArcDirection(cadCCW);
        w->SetShowGuide(false);
    }
    if (auto *q = dynamic_cast<TXQ2DBarcode *>(o.get())) {
        q->bcType = QStringLiteral("bcDataMatrix");
        q->bcBarCode = QStringLiteral("PLAKATO-2D 0042");
        q->bcTransparent = true;
        q->bcBackgroundColor = 0xF0F0F0;
        q->bcLinesColor = 0x400000;
        q->bcAngle = 2;
        q->bcActivePage = 1;
        q->bcActiveKind = 3;
        // Gives each slot a different value, starting at -1 so that a negative index is stored
        // too. Slot 11 holds 11 x 2 - 1 = 21, which the round trip checks.
        for (int i = 0; i < fl2DFieldListCount; ++i)
            q->marrRecCbIndex[i] = i * 2 - 1;
        q->mbFieldChk = true;
    }
    if (auto *i = dynamic_cast<TXQImage *>(o.get())) {
        TXQPicture p;
        p.Assign(pcJpeg, Encoded("JPG", 80), {1, 2, 1, 1, 0});
        i->SetPicture(p);
        i->SetImageAlign(2);
        // The flag is set against the kind on purpose: a plain image is flagged as clip art and
        // the otClipArtN object is not. The names they read back with show that the flag decides,
        // not the kind.
        i->isClipArt = kind != otClipArtN;
    }
    if (auto *c = dynamic_cast<TXQBarcode *>(o.get())) {
        // The number settings agree with the text below: prefix A, start 7 padded to four digits
        // and suffix Z make A0007Z. If one of them changes, the text has to change with it.
        c->SetDataGubun(dgSerial);
        c->bcType = TTypBarCode::bcCode128;
        c->bcBarCode = QStringLiteral("A0007Z");
        c->bcDispBarCode = true;
        c->bcTransparent = true;
        c->bcBackgroundColor = 0xEEEEEE;
        c->bcLinesColor = 0x000080;
        c->SetFontName(QStringLiteral("굴림"));
        c->SetFontSize(9);
        c->SetFontStyle(fsItalic);
        c->StartNo = 7;
        c->EndNo = 99;
        c->StepNo = 1;
        c->PrefixStr = QStringLiteral("A");
        c->SuffixStr = QStringLiteral("Z");
        c->NumberWidth = 4;
        c->PaddingZero = true;
        c->bcAngle = 90;
        c->bcStartStopLines = false;
        // Set to the opposite of what a loaded object has, so the test can tell that reading does
        // not take it from the source object.
        c->AutoStep = false;
    }
    return o;
}

} // namespace

// Each kind at two outline positions: written, read into a new object on a
// page, and written again to the same bytes.
TEST(DesignFileKinds, TextPictureAndBarcodeObjectsRoundTrip)
{
    TXQDesigner page;
    ShowLabel(page, A4Labels3x7());
    // Writing and reading get the same origin, so it has to cancel out. The second one has the
    // objects' own left of 20.5 mm, which puts them right at the outline's left edge.
    const TOutlineOrigin origins[] = {{0, 0}, {20.5L, 7.75L}};
    for (TObjectType kind : {otLabel, otVLabel, otMemo, otImage, otBarcode}) {
        for (const TOutlineOrigin &origin : origins) {
            SCOPED_TRACE(testing::Message() << int(kind) << " at " << double(origin.Left));
            const auto obj = Made(kind, &page);
            const TObjectRecord rec = ObjectToRecord(*obj, origin);
            EXPECT_EQ(rec.Tag, kind);
            const QByteArray bytes = RecordBytes(rec);
            const auto back = RecordToObject(ReadBack(bytes, kind), origin, &page);
            // The casts below are unchecked, so the test must stop here if the reader made another
            // kind.
            ASSERT_EQ(back->ObjectType(), kind);
            EXPECT_EQ(back->LeftMM(), obj->LeftMM());
            EXPECT_EQ(back->WidthMM(), obj->WidthMM());
            // The second write goes through the new object, so a field the reader dropped or
            // altered changes the bytes even where no line below looks at it.
            EXPECT_EQ(RecordBytes(ObjectToRecord(*back, origin)), bytes);
            if (kind == otLabel || kind == otVLabel) {
                const auto &t = static_cast<const TXQCustomLabel &>(*back);
                EXPECT_EQ(t.Caption(), QStringLiteral("가나다 abc\n둘째 줄"));
                // Labels never size themselves after reading; the rest is as stored.
                EXPECT_FALSE(t.AutoSize());
                EXPECT_TRUE(t.WordWrap());
                EXPECT_EQ(t.Alignment(), taCenter);
                EXPECT_EQ(t.Layout(), tlBottom);
                EXPECT_EQ(t.RowDist(), 1.25L);
                EXPECT_EQ(t.FontName(), QStringLiteral("돋움"));
                EXPECT_EQ(t.FontSize(), 14);
                EXPECT_EQ(t.FontStyle(), fsBold | fsUnderline);
                EXPECT_EQ(t.XQFontStyle(), xqfsShade);
                EXPECT_EQ(t.Rows(), static_cast<const TXQCustomLabel &>(*obj).Rows()) << "rows rebuilt after reading";
                // The caption's own line break gives two rows even if nothing wraps.
                EXPECT_GE(t.Rows().size(), 2);
                // Stored as sizing itself, it reads back as not.
                TObjectRecord sized = rec;
                // Alters a copy, leaving the record of this pass as it was. std::get throws if the
                // body is not a text, which holds for both label kinds.
                std::get<TTextBody>(sized.Body).Settings.AutoSize = true;
                EXPECT_FALSE(static_cast<const TXQCustomLabel &>(*RecordToObject(sized, origin, &page)).AutoSize());
                // The caption as UTF-16: 4 + 2 x 12 bytes right after the header.
                EXPECT_EQ(bytes.mid(kObjectHeaderSize, 4), QByteArray::fromHex("0c000000"));
            }
            if (kind == otMemo) {
                // A memo has no body at all, so even the caption given to it is not written.
                EXPECT_EQ(bytes.size(), kObjectHeaderSize);
            }
            if (kind == otImage) {
                const auto &i = static_cast<const TXQImage &>(*back);
                EXPECT_EQ(i.Picture().Kind(), pcJpeg);
                // Encoding again gives the bytes that went in. A picture decoded and compressed
                // anew on the way would differ here.
                EXPECT_EQ(i.Picture().Bytes(), Encoded("JPG", 80));
                EXPECT_EQ(i.Picture().JpegSettings(), (TJpegSettings{1, 2, 1, 1, 0}));
                EXPECT_EQ(i.ImageAlign(), 2);
                EXPECT_EQ(i.ObjectName(), QStringLiteral("클립아트"));
                const int n = Encoded("JPG", 80).size();
                // The fixed fields around the n picture bytes are counted one by one, so a field
                // that changes its width fails even if the reader and the writer change together.
                EXPECT_EQ(bytes.size(), kObjectHeaderSize + 1 + 4 + 1 + 4 + n + 5);
            }
            if (kind == otBarcode) {
                const auto &c = static_cast<const TXQBarcode &>(*back);
                EXPECT_EQ(c.DataGubun(), dgSerial);
                EXPECT_EQ(c.bcType, TTypBarCode::bcCode128);
                EXPECT_EQ(c.PrefixStr, QStringLiteral("A"));
                EXPECT_EQ(c.NumberWidth, 4);
                EXPECT_EQ(c.bcAngle, 90);
                EXPECT_EQ(c.FontName(), QStringLiteral("굴림"));
                EXPECT_EQ(c.FontSize(), 9);
                // Not stored: a loaded object has both on.
                EXPECT_TRUE(c.AutoStep);
                EXPECT_TRUE(c.SecurityMode);
                // The symbol was made once after reading.
                EXPECT_FALSE(c.Picture().IsEmpty());
            }
        }
    }
}

// The kinds whose bodies carry more than a text: each at two outline
// positions, written, read back onto a page and written again to the same
// bytes, with the fields each reader treats specially.
TEST(DesignFileKinds, SerialDataWordArtClipArtAnd2DObjectsRoundTrip)
{
    // Works as the round trip above does, but the checks of each kind go to values that reading
    // could rebuild, bring into range or leave out.
    TXQDesigner page;
    ShowLabel(page, A4Labels3x7());
    const TOutlineOrigin origins[] = {{0, 0}, {20.5L, 7.75L}};
    for (TObjectType kind : {otData, otFxLabel, otWordArt, otCustomWord, otClipArtN, ot2DBarcode}) {
        for (const TOutlineOrigin &origin : origins) {
            SCOPED_TRACE(testing::Message() << int(kind) << " at " << double(origin.Left));
            const auto obj = Made(kind, &page);
            const TObjectRecord rec = ObjectToRecord(*obj, origin);
            ASSERT_EQ(rec.Tag, kind);
            const QByteArray bytes = RecordBytes(rec);
            const auto back = RecordToObject(ReadBack(bytes, kind), origin, &page);
            ASSERT_EQ(back->ObjectType(), kind);
            EXPECT_EQ(back->LeftMM(), obj->LeftMM());
            EXPECT_EQ(back->TopMM(), obj->TopMM());
            EXPECT_EQ(back->WidthMM(), obj->WidthMM());
            EXPECT_EQ(back->HeightMM(), obj->HeightMM());
            EXPECT_EQ(back->GroupID(), 3);
            EXPECT_EQ(back->Layer(), 10001);
            EXPECT_EQ(RecordBytes(ObjectToRecord(*back, origin)), bytes);
            // Covers the text settings that data fields, serial texts and other label classes
            // share; an object that is no label skips them.
            if (auto *t = dynamic_cast<const TXQCustomLabel *>(back.get())) {
                EXPECT_EQ(t->FontName(), QStringLiteral("돋움"));
                EXPECT_EQ(t->FontSize(), 14);
                EXPECT_EQ(t->XQFontStyle(), xqfsShade);
                EXPECT_EQ(t->Alignment(), taCenter);
            }
            switch (kind) {
            case otData: {
                const auto &d = static_cast<const TXQData &>(*back);
                EXPECT_EQ(d.DataField(), QStringLiteral("주소"));
                // Kept as stored, unlike a label's.
                EXPECT_TRUE(d.AutoSize());
                // The field name, UTF-16, right after the header: a count of 2 characters, then 4 bytes.
                EXPECT_EQ(bytes.mid(kObjectHeaderSize, 8), QByteArray::fromHex("02000000fcc88cc1"));
                break;
            }
            case otFxLabel: {
                const auto &f = static_cast<const TXQFxLabel &>(*back);
                EXPECT_EQ(f.TokenStr(), QStringLiteral("No. {SERIALNO}"));
                EXPECT_EQ(f.StartNo(), 7);
                EXPECT_EQ(f.EndNo(), 70);
                EXPECT_EQ(f.StepNo(), 3);
                EXPECT_EQ(f.NumberWidth(), 3);
                EXPECT_TRUE(f.PaddingZero());
                // Not stored: rebuilt from the template at the start number.
                EXPECT_EQ(f.Caption(), QStringLiteral("No. 007"));
                break;
            }
            case otWordArt: {
                const auto &w = static_cast<const TXQWordArt &>(*back);
                const TXQWordArt::TFields f = w.Fields();
                EXPECT_EQ(f.WordartType, wtArc);
                // 400 is past a full turn and still comes back as stored. Wrapping it to 40 while
                // reading would change the file on the next save.
                EXPECT_EQ(f.Angle, 400);
                EXPECT_EQ(f.RotateAngle, -15);
                EXPECT_EQ(f.ArcDirection, adCCW);
                EXPECT_TRUE(f.ShowShadow);
                EXPECT_EQ(f.ShadowDistance, 1.5L);
                EXPECT_EQ(f.Shadow3DColor, 0x102030u);
                EXPECT_EQ(f.Total3DStep, 40);
                EXPECT_TRUE(w.AutoSize());
                // Word art stores its caption, unlike the serial text, whose caption is made again
                // from its template.
                EXPECT_EQ(w.Caption(), QStringLiteral("가나다 abc\n둘째 줄"));
                break;
            }
            case otCustomWord: {
                const auto &w = static_cast<const TXQCustomWord &>(*back);
                EXPECT_EQ(w.CustomWordType(), ctArc);
                EXPECT_EQ(w.Angle(), 200);
                EXPECT_EQ(w.RotateAngle(), 90);
                EXPECT_EQ(w.CWArcDirection(), cadCCW);
                EXPECT_FALSE(w.ShowGuide());
                break;
            }
            case otClipArtN: {
                const auto &i = static_cast<const TXQImage &>(*back);
                EXPECT_EQ(i.Picture().Bytes(), Encoded("JPG", 80));
                // Not flagged as library clip art: it reads back named as a picture.
                EXPECT_EQ(i.ObjectName(), QStringLiteral("이미지"));
                break;
            }
            case ot2DBarcode: {
                const auto &q = static_cast<const TXQ2DBarcode &>(*back);
                EXPECT_EQ(q.bcType, QStringLiteral("bcDataMatrix"));
                EXPECT_EQ(q.bcBarCode, QStringLiteral("PLAKATO-2D 0042"));
                EXPECT_EQ(q.bcAngle, 2);
                EXPECT_EQ(q.bcActiveKind, 3);
                // One slot far into the array shows that the whole array is read in step, as 11 x
                // 2 - 1 = 21.
                EXPECT_EQ(q.marrRecCbIndex[11], 21);
                EXPECT_TRUE(q.mbFieldChk);
                // The symbol was made once after reading, from the stored settings.
                EXPECT_FALSE(q.Picture().IsEmpty());
                // The angle the symbol was drawn with equals the stored bcAngle, so the symbol was
                // made after that field was filled.
                EXPECT_EQ(q.Symbol().AngleIndex, 2);
                EXPECT_EQ(q.Symbol().TypeIndex, 1);
                break;
            }
            default:
                break;
            }
        }
    }
}

// A 2D barcode bound to a field shows "x" after reading while no data is
// open, as the symbol is made from the record; a serial text whose width is
// 0 still counts in one digit.
// A shadow distance read from a file is held to the page's diagonal, as the
// dialog holds it: a far one would only cost drawing time. A distance within
// the page reads back to the same bytes.
TEST(DesignFileKinds, WordArtShadowDistanceIsBoundedWhereItIsRead)
{
    TXQDesigner page;
    const TXQSheetInfo sheet = A4Labels3x7();
    ShowLabel(page, sheet);
    // Worked out in long double because the result is compared for equality with the distance
    // read. For a sheet of 210 x 297 mm it is about 363.7 mm, so the stored 363 stays just inside
    // and 20000 is cut down to it.
    const long double diagonal = std::sqrt(sheet.SheetWidth * sheet.SheetWidth + sheet.SheetHeight * sheet.SheetHeight);
    const TOutlineOrigin origin{0, 0};
    // The bound works on both signs and keeps the sign. 10.05 has no exact binary form, so it
    // comes back equal only if the record keeps the full precision.
    const struct {
        long double stored, read;
    } cases[] = {{20000, diagonal}, {-20000, -diagonal}, {10.05L, 10.05L}, {-2.25L, -2.25L}, {363, 363}};
    for (const auto &c : cases) {
        SCOPED_TRACE(static_cast<double>(c.stored));
        const auto obj = Made(otWordArt, &page);
        auto &w = static_cast<TXQWordArt &>(*obj);
        TXQWordArt::TFields f = w.Fields();
        f.ShadowDistance = c.stored;
        w.SetFields(f);
        const QByteArray bytes = RecordBytes(ObjectToRecord(*obj, origin));
        const auto back = RecordToObject(ReadBack(bytes, otWordArt), origin, &page);
        EXPECT_EQ(static_cast<const TXQWordArt &>(*back).ShadowDistance(), c.read);
        // A distance that was cut is no longer the stored one, so its second write is not
        // compared.
        if (c.read == c.stored) {
            EXPECT_EQ(RecordBytes(ObjectToRecord(*back, origin)), bytes);
        }
    }
}

namespace {

// Presses the dialog's own OK, as a user who changed nothing does.
struct PressOk : ScriptedModalRunner {
    // Installs the handler that the runner calls for each dialog. The result is what the dialog's
    // own OK code left behind, so the code that writes the boxes back to the object really runs.
    PressOk()
    {
        onDialog = [](QDialog &d) {
            d.show();
            // The button is found by its Korean caption or by one of two object names, whatever
            // their case, as the dialogs do not all name it alike.
            for (QPushButton *b : d.findChildren<QPushButton *>())
                if (b->text() == QStringLiteral("확인") || b->objectName().compare("btOK", Qt::CaseInsensitive) == 0 ||
                    b->objectName().compare("btnOk", Qt::CaseInsensitive) == 0) {
                    b->click();
                    return d.result();
                }
            // A dialog without such a button is accepted directly, so the test does not hang on
            // it.
            d.accept();
            return d.result();
        };
    }
};

} // namespace

// A property dialog confirmed without a change writes every value back as
// it was stored, whatever its boxes' decimals or the screen's pixel grid:
// each kind with values at x.x5 millimetres, on a millimetre and an inch page.
TEST(DesignFileKinds, UntouchedOkKeepsTheBytesOfEveryKind)
{
    const TOutlineOrigin origin{0, 0};
    const TObjectType kinds[] = {otLine,  otArrow,   otRect,  otRoundRect, otEllipse, otGradRect,
                                 otImage, otWordArt, otLabel, otVLabel,    otFxLabel};
    // Each unit gets a page of its own, and the object is set to the same unit, so the boxes show
    // inches on one pass and millimetres on the other.
    for (TRulerUnit unit : {ruMM, ruInch}) {
        TXQDesigner page;
        ShowLabel(page, A4Labels3x7());
        page.SetRulerUnit(unit);
        for (TObjectType kind : kinds) {
            const bool text = kind == otLabel || kind == otVLabel || kind == otFxLabel;
            // The conditional covers the whole chain of ors: images, round rectangles and texts
            // run twice with different settings, all other kinds once.
            for (int variant = 0; variant < (kind == otImage || kind == otRoundRect || text ? 2 : 1); ++variant) {
                SCOPED_TRACE(testing::Message() << "kind " << int(kind) << (unit == ruInch ? " on inches" : " on mm")
                                                << " variant " << variant);
                auto obj = CreateDesignObject(kind, &page);
                ASSERT_NE(obj, nullptr);
                obj->SetDesigner(&page);
                obj->SetRulerUnit(unit);
                const TXQSheetGeometry label = page.SheetGeometry();
                // Values in hundredths are the hard ones: a box with one decimal shows 3.05 as a
                // rounded value, and taking that back would alter the object. A line is laid flat,
                // with a height of 0.
                obj->SetObjectBounds(label.Left + 2.25L, label.Top + 3.05L, 30.25L, kind == otLine ? 0 : 20.05L);
                obj->SetPenWidthMM(0.35L);
                // A plain line gets the same two lengths as an arrow, though it has no heads, so
                // OK must keep them there as well.
                if (auto *line = dynamic_cast<TXQLine *>(obj.get()))
                    line->SetArrow(kind == otArrow ? asArrow : asNone, 2.25L, kind == otArrow ? asDiamond : asNone,
                                   0.05L);
                if (auto *rect = dynamic_cast<TXQRect *>(obj.get())) {
                    // Corners a double holds exactly and corners it does not, each way round.
                    rect->SetRoundWidth(kind == otRoundRect ? (variant == 0 ? 1.25L : 1.05L) : 0);
                    // Here the two sides swap roles: 2.05 and 1.05 have no exact double, while
                    // 1.25 has. Rectangles that are not round keep corners of 0.
                    rect->SetRoundHeight(kind == otRoundRect ? (variant == 0 ? 2.05L : 1.25L) : 0);
                }
                if (auto *image = dynamic_cast<TXQImage *>(obj.get())) {
                    TXQPicture p;
                    p.Assign(pcJpeg, Encoded("JPG", 80), {1, 2, 1, 1, 0});
                    image->SetPicture(p);
                    image->SetImageAlign(variant == 0 ? TXQImage::iaStretch : TXQImage::iaProportional);
                    // Set again after the picture and its alignment, so both variants start from
                    // the same box whatever those setters did to it.
                    image->SetObjectBounds(label.Left + 2.25L, label.Top + 3.05L, 30.25L, 20.05L);
                }
                if (auto *w = dynamic_cast<TXQWordArt *>(obj.get())) {
                    TXQWordArt::TFields f = w->Fields();
                    f.ShowShadow = true;
                    f.ShadowDistance = 1.25L;
                    w->SetFields(f);
                }
                if (auto *t = dynamic_cast<TXQCustomLabel *>(obj.get())) {
                    // Sized automatically without wrap, then wrapping in a box
                    // of its own: OK sets word wrap to the opposite of auto size.
                    t->SetWordWrap(variant != 0);
                    // The two settings are kept opposite in both variants. With both on or both
                    // off, OK would rightly change the record and the comparison below would fail.
                    t->SetAutoSize(variant == 0);
                    t->SetRowDist(1.25L);
                }
                // Taken after the last setter and before the dialog opens, so any difference
                // afterwards comes from OK.
                const QByteArray before = RecordBytes(ObjectToRecord(*obj, origin));
                PressOk ok;
                // Lives for one pass. It is declared after the runner it refers to and so ends
                // before it.
                ScopedModalRunner scope(ok);
                obj->ShowPropertyEditor(2);
                // Compared as hex text so that a failure prints bytes a person can read and line
                // up.
                EXPECT_EQ(RecordBytes(ObjectToRecord(*obj, origin)).toHex().toStdString(), before.toHex().toStdString());
            }
        }
    }
}

// Reading makes some values anew instead of taking them from the record, and they must come from
// the object just read. The barcode was given a text of its own, yet a bound one must not show it;
// the serial text must follow its new template and number, not the caption it was first made with.
TEST(DesignFileKinds, ReadersRenderFromTheObjectsOwnState)
{
    TXQDesigner page;
    ShowLabel(page, A4Labels3x7());
    auto q = Made(ot2DBarcode, &page);
    static_cast<TXQ2DBarcode &>(*q).SetDataGubun(dgField);
    static_cast<TXQ2DBarcode &>(*q).SetDataField(QStringLiteral("이름"));
    // The empty braces stand for an origin of zero on both the way out and the way in.
    const auto qb = RecordToObject(ReadBack(RecordBytes(ObjectToRecord(*q, {})), ot2DBarcode), {}, &page);
    const auto &bound = static_cast<const TXQ2DBarcode &>(*qb);
    EXPECT_EQ(bound.DataGubun(), dgField);
    EXPECT_EQ(bound.DataField(), QStringLiteral("이름"));
    EXPECT_EQ(bound.bcBarCode, QStringLiteral("x"));
    EXPECT_FALSE(bound.Picture().IsEmpty());

    auto f = Made(otFxLabel, &page);
    // A width of 0 does not cut the number short either: 255 in hexadecimal is FF, and both digits
    // appear.
    static_cast<TXQFxLabel &>(*f).SetNumberWidth(0);
    static_cast<TXQFxLabel &>(*f).SetTokenStr(QStringLiteral("{HEX-SERIALNO}"));
    static_cast<TXQFxLabel &>(*f).SetStartNo(255);
    const auto fb = RecordToObject(ReadBack(RecordBytes(ObjectToRecord(*f, {})), otFxLabel), {}, &page);
    EXPECT_EQ(static_cast<const TXQFxLabel &>(*fb).Caption(), QStringLiteral("FF"));
}

// Pictures are stored as the bytes they came with, so each format has to return its own kind and
// bytes. An image without a picture is a case of its own and must survive as empty.
TEST(DesignFileKinds, PicturesOfEveryStoredFormatKeepTheirBytes)
{
    struct Case {
        uint8_t kind;
        QByteArray bytes;
    };
    const Case cases[] = {{pcPng, Encoded("PNG")}, {pcBitmap, Encoded("BMP")}, {pcNone, QByteArray()}};
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.kind));
        // Neither the object nor the reading below has a page here, so both must work with a null
        // surface.
        auto img = std::make_unique<TXQImage>(nullptr);
        TXQPicture p;
        if (c.kind != pcNone)
            p.Assign(c.kind, c.bytes);
        img->SetPicture(p);
        const TObjectRecord rec = ObjectToRecord(*img, {});
        const QByteArray bytes = RecordBytes(rec);
        const auto back = RecordToObject(ReadBack(bytes, otImage), {}, nullptr);
        const auto &i = static_cast<const TXQImage &>(*back);
        EXPECT_EQ(i.Picture().Kind(), c.kind);
        EXPECT_EQ(i.Picture().Bytes(), c.bytes);
        EXPECT_EQ(i.ObjectName(), QStringLiteral("이미지"));
        EXPECT_EQ(RecordBytes(ObjectToRecord(*back, {})), bytes);
        if (c.kind != pcNone) {
            // The width comes from the 6 x 4 source, which shows that the kept bytes still decode
            // and are not merely carried along.
            EXPECT_EQ(i.Picture().Width(), 6);
        }
    }
}

// A page list with every text kind and a barcode reads back onto the page;
// a damaged copy changes nothing, modified flag included.
TEST(DesignFileKinds, DamagedTextListsLeaveThePageUnmarked)
{
    TXQDesigner source;
    ShowLabel(source, A4Labels3x7());
    const std::initializer_list<TObjectType> kinds = {otLabel,   otVLabel,     otMemo,     otImage,   otBarcode, otData,
                                                       otFxLabel, otWordArt,    otCustomWord, otClipArtN, ot2DBarcode};
    for (TObjectType kind : kinds) {
        auto o = Made(kind, &source);
        o->SetGroupID(0);
        o->SetParented(true);
        // The page takes over ownership, and the pointer is empty after this call.
        source.Content().Add(std::move(o));
    }
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    source.SaveAllObjectToStream(out);
    const QByteArray good = out.data();

    TXQDesigner page;
    ShowLabel(page, A4Labels3x7());
    // Cleared once the product is on the page, so a flag found set later was set by loading.
    page.SetModified(false);
    // Cuts the list at every seventh length from 2 on, and never at its full length, so the ends
    // fall in headers, texts, pictures and numbers alike.
    for (int cut = 2; cut < good.size(); cut += 7) {
        QBuffer in;
        in.setData(good.left(cut));
        in.open(QIODevice::ReadOnly);
        if (page.LoadObject(in, false)) {
            // A cut on a record's edge is a shorter list.
            ASSERT_LT(page.ObjectCount(), static_cast<int>(kinds.size()));
            // The shorter list is now on the page. It has to go, and the flag with it, or the
            // checks for an empty and unmarked page would fail on the next damaged cut.
            page.DeleteAll();
            page.SetModified(false);
            continue;
        }
        // Loading is all or nothing: objects that were complete before the cut must not stay on
        // the page.
        ASSERT_EQ(page.ObjectCount(), 0);
        ASSERT_FALSE(page.Modified());
    }
    // The same page then takes the whole list, so the refused loads left nothing behind that gets
    // in the way.
    QBuffer in;
    in.setData(good);
    in.open(QIODevice::ReadOnly);
    ASSERT_TRUE(page.LoadObject(in, false)) << page.LastFileError().toStdString();
    EXPECT_EQ(page.ObjectCount(), static_cast<int>(kinds.size()));
    QBuffer again;
    again.open(QIODevice::WriteOnly);
    page.SaveAllObjectToStream(again);
    EXPECT_EQ(again.data(), good);
    // The list-building reader leaves the page unmarked too.
    page.SetModified(false);
    std::vector<std::unique_ptr<TXQGraphic>> objs;
    // The load above read the buffer to its end, so it is wound back before it is read again.
    in.seek(0);
    // This overload hands the objects to the caller's list, which owns them. Reading them this way
    // must not count as a change to the page.
    ASSERT_TRUE(page.LoadObject(in, objs));
    EXPECT_EQ(objs.size(), kinds.size());
    EXPECT_FALSE(page.Modified());
}

// A serial text's caption is made from its template as it is read: a template
// that would make more than the dialog's longest one can is refused before
// it is made whole, and one that makes as much still reads.
TEST(DesignFileKinds, SerialCaptionsPastWhatTheDialogMakesAreRefusedWhereTheyAreRead)
{
    TXQDesigner page;
    ShowLabel(page, A4Labels3x7());
    // As many numbers of the greatest width as fit into the longest caption. With the filler for
    // the remainder the caption comes to exactly the limit, and one more character is refused.
    const QString widest = QStringLiteral("{SERIALNO}").repeated(MaxSerialCaptionLength / MaxSerialNumberWidth);
    const QString fill(MaxSerialCaptionLength % MaxSerialNumberWidth, QLatin1Char('x'));
    // The limit is on the caption made, not on the template: 60000 numbers of one digit make 60000
    // characters and are read, though their template is ten times as long. At the greatest width
    // the same template is refused. The date case shows that a number width of 1 does not let long
    // runs of other tokens through.
    const struct {
        QString tokens;
        int width;
        bool read;
    } cases[] = {
        {widest + fill, MaxSerialNumberWidth, true},
        {widest + fill + QLatin1Char('x'), MaxSerialNumberWidth, false},
        {QStringLiteral("{SERIALNO}").repeated(60000), MaxSerialNumberWidth, false},
        {QStringLiteral("{DATE:3}").repeated(100000), 1, false},
        {QStringLiteral("{SERIALNO}").repeated(60000), 1, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.tokens.size());
        auto f = Made(otFxLabel, &page);
        auto &serial = static_cast<TXQFxLabel &>(*f);
        serial.SetTokenStr(c.tokens);
        // Made has turned zero padding on, so the start number 7 fills the whole width. Without
        // padding it would make a single character and the wide cases would not reach the limit.
        serial.SetNumberWidth(c.width);
        // Stands outside the check for a throw on purpose: the record itself still reads, and the
        // refusal comes when the object and its caption are made from it.
        const TObjectRecord record = ReadBack(RecordBytes(ObjectToRecord(*f, {})), otFxLabel);
        if (!c.read) {
            EXPECT_THROW(RecordToObject(record, {}, &page), DesignFileError);
            continue;
        }
        const auto back = RecordToObject(record, {}, &page);
        // The source object makes the expected caption from the same template and number, so a
        // caption cut to fit the limit would not pass.
        EXPECT_EQ(static_cast<const TXQFxLabel &>(*back).Caption(), serial.Tokenize(c.tokens, serial.StartNo()));
        EXPECT_LE(static_cast<const TXQFxLabel &>(*back).Caption().size(), MaxSerialCaptionLength);
    }
}
