/*
 * Compares two partitions as objects, set by set and property by property. compareSets asks a
 * SetPairing for the counterpart of each set of the original and hands the pairs to SetComparison,
 * which matches elements by label and compares references by their targets and other values by
 * their bytes. What it recognises as a documented loss is counted when the options excuse losses;
 * other deviations become difference records. Dark sets have no dependable pairing, so they come
 * last, matched by key and content, without those already compared as pairs.
 */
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
#include "tools/metadata/ElementText.h"
#include "tools/metadata/PropertyText.h"

#include <algorithm>
#include <map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace mxfxml::check {

namespace {

using namespace Tessel;
using Metadata::Element;
using Metadata::MetadataSet;
using Metadata::PartitionMetadata;
using Bytes = std::vector<std::uint8_t>;

// These texts are also the keys under which Findings counts, so one constant for a kind keeps all
// its occurrences in one total.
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

// The element's value as it would be written, so that elements of different classes can be
// compared in one way. The sink is created with the size the element announces.
Bytes valueBytes(const Element& element) {
    DataIO::Memory::MemoryDataSink sink(element.valueSize());
    element.writeValue(sink);
    return sink.release();
}

std::string describe(const MetadataSet& set) {
    return "set " + setName(set) + " " + narrow(set.instanceUID().toString());
}

using ElementKey = std::pair<MetaMetadata::LabelBytes, std::wstring>;

// The label half stays all zero and the name carries the identity; keyOf does the opposite for an
// element with a label. A lookup by tag therefore does not hit an element that has a label.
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
    // These go in first, and emplace keeps the earlier of two elements with the same key, so an
    // invalid element never displaces one from this loop.
    for (auto it = set.begin(); it != set.end(); ++it)
        add(*it);
    for (auto it = set.invalidBegin(); it != set.invalidEnd(); ++it)
        add(*it);
    return elements;
}

// `text` up to its first NUL code unit of `unitSize` bytes.
Bytes upToFirstNul(const Bytes& text, std::size_t unitSize) {
    // Moves by whole units and ignores a trailing part of a unit. With units of one byte, 41 42 00
    // 43 gives 41 42; with units of two it stays whole, since neither 41 42 nor 00 43 is zero
    // throughout.
    for (std::size_t index = 0; index + unitSize <= text.size(); index += unitSize) {
        bool nul = true;
        for (std::size_t byte = index; byte < index + unitSize; ++byte)
            nul = nul && text[byte] == 0;
        if (nul)
            return Bytes(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(index));
    }
    return text;
}

// Resolves a single reference within its own partition. Null means that it is dangling, which the
// comparison treats as a state to be kept and not as an error.
const MetadataSet* targetOf(const Metadata::ReferenceElement& element,
                            const PartitionMetadata& partition) {
    return referenceTarget(element.value(), element.target(), partition);
}

const MetadataSet* targetAt(const Metadata::CollectionReferenceElement& element,
                            std::size_t position, const PartitionMetadata& partition) {
    return referenceTarget(element.at(position), element.targetAt(position), partition);
}

// What both sides' values are, in words, for a difference record.
Difference differenceOf(DifferenceKind kind, const std::string& set, const Element* first,
                        const Element* second, const TargetName& firstTargets,
                        const TargetName& secondTargets, std::string message) {
    // Either element may be null: a removed value has no second side and an added one no first.
    // The property's name comes from the original where there is one, and a missing side leaves
    // its text empty.
    Difference difference;
    difference.kind = kind;
    difference.set = set;
    const Element* named = first != nullptr ? first : second;
    difference.property = named != nullptr ? narrow(named->name()) : "";
    difference.before = first != nullptr ? elementText(*first, firstTargets) : "";
    difference.after = second != nullptr ? elementText(*second, secondTargets) : "";
    difference.message = std::move(message);
    return difference;
}

// Compares pairs of sets and writes to the shared findings; one object serves all pairs of a
// compareSets call. The two TargetName members hold lambdas that capture `this`, so an object must
// stay where it was built: in a copy they would still refer to the first object. The options are
// kept by reference and must be complete and outlive it.
class SetComparison {
public:
    SetComparison(const PartitionMetadata& original, const PartitionMetadata& copy,
                  const SetPairing& pairing, const ComparisonOptions& options, Findings& findings)
        : original_(original), copy_(copy), pairing_(pairing), options_(options),
          findings_(findings), originalTargets_(targetNames()), copyTargets_(targetNames()) {}

    void compare(const MetadataSet& original, const MetadataSet& copy) {
        const std::string where = options_.nameOf(original);
        compareKeys(original, copy, where);
        auto copyElements = elementsOf(copy);
        // The original drives the loop, and matched elements are removed from the copy's map. That
        // way the loop after this one sees only what the original lacks.
        for (const auto& [key, element] : elementsOf(original)) {
            auto found = copyElements.find(key);
            // An element the dictionary does not describe may come back without its label, under
            // its local tag alone. It is then looked up again by that tag, and the lost label is a
            // difference of its own, in addition to any found in the value.
            if (found == copyElements.end() && element->metaElement() == nullptr) {
                found = copyElements.find(tagKeyOf(*element));
                if (found != copyElements.end())
                    record(DifferenceKind::Changed, where, element, found->second,
                           "universal label not kept");
            }
            // Null tells compareElement that the copy has nothing; whether that is a loss or a
            // removal depends on the type and is decided there.
            const Element* copyElement = found == copyElements.end() ? nullptr : found->second;
            compareElement(*element, copyElement, where);
            if (found != copyElements.end())
                copyElements.erase(found);
        }
        for (const auto& [key, element] : copyElements) {
            // A surplus element that carries no content, either no bytes or a collection with a
            // count of 0, is the reverse of an empty value that was dropped, and is excused in the
            // same way.
            const Bytes bytes = valueBytes(*element);
            if (options_.excuseLosses && (bytes.empty() || isEmptyCollection(*element, bytes)))
                loss(emptyValueLoss);
            else
                record(DifferenceKind::Added, where, nullptr, element, "unexpected value");
        }
    }

private:
    // Lost is a mismatch that has been counted as a loss already. Callers test for Different only,
    // so a lost target moves them on like a matched one.
    enum class Match { Same, Lost, Different };

    // Names a target for the before and after texts. A dangling reference has no set to name, so
    // its UUID is shown instead.
    TargetName targetNames() const {
        return [this](const MetadataSet* target, const std::string& uuid) {
            return target != nullptr ? options_.targetNameOf(*target)
                                     : "no set (dangling " + uuid + ")";
        };
    }

    void record(DifferenceKind kind, const std::string& where, const Element* original,
                const Element* copy, std::string message) {
        findings_.difference(differenceOf(kind, where, original, copy, originalTargets_,
                                          copyTargets_, std::move(message)));
    }

    void loss(const std::string& kind) { findings_.loss(kind); }

    // Three outcomes: equal keys say nothing, keys that differ in the version byte alone are a
    // loss if losses are excused, and other keys are a change. The set's elements are compared
    // whatever the outcome.
    void compareKeys(const MetadataSet& original, const MetadataSet& copy,
                     const std::string& where) {
        if (original.key().bytes() == copy.key().bytes())
            return;
        if (MetaMetadata::versionless(original.key().bytes()) ==
                MetaMetadata::versionless(copy.key().bytes()) &&
            options_.excuseLosses) {
            loss(keyVersionLoss);
            return;
        }
        // `property` stays empty, which marks a difference of the set itself.
        Difference difference;
        difference.kind = DifferenceKind::Changed;
        difference.set = where;
        difference.before = narrow(original.key().toString());
        difference.after = narrow(copy.key().toString());
        difference.message = "key " + difference.after + " instead of " + difference.before;
        findings_.difference(std::move(difference));
    }

    // The class of the original's element picks the comparison. dynamic_cast gives null for a null
    // copy and also for a copy of another class, so a reference that came back as a plain value is
    // handled as one that did not come back.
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
        const bool excuse = options_.excuseLosses;
        // The tests run from the value to the type: an empty value is counted as such even if its
        // type is one the document cannot always carry. With losses not excused, a missing value
        // is a removal in both cases.
        if (copy == nullptr) {
            if (excuse && originalBytes.empty())
                loss(emptyValueLoss);
            else if (excuse && isUnreadType(original))
                loss(unreadTypeLoss);
            else
                record(DifferenceKind::Removed, where, &original, nullptr, "not read back");
            return;
        }
        const Bytes copyBytes = valueBytes(*copy);
        // An undescribed value may hold InstanceUIDs, which change in the copy; those are followed
        // to their sets before the bytes are called different.
        if (copyBytes == originalBytes || sameRawReferences(original, originalBytes, copyBytes))
            return;
        // Tested in both directions, so it does not matter which side kept the text behind the
        // NUL: 41 42 00 43 against 41 42 is the same loss as the reverse.
        if (excuse && (isCutAtNul(original, originalBytes, copyBytes) ||
                       isCutAtNul(*copy, copyBytes, originalBytes)))
            loss(terminatorLoss);
        else if (excuse && isEmptyCollection(original, originalBytes) &&
                 isEmptyCollection(*copy, copyBytes))
            loss(emptyCollectionLoss);
        else if (excuse && isWrittenOtherwise(original))
            loss(writtenFormLoss);
        else
            recordBytes(where, original, *copy, originalBytes, copyBytes);
    }

    // A changed value; when both read the same in words (a string cut at a NUL, an empty
    // collection of another item size), in bytes.
    void recordBytes(const std::string& where, const Element& original, const Element& copy,
                     const Bytes& originalBytes, const Bytes& copyBytes) {
        Difference difference = differenceOf(
            DifferenceKind::Changed, where, &original, &copy, originalTargets_, copyTargets_,
            shownBytes(copyBytes) + " instead of " + shownBytes(originalBytes));
        if (difference.before == difference.after) {
            difference.before = "bytes " + shownBytes(originalBytes);
            difference.after = "bytes " + shownBytes(copyBytes);
        }
        findings_.difference(std::move(difference));
    }

    // Raw bytes of an undescribed property that hold the InstanceUIDs of paired sets:
    // one UUID, or an array or batch of them (count, item size 16, UUIDs).
    bool sameRawReferences(const Element& original, const Bytes& originalBytes,
                           const Bytes& copyBytes) const {
        constexpr std::size_t uuidSize = 16;
        // Described references have their own element classes and do not come this way; a
        // described value must not be excused because its bytes happen to look like a UUID.
        if (original.dataType() != Types::Identifiers::Identifier::Unknown ||
            originalBytes.size() != copyBytes.size())
            return false;
        std::size_t first = 0;
        if (originalBytes.size() != uuidSize) {
            const Bytes header(originalBytes.begin(), originalBytes.begin() + 8);
            if (originalBytes.size() < 8 ||
                !std::equal(header.begin(), header.end(), copyBytes.begin()) ||
                readUInt32(originalBytes, 4) != uuidSize ||
                std::uint64_t{readUInt32(originalBytes, 0)} * uuidSize + 8 != originalBytes.size())
                return false;
            first = 8;
        }
        // Walks the UUIDs in step on both sides. A single one starts at 0; an array of two, 40
        // bytes long, is read at 8 and 24.
        for (std::size_t offset = first; offset < originalBytes.size(); offset += uuidSize) {
            // Equal bytes need no lookup, so an identifier that belongs to no set passes as long
            // as it was kept.
            if (std::equal(originalBytes.begin() + static_cast<std::ptrdiff_t>(offset),
                           originalBytes.begin() + static_cast<std::ptrdiff_t>(offset + uuidSize),
                           copyBytes.begin() + static_cast<std::ptrdiff_t>(offset)))
                continue;
            // Different bytes are accepted only when both identifiers lead to a set and the two
            // sets are a pair.
            const MetadataSet* target = original_.findByInstanceUID(uuidAt(originalBytes, offset));
            const MetadataSet* copyTarget = copy_.findByInstanceUID(uuidAt(copyBytes, offset));
            if (target == nullptr || copyTarget == nullptr ||
                pairing_.pairOf(*target) != copyTarget)
                return false;
        }
        return true;
    }

    // Needs four bytes from `offset` on. The bytes are widened before the shift, as a first byte
    // of 0x80 or more would not fit a signed int: 00 00 00 10 gives 16.
    static std::uint32_t readUInt32(const Bytes& bytes, std::size_t offset) {
        return std::uint32_t{bytes[offset]} << 24 | std::uint32_t{bytes[offset + 1]} << 16 |
               std::uint32_t{bytes[offset + 2]} << 8 | bytes[offset + 3];
    }

    static Types::UUID uuidAt(const Bytes& bytes, std::size_t offset) {
        Types::UUID::Bytes uuid{};
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(offset), uuid.size(), uuid.begin());
        return Types::UUID(uuid);
    }

    // A UTF16 value (alone or in a collection), which does not come back when it is
    // white space or U+0000.
    static bool isUnreadType(const Element& element) {
        using Types::Identifiers::Identifier;
        // Looks at the type and not at the character, so any missing UTF16 value is put down to
        // this loss.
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
        // A unit size of 0 stands for "no string" and makes the result false. `original` is the
        // longer side here, which compareValue may fill with the copy's bytes.
        const std::size_t unitSize = element.dataType() == Identifier::UTF16String  ? 2
                                     : element.dataType() == Identifier::ISO7String ? 1
                                                                                    : 0;
        return unitSize != 0 && upToFirstNul(original, unitSize) == copy;
    }

    static bool isWrittenOtherwise(const Element& element) {
        // Decided by the type alone: the two forms are not converted into each other to compare
        // them.
        return element.dataType() == Types::Identifiers::Identifier::RGBALayout;
    }

    // Both conditions are needed: without the nested form a missing reference has no documented
    // reason, and a strict comparison accepts none.
    bool nestedLosses() const {
        return options_.excuseLosses && options_.form == ReferenceForm::Nested;
    }

    void compareReference(const Metadata::ReferenceElement& original,
                          const Metadata::ReferenceElement* copy, const std::string& where) {
        const MetadataSet* target = targetOf(original, original_);
        // An element that exists but holds no value counts as missing too.
        if (copy == nullptr || copy->value() == nullptr) {
            // The nested loss concerns references to an existing set. One that was dangling in the
            // original and is gone in the copy is reported as removed, even in the nested form.
            if (nestedLosses() && target != nullptr)
                loss(nestedReferenceLoss);
            else
                record(DifferenceKind::Removed, where, &original, nullptr,
                       "reference not read back");
            return;
        }
        const MetadataSet* copyTarget = targetOf(*copy, copy_);
        // A Lost result needs no record, since compareTargets has counted it.
        if (compareTargets(target, copyTarget) == Match::Different)
            record(DifferenceKind::Changed, where, &original, copy,
                   "reference to " + describeTarget(copyTarget) + " instead of " +
                       describeTarget(target));
    }

    // Entries in order; in the nested form an entry whose target was written before
    // may be missing.
    void compareReferences(const Metadata::CollectionReferenceElement& original,
                           const Metadata::CollectionReferenceElement* copy,
                           const std::string& where) {
        // A missing collection is treated as one without entries, so each entry of the original is
        // still judged on its own.
        const std::size_t copySize = copy == nullptr ? 0 : copy->size();
        std::size_t copyIndex = 0;
        // Take A, B, C in the original and the counterparts of A and C in the copy. In the nested
        // form with losses excused, B fails against the second entry and is counted as a loss,
        // copyIndex stays at 1, and C then matches there. Otherwise B is recorded as changed at
        // [1], copyIndex goes to 2, and C is recorded as missing at [2].
        for (std::size_t index = 0; index < original.size(); ++index) {
            const MetadataSet* target = targetAt(original, index, original_);
            const MetadataSet* copyTarget =
                copyIndex < copySize ? targetAt(*copy, copyIndex, copy_) : nullptr;
            // Once the copy has run out, the result is set to Different without asking
            // compareTargets: it would be given null for the copy and would accept a dangling
            // reference of the original as kept.
            const Match match =
                copyIndex < copySize ? compareTargets(target, copyTarget) : Match::Different;
            if (match != Match::Different) {
                ++copyIndex;
            } else if (nestedLosses() && target != nullptr) {
                // copyIndex is left alone, because this entry of the copy may belong to a later
                // one of the original.
                loss(nestedReferenceLoss);
            } else {
                Difference difference = differenceOf(
                    copy == nullptr ? DifferenceKind::Removed : DifferenceKind::Changed, where,
                    &original, copy, originalTargets_, copyTargets_,
                    copyIndex < copySize ? "reference to " + describeTarget(copyTarget) +
                                               " instead of " + describeTarget(target)
                                         : "reference to " + describeTarget(target) + " missing");
                // The position is the one in the original, counted from 0.
                difference.property += " [" + std::to_string(index) + "]";
                findings_.difference(std::move(difference));
                // Moves on as if the two entries stood for each other, so that one changed target
                // does not shift all those behind it. It may pass copySize, which the tests with
                // `<` allow for.
                ++copyIndex;
            }
        }
        // copyIndex can be greater than copySize at this point, and the subtraction below would
        // then wrap round; the test rules that out.
        if (copyIndex < copySize) {
            Difference difference = differenceOf(
                DifferenceKind::Changed, where, &original, copy, originalTargets_, copyTargets_,
                std::to_string(copySize - copyIndex) + " unexpected references");
            findings_.difference(std::move(difference));
        }
    }

    // A dangling reference of the original must stay dangling; a reference to a dark
    // parsed set is documented to become one; any other target must be the paired set.
    Match compareTargets(const MetadataSet* original, const MetadataSet* copy) {
        if (original == nullptr)
            return copy == nullptr ? Match::Same : Match::Different;
        // Has to come before the plain null test, which would call the same case Different. It
        // counts the loss itself, so this method must be called once per reference and not merely
        // to look.
        if (original->metaMetadataSet() == nullptr && copy == nullptr && options_.excuseLosses) {
            loss(darkTargetLoss);
            return Match::Lost;
        }
        if (copy == nullptr)
            return Match::Different;
        // Being equal in content is not enough: the target must be the very object that the
        // pairing names.
        return pairing_.pairOf(*original) == copy ? Match::Same : Match::Different;
    }

    std::string describeTarget(const MetadataSet* target) const {
        return target == nullptr ? "no set (dangling)" : options_.nameOf(*target);
    }

    const PartitionMetadata& original_;
    const PartitionMetadata& copy_;
    const SetPairing& pairing_;
    const ComparisonOptions& options_;
    Findings& findings_;
    // Declared after options_, which their lambdas read through `this` when a name is needed.
    TargetName originalTargets_;
    TargetName copyTargets_;
};

// Dark sets by key and value bytes, with how often each occurs.
using DarkSets = std::map<std::pair<MetaMetadata::LabelBytes, Bytes>, std::size_t>;

DarkSets darkSetsOf(const PartitionMetadata& partition) {
    DarkSets darkSets;
    for (auto it = partition.darkBegin(); it != partition.darkEnd(); ++it) {
        const Metadata::DarkMetadataSet& set = **it;
        // A set without a value counts as one with no bytes. operator[] starts a new entry at 0,
        // so the increment gives the number of equal sets.
        ++darkSets[{set.key().bytes(), set.value() != nullptr ? set.value()->bytes() : Bytes{}}];
    }
    return darkSets;
}

using SetsCompared = std::unordered_set<const MetadataSet*>;

// The dark parsed sets of `partition` but those compared as sets.
void addDarkParsedSets(const PartitionMetadata& partition, const SetsCompared& compared,
                       DarkSets& darkSets) {
    for (const MetadataSet* set : partition) {
        if (set->metaMetadataSet() != nullptr || compared.count(set) != 0)
            continue;
        // Serialised to bytes so that it can meet a dark set that was left unparsed on the other
        // side: both kinds share one map. The size and the writing take the same flag, which keeps
        // the sink's size in line with what is written.
        DataIO::Memory::MemoryDataSink sink(set->serializedSize(false));
        set->serialize(sink, partition.partitionDictionary(), false);
        ++darkSets[{set->key().bytes(), sink.release()}];
    }
}

DarkSets allDarkSetsOf(const PartitionMetadata& partition, const SetsCompared& compared) {
    DarkSets darkSets = darkSetsOf(partition);
    addDarkParsedSets(partition, compared, darkSets);
    return darkSets;
}

void darkSetDifference(Findings& findings, DifferenceKind kind, const DarkSets::key_type& set,
                       const std::string& message) {
    Difference difference;
    difference.kind = kind;
    difference.set = "dark set " + narrow(KLV::Key(set.first).toString());
    difference.message = message;
    findings.difference(std::move(difference));
}

void compareDarkSets(const PartitionMetadata& original, const PartitionMetadata& copy,
                     const SetsCompared& compared, bool excuseLosses, Findings& findings) {
    // Works in three steps: sets with equal key and bytes are settled by their counts, the rest
    // are paired by key alone as changes, and what is still left is removed or added. The later
    // steps rely on the first having taken the settled sets out of originalSets.
    DarkSets originalSets = allDarkSetsOf(original, compared);
    DarkSets added; // of keys and values the original lacks
    for (const auto& [set, copyCount] : allDarkSetsOf(copy, compared)) {
        const auto found = originalSets.find(set);
        const std::size_t originalCount = found == originalSets.end() ? 0 : found->second;
        if (originalCount == 0)
            added[set] = copyCount;
        else if (copyCount > originalCount && excuseLosses)
            findings.loss(repeatedDarkSetLoss);
        else if (copyCount > originalCount)
            darkSetDifference(findings, DifferenceKind::Added, set,
                              std::to_string(copyCount - originalCount) + " more than the " +
                                  std::to_string(originalCount));
        else if (copyCount < originalCount)
            darkSetDifference(findings, DifferenceKind::Removed, set,
                              std::to_string(originalCount - copyCount) + " of " +
                                  std::to_string(originalCount) + " not read back");
        // Taken out even if the counts differ, because that has just been reported. What stays in
        // originalSets has no equal in the copy at all.
        if (found != originalSets.end())
            originalSets.erase(found);
    }
    // A dark set of a key only one side has, against one of the same key only the other
    // has: one changed value rather than one removed and one added.
    std::map<MetaMetadata::LabelBytes, std::vector<const Bytes*>> addedByKey;
    // Spreads the counts into one pointer per occurrence, so that each can be paired once. The
    // pointers lead into the keys of `added`, which must not change from here on.
    for (const auto& [set, count] : added)
        for (std::size_t index = 0; index < count; ++index)
            addedByKey[set.first].push_back(&set.second);
    for (const auto& [set, count] : originalSets) {
        for (std::size_t index = 0; index < count; ++index) {
            // operator[] adds an empty list for a key the copy lacks, which ends up as "not read
            // back" here and adds nothing in the last loop.
            auto& candidates = addedByKey[set.first];
            if (candidates.empty()) {
                darkSetDifference(findings, DifferenceKind::Removed, set, "not read back");
                continue;
            }
            // Pairs in the order of the bytes, as both maps are sorted. For a key with 01 and 02
            // in the original and 03 in the copy, 03 is reported instead of 01, and 02 as not read
            // back.
            Difference difference;
            difference.kind = DifferenceKind::Changed;
            difference.set = "dark set " + narrow(KLV::Key(set.first).toString());
            difference.before = shownBytes(set.second);
            difference.after = shownBytes(*candidates.front());
            difference.message = difference.after + " instead of " + difference.before;
            // Uses up the candidate; the texts above were taken from it first.
            candidates.erase(candidates.begin());
            findings.difference(std::move(difference));
        }
    }
    // Candidates that no set of the original claimed are real additions.
    for (const auto& [key, candidates] : addedByKey)
        for (std::size_t index = 0; index < candidates.size(); ++index)
            darkSetDifference(findings, DifferenceKind::Added, {key, *candidates[index]},
                              "unexpected");
}

// Reports a set as a whole: the property stays empty, and so do the values before and after.
void setDifference(Findings& findings, DifferenceKind kind, const std::string& set,
                   const std::string& message) {
    Difference difference;
    difference.kind = kind;
    difference.set = set;
    difference.message = message;
    findings.difference(std::move(difference));
}

} // namespace

void compareSets(const PartitionMetadata& original, const PartitionMetadata& copy,
                 const SetPairing& pairing, const ComparisonOptions& options, Findings& findings) {
    // A local copy, because the caller's options are const and the missing name functions are
    // filled in here. targetNameOf is set second, as it falls back on the finished nameOf.
    ComparisonOptions completed = options;
    if (!completed.nameOf)
        completed.nameOf = [](const MetadataSet& set) { return describe(set); };
    if (!completed.targetNameOf)
        completed.targetNameOf = completed.nameOf;
    // Keeps a reference to `completed`, so the functions above must be in place before a set is
    // compared.
    SetComparison comparison(original, copy, pairing, completed, findings);
    std::unordered_set<const MetadataSet*> compared;
    std::size_t unpairable = 0; // sets without InstanceUID, which their copies cannot meet
    std::unordered_set<const MetadataSet*> comparedDark; // dark parsed sets paired as sets
    for (const MetadataSet* set : original) {
        const MetadataSet* copySet = pairing.pairOf(*set);
        // A dark parsed set is compared property by property only if its counterpart is a dark
        // parsed set as well. Otherwise nothing is reported here, since compareDarkSets will judge
        // it by its bytes and would report it a second time.
        if (set->metaMetadataSet() == nullptr) {
            if (copySet != nullptr && copySet->metaMetadataSet() == nullptr) {
                comparison.compare(*set, *copySet);
                // Both ends go into one set of pointers, as compareDarkSets uses it to leave sets
                // out on either side.
                comparedDark.insert(set);
                comparedDark.insert(copySet);
            }
            continue;
        }
        // Without an InstanceUID no partner can be found through the mapping, so the set is
        // counted as a loss and its copy is expected to turn up among the unexpected sets below.
        if (copySet == nullptr && !set->hasInstanceUID() && completed.excuseLosses) {
            findings.loss(noInstanceUIDLoss);
            ++unpairable;
            continue;
        }
        if (copySet == nullptr) {
            setDifference(findings, DifferenceKind::Removed, completed.nameOf(*set),
                          "not read back");
            continue;
        }
        comparison.compare(*set, *copySet);
        compared.insert(copySet);
    }
    std::vector<const MetadataSet*> unexpected;
    for (const MetadataSet* set : copy) {
        // Dark parsed sets are left to compareDarkSets.
        if (set->metaMetadataSet() != nullptr && compared.count(set) == 0)
            unexpected.push_back(set);
    }
    // One uncompared set in the original allows for one unexpected set in the copy: 1 > 1 is false
    // and nothing is reported. With two unexpected sets both are listed, as nothing tells which of
    // them is the copy of the uncompared one.
    if (unexpected.size() > unpairable) {
        for (const MetadataSet* set : unexpected)
            setDifference(findings, DifferenceKind::Added, completed.nameOf(*set),
                          "unexpected set");
    }
    // Comes last because comparedDark is complete only after the loop over the original.
    compareDarkSets(original, copy, comparedDark, completed.excuseLosses, findings);
}

void comparePartitions(const PartitionMetadata& original, const PartitionMetadata& copy,
                       const IdentifierMapping& mapping, ReferenceForm form, Findings& findings) {
    ComparisonOptions options;
    options.form = form;
    // The pairing is a temporary that lives until this call returns, which is as long as
    // SetComparison refers to it. The mapping must hold its pairs by now; none are added here.
    compareSets(original, copy, InstanceUIDPairing(mapping, copy), options, findings);
}

} // namespace mxfxml::check
