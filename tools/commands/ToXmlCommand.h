#pragma once

// `mxfxml to-xml`: the header metadata of a chosen partition as an XML document.

#include "tools/Command.h"

namespace mxfxml {

extern const Command toXmlCommand;

} // namespace mxfxml
