// The zoom the window's commands and page switches apply to a page: an
// empty page centres its product's outline at the new zoom, a page with
// objects keeps the outline (and so the objects' places on the label) where
// it was, and the view starts again from the page's top-left corner.
#include "designer_test_helpers.h"
#include "label_sheet_helpers.h"

#include <QApplication>
#include <QScrollBar>
#include <gtest/gtest.h>

namespace {

struct ZoomCase {
    const char *name;
    bool withObjects;
    int zoom;
};

const ZoomCase kZoomCases[] = {
    {"empty page, closer", false, 200},
    {"empty page, farther", false, 60},
    {"empty page, at its zoom", false, 100},
    {"page with objects, closer", true, 200},
    {"page with objects, farther", true, 60},
};

} // namespace

TEST(DesignerZoom, AnEmptyPageCentresItsOutlineAndAPageWithObjectsKeepsIt)
{
    for (const ZoomCase &c : kZoomCases) {
        SCOPED_TRACE(c.name);
        TXQDesigner page;
        page.show();
        page.resize(600, 400);
        page.PutSheet(labeltest::A4Labels3x7(), 1);
        if (c.withObjects)
            PlaceRect(page, TRect(300, 150, 340, 180));
        // The outline off its centred place, as an earlier zoom or a resize
        // of the window leaves it.
        page.Sheet().SetLeft(2);
        page.Sheet().SetTop(3);
        QApplication::processEvents();
        const QRect before = page.Sheet().PaintBoxRect();
        const TOutlineOrigin origin = page.OutlineOrigin();
        const QByteArray list = ListBytes(page);

        page.ZoomTo(c.zoom);

        EXPECT_EQ(page.Zoom(), c.zoom);
        EXPECT_EQ(page.mnSetWidth, 0);
        EXPECT_EQ(page.mnSetHeight, 0);
        const QRect box = page.Sheet().PaintBoxRect();
        // 63.5 x 38.1 mm at 96 pixels an inch, at the new zoom, plus the frame.
        EXPECT_NEAR(box.width(), 63.5 / 25.4 * 96 * c.zoom / 100 + 3, 2);
        EXPECT_NEAR(box.height(), 38.1 / 25.4 * 96 * c.zoom / 100 + 3, 2);
        if (c.withObjects) {
            EXPECT_EQ(page.OutlineOrigin().Left, origin.Left);
            EXPECT_EQ(page.OutlineOrigin().Top, origin.Top);
            EXPECT_NEAR(box.left(), before.left() * c.zoom / 100.0, 1);
            EXPECT_NEAR(box.top(), before.top() * c.zoom / 100.0, 1);
            EXPECT_EQ(ListBytes(page).toHex().toStdString(), list.toHex().toStdString());
        } else {
            EXPECT_NEAR(box.center().x(), page.width() / 2.0, 3);
            EXPECT_NEAR(box.center().y(), page.height() / 2.0, 3);
        }
    }
}

// Zoomed in and scrolled to the far corner, a zoom shows the page from its
// top-left corner again.
TEST(DesignerZoom, AZoomStartsTheViewFromThePagesTopLeftCorner)
{
    for (bool withObjects : {false, true}) {
        SCOPED_TRACE(withObjects);
        TXQDesigner page;
        page.show();
        page.resize(600, 400);
        page.PutSheet(labeltest::A4Labels3x7(), 1);
        if (withObjects)
            PlaceRect(page, TRect(300, 150, 340, 180));
        page.ZoomTo(400);
        QApplication::processEvents();
        page.horizontalScrollBar()->setValue(page.horizontalScrollBar()->maximum());
        page.verticalScrollBar()->setValue(page.verticalScrollBar()->maximum());
        ASSERT_GT(page.horizontalScrollBar()->value(), 0);
        ASSERT_GT(page.verticalScrollBar()->value(), 0);

        page.ZoomTo(370);
        QApplication::processEvents();

        ASSERT_GT(page.horizontalScrollBar()->maximum(), 0);
        ASSERT_GT(page.verticalScrollBar()->maximum(), 0);
        EXPECT_EQ(page.horizontalScrollBar()->value(), 0);
        EXPECT_EQ(page.verticalScrollBar()->value(), 0);
    }
}
