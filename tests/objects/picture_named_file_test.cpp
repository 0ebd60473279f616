// Pictures read by name (one chosen for a picture object, one chosen in its
// dialog, one taken into the editor) are taken only when they are regular
// files within the picture bound: a FIFO named like a picture is never waited
// on, a link to /dev/zero never read without end.
#include "ModalRunner.h"
#include "UEditImage.h"
#include "UImageInfo.h"
#include "XQDImage.h"
#include "named_files.h"
#include "objects_test_helpers.h"
#include "picture_test_helpers.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

using testsupport::FifoWaitEnder;
using testsupport::MakeNamed;
using testsupport::MakeSparse;
using testsupport::NamedKind;

namespace {

const QString kNotAFile = testsupport::kNotARegularFile;
const QString kTooLarge = QStringLiteral("파일이 256MB를 넘어 열 수 없습니다.");

} // namespace

// Every road, for every kind of name: a regular picture (or a link to one) is
// taken; the others are refused at once, the picture held stays, and where
// the road tells the user, the message says why after the file's name.
TEST(PictureNamedFile, OnlyARegularPictureWithinTheBoundIsTaken)
{
    const QByteArray png = Encode(HalfRedHalfBlue(40, 20), "PNG");
    const struct {
        const char *name;
        std::function<bool(const QString &)> make;
        QString why; // empty: taken
    } kinds[] = {
        {"plain.png", [&](const QString &p) { return MakeNamed(NamedKind::Regular, p, png); }, {}},
        {"link.png", [&](const QString &p) { return MakeNamed(NamedKind::LinkToRegular, p, png); }, {}},
        {"pipe.bmp", [](const QString &p) { return MakeNamed(NamedKind::Fifo, p); }, kNotAFile},
        {"zero.png", [](const QString &p) { return MakeNamed(NamedKind::LinkToDevZero, p); }, kNotAFile},
        {"folder.jpg", [](const QString &p) { return MakeNamed(NamedKind::Folder, p); }, kNotAFile},
        {"past.png", [&](const QString &p) { return MakeSparse(p, png, TXQPicture::kMaxFileBytes + 1); },
         kTooLarge},
    };
    FakeSurface page;
    QTemporaryDir temp;
    // Each road starts holding a small JPEG, loads the name, and held gives
    // the picture it holds afterwards.
    struct Road {
        const char *label;
        std::function<void()> start;
        std::function<bool(const QString &)> load;
        std::function<QByteArray()> held;
        bool tells;
    };
    auto object = MakeKind<TXQImage>(otImage, page);
    TfrmImageInfo dialog;
    TfrmEditImage editor(temp.path());
    TXQPicture small;
    small.Assign(pcJpeg, Encode(HalfRedHalfBlue(8, 8), "JPEG"));
    const Road roads[] = {
        {"picture object", [&] { object->SetPicture(small); },
         [&](const QString &p) { return object->LoadPictureFile(p); }, [&] { return object->Picture().Bytes(); },
         true},
        {"picture dialog",
         [&] {
             dialog.Preview = small;
             dialog.OpenPictureFile.clear();
         },
         [&](const QString &p) {
             dialog.ChooseFile = [p] { return p; };
             dialog.btChangeImageClick();
             return dialog.OpenPictureFile == p;
         },
         [&] { return dialog.Preview.Bytes(); }, true},
        {"picture editor", [&] { editor.SetPicture(HalfRedHalfBlue(8, 8)); }, [&](const QString &p) { return editor.LoadFromFile(p); },
         [&] { return Encode(editor.Picture(), "PNG"); }, false},
    };
    ScriptedModalRunner runner;
    ScopedModalRunner scope(runner);
    QTemporaryDir dir;
    for (const Road &road : roads) {
        for (const auto &k : kinds) {
            SCOPED_TRACE(std::string(road.label) + " / " + k.name);
            const QString path = dir.filePath(QString::fromLatin1(k.name));
            ASSERT_TRUE(k.make(path));
            road.start();
            const QByteArray held = road.held();
            runner.messages.clear();
            bool taken = false;
            {
                const FifoWaitEnder ender(path);
                taken = road.load(path);
            }
            if (k.why.isEmpty()) {
                EXPECT_TRUE(taken);
                EXPECT_TRUE(runner.messages.empty());
                EXPECT_NE(road.held(), held);
            } else {
                EXPECT_FALSE(taken);
                EXPECT_EQ(road.held(), held);
                if (road.tells) {
                    ASSERT_EQ(runner.messages.size(), 1u);
                    EXPECT_EQ(runner.messages[0].text, QStringLiteral("그림 파일을 읽을 수 없습니다.\n%1\n%2")
                                                           .arg(QDir::toNativeSeparators(path), k.why));
                }
            }
            QFile::remove(path);
            QFile::remove(path + QStringLiteral(".target"));
            QDir(path).removeRecursively();
        }
    }
}
