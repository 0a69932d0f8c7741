#include "platform/widgets/auto_size_label.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QtMath>
#include <algorithm>

namespace platform {

AutoSizeLabel::AutoSizeLabel(QWidget* parent) : ElidedLabel(parent)
{
    keepDescendersClear();
}

void AutoSizeLabel::setText(const QString& text)
{
    QLabel::setText(text);
    fitToText();
}

QSize AutoSizeLabel::sizeHint() const
{
    QSize hint = ElidedLabel::sizeHint();
    if (const QWidget* window = parentWidget())
        hint.setWidth(std::min(hint.width(), window->width()));
    return hint;
}

void AutoSizeLabel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange)
        keepDescendersClear(); // before the caller fits the label to the new font
    ElidedLabel::changeEvent(event);
}

void AutoSizeLabel::keepDescendersClear()
{
    // The line's rounded descent can fall short of how deep the descenders
    // really reach; the margin below the text takes that part and one row.
    const int shortfall = qCeil(QFontMetricsF(font()).descent()) - fontMetrics().descent();
    setContentsMargins(0, 0, 0, std::max(0, shortfall) + 1);
}

void AutoSizeLabel::paintEvent(QPaintEvent* event)
{
    // Every text change repaints the label, however the text was set. The
    // geometry is left alone while painting; the fit follows the paint.
    if (text() != m_fittedText)
        QMetaObject::invokeMethod(this, &AutoSizeLabel::fitToText, Qt::QueuedConnection);
    ElidedLabel::paintEvent(event);
}

void AutoSizeLabel::fitToText()
{
    m_fittedText = text();
    adjustSize();
}

void AutoSizeLabel::mousePressEvent(QMouseEvent* event) { event->accept(); }

} // namespace platform
