// The document's page slots through its own operations: a page made again in
// a slot in use leaves the slots after it where they are, a removed page is
// freed, and a page read apart is seated only when it works in a folder of
// its own, never in that of a page in use.
#include "XQDesignDocument.h"
#include "designer_test_helpers.h"
#include "label_sheet_helpers.h"

#include <QDir>
#include <QPointer>
#include <gtest/gtest.h>

TEST(DocumentSlots, APageMadeAgainInASlotKeepsTheSlotsAfterIt)
{
    TXQDesignDocument doc;
    for (int i = 0; i < 3; ++i)
        ASSERT_NE(doc.CreateXQDesigner(i, 420), nullptr) << i;
    ASSERT_EQ(doc.mnDesignerCnt, 3);
    TXQDesigner *last = doc.Page(2);
    const QPointer<TXQDesigner> middle = doc.Page(1);
    // Slot 2 made again: the page it held goes, the count stays.
    TXQDesigner *again = doc.CreateXQDesigner(1, 420);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(middle.isNull());
    EXPECT_EQ(doc.mnDesignerCnt, 3);
    EXPECT_EQ(doc.Page(1), again);
    EXPECT_EQ(doc.Page(2), last);
    EXPECT_EQ(doc.PageCount(), 3);
    // The first slot made again, and a new slot after the last.
    ASSERT_NE(doc.CreateXQDesigner(0, 420), nullptr);
    EXPECT_EQ(doc.mnDesignerCnt, 3);
    EXPECT_EQ(doc.Page(2), last);
    ASSERT_NE(doc.CreateXQDesigner(3, 420), nullptr);
    EXPECT_EQ(doc.mnDesignerCnt, 4);
    EXPECT_EQ(doc.PageCount(), 4);
}

TEST(DocumentSlots, ARemovedPageIsFreedAndItsSlotStaysNumbered)
{
    TXQDesignDocument doc;
    for (int i = 0; i < 3; ++i)
        ASSERT_NE(doc.CreateXQDesigner(i, 420), nullptr) << i;
    const QPointer<TXQDesigner> removed = doc.Page(1);
    doc.RemovePage(1);
    EXPECT_TRUE(removed.isNull()); // freed, not only forgotten
    EXPECT_EQ(doc.Page(1), nullptr);
    EXPECT_FALSE(doc.xqChkArray[1]);
    EXPECT_EQ(doc.mnDesignerCnt, 3);
    EXPECT_EQ(doc.PageCount(), 2);
    // Out of range: nothing.
    doc.RemovePage(7);
    doc.RemovePage(-1);
    EXPECT_EQ(doc.PageCount(), 2);
}

// A page made apart for a slot carries the slot's number and a folder of its
// own; one that was then set to work in the folder of a page in use would
// write its layer files over that page's: it is refused, and the document
// stays as it was.
TEST(DocumentSlots, APageReadApartInTheFolderOfAPageInUseIsRefused)
{
    TXQDesignDocument doc;
    for (int i = 0; i < 2; ++i)
        ASSERT_NE(doc.CreateXQDesigner(i, 420), nullptr) << i;
    doc.SetCurrentPage(0);
    TXQDesigner *const first = doc.Page(0), *const second = doc.Page(1);
    for (TXQDesigner *inUse : {first, second}) {
        SCOPED_TRACE(inUse == first ? "the folder of page 1" : "the folder of page 2");
        std::unique_ptr<TXQDesigner> page = doc.MakePageApart(1, 420);
        ASSERT_NE(page, nullptr);
        ASSERT_NE(QDir::cleanPath(page->TempDir()), QDir::cleanPath(inUse->TempDir()));
        page->SetTempDir(inUse->TempDir());
        TXQDesigner *const made = page.get();
        std::unique_ptr<TXQDesigner> replaced;
        EXPECT_EQ(doc.TakeReadPage(page, 1, replaced), nullptr);
        EXPECT_EQ(page.get(), made);
        EXPECT_EQ(replaced, nullptr);
        EXPECT_EQ(doc.Page(0), first);
        EXPECT_EQ(doc.Page(1), second);
        EXPECT_EQ(doc.mnCurrDesigner, 0);
    }
    // In a folder of its own it is seated.
    std::unique_ptr<TXQDesigner> page = doc.MakePageApart(1, 420);
    TXQDesigner *const made = page.get();
    std::unique_ptr<TXQDesigner> replaced;
    EXPECT_EQ(doc.TakeReadPage(page, 1, replaced), made);
    EXPECT_EQ(replaced.get(), second);
}
