/*
 * Moves the process into its own mount namespace so the tmpfs mounts, read-only binds and detaches
 * the tests make stay out of the host's mounts. Enter must succeed first; Available reports
 * whether it did.
 */
#include "private_mounts.h"

#include <QFile>
#include <sched.h>
#include <sys/mount.h>

namespace privatemounts {

namespace {
bool g_available = false;
} // namespace

bool Enter()
{
    // Making every mount under / private keeps later mounts from propagating back when / is a
    // shared mount. Both calls must succeed.
    g_available = ::unshare(CLONE_NEWNS) == 0 &&
                  ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    return g_available;
}

bool Available()
{
    return g_available;
}

bool MountTmpfs(const QString& folder, qint64 bytes)
{
    const QByteArray options = "size=" + QByteArray::number(bytes);
    return ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0,
                   options.constData()) == 0;
}

bool MakeReadOnly(const QString& folder)
{
    const QByteArray path = QFile::encodeName(folder);
    // The bind mount onto itself is needed first because a bind mount can be made read-only only
    // by a later remount.
    return ::mount(path.constData(), path.constData(), nullptr, MS_BIND, nullptr) == 0 &&
           ::mount(nullptr, path.constData(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) ==
               0;
}

bool Unmount(const QString& folder)
{
    // MNT_DETACH detaches the mount at once, even while files in it are still open.
    return ::umount2(QFile::encodeName(folder).constData(), MNT_DETACH) == 0;
}

} // namespace privatemounts
