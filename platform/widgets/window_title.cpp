/*
 * Escapes a title so Qt shows it verbatim: a[*]b becomes a[*][*]b.
 */
#include "platform/widgets/window_title.h"

namespace platform {

QString LiteralWindowTitle(const QString& text)
{
    const QString placeholder = QStringLiteral("[*]");
    return QString(text).replace(placeholder, placeholder + placeholder);
}

} // namespace platform
