#pragma once

// `mxfxml info`: the partition pack of a chosen partition and the make-up of its
// header metadata, as text or as one JSON object.

#include "tools/Command.h"

namespace mxfxml {

extern const Command infoCommand;

} // namespace mxfxml
