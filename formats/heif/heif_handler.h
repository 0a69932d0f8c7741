#pragma once

#include "formats/heif/heif_items.h"

#include <QImageIOHandler>
#include <memory>
#include <optional>

struct heif_context;
struct heif_image_handle;

namespace platform::heif {

// Reads HEIF/HEIC and AVIF pictures through libheif for QImageReader: the
// primary image, cropped, turned and mirrored as the file says (so the reader
// has no transformation left to apply), decoded from the file's thumbnail
// when that shows the same and is at least as large as the scaled size asked
// for. The size it reports is the size it delivers: both come from the
// file's boxes, read before anything is decoded.
class HeifHandler : public QImageIOHandler
{
public:
    HeifHandler();
    ~HeifHandler() override;

    bool canRead() const override;
    bool read(QImage* image) override;
    QVariant option(ImageOption option) const override;
    void setOption(ImageOption option, const QVariant& value) override;
    bool supportsOption(ImageOption option) const override;

    // Whether the device's next bytes begin a HEIF or AVIF file; reads nothing.
    static bool canRead(QIODevice* device);

    // Larger files are refused unread: a phone's photo is a few megabytes.
    static constexpr qint64 MaxFileBytes = qint64(256) * 1024 * 1024;

private:
    struct Container;

    // The primary image's handle, parsed on first need; null when the file
    // cannot be parsed.
    heif_image_handle* primary() const;
    struct HandleReleaser
    {
        void operator()(heif_image_handle* handle) const;
    };
    using Handle = std::unique_ptr<heif_image_handle, HandleReleaser>;
    struct Thumbnail
    {
        Handle handle;
        quint32 id = 0;
        Placement placement;
    };
    Thumbnail thumbnailFor(QSize size) const;
    QImage decoded(heif_image_handle* handle, quint32 id, const Placement& placement,
                   QSize size) const;

    mutable std::unique_ptr<Container> m_container;
    mutable bool m_parsed = false;
    QSize m_scaledSize;
};

} // namespace platform::heif
