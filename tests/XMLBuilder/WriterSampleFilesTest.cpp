// Every MXF sample read with the MXF reader and written in both reference modes: the
// text parses back with namespaces on, every set of the partition is in it, and every
// reference names a written set or is a dangling reference.

#include "Tessel/MXF/PartitionReader.h"
#include "Tessel/Metadata/DarkParsedGroup.h"
#include "XMLBuilder/Partition2XML.h"
#include "XMLUtils/DocumentLoader.h"
#include "XMLUtils/UnicodeString.h"
#include "tests/Tessel/MXFSamples.h"

#include <xercesc/dom/DOMAttr.hpp>
#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMElement.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace Tessel::XMLBuilder::Testing {
namespace {

// Reads a sample once, writes its partition nested and flat, parses each text again and compares
// what the document holds with what the partition holds. The sets are counted by InstanceUID
// before the loop; for each mode takeCensus then walks the parsed tree into a fresh Census, so
// that no count carries over from one mode to the other. The comparison is by UID and by number,
// not by the content of the sets.
struct SampleFile {
    std::string name;
    std::string path;
};

// Lists the samples without looking for the files. The test checks for its own file, so a missing
// sample is reported as skipped and does not vanish from the list.
std::vector<SampleFile> sampleFiles() {
    std::vector<SampleFile> files;
    for (const auto& sample : MXFSamples::all())
        files.push_back({MXFSamples::testName(sample.name), MXFSamples::path(sample)});
    return files;
}

std::wstring text(const XMLCh* domText) {
    return XMLUtils::xmlStringToString(domText);
}

// What a written document holds, gathered in one walk.
struct Census {
    std::map<std::wstring, std::size_t> setElements; // by "rp210:InstanceUID"
    std::vector<std::wstring> referenceTargets;      // "types:TargetInstance" but dangling
    std::size_t danglingReferences = 0;
    std::size_t darkSetElements = 0; // in the floating group
};

// Attributes are found by namespace and local name, whatever their prefix, but elements are told
// apart by qualified name. The names compared here must therefore match the prefixes the writer
// uses.
void takeCensus(const xercesc::DOMElement& element, bool inFloatingGroup, Census& census) {
    static const XMLUtils::UnicodeString rp210(L"urn:SMPTE:RP210");
    static const XMLUtils::UnicodeString instanceUID(L"InstanceUID");
    static const XMLUtils::UnicodeString types(L"urn:SMPTE:Types:MXF");
    static const XMLUtils::UnicodeString targetInstance(L"TargetInstance");
    const std::wstring name = text(element.getNodeName());
    if (const xercesc::DOMAttr* uid =
            element.getAttributeNodeNS(rp210.utf16(), instanceUID.utf16()))
        ++census.setElements[text(uid->getValue())];
    if (const xercesc::DOMAttr* target =
            element.getAttributeNodeNS(types.utf16(), targetInstance.utf16())) {
        // A dangling reference has a target too, but by definition no set element to match it, so
        // it is kept out of the list that is checked later.
        if (name == L"s377m:Dangling_REF")
            ++census.danglingReferences;
        else
            census.referenceTargets.push_back(text(target->getValue()));
    }
    if (inFloatingGroup && name == L"groups:DarkMetadata")
        ++census.darkSetElements;
    // The flag holds for what lies below the group but is cleared below a dark set, so an element
    // inside a dark set is not counted as another one.
    const bool floating = name == L"groups:FloatingDarkMetadata";
    for (const xercesc::DOMElement* child = element.getFirstElementChild(); child;
         child = child->getNextElementSibling())
        takeCensus(*child, floating || (inFloatingGroup && name != L"groups:DarkMetadata"), census);
}

class SampleWriting : public testing::TestWithParam<SampleFile> {};

TEST_P(SampleWriting, BothModesWriteEverySetAndOnlyReferencesToWrittenSets) {
    if (!std::filesystem::exists(GetParam().path))
        GTEST_SKIP() << "no sample " << GetParam().path;
    const MXF::ReadPartition read = MXF::readPartitionMetadataFromFile(GetParam().path);
    const Metadata::PartitionMetadata& partition = *read.metadata;

    std::map<std::wstring, std::size_t> setsByInstanceUID;
    std::size_t darkParsedGroups = 0;
    // Dark parsed groups are counted apart because they are written as dark sets. A set without a
    // definition or without an InstanceUID enters neither count, as the census could not find it
    // by UID.
    for (auto it = partition.begin(); it != partition.end(); ++it) {
        if (dynamic_cast<const Metadata::DarkParsedGroup*>(*it))
            ++darkParsedGroups;
        else if ((*it)->metaMetadataSet() && (*it)->hasInstanceUID())
            ++setsByInstanceUID[(*it)->instanceUID().toString()];
    }

    for (const bool nested : {true, false}) {
        SCOPED_TRACE(nested ? "nested" : "flat");
        std::u16string written;
        partition2XML(read.metadata.get(), nested, false, XMLUtils::EncodingType::UTF16, written);
        ASSERT_FALSE(written.empty());
        const XMLUtils::ParserPtr parser = XMLUtils::createParser();
        // The size is passed in bytes, not characters: a text of 100 UTF-16 units is 200 bytes
        // long.
        const xercesc::DOMDocument* document = XMLUtils::loadDocumentFromBuffer(
            written.data(), written.size() * sizeof(char16_t), *parser);

        Census census;
        takeCensus(*document->getDocumentElement(), false, census);
        for (const auto& [uid, sets] : setsByInstanceUID) {
            const std::size_t elements = census.setElements[uid];
            EXPECT_GE(elements, 1u) << "no set element for " << Utils::wstringToString(uid);
            // Two sets may share a UID, so the limit is the number of sets with that UID and not
            // one. It is tested for nested mode only.
            if (nested) {
                EXPECT_LE(elements, sets) << Utils::wstringToString(uid) << " written again";
            }
        }
        // A lower bound, since a dark parsed group with several references can be written more
        // than once in flat mode.
        EXPECT_GE(census.darkSetElements, partition.darkSize() + darkParsedGroups);
        for (const std::wstring& target : census.referenceTargets)
            EXPECT_EQ(census.setElements.count(target), 1u)
                << "a reference to " << Utils::wstringToString(target) << " names no set element";
    }
}

INSTANTIATE_TEST_SUITE_P(EverySample, SampleWriting, testing::ValuesIn(sampleFiles()),
                         [](const testing::TestParamInfo<SampleFile>& info) {
                             return info.param.name;
                         });

} // namespace
} // namespace Tessel::XMLBuilder::Testing
