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
#include <QFileDialog>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// This file's helpers live in a namespace of their own, so it compiles in one
// batch with the other tests of its program whatever names they use.
namespace sample_apply_test {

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
    w.Commands().Execute("XQRectCmd", w.Action("XQRectCmd"));
    ASSERT_TRUE(w.AnyPageModified());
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
        EXPECT_EQ(w.CurrentDesigner()->ObjectCount(), 3);
        EXPECT_TRUE(w.AnyPageModified());
    }
}

namespace {

// The main window over a copy of the shipped catalogue, its sheet dialog
// installed.
struct SampleWindow {
    QTemporaryDir base;
    bool copied = QFile::copy(QFileInfo(QStringLiteral(PLAKATO8_EXE)).absolutePath() + "/Lumitra/Plakato8/Lumitra.mdb",
                              base.filePath("Lumitra.mdb"));
    TfrmDM dm{TCatalogueFolders{base.path(), base.path(), base.path()}};
    Tfrm_Main w;
    Tfrm_SelectSheet *selection = nullptr;
    SampleWindow()
    {
        w.resize(1000, 700);
        w.show();
        selection = InstallSheetSelection(w, dm);
    }
};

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
    SampleWindow sw;
    ASSERT_TRUE(sw.copied);
    ASSERT_FALSE(sw.dm.TerminateRequested());
    Tfrm_Main &w = sw.w;
    Tfrm_SelectSheet *selection = sw.selection;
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

namespace {

// A current design of one page of the product rec: an object of kind on the
// master layer and one on label 3's own layer, written to path.
QByteArray WriteLayeredDesign(const QString &path, const TSheetRecord &rec, TObjectType kind)
{
    TXQDesignDocument maker;
    TXQDesigner *page = maker.CreateXQDesigner(0, 420);
    page->ApplySheetRecord(rec);
    page->CreateToDesigner = true;
    page->SetCurrentLayer(1);
    if (TXQGraphic *o = page->CreateObject(kind))
        o->SetObjectBounds(page->Sheet().LeftMM() + 1, page->Sheet().TopMM() + 1, 12, 6);
    page->SetCurrentLayer(10001);
    page->FollowShownLabel(3);
    if (TXQGraphic *o = page->CreateObject(kind))
        o->SetObjectBounds(page->Sheet().LeftMM() + 4, page->Sheet().TopMM() + 2, 12, 6);
    EXPECT_TRUE(maker.SaveToLumitraFile(path)) << maker.LastError().toStdString();
    return testsupport::ReadAll(path);
}

// The objects the first page of a design file shows, read on their own.
QString KindsOf(const QByteArray &bytes, const QString &name)
{
    TXQDesignDocument doc;
    if (!doc.LoadFromLumitraBytes(bytes, name) || !doc.CurrentPage())
        return QStringLiteral("unread");
    return ObjectKinds(*doc.CurrentPage());
}

} // namespace

// Every road that opens a whole design opens the document its check read:
// the file changed on disk after the check (while the save question is
// asked) changes nothing of what opens, an older mixed sample is converted
// as the check read it, the window's document is the one read, with its own
// folder, the one shown before goes with its folder, and a save writes
// every label layer the file held.
TEST(SampleApply, WhatOpensIsTheDocumentTheCheckReadWhateverTheFileBecomes)
{
    ScopedTestHome home;
    ScriptedModalRunner runner;
    ScopedModalRunner scope{runner};
    SampleWindow sw;
    ASSERT_TRUE(sw.copied);
    ASSERT_FALSE(sw.dm.TerminateRequested());
    Tfrm_Main &w = sw.w;
    Tfrm_SelectSheet *selection = sw.selection;
    ASSERT_NE(selection, nullptr);
    QTemporaryDir files;
    QStringList chosen; // files the file dialogs choose, in order
    runner.onDialog = [&](QDialog &dlg) {
        if (&dlg == selection) {
            selection->btnOK->click();
            return selection->result();
        }
        auto *fd = qobject_cast<QFileDialog *>(&dlg);
        if (!fd || chosen.isEmpty())
            return int(QDialog::Rejected);
        fd->selectFile(chosen.takeFirst());
        return int(QDialog::Accepted);
    };
    QString overwrite;         // the file the save question overwrites
    QByteArray replacement;    // with these bytes
    runner.onMessage = [&](const MessageRequest &m) {
        if (m.buttons != TMsgButtons::YesNoCancel)
            return int(mrOk);
        if (!overwrite.isEmpty()) {
            QFile f(overwrite);
            EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(replacement);
        }
        return int(mrNo);
    };
    const auto productOf = [&](const char *type, const char *code) {
        EXPECT_TRUE(selection->LocateSheet("Lumitra", type, code));
        TSheetRecord rec;
        rec.CompName = QStringLiteral("Lumitra");
        rec.TypeName = QString::fromUtf8(type);
        rec.CodeName = QString::fromUtf8(code);
        rec.SheetInfo = selection->SheetPreview->SheetInfo();
        return rec;
    };
    const TSheetRecord ordinary = productOf("주소용라벨", "LT3021");
    const TSheetRecord mixed = productOf("스페셜라벨", "LM1005");
    // The older mixed sample and a current design of another content that
    // replaces it on disk.
    TXQDesignDocument maker;
    TXQDesigner *src = maker.CreateXQDesigner(0, 420);
    src->ApplySheetRecord(mixed);
    src->CreateToDesigner = true;
    for (TObjectType kind : {otRect, otEllipse})
        if (TXQGraphic *o = src->CreateObject(kind))
            o->SetObjectBounds(src->Sheet().LeftMM() + 2, src->Sheet().TopMM() + 2, 12, 6);
    const QByteArray olderMixed = OlderMixedContainer(*src);

    const struct Row {
        const char *what;
        const char *type, *code;
        bool sample;
        bool older; // the older mixed sample
    } rows[] = {
        {"open command", "주소용라벨", "LT3021", false, false},
        {"sample", "주소용라벨", "LT3021", true, false},
        {"older mixed sample", "스페셜라벨", "LM1005", true, true},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        const TSheetRecord &rec = r.older ? mixed : ordinary;
        const QString file = files.filePath(r.older ? "mixsample.dgf" : "design.dgf");
        QByteArray original;
        if (r.older) {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(olderMixed);
            f.close();
            original = olderMixed;
        } else {
            original = WriteLayeredDesign(file, rec, otRect);
        }
        replacement = WriteLayeredDesign(files.filePath("other.dgf"), rec, otEllipse);
        const QString expected = KindsOf(original, file);
        ASSERT_NE(expected, KindsOf(replacement, file));
        // A modified design is open: its save question comes after the check.
        ASSERT_TRUE(selection->LocateSheet("Lumitra", r.type, r.code));
        w.Commands().Execute("FileNewCmd", w.Action("FileNewCmd"));
        w.Commands().Execute("XQRectCmd", w.Action("XQRectCmd"));
        ASSERT_TRUE(w.AnyPageModified());
        const QString shownBefore = w.XQTempDir();
        ASSERT_TRUE(QFileInfo::exists(shownBefore));
        overwrite = file;
        if (r.sample) {
            ASSERT_TRUE(ApplySampleDesign(*selection->MainLink, selection, file));
        } else {
            chosen << file;
            w.Commands().Execute("FileOpenCmd", w.Action("FileOpenCmd"));
        }
        overwrite.clear();
        ASSERT_EQ(testsupport::ReadAll(file), replacement);
        ASSERT_TRUE(w.DocumentOpen());
        ASSERT_EQ(PagesInUse(w), 1);
        TXQDesigner *page = w.CurrentDesigner();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(ObjectKinds(*page), expected);
        // One document: the one shown before went with its folder, the
        // pages' layers lie in the folder of the one shown now.
        EXPECT_NE(w.XQTempDir(), shownBefore);
        EXPECT_FALSE(QFileInfo::exists(shownBefore));
        EXPECT_TRUE(QFileInfo(page->LayerFileName(3)).absoluteFilePath().startsWith(w.XQTempDir()));
        if (r.older) {
            // Converted as it was read: the copy holds the checked sample.
            EXPECT_EQ(page->CurrentDgnFileVer, kCurrentDgnRecordVer);
            const QString converted = w.XQTempDir() + "mixsample.DGF";
            ASSERT_TRUE(QFileInfo::exists(converted));
            EXPECT_EQ(KindsOf(testsupport::ReadAll(converted), converted), expected);
        } else {
            // Every label layer the file held is written again.
            chosen << files.filePath("again.dgf");
            ASSERT_TRUE(w.FileSaveAsCmdExecute(&w));
            EXPECT_EQ(testsupport::ReadAll(files.filePath("again.dgf")), original);
            QFile::remove(files.filePath("again.dgf"));
        }
    }
}

}  // namespace sample_apply_test
