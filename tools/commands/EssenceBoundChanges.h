#pragma once

// Edits of header metadata that contradict the essence a file holds: the properties
// that players read to decode it (picture size and layout, sample and edit rates,
// channel count, bits per sample, block align, essence container labels, track
// numbers, durations), compared between a file's header metadata and the edited one.

#include <string>
#include <vector>

namespace Tessel::Metadata {
class PartitionMetadata;
}

namespace mxfxml {

// One line per essence-bound property whose value differs between `original` and
// `edited`: "<Set> <InstanceUID>: <Property> changed from <old> to <new>" (values as
// numbers, rationals n/d, labels in dotted hexadecimal, "absent"). Sets are paired by
// InstanceUID when the edited partition keeps them, else by key and position among the
// sets of that key in serialisation order. Throws nothing beyond std::bad_alloc.
std::vector<std::string> essenceBoundChanges(const Tessel::Metadata::PartitionMetadata& original,
                                             const Tessel::Metadata::PartitionMetadata& edited);

} // namespace mxfxml
