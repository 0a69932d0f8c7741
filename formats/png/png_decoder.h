#pragma once

#include <QColorSpace>
#include <QImage>
#include <QSize>
#include <QString>
#include <functional>
#include <png.h>

class QIODevice;

namespace platform::png {

// libpng behind a small interface: the header first, then the pixels as
// 8-bit ARGB32 rows (unpremultiplied), whatever the file's colour type, bit
// depth or transparent colour. Sixteen-bit samples are rounded to eight
// bits; gamma is not applied, the file's colour space is reported instead.
class PngDecoder
{
public:
    explicit PngDecoder(QIODevice* device);
    ~PngDecoder();
    PngDecoder(const PngDecoder&) = delete;
    PngDecoder& operator=(const PngDecoder&) = delete;

    // Reads the chunks before the pixels, once; false for anything that is
    // not a well-formed PNG header.
    bool readHeader();

    QSize size() const { return m_size; }
    bool hasAlpha() const { return m_hasAlpha; }
    bool isInterlaced() const { return m_interlaced; }
    QColorSpace colorSpace() const { return m_colorSpace; }
    // The file's ICC profile when Qt cannot apply it (lookup tables).
    QByteArray unappliedProfile() const { return m_unappliedProfile; }
    QString errorString() const { return m_error; }

    // The whole picture into image, which has size() and a 32-bit format.
    bool readImage(QImage& image);
    // Each row in turn, top to bottom, into row (size().width() pixels);
    // rowReady follows each one. Interlaced pictures cannot be streamed.
    bool readRows(QRgb* row, const std::function<void()>& rowReady);

private:
    void readColorSpace();
    void setUpTransforms();
    bool startPixels();
    static void Read(png_structp png, png_bytep data, size_t length);
    static void Fail(png_structp png, png_const_charp message);
    static void Warn(png_structp png, png_const_charp message);

    QIODevice* m_device;
    png_structp m_png = nullptr;
    png_infop m_info = nullptr;
    bool m_headerRead = false;
    bool m_headerOk = false;
    bool m_pixelsRead = false;
    QSize m_size;
    bool m_hasAlpha = false;
    bool m_interlaced = false;
    QColorSpace m_colorSpace;
    QByteArray m_unappliedProfile;
    QString m_error;
};

} // namespace platform::png
