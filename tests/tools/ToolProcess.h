#pragma once

// Runs the built mxfxml executable (or another program) as a child process and
// collects what it printed.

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

// A fresh empty folder under the system's temporary folder, removed with its content
// when the object goes.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // `name` inside the folder.
    std::string path(const std::string& name) const;
    // The names of the folder's entries, sorted.
    std::vector<std::string> entries() const;

private:
    std::string root_;
};

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& content);

} // namespace mxfxml::testing
