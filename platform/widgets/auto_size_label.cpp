#include "platform/widgets/auto_size_label.h"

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
    fitToText();
}

void AutoSizeLabel::paintEvent(QPaintEvent* event)
{
    // Every text change repaints the label, however the text was set. The
    // geometry is left alone while painting; the fit follows the paint.
    if (text() != m_fittedText)
        QMetaObject::invokeMethod(this, &AutoSizeLabel::fitToText, Qt::QueuedConnection);
    QLabel::paintEvent(event);
}

void AutoSizeLabel::fitToText()
{
    m_fittedText = text();
    adjustSize();
}

void AutoSizeLabel::mousePressEvent(QMouseEvent* event) { event->accept(); }

} // namespace platform
