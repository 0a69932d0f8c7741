#pragma once

class QImage;

// The system clipboard.
namespace platform {

void ClearClipboard();

// Puts a picture on the clipboard, offered as PNG (image/png) among the
// clipboard's own image types, so that other programs can paste it.
void PutPictureOnClipboard(const QImage& image);

} // namespace platform
