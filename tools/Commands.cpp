#include "tools/Commands.h"

namespace mxfxml {

const std::vector<const Command*>& commands() {
    static const std::vector<const Command*> all = {};
    return all;
}

} // namespace mxfxml
