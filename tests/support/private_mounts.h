#pragma once

#include <QString>

// Mounts for tests of full, read-only and other devices. The test process
// first takes a mount namespace of its own, so its mounts are seen by no
// other process and vanish with it. Needs root; tests skip where it fails.
namespace privatemounts {

// Call once, before any mount. False when the process cannot have its own mounts.
bool Enter();
bool Available();

// A fresh tmpfs of the given size over folder.
bool MountTmpfs(const QString& folder, qint64 bytes);
// The folder again, read-only, over itself (a bind mount: the same device).
bool MakeReadOnly(const QString& folder);
bool Unmount(const QString& folder);

} // namespace privatemounts
