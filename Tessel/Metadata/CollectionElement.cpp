/*
 * Keeps a collection of simple values in the holder inherited from SingleValueElement, and ensures
 * that its kind matches the flag set at construction. Decoded bytes and collections from callers
 * both pass through setCollection, where the kind is checked. Items are appended in place or start
 * a new collection.
 */
#include "Tessel/Metadata/CollectionElement.h"

#include "Tessel/Exceptions.h"
#include "Tessel/Metadata/DecodeAs.h"
#include "Tessel/Types/Batch.h"
#include "Tessel/Types/ValueCodec.h"

namespace Tessel::Metadata {

CollectionElement::CollectionElement(ElementDescription description, bool holdsBatch)
    : SingleValueElement(std::move(description)), holdsBatch_(holdsBatch) {
}

std::size_t CollectionElement::size() const noexcept {
    return held() ? held()->size() : 0;
}

const Types::SimpleDataType* CollectionElement::at(std::size_t position) const {
    // A null element has size 0, so this check also keeps held() from being dereferenced when
    // there is no collection.
    if (position >= size())
        TESSEL_THROW(Exceptions::InvalidLength,
                     name() << L": no item at position " << position << L" of " << size());
    return &held()->at(position);
}

void CollectionElement::setCollection(std::unique_ptr<Types::Collection> collection) {
    if (collection) {
        // Whatever is not a Types::Batch counts as an array. The check runs before replace(), so a
        // refused collection is destroyed with the parameter and the old value stays.
        const bool isBatch = dynamic_cast<const Types::Batch*>(collection.get()) != nullptr;
        if (isBatch != holdsBatch_)
            TESSEL_THROW(Exceptions::InvalidFormat,
                         name() << (holdsBatch_ ? L": a batch element cannot hold an array"
                                                : L": an array element cannot hold a batch"));
    }
    replace(std::move(collection));
}

void CollectionElement::append(std::unique_ptr<Types::SimpleDataType> item) {
    TESSEL_ASSERT(item);
    if (held()) {
        held()->append(std::move(item));
        // Changing the held collection in place does not go through replace(), so the set has to
        // be told here.
        valueChanged();
        return;
    }
    auto collection = Types::makeCollection(
        holdsBatch_ ? Types::Identifiers::Batch : Types::Identifiers::Array, itemType());
    // The item goes in before the element takes the collection over, so a failed append leaves the
    // element null.
    collection->append(std::move(item));
    replace(std::move(collection));
}

void CollectionElement::readValue(const std::uint8_t* bytes, std::size_t size) {
    setCollection(decodeAs<Types::Collection>(dataType(), itemType(), bytes, size));
}

} // namespace Tessel::Metadata
