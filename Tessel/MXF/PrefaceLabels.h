#pragma once

// The labels a partition pack repeats from the header metadata's Preface: its
// OperationalPattern and its EssenceContainers.

#include "Tessel/KLV/Key.h"

#include <vector>

namespace Tessel::Metadata {
class PartitionMetadata;
}

namespace Tessel::MXF {

struct PackLabels {
    KLV::Key operationalPattern;
    std::vector<KLV::Key> essenceContainers;

    friend bool operator==(const PackLabels& a, const PackLabels& b) noexcept {
        return a.operationalPattern == b.operationalPattern &&
               a.essenceContainers == b.essenceContainers;
    }
    friend bool operator!=(const PackLabels& a, const PackLabels& b) noexcept { return !(a == b); }
};

// The labels of the first Preface of `partition` (the zero label and no containers for
// what it lacks, and when there is no Preface). Throws Exceptions::InvalidFormat "the
// Preface's OperationalPattern holds N bytes, a label has 16" and what decodeLabelBatch
// raises for an EssenceContainers value that is not a batch of labels.
PackLabels prefaceLabels(const Metadata::PartitionMetadata& partition);

} // namespace Tessel::MXF
