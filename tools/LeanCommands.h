#pragma once

// The commands the mxfxml executable runs itself: those that need no XML parser, so
// that they start without loading one. The others run in the XML module
// (tools/module/XMLModule.h), which holds every command.

#include "tools/Command.h"

#include <vector>

namespace mxfxml {

// In the order `mxfxml --help` lists them, before the other commands.
const std::vector<const Command*>& leanCommands();

} // namespace mxfxml
