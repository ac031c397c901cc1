// libFuzzer target for the XML reader: any bytes as an XML document, read by the
// classic (DOM) entry point and by the streaming reader (strict with kept InstanceUIDs
// for even first bytes, lenient and renumbering for odd ones). Reading may fail only
// with the core library's own exceptions; a partition that was read must write back
// to XML and to header metadata KLV, failing (if at all) only with those too.

#include "Tessel/Exceptions.h"
#include "Tessel/MXF/HeaderMetadataWriter.h"
#include "Tessel/MXF/StandardDictionary.h"
#include "Tessel/Metadata/PartitionMetadata.h"
#include "XMLBuilder/Partition2XML.h"
#include "XMLBuilder/ReaderOptions.h"
#include "XMLBuilder/XML2Partition.h"
#include "XMLUtils/EncodingType.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

namespace {

using namespace Tessel;

void writeBack(Metadata::PartitionMetadata& partition, std::size_t size) {
    try {
        std::u16string text;
        XMLBuilder::partition2XML(&partition, size % 2 == 0, false, XMLUtils::EncodingType::UTF8,
                                  text);
        MXF::headerMetadataKLV(partition);
    } catch (const Exceptions::BaseException&) {
        // A value the document gave may not fit a local set item; the writers say so.
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > std::numeric_limits<std::uint32_t>::max())
        return 0;
    static const std::uint8_t noBytes = 0;
    const std::uint8_t* bytes = size == 0 ? &noBytes : data;
    Metadata::PartitionMetadata classic(MXF::standardDictionary());
    try {
        XML2Partition::getPartitionMetadataFromBuffer(bytes, static_cast<std::uint32_t>(size),
                                                      &classic);
        writeBack(classic, size);
    } catch (const Exceptions::BaseException&) {
    }
    XML2Partition::ReaderOptions options;
    options.strict = options.keepInstanceUIDs = size > 0 && data[0] % 2 == 0;
    options.warning = [](const XML2Partition::ReaderIssue& issue) { (void)issue.text(); };
    Metadata::PartitionMetadata streamed(MXF::standardDictionary());
    try {
        XML2Partition::readPartitionMetadataFromBuffer(bytes, size, L"fuzz", streamed, options);
        writeBack(streamed, size);
    } catch (const Exceptions::BaseException&) {
    }
    return 0;
}
