#include "platform/desktop/clipboard.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

namespace platform {

namespace {

const QString kPng = QStringLiteral("image/png");

// Image data that offers PNG too, encoded only when a program asks for it:
// encoding a photo takes long, and most pastes never want that type. A
// picture that PNG cannot hold yields no data, and the type is offered no
// more, so a program never pastes a broken file.
class PngOfferingMimeData : public QMimeData
{
public:
    explicit PngOfferingMimeData(const QImage& image) { setImageData(image); }

    QStringList formats() const override
    {
        QStringList offered = QMimeData::formats();
        if (!m_pngFailed && !offered.contains(kPng))
            offered.append(kPng);
        return offered;
    }

    bool hasFormat(const QString& mimeType) const override
    {
        return (mimeType == kPng && !m_pngFailed) || QMimeData::hasFormat(mimeType);
    }

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override
    {
        if (mimeType != kPng)
            return QMimeData::retrieveData(mimeType, type);
        if (m_pngFailed)
            return {};
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!qvariant_cast<QImage>(imageData()).save(&buffer, "PNG")) {
            m_pngFailed = true;
            return {};
        }
        return png;
    }

private:
    mutable bool m_pngFailed = false;
};

} // namespace

void ClearClipboard()
{
    QGuiApplication::clipboard()->clear();
}

void PutPictureOnClipboard(const QImage& image)
{
    QGuiApplication::clipboard()->setMimeData(new PngOfferingMimeData(image));
}

} // namespace platform
