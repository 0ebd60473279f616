// Per-label layers, thumbnails, page streams and the design container:
// bytes as laid out, round trips byte for byte, older layer lists brought to
// the current version, and damaged or declined files that leave the open
// document as it was.
#include "page_captions.h"
#include "DesignFileHead.h"
#include "DgnObjectList.h"
#include "ModalRunner.h"
#include "XQDFxLabel.h"
#include "XQDLabel.h"
#include "XQDShapes.h"
#include "Numbers.h"
#include "XQDesignDocument.h"
#include "XQEditService.h"
#include "designer_test_helpers.h"
#include "label_sheet_helpers.h"
#include "file_size_limit.h"
#include "old_design_fixtures.h"
#include "older_container.h"
#include "test_support.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <utility>
#include <random>
#include <sys/resource.h>

namespace {

QByteArray Hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

QByteArray FileBytes(const QString &path)
{
    const QByteArray bytes = testsupport::ReadAll(path);
    // Every container a test makes is a seed of the container reader's fuzzing.
    if (bytes.startsWith("Lumitra") || bytes.startsWith("lumitra"))
        testsupport::FuzzSeed("fuzz_designcontainer", QByteArray(1, 0) + bytes);
    return bytes;
}

using testsupport::WriteAll;

using labeltest::SheetOf;

// Labels, in order, whose flags are set.
QVector<int> Flagged(const TXQDesigner &page)
{
    QVector<int> v;
    for (int i = 0; i <= TXQDesigner::kMaxLabel; ++i)
        if (page.LabelDesigned(i))
            v.append(i);
    return v;
}

using testsupport::Captions;

// The one-page logo-and-text document saved at path, and its bytes.
QByteArray SavedLogoAndText(const QString &path)
{
    TXQDesignDocument doc;
    LogoAndTextPage(doc);
    EXPECT_TRUE(doc.SaveToLumitraFile(path)) << doc.LastError().toStdString();
    return FileBytes(path);
}

// A larger document for saves that die: the 2 x 5 page with twenty texts on
// each label, so that every layer file stays small beside the container.
void FillEveryLabel(TXQDesigner &page)
{
    for (int label = 1; label <= 10; ++label) {
        page.FollowShownLabel(label);
        page.DeleteAll();
        for (int i = 0; i < 20; ++i)
            AddText(page, QStringLiteral("라벨 %1 의 글상자 %2 - 저장 도중에 끝나는 문서").arg(label).arg(i), i % 5);
        ASSERT_TRUE(page.CurrentLabelToTempClipFile());
    }
}

// Answers every question with the given button and keeps what was shown.
struct Answering {
    ScriptedModalRunner runner;
    ScopedModalRunner scope{runner};
    explicit Answering(int answer = mrYes)
    {
        runner.onMessage = [answer](const MessageRequest &) { return answer; };
    }
};

} // namespace

// ---------------------------------------------------------------- layers

TEST(DesignFileLayers, MasterAndLabelFilesAndTheirFlags)
{
    TXQDesignDocument doc;
    TXQDesigner *page = LogoAndTextPage(doc);
    ASSERT_TRUE(page->CurrentLabelToTempClipFile()) << page->LastFileError().toStdString();
    EXPECT_EQ(Flagged(*page), (QVector<int>{0, 3}));
    EXPECT_TRUE(page->LayerFileName(0).endsWith(QStringLiteral("01_000.$$$")));
    EXPECT_TRUE(page->LayerFileName(3).endsWith(QStringLiteral("01_003.$$$")));
    EXPECT_EQ(FileBytes(page->LayerFileName(0)).left(2), Hex("A401"));
    EXPECT_EQ(page->mstrPageNo, page->LayerFileName(3));

    // Switching to label 1 and back shows the same objects, unmodified, no undo.
    page->SetModified(false);
    page->FollowShownLabel(1);
    ASSERT_TRUE(page->CurrentLabelFromTempClipFile(true, true));
    EXPECT_EQ(Captions(*page), QStringLiteral("#4"));
    page->FollowShownLabel(3);
    ASSERT_TRUE(page->CurrentLabelFromTempClipFile(true, true));
    EXPECT_EQ(Captions(*page), QStringLiteral("#4|셋째 라벨"));
    EXPECT_EQ(page->Objects()[0]->Layer(), 1);
    EXPECT_EQ(page->Objects()[1]->Layer(), 10001);
    EXPECT_FALSE(page->Modified());
    EXPECT_TRUE(page->Edits().UndoList().empty());

    // A label whose objects are all deleted loses its flag; its file stays.
    page->FreeObject(page->Objects()[1]);
    ASSERT_TRUE(page->CurrentLabelToTempClipFile());
    EXPECT_EQ(Flagged(*page), (QVector<int>{0}));
    EXPECT_TRUE(QFile::exists(page->LayerFileName(3)));
}

TEST(DesignFileLayers, GroupsOnALabelSurviveSwitching)
{
    TXQDesignDocument doc;
    TXQDesigner *page = doc.CreateXQDesigner(0, 420);
    page->ApplySheetRecord(SheetOf(A4Labels2x5()));
    TXQGraphic *a = AddShape(*page, otRect, 1, 1);
    TXQGraphic *b = AddShape(*page, otEllipse, 5, 5);
    page->AddSelectedObject(a);
    page->AddSelectedObject(b);
    page->BindGroup();
    ASSERT_TRUE(page->CurrentLabelToTempClipFile());
    ASSERT_TRUE(page->CurrentLabelFromTempClipFile(true, true));
    EXPECT_EQ(page->ObjectCount(), 2);
    ASSERT_EQ(page->Groups().Count(), 1);
    EXPECT_EQ(page->Groups().Item(0)->Count(), 2);
}

TEST(DesignFileLayers, MoveAndCopyALabel)
{
    for (bool copy : {false, true}) {
        TXQDesignDocument doc;
        TXQDesigner *page = doc.CreateXQDesigner(0, 420);
        page->ApplySheetRecord(SheetOf(A4Labels2x5()));
        page->FollowShownLabel(2);
        AddText(*page, QStringLiteral("둘"), 1);
        ASSERT_TRUE(page->CurrentLabelToTempClipFile());
        const QImage two = page->LabelImage(2);
        ASSERT_FALSE(two.isNull());
        page->SetModified(false);
        page->MoveLabel(2, 5, copy);
        EXPECT_EQ(page->LabelDesigned(2), copy);
        EXPECT_TRUE(page->LabelDesigned(5));
        EXPECT_TRUE(page->Modified());
        EXPECT_EQ(page->LabelImage(5), two);
        // A moved label leaves no picture behind on the slot it left.
        EXPECT_EQ(page->LabelImage(2).isNull(), !copy);
        EXPECT_EQ(FileBytes(page->LayerFileName(5)), FileBytes(page->LayerFileName(2)));
        // A label without objects moves nothing.
        page->SetModified(false);
        page->MoveLabel(7, 8, copy);
        EXPECT_FALSE(page->LabelDesigned(8));
        EXPECT_FALSE(page->Modified());
    }
}

TEST(DesignFileLayers, DamagedLayerFileLeavesLayerAndMarkAsTheyWere)
{
    TXQDesignDocument doc;
    TXQDesigner *page = LogoAndTextPage(doc);
    ASSERT_TRUE(page->CurrentLabelToTempClipFile());
    WriteAll(page->LayerFileName(3), FileBytes(page->LayerFileName(3)).left(30));
    page->SetModified(true);
    page->SetCurrentLayer(10001);
    EXPECT_FALSE(page->CurrentLabelFromTempClipFile(true, true));
    EXPECT_EQ(page->CurrentLayer(), 10001);
    EXPECT_TRUE(page->Modified());
}

// ---------------------------------------------------------------- thumbnails

TEST(DesignFileLayers, ThumbnailScaleSizeAndPixels)
{
    TXQDesignDocument doc;
    TXQDesigner *page = doc.CreateXQDesigner(0, 420);
    TSheetRecord rec = SheetOf(A4Labels2x5());
    rec.SheetInfo.SheetColor = 0x00FFFF; // yellow
    page->ApplySheetRecord(rec);
    page->PvSheetWidth = 213;
    page->PvSheetHeight = 300;
    // Asking the width leaves the scale; calculating keeps it.
    page->PrintSettings().LabelImageFactor = 3;
    EXPECT_EQ(std::as_const(*page).LabelImageWidth(), 212);
    EXPECT_EQ(page->PrintSettings().LabelImageFactor, 3.0L);
    EXPECT_EQ(page->CalcLabelImageFactor(), 212);
    EXPECT_EQ(page->PrintSettings().LabelImageFactor, 212.0L / 210);

    // A zero-sized sheet keeps the factor.
    TXQSheetInfo flat = rec.SheetInfo;
    flat.SheetHeight = 0;
    labeltest::PutSheetInfo(*page, flat);
    EXPECT_EQ(page->CalcLabelImageFactor(), -1);
    EXPECT_EQ(std::as_const(*page).LabelImageWidth(), -1);
    EXPECT_EQ(page->PrintSettings().LabelImageFactor, 212.0L / 210);
    page->ApplySheetRecord(rec);

    AddShape(*page, otRect, 0, 0); // black, 12 x 6 mm at the label's corner
    ASSERT_TRUE(page->CurrentLabelToTempClipFile());
    const QImage &thumb = page->LabelImage(1);
    const long double f = 212.0L / 210;
    ASSERT_EQ(thumb.width(), int(Round(page->LabelWidth() * f)));
    ASSERT_EQ(thumb.height(), int(Round(page->LabelHeight() * f)));
    EXPECT_EQ(thumb.pixel(3, 3) & 0xFFFFFF, 0x000000u);                   // the rectangle
    EXPECT_EQ(thumb.pixel(thumb.width() - 3, thumb.height() - 3) & 0xFFFFFF, 0xFFFF00u); // yellow sheet

    // Landscape: the label turned a quarter, the sizes swapped.
    page->SetPrinterOrientation(1);
    page->CurrentLabelToLabelImage();
    const QImage &turned = page->LabelImage(1);
    EXPECT_EQ(turned.width(), int(Round(page->LabelWidth() * f)));
    EXPECT_EQ(turned.height(), int(Round(page->LabelHeight() * f)));
    EXPECT_EQ(page->Sheet().WidthMM(), page->LabelHeight());

    // A data-bound page draws none.
    page->BindData({"DM_DATA", "members.mdb", 0, 0, {}});
    page->CurrentLabelToLabelImage();
    EXPECT_TRUE(page->LabelImage(1).isNull());
}

// ---------------------------------------------------------------- page streams and the container

TEST(DesignFileContainer, BytesOfAOnePageDocument)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("one.dgf"));
    TXQDesignDocument doc;
    LogoAndTextPage(doc);
    ASSERT_TRUE(doc.SaveToLumitraFile(path)) << doc.LastError().toStdString();
    const QByteArray bytes = FileBytes(path);
    EXPECT_EQ(bytes.left(29), QByteArray("Lumitra Plakato 7 Design File"));
    EXPECT_EQ(bytes.mid(29, 17), QByteArray(17, ' '));
    EXPECT_EQ(bytes.mid(46, 4), Hex("0D0A A401"));
    const int n = static_cast<uint8_t>(bytes[50]);
    EXPECT_EQ(bytes.mid(51, 3), Hex("000000"));
    EXPECT_EQ(bytes.mid(54 + n, 4), Hex("01000000"));
    EXPECT_EQ(bytes.mid(bytes.size() - 260, 4), Hex("00010000"));
    const QString index = QString::fromLatin1(bytes.right(256)).trimmed();
    const int pageLength = bytes.size() - 260 - (58 + n);
    EXPECT_EQ(index, QStringLiteral("%1,%2/").arg(58 + n).arg(pageLength));
    // The page: form 5, then the sheet, then entries 0 and 3.
    EXPECT_EQ(bytes[58 + n], char(5));

    // Written, read and written again: the same bytes.
    TXQDesignDocument back;
    ASSERT_TRUE(back.LoadFromLumitraFile(path)) << back.LastError().toStdString();
    ASSERT_EQ(back.PageCount(), 1);
    TXQDesigner *page = back.CurrentPage();
    EXPECT_EQ(Flagged(*page), (QVector<int>{0, 3}));
    EXPECT_FALSE(page->Modified());
    EXPECT_EQ(page->CurrentLabel(), 1);
    EXPECT_EQ(Captions(*page), QStringLiteral("#4"));
    EXPECT_FALSE(page->LabelImage(3).isNull());
    EXPECT_EQ(page->Sheet().CompName, QStringLiteral("루미트라"));
    EXPECT_EQ(back.mstrCurrentDGFFile, path);
    const QString again = dir.filePath(QStringLiteral("again.dgf"));
    ASSERT_TRUE(back.SaveToLumitraFile(again));
    EXPECT_EQ(FileBytes(again), bytes);
}

// A label of 6,000 characters at the largest size a file may give (1,638
// pt), wrapped by character and by word, automatically sized: a 13.5 KB file
// that took half a minute to open when each row measured the rest of the
// text. It opens, its rows each hold what fits, as many as its box shows,
// and it draws, in bounded time.
TEST(DesignFileContainer, LongTextsAtTheLargestSizeOpenInBoundedTime)
{
    for (const bool byWord : {false, true}) {
        SCOPED_TRACE(byWord ? "by word" : "by character");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("long.dgf"));
        const QString text = (byWord ? QStringLiteral("가 나 ") : QStringLiteral("가나다")).repeated(2000);
        {
            TXQDesignDocument doc;
            TXQDesigner *page = doc.CreateXQDesigner(0, 420);
            page->ApplySheetRecord(SheetOf(A4Labels2x5()));
            page->SetCurrentLayer(1);
            TXQLabel *t = AddText(*page, QStringLiteral("짧게"), 1);
            t->SetWordWrap(true);
            t->SetWordWrapGubun(byWord);
            t->SetFontSize(1638);
            t->SetCaption(text);
            ASSERT_TRUE(doc.SaveToLumitraFile(path)) << doc.LastError().toStdString();
        }
        EXPECT_LT(FileBytes(path).size(), 64 << 10);

        QElapsedTimer clock;
        clock.start();
        TXQDesignDocument back;
        ASSERT_TRUE(back.LoadFromLumitraFile(path)) << back.LastError().toStdString();
        TXQLabel *t = nullptr;
        for (TXQGraphic *o : back.CurrentPage()->Objects())
            if (auto *l = dynamic_cast<TXQLabel *>(o))
                t = l;
        ASSERT_NE(t, nullptr);
        ASSERT_EQ(t->Caption(), text);
        ASSERT_EQ(t->FontSize(), 1638);
        const QStringList rows = t->Rows();
        QImage img(400, 400, QImage::Format_ARGB32);
        TCanvas canvas(&img);
        t->Draw(canvas, 1);
        EXPECT_LT(clock.elapsed(), 15000);
        // One character a row at that size, from the start of the text and
        // only as far as the box shows.
        ASSERT_FALSE(rows.isEmpty());
        for (const QString &row : rows)
            EXPECT_EQ(row.size(), 1) << row.toStdString();
        EXPECT_TRUE(QString(text).remove(QLatin1Char(' ')).startsWith(rows.join(QString())));
        EXPECT_LT(rows.size(), 2000);
    }
}

TEST(DesignFileContainer, DataBoundPagesAndTenPages)
{
    QTemporaryDir dir;
    // One empty page bound to merge data: count 1000, form 1, sheet, A4 01.
    {
        TXQDesignDocument doc;
        TXQDesigner *page = doc.CreateXQDesigner(0, 420);
        TSheetRecord rec = SheetOf(A4Labels3x7());
        rec.Binding.CurrentMDBFile = QStringLiteral("주소록.db");
        page->ApplySheetRecord(rec);
        ASSERT_TRUE(page->UsedDB());
        const QString path = dir.filePath(QStringLiteral("bound.dgf"));
        ASSERT_TRUE(doc.SaveToLumitraFile(path));
        const QByteArray bytes = FileBytes(path);
        const int n = static_cast<uint8_t>(bytes[50]);
        EXPECT_EQ(bytes.mid(54 + n, 4), Hex("E8030000"));
        EXPECT_EQ(bytes[58 + n], char(1));
        EXPECT_EQ(bytes.mid(bytes.size() - 262, 2), Hex("A401"));
        TXQDesignDocument back;
        ASSERT_TRUE(back.LoadFromLumitraFile(path)) << back.LastError().toStdString();
        EXPECT_EQ(back.CurrentPage()->Binding().CurrentMDBFile, QStringLiteral("주소록.db"));
        EXPECT_EQ(back.CurrentPage()->ObjectCount(), 0);
        const QString again = dir.filePath(QStringLiteral("bound2.dgf"));
        ASSERT_TRUE(back.SaveToLumitraFile(again));
        EXPECT_EQ(FileBytes(again), bytes);

        // With objects and a group, read back from the container stream itself.
        TXQDesigner *p = back.CurrentPage();
        TXQGraphic *a = AddShape(*p, otRect, 1, 1);
        TXQGraphic *b = AddText(*p, QStringLiteral("이름"), 2);
        p->AddSelectedObject(a);
        p->AddSelectedObject(b);
        p->BindGroup();
        ASSERT_TRUE(back.SaveToLumitraFile(again));
        TXQDesignDocument third;
        ASSERT_TRUE(third.LoadFromLumitraFile(again));
        EXPECT_EQ(Captions(*third.CurrentPage()), QStringLiteral("#4|이름"));
        EXPECT_EQ(third.CurrentPage()->Groups().Count(), 1);
        const QString fourth = dir.filePath(QStringLiteral("bound4.dgf"));
        ASSERT_TRUE(third.SaveToLumitraFile(fourth));
        EXPECT_EQ(FileBytes(fourth), FileBytes(again));
    }
    // Ten pages, each with its own text on its own label; one of them bound.
    {
        TXQDesignDocument doc;
        for (int i = 0; i < 10; ++i) {
            TXQDesigner *page = doc.CreateXQDesigner(i, 420);
            TSheetRecord rec = SheetOf(A4Labels2x5());
            if (i == 4)
                rec.Binding.CurrentMDBFile = QStringLiteral("data.db");
            page->ApplySheetRecord(rec);
            page->FollowShownLabel(1 + i % 10);
            AddText(*page, QStringLiteral("페이지 %1").arg(i + 1), 2);
        }
        const QString path = dir.filePath(QStringLiteral("ten.dgf"));
        ASSERT_TRUE(doc.SaveToLumitraFile(path)) << doc.LastError().toStdString();
        const QByteArray bytes = FileBytes(path);
        const int n = static_cast<uint8_t>(bytes[50]);
        EXPECT_EQ(bytes.mid(54 + n, 4), Hex("0A000000"));
        TXQDesignDocument back;
        ASSERT_TRUE(back.LoadFromLumitraFile(path)) << back.LastError().toStdString();
        ASSERT_EQ(back.PageCount(), 10);
        EXPECT_TRUE(back.Page(4)->UsedDB());
        EXPECT_EQ(Captions(*back.Page(4)), QStringLiteral("페이지 5"));
        EXPECT_EQ(Flagged(*back.Page(7)), (QVector<int>{8}));
        const QString again = dir.filePath(QStringLiteral("ten2.dgf"));
        ASSERT_TRUE(back.SaveToLumitraFile(again));
        EXPECT_EQ(FileBytes(again), bytes);
    }
}

// Layers of an older container: a mixed-label page at 410 whose label 1 has
// no version word (written at 301) and label 2 the word 303.
TEST(DesignFileContainer, OlderLayersAreSavedAtTheCurrentVersion)
{
    QTemporaryDir dir;
    TXQDesignDocument maker;
    TXQDesigner *src = maker.CreateXQDesigner(0, 420);
    TSheetRecord rec = SheetOf(A4Labels2x5());
    rec.SheetInfo.MixLBLCnt = 2;
    TXQMixLBLInfo &m = rec.SheetInfo.MixLBLInfo;
    m.Style = QStringLiteral("0,0,");
    m.Left = QStringLiteral("10,110,");
    m.Top = QStringLiteral("10,10,");
    m.Height = QStringLiteral("50,50,");
    m.Width = QStringLiteral("80,80,");
    m.HRound = m.WRound = QStringLiteral("0,0,");
    m.HoleStyle = m.HoleLeft = m.HoleTop = m.HoleHeight = m.HoleWidth = m.HoleHRound = m.HoleWRound =
        QStringLiteral("0,0,");
    src->ApplySheetRecord(rec);
    AddShape(*src, otRect, 1, 1);
    QBuffer list;
    list.open(QIODevice::WriteOnly);
    src->SaveLayerToStream(list, -2);
    const QByteArray current = list.data();
    ASSERT_EQ(current.left(2), Hex("A401"));

    // The page stream by hand: form 5, the sheet at 410, labels 1 and 2.
    QBuffer page;
    page.open(QIODevice::WriteOnly);
    WriteByte(page, 5);
    TDgnWriteContext w;
    w.DgnRecordVer = 410;
    WriteSheetInfo(page, src->SheetRecord(), false, w);
    const QByteArray wordless = current.mid(2), word303 = Hex("2F01") + current.mid(2);
    WriteInt32(page, 1);
    WriteInt32(page, wordless.size());
    WriteBytes(page, wordless);
    WriteInt32(page, 2);
    WriteInt32(page, word303.size());
    WriteBytes(page, word303);
    const QString path = dir.filePath(QStringLiteral("old.dgf"));
    WriteAll(path, OnePageContainer410(page.data()));

    TXQDesignDocument doc;
    ASSERT_TRUE(doc.LoadFromLumitraFile(path)) << doc.LastError().toStdString();
    TXQDesigner *p = doc.CurrentPage();
    EXPECT_EQ(Flagged(*p), (QVector<int>{1, 2}));
    EXPECT_EQ(p->CurrentLabel(), 1);
    EXPECT_EQ(Captions(*p), QStringLiteral("#4"));
    // Both layer files hold current lists now.
    EXPECT_EQ(FileBytes(p->LayerFileName(1)), current);
    EXPECT_EQ(FileBytes(p->LayerFileName(2)), current);
    const QString saved = dir.filePath(QStringLiteral("new.dgf"));
    ASSERT_TRUE(doc.SaveToLumitraFile(saved));
    TXQDesignDocument again;
    ASSERT_TRUE(again.LoadFromLumitraFile(saved));
    EXPECT_EQ(again.CurrentPage()->CurrentLabel(), 1);
    EXPECT_EQ(Captions(*again.CurrentPage()), QStringLiteral("#4"));
    const QByteArray bytes = FileBytes(saved);
    EXPECT_EQ(bytes.mid(48, 2), Hex("A401"));
    EXPECT_EQ(bytes.count(current), 2);
}

TEST(DesignFileContainer, NewerVersionsAskAndHeadersAreChecked)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.dgf"));
    QByteArray bytes = SavedLogoAndText(path);
    QByteArray newer = bytes;
    newer[48] = char(0xA5); // 421
    const QString newerPath = dir.filePath(QStringLiteral("newer.dgf"));
    WriteAll(newerPath, newer);

    TXQDesignDocument doc;
    TXQDesigner *open = LogoAndTextPage(doc);
    open->SetModified(true);
    {
        Answering no(mrNo);
        EXPECT_FALSE(doc.LoadFromLumitraFile(newerPath));
        ASSERT_EQ(no.runner.messages.size(), 1);
        EXPECT_EQ(no.runner.messages[0].caption, QStringLiteral("질의"));
        EXPECT_TRUE(no.runner.messages[0].text.startsWith(QStringLiteral("해당 디자인파일은 더 최신의")));
        EXPECT_EQ(doc.CurrentPage(), open);
        EXPECT_FALSE(open->Modified());
        EXPECT_EQ(Captions(*open), QStringLiteral("#4|셋째 라벨"));
    }
    {
        Answering yes(mrYes);
        EXPECT_TRUE(doc.LoadFromLumitraFile(newerPath));
        EXPECT_NE(doc.CurrentPage(), open);
    }
    // The maker word in small letters passes the first check.
    QByteArray lower = bytes;
    lower.replace(0, 7, "lumitra");
    WriteAll(path, lower);
    EXPECT_TRUE(doc.LoadFromLumitraFile(path)) << doc.LastError().toStdString();
    // Anything else is no design file: text 4, caption 5.
    QByteArray other = bytes;
    other.replace(0, 7, "LUMINOX");
    WriteAll(path, other);
    Answering ok;
    TXQDesigner *before = doc.CurrentPage();
    EXPECT_FALSE(doc.LoadFromLumitraFile(path));
    ASSERT_EQ(ok.runner.messages.size(), 1);
    EXPECT_EQ(ok.runner.messages[0].text, QStringLiteral("Lumitra 디자인 파일이 아닙니다."));
    EXPECT_EQ(ok.runner.messages[0].caption, QStringLiteral("안내"));
    EXPECT_EQ(doc.CurrentPage(), before);
}

TEST(DesignFileContainer, ParsingTheIndex)
{
    QVector<qint64> off, len;
    EXPECT_TRUE(TXQDesignDocument::ParseContainerIndex(QStringLiteral(" 58,100/158,7/   "), 2, off, len));
    EXPECT_EQ(off, (QVector<qint64>{58, 158}));
    EXPECT_EQ(len, (QVector<qint64>{100, 7}));
    EXPECT_FALSE(TXQDesignDocument::ParseContainerIndex(QStringLiteral("58,100/"), 2, off, len));
    EXPECT_FALSE(TXQDesignDocument::ParseContainerIndex(QStringLiteral("58;100/"), 1, off, len));
    EXPECT_FALSE(TXQDesignDocument::ParseContainerIndex(QStringLiteral("58,-1/"), 1, off, len));
    EXPECT_FALSE(TXQDesignDocument::ParseContainerIndex(QStringLiteral("x,1/"), 1, off, len));
}

// Every cut of a small container, and the hostile values of the table: no
// load, a message, and the open document as it was.
TEST(DesignFileContainer, DamagedFilesLeaveTheOpenDocument)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("small.dgf"));
    const QByteArray good = SavedLogoAndText(path);
    const int n = static_cast<uint8_t>(good[50]);
    const int countAt = 54 + n, pageAt = 58 + n;

    TXQDesignDocument doc;
    TXQDesigner *open = LogoAndTextPage(doc);
    open->SetModified(true);
    const QString bad = dir.filePath(QStringLiteral("bad.dgf"));
    Answering ok;
    auto refused = [&](const QByteArray &bytes) {
        WriteAll(bad, bytes);
        ok.runner.messages.clear();
        const bool loaded = doc.LoadFromLumitraFile(bad);
        if (loaded)
            return false;
        EXPECT_EQ(ok.runner.messages.size(), 1);
        // The user reads the Korean message alone; the cause is kept for a log.
        const QString shown = ok.runner.messages.value(0).text;
        EXPECT_TRUE(shown == QStringLiteral("디자인 파일이 손상되어 열 수 없습니다.")
                    || shown == QStringLiteral("Lumitra 디자인 파일이 아닙니다.")
                    || shown == QStringLiteral("페이지가 10개를 넘어 디자인 파일을 열 수 없습니다."))
            << shown.toStdString();
        EXPECT_FALSE(doc.LastError().isEmpty());
        EXPECT_EQ(doc.CurrentPage(), open);
        EXPECT_EQ(doc.PageCount(), 1);
        EXPECT_TRUE(open->Modified());
        EXPECT_EQ(Captions(*open), QStringLiteral("#4|셋째 라벨"));
        return true;
    };
    auto patched = [&](int at, const QByteArray &with) {
        QByteArray b = good;
        b.replace(at, with.size(), with);
        return b;
    };
    struct Case {
        const char *what;
        QByteArray bytes;
    };
    const QString index = QString::fromLatin1(good.right(256));
    auto withIndex = [&](const QString &text) { return good.left(good.size() - 256) + text.leftJustified(256).toLatin1(); };
    const Case cases[] = {
        {"under 318 bytes", good.left(317)},
        {"page count 0", patched(countAt, Hex("00000000"))},
        {"page count 11", patched(countAt, Hex("0B000000"))},
        {"page count -1", patched(countAt, Hex("FFFFFFFF"))},
        {"index without slash", withIndex(QStringLiteral("58,100"))},
        {"index of words", withIndex(QStringLiteral("a,b/"))},
        {"negative length", withIndex(QStringLiteral("%1,-5/").arg(pageAt))},
        {"length past the end", withIndex(QStringLiteral("%1,%2/").arg(pageAt).arg(good.size()))},
        {"unknown form byte", patched(pageAt, Hex("09"))},
        {"program version count huge", patched(50, Hex("FFFFFF7F"))},
        {"program version count negative", patched(50, Hex("FEFFFFFF"))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(refused(c.bytes));
    }
    // A label number outside 0..500: the first entry's label is after the sheet.
    {
        QBuffer probe;
        probe.open(QIODevice::WriteOnly);
        WriteSheetInfo(probe, open->SheetRecord(), false, TDgnWriteContext());
        const int entryAt = pageAt + 1 + int(probe.data().size());
        EXPECT_TRUE(refused(patched(entryAt, Hex("F5010000")))) << "label 501";
        EXPECT_TRUE(refused(patched(entryAt, Hex("FFFFFFFF")))) << "label -1";
        EXPECT_TRUE(refused(patched(entryAt + 4, Hex("FFFFFF7F")))) << "layer length huge";
    }
    // Every cut: refused, or (cuts inside the index padding) loaded whole.
    for (int cut = 0; cut < good.size(); ++cut)
        EXPECT_TRUE(refused(good.left(cut))) << cut;
    // Seeded overwrites: loaded or refused, never half.
    std::mt19937 rng(26);
    for (int i = 0; i < 400; ++i) {
        QByteArray b = good;
        const int at = pageAt + static_cast<int>(rng() % (good.size() - 260 - pageAt));
        b[at] = static_cast<char>(rng());
        WriteAll(bad, b);
        ok.runner.messages.clear();
        if (doc.LoadFromLumitraFile(bad)) {
            // Something else loaded: start again from the open document.
            doc.Close();
            open = LogoAndTextPage(doc);
            open->SetModified(true);
            continue;
        }
        ASSERT_EQ(doc.CurrentPage(), open);
        ASSERT_EQ(Captions(*open), QStringLiteral("#4|셋째 라벨"));
    }
}

// After a load the layers reach their files whenever someone asks for a
// layer file's name, with the bytes the container held; what happens to the
// file afterwards is what the page sees.
TEST(DesignFileContainer, LoadedLayersReachTheirFilesWhenAsked)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("layers.dgf"));
    QByteArray master, three;
    {
        TXQDesignDocument doc;
        TXQDesigner *page = LogoAndTextPage(doc);
        ASSERT_TRUE(doc.SaveToLumitraFile(path));
        master = FileBytes(page->LayerFileName(0));
        three = FileBytes(page->LayerFileName(3));
    }
    const QByteArray saved = FileBytes(path);
    ASSERT_FALSE(master.isEmpty());
    ASSERT_FALSE(three.isEmpty());

    enum Save { Fails, SameBytes, OtherBytes };
    struct Case {
        const char *name;
        std::function<void(TXQDesigner &)> act;
        Save save;
        const char *shown; // the objects label 3 shows; null when it cannot be shown
    };
    const Case cases[] = {
        {"untouched", [](TXQDesigner &) {}, SameBytes, "#4|셋째 라벨"},
        {"files read",
         [&](TXQDesigner &p) {
             EXPECT_EQ(FileBytes(p.LayerFileName(0)), master);
             EXPECT_EQ(FileBytes(p.LayerFileName(3)), three);
             // Asking again leaves a file that is there alone.
             WriteAll(p.LayerFileName(3), three);
             EXPECT_EQ(FileBytes(p.LayerFileName(3)), three);
         },
         SameBytes, "#4|셋째 라벨"},
        {"file deleted", [](TXQDesigner &p) { ASSERT_TRUE(QFile::remove(p.LayerFileName(3))); }, Fails, "#4"},
        {"file cut", [&](TXQDesigner &p) { WriteAll(p.LayerFileName(3), three.left(30)); }, OtherBytes, nullptr},
        {"folder moved", [](TXQDesigner &p) { p.SetTempDir(p.TempDir() + QStringLiteral("gone/")); }, Fails, ""},
    };
    Answering ok;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TXQDesignDocument doc;
        ASSERT_TRUE(doc.LoadFromLumitraFile(path));
        TXQDesigner &page = *doc.CurrentPage();
        c.act(page);
        const QString again = dir.filePath(QStringLiteral("again.dgf"));
        QFile::remove(again);
        EXPECT_EQ(doc.SaveToLumitraFile(again), c.save != Fails);
        if (c.save == SameBytes) {
            EXPECT_EQ(FileBytes(again), saved);
        } else if (c.save == OtherBytes) {
            EXPECT_NE(FileBytes(again), saved);
        }
        page.FollowShownLabel(3);
        EXPECT_EQ(page.CurrentLabelFromTempClipFile(true, true), c.shown != nullptr);
        if (c.shown) {
            EXPECT_EQ(Captions(page), QString::fromUtf8(c.shown));
        }
    }
}

// Pages replaced by a load, pages of a load that failed and pages closed
// take their temporary folders with them.
TEST(DesignFileContainer, ReplacedPagesTakeTheirFoldersAlong)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("two.dgf"));
    {
        TXQDesignDocument doc;
        LogoAndTextPage(doc, 0);
        LogoAndTextPage(doc, 1);
        ASSERT_TRUE(doc.SaveToLumitraFile(path));
    }
    TXQDesignDocument doc;
    auto folders = [&] {
        QStringList names = QDir(doc.XQTempDir()).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
        names.sort();
        return names;
    };
    auto pageFolders = [&] {
        QStringList names;
        for (int i = 0; i < doc.PageCount(); ++i)
            names << QDir(doc.Page(i)->TempDir()).dirName();
        names.sort();
        return names;
    };
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(doc.LoadFromLumitraFile(path));
        ASSERT_EQ(doc.PageCount(), 2);
        // Folders holding files go as well as empty ones.
        for (int i = 0; i < 2; ++i)
            ASSERT_TRUE(QFile::exists(doc.Page(i)->LayerFileName(3)));
        EXPECT_EQ(folders(), pageFolders());
    }

    // The second page's form byte damaged: the first page was built before
    // the read failed, and leaves nothing behind.
    QByteArray bytes = FileBytes(path);
    QVector<qint64> offsets, lengths;
    const int n = static_cast<uint8_t>(bytes[50]);
    ASSERT_TRUE(TXQDesignDocument::ParseContainerIndex(QString::fromLatin1(bytes.right(256)), 2, offsets, lengths));
    bytes[static_cast<int>(58 + n + lengths[0])] = char(0x77);
    const QString bad = dir.filePath(QStringLiteral("bad.dgf"));
    WriteAll(bad, bytes);
    Answering ok;
    const QStringList before = folders();
    EXPECT_FALSE(doc.LoadFromLumitraFile(bad));
    EXPECT_EQ(ok.runner.messages.size(), 1);
    EXPECT_EQ(folders(), before);

    doc.Close();
    EXPECT_TRUE(folders().isEmpty());
}

TEST(DesignFileContainer, FailedSavesLeaveTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("keep.dgf"));
    TXQDesignDocument doc;
    TXQDesigner *page = LogoAndTextPage(doc);
    ASSERT_TRUE(doc.SaveToLumitraFile(path));
    const QByteArray before = FileBytes(path);
    Answering ok;

    // A flagged label whose layer file went missing fails the save.
    page->FollowShownLabel(1);
    ASSERT_TRUE(page->CurrentLabelFromTempClipFile(true, true));
    ASSERT_TRUE(page->TakeLabel(3, QByteArray("layer"), QImage()));
    QFile::remove(page->LayerFileName(3));
    AddShape(*page, otEllipse, 2, 2);
    EXPECT_FALSE(doc.SaveToLumitraFile(path));
    EXPECT_EQ(ok.runner.messages.size(), 1);
    EXPECT_EQ(FileBytes(path), before);

    // An unwritable folder.
    page->EmptyLabel(3);
    EXPECT_FALSE(doc.SaveToLumitraFile(dir.filePath(QStringLiteral("none/x.dgf"))));
    // A folder that is not writable leaves the file there untouched.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
    if (!QFileInfo(dir.path()).isWritable()) {
        EXPECT_FALSE(doc.SaveToLumitraFile(path));
        EXPECT_EQ(FileBytes(path), before);
    }
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_TRUE(doc.SaveToLumitraFile(path));
    EXPECT_NE(FileBytes(path), before);
}

// A device that takes only the first k bytes: the save says so and the file
// already there keeps every byte and still opens.
TEST(DesignFileContainer, DeviceFailingPartWayLeavesTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("keep.dgf"));
    TXQDesignDocument doc;
    TXQDesigner *page = LogoAndTextPage(doc);
    ASSERT_TRUE(doc.SaveToLumitraFile(path));
    const QByteArray before = FileBytes(path);
    FillEveryLabel(*page);
    const QString probe = dir.filePath(QStringLiteral("probe.dgf"));
    ASSERT_TRUE(doc.SaveToLumitraFile(probe));
    const qint64 size = QFileInfo(probe).size();
    ASSERT_GT(size, 20000);
    Answering ok;
    for (qint64 k : {qint64(0), qint64(1), qint64(48), size / 3, size / 2, size - 1}) {
        SCOPED_TRACE(k);
        ok.runner.messages.clear();
        {
            ScopedFileSizeLimit limit(static_cast<rlim_t>(k));
            EXPECT_FALSE(doc.SaveToLumitraFile(path));
        }
        EXPECT_EQ(ok.runner.messages.size(), 1);
        EXPECT_EQ(FileBytes(path), before);
    }
    TXQDesignDocument reopened;
    ASSERT_TRUE(reopened.LoadFromLumitraFile(path));
    EXPECT_EQ(Captions(*reopened.CurrentPage()), QStringLiteral("#4"));
}

// Run by the test below in a child process: saves a large document over the
// file the environment names, with files limited to a size; the write that
// reaches the limit ends the process with SIGKILL, in the middle of the save.
TEST(DesignFileContainer, DISABLED_ChildKilledWhileSaving)
{
    const QString path = qEnvironmentVariable("PLAKATO_KILLED_SAVE_TARGET");
    const qint64 k = qEnvironmentVariable("PLAKATO_KILLED_SAVE_LIMIT").toLongLong();
    ASSERT_FALSE(path.isEmpty());
    ASSERT_GT(k, 0);
    TXQDesignDocument doc;
    FillEveryLabel(*LogoAndTextPage(doc));
    signal(SIGXFSZ, [](int) { raise(SIGKILL); });
    rlimit r{};
    getrlimit(RLIMIT_FSIZE, &r);
    r.rlim_cur = static_cast<rlim_t>(k);
    setrlimit(RLIMIT_FSIZE, &r);
    std::printf("saving\n");
    std::fflush(stdout);
    doc.SaveToLumitraFile(path);
    ADD_FAILURE() << "the save ran to its end";
}

TEST(DesignFileContainer, SaveKilledMidWriteLeavesTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("keep.dgf"));
    TXQDesignDocument doc;
    LogoAndTextPage(doc);
    ASSERT_TRUE(doc.SaveToLumitraFile(path));
    const QByteArray before = FileBytes(path);
    qint64 size = 0;
    {
        TXQDesignDocument big;
        FillEveryLabel(*LogoAndTextPage(big));
        const QString probe = dir.filePath(QStringLiteral("probe.dgf"));
        ASSERT_TRUE(big.SaveToLumitraFile(probe));
        size = QFileInfo(probe).size();
        QFile::remove(probe);
    }
    const QString scratch = dir.filePath(QStringLiteral("tmp"));
    ASSERT_TRUE(QDir().mkpath(scratch));
    for (qint64 k : {size / 3, size / 2, size - 1}) {
        SCOPED_TRACE(k);
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PLAKATO_KILLED_SAVE_TARGET"), path);
        env.insert(QStringLiteral("PLAKATO_KILLED_SAVE_LIMIT"), QString::number(k));
        // The child's page folders are left behind by the kill: keep them here.
        env.insert(QStringLiteral("TMPDIR"), scratch);
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_also_run_disabled_tests"),
                     QStringLiteral("--gtest_filter=DesignFileContainer.DISABLED_ChildKilledWhileSaving")});
        ASSERT_TRUE(child.waitForFinished(120000));
        const QByteArray output = child.readAll();
        EXPECT_TRUE(output.contains("saving")) << output.toStdString();
        EXPECT_EQ(child.exitStatus(), QProcess::CrashExit) << output.toStdString();
        EXPECT_EQ(FileBytes(path), before);
        TXQDesignDocument reopened;
        ASSERT_TRUE(reopened.LoadFromLumitraFile(path));
        EXPECT_EQ(Captions(*reopened.CurrentPage()), QStringLiteral("#4"));
    }
}

TEST(DesignFileContainer, PageStreamsFireTheirEventOnceAndClearTheMark)
{
    TXQDesignDocument doc;
    TXQDesigner *page = LogoAndTextPage(doc);
    int fired = 0;
    page->AfterLoadFromFile = [&](TXQDesigner *) { ++fired; };
    QBuffer empty;
    empty.open(QIODevice::ReadOnly);
    page->SetModified(true);
    EXPECT_FALSE(page->LoadFromXQStream(empty, 420));
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(page->Modified());
    EXPECT_EQ(page->ObjectCount(), 0);
}

// ---------------------------------------------------------------- the check before an open

TEST(DesignFileHead, KindAndVersionFromTheHead)
{
    const QByteArray mark = DesignContainerMark();
    const QByteArray container = mark.leftJustified(46, ' ') + "\r\n" + Hex("A401");
    const struct {
        QByteArray head;
        TDesignFileKind kind;
        int version;
    } rows[] = {
        {container, TDesignFileKind::Container, 420},
        {container.left(49), TDesignFileKind::Container, -1},
        {QByteArray("lumitra Plakato 7 Design File").leftJustified(48, ' ') + Hex("A501"), TDesignFileKind::Page, 421},
        {QByteArray("Lumitra Plakato 7 Design FileX").leftJustified(48, ' ') + Hex("A401"), TDesignFileKind::Page, 420},
        {"LUMITRA", TDesignFileKind::Page, -1},
        {QByteArray("LUMITRA PLAKATO 6 DESIGN FILE").leftJustified(48, ' ') + Hex("DE00"), TDesignFileKind::Previous, 222},
        {"Lumitra Plakato 6 design file", TDesignFileKind::Previous, -1},
        {"LumitraPlakato 5.0 Design File", TDesignFileKind::Oldest, -1},
        {"Lumitr", TDesignFileKind::NotDesign, -1},
        {" Lumitra", TDesignFileKind::NotDesign, -1},
        {"", TDesignFileKind::NotDesign, -1},
        {QByteArray("PK\x03\x04", 4), TDesignFileKind::NotDesign, -1},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.head.toStdString());
        const TDesignFileHead h = ReadDesignFileHead(r.head);
        EXPECT_EQ(h.Kind, r.kind);
        EXPECT_EQ(h.Version, r.version);
    }
    EXPECT_EQ(mark, QByteArray("Lumitra Plakato 7 Design File   "));
    // Read as a whole container: the mark, or a current file named ".dgf".
    const TDesignFileHead page{TDesignFileKind::Page, 420}, withMark{TDesignFileKind::Container, 420},
        previous{TDesignFileKind::Previous, 222};
    EXPECT_TRUE(ReadsAsContainer(withMark, "a.dgt"));
    EXPECT_TRUE(ReadsAsContainer(withMark, "a.dgn"));
    EXPECT_TRUE(ReadsAsContainer(page, "a.DGF"));
    EXPECT_FALSE(ReadsAsContainer(page, "a.dgt"));
    EXPECT_FALSE(ReadsAsContainer(previous, "a.dgf"));
}

// The whole file is read apart from every open page: a container cut
// anywhere, a newer container or older file answered No or Yes, a damaged
// page file. One message each, in Korean alone; a file that passes asks its
// version question once, and the read that follows asks none.
TEST(DesignFileHead, TheCheckReadsTheWholeFileAndAsksOnce)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.dgf"));
    const QByteArray good = SavedLogoAndText(path);
    QByteArray newer = good;
    newer[48] = char(0xA5); // 421
    Old6Writer previous(231);
    previous.FileHead(1);
    previous.Sheet(SheetOf(A4Labels3x7()));
    previous.Word(222);
    previous.Tag(otLabel);
    previous.LabelRecord(QStringLiteral("이전것"));
    Old6Writer current6(222);
    current6.FileHead(1);
    current6.Sheet(SheetOf(A4Labels3x7()));
    const QString damaged = QStringLiteral("디자인 파일이 손상되어 열 수 없습니다.");
    const QString notDesign = QStringLiteral("Lumitra 디자인 파일이 아닙니다.");
    // Past a bound the program keeps, a design is no damaged file: the
    // message says which bound.
    QByteArray elevenPages = good;
    elevenPages.replace(54 + static_cast<uint8_t>(good[50]), 4, Hex("0B000000"));
    const QByteArray serialPastBound = [&] {
        TXQDesignDocument doc;
        TXQDesigner *page = LogoAndTextPage(doc);
        page->SetCurrentLayer(1); // the master layer, read with any label shown
        auto *serial = static_cast<TXQFxLabel *>(AddShape(*page, otFxLabel, 20, 3));
        serial->SetTokenStr(QStringLiteral("{SERIALNO}").repeated(MaxSerialCaptionLength / MaxSerialNumberWidth)
                            + QString(MaxSerialCaptionLength % MaxSerialNumberWidth + 1, QLatin1Char('x')));
        serial->SetNumberWidth(MaxSerialNumberWidth);
        const QString serialPath = dir.filePath(QStringLiteral("serial.dgf"));
        EXPECT_TRUE(doc.SaveToLumitraFile(serialPath)) << doc.LastError().toStdString();
        return FileBytes(serialPath);
    }();
    const struct {
        const char *what, *name;
        QByteArray bytes;
        int answer;
        bool ok;
        QString message; // empty: the version question
    } rows[] = {
        {"eleven pages", "a.dgf", elevenPages, mrYes, false,
         QStringLiteral("페이지가 10개를 넘어 디자인 파일을 열 수 없습니다.")},
        {"a serial text past its bound", "a.dgf", serialPastBound, mrYes, false,
         QStringLiteral("일련번호 텍스트가 1638007자를 넘어 디자인 파일을 열 수 없습니다.")},
        {"whole", "a.dgf", good, mrYes, true, {}},
        {"cut in the index", "a.dgf", good.left(good.size() - 10), mrYes, false, damaged},
        {"cut in the page", "a.dgf", good.left(good.size() / 2), mrYes, false, damaged},
        {"cut in the header", "a.dgf", good.left(20), mrYes, false, damaged},
        {"newer, No", "a.dgf", newer, mrNo, false, {}},
        {"newer, Yes", "a.dgf", newer, mrYes, true, {}},
        {"newer template, No", "a.dgt", newer, mrNo, false, {}},
        {"previous newer, No", "p.dgn", previous.Bytes(), mrNo, false, {}},
        {"previous newer, Yes", "p.dgn", previous.Bytes(), mrYes, true, {}},
        {"previous cut", "p.dgn", current6.Bytes().left(60), mrYes, false, damaged},
        {"page cut", "p.dgn", QByteArray("Lumitra page").leftJustified(48, ' ') + Hex("A40101"), mrYes, false, damaged},
        {"no design", "n.dgf", "a shopping list", mrYes, false, notDesign},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        const QString file = dir.filePath(QString::fromLatin1(r.name));
        WriteAll(file, r.bytes);
        Answering answering(r.answer);
        const TDesignFileCheck check = CheckDesignFile(file, nullptr);
        EXPECT_EQ(check.Ok, r.ok) << check.Error.toStdString();
        const bool asks = r.message.isEmpty() && r.bytes != good;
        ASSERT_EQ(answering.runner.messages.size(), r.ok && !asks ? 0 : 1);
        if (!answering.runner.messages.isEmpty()) {
            const MessageRequest &m = answering.runner.messages[0];
            if (asks)
                EXPECT_EQ(m.buttons, TMsgButtons::YesNo);
            else
                EXPECT_EQ(m.text, r.message);
        }
        if (!check.Ok) {
            EXPECT_FALSE(check.Read);
            continue;
        }
        // What the check read is the document: its pages, as they were read.
        EXPECT_EQ(check.Size, r.bytes.size());
        ASSERT_TRUE(check.Read);
        EXPECT_GE(check.Read->PageCount(), 1);
        EXPECT_TRUE(answering.runner.messages.size() <= 1);
    }
}

// The first page of a design checked for a slot of a document is read into
// a page that document made for the slot: its label layers, held in memory
// or already written, lie in the document's folder under the slot's number
// from the start and outlive the check, and the document saves the bytes
// the page was read from. Each page works in a folder of its own, which
// goes with it alone.
TEST(DesignFileHead, APageCheckedForASlotIsTheTakingDocumentsFromTheStart)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("two.dgf"));
    const QString one = dir.filePath(QStringLiteral("one.dgf"));
    {
        TXQDesignDocument doc;
        LogoAndTextPage(doc, 0);
        ASSERT_TRUE(doc.SaveToLumitraFile(one));
        LogoAndTextPage(doc, 1);
        ASSERT_TRUE(doc.SaveToLumitraFile(path));
    }
    const QByteArray saved = FileBytes(one);
    for (const bool written : {false, true})
        for (const int slot : {0, 2}) {
            SCOPED_TRACE(testing::Message() << (written ? "layers written" : "layers held") << ", page " << slot + 1);
            TXQDesignDocument taker;
            for (int i = 0; i < slot; ++i)
                taker.CreateXQDesigner(i, kCurrentDgnRecordVer);
            TDesignFileCheck check = CheckDesignFileForPage(path, nullptr, taker, slot);
            ASSERT_TRUE(check.Ok && check.Page);
            EXPECT_EQ(check.Read, nullptr);
            TXQDesigner *read = check.Page.get();
            if (written) {
                ASSERT_TRUE(QFile::exists(read->LayerFileName(3)));
            }
            std::unique_ptr<TXQDesigner> replaced;
            ASSERT_EQ(taker.TakeReadPage(check.Page, slot, replaced), read);
            EXPECT_EQ(replaced, nullptr);
            check = TDesignFileCheck();
            EXPECT_EQ(taker.PageCount(), slot + 1);
            EXPECT_EQ(taker.CurrentPage(), read);
            const QFileInfo layer(read->LayerFileName(3));
            EXPECT_TRUE(layer.exists());
            EXPECT_TRUE(layer.absoluteFilePath().startsWith(taker.XQTempDir()));
            EXPECT_TRUE(layer.fileName().startsWith(PageNumberText(slot) + QLatin1Char('_')));
            // The other pages go, and the one taken still reads its labels
            // and saves the bytes it was read from.
            for (int i = 0; i < slot; ++i) {
                EXPECT_NE(QDir::cleanPath(taker.Page(i)->TempDir()).toStdString(),
                          QDir::cleanPath(read->TempDir()).toStdString());
                taker.RemovePage(i);
            }
            const QString again = dir.filePath(QStringLiteral("again.dgf"));
            QFile::remove(again);
            ASSERT_TRUE(taker.SaveToLumitraFile(again)) << taker.LastError().toStdString();
            EXPECT_EQ(FileBytes(again), saved);
            read->FollowShownLabel(3);
            ASSERT_TRUE(read->CurrentLabelFromTempClipFile(true, true));
            EXPECT_EQ(Captions(*read), QStringLiteral("#4|셋째 라벨"));
        }
}
