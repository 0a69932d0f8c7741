#pragma once

#include <QGroupBox>

namespace platform {

// A frame around a group of option buttons, drawn as a classic desktop
// frame: an etched border whose top line runs through the middle of the
// caption, so that the controls inside keep clear of it.
class FrameBox : public QGroupBox
{
    Q_OBJECT
public:
    explicit FrameBox(const QString& title, QWidget* parent = nullptr);

    // Where the caption is drawn, in the frame's pixels.
    QRect captionRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace platform
