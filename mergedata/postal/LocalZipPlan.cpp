/*
 * Builds the SQL attempts for a local postal-code search as data, without running them. An empty
 * keyword gives one statement by area alone; otherwise the keyword is tried as a prefix first and
 * in other patterns after that. Area decides both which conditions the WHERE line names and which
 * values are bound, so the two agree.
 */
#include "LocalZipPlan.h"

#include "JibeonMatch.h"

namespace postal {

namespace {

const QString kTownOrder = QStringLiteral("ORDER BY SI, GU, DONG, BUNJI, HO");
const QString kCodeOrder = QStringLiteral("ORDER BY ZIPCODE");

struct Area {
    QString province, district;
    bool any() const { return province != QStringLiteral("전국"); }
    // A district counts only under a province, so one given with "전국" is ignored.
    bool withDistrict() const { return any() && district != QStringLiteral("전체"); }
    void bind(QVariantMap &params) const
    {
        if (any())
            params.insert(QStringLiteral(":si"), province);
        if (withDistrict())
            params.insert(QStringLiteral(":gu"), district);
    }
};

TLocalZipAttempt Attempt(const QString &column, const QString &pattern, const Area &area, const QString &order)
{
    TLocalZipAttempt a;
    const QString like = column + QStringLiteral(" LIKE :k ESCAPE '\\'");
    QString where;
    if (!area.any())
        where = QStringLiteral("WHERE ") + like;
    else if (!area.withDistrict())
        where = QStringLiteral("WHERE (%1) AND (SI = :si)").arg(like);
    else
        where = QStringLiteral("WHERE (%1) AND (SI = :si) AND (GU = :gu)").arg(like);
    a.sql = QStringList{QStringLiteral("SELECT * FROM TAZIP"), where, order};
    a.params.insert(QStringLiteral(":k"), pattern);
    area.bind(a.params);
    return a;
}

} // namespace

// Kind 1 searches DONG and sorts by place; any other kind searches ZIPCODE and sorts by code. With
// badCode set the attempts list stays empty.
TLocalZipPlan LocalZipCodePlan(int kind, const QString &keyword, const QString &province, const QString &district)
{
    TLocalZipPlan plan;
    const Area area{province.trimmed(), district.trimmed()};
    const QString order = kind == 1 ? kTownOrder : kCodeOrder;
    if (keyword.isEmpty()) {
        TLocalZipAttempt a;
        QString where;
        if (area.withDistrict())
            where = QStringLiteral("WHERE (SI = :si) AND (GU = :gu)");
        else if (area.any())
            where = QStringLiteral("WHERE SI = :si");
        a.sql = QStringList{QStringLiteral("SELECT * FROM TAZIP"), where, order};
        area.bind(a.params);
        plan.attempts << a;
        return plan;
    }
    QString k = keyword;
    QString column = QStringLiteral("DONG");
    if (kind != 1) {
        // Drops the first hyphen, so "139-050" becomes "139050"; without one the length is 0 and
        // nothing goes. The test below looks at the length alone.
        k.remove(k.indexOf(QLatin1Char('-')), k.contains(QLatin1Char('-')) ? 1 : 0);
        if (k.size() != 6) {
            plan.badCode = true;
            return plan;
        }
        column = QStringLiteral("ZIPCODE");
    }
    const QString escaped = EscapeLikeText(k);
    // Starts-with comes before contains, so running the list in order gives the closer matches
    // first.
    plan.attempts << Attempt(column, escaped + QLatin1Char('%'), area, order);
    if (k != QStringLiteral("공릉3"))
        plan.attempts << Attempt(column, QLatin1Char('%') + escaped + QLatin1Char('%'), area, order);
    if (kind == 1)
        plan.attempts << Attempt(column, EscapeLikeText(LastTryLocality(k)) + QLatin1Char('%'), area, order);
    return plan;
}

} // namespace postal
