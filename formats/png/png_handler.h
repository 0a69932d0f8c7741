#pragma once

#include <QImageIOHandler>
#include <memory>

namespace platform::png {

class PngDecoder;

// Reads PNG files for QImageReader over libpng. The size is known from the
// header; a picture asked for at a smaller size is shrunk while its rows
// are decoded, so that it is never held whole (an interlaced one is held
// whole once, as its rows come in passes). Both the whole picture and the
// result must fit QImageReader's allocation limit.
class PngHandler : public QImageIOHandler
{
public:
    PngHandler();
    ~PngHandler() override;

    bool canRead() const override;
    bool read(QImage* image) override;
    QVariant option(ImageOption option) const override;
    void setOption(ImageOption option, const QVariant& value) override;
    bool supportsOption(ImageOption option) const override;

    // Whether the device's next bytes are a PNG signature; reads nothing.
    static bool canRead(QIODevice* device);

private:
    PngDecoder& decoder() const;
    bool readWhole(QImage& image);
    bool readSmaller(QImage& image);

    mutable std::unique_ptr<PngDecoder> m_decoder; // made on first need
    QSize m_scaledSize;
};

} // namespace platform::png
