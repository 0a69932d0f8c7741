#pragma once

#include <QByteArray>
#include <QStringView>
#include <optional>

namespace platform::svg {

// The content of a data: URL, the one kind of link an embedded image may have.
struct DataUrl
{
    QByteArray mediaType;
    QByteArray content;
};

// The content of a data: URL in base64 or percent encoding; nothing for any
// other link.
std::optional<DataUrl> DecodeDataUrl(QStringView url);

// Always in base64, so that any reader decodes exactly the content checked.
QString EncodeDataUrl(const DataUrl& url);

} // namespace platform::svg
