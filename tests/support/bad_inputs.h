#pragma once

#include <QByteArray>
#include <QList>
#include <QRgb>
#include <QString>

// A folder of hostile files, written the same way every time: broken and
// lying pictures of every format the program reads, names that trip up
// text handling, and entries that are no regular files; a few good pictures
// among them. Shared by the bad-input test, its benchmark and the soak run.
namespace badinputs {

enum class Expect
{
    Shows,   // a good picture: it must show
    Fails,   // must take the failed-load path
    Either,  // damaged but may still make a picture; the same every time
    Unlisted // no regular file: the file list never offers it
};

struct Entry
{
    QByteArray name; // bytes, as the file system holds them
    QString what;    // what the case is, for messages
    Expect expect;
};

// A good picture whose colour no other file of the folder shows; the SVGs
// that name it must never show it.
constexpr QRgb kReferencedColour = 0xFFFF00FF;
QByteArray ReferencedName();

// What Write() writes, in a fixed order.
QList<Entry> Entries();

// Writes every entry into folder, which exists and is empty; fails the
// program when something cannot be written.
void Write(const QString& folder);

} // namespace badinputs
