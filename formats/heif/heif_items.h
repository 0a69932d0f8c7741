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

struct Item
{
    QByteArray type;            // "hvc1", "av01", "grid", "iovl", "iden" ...
    bool hidden = false;        // a part of another picture, not one of its own
    QSize stored;               // 'ispe': the coded picture's size
    QList<Transform> transforms;
    QList<quint32> derivedFrom; // 'dimg' references, in order
    QList<quint32> thumbnailOf; // 'thmb' references
    QList<quint32> auxiliaryOf; // 'auxl' references
    QByteArray auxiliaryType;   // 'auxC': what an auxiliary item holds
    QByteArray descriptor;      // a grid's or overlay's own data, when it is small
    bool monochrome = false;    // coded as luma only
    bool limitedRange = false;  // its colour description says so: luma 16 to 235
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
