#pragma once
// The program's HTTP and reachability code lives in a module of its own,
// plakato8-net.so beside the program, opened at the first request: the network
// library and what it pulls in (Kerberos, proxy lookup) would otherwise be
// loaded at every start, though few starts send anything. Program and module
// are built together from one tree with one compiler and one Qt, so the module
// hands out C++ interfaces; only QtCore types cross.
#include <QByteArray>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <mutex>

class TLazyLibrary;

enum class TNetRedirect { Default, NoLessSafe, Manual };

struct TNetRequest {
    QUrl url;
    bool post = false; // else GET
    QByteArray body;
    QByteArray contentType; // each header only when not empty
    QByteArray userAgent;
    QByteArray accept;
    TNetRedirect redirect = TNetRedirect::Default;
    // The cached copy of the URL never stands in for the answer.
    bool alwaysNetwork = false;
    // Longest pause between bytes; 0 leaves the library's own.
    int transferTimeoutMs = 0;
};

// One running request. Its events come on the thread that started it.
class INetTransfer {
public:
    virtual ~INetTransfer() = default; // stops the request when still running
    virtual qint64 BytesAvailable() const = 0;
    virtual QByteArray Read(qint64 most) = 0;
    virtual QByteArray ReadAll() = 0;
    virtual void Abort() = 0;
    virtual bool IsFinished() const = 0;
    virtual int Status() const = 0; // HTTP status, 0 without an answer
    virtual QByteArray ContentType() const = 0;
    virtual qint64 ContentLength() const = 0; // -1 when not announced
    virtual bool Failed() const = 0;
    virtual QString ErrorString() const = 0;
};

struct TNetEvents {
    std::function<void()> readyRead;
    std::function<void(qint64 received, qint64 total)> progress;
    std::function<void()> finished;
};

// Requests that share cookies (a log-in).
class INetSession {
public:
    virtual ~INetSession() = default;
    virtual std::unique_ptr<INetTransfer> Start(const TNetRequest &request, const TNetEvents &events) = 0;
};

class INetModule {
public:
    virtual ~INetModule() = default;
    virtual std::unique_ptr<INetSession> NewSession() = 0;
    virtual bool IsHostReachable(const QString &host, int port, int timeoutMs) = 0;
};

// Raised whenever the interfaces above change: a module left over from
// another build is refused rather than called wrongly.
inline constexpr int kNetInterfaceVersion = 1;
#define PLAKATO_NET_FACTORY "PlakatoNetModule"
using TNetFactory = INetModule *(int interfaceVersion);
// The module's one entry: its interface when the version is its own, else nullptr.
extern "C" INetModule *PlakatoNetModule(int interfaceVersion);

// The module at one absolute path, opened at the first Get.
class TNetModule {
public:
    explicit TNetModule(const QString &path);
    ~TNetModule();
    TNetModule(const TNetModule &) = delete;
    TNetModule &operator=(const TNetModule &) = delete;

    // nullptr when the module cannot be opened or does not fit.
    INetModule *Get();
    // Why Get gave nothing, else empty.
    QString Error();

private:
    std::unique_ptr<TLazyLibrary> FLibrary;
    std::once_flag FOnce;
    INetModule *FModule = nullptr;
    QString FError;
};

// The program's module: beside the program; a test or benchmark program
// also finds it where the build puts it.
QString NetModulePath();
TNetModule &NetModule();
