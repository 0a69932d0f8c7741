#pragma once

#include <QLabel>

namespace platform {

// A label of one line of plain text that never cuts its text off: a text
// wider than the label is shown shortened with "…" at its end, as the file
// list shortens long names. text() stays the whole text.
class ElidedLabel : public QLabel
{
    Q_OBJECT
public:
    explicit ElidedLabel(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace platform
