#pragma once

// `mxfxml update`: puts the header metadata of an edited XML document back into a
// complete MXF file, as a new file or in the file itself.

#include "tools/Command.h"

namespace mxfxml {

extern const Command updateCommand;

} // namespace mxfxml
