// The main window's picture commands on a real Tfrm_Main: a dropped picture
// file, the image editor and the one-shot turns and flips on the selected
// picture, and the clip-art tool without a connection.
#include "ImageEditCommands.h"
#include "ModalRunner.h"
#include "UEditImage.h"
#include "XQDImage.h"
#include "XQDesigner.h"
#include "app_test_helpers.h"
#include "frm_Main.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QDropEvent>
#include <QMimeData>
#include <QPainter>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

class PictureCommandsTest : public ::testing::Test {
protected:
    ScopedTestHome home;
    ScriptedModalRunner runner;
    ScopedModalRunner scope{runner};
};

QString MarkedPng(const QString &folder)
{
    QImage img(120, 80, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter(&img).fillRect(0, 0, 10, 10, Qt::red);
    const QString path = folder + "/marked.png";
    img.save(path, "PNG");
    return path;
}

TXQImage *OnlyPicture(TXQDesigner *d)
{
    TXQImage *found = nullptr;
    for (TXQGraphic *o : d->Objects())
        if (auto *img = dynamic_cast<TXQImage *>(o))
            found = img;
    return found;
}

} // namespace

TEST_F(PictureCommandsTest, ADroppedPictureIsPlacedAndTheImageCommandsAct)
{
    Tfrm_Main w;
    TXQDesigner *d = w.CurrentDesigner();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->ClipArtDir().endsWith("Lumitra/Plakato8/ClipArt/"));
    const QString file = MarkedPng(home.path());
    // Without a document a drop is refused.
    d->OnDropFiles(d, file);
    ASSERT_EQ(runner.messages.size(), 1);
    EXPECT_EQ(runner.messages[0].text, QStringLiteral("작업중인 디자인이 없습니다.  먼저 용지를 선택하세요."));
    EXPECT_EQ(OnlyPicture(d), nullptr);
    runner.messages.clear();
    w.Doc().NameDocument(QStringLiteral("/tmp/x.dgf"));
    w.SetFileMenuEnabled();
    // What the page's drop hands on: the dropped file's whole name.
    ASSERT_TRUE(d->OnDropFiles);
    d->OnDropFiles(d, file);
    TXQImage *img = OnlyPicture(d);
    EXPECT_TRUE(runner.messages.isEmpty());
    ASSERT_NE(img, nullptr) << "the drop placed a picture";
    EXPECT_EQ(img->Picture().Width(), 120);
    EXPECT_EQ(d->SelectedObjects().size(), 1);

    // A quarter turn through the command: the picture and the box turn.
    const int bw = img->Width(), bh = img->Height();
    w.Action("Image90CWCmd")->trigger();
    EXPECT_EQ(img->Picture().Width(), 80);
    EXPECT_EQ(img->Picture().Height(), 120);
    EXPECT_EQ(img->Width(), bh);
    EXPECT_EQ(img->Height(), bw);
    const QImage turned = img->Picture().Image();
    EXPECT_GT(qRed(turned.pixel(75, 5)), 200) << "the top-left mark went to the top right";
    w.Action("ImageVFlipCmd")->trigger();
    EXPECT_GT(qRed(img->Picture().Image().pixel(75, 114)), 200);

    // The edit command opens the editor on it.
    bool opened = false;
    runner.onDialog = [&](QDialog &dialog) {
        auto *editor = dynamic_cast<TfrmEditImage *>(&dialog);
        opened = editor != nullptr;
        return QDialog::Rejected;
    };
    w.Action("ImageEditCmd")->trigger();
    EXPECT_TRUE(opened);
}

TEST_F(PictureCommandsTest, TheClipArtToolWantsAConnection)
{
    Tfrm_Main w;
    TXQDesigner *d = w.CurrentDesigner();
    const int before = static_cast<int>(d->Objects().size());
    // The insert commands are offered with a document.
    w.Doc().NameDocument(QStringLiteral("/tmp/x.dgf"));
    w.SetFileMenuEnabled();
    w.Action("XQClipArtCmd")->trigger();
    ASSERT_FALSE(runner.messages.isEmpty());
    EXPECT_EQ(runner.messages.last().text, QString::fromUtf8("인터넷 연결 후 사용해주세요."));
    EXPECT_EQ(runner.messages.last().caption, QString::fromUtf8("확인"));
    EXPECT_EQ(static_cast<int>(d->Objects().size()), before);
    EXPECT_NE(d->DrawObjectType(), otClipArtN);
}

// When the run's own temporary folder could not be made (an unusable system
// temporary folder), the image commands hand pictures through a folder of
// this run's own: never the configured folder itself nor a name another user
// could know and make first. It goes with the window.
TEST_F(PictureCommandsTest, WithoutTheRunFolderPicturesPassThroughAPrivateOne)
{
    // A file where the temporary folder should be: no folder can be made in it.
    const QString notAFolder = home.path() + "/not-a-folder";
    {
        QFile f(notAFolder);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QByteArray oldTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(notAFolder));
    auto w = std::make_unique<Tfrm_Main>();
    if (oldTmp.isEmpty())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", oldTmp);
    ASSERT_TRUE(w->XQTempDir().isEmpty()) << "the run's folder was made after all";
    TXQDesigner *d = w->CurrentDesigner();
    w->Doc().NameDocument(QStringLiteral("/tmp/x.dgf"));
    w->SetFileMenuEnabled();
    d->OnDropFiles(d, MarkedPng(home.path()));
    ASSERT_NE(OnlyPicture(d), nullptr);

    QStringList folders;
    runner.onDialog = [&](QDialog &dialog) {
        if (auto *editor = dynamic_cast<TfrmEditImage *>(&dialog))
            folders << QFileInfo(editor->mstrImgOriPath).absolutePath();
        return QDialog::Rejected;
    };
    w->Action("ImageEditCmd")->trigger();
    w->Action("ImageEditCmd")->trigger();
    ASSERT_EQ(folders.size(), 2);
    EXPECT_EQ(folders[0], folders[1]); // one a run
    const QString configured = QDir(w->Settings.XQTempDir).absolutePath();
    const QFileInfo folder(folders[0]);
    EXPECT_NE(folder.absoluteFilePath(), configured);
    EXPECT_NE(folder.absoluteFilePath(), QDir::tempPath() + "/Plakato8-" + qEnvironmentVariable("USER"));
    EXPECT_EQ(folder.absolutePath(), configured);
    EXPECT_TRUE(folder.fileName().startsWith("Plakato8-image-")) << folder.fileName().toStdString();
    EXPECT_EQ(folder.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                                      | QFile::WriteOther | QFile::ExeOther),
              QFile::Permissions());
    // A turn goes through the same folder and still turns the picture.
    w->Action("Image90CWCmd")->trigger();
    EXPECT_EQ(OnlyPicture(d)->Picture().Width(), 80);
    EXPECT_TRUE(runner.messages.isEmpty());
    w.reset();
    EXPECT_FALSE(QFileInfo::exists(folders[0]));
}
