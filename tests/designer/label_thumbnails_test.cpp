// A label's thumbnail is drawn when a view first shows it, and kept: a design
// opened, or a page turned, draws none, and the label page view draws those
// of the labels its painted area shows, as the page drew them when they were
// made.
#include "XQDPvLabel.h"
#include "XQEditService.h"
#include "XQDesignDocument.h"
#include "designed_labels.h"
#include "GdiCanvas.h"
#include "Numbers.h"
#include "TextRows.h"
#include "XQDCustomLabel.h"
#include "XQEditService.h"
#include "designer_test_helpers.h"
#include "sheet_geometry_bytes.h"
#include "ink_box.h"
#include "test_support.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

// An A4 sheet of 2 labels across and 8 down.
TXQSheetInfo A4Labels2x8()
{
    TXQSheetInfo i = A4Labels2x5();
    i.LabelName = QStringLiteral("A4-2x8");
    i.LabelCols = 8;
    return i;
}

TXQSheetInfo TwoMixedLabels()
{
    TXQSheetInfo i = A4Labels3x7();
    MakeTwoMixedLabels(i);
    return i;
}

// A page of the sheet whose labels each have a text and a black box of their
// own, left on label 1.
void Design(TXQDesigner &page, const TXQSheetInfo &info, const QVector<int> &labels)
{
    page.ApplySheetRecord(labeltest::SheetOf(info));
    page.CreateLabelImage = true;
    page.SetPreviewLabelSheetSize(210, 297);
    DesignEachLabel(page, labels, true);
}

// The view over the page, or the part of it in Area, painted.
QImage Paint(TXQPvLabel &view, const QRect &area = QRect())
{
    QImage img(view.size(), QImage::Format_RGB32);
    img.fill(Qt::black);
    if (area.isNull())
        view.render(&img);
    else
        view.render(&img, area.topLeft(), QRegion(area));
    return img;
}

struct View {
    TXQPvLabel view;
    explicit View(TXQDesigner &page)
    {
        view.resize(230, 320);
        view.SetDesigner(&page);
        view.SyncFromDesigner();
    }
};

QVector<int> Due(TXQDesigner &page, const QVector<int> &labels)
{
    QVector<int> due;
    for (const int n : labels)
        if (page.LabelImageDue(n))
            due << n;
    return due;
}

} // namespace

// On a sheet of rows of labels and on a mixed one: opening the design draws
// no thumbnail; painting the upper part of the view draws those of the
// labels there alone; painting all of it draws the rest, each as the page
// drew it when it was made, and painting again draws none.
TEST(LabelThumbnails, OpeningDrawsNoneAndTheViewDrawsThoseItShowsOnce)
{
    // One paint draws what it shows, however slow the machine.
    const ScopedThumbnailSlice unhurried(3600 * 1000);
    const struct {
        const char *name;
        TXQSheetInfo sheet;
        QVector<int> designed;
        // The upper part of the view, and the labels in it.
        std::function<QRect(TXQPvLabel &)> upper;
        QVector<int> inUpper;
    } sheets[] = {
        {"rows of labels", A4Labels2x8(), {1, 2, 4, 5, 8, 13, 16},
         [](TXQPvLabel &v) {
             return QRect(0, 0, v.width(), v.CellBox(v.SheetRect(), 0, 2).Top);
         },
         {1, 2, 4}},
        {"mixed labels", TwoMixedLabels(), {1, 2},
         [](TXQPvLabel &v) { return QRect(0, 0, v.width(), v.height() * 2 / 5); }, {1}},
    };
    for (const auto &s : sheets) {
        SCOPED_TRACE(s.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("labels.dgf"));
        TXQDesignDocument made;
        TXQDesigner *drawn = made.CreateXQDesigner(0, 420);
        Design(*drawn, s.sheet, s.designed);
        ASSERT_TRUE(made.SaveToLumitraFile(path));
        // The window's fuzzing opens it as a design of its own name.
        testsupport::FuzzSeed("fuzz_designwindow", QByteArray(1, '\0') + testsupport::ReadAll(path));

        TXQDesignDocument doc;
        int before = TXQDesigner::LabelImagesMade();
        ASSERT_TRUE(doc.LoadFromLumitraFile(path));
        TXQDesigner &page = *doc.CurrentPage();
        EXPECT_EQ(TXQDesigner::LabelImagesMade(), before);
        EXPECT_EQ(Due(page, s.designed), s.designed);

        View opened(page);
        before = TXQDesigner::LabelImagesMade();
        Paint(opened.view, s.upper(opened.view));
        EXPECT_EQ(TXQDesigner::LabelImagesMade() - before, s.inUpper.size());
        QVector<int> below = s.designed;
        for (const int n : s.inUpper)
            below.removeAll(n);
        EXPECT_EQ(Due(page, s.designed), below);

        before = TXQDesigner::LabelImagesMade();
        View eager(*drawn);
        const QImage whole = Paint(opened.view);
        EXPECT_EQ(TXQDesigner::LabelImagesMade() - before, below.size());
        // The sheet as the page that drew each thumbnail as it was made
        // shows it (its shadow is the view's own).
        const auto r = opened.view.SheetRect();
        const QRect sheet(r.x0, r.y0, r.w, r.h);
        EXPECT_TRUE(whole.copy(sheet) == Paint(eager.view).copy(sheet));
        for (const int n : s.designed)
            EXPECT_TRUE(page.LabelImage(n) == drawn->LabelImage(n)) << n;

        before = TXQDesigner::LabelImagesMade();
        Paint(opened.view);
        EXPECT_EQ(TXQDesigner::LabelImagesMade(), before);
    }
}

// A page turned owes every thumbnail again and draws each when it shows,
// turned; a label copied before its thumbnail was drawn shows its own
// thumbnail once the view shows it.
TEST(LabelThumbnails, TurnedAndCopiedLabelsAreDrawnWhenShown)
{
    const ScopedThumbnailSlice unhurried(3600 * 1000);
    const QVector<int> labels = {1, 3, 6};
    TXQDesignDocument doc;
    TXQDesigner &page = *doc.CreateXQDesigner(0, 420);
    Design(page, A4Labels2x8(), labels);
    const QImage upright = page.LabelImage(3).copy();
    const int before = TXQDesigner::LabelImagesMade();
    page.SetPrinterOrientation(1);
    EXPECT_EQ(TXQDesigner::LabelImagesMade(), before);
    EXPECT_EQ(Due(page, labels), labels);
    ASSERT_TRUE(page.MoveLabel(6, 9, true));
    EXPECT_TRUE(page.LabelImageDue(9));
    View view(page);
    Paint(view.view);
    EXPECT_EQ(TXQDesigner::LabelImagesMade() - before, labels.size() + 1);
    EXPECT_FALSE(page.LabelImage(3) == upright);
    EXPECT_FALSE(page.LabelImage(9).isNull());
    EXPECT_TRUE(page.LabelImage(9) == page.LabelImage(6));
}

// Edits of the shown label draw no thumbnail: each owes it, and the next
// paint of the view draws it once, as the label is after the last of them
// (as a thumbnail drawn afresh from the page shows it), for moves by the
// keys, a drag and an undo alike; a paint with nothing owed draws none.
TEST(LabelThumbnails, EditsOweTheShownLabelsThumbnailAndTheNextPaintDrawsTheLast)
{
    const ScopedThumbnailSlice unhurried(3600 * 1000);
    TXQDesignDocument doc;
    TXQDesigner &page = *doc.CreateXQDesigner(0, 420);
    Design(page, A4Labels2x8(), {1});
    page.resize(900, 700);
    page.Edits().SetMaxUndoLevel(100);
    View view(page);
    Paint(view.view);
    const QImage designed = page.LabelImage(1).copy();
    ASSERT_FALSE(page.LabelImageDue(1));

    const struct {
        const char *name;
        std::function<void()> edit;
    } roads[] = {
        {"keys", [&] {
             page.SelectAll();
             for (int i = 0; i < 3; ++i)
                 page.KeyDown(Qt::Key_Right, Qt::ControlModifier);
             for (int i = 0; i < 3; ++i)
                 page.KeyDown(Qt::Key_Down, Qt::ControlModifier);
         }},
        {"undo", [&] { page.KeyDown(Qt::Key_Z, Qt::ControlModifier); }},
        {"drag", [&] {
             page.UnselectAll();
             TXQGraphic *box = page.Objects().back();
             const QPoint from(box->Left() + box->Width() / 2, box->Top() + box->Height() / 2);
             QWidget *vp = page.viewport();
             QTest::mousePress(vp, Qt::LeftButton, Qt::NoModifier, from);
             QTest::mouseMove(vp, from + QPoint(20, 0));
             QTest::mouseMove(vp, from + QPoint(40, 30));
             QTest::mouseRelease(vp, Qt::LeftButton, Qt::NoModifier, from + QPoint(40, 30));
         }},
    };
    QImage before = designed;
    for (const auto &r : roads) {
        SCOPED_TRACE(r.name);
        const int made = TXQDesigner::LabelImagesMade();
        r.edit();
        EXPECT_EQ(TXQDesigner::LabelImagesMade(), made);
        EXPECT_TRUE(page.LabelImageDue(1));
        Paint(view.view);
        EXPECT_EQ(TXQDesigner::LabelImagesMade() - made, 1);
        const QImage shown = page.LabelImage(1).copy();
        EXPECT_FALSE(shown == before);
        page.AllLabelToLabelImage();
        EXPECT_TRUE(page.LabelImage(1) == shown);
        const int drawn = TXQDesigner::LabelImagesMade();
        Paint(view.view);
        EXPECT_EQ(TXQDesigner::LabelImagesMade(), drawn);
        before = shown;
    }
}

// A sheet whose thumbnails cost more than a paint may take: each paint draws
// those it owes only within its slice of time, one object at least, and asks for
// the next paint, which comes once the input that arrived meanwhile is read;
// paint by paint every label shown is drawn once, as one unhurried paint
// draws them all. On a sheet of rows of labels and on a mixed one.
TEST(LabelThumbnails, APaintDrawsWithinItsSliceAndTheNextPaintsDrawTheRest)
{
    const struct {
        const char *name;
        TXQSheetInfo sheet;
        QVector<int> designed;
    } sheets[] = {
        {"rows of labels", A4Labels2x8(), {1, 2, 4, 5, 8, 13, 16}},
        {"mixed labels", TwoMixedLabels(), {1, 2}},
    };
    for (const auto &s : sheets) {
        SCOPED_TRACE(s.name);
        TXQDesignDocument doc;
        TXQDesigner &page = *doc.CreateXQDesigner(0, 420);
        Design(page, s.sheet, s.designed);
        QImage whole;
        {
            const ScopedThumbnailSlice unhurried(3600 * 1000);
            page.AllLabelToLabelImage();
            View eager(page);
            whole = Paint(eager.view);
            EXPECT_FALSE(eager.view.ThumbnailsLeft());
        }
        page.AllLabelToLabelImage();
        const ScopedThumbnailSlice none(0);
        View shown(page);
        shown.view.show();
        // Each paint draws one object: a label's text, then its box.
        int paints = 0;
        for (qsizetype left = s.designed.size(); left > 0; --left)
            for (const bool box : {false, true}) {
                const int before = TXQDesigner::LabelImagesMade();
                Paint(shown.view);
                ++paints;
                EXPECT_EQ(TXQDesigner::LabelImagesMade() - before, box ? 1 : 0);
                EXPECT_EQ(Due(page, s.designed).size(), box ? left - 1 : left);
                EXPECT_EQ(shown.view.ThumbnailsLeft(), !box || left > 1);
            }
        const int before = TXQDesigner::LabelImagesMade();
        EXPECT_TRUE(Paint(shown.view) == whole);
        EXPECT_EQ(TXQDesigner::LabelImagesMade(), before);
        EXPECT_EQ(paints, 2 * s.designed.size());

        // Shown on the screen, the view asks for its next paints itself.
        page.AllLabelToLabelImage();
        shown.view.update();
        for (int i = 0; i < 100 && !Due(page, s.designed).isEmpty(); ++i)
            QCoreApplication::processEvents();
        EXPECT_TRUE(Due(page, s.designed).isEmpty());
        EXPECT_FALSE(shown.view.ThumbnailsLeft());
    }
}

namespace {

// Label Label of the page given Count objects one over the other: boxes
// and ellipses of their own colours and texts, each covering part of the
// one before, so that a picture drawn in another order or with one missing
// differs. The page is left on label 1.
void DesignManyObjects(TXQDesigner &page, int Label, int Count)
{
    page.FollowShownLabel(Label);
    ASSERT_TRUE(page.CurrentLabelFromTempClipFile(true, true));
    page.SetCurrentLayer(10001);
    static const TObjectType kinds[] = {otRect, otEllipse, otLabel};
    for (int i = 0; i < Count; ++i) {
        TXQGraphic *o = page.CreateObject(kinds[i % 3]);
        o->SetObjectBounds(page.Sheet().LeftMM() + 2 + 3 * i, page.Sheet().TopMM() + 2 + 2 * i, 30, 14);
        if (auto *t = dynamic_cast<TXQCustomLabel *>(o)) {
            t->SetCaption(QStringLiteral("글 %1").arg(i));
        } else {
            o->Brush().SetColor(static_cast<TColor>(0x102030 * (i + 1) & 0xFFFFFF));
            o->Brush().SetStyle(bsSolid);
        }
    }
    ASSERT_TRUE(page.CurrentLabelToTempClipFile());
    page.FollowShownLabel(1);
    ASSERT_TRUE(page.CurrentLabelFromTempClipFile(true, true));
}

} // namespace

// A label of many objects is drawn object by object, a turn of the window's
// loop between one and the next when its slice allows one alone, and the
// picture finished is the one drawn at once; a slot owed again part way
// begins its picture again. For the label shown and for one stored.
TEST(LabelThumbnails, ALabelOfManyObjectsIsDrawnOverTurnsAsWhenDrawnAtOnce)
{
    constexpr int kObjects = 12;
    for (const int label : {1, 5}) {
        SCOPED_TRACE(label);
        TXQDesignDocument doc;
        TXQDesigner &page = *doc.CreateXQDesigner(0, 420);
        Design(page, A4Labels2x8(), {1});
        if (label != 1)
            DesignManyObjects(page, label, kObjects);
        else {
            DesignManyObjects(page, 1, kObjects - 2); // with the text and the box it had
        }
        page.AllLabelToLabelImage();
        const QImage whole = page.LabelImage(label).copy();
        ASSERT_FALSE(whole.isNull());

        // One object a call: as many calls as objects, the slot owed until
        // the last; owed again part way, it starts over.
        page.AllLabelToLabelImage();
        const QDeadlineTimer none(0);
        for (int i = 0; i < kObjects / 2; ++i)
            page.LabelImage(label, none);
        ASSERT_TRUE(page.LabelImageDue(label));
        page.AllLabelToLabelImage();
        int calls = 0;
        const int before = TXQDesigner::LabelImagesMade();
        for (; page.LabelImageDue(label) && calls < 3 * kObjects; ++calls)
            page.LabelImage(label, none);
        EXPECT_EQ(calls, kObjects);
        EXPECT_EQ(TXQDesigner::LabelImagesMade() - before, 1);
        EXPECT_TRUE(page.LabelSlots().Thumbnail(label) == whole);

        // On the screen: the view's paints draw it over turns of the loop,
        // a queued call run at each turn while it is owed.
        page.AllLabelToLabelImage();
        const ScopedThumbnailSlice one(0);
        View shown(page);
        shown.view.show();
        int turns = 0;
        for (int i = 0; i < 20 * kObjects && page.LabelImageDue(label); ++i) {
            QMetaObject::invokeMethod(&shown.view, [&turns] { ++turns; }, Qt::QueuedConnection);
            QCoreApplication::processEvents();
        }
        EXPECT_FALSE(page.LabelImageDue(label));
        EXPECT_GE(turns, kObjects - 1);
        EXPECT_TRUE(page.LabelSlots().Thumbnail(label) == whole);
    }
}

// A thumbnail part-drawn when its label takes another design is begun
// again: it never finishes with the objects the label held before.
TEST(LabelThumbnails, ADraftOfALabelWrittenAgainIsBegunAgain)
{
    constexpr int kObjects = 12;
    TXQDesignDocument doc;
    TXQDesigner &page = *doc.CreateXQDesigner(0, 420);
    Design(page, A4Labels2x8(), {1, 3});
    DesignManyObjects(page, 5, kObjects);
    page.AllLabelToLabelImage();
    const QDeadlineTimer none(0);
    for (int i = 0; i < kObjects / 2; ++i)
        page.LabelImage(5, none);
    ASSERT_TRUE(page.LabelImageDue(5));
    // Label 3's design copied onto label 5, its thumbnail still owed.
    ASSERT_TRUE(page.LabelImageDue(3));
    ASSERT_TRUE(page.MoveLabel(3, 5, true));
    ASSERT_TRUE(page.LabelImageDue(5));
    for (int calls = 0; page.LabelImageDue(5) && calls < 3 * kObjects; ++calls)
        page.LabelImage(5, none);
    ASSERT_FALSE(page.LabelImageDue(5));
    const QImage copied = page.LabelSlots().Thumbnail(5).copy();
    EXPECT_TRUE(copied == page.LabelImage(3));
}

// Whatever lengths a page's sheet holds (a page is given any when it does
// not come from a file or the sheet dialog), a label's thumbnail is never
// larger than the view's area for the whole sheet, upright or turned: a
// sheet of 1 x 1 mm whose labels are 99.5 mm wide would otherwise give
// thumbnails of some 18,000 pixels a side.
TEST(LabelThumbnails, AThumbnailIsNeverLargerThanTheViewsSheetArea)
{
    const ScopedThumbnailSlice unhurried(3600 * 1000);
    const struct {
        const char *name;
        TSheetRecord sheet;
    } sheets[] = {
        {"labels off a 1 x 1 mm sheet", sheetbytes::OffSheet(labeltest::A4Labels3x7(), 1, 4)},
        {"labels standing past a small sheet by the slack", [] {
             TSheetRecord r = labeltest::A4Labels3x7();
             TXQSheetInfo &s = r.SheetInfo;
             s.SheetWidth = s.SheetHeight = kMinSheetLength;
             s.LabelRows = s.LabelCols = 1;
             s.LeftMargin = s.TopMargin = s.RightMargin = s.BottomMargin = -kSheetEdgeSlack;
             return r;
         }()},
        {"the 2 x 8 sheet", labeltest::SheetOf(A4Labels2x8())},
    };
    for (const auto &s : sheets)
        for (const int turn : {0, 1}) {
            SCOPED_TRACE(s.name);
            SCOPED_TRACE(turn);
            TXQDesignDocument doc;
            TXQDesigner &page = *doc.CreateXQDesigner(0, 420);
            page.ApplySheetRecord(s.sheet);
            page.CreateLabelImage = true;
            page.SetPreviewLabelSheetSize(180, 256);
            page.SetPrinterOrientation(turn);
            DesignEachLabel(page, {1, 2}, true);
            page.AllLabelToLabelImage();
            for (const int n : {1, 2}) {
                const QImage &thumb = page.LabelImage(n);
                ASSERT_FALSE(thumb.isNull()) << n;
                EXPECT_LE(thumb.width(), 180) << n;
                EXPECT_LE(thumb.height(), 256) << n;
            }
        }
}

namespace {

// One label on an A3 sheet, 5 mm from its edges: room for many texts.
TSheetRecord A3OneLabel()
{
    TSheetRecord r = labeltest::A4Labels3x7("A3-1");
    TXQSheetInfo &s = r.SheetInfo;
    s.SheetWidth = 297;
    s.SheetHeight = 420;
    s.LabelRows = s.LabelCols = 1;
    s.LeftMargin = s.RightMargin = s.TopMargin = s.BottomMargin = 5;
    return r;
}

} // namespace

// A label's thumbnail draws its texts' rows where the page laid them out,
// scaled: its pixels are those of the rows drawn from the page's rows and
// places at the thumbnail's scale, for every alignment and layout, and it
// lays no row out again, though the texts of one face hold more rows than
// the face keeps laid out for all boxes.
TEST(LabelThumbnails, ATextsThumbnailIsThePagesLayoutScaled)
{
    TXQDesignDocument doc;
    TXQDesigner &page = *doc.CreateXQDesigner(0, 420);
    page.ApplySheetRecord(A3OneLabel());
    page.CreateLabelImage = true;
    // Two pixels a millimetre.
    page.SetPreviewLabelSheetSize(594, 840);
    page.CreateToDesigner = true;
    page.SetCurrentLayer(10001);
    const TXQSheetGeometry g = page.SheetGeometry();
    const TAlignment alignments[] = {taLeftJustify, taRightJustify, taCenter};
    const TTextLayout layouts[] = {tlTop, tlCenter, tlBottom};
    std::vector<TXQCustomLabel *> texts;
    for (int k = 0; k < 40; ++k) {
        auto *t = static_cast<TXQCustomLabel *>(page.CreateObject(otLabel));
        t->SetObjectBounds(g.Left + 3 + (k % 4) * 70, g.Top + 3 + (k / 4) * 40, 62, 30);
        t->SetWordWrap(true);
        t->SetFontName(QStringLiteral("Arial"));
        t->SetFontSize(6);
        t->SetAlignment(alignments[k % 3]);
        t->SetLayout(layouts[(k / 3) % 3]);
        QStringList lines;
        for (int i = 1; i <= 7; ++i)
            lines << QStringLiteral("%1-%2 라벨 Seoul").arg(k + 1).arg(i);
        lines << QStringLiteral("Keep dry and away from heat, handle with care %1").arg(k + 1);
        t->SetCaption(lines.join(QStringLiteral("\r\n")));
        t->SetVisible(true);
        texts.push_back(t);
    }
    page.UnselectAll();
    int rows = 0;
    for (const TXQCustomLabel *t : texts)
        rows += static_cast<int>(t->Rows().size());
    ASSERT_GT(rows, 300);
    // The page shows every text first, laying its rows out.
    page.resize(1300, 1800);
    page.viewport()->resize(1300, 1800);
    const qint64 shown = TextRowsPlaced();
    page.RenderPage();
    ASSERT_GE(TextRowsPlaced() - shown, rows);

    const qint64 placed = TextRowsPlaced();
    page.CurrentLabelToLabelImage();
    const QImage thumbnail = page.LabelImage(page.CurrentLabel());
    EXPECT_EQ(TextRowsPlaced(), placed);
    const long double f = page.PrintSettings().LabelImageFactor;
    ASSERT_EQ(f, 2);

    QImage scaled(thumbnail.size(), QImage::Format_RGB32);
    scaled.fill(Qt::white);
    {
        TCanvas canvas(&scaled);
        canvas.Font.SetColor(clBlack);
        const auto px = [f](long double mm) { return static_cast<int>(Round(f * mm)); };
        for (const TXQCustomLabel *t : texts) {
            const auto measure = TTextRowMeasure::Of(t->FontName(), t->FontSize(), t->FontStyle());
            const long double x = t->LeftMM() - g.Left, y = t->TopMM() - g.Top;
            TRowsOnDevice device;
            device.Box = TRect(px(x), px(y), px(x + t->WidthMM()), px(y + t->HeightMM()));
            device.BoxWidth = static_cast<qreal>(Round(t->WidthMM() * 100));
            device.PixelsPerUnit = static_cast<qreal>(f / 100);
            device.Alignment = t->Alignment();
            const auto places = PlaceTextRows(static_cast<int>(t->Rows().size()),
                                              static_cast<qreal>(Round(t->HeightMM() * 100)), measure->RowHeight(),
                                              RowDistUnits(t->RowDist()), t->WordWrapBase(), t->Layout());
            DrawTextRows(canvas, *measure, t->Rows(), places, device);
        }
    }
    ASSERT_EQ(thumbnail.size(), scaled.size());
    EXPECT_GT(testsupport::DarkPixels(scaled), 5000);
    int differ = 0;
    for (int y = 0; y < scaled.height(); ++y)
        for (int x = 0; x < scaled.width(); ++x)
            differ += thumbnail.pixel(x, y) != scaled.pixel(x, y);
    EXPECT_EQ(differ, 0);
}

// The shown label's thumbnail, owed when the labels are redrawn all at once,
// is drawn from what the page holds now: the edits since its layer was last
// stored show in it, upright and turned. The other labels come from their
// layers.
TEST(LabelThumbnails, TheShownLabelsOwedThumbnailShowsWhatThePageHolds)
{
    const ScopedThumbnailSlice unhurried(3600 * 1000);
    const struct {
        const char *name;
        std::function<void(TXQDesigner &)> owe;
    } roads[] = {
        {"the view's area resized", [](TXQDesigner &p) { p.SetPreviewLabelSheetSize(177, 253); }},
        {"the page turned", [](TXQDesigner &p) { p.SetPrinterOrientation(1); }},
    };
    for (const auto &r : roads) {
        SCOPED_TRACE(r.name);
        TXQDesignDocument doc;
        TXQDesigner &page = *doc.CreateXQDesigner(0, 420);
        Design(page, A4Labels2x8(), {1, 3});
        // Label 1's black box moved on the page, its layer not stored again.
        TXQGraphic *box = page.Objects().last();
        box->SetObjectBounds(box->LeftMM() + 25, box->TopMM() + 20, 30, 12);
        r.owe(page);
        ASSERT_TRUE(page.LabelImageDue(1));
        const QImage owed = page.LabelImage(1).copy();
        ASSERT_FALSE(owed.isNull());
        page.LabelToLabelImage(1, page.IncludeMaster());
        const QImage stored = page.LabelImage(1).copy();
        page.CurrentLabelToLabelImage();
        const QImage held = page.LabelImage(1).copy();
        EXPECT_FALSE(stored == held); // the layer lags behind the page
        EXPECT_TRUE(owed == held);
    }
}
