#pragma once

// The tool's documentation made from the command definitions, so that it lists
// exactly the commands and options the command line accepts: the man page mxfxml(1)
// (`mxfxml --help-man`) and a bash completion script (`mxfxml --bash-completion`).

#include "tools/Command.h"

#include <ostream>
#include <string>
#include <vector>

namespace mxfxml {

// One sentence on what mxfxml does, for `mxfxml --help` and the man page.
const std::string& toolDescription();

// Writes the man page, in roff with the man macros, for `version`.
void writeManPage(std::ostream& out, const std::vector<const Command*>& commands,
                  const std::string& version);

// Writes a bash script that completes commands, options, option choices and file
// names for mxfxml (function _mxfxml, registered with `complete`).
void writeBashCompletion(std::ostream& out, const std::vector<const Command*>& commands);

} // namespace mxfxml
