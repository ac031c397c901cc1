#pragma once

// Comparison of a partition with the one read back from its XML document: the two
// documents node by node, and the two partitions set by set, with the document's
// InstanceUIDs mapped one to one onto the new ones.

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace Tessel::Metadata {
class PartitionMetadata;
}

namespace Tessel::RoundTrip {

// A one-to-one map between InstanceUID texts of the first and the second document.
class InstanceUIDMapping {
public:
    // Records that `first` corresponds to `second`; false when either is already
    // mapped to another text.
    bool bind(const std::wstring& first, const std::wstring& second);
    // The text mapped to `first`; empty when it is not mapped.
    std::wstring operator[](const std::wstring& first) const;
    std::size_t size() const noexcept { return forward_.size(); }

private:
    std::map<std::wstring, std::wstring> forward_;
    std::map<std::wstring, std::wstring> backward_;
};

struct DocumentComparison {
    InstanceUIDMapping mapping;
    // Where the documents differ in another way than a loss (empty), as paths.
    std::vector<std::string> differences;
    // Empty elements of the first document that the second lacks: empty texts and byte
    // buffers, and nested references written empty.
    std::vector<std::string> droppedEmptyElements;
};

// Compares the documents `first` and `second` (UTF-8 texts): the same elements,
// attributes and texts in the same order, InstanceUID texts ("rp210:InstanceUID" and
// "types:TargetInstance" attributes) mapped one to one.
DocumentComparison compareDocuments(const std::string& first, const std::string& second);

// Compares every set of `first` with the set of `second` that `mapping` names for its
// InstanceUID: same key, same elements, the same values (references to mapped
// targets), apart from the losses a round trip has: empty texts and byte buffers come
// back without value, Timestamp milliseconds as a multiple of 4, a white-space UTF16
// character as U+0000, and with `nested` single references that may come back unset.
// Dark parsed groups of `first` must be dark sets of `second`, next to its own dark
// sets. Returns the differences found, as readable lines.
std::vector<std::string> comparePartitions(const Metadata::PartitionMetadata& first,
                                           const Metadata::PartitionMetadata& second,
                                           const InstanceUIDMapping& mapping, bool nested);

} // namespace Tessel::RoundTrip
