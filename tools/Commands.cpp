#include "tools/Commands.h"

#include "tools/commands/InfoCommand.h"

namespace mxfxml {

const std::vector<const Command*>& commands() {
    static const std::vector<const Command*> all = {
        &infoCommand,
    };
    return all;
}

} // namespace mxfxml
