#pragma once

// How the MXF reader tells its caller about what it found damaged and kept as it is
// (a value that does not decode as its type, for one): one call per finding, with a
// one-line text that names where (set, property, file offset). Reading goes on.

#include <functional>
#include <string>

namespace Tessel::MXF {

using ReadWarnings = std::function<void(const std::wstring& warning)>;

} // namespace Tessel::MXF
