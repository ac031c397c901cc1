#include "tools/Commands.h"

#include "tools/commands/CheckCommand.h"
#include "tools/commands/DiffCommand.h"
#include "tools/commands/InfoCommand.h"
#include "tools/commands/ToMxfCommand.h"
#include "tools/commands/ToXmlCommand.h"
#include "tools/commands/UpdateCommand.h"

namespace mxfxml {

namespace {

// `command`, taking several inputs as `many` describes.
Command withManyInputs(const Command& command, ManyInputs many) {
    Command extended = command;
    many.accepted = true;
    extended.manyInputs = std::move(many);
    return extended;
}

} // namespace

const std::vector<const Command*>& commands() {
    static const Command info = withManyInputs(infoCommand, {true, "", "", "json"});
    static const Command toXml = withManyInputs(toXmlCommand, {true, "output", ".xml", ""});
    static const Command check = withManyInputs(checkCommand, {});
    static const std::vector<const Command*> all = {
        &info, &toXml, &toMxfCommand, &check, &updateCommand, &diffCommand,
    };
    return all;
}

} // namespace mxfxml
