// edit_header_metadata IN.mxf OUT.mxf
//
// Reads the header metadata of IN.mxf, prints the Preface's properties, writes the
// metadata as XML, reads the XML back into a new partition, gives the material
// package a new name and writes the result as the header-only MXF file OUT.mxf.

#include "Tessel/MXF/HeaderOnlyFileWriter.h"
#include "Tessel/MXF/PartitionReader.h"
#include "Tessel/MetaMetadata/Dictionary.h"
#include "Tessel/MetaMetadata/MetaMetadataSet.h"
#include "Tessel/Metadata/MetadataSet.h"
#include "Tessel/Metadata/PartitionMetadata.h"
#include "Tessel/Metadata/SimpleElement.h"
#include "Tessel/Metadata/Structural/StructuralMetadataKeys.h"
#include "Tessel/Types/Identifiers.h"
#include "Tessel/Types/UTF16String.h"
#include "Tessel/Utils.h"
#include "XMLBuilder/Partition2XML.h"
#include "XMLBuilder/XML2Partition.h"
#include "XMLUtils/EncodingType.h"

#include <iostream>
#include <memory>
#include <stdexcept>

using namespace Tessel;

namespace {

std::string narrow(const std::wstring& text) {
    return Utils::wstringToString(text);
}

// The first set named `name` in the dictionary (Preface, MaterialPackage...).
Metadata::MetadataSet& firstSet(const Metadata::PartitionMetadata& partition,
                                const std::wstring& name) {
    // Sets are found by key, so the name is first looked up in the partition's own dictionary. A
    // name unknown to the dictionary gives an empty list, and so ends in the same exception as a
    // known set that does not occur.
    const auto entry =
        partition.partitionDictionary().dictionary()->findMetaMetadataSetByTagName(name);
    const auto sets = entry ? partition.find(entry->key()) : std::vector<Metadata::MetadataSet*>{};
    if (sets.empty())
        throw std::runtime_error("the header metadata has no " + narrow(name) + " set");
    // The list holds pointers, so the reference stays good after the list is gone, for as long as
    // the partition keeps the set.
    return *sets.front();
}

// A linear search that returns the first property of that name. The set is const but the element
// is not, which lets main change a value through the result.
Metadata::Element& element(const Metadata::MetadataSet& set, const std::wstring& name) {
    for (auto it = set.begin(); it != set.end(); ++it) {
        if ((*it)->name() == name)
            return **it;
    }
    throw std::runtime_error("the set has no " + narrow(name) + " property");
}

void printProperties(const Metadata::MetadataSet& set) {
    std::cout << narrow(set.metaMetadataSet()->property(L"XMLTagName")) << " "
              << narrow(set.instanceUID().toString()) << "\n";
    for (auto it = set.begin(); it != set.end(); ++it) {
        const Metadata::Element& property = **it;
        // Null properties are skipped before their type and size are asked for.
        if (!property.isNull())
            std::cout << "  " << narrow(property.name()) << ": "
                      << narrow(Types::Identifiers::typeName(property.dataType())) << ", "
                      << property.valueSize() << " bytes\n";
    }
}

// Two steps: partition2XML fills a UTF-16 string, then encodeDocumentText turns it into bytes.
// Both are given the same encoding, so the document is made for the encoding its bytes end up in.
std::string asXML(Metadata::PartitionMetadata& partition) {
    std::u16string document;
    XMLBuilder::partition2XML(&partition, /*nestedStrongReferences=*/true,
                              /*structuralOnly=*/false, XMLUtils::EncodingType::UTF8, document);
    return XMLUtils::encodeDocumentText(document, XMLUtils::EncodingType::UTF8);
}

} // namespace

int main(int argc, char** argv) {
    // Exit status 2 means a wrong command line, 1 a failure while working, 0 success.
    if (argc != 3) {
        std::cerr << "usage: edit_header_metadata IN.mxf OUT.mxf\n";
        return 2;
    }
    try {
        // MXF → partition model.
        auto read = MXF::readPartitionMetadataFromFile(argv[1]);
        printProperties(firstSet(*read.metadata, L"Preface"));

        // Partition → XML → a new partition.
        const std::string xml = asXML(*read.metadata);
        std::cout << "XML: " << xml.size() << " bytes\n";
        // The copy starts with the default dictionary and no link to `read`; the reader fills it
        // through the pointer from the XML bytes alone.
        Metadata::PartitionMetadata copy(MetaMetadata::Dictionary::createDefault());
        XML2Partition::getPartitionMetadataFromBuffer(
            reinterpret_cast<const std::uint8_t*>(xml.data()),
            static_cast<std::uint32_t>(xml.size()), &copy);

        // One property changed, then a header-only MXF file.
        auto& name = dynamic_cast<Metadata::SimpleElement&>(
            element(firstSet(copy, L"MaterialPackage"), L"Name"));
        // `name` refers to the element inside `copy`, so the new value is part of what the next
        // line writes. The element takes ownership of the value. Had the property not been a
        // SimpleElement, the reference cast above would have thrown std::bad_cast, which the
        // handler below reports.
        name.set(std::make_unique<Types::UTF16String>(L"Edited by the example"));
        MXF::writeHeaderOnlyFile(argv[2], copy);

        // What the written file says.
        const auto written = MXF::readPartitionMetadataFromFile(argv[2]);
        const auto& writtenName = dynamic_cast<const Metadata::SimpleElement&>(
            element(firstSet(*written.metadata, L"MaterialPackage"), L"Name"));
        std::cout << "MaterialPackage Name is now \""
                  << narrow(dynamic_cast<const Types::UTF16String&>(*writtenName.value()).value())
                  << "\"\n";
        return 0;
    } catch (const std::exception& error) {
        // Missing sets or properties, failed casts and other errors derived from std::exception
        // all end here, with one line on standard error.
        std::cerr << "edit_header_metadata: " << error.what() << "\n";
        return 1;
    }
}
