#include "preview/preview.h"

#include "app/module1.h"
#include "platform/widgets/auto_size_label.h"
#include "platform/widgets/image_control.h"
#include "platform/pictures/screen_capture.h"

namespace preview {

void Preview::KopieSetzen(int index)
{
    platform::ImageControl* tile = ImageObj[index];
    // Picture1 marks the capture rectangle: the tile's picture without its
    // frame. It is laid over the tile's own pixels, as rounding a position in
    // twips by itself can land a pixel off the tile (a tile left edge at 7.5
    // twips is pixel 0, 22.5 twips is pixel 2).
    Picture1->setGeometry(tile->pictureRect().translated(tile->pos()));
    // A caption pulled up over its tile in the bottom row is no part of the
    // picture: the next caption there would be drawn over a captured one.
    QLabel* caption = lbl[index];
    const bool captionShown = caption->isVisible();
    caption->hide();
    // The tile keeps its stretch: the snapshot has exactly the size of the
    // pixels the tile draws its picture into, so the tile looks the same.
    setTilePicture(
        index, platform::SnapshotWindowArea(Picture1, 0, 0, Picture1->width(), Picture1->height()),
        TileContent::Snapshot);
    caption->setVisible(captionShown);
}

void Preview::setTilePicture(int index, const platform::Picture& picture, TileContent content)
{
    ImageObj[index]->setPicture(picture);
    m_state.TileState[index] = content;
}

} // namespace preview
