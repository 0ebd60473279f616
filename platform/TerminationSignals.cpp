#include "TerminationSignals.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A signal handler may only write to a descriptor; the event loop reads it.
int g_pipe[2] = {-1, -1};
std::function<void()> g_handler;

void OnSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_pipe[0], &byte, 1);
}

} // namespace

void OnTerminationSignals(std::function<void()> handler)
{
    g_handler = std::move(handler);
    // Closed on exec: a program started from here (the helper, a browser)
    // could otherwise wake the event loop as a signal does.
    if (g_pipe[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_pipe) != 0)
        return;
    // Before the application object exists a request waits in the pipe until
    // a later call, made with the application, starts listening.
    static QPointer<QSocketNotifier> notifier;
    if (!notifier && QCoreApplication::instance()) {
        notifier = new QSocketNotifier(g_pipe[1], QSocketNotifier::Read, QCoreApplication::instance());
        QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
            char byte;
            [[maybe_unused]] const ssize_t n = ::read(g_pipe[1], &byte, 1);
            if (g_handler)
                g_handler();
            else
                QCoreApplication::quit();
        });
    }
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(sig, &action, nullptr);
}
