#pragma once

// `mxfxml diff A B`: what differs between the header metadata of two inputs, each an
// MXF file or an XML document, set by set and property by property.

#include "tools/Command.h"

namespace mxfxml {

extern const Command diffCommand;

} // namespace mxfxml
