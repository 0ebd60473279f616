#include "Confine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <linux/landlock.h>
#include <seccomp.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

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
    for (const QString &file : readable) {
        Allow(ruleset.get(), file, kReadFile);
        Allow(ruleset.get(), QFileInfo(file).absolutePath(), kReadDir);
    }
    if (syscall(SYS_landlock_restrict_self, ruleset.get(), 0) != 0)
        return 0;
    return static_cast<int>(abi);
}

bool RestrictWithSeccomp()
{
    scmp_filter_ctx ctx = seccomp_init(SCMP_ACT_ALLOW);
    if (!ctx)
        return false;
    const uint32_t refuse = SCMP_ACT_ERRNO(EPERM);
    bool ok = true;
    auto deny = [&](int call) { ok = ok && seccomp_rule_add(ctx, refuse, call, 0) == 0; };
    // The network and other processes.
    for (int call : {SCMP_SYS(socket), SCMP_SYS(socketpair), SCMP_SYS(connect), SCMP_SYS(bind), SCMP_SYS(listen),
                     SCMP_SYS(accept), SCMP_SYS(accept4), SCMP_SYS(execve), SCMP_SYS(execveat), SCMP_SYS(ptrace),
                     SCMP_SYS(process_vm_readv), SCMP_SYS(process_vm_writev), SCMP_SYS(kcmp),
                     SCMP_SYS(pidfd_open), SCMP_SYS(pidfd_getfd), SCMP_SYS(pidfd_send_signal)})
        deny(call);
    // Nothing of the user's is changed: no name made, moved or removed, no
    // file cut, no rights or times changed.
    for (int call :
         {SCMP_SYS(unlink), SCMP_SYS(unlinkat), SCMP_SYS(rename), SCMP_SYS(renameat), SCMP_SYS(renameat2),
          SCMP_SYS(link), SCMP_SYS(linkat), SCMP_SYS(symlink), SCMP_SYS(symlinkat), SCMP_SYS(mkdir),
          SCMP_SYS(mkdirat), SCMP_SYS(rmdir), SCMP_SYS(mknod), SCMP_SYS(mknodat), SCMP_SYS(truncate),
          SCMP_SYS(ftruncate), SCMP_SYS(creat), SCMP_SYS(chmod), SCMP_SYS(fchmod), SCMP_SYS(fchmodat),
          SCMP_SYS(chown), SCMP_SYS(fchown), SCMP_SYS(lchown), SCMP_SYS(fchownat), SCMP_SYS(utime),
          SCMP_SYS(utimes), SCMP_SYS(utimensat), SCMP_SYS(futimesat), SCMP_SYS(setxattr), SCMP_SYS(lsetxattr),
          SCMP_SYS(fsetxattr), SCMP_SYS(removexattr), SCMP_SYS(lremovexattr), SCMP_SYS(fremovexattr),
          SCMP_SYS(openat2), SCMP_SYS(open_by_handle_at), SCMP_SYS(name_to_handle_at), SCMP_SYS(mount),
          SCMP_SYS(umount2), SCMP_SYS(chroot), SCMP_SYS(pivot_root), SCMP_SYS(unshare), SCMP_SYS(setns),
          SCMP_SYS(bpf), SCMP_SYS(perf_event_open), SCMP_SYS(keyctl), SCMP_SYS(add_key),
          SCMP_SYS(request_key), SCMP_SYS(userfaultfd), SCMP_SYS(fanotify_init)})
        deny(call);
    // Files open for reading only.
    for (const scmp_datum_t flag : {scmp_datum_t(O_WRONLY), scmp_datum_t(O_RDWR), scmp_datum_t(O_CREAT),
                                    scmp_datum_t(O_TRUNC)}) {
        ok = ok && seccomp_rule_add(ctx, refuse, SCMP_SYS(open), 1, SCMP_A1(SCMP_CMP_MASKED_EQ, flag, flag)) == 0;
        ok = ok && seccomp_rule_add(ctx, refuse, SCMP_SYS(openat), 1, SCMP_A2(SCMP_CMP_MASKED_EQ, flag, flag)) == 0;
    }
    // Signals only to itself (the sanitizer and abort() raise their own).
    const auto self = static_cast<scmp_datum_t>(getpid());
    ok = ok && seccomp_rule_add(ctx, refuse, SCMP_SYS(kill), 1, SCMP_A0(SCMP_CMP_NE, self)) == 0;
    ok = ok && seccomp_rule_add(ctx, refuse, SCMP_SYS(tgkill), 1, SCMP_A0(SCMP_CMP_NE, self)) == 0;
    ok = ok && seccomp_rule_add(ctx, refuse, SCMP_SYS(tkill), 0) == 0;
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
    if (parts.isEmpty())
        parts << QStringLiteral("limits only");
    return parts.join(QStringLiteral(", "));
}

QStringList ReadableFilesFor(const QString &dataFile)
{
    QStringList files{dataFile};
    const QFileInfo info(dataFile);
    const QString stem = info.completeBaseName();
    static const QStringList companions{QStringLiteral("dbt"), QStringLiteral("cpg"), QStringLiteral("mb")};
    for (const QString &name : info.dir().entryList(QDir::Files)) {
        const QFileInfo other(name);
        if (other.completeBaseName().compare(stem, Qt::CaseInsensitive) == 0
            && companions.contains(other.suffix().toLower()))
            files << info.dir().filePath(name);
    }
    return files;
}

THelperConfinement ConfineHelper(const QStringList &readable)
{
    THelperConfinement in;
    in.NoNewPrivs = prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0;
    if (!in.NoNewPrivs)
        return in;
    in.LandlockAbi = RestrictWithLandlock(readable);
    in.Seccomp = RestrictWithSeccomp();
    return in;
}
