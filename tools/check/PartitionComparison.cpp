#include "tools/check/PartitionComparison.h"

#include "Tessel/DataIO/Memory/MemoryDataSink.h"
#include "Tessel/MetaMetadata/MetaMetadataSet.h"
#include "Tessel/MetaMetadata/VersionlessLabel.h"
#include "Tessel/Metadata/CollectionReferenceElement.h"
#include "Tessel/Metadata/DarkMetadataSet.h"
#include "Tessel/Metadata/EmptyLabel.h"
#include "Tessel/Metadata/MetadataSet.h"
#include "Tessel/Metadata/ReferenceElement.h"
#include "Tessel/Metadata/Structural/StructuralMetadataULs.h"
#include "Tessel/Types/UniversalLabel.h"
#include "Tessel/Utils.h"
#include "tools/check/ByteText.h"

#include <map>
#include <set>
#include <utility>
#include <vector>

namespace mxfxml::check {

namespace {

using namespace Tessel;
using Metadata::Element;
using Metadata::MetadataSet;
using Metadata::PartitionMetadata;
using Bytes = std::vector<std::uint8_t>;

const std::string emptyValueLoss = "empty value or reference not read back";
const std::string unreadTypeLoss = "UTF16 white-space or U+0000 character not read back";
const std::string terminatorLoss = "string text from its first NUL (a terminator) on not kept";
const std::string emptyCollectionLoss = "item size of an empty array or batch not kept";
const std::string writtenFormLoss = "RGBALayout read back with five components";
const std::string nestedReferenceLoss =
    "nested reference to a set written before, or to a dark or undescribed set, not read back";
const std::string darkTargetLoss = "reference to a dark parsed set read back dangling";
const std::string repeatedDarkSetLoss = "dark parsed set written once per reference";
const std::string keyVersionLoss = "registry version byte of a set key not kept";
const std::string noInstanceUIDLoss = "set without InstanceUID not compared";

std::string narrow(const std::wstring& text) {
    return Utils::wstringToString(text);
}

Bytes valueBytes(const Element& element) {
    DataIO::Memory::MemoryDataSink sink(element.valueSize());
    element.writeValue(sink);
    return sink.release();
}

std::string setName(const MetadataSet& set) {
    const auto* entry = set.metaMetadataSet();
    return entry != nullptr ? narrow(entry->property(L"XMLTagName")) : "dark parsed set";
}

std::string describe(const MetadataSet& set) {
    return "set " + setName(set) + " " + narrow(set.instanceUID().toString());
}

using ElementKey = std::pair<MetaMetadata::LabelBytes, std::wstring>;

ElementKey tagKeyOf(const Element& element) {
    return {{}, element.name()};
}

// What matches an element of the original with one of the copy: its label without
// the version byte, or the local tag of an unknown element without one.
ElementKey keyOf(const Element& element) {
    const Types::UniversalLabel label = element.universalLabel();
    if (Metadata::isEmptyLabel(label))
        return tagKeyOf(element);
    return {MetaMetadata::versionless(label.bytes()), L""};
}

// The non-null elements of a set, described and invalid, by key; all but the
// InstanceUID, which the mapping pairs.
std::map<ElementKey, const Element*> elementsOf(const MetadataSet& set) {
    static const ElementKey instanceUID{
        MetaMetadata::versionless(
            Metadata::Structural::StructuralMetadataULs::instanceUID().bytes()),
        L""};
    std::map<ElementKey, const Element*> elements;
    const auto add = [&elements](const Element* element) {
        if (!element->isNull()) {
            ElementKey key = keyOf(*element);
            if (key != instanceUID)
                elements.emplace(std::move(key), element);
        }
    };
    for (auto it = set.begin(); it != set.end(); ++it)
        add(*it);
    for (auto it = set.invalidBegin(); it != set.invalidEnd(); ++it)
        add(*it);
    return elements;
}

// `text` up to its first NUL code unit of `unitSize` bytes.
Bytes upToFirstNul(const Bytes& text, std::size_t unitSize) {
    for (std::size_t index = 0; index + unitSize <= text.size(); index += unitSize) {
        bool nul = true;
        for (std::size_t byte = index; byte < index + unitSize; ++byte)
            nul = nul && text[byte] == 0;
        if (nul)
            return Bytes(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(index));
    }
    return text;
}

// The set a reference designates: the one it is resolved to, else the one that
// carries its UUID (the reader leaves references unverified); null when none does.
const MetadataSet* targetOf(const Types::Reference* reference, const MetadataSet* resolved,
                            const PartitionMetadata& partition) {
    if (resolved != nullptr || reference == nullptr)
        return resolved;
    return partition.findByInstanceUID(reference->target());
}

const MetadataSet* targetOf(const Metadata::ReferenceElement& element,
                            const PartitionMetadata& partition) {
    return targetOf(element.value(), element.target(), partition);
}

const MetadataSet* targetAt(const Metadata::CollectionReferenceElement& element,
                            std::size_t position, const PartitionMetadata& partition) {
    return targetOf(element.at(position), element.targetAt(position), partition);
}

class SetComparison {
public:
    SetComparison(const PartitionMetadata& original, const PartitionMetadata& copy,
                  const IdentifierMapping& mapping, ReferenceForm form, Findings& findings)
        : original_(original), copy_(copy), mapping_(mapping), form_(form), findings_(findings) {}

    void compare(const MetadataSet& original, const MetadataSet& copy) {
        const std::string where = describe(original);
        compareKeys(original, copy, where);
        auto copyElements = elementsOf(copy);
        for (const auto& [key, element] : elementsOf(original)) {
            auto found = copyElements.find(key);
            if (found == copyElements.end() && element->metaElement() == nullptr) {
                found = copyElements.find(tagKeyOf(*element));
                if (found != copyElements.end())
                    findings_.difference(where + ", " + narrow(element->name()),
                                         "universal label not kept");
            }
            const Element* copyElement = found == copyElements.end() ? nullptr : found->second;
            compareElement(*element, copyElement, where + ", " + narrow(element->name()));
            if (found != copyElements.end())
                copyElements.erase(found);
        }
        for (const auto& [key, element] : copyElements)
            findings_.difference(where + ", " + narrow(element->name()), "unexpected value");
    }

private:
    enum class Match { Same, Lost, Different };

    void compareKeys(const MetadataSet& original, const MetadataSet& copy,
                     const std::string& where) {
        if (original.key().bytes() == copy.key().bytes())
            return;
        if (MetaMetadata::versionless(original.key().bytes()) ==
            MetaMetadata::versionless(copy.key().bytes()))
            findings_.loss(keyVersionLoss);
        else
            findings_.difference(where, "key " + narrow(copy.key().toString()) + " instead of " +
                                            narrow(original.key().toString()));
    }

    void compareElement(const Element& original, const Element* copy, const std::string& where) {
        if (const auto* reference = dynamic_cast<const Metadata::ReferenceElement*>(&original))
            compareReference(*reference, dynamic_cast<const Metadata::ReferenceElement*>(copy),
                             where);
        else if (const auto* references =
                     dynamic_cast<const Metadata::CollectionReferenceElement*>(&original))
            compareReferences(*references,
                              dynamic_cast<const Metadata::CollectionReferenceElement*>(copy),
                              where);
        else
            compareValue(original, copy, where);
    }

    void compareValue(const Element& original, const Element* copy, const std::string& where) {
        const Bytes originalBytes = valueBytes(original);
        if (copy == nullptr) {
            if (originalBytes.empty())
                findings_.loss(emptyValueLoss);
            else if (isUnreadType(original))
                findings_.loss(unreadTypeLoss);
            else
                findings_.difference(where, "not read back");
            return;
        }
        const Bytes copyBytes = valueBytes(*copy);
        if (copyBytes == originalBytes)
            return;
        if (isCutAtNul(original, originalBytes, copyBytes))
            findings_.loss(terminatorLoss);
        else if (isEmptyCollection(original, originalBytes) && isEmptyCollection(*copy, copyBytes))
            findings_.loss(emptyCollectionLoss);
        else if (isWrittenOtherwise(original))
            findings_.loss(writtenFormLoss);
        else
            findings_.difference(where, shownBytes(copyBytes) + " instead of " +
                                            shownBytes(originalBytes));
    }

    // A UTF16 value (alone or in a collection), which does not come back when it is
    // white space or U+0000.
    static bool isUnreadType(const Element& element) {
        using Types::Identifiers::Identifier;
        return element.dataType() == Identifier::UTF16 || element.itemType() == Identifier::UTF16;
    }

    // An array or batch value with a count of 0, whatever its item size.
    static bool isEmptyCollection(const Element& element, const Bytes& bytes) {
        return element.itemType() != Types::Identifiers::Identifier::Unknown && bytes.size() == 8 &&
               bytes[0] == 0 && bytes[1] == 0 && bytes[2] == 0 && bytes[3] == 0;
    }

    // Strings are written up to their first NUL.
    static bool isCutAtNul(const Element& element, const Bytes& original, const Bytes& copy) {
        using Types::Identifiers::Identifier;
        const std::size_t unitSize = element.dataType() == Identifier::UTF16String  ? 2
                                     : element.dataType() == Identifier::ISO7String ? 1
                                                                                    : 0;
        return unitSize != 0 && upToFirstNul(original, unitSize) == copy;
    }

    static bool isWrittenOtherwise(const Element& element) {
        return element.dataType() == Types::Identifiers::Identifier::RGBALayout;
    }

    void compareReference(const Metadata::ReferenceElement& original,
                          const Metadata::ReferenceElement* copy, const std::string& where) {
        const MetadataSet* target = targetOf(original, original_);
        if (copy == nullptr || copy->value() == nullptr) {
            if (form_ == ReferenceForm::Nested && target != nullptr)
                findings_.loss(nestedReferenceLoss);
            else
                findings_.difference(where, "reference not read back");
            return;
        }
        const MetadataSet* copyTarget = targetOf(*copy, copy_);
        if (compareTargets(target, copyTarget) == Match::Different)
            findings_.difference(where, "reference to " + describeTarget(copyTarget) +
                                            " instead of " + describeTarget(target));
    }

    // Entries in order; in the nested form an entry whose target was written before
    // may be missing.
    void compareReferences(const Metadata::CollectionReferenceElement& original,
                           const Metadata::CollectionReferenceElement* copy,
                           const std::string& where) {
        const std::size_t copySize = copy == nullptr ? 0 : copy->size();
        std::size_t copyIndex = 0;
        for (std::size_t index = 0; index < original.size(); ++index) {
            const MetadataSet* target = targetAt(original, index, original_);
            const MetadataSet* copyTarget =
                copyIndex < copySize ? targetAt(*copy, copyIndex, copy_) : nullptr;
            const Match match =
                copyIndex < copySize ? compareTargets(target, copyTarget) : Match::Different;
            if (match != Match::Different) {
                ++copyIndex;
            } else if (form_ == ReferenceForm::Nested && target != nullptr) {
                findings_.loss(nestedReferenceLoss);
            } else {
                findings_.difference(where + " [" + std::to_string(index) + "]",
                                     copyIndex < copySize
                                         ? "reference to " + describeTarget(copyTarget) +
                                               " instead of " + describeTarget(target)
                                         : "reference to " + describeTarget(target) + " missing");
                ++copyIndex;
            }
        }
        if (copyIndex < copySize)
            findings_.difference(where,
                                 std::to_string(copySize - copyIndex) + " unexpected references");
    }

    // A dangling reference of the original must stay dangling; a reference to a dark
    // parsed set is documented to become one; any other target must be the paired set.
    Match compareTargets(const MetadataSet* original, const MetadataSet* copy) {
        if (original == nullptr)
            return copy == nullptr ? Match::Same : Match::Different;
        if (original->metaMetadataSet() == nullptr && copy == nullptr) {
            findings_.loss(darkTargetLoss);
            return Match::Lost;
        }
        if (copy == nullptr)
            return Match::Different;
        const auto paired = mapping_.copyOf(original->instanceUID().toString());
        return paired == copy->instanceUID().toString() ? Match::Same : Match::Different;
    }

    static std::string describeTarget(const MetadataSet* target) {
        return target == nullptr ? "no set (dangling)" : describe(*target);
    }

    const PartitionMetadata& original_;
    const PartitionMetadata& copy_;
    const IdentifierMapping& mapping_;
    ReferenceForm form_;
    Findings& findings_;
};

// Dark sets by key and value bytes, with how often each occurs.
using DarkSets = std::map<std::pair<MetaMetadata::LabelBytes, Bytes>, std::size_t>;

DarkSets darkSetsOf(const PartitionMetadata& partition) {
    DarkSets darkSets;
    for (auto it = partition.darkBegin(); it != partition.darkEnd(); ++it) {
        const Metadata::DarkMetadataSet& set = **it;
        ++darkSets[{set.key().bytes(), set.value() != nullptr ? set.value()->bytes() : Bytes{}}];
    }
    return darkSets;
}

void addDarkParsedSets(const PartitionMetadata& partition, DarkSets& darkSets) {
    for (const MetadataSet* set : partition) {
        if (set->metaMetadataSet() != nullptr)
            continue;
        DataIO::Memory::MemoryDataSink sink(set->serializedSize(false));
        set->serialize(sink, partition.partitionDictionary(), false);
        ++darkSets[{set->key().bytes(), sink.release()}];
    }
}

void compareDarkSets(const PartitionMetadata& original, const PartitionMetadata& copy,
                     Findings& findings) {
    DarkSets originalSets = darkSetsOf(original);
    addDarkParsedSets(original, originalSets);
    for (const auto& [set, copyCount] : darkSetsOf(copy)) {
        const auto found = originalSets.find(set);
        const std::size_t originalCount = found == originalSets.end() ? 0 : found->second;
        const std::string where = "dark set " + narrow(KLV::Key(set.first).toString());
        if (originalCount == 0)
            findings.difference(where, "unexpected");
        else if (copyCount > originalCount)
            findings.loss(repeatedDarkSetLoss);
        else if (copyCount < originalCount)
            findings.difference(where, std::to_string(originalCount - copyCount) + " of " +
                                           std::to_string(originalCount) + " not read back");
        if (found != originalSets.end())
            originalSets.erase(found);
    }
    for (const auto& [set, count] : originalSets)
        findings.difference("dark set " + narrow(KLV::Key(set.first).toString()), "not read back");
}

} // namespace

void comparePartitions(const PartitionMetadata& original, const PartitionMetadata& copy,
                       const IdentifierMapping& mapping, ReferenceForm form, Findings& findings) {
    SetComparison comparison(original, copy, mapping, form, findings);
    std::set<const MetadataSet*> compared;
    std::size_t unpairable = 0; // sets without InstanceUID, which their copies cannot meet
    for (const MetadataSet* set : original) {
        if (set->metaMetadataSet() == nullptr)
            continue;
        if (!set->hasInstanceUID()) {
            findings.loss(noInstanceUIDLoss);
            ++unpairable;
            continue;
        }
        const auto paired = mapping.copyOf(set->instanceUID().toString());
        const MetadataSet* copySet =
            paired ? copy.findByInstanceUID(Types::UUID(*paired)) : nullptr;
        if (copySet == nullptr) {
            findings.difference(describe(*set), "not read back");
            continue;
        }
        comparison.compare(*set, *copySet);
        compared.insert(copySet);
    }
    std::vector<const MetadataSet*> unexpected;
    for (const MetadataSet* set : copy) {
        if (compared.count(set) == 0)
            unexpected.push_back(set);
    }
    if (unexpected.size() > unpairable) {
        for (const MetadataSet* set : unexpected)
            findings.difference(describe(*set), "unexpected set");
    }
    compareDarkSets(original, copy, findings);
}

} // namespace mxfxml::check
