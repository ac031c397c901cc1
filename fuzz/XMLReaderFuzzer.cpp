// libFuzzer target for the XML reader: any bytes as an XML document. Reading may fail
// only with the core library's own exceptions; a partition that was read must write
// back to XML and to header metadata KLV, failing (if at all) only with those too.

#include "Tessel/Exceptions.h"
#include "Tessel/MXF/HeaderMetadataWriter.h"
#include "Tessel/MXF/StandardDictionary.h"
#include "Tessel/Metadata/PartitionMetadata.h"
#include "XMLBuilder/Partition2XML.h"
#include "XMLBuilder/XML2Partition.h"
#include "XMLUtils/EncodingType.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Tessel;
    if (size > std::numeric_limits<std::uint32_t>::max())
        return 0;
    static const std::uint8_t noBytes = 0;
    Metadata::PartitionMetadata partition(MXF::standardDictionary());
    try {
        XML2Partition::getPartitionMetadataFromBuffer(size == 0 ? &noBytes : data,
                                                      static_cast<std::uint32_t>(size), &partition);
    } catch (const Exceptions::BaseException&) {
        return 0;
    }
    try {
        std::u16string text;
        XMLBuilder::partition2XML(&partition, size % 2 == 0, false, XMLUtils::EncodingType::UTF8,
                                  text);
        MXF::headerMetadataKLV(partition);
    } catch (const Exceptions::BaseException&) {
        // A value the document gave may not fit a local set item; the writers say so.
    }
    return 0;
}
