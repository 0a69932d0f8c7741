#pragma once

#include <functional>

namespace platform {

// Runs work on a thread of its own and waits for it while this thread goes on
// handling its events, so windows repaint during a long job. Returns work's
// result. Callers keep the user out of what the job works on meanwhile.
bool RunInBackground(const std::function<bool()>& work);

} // namespace platform
