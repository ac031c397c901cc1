/*
 * Finds properties of a metadata set by name and turns their values into readable text. Lookups go
 * through propertyElement, which skips null elements, and the text functions pass the value found
 * to valueText. That function tries the concrete types one after another, integers first, and ends
 * with hexadecimal bytes for types it has no other form for, so each value yields some text.
 */
#include "tools/metadata/PropertyText.h"

#include "Tessel/DataIO/Memory/MemoryDataSink.h"
#include "Tessel/MetaMetadata/MetaMetadataSet.h"
#include "Tessel/MetaMetadata/PropertyNames.h"
#include "Tessel/Metadata/MetadataSet.h"
#include "Tessel/Metadata/PartitionMetadata.h"
#include "Tessel/Metadata/SimpleElement.h"
#include "Tessel/Types/Boolean.h"
#include "Tessel/Types/Collection.h"
#include "Tessel/Types/ISO7String.h"
#include "Tessel/Types/IdentifierValue.h"
#include "Tessel/Types/Int16.h"
#include "Tessel/Types/Int32.h"
#include "Tessel/Types/Int64.h"
#include "Tessel/Types/Int8.h"
#include "Tessel/Types/ProductVersion.h"
#include "Tessel/Types/Rational.h"
#include "Tessel/Types/Reference.h"
#include "Tessel/Types/Timestamp.h"
#include "Tessel/Types/UInt16.h"
#include "Tessel/Types/UInt32.h"
#include "Tessel/Types/UInt64.h"
#include "Tessel/Types/UInt8.h"
#include "Tessel/Types/UTF16String.h"
#include "Tessel/Types/VersionType.h"
#include "Tessel/Utils.h"

#include <cstdio>
#include <limits>

namespace mxfxml {

namespace {

using namespace Tessel;
using Types::SimpleDataType;

// The return value says whether the type matched, not whether `result` was filled: an unsigned
// 64-bit value too large for int64_t returns true and leaves `result` empty.
template <typename Integer>
bool readInteger(const SimpleDataType& value, std::optional<std::int64_t>& result) {
    const auto* integer = dynamic_cast<const Types::IntegerValue<Integer>*>(&value);
    if (integer == nullptr)
        return false;
    if constexpr (std::is_same_v<Integer, std::uint64_t>) {
        // 9223372036854775807 still fits; one more would turn negative in the cast below, so it is
        // left for valueText to print as unsigned.
        if (integer->value() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return true;
    }
    result = static_cast<std::int64_t>(integer->value());
    return true;
}

std::optional<std::int64_t> integerOf(const SimpleDataType& value) {
    std::optional<std::int64_t> result;
    if (const auto* boolean = dynamic_cast<const Types::Boolean*>(&value))
        return boolean->value() ? 1 : 0;
    // The || chain is used for its short circuit: it stops at the first type that matches. For a
    // value that is no integer, all eight fail and the result stays empty.
    readInteger<std::int8_t>(value, result) || readInteger<std::int16_t>(value, result) ||
        readInteger<std::int32_t>(value, result) || readInteger<std::int64_t>(value, result) ||
        readInteger<std::uint8_t>(value, result) || readInteger<std::uint16_t>(value, result) ||
        readInteger<std::uint32_t>(value, result) || readInteger<std::uint64_t>(value, result);
    return result;
}

// Strings end at their first NUL, which writers use as a terminator.
template <typename Char>
std::basic_string_view<Char> upToFirstNul(std::basic_string_view<Char> text) {
    // Without a NUL, find gives npos and substr keeps the whole text; "abc" followed by two NULs
    // gives "abc".
    return text.substr(0, text.find(Char(0)));
}

const SimpleDataType* simpleValue(const MetadataSet& set, std::wstring_view name) {
    // The cast gives null both for a missing element and for one that is a collection or a
    // reference, so callers need only one null test.
    const auto* element = dynamic_cast<const Metadata::SimpleElement*>(propertyElement(set, name));
    return element != nullptr ? element->value() : nullptr;
}

std::string twoDigits(unsigned value, unsigned width = 2) {
    // The width is a minimum, filled with zeros: 5 gives "05", and "005" at width 3. The buffer
    // holds seven characters and the NUL, and snprintf cuts off anything longer.
    char text[8];
    std::snprintf(text, sizeof text, "%0*u", static_cast<int>(width), value);
    return text;
}

std::string timestampText(const Types::Timestamp& time) {
    return twoDigits(time.year(), 4) + "-" + twoDigits(time.month()) + "-" + twoDigits(time.day()) +
           " " + twoDigits(time.hour()) + ":" + twoDigits(time.minute()) + ":" +
           twoDigits(time.second()) + "." + twoDigits(time.milliSecond(), 3);
}

std::string upperHex(const SimpleDataType& value) {
    // The value is serialised to memory first, so the digits show its bytes as written to a file,
    // not as held in the object.
    DataIO::Memory::MemoryDataSink sink(value.serializedSize());
    value.write(sink);
    std::string text;
    for (const std::uint8_t byte : sink.release()) {
        // Room for two digits and the terminating NUL.
        char digits[3];
        std::snprintf(digits, sizeof digits, "%02X", byte);
        text += digits;
    }
    return text;
}

} // namespace

const MetadataSet* referenceTarget(const Types::Reference* reference, const MetadataSet* resolved,
                                   const Metadata::PartitionMetadata& partition) {
    // A target that is already resolved wins, and without a reference there is no UUID to search
    // for; only an unresolved reference leads to the lookup.
    if (resolved != nullptr || reference == nullptr)
        return resolved;
    return partition.findByInstanceUID(reference->target());
}

std::string setName(const MetadataSet& set) {
    if (const auto* entry = set.metaMetadataSet())
        return Utils::wstringToString(entry->property(MetaMetadata::PropertyNames::XMLTagName));
    return "dark parsed set";
}

bool hasProperty(const MetadataSet& set, std::wstring_view name) {
    // Null elements count here, unlike in propertyElement, and the invalid elements are not
    // searched.
    for (auto it = set.begin(); it != set.end(); ++it) {
        if ((*it)->name() == name)
            return true;
    }
    return false;
}

// The described elements are searched before the invalid ones, so a valid value wins when both
// carry the name. Null elements are passed over, so a null described element does not hide an
// invalid one that has a value.
const Element* propertyElement(const MetadataSet& set, std::wstring_view name) {
    for (auto it = set.begin(); it != set.end(); ++it) {
        if (!(*it)->isNull() && (*it)->name() == name)
            return *it;
    }
    for (auto it = set.invalidBegin(); it != set.invalidEnd(); ++it) {
        if (!(*it)->isNull() && (*it)->name() == name)
            return *it;
    }
    return nullptr;
}

std::optional<std::string> textProperty(const MetadataSet& set, std::wstring_view name) {
    const SimpleDataType* value = simpleValue(set, name);
    // A dynamic_cast of a null pointer gives null, so an absent value fails both tests and returns
    // here, before the dereference below.
    if (dynamic_cast<const Types::UTF16String*>(value) == nullptr &&
        dynamic_cast<const Types::ISO7String*>(value) == nullptr)
        return std::nullopt;
    return valueText(*value);
}

// The order of the tests matters: integers and Booleans are settled first, and the switch on the
// identifier serves only the types that no cast has claimed.
std::string valueText(const SimpleDataType& value) {
    if (const auto integer = integerOf(value)) {
        // integerOf turns a Boolean into 1 or 0, so the type is checked again here to print a
        // word, not a digit.
        if (dynamic_cast<const Types::Boolean*>(&value) != nullptr)
            return *integer != 0 ? "true" : "false";
        return std::to_string(*integer);
    }
    // Reached only for values above the int64_t maximum, for which integerOf returned nothing;
    // smaller ones were printed above.
    if (const auto* integer = dynamic_cast<const Types::UInt64*>(&value))
        return std::to_string(integer->value());
    // The text is cut while still wide and converted afterwards, so nothing behind the NUL reaches
    // the conversion.
    if (const auto* text = dynamic_cast<const Types::UTF16String*>(&value))
        return Utils::wstringToString(upToFirstNul(std::wstring_view(text->value())));
    if (const auto* text = dynamic_cast<const Types::ISO7String*>(&value))
        return std::string(upToFirstNul(std::string_view(text->value())));
    if (const auto* rational = dynamic_cast<const Types::Rational*>(&value))
        return std::to_string(rational->numerator()) + "/" +
               std::to_string(rational->denominator());
    if (const auto* time = dynamic_cast<const Types::Timestamp*>(&value))
        return timestampText(*time);
    // The release version is printed as its number in fifth place, so version 1.6.0, build 0, with
    // release value 1 reads "1.6.0.0.1".
    if (const auto* version = dynamic_cast<const Types::ProductVersion*>(&value))
        return std::to_string(version->major()) + "." + std::to_string(version->minor()) + "." +
               std::to_string(version->patch()) + "." + std::to_string(version->build()) + "." +
               std::to_string(static_cast<unsigned>(version->releaseVersion()));
    if (const auto* version = dynamic_cast<const Types::VersionType*>(&value))
        return std::to_string(version->major()) + "." + std::to_string(version->minor());
    // References are taken before the switch, so they are written by their own toString whatever
    // identifier they report.
    if (const auto* reference = dynamic_cast<const Types::Reference*>(&value))
        return Utils::wstringToString(reference->toString());
    switch (value.identifier()) {
    case Types::Identifiers::UUID:
    case Types::Identifiers::UniversalLabel:
    case Types::Identifiers::UMID32:
    case Types::Identifiers::UMID64:
    case Types::Identifiers::LocalTag: {
        // These identifiers differ in length, so the buffer size is asked of the value; one path
        // then serves them all.
        DataIO::Memory::MemoryDataSink sink(value.serializedSize());
        value.write(sink);
        const auto bytes = sink.release();
        return Utils::wstringToString(
            Types::bytesToText(bytes.data(), bytes.size(), Types::DottedHexadecimal));
    }
    default:
        return upperHex(value);
    }
}

std::optional<std::string> propertyText(const MetadataSet& set, std::wstring_view name) {
    const SimpleDataType* value = simpleValue(set, name);
    // An empty string property still gives a text, "", while an absent one gives nullopt, so
    // callers can tell the two apart.
    return value != nullptr ? std::optional<std::string>(valueText(*value)) : std::nullopt;
}

} // namespace mxfxml
