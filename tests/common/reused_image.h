#pragma once
// A white picture drawn again and again in the same memory.
#include <QImage>

#include <vector>

namespace testsupport {

// The ink tables draw thousands of pictures of a page's width, one after
// another. In the sanitized build each new one is memory mapped afresh and
// faulted in page by page, which cost those tables half their time; drawn in
// the memory the last one used, they cost their drawing. The picture Take
// gives is valid until the next Take on the same store, so each helper that
// draws keeps a store of its own.
class ReusedImage {
public:
    QImage Take(int Width, int Height)
    {
        const qsizetype line = qsizetype(Width) * 4;
        const size_t bytes = size_t(line) * size_t(Height);
        if (m_bytes.size() < bytes)
            m_bytes.resize(bytes);
        QImage image(m_bytes.data(), Width, Height, line, QImage::Format_RGB32);
        image.fill(Qt::white);
        return image;
    }

private:
    std::vector<uchar> m_bytes;
};

} // namespace testsupport
