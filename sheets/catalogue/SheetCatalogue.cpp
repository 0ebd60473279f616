/*
 * Browses the label catalogue through three dependent levels: maker, product type and product.
 * Open fills the maker list, and each row setter clamps its index, refilters the level below and
 * ends in LoadSheetFromCatalogue, which turns the current TA130 row, with its TA131 parts if it is
 * mixed, into a sheet description and then calls ProductChanged. These queries go through Select,
 * which gives no rows on a closed database and throws EDataError when a statement fails. The code
 * finder, the lookups and the repair of old rows stand beside this chain and leave the selection
 * as it is.
 */
#include "SheetCatalogue.h"

#include "DataConnection.h"
#include "PathJoin.h"
#include "Registry.h"
#include "uCommon.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>

#include <cmath>

// A null code counts as 0, and an unknown one such as 7 also means no hole.
TXQHoleStyle HoleStyleFromCode(const QVariant &code)
{
    // The catalogue counts 0 none, 1 rectangle, 2 ellipse; the record's enum
    // starts with the rectangle, so the code is never used as the ordinal.
    switch (code.isNull() ? 0 : code.toInt()) {
    case 1: return hsRectangle;
    case 2: return hsEllipse;
    default: return hsNone;
    }
}

// Null, 0 and unknown codes fall back to the rectangle, so an ordinary product always gets a
// shape. Mixed products do not come through here: ProductFromRow gives them stFree.
TXQSheetStyle LabelStyleFromCode(const QVariant &code)
{
    switch (code.isNull() ? 0 : code.toInt()) {
    case 2: return stEllipse;
    case 3: return stImage;
    default: return stRectangle;
    }
}

// Only code 2 makes cards; null and every other code count as labels.
QString LabelGubunFromCode(const QVariant &code)
{
    return !code.isNull() && code.toInt() == 2 ? QStringLiteral("Cards") : QStringLiteral("Labels");
}

QString ListNumber(double value)
{
    // QString::number would write such values as "inf" or "nan" into the list.
    if (!std::isfinite(value))
        return QStringLiteral("0");
    if (value == 0)
        return QStringLiteral("0"); // no "-0"
    // Fifteen digits hide binary noise: 0.1 + 0.2 comes out as "0.3". Values below 0.0001 are
    // written with an exponent, as in "1e-05".
    return QString::number(value, 'g', 15);
}

// Gives back the trimmed text itself, not the parsed number, so "50.0" stays "50.0" while "50mm"
// fails to parse and gives an empty text.
QString NominalSizeText(const QVariant &value)
{
    if (value.isNull())
        return {};
    const QString text = value.toString().trimmed();
    bool ok = false;
    text.toDouble(&ok);
    return ok ? text : QString();
}

TXQSheetInfo CleanSheetInfo()
{
    TXQSheetInfo info;
    info.SheetCode = QStringLiteral("A4");
    info.SheetWidth = 210;
    info.SheetHeight = 297;
    info.SheetColor = clWhite;
    info.LabelColor = clWhite;
    info.HoleStyle = hsNone;
    info.ProtectCode = QStringLiteral("0000000000");
    return info;
}

namespace {

// A column the record does not have reads as 0 just like a null one, because value() then returns
// a null variant.
long double Len(const QSqlRecord &r, const char *name)
{
    const QVariant v = r.value(QLatin1String(name));
    return v.isNull() ? 0 : static_cast<long double>(v.toDouble());
}

// Null reads as 0, so a row with no LABL_MIXE value counts as an ordinary product.
int Int(const QSqlRecord &r, const char *name)
{
    const QVariant v = r.value(QLatin1String(name));
    return v.isNull() ? 0 : v.toInt();
}

QString Text(const QSqlRecord &r, const char *name)
{
    return r.value(QLatin1String(name)).toString();
}

} // namespace

// LABL_MIXE decides what is read: above 0 it is the part count and the geometry comes from mix;
// otherwise margins, gaps, corners and hole come from the row. No query is made here, so the
// caller must have loaded mix beforehand.
TCatalogueProduct ProductFromRow(const QSqlRecord &row, const QString &imageDir, bool hasNominalColumns,
                                 const TXQMixLBLInfo &mix)
{
    TCatalogueProduct p;
    // Fields a mixed product does not describe keep the clean sheet's values,
    // so nothing of a product shown before travels on with it.
    TXQSheetInfo &s = p.info;
    s = CleanSheetInfo();
    s.ProtectCode.clear();
    const bool mixed = Int(row, "LABL_MIXE") > 0;
    s.LabelName = Text(row, "LABL_NAME");
    s.LabelDescription = Text(row, "LABL_DESC");
    s.LabelStyle = mixed ? stFree : LabelStyleFromCode(row.value(QStringLiteral("LABL_TYPE")));
    s.LabelGubun = LabelGubunFromCode(row.value(QStringLiteral("LABL_CARD")));
    s.SheetCode = Text(row, "SHET_CODE");
    s.SheetWidth = Len(row, "SHET_WIDT");
    s.SheetHeight = Len(row, "SHET_HIGT");
    s.SheetColor = static_cast<TColor>(row.value(QStringLiteral("SHET_COLR")).toLongLong());
    s.LabelColor = static_cast<TColor>(row.value(QStringLiteral("LABL_COLR")).toLongLong());
    s.LabelRows = Int(row, "LABL_ROWS");
    s.LabelCols = Int(row, "LABL_COLS");
    s.ClipAdjustX = Len(row, "CLIP_ADJX");
    s.ClipAdjustY = Len(row, "CLIP_ADJY");
    s.ProtectCode = Text(row, "SYNC_CODE");
    if (mixed) {
        s.MixLBLCnt = Int(row, "LABL_MIXE");
        s.MixLBLInfo = mix;
    } else {
        s.LeftMargin = Len(row, "MAGN_LEFT");
        s.RightMargin = Len(row, "MAGN_RIGT");
        s.TopMargin = Len(row, "MAGN_TOPX");
        s.BottomMargin = Len(row, "MAGN_BOTM");
        s.DistRows = Len(row, "DIST_ROWS");
        s.DistCols = Len(row, "DIST_COLS");
        s.RoundWidth = Len(row, "ROND_WIDT");
        s.RoundHeight = Len(row, "ROND_HIGT");
        // Both conditions are needed: shape 3 says the label is a picture, IMAG_GUBN 1 that it
        // lies in an external file. Other rows name no file.
        if (Int(row, "LABL_TYPE") == 3 && Int(row, "IMAG_GUBN") == 1) {
            s.ImagePath = JoinPath(imageDir, Text(row, "IMAG_PATH"));
            p.imageFile = s.ImagePath;
        }
        s.HoleStyle = HoleStyleFromCode(row.value(QStringLiteral("HOLE_TYPE")));
        s.HoleLeft = Len(row, "HOLE_LEFT");
        s.HoleTop = Len(row, "HOLE_TOPX");
        s.HoleWidth = Len(row, "HOLE_WIDT");
        s.HoleHeight = Len(row, "HOLE_HIGT");
        s.HoleRoundWidth = Len(row, "HORO_WIDT");
        s.HoleRoundHeight = Len(row, "HORO_HIGT");
        s.MixLBLCnt = 0;
    }
    p.oldCatalogue = !hasNominalColumns;
    // The parts of a mixed product each have their own size, so its nominal texts stay empty.
    if (hasNominalColumns && !mixed) {
        p.lblWidth = NominalSizeText(row.value(QStringLiteral("LABL_WITH")));
        p.lblHeight = NominalSizeText(row.value(QStringLiteral("LABL_HIGH")));
    }
    return p;
}

// Every row adds exactly one item and a closing "/" to every list, so item n of each list belongs
// to row n: two rows with MAGN_LEFT 5 and 105.5 give "5/105.5/". A null column still writes "0/",
// since leaving it out would shift the items after it. No rows give empty lists.
TXQMixLBLInfo MixInfoFromRows(const QVector<QSqlRecord> &rows, QString *mixdNoxx)
{
    TXQMixLBLInfo m;
    QString keys;
    auto num = [](const QSqlRecord &r, const char *name) { return ListNumber(static_cast<double>(Len(r, name))) + '/'; };
    for (const QSqlRecord &r : rows) {
        keys += QString::number(r.value(QStringLiteral("MIXD_NOXX")).toLongLong()) + '/';
        m.Style += QString::number(Int(r, "LABL_TYPE")) + '/';
        m.Left += num(r, "MAGN_LEFT");
        m.Top += num(r, "MAGN_TOPX");
        m.Height += num(r, "LABL_HIGT");
        m.Width += num(r, "LABL_WIDT");
        m.HRound += num(r, "ROND_HIGT");
        m.WRound += num(r, "ROND_WIDT");
        m.HoleStyle += QString::number(Int(r, "HOLE_TYPE")) + '/';
        m.HoleLeft += num(r, "HOLE_LEFT");
        m.HoleTop += num(r, "HOLE_TOPX");
        m.HoleHeight += num(r, "HOLE_HIGT");
        m.HoleWidth += num(r, "HOLE_WIDT");
        m.HoleHRound += num(r, "HOLO_HIGT");
        m.HoleWRound += num(r, "HOLO_WIDT");
    }
    if (mixdNoxx)
        *mixdNoxx = keys;
    return m;
}

// ---------------------------------------------------------------- the lists

TSheetCatalogue::TSheetCatalogue(const QSqlDatabase &db) : m_db(db)
{
    // Makes Current() usable before Open has run.
    m_current.info = CleanSheetInfo();
}

bool TSheetCatalogue::Connected() const
{
    return m_db.isValid() && m_db.isOpen();
}

// The values in binds fill the "?" marks in order. Rows are copied out, so the query is finished
// before the caller starts another.
QVector<QSqlRecord> TSheetCatalogue::Select(const QString &sql, const QVariantList &binds) const
{
    QVector<QSqlRecord> rows;
    if (!Connected())
        return rows;
    QSqlQuery q(m_db);
    // The rows are read once from front to back, so the driver need not keep them for moving
    // backwards.
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw EDataError(q.lastError().text());
    for (const QVariant &b : binds)
        q.addBindValue(b);
    if (!q.exec())
        throw EDataError(q.lastError().text());
    while (q.next())
        rows << q.record();
    return rows;
}

void TSheetCatalogue::Open()
{
    m_units.clear();
    m_makers.clear();
    if (Connected()) {
        for (const QSqlRecord &r : Select(QStringLiteral("select SHET_CODE, DISP_UNIT from TA100")))
            m_units.insert(r.value(0).toString(), r.value(1).toString());
        // Looking for LABL_WITH alone decides for both nominal columns. This must come before
        // SetMakerRow, which loads a product and already needs the answer.
        m_hasNominal = m_db.record(QStringLiteral("TA130")).contains(QStringLiteral("LABL_WITH"));
        m_makers = Select(QStringLiteral("select comp_noxx, comp_name from TA110 order by sort_ordr, comp_noxx"));
    }
    // Runs without a connection too: row -1 empties the lists below and makes the clean sheet
    // current.
    SetMakerRow(m_makers.isEmpty() ? -1 : 0);
}

// With three makers, row 7 becomes 2 and row -1 becomes 0; -1 remains only for an empty list. The
// other two setters clamp alike.
void TSheetCatalogue::SetMakerRow(int row)
{
    m_maker = m_makers.isEmpty() ? -1 : qBound(0, row, int(m_makers.size()) - 1);
    FilterTypes();
}

void TSheetCatalogue::SetTypeRow(int row)
{
    m_type = m_types.isEmpty() ? -1 : qBound(0, row, int(m_types.size()) - 1);
    FilterProducts();
}

// Loads the product again even when the row does not change, so ProductChanged is called each
// time.
void TSheetCatalogue::SetProductRow(int row)
{
    m_product = m_products.isEmpty() ? -1 : qBound(0, row, int(m_products.size()) - 1);
    LoadSheetFromCatalogue();
}

void TSheetCatalogue::FilterTypes()
{
    // An empty maker list filters on a key no row has.
    const qlonglong comp = m_maker >= 0 ? m_makers[m_maker].value(0).toLongLong() : 9999;
    // The key as second sort column keeps the order of rows with equal sort_ordr fixed, so a row
    // number means the same row after a re-read of unchanged data.
    m_types = Select(QStringLiteral("select * from ta120 where COMP_NOXX = ? order by sort_ordr, TYPE_NOXX"), {comp});
    m_type = m_types.isEmpty() ? -1 : 0;
    FilterProducts();
}

// Ends on the first product, so a caller that wants to stay on its row must note the number
// beforehand and set it again.
void TSheetCatalogue::FilterProducts()
{
    const qlonglong type = m_type >= 0 ? m_types[m_type].value(QStringLiteral("TYPE_NOXX")).toLongLong() : 9999;
    m_products =
        Select(QStringLiteral("select * from TA130 where TYPE_NOXX = ? order by sort_ordr, LABL_NOXX"), {type});
    m_product = m_products.isEmpty() ? -1 : 0;
    LoadSheetFromCatalogue();
}

void TSheetCatalogue::LoadSheetFromCatalogue()
{
    if (m_product < 0) {
        m_current = TCatalogueProduct();
        m_current.info = CleanSheetInfo();
        m_current.oldCatalogue = !m_hasNominal;
    } else {
        const QSqlRecord &row = m_products[m_product];
        TXQMixLBLInfo mix;
        const int parts = Int(row, "LABL_MIXE");
        // An ordinary product makes no TA131 query, so mstrMixdNoxx keeps the keys of the last
        // mixed product; read it only while the current product is mixed.
        if (parts > 0)
            mix = SetMixLBLInfoFromDB(Int(row, "LABL_NOXX"), parts);
        m_current = ProductFromRow(row, ImageDir, m_hasNominal, mix);
    }
    // Comes last, so a listener already finds the new product in Current().
    if (ProductChanged)
        ProductChanged();
}

// Compares case-sensitively; of several matches the first in list order wins.
int TSheetCatalogue::FindMaker(const QString &name, bool partial) const
{
    for (int i = 0; i < m_makers.size(); ++i) {
        const QString n = m_makers[i].value(1).toString();
        if (partial ? n.startsWith(name) : n == name)
            return i;
    }
    return -1;
}

QString TSheetCatalogue::CompName() const
{
    return m_maker >= 0 ? m_makers[m_maker].value(1).toString() : QString();
}

QString TSheetCatalogue::TypeName() const
{
    return m_type >= 0 ? m_types[m_type].value(QStringLiteral("TYPE_NAME")).toString() : QString();
}

QString TSheetCatalogue::LablName() const
{
    return m_product >= 0 ? m_products[m_product].value(QStringLiteral("LABL_NAME")).toString() : QString();
}

// Goes from the top down, because each setter rebuilds the list that the next level searches; &&
// makes sure that search starts only after the setter has run. A miss ends the descent: levels
// above stay where they were found, and those below stand on their first rows.
bool TSheetCatalogue::LocateSheet(const QString &lbComp, const QString &lbType, const QString &lbCode)
{
    auto find = [](const QVector<QSqlRecord> &rows, const QString &column, const QString &value) {
        for (int i = 0; i < rows.size(); ++i)
            if (rows[i].value(column).toString() == value)
                return i;
        return -1;
    };
    // Each level ends on the matching row, or back on the row it had.
    auto level = [this](int saved, int hit, void (TSheetCatalogue::*set)(int)) {
        (this->*set)(hit >= 0 ? hit : saved);
        return hit >= 0;
    };
    return level(m_maker, FindMaker(lbComp, false), &TSheetCatalogue::SetMakerRow) &&
           level(m_type, find(m_types, QStringLiteral("TYPE_NAME"), lbType), &TSheetCatalogue::SetTypeRow) &&
           level(m_product, find(m_products, QStringLiteral("LABL_NAME"), lbCode), &TSheetCatalogue::SetProductRow);
}

TXQMixLBLInfo TSheetCatalogue::SetMixLBLInfoFromDB(int nIdx, int)
{
    // Read in key order, so part n and the n-th key of mstrMixdNoxx always
    // name the same row when the editor writes parts back.
    const QVector<QSqlRecord> rows =
        Select(QStringLiteral("SELECT * FROM TA131 WHERE LABL_NOXX = ? ORDER BY MIXD_NOXX"), {nIdx});
    return MixInfoFromRows(rows, &mstrMixdNoxx);
}

QVector<QPair<QString, QString>> TSheetCatalogue::DescRows(const QString &code) const
{
    QVector<QPair<QString, QString>> out;
    // The code is bound: a quote in it is a character like any other.
    for (const QSqlRecord &r : Select(
             QStringLiteral("SELECT LABL_NAME, LABL_DESC from TA130 where LABL_NAME = ? ORDER BY SORT_ORDR, LABL_NOXX"),
             {code.trimmed()}))
        out.append({r.value(0).toString(), r.value(1).toString()});
    return out;
}

// Only a unit of INCH, in any case, gives "Inch"; an unknown paper code or another unit gives
// "mm".
QString TSheetCatalogue::DisplayUnit(const QString &sheetCode) const
{
    const auto it = m_units.constFind(sheetCode);
    if (it != m_units.constEnd() && it->compare(QLatin1String("INCH"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Inch");
    return QStringLiteral("mm");
}

// The pattern goes to LIKE unchanged, so wildcards are up to the caller: "AB%" finds codes that
// begin with AB.
QVector<TFoundCode> TSheetCatalogue::FindCodes(const QString &pattern) const
{
    QVector<TFoundCode> out;
    for (const QSqlRecord &r :
         Select(QStringLiteral("select * from TA130 where labl_name like ? order by labl_name"), {pattern})) {
        TFoundCode c;
        c.LABL_NOXX = Int(r, "LABL_NOXX");
        c.TYPE_NOXX = Int(r, "TYPE_NOXX");
        c.LABL_NAME = Text(r, "LABL_NAME");
        c.LABL_DESC = Text(r, "LABL_DESC");
        // 3 across and 8 down make 24 labels.
        c.C_LABL_NUMS = Int(r, "LABL_ROWS") * Int(r, "LABL_COLS");
        out << c;
    }
    return out;
}

int TSheetCatalogue::MakerOfType(int typeNoxx) const
{
    const QVector<QSqlRecord> rows = Select(QStringLiteral("select COMP_NOXX from TA120 where TYPE_NOXX = ?"), {typeNoxx});
    return rows.isEmpty() ? -1 : rows.first().value(0).toInt();
}

// Codes and the counts in down are paired by position, so the order of codes matters. A shorter
// list repairs fewer products, and codes after the fourth are ignored.
int TSheetCatalogue::FixOldCatalogueRows(const QSqlDatabase &db, const QStringList &codes)
{
    static const int down[4] = {10, 12, 12, 4};
    const int n = std::min<int>(codes.size(), 4);
    if (n == 0 || !db.isOpen())
        return 0;
    QSqlQuery probe(db);
    QStringList marks;
    // One mark for each code: three codes give IN (?,?,?).
    for (int i = 0; i < n; ++i)
        marks << QStringLiteral("?");
    if (!probe.prepare(QStringLiteral("SELECT LABL_NAME, LABL_ROWS, LABL_COLS, LABL_MIXE FROM TA130 "
                                      "WHERE LABL_NAME IN (%1) AND LABL_COLS = 2")
                           .arg(marks.join(QLatin1Char(',')))))
        return 0;
    for (int i = 0; i < n; ++i)
        probe.addBindValue(codes[i]);
    // Repaired rows no longer have LABL_COLS 2, so a second run stops here without writing.
    if (!probe.exec() || !probe.next())
        return 0;
    // Ends the read before the updates, as an open select could hold a lock on TA130.
    probe.finish();
    int written = 0;
    for (int i = 0; i < n; ++i) {
        // Each statement stands alone: one failing leaves the others to run.
        QSqlQuery u(db);
        if (u.prepare(QStringLiteral("UPDATE TA130 SET LABL_ROWS = 1, LABL_COLS = ? WHERE LABL_NAME = ?"))) {
            u.addBindValue(down[i]);
            u.addBindValue(codes[i]);
            // A driver that cannot tell the count reports -1, which must not lower the total.
            if (u.exec())
                written += std::max(0, u.numRowsAffected());
        }
    }
    return written;
}

// Creates the value empty when it is missing, so the settings show an entry to fill in. Items are
// trimmed and blank ones dropped: "A1/ B2 //" gives A1 and B2.
QStringList CatalogueFixupCodes()
{
    TRegistry reg;
    if (!reg.OpenKey(ProgramRegKey, true))
        return {};
    const QString name = QStringLiteral("CatalogueFixupCodes");
    if (!reg.ValueExists(name))
        reg.WriteString(name, QString());
    QStringList codes;
    for (const QString &c : reg.ReadString(name).split(QLatin1Char('/'), Qt::SkipEmptyParts))
        if (!c.trimmed().isEmpty())
            codes << c.trimmed();
    return codes;
}
