/*
 * Loads an XML document into a partition through XML2Partition: a named file is handed over by
 * path, standard input as a buffer.
 */
#include "tools/DocumentInput.h"

#include "Tessel/Utils.h"
#include "XMLBuilder/XML2Partition.h"
#include "tools/InputFile.h"
#include "tools/ToolErrors.h"

#include <limits>

namespace mxfxml {

void readDocument(const std::string& path, Tessel::Metadata::PartitionMetadata& partition) {
    if (!isStandardStream(path)) {
        Tessel::XML2Partition::getPartitionMetadataFromFile(
            Tessel::Utils::stringToWstring(path).c_str(), &partition);
        return;
    }
    readDocumentBytes(path, readWholeInput(path), partition);
}

void readDocumentBytes(const std::string& path, const std::vector<std::uint8_t>& bytes,
                       Tessel::Metadata::PartitionMetadata& partition) {
    // The reader takes a 32-bit size. Without this check the cast below would wrap, and 4294967306
    // bytes would be passed as 10.
    if (bytes.size() > std::numeric_limits<std::uint32_t>::max())
        throw FileError(path, "a document of " + std::to_string(bytes.size()) +
                                  " bytes is beyond the reader's limit of 4 GiB");
    // data() of an empty vector may be null, so an empty document gets a valid address with size
    // 0.
    static const std::uint8_t noBytes = 0;
    Tessel::XML2Partition::getPartitionMetadataFromBuffer(bytes.empty() ? &noBytes : bytes.data(),
                                                          static_cast<std::uint32_t>(bytes.size()),
                                                          &partition);
}

} // namespace mxfxml
