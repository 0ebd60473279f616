/*
 * Serves tool pictures from pixel tables compiled into the program. A caller turns a name into a
 * place with PrerenderedIndex and passes it to PrerenderedPicture, while
 * PrerenderedForApplicationFont tells whether the letters match the current font. An unknown
 * name's -1 ends as a null image.
 */
#include "PrerenderedPictures.h"

#include "PrerenderedPictureData.h"

#include "ToolPictures.h"

#include <QGuiApplication>
#include <algorithm>
#include <iterator>

QString PrerenderedFace()
{
    return QString::fromUtf8(kPrerenderedFace);
}

bool PrerenderedForApplicationFont()
{
    // Asked at every button's paint: the face is looked up when the
    // application's font changes.
    static QFont asked;
    static bool same = false;
    static bool known = false;
    const QFont font = QGuiApplication::font();
    if (!known || !(font == asked) || font.families() != asked.families()) {
        asked = font;
        same = !PrerenderedFace().isEmpty() && ToolPictureFace(font) == PrerenderedFace();
        known = true;
    }
    return same;
}

int PrerenderedIndex(const QString &name)
{
    const char *const *begin = kPrerenderedNames;
    const char *const *end = begin + kPrerenderedCount;
    // The binary search relies on the names keeping the case-sensitive order ToolPictureNames
    // sorts them in.
    const auto it = std::lower_bound(begin, end, name, [](const char *entry, const QString &wanted) {
        return wanted.compare(QLatin1String(entry)) > 0;
    });
    if (it == end || name != QLatin1String(*it))
        return -1;
    return int(it - begin);
}

QImage PrerenderedPicture(int index, int side, bool faded)
{
    if (index < 0 || index >= kPrerenderedCount)
        return {};
    for (std::size_t k = 0; k < std::size(kPrerenderedSides); ++k) {
        if (kPrerenderedSides[k] != side)
            continue;
        // Index 3 at side 16 starts 3 * 256 = 768 pixels into that side's table.
        const quint32 *pixels =
            (faded ? kPrerenderedFadedPixels : kPrerenderedPixels)[k] + std::size_t(index) * std::size_t(side * side);
        return QImage(reinterpret_cast<const uchar *>(pixels), side, side, side * 4,
                      QImage::Format_ARGB32_Premultiplied);
    }
    return {};
}
