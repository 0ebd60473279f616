// A downloaded sample opened on the real main window through its sheet link:
// the file's objects become the new, unnamed document.
#include "DgnPrimitives.h"
#include "MainDocument.h"
#include "MainSheetCommands.h"
#include "ModalRunner.h"
#include "SampleDesign.h"
#include "XQDesigner.h"
#include "app_test_helpers.h"
#include "frm_Main.h"

#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(SampleApply, SampleBecomesTheNewUnnamedDocument)
{
    ScopedTestHome home;
    ScriptedModalRunner runner;
    ScopedModalRunner scope{runner};
    QTemporaryDir files;
    const QString sample = files.filePath("sample.dgf");
    runner.onDialog = [&](QDialog &dlg) {
        auto *fd = qobject_cast<QFileDialog *>(&dlg);
        if (!fd)
            return int(QDialog::Rejected);
        fd->selectFile(sample);
        return int(QDialog::Accepted);
    };
    Tfrm_Main w;
    w.InstallSheetDialog([] { return int(mrOk); },
                         [](TXQDesigner *d) {
                             TSheetRecord r;
                             r.SheetInfo.SheetCode = QStringLiteral("A4");
                             r.SheetInfo.SheetWidth = 210;
                             r.SheetInfo.SheetHeight = 297;
                             r.SheetInfo.LabelRows = 2;
                             r.SheetInfo.LabelCols = 5;
                             ShowSheetOnPage(*d, r);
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
    EXPECT_EQ(w.mstrCurrentDGFFile, sample);
    EXPECT_EQ(w.CurrentDesigner()->ObjectCount(), 3);

    runner.onMessage = [](const MessageRequest &m) { return m.buttons == TMsgButtons::OK ? int(mrOk) : int(mrNo); };
    ASSERT_TRUE(ApplySampleDesign(link, nullptr, sample));
    EXPECT_EQ(w.mstrCurrentDGFFile, link.XQDesignDir() + "새 디자인.dgf");
    ASSERT_NE(w.CurrentDesigner(), nullptr);
    EXPECT_EQ(w.CurrentDesigner()->ObjectCount(), 2);
    EXPECT_FALSE(w.AnyPageModified());

    // A file that is no design: the document is closed and nothing applied.
    const QString bad = files.filePath("bad.dgf");
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a design");
    f.close();
    EXPECT_FALSE(ApplySampleDesign(link, nullptr, bad));
    EXPECT_FALSE(w.DocumentOpen());
}
