#pragma once

// The family of the collection value types (Array: ordered, Batch: unordered): values of
// one type and one KLV size. The KLV form is the item count and the item size (two
// big-endian 32-bit numbers), then every item's bytes.

#include "Tessel/Types/ValueType.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Tessel::Types {

class Collection : public SimpleDataType {
public:
    // An empty collection of items of `itemSize` bytes; 0 means the size is taken from
    // the first item appended.
    explicit Collection(std::uint32_t itemSize = 0) noexcept : itemSize_(itemSize) {}
    Collection(const Collection& other);
    Collection& operator=(const Collection& other);
    Collection(Collection&&) noexcept = default;
    Collection& operator=(Collection&&) noexcept = default;
    ~Collection() override = default;

    std::size_t size() const noexcept { return items_.size(); }
    std::uint32_t itemSize() const noexcept { return itemSize_; }

    // The item at `position`. Throws Exceptions::InvalidLength "position N is outside the
    // collection of M items" when there is no such item.
    const SimpleDataType& at(std::size_t position) const;
    SimpleDataType& at(std::size_t position);

    // Appends the item, taking ownership. Throws Exceptions::Assertion "item != nullptr"
    // for a null item, and Exceptions::InvalidLength "an item of N bytes does not fit a
    // collection of M-byte items" when its size differs from the collection's item size
    // (when that is still 0, the item's size becomes it), "an item of 0 bytes cannot be
    // stored in a collection" for an empty item, and "a collection holds at most
    // 4294967295 items" beyond that; the collection is unchanged then.
    void append(std::unique_ptr<SimpleDataType> item);
    // Removes the item at `position`; fails as at does.
    void remove(std::size_t position);

    std::size_t serializedSize() const override;
    void write(DataIO::DataSink& sink) const override;

protected:
    // Reads the KLV form of `size` bytes, each item a value of `itemType`. Throws
    // Exceptions::InvalidLength when `size` is below 8 or is not 8 + count × item size,
    // when the item size does not fit `itemType`, or for items of 0 bytes; everything is
    // checked before anything is allocated. Throws Exceptions::InvalidFormat "a <type>
    // cannot hold collections" when `itemType` is Array or Batch. Items fail as readValue
    // does.
    Collection(DataIO::DataSource& source, std::size_t size, Identifiers::Identifier type,
               Identifiers::Identifier itemType);

private:
    void requirePosition(std::size_t position) const;

    std::uint32_t itemSize_;
    std::vector<std::unique_ptr<SimpleDataType>> items_;
};

} // namespace Tessel::Types
