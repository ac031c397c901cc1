#pragma once

// An element holding an array or a batch of simple values (Types::Array or
// Types::Batch). An element that was never given a collection is null; one given an
// empty collection is present and written with a count of 0.

#include "Tessel/Metadata/SingleValueElement.h"
#include "Tessel/Types/Collection.h"
#include "Tessel/Types/SimpleDataType.h"

#include <cstddef>
#include <memory>

namespace Tessel::Metadata {

class CollectionElement : public SingleValueElement<Types::Collection> {
public:
    // Number of items (0 when null).
    std::size_t size() const noexcept;

    // The item at `position`. Throws Exceptions::InvalidLength "<name>: no item at
    // position P of N" when position >= size().
    const Types::SimpleDataType* at(std::size_t position) const;

    // The collection, or null.
    const Types::Collection* collection() const noexcept { return held(); }

    // Gives the element `collection` (an Array for an ArrayElement, a Batch for a
    // BatchElement) and takes it over; null clears the element. The wrong collection
    // kind is refused with Exceptions::InvalidFormat "<name>: an array element cannot
    // hold a batch" (or the reverse) and the element keeps its old value.
    void setCollection(std::unique_ptr<Types::Collection> collection);

    // Appends `item` (taking it over). A null element first gets an empty collection
    // whose item size is the item's serializedSize(). Fails as Collection::append
    // does (for example an item of another size); throws Exceptions::Assertion
    // "item" for a null item.
    void append(std::unique_ptr<Types::SimpleDataType> item);

    void readValue(const std::uint8_t* bytes, std::size_t size) override;

protected:
    CollectionElement(ElementDescription description, bool holdsBatch);

private:
    bool holdsBatch_;
};

} // namespace Tessel::Metadata
