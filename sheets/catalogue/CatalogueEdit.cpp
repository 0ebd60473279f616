/*
 * Loads a catalogue product into an edit record, checks it, writes it back and turns it into sheet
 * info for display. A plain product is a grid of equal labels held in one TA130 row; a mixed
 * product also has one TA131 row per part, carried as parallel lists of "/"-ended items. Saving
 * runs the check first and then writes both tables in one transaction, so a product is never
 * stored half changed. The part lists and the list of row keys must stay in the same order from
 * load to save, as item i of one belongs to item i of the others.
 */
#include "CatalogueEdit.h"

#include "uCommon.h"

#include "SheetCatalogue.h"

#include <QSqlError>
#include <QSqlRecord>
#include <QSqlQuery>
#include <QVariant>

// The position in this list is the item number that PartShapeCode and PartShapeItem translate, so
// the order must change together with them.
QStringList PartShapeItems()
{
    return {QStringLiteral("사각형"), QStringLiteral("원")};
}

QString PartShapeCode(int item)
{
    return item == 1 ? QStringLiteral("3") : QStringLiteral("1");
}

int PartShapeItem(const QString &code)
{
    // Any code but "3" reads as the rectangle, so a stored "2" becomes item 0 and is saved back as
    // "1".
    return code.trimmed() == QLatin1String("3") ? 1 : 0;
}

QStringList PartHoleItems()
{
    return {QStringLiteral("없슴"), QStringLiteral("사각형"), QStringLiteral("원")};
}

// Items and stored codes differ for the round hole: item 2 is code "3". An item outside the list,
// such as -1 for no selection, means no hole.
QString PartHoleCode(int item)
{
    switch (item) {
    case 1: return QStringLiteral("1");
    case 2: return QStringLiteral("3");
    default: return QStringLiteral("0");
    }
}

int PartHoleItem(const QString &code)
{
    const QString c = code.trimmed();
    // An empty code means no hole, while an unknown one such as "2" still means there is a hole
    // and is taken as a rectangle.
    if (c == QLatin1String("0") || c.isEmpty())
        return 0;
    return c == QLatin1String("3") ? 2 : 1;
}

namespace {

// Each item ends with its own "/", so the separators give the count: "10/20/" is two parts. Left
// stands for all the lists, which must be equally long.
int PartCount(const TXQMixLBLInfo &m)
{
    return int(m.Left.count(QLatin1Char('/')));
}

// One part's numbers, indexed by the k... constants below; a value not read stays 0.
struct TPart {
    long double v[14] = {};
};

// Item i of every list as a number; false names the first item that is none.
bool ReadPart(const TXQMixLBLInfo &m, int i, TPart &p, QString *bad)
{
    // The order here must match the enum below, which names the positions in TPart::v. Height
    // comes before width, and likewise for the roundings.
    const QString *lists[14] = {&m.Style,     &m.Left,     &m.Top,        &m.Height,    &m.Width,
                                &m.HRound,    &m.WRound,   &m.HoleStyle,  &m.HoleLeft,  &m.HoleTop,
                                &m.HoleHeight, &m.HoleWidth, &m.HoleHRound, &m.HoleWRound};
    for (int k = 0; k < 14; ++k) {
        const QString item = GetToken(i, *lists[k], QLatin1Char('/'));
        if (!MixItemToNumber(item, p.v[k])) {
            // Parts are counted from 0 in the lists but from 1 in the message, so item 0 is
            // reported as label 1. Reading stops at the first bad item.
            if (bad)
                *bad = QStringLiteral("%1번 라벨의 값 '%2'은(는) 숫자가 아닙니다.").arg(i + 1).arg(item);
            return false;
        }
    }
    return true;
}

enum { kStyle, kLeft, kTop, kHeight, kWidth, kHRound, kWRound, kHoleStyle, kHoleLeft, kHoleTop, kHoleHeight,
       kHoleWidth, kHoleHRound, kHoleWRound };

// Carries just the fields that describe the grid, so that the check, the save and the display all
// get the label size from the same LabelWidthOf and LabelHeightOf.
TXQSheetInfo GridOf(const TProductEdit &e)
{
    TXQSheetInfo s;
    s.SheetWidth = e.sheetWidth;
    s.SheetHeight = e.sheetHeight;
    s.LabelRows = e.rows;
    s.LabelCols = e.cols;
    s.LeftMargin = e.marginLeft;
    s.RightMargin = e.marginRight;
    s.TopMargin = e.marginTop;
    s.BottomMargin = e.marginBottom;
    s.DistRows = e.distRows;
    s.DistCols = e.distCols;
    return s;
}

QVariant Num(long double v)
{
    // Lengths are calculated as long double but bound to SQL as double.
    return QVariant(static_cast<double>(v));
}

} // namespace

// Returns an empty string when the product may be saved, otherwise the message for the user. The
// first problem found ends the check.
QString CheckProductEdit(const TProductEdit &e)
{
    if (e.sheetWidth <= 0 || e.sheetHeight <= 0)
        return kLabelOffSheet;
    if (e.mixed) {
        for (int i = 0; i < PartCount(e.parts); ++i) {
            TPart p;
            QString bad;
            if (!ReadPart(e.parts, i, p, &bad))
                return bad;
            // A part may touch the sheet's edge but not cross it: on a sheet 210 wide, left 150
            // with width 60 passes and width 70 gives 220 and is refused.
            if (p.v[kLeft] < 0 || p.v[kTop] < 0 || p.v[kWidth] <= 0 || p.v[kHeight] <= 0 ||
                p.v[kLeft] + p.v[kWidth] > e.sheetWidth || p.v[kTop] + p.v[kHeight] > e.sheetHeight)
                return kLabelOffSheet;
            // Hole positions are relative to the part, so they are compared with its width and
            // height and not with the sheet. Without a hole the values are ignored, though they
            // must still be numbers.
            if (PartHoleItem(GetToken(i, e.parts.HoleStyle, QLatin1Char('/'))) != 0 &&
                (p.v[kHoleLeft] < 0 || p.v[kHoleTop] < 0 || p.v[kHoleLeft] + p.v[kHoleWidth] > p.v[kWidth] ||
                 p.v[kHoleTop] + p.v[kHoleHeight] > p.v[kHeight]))
                return kLabelOffSheet;
        }
        // A mixed product leaves here, since the grid rules below do not apply to parts placed
        // freely.
        return {};
    }
    const TXQSheetInfo grid = GridOf(e);
    // The label size is not entered but follows from sheet, margins, gaps and counts; margins too
    // large for the sheet show up as a size of 0 or less.
    const long double w = LabelWidthOf(grid), h = LabelHeightOf(grid);
    if (e.rows < 1 || e.cols < 1 || w <= 0 || h <= 0 || e.marginLeft < 0 || e.marginTop < 0 || e.marginRight < 0 ||
        e.marginBottom < 0 || e.distRows < 0 || e.distCols < 0)
        return kLabelOffSheet;
    // With a label 40 wide, a hole at left 30 and width 12 ends at 42 and is refused; width 10
    // ends exactly on the edge and passes.
    if (e.holeType != 0 && (e.holeLeft < 0 || e.holeTop < 0 || e.holeWidth <= 0 || e.holeHeight <= 0 ||
                            e.holeLeft + e.holeWidth > w || e.holeTop + e.holeHeight > h))
        return kLabelOffSheet;
    return {};
}

// On failure the reason goes to error, when given, and false is returned. A refused edit is turned
// away before the transaction starts, so the database is not touched.
bool SaveProductEdit(const QSqlDatabase &db, const TProductEdit &e, QString *error)
{
    auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    const QString refused = CheckProductEdit(e);
    if (!refused.isEmpty())
        return fail(refused);
    // transaction(), commit() and rollback() are not const, hence the copy; it refers to the same
    // connection as db.
    QSqlDatabase conn = db;
    if (!conn.transaction())
        return fail(conn.lastError().text());
    // Used for each failure after the transaction has begun; a plain fail there would leave it
    // open.
    auto rollback = [&](const QString &why) {
        conn.rollback();
        return fail(why);
    };
    const TXQSheetInfo grid = GridOf(e);
    // An empty description is stored as NULL, not as an empty string. The picture path is likewise
    // NULL unless the label type is 3, so changing the type clears an old path.
    const QVariant desc = e.description.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(e.description);
    const QVariant path = e.labelType == 3 ? QVariant(e.picturePath) : QVariant(QMetaType(QMetaType::QString));
    QSqlQuery q(conn);
    // The two statements differ in what they set. The values bound inside this branch have
    // placeholders in this statement only; those after the branches are common to both.
    if (!e.mixed) {
        q.prepare(QStringLiteral(
            "UPDATE TA130 SET LABL_DESC = :P_LABL_DESC, SHET_CODE = :P_SHET_CODE, SHET_COLR = :P_SHET_COLR, "
            "SHET_WIDT = :P_SHET_WIDT, SHET_HIGT = :P_SHET_HIGT, LABL_TYPE = :P_LABL_TYPE, LABL_COLR = :P_LABL_COLR, "
            "LABL_ROWS = :P_LABL_ROWS, LABL_COLS = :P_LABL_COLS, MAGN_LEFT = :P_MAGN_LEFT, MAGN_RIGT = :P_MAGN_RIGT, "
            "MAGN_TOPX = :P_MAGN_TOPX, MAGN_BOTM = :P_MAGN_BOTM, DIST_ROWS = :P_DIST_ROWS, DIST_COLS = :P_DIST_COLS, "
            "ROND_WIDT = :P_ROND_WIDT, ROND_HIGT = :P_ROND_HIGT, IMAG_GUBN = :P_IMAG_GUBN, IMAG_PATH = :P_IMAG_PATH, "
            "LABL_WIDT = :P_LABL_WIDT, LABL_HIGT = :P_LABL_HIGT, LABL_NUMS = :P_LABL_NUMS, HOLE_TYPE = :P_HOLE_TYPE, "
            "HOLE_LEFT = :P_HOLE_LEFT, HOLE_TOPX = :P_HOLE_TOPX, HOLE_WIDT = :P_HOLE_WIDT, HOLE_HIGT = :P_HOLE_HIGT "
            "WHERE LABL_NOXX = :P_LABL_NOXX"));
        q.bindValue(QStringLiteral(":P_LABL_ROWS"), e.rows);
        q.bindValue(QStringLiteral(":P_LABL_COLS"), e.cols);
        q.bindValue(QStringLiteral(":P_MAGN_LEFT"), Num(e.marginLeft));
        q.bindValue(QStringLiteral(":P_MAGN_RIGT"), Num(e.marginRight));
        q.bindValue(QStringLiteral(":P_MAGN_TOPX"), Num(e.marginTop));
        q.bindValue(QStringLiteral(":P_MAGN_BOTM"), Num(e.marginBottom));
        q.bindValue(QStringLiteral(":P_DIST_ROWS"), Num(e.distRows));
        q.bindValue(QStringLiteral(":P_DIST_COLS"), Num(e.distCols));
        q.bindValue(QStringLiteral(":P_ROND_WIDT"), Num(e.roundWidth));
        q.bindValue(QStringLiteral(":P_ROND_HIGT"), Num(e.roundHeight));
        q.bindValue(QStringLiteral(":P_HOLE_TYPE"), e.holeType);
        q.bindValue(QStringLiteral(":P_HOLE_LEFT"), Num(e.holeLeft));
        q.bindValue(QStringLiteral(":P_HOLE_TOPX"), Num(e.holeTop));
        q.bindValue(QStringLiteral(":P_HOLE_WIDT"), Num(e.holeWidth));
        q.bindValue(QStringLiteral(":P_HOLE_HIGT"), Num(e.holeHeight));
    } else {
        // Rows, columns, margins, gaps, rounding and hole are left out, so these TA130 columns
        // keep their stored values for a mixed product.
        q.prepare(QStringLiteral(
            "UPDATE TA130 SET LABL_DESC = :P_LABL_DESC, SHET_CODE = :P_SHET_CODE, SHET_COLR = :P_SHET_COLR, "
            "SHET_WIDT = :P_SHET_WIDT, SHET_HIGT = :P_SHET_HIGT, LABL_TYPE = :P_LABL_TYPE, LABL_COLR = :P_LABL_COLR, "
            "IMAG_GUBN = :P_IMAG_GUBN, IMAG_PATH = :P_IMAG_PATH, LABL_WIDT = :P_LABL_WIDT, LABL_HIGT = :P_LABL_HIGT, "
            "LABL_NUMS = :P_LABL_NUMS WHERE LABL_NOXX = :P_LABL_NOXX"));
    }
    q.bindValue(QStringLiteral(":P_LABL_DESC"), desc);
    q.bindValue(QStringLiteral(":P_SHET_CODE"), e.sheetCode);
    q.bindValue(QStringLiteral(":P_SHET_COLR"), e.sheetColor);
    q.bindValue(QStringLiteral(":P_SHET_WIDT"), Num(e.sheetWidth));
    q.bindValue(QStringLiteral(":P_SHET_HIGT"), Num(e.sheetHeight));
    q.bindValue(QStringLiteral(":P_LABL_TYPE"), e.labelType);
    q.bindValue(QStringLiteral(":P_LABL_COLR"), e.labelColor);
    // Stored as 1 or 2, not 0 or 1; LoadProductEdit takes only 1 as an external picture.
    q.bindValue(QStringLiteral(":P_IMAG_GUBN"), e.externalPicture ? 1 : 2);
    q.bindValue(QStringLiteral(":P_IMAG_PATH"), path);
    q.bindValue(QStringLiteral(":P_LABL_WIDT"), Num(LabelWidthOf(grid)));
    q.bindValue(QStringLiteral(":P_LABL_HIGT"), Num(LabelHeightOf(grid)));
    q.bindValue(QStringLiteral(":P_LABL_NUMS"), e.rows * e.cols);
    q.bindValue(QStringLiteral(":P_LABL_NOXX"), e.LABL_NOXX);
    if (!q.exec())
        return rollback(q.lastError().text());

    if (e.mixed) {
        QSqlQuery u(conn);
        // Prepared once and run for each part with new values; every placeholder is bound again on
        // each pass, so nothing carries over from the part before.
        u.prepare(QStringLiteral(
            "UPDATE TA131 SET LABL_TYPE = :P131_LABL_TYPE, MAGN_LEFT = :P131_MAGN_LEFT, MAGN_TOPX = :P131_MAGN_TOPX, "
            "ROND_WIDT = :P131_ROND_WIDT, ROND_HIGT = :P131_ROND_HIGT, LABL_WIDT = :P131_LABL_WIDT, "
            "LABL_HIGT = :P131_LABL_HIGT, HOLE_TYPE = :P131_HOLE_TYPE, HOLE_LEFT = :P131_HOLE_LEFT, "
            "HOLE_TOPX = :P131_HOLE_TOPX, HOLE_WIDT = :P131_HOLE_WIDT, HOLE_HIGT = :P131_HOLE_HIGT, "
            "HOLO_WIDT = :P131_HOLO_WIDT, HOLO_HIGT = :P131_HOLO_HIGT WHERE MIXD_NOXX = :P131_MIXD_NOXX"));
        for (int i = 0; i < PartCount(e.parts); ++i) {
            TPart p;
            QString bad;
            if (!ReadPart(e.parts, i, p, &bad))
                return rollback(bad);
            // The key at the same position tells which TA131 row belongs to part i. If it is
            // missing or not a number, the whole save is undone, including the TA130 row already
            // written.
            const QString key = GetToken(i, e.mixdNoxx, QLatin1Char('/'));
            bool keyOk = false;
            const qlonglong k = key.toLongLong(&keyOk);
            if (!keyOk)
                return rollback(kSaveFailed);
            // The codes stored are the ones every reader takes.
            u.bindValue(QStringLiteral(":P131_LABL_TYPE"),
                        PartShapeCode(PartShapeItem(GetToken(i, e.parts.Style, QLatin1Char('/')))).toInt());
            // Shape and hole go through item and back to code, which normalises what was read: an
            // empty hole code is written as 0, an unknown one as 1.
            u.bindValue(QStringLiteral(":P131_HOLE_TYPE"),
                        PartHoleCode(PartHoleItem(GetToken(i, e.parts.HoleStyle, QLatin1Char('/')))).toInt());
            u.bindValue(QStringLiteral(":P131_MAGN_LEFT"), Num(p.v[kLeft]));
            u.bindValue(QStringLiteral(":P131_MAGN_TOPX"), Num(p.v[kTop]));
            // The width rounding comes from kWRound and the height rounding from kHRound, though
            // the list has them the other way round.
            u.bindValue(QStringLiteral(":P131_ROND_WIDT"), Num(p.v[kWRound]));
            u.bindValue(QStringLiteral(":P131_ROND_HIGT"), Num(p.v[kHRound]));
            u.bindValue(QStringLiteral(":P131_LABL_WIDT"), Num(p.v[kWidth]));
            u.bindValue(QStringLiteral(":P131_LABL_HIGT"), Num(p.v[kHeight]));
            u.bindValue(QStringLiteral(":P131_HOLE_LEFT"), Num(p.v[kHoleLeft]));
            u.bindValue(QStringLiteral(":P131_HOLE_TOPX"), Num(p.v[kHoleTop]));
            u.bindValue(QStringLiteral(":P131_HOLE_WIDT"), Num(p.v[kHoleWidth]));
            u.bindValue(QStringLiteral(":P131_HOLE_HIGT"), Num(p.v[kHoleHeight]));
            u.bindValue(QStringLiteral(":P131_HOLO_WIDT"), Num(p.v[kHoleWRound]));
            u.bindValue(QStringLiteral(":P131_HOLO_HIGT"), Num(p.v[kHoleHRound]));
            u.bindValue(QStringLiteral(":P131_MIXD_NOXX"), k);
            if (!u.exec())
                return rollback(u.lastError().text());
        }
    }
    // The message is taken before the rollback runs, so it is the commit's own error.
    if (!conn.commit())
        return rollback(conn.lastError().text());
    return true;
}

bool LoadProductEdit(const QSqlDatabase &db, int LABL_NOXX, TProductEdit &e)
{
    // The record is reset first, so nothing of a product loaded earlier remains. False can still
    // leave it partly filled, when the TA131 query fails, so it should be used only after true.
    e = TProductEdit();
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT * FROM TA130 WHERE LABL_NOXX = ?"));
    q.addBindValue(LABL_NOXX);
    if (!q.exec() || !q.next())
        return false;
    // A NULL column reads as 0 through both helpers.
    auto len = [&](const char *c) { return static_cast<long double>(q.value(QLatin1String(c)).toDouble()); };
    auto num = [&](const char *c) { return q.value(QLatin1String(c)).toInt(); };
    e.LABL_NOXX = LABL_NOXX;
    e.description = q.value(QStringLiteral("LABL_DESC")).toString();
    e.sheetCode = q.value(QStringLiteral("SHET_CODE")).toString();
    e.sheetColor = static_cast<TColor>(q.value(QStringLiteral("SHET_COLR")).toLongLong());
    e.labelColor = static_cast<TColor>(q.value(QStringLiteral("LABL_COLR")).toLongLong());
    e.sheetWidth = len("SHET_WIDT");
    e.sheetHeight = len("SHET_HIGT");
    e.labelType = num("LABL_TYPE");
    // An unknown type becomes 1, the rectangle; an unknown hole type further down becomes 0, no
    // hole. The values that SheetInfoOfEdit and the check see are thus within range.
    if (e.labelType < 1 || e.labelType > 3)
        e.labelType = 1;
    e.rows = num("LABL_ROWS");
    e.cols = num("LABL_COLS");
    e.marginLeft = len("MAGN_LEFT");
    e.marginRight = len("MAGN_RIGT");
    e.marginTop = len("MAGN_TOPX");
    e.marginBottom = len("MAGN_BOTM");
    e.distRows = len("DIST_ROWS");
    e.distCols = len("DIST_COLS");
    e.roundWidth = len("ROND_WIDT");
    e.roundHeight = len("ROND_HIGT");
    e.externalPicture = num("IMAG_GUBN") == 1;
    e.picturePath = q.value(QStringLiteral("IMAG_PATH")).toString();
    e.holeType = num("HOLE_TYPE");
    if (e.holeType < 0 || e.holeType > 2)
        e.holeType = 0;
    e.holeLeft = len("HOLE_LEFT");
    e.holeTop = len("HOLE_TOPX");
    e.holeWidth = len("HOLE_WIDT");
    e.holeHeight = len("HOLE_HIGT");
    e.mixed = num("LABL_MIXE") > 0;
    if (e.mixed) {
        QSqlQuery p(db);
        // The sort gives the parts a fixed order. MixInfoFromRows fills the part lists and the key
        // list from the same rows, which lets SaveProductEdit pair them by position.
        p.prepare(QStringLiteral("SELECT * FROM TA131 WHERE LABL_NOXX = ? ORDER BY MIXD_NOXX"));
        p.addBindValue(LABL_NOXX);
        if (!p.exec())
            return false;
        QVector<QSqlRecord> rows;
        while (p.next())
            rows << p.record();
        e.parts = MixInfoFromRows(rows, &e.mixdNoxx);
    }
    return true;
}

// Works on the edit record alone, without the database, so unsaved changes can be shown. The
// values are not checked here.
TXQSheetInfo SheetInfoOfEdit(const TProductEdit &e)
{
    TXQSheetInfo s = GridOf(e);
    s.LabelDescription = e.description;
    s.SheetCode = e.sheetCode;
    s.SheetColor = e.sheetColor;
    s.LabelColor = e.labelColor;
    s.RoundWidth = e.roundWidth;
    s.RoundHeight = e.roundHeight;
    // Shape and holes of a mixed product are in its part lists, so the single-label style and hole
    // fields below are left at their defaults.
    if (e.mixed) {
        s.LabelStyle = stFree;
        s.MixLBLCnt = PartCount(e.parts);
        s.MixLBLInfo = e.parts;
        return s;
    }
    // These codes are not those of the parts: here 2 is the ellipse and 3 the picture, while in a
    // part 3 is the round shape. The same holds for holes, where 2 is round here and 3 in a part.
    s.LabelStyle = e.labelType == 2 ? stEllipse : e.labelType == 3 ? stImage : stRectangle;
    s.HoleStyle = e.holeType == 1 ? hsRectangle : e.holeType == 2 ? hsEllipse : hsNone;
    s.HoleLeft = e.holeLeft;
    s.HoleTop = e.holeTop;
    s.HoleWidth = e.holeWidth;
    s.HoleHeight = e.holeHeight;
    return s;
}
