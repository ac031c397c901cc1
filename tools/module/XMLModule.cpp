/*
 * Exposes the tool's commands through two C functions: one returns the build's identity text, the
 * other runs a command line. The command line works on copies of the commands whose `run` is a
 * wrapper, and the wrapper calls the original command's `run`.
 */
#include "tools/module/XMLModule.h"

#include "Tessel/Exceptions.h"
#include "tools/CommandLine.h"
#include "tools/Commands.h"

#include <xercesc/util/OutOfMemoryException.hpp>

#include <algorithm>
#include <new>
#include <vector>

namespace mxfxml {

namespace {

// Runs the command `arguments` names with Xerces-C's exception for memory running out
// turned into std::bad_alloc, which the command line reports as that.
int runWithXercesMemoryFailures(const Arguments& arguments) {
    const auto& all = commands();
    // The wrapper receives only the arguments, not its command, so it finds the original by name;
    // searching the guarded copies instead would make it call itself without end.
    const auto named = std::find_if(all.begin(), all.end(), [&](const Command* command) {
        return command->name == arguments.command();
    });
    TESSEL_ASSERT(named != all.end());
    try {
        return (*named)->run(arguments);
    } catch (const xercesc::OutOfMemoryException&) {
        throw std::bad_alloc();
    }
}

const std::vector<const Command*>& moduleCommands() {
    static const std::vector<Command> guarded = [] {
        std::vector<Command> copies;
        copies.reserve(commands().size());
        for (const Command* command : commands()) {
            copies.push_back(*command);
            // Only `run` changes: the copy keeps its name, on which the wrapper's lookup relies.
            copies.back().run = runWithXercesMemoryFailures;
        }
        return copies;
    }();
    // Built after `guarded` is complete, since it points into that vector; both are static, so the
    // pointers stay valid between calls.
    static const std::vector<const Command*> listed = [] {
        std::vector<const Command*> pointers;
        pointers.reserve(guarded.size());
        for (const Command& command : guarded)
            pointers.push_back(&command);
        return pointers;
    }();
    return listed;
}

} // namespace

} // namespace mxfxml

extern "C" const char* mxfxml_module_identity(void) {
    return MXFXML_MODULE_IDENTITY;
}

extern "C" int mxfxml_module_main(int argc, char** argv) {
    return mxfxml::runMain(argc, argv, mxfxml::moduleCommands);
}
