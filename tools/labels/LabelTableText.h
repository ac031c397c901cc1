#pragma once

// The text of data/labels/labels.txt, compiled into the tool by the build (the source
// defining labelTableText is generated).

#include <string_view>

namespace mxfxml {

std::string_view labelTableText();

} // namespace mxfxml
