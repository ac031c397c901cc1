/*
 * Writing starts in visit, which registers the set in the shared WriterState, opens its element,
 * writes its contents and closes it. writeElements runs over the sorted element lists twice, first
 * for attributes and then for child elements. References met on the way may lead back into visit
 * for other sets, so the code is recursive and the nesting count limits its depth. Whatever cannot
 * stand inside the open set is queued through state_.pending and written once the top-level
 * element is closed.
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
#include <optional>

namespace Tessel::XMLBuilder {
namespace {

// Only positions are compared. Elements with equal positions count as equivalent, and the stable
// sort in parseValidElements then keeps them in the order of the set.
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
    // The cap is one above the positive limit, so that -2147483648 can still be formed, while a
    // positive value is cut to 2147483647 below. Capping at each digit also keeps the product far
    // inside long long, however many digits follow.
    for (; *text >= L'0' && *text <= L'9'; ++text)
        magnitude = std::min(magnitude * 10 + (*text - L'0'), limit + 1);
    const long long number = negative ? -magnitude : std::min(magnitude, limit);
    // The detour through the signed type makes "-1" become 4294967295, the same position as a text
    // without digits, while "12abc" gives 12.
    return static_cast<std::uint32_t>(static_cast<std::int32_t>(number));
}

// Counts the set elements being written inside one another on this thread. Each level
// costs stack, so a crafted file with a very long chain of strong references is
// refused instead of exhausting it; real partitions nest about ten sets deep.
thread_local unsigned int nestingDepth = 0;

class NestingGuard {
public:
    explicit NestingGuard(const Metadata::MetadataSet& set) {
        // The test comes before the increment because a throwing constructor gets no destructor
        // call, so the count stays balanced. With 256 guards alive, the next set is refused.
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

ToXMLMetadataSetVisitor::ToXMLMetadataSetVisitor(WriterState& state, bool topLevel)
    : state_(state), topLevel_(topLevel) {
}

bool ToXMLMetadataSetVisitor::checkIfExistsMetadataSetsList(const Metadata::MetadataSet& set) {
    return !state_.written->insert(&set).second;
}

void ToXMLMetadataSetVisitor::visit(const Metadata::MetadataSet& set) {
    // The set is registered before any of its elements are written. A chain of references that
    // leads back to it therefore ends here instead of recursing forever.
    if (checkIfExistsMetadataSetsList(set))
        return;
    const auto& entry = set.metaMetadataSet();
    if (entry) {
        const NestingGuard guard(set);
        const ElementNames& names = state_.names(*entry);
        std::vector<PendingSet> pending;
        // Only a top-level set installs a list of its own. A nested set leaves the pointer alone,
        // so what it queues ends up in the list of the top-level set around it.
        std::vector<PendingSet>* outer = state_.pending;
        if (topLevel_)
            state_.pending = &pending;
        state_.output.startElement(names.namespaceURI.c_str(), names.qualifiedName.c_str());
        writeElements(set);
        state_.output.endElement();
        // The outer list must be back in place before writePending runs. Otherwise a dark parsed
        // group taken from the list would be queued into that same list again while it is being
        // iterated.
        state_.pending = outer;
        // The guard is still alive here, so sets written beside this one also count as nested. In
        // the flat form a long chain of references recurses through this call just as the nested
        // form does through writeElements.
        writePending(pending);
    } else if (dynamic_cast<const Metadata::DarkParsedGroup*>(&set)) {
        bindPrefixIfUnbound(TYPESPREFIX, TYPESNAMESPACEURI, state_.prefixes);
        bindPrefixIfUnbound(GROUPSPREFIX, GROUPSNAMESPACEURI, state_.prefixes);
        appendToFloatingGroup(state_, set);
    }
}

ToXMLMetadataSetVisitor::ElementRecords
ToXMLMetadataSetVisitor::parseInvalidElements(const Metadata::MetadataSet& set) {
    ElementRecords records;
    std::uint32_t position = 0;
    for (auto it = set.invalidBegin(); it != set.invalidEnd(); ++it) {
        const Metadata::Element* element = *it;
        ToXMLMetaAttributeVisitor attribute;
        element->metaAttribute()->accept(attribute);
        records.emplace_back(element, position++);
    }
    return records;
}

ToXMLMetadataSetVisitor::ElementRecords
ToXMLMetadataSetVisitor::parseValidElements(const Metadata::MetadataSet& set,
                                            SchemaPositions& positions) {
    ElementRecords records;
    for (auto it = set.begin(); it != set.end(); ++it) {
        const Metadata::Element* element = *it;
        const MetaMetadata::AbstractMetaAttribute* key = element->metaAttribute().get();
        // The position is looked up by the address of the dictionary attribute. An attribute
        // without a schema index is remembered too, as an empty optional, so it is visited once
        // and its elements are skipped from then on.
        auto known = positions.find(key);
        if (known == positions.end()) {
            ToXMLMetaAttributeVisitor attribute;
            element->metaAttribute()->accept(attribute);
            const wchar_t* schemaIndex = attribute.getSchemaIndex();
            known = positions
                        .emplace(key, schemaIndex ? std::optional<std::uint32_t>(
                                                        schemaIndexPosition(schemaIndex))
                                                  : std::nullopt)
                        .first;
        }
        if (known->second)
            records.emplace_back(element, *known->second);
    }
    // For example, elements with the indexes 3, none, 1 and 3 come out as 1, 3, 3, with the two
    // threes in their original order.
    std::stable_sort(records.begin(), records.end(), comparator);
    return records;
}

void ToXMLMetadataSetVisitor::writeElement(const Metadata::Element& element, bool attributes) {
    ToXMLElementVisitor elementWriter(state_, attributes);
    element.accept(elementWriter);
}

void ToXMLMetadataSetVisitor::writeElements(const Metadata::MetadataSet& set) {
    static const std::u16string extensionElements = domString(EXTENSIONELEMENTS.c_str());
    static const std::u16string groupsNamespaceURI = domString(GROUPSNAMESPACEURI.c_str());
    const ElementRecords invalid = parseInvalidElements(set);
    const ElementRecords valid = parseValidElements(set, state_.schemaPositions);
    // Attributes belong to the start tag, so this pass covers both lists before the first child
    // element is opened below.
    for (const ElementRecords* records : {&invalid, &valid})
        for (const auto& record : *records)
            writeElement(*record.first, true);

    // The extension group stands where its last member would: invalid elements of
    // other kinds written before that one come before the group.
    std::vector<ElementPlacement> placements;
    // The size of the list serves as "no group": the loop below never reaches that index, so no
    // empty group element is written.
    std::size_t groupPosition = invalid.size();
    for (std::size_t index = 0; index < invalid.size(); ++index) {
        placements.push_back(placementOf(*invalid[index].first, state_));
        if (placements.back() == ElementPlacement::Extension)
            groupPosition = index;
    }
    // With E for an extension member and O for another kind, the order E, O, E, O gives
    // groupPosition 2. The output is then O(1), the group holding E(0) and E(2), and O(3). The
    // earlier E(0) is passed over when its own index comes up.
    for (std::size_t index = 0; index < invalid.size(); ++index) {
        if (index == groupPosition) {
            state_.output.startElement(groupsNamespaceURI.c_str(), extensionElements.c_str());
            for (std::size_t member = 0; member <= groupPosition; ++member)
                if (placements[member] == ElementPlacement::Extension)
                    writeElement(*invalid[member].first, false);
            state_.output.endElement();
        } else if (placements[index] != ElementPlacement::Extension) {
            writeElement(*invalid[index].first, false);
        }
    }
    for (const auto& record : valid)
        writeElement(*record.first, false);
}

void ToXMLMetadataSetVisitor::writePending(const std::vector<PendingSet>& pending) {
    // The list does not grow during this loop, since visit has already detached it from the state.
    // Each set written here is top-level and collects its own list, and one that was meanwhile
    // written elsewhere is skipped by visit.
    for (const PendingSet& each : pending) {
        if (each.darkParsedGroup) {
            appendToFloatingGroup(state_, *each.set);
        } else {
            ToXMLMetadataSetVisitor setWriter(state_, true);
            each.set->accept(setWriter);
        }
    }
}

void appendToFloatingGroup(WriterState& state, const Metadata::MetadataSet& set) {
    // A group may pass through here twice: first it is queued behind the open top-level set, then
    // writePending hands it in again, and it is either written at once or kept in state.floating
    // until the floating group opens.
    if (state.pending)
        state.pending->push_back({&set, true});
    else if (state.floatingGroupOpen) {
        state.noteRawItems(set);
        appendMetadataSetHasDark(&set, state.partition, state.output, state.prefixes);
    } else
        state.floating.push_back(&set);
}

} // namespace Tessel::XMLBuilder
