/*
 * Keeps owned items of one common size and converts them to and from a count, an item size and the
 * item bytes. The reading constructor checks the header against the given size and the source
 * before it builds items through readValue. Later changes go through append and remove, and append
 * guards the common size. serializedSize and write rely on that size, since it is stored once and
 * not per item.
 */
#include "Tessel/Types/Collection.h"

#include "Tessel/DataIO/BigEndian.h"
#include "Tessel/Exceptions.h"
#include "Tessel/Types/ValueCodec.h"

#include <limits>

namespace Tessel::Types {

namespace {

constexpr std::size_t headerSize = 8;
constexpr std::size_t largestCount = std::numeric_limits<std::uint32_t>::max();

} // namespace

namespace {

std::vector<std::unique_ptr<SimpleDataType>>
cloneItems(const std::vector<std::unique_ptr<SimpleDataType>>& items) {
    std::vector<std::unique_ptr<SimpleDataType>> copies;
    copies.reserve(items.size());
    for (const auto& item : items)
        copies.push_back(item->clone());
    return copies;
}

} // namespace

Collection::Collection(const Collection& other)
    : SimpleDataType(other), itemSize_(other.itemSize_), items_(cloneItems(other.items_)) {
}

// The clones are made before anything is assigned, so a clone that throws leaves both the items
// and the item size as they were.
Collection& Collection::operator=(const Collection& other) {
    if (this != &other) {
        items_ = cloneItems(other.items_);
        itemSize_ = other.itemSize_;
    }
    return *this;
}

Collection::Collection(DataIO::DataSource& source, std::size_t size, Identifiers::Identifier type,
                       Identifiers::Identifier itemType) {
    if (itemType == Identifiers::Array || itemType == Identifiers::Batch)
        TESSEL_THROW(Exceptions::InvalidFormat,
                     L"a " << Identifiers::typeName(type) << L" cannot hold collections");
    // Must come before the subtraction below, which would wrap around for a size under 8.
    requireMinimumSize(type, headerSize, size);
    const auto count = DataIO::readBigEndian<std::uint32_t>(source);
    itemSize_ = DataIO::readBigEndian<std::uint32_t>(source);
    // Widened to 64 bits so the product cannot wrap: 65536 items of 65536 bytes would give 0 in 32
    // bits and pass for an empty body. With a size of 20, 3 items of 4 bytes fit, as 12 equals 20
    // - 8.
    const std::uint64_t itemBytes = std::uint64_t{count} * itemSize_;
    if (itemBytes != size - headerSize)
        TESSEL_THROW(Exceptions::InvalidLength,
                     L"a " << Identifiers::typeName(type) << L" of " << count << L" items of "
                           << itemSize_ << L" bytes does not fit its " << size << L" bytes");
    // An empty collection keeps the item size it read, even one that does not suit the item type,
    // and a nonzero one binds later appends.
    if (count == 0)
        return;
    // A typeSize of 0 sets no fixed size, so any nonzero item size passes for such a type.
    const std::size_t fixedItemSize = Identifiers::typeSize(itemType);
    if (itemSize_ == 0 || (fixedItemSize != 0 && itemSize_ != fixedItemSize))
        TESSEL_THROW(Exceptions::InvalidLength, L"a " << Identifiers::typeName(type) << L" of "
                                                      << Identifiers::typeName(itemType)
                                                      << L" cannot hold items of " << itemSize_
                                                      << L" bytes");
    // Checked before reserve, so a large count in the header cannot claim memory for bytes the
    // source does not hold.
    if (itemBytes > source.remaining())
        TESSEL_THROW(Exceptions::InvalidLength,
                     L"cannot read " << itemBytes << L" bytes at offset " << source.position()
                                     << L": only " << source.remaining() << L" remain");
    items_.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i)
        items_.push_back(readValue(itemType, Identifiers::Unknown, source, itemSize_));
}

void Collection::requirePosition(std::size_t position) const {
    if (position >= items_.size())
        TESSEL_THROW(Exceptions::InvalidLength, L"position " << position
                                                             << L" is outside the collection of "
                                                             << items_.size() << L" items");
}

const SimpleDataType& Collection::at(std::size_t position) const {
    requirePosition(position);
    return *items_[position];
}

SimpleDataType& Collection::at(std::size_t position) {
    requirePosition(position);
    return *items_[position];
}

void Collection::append(std::unique_ptr<SimpleDataType> item) {
    TESSEL_ASSERT(item != nullptr);
    const std::size_t size = item->serializedSize();
    // A stored item of 0 bytes would leave itemSize_ at 0, which stands for a size not yet chosen.
    if (size == 0)
        TESSEL_THROW(Exceptions::InvalidLength,
                     L"an item of 0 bytes cannot be stored in a collection");
    if (itemSize_ != 0 && size != itemSize_)
        TESSEL_THROW(Exceptions::InvalidLength,
                     L"an item of " << size << L" bytes does not fit a collection of " << itemSize_
                                    << L"-byte items");
    // Matters for the first item, while itemSize_ is still 0; it keeps the cast below from losing
    // bits.
    if (size > std::numeric_limits<std::uint32_t>::max())
        TESSEL_THROW(Exceptions::InvalidLength,
                     L"an item of " << size << L" bytes does not fit a collection");
    if (items_.size() >= largestCount)
        TESSEL_THROW(Exceptions::InvalidLength,
                     L"a collection holds at most " << largestCount << L" items");
    // The item goes in before the size is set, so if push_back throws, an undecided item size
    // stays undecided.
    items_.push_back(std::move(item));
    itemSize_ = static_cast<std::uint32_t>(size);
}

// The item size outlives the last item: a collection emptied of 16-byte items still refuses an
// 8-byte one.
void Collection::remove(std::size_t position) {
    requirePosition(position);
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(position));
}

std::size_t Collection::serializedSize() const {
    return headerSize + items_.size() * itemSize_;
}

void Collection::write(DataIO::DataSink& sink) const {
    DataIO::writeBigEndian(sink, static_cast<std::uint32_t>(items_.size()));
    DataIO::writeBigEndian(sink, itemSize_);
    for (const auto& item : items_)
        item->write(sink);
}

} // namespace Tessel::Types
