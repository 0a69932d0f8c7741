#pragma once

#include <QByteArrayView>
#include <QString>
#include <sys/stat.h>

// Small helpers over file descriptors, for the places that must know exactly
// what they open and write.
namespace platform {

// Opens a file for reading when it is a regular file or a link to one. A
// pipe, device or socket is refused before it is opened, and again on the
// open descriptor should the name have changed in between, so nothing can
// block or be touched. The name (as platform/file_name keeps names) is
// relative to the current folder. Returns the descriptor, close-on-exec, with
// its status in *info; or -1 with the reason in *error.
int OpenRegularFile(const QString& fileName, struct stat* info, QString* error);

// The same file: device and inode agree.
bool SameFile(const struct stat& first, const struct stat& second);
// The same file, unchanged: device, inode, size, modification time and change
// time agree. The change time catches a file rewritten in place with its
// modification time put back (as `cp -p` or `touch -r` do), which nobody can
// set back.
bool Unchanged(const struct stat& before, const struct stat& after);

// Writes all of bytes, going on after partial writes; false on any error.
bool WriteAll(int fd, QByteArrayView bytes);

// Closes its descriptor when it goes out of scope.
class FileDescriptor
{
public:
    explicit FileDescriptor(int fd = -1) : m_fd(fd) {}
    ~FileDescriptor();
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return m_fd; }
    bool isOpen() const { return m_fd >= 0; }
    // Closes now, reporting whether the close succeeded (it can report a
    // failed write-back).
    bool close();

private:
    int m_fd;
};

} // namespace platform
