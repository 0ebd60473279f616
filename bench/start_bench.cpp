// The program's start against the smallest Qt window: from exec to the
// MapNotify of the main window, and on to its first paint, on a virtual
// display without a window manager.
//
// A first start runs from a fresh home folder, as a new user starts it; a
// repeat start runs from a home that earlier starts have used and left the
// way a user leaves the program (asked to end, so it closes as the close
// command does and stores its settings), as every later day's start is.
//
// The display is a private Xvfb the benchmark starts itself, beside a private
// session bus: a desktop session always has one, and without it Qt's first
// menu bar tries to launch a bus of its own, a cost no user pays. The waiter asks
// the root window for its children's create and map events before the process
// exists, so no map is missed and no polling step hides part of the time. Each
// new top-level window gets a damage record as it is created, so the first
// rendering into the mapped main window (its first paint) is reported by the
// server itself. CPU time is the started process's own (user + system) up to
// the map, peak memory its VmHWM at that moment.
//
// BM_BareWindowStart, BM_FloorStart and BM_ProgramStart time the smallest
// window, the fair floor and the program alone (manual time, one start per
// iteration). The fair floor (bench/start_floor_window) is a plain QMainWindow
// that shows what the program's first paint shows: its menus, tool pictures,
// function panel, palette, a painted page with rulers, its status text, in the
// interface font. BM_StartPaired and BM_RepeatStartPaired start the floor and
// the program in turn, pair after pair, so load from other work on the
// machine falls on both, and report the ratios of the medians, to the map and
// to the first paint. The program is the build's app/Plakato8 unless
// PLAKATO_START_PROGRAM names another (to measure an older build), the windows
// bench/minimal_qt_window and bench/start_floor_window beside this benchmark.
// PLAKATO_START_PAIRS sets the number of pairs (10). `--ink_check` checks that
// the floor shows what the program's first paint shows (start_ink_check.cpp).
#include <benchmark/benchmark.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>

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
    double wallMs = 0, paintMs = 0, cpuMs = 0, peakMb = 0;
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

std::string FloorPath()
{
    return (BenchFolder() / "start_floor_window").string();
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

// The display connection of the whole run, listening to the root window's
// children before any program starts; null without a display.
struct Watcher {
    ::Display *dpy = nullptr;
    int damageEvent = 0; // the damage extension's first event; 0 without it
};

int IgnoreXError(::Display *, XErrorEvent *)
{
    return 0; // a window or damage record that went with its program
}

const Watcher &TheWatcher()
{
    static const Watcher watcher = [] {
        Watcher w;
        const std::string display = DisplayName();
        if (display.empty())
            return w;
        w.dpy = XOpenDisplay(display.c_str());
        if (!w.dpy)
            return w;
        XSetErrorHandler(IgnoreXError);
        int damageError = 0;
        if (!XDamageQueryExtension(w.dpy, &w.damageEvent, &damageError))
            w.damageEvent = 0;
        XSelectInput(w.dpy, DefaultRootWindow(w.dpy), SubstructureNotifyMask);
        return w;
    }();
    return watcher;
}

// A home folder and a runtime folder in memory: a login session's runtime
// folder (/run/user/<uid>) lives in memory, and on disk the single-instance
// lock file's flush would cost each start what no user pays.
class StartHome {
public:
    StartHome()
    {
        char homeTemplate[] = "/tmp/plakato-start-XXXXXX";
        if (const char *home = mkdtemp(homeTemplate))
            m_home = home;
        char runtimeTemplate[] = "/dev/shm/plakato-run-XXXXXX";
        if (const char *run = mkdtemp(runtimeTemplate))
            m_runtime = run;
        else
            m_runtime = m_home;
    }
    ~StartHome()
    {
        std::error_code ec;
        if (!m_home.empty())
            fs::remove_all(m_home, ec);
        if (!m_runtime.empty())
            fs::remove_all(m_runtime, ec);
    }
    StartHome(const StartHome &) = delete;
    StartHome &operator=(const StartHome &) = delete;
    bool Valid() const { return !m_home.empty(); }
    const std::string &Home() const { return m_home; }
    const std::string &Runtime() const { return m_runtime; }

private:
    std::string m_home, m_runtime;
};

// How a timed start ends: killed (its fresh home is thrown away), or asked to
// end as a user's log-out does, so that it stores what it stores at close for
// the next start from the same home.
enum class Ending { Kill, AsUser };

void EndProcess(pid_t pid, Ending ending)
{
    if (pid <= 0)
        return;
    if (ending == Ending::AsUser) {
        kill(pid, SIGTERM);
        const auto deadline = Clock::now() + std::chrono::seconds(20);
        while (Clock::now() < deadline) {
            if (waitpid(pid, nullptr, WNOHANG) == pid)
                return;
            usleep(2000);
        }
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

// Starts program in home and waits for its first ordinary top-level window to
// be mapped and then painted; the process is ended afterwards as ending says.
StartResult TimeStart(const std::string &program, const StartHome &home, Ending ending)
{
    StartResult r;
    const Watcher &watcher = TheWatcher();
    ::Display *dpy = watcher.dpy;
    if (!dpy || !home.Valid())
        return r;
    const std::string display = DisplayName();
    const std::string &bus = BusAddress();
    // Events of the programs started before are dropped.
    XSync(dpy, True);

    const std::string homeDir = home.Home();
    const std::string runtimeDir = home.Runtime();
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
    const auto sinceStart = [t0] { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); };
    Window mapped = 0;
    bool mappedSeen = false, painted = false;
    std::vector<Damage> damages;
    while (pid > 0 && !painted && Clock::now() < deadline) {
        while (XPending(dpy) && !painted) {
            XEvent e;
            XNextEvent(dpy, &e);
            if (e.type == CreateNotify && !e.xcreatewindow.override_redirect && watcher.damageEvent)
                damages.push_back(XDamageCreate(dpy, e.xcreatewindow.window, XDamageReportNonEmpty));
            else if (!mappedSeen && e.type == MapNotify && !e.xmap.override_redirect &&
                     OrdinaryWindow(dpy, e.xmap.window)) {
                r.wallMs = sinceStart();
                ReadProcess(pid, r);
                mapped = e.xmap.window;
                mappedSeen = true;
                // Without the damage extension only the map is timed.
                painted = watcher.damageEvent == 0;
            } else if (mappedSeen && watcher.damageEvent && e.type == watcher.damageEvent + XDamageNotify &&
                       reinterpret_cast<XDamageNotifyEvent &>(e).drawable == mapped) {
                r.paintMs = sinceStart();
                painted = true;
            }
        }
        if (painted)
            break;
        if (waitpid(pid, nullptr, WNOHANG) == pid)
            break; // ended before it showed a window
        XFlush(dpy);
        pollfd p{xfd, POLLIN, 0};
        poll(&p, 1, 50);
    }
    r.ok = painted;
    for (Damage d : damages)
        XDamageDestroy(dpy, d);
    XSync(dpy, True);
    EndProcess(pid, ending);
    return r;
}

// A fresh home for each start: a new user's first start.
StartResult TimeFirstStart(const std::string &program)
{
    const StartHome home;
    return TimeStart(program, home, Ending::Kill);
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
    std::vector<double> cpu, peak, paint;
    for (auto _ : state) {
        const StartResult r = TimeFirstStart(program);
        if (!r.ok) {
            state.SkipWithError(("no window mapped and painted: " + program).c_str());
            return;
        }
        state.SetIterationTime(r.wallMs / 1000.0);
        cpu.push_back(r.cpuMs);
        peak.push_back(r.peakMb);
        paint.push_back(r.paintMs);
    }
    state.counters["cpu_ms"] = Median(cpu);
    state.counters["VmHWM_MB"] = Median(peak);
    state.counters["paint_ms"] = Median(paint);
}

void BM_BareWindowStart(benchmark::State &state)
{
    TimeAlone(state, BareWindowPath());
}

void BM_FloorStart(benchmark::State &state)
{
    TimeAlone(state, FloorPath());
}

void BM_ProgramStart(benchmark::State &state)
{
    TimeAlone(state, ProgramPath());
}

long PairsAsked(const benchmark::State &state)
{
    const char *asked = std::getenv("PLAKATO_START_PAIRS");
    return asked && std::atol(asked) > 0 ? std::atol(asked) : state.range(0);
}

// Starts the fair floor and the program in turn, pairs times; start times
// one start of the given program.
void TimePairs(benchmark::State &state, const std::function<StartResult(const std::string &)> &start)
{
    std::vector<double> floorWall, floorPaint, floorCpu, floorPeak, wall, paint, cpu, peak;
    const long pairs = PairsAsked(state);
    for (auto _ : state) {
        for (long pair = 0; pair < pairs; ++pair) {
            const StartResult f = start(FloorPath());
            const StartResult p = start(ProgramPath());
            if (!f.ok || !p.ok) {
                state.SkipWithError("no window mapped and painted");
                return;
            }
            floorWall.push_back(f.wallMs);
            floorPaint.push_back(f.paintMs);
            floorCpu.push_back(f.cpuMs);
            floorPeak.push_back(f.peakMb);
            wall.push_back(p.wallMs);
            paint.push_back(p.paintMs);
            cpu.push_back(p.cpuMs);
            peak.push_back(p.peakMb);
        }
    }
    state.counters["floor_ms"] = Median(floorWall);
    state.counters["program_ms"] = Median(wall);
    state.counters["wall_ratio"] = Median(wall) / Median(floorWall);
    state.counters["floor_paint_ms"] = Median(floorPaint);
    state.counters["program_paint_ms"] = Median(paint);
    state.counters["paint_ratio"] = Median(paint) / Median(floorPaint);
    state.counters["cpu_ratio"] = Median(cpu) / Median(floorCpu);
    state.counters["mem_ratio"] = Median(peak) / Median(floorPeak);
}

void BM_StartPaired(benchmark::State &state)
{
    TimePairs(state, TimeFirstStart);
}

// Each program keeps one home for the whole run, used once before timing so
// that every timed start finds what a start and a close leave behind.
void BM_RepeatStartPaired(benchmark::State &state)
{
    const StartHome floorHome, programHome;
    const auto homeOf = [&](const std::string &program) -> const StartHome & {
        return program == FloorPath() ? floorHome : programHome;
    };
    for (const std::string &program : {FloorPath(), ProgramPath()})
        if (!TimeStart(program, homeOf(program), Ending::AsUser).ok) {
            state.SkipWithError(("no window mapped and painted: " + program).c_str());
            return;
        }
    TimePairs(state, [&](const std::string &program) { return TimeStart(program, homeOf(program), Ending::AsUser); });
}

BENCHMARK(BM_BareWindowStart)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorStart)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProgramStart)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartPaired)->Arg(10)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepeatStartPaired)->Arg(10)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int RunStartInkCheck(int argc, char **argv);

int main(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--ink_check") == 0)
            return RunStartInkCheck(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
