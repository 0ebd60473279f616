// What a name is decides whether it is read, before anything opens it: a
// FIFO, a folder, a device or a socket (or a link to one) is refused from
// what the name is, and a FIFO is never opened at all, not even for the
// moment a read that does not wait would hold it.
#include "NamedFileRead.h"
#include "fifo_opens.h"
#include "named_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

enum class TNamedKindTarget { Regular, Fifo, Folder, DevNull, Socket, Nothing };

// Makes the kind at path: /dev/null is the system's own, so path becomes it
// when it is named directly.
bool MakeNamedKind(TNamedKindTarget kind, QString &path)
{
    using testsupport::MakeNamed;
    using testsupport::NamedKind;
    switch (kind) {
    case TNamedKindTarget::Regular:
        return MakeNamed(NamedKind::Regular, path, "Lumitra layer");
    case TNamedKindTarget::Fifo:
        return MakeNamed(NamedKind::Fifo, path);
    case TNamedKindTarget::Folder:
        return MakeNamed(NamedKind::Folder, path);
    case TNamedKindTarget::Socket:
        return MakeNamed(NamedKind::Socket, path);
    case TNamedKindTarget::DevNull:
        path = QStringLiteral("/dev/null");
        return true;
    case TNamedKindTarget::Nothing:
        return true;
    }
    return false;
}

} // namespace

// Every road that reads by name, for every kind, named directly and through a
// link: a regular file is read whole (or its head), any other kind is refused
// as no file with the reason in Korean, a name that leads nowhere is one that
// cannot be opened; and no FIFO or folder of ours is ever opened, which the
// kernel tells on every open however busy the machine is.
TEST(NamedFileKind, OnlyARegularFileIsOpenedAndRead)
{
    const struct {
        const char *label;
        TNamedKindTarget kind;
        TNamedFileRefusal refusal;
    } kinds[] = {
        {"regular file", TNamedKindTarget::Regular, TNamedFileRefusal::None},
        {"FIFO", TNamedKindTarget::Fifo, TNamedFileRefusal::NotAFile},
        {"folder", TNamedKindTarget::Folder, TNamedFileRefusal::NotAFile},
        {"/dev/null", TNamedKindTarget::DevNull, TNamedFileRefusal::NotAFile},
        {"socket", TNamedKindTarget::Socket, TNamedFileRefusal::NotAFile},
        {"nothing", TNamedKindTarget::Nothing, TNamedFileRefusal::CannotOpen},
    };
    // Each road gives what it read and says why it read nothing.
    using Road = std::function<bool(const QString &, QByteArray &, QString &, TNamedFileRefusal &)>;
    const struct {
        const char *label;
        Road read;
        QByteArray given; // what a regular file gives
    } roads[] = {
        {"whole file",
         [](const QString &p, QByteArray &b, QString &e, TNamedFileRefusal &r) {
             return ReadNamedFile(p, 1 << 20, b, e, &r);
         },
         "Lumitra layer"},
        {"file head",
         [](const QString &p, QByteArray &b, QString &e, TNamedFileRefusal &r) {
             return ReadNamedFileHead(p, 7, 1 << 20, b, e, &r);
         },
         "Lumitra"},
        // The file held open while it is looked at: a FIFO it had kept open
        // would let a writer in.
        {"file held open",
         [](const QString &p, QByteArray &b, QString &e, TNamedFileRefusal &r) {
             b.clear();
             TNamedFile file(p, 1 << 20);
             struct stat st {};
             if (::stat(QFile::encodeName(p).constData(), &st) == 0 && S_ISFIFO(st.st_mode))
                 EXPECT_FALSE(testsupport::FifoHasAReader(p)) << "while the file is held";
             const bool ok = file.IsOpen() && file.ReadAll(b);
             r = file.Refusal();
             e = file.Error();
             return ok;
         },
         "Lumitra layer"},
    };
    for (const auto &road : roads) {
        for (const auto &k : kinds) {
            for (const bool link : {false, true}) {
                SCOPED_TRACE(std::string(road.label) + ", " + (link ? "link to " : "") + k.label);
                QTemporaryDir dir;
                ASSERT_TRUE(dir.isValid());
                QString target = dir.filePath(QStringLiteral("target"));
                ASSERT_TRUE(MakeNamedKind(k.kind, target));
                QString path = target;
                if (link) {
                    path = dir.filePath(QStringLiteral("named.dgn"));
                    ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(path).constData()),
                              0);
                }
                // Only what is ours alone is watched: anyone may open /dev/null.
                const bool watched = k.kind == TNamedKindTarget::Fifo || k.kind == TNamedKindTarget::Folder;
                testsupport::OpenWatch watch(watched ? target : QString());
                if (watched)
                    ASSERT_TRUE(watch.Watching());
                // Should the read wait on the FIFO after all, a writer ends
                // the wait and the case fails instead of hanging.
                std::optional<testsupport::FifoWaitEnder> ender;
                if (k.kind == TNamedKindTarget::Fifo)
                    ender.emplace(target);

                QByteArray bytes("left from before");
                QString error;
                TNamedFileRefusal refusal = TNamedFileRefusal::ReadFailed;
                const bool ok = road.read(path, bytes, error, refusal);
                EXPECT_EQ(ok, k.refusal == TNamedFileRefusal::None);
                EXPECT_EQ(refusal, k.refusal);
                EXPECT_EQ(bytes, ok ? road.given : QByteArray());
                if (k.refusal == TNamedFileRefusal::NotAFile)
                    EXPECT_EQ(error, testsupport::kNotARegularFile);
                if (k.refusal == TNamedFileRefusal::CannotOpen)
                    EXPECT_EQ(error, QString::fromLocal8Bit(std::strerror(ENOENT)));
                if (watched)
                    EXPECT_FALSE(watch.Opened()) << "opened to be looked at";
                if (k.kind == TNamedKindTarget::Fifo) {
                    // No reader holds it afterwards either.
                    int why = 0;
                    EXPECT_FALSE(testsupport::FifoHasAReader(target, &why));
                    EXPECT_EQ(why, ENXIO);
                }
            }
        }
    }
}
