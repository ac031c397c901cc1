#pragma once

// Runs the built mxfxml executable (or another program) as a child process and
// collects what it printed.

#include "tests/support/ScratchFiles.h"

#include <string>
#include <vector>

namespace mxfxml::testing {

struct ToolRun {
    int status = -1; // exit status; -1 when the process did not exit normally
    std::string out;
    std::string err;
};

// Runs the program at path `program` with `arguments`; standard input comes from
// `standardInput` (a path; empty: /dev/null).
ToolRun runProgram(const std::string& program, const std::vector<std::string>& arguments,
                   const std::string& standardInput = "");

// Runs the built mxfxml with `arguments`, as runProgram does.
ToolRun runTool(const std::vector<std::string>& arguments, const std::string& standardInput = "");

// Scratch folders and whole files, shared with the other suites.
using Tessel::TestSupport::readFile;
using Tessel::TestSupport::ScratchFolder;
using Tessel::TestSupport::writeFile;

} // namespace mxfxml::testing
