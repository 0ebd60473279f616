// plakato8-helper: the only process that hands bytes from outside to the
// third-party decoders. Started by the program through RunUntrustedHelper.
//   plakato8-helper tables <file>          the tables of a foreign data file
//   plakato8-helper rows <file> <table>    the rows of one table, streamed
//   plakato8-helper svg wmf|emf            a metafile on standard input as SVG
//   plakato8-helper descriptors            the descriptors it holds (a check)
//   plakato8-helper confinement FILE OTHER what confinement leaves it, given
//                                          FILE and trying OTHER (a check)
// Answers go to standard output (frames for the data commands, the SVG text
// for pictures). Exit status 0: all went well; 2: the input cannot be read.
#include "Confine.h"
#include "ForeignWire.h"
#include "MetafileSvg.h"
#include "UntrustedHelper.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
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

// Confines itself as for reading given, then tries what a reader turned
// hostile would: one line "what: allowed|denied" a try.
int Confinement(const QString &given, const QString &other)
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
    const QString folder = QFileInfo(given).absolutePath();
    tried("read given", opens(given, O_RDONLY));
    tried("read other", opens(other, O_RDONLY));
    tried("write given", opens(given, O_WRONLY));
    tried("create beside", opens(folder + QStringLiteral("/made-by-helper"), O_WRONLY | O_CREAT));
    tried("remove given", unlink(QFile::encodeName(given).constData()) == 0);
    tried("rename other", rename(QFile::encodeName(other).constData(),
                                 QFile::encodeName(other + QStringLiteral(".moved")).constData()) == 0);
    for (const auto &[what, family] : {std::pair<const char *, int>{"inet socket", AF_INET},
                                       {"inet6 socket", AF_INET6}, {"unix socket", AF_UNIX}}) {
        const int fd = socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd >= 0)
            close(fd);
        tried(what, fd >= 0);
    }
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
    return WriteAll(report) ? 0 : 1;
}

int Svg(const QString &kind)
{
    ConfineHelper({});
    const QByteArray in = ReadAllInput();
    const QByteArray svg = kind == QLatin1String("emf") ? DecodeEmfToSvg(in) : DecodeWmfToSvg(in);
    if (svg.isEmpty())
        return 2;
    return WriteAll(svg) ? 0 : 1;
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
    if (command == QLatin1String("descriptors"))
        return Descriptors();
    if (command == QLatin1String("confinement") && args.size() == 3)
        return Confinement(args[1], args[2]);
    std::fprintf(stderr, "usage: plakato8-helper tables FILE | rows FILE TABLE | svg wmf|emf\n");
    return 64;
}
