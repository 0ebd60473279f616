/*
 * Runs the shared helpers of uCommon.h, and the string streaming of BinaryStream.h, against real
 * files, settings and local sockets. Message boxes go to a scripted runner that records each
 * request and supplies the answer, so no window waits for a user. The settings tests share one
 * store file, which their fixture removes before and after each test. The HTTP test talks to a
 * small server living in the same thread, and the version tests rely on the version string
 * compiled into this program further down.
 */
#include "BinaryStream.h"
#include "FileVersion.h"
#include "ModalRunner.h"
#include "Registry.h"
#include "test_support.h"
#include "uCommon.h"
#include "uDefine.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

namespace {
QString U(const char16_t *s) { return QString::fromUtf16(s); }
}

TEST(AnsiString, RecordBytesAndDamagedStreams)
{
    // A record is a four-byte little-endian byte count followed by the text in the Korean code
    // page. 가 takes two bytes there (B0 A1) and a takes one, so the count is 3, not 2; an empty
    // text is a zero count alone.
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    WriteAnsiString(buffer, U(u"가a"));
    WriteAnsiString(buffer, "");
    EXPECT_EQ(testsupport::Hex(buffer.data()), "03 00 00 00 B0 A1 61 00 00 00 00");
    buffer.seek(0);
    QString text;
    ReadAnsiString(buffer, text);
    EXPECT_EQ(text, U(u"가a"));
    // The variable still holds the first text, so this also shows that reading an empty record
    // clears it.
    ReadAnsiString(buffer, text);
    EXPECT_EQ(text, "");

    // The counts are signed: the second row claims 2147483647 bytes with one present, the third
    // claims -2. Each must end in StreamReadError instead of a short text.
    const char *damaged[] = {
        "03 00 00 00 B0 A1",       // truncated body
        "FF FF FF 7F 41",          // a count far beyond the stream
        "FE FF FF FF",             // negative count
        "03 00",                   // truncated count
    };
    for (const char *bytes : damaged) {
        QBuffer in;
        // QBuffer ignores setData once it is open, so the bytes go in first.
        in.setData(testsupport::FromHex(bytes));
        in.open(QIODevice::ReadOnly);
        EXPECT_THROW(ReadAnsiString(in, text), StreamReadError) << bytes;
    }
}

TEST(MessageBoxes, CaptionsButtonsAndAnswers)
{
    ScriptedModalRunner runner;
    // Declared after the runner, so the scope ends before the runner it refers to is destroyed.
    ScopedModalRunner scope(runner);
    MsgInfo("i");
    MsgWarning("w");
    MsgError(nullptr, "e");
    EXPECT_TRUE(MsgYesNo(nullptr, "q"));
    // A fatal check, because the lines below index into the list.
    ASSERT_EQ(runner.messages.size(), 4);
    EXPECT_EQ(runner.messages[0].caption, U(u"안내"));
    EXPECT_EQ(runner.messages[1].caption, U(u"주의"));
    EXPECT_EQ(runner.messages[2].caption, U(u"오류"));
    EXPECT_EQ(runner.messages[3].caption, U(u"질의"));
    EXPECT_EQ(runner.messages[3].buttons, TMsgButtons::YesNo);
    EXPECT_EQ(runner.messages[2].icon, TMsgIcon::Error);

    // The result is 1 for yes, 2 for no and 3 for cancel; a box closed without an answer (mrNone)
    // also counts as cancel.
    struct { int answer; int expected; } cases[] = {{mrYes, 1}, {mrNo, 2}, {mrCancel, 3}, {mrNone, 3}};
    for (const auto &c : cases) {
        // The handler refers to the loop's c, so it is valid only during this turn and must be
        // replaced before a later message is shown, as happens after the loop.
        runner.onMessage = [&](const MessageRequest &r) {
            EXPECT_EQ(r.buttons, TMsgButtons::YesNoCancel);
            return c.answer;
        };
        EXPECT_EQ(MsgYesNoCancel(nullptr, "q"), c.expected);
    }
    runner.onMessage = [](const MessageRequest &) { return static_cast<int>(mrNo); };
    EXPECT_FALSE(MsgYesNo(nullptr, "q"));
    EXPECT_FALSE(AskYesNo(nullptr, "q"));
}

// Gives each test an empty current-user store. Removing it beforehand as well clears what an
// interrupted run may have left, which would otherwise upset the test that expects no host to be
// configured.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override { QFile::remove(TRegistry::StorePath(TRootKey::HKEY_CURRENT_USER)); }
    void TearDown() override { QFile::remove(TRegistry::StorePath(TRootKey::HKEY_CURRENT_USER)); }
};

TEST_F(SettingsTest, BaseDirectoryUsesAnExistingFolderElseTheDocumentsFolder)
{
    QTemporaryDir tmp;
    {
        TRegistry reg;
        reg.OpenKey(ProgramRegKey, true);
        reg.WriteString("BaseDirectory", tmp.path()); // no trailing separator
    }
    // The separator is added to the returned path only; the stored value stays as it was written,
    // which the next block checks before pointing the setting at a folder that does not exist.
    EXPECT_EQ(GetBaseDirectory("Plakato8"), tmp.path() + "/");
    {
        TRegistry reg;
        reg.OpenKey(ProgramRegKey, false);
        EXPECT_EQ(reg.ReadString("BaseDirectory"), tmp.path()); // nothing written back
        reg.WriteString("BaseDirectory", tmp.path() + "/gone");
    }
    // With the stored folder gone, the result falls back to the documents folder, and this time
    // the fallback is written back to the setting.
    const QString expected = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + "/Lumitra/Plakato8/";
    EXPECT_EQ(GetBaseDirectory("Plakato8"), expected);
    TRegistry reg;
    reg.OpenKey(ProgramRegKey, false);
    EXPECT_EQ(reg.ReadString("BaseDirectory"), expected);
    EXPECT_EQ(GetBaseDirectory("Other"), "");
}

TEST_F(SettingsTest, InternetCheckProbesTheConfiguredHost)
{
    EXPECT_FALSE(IsInternetAvailable()); // no host configured
    QTcpServer server;
    // Port 0 lets the system choose a free port, which is then stored as the port to probe.
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    {
        TRegistry reg;
        reg.OpenKey(ProgramRegKey, true);
        reg.WriteString("UpdateHost", "127.0.0.1");
        reg.WriteInteger("UpdateHostPort", server.serverPort());
    }
    // The server has no handler and sends nothing: a connection that is accepted is enough for a
    // yes. Once the server is closed, the same settings give a no.
    EXPECT_TRUE(IsInternetAvailable());
    server.close();
    EXPECT_FALSE(IsInternetAvailable());
}

namespace {

// Answers every request with one fixed HTTP reply and keeps the last request.
class OneReplyServer : public QTcpServer {
public:
    // The whole response, status line and headers included; set it before the request is made.
    QByteArray reply;
    // Grows with each piece that arrives. Clear it between requests, or the earlier complete
    // request would satisfy the length check and the reply would go out before the new one has
    // been read.
    QByteArray lastRequest;
    OneReplyServer()
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            QTcpSocket *s = nextPendingConnection();
            connect(s, &QTcpSocket::readyRead, s, [this, s] {
                // A request may arrive in several pieces, so each signal appends and then tests
                // whether the headers and the full body are there.
                lastRequest += s->readAll();
                const int headerEnd = lastRequest.indexOf("\r\n\r\n");
                if (headerEnd < 0)
                    return;
                // Header names may come in any case, so the search is made on a lower-case copy;
                // positions match the original because the size is unchanged. The 15 skipped
                // afterwards is the length of the searched name with its colon.
                const int lenAt = lastRequest.toLower().indexOf("content-length:");
                const int len = lenAt < 0 ? 0 : lastRequest.mid(lenAt + 15, lastRequest.indexOf("\r\n", lenAt) - lenAt - 15).trimmed().toInt();
                if (lastRequest.size() < headerEnd + 4 + len)
                    return;
                s->write(reply);
                // Closes only after the pending reply bytes have been sent.
                s->disconnectFromHost();
            });
        });
    }
};

} // namespace

TEST(HttpPost, FormBodyAndReplyDecoding)
{
    // The server's handlers run in this thread, so they get their turn only because HttpPostForm
    // lets events be handled while it waits.
    OneReplyServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    const QString url = QStringLiteral("http://127.0.0.1:%1/post").arg(server.serverPort());
    const QByteArray koreanUtf8 = U(u"서울").toUtf8();
    server.reply = "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: "
                   + QByteArray::number(koreanUtf8.size()) + "\r\nConnection: close\r\n\r\n" + koreanUtf8;
    // Each field is followed by an ampersand, the last one too, and the line break inside a value
    // is sent as one space.
    EXPECT_EQ(HttpPostForm(url, {"a=1", "b=two\r\nlines"}), U(u"서울"));
    EXPECT_TRUE(server.lastRequest.endsWith("a=1&b=two lines&"));
    EXPECT_TRUE(server.lastRequest.contains("application/x-www-form-urlencoded"));

    server.lastRequest.clear();
    // The same two syllables as four EUC-KR bytes: the charset named in the header decides how the
    // body is decoded.
    server.reply = "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=euc-kr\r\nContent-Length: 4\r\n"
                   "Connection: close\r\n\r\n\xBC\xAD\xBF\xEF";
    EXPECT_EQ(HttpPostForm(url, {"q"}), U(u"서울"));

    server.lastRequest.clear();
    server.reply = "HTTP/1.1 404 Not Found\r\nContent-Length: 3\r\nConnection: close\r\n\r\nno!";
    // A reply with an error status gives an empty text, not its body, while a failed connection
    // throws, as checked below.
    EXPECT_EQ(HttpPostForm(url, {"q"}), "");

    // Taken before closing, since a server that no longer listens reports port 0.
    const quint16 port = server.serverPort();
    server.close();
    EXPECT_THROW(HttpPostForm(QStringLiteral("http://127.0.0.1:%1/").arg(port), {"q"}), std::runtime_error);
}

// This test program carries a version as the programs do.
PLAKATO_FILE_VERSION("8.0.0.7")

namespace {

// The marker a version follows, made as the test runs: this program's file
// carries it only in its own version.
QByteArray VersionMarked(const QByteArray &value)
{
    // The pieces are joined at run time; a single literal would put a second marker into the
    // program file. The break after the second \x01 is also needed because the F that follows is a
    // hex digit and would be read as part of the escape.
    return QByteArray("\x01PLKVER") + "INFO\x01" + "FileVersion=" + value;
}

} // namespace

// The running program reads its version in its own memory and gets what its
// file carries, whatever else its file holds and however it was built.
TEST(Files, TheRunningProgramsVersionIsTheOneItsFileCarries)
{
    EXPECT_EQ(ProgramFileVersionText(), "8.0.0.7");
    EXPECT_EQ(GetFileVersionText(QCoreApplication::applicationFilePath()), "8.0.0.7");
}

// A file may carry the marker more than once (a program holding it among its
// own texts, a copy of the string cut short): the version read is the first
// that is one.
TEST(Files, TheVersionIsTheFirstMarkedValueThatIsAVersion)
{
    const QByteArray longest(64, '9');
    // A value counts when it has 1 to 64 text characters and a closing \x01. Anything else is
    // passed over and the search goes on to the next marker; with none left the answer is
    // "unknown". The explicit length 3 in the no-text row keeps its zero byte, which would
    // otherwise end the string.
    const struct {
        const char *what;
        QByteArray bytes;
        QByteArray version;
    } cases[] = {
        {"one version", "ELF" + VersionMarked("8.0.0.3\x01") + " more", "8.0.0.3"},
        {"a marker with nothing after it first",
         VersionMarked(QByteArray()) + QByteArray(80, '\0') + VersionMarked("8.0.0.4\x01"), "8.0.0.4"},
        {"an empty value first", VersionMarked("\x01") + VersionMarked("8.0.0.5\x01"), "8.0.0.5"},
        {"a value that is no text first", VersionMarked(QByteArray("8\0\x01", 3)) + VersionMarked("8.0.0.6\x01"),
         "8.0.0.6"},
        {"a value too long first", VersionMarked(QByteArray(65, '9') + "\x01") + VersionMarked("8.0.0.8\x01"),
         "8.0.0.8"},
        {"the longest value", VersionMarked(longest + "\x01"), longest},
        {"an empty file", QByteArray(), "unknown"},
        {"a value that never ends", VersionMarked("8.0.0.3"), "unknown"},
        {"only a value too long", VersionMarked(QByteArray(65, '9') + "\x01"), "unknown"},
        {"only an empty value", VersionMarked("\x01"), "unknown"},
    };
    QTemporaryDir tmp;
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // A file of its own each: a file read before is not read again.
        const QString file = tmp.filePath(QStringLiteral("prog%1").arg(++n));
        ASSERT_TRUE(testsupport::WriteAll(file, c.bytes));
        EXPECT_EQ(GetFileVersionText(file).toLatin1(), c.version);
    }
}

TEST(Files, SizesCopiesVersionsAndUnzip)
{
    QTemporaryDir tmp;
    QFile f(tmp.filePath("a.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("12345");
    f.close();
    EXPECT_EQ(GetFileSizeByName(f.fileName()), 5);
    EXPECT_EQ(GetFileSizeByName(tmp.filePath("none")), -1);

    EXPECT_TRUE(ShellCopyFiles(f.fileName(), tmp.filePath("b.txt"), false));
    // b.txt exists by now, so with the last argument true the copy gets the free name "b (2).txt".
    EXPECT_TRUE(ShellCopyFiles(f.fileName(), tmp.filePath("b.txt"), true));
    EXPECT_TRUE(QFile::exists(tmp.filePath("b (2).txt")));
    EXPECT_FALSE(ShellCopyFiles(tmp.filePath("none"), tmp.filePath("c.txt"), false));

    EXPECT_EQ(GetFileVersionText(f.fileName()), "unknown");
    EXPECT_EQ(GetFileVersionText(tmp.filePath("none")), "unknown");

    EXPECT_FALSE(UnzipToTemp(tmp.path(), tmp.filePath("none.zip")));
    // Masked, so that other flags may be set without failing the check.
    EXPECT_EQ(GetWindowsVersionFlags() & wvNT, wvNT);
    EXPECT_TRUE(IsDesktopWindows());
    EXPECT_FALSE(IsWow64());
}

TEST(Files, SameFileThroughLinksAndForFilesNotYetMade)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    ASSERT_TRUE(QDir(tmp.path()).mkdir("real"));
    ASSERT_TRUE(QFile::link(tmp.filePath("real"), tmp.filePath("link")));
    QFile f(tmp.filePath("real/a.mdb"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();

    EXPECT_TRUE(SameFile(tmp.filePath("real/a.mdb"), tmp.filePath("link/a.mdb")));
    EXPECT_TRUE(SameFile(tmp.filePath("real/a.mdb"), tmp.filePath("real/../real/a.mdb")));
    // Neither path exists, so the match has to come from the folders, which the link makes one and
    // the same.
    EXPECT_TRUE(SameFile(tmp.filePath("real/new.mdb"), tmp.filePath("link/new.mdb"))); // not made yet
    EXPECT_FALSE(SameFile(tmp.filePath("real/a.mdb"), tmp.filePath("real/new.mdb")));
    // An empty name matches nothing, not even another empty name.
    EXPECT_FALSE(SameFile(QString(), QString()));
    EXPECT_FALSE(SameFile(tmp.filePath("real/a.mdb"), QString()));
}
