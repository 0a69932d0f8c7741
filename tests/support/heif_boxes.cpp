/*
 * Writes and reads the boxes of HEIF files. Boxes and InOrder split a run of boxes by their
 * big-endian size fields, and CodedPicture walks the meta box of a file libheif wrote to lift one
 * coded picture's type, properties, size and bytes. HeifBuilder collects items, their properties
 * and references, and bytes() lays out ftyp, meta and mdat, with iloc pointing into mdat. Grid,
 * GridOf and WithThumbnail lift a picture from one file and build a new file around it with the
 * builder.
 */
#include "heif_boxes.h"

#include <QMap>
#include <QtEndian>

namespace heifboxes {

namespace {

// Big-endian in the given number of bytes, with higher bytes dropped; Be(0x0102, 4) gives 00 00 01
// 02.
QByteArray Be(quint64 value, int bytes)
{
    QByteArray out(bytes, '\0');
    for (int i = bytes - 1; i >= 0; --i, value >>= 8)
        out[i] = char(value & 0xFF);
    return out;
}

// A count of 0 reads nothing and gives 0.
quint64 ReadBe(QByteArrayView bytes, qsizetype at, int count)
{
    quint64 value = 0;
    for (int i = 0; i < count; ++i)
        value = (value << 8) | quint8(bytes[at + i]);
    return value;
}

QByteArray FullBox(const char* type, int version, quint32 flags, const QByteArray& body)
{
    // The version goes in the top byte and the flags in the low 24 bits; version 2 with flags 1
    // gives 02 00 00 01 before the body.
    return Box(type, Be((quint32(version) << 24) | flags, 4) + body);
}

// The boxes of bytes, each whole, by type in the order they come; the
// files read here are libheif's own, so they are trusted.
QMultiMap<QByteArray, QByteArray> Boxes(QByteArrayView bytes)
{
    QMultiMap<QByteArray, QByteArray> boxes;
    // The size counts the whole box, its 8-byte header included, so adding it reaches the next
    // box; fewer than 8 bytes left ends the walk.
    for (qsizetype at = 0; at + 8 <= bytes.size();) {
        const qsizetype size = qsizetype(ReadBe(bytes, at, 4));
        boxes.insert(bytes.sliced(at + 4, 4).toByteArray(), bytes.sliced(at, size).toByteArray());
        at += size;
    }
    return boxes;
}

// The same walk as Boxes, keeping order and repeated types.
QList<QByteArray> InOrder(QByteArrayView bytes)
{
    QList<QByteArray> boxes;
    for (qsizetype at = 0; at + 8 <= bytes.size();) {
        const qsizetype size = qsizetype(ReadBe(bytes, at, 4));
        boxes.append(bytes.sliced(at, size).toByteArray());
        at += size;
    }
    return boxes;
}

} // namespace

QByteArray Box(const char* type, const QByteArray& body)
{
    // An empty body gives a box of 8 bytes; type must hold four characters.
    return Be(quint32(8 + body.size()), 4) + QByteArray(type, 4) + body;
}

QByteArray Ispe(QSize size)
{
    return FullBox("ispe", 0, 0, Be(quint32(size.width()), 4) + Be(quint32(size.height()), 4));
}

QByteArray Irot(int quarterTurnsAnticlockwise)
{
    // Only the low two bits are kept, so 5 quarter turns are stored as 1.
    return Box("irot", QByteArray(1, char(quarterTurnsAnticlockwise & 3)));
}

QByteArray Imir(int axis)
{
    return Box("imir", QByteArray(1, char(axis & 1)));
}

QByteArray Clap(QSize aperture, QPoint centreOffset)
{
    // Each value is a fraction with a denominator of 1; negative offsets are stored in two's
    // complement by the cast.
    return Box("clap", Be(quint32(aperture.width()), 4) + Be(1, 4) +
                           Be(quint32(aperture.height()), 4) + Be(1, 4) +
                           Be(quint32(centreOffset.x()), 4) + Be(1, 4) +
                           Be(quint32(centreOffset.y()), 4) + Be(1, 4));
}

QByteArray GridDescriptor(int rows, int columns, QSize output)
{
    // Version 0 and flags 1, for 32-bit output fields; rows and columns are stored minus one, so a
    // 2 x 3 grid stores 1 and 2.
    return QByteArray(1, '\0') + QByteArray(1, '\1') + char(rows - 1) + char(columns - 1) +
           Be(quint32(output.width()), 4) + Be(quint32(output.height()), 4);
}

Coded CodedPicture(const QByteArray& heifFile)
{
    // meta is a full box, so its size, type, version and flags take 12 bytes before its children.
    const QByteArray meta = Boxes(heifFile).value("meta").sliced(12);
    const QMultiMap<QByteArray, QByteArray> parts = Boxes(meta);
    // libheif wraps a single picture in a grid of one tile: the coded item
    // is the one of a codec's type.
    quint32 picture = 0;
    Coded coded;
    // The 12-byte full box header and a 2-byte entry count come before the infe boxes. In each
    // infe of version 2, the item id is at 12 and the item type at 16.
    for (const QByteArray& infe : InOrder(parts.value("iinf").sliced(14))) {
        const QByteArray type = infe.sliced(16, 4);
        // The first item of a codec's type is taken, so the grid item around it is passed over.
        if (picture == 0 && (type == "hvc1" || type == "av01")) {
            picture = quint32(ReadBe(infe, 12, 2));
            coded.type = type;
        }
    }
    const QMultiMap<QByteArray, QByteArray> iprp = Boxes(parts.value("iprp").sliced(8));
    const QList<QByteArray> properties = InOrder(iprp.value("ipco").sliced(8));
    // ipma of version 0, one-byte indices: libheif writes no other.
    const QByteArray ipma = iprp.value("ipma");
    // After the 12-byte header comes a 4-byte entry count. Each entry is a 2-byte id, a count
    // byte, then one byte per property: the top bit marks it essential and the low seven bits give
    // its 1-based place in ipco.
    const quint32 entries = quint32(ReadBe(ipma, 12, 4));
    qsizetype at = 16;
    for (quint32 i = 0; i < entries; ++i) {
        const quint32 id = quint32(ReadBe(ipma, at, 2));
        const int count = quint8(ipma[at + 2]);
        // Associations of other items are skipped, but at still moves past them.
        for (int j = 0; j < count && id == picture; ++j) {
            const QByteArray property = properties.value((quint8(ipma[at + 3 + j]) & 0x7F) - 1);
            const QByteArray type = property.mid(4, 4);
            // ispe holds the width at 12 and the height at 16.
            if (type == "ispe")
                coded.size = QSize(int(ReadBe(property, 12, 4)), int(ReadBe(property, 16, 4)));
            else if (type != "irot" && type != "imir" && type != "clap")
                coded.properties.append(property);
        }
        at += 3 + count;
    }
    // iloc of version 0 or 1, libheif's own: its sizes of offsets, lengths
    // and base offsets, no extent indices.
    const QByteArray iloc = parts.value("iloc");
    // The version follows size and type. Byte 12 holds the offset size and length size as nibbles,
    // and the high nibble of byte 13 holds the base offset size.
    const int version = quint8(iloc[8]);
    const int offsetSize = quint8(iloc[12]) >> 4;
    const int lengthSize = quint8(iloc[12]) & 15;
    const int baseSize = quint8(iloc[13]) >> 4;
    const int items = int(ReadBe(iloc, 14, 2));
    at = 16;
    for (int i = 0; i < items; ++i) {
        const quint32 id = quint32(ReadBe(iloc, at, 2));
        // Skips the item id, the construction method (only in version 1) and the data reference
        // index.
        at += 2 + (version >= 1 ? 2 : 0) + 2;
        const quint64 base = ReadBe(iloc, at, baseSize);
        at += baseSize;
        const int extents = int(ReadBe(iloc, at, 2));
        at += 2;
        // Offsets count from the start of the file; with base 0, offset 1000 and length 500, bytes
        // 1000 to 1499 are appended, and extents are joined in order.
        for (int e = 0; e < extents; ++e, at += offsetSize + lengthSize)
            if (id == picture)
                coded.data += heifFile.mid(qsizetype(base + ReadBe(iloc, at, offsetSize)),
                                           qsizetype(ReadBe(iloc, at + offsetSize, lengthSize)));
    }
    return coded;
}

// The tile is stored once, hidden, and the dimg reference names it tiles.width() x tiles.height()
// times; a 2 x 2 grid references the same id four times.
QByteArray Grid(const Coded& tile, QSize tiles, QSize output, QSize claimed,
                const QList<QByteArray>& gridProperties)
{
    HeifBuilder file;
    // Ids are given in order of adding, so the tile is 1 and the grid 2.
    const quint32 coded = file.add(tile, {Ispe(tile.size)}, {}, true);
    const quint32 grid = file.add("grid", GridDescriptor(tiles.height(), tiles.width(), output),
                                  QList<QByteArray>{Ispe(claimed)} + gridProperties);
    file.reference("dimg", grid, QList<quint32>(qsizetype(tiles.width()) * tiles.height(), coded));
    return file.bytes(grid);
}

QByteArray GridOf(const QList<Coded>& tiles, int columns, QSize output,
                  const QList<QByteArray>& gridProperties)
{
    HeifBuilder file;
    QList<quint32> ids;
    for (const Coded& tile : tiles)
        ids.append(file.add(tile, {Ispe(tile.size)}, {}, true));
    // The number of rows is tiles.size() / columns, rounded down.
    const quint32 grid =
        file.add("grid", GridDescriptor(int(tiles.size()) / columns, columns, output),
                 QList<QByteArray>{Ispe(output)} + gridProperties);
    file.reference("dimg", grid, ids);
    // With no tiles, value(0) is an empty Coded, so the brand is heic.
    const QByteArray brand = tiles.value(0).type == "av01" ? "avif" : "heic";
    return file.bytes(grid, brand, {"mif1", brand});
}

QByteArray WithThumbnail(const Coded& picture, const QList<QByteArray>& pictureProperties,
                         const Coded& thumbnail, const QList<QByteArray>& thumbnailProperties)
{
    HeifBuilder file;
    const quint32 main = file.add(picture, {Ispe(picture.size)}, pictureProperties);
    const quint32 small = file.add(thumbnail, {Ispe(thumbnail.size)}, thumbnailProperties);
    // The thmb reference goes from the thumbnail to the picture, and the main picture is the
    // primary item.
    file.reference("thmb", small, {main});
    return file.bytes(main);
}

quint32 HeifBuilder::add(const QByteArray& type, const QByteArray& data,
                         const QList<QByteArray>& properties, bool hidden)
{
    m_items.append({type, data, properties, hidden});
    // Ids start at 1, each the list's size right after the append.
    return quint32(m_items.size());
}

quint32 HeifBuilder::add(const Coded& coded, const QList<QByteArray>& before,
                         const QList<QByteArray>& after, bool hidden)
{
    return add(coded.type, coded.data, before + coded.properties + after, hidden);
}

void HeifBuilder::reference(const QByteArray& type, quint32 from, const QList<quint32>& to)
{
    // The from id, a 2-byte count, then one 2-byte id for each target; the boxes collected here
    // become iref's body.
    QByteArray body = Be(from, 2) + Be(quint32(to.size()), 2);
    for (const quint32 id : to)
        body += Be(id, 2);
    m_references += Box(type.constData(), body);
}

QByteArray HeifBuilder::bytes(quint32 primary, const QByteArray& brand,
                              const QList<QByteArray>& compatible) const
{
    // The major brand, a zero minor version, then the compatible brands back to back.
    const QByteArray ftyp = Box("ftyp", brand + Be(0, 4) + compatible.join());
    QByteArray infos;
    QByteArray propertyBoxes;
    QByteArray associations;
    int propertyCount = 0;
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        const Item& item = m_items[i];
        // Flag 1 marks the item hidden; the body is the id, a zero protection index, the type and
        // an empty name.
        infos += FullBox("infe", 2, item.hidden ? 1 : 0,
                         Be(quint32(i + 1), 2) + Be(0, 2) + item.type + QByteArray(1, '\0'));
        associations += Be(quint32(i + 1), 2) + char(item.properties.size());
        for (const QByteArray& property : item.properties) {
            propertyBoxes += property;
            // Properties are numbered from 1 across all items in order of adding, matching their
            // order in ipco.
            associations += char(++propertyCount);
        }
    }
    // A zero pre_defined field, the handler "pict", 12 reserved bytes and an empty name.
    const QByteArray hdlr = FullBox("hdlr", 0, 0, Be(0, 4) + "pict" + QByteArray(13, '\0'));
    const QByteArray head =
        hdlr + FullBox("pitm", 0, 0, Be(primary, 2)) +
        FullBox("iinf", 0, 0, Be(quint32(m_items.size()), 2) + infos) +
        (m_references.isEmpty() ? QByteArray() : FullBox("iref", 0, 0, m_references)) +
        Box("iprp", Box("ipco", propertyBoxes) +
                        FullBox("ipma", 0, 0, Be(quint32(m_items.size()), 4) + associations));
    // iloc's size does not depend on the offsets, so the data's start is
    // known before they are written.
    const auto locations = [&](qsizetype dataStart) {
        // 0x44 gives 4-byte offsets and lengths, and 0 gives no base offset. Each item then has
        // its id, a zero data reference index, one extent, its offset and its length.
        QByteArray body = QByteArray("\x44\0", 2) + Be(quint32(m_items.size()), 2);
        qsizetype at = dataStart;
        for (qsizetype i = 0; i < m_items.size(); ++i) {
            body += Be(quint32(i + 1), 2) + Be(0, 2) + Be(1, 2) + Be(quint32(at), 4) +
                    Be(quint32(m_items[i].data.size()), 4);
            at += m_items[i].data.size();
        }
        return FullBox("iloc", 0, 0, body);
    };
    // 12 bytes of full box header, plus head, plus iloc, whose size does not depend on the
    // offsets.
    const qsizetype metaSize = 12 + head.size() + locations(0).size();
    // The data starts after ftyp, meta and mdat's 8-byte header; a 24-byte ftyp and a 300-byte
    // meta put the first item at 332.
    const qsizetype dataStart = ftyp.size() + metaSize + 8;
    QByteArray data;
    // The data is laid out in id order, as the offsets in iloc expect.
    for (const Item& item : m_items)
        data += item.data;
    return ftyp + FullBox("meta", 0, 0, head + locations(dataStart)) + Box("mdat", data);
}

} // namespace heifboxes
