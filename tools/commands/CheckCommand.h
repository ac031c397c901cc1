#pragma once

// `mxfxml check`: the header metadata of an MXF partition through XML and back, in
// both reference forms, compared with the original.

#include "tools/Command.h"

namespace mxfxml {

extern const Command checkCommand;

} // namespace mxfxml
