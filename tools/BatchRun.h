#pragma once

// Runs a command over its inputs: one input in this process; several inputs each in a
// child process, up to --jobs at a time, every input's standard output and error
// printed whole and in the order the inputs were given. One failing input does not
// stop the others. A progress line is drawn on a terminal (ProgressLine).

#include "tools/Arguments.h"
#include "tools/Command.h"

#include <functional>
#include <ostream>
#include <vector>

namespace mxfxml {

// Runs the command for one input and reports its failure on the stream given; returns
// its exit status.
using InputRunner = std::function<int(const Arguments&, std::ostream& err)>;

// The options a command taking several inputs gets besides its own: --jobs, and
// --output-dir when the command writes an output file per input.
std::vector<OptionSpec> manyInputsOptions(const ManyInputs& many);

// Runs `command` over the positional arguments of `arguments` with `runOne`, and
// returns the highest exit status of the inputs (0 when all succeeded). Throws
// UsageError for a bad --jobs value, several inputs of a command with an output file
// but no --output-dir, --output together with --output-dir, two inputs that would
// write the same file, or standard input given twice or under --output-dir; throws
// FileError naming the folder when --output-dir cannot be created. Nothing has run
// when it throws.
int runInputs(const Command& command, const Arguments& arguments, const InputRunner& runOne,
              std::ostream& err);

} // namespace mxfxml
