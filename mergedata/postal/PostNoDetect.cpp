/*
 * Walks a list of members in blocks, finds a postal code for each address and can write the found
 * codes back to the database. Walk drives both modes and a step lambda settles each row: one
 * matches the address against TAZIP rows, the other builds a query text and sends it through a
 * lookup. Detection itself writes nothing; Choice rows wait for ChooseCandidate, and
 * ApplyPostNoCodes then stores only the rows whose status is Ok.
 */
#include "PostNoDetect.h"

#include "DataConnection.h"
#include "DataDB.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace postal {

namespace {

// Upper limit of one read: 450 members are read as 200, 200 and 50. It also bounds the
// placeholders in one SELECT when Walk calls TSqlMemberRows.
constexpr int kBlock = 200;

QString Blank() { return QStringLiteral(" "); }

void Count(TDetectSummary &s, TDetectStatus status)
{
    switch (status) {
    case TDetectStatus::Ok: ++s.successes; break;
    case TDetectStatus::Choice: ++s.choices; break;
    case TDetectStatus::Failed: ++s.failures; break;
    }
}

// The common frame of both modes: walk the members block by block, let the
// mode decide each row, report after each record, stop between records.
template <typename Step>
TDetectRun Walk(IMemberRows &members, const TDetectHooks &hooks, Step step)
{
    TDetectRun run;
    run.total = members.RecordCount();
    QVector<TMemberAddress> block;
    for (int first = 0; first < run.total; first += kBlock) {
        block.clear();
        if (!members.ReadBlock(first, std::min(kBlock, run.total - first), block)) {
            // A failed read also counts as stopped, yet the rows from earlier blocks stay in the
            // run.
            run.readFailed = true;
            run.stopped = true;
            break;
        }
        for (const TMemberAddress &m : std::as_const(block)) {
            if (hooks.stopRequested && hooks.stopRequested()) {
                run.stopped = true;
                break;
            }
            TDetectRow row;
            row.key = m.key;
            row.address = m.address.trimmed();
            if (!step(m, row)) { // aborted in flight: the record was not reached
                run.stopped = true;
                break;
            }
            run.anyRequestFailed = run.anyRequestFailed || row.requestFailed;
            Count(run.summary, row.status);
            run.rows << row;
            if (hooks.rowDone)
                hooks.rowDone(row);
            if (hooks.recordDone)
                hooks.recordDone(static_cast<int>(run.rows.size()), run.total);
        }
        // The breaks above leave only the loop over the block; this one ends the walk before
        // another block is read.
        if (run.stopped)
            break;
    }
    return run;
}

} // namespace

TSqlMemberRows::TSqlMemberRows(QSqlDatabase db, QVector<qint64> keys, QString addressField)
    : m_db(std::move(db)), m_keys(std::move(keys)), m_field(std::move(addressField))
{
}

// Appends to out only after the query has run, so a false return leaves out as it was.
bool TSqlMemberRows::ReadBlock(int first, int count, QVector<TMemberAddress> &out)
{
    if (first < 0 || count < 0 || first + count > m_keys.size())
        return false;
    if (count == 0)
        return true;
    // SQLite would take an unknown quoted name for a text literal: check first.
    if (!m_db.record(TableMember).contains(m_field))
        return false;
    QString marks;
    for (int i = 0; i < count; ++i)
        marks += i ? QStringLiteral(",?") : QStringLiteral("?");
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    // All four texts go in through one arg call, so a "%3" inside a field name is not taken for a
    // place marker.
    if (!q.prepare(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %1 IN (%4)")
                       .arg(QuoteIdent(FieldMemberNo), QuoteIdent(m_field), QuoteIdent(TableMember), marks)))
        return false;
    for (int i = 0; i < count; ++i)
        q.addBindValue(m_keys.at(first + i));
    if (!q.exec())
        return false;
    QHash<qint64, QString> found;
    while (q.next())
        found.insert(q.value(0).toLongLong(), q.value(1).toString());
    // IN returns rows in no promised order, so the output is rebuilt from the key list. A key with
    // no row still gets an entry, with an empty address, so out grows by exactly count entries.
    for (int i = 0; i < count; ++i) {
        const qint64 key = m_keys.at(first + i);
        out << TMemberAddress{key, found.value(key)};
    }
    return true;
}

QString TDetectRow::StatusText() const
{
    switch (status) {
    case TDetectStatus::Ok: return kStatusOk;
    case TDetectStatus::Choice: return kStatusChoice;
    case TDetectStatus::Failed: break;
    }
    return kStatusFailed;
}

QString TDetectSummary::Text() const
{
    return QStringLiteral("검출성공 : %1, 주소선택 : %2, 검출실패 : %3").arg(successes).arg(choices).arg(failures);
}

QString CounterText(int done, int total)
{
    return QStringLiteral("( %1 / %2 )").arg(done).arg(total);
}

TPostReply TServiceLookup::Lookup(const QString &query, const std::function<bool()> &cancelled)
{
    // A copy takes the cancel function, so m_options does not hold on to one call's callback.
    TPostOptions options = m_options;
    options.cancelled = cancelled;
    return PostZipCodeForm(m_server, kQueryPath, QStringLiteral("query"), query, options);
}

// Counts the rows with a plausible code: none gives Failed, one gives Ok, more give Choice with
// the code left empty until one is picked. Equal codes are not merged, so two rows with the same
// code still make a choice.
void ApplyRoadNameReply(const QString &reply, TDetectRow &row)
{
    QVector<TCandidate> found;
    const QStringList rows = DetectionRows(reply);
    for (const QString &r : rows) {
        const TZipRow z = FormatRow(r, false);
        if (IsPlausibleCode(z.code))
            found << TCandidate{z.code, z.address};
    }
    row.candidates.clear();
    if (found.isEmpty()) {
        row.status = TDetectStatus::Failed;
        row.code = Blank();
    } else if (found.size() == 1) {
        row.status = TDetectStatus::Ok;
        row.code = found.front().code;
    } else {
        row.status = TDetectStatus::Choice;
        row.code.clear();
        row.candidates = found;
    }
}

TDetectRun DetectJibeonPostNo(IMemberRows &members, TTazipSearch &search, const TDetectHooks &hooks)
{
    return Walk(members, hooks, [&](const TMemberAddress &m, TDetectRow &row) {
        const TJibeonResult r = MatchJibeonAddress(m.address, search, hooks.rowExamined);
        switch (r.kind) {
        case TJibeonResult::NoLocality:
        case TJibeonResult::NoRows:
            row.status = TDetectStatus::Failed;
            row.code = Blank();
            break;
        case TJibeonResult::Code:
            // A matched code still has to look like "139-050"; otherwise the row fails and its
            // code is left empty.
            row.status = IsPlausibleCode(r.code) ? TDetectStatus::Ok : TDetectStatus::Failed;
            row.code = row.status == TDetectStatus::Ok ? r.code : QString();
            break;
        case TJibeonResult::NoneFound:
            row.status = TDetectStatus::Failed;
            row.code.clear();
            break;
        case TJibeonResult::Choice:
            row.status = TDetectStatus::Choice;
            row.code.clear();
            row.candidates = r.candidates;
            break;
        }
        return true;
    });
}

TDetectRun DetectRoadNamePostNo(IMemberRows &members, IRoadNameLookup &lookup, bool serverConfigured,
                                const TDetectHooks &hooks)
{
    // total is filled in even though no row is visited; stopped stays false, so noServer is what
    // tells this case apart.
    if (!serverConfigured) {
        TDetectRun run;
        run.total = members.RecordCount();
        run.noServer = true;
        return run;
    }
    return Walk(members, hooks, [&](const TMemberAddress &, TDetectRow &row) {
        row.status = TDetectStatus::Failed;
        row.code = Blank();
        const QString query = DetectionQuery(row.address);
        if (query.isEmpty() || query == kAddressError)
            return true;
        const TPostReply reply = lookup.Lookup(query, hooks.stopRequested);
        if (reply.status == TPostStatus::Cancelled)
            return false;
        if (!reply.ok()) {
            // The walk goes on after a failed request; Walk gathers the flag into
            // anyRequestFailed.
            row.requestFailed = true;
            return true;
        }
        ApplyRoadNameReply(reply.text, row);
        return true;
    });
}

bool ChooseCandidate(TDetectRow &row, int index)
{
    // Ok rows are refused as well, so a second choice on the same row changes nothing.
    if (row.status != TDetectStatus::Choice || index < 0 || index >= row.candidates.size())
        return false;
    row.code = row.candidates.at(index).code;
    row.status = TDetectStatus::Ok;
    return true;
}

bool ApplyPostNoCodes(QSqlDatabase db, const QVector<TDetectRow> &rows, bool emptyOnly, QString *error)
{
    auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    const QString field = QuoteIdent(QStringLiteral("우편번호"));
    QString sql = QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?")
                      .arg(QuoteIdent(TableMember), field, QuoteIdent(FieldMemberNo));
    // The condition is part of the UPDATE, so it tests the value stored at that moment; a row that
    // has a code is left alone without an error.
    if (emptyOnly)
        sql += QStringLiteral(" AND (%1 IS NULL OR TRIM(%1) = '')").arg(field);
    if (!db.transaction())
        return fail(db.lastError().text());
    QSqlQuery q(db);
    if (!q.prepare(sql)) {
        const QString why = q.lastError().text();
        db.rollback();
        return fail(why);
    }
    for (const TDetectRow &row : rows) {
        if (row.status != TDetectStatus::Ok)
            continue;
        // Values bind by position, code first and key second as in the SQL; each exec starts the
        // positions over for the next row.
        q.addBindValue(row.code);
        q.addBindValue(row.key);
        if (!q.exec()) {
            // The reason is copied before finish and rollback, which could replace it. The
            // statement is finished first because SQLite may refuse to end a transaction while one
            // is still active.
            const QString why = q.lastError().text();
            q.finish();
            db.rollback();
            return fail(why);
        }
    }
    q.finish();
    if (!db.commit()) {
        const QString why = db.lastError().text();
        db.rollback();
        return fail(why);
    }
    return true;
}

} // namespace postal
