#pragma once

#include <QLabel>

namespace platform {

// A label that shows its text as plain text, sizes itself to it whenever the
// text changes, and keeps mouse presses to itself rather than passing them to
// the window beneath.
class AutoSizeLabel : public QLabel
{
    Q_OBJECT
public:
    explicit AutoSizeLabel(QWidget* parent = nullptr);

    // Sets the text and fits the label to it at once, for callers that place
    // the label by its new size. QLabel::setText is not virtual, so a text set
    // through a QLabel pointer bypasses this; the label then fits itself
    // right after it next paints.
    void setText(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void fitToText();

    QString m_fittedText;
};

} // namespace platform
