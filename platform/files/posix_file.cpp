/*
 * Wraps POSIX calls so that callers open only regular files, compare stat results, write whole
 * buffers and close descriptors by scope. OpenRegularFile checks the name with stat, opens it
 * non-blocking, then checks the open descriptor again with fstat. SameFile and Unchanged compare
 * the status it fills in against a later one. FileDescriptor marks itself closed before calling
 * close, so a second close or the destructor does not close the same number twice.
 */
#include "platform/files/posix_file.h"

#include "platform/files/file_name.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

int OpenRegularFile(const QString& fileName, struct stat* info, QString* error)
{
    const QByteArray path = FileNameBytes(fileName);
    const QString notAFile = QStringLiteral("Not a regular file");
    // stat follows links, so a link to a regular file passes and its target's status fills *info.
    if (::stat(path.constData(), info) != 0) {
        *error = qt_error_string(errno);
        return -1;
    }
    if (!S_ISREG(info->st_mode)) {
        *error = notAFile;
        return -1;
    }
    // Should the name have become a pipe since the check above, a
    // non-blocking open cannot hang, and the second check refuses it.
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        *error = qt_error_string(errno);
        return -1;
    }
    if (::fstat(fd, info) != 0 || !S_ISREG(info->st_mode)) {
        ::close(fd);
        *error = notAFile;
        return -1;
    }
    return fd;
}

bool SameFile(const struct stat& first, const struct stat& second)
{
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

bool Unchanged(const struct stat& before, const struct stat& after)
{
    return SameFile(before, after) && before.st_size == after.st_size &&
           before.st_mtim.tv_sec == after.st_mtim.tv_sec &&
           before.st_mtim.tv_nsec == after.st_mtim.tv_nsec &&
           before.st_ctim.tv_sec == after.st_ctim.tv_sec &&
           before.st_ctim.tv_nsec == after.st_ctim.tv_nsec;
}

bool WriteAll(int fd, QByteArrayView bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.data() + done, size_t(bytes.size() - done));
        // A write interrupted by a signal before writing anything is retried; zero bytes written
        // counts as failure, so the loop cannot spin forever.
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += written;
    }
    return true;
}

FileDescriptor::~FileDescriptor()
{
    close();
}

bool FileDescriptor::close()
{
    if (m_fd < 0)
        return true;
    const int fd = m_fd;
    m_fd = -1;
    return ::close(fd) == 0;
}

} // namespace platform
