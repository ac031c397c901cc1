#pragma once

// Marking header metadata as modified, as ST 377-1 asks of an application that
// changes a file: a new Identification set naming the application and the new
// generation, and the Preface's LastModifiedDate.

#include "Tessel/Types/ProductVersion.h"
#include "Tessel/Types/Timestamp.h"
#include "Tessel/Types/UUID.h"
#include "Tessel/Types/UniversalLabel.h"

#include <string>

namespace Tessel::Metadata {
class PartitionMetadata;
}

namespace Tessel::MXF {

// The application that modifies a file.
struct ProductIdentity {
    std::wstring companyName;
    std::wstring productName;
    Types::ProductVersion productVersion;
    std::wstring versionString;
    Types::UniversalLabel productUID;
    std::wstring platform;
};

// Appends to the Identifications of the first Preface of `partition` a new
// Identification set for `product`, with `generation` as its ThisGenerationUID and
// `when` as its ModificationDate (its ToolkitVersion is the product's version), and sets the
// Preface's LastModifiedDate to `when`. Throws Exceptions::InvalidFormat "the document holds no
// Preface set" without one, "the dictionary does not describe the Identification set" when it lacks
// it, and fails as ReferenceElement::set does.
void appendModificationIdentification(Metadata::PartitionMetadata& partition,
                                      const ProductIdentity& product, const Types::UUID& generation,
                                      const Types::Timestamp& when);

} // namespace Tessel::MXF
