#pragma once

// Comparison of 16-byte labels and keys without their registry version byte (byte 8),
// in which files and registers differ.

#include "Tessel/MetaMetadata/VersionlessLabel.h"

namespace Tessel::Metadata {

inline bool equalIgnoringVersion(const MetaMetadata::LabelBytes& a,
                                 const MetaMetadata::LabelBytes& b) noexcept {
    return MetaMetadata::versionless(a) == MetaMetadata::versionless(b);
}

} // namespace Tessel::Metadata
