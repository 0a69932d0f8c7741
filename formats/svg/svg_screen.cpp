#include "formats/svg/svg_screen.h"

#include "formats/svg/data_url.h"
#include "formats/svg/gzip_inflate.h"
#include "formats/svg/svg_references.h"
#include "formats/svg/svg_tree.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>

namespace platform::svg {

namespace {

Screened Screen(QByteArrayView bytes, Budget& budget, int nesting);

// Whether the picture reader would take these bytes for a drawing, as it
// does when the renderer loads an embedded image.
bool IsDrawing(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    const QByteArray format = QImageReader(&buffer).format();
    return format == "svg" || format == "svgz";
}

// The link an image keeps: a data: URL, re-encoded, with an embedded drawing
// screened in turn; empty when the image must go without its link. Newer
// renderers take the text of a link whose image does not decode for a file
// name, so such a link goes too.
QString ScreenImageLink(QStringView link, Budget& budget, int nesting)
{
    std::optional<DataUrl> data = DecodeDataUrl(link);
    if (!data)
        return {};
    if (IsDrawing(data->content)) {
        if (nesting >= MaxNesting)
            return {};
        const Screened inner = Screen(data->content, budget, nesting + 1);
        if (!inner.ok())
            return {};
        *data = {"image/svg+xml", inner.document};
    }
    if (QImage::fromData(data->content).isNull())
        return {};
    return EncodeDataUrl(*data);
}

// A style sheet is taken as a whole: its text may not be split by elements.
bool IsStyleSheetReachingOutside(const Tree& tree, int index)
{
    for (int child : tree.nodes.at(index).children)
        if (tree.isElement(child) || StyleReachesOutside(tree.nodes.at(child).text))
            return true;
    return false;
}

void ScreenElement(Tree& tree, int index, Budget& budget, int nesting)
{
    if (tree.localName(index) == u"style" && IsStyleSheetReachingOutside(tree, index)) {
        tree.nodes[index].dropped = true;
        return;
    }
    const bool isImage = tree.localName(index) == u"image";
    QXmlStreamAttributes kept;
    for (const QXmlStreamAttribute& attribute : tree.nodes.at(index).attributes) {
        const QString name = attribute.qualifiedName().toString();
        if (!IsLinkAttribute(name)) {
            if (!StyleReachesOutside(attribute.value()))
                kept.append(attribute);
        } else if (isImage) {
            const QString link = ScreenImageLink(attribute.value(), budget, nesting);
            if (!link.isEmpty())
                kept.append(name, link);
        } else if (IsLocalLink(attribute.value())) {
            kept.append(attribute);
        }
    }
    tree.nodes[index].attributes = kept;
}

Screened Screen(QByteArrayView bytes, Budget& budget, int nesting)
{
    QByteArray plain;
    if (IsGzip(bytes)) {
        const std::optional<QByteArray> inflated = Gunzip(bytes, budget.characters);
        if (!inflated)
            return {{}, QStringLiteral("The compressed drawing is damaged or too large")};
        budget.characters -= inflated->size();
        plain = *inflated;
    } else {
        plain = bytes.toByteArray();
    }
    Tree tree = ParseTree(plain, budget);
    if (!tree.ok())
        return {{}, tree.error};
    for (int index = 0; index < tree.nodes.size(); ++index)
        if (tree.isElement(index))
            ScreenElement(tree, index, budget, nesting);
    const QString refused = CheckLinks(tree);
    if (!refused.isEmpty())
        return {{}, refused};
    return {WriteTree(tree), {}};
}

} // namespace

Screened ScreenSvg(QByteArrayView bytes)
{
    if (bytes.size() > MaxDocumentBytes)
        return {{}, QStringLiteral("The drawing is too large")};
    Budget budget{MaxDocumentBytes, MaxElements};
    return Screen(bytes, budget, 0);
}

} // namespace platform::svg
