/*
 * Resolves a free-text parcel-number address to one postal code, a list of candidates or a reason
 * for failure. MatchJibeonAddress drives it: FindLocality extracts the locality word, TTazipSearch
 * loads the matching TAZIP rows, and PickByJibeon or PickByBuildingName narrows them, depending on
 * whether a number follows the locality. Both pickers walk the rows through WalkArea, where the
 * first conclusive row wins, so the SQL sort order affects the result. The search object keeps its
 * prepared statements between searches but replaces its rows each time, so results have to be read
 * before the next search.
 */
#include "JibeonMatch.h"

#include "DataModule.h"
#include "uCommon.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>

namespace postal {

namespace {

QString EscapeLike(const QString &text)
{
    QString t = text;
    // The backslash has to be doubled first; done later, it would also double the backslashes
    // added for "%" and "_".
    t.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    t.replace(QLatin1Char('%'), QStringLiteral("\\%"));
    t.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return t;
}

// The last word of the text before the first marker, or nothing when that text
// is a single word (the locality is never the first word of an address).
bool WordBefore(const QString &text, const QString &marker, QString &word)
{
    const int at = text.indexOf(marker);
    if (at < 0)
        return false;
    // Trimming lets the marker stand apart from its word: both "행복아파트 " and "행복 아파트 " yield "행복"
    // for the marker "아파트 ".
    const QString before = text.left(at).trimmed();
    const int blank = before.lastIndexOf(QLatin1Char(' '));
    if (blank < 0)
        return false;
    word = before.mid(blank + 1);
    return true;
}

int Number(const QString &text)
{
    int v = 0;
    ExtractLeadingNumber(text, v);
    return v;
}

bool Numeric(const QString &text, int &value)
{
    return ExtractLeadingNumber(text, value);
}

// Containment in either direction lets a short form match a long one, as "서울" does "서울특별시". An
// empty text is related to everything, so callers have to rule it out where that matters.
bool Related(const QString &a, const QString &b)
{
    return a.contains(b) || b.contains(a);
}

QStringList RowTokens(const TTazipRow &row)
{
    return row.cADDRESS.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// Compares only the first two words of each side, and a side with fewer than two never matches.
// This also guarantees that the rows handed to a judge have a last word.
bool SameArea(const QStringList &address, const QStringList &row)
{
    if (address.size() < 2 || row.size() < 2)
        return false;
    return Related(address.at(0), row.at(0)) && Related(address.at(1), row.at(1));
}

// A lone candidate counts as the answer even though no row was conclusive; two or more are left
// for the caller to choose from.
TPick Finish(TPick::Kind none, const QVector<TCandidate> &candidates)
{
    TPick p;
    if (candidates.isEmpty()) {
        p.kind = none;
    } else if (candidates.size() == 1) {
        p.kind = TPick::Code;
        p.code = candidates.front().code;
    } else {
        p.kind = TPick::List;
        p.candidates = candidates;
    }
    return p;
}

} // namespace

QString EscapeLikeText(const QString &text)
{
    return EscapeLike(text);
}

QString LastTryLocality(QString k)
{
    // "면목8동" is first cut to "면목8" and then becomes "면목3.8동", while "면목2동" matches no merged name
    // and stays "면목2".
    const int dong = k.indexOf(QStringLiteral("동"));
    if (dong >= 0)
        k = k.left(dong);
    if (k.contains(QStringLiteral("면목"))) {
        if (k.contains(QStringLiteral("면목3")) || k.contains(QStringLiteral("면목8")))
            k = QStringLiteral("면목3.8동");
    } else if (k.contains(QStringLiteral("상계"))) {
        if (k.contains(QStringLiteral("상계3")) || k.contains(QStringLiteral("상계4")))
            k = QStringLiteral("상계3.4동");
        else if (k.contains(QStringLiteral("상계6")) || k.contains(QStringLiteral("상계7")))
            k = QStringLiteral("상계6.7동");
    } else if (k.contains(QStringLiteral("공릉"))) {
        if (k.contains(QStringLiteral("공릉1")) || k.contains(QStringLiteral("공릉3")))
            k = QStringLiteral("공릉1.3동");
    }
    return k;
}

QString LikePrefix(const QString &pattern)
{
    QString prefix;
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == QLatin1Char('\\') && i + 1 < pattern.size()) {
            // An escaped character belongs to the prefix as itself, so the pattern "a\%b%" gives
            // "a%b".
            prefix += pattern[++i];
        } else if (c == QLatin1Char('%')) {
            // Only a "%" at the very end makes a prefix pattern; "%abc%" stops here at its first
            // character and returns nothing.
            return i == pattern.size() - 1 ? prefix : QString();
        } else if (c == QLatin1Char('_')) {
            return {};
        } else {
            prefix += c;
        }
    }
    return {}; // no wildcard: an exact match, not a prefix
}

QString PrefixUpperBound(const QString &prefix)
{
    // Works on code points rather than UTF-16 units because UTF-8 byte order follows code point
    // order. The prefix "가" (U+AC00) gives the bound "각" (U+AC01).
    QList<uint> points = prefix.toUcs4();
    while (!points.isEmpty()) {
        uint last = points.takeLast() + 1;
        // Surrogates are not characters and cannot be encoded in UTF-8, so the successor of U+D7FF
        // is U+E000.
        if (last >= 0xD800 && last <= 0xDFFF)
            last = 0xE000;
        // A last character already at U+10FFFF has no successor; it is dropped and the one before
        // it is raised instead.
        if (last <= 0x10FFFF) {
            points << last;
            return QString::fromUcs4(reinterpret_cast<const char32_t *>(points.constData()), points.size());
        }
    }
    return {};
}

TTazipStatement TazipDongStatement(const QString &pattern, bool utf8File)
{
    // The pickers stop at the first conclusive row, so this order decides which code wins when
    // several rows would fit.
    static const QString order = QStringLiteral(" ORDER BY SI, GU, DONG, BUNJI, HO");
    TTazipStatement st;
    const QString prefix = LikePrefix(pattern);
    // LIKE ignores the case of ASCII letters but the range compares bytes: "a%" matches "ABC",
    // which sorts below "a" and would be lost.
    const bool ascii = std::any_of(prefix.begin(), prefix.end(), [](QChar c) { return c.unicode() < 0x80 && c.isLetter(); });
    if (utf8File && !prefix.isEmpty() && !ascii) {
        const QString upper = PrefixUpperBound(prefix);
        st.sql = QStringLiteral("SELECT * FROM TAZIP WHERE DONG >= ?") + (upper.isEmpty() ? QString() : QStringLiteral(" AND DONG < ?"))
                 + QStringLiteral(" AND DONG LIKE ? ESCAPE '\\'") + order;
        // The values go in the order of the placeholders: lower bound, upper bound if there is
        // one, then the pattern, which is bound last in both forms.
        st.binds << prefix;
        if (!upper.isEmpty())
            st.binds << upper;
    } else {
        st.sql = QStringLiteral("SELECT * FROM TAZIP WHERE DONG LIKE ? ESCAPE '\\'") + order;
    }
    st.binds << pattern;
    return st;
}

// Runs one pattern and replaces the rows of the previous try. False means either no rows or a
// failed query; m_ok tells the two apart.
bool TTazipSearch::Open(const QString &pattern)
{
    m_attempts << pattern;
    m_rows.clear();
    if (m_utf8 < 0) {
        QSqlQuery e(m_db);
        m_utf8 = e.exec(QStringLiteral("PRAGMA encoding")) && e.next() && e.value(0).toString() == QStringLiteral("UTF-8");
    }
    const TTazipStatement st = TazipDongStatement(pattern, m_utf8 == 1);
    // A detection run searches thousands of times with two statement forms:
    // each is prepared once.
    auto it = m_prepared.find(st.sql);
    if (it == m_prepared.end()) {
        it = m_prepared.emplace(st.sql, QSqlQuery(m_db)).first;
        // Forward-only mode has to be set before the query is prepared; the rows are read once in
        // order, so no result cache is needed.
        it->second.setForwardOnly(true);
        if (!it->second.prepare(st.sql)) {
            // Removing the entry keeps an unprepared query from being reused, and the next search
            // prepares it again.
            m_prepared.erase(it);
            m_ok = false;
            return false;
        }
    }
    QSqlQuery &q = it->second;
    for (int b = 0; b < st.binds.size(); ++b)
        q.bindValue(b, st.binds[b]);
    if (!q.exec()) {
        m_ok = false;
        return false;
    }
    // The record's names once; each row only sets its values.
    QSqlRecord record = q.record();
    while (q.next()) {
        for (int c = 0; c < record.count(); ++c)
            record.setValue(c, q.value(c));
        TTazipRow row;
        qrZipCodeCalcFields(record, row.cZIPCODE, row.cADDRESS);
        m_rows << row;
    }
    return !m_rows.isEmpty();
}

// Tries up to three patterns, from narrow to wide, and stops at the first that finds rows. For
// "명동" they are "명동%", "%명동%" and, after LastTryLocality, "명%". A blank locality returns 0 without
// a query and leaves LastQueryOk true.
int TTazipSearch::SearchTazipByDong(const QString &locality)
{
    m_attempts.clear();
    m_rows.clear();
    m_ok = true;
    if (locality.trimmed().isEmpty())
        return 0;
    QString k = locality;
    k.remove(QLatin1Char(' '));
    k = k.trimmed();
    if (Open(EscapeLike(k) + QLatin1Char('%')))
        return static_cast<int>(m_rows.size());
    // The bare text "공릉3" skips the middle try and goes straight to the last one, where it becomes
    // "공릉1.3동".
    if (k != QStringLiteral("공릉3") && Open(QLatin1Char('%') + EscapeLike(k) + QLatin1Char('%')))
        return static_cast<int>(m_rows.size());
    Open(EscapeLike(LastTryLocality(k)) + QLatin1Char('%'));
    return static_cast<int>(m_rows.size());
}

QStringList AddressTokens(const QString &address)
{
    QStringList tokens = address.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (QString &t : tokens)
        t = t.trimmed();
    // Splitting on blanks can leave a token of other white space, such as a tab, which trimming
    // has emptied.
    tokens.removeAll(QString());
    static const char *const provinces[][2] = {{"청북", "충북"}, {"청남", "충남"}, {"상북", "경북"},
                                               {"상남", "경남"}, {"라북", "전북"}, {"라남", "전남"}};
    if (!tokens.isEmpty())
        for (const auto &p : provinces)
            if (address.contains(QString::fromUtf8(p[0]))) {
                // "충청북도" does not contain "충북", so SameArea could not relate the long and short
                // names without this rewrite. Replacing the token in place keeps the other token
                // positions unchanged.
                tokens[0] = QString::fromUtf8(p[1]);
                break;
            }
    return tokens;
}

// The first marker kind that applies decides, and no later one is tried if its word cannot be
// read. "서울 중구 명동 1" reaches the marker "동 ", takes "명" as the word before it and returns "명동".
// The error text doubles as the failure value that MatchJibeonAddress compares against.
QString FindLocality(const QString &address)
{
    const QString error = QStringLiteral("주소오류");
    QString w;
    auto with = [&](const QString &marker, const QString &suffix) {
        return WordBefore(address, marker, w) ? (w + suffix).trimmed() : error;
    };
    if (address.contains(QStringLiteral("사서함 "))) {
        QString c = address;
        // Blanks are removed only for this test, so "서울 중앙우체국 사서함 5" is recognised too and gives
        // "중앙우체국사서함".
        c.remove(QLatin1Char(' '));
        if (c.contains(QStringLiteral("우체국사서함")))
            return with(QStringLiteral("우체국"), QStringLiteral("우체국사서함"));
        if (c.contains(QStringLiteral("집중국사서함")))
            return with(QStringLiteral("집중국"), QStringLiteral("집중국사서함"));
        return with(QStringLiteral("사서함 "), QStringLiteral("사서함"));
    }
    const int ga = address.indexOf(QStringLiteral("가 "));
    // A "가" preceded by "상" is the end of "상가", a shopping arcade, and not of a locality name.
    if (ga >= 0 && !(ga > 0 && address.at(ga - 1) == QChar(0xC0C1))) // 상
        return with(QStringLiteral("가 "), QStringLiteral("가"));
    if (!address.contains(QStringLiteral("울산")) && address.contains(QStringLiteral("로 ")))
        return with(QStringLiteral("로 "), QStringLiteral("로"));
    // The order matters when several units are present: in "양평군 서종면 문호리 10" the village "문호리" has
    // to win over the township "서종면".
    for (const char *suffix : {"리", "읍", "동", "면"}) {
        const QString s = QString::fromUtf8(suffix);
        if (address.contains(s + QLatin1Char(' ')))
            return with(s + QLatin1Char(' '), s);
    }
    return error;
}

// The last related token wins. The result is 0 when none is related, which cannot be told from a
// match on the first token.
int LocalityIndex(const QString &address, const QStringList &tokens, const QString &locality)
{
    // Only tokens that a blank follows count: the last one does only when the
    // address ends in a blank.
    int usable = static_cast<int>(tokens.size());
    if (!address.endsWith(QLatin1Char(' ')))
        --usable;
    int l = 0;
    for (int i = 0; i < usable; ++i)
        if (Related(tokens.at(i), locality))
            l = i;
    return l;
}

// Markers are tried in list order, not in the order they appear in the text. Most end in a blank,
// so a name at the very end is found only if the text ends in one; MatchJibeonAddress adds it.
QString FindBuildingName(const QString &text)
{
    static const char *const markers[] = {"아파트 ", "단지 ", "차 ",   "빌딩 ",     "학교 ", "대학 ",
                                          "우체국 ", "집중국 ", "오피스텔 ", "타워 ", "타운 ", "밸리 ",
                                          "청 ",   "원 ",   "단 ",   "팰리스",   "경찰"};
    for (const char *m : markers) {
        const QString marker = QString::fromUtf8(m);
        if (!text.contains(marker))
            continue;
        QString w;
        if (!WordBefore(text, marker, w))
            return QString();
        QString bare = marker;
        if (bare.endsWith(QLatin1Char(' ')))
            bare.chop(1);
        return w + bare;
    }
    return QString();
}

// Bounds are inclusive at both ends: "(10~20)" loses its parentheses and accepts 10 to 20. Tildes
// are tested before the hyphen so that a hyphen inside a bound is not taken for the separator.
bool IsJibeonInRange(int n, const QString &text)
{
    static const QString tilde = QString(QChar(0x223C)); // ∼
    QString t = text;
    if (t.startsWith(QChar(0xC0B0))) // 산
        t.remove(0, 1);
    if (t.startsWith(QLatin1Char('('))) {
        t.remove(0, 1);
        const int close = t.indexOf(QLatin1Char(')'));
        if (close >= 0)
            t.remove(close, 1);
    }
    auto between = [n](const QString &low, const QString &high) { return Number(low) <= n && n <= Number(high); };
    if (t.contains(tilde) && t.contains(QLatin1Char('-')) && t.contains(QLatin1Char('('))) {
        const int open = t.indexOf(QLatin1Char('('));
        if (open >= t.indexOf(tilde))
            return false;
        const QString inner = t.mid(open + 1);
        const int at = inner.indexOf(tilde);
        if (at < 0)
            return false;
        return between(inner.left(at), inner.mid(at + 1));
    }
    if (t.contains(tilde)) {
        const int at = t.indexOf(tilde);
        return between(t.left(at), GetAddressNumberHead(t.mid(at + 1)));
    }
    if (t.contains(QLatin1Char('~'))) {
        const int at = t.indexOf(QLatin1Char('~'));
        return between(t.left(at), t.mid(at + 1));
    }
    if (!t.contains(QLatin1Char('-')))
        return n == Number(GetAddressNumberHead(t));
    const int at = t.indexOf(QLatin1Char('-'));
    return between(t.left(at), t.mid(at + 1));
}

namespace {

// Skip drops the row, Candidate keeps it and walks on, and Take ends the walk, discarding the
// candidates gathered so far.
enum class Verdict { Skip, Candidate, Take };

// Walks the rows of the address's area in order; the first row judged Take
// gives the code, otherwise the candidates decide.
template <typename Judge>
TPick WalkArea(const QStringList &tokens, const QVector<TTazipRow> &rows, const TRowProgress &progress, Judge judge)
{
    QVector<TCandidate> candidates;
    const int total = static_cast<int>(rows.size());
    for (int i = 0; i < total; ++i) {
        // Rows outside the address's area are counted too, so the progress follows the whole row
        // list.
        if (progress)
            progress(i + 1, total);
        const TTazipRow &row = rows.at(i);
        const QStringList rt = RowTokens(row);
        if (rt.isEmpty() || !SameArea(tokens, rt))
            continue;
        const Verdict v = judge(row, rt);
        if (v == Verdict::Take) {
            TPick p;
            p.kind = TPick::Code;
            p.code = row.cZIPCODE;
            return p;
        }
        if (v == Verdict::Candidate)
            candidates << TCandidate{row.cZIPCODE, row.cADDRESS};
    }
    // Reached only when no row was taken; a Take returns earlier, so progress may end short of the
    // total.
    if (progress)
        progress(total, total);
    return Finish(TPick::NoneFound, candidates);
}

} // namespace

// The index l comes from the address but is also applied to the row, which relies on both having
// the same words up to the locality. The row's last word is tried as a parcel range first, then
// the word after the locality.
TPick PickByJibeon(int l, int n, const QStringList &tokens, const QVector<TTazipRow> &rows,
                   const TRowProgress &progress)
{
    const QString digits = QString::number(n);
    return WalkArea(tokens, rows, progress, [&](const TTazipRow &, const QStringList &rt) {
        if (IsJibeonInRange(n, rt.back()))
            return Verdict::Take;
        // Containing the digits is only a hint: 5 is found in "15-20" without lying in that range,
        // so the row is kept as a candidate.
        if (rt.back().contains(digits) || l + 1 >= rt.size())
            return Verdict::Candidate;
        int v = 0;
        // A numeric word that does not cover n still leaves the row a candidate; only a word
        // without a number drops it.
        if (Numeric(GetAddressNumberHead(rt.at(l + 1)), v))
            return IsJibeonInRange(n, rt.at(l + 1)) ? Verdict::Take : Verdict::Candidate;
        return Verdict::Skip;
    });
}

TPick PickByBuildingName(int l, const QString &b, const QStringList &tokens, const QVector<TTazipRow> &rows,
                         const TRowProgress &progress)
{
    // Ends as the last token related to the name, so for "행복 아파트" it points at "아파트" and bi + 1 is
    // the word after the whole name.
    int bi = 0;
    if (!b.isEmpty())
        for (int i = 0; i < tokens.size(); ++i)
            if (Related(tokens.at(i), b))
                bi = i;
    QString bare = b;
    bare.remove(QLatin1Char(' '));
    return WalkArea(tokens, rows, progress, [&](const TTazipRow &row, const QStringList &rt) {
        int rb = 0;
        for (int j = 0; j + 1 < rt.size(); ++j)
            if (Related(rt.at(j), b))
                rb = j;
        // The row's last word counts only if no earlier word after the first is related to the
        // name.
        if (rb == 0 && Related(rt.back(), b))
            rb = static_cast<int>(rt.size()) - 1;
        QString flat = row.cADDRESS;
        flat.remove(QLatin1Char(' '));
        // Both sides are compared without blanks, so "행복아파트" also finds a row written "행복 아파트".
        if (!b.isEmpty() && flat.contains(bare)) {
            // When the name ends the address or the row, no number is left to compare and the name
            // alone decides. Otherwise the number after the name is checked against the row's last
            // word: 105 fits "(101~110)".
            bool take = bi == tokens.size() - 1 || rb == rt.size() - 1;
            int v = 0;
            if (!take && bi + 1 < tokens.size() && Numeric(GetAddressNumberHead(tokens.at(bi + 1)), v))
                take = IsJibeonInRange(v, rt.back());
            return take ? Verdict::Take : Verdict::Candidate;
        }
        // Rows without the name stay candidates only if the address has a word after its locality.
        return l + 1 < tokens.size() ? Verdict::Candidate : Verdict::Skip;
    });
}

TJibeonResult MatchJibeonAddress(const QString &address, TTazipSearch &search, const TRowProgress &progress)
{
    TJibeonResult r;
    r.locality = FindLocality(address);
    if (r.locality == QStringLiteral("주소오류")) {
        r.kind = TJibeonResult::NoLocality;
        return r;
    }
    const QStringList tokens = AddressTokens(address);
    const int l = LocalityIndex(address, tokens, r.locality);
    const int c = search.SearchTazipByDong(r.locality);
    // A failed query also ends here with no rows; the caller can ask search.LastQueryOk() to tell
    // the cases apart.
    if (c == 0) {
        r.kind = TJibeonResult::NoRows;
        return r;
    }
    // A single row is accepted as it stands, without comparing its area or parcel range.
    if (c == 1) {
        r.kind = TJibeonResult::Code;
        r.code = search.Rows().front().cZIPCODE;
        return r;
    }
    int n = 0;
    bool found = false;
    // For "서울 중구 명동 1" the locality is token 2, so token 3 supplies the parcel number 1.
    if (l + 1 < tokens.size()) {
        const QString t = tokens.at(l + 1);
        found = Numeric(GetAddressNumberHead(t), n);
        // A mountain lot such as "산12" carries its number after the "산"; IsJibeonInRange drops the
        // same prefix from the row's text.
        if (!found && t.startsWith(QChar(0xC0B0))) // 산
            found = Numeric(GetAddressNumberHead(t.mid(1)), n);
    }
    TPick pick;
    if (found) {
        pick = PickByJibeon(l, n, tokens, search.Rows(), progress);
    } else {
        QString joined;
        for (const QString &t : tokens)
            joined += t + QLatin1Char(' ');
        pick = PickByBuildingName(l, FindBuildingName(joined), tokens, search.Rows(), progress);
    }
    switch (pick.kind) {
    case TPick::Code:
        r.kind = TJibeonResult::Code;
        r.code = pick.code;
        break;
    case TPick::NoneFound:
        r.kind = TJibeonResult::NoneFound;
        break;
    case TPick::List:
        r.kind = TJibeonResult::Choice;
        r.candidates = pick.candidates;
        break;
    }
    return r;
}

} // namespace postal
