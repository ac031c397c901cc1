#pragma once

// An element holding one strong or weak reference to another set of the partition.
// The reference either points at the set object (resolved: it follows the set's
// InstanceUID, even when that changes later) or carries a bare UUID (unverified)
// until PartitionMetadata::resolveReferences finds the set with that InstanceUID.

#include "Tessel/Metadata/SingleValueElement.h"
#include "Tessel/Types/Reference.h"

#include <memory>

namespace Tessel::Metadata {

class ReferenceElement : public SingleValueElement<Types::Reference> {
public:
    explicit ReferenceElement(ElementDescription description);

    // The reference, or null.
    const Types::Reference* value() const noexcept { return held(); }

    // The set the reference is resolved to; null when there is no reference or it is
    // unverified.
    MetadataSet* target() const noexcept;

    // Makes the element reference `target`, resolved. The reference is a
    // StrongReference or a WeakReference as the element's dataType() says. Throws
    // Exceptions::Assertion "target != 0" for null, and Exceptions::InvalidFormat
    // "<name>: the target set belongs to another partition" for a set of another
    // partition; the element is unchanged then.
    void set(MetadataSet* target);

    // Gives the element a reference that names its target by UUID only, taking it
    // over; null clears the element. A reference of the other kind than the
    // element's dataType() is refused with Exceptions::InvalidFormat "<name>: a
    // StrongReference cannot be given to an element of type WeakReference" (or the
    // reverse) and the element is unchanged.
    void setUnverifiedReference(std::unique_ptr<Types::Reference> reference);

    // Resolves an unverified reference through the partition's InstanceUID index
    // (the first set created with that InstanceUID); returns whether the reference is
    // resolved afterwards.
    bool resolve();

    void accept(Visitors::ElementVisitor& visitor) const override;
    void accept(Visitors::NonConstElementVisitor& visitor) override;
    void readValue(const std::uint8_t* bytes, std::size_t size) override;
};

} // namespace Tessel::Metadata
