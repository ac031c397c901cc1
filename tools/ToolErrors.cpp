/*
 * Words errno as a message, so it has to be called before anything else changes errno.
 */
#include "tools/ToolErrors.h"

#include <cerrno>
#include <cstring>

namespace mxfxml {

std::string systemErrorMessage(const std::string& action) {
    if (errno == 0)
        return action;
    return action + ": " + std::strerror(errno);
}

} // namespace mxfxml
