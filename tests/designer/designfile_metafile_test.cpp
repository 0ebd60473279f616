// Metafile pictures are converted by the helper as a design is read: each
// distinct picture once, however many objects and labels hold it, by one
// helper for the whole open. Stopping
// a conversion stops those of the whole open: the pictures left show as
// missing, the user is told once, and a save writes the file's bytes back.
#include "DesignFileHead.h"
#include "ModalRunner.h"
#include "UntrustedWait.h"
#include "helper_standin.h"
#include "picture_design.h"
#include "test_support.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

namespace {

using testsupport::CountedHelper;
using testsupport::StopFirstRun;

QVector<const TXQImage *> Pictures(const TXQDesigner &page)
{
    QVector<const TXQImage *> v;
    for (const TXQGraphic *o : page.Objects())
        if (const auto *img = dynamic_cast<const TXQImage *>(o))
            v.append(img);
    return v;
}

} // namespace

// However the copies lie, on one label or on ten, one helper started for
// the open answers every picture; one that fails on a picture is started
// again for the next distinct picture, and a picture it failed on is not
// asked again. The pictures the helper answered for show at their size,
// those it failed on show as missing.
TEST(DesignFilePictures, EachDistinctPictureIsConvertedOnce)
{
    const struct {
        const char *what;
        int labels, perLabel, distinct;
        QByteArray helperThen; // empty: the real helper
        int runs;              // helpers started
    } rows[] = {
        {"200 copies of one picture on ten labels", 10, 20, 1, {}, 1},
        {"five pictures, four copies each, on one label", 1, 20, 5, {}, 1},
        {"three pictures, on each of four labels", 4, 9, 3, {}, 1},
        {"one picture the helper fails on, 40 copies", 2, 20, 1, "exit 3\n", 1},
        {"five pictures the helper fails on, four copies each", 1, 20, 5, "exit 3\n", 5},
        {"three pictures the helper dies on after reading, on four labels", 4, 9, 3, "head -c 8 >/dev/null; kill -KILL $$\n", 3},
    };
    int blue = 0xF0; // each row its own pictures: none was converted before
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("pictures.dgf"));
        ASSERT_TRUE(SavePictureDesign(path, r.labels, r.perLabel, r.distinct, blue));
        blue -= r.distinct;
        CountedHelper helper(r.helperThen);
        ScriptedModalRunner runner;
        ScopedModalRunner scope(runner);
        const TDesignFileCheck check = CheckDesignFile(path, nullptr);
        ASSERT_TRUE(check.Ok && check.Read) << check.Error.toStdString();
        EXPECT_EQ(helper.Runs(), r.runs);
        EXPECT_TRUE(runner.messages.isEmpty());
        const QVector<const TXQImage *> pictures = Pictures(*check.Read->Page(0));
        ASSERT_EQ(pictures.size(), r.perLabel);
        for (const TXQImage *img : pictures) {
            if (r.helperThen.isEmpty()) {
                // 100 x 50 pixels at 96 per inch, in the SVG's points.
                EXPECT_EQ(img->Picture().Width(), 75);
                EXPECT_EQ(img->Picture().Height(), 37);
            } else {
                EXPECT_TRUE(img->Picture().Damaged());
            }
        }
        // Nothing is converted again once the design is open.
        EXPECT_EQ(helper.Runs(), r.runs);
    }
}

// 취소 at the first picture: no other picture of the open is converted,
// every picture shows as missing, the user is told once, and the design
// saves to the bytes it was read from. The next open converts them again.
TEST(DesignFilePictures, CancelStopsTheWholeOpen)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pictures.dgf"));
    ASSERT_TRUE(SavePictureDesign(path, 3, 8, 4, 0x60));
    const QByteArray saved = testsupport::ReadAll(path);
    CountedHelper helper;
    {
        StopFirstRun stop(helper);
        const TUntrustedWaitScope waiting(stop);
        ScriptedModalRunner runner;
        ScopedModalRunner scope(runner);
        const TDesignFileCheck check = CheckDesignFile(path, nullptr);
        ASSERT_TRUE(check.Ok && check.Read) << check.Error.toStdString();
        EXPECT_EQ(helper.Runs(), 1);
        ASSERT_EQ(runner.messages.size(), 1);
        EXPECT_EQ(runner.messages[0].text,
                  QStringLiteral("그림 변환을 취소했습니다.\n변환하지 않은 그림은 표시되지 않으며, 파일에는 그대로 남아 있습니다."));
        const QVector<const TXQImage *> pictures = Pictures(*check.Read->Page(0));
        ASSERT_EQ(pictures.size(), 8);
        for (const TXQImage *img : pictures)
            EXPECT_TRUE(img->Picture().Damaged());
        const QString again = dir.filePath(QStringLiteral("again.dgf"));
        ASSERT_TRUE(check.Read->SaveToLumitraFile(again)) << check.Read->LastError().toStdString();
        EXPECT_EQ(testsupport::ReadAll(again), saved);
        EXPECT_EQ(helper.Runs(), 1);
    }
    // What was stopped is not taken for the pictures' answer.
    ScriptedModalRunner runner;
    ScopedModalRunner scope(runner);
    const TDesignFileCheck check = CheckDesignFile(path, nullptr);
    ASSERT_TRUE(check.Ok && check.Read);
    EXPECT_EQ(helper.Runs(), 1 + 1);
    EXPECT_TRUE(runner.messages.isEmpty());
    for (const TXQImage *img : Pictures(*check.Read->Page(0)))
        EXPECT_EQ(img->Picture().Width(), 75);
}

// A design found damaged after its pictures were stopped tells the damage
// alone: the pictures' note belongs to a design that opens. The damage lies
// in the second page, read after the first page's pictures were reached.
TEST(DesignFilePictures, ADamagedDesignWhosePicturesWereStoppedTellsOnlyTheDamage)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pictures.dgf"));
    ASSERT_TRUE(SavePictureDesign(path, 3, 8, 4, 0x50, 2));
    QByteArray damaged = testsupport::ReadAll(path);
    QVector<qint64> offsets, lengths;
    ASSERT_TRUE(TXQDesignDocument::ParseContainerIndex(QString::fromLatin1(damaged.right(256)), 2, offsets, lengths));
    damaged[offsets[1]] = char(0x77); // the second page's form byte, unknown
    ASSERT_TRUE(testsupport::WriteAll(path, damaged));
    for (const bool stopped : {false, true}) {
        SCOPED_TRACE(stopped ? "pictures stopped" : "pictures converted");
        CountedHelper helper;
        std::optional<StopFirstRun> stop;
        std::optional<TUntrustedWaitScope> waiting;
        if (stopped) {
            stop.emplace(helper);
            waiting.emplace(*stop);
        }
        ScriptedModalRunner runner;
        ScopedModalRunner scope(runner);
        const TDesignFileCheck check = CheckDesignFile(path, nullptr);
        EXPECT_FALSE(check.Ok);
        EXPECT_FALSE(check.PicturesStopped);
        EXPECT_EQ(helper.Runs(), 1) << "the first page's pictures are reached before the damage";
        ASSERT_EQ(runner.messages.size(), 1) << runner.messages.value(1).text.toStdString();
        EXPECT_EQ(runner.messages[0].text, DamagedDesignFileText());
    }
}
