// plakato8-helper: the only process that hands bytes from outside to the
// third-party decoders. Started by the program through RunUntrustedHelper.
//   plakato8-helper tables <file>          the tables of a foreign data file
//   plakato8-helper rows <file> <table>    the rows of one table, streamed
//   plakato8-helper svg wmf|emf            a metafile on standard input as SVG
//   plakato8-helper descriptors            the descriptors it holds (a check)
// Answers go to standard output (frames for the data commands, the SVG text
// for pictures). Exit status 0: all went well; 2: the input cannot be read.
#include "ForeignWire.h"
#include "MetafileSvg.h"
#include "UntrustedHelper.h"

#include <QByteArray>
#include <QString>

#include <csignal>
#include <fcntl.h>
#include <cstdio>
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
    QByteArray list;
    for (int fd = 0; fd < 1024; ++fd)
        if (fcntl(fd, F_GETFD) != -1)
            list += QByteArray::number(fd) + ' ';
    return WriteAll(list.trimmed()) ? 0 : 1;
}

int Svg(const QString &kind)
{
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
    std::fprintf(stderr, "usage: plakato8-helper tables FILE | rows FILE TABLE | svg wmf|emf\n");
    return 64;
}
