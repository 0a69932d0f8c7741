#pragma once

#include <QImage>
#include <QSize>
#include <memory>

namespace platform {

// Memory for large pictures, handed on from one picture to the next. A
// camera-sized picture in fresh memory costs more in page faults than its
// decoding does, and a screen-sized one a good part of its decoding at a
// reduced scale; the memory of a picture nobody shows any more is mapped
// already. An image made here gives its memory back when its last copy
// goes, on whatever thread that is; up to `spares` blocks wait for the next
// picture, any more are freed.
class PixelBuffers
{
public:
    explicit PixelBuffers(int spares);

    // An image of this size and format, four bytes a pixel, over the
    // smallest waiting block that is large enough, else over a new one.
    // Null for other formats, an empty size or when memory runs out: the
    // decoder then takes its own.
    QImage image(QSize size, QImage::Format format) const;
    // Frees the waiting blocks.
    void freeSpares() const;

private:
    struct Store;
    std::shared_ptr<Store> m_store;
};

} // namespace platform
