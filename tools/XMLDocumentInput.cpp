#include "tools/XMLDocumentInput.h"

#include "Tessel/Utils.h"
#include "XMLBuilder/XML2Partition.h"
#include "tools/InputFile.h"
#include "tools/ToolErrors.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace mxfxml {

void readXMLDocument(const std::string& path, Tessel::Metadata::PartitionMetadata& partition) {
    using namespace Tessel;
    if (!isStandardStream(path)) {
        XML2Partition::getPartitionMetadataFromFile(Utils::stringToWstring(path).c_str(),
                                                    &partition);
        return;
    }
    const std::vector<std::uint8_t> bytes = readWholeInput(path);
    if (bytes.size() > std::numeric_limits<std::uint32_t>::max())
        throw FileError(path, "a document of " + std::to_string(bytes.size()) +
                                  " bytes is beyond the reader's limit of 4 GiB");
    static const std::uint8_t noBytes = 0;
    XML2Partition::getPartitionMetadataFromBuffer(bytes.empty() ? &noBytes : bytes.data(),
                                                  static_cast<std::uint32_t>(bytes.size()),
                                                  &partition);
}

} // namespace mxfxml
