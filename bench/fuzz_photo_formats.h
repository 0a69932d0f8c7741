#pragma once

#include <QByteArray>

class QImageIOHandler;

// Feeds the bytes to one of the photo readers as QImageReader would: its
// content check, the size from the header, then a decode at a small scaled
// size and, for small pictures, at the own size.
void FuzzPhotoReader(QImageIOHandler& handler, const QByteArray& bytes);
