/*
 * Reads metafiles for QImageReader. parsed() reads and parses the device once, on first need, and
 * keeps the result for both the Size option and read(). read() draws onto a transparent
 * premultiplied picture at the metafile's own size, or at the scaled size when one was set.
 */
#include "formats/wmf/wmf_handler.h"

#include "formats/wmf/wmf_renderer.h"

#include <QIODevice>
#include <QVariant>

namespace platform::wmf {

bool WmfHandler::canRead() const
{
    if (!canRead(device()))
        return false;
    setFormat("wmf");
    return true;
}

bool WmfHandler::canRead(QIODevice* device)
{
    return device != nullptr && HasMetafileSignature(device->peek(SignatureBytes));
}

const ParseResult& WmfHandler::parsed() const
{
    if (!m_parsed) {
        // read() takes memory for as many bytes as it is asked for.
        const QByteArray bytes = device()->read(qMin(device()->size(), MaxFileBytes + 1));
        // Reading one byte more than the limit separates a file that is too large from one exactly
        // at the limit.
        if (bytes.size() > MaxFileBytes)
            m_parsed = ParseResult{{}, QStringLiteral("metafile too large")};
        else
            m_parsed = Parse(bytes);
    }
    return *m_parsed;
}

bool WmfHandler::read(QImage* image)
{
    const ParseResult& result = parsed();
    if (!result.ok())
        return false;
    // An empty scaled size means none was asked for.
    const QSize size = m_scaledSize.isEmpty() ? result.metafile.ownSize() : m_scaledSize;
    // Goes through the reader's allocation limit, like every other format.
    if (!allocateImage(size, QImage::Format_ARGB32_Premultiplied, image))
        return false;
    // Parts the metafile never draws stay transparent.
    image->fill(Qt::transparent);
    return Render(result.metafile, *image);
}

QVariant WmfHandler::option(ImageOption option) const
{
    if (option == Size) {
        const ParseResult& result = parsed();
        return result.ok() ? result.metafile.ownSize() : QSize();
    }
    if (option == ScaledSize)
        return m_scaledSize;
    return {};
}

void WmfHandler::setOption(ImageOption option, const QVariant& value)
{
    if (option == ScaledSize)
        m_scaledSize = value.toSize();
}

bool WmfHandler::supportsOption(ImageOption option) const
{
    return option == Size || option == ScaledSize;
}

} // namespace platform::wmf
