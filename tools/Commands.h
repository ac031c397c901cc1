#pragma once

// Every command of mxfxml, in the order `mxfxml --help` lists them.

#include "tools/Command.h"

#include <vector>

namespace mxfxml {

const std::vector<const Command*>& commands();

} // namespace mxfxml
