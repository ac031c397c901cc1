/*
 * Assembles the one list of commands on the first call: the lean commands first, then the five
 * named here.
 */
#include "tools/Commands.h"

#include "tools/LeanCommands.h"
#include "tools/commands/CheckCommand.h"
#include "tools/commands/DiffCommand.h"
#include "tools/commands/ToMxfCommand.h"
#include "tools/commands/ToXmlCommand.h"
#include "tools/commands/UpdateCommand.h"

#include <string>

namespace mxfxml {

const std::vector<const Command*>& commands() {
    // Static because the list stores addresses, so these extended copies must live as long as it
    // does.
    static const Command toXml = withManyInputs(toXmlCommand, "output", ".xml");
    static const Command check = withManyInputs(checkCommand);
    static const std::vector<const Command*> all = [] {
        std::vector<const Command*> listed = leanCommands();
        listed.insert(listed.end(), {&toXml, &toMxfCommand, &check, &updateCommand, &diffCommand});
        return listed;
    }();
    return all;
}

} // namespace mxfxml
