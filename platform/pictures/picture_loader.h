#pragma once

#include "platform/pictures/picture.h"
#include "platform/pictures/pixel_buffers.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QString>
#include <sys/stat.h>

namespace platform {

struct LoadResult
{
    Picture picture;
    QString error; // the reader's error text when the load failed
    bool ok() const { return !picture.isNull(); }
};

// Screen: converted to sRGB, the screen's colours. AsStored: the file's own
// colours, with its colour space, for handing the picture to other programs.
enum class Colours
{
    Screen,
    AsStored
};

// Reads a picture file in two steps: the header first (own size, with the
// file's orientation applied), then the pixels, optionally decoded straight
// at the size they will be shown. The content decides the format; the name
// only helps with formats that carry no signature. Only regular files (or links to them) are ever
// opened, so a pipe or a device in the folder can neither block nor be touched.
class PictureReader
{
public:
    explicit PictureReader(const QString& fileName);

    bool canRead() const { return m_error.isEmpty(); }
    QString errorString() const { return m_error; }

    // Own size in pixels, orientation applied; invalid when unreadable.
    QSize ownSize() const { return m_ownSize; }

    // Whether the file was opened, and what it was then: a picture read from
    // it is of that file as it was.
    bool opened() const { return m_file.isOpen(); }
    const struct stat& fileStatus() const { return m_fileStatus; }

    // The picture at its own size, or decoded at decodeSize (pixels) when
    // that is valid and not larger. The picture's own size stays ownSize().
    LoadResult read(QSize decodeSize = QSize(), Colours colours = Colours::Screen);
    // JPEG pictures are decoded into memory from these buffers: the
    // JPEG reader writes every pixel of the image it is given, where other
    // decoders may keep some of what was there, as animations do.
    void setPixelBuffers(const PixelBuffers* buffers) { m_buffers = buffers; }

    // Largest decoded picture accepted, in megabytes: a 16384 x 16384 picture
    // of four bytes a pixel. Anything claiming more is refused from its
    // header, before a single pixel is decoded.
    static constexpr int AllocationLimitMegabytes = 1024;

private:
    bool openRegularFile(const QString& fileName);
    bool chooseFormat(const QString& fileName);
    bool screenDrawing();
    bool isRotatedQuarter() const;

    QFile m_file;
    QBuffer m_screened; // a drawing as the renderer may see it
    QImageReader m_reader;
    QSize m_ownSize;
    QString m_error;
    struct stat m_fileStatus = {};
    const PixelBuffers* m_buffers = nullptr;
};

// The whole picture at its own size.
LoadResult LoadPicture(const QString& fileName, Colours colours = Colours::Screen);

} // namespace platform
