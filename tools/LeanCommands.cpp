/*
 * Builds the command list once, on the first call, from function-local statics, so the returned
 * pointers stay valid between calls.
 */
#include "tools/LeanCommands.h"

#include "tools/commands/InfoCommand.h"

namespace mxfxml {

const std::vector<const Command*>& leanCommands() {
    static const Command info = withManyInputs(infoCommand, "", "", "json");
    static const std::vector<const Command*> all = {&info};
    return all;
}

} // namespace mxfxml
