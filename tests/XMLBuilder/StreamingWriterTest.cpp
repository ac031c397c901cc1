// The streaming writer against the DOM path: for every sample, the hand-built partition
// and partitions holding texts that need escaping, in every combination of the two
// switches, both encodings and both layouts, the text written while walking the
// partition is byte for byte the serialised text of the built document.

#include "Tessel/Exceptions.h"
#include "Tessel/MXF/PartitionReader.h"
#include "Tessel/MetaMetadata/Dictionary.h"
#include "Tessel/MetaMetadata/MisplacedAttribute.h"
#include "Tessel/Metadata/SimpleElement.h"
#include "Tessel/Types/UTF16String.h"
#include "Tessel/Types/UUID.h"
#include "WriterTestPartition.h"
#include "XMLBuilder/Partition2XML.h"
#include "XMLBuilder/Partition2XMLText.h"
#include "XMLUtils/Serialization.h"
#include "tests/Tessel/MXFSamples.h"
#include "tests/support/HandBuiltPartition.h"

#include <xercesc/dom/DOMException.hpp>

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace Tessel::XMLBuilder::Testing {
namespace {

// One combination of arguments handed to both writers. The switches nested and structuralOnly go
// to partition2XML and partition2XMLStream alike; indent and encoding reach the DOM path only when
// its document is serialised. The forms are built by position from a braced list, so with three
// bools in a row a changed field order would still compile and silently swap their meaning.
struct Form {
    bool nested;
    bool structuralOnly;
    bool indent;
    XMLUtils::EncodingType encoding;
};

// Two values for each of four fields give 2 x 2 x 2 x 2 = 16 forms. The encoding varies fastest,
// so the list starts with nested, unindented UTF-8 and then nested, unindented UTF-16, neither of
// them structural-only.
std::vector<Form> everyForm() {
    std::vector<Form> forms;
    for (const bool nested : {true, false})
        for (const bool structuralOnly : {false, true})
            for (const bool indent : {false, true})
                for (const auto encoding :
                     {XMLUtils::EncodingType::UTF8, XMLUtils::EncodingType::UTF16})
                    forms.push_back({nested, structuralOnly, indent, encoding});
    return forms;
}

// Labels a form in failure messages: nested=false, structuralOnly=true, indent=false with UTF16
// reads "flat structural-only UTF-16".
std::string formName(const Form& form) {
    // The first piece must be a std::string, because the conditionals yield plain character
    // pointers, which cannot be added to each other.
    return std::string(form.nested ? "nested" : "flat") +
           (form.structuralOnly ? " structural-only" : "") + (form.indent ? " indented" : "") +
           (form.encoding == XMLUtils::EncodingType::UTF8 ? " UTF-8" : " UTF-16");
}

// Both texts of `partition` in `form`, from `start` (the Preface when null).
void expectSameText(const Metadata::PartitionMetadata& partition,
                    const Metadata::MetadataSet* start, const Form& form) {
    // The callers loop over many forms inside one test, so without this trace a failure would not
    // say which form differed.
    SCOPED_TRACE(formName(form));
    // The DOM path is handed a non-const pointer, while the streaming call below takes the
    // partition as const.
    auto* writable = const_cast<Metadata::PartitionMetadata*>(&partition);
    // A null start selects the overload without a start set. The streaming function has no such
    // second overload here and receives the null itself.
    const auto document = start ? partition2XML(writable, start, form.nested, form.structuralOnly)
                                : partition2XML(writable, form.nested, form.structuralOnly);
    // A fatal assertion leaves only this helper, so a missing document is not dereferenced below,
    // yet the caller's loop goes on with the next form.
    ASSERT_NE(document, nullptr);
    std::ostringstream built;
    XMLUtils::domToStream(*document, built, form.encoding, {form.indent});
    std::ostringstream streamed;
    // The result is checked before the texts are compared, so that a refusal to write is reported
    // as such and not as a difference from an empty text.
    ASSERT_TRUE(partition2XMLStream(&partition, start, form.nested, form.structuralOnly,
                                    form.encoding, form.indent, streamed));
    // Both strings hold raw encoded bytes. In UTF-16 many of them are zero, which std::string
    // compares like other bytes because it goes by length.
    EXPECT_EQ(streamed.str(), built.str());
}

class StreamedSample : public testing::TestWithParam<MXFSamples::Sample> {};

TEST_P(StreamedSample, IsTheTextOfTheBuiltDocument) {
    // The file is read once per sample, and the same partition then serves all 16 forms. It has to
    // stay alive for the whole loop, since the comparison works on a reference to its metadata.
    const MXF::ReadPartition read =
        MXF::readPartitionMetadataFromFile(MXFSamples::path(GetParam()));
    for (const Form& form : everyForm())
        expectSameText(*read.metadata, nullptr, form);
}

INSTANTIATE_TEST_SUITE_P(EverySample, StreamedSample, testing::ValuesIn(MXFSamples::all()),
                         [](const testing::TestParamInfo<MXFSamples::Sample>& info) {
                             // The sample name goes through testName because GoogleTest accepts
                             // only letters, digits and underscores in a parameter name, and each
                             // name must be unique.
                             return MXFSamples::testName(info.param.name);
                         });

TEST(StreamedHandBuilt, IsTheTextOfTheBuiltDocumentFromEverySet) {
    const auto fixture = TestSupport::buildHandBuiltPartition();
    // For a partition of n sets this compares 16 x (n + 1) pairs of texts: the Preface by default,
    // then each set in turn as the explicit start, the Preface again if it is among them.
    for (const Form& form : everyForm()) {
        expectSameText(*fixture.partition, nullptr, form);
        for (const Metadata::MetadataSet* start : *fixture.partition)
            expectSameText(*fixture.partition, start, form);
    }
}

TEST(StreamedText, EscapesAsTheSerialiserDoes) {
    // The first text mixes the markup characters, both quotes, tab, carriage return, line feed,
    // the sequence "]]>", U+0085, U+2028 and a character beyond U+FFFF, which takes four bytes in
    // UTF-8 and a surrogate pair in UTF-16. The second is empty, to compare how both paths write
    // an element whose text has no characters.
    for (const std::wstring& name :
         {std::wstring(L"a&b<c>d\"e'f\tg\rh\ni ]]> \x85\x2028 \U0001F600"), std::wstring()}) {
        TestPartition partition;
        Metadata::MetadataSet& preface = partition.create(L"Preface");
        Metadata::MetadataSet& identification = partition.create(L"Identification");
        refer(preface, L"Identifications", identification);
        setValue(identification, L"CompanyName", std::make_unique<Types::UTF16String>(name));
        for (const Form& form : everyForm())
            expectSameText(partition.partition(), nullptr, form);
    }
}

// Returns the text from the Preface in UTF-8 without indentation, so that a search string can span
// neighbouring tags with no white space between them. The result of the call is dropped: if
// nothing were written, the text would be empty and the caller's search would fail.
std::string streamedText(const Metadata::PartitionMetadata& partition, bool nested) {
    std::ostringstream text;
    partition2XMLStream(&partition, nullptr, nested, false, XMLUtils::EncodingType::UTF8, false,
                        text);
    return text.str();
}

// Where the serialiser declares a namespace on the element that needs it, so does the
// text: the default namespace of a reference to several sets, "groups" for an
// extension group when nothing else is in that namespace.
TEST(StreamedText, DeclaresNamespacesLocallyWhereTheSerialiserDoes) {
    TestPartition partition;
    Metadata::MetadataSet& preface = partition.create(L"Preface");
    Metadata::MetadataSet& first = partition.create(L"Identification");
    Metadata::MetadataSet& second = partition.create(L"Identification");
    // Gives the second Identification the identifier of the first, so the single reference made
    // next matches two sets. That is the case which produces MULTIPLE_METADATASETS_REF in the flat
    // form.
    setValue(second, L"InstanceUID", std::make_unique<Types::UUID>(first.instanceUID()));
    refer(preface, L"Identifications", first);
    const auto metaElement = partition->partitionDictionary().dictionary()->findMetaElementByName(
        L"urn:SMPTE:RP210", L"TrackName");
    // TrackName is attached to the Preface as a misplaced attribute, which puts it into the
    // extension group. The cast to a reference throws std::bad_cast if the created element is not
    // a simple one.
    dynamic_cast<Metadata::SimpleElement&>(
        *preface.createInvalidElement(Metadata::Element::MetaAttributePointer(
            std::make_shared<const MetaMetadata::MisplacedAttribute>(metaElement))))
        .set(std::make_unique<Types::UTF16String>(L"V1"), false);
    for (const Form& form : everyForm())
        expectSameText(partition.partition(), nullptr, form);
    // The comparison above only shows that both paths agree; the two searches pin the text itself.
    // This one uses the flat form, where the reference element declares the default namespace on
    // its own tag.
    EXPECT_NE(
        streamedText(partition.partition(), false)
            .find("<MULTIPLE_METADATASETS_REF xmlns=\"urn:SMPTE:S377M\" types:TargetInstance="),
        std::string::npos);
    // In the nested form the group element declares "groups" itself, while its rp210 child carries
    // no declaration because that prefix is already bound further out.
    EXPECT_NE(streamedText(partition.partition(), true)
                  .find("<groups:ExtensionElements xmlns:groups=\"urn:SMPTE:Groups:MXF\">"
                        "<rp210:TrackName>V1</rp210:TrackName>"),
              std::string::npos);
}

TEST(StreamedText, RefusesWhatXMLCannotHoldAsTheSerialiserDoes) {
    // Two control characters and the noncharacter U+FFFE, none of which XML 1.0 allows, not even
    // as a character reference. Each follows a valid "x", so the refusal has to come from inside a
    // text.
    for (const wchar_t character : {L'\x01', L'\x1f', L'\xfffe'}) {
        TestPartition partition;
        Metadata::MetadataSet& preface = partition.create(L"Preface");
        Metadata::MetadataSet& identification = partition.create(L"Identification");
        refer(preface, L"Identifications", identification);
        setValue(identification, L"CompanyName",
                 std::make_unique<Types::UTF16String>(std::wstring(L"x") + character));
        std::u16string text;
        EXPECT_THROW(
            partition2XML(&partition.partition(), true, false, XMLUtils::EncodingType::UTF8, text),
            Exceptions::InvalidFormat);
        std::ostringstream streamed;
        EXPECT_THROW(partition2XMLStream(&partition.partition(), nullptr, true, false,
                                         XMLUtils::EncodingType::UTF8, false, streamed),
                     Exceptions::InvalidFormat);
        // Building the document must succeed with the same value: the DOM stores the character
        // unchecked, and the exception comes only when the document is serialised.
        const auto document = partition2XML(&partition.partition(), true, false);
        std::ostringstream built;
        EXPECT_THROW(XMLUtils::domToStream(*document, built, XMLUtils::EncodingType::UTF8),
                     Exceptions::InvalidFormat);
    }
}

TEST(StreamedText, RefusesTheNamesTheDOMRefuses) {
    std::u16string text;
    StringSink sink(text);
    TextOutput output(sink, XMLUtils::EncodingType::UTF8, false, {});
    // Each refused name breaks a different rule: a prefix without a namespace, an empty prefix, an
    // empty local part, and a local part starting with a digit.
    EXPECT_THROW(output.startElement(u"", u"rp210:Name"), xercesc::DOMException);
    EXPECT_THROW(output.startElement(u"urn:x", u":Name"), xercesc::DOMException);
    EXPECT_THROW(output.startElement(u"urn:x", u"rp210:"), xercesc::DOMException);
    EXPECT_THROW(output.startElement(u"urn:x", u"1Name"), xercesc::DOMException);
    // An attribute needs an open element, so one valid start comes first. It also shows that the
    // four refused calls have left the output usable.
    output.startElement(u"urn:x", u"x:Name");
    // The blank inside the local part makes this name invalid, although its prefix and namespace
    // match the open element.
    EXPECT_THROW(output.attribute(u"urn:x", u"x:a b", u"1"), xercesc::DOMException);
}

TEST(StreamedText, GivesNothingWithoutPreface) {
    TestPartition partition;
    // The partition is not empty, but without a Preface there is no default set to start from.
    partition.create(L"ContentStorage");
    std::ostringstream streamed;
    EXPECT_FALSE(partition2XMLStream(&partition.partition(), nullptr, true, false,
                                     XMLUtils::EncodingType::UTF16, false, streamed));
    // A null partition is a permitted argument and gives false as well, here on the same stream as
    // the call before.
    EXPECT_FALSE(partition2XMLStream(nullptr, nullptr, true, false, XMLUtils::EncodingType::UTF8,
                                     false, streamed));
    // Neither call may leave even a byte order mark or an XML declaration behind.
    EXPECT_EQ(streamed.str(), "");
}

} // namespace
} // namespace Tessel::XMLBuilder::Testing
