#pragma once

#include <QByteArray>
#include <QList>
#include <QPoint>
#include <QSize>

// HEIF files put together box by box, for what libheif's encoder does not
// write: turned, mirrored and cropped pictures with their properties in any
// order, thumbnails that show another part, grids whose header lies, brands
// of the newer editions. The coded pictures come from files the encoder
// wrote; the boxes around them are the tests' own.
namespace heifboxes {

QByteArray Box(const char* type, const QByteArray& body);

// Item properties.
QByteArray Ispe(QSize size);
QByteArray Irot(int quarterTurnsAnticlockwise);
QByteArray Imir(int axis); // 0: top and bottom swap, 1: left and right
// A clean aperture of whole pixels, its centre offset from the picture's.
QByteArray Clap(QSize aperture, QPoint centreOffset = {});

// A grid's descriptor: rows x columns tiles making a picture of output.
QByteArray GridDescriptor(int rows, int columns, QSize output);

// The coded picture of a file libheif wrote of one picture: its item type,
// the properties the decoder needs (its coding configuration and colours, no
// size or transformation), its coded size and its coded bytes.
struct Coded
{
    QByteArray type;
    QList<QByteArray> properties;
    QSize size;
    QByteArray data;
};
Coded CodedPicture(const QByteArray& heifFile);

// A grid of tiles (columns x rows) references to one tile that names output
// as its size, while its own size box claims claimed; with these properties
// of its own after that.
QByteArray Grid(const Coded& tile, QSize tiles, QSize output, QSize claimed,
                const QList<QByteArray>& gridProperties = {});

// A grid of distinct tiles, in rows of columns, each with its own size box,
// making a picture of output (its size box says so), with these properties
// of its own after that; of the brand avif when the tiles are AV1.
QByteArray GridOf(const QList<Coded>& tiles, int columns, QSize output,
                  const QList<QByteArray>& gridProperties = {});

// A picture with a thumbnail, each with its size box first and then these
// properties.
QByteArray WithThumbnail(const Coded& picture, const QList<QByteArray>& pictureProperties,
                         const Coded& thumbnail, const QList<QByteArray>& thumbnailProperties);

class HeifBuilder
{
public:
    // Adds an item; its properties are associated in the order given.
    // Returns its id.
    quint32 add(const QByteArray& type, const QByteArray& data, const QList<QByteArray>& properties,
                bool hidden = false);
    // A coded picture with these properties before and after its own.
    quint32 add(const Coded& coded, const QList<QByteArray>& before,
                const QList<QByteArray>& after = {}, bool hidden = false);
    // A reference ("dimg", "thmb") from one item to others.
    void reference(const QByteArray& type, quint32 from, const QList<quint32>& to);

    QByteArray bytes(quint32 primary, const QByteArray& brand = "heic",
                     const QList<QByteArray>& compatible = {"mif1", "heic"}) const;

private:
    struct Item
    {
        QByteArray type;
        QByteArray data;
        QList<QByteArray> properties;
        bool hidden;
    };
    QList<Item> m_items; // id = index + 1
    QByteArray m_references;
};

} // namespace heifboxes
