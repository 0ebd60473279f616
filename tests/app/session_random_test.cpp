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

// A bounded set of seeds, 150 steps in all (previews and prints dominate:
// about two minutes in the sanitizer build); scripts/soak runs many more.
TEST(SessionRandom, SeedsKeepEveryRule)
{
    const session::SeedRun run = session::RunSeeds(1, 6, 25);
    EXPECT_EQ(run.seeds, 6);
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

// Shrunk step lists the random sessions found, kept as fixed cases: each
// names the rule it broke.
TEST(SessionRandom, FixedCasesFoundBySeeds)
{
    const struct {
        const char *found;
        session::Steps steps;
    } cases[] = {
        // Seed 3: a preview after placing one object moved the design.
        {"seed 3", {{Op::Tool, 935, 4408, 6948}, {Op::Preview, 239, 7658, 5588}}},
        // Seed 5: printing to PDF moved the design.
        {"seed 5", {{Op::Tool, 8707, 8313, 2067}, {Op::Print, 9794, 4884, 898}}},
        // A save failing at its final write marked the edited design saved.
        {"failed save", {{Op::Tool, 0, 300, 200}, {Op::SaveFailing, 0, 0, 0}}},
        {"failed save of a named design", {{Op::Save, 0, 0, 0}, {Op::Tool, 1, 300, 200}, {Op::SaveFailing, 0, 0, 0}}},
        // Seed 5005: a rounded rectangle from the palette saved other bytes after a reopen.
        {"seed 5005", {{Op::Tool, 6142, 4710, 8315}, {Op::Reopen, 1024, 3806, 8318}}},
        // Seed 8001: undo-all after a paste was expected to take the pasted objects away, though a paste is no undo step.
        {"seed 8001",
         {{Op::Tool, 9117, 810, 8619}, {Op::Cut, 4366, 3066, 4488}, {Op::Paste, 6199, 4784, 2264},
          {Op::UndoAll, 8872, 2053, 6493}}},
    };
    for (const auto &c : cases) {
        const session::Finding f = session::Run(c.steps);
        EXPECT_FALSE(f.failed()) << c.found << ": step " << f.step << ", " << f.rule.toStdString() << ": "
                                 << f.detail.toStdString();
    }
}

// Seed 5 on the fixed design page: a page switch leaves the commands of the
// other page's selection enabled (Properties with nothing selected).
TEST(SessionRandom, PageSwitchBringsTheCommandsInLineWithThatPagesSelection)
{
    const session::Finding f = session::Run(
        {{Op::PageAdd, 6161, 229, 5631}, {Op::Tool, 9649, 2753, 6317}, {Op::PageSwitch, 9430, 5660, 3772}});
    EXPECT_FALSE(f.failed()) << f.rule.toStdString() << ": " << f.detail.toStdString();
}
