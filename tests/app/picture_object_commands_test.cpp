// The picture commands of the main window on selected picture objects: turns
// of every selected picture with the page marked once, mirrors of the first,
// saving the stored picture with the overwrite question, and the Image menu.
#include "ModalRunner.h"
#include "XQDImage.h"
#include "XQDLabel.h"
#include "XQDesigner.h"
#include "XQEditService.h"
#include "app_test_helpers.h"
#include "frm_Main.h"
#include "label_sheet_helpers.h"

#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <QMenu>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// The members are built in this order and torn down in reverse: scope takes a reference to runner,
// so runner has to be declared before it. The window is a local of each test body, so it is gone
// before any of the three.
class PictureObjectCommandsTest : public ::testing::Test {
protected:
    ScopedTestHome home;
    ScriptedModalRunner runner;
    ScopedModalRunner scope{runner};
};

// 200 x 100 white with a red square at the top left.
QString MarkedPicture(const QString &folder, const QString &name)
{
    QImage img(200, 100, QImage::Format_RGB32);
    img.fill(Qt::white);
    // The unnamed painter ends with this statement, so nothing is still painting on the image when
    // it is saved.
    QPainter(&img).fillRect(0, 0, 10, 10, Qt::red);
    const QString path = folder + "/" + name;
    img.save(path, "PNG");
    return path;
}

// Gives null when the inserted object is not a picture, so callers assert the result. The box of
// 10,10 to 210,110 is 200 x 100, the pixel size of the marked file, so box and pixels can be
// checked with the same numbers after a turn.
TXQImage *Insert(TXQDesigner *d, const QString &file)
{
    auto *img = dynamic_cast<TXQImage *>(d->InsertImageFile(file, 2, 10, 10, -1, -1));
    if (img) {
        img->SetObjectBounds(TRect(10, 10, 210, 110));
        d->UpdateSelectedObject(img);
    }
    return img;
}

// White is also high in red, so green and blue must be low as well for the mark to be told from
// the background.
bool Red(QRgb c)
{
    return qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60;
}

} // namespace

TEST_F(PictureObjectCommandsTest, TurnsEverySelectedPictureAndMarksThePageOnce)
{
    Tfrm_Main w;
    w.Doc().NameDocument(QStringLiteral("/tmp/x.dgf"));
    w.SetFileMenuEnabled();
    TXQDesigner *d = w.CurrentDesigner();
    // A product, so a save stores the pictures.
    d->PutSheet(labeltest::A4Labels3x7(), 1);
    TXQImage *a = Insert(d, MarkedPicture(home.path(), "a.png"));
    TXQImage *b = Insert(d, MarkedPicture(home.path(), "b.png"));
    ASSERT_TRUE(a && b);
    // The selection is rebuilt by hand to fix its order: a comes first, which the mirror check at
    // the end relies on.
    d->UnselectAll();
    d->AddSelectedObject(a);
    d->AddSelectedObject(b);
    ASSERT_EQ(a->Left(), 10);
    ASSERT_EQ(a->Width(), 200);
    ASSERT_EQ(a->Height(), 100);

    int marks = 0;
    // The handler already in place is kept and still called, so the counter is added to its work
    // and does not replace it.
    const auto old = d->ChangeModified;
    d->ChangeModified = [&marks, old](TXQDesigner *s) {
        ++marks;
        old(s);
    };
    const size_t steps = d->Edits().UndoList().size();
    // Clears what the inserts left, so that Modified() below can only come from the turn. The
    // counter is zeroed afterwards, in case clearing the flag reaches the handler too.
    d->SetModified(false);
    marks = 0;
    EXPECT_TRUE(w.Action("Image90CWCmd")->isEnabled());
    w.Action("Image90CWCmd")->trigger();
    EXPECT_EQ(marks, 1);
    EXPECT_TRUE(d->Modified());
    EXPECT_EQ(d->Edits().UndoList().size(), steps) << "no undo step for pictures";
    for (TXQImage *img : {a, b}) {
        EXPECT_EQ(img->Left(), 10);
        EXPECT_EQ(img->Top(), 10);
        EXPECT_EQ(img->Width(), 100);
        EXPECT_EQ(img->Height(), 200);
        // A clockwise quarter turn takes pixel (x, y) of the 200 x 100 picture to (99 - y, x). The
        // mark at 0..9 by 0..9 lands on x 90..99, y 0..9, so (95, 5) is inside it and (5, 5) is
        // white.
        const QImage p = img->Picture().Image();
        ASSERT_EQ(p.size(), QSize(100, 200));
        EXPECT_TRUE(Red(p.pixel(95, 5))) << "the mark went to the top right";
        EXPECT_FALSE(Red(p.pixel(5, 5)));
    }

    // A mirror changes the first selected object only.
    marks = 0;
    w.Action("ImageHFlipCmd")->trigger();
    EXPECT_EQ(marks, 1);
    // The mirror takes x to 99 - x, bringing a's mark back to x 0..9, while b keeps its mark on
    // the right.
    EXPECT_TRUE(Red(a->Picture().Image().pixel(5, 5)));
    EXPECT_TRUE(Red(b->Picture().Image().pixel(95, 5)));
    EXPECT_EQ(a->Width(), 100);
}

TEST_F(PictureObjectCommandsTest, SaveAsksBeforeOverwritingAndWritesTheStoredBytes)
{
    Tfrm_Main w;
    w.Doc().NameDocument(QStringLiteral("/tmp/x.dgf"));
    w.SetFileMenuEnabled();
    TXQDesigner *d = w.CurrentDesigner();
    TXQImage *img = Insert(d, MarkedPicture(home.path(), "a.png"));
    ASSERT_NE(img, nullptr);
    const QString target = home.path() + "/out.png";
    {
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old bytes");
    }
    QStringList filters;
    // Both returns are cast to int so that the lambda has one return type. The script stays set
    // for the second save, which therefore picks the same target again.
    runner.onDialog = [&](QDialog &dlg) {
        auto *fd = qobject_cast<QFileDialog *>(&dlg);
        if (!fd)
            return int(QDialog::Rejected);
        filters = fd->nameFilters();
        fd->selectFile(target);
        return int(QDialog::Accepted);
    };
    runner.onMessage = [](const MessageRequest &) { return int(mrNo); };
    w.Action("ImageSaveFileCmd")->trigger();
    ASSERT_EQ(runner.messages.size(), 1);
    EXPECT_EQ(runner.messages[0].text,
              QStringLiteral("이미 'out.png' 파일이 있습니다.  기존 파일을 이 파일로 바꾸시겠습니까?"));
    EXPECT_EQ(filters, QStringList{"Portable Network Graphics (*.png)"});
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("old bytes"));
    // The same QFile is opened again after the second save, and open fails on a file that is still
    // open.
    f.close();

    // Yes writes the picture as it is stored.
    runner.onMessage = [](const MessageRequest &) { return int(mrYes); };
    w.Action("ImageSaveFileCmd")->trigger();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), img->Picture().Bytes());
}

TEST_F(PictureObjectCommandsTest, TheImageMenuFollowsTheFirstSelectedItem)
{
    Tfrm_Main w;
    w.Doc().NameDocument(QStringLiteral("/tmp/x.dgf"));
    w.SetFileMenuEnabled();
    TXQDesigner *d = w.CurrentDesigner();
    TXQImage *img = Insert(d, MarkedPicture(home.path(), "a.png"));
    TXQGraphic *label = d->AddObject(otLabel, TRect(10, 150, 100, 180));
    ASSERT_TRUE(img && label);
    QMenu *menu = w.findChild<QMenu *>("mnuImage");
    ASSERT_NE(menu, nullptr);
    d->UnselectAll();
    // The picture is selected too, but second, so the commands stay disabled because of the label
    // in front of it.
    d->AddSelectedObject(label);
    d->AddSelectedObject(img);
    // The menu is not really opened; sending its signal runs what is connected to it, and the
    // action states are read after that.
    emit menu->aboutToShow();
    EXPECT_FALSE(w.Action("ImageSaveFileCmd")->isEnabled());
    EXPECT_FALSE(w.Action("mnuS_ImgUC")->isEnabled());
    d->UnselectAll();
    d->AddSelectedObject(img);
    emit menu->aboutToShow();
    EXPECT_TRUE(w.Action("ImageSaveFileCmd")->isEnabled());
    EXPECT_TRUE(w.Action("mnuS_ImgUC")->isEnabled());
}
