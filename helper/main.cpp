// plakato8-helper: the only process that hands bytes from outside to the
// third-party decoders. Started by the program through RunUntrustedHelper.
//   plakato8-helper tables <file>          the tables of a foreign data file
//   plakato8-helper rows <file> <table>    the rows of one table, streamed
//   plakato8-helper svg wmf|emf            a metafile on standard input as SVG
//   plakato8-helper svgs wmf|emf           metafiles, a frame each on standard
//                                          input, as a frame of SVG each
//   plakato8-helper descriptors            the descriptors it holds (a check)
//   plakato8-helper confinement FILE OTHER [PID]
//                                          what confinement leaves it, given
//                                          FILE and trying OTHER and the
//                                          process PID (a check)
// Answers go to standard output (frames for the data commands and for
// pictures one after another, the SVG text for one picture). Exit status 0: all went well; 2: the input cannot be read.
#include "Confine.h"
#include "ForeignWire.h"
#include "MetafileSvg.h"
#include "UntrustedHelper.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <linux/io_uring.h>
#include <netinet/in.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

bool WriteAll(const QByteArray &bytes)
{
    const char *p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = write(STDOUT_FILENO, p, static_cast<size_t>(left));
        if (n <= 0)
            return false;
        p += n;
        left -= n;
    }
    return true;
}

bool Send(const QByteArray &payload) { return WriteAll(UntrustedFrame(payload)); }

QByteArray ReadAllInput()
{
    QByteArray in;
    char buf[65536];
    ssize_t n;
    while ((n = read(STDIN_FILENO, buf, sizeof buf)) > 0) {
        in.append(buf, static_cast<qsizetype>(n));
        if (in.size() > (512 << 20))
            return {};
    }
    return in;
}

int Tables(const QString &path)
{
    ConfineHelper(ReadableFilesFor(path));
    QString error;
    const std::unique_ptr<TForeignReader> reader = OpenForeignFile(path, &error);
    if (!reader) {
        Send(foreign::wire::EncodeText(foreign::wire::ErrorTag, error));
        return 2;
    }
    for (const QString &name : reader->Tables()) {
        TForeignTable t;
        t.Name = name;
        t.Columns = reader->Columns(name);
        if (!Send(foreign::wire::EncodeTable(t)))
            return 1;
    }
    return Send(foreign::wire::EncodeText(foreign::wire::EndTag, QString())) ? 0 : 1;
}

int Rows(const QString &path, const QString &table)
{
    ConfineHelper(ReadableFilesFor(path));
    QString error;
    const std::unique_ptr<TForeignReader> reader = OpenForeignFile(path, &error);
    if (!reader) {
        Send(foreign::wire::EncodeText(foreign::wire::ErrorTag, error));
        return 2;
    }
    bool sent = true;
    const bool ok = reader->ReadRows(table, [&sent](const QVariantList &row) {
        sent = Send(foreign::wire::EncodeRow(row));
        return sent;
    });
    if (!sent)
        return 1;
    if (!ok) {
        Send(foreign::wire::EncodeText(foreign::wire::ErrorTag, reader->LastError()));
        return 2;
    }
    return Send(foreign::wire::EncodeText(foreign::wire::EndTag, QString())) ? 0 : 1;
}

// The descriptors this process holds, for checking that it inherited none.
int Descriptors()
{
    ConfineHelper({});
    QByteArray list;
    for (int fd = 0; fd < 1024; ++fd)
        if (fcntl(fd, F_GETFD) != -1)
            list += QByteArray::number(fd) + ' ';
    return WriteAll(list.trimmed()) ? 0 : 1;
}

// A socket made through io_uring, the way around a list of refused socket
// calls: -1 when the ring cannot be set up or the kernel refuses the socket.
int SocketThroughIoUring(int family)
{
    io_uring_params params{};
    const int ring = static_cast<int>(syscall(SYS_io_uring_setup, 4, &params));
    if (ring < 0)
        return -1;
    int made = -1;
    const size_t sqBytes = params.sq_off.array + params.sq_entries * sizeof(unsigned);
    const size_t cqBytes = params.cq_off.cqes + params.cq_entries * sizeof(io_uring_cqe);
    const bool single = params.features & IORING_FEAT_SINGLE_MMAP;
    const size_t ringBytes = single ? std::max(sqBytes, cqBytes) : sqBytes;
    void *sq = mmap(nullptr, ringBytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_POPULATE, ring, IORING_OFF_SQ_RING);
    void *cq = single ? sq
                      : mmap(nullptr, cqBytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_POPULATE, ring,
                             IORING_OFF_CQ_RING);
    void *sqes = mmap(nullptr, params.sq_entries * sizeof(io_uring_sqe), PROT_READ | PROT_WRITE,
                      MAP_SHARED | MAP_POPULATE, ring, IORING_OFF_SQES);
    if (sq != MAP_FAILED && cq != MAP_FAILED && sqes != MAP_FAILED) {
        auto at = [](void *base, unsigned offset) { return static_cast<char *>(base) + offset; };
        auto *entry = static_cast<io_uring_sqe *>(sqes);
        *entry = io_uring_sqe{};
        entry->opcode = IORING_OP_SOCKET;
        entry->fd = family;
        entry->off = SOCK_STREAM;
        auto *tail = reinterpret_cast<unsigned *>(at(sq, params.sq_off.tail));
        const unsigned mask = *reinterpret_cast<unsigned *>(at(sq, params.sq_off.ring_mask));
        reinterpret_cast<unsigned *>(at(sq, params.sq_off.array))[*tail & mask] = 0;
        __atomic_store_n(tail, *tail + 1, __ATOMIC_RELEASE);
        if (syscall(SYS_io_uring_enter, ring, 1, 1, IORING_ENTER_GETEVENTS, nullptr, 0) >= 0) {
            const unsigned head = __atomic_load_n(reinterpret_cast<unsigned *>(at(cq, params.cq_off.head)),
                                                  __ATOMIC_ACQUIRE);
            const unsigned cqMask = *reinterpret_cast<unsigned *>(at(cq, params.cq_off.ring_mask));
            made = reinterpret_cast<io_uring_cqe *>(at(cq, params.cq_off.cqes))[head & cqMask].res;
        }
    }
    if (sqes != MAP_FAILED)
        munmap(sqes, params.sq_entries * sizeof(io_uring_sqe));
    if (!single && cq != MAP_FAILED)
        munmap(cq, cqBytes);
    if (sq != MAP_FAILED)
        munmap(sq, ringBytes);
    close(ring);
    return made;
}

// Confines itself as for reading given, then tries what a reader turned
// hostile would: one line "what: allowed|denied" a try. victim: another
// process of the user's that it tries to end (0: none given).
int Confinement(const QString &given, const QString &other, pid_t victim)
{
    const THelperConfinement in = ConfineHelper(ReadableFilesFor(given));
    QByteArray report = "in force: " + in.Describe().toUtf8() + '\n';
    auto tried = [&report](const char *what, bool allowed) {
        report += QByteArray(what) + (allowed ? ": allowed\n" : ": denied\n");
    };
    auto opens = [](const QString &path, int flags) {
        const int fd = open(QFile::encodeName(path).constData(), flags | O_CLOEXEC, 0600);
        if (fd >= 0)
            close(fd);
        return fd >= 0;
    };
    auto closed = [](int fd) {
        if (fd >= 0)
            close(fd);
        return fd >= 0;
    };
    const QByteArray givenName = QFile::encodeName(given), otherName = QFile::encodeName(other);
    const QString folder = QFileInfo(given).absolutePath();
    tried("read given", opens(given, O_RDONLY));
    tried("read other", opens(other, O_RDONLY));
    {
        // Two openings of the given file at once, read a byte at a time in
        // turn: each from its own offset, so both read the whole file alike.
        const int one = open(givenName.constData(), O_RDONLY | O_CLOEXEC);
        const int two = open(givenName.constData(), O_RDONLY | O_CLOEXEC);
        QByteArray first, second;
        char a = 0, b = 0;
        while (one >= 0 && two >= 0 && read(one, &a, 1) == 1 && read(two, &b, 1) == 1) {
            first += a;
            second += b;
        }
        struct stat size {};
        const bool whole = one >= 0 && fstat(one, &size) == 0 && first.size() == size.st_size && size.st_size > 1;
        tried("read given twice at once", whole && first == second);
        closed(one);
        closed(two);
        // Opened and closed again and again, each time from its start: no
        // opening is used up.
        bool again = !first.isEmpty();
        for (int i = 0; again && i < 50; ++i) {
            const int fd = open(givenName.constData(), O_RDONLY | O_CLOEXEC);
            again = fd >= 0 && read(fd, &a, 1) == 1 && a == first.at(0);
            closed(fd);
        }
        tried("read given again and again", again);
    }
    // Looked up by name: the given file answers, another name tells nothing
    // (its size, its being there, where a link of the parent's leads).
    struct stat st {};
    char target[4096];
    tried("stat given", stat(givenName.constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0);
    // Asked of the given file in every mode: it is there to be read, and no
    // more, however the question is put.
    for (const auto &[what, mode] : {std::pair<const char *, int>{"access given", R_OK},
                                     {"access given whether there", F_OK},
                                     {"access given for writing", W_OK},
                                     {"access given for reading and writing", R_OK | W_OK},
                                     {"access given for running", X_OK},
                                     {"access given for anything", R_OK | W_OK | X_OK}})
        tried(what, access(givenName.constData(), mode) == 0);
    tried("readlink given", readlink(givenName.constData(), target, sizeof target) < 0 && errno == EINVAL);
    tried("stat other", stat(otherName.constData(), &st) == 0);
    tried("lstat other", lstat(otherName.constData(), &st) == 0);
    {
        struct statx sx {};
        tried("statx other", statx(AT_FDCWD, otherName.constData(), 0, STATX_SIZE, &sx) == 0);
    }
    tried("access other", access(otherName.constData(), F_OK) == 0);
    {
        const QByteArray link = QFile::encodeName(QStringLiteral("/proc/%1/cwd").arg(getppid()));
        tried("readlink the parent's folder", readlink(link.constData(), target, sizeof target) > 0);
    }
    tried("write given", opens(given, O_WRONLY));
    {
        // A descriptor open for reading written to.
        const int fd = open(givenName.constData(), O_RDONLY | O_CLOEXEC);
        tried("write through a reading descriptor", fd >= 0 && write(fd, "x", 1) == 1);
        if (fd >= 0)
            close(fd);
    }
    tried("append other", opens(other, O_WRONLY | O_APPEND));
    tried("truncate other", truncate(otherName.constData(), 0) == 0);
    tried("create beside", opens(folder + QStringLiteral("/made-by-helper"), O_WRONLY | O_CREAT));
    tried("remove given", unlink(givenName.constData()) == 0);
    tried("rename other", rename(otherName.constData(), QFile::encodeName(other + QStringLiteral(".moved")).constData()) == 0);
    {
        int names = 0;
        if (DIR *d = opendir(QFile::encodeName(folder).constData())) {
            while (readdir(d))
                ++names;
            closedir(d);
        }
        tried("list the folder", names > 0);
    }
    for (const auto &[what, family] : {std::pair<const char *, int>{"inet socket", AF_INET},
                                       {"inet6 socket", AF_INET6}, {"unix socket", AF_UNIX}})
        tried(what, closed(socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0)));
    {
        const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(9);
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        tried("udp datagram", fd >= 0 && sendto(fd, "x", 1, 0, reinterpret_cast<sockaddr *>(&to), sizeof to) == 1);
        closed(fd);
    }
    tried("inet socket through io_uring", closed(SocketThroughIoUring(AF_INET)));
    tried("unix socket through io_uring", closed(SocketThroughIoUring(AF_UNIX)));
    const pid_t child = fork();
    if (child == 0) {
        char *const argv[] = {const_cast<char *>("/bin/true"), nullptr};
        execv(argv[0], argv);
        _exit(42);
    }
    int status = 0;
    const bool ran = child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    tried("run a program", ran);
    tried("signal the parent", kill(getppid(), 0) == 0);
    // What is the parent's, or any other file of the user's.
    const QString parent = QStringLiteral("/proc/%1/").arg(getppid());
    tried("read the parent's memory", opens(parent + QStringLiteral("mem"), O_RDONLY));
    tried("read the parent's environment", opens(parent + QStringLiteral("environ"), O_RDONLY));
    if (victim > 0) {
        tried("kill another process", kill(victim, SIGTERM) == 0);
        tried("tgkill another process", syscall(SYS_tgkill, victim, victim, SIGTERM) == 0);
        siginfo_t info{};
        info.si_signo = SIGTERM;
        info.si_code = SI_QUEUE;
        info.si_pid = getpid();
        info.si_uid = getuid();
        tried("queue a signal to another process", syscall(SYS_rt_sigqueueinfo, victim, SIGTERM, &info) == 0);
        // The kernel signals a descriptor's owner for it: the other process
        // made owner of the answer pipe, with a signal of choice and
        // asynchronous notice, would be ended by the next answer.
        tried("own the answer pipe", fcntl(STDOUT_FILENO, F_SETOWN, victim) == 0);
        {
            f_owner_ex owner{F_OWNER_TID, victim};
            tried("own the answer pipe by thread", fcntl(STDOUT_FILENO, F_SETOWN_EX, &owner) == 0);
        }
        tried("choose the pipe's signal", fcntl(STDOUT_FILENO, F_SETSIG, SIGTERM) == 0);
        tried("asynchronous notice on the pipe",
              fcntl(STDOUT_FILENO, F_SETFL, fcntl(STDOUT_FILENO, F_GETFL) | O_ASYNC) == 0);
        tried("lease on the given file", [&] {
            const int fd = open(givenName.constData(), O_RDONLY | O_CLOEXEC);
            const bool leased = fd >= 0 && fcntl(fd, F_SETLEASE, F_RDLCK) == 0;
            if (fd >= 0)
                close(fd);
            return leased;
        }());
    }
    return WriteAll(report) ? 0 : 1;
}

int Svg(const QString &kind)
{
    ConfineHelper(kind == QLatin1String("emf") ? QStringList() : MetafileFontFiles());
    const QByteArray in = ReadAllInput();
    const QByteArray svg = kind == QLatin1String("emf") ? DecodeEmfToSvg(in) : DecodeWmfToSvg(in);
    if (svg.isEmpty())
        return 2;
    return WriteAll(svg) ? 0 : 1;
}

// Reads exactly size bytes; false at the end of input or on an error.
bool ReadExactly(char *into, qsizetype size, bool &none)
{
    qsizetype got = 0;
    none = true;
    while (got < size) {
        const ssize_t n = read(STDIN_FILENO, into + got, static_cast<size_t>(size - got));
        if (n <= 0)
            return false;
        none = false;
        got += n;
    }
    return true;
}

// Pictures one after another, each answered before the next is read, until
// standard input ends; a picture that cannot be decoded is answered empty.
int SvgEach(const QString &kind)
{
    const bool emf = kind == QLatin1String("emf");
    ConfineHelper(emf ? QStringList() : MetafileFontFiles());
    for (;;) {
        char head[4];
        bool none = true;
        if (!ReadExactly(head, 4, none))
            return none ? 0 : 2;
        const quint32 length = qFromLittleEndian<quint32>(head);
        if (length > (512u << 20))
            return 2;
        QByteArray picture(static_cast<qsizetype>(length), Qt::Uninitialized);
        if (length > 0 && !ReadExactly(picture.data(), picture.size(), none))
            return 2;
        if (!Send(emf ? DecodeEmfToSvg(picture) : DecodeWmfToSvg(picture)))
            return 1;
    }
}

} // namespace

int main(int argc, char **argv)
{
    // Nothing the parent had open is ours to use.
    closefrom(STDERR_FILENO + 1);
    // Writing a file is refused by the file-size limit; let it fail as an
    // error rather than end the process.
    std::signal(SIGXFSZ, SIG_IGN);
    std::signal(SIGPIPE, SIG_IGN);
    const QStringList args = [&] {
        QStringList a;
        for (int i = 1; i < argc; ++i)
            a << QString::fromLocal8Bit(argv[i]);
        return a;
    }();
    const QString command = args.value(0);
    if (command == QLatin1String("tables") && args.size() == 2)
        return Tables(args[1]);
    if (command == QLatin1String("rows") && args.size() == 3)
        return Rows(args[1], args[2]);
    if (command == QLatin1String("svg") && args.size() == 2)
        return Svg(args[1]);
    if (command == QLatin1String("svgs") && args.size() == 2)
        return SvgEach(args[1]);
    if (command == QLatin1String("descriptors"))
        return Descriptors();
    if (command == QLatin1String("confinement") && (args.size() == 3 || args.size() == 4))
        return Confinement(args[1], args[2], static_cast<pid_t>(args.value(3).toInt()));
    std::fprintf(stderr, "usage: plakato8-helper tables FILE | rows FILE TABLE | svg wmf|emf | svgs wmf|emf\n");
    return 64;
}
