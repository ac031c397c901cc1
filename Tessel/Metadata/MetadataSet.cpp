/*
 * Holds the elements of one set, keeps the set indexed under its InstanceUID, and writes it out as
 * a local set. createDescribedElements supplies the empty described elements, addParsedItem then
 * fills one of them or adds an invalid one for each file item, and serializeWith writes those that
 * are not null. Elements live behind unique_ptr, so writeOrder and instanceUIDElement_ can point
 * at them while the lists are reordered. An empty writeOrder means that the lists themselves give
 * the order; once spelled out, it has to name every element. Value changes reach the partition's
 * index through elementValueChanged.
 */
#include "Tessel/Metadata/MetadataSet.h"

#include "Tessel/DataIO/BigEndian.h"
#include "Tessel/DataIO/Memory/MemoryDataSink.h"
#include "Tessel/Exceptions.h"
#include "Tessel/KLV/BER.h"
#include "Tessel/MetaMetadata/Dictionary.h"
#include "Tessel/MetaMetadata/MetaAttribute.h"
#include "Tessel/MetaMetadata/MetaMetadataSet.h"
#include "Tessel/MetaMetadata/MisplacedAttribute.h"
#include "Tessel/MetaMetadata/UnknownAttribute.h"
#include "Tessel/Metadata/BEROctetCount.h"
#include "Tessel/Metadata/CollectionElement.h"
#include "Tessel/Metadata/DarkParsedGroup.h"
#include "Tessel/Metadata/ElementAttributes.h"
#include "Tessel/Metadata/ElementFactory.h"
#include "Tessel/Metadata/EmptyLabel.h"
#include "Tessel/Metadata/PartitionMetadata.h"
#include "Tessel/Metadata/RawInstanceUID.h"
#include "Tessel/Metadata/SimpleElement.h"
#include "Tessel/Metadata/Structural/StructuralMetadataULs.h"
#include "Tessel/Metadata/VersionlessLabel.h"
#include "Tessel/Metadata/Visitors/MetadataSetVisitor.h"
#include "Tessel/Metadata/Visitors/NonConstMetadataSetVisitor.h"
#include "Tessel/Types/LocalTag.h"
#include "Tessel/Types/TextFault.h"
#include "Tessel/Types/UniversalLabel.h"
#include "Tessel/Types/Unknown.h"

#include <algorithm>
#include <iomanip>
#include <limits>
#include <sstream>

namespace Tessel::Metadata {

namespace {

// Local tag and 2-byte length in front of every item value.
constexpr std::size_t itemHeaderSize = 4;
// 65535, the most that the 2-byte length of an item can state.
constexpr std::size_t largestItemValue = std::numeric_limits<std::uint16_t>::max();

// The UUID an InstanceUID element holds: a UUID value, or (in a dark parsed group)
// 16 raw bytes.
std::optional<Types::UUID> instanceUIDOf(const Element& element) {
    const auto* simple = dynamic_cast<const SimpleElement*>(&element);
    if (!simple || !simple->value())
        return std::nullopt;
    if (const auto* uuid = dynamic_cast<const Types::UUID*>(simple->value()))
        return *uuid;
    return uuidFromRawBytes(*simple->value());
}

// "set <key>, local tag xxxx", composed only when an item fails.
std::wstring itemName(const KLV::Key& key, std::uint16_t localTag) {
    std::wostringstream text;
    text << L"set " << key.toString() << L", local tag " << std::hex << std::setw(4)
         << std::setfill(L'0') << localTag;
    return text.str();
}

// Runs `read`; an exception of the value decoder leaves with the item's name and ": "
// in front of its message.
template <typename Read>
void withItemContext(const KLV::Key& key, std::uint16_t localTag, Read read) {
    try {
        read();
    } catch (const Exceptions::InvalidLength& e) {
        // Thrown again as the same type and with the original file and line, so handlers that
        // select by type still match and the report points at the decoder.
        throw Exceptions::InvalidLength(itemName(key, localTag) + L": " + e.message(),
                                        e.file().c_str(), e.line());
    } catch (const Exceptions::InvalidFormat& e) {
        throw Exceptions::InvalidFormat(itemName(key, localTag) + L": " + e.message(),
                                        e.file().c_str(), e.line());
    }
}

// Reads `size` bytes at `bytes` into `element`: what keeps them from being its value (a
// decoding error, or a text no text document can carry), nothing when they are. The
// element holds no value after a fault.
std::optional<std::wstring> decodingFault(Element& element, const std::uint8_t* bytes,
                                          std::size_t size) {
    // Only these two exceptions count as a fault of the bytes; any other one passes through to the
    // caller.
    try {
        element.readValue(bytes, size);
    } catch (const Exceptions::InvalidLength& e) {
        return e.message();
    } catch (const Exceptions::InvalidFormat& e) {
        return e.message();
    }
    std::optional<std::wstring> fault;
    if (const auto* simple = dynamic_cast<const SimpleElement*>(&element);
        simple && simple->value())
        fault = Types::textFault(*simple->value());
    else if (const auto* collection = dynamic_cast<const CollectionElement*>(&element);
             collection && collection->collection())
        fault = Types::textFault(*collection->collection());
    if (fault)
        element.clear();
    return fault;
}

void reportDamage(std::wstring* damage, const std::wstring& fault) {
    if (damage)
        *damage = fault;
}

} // namespace

// Sets are placed in the partition's arena, so a member with a stricter alignment than the arena
// gives must stop the build.
static_assert(alignof(MetadataSet) <= PartitionArena::alignment);

MetadataSet::MetadataSet(PartitionMetadata& partition, const KLV::Key& key,
                         MetaMetadataSetPointer metaMetadataSet, std::size_t creationIndex,
                         std::uint8_t berOctetCount)
    : partition_(&partition), key_(key), metaMetadataSet_(std::move(metaMetadataSet)),
      creationIndex_(creationIndex), berOctetCount_(defaultBEROctetCount) {
    // Goes through the setter for its range check. When that throws, the destructor does not run,
    // which is fine because nothing has been indexed yet.
    setBEROctetCount(berOctetCount);
}

MetadataSet::~MetadataSet() {
    // The index orders sets by creationIndex(), so the entry has to go while this set's members
    // are still alive. The partition's index must therefore outlive its sets.
    if (hasIndexedInstanceUID_)
        partition_->instanceUIDIndex().erase(Types::UUID(indexedInstanceUID_), *this);
}

Types::UUID MetadataSet::instanceUID() const {
    // Answers from the bytes last indexed, not from the element, so it agrees with what the
    // partition's index finds.
    return hasIndexedInstanceUID_ ? Types::UUID(indexedInstanceUID_) : Types::UUID();
}

Types::UUID MetadataSet::referenceTargetInstanceUID() const {
    return instanceUID();
}

Element* MetadataSet::findElement(const Types::UniversalLabel& label) const {
    for (const auto* list : {&elements_, &invalid()})
        for (const auto& element : *list)
            if (equalIgnoringVersion(element->universalLabel().bytes(), label.bytes()))
                return element.get();
    return nullptr;
}

Element* MetadataSet::createInvalidElement(Element::MetaAttributePointer attribute) {
    TESSEL_ASSERT(attribute);
    Element* element = adopt(ElementFactory::make(*this, std::move(attribute)), false);
    // Last in the write order, behind the described elements, so that a reader that stops
    // at an item it cannot parse has read every described one first; but raw bytes of an
    // element of the set's own entry take that element's place, since a reader that
    // decodes them by its type reads past them when they are short.
    if (const Element* slot = describedSlotOf(*element)) {
        // Whether adopt appended the new element to an existing order or the order is spelled out
        // only now, the new element is its last entry.
        spellOutWriteOrder();
        auto& order = irregular_->writeOrder;
        // Items read from the file are not searched: if the described element is one of them, the
        // search stops at the new element, which then stays last.
        const auto first = order.begin() + static_cast<std::ptrdiff_t>(irregular_->fileItems);
        const auto found = std::find(first, order.end() - 1, slot);
        // Moves the last entry right behind its described element: A B C x with B found becomes A
        // B x C.
        if (found != order.end() - 1)
            std::rotate(found + 1, order.end() - 1, order.end());
    }
    return element;
}

const Element* MetadataSet::describedSlotOf(const Element& element) const {
    // An element with a dictionary element is a misplaced one, not raw bytes; a set without an
    // entry has no described element to offer.
    if (element.metaElement() || !metaMetadataSet_)
        return nullptr;
    const Types::UniversalLabel label = element.universalLabel();
    if (isEmptyLabel(label))
        return nullptr;
    const auto attribute = metaMetadataSet_->findAttribute(label);
    if (!attribute)
        return nullptr;
    for (const auto& described : elements_)
        if (described->metaElement() == attribute->metaElement())
            return described.get();
    return nullptr;
}

Element* MetadataSet::addParsedItem(std::uint16_t localTag, const std::uint8_t* bytes,
                                    std::size_t size, std::wstring* damage) {
    const auto& dictionary = partition_->partitionDictionary();
    const Types::UniversalLabel label = dictionary.find(Types::LocalTag(localTag), false);

    // The reason used when no branch below finds a better one, as for a set without a dictionary
    // entry.
    auto reason = isEmptyLabel(label) ? MetaMetadata::UnknownAttribute::TagNotInPrimer
                                      : MetaMetadata::UnknownAttribute::LabelNotInDictionary;
    if (metaMetadataSet_ && !isEmptyLabel(label)) {
        const auto metaElement = dictionary.dictionary()->findMetaElement(label);
        // 0 stands for no fixed size here and switches the size test off. With a fixed size of 4,
        // an item of 2 bytes is kept raw.
        const std::size_t fixedSize =
            metaElement ? Types::Identifiers::typeSize(metaElement->dataType()) : 0;
        // Tested before the search for a repeated item, so a second item of the wrong size becomes
        // an unknown element and does not throw.
        if (metaElement && fixedSize != 0 && fixedSize != size) {
            // Some writers code a value in another form (AAF's 9-byte ProductVersion, for
            // one): it is kept as it is, so that it is written back unchanged.
            reason = MetaMetadata::UnknownAttribute::ValueSizeNotOfType;
        } else if (auto attribute = metaMetadataSet_->findAttribute(label)) {
            const auto* described = attribute->metaElement();
            const auto found =
                std::find_if(elements_.begin(), elements_.end(), [&](const auto& element) {
                    return element->metaElement() == described;
                });
            TESSEL_ASSERT(found != elements_.end());
            // The first parsedItems_ elements are those already filled from the file, so a
            // position below that count means a repeated item. The check comes before decoding,
            // which would overwrite the first value.
            const auto position = static_cast<std::size_t>(found - elements_.begin());
            if (position < parsedItems_)
                TESSEL_THROW(Exceptions::InvalidFormat, itemName(key_, localTag)
                                                            << L" occurs twice");
            // After a fault the described element stays empty and parsedItems_ is not advanced;
            // the bytes go into the unknown element made below. A later item with the same tag can
            // therefore still fill the described element.
            if (const auto fault = decodingFault(**found, bytes, size)) {
                reportDamage(damage, *fault);
                reason = MetaMetadata::UnknownAttribute::ValueNotDecodable;
            } else {
                // Brings the filled element to the end of the filled prefix and keeps the rest in
                // the entry's order: A B C D with parsedItems_ 1 and D found becomes A D B C, and
                // parsedItems_ becomes 2.
                std::rotate(elements_.begin() + static_cast<std::ptrdiff_t>(parsedItems_), found,
                            found + 1);
                Element* element = elements_[parsedItems_++].get();
                moveIntoFileOrder(*element, true);
                return element;
            }
        } else if (metaElement) {
            // Decoded before it is adopted, so that a fault drops this element and leaves the
            // lists untouched.
            auto element = ElementFactory::make(
                *this,
                Element::MetaAttributePointer(new MetaMetadata::MisplacedAttribute(metaElement)));
            const auto fault = decodingFault(*element, bytes, size);
            if (!fault)
                return adoptParsed(std::move(element));
            reportDamage(damage, *fault);
            reason = MetaMetadata::UnknownAttribute::ValueNotDecodable;
        }
    }
    auto element = ElementFactory::make(
        *this, Element::MetaAttributePointer(
                   new MetaMetadata::UnknownAttribute(Types::LocalTag(localTag), reason)));
    // Also read before adoption: if this throws, the set has not gained an element.
    withItemContext(key_, localTag, [&] { element->readValue(bytes, size); });
    return adoptParsed(std::move(element));
}

// The element already holds its value here, so adopt can index an InstanceUID at once.
Element* MetadataSet::adoptParsed(std::unique_ptr<Element> element) {
    Element* adopted = adopt(std::move(element), false);
    moveIntoFileOrder(*adopted, false);
    return adopted;
}

void MetadataSet::moveIntoFileOrder(const Element& element, bool described) {
    // A described element already stands at its file position in elements_; while the
    // write order is that of the lists, it does there too.
    const bool listed = irregular_ && !irregular_->writeOrder.empty();
    if (!listed && described)
        return;
    spellOutWriteOrder();
    auto& order = irregular_->writeOrder;
    // Elements not read from the file stay behind those that were; the search only
    // covers them.
    const auto first = order.begin() + static_cast<std::ptrdiff_t>(irregular_->fileItems);
    const auto found = std::find(first, order.end(), &element);
    TESSEL_ASSERT(found != order.end());
    // Puts the element at the end of the file items. Order A B C x with fileItems 1 becomes A x B
    // C with 2; if C is filled next, A x C B with 3.
    std::rotate(first, found, found + 1);
    ++irregular_->fileItems;
}

// Computes the value size anew on each call, so it throws as valueSize does when a value is too
// long for an item.
std::uint8_t MetadataSet::berLength() const {
    return berOctetCountFor(berOctetCount_, valueSize());
}

void MetadataSet::setBEROctetCount(std::uint8_t octetCount) {
    // Checked before the assignment, so a rejected count leaves the old one in force. The
    // conversion to unsigned makes the message show a number, not a character.
    if (octetCount < 1 || octetCount > 9)
        TESSEL_THROW(Exceptions::InvalidLength,
                     L"a BER length has 1 to 9 octets, not " << unsigned{octetCount});
    berOctetCount_ = octetCount;
}

std::size_t MetadataSet::valueSize() const {
    std::size_t total = 0;
    for (const auto* list : {&elements_, &invalid()})
        for (const auto& element : *list) {
            // serializeWith skips null elements in the same way; the two must agree, or the BER
            // length would not match the bytes that follow. Values of 16 and 2 bytes give 4 + 16 +
            // 4 + 2 = 26.
            if (element->isNull())
                continue;
            const std::size_t size = element->valueSize();
            if (size > largestItemValue)
                TESSEL_THROW(Exceptions::InvalidLength,
                             L"set " << key_.toString() << L", " << element->name()
                                     << L": a value of " << size
                                     << L" bytes does not fit a local set item");
            total += itemHeaderSize + size;
        }
    return total;
}

std::size_t MetadataSet::serializedSize(bool withKeyAndLength) const {
    const std::size_t value = valueSize();
    if (!withKeyAndLength)
        return value;
    // The octet count depends on the value size, so the value is measured first. A preferred count
    // of 4 codes lengths up to 16777215.
    return KLV::Key::serializedSize() + berOctetCountFor(berOctetCount_, value) + value;
}

void MetadataSet::serialize(DataIO::DataSink& sink, PartitionDictionary& dictionary,
                            bool withKeyAndLength) const {
    serializeWith(sink, withKeyAndLength,
                  [&](const Element& element) { return element.localTag(dictionary); });
}

void MetadataSet::serialize(DataIO::DataSink& sink, const PartitionDictionary& dictionary,
                            bool withKeyAndLength) const {
    serializeWith(sink, withKeyAndLength, [&](const Element& element) {
        // Only looks the tag up, so the dictionary stays unchanged; a missing tag throws while the
        // items are still being composed in the buffer.
        const auto tag = element.registeredLocalTag(dictionary);
        if (!tag)
            TESSEL_THROW(Exceptions::InvalidFormat, L"set " << key_.toString() << L", "
                                                            << element.name()
                                                            << L": no local tag is registered for "
                                                            << element.universalLabel().toString());
        return *tag;
    });
}

void MetadataSet::serializeWith(DataIO::DataSink& sink, bool withKeyAndLength,
                                const std::function<Types::LocalTag(const Element&)>& tagOf) const {
    // Everything is composed first, so that a failure writes nothing into `sink`.
    const std::size_t value = valueSize();
    DataIO::Memory::MemoryDataSink buffer(serializedSize(withKeyAndLength));
    if (withKeyAndLength) {
        key_.write(buffer);
        KLV::writeBERLength(buffer, value, berOctetCountFor(berOctetCount_, value));
    }
    const auto write = [&](const Element& element) {
        if (element.isNull())
            return;
        DataIO::writeBigEndian(buffer, tagOf(element).value());
        // Cannot cut off bits, since valueSize has already refused values above 65535 bytes.
        DataIO::writeBigEndian(buffer, static_cast<std::uint16_t>(element.valueSize()));
        element.writeValue(buffer);
    };
    if (irregular_ && !irregular_->writeOrder.empty()) {
        for (const Element* element : irregular_->writeOrder)
            write(*element);
    } else {
        for (const auto* list : {&elements_, &invalid()})
            for (const auto& element : *list)
                write(*element);
    }
    // The only write to the sink, reached once every tag and value has been composed.
    sink.write(buffer.rawBuffer(), buffer.serializedSize());
}

void MetadataSet::accept(Visitors::MetadataSetVisitor& visitor) const {
    // Picks the overload by the static type, MetadataSet; a derived class that wants another one
    // has to override accept.
    visitor.visit(*this);
}

void MetadataSet::accept(Visitors::NonConstMetadataSetVisitor& visitor) {
    visitor.visit(*this);
}

// Has to run before addParsedItem, which asserts that each attribute of the entry has its element
// in elements_.
void MetadataSet::createDescribedElements() {
    const auto& attributes = partition_->elementAttributes().entriesOf(metaMetadataSet_);
    elements_.reserve(attributes.size());
    for (const ElementAttribute* attribute : attributes)
        adopt(ElementFactory::make(*this, *attribute), true);
}

Element* MetadataSet::adopt(std::unique_ptr<Element> element, bool described) {
    if (!described && !irregular_)
        irregular_ = std::make_unique<Irregular>();
    auto& list = described ? elements_ : irregular_->invalid;
    list.push_back(std::move(element));
    Element* adopted = list.back().get();
    // An order that is already spelled out must gain each new element, or serializeWith would
    // leave it out. An empty one stays empty, since the lists already cover the element.
    if (irregular_ && !irregular_->writeOrder.empty())
        irregular_->writeOrder.push_back(adopted);
    // The first element with the InstanceUID label is the one that counts, and later ones do not
    // replace it. It is indexed at once because a parsed element arrives with its value.
    if (!instanceUIDElement_ && isInstanceUIDElement(*adopted)) {
        instanceUIDElement_ = adopted;
        updateInstanceUIDIndex();
    }
    return adopted;
}

void MetadataSet::spellOutWriteOrder() {
    if (!irregular_)
        irregular_ = std::make_unique<Irregular>();
    auto& order = irregular_->writeOrder;
    // An order already listed must not be rebuilt from the lists, which do not record how file
    // items and invalid elements interleave.
    if (!order.empty())
        return;
    order.reserve(elements_.size() + irregular_->invalid.size() + 1);
    for (const auto* list : {&elements_, &irregular_->invalid})
        for (const auto& element : *list)
            order.push_back(element.get());
    // Until now the described elements read from the file stood first in the lists.
    irregular_->fileItems = parsedItems_;
}

const std::vector<std::unique_ptr<Element>>& MetadataSet::invalid() const noexcept {
    // Static, so that the returned reference stays valid after the call; sets without invalid
    // elements share it.
    static const std::vector<std::unique_ptr<Element>> none;
    return irregular_ ? irregular_->invalid : none;
}

bool MetadataSet::isInstanceUIDElement(const Element& element) const {
    return equalIgnoringVersion(element.universalLabel().bytes(),
                                Structural::StructuralMetadataULs::instanceUID().bytes());
}

void MetadataSet::elementValueChanged(const Element& element) {
    // Compares addresses, so changes to other elements cost nothing more and a second element with
    // the same label has no effect.
    if (&element == instanceUIDElement_)
        updateInstanceUIDIndex();
}

void MetadataSet::updateInstanceUIDIndex() {
    const std::optional<Types::UUID> current = instanceUIDOf(*instanceUIDElement_);
    // Nothing to do when both sides have no UUID or both have the same one. Past this point the
    // old and new entries differ, so the insert cannot meet this set under the same UUID.
    if (current.has_value() == hasIndexedInstanceUID_ &&
        (!current || current->bytes() == indexedInstanceUID_))
        return;
    auto& index = partition_->instanceUIDIndex();
    // Inserted before the old entry is erased: if the insert throws, the old entry and the fields
    // that describe it still match.
    if (current)
        index.insert(*current, *this);
    if (hasIndexedInstanceUID_)
        index.erase(Types::UUID(indexedInstanceUID_), *this);
    // Updated last, because the erase above needs the old bytes. The flag, not the bytes, tells
    // whether the set is indexed.
    hasIndexedInstanceUID_ = current.has_value();
    indexedInstanceUID_ = current ? current->bytes() : Types::UUID::Bytes{};
}

} // namespace Tessel::Metadata
