#pragma once

// Named temporary files removed when the process is ended by SIGINT, SIGTERM, SIGHUP or
// SIGXFSZ, so that an interrupted write leaves nothing behind. A signal whose
// disposition the program has already set (ignored or handled) is left alone.

#include <string>

namespace Tessel::MXF {

// Registers `path` for removal on those signals; returns its slot for unregister().
// Installs the handlers on first use. Returns -1, registering nothing, when every
// slot is taken (the file is then only removed by its owner). Never throws.
int registerInterruptCleanup(const std::string& path) noexcept;

// Forgets the slot registerInterruptCleanup() gave (nothing for -1).
void unregisterInterruptCleanup(int slot) noexcept;

} // namespace Tessel::MXF
