#pragma once

// The converter as values in and values out: read the header metadata of one MXF
// partition or of an XML document into an owned Partition, look at and change its sets
// by name with typed values, write it as XML, as a header-only MXF file or as bare KLV.
// Every failure is an API::Error that names the place (file, line, column, set,
// property) as far as it is known.
//
//     auto partition = Tessel::API::readMXFFile("in.mxf");
//     for (const auto& track : partition.sets("Track"))
//         std::cout << track.get<std::string>("TrackName").value_or("") << "\n";
//     const std::string xml = Tessel::API::toXML(partition);
//
// A const Partition gives ConstSet handles only; Set handles (from a mutable Partition)
// can change values. Handles are views: they live as long as their Partition.

#include "Tessel/MXF/PartitionChoice.h"
#include "Tessel/MXF/PartitionPack.h"
#include "XMLBuilder/Export.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace Tessel::MetaMetadata {
class Dictionary;
} // namespace Tessel::MetaMetadata

namespace Tessel::Metadata {
class MetadataSet;
class PartitionMetadata;
} // namespace Tessel::Metadata

namespace Tessel::API {

// ---- Failures --------------------------------------------------------------------------

// Where something went wrong; each part is empty when unknown.
struct TESSEL_API Place {
    std::string file;
    std::optional<std::uint64_t> line;
    std::optional<std::uint64_t> column;
    std::string set;      // the set's kind and InstanceUID, "Track 0a.1b..."
    std::string property; // the property's name, "EditRate"
    bool empty() const noexcept;
    // "FILE:LINE:COLUMN, set SET, property PROPERTY" with the known parts only.
    std::string toString() const;
};

// The one exception class of this API. what() is "<place>: <reason>" (only the reason
// when the place is empty).
class TESSEL_API Error : public std::runtime_error {
public:
    Error(std::string reason, Place place);
    const std::string& reason() const noexcept { return reason_; }
    const Place& place() const noexcept { return place_; }

private:
    std::string reason_;
    Place place_;
};

// ---- Values ----------------------------------------------------------------------------

// Identifiers: bytes with the text form of the XML documents, two lower-case hexadecimal
// digits per byte separated by dots.
namespace Dotted {
TESSEL_API std::string text(const std::uint8_t* bytes, std::size_t count);
// Parses exactly `count` bytes into `bytes`. Throws Error for a text of another form,
// naming `typeName`.
TESSEL_API void parse(std::string_view text, const char* typeName, std::uint8_t* bytes,
                      std::size_t count);
} // namespace Dotted

// 16 bytes; `Kind` tells UUIDs and labels apart.
template <typename Kind>
struct Identifier16 {
    std::array<std::uint8_t, 16> bytes{};
    // Throws Error for a text that is not 16 dotted hexadecimal bytes.
    static Identifier16 parse(std::string_view text) {
        Identifier16 identifier;
        Dotted::parse(text, Kind::name, identifier.bytes.data(), identifier.bytes.size());
        return identifier;
    }
    std::string toString() const { return Dotted::text(bytes.data(), bytes.size()); }
    friend bool operator==(const Identifier16& a, const Identifier16& b) noexcept {
        return a.bytes == b.bytes;
    }
    friend bool operator!=(const Identifier16& a, const Identifier16& b) noexcept {
        return a.bytes != b.bytes;
    }
};

struct UUIDKind {
    static constexpr const char* name = "UUID";
};
struct LabelKind {
    static constexpr const char* name = "UniversalLabel";
};
using UUID = Identifier16<UUIDKind>;
// A SMPTE universal label.
using Label = Identifier16<LabelKind>;

// A basic (32 bytes) or extended (64 bytes) SMPTE unique material identifier.
struct TESSEL_API UMID {
    std::vector<std::uint8_t> bytes;
    // Throws Error for a text that is not 32 or 64 dotted hexadecimal bytes.
    static UMID parse(std::string_view text);
    std::string toString() const;
    friend bool operator==(const UMID& a, const UMID& b) noexcept { return a.bytes == b.bytes; }
    friend bool operator!=(const UMID& a, const UMID& b) noexcept { return a.bytes != b.bytes; }
};

struct Rational {
    std::int32_t numerator = 0;
    std::int32_t denominator = 0;
    friend bool operator==(const Rational& a, const Rational& b) noexcept {
        return a.numerator == b.numerator && a.denominator == b.denominator;
    }
};

// As the file holds it, not checked to be a valid date; milliseconds are kept to a
// multiple of 4 in MXF files.
struct Timestamp {
    std::uint16_t year = 0;
    std::uint8_t month = 0;
    std::uint8_t day = 0;
    std::uint8_t hour = 0;
    std::uint8_t minute = 0;
    std::uint8_t second = 0;
    std::uint16_t millisecond = 0;
    friend bool operator==(const Timestamp& a, const Timestamp& b) noexcept {
        return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour &&
               a.minute == b.minute && a.second == b.second && a.millisecond == b.millisecond;
    }
};

using Bytes = std::vector<std::uint8_t>;

// A reference property's entry: the InstanceUID it names and the set of the partition
// that has it (null when no set has it: a dangling reference).
struct SetReference {
    UUID instanceUID;
    const Metadata::MetadataSet* target = nullptr;
};

// One property value. Integers of every width are std::int64_t (signed types) or
// std::uint64_t (unsigned types); UTF16String, ISO7String and UTF16 are UTF-8 text;
// VersionType and ProductVersion are arrays of their numbers; byte streams, unknown
// values and the structured types without a form of their own (RGBALayout, the JPEG 2000
// markers, DataValue) are their KLV bytes; arrays and batches are Array.
class TESSEL_API Value {
public:
    using Array = std::vector<Value>;
    using Variant = std::variant<bool, std::int64_t, std::uint64_t, std::string, Bytes, UUID, Label,
                                 UMID, Rational, Timestamp, SetReference, Array>;

    // Any integer, as the widest type of its sign.
    template <typename T,
              std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>, int> = 0>
    Value(T number) {
        if constexpr (std::is_signed_v<T>)
            variant_ = static_cast<std::int64_t>(number);
        else
            variant_ = static_cast<std::uint64_t>(number);
    }
    template <typename T, std::enable_if_t<!std::is_integral_v<std::decay_t<T>> &&
                                               !std::is_same_v<std::decay_t<T>, Value> &&
                                               std::is_constructible_v<Variant, T&&>,
                                           int> = 0>
    Value(T&& value) : variant_(std::forward<T>(value)) {}
    Value(bool flag) : variant_(flag) {}
    Value(const char* text) : variant_(std::string(text)) {}

    const Variant& variant() const noexcept { return variant_; }
    template <typename T>
    const T* getIf() const noexcept {
        return std::get_if<T>(&variant_);
    }
    // "integer", "text", "bytes", "UUID", "label", "UMID", "rational", "timestamp",
    // "reference", "array" or "boolean": for messages.
    const char* kindName() const noexcept;

private:
    Variant variant_;
};

// ---- Sets ------------------------------------------------------------------------------

class ConstSet;
class Set;

// Converts `value` to T: bool, any integer type (range-checked), std::string, Bytes,
// UUID (from a UUID or a reference), Label, UMID, Rational, Timestamp, ConstSet (a
// resolved reference), Value, std::vector of these. Throws Error at `place` when the
// value has another form, is out of T's range or is a dangling reference.
template <typename T>
T valueAs(const Value& value, const Place& place);

// A view of one metadata set that cannot change it.
class TESSEL_API ConstSet {
public:
    explicit ConstSet(const Metadata::MetadataSet& set) noexcept : set_(&set) {}

    // The dictionary's name of the set's kind ("Preface", "Track"), or the key text of a
    // set the dictionary does not describe.
    std::string kind() const;
    // The all-zero UUID when the set has none.
    UUID instanceUID() const;
    // The names of the properties that hold a value: the described ones in the set's
    // order, then the misplaced and unknown ones.
    std::vector<std::string> propertyNames() const;
    // The value of `property`, empty when it holds none. Throws Error (naming the set and
    // the property) when the set's kind has no such property.
    std::optional<Value> value(std::string_view property) const;
    // value() converted as valueAs<T> does.
    template <typename T>
    std::optional<T> get(std::string_view property) const {
        static_assert(!std::is_same_v<T, Set>, "a constant set hands out constant sets");
        std::optional<Value> found = value(property);
        if (!found)
            return std::nullopt;
        return valueAs<T>(*found, placeOf(property));
    }
    // The set and the property named, for messages.
    Place placeOf(std::string_view property) const;

    const Metadata::MetadataSet& model() const noexcept { return *set_; }
    friend bool operator==(const ConstSet& a, const ConstSet& b) noexcept {
        return a.set_ == b.set_;
    }
    friend bool operator!=(const ConstSet& a, const ConstSet& b) noexcept {
        return a.set_ != b.set_;
    }

private:
    const Metadata::MetadataSet* set_;
};

// A view of one metadata set of a mutable partition.
class TESSEL_API Set : public ConstSet {
public:
    explicit Set(Metadata::MetadataSet& set) noexcept : ConstSet(set), mutable_(&set) {}

    // As ConstSet::get; T may also be Set or std::vector<Set> (resolved references).
    template <typename T>
    std::optional<T> get(std::string_view property) const {
        if constexpr (std::is_same_v<T, Set>) {
            const std::optional<ConstSet> target = ConstSet::get<ConstSet>(property);
            return target ? std::optional<Set>(sameSet(*target)) : std::nullopt;
        } else if constexpr (std::is_same_v<T, std::vector<Set>>) {
            const std::optional<std::vector<ConstSet>> targets =
                ConstSet::get<std::vector<ConstSet>>(property);
            if (!targets)
                return std::nullopt;
            std::vector<Set> sets;
            for (const ConstSet& target : *targets)
                sets.push_back(sameSet(target));
            return sets;
        } else {
            return ConstSet::get<T>(property);
        }
    }

    // Gives `property` the value, converted to the property's type in the dictionary.
    // References take a SetReference (or a Set/ConstSet turned into one) whose target
    // belongs to this partition, or a UUID; arrays and batches take an Array;
    // identifiers also take their text; a Rational also takes an Array of its two
    // numbers, a Timestamp one of its seven; any type takes Bytes as its KLV form.
    // Throws Error (naming the set and property) for a property the set's kind lacks, a
    // value of another form, a number outside the type's range, a text that does not fit
    // the type; the property keeps its value then.
    void set(std::string_view property, const Value& value);
    void set(std::string_view property, const ConstSet& target);
    // Removes the property's value. Throws Error for a property the set's kind lacks.
    void clear(std::string_view property);

    Metadata::MetadataSet& model() const noexcept { return *mutable_; }

private:
    // The mutable handle of a set of this set's partition.
    Set sameSet(const ConstSet& set) const;

    Metadata::MetadataSet* mutable_;
};

// ---- Partitions ------------------------------------------------------------------------

// The dictionary a partition is read over. The default one is shared and immutable.
using DictionaryPointer = std::shared_ptr<const MetaMetadata::Dictionary>;
TESSEL_API DictionaryPointer defaultDictionary();
// The default dictionary with the entries of each file added (the data/dictionary
// format). Throws Error naming the file and line of the first bad entry.
TESSEL_API DictionaryPointer dictionaryWithFiles(const std::vector<std::string>& files);

// The header metadata of one partition, owned.
class TESSEL_API Partition {
public:
    // An empty partition over `dictionary`.
    explicit Partition(DictionaryPointer dictionary = defaultDictionary());
    // Takes over a partition of the core library; `pack` is the partition pack it was
    // read with, if any.
    explicit Partition(std::unique_ptr<Metadata::PartitionMetadata> metadata,
                       std::optional<MXF::PartitionPack> pack = std::nullopt);
    Partition(Partition&&) noexcept;
    Partition& operator=(Partition&&) noexcept;
    ~Partition();

    // The sets of the kind the dictionary names `kind` ("Track"), in creation order.
    // Throws Error when the dictionary names no set so.
    std::vector<ConstSet> sets(std::string_view kind) const;
    std::vector<Set> sets(std::string_view kind);
    // Every set, in creation order.
    std::vector<ConstSet> sets() const;
    std::vector<Set> sets();
    // The first Preface set, if any.
    std::optional<ConstSet> preface() const;
    std::optional<Set> preface();
    // The first set with InstanceUID `uid`, if any.
    std::optional<ConstSet> find(const UUID& uid) const;
    std::optional<Set> find(const UUID& uid);
    // A new set of `kind` with empty properties and a new InstanceUID. Throws Error
    // when the dictionary names no set so.
    Set create(std::string_view kind);
    std::size_t size() const noexcept;

    // The pack of the partition read from an MXF file; empty otherwise.
    const std::optional<MXF::PartitionPack>& pack() const noexcept { return pack_; }
    DictionaryPointer dictionary() const;
    const Metadata::PartitionMetadata& model() const noexcept { return *metadata_; }
    Metadata::PartitionMetadata& model() noexcept { return *metadata_; }

private:
    std::unique_ptr<Metadata::PartitionMetadata> metadata_;
    std::optional<MXF::PartitionPack> pack_;
};

// ---- Reading and writing ---------------------------------------------------------------

// Bytes of a whole file or document in memory, not owned.
struct ByteView {
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    ByteView() = default;
    ByteView(const std::uint8_t* bytes, std::size_t count) noexcept : data(bytes), size(count) {}
    ByteView(const std::vector<std::uint8_t>& bytes) noexcept
        : data(bytes.data()), size(bytes.size()) {}
    ByteView(std::string_view text) noexcept
        : data(reinterpret_cast<const std::uint8_t*>(text.data())), size(text.size()) {}
    ByteView(const std::string& text) noexcept : ByteView(std::string_view(text)) {}
};

// "header", "footer", "best" or a decimal byte offset, as the tool's --partition.
// Throws Error for any other text.
TESSEL_API MXF::PartitionChoice partitionChoice(std::string_view text);

struct MXFReadOptions {
    // As the tool's --partition: header (default), footer, best or a byte offset.
    MXF::PartitionChoice partition = MXF::PartitionChoice::header();
    DictionaryPointer dictionary; // empty: the default dictionary
};

// The header metadata of the chosen partition of an MXF file. Throw Error naming the
// file (or "<bytes>", "<stream>") and, where the reader knows it, the byte offset in the
// reason: a file that cannot be opened, no partition pack, a partition that is not
// there, header metadata that cannot be read.
TESSEL_API Partition readMXFFile(const std::string& path, const MXFReadOptions& options = {});
TESSEL_API Partition readMXF(ByteView bytes, const MXFReadOptions& options = {});
TESSEL_API Partition readMXF(std::istream& stream, const MXFReadOptions& options = {});

enum class References { Nested, Flat };
enum class Encoding { UTF8, UTF16 };

struct XMLWriteOptions {
    // Nested: a strongly referenced set inside the referring property; Flat: beside
    // the referring set, the property naming it.
    References references = References::Nested;
    // Do not follow references to sets that are not structural metadata.
    bool structuralOnly = false;
    // The set written first instead of the Preface.
    std::optional<UUID> start;
    Encoding encoding = Encoding::UTF8;
    // One element per line, indented by depth.
    bool indent = false;
};

// The document as `mxfxml to-xml` writes it (ending in a line end), in the chosen
// encoding (UTF-8 without byte-order mark, or UTF-16 in the machine's order behind
// one). Throws Error when the partition has no Preface (or no set `start` names), and
// for what cannot be written, naming the set and the property.
TESSEL_API std::string toXML(const Partition& partition, const XMLWriteOptions& options = {});
// The same to `stream`; throws Error also when the stream fails.
TESSEL_API void writeXML(const Partition& partition, std::ostream& stream,
                         const XMLWriteOptions& options = {});
// The same to the file at `path`, which appears only once complete (a failure leaves
// what was there).
TESSEL_API void writeXMLFile(const Partition& partition, const std::string& path,
                             const XMLWriteOptions& options = {});

enum class Strictness {
    Strict,  // every element and attribute is used or the document is refused
    Lenient, // what cannot be used becomes a warning and the read goes on
};
enum class InstanceUIDs {
    Keep,     // every set keeps the InstanceUID the document gives it
    Renumber, // every set gets a new one, references follow
};

struct Warning {
    std::string message; // what is wrong, with the set and property it concerns
    Place place;         // the document, line and column
};

// The defaults are the tool's: strict, InstanceUIDs kept.
struct XMLReadOptions {
    Strictness strictness = Strictness::Strict;
    InstanceUIDs instanceUIDs = InstanceUIDs::Keep;
    // Called for each warning (missing required properties, and in a lenient read
    // what a strict one refuses), during the read; none when empty.
    std::function<void(const Warning&)> onWarning;
    DictionaryPointer dictionary; // empty: the default dictionary
};

// A new partition holding the sets of an XML document of the converter's format, read
// as it is parsed. Throw Error naming the file (or "<bytes>", "<stream>"), line and
// column: a file that cannot be read, text that is not well-formed, and what the read
// cannot keep (in a strict read anything unused; in either a value text of the wrong
// form), the reason naming the set and property.
TESSEL_API Partition readXMLFile(const std::string& path, const XMLReadOptions& options = {});
TESSEL_API Partition readXML(ByteView document, const XMLReadOptions& options = {});
TESSEL_API Partition readXML(std::istream& stream, const XMLReadOptions& options = {});

// A header-only MXF file that other MXF tools open (header partition with the header
// metadata, an empty body, footer and random index pack). Writing registers in the
// partition's primer the local tags its sets need. Throws Error for metadata that
// cannot be written (naming the set and property) and for a file that cannot be
// written; `path` appears only once complete.
TESSEL_API void writeHeaderOnlyFile(Partition& partition, const std::string& path);
TESSEL_API Bytes headerOnlyFile(Partition& partition);
// The bare header metadata: primer pack, sets, dark sets. Fails as above.
TESSEL_API void writeHeaderMetadataKLVFile(Partition& partition, const std::string& path);
TESSEL_API Bytes headerMetadataKLV(Partition& partition);

// Puts the partition's header metadata into every partition of the complete MXF file
// at `input` that carries header metadata, keeping everything else byte for byte
// (essence, index tables, generic streams); offsets and the random index pack are
// rewritten where a header space grows. The partition packs take the Preface's
// OperationalPattern and EssenceContainers when they differ from the file's own
// Preface. The metadata is written as it is: add an Identification set first to record
// the change. Throws Error naming the file for an open or incomplete partition
// carrying header metadata, a file without header metadata or shorter than its packs
// say, metadata that cannot be written, and a file that cannot be read or written.
// `output` appears only once complete.
TESSEL_API void updateMXFFile(Partition& partition, const std::string& input,
                              const std::string& output);
// The same into the file at `path` itself, only when every header space holds the
// new metadata without moving anything; Error (the file unchanged) otherwise. The new
// heads are flushed to the disk; a failure while writing may leave part of them.
TESSEL_API void updateMXFFileInPlace(Partition& partition, const std::string& path);

// ---- Timecode --------------------------------------------------------------------------

// `frames` counted from 00:00:00:00 at `roundedBase` frames per second (a
// TimecodeComponent's StartTimecode and RoundedTimecodeBase), as "HH:MM:SS:FF" (hours
// not wrapped at 24; a negative count gets a leading "-"). With `dropFrame` the
// separator before the frames is ";", and when `roundedBase` is a multiple of 30 the
// count skips frame numbers 0 and 1 (0 to 3 at 60 frames) of every minute but each
// tenth, so that 30000/1001 and 60000/1001 material keeps step with the clock. A base of
// 0 has no timecode form: the result is empty. Throws nothing but std::bad_alloc.
TESSEL_API std::string timecodeText(std::int64_t frames, std::uint32_t roundedBase, bool dropFrame);

// ---- Value conversions -----------------------------------------------------------------

namespace Conversion {
// The integer held, as the widest type of its sign. Throw Error at `place` for
// another kind of value, and for a value outside [minimum, maximum].
TESSEL_API std::int64_t signedValue(const Value& value, const Place& place, std::int64_t minimum,
                                    std::int64_t maximum);
TESSEL_API std::uint64_t unsignedValue(const Value& value, const Place& place,
                                       std::uint64_t maximum);
TESSEL_API const Value::Array& arrayValue(const Value& value, const Place& place);
} // namespace Conversion

template <>
TESSEL_API bool valueAs<bool>(const Value& value, const Place& place);
template <>
TESSEL_API std::string valueAs<std::string>(const Value& value, const Place& place);
template <>
TESSEL_API Bytes valueAs<Bytes>(const Value& value, const Place& place);
template <>
TESSEL_API UUID valueAs<UUID>(const Value& value, const Place& place);
template <>
TESSEL_API Label valueAs<Label>(const Value& value, const Place& place);
template <>
TESSEL_API UMID valueAs<UMID>(const Value& value, const Place& place);
template <>
TESSEL_API Rational valueAs<Rational>(const Value& value, const Place& place);
template <>
TESSEL_API Timestamp valueAs<Timestamp>(const Value& value, const Place& place);
template <>
TESSEL_API ConstSet valueAs<ConstSet>(const Value& value, const Place& place);
template <>
inline Value valueAs<Value>(const Value& value, const Place&) {
    return value;
}

namespace Conversion {
template <typename T>
struct IsVector : std::false_type {};
template <typename T>
struct IsVector<std::vector<T>> : std::true_type {};
} // namespace Conversion

template <typename T>
T valueAs(const Value& value, const Place& place) {
    if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
        return static_cast<T>(Conversion::signedValue(value, place, std::numeric_limits<T>::min(),
                                                      std::numeric_limits<T>::max()));
    } else if constexpr (std::is_integral_v<T> && std::is_unsigned_v<T>) {
        return static_cast<T>(
            Conversion::unsignedValue(value, place, std::numeric_limits<T>::max()));
    } else {
        static_assert(Conversion::IsVector<T>::value && !std::is_same_v<T, Bytes>,
                      "no conversion of a property value to this type");
        T items;
        for (const Value& item : Conversion::arrayValue(value, place))
            items.push_back(valueAs<typename T::value_type>(item, place));
        return items;
    }
}

} // namespace Tessel::API
