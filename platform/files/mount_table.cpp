#include "platform/files/mount_table.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <cctype>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// A mount table of thousands of mounts is a few hundred kilobytes.
constexpr qsizetype kMaxTableBytes = qsizetype{4} * 1024 * 1024;

bool isOctal(char c)
{
    return c >= '0' && c <= '7';
}

// Undoes the kernel's escapes in a mount point: a backslash and three octal digits.
QByteArray unescapeOctal(QByteArrayView field)
{
    QByteArray bytes;
    bytes.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size() && isOctal(field[i + 1]) &&
            isOctal(field[i + 2]) && isOctal(field[i + 3])) {
            bytes += char(((field[i + 1] - '0') << 6) | ((field[i + 2] - '0') << 3) |
                          (field[i + 3] - '0'));
            i += 3;
        } else {
            bytes += field[i];
        }
    }
    return bytes;
}

// Undoes udev's escapes in a label: a backslash, an x and two hex digits.
QString unescapeHex(const QString& name)
{
    const QByteArray bytes = QFile::encodeName(name);
    QByteArray plain;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (i + 3 < bytes.size() && bytes[i] == '\\' && bytes[i + 1] == 'x' &&
            std::isxdigit(uchar(bytes[i + 2])) && std::isxdigit(uchar(bytes[i + 3]))) {
            plain += char(bytes.mid(i + 2, 2).toInt(nullptr, 16));
            i += 3;
        } else {
            plain += bytes[i];
        }
    }
    return QString::fromUtf8(plain);
}

// One line: ID, parent ID, device numbers, root within the file system,
// mount point, options, any number of optional fields, "-", type, source,
// super-block options.
bool parseLine(QByteArrayView line, MountEntry& entry)
{
    QList<QByteArrayView> fields;
    for (qsizetype start = 0; start <= line.size();) {
        qsizetype end = line.indexOf(' ', start);
        if (end < 0)
            end = line.size();
        fields << line.sliced(start, end - start);
        start = end + 1;
    }
    qsizetype separator = 6;
    while (separator < fields.size() && fields[separator] != "-")
        ++separator;
    if (separator + 2 >= fields.size() || fields[4].isEmpty() || fields[4][0] != '/')
        return false;
    entry.root = QFile::decodeName(unescapeOctal(fields[4]));
    entry.type = unescapeOctal(fields[separator + 1]);
    entry.source = unescapeOctal(fields[separator + 2]);
    return true;
}

} // namespace

QList<MountEntry> ParseMountInfo(QByteArrayView text)
{
    QList<MountEntry> mounts;
    for (qsizetype start = 0; start < text.size();) {
        qsizetype end = text.indexOf('\n', start);
        if (end < 0)
            end = text.size();
        MountEntry entry;
        if (parseLine(text.sliced(start, end - start), entry))
            mounts << entry;
        start = end + 1;
    }
    return mounts;
}

QList<MountEntry> ReadMountTable()
{
    // The kernel makes this file as it is read; it reports no size.
    const int fd = ::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return {};
    struct stat status;
    QByteArray text;
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
        char chunk[65536];
        ssize_t got = 0;
        while (text.size() < kMaxTableBytes && (got = ::read(fd, chunk, sizeof chunk)) > 0)
            text.append(chunk, qsizetype(got));
    }
    ::close(fd);
    // A table cut off at the limit ends in a line cut off somewhere.
    if (text.size() >= kMaxTableBytes)
        text.truncate(text.lastIndexOf('\n') + 1);
    return ParseMountInfo(text);
}

QHash<QString, QString> VolumeLabels()
{
    QHash<QString, QString> labels;
    const QDir byLabel(QStringLiteral("/dev/disk/by-label"));
    for (const QFileInfo& link : byLabel.entryInfoList(QDir::System | QDir::NoDotAndDotDot))
        labels.insert(link.canonicalFilePath(), unescapeHex(link.fileName()));
    return labels;
}

} // namespace platform
