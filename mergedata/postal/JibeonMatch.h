#pragma once
// Finding the postal code of a free-text parcel-number address in the
// catalogue's TAZIP table: the locality word, the rows of that locality, and
// the narrowing by parcel number or building name.
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>
#include <functional>
#include <map>

namespace postal {

struct TCandidate {
    QString code;    // with its hyphen
    QString address; // as the row shows it
};

struct TTazipRow {
    QString cZIPCODE;
    QString cADDRESS;
};

// The text with "\\", "%" and "_" escaped for LIKE ... ESCAPE '\\'.
QString EscapeLikeText(const QString &text);
// The locality of the last try when neither a prefix nor a part matched: cut
// before its first "동", and the merged towns (면목3.8동, 상계3.4동, 상계6.7동,
// 공릉1.3동) named as TAZIP names them.
QString LastTryLocality(QString k);

// A LIKE pattern (escaped with "\") on TAZIP.DONG as a statement with its
// bound values. A prefix pattern also gets a key range on DONG, so that the
// plain index the catalogue ships narrows the search (SQLite's LIKE uses an
// index only when it is case-insensitive); the range is left out where it
// could drop a row LIKE matches: a prefix with ASCII letters, or a file not in
// UTF-8, whose byte order is not the order of the characters.
struct TTazipStatement {
    QString sql;
    QVariantList binds;
};
TTazipStatement TazipDongStatement(const QString &pattern, bool utf8File);
// The prefix a pattern asks for, when it is one ("abc%"); empty otherwise.
QString LikePrefix(const QString &pattern);
// The least text greater than every text beginning with the prefix; empty
// when there is none.
QString PrefixUpperBound(const QString &prefix);

// The rows of one locality, searched with bound values so that quotes, "%" and
// "_" in an address are matched as themselves.
class TTazipSearch {
public:
    explicit TTazipSearch(QSqlDatabase catalogue) : m_db(std::move(catalogue)) {}
    // Returns the number of rows found; the rows stay for the narrowing.
    int SearchTazipByDong(const QString &locality);
    const QVector<TTazipRow> &Rows() const { return m_rows; }
    // The LIKE patterns tried by the last search, in order (for tests).
    const QStringList &Attempts() const { return m_attempts; }
    // False when a query could not run (missing table, closed file).
    bool LastQueryOk() const { return m_ok; }

private:
    bool Open(const QString &pattern);

    QSqlDatabase m_db;
    int m_utf8 = -1; // the file's text encoding, asked once
    std::map<QString, QSqlQuery> m_prepared;
    QVector<TTazipRow> m_rows;
    QStringList m_attempts;
    bool m_ok = true;
};

QStringList AddressTokens(const QString &address);
QString FindLocality(const QString &address);
int LocalityIndex(const QString &address, const QStringList &tokens, const QString &locality);
QString FindBuildingName(const QString &text);
bool IsJibeonInRange(int n, const QString &text);

struct TPick {
    enum Kind { Code, NoneFound, List } kind = NoneFound;
    QString code;
    QVector<TCandidate> candidates;
};

// rowExamined, when set, is called once per row walked (for a progress bar).
using TRowProgress = std::function<void(int examined, int total)>;
TPick PickByJibeon(int l, int n, const QStringList &tokens, const QVector<TTazipRow> &rows,
                   const TRowProgress &progress = {});
TPick PickByBuildingName(int l, const QString &b, const QStringList &tokens, const QVector<TTazipRow> &rows,
                         const TRowProgress &progress = {});

struct TJibeonResult {
    enum Kind { NoLocality, NoRows, Code, NoneFound, Choice } kind = NoLocality;
    QString locality;
    QString code;
    QVector<TCandidate> candidates;
};
TJibeonResult MatchJibeonAddress(const QString &address, TTazipSearch &search, const TRowProgress &progress = {});

} // namespace postal
