// Uses the installed headers and the three installed libraries: writes a partition
// holding one Preface as XML and reads the document back.

#include "Tessel/MetaMetadata/Dictionary.h"
#include "Tessel/Metadata/PartitionMetadata.h"
#include "Tessel/Metadata/Structural/StructuralMetadataKeys.h"
#include "XMLBuilder/Partition2XML.h"
#include "XMLBuilder/XML2Partition.h"
#include "XMLUtils/EncodingType.h"

#include <iostream>
#include <string>

int main() {
    using namespace Tessel;
    Metadata::PartitionMetadata partition(MetaMetadata::Dictionary::createDefault());
    partition.createMetadataSet(Metadata::Structural::StructuralMetadataKeys::preface());

    std::u16string document;
    XMLBuilder::partition2XML(&partition, true, false, XMLUtils::EncodingType::UTF8, document);
    // The encoding must be the one given to partition2XML, so that the bytes agree with the
    // document's declaration.
    const std::string text = XMLUtils::encodeDocumentText(document, XMLUtils::EncodingType::UTF8);

    // A second, empty partition, so that whatever is found in it later can only come from the
    // document.
    Metadata::PartitionMetadata copy(MetaMetadata::Dictionary::createDefault());
    const auto sets = XML2Partition::getPartitionMetadataFromBuffer(
        reinterpret_cast<const std::uint8_t*>(text.data()), static_cast<std::uint32_t>(text.size()),
        &copy);
    // Checks both results of reading: the returned list and the content of the copy, where the set
    // must be found under the preface key.
    if (sets.size() != 1 ||
        copy.find(Metadata::Structural::StructuralMetadataKeys::preface()).size() != 1) {
        std::cerr << "consumer: the Preface did not come back from\n" << text << "\n";
        // A non-zero exit status lets the calling build or script notice the failure.
        return 1;
    }
    std::cout << "consumer: the installed libraries work\n";
    return 0;
}
