#include "Tessel/Metadata/CollectionElement.h"

#include "Tessel/Exceptions.h"
#include "Tessel/Metadata/DecodeAs.h"
#include "Tessel/Types/Batch.h"
#include "Tessel/Types/ValueCodec.h"

namespace Tessel::Metadata {

CollectionElement::CollectionElement(ElementDescription description, bool holdsBatch)
    : Element(std::move(description)), holdsBatch_(holdsBatch) {
}

CollectionElement::~CollectionElement() = default;

std::size_t CollectionElement::size() const noexcept {
    return collection_ ? collection_->size() : 0;
}

const Types::SimpleDataType* CollectionElement::at(std::size_t position) const {
    if (position >= size())
        TESSEL_THROW(Exceptions::InvalidLength,
                     name() << L": no item at position " << position << L" of " << size());
    return &collection_->at(position);
}

void CollectionElement::setCollection(std::unique_ptr<Types::Collection> collection) {
    if (collection) {
        const bool isBatch = dynamic_cast<const Types::Batch*>(collection.get()) != nullptr;
        if (isBatch != holdsBatch_)
            TESSEL_THROW(Exceptions::InvalidFormat,
                         name() << (holdsBatch_ ? L": a batch element cannot hold an array"
                                                : L": an array element cannot hold a batch"));
    }
    collection_ = std::move(collection);
    valueChanged();
}

void CollectionElement::append(std::unique_ptr<Types::SimpleDataType> item) {
    TESSEL_ASSERT(item);
    if (!collection_) {
        auto empty = Types::makeCollection(
            holdsBatch_ ? Types::Identifiers::Batch : Types::Identifiers::Array, itemType());
        empty->append(std::move(item));
        collection_ = std::move(empty);
    } else {
        collection_->append(std::move(item));
    }
    valueChanged();
}

void CollectionElement::clear() {
    collection_.reset();
    valueChanged();
}

std::size_t CollectionElement::valueSize() const {
    return collection_ ? collection_->serializedSize() : 0;
}

void CollectionElement::writeValue(DataIO::DataSink& sink) const {
    if (collection_)
        collection_->write(sink);
}

void CollectionElement::readValue(const std::uint8_t* bytes, std::size_t size) {
    setCollection(decodeAs<Types::Collection>(dataType(), itemType(), bytes, size));
}

} // namespace Tessel::Metadata
