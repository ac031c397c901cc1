// The naming and DOM helpers shared by the writer and the reader.

#include "XMLBuilder/XMLBuilderUtils.h"
#include "XMLUtils/Initializer.h"

#include <xercesc/dom/DOMComment.hpp>
#include <xercesc/dom/DOMImplementation.hpp>
#include <xercesc/dom/DOMImplementationRegistry.hpp>
#include <xercesc/dom/DOMText.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace Tessel::XMLBuilder {
namespace {

// One row pairs a name with what both splitting functions must return for it, so a change to one
// function is checked against the other.
struct QualifiedNameCase {
    std::wstring name;
    std::wstring prefix;
    std::wstring localName;
};

class QualifiedNameSplit : public testing::TestWithParam<QualifiedNameCase> {};

// Splitting happens at the first colon, so "a:b:c" gives the prefix "a" and the local name "b:c".
// A leading colon gives an empty prefix. A name without a colon comes back whole from both
// functions, so callers cannot tell "no prefix" from an empty result.
TEST_P(QualifiedNameSplit, SplitsAtTheFirstColon) {
    EXPECT_EQ(getPrefix(GetParam().name), GetParam().prefix);
    EXPECT_EQ(getLocalName(GetParam().name), GetParam().localName);
}

INSTANTIATE_TEST_SUITE_P(
    Names, QualifiedNameSplit,
    testing::Values(QualifiedNameCase{L"rp210:InstanceUID", L"rp210", L"InstanceUID"},
                    QualifiedNameCase{L"Preface", L"Preface", L"Preface"},
                    QualifiedNameCase{L"a:b:c", L"a", L"b:c"},
                    QualifiedNameCase{L":local", L"", L"local"}, QualifiedNameCase{L"", L"", L""}));

// A null entry is valid input and selects the fallback names. The node name is the set name with
// the groups prefix in front.
TEST(MetadataSetNames, ASetWithoutEntryIsDarkMetadataOfTheGroupsPrefix) {
    EXPECT_EQ(getMetadataSetName(nullptr), L"DarkMetadata");
    EXPECT_EQ(getMetadataSetNodeName(nullptr), L"groups:DarkMetadata");
}

// The map is keyed by URI, so several URIs may carry the same prefix. Key order decides between
// them: "urn:a" wins over "urn:b" although it is listed second. Prefixes must match in full, so
// "othe" finds nothing and gives an empty string.
TEST(PrefixMapLookup, GivesTheFirstURIInMapOrderForAPrefix) {
    const PrefixMap prefixes = {{L"urn:b", L"shared"}, {L"urn:a", L"shared"}, {L"urn:c", L"other"}};
    EXPECT_EQ(getNamespaceFromPrefix(L"shared", prefixes), L"urn:a");
    EXPECT_EQ(getNamespaceFromPrefix(L"other", prefixes), L"urn:c");
    EXPECT_EQ(getNamespaceFromPrefix(L"othe", prefixes), L"");
}

TEST(PrefixMapLookup, BindsAPrefixOnlyWhenNoURIHasIt) {
    PrefixMap prefixes = {{L"urn:elsewhere", L"types"}};
    // The prefix is already taken by another URI, so the map must stay as it was. A second entry
    // would make the prefix ambiguous.
    bindPrefixIfUnbound(L"types", L"urn:SMPTE:Types:MXF", prefixes);
    EXPECT_EQ(prefixes, (PrefixMap{{L"urn:elsewhere", L"types"}}));
    bindPrefixIfUnbound(L"groups", L"urn:SMPTE:Groups:MXF", prefixes);
    EXPECT_EQ(prefixes.at(L"urn:SMPTE:Groups:MXF"), L"groups");
}

class DocumentHelpers : public testing::Test {
protected:
    // Xerces-C has to be initialised before the registry is asked for an implementation, so the
    // Initializer call comes first.
    void SetUp() override {
        XMLUtils::Initializer::instance();
        xercesc::DOMImplementation* implementation =
            xercesc::DOMImplementationRegistry::getDOMImplementation(
                XMLUtils::UnicodeString(L"Core").utf16());
        document_.reset(implementation->createDocument(
            XMLUtils::UnicodeString(L"urn:SMPTE:S377M").utf16(),
            XMLUtils::UnicodeString(L"s377m:MetadataSets").utf16(), nullptr));
        root_ = document_->getDocumentElement();
    }

    xercesc::DOMElement* element(const wchar_t* namespaceURI, const wchar_t* qualifiedName) {
        return createElementNS(document_.get(), namespaceURI, qualifiedName);
    }

    // Owns the nodes created through it, attached to the tree or not. The raw element pointers in
    // the tests, root_ included, are valid only while it lives.
    std::unique_ptr<xercesc::DOMDocument> document_;
    xercesc::DOMElement* root_ = nullptr;
};

// The inner element is attached and declares its prefix, yet the lookup gives an empty string for
// it, because only the attributes of the document element count.
TEST_F(DocumentHelpers, SeesOnlyDeclarationsOnTheDocumentElement) {
    setAttributeNS(root_, L"http://www.w3.org/2000/xmlns/", L"xmlns:rp210", L"urn:SMPTE:RP210");
    xercesc::DOMElement* inner = element(L"urn:SMPTE:S377M", L"s377m:Preface");
    root_->appendChild(inner);
    setAttributeNS(inner, L"http://www.w3.org/2000/xmlns/", L"xmlns:inner", L"urn:inner");
    EXPECT_EQ(getPrefixNamespaceURI(document_.get(), L"rp210"), L"urn:SMPTE:RP210");
    EXPECT_EQ(getPrefixNamespaceURI(document_.get(), L"inner"), L"");
}

TEST_F(DocumentHelpers, ReadsAttributeValuesAndOnlyTheFirstChild) {
    xercesc::DOMElement* holder = element(L"urn:x", L"x:Holder");
    EXPECT_EQ(retrieveNodeValue(holder), L"");
    setAttributeNS(holder, L"urn:x", L"x:value", L"attribute text");
    EXPECT_EQ(
        retrieveNodeValue(holder->getAttributeNodeNS(XMLUtils::UnicodeString(L"urn:x").utf16(),
                                                     XMLUtils::UnicodeString(L"value").utf16())),
        L"attribute text");
    // The comment goes in ahead of the text so that the two possible answers differ: the result is
    // "note", not "text", and the values are not joined.
    holder->appendChild(document_->createComment(XMLUtils::UnicodeString(L"note").utf16()));
    holder->appendChild(document_->createTextNode(XMLUtils::UnicodeString(L"text").utf16()));
    EXPECT_EQ(retrieveNodeValue(holder), L"note");
    xercesc::DOMElement* nested = element(L"urn:x", L"x:Outer");
    nested->appendChild(element(L"urn:x", L"x:Inner"));
    // The first child is an element here, and a DOM element has no node value of its own, so the
    // result is empty.
    EXPECT_EQ(retrieveNodeValue(nested), L"");
}

TEST_F(DocumentHelpers, CreatesTheFloatingGroupOnceAndAttachesIt) {
    root_->appendChild(document_->createTextNode(XMLUtils::UnicodeString(L"\n").utf16()));
    root_->appendChild(element(L"urn:SMPTE:S377M", L"s377m:Preface"));
    xercesc::DOMElement* group = retrieveFloatingDarkMetadataNode(document_.get(), root_);
    EXPECT_EQ(group->getParentNode(), root_);
    EXPECT_EQ(root_->getLastChild(), group);
    EXPECT_EQ(XMLUtils::xmlStringToString(group->getNamespaceURI()), L"urn:SMPTE:Groups:MXF");
    // The group is no longer the last child after this, so finding it again cannot depend on its
    // position. The count of 3 below covers Preface, group and Identification; the text node is
    // not an element.
    root_->appendChild(element(L"urn:SMPTE:S377M", L"s377m:Identification"));
    EXPECT_EQ(retrieveFloatingDarkMetadataNode(document_.get(), root_), group);
    EXPECT_EQ(root_->getChildElementCount(), 3u);
}

TEST_F(DocumentHelpers, ARemovedFloatingGroupIsNotFoundAgain) {
    xercesc::DOMElement* group = retrieveFloatingDarkMetadataNode(document_.get(), root_);
    // The removed element still belongs to the document and stays allocated, so comparing its
    // address with the replacement's below is meaningful.
    root_->removeChild(group);
    xercesc::DOMElement* replacement = retrieveFloatingDarkMetadataNode(document_.get(), root_);
    EXPECT_NE(replacement, group);
    EXPECT_EQ(replacement->getParentNode(), root_);
    // After this call the attached group must still be found rather than created a second time,
    // which the child count of 1 confirms.
    forgetFloatingDarkMetadataNode(root_);
    EXPECT_EQ(retrieveFloatingDarkMetadataNode(document_.get(), root_), replacement);
    EXPECT_EQ(root_->getChildElementCount(), 1u);
}

TEST_F(DocumentHelpers, FindsAGroupWrittenByOthersByItsQualifiedName) {
    xercesc::DOMElement* written = element(L"urn:SMPTE:Groups:MXF", L"groups:FloatingDarkMetadata");
    root_->appendChild(written);
    EXPECT_EQ(retrieveFloatingDarkMetadataNode(document_.get(), root_), written);

    // The namespace is the expected one but the prefix is not. The lookup compares the qualified
    // name, so this element is passed over and a new group is created, which has no parent yet.
    xercesc::DOMElement* otherPrefix = element(L"urn:SMPTE:Groups:MXF", L"g:ExtensionElements");
    xercesc::DOMElement* set = element(L"urn:SMPTE:S377M", L"s377m:Preface");
    set->appendChild(otherPrefix);
    xercesc::DOMElement* created = retrieveExtensionsNode(document_.get(), set);
    EXPECT_NE(created, otherPrefix);
    EXPECT_EQ(created->getParentNode(), nullptr);
}

// Unlike the floating group, an extension group is not attached by the function that creates it.
// Until the caller appends one, each call gives another element, so a caller must keep and append
// the very one it filled.
TEST_F(DocumentHelpers, CreatesADistinctUnattachedExtensionGroupUntilOneIsAppended) {
    xercesc::DOMElement* set = element(L"urn:SMPTE:S377M", L"s377m:Preface");
    xercesc::DOMElement* first = retrieveExtensionsNode(document_.get(), set);
    xercesc::DOMElement* second = retrieveExtensionsNode(document_.get(), set);
    EXPECT_NE(first, second);
    EXPECT_EQ(set->getFirstChild(), nullptr);
    set->appendChild(second);
    EXPECT_EQ(retrieveExtensionsNode(document_.get(), set), second);
}

// A prefix without a namespace URI and a name starting with a colon are both refused by the DOM.
// The helper lets the Xerces-C exception through unchanged, so callers have to handle that type.
TEST_F(DocumentHelpers, PassesOnTheDOMRefusalOfABadQualifiedName) {
    EXPECT_THROW(element(L"", L"rp210:Name"), xercesc::DOMException);
    EXPECT_THROW(element(L"urn:x", L":Name"), xercesc::DOMException);
}

} // namespace
} // namespace Tessel::XMLBuilder
