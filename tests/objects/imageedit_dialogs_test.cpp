// The rotate, resize, colour and effects dialogs of the image editor, driven
// through their controls, and screenshots of each for looking at.
#include "EditDialogs.h"
#include "ImageView.h"
#include "ModalRunner.h"
#include "UEditImage.h"
#include "imageedit_test_helpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QKeyEvent>
#include <QPainter>
#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace {

// All pixels are equal, so a test can read one of them, such as (1, 1), and take it as the answer
// for the whole picture.
QImage Solid(QRgb c, int w = 8, int h = 8)
{
    QImage i(w, h, QImage::Format_RGB32);
    i.fill(c);
    return i;
}

// Typed key by key, so the box's validator has its say.
void Type(QLineEdit *e, const QString &text)
{
    // The old text goes first and the new one arrives a character at a time, so whatever listens
    // to the box sees the emptied text and each partial number before the final one.
    e->selectAll();
    e->del();
    for (const QChar ch : text) {
        // The key code is 0 because QLineEdit inserts the event's text, not its key. sendEvent
        // delivers before it returns, so the event can live on the stack.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(e, &press);
    }
}

void Shot(QWidget &w, const QString &name)
{
    // The events are processed before the grab so that layout and anything queued by showing have
    // taken effect. The picture goes to the system's temporary folder, not to a QTemporaryDir, so
    // it outlives the test. The result of save is not checked, so a failed screenshot does not
    // fail a test.
    w.show();
    QApplication::processEvents();
    w.grab().save(QDir::tempPath() + "/plakato-imageedit-" + name + ".png");
}

} // namespace

TEST(ImageEditDialogs, ResizeKeepsProportionsAndItsEstimateLivesWithIt)
{
    QTemporaryDir temp;
    const QString estimate = temp.filePath("k.png");
    {
        // The dialog lives in an inner block, shorter than the folder's life, so the check after
        // the block sees the dialog's own clean-up and not the folder's.
        TfrmResize d;
        d.mnOriWidth = 300;
        d.mnOriHeight = 200;
        d.mstrFilePath = estimate;
        d.viResize = MarkedCorners();
        d.txtOriSize->setText("12");
        d.FormActivate();
        EXPECT_EQ(d.txtWidth->text(), "300");
        EXPECT_EQ(d.txtHeight->text(), "200");
        // Opening makes no estimate, so the label shows the size text it was given.
        EXPECT_EQ(d.lbSize->text(), "12");
        EXPECT_FALSE(QFile::exists(estimate));

        // By pixels: 0 changes nothing else and makes no estimate.
        Type(d.txtWidth, "0");
        EXPECT_EQ(d.txtHeight->text(), "200");
        EXPECT_FALSE(QFile::exists(estimate));
        Type(d.txtWidth, "100");
        // 200 * 100 / 300 is 66.67, which rounds to 67.
        EXPECT_EQ(d.txtHeight->text(), "67");
        ASSERT_TRUE(QFile::exists(estimate));
        EXPECT_EQ(QImage(estimate).size(), QSize(100, 67));
        // The label is the estimate file's own size in KB, rounded to the nearest whole number, so
        // a file of 1500 bytes reads 1 and one of 1600 bytes reads 2.
        EXPECT_EQ(d.lbSize->text(), QString::number(qRound(QFile(estimate).size() / 1024.0)));
        // Digits only.
        Type(d.txtWidth, "abc");
        // The letters are refused, so all that is left is the box that Type emptied, and that
        // reads as 0.
        EXPECT_EQ(d.txtWidth->text(), "0");

        // By percentage: 50 % gives 150 x 100.
        d.cbRate->setChecked(true);
        // setChecked does not emit clicked(), so the click handler is called by hand to switch the
        // boxes over.
        d.cbRateClick();
        EXPECT_FALSE(d.txtWidth->isEnabled());
        EXPECT_EQ(d.txtPerWidth->text(), "100");
        Type(d.txtPerWidth, "50");
        EXPECT_EQ(d.NewWidth(), 150);
        EXPECT_EQ(d.NewHeight(), 100);
        EXPECT_EQ(d.txtPerHeight->text(), "50");
        EXPECT_EQ(QImage(estimate).size(), QSize(150, 100));
        Shot(d, "resize");
    }
    EXPECT_FALSE(QFile::exists(estimate)) << "the estimate goes with the dialog";

    // A zero-width source never divides.
    TfrmResize z;
    z.mnOriWidth = 0;
    z.mnOriHeight = 0;
    z.FormActivate();
    z.cbRate->setChecked(true);
    z.cbRateClick();
    Type(z.txtWidth, "10");
    Type(z.txtPerWidth, "30");
    // 30 % of 0 pixels is 0, whatever was typed in the width box before.
    EXPECT_EQ(z.NewWidth(), 0);
}

// Large sizes are estimated from a sample of bounded size, never from the
// whole new picture; sizes past what a picture can be (32767 pixels a side,
// 256 MB of pixels) get no estimate, and OK refuses them with a message.
TEST(ImageEditDialogs, ResizeEstimatesFromASampleAndRefusesImpossibleSizes)
{
    QTemporaryDir temp;
    const QString estimate = temp.filePath("k.png");
    // Message boxes land in runner.messages instead of waiting for a user. The runner is declared
    // before the scope that refers to it, so it is destroyed after it.
    ScriptedModalRunner runner;
    ScopedModalRunner scope(runner);
    TfrmResize d;
    d.mnOriWidth = 300;
    d.mnOriHeight = 200;
    d.mstrFilePath = estimate;
    d.viResize = MarkedCorners();
    d.show();
    Type(d.txtWidth, "8000");
    // 200 * 8000 / 300 is 5333.3. At 4 bytes a pixel that is about 171 MB, large but still within
    // the limit.
    EXPECT_EQ(d.txtHeight->text(), "5333");
    ASSERT_TRUE(QFile::exists(estimate));
    const QSize sample = QImage(estimate).size();
    // The whole picture would have 42,664,000 pixels, so the sample may have at most 5,333,000.
    EXPECT_LE(qint64(sample.width()) * sample.height(), 8000LL * 5333 / 8) << "a sample, not the whole picture";
    EXPECT_NEAR(double(sample.width()) / sample.height(), 1.5, 0.05);
    EXPECT_GT(d.lbSize->text().toLongLong(), QFile(estimate).size() / 1024) << "scaled up from the sample";
    EXPECT_TRUE(runner.messages.isEmpty());

    // The first three go past 32767 on a side: 99999 wide, 40000 high (and so 60000 wide), and
    // 50000 %, which is 150000 x 100000. The last has sides that fit, 12000 x 8000, but its 96
    // million pixels take 384 MB at 4 bytes each.
    const struct {
        const char *box, *text;
        bool byRate;
    } cases[] = {{"txtWidth", "99999", false}, {"txtHeight", "40000", false}, {"txtPerWidth", "50000", true},
                 {"txtWidth", "12000", false}};
    for (const auto &c : cases) {
        runner.messages.clear();
        d.cbRate->setChecked(c.byRate);
        d.cbRateClick();
        // The estimate left by an earlier size is removed after the mode switch and before the new
        // text, so a file found afterwards could come only from this size.
        QFile::remove(estimate);
        // setText changes the box in one go. Typing would pass through sizes that fit, such as 9
        // and 99, and each could leave an estimate behind.
        d.findChild<QLineEdit *>(QLatin1String(c.box))->setText(QString::fromLatin1(c.text));
        EXPECT_FALSE(QFile::exists(estimate)) << c.text;
        EXPECT_TRUE(d.lbSize->text().isEmpty()) << c.text;
        d.findChild<QPushButton *>(QStringLiteral("btnOk"))->click();
        EXPECT_TRUE(d.isVisible()) << c.text;
        EXPECT_NE(d.result(), QDialog::Accepted) << c.text;
        ASSERT_EQ(runner.messages.size(), 1) << c.text;
        // One message serves both limits, so it names 32767 even for 12000 x 8000, which fails on
        // its pixel count.
        EXPECT_TRUE(runner.messages[0].text.contains("32767")) << c.text;
    }
    // A size that fits is taken.
    runner.messages.clear();
    d.cbRate->setChecked(false);
    d.cbRateClick();
    Type(d.txtWidth, "600");
    d.findChild<QPushButton *>(QStringLiteral("btnOk"))->click();
    EXPECT_TRUE(runner.messages.isEmpty());
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(QSize(d.NewWidth(), d.NewHeight()), QSize(600, 400));
}

// A width far past any picture on a picture one pixel wide keeps its height
// a size (never wrapped round to a negative number), and OK says why it
// cannot be taken.
TEST(ImageEditDialogs, ResizeOfAThinPictureNeverShowsANegativeSize)
{
    ScriptedModalRunner runner;
    ScopedModalRunner scope(runner);
    TfrmResize d;
    d.mnOriWidth = 1;
    d.mnOriHeight = 30000;
    d.show();
    d.cbRate->setChecked(true);
    d.cbRateClick();
    // The height in proportion is 30000 * 999999 / 1, about 30 thousand million, far beyond the
    // 2,147,483,647 a 32-bit int holds. The check below asks only for at least 30000, so a capped
    // value passes as well as the full one.
    d.txtWidth->setText(QStringLiteral("999999"));
    EXPECT_GE(d.txtHeight->text().toLongLong(), 30000) << d.txtHeight->text().toStdString();
    d.findChild<QPushButton *>(QStringLiteral("btnOk"))->click();
    EXPECT_NE(d.result(), QDialog::Accepted);
    ASSERT_EQ(runner.messages.size(), 1);
    EXPECT_TRUE(runner.messages[0].text.contains("32767"));
}

TEST(ImageEditDialogs, RotateTakesWholeDegreesAndPreviewsFromTheSource)
{
    TfrmRotate d;
    d.Source = MarkedCorners();
    d.FormActivate();
    EXPECT_EQ(d.Edit1->text(), "0");
    EXPECT_EQ(d.Preview().size(), QSize(300, 200));
    Type(d.Edit1, "abc");
    EXPECT_EQ(d.Angle(), 0);
    EXPECT_EQ(d.Preview().size(), QSize(300, 200));
    Type(d.Edit1, "90");
    EXPECT_EQ(d.Angle(), 90);
    EXPECT_EQ(d.Preview().size(), QSize(200, 300));
    // The red mark starts at the top left. A counter-clockwise quarter turn takes it to the bottom
    // left, where a clockwise one would take it to the top right.
    EXPECT_EQ(CornerColour(d.Preview(), cBottomLeft), 0xFF0000u) << "counter-clockwise";
    d.tbarSlider->setValue(180);
    EXPECT_EQ(d.Edit1->text(), "180");
    // Half a turn of the 300 x 200 source is 300 x 200 again. Had the 90 degree preview been
    // turned instead, the size would be 200 x 300.
    EXPECT_EQ(d.Preview().size(), QSize(300, 200)) << "from the source, not the last preview";
    d.UpDown1->setValue(-90);
    EXPECT_EQ(d.Angle(), -90);
    d.tbarSlider->setValue(30);
    Shot(d, "rotate");
}

TEST(ImageEditDialogs, ColourModesTable)
{
    const struct {
        int mode;
        const char *caption;
        int sliders;
    } modes[] = {{54, "대조", 2},          {55, "색상, 채도, 명도, 밝기", 4},
                 {56, "RGB", 3},           {57, "균등화", 0},
                 {58, "고속 퓨리 변환", 0}, {59, "감마 조정", 1},
                 {60, "날카롭게", 1}};
    for (const auto &m : modes) {
        TfrmImageColor d;
        // The mode and the picture are set before show(), because the title, the visible sliders
        // and the starting result all depend on them.
        d.mnObjTag = m.mode;
        d.imgBefore = MarkedCorners(64, 48);
        d.show();
        QApplication::processEvents();
        EXPECT_EQ(d.windowTitle(), QString::fromUtf8(m.caption));
        int shown = 0;
        // isVisible() is true only when the parents are shown too, which is why this test shows
        // the dialog instead of calling FormActivate. Each visible slider adds 1.
        for (QSlider *s : d.tb)
            shown += s->isVisible();
        EXPECT_EQ(shown, m.sliders) << m.mode;
        EXPECT_EQ(d.imgAfter, d.imgBefore) << "opening applies nothing";
        d.grab().save(QDir::tempPath() + QStringLiteral("/plakato-imageedit-colour-%1.png").arg(m.mode));
    }
}

TEST(ImageEditDialogs, GammaLabelsAndChannels)
{
    TfrmImageColor d;
    d.mnObjTag = 59;
    d.imgBefore = Solid(qRgb(64, 64, 64));
    // The show and activate handlers are called directly, so the controls get their starting
    // values without a window being opened.
    d.FormShow();
    d.FormActivate();
    EXPECT_EQ(d.txt[0]->text(), "1");
    // The slider counts in tenths: 10 stands for a gamma of 1, 1 for 0.1 and 20 for 2.
    EXPECT_EQ(d.tb[0]->value(), 10);
    EXPECT_TRUE(d.cbRed->isChecked() && d.cbGreen->isChecked() && d.cbBlur->isChecked());
    d.tb[0]->setValue(1);
    EXPECT_EQ(d.txt[0]->text(), "0.1");
    EXPECT_LT(qRed(d.imgAfter.pixel(1, 1)), 5);
    d.cbGreen->setChecked(false);
    d.tb[0]->setValue(20);
    EXPECT_EQ(d.txt[0]->text(), "2");
    // Gamma raises v / 255 to the power 1 / gamma. For 64 and a gamma of 2 that is the square root
    // of 0.251, or 0.501, and 0.501 * 255 rounds to 128. At 0.1 the power is 10 and the result is
    // practically 0.
    EXPECT_EQ(qRed(d.imgAfter.pixel(1, 1)), 128);
    // An unticked channel shows the source value, 64, and not the near 0 it was given by the
    // earlier step.
    EXPECT_EQ(qGreen(d.imgAfter.pixel(1, 1)), 64);
}

TEST(ImageEditDialogs, HueThenSaturationTravelInOneHsvStep)
{
    TfrmImageColor d;
    d.mnObjTag = 55;
    d.imgBefore = Solid(qRgb(255, 0, 0));
    d.FormActivate();
    d.tb[0]->setValue(120);
    EXPECT_TRUE(Near(d.imgAfter.pixel(1, 1), qRgb(0, 255, 0), 1));
    d.tb[1]->setValue(-50);
    const QColor c = QColor(d.imgAfter.pixel(1, 1)).toHsv();
    EXPECT_NEAR(c.hsvHue(), 120, 1) << "the hue stays";
    // -50 is a percentage: half of the full saturation of 255 is about 127.
    EXPECT_NEAR(c.hsvSaturation(), 127, 2);
    EXPECT_EQ(d.txt[1]->text(), "-50");
    // Lightness goes through HSL with the same hue and saturation.
    d.tb[3]->setValue(100);
    // Full lightness is white for any hue and saturation. The mask drops the alpha byte.
    EXPECT_EQ(d.imgAfter.pixel(1, 1) & 0xFFFFFF, 0xFFFFFFu);
}

TEST(ImageEditDialogs, RgbContrastAndSharpen)
{
    TfrmImageColor rgb;
    rgb.mnObjTag = 56;
    rgb.imgBefore = Solid(qRgb(128, 128, 128));
    rgb.FormActivate();
    rgb.tb[0]->setValue(50);
    EXPECT_EQ(rgb.imgAfter.pixel(1, 1) & 0xFFFFFF, static_cast<QRgb>(qRgb(178, 128, 128)) & 0xFFFFFF);

    QImage edge(40, 10, QImage::Format_RGB32);
    edge.fill(qRgb(100, 100, 100));
    // The painter is a temporary that ends with this statement, so painting is finished before the
    // picture is copied into the dialogs. The left half is 100 and the right half 150, with the
    // edge between x = 19 and x = 20.
    QPainter(&edge).fillRect(20, 0, 20, 10, QColor(150, 150, 150));
    TfrmImageColor con;
    con.mnObjTag = 54;
    con.imgBefore = edge;
    con.FormActivate();
    con.tb[0]->setValue(60);
    EXPECT_LT(qRed(con.imgAfter.pixel(5, 5)), 100);
    EXPECT_GT(qRed(con.imgAfter.pixel(35, 5)), 150);
    con.tb[1]->setValue(30);
    // 100 + 30 is exactly 130. Added to the contrast result, which was below 100, it would come
    // out lower.
    EXPECT_EQ(qRed(con.imgAfter.pixel(5, 5)), 130) << "brightness from the source alone";

    TfrmImageColor sh;
    sh.mnObjTag = 60;
    sh.imgBefore = edge;
    sh.FormActivate();
    EXPECT_EQ(sh.mnSharpY, 4);
    sh.tb[0]->setValue(20);
    // These are the two pixels on either side of the edge. Sharpening overshoots there, making the
    // dark side darker than 100 and the light side lighter than 150.
    EXPECT_LT(qRed(sh.imgAfter.pixel(19, 5)), 100);
    EXPECT_GT(qRed(sh.imgAfter.pixel(20, 5)), 150);
}

TEST(ImageEditDialogs, EqualisationAndFourierAct)
{
    QImage narrow(32, 32, QImage::Format_RGB32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // The picture holds only the eight greys 120 to 127, equally often, and each row runs
            // through all of them, so reading row 0 is enough below.
            const int v = 120 + (x + y) % 8;
            narrow.setPixel(x, y, qRgb(v, v, v));
        }
    TfrmImageColor eq;
    eq.mnObjTag = 57;
    eq.imgBefore = narrow;
    eq.FormActivate();
    EXPECT_TRUE(eq.cbGray->isChecked());
    EXPECT_FALSE(eq.cbRed->isChecked());
    eq.cbEq->setChecked(true);
    int lo = 255, hi = 0;
    for (int x = 0; x < 32; ++x) {
        lo = std::min(lo, qRed(eq.imgAfter.pixel(x, 0)));
        hi = std::max(hi, qRed(eq.imgAfter.pixel(x, 0)));
    }
    EXPECT_GE(hi - lo, 200);
    eq.cbEq->setChecked(false);
    EXPECT_EQ(eq.imgAfter, narrow);

    TfrmImageColor f;
    f.mnObjTag = 58;
    f.imgBefore = MarkedCorners(60, 40);
    f.FormActivate();
    // 60 and 40 both go up to 64, the next power of two.
    EXPECT_EQ(f.imgFFT->Image().size(), QSize(64, 64));
    f.btnResetClick();
    // With nothing cleared, the transform and its inverse give the picture back to within 1 for
    // rounding. Every third pixel is enough.
    for (int y = 0; y < 40; y += 3)
        for (int x = 0; x < 60; x += 3)
            ASSERT_TRUE(Near(f.imgAfter.pixel(x, y), f.imgBefore.pixel(x, y), 1)) << x << "," << y;
    // The 9 x 9 square covers 28 to 36 both ways, so its middle is 32, the centre of the 64 x 64
    // spectrum, where the mean is kept.
    f.FftSelection = QRect(28, 28, 9, 9); // the low frequencies
    f.btnClearClick();
    EXPECT_FALSE(Near(f.imgAfter.pixel(30, 20), f.imgBefore.pixel(30, 20), 30)) << "the mean is gone";
    f.btnResetClick();
    EXPECT_TRUE(Near(f.imgAfter.pixel(30, 20), f.imgBefore.pixel(30, 20), 1));
}

TEST(ImageEditDialogs, EffectPages)
{
    TfrmEffects d;
    d.Source = MarkedCorners(80, 60);
    d.Pages->setCurrentIndex(0);
    EXPECT_EQ(d.Result(), d.Source) << "identity filter changes nothing";
    d.kernel[4]->setValue(2);
    EXPECT_EQ(d.Result().pixel(40, 30) & 0xFFFFFF, 0xFFFFFFu);
    // (5, 5) lies in the red mark: 255 * 2 is 510, held to 255.
    EXPECT_EQ(qRed(d.Result().pixel(5, 5)), 255);
    d.divisor->setValue(4);
    // 510 / 4 is 127.5, which rounds to 128. Holding the sum to 255 before the division would have
    // given 64.
    EXPECT_EQ(qRed(d.Result().pixel(5, 5)), 128);
    d.Pages->setCurrentIndex(5);
    d.rotateAngle->setValue(90);
    // The kernel and divisor set on page 0 are still in place, yet the result is a plain turn, so
    // a page works from the source with its own settings alone.
    EXPECT_EQ(d.Result(), TurnCounterClockwise(d.Source)) << "rotate 90 is the quarter turn";
    for (int page = 1; page <= 4; ++page) {
        // These pages change the picture with the settings they open with.
        d.Pages->setCurrentIndex(page);
        EXPECT_NE(d.Result(), d.Source) << page;
    }
    Shot(d, "effects");
}

TEST(ImageEditDialogs, EditorScreenshotWithSelectionAndFramePanel)
{
    QTemporaryDir temp;
    TfrmEditImage w(temp.path());
    w.resize(1100, 700);
    QImage pic = MarkedCorners(400, 260);
    QPainter(&pic).fillRect(120, 80, 160, 100, QColor(250, 200, 60));
    w.SetPicture(pic);
    w.SetSourceImage(pic);
    w.show();
    w.RunCommand(9);
    QElapsedTimer t;
    t.start();
    // The panel slides while events are processed, so the loop keeps them running. The 5 seconds
    // end the wait if the slide never finishes.
    while (w.FramePanelSliding() && t.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 30);
    w.ievCanvas->SetSelection(EllipseMask(pic.size(), QRect(100, 60, 200, 140)));
    QApplication::processEvents();
    EXPECT_EQ(w.imgFrameList->count(), 2);
    w.grab().save(QDir::tempPath() + "/plakato-imageedit-editor.png");
}
