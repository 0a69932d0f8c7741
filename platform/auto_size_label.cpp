#include "platform/auto_size_label.h"

#include <QMouseEvent>

namespace platform {

AutoSizeLabel::AutoSizeLabel(QWidget* parent) : QLabel(parent)
{
    // File names are shown as they are, never read as markup.
    setTextFormat(Qt::PlainText);
}

void AutoSizeLabel::setText(const QString& text)
{
    QLabel::setText(text);
    adjustSize();
}

void AutoSizeLabel::mousePressEvent(QMouseEvent* event) { event->accept(); }

} // namespace platform
