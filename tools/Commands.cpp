#include "tools/Commands.h"

#include "tools/commands/CheckCommand.h"
#include "tools/commands/DiffCommand.h"
#include "tools/commands/InfoCommand.h"
#include "tools/commands/ToMxfCommand.h"
#include "tools/commands/ToXmlCommand.h"
#include "tools/commands/UpdateCommand.h"

#include <string>

namespace mxfxml {

namespace {

// `command`, taking several inputs (ManyInputs describes the other arguments).
Command withManyInputs(const Command& command, std::string outputOption = "",
                       std::string outputExtension = "", std::string headinglessFlag = "") {
    Command extended = command;
    extended.manyInputs = {true, std::move(outputOption), std::move(outputExtension),
                           std::move(headinglessFlag)};
    return extended;
}

} // namespace

const std::vector<const Command*>& commands() {
    static const Command info = withManyInputs(infoCommand, "", "", "json");
    static const Command toXml = withManyInputs(toXmlCommand, "output", ".xml");
    static const Command check = withManyInputs(checkCommand);
    static const std::vector<const Command*> all = {
        &info, &toXml, &toMxfCommand, &check, &updateCommand, &diffCommand,
    };
    return all;
}

} // namespace mxfxml
