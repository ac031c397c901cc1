/*
 * Collects what a comparison reports: differences in reporting order, losses counted by text.
 */
#include "tools/check/Findings.h"

namespace mxfxml::check {

void Findings::difference(const std::string& where, const std::string& what) {
    differences_.push_back(where + ": " + what);
}

void Findings::loss(const std::string& kind) {
    ++losses_[kind];
}

} // namespace mxfxml::check
