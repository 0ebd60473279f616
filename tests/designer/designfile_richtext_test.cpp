// Rich labels, directory texts and MP3 track lists written as records and
// read back as objects: the RTF caption stored unchanged in the record's ANSI
// form, the common text settings as stored, bytes identical on the second
// write, also through a whole object list.
#include "DgnObjectList.h"
#include "RtfReader.h"
#include "RtfWriter.h"
#include "XQDAutoCD.h"
#include "XQDObjectFactory.h"
#include "XQDRichLabel.h"
#include "XQDesigner.h"
#include "designer_test_helpers.h"

#include <QBuffer>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

// This file's helpers live in a namespace of their own, so it compiles in one
// batch with the other tests of its program whatever names they use.
namespace designfile_richtext_test {

namespace {

// Writes one record into memory with a default write context. The returned array is the yardstick
// of both round trips: equal bytes mean that the second write lost or changed nothing.
QByteArray RecordBytes(const TObjectRecord &r)
{
    QBuffer b;
    b.open(QIODevice::WriteOnly);
    WriteObjectRecord(b, r, TDgnWriteContext());
    return b.data();
}

// The tag comes from the caller because the record reader takes it as an argument. The end check
// catches a reader that stops short of what the writer wrote, which comparing single fields could
// miss.
TObjectRecord ReadBack(const QByteArray &bytes, TObjectType tag)
{
    TByteReader b(bytes);
    TObjectRecord r = ReadObjectRecord(b, tag, TDgnReadContext());
    EXPECT_TRUE(b.atEnd()) << "the record is read whole";
    return r;
}

// RTF as the editor writes it, with Korean and a character code page 949
// cannot hold.
QString EditorRtf()
{
    // One format object is changed between the inserts, so the second paragraph inherits the red
    // colour and normal weight of the text before it.
    QTextDocument doc;
    QTextCursor c(&doc);
    QTextCharFormat f;
    f.setFontFamilies(QStringList{QStringLiteral("굴림")});
    f.setFontPointSize(12);
    f.setFontWeight(QFont::Bold);
    c.insertText(QStringLiteral("가나 "), f);
    f.setFontWeight(QFont::Normal);
    f.setForeground(Qt::red);
    // The Thai letter is the one outside code page 949; the circled digit is in it.
    c.insertText(QStringLiteral("ก①"), f);
    QTextBlockFormat b;
    b.setAlignment(Qt::AlignJustify);
    c.insertBlock(b);
    c.insertText(QStringLiteral("둘째"), f);
    // Latin-1 maps each byte to one character and back, so toLatin1 on this string restores the
    // writer's bytes exactly.
    return QString::fromLatin1(DocumentToRtf(doc));
}

// The surface may be null, as in the list test, where the objects are made without a page. The
// caller owns the result.
std::unique_ptr<TXQGraphic> Made(TObjectType kind, TXQDesignSurface *surface, const QString &caption)
{
    std::unique_ptr<TXQGraphic> o = CreateDesignObject(kind, surface);
    o->SetDesigner(surface);
    // These sizes, and the origins used below, are whole quarters of a millimetre, exact in
    // binary. That lets the positions be compared with EXPECT_EQ instead of a tolerance.
    o->SetObjectBounds(12.5L, 30.25L, 40, 22.75L);
    o->SetGroupID(2);
    o->SetObjectID(5);
    o->SetLayer(10001);
    // The cast is unchecked, so a kind passed in here must derive from TXQCustomLabel.
    auto *t = static_cast<TXQCustomLabel *>(o.get());
    t->SetCaption(caption);
    t->SetWordWrap(true);
    t->SetAlignment(taRightJustify);
    t->SetTransparent(false);
    t->SetColor(0x00CCFF);
    t->SetLayout(tlCenter);
    t->SetWordWrapGubun(false);
    t->SetWordWrapBase(2);
    t->SetRowDist(0.75L);
    t->SetFontName(QStringLiteral("굴림체"));
    t->SetFontSize(9);
    t->SetFontStyle(fsItalic);
    t->SetXQFontStyle(xqfsOutLine);
    return o;
}

} // namespace

TEST(DesignFileRichText, RichDirectoryAndTrackListObjectsRoundTrip)
{
    TXQDesigner page;
    ShowLabel(page, A4Labels3x7());
    const struct {
        TObjectType kind;
        QString caption;
    } cases[] = {
        {otRichLabel, EditorRtf()},
        {otDF, QStringLiteral("D:\\음악\r\n  01 첫곡.mp3\r\n  02 Ω.mp3\r\n")},
        {otAutoCD, QStringLiteral("MP3 Files\r\n\r\n=====\r\n\r\n  1. 하나 / Non Artist  4:05:30 \r\n")},
    };
    // The shifted origin is needed beside the zero one: at zero, an origin applied in only one
    // direction would go unnoticed.
    const TOutlineOrigin origins[] = {{0, 0}, {8.5L, 3.25L}};
    for (const auto &c : cases) {
        for (const TOutlineOrigin &origin : origins) {
            SCOPED_TRACE(testing::Message() << int(c.kind) << " at " << double(origin.Left));
            // A failed ASSERT leaves the whole test, so the remaining kinds and origins are not
            // tried after it.
            ASSERT_NE(DesignRecordRegistry().Find(c.kind), nullptr);
            const auto obj = Made(c.kind, &page, c.caption);
            const TObjectRecord rec = ObjectToRecord(*obj, origin);
            EXPECT_EQ(rec.Tag, c.kind);
            const QByteArray bytes = RecordBytes(rec);
            const auto back = RecordToObject(ReadBack(bytes, c.kind), origin, &page);
            ASSERT_EQ(back->ObjectType(), c.kind);
            // Byte equality also covers whatever the record stores that the getters below don't
            // look at.
            EXPECT_EQ(RecordBytes(ObjectToRecord(*back, origin)), bytes);
            // This cast relies on the type assertion above.
            const auto &t = static_cast<const TXQCustomLabel &>(*back);
            EXPECT_EQ(t.Caption(), c.caption);
            EXPECT_EQ(back->LeftMM(), obj->LeftMM());
            EXPECT_EQ(back->HeightMM(), obj->HeightMM());
            EXPECT_EQ(back->GroupID(), 2);
            EXPECT_TRUE(t.WordWrap());
            EXPECT_EQ(t.Alignment(), taRightJustify);
            EXPECT_FALSE(t.Transparent());
            EXPECT_EQ(t.Color(), 0x00CCFF);
            EXPECT_EQ(t.Layout(), tlCenter);
            EXPECT_FALSE(t.WordWrapGubun());
            EXPECT_EQ(t.WordWrapBase(), 2);
            EXPECT_EQ(t.RowDist(), 0.75L);
            EXPECT_EQ(t.FontName(), QStringLiteral("굴림체"));
            EXPECT_EQ(t.FontSize(), 9);
            EXPECT_EQ(t.FontStyle(), fsItalic);
            EXPECT_EQ(t.XQFontStyle(), xqfsOutLine);
        }
    }
    // The rich caption is in the record byte for byte, as its ANSI text.
    const auto rich = Made(otRichLabel, &page, EditorRtf());
    const QByteArray bytes = RecordBytes(ObjectToRecord(*rich, {}));
    EXPECT_TRUE(bytes.contains(EditorRtf().toLatin1()));
    // The reader must bring back the Thai letter too, and turn the paragraph break into a single
    // line feed.
    EXPECT_EQ(RtfToPlainText(EditorRtf().toLatin1()), QStringLiteral("가나 ก①\n둘째"));
}

TEST(DesignFileRichText, AListOfTheThreeKindsReadsBackToTheSameBytes)
{
    TXQDesigner page;
    ShowLabel(page, A4Labels3x7());
    TXQDesignContent content;
    // The order matters: the casts after loading expect each kind at its own index.
    for (TObjectType kind : {otRichLabel, otDF, otAutoCD}) {
        auto o = Made(kind, nullptr, kind == otRichLabel ? EditorRtf() : QStringLiteral("줄 하나\r\n줄 둘\r\n"));
        // Replaces the group number 2 set by Made, as this list holds no group.
        o->SetGroupID(0);
        o->SetParented(true);
        content.Add(std::move(o));
    }
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    SaveAllObjectToStream(out, content, {});
    const QByteArray bytes = out.data();

    TXQDesignContent again;
    TByteReader in(bytes);
    TDgnReadContext ctx;
    const QVector<TXQGraphic *> placed = LoadObject(in, again, ctx, TListReadOptions());
    // Must stay an ASSERT, since the lines below index the first three entries.
    ASSERT_EQ(placed.size(), 3);
    EXPECT_EQ(placed[0]->ObjectType(), otRichLabel);
    // The casts check the concrete class built for each tag, which the object's type number alone
    // would not prove.
    EXPECT_NE(dynamic_cast<TXQRichLabel *>(placed[0]), nullptr);
    EXPECT_NE(dynamic_cast<TXQDF *>(placed[1]), nullptr);
    EXPECT_NE(dynamic_cast<TXQAutoCD *>(placed[2]), nullptr);
    QBuffer out2;
    out2.open(QIODevice::WriteOnly);
    SaveAllObjectToStream(out2, again, {});
    EXPECT_EQ(out2.data(), bytes);
}

}  // namespace designfile_richtext_test
