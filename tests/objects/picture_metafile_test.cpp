// A metafile picture first asked for inside a paint is not converted there
// (the helper cannot be waited for while a widget paints): the paint shows
// it missing, and it is converted once the event loop is back and painted
// again, on every road a paint reaches it by.
#include "XQDImage.h"
#include "helper_standin.h"
#include "objects_test_helpers.h"
#include "picture_test_helpers.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

namespace {

class PaintingWidget : public QWidget {
public:
    std::function<void(QPainter &)> onPaint;
    int paints = 0;
    int runsAfterFirstPaint = -1;
    const testsupport::CountedHelper *helper = nullptr;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        onPaint(painter);
        if (paints++ == 0)
            runsAfterFirstPaint = helper->Runs();
    }
};

} // namespace

TEST(PictureMetafile, APaintStartsNoConversion)
{
    FakeSurface surface;
    const struct {
        const char *road;
        std::function<std::function<void(QPainter &)>(const QByteArray &)> make;
    } roads[] = {
        {"a picture object given its picture while painting",
         [&surface](const QByteArray &wmf) -> std::function<void(QPainter &)> {
             std::shared_ptr<TXQImage> img = MakeKind<TXQImage>(otImage, surface);
             img->SetImageAlign(TXQImage::iaStretch);
             img->SetObjectBounds(TRect(0, 0, 100, 50));
             return [img, wmf](QPainter &painter) {
                 TXQPicture p;
                 p.Assign(pcMetafile, wmf);
                 img->SetPicture(p);
                 img->PaintOn(painter);
             };
         }},
        {"a picture held and drawn",
         [](const QByteArray &wmf) -> std::function<void(QPainter &)> {
             auto p = std::make_shared<TXQPicture>();
             p->Assign(pcMetafile, wmf);
             return [p](QPainter &painter) {
                 if (p->HasGraphic())
                     p->Graphic().Meta()->Draw(painter, QRectF(0, 0, 100, 50));
             };
         }},
        {"a metafile's clone, drawn",
         [](const QByteArray &wmf) -> std::function<void(QPainter &)> {
             std::shared_ptr<TXQPMetafile> meta = TXQPMetafile(wmf).Clone();
             return [meta](QPainter &painter) { meta->Draw(painter, QRectF(0, 0, 100, 50)); };
         }},
    };
    int blue = 0xD0; // each road its own picture: none was converted before
    for (const auto &road : roads) {
        SCOPED_TRACE(road.road);
        testsupport::CountedHelper helper;
        PaintingWidget widget;
        widget.helper = &helper;
        widget.onPaint = road.make(RedBlueWmf(blue--));
        widget.resize(120, 70);
        widget.show();
        QElapsedTimer clock;
        clock.start();
        while (widget.paints == 0 && clock.elapsed() < 20000)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_EQ(widget.runsAfterFirstPaint, 0);
        if (widget.runsAfterFirstPaint != 0)
            continue;
        // Converted once the paint is over, and painted again.
        while ((widget.paints < 2 || helper.Runs() == 0) && clock.elapsed() < 60000)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_GE(widget.paints, 2) << "never painted again";
        EXPECT_EQ(helper.Runs(), 1);
        const QImage shot = widget.grab().toImage();
        EXPECT_TRUE(Reddish(shot.pixel(20, 25))) << std::hex << shot.pixel(20, 25);
        EXPECT_TRUE(Bluish(shot.pixel(80, 25))) << std::hex << shot.pixel(80, 25);
        EXPECT_EQ(helper.Runs(), 1);
    }
}

// An object given its picture outside a paint converts it then, so that its
// first paint draws it.
TEST(PictureMetafile, AnObjectConvertsItsPictureWhenGivenIt)
{
    testsupport::CountedHelper helper;
    FakeSurface surface;
    auto img = MakeKind<TXQImage>(otImage, surface);
    TXQPicture p;
    p.Assign(pcMetafile, RedBlueWmf(0xE0));
    EXPECT_EQ(helper.Runs(), 0);
    img->SetPicture(p);
    EXPECT_EQ(helper.Runs(), 1);
    img->SetImageAlign(TXQImage::iaStretch);
    const QImage shot = RenderObject(*img, 100, 50);
    EXPECT_TRUE(Reddish(shot.pixel(30, 35)));
    EXPECT_TRUE(Bluish(shot.pixel(90, 35)));
    EXPECT_EQ(helper.Runs(), 1);
}
