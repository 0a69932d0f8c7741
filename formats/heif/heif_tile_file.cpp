#include "formats/heif/heif_tile_file.h"

namespace platform::heif {

namespace {

// A tile's coded bytes and properties together, at most: far more than a
// tile of a photo's grid holds.
constexpr qint64 MaxTileFileBytes = qint64(16) * 1024 * 1024;
// Properties are associated by one-byte indices, the highest bit not counted.
constexpr int MaxProperties = 127;

QByteArray BigEndian(quint32 value, int bytes)
{
    QByteArray out(bytes, '\0');
    for (int i = bytes - 1; i >= 0; --i, value >>= 8)
        out[i] = char(value & 0xFF);
    return out;
}

QByteArray Box(const char* type, const QByteArray& body)
{
    return BigEndian(quint32(8 + body.size()), 4) + QByteArray(type, 4) + body;
}

QByteArray FullBox(const char* type, int version, const QByteArray& body)
{
    return Box(type, BigEndian(quint32(version) << 24, 4) + body);
}

// The single item's location: one extent of length bytes at offset, in the
// file, with offsets and lengths of four bytes.
QByteArray Location(quint32 offset, quint32 length)
{
    return FullBox("iloc", 0,
                   QByteArray("\x44\0", 2) + BigEndian(1, 2) + BigEndian(1, 2) + BigEndian(0, 2) +
                       BigEndian(1, 2) + BigEndian(offset, 4) + BigEndian(length, 4));
}

QByteArrayView Bytes(const QByteArray& file, const Span& span)
{
    return QByteArrayView(file).sliced(qsizetype(span.offset), qsizetype(span.length));
}

} // namespace

std::optional<qint64> TileFileBytes(const Item& tile)
{
    if ((tile.type != "hvc1" && tile.type != "av01") || tile.extents.isEmpty() ||
        tile.properties.size() > MaxProperties)
        return std::nullopt;
    qint64 bytes = 0;
    for (const QList<Span>* spans : {&tile.extents, &tile.properties})
        for (const Span& span : *spans)
            if ((bytes += span.length) > MaxTileFileBytes)
                return std::nullopt;
    return bytes;
}

QByteArray TileFile(const QByteArray& file, const Item& tile)
{
    const QByteArray brand = tile.type == "av01" ? "avif" : "heic";
    const QByteArray ftyp = Box("ftyp", brand + BigEndian(0, 4) + "mif1" + brand);
    QByteArray properties;
    QByteArray associations = BigEndian(1, 4) + BigEndian(1, 2) + char(tile.properties.size());
    for (qsizetype i = 0; i < tile.properties.size(); ++i) {
        properties += Bytes(file, tile.properties[i]);
        associations += char(i + 1);
    }
    const QByteArray head =
        FullBox("hdlr", 0, BigEndian(0, 4) + "pict" + QByteArray(13, '\0')) +
        FullBox("pitm", 0, BigEndian(1, 2)) +
        FullBox("iinf", 0,
                BigEndian(1, 2) +
                    FullBox("infe", 2,
                            BigEndian(1, 2) + BigEndian(0, 2) + tile.type + QByteArray(1, '\0'))) +
        Box("iprp", Box("ipco", properties) + FullBox("ipma", 0, associations));
    QByteArray coded;
    for (const Span& extent : tile.extents)
        coded += Bytes(file, extent);
    // The location's size does not depend on the offset it names.
    const qsizetype metaBytes = 12 + head.size() + Location(0, 0).size();
    const qsizetype codedStart = ftyp.size() + metaBytes + 8;
    return ftyp + FullBox("meta", 0, head + Location(quint32(codedStart), quint32(coded.size()))) +
           Box("mdat", coded);
}

} // namespace platform::heif
