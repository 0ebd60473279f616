// The preview and print commands reached from the main window's own actions
// on its current page.
#include "ModalRunner.h"
#include "XQDesigner.h"
#include "XQLanguageResource.h"
#include "XQPPreview.h"
#include "app_test_helpers.h"
#include "frm_Main.h"

#include <QDialog>
#include <gtest/gtest.h>

namespace {

// A 2 x 3 sheet of 60 x 30 mm labels on the window's current page.
TXQDesigner &PageWithSheet(Tfrm_Main &w)
{
    TXQDesigner &d = *w.CurrentDesigner();
    TXQSheetInfo s;
    s.SheetWidth = 130;
    s.SheetHeight = 100;
    s.LabelRows = 2;
    s.LabelCols = 3;
    s.LeftMargin = s.RightMargin = s.TopMargin = s.BottomMargin = 5;
    s.HoleStyle = hsNone;
    d.FSheetInfo = s;
    d.Sheet().SetWidth(60);
    d.Sheet().SetHeight(30);
    return d;
}

} // namespace

TEST(PrintCommands, PreviewShowsThePageRunAndRefusalsAreReported)
{
    ScopedTestHome home;
    ScriptedModalRunner runner;
    ScopedModalRunner scope(runner);
    Tfrm_Main w;
    TXQDesigner &d = PageWithSheet(w);
    d.PrintLabelCount = 8;
    // The print commands are offered with a document open.
    w.mstrCurrentDGFFile = QStringLiteral("/tmp/x.dgf");
    w.SetFileMenuEnabled();
    ASSERT_TRUE(w.Action("FilePrnPreviewCmd")->isEnabled());

    int pages = -1, current = -1;
    size_t firstPageObjects = 0;
    runner.onDialog = [&](QDialog &dlg) {
        auto *preview = dlg.findChild<TXQPPreview *>();
        if (preview) {
            pages = preview->NumPages();
            current = preview->CurrentPage();
            firstPageObjects = preview->Page(0)->Objects().size();
        }
        return 0;
    };
    EXPECT_TRUE(w.Commands().Execute("FilePrnPreviewCmd", &w));
    EXPECT_EQ(pages, 2);
    EXPECT_EQ(current, 1);
    EXPECT_EQ(firstPageObjects, 6u); // the outlines of a full sheet, no object on the page
    EXPECT_TRUE(runner.messages.isEmpty());

    // A records run without merge data: text 7, no window.
    d.PrintRepeatGubun = 3;
    pages = -1;
    EXPECT_TRUE(w.Commands().Execute("FilePrintCmd", &w));
    EXPECT_TRUE(w.Commands().Execute("FilePrnPreviewCmd", &w));
    EXPECT_EQ(pages, -1);
    ASSERT_EQ(runner.messages.size(), 2);
    EXPECT_TRUE(runner.messages[0].text.contains(GetLangText(7)));
    EXPECT_TRUE(runner.messages[1].text.contains(GetLangText(7)));
}
