/*
 * Builds Windows metafile bytes for tests by appending records to a buffer. Each record is a
 * little-endian size in 16-bit words, a function number and its parameter words. Object-creating
 * records raise an object counter. The pen, brush, font and palette helpers read that counter
 * before they create anything, so the select record that follows names the new object's index. The
 * largest record seen is kept for the header. When bytes() is called, it appends the end record
 * and puts the nine-word header and any placeable header in front.
 */
#include "wmf_builder.h"

#include "picture_bytes.h"

#include <QtEndian>

namespace {

// Records store a rectangle as bottom, right, top, left.
QList<quint16> ReversedRect(QRect rect)
{
    // Each far edge is one past the QRect's inclusive edge: QRect(0, 0, 10, 5) gives bottom 5,
    // right 10, top 0, left 0.
    return {quint16(rect.bottom() + 1), quint16(rect.right() + 1), quint16(rect.top()),
            quint16(rect.left())};
}

} // namespace

WmfBuilder& WmfBuilder::placeable(QRect bounds, int unitsPerInch)
{
    // Clearing first lets a second call replace the placeable header instead of adding another
    // one.
    m_placeable.clear();
    picturebytes::AppendLittle32(m_placeable, 0x9AC6CDD7);
    picturebytes::AppendLittle16(m_placeable, 0);
    // Right and bottom are written exclusive, as in ReversedRect, but here in left, top, right,
    // bottom order.
    for (int value : {bounds.left(), bounds.top(), bounds.right() + 1, bounds.bottom() + 1})
        picturebytes::AppendLittle16(m_placeable, quint16(value));
    picturebytes::AppendLittle16(m_placeable, quint16(unitsPerInch));
    picturebytes::AppendLittle32(m_placeable, 0);
    picturebytes::AppendLittle16(m_placeable, 0); // checksum, which readers do not rely on
    return *this;
}

WmfBuilder& WmfBuilder::record(quint16 function, const QList<quint16>& words)
{
    // The size counts the two words of the size field and the function word as well as the
    // parameters, so a record with two parameters is 5 words.
    const quint32 size = 3 + quint32(words.size());
    m_maxRecordWords = qMax(m_maxRecordWords, size);
    picturebytes::AppendLittle32(m_records, size);
    picturebytes::AppendLittle16(m_records, function);
    for (quint16 word : words)
        picturebytes::AppendLittle16(m_records, word);
    // Only these four functions create objects; select records and all others leave the count
    // alone.
    if (function == CreatePenIndirect || function == CreateBrushIndirect ||
        function == CreateFontIndirect || function == CreatePalette)
        ++m_objects;
    return *this;
}

WmfBuilder& WmfBuilder::raw(const QByteArray& bytes)
{
    // Raw bytes bypass the bookkeeping, so they neither raise the largest record size nor count as
    // objects.
    m_records.append(bytes);
    return *this;
}

WmfBuilder& WmfBuilder::window(QPoint origin, QSize extent)
{
    // Parameters go in reverse order, y before x and height before width, as the rectangles do.
    record(SetWindowOrg, {quint16(origin.y()), quint16(origin.x())});
    return record(SetWindowExt, {quint16(extent.height()), quint16(extent.width())});
}

QList<quint16> WmfBuilder::colourWords(QRgb colour)
{
    // The colour is packed with red lowest and blue highest, then split into low and high words:
    // red 0x12, green 0x34, blue 0x56 gives 0x563412, so the words are 0x3412 and 0x0056.
    const quint32 colourRef =
        quint32(qRed(colour)) | quint32(qGreen(colour)) << 8 | quint32(qBlue(colour)) << 16;
    return {quint16(colourRef & 0xFFFF), quint16(colourRef >> 16)};
}

WmfBuilder& WmfBuilder::pen(int style, int width, QRgb colour)
{
    // The new object's index is the count before the create record raises it, so the first object
    // created is selected as 0.
    const int object = m_objects;
    record(CreatePenIndirect,
           QList<quint16>{quint16(style), quint16(width), 0} + colourWords(colour));
    return record(SelectObject, {quint16(object)});
}

WmfBuilder& WmfBuilder::brush(int style, QRgb colour)
{
    const int object = m_objects;
    record(CreateBrushIndirect,
           QList<quint16>{quint16(style)} + colourWords(colour) + QList<quint16>{0});
    return record(SelectObject, {quint16(object)});
}

WmfBuilder& WmfBuilder::font(int height)
{
    const int object = m_objects;
    // height, width, escapement, orientation, weight, then flag bytes and
    // a face name of 32 bytes, left empty for the default face
    QList<quint16> words{quint16(height), 0, 0, 0, 400};
    // resize fills the 20 added words with zeros, which leaves the flag bytes and the face name
    // empty.
    words.resize(words.size() + 4 + 16);
    record(CreateFontIndirect, words);
    return record(SelectObject, {quint16(object)});
}

WmfBuilder& WmfBuilder::rectangle(QRect rect)
{
    return record(Rectangle, ReversedRect(rect));
}

WmfBuilder& WmfBuilder::ellipse(QRect rect)
{
    return record(Ellipse, ReversedRect(rect));
}

WmfBuilder& WmfBuilder::polyline(const QPolygon& points)
{
    QList<quint16> words{quint16(points.size())};
    for (const QPoint& point : points)
        words << quint16(point.x()) << quint16(point.y());
    return record(Polyline, words);
}

WmfBuilder& WmfBuilder::textOut(QPoint position, const QByteArray& text)
{
    QByteArray padded = text;
    // An odd-length text gets a zero byte so that it splits into whole words. The count word keeps
    // the unpadded length, so "abc" gives a count of 3 followed by two words.
    if (padded.size() % 2)
        padded.append('\0');
    QList<quint16> words{quint16(text.size())};
    for (qsizetype i = 0; i < padded.size(); i += 2)
        words << qFromLittleEndian<quint16>(padded.constData() + i);
    words << quint16(position.y()) << quint16(position.x());
    return record(TextOut, words);
}

namespace {

QByteArray DibHeader(QSize size, int bitCount, int coloursUsed)
{
    QByteArray dib;
    picturebytes::AppendLittle32(dib, 40);
    picturebytes::AppendLittle32(dib, quint32(size.width()));
    picturebytes::AppendLittle32(dib, quint32(size.height()));
    picturebytes::AppendLittle16(dib, 1);
    picturebytes::AppendLittle16(dib, quint16(bitCount));
    for (int field = 0; field < 4; ++field)
        picturebytes::AppendLittle32(dib, 0);
    picturebytes::AppendLittle32(dib, quint32(coloursUsed));
    picturebytes::AppendLittle32(dib, 0);
    return dib;
}

void AppendRow(QByteArray& dib, QByteArray row)
{
    // Rows are padded with zeros to a multiple of four bytes: a 3-pixel 24-bit row of 9 bytes
    // becomes 12.
    while (row.size() % 4)
        row.append('\0');
    dib.append(row);
}

} // namespace

WmfBuilder& WmfBuilder::bitmap(QRect target, const QList<QList<QRgb>>& rows, QRect source)
{
    // The width comes from the first row, so rows needs at least one row and every row is taken to
    // be that long.
    const QSize size(int(rows.first().size()), int(rows.size()));
    QByteArray dib = DibHeader(size, 24, 0);
    for (qsizetype row = rows.size() - 1; row >= 0; --row) { // stored bottom row first
        QByteArray line;
        // Each pixel is written as three bytes in the order blue, green, red.
        for (QRgb colour : rows.at(row))
            line.append(char(qBlue(colour)))
                .append(char(qGreen(colour)))
                .append(char(qRed(colour)));
        AppendRow(dib, line);
    }
    // An empty source stands for the whole bitmap, from (0, 0) at its own size.
    return stretchDib(target, source.isEmpty() ? QRect({}, size) : source, 0, dib);
}

WmfBuilder& WmfBuilder::palette(const QList<QRgb>& colours)
{
    const int object = m_objects;
    QList<quint16> words{0x0300, quint16(colours.size())};
    for (QRgb colour : colours)
        words << quint16(qRed(colour) | qGreen(colour) << 8) << quint16(qBlue(colour));
    record(CreatePalette, words);
    return record(SelectPalette, {quint16(object)});
}

WmfBuilder& WmfBuilder::paletteBitmap(QRect target, const QList<quint16>& table,
                                      const QList<QList<quint8>>& rows)
{
    const QSize size(int(rows.first().size()), int(rows.size()));
    QByteArray dib = DibHeader(size, 8, int(table.size()));
    // The colour table holds 16-bit palette indexes instead of colours, which is what colour use 1
    // tells the reader.
    for (quint16 index : table)
        picturebytes::AppendLittle16(dib, index);
    for (qsizetype row = rows.size() - 1; row >= 0; --row)
        AppendRow(dib, QByteArray(reinterpret_cast<const char*>(rows.at(row).constData()),
                                  rows.at(row).size()));
    constexpr int ColoursFromPalette = 1;
    return stretchDib(target, QRect({}, size), ColoursFromPalette, dib);
}

WmfBuilder& WmfBuilder::stretchDib(QRect target, QRect source, int colourUse, const QByteArray& dib)
{
    constexpr quint32 SourceCopy = 0x00CC0020;
    // The raster operation goes low word first. Colour use follows, then the source and the
    // target, each as height, width, top, left.
    QList<quint16> words{
        quint16(SourceCopy & 0xFFFF), quint16(SourceCopy >> 16), quint16(colourUse),
        quint16(source.height()),     quint16(source.width()),   quint16(source.top()),
        quint16(source.left()),       quint16(target.height()),  quint16(target.width()),
        quint16(target.top()),        quint16(target.left())};
    // The DIB is padded to an even length and appended as words after the eleven parameter words.
    QByteArray padded = dib;
    if (padded.size() % 2)
        padded.append('\0');
    for (qsizetype i = 0; i < padded.size(); i += 2)
        words << qFromLittleEndian<quint16>(padded.constData() + i);
    return record(StretchDibits, words);
}

QByteArray WmfBuilder::bytes(qint64 maxRecordWords) const
{
    QByteArray records = m_records;
    // The end record is a bare 3-word record with function 0. It is added to a copy, so bytes()
    // can be called more than once; m_maxRecordWords starts at 3 to cover it.
    picturebytes::AppendLittle32(records, 3); // end of file
    picturebytes::AppendLittle16(records, 0);
    QByteArray header;
    picturebytes::AppendLittle16(header, 1); // in memory
    picturebytes::AppendLittle16(header, 9);
    picturebytes::AppendLittle16(header, 0x0300);
    // The file size in words counts the 18-byte header and every record, but not the placeable
    // header: with only the end record, (18 + 6) / 2 = 12.
    picturebytes::AppendLittle32(header, quint32((18 + records.size()) / 2));
    picturebytes::AppendLittle16(header, quint16(m_objects));
    // The default of -1 uses the true largest record; a test may pass another value to write a
    // header that disagrees with the records.
    picturebytes::AppendLittle32(header,
                                 quint32(maxRecordWords >= 0 ? maxRecordWords : m_maxRecordWords));
    picturebytes::AppendLittle16(header, 0);
    // The placeable header is empty unless placeable() was called.
    return m_placeable + header + records;
}
