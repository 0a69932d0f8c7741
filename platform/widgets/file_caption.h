#pragma once

#include "platform/files/file_name.h"

#include <QLabel>

// Labels whose caption names a file ("[3] tree.jpg"). The label shows the
// name with replacement characters where it is not text, and keeps the
// caption as it was made, so that the file is found again from what the label
// shows: never by turning the shown text back into bytes, which could name
// another file.
namespace platform {

inline constexpr char kFileCaptionProperty[] = "fileCaption";

// Label is QLabel or a subclass with its own setText.
template <typename Label> void ShowFileCaption(Label* label, const QString& caption)
{
    label->setText(ShownFileName(caption));
    label->setProperty(kFileCaptionProperty, caption);
}

// The caption the label shows, with the file's name as kept; the shown text
// itself when it was not set by ShowFileCaption.
QString FileCaption(const QLabel* label);

} // namespace platform
