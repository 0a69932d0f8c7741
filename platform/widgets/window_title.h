#pragma once

#include <QString>

namespace platform {

// A window title that shows exactly this text. Qt reads "[*]" in a title as
// the place of the window's modified mark and shows a doubled "[*][*]" as
// one "[*]", so a file name in a title has each of its "[*]" doubled.
QString LiteralWindowTitle(const QString& text);

} // namespace platform
