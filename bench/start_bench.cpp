// The program's start against the smallest Qt window: from exec to the
// MapNotify of the main window on a virtual display without a window manager,
// each run from a fresh home folder as a new user starts it.
//
// The display is a private Xvfb the benchmark starts itself, beside a private
// session bus: a desktop session always has one, and without it Qt's first
// menu bar tries to launch a bus of its own, a cost no user pays. The waiter asks
// the root window for its children's map events before the process exists,
// so no map is missed and no polling step hides part of the time. CPU time is
// the started process's own (user + system) up to the map, peak memory its
// VmHWM at that moment.
//
// BM_BareWindowStart and BM_ProgramStart time the two alone (manual time, one
// start per iteration); BM_StartPaired starts them in turn, pair after pair,
// so load from other work on the machine falls on both, and reports the
// ratios of the medians. The program is the build's app/Plakato8 unless
// PLAKATO_START_PROGRAM names another (to measure an older build), the bare
// window bench/minimal_qt_window beside this benchmark. PLAKATO_START_PAIRS
// sets the number of pairs (10).
#include <benchmark/benchmark.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct StartResult {
    bool ok = false;
    double wallMs = 0, cpuMs = 0, peakMb = 0;
};

// A server started for the whole benchmark run that tells, on a descriptor
// named on its command line, one line: its display number or bus address.
class ServerProcess {
public:
    explicit ServerProcess(const std::function<std::vector<std::string>(const std::string &fd)> &arguments)
    {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        m_pid = fork();
        if (m_pid == 0) {
            close(fds[0]);
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            const std::vector<std::string> args = arguments(std::to_string(fds[1]));
            std::vector<char *> argv;
            for (const std::string &a : args)
                argv.push_back(const_cast<char *>(a.c_str()));
            argv.push_back(nullptr);
            execvp(argv[0], argv.data());
            _exit(127);
        }
        close(fds[1]);
        char c;
        pollfd p{fds[0], POLLIN, 0};
        while (poll(&p, 1, 20000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n')
            m_line += c;
        close(fds[0]);
    }
    ~ServerProcess()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }
    ServerProcess(const ServerProcess &) = delete;
    ServerProcess &operator=(const ServerProcess &) = delete;
    const std::string &Line() const { return m_line; }

private:
    pid_t m_pid = -1;
    std::string m_line;
};

// The private virtual display's name, ":<n>"; empty when Xvfb did not start.
// -noreset: the server is not set up again each time its last client (a
// started program) leaves.
const std::string &DisplayName()
{
    static const ServerProcess display([](const std::string &fd) {
        return std::vector<std::string>{"Xvfb", "-displayfd", fd, "-screen", "0", "1600x1000x24", "-nolisten", "tcp",
                                        "-noreset"};
    });
    static const std::string name = display.Line().empty() ? std::string() : ":" + display.Line();
    return name;
}

// The private session bus's address; empty when dbus-daemon is missing, and
// the programs then start without a bus.
const std::string &BusAddress()
{
    static const ServerProcess bus([](const std::string &fd) {
        return std::vector<std::string>{"dbus-daemon", "--session", "--nofork", "--nopidfile", "--print-address=" + fd};
    });
    return bus.Line();
}

fs::path BenchFolder()
{
    return fs::canonical("/proc/self/exe").parent_path();
}

std::string ProgramPath()
{
    if (const char *p = std::getenv("PLAKATO_START_PROGRAM"); p && *p)
        return p;
    return (BenchFolder().parent_path() / "app" / "Plakato8").string();
}

std::string BareWindowPath()
{
    return (BenchFolder() / "minimal_qt_window").string();
}

// The process's own CPU time in ms and peak memory in MB, read while it runs.
void ReadProcess(pid_t pid, StartResult &r)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    const size_t close = line.rfind(')');
    if (close != std::string::npos) {
        std::istringstream rest(line.substr(close + 2));
        std::string field;
        // Fields after the name: state is 3rd, utime 14th, stime 15th.
        unsigned long long utime = 0, stime = 0;
        for (int i = 3; i <= 15 && rest >> field; ++i) {
            if (i == 14)
                utime = std::stoull(field);
            else if (i == 15)
                stime = std::stoull(field);
        }
        r.cpuMs = static_cast<double>(utime + stime) * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
    }
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            r.peakMb = std::strtod(line.c_str() + 6, nullptr) / 1024.0;
}

// Whether a newly mapped top-level window is an ordinary window (not a menu
// or tooltip, which are override-redirect).
bool OrdinaryWindow(::Display *dpy, Window w)
{
    XWindowAttributes a;
    return XGetWindowAttributes(dpy, w, &a) && !a.override_redirect;
}

// Starts program with a fresh home and waits for its first ordinary top-level
// window to be mapped; the process is ended afterwards.
StartResult TimeStart(const std::string &program)
{
    StartResult r;
    const std::string display = DisplayName();
    if (display.empty())
        return r;
    const std::string &bus = BusAddress();
    // One connection for the whole run, listening before any program starts.
    static ::Display *dpy = [&display] {
        ::Display *d = XOpenDisplay(display.c_str());
        if (d)
            XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
        return d;
    }();
    if (!dpy)
        return r;
    // Events of the programs started before are dropped.
    XSync(dpy, True);

    char homeTemplate[] = "/tmp/plakato-start-XXXXXX";
    const char *home = mkdtemp(homeTemplate);
    if (!home)
        return r;
    const std::string homeDir = home;
    // A login session's runtime folder (/run/user/<uid>) lives in memory; on
    // disk, the single-instance lock file's flush would cost each start what
    // no user pays.
    std::string runtimeDir = homeDir;
    char runtimeTemplate[] = "/dev/shm/plakato-run-XXXXXX";
    if (const char *run = mkdtemp(runtimeTemplate))
        runtimeDir = run;
    const auto t0 = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("DISPLAY", display.c_str(), 1);
        setenv("HOME", homeDir.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (homeDir + "/.config").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", runtimeDir.c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        if (bus.empty())
            unsetenv("DBUS_SESSION_BUS_ADDRESS");
        else
            setenv("DBUS_SESSION_BUS_ADDRESS", bus.c_str(), 1);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        execl(program.c_str(), program.c_str(), static_cast<char *>(nullptr));
        _exit(127);
    }
    const int xfd = ConnectionNumber(dpy);
    const auto deadline = t0 + std::chrono::seconds(60);
    while (pid > 0 && !r.ok && Clock::now() < deadline) {
        while (XPending(dpy)) {
            XEvent e;
            XNextEvent(dpy, &e);
            if (e.type == MapNotify && !e.xmap.override_redirect && OrdinaryWindow(dpy, e.xmap.window)) {
                r.wallMs = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
                ReadProcess(pid, r);
                r.ok = true;
                break;
            }
        }
        if (r.ok)
            break;
        if (waitpid(pid, nullptr, WNOHANG) == pid)
            break; // ended before it showed a window
        pollfd p{xfd, POLLIN, 0};
        poll(&p, 1, 50);
    }
    if (pid > 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    std::error_code ec;
    fs::remove_all(homeDir, ec);
    fs::remove_all(runtimeDir, ec);
    return r;
}

double Median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void TimeAlone(benchmark::State &state, const std::string &program)
{
    std::vector<double> cpu, peak;
    for (auto _ : state) {
        const StartResult r = TimeStart(program);
        if (!r.ok) {
            state.SkipWithError(("no window mapped: " + program).c_str());
            return;
        }
        state.SetIterationTime(r.wallMs / 1000.0);
        cpu.push_back(r.cpuMs);
        peak.push_back(r.peakMb);
    }
    state.counters["cpu_ms"] = Median(cpu);
    state.counters["VmHWM_MB"] = Median(peak);
}

void BM_BareWindowStart(benchmark::State &state)
{
    TimeAlone(state, BareWindowPath());
}

void BM_ProgramStart(benchmark::State &state)
{
    TimeAlone(state, ProgramPath());
}

void BM_StartPaired(benchmark::State &state)
{
    std::vector<double> bareWall, bareCpu, barePeak, wall, cpu, peak;
    const char *asked = std::getenv("PLAKATO_START_PAIRS");
    const long pairs = asked && std::atol(asked) > 0 ? std::atol(asked) : state.range(0);
    for (auto _ : state) {
        for (long pair = 0; pair < pairs; ++pair) {
            const StartResult b = TimeStart(BareWindowPath());
            const StartResult p = TimeStart(ProgramPath());
            if (!b.ok || !p.ok) {
                state.SkipWithError("no window mapped");
                return;
            }
            bareWall.push_back(b.wallMs);
            bareCpu.push_back(b.cpuMs);
            barePeak.push_back(b.peakMb);
            wall.push_back(p.wallMs);
            cpu.push_back(p.cpuMs);
            peak.push_back(p.peakMb);
        }
    }
    state.counters["bare_ms"] = Median(bareWall);
    state.counters["program_ms"] = Median(wall);
    state.counters["wall_ratio"] = Median(wall) / Median(bareWall);
    state.counters["cpu_ratio"] = Median(cpu) / Median(bareCpu);
    state.counters["mem_ratio"] = Median(peak) / Median(barePeak);
}

BENCHMARK(BM_BareWindowStart)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProgramStart)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartPaired)->Arg(10)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
