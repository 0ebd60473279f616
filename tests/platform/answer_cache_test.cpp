// The helper's answers kept by what was asked: bounded by entries and by
// bytes, the answer used least recently going first, never the one just kept
// or just found.
#include "AnswerCache.h"

#include <gtest/gtest.h>

namespace {

bool Holds(TAnswerCache &cache, const char *key)
{
    QByteArray answer;
    return cache.Find(key, answer);
}

} // namespace

TEST(AnswerCache, TheAnswerUsedLeastRecentlyGoesFirst)
{
    const struct {
        const char *label;
        qsizetype maxBytes;
        size_t maxEntries;
    } bounds[] = {
        {"three entries", 1 << 20, 3},
        {"thirty bytes", 30, 100},
    };
    for (const auto &b : bounds) {
        SCOPED_TRACE(b.label);
        TAnswerCache cache(b.maxBytes, b.maxEntries);
        cache.Keep("a", QByteArray(10, 'a'));
        cache.Keep("b", QByteArray(10, 'b'));
        cache.Keep("c", QByteArray(10, 'c'));
        // a is found again: b is now the one used least recently.
        ASSERT_TRUE(Holds(cache, "a"));
        cache.Keep("d", QByteArray(10, 'd'));
        EXPECT_FALSE(Holds(cache, "b"));
        for (const char *kept : {"a", "c", "d"})
            EXPECT_TRUE(Holds(cache, kept)) << kept;
        EXPECT_EQ(cache.Count(), 3u);
        EXPECT_EQ(cache.Bytes(), 30);
        // Kept again under its key, c is the newest: a goes next.
        cache.Keep("c", QByteArray(10, 'C'));
        cache.Keep("e", QByteArray(10, 'e'));
        EXPECT_FALSE(Holds(cache, "a"));
        QByteArray answer;
        ASSERT_TRUE(cache.Find("c", answer));
        EXPECT_EQ(answer, QByteArray(10, 'C'));
        EXPECT_TRUE(Holds(cache, "e"));
    }
}

TEST(AnswerCache, AnAnswerLargerThanTheBoundIsNotKeptAndDisplacesNothing)
{
    TAnswerCache cache(30, 100);
    cache.Keep("a", QByteArray(10, 'a'));
    cache.Keep("huge", QByteArray(31, 'h'));
    EXPECT_FALSE(Holds(cache, "huge"));
    EXPECT_TRUE(Holds(cache, "a"));
    // One answer as large as the bound displaces every other.
    cache.Keep("whole", QByteArray(30, 'w'));
    EXPECT_TRUE(Holds(cache, "whole"));
    EXPECT_FALSE(Holds(cache, "a"));
    EXPECT_EQ(cache.Bytes(), 30);
}
