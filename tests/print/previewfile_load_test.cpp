// Saving and loading preview documents: every object kind back as it was,
// progress, BeforeLoad, the older format, and damaged files.
#include "preview_helpers.h"
#include "print_test_helpers.h"
#include "test_support.h"

#include "BinaryStream.h"
#include "XQPStream.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextDocument>

#include <functional>
#include <limits>
#include <random>

using namespace printtest;
using namespace previewtest;

namespace {

using testsupport::ReadAll;
using testsupport::WriteAll;

// Two pages holding every kind of drawing object.
void BuildEveryKind(TXQPPreview &p)
{
    // The reload test sets both switches on the second preview too, so the saved and the reloaded
    // pages are rendered under the same clipping and can be compared pixel for pixel.
    p.ClippingOuter = true;
    p.ClippingInner = true;
    p.SetOrientation(XQPLandscape);
    p.Header()->SetCaption(QStringLiteral("머리글 {PAGE}/{NUMPAGES}"));
    p.Header()->SetAlignment(taCenter);
    p.Footer()->SetCaption(QStringLiteral("footer"));
    p.Footer()->Font().SetSize(9);
    // A unit is 1/100 mm, so this margin is 12.34 mm. A value that is no whole millimetre shows up
    // any rounding on the way through the file.
    p.Margins()->Left().SetAsUnits(1234);
    p.Shadow()->SetWidth(5);
    TXQPCanvas &c = *p.Canvas();
    const TXQPClipInfo none;
    c.SetPenWidth(0.5L);
    c.Pen().SetColor(clNavy);
    c.Brush().SetColor(clYellow);
    c.Font().SetName(QStringLiteral("굴림"));
    c.Font().SetSize(11);
    c.Font().SetStyle(fsBold | fsItalic);
    c.TextOut(10, 30, QStringLiteral("text {PAGE}"), XQPMillimeters);
    // The clip area reaches 5 mm past the box on every side: the box spans 10 to 60 mm across, the
    // area 5 to 65 mm. It has to survive saving along with the text.
    c.TextBox(10, 40, 60, 70, QStringLiteral("centred | box text that wraps over rows"), taCenter, tlCenter, true, true,
              false, 2, 1.5L, XQPMillimeters, ClipArea(ctRectangle, 5, 35, 65, 75, 2, 2), none, xqpfsNone);
    c.WordArt(70, 30, 140, 60, QStringLiteral("WordArt"), wtArc, 20, 10, adCCW, true, clGray, 45, 1, false, clSilver, 3,
              XQPMillimeters, none, none);
    c.Line(10, 80, 60, 95, XQPMillimeters);
    c.Arrow(70, 80, 120, 95, XQPMillimeters, asSolidArrow, 4, asDiamond, 3, ldLBRT, none, none);
    // The first area surrounds the ellipse and the second lies inside it, so one object carries
    // two clip areas of different kinds through the file.
    c.Ellipse(130, 80, 160, 100, XQPMillimeters, ClipArea(ctEllipse, 125, 75, 165, 105, 2, 2),
              ClipArea(ctRectangle, 140, 85, 150, 95, 2, 2));
    c.Rectangle(170, 80, 200, 100, XQPMillimeters);
    c.RoundRect(210, 80, 250, 100, 6, 4, XQPMillimeters, 1);
    c.GradRect(10, 110, 60, 130, XQPMillimeters, clRed, clBlue, gdTopToBottom, 32, true, none, none);
    TXQPTableList table;
    table.SetRowCount(3);
    table.SetColCount(2);
    // Only row 0 and column 1 get settings of their own. The other rows and columns keep their
    // defaults, so the file has to bring back both sorts in the right places.
    table.RowInfos(0)->Fixed = true;
    table.RowInfos(0)->Size = 5.3L;
    table.ColInfos(1)->Transparent = false;
    table.ColInfos(1)->Color = clLime;
    c.Table(70, 110, 120, 140, table, XQPMillimeters, none, none);
    c.ZipBarCode(130, 110, 180, 120, QStringLiteral("04524"), clBlack, clWhite, false, none, none);

    p.NewPage();
    QImage bmp(20, 10, QImage::Format_ARGB32);
    bmp.fill(Qt::darkGreen);
    // One odd pixel off the centre makes the picture asymmetric: mirrored across it would land at
    // x = 16, upside down at y = 6, and the comparison of rendered pages would notice either.
    bmp.setPixel(3, 3, qRgb(255, 0, 0));
    c.StretchDraw(10, 20, 50, 40, TGraphic(bmp), XQPMillimeters);
    c.StretchDraw(60, 20, 100, 40, TGraphic(TXQPMetafile(BuildTwoColourWmf())), XQPMillimeters);
    // The same bitmap as above, this time marked as a JPEG, so that both ways of holding a picture
    // pass through the file.
    c.StretchDraw(110, 20, 150, 40, TGraphic(bmp, TGraphic::Jpg), XQPMillimeters, none, none);
    c.Polygon({{10, 60}, {40, 60}, {25, 90}}, XQPMillimeters);
    c.PolyLine({{50, 60}, {80, 90}, {110, 60}}, XQPMillimeters);
    // This shape is built by hand and its fields are set directly in 1/100 mm, not through a
    // canvas call in millimetres. Its box runs from (120, 60) to (160, 100) mm. The two further
    // points, (160, 60) and (120, 100), lie on opposite sides of the centre (140, 80).
    auto arc = std::make_unique<TXQPPieShape>();
    arc->FX = 12000;
    arc->FY = 6000;
    arc->FX2 = 16000;
    arc->FY2 = 10000;
    arc->FX3 = 16000;
    arc->FY3 = 6000;
    arc->FX4 = 12000;
    arc->FY4 = 10000;
    arc->FBrush = {clFuchsia, bsSolid};
    // The page takes over the shape here; arc is empty afterwards and must not be used again.
    p.CurrentPageObject()->AddObject(std::move(arc));
    TXQPPageMetafile page;
    page.SetSize(100, 50, 96);
    {
        // The painter lives in a block of its own because a recording is complete only once its
        // painter has ended, and the page is handed on as a graphic right after the block.
        QPainter painter(&page.Picture());
        painter.fillRect(10, 10, 30, 20, Qt::blue);
    }
    c.Draw(170, 20, TGraphic(page), 0.5L, XQPMillimeters);
}

// Every test gets a fresh fixture: an empty folder that is deleted afterwards, an empty event log,
// and a runner that collects the message boxes asked for, so that a test can check there were none
// or what they said.
class FileTest : public ::testing::Test {
protected:
    QString Path(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }
    ScriptedModalRunner runner;
    // Built from runner, so it must stay declared after it: members are constructed in order of
    // declaration and destroyed in reverse, which keeps runner alive for as long as scope exists.
    ScopedModalRunner scope{runner};
    QTemporaryDir dir;
    EventLog log;
};

// The round trip is checked in three steps, each stricter than the last: settings and object
// kinds, then rendered pixels, then the bytes of a second save. A field that is lost without
// changing the picture can still be caught by the last step.
TEST_F(FileTest, EveryKindReloadsToIdenticalPages)
{
    TXQPPreview a;
    BuildEveryKind(a);
    const QString path = Path("every.xqp");
    a.SaveToFile(path);
    // The file opens with the format's number as a ten-byte extended value. Comparing the literal
    // bytes pins the layout on disk, which a reader and a writer that changed together would not
    // reveal.
    EXPECT_EQ(testsupport::Hex(ReadAll(path).left(10)), QStringLiteral("14 AE 47 E1 7A 14 AE 87 00 40"));

    TXQPPreview b;
    b.ClippingOuter = true;
    b.ClippingInner = true;
    ASSERT_TRUE(b.LoadFromFile(path));
    ASSERT_EQ(b.NumPages(), 2);
    EXPECT_EQ(b.Orientation(), XQPLandscape);
    EXPECT_EQ(b.PageWidth().AsUnits(), 29700);
    EXPECT_EQ(b.PageHeight().AsUnits(), 21000);
    EXPECT_EQ(b.Margins()->Left().AsUnits(), 1234);
    EXPECT_EQ(b.Shadow()->Width(), 5);
    EXPECT_EQ(b.Header()->Caption(), a.Header()->Caption());
    EXPECT_EQ(b.Header()->Alignment(), taCenter);
    EXPECT_EQ(b.Footer()->Font().Size(), 9);
    for (int k = 1; k <= 2; ++k) {
        const auto &objs = GetPageByNumber(&a, k)->Objects();
        const auto &back = GetPageByNumber(&b, k)->Objects();
        // Must stop the test on a mismatch, since the loop below indexes both lists by the size of
        // the first.
        ASSERT_EQ(back.size(), objs.size()) << "page " << k;
        for (size_t i = 0; i < objs.size(); ++i)
            EXPECT_EQ(back[i]->FShapeID, objs[i]->FShapeID) << "page " << k << " object " << i;
        for (int ppi : {96, 200}) {
            const QImage before = a.RenderPageImage(k, ppi);
            const QImage after = b.RenderPageImage(k, ppi);
            // The ink is compared first because a differing amount tells more in a failure report
            // than two unequal images; the full comparison after it also catches ink that merely
            // moved.
            EXPECT_EQ(Ink(before), Ink(after)) << "page " << k << " at " << ppi;
            EXPECT_TRUE(before == after) << "page " << k << " at " << ppi;
        }
    }
    // Saving the reloaded document gives the same bytes, apart from the date.
    const QString again = Path("again.xqp");
    b.SaveToFile(again);
    QByteArray x = ReadAll(path), y = ReadAll(again);
    ASSERT_EQ(x.size(), y.size());
    // In a block the ten bytes of a key are followed by its value, so the date starts ten bytes
    // past the place where key 5.01 is found: a key at offset 200 puts the value at 210 to 219.
    // The assertion below covers a key that is not found, for which indexOf returns -1.
    const int dateAt = static_cast<int>(x.indexOf(QByteArray(reinterpret_cast<const char *>(Key("5.01").data()), 10)));
    ASSERT_GT(dateAt, 0);
    x.replace(dateAt + 10, 10, QByteArray(10, '\0'));
    // The offset found in the first file serves for the second as well; the two have the same size
    // and are expected to differ only in the value blanked here.
    y.replace(dateAt + 10, 10, QByteArray(10, '\0'));
    EXPECT_TRUE(x == y);
    EXPECT_TRUE(runner.messages.isEmpty());
}

TEST_F(FileTest, ProgressOfFourPagesAndStatesMeanwhile)
{
    TXQPPreview a;
    // A new preview already has one page, so three more make four, and each page saved adds 25
    // percent.
    for (int i = 0; i < 3; ++i)
        a.NewPage();
    QList<TPreviewState> states;
    QObject::connect(&a, &TXQPPreview::OnSaveProgress, [&](int) { states << a.PreviewState(); });
    // The log is attached only after the pages have been added. It is compared as a whole further
    // down, so an event fired by NewPage would otherwise spoil the expected list.
    Watch(a, log);
    a.SaveToFile(Path("four.xqp"));
    EXPECT_EQ(log.entries, (QStringList{QStringLiteral("SaveProgress(25)"), QStringLiteral("SaveProgress(50)"),
                                        QStringLiteral("SaveProgress(75)"), QStringLiteral("SaveProgress(100)")}));
    EXPECT_EQ(states.first(), XQPSaving);
    EXPECT_EQ(a.PreviewState(), XQPIdle);

    TXQPPreview b;
    EventLog loadLog;
    // Each entry pairs the percentage with 1 or 0 for whether the preview was in its loading state
    // at that moment, so "25 1" means a quarter done while loading.
    QObject::connect(&b, &TXQPPreview::OnLoadProgess,
                     [&](int n) { loadLog.Add(QStringLiteral("%1 %2").arg(n).arg(b.PreviewState() == XQPLoading)); });
    ASSERT_TRUE(b.LoadFromFile(Path("four.xqp")));
    EXPECT_EQ(loadLog.entries,
              (QStringList{QStringLiteral("25 1"), QStringLiteral("50 1"), QStringLiteral("75 1"), QStringLiteral("100 1")}));
    EXPECT_EQ(b.PreviewState(), XQPIdle);
    EXPECT_EQ(b.NumPages(), 4);
}

// The handler refuses the load through its bool pointer. The call then returns false and does not
// throw, which sets a refusal by the user apart from a damaged file.
TEST_F(FileTest, CancellingBeforeLoadChangesNothing)
{
    TXQPPreview a;
    a.NewPage();
    a.SaveToFile(Path("two.xqp"));
    TXQPPreview b;
    // The preview holds one page with one object while the file has two pages, so any part of the
    // file that slipped in would change a count checked below.
    b.Canvas()->Rectangle(0, 0, 10, 10, XQPMillimeters);
    double seen = 0;
    QObject::connect(&b, &TXQPPreview::BeforeLoad, [&](double v, bool *load) {
        seen = v;
        *load = false;
    });
    EXPECT_FALSE(b.LoadFromFile(Path("two.xqp")));
    // Also proves that the handler ran: seen starts at 0, and the format's number must have been
    // read before the question was asked.
    EXPECT_DOUBLE_EQ(seen, 2.12);
    EXPECT_EQ(b.NumPages(), 1);
    EXPECT_EQ(b.CurrentPageObject()->Objects().size(), 1u);
}

// Hand-built file of the fixed layout: version, orientation, sizes, header,
// footer, pages of kind-tagged records.
QByteArray OldFile(const char *version, bool withPageNumber, int kindOfSecond = 4)
{
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    // The fields below have no keys or lengths around them, so the reader knows each one only by
    // its position. Adding, dropping or reordering a write shifts everything after it.
    WriteExtendedBytes(b, Key(version));
    WriteByte(b, 1);      // landscape
    WriteInt32(b, 10000); // height
    WriteInt32(b, 20000); // width
    for (const char *caption : {"old header", "old footer"}) {
        StreamWriteStr(b, QString::fromLatin1(caption));
        StreamWriteFont(b, {clBlack, QStringLiteral("Arial"), 10, fsBold});
        StreamWritePen(b, {clBlack, psSolid, 1});
        // The first byte switches the line on and the second makes the band invisible. The loading
        // test reads the first back from the header and the second from the footer.
        WriteByte(b, 1);
        WriteByte(b, 0);
    }
    WriteInt32(b, 1); // pages
    WriteInt32(b, 2); // objects
    WriteInt32(b, 1); // text
    WriteInt32(b, 1500);
    WriteInt32(b, 2500);
    StreamWriteBrush(b, {clWhite, bsClear});
    StreamWriteFont(b, {clRed, QStringLiteral("Arial"), 14, 0});
    StreamWriteStr(b, QStringLiteral("옛 글"));
    // The flag must agree with the version passed in: 2.08 goes without this number and 2.09 with
    // it. A mismatch would put the reader four bytes off for the rest of the file. Page 7 lies
    // past the single page on purpose.
    if (withPageNumber)
        WriteInt32(b, 7);
    // Normally 4, a rectangle from 10 to 30 mm across and 10 to 40 mm down. Callers may pass
    // another number to get a record of an unknown kind.
    WriteInt32(b, kindOfSecond); // rectangle
    WriteInt32(b, 1000);
    WriteInt32(b, 1000);
    WriteInt32(b, 3000);
    WriteInt32(b, 4000);
    StreamWriteBrush(b, {clBlue, bsSolid});
    StreamWritePen(b, {clBlack, psSolid, 2});
    return bytes;
}

TEST_F(FileTest, OlderFormatLoadsOntoPageOne)
{
    WriteAll(Path("old.xqp"), OldFile("2.08", false));
    TXQPPreview p;
    ASSERT_TRUE(p.LoadFromFile(Path("old.xqp")));
    ASSERT_EQ(p.NumPages(), 1);
    EXPECT_EQ(p.Orientation(), XQPLandscape);
    EXPECT_EQ(p.PageWidth().AsUnits(), 20000);
    EXPECT_EQ(p.PageHeight().AsUnits(), 10000);
    EXPECT_EQ(p.Header()->Caption(), QStringLiteral("old header"));
    EXPECT_TRUE(p.Header()->ShowLine());
    EXPECT_FALSE(p.Footer()->Visible());
    const auto &objs = p.CurrentPageObject()->Objects();
    ASSERT_EQ(objs.size(), 2u);
    auto *t = dynamic_cast<TXQPTextObject *>(objs[0].get());
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->FCaption, QStringLiteral("옛 글"));
    // The 2.08 layout stores no page number for a text, so the loader has to supply the page
    // itself.
    EXPECT_EQ(t->FPreviewPage, 1);
    EXPECT_EQ(t->FFont.Color, clRed);
    auto *r = dynamic_cast<TXQPRectangleShape *>(objs[1].get());
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->FY2, 4000);
    // The point (20, 25) mm is the centre of the rectangle. It must be blue even if the text
    // reaches there, because the rectangle is the later object and is drawn over it.
    EXPECT_TRUE(Is(p.RenderPageImage(1, 96), UnitsToScreenPixels(2000, 96), UnitsToScreenPixels(2500, 96), clBlue));

    WriteAll(Path("old209.xqp"), OldFile("2.09", true));
    // Loading into the same preview must replace what it held. Had the objects been appended, the
    // first one would still be the earlier text with page 1, not 7.
    ASSERT_TRUE(p.LoadFromFile(Path("old209.xqp")));
    EXPECT_EQ(p.CurrentPageObject()->Objects()[0]->FPreviewPage, 7);
    EXPECT_EQ(p.CurrentPageObject()->Objects()[1]->FShapeID, 4);
}

// A text naming a page past the document's end is drawn as the file loads:
// the lookup's error goes through the message seam, so a reader run without
// a person (the fuzz target) reports it instead of opening a window, and the
// file still loads.
TEST_F(FileTest, ATextOnAPagePastTheEndReportsThroughTheSeamAsTheFileLoads)
{
    const QByteArray bytes = OldFile("2.09", true); // its text names page 7 of 1
    // The fuzz target takes the layout behind a version of 2.09 for a first byte of 3.
    testsupport::FuzzSeed("fuzz_previewfile", QByteArray(1, 3) + bytes.mid(10));
    WriteAll(Path("past.xqp"), bytes);
    TXQPDocument d;
    ASSERT_TRUE(d.LoadFromFile(Path("past.xqp")));
    EXPECT_EQ(d.NumPages(), 1);
    // Without this the loop below would pass on an empty list and prove nothing.
    ASSERT_FALSE(runner.messages.isEmpty());
    for (const MessageRequest &m : runner.messages) {
        EXPECT_TRUE(m.text.endsWith(QStringLiteral("Page is out of range."))) << m.text.toStdString();
        EXPECT_EQ(m.buttons, TMsgButtons::OK);
    }
}

TEST_F(FileTest, DamagedFilesGiveClearErrorsAndLeaveTheDocument)
{
    TXQPPreview good;
    good.NewPage();
    good.Canvas()->Rectangle(1, 1, 5, 5, XQPMillimeters);
    QByteArray saved;
    {
        QBuffer b(&saved);
        b.open(QIODevice::WriteOnly);
        good.SaveToStream(b);
    }
    // Builds the bytes of a single block from pairs of key and integer, so that the cases below
    // can string together blocks that are sound in themselves but come in a wrong order.
    auto block = [](std::initializer_list<std::pair<const char *, int>> ints) {
        TXQPExtValueList v;
        for (const auto &kv : ints)
            v.AddIntVal(kv.first, kv.second);
        QByteArray bytes;
        QBuffer b(&bytes);
        b.open(QIODevice::WriteOnly);
        v.SaveToStream(b);
        return bytes;
    };
    const QByteArray version = QByteArray(reinterpret_cast<const char *>(Key("2.12").data()), 10);
    QByteArray hugeOld = OldFile("2.08", false);
    // The search pattern is the page count 1, the object count 2 and the start of the first
    // record's tag, long enough not to match an earlier 1. Only its first four bytes are replaced,
    // turning the page count into 2147483647.
    hugeOld.replace(hugeOld.indexOf(QByteArray::fromHex("01000000020000000100")), 4, QByteArray::fromHex("FFFFFF7F"));
    QByteArray negativeText = OldFile("2.08", false);
    // Offset 19 is the length of the header's caption: 10 bytes of version, 1 of orientation and 4
    // each for height and width come before it. The new value is -2.
    negativeText.replace(19, 4, QByteArray::fromHex("FEFFFFFF"));
    struct Case {
        const char *what;
        QByteArray bytes;
    } cases[] = {
        {"object before any page", version + block({{"10.00", 5}, {"5.02", 1}}) + block({{"10.00", 10}, {"10.01", 4}})},
        {"page without a page count", version + block({{"10.00", 1}})},
        {"unknown old kind", OldFile("2.08", false, 13)},
        {"version 3.0", QByteArray(reinterpret_cast<const char *>(Key("3.0").data()), 10) + saved.mid(10)},
        {"version 1.5", QByteArray(reinterpret_cast<const char *>(Key("1.5").data()), 10)},
        {"huge page count", hugeOld},
        {"negative text length", negativeText},
        {"huge block length", version + QByteArray::fromHex("FFFFFF7F00")},
        {"negative block length", version + QByteArray::fromHex("F0FFFFFF")},
        {"five bytes", QByteArray::fromHex("0102030405")},
    };
    // One preview with three pages and one object on the last serves all cases, so anything a
    // failed load leaves behind would also show in the cases after it.
    TXQPPreview p;
    p.NewPage();
    p.NewPage();
    p.Canvas()->Ellipse(1, 1, 2, 2, XQPMillimeters);
    for (const Case &k : cases) {
        WriteAll(Path("bad.xqp"), k.bytes);
        // Only the file error is caught. Any other exception leaves the test and fails it, while
        // an accepted file is noted and the remaining cases still run.
        try {
            p.LoadFromFile(Path("bad.xqp"));
            ADD_FAILURE() << k.what << " was accepted";
        } catch (const TXQPFileError &e) {
            EXPECT_FALSE(QString::fromStdString(e.what()).isEmpty());
        }
        EXPECT_EQ(p.PreviewState(), XQPIdle) << k.what;
        EXPECT_EQ(p.NumPages(), 3) << k.what;
        EXPECT_EQ(p.CurrentPageObject()->Objects().size(), 1u) << k.what;
    }
}

TEST_F(FileTest, TruncatedAtEveryOffsetNeverCrashes)
{
    TXQPPreview a;
    a.Canvas()->TextOut(5, 5, QStringLiteral("가나"), XQPMillimeters);
    a.NewPage();
    QImage bmp(3, 2, QImage::Format_RGB32);
    bmp.fill(Qt::red);
    a.Canvas()->StretchDraw(1, 1, 4, 4, TGraphic(bmp), XQPMillimeters);
    a.Canvas()->Polygon({{1, 1}, {2, 3}, {4, 1}}, XQPMillimeters);
    const QString path = Path("full.xqp");
    a.SaveToFile(path);
    const QByteArray full = ReadAll(path);
    TXQPPreview p;
    p.Canvas()->Rectangle(0, 0, 1, 1, XQPMillimeters);
    int refused = 0;
    for (int n = 0; n < full.size(); ++n) {
        try {
            // Cuts within the version, and just past it, need the real file path because that is
            // where the version is read. Longer cuts skip it and save writing a file for every
            // offset; at n = 12 the stream holds the 2 bytes after the version.
            if (n < 12) {
                WriteAll(Path("cut.xqp"), full.left(n));
                p.LoadFromFile(Path("cut.xqp"));
            } else {
                // Past the version, the blocks are read straight from memory.
                QByteArray cut = full.mid(10, n - 10);
                QBuffer in(&cut);
                in.open(QIODevice::ReadOnly);
                p.LoadFromStream(in);
            }
        } catch (const TXQPFileError &) {
            ++refused;
            ASSERT_EQ(p.PreviewState(), XQPIdle) << n;
        }
        ASSERT_EQ(p.PreviewState(), XQPIdle) << n;
        // Holds whether the cut was refused or not: a document is never left without a page.
        ASSERT_GE(p.NumPages(), 1);
    }
    // Some cuts may still leave a readable document, so not every one has to be refused. Of 1000
    // offsets more than 900 must be.
    EXPECT_GT(refused, full.size() * 9 / 10);
}

// Byte damage of every saved document of these tests: single bytes and short
// runs overwritten at random offsets (fixed seed). Each damaged file loads and
// draws, or is refused with the load error; nothing else may happen.
TEST_F(FileTest, OverwrittenBytesLoadOrAreRefusedCleanly)
{
    QList<QPair<const char *, QByteArray>> documents;
    {
        TXQPPreview every;
        BuildEveryKind(every);
        every.SaveToFile(Path("every.xqp"));
        documents.append({"every kind", ReadAll(Path("every.xqp"))});
        TXQPPreview small;
        small.Canvas()->TextOut(5, 5, QStringLiteral("가나 {PAGE}"), XQPMillimeters);
        small.NewPage();
        QImage bmp(3, 2, QImage::Format_RGB32);
        bmp.fill(Qt::red);
        small.Canvas()->StretchDraw(1, 1, 4, 4, TGraphic(bmp), XQPMillimeters);
        small.Canvas()->Polygon({{1, 1}, {2, 3}, {4, 1}}, XQPMillimeters);
        small.SaveToFile(Path("small.xqp"));
        documents.append({"small", ReadAll(Path("small.xqp"))});
    }
    documents.append({"old 2.08", OldFile("2.08", false)});
    documents.append({"old 2.09", OldFile("2.09", true)});

    // The standard fixes this generator's sequence, so the same damage is done on every platform.
    // One sequence runs through all documents, so changing the size of one, or the order of the
    // draws, changes the damage done to those after it.
    std::mt19937 rng(20261213);
    for (const auto &[what, original] : documents) {
        int loaded = 0, refused = 0;
        for (int round = 0; round < 160; ++round) {
            QByteArray bytes = original;
            const int at = static_cast<int>(rng() % static_cast<unsigned>(bytes.size()));
            // Even rounds overwrite one byte, odd rounds 2 to 8. A run that would pass the end of
            // the file is cut short by the loop below.
            const int run = round % 2 == 0 ? 1 : 2 + static_cast<int>(rng() % 7);
            for (int i = at; i < at + run && i < bytes.size(); ++i)
                bytes[i] = static_cast<char>(rng() & 0xFF);
            WriteAll(Path("damaged.xqp"), bytes);
            // A fresh document each round, so that a failure depends on this round's bytes alone.
            TXQPDocument d;
            try {
                d.LoadFromFile(Path("damaged.xqp"));
                // Drawing belongs inside the try: a damaged value may get through the load and
                // matter only when the page is rendered. The low resolution keeps hundreds of such
                // renderings cheap.
                for (int k = 1; k <= d.NumPages(); ++k)
                    d.RenderPageImage(k, 24);
                ++loaded;
            } catch (const TXQPFileError &) {
                ++refused;
            }
            ASSERT_EQ(d.PreviewState(), XQPIdle) << what << " round " << round;
            ASSERT_GE(d.NumPages(), 1) << what << " round " << round;
        }
        EXPECT_EQ(loaded + refused, 160) << what;
        // If every file were refused, the drawing above would never run and the test would say
        // nothing about it.
        EXPECT_GT(loaded, 0) << what << ": some damage lands where any value will do";
    }
}

// A file of the current format: a page count, one page, then one more block
// as fill makes it.
QByteArray OnePageFile(int pageCount, const std::function<void(TXQPExtValueList &)> &fill)
{
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    WriteExtendedBytes(b, Key("2.12"));
    TXQPExtValueList v;
    // The entry 10.00 tells what a block is: 5 carries the page count, 1 starts a page, 10 is an
    // object whose kind stands in 10.01. The count has to precede the page, and the page its
    // objects, or the load is refused.
    v.AddIntVal("10.00", 5);
    v.AddIntVal("5.02", pageCount);
    v.SaveToStream(b);
    v.AddIntVal("10.00", 1);
    v.SaveToStream(b);
    fill(v);
    v.SaveToStream(b);
    return bytes;
}

// Values a damaged file may carry that would make drawing unbounded are
// refused with the load error.
TEST_F(FileTest, OutOfRangeValuesAreRefusedAtLoad)
{
    auto objectFile = [](const std::function<void(TXQPExtValueList &)> &fill) { return OnePageFile(1, fill); };
    auto object = [](int kind, std::initializer_list<std::pair<const char *, int>> ints,
                     std::initializer_list<std::pair<const char *, long double>> exts = {}) {
        // The closure copies the initializer lists but not their elements, which live only until
        // the end of the statement that called object. It must therefore be used at once, as
        // objectFile does, and not stored for later.
        return [=](TXQPExtValueList &v) {
            v.AddIntVal("10.00", 10);
            v.AddIntVal("10.01", kind);
            for (const auto &kv : ints)
                v.AddIntVal(kv.first, kv.second);
            for (const auto &kv : exts)
                v.AddExtVal(kv.first, kv.second);
        };
    };
    // Infinity needs a case of its own beside the large numbers, and is tried with both signs: as
    // a word-art shadow and, negative, as a pen width.
    const long double inf = std::numeric_limits<long double>::infinity();
    struct Case {
        const char *what;
        QByteArray bytes;
    } cases[] = {
        {"pen width", objectFile(object(4, {{"40.02", 1 << 30}}))},
        {"negative pen width", objectFile(object(2, {{"40.02", -3}}))},
        {"font size", objectFile(object(1, {{"30.01", 100000}}))},
        {"table rows", objectFile(object(25, {{"77.00", 50000}, {"77.01", 2}}))},
        {"table columns", objectFile(object(25, {{"77.00", 2}, {"77.01", -1}}))},
        {"word-art steps", objectFile(object(23, {{"70.11", 1 << 24}}))},
        {"word-art angle", objectFile(object(23, {{"70.02", 1 << 30}}))},
        {"word-art shadow", objectFile(object(23, {}, {{"70.08", inf}}))},
        {"far position", objectFile(object(3, {{"10.05", 2000000000}}))},
        {"pen width in millimetres", objectFile(object(3, {}, {{"72.01", -inf}}))},
        {"clip corner", objectFile(object(4, {{"73.00", 0}}, {{"73.01", 1e30L}}))},
        {"page size", objectFile([](TXQPExtValueList &v) {
             v.AddIntVal("10.00", 2);
             v.AddIntVal("2.01", 2000000000);
         })},
        // A page past 2 m would be drawn into pixels of gigabytes.
        {"page width past 2 m", objectFile([](TXQPExtValueList &v) {
             v.AddIntVal("10.00", 2);
             // One unit too many: 200001 is 2000.01 mm. The other side is an ordinary 297 mm, so
             // only the width can be the reason for the refusal; the next case does the same for
             // the height.
             v.AddIntVal("2.01", 200001);
             v.AddIntVal("2.02", 29700);
         })},
        {"page height past 2 m", objectFile([](TXQPExtValueList &v) {
             v.AddIntVal("10.00", 2);
             v.AddIntVal("2.01", 21000);
             v.AddIntVal("2.02", 200001);
         })},
        {"page count", objectFile([](TXQPExtValueList &v) {
             v.AddIntVal("10.00", 5);
             // This second count follows a valid one of 1, so a later block must be checked as
             // strictly as the first.
             v.AddIntVal("5.02", -4);
         })},
    };
    for (const Case &k : cases) {
        WriteAll(Path("range.xqp"), k.bytes);
        TXQPDocument d;
        d.Canvas()->Rectangle(1, 1, 2, 2, XQPMillimeters);
        EXPECT_THROW(d.LoadFromFile(Path("range.xqp")), TXQPFileError) << k.what;
        EXPECT_EQ(d.NumPages(), 1) << k.what;
        EXPECT_EQ(d.CurrentPageObject()->Objects().size(), 1u) << k.what << ": the document stays";
    }
    // The same blocks with sound values load.
    WriteAll(Path("range.xqp"), objectFile(object(25, {{"77.00", 3}, {"77.01", 2}, {"40.02", 2}})));
    TXQPDocument d;
    ASSERT_TRUE(d.LoadFromFile(Path("range.xqp")));
    // Both at() and the cast to a reference throw if the object is missing or of another kind, so
    // a wrong load fails here without touching an invalid pointer.
    EXPECT_EQ(dynamic_cast<TXQPTableShape &>(*d.CurrentPageObject()->Objects().at(0)).RowCount(), 3);
    // A page of 2 m by 2 m is the largest that loads.
    WriteAll(Path("range.xqp"), objectFile([](TXQPExtValueList &v) {
                 // Exactly 2000 mm on both sides. Together with the refused 200001 this fixes the
                 // limit as inclusive.
                 v.AddIntVal("10.00", 2);
                 v.AddIntVal("2.01", 200000);
                 v.AddIntVal("2.02", 200000);
             }));
    TXQPDocument large;
    ASSERT_TRUE(large.LoadFromFile(Path("range.xqp")));
    EXPECT_EQ(large.PageWidth().AsUnits(), 200000);
}

// A page count of 0 given after the pages still reports progress without
// dividing by it.
TEST_F(FileTest, ProgressNeverDividesByAZeroPageCount)
{
    // The file announces two pages, holds one, and then resets the count to 0, so the count in
    // force at the end is one that no percentage can be worked out from.
    const QByteArray bytes = OnePageFile(2, [](TXQPExtValueList &v) {
        v.AddIntVal("10.00", 5);
        v.AddIntVal("5.02", 0);
    });
    WriteAll(Path("zero.xqp"), bytes);
    TXQPPreview p;
    Watch(p, log);
    ASSERT_TRUE(p.LoadFromFile(Path("zero.xqp")));
    // The log is filtered because other events may be in it. The single entry expected also means
    // that the page read while the count was 2 brings no LoadProgress(50).
    EXPECT_EQ(log.entries.filter(QStringLiteral("LoadProgress")), QStringList{QStringLiteral("LoadProgress(100)")});
}

} // namespace
