// A design whose metafile pictures the user stopped while it was read is
// taken into the window without the helper: the labels' thumbnails, drawn
// from their layers as the pages are seated, convert none of the pictures
// left, on every road that opens a design.
#include "DesignFileHead.h"
#include "ModalRunner.h"
#include "UntrustedWait.h"
#include "app_test_helpers.h"
#include "dialog_ok.h"
#include "frm_Main.h"
#include "helper_standin.h"
#include "picture_design.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

// This file's helpers live in a namespace of their own, so it compiles in one
// batch with the other tests of its program whatever names they use.
namespace picture_open_test {

using testsupport::CountedHelper;
using testsupport::StopFirstRun;

TEST(PictureOpen, PicturesStoppedWhileReadStayUnconvertedAsTheWindowTakesTheDesign)
{
    ScopedTestHome home;
    QTemporaryDir dir;
    enum class Road { Open, Drop };
    int blue = 0x48; // each road its own pictures: none was converted before
    for (Road road : {Road::Open, Road::Drop}) {
        SCOPED_TRACE(road == Road::Open ? "열기" : "drop");
        // Three labels of the same four pictures: the user stops the first
        // conversion of the first label's read.
        const QString path = dir.filePath(road == Road::Open ? QStringLiteral("pictures.dgf")
                                                             : QStringLiteral("pictures.dgt"));
        ASSERT_TRUE(SavePictureDesign(path, 3, 8, 4, blue));
        blue -= 4;
        ScriptedModalRunner runner;
        ScopedModalRunner scope(runner);
        runner.onMessage = [](const MessageRequest &m) { return m.buttons == TMsgButtons::OK ? int(mrOk) : int(mrNo); };
        runner.onDialog = testsupport::FileDialogsChoose(path);
        Tfrm_Main w;
        w.InstallSheetDialog([] { return int(mrOk); },
                             [](TXQDesigner *d) { d->PutSheet(labeltest::A4Labels3x7(), 1); });
        w.resize(1000, 700);
        w.show();
        if (road == Road::Drop) {
            w.Commands().Execute("FileNewCmd", w.Action("FileNewCmd"));
            ASSERT_TRUE(w.DocumentOpen());
        }
        CountedHelper helper;
        StopFirstRun stop(helper);
        const TUntrustedWaitScope waiting(stop);
        runner.messages.clear();
        if (road == Road::Open) {
            w.Commands().Execute("FileOpenCmd", &w);
        } else {
            DropFile(w.CurrentDesigner()->viewport(), path);
            QApplication::processEvents();
        }
        ASSERT_TRUE(w.DocumentOpen());
        EXPECT_EQ(helper.Runs(), 1);
        int told = 0;
        for (const MessageRequest &m : runner.messages)
            told += m.text == PicturesNotConvertedText();
        EXPECT_EQ(told, 1);
    }
}

}  // namespace picture_open_test
