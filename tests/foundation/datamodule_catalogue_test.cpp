// Integrity of the shipped sheet catalogue, checked with plain SQL on the file
// the build placed beside the program.
#include "datamodule_doubles_test.h"

using namespace dmtest;

namespace {

// Opens the built catalogue itself, not a copy, so the tests should do no more than read it.
class ShippedCatalogue : public ::testing::Test {
protected:
    // The checks sit in SetUp and not in a constructor because ASSERT needs a void function; a
    // fatal failure here also keeps the test body from running with a null peek.
    void SetUp() override
    {
        path = BuiltDataFolder() + QStringLiteral("Lumitra.mdb");
        ASSERT_TRUE(QFileInfo(path).isFile()) << "no shipped catalogue";
        peek = std::make_unique<Peek>(path);
    }
    QString path;
    std::unique_ptr<Peek> peek;
};

} // namespace

TEST_F(ShippedCatalogue, HoldsEveryTableWithTheColumnsTheProgramReads)
{
    // Lists the columns that must be there. Additional columns in the file do not fail the test,
    // since the comparison asks whether a name is contained.
    const std::map<QString, QStringList> expected = {
        {"TA100", {"SHET_CODE", "SHET_WIDT", "SHET_HIGT", "DISP_UNIT"}},
        {"TA110", {"COMP_NOXX", "COMP_NAME", "SORT_ORDR"}},
        {"TA120", {"TYPE_NOXX", "TYPE_NAME", "COMP_NOXX", "SORT_ORDR"}},
        {"TA130", {"LABL_NOXX", "TYPE_NOXX", "LABL_NAME", "LABL_DESC", "SHET_CODE", "SHET_WIDT", "SHET_HIGT", "SHET_COLR",
                   "LABL_TYPE", "IMAG_GUBN", "IMAG_PATH", "LABL_CARD", "LABL_COLR", "LABL_ROWS", "LABL_COLS", "MAGN_LEFT",
                   "MAGN_RIGT", "MAGN_TOPX", "MAGN_BOTM", "DIST_ROWS", "DIST_COLS", "ROND_WIDT", "ROND_HIGT", "HOLE_TYPE",
                   "HOLE_LEFT", "HOLE_TOPX", "HOLE_WIDT", "HOLE_HIGT", "HORO_WIDT", "HORO_HIGT", "CLIP_ADJX", "CLIP_ADJY",
                   "SYNC_CODE", "LABL_MIXE", "LABL_WIDT", "LABL_HIGT", "LABL_NUMS", "LABL_WITH", "LABL_HIGH", "SORT_ORDR"}},
        {"TA131", {"MIXD_NOXX", "LABL_NOXX", "LABL_TYPE", "MAGN_LEFT", "MAGN_TOPX", "LABL_WIDT", "LABL_HIGT", "ROND_WIDT",
                   "ROND_HIGT", "HOLE_TYPE", "HOLE_LEFT", "HOLE_TOPX", "HOLE_WIDT", "HOLE_HIGT", "HOLO_WIDT", "HOLO_HIGT"}},
        {"TA210", {"TABL_NOXX", "TABL_NAME", "TYPE_CODE", "SORT_ORDR"}},
        {"TA220", {"TABL_NOXX", "FILD_NAME", "DATA_TYPE", "FILD_SIZE", "PINT_NUMB", "FILD_REQD", "FILD_INDX", "SORT_ORDR"}},
        {"TA310", {"POOM_NOXX", "WIZD_GUBN", "SORT_ORDR"}},
        {"TA320", {"POOM_NOXX", "TYPE_CODE", "SORT_ORDR"}},
        {"TA340", {"SORT_ORDR"}},
        {"TAZIP", {"ZIPCODE", "SI", "GU", "DONG", "BUNJI", "HO"}},
        {"About", {"ITEM", "DESCRIPTION"}},
    };
    for (const auto &[table, columns] : expected) {
        const QStringList have = peek->Rows(QStringLiteral("SELECT name FROM pragma_table_info('%1')").arg(table)).split('\n');
        for (const QString &c : columns)
            EXPECT_TRUE(have.contains(c)) << table.toStdString() << " lacks " << c.toStdString();
        // A table with the right columns but no rows fails as well.
        EXPECT_NE(peek->Rows(QStringLiteral("SELECT count(*) FROM %1").arg(table)), "0") << table.toStdString();
    }
    EXPECT_EQ(peek->Rows("PRAGMA integrity_check"), "ok");
    // SQLite returns one row per violated reference here, so an empty result means that all
    // declared references hold.
    EXPECT_EQ(peek->Rows("PRAGMA foreign_key_check"), "");
    EXPECT_EQ(peek->Rows("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name = 'SORT_ORDR'"), "1");
}

// In these columns LABL_ROWS counts the labels across the sheet and LABL_COLS those down it, as
// the sums show: rows go with width, columns with height. N labels have N - 1 gaps, so a 210 wide
// sheet closes with margins of 12, three labels of 60 and two gaps of 3: 12 + 180 + 6 + 12 = 210.
// Mixed products, with LABL_MIXE above 0, have no grid and are left out.
TEST_F(ShippedCatalogue, EveryGridProductClosesAcrossAndDownWithinAHundredthOfAMillimetre)
{
    // Rows that do not close, in either direction, with their error.
    const QString open = peek->Rows(
        "SELECT LABL_NAME, "
        " SHET_WIDT - (MAGN_LEFT + LABL_ROWS * LABL_WIDT + (LABL_ROWS - 1) * DIST_ROWS + MAGN_RIGT),"
        " SHET_HIGT - (MAGN_TOPX + LABL_COLS * LABL_HIGT + (LABL_COLS - 1) * DIST_COLS + MAGN_BOTM)"
        " FROM TA130 WHERE LABL_MIXE <= 0 AND ("
        " abs(SHET_WIDT - (MAGN_LEFT + LABL_ROWS * LABL_WIDT + (LABL_ROWS - 1) * DIST_ROWS + MAGN_RIGT)) > 0.01 OR"
        " abs(SHET_HIGT - (MAGN_TOPX + LABL_COLS * LABL_HIGT + (LABL_COLS - 1) * DIST_COLS + MAGN_BOTM)) > 0.01)");
    // The query selects the remaining error next to the name, so a failure prints which product is
    // off and by how much in each direction.
    EXPECT_EQ(open, "");
    // No negative lengths, at least one label, and the stored count agrees.
    EXPECT_EQ(peek->Rows("SELECT LABL_NAME FROM TA130 WHERE LABL_MIXE <= 0 AND (LABL_ROWS < 1 OR LABL_COLS < 1"
                         " OR LABL_WIDT <= 0 OR LABL_HIGT <= 0 OR MAGN_LEFT < 0 OR MAGN_RIGT < 0 OR MAGN_TOPX < 0"
                         " OR MAGN_BOTM < 0 OR DIST_ROWS < 0 OR DIST_COLS < 0 OR LABL_NUMS <> LABL_ROWS * LABL_COLS)"),
              "");
    // The nominal sizes shown to the user are the label sizes.
    EXPECT_EQ(peek->Rows("SELECT LABL_NAME FROM TA130 WHERE LABL_MIXE <= 0 AND (abs(CAST(LABL_WITH AS REAL) - LABL_WIDT) > 0.01"
                         " OR abs(CAST(LABL_HIGH AS REAL) - LABL_HIGT) > 0.01)"),
              "");
    // Holes lie inside their label.
    EXPECT_EQ(peek->Rows("SELECT LABL_NAME FROM TA130 WHERE HOLE_TYPE IN (1, 2) AND (HOLE_WIDT <= 0 OR HOLE_HIGT <= 0"
                         " OR HOLE_LEFT < 0 OR HOLE_TOPX < 0 OR HOLE_LEFT + HOLE_WIDT > LABL_WIDT"
                         " OR HOLE_TOPX + HOLE_HIGT > LABL_HIGT)"),
              "");
}

TEST_F(ShippedCatalogue, ProductsReferToKnownPapersTypesAndMakers)
{
    // This check and those below select the offending rows and expect none, so a failure prints
    // the products or types concerned.
    EXPECT_EQ(peek->Rows("SELECT LABL_NAME FROM TA130 WHERE SHET_CODE NOT IN (SELECT SHET_CODE FROM TA100)"), "");
    // The sheet is the paper, except on the custom size.
    EXPECT_EQ(peek->Rows("SELECT p.LABL_NAME FROM TA130 p JOIN TA100 s ON s.SHET_CODE = p.SHET_CODE"
                         " WHERE p.SHET_CODE <> '사용자 정의' AND (abs(p.SHET_WIDT - s.SHET_WIDT) > 0.01"
                         " OR abs(p.SHET_HIGT - s.SHET_HIGT) > 0.01)"),
              "");
    // A product reaches its maker in two steps, by TYPE_NOXX to TA120 and from there by COMP_NOXX
    // to TA110. Both links are checked, as either one broken cuts the product off from its maker.
    EXPECT_EQ(peek->Rows("SELECT LABL_NAME FROM TA130 WHERE TYPE_NOXX NOT IN (SELECT TYPE_NOXX FROM TA120)"), "");
    EXPECT_EQ(peek->Rows("SELECT TYPE_NAME FROM TA120 WHERE COMP_NOXX NOT IN (SELECT COMP_NOXX FROM TA110)"), "");
    EXPECT_EQ(peek->Rows("SELECT count(*) FROM TA110 WHERE COMP_NAME = 'Lumitra'"), "1");
    // Codes carry digits (the code search keeps only those) and are unique.
    EXPECT_EQ(peek->Rows("SELECT LABL_NAME FROM TA130 WHERE LABL_NAME NOT GLOB '*[0-9]*'"), "");
    // Grouping by name and keeping groups above one row lists each duplicated code once.
    EXPECT_EQ(peek->Rows("SELECT LABL_NAME FROM TA130 GROUP BY LABL_NAME HAVING count(*) > 1"), "");
    // Both display units and a card product are present for the dialogs' rules.
    EXPECT_EQ(peek->Rows("SELECT DISTINCT s.DISP_UNIT FROM TA130 p JOIN TA100 s ON s.SHET_CODE = p.SHET_CODE ORDER BY 1"),
              "INCH\nMM");
    EXPECT_NE(peek->Rows("SELECT count(*) FROM TA130 WHERE LABL_CARD = 2"), "0");
}

// The overlap query compares each pair once, because the first part must have the smaller number,
// which also keeps a part from meeting itself. Its comparisons are strict, so parts may share an
// edge: one from 0 to 50 and the next starting at 50 pass, since 50 < 50 is false.
TEST_F(ShippedCatalogue, MixedProductsHaveOnePartRowPerLabelInsideTheSheet)
{
    // Makes sure there are mixed products at all; without them the queries below would find
    // nothing and pass.
    EXPECT_NE(peek->Rows("SELECT count(*) FROM TA130 WHERE LABL_MIXE > 0"), "0");
    // LABL_MIXE doubles as the number of parts: a product with 5 there needs exactly five rows in
    // TA131.
    EXPECT_EQ(peek->Rows("SELECT p.LABL_NAME FROM TA130 p WHERE p.LABL_MIXE > 0"
                         " AND p.LABL_MIXE <> (SELECT count(*) FROM TA131 m WHERE m.LABL_NOXX = p.LABL_NOXX)"),
              "");
    // A part may end exactly on the sheet's edge, since just a sum greater than the sheet size is
    // reported.
    EXPECT_EQ(peek->Rows("SELECT m.MIXD_NOXX FROM TA131 m JOIN TA130 p ON p.LABL_NOXX = m.LABL_NOXX"
                         " WHERE m.LABL_WIDT <= 0 OR m.LABL_HIGT <= 0 OR m.MAGN_LEFT < 0 OR m.MAGN_TOPX < 0"
                         " OR m.MAGN_LEFT + m.LABL_WIDT > p.SHET_WIDT OR m.MAGN_TOPX + m.LABL_HIGT > p.SHET_HIGT"),
              "");
    // Parts of one sheet do not overlap.
    EXPECT_EQ(peek->Rows("SELECT a.MIXD_NOXX, b.MIXD_NOXX FROM TA131 a JOIN TA131 b ON a.LABL_NOXX = b.LABL_NOXX"
                         " AND a.MIXD_NOXX < b.MIXD_NOXX WHERE a.MAGN_LEFT < b.MAGN_LEFT + b.LABL_WIDT"
                         " AND b.MAGN_LEFT < a.MAGN_LEFT + a.LABL_WIDT AND a.MAGN_TOPX < b.MAGN_TOPX + b.LABL_HIGT"
                         " AND b.MAGN_TOPX < a.MAGN_TOPX + a.LABL_HIGT"),
              "");
}

TEST_F(ShippedCatalogue, NothingTheProgramNeedsIsNull)
{
    // A NULL size text would slip through the size comparison of the grid test, because a
    // comparison with NULL is not true in SQL. It therefore has to be looked for by itself.
    for (const char *column : {"LABL_DESC", "LABL_WITH", "LABL_HIGH"})
        EXPECT_EQ(peek->Rows(QStringLiteral("SELECT LABL_NAME FROM TA130 WHERE LABL_MIXE <= 0 AND %1 IS NULL").arg(column)), "")
            << column;
    EXPECT_EQ(peek->Rows("SELECT LABL_NAME FROM TA130 WHERE LABL_TYPE = 3 AND (IMAG_GUBN <> 1 OR IMAG_PATH IS NULL)"), "");
    // The length test alone would accept letters, and the pattern matches any character that is
    // not a digit; together they demand six digits.
    EXPECT_EQ(peek->Rows("SELECT count(*) FROM TAZIP WHERE length(ZIPCODE) <> 6 OR ZIPCODE GLOB '*[^0-9]*'"), "0");
    // Sample fields carry Access type texts, and the default address book exists.
    EXPECT_EQ(peek->Rows("SELECT FILD_NAME FROM TA220 WHERE DATA_TYPE NOT IN ('VARCHAR', 'LONG', 'DOUBLE', 'CURRENCY',"
                         " 'DATETIME', 'MEMO', 'LOGICAL') OR (DATA_TYPE = 'VARCHAR' AND FILD_SIZE < 1)"),
              "");
    // Pins the number of fields in the default address book, so adding or removing one there means
    // changing this 8.
    EXPECT_EQ(peek->Rows("SELECT count(*) FROM TA220 f JOIN TA210 t ON t.TABL_NOXX = f.TABL_NOXX WHERE t.TABL_NAME = '기본주소록'"),
              "8");
    // Fails both when the version row is missing and when its text is empty.
    EXPECT_NE(peek->Rows("SELECT DESCRIPTION FROM About WHERE ITEM = '버전'"), "");
}
