#pragma once
// The automatic postal-code detection over the members of a group, apart from
// its window: the window supplies the rows and shows what comes back.
#include "JibeonMatch.h"
#include "ZipCodeService.h"

#include <QSqlDatabase>
#include <QString>
#include <QVector>
#include <functional>

namespace postal {

inline const QString kStatusOk = QStringLiteral("OK");
inline const QString kStatusChoice = QStringLiteral("주소선택");
inline const QString kStatusFailed = QStringLiteral("검출실패");
inline const QString kNoFieldText = QStringLiteral("주소필드를 하나만 선택하신 후 검색 시작 버튼을 클릭해 주십시오.");

struct TMemberAddress {
    qint64 key = 0; // 구성원일련번호
    QString address;
};

// The members to walk, in the grid's order, read a block at a time.
class IMemberRows {
public:
    virtual ~IMemberRows() = default;
    virtual int RecordCount() const = 0;
    // Appends rows first .. first+count-1; false when they cannot be read.
    virtual bool ReadBlock(int first, int count, QVector<TMemberAddress> &out) = 0;
};

// Members of a merge-data file given by their keys in grid order; only the key
// and the address field are read.
class TSqlMemberRows : public IMemberRows {
public:
    TSqlMemberRows(QSqlDatabase db, QVector<qint64> keys, QString addressField);
    int RecordCount() const override { return static_cast<int>(m_keys.size()); }
    bool ReadBlock(int first, int count, QVector<TMemberAddress> &out) override;

private:
    QSqlDatabase m_db;
    QVector<qint64> m_keys;
    QString m_field;
};

enum class TDetectStatus { Ok, Choice, Failed };

struct TDetectRow {
    qint64 key = 0;
    QString address; // trimmed, as the grid's first column shows it
    QString code;    // the "우편번호" cell
    TDetectStatus status = TDetectStatus::Failed;
    QVector<TCandidate> candidates;
    bool requestFailed = false;
    QString StatusText() const;
};

struct TDetectSummary {
    int successes = 0, choices = 0, failures = 0;
    QString Text() const; // "검출성공 : a, 주소선택 : b, 검출실패 : c"
};

struct TDetectRun {
    QVector<TDetectRow> rows; // the rows reached; a stopped run has fewer than the count
    TDetectSummary summary;
    int total = 0;
    bool stopped = false;
    bool readFailed = false;
    bool anyRequestFailed = false; // warn once: a dead server is not "no match"
    bool noServer = false;         // nothing was sent: the host is not set
};

struct TDetectHooks {
    // Each record's outcome as soon as it is known, before recordDone.
    std::function<void(const TDetectRow &row)> rowDone;
    // After each record: (records done, total). The window repaints here.
    std::function<void(int done, int total)> recordDone;
    // TAZIP rows examined for the current record.
    TRowProgress rowExamined;
    // Polled between records (and during a request); true stops the run.
    std::function<bool()> stopRequested;
};

// "( i / N )"
QString CounterText(int done, int total);

// The road-name lookup of one query text; the web service by default, a fake in tests.
class IRoadNameLookup {
public:
    virtual ~IRoadNameLookup() = default;
    virtual TPostReply Lookup(const QString &query, const std::function<bool()> &cancelled) = 0;
};
class TServiceLookup : public IRoadNameLookup {
public:
    explicit TServiceLookup(TZipCodeServer server, TPostOptions options = {})
        : m_server(std::move(server)), m_options(std::move(options)) {}
    TPostReply Lookup(const QString &query, const std::function<bool()> &cancelled) override;

private:
    TZipCodeServer m_server;
    TPostOptions m_options;
};

// One road-name reply turned into a row's outcome.
void ApplyRoadNameReply(const QString &reply, TDetectRow &row);

TDetectRun DetectJibeonPostNo(IMemberRows &members, TTazipSearch &search, const TDetectHooks &hooks = {});
// With the server unset nothing is sent and noServer is set.
TDetectRun DetectRoadNamePostNo(IMemberRows &members, IRoadNameLookup &lookup, bool serverConfigured,
                                const TDetectHooks &hooks = {});

// A pop-up choice: the candidate's code into the row, status OK.
bool ChooseCandidate(TDetectRow &row, int index);

// Writes the codes of the rows showing OK into 구성원.우편번호 by key, in one
// transaction. emptyOnly keeps codes already present. False (and nothing
// written) on any failure, with the reason in error.
bool ApplyPostNoCodes(QSqlDatabase db, const QVector<TDetectRow> &rows, bool emptyOnly, QString *error = nullptr);

} // namespace postal
