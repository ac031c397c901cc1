// Where the element writer puts each kind of element of a set: identifiers as
// attributes, invalid simple elements in "groups:ExtensionElements", arrays and batches
// item by item, empty collections by their requirement.

#include "XMLBuilder/ToXMLElementVisitor.h"

#include "Tessel/Exceptions.h"
#include "Tessel/MetaMetadata/Dictionary.h"
#include "Tessel/MetaMetadata/MisplacedAttribute.h"
#include "Tessel/MetaMetadata/UnknownAttribute.h"
#include "Tessel/Metadata/CollectionElement.h"
#include "Tessel/Metadata/SimpleElement.h"
#include "Tessel/Types/Array.h"
#include "Tessel/Types/Batch.h"
#include "Tessel/Types/UInt32.h"
#include "Tessel/Types/UTF16String.h"
#include "Tessel/Types/UUID.h"
#include "Tessel/Types/Unknown.h"
#include "WriterTestPartition.h"
#include "XMLBuilder/Partition2XML.h"

#include <xercesc/dom/DOMNamedNodeMap.hpp>

#include <gtest/gtest.h>

namespace Tessel::XMLBuilder::Testing {
namespace {

// Each test fills sets in partition_, converts one of them with written, and compares the outline.
// The outline shows names, nesting and quoted texts but no attributes, so those are checked
// separately through setElement.
class ElementWriting : public testing::Test {
protected:
    // The element written for `set` when it is the start set, in nested mode.
    std::wstring written(const Metadata::MetadataSet& set) {
        // The document is kept in a member because the element references handed out later point
        // into it. Another call replaces it and makes those references invalid.
        document_ = partition2XML(&partition_.partition(), &set, true, false);
        // The set's element is the first child element of the document's root. An outline such as
        // s377m:Identification(rp210:CompanyName"Tessel") puts sub-elements in parentheses and
        // texts in quotes.
        return outline(*root(document_).getFirstElementChild());
    }

    // Must follow a call of written; before that there is no document to look into.
    const xercesc::DOMElement& setElement() const {
        return *root(document_).getFirstElementChild();
    }

    const MetaMetadata::Dictionary& dictionary() {
        return *partition_->partitionDictionary().dictionary();
    }

    // A misplaced element of `set`: the dictionary element `tagName` of rp210, foreign
    // to the set.
    Metadata::Element& misplaced(Metadata::MetadataSet& set, const std::wstring& tagName) {
        const auto metaElement = dictionary().findMetaElementByName(L"urn:SMPTE:RP210", tagName);
        // The new element has no value yet. Whether it is a simple element or a collection depends
        // on the dictionary entry, so the callers cast it to the kind they expect and then fill
        // it.
        return *set.createInvalidElement(Metadata::Element::MetaAttributePointer(
            std::make_shared<const MetaMetadata::MisplacedAttribute>(metaElement)));
    }

    // Adds an element known only by its local tag and raw bytes. It is marked as having a label
    // that is not in the dictionary, and the writer shows it as a DarkElement.
    Metadata::SimpleElement& unknown(Metadata::MetadataSet& set, std::uint16_t localTag,
                                     std::vector<std::uint8_t> bytes) {
        auto& element = dynamic_cast<Metadata::SimpleElement&>(
            *set.createInvalidElement(Metadata::Element::MetaAttributePointer(
                std::make_shared<const MetaMetadata::UnknownAttribute>(
                    Types::LocalTag(localTag),
                    MetaMetadata::UnknownAttribute::LabelNotInDictionary))));
        // The bytes are moved into an Unknown value, so the parameter is taken by value and left
        // without its content afterwards.
        element.set(std::make_unique<Types::Unknown>(std::move(bytes)), false);
        return element;
    }

    TestPartition partition_;
    std::unique_ptr<xercesc::DOMNode> document_;
};

TEST_F(ElementWriting, ElementsWithoutValueAreNotWritten) {
    // The set still has its instance identifier, but that is an attribute and does not appear in
    // the outline. The empty parentheses mean only that there are no child elements.
    EXPECT_EQ(written(partition_.create(L"Identification")), L"s377m:Identification()");
}

TEST_F(ElementWriting, TheIdentifiersBecomeAttributesOfTheSetElement) {
    Metadata::MetadataSet& identification = partition_.create(L"Identification");
    const Types::UUID generation(L"01.23.45.67.89.ab.cd.ef.fe.dc.ba.98.76.54.32.10");
    setValue(identification, L"GenerationUID", std::make_unique<Types::UUID>(generation));
    setValue(identification, L"CompanyName", std::make_unique<Types::UTF16String>(L"Tessel"));
    // CompanyName is the only child: both identifiers have left the element content and are found
    // as attributes below.
    EXPECT_EQ(written(identification), L"s377m:Identification(rp210:CompanyName\"Tessel\")");
    EXPECT_EQ(attribute(setElement(), L"rp210:InstanceUID"),
              identification.instanceUID().toString());
    EXPECT_EQ(attribute(setElement(), L"rp210:GenerationUID"), generation.toString());
    // Looks the attribute up by namespace URI and local name and reads its prefix from the node,
    // which proves that it is bound to the namespace and not merely named with a prefix.
    EXPECT_EQ(text(setElement()
                       .getAttributeNodeNS(XMLUtils::UnicodeString(L"urn:SMPTE:RP210").utf16(),
                                           XMLUtils::UnicodeString(L"InstanceUID").utf16())
                       ->getPrefix()),
              L"rp210");
}

TEST_F(ElementWriting, InvalidSimpleElementsShareOneExtensionGroupBeforeTheDescribedOnes) {
    Metadata::MetadataSet& identification = partition_.create(L"Identification");
    // This described value is set first but must come out last, so the expected order cannot arise
    // from the order of the calls.
    setValue(identification, L"CompanyName", std::make_unique<Types::UTF16String>(L"Tessel"));
    dynamic_cast<Metadata::SimpleElement&>(misplaced(identification, L"Name"))
        .set(std::make_unique<Types::UTF16String>(L"clip"), false);
    // Tag 0x0a0b has no dictionary entry added for it and is expected as a static local tag.
    unknown(identification, 0x0a0b, {0x01, 0xab});
    // Maps tag 0x8100 to a label. The entry must exist before the conversion, since the writer
    // then names the element by its label in place of the tag.
    partition_->partitionDictionary().addEntry(
        Types::LocalTag(0x8100),
        Types::UniversalLabel(L"06.0e.2b.34.01.01.01.0e.0f.0e.0d.0c.0b.0a.09.08"));
    unknown(identification, 0x8100, {0x02});
    // Tag 0x8101 gets no such entry, and its value has no bytes, so the element is expected with
    // an empty text.
    unknown(identification, 0x8101, {});

    EXPECT_EQ(written(identification),
              L"s377m:Identification(groups:ExtensionElements(rp210:Name\"clip\" "
              L"groups:DarkElement\"01AB\" groups:DarkElement\"02\" groups:DarkElement\"\") "
              L"rp210:CompanyName\"Tessel\")");
    const auto invalid = children(*setElement().getFirstElementChild());
    // Stops the test on a wrong count, as the checks below index up to the fourth child.
    ASSERT_EQ(invalid.size(), 4u);
    // The misplaced Name is identified by its own element name and needs no attribute. The unknown
    // elements share one name, so an attribute has to tell which element was meant.
    EXPECT_EQ(invalid[0]->getAttributes()->getLength(), 0u);
    EXPECT_EQ(attribute(*invalid[1], L"groups:StaticLocalTag"), L"0a.0b");
    // The three unknown elements show three ways of naming: a static tag, a label, and a bare
    // local tag. The empty texts here and below make sure that the first two are not mixed.
    EXPECT_EQ(attribute(*invalid[1], L"groups:UniversalLabel"), L"");
    EXPECT_EQ(attribute(*invalid[2], L"groups:StaticLocalTag"), L"");
    EXPECT_EQ(attribute(*invalid[2], L"groups:UniversalLabel"),
              L"06.0e.2b.34.01.01.01.0e.0f.0e.0d.0c.0b.0a.09.08");
    // A dynamic tag that nothing maps to a label: the tag itself.
    EXPECT_EQ(invalid[3]->getAttributes()->getLength(), 1u);
    EXPECT_EQ(attribute(*invalid[3], L"groups:LocalTag"), L"81.01");
    EXPECT_EQ(text(invalid[1]->getNamespaceURI()), L"urn:SMPTE:Groups:MXF");
}

TEST_F(ElementWriting, ABatchGivesOneItemElementPerValueInOrder) {
    Metadata::MetadataSet& segment = partition_.create(L"DMSegment");
    auto& trackIDs = dynamic_cast<Metadata::CollectionElement&>(element(segment, L"TrackIDs"));
    // The values are deliberately unsorted, so a writer that sorted the batch would produce 1, 2,
    // 3 and fail.
    for (std::uint32_t id : {3u, 1u, 2u})
        trackIDs.append(std::make_unique<Types::UInt32>(id));
    EXPECT_EQ(written(segment), L"s377m:DMSegment(rp210:TrackIDs(rp210:Element\"3\" "
                                L"rp210:Element\"1\" rp210:Element\"2\"))");
    const xercesc::DOMElement* item = setElement().getFirstElementChild()->getFirstElementChild();
    // The item elements are in the namespace rp210 stands for, like the collection around them.
    EXPECT_EQ(text(item->getNamespaceURI()), L"urn:SMPTE:RP210");
}

TEST_F(ElementWriting, AnEmptyCollectionIsWrittenOnlyWhenRequired) {
    Metadata::MetadataSet& preface = partition_.create(L"Preface");
    // Both collections are given an empty batch, so each has a value with no items. They differ
    // only in whether the set requires them: EssenceContainers is required,
    // ConformsToSpecifications is not.
    dynamic_cast<Metadata::CollectionElement&>(element(preface, L"EssenceContainers"))
        .setCollection(std::make_unique<Types::Batch>());
    dynamic_cast<Metadata::CollectionElement&>(element(preface, L"ConformsToSpecifications"))
        .setCollection(std::make_unique<Types::Batch>());
    EXPECT_EQ(written(preface), L"s377m:Preface(rp210:EssenceContainers())");
}

TEST_F(ElementWriting, AMisplacedCollectionWithItemsStandsDirectlyInTheSetElement) {
    Metadata::MetadataSet& preface = partition_.create(L"Preface");
    // The extension group takes only simple elements. A misplaced collection with items is written
    // like a described one, and with no invalid simple element present no group is created.
    dynamic_cast<Metadata::CollectionElement&>(misplaced(preface, L"TrackIDs"))
        .append(std::make_unique<Types::UInt32>(7u));
    setValue(preface, L"ObjectModelVersion", std::make_unique<Types::UInt32>(1u));
    EXPECT_EQ(written(preface),
              L"s377m:Preface(rp210:TrackIDs(rp210:Element\"7\") rp210:ObjectModelVersion\"1\")");
}

// The extension group stands where its last member is met: a misplaced collection met
// before that comes first, one met after it follows.
TEST_F(ElementWriting, TheExtensionGroupStandsAtItsLastMember) {
    Metadata::MetadataSet& preface = partition_.create(L"Preface");
    // The invalid elements are met in the order Name, TrackIDs, the unknown element, ChannelIDs.
    // Name opens the list of group members, but the group is not placed yet because a further
    // member follows.
    dynamic_cast<Metadata::SimpleElement&>(misplaced(preface, L"Name"))
        .set(std::make_unique<Types::UTF16String>(L"clip"), false);
    dynamic_cast<Metadata::CollectionElement&>(misplaced(preface, L"TrackIDs"))
        .append(std::make_unique<Types::UInt32>(7u));
    // The last simple invalid element, so the group is placed here. It therefore follows TrackIDs
    // and precedes ChannelIDs, although its first member, Name, was met before either.
    unknown(preface, 0x0a0b, {0x01});
    dynamic_cast<Metadata::CollectionElement&>(misplaced(preface, L"ChannelIDs"))
        .append(std::make_unique<Types::UInt32>(2u));
    EXPECT_EQ(written(preface), L"s377m:Preface(rp210:TrackIDs(rp210:Element\"7\") "
                                L"groups:ExtensionElements(rp210:Name\"clip\" "
                                L"groups:DarkElement\"01\") rp210:ChannelIDs(rp210:Element\"2\"))");
}

TEST_F(ElementWriting, ACollectionThatWasNeverGivenAValueIsNotWritten) {
    Metadata::MetadataSet& preface = partition_.create(L"Preface");
    // Only the element is created; no collection is assigned. Such an element counts as having no
    // value and is skipped, unlike the next test's empty batch.
    misplaced(preface, L"TrackIDs");
    EXPECT_EQ(written(preface), L"s377m:Preface()");
}

TEST_F(ElementWriting, AnEmptyInvalidCollectionStopsTheConversion) {
    Metadata::MetadataSet& preface = partition_.create(L"Preface");
    // An assigned but empty batch is a value, so the element is not skipped. Being invalid, it has
    // no requirement in the set that could decide whether to write it, and the conversion fails.
    dynamic_cast<Metadata::CollectionElement&>(misplaced(preface, L"TrackIDs"))
        .setCollection(std::make_unique<Types::Batch>());
    try {
        // Starts from the Preface through the overload without a start set. The result is not
        // kept, as the call is expected to throw.
        partition2XML(&partition_.partition(), true, false);
        FAIL() << "no exception";
    } catch (const Exceptions::Assertion& failure) {
        // The message is the asserted condition itself, a constant 0: the writer treats this
        // branch as one that must not be reached.
        EXPECT_EQ(failure.message(), L"0");
        EXPECT_EQ(failure.file(), "XMLBuilder/ToXMLElementVisitor");
    }
}

} // namespace
} // namespace Tessel::XMLBuilder::Testing
