/*
 * Copies a command and fills in the copy's ManyInputs, so the command passed in still takes a
 * single input.
 */
#include "tools/Command.h"

namespace mxfxml {

Command withManyInputs(const Command& command, std::string outputOption,
                       std::string outputExtension, std::string headinglessFlag) {
    Command extended = command;
    extended.manyInputs = {true, std::move(outputOption), std::move(outputExtension),
                           std::move(headinglessFlag)};
    return extended;
}

} // namespace mxfxml
