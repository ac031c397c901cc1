// mxfxml: converts the header metadata of MXF files to XML and back. The commands that
// need no XML parser run here; the others run in the XML module, opened only for them
// (tools/module/XMLModule.h), so that the former start without loading the parser.

#include "tools/CommandLine.h"
#include "tools/LeanCommands.h"
#include "tools/module/ModuleLoader.h"

#include <algorithm>
#include <csignal>
#include <cstring>
#include <new>

namespace {

// Whether the command line is one this executable answers itself: a lean command, or
// --version.
bool runsHere(int argc, char** argv) {
    if (argc < 2)
        return false;
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0)
        return true;
    const auto& lean = mxfxml::leanCommands();
    return std::any_of(lean.begin(), lean.end(),
                       [&](const mxfxml::Command* command) { return command->name == argv[1]; });
}

} // namespace

int main(int argc, char** argv) {
    // Past a file size limit, a write then fails with "File too large", reported
    // against the output, instead of the process being killed mid-write.
    std::signal(SIGXFSZ, SIG_IGN);
    bool here = true;
    try {
        here = runsHere(argc, argv);
    } catch (const std::bad_alloc&) {
        // runMain reports it.
    }
    if (here)
        return mxfxml::runMain(argc, argv, mxfxml::leanCommands);
    return mxfxml::runInXMLModule(argc, argv);
}
