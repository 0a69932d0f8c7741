#include "app/form1.h"
#include "app/program.h"
#include "platform/auto_size_label.h"
#include "platform/image_control.h"
#include "platform/screen_capture.h"
#include "platform/units.h"

#include <QCheckBox>

void Form1::KopieSetzen(int index)
{
    platform::ImageControl* tile = ImageObj[index];
    // Insets in twips: with frames the snapshot leaves out the tile's
    // border; without, it reaches one twip further to each side
    // horizontally, which is less than a pixel.
    const bool framed = chkBilderrahmen->isChecked();
    constexpr int frame = platform::ImageControl::kFrameWidth;
    const int dx = framed ? int(platform::RoundHalfEven(frame * platform::TwipsPerPixelX())) : -1;
    const int dy = framed ? int(platform::RoundHalfEven(frame * platform::TwipsPerPixelY())) : 0;
    // Picture1 marks the capture rectangle. It is laid over the tile's own
    // pixels, as rounding the inset position by itself can land a pixel off
    // the tile (a tile left edge at 7.5 twips is pixel 0, 22.5 twips is pixel 2).
    const int insetX = platform::TwipsToPixelsX(dx);
    const int insetY = platform::TwipsToPixelsY(dy);
    Picture1->setGeometry(tile->geometry().adjusted(insetX, insetY, -insetX, -insetY));
    // A caption pulled up over its tile in the bottom row is no part of the
    // picture: the next caption there would be drawn over a captured one.
    QLabel* caption = lbl[index];
    const bool captionShown = caption->isVisible();
    caption->hide();
    // The tile keeps its stretch: the snapshot has exactly the size of the
    // pixels the tile draws its picture into, so the tile looks the same.
    tile->setPicture(
        platform::SnapshotWindowArea(Picture1, 0, 0, Picture1->width(), Picture1->height()));
    caption->setVisible(captionShown);
    m_program.module1.TileState[index] = 2;
}
