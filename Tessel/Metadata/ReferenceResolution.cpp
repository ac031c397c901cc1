/*
 * Builds, checks and resolves references on behalf of the elements that hold them. A reference
 * starts from a target UUID and becomes resolved once it is given the set object, either directly
 * at creation or later through the InstanceUID index of the referrer's partition.
 */
#include "Tessel/Metadata/ReferenceResolution.h"

#include "Tessel/Exceptions.h"
#include "Tessel/Metadata/Element.h"
#include "Tessel/Metadata/MetadataSet.h"
#include "Tessel/Metadata/PartitionMetadata.h"
#include "Tessel/Types/StrongReference.h"
#include "Tessel/Types/WeakReference.h"

namespace Tessel::Metadata {

namespace {

const wchar_t* kindName(Types::Identifiers::Identifier kind) {
    return kind == Types::Identifiers::StrongReference ? L"StrongReference" : L"WeakReference";
}

} // namespace

std::unique_ptr<Types::Reference> makeResolvedReference(Types::Identifiers::Identifier kind,
                                                        MetadataSet* target,
                                                        const Element& referrer) {
    // The asserted expression is also the message documented in the header, so rewording it
    // changes what callers see.
    TESSEL_ASSERT(target != 0);
    // Compares partition objects by address. Sets live as long as their own partition, so a
    // pointer into another one could outlive its target.
    if (&target->partition() != &referrer.metadataSet().partition())
        TESSEL_THROW(Exceptions::InvalidFormat,
                     referrer.name() << L": the target set belongs to another partition");
    std::unique_ptr<Types::Reference> reference;
    if (kind == Types::Identifiers::StrongReference)
        reference = std::make_unique<Types::StrongReference>(target->instanceUID());
    else
        reference = std::make_unique<Types::WeakReference>(target->instanceUID());
    reference->resolve(target);
    return reference;
}

void checkReferenceKind(const Types::Reference& reference, Types::Identifiers::Identifier kind,
                        const Element& referrer) {
    const auto given = reference.identifier();
    if (given != kind)
        TESSEL_THROW(Exceptions::InvalidFormat, referrer.name()
                                                    << L": a " << kindName(given)
                                                    << L" cannot be given to an element of type "
                                                    << kindName(kind));
}

// An unverified reference has a null resolved target, and dynamic_cast passes that null on.
MetadataSet* resolvedSet(const Types::Reference& reference) noexcept {
    // Every resolved target is a set owned, non-const, by a partition.
    return const_cast<MetadataSet*>(dynamic_cast<const MetadataSet*>(reference.resolvedTarget()));
}

bool resolveThroughIndex(Types::Reference& reference, const Element& referrer) {
    // An existing target is kept without consulting the index, even if a different set is now the
    // first one with that UUID.
    if (reference.resolvedTarget())
        return true;
    MetadataSet* target = referrer.metadataSet().partition().findByInstanceUID(reference.target());
    // Nothing was changed at this point, so the reference stays unverified and can be tried again
    // once the set exists.
    if (!target)
        return false;
    reference.resolve(target);
    return true;
}

} // namespace Tessel::Metadata
