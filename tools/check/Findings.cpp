/*
 * Stores a difference twice, as a display line and as a full record at the same index, and counts
 * losses by kind.
 */
#include "tools/check/Findings.h"

#include <utility>

namespace mxfxml::check {

void Findings::difference(const std::string& where, const std::string& what) {
    Difference other;
    other.set = where;
    other.message = what;
    difference(std::move(other));
}

void Findings::difference(Difference difference) {
    // Must come before the move below, which leaves these strings unspecified.
    lines_.push_back(difference.set +
                     (difference.property.empty() ? "" : ", " + difference.property) + ": " +
                     difference.message);
    records_.push_back(std::move(difference));
}

void Findings::loss(const std::string& kind) {
    ++losses_[kind];
}

} // namespace mxfxml::check
