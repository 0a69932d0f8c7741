#pragma once

#include "formats/wmf/wmf_parser.h"

#include <QImageIOHandler>
#include <optional>

namespace platform::wmf {

// Reads Windows metafiles for QImageReader: the picture is drawn at the
// metafile's own size, or at the scaled size the reader asks for.
class WmfHandler : public QImageIOHandler
{
public:
    bool canRead() const override;
    bool read(QImage* image) override;
    QVariant option(ImageOption option) const override;
    void setOption(ImageOption option, const QVariant& value) override;
    bool supportsOption(ImageOption option) const override;

    // Whether the device's next bytes begin a metafile; reads nothing.
    static bool canRead(QIODevice* device);

    // Larger files are refused unread: clip art is a few megabytes at most.
    static constexpr qint64 MaxFileBytes = qint64(64) * 1024 * 1024;

private:
    const ParseResult& parsed() const;

    mutable std::optional<ParseResult> m_parsed; // read on first need
    QSize m_scaledSize;
};

} // namespace platform::wmf
