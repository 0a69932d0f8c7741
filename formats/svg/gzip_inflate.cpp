/*
 * Recognises and inflates gzip data with zlib, growing the output 64 KiB at a time and refusing it
 * once it passes the limit.
 */
#include "formats/svg/gzip_inflate.h"

#include <limits>
#include <zlib.h>

namespace platform::svg {

bool IsGzip(QByteArrayView bytes)
{
    return bytes.startsWith("\x1f\x8b");
}

std::optional<QByteArray> Gunzip(QByteArrayView bytes, qint64 maxBytes)
{
    z_stream stream{};
    // Adding 16 to the window bits makes zlib expect a gzip header and trailer rather than a zlib
    // one.
    constexpr int GzipWindowBits = 16 + MAX_WBITS;
    if (inflateInit2(&stream, GzipWindowBits) != Z_OK)
        return std::nullopt;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = uInt(qMin<qsizetype>(bytes.size(), std::numeric_limits<uInt>::max()));
    QByteArray inflated;
    constexpr qsizetype Chunk = qsizetype{64} * 1024;
    int status = Z_OK;
    while (status == Z_OK) {
        // Checked before each chunk, so output may pass maxBytes by up to one chunk before the
        // loop stops and the result is refused below.
        if (inflated.size() > maxBytes)
            break;
        const qsizetype done = inflated.size();
        inflated.resize(done + Chunk);
        stream.next_out = reinterpret_cast<Bytef*>(inflated.data() + done);
        stream.avail_out = uInt(Chunk);
        status = inflate(&stream, Z_NO_FLUSH);
        inflated.resize(done + Chunk - qsizetype(stream.avail_out));
    }
    inflateEnd(&stream);
    if (status != Z_STREAM_END || inflated.size() > maxBytes)
        return std::nullopt;
    return inflated;
}

} // namespace platform::svg
