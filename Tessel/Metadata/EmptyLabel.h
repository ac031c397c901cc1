#pragma once

// The empty label: the all-zero label, which no element has, stands for "no label".

#include "Tessel/Types/UniversalLabel.h"

namespace Tessel::Metadata {

// True for the all-zero label (PartitionDictionary::find's answer for a tag nobody
// knows).
inline bool isEmptyLabel(const Types::UniversalLabel& label) noexcept {
    return label == Types::UniversalLabel();
}

} // namespace Tessel::Metadata
