#pragma once

#include "platform/widgets/elided_label.h"

namespace platform {

// A label that shows its text as plain text, sizes itself to it whenever the
// text changes, and keeps mouse presses to itself rather than passing them to
// the window beneath. Its height holds the whole line of its font, the
// descenders' full depth included, and one row below them: set on the
// window's bottom edge, where the window's frame line or the screen's edge
// runs, its descenders stay clear of it. It grows no wider than the window
// it lies in, and shortens a longer text with "…".
class AutoSizeLabel : public ElidedLabel
{
    Q_OBJECT
public:
    explicit AutoSizeLabel(QWidget* parent = nullptr);

    // Sets the text and fits the label to it at once, for callers that place
    // the label by its new size. QLabel::setText is not virtual, so a text set
    // through a QLabel pointer bypasses this; the label then fits itself
    // right after it next paints.
    void setText(const QString& text);

    QSize sizeHint() const override;

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void fitToText();
    void keepDescendersClear();

    QString m_fittedText;
};

} // namespace platform
