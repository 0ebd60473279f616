/*
 * Follows a picture object from loading to paper. A file or a ready TXQPicture goes in, the object
 * fits its box by its alignment rule, and the result is read back from a rendered image or from
 * the objects that a recorded page collected. Tests that open a dialog or load an unreadable file
 * first put a scripted runner in scope, which answers the dialogs and keeps the messages. Expected
 * sizes and positions are worked out by hand from the picture and box sizes, so a change to
 * rounding or fitting shows here.
 */
#include "ModalRunner.h"
#include "XQDImage.h"
#include "XQPObjects.h"
#include "objects_test_helpers.h"
#include "picture_test_helpers.h"

#include <QFileDialog>
#include <gtest/gtest.h>
#include <random>

namespace {

std::unique_ptr<TXQImage> NewImage(FakeSurface &page, TObjectType kind = otImage)
{
    return MakeKind<TXQImage>(kind, page);
}

// Callers pick w and h for their proportion, which decides how the object fits its box.
TXQPicture Png(int w, int h)
{
    TXQPicture p;
    p.Assign(pcPng, Encode(HalfRedHalfBlue(w, h), "PNG"));
    return p;
}

} // namespace

TEST(PictureObject, FactoryMakesThePictureKinds)
{
    FakeSurface page;
    const struct {
        TObjectType kind;
        const char *name;
        bool clipArt, calendar;
    } rows[] = {{otImage, "이미지", false, false},
                {otClipArt, "클립아트", true, false},
                {otCalClipArt, "달력 클립아트", false, true}};
    for (const auto &row : rows) {
        EXPECT_TRUE(ObjectKindBuilt(row.kind));
        auto img = NewImage(page, row.kind);
        ASSERT_NE(img, nullptr);
        // The type reads otImage for all three kinds, so only the name and the two flags tell them
        // apart.
        EXPECT_EQ(img->ObjectType(), otImage);
        EXPECT_EQ(img->ObjectName(), QString::fromUtf8(row.name));
        EXPECT_EQ(img->isClipArt, row.clipArt);
        EXPECT_EQ(img->isCClipArt, row.calendar);
        EXPECT_EQ(img->ImageAlign(), TXQImage::iaProportional);
        EXPECT_EQ(img->Brush().Style(), bsClear);
        EXPECT_FALSE(img->Picture().HasGraphic());
    }
}

TEST(PictureObject, EveryFormatLoadsDrawsAndKeepsItsBytes)
{
    QTemporaryDir dir;
    const QImage source = HalfRedHalfBlue(40, 20);
    const struct {
        const char *file;
        QByteArray bytes;
        uint8_t kind;
        bool blueRight;
    } rows[] = {
        {"a.bmp", Encode(source, "BMP"), pcBitmap, true},  {"a.png", Encode(source, "PNG"), pcPng, true},
        {"a.gif", RedBlueGif(), pcGif, true},         {"a.ico", Encode(source, "ICO"), pcIcon, true},
        {"a.jpg", Encode(source, "JPEG"), pcJpeg, true},   {"a.wmf", RedBlueWmf(), pcMetafile, true},
        // The kind comes from the bytes, not the name.
        {"png-named.bmp", Encode(source, "PNG"), pcPng, true},
    };
    // Each row gets a new page and object, so a picture left from an earlier format cannot make a
    // later row pass.
    for (const auto &row : rows) {
        ASSERT_FALSE(row.bytes.isEmpty()) << row.file;
        FakeSurface page;
        auto img = NewImage(page);
        ASSERT_TRUE(img->LoadPictureFile(WriteFile(dir, row.file, row.bytes))) << row.file;
        EXPECT_EQ(img->Picture().Kind(), row.kind) << row.file;
        EXPECT_EQ(img->Picture().Bytes(), row.bytes) << row.file;
        EXPECT_GT(img->Picture().Width(), 0) << row.file;
        // Stretching fills the box whatever the picture's own size, so the same sample points
        // serve each format.
        img->SetImageAlign(TXQImage::iaStretch);
        const QImage shot = RenderObject(*img, 80, 40);
        EXPECT_TRUE(Reddish(shot.pixel(20, 30))) << row.file;
        if (row.blueRight)
            EXPECT_TRUE(Bluish(shot.pixel(80, 30))) << row.file;
        else // the metafile draws no background
            EXPECT_EQ(shot.pixel(80, 30) & 0xFFFFFF, 0xFFFFFFu) << row.file;
        // Outside the box nothing is painted.
        EXPECT_EQ(shot.pixel(5, 5) & 0xFFFFFF, 0xFFFFFFu) << row.file;
    }
}

TEST(PictureObject, UnreadableFileIsReportedAndChangesNothing)
{
    QTemporaryDir dir;
    FakeSurface page;
    auto img = NewImage(page);
    img->SetPicture(Png(10, 10));
    // A picture is held beforehand so that a failed load which cleared or replaced it would be
    // noticed.
    const QByteArray before = img->Picture().Bytes();
    ScriptedModalRunner runner;
    ScopedModalRunner scope(runner);
    const QByteArray jpeg = Encode(HalfRedHalfBlue(30, 30), "JPEG");
    // Four ways to fail: no such file, bytes of no picture kind, a JPEG cut after its first three
    // bytes, and an empty file. Each adds one message to the runner, which makes the four counted
    // below.
    for (const QString &path : {dir.filePath("missing.png"), WriteFile(dir, "text.png", "no picture here"),
                                WriteFile(dir, "cut.jpg", jpeg.left(3)), WriteFile(dir, "empty.bmp", {})}) {
        EXPECT_FALSE(img->LoadPictureFile(path)) << path.toStdString();
        EXPECT_EQ(img->Picture().Bytes(), before);
    }
    EXPECT_EQ(runner.messages.size(), 4);
    EXPECT_EQ(runner.messages.front().icon, TMsgIcon::Error);
    TRect r;
    // Called after the messages are counted, so that count says nothing about whether these two
    // report. They only have to return false, for a missing file and for an empty path.
    EXPECT_FALSE(img->ShowPropertyEditor2(r, dir.filePath("missing.png")));
    EXPECT_FALSE(img->ShowPropertyEditor4(QString()));
}

TEST(PictureObject, DamagedStoredPictureDrawsAsMissing)
{
    const QByteArray good = Encode(HalfRedHalfBlue(30, 20), "PNG");
    std::mt19937 rng(7);
    for (int i = 0; i < 60; ++i) {
        QByteArray bytes = good;
        // Starting at 8 leaves the PNG signature whole, so the damage falls in the chunks behind
        // it.
        const int at = 8 + static_cast<int>(rng() % static_cast<unsigned>(good.size() - 8));
        // Odd rounds cut at least one byte, since at stays below the size. Even rounds XOR one
        // byte with a non-zero value, which cannot leave it as it was. Every round therefore
        // really differs from the good file.
        if (i % 2)
            bytes.truncate(at);
        else
            bytes[at] = static_cast<char>(bytes[at] ^ 0x5A);
        FakeSurface page;
        auto img = NewImage(page);
        TXQPicture p;
        p.Assign(pcPng, bytes);
        img->SetPicture(p);
        EXPECT_EQ(img->Picture().Bytes(), bytes); // kept, to be written back as read
        img->SetImageAlign(TXQImage::iaStretch);
        const QImage shot = RenderObject(*img, 60, 40);
        RecordedPage paper;
        img->Print(paper.Canvas(), 0, 0, 0, 0);
        // Some damage may still leave a picture that decodes, so the placeholder is expected only
        // where the picture calls itself damaged. On screen it has a grey edge at (10, 10) and a
        // cross through the middle, (10 + 60 / 2, 10 + 40 / 2) = (40, 30). On paper nothing is
        // recorded at all.
        if (img->Picture().Damaged()) {
            EXPECT_EQ(qGray(shot.pixel(10, 10)), qGray(qRgb(0x80, 0x80, 0x80)));
            EXPECT_NE(shot.pixel(40, 30) & 0xFFFFFF, 0xFFFFFFu); // the cross
            EXPECT_TRUE(paper.Objects().empty());
        }
    }
    // Garbage of an unknown kind is no picture at all.
    TXQPicture p;
    // The bytes are a sound PNG, but Assign goes by the kind it is given and drops them with it. A
    // damaged picture of a known kind keeps its bytes instead.
    p.Assign(9, good);
    EXPECT_EQ(p.Kind(), pcNone);
    EXPECT_TRUE(p.Bytes().isEmpty());
    EXPECT_FALSE(p.Damaged());
}

// A picture a design stores whose header claims more pixels than any picture
// is decoded to is kept as read and drawn as a missing one, its pixels never
// made; one within the bound, as large in its file, is drawn.
TEST(PictureObject, AStoredPictureOfMorePixelsThanTheBoundDrawsAsMissing)
{
    // 8,000 x 8,000 is 64,000,000 pixels and 8,200 x 8,200 is 67,240,000, so the last two rows
    // hold the bound between them. Moving the bound outside that range means changing these rows
    // too.
    const struct {
        const char *label;
        QByteArray bytes;
        bool drawn;
    } rows[] = {
        {"claims 60,000 x 60,000", GreyPng(60000, 60000, 4), false},
        {"8,200 x 8,200 of black", GreyPng(8200, 8200), false},
        {"8,000 x 8,000 of black", GreyPng(8000, 8000), true},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.label);
        TXQPicture p;
        p.Assign(pcPng, r.bytes);
        // The bytes are kept whether or not the picture can be drawn, so a design can be saved
        // again without loss.
        EXPECT_EQ(p.Bytes(), r.bytes);
        EXPECT_EQ(p.HasGraphic(), r.drawn);
        EXPECT_EQ(p.Damaged(), !r.drawn);
    }
}

TEST(PictureObject, SizingRules)
{
    FakeSurface page;
    auto img = NewImage(page);
    img->SetPicture(Png(400, 300));
    // The side that runs out first decides. 400 x 300 in 200 x 200 is limited by width, giving 300
    // * 200 / 400 = 150 high. In 300 x 100 it is limited by height, giving 400 * 100 / 300 = 133
    // wide, with the fraction dropped.
    const struct {
        int w, h, ew, eh;
    } fits[] = {{200, 200, 200, 150}, {300, 100, 133, 100}};
    for (const auto &f : fits) {
        img->SetObjectBounds(TRect(5, 5, 5 + f.w, 5 + f.h));
        EXPECT_EQ(img->Width(), f.ew);
        EXPECT_EQ(img->Height(), f.eh);
    }

    // The page and the object each hold a zoom, and both are set so that they agree.
    page.zoom = 150;
    img->SetZoom(150);
    img->SetPicture(Png(101, 51));
    img->SetImageAlign(TXQImage::iaNatural);
    img->SetObjectBounds(TRect(0, 0, 10, 10));
    // The 10 x 10 box is ignored and the zoomed picture size is used. 101 * 1.5 = 151.5 becomes
    // 152 while 51 * 1.5 = 76.5 becomes 76: halves go to the even neighbour, so rounding halves up
    // would break the height.
    EXPECT_EQ(img->Width(), 152);
    EXPECT_EQ(img->Height(), 76);
    // Natural size is never sized by keyboard or mouse.
    EXPECT_FALSE(img->SetObjectSize(10, 0));
    img->StartSizing(152, 76, 8);
    img->Sized(200, 120);
    EXPECT_EQ(img->Width(), 152);

    img->SetImageAlign(TXQImage::iaStretch);
    // Stretch takes the box as given, although 40 x 90 is far from the picture's 101 x 51.
    img->SetObjectBounds(TRect(0, 0, 40, 90));
    EXPECT_EQ(img->Width(), 40);
    EXPECT_EQ(img->Height(), 90);
}

TEST(PictureObject, KeyboardAndMouseKeepProportions)
{
    FakeSurface page;
    auto img = NewImage(page);
    img->SetPicture(Png(200, 100));
    // The box is 100 x 50, exactly the 2 : 1 of the picture, so the steps below start from a known
    // size.
    img->SetObjectBounds(TRect(10, 10, 110, 60));
    ASSERT_EQ(img->Width(), 100);
    // The arguments are added to the present size and the other side follows: 100 + 10 = 110 wide
    // gives 55 high.
    EXPECT_TRUE(img->SetObjectSize(10, 0));
    EXPECT_EQ(img->Width(), 110);
    EXPECT_EQ(img->Height(), 55);
    // Here the height leads: 55 + 5 = 60 high gives 120 wide.
    EXPECT_TRUE(img->SetObjectSize(0, 5));
    EXPECT_EQ(img->Height(), 60);
    EXPECT_EQ(img->Width(), 120);
    // 120 - 110 = 10 is one pixel too small, and the whole step is refused, not cut short at 11.
    EXPECT_FALSE(img->SetObjectSize(-110, 0)); // below 11 px
    EXPECT_EQ(img->Width(), 120);
    img->SetLock(true);
    EXPECT_FALSE(img->SetObjectSize(10, 0));
    img->SetLock(false);

    // An edge handle does nothing under the proportional rule.
    img->SetObjectBounds(TRect(10, 10, 110, 60));
    // The drag starts at the middle of the right edge, x = 110 and y = 10 + 50 / 2 = 35, with 5
    // naming that handle.
    img->StartSizing(110, 35, 5);
    img->Sizing(150, 35);
    img->Sized(150, 35);
    EXPECT_EQ(img->Width(), 100);
    // The bottom-right corner follows the diagonal whatever the vertical travel.
    img->StartSizing(110, 60, 8);
    // The pointer goes 20 to the right, so the width becomes 100 + 20 = 120 and the height 60. The
    // 240 downwards must have no effect.
    img->Sizing(130, 300);
    img->Sized(130, 300);
    EXPECT_EQ(img->Width(), 120);
    EXPECT_EQ(img->Height(), 60);
}

TEST(PictureObject, LargePictureDoesNotOverflow)
{
    // A metafile claiming 40000 x 30000 units: the rule's products exceed 32 bits.
    QByteArray wmf = RedBlueWmf();
    // Writes a 16-bit value low byte first, as metafile headers store it: 40000 is 0x9C40 and goes
    // in as 40, 9C.
    auto put = [&](int at, int v) {
        wmf[at] = static_cast<char>(v & 0xFF);
        wmf[at + 1] = static_cast<char>(v >> 8);
    };
    put(10, 40000);
    put(12, 30000);
    // A placeable metafile header carries at offset 20 the XOR of its first ten 16-bit words. It
    // has to be worked out after both sizes are written, or it would not match the changed header.
    int sum = 0;
    for (int i = 0; i < 20; i += 2)
        sum ^= (static_cast<uint8_t>(wmf[i]) | (static_cast<uint8_t>(wmf[i + 1]) << 8));
    put(20, sum);
    FakeSurface page;
    auto img = NewImage(page);
    TXQPicture p;
    p.Assign(pcMetafile, wmf);
    img->SetPicture(p);
    // The size is read back from the picture, so the expectations do not depend on how header
    // units are turned into pixels.
    const int gw = img->Picture().Width(), gh = img->Picture().Height();
    ASSERT_GT(gw, 0);
    const int box = 200000;
    // With this box the product passes the 32-bit limit once gw reaches 10738. If the picture ever
    // came out smaller, the test would stop here and not pass without testing anything.
    ASSERT_GT(static_cast<long long>(gw) * box, INT32_MAX); // the case that overflowed
    img->SetObjectBounds(TRect(0, 0, box, box));
    // The same fit done in 64 bits: w is the width at full box height. For a 4 : 3 picture it
    // would be 266666, over the 200000 of the box, so the width becomes the box and the height
    // 150000.
    const long long w = static_cast<long long>(gw) * box / gh;
    if (w <= box) {
        EXPECT_EQ(img->Width(), w);
        EXPECT_EQ(img->Height(), box);
    } else {
        EXPECT_EQ(img->Width(), box);
        EXPECT_EQ(img->Height(), static_cast<long long>(gh) * box / gw);
    }
    EXPECT_GT(img->Width(), 0);
}

TEST(PictureObject, PrintRecordsOnePictureByItsKind)
{
    QTemporaryDir dir;
    FakeSurface page;
    page.sheet = LabelWithHole();
    {
        auto img = NewImage(page);
        RecordedPage paper;
        img->Print(paper.Canvas(), 0, 0, 0, 0);
        EXPECT_TRUE(paper.Objects().empty()); // no picture, nothing printed
    }
    const struct {
        QByteArray bytes;
        TXQPGraphicType type;
    } rows[] = {{Encode(HalfRedHalfBlue(40, 20), "BMP"), gtBitmap},
                {Encode(HalfRedHalfBlue(40, 20), "PNG"), gtPng},
                {RedBlueWmf(), gtMetafile}};
    for (const auto &row : rows) {
        auto img = NewImage(page);
        // KindOf reads the kind from the bytes, so a row needs only its bytes and the type
        // expected on paper.
        img->SetPicture([&] {
            TXQPicture p;
            p.Assign(TXQPicture::KindOf(row.bytes), row.bytes);
            return p;
        }());
        // The four numbers are left, top, width and height in millimetres, unlike the TRect form
        // used elsewhere, which takes pixel edges.
        img->SetObjectBounds(20, 30, 40, 20);
        RecordedPage paper;
        img->Print(paper.Canvas(), 5, 6, 0, 0);
        // Stops the test before the first object is fetched from a page that may hold none.
        ASSERT_EQ(paper.Objects().size(), 1u) << int(row.type);
        const auto *g = paper.At<TXQPGraphicObject>(0);
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->FType, row.type);
        // Page position: origin + object - label corner, in 1/100 mm.
        EXPECT_EQ(g->FX, 1500);
        EXPECT_EQ(g->FY, 1600);
        EXPECT_EQ(g->FX2, 5500);
        EXPECT_EQ(g->FY2, 3600);
    }
    // JPEG settings act on paper too: half scale prints half the pixels.
    auto img = NewImage(page);
    TXQPicture p;
    // The second entry asks for half scale and the third for grey, so the 40 pixel width must
    // reach the paper as 20.
    p.Assign(pcJpeg, Encode(HalfRedHalfBlue(40, 20), "JPEG"), {0, 1, 1, 0, 0});
    img->SetPicture(p);
    img->SetObjectBounds(20, 30, 40, 20);
    RecordedPage paper;
    img->Print(paper.Canvas(), 0, 0, 0, 0);
    const auto *g = paper.At<TXQPGraphicObject>(0);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->FType, gtJpg);
    const QImage jpg = g->Raster();
    EXPECT_EQ(jpg.width(), 20);
    // Column 2 of 20 lies in the red half, where equal red and blue can only come from the grey
    // setting.
    const QRgb c = jpg.pixel(2, 5);
    EXPECT_EQ(qRed(c), qBlue(c));
}

TEST(PictureObject, LabelFitStretchesAndThumbnailDraws)
{
    FakeSurface page;
    page.sheet = LabelWithHole();
    auto img = NewImage(page);
    img->SetPicture(Png(400, 300));
    // The label is 60 x 40 mm and the picture 4 : 3, so the proportional rule would stop at 53 mm
    // wide. Filling the label needs the switch to stretch.
    img->SetEqualToLabelSize();
    EXPECT_EQ(img->ImageAlign(), TXQImage::iaStretch);
    EXPECT_EQ(img->WidthMM(), 60);
    EXPECT_EQ(img->HeightMM(), 40);

    // 120 x 80 has the label's proportion, so the picture can fill it, and the samples are taken
    // 10 pixels in from the left and right edges.
    QImage thumb(120, 80, QImage::Format_RGB32);
    thumb.fill(Qt::white);
    {
        // The inner block ends the canvas before the pixels of thumb are read.
        TCanvas canvas(&thumb);
        img->Draw(canvas, 2); // dgf page: drawn from the label's corner
    }
    EXPECT_TRUE(Reddish(thumb.pixel(10, 40)));
    EXPECT_TRUE(Bluish(thumb.pixel(110, 40)));
}

TEST(PictureObject, NewPictureFromTheFileDialog)
{
    QTemporaryDir dir;
    const QString path = WriteFile(dir, "pic.png", Encode(HalfRedHalfBlue(200, 100), "PNG"));
    FakeSurface page;
    ScriptedModalRunner runner;
    ScopedModalRunner scope(runner);
    QString filter;
    // Editor 1 opens two dialogs in turn, the file dialog and then the picture dialog. Both come
    // to this lambda, and both must be accepted for the picture to be taken.
    runner.onDialog = [&](QDialog &d) {
        auto *fd = qobject_cast<QFileDialog *>(&d);
        if (!fd)
            return int(QDialog::Accepted); // the picture dialog that follows
        filter = fd->nameFilters().join(';');
        fd->selectFile(path);
        return int(QDialog::Accepted);
    };
    auto img = NewImage(page);
    img->SetObjectBounds(TRect(0, 0, 100, 100));
    EXPECT_TRUE(img->ShowPropertyEditor(1));
    EXPECT_EQ(img->strSrcName, path);
    EXPECT_EQ(img->Picture().Width(), 200);
    // 200 x 100 in the 100 x 100 box is limited by width, so the height is 100 * 100 / 200 = 50.
    EXPECT_EQ(img->Width(), 100);
    EXPECT_EQ(img->Height(), 50); // refitted by the proportional rule
    EXPECT_TRUE(filter.contains("*.wmf"));
    EXPECT_TRUE(page.modified);

    // Rejecting everything ends the run at the file dialog, and the new object must be left
    // without a picture.
    runner.onDialog = [](QDialog &) { return int(QDialog::Rejected); };
    auto other = NewImage(page);
    EXPECT_FALSE(other->ShowPropertyEditor(1));
    EXPECT_FALSE(other->Picture().HasGraphic());
    // Cancelling the picture dialog after the file gives no object either.
    runner.onDialog = [&](QDialog &d) {
        if (auto *fd = qobject_cast<QFileDialog *>(&d)) {
            fd->selectFile(path);
            return int(QDialog::Accepted);
        }
        return int(QDialog::Rejected);
    };
    // The object still holds no picture from the cancelled run above, so this again takes the path
    // of a new picture, now refused at its second dialog.
    EXPECT_FALSE(other->ShowPropertyEditor(1));
}
