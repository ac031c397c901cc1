/*
 * Builds small partitions by dictionary tag name and reads the written DOM documents back in a
 * compact form. A test first creates its sets, then fills their elements with values and
 * references, and hands the partition to the writer. The filling functions share one lookup that
 * finds an element by its tag name. A wrong name while building throws, whereas a missing child
 * while reading records a test failure and returns null.
 */
#include "WriterTestPartition.h"

#include "Tessel/MetaMetadata/Dictionary.h"
#include "Tessel/MetaMetadata/MetaElement.h"
#include "Tessel/Metadata/CollectionReferenceElement.h"
#include "Tessel/Metadata/ReferenceElement.h"
#include "Tessel/Metadata/SimpleElement.h"
#include "Tessel/Types/StrongReference.h"
#include "Tessel/Types/WeakReference.h"
#include "Tessel/Utils.h"
#include "XMLUtils/UnicodeString.h"

#include <xercesc/dom/DOMDocument.hpp>

#include <gtest/gtest.h>

#include <stdexcept>

namespace Tessel::XMLBuilder::Testing {
namespace {

// Any kind other than WeakReference gives a strong reference, without an error for an unsuitable
// kind.
std::unique_ptr<Types::Reference> referenceOfKind(Types::Identifiers::Identifier kind,
                                                  const Types::UUID& target) {
    if (kind == Types::Identifiers::WeakReference)
        return std::make_unique<Types::WeakReference>(target);
    return std::make_unique<Types::StrongReference>(target);
}

} // namespace

TestPartition::TestPartition()
    : partition_(std::make_unique<Metadata::PartitionMetadata>(
          MetaMetadata::Dictionary::createDefault())) {
}

// Each call makes another set, even for a tag name used before. The lookup result is tested before
// its key is read, so a misspelt name throws std::invalid_argument.
Metadata::MetadataSet& TestPartition::create(const std::wstring& tagName) {
    const auto entry =
        partition_->partitionDictionary().dictionary()->findMetaMetadataSetByTagName(tagName);
    if (!entry)
        throw std::invalid_argument("no dictionary set named " + Utils::wstringToString(tagName));
    return *partition_->createMetadataSet(entry->key());
}

// Finds an element the set already holds and never adds one; the first match wins. The set is
// const but the element returned is not, which is what lets the callers change it.
Metadata::Element& element(const Metadata::MetadataSet& set, const std::wstring& tagName) {
    for (auto it = set.begin(); it != set.end(); ++it) {
        Metadata::Element& candidate = **it;
        // Elements without a dictionary description have a null metaElement and are passed over
        // before the property is read.
        if (candidate.metaElement() && candidate.metaElement()->property(L"XMLTagName") == tagName)
            return candidate;
    }
    throw std::invalid_argument("the set has no element named " + Utils::wstringToString(tagName));
}

void setValue(Metadata::MetadataSet& set, const std::wstring& tagName,
              std::unique_ptr<Types::SimpleDataType> value) {
    // The cast to a reference throws std::bad_cast when the named element is not a simple one, so
    // a wrong call stops the test instead of doing nothing.
    dynamic_cast<Metadata::SimpleElement&>(element(set, tagName)).set(std::move(value), false);
}

void refer(Metadata::MetadataSet& from, const std::wstring& tagName, Metadata::MetadataSet& to) {
    Metadata::Element& property = element(from, tagName);
    // The pointer cast gives null for anything but a single reference, which selects the
    // collection branch. If the element is no collection either, the reference cast there throws
    // std::bad_cast.
    if (auto* single = dynamic_cast<Metadata::ReferenceElement*>(&property))
        single->set(&to);
    else
        dynamic_cast<Metadata::CollectionReferenceElement&>(property).append(&to);
}

// Takes an identifier instead of a set, so a test can build a reference whose target is not in the
// partition.
void referUnverified(Metadata::MetadataSet& from, const std::wstring& tagName,
                     const Types::UUID& target) {
    Metadata::Element& property = element(from, tagName);
    if (auto* single = dynamic_cast<Metadata::ReferenceElement*>(&property)) {
        // A single reference tells strong from weak by its own data type; a collection, in the
        // other branch, tells it by the type of its items.
        single->setUnverifiedReference(referenceOfKind(property.dataType(), target));
    } else {
        dynamic_cast<Metadata::CollectionReferenceElement&>(property).appendUnverifiedReference(
            referenceOfKind(property.itemType(), target));
    }
}

std::wstring text(const XMLCh* domText) {
    return XMLUtils::xmlStringToString(domText);
}

// Text and comments between the elements are left out. The pointers belong to the document and are
// valid only while it lives.
std::vector<const xercesc::DOMElement*> children(const xercesc::DOMElement& element) {
    std::vector<const xercesc::DOMElement*> result;
    for (const xercesc::DOMElement* each = element.getFirstElementChild(); each;
         each = each->getNextElementSibling())
        result.push_back(each);
    return result;
}

// Accepts a document, for which it starts at the document element, or an element. Another kind of
// node must not be passed, since the cast below is unchecked.
std::wstring outline(const xercesc::DOMNode& node) {
    const xercesc::DOMNode& start =
        node.getNodeType() == xercesc::DOMNode::DOCUMENT_NODE
            ? *static_cast<const xercesc::DOMDocument&>(node).getDocumentElement()
            : node;
    const auto& element = static_cast<const xercesc::DOMElement&>(start);
    std::wstring result = text(element.getNodeName());
    const auto elementChildren = children(element);
    // A leaf with content is shown as quoted text, while an element without any child node falls
    // through to empty parentheses. An A holding a B with text x and an empty C gives A(B"x" C()).
    if (elementChildren.empty() && element.getFirstChild()) {
        result += L"\"" + text(element.getTextContent()) + L"\"";
        return result;
    }
    result += L"(";
    for (std::size_t index = 0; index < elementChildren.size(); ++index) {
        if (index != 0)
            result += L" ";
        result += outline(*elementChildren[index]);
    }
    return result + L")";
}

const xercesc::DOMElement* child(const xercesc::DOMElement& element,
                                 const std::wstring& qualifiedName) {
    for (const xercesc::DOMElement* each : children(element)) {
        if (text(each->getNodeName()) == qualifiedName)
            return each;
    }
    // The failure is not fatal and the test runs on, so the caller must check for null before
    // using the result.
    ADD_FAILURE() << "no child element named " << Utils::wstringToString(qualifiedName);
    return nullptr;
}

// The DOM returns an empty string for an absent attribute, so absent and present but empty look
// the same here. The temporary name lives until the call has finished.
std::wstring attribute(const xercesc::DOMElement& element, const std::wstring& qualifiedName) {
    return text(element.getAttribute(XMLUtils::UnicodeString(qualifiedName.c_str()).utf16()));
}

// The pointer must not be null and must hold a document node. Ownership stays with the caller, and
// the reference is valid as long as that document.
const xercesc::DOMElement& root(const std::unique_ptr<xercesc::DOMNode>& document) {
    return *static_cast<const xercesc::DOMDocument&>(*document).getDocumentElement();
}

} // namespace Tessel::XMLBuilder::Testing
