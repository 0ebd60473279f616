// The image editor window and the main window's image commands, played by a
// small caller: one-shot codes, history and Ctrl+Z, revert, zoom, save,
// close, selections, frames, and the files in the temporary folder.
#include "EditDialogs.h"
#include "ImageEditCommands.h"
#include "ImageView.h"
#include "ModalRunner.h"
#include "UEditImage.h"
#include "XQDImage.h"
#include "imageedit_test_helpers.h"
#include "objects_test_helpers.h"
#include "picture_test_helpers.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QLineEdit>
#include <QListWidget>
#include <QSlider>
#include <QTabWidget>
#include <QSpinBox>
#include <QCheckBox>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// These carry no alpha byte, while pixel() on a 32-bit picture returns 0xFF on top, so a pixel has
// to be masked with 0xFFFFFF before it is compared. The marked picture has red at the top left,
// green at the top right, blue at the bottom left and black at the bottom right.
constexpr QRgb kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kBlack = 0x000000;

std::unique_ptr<TXQImage> PictureObject(FakeSurface &page, const QByteArray &bytes, uint8_t kind)
{
    auto img = MakeKind<TXQImage>(otImage, page);
    TXQPicture p;
    p.Assign(kind, bytes);
    img->SetPicture(p);
    img->SetImageAlign(TXQImage::iaStretch);
    // The box is 150 x 100, from 10 to 160 across and 10 to 110 down, half the size of the 300 x
    // 200 marked picture. Quarter turns are expected to swap these two numbers.
    img->SetObjectBounds(TRect(10, 10, 160, 110));
    return img;
}

QImage Decoded(const TXQImage &img)
{
    // One common pixel format lets pictures decoded from PNG, JPEG, BMP or a metafile be compared
    // in the same way.
    return img.Picture().Image().convertToFormat(QImage::Format_RGB32);
}

void Key(QWidget *w, int key, Qt::KeyboardModifiers mods = Qt::ControlModifier)
{
    // The event goes straight to the widget, so the window needs neither focus nor to be on
    // screen. Ctrl is held unless the caller says otherwise, so Key(&w, Qt::Key_Z) is Ctrl+Z.
    QKeyEvent press(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(w, &press);
}

void Click(QWidget *w, QPoint at)
{
    // Only the press is sent, with no release, as the wand selects on the press.
    QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(w, &press);
}

// A pack of one frame: a 30 x 30 brown border, 5 pixels wide, white inside.
bool WriteBrownFramePack(const QString &folder)
{
    QImage frame(30, 30, QImage::Format_RGB32);
    frame.fill(QColor(90, 60, 30));
    QPainter(&frame).fillRect(5, 5, 20, 20, Qt::white);
    QFile idx(folder + "/frames.txt");
    // The steps run left to right and stop at the first failure, so the index is written only once
    // it is open. The file closes when the function returns, which flushes it before an editor
    // reads the pack.
    return frame.save(folder + "/f1.bmp", "BMP") && idx.open(QIODevice::WriteOnly) &&
           idx.write("2\nBrown/f1/5`5/25`5/5`25/25`25/5`5/25`25/0\n") > 0;
}

// Each test gets its own folder and runner. Members are destroyed in reverse order, so the scope
// goes before the runner it refers to, and the folder goes last.
class ImageEditor : public ::testing::Test {
protected:
    // A failed ASSERT in SetUp keeps the test body from running without a folder.
    void SetUp() override { ASSERT_TRUE(temp.isValid()); }
    QString Temp(const QString &name) const { return temp.path() + "/" + name; }
    QTemporaryDir temp;
    ScriptedModalRunner runner;
    ScopedModalRunner scope{runner};
};

} // namespace

TEST_F(ImageEditor, OneShotCodesOnAMarkedPicture)
{
    // Each row gives the expected picture size, the colours of its two top corners and the
    // object's box. A clockwise turn brings the bottom left blue to the top left and the red to
    // the top right, and turns the box from 150 x 100 to 100 x 150. The codes 0 and 1234 succeed
    // and change nothing.
    const struct {
        int code;
        int w, h;
        QRgb tl, tr;
        int boxW, boxH;
    } cases[] = {
        {mtTurnClockwise, 200, 300, kBlue, kRed, 100, 150},
        {mtTurnCounterClockwise, 200, 300, kGreen, kBlack, 100, 150},
        {mtFlipLeftRight, 300, 200, kGreen, kRed, 150, 100},
        {mtFlipTopBottom, 300, 200, kBlue, kBlack, 150, 100},
        {0, 300, 200, kRed, kGreen, 150, 100},
        {1234, 300, 200, kRed, kGreen, 150, 100},
    };
    for (const auto &c : cases) {
        // The call replaces the object's picture, so each code starts from a new page and object.
        FakeSurface page;
        auto img = PictureObject(page, Encode(MarkedCorners(), "PNG"), pcPng);
        ASSERT_TRUE(OneshotPictureObject(*img, c.code, temp.path(), 50)) << c.code;
        const QImage out = Decoded(*img);
        ASSERT_EQ(out.size(), QSize(c.w, c.h)) << c.code;
        EXPECT_EQ(CornerColour(out, cTopLeft), c.tl) << c.code;
        EXPECT_EQ(CornerColour(out, cTopRight), c.tr) << c.code;
        EXPECT_EQ(img->Width(), c.boxW) << c.code;
        EXPECT_EQ(img->Height(), c.boxH) << c.code;
        EXPECT_TRUE(QFile::exists(Temp("$.png"))) << "the result is written in the given folder";
        EXPECT_TRUE(QFile::exists(Temp("$.$$$")));
    }
    // A metafile comes back as a JPEG picture.
    FakeSurface page;
    auto wmf = PictureObject(page, RedBlueWmf(), pcMetafile);
    ASSERT_TRUE(OneshotPictureObject(*wmf, mtFlipLeftRight, temp.path(), 50));
    EXPECT_EQ(wmf->Picture().Kind(), pcJpeg);
    EXPECT_TRUE(QFile::exists(Temp("$.jpg")));
    // JPEG does not keep colours exactly, so the test asks for a strong blue and not for 0x0000FF.
    EXPECT_GT(qBlue(Decoded(*wmf).pixel(10, 25)), 200) << "blue half now on the left";
}

TEST_F(ImageEditor, HistoryWrapsKeepsEveryCaptionAndCtrlZRestoresPixels)
{
    TfrmEditImage w(temp.path());
    w.SetPicture(MarkedCorners(60, 40));
    for (int i = 0; i < 51; ++i)
        w.RunCommand(10);
    // The list holds 50 entries and the file numbers run from 001 to 050 and then start over. The
    // 51st command drops the oldest entry and reuses its name, so the order is 002 to 050 and then
    // 001. The captions have no such limit, hence the 51 lines below.
    ASSERT_EQ(w.UndoList.size(), 50u);
    EXPECT_EQ(w.UndoList.front().FileName, "$.002");
    EXPECT_EQ(w.UndoList[48].FileName, "$.050");
    EXPECT_EQ(w.UndoList.back().FileName, "$.001");
    EXPECT_EQ(w.lstImgEdit->count(), 51);
    EXPECT_EQ(w.lstImgEdit->item(0)->text(), QString::fromUtf8("색상반전"));
    for (const TfrmEditImage::TUndoInfo &e : w.UndoList)
        EXPECT_TRUE(QFile::exists(Temp(e.FileName))) << e.FileName.toStdString();
    // 51 negatives: the picture is negative; Ctrl+Z brings back the one before.
    EXPECT_EQ(CornerColour(w.Picture(), cTopLeft), 0x00FFFFu);
    Key(&w, Qt::Key_Z);
    EXPECT_EQ(CornerColour(w.Picture(), cTopLeft), kRed);
    EXPECT_EQ(w.UndoList.size(), 49u);
    EXPECT_EQ(w.lstImgEdit->count(), 50);
    // Taking a step back deletes the file that held it.
    EXPECT_FALSE(QFile::exists(Temp("$.001")));
    Key(&w, Qt::Key_Z);
    // 49 negatives are left, an odd number, so the mark is cyan again.
    EXPECT_EQ(CornerColour(w.Picture(), cTopLeft), 0x00FFFFu);

    // Grey scale names the window.
    w.RunCommand(11);
    EXPECT_EQ(w.windowTitle(), QString::fromUtf8("Lumitra Data - 흑백사진 만들기"));
}

// Every command that changes the picture is a line of the history, so Ctrl+Z
// takes back exactly that command: after a negative and then the command,
// Ctrl+Z leaves the negative and one line; a dialog confirmed without a
// change adds nothing.
TEST_F(ImageEditor, HistoryAndPictureAgreeAfterEveryEditAndCtrlZ)
{
    const auto rotateBy = [](const char *angle) {
        // The inner function keeps a copy of the pointer, which stays valid because the angles are
        // string literals. It plays the user: it types the angle and returns the code the dialog
        // is to end with. A dialog of another class would make dynamic_cast throw.
        return [angle](QDialog &d) {
            dynamic_cast<TfrmRotate &>(d).Edit1->setText(QString::fromLatin1(angle));
            return int(QDialog::Accepted);
        };
    };
    // Commands that open no dialog have an empty function. Codes 32 and 56 come twice, once with a
    // change and once confirmed as they are, which must add no line.
    const struct {
        int tag;
        const char *line; // nullptr: the picture stays and no line is added
        std::function<int(QDialog &)> dialog;
    } cases[] = {
        {26, "좌우 반전(Vertical Flip )", {}},
        {27, "상하 반전(Horizontal Flip)", {}},
        {29, "90도 시계 방향", {}},
        {30, "90도 반시계 방향", {}},
        {31, "180도 회전", {}},
        {32, "임의", rotateBy("30")},
        {32, nullptr, rotateBy("0")},
        {33, "크기(Resize)...",
         [](QDialog &d) {
             auto &r = dynamic_cast<TfrmResize &>(d);
             r.show();
             r.txtWidth->setText("150");
             return int(QDialog::Accepted);
         }},
        {36, "붙여넣기", {}},
        {56, "RGB",
         [](QDialog &d) {
             auto &c = dynamic_cast<TfrmImageColor &>(d);
             c.show();
             c.tb[0]->setValue(-200);
             return int(QDialog::Accepted);
         }},
        {56, nullptr, [](QDialog &) { return int(QDialog::Accepted); }},
        {37, "Image Processing",
         [](QDialog &d) {
             auto &e = dynamic_cast<TfrmEffects &>(d);
             // Rotation is the last page, so it is reached by the page count and not by a fixed
             // number.
             e.Pages->setCurrentIndex(e.Pages->count() - 1); // rotate
             e.rotateAngle->setValue(90);
             e.UpdatePreview();
             return int(QDialog::Accepted);
         }},
    };
    for (const auto &c : cases) {
        TfrmEditImage w(temp.path());
        w.SetPicture(MarkedCorners());
        // The paste case needs something copied and a selection to paste into. The red mark is
        // copied before the negative is made, so pasting it over the negative shows as a change.
        w.ievCanvas->SetSelection(RectangleMask(w.Picture().size(), QRect(0, 0, 20, 20)));
        Key(&w, Qt::Key_C);
        w.ievCanvas->SetSelection(RectangleMask(w.Picture().size(), QRect(100, 50, 100, 100)));
        // This also replaces the function left by the case before, with an empty one where no
        // dialog is expected.
        runner.onDialog = c.dialog;
        w.RunCommand(10);
        const QImage negative = w.Picture();
        w.RunCommand(c.tag);
        // The negative is the first line, and the command adds the second if it changed the
        // picture.
        const int lines = c.line ? 2 : 1;
        ASSERT_EQ(w.lstImgEdit->count(), lines) << c.tag;
        EXPECT_EQ(w.UndoList.size(), static_cast<size_t>(lines)) << c.tag;
        if (c.line) {
            EXPECT_EQ(w.lstImgEdit->item(1)->text(), QString::fromUtf8(c.line));
            EXPECT_NE(w.Picture(), negative) << c.tag;
        }
        // The picture equals the negative exactly when no line was added, so history and picture
        // are checked against each other.
        EXPECT_EQ(w.Picture() == negative, !c.line) << c.tag;
        Key(&w, Qt::Key_Z);
        // With two lines Ctrl+Z takes back the command and leaves the negative. With one line it
        // takes back the negative itself and leaves the marked picture.
        EXPECT_EQ(w.Picture(), c.line ? negative : MarkedCorners()) << c.tag << ": Ctrl+Z takes back the last line";
        EXPECT_EQ(w.lstImgEdit->count(), lines - 1) << c.tag;
        EXPECT_EQ(w.UndoList.size(), static_cast<size_t>(lines - 1)) << c.tag;
    }

    // A frame chosen after another edit is its own line; chosen right after
    // the frame list opened, it belongs to that line.
    QTemporaryDir pack;
    ASSERT_TRUE(WriteBrownFramePack(pack.path()));
    TfrmEditImage w(temp.path());
    w.FrameFolder = pack.path();
    w.SetPicture(MarkedCorners(100, 60));
    const QImage original = w.Picture();
    w.RunCommand(9);
    // Opening the frame list added a line, and the first frame chosen goes into it, so the count
    // stays at 1.
    w.ChooseFrame(0);
    EXPECT_EQ(w.lstImgEdit->count(), 1);
    w.RunCommand(10);
    const QImage framedNegative = w.Picture();
    w.ChooseFrame(0);
    // The three lines are the first frame, the negative, and the second frame, which stands alone
    // because the negative came in between.
    EXPECT_EQ(w.lstImgEdit->count(), 3);
    Key(&w, Qt::Key_Z);
    EXPECT_EQ(w.Picture(), framedNegative);
    Key(&w, Qt::Key_Z);
    // These two take back the negative and then the first frame together with its list, which
    // leads to the untouched picture.
    Key(&w, Qt::Key_Z);
    EXPECT_EQ(w.Picture(), original);
    EXPECT_EQ(w.lstImgEdit->count(), 0);
}

// A size the program cannot hold is refused by the resize dialog with a
// message, and the picture stays as it was.
TEST_F(ImageEditor, ResizeRefusesSizesBeyondWhatAPictureCanBe)
{
    for (const auto &[box, text] : {std::pair{"txtWidth", "99999"}, {"txtPerWidth", "50000"}}) {
        TfrmEditImage w(temp.path());
        w.SetPicture(MarkedCorners());
        runner.messages.clear();
        bool stayedOpen = false;
        // box and text are structured bindings, which a C++17 lambda cannot capture by name, so
        // they are copied under the same names. stayedOpen is captured by reference because the
        // function runs inside RunCommand and its finding is read afterwards.
        runner.onDialog = [&, box = box, text = text](QDialog &d) {
            auto &r = dynamic_cast<TfrmResize &>(d);
            r.show();
            if (QLatin1String(box) == QLatin1String("txtPerWidth")) {
                // The percentage box belongs to rate mode, so that mode is switched on first, with
                // the click handler called by hand because setChecked does not emit clicked().
                r.cbRate->setChecked(true);
                r.cbRateClick();
            }
            r.findChild<QLineEdit *>(QLatin1String(box))->setText(QString::fromLatin1(text));
            r.findChild<QPushButton *>(QStringLiteral("btnOk"))->click();
            stayedOpen = r.isVisible() && r.result() != QDialog::Accepted;
            // Confirmed all the same: the editor does not take it either.
            return int(QDialog::Accepted);
        };
        w.RunCommand(33);
        EXPECT_TRUE(stayedOpen) << box;
        // The one message is from the click on OK. The editor's own refusal of the accepted dialog
        // adds none.
        ASSERT_EQ(runner.messages.size(), 1) << box;
        EXPECT_TRUE(runner.messages[0].text.contains("32767")) << runner.messages[0].text.toStdString();
        EXPECT_EQ(w.Picture(), MarkedCorners()) << box;
        EXPECT_EQ(w.lstImgEdit->count(), 0);
    }
}

// Free rotation is held to the resize dialog's limit: a long picture turned
// by 45 degrees would need its diagonal both ways, so it is refused with the
// same message before anything is made; a quarter turn of it is taken.
TEST_F(ImageEditor, FreeRotationRefusesPicturesBeyondTheLimit)
{
    // At 45 degrees the turned picture alone spans (12000 + 600) * 0.707, about 8910 pixels each
    // way. That is 79 million pixels, or some 318 MB at 4 bytes each, although neither side comes
    // near 32767. The quarter turn keeps the 7.2 million pixels it had.
    QImage longOne(12000, 600, QImage::Format_RGB32);
    longOne.fill(kBlue);
    for (const auto &[angle, taken] : {std::pair{45, false}, {90, true}}) {
        TfrmEditImage w(temp.path());
        w.SetPicture(longOne);
        runner.messages.clear();
        // angle is a structured binding, so it is captured as a copy under its own name.
        runner.onDialog = [angle = angle](QDialog &d) {
            dynamic_cast<TfrmRotate &>(d).Edit1->setText(QString::number(angle));
            return int(QDialog::Accepted);
        };
        w.RunCommand(32);
        if (taken) {
            EXPECT_TRUE(runner.messages.isEmpty());
            EXPECT_EQ(w.Picture().size(), QSize(600, 12000));
            EXPECT_EQ(w.lstImgEdit->count(), 1);
        } else {
            ASSERT_EQ(runner.messages.size(), 1);
            EXPECT_TRUE(runner.messages[0].text.contains("32767")) << runner.messages[0].text.toStdString();
            EXPECT_EQ(w.Picture().size(), longOne.size());
            EXPECT_EQ(w.lstImgEdit->count(), 0);
        }
    }
}

TEST_F(ImageEditor, RevertReloadsTheUneditedPictureAndDestructionCleansUp)
{
    const QString original = Temp("$.$$$");
    ASSERT_TRUE(MarkedCorners().save(original, "PNG"));
    // These two stand for working files left in the folder. They are made here so that the end of
    // the test can show that the editor's destruction removes them.
    for (const char *n : {"zub.bmp", "k.bmp"}) {
        QFile f(Temp(n));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // The names are kept outside the block because the undo list is gone once the editor is
    // destroyed.
    QStringList names;
    {
        TfrmEditImage w(temp.path());
        // This path tells the editor where the unedited picture is. Command 70 goes back to it,
        // whatever was done since.
        w.mstrImgOriPath = original;
        ASSERT_TRUE(w.LoadFromFile(original));
        w.RunCommand(10);
        w.RunCommand(26);
        w.RunCommand(11);
        EXPECT_TRUE(w.tbUndo->isEnabled());
        w.RunCommand(70);
        // Going back is no step of its own: it empties the history and switches undo off, so
        // Ctrl+Z cannot bring the three edits back.
        EXPECT_TRUE(w.UndoList.empty());
        EXPECT_EQ(w.lstImgEdit->count(), 0);
        EXPECT_FALSE(w.tbUndo->isEnabled());
        EXPECT_EQ(CornerColour(w.Picture(), cTopLeft), kRed);
        // Two new edits after the return give undo files that still exist when the editor is
        // destroyed, so their removal can be checked.
        w.RunCommand(8);
        w.RunCommand(12);
        ASSERT_EQ(w.UndoList.size(), 2u);
        for (const TfrmEditImage::TUndoInfo &e : w.UndoList)
            EXPECT_TRUE(QFile::exists(Temp(e.FileName)));
        names = {w.UndoList[0].FileName, w.UndoList[1].FileName};
    }
    EXPECT_FALSE(QFile::exists(Temp("zub.bmp")));
    EXPECT_FALSE(QFile::exists(Temp("k.bmp")));
    for (const QString &n : names)
        EXPECT_FALSE(QFile::exists(Temp(n))) << n.toStdString();
    EXPECT_TRUE(QFile::exists(original)) << "the unedited picture is only read";
}

TEST_F(ImageEditor, ZoomStepsAndTheirEnds)
{
    TfrmEditImage w(temp.path());
    w.SetPicture(MarkedCorners());
    // Each step adds 30 to the starting 100 up to 250. The second 250 is a sixth call that has no
    // further effect.
    const int in[] = {130, 160, 190, 220, 250, 250};
    for (int z : in) {
        w.ZoomIn();
        EXPECT_EQ(w.ZoomPercent, z);
    }
    EXPECT_FALSE(w.tbZoomIn->isEnabled());
    // 300 pixels at 250 % are 750.
    EXPECT_EQ(w.ievCanvas->width(), 750);
    w.ZoomReal();
    EXPECT_EQ(w.ZoomPercent, 100);
    // From 100 the steps are 70, 40 and 10, where zooming out ends. The row starts at 100 only
    // because ZoomReal was called first.
    const int out[] = {70, 40, 10};
    for (int z : out) {
        w.ZoomOut();
        EXPECT_EQ(w.ZoomPercent, z);
    }
    EXPECT_FALSE(w.tbZoomOut->isEnabled());
    EXPECT_TRUE(w.tbZoomIn->isEnabled());
}

TEST_F(ImageEditor, SaveAddsTheFilterExtensionAndAsksBeforeReplacing)
{
    TfrmEditImage w(temp.path());
    w.SetPicture(MarkedCorners());
    QString filterAtOpen;
    auto answer = [&](const QString &filter, const QString &name) {
        // filter and name are copied, since the function runs later, inside SaveClick, when the
        // arguments of answer are gone. filterAtOpen is a local of the test and is captured by
        // reference.
        runner.onDialog = [&, filter, name](QDialog &d) {
            auto &f = dynamic_cast<QFileDialog &>(d);
            // The filter is read before the next line changes it, so it is the one the dialog
            // opened with, chosen from ImageExt.
            filterAtOpen = f.selectedNameFilter();
            f.selectNameFilter(filter);
            f.selectFile(name);
            return QDialog::Accepted;
        };
    };
    w.ImageExt = "png";
    answer("JPEG Image File (*.jpg)", Temp("out"));
    w.SaveClick();
    EXPECT_EQ(filterAtOpen, "Portable Network Graphics (*.png)");
    // The name had no extension, so it takes the one of the chosen filter and not the png of
    // ImageExt.
    EXPECT_TRUE(QFile::exists(Temp("out.jpg")));
    EXPECT_EQ(QImage(Temp("out.jpg")).size(), QSize(300, 200));
    answer("Metafiles (*.wmf)", Temp("meta"));
    w.SaveClick();
    // The metafile filter writes a JPEG under a .jpg name.
    EXPECT_TRUE(QFile::exists(Temp("meta.jpg")));
    EXPECT_FALSE(QFile::exists(Temp("meta.wmf")));
    // An existing file: No writes nothing.
    QFile old(Temp("keep.bmp"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    // Closing flushes the three letters to the disk, so the later comparison finds them unless
    // SaveClick replaced the file.
    old.close();
    runner.onMessage = [](const MessageRequest &) { return int(mrNo); };
    answer("Bitmaps (*.bmp)", Temp("keep.bmp"));
    w.SaveClick();
    ASSERT_FALSE(runner.messages.isEmpty());
    EXPECT_EQ(runner.messages.last().text,
              QString::fromUtf8("이미 'keep.bmp' 파일이 있습니다.  기존 파일을 이 파일로 바꾸시겠습니까?"));
    QFile kept(Temp("keep.bmp"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "old");
    // A metafile name given outright gets the write error.
    runner.messages.clear();
    // The answer No from the step before is taken away, so it plays no part in the error message
    // expected here.
    runner.onMessage = nullptr;
    answer("All (*.png *.jpg *.jpeg *.bmp *.ico *.wmf)", Temp("x.wmf"));
    w.SaveClick();
    ASSERT_EQ(runner.messages.size(), 1);
    EXPECT_TRUE(runner.messages[0].text.startsWith(QString::fromUtf8("그림을 저장할 수 없습니다.")));
    EXPECT_FALSE(QFile::exists(Temp("x.wmf")));
}

// Every filter the save dialog offers writes a picture that reads back; GIF,
// which cannot be written, is not offered.
TEST_F(ImageEditor, SaveOffersOnlyWhatItCanWrite)
{
    TfrmEditImage w(temp.path());
    w.SetPicture(MarkedCorners());
    QStringList offered;
    // The first run only collects the filters and cancels, so nothing is written yet.
    runner.onDialog = [&](QDialog &d) {
        offered = dynamic_cast<QFileDialog &>(d).nameFilters();
        return int(QDialog::Rejected);
    };
    w.SaveClick();
    ASSERT_FALSE(offered.isEmpty());
    EXPECT_FALSE(offered.join(' ').contains("gif", Qt::CaseInsensitive)) << offered.join(" | ").toStdString();
    for (int i = 0; i < offered.size(); ++i) {
        const QString name = Temp(QStringLiteral("saved%1").arg(i));
        runner.onDialog = [&](QDialog &d) {
            auto &f = dynamic_cast<QFileDialog &>(d);
            f.selectNameFilter(offered[i]);
            f.selectFile(name);
            return int(QDialog::Accepted);
        };
        runner.messages.clear();
        w.SaveClick();
        EXPECT_TRUE(runner.messages.isEmpty()) << offered[i].toStdString();
        // The name was given without an extension, so the file is found by its number and whatever
        // the filter added. Exactly one file must match.
        const QStringList written = QDir(temp.path()).entryList({QStringLiteral("saved%1*").arg(i)}, QDir::Files);
        ASSERT_EQ(written.size(), 1) << offered[i].toStdString();
        EXPECT_FALSE(QImage(Temp(written[0])).isNull()) << written[0].toStdString();
    }
}

TEST_F(ImageEditor, CloseAsksYesNoCancel)
{
    const struct {
        int answer;
        bool applied;
        bool closed;
    } cases[] = {{mrYes, true, true}, {mrNo, false, true}, {mrCancel, false, false}};
    for (const auto &c : cases) {
        // A file left by the case before would make this one look applied.
        QFile::remove(Temp("$.png"));
        TfrmEditImage w(temp.path());
        w.SrcKind = pcPng; // sets ImageExt when shown
        w.SetPicture(MarkedCorners());
        w.show();
        EXPECT_EQ(w.ImageExt, "png");
        runner.messages.clear();
        // The answer is read from c when the question comes up, which happens inside close().
        runner.onMessage = [&](const MessageRequest &) { return c.answer; };
        w.close();
        // The question is asked although no command was run.
        ASSERT_EQ(runner.messages.size(), 1);
        EXPECT_EQ(runner.messages[0].text, QString::fromUtf8("수정된 이미지를 적용하시겠습니까?"));
        EXPECT_EQ(w.ApplyImage, c.applied) << c.answer;
        EXPECT_EQ(w.isVisible(), !c.closed) << c.answer;
        // Only Yes writes the picture and fills ImageFile. No closes without either, and Cancel
        // leaves the window open as well.
        EXPECT_EQ(QFile::exists(Temp("$.png")), c.applied) << c.answer;
        EXPECT_EQ(w.ImageFile.isEmpty(), !c.applied);
    }
}

TEST_F(ImageEditor, SelectionCommandsNeedASelection)
{
    TfrmEditImage w(temp.path());
    w.SetPicture(MarkedCorners());
    // Crop, copy and paste each need a selection. Without one they give a message and leave the
    // picture and the history alone, and the messages are checked in the order of the calls.
    w.RunCommand(34);
    Key(&w, Qt::Key_C);
    Key(&w, Qt::Key_V);
    ASSERT_EQ(runner.messages.size(), 3);
    EXPECT_EQ(runner.messages[0].text, QString::fromUtf8("영역을 선택하여 주십시오."));
    EXPECT_EQ(runner.messages[1].text, QString::fromUtf8("영역을 선택하십시오"));
    EXPECT_EQ(runner.messages[2].text, QString::fromUtf8("영역을 선택하십시오"));
    EXPECT_EQ(w.Picture().size(), QSize(300, 200));
    EXPECT_TRUE(w.UndoList.empty());

    // Copy the red mark, paste it stretched into a selection, crop to it.
    w.ievCanvas->SetSelection(RectangleMask(w.Picture().size(), QRect(0, 0, 20, 20)));
    Key(&w, Qt::Key_C);
    w.ievCanvas->SetSelection(RectangleMask(w.Picture().size(), QRect(100, 50, 100, 100)));
    Key(&w, Qt::Key_V);
    // (150, 100) is the middle of the target. The 20 x 20 mark is stretched five times each way to
    // fill 100 x 100, so the middle is red. Pasted at its own size in the top left corner, it
    // would not reach there.
    EXPECT_EQ(w.Picture().pixel(150, 100) & 0xFFFFFF, kRed);
    w.RunCommand(34);
    EXPECT_EQ(w.Picture().size(), QSize(100, 100));
    // The selection was measured on the larger picture, so it goes with the crop.
    EXPECT_FALSE(w.ievCanvas->HasSelection());
    EXPECT_EQ(w.lstImgEdit->item(w.lstImgEdit->count() - 1)->text(), QString::fromUtf8("잘라내기"));

    // Tools by command; the wand selects by a click.
    w.SetPicture(MarkedCorners());
    w.RunCommand(19);
    EXPECT_EQ(w.ievCanvas->Tool(), TImageView::mtWand);
    // The view is at 100 %, so the point in the widget is the same pixel of the picture. (5, 5) is
    // in the red mark, and the wand takes the whole 20 x 20 mark and nothing else.
    Click(w.ievCanvas, QPoint(5, 5));
    EXPECT_EQ(MaskBounds(w.ievCanvas->Selection()), QRect(0, 0, 20, 20));
    w.RunCommand(20);
    // Command 20 drops the selection but keeps the wand, while 15 puts the tool away.
    EXPECT_FALSE(w.ievCanvas->HasSelection());
    EXPECT_EQ(w.ievCanvas->Tool(), TImageView::mtWand);
    w.RunCommand(15);
    EXPECT_EQ(w.ievCanvas->Tool(), TImageView::mtNone);
}

TEST_F(ImageEditor, FramesFromAPackAndThePanelSlides)
{
    QTemporaryDir pack;
    ASSERT_TRUE(WriteBrownFramePack(pack.path()));
    TfrmEditImage w(temp.path());
    w.FrameFolder = pack.path();
    w.SetPicture(MarkedCorners(100, 60));
    w.RunCommand(9);
    EXPECT_TRUE(w.FramePanelSliding());
    ASSERT_EQ(w.imgFrameList->count(), 1);
    EXPECT_TRUE(QFile::exists(Temp("zub11.bmp")));
    EXPECT_EQ(w.lstImgEdit->item(0)->text(), QString::fromUtf8("액자 삽입하기"));
    w.ChooseFrame(0);
    // The 5 pixel border is added on both sides: 100 + 10 by 60 + 10.
    EXPECT_EQ(w.Picture().size(), QSize(110, 70));
    EXPECT_EQ(w.Picture().pixel(1, 1) & 0xFFFFFF, static_cast<QRgb>(qRgb(90, 60, 30)) & 0xFFFFFF);
    // Cutting the border off again gives the picture, so the frame lies around it and covers none
    // of it.
    EXPECT_EQ(CornerColour(w.Picture().copy(5, 5, 100, 60), cTopLeft), kRed);
    // 0 -> 185 by 5 every 30 ms.
    QElapsedTimer t;
    t.start();
    while (w.FramePanelSliding() && t.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 30);
    EXPECT_EQ(w.FramePanelWidth(), 185);
    // 185 / 5 is 37 steps with 36 waits of 30 ms between them, 1080 ms. The 200 ms allow for the
    // time that passed before the clock was started.
    EXPECT_GE(t.elapsed(), 36 * 30 - 200);
    // The shipped pack is not empty; a missing one gives no frames.
    w.FrameFolder = ":/imageedit/frames";
    w.FillFrameList();
    // The list is filled anew each time: 2 here without the brown frame, and 0 for the next
    // folder.
    EXPECT_EQ(w.imgFrameList->count(), 2);
    w.FrameFolder = temp.path() + "/none";
    w.FillFrameList();
    EXPECT_EQ(w.imgFrameList->count(), 0);
}

TEST_F(ImageEditor, TheEditCommandTakesTheEditorsResult)
{
    FakeSurface page;
    auto img = PictureObject(page, Encode(MarkedCorners(), "BMP"), pcBitmap);
    QString caption;
    // This runs while EditPictureObject waits for its dialog and plays the user: look, edit,
    // close, answer.
    runner.onDialog = [&](QDialog &d) {
        auto &w = dynamic_cast<TfrmEditImage &>(d);
        caption = w.windowTitle();
        w.show();
        EXPECT_EQ(w.ImageExt, "bmp");
        EXPECT_EQ(w.mstrImgOriPath, QDir(temp.path()).filePath("$.$$$"));
        w.RunCommand(10);
        // The answer has to be in place before close(), which asks the question.
        runner.onMessage = [](const MessageRequest &) { return int(mrYes); };
        w.close();
        // The dialog's own result is passed on, so EditPictureObject sees what closing with Yes or
        // No really produced.
        return w.result();
    };
    ASSERT_TRUE(EditPictureObject(*img, temp.path()));
    EXPECT_EQ(caption, QString::fromUtf8("이미지 편집"));
    EXPECT_EQ(img->Picture().Kind(), pcBitmap);
    EXPECT_EQ(CornerColour(Decoded(*img), cTopLeft), 0x00FFFFu);
    EXPECT_TRUE(page.modified);
    // No: the object keeps its picture.
    runner.onDialog = [&](QDialog &d) {
        auto &w = dynamic_cast<TfrmEditImage &>(d);
        w.show();
        w.RunCommand(10);
        runner.onMessage = [](const MessageRequest &) { return int(mrNo); };
        w.close();
        return w.result();
    };
    EXPECT_FALSE(EditPictureObject(*img, temp.path()));
    // The second negative would have turned the corner back to red, so cyan shows that it was not
    // taken over.
    EXPECT_EQ(CornerColour(Decoded(*img), cTopLeft), 0x00FFFFu);
}

TEST_F(ImageEditor, PaneRowsCarryTheirCaptionsAndTags)
{
    TfrmEditImage w(temp.path());
    // The leading spaces belong to the captions and indent the rows, so they are compared too.
    const struct {
        int tag;
        const char *caption;
    } rows[] = {{8, "뽀샤시 만들기"},
                {12, "적목제거(Remove Redeye)"},
                {15, "               없음"},
                {26, "               좌우 반전(Vertical Flip )"},
                {29, "                    90도 시계 방향"},
                {37, "               Image Processing"},
                {58, "               고속변환"},
                {70, "    원본 이미지로 되돌리기"}};
    for (const auto &r : rows) {
        // A row is found by its object name, made of "row" and the command code, and carries the
        // same code in its Tag property.
        auto *b = w.findChild<QPushButton *>(QStringLiteral("row%1").arg(r.tag));
        ASSERT_NE(b, nullptr) << r.tag;
        EXPECT_EQ(b->text(), QString::fromUtf8(r.caption));
        EXPECT_EQ(b->property("Tag").toInt(), r.tag);
    }
    int inert = 0;
    for (QLabel *l : w.pane->findChildren<QLabel *>())
        inert += l->property("Tag").isValid() && l->property("Tag").toInt() == 0;
    EXPECT_EQ(inert, 10);
}
