// fuzz-libs: foundation platform
// Rich text from design files laid out in its box and drawn, as a rich text
// label draws itself: the first two bytes pick the box (up to 100 x 100 mm,
// wrapped or not), the rest is the text, RTF or plain. Whatever the letters
// measure (no height, no width, thousands of marks on one, a face switched
// at every letter), a wrapped text in a box of some depth lays out no more
// letters than the box can show, a few times over for its beginnings, and each
// input stays within a time and memory budget.
#include "RtfDraw.h"
#include "ShownText.h"
#include "TextMeasure.h"
#include "fuzz_support.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::StartOffscreenApp<QGuiApplication>("fuzz_richlayout");
    if (size < 2 || size > (1u << 20))
        return 0;
    const fuzz::InputBudget budget(4000, 512);
    // 1 to 100 mm either way; the top bit of the first byte unwraps.
    const qreal width = (data[0] % 100 + 1) * 100.0, height = (data[1] % 100 + 1) * 100.0;
    const bool wrap = (data[0] & 0x80) == 0;
    const QByteArray text = fuzz::Bytes(data + 2, size - 2);
    TFont font;
    font.SetName(QStringLiteral("Arial"));
    font.SetSize(10);
    const qint64 before = RtfLettersLaidOut();
    const TRtfLayout layout(text, width, height, font, wrap);
    const qint64 letters = RtfLettersLaidOut() - before;
    if (wrap) {
        const int bound = ShownLetterBound(static_cast<int>(std::ceil(width / kWholePixelUnitsPerPixel)),
                                           static_cast<int>(std::ceil(ShownTextDepth(static_cast<int>(height)) /
                                                                      kWholePixelUnitsPerPixel)));
        // Beginnings that reach the whole text are laid out once more whole.
        if (letters > 3LL * bound + 4)
            std::abort();
    }
    QImage img(static_cast<int>(width * 96 / 2540) + 1, static_cast<int>(height * 96 / 2540) + 1,
               QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter painter(&img);
    layout.Draw(painter, TRect(0, 0, img.width(), img.height()), 96 / 2540.0,
                TRtfTextFormat{rtfLeft, rtfTop, rtfWordBreak}, Qt::black);
    return 0;
}
