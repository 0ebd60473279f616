#include "ModalRunner.h"
#include "Registry.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <thread>

#include <sys/stat.h>

class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override { QFile::remove(TRegistry::StorePath(TRootKey::HKEY_CURRENT_USER)); }
    void TearDown() override { QFile::remove(TRegistry::StorePath(TRootKey::HKEY_CURRENT_USER)); }
};

TEST_F(RegistryTest, ValuesPersistAcrossInstancesUnderTheirKeyPath)
{
    {
        TRegistry reg;
        EXPECT_FALSE(reg.OpenKey("\\Software\\Lumitra\\Plakato8", false));
        ASSERT_TRUE(reg.OpenKey("\\Software\\Lumitra\\Plakato8", true));
        reg.WriteString("BaseDirectory", QString::fromUtf16(u"/home/사용자/라벨/"));
        reg.WriteInteger("MaxImageUndoLevel", 50);
        reg.WriteBool("ShowRuler", true);
        reg.WriteString("Path/With\\Separators", "x");
    }
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("Software\\Lumitra\\Plakato8", false));
    EXPECT_EQ(reg.ReadString("BaseDirectory"), QString::fromUtf16(u"/home/사용자/라벨/"));
    EXPECT_EQ(reg.ReadInteger("MaxImageUndoLevel"), 50);
    EXPECT_TRUE(reg.ReadBool("ShowRuler"));
    EXPECT_EQ(reg.ReadString("Path/With\\Separators"), "x");
    EXPECT_FALSE(reg.ValueExists("Missing"));
    EXPECT_EQ(reg.ReadInteger("Missing", 7), 7);
    EXPECT_TRUE(reg.GetValueNames().contains("Path/With\\Separators"));
    EXPECT_TRUE(reg.DeleteValue("ShowRuler"));
    EXPECT_FALSE(reg.ValueExists("ShowRuler"));

    // Another key keeps its own values.
    TRegistry other;
    ASSERT_TRUE(other.OpenKey("\\Software\\Lumitra\\Plakato7", true));
    EXPECT_FALSE(other.ValueExists("BaseDirectory"));
}

// A key made by one registry is there for another of the same store before
// the first has closed, and it reaches the file when the first closes.
TEST_F(RegistryTest, AKeyMadeIsSeenByOtherRegistriesAndWrittenOnClose)
{
    const QString path = TRegistry::StorePath(TRootKey::HKEY_CURRENT_USER);
    {
        TRegistry maker;
        ASSERT_TRUE(maker.OpenKey("\\Software\\Lumitra\\Fresh", true));
        TRegistry reader;
        EXPECT_TRUE(reader.KeyExists("\\Software\\Lumitra\\Fresh"));
        EXPECT_TRUE(reader.OpenKey("\\Software\\Lumitra\\Fresh", false));
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("Fresh")) << "the key reached the store's file";
}

// A key is there when anything lives under it: its own mark, a value, a
// sub-key, named in any case; a sibling whose name starts with it is not it.
TEST_F(RegistryTest, AKeyExistsByItsMarkItsValuesOrItsSubKeys)
{
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey("\\Software\\Lumitra\\Marked", true));
        ASSERT_TRUE(reg.OpenKey("\\Software\\Lumitra\\Parent\\Child", true));
        ASSERT_TRUE(reg.OpenKey("\\Software\\Lumitra\\Sibling2", true));
    }
    {
        // Values written straight into the store, as an earlier program left them.
        QSettings store(TRegistry::StorePath(TRootKey::HKEY_CURRENT_USER), QSettings::IniFormat);
        store.setValue("Software/Lumitra/Valued/Name", "x");
    }
    const struct {
        const char *key;
        bool exists;
    } cases[] = {
        {"\\Software\\Lumitra\\Marked", true},
        {"\\Software\\Lumitra\\Valued", true},
        {"\\Software\\Lumitra\\Parent", true},
        {"\\Software\\Lumitra\\Parent\\Child", true},
        {"\\software\\lumitra\\marked", true},
        {"\\SOFTWARE\\LUMITRA\\VALUED", true},
        {"\\Software\\Lumitra\\Sibling", false},
        {"\\Software\\Lumitra\\Mark", false},
        {"\\Software\\Lumitra\\Missing", false},
    };
    TRegistry reg;
    for (const auto &c : cases)
        EXPECT_EQ(reg.KeyExists(c.key), c.exists) << c.key;
}

// Writing back what the store holds leaves its file as it is (a rewrite
// replaces the file, and waits for the disk); a changed value is written.
TEST_F(RegistryTest, ValuesWrittenBackUnchangedLeaveTheFileAlone)
{
    const QString path = TRegistry::StorePath(TRootKey::HKEY_CURRENT_USER);
    const auto write = [](const QString &base) {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey("\\Software\\Lumitra\\Plakato8", true));
        reg.WriteString("BaseDirectory", base);
        reg.WriteInteger("MaxImageUndoLevel", 50);
        reg.WriteBool("ShowRuler", true);
        reg.WriteFloat("Offset", 0.25);
    };
    const auto inode = [&path] {
        struct stat st {};
        return ::stat(path.toLocal8Bit().constData(), &st) == 0 ? st.st_ino : ino_t(0);
    };
    write(QString::fromUtf16(u"/home/사용자/라벨/"));
    const ino_t first = inode();
    ASSERT_NE(first, ino_t(0));
    write(QString::fromUtf16(u"/home/사용자/라벨/"));
    EXPECT_EQ(inode(), first);
    write(QStringLiteral("/elsewhere/"));
    EXPECT_NE(inode(), first);
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("\\Software\\Lumitra\\Plakato8", false));
    EXPECT_EQ(reg.ReadString("BaseDirectory"), "/elsewhere/");
    EXPECT_EQ(reg.ReadInteger("MaxImageUndoLevel"), 50);
}

// Under a hold the registries of the thread share what they write, and the
// file is written when the last hold ends: not when a registry closes or a
// new one opens (which writes a store's file out otherwise), nor when the
// event loop turns.
TEST_F(RegistryTest, HeldValuesReachTheFileWhenTheLastHoldEnds)
{
    const QString path = TRegistry::StorePath(TRootKey::HKEY_CURRENT_USER);
    {
        TRegistryWriteHold outer;
        {
            TRegistryWriteHold inner;
            TRegistry maker;
            ASSERT_TRUE(maker.OpenKey("\\Software\\Lumitra\\Plakato8", true));
            maker.WriteString("BaseDirectory", "/held/");
            maker.WriteString("Gone", "x");
            maker.CloseKey();
        }
        TRegistry reader;
        ASSERT_TRUE(reader.OpenKey("\\Software\\Lumitra\\Plakato8", false));
        EXPECT_EQ(reader.ReadString("BaseDirectory"), "/held/");
        EXPECT_TRUE(reader.DeleteValue("Gone"));
        reader.WriteInteger("MaxImageUndoLevel", 50);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        EXPECT_FALSE(QFile::exists(path)) << "written before the hold ended";
    }
    const auto read = [&path] { return testsupport::ReadAll(path); };
    const QByteArray text = read();
    EXPECT_TRUE(text.contains("BaseDirectory=/held/")) << text.constData();
    EXPECT_TRUE(text.contains("MaxImageUndoLevel=50")) << text.constData();
    EXPECT_FALSE(text.contains("Gone")) << text.constData();

    // Without a hold a registry writes its file as it closes.
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey("\\Software\\Lumitra\\Plakato8", false));
        reg.WriteString("BaseDirectory", "/free/");
    }
    EXPECT_TRUE(read().contains("BaseDirectory=/free/"));
}

// A hold keeps back its own thread's writes only.
TEST_F(RegistryTest, AHoldLeavesOtherThreadsWriting)
{
    const QString path = TRegistry::StorePath(TRootKey::HKEY_CURRENT_USER);
    TRegistryWriteHold hold;
    std::thread([] {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey("\\Software\\Lumitra\\Worker", true));
        reg.WriteString("Value", "w");
    }).join();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("Value=w"));
}

TEST_F(RegistryTest, ReadOnlyKeyRefusesWrites)
{
    {
        TRegistry reg;
        reg.OpenKey("\\Software\\Lumitra\\Plakato8", true);
        reg.WriteString("A", "1");
    }
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKeyReadOnly("\\Software\\Lumitra\\Plakato8"));
    reg.WriteString("A", "2");
    EXPECT_EQ(reg.ReadString("A"), "1");
}

TEST(ModalSeam, ScriptedRunnerAnswersAndRecords)
{
    ScriptedModalRunner runner;
    ScopedModalRunner scope(runner);
    runner.onMessage = [](const MessageRequest &) { return static_cast<int>(mrNo); };
    EXPECT_EQ(ShowMessageBox(nullptr, "text", QString::fromUtf16(u"확인"), TMsgButtons::YesNo, TMsgIcon::Question), mrNo);
    ASSERT_EQ(runner.messages.size(), 1);
    EXPECT_EQ(runner.messages[0].caption, QString::fromUtf16(u"확인"));
    EXPECT_EQ(ButtonText(mrYes), QString::fromUtf16(u"예"));
    EXPECT_EQ(ButtonText(mrNo), QString::fromUtf16(u"아니요"));
    EXPECT_EQ(ButtonText(mrCancel), QString::fromUtf16(u"취소"));
    EXPECT_EQ(ButtonText(mrOk), QString::fromUtf16(u"확인"));
}
