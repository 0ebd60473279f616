/*
 * Drives the picture properties dialog without a user. A scripted runner hands each dialog that
 * ShowPropertyEditor opens to the test's lambda, which works the controls and returns the accept
 * or reject code. What the lambda sees goes into locals, and the expectations are checked after
 * the editor has returned, mainly on the picture object. The file dialog behind the change button
 * reaches the same lambda, so a cast to QFileDialog tells the two apart. The last test builds the
 * dialog directly and needs no runner.
 */
#include "ModalRunner.h"
#include "UImageInfo.h"
#include "XQDImage.h"
#include "objects_test_helpers.h"
#include "picture_test_helpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace {

// The entries of s run in the order 8-bit, scale, colour, speed, progressive. The box set last is
// 80 x 40 like the picture, so the proportional rule has nothing to trim.
std::unique_ptr<TXQImage> JpegObject(FakeSurface &page, bool progressive, TJpegSettings s = {})
{
    auto img = MakeKind<TXQImage>(otImage, page);
    TXQPicture p;
    p.Assign(pcJpeg, Encode(HalfRedHalfBlue(80, 40), "JPEG", progressive), s);
    img->SetPicture(p);
    img->SetObjectBounds(TRect(10, 10, 90, 50));
    return img;
}

bool JpegTabVisible(const TfrmImageInfo &d)
{
    // Asks the tab control, not the page: Qt hides the page widget of an unselected tab even while
    // the tab itself is shown.
    return d.PageControl->isTabVisible(d.PageControl->indexOf(d.tsJPEG));
}

} // namespace

TEST(PictureDialog, JpegSettingsShownAndStoredOnOk)
{
    FakeSurface page;
    auto img = JpegObject(page, true, {0, 2, 0, 1, 1});
    ScriptedModalRunner runner;
    ScopedModalRunner scope(runner);
    QString caption;
    bool tab = false, progressiveEnabled = false;
    int shownScale = -1, shownAlign = -1;
    runner.onDialog = [&](QDialog &d) {
        auto &dlg = static_cast<TfrmImageInfo &>(d);
        caption = dlg.windowTitle();
        tab = JpegTabVisible(dlg);
        progressiveEnabled = dlg.cbProgressive->isEnabled();
        shownScale = dlg.cbScale->currentIndex();
        shownAlign = dlg.AlignIndex();
        // The shown values are read before this point, since the changes from here on would
        // overwrite them.
        dlg.cbScale->setCurrentIndex(1);
        dlg.cbColorSpace->setCurrentIndex(1);
        dlg.cbProgressive->setChecked(false);
        dlg.SetAlignIndex(2);
        return int(QDialog::Accepted);
    };
    EXPECT_TRUE(img->ShowPropertyEditor(2));
    EXPECT_EQ(caption, "이미지 등록정보");
    EXPECT_TRUE(tab);
    EXPECT_TRUE(progressiveEnabled);
    EXPECT_EQ(shownScale, 2);
    EXPECT_EQ(shownAlign, 1);
    // From {0, 2, 0, 1, 1}, scale goes 2 to 1, colour 0 to 1 and progressive 1 to 0, and the two
    // untouched entries keep 0 and 1.
    EXPECT_EQ(img->Picture().JpegSettings(), (TJpegSettings{0, 1, 1, 1, 0}));
    EXPECT_EQ(img->ImageAlign(), TXQImage::iaStretch);
    EXPECT_EQ(img->Picture().Width(), 40); // decoded at half scale now
    // This pixel lies in the red half, so equal red and blue mean that the grey setting took
    // effect.
    const QRgb c = img->Picture().Image().pixel(5, 10);
    EXPECT_EQ(qRed(c), qBlue(c));
    EXPECT_TRUE(page.modified);

    // A baseline JPEG cannot be shown progressively.
    auto baseline = JpegObject(page, false);
    // progressiveEnabled is still true from the first dialog, so a false below can only come from
    // this one.
    runner.onDialog = [&](QDialog &d) {
        progressiveEnabled = static_cast<TfrmImageInfo &>(d).cbProgressive->isEnabled();
        return int(QDialog::Rejected);
    };
    baseline->ShowPropertyEditor(2);
    EXPECT_FALSE(progressiveEnabled);
}

TEST(PictureDialog, ChangingToPngHidesTheJpegPage)
{
    QTemporaryDir dir;
    // 30 x 60 is upright while the object's box is 80 x 40, so a missing refit would show.
    const QByteArray png = Encode(HalfRedHalfBlue(30, 60), "PNG");
    const QString path = WriteFile(dir, "new.png", png);
    FakeSurface page;
    auto img = JpegObject(page, false, {1, 1, 1, 1, 0});
    ScriptedModalRunner runner;
    ScopedModalRunner scope(runner);
    bool tabAfter = true;
    runner.onDialog = [&](QDialog &d) {
        if (auto *fd = qobject_cast<QFileDialog *>(&d)) {
            // click() below opens this file dialog through the same runner, so the lambda is
            // entered again before click() returns.
            fd->selectFile(path);
            return int(QDialog::Accepted);
        }
        auto &dlg = static_cast<TfrmImageInfo &>(d);
        dlg.btChangeImage->click();
        tabAfter = JpegTabVisible(dlg);
        return int(QDialog::Accepted);
    };
    EXPECT_TRUE(img->ShowPropertyEditor(3));
    EXPECT_FALSE(tabAfter);
    EXPECT_EQ(img->Picture().Kind(), pcPng);
    EXPECT_EQ(img->Picture().Bytes(), png);
    EXPECT_EQ(img->Picture().JpegSettings(), TJpegSettings{});
    EXPECT_EQ(img->strSrcName, path);
    EXPECT_EQ(img->Width() * 2, img->Height()); // refitted to the new picture
}

TEST(PictureDialog, CancelAndUnreadableFilesChangeNothing)
{
    QTemporaryDir dir;
    // The PNG signature is whole and only what follows is junk, so a look at the leading bytes
    // alone would accept the file.
    const QString bad = WriteFile(dir, "bad.png", "\x89PNG\r\n\x1a\n broken");
    FakeSurface page;
    auto img = JpegObject(page, false);
    const QByteArray before = img->Picture().Bytes();
    const TRect box = img->BoundsRect();
    ScriptedModalRunner runner;
    ScopedModalRunner scope(runner);
    bool tabAfter = false;
    runner.onDialog = [&](QDialog &d) {
        if (auto *fd = qobject_cast<QFileDialog *>(&d)) {
            fd->selectFile(bad);
            return int(QDialog::Accepted);
        }
        auto &dlg = static_cast<TfrmImageInfo &>(d);
        dlg.btChangeImage->click();
        tabAfter = JpegTabVisible(dlg);
        // A change that the rejected dialog has to throw away, as the object must still be
        // iaProportional afterwards.
        dlg.SetAlignIndex(0);
        return int(QDialog::Rejected);
    };
    EXPECT_FALSE(img->ShowPropertyEditor(3));
    // With 2 the result is true even though the dialog is rejected, so it does not say whether
    // anything was stored.
    EXPECT_TRUE(img->ShowPropertyEditor(2));
    EXPECT_TRUE(tabAfter); // the preview kept its JPEG
    EXPECT_EQ(runner.messages.size(), 2); // one per unreadable choice
    EXPECT_EQ(img->Picture().Bytes(), before);
    EXPECT_EQ(img->ImageAlign(), TXQImage::iaProportional);
    EXPECT_EQ(img->BoundsRect(), box);
    EXPECT_TRUE(img->strSrcName.isEmpty());
}

TEST(PictureDialog, PreviewFollowsTheRule)
{
    FakeSurface page;
    auto img = JpegObject(page, false);
    TfrmImageInfo dlg;
    dlg.Preview = img->Picture();
    // Preview has to be set first, as the controls are loaded from it.
    dlg.LoadJpegControls();
    dlg.SetAlignIndex(1);
    dlg.rgAlignClick();
    // 80 x 40 into the 240 x 240 panel: 240 x 120, less 12 each way.
    EXPECT_EQ(dlg.Image->geometry(), QRect(6, 6, 228, 108));
    dlg.SetAlignIndex(2);
    dlg.rgAlignClick();
    EXPECT_EQ(dlg.Image->size(), dlg.ImagePanel->size());
    dlg.SetAlignIndex(1);
    dlg.rgAlignClick();
    dlg.show();
    const QImage shot = dlg.grab().toImage();
    shot.save(QStringLiteral("/tmp/picture_dialog.png"));
    EXPECT_FALSE(shot.isNull());
}
