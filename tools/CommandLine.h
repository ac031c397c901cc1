#pragma once

// The command line of mxfxml: `mxfxml COMMAND [OPTIONS] ARGUMENTS`, `mxfxml --help`,
// `mxfxml COMMAND --help`, `mxfxml --version`, and the generated documentation
// `mxfxml --help-man` (a man page) and `mxfxml --bash-completion`. Every command also
// takes `--dictionary FILE` (repeatable, reported under the long name "dictionary"),
// `-q`/`--quiet` and `-v`/`--verbose`; a command taking several inputs also takes
// `-j N` and, if it writes a file per input, `-O DIR` (tools/BatchRun.h).

#include "tools/Command.h"

#include <ostream>
#include <vector>

namespace mxfxml {

// Every option `command` takes: its own, then those every command takes.
std::vector<OptionSpec> optionsOf(const Command& command);

// The positional arguments of `command` as its help shows them ("INPUT..." where
// several inputs may be given).
std::vector<PositionalSpec> positionalsOf(const Command& command);

// Parses `argv` against `commands`, prints help or the version to `out`, or runs the
// chosen command. A failure becomes one line on `err`:
//   "mxfxml: COMMAND: MESSAGE (see 'mxfxml COMMAND --help')" for a usage error, and
//   "mxfxml: FILE: MESSAGE" for a file that cannot be read, written or understood,
// where FILE is the file a FileError names or else the command's first positional
// argument. Returns the exit status: 0 success, 1 bad input or a failed check,
// 2 usage error. Throws nothing.
int runCommandLine(int argc, const char* const* argv, const std::vector<const Command*>& commands,
                   std::ostream& out, std::ostream& err);

// The tool's main function: runCommandLine on standard output and standard error, with
// the commands `commands` gives. Memory running out outside a command's own report (in
// its bookkeeping, or while reporting) is the fixed line "mxfxml: out of memory",
// status 1. Throws nothing.
int runMain(int argc, const char* const* argv, const std::vector<const Command*>& (*commands)());

} // namespace mxfxml
