/*
 * Opens the network module at its first use and keeps one interface pointer from it. The
 * constructor only settles the path; Get asks the library for the factory once, and any failure
 * leaves a text that Error hands out. NetModule gives every caller the same instance, made with
 * the path that NetModulePath finds at the first call.
 */
#include "NetModule.h"

#include "BuildFolderPaths.h"

#include "LazyLibrary.h"
#include "PathJoin.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace {
constexpr const char *kModuleName = "plakato8-net.so";
} // namespace

TNetModule::TNetModule(const QString &path)
{
    // Only an absolute path: a bare name would send the loader searching.
    if (QFileInfo(path).isAbsolute())
        FLibrary = std::make_unique<TLazyLibrary>(QFile::encodeName(path).toStdString());
    else
        FError = QStringLiteral("network module not found");
}

TNetModule::~TNetModule() = default;

INetModule *TNetModule::Get()
{
    // Threads that arrive together wait here for the one that opens the module. A failure counts
    // as done too, so a later Get does not try again.
    std::call_once(FOnce, [this] {
        if (!FLibrary)
            return;
        auto *factory = FLibrary->Symbol<TNetFactory>(PLAKATO_NET_FACTORY);
        if (!factory) {
            const std::string why = FLibrary->Error();
            FError = why.empty() ? QStringLiteral("network module has no %1").arg(QLatin1String(PLAKATO_NET_FACTORY))
                                 : QString::fromLocal8Bit(why.c_str());
            return;
        }
        FModule = factory(kNetInterfaceVersion);
        if (!FModule)
            FError = QStringLiteral("network module of another build");
    });
    return FModule;
}

QString TNetModule::Error()
{
    // Get runs first so that FError is settled before it is read; asking for the error can
    // therefore open the module.
    return Get() ? QString() : FError;
}

QString NetModulePath()
{
    // applicationDirPath needs the application object, so without one the search goes straight to
    // the build's path.
    if (QCoreApplication::instance()) {
        const QString beside = JoinPath(QCoreApplication::applicationDirPath(), QLatin1String(kModuleName));
        if (QFileInfo::exists(beside))
            return beside;
    }
    return &PlakatoBuildNetModulePath ? QString::fromUtf8(PlakatoBuildNetModulePath) : QString();
}

TNetModule &NetModule()
{
    static TNetModule module(NetModulePath());
    return module;
}
