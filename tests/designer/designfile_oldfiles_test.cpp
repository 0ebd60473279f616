// Whole design files of the two older generations and current single-page
// files, built here byte by byte, loaded onto pages through LoadFromFile:
// the fields each version holds, the tag dispatch, label blocks into layer
// files, the oldest format's conversion, header routing, round trips through
// the current format and damaged files.
#include "DgnOld6List.h"
#include "DgnOldestFile.h"
#include "ModalRunner.h"
#include "XQBarcode.h"
#include "XQDImage.h"
#include "XQDLabel.h"
#include "XQDLine.h"
#include "XQDShapes.h"
#include "XQDesignDocument.h"
#include "XQLanguageResource.h"
#include "designer_test_helpers.h"
#include "old_design_fixtures.h"
#include "test_support.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <random>

// This file's helpers live in a namespace of their own, so it compiles in one
// batch with the other tests of its program whatever names they use.
namespace designfile_oldfiles_test {

namespace {

// Stands in for the person at the message boxes: for as long as it lives, each message request
// gets the one scripted answer, so a load that asks a question does not wait. The member order
// matters: scope is built on runner, so runner has to be declared first, which also makes it the
// last to go.
struct Answering {
    ScriptedModalRunner runner;
    ScopedModalRunner scope{runner};
    explicit Answering(int answer = mrYes)
    {
        runner.onMessage = [answer](const MessageRequest &) { return answer; };
    }
};

// A page with a folder for its layer files and thumbnails on.
struct Page {
    // Declared before the designer, so it is destroyed after it: the folder with the layer files
    // stays on disk until the page that uses them is gone.
    QTemporaryDir dir;
    TXQDesigner page;
    int fired = 0;
    Page()
    {
        page.SetTempDir(dir.path() + QLatin1Char('/'));
        page.CreateLabelImage = true;
        // The callback captures this, so a Page has to stay where it was built. The counter lets a
        // test tell a completed load (1) from a refused one (0) and would also show a callback
        // that ran twice.
        page.AfterLoadFromFile = [this](TXQDesigner *) { ++fired; };
    }
    // The file is closed when f goes out of scope at the return, so the bytes are flushed to disk
    // before Load hands the path to LoadFromFile. A second call with the same name overwrites the
    // first file.
    QString Write(const QByteArray &bytes, const QString &name = QStringLiteral("old.dgn"))
    {
        const QString path = dir.path() + QLatin1Char('/') + name;
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }
    bool Load(const QByteArray &bytes) { return page.LoadFromFile(Write(bytes)); }
};

// Sheet values chosen to stand out when a version holds them: the expectations for LabelGubun turn
// from "Labels" to "Stickers" at 150, and the one for ClipAdjustX from 0 to 1.5 at 130.
TSheetRecord Old6Sheet()
{
    TSheetRecord r;
    r.CompName = QStringLiteral("루미트라");
    r.TypeName = QStringLiteral("주소 라벨");
    r.CodeName = QStringLiteral("LP-21");
    r.SheetInfo = A4Labels3x7();
    r.SheetInfo.LabelGubun = QStringLiteral("Stickers");
    r.SheetInfo.ClipAdjustX = 1.5L;
    r.SheetInfo.ClipAdjustY = -0.5L;
    r.SheetInfo.ProtectCode = QStringLiteral("1234567890");
    r.SheetInfo.HoleStyle = hsNone;
    r.Binding.CurrentSelectMode = 1;
    return r;
}

// A type-1 file: the sheet, then one list holding a label and a barcode.
QByteArray Old6File(int ver)
{
    // The list carries its own version word besides the one of the file, and it is at least 100.
    // For 99 the file has no word of its own: the company name becomes 99 letters long so that its
    // length reads as 99, while the list says 100.
    Old6Writer w(ver);
    w.FileHead(1);
    TSheetRecord sheet = Old6Sheet();
    // Without a version word the first field's length is what lies at 48.
    if (ver < 100)
        sheet.CompName = QString(ver, QLatin1Char('c'));
    w.Sheet(sheet);
    w.Word(std::max(ver, 100));
    w.Tag(otLabel);
    w.LabelRecord(QStringLiteral("이름"));
    w.Tag(otBarcode);
    w.BarcodeRecord(QStringLiteral("A123"));
    return w.Bytes();
}

// Returns the first object of the kind, or null when there is none; it does not check that there
// is just one. The cast is unchecked, so T has to be the class that belongs to the kind passed in.
template <class T> T *Only(TXQDesigner &page, TObjectType kind)
{
    for (TXQGraphic *o : page.Objects())
        if (o->ObjectType() == kind)
            return static_cast<T *>(o);
    return nullptr;
}

} // namespace

TEST(OldDesignFiles, PreviousGenerationFieldsFollowEveryThreshold)
{
    // Mostly pairs around a change, such as 109/110, 142/143 and 230/231, so that a threshold off
    // by one fails on one side of its pair. SCOPED_TRACE names the version in a failure.
    const int versions[] = {99, 100, 109, 110, 119, 120, 129, 130, 131, 142, 143, 149, 150, 199, 200,
                            219, 220, 221, 222, 230, 231};
    for (int ver : versions) {
        SCOPED_TRACE(ver);
        Answering yes;
        Page p;
        ASSERT_TRUE(p.Load(Old6File(ver))) << p.page.LastFileError().toStdString();
        EXPECT_EQ(yes.runner.messages.size(), ver > 230 ? 2 : 0); // the file's word and the list's
        EXPECT_EQ(p.fired, 1);
        EXPECT_FALSE(p.page.Modified());
        EXPECT_FALSE(p.page.FisOld6DgnFile);
        // The number kept is that of the file, not that of the list: for 99 the list's word is
        // 100, yet 99 is expected here.
        EXPECT_EQ(p.page.OrgRecordVer, ver);
        const TXQSheetInfo &s = p.page.SheetInfo();
        // Fields a version does not hold have to end up at a fixed default and not at whatever was
        // read next. At 149 the label type is "Labels" even though the fixture's sheet says
        // "Stickers".
        EXPECT_EQ(s.LabelGubun, ver >= 150 ? QStringLiteral("Stickers") : QStringLiteral("Labels"));
        EXPECT_EQ(s.ClipAdjustX, ver >= 130 ? 1.5L : 0.0L);
        EXPECT_EQ(s.LabelRows, 3);
        EXPECT_EQ(s.LabelName, QStringLiteral("LP-21"));
        EXPECT_EQ(p.page.FileLabelComp, ver < 100 ? QString(ver, QLatin1Char('c')) : QStringLiteral("루미트라"));
        ASSERT_EQ(p.page.ObjectCount(), 2);
        auto *label = Only<TXQLabel>(p.page, otLabel);
        auto *barcode = Only<TXQBarcode>(p.page, otBarcode);
        ASSERT_TRUE(label && barcode);
        EXPECT_EQ(label->Caption(), QStringLiteral("이름"));
        EXPECT_EQ(label->FontSize(), 12);
        EXPECT_FALSE(label->AutoSize());
        EXPECT_EQ(label->WordWrapBase(), ver >= 220 ? 4 : 1);
        EXPECT_EQ(label->RowDist(), ver >= 220 ? 1.5L : 0.0L);
        EXPECT_EQ(label->ObjectID(), ver >= 143 ? 7 : 0);
        EXPECT_EQ(label->Lock(), ver >= 143);
        // Layers of a label are numbered 10000 plus the label's number, so objects of a file with
        // a single list belong to label 1. Common objects have layer 1, as the label block test
        // shows.
        EXPECT_EQ(label->Layer(), 10001);
        // The record's left edge counts from the label, so on the page the sheet's own left edge
        // is added to the 2 mm.
        EXPECT_EQ(label->LeftMM(), p.page.Sheet().LeftMM() + 2);
        EXPECT_EQ(barcode->bcBarCode, QStringLiteral("A123"));
        EXPECT_EQ(barcode->StartNo, ver >= 110 ? 5.0L : 0.0L);
        EXPECT_EQ(barcode->PrefixStr, ver >= 110 ? QStringLiteral("P") : QString());
    }
}

// The page starts with one rectangle and the modified flag set, so that clearing the page or
// resetting the flag before the question is answered would show. After a no there is no second
// question, unlike the two that a yes leads to for the same file.
TEST(OldDesignFiles, DecliningANewerVersionLeavesThePageAsItWas)
{
    Answering no(mrNo);
    Page p;
    ShowLabel(p.page, A4Labels3x7());
    PlaceRect(p.page, TRect(10, 10, 40, 40));
    p.page.SetModified(true);
    EXPECT_FALSE(p.Load(Old6File(231)));
    ASSERT_EQ(no.runner.messages.size(), 1);
    EXPECT_EQ(no.runner.messages[0].text, GetLangText(2));
    EXPECT_EQ(no.runner.messages[0].icon, TMsgIcon::Question);
    EXPECT_EQ(p.page.ObjectCount(), 1);
    EXPECT_TRUE(p.page.Modified());
    EXPECT_FALSE(p.page.FisOld6DgnFile);
    EXPECT_EQ(p.fired, 0);
}

// One stored number can mean different things. Tag 19 is a DF record to the listing reader of a
// plain page, a group block to the placing reader there, and a table on a ".dgo" page at 221. The
// cases pin down each of the three inputs besides the tag: reader, page and version.
TEST(OldDesignFiles, TagsAreDispatchedByPageReaderAndVersion)
{
    using S = TOld6Step;
    // The two flags mark a ".dgo" page and one that was saved again. A resaved page follows the
    // plain numbering for tag 19, but its group block is 27 for the listing reader too, where a
    // plain page ends the list.
    const TOld6Page plain{false, false}, dgo{true, false}, resaved{true, true};
    struct Case {
        int tag;
        TOld6Reader reader;
        TOld6Page page;
        int ver;
        TOld6Action want;
    };
    const Case cases[] = {
        {19, TOld6Reader::Listing, plain, 222, {S::Record, otDF}},
        {19, TOld6Reader::Placing, plain, 222, {S::GroupBlock, otGroupInfo}},
        {27, TOld6Reader::Listing, plain, 222, {S::End, otNone}},
        {27, TOld6Reader::Placing, plain, 222, {S::GroupBlock, otGroupInfo}},
        {16, TOld6Reader::Placing, plain, 222, {S::SkipBody, ot2DBarcode}},
        {21, TOld6Reader::Placing, plain, 222, {S::SkipBody, otCustomWord}},
        {3, TOld6Reader::Placing, plain, 222, {S::SkipTag, otNone}},
        {12, TOld6Reader::Listing, plain, 222, {S::SkipTag, otNone}},
        {14, TOld6Reader::Placing, dgo, 220, {S::Record, otGradRect}},
        {25, TOld6Reader::Placing, dgo, 220, {S::GroupBlock, otGroupInfo}},
        {25, TOld6Reader::Listing, dgo, 220, {S::GroupBlock, otGroupInfo}},
        {15, TOld6Reader::Placing, dgo, 222, {S::Record, otGradRect}},
        {20, TOld6Reader::Placing, dgo, 222, {S::Record, otTable}},
        {19, TOld6Reader::Placing, dgo, 221, {S::Record, otTable}},
        {26, TOld6Reader::Placing, dgo, 222, {S::GroupBlock, otGroupInfo}},
        {27, TOld6Reader::Placing, dgo, 222, {S::SkipTag, otNone}},
        {16, TOld6Reader::Listing, resaved, 222, {S::SkipBody, ot2DBarcode}},
        {27, TOld6Reader::Listing, resaved, 222, {S::GroupBlock, otGroupInfo}},
        {19, TOld6Reader::Placing, resaved, 222, {S::Record, otDF}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "tag " << c.tag << " ver " << c.ver);
        EXPECT_TRUE(Old6Dispatch(c.tag, c.reader, c.page, c.ver) == c.want);
    }
    // Every stored tag of both bands.
    for (int tag = 0; tag < 256; ++tag) {
        SCOPED_TRACE(tag);
        // From 222 on, tags up to 21 stand for themselves. Before that, those from 13 to 21 are
        // one lower than the current kind: 14 at 221 becomes 15, the gradient, and 19 becomes 20,
        // the table. The label kinds near 25 are shifted likewise, and whatever is left over falls
        // to otClipArtN.
        const int at222 = tag <= 21 ? tag : tag == 25 ? otRichLabel : tag == 26 ? otVLabel : otClipArtN;
        const int at221 = tag <= 12 ? tag : tag <= 21 ? tag + 1 : tag == 25 ? otVLabel : otClipArtN;
        EXPECT_EQ(MapOld6ObjectType(tag, 222), at222);
        EXPECT_EQ(MapOld6ObjectType(tag, 221), at221);
    }
}

TEST(OldDesignFiles, StoredTagsOfADgoPageAreReadInTheirGeneration)
{
    // At 220 on a ".dgo" page, 14 is a gradient and 25 a group block.
    Old6Writer w(220);
    // Only a list is built here, without file head or sheet, because LoadObject6 is called
    // directly. It therefore begins with the list's version word, and the page gets its sheet from
    // ShowLabel below.
    w.Word(220);
    w.Tag(14);
    // The gradient's body is written field by field after the common header. The reader has to
    // take exactly these bytes, or it would look for the next tag in the wrong place.
    w.Header(1, 1, 3);
    WriteColor(w.b, 0xFF0000);
    WriteColor(w.b, 0x0000FF);
    WriteByte(w.b, 1);
    WriteInt32(w.b, 16);
    WriteBool(w.b, true);
    w.Tag(4);
    w.RectRecord(20, 1, 3);
    // The block comes after its members. Both objects carry the group number 3 in their headers,
    // and the block declares group 3, so the page has to end up with one group of two.
    w.GroupBlock({{3, 0}}, 25);
    Page p;
    ShowLabel(p.page, A4Labels3x7());
    // The page type has to be set before the load, because it decides how tags are read: on a
    // plain page 25 would not be taken for a group block.
    p.page.DesignFileType = dftDGO;
    QBuffer in;
    in.setData(w.Bytes());
    in.open(QIODevice::ReadOnly);
    ASSERT_TRUE(p.page.LoadObject6(in, false)) << p.page.LastFileError().toStdString();
    ASSERT_EQ(p.page.ObjectCount(), 2);
    EXPECT_EQ(p.page.Objects()[0]->ObjectType(), otGradRect);
    ASSERT_EQ(p.page.Groups().Count(), 1);
    EXPECT_EQ(p.page.Groups().Item(0)->ObjectCount(), 2);
    // Reading a list onto a page counts as a change, while LoadFromFile leaves the page
    // unmodified, as the tests of whole files expect.
    EXPECT_TRUE(p.page.Modified());
}

TEST(OldDesignFiles, LabelBlocksBecomeLayerFilesAndThumbnails)
{
    Old6Writer w(222);
    w.FileHead(3);
    w.Sheet(Old6Sheet());
    WriteBytes(w.b, QByteArray(2, '\0'));
    // Each label has a complete list of its own, version word included, so a block can be read
    // without the others. The left edges differ (1, 2 and 3 mm) and so do the captions, which tell
    // the labels apart later.
    auto list = [](const QString &caption, long double left) {
        Old6Writer l(222);
        l.Word(222);
        l.Tag(otLabel);
        l.LabelRecord(caption, left);
        l.Tag(otRect);
        l.RectRecord(10, 10);
        return l.Bytes();
    };
    // Block 0 holds the common objects that appear together with each label; blocks 1 and 2 are
    // single labels.
    w.LabelBlock(0, list(QStringLiteral("공통"), 1));
    w.LabelBlock(1, list(QStringLiteral("하나"), 2));
    w.LabelBlock(2, list(QStringLiteral("둘"), 3));
    Page p;
    p.page.ConvertDesignType = dtDGF;
    ASSERT_TRUE(p.Load(w.Bytes())) << p.page.LastFileError().toStdString();
    EXPECT_EQ(p.fired, 1);
    EXPECT_EQ(p.page.DesignType(), dtDGF);
    for (int i = 0; i <= 2; ++i) {
        EXPECT_TRUE(p.page.LabelDesigned(i)) << i;
        EXPECT_TRUE(QFile::exists(p.page.LayerFileName(i))) << i;
        // Kept as current lists.
        QFile f(p.page.LayerFileName(i));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // The bytes A4 01 are 0x01A4 in little-endian order, which is 420, the current version. A
        // block copied over unchanged would begin with DE 00, which is 222.
        EXPECT_EQ(f.read(2), QByteArray::fromHex("A401"));
    }
    EXPECT_FALSE(p.page.LabelDesigned(3));
    EXPECT_EQ(p.page.IsNewSaved, QVector<bool>(3, false));
    // Master and label 1 on the page, in their layers.
    ASSERT_EQ(p.page.ObjectCount(), 4);
    QStringList captions;
    for (TXQGraphic *o : p.page.Objects())
        if (o->ObjectType() == otLabel)
            captions << static_cast<TXQLabel *>(o)->Caption() + QString::number(o->Layer());
    EXPECT_EQ(captions, QStringList({QStringLiteral("공통1"), QStringLiteral("하나10001")}));
    EXPECT_FALSE(p.page.LabelImage(1).isNull());
    EXPECT_FALSE(p.page.LabelImage(2).isNull());

    // Label 1 edited, label 2 shown and label 1 again: the edit is there,
    // and a page stream saved and read back holds the same objects.
    auto *one = Only<TXQLabel>(p.page, otLabel);
    for (TXQGraphic *o : p.page.Objects())
        if (o->ObjectType() == otLabel && o->Layer() > 10000)
            one = static_cast<TXQLabel *>(o);
    one->SetCaption(QStringLiteral("바뀜"));
    // The order is store, switch, load. The store writes what the page shows under the label
    // number that is current, so it has to come before FollowShownLabel; otherwise the edit would
    // be filed under label 2. The way back repeats the three steps.
    ASSERT_TRUE(p.page.CurrentLabelToTempClipFile());
    p.page.FollowShownLabel(2);
    ASSERT_TRUE(p.page.CurrentLabelFromTempClipFile(true, true));
    ASSERT_TRUE(p.page.CurrentLabelToTempClipFile());
    p.page.FollowShownLabel(1);
    ASSERT_TRUE(p.page.CurrentLabelFromTempClipFile(true, true));
    QBuffer stream;
    stream.open(QIODevice::WriteOnly);
    ASSERT_TRUE(p.page.SaveToXQStream(stream));
    Page back;
    back.page.ConvertDesignType = dtDGF;
    QBuffer in;
    in.setData(stream.data());
    in.open(QIODevice::ReadOnly);
    // 420 is the version the list is read as, the same number that opens the layer files above.
    // The bytes carry no file head here, so the caller has to supply it.
    ASSERT_TRUE(back.page.LoadFromXQStream(in, 420)) << back.page.LastFileError().toStdString();
    QStringList again;
    for (TXQGraphic *o : back.page.Objects())
        if (o->ObjectType() == otLabel)
            again << static_cast<TXQLabel *>(o)->Caption();
    EXPECT_EQ(again, QStringList({QStringLiteral("공통"), QStringLiteral("바뀜")}));
    // This page has a temporary folder of its own, so label 2 can only come from the stream. That
    // shows the stream holds the labels that were not on display as well as the one that was.
    back.page.FollowShownLabel(2);
    ASSERT_TRUE(back.page.CurrentLabelFromTempClipFile(true, true));
    again.clear();
    for (TXQGraphic *o : back.page.Objects())
        if (o->ObjectType() == otLabel)
            again << static_cast<TXQLabel *>(o)->Caption();
    EXPECT_EQ(again, QStringList({QStringLiteral("공통"), QStringLiteral("둘")}));
}

// Starts from a converted file instead of a page built by hand, so the values that come from the
// old reader also have to survive the current format.
TEST(OldDesignFiles, PageAndContainerRoundTripKeepsEveryField)
{
    Answering yes;
    Page p;
    p.page.ConvertDesignType = dtDGF;
    ASSERT_TRUE(p.Load(Old6File(222)));
    QBuffer stream;
    stream.open(QIODevice::WriteOnly);
    ASSERT_TRUE(p.page.SaveToXQStream(stream));
    Page back;
    back.page.ConvertDesignType = dtDGF;
    QBuffer in;
    in.setData(stream.data());
    in.open(QIODevice::ReadOnly);
    ASSERT_TRUE(back.page.LoadFromXQStream(in, 420)) << back.page.LastFileError().toStdString();
    ASSERT_EQ(back.page.ObjectCount(), p.page.ObjectCount());
    EXPECT_TRUE(back.page.SheetInfo() == p.page.SheetInfo());
    for (int i = 0; i < p.page.ObjectCount(); ++i) {
        SCOPED_TRACE(i);
        TXQGraphic *a = p.page.Objects()[i], *b = back.page.Objects()[i];
        EXPECT_EQ(a->ObjectType(), b->ObjectType());
        // Compared exactly, without a tolerance: the stream may not round the millimetre values.
        // The objects are matched by index, so their order has to be kept too.
        EXPECT_EQ(a->LeftMM(), b->LeftMM());
        EXPECT_EQ(a->TopMM(), b->TopMM());
        EXPECT_EQ(a->WidthMM(), b->WidthMM());
        EXPECT_EQ(a->HeightMM(), b->HeightMM());
        EXPECT_EQ(a->Brush().Color(), b->Brush().Color());
        EXPECT_EQ(a->Pen().Color(), b->Pen().Color());
        EXPECT_EQ(a->ObjectID(), b->ObjectID());
    }
    auto *la = Only<TXQLabel>(p.page, otLabel), *lb = Only<TXQLabel>(back.page, otLabel);
    EXPECT_EQ(la->Caption(), lb->Caption());
    EXPECT_EQ(la->FontName(), lb->FontName());
    EXPECT_EQ(la->WordWrapBase(), lb->WordWrapBase());
    auto *ba = Only<TXQBarcode>(p.page, otBarcode), *bb = Only<TXQBarcode>(back.page, otBarcode);
    EXPECT_EQ(ba->bcBarCode, bb->bcBarCode);
    EXPECT_EQ(ba->StartNo, bb->StartNo);
    EXPECT_EQ(ba->SuffixStr, bb->SuffixStr);
}

// ---------------------------------------------------------------- oldest files

TEST(OldDesignFiles, OldestFontsTakeTheirPointSizeAndWeight)
{
    // The sign drops out: -16 gives 12 and -120 gives 120. Up to 96 the sizes follow a table and
    // not a plain scale, as 95 gives 48 but 96 gives 72. Above it the height is taken as it is, so
    // 97 stays 97.
    const std::pair<int, int> heights[] = {{-16, 12}, {30, 22}, {-120, 120}, {4, 4}, {5, 4}, {7, 5}, {12, 9},
                                           {15, 11}, {20, 14}, {26, 18}, {36, 26}, {47, 28}, {63, 36},
                                           {95, 48}, {96, 72}, {97, 97}};
    for (const auto &h : heights)
        EXPECT_EQ(OldFontPointSize(h.first), h.second) << h.first;
    struct Case {
        int32_t weight;
        uint8_t fresh;
        uint8_t want;
    };
    // Weight decides bit 1 of the style: 700 sets it and 400 clears it, but 600 leaves whatever
    // the record passed in had, which is why 600 appears with both starting values.
    for (const Case &c : {Case{600, 0, 0}, Case{600, 1, 1}, Case{700, 0, 1}, Case{400, 1, 0}}) {
        OldestWriter w;
        w.Font(-16, c.weight, true, false, true, QStringLiteral("돋움"));
        TByteReader in(w.Bytes());
        TFontRecord fresh;
        fresh.Style = c.fresh;
        const TFontRecord f = ReadOldFontRecord(in, fresh);
        // Bits 2 and 8 come from the two flags passed as true; the false one between them leaves 4
        // clear.
        EXPECT_EQ(f.Style, c.want | 2 | 8) << c.weight;
        EXPECT_EQ(f.Name, QStringLiteral("돋움"));
        // The reader has to stop exactly 60 bytes in, although the name is short, or the fields
        // that follow a font in a record would be read out of place.
        EXPECT_EQ(in.pos(), 60);
    }
}

TEST(OldDesignFiles, OldestSymbologyCodesFollowTheirTable)
{
    using T = TTypBarCode;
    // The index is the stored code: 9 gives Code 128 and 28 gives PostNet, the two that the record
    // test below uses. Several codes share one symbology, so the stored code cannot be recovered
    // from the object.
    const T want[39] = {T::bcEan13, T::bcEan8, T::bcEan13, T::bcEan13, T::bcUPCA, T::bcUPCE0, T::bcITF, T::bcITF,
                        T::bcCode39Standard, T::bcCode128, T::bcEan128, T::bc25Interleaved, T::bc25Coop,
                        T::bcCode39Full, T::bcCode39Full, T::bcCode11, T::bcCodabar, T::bcMSIPlessey,
                        T::bcCode39Standard, T::bcUPCA, T::bcUPCA, T::bcEan8, T::bcEan8, T::bcUPCE0, T::bcUPCE0,
                        T::bcEan13, T::bcEan13, T::bcEan13, T::bcPostNet, T::bcPostNet, T::bcPostNet, T::bcEan13,
                        T::bcEan13, T::bcEan13, T::bcEan13, T::bcEan13, T::bcCode93Standard, T::bcCode93Full,
                        T::bcISBN};
    for (int code = 0; code < 39; ++code)
        EXPECT_EQ(OldSymbology(code), static_cast<uint8_t>(want[code])) << code;
    // Codes just outside the table, on both sides, fall back to EAN-13 instead of reading past its
    // ends.
    EXPECT_EQ(OldSymbology(39), static_cast<uint8_t>(T::bcEan13));
    EXPECT_EQ(OldSymbology(-1), static_cast<uint8_t>(T::bcEan13));
}

TEST(OldDesignFiles, OldestSheetAndRecordsBecomeObjects)
{
    OldestWriter w;
    OldestWriter::Sheet sheet;
    sheet.merge = true;
    w.Head(sheet);
    // Coordinates are tenths of a millimetre. The corners 100 and 500 give a left edge of 10 mm
    // and a width of 40 mm. The rectangles are built from two points because QRect takes right as
    // left + width - 1 when given a size, which would end at 499.
    w.Text(QRect(QPoint(100, 200), QPoint(500, 400)), QStringLiteral("안녕"), 0x0000FF, -16, 700, 2, false);
    w.Poly({{100, 200}, {300, 200}}, false);
    w.Poly({{100, 200}, {300, 200}, {300, 400}}, false);
    w.Shape(7, QRect(QPoint(0, 0), QPoint(200, 100)), 0x0000FF, 5, 0x00FF00, 0, 3);
    w.FieldBarcode(QRect(QPoint(0, 500), QPoint(400, 700)), 9, QStringLiteral("품번"));
    w.FixedBarcode(QRect(QPoint(0, 800), QPoint(400, 900)), 28, QStringLiteral("12345"));
    // A curve yields no object, and it does not make the load partial either. It still has to be
    // read to its end so that the text after it is found.
    w.Curve(3);
    w.FieldText(QRect(QPoint(0, 1000), QPoint(400, 1100)), QStringLiteral("이름"));
    Page p;
    ASSERT_TRUE(p.Load(w.Bytes())) << p.page.LastFileError().toStdString();
    // Data-field texts exist only where their kind can be made.
    const bool dataTexts = DesignRecordRegistry().Find(otData) != nullptr;
    EXPECT_EQ(p.page.LoadWasPartial(), !dataTexts);
    EXPECT_TRUE(p.page.FisOldDgnFile);
    EXPECT_EQ(p.fired, 1);
    const TXQSheetInfo &s = p.page.SheetInfo();
    EXPECT_EQ(s.SheetWidth, 210);
    EXPECT_EQ(s.RightMargin, 20);
    EXPECT_EQ(s.LeftMargin, 5);
    EXPECT_EQ(s.DistRows, 2.5L);
    // The bottom margin is what remains of the height: 297 - 10 - 266 = 21.
    EXPECT_EQ(s.BottomMargin, 297 - 10 - 38 * 7);
    EXPECT_EQ(s.HoleStyle, hsNone);
    EXPECT_EQ(s.HoleWidth, 3);
    EXPECT_EQ(s.LabelColor, 0x4080FFu);
    EXPECT_EQ(s.ProtectCode, QStringLiteral("0000000000"));
    EXPECT_EQ(p.page.Sheet().CompName, QStringLiteral("Lumitra"));
    EXPECT_EQ(p.page.Binding().CurrentMDBFile, QStringLiteral("주소록.mdb"));
    EXPECT_EQ(p.page.Binding().CurrentDataMode, GetLangText(33));

    const QVector<TXQGraphic *> o = p.page.Objects();
    // In file order: the text, the single line, the two lines of the three-point record, the
    // shape, two barcodes and, where possible, the data text. The indexes used below rest on this
    // order.
    ASSERT_EQ(o.size(), 1 + 1 + 2 + 1 + 1 + 1 + (dataTexts ? 1 : 0));
    auto *text = static_cast<TXQLabel *>(o[0]);
    ASSERT_EQ(text->ObjectType(), otLabel);
    EXPECT_EQ(text->Caption(), QStringLiteral("안녕"));
    EXPECT_EQ(text->FontSize(), 12);
    EXPECT_EQ(text->FontColor(), 0x0000FFu);
    EXPECT_EQ(text->Alignment(), static_cast<TAlignment>(1));
    EXPECT_TRUE(text->WordWrap());
    EXPECT_FALSE(text->Transparent());
    EXPECT_EQ(text->LeftMM(), 10);
    EXPECT_EQ(text->WidthMM(), 40);
    // One segment: one line, no group; bounds with 5 mm around.
    ASSERT_EQ(o[1]->ObjectType(), otLine);
    // The points run from x 10 to 30 mm at y 20. With 5 mm on each side that is 5 to 35 across and
    // 15 to 25 down, so the line's box has a height although the line is flat.
    EXPECT_EQ(o[1]->LeftMM(), 5);
    EXPECT_EQ(o[1]->TopMM(), 15);
    EXPECT_EQ(o[1]->WidthMM(), 30);
    EXPECT_EQ(o[1]->HeightMM(), 10);
    EXPECT_EQ(o[1]->GroupID(), 0);
    // Two segments: two lines in one group.
    EXPECT_NE(o[2]->GroupID(), 0);
    EXPECT_EQ(o[2]->GroupID(), o[3]->GroupID());
    ASSERT_EQ(p.page.Groups().Count(), 1);
    auto *rect = static_cast<TXQRect *>(o[4]);
    EXPECT_EQ(rect->RoundWidth(), 2);
    EXPECT_EQ(rect->RoundHeight(), 3);
    EXPECT_EQ(rect->Brush().Color(), 0x0000FFu); // hatched: the pen's colour
    EXPECT_EQ(rect->Brush().Style(), static_cast<TBrushStyle>(3));
    // Pen widths use the same tenths of a millimetre: the 5 in the record is 0.5 mm.
    EXPECT_EQ(rect->PenWidthMM(), 0.5L);
    auto *field = static_cast<TXQBarcode *>(o[5]);
    EXPECT_EQ(field->bcType, TTypBarCode::bcCode128);
    EXPECT_EQ(field->DataField(), QStringLiteral("품번"));
    EXPECT_EQ(field->DataGubun(), dgField);
    EXPECT_TRUE(field->bcDispBarCode);
    auto *fixed = static_cast<TXQBarcode *>(o[6]);
    EXPECT_EQ(fixed->bcType, TTypBarCode::bcPostNet);
    EXPECT_EQ(fixed->bcBarCode, QStringLiteral("12345"));
    EXPECT_FALSE(fixed->bcDispBarCode);
    if (dataTexts) {
        ASSERT_EQ(o[7]->ObjectType(), otData);
        EXPECT_EQ(static_cast<TXQCustomLabel *>(o[7])->Alignment(), static_cast<TAlignment>(2));
        EXPECT_EQ(o[7]->Brush().Color(), 0xABCDEFu);
    }
}

TEST(OldDesignFiles, OldestGroupsAreRebuiltInnerFirst)
{
    OldestWriter w;
    w.Head(OldestWriter::Sheet());
    // A group record comes before its members and gives their number, a nested group counting as
    // one. This one takes the text and the group of one that follows, and it is complete as soon
    // as that inner group is.
    w.Group(2);
    w.Text(QRect(0, 0, 100, 100), QStringLiteral("가"));
    w.Group(1);
    w.Shape(8, QRect(0, 0, 100, 100));
    w.Group(2); // never completed
    w.Shape(6, QRect(0, 0, 100, 100));
    Page p;
    ASSERT_TRUE(p.Load(w.Bytes()));
    ASSERT_EQ(p.page.ObjectCount(), 3);
    // Groups are added when they are completed, so the inner one is item 0. The last group asks
    // for two members and gets one before the file ends: it is dropped, and its shape stays on the
    // page with group number 0.
    ASSERT_EQ(p.page.Groups().Count(), 2);
    const TGroupInfo *inner = p.page.Groups().Item(0), *outer = p.page.Groups().Item(1);
    EXPECT_EQ(inner->FParentGroupID, outer->FGroupID);
    EXPECT_EQ(p.page.Objects()[1]->GroupID(), inner->FGroupID);
    EXPECT_EQ(p.page.Objects()[0]->GroupID(), outer->FGroupID);
    EXPECT_EQ(p.page.Objects()[2]->GroupID(), 0);
    QVector<TXQGraphic *> members;
    outer->GetMemberObjects(members);
    // The text and the shape of the inner group: the outer group also lists what its nested groups
    // hold.
    EXPECT_EQ(members.size(), 2);
}

TEST(OldDesignFiles, OldestPicturesDecodeOrStayEmpty)
{
    // A 2 x 2 bitmap of 24 bits without file header.
    QByteArray dib;
    {
        QBuffer b(&dib);
        b.open(QIODevice::WriteOnly);
        // Header size, width and height. With the planes, the bit count and six zero fields this
        // makes 12 + 4 + 24 = 40 bytes, the size the first field states.
        for (int32_t v : {40, 2, 2})
            WriteInt32(b, v);
        WriteUInt16(b, 1);
        WriteUInt16(b, 24);
        for (int i = 0; i < 6; ++i)
            WriteInt32(b, 0);
        // Bottom row first: blue, green; then red, white. Rows pad to 4 bytes.
        WriteBytes(b, QByteArray::fromHex("FF0000" "00FF00" "0000"));
        WriteBytes(b, QByteArray::fromHex("0000FF" "FFFFFF" "0000"));
    }
    OldestWriter w;
    w.Head(OldestWriter::Sheet());
    w.Picture(QRect(0, 0, 100, 100), 'f', dib);
    w.Picture(QRect(0, 0, 100, 100), 'f', QByteArray("not a bitmap at all"));
    w.Picture(QRect(0, 0, 100, 100), 'z', QByteArray("?"));
    Page p;
    ASSERT_TRUE(p.Load(w.Bytes()));
    ASSERT_EQ(p.page.ObjectCount(), 3);
    auto *good = static_cast<TXQImage *>(p.page.Objects()[0]);
    EXPECT_EQ(good->ImageAlign(), 2);
    // Brought to a fixed format so that pixel() can be compared with qRgb, whatever format the
    // decoder chose.
    const QImage img = good->Picture().Image().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(img.size(), QSize(2, 2));
    EXPECT_EQ(img.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(img.pixel(1, 0), qRgb(255, 255, 255));
    EXPECT_EQ(img.pixel(0, 1), qRgb(0, 0, 255));
    EXPECT_EQ(img.pixel(1, 1), qRgb(0, 255, 0));
    auto *bad = static_cast<TXQImage *>(p.page.Objects()[1]);
    // Data of a known kind that cannot be decoded still gives an object, so nothing after it is
    // shifted, but the alignment drops to 0. The unknown kind 'z' keeps 2, as the good picture
    // does.
    EXPECT_EQ(bad->ImageAlign(), 0);
    EXPECT_FALSE(bad->Picture().HasGraphic());
    EXPECT_EQ(static_cast<TXQImage *>(p.page.Objects()[2])->ImageAlign(), 2);
}

TEST(OldDesignFiles, AnUnknownOldestRecordEndsTheConversionPartly)
{
    OldestWriter w;
    w.Head(OldestWriter::Sheet());
    w.Text(QRect(0, 0, 100, 100), QStringLiteral("가"));
    w.Shape(6, QRect(0, 0, 100, 100));
    // The reader cannot tell where an unknown record ends, so it stops here. The two objects
    // before it stay and the shape after it is lost. The load still returns true, and the error
    // text and LoadWasPartial tell of the loss.
    w.Unknown(11);
    w.Shape(8, QRect(0, 0, 100, 100));
    Page p;
    ASSERT_TRUE(p.Load(w.Bytes()));
    EXPECT_TRUE(p.page.LoadWasPartial());
    EXPECT_FALSE(p.page.LastFileError().isEmpty());
    EXPECT_EQ(p.page.ObjectCount(), 2);
    EXPECT_FALSE(p.page.Modified());
}

TEST(OldDesignFiles, HeaderTextRoutesTheFile)
{
    {
        // The maker's word in small letters still names a design file.
        Answering yes;
        Page p;
        QByteArray file = Old6File(222);
        // Both texts are 29 characters long, so the version word and what follows keep their
        // places.
        file.replace(0, 29, "lumitra plakato 6 design file");
        ASSERT_TRUE(p.Load(file));
        EXPECT_EQ(p.page.OrgRecordVer, 222);
    }
    {
        // The oldest text in capitals is no oldest file: the current reader
        // takes it, and a current single-page file of type 1 loads.
        Page p;
        QBuffer b;
        b.open(QIODevice::WriteOnly);
        QByteArray h("LUMITRAPLAKATO 5.0 DESIGN FILE");
        // The head text fills 48 bytes, here 30 letters and 18 spaces, and the version word
        // follows at 48. Unlike the other head text, this one has to match in its capitals to
        // count as an oldest file.
        h.append(QByteArray(48 - h.size(), ' '));
        WriteBytes(b, h);
        WriteUInt16(b, 420);
        WriteByte(b, 1);
        TSheetRecord r = Old6Sheet();
        WriteSheetInfo(b, r, false, TDgnWriteContext());
        // A second page only supplies the object list, which has to follow directly after the
        // sheet.
        TXQDesigner source;
        ShowLabel(source, A4Labels3x7());
        PlaceRect(source, TRect(10, 10, 40, 40));
        source.SaveAllObjectToStream(b);
        ASSERT_TRUE(p.Load(b.data())) << p.page.LastFileError().toStdString();
        EXPECT_FALSE(p.page.FisOldDgnFile);
        EXPECT_EQ(p.page.ObjectCount(), 1);
        EXPECT_EQ(p.fired, 1);
    }
    {
        Answering ok;
        Page p;
        PlaceRect(p.page, TRect(10, 10, 40, 40));
        // With its padding the file is 82 bytes, longer than a head of 48, so it is turned down
        // for its text and not for being short. The rectangle already on the page has to survive,
        // as the count below checks.
        EXPECT_FALSE(p.Load(QByteArray("Another program's file") + QByteArray(60, ' ')));
        ASSERT_EQ(ok.runner.messages.size(), 1);
        EXPECT_EQ(ok.runner.messages[0].text, GetLangText(4));
        EXPECT_EQ(p.page.ObjectCount(), 1);
        EXPECT_EQ(p.fired, 0);
    }
}

// ---------------------------------------------------------------- damage

TEST(OldDesignFiles, HostileFilesOfBothGenerationsGiveAClearResult)
{
    // Well-formed files, which together cover both generations, label blocks and most kinds of
    // oldest records. They are damaged at random further down, while the list after them holds
    // files made wrong in one chosen place.
    std::vector<QByteArray> files;
    files.push_back(Old6File(222));
    files.push_back(Old6File(130));
    {
        Old6Writer w(222);
        w.FileHead(3);
        w.Sheet(Old6Sheet());
        WriteBytes(w.b, QByteArray(2, '\0'));
        Old6Writer l(222);
        l.Word(222);
        l.Tag(otLabel);
        l.LabelRecord(QStringLiteral("가"));
        w.LabelBlock(1, l.Bytes());
        files.push_back(w.Bytes());
    }
    {
        OldestWriter w;
        w.Head(OldestWriter::Sheet());
        w.Group(2);
        w.Text(QRect(0, 0, 100, 100), QStringLiteral("가"));
        w.Poly({{1, 2}, {3, 4}, {5, 6}}, true);
        w.FieldBarcode(QRect(0, 0, 100, 100), 9, QStringLiteral("f"));
        w.FieldText(QRect(0, 0, 100, 100), QStringLiteral("f"));
        w.FixedBarcode(QRect(0, 0, 100, 100), 9, QStringLiteral("1"));
        w.Picture(QRect(0, 0, 100, 100), 'f', QByteArray(50, 'x'));
        w.Curve(2);
        files.push_back(w.Bytes());
    }
    // Hostile counts: strings, points, curves, pictures and texts claiming
    // more than the file holds, and a label block outside 0..500.
    std::vector<QByteArray> hostile;
    {
        OldestWriter w;
        w.Head(OldestWriter::Sheet());
        const QByteArray head = w.Bytes();
        // Puts a single record behind a valid head, so the reader gets as far as that record and
        // the result depends on it alone.
        auto with = [&](auto build) {
            OldestWriter r;
            build(r);
            hostile.push_back(head + r.Bytes());
        };
        with([](OldestWriter &r) { r.Poly({{1, 2}}, false, 0, 1, 0x7FFFFFFF); });
        with([](OldestWriter &r) { r.Poly({{1, 2}}, true, 0, 1, -5); });
        // Large enough to wrap: at eight bytes each, 0x20000000 entries come to 2^32, which is 0
        // in 32-bit arithmetic.
        with([](OldestWriter &r) { r.Curve(0, 0x20000000); });
        with([](OldestWriter &r) { r.Curve(0, -1); });
        with([](OldestWriter &r) {
            r.Picture(QRect(), 'f', QByteArray());
            // Goes back over the last eight bytes of the record and overwrites the first four of
            // them, so a length is claimed that no data follows.
            r.b.seek(r.b.pos() - 8);
            r.I(0x7FFFFFF0);
        });
        with([](OldestWriter &r) {
            r.RecordHead(0, 0, 1, 1, 2);
            r.Color(0);
            r.Skip(5);
            // The length of the text. The font and the filler after it keep the rest of the record
            // present, so that the length is the only thing wrong.
            r.I(0x7FFFFFFF);
            r.Font(-12);
            r.Skip(30);
        });
        with([](OldestWriter &r) {
            // Twenty groups, each with the next as its only member. The one shape completes all of
            // them at once, from the inside out.
            for (int i = 0; i < 20; ++i)
                r.Group(1);
            r.Shape(8, QRect());
        });
        // The last argument is 3 in the record test above, where brush style 3 comes out; 1000
        // lies far beyond the styles there are.
        with([](OldestWriter &r) { r.Shape(6, QRect(), 0, 1, 0, 0, 1000); });
        OldestWriter s;
        QByteArray h("LumitraPlakato 5.0 Design File");
        h.append(QByteArray(7, '\0'));
        WriteBytes(s.b, h);
        s.I(1);
        s.I(0x7FFFFFFF); // the data file's name
        hostile.push_back(s.Bytes());
        Old6Writer o(222);
        o.FileHead(3);
        o.Sheet(Old6Sheet());
        WriteBytes(o.b, QByteArray(2, '\0'));
        // 501 is the first number past the range. The block's content is just the version word
        // 222, so the number is what has to be noticed.
        o.LabelBlock(501, QByteArray::fromHex("DE00"));
        hostile.push_back(o.Bytes());
        Old6Writer e(130);
        e.Word(130);
        e.Tag(otImage);
        // Following this position would take the reader backwards in the file, where it could meet
        // the same record again and again.
        WriteInt32(e.b, 0); // the end lies before the record
        e.Header(1, 1);
        WriteByte(e.b, 3);
        WriteInt32(e.b, 0);
        WriteBool(e.b, false);
        Old6Writer ef(130);
        ef.FileHead(1);
        ef.Sheet(Old6Sheet());
        WriteBytes(ef.b, e.Bytes());
        hostile.push_back(ef.Bytes());
    }
    Answering yes;
    for (size_t i = 0; i < hostile.size(); ++i) {
        SCOPED_TRACE(i);
        Page p;
        const bool ok = p.Load(hostile[i]);
        // Either outcome is accepted, but not a silent one: a load that succeeds has to be marked
        // partial or have placed something, and one that fails has to give a reason.
        if (ok)
            EXPECT_TRUE(p.page.LoadWasPartial() || p.page.ObjectCount() > 0);
        else
            EXPECT_FALSE(p.page.LastFileError().isEmpty());
        testsupport::FuzzSeed("fuzz_olddesignfile", hostile[i]);
    }
    // The fixed seed makes the damage the same on each run, so a failure can be repeated. Adding a
    // file or a draw changes the damage of those after it.
    std::mt19937 rng(27);
    for (size_t n = 0; n < files.size(); ++n) {
        const QByteArray &file = files[n];
        testsupport::FuzzSeed("fuzz_olddesignfile", file);
        std::vector<QByteArray> damaged;
        // Starts with an empty file and cuts at about sixty places. The step is at least 1, or the
        // loop would not advance for a file shorter than 60 bytes.
        for (int cut = 0; cut < file.size(); cut += std::max(1, static_cast<int>(file.size()) / 60))
            damaged.push_back(file.left(cut));
        for (int k = 0; k < 60; ++k) {
            QByteArray d = file;
            const int at = static_cast<int>(rng() % file.size());
            const int len = 1 + static_cast<int>(rng() % 4);
            // A run of one to four bytes is overwritten, cut off at the end of the file so that
            // the length stays the same.
            for (int j = at; j < std::min<int>(at + len, d.size()); ++j)
                d[j] = static_cast<char>(rng());
            damaged.push_back(d);
        }
        for (const QByteArray &d : damaged) {
            Page p;
            const bool ok = p.Load(d);
            // A load that failed says why; one that worked keeps a page
            // that draws.
            if (!ok)
                EXPECT_FALSE(p.page.LastFileError().isEmpty()) << n;
            else
                (void)p.page.RenderPage();
        }
    }
}

TEST(OldDesignFiles, ADocumentOpensOlderFilesAndSavesThemAsContainers)
{
    OldestWriter oldest;
    oldest.Head(OldestWriter::Sheet());
    oldest.Text(QRect(QPoint(100, 200), QPoint(500, 400)), QStringLiteral("이름"));
    oldest.FixedBarcode(QRect(QPoint(0, 800), QPoint(400, 900)), 9, QStringLiteral("A123"));
    // The second value is the label type expected after the round trip; an empty one skips that
    // check. Both files hold the same caption and barcode text, so the checks below serve both.
    const std::pair<QByteArray, QString> files[] = {{Old6File(222), QStringLiteral("Stickers")},
                                                    {oldest.Bytes(), QString()}};
    for (const auto &file : files) {
        SCOPED_TRACE(file.second.toStdString());
        QTemporaryDir dir;
        const QString oldPath = dir.filePath(QStringLiteral("old.dgo"));
        {
            QFile f(oldPath);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(file.first);
        }
        TXQDesignDocument doc;
        TXQDesigner *page = doc.CreateXQDesigner(0, 0);
        ASSERT_TRUE(page);
        // Both are set before the load, which reads them to decide how tags are taken and what
        // kind of page comes out.
        page->ConvertDesignType = dtDGF;
        page->DesignFileType = dftDGO;
        doc.LoadFromLumitraFile(oldPath);
        // The document goes on under the current extension, so old.dgo becomes old.dgf in the same
        // folder.
        EXPECT_EQ(doc.mstrCurrentDGFFile, dir.filePath(QStringLiteral("old.dgf")));
        ASSERT_EQ(page->ObjectCount(), 2);
        // A page loaded through LoadFromFile is unmodified, but here the converted content exists
        // only in memory under its new name, so it counts as unsaved.
        EXPECT_TRUE(page->Modified());

        const QString saved = dir.filePath(QStringLiteral("saved.dgf"));
        ASSERT_TRUE(doc.SaveToLumitraFile(saved)) << doc.LastError().toStdString();
        TXQDesignDocument again;
        ASSERT_TRUE(again.LoadFromLumitraFile(saved)) << again.LastError().toStdString();
        ASSERT_EQ(again.PageCount(), 1);
        TXQDesigner *back = again.Page(0);
        ASSERT_EQ(back->ObjectCount(), 2);
        for (int i = 0; i < 2; ++i) {
            TXQGraphic *a = page->Objects()[i], *b = back->Objects()[i];
            EXPECT_EQ(a->ObjectType(), b->ObjectType());
            // Positions may differ by rounding here, unlike in the stream test, which compares
            // them exactly. 1e-9 mm is far below anything that can be drawn.
            EXPECT_NEAR(static_cast<double>(a->LeftMM()), static_cast<double>(b->LeftMM()), 1e-9);
            EXPECT_NEAR(static_cast<double>(a->TopMM()), static_cast<double>(b->TopMM()), 1e-9);
            EXPECT_NEAR(static_cast<double>(a->WidthMM()), static_cast<double>(b->WidthMM()), 1e-9);
            EXPECT_NEAR(static_cast<double>(a->HeightMM()), static_cast<double>(b->HeightMM()), 1e-9);
        }
        EXPECT_EQ(Only<TXQLabel>(*back, otLabel)->Caption(), QStringLiteral("이름"));
        EXPECT_EQ(Only<TXQLabel>(*back, otLabel)->FontSize(), Only<TXQLabel>(*page, otLabel)->FontSize());
        EXPECT_EQ(Only<TXQBarcode>(*back, otBarcode)->bcBarCode, QStringLiteral("A123"));
        EXPECT_TRUE(back->SheetInfo() == page->SheetInfo());
        if (!file.second.isEmpty()) {
            EXPECT_EQ(back->SheetInfo().LabelGubun, file.second);
        }
    }
}

}  // namespace designfile_oldfiles_test
