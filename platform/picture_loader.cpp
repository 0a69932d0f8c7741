#include "platform/picture_loader.h"

namespace platform {

PictureReader::PictureReader(const QString& fileName) : m_reader(fileName)
{
    m_reader.setAutoTransform(true);
    m_reader.setDecideFormatFromContent(true);
    if (!m_reader.canRead()) {
        m_error = m_reader.errorString();
        return;
    }
    QSize size = m_reader.size();
    if (m_reader.transformation().testFlag(QImageIOHandler::TransformationRotate90))
        size.transpose();
    m_ownSize = size;
}

LoadResult PictureReader::read(QSize decodeSize)
{
    if (!canRead())
        return {{}, m_error};
    if (decodeSize.isValid() && m_ownSize.isValid() && decodeSize.width() < m_ownSize.width()) {
        QSize scaled = decodeSize;
        if (m_reader.transformation().testFlag(QImageIOHandler::TransformationRotate90))
            scaled.transpose();
        m_reader.setScaledSize(scaled);
    }
    QImage image = m_reader.read();
    if (image.isNull())
        return {{}, m_reader.errorString()};
    return {Picture(std::move(image), m_ownSize.isValid() ? m_ownSize : QSize()), {}};
}

LoadResult LoadPicture(const QString& fileName) { return PictureReader(fileName).read(); }

} // namespace platform
