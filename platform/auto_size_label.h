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
    void setText(const QString& text);

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

} // namespace platform
