#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QRect>
#include <QSize>
#include <QTransform>
#include <optional>

// The items of a HEIF or AVIF file as its boxes describe them: what each
// item is, what it is made of, and how it is turned, mirrored and cropped.
// libheif decodes the pixels; these tell, before anything is decoded, the
// size the decoder will produce and the size the picture shows at, which
// libheif's handle does not always report, and whether a thumbnail shows
// the same part of the picture as the picture itself.
namespace platform::heif {

// One transformative property, in the order the file lists it.
struct Transform
{
    enum Kind
    {
        Rotate, // quarter turns anticlockwise
        Mirror, // 0: top and bottom swap, 1: left and right, as libheif reads and writes it
        Crop    // the clean aperture
    };
    Kind kind = Rotate;
    int value = 0;
    // Crop: width, height and the centre's offset from the picture's centre,
    // as numerator and denominator pairs.
    qint64 numbers[8] = {};

    bool operator==(const Transform&) const = default;
};

// Where bytes lie in the file: from offset, length of them.
struct Span
{
    qint64 offset = 0;
    qint64 length = 0;
};

struct Item
{
    QByteArray type;     // "hvc1", "av01", "grid", "iovl", "iden" ...
    bool hidden = false; // a part of another picture, not one of its own
    QSize stored;        // 'ispe': the coded picture's size
    QList<Transform> transforms;
    QList<quint32> derivedFrom; // 'dimg' references, in order
    QList<quint32> thumbnailOf; // 'thmb' references
    QList<quint32> auxiliaryOf; // 'auxl' references
    QByteArray auxiliaryType;   // 'auxC': what an auxiliary item holds
    QByteArray descriptor;      // a grid's or overlay's own data, when it is small
    bool monochrome = false;    // coded as luma only
    bool limitedRange = false;  // its colour description says so: luma 16 to 235
    bool deep = false;          // coded in more than 8 bits a sample
    // Its coded bytes, in order, when they all lie in the file or in the meta
    // box's own data: empty when iloc puts any elsewhere or past the end.
    QList<Span> extents;
    // The whole boxes of its properties but those that turn, mirror or crop,
    // in the order they are associated with it.
    QList<Span> properties;
};

struct Items
{
    QByteArray majorBrand;
    quint32 primary = 0;
    QHash<quint32, Item> items;
};

// The items of a whole file, or nothing when its boxes are broken or it
// names more than a picture ever holds.
std::optional<Items> ReadItems(const QByteArray& file);

// A grid's layout: rows x columns tiles, the items derivedFrom names in
// rows, making a picture of output size (the tiles at the right and bottom
// edges cut off where they reach past it).
struct GridLayout
{
    int rows = 0;
    int columns = 0;
    QSize output;
};

// The layout of a grid item, or nothing when its descriptor is broken or
// does not name as many tiles as it references.
std::optional<GridLayout> GridLayoutOf(const Item& grid);

// Where an item's transformations put it: the part of the decoded canvas
// that shows (canvas pixels) and how that part is then turned and mirrored.
struct Placement
{
    QSize canvas;       // what the decoder produces, before any transformation
    QRect shown;        // within the canvas
    QTransform turning; // maps the shown part onto the picture as it shows, turned and
                        // mirrored only (no translation)
    QSize size() const; // the picture as it shows
    bool transposes() const { return turning.m11() == 0; }
};

// The placement of an item, or nothing when its canvas size cannot be known
// before decoding (a type that is not a picture, a broken grid, a loop of
// derivations) or a crop leaves nothing.
std::optional<Placement> PlacementOf(const Items& items, quint32 id);

// The item that holds the alpha of the item id, or null.
const Item* AlphaOf(const Items& items, quint32 id);

// Whether a thumbnail shows the same part of the picture, turned and
// mirrored the same way, as the picture it belongs to.
bool ShowsSameAs(const Placement& thumbnail, const Placement& picture);

} // namespace platform::heif
