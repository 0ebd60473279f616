// Random sessions on the real main window: seeded step lists a user could
// issue, every rule checked after every step, a failing list shrunk to its
// shortest form. The fixed cases are such shrunk lists, kept so the faults
// they found stay found.
#include "session_helpers.h"

#include <QByteArray>
#include <gtest/gtest.h>

// This file's helpers live in a namespace of their own, so it compiles in one
// batch with the other tests of its program whatever names they use.
namespace session_random_test {

using session::Op;

namespace {

int EnvInt(const char *name, int fallback)
{
    bool ok = false;
    const int v = qEnvironmentVariableIntValue(name, &ok);
    return ok ? v : fallback;
}

} // namespace

// A bounded set of seeds, 150 steps in all, some binding merge data (prints
// and the first import dominate: under a minute in the sanitizer build);
// scripts/soak runs many more.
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
    for (size_t op = 0; op < run.issued.size(); ++op)
        std::printf("soak step %s %d\n", session::OpName(session::Op(op)), run.issued[op]);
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
// names the rule it broke, and runs as a row of its own.
struct FixedCase {
    const char *name;  // the row's name
    const char *found; // where it was found
    session::Steps steps;
    session::Reach reach = session::Reach::User;
};

void PrintTo(const FixedCase &c, std::ostream *os)
{
    *os << c.found << ": " << session::Describe(c.steps).toStdString();
}

const FixedCase kFixedCases[] = {
        // Seed 14300060: undos back past a save to the objects it wrote
        // (what was placed and cut before it) marked the design unsaved.
        {"Seed14300060", "seed 14300060",
         {{Op::Tool, 3592, 4646, 7934}, {Op::Cut, 233, 1992, 5311}, {Op::Save, 1570, 4573, 69},
          {Op::UndoAll, 7629, 9237, 3043}}},
        // Seed 3: a preview after placing one object moved the design.
        {"Seed3", "seed 3", {{Op::Tool, 935, 4408, 6948}, {Op::Preview, 239, 7658, 5588}}},
        // Seed 5: printing to PDF moved the design.
        {"Seed5", "seed 5", {{Op::Tool, 8707, 8313, 2067}, {Op::Print, 9794, 4884, 898}}},
        // A save failing at its final write marked the edited design saved.
        {"FailedSave", "failed save", {{Op::Tool, 0, 300, 200}, {Op::SaveFailing, 0, 0, 0}}},
        {"FailedSaveOfANamedDesign", "failed save of a named design", {{Op::Save, 0, 0, 0}, {Op::Tool, 1, 300, 200}, {Op::SaveFailing, 0, 0, 0}}},
        // Seed 5001: a click that only shows changed the saved bytes: after the
        // undos the line's handle lay at its centre, and a click on a handle
        // sized the line from its whole pixels.
        {"Seed5001", "seed 5001",
         {{Op::Tool, 93, 8878, 2003}, {Op::Key, 3709, 9826, 9056}, {Op::Undo, 3223, 5786, 2331},
          {Op::Undo, 5045, 86, 9857}, {Op::Click, 4385, 9925, 3034}}},
        // Seed 5008: undo did not shorten its list: after a preview the main
        // window stayed inactive, so a text typed in place never ended.
        {"Seed5008", "seed 5008", {{Op::Preview, 3661, 644, 5272}, {Op::Tool, 3098, 2016, 365}, {Op::UndoAll, 6429, 9105, 8518}}},
        // Seed 7049: the same rule after a print to PDF, whose second run
        // began before the activation the first had asked for arrived.
        {"Seed7049", "seed 7049",
         {{Op::LabelClick, 3236, 4171, 2049}, {Op::Tool, 1530, 9937, 5397}, {Op::Print, 9805, 5305, 3274},
          {Op::Tool, 7459, 916, 706}, {Op::UndoAll, 4675, 5121, 6226}}},
        // Seeds 7030-7039 (the run ended without its summary): undoing the
        // deletion of a group crashed; the design files' group entries were
        // destroyed as the merge data's member groups of the same name.
        {"GroupDeletedAndUndone", "group deleted and undone",
         {{Op::Tool, 0, 300, 200}, {Op::Tool, 1, 500, 300}, {Op::SelectAll, 0, 0, 0}, {Op::Group, 0, 0, 0},
          {Op::Delete, 0, 0, 0}, {Op::Undo, 0, 0, 0}}},
        // Seed 7013: a paste records no undo step, so undo after it reverts
        // the cut before it; the session's undo baseline must start again.
        {"Seed7013", "seed 7013",
         {{Op::Tool, 7632, 772, 1201}, {Op::Cut, 848, 1718, 7855}, {Op::Paste, 6512, 6590, 9546},
          {Op::UndoAll, 6007, 4183, 9452}}},
        // Seeds 7011 and 7014: the label view's menu kept activation after it
        // closed, so a text typed in place never ended and could not be undone.
        {"Seed7011", "seed 7011", {{Op::LabelPaste, 2460, 7803, 2969}, {Op::Tool, 4330, 4825, 2088}, {Op::UndoAll, 2623, 7645, 4074}}},
        // Seed 8043: the same, with a text placed after the label view's paste.
        {"Seed8043", "seed 8043", {{Op::LabelPaste, 5923, 4132, 8966}, {Op::Tool, 8425, 2812, 7044}, {Op::UndoAll, 1455, 8665, 5140}}},
        // Seed 8063: a line, an undo and a click on the page: the click landed
        // on a grab handle and sized the line from its whole pixels.
        {"Seed8063", "seed 8063", {{Op::Tool, 6778, 9758, 7222}, {Op::Undo, 8046, 5565, 2556}, {Op::Click, 7085, 2695, 4980}}},
        // Seed 8047: the print step shows another label between its runs, so
        // the undo baseline taken on the label shown before it no longer applies.
        {"Seed8047", "seed 8047",
         {{Op::Tool, 4143, 2574, 5199}, {Op::Copy, 7294, 5091, 7905}, {Op::LabelPaste, 7953, 2837, 8867},
          {Op::Paste, 2916, 7016, 9542}, {Op::Print, 4249, 6103, 6499}, {Op::UndoAll, 2213, 1789, 3679}}},
        // The cases on a bound design with a second page press the page button
        // as the program can, though the user cannot reach it once bound.
        // Seed 5 and soak seed 2005 with merge steps: a preview or a print by
        // data of a bound design with two pages left the first page current,
        // so the next save stored the binding into another page.
        {"BoundDesignTwoPagesPreview", "bound design, two pages, preview",
         {{Op::Bind, 9794, 4884, 898}, {Op::PageAdd, 8024, 6670, 8704}, {Op::Preview, 3415, 5464, 6087}},
         session::Reach::PageButtonsWhileBound},
        {"BoundDesignTwoPagesPrintByData", "bound design, two pages, print by data",
         {{Op::Bind, 9326, 5674, 2476}, {Op::PageAdd, 2485, 1604, 8283}, {Op::PrintData, 9197, 2326, 3678}},
         session::Reach::PageButtonsWhileBound},
        // Seeds 20003, 20010 and 20023: an object dragged or placed past the
        // label's edge prints into the neighbour's area or off the page, where
        // the members' words cannot be read back one by one.
        // 현재자료 chose the marked members, and none is: a print is refused
        // with its reason and prints nothing (the session took it for a
        // print that failed).
        {"Seed9800048", "soak seed 9800048",
         {{Op::Bind, 7256, 3301, 9928}, {Op::CurrentData, 6116, 5748, 4429}, {Op::Print, 9433, 3348, 7678},
          {Op::PrintData, 1, 2, 3}, {Op::Reopen, 0, 0, 0}}},
        {"Seed9800025", "soak seed 9800025",
         {{Op::Bind, 276, 3637, 8985}, {Op::Tool, 5626, 5435, 1545}, {Op::CurrentData, 1544, 5514, 1675},
          {Op::PrintData, 8064, 4742, 8639}}},
        {"Seed10000282", "soak seed 10000282",
         {{Op::HandOverUnsaved, 3061, 2865, 8485}, {Op::Tool, 1468, 1711, 7827}, {Op::CurrentData, 8280, 1060, 4110},
          {Op::PrintData, 8864, 6851, 671}}},
        {"Seed9800256", "soak seed 9800256",
         {{Op::HandOverUnsaved, 7906, 2595, 4837}, {Op::CurrentData, 2766, 6874, 5701}, {Op::Tool, 1187, 2539, 6910},
          {Op::UndoAll, 6921, 474, 7627}}},
        {"Seed20003", "seed 20003", {{Op::Bind, 8054, 8699, 6458}, {Op::Drag, 455, 9354, 6968}, {Op::PrintData, 2854, 3537, 5838}}},
        {"Seed20010", "seed 20010", {{Op::Bind, 7830, 9420, 8017}, {Op::Tool, 6310, 1124, 4506}, {Op::PrintData, 3358, 6258, 5953}}},
        // Seeds 20010 and 20022: after the data manager the window had no
        // activation on the offscreen platform, so a text typed in place
        // never ended and could not be undone.
        {"Seed20022", "seed 20022", {{Op::Bind, 6851, 8622, 7660}, {Op::Tool, 6136, 8450, 4985}, {Op::UndoAll, 1469, 952, 5757}}},
        {"Seed20023", "seed 20023",
         {{Op::Bind, 5456, 8582, 2075}, {Op::Drag, 386, 2264, 6080}, {Op::Drag, 4706, 937, 7995},
          {Op::PrintData, 6271, 2865, 1960}}},
        // Seed 20011: pages added after the binding; every save stamped the
        // window's binding on the page shown, so a page switch changed the
        // saved bytes of the page switched to.
        {"Seed20011", "seed 20011",
         {{Op::Bind, 6421, 7732, 8770}, {Op::PageAdd, 825, 2510, 6040}, {Op::PageAdd, 7087, 967, 5083},
          {Op::PageSwitch, 7341, 5961, 3996}},
         session::Reach::PageButtonsWhileBound},
        // Seed 31002: the data closed while a page added after the binding was
        // shown; the bound page was saved bound to no file and read back unbound.
        {"Seed31002", "seed 31002",
         {{Op::Bind, 402, 3207, 8501}, {Op::PageAdd, 8432, 7153, 6548}, {Op::Bind, 292, 2842, 9876},
          {Op::Reopen, 902, 1067, 6319}},
         session::Reach::PageButtonsWhileBound},
        // Seed 32006: a print by data of a bound design with a page added
        // after the binding marked the saved design unsaved.
        {"Seed32006", "seed 32006",
         {{Op::Bind, 9555, 7026, 4651}, {Op::PageAdd, 7823, 4963, 9580}, {Op::Save, 4773, 1430, 8626},
          {Op::PrintData, 5633, 2020, 8540}},
         session::Reach::PageButtonsWhileBound},
        // Soak seeds 40047, 40081, 43125 and 44009: undoing a move restored the
        // page millimetres but not the label-relative place the object was
        // last read with, which the millimetres cannot always give back; the
        // object was written a last bit off.
        {"Seed40047", "seed 40047",
         {{Op::Bind, 383, 1776, 3206}, {Op::Tool, 1884, 5313, 8332}, {Op::Delete, 1615, 6100, 3165},
          {Op::UndoAll, 2937, 9365, 3326}}},
        // Soak seed 1300079: a bound design whose data file moved and was not
        // chosen again previewed by records it had no data for; its one
        // design now prints on every label.
        {"Seed1300079", "seed 1300079",
         {{Op::Bind, 5941, 1783, 8561}, {Op::DataMoved, 1200, 9336, 494}, {Op::Print, 5449, 135, 5896}}},
        // Soak seed 1400032: a text placed after the data manager's 자료닫기,
        // then undone.
        {"Seed1400032", "seed 1400032",
         {{Op::DataManagerClose, 8473, 3985, 3418}, {Op::Tool, 8446, 4932, 2145}, {Op::UndoAll, 1880, 7081, 8095}}},
        // Soak seed 1400050: an unbound design dropped on a bound page takes
        // the page, its binding included, while the data stays open.
        {"Seed1400050", "seed 1400050",
         {{Op::Bind, 381, 4878, 8687}, {Op::OpenRoad, 2897, 7110, 7105}, {Op::DataMoved, 9980, 5111, 8433}}},
        // Soak seed 1600086: a design dropped on a bound page, printed with
        // another label shown; the window's layout resized the page between
        // sheets, and the first label's design read for the run stayed where
        // the outline had been.
        {"Seed1600086", "seed 1600086",
         {{Op::Bind, 8284, 1883, 3949}, {Op::OpenBeside, 645, 6836, 9539}, {Op::PrintData, 3766, 3963, 6168}}},
        {"Seed1500143", "seed 1500143",
         {{Op::Bind, 2460, 1834, 417}, {Op::OpenRoad, 6536, 2574, 477}, {Op::Reopen, 2607, 3366, 6958}}},
        {"Seed40081", "seed 40081",
         {{Op::Bind, 9515, 288, 8570}, {Op::Drag, 2125, 504, 7501}, {Op::Cut, 8831, 151, 1240},
          {Op::UndoAll, 7774, 20, 678}}},
        {"Seed43125", "seed 43125",
         {{Op::Bind, 3905, 4789, 2731}, {Op::Drag, 6862, 6941, 7425}, {Op::Delete, 1828, 3320, 6821},
          {Op::UndoAll, 5013, 6338, 2180}}},
        {"Seed44009", "seed 44009",
         {{Op::Tool, 6612, 4948, 582}, {Op::Bind, 3352, 8436, 9636}, {Op::Drag, 1683, 9032, 3114},
          {Op::Cut, 7705, 1545, 7274}, {Op::UndoAll, 5481, 3408, 4831}}},
        // Soak seed 50347: a group cut and put back by undo came back under
        // the next free group id instead of its own.
        {"Seed50347", "seed 50347",
         {{Op::Tool, 6381, 9390, 8099}, {Op::Tool, 4351, 6768, 5263}, {Op::Tool, 6019, 9936, 4272},
          {Op::Click, 3087, 1145, 6239}, {Op::Group, 6580, 136, 4408}, {Op::Cut, 9208, 891, 1705},
          {Op::UndoAll, 5912, 7999, 2158}}},
        // Seed 1 with the product dialog: 용지변경 to another product left with
        // 취소, then a zoom on the empty page: the page took the dialog's row.
        {"ProductCancelledThenZoom", "seed 1", {{Op::SheetChange, 3, 0, 0}, {Op::Zoom, 0, 0, 0}}},
        // A design of another product opened, an empty label shown, a zoom.
        {"OtherProductOpenedThenZoomOnAnEmptyLabel", "other product opened",
         {{Op::OpenOther, 0, 0, 0}, {Op::LabelClick, 1, 0, 0}, {Op::Zoom, 0, 0, 0}, {Op::PageSwitch, 0, 0, 0}}},
        // A move undone after a product change comes back to its place on the label.
        {"MoveUndoneAfterAProductChange", "undo after a product change",
         {{Op::Tool, 0, 300, 200}, {Op::Key, 1, 0, 0}, {Op::Key, 1, 0, 0}, {Op::SheetChange, 1, 0, 1}, {Op::Undo, 0, 0, 0},
          {Op::Undo, 0, 0, 0}}},
        // 가로용지 on a saved design changes what a save writes.
        {"LandscapeOnASavedDesign", "orientation", {{Op::Save, 0, 0, 0}, {Op::Orientation, 0, 0, 0}}},
        // A design bound while label 19 is shown is one design for every
        // member: a product with ten labels, 자료닫기 and a label click keep
        // it, on a label the product has, printing the same after a reopen.
        {"BoundOnLabel19ThenTenLabels", "bound on label 19",
         {{Op::LabelClick, 18, 0, 0}, {Op::Bind, 6, 0, 0}, {Op::SheetChange, 1, 0, 1}, {Op::DataClose, 0, 0, 0},
          {Op::LabelClick, 3, 0, 0}, {Op::Reopen, 0, 0, 0}}},
        // 자료닫기 on a saved bound design: it counts as unsaved.
        {"DataClosedOnASavedBoundDesign", "data closed",
         {{Op::Bind, 6, 0, 0}, {Op::Save, 0, 0, 0}, {Op::DataClose, 0, 0, 0}}},
        // Soak seed 70012: a resize undone after two product changes came back
        // a last bit away from the label place it was saved at.
        {"Seed70012", "seed 70012",
         {{Op::Bind, 1166, 500, 9407}, {Op::Drag, 9290, 575, 411}, {Op::SheetChange, 805, 1231, 1039},
          {Op::Handle, 2482, 249, 5194}, {Op::SheetChange, 5649, 4768, 5596}, {Op::Undo, 4296, 2368, 5634}}},
        // Soak seed 90039: "현재 페이지에만 전체 붙여넣기" on a saved bound design
        // read the label back from its layer file, moving what the user had
        // dragged, without counting as an edit.
        {"Seed90039", "seed 90039",
         {{Op::Bind, 1245, 2645, 4136}, {Op::Drag, 6587, 9127, 819}, {Op::Save, 2374, 2466, 3968},
          {Op::PasteAll, 3255, 6910, 6705}}},
        // Soak seed 90164: an opened design turned landscape wrote its objects'
        // label places a last bit away from what the file holds.
        {"Seed90164", "seed 90164",
         {{Op::OpenOther, 9601, 4244, 9727}, {Op::Bind, 2778, 555, 3921}, {Op::Orientation, 1135, 3542, 3217},
          {Op::UndoAll, 5686, 4791, 4797}}},
        // Soak seed 90123: a product of fewer labels dropped the label shown,
        // which left undo steps naming objects of that label.
        {"Seed90123", "seed 90123",
         {{Op::Tool, 5247, 4873, 9320}, {Op::LabelPaste, 6406, 921, 7051}, {Op::Tool, 5898, 1909, 3809},
          {Op::SheetChange, 1676, 1335, 4010}, {Op::UndoAll, 2067, 3378, 6454}}},
        // Soak seed 90131: a move undone after a product change and 가로용지
        // came back a last bit away from its label place.
        {"Seed90131", "seed 90131",
         {{Op::Bind, 6760, 7944, 6135}, {Op::Drag, 8155, 4365, 4386}, {Op::Drag, 2052, 1933, 5156},
          {Op::Drag, 9057, 7841, 8198}, {Op::SheetChange, 7181, 4435, 9959}, {Op::Orientation, 3839, 4449, 2467},
          {Op::Undo, 476, 1021, 5692}}},
        // Soak seed 90264: pasted copies undone after a product change.
        {"Seed90264", "seed 90264",
         {{Op::Tool, 7549, 8570, 8371}, {Op::Copy, 1188, 303, 7494}, {Op::Paste, 4879, 8132, 3938},
          {Op::Print, 4835, 7709, 1844}, {Op::Paste, 3851, 5121, 209}, {Op::SheetChange, 7528, 2699, 9358},
          {Op::UndoAll, 6278, 9185, 4071}}},
        // Seed 5005: a rounded rectangle from the palette saved other bytes after a reopen.
        {"Seed5005", "seed 5005", {{Op::Tool, 6142, 4710, 8315}, {Op::Reopen, 1024, 3806, 8318}}},
        // Seeds 300544 and 500140: group, ungroup, group, reopen. A read
        // renumbers the groups from the page's highest id, so the stored id
        // 2 comes back as 1: the second save after a read must equal the first.
        {"Seed300544", "seed 300544",
         {{Op::Tool, 8002, 1965, 4799}, {Op::Bind, 7287, 1527, 1561}, {Op::SelectAll, 484, 253, 1603},
          {Op::Group, 4251, 5741, 5237}, {Op::Ungroup, 5633, 8159, 5345}, {Op::Group, 7048, 7397, 2153},
          {Op::Reopen, 9560, 9146, 2054}}},
        {"Seed500140", "seed 500140",
         {{Op::Bind, 9882, 4204, 4326}, {Op::Drag, 6954, 8122, 258}, {Op::Click, 1177, 4981, 5411},
          {Op::Group, 8040, 6167, 9465}, {Op::Ungroup, 5881, 4100, 544}, {Op::Group, 1411, 6047, 4976},
          {Op::Reopen, 3320, 8147, 7130}}},
        // Every road that opens a design (열기, a recent entry, a drop) with
        // unsaved work: a design cut short and a newer one answered No leave
        // it as it was; a newer one answered Yes and a whole one open.
        {"OpenRoads", "roads that open a design",
         {{Op::Tool, 0, 300, 200}, {Op::OpenRoad, 0, 0, 4}, {Op::OpenRoad, 1, 1, 0}, {Op::OpenRoad, 2, 0, 8},
          {Op::OpenRoad, 3, 0, 0}, {Op::OpenRoad, 4, 1, 0}, {Op::OpenRoad, 5, 1, 0}, {Op::OpenRoad, 0, 2, 0},
          {Op::Tool, 1, 400, 300}, {Op::OpenRoad, 1, 3, 0}, {Op::Tool, 2, 300, 300}, {Op::OpenRoad, 2, 2, 0},
          {Op::Tool, 0, 200, 200}, {Op::OpenRoad, 4, 2, 0}, {Op::Tool, 0, 250, 200}, {Op::OpenRoad, 5, 3, 0}}},
        // New from a bound landscape design, saved and not; New cancelled on
        // a bound design; a bound design whose data file moved, edited and saved.
        {"NewFromABoundLandscapeDesign", "new",
         {{Op::Bind, 6, 0, 0}, {Op::Orientation, 0, 0, 0}, {Op::Save, 0, 0, 0}, {Op::New, 0, 0, 0},
          {Op::Bind, 6, 0, 0}, {Op::Orientation, 0, 0, 0}, {Op::New, 1, 0, 0}}},
        // Seed 4: New after a tool left the selection commands of the old
        // page's selected object on.
        {"Seed4", "seed 4", {{Op::New, 6041, 1638, 3917}}},
        // Soak seed 700040: 가로용지 ticked in a product change left with 취소
        // stayed ticked, and the next New made a landscape design.
        {"Seed700040", "seed 700040", {{Op::SheetChange, 2101, 4555, 171}, {Op::New, 6704, 9249, 1825}}},
        // Soak seed 800191: a landscape design changed to a mixed product,
        // whose dialog greys its 가로용지 box, made the next New landscape.
        {"Seed800191", "seed 800191",
         {{Op::Orientation, 6174, 809, 7486}, {Op::SheetChange, 4468, 9537, 1801}, {Op::New, 5696, 4017, 6835}}},
        // Soak seed 800338: the same after a landscape design was opened.
        {"Seed800338", "seed 800338",
         {{Op::OpenRoad, 172, 9250, 6017}, {Op::SheetChange, 1156, 3452, 3776}, {Op::New, 5776, 8567, 7145}}},
        // Soak seed 820112: page 2 turned, page 3 added and shown upright:
        // the command showed page 3, so New kept the box of page 2's turn.
        {"Seed820112", "seed 820112",
         {{Op::PageAdd, 5994, 2039, 4752}, {Op::Orientation, 5418, 2035, 4219}, {Op::PageAdd, 858, 8665, 673},
          {Op::New, 550, 8419, 1730}}},
        // Soak seed 850158: the turned page deleted, its tick stayed in the
        // product dialog, and New made a landscape design from it.
        {"Seed850158", "seed 850158",
         {{Op::PageAdd, 2808, 5802, 1914}, {Op::Orientation, 2720, 4579, 4230}, {Op::PageDelete, 3769, 8591, 5022},
          {Op::New, 3572, 2434, 2599}}},
        {"NewCancelledOnABoundDesign", "new cancelled", {{Op::Bind, 6, 0, 0}, {Op::NewCancelled, 0, 0, 0}}},
        // A design under a ".dgn" name beside the user's design of its name:
        // opened and saved with 아니요 then 예; dropped on page 2 of three.
        {"OpenedBesideADesignOfItsName", "open beside",
         {{Op::Tool, 0, 300, 200}, {Op::OpenBeside, 0, 0, 0}, {Op::Tool, 1, 320, 220}, {Op::Save, 0, 0, 0},
          {Op::OpenBeside, 2, 1, 1}, {Op::Reopen, 0, 0, 0}}},
        {"DroppedOnPage2BesideADesignOfItsName", "drop beside",
         {{Op::Tool, 0, 300, 200}, {Op::PageAdd, 0, 0, 0}, {Op::PageAdd, 0, 0, 0}, {Op::PageSwitch, 1, 0, 0},
          {Op::Tool, 1, 320, 220}, {Op::OpenBeside, 1, 1, 0}, {Op::PageSwitch, 2, 0, 0}, {Op::OpenBeside, 3, 0, 2},
          {Op::Save, 0, 0, 0}, {Op::Reopen, 0, 0, 0}}},
        // Bound designs cut short, on each road, over unsaved and bound work.
        {"BoundDesignsCutShort", "bound cut",
         {{Op::Tool, 0, 300, 200}, {Op::OpenBoundCut, 0, 0, 3}, {Op::OpenBoundCut, 1, 37, 0},
          {Op::OpenBoundCut, 2, 59, 9}, {Op::Bind, 6, 0, 0}, {Op::OpenBoundCut, 0, 20, 4}, {Op::OpenBoundCut, 2, 45, 1}}},
        // A data wizard cancelled after a bound design whose data was not
        // found: the page's own data comes back, not the wizard's file.
        {"AWizardCancelledAfterABoundDesignWhoseDataMoved", "binding",
         {{Op::DropBound, 4192, 9789, 1623}, {Op::HandOverUnsaved, 7492, 1330, 464},
          {Op::WizardCancelled, 4693, 6683, 2716}}},
        // A cancelled data-link wizard gives the page its own product back.
        {"ALinkWizardCancelledOnADesignOfAnotherProduct", "saved state",
         {{Op::OpenRoad, 753, 8239, 281}, {Op::WizardCancelled, 2093, 2144, 8577}}},
        // 자료마법사 cancelled, then a new design: its edits are undone.
        {"UndoAfterACancelledDataWizard", "undo",
         {{Op::WizardCancelled, 4318, 7494, 9548}, {Op::Tool, 9615, 1738, 8711}, {Op::UndoAll, 8660, 8342, 95}}},
        {"ABoundDesignWhoseDataMoved", "data moved",
         {{Op::Bind, 6, 0, 0}, {Op::DataMoved, 0, 0, 0}, {Op::Tool, 0, 300, 200}, {Op::Save, 0, 0, 0},
          {Op::Reopen, 0, 0, 0}}},
        // Its data file there but unreadable: the window names no file.
        {"ABoundDesignWhoseDataIsDamaged", "data moved",
         {{Op::Bind, 6, 0, 0}, {Op::DataMoved, 1, 0, 0}, {Op::Tool, 0, 300, 200}, {Op::Save, 0, 0, 0},
          {Op::Reopen, 0, 0, 0}}},
        // A drag whose release went to another window, then a move with no
        // button or a click on empty page: a rectangle and a text go back
        // where they were and no outline stays.
        {"DragWithItsReleaseLost", "a drag whose release was lost",
         {{Op::Tool, 0, 300, 200}, {Op::DragInterrupted, 0, 40, 20}, {Op::Tool, 4, 500, 300},
          {Op::DragInterrupted, 1, 90, 31}, {Op::DragInterrupted, 0, 7, 8}}},
        // The data-link wizard's field step binds the page to the wizard's
        // file: cancelled after it, over a bound saved design and over an
        // unbound one, the page is bound and counts as saved as before.
        {"ALinkWizardCancelledAfterItsFieldStep", "binding",
         {{Op::Bind, 6, 0, 0}, {Op::Save, 0, 0, 0}, {Op::WizardCancelled, 1, 1, 4}, {Op::DataClose, 0, 0, 0},
          {Op::Tool, 0, 300, 200}, {Op::Save, 0, 0, 0}, {Op::WizardCancelled, 3, 0, 9}}},
        // Seed 6977794: the same over a new design that never had data: the
        // field step's data mode stayed on the page.
        {"Seed6977794", "seed 6977794", {{Op::WizardCancelled, 1983, 8048, 5354}}},
        // Seed 6955628: a data-link wizard cancelled over a saved design
        // whose data file was not found asked for its place again; the file
        // chosen there became the page's binding while the design still
        // counted as saved.
        {"Seed6955628", "seed 6955628",
         {{Op::DropBound, 6906, 2178, 6099}, {Op::Save, 5649, 324, 9587}, {Op::WizardCancelled, 7469, 8495, 6532}}},
        // Soak seed 11000423: a text on label 1, a rectangle placed on label
        // 4 and undone: label 4 kept its mark, the preview printed label 1's
        // design on the whole sheet, and the design read again printed one.
        {"Seed11000423", "seed 11000423",
         {{Op::Tool, 2125, 7143, 7121}, {Op::LabelClick, 6009, 5926, 7048}, {Op::Tool, 6951, 5134, 1591},
          {Op::UndoAll, 21, 7709, 8056}, {Op::Reopen, 2761, 9490, 4208}}},
        // The same taken back by delete and by cut, on label 19.
        {"AnObjectDeletedOffLabel19", "designed",
         {{Op::Tool, 4, 300, 200}, {Op::LabelClick, 18, 0, 0}, {Op::Tool, 0, 300, 200}, {Op::Delete, 0, 0, 0},
          {Op::Preview, 0, 0, 0}, {Op::Reopen, 0, 0, 0}}},
        {"AnObjectCutOffLabel19", "designed",
         {{Op::Tool, 4, 300, 200}, {Op::LabelClick, 18, 0, 0}, {Op::Tool, 0, 300, 200}, {Op::Cut, 0, 0, 0},
          {Op::LabelPaste, 18, 6, 0}, {Op::Print, 3, 0, 0}, {Op::Reopen, 0, 0, 0}}},
        // The preview's own change: a page with designs on labels 1 and 4
        // previewed turns to sheets and keeps it when label 4 is emptied;
        // the design read again prints under the unit it printed under.
        {"ThePreviewTurnsAPageOfDesignsPerLabelToSheets", "print unit",
         {{Op::Tool, 4, 300, 200}, {Op::LabelClick, 3, 0, 0}, {Op::Tool, 0, 300, 200}, {Op::Preview, 0, 0, 0},
          {Op::Delete, 0, 0, 0}, {Op::LabelClick, 0, 0, 0}, {Op::Preview, 0, 0, 0}, {Op::Reopen, 0, 0, 0}}},
        // Soak seed 12500008: 용지변경 to the product the design has, upright
        // as it is, counted as a change though a save writes the same bytes;
        // the same on a design just opened. Another product still counts.
        {"Seed12500008", "seed 12500008",
         {{Op::Save, 0, 0, 0}, {Op::SheetChange, 0, 0, 1}, {Op::SheetChange, 2, 0, 1}}},
        {"TheOpenedDesignsOwnProduct", "saved state",
         {{Op::OpenOther, 0, 0, 0}, {Op::SheetChange, 1, 0, 1}, {Op::Tool, 0, 300, 200}}},
        // Soak seed 12500043: a property dialog confirmed without a change.
        {"Seed12500043", "seed 12500043",
         {{Op::Tool, 0, 300, 200}, {Op::Save, 0, 0, 0}, {Op::Property, 1, 0, 0}, {Op::Property, 1, 350, 0}}},
        // An empty label pasted onto every label of this page and of every
        // page; the only object brought to front and sent to back.
        {"AnEmptyLabelPastedOnEveryLabel", "saved state",
         {{Op::PageAdd, 0, 0, 0}, {Op::Save, 0, 0, 0}, {Op::PasteAll, 0, 1, 0}, {Op::PasteAll, 0, 0, 0}}},
        // Soak seed 12500033: labels 1 and 3 designed, the empty label 5
        // shown and marked, label 1 Shift-dragged onto 2: the page followed
        // label 5 to label 3, showing it empty while it kept its design.
        {"Seed12500033", "seed 12500033",
         {{Op::Tool, 0, 300, 200}, {Op::LabelClick, 2, 0, 0}, {Op::Tool, 0, 300, 200}, {Op::LabelClick, 4, 0, 0},
          {Op::LabelMove, 4, 0, 1}}},
        {"TheOnlyObjectStacked", "saved state",
         {{Op::Tool, 0, 300, 200}, {Op::Save, 0, 0, 0}, {Op::Stack, 0, 0, 0}, {Op::Stack, 1, 0, 0}}},
        // A saved design's object moved and sized by key, dragged by its body
        // and by a handle, each there and back: the bytes a save writes are
        // those saved, and the design counts as saved again.
        {"HandMovesThereAndBackOnASavedDesign", "saved state",
         {{Op::Tool, 0, 300, 200}, {Op::Save, 0, 0, 0}, {Op::Key, 1, 0, 0}, {Op::Key, 0, 0, 0}, {Op::Key, 3, 1, 0},
          {Op::Key, 2, 1, 0}, {Op::Drag, 0, 70, 70}, {Op::Drag, 0, 50, 50}, {Op::Handle, 1, 49, 46},
          {Op::Handle, 1, 31, 34}, {Op::Key, 1, 0, 0}, {Op::Zoom, 0, 0, 0}, {Op::Key, 0, 0, 0}}},
        // Soak seed 12700000: a data text fitted to the label's size prints
        // its row from the label's top edge; the face's box of each word
        // began a hair above it, on the label above, where the session read
        // it. A word is on the label that holds its middle.
        {"Seed12700000", "seed 12700000",
         {{Op::Bind, 154, 8315, 3561}, {Op::Click, 1815, 603, 2851}, {Op::Align, 6269, 5793, 8063},
          {Op::PrintData, 348, 5000, 3769}}},
        // Soak seed 19000196: a page added to an opened design and deleted
        // again: the document is the file's again, and counts as saved.
        {"Seed19000196", "seed 19000196",
         {{Op::OpenRoad, 6522, 1506, 3720}, {Op::PageAdd, 2116, 6884, 1004}, {Op::PageDelete, 5809, 7904, 7929}}},
        // On a saved design of two objects: grouped and ungrouped, aligned and
        // undone, both stacked each way, and one moved by key, another label
        // shown and this one again, and moved back: after each step the
        // design counts as unsaved exactly when a save writes other bytes.
        {"RoadsThereAndBackOnASavedDesign", "saved state",
         {{Op::Tool, 0, 300, 200}, {Op::Tool, 1, 420, 260}, {Op::SelectAll, 0, 0, 0}, {Op::Save, 0, 0, 0},
          {Op::Group, 0, 0, 0}, {Op::Ungroup, 0, 0, 0}, {Op::SelectAll, 0, 0, 0}, {Op::Align, 0, 0, 0},
          {Op::Undo, 0, 0, 0}, {Op::SelectAll, 0, 0, 0}, {Op::Stack, 0, 0, 0}, {Op::Stack, 1, 0, 0},
          {Op::Key, 1, 0, 0}, {Op::LabelClick, 2, 0, 0}, {Op::LabelClick, 0, 0, 0}, {Op::SelectAll, 0, 0, 0},
          {Op::Key, 0, 0, 0}}},
        // Seed 17200115: 맨 앞으로 가져오기 on one of two objects alike to the
        // last byte, lying on each other, on a saved design: the order a save
        // writes is the same, and the design counts as saved.
        {"Seed17200115", "seed 17200115",
         {{Op::OpenOther, 2807, 6968, 9579}, {Op::Click, 5209, 7738, 4350}, {Op::Undo, 634, 60, 8526},
          {Op::Save, 8558, 6235, 3825}, {Op::Orientation, 2888, 1440, 3837}, {Op::LabelPaste, 2228, 266, 8442},
          {Op::UndoAll, 6567, 6430, 7905}, {Op::Undo, 9596, 3570, 2991}, {Op::UndoAll, 3656, 2189, 4702},
          {Op::Zoom, 5905, 8398, 2577}, {Op::Bind, 673, 7093, 7728}, {Op::Delete, 1287, 659, 1546},
          {Op::Drag, 5467, 8971, 3805}, {Op::Bind, 253, 2808, 497}, {Op::Undo, 4130, 3765, 7873},
          {Op::Undo, 7976, 6342, 1918}, {Op::Save, 896, 8174, 9695}, {Op::Stack, 2306, 1952, 7116}}},
        // Soak seed 12600068: the data manager's hand-over closes the data and
        // binds the design to the same data again; the bytes are those saved,
        // and the design counts as saved.
        {"Seed12600068", "seed 12600068",
         {{Op::Bind, 1480, 1130, 1433}, {Op::Reopen, 7152, 4224, 9554}, {Op::HandOverUnsaved, 2456, 489, 8416}}},
        // Soak seed 1026: a page added before a reopen and another after it,
        // the one read deleted: the pages a save writes are the file's, and
        // the design counts as saved whichever page was shown.
        {"Seed1026", "seed 1026",
         {{Op::PageAdd, 6874, 3364, 825}, {Op::Reopen, 5686, 3925, 2503}, {Op::PageAdd, 4803, 2668, 6714},
          {Op::PageSwitch, 4852, 8899, 6260}, {Op::PageDelete, 5162, 9618, 6396}}},
        // Soak seed 4720019: 외곽선 of the format bar on a field text of a
        // bound design opened again changed what a save writes, and the
        // design still counted as saved.
        {"Seed4720019", "soak seed 4720019",
         {{Op::Bind, 3023, 2504, 2824}, {Op::Reopen, 9618, 7011, 8089}, {Op::Format, 427, 4963, 5351}}},
        // Soak seed 4700065: 밑줄 on a barcode, then 취소: the undo left the
        // readable line underlined (seed 4700049: the same with a size typed).
        {"Seed4700065", "soak seed 4700065",
         {{Op::Tool, 7691, 5344, 9634}, {Op::Format, 510, 9257, 6322}, {Op::Undo, 1671, 1814, 6294}}},
        // The format bar on a saved design: 외곽선 on a text clicked first, and
        // each command that reaches a barcode's readable line (a face, each
        // road to a size, 굵게, 기울임, 밑줄), each after a save.
        {"OutlineOnASavedText", "the format bar on a saved design",
         {{Op::Tool, 4, 300, 200}, {Op::Save, 0, 0, 0}, {Op::Format, 7, 0, 1}}},
        {"TheFormatBarOnASavedBarcode", "the format bar on a saved design",
         {{Op::Tool, 5, 300, 200}, {Op::Save, 0, 0, 0}, {Op::Format, 0, 0, 0}, {Op::Save, 0, 0, 0},
          {Op::Format, 1, 3, 0}, {Op::Save, 0, 0, 0}, {Op::Format, 2, 4, 0}, {Op::Save, 0, 0, 0},
          {Op::Format, 3, 0, 0}, {Op::Save, 0, 0, 0}, {Op::Format, 4, 0, 0}, {Op::Save, 0, 0, 0},
          {Op::Format, 5, 0, 0}, {Op::Save, 0, 0, 0}, {Op::Format, 6, 0, 0}}},
};

class SessionFixedCase : public ::testing::TestWithParam<FixedCase> {};

TEST_P(SessionFixedCase, KeepsEveryRule)
{
    const FixedCase &c = GetParam();
    const session::Finding f = session::Run(c.steps, c.reach);
    EXPECT_FALSE(f.failed()) << c.found << ": step " << f.step << ", " << f.rule.toStdString() << ": "
                             << f.detail.toStdString();
}

INSTANTIATE_TEST_SUITE_P(SessionRandom, SessionFixedCase, ::testing::ValuesIn(kFixedCases),
                         [](const ::testing::TestParamInfo<FixedCase> &row) { return std::string(row.param.name); });

// The merge steps on a design bound to the address book: both ways of
// opening the file again, every member move, 현재자료 choosing every range,
// prints by data before and after a reopen, a failed save. The printouts are checked member by member.
TEST(SessionRandom, MergeStepsKeepEveryRuleOnABoundDesign)
{
    const session::Finding f = session::Run({{Op::Tool, 4, 300, 200},
                                             {Op::Bind, 6, 0, 0},
                                             {Op::Record, 2, 0, 0},
                                             {Op::Save, 0, 0, 0},
                                             {Op::PrintData, 0, 4, 2},
                                             {Op::Preview, 0, 0, 0},
                                             {Op::Print, 3, 0, 0},
                                             {Op::Record, 3, 0, 0},
                                             {Op::CurrentData, 2, 0, 0},
                                             {Op::Record, 3, 0, 0},
                                             {Op::Reopen, 0, 0, 0},
                                             {Op::CurrentData, 0, 0, 0},
                                             {Op::Save, 0, 0, 0},
                                             {Op::CurrentData, 3, 0, 0},
                                             {Op::PrintData, 0, 2, 3},
                                             {Op::Bind, 7 + 1, 0, 0},
                                             {Op::Record, 1, 0, 0},
                                             {Op::Bind, 2, 0, 0},
                                             {Op::SaveFailing, 0, 0, 0},
                                             {Op::PrintData, 0, 7, 1}});
    EXPECT_FALSE(f.failed()) << "step " << f.step << ", " << f.rule.toStdString() << ": " << f.detail.toStdString();
    EXPECT_EQ(f.printsByData, 6);
}

// Seed 5 on the fixed design page: a page switch leaves the commands of the
// other page's selection enabled (Properties with nothing selected).
TEST(SessionRandom, PageSwitchBringsTheCommandsInLineWithThatPagesSelection)
{
    const session::Finding f = session::Run(
        {{Op::PageAdd, 6161, 229, 5631}, {Op::Tool, 9649, 2753, 6317}, {Op::PageSwitch, 9430, 5660, 3772}});
    EXPECT_FALSE(f.failed()) << f.rule.toStdString() << ": " << f.detail.toStdString();
}

}  // namespace session_random_test
