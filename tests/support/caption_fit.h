#pragma once

#include <QStringList>

class QWidget;

// The captions of a window's controls (buttons, check boxes, option
// buttons, labels and frames) that are wider than the room their control
// draws them in, each as "name: caption needs N pixels, has M".
QStringList CaptionsThatDoNotFit(const QWidget* window);
