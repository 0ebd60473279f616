// A downloaded sample opened on the real main window through its sheet link:
// the file's objects become the new, unnamed document.
#include "DgnPrimitives.h"
#include "MainDocument.h"
#include "MainSheetCommands.h"
#include "ModalRunner.h"
#include "SampleDesign.h"
#include "XQDesigner.h"
#include "app_test_helpers.h"
#include "dialog_ok.h"
#include "frm_Main.h"
#include "frm_SelectSheet.h"
#include "older_container.h"
#include "BinaryStream.h"
#include "DataModule.h"
#include "XQDesignDocument.h"
#include "XQEditService.h"
#include "XQSheet.h"
#include "XQDPvSheet.h"
#include "test_support.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

int PagesInUse(const Tfrm_Main &w)
{
    int n = 0;
    for (int i = 0; i < w.Doc().mnDesignerCnt; ++i)
        n += w.Doc().xqChkArray[i] && w.Doc().xqDesigner[i] ? 1 : 0;
    return n;
}

} // namespace

TEST(SampleApply, SampleBecomesTheNewUnnamedDocument)
{
    ScopedTestHome home;
    ScriptedModalRunner runner;
    ScopedModalRunner scope{runner};
    QTemporaryDir files;
    const QString sample = files.filePath("sample.dgf");
    runner.onDialog = testsupport::FileDialogsChoose(sample);
    Tfrm_Main w;
    w.InstallSheetDialog([] { return int(mrOk); },
                         [](TXQDesigner *d) {
                             TSheetRecord r;
                             r.SheetInfo.SheetCode = QStringLiteral("A4");
                             r.SheetInfo.SheetWidth = 210;
                             r.SheetInfo.SheetHeight = 297;
                             r.SheetInfo.LabelRows = 2;
                             r.SheetInfo.LabelCols = 5;
                             d->PutSheet(r, 1);
                         });
    w.resize(1000, 700);
    w.show();
    w.Commands().Execute("FileNewCmd", w.Action("FileNewCmd"));
    w.Commands().Execute("XQRectCmd", w.Action("XQRectCmd"));
    w.Commands().Execute("XQCircleCmd", w.Action("XQCircleCmd"));
    ASSERT_EQ(w.CurrentDesigner()->ObjectCount(), 2);
    ASSERT_TRUE(w.FileSaveAsCmdExecute(&w));
    ASSERT_TRUE(QFile::exists(sample));
    w.Commands().Execute("XQRectCmd", w.Action("XQRectCmd"));
    ASSERT_EQ(w.CurrentDesigner()->ObjectCount(), 3);

    TMainSheetLink link(w);
    // The open document has unsaved changes: cancelling the question keeps it.
    runner.onMessage = [](const MessageRequest &) { return int(mrCancel); };
    EXPECT_FALSE(ApplySampleDesign(link, nullptr, sample));
    EXPECT_EQ(w.Doc().mstrCurrentDGFFile, sample);
    EXPECT_EQ(w.CurrentDesigner()->ObjectCount(), 3);

    runner.onMessage = [](const MessageRequest &m) { return m.buttons == TMsgButtons::OK ? int(mrOk) : int(mrNo); };
    ASSERT_TRUE(ApplySampleDesign(link, nullptr, sample));
    EXPECT_EQ(w.Doc().mstrCurrentDGFFile, link.XQDesignDir() + "새 디자인.dgf");
    ASSERT_NE(w.CurrentDesigner(), nullptr);
    EXPECT_EQ(w.CurrentDesigner()->ObjectCount(), 2);
    EXPECT_EQ(PagesInUse(w), 1);
    EXPECT_TRUE(w.Flag_Sample);
    EXPECT_FALSE(w.AnyPageModified());

    // A file that is no design, or a design cut short: refused with the
    // readers' message before anything of the open document changes, even
    // with the save question answered No.
    w.CurrentDesigner()->SetModified(true);
    const QByteArray good = testsupport::ReadAll(sample);
    const struct {
        QByteArray bytes;
        QString message;
    } bad[] = {{"not a design", QStringLiteral("Lumitra 디자인 파일이 아닙니다.")},
               {good.left(good.size() - 300), QStringLiteral("디자인 파일이 손상되어 열 수 없습니다.")}};
    for (const auto &b : bad) {
        const QString file = files.filePath("bad.dgf");
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(b.bytes);
        f.close();
        runner.messages.clear();
        EXPECT_FALSE(ApplySampleDesign(link, nullptr, file));
        ASSERT_EQ(runner.messages.size(), 1);
        EXPECT_EQ(runner.messages[0].text, b.message);
        EXPECT_TRUE(w.DocumentOpen());
        EXPECT_EQ(w.CurrentDesigner()->ObjectCount(), 2);
        EXPECT_TRUE(w.AnyPageModified());
    }
}

namespace {

// A one-page container of the generation before the current one (record
// version 410): a mixed-label page whose label 1 holds the page's objects in
// a list without its own version word.
QByteArray OlderMixedContainer(TXQDesigner &src)
{
    QBuffer list;
    list.open(QIODevice::WriteOnly);
    src.SaveLayerToStream(list, -2);
    const QByteArray objects = list.data().mid(2);
    QBuffer page;
    page.open(QIODevice::WriteOnly);
    WriteByte(page, 5);
    TDgnWriteContext ctx;
    ctx.DgnRecordVer = 410;
    WriteSheetInfo(page, src.SheetRecord(), false, ctx);
    WriteInt32(page, 1);
    WriteInt32(page, objects.size());
    WriteBytes(page, objects);
    return OnePageContainer410(page.data());
}

QString ObjectKinds(const TXQDesigner &page)
{
    QStringList kinds;
    for (TXQGraphic *o : page.Objects())
        kinds << QString::number(int(o->ObjectType()));
    return kinds.join(QLatin1Char(','));
}

} // namespace

// A mixed product's sample written by the previous generation: the main
// window converts it to the current format through its document, opens the
// converted copy as the only page, without undo steps, and marks the sample.
TEST(SampleApply, OlderMixedSampleIsConvertedAndOpensAsTheOnlyPage)
{
    ScopedTestHome home;
    ScriptedModalRunner runner;
    ScopedModalRunner scope{runner};
    QStringList messages;
    runner.onMessage = [&](const MessageRequest &m) {
        messages << m.text;
        return m.buttons == TMsgButtons::OK ? int(mrOk) : int(mrNo);
    };
    QTemporaryDir base;
    ASSERT_TRUE(QFile::copy(QFileInfo(QStringLiteral(PLAKATO8_EXE)).absolutePath() + "/Lumitra/Plakato8/Lumitra.mdb",
                            base.filePath("Lumitra.mdb")));
    TfrmDM dm{TCatalogueFolders{base.path(), base.path(), base.path()}};
    ASSERT_FALSE(dm.TerminateRequested());
    Tfrm_Main w;
    w.resize(1000, 700);
    w.show();
    Tfrm_SelectSheet *selection = InstallSheetSelection(w, dm);
    ASSERT_NE(selection, nullptr);
    ASSERT_TRUE(selection->LocateSheet("Lumitra", "스페셜라벨", "LM1005"));
    ASSERT_GE(selection->SheetPreview->SheetInfo().MixLBLCnt, 1);

    TXQDesignDocument maker;
    TXQDesigner *src = maker.CreateXQDesigner(0, 420);
    TSheetRecord rec;
    rec.CompName = QStringLiteral("Lumitra");
    rec.TypeName = QStringLiteral("스페셜라벨");
    rec.CodeName = QStringLiteral("LM1005");
    rec.SheetInfo = selection->SheetPreview->SheetInfo();
    src->ApplySheetRecord(rec);
    src->CreateToDesigner = true;
    for (TObjectType kind : {otRect, otEllipse}) {
        TXQGraphic *o = src->CreateObject(kind);
        ASSERT_NE(o, nullptr);
        o->SetObjectBounds(src->Sheet().LeftMM() + 2, src->Sheet().TopMM() + 2, 12, 6);
    }
    const QString kinds = ObjectKinds(*src);
    QTemporaryDir files;
    const QString sample = files.filePath("mixsample.dgf");
    {
        QFile f(sample);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(OlderMixedContainer(*src));
    }
    const QByteArray sampleBytes = testsupport::ReadAll(sample);

    ASSERT_TRUE(ApplySampleDesign(*selection->MainLink, selection, sample)) << messages.join('|').toStdString();
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    EXPECT_EQ(w.Doc().mstrCurrentDGFFile, selection->MainLink->XQDesignDir() + "새 디자인.dgf");
    EXPECT_TRUE(w.Flag_Sample);
    EXPECT_FALSE(w.AnyPageModified());
    EXPECT_EQ(PagesInUse(w), 1);
    TXQDesigner *page = w.CurrentDesigner();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(ObjectKinds(*page), kinds);
    EXPECT_EQ(page->CurrentDgnFileVer, kCurrentDgnRecordVer);
    EXPECT_EQ(page->Sheet().CodeName, "LM1005");
    EXPECT_TRUE(page->Edits().UndoList().empty());

    // The converted copy is a current container with the same objects; the
    // downloaded sample itself is left as it was.
    const QString converted = w.XQTempDir() + "mixsample.DGF";
    QFile copy(converted);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.read(50).mid(48), QByteArray("\xA4\x01", 2));
    TXQDesignDocument back;
    ASSERT_TRUE(back.LoadFromLumitraFile(converted)) << back.LastError().toStdString();
    ASSERT_EQ(back.PageCount(), 1);
    EXPECT_EQ(ObjectKinds(*back.CurrentPage()), kinds);
    QFile again(sample);
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), sampleBytes);
}
