#include "platform/file_operations.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace platform {

namespace {

constexpr QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

// The trash in the user's data folder: $XDG_DATA_HOME/Trash, or
// ~/.local/share/Trash without it.
QString homeTrash()
{
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return QDir::isAbsolutePath(dataHome) ? dataHome + QStringLiteral("/Trash") : QString();
}

// Qt 6.4 cannot make the home trash when the data folder is missing, and then
// moves the file into ./files under the current folder, which here is the
// picture folder, and still reports success. Making the trash first avoids it.
bool establishHomeTrash()
{
    const QString trash = homeTrash();
    if (trash.isEmpty())
        return false;
    QDir().mkpath(QFileInfo(trash).absolutePath());
    QDir().mkdir(trash, kOwnerOnly);
    QDir().mkdir(trash + QStringLiteral("/files"), kOwnerOnly);
    QDir().mkdir(trash + QStringLiteral("/info"), kOwnerOnly);
    return QFileInfo(trash + QStringLiteral("/files")).isDir() &&
           QFileInfo(trash + QStringLiteral("/info")).isDir();
}

// Whether a path lies in the files folder of a trash: the home trash, or a
// volume's $topdir/.Trash-$uid or $topdir/.Trash/$uid.
bool isInTrash(const QString& path)
{
    const QFileInfo trashed(path);
    if (!trashed.isAbsolute())
        return false;
    const QFileInfo filesFolder(trashed.absolutePath());
    if (filesFolder.fileName() != QLatin1String("files"))
        return false;
    const QFileInfo trashFolder(filesFolder.absolutePath());
    if (trashFolder.absoluteFilePath() == QDir::cleanPath(homeTrash()))
        return true;
    if (trashFolder.fileName().startsWith(QLatin1String(".Trash-")))
        return true;
    return QFileInfo(trashFolder.absolutePath()).fileName() == QLatin1String(".Trash");
}

// The file left its place but landed outside any trash: finish the deletion
// the user asked for and take away the folders and record made around it.
bool removeMisplaced(const QString& where)
{
    const QFileInfo moved(where);
    QDir root(moved.absolutePath());
    root.cdUp();
    const bool removed = QFile::remove(moved.absoluteFilePath());
    QFile::remove(
        root.filePath(QStringLiteral("info/") + moved.fileName() + QStringLiteral(".trashinfo")));
    root.rmdir(QStringLiteral("files")); // only when empty
    root.rmdir(QStringLiteral("info"));
    return removed;
}

bool sameFile(const QString& first, const QString& second)
{
    const QString canonical = QFileInfo(first).canonicalFilePath();
    return !canonical.isEmpty() && canonical == QFileInfo(second).canonicalFilePath();
}

} // namespace

bool MoveToTrashOrDelete(const QString& fileName)
{
    if (establishHomeTrash()) {
        QString where;
        if (QFile::moveToTrash(fileName, &where))
            return isInTrash(where) || removeMisplaced(where);
    }
    return QFile::remove(fileName);
}

bool CopyFileReplacing(const QString& source, const QString& target)
{
    QFile input(source);
    if (!input.open(QIODevice::ReadOnly))
        return false;
    // Replacing a file by itself would only rewrite it; leave it as it is.
    if (sameFile(source, target))
        return true;
    QSaveFile output(target); // removes its temporary file unless committed
    if (!output.open(QIODevice::WriteOnly))
        return false;
    QByteArray chunk(1 << 20, Qt::Uninitialized); // 1 MiB
    for (;;) {
        const qint64 read = input.read(chunk.data(), chunk.size());
        if (read < 0)
            return false;
        if (read == 0)
            break;
        if (output.write(chunk.constData(), read) != read)
            return false;
    }
    return output.commit();
}

} // namespace platform
