#include "platform/auto_size_label.h"

#include <QMouseEvent>

namespace platform {

AutoSizeLabel::AutoSizeLabel(QWidget* parent) : QLabel(parent) {}

void AutoSizeLabel::setText(const QString& text)
{
    QLabel::setText(text);
    adjustSize();
}

void AutoSizeLabel::mousePressEvent(QMouseEvent* event) { event->accept(); }

} // namespace platform
