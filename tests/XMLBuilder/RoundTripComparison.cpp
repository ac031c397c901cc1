/*
 * Compares what went into a round trip with what came out, in two stages that have to run in
 * order. compareDocuments() walks both DOM trees in parallel and, wherever an attribute holds an
 * InstanceUID, binds the two texts in an InstanceUIDMapping. comparePartitions() needs that filled
 * mapping to find the counterpart of each set and to check reference targets, because the sets
 * read back carry other InstanceUIDs. Both stages collect readable differences and go on instead
 * of stopping at the first one. Known losses are either listed apart, as dropped empty elements,
 * or built into the expected value before it is compared.
 */
#include "RoundTripComparison.h"

#include "ReaderTestSupport.h"
#include "Tessel/DataIO/Memory/MemoryDataSink.h"
#include "Tessel/KLV/Value.h"
#include "Tessel/MetaMetadata/MetaMetadataSet.h"
#include "Tessel/Metadata/CollectionElement.h"
#include "Tessel/Metadata/CollectionReferenceElement.h"
#include "Tessel/Metadata/DarkMetadataSet.h"
#include "Tessel/Metadata/EmptyLabel.h"
#include "Tessel/Metadata/MetadataSet.h"
#include "Tessel/Metadata/PartitionMetadata.h"
#include "Tessel/Metadata/ReferenceElement.h"
#include "Tessel/Metadata/SimpleElement.h"
#include "Tessel/Types/ISO7String.h"
#include "Tessel/Types/Reference.h"
#include "Tessel/Types/Timestamp.h"
#include "Tessel/Types/UTF16.h"
#include "Tessel/Types/UTF16String.h"
#include "Tessel/Types/UUID.h"
#include "Tessel/Types/UniversalLabel.h"
#include "Tessel/Utils.h"
#include "XMLUtils/UnicodeString.h"

#include <xercesc/dom/DOMAttr.hpp>
#include <xercesc/dom/DOMNamedNodeMap.hpp>
#include <xercesc/dom/DOMText.hpp>

#include <algorithm>
#include <cwctype>
#include <utility>

namespace Tessel::RoundTrip {

// emplace() leaves an existing entry alone, so the first binding of a text stays and a repeated
// one is checked against it. After bind(A, X), another bind(A, X) is true, bind(A, Y) fails on the
// forward map and bind(B, X) fails on the backward map. One map alone would miss one of these two
// conflicts.
bool InstanceUIDMapping::bind(const std::wstring& first, const std::wstring& second) {
    const auto [forward, forwardNew] = forward_.emplace(first, second);
    const auto [backward, backwardNew] = backward_.emplace(second, first);
    return forward->second == second && backward->second == first;
}

// Unlike std::map's operator, this inserts nothing, so a lookup cannot create a binding and works
// on a const mapping.
std::wstring InstanceUIDMapping::operator[](const std::wstring& first) const {
    const auto found = forward_.find(first);
    return found != forward_.end() ? found->second : std::wstring();
}

namespace {

using XMLUtils::xmlStringToString;

std::string narrow(const std::wstring& text) {
    return Utils::wstringToString(text);
}

std::string nameOf(const xercesc::DOMNode& node) {
    return narrow(xmlStringToString(node.getNodeName()));
}

// Matching the local name makes the check independent of the prefix. It relies on the snippets
// being parsed with namespaces on, since nodes created without them have no local name in the DOM.
bool holdsInstanceUID(const xercesc::DOMNode& attribute) {
    const std::wstring localName = xmlStringToString(attribute.getLocalName());
    return localName == L"InstanceUID" || localName == L"TargetInstance";
}

std::vector<const xercesc::DOMElement*> elementChildren(const xercesc::DOMElement& element) {
    std::vector<const xercesc::DOMElement*> children;
    for (const xercesc::DOMElement* child = element.getFirstElementChild(); child != nullptr;
         child = child->getNextElementSibling())
        children.push_back(child);
    return children;
}

// The element's text; white space between element children is layout.
std::wstring ownText(const xercesc::DOMElement& element) {
    // Text directly inside this element is gathered, not that of its descendants, which are
    // compared on their own.
    std::wstring text;
    for (const xercesc::DOMNode* child = element.getFirstChild(); child != nullptr;
         child = child->getNextSibling())
        if (child->getNodeType() == xercesc::DOMNode::TEXT_NODE)
            text += xmlStringToString(child->getNodeValue());
    // Blanks are dropped when there are element children beside them; a leaf keeps them, since
    // there they are its value. So "<a> </a>" yields one space, while an indented "<a> <b/> </a>"
    // yields an empty text.
    const bool layoutOnly = element.getFirstElementChild() != nullptr &&
                            std::all_of(text.begin(), text.end(), [](wchar_t c) {
                                return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n';
                            });
    return layoutOnly ? std::wstring() : text;
}

// Namespace declarations count as attributes here, and a leaf holding a blank is not empty, so
// neither can pass as a dropped element.
bool isEmpty(const xercesc::DOMElement& element) {
    return element.getFirstElementChild() == nullptr && ownText(element).empty() &&
           element.getAttributes()->getLength() == 0;
}

// Walks two trees together and writes into the caller's DocumentComparison, which must outlive it.
// Paths in the messages follow the first document, and "instead of" is followed by what the first
// document holds.
class DocumentComparer {
public:
    explicit DocumentComparer(DocumentComparison& result) : result_(result) {}

    // The document elements: their children in order, but the floating group, which the
    // writer places where it first needs it, wherever it stands.
    void compareRoots(const xercesc::DOMElement& first, const xercesc::DOMElement& second) {
        const std::string path = nameOf(first);
        compareAttributes(first, second, path);
        auto firstChildren = elementChildren(first);
        auto secondChildren = elementChildren(second);
        // Both groups leave their lists before the children are paired; otherwise a group at
        // another position would put every later pair out of step.
        const xercesc::DOMElement* firstGroup = takeFloatingGroup(firstChildren);
        const xercesc::DOMElement* secondGroup = takeFloatingGroup(secondChildren);
        // This is true when exactly one document has the group. Two missing groups agree, and two
        // present ones are compared like other elements.
        if ((firstGroup == nullptr) != (secondGroup == nullptr))
            difference(path + ": the floating group is " +
                       (firstGroup == nullptr ? "added" : "missing"));
        else if (firstGroup != nullptr)
            compare(*firstGroup, *secondGroup, path + "/" + nameOf(*firstGroup));
        compareChildren(firstChildren, secondChildren, path);
    }

    void compare(const xercesc::DOMElement& first, const xercesc::DOMElement& second,
                 const std::string& path) {
        // The namespace URI is checked too, since the same prefix can be bound to different URIs.
        // On a mismatch the contents are not compared, which would add differences that merely
        // follow from this one.
        if (xmlStringToString(first.getNodeName()) != xmlStringToString(second.getNodeName()) ||
            xmlStringToString(first.getNamespaceURI()) !=
                xmlStringToString(second.getNamespaceURI())) {
            difference(path + ": element " + nameOf(second) + " instead of " + nameOf(first));
            return;
        }
        compareAttributes(first, second, path);
        if (ownText(first) != ownText(second))
            difference(path + ": text '" + narrow(ownText(second)) + "' instead of '" +
                       narrow(ownText(first)) + "'");
        compareChildren(elementChildren(first), elementChildren(second), path);
    }

private:
    static const xercesc::DOMElement*
    takeFloatingGroup(std::vector<const xercesc::DOMElement*>& children) {
        const auto group = std::find_if(children.begin(), children.end(), [](const auto* child) {
            return xmlStringToString(child->getNodeName()) == L"groups:FloatingDarkMetadata";
        });
        if (group == children.end())
            return nullptr;
        // The pointer is copied out before erase() invalidates the iterator. The node itself stays
        // in its document; only the list entry goes.
        const xercesc::DOMElement* found = *group;
        children.erase(group);
        return found;
    }

    void difference(const std::string& text) { result_.differences.push_back(text); }

    void compareAttributes(const xercesc::DOMElement& first, const xercesc::DOMElement& second,
                           const std::string& path) {
        // Attributes have no order in XML, so they are looked up by name. Names are unique within
        // an element, so equal counts with every name found mean that both elements have the same
        // attributes; an extra one in the second document shows through the count.
        const xercesc::DOMNamedNodeMap& attributes = *first.getAttributes();
        if (attributes.getLength() != second.getAttributes()->getLength())
            difference(path + ": " + std::to_string(second.getAttributes()->getLength()) +
                       " attributes instead of " + std::to_string(attributes.getLength()));
        for (XMLSize_t i = 0; i < attributes.getLength(); ++i) {
            const xercesc::DOMNode& attribute = *attributes.item(i);
            const xercesc::DOMAttr* counterpart = second.getAttributeNode(attribute.getNodeName());
            if (counterpart == nullptr) {
                difference(path + ": no attribute " + nameOf(attribute));
                continue;
            }
            const std::wstring value = xmlStringToString(attribute.getNodeValue());
            const std::wstring otherValue = xmlStringToString(counterpart->getNodeValue());
            // InstanceUID texts may differ between the documents, but each must keep the same
            // partner throughout. This is also the place where the mapping gets filled for
            // comparePartitions().
            if (holdsInstanceUID(attribute)) {
                if (!result_.mapping.bind(value, otherValue))
                    difference(path + "@" + nameOf(attribute) + ": " + narrow(value) + " and " +
                               narrow(otherValue) + " are not mapped one to one");
            } else if (value != otherValue) {
                difference(path + "@" + nameOf(attribute) + ": '" + narrow(otherValue) +
                           "' instead of '" + narrow(value) + "'");
            }
        }
    }

    // The children in order; an empty element of the first document that the second
    // lacks is a loss of the round trip.
    void compareChildren(const std::vector<const xercesc::DOMElement*>& firstChildren,
                         const std::vector<const xercesc::DOMElement*>& secondChildren,
                         const std::string& path) {
        // i walks the first list and j the second; j stays put when a child was dropped. With an
        // empty a and then b against b alone, a is recorded as dropped while j is 0, and b then
        // pairs with the b at position 0.
        std::size_t j = 0;
        for (std::size_t i = 0; i < firstChildren.size(); ++i) {
            const xercesc::DOMElement& child = *firstChildren[i];
            const std::string childPath =
                path + "/" + nameOf(child) + "[" + std::to_string(i) + "]";
            // Emptiness is part of the match so that neighbours of the same name pair up
            // correctly. For an empty a followed by an a with text, against just the a with text,
            // the empty one is recorded as dropped and the two with text meet.
            const bool counterpartMatches = j < secondChildren.size() &&
                                            xmlStringToString(secondChildren[j]->getNodeName()) ==
                                                xmlStringToString(child.getNodeName()) &&
                                            isEmpty(child) == isEmpty(*secondChildren[j]);
            // A child with content is never skipped this way: it goes on to compare(), so that
            // losing its text or changing its name is reported as a difference.
            if (!counterpartMatches && isEmpty(child)) {
                result_.droppedEmptyElements.push_back(childPath);
                continue;
            }
            // Children of the second document are used up, but the loop goes on so that each
            // remaining child is recorded, as missing or as dropped.
            if (j == secondChildren.size()) {
                difference(childPath + ": missing");
                continue;
            }
            // j advances even when the pair turns out to differ, so that one replaced element
            // gives one mismatch and the following siblings stay aligned.
            compare(child, *secondChildren[j++], childPath);
        }
        for (; j < secondChildren.size(); ++j)
            difference(path + ": extra element " + nameOf(*secondChildren[j]));
    }

    DocumentComparison& result_;
};

// Mapping lookups compare texts exactly, so UIDs taken from a partition must be formatted as the
// document's attributes hold them.
std::wstring uidText(const Types::UUID& uid) {
    return uid.toString(Types::DottedHexadecimal);
}

// The serialised form allows a comparison without knowing the element's type; compareElement()
// falls back on it when no more specific rule applies.
std::vector<std::uint8_t> valueBytes(const Metadata::Element& element) {
    DataIO::Memory::MemoryDataSink sink(element.valueSize());
    element.writeValue(sink);
    return sink.bytes();
}

// Values and references are collected by different classes, so both are tried; an element of
// another kind is not a collection and gives false.
bool isEmptyCollection(const Metadata::Element& element) {
    if (const auto* values = dynamic_cast<const Metadata::CollectionElement*>(&element))
        return values->size() == 0;
    if (const auto* references =
            dynamic_cast<const Metadata::CollectionReferenceElement*>(&element))
        return references->size() == 0;
    return false;
}

// A text as a document holds it: it ends before a U+0000 character (texts read from
// files often carry one as terminator).
std::wstring textBeforeNull(const std::wstring& text) {
    // Without a U+0000, find() returns npos and substr() keeps the whole text. "ab" followed by
    // U+0000 and "c" becomes "ab".
    return text.substr(0, text.find(L'\0'));
}

// U+0000 is included because it is also what such a character comes back as. A value of another
// type than UTF16 gives false.
bool isWhiteSpaceCharacter(const Types::SimpleDataType& value) {
    const auto* character = dynamic_cast<const Types::UTF16*>(&value);
    return character != nullptr &&
           (character->value() == L'\0' || std::iswspace(static_cast<wint_t>(character->value())));
}

// Timestamp milliseconds travel divided by 4.
Types::Timestamp withMillisecondsOfTheDocument(const Types::Timestamp& time) {
    // Integer division rounds down to a multiple of 4: 999 / 4 is 249, which gives 996, while 40
    // stays 40.
    return Types::Timestamp(time.year(), time.month(), time.day(), time.hour(), time.minute(),
                            time.second(), static_cast<std::uint16_t>(time.milliSecond() / 4 * 4));
}

// Compares one set with its counterpart, element by element. It keeps references to the mapping
// and the list of differences, so both must outlive it. With nested set, two rules are relaxed: a
// single reference may differ in being set or unset, and a collection may lack some of its
// references.
class PartitionComparer {
public:
    PartitionComparer(const InstanceUIDMapping& mapping, bool nested,
                      std::vector<std::string>& differences)
        : mapping_(mapping), nested_(nested), differences_(differences) {}

    // The first set must have a metaMetadataSet(), which is dereferenced at once for the messages;
    // comparePartitions() sorts out the sets without one beforehand.
    void compareSets(const Metadata::MetadataSet& first, const Metadata::MetadataSet& second) {
        const std::string where = narrow(first.metaMetadataSet()->property(L"XMLTagName")) + " " +
                                  narrow(uidText(first.instanceUID()));
        if (!(first.key() == second.key()))
            differences_.push_back(where + ": key " + narrow(second.key().toString()));
        // Described elements by name (a set read from a file keeps its items' order),
        // invalid ones in order.
        std::map<std::wstring, const Metadata::Element*> described;
        for (auto element = second.begin(); element != second.end(); ++element)
            described.emplace((*element)->name(), *element);
        // The lookups below start from the first set, so an element that just the second set has
        // can show up through this count alone.
        if (described.size() != first.size())
            differences_.push_back(where + ": another number of elements");
        for (auto element = first.begin(); element != first.end(); ++element) {
            const auto counterpart = described.find((*element)->name());
            if (counterpart == described.end())
                differences_.push_back(where + ": no element " + narrow((*element)->name()));
            else
                compareElement(**element, *counterpart->second,
                               where + " " + narrow((*element)->name()));
        }
        if (first.invalidSize() != second.invalidSize())
            differences_.push_back(where + ": " + std::to_string(second.invalidSize()) +
                                   " invalid elements instead of " +
                                   std::to_string(first.invalidSize()));
        // The loop ends with the shorter list, since a differing length has already been recorded
        // above.
        for (auto element = first.invalidBegin(), other = second.invalidBegin();
             element != first.invalidEnd() && other != second.invalidEnd(); ++element, ++other) {
            const std::string elementWhere = where + " invalid " + narrow((*element)->name());
            if (sameIdentity(**element, **other))
                compareElement(**element, **other, elementWhere);
            else
                differences_.push_back(elementWhere + ": element " + narrow((*other)->name()));
        }
    }

private:
    // The same dictionary element, or for unknown elements the same label (the new
    // partition gives a dynamic tag of its own), or without label the same tag.
    static bool sameIdentity(const Metadata::Element& first, const Metadata::Element& second) {
        // Definitions are compared by address, so both partitions must be built over the same
        // dictionary object; an equal definition from another copy would not match.
        if (first.metaElement() != nullptr || second.metaElement() != nullptr)
            return first.metaElement() == second.metaElement();
        const std::wstring label = first.universalLabel().toString(Types::DottedHexadecimal);
        if (label != second.universalLabel().toString(Types::DottedHexadecimal))
            return false;
        // The labels are equal at this point, so testing the first one for emptiness covers both.
        return !Metadata::isEmptyLabel(first.universalLabel()) || first.name() == second.name();
    }

    void compareElement(const Metadata::Element& first, const Metadata::Element& second,
                        const std::string& where) {
        // The branches below dereference the values, so null elements have to be settled first.
        // Two nulls agree.
        if (first.isNull() || second.isNull()) {
            if (first.isNull() != second.isNull() && !isLoss(first))
                differences_.push_back(where +
                                       (first.isNull() ? ": gained a value" : ": lost its value"));
            return;
        }
        // Dispatch follows the class of the first element. The casts of the second one are to
        // references, so a counterpart of another class throws std::bad_cast instead of being
        // recorded.
        if (const auto* reference = dynamic_cast<const Metadata::ReferenceElement*>(&first)) {
            compareTarget(*reference->value(),
                          *dynamic_cast<const Metadata::ReferenceElement&>(second).value(), where);
        } else if (const auto* references =
                       dynamic_cast<const Metadata::CollectionReferenceElement*>(&first)) {
            compareReferences(*references,
                              dynamic_cast<const Metadata::CollectionReferenceElement&>(second),
                              where);
        } else if (const auto* simple = dynamic_cast<const Metadata::SimpleElement*>(&first)) {
            compareSimple(*simple, dynamic_cast<const Metadata::SimpleElement&>(second), where);
        } else if (isEmptyCollection(first) && isEmptyCollection(second)) {
            return; // the item size of an empty collection does not travel
        } else if (valueBytes(first) != valueBytes(second)) {
            differences_.push_back(where + ": other value bytes");
        }
    }

    // Both elements must have a value here. The cases that change on the way through a document
    // come first; plain equality is left for the rest.
    void compareSimple(const Metadata::SimpleElement& first, const Metadata::SimpleElement& second,
                       const std::string& where) {
        const Types::SimpleDataType& value = *first.value();
        const Types::SimpleDataType& other = *second.value();
        // A set's own InstanceUID is expected to change, so it has to equal the text mapped to the
        // old one rather than the old one itself.
        if (first.name() == L"InstanceUID") {
            if (mapping_[uidText(dynamic_cast<const Types::UUID&>(value))] !=
                uidText(dynamic_cast<const Types::UUID&>(other)))
                differences_.push_back(where + ": not the mapped InstanceUID");
        } else if (const auto* time = dynamic_cast<const Types::Timestamp*>(&value)) {
            // The loss is applied to the first value alone. An original with 999 milliseconds must
            // come back with 996, and a value that kept 999 would be reported.
            if (!withMillisecondsOfTheDocument(*time).equals(other))
                differences_.push_back(where + ": another time");
        } else if (const auto* text = dynamic_cast<const Types::UTF16String*>(&value)) {
            if (!Types::UTF16String(textBeforeNull(text->value())).equals(other))
                differences_.push_back(where + ": another text");
        } else if (const auto* iso7 = dynamic_cast<const Types::ISO7String*>(&value)) {
            // The text is cut at its first null character, as textBeforeNull() does for wide
            // texts.
            if (!Types::ISO7String(iso7->value().substr(0, iso7->value().find('\0'))).equals(other))
                differences_.push_back(where + ": another text");
        } else if (isWhiteSpaceCharacter(value)) {
            if (!other.equals(Types::UTF16(L'\0')))
                differences_.push_back(where + ": a white-space character is not U+0000");
        } else if (!value.equals(other)) {
            differences_.push_back(where + ": another value");
        }
    }

    // The same targets in the same order; with nested references some may be missing,
    // since an entry whose target was written before is not written again.
    void compareReferences(const Metadata::CollectionReferenceElement& first,
                           const Metadata::CollectionReferenceElement& second,
                           const std::string& where) {
        // As in compareChildren(), j moves on with a match. For targets A, B, C read back as the
        // counterparts of A and C, B finds no match and is tolerated when nested, then C matches
        // and j ends at 2, the size of the second collection.
        std::size_t j = 0;
        for (std::size_t i = 0; i < first.size(); ++i) {
            const bool matches = j < second.size() &&
                                 first.at(i)->identifier() == second.at(j)->identifier() &&
                                 mapping_[first.at(i)->toString()] == second.at(j)->toString();
            if (matches)
                ++j;
            else if (!nested_)
                differences_.push_back(where + ": reference " + std::to_string(i) + " to " +
                                       narrow(first.at(i)->toString()) + " is not kept");
        }
        // References left over matched nothing in order, so a changed order is noticed even when
        // nested. If A, C come back as C, A, then A is passed over, C matches, and one reference
        // remains.
        if (j != second.size())
            differences_.push_back(where + ": " + std::to_string(second.size() - j) +
                                   " references more");
    }

    void compareTarget(const Types::Reference& first, const Types::Reference& second,
                       const std::string& where) {
        // The mapped target alone is not enough: the identifiers of the two references must agree
        // as well.
        if (first.identifier() != second.identifier() ||
            mapping_[first.toString()] != second.toString())
            differences_.push_back(where + ": reference to " + narrow(second.toString()) +
                                   " instead of the counterpart of " + narrow(first.toString()));
    }

    // A value that a round trip does not bring back: an empty optional collection is
    // not written at all.
    bool isLoss(const Metadata::Element& first) const {
        // Nested documents write a target inside the reference that reaches it first, so a later
        // reference to the same set can come back unset.
        if (nested_ && dynamic_cast<const Metadata::ReferenceElement*>(&first) != nullptr)
            return true;
        if (isEmptyCollection(first))
            return true;
        // A serialised size of 0 stands for an empty text or byte buffer, which leaves nothing in
        // the document to read a value from.
        const auto* simple = dynamic_cast<const Metadata::SimpleElement*>(&first);
        return simple != nullptr &&
               (simple->value()->serializedSize() == 0 || isWhiteSpaceCharacter(*simple->value()));
    }

    const InstanceUIDMapping& mapping_;
    bool nested_;
    std::vector<std::string>& differences_;
};

using DarkContent = std::pair<std::vector<std::uint8_t>, std::vector<std::uint8_t>>;

// Copies each dark set into a pair of key bytes and value bytes. Pairs of vectors have an
// ordering, which the caller uses for sorting; a set without value is treated like one with no
// bytes.
std::vector<DarkContent> darkContents(const Metadata::PartitionMetadata& partition) {
    std::vector<DarkContent> contents;
    for (auto set = partition.darkBegin(); set != partition.darkEnd(); ++set)
        contents.emplace_back(
            std::vector<std::uint8_t>((*set)->key().bytes().begin(), (*set)->key().bytes().end()),
            (*set)->value() != nullptr ? (*set)->value()->bytes() : std::vector<std::uint8_t>());
    return contents;
}

} // namespace

// Either text makes XMLSnippet throw std::runtime_error when it is not well-formed. The result
// holds copied strings and no nodes, so it may outlive both documents.
DocumentComparison compareDocuments(const std::string& first, const std::string& second) {
    DocumentComparison result;
    const ReaderTest::XMLSnippet firstDocument(first);
    const ReaderTest::XMLSnippet secondDocument(second);
    DocumentComparer(result).compareRoots(firstDocument.root(), secondDocument.root());
    return result;
}

std::vector<std::string> comparePartitions(const Metadata::PartitionMetadata& first,
                                           const Metadata::PartitionMetadata& second,
                                           const InstanceUIDMapping& mapping, bool nested) {
    std::vector<std::string> differences;
    PartitionComparer comparer(mapping, nested, differences);
    // Starts with the dark sets the first partition already has; the loop below adds its sets
    // without a definition, which are expected to come back as dark ones.
    std::vector<DarkContent> expectedDark = darkContents(first);
    std::size_t setsCompared = 0;
    for (auto set = first.begin(); set != first.end(); ++set) {
        const Metadata::MetadataSet& firstSet = **set;
        if (firstSet.metaMetadataSet() == nullptr) {
            // Such a set has no counterpart to look up by InstanceUID, so it is serialised here to
            // get bytes that can be compared with the value of a dark set.
            DataIO::Memory::MemoryDataSink sink(firstSet.serializedSize(false));
            firstSet.serialize(sink, first.partitionDictionary(), false);
            expectedDark.emplace_back(std::vector<std::uint8_t>(firstSet.key().bytes().begin(),
                                                                firstSet.key().bytes().end()),
                                      sink.bytes());
            continue;
        }
        const std::wstring counterpartUID = mapping[uidText(firstSet.instanceUID())];
        // The lookup gives an empty text for an unmapped UID, which must not reach the UUID
        // constructor; it counts as a missing counterpart instead.
        const Metadata::MetadataSet* secondSet =
            counterpartUID.empty() ? nullptr
                                   : second.findByInstanceUID(Types::UUID(counterpartUID));
        if (secondSet == nullptr) {
            differences.push_back("set " + narrow(uidText(firstSet.instanceUID())) +
                                  " has no counterpart");
            continue;
        }
        comparer.compareSets(firstSet, *secondSet);
        ++setsCompared;
    }
    // Catches sets that nothing in the first partition led to. A set without counterpart is not
    // counted either: if 4 of 5 sets are found and the second partition holds 5, this line is
    // added to the one about the missing set.
    if (setsCompared != second.size())
        differences.push_back(std::to_string(second.size()) + " sets read for " +
                              std::to_string(setsCompared));
    std::vector<DarkContent> actualDark = darkContents(second);
    // Sets without a definition were appended after the dark ones, so the order carries no
    // meaning. Sorting both lists compares contents alone, and a duplicate still has to occur
    // equally often on both sides.
    std::sort(expectedDark.begin(), expectedDark.end());
    std::sort(actualDark.begin(), actualDark.end());
    if (expectedDark != actualDark)
        differences.push_back(std::to_string(actualDark.size()) + " dark sets read for " +
                              std::to_string(expectedDark.size()) + ", or other bytes");
    return differences;
}

} // namespace Tessel::RoundTrip
