#include "designer_test_helpers.h"

#include "ModalRunner.h"
#include "XQDImage.h"

#include <QBuffer>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString WritePng(const QTemporaryDir &dir, const QString &name, int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::red);
    const QString path = dir.filePath(name);
    img.save(path, "PNG");
    return path;
}

} // namespace

// A dropped picture file becomes a selected picture object at the drop point,
// at the default size refitted to the picture's proportions.
TEST(DesignerPicture, InsertImageFilePlacesThePicture)
{
    QTemporaryDir dir;
    const QString path = WritePng(dir, "drop.png", 200, 100);
    TXQDesigner page;
    page.SetModified(false);
    TXQGraphic *obj = page.InsertImageFile(path, 1, 30, 40, -1, -1);
    ASSERT_NE(obj, nullptr);
    auto *img = dynamic_cast<TXQImage *>(obj);
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->ImageAlign(), 1);
    EXPECT_EQ(img->Picture().Width(), 200);
    EXPECT_EQ(img->Left(), 30);
    EXPECT_EQ(img->Top(), 40);
    const int side = page.Unit2Pixel(50);
    EXPECT_EQ(img->Width(), side);
    EXPECT_EQ(img->Height(), side * 100 / 200);
    EXPECT_TRUE(img->Visible());
    EXPECT_EQ(page.ObjectCount(), 1);
    EXPECT_TRUE(page.Modified());

    // Stretched at the size given.
    TXQGraphic *stretched = page.InsertImageFile(path, 2, -1, -1, 20, 20);
    ASSERT_NE(stretched, nullptr);
    EXPECT_EQ(stretched->Left(), 10);
    EXPECT_EQ(stretched->Width(), page.Unit2Pixel(20));
    EXPECT_EQ(stretched->Height(), page.Unit2Pixel(20));
}

TEST(DesignerPicture, UnreadableFilePlacesNothing)
{
    QTemporaryDir dir;
    QFile bad(dir.filePath("bad.jpg"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("\xff\xd8\xff not really");
    bad.close();
    TXQDesigner page;
    ScriptedModalRunner runner;
    ScopedModalRunner scope(runner);
    EXPECT_EQ(page.InsertImageFile(bad.fileName(), 1, 10, 10, -1, -1), nullptr);
    EXPECT_EQ(page.InsertImageFile(dir.filePath("none.png"), 1, 10, 10, -1, -1), nullptr);
    EXPECT_EQ(page.ObjectCount(), 0);
    EXPECT_EQ(runner.messages.size(), 2);
}

// The picture drawing tool asks for a file; cancelling it places nothing.
TEST(DesignerPicture, DrawingToolAsksForTheFile)
{
    QTemporaryDir dir;
    const QString path = WritePng(dir, "tool.png", 100, 100);
    TXQDesigner page;
    ScriptedModalRunner runner;
    ScopedModalRunner scope(runner);
    runner.onDialog = [&](QDialog &d) {
        if (auto *fd = qobject_cast<QFileDialog *>(&d))
            fd->selectFile(path);
        return int(QDialog::Accepted);
    };
    TXQGraphic *obj = page.AddObject(otImage, TRect(20, 20, 120, 60));
    ASSERT_NE(obj, nullptr);
    EXPECT_EQ(obj->Width(), 40); // a square picture in a 100 x 40 drag
    EXPECT_EQ(obj->Height(), 40);
    runner.onDialog = [](QDialog &) { return int(QDialog::Rejected); };
    EXPECT_EQ(page.AddObject(otImage, TRect(20, 20, 120, 60)), nullptr);
    EXPECT_EQ(page.ObjectCount(), 1);
}
