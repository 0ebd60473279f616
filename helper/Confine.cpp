#include "Confine.h"

#include "ForeignReader.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <iconv.h>
#include <linux/kcmp.h>
#include <linux/landlock.h>
#include <seccomp.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <ucontext.h>
#include <unistd.h>

#include <vector>

// libseccomp's argument macros (SCMP_A0 …) are C compound literals that leave
// the second datum to its default.
#if defined(__clang__)
#pragma clang diagnostic ignored "-Wc99-extensions"
#pragma clang diagnostic ignored "-Wmissing-field-initializers"
#endif

namespace {

// The ruleset attributes as the newest kernels know them; an older kernel is
// handed only the part it knows.
struct RulesetAttr {
    std::uint64_t handledAccessFs;
    std::uint64_t handledAccessNet;
    std::uint64_t scoped;
};

// Rights beyond what the system's header names, by ABI version.
constexpr std::uint64_t kFsTruncate = 1ull << 14; // ABI 3
constexpr std::uint64_t kFsIoctlDev = 1ull << 15; // ABI 5
constexpr std::uint64_t kNetBindTcp = 1ull << 0;  // ABI 4
constexpr std::uint64_t kNetConnectTcp = 1ull << 1;
constexpr std::uint64_t kScopeAbstractUnix = 1ull << 0; // ABI 6
constexpr std::uint64_t kScopeSignal = 1ull << 1;

constexpr std::uint64_t kReadFile = LANDLOCK_ACCESS_FS_READ_FILE;
constexpr std::uint64_t kReadDir = LANDLOCK_ACCESS_FS_READ_DIR;

std::uint64_t HandledFs(int abi)
{
    std::uint64_t all = (LANDLOCK_ACCESS_FS_REFER << 1) - 1; // ABI 1: bits 0-12, ABI 2 adds REFER
    if (abi < 2)
        all &= ~static_cast<std::uint64_t>(LANDLOCK_ACCESS_FS_REFER);
    if (abi >= 3)
        all |= kFsTruncate;
    if (abi >= 5)
        all |= kFsIoctlDev;
    return all;
}

class Fd {
public:
    explicit Fd(int fd) : FFd(fd) {}
    ~Fd()
    {
        if (FFd >= 0)
            close(FFd);
    }
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    int get() const { return FFd; }

private:
    int FFd;
};

// Allows `access` on path and what lies beneath it; a path that is not there
// is skipped.
void Allow(int ruleset, const QString &path, std::uint64_t access)
{
    const Fd fd(open(QFile::encodeName(path).constData(), O_PATH | O_CLOEXEC));
    if (fd.get() < 0)
        return;
    struct stat st {};
    if (fstat(fd.get(), &st) != 0)
        return;
    // A rule on a file may carry only rights on files.
    if (!S_ISDIR(st.st_mode))
        access &= kReadFile | LANDLOCK_ACCESS_FS_WRITE_FILE;
    landlock_path_beneath_attr rule{};
    rule.allowed_access = access;
    rule.parent_fd = fd.get();
    syscall(SYS_landlock_add_rule, ruleset, LANDLOCK_RULE_PATH_BENEATH, &rule, 0);
}

int RestrictWithLandlock(const QStringList &readable)
{
    const long abi = syscall(SYS_landlock_create_ruleset, nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION);
    if (abi < 1)
        return 0;
    RulesetAttr attr{HandledFs(static_cast<int>(abi)), 0, 0};
    size_t size = sizeof attr.handledAccessFs;
    if (abi >= 4) {
        attr.handledAccessNet = kNetBindTcp | kNetConnectTcp;
        size += sizeof attr.handledAccessNet;
    }
    if (abi >= 6) {
        attr.scoped = kScopeAbstractUnix | kScopeSignal;
        size += sizeof attr.scoped;
    }
    const Fd ruleset(static_cast<int>(syscall(SYS_landlock_create_ruleset, &attr, size, 0)));
    if (ruleset.get() < 0)
        return 0;
    // Shared libraries loaded late (character-set converters), locale and
    // time-zone data.
    for (const char *system : {"/usr", "/lib", "/lib64", "/etc/ld.so.cache", "/etc/localtime", "/etc/gconv"})
        Allow(ruleset.get(), QString::fromLatin1(system), kReadFile | kReadDir);
    Allow(ruleset.get(), QStringLiteral("/dev/null"), kReadFile | LANDLOCK_ACCESS_FS_WRITE_FILE);
    Allow(ruleset.get(), QStringLiteral("/dev/urandom"), kReadFile);
    // Its own entry only: the memory figures the sanitizer runtime reads.
    Allow(ruleset.get(), QStringLiteral("/proc/%1").arg(getpid()), kReadFile | kReadDir);
    // The files alone: their folder is not listed (the companions were
    // found before).
    for (const QString &file : readable)
        Allow(ruleset.get(), file, kReadFile);
    if (syscall(SYS_landlock_restrict_self, ruleset.get(), 0) != 0)
        return 0;
    return static_cast<int>(abi);
}

// Without Landlock no filter can tell one path from another: a path lies in
// memory a seccomp filter cannot read. Every open and every look-up of a
// name then traps, and this process answers it from descriptors opened
// before the confinement: the given files, for reading, and nothing else. Code inside the helper gains
// nothing by answering otherwise, as no open reaches the kernel any more.
//
// Each answer is an opening of its own, as the kernel's would be: two
// openings of one file at once (the converter opens one font file for every
// face it maps there) each read from their own offset. A file is therefore
// opened several times before, and an opening is lent again once the
// descriptor it was lent as is closed.
constexpr int kOpeningsAtOnce = 8;
struct TrappedFile {
    int fds[kOpeningsAtOnce];  // each its own opening of the file
    int lent[kOpeningsAtOnce]; // the descriptor each was last lent as; -1: never lent
};
struct TrappedName {
    char path[4096];
    int file; // in g_files
};
constexpr int kMaxTrappedNames = 64;
TrappedFile g_files[kMaxTrappedNames];
int g_fileCount = 0;
TrappedName g_trapped[kMaxTrappedNames];
int g_trappedCount = 0;

void KeepForTrappedOpens(const QString &file)
{
    if (g_fileCount >= kMaxTrappedNames)
        return;
    TrappedFile &kept = g_files[g_fileCount];
    int opened = 0;
    for (; opened < kOpeningsAtOnce; ++opened) {
        kept.fds[opened] = open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC);
        kept.lent[opened] = -1;
        if (kept.fds[opened] < 0)
            break;
    }
    if (opened < kOpeningsAtOnce) {
        for (int i = 0; i < opened; ++i)
            close(kept.fds[i]);
        return;
    }
    // The name as given, and as an absolute path, either of which a reader may use.
    const QString absolute = QFileInfo(file).absoluteFilePath();
    for (const QString &name : absolute == file ? QStringList{file} : QStringList{file, absolute}) {
        const QByteArray bytes = QFile::encodeName(name);
        if (g_trappedCount >= kMaxTrappedNames || bytes.size() >= static_cast<int>(sizeof g_trapped[0].path))
            break;
        std::memcpy(g_trapped[g_trappedCount].path, bytes.constData(), static_cast<size_t>(bytes.size()) + 1);
        g_trapped[g_trappedCount++].file = g_fileCount;
    }
    ++g_fileCount;
}

#if defined(__x86_64__)
constexpr bool kCanAnswerOpens = true;

TrappedFile *GivenFile(const char *path)
{
    for (int i = 0; path && i < g_trappedCount; ++i)
        if (std::strcmp(path, g_trapped[i].path) == 0)
            return &g_files[g_trapped[i].file];
    return nullptr;
}

// Whether the opening kept at fds[i] is free to be lent again: the
// descriptor it was lent as is closed, or its number now names another
// opening. Where the kernel cannot compare openings, an opening lent once
// stays with its borrower.
bool OpeningFree(const TrappedFile &file, int i)
{
    const int lent = file.lent[i];
    if (lent < 0 || fcntl(lent, F_GETFD) < 0)
        return true;
    const long self = getpid();
    return syscall(SYS_kcmp, self, self, KCMP_FILE, file.fds[i], lent) > 0;
}

// The given files were named from the working folder or absolutely; a name
// relative to another folder's descriptor names none of them.
const char *NameFromHere(greg_t folder, greg_t name)
{
    const char *path = reinterpret_cast<const char *>(name);
    return path && (static_cast<int>(folder) == AT_FDCWD || path[0] == '/') ? path : nullptr;
}

long Kernel(long call, long fd, greg_t buffer)
{
    const long result = syscall(call, fd, reinterpret_cast<void *>(buffer));
    return result < 0 ? -errno : result;
}

long AnswerOpen(const char *path, long flags)
{
    const long writing = O_WRONLY | O_RDWR | O_CREAT | O_TRUNC | O_APPEND | O_PATH | O_DIRECTORY;
    TrappedFile *given = (flags & writing) == 0 ? GivenFile(path) : nullptr;
    if (!given)
        return -EACCES;
    for (int i = 0; i < kOpeningsAtOnce; ++i) {
        if (!OpeningFree(*given, i))
            continue;
        const int fd = fcntl(given->fds[i], (flags & O_CLOEXEC) ? F_DUPFD_CLOEXEC : F_DUPFD, 0);
        if (fd < 0)
            return -errno;
        lseek(fd, 0, SEEK_SET);
        given->lent[i] = fd;
        return fd;
    }
    return -EMFILE;
}

// What the kernel says of a given file, from its descriptor; of any other
// name nothing, not even whether it is there.
long AnswerStat(const char *path, greg_t buffer)
{
    const TrappedFile *given = GivenFile(path);
    return given ? Kernel(SYS_fstat, given->fds[0], buffer) : -EACCES;
}

long AnswerAccess(const char *path, long mode)
{
    // The given files are open for reading only.
    return GivenFile(path) && (mode & (W_OK | X_OK)) == 0 ? 0 : -EACCES;
}

long AnswerReadLink(const char *path)
{
    // A given file is answered from what was opened, never a link.
    return GivenFile(path) ? -EINVAL : -EACCES;
}

void AnswerTrappedCall(int, siginfo_t *info, void *context)
{
    const int saved = errno;
    greg_t *regs = static_cast<ucontext_t *>(context)->uc_mcontext.gregs;
    const greg_t a0 = regs[REG_RDI], a1 = regs[REG_RSI], a2 = regs[REG_RDX], a3 = regs[REG_R10];
    const auto name = [](greg_t path) { return reinterpret_cast<const char *>(path); };
    long result = -EACCES;
    switch (info->si_syscall) {
    case SYS_open:
        result = AnswerOpen(name(a0), static_cast<long>(a1));
        break;
    case SYS_openat:
        result = AnswerOpen(static_cast<int>(a0) == AT_FDCWD ? name(a1) : nullptr, static_cast<long>(a2));
        break;
    case SYS_stat:
    case SYS_lstat:
        result = AnswerStat(name(a0), a1);
        break;
    case SYS_newfstatat: {
        // The C library's fstat comes this way, with an empty name.
        const char *path = name(a1);
        if (path && path[0] == '\0' && (a3 & AT_EMPTY_PATH))
            result = Kernel(SYS_fstat, static_cast<int>(a0), a2);
        else
            result = AnswerStat(NameFromHere(a0, a1), a2);
        break;
    }
    case SYS_statfs:
        result = GivenFile(name(a0)) ? Kernel(SYS_fstatfs, GivenFile(name(a0))->fds[0], a1) : -EACCES;
        break;
    case SYS_access:
        result = AnswerAccess(name(a0), static_cast<long>(a1));
        break;
    case SYS_faccessat:
    case SYS_faccessat2:
        result = AnswerAccess(NameFromHere(a0, a1), static_cast<long>(a2));
        break;
    case SYS_readlink:
        result = AnswerReadLink(name(a0));
        break;
    case SYS_readlinkat:
        result = AnswerReadLink(NameFromHere(a0, a1));
        break;
    default:
        break;
    }
    regs[REG_RAX] = result;
    errno = saved;
}

bool AnswerOpensHere()
{
    struct sigaction action {};
    action.sa_sigaction = AnswerTrappedCall;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    return sigaction(SIGSYS, &action, nullptr) == 0;
}
#else
constexpr bool kCanAnswerOpens = false;
bool AnswerOpensHere() { return false; }
#endif

// Character-set converters and time-zone data are read at their first use:
// without Landlock no file can be opened after the confinement, so the
// converters the readers use stay loaded from here on.
void LoadConvertersAndZone()
{
    static std::vector<iconv_t> kept;
    const auto keep = [](const char *to, const char *from) {
        const iconv_t cd = iconv_open(to, from);
        if (cd != reinterpret_cast<iconv_t>(-1))
            kept.push_back(cd);
    };
    // The code pages of Korean and Western files, and the Unicode forms the
    // readers convert them to and from.
    for (const char *charset : {"CP949", "EUC-KR", "CP1252"}) {
        for (const char *unicode : {"UTF-8", "UTF-16", "UTF-16LE", "UCS-2LE"}) {
            keep(unicode, charset);
            keep(charset, unicode);
        }
    }
    keep("UTF-8", "UTF-16LE");
    keep("UTF-8", "UTF-16");
    tzset();
}

// How opens by name fare under the filter.
enum class TOpens { ReadOnly, Answered, Refused };

bool RestrictWithSeccomp(TOpens opens)
{
    // Everything not named below is refused, including what later kernels
    // add (io_uring made sockets and files of its own around every list of
    // refused calls).
    scmp_filter_ctx ctx = seccomp_init(SCMP_ACT_ERRNO(EPERM));
    if (!ctx)
        return false;
    bool ok = true;
    auto allow = [&](int call, std::initializer_list<scmp_arg_cmp> args = {}) {
        // A call this architecture does not have needs no rule.
        if (call < 0)
            return;
        ok = ok && seccomp_rule_add_array(ctx, SCMP_ACT_ALLOW, call, static_cast<unsigned>(args.size()),
                                          args.size() ? args.begin() : nullptr) == 0;
    };
    // Memory, time, threads and the process's own state.
    for (int call :
         {SCMP_SYS(brk), SCMP_SYS(mmap), SCMP_SYS(munmap), SCMP_SYS(mprotect), SCMP_SYS(mremap),
          SCMP_SYS(madvise), SCMP_SYS(mincore), SCMP_SYS(membarrier), SCMP_SYS(futex), SCMP_SYS(futex_waitv),
          SCMP_SYS(set_robust_list), SCMP_SYS(get_robust_list), SCMP_SYS(rseq), SCMP_SYS(set_tid_address),
          SCMP_SYS(sched_yield), SCMP_SYS(sched_getaffinity), SCMP_SYS(getcpu), SCMP_SYS(nanosleep),
          SCMP_SYS(clock_nanosleep), SCMP_SYS(clock_gettime), SCMP_SYS(clock_getres), SCMP_SYS(gettimeofday),
          SCMP_SYS(time), SCMP_SYS(getpid), SCMP_SYS(gettid), SCMP_SYS(getppid), SCMP_SYS(getuid),
          SCMP_SYS(geteuid), SCMP_SYS(getgid), SCMP_SYS(getegid), SCMP_SYS(getresuid), SCMP_SYS(getresgid),
          SCMP_SYS(getgroups), SCMP_SYS(getpgrp), SCMP_SYS(getpgid), SCMP_SYS(getsid), SCMP_SYS(getrlimit),
          SCMP_SYS(getrusage), SCMP_SYS(getpriority), SCMP_SYS(uname), SCMP_SYS(sysinfo), SCMP_SYS(getrandom),
          SCMP_SYS(prctl), SCMP_SYS(arch_prctl), SCMP_SYS(rt_sigaction), SCMP_SYS(rt_sigprocmask),
          SCMP_SYS(rt_sigreturn), SCMP_SYS(sigaltstack), SCMP_SYS(restart_syscall), SCMP_SYS(exit),
          SCMP_SYS(exit_group)})
        allow(call);
    // Reading: descriptors already open, names looked up, files opened for
    // reading (but no folder listed: the readers' companions were found
    // before the confinement).
    for (int call :
         {SCMP_SYS(read), SCMP_SYS(readv), SCMP_SYS(pread64), SCMP_SYS(preadv), SCMP_SYS(preadv2),
          SCMP_SYS(lseek), SCMP_SYS(close), SCMP_SYS(fstat), SCMP_SYS(fstatfs), SCMP_SYS(getcwd),
          SCMP_SYS(fadvise64), SCMP_SYS(dup), SCMP_SYS(dup3), SCMP_SYS(dup2), SCMP_SYS(poll),
          SCMP_SYS(ppoll), SCMP_SYS(select), SCMP_SYS(pselect6)})
        allow(call);
    // The descriptor commands the readers and the C library use. Owners,
    // signals, leases and notifications are refused: with them a descriptor
    // makes the kernel signal a process of the helper's choosing, which on a
    // kernel without Landlock's signal scope reaches past every kill rule.
    for (const int command : {F_GETFD, F_SETFD, F_GETFL, F_DUPFD, F_DUPFD_CLOEXEC, F_GETLK, F_SETLK, F_SETLKW,
                              F_OFD_GETLK, F_OFD_SETLK, F_OFD_SETLKW})
        allow(SCMP_SYS(fcntl), {SCMP_A1(SCMP_CMP_EQ, static_cast<scmp_datum_t>(command))});
    allow(SCMP_SYS(fcntl), {SCMP_A1(SCMP_CMP_EQ, static_cast<scmp_datum_t>(F_SETFL)),
                            SCMP_A2(SCMP_CMP_MASKED_EQ, static_cast<scmp_datum_t>(O_ASYNC), 0)});
    // Names looked up: where opens are answered here, so is every look-up,
    // or any name of the user's could still be told apart by its size or
    // its link. A filter cannot read a name, and statx's answer takes more
    // than a descriptor gives, so it is missing: its callers fall back on
    // stat.
    const std::initializer_list<int> lookUps = {SCMP_SYS(stat), SCMP_SYS(lstat), SCMP_SYS(newfstatat),
                                                SCMP_SYS(statfs), SCMP_SYS(access), SCMP_SYS(faccessat),
                                                SCMP_SYS(faccessat2), SCMP_SYS(readlink), SCMP_SYS(readlinkat)};
    if (opens == TOpens::Answered) {
        for (const int call : lookUps)
            ok = ok && (call < 0 || seccomp_rule_add(ctx, SCMP_ACT_TRAP, call, 0) == 0);
        ok = ok && seccomp_rule_add(ctx, SCMP_ACT_ERRNO(ENOSYS), SCMP_SYS(statx), 0) == 0;
    } else {
        // Where nothing here answers them they stay the kernel's: refused,
        // the C library's fstat, which looks up an empty name, would fail.
        for (const int call : lookUps)
            allow(call);
        allow(SCMP_SYS(statx));
    }
    if (opens != TOpens::ReadOnly) {
        const uint32_t action = opens == TOpens::Answered ? SCMP_ACT_TRAP : SCMP_ACT_ERRNO(EACCES);
        for (const int call : {SCMP_SYS(open), SCMP_SYS(openat)})
            ok = ok && seccomp_rule_add(ctx, action, call, 0) == 0;
    } else {
        const auto readOnly = static_cast<scmp_datum_t>(O_WRONLY | O_RDWR | O_CREAT | O_TRUNC | O_APPEND);
        allow(SCMP_SYS(open), {SCMP_A1(SCMP_CMP_MASKED_EQ, readOnly, 0)});
        allow(SCMP_SYS(openat), {SCMP_A2(SCMP_CMP_MASKED_EQ, readOnly, 0)});
    }
    // Terminal queries (isatty) only.
    allow(SCMP_SYS(ioctl), {SCMP_A1(SCMP_CMP_EQ, TCGETS)});
    // Writing: only the answer and the diagnostics, through the pipes the
    // program gave.
    for (int call : {SCMP_SYS(write), SCMP_SYS(writev)})
        for (const scmp_datum_t fd : {scmp_datum_t(STDOUT_FILENO), scmp_datum_t(STDERR_FILENO)})
            allow(call, {SCMP_A0(SCMP_CMP_EQ, fd)});
    // Threads, but no new process.
    allow(SCMP_SYS(clone), {SCMP_A0(SCMP_CMP_MASKED_EQ, scmp_datum_t(CLONE_THREAD), scmp_datum_t(CLONE_THREAD))});
    // The arguments of clone3 lie in memory a filter cannot read: the C
    // library falls back on clone when it is missing.
    ok = ok && seccomp_rule_add(ctx, SCMP_ACT_ERRNO(ENOSYS), SCMP_SYS(clone3), 0) == 0;
    // Limits read, never raised.
    allow(SCMP_SYS(prlimit64), {SCMP_A0(SCMP_CMP_EQ, 0), SCMP_A2(SCMP_CMP_EQ, 0)});
    // Signals only to itself (the sanitizer and abort() raise their own).
    const auto self = static_cast<scmp_datum_t>(getpid());
    allow(SCMP_SYS(kill), {SCMP_A0(SCMP_CMP_EQ, self)});
    allow(SCMP_SYS(tgkill), {SCMP_A0(SCMP_CMP_EQ, self)});
    // Its own descriptors compared, to tell which of a file's openings are
    // lent (see AnswerOpen).
    allow(SCMP_SYS(kcmp), {SCMP_A0(SCMP_CMP_EQ, self), SCMP_A1(SCMP_CMP_EQ, self),
                           SCMP_A2(SCMP_CMP_EQ, static_cast<scmp_datum_t>(KCMP_FILE))});
    // Every thread, also those the sanitizer runtime started before.
    ok = ok && seccomp_attr_set(ctx, SCMP_FLTATR_CTL_TSYNC, 1) == 0;
    ok = ok && seccomp_load(ctx) == 0;
    seccomp_release(ctx);
    return ok;
}

} // namespace

QString THelperConfinement::Describe() const
{
    QStringList parts;
    if (LandlockAbi > 0)
        parts << QStringLiteral("landlock %1").arg(LandlockAbi);
    if (Seccomp)
        parts << QStringLiteral("seccomp");
    if (OpensAnswered)
        parts << QStringLiteral("opens answered");
    if (parts.isEmpty())
        parts << QStringLiteral("limits only");
    return parts.join(QStringLiteral(", "));
}

QStringList ReadableFilesFor(const QString &dataFile)
{
    QStringList files{dataFile};
    for (const char *ext : {"dbt", "cpg", "mb"}) {
        const QString companion = ForeignCompanionFile(dataFile, QLatin1String(ext));
        if (!companion.isEmpty())
            files << companion;
    }
    return files;
}

THelperConfinement ConfineHelper(const QStringList &readable)
{
    THelperConfinement in;
    in.NoNewPrivs = prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0;
    if (!in.NoNewPrivs)
        return in;
    // The readers look for companions among these from now on: the folder
    // may no longer be listed.
    KnowForeignCompanions(readable);
    LoadConvertersAndZone();
    in.LandlockAbi = RestrictWithLandlock(readable);
    TOpens opens = TOpens::ReadOnly;
    if (in.LandlockAbi == 0) {
        // Without Landlock the files are opened now, and every later open is
        // answered from them alone; where opens cannot be answered here, none
        // is allowed at all.
        for (const QString &file : readable)
            KeepForTrappedOpens(file);
        in.OpensAnswered = kCanAnswerOpens && AnswerOpensHere();
        opens = in.OpensAnswered ? TOpens::Answered : TOpens::Refused;
    }
    in.Seccomp = RestrictWithSeccomp(opens);
    return in;
}
