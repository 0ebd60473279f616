// A page holds no more objects than one object list reads back, on every
// road that puts objects on it: a new object of any tool, a picture, a
// paste, a clip file and an undone delete after a paste (which records no
// step). Refused, the page stays as it was and the user is told; a page at
// the bound is saved and opens again, and a page past it (made by no road
// of the program) is not written at all.
#include "DesignFileHead.h"
#include "DgnObjectList.h"
#include "ModalRunner.h"
#include "XQDesignDocument.h"
#include "XQDObjectFactory.h"
#include "XQDesigner.h"
#include "XQEditService.h"
#include "designer_test_helpers.h"
#include "label_sheet_helpers.h"
#include "test_support.h"

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <gtest/gtest.h>

namespace page_object_bound_test {

namespace {

// count rectangles on the page, made as a tool makes them.
void Fill(TXQDesigner &page, int count)
{
    page.CreateToDesigner = true;
    for (int i = page.ObjectCount(); i < count; ++i)
        ASSERT_NE(page.CreateObject(otRect), nullptr) << i;
    page.SetModified(false);
}

int Told(const ScriptedModalRunner &runner)
{
    int n = 0;
    for (const MessageRequest &m : runner.messages)
        n += m.text == ObjectCountFullText();
    return n;
}

} // namespace

TEST(PageObjectBound, EveryRoadThatPutsObjectsOnAPageStopsAtTheBound)
{
    ScriptedModalRunner runner;
    ScopedModalRunner scope(runner);
    QTemporaryDir dir;
    const QString picture = dir.filePath(QStringLiteral("red.png"));
    {
        QImage red(8, 8, QImage::Format_RGB32);
        red.fill(qRgb(255, 0, 0));
        ASSERT_TRUE(red.save(picture, "PNG"));
    }
    TXQDesignDocument doc;
    TXQDesigner &page = *doc.CreateXQDesigner(0, kCurrentDgnRecordVer);
    page.PutSheet(labeltest::A4Labels3x7(), 1);
    page.Edits().SetMaxUndoLevel(10);
    // One object on the clipboard, one step to undo a delete by.
    Fill(page, 2);
    page.Edits().SetXQMS(std::make_shared<QByteArray>());
    page.UnselectAll();
    page.AddSelectedObject(page.Objects().first());
    page.CopyToClipboard();
    page.RemoveSelectedObject();
    ASSERT_EQ(page.Edits().UndoList().size(), 1u);
    Fill(page, kMaxListObjects);
    const QString clip = dir.filePath(QStringLiteral("one.clp"));
    page.UnselectAll();
    page.AddSelectedObject(page.Objects().last());
    ASSERT_TRUE(page.Edits().SaveToClipFile(clip));

    const struct {
        const char *road;
        std::function<void()> add;
    } roads[] = {
        {"a rectangle made", [&] { EXPECT_EQ(page.CreateObject(otRect), nullptr); }},
        {"a text drawn", [&] { EXPECT_EQ(page.AddObject(otLabel, TRect(10, 10, 60, 40)), nullptr); }},
        {"a picture put in", [&] { EXPECT_EQ(page.InsertImageFile(picture, 2, -1, -1, 20, 20), nullptr); }},
        {"a paste", [&] { page.PasteFromClipboard(true); }},
        {"a clip file", [&] { EXPECT_FALSE(page.LoadFromClipFile(clip, true)); }},
        {"an undone delete", [&] {
             page.Undo();
             // The step is kept for when the page has room again.
             EXPECT_EQ(page.Edits().UndoList().size(), 1u);
         }},
    };
    for (const auto &r : roads) {
        SCOPED_TRACE(r.road);
        runner.messages.clear();
        r.add();
        EXPECT_EQ(page.ObjectCount(), kMaxListObjects);
        EXPECT_FALSE(page.Modified());
        const bool tells = std::string(r.road) != "a paste" && std::string(r.road) != "a clip file";
        EXPECT_EQ(Told(runner), tells ? 1 : 0);
    }

    // With room made, the delete comes back.
    page.UnselectAll();
    page.Content().Take(page.Objects().last());
    page.Undo();
    EXPECT_EQ(page.ObjectCount(), kMaxListObjects);
    EXPECT_TRUE(page.Edits().UndoList().empty());

    // At the bound the page is saved and opens again, whole.
    const QString file = dir.filePath(QStringLiteral("full.dgf"));
    ASSERT_TRUE(doc.SaveToLumitraFile(file));
    {
        TXQDesignDocument read;
        ASSERT_TRUE(read.LoadFromLumitraFile(file)) << read.LastError().toStdString();
        EXPECT_EQ(read.Page(0)->ObjectCount(), kMaxListObjects);
    }
    // Past it the file is left as it was and the page as it is.
    const QByteArray saved = testsupport::ReadAll(file);
    {
        std::unique_ptr<TXQGraphic> more = CreateDesignObject(otRect, &page);
        more->SetParented(true);
        page.Content().Add(std::move(more));
    }
    page.SetModified(true);
    EXPECT_FALSE(doc.SaveToLumitraFile(file));
    EXPECT_TRUE(doc.LastError().contains(ObjectCountPastBoundText())) << doc.LastError().toStdString();
    EXPECT_EQ(testsupport::ReadAll(file), saved);
    EXPECT_TRUE(page.Modified());
    EXPECT_EQ(page.ObjectCount(), kMaxListObjects + 1);
}

} // namespace page_object_bound_test
