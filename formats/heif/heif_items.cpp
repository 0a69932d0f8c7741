/*
 * Parses the box tree of a HEIF or AVIF file into Items, then works out where each item's
 * transformations put it. ReadItems finds ftyp and meta at the top level. It then reads the meta
 * box's item infos, properties, references and locations, in that order, because the later readers
 * only attach data to items the infos created, and a location's handling depends on the item's
 * type. Every reader goes through Fields, a bounds-checked cursor, and Children, which splits
 * bytes into boxes with their offsets. Each reader caps its counts and returns nothing when one is
 * exceeded. Place follows an item's rotations, mirrorings and crops in association order,
 * recursing through identity items via CanvasSize up to a fixed depth.
 */
#include "formats/heif/heif_items.h"

#include <QtEndian>
#include <cmath>

namespace platform::heif {

namespace {

// More items, properties or boxes than any camera or editor writes.
constexpr int MaxItems = 4096;
constexpr int MaxProperties = 4096;
// Counts an item's transforms and its other properties together; ReadProperties fails the whole
// read past it.
constexpr int MaxItemProperties = 64;
// Counts extents across every item of one iloc box, not per item.
constexpr int MaxExtents = 65536;
// Applies per call to Children, so to the children of one parent.
constexpr int MaxBoxesPerLevel = 65536;
// Grid and overlay descriptors are a few bytes; anything longer is not kept.
constexpr qint64 MaxDescriptorBytes = 1024;
// Derived items built of derived items, this deep at most.
constexpr int MaxDerivationDepth = 8;

// A cursor over big-endian fields that fails, once and for all, at the
// first field that runs past its end.
class Fields
{
public:
    // Holds only a view, so the bytes must outlive the cursor.
    explicit Fields(QByteArrayView bytes) : m_bytes(bytes) {}

    bool ok() const { return m_ok; }
    // Zero once any read has failed, whatever bytes remained.
    qsizetype left() const { return m_ok ? m_bytes.size() - m_at : 0; }

    // Reads that many bytes as an unsigned big-endian number, so bytes 01 02 give 0x0102. A width
    // of 0 consumes nothing and yields 0, which iloc relies on for absent fields. On failure it
    // yields 0 and leaves the cursor failed.
    quint64 number(int bytes)
    {
        if (!take(bytes))
            return 0;
        quint64 value = 0;
        for (int i = 0; i < bytes; ++i)
            value = (value << 8) | quint8(m_bytes[m_at - bytes + i]);
        return value;
    }
    quint8 u8() { return quint8(number(1)); }
    quint16 u16() { return quint16(number(2)); }
    quint32 u32() { return quint32(number(4)); }
    // Empty when fewer than four bytes remain.
    QByteArray fourcc()
    {
        return take(4) ? m_bytes.sliced(m_at - 4, 4).toByteArray() : QByteArray();
    }

private:
    bool take(qsizetype count)
    {
        // Compares against what is left rather than adding to m_at, so a huge count cannot
        // overflow.
        if (!m_ok || count > m_bytes.size() - m_at) {
            m_ok = false;
            return false;
        }
        m_at += count;
        return true;
    }

    QByteArrayView m_bytes;
    qsizetype m_at = 0;
    bool m_ok = true;
};

struct Box
{
    QByteArray type;
    QByteArrayView body; // after the header
    qint64 offset = 0;   // of the body in the file
    qint64 start = 0;    // of the header in the file

    // Example: a header at 100, body at 108, body of 20 bytes gives {100, 28}.
    Span whole() const { return {start, offset - start + body.size()}; }
};

// The boxes one after another in bytes, which begin at offset in the file;
// nothing when one of them runs past the end.
std::optional<QList<Box>> Children(QByteArrayView bytes, qint64 offset = 0)
{
    QList<Box> boxes;
    qsizetype at = 0;
    while (at < bytes.size()) {
        if (boxes.size() >= MaxBoxesPerLevel)
            return std::nullopt;
        Fields header(bytes.sliced(at));
        quint64 size = header.u32();
        const QByteArray type = header.fourcc();
        qsizetype headerBytes = 8;
        // A size of 1 means a 64-bit size follows the type, making the header 16 bytes; a size of
        // 0 means the box runs to the end of bytes.
        if (size == 1) {
            size = header.number(8);
            headerBytes = 16;
        } else if (size == 0) {
            size = quint64(bytes.size() - at);
        }
        // The size must cover its own header and fit in what is left, so a box claiming 4 bytes or
        // reaching past the end fails the whole level. Since each box is at least 8 bytes, at
        // always advances and the loop ends.
        if (!header.ok() || size < quint64(headerBytes) || size > quint64(bytes.size() - at))
            return std::nullopt;
        // The offsets are file offsets only when the caller passes the file offset of bytes;
        // callers that pass none get offsets relative to bytes.
        boxes.append({type, bytes.sliced(at + headerBytes, qsizetype(size) - headerBytes),
                      offset + at + headerBytes, offset + at});
        at += qsizetype(size);
    }
    return boxes;
}

// The first box of that type; later boxes of the same type are ignored.
const Box* Find(const QList<Box>& boxes, const char* type)
{
    for (const Box& box : boxes)
        if (box.type == type)
            return &box;
    return nullptr;
}

// A full box's body after its version and flags.
QByteArrayView FullBody(const Box& box)
{
    // Empty when the body is too short for version and flags.
    return box.body.size() >= 4 ? box.body.sliced(4) : QByteArrayView();
}

int Version(const Box& box)
{
    // -1 for an empty body, below every real version.
    return box.body.isEmpty() ? -1 : quint8(box.body[0]);
}

quint32 Flags(const Box& box)
{
    // The three bytes after the version byte.
    return box.body.size() >= 4 ? qFromBigEndian<quint32>(box.body.data()) & 0xFFFFFF : 0;
}

// A property the reader uses; any other kind is kept as an empty one so
// that the indices of the association table still count right.
struct Property
{
    QByteArray type;
    QSize size;                         // ispe
    std::optional<Transform> transform; // irot, imir, clap
    QByteArray auxiliaryType;           // auxC
    bool monochrome = false;            // av1C, hvcC
    bool deep = false;                  // av1C, hvcC
    bool limitedRange = false;          // colr of the kind nclx
    Span box;                           // the whole box in the file
};

// Decodes only the bytes each known kind needs. A body too short for its kind leaves the defaults,
// and every property keeps its whole box's span.
Property ReadProperty(const Box& box)
{
    Property property{box.type, {}, {}, {}, false, false, false, box.whole()};
    if (box.type == "av1C" && box.body.size() > 2) {
        // Byte 2 holds the monochrome flag (0x10) and the high-bitdepth flag (0x40).
        property.monochrome = (quint8(box.body[2]) & 0x10) != 0;
        property.deep = (quint8(box.body[2]) & 0x40) != 0; // high bit depth
    } else if (box.type == "hvcC" && box.body.size() > 16) {
        property.monochrome = (quint8(box.body[16]) & 3) == 0; // chroma format 4:0:0
        // luma's and chroma's bit depths less 8
        property.deep = box.body.size() > 18 &&
                        ((quint8(box.body[17]) & 7) != 0 || (quint8(box.body[18]) & 7) != 0);
    } else if (box.type == "colr" && box.body.size() >= 11 && box.body.first(4) == "nclx") {
        // Byte 10 is the last byte nclx needs; its top bit set means full range, so a clear bit
        // marks limited range.
        property.limitedRange = (quint8(box.body[10]) & 0x80) == 0;
    } else if (box.type == "auxC") {
        const QByteArrayView urn = FullBody(box);
        // The URN up to its terminating zero. With no zero, indexOf gives -1, qMax turns it into
        // 0, and the type stays empty.
        property.auxiliaryType = urn.first(qMax<qsizetype>(urn.indexOf('\0'), 0)).toByteArray();
    } else if (box.type == "ispe") {
        Fields fields(FullBody(box));
        const quint32 width = fields.u32();
        const quint32 height = fields.u32();
        // A truncated box or a size above INT_MAX leaves size empty, which later leaves the item's
        // canvas unknown.
        if (fields.ok() && width <= quint32(INT_MAX) && height <= quint32(INT_MAX))
            property.size = QSize(int(width), int(height));
    } else if (box.type == "irot" && !box.body.isEmpty()) {
        // Only the low two bits count, giving 0 to 3 quarter turns; for imir below, the low bit
        // picks the axis.
        property.transform = Transform{Transform::Rotate, quint8(box.body[0]) & 3, {}};
    } else if (box.type == "imir" && !box.body.isEmpty()) {
        property.transform = Transform{Transform::Mirror, quint8(box.body[0]) & 1, {}};
    } else if (box.type == "clap") {
        Fields fields(box.body);
        Transform crop{Transform::Crop, 0, {}};
        // Eight 32-bit numbers: width, height and two offsets, each as numerator and denominator.
        // Only the offset numerators, at indices 4 and 6, are read as signed. A truncated box
        // yields no transform at all.
        for (int i = 0; i < 8; ++i)
            crop.numbers[i] =
                i < 4 || i % 2 != 0 ? qint64(fields.u32()) : qint64(qint32(fields.u32()));
        if (fields.ok())
            property.transform = crop;
    }
    return property;
}

// item id -> properties, in the order the association table lists them.
using Associations = QHash<quint32, QList<quint16>>;

// Version 1 or more widens item ids to 32 bits, and flag bit 0 widens indices to 16 bits. The top
// bit of each index is masked off. A repeated item id appends to its earlier list, and any
// truncation fails the whole table.
std::optional<Associations> ReadAssociations(const Box& ipma)
{
    Fields fields(FullBody(ipma));
    const bool longIds = Version(ipma) >= 1;
    const bool longIndices = (Flags(ipma) & 1) != 0;
    const quint32 count = fields.u32();
    if (count > quint32(MaxItems))
        return std::nullopt;
    Associations associations;
    for (quint32 i = 0; i < count && fields.ok(); ++i) {
        const quint32 id = longIds ? fields.u32() : fields.u16();
        const int listed = fields.u8();
        QList<quint16>& indices = associations[id];
        for (int j = 0; j < listed && fields.ok(); ++j)
            indices.append(longIndices ? quint16(fields.u16() & 0x7FFF)
                                       : quint16(fields.u8() & 0x7F));
    }
    if (!fields.ok())
        return std::nullopt;
    return associations;
}

// The count is read only to bound it. The entries are then split as boxes from the bytes after it,
// and any entry that is not an infe of version 2 or more is skipped. Version 2 uses 16-bit ids,
// later versions 32-bit. A repeated id overwrites the same item's type and hidden flag.
bool ReadItemInfo(const Box& iinf, Items& items)
{
    Fields fields(FullBody(iinf));
    const quint32 count = Version(iinf) == 0 ? fields.u16() : fields.u32();
    if (!fields.ok() || count > quint32(MaxItems))
        return false;
    // Cannot run past the body, because the count was just read from these same bytes.
    const QByteArrayView rest = FullBody(iinf).sliced(Version(iinf) == 0 ? 2 : 4);
    const std::optional<QList<Box>> entries = Children(rest);
    if (!entries)
        return false;
    for (const Box& infe : *entries) {
        if (infe.type != "infe" || Version(infe) < 2)
            continue; // versions 0 and 1 name no item type
        Fields entry(FullBody(infe));
        const quint32 id = Version(infe) == 2 ? entry.u16() : entry.u32();
        entry.u16(); // protection
        const QByteArray type = entry.fourcc();
        if (!entry.ok())
            return false;
        Item& item = items.items[id];
        item.type = type;
        // Flag bit 0 of infe marks an item not shown on its own.
        item.hidden = (Flags(infe) & 1) != 0;
    }
    return true;
}

// Handles only dimg, thmb and auxl references; other kinds are skipped. A reference from an item
// iinf did not list fails the whole read, so this must run after ReadItemInfo. Target ids are not
// checked, and repeated references of one kind append.
bool ReadReferences(const Box& iref, Items& items)
{
    const bool longIds = Version(iref) >= 1;
    const std::optional<QList<Box>> kinds = Children(FullBody(iref));
    if (!kinds)
        return false;
    for (const Box& kind : *kinds) {
        if (kind.type != "dimg" && kind.type != "thmb" && kind.type != "auxl")
            continue;
        Fields fields(kind.body);
        const quint32 from = longIds ? fields.u32() : fields.u16();
        const int count = fields.u16();
        QList<quint32> to;
        for (int i = 0; i < count && fields.ok(); ++i)
            to.append(longIds ? fields.u32() : fields.u16());
        if (!fields.ok() || !items.items.contains(from))
            return false;
        Item& item = items.items[from];
        (kind.type == "dimg"   ? item.derivedFrom
         : kind.type == "thmb" ? item.thumbnailOf
                               : item.auxiliaryOf) += to;
    }
    return true;
}

// Where iloc puts the items' bytes: the descriptors of grids and overlays,
// kept when they are few, and the extents of the others, kept when they all
// lie in the file or in the meta box's own data.
bool ReadLocations(const Box& iloc, const Box* idat, QByteArrayView file, Items& items)
{
    const int version = Version(iloc);
    Fields fields(FullBody(iloc));
    // The high nibble gives the width of offsets in bytes, the low nibble that of lengths; for
    // example 0x44 makes both 4 bytes.
    const int sizes = fields.u8();
    const int offsetSize = sizes >> 4;
    const int lengthSize = sizes & 15;
    const int baseSizes = fields.u8();
    const int baseOffsetSize = baseSizes >> 4;
    // Extent indices exist only from version 1; they are read and discarded.
    const int indexSize = version >= 1 ? baseSizes & 15 : 0;
    const quint32 count = version < 2 ? fields.u16() : fields.u32();
    // Only widths 0, 4 and 8 pass; a width of 0 makes Fields read nothing and yield 0.
    for (const int size : {offsetSize, lengthSize, baseOffsetSize, indexSize})
        if (size != 0 && size != 4 && size != 8)
            return false;
    if (!fields.ok() || count > quint32(MaxItems) || version > 2)
        return false;
    int listed = 0;
    for (quint32 i = 0; i < count && fields.ok(); ++i) {
        const quint32 id = version < 2 ? fields.u16() : fields.u32();
        // Construction method 0 offsets into the file and 1 into idat. Any other method leaves the
        // source empty, so the item ends with no extents.
        const int method = version >= 1 ? fields.u16() & 15 : 0;
        const bool inFile = fields.u16() == 0; // not in a file the data reference names
        const quint64 base = fields.number(baseOffsetSize);
        const int extents = fields.u16();
        const auto it = items.items.find(id);
        const bool described =
            it != items.items.end() && (it->type == "grid" || it->type == "iovl");
        const QByteArrayView source = method == 1 && idat != nullptr ? idat->body
                                      : method == 0                  ? file
                                                                     : QByteArrayView();
        const qint64 sourceStart = method == 1 && idat != nullptr ? idat->offset : 0;
        QByteArray data;
        QList<Span> spans;
        // Cleared by any extent that is outside, empty or in another file; a cleared item ends
        // with no extents at all.
        bool located = inFile && !source.isEmpty();
        for (int e = 0; e < extents && fields.ok(); ++e) {
            // Counts the extents of items unknown to iinf too, whose extents are read and skipped
            // below.
            if (++listed > MaxExtents)
                return false;
            fields.number(indexSize);
            const quint64 offset = base + fields.number(offsetSize);
            const quint64 length = fields.number(lengthSize);
            if (it == items.items.end())
                continue;
            // Written as a subtraction so offset plus length cannot wrap. With a 100-byte source,
            // offset 90 and length 20 give 20 > 10, so the extent is outside.
            const bool inside =
                offset <= quint64(source.size()) && length <= quint64(source.size()) - offset;
            if (described) {
                // A descriptor extent outside its source, or a descriptor growing past 1024 bytes
                // in total, fails the whole read.
                if (!inside || length > quint64(MaxDescriptorBytes - data.size()))
                    return false;
                data += source.sliced(qsizetype(offset), qsizetype(length)).toByteArray();
            } else if (located && inside && length > 0) {
                // Spans hold file offsets; for idat, the body's own file offset is added.
                spans.append({sourceStart + qint64(offset), qint64(length)});
            } else {
                located = false;
            }
        }
        if (described && !data.isEmpty())
            it->descriptor = data;
        else if (!described && it != items.items.end())
            it->extents = located ? spans : QList<Span>();
    }
    return fields.ok();
}

// Every box in ipco becomes a Property, even kinds that are not read, so a 1-based ipma index
// picks the right one. ipco's file offset is passed down, so property spans are file offsets that
// can be copied straight from the file.
bool ReadProperties(const Box& iprp, Items& items)
{
    const std::optional<QList<Box>> boxes = Children(iprp.body, iprp.offset);
    const Box* ipco = boxes ? Find(*boxes, "ipco") : nullptr;
    if (ipco == nullptr)
        return false;
    const std::optional<QList<Box>> propertyBoxes = Children(ipco->body, ipco->offset);
    if (!propertyBoxes || propertyBoxes->size() > MaxProperties)
        return false;
    QList<Property> properties;
    for (const Box& box : *propertyBoxes)
        properties.append(ReadProperty(box));
    // Every ipma box is applied, in order, onto the same items.
    for (const Box& box : *boxes) {
        if (box.type != "ipma")
            continue;
        const std::optional<Associations> associations = ReadAssociations(box);
        if (!associations)
            return false;
        for (auto it = associations->begin(); it != associations->end(); ++it) {
            const auto item = items.items.find(it.key());
            if (item == items.items.end())
                continue;
            for (const quint16 index : it.value()) {
                // Index 0 means no property; an index past the list is skipped rather than failing
                // the read.
                if (index == 0 || index > properties.size())
                    continue; // no property
                // Transforms and other properties count together, and the read fails once an item
                // already holds 64.
                if (item->properties.size() + item->transforms.size() >= MaxItemProperties)
                    return false;
                const Property& property = properties[index - 1];
                // Transforms keep their association order, which Place follows.
                if (property.transform) {
                    item->transforms.append(*property.transform);
                    continue;
                }
                item->properties.append(property.box);
                // ispe, auxC and colr overwrite, so the last one associated wins. Any other kind
                // ORs in its codec flags, which stay false for kinds ReadProperty does not decode.
                if (property.type == "ispe") {
                    item->stored = property.size;
                } else if (property.type == "auxC") {
                    item->auxiliaryType = property.auxiliaryType;
                } else if (property.type == "colr") {
                    item->limitedRange = property.limitedRange;
                } else {
                    item->monochrome = item->monochrome || property.monochrome;
                    item->deep = item->deep || property.deep;
                }
            }
        }
    }
    return true;
}

// A grid's or an overlay's output size, from its descriptor, with a grid's
// rows and columns.
std::optional<GridLayout> Described(const Item& item)
{
    // An empty or short descriptor fails the cursor, so the item yields nothing.
    Fields fields(item.descriptor);
    fields.u8(); // version
    // Flag bit 0 widens the output width and height from 16 to 32 bits.
    const bool wide = (fields.u8() & 1) != 0;
    GridLayout layout;
    if (item.type == "grid") {
        // Rows and columns are stored less one, so a byte of 1 means 2 rows. The tile count must
        // equal the dimg references exactly: 2 rows by 3 columns need six.
        layout.rows = fields.u8() + 1;
        layout.columns = fields.u8() + 1;
        if (item.derivedFrom.size() != qsizetype(layout.rows) * layout.columns)
            return std::nullopt;
    } else {
        // Only the canvas size is read; the overlay's per-layer data after it is not.
        for (int i = 0; i < 4; ++i)
            fields.u16(); // the canvas's fill colour
    }
    const quint32 width = wide ? fields.u32() : fields.u16();
    const quint32 height = wide ? fields.u32() : fields.u16();
    if (!fields.ok() || width == 0 || height == 0 || width > quint32(INT_MAX) ||
        height > quint32(INT_MAX))
        return std::nullopt;
    layout.output = QSize(int(width), int(height));
    return layout;
}

double Ratio(qint64 numerator, qint64 denominator)
{
    // A zero or negative denominator gives NaN, which fails every comparison in CleanAperture and
    // so empties the crop.
    return denominator > 0 ? double(numerator) / double(denominator) : std::nan("");
}

// The clean aperture's rectangle in a picture of this size: its size
// rounded, its centre where the offsets put it; within the picture.
QRect CleanAperture(const Transform& crop, QSize size)
{
    // Example: in a 100 by 80 picture, width 50/1, height 40/1 and offsets 10/1 and 0/1 give x =
    // round(10 + 25) = 35 and y = round(0 + 20) = 20, a 50 by 40 rectangle.
    const double width = Ratio(crop.numbers[0], crop.numbers[1]);
    const double height = Ratio(crop.numbers[2], crop.numbers[3]);
    const double horizontal = Ratio(crop.numbers[4], crop.numbers[5]);
    const double vertical = Ratio(crop.numbers[6], crop.numbers[7]);
    if (!(width >= 1 && height >= 1 && std::abs(horizontal) < INT_MAX &&
          std::abs(vertical) < INT_MAX && width < INT_MAX && height < INT_MAX))
        return {};
    const QRect aperture(int(std::lround(horizontal + (size.width() - width) / 2)),
                         int(std::lround(vertical + (size.height() - height) / 2)),
                         int(std::lround(width)), int(std::lround(height)));
    // Clipped to the picture, so an aperture past an edge shrinks or becomes empty.
    return aperture.intersected(QRect(QPoint(0, 0), size));
}

std::optional<QSize> CanvasSize(const Items& items, const Item& item, int depth);

// Fails on an unknown id, on a depth past MaxDerivationDepth (which ends loops of iden items), or
// when the canvas size is unknown.
std::optional<Placement> Place(const Items& items, quint32 id, int depth)
{
    const auto it = items.items.constFind(id);
    if (it == items.items.cend() || depth > MaxDerivationDepth)
        return std::nullopt;
    const std::optional<QSize> canvas = CanvasSize(items, *it, depth);
    if (!canvas || canvas->isEmpty())
        return std::nullopt;
    Placement placement{*canvas, QRect(QPoint(0, 0), *canvas), {}};
    // Follows the transformations with the whole mapping from the shown
    // part onto the picture, translation included.
    QTransform mapping;
    QSize size = *canvas;
    for (const Transform& transform : it->transforms) {
        switch (transform.kind) {
        case Transform::Rotate:
            for (int turn = 0; turn < transform.value; ++turn) {
                // Maps (x, y) to (y, width - x), a quarter turn anticlockwise: the top right
                // corner (width, 0) lands at the origin. Each transform is multiplied on the
                // right, so it applies after the earlier ones.
                mapping *= QTransform(0, -1, 1, 0, 0, size.width());
                size.transpose();
            }
            break;
        case Transform::Mirror:
            // Value 0 maps y to height - y; value 1 maps x to width - x.
            mapping *= transform.value == 0 ? QTransform(1, 0, 0, -1, 0, size.height())
                                            : QTransform(-1, 0, 0, 1, size.width(), 0);
            break;
        case Transform::Crop: {
            // The aperture is measured in the picture as transformed so far; an empty one makes
            // the placement fail.
            const QRect aperture = CleanAperture(transform, size);
            if (aperture.isEmpty())
                return std::nullopt;
            // Carries the aperture back through the turns and mirrors into the current shown part,
            // then offsets it into canvas pixels.
            const QRect inShown = mapping.inverted().mapRect(QRectF(aperture)).toRect();
            placement.shown = inShown.translated(placement.shown.topLeft());
            // Rebuilds the mapping for the new shown part: its pixels shift to where they lay in
            // the old part, pass through the old mapping, then shift so the aperture's corner is
            // the origin. Example: with no turns, a 100 by 80 canvas and aperture (35, 20, 50,
            // 40), shown becomes that rectangle and the mapping stays the identity.
            mapping = QTransform::fromTranslate(inShown.x(), inShown.y()) * mapping *
                      QTransform::fromTranslate(-aperture.x(), -aperture.y());
            size = aperture.size();
            break;
        }
        }
    }
    // Only the linear part is kept. An m11 of 0 means an odd number of quarter turns, which
    // transposes.
    placement.turning =
        QTransform(mapping.m11(), mapping.m12(), mapping.m21(), mapping.m22(), 0, 0);
    return placement;
}

std::optional<QSize> CanvasSize(const Items& items, const Item& item, int depth)
{
    if (item.type == "grid" || item.type == "iovl") {
        const std::optional<GridLayout> layout = Described(item);
        return layout ? std::optional(layout->output) : std::nullopt;
    }
    if (item.type == "iden") {
        if (item.derivedFrom.size() != 1)
            return std::nullopt;
        // An identity item's canvas is its source's picture as it shows, after the source's own
        // transforms.
        const std::optional<Placement> source = Place(items, item.derivedFrom.first(), depth + 1);
        return source ? std::optional(source->size()) : std::nullopt;
    }
    // Any other type needs an ispe size; without one, nothing is known before decoding.
    return item.stored.isEmpty() ? std::nullopt : std::optional(item.stored);
}

} // namespace

QSize Placement::size() const
{
    // The shown part's size, swapped when the turning exchanges width and height.
    return transposes() ? shown.size().transposed() : shown.size();
}

std::optional<Items> ReadItems(const QByteArray& file)
{
    // Top-level boxes are split from offset 0, so their offsets are file offsets.
    const std::optional<QList<Box>> top = Children(file);
    if (!top)
        return std::nullopt;
    const Box* ftyp = Find(*top, "ftyp");
    const Box* meta = Find(*top, "meta");
    if (ftyp == nullptr || meta == nullptr || ftyp->body.size() < 4)
        return std::nullopt;
    Items items;
    items.majorBrand = ftyp->body.first(4).toByteArray();
    // meta is a full box, so its children start after four bytes of version and flags, hence the +
    // 4.
    const std::optional<QList<Box>> boxes = Children(FullBody(*meta), meta->offset + 4);
    if (!boxes)
        return std::nullopt;
    const Box* pitm = Find(*boxes, "pitm");
    const Box* iinf = Find(*boxes, "iinf");
    const Box* iprp = Find(*boxes, "iprp");
    if (pitm == nullptr || iinf == nullptr || iprp == nullptr)
        return std::nullopt;
    Fields primary(FullBody(*pitm));
    items.primary = Version(*pitm) == 0 ? primary.u16() : primary.u32();
    // The infos must come first: properties, references and locations only touch the items they
    // created.
    if (!primary.ok() || !ReadItemInfo(*iinf, items) || !ReadProperties(*iprp, items))
        return std::nullopt;
    const Box* iref = Find(*boxes, "iref");
    const Box* iloc = Find(*boxes, "iloc");
    // iref and iloc are optional, but a broken one fails the whole read.
    if ((iref != nullptr && !ReadReferences(*iref, items)) ||
        (iloc != nullptr && !ReadLocations(*iloc, Find(*boxes, "idat"), file, items)))
        return std::nullopt;
    return items;
}

std::optional<Placement> PlacementOf(const Items& items, quint32 id)
{
    return Place(items, id, 0);
}

std::optional<GridLayout> GridLayoutOf(const Item& grid)
{
    return grid.type == "grid" ? Described(grid) : std::nullopt;
}

// The first auxiliary of id carrying either alpha URN; when several qualify, the one returned
// depends on QHash's iteration order.
const Item* AlphaOf(const Items& items, quint32 id)
{
    for (const Item& item : items.items)
        if (item.auxiliaryOf.contains(id) &&
            (item.auxiliaryType == "urn:mpeg:mpegB:cicp:systems:auxiliary:alpha" ||
             item.auxiliaryType == "urn:mpeg:hevc:2015:auxid:1"))
            return &item;
    return nullptr;
}

bool ShowsSameAs(const Placement& thumbnail, const Placement& picture)
{
    // The turning must match exactly. The crops are compared as fractions of each canvas, since a
    // thumbnail's canvas is smaller.
    if (thumbnail.turning != picture.turning)
        return false;
    // The shown parts, as fractions of their canvases, agree to a hundredth.
    const auto fraction = [](int part, int whole) { return double(part) / whole; };
    const QRect a = thumbnail.shown;
    const QRect b = picture.shown;
    const QSize ca = thumbnail.canvas;
    const QSize cb = picture.canvas;
    // Example: a left edge at 32 of 320 and one at 400 of 4000 are both 0.1, so they agree.
    const double edges[4][2] = {
        {fraction(a.left(), ca.width()), fraction(b.left(), cb.width())},
        {fraction(a.top(), ca.height()), fraction(b.top(), cb.height())},
        {fraction(a.x() + a.width(), ca.width()), fraction(b.x() + b.width(), cb.width())},
        {fraction(a.y() + a.height(), ca.height()), fraction(b.y() + b.height(), cb.height())},
    };
    for (const auto& edge : edges)
        if (std::abs(edge[0] - edge[1]) > 0.01)
            return false;
    return true;
}

} // namespace platform::heif
