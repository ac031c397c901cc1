#pragma once

// `mxfxml to-mxf`: reads an XML document of the converter's format into a new
// partition and writes it as a header-only MXF file, or as bare header metadata KLV.

#include "tools/Command.h"

namespace mxfxml {

extern const Command toMxfCommand;

} // namespace mxfxml
