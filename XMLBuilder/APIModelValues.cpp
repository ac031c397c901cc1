/*
 * Converts between the metadata elements of the model and the API's Value, in both directions. For
 * reading, an ElementReader visits the element, passes simple values and collections on to a
 * SimpleValueReader, and turns references into SetReferences. For writing, Bytes go straight to
 * the element's own decoder, while other values go through an ElementWriter, which takes the
 * wanted type from the element and checks the Value against it. The two directions mirror each
 * other, so a change to the shape of a type in one needs the same change in the other. Values are
 * converted in full before an element is changed.
 */
#include "XMLBuilder/APIModelValues.h"

#include "Tessel/DataIO/Memory/MemoryDataSink.h"
#include "Tessel/Metadata/ArrayElement.h"
#include "Tessel/Metadata/ArrayReferenceElement.h"
#include "Tessel/Metadata/BatchElement.h"
#include "Tessel/Metadata/BatchReferenceElement.h"
#include "Tessel/Metadata/MetadataSet.h"
#include "Tessel/Metadata/PartitionMetadata.h"
#include "Tessel/Metadata/ReferenceElement.h"
#include "Tessel/Metadata/SimpleElement.h"
#include "Tessel/Metadata/Visitors/ElementVisitor.h"
#include "Tessel/Metadata/Visitors/NonConstElementVisitor.h"
#include "Tessel/Types/Array.h"
#include "Tessel/Types/Batch.h"
#include "Tessel/Types/Boolean.h"
#include "Tessel/Types/DataStream.h"
#include "Tessel/Types/DataValue.h"
#include "Tessel/Types/ISO7String.h"
#include "Tessel/Types/Int16.h"
#include "Tessel/Types/Int32.h"
#include "Tessel/Types/Int64.h"
#include "Tessel/Types/Int8.h"
#include "Tessel/Types/J2KCodingStyleDefault.h"
#include "Tessel/Types/J2KPictureComponent.h"
#include "Tessel/Types/J2KQuantisationDefault.h"
#include "Tessel/Types/Length.h"
#include "Tessel/Types/LocalTag.h"
#include "Tessel/Types/Orientation.h"
#include "Tessel/Types/Position.h"
#include "Tessel/Types/ProductVersion.h"
#include "Tessel/Types/RGBALayout.h"
#include "Tessel/Types/Rational.h"
#include "Tessel/Types/SignalStandard.h"
#include "Tessel/Types/StrongReference.h"
#include "Tessel/Types/Timestamp.h"
#include "Tessel/Types/UInt16.h"
#include "Tessel/Types/UInt32.h"
#include "Tessel/Types/UInt64.h"
#include "Tessel/Types/UInt8.h"
#include "Tessel/Types/UMID32.h"
#include "Tessel/Types/UMID64.h"
#include "Tessel/Types/UTF16.h"
#include "Tessel/Types/UTF16String.h"
#include "Tessel/Types/UUID.h"
#include "Tessel/Types/UniversalLabel.h"
#include "Tessel/Types/Unknown.h"
#include "Tessel/Types/ValueCodec.h"
#include "Tessel/Types/VersionType.h"
#include "Tessel/Types/Visitors/Visitor.h"
#include "Tessel/Types/WeakReference.h"
#include "Tessel/Utils.h"
#include "XMLBuilder/APIFailure.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace Tessel::API {

namespace {

using Types::Identifiers::Identifier;

// The size is deduced from the base template, so one function serves UUIDs, labels and the targets
// of references. The result is a copy and does not depend on the life of the model's value.
template <std::size_t N, Identifier type>
std::array<std::uint8_t, N> bytesOf(const Types::IdentifierValue<N, type>& identifier) {
    return identifier.bytes();
}

// The form given for types that have no shape of their own in the API, such as RGBALayout and the
// J2K types. simpleOf takes the same bytes back through decodeValue. The sink is made with exactly
// serializedSize() bytes, so write() has to produce that many.
Bytes klvBytes(const Types::SimpleDataType& value) {
    DataIO::Memory::MemoryDataSink sink(value.serializedSize());
    value.write(sink);
    return sink.release();
}

// ---- model to API ----------------------------------------------------------------------

// One simple value as the API gives it.
class SimpleValueReader : public Types::Visitors::Visitor {
public:
    // Call once, after accept(): before a visit there is no result to dereference, and a second
    // call would find a moved-from value.
    Value take() { return std::move(*result_); }

    void visit(const Types::Array& value) override { collection(value); }
    void visit(const Types::Batch& value) override { collection(value); }
    void visit(const Types::Boolean& value) override { result_ = value.value(); }
    void visit(const Types::DataStream& value) override { result_ = value.bytes(); }
    void visit(const Types::Int16& value) override { signedNumber(value.value()); }
    void visit(const Types::Int32& value) override { signedNumber(value.value()); }
    void visit(const Types::Int64& value) override { signedNumber(value.value()); }
    void visit(const Types::Int8& value) override { signedNumber(value.value()); }
    void visit(const Types::ISO7String& value) override {
        // Each byte is one character, as the XML form writes it.
        std::wstring text;
        // The step through unsigned char matters where char is signed: byte 0xE9 would otherwise
        // be -23 and widen to a huge wchar_t instead of U+00E9.
        for (const char c : value.value())
            text += static_cast<wchar_t>(static_cast<unsigned char>(c));
        result_ = Utils::wstringToString(text);
    }
    void visit(const Types::Length& value) override { signedNumber(value.value()); }
    void visit(const Types::LocalTag& value) override { unsignedNumber(value.value()); }
    void visit(const Types::Orientation& value) override { unsignedNumber(value.value()); }
    void visit(const Types::Position& value) override { signedNumber(value.value()); }
    void visit(const Types::ProductVersion& value) override {
        // The order is the one simpleOf expects back: version 1.2.3 build 4 with release number 1
        // becomes [1, 2, 3, 4, 1]. The explicit std::uint64_t makes each item an unsigned number
        // in the Value.
        result_ = Value::Array{std::uint64_t{value.major()}, std::uint64_t{value.minor()},
                               std::uint64_t{value.patch()}, std::uint64_t{value.build()},
                               std::uint64_t{static_cast<std::uint16_t>(value.releaseVersion())}};
    }
    void visit(const Types::Rational& value) override {
        result_ = Rational{value.numerator(), value.denominator()};
    }
    void visit(const Types::RGBALayout& value) override { result_ = klvBytes(value); }
    void visit(const Types::SignalStandard& value) override { unsignedNumber(value.value()); }
    void visit(const Types::Timestamp& value) override {
        result_ = Timestamp{value.year(),   value.month(),  value.day(),        value.hour(),
                            value.minute(), value.second(), value.milliSecond()};
    }
    void visit(const Types::UInt16& value) override { unsignedNumber(value.value()); }
    void visit(const Types::UInt32& value) override { unsignedNumber(value.value()); }
    void visit(const Types::UInt64& value) override { unsignedNumber(value.value()); }
    void visit(const Types::UInt8& value) override { unsignedNumber(value.value()); }
    void visit(const Types::UMID32& value) override { umid(value); }
    void visit(const Types::UMID64& value) override { umid(value); }
    void visit(const Types::UniversalLabel& value) override { result_ = Label{bytesOf(value)}; }
    void visit(const Types::UTF16& value) override {
        // Builds a string of one character; the single-character check in simpleOf is its
        // counterpart.
        result_ = Utils::wstringToString(std::wstring(1, value.value()));
    }
    void visit(const Types::UTF16String& value) override {
        result_ = Utils::wstringToString(value.value());
    }
    void visit(const Types::UUID& value) override { result_ = UUID{bytesOf(value)}; }
    void visit(const Types::VersionType& value) override {
        // Major first, then minor, as simpleOf reads them back.
        result_ = Value::Array{std::uint64_t{value.major()}, std::uint64_t{value.minor()}};
    }
    void visit(const Types::Unknown& value) override { result_ = value.bytes(); }
    void visit(const Types::WeakReference& value) override { reference(value); }
    void visit(const Types::StrongReference& value) override { reference(value); }
    void visit(const Types::DataValue& value) override { result_ = klvBytes(value); }
    void visit(const Types::J2KPictureComponent& value) override { result_ = klvBytes(value); }
    void visit(const Types::J2KCodingStyleDefault& value) override { result_ = klvBytes(value); }
    void visit(const Types::J2KQuantisationDefault& value) override { result_ = klvBytes(value); }

private:
    // The width of the model's type is not kept: an Int8 and an Int64 holding -5 give the same
    // Value. On the way back the element's type decides the width again.
    void signedNumber(std::int64_t number) { result_ = number; }
    void unsignedNumber(std::uint64_t number) { result_ = number; }
    // Here `Identifier` is the template parameter and hides the enumeration of the same name.
    // UMID32 and UMID64 both become the one UMID type, whose byte count tells them apart;
    // identifierOf checks that count on the way back.
    template <typename Identifier>
    void umid(const Identifier& value) {
        const auto& bytes = value.bytes();
        result_ = UMID{Bytes(bytes.begin(), bytes.end())};
    }
    // A reference inside a collection of simple values: its InstanceUID only.
    void reference(const Types::Reference& value) {
        // The target is null because a simple value does not know its element, and so has no
        // partition to search. ElementReader handles reference elements through referenceValue,
        // which can search.
        result_ = SetReference{UUID{bytesOf(value.target())}, nullptr};
    }
    void collection(const Types::Collection& value) {
        Value::Array items;
        items.reserve(value.size());
        for (std::size_t i = 0; i < value.size(); ++i) {
            // Each item gets its own reader, because a visit overwrites the result. Collections
            // inside collections work by the same recursion, and an empty collection gives an
            // empty array, not a missing value.
            SimpleValueReader item;
            value.at(i).accept(item);
            items.push_back(item.take());
        }
        result_ = std::move(items);
    }

    std::optional<Value> result_;
};

Value simpleValue(const Types::SimpleDataType& value) {
    SimpleValueReader reader;
    value.accept(reader);
    return reader.take();
}

// The set `reference` leads to: the one it is resolved to, else the set of `element`'s
// partition with its InstanceUID (readers may leave references unverified).
Value referenceValue(const Types::Reference& reference, const Metadata::MetadataSet* target,
                     const Metadata::Element& element) {
    // The search may find nothing either. The target then stays null, and the SetReference still
    // carries the InstanceUID, so a dangling reference can be read without failing.
    if (!target)
        target = element.metadataSet().partition().findByInstanceUID(reference.target());
    return SetReference{UUID{bytesOf(reference.target())}, target};
}

// Reads one element of any kind. The element must hold a value, since the pointers to values and
// collections are dereferenced as they come.
class ElementReader : public Metadata::Visitors::ElementVisitor {
public:
    Value take() { return std::move(*result_); }

    void visit(const Metadata::SimpleElement& element) override {
        result_ = simpleValue(*element.value());
    }
    void visit(const Metadata::ArrayElement& element) override {
        result_ = simpleValue(*element.collection());
    }
    void visit(const Metadata::BatchElement& element) override {
        result_ = simpleValue(*element.collection());
    }
    void visit(const Metadata::ReferenceElement& element) override {
        result_ = referenceValue(*element.value(), element.target(), element);
    }
    void visit(const Metadata::ArrayReferenceElement& element) override { references(element); }
    void visit(const Metadata::BatchReferenceElement& element) override { references(element); }

private:
    void references(const Metadata::CollectionReferenceElement& element) {
        Value::Array items;
        items.reserve(element.size());
        // at(i) and targetAt(i) describe the same entry, and the order of the entries is kept.
        for (std::size_t i = 0; i < element.size(); ++i)
            items.push_back(referenceValue(*element.at(i), element.targetAt(i), element));
        result_ = std::move(items);
    }

    std::optional<Value> result_;
};

// ---- API to model ----------------------------------------------------------------------

std::wstring textOf(const Value& value) {
    // The empty place is deliberate here and below: this code does not know which set or property
    // it works for. An outer atPlace fills in only the parts left empty, so it can add them
    // without losing the reason.
    return atPlace({}, [&] { return Utils::stringToWstring(valueAs<std::string>(value, {})); });
}

// The numbers of an array of `count` numbers of type Number.
template <typename Number>
std::vector<Number> numbersOf(const Value& value, std::size_t count, const char* typeName) {
    // The count is checked before any number is converted, so callers may index the result without
    // a check of their own. Six items for a Timestamp give "a Timestamp has 7 numbers, not 6".
    const Value::Array& items = Conversion::arrayValue(value, {});
    if (items.size() != count)
        throw Error(std::string("a ") + typeName + " has " + std::to_string(count) +
                        " numbers, not " + std::to_string(items.size()),
                    {});
    std::vector<Number> numbers;
    for (const Value& item : items)
        numbers.push_back(valueAs<Number>(item, {}));
    return numbers;
}

// Year, month, day, hour, minute, second and millisecond.
Timestamp timestampOf(const Value& value) {
    // Read as 16-bit numbers because the year and the milliseconds need that width; the five
    // between them are narrowed below.
    const auto parts = numbersOf<std::uint16_t>(value, 7, "Timestamp");
    // Covers indexes 1 to 5, the parts stored in one byte. Without it a month of 300 would be cut
    // to 44 by the cast. It checks only that the number fits, so a month of 13 passes here.
    for (std::size_t i = 1; i < 6; ++i) {
        if (parts[i] > 0xff)
            throw Error("a Timestamp's month, day, hour, minute and second are below 256", {});
    }
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(parts[i]); };
    return Timestamp{parts[0], byte(1), byte(2), byte(3), byte(4), byte(5), parts[6]};
}

// `Identifier` is the model's type and `Parsed` the API's type for it; text is parsed into the
// latter first, so both forms share the length check.
template <typename Identifier, typename Parsed>
std::unique_ptr<Types::SimpleDataType> identifierOf(const Value& value) {
    Parsed parsed;
    if (const auto* text = value.getIf<std::string>())
        parsed = Parsed::parse(*text);
    else
        parsed = valueAs<Parsed>(value, {});
    typename Identifier::Bytes bytes{};
    // Matters most for UMIDs, as the API has one type for both lengths: a 64-byte UMID given for a
    // UMID32 is refused. Without the check the copy below would run past the end of `bytes`.
    if (parsed.bytes.size() != bytes.size())
        throw Error(
            "a " +
                Utils::wstringToString(Types::Identifiers::typeName(Identifier::staticIdentifier)) +
                " has " + std::to_string(bytes.size()) + " bytes, not " +
                std::to_string(parsed.bytes.size()),
            {});
    std::copy(parsed.bytes.begin(), parsed.bytes.end(), bytes.begin());
    return std::make_unique<Identifier>(bytes);
}

std::unique_ptr<Types::SimpleDataType> simpleOf(Identifier type, const Value& value) {
    // Comes before the switch so that each type, also those without a case below, accepts its
    // serialized bytes. This is what makes the results of klvBytes assignable again.
    if (const auto* bytes = value.getIf<Bytes>())
        return Types::decodeValue(type, Types::Identifiers::Unknown, bytes->data(), bytes->size());
    switch (type) {
    case Types::Identifiers::Boolean:
        return std::make_unique<Types::Boolean>(valueAs<bool>(value, {}));
    case Types::Identifiers::Int8:
        return std::make_unique<Types::Int8>(valueAs<std::int8_t>(value, {}));
    case Types::Identifiers::Int16:
        return std::make_unique<Types::Int16>(valueAs<std::int16_t>(value, {}));
    case Types::Identifiers::Int32:
        return std::make_unique<Types::Int32>(valueAs<std::int32_t>(value, {}));
    case Types::Identifiers::Int64:
        return std::make_unique<Types::Int64>(valueAs<std::int64_t>(value, {}));
    case Types::Identifiers::Length:
        return std::make_unique<Types::Length>(valueAs<std::int64_t>(value, {}));
    case Types::Identifiers::Position:
        return std::make_unique<Types::Position>(valueAs<std::int64_t>(value, {}));
    case Types::Identifiers::UInt8:
        return std::make_unique<Types::UInt8>(valueAs<std::uint8_t>(value, {}));
    case Types::Identifiers::UInt16:
        return std::make_unique<Types::UInt16>(valueAs<std::uint16_t>(value, {}));
    case Types::Identifiers::UInt32:
        return std::make_unique<Types::UInt32>(valueAs<std::uint32_t>(value, {}));
    case Types::Identifiers::UInt64:
        return std::make_unique<Types::UInt64>(valueAs<std::uint64_t>(value, {}));
    case Types::Identifiers::Orientation:
        return std::make_unique<Types::Orientation>(valueAs<std::uint8_t>(value, {}));
    case Types::Identifiers::SignalStandard:
        return std::make_unique<Types::SignalStandard>(valueAs<std::uint8_t>(value, {}));
    case Types::Identifiers::LocalTag:
        return std::make_unique<Types::LocalTag>(valueAs<std::uint16_t>(value, {}));
    case Types::Identifiers::ISO7String: {
        std::string bytes;
        for (const wchar_t c : textOf(value)) {
            // The reverse of the reading side: U+00E9 becomes the byte 0xE9. U+0100 has to be
            // refused, as the cast would cut it to a zero byte.
            if (c > 0xff)
                throw Error("an ISO7String holds characters up to U+00FF only", {});
            bytes += static_cast<char>(c);
        }
        return std::make_unique<Types::ISO7String>(std::move(bytes));
    }
    case Types::Identifiers::UTF16String:
        // textOf already turns its own failures into Error; the outer atPlace does the same for
        // what the constructor raises.
        return atPlace({}, [&] { return std::make_unique<Types::UTF16String>(textOf(value)); });
    case Types::Identifiers::UTF16: {
        const std::wstring text = textOf(value);
        // Also refuses empty text, with "not 0", which keeps text[0] below within the string.
        if (text.size() != 1)
            throw Error("a UTF16 value is one character, not " + std::to_string(text.size()), {});
        return atPlace({}, [&] { return std::make_unique<Types::UTF16>(text[0]); });
    }
    case Types::Identifiers::UUID:
        return identifierOf<Types::UUID, UUID>(value);
    case Types::Identifiers::UniversalLabel:
        return identifierOf<Types::UniversalLabel, Label>(value);
    case Types::Identifiers::UMID32:
        return identifierOf<Types::UMID32, UMID>(value);
    case Types::Identifiers::UMID64:
        return identifierOf<Types::UMID64, UMID>(value);
    case Types::Identifiers::Rational: {
        // Accepts a pair of numbers, numerator first: [30000, 1001] gives 30000/1001. Anything
        // that is not an array has to convert to Rational.
        if (value.getIf<Value::Array>()) {
            const auto parts = numbersOf<std::int32_t>(value, 2, "Rational");
            return std::make_unique<Types::Rational>(parts[0], parts[1]);
        }
        const Rational rational = valueAs<Rational>(value, {});
        return std::make_unique<Types::Rational>(rational.numerator, rational.denominator);
    }
    case Types::Identifiers::Timestamp: {
        // Both accepted forms end in the same struct, so the model's constructor is called, and
        // its failures converted, in one place.
        const Timestamp t =
            value.getIf<Value::Array>() ? timestampOf(value) : valueAs<Timestamp>(value, {});
        return atPlace({}, [&] {
            return std::make_unique<Types::Timestamp>(t.year, t.month, t.day, t.hour, t.minute,
                                                      t.second, t.millisecond);
        });
    }
    case Types::Identifiers::VersionType: {
        // Both numbers are read as 8-bit values, unlike the 16-bit parts of a ProductVersion.
        const auto numbers = numbersOf<std::uint8_t>(value, 2, "VersionType");
        return std::make_unique<Types::VersionType>(numbers[0], numbers[1]);
    }
    case Types::Identifiers::ProductVersion: {
        // The fifth number is cast to the enumeration without being compared with its names, the
        // reverse of the cast in SimpleValueReader.
        const auto numbers = numbersOf<std::uint16_t>(value, 5, "ProductVersion");
        return std::make_unique<Types::ProductVersion>(
            numbers[0], numbers[1], numbers[2], numbers[3],
            static_cast<Types::ProductVersion::ReleaseVersion>(numbers[4]));
    }
    // Reached by types such as RGBALayout or the J2K ones when the value is not Bytes. A new type
    // with a readable form needs a case above and a matching visit in SimpleValueReader.
    default:
        throw Error(std::string("a ") + Utils::wstringToString(Types::Identifiers::typeName(type)) +
                        " value is given as its bytes, not as " + value.kindName(),
                    {});
    }
}

// A reference entry: the set it names (of `partition`) or only its InstanceUID.
struct ReferenceEntry {
    // Decides how the entry is used: when it is set, `instanceUID` is left at its default and not
    // looked at.
    Metadata::MetadataSet* target = nullptr;
    Types::UUID instanceUID;
};

ReferenceEntry referenceOf(const Value& value, const Metadata::PartitionMetadata& partition) {
    if (const auto* reference = value.getIf<SetReference>()) {
        // A target takes precedence, and the InstanceUID stored beside it is then ignored.
        if (reference->target) {
            // Compared by address: a set of an equal copy of the partition is refused too, because
            // the element would otherwise point into a model with its own lifetime.
            if (&reference->target->partition() != &partition)
                throw Error("the target set belongs to another partition", {});
            // The target is a set of the partition being changed, which is mutable.
            return {const_cast<Metadata::MetadataSet*>(reference->target), {}};
        }
        return {nullptr, Types::UUID(reference->instanceUID.bytes)};
    }
    // Text is taken as a UUID in written form; other kinds of value have to convert to UUID on the
    // last line.
    if (const auto* text = value.getIf<std::string>())
        return {nullptr, Types::UUID(UUID::parse(*text).bytes)};
    return {nullptr, Types::UUID(valueAs<UUID>(value, {}).bytes)};
}

// Every type except WeakReference gives a strong reference, so call it only with the data type or
// item type of a reference element.
std::unique_ptr<Types::Reference> unverifiedReference(Identifier type, const Types::UUID& uid) {
    if (type == Types::Identifiers::WeakReference)
        return std::make_unique<Types::WeakReference>(uid);
    return std::make_unique<Types::StrongReference>(uid);
}

// The element, not the Value, decides what is built: the number 5 becomes a UInt8 in one element
// and an Int64 in another.
class ElementWriter : public Metadata::Visitors::NonConstElementVisitor {
public:
    explicit ElementWriter(const Value& value) : value_(value) {}

    void visit(Metadata::SimpleElement& element) override {
        element.set(simpleOf(element.dataType(), value_), true);
    }
    void visit(Metadata::ArrayElement& element) override { collection(element); }
    void visit(Metadata::BatchElement& element) override { collection(element); }
    void visit(Metadata::ReferenceElement& element) override {
        const ReferenceEntry entry = referenceOf(value_, element.metadataSet().partition());
        if (entry.target) {
            element.set(entry.target);
            return;
        }
        // With only an InstanceUID there is no set to link yet. The reference is stored first and
        // resolve() called afterwards, since it works on what the element holds.
        element.setUnverifiedReference(unverifiedReference(element.dataType(), entry.instanceUID));
        element.resolve();
    }
    void visit(Metadata::ArrayReferenceElement& element) override { references(element); }
    void visit(Metadata::BatchReferenceElement& element) override { references(element); }

private:
    void collection(Metadata::CollectionElement& element) {
        // Filled on the side and handed over only when complete, so an item that does not convert
        // leaves the old collection in place. An empty array gives an empty collection.
        auto items = Types::makeCollection(element.dataType(), element.itemType());
        // Items go through simpleOf one at a time, so a single item may be given as its bytes
        // while its neighbours are numbers.
        for (const Value& item : Conversion::arrayValue(value_, {}))
            items->append(simpleOf(element.itemType(), item));
        element.setCollection(std::move(items));
    }
    void references(Metadata::CollectionReferenceElement& element) {
        // All entries are converted before clear() below: if the third of four is a set of another
        // partition, the element still has its old references.
        std::vector<ReferenceEntry> entries;
        for (const Value& item : Conversion::arrayValue(value_, {}))
            entries.push_back(referenceOf(item, element.metadataSet().partition()));
        const Identifier type = element.itemType();
        // Present and empty (not null) when the array is empty: one entry made and
        // removed again.
        element.clear();
        // The default UUID is only a placeholder. It is removed before resolve() runs, so it is
        // never looked up.
        element.appendUnverifiedReference(unverifiedReference(type, Types::UUID()));
        element.remove(0);
        // Keeps the order of the array, in which linked sets and bare InstanceUIDs may be mixed.
        for (const ReferenceEntry& entry : entries) {
            if (entry.target)
                element.append(entry.target);
            else
                element.appendUnverifiedReference(unverifiedReference(type, entry.instanceUID));
        }
        // Once for the whole collection, after the last entry has been added.
        element.resolve();
    }

    // Only a reference, so the Value must outlive the writer; assignElement keeps the writer
    // within its own call.
    const Value& value_;
};

} // namespace

// References in the result point to sets of the model without owning them, so those pointers are
// good only while the partition and the sets exist.
Value valueOfElement(const Metadata::Element& element) {
    ElementReader reader;
    element.accept(reader);
    return reader.take();
}

void assignElement(Metadata::Element& element, const Value& value) {
    // Here the bytes stand for the whole value of the element, also for a collection or a
    // reference. That differs from Bytes inside an array, which simpleOf decodes as one item.
    if (const auto* bytes = value.getIf<Bytes>()) {
        element.readValue(bytes->data(), bytes->size());
        return;
    }
    ElementWriter writer(value);
    element.accept(writer);
}

} // namespace Tessel::API
