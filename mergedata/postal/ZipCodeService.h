#pragma once
// Client side of the road-name postal-code web service: the query texts it
// expects, the multipart request, and the decoding of its plain-text replies.
// No widgets here; the search dialog and the detection run both use it.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVector>
#include <functional>

namespace postal {

inline const QString kQueryPath = QStringLiteral("/batch/zipcode_result2.php");
inline const QString kDistrictPath = QStringLiteral("/batch/zipcode_gugun.php");
inline const QString kNoServerText = QStringLiteral("우편번호 서버가 설정되지 않았습니다.");
inline const QString kUnstableText = QStringLiteral("네트워크 환경이 불안정 합니다.");
inline const QString kAddressError = QStringLiteral("주소오류");

// Where the service lives: a setting, empty by default, so that every
// road-name feature can say it has nowhere to ask instead of failing late.
struct TZipCodeServer {
    QString host;
    int port = 80;
    bool Configured() const { return !host.trimmed().isEmpty(); }
    QUrl Url(const QString &path) const;
};
// Reads "ZipCodeHost" and "ZipCodeHostPort" under the program key, writing the
// defaults (empty, 0) when missing; a port of 0 or out of range means 80.
TZipCodeServer LoadZipCodeServer();

struct TPostOptions {
    int deadlineMs = 10000;          // the whole exchange, connection included
    qint64 replyCap = 1024 * 1024;   // a longer reply is refused, not read
    std::function<bool()> cancelled; // polled while waiting; true aborts
};

enum class TPostStatus { Ok, NoServer, Failed, Cancelled };

struct TPostReply {
    TPostStatus status = TPostStatus::Failed;
    QString text;  // the reply up to its first zero byte, as UTF-8
    QString error; // why it failed, for diagnostics
    bool ok() const { return status == TPostStatus::Ok; }
};

// The request body: one multipart/form-data part named field, text/plain in
// UTF-8, without a file name. Returns the body and sets contentType with the
// boundary. Kept apart so the exact bytes can be checked.
QByteArray BuildFormPart(const QString &field, const QString &entry, QByteArray &contentType);

// Decodes a reply body: cut at its first zero byte, strict UTF-8. False for
// bytes that are not UTF-8 (a reply in another code page is a failed reply,
// not a row of mojibake).
bool DecodeReplyBody(const QByteArray &body, QString &text);

// Sends entry as form part field to path on the server and waits (the window
// keeps painting). A server without a host sends nothing and answers NoServer.
// An error status, a redirect, a broken or cut transfer, the deadline, the cap
// and a body that is not UTF-8 all answer Failed.
TPostReply PostZipCodeForm(const TZipCodeServer &server, const QString &path, const QString &field,
                           const QString &entry, const TPostOptions &options = {});

// ---- query texts ------------------------------------------------------------

QString Quote(const QString &value);
// The fixed start of every query: the selected columns and "where 1=1".
const QString &QueryHead();

// The inputs of the dialog's road-name page.
struct TRoadQueryInput {
    int kind = 0;            // 0 road name, 1 province and district, 2 whole address
    QString road;            // road-name input
    QString province;        // chosen province (kind 1)
    QString district;        // chosen district (kind 1)
    QString number;          // number input (kind 1); the placeholder counts as none
    QString wholeAddress;    // kind 2
};
inline const QString kNumberPlaceholder = QStringLiteral("번지 입력");

// The query text of a search kind; "err" when a whole address cannot be analysed.
QString GetQry(const TRoadQueryInput &input);
// The conditions for a whole address. The dialog's form gives "err" for an
// address it cannot analyse; the detection's form gives "주소오류" instead and
// an empty text for an empty address.
QString FindFullAddr(const QString &address, bool detection = false);
// The detection's whole query for one address: empty, "주소오류" or a query.
QString DetectionQuery(const QString &address);

// ---- replies ----------------------------------------------------------------

QString ClearWord(const QString &value);
// The dialog's rows: cut at every "<br>" (and at a "*" of the reply itself).
QStringList BRParsing(const QString &value);
// The detection's rows: blanks removed, header dropped, cut at "<br>" and at
// every control character; empty pieces dropped.
QStringList DetectionRows(const QString &value);
// District names: every piece that "<br>" ends, after ClearWord.
QStringList DistrictNames(const QString &value);

struct TZipRow {
    QString code;    // with the hyphen after its third character
    QString address; // the address parts in one line
};
// dialogForm folds pairs of blanks once, as the search dialog shows them.
TZipRow FormatRow(const QString &row, bool dialogForm);
// The search dialog's grid rows of a reply: its non-empty rows, formatted.
QVector<TZipRow> DialogRows(const QString &reply);
// Whether a detection code is one the member file can take: digits with the
// inserted hyphen, at most 10 characters.
bool IsPlausibleCode(const QString &code);

} // namespace postal
