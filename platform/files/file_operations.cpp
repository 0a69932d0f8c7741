#include "platform/files/file_operations.h"

#include "platform/files/file_name.h"
#include "platform/files/posix_file.h"

#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr qsizetype kChunkBytes = 1 << 20;
constexpr int kTemporaryNameTries = 100;

// A new file of the target's folder that no one else uses: created
// exclusively, with the permissions a new file gets (the umask applies).
int createTemporaryBeside(const QByteArray& target, QByteArray* temporary)
{
    const QByteArray folder = target.left(target.lastIndexOf('/') + 1);
    for (int attempt = 0; attempt < kTemporaryNameTries; ++attempt) {
        *temporary = folder + ".copy-" +
                     QByteArray::number(QRandomGenerator::global()->generate64(), 36) + ".tmp";
        const int fd = ::open(temporary->constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// Copies exactly size bytes and makes sure there are no more.
bool copyBytes(int from, int to, off_t size)
{
    QByteArray chunk(kChunkBytes, Qt::Uninitialized);
    for (off_t left = size; left > 0;) {
        const ssize_t read = ::read(from, chunk.data(), size_t(std::min<off_t>(left, kChunkBytes)));
        if (read < 0 && errno == EINTR)
            continue;
        if (read <= 0) // an error, or the file got shorter
            return false;
        if (!WriteAll(to, QByteArrayView(chunk.constData(), read)))
            return false;
        left -= read;
    }
    char extra;
    ssize_t read;
    do {
        read = ::read(from, &extra, 1);
    } while (read < 0 && errno == EINTR);
    return read == 0;
}

} // namespace

bool DeleteFile(const QString& fileName)
{
    return ::unlink(FileNameBytes(fileName).constData()) == 0;
}

bool CopyFileReplacing(const QString& source, const QString& target)
{
    struct stat seen;
    QString error;
    FileDescriptor input(OpenRegularFile(source, &seen, &error));
    if (!input.isOpen())
        return false;
    const QByteArray targetPath = FileNameBytes(target);
    struct stat existing;
    const bool exists = ::stat(targetPath.constData(), &existing) == 0;
    if (exists && SameFile(seen, existing))
        return true; // replacing a file by itself would only rewrite it
    if (exists && S_ISDIR(existing.st_mode))
        return false;

    QByteArray temporary;
    FileDescriptor output(createTemporaryBeside(targetPath, &temporary));
    if (!output.isOpen())
        return false;
    struct stat after
    {
    };
    bool copied = copyBytes(input.get(), output.get(), seen.st_size) &&
                  ::fstat(input.get(), &after) == 0 && Unchanged(seen, after);
    // A replaced file keeps its permissions.
    if (copied && exists && S_ISREG(existing.st_mode))
        copied = ::fchmod(output.get(), existing.st_mode & 07777) == 0;
    copied = copied && ::fsync(output.get()) == 0;
    copied = output.close() && copied;
    copied = copied && ::rename(temporary.constData(), targetPath.constData()) == 0;
    if (!copied)
        ::unlink(temporary.constData());
    return copied;
}

} // namespace platform
