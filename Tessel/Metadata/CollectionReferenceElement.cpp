/*
 * Keeps an owned list of references plus a presence flag, because an empty list can mean either a
 * null element or a present one with no entries. References enter resolved through append, or by
 * UUID through appendUnverifiedReference and readValue; resolve() then tries to link the latter to
 * their sets. valueSize and writeValue must agree on the layout that readValue checks: count, item
 * size, then the references.
 */
#include "Tessel/Metadata/CollectionReferenceElement.h"

#include "Tessel/DataIO/BigEndian.h"
#include "Tessel/DataIO/Memory/MemoryDataSource.h"
#include "Tessel/Exceptions.h"
#include "Tessel/Metadata/DecodeAs.h"
#include "Tessel/Metadata/ReferenceResolution.h"
#include "Tessel/Types/Reference.h"

namespace Tessel::Metadata {

namespace {

// Count and item size in front of the items of an array or a batch.
constexpr std::size_t collectionHeaderSize = 8;
// Typed as 32 bits because writeValue passes it straight to writeBigEndian as the item size field;
// with the 32-bit count that makes the 8 header bytes.
constexpr std::uint32_t referenceSize = 16;

} // namespace

CollectionReferenceElement::CollectionReferenceElement(ElementDescription description)
    : Element(std::move(description)) {
}

CollectionReferenceElement::~CollectionReferenceElement() = default;

const Types::Reference* CollectionReferenceElement::at(std::size_t position) const {
    if (position >= references_.size())
        TESSEL_THROW(Exceptions::InvalidLength, name() << L": no item at position " << position
                                                       << L" of " << references_.size());
    return references_[position].get();
}

MetadataSet* CollectionReferenceElement::targetAt(std::size_t position) const {
    // The result of at() can be dereferenced without a test: a bad position throws, and
    // appendUnverifiedReference lets no null entry in.
    return resolvedSet(*at(position));
}

void CollectionReferenceElement::append(MetadataSet* target) {
    // The item type selects a strong or weak reference. If making it throws, neither the list nor
    // the presence flag has changed.
    references_.push_back(makeResolvedReference(itemType(), target, *this));
    present_ = true;
}

void CollectionReferenceElement::appendUnverifiedReference(
    std::unique_ptr<Types::Reference> reference) {
    TESSEL_ASSERT(reference);
    // The kind is checked while the parameter still owns the reference, so a refused one is
    // destroyed and the list stays as it was.
    checkReferenceKind(*reference, itemType(), *this);
    references_.push_back(std::move(reference));
    present_ = true;
}

void CollectionReferenceElement::remove(std::size_t position) {
    // Called only for its range check, which throws before erase could get an invalid iterator.
    at(position);
    references_.erase(references_.begin() + static_cast<std::ptrdiff_t>(position));
}

std::size_t CollectionReferenceElement::resolve() {
    std::size_t unverified = 0;
    // A failure does not stop the loop, so later references still get their chance: with three
    // entries of which one finds no set, the result is 1.
    for (auto& reference : references_)
        if (!resolveThroughIndex(*reference, *this))
            ++unverified;
    return unverified;
}

void CollectionReferenceElement::clear() {
    references_.clear();
    // isNull() looks at this flag and not at the list, so emptying the list alone would leave a
    // present element that is written with a count of 0.
    present_ = false;
}

std::size_t CollectionReferenceElement::valueSize() const {
    // Three references take 8 + 3 * 16 = 56 bytes, a present but empty element 8, and a null one
    // 0.
    return present_ ? collectionHeaderSize + references_.size() * referenceSize : 0;
}

void CollectionReferenceElement::writeValue(DataIO::DataSink& sink) const {
    if (!present_)
        return;
    DataIO::writeBigEndian(sink, static_cast<std::uint32_t>(references_.size()));
    DataIO::writeBigEndian(sink, referenceSize);
    for (const auto& reference : references_)
        reference->write(sink);
}

void CollectionReferenceElement::readValue(const std::uint8_t* bytes, std::size_t size) {
    DataIO::Memory::MemoryDataSource source(bytes, size);
    const auto count = DataIO::readBigEndian<std::uint32_t>(source);
    const auto itemSize = DataIO::readBigEndian<std::uint32_t>(source);
    // The product is formed in 64 bits: a count of 0x10000000 times 16 would wrap to 0 in 32 bits
    // and match a value with no items. A valid 40-byte value has count 2, item size 16 and 32
    // bytes remaining. Checking first also bounds the reserve below by the bytes really there.
    if (itemSize != referenceSize || source.remaining() != std::uint64_t{count} * itemSize)
        TESSEL_THROW(Exceptions::InvalidLength, name() << L": " << count << L" references of "
                                                       << itemSize << L" bytes do not fill the "
                                                       << source.remaining()
                                                       << L" bytes after the count and item size");
    // Decoding fills a local list that replaces the member only at the end, so an exception part
    // way through keeps the old references.
    std::vector<std::unique_ptr<Types::Reference>> references;
    references.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        references.push_back(decodeAs<Types::Reference>(itemType(), Types::Identifiers::Unknown,
                                                        source.current(), referenceSize));
        source.skip(referenceSize);
    }
    references_ = std::move(references);
    present_ = true;
}

} // namespace Tessel::Metadata
