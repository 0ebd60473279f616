// A saved page counts as changed exactly when a save would now write other
// bytes than its file holds, on every road that edits, moves, arranges,
// locks, groups or changes the product: each road done alone, done and
// undone, and done and done back. The window learns the answer once the
// events queued by the edit have run.
#include "XQBarcode.h"
#include "XQBarcodeKinds.h"
#include "XQDesignDocument.h"
#include "XQDCustomLabel.h"
#include "XQEditService.h"
#include "designer_test_helpers.h"
#include "test_support.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

using testsupport::ReadAll;

struct SavedPage {
    QTemporaryDir dir;
    TXQDesignDocument doc;
    TXQDesigner *page = nullptr;
    TXQGraphic *box = nullptr, *twin = nullptr;
    TXQLabel *text = nullptr;
    TXQBarcode *code = nullptr;
    // What the window was last told, and how often it was told.
    bool told = false;
    int tells = 0;
    QString held = dir.filePath(QStringLiteral("saved.dgf"));

    SavedPage()
    {
        RegisterBarcodeObjectKinds();
        page = doc.CreateXQDesigner(0, 420);
        page->ApplySheetRecord(labeltest::SheetOf(A4Labels3x7()));
        page->show();
        page->resize(600, 400);
        page->Edits().SetMaxUndoLevel(100);
        box = AddShape(*page, otRect, 2, 2);
        text = AddText(*page, QStringLiteral("라벨"), 20);
        // Alike to the last byte, lying on each other.
        twin = AddShape(*page, otEllipse, 30, 10);
        AddShape(*page, otEllipse, 30, 10);
        code = static_cast<TXQBarcode *>(AddShape(*page, otBarcode, 2, 20));
        code->bcType = TTypBarCode::bcCode128;
        code->bcBarCode = QStringLiteral("12345");
        code->UpdateBarcode();
        // Shown, as every object placed or read is.
        for (TXQGraphic *o : page->Objects())
            o->SetVisible(true);
        page->ChangeModified = [this](TXQDesigner *) {
            told = doc.Modified();
            ++tells;
        };
        EXPECT_TRUE(doc.SaveDocumentAs(held));
        page->Edits().ClearUndo();
        QCoreApplication::processEvents();
    }
    void Select(TXQGraphic *o)
    {
        page->UnselectAll();
        page->AddSelectedObject(o);
    }
    // Whether a save would write other bytes than the file holds: the
    // document written to another file, which tells the page nothing.
    bool Differs()
    {
        const QString now = dir.filePath(QStringLiteral("now.dgf"));
        const int before = tells;
        EXPECT_TRUE(doc.WriteToFile(now));
        EXPECT_EQ(tells, before) << "writing the comparison's file told the window";
        return ReadAll(now) != ReadAll(held);
    }
    // The page's answer right after the road, and the window's once the
    // events it queued have run, against the bytes; each answer is taken
    // before the comparison's own write.
    void Check(const char *when)
    {
        SCOPED_TRACE(when);
        const bool page_ = page->Modified();
        const bool doc_ = doc.Modified();
        QCoreApplication::processEvents();
        const bool toldLater = told;
        const bool differs = Differs();
        EXPECT_EQ(page_, differs);
        EXPECT_EQ(doc_, differs);
        EXPECT_EQ(toldLater, differs) << "the window was told otherwise after the queued events";
    }
};

TFont FontBigger(TFont f)
{
    f.SetSize(f.Size() + 6);
    return f;
}

struct SavedRoad {
    const char *name;
    std::function<void(SavedPage &)> there, back;
};

const SavedRoad kSavedRoads[] = {
    {"lock",
     [](SavedPage &s) {
         s.Select(s.box);
         s.page->ObjectLock(true);
     },
     [](SavedPage &s) {
         s.Select(s.box);
         s.page->ObjectLock(false);
     }},
    {"bring to front, send to back",
     [](SavedPage &s) {
         s.Select(s.box);
         s.page->OBJBringToFront();
     },
     [](SavedPage &s) {
         s.Select(s.box);
         s.page->OBJSendToBack();
     }},
    {"product",
     [](SavedPage &s) { s.page->PutSheet(labeltest::SheetOf(A4Labels2x5()), 1); },
     [](SavedPage &s) { s.page->PutSheet(labeltest::SheetOf(A4Labels3x7()), 1); }},
    {"font",
     [](SavedPage &s) { s.text->SetFont(FontBigger(s.text->Font())); },
     [](SavedPage &s) {
         TFont f = s.text->Font();
         f.SetSize(f.Size() - 6);
         s.text->SetFont(f);
     }},
    {"align",
     [](SavedPage &s) {
         s.Select(s.box);
         s.page->AddSelectedObject(s.text);
         s.page->SelectedObjectAlign(1);
     },
     [](SavedPage &s) { s.page->Undo(); }},
    {"group",
     [](SavedPage &s) {
         s.Select(s.box);
         s.page->AddSelectedObject(s.text);
         s.page->BindGroup();
     },
     [](SavedPage &s) { s.page->ReleaseGroup(); }},
    {"move, another selected, move back",
     [](SavedPage &s) {
         s.Select(s.box);
         s.page->KeyDown(Qt::Key_Right, Qt::NoModifier);
         s.Select(s.text);
     },
     [](SavedPage &s) {
         s.Select(s.box);
         s.page->KeyDown(Qt::Key_Left, Qt::NoModifier);
     }},
    {"size by key",
     [](SavedPage &s) {
         s.Select(s.text);
         s.page->KeyDown(Qt::Key_Down, Qt::ShiftModifier);
     },
     [](SavedPage &s) {
         s.Select(s.text);
         s.page->KeyDown(Qt::Key_Up, Qt::ShiftModifier);
     }},
    {"delete",
     [](SavedPage &s) {
         s.Select(s.box);
         s.page->KeyDown(Qt::Key_Delete, Qt::NoModifier);
     },
     nullptr},
    // As the format bar does: the undo step first, then the readable line.
    {"barcode font",
     [](SavedPage &s) {
         s.Select(s.code);
         s.page->Edits().AddUndoProperty({}, 10);
         s.code->SetFontStyle(s.code->FontStyle() | 1);
         s.code->SetFontSize(s.code->FontSize() + 3);
     },
     nullptr},
    {"front of a twin",
     [](SavedPage &s) {
         s.Select(s.twin);
         s.page->OBJBringToFront();
     },
     nullptr},
};

} // namespace

TEST(SavedStateRoads, SavedExactlyWhenASaveWritesTheFilesBytes)
{
    for (const SavedRoad &r : kSavedRoads) {
        SCOPED_TRACE(r.name);
        {
            SavedPage s;
            s.Check("saved");
            ASSERT_FALSE(s.told);
            r.there(s);
            s.Check("done alone");
            s.page->Undo();
            s.Check("done and undone");
        }
        if (r.back) {
            SavedPage s;
            r.there(s);
            s.Check("done");
            r.back(s);
            s.Check("done back");
            EXPECT_FALSE(s.page->Modified());
        }
    }
}

// A road that changes the page stays changed when saved and changed again:
// the bytes compared with are the last save's, not the first edit's.
TEST(SavedStateRoads, TheLastSaveIsWhatCountsAsSaved)
{
    SavedPage s;
    s.Select(s.box);
    s.page->KeyDown(Qt::Key_Right, Qt::NoModifier);
    s.Check("moved");
    EXPECT_TRUE(s.page->Modified());
    ASSERT_TRUE(s.doc.SaveDocument());
    s.Check("saved moved");
    EXPECT_FALSE(s.page->Modified());
    s.page->KeyDown(Qt::Key_Left, Qt::NoModifier);
    s.Check("moved back after the save");
    EXPECT_TRUE(s.page->Modified());
    s.page->KeyDown(Qt::Key_Right, Qt::NoModifier);
    s.Check("moved to where it was saved");
    EXPECT_FALSE(s.page->Modified());
}

// The roads the format bar takes give no hint: they set a text's outline or
// a barcode's font through setters that repaint, and a lock set by code does
// not even repaint. Each counts at once where it repaints, and once the
// events of the next input have run in any case.
TEST(SavedStateRoads, ARoadThatGivesNoHintCountsAfterTheNextInput)
{
    struct Road {
        const char *name;
        bool repaints;
        std::function<void(SavedPage &)> go;
    };
    const Road roads[] = {
        {"text outline", true, [](SavedPage &s) { s.text->SetXQFontStyle(xqfsOutLine); }},
        {"barcode bold", true, [](SavedPage &s) { s.code->SetFontStyle(s.code->FontStyle() | 1); }},
        {"barcode size", true, [](SavedPage &s) { s.code->SetFontSize(s.code->bcFont.Size() + 4); }},
        {"barcode face", true, [](SavedPage &s) { s.code->SetFontName(QStringLiteral("Courier New")); }},
        {"lock set by code", false, [](SavedPage &s) { s.box->SetLock(true); }},
    };
    for (const Road &r : roads) {
        SCOPED_TRACE(r.name);
        SavedPage s;
        s.Check("saved");
        ASSERT_FALSE(s.page->Modified());
        r.go(s);
        if (r.repaints)
            EXPECT_TRUE(s.page->Modified());
        // A key that changes nothing, as any input the user gives next.
        QTest::keyClick(s.page, Qt::Key_Shift);
        s.Check("after the next input");
        EXPECT_TRUE(s.told);
        EXPECT_TRUE(s.page->Modified());
    }
}

// Objects read back from stored bytes hint as their setters run: a read is
// no change, so it tells the window nothing and keeps the page's answer.
TEST(SavedStateRoads, ReadingObjectsBackIsNoChange)
{
    SavedPage s;
    s.Check("saved");
    s.page->CreateLabelImage = true;
    const int tells = s.tells;
    // Every label's thumbnail and a copy of the list, read from the bytes.
    s.page->AllLabelToLabelImage();
    for (int n = 1; n <= 21; ++n)
        s.page->LabelImage(n);
    std::vector<std::unique_ptr<TXQGraphic>> read;
    ASSERT_TRUE(s.page->ListFromTempClipFile(read, 1, true));
    EXPECT_FALSE(read.empty());
    QCoreApplication::processEvents();
    EXPECT_EQ(s.tells, tells);
    s.Check("read back");
}

// The document counts as changed exactly when the pages a save writes, in
// order, differ from the file's: a page added and another deleted may leave
// the very bytes the file holds, whichever page the view shows.
TEST(SavedStateRoads, PagesAddedAndDeletedCountByWhatASaveWrites)
{
    QTemporaryDir dir;
    const QString held = dir.filePath(QStringLiteral("pages.dgf"));
    const TSheetRecord sheet = labeltest::SheetOf(A4Labels3x7());
    {
        TXQDesignDocument doc;
        TXQDesigner *first = doc.CreateXQDesigner(0, 420);
        first->ApplySheetRecord(sheet);
        AddText(*first, QStringLiteral("첫 쪽"), 5);
        doc.CreateXQDesigner(1, 420)->ApplySheetRecord(sheet);
        ASSERT_TRUE(doc.SaveDocumentAs(held));
    }
    TXQDesignDocument doc;
    ASSERT_TRUE(doc.LoadFromLumitraFile(held));
    ASSERT_EQ(doc.PageCount(), 2);
    const auto differs = [&] {
        const QString now = dir.filePath(QStringLiteral("now.dgf"));
        EXPECT_TRUE(doc.WriteToFile(now));
        return ReadAll(now) != ReadAll(held);
    };
    const auto add = [&] {
        const int slot = doc.mnDesignerCnt;
        TXQDesigner *page = doc.CreateXQDesigner(slot, 420);
        page->TakeLabelSetUp(*doc.Page(0));
        page->ApplySheetRecord(sheet);
        page->ForgetFileBytes();
        return slot;
    };
    EXPECT_FALSE(doc.Modified());
    const int added = add();
    EXPECT_TRUE(doc.Modified());
    EXPECT_EQ(doc.Modified(), differs());
    // The page the file held deleted, the one added in its place.
    doc.SetCurrentPage(added);
    doc.RemovePage(1);
    EXPECT_EQ(doc.Modified(), differs()) << "after the held page went";
    // Back to one page: other bytes.
    doc.RemovePage(added);
    EXPECT_TRUE(doc.Modified());
    EXPECT_EQ(doc.Modified(), differs());
    // The file's pages again, one read and one added alike: its bytes.
    ASSERT_TRUE(doc.LoadFromLumitraFile(held));
    const int again = add();
    doc.RemovePage(again);
    EXPECT_FALSE(doc.Modified());
    EXPECT_FALSE(differs());
}

// The format bar's undo step holds a barcode's readable line too: taken back,
// the page is what its file holds.
TEST(SavedStateRoads, TheFontStepOfABarcodeIsTakenBack)
{
    SavedPage s;
    s.Select(s.code);
    s.page->Edits().AddUndoProperty({}, 10);
    s.code->SetFontStyle(s.code->FontStyle() | 1);
    s.code->SetFontName(QStringLiteral("Courier New"));
    s.Check("bold in another face");
    EXPECT_TRUE(s.page->Modified());
    s.page->Undo();
    s.Check("taken back");
    EXPECT_FALSE(s.page->Modified());
}

// Each object keeps its stored record between comparisons, so an edit
// compares what it changed; whatever changes one object of a thousand, the
// page counts it: at once where the object shows the change or a setter of a
// stored field runs, after the next input where code wrote a selected
// object's field and nothing showed it, and once the user pauses where code
// wrote a field of an object not selected. Put back, the page is saved again.
TEST(SavedStateRoads, OneObjectOfAThousandChangedCounts)
{
    RegisterBarcodeObjectKinds();
    QTemporaryDir dir;
    const QString held = dir.filePath(QStringLiteral("thousand.dgf"));
    {
        TXQDesignDocument doc;
        TXQDesigner *page = doc.CreateXQDesigner(0, 420);
        page->ApplySheetRecord(labeltest::SheetOf(A4Labels3x7()));
        for (int i = 0; i < 1000; ++i)
            AddShape(*page, otRect, 1 + (i % 40) * 0.5L, 1 + (i / 40) * 0.5L);
        auto *code = static_cast<TXQBarcode *>(AddShape(*page, otBarcode, 2, 20));
        code->bcType = TTypBarCode::bcCode128;
        code->bcBarCode = QStringLiteral("12345");
        code->UpdateBarcode();
        ASSERT_TRUE(doc.SaveDocumentAs(held));
    }
    TXQDesignDocument doc;
    ASSERT_TRUE(doc.LoadFromLumitraFile(held));
    TXQDesigner *page = doc.Page(0);
    page->show();
    page->resize(600, 400);
    const QVector<TXQGraphic *> objects = page->Objects();
    ASSERT_EQ(objects.size(), 1001);
    TXQGraphic *rect = objects[700];
    auto *code = static_cast<TXQBarcode *>(objects.back());
    ASSERT_EQ(rect->ObjectType(), otRect);
    ASSERT_EQ(code->ObjectType(), otBarcode);
    for (TXQGraphic *o : objects)
        o->SetVisible(true);
    const auto differs = [&] {
        const QString now = dir.filePath(QStringLiteral("now.dgf"));
        EXPECT_TRUE(doc.WriteToFile(now));
        return ReadAll(now) != ReadAll(held);
    };
    const auto select = [&](TXQGraphic *o) {
        page->UnselectAll();
        if (o)
            page->AddSelectedObject(o);
    };
    // A key that changes nothing, as any input the user gives next.
    const auto input = [&] {
        QTest::keyClick(page, Qt::Key_Shift);
        QCoreApplication::processEvents();
    };
    enum When { AtOnce, AfterInput, AfterPause };
    struct Road {
        const char *name;
        When when;
        std::function<void()> there, back;
    };
    const QString stored = code->bcBarCode;
    const Road roads[] = {
        {"a colour that repaints, not selected", AtOnce,
         [&] {
             select(nullptr);
             rect->Brush().SetColor(clRed);
         },
         [&] { rect->Brush().SetColor(clBlack); }},
        {"a lock set by code, not selected", AtOnce,
         [&] {
             select(nullptr);
             rect->SetLock(true);
         },
         [&] { rect->SetLock(false); }},
        {"an arrow key, selected", AtOnce,
         [&] {
             select(rect);
             page->KeyDown(Qt::Key_Right, Qt::NoModifier);
         },
         [&] { page->KeyDown(Qt::Key_Left, Qt::NoModifier); }},
        {"a field written by code, selected", AfterInput,
         [&] {
             select(code);
             code->bcBarCode = QStringLiteral("67890");
         },
         [&] { code->bcBarCode = stored; }},
        {"a field written by code, not selected", AfterPause,
         [&] {
             select(nullptr);
             code->bcBarCode = QStringLiteral("67890");
         },
         [&] { code->bcBarCode = stored; }},
    };
    ASSERT_FALSE(page->Modified());
    for (const Road &r : roads) {
        SCOPED_TRACE(r.name);
        // The comparison made before the change, so what it kept is there.
        input();
        ASSERT_FALSE(page->Modified());
        r.there();
        if (r.when == AtOnce)
            EXPECT_TRUE(page->Modified());
        input();
        if (r.when != AfterPause)
            EXPECT_TRUE(page->Modified());
        // However long the pause takes to come on a busy machine.
        EXPECT_TRUE(QTest::qWaitFor([&] { return page->Modified(); }, 60000));
        EXPECT_TRUE(differs());
        r.back();
        input();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !page->Modified(); }, 60000));
        EXPECT_FALSE(differs());
    }
}
