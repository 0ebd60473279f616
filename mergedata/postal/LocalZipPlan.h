#pragma once
// The postal-code dialog's search of the catalogue's TAZIP table, as plain
// data: which statements to try, in order, until one finds rows. Keywords and
// areas are bound values, so quotes, "%" and "_" in them match only themselves.
#include <QStringList>
#include <QVariantMap>
#include <QVector>

namespace postal {

inline const QString kBadZipCodeText = QStringLiteral("올바른 우편번호가 아닙니다. 확인 후 다시 검색해 주십시오.");

struct TLocalZipAttempt {
    QStringList sql;    // "SELECT * FROM TAZIP", the WHERE line (may be empty), the ORDER BY line
    QVariantMap params; // ":k", ":si", ":gu" as the lines use them
};

struct TLocalZipPlan {
    bool badCode = false; // a postal code that is not six digits long: nothing is searched
    QVector<TLocalZipAttempt> attempts;
};

// kind 0 searches by postal code, 1 by town. Province "전국" and district
// "전체" set no area.
TLocalZipPlan LocalZipCodePlan(int kind, const QString &keyword, const QString &province, const QString &district);

} // namespace postal
