/*
 * Hands out one process-wide dictionary, built by the first call.
 */
#include "Tessel/MXF/StandardDictionary.h"

#include "Tessel/MetaMetadata/Dictionary.h"

namespace Tessel::MXF {

const Metadata::PartitionDictionary::DictionaryPointer& standardDictionary() {
    // If creation throws, the next call tries again.
    static const Metadata::PartitionDictionary::DictionaryPointer dictionary =
        MetaMetadata::Dictionary::createDefault();
    return dictionary;
}

} // namespace Tessel::MXF
