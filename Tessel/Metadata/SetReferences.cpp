/*
 * Walks the elements of one set with a visitor, either to list the sets it refers to or to resolve
 * its references. Collecting leaves the set untouched and serves the serialization order;
 * resolving changes the references and counts those left dangling. Both passes visit the described
 * elements first and the invalid ones after them.
 */
#include "Tessel/Metadata/SetReferences.h"

#include "Tessel/Metadata/ArrayElement.h"
#include "Tessel/Metadata/ArrayReferenceElement.h"
#include "Tessel/Metadata/BatchElement.h"
#include "Tessel/Metadata/BatchReferenceElement.h"
#include "Tessel/Metadata/MetadataSet.h"
#include "Tessel/Metadata/PartitionMetadata.h"
#include "Tessel/Metadata/ReferenceElement.h"
#include "Tessel/Metadata/ReferenceResolution.h"
#include "Tessel/Metadata/SimpleElement.h"
#include "Tessel/Metadata/Visitors/ElementVisitor.h"
#include "Tessel/Metadata/Visitors/NonConstElementVisitor.h"
#include "Tessel/Types/Reference.h"

namespace Tessel::Metadata {

namespace {

// Appends targets in element order and keeps duplicates; calculateSerializationOrder drops repeats
// through its own record of listed sets.
class TargetCollector : public Visitors::ElementVisitor {
public:
    TargetCollector(const PartitionMetadata& partition, bool followWeakReferences,
                    std::vector<MetadataSet*>& targets)
        : partition_(partition), followWeakReferences_(followWeakReferences), targets_(targets) {}

    void visit(const SimpleElement&) override {}
    void visit(const ArrayElement&) override {}
    void visit(const BatchElement&) override {}
    void visit(const ReferenceElement& element) override {
        if (element.value())
            add(*element.value());
    }
    void visit(const ArrayReferenceElement& element) override { addAll(element); }
    void visit(const BatchReferenceElement& element) override { addAll(element); }

private:
    void addAll(const CollectionReferenceElement& element) {
        for (std::size_t i = 0; i < element.size(); ++i)
            add(*element.at(i));
    }

    void add(const Types::Reference& reference) {
        if (!followWeakReferences_ && reference.identifier() != Types::Identifiers::StrongReference)
            return;
        MetadataSet* target = resolvedSet(reference);
        // Falls back to the index for an unverified reference, so the order can be worked out
        // before resolveReferences has run. The reference itself stays unverified, and a dangling
        // one is skipped.
        if (!target)
            target = partition_.findByInstanceUID(reference.target());
        if (target)
            targets_.push_back(target);
    }

    // The partition and the target list are held by reference, so the collector must not outlive
    // the call that created it.
    const PartitionMetadata& partition_;
    bool followWeakReferences_;
    std::vector<MetadataSet*>& targets_;
};

class Resolver : public Visitors::NonConstElementVisitor {
public:
    void visit(SimpleElement&) override {}
    void visit(ArrayElement&) override {}
    void visit(BatchElement&) override {}
    void visit(ReferenceElement& element) override {
        // An empty element is not dangling, but resolve returns false for it too, hence the null
        // test. Of one empty, one resolvable and one dangling reference element, just the last is
        // counted.
        if (!element.isNull() && !element.resolve())
            ++unverified_;
    }
    // For collections the result of resolve is added to the tally as a number, whereas
    // ReferenceElement::resolve reports success as a bool.
    void visit(ArrayReferenceElement& element) override { unverified_ += element.resolve(); }
    void visit(BatchReferenceElement& element) override { unverified_ += element.resolve(); }

    std::size_t unverified() const noexcept { return unverified_; }

private:
    std::size_t unverified_ = 0;
};

} // namespace

void collectReferenceTargets(const MetadataSet& set, bool followWeakReferences,
                             std::vector<MetadataSet*>& targets) {
    TargetCollector collector(set.partition(), followWeakReferences, targets);
    for (auto it = set.begin(); it != set.end(); ++it)
        (*it)->accept(collector);
    // Invalid elements can hold references as well; leaving them out would drop their targets from
    // the walk that starts at the Preface.
    for (auto it = set.invalidBegin(); it != set.invalidEnd(); ++it)
        (*it)->accept(collector);
}

std::size_t resolveReferencesOf(MetadataSet& set) {
    Resolver resolver;
    for (auto it = set.begin(); it != set.end(); ++it)
        (*it)->accept(resolver);
    for (auto it = set.invalidBegin(); it != set.invalidEnd(); ++it)
        (*it)->accept(resolver);
    return resolver.unverified();
}

} // namespace Tessel::Metadata
