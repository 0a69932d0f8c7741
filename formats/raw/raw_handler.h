#pragma once

#include <QImageIOHandler>
#include <memory>

class LibRaw;

namespace platform::raw {

// Reads camera raw files (DNG and the makers' own) through LibRaw for
// QImageReader. A picture asked for smaller than its own size comes from the
// preview JPEG the camera embedded, when that is large enough; otherwise the
// raw data are developed to sRGB, at half size when that is still enough.
// Turned as the camera was held, so the reader has nothing left to turn.
class RawHandler : public QImageIOHandler
{
public:
    RawHandler();
    ~RawHandler() override;

    bool canRead() const override;
    bool read(QImage* image) override;
    QVariant option(ImageOption option) const override;
    void setOption(ImageOption option, const QVariant& value) override;
    bool supportsOption(ImageOption option) const override;

    // Whether the device holds a camera raw file LibRaw knows. Many raw files
    // begin like a TIFF, so this is what tells them from one; reads only the
    // headers, and leaves the device where it was.
    static bool canRead(QIODevice* device);

    // Larger files are refused unread: the largest sensors' files are a few
    // hundred megabytes.
    static constexpr qint64 MaxFileBytes = qint64(1024) * 1024 * 1024;

private:
    struct Identified;

    LibRaw* identified() const;
    QSize ownSize() const;
    QImage preview(QSize size) const;
    QImage developed(bool halfSize) const;

    mutable std::unique_ptr<Identified> m_raw;
    mutable bool m_identified = false;
    QSize m_scaledSize;
};

} // namespace platform::raw
