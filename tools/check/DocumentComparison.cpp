/*
 * Walks two DOM trees in parallel and records where the copy departs from the original.
 * Comparison::compare() checks one pair of elements and hands their children to
 * compareSequences(), which calls it back for each matched pair. Differences and tolerated losses
 * go into the caller's Findings, while identifiers are paired through the caller's
 * IdentifierMapping, shared by the whole walk, instead of being compared as text. Each place is a
 * path that grows with the depth, such as "/a/b[2]/@c".
 */
#include "tools/check/DocumentComparison.h"

#include "Tessel/Utils.h"
#include "XMLUtils/UnicodeString.h"

#include <xercesc/dom/DOMAttr.hpp>
#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMNamedNodeMap.hpp>

#include <cwctype>
#include <map>
#include <vector>

namespace mxfxml::check {

namespace {

using Tessel::XMLUtils::xmlStringToString;
using xercesc::DOMElement;
using xercesc::DOMNode;

// Both names are matched against qualifiedName(), so the prefix "groups" is part of the match.
const std::wstring floatingGroupName = L"groups:FloatingDarkMetadata";
const std::wstring darkSetName = L"groups:DarkMetadata";
const std::string emptyValueLoss = "empty value or reference not read back";

std::string narrow(const std::wstring& text) {
    return Tessel::Utils::wstringToString(text);
}

std::wstring qualifiedName(const DOMElement& element) {
    const std::wstring local = xmlStringToString(element.getLocalName());
    const XMLCh* prefix = element.getPrefix();
    return prefix == nullptr ? local : xmlStringToString(prefix) + L":" + local;
}

// The values of these attributes may differ between the documents as long as they pair up
// consistently, see pairIdentifiers(). The name is tested with its prefix.
bool isIdentifierAttribute(const std::wstring& name) {
    return name == L"rp210:InstanceUID" || name == L"types:TargetInstance";
}

struct AttributeValue {
    std::wstring qualifiedName;
    std::wstring value;
};

// Attributes by namespace URI and local name (declarations included).
std::map<std::pair<std::wstring, std::wstring>, AttributeValue>
attributesOf(const DOMElement& element) {
    // Keying by namespace and local name makes the match independent of attribute order and
    // prefix; the name as written is kept for messages.
    std::map<std::pair<std::wstring, std::wstring>, AttributeValue> attributes;
    const xercesc::DOMNamedNodeMap* map = element.getAttributes();
    for (XMLSize_t index = 0; index < map->getLength(); ++index) {
        const DOMNode* attribute = map->item(index);
        // The local name is null for an attribute created without namespace support, and the full
        // node name then serves as the key.
        const XMLCh* local = attribute->getLocalName();
        attributes[{xmlStringToString(attribute->getNamespaceURI()),
                    xmlStringToString(local != nullptr ? local : attribute->getNodeName())}] = {
            xmlStringToString(attribute->getNodeName()),
            xmlStringToString(attribute->getNodeValue())};
    }
    return attributes;
}

// Joins only the element's own text and CDATA; text inside child elements is left to their own
// comparison. The text x, a child holding y and then the text z give "xz".
std::wstring directText(const DOMElement& element) {
    std::wstring text;
    for (const DOMNode* child = element.getFirstChild(); child != nullptr;
         child = child->getNextSibling()) {
        if (child->getNodeType() == DOMNode::TEXT_NODE ||
            child->getNodeType() == DOMNode::CDATA_SECTION_NODE)
            text += xmlStringToString(child->getNodeValue());
    }
    return text;
}

// An empty string counts as blank, and so do null characters.
bool isBlank(const std::wstring& text) {
    for (const wchar_t character : text) {
        if (character != L'\0' && !std::iswspace(static_cast<wint_t>(character)))
            return false;
    }
    return true;
}

// An element that a value or reference read back as absent leaves behind.
bool isEmptyValue(const DOMElement& element) {
    // Namespace declarations count as attributes too, so an element that carries only a
    // declaration is not an empty value.
    return element.getFirstElementChild() == nullptr && !element.hasAttributes() &&
           isBlank(directText(element));
}

// The element children of one element, split as the comparison takes them.
struct Children {
    std::vector<const DOMElement*> sets; // every element but the two below
    std::vector<const DOMElement*> darkSets;
    const DOMElement* floatingGroup = nullptr;
};

Children childrenOf(const DOMElement& element) {
    Children children;
    for (const DOMElement* child = element.getFirstElementChild(); child != nullptr;
         child = child->getNextElementSibling()) {
        const std::wstring name = qualifiedName(*child);
        // Only the first floating group is set apart; a further one lands in sets and is compared
        // like an ordinary element.
        if (name == floatingGroupName && children.floatingGroup == nullptr)
            children.floatingGroup = child;
        else if (name == darkSetName)
            children.darkSets.push_back(child);
        else
            children.sets.push_back(child);
    }
    return children;
}

// Keeps only references to the caller's mapping and findings, so both must outlive it.
class Comparison {
public:
    Comparison(IdentifierMapping& mapping, Findings& findings)
        : mapping_(mapping), findings_(findings) {}

    // A different name or namespace ends the work on this pair, so the contents of unrelated
    // elements are not compared. The prefix counts: the same namespace under another prefix is
    // also a difference. Other differences are recorded and the walk goes on.
    void compare(const DOMElement& original, const DOMElement& copy, const std::string& where) {
        const std::wstring name = qualifiedName(original);
        if (name != qualifiedName(copy) || xmlStringToString(original.getNamespaceURI()) !=
                                               xmlStringToString(copy.getNamespaceURI())) {
            findings_.difference(where, "element " + narrow(qualifiedName(copy)) + " instead");
            return;
        }
        compareAttributes(original, copy, where);
        const std::wstring originalText = directText(original);
        const std::wstring copyText = directText(copy);
        // White space beside child elements is layout (indentation), not a value.
        const bool layout = original.getFirstElementChild() != nullptr &&
                            copy.getFirstElementChild() != nullptr && isBlank(originalText) &&
                            isBlank(copyText);
        // Apart from layout, text must match exactly: "5" and "5 " differ, and so do blank texts
        // of unequal length when either element has no child elements.
        if (originalText != copyText && !layout)
            findings_.difference(where, "text \"" + narrow(copyText) + "\" instead of \"" +
                                            narrow(originalText) + "\"");
        const Children originalChildren = childrenOf(original);
        const Children copyChildren = childrenOf(copy);
        // Dark sets are matched apart from the other children, so order is checked within each
        // kind but not between the two.
        compareSequences(originalChildren.sets, copyChildren.sets, where);
        compareSequences(originalChildren.darkSets, copyChildren.darkSets, where);
        // The pointers belong to different trees, so comparing them means something only once the
        // first test has failed: at least one is then null, and unequal pointers mean that exactly
        // one group exists.
        if (originalChildren.floatingGroup != nullptr && copyChildren.floatingGroup != nullptr)
            compare(*originalChildren.floatingGroup, *copyChildren.floatingGroup,
                    where + "/" + narrow(floatingGroupName));
        else if (originalChildren.floatingGroup != copyChildren.floatingGroup)
            findings_.difference(where, originalChildren.floatingGroup != nullptr
                                            ? "floating group missing"
                                            : "unexpected floating group");
    }

private:
    // The first pass finds missing and changed attributes, and the second reports only those that
    // the original lacks, so no attribute is reported twice.
    void compareAttributes(const DOMElement& original, const DOMElement& copy,
                           const std::string& where) {
        const auto originalAttributes = attributesOf(original);
        const auto copyAttributes = attributesOf(copy);
        for (const auto& [key, attribute] : originalAttributes) {
            const auto found = copyAttributes.find(key);
            const std::string attributeWhere = where + "/@" + narrow(attribute.qualifiedName);
            if (found == copyAttributes.end())
                findings_.difference(attributeWhere, "missing");
            else if (isIdentifierAttribute(attribute.qualifiedName))
                pairIdentifiers(attribute.value, found->second.value, attributeWhere);
            else if (attribute.value != found->second.value)
                findings_.difference(attributeWhere, "\"" + narrow(found->second.value) +
                                                         "\" instead of \"" +
                                                         narrow(attribute.value) + "\"");
        }
        for (const auto& [key, attribute] : copyAttributes) {
            if (originalAttributes.count(key) == 0)
                findings_.difference(where + "/@" + narrow(attribute.qualifiedName), "unexpected");
        }
    }

    // A refusal by pair() is reported as a clash with an earlier pairing. If A was paired with X
    // on one element, a later attribute holding A must hold X in the copy, and Y there is a
    // difference. This ties references to the instances they name.
    void pairIdentifiers(const std::wstring& original, const std::wstring& copy,
                         const std::string& where) {
        if (!mapping_.pair(original, copy))
            findings_.difference(where, narrow(copy) + " for " + narrow(original) +
                                            ", which is already paired otherwise");
    }

    // Elements in order; an empty value element of the original may be missing.
    void compareSequences(const std::vector<const DOMElement*>& original,
                          const std::vector<const DOMElement*>& copy, const std::string& where) {
        // copyIndex moves only when a pair is compared, while positions counts every original
        // element by name. With a, an empty b and a in the original and a, a in the copy, b is a
        // loss and the last a is compared with the copy's second as "a[2]".
        std::size_t copyIndex = 0;
        std::map<std::wstring, std::size_t> positions;
        for (const DOMElement* element : original) {
            const std::wstring name = qualifiedName(*element);
            const std::string elementWhere =
                where + "/" + narrow(name) + "[" + std::to_string(++positions[name]) + "]";
            const bool copyMatches =
                copyIndex < copy.size() && qualifiedName(*copy[copyIndex]) == name;
            // Tested before the end of the copy is, so empty elements at the tail are losses
            // rather than differences. The copy's current element stays in place for the next
            // original one.
            if (!copyMatches && isEmptyValue(*element)) {
                findings_.loss(emptyValueLoss);
                continue;
            }
            if (copyIndex == copy.size()) {
                // The loop goes on, so each further original element that is not an empty value
                // gets its own entry.
                findings_.difference(elementWhere, "missing");
                continue;
            }
            // Nothing realigns the two sequences, so later pairs would no longer correspond. The
            // return also skips the report of leftover elements below, but compare() still goes on
            // to the parent's other kinds of children.
            if (!copyMatches) {
                findings_.difference(elementWhere,
                                     "element " + narrow(qualifiedName(*copy[copyIndex])) +
                                         " instead; the rest of this level is not compared");
                return;
            }
            compare(*element, *copy[copyIndex++], elementWhere);
        }
        // What remains here has no counterpart in the original, and is reported at the parent's
        // path because it has no position there.
        for (; copyIndex < copy.size(); ++copyIndex)
            findings_.difference(where,
                                 "unexpected element " + narrow(qualifiedName(*copy[copyIndex])));
    }

    IdentifierMapping& mapping_;
    Findings& findings_;
};

} // namespace

void compareDocuments(const xercesc::DOMDocument& original, const xercesc::DOMDocument& copy,
                      IdentifierMapping& mapping, Findings& findings) {
    const DOMElement* originalRoot = original.getDocumentElement();
    const DOMElement* copyRoot = copy.getDocumentElement();
    if (originalRoot == nullptr || copyRoot == nullptr) {
        // At least one root is null here, so unequal pointers mean exactly one is missing; two
        // documents without a root count as equal.
        if (originalRoot != copyRoot)
            findings.difference("/", "one document has no document element");
        return;
    }
    Comparison(mapping, findings)
        .compare(*originalRoot, *copyRoot, "/" + narrow(qualifiedName(*originalRoot)));
}

} // namespace mxfxml::check
