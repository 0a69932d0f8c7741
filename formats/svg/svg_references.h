#pragma once

#include "formats/svg/svg_tree.h"

#include <QString>
#include <QStringView>

namespace platform::svg {

// Whether an attribute is a link (href, in any namespace or none).
bool IsLinkAttribute(QStringView qualifiedName);

// Whether a link names an element of the drawing itself ("#id").
bool IsLocalLink(QStringView link);

// Whether style text (a style sheet, a style attribute or any attribute a
// renderer may read as style) can reach outside the drawing: an import, a
// url() of anything but an element of the drawing, or an escape that could
// spell either.
bool StyleReachesOutside(QStringView css);

// Elements drawn at most, counting an element once for every local link that
// draws it again: beyond this a few lines of links would draw for ever.
inline constexpr qint64 MaxDrawnElements = 500'000;

// Follows the local links of the elements not dropped: why the drawing is
// refused (a link cycle, nesting through links deeper than MaxDepth, more
// than MaxDrawnElements drawn), or empty when it may be drawn.
QString CheckLinks(const Tree& tree);

} // namespace platform::svg
