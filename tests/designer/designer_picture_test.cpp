#include "designer_test_helpers.h"
#include "picture_test_helpers.h"
#include "designprint_helpers.h"

#include "ModalRunner.h"
#include "Numbers.h"
#include "UImageInfo.h"
#include "XQDImage.h"
#include "pdf_tools.h"

#include <QBuffer>
#include <QApplication>
#include <QFile>
#include <QScrollBar>
#include <QFileDialog>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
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

// A 200 x 120 picture: blue, with a red disc of 100 pixels in its middle.
QString WriteDiscPicture(const QTemporaryDir &dir)
{
    const QString path = dir.filePath("disc.png");
    DiscPicture().save(path, "PNG");
    return path;
}

// The bounding boxes of the blue-and-red ink and of the red alone within
// area; the paper's white, grey outlines and edges blended into them count
// for neither.
struct TInk {
    QRect all, red;
};

TInk InkIn(const QImage &img, const QRect &area)
{
    TInk ink;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb c = img.pixel(x, y);
            const bool red = qRed(c) > 160 && qGreen(c) < 90 && qBlue(c) < 90;
            const bool blue = qBlue(c) > 160 && qGreen(c) < 90 && qRed(c) < 90;
            if (red || blue)
                ink.all |= QRect(x, y, 1, 1);
            if (red)
                ink.red |= QRect(x, y, 1, 1);
        }
    return ink;
}

// The object's millimetre box at ppmm device pixels a millimetre, from (x, y) mm.
QRect DeviceBox(long double x, long double y, long double w, long double h, long double ppmm)
{
    const auto px = [ppmm](long double mm) { return static_cast<int>(Round(mm * ppmm)); };
    return QRect(QPoint(px(x), px(y)), QPoint(px(x + w) - 1, px(y + h) - 1));
}

} // namespace

// A dropped picture file becomes a selected picture object at the drop point,
// at the default size refitted to the picture's proportions.
TEST(DesignerPicture, InsertImageFilePlacesThePicture)
{
    QTemporaryDir dir;
    const QString path = WritePng(dir, "drop.png", 200, 100);
    TXQDesigner page;
    // A product, so a save stores the placed picture.
    ShowLabel(page, A4Labels3x7());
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

// A picture placed by a click with the picture tool, with the rule chosen in
// its dialog, takes the box its rule gives within the default box (cut here
// to the label's height), not the default box itself; and the page at two
// zooms, the label thumbnail and the printed PDF draw it in exactly the box
// the object reports, its disc round wherever the rule keeps proportions.
TEST(DesignerPicture, AClickedPictureIsDrawnInTheBoxItsRuleGives)
{
    QTemporaryDir dir;
    const QString path = WriteDiscPicture(dir);
    const long double screenPx = 25.4L / 96;
    const struct {
        int rule;
        long double width, height; // mm
    } rules[] = {
        {TXQImage::iaNatural, 200 * screenPx, 120 * screenPx}, // the picture's own pixels
        {TXQImage::iaProportional, 50, 30},                    // 50 x 38.1 given: the width decides
        {TXQImage::iaStretch, 50, 38.1L},                      // the given box
    };
    for (const auto &row : rules) {
        SCOPED_TRACE(::testing::Message() << "rule " << row.rule);
        TXQDesigner page;
        page.show();
        page.resize(900, 700);
        QApplication::processEvents();
        ShowLabel(page, A4Labels3x7());
        ScriptedModalRunner runner;
        ScopedModalRunner scope(runner);
        runner.onDialog = [&](QDialog &d) {
            if (auto *files = qobject_cast<QFileDialog *>(&d))
                files->selectFile(path);
            if (auto *info = qobject_cast<TfrmImageInfo *>(&d))
                info->SetAlignIndex(row.rule);
            return int(QDialog::Accepted);
        };
        const TXQSheetGeometry label = page.SheetGeometry();
        page.SetDrawObjectType(otImage);
        QTest::mouseClick(page.viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(page.MMToPixel(label.Left + 4), page.MMToPixel(label.Top + 2)));
        ASSERT_EQ(page.ObjectCount(), 1);
        auto *img = dynamic_cast<TXQImage *>(page.Objects().back());
        ASSERT_NE(img, nullptr);
        ASSERT_EQ(img->ImageAlign(), row.rule);
        const long double L = img->LeftMM(), T = img->TopMM(), W = img->WidthMM(), H = img->HeightMM();
        EXPECT_NEAR(double(W), double(row.width), double(screenPx));
        EXPECT_NEAR(double(H), double(row.height), double(screenPx));
        // What the disc's width over its height must be, drawn in this box.
        const double discAspect = double(W / H) * 120 / 200;

        const auto check = [&](const char *device, const QImage &shot, const QRect &area, const QRect &box) {
            SCOPED_TRACE(device);
            ASSERT_FALSE(shot.isNull());
            const TInk ink = InkIn(shot, area);
            EXPECT_NEAR(ink.all.left(), box.left(), 1);
            EXPECT_NEAR(ink.all.top(), box.top(), 1);
            EXPECT_NEAR(ink.all.right(), box.right(), 1);
            EXPECT_NEAR(ink.all.bottom(), box.bottom(), 1);
            EXPECT_NEAR(ink.red.width(), ink.red.height() * discAspect, 2);
            if (row.rule != TXQImage::iaStretch) {
                EXPECT_NEAR(ink.red.width(), ink.red.height(), 2); // a disc, not an ellipse
            }
        };

        for (int zoom : {100, 200}) {
            page.ZoomTo(zoom);
            // Scrolled so that the whole picture is in view.
            page.horizontalScrollBar()->setValue(page.HorzScrollPosition() + img->Left() - 20);
            page.verticalScrollBar()->setValue(page.VertScrollPosition() + img->Top() - 20);
            ASSERT_LE(img->Left() + img->Width(), page.viewport()->width());
            ASSERT_LE(img->Top() + img->Height(), page.viewport()->height());
            const long double ppmm = ZoomedPixelsPerMm(page.PixelsPerInch(), zoom);
            const QRect box = DeviceBox(L, T, W, H, ppmm).translated(-page.HorzScrollPosition(),
                                                                     -page.VertScrollPosition());
            page.UnselectAll(); // no grab handles over the edges
            const QImage shot = page.RenderPage();
            check(zoom == 100 ? "page at 100 %" : "page at 200 %", shot, shot.rect(), box);
        }

        // Thumbnails of this page are drawn from the label's corner.
        ASSERT_TRUE(page.DesignType() == dtDGO || page.DesignType() == dtDGF);
        const long double factor = 5; // pixels a millimetre
        const QRect thumbBox = DeviceBox(L - label.Left, T - label.Top, W, H, factor);
        QImage thumb(thumbBox.right() + 10, thumbBox.bottom() + 10, QImage::Format_RGB32);
        thumb.fill(Qt::white);
        {
            TCanvas canvas(&thumb);
            img->Draw(canvas, factor);
        }
        check("thumbnail", thumb, thumb.rect(), thumbBox);

        TXQPDocument doc;
        doc.Header()->SetVisible(false);
        doc.Footer()->SetVisible(false);
        ASSERT_EQ(page.Print(doc, true, true, false, nullptr).End, TXQPrintEnd::Done);
        const QString pdf = dir.filePath(QStringLiteral("rule%1.pdf").arg(row.rule));
        ASSERT_TRUE(PrintA4Pdf(doc, pdf));
        const int ppi = 200;
        const QImage paper = testsupport::RenderPdfPage(pdf, ppi);
        const QRectF first = labeltest::A4Label3x7Mm(0);
        check("paper", paper, labeltest::A4Label3x7Px(0, ppi),
              DeviceBox(first.left() + L - label.Left, first.top() + T - label.Top, W, H, ppi / 25.4L));
    }
}
