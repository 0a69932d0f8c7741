/*
 * The key and mouse descriptions the help window lists, one string per line; Form4::Load appends
 * each list to its own text box with a line break after every entry.
 */
#pragma once

#include <QStringList>

// The help window's texts, one entry per line. Every line begins with a blank.
namespace help {

// Text of the General box: how the preview and zoom windows are reached, and what Esc does.
inline const QStringList kGeneralLines = {
    QStringLiteral(" After pushing the launch button the preview window appears."),
    QStringLiteral(" That window shows pictures from the file list."),
    QStringLiteral(" Pictures from the preview window can be shown separately"),
    QStringLiteral(" in the zoom window."),
    QStringLiteral(" <Esc> go back, go back and leave the program"),
};

// Mouse buttons and keys of the preview window, shown under its heading.
inline const QStringList kPreviewLines = {
    QStringLiteral(" <left mouse button> take the picture into the zoom window"),
    QStringLiteral(" <right mouse button> menu"),
    QStringLiteral(" <Enter> last loaded picture into the zoom window"),
    QStringLiteral(" <Page Up> load the previous picture immediately"),
    QStringLiteral(" <Page Down> load the next picture immediately"),
    QStringLiteral(" <Pos1> or <S> stop the time control"),
    QStringLiteral(" <End> or <Q> activate the time control"),
    QStringLiteral(" <Space> switch between fullscreen/normal"),
};

// Mouse buttons and keys of the zoom window, shown in the last box.
inline const QStringList kZoomLines = {
    QStringLiteral(" <left mouse button> back to the preview window"),
    QStringLiteral(" <right mouse button> or <arrow keys> moves the picture"),
    QStringLiteral(" <Enter> back to the preview window"),
    QStringLiteral(" <+> increase picture's size"),
    QStringLiteral(" <-> decrease picture's size"),
};

} // namespace help
