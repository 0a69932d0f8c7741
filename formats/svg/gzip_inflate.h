#pragma once

#include <QByteArray>
#include <optional>

namespace platform::svg {

bool IsGzip(QByteArrayView bytes);

// The content of gzip-compressed bytes; nothing when they are damaged or
// would inflate to more than maxBytes.
std::optional<QByteArray> Gunzip(QByteArrayView bytes, qint64 maxBytes);

} // namespace platform::svg
