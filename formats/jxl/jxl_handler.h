#pragma once

#include <QImageIOHandler>
#include <optional>

namespace platform::jxl {

// Reads JPEG XL pictures through libjxl for QImageReader: the size comes from
// the basic information at the file's start, and the picture is turned as the
// file says. A smaller picture is the whole one shrunk while libjxl hands it
// over, never held at full size: this libjxl draws even its low-resolution
// first pass at full size, which takes longer than decoding the rest.
class JxlHandler : public QImageIOHandler
{
public:
    bool canRead() const override;
    bool read(QImage* image) override;
    QVariant option(ImageOption option) const override;
    void setOption(ImageOption option, const QVariant& value) override;
    bool supportsOption(ImageOption option) const override;

    // Whether the device's next bytes begin a JPEG XL file; reads nothing.
    static bool canRead(QIODevice* device);

    // Larger files are refused unread.
    static constexpr qint64 MaxFileBytes = qint64(256) * 1024 * 1024;

private:
    struct Header
    {
        QByteArray bytes;
        QSize size; // orientation applied
        bool originalProfile = false;
        bool gray = false;
        bool alpha = false;
    };
    const std::optional<Header>& header() const;

    mutable std::optional<std::optional<Header>> m_header; // read on first need
    QSize m_scaledSize;
};

} // namespace platform::jxl
