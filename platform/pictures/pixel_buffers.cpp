/*
 * Hands out pixel memory for reuse: image() takes the smallest waiting block that is large enough
 * from the shared store, or allocates a new one. It wraps that block in a QImage whose cleanup
 * gives the block back when the image's last copy goes. Each lent block also holds the store
 * through a shared_ptr, so the store outlives the PixelBuffers while its images live. The mutex
 * guards the waiting list because that cleanup may run on any thread.
 */
#include "platform/pictures/pixel_buffers.h"

#include <mutex>
#include <new>
#include <vector>

namespace platform {

namespace {

struct Block
{
    std::unique_ptr<uchar[]> bytes;
    qsizetype size = 0;
};

} // namespace

struct PixelBuffers::Store
{
    explicit Store(int maxSpares) : spares(maxSpares) {}

    // The smallest waiting block of at least this many bytes, or none.
    Block take(qsizetype size)
    {
        const std::lock_guard lock(mutex);
        // Best fit: with blocks of 8, 4 and 6 MB waiting, a 5 MB request takes the 6 MB block.
        auto best = waiting.end();
        for (auto block = waiting.begin(); block != waiting.end(); ++block)
            if (block->size >= size && (best == waiting.end() || block->size < best->size))
                best = block;
        if (best == waiting.end())
            return {};
        Block taken = std::move(*best);
        waiting.erase(best);
        return taken;
    }

    void giveBack(Block block)
    {
        const std::lock_guard lock(mutex);
        // With spares blocks already waiting, this one is freed as it goes out of scope, and with
        // spares at 0 none is ever kept.
        if (std::ssize(waiting) < spares)
            waiting.push_back(std::move(block));
    }

    void clear()
    {
        const std::lock_guard lock(mutex);
        waiting.clear();
    }

    // What an image made over a block holds, until its last copy goes.
    struct Lent
    {
        std::shared_ptr<Store> store;
        Block block;
    };

    const int spares;
    std::mutex mutex;
    std::vector<Block> waiting;
};

PixelBuffers::PixelBuffers(int spares) : m_store(std::make_shared<Store>(spares)) {}

QImage PixelBuffers::image(QSize size, QImage::Format format) const
{
    if (size.isEmpty() || QImage::toPixelFormat(format).bitsPerPixel() != 32)
        return {};
    // Rows carry no padding: 4000 x 3000 pixels take 16000 bytes a line, 48 million bytes in all.
    const qsizetype bytesPerLine = qsizetype(size.width()) * 4;
    const qsizetype bytes = bytesPerLine * size.height();
    Block block = m_store->take(bytes);
    if (!block.bytes) {
        // Not value-initialised: the decoder writes every byte.
        block.bytes.reset(new (std::nothrow) uchar[size_t(bytes)]);
        if (!block.bytes)
            return {};
        // A reused block keeps its own, possibly larger, size, so it can later serve a larger
        // request.
        block.size = bytes;
    }
    auto* lent = new Store::Lent{m_store, std::move(block)};
    return QImage(
        lent->block.bytes.get(), size.width(), size.height(), bytesPerLine, format,
        [](void* info) {
            auto* lent = static_cast<Store::Lent*>(info);
            lent->store->giveBack(std::move(lent->block));
            delete lent;
        },
        lent);
}

void PixelBuffers::freeSpares() const
{
    m_store->clear();
}

} // namespace platform
