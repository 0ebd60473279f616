/*
 * Checks how a sheet catalogue held in a SQL database is read, searched and repaired. The helpers
 * at the top write SQL text for a small hand-made catalogue: the schema text has to come first,
 * then the product and part rows that rely on its tables. Most tests open a catalogue object on
 * such a database, or on the shipped one, select rows and compare the current product with the
 * stored columns. Later tests look up codes, repair old grid rows, compare the shipped data with
 * itself and read files with damaged bytes.
 */
#include "DataConnection.h"
#include "ModalRunner.h"
#include "SheetCatalogue.h"
#include "frm_SelectSheet.h"
#include "sheets_test_helpers.h"
#include "test_support.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QLocale>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>

#include <clocale>
#include <gtest/gtest.h>
#include <map>
#include <random>

namespace {

// A catalogue of loose tables (nulls allowed), as an older or damaged file may hold.
QString LooseSchema(bool withNominal)
{
    // The %1 inside TA130 receives either the two nominal size columns with their trailing comma
    // or nothing, so both forms stay valid SQL. The paper A4, maker 1 and type 1 inserted at the
    // end are the ones the default values in Product point to.
    return QStringLiteral(
               "CREATE TABLE TA100 (SHET_CODE TEXT, SHET_WIDT REAL, SHET_HIGT REAL, DISP_UNIT TEXT);"
               "CREATE TABLE TA110 (COMP_NOXX INTEGER, COMP_NAME TEXT, SORT_ORDR INTEGER);"
               "CREATE TABLE TA120 (TYPE_NOXX INTEGER, TYPE_NAME TEXT, COMP_NOXX INTEGER, SORT_ORDR INTEGER);"
               "CREATE TABLE TA130 (LABL_NOXX INTEGER PRIMARY KEY, TYPE_NOXX INTEGER, LABL_NAME TEXT, LABL_DESC TEXT,"
               " SHET_CODE TEXT, SHET_WIDT REAL, SHET_HIGT REAL, SHET_COLR INTEGER, LABL_TYPE INTEGER,"
               " IMAG_GUBN INTEGER, IMAG_PATH TEXT, LABL_CARD INTEGER, LABL_COLR INTEGER, LABL_ROWS INTEGER,"
               " LABL_COLS INTEGER, MAGN_LEFT REAL, MAGN_RIGT REAL, MAGN_TOPX REAL, MAGN_BOTM REAL, DIST_ROWS REAL,"
               " DIST_COLS REAL, ROND_WIDT REAL, ROND_HIGT REAL, HOLE_TYPE INTEGER, HOLE_LEFT REAL, HOLE_TOPX REAL,"
               " HOLE_WIDT REAL, HOLE_HIGT REAL, HORO_WIDT REAL, HORO_HIGT REAL, CLIP_ADJX REAL, CLIP_ADJY REAL,"
               " SYNC_CODE TEXT, LABL_MIXE INTEGER, %1 SORT_ORDR INTEGER);"
               "CREATE TABLE TA131 (MIXD_NOXX INTEGER PRIMARY KEY, LABL_NOXX INTEGER, LABL_TYPE INTEGER,"
               " MAGN_LEFT REAL, MAGN_TOPX REAL, LABL_WIDT REAL, LABL_HIGT REAL, ROND_WIDT REAL, ROND_HIGT REAL,"
               " HOLE_TYPE INTEGER, HOLE_LEFT REAL, HOLE_TOPX REAL, HOLE_WIDT REAL, HOLE_HIGT REAL, HOLO_WIDT REAL,"
               " HOLO_HIGT REAL);"
               "INSERT INTO TA100 VALUES ('A4', 210, 297, 'MM');"
               "INSERT INTO TA110 VALUES (1, 'Lumitra', 1);"
               "INSERT INTO TA120 VALUES (1, '주소용라벨', 1, 1);")
        .arg(withNominal ? QStringLiteral("LABL_WITH TEXT, LABL_HIGH TEXT,") : QString());
}

// One product row: a 2 × 2 A4 grid with margins and a hole unless overridden.
QString Product(int noxx, const QString &code, const std::map<QString, QString> &overrides, bool withNominal = true)
{
    // The values are pieces of SQL, not plain data: text has to bring its own quotes, as in 'A4',
    // and a bare NULL stores a null. The same holds for the overrides passed by callers.
    std::map<QString, QString> v = {
        {"TYPE_NOXX", "1"},      {"LABL_DESC", "'desc'"}, {"SHET_CODE", "'A4'"}, {"SHET_WIDT", "210"},
        {"SHET_HIGT", "297"},    {"SHET_COLR", "16777215"}, {"LABL_TYPE", "1"},  {"IMAG_GUBN", "2"},
        {"IMAG_PATH", "NULL"},   {"LABL_CARD", "1"},      {"LABL_COLR", "255"},  {"LABL_ROWS", "2"},
        {"LABL_COLS", "2"},      {"MAGN_LEFT", "5"},      {"MAGN_RIGT", "5"},    {"MAGN_TOPX", "6"},
        {"MAGN_BOTM", "6"},      {"DIST_ROWS", "2"},      {"DIST_COLS", "3"},    {"ROND_WIDT", "1.5"},
        {"ROND_HIGT", "2.5"},    {"HOLE_TYPE", "1"},      {"HOLE_LEFT", "4"},    {"HOLE_TOPX", "5"},
        {"HOLE_WIDT", "6"},      {"HOLE_HIGT", "7"},      {"HORO_WIDT", "1"},    {"HORO_HIGT", "1"},
        {"CLIP_ADJX", "0.5"},    {"CLIP_ADJY", "0.25"},   {"SYNC_CODE", "'S1'"}, {"LABL_MIXE", "0"},
        {"SORT_ORDR", QString::number(noxx)}};
    // The flag must match the one given to LooseSchema, or the INSERT names columns the table does
    // not have. The sizes are stored as text.
    if (withNominal) {
        v["LABL_WITH"] = "'99.5'";
        v["LABL_HIGH"] = "'140.25'";
    }
    // Overrides are applied after the defaults and therefore win. A key that is not among the
    // defaults adds a further column to the INSERT.
    for (const auto &o : overrides)
        v[o.first] = o.second;
    // Unlike the overrides, the code is plain text and is quoted here, with each single quote
    // doubled: AB'12 becomes 'AB''12'.
    QStringList cols{"LABL_NOXX", "LABL_NAME"}, vals{QString::number(noxx), "'" + QString(code).replace("'", "''") + "'"};
    // Name and value are appended together, which keeps the two lists aligned whatever order the
    // map yields.
    for (const auto &e : v) {
        cols << e.first;
        vals << e.second;
    }
    // The two-argument form of arg replaces both markers in one pass, so a percent sign in a
    // column value is not mistaken for a marker.
    return QStringLiteral("INSERT INTO TA130 (%1) VALUES (%2);").arg(cols.join(','), vals.join(','));
}

// Searches only the products listed at the moment, so the right maker and type must already be
// selected. It returns the first match, or -1 when the code is not listed.
int RowOf(const TSheetCatalogue &c, const QString &code)
{
    for (int i = 0; i < c.Products().size(); ++i)
        if (c.Products()[i].value("LABL_NAME").toString() == code)
            return i;
    return -1;
}

} // namespace

TEST(SheetCatalogue, RowCodesMapExplicitlyAndListsUseDotsInEveryLocale)
{
    QString sql = LooseSchema(true);
    // Only the stored codes 1 and 2 give a hole. The others tried here, 0, 3, -1 and null, must
    // all read as no hole.
    const struct { const char *code; const char *hole; TXQHoleStyle expected; } holes[] = {
        {"H0", "0", hsNone}, {"H1", "1", hsRectangle}, {"H2", "2", hsEllipse},
        {"H3", "3", hsNone}, {"HM", "-1", hsNone},     {"HN", "NULL", hsNone}};
    int noxx = 1;
    // The six hole products take the keys 1 to 6. The products below start at 20, because
    // LABL_NOXX is a primary key and must not repeat.
    for (const auto &h : holes)
        sql += Product(noxx++, h.code, {{"HOLE_TYPE", h.hole}});
    // The next three rows vary shape and card flag together: shapes 0 and 4 both read as
    // rectangles, while card values 0 and null mean labels and 2 means cards.
    sql += Product(20, "T0", {{"LABL_TYPE", "0"}, {"LABL_CARD", "0"}});
    sql += Product(21, "T4", {{"LABL_TYPE", "4"}, {"LABL_CARD", "2"}});
    sql += Product(22, "E2", {{"LABL_TYPE", "2"}, {"LABL_CARD", "NULL"}});
    // P2 and P1 store the same picture name and differ only in IMAG_GUBN, which decides whether a
    // path is reported: 1 gives one, 2 leaves it empty.
    sql += Product(23, "P2", {{"LABL_TYPE", "3"}, {"IMAG_GUBN", "2"}, {"IMAG_PATH", "'pic.png'"}});
    sql += Product(24, "P1", {{"LABL_TYPE", "3"}, {"IMAG_GUBN", "1"}, {"IMAG_PATH", "'pic.png'"}});
    sql += Product(25, "AB'12", {{"LABL_WITH", "'abc'"}});
    // LABL_MIXE holds the number of parts, which are rows of TA131 tied to the product by its key,
    // here 26.
    sql += Product(26, "MX", {{"LABL_MIXE", "3"}});
    // Parts written out of key order: the lists follow the keys.
    sql += "INSERT INTO TA131 VALUES (9, 26, 3, 0.25, 1, 20, 30, 1, 2, 0, 0, 0, 0, 0, 0, 0);"
           "INSERT INTO TA131 VALUES (7, 26, 1, 10, 1, 20, 30, 1, 2, 3, 1, 2, 3, 4, 0.5, 0.5);"
           "INSERT INTO TA131 VALUES (8, 26, 2, 105.5, 1, 20, 30.125, 1, 2, 1, 0, 0, 0, 0, 0, 0);";
    // A mixed product of one part.
    sql += Product(27, "M1", {{"LABL_MIXE", "1"}});
    sql += "INSERT INTO TA131 VALUES (11, 27, 2, 12.5, 7, 40, 25, 3, 4, 3, 1, 2, 5, 6, 0, 0);";
    auto cat = TTestCatalogue::FromSql(sql);
    ASSERT_TRUE(cat);

    // The same reading under a locale whose decimal separator is a comma.
    const QLocale saved;
    // Called with a null pointer, setlocale only reports the current setting. The text is copied
    // because a later call may overwrite the buffer it points to.
    const std::string savedC = std::setlocale(LC_ALL, nullptr);
    // Qt's default locale and the C library's locale are separate settings, so the second pass
    // changes both. If the system lacks de_DE.UTF-8, setlocale changes nothing and only the Qt
    // setting differs.
    for (const bool german : {false, true}) {
        if (german) {
            QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
            std::setlocale(LC_ALL, "de_DE.UTF-8");
        }
        // A fresh catalogue object in each pass makes the reading itself happen under the locale
        // being tested, instead of reusing values read in the first pass.
        TSheetCatalogue c(cat->Db());
        c.ImageDir = "/img/";
        c.Open();
        // Six hole products plus T0, T4, E2, P2, P1, AB'12, MX and M1 make 14.
        ASSERT_EQ(c.Products().size(), 14);
        for (const auto &h : holes) {
            c.SetProductRow(RowOf(c, h.code));
            EXPECT_EQ(c.Current().info.HoleStyle, h.expected) << h.code;
        }
        const struct { const char *code; TXQSheetStyle style; const char *gubun; } shapes[] = {
            {"T0", stRectangle, "Labels"}, {"T4", stRectangle, "Cards"}, {"E2", stEllipse, "Labels"},
            {"P2", stImage, "Labels"},     {"P1", stImage, "Labels"}};
        for (const auto &s : shapes) {
            c.SetProductRow(RowOf(c, s.code));
            EXPECT_EQ(c.Current().info.LabelStyle, s.style) << s.code;
            EXPECT_EQ(c.Current().info.LabelGubun, s.gubun) << s.code;
        }
        c.SetProductRow(RowOf(c, "P2"));
        EXPECT_EQ(c.Current().info.ImagePath, "");
        c.SetProductRow(RowOf(c, "P1"));
        EXPECT_EQ(c.Current().info.ImagePath, "/img/pic.png");

        // An ordinary product: every field from its column.
        c.SetProductRow(RowOf(c, "H1"));
        // The expected values are the defaults from Product. Fractions such as 1.5, 2.5 and 0.25
        // are exact in binary, so plain equality is enough.
        const TXQSheetInfo &o = c.Current().info;
        EXPECT_EQ(o.LabelRows, 2);
        EXPECT_EQ(o.LabelCols, 2);
        EXPECT_EQ(o.LabelColor, 255);
        EXPECT_EQ(o.LeftMargin, 5);
        EXPECT_EQ(o.TopMargin, 6);
        EXPECT_EQ(o.DistRows, 2);
        EXPECT_EQ(o.DistCols, 3);
        EXPECT_EQ(o.RoundWidth, 1.5L);
        EXPECT_EQ(o.RoundHeight, 2.5L);
        EXPECT_EQ(o.HoleLeft, 4);
        EXPECT_EQ(o.HoleTop, 5);
        EXPECT_EQ(o.HoleWidth, 6);
        EXPECT_EQ(o.HoleHeight, 7);
        EXPECT_EQ(o.ClipAdjustY, 0.25L);
        EXPECT_EQ(o.ProtectCode, "S1");
        EXPECT_EQ(o.MixLBLCnt, 0);
        EXPECT_EQ(c.Current().lblWidth, "99.5");
        EXPECT_EQ(c.Current().lblHeight, "140.25");
        // The schema was built with the nominal size columns, which is what sets this catalogue
        // apart from an old one.
        EXPECT_FALSE(c.Current().oldCatalogue);

        // A mixed product after it keeps nothing of it.
        c.SetProductRow(RowOf(c, "MX"));
        // The MX row itself carries the default margins, hole and nominal size, for example a left
        // margin of 5. The zeros below thus show that a mixed product ignores its own grid columns
        // as well as the values of H1.
        const TXQSheetInfo &m = c.Current().info;
        EXPECT_EQ(m.LabelStyle, stFree);
        EXPECT_EQ(m.MixLBLCnt, 3);
        EXPECT_EQ(m.HoleStyle, hsNone);
        EXPECT_EQ(m.LeftMargin, 0);
        EXPECT_EQ(m.DistRows, 0);
        EXPECT_EQ(m.RoundWidth, 0);
        EXPECT_EQ(m.HoleWidth, 0);
        EXPECT_EQ(m.ImagePath, "");
        // Each list has one entry per part, closed by a slash, and the same position means the
        // same part in every list. The rows were inserted as 9, 7, 8 but come back as 7, 8, 9, so
        // the lefts read 10, 105.5, 0.25.
        EXPECT_EQ(c.mstrMixdNoxx, "7/8/9/");
        EXPECT_EQ(m.MixLBLInfo.Left, "10/105.5/0.25/");
        EXPECT_EQ(m.MixLBLInfo.Style, "1/2/3/");
        EXPECT_EQ(m.MixLBLInfo.Height, "30/30.125/30/");
        // The lists keep the stored hole code as it is: 3 stays 3 here, although the same code in
        // an ordinary product reads as no hole.
        EXPECT_EQ(m.MixLBLInfo.HoleStyle, "3/1/0/");
        EXPECT_EQ(m.MixLBLInfo.HoleWRound, "0.5/0/0/");
        EXPECT_EQ(c.Current().lblWidth, "");

        // A single part is a mixed product too: its shape comes with it.
        c.SetProductRow(RowOf(c, "M1"));
        // With one part the lists still end in a slash, so a list has as many slashes as parts.
        const TXQSheetInfo &one = c.Current().info;
        EXPECT_EQ(one.MixLBLCnt, 1);
        EXPECT_EQ(c.mstrMixdNoxx, "11/");
        EXPECT_EQ(one.MixLBLInfo.Style, "2/");
        EXPECT_EQ(one.MixLBLInfo.Left, "12.5/");
        EXPECT_EQ(one.MixLBLInfo.Width, "40/");
        EXPECT_EQ(one.MixLBLInfo.Height, "25/");
        EXPECT_EQ(one.MixLBLInfo.WRound, "3/");
        EXPECT_EQ(one.MixLBLInfo.HoleStyle, "3/");
        EXPECT_EQ(one.MixLBLInfo.HoleHeight, "6/");

        // A quote in the code is a character like any other; a nominal size
        // that is no number counts as empty.
        c.SetProductRow(RowOf(c, "AB'12"));
        EXPECT_EQ(c.LablName(), "AB'12");
        EXPECT_EQ(c.DescRows("AB'12").size(), 1);
        // Width and height are judged separately: 'abc' empties the width, while the height beside
        // it keeps its value.
        EXPECT_EQ(c.Current().lblWidth, "");
        EXPECT_EQ(c.Current().lblHeight, "140.25");
    }
    // Both locales are settings of the whole process and would otherwise carry over into the tests
    // that run after this one.
    std::setlocale(LC_ALL, savedC.c_str());
    QLocale::setDefault(saved);
}

TEST(SheetCatalogue, AnOldCatalogueHasNoNominalSizes)
{
    // The false flag goes to the schema and to both products, so neither the table nor the INSERTs
    // mention the nominal columns.
    auto cat = TTestCatalogue::FromSql(LooseSchema(false) + Product(1, "OLD1", {}, false) +
                                       Product(2, "OLDM", {{"LABL_MIXE", "1"}}, false));
    ASSERT_TRUE(cat);
    TSheetCatalogue c(cat->Db());
    c.Open();
    // OLDM has to stay last, because the checks after the loop read the product that is still
    // selected.
    for (const char *code : {"OLD1", "OLDM"}) {
        c.SetProductRow(RowOf(c, code));
        EXPECT_TRUE(c.Current().oldCatalogue) << code;
        EXPECT_EQ(c.Current().lblWidth, "") << code;
        EXPECT_EQ(c.Current().lblHeight, "") << code;
    }
    // A mixed product without parts keeps its count with empty lists.
    EXPECT_EQ(c.Current().info.MixLBLCnt, 1);
    EXPECT_EQ(c.Current().info.MixLBLInfo.Left, "");
}

TEST(SheetCatalogue, ListNumbersAreShortAndLocaleFree)
{
    // The long fractions show the limit of 15 significant digits: a third ends after 15 threes.
    // Negative zero loses its sign, and a large value such as 123456789012.5 is written without an
    // exponent.
    const struct { double v; const char *text; } cases[] = {
        {10, "10"}, {105.5, "105.5"}, {0.1, "0.1"}, {-2.25, "-2.25"}, {0, "0"}, {-0.0, "0"},
        {33.8666666666667, "33.8666666666667"}, {1.0 / 3, "0.333333333333333"}, {123456789012.5, "123456789012.5"}};
    for (const auto &c : cases)
        EXPECT_EQ(ListNumber(c.v), c.text) << c.v;
    // Surrounding blanks are dropped, while a decimal comma makes the text no number and gives an
    // empty result, as a null does.
    EXPECT_EQ(NominalSizeText(QVariant(QStringLiteral(" 63.5 "))), "63.5");
    EXPECT_EQ(NominalSizeText(QVariant(QStringLiteral("63,5"))), "");
    EXPECT_EQ(NominalSizeText(QVariant()), "");
}

TEST(SheetCatalogue, EmptyListsFilterOnNoKeyAndShowTheCleanSheet)
{
    // Deleting the only type leaves a maker without types. The maker row is therefore 0 while the
    // type row is -1, and no product can be selected.
    auto cat = TTestCatalogue::FromSql(LooseSchema(true) + "DELETE FROM TA120;");
    ASSERT_TRUE(cat);
    TSheetCatalogue c(cat->Db());
    int changes = 0;
    // The callback is set before Open so that changes reported while opening are counted. The
    // check further down asks for at least one and does not fix the number.
    c.ProductChanged = [&] { ++changes; };
    c.Open();
    EXPECT_EQ(c.MakerRow(), 0);
    EXPECT_EQ(c.TypeRow(), -1);
    EXPECT_FALSE(c.HasProduct());
    EXPECT_EQ(c.Current().info.SheetCode, "A4");
    EXPECT_EQ(c.Current().info.SheetWidth, 210);
    EXPECT_EQ(c.Current().info.ProtectCode, "0000000000");
    EXPECT_GE(changes, 1);

    // Without a connection nothing is read at all.
    TSheetCatalogue none;
    none.Open();
    EXPECT_TRUE(none.Makers().isEmpty());
    EXPECT_FALSE(none.HasProduct());
}

TEST(SheetCatalogue, LocateSheetIsExactAndAMissKeepsTheLevel)
{
    auto cat = TTestCatalogue::Shipped();
    ASSERT_TRUE(cat);
    TSheetCatalogue c(cat->Db());
    c.Open();
    ASSERT_TRUE(c.LocateSheet("Lumitra", "명함용지", "LB2008"));
    EXPECT_EQ(c.CompName(), "Lumitra");
    EXPECT_EQ(c.TypeName(), "명함용지");
    EXPECT_EQ(c.LablName(), "LB2008");

    // The last two fields give the maker and type expected after the miss. A null type means that
    // the type is not checked for that case.
    const struct { const char *comp, *type, *code; const char *compAfter, *typeAfter; } misses[] = {
        {"lumitra", "명함용지", "LB2008", "Lumitra", nullptr}, // maker differs in case: maker stays
        {"Papyrix", "명함용지", "LB2008", "Papyrix", "명함용지"}, // code only under another maker's type
        {"Lumitra", "주소용라벨", "LB2008", "Lumitra", "주소용라벨"}, // code only under another type
        {"Lumitra", "없는유형", "LB2008", "Lumitra", nullptr},
        {"Lumitra", "명함용지", "LB2008 ", "Lumitra", "명함용지"},
    };
    // Each case starts from a successful search, so a miss is measured from a known position and
    // not from where the previous miss ended. With Papyrix, for instance, maker and type move
    // along and only the code fails.
    for (const auto &m : misses) {
        ASSERT_TRUE(c.LocateSheet("Lumitra", "명함용지", "LB2008"));
        EXPECT_FALSE(c.LocateSheet(m.comp, m.type, m.code)) << m.comp << m.type << m.code;
        EXPECT_EQ(c.CompName(), m.compAfter) << m.comp;
        if (m.typeAfter) {
            EXPECT_EQ(c.TypeName(), m.typeAfter) << m.comp << m.type;
        }
    }
}

TEST(SheetCatalogue, FinderListsByCodeWithLabelCounts)
{
    auto cat = TTestCatalogue::Shipped();
    ASSERT_TRUE(cat);
    TSheetCatalogue c(cat->Db());
    // The finder takes a LIKE pattern, so two percent signs match every code. It is called here
    // without Open, since it needs no selected maker or type.
    const auto all = c.FindCodes("%%");
    EXPECT_EQ(all.size(), cat->Value("SELECT count(*) FROM TA130").toInt());

    QStringList expected;
    QSqlQuery q(cat->Db());
    // The expected list is built with instr instead of LIKE, so it does not depend on the pattern
    // matching being tested. The sort order is compared too.
    ASSERT_TRUE(q.exec("SELECT LABL_NAME FROM TA130 WHERE instr(LABL_NAME, '10') > 0 ORDER BY LABL_NAME"));
    while (q.next())
        expected << q.value(0).toString();
    // Guards against two empty lists counting as a match.
    ASSERT_GE(expected.size(), 3);
    QStringList got;
    for (const TFoundCode &f : c.FindCodes("%10%"))
        got << f.LABL_NAME;
    EXPECT_EQ(got, expected);

    const struct { const char *code; int labels; } counts[] = {{"LT3024", 24}, {"LT3021", 21}, {"LM1005", 1}, {"PX2014", 14}};
    // A pattern without percent signs must find exactly one product. Its label count is checked
    // against a known number, such as 24 for LT3024.
    for (const auto &k : counts) {
        const auto rows = c.FindCodes(k.code);
        ASSERT_EQ(rows.size(), 1) << k.code;
        EXPECT_EQ(rows[0].C_LABL_NUMS, k.labels) << k.code;
    }
    // A found row carries the key of its type, and this lookup leads from there to the maker's
    // key.
    EXPECT_EQ(c.MakerOfType(c.FindCodes("PX2020")[0].TYPE_NOXX), 1);
}

TEST(SheetCatalogue, OldRowsAreRepairedOnceAndOnlyWhenStale)
{
    // Four test codes that the repair is configured with, all already corrected.
    const QString rows = "UPDATE TA130 SET LABL_ROWS = 1, LABL_COLS = 10 WHERE LABL_NAME = 'LT4040';"
                         "UPDATE TA130 SET LABL_ROWS = 1, LABL_COLS = 12 WHERE LABL_NAME = 'LT5065';"
                         "UPDATE TA130 SET LABL_ROWS = 1, LABL_COLS = 12 WHERE LABL_NAME = 'LT2204';"
                         "UPDATE TA130 SET LABL_ROWS = 1, LABL_COLS = 4 WHERE LABL_NAME = 'LB2008';";
    const QStringList codes{"LT4040", "LT5065", "LT2204", "LB2008"};
    // The inner query sorts the rows before they are joined, which gives one comparable string
    // with parts such as LB2008:1x4.
    const QString grid = "SELECT group_concat(LABL_NAME || ':' || LABL_ROWS || 'x' || LABL_COLS, ' ') FROM "
                         "(SELECT * FROM TA130 WHERE LABL_NAME IN ('LT4040','LT5065','LT2204','LB2008') ORDER BY LABL_NAME)";
    {
        auto cat = TTestCatalogue::Shipped(rows + "UPDATE TA130 SET SYNC_CODE = 'keep' WHERE LABL_NAME = 'LB2008';");
        ASSERT_TRUE(cat);
        const QVariant before = cat->Value(grid);
        EXPECT_EQ(TSheetCatalogue::FixOldCatalogueRows(cat->Db(), codes), 0);
        EXPECT_EQ(cat->Value(grid), before);
        // Without configured codes nothing happens either.
        EXPECT_EQ(TSheetCatalogue::FixOldCatalogueRows(cat->Db(), {}), 0);
    }
    {
        // One stale row: all four statements run.
        auto cat = TTestCatalogue::Shipped(rows + "UPDATE TA130 SET LABL_ROWS = 5, LABL_COLS = 2 WHERE LABL_NAME = 'LT2204';"
                                                  "UPDATE TA130 SET LABL_ROWS = 7 WHERE LABL_NAME = 'LB2008';");
        ASSERT_TRUE(cat);
        // The result counts all four configured codes, not just the rows altered above, LT2204 to
        // 5x2 and LB2008 to 7x4. The second call returns 0 because the repaired rows no longer
        // count as stale.
        EXPECT_EQ(TSheetCatalogue::FixOldCatalogueRows(cat->Db(), codes), 4);
        EXPECT_EQ(cat->Value(grid).toString(), "LB2008:1x4 LT2204:1x12 LT4040:1x10 LT5065:1x12");
        EXPECT_EQ(TSheetCatalogue::FixOldCatalogueRows(cat->Db(), codes), 0);
    }
}

// The shipped rows agree with themselves: sizes in the descriptions are the
// sizes the grid gives, paper named in a name or type is the paper used, sheet
// sizes are the paper's, and grids sit in the middle of the sheet.
TEST(SheetCatalogue, ShippedRowsAreConsistent)
{
    auto cat = TTestCatalogue::Shipped();
    ASSERT_TRUE(cat);
    QSqlQuery q(cat->Db());
    // Mixed products are left out because their parts have sizes of their own. The left join keeps
    // products whose sheet code has no row in TA100, and the names PW and PH keep the paper's size
    // apart from the product's columns of the same name.
    ASSERT_TRUE(q.exec("SELECT p.*, t.TYPE_NAME, s.SHET_WIDT AS PW, s.SHET_HIGT AS PH FROM TA130 p "
                       "JOIN TA120 t ON t.TYPE_NOXX = p.TYPE_NOXX LEFT JOIN TA100 s ON s.SHET_CODE = p.SHET_CODE "
                       "WHERE p.LABL_MIXE <= 0"));
    // Captures width, height and an optional inch mark: "(4x2 in" gives 4, 2 and the mark, which
    // is compared as 101.6 by 50.8 mm.
    const QRegularExpression size(QStringLiteral("\\((\\d+(?:\\.\\d+)?)x(\\d+(?:\\.\\d+)?)( in)?"));
    const QRegularExpression diameter(QStringLiteral("지름 (\\d+(?:\\.\\d+)?)"));
    const QStringList papers{"A4", "A5", "A6", "B5", "Letter", "Legal"};
    int checked = 0;
    while (q.next()) {
        const QSqlRecord r = q.record();
        const QString code = r.value("LABL_NAME").toString();
        TXQSheetInfo s = ProductFromRow(r, QString(), true, {}).info;
        // The label size is not a column of the row; it is worked out from the sheet, and these
        // two values are what the descriptions are compared with.
        const long double w = LabelWidthOf(s), h = LabelHeightOf(s);
        const QString desc = r.value("LABL_DESC").toString();
        if (const auto m = size.match(desc); m.hasMatch()) {
            const bool inch = !m.captured(3).isEmpty();
            // The tolerance is half a step of the rounded figure: 0.005 inch, or 0.127 mm, for
            // inches and 0.05 for millimetres.
            const long double k = inch ? 25.4L : 1, tol = inch ? 0.005L * 25.4L : 0.05L;
            EXPECT_NEAR(double(w), double(m.captured(1).toDouble() * k), double(tol)) << code.toStdString();
            EXPECT_NEAR(double(h), double(m.captured(2).toDouble() * k), double(tol)) << code.toStdString();
            ++checked;
        } else if (const auto d = diameter.match(desc); d.hasMatch()) {
            EXPECT_NEAR(double(w), d.captured(1).toDouble(), 0.05) << code.toStdString();
            EXPECT_NEAR(double(h), d.captured(1).toDouble(), 0.05) << code.toStdString();
            ++checked;
        }
        for (const QString &paper : papers) {
            // The paper name must not touch a Latin letter or digit, so A4 is not found in A42.
            // Korean letters may follow directly, so A6라벨 does name A6.
            const QRegularExpression word("(^|[^A-Za-z0-9])" + paper + "([^A-Za-z0-9]|$)");
            if (word.match(desc).hasMatch() || word.match(r.value("TYPE_NAME").toString()).hasMatch()) {
                EXPECT_EQ(s.SheetCode, paper) << code.toStdString();
            }
        }
        // A sheet with this user-defined code has a size of its own and nothing to compare with.
        // For any other code a missing paper row reads as 0 and fails the check.
        if (s.SheetCode != QStringLiteral("사용자 정의")) {
            EXPECT_DOUBLE_EQ(double(s.SheetWidth), r.value("PW").toDouble()) << code.toStdString();
            EXPECT_DOUBLE_EQ(double(s.SheetHeight), r.value("PH").toDouble()) << code.toStdString();
        }
        EXPECT_LE(std::abs(double(s.LeftMargin - s.RightMargin)), 0.5) << code.toStdString();
        EXPECT_LE(std::abs(double(s.TopMargin - s.BottomMargin)), 0.5) << code.toStdString();
        EXPECT_GT(w, 0) << code.toStdString();
        EXPECT_GT(h, 0) << code.toStdString();
    }
    // Counts the descriptions that held a readable size, so the test cannot pass merely because
    // the patterns stopped matching.
    EXPECT_GE(checked, 20);
    // Every product type holds a product of its own paper, when it names one.
    EXPECT_EQ(cat->Value("SELECT count(*) FROM TA130 p JOIN TA120 t ON t.TYPE_NOXX = p.TYPE_NOXX "
                         "WHERE t.TYPE_NAME = 'A6라벨' AND p.SHET_CODE = 'A6'").toInt(),
              cat->Value("SELECT count(*) FROM TA130 p JOIN TA120 t ON t.TYPE_NOXX = p.TYPE_NOXX "
                         "WHERE t.TYPE_NAME = 'A6라벨'").toInt());
}

// Damaged catalogue files: reading them through the lists, the positioning,
// the finder and the dialog ends normally or with a catalogue error.
TEST(SheetCatalogue, DamagedCataloguesAreReadOrRefusedCleanly)
{
    auto shipped = TTestCatalogue::Shipped();
    ASSERT_TRUE(shipped);
    QFile f(shipped->Path());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray original = f.readAll();
    ASSERT_GT(original.size(), 8192);
    testsupport::FuzzSeed("fuzz_sheetcatalogue", original);
    // The fixed seed damages the same bytes on every run as long as the shipped file is unchanged,
    // so a failing round can be repeated.
    std::mt19937 rng(20261213);
    QTemporaryDir dir;
    int refused = 0, read = 0;
    for (int i = 0; i < 120; ++i) {
        QByteArray bytes = original;
        if (i % 4 == 0) {
            // Every fourth round, 30 of the 120, cuts the file to a length from 0 to one byte less
            // than the original.
            bytes.truncate(int(rng() % bytes.size()));
        } else {
            // The other rounds overwrite 1 to 16 bytes from a random position. The loop also stops
            // at the end of the file, so the size stays the same.
            const int at = int(rng() % bytes.size()), run = 1 + int(rng() % 16);
            for (int k = 0; k < run && at + k < bytes.size(); ++k)
                bytes[at + k] = char(rng() & 0xFF);
        }
        const QString path = dir.filePath(QStringLiteral("damaged%1.mdb").arg(i));
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        out.close();
        const QString name = QStringLiteral("damaged%1").arg(i);
        {
            // The inner block ends the life of the handle, the catalogue and the dialog before
            // removeDatabase is called below, because Qt expects no user of a connection to remain
            // at that point.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(path);
            // SQLite reads little when opening, so much of the damage only shows at the first
            // query. Refusals are therefore counted both here and in the catch below.
            if (db.open()) {
                // Only EDataError counts as a refusal. An exception of another type leaves the
                // test body and fails the test.
                try {
                    TSheetCatalogue c(db);
                    c.Open();
                    // The sizes are asked for again in every step, because selecting a maker
                    // changes the list of types and selecting a type changes the list of products.
                    for (int m = 0; m < c.Makers().size(); ++m) {
                        c.SetMakerRow(m);
                        for (int t = 0; t < c.Types().size(); ++t) {
                            c.SetTypeRow(t);
                            for (int p = 0; p < c.Products().size(); ++p)
                                c.SetProductRow(p);
                        }
                    }
                    c.LocateSheet("Lumitra", "CD라벨", "LC1002");
                    c.FindCodes("%1%");
                    // The repair may write to the database, so it runs last, and on the damaged
                    // copy in the temporary directory.
                    TSheetCatalogue::FixOldCatalogueRows(db, {"LT4040", "LT5065", "LT2204", "LB2008"});
                    ++read;
                } catch (const EDataError &) {
                    ++refused;
                }
                // Runs whether the file was read or refused above. It stands outside the try
                // block, so an error that escaped the dialog would fail the test.
                if (i % 6 == 0) {
                    // The dialog shows such errors instead of passing them through events.
                    ScriptedModalRunner runner;
                    // Set up before the dialog and therefore destroyed after it, so the runner is
                    // in place for the dialog's whole life.
                    ScopedModalRunner scope(runner);
                    Tfrm_SelectSheet dlg(db, nullptr);
                    for (int m = 0; m < dlg.cmbDBLComp->count(); ++m)
                        dlg.cmbDBLComp->setCurrentIndex(m);
                    dlg.txtCode->setText("x10");
                    dlg.btnCodeSearch->click();
                }
            } else {
                ++refused;
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
    // Both outcomes must occur at least once, or the damage was too heavy or too light to exercise
    // both paths.
    EXPECT_GT(read, 0);
    EXPECT_GT(refused, 0);
}
