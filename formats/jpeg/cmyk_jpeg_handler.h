#pragma once

#include <QByteArray>
#include <QImageIOHandler>

namespace platform::jpeg {

// Reads JPEGs of four components (CMYK or YCCK, as printing programs save
// them) for QImageReader over libjpeg: the ink values go through the file's
// own CMYK profile with Little CMS, which Qt's reader cannot apply. Decoded
// straight at a reduced scale when a smaller size is asked for; the file's
// orientation is reported for the reader to apply, as Qt's reader does.
class CmykJpegHandler : public QImageIOHandler
{
public:
    bool canRead() const override;
    bool read(QImage* image) override;
    QVariant option(ImageOption option) const override;
    void setOption(ImageOption option, const QVariant& value) override;
    bool supportsOption(ImageOption option) const override;

    // Whether the device holds a JPEG of four components; reads only its
    // header, and leaves the device at its start.
    static bool canRead(QIODevice* device);

    // Larger files are refused unread.
    static constexpr qint64 MaxFileBytes = qint64(256) * 1024 * 1024;

private:
    // The file's bytes, read once; empty when unreadable.
    const QByteArray& bytes() const;

    mutable QByteArray m_bytes;
    mutable bool m_bytesRead = false;
    mutable QSize m_size; // from the frame header, invalid until read
    QSize m_scaledSize;
};

} // namespace platform::jpeg
