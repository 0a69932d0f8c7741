/*
 * Turns metafile bytes into a Metafile: header fields, a list of drawing commands, and the objects
 * those commands refer to. Parser reads the optional placeable header and the standard header,
 * then walks the records until an Eof record or the end of the bytes. Each record's parameters go
 * through a RecordReader, which notes reads past the record rather than failing at once; the
 * parser refuses the record afterwards. The parser also tracks the object table (slots mapped to
 * object indices, lowest free slot first), the selected palette and the palette saved with each
 * state, so colours that name palette entries are resolved while parsing. The first failure stops
 * parsing and becomes the returned error.
 */
#include "formats/wmf/wmf_parser.h"

#include "formats/wmf/wmf_dib.h"

#include <QtEndian>
#include <functional>
#include <queue>

namespace platform::wmf {

namespace {

constexpr quint32 PlaceableKey = 0x9AC6CDD7;
constexpr int PlaceableHeaderBytes = 22;
constexpr int StandardHeaderBytes = 18;
constexpr int RecordHeaderBytes = 6; // size (two words) and function
// Deeper nesting than this is no drawing but an attempt to exhaust memory.
constexpr int MaxSaveDepth = 256;
// All bitmaps of one metafile together, in pixels (a quarter of a gigabyte
// at four bytes a pixel); a run-length bitmap can claim many from few bytes.
constexpr qint64 MaxBitmapPixels = qint64(64) * 1024 * 1024;

enum Function : quint16
{
    Eof = 0x0000,
    SaveDcRecord = 0x001E,
    CreatePalette = 0x00F7,
    SetBkMode = 0x0102,
    SetPolyFillMode = 0x0106,
    RestoreDcRecord = 0x0127,
    SelectObjectRecord = 0x012D,
    SetTextAlign = 0x012E,
    DibCreatePatternBrush = 0x0142,
    DeleteObject = 0x01F0,
    CreatePatternBrush = 0x01F9,
    SetBkColor = 0x0201,
    SetTextColor = 0x0209,
    SetWindowOrg = 0x020B,
    SetWindowExt = 0x020C,
    SetViewportOrg = 0x020D,
    SetViewportExt = 0x020E,
    OffsetWindowOrg = 0x020F,
    OffsetViewportOrg = 0x0211,
    LineToRecord = 0x0213,
    MoveToRecord = 0x0214,
    SelectPalette = 0x0234,
    CreatePenIndirect = 0x02FA,
    CreateFontIndirect = 0x02FB,
    CreateBrushIndirect = 0x02FC,
    Polygon = 0x0324,
    Polyline = 0x0325,
    IntersectClipRect = 0x0416,
    Ellipse = 0x0418,
    Rectangle = 0x041B,
    TextOut = 0x0521,
    PolyPolygon = 0x0538,
    RoundRect = 0x061C,
    CreateRegion = 0x06FF,
    Arc = 0x0817,
    Pie = 0x081A,
    Chord = 0x0830,
    DibBitBlt = 0x0940,
    ExtTextOut = 0x0A32,
    DibStretchBlt = 0x0B41,
    StretchDibits = 0x0F43,
};

constexpr int BrushDibPattern = 5;    // BS_DIBPATTERNPT
constexpr int BrushNull = 1;          // BS_NULL
constexpr int ColoursFromPalette = 1; // DIB_PAL_COLORS
constexpr int TextOpaque = 0x0002;    // ETO_OPAQUE
constexpr int TextClipped = 0x0004;   // ETO_CLIPPED

// Reads the parameter words of one record. Reading past them marks the
// record as short and yields zeros, so a handler can read first and the
// parser refuses the record afterwards.
class RecordReader
{
public:
    // The view holds the parameter words only, with the six-byte record header already removed.
    explicit RecordReader(QByteArrayView params) : m_params(params) {}

    qsizetype words() const { return m_params.size() / 2; }
    QByteArrayView bytes() const { return m_params; }
    bool isShort() const { return m_short; }

    quint16 word(qsizetype index)
    {
        // A negative index or one past the end marks the record short and reads as zero.
        if (index < 0 || index >= words()) {
            m_short = true;
            return 0;
        }
        return qFromLittleEndian<quint16>(m_params.data() + index * 2);
    }
    qint16 signedWord(qsizetype index) { return qint16(word(index)); }
    // The low word comes first.
    quint32 doubleWord(qsizetype index) { return word(index) | quint32(word(index + 1)) << 16; }
    // Points are stored y first: word index is y and word index + 1 is x.
    QPoint point(qsizetype index) { return {signedWord(index + 1), signedWord(index)}; }
    // Bounds stored as bottom, right, top, left from index on.
    QRect reversedRect(qsizetype index)
    {
        const int left = signedWord(index + 3);
        const int top = signedWord(index + 2);
        // Words 10, 20, 0, 5 (bottom, right, top, left) give QRect(5, 0, 15, 10).
        return {left, top, signedWord(index + 1) - left, signedWord(index) - top};
    }
    // Bytes from byteOffset on, or an empty view (and a short record).
    QByteArrayView bytesFrom(qsizetype byteOffset, qsizetype count)
    {
        if (byteOffset < 0 || count < 0 || byteOffset + count > m_params.size()) {
            m_short = true;
            return {};
        }
        return m_params.sliced(byteOffset, count);
    }
    void requireWords(qsizetype count)
    {
        // This marks the record short without reading, for records whose length must be known
        // before their counts are trusted.
        if (count > words())
            m_short = true;
    }

private:
    QByteArrayView m_params;
    bool m_short = false;
};

class Parser
{
public:
    // Only a view is held, so the bytes must outlive run().
    explicit Parser(QByteArrayView bytes) : m_bytes(bytes) {}

    ParseResult run()
    {
        parseRecords();
        // After all records have parsed, a metafile whose ownSize() is still empty is refused.
        if (m_error.isEmpty() && m_metafile.ownSize().isEmpty())
            fail(QStringLiteral("zero extents: the metafile gives no size"));
        return {std::move(m_metafile), m_error};
    }

private:
    // Only the first error is kept, so a later, consequent failure does not hide the cause;
    // returning false lets callers write return fail(...).
    bool fail(const QString& why)
    {
        if (m_error.isEmpty())
            m_error = why;
        return false;
    }

    // No bounds check is made here; callers check the remaining size before each read.
    quint16 headerWord(qsizetype at) const
    {
        return qFromLittleEndian<quint16>(m_bytes.data() + at);
    }
    quint32 headerDoubleWord(qsizetype at) const
    {
        return qFromLittleEndian<quint32>(m_bytes.data() + at);
    }

    bool parseHeader(qsizetype& at)
    {
        if (m_bytes.size() >= PlaceableHeaderBytes && headerDoubleWord(0) == PlaceableKey) {
            const qint16 left = qint16(headerWord(6));
            const qint16 top = qint16(headerWord(8));
            const qint16 right = qint16(headerWord(10));
            const qint16 bottom = qint16(headerWord(12));
            // normalized() turns reversed corners into a positive size: left 100 and right 0 give
            // x 0 and width 100.
            m_metafile.bounds = QRect(left, top, right - left, bottom - top).normalized();
            m_metafile.unitsPerInch = headerWord(14);
            if (m_metafile.bounds.isEmpty() || m_metafile.unitsPerInch == 0)
                return fail(QStringLiteral("zero extents in the placeable header"));
            at = PlaceableHeaderBytes;
        }
        // The standard header starts at byte 22 after a placeable header, or at 0 without one.
        if (m_bytes.size() - at < StandardHeaderBytes)
            return fail(QStringLiteral("metafile header missing"));
        const quint16 type = headerWord(at);
        const quint16 headerWords = headerWord(at + 2);
        const quint16 version = headerWord(at + 4);
        if ((type != 1 && type != 2) || headerWords != 9 ||
            (version != 0x0100 && version != 0x0300))
            return fail(QStringLiteral("metafile header malformed"));
        const quint16 objectCount = headerWord(at + 12);
        // The header gives the largest record in words; doubled to bytes, it may not exceed what
        // remains of the file.
        const qint64 maxRecordBytes = qint64(headerDoubleWord(at + 14)) * 2;
        at += StandardHeaderBytes;
        if (maxRecordBytes > m_bytes.size() - at)
            return fail(QStringLiteral("the header claims a record larger than the file"));
        // The header's object count fixes the table size; every slot starts empty (-1) and free.
        m_slotObjects.assign(objectCount, -1);
        for (int slot = 0; slot < objectCount; ++slot)
            m_freeSlots.push(slot);
        return true;
    }

    void parseRecords()
    {
        qsizetype at = 0;
        if (!parseHeader(at))
            return;
        // Reaching the end of the bytes without an Eof record ends parsing without error.
        for (int index = 0; at < m_bytes.size(); ++index) {
            if (m_bytes.size() - at < RecordHeaderBytes) {
                fail(QStringLiteral("record %1 truncated").arg(index));
                return;
            }
            // The size is in words and includes the six-byte header; refusing anything under three
            // words makes every record advance at by at least 6, so the loop cannot stall.
            const qint64 sizeBytes = qint64(headerDoubleWord(at)) * 2;
            const quint16 function = headerWord(at + 4);
            if (sizeBytes < RecordHeaderBytes) {
                fail(QStringLiteral("record %1 has size %2").arg(index).arg(sizeBytes / 2));
                return;
            }
            if (sizeBytes > m_bytes.size() - at) {
                fail(QStringLiteral("record %1 runs past the end of the file").arg(index));
                return;
            }
            // The Eof record is accepted only once its size is valid; everything after it is
            // ignored.
            if (function == Eof)
                return;
            RecordReader record(m_bytes.sliced(at + 6, sizeBytes - 6));
            if (!parseRecord(function, record))
                return;
            // Handlers that saw a short record return true, so the record is refused here, after
            // its handler.
            if (record.isShort()) {
                fail(QStringLiteral("record %1 is shorter than its contents").arg(index));
                return;
            }
            at += sizeBytes;
        }
    }

    bool parseRecord(quint16 function, RecordReader& r)
    {
        switch (function) {
        case SetWindowOrg:
        case OffsetWindowOrg:
            // The third field separates the offset records from the set records.
            return add(
                SetMapping{MappingPart::WindowOrigin, r.point(0), function == OffsetWindowOrg});
        case SetViewportOrg:
        case OffsetViewportOrg:
            return add(
                SetMapping{MappingPart::ViewportOrigin, r.point(0), function == OffsetViewportOrg});
        case SetWindowExt:
        case SetViewportExt: {
            const QPoint extent = r.point(0);
            // A short record reads zero, but the caller refuses it as short, so zero extent is
            // only reported for a complete record.
            if (!r.isShort() && (extent.x() == 0 || extent.y() == 0))
                return fail(QStringLiteral("zero extent"));
            const bool window = function == SetWindowExt;
            // Only the first window extent is kept on the metafile, as absolute values; later ones
            // become commands only.
            if (window && m_metafile.windowExtent.isEmpty())
                m_metafile.windowExtent = QSize(std::abs(extent.x()), std::abs(extent.y()));
            return add(SetMapping{window ? MappingPart::WindowExtent : MappingPart::ViewportExtent,
                                  extent, false});
        }
        case SaveDcRecord:
            // Each saved state also saves the selected palette, up to 256 deep.
            if (m_savedPalettes.size() >= MaxSaveDepth)
                return fail(QStringLiteral("saved states nested too deep"));
            m_savedPalettes.push_back(m_palette);
            return add(SaveDc{});
        case RestoreDcRecord:
            // The saved-state number is signed: positive counts from the first saved state,
            // negative counts back from the latest.
            return restore(r.signedWord(0));
        case SetBkMode:
            return add(SetValue{Setting::BkMode, r.word(0)});
        case SetPolyFillMode:
            return add(SetValue{Setting::PolyFillMode, r.word(0)});
        case SetTextAlign:
            return add(SetValue{Setting::TextAlign, r.word(0)});
        case SetBkColor:
        case SetTextColor: {
            QColor colour;
            // Colours are resolved now, since palette entries are known only at this point in the
            // record stream.
            return resolveColour(r.doubleWord(0), colour) &&
                   add(SetColour{function == SetBkColor ? ColourSetting::Background
                                                        : ColourSetting::Text,
                                 colour});
        }
        case MoveToRecord:
            return add(MoveTo{r.point(0)});
        case LineToRecord:
            return add(LineTo{r.point(0)});
        case Rectangle:
            return add(DrawShape{Shape::Rectangle, r.reversedRect(0), {}, {}, {}});
        case Ellipse:
            return add(DrawShape{Shape::Ellipse, r.reversedRect(0), {}, {}, {}});
        case RoundRect:
            // The corner size sits in words 0–1, the bounds from word 2.
            return add(DrawShape{Shape::RoundRect, r.reversedRect(2), r.point(0), {}, {}});
        case Arc:
        case Pie:
        case Chord: {
            const Shape shape = function == Arc   ? Shape::Arc
                                : function == Pie ? Shape::Pie
                                                  : Shape::Chord;
            // The bounds start at word 4, followed by the points at words 2–3 and 0–1.
            return add(DrawShape{shape, r.reversedRect(4), {}, r.point(2), r.point(0)});
        }
        case Polyline:
        case Polygon:
            return polyline(function, r);
        case PolyPolygon:
            return polyPolygon(r);
        case TextOut:
            return textOut(r);
        case ExtTextOut:
            return extTextOut(r);
        case IntersectClipRect:
            return add(IntersectClip{r.reversedRect(0)});
        case SelectObjectRecord:
            return selectObject(r.word(0));
        case SelectPalette:
            return selectPalette(r.word(0));
        case DeleteObject:
            return deleteObject(r.word(0));
        case CreatePenIndirect:
            return createPen(r);
        case CreateBrushIndirect:
            return createBrush(r);
        case CreateFontIndirect:
            return createFont(r);
        case CreatePalette:
            return createPalette(r);
        case DibCreatePatternBrush:
            return createPatternBrush(r);
        case CreatePatternBrush:
        case CreateRegion:
            // These objects take a slot so that later slot numbers match the device's, but carry
            // nothing to draw.
            return createObject(OtherObject{});
        case StretchDibits:
            return bitmap(r, function);
        case DibStretchBlt:
        case DibBitBlt:
            // The variant without a bitmap (a pattern fill) has as many
            // words as the function's high byte says; it is not drawn.
            return r.words() == (function >> 8) || bitmap(r, function);
        default:
            return true; // a record that changes nothing this reader draws
        }
    }

    bool add(Command command)
    {
        m_metafile.commands.push_back(std::move(command));
        return true;
    }

    bool resolveColour(quint32 colourRef, QColor& colour)
    {
        // A high byte of 0x01 makes the low 16 bits a palette index. Otherwise the low three bytes
        // are red, green and blue: 0x00FF8000 gives red 0, green 0x80, blue 0xFF.
        if ((colourRef >> 24) == 0x01) {
            const auto* palette =
                m_palette < 0 ? nullptr
                              : std::get_if<PaletteObject>(&m_metafile.objects[size_t(m_palette)]);
            const quint32 index = colourRef & 0xFFFF;
            if (palette == nullptr || index >= quint32(palette->colours.size()))
                return fail(QStringLiteral("palette index out of range"));
            colour = palette->colours.at(index);
            return true;
        }
        colour = QColor(quint8(colourRef), quint8(colourRef >> 8), quint8(colourRef >> 16));
        return true;
    }

    bool restore(int saved)
    {
        const int depth = int(m_savedPalettes.size());
        // With three saved states, -1 gives target 2 and 1 gives target 0. Restoring to target 2
        // takes the palette saved at index 2, leaves 2 saved states and adds RestoreDc{1}.
        const int target = saved < 0 ? depth + saved : saved - 1;
        if (saved == 0 || target < 0 || target >= depth)
            return true; // refused by the device as well: nothing to restore
        m_palette = m_savedPalettes[size_t(target)];
        m_savedPalettes.resize(size_t(target));
        return add(RestoreDc{depth - target});
    }

    bool polyline(quint16 function, RecordReader& r)
    {
        const int count = r.word(0);
        // The count word plus two words a point must fit, so the loop below reads nothing past the
        // record.
        if (1 + 2 * qsizetype(count) > r.words())
            return fail(QStringLiteral("a polyline claims more points than its record holds"));
        QPolygon points(count);
        for (int i = 0; i < count; ++i)
            points[i] = QPoint(r.signedWord(1 + 2 * i), r.signedWord(2 + 2 * i));
        if (function == Polyline)
            return add(DrawPolyline{std::move(points)});
        return add(DrawPolygons{{std::move(points)}});
    }

    bool polyPolygon(RecordReader& r)
    {
        const int polygonCount = r.word(0);
        // The count words are checked before they are trusted; when short, the caller refuses the
        // record.
        r.requireWords(1 + polygonCount);
        if (r.isShort())
            return true;
        qsizetype pointCount = 0;
        for (int i = 0; i < polygonCount; ++i)
            pointCount += r.word(1 + i);
        // The summed counts stay below 65535 × 65535, well inside qsizetype.
        if (1 + polygonCount + 2 * pointCount > r.words())
            return fail(QStringLiteral("a polygon claims more points than its record holds"));
        QList<QPolygon> polygons;
        qsizetype at = 1 + polygonCount;
        for (int i = 0; i < polygonCount; ++i) {
            QPolygon points(r.word(1 + i));
            for (QPoint& point : points) {
                point = QPoint(r.signedWord(at), r.signedWord(at + 1));
                at += 2;
            }
            polygons.append(std::move(points));
        }
        return add(DrawPolygons{std::move(polygons)});
    }

    bool textOut(RecordReader& r)
    {
        const int length = r.word(0);
        const QByteArrayView text = r.bytesFrom(2, length);
        // The text is padded to whole words, so length 5 takes 3 words and the position starts at
        // word 1 + 3 = 4.
        const qsizetype positionAt = 1 + (length + 1) / 2;
        return add(DrawText{r.point(positionAt), QString::fromLatin1(text), {}, false, false});
    }

    bool extTextOut(RecordReader& r)
    {
        const QPoint position = r.point(0);
        const int length = r.word(2);
        const int options = r.word(3);
        qsizetype textAt = 8;
        QRect rect;
        // Either option adds a rectangle of four words, which moves the text from byte 8 to byte
        // 16.
        if (options & (TextOpaque | TextClipped)) {
            const int left = r.signedWord(4);
            const int top = r.signedWord(5);
            rect = QRect(left, top, r.signedWord(6) - left, r.signedWord(7) - top);
            textAt += 8;
        }
        const QByteArrayView text = r.bytesFrom(textAt, length);
        return add(DrawText{position, QString::fromLatin1(text), rect, bool(options & TextOpaque),
                            bool(options & TextClipped)});
    }

    // A slot of the object table, or -1 when the index names no object.
    int objectAt(quint16 slot) const
    {
        // An index past the table, or an empty slot, gives -1.
        return slot < m_slotObjects.size() ? m_slotObjects[slot] : -1;
    }

    bool selectObject(quint16 slot)
    {
        const int object = objectAt(slot);
        if (object < 0)
            return fail(QStringLiteral("object index %1 out of range").arg(slot));
        return add(SelectObject{object});
    }

    bool selectPalette(quint16 slot)
    {
        const int object = objectAt(slot);
        // The slot must hold a palette, not merely any object.
        if (object < 0 || !std::holds_alternative<PaletteObject>(m_metafile.objects[object]))
            return fail(QStringLiteral("palette index %1 out of range").arg(slot));
        m_palette = object;
        return true;
    }

    bool deleteObject(quint16 slot)
    {
        if (slot >= m_slotObjects.size())
            return fail(QStringLiteral("object index %1 out of range").arg(slot));
        // An empty slot is not pushed again, so the free queue never holds one slot twice.
        if (m_slotObjects[slot] >= 0) {
            m_slotObjects[slot] = -1;
            m_freeSlots.push(slot);
        }
        return true;
    }

    // Objects take the lowest free slot of the table, as the device does.
    bool createObject(GdiObject object)
    {
        if (m_freeSlots.empty())
            return fail(QStringLiteral("more objects than the header declares"));
        // The min-heap's top is the lowest free slot: with slots 0–2 in use and 1 deleted, the
        // next object takes slot 1.
        m_slotObjects[size_t(m_freeSlots.top())] = int(m_metafile.objects.size());
        m_freeSlots.pop();
        m_metafile.objects.push_back(std::move(object));
        return true;
    }

    bool createPen(RecordReader& r)
    {
        // The style is the low byte of word 0 and the width is word 1; the colour is in words 3–4.
        PenObject pen{r.word(0) & 0xFF, r.signedWord(1), {}};
        return resolveColour(r.doubleWord(3), pen.colour) && createObject(pen);
    }

    bool createBrush(RecordReader& r)
    {
        // The style is word 0, the colour words 1–2 and the hatch word 3.
        BrushObject brush{r.word(0), {}, r.word(3), {}};
        return resolveColour(r.doubleWord(1), brush.colour) && createObject(brush);
    }

    bool createFont(RecordReader& r)
    {
        FontObject font;
        font.height = r.signedWord(0);
        font.escapement = r.signedWord(2);
        font.weight = r.signedWord(4);
        // The italic, underline and strike-out bytes sit at 10–12; a short record is refused by
        // the caller.
        const QByteArrayView flags = r.bytesFrom(10, 3);
        if (r.isShort())
            return true;
        font.italic = flags[0] != 0;
        font.underline = flags[1] != 0;
        font.strikeOut = flags[2] != 0;
        constexpr int FaceAt = 18;
        constexpr int MaxFaceBytes = 32;
        // The face name is read from byte 18, up to 32 bytes, and stops at the first zero byte; a
        // record ending before byte 18 gives an empty name.
        QByteArrayView face = r.bytes().sliced(qMin<qsizetype>(FaceAt, r.bytes().size()));
        face = face.first(qMin<qsizetype>(face.size(), MaxFaceBytes));
        const qsizetype end = face.indexOf('\0');
        font.faceName = QString::fromLatin1(end < 0 ? face : face.first(end));
        return createObject(font);
    }

    bool createPalette(RecordReader& r)
    {
        const int count = r.word(1);
        // Entries begin at byte 4, four bytes each: red, green, blue, then a byte that is not
        // read.
        const QByteArrayView entries = r.bytesFrom(4, qsizetype(count) * 4);
        if (r.isShort())
            return true;
        PaletteObject palette;
        palette.colours.reserve(count);
        for (qsizetype i = 0; i < count; ++i)
            palette.colours.append(QColor(quint8(entries[i * 4]), quint8(entries[i * 4 + 1]),
                                          quint8(entries[i * 4 + 2])));
        return createObject(std::move(palette));
    }

    bool decodeBitmap(QByteArrayView dib, bool paletteIndexes, DibResult& decoded)
    {
        const QList<QColor> noColours;
        const auto* palette =
            m_palette < 0 ? nullptr
                          : std::get_if<PaletteObject>(&m_metafile.objects[size_t(m_palette)]);
        // Passing what is left of the budget keeps all the metafile's bitmaps together within
        // MaxBitmapPixels.
        decoded = DecodeDib(dib, MaxBitmapPixels - m_bitmapPixels, paletteIndexes,
                            palette ? palette->colours : noColours);
        if (decoded.image.isNull())
            return fail(decoded.error);
        // The budget is charged the decoded picture's actual size.
        m_bitmapPixels += qint64(decoded.image.width()) * decoded.image.height();
        return true;
    }

    bool createPatternBrush(RecordReader& r)
    {
        BrushObject brush{r.word(0), {}, 0, {}};
        // Word 1 tells whether the colour table holds palette indexes.
        const bool paletteIndexes = r.word(1) == ColoursFromPalette;
        if (r.isShort())
            return true;
        if (brush.style != BrushDibPattern) {
            brush.style = BrushNull; // a device-dependent pattern: nothing to draw from
        } else {
            DibResult pattern;
            // The bitmap follows the style and colour-usage words.
            if (!decodeBitmap(r.bytes().sliced(4), paletteIndexes, pattern))
                return false;
            brush.pattern = std::move(pattern.image);
        }
        return createObject(std::move(brush));
    }

    // The bitmap records store, reading back from the bitmap: target origin,
    // target size, source origin and, when they stretch, source size; each
    // pair as (y, x) or (height, width).
    bool bitmap(RecordReader& r, quint16 function)
    {
        const bool stretched = function != DibBitBlt;
        // The bitmap starts at word 11 for StretchDibits, 10 for DibStretchBlt and 8 for
        // DibBitBlt; next() reads the pairs backwards from just below it.
        const qsizetype bitmapWord = function == StretchDibits ? 11 : stretched ? 10 : 8;
        const bool paletteIndexes = function == StretchDibits && r.word(2) == ColoursFromPalette;
        qsizetype at = bitmapWord - 1;
        const auto next = [&] {
            const QPoint value = r.point(at - 1);
            at -= 2;
            return value;
        };
        const QPoint targetOrigin = next();
        const QPoint targetSize = next();
        const QPoint sourceOrigin = next();
        const QPoint sourceSize = stretched ? next() : targetSize;
        // When short, returns true so that the caller refuses the record.
        r.requireWords(bitmapWord);
        if (r.isShort())
            return true;
        DibResult decoded;
        if (!decodeBitmap(r.bytes().sliced(bitmapWord * 2), paletteIndexes, decoded))
            return false;
        DrawBitmap draw;
        draw.target = QRect(targetOrigin, QSize(targetSize.x(), targetSize.y()));
        draw.source = QRect(sourceOrigin, QSize(sourceSize.x(), sourceSize.y()));
        // This record counts the rows of a bitmap stored bottom row first
        // from its bottom; the decoded picture has its top row first.
        if (function == StretchDibits && decoded.bottomUp)
            draw.source.moveTop(decoded.image.height() - sourceOrigin.y() - sourceSize.y());
        draw.bitmap = std::move(decoded.image);
        return add(std::move(draw));
    }

    QByteArrayView m_bytes;
    Metafile m_metafile;
    QString m_error;
    // An entry is -1 when the slot is empty.
    std::vector<int> m_slotObjects; // object table slot -> index into objects, or -1
    // This is a min-heap, so top() is the lowest free slot.
    std::priority_queue<int, std::vector<int>, std::greater<>> m_freeSlots;
    int m_palette = -1;               // the selected palette's index into objects
    std::vector<int> m_savedPalettes; // one per saved state
    // Counts the pixels of every bitmap decoded so far.
    qint64 m_bitmapPixels = 0;
};

} // namespace

ParseResult Parse(QByteArrayView bytes)
{
    return Parser(bytes).run();
}

// Checks only the six bytes of the standard header's type, size and version, after a placeable
// header when the key is present; too few bytes gives false.
bool HasMetafileSignature(QByteArrayView head)
{
    qsizetype at = 0;
    if (head.size() >= 4 && qFromLittleEndian<quint32>(head.data()) == PlaceableKey)
        at = PlaceableHeaderBytes;
    if (head.size() < at + 6)
        return false;
    const quint16 type = qFromLittleEndian<quint16>(head.data() + at);
    const quint16 headerWords = qFromLittleEndian<quint16>(head.data() + at + 2);
    const quint16 version = qFromLittleEndian<quint16>(head.data() + at + 4);
    return (type == 1 || type == 2) && headerWords == 9 && (version == 0x0100 || version == 0x0300);
}

} // namespace platform::wmf
