/*
 * Recovers the kept caption while the label still shows what ShowFileCaption set.
 */
#include "platform/widgets/file_caption.h"

namespace platform {

QString FileCaption(const QLabel* label)
{
    const QString caption = label->property(kFileCaptionProperty).toString();
    return ShownFileName(caption) == label->text() ? caption : label->text();
}

} // namespace platform
