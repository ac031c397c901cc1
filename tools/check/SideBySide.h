#pragma once

// Two pieces of work run at once, one on a thread of its own.

#include <functional>

namespace mxfxml::check {

// Runs `there` on a new thread while `here` runs on this one, and waits for both.
// Rethrows what `there` threw, else what `here` threw. Throws std::bad_alloc, having run
// neither, when no thread can be started.
void runSideBySide(const std::function<void()>& there, const std::function<void()>& here);

} // namespace mxfxml::check
