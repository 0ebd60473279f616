/*
 * Saves edited label products into a test copy of the catalogue and checks what reached the
 * database. An edit starts from fixed values or from a product read through the catalogue, is
 * changed, and goes to SaveProductEdit; raw rows quoted as text are then compared with expected
 * strings or with a snapshot taken before. Ordinary products live in TA130 alone, while a mixed
 * product also has one TA131 row per part. Its part values travel as '/'-separated lists whose
 * positions must match the list of part keys. Snapshots must be taken before the save they are
 * compared with.
 */
#include "CatalogueEdit.h"
#include "SheetCatalogue.h"
#include "XQDPvSheet.h"
#include "sheets_test_helpers.h"
#include "uCommon.h"

#include <QColor>
#include <QImage>
#include <QSqlRecord>

#include <gtest/gtest.h>

namespace {

// Every column of a product row, quoted, for byte-for-byte comparisons.
QString RowText(const TTestCatalogue &cat, const QString &table, const QString &where, const QStringList &columns)
{
    // SQLite's quote() turns NULL into the word NULL and puts text in quotes. NULL, an empty
    // string and a number therefore stay distinct, and one NULL column does not make the whole
    // joined row NULL.
    QStringList quoted;
    for (const QString &c : columns)
        quoted << "quote(" + c + ")";
    return cat.Value("SELECT group_concat(" + quoted.join(" || '|' || ") + ", ';') FROM " + table + " WHERE " + where)
        .toString();
}

// Columns of TA130 that an ordinary save must leave alone; their text is compared before and after
// it.
const QStringList kNeverWritten{"LABL_NAME", "TYPE_NOXX", "LABL_CARD", "LABL_MIXE", "HORO_WIDT", "HORO_HIGT",
                                "CLIP_ADJX", "CLIP_ADJY", "SYNC_CODE", "SORT_ORDR", "LABL_WITH", "LABL_HIGH"};
const QStringList kAllProductColumns{
    "LABL_NOXX", "TYPE_NOXX", "LABL_NAME", "LABL_DESC", "SHET_CODE", "SHET_WIDT", "SHET_HIGT", "SHET_COLR",
    "LABL_TYPE", "IMAG_GUBN", "IMAG_PATH", "LABL_CARD", "LABL_COLR", "LABL_ROWS", "LABL_COLS", "MAGN_LEFT",
    "MAGN_RIGT", "MAGN_TOPX", "MAGN_BOTM", "DIST_ROWS", "DIST_COLS", "ROND_WIDT", "ROND_HIGT", "HOLE_TYPE",
    "HOLE_LEFT", "HOLE_TOPX", "HOLE_WIDT", "HOLE_HIGT", "HORO_WIDT", "HORO_HIGT", "CLIP_ADJX", "CLIP_ADJY",
    "SYNC_CODE", "LABL_MIXE", "LABL_WIDT", "LABL_HIGT", "LABL_NUMS", "LABL_WITH", "LABL_HIGH", "SORT_ORDR"};
// TA131 spells its columns HOLO_WIDT and HOLO_HIGT where TA130 has HORO_WIDT and HORO_HIGT. The
// names go into the SQL as they stand, so the difference must be kept.
const QStringList kAllPartColumns{"MIXD_NOXX", "LABL_NOXX", "LABL_TYPE", "MAGN_LEFT", "MAGN_TOPX", "LABL_WIDT",
                                  "LABL_HIGT", "ROND_WIDT", "ROND_HIGT", "HOLE_TYPE", "HOLE_LEFT", "HOLE_TOPX",
                                  "HOLE_WIDT", "HOLE_HIGT", "HOLO_WIDT", "HOLO_HIGT"};

// The editor's values for LT2016 (2 × 8 on A4), with a picture path that a
// rectangle must not keep.
TProductEdit Lt2016()
{
    TProductEdit e;
    e.LABL_NOXX = 103;
    e.description = "";
    e.sheetCode = "A4";
    e.sheetWidth = 210;
    e.sheetHeight = 297;
    e.labelColor = 0x00FFFF;
    e.labelType = 1;
    // Rows count the labels across the sheet and cols those down it. The label size follows from
    // this: (210 - 5 - 5 - 2) / 2 = 99 mm wide and (297 - 12.5 - 12.5 - 7 * 1) / 8 = 33.125 mm
    // high.
    e.rows = 2;
    e.cols = 8;
    e.marginLeft = e.marginRight = 5;
    e.marginTop = e.marginBottom = 12.5;
    e.distRows = 2;
    e.distCols = 1;
    e.roundWidth = e.roundHeight = 2;
    e.picturePath = "left.png";
    e.holeType = 2;
    e.holeLeft = 10;
    e.holeTop = 5;
    e.holeWidth = 8;
    e.holeHeight = 8;
    return e;
}

TProductEdit MixedFromCatalogue(const TTestCatalogue &cat)
{
    TSheetCatalogue c(cat.Db());
    c.Open();
    // An EXPECT, since GoogleTest's ASSERT macros return without a value and cannot be used in a
    // function that returns one.
    EXPECT_TRUE(c.LocateSheet("Lumitra", "스페셜라벨", "LM1005"));
    TProductEdit e;
    e.LABL_NOXX = 191;
    e.mixed = true;
    e.description = c.Current().info.LabelDescription;
    e.sheetCode = "A4";
    e.sheetWidth = 210;
    e.sheetHeight = 297;
    e.labelColor = 0x0000FF;
    e.parts = c.Current().info.MixLBLInfo;
    // The keys stand in the same order as the part values: token n of each list in parts belongs
    // to the TA131 row named by token n here.
    e.mixdNoxx = c.mstrMixdNoxx;
    return e;
}

} // namespace

TEST(CatalogueEdit, PartCodesAgreeWithEveryReader)
{
    EXPECT_EQ(PartShapeItems(), (QStringList{"사각형", "원"}));
    EXPECT_EQ(PartHoleItems(), (QStringList{"없슴", "사각형", "원"}));
    // Item positions and stored codes differ: the second shape is stored as "3", not "1" or "2".
    // Each pair is checked in both directions, so a saved part reopens on the same item.
    const struct { int item; const char *code; } shapes[] = {{0, "1"}, {1, "3"}};
    for (const auto &s : shapes) {
        EXPECT_EQ(PartShapeCode(s.item), s.code);
        EXPECT_EQ(PartShapeItem(s.code), s.item);
    }
    EXPECT_EQ(PartShapeItem("2"), 0); // read as a rectangle
    const struct { int item; const char *code; } holes[] = {{0, "0"}, {1, "1"}, {2, "3"}};
    for (const auto &h : holes) {
        EXPECT_EQ(PartHoleCode(h.item), h.code);
        EXPECT_EQ(PartHoleItem(h.code), h.item);
    }
    EXPECT_EQ(PartHoleItem("2"), 1);
    // The outline reads the same codes: "3" is round, "0" has no hole.
    TXQMixLBLInfo m;
    m.Style = PartShapeCode(1) + "/";
    m.HoleStyle = PartHoleCode(0) + "/";
    m.Left = m.Top = m.Width = m.Height = m.HRound = m.WRound = "10/";
    m.HoleLeft = m.HoleTop = m.HoleWidth = m.HoleHeight = m.HoleHRound = m.HoleWRound = "2/";
    // Parts are counted from 1 here, whereas ReplaceToken counts from 0. The result holds the bare
    // value "3" without its separator.
    const TXQMixLBLInfo one = SetOneMixLblInfo(m, 1);
    EXPECT_EQ(one.Style, "3");
    EXPECT_EQ(one.HoleWidth, "0"); // no hole: the hole fields stay 0
}

TEST(CatalogueEdit, AnOrdinarySaveWritesItsColumnsAndNothingElse)
{
    auto cat = TTestCatalogue::Shipped();
    ASSERT_TRUE(cat);
    const QString others = RowText(*cat, "TA130", "LABL_NOXX <> 103", kAllProductColumns);
    const QString kept = RowText(*cat, "TA130", "LABL_NOXX = 103", kNeverWritten);
    QString error;
    ASSERT_TRUE(SaveProductEdit(cat->Db(), Lt2016(), &error)) << error.toStdString();
    EXPECT_EQ(RowText(*cat, "TA130", "LABL_NOXX = 103", kNeverWritten), kept);
    EXPECT_EQ(RowText(*cat, "TA130", "LABL_NOXX <> 103", kAllProductColumns), others);
    // The empty description and the rectangle's picture path are stored as NULL, not as empty
    // text. Width, height and the count of 16 labels are worked out during the save from the
    // sheet, margins, gaps and grid. The colour 0x00FFFF appears in decimal as 65535.
    EXPECT_EQ(RowText(*cat, "TA130", "LABL_NOXX = 103",
                      {"LABL_DESC", "IMAG_PATH", "IMAG_GUBN", "LABL_TYPE", "LABL_COLR", "LABL_ROWS", "LABL_COLS",
                       "LABL_WIDT", "LABL_HIGT", "LABL_NUMS", "HOLE_TYPE", "HOLE_LEFT", "MAGN_TOPX"}),
              "NULL|NULL|2|1|65535|2|8|99.0|33.125|16|2|10.0|12.5");

    // A picture shape keeps its path and says where the picture lives.
    TProductEdit picture = Lt2016();
    picture.labelType = 3;
    picture.externalPicture = true;
    picture.description = "그림";
    ASSERT_TRUE(SaveProductEdit(cat->Db(), picture));
    EXPECT_EQ(RowText(*cat, "TA130", "LABL_NOXX = 103", {"LABL_DESC", "IMAG_PATH", "IMAG_GUBN"}),
              "'그림'|'left.png'|1");
}

TEST(CatalogueEdit, MixedSaveWritesTheRowAndEachPartByItsKey)
{
    auto cat = TTestCatalogue::Shipped();
    ASSERT_TRUE(cat);
    TProductEdit e = MixedFromCatalogue(*cat);
    // The edits below address parts by position, so the key order is pinned first: token 1 is part
    // 1002 and token 3 is part 1004.
    ASSERT_EQ(e.mixdNoxx, "1001/1002/1003/1004/1005/");
    const QString kept = RowText(*cat, "TA130", "LABL_NOXX = 191",
                                 {"LABL_ROWS", "LABL_COLS", "MAGN_LEFT", "HOLE_TYPE", "LABL_MIXE", "SYNC_CODE"});
    // Part 2 becomes a circle without a hole; part 4 moves.
    e.parts.Style = ReplaceToken(1, e.parts.Style, PartShapeCode(1), '/');
    e.parts.HoleStyle = ReplaceToken(1, e.parts.HoleStyle, PartHoleCode(0), '/');
    e.parts.Left = ReplaceToken(3, e.parts.Left, "40.5", '/');
    ASSERT_TRUE(SaveProductEdit(cat->Db(), e));
    EXPECT_EQ(RowText(*cat, "TA130", "LABL_NOXX = 191",
                      {"LABL_ROWS", "LABL_COLS", "MAGN_LEFT", "HOLE_TYPE", "LABL_MIXE", "SYNC_CODE"}),
              kept);
    EXPECT_EQ(RowText(*cat, "TA130", "LABL_NOXX = 191", {"LABL_COLR"}), "255");
    // Only 1002 and 1004 carry edits: the first is now shape 3 with hole code 0, the second starts
    // at 40.5.
    EXPECT_EQ(RowText(*cat, "TA131", "LABL_NOXX = 191", {"MIXD_NOXX", "LABL_TYPE", "HOLE_TYPE", "MAGN_LEFT"}),
              "1001|1|0|10.0;1002|3|0|10.0;1003|1|0|108.0;1004|3|0|40.5;1005|3|0|115.0");

    // Read back, the part is round and has no hole: the preview draws an
    // ellipse with nothing inside it.
    TSheetCatalogue c(cat->Db());
    c.Open();
    ASSERT_TRUE(c.LocateSheet("Lumitra", "스페셜라벨", "LM1005"));
    TXQPvSheet pv;
    pv.resize(300, 420);
    pv.SetColor(clWhite);
    pv.SetSheetInfo(c.Current().info);
    const QImage img = pv.grab().toImage();
    const TXQPvSheet::TSheetRect r = pv.SheetRect();
    // Turns sheet millimetres into a widget pixel: r.x0 and r.y0 are the sheet's corner and r.s
    // the pixels per millimetre. The mask drops alpha so that plain RGB values can be compared.
    auto at = [&](long double x, long double y) {
        return img.pixel(int(r.x0 + x * r.s), int(r.y0 + y * r.s)) & 0xFFFFFF;
    };
    const unsigned int red = RgbOf(0x0000FF) & 0xFFFFFF;
    // Part 2: 10, 125, 92 × 80.
    EXPECT_EQ(at(10 + 46, 125 + 40), red);
    // This point is 44 mm and 38 mm from the centre of an ellipse with half-axes 46 and 40.
    // (44/46)² + (38/40)² is about 1.8, above 1, so it is outside; a rectangle would have covered
    // it.
    EXPECT_NE(at(10 + 2, 125 + 2), red); // outside the ellipse
    // Samples the middle of the part every half millimetre for dark pixels. Pure red has a qGray
    // of 87, above the limit of 64, so the label's own fill is not counted.
    int dark = 0;
    for (long double x = 10 + 25; x < 10 + 67; x += 0.5L)
        for (long double y = 125 + 20; y < 125 + 60; y += 0.5L)
            dark += qGray(at(x, y)) < 64 ? 1 : 0;
    EXPECT_EQ(dark, 0);
}

TEST(CatalogueEdit, AFailingPartLeavesTheCatalogueAsItWas)
{
    // The trigger refuses only part 1002, so other updates of the same save can succeed.
    // RAISE(ABORT) undoes just the statement that failed; earlier ones remain unless the save
    // rolls its whole transaction back.
    auto cat = TTestCatalogue::Shipped(
        "CREATE TRIGGER refuse_second BEFORE UPDATE ON TA131 WHEN OLD.MIXD_NOXX = 1002 "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    ASSERT_TRUE(cat);
    const QString before = RowText(*cat, "TA130", "1", kAllProductColumns) + RowText(*cat, "TA131", "1", kAllPartColumns);
    TProductEdit e = MixedFromCatalogue(*cat);
    // Changes the product row and part 1001 as well, so that a half-finished save would show up in
    // the comparison.
    e.description = "바뀜";
    e.parts.Left = ReplaceToken(0, e.parts.Left, "11", '/');
    QString error;
    EXPECT_FALSE(SaveProductEdit(cat->Db(), e, &error));
    EXPECT_TRUE(error.contains("refused")) << error.toStdString();
    EXPECT_EQ(RowText(*cat, "TA130", "1", kAllProductColumns) + RowText(*cat, "TA131", "1", kAllPartColumns), before);
}

TEST(CatalogueEdit, LabelsOffTheirSheetAreRefusedAndNothingIsWritten)
{
    auto cat = TTestCatalogue::Shipped();
    ASSERT_TRUE(cat);
    const QString before = RowText(*cat, "TA130", "1", kAllProductColumns) + RowText(*cat, "TA131", "1", kAllPartColumns);
    struct Case {
        const char *name;
        std::function<void(TProductEdit &)> change;
        bool mixed;
        bool notANumber;
    };
    // Each change breaks one limit. A left margin of 205 plus the right 5 uses up all 210 mm; 300
    // labels down need 299 mm of gaps on a 297 mm sheet; a hole at 95 that is 8 wide ends at 103
    // on a 99 mm label.
    const Case cases[] = {
        {"grid wider than the sheet", [](TProductEdit &e) { e.marginLeft = 205; }, false, false},
        {"grid taller than the sheet", [](TProductEdit &e) { e.cols = 300; }, false, false},
        {"no labels", [](TProductEdit &e) { e.rows = 0; }, false, false},
        {"hole past the label", [](TProductEdit &e) { e.holeLeft = 95; }, false, false},
        {"hole above the label", [](TProductEdit &e) { e.holeTop = -1; }, false, false},
        {"part past the sheet", [](TProductEdit &e) { e.parts.Left = ReplaceToken(2, e.parts.Left, "150", '/'); }, true,
         false},
        {"part hole past the part",
         [](TProductEdit &e) {
             // The part has no hole in the catalogue, and the hole fields of such a part are
             // ignored. It needs a hole style before the width of 300 can matter.
             e.parts.HoleStyle = ReplaceToken(0, e.parts.HoleStyle, "1", '/');
             e.parts.HoleWidth = ReplaceToken(0, e.parts.HoleWidth, "300", '/');
         },
         true, false},
        {"item not a number", [](TProductEdit &e) { e.parts.Top = ReplaceToken(1, e.parts.Top, "x1", '/'); }, true,
         true},
    };
    for (const Case &c : cases) {
        TProductEdit e = c.mixed ? MixedFromCatalogue(*cat) : Lt2016();
        c.change(e);
        QString error;
        EXPECT_FALSE(SaveProductEdit(cat->Db(), e, &error)) << c.name;
        if (c.notANumber)
            EXPECT_TRUE(error.contains("x1")) << c.name << ": " << error.toStdString();
        else
            EXPECT_EQ(error, kLabelOffSheet) << c.name;
        // The check on its own must give the same message as the save, so a caller can show it
        // beforehand.
        EXPECT_EQ(CheckProductEdit(e), error) << c.name;
    }
    EXPECT_EQ(RowText(*cat, "TA130", "1", kAllProductColumns) + RowText(*cat, "TA131", "1", kAllPartColumns), before);
    // The values of the shipped products themselves pass.
    EXPECT_EQ(CheckProductEdit(Lt2016()), "");
    EXPECT_EQ(CheckProductEdit(MixedFromCatalogue(*cat)), "");
    // A part that ends exactly on the sheet's right or bottom edge lies on
    // the sheet; a hundredth of a millimetre further does not.
    for (bool across : {true, false}) {
        TProductEdit e = MixedFromCatalogue(*cat);
        const QString &sizes = across ? e.parts.Width : e.parts.Height;
        // Token 2 is the third part. Its size is read from one list and its start written to
        // another, so moving the part leaves the size as it was.
        const long double size = sizes.split('/').value(2).toDouble();
        const long double edge = across ? e.sheetWidth : e.sheetHeight;
        QString &start = across ? e.parts.Left : e.parts.Top;
        start = ReplaceToken(2, start, QString::number(double(edge - size)), '/');
        EXPECT_EQ(CheckProductEdit(e), "") << (across ? "right edge" : "bottom edge");
        // QString::number writes six significant digits by default, enough to keep the extra
        // hundredth: a part 92 mm wide on a 210 mm sheet would start at 118 and then at 118.01.
        start = ReplaceToken(2, start, QString::number(double(edge - size + 0.01L)), '/');
        EXPECT_EQ(CheckProductEdit(e), kLabelOffSheet) << (across ? "right edge" : "bottom edge");
    }
}
