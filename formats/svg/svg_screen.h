#pragma once

#include <QByteArray>
#include <QString>

namespace platform::svg {

struct Screened
{
    QByteArray document; // plain SVG, UTF-8
    QString error;       // why the drawing was refused
    bool ok() const { return error.isEmpty(); }
};

// Larger drawings are refused, compressed or not.
inline constexpr qint64 MaxDocumentBytes = qint64(32) * 1024 * 1024;
// Elements of a drawing and the drawings embedded in it, together.
inline constexpr int MaxElements = 200'000;
// Drawings embedded in drawings deeper than this are left out.
inline constexpr int MaxNesting = 4;

// A drawing (SVG, plain or gzip-compressed) rewritten so that it shows its
// own content only: links, style sheets and embedded images that reach
// outside it are dropped, embedded drawings are screened the same way, and
// the document type with its entities is gone. Drawings that would take
// more than the limits above, or than MaxDepth and MaxDrawnElements, to
// parse or draw are refused.
Screened ScreenSvg(QByteArrayView bytes);

} // namespace platform::svg
