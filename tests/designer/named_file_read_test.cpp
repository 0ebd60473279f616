// Files read by name (a design, a page's layer file, a layer pasted from
// another page) are taken only when they are regular files within the bound:
// a FIFO is never waited on, a device never read without end, a file past
// the bound never read at all.
#include "DesignFileHead.h"
#include "DgnPrimitives.h"
#include "XQLayerFiles.h"
#include "named_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

namespace {

const QString kNotAFile = testsupport::kNotARegularFile;
const QString kTooLarge = QStringLiteral("파일이 2047MB를 넘어 열 수 없습니다.");

using testsupport::FifoWaitEnder;
using testsupport::MakeNamed;
using testsupport::MakeSparse;
using testsupport::NamedKind;

} // namespace

// Every road that reads by name, for every kind of name: only a regular file
// (or a link to one) within the bound is read; the others are refused at
// once with the reason in Korean, and nothing of them is kept.
TEST(NamedFileRead, OnlyARegularFileWithinTheBoundIsRead)
{
    const struct {
        const char *label;
        std::function<bool(const QString &)> make;
        TNamedFileRefusal refusal;
    } kinds[] = {
        {"regular file", [](const QString &p) { return MakeNamed(NamedKind::Regular, p); }, TNamedFileRefusal::None},
        {"link to a regular file", [](const QString &p) { return MakeNamed(NamedKind::LinkToRegular, p); },
         TNamedFileRefusal::None},
        {"FIFO", [](const QString &p) { return MakeNamed(NamedKind::Fifo, p); }, TNamedFileRefusal::NotAFile},
        {"link to /dev/zero", [](const QString &p) { return MakeNamed(NamedKind::LinkToDevZero, p); },
         TNamedFileRefusal::NotAFile},
        {"folder", [](const QString &p) { return MakeNamed(NamedKind::Folder, p); }, TNamedFileRefusal::NotAFile},
        {"sparse file past the bound",
         [](const QString &p) { return MakeSparse(p, "Lumitra", kMaxDesignFileBytes + 1); },
         TNamedFileRefusal::TooLarge},
    };
    using Road = std::function<bool(const QString &, QByteArray &, QString &)>;
    QTemporaryDir lent;
    TXQLayerFiles layers;
    layers.SetDir(lent.path() + QLatin1Char('/'));
    layers.SetIdx(QStringLiteral("01"));
    const struct {
        const char *label;
        QString path; // where the road reads; empty: a name of the case's own
        Road read;
        QByteArray whole; // what a regular file gives
    } roads[] = {
        {"whole file", {}, [](const QString &p, QByteArray &b, QString &e) { return ReadWholeFile(p, b, e); },
         "Lumitra layer"},
        {"file head", {}, [](const QString &p, QByteArray &b, QString &e) { return ReadFileHead(p, 7, b, e); },
         "Lumitra"},
        {"layer file", layers.Path(3), [&](const QString &, QByteArray &b, QString &e) { return layers.Read(3, b, e); },
         "Lumitra layer"},
    };
    for (const auto &road : roads) {
        for (const auto &k : kinds) {
            SCOPED_TRACE(std::string(road.label) + ", " + k.label);
            QTemporaryDir own;
            const QString path = road.path.isEmpty() ? own.filePath(QStringLiteral("named.dgn")) : road.path;
            ASSERT_TRUE(k.make(path));
            QByteArray bytes("left from before");
            QString error;
            bool ok = false;
            {
                const FifoWaitEnder ender(path);
                ok = road.read(path, bytes, error);
            }
            if (k.refusal == TNamedFileRefusal::None) {
                EXPECT_TRUE(ok) << error.toStdString();
                EXPECT_EQ(bytes, road.whole);
            } else {
                EXPECT_FALSE(ok);
                EXPECT_TRUE(bytes.isEmpty());
                EXPECT_EQ(error, k.refusal == TNamedFileRefusal::TooLarge ? kTooLarge : kNotAFile);
            }
            // The kind is told apart for the callers that show it.
            TNamedFileRefusal refusal = TNamedFileRefusal::CannotOpen;
            if (road.path.isEmpty()) {
                const FifoWaitEnder ender(path);
                ReadWholeFile(path, bytes, error, &refusal);
                EXPECT_EQ(refusal, k.refusal);
            }
            QFile::remove(path);
            QDir(path).removeRecursively();
        }
    }
}

// The caller's bound is the last byte taken: a file one byte past it is
// refused before it is read.
TEST(NamedFileRead, TheBoundIsTheLastByteTaken)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("layer.dgn"));
    ASSERT_TRUE(MakeNamed(NamedKind::Regular, path));
    QByteArray bytes;
    QString error;
    TNamedFileRefusal refusal = TNamedFileRefusal::None;
    EXPECT_FALSE(ReadWholeFile(path, bytes, error, &refusal, 12));
    EXPECT_EQ(refusal, TNamedFileRefusal::TooLarge);
    EXPECT_TRUE(bytes.isEmpty());
    EXPECT_TRUE(ReadWholeFile(path, bytes, error, &refusal, 13));
    EXPECT_EQ(refusal, TNamedFileRefusal::None);
    EXPECT_EQ(bytes, "Lumitra layer");
}

// A design named by the user is read whole only when its head is a design's:
// a large file that is none is told so from its head alone.
TEST(NamedFileRead, AFileThatIsNoDesignIsReadNoFurtherThanItsHead)
{
    QTemporaryDir dir;
    const QByteArray designHead = QByteArray("Lumitra Plakato 7 Design File").leftJustified(kDesignFileHeadSize, ' ');
    const struct {
        const char *label;
        QByteArray head;
        qint64 size;
        qint64 read; // the bytes the reader is given
    } cases[] = {
        {"1.5 GB of nothing", {}, 1500LL * 1000 * 1000, kDesignFileHeadSize},
        {"1.5 GB of a text", "a shopping list", 1500LL * 1000 * 1000, kDesignFileHeadSize},
        {"a design's head", designHead, 4000, 4000},
        {"a design's head, cut in it", designHead.left(20), 20, 20},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        const QString path = dir.filePath(QStringLiteral("big.dgn"));
        ASSERT_TRUE(MakeSparse(path, c.head, c.size));
        const TDesignFileBytes read = ReadDesignFileBytes(path);
        EXPECT_TRUE(read.Refusal.isEmpty());
        EXPECT_TRUE(read.Error.isEmpty());
        EXPECT_EQ(read.Bytes.size(), c.read);
        EXPECT_TRUE(read.Bytes.startsWith(c.head));
        QFile::remove(path);
    }
}
