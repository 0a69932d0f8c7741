#pragma once

#include <QString>
#include <array>

// The program's title: the main window's caption and the title of its questions.
inline const QString kProgramTitle = QStringLiteral("ORBEL Picture Viewer");

// What a tile holds: nothing yet, the picture loaded from its file, or a
// snapshot of its own screen pixels. The values are those the viewing state
// has always kept.
enum class TileContent
{
    Empty = 0,
    Loaded = 1,
    Snapshot = 2,
};

// The viewing state that all windows share. Everything starts zero, false
// or empty.
struct Module1
{
    QString CurrentFileName;  // bare name of the picture the slide show loads or loaded last
    int TimeControlOn = 0;    // 1 while automatic advance is wanted
    int SavedTimeControl = 0; // TimeControlOn before the latest stop or start request
    QString ActionFileName;   // tile caption handed to the action window
    QString PicturePath;      // file list folder at the last launch, ending in a separator
    QString PictureDrive;     // drive (mount root) of the file list at the last launch
    std::array<TileContent, 64> TileState{}; // per tile
    QString CopyTargetDir; // folder of the last copy target, ending in a separator
};

// The tile caption "[n] name", n being the 1-based position of the file
// in the file list (listIndex is 0-based).
QString TileCaption(int listIndex, const QString& fileName);

// The file name in a tile caption "[n] name": everything after the first
// "] ", or the empty text when there is none.
QString FileNameFromCaption(const QString& caption);

// The path up to and including its last folder separator, or the empty text.
QString FolderFromPath(const QString& path);

// The time-control interval for the interval box's text, in milliseconds:
// seconds x 1000, at least 300, at most 65000. capped is set when the text
// asked for more than 65000.
int IntervalMilliseconds(const QString& secondsText, bool* capped);
