// The API's value types: places and errors, identifier texts, and the conversions of a
// property value to the C++ types that callers ask for.

#include "Tessel/Metadata/MetadataSet.h"
#include "Tessel/Types/DottedHexadecimal.h"
#include "Tessel/Utils.h"
#include "XMLBuilder/API.h"
#include "XMLBuilder/APIFailure.h"

#include <string>

namespace Tessel::API {

namespace {

// The dotted byte count of `text`: its dots plus one.
std::size_t dottedByteCount(std::string_view text) {
    // The count starts at one because dots separate the bytes: "06.0a.2b" has two dots and gives
    // 3. An empty text also gives 1.
    std::size_t count = 1;
    for (const char c : text)
        count += c == '.' ? 1 : 0;
    return count;
}

// Gives the held T without any conversion, or throws with both kinds named, such as "the value is
// text, not an integer". The result refers into `value`, which must outlive it.
template <typename T>
const T& held(const Value& value, const Place& place, const char* wanted) {
    if (const T* found = value.getIf<T>())
        return *found;
    throw Error(std::string("the value is ") + value.kindName() + ", not " + wanted, place);
}

} // namespace

bool Place::empty() const noexcept {
    return file.empty() && !line && !column && set.empty() && property.empty();
}

std::string Place::toString() const {
    std::string text = file;
    if (line)
        text += (text.empty() ? "line " : ":") + std::to_string(*line);
    if (column)
        text += (line ? ":" : (text.empty() ? "column " : ":")) + std::to_string(*column);
    if (!set.empty())
        text += (text.empty() ? "set " : ", set ") + set;
    if (!property.empty())
        text += (text.empty() ? "property " : ", property ") + property;
    return text;
}

// The base class is initialized before the members, so the message is built while both parameters
// are still whole. It must copy from them, as they are moved into the members only afterwards.
Error::Error(std::string reason, Place place)
    : std::runtime_error(place.empty() ? reason : place.toString() + ": " + reason),
      reason_(std::move(reason)), place_(std::move(place)) {
}

namespace Dotted {

std::string text(const std::uint8_t* bytes, std::size_t count) {
    return Utils::wstringToString(Types::bytesToText(bytes, count, Types::DottedHexadecimal));
}

// The caller provides room for `count` bytes at `bytes`. The type name is passed on for the
// parser's use in its messages.
void parse(std::string_view text, const char* typeName, std::uint8_t* bytes, std::size_t count) {
    atPlace({}, [&] {
        Types::textToBytes(Utils::stringToWstring(text), Types::DottedHexadecimal,
                           Utils::stringToWstring(typeName).c_str(), bytes, count);
    });
}

} // namespace Dotted

// The size is chosen before parsing: exactly 64 dotted bytes select the long form, and any other
// count goes to the 32-byte parse. A text with 63 dots thus gets a 64-byte buffer, and one with 31
// dots a 32-byte buffer.
UMID UMID::parse(std::string_view text) {
    UMID umid;
    umid.bytes.resize(dottedByteCount(text) == 64 ? 64 : 32);
    Dotted::parse(text, umid.bytes.size() == 64 ? "UMID64" : "UMID32", umid.bytes.data(),
                  umid.bytes.size());
    return umid;
}

std::string UMID::toString() const {
    return Dotted::text(bytes.data(), bytes.size());
}

// The names are indexed by the variant's alternative, so they must stay in the order of the
// alternatives. The assertion below catches a changed number of alternatives but not a changed
// order. "integer" stands twice because signed and unsigned integers are separate alternatives
// that callers need not tell apart.
const char* Value::kindName() const noexcept {
    static const char* const names[] = {"boolean",  "integer",   "integer",   "text",
                                        "bytes",    "UUID",      "label",     "UMID",
                                        "rational", "timestamp", "reference", "array"};
    static_assert(sizeof names / sizeof *names == std::variant_size_v<Variant>);
    return names[variant_.index()];
}

namespace Conversion {

// Accepts either integer alternative if the number fits. The unsigned branch tests only the upper
// bound, which relies on `minimum` being at most zero and `maximum` not being negative. With a
// range of -128 to 127, an unsigned 200 throws there, an unsigned 100 is returned, and a signed
// -129 throws at the second test.
std::int64_t signedValue(const Value& value, const Place& place, std::int64_t minimum,
                         std::int64_t maximum) {
    if (const auto* number = value.getIf<std::uint64_t>()) {
        if (*number > static_cast<std::uint64_t>(maximum))
            throw Error(std::to_string(*number) + " is above the largest value the type holds, " +
                            std::to_string(maximum),
                        place);
        return static_cast<std::int64_t>(*number);
    }
    const std::int64_t number = held<std::int64_t>(value, place, "an integer");
    if (number < minimum || number > maximum)
        throw Error(std::to_string(number) + " is outside the range of the type, " +
                        std::to_string(minimum) + " to " + std::to_string(maximum),
                    place);
    return number;
}

// Mirrors signedValue, with zero as the lower bound.
std::uint64_t unsignedValue(const Value& value, const Place& place, std::uint64_t maximum) {
    if (const auto* number = value.getIf<std::int64_t>()) {
        // The sign is tested before the cast, since -1 cast to unsigned would be
        // 18446744073709551615 and would pass when `maximum` is that large.
        if (*number < 0 || static_cast<std::uint64_t>(*number) > maximum)
            throw Error(std::to_string(*number) + " is outside the range of the type, 0 to " +
                            std::to_string(maximum),
                        place);
        return static_cast<std::uint64_t>(*number);
    }
    const std::uint64_t number = held<std::uint64_t>(value, place, "an integer");
    if (number > maximum)
        throw Error(std::to_string(number) + " is above the largest value the type holds, " +
                        std::to_string(maximum),
                    place);
    return number;
}

// Returns the array held in `value` without a copy, so the reference lasts only as long as `value`
// does.
const Value::Array& arrayValue(const Value& value, const Place& place) {
    return held<Value::Array>(value, place, "an array");
}

} // namespace Conversion

// The conversions from here on are strict: the value must hold the very kind asked for, so an
// integer 1 is not taken as true. UUID is the exception, as it also accepts a reference.
template <>
bool valueAs<bool>(const Value& value, const Place& place) {
    return held<bool>(value, place, "a boolean");
}

template <>
std::string valueAs<std::string>(const Value& value, const Place& place) {
    return held<std::string>(value, place, "a text");
}

template <>
Bytes valueAs<Bytes>(const Value& value, const Place& place) {
    return held<Bytes>(value, place, "bytes");
}

// A reference gives the instance UID it names, even when it leads to no set, so broken references
// can still be inspected.
template <>
UUID valueAs<UUID>(const Value& value, const Place& place) {
    if (const auto* reference = value.getIf<SetReference>())
        return reference->instanceUID;
    return held<UUID>(value, place, "a UUID");
}

template <>
Label valueAs<Label>(const Value& value, const Place& place) {
    return held<Label>(value, place, "a label");
}

template <>
UMID valueAs<UMID>(const Value& value, const Place& place) {
    return held<UMID>(value, place, "a UMID");
}

template <>
Rational valueAs<Rational>(const Value& value, const Place& place) {
    return held<Rational>(value, place, "a rational");
}

template <>
Timestamp valueAs<Timestamp>(const Value& value, const Place& place) {
    return held<Timestamp>(value, place, "a timestamp");
}

// A reference may carry a UID without a target. That throws here, because a handle needs a set to
// refer to; asking for a UUID still works in that case.
template <>
ConstSet valueAs<ConstSet>(const Value& value, const Place& place) {
    const SetReference& reference = held<SetReference>(value, place, "a reference");
    if (!reference.target)
        throw Error("the reference to " + reference.instanceUID.toString() +
                        " leads to no set of the partition",
                    place);
    return ConstSet(*reference.target);
}

} // namespace Tessel::API
