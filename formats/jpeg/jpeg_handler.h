#pragma once

#include <QByteArray>
#include <QImage>
#include <QImageIOHandler>
#include <optional>

namespace platform::jpeg {

// Reads JPEGs for QImageReader over libjpeg, fed in large pieces so that
// libjpeg's fast entropy decoder does nearly all the work. Colour pictures
// are decoded straight to four bytes a pixel, grey ones to one. Pictures of
// four components (CMYK or YCCK, as printing programs save them) go through
// the file's own CMYK profile with Little CMS, which Qt's reader cannot
// apply. A smaller size asked for is decoded at the nearest reduced scale
// above it, whose rows are shrunk by area as they come; the file's
// orientation is reported for the reader to apply, as Qt's reader does.
class JpegHandler : public QImageIOHandler
{
public:
    bool canRead() const override;
    // Decodes into the image it is given when that has the size and format
    // of the picture it makes (the scaled size, when one is set): every
    // pixel is written.
    bool read(QImage* image) override;
    QVariant option(ImageOption option) const override;
    void setOption(ImageOption option, const QVariant& value) override;
    bool supportsOption(ImageOption option) const override;

    // Whether the device holds a JPEG of one, three or four components;
    // reads only its header, and leaves the device at its start.
    static bool canRead(QIODevice* device);

private:
    // The first frame header's size and components, read once.
    void readFrame() const;

    mutable QSize m_size; // from the frame header, invalid until read
    mutable int m_components = 0;
    mutable std::optional<int> m_transformation; // a QImageIOHandler::Transformations
    QSize m_scaledSize;
};

} // namespace platform::jpeg
