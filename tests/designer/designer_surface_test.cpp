#include "designer_test_helpers.h"

#include "ModalRunner.h"
#include "XQBarcode.h"
#include "XQBarcodeKinds.h"

#include <QMimeData>
#include <QScrollBar>
#include <QUrl>
#include <QDropEvent>
#include <QApplication>
#include <QHelpEvent>
#include <QToolTip>
#include <gtest/gtest.h>

namespace {

bool Near(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) < 8 && std::abs(qGreen(a) - qGreen(b)) < 8 && std::abs(qBlue(a) - qBlue(b)) < 8;
}

QRgb Rgb(TColor c)
{
    return TColorToQColor(c).rgb();
}

} // namespace

TEST(DesignerSurface, UnitsAndObjectBoundsAt96Ppi)
{
    TXQDesigner page;
    ASSERT_EQ(page.PixelsPerInch(), 96);
    struct {
        long double v;
        TRulerUnit unit;
        int zoom;
        int px;
    } cases[] = {
        {10, ruMM, 100, 38},  {10, ruMM, 200, 76}, {25.4L, ruMM, 100, 96},
        {1, ruInch, 100, 96}, {0, ruMM, 100, 0},   {-3, ruMM, 100, 0},
    };
    for (const auto &c : cases) {
        page.SetRulerUnit(c.unit);
        page.SetZoom(c.zoom);
        EXPECT_EQ(page.Unit2Pixel(c.v), c.px) << static_cast<double>(c.v);
    }
    page.SetRulerUnit(ruMM);
    page.SetZoom(100);

    page.CreateToDesigner = true;
    TXQGraphic *obj = page.CreateObject(otRect);
    obj->SetObjectBounds(10, 10, 20, 20);
    EXPECT_EQ(obj->Left(), 38);
    page.horizontalScrollBar()->setRange(0, 500);
    page.horizontalScrollBar()->setValue(30);
    EXPECT_EQ(obj->Left(), 8);
    page.horizontalScrollBar()->setValue(0);
    page.SetZoom(200);
    EXPECT_EQ(obj->Left(), 76);
    EXPECT_EQ(obj->Width(), 151);
}

TEST(DesignerSurface, NewPage)
{
    TXQDesigner page;
    EXPECT_EQ(page.ObjectCount(), 0);
    EXPECT_EQ(page.width(), 400);
    EXPECT_EQ(page.Zoom(), 100);
    EXPECT_EQ(page.DrawObjectType(), otNone);
    EXPECT_FALSE(page.Sheet().Visible());
    EXPECT_EQ(page.Sheet().Width(), 0); // an empty product gives the outline no size
    EXPECT_EQ(page.PrintDirection(), 1);
    EXPECT_TRUE(page.Clipping());
    EXPECT_EQ(page.CurrentLayer(), 10001);
    EXPECT_EQ(page.DgnRecordVer, 420);

    int fired = 0;
    page.ChangeModified = [&](TXQDesigner *) { ++fired; };
    // Hints given together tell the window once, after the queued events.
    page.SetModified(true);
    page.SetModified(true);
    EXPECT_EQ(fired, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(fired, 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(fired, 1);
}

TEST(DesignerSurface, LabelGeometryAndCentring)
{
    TXQDesigner page;
    labeltest::PutSheetInfo(page, A4Labels3x7());
    EXPECT_NEAR(static_cast<double>(page.LabelWidth()), 63.5, 1e-9);
    EXPECT_NEAR(static_cast<double>(page.LabelHeight()), 38.1, 1e-9);
    EXPECT_NEAR(static_cast<double>(page.LabelLeft()), 73.25, 1e-9);
    TXQSheetInfo none = A4Labels3x7();
    none.LabelRows = 0;
    labeltest::PutSheetInfo(page, none);
    EXPECT_EQ(page.LabelWidth(), 0);

    page.Sheet().SetWidth(90);
    EXPECT_NEAR(static_cast<double>(page.Sheet().Left()), 7.917, 0.0005);
    EXPECT_EQ(page.Sheet().PaintBoxRect().width(), 340 + 3);
    page.Sheet().SetWidth(95);
    EXPECT_NEAR(static_cast<double>(page.Sheet().ObjX), 2.5, 1e-9); // the left edge moved by 2.5 mm
    page.Sheet().SetWidth(200);                                     // wider than the page
    EXPECT_EQ(page.Sheet().Left(), 0);

    page.SetRulerUnit(ruInch);
    page.Sheet().SetWidth(2);
    EXPECT_EQ(page.Sheet().WidthMM(), 50.8L);
    EXPECT_EQ(page.Sheet().Width(), 2);
}

TEST(DesignerSurface, MixedLabelMappings)
{
    TXQDesigner page;
    TXQSheetInfo mixed;
    mixed.MixLBLCnt = 2;
    TXQMixLBLInfo &m = mixed.MixLBLInfo;
    m.Style = "1/3/";
    m.Left = "10/60/";
    m.Top = "10/10/";
    m.Width = "40/50/";
    m.Height = "30/45,5/";
    m.WRound = "2/0/";
    m.HRound = "3/0/";
    m.HoleStyle = "1/0/";
    m.HoleLeft = "4/0/";
    m.HoleTop = "5/0/";
    m.HoleWidth = "6/0/";
    m.HoleHeight = "7/0/";
    m.HoleWRound = "1/0/";
    m.HoleHRound = "0.5/0/";
    labeltest::PutSheetInfo(page, mixed);

    page.SetMixLblNo(1); // landscape: width from height, hole turned
    EXPECT_EQ(page.Sheet().Width(), 30);
    EXPECT_EQ(page.Sheet().Height(), 40);
    EXPECT_EQ(page.Sheet().RoundWidth(), 3);
    EXPECT_EQ(page.Sheet().RoundHeight(), 2);
    EXPECT_EQ(page.Sheet().FHoleLeft, 5);
    EXPECT_EQ(page.Sheet().FHoleTop, 4);
    EXPECT_EQ(page.Sheet().FHoleWidth, 7);
    EXPECT_EQ(page.Sheet().FHoleHeight, 6);

    page.ApplyMixLabelPortrait(2);
    EXPECT_EQ(page.MixLblNo(), 2);
    EXPECT_EQ(page.Sheet().Width(), 50);
    EXPECT_EQ(page.Sheet().Height(), 45.5L);
    EXPECT_EQ(page.Sheet().FHoleWidth, 0);

    // A product whose second entry is unusable, shown on its first: switching
    // to the second leaves the outline as it was.
    m.Width = "40/x/";
    labeltest::PutSheetInfo(page, mixed);
    EXPECT_EQ(page.Sheet().Width(), 40);
    page.SetMixLblNo(2);
    EXPECT_EQ(page.Sheet().Width(), 40);
}

TEST(DesignerSurface, DropLoadsTheFirstLocalFileOnly)
{
    struct Page : TXQDesigner {
        using TXQDesigner::dropEvent;
        QStringList loaded;
        bool LoadFromFile(const QString &f) override
        {
            loaded << f;
            return true;
        }
    } page;
    QMimeData data;
    data.setUrls(
        {QUrl::fromLocalFile("/tmp/a.dgf"), QUrl::fromLocalFile("/tmp/b.dgf"), QUrl::fromLocalFile("/tmp/c.dgf")});
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    page.dropEvent(&drop);
    EXPECT_EQ(page.loaded, QStringList({"/tmp/a.dgf"}));

    QString handed;
    page.OnDropFiles = [&](TXQDesigner *, const QString &f) { handed = f; };
    page.dropEvent(&drop);
    EXPECT_EQ(handed, "/tmp/a.dgf");
    EXPECT_EQ(page.loaded.size(), 1);

    // A long name arrives whole, not cut to a name of some other file.
    const QString deep = "/tmp/" + QString(60, 'd') + "/" + QString(60, 'e') + "/" + QString(60, 'f') + "/" +
                         QString(60, 'g') + "/" + QString(60, 'h') + "/label.dgf";
    ASSERT_GT(deep.size(), 255);
    QMimeData longData;
    longData.setUrls({QUrl::fromLocalFile(deep)});
    QDropEvent longDrop(QPointF(10, 10), Qt::CopyAction, &longData, Qt::LeftButton, Qt::NoModifier);
    page.dropEvent(&longDrop);
    EXPECT_EQ(handed, deep);
}

TEST(DesignerSurface, OutlineWithShadowLabelColourAndEllipticHole)
{
    TXQDesigner page;
    page.resize(400, 300);
    TXQSheetInfo info = A4Labels3x7();
    info.LabelStyle = stEllipse;
    info.LabelColor = 0x00FFFF; // yellow
    info.ShadowColor = 0x800000;
    info.HoleStyle = hsEllipse;
    info.HoleLeft = 26.75L;
    info.HoleTop = 14.05L;
    info.HoleWidth = 10;
    info.HoleHeight = 10;
    ShowLabel(page, info);
    const QImage img = page.RenderPage();
    img.save(QStringLiteral("/tmp/designer-outline.png"));

    const QRect box = page.Sheet().PaintBoxRect();
    const int cx = box.left() + (box.width() - 3) / 2, cy = box.top() + (box.height() - 3) / 2;
    EXPECT_TRUE(Near(img.pixel(cx, cy), Rgb(page.Color())));                        // the hole shows the page
    EXPECT_TRUE(Near(img.pixel(cx - 60, cy), Rgb(info.LabelColor)));                // the label
    EXPECT_TRUE(Near(img.pixel(box.left() + 1, box.top() + 1), Rgb(page.Color()))); // outside the ellipse
    // Right of the ellipse's rightmost point lies its shadow.
    const int right = box.left() + page.MMToPixel(page.Sheet().WidthMM());
    EXPECT_TRUE(Near(img.pixel(right + 1, cy), Rgb(info.ShadowColor)));
    EXPECT_TRUE(Near(img.pixel(right - 2, cy), Rgb(info.LabelColor)));
    EXPECT_TRUE(Near(img.pixel(right + 4, cy), Rgb(page.Color())));
}

TEST(DesignerSurface, ClippingKeepsObjectsOnTheLabel)
{
    TXQDesigner page;
    page.resize(400, 300);
    ShowLabel(page, A4Labels3x7());
    const QRect box = page.Sheet().PaintBoxRect();
    // A black rectangle overhanging the label on the left and top.
    PlaceRect(page, TRect(box.left() - 30, box.top() - 20, box.left() + 60, box.top() + 50));
    page.UnselectAll();
    const QPainterPath label = page.ClipRgn();

    QImage img = page.RenderPage();
    int inside = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 30) {
                ASSERT_TRUE(label.contains(QPointF(x + 0.5, y + 0.5))) << x << "," << y;
                ++inside;
            }
    EXPECT_GT(inside, 1000);

    page.SetClipping(false);
    img = page.RenderPage();
    EXPECT_LT(qGray(img.pixel(box.left() - 20, box.top() - 10)), 30);
}

TEST(DesignerSurface, RotateBitmap)
{
    QImage src(4, 2, QImage::Format_RGB888);
    src.fill(Qt::black);
    src.setPixelColor(0, 0, Qt::red);
    QImage dst;
    RotateBitmap90(src, dst);
    ASSERT_EQ(dst.size(), QSize(2, 4));
    EXPECT_EQ(dst.pixelColor(1, 0), QColor(Qt::red)); // top-left goes to the top-right
    EXPECT_EQ(dst.pixelColor(0, 0), QColor(Qt::black));

    QImage turned(4, 2, QImage::Format_RGB888);
    RotateBitmapByAngle(src, turned, -1, -1, 0);
    EXPECT_EQ(turned.pixelColor(0, 0), QColor(Qt::red));
    RotateBitmapByAngle(src, turned, -1, -1, 180);
    EXPECT_EQ(turned.pixelColor(3, 1), QColor(Qt::red));
    RotateBitmapByAngle(src, turned, 0, 0, 90); // about the corner: most pixels come from outside
    EXPECT_EQ(turned.pixelColor(3, 1), QColor(Qt::white));
}

// Pointing at a barcode whose code cannot be drawn tells why in its tip; a
// barcode that draws, and the empty page, have none.
TEST(DesignerSurface, AnUndrawableBarcodeTellsWhyWhenPointedAt)
{
    RegisterBarcodeObjectKinds();
    ScriptedModalRunner runner;
    ScopedModalRunner scope(runner);
    TXQDesigner page;
    page.resize(600, 400);
    page.show();
    page.CreateToDesigner = true;
    auto add = [&page](TTypBarCode type, const char *code, TRect at) {
        auto *b = static_cast<TXQBarcode *>(page.CreateObject(otBarcode));
        b->bcType = type;
        b->bcBarCode = QString::fromLatin1(code);
        b->UpdateBarcode();
        b->SetObjectBounds(at);
        b->SetVisible(true);
    };
    add(TTypBarCode::bcCodabar, "12345", TRect(20, 20, 220, 100));
    add(TTypBarCode::bcCodabar, "A12345B", TRect(20, 200, 220, 280));
    auto tipAt = [&page](QPoint at) {
        QHelpEvent help(QEvent::ToolTip, at, page.viewport()->mapToGlobal(at));
        QApplication::sendEvent(page.viewport(), &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    // A tip once shown lingers a moment: the pointers without one go first.
    EXPECT_EQ(tipAt(QPoint(100, 240)), QString());
    EXPECT_EQ(tipAt(QPoint(400, 350)), QString());
    EXPECT_EQ(tipAt(QPoint(100, 60)),
              QStringLiteral("바코드: Unvailable char for this barcode symbology (1.char - 1)"));
    EXPECT_TRUE(runner.messages.isEmpty());
}
