#pragma once
// FreeXL's part of reading a workbook, in a child process as the program has
// it in its helper; what we make of the sheets it hands over
// then runs here, where a fault of ours is seen instead of contained. A
// crash, hang or refusal of FreeXL is the helper's message in the program and
// just "no sheets" here.
#include "ForeignTables.h"

#include <QByteArray>
#include <QDataStream>
#include <QFile>
#include <QIODevice>

#include <algorithm>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

// Set by a sanitizer's runtime (and by libFuzzer to keep the input that
// ended a run); absent elsewhere.
extern "C" void __sanitizer_set_death_callback(void (*callback)(void)) __attribute__((weak));

namespace testsupport {

namespace workbookapart {

inline void Quietly() {}

inline bool WriteAllTo(int fd, const QByteArray &bytes)
{
    const char *p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = write(fd, p, static_cast<size_t>(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        left -= n;
    }
    return true;
}

inline QByteArray EncodeSheet(const foreign::TXlsSheet &sheet)
{
    QByteArray body;
    QDataStream out(&body, QIODevice::WriteOnly);
    out << sheet.Name << sheet.Rows << sheet.Columns << static_cast<quint64>(sheet.Cells.size());
    for (const foreign::TXlsCell &cell : sheet.Cells)
        out << cell.Row << cell.Column << static_cast<quint8>(cell.Kind) << cell.Integer << cell.Double << cell.Text;
    return body;
}

// The sheets the child sent, as ReadXlsSheets hands them over: the cells
// that hold something, row by row, within the sheet's size.
inline bool DecodeSheets(const QByteArray &bytes, std::vector<foreign::TXlsSheet> &sheets)
{
    QDataStream in(bytes);
    qint64 cellsInAll = 0;
    while (!in.atEnd()) {
        foreign::TXlsSheet sheet;
        quint64 cells = 0;
        in >> sheet.Name >> sheet.Rows >> sheet.Columns >> cells;
        // A cell takes at least 23 bytes (place, kind, numbers, empty text).
        if (in.status() != QDataStream::Ok || cells > static_cast<quint64>(sheet.Rows) * sheet.Columns ||
            cells > static_cast<quint64>(bytes.size()) / 23 ||
            (cellsInAll += static_cast<qint64>(cells)) > foreign::TForeignBudget::MaxCells)
            return false;
        // As many as there are, no spare room: reading past the last is seen.
        sheet.Cells.resize(static_cast<size_t>(cells));
        quint64 last = 0;
        for (foreign::TXlsCell &cell : sheet.Cells) {
            quint8 kind = 0;
            in >> cell.Row >> cell.Column >> kind >> cell.Integer >> cell.Double >> cell.Text;
            const quint64 at = static_cast<quint64>(cell.Row) * sheet.Columns + cell.Column + 1;
            if (kind == 0 || kind > static_cast<quint8>(foreign::TXlsCellKind::Time) || cell.Row >= sheet.Rows ||
                cell.Column >= sheet.Columns || at <= last)
                return false;
            last = at;
            cell.Kind = static_cast<foreign::TXlsCellKind>(kind);
        }
        if (in.status() != QDataStream::Ok)
            return false;
        sheets.push_back(std::move(sheet));
    }
    return true;
}

inline qint64 NowMs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<qint64>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

} // namespace workbookapart

// FreeXL in a child process that reads one workbook after another, started
// on the first and again after one that ended it: a process for each would
// cost more than the reading.
class TWorkbookReaderApart {
public:
    TWorkbookReaderApart() = default;
    TWorkbookReaderApart(const TWorkbookReaderApart &) = delete;
    TWorkbookReaderApart &operator=(const TWorkbookReaderApart &) = delete;
    ~TWorkbookReaderApart() { Stop(); }

    // The sheets FreeXL reads from the workbook at path, answered within
    // waitMs; false when FreeXL refuses the file, crashes or takes too long.
    bool Read(const QString &path, std::vector<foreign::TXlsSheet> &sheets, int waitMs = 10000)
    {
        using namespace workbookapart;
        sheets.clear();
        if (FChild <= 0 && !Start())
            return false;
        const QByteArray name = QFile::encodeName(path);
        QByteArray ask;
        QDataStream askOut(&ask, QIODevice::WriteOnly);
        askOut << name;
        const qint64 until = NowMs() + waitMs;
        QByteArray head, answer;
        if (!WriteAllTo(FAsk, ask) || !ReadExactly(head, 9, until)) {
            Stop();
            return false;
        }
        quint8 done = 0;
        quint64 length = 0;
        QDataStream headIn(head);
        headIn >> done >> length;
        if (length > (1ull << 32) || !ReadExactly(answer, static_cast<qsizetype>(length), until)) {
            Stop();
            return false;
        }
        if (!done || !DecodeSheets(answer, sheets)) {
            sheets.clear();
            return false;
        }
        return true;
    }

private:
    bool Start()
    {
        using namespace workbookapart;
        int ask[2], answer[2];
        if (pipe2(ask, O_CLOEXEC) != 0)
            return false;
        if (pipe2(answer, O_CLOEXEC) != 0) {
            close(ask[0]);
            close(ask[1]);
            return false;
        }
        const pid_t child = fork();
        if (child == 0) {
            close(ask[1]);
            close(answer[0]);
            Serve(ask[0], answer[1]);
        }
        close(ask[0]);
        close(answer[1]);
        if (child < 0) {
            close(ask[1]);
            close(answer[0]);
            return false;
        }
        FChild = child;
        FAsk = ask[1];
        FAnswer = answer[0];
        return true;
    }

    [[noreturn]] static void Serve(int asks, int answers)
    {
        using namespace workbookapart;
        // A fault in here is FreeXL's: it ends this process alone, without
        // what a fuzzer or sanitizer would do for the parent (keep the input
        // as a finding), and without a word.
        if (__sanitizer_set_death_callback)
            __sanitizer_set_death_callback(Quietly);
        // Nor with a sanitizer's report of where it happened, which takes a
        // symbolizer longer than the reading.
        struct sigaction quit {};
        quit.sa_handler = [](int) { _exit(3); };
        for (int fault : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
            sigaction(fault, &quit, nullptr);
        const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (null >= 0)
            dup2(null, STDERR_FILENO);
        std::signal(SIGPIPE, SIG_IGN);
        for (;;) {
            char size[4];
            if (!ReadAllFrom(asks, size, 4))
                _exit(0);
            const quint32 length = (static_cast<quint32>(static_cast<uchar>(size[0])) << 24) |
                                   (static_cast<quint32>(static_cast<uchar>(size[1])) << 16) |
                                   (static_cast<quint32>(static_cast<uchar>(size[2])) << 8) |
                                   static_cast<uchar>(size[3]);
            if (length > 65536)
                _exit(1);
            QByteArray name(static_cast<qsizetype>(length), Qt::Uninitialized);
            if (!ReadAllFrom(asks, name.data(), length))
                _exit(0);
            QByteArray body;
            const bool done = foreign::ReadXlsSheets(
                QFile::decodeName(name), [&body](foreign::TXlsSheet &&sheet) { body += EncodeSheet(sheet); });
            QByteArray head;
            QDataStream headOut(&head, QIODevice::WriteOnly);
            headOut << static_cast<quint8>(done) << static_cast<quint64>(body.size());
            if (!WriteAllTo(answers, head + body))
                _exit(1);
        }
    }

    static bool ReadAllFrom(int fd, char *into, quint32 size)
    {
        quint32 got = 0;
        while (got < size) {
            const ssize_t n = read(fd, into + got, size - got);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            got += static_cast<quint32>(n);
        }
        return true;
    }

    // size bytes of the answer by the time until; false when the child ends
    // or is late.
    bool ReadExactly(QByteArray &into, qsizetype size, qint64 until)
    {
        using namespace workbookapart;
        into.clear();
        while (into.size() < size) {
            const qint64 left = until - NowMs();
            if (left <= 0)
                return false;
            pollfd p{FAnswer, POLLIN, 0};
            const int ready = poll(&p, 1, static_cast<int>(left));
            if (ready < 0 && errno == EINTR)
                continue;
            if (ready <= 0)
                return false;
            char buf[65536];
            const ssize_t n =
                read(FAnswer, buf, static_cast<size_t>(std::min<qsizetype>(size - into.size(), sizeof buf)));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            into.append(buf, static_cast<qsizetype>(n));
        }
        return true;
    }

    void Stop()
    {
        if (FChild <= 0)
            return;
        close(FAsk);
        close(FAnswer);
        kill(FChild, SIGKILL);
        int status = 0;
        while (waitpid(FChild, &status, 0) < 0 && errno == EINTR) {
        }
        FChild = -1;
    }

    pid_t FChild = -1;
    int FAsk = -1, FAnswer = -1;
};

} // namespace testsupport
