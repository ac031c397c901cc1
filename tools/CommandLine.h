#pragma once

// The command line of mxfxml: `mxfxml COMMAND [OPTIONS] ARGUMENTS`, `mxfxml --help`,
// `mxfxml COMMAND --help`, `mxfxml --version`. Every command also takes
// `--dictionary FILE` (repeatable), reported under the long name "dictionary".

#include "tools/Command.h"

#include <ostream>
#include <vector>

namespace mxfxml {

// Parses `argv` against `commands`, prints help or the version to `out`, or runs the
// chosen command. A failure becomes one line on `err`:
//   "mxfxml: COMMAND: MESSAGE (see 'mxfxml COMMAND --help')" for a usage error, and
//   "mxfxml: FILE: MESSAGE" for a file that cannot be read, written or understood,
// where FILE is the file a FileError names or else the command's first positional
// argument. Returns the exit status: 0 success, 1 bad input or a failed check,
// 2 usage error. Throws nothing.
int runCommandLine(int argc, const char* const* argv, const std::vector<const Command*>& commands,
                   std::ostream& out, std::ostream& err);

} // namespace mxfxml
