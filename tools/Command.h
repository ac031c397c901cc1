#pragma once

// What a subcommand of mxfxml is: its name, its help texts, the options and
// positional arguments it accepts, and the function that carries it out.

#include "tools/Arguments.h"

#include <string>
#include <vector>

namespace mxfxml {

// One option. `longName` is used without dashes ("output" for --output) and is the
// name under which Arguments reports it.
struct OptionSpec {
    std::string longName;
    char shortName = '\0'; // '\0': no short form
    std::string valueName; // empty: a flag without value
    std::string help;
    bool repeatable = false;
    std::vector<std::string> choices; // empty: any value
};

// One required positional argument, e.g. {"INPUT", "the MXF file, - for standard input"}.
struct PositionalSpec {
    std::string name;
    std::string help;
};

// How a command takes several inputs at once: each input runs as the command with
// that one input, side by side with -j, its output printed whole and in input order.
struct ManyInputs {
    bool accepted = false;
    // The option that names a single input's output file ("output"), filled per
    // input with DIR/NAME<outputExtension> under --output-dir; empty: none.
    std::string outputOption;
    std::string outputExtension;
    // A flag under which the output is machine-readable ("json"): no heading naming
    // the input is printed before its output then.
    std::string headinglessFlag;
};

struct Command {
    std::string name;        // as typed: "to-xml"
    std::string summary;     // one line for `mxfxml --help`
    std::string description; // a paragraph for `mxfxml COMMAND --help`
    std::vector<OptionSpec> options;
    std::vector<PositionalSpec> positionals;
    // Carries the command out and returns the exit status (0 success, 1 when the
    // input is bad or, for checks, when the check fails). May throw UsageError,
    // FileError, or any exception of the core library's family, which the command
    // line reports against the first positional argument.
    int (*run)(const Arguments&);
    ManyInputs manyInputs = {};
};

// `command`, taking several inputs (ManyInputs describes the other arguments).
Command withManyInputs(const Command& command, std::string outputOption = "",
                       std::string outputExtension = "", std::string headinglessFlag = "");

} // namespace mxfxml
