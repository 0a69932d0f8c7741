/*
 * Decodes and encodes data: URLs for embedded images. DecodeDataUrl splits the text at its first
 * comma into a header and a payload, strips a trailing ";base64" to choose the decoding, and keeps
 * only media-type characters from the header; encoding always writes base64.
 */
#include "formats/svg/data_url.h"

#include <QString>

namespace platform::svg {

namespace {

// Only the characters of a media type and its parameters are kept.
bool IsMediaTypeCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           QByteArrayView("+-./;=_").contains(c);
}

} // namespace

std::optional<DataUrl> DecodeDataUrl(QStringView url)
{
    url = url.trimmed();
    const QLatin1StringView scheme("data:");
    if (!url.startsWith(scheme, Qt::CaseInsensitive))
        return std::nullopt;
    const qsizetype comma = url.indexOf(u',');
    if (comma < 0)
        return std::nullopt;
    QStringView header = url.sliced(scheme.size(), comma - scheme.size());
    const QLatin1StringView base64(";base64");
    // In "data:image/png;base64,iVBO" the header "image/png;base64" ends in the marker, leaving
    // "image/png" as the media type.
    const bool isBase64 = header.endsWith(base64, Qt::CaseInsensitive);
    if (isBase64)
        header.chop(base64.size());
    DataUrl decoded;
    for (QChar c : header)
        if (c.unicode() < 0x80 && IsMediaTypeCharacter(char(c.unicode())))
            decoded.mediaType += char(c.unicode());
    const QByteArray payload = url.sliced(comma + 1).toUtf8();
    // Without the marker the payload is percent-decoded, so "a%20b" gives "a b".
    decoded.content =
        isBase64 ? QByteArray::fromBase64(payload) : QByteArray::fromPercentEncoding(payload);
    return decoded;
}

QString EncodeDataUrl(const DataUrl& url)
{
    return QLatin1StringView("data:") + QLatin1StringView(url.mediaType) +
           QLatin1StringView(";base64,") + QLatin1StringView(url.content.toBase64());
}

} // namespace platform::svg
