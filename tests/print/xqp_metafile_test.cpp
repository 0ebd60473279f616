// Metafile pictures made byte by byte, converted to SVG and drawn by pixels.
#include "print_test_helpers.h"

#include <gtest/gtest.h>

using namespace printtest;

// Builds small WMF and EMF byte arrays, checks that the format is recognised from the bytes, then
// draws each picture through a TXQPGraphicObject and samples pixels. A picture has to be valid
// before it is rendered, so the drawing test stops at the first one that is not.
TEST(XQPMetafile, RecognisesFormatsByTheirHeader)
{
    EXPECT_EQ(TXQPMetafile(BuildTwoColourWmf()).Format(), TXQPMetafile::Wmf);
    EXPECT_EQ(TXQPMetafile(BuildTwoColourEmf()).Format(), TXQPMetafile::Emf);
    EXPECT_EQ(TXQPMetafile(QByteArray("GIF89a and more bytes than a header")).Format(), TXQPMetafile::Unknown);
    TXQPMetafile junk(QByteArray(64, '\x01'));
    EXPECT_FALSE(junk.IsValid());
}

TEST(XQPMetafile, BothKindsDrawIntoARectangle)
{
    for (const QByteArray &bytes : {BuildTwoColourWmf(), BuildTwoColourEmf()}) {
        auto meta = std::make_unique<TXQPMetafile>(bytes);
        ASSERT_TRUE(meta->IsValid()) << meta->Format() << "\n" << meta->Svg().toStdString();
        for (int ppi : {96, 300}) {
            TXQPGraphicObject g;
            g.FType = gtMetafile;
            g.FX = 500;
            g.FY = 500;
            g.FX2 = 4500;
            g.FY2 = 2500;
            // The object gets its own clone, so meta is still there for the second resolution.
            g.FMetaFile = meta->Clone();
            QImage img = PageMm(50, 30, ppi);
            Render(img, g);
            // Truncates to a whole pixel: 10 mm at 96 ppi is 37.8, so column 37.
            auto px = [ppi](long double mm) { return static_cast<int>(mm * ppi / 25.4L); };
            // Left half red, right half blue, nothing outside the rectangle.
            EXPECT_TRUE(Is(img, px(10), px(10), clRed)) << meta->Format() << " at " << ppi;
            EXPECT_TRUE(Is(img, px(20), px(22), clRed)) << meta->Format() << " at " << ppi;
            EXPECT_TRUE(Is(img, px(30), px(10), clBlue)) << meta->Format() << " at " << ppi;
            EXPECT_TRUE(Is(img, px(40), px(22), clBlue)) << meta->Format() << " at " << ppi;
            // The rectangle spans 5 to 45 mm by 5 to 25 mm, so these three probes lie 2 mm beyond
            // its left, right and bottom edges.
            EXPECT_TRUE(Is(img, px(3), px(15), clWhite));
            EXPECT_TRUE(Is(img, px(47), px(15), clWhite));
            EXPECT_TRUE(Is(img, px(25), px(27), clWhite));
        }
    }
}
