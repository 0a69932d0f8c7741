#pragma once

#include <QByteArray>
#include <QList>
#include <QRect>
#include <QRgb>
#include <optional>

// Writes GIF files block by block, for the tests: a logical screen, then
// frames of colour indices, compressed by a real LZW encoder so that the
// code table grows, widens and is cleared as in files from the wild.
class GifBuilder
{
public:
    // The header, with a global colour table when colours is not empty.
    explicit GifBuilder(QSize screen, const QList<QRgb>& colours = {}, int backgroundIndex = 0);

    struct Frame
    {
        QRect rect;                          // on the screen
        QList<uchar> indices;                // rect's pixels, row by row
        QList<QRgb> localColours;            // the frame's own table, when not empty
        std::optional<int> transparentIndex; // given by a graphic control before it
        bool interlaced = false;
    };
    GifBuilder& frame(const Frame& frame);
    GifBuilder& comment(const QByteArray& text);
    // A frame whose compressed data is given, for data the encoder would
    // never write; it is split into sub-blocks.
    GifBuilder& frameWithData(const QRect& rect, int minimumCodeSize, const QByteArray& data);
    QByteArray bytes() const;

    // The compressed indices: the minimum code size byte, then sub-blocks.
    static QByteArray Lzw(const QList<uchar>& indices, int minimumCodeSize);
    // Colour tables hold a power of two of entries, at least two.
    static int TableBits(qsizetype colours);

private:
    void descriptor(const QRect& rect, quint8 flags);

    QByteArray m_bytes;
};
