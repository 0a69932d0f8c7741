#include "preview/preview.h"

#include "app/form1.h"
#include "app/module1.h"
#include "platform/pictures/picture_loader.h"
#include "platform/widgets/auto_size_label.h"
#include "platform/widgets/file_caption.h"
#include "platform/widgets/image_control.h"
#include "platform/widgets/message_box.h"

namespace preview {
namespace {

// A tile holds its picture whole unless the slide show decoded it at the
// smaller size the tile shows; the zoom window needs every pixel.
bool holdsWholePicture(const platform::Picture& picture)
{
    return !picture.isNull() && picture.image().size() == picture.ownSize();
}

} // namespace

void Preview::VergroesserungsFormLaden(int index)
{
    if (index < 0 || index >= kTiles)
        return;
    // Opened again while open (the main window was brought to the front):
    // close first, so that its pause ends before the new one begins.
    if (m_windows->zoomWindowOpen())
        m_windows->closeZoomWindow();

    const platform::Picture& tilePicture = ImageObj[index]->picture();
    if (m_state.TileState[index] == TileContent::Loaded && holdsWholePicture(tilePicture)) {
        pauseShow(); // while the window is open
        m_windows->openZoomWindow(tilePicture);
        return;
    }
    // A snapshot, or a tile never filled: the picture is read again from its
    // file, named relative to the current folder.
    const QString name = FileNameFromCaption(platform::FileCaption(lbl[index]));
    if (name.isEmpty())
        return;
    pauseShow();
    const platform::LoadResult loaded = platform::LoadPicture(name);
    if (!loaded.ok()) {
        // The file went away or changed since it was listed.
        platform::ShowMessage(platform::ShownFileName(name) + QStringLiteral(" error"));
        resumeShow();
        return;
    }
    m_windows->openZoomWindow(loaded.picture);
}

void Preview::AbfrageFormLaden(int index)
{
    pauseShow(); // while the window is open
    m_state.ActionFileName = platform::FileCaption(lbl[index]);
    // The disabled main window is what keeps the user in the action window.
    m_form.setEnabled(false);
    m_windows->openActionWindow();
}

} // namespace preview
