#include "platform/clipboard.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

namespace platform {

namespace {

const QString kPng = QStringLiteral("image/png");

// Image data that offers PNG too, encoded only when a program asks for it:
// encoding a photo takes long, and most pastes never want that type.
class PngOfferingMimeData : public QMimeData
{
public:
    explicit PngOfferingMimeData(const QImage& image) { setImageData(image); }

    QStringList formats() const override
    {
        QStringList offered = QMimeData::formats();
        if (!offered.contains(kPng))
            offered.append(kPng);
        return offered;
    }

    bool hasFormat(const QString& mimeType) const override
    {
        return mimeType == kPng || QMimeData::hasFormat(mimeType);
    }

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override
    {
        if (mimeType != kPng)
            return QMimeData::retrieveData(mimeType, type);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        qvariant_cast<QImage>(imageData()).save(&buffer, "PNG");
        return png;
    }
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
