#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QPolygon>
#include <QRect>
#include <QString>
#include <variant>
#include <vector>

// A Windows metafile as a list of drawing commands, each already checked
// against the bytes it came from. Lengths and positions are the metafile's
// logical units unless a field says otherwise. Objects (pens, brushes, fonts,
// palettes) are referred to by their place in Metafile::objects, in the order
// the metafile created them, so that drawing needs no object table of its own.
namespace platform::wmf {

struct PenObject
{
    int style = 0; // PS_SOLID .. PS_INSIDEFRAME, low byte of the pen style
    int width = 0; // logical units; 0 draws one pixel wide
    QColor colour;
};

struct BrushObject
{
    int style = 0; // BS_SOLID, BS_NULL, BS_HATCHED or a pattern
    QColor colour;
    int hatch = 0;
    QImage pattern; // for pattern brushes
};

struct FontObject
{
    int height = 0;     // logical units; negative: the height of the characters
    int escapement = 0; // tenths of a degree, counter-clockwise
    int weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    QString faceName;
};

struct PaletteObject
{
    QList<QColor> colours;
};

// Regions and device-dependent bitmaps take a place in the object table but
// are not drawn.
struct OtherObject
{
};

using GdiObject = std::variant<PenObject, BrushObject, FontObject, PaletteObject, OtherObject>;

enum class MappingPart
{
    WindowOrigin,
    WindowExtent,
    ViewportOrigin,
    ViewportExtent
};

struct SetMapping
{
    MappingPart what;
    QPoint value;        // an extent is stored as (x, y) too
    bool offset = false; // add to the origin instead of replacing it
};

struct SelectObject
{
    int object = 0;
};

struct SaveDc
{
};

struct RestoreDc
{
    int levels = 1; // how many saved states to go back, at least one
};

enum class Setting
{
    BkMode,
    PolyFillMode,
    TextAlign
};

struct SetValue
{
    Setting what;
    int value = 0;
};

enum class ColourSetting
{
    Background,
    Text
};

struct SetColour
{
    ColourSetting what;
    QColor colour;
};

struct MoveTo
{
    QPoint point;
};

struct LineTo
{
    QPoint point;
};

enum class Shape
{
    Rectangle,
    Ellipse,
    RoundRect,
    Arc,
    Pie,
    Chord
};

struct DrawShape
{
    Shape shape;
    QRect bounds;  // left, top, right, bottom as given: may be inverted
    QPoint corner; // round rectangle: width and height of the corner ellipse
    QPoint start;  // arcs: the radials' end points
    QPoint end;
};

struct DrawPolyline
{
    QPolygon points;
};

struct DrawPolygons
{
    QList<QPolygon> polygons;
};

struct DrawText
{
    QPoint position;
    QString text;
    QRect rect;           // the record's rectangle, when it has one
    bool opaque = false;  // fill rect with the background colour first
    bool clipped = false; // draw inside rect only
};

struct DrawBitmap
{
    QRect target; // logical units
    QRect source; // bitmap pixels
    QImage bitmap;
};

struct IntersectClip
{
    QRect rect;
};

using Command =
    std::variant<SetMapping, SelectObject, SaveDc, RestoreDc, SetValue, SetColour, MoveTo, LineTo,
                 DrawShape, DrawPolyline, DrawPolygons, DrawText, DrawBitmap, IntersectClip>;

struct Metafile
{
    QRect bounds;         // placeable header box in logical units; empty without one
    int unitsPerInch = 0; // placeable header; 0 without one
    QSize windowExtent;   // the first window extent the records set
    std::vector<GdiObject> objects;
    std::vector<Command> commands;

    // Size in pixels at 96 dots per inch, or the window extent taken as
    // pixels when there is no placeable header.
    QSize ownSize() const;
};

} // namespace platform::wmf
