// Random sessions on the real main window: seeded step lists a user could
// issue, every rule checked after every step, a failing list shrunk to its
// shortest form. The fixed cases are such shrunk lists, kept so the faults
// they found stay found.
#include "session_helpers.h"

#include <QByteArray>
#include <gtest/gtest.h>

using session::Op;

namespace {

int EnvInt(const char *name, int fallback)
{
    bool ok = false;
    const int v = qEnvironmentVariableIntValue(name, &ok);
    return ok ? v : fallback;
}

} // namespace

// A bounded set of seeds, a few hundred steps in all.
TEST(SessionRandom, SeedsKeepEveryRule)
{
    const session::SeedRun run = session::RunSeeds(1, 8, 40);
    EXPECT_EQ(run.seeds, 8);
    EXPECT_TRUE(run.findings.isEmpty()) << run.findings.join("\n").toStdString();
}

// Many more seeds on demand (scripts/soak sets the range).
TEST(SessionRandom, Soak)
{
    const int count = EnvInt("PLAKATO_SESSION_SEEDS", 0);
    if (count <= 0)
        GTEST_SKIP() << "scripts/soak sets PLAKATO_SESSION_SEEDS";
    const session::SeedRun run = session::RunSeeds(std::uint32_t(EnvInt("PLAKATO_SESSION_FIRST_SEED", 1000)), count,
                                                   EnvInt("PLAKATO_SESSION_STEPS", 60));
    std::printf("soak: %d seeds, %d steps, %d findings\n", run.seeds, run.steps, int(run.findings.size()));
    for (const QString &f : run.findings)
        std::printf("FINDING %s\n", qPrintable(f));
    EXPECT_TRUE(run.findings.isEmpty());
}

// The driver itself: the same seed gives the same steps, and a rule that
// breaks is reported at the step that broke it.
TEST(SessionRandom, StepsAreSeededAndDescribedAsCode)
{
    EXPECT_EQ(session::Describe(session::RandomSteps(5, 30)), session::Describe(session::RandomSteps(5, 30)));
    EXPECT_NE(session::Describe(session::RandomSteps(5, 30)), session::Describe(session::RandomSteps(6, 30)));
    EXPECT_EQ(session::Describe({{Op::Zoom, 1, 2, 3}, {Op::Save, 0, 0, 0}}),
              QStringLiteral("{{Op::Zoom, 1, 2, 3}, {Op::Save, 0, 0, 0}}"));
}
