#pragma once

// An element holding an array or a batch of strong or weak references to other sets
// of the partition, each resolved or unverified as in ReferenceElement. An element
// that never got an entry is null; one whose entries were all removed is present and
// empty (written with a count of 0).

#include "Tessel/Metadata/Element.h"
#include "Tessel/Types/Reference.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace Tessel::Metadata {

class CollectionReferenceElement : public Element {
public:
    ~CollectionReferenceElement() override;

    // Number of references (0 when null).
    std::size_t size() const noexcept { return references_.size(); }

    // The reference at `position`. Throws Exceptions::InvalidLength "<name>: no item
    // at position P of N" when position >= size().
    const Types::Reference* at(std::size_t position) const;

    // The set the reference at `position` is resolved to, or null when it is
    // unverified. Fails as at() does.
    MetadataSet* targetAt(std::size_t position) const;

    // Appends a resolved reference to `target` (a StrongReference or a WeakReference
    // as the element's item type says). Fails as ReferenceElement::set does.
    void append(MetadataSet* target);

    // Appends a reference that names its target by UUID only, taking it over. Throws
    // Exceptions::Assertion "reference" for null and Exceptions::InvalidFormat as
    // ReferenceElement::setUnverifiedReference does for the wrong kind.
    void appendUnverifiedReference(std::unique_ptr<Types::Reference> reference);

    // Removes the reference at `position`; the element stays present, also when it
    // becomes empty. Fails as at() does.
    void remove(std::size_t position);

    // Resolves the unverified references through the partition's InstanceUID index;
    // returns how many stay unverified.
    std::size_t resolve();

    bool isNull() const noexcept override { return !present_; }
    void clear() override;
    std::size_t valueSize() const override;
    void writeValue(DataIO::DataSink& sink) const override;
    void readValue(const std::uint8_t* bytes, std::size_t size) override;

protected:
    explicit CollectionReferenceElement(ElementDescription description);

private:
    std::vector<std::unique_ptr<Types::Reference>> references_;
    bool present_ = false;
};

} // namespace Tessel::Metadata
