#include "tools/Commands.h"

#include "tools/commands/CheckCommand.h"
#include "tools/commands/InfoCommand.h"
#include "tools/commands/ToMxfCommand.h"
#include "tools/commands/ToXmlCommand.h"
#include "tools/commands/UpdateCommand.h"

namespace mxfxml {

const std::vector<const Command*>& commands() {
    static const std::vector<const Command*> all = {
        &infoCommand, &toXmlCommand, &toMxfCommand, &checkCommand, &updateCommand,
    };
    return all;
}

} // namespace mxfxml
