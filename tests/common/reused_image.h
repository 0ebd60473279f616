#pragma once
// White pictures drawn again and again in memory that earlier ones used.
#include <QImage>

#include <memory>
#include <vector>

namespace testsupport {

// The ink tables draw thousands of pictures of a page's width, one after
// another. In the sanitized build each new one is memory mapped afresh and
// faulted in page by page, which cost those tables half their time; drawn in
// the memory an earlier one used, they cost their drawing. Each picture Take
// gives has pixels of its own: a buffer is handed out again only once every
// picture made on it (copies included) is gone, so two pictures alive at the
// same time never share their pixels, and a picture outlives its store.
class ReusedImage {
public:
    QImage Take(int Width, int Height)
    {
        const qsizetype line = qsizetype(Width) * 4;
        const size_t bytes = size_t(line) * size_t(Height);
        std::shared_ptr<Buffer> buffer = Free();
        if (buffer->size() < bytes)
            buffer->resize(bytes);
        // The picture holds the buffer until its last copy goes.
        QImage image(buffer->data(), Width, Height, line, QImage::Format_RGB32, &Release,
                     new std::shared_ptr<Buffer>(buffer));
        image.fill(Qt::white);
        return image;
    }
    // How many buffers the store has made: one while each picture taken is
    // let go before the next is taken.
    int Buffers() const { return static_cast<int>(m_buffers.size()); }

private:
    using Buffer = std::vector<uchar>;

    // A buffer that no picture holds, made when every one is held.
    std::shared_ptr<Buffer> Free()
    {
        for (const std::shared_ptr<Buffer> &b : m_buffers)
            if (b.use_count() == 1)
                return b;
        m_buffers.push_back(std::make_shared<Buffer>());
        return m_buffers.back();
    }
    static void Release(void *holder) { delete static_cast<std::shared_ptr<Buffer> *>(holder); }

    std::vector<std::shared_ptr<Buffer>> m_buffers;
};

} // namespace testsupport
