#pragma once

#include <QImageIOHandler>
#include <optional>

namespace platform::webp {

// Reads WebP pictures through libwebp for QImageReader, at their own size or
// straight at the scaled size the reader asks for: libwebp shrinks the rows
// as it decodes them, so a tile's picture of a vast canvas never passes
// through a picture of the whole canvas. Of an animation the first frame is
// the picture, placed on its canvas, which is transparent elsewhere.
class WebpHandler : public QImageIOHandler
{
public:
    bool canRead() const override;
    bool read(QImage* image) override;
    QVariant option(ImageOption option) const override;
    void setOption(ImageOption option, const QVariant& value) override;
    bool supportsOption(ImageOption option) const override;

    // Whether the device's next bytes begin a WebP file; reads nothing.
    static bool canRead(QIODevice* device);

    // Larger files are refused unread.
    static constexpr qint64 MaxFileBytes = qint64(256) * 1024 * 1024;

private:
    struct Header
    {
        QByteArray bytes;
        QSize canvas;
        bool alpha = false;
        bool animated = false;
    };
    const std::optional<Header>& header() const;
    QImage::Format imageFormat() const;

    mutable std::optional<std::optional<Header>> m_header; // read on first need
    QSize m_scaledSize;
};

} // namespace platform::webp
