/*
 * Writes a metadata set as an element under the given parent and hands its elements to
 * ToXMLElementVisitor in a defined order. That visitor may follow strong references and start
 * another set writer, so the two classes call each other recursively. The shared list of written
 * sets ends cycles, and a counter per thread limits the depth. Sets are registered and attached
 * before their contents are written, and the code further down relies on both.
 */
#include "XMLBuilder/ToXMLMetadataSetVisitor.h"

#include "Tessel/Exceptions.h"
#include "Tessel/KLV/Key.h"
#include "Tessel/MetaMetadata/AbstractMetaAttribute.h"
#include "Tessel/MetaMetadata/MetaMetadataSet.h"
#include "Tessel/Metadata/DarkParsedGroup.h"
#include "Tessel/Metadata/Element.h"
#include "Tessel/Metadata/MetadataSet.h"
#include "XMLBuilder/ToXMLElementVisitor.h"
#include "XMLBuilder/ToXMLMetaAttributeVisitor.h"

#include <algorithm>
#include <cwctype>
#include <limits>

namespace Tessel::XMLBuilder {
namespace {

// Compares positions only, so elements with equal positions count as equivalent and their order is
// left to the stable sort.
bool comparator(const std::pair<const Metadata::Element*, std::uint32_t>& a,
                const std::pair<const Metadata::Element*, std::uint32_t>& b) {
    return a.second < b.second;
}

// The position that a "SchemaIndex" text gives: leading white space, an optional sign
// and decimal digits read as a signed 32-bit number (clamped), taken as unsigned, so
// that a negative index sorts after every other. A text without digits sorts last.
std::uint32_t schemaIndexPosition(const wchar_t* text) {
    while (*text && std::iswspace(static_cast<std::wint_t>(*text)))
        ++text;
    const bool negative = *text == L'-';
    if (*text == L'-' || *text == L'+')
        ++text;
    if (*text < L'0' || *text > L'9')
        return std::numeric_limits<std::uint32_t>::max();
    constexpr long long limit = std::numeric_limits<std::int32_t>::max();
    long long magnitude = 0;
    // Capping at 2147483648 on every step keeps the product far from overflow however many digits
    // follow, and still lets -2147483648 be reached. Reading stops at the first non-digit, so
    // "12abc" gives 12.
    for (; *text >= L'0' && *text <= L'9'; ++text)
        magnitude = std::min(magnitude * 10 + (*text - L'0'), limit + 1);
    // "99999999999" ends as 2147483647, while "-1" becomes 4294967295 after the conversion to
    // unsigned, the same position as a text without digits.
    const long long number = negative ? -magnitude : std::min(magnitude, limit);
    return static_cast<std::uint32_t>(static_cast<std::int32_t>(number));
}

// Counts the set elements being written inside one another on this thread. Each level
// costs stack, so a crafted file with a very long chain of strong references is
// refused instead of exhausting it; real partitions nest about ten sets deep.
thread_local unsigned int nestingDepth = 0;

// Ties the counter to a scope, so it also goes down again when writing a set ends in an exception.
class NestingGuard {
public:
    explicit NestingGuard(const Metadata::MetadataSet& set) {
        // The test comes before the increment because a constructor that throws gets no destructor
        // call; counting first would leave the depth one too high on this thread. With 256 sets
        // open, the next one is refused.
        if (nestingDepth == ToXMLMetadataSetVisitor::maximumNestingDepth)
            TESSEL_THROW(Exceptions::InvalidFormat,
                         L"strong references lead more than "
                             << ToXMLMetadataSetVisitor::maximumNestingDepth
                             << L" sets deep, at the set " << set.key().toString()
                             << L" with InstanceUID " << set.instanceUID().toString());
        ++nestingDepth;
    }
    ~NestingGuard() { --nestingDepth; }
    NestingGuard(const NestingGuard&) = delete;
    NestingGuard& operator=(const NestingGuard&) = delete;
};

} // namespace

ToXMLMetadataSetVisitor::ToXMLMetadataSetVisitor(const Metadata::PartitionMetadata* partition,
                                                 xercesc::DOMElement& parent,
                                                 bool nestedStrongReferences, bool structuralOnly,
                                                 PrefixMap& prefixes, MetadataSetsList& written)
    : parent_(parent), partition_(partition), nestedStrongReferences_(nestedStrongReferences),
      structuralOnly_(structuralOnly), prefixes_(prefixes), written_(written) {
}

bool ToXMLMetadataSetVisitor::checkIfExistsMetadataSetsList(const Metadata::MetadataSet& set) {
    return !written_.insert(&set).second;
}

void ToXMLMetadataSetVisitor::visit(const Metadata::MetadataSet& set) {
    // The set is registered before its contents are written. If A refers to B and B back to A, the
    // second visit to A returns here and the recursion ends.
    if (checkIfExistsMetadataSetsList(set))
        return;
    xercesc::DOMDocument* document = parent_.getOwnerDocument();
    const auto& entry = set.metaMetadataSet();
    if (entry) {
        // Flat mode is counted as well: a target written as a sibling is still visited while the
        // elements of the referring set are being processed, so it uses stack in the same way.
        const NestingGuard guard(set);
        const std::wstring& prefix = entry->property(XMLDEFAULTPREFIX);
        const std::wstring& namespaceURI = entry->property(XMLNAMESPACEURI);
        const std::wstring qualifiedName = prefix + L":" + entry->property(XMLTAGNAME);
        prefixes_.try_emplace(namespaceURI, prefix);
        xercesc::DOMElement* element =
            createElementNS(document, namespaceURI.c_str(), qualifiedName.c_str());
        // Must come before the contents are written, since processMetadataSet asks this element
        // for its parent to place referenced sets beside it.
        parent_.appendChild(element);
        parseInvalidElements(set, element);
        parseValidElements(set, element);
    } else if (dynamic_cast<const Metadata::DarkParsedGroup*>(&set)) {
        // For a dark parsed group `parent_` serves only to reach the document; the output goes
        // under the root element. A set that has no dictionary entry and is not such a group
        // writes nothing.
        bindPrefixIfUnbound(TYPESPREFIX, TYPESNAMESPACEURI, prefixes_);
        bindPrefixIfUnbound(GROUPSPREFIX, GROUPSNAMESPACEURI, prefixes_);
        xercesc::DOMElement* root = document->getDocumentElement();
        xercesc::DOMElement* group = retrieveFloatingDarkMetadataNode(document, root);
        root->appendChild(group);
        appendMetadataSetHasDark(&set, partition_, document, group, prefixes_);
    }
}

void ToXMLMetadataSetVisitor::parseInvalidElements(const Metadata::MetadataSet& set,
                                                   xercesc::DOMElement* setElement) {
    ElementRecords records;
    std::uint32_t position = 0;
    for (auto it = set.invalidBegin(); it != set.invalidEnd(); ++it) {
        const Metadata::Element* element = *it;
        ToXMLMetaAttributeVisitor attribute;
        element->metaAttribute()->accept(attribute);
        // The running number gives each element a distinct ascending position, so the common sort
        // leaves the invalid elements in their stored order.
        records.emplace_back(element, position++);
    }
    parseSortElements(records, set, setElement);
}

void ToXMLMetadataSetVisitor::parseValidElements(const Metadata::MetadataSet& set,
                                                 xercesc::DOMElement* setElement) {
    ElementRecords records;
    for (auto it = set.begin(); it != set.end(); ++it) {
        const Metadata::Element* element = *it;
        ToXMLMetaAttributeVisitor attribute;
        element->metaAttribute()->accept(attribute);
        // Besides leaving out misplaced and unknown elements, this keeps a null pointer from
        // schemaIndexPosition, which reads the text at once.
        if (!attribute.getSchemaIndex())
            continue;
        records.emplace_back(element, schemaIndexPosition(attribute.getSchemaIndex()));
    }
    parseSortElements(records, set, setElement);
}

void ToXMLMetadataSetVisitor::parseSortElements(ElementRecords& records,
                                                const Metadata::MetadataSet& set,
                                                xercesc::DOMElement* setElement) {
    // Stability matters for equal indexes: positions 3, 1, 3 come out as 1, 3, 3 with the two
    // threes in the order the set holds them.
    std::stable_sort(records.begin(), records.end(), comparator);
    const bool structuralSet = KLV::isStructuralMetadataSet(set.key());
    for (const auto& record : records) {
        // The set's own element becomes the parent for the element writer, while the prefixes and
        // the written list are passed on for any sets that references lead to.
        ToXMLElementVisitor elementWriter(partition_, *setElement, nestedStrongReferences_,
                                          structuralOnly_, structuralSet, prefixes_, written_);
        record.first->accept(elementWriter);
    }
}

} // namespace Tessel::XMLBuilder
