/*
 * Checks how the program's settings are read at start and written back at close, against a store
 * in a temporary home. Most tests put raw texts under the settings key, run one read and compare
 * both the returned state and the store, because reading also writes defaults and repairs. A
 * stored value therefore has to be in place before the read. The rest covers the close write-back,
 * the update mark in an ini file, the documents marker and the list of recent designs.
 */
#include "MainSettings.h"
#include "Registry.h"
#include "app_test_helpers.h"
#include "settings_store_helpers.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSettings>
#include <QTextStream>

namespace {

using storetest::Raw;
using storetest::Store;
using storetest::kKey;

// Fixed surroundings from which expected values derive: documentsDir "/home/u/Documents/" gives
// the 7Dir default "/home/u/Documents/Lumitra/Plakato8/", buildText becomes InstallBuild and
// mnPGUpdate becomes PGUpdate.
TSettingsEnvironment Env()
{
    TSettingsEnvironment env;
    env.programDir = "/opt/plakato/";
    env.documentsDir = "/home/u/Documents/";
    env.buildText = "8.0.0.1";
    env.mnPGUpdate = 1;
    return env;
}

// Starts from a blank state and a new key object on each call, so whatever a second call returns
// came from the store or the defaults and not from the call before.
TMainSettings ReadAll(const TSettingsEnvironment &env = Env())
{
    TMainSettings s;
    TRegistry reg;
    ReadProgramSettings(reg, env, s);
    return s;
}

class MainSettingsTest : public ::testing::Test {
protected:
    // Gives each test a store of its own. Tests that loop over cases declare a further one inside
    // the loop, so that no case sees what the last one stored.
    ScopedTestHome home;
};

} // namespace

TEST_F(MainSettingsTest, FreshUserGetsEveryStartValueWithItsDefault)
{
    // The returned state is dropped; this test looks only at what the read left in the store.
    ReadAll();
    // name, stored text: booleans as 0/1, floats as their shortest exact text.
    const std::vector<std::pair<QString, QString>> expected = {
        {"InstallBuild", "8.0.0.1"},
        {"HomePath", "/opt/plakato/"},
        {"ShowBasicToolbar", "1"}, {"ShowFontToolbar", "1"}, {"ShowLeftToolbar", "1"}, {"ShowStatusline", "1"},
        {"ShowRuler", "1"}, {"ShowDataWindow", "1"}, {"ShowEditWindow", "1"}, {"ShowImageWindow", "1"},
        {"ShowLeftWindow", "1"}, {"ShowTipWindow", "1"}, {"ShowMOVNoticeWindow", "1"},
        {"ShowSelectSheetWindow", "1"},
        {"ActivePrinter", "Printer1"}, {"Printer1", "Printer 1"}, {"Printer1_LeftMargin", "0"},
        {"Printer1_TopMargin", "0"}, {"Printer2", "Printer 2"}, {"Printer2_LeftMargin", "0"},
        {"Printer2_TopMargin", "0"},
        {"ShowWizard", "1"}, {"ClippingEnabled", "0"}, {"ClippingInner", "0"}, {"ClippingOuter", "0"},
        {"ClippingScreenEnabled", "1"}, {"ImagePrintMode", "1"},
        {"LabelOutline_Width", "0.10000000000000001"}, {"LabelOutline_Color", "12632256"},
        {"MaxUndoLevel", "100"}, {"MaxImageUndoLevel", "50"},
        {"ShowTextBorder", "1"}, {"TextBorderColor", "11776947"}, {"TextBorderLength", "4"},
        {"DefaultSheetComp", ""}, {"DefaultSheetType", ""}, {"DefaultSheetCode", ""},
        {"KTInformInterval", "1"}, {"KTInformLastDate", "0"},
        {"DefaultAddressPath", QString::fromUtf16(u"내 문서/Lumitra/AppData/Address")},
        {"DefaultDataPath", QString::fromUtf16(u"내 문서/Lumitra/AppData/Data")},
        {"DefaultDesignPath", QString::fromUtf16(u"내 문서/Lumitra/AppData/Design")},
        {"FirstExecute", "1"}, {"FirstPrint", "1"}, {"PGUpdate", "1"},
        {"7Dir", "/home/u/Documents/Lumitra/Plakato8/"},
        {"7HelpDir", "/home/u/Documents/Lumitra/Plakato8/Help/"},
        {"7TempDir", "/home/u/Documents/Lumitra/Plakato8/Temp/"},
        {"7ImageDir", "/home/u/Documents/Lumitra/Plakato8/Image/"},
        {"7TemplateDir", "/home/u/Documents/Lumitra/Plakato8/Template/"},
        {"BaseDirectory", "/home/u/Documents/Lumitra/Plakato8/"},
        {"D7PGAutoUpdate", "1"},
    };
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(kKey, false));
    // Names are compared as whole sorted lists, so a setting that is written but not expected
    // fails as surely as one that is missing.
    QStringList names = reg.GetValueNames();
    names.sort();
    QStringList want;
    for (const auto &[name, text] : expected) {
        want << name;
        EXPECT_EQ(Raw(name), text) << name.toStdString();
    }
    want.sort();
    EXPECT_EQ(names, want); // DriveNameChk among nothing else
    // No default is written for this one, so "not stored" remains a state of its own; the path
    // repair test covers it.
    EXPECT_FALSE(reg.ValueExists("DriveNameChk"));
}

TEST_F(MainSettingsTest, StoredValuesAreKeptAndReadIntoTheWindowState)
{
    // Each text differs from the default of its setting, so a read that ignored the store would
    // show.
    Store("ShowFontToolbar", "0");
    Store("MaxUndoLevel", "7");
    Store("LabelOutline_Width", "0.25");
    Store("TextBorderColor", "255");
    Store("7TempDir", "/tmp/p8/");
    const TMainSettings s = ReadAll();
    EXPECT_FALSE(s.ShowFontToolbar);
    EXPECT_TRUE(s.ShowBasicToolbar);
    EXPECT_EQ(s.MaxUndoLevel, 7);
    // 0.25 is exact in binary, so comparing for equality is sound here.
    EXPECT_EQ(s.LabelOutlineWidth, 0.25L);
    EXPECT_EQ(s.TextBorderColor, 255);
    EXPECT_EQ(s.XQTempDir, "/tmp/p8/");
    EXPECT_EQ(Raw("MaxUndoLevel"), "7");
    // Not stored beforehand: a setting beside the stored ones still gets its default.
    EXPECT_EQ(s.mnMaxImageUndoLevel, 50);
}

TEST_F(MainSettingsTest, AValueOfAnotherKindReadsAsMissingAndGetsItsDefault)
{
    // Texts that don't parse as the kind their setting needs. The default replaces them in the
    // store as well, so "many" is gone after one read and 100 stands in its place.
    Store("MaxUndoLevel", "many");
    Store("ShowRuler", "perhaps");
    Store("Printer1_LeftMargin", "left");
    const TMainSettings s = ReadAll();
    EXPECT_EQ(s.MaxUndoLevel, 100);
    EXPECT_EQ(Raw("MaxUndoLevel"), "100");
    EXPECT_TRUE(s.ShowRuler);
    EXPECT_EQ(Raw("ShowRuler"), "1");
    EXPECT_EQ(s.XQPrinter1_LeftMargin, 0.0L);
    EXPECT_EQ(Raw("Printer1_LeftMargin"), "0");
}

TEST_F(MainSettingsTest, PathRepairFollowsDriveNameChk)
{
    struct Case {
        const char *driveNameChk; // nullptr: not stored
        QString expected7Dir, expectedHome;
    };
    // A missing switch and "0" act alike: paths are repaired and HomePath is replaced by the
    // program folder. With "1" every path stays as stored, doubled slashes included.
    const Case cases[] = {
        {nullptr, "/data//x/", "/opt/plakato/"},
        {"0", "/data//x/", "/opt/plakato/"},
        {"1", "/data////x/", "/my//home/"},
    };
    for (const Case &c : cases) {
        ScopedTestHome own;
        if (c.driveNameChk)
            Store("DriveNameChk", c.driveNameChk);
        // Four slashes are two pairs and each pair becomes one slash, so "/data////x/" turns into
        // "/data//x/" and not "/data/x/".
        Store("7Dir", "/data////x/");
        // The outer spaces matter: the repair also trims, giving "/d/data", while the keep setting
        // leaves both the spaces and the double slash.
        Store("DefaultDataPath", " /d//data ");
        Store("HomePath", "/my//home/");
        const TMainSettings s = ReadAll();
        const bool keep = c.driveNameChk && QString(c.driveNameChk) == "1";
        EXPECT_EQ(s.DriveNameChk, keep);
        // One pass collapses each pair once, as the stored value is fixed once a start.
        EXPECT_EQ(s.XQ7Dir, c.expected7Dir);
        EXPECT_EQ(Raw("7Dir"), c.expected7Dir);
        EXPECT_EQ(s.XQDataDir, keep ? " /d//data " : "/d/data");
        EXPECT_EQ(s.XQDataDir2, s.XQDataDir);
        EXPECT_EQ(Raw("HomePath"), c.expectedHome);
        // BaseDirectory took the data folder as stored and is repaired with it.
        EXPECT_EQ(s.XQBaseDir, keep ? QString() : c.expected7Dir);
    }
}

TEST_F(MainSettingsTest, ActivePrinterChoosesPageZeroOffsetsByExactName)
{
    struct Case {
        const char *active;
        long double left, top;
    };
    // Only the exact text "Printer1" selects the first pair of margins. "printer1" differs in case
    // and so falls to the second pair, 3.5 and 4.5.
    const Case cases[] = {{"Printer1", 1.5L, 2.5L}, {"printer1", 3.5L, 4.5L}, {"Printer2", 3.5L, 4.5L}};
    for (const Case &c : cases) {
        ScopedTestHome own;
        Store("ActivePrinter", c.active);
        Store("Printer1_LeftMargin", "1.5");
        Store("Printer1_TopMargin", "2.5");
        Store("Printer2_LeftMargin", "3.5");
        Store("Printer2_TopMargin", "4.5");
        const TMainSettings s = ReadAll();
        EXPECT_EQ(s.Page0LeftMargin(), c.left) << c.active;
        EXPECT_EQ(s.Page0TopMargin(), c.top) << c.active;
    }
}

TEST_F(MainSettingsTest, PartialDefaultSheetIsClearedInMemoryOnly)
{
    // Company and type without a code make an incomplete sheet. Memory drops all of it, but the
    // stored parts stay, so adding the code below brings the whole sheet back.
    Store("DefaultSheetComp", "Lumitra");
    Store("DefaultSheetType", "A4");
    TMainSettings s = ReadAll();
    EXPECT_TRUE(s.mstrDefaultSheetComp.isEmpty());
    EXPECT_TRUE(s.mstrDefaultSheetType.isEmpty());
    EXPECT_EQ(Raw("DefaultSheetComp"), "Lumitra");
    Store("DefaultSheetCode", "LS-3100");
    s = ReadAll();
    EXPECT_EQ(s.mstrDefaultSheetComp, "Lumitra");
    EXPECT_EQ(s.mstrDefaultSheetCode, "LS-3100");
}

TEST_F(MainSettingsTest, BaseDirectoryDefaultsToTheDataFolderAsStored)
{
    // With no BaseDirectory stored, its default follows the 7Dir found in the store, not the one
    // derived from the documents folder.
    Store("7Dir", "/srv/plakato/");
    ReadAll();
    EXPECT_EQ(Raw("BaseDirectory"), "/srv/plakato/");
}

TEST_F(MainSettingsTest, CloseWriteBackIsExactlyTheViewSwitchesAndFirstExecute)
{
    {
        // Written to an empty store without a read before it, so the names found afterwards come
        // from the write-back alone.
        TRegistry reg;
        TCloseViewState v;
        v.ShowFontToolbar = false;
        v.ShowRuler = false;
        v.ShowSelectSheetWindow = false;
        WriteCloseSettings(reg, v);
    }
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(kKey, false));
    QStringList names = reg.GetValueNames();
    names.sort();
    // ShowLeftToolbar is among the start values but not here: closing does not write it.
    QStringList want = {"ShowBasicToolbar", "ShowFontToolbar", "ShowStatusline", "ShowRuler", "ShowDataWindow",
                        "ShowEditWindow", "ShowImageWindow", "ShowLeftWindow", "ShowTipWindow",
                        "ShowSelectSheetWindow", "ShowMOVNoticeWindow", "FirstExecute"};
    want.sort();
    EXPECT_EQ(names, want);
    EXPECT_EQ(Raw("ShowFontToolbar"), "0");
    EXPECT_EQ(Raw("ShowRuler"), "0");
    EXPECT_EQ(Raw("ShowSelectSheetWindow"), "0");
    EXPECT_EQ(Raw("ShowBasicToolbar"), "1");
    // The start default is 1, so a stored 2 marks that the program has been closed once.
    EXPECT_EQ(Raw("FirstExecute"), "2");
}

TEST_F(MainSettingsTest, VersionIniGivesTwoOnlyForOK)
{
    // Spaces around the value are ignored, but its case and the section name count: "ok" or
    // another section gives 1, the same as no file.
    const struct {
        const char *text;
        int expected;
    } cases[] = {
        {"[DGNF_ENV]\nPG_UPDATE=OK\n", 2},
        {"[DGNF_ENV]\nPG_UPDATE=  OK  \n", 2},
        {"[DGNF_ENV]\nPG_UPDATE=ok\n", 1},
        {"[DGNF_ENV]\nPG_UPDATE=NO\n", 1},
        {"[OTHER]\nPG_UPDATE=OK\n", 1},
    };
    for (const auto &c : cases) {
        ScopedTestHome own;
        const QString path = own.path() + "/Plakato_Ver.ini";
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.text);
        f.close();
        EXPECT_EQ(ReadPGUpdate(path), c.expected) << c.text;
    }
    EXPECT_EQ(ReadPGUpdate(home.path() + "/missing.ini"), 1);
    EXPECT_EQ(ReadPGUpdate(QString()), 1);

    // The result of the ini check reaches the store through the environment, so a 2 there has to
    // arrive as PGUpdate.
    TSettingsEnvironment env = Env();
    env.mnPGUpdate = 2;
    ReadAll(env);
    EXPECT_EQ(Raw("PGUpdate"), "2");
}

TEST_F(MainSettingsTest, DocumentsMarkerResolvesInEitherSpelling)
{
    const QString docs = "/home/u/Documents/";
    EXPECT_EQ(ResolveDocumentsMarker(QString::fromUtf16(u"내 문서/Lumitra/AppData/Data"), docs),
              "/home/u/Documents/Lumitra/AppData/Data");
    // Backslashes become slashes along with the marker. The documents folder already ends in a
    // slash, and the result must not double it.
    EXPECT_EQ(ResolveDocumentsMarker(QString::fromUtf16(u"내 문서\\Lumitra\\AppData\\Data"), docs),
              "/home/u/Documents/Lumitra/AppData/Data");
    // A path without the marker comes back unchanged.
    EXPECT_EQ(ResolveDocumentsMarker("/srv/data", docs), "/srv/data");
}

TEST_F(MainSettingsTest, RecentDesignFilesAreOneListOfFifteen)
{
    TRecentDesignFiles list;
    EXPECT_FALSE(list.Clear()); // clearing an empty list does nothing
    // Twenty entries, newest first: 19 down to 5 remain and 0 to 4 drop off the end.
    for (int i = 0; i < 20; ++i)
        list.Add(QStringLiteral("/d/%1.dgf").arg(i));
    ASSERT_EQ(list.Items().size(), 15);
    EXPECT_EQ(list.Items().first(), "/d/19.dgf");
    // Number 10 is still listed, so adding it again moves it to the front and the length stays 15.
    list.Add("/d/10.dgf");
    EXPECT_EQ(list.Items().first(), "/d/10.dgf");
    EXPECT_EQ(list.Items().count("/d/10.dgf"), 1);
    {
        TRegistry reg;
        list.Save(reg, kKey);
    }
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(kKey + "\\DesignFiles", false));
        // Entries are numbered from the newest, so fifteen of them fill Item_0 to Item_14.
        EXPECT_EQ(reg.ReadString("Item_0"), "/d/10.dgf");
        EXPECT_TRUE(reg.ValueExists("Item_14"));
        EXPECT_FALSE(reg.ValueExists("Item_15"));
    }
    TRecentDesignFiles loaded;
    {
        TRegistry reg;
        loaded.Load(reg, kKey);
    }
    EXPECT_EQ(loaded.Items(), list.Items());
    // A shorter list saved later leaves no stale entries behind.
    TRecentDesignFiles shorter;
    shorter.Add("/d/only.dgf");
    {
        TRegistry reg;
        shorter.Save(reg, kKey);
        // loaded still holds fifteen entries here, so this also shows that Load replaces the list
        // and does not append to it.
        loaded.Load(reg, kKey);
    }
    EXPECT_EQ(loaded.Items(), QStringList{"/d/only.dgf"});
    // Clear reports whether there was anything to remove: true here, false for the empty list at
    // the top.
    EXPECT_TRUE(loaded.Clear());
    EXPECT_TRUE(loaded.IsEmpty());
}
