/*
 * Paints the label's text shortened to the width it has, with "…" at its end; a text that fits is
 * left to QLabel's own painting.
 */
#include "platform/widgets/elided_label.h"

#include <QPainter>
#include <QStyle>

namespace platform {

ElidedLabel::ElidedLabel(QWidget* parent) : QLabel(parent)
{
    // File names are shown as they are, never read as markup.
    setTextFormat(Qt::PlainText);
}

void ElidedLabel::paintEvent(QPaintEvent* event)
{
    const QRect room = contentsRect();
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, room.width());
    if (shown == text()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    // Alignment is mirrored for right-to-left layouts, as QLabel itself would draw it.
    const auto flags = static_cast<int>(QStyle::visualAlignment(layoutDirection(), alignment()));
    style()->drawItemText(&painter, room, flags, palette(), isEnabled(), shown, foregroundRole());
}

} // namespace platform
