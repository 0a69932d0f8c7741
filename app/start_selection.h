#pragma once

#include <QString>

class Form1;

// Starting with a picture or a folder named on the command line, as a file
// manager's "Open with" does: the viewer lists that folder and begins its
// show with that picture, in the settings view as at any start.
namespace app {

// Makes the folder of path (a file name as platform/file_name keeps names,
// relative to the current folder) the current folder: the folder itself, or
// the one a file lies in (a link's own, not its target's). Returns the bare
// name of the file to begin with; empty for a folder, which begins with its
// first file. A path that is neither a regular file nor a folder, nor a link
// to one, changes nothing and returns an empty name.
QString EnterStartPath(const QString& path);

// The folder EnterStartPath(path) enters, "." for the current one, found
// without entering it: the start reads it ahead while Qt starts.
QString StartFolder(const QString& path);

// Selects fileName in the main window's file list as the picture the show
// begins with. When the pattern in the pattern box does not match the name,
// the box and the list change to "*.*", so that the file is listed. A name
// that is not listed all the same (a hidden file, or one gone meanwhile)
// leaves the list's first file selected; an empty name changes nothing.
void SelectStartFile(Form1& form, const QString& fileName);

} // namespace app
