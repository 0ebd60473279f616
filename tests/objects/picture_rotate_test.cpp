// Turning a picture object, and the start folders of the clip-art kinds'
// file dialogs.
#include "ModalRunner.h"
#include "XQDImage.h"
#include "objects_test_helpers.h"
#include "picture_test_helpers.h"

#include <QFileDialog>
#include <gtest/gtest.h>

namespace {

class FolderSurface : public FakeSurface {
public:
    QString ClipArtDir() const override { return clipArt; }
    QString CClipArtDir() const override { return calendar; }
    QString clipArt, calendar;
};

} // namespace

TEST(PictureRotate, AQuarterTurnSwapsPictureAndBox)
{
    FakeSurface page;
    auto img = MakeKind<TXQImage>(otImage, page);
    TXQPicture p;
    // The picture is twice as wide as it is high, so a turn that kept its size would show up in
    // the width and height checks.
    p.Assign(pcPng, Encode(HalfRedHalfBlue(200, 100), "PNG"));
    img->SetPicture(p);
    img->SetImageAlign(TXQImage::iaStretch);
    img->SetObjectBounds(TRect(10, 10, 110, 60));
    // Read before the turn, because Rotate swaps the box in place and the old sizes are gone
    // afterwards.
    const int w = img->Width(), h = img->Height();
    img->Rotate(90);
    EXPECT_EQ(img->Picture().Kind(), pcBitmap);
    EXPECT_EQ(img->Picture().Width(), 100);
    EXPECT_EQ(img->Picture().Height(), 200);
    EXPECT_EQ(img->Width(), h);
    EXPECT_EQ(img->Height(), w);
    EXPECT_TRUE(page.modified);
    EXPECT_GE(page.labelImages, 1);
    // Counter-clockwise: the red left half ends at the bottom.
    const QImage turned = img->Picture().Image();
    // In the turned 100x200 picture, y = 20 lies in the top half, which was the blue right half,
    // and y = 180 lies in what was the red left half.
    EXPECT_GT(qBlue(turned.pixel(50, 20)), 200);
    EXPECT_GT(qRed(turned.pixel(50, 180)), 200);
    // Low blue rules out a white or blank pixel, which would also pass the red check.
    EXPECT_LT(qBlue(turned.pixel(50, 180)), 60);
}

TEST(PictureRotate, ClipArtKindsOpenTheirFileDialogInTheirFolder)
{
    FolderSurface page;
    page.clipArt = QDir::tempPath() + "/clip-a";
    page.calendar = QDir::tempPath() + "/clip-c";
    QDir().mkpath(page.clipArt);
    QDir().mkpath(page.calendar);
    ScriptedModalRunner runner;
    ScopedModalRunner scope(runner);
    QString folder;
    // Notes where a file dialog would start, then cancels it, which is why ShowPropertyEditor is
    // expected to return false below.
    runner.onDialog = [&](QDialog &d) {
        if (auto *f = dynamic_cast<QFileDialog *>(&d))
            folder = f->directory().absolutePath();
        return QDialog::Rejected;
    };
    const struct {
        TObjectType kind;
        QString want;
    } cases[] = {{otClipArt, page.clipArt}, {otCalClipArt, page.calendar}};
    for (const auto &c : cases) {
        // Without this, a second kind that opened no file dialog would be compared with the first
        // kind's folder.
        folder.clear();
        auto img = MakeKind<TXQImage>(c.kind, page);
        EXPECT_FALSE(img->ShowPropertyEditor(1));
        EXPECT_EQ(folder, QDir(c.want).absolutePath()) << c.kind;
    }
}
