#include "app/form1.h"
#include "app/module1.h"
#include "platform/widgets/auto_size_label.h"
#include "platform/widgets/file_caption.h"
#include "platform/widgets/image_control.h"
#include "platform/widgets/message_box.h"
#include "platform/pictures/picture_loader.h"
#include "zoom/form2.h"

namespace {

// A tile holds its picture whole unless the slide show decoded it at the
// smaller size the tile shows; the zoom window needs every pixel.
bool holdsWholePicture(const platform::Picture& picture)
{
    return !picture.isNull() && picture.image().size() == picture.ownSize();
}

} // namespace

void Form1::VergroesserungsFormLaden(int index)
{
    if (index < 0 || index >= kTiles)
        return;
    Form2& zoomWindow = *m_zoomWindow;
    // Opened again while open (the main window was brought to the front):
    // close first, so that its pause ends before the new one begins.
    if (zoomWindow.isLoaded())
        zoomWindow.ZurueckZuForm1();

    const platform::Picture& tilePicture = ImageObj[index]->picture();
    if (m_state.TileState[index] == 1 && holdsWholePicture(tilePicture)) {
        PauseTimeControl(); // while the window is open
        zoomWindow.Load(tilePicture);
        return;
    }
    // A snapshot, or a tile never filled: the picture is read again from its
    // file, named relative to the current folder.
    const QString name = FileNameFromCaption(platform::FileCaption(lbl[index]));
    if (name.isEmpty())
        return;
    PauseTimeControl();
    const platform::LoadResult loaded = platform::LoadPicture(name);
    if (!loaded.ok()) {
        // The file went away or changed since it was listed.
        platform::ShowMessage(platform::ShownFileName(name) + QStringLiteral(" error"));
        ResumeTimeControl();
        return;
    }
    zoomWindow.Load(loaded.picture);
}
