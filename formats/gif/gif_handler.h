#pragma once

#include "formats/gif/gif_stream.h"

#include <QImageIOHandler>
#include <optional>

namespace platform::gif {

// Reads a GIF's first frame on its logical screen for QImageReader, at the
// screen's own size or straight at the scaled size the reader asks for: a
// tile's picture of a vast screen never passes through a picture of the
// whole screen.
class GifHandler : public QImageIOHandler
{
public:
    bool canRead() const override;
    bool read(QImage* image) override;
    QVariant option(ImageOption option) const override;
    void setOption(ImageOption option, const QVariant& value) override;
    bool supportsOption(ImageOption option) const override;

    // Whether the device's next bytes begin a GIF; reads nothing.
    static bool canRead(QIODevice* device);

private:
    const StreamResult& stream() const;
    QImage::Format imageFormat() const;

    mutable std::optional<StreamResult> m_stream; // read on first need
    QSize m_scaledSize;
};

} // namespace platform::gif
