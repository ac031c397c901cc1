/*
 * Matches the sets of two partitions and names each set by where it hangs. The StructuralPairing
 * constructor places both trees first, then runs three pairing passes from the strongest evidence
 * to the weakest: shared InstanceUIDs, the walk down from the Prefaces, and the order of sets that
 * no Preface reaches. The passes share the pair maps and enter pairs through one gate, so an
 * earlier pass's pair is not replaced by a later one. InstanceUIDPairing keeps no such state and
 * looks each set up when asked.
 */
#include "tools/check/SetPairing.h"

#include "Tessel/MetaMetadata/VersionlessLabel.h"
#include "Tessel/Metadata/CollectionReferenceElement.h"
#include "Tessel/Metadata/MetadataSet.h"
#include "Tessel/Metadata/ReferenceElement.h"
#include "Tessel/Types/Identifiers.h"
#include "Tessel/Types/Reference.h"
#include "Tessel/Utils.h"
#include "tools/metadata/PropertyText.h"

#include <algorithm>
#include <map>

namespace mxfxml::check {

namespace {

using Tessel::Metadata::Element;
using Tessel::Types::Identifiers::Identifier;

// Two sets whose keys differ in nothing but the version byte count as one kind, so a newer and an
// older form of a set can still be paired.
bool sameKind(const MetadataSet& first, const MetadataSet& second) {
    return Tessel::MetaMetadata::versionless(first.key().bytes()) ==
           Tessel::MetaMetadata::versionless(second.key().bytes());
}

// Takes the first in partition order; with no Preface it gives null, and the callers then skip the
// tree walk.
const MetadataSet* firstPreface(const PartitionMetadata& partition) {
    for (const MetadataSet* set : partition) {
        if (setName(*set) == "Preface")
            return set;
    }
    return nullptr;
}

// The property that tells apart the entries of a reference array or batch, when the
// set has one.
std::optional<std::string> identityOf(const MetadataSet& set) {
    // The order decides: the first property present wins, so a set with both a PackageUID and a
    // TrackID is told apart by its PackageUID.
    for (const wchar_t* name :
         {L"PackageUID", L"TrackID", L"ThisGenerationUID", L"LinkedTrackID", L"LinkedPackageUID"}) {
        if (auto text = propertyText(set, name))
            return text;
    }
    return std::nullopt;
}

// The keys that pair the entries of two reference lists: kind and identity, or kind and
// position among the entries of that kind.
std::vector<std::string> entryKeys(const std::vector<const MetadataSet*>& targets) {
    std::vector<std::string> keys;
    std::map<std::string, std::size_t> positions;
    for (const MetadataSet* target : targets) {
        if (target == nullptr) {
            // A dangling reference still takes a slot, so that the index of a key stays the index
            // of its target.
            keys.emplace_back();
            continue;
        }
        // A set without a metadefinition uses its key as text, version byte cleared as in
        // sameKind, so both sides spell the kind alike.
        const std::string kind =
            target->metaMetadataSet() != nullptr
                ? setName(*target)
                : Tessel::Utils::wstringToString(
                      Tessel::KLV::Key(Tessel::MetaMetadata::versionless(target->key().bytes()))
                          .toString());
        const auto identity = identityOf(*target);
        // The position counts the entries of the kind that lack an identity, since the increment
        // runs for those alone. Three entries of kind K, the second with identity 7, get "K #0",
        // "K 7" and "K #1".
        keys.push_back(kind +
                       (identity ? " " + *identity : " #" + std::to_string(positions[kind]++)));
    }
    return keys;
}

// A path segment: the set's name, with what tells it apart from its siblings.
std::string placeSegment(const MetadataSet& set, bool inList, std::size_t position) {
    // The tests run from the most telling property down. A package shows its Name, or its
    // PackageUID when it has no Name. The last resort is the zero-based index in the whole list,
    // whatever the kinds: the third entry ends in "[2]".
    std::string segment = setName(set);
    if (const auto trackID = propertyText(set, L"TrackID"))
        return segment + "[" + *trackID + "]";
    if (hasProperty(set, L"PackageUID")) {
        const auto name = textProperty(set, L"Name");
        return segment + "[" + (name ? *name : propertyText(set, L"PackageUID").value_or("")) + "]";
    }
    if (const auto linked = propertyText(set, L"LinkedTrackID"))
        return segment + "[track " + *linked + "]";
    return inList ? segment + "[" + std::to_string(position) + "]" : segment;
}

} // namespace

std::vector<StrongReferences> strongReferencesOf(const MetadataSet& set) {
    std::vector<StrongReferences> references;
    // Null elements and references that are not strong add nothing. An empty list still adds an
    // entry, with no targets. Targets stay in item order, as entryKeys and the position in a path
    // segment depend on their indexes.
    const auto add = [&](const Element* element) {
        if (element->isNull())
            return;
        if (const auto* single = dynamic_cast<const Tessel::Metadata::ReferenceElement*>(element)) {
            if (element->dataType() == Identifier::StrongReference)
                references.push_back(
                    {element,
                     {referenceTarget(single->value(), single->target(), set.partition())}});
        } else if (const auto* list =
                       dynamic_cast<const Tessel::Metadata::CollectionReferenceElement*>(element)) {
            if (element->itemType() != Identifier::StrongReference)
                return;
            StrongReferences entries{element, {}};
            for (std::size_t index = 0; index < list->size(); ++index)
                entries.targets.push_back(
                    referenceTarget(list->at(index), list->targetAt(index), set.partition()));
            references.push_back(std::move(entries));
        }
    };
    for (auto it = set.begin(); it != set.end(); ++it)
        add(*it);
    // Elements the set keeps as invalid are followed too, after the others; without them the sets
    // they refer to could be missed by the walks.
    for (auto it = set.invalidBegin(); it != set.invalidEnd(); ++it)
        add(*it);
    return references;
}

const MetadataSet* InstanceUIDPairing::pairOf(const MetadataSet& first) const {
    if (!first.hasInstanceUID())
        return nullptr;
    // The mapping is keyed by InstanceUID text, hence the conversion to text and back.
    const auto paired = mapping_.copyOf(first.instanceUID().toString());
    return second_.findByInstanceUID(paired ? Tessel::Types::UUID(*paired) : first.instanceUID());
}

StructuralPairing::StructuralPairing(const PartitionMetadata& first,
                                     const PartitionMetadata& second) {
    // Both placings must precede pairOrphans, which takes a set without a place for an orphan. One
    // map serves both partitions because it is keyed by the address of the set.
    placeTree(first);
    placeTree(second);
    // Runs before the structural walk so that a shared InstanceUID outweighs a matching position:
    // a component moved within its list keeps its partner.
    pairByInstanceUID(first, second);
    const MetadataSet* firstRoot = firstPreface(first);
    const MetadataSet* secondRoot = firstPreface(second);
    if (firstRoot != nullptr && secondRoot != nullptr)
        pairByStructure(*firstRoot, *secondRoot);
    pairOrphans(first, second);
}

void StructuralPairing::pairOrphans(const PartitionMetadata& first,
                                    const PartitionMetadata& second) {
    // Sets out of reach of their own Preface have no place to compare, so they pair by kind in
    // partition order. With three left of a kind in the first partition and two in the second, the
    // first two pair and the third stays alone. In a partition without a Preface every set counts
    // as an orphan.
    std::map<Tessel::MetaMetadata::LabelBytes, std::vector<const MetadataSet*>> secondOrphans;
    for (const MetadataSet* set : second) {
        if (places_.count(set) == 0 && !isPaired(*set))
            secondOrphans[Tessel::MetaMetadata::versionless(set->key().bytes())].push_back(set);
    }
    std::map<Tessel::MetaMetadata::LabelBytes, std::size_t> next;
    for (const MetadataSet* set : first) {
        if (places_.count(set) != 0 || pairOf(*set) != nullptr)
            continue;
        const auto kind = Tessel::MetaMetadata::versionless(set->key().bytes());
        const auto found = secondOrphans.find(kind);
        // The counter moves on with each pair, so no orphan of the second partition is offered
        // twice.
        if (found != secondOrphans.end() && next[kind] < found->second.size())
            pair(*set, *found->second[next[kind]++]);
    }
}

const MetadataSet* StructuralPairing::pairOf(const MetadataSet& first) const {
    const auto found = pairs_.find(&first);
    return found == pairs_.end() ? nullptr : found->second;
}

// The one place where pairs are entered, which keeps them one to one and of one kind. Both maps
// must change together: isPaired answers from the second, pairOf from the first. False leaves both
// as they were.
bool StructuralPairing::pair(const MetadataSet& first, const MetadataSet& second) {
    if (pairs_.count(&first) != 0 || secondPaired_.count(&second) != 0 || !sameKind(first, second))
        return false;
    pairs_.emplace(&first, &second);
    secondPaired_.emplace(&second, true);
    return true;
}

// Walks the strong references with a stack of its own instead of recursion.
void StructuralPairing::placeTree(const PartitionMetadata& partition) {
    const MetadataSet* root = firstPreface(partition);
    if (root == nullptr)
        return;
    places_.emplace(root, Place{nullptr, "Preface"});
    std::vector<const MetadataSet*> pending{root};
    while (!pending.empty()) {
        const MetadataSet* set = pending.back();
        pending.pop_back();
        for (const auto& references : strongReferencesOf(*set)) {
            // A single reference and an array of one both have one target, so the size alone
            // cannot tell them apart. The cast does, and the array's entry gets its "[0]".
            const bool inList = references.targets.size() != 1 ||
                                dynamic_cast<const Tessel::Metadata::CollectionReferenceElement*>(
                                    references.element) != nullptr;
            for (std::size_t index = 0; index < references.targets.size(); ++index) {
                const MetadataSet* target = references.targets[index];
                // The first place found is kept, and only a newly placed set is pushed. A set
                // referred to twice is therefore walked once, and a cycle of references ends.
                if (target != nullptr &&
                    places_.emplace(target, Place{set, placeSegment(*target, inList, index)})
                        .second)
                    pending.push_back(target);
            }
        }
    }
}

void StructuralPairing::pairByInstanceUID(const PartitionMetadata& first,
                                          const PartitionMetadata& second) {
    for (const MetadataSet* set : first) {
        if (!set->hasInstanceUID())
            continue;
        // pair refuses a set of another kind under the same InstanceUID, and a second set that
        // claims a partner already taken; both are left to the later passes.
        if (const MetadataSet* other = second.findByInstanceUID(set->instanceUID()))
            pair(*set, *other);
    }
}

void StructuralPairing::pairByStructure(const MetadataSet& firstRoot,
                                        const MetadataSet& secondRoot) {
    std::vector<std::pair<const MetadataSet*, const MetadataSet*>> pending;
    // Two sets already paired with each other (by InstanceUID) are still walked, once.
    std::unordered_map<const MetadataSet*, bool> walked;
    // Goes down only where the two sets belong together. If either is already paired with some
    // other set, the walk stops at that point. Marking the first set alone is enough, because
    // pairs are one to one.
    const auto visit = [&](const MetadataSet& first, const MetadataSet& second) {
        if ((pair(first, second) || pairOf(first) == &second) &&
            walked.emplace(&first, true).second)
            pending.emplace_back(&first, &second);
    };
    visit(firstRoot, secondRoot);
    while (!pending.empty()) {
        const auto [first, second] = pending.back();
        pending.pop_back();
        auto secondReferences = strongReferencesOf(*second);
        for (const auto& references : strongReferencesOf(*first)) {
            const Tessel::Types::UniversalLabel label = references.element->universalLabel();
            // Properties are matched by label with the version byte ignored. One that the second
            // set lacks is passed over, and its targets can then be paired only by another route.
            const auto match =
                std::find_if(secondReferences.begin(), secondReferences.end(),
                             [&](const StrongReferences& other) {
                                 return Tessel::MetaMetadata::versionless(
                                            other.element->universalLabel().bytes()) ==
                                        Tessel::MetaMetadata::versionless(label.bytes());
                             });
            if (match == secondReferences.end())
                continue;
            const auto firstKeys = entryKeys(references.targets);
            const auto secondKeys = entryKeys(match->targets);
            std::map<std::string, std::vector<std::size_t>> secondByKey;
            // Filled from the last index to the first, so that taking from the back hands out
            // equal keys in list order. A key found at 1 and 4 is stored as {4, 1}; the first
            // taker gets 1, the next 4.
            for (std::size_t index = secondKeys.size(); index-- > 0;)
                secondByKey[secondKeys[index]].push_back(index);
            std::vector<bool> secondUsed(secondKeys.size(), false);
            std::vector<std::size_t> firstLeft;
            for (std::size_t index = 0; index < firstKeys.size(); ++index) {
                auto found = secondByKey.find(firstKeys[index]);
                if (references.targets[index] == nullptr)
                    continue;
                if (found == secondByKey.end() || found->second.empty()) {
                    firstLeft.push_back(index);
                    continue;
                }
                secondUsed[found->second.back()] = true;
                const MetadataSet* other = match->targets[found->second.back()];
                found->second.pop_back();
                if (other != nullptr)
                    visit(*references.targets[index], *other);
            }
            // Entries that agree on nothing: the first left of a kind with the first
            // left of that kind on the other side, so that a changed PackageUID shows
            // as a changed property rather than a package removed and one added.
            std::size_t next = 0;
            for (const std::size_t index : firstLeft) {
                while (next < secondUsed.size() &&
                       (secondUsed[next] || match->targets[next] == nullptr ||
                        !sameKind(*references.targets[index], *match->targets[next])))
                    ++next;
                if (next == secondUsed.size())
                    break;
                secondUsed[next] = true;
                visit(*references.targets[index], *match->targets[next]);
            }
        }
    }
}

std::string StructuralPairing::segmentOf(const MetadataSet& set) const {
    // A set without a place falls through to pathOf, which then gives the name with the
    // InstanceUID.
    const auto found = places_.find(&set);
    return found != places_.end() ? found->second.segment : pathOf(set);
}

std::string StructuralPairing::pathOf(const MetadataSet& set) const {
    std::vector<const std::string*> segments;
    // Climbs from the set to its Preface, the one place with a null parent, collecting segments
    // leaf first; they are joined in reverse below. The climb ends because a parent is placed
    // before its children.
    for (auto found = places_.find(&set); found != places_.end();
         found = places_.find(found->second.parent)) {
        segments.push_back(&found->second.segment);
        if (found->second.parent == nullptr)
            break;
    }
    if (segments.empty())
        return setName(set) + "[" + Tessel::Utils::wstringToString(set.instanceUID().toString()) +
               "]";
    std::string path;
    for (auto it = segments.rbegin(); it != segments.rend(); ++it)
        path += (path.empty() ? "" : "/") + **it;
    return path;
}

} // namespace mxfxml::check
