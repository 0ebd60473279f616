// A glyph's outline box is its face's whatever other faces were asked about
// before it: the boxes of many sizes of one face, asked in turn and again
// after the store has had to forget the first of them, all scale with their
// size, as an outline does.
#include "TextMeasure.h"

#include <QFont>
#include <QRawFont>
#include <gtest/gtest.h>

#include <vector>

namespace glyph_boxes_test {

TEST(GlyphOutlineBoxes, EverySizeOfAFaceScalesWithItsSizeAfterMoreFacesThanTheStoreKeeps)
{
    const QRawFont base = QRawFont::fromFont(QFont(QStringLiteral("Liberation Sans")));
    ASSERT_TRUE(base.isValid());
    const QList<quint32> glyphs = base.glyphIndexesForString(QStringLiteral("Mg"));
    ASSERT_EQ(glyphs.size(), 2);
    // More sizes than the store keeps (it forgets the oldest beyond 128), and
    // each of them a face of its own.
    std::vector<QRawFont> faces;
    for (int size = 4; size < 4 + 300; ++size) {
        QRawFont f = base;
        f.setPixelSize(size);
        faces.push_back(f);
    }
    const QRectF unit = [&] {
        QRawFont f = base;
        f.setPixelSize(1000);
        return GlyphOutlineBox(f, glyphs[0]);
    }();
    ASSERT_FALSE(unit.isEmpty());
    const auto expectScaled = [&](const QRawFont &f, const char *when) {
        const qreal s = f.pixelSize() / 1000;
        const QRectF box = GlyphOutlineBox(f, glyphs[0]);
        EXPECT_NEAR(box.left(), unit.left() * s, 1e-6) << f.pixelSize() << " px, " << when;
        EXPECT_NEAR(box.top(), unit.top() * s, 1e-6) << f.pixelSize() << " px, " << when;
        EXPECT_NEAR(box.width(), unit.width() * s, 1e-6) << f.pixelSize() << " px, " << when;
        EXPECT_NEAR(box.height(), unit.height() * s, 1e-6) << f.pixelSize() << " px, " << when;
        // The other letter of the same face, from the same store: below the
        // baseline, where M is not.
        EXPECT_GT(GlyphOutlineBox(f, glyphs[1]).bottom(), 0) << f.pixelSize() << " px, " << when;
    };
    for (const QRawFont &f : faces)
        expectScaled(f, "asked first");
    // Backwards: the latest are still kept, the earliest were forgotten and
    // are read again, each pushing out another.
    for (auto it = faces.rbegin(); it != faces.rend(); ++it)
        expectScaled(*it, "asked again");
    for (size_t i = 0; i < faces.size(); i += 7)
        expectScaled(faces[i], "asked in between");
}

} // namespace glyph_boxes_test
