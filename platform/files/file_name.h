#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// File names are bytes, not always text. The program keeps each one in a
// QString that gives the bytes back exactly: valid UTF-8 decodes as usual and
// every other byte b becomes the lone surrogate U+DC00 + b, which no decoded
// text holds. Such a name is shown with a replacement character per byte.
namespace platform {

QString FileNameFromBytes(QByteArrayView bytes);
// Appends FileNameFromBytes(bytes) to text, without a string of its own.
void AppendFileName(QString& text, QByteArrayView bytes);
QByteArray FileNameBytes(QStringView name);

// The name as the user sees it: the bytes that are no text as U+FFFD.
QString ShownFileName(QStringView name);

} // namespace platform
