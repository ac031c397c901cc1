/*
 * Turns dictionary text into definitions, one line at a time, and hands each definition to the
 * Dictionary as soon as it is complete. A namespace or element takes one line, while a set stays
 * open and collects the attribute lines after it until another directive or the end of the text
 * closes it. Names are looked up in the same dictionary that is being filled, so a prefix or
 * element must be known before the line that uses it. Errors found here leave through one function
 * that puts the source name and line number in front of the message.
 */
#include "Tessel/MetaMetadata/DictionaryTextParser.h"

#include "Tessel/Exceptions.h"
#include "Tessel/MetaMetadata/DataTypeNames.h"
#include "Tessel/MetaMetadata/Dictionary.h"
#include "Tessel/MetaMetadata/MetaCollectionElement.h"
#include "Tessel/MetaMetadata/PropertyNames.h"
#include "Tessel/QuotedValue.h"
#include "Tessel/Types/DottedHexadecimal.h"
#include "Tessel/Utils.h"

#include <cstdint>
#include <optional>
#include <set>
#include <vector>

namespace Tessel::MetaMetadata {

namespace {

using Types::Identifiers::Identifier;

// Every character from 0x80 up counts as a letter; the XML character tables are not consulted.
bool isNameStart(wchar_t c) {
    return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z') || c == L'_' || c >= 0x80;
}

bool isNameCharacter(wchar_t c) {
    return isNameStart(c) || (c >= L'0' && c <= L'9') || c == L'-' || c == L'.';
}

// An XML name without colon.
bool isNCName(std::wstring_view text) {
    // The empty test must come first because front() needs a character. It also makes ":name",
    // "prefix:" and "=value" fail in the callers that split at a separator.
    if (text.empty() || !isNameStart(text.front()))
        return false;
    for (const wchar_t c : text)
        if (!isNameCharacter(c))
            return false;
    return true;
}

// Runs of spaces and tabs separate fields and there is no quoting, so a property value cannot
// contain a blank. No returned field is empty, and a blank line gives an empty list.
std::vector<std::wstring> splitFields(const std::wstring& line) {
    std::vector<std::wstring> fields;
    std::size_t position = 0;
    while (true) {
        position = line.find_first_not_of(L" \t", position);
        if (position == std::wstring::npos)
            return fields;
        const std::size_t end = line.find_first_of(L" \t", position);
        // For the last field `end` may be npos; substr then stops at the end of the line, and the
        // next search from npos finds nothing and ends the loop.
        fields.push_back(line.substr(position, end - position));
        position = end;
    }
}

struct QualifiedName {
    std::wstring prefix;
    std::wstring localName;
};

// A set definition whose attribute lines are still being read.
struct OpenSet {
    KLV::Key key;
    PropertyMap properties;
    MetaMetadataSet::AttributeList attributes;
    // Labels of the attributes read so far, without version byte, so that a repeated element is
    // reported at its own line before the MetaMetadataSet constructor would assert.
    std::set<LabelBytes> labels;
    // Position of the set line, kept because the set is added only after later lines have moved
    // the line counter on.
    std::wstring origin;
};

class Parser {
public:
    Parser(const std::wstring& sourceName, Dictionary& dictionary)
        : sourceName_(sourceName), dictionary_(dictionary) {}

    void parse(std::string_view text) {
        std::size_t start = 0;
        // Without a final newline `start` ends one past the size, hence the "less than" test. For
        // "a\nb" it goes 0, 2, 4 and two lines are read; a trailing newline adds no further line.
        while (start < text.size()) {
            std::size_t end = text.find('\n', start);
            if (end == std::string_view::npos)
                end = text.size();
            ++lineNumber_;
            std::string_view line = text.substr(start, end - start);
            // Drops the CR of a CRLF ending, which splitFields would otherwise leave attached to
            // the last field.
            if (!line.empty() && line.back() == '\r')
                line.remove_suffix(1);
            parseLine(line);
            start = end + 1;
        }
        // The last set has no following directive to close it; without this call it would be lost.
        closeSet();
    }

private:
    // Being noreturn, it lets value-returning functions end in a call to it.
    [[noreturn]] void fail(const std::wstring& message) const {
        TESSEL_THROW(Exceptions::InvalidFormat, origin() << L": " << message);
    }

    std::wstring origin() const { return sourceName_ + L":" + std::to_wstring(lineNumber_); }

    void parseLine(std::string_view narrow) {
        std::wstring line;
        try {
            line = Utils::stringToWstring(narrow);
        } catch (const Exceptions::InvalidFormat& error) {
            fail(L"not UTF-8 text (" + error.message() + L")");
        }
        const std::vector<std::wstring> fields = splitFields(line);
        // Blank and comment lines return before closeSet, so they may stand between the attribute
        // lines of a set. A '#' starts a comment only in the first field.
        if (fields.empty() || fields.front().front() == L'#')
            return;
        const std::wstring& directive = fields.front();
        if (directive == L"attribute")
            return parseAttribute(fields);
        // Any directive other than attribute ends the open set, which is added before the new line
        // is handled. A conflict in that set therefore surfaces here, but with the position of its
        // own set line.
        closeSet();
        if (directive == L"namespace")
            return parseNamespace(fields);
        if (directive == L"element")
            return parseElement(fields);
        if (directive == L"set")
            return parseSet(fields);
        fail(L"unknown directive " + Utils::quotedValue(directive) +
             L" (expected namespace, element, set or attribute)");
    }

    void expectFields(const std::vector<std::wstring>& fields, std::size_t least, std::size_t most,
                      const wchar_t* form) const {
        if (fields.size() < least || fields.size() > most)
            fail(L"expected " + Utils::quotedValue(std::wstring(form)));
    }

    void parseNamespace(const std::vector<std::wstring>& fields) {
        expectFields(fields, 3, 3, L"namespace <prefix> <namespace URI>");
        if (!isNCName(fields[1]))
            fail(Utils::quotedValue(fields[1]) + L" is not a valid prefix");
        dictionary_.addNamespace(fields[1], fields[2], origin());
    }

    void parseElement(const std::vector<std::wstring>& fields) {
        expectFields(fields, 5, SIZE_MAX,
                     L"element <prefix>:<name> <label> <local tag|dynamic> <type> [Name=Value...]");
        const QualifiedName name = parseQualifiedName(fields[1]);
        const LabelBytes label = parseLabel(fields[2], L"universal label");
        const std::uint16_t localTag = parseLocalTag(fields[3]);
        PropertyMap properties = parseProperties(name, fields, 5);
        const Types::UniversalLabel universalLabel(label);

        Templates::SharedPtr<const MetaElement> element;
        // "Array<UInt8>" gives Array with item type UInt8 and so a MetaCollectionElement; plain
        // "UInt8" gives no item type and so a MetaElement.
        const auto [type, itemType] = parseType(fields[4]);
        if (itemType)
            element = Templates::SharedPtr<const MetaElement>(new MetaCollectionElement(
                universalLabel, type, *itemType, localTag, std::move(properties)));
        else
            element = Templates::SharedPtr<const MetaElement>(
                new MetaElement(universalLabel, type, localTag, std::move(properties)));
        dictionary_.addMetaElement(element, origin());
    }

    void parseSet(const std::vector<std::wstring>& fields) {
        expectFields(fields, 3, SIZE_MAX, L"set <prefix>:<name> <key> [Name=Value...]");
        const QualifiedName name = parseQualifiedName(fields[1]);
        // Only opens the set; closeSet adds it. parseLine has already closed any earlier set, so
        // nothing pending is overwritten.
        openSet_.emplace();
        openSet_->key = KLV::Key(parseLabel(fields[2], L"set key"));
        openSet_->properties = parseProperties(name, fields, 3);
        openSet_->origin = origin();
    }

    void parseAttribute(const std::vector<std::wstring>& fields) {
        if (!openSet_)
            fail(L"attribute line outside a set definition");
        expectFields(fields, 3, 3, L"attribute <prefix>:<name> <required|best-effort|optional>");
        const QualifiedName name = parseQualifiedName(fields[1]);
        const auto element = dictionary_.findMetaElementByName(
            dictionary_.namespaceURI(name.prefix), name.localName);
        if (!element)
            fail(L"unknown element " + fields[1]);
        if (!openSet_->labels.insert(versionless(element->universalLabel().bytes())).second)
            fail(L"element " + fields[1] + L" is listed twice in this set");
        // Taken before the append, so the first attribute gets index 0 and the third gets 2. The
        // order of the lines is thus the schema order.
        const auto position = static_cast<std::uint32_t>(openSet_->attributes.size());
        openSet_->attributes.emplace_back(
            new MetaAttribute(element, parseRequiredStatus(fields[2]), position));
    }

    void closeSet() {
        if (!openSet_)
            return;
        OpenSet set = std::move(*openSet_);
        // Moving from an optional leaves it holding a moved-from value. Without the reset the next
        // closeSet would add a second, emptied set.
        openSet_.reset();
        dictionary_.addMetaMetadataSet(
            Templates::SharedPtr<const MetaMetadataSet>(
                new MetaMetadataSet(set.key, std::move(set.properties), std::move(set.attributes))),
            set.origin);
    }

    // Splits at the first colon; in "a:b:c" the local name becomes "b:c", which is no NCName and
    // is rejected.
    QualifiedName parseQualifiedName(const std::wstring& text) const {
        const std::size_t colon = text.find(L':');
        if (colon != std::wstring::npos) {
            QualifiedName name{text.substr(0, colon), text.substr(colon + 1)};
            if (isNCName(name.prefix) && isNCName(name.localName)) {
                // An empty namespace is how the dictionary reports an unbound prefix.
                if (dictionary_.namespaceURI(name.prefix).empty())
                    fail(L"undeclared prefix " + Utils::quotedValue(name.prefix) + L" in " + text);
                return name;
            }
        }
        fail(Utils::quotedValue(text) + L" is not a qualified name <prefix>:<name>");
    }

    LabelBytes parseLabel(const std::wstring& text, const wchar_t* what) const {
        LabelBytes bytes{};
        try {
            Types::textToBytes(text, Types::DottedHexadecimal, what, bytes.data(), bytes.size());
        } catch (const Exceptions::InvalidFormat& error) {
            // Raised again through fail so that the message carries the source and line.
            fail(error.message());
        }
        return bytes;
    }

    std::uint16_t parseLocalTag(const std::wstring& text) const {
        // 0 stands for "no static tag" in MetaElement, which is why the digits 0000 are refused
        // below.
        if (text == L"dynamic")
            return 0;
        unsigned int value = 0;
        for (const wchar_t c : text) {
            const int digit = Types::hexadecimalDigitValue(c);
            // The length test inside the loop rejects a wrong length at the first character, so at
            // most four digits are summed: "3c0a" runs through 3, 60, 960 and 15370.
            if (digit < 0 || text.size() != 4)
                fail(Utils::quotedValue(text) +
                     L" is not a local tag (4 hexadecimal digits or 'dynamic')");
            value = value * 16 + static_cast<unsigned int>(digit);
        }
        if (value == 0 || value >= 0x8000)
            fail(L"static local tag " + text + L" is outside 0001-7fff");
        return static_cast<std::uint16_t>(value);
    }

    // The type and, for "Array<T>" or "Batch<T>", the item type.
    std::pair<Identifier, std::optional<Identifier>> parseType(const std::wstring& text) const {
        const std::size_t open = text.find(L'<');
        if (open == std::wstring::npos) {
            const auto type = namedType(text, text);
            if (type == Types::Identifiers::Array || type == Types::Identifiers::Batch)
                fail(L"collection type " + Utils::quotedValue(text) +
                     L" needs an item type, e.g. Array<UInt8>");
            return {type, std::nullopt};
        }
        if (text.back() != L'>')
            fail(Utils::quotedValue(text) +
                 L" is not a type (expected a name, Array<T> or Batch<T>)");
        const Identifier collection = namedType(text.substr(0, open), text);
        // For "Array<UInt8>" the bracket is at 5 and the size is 12, so 5 characters from position
        // 6 are taken. The closing '>' checked above guarantees that the subtraction cannot wrap.
        const Identifier item = namedType(text.substr(open + 1, text.size() - open - 2), text);
        if (collection != Types::Identifiers::Array && collection != Types::Identifiers::Batch)
            fail(Utils::quotedValue(text) + L": only Array and Batch take an item type");
        // Catches an item that is a bare collection name, as in "Array<Batch>".
        if (item == Types::Identifiers::Array || item == Types::Identifiers::Batch)
            fail(Utils::quotedValue(text) + L": items cannot be collections");
        return {collection, item};
    }

    // `name` is the part looked up, `text` the whole field, quoted so that the message shows the
    // context.
    Identifier namedType(const std::wstring& name, const std::wstring& text) const {
        const auto type = dataTypeFromName(name);
        if (!type)
            fail(L"unknown type " + Utils::quotedValue(name) + L" in " + Utils::quotedValue(text));
        return *type;
    }

    RequiredStatus parseRequiredStatus(const std::wstring& text) const {
        if (text == L"required")
            return Required;
        if (text == L"best-effort")
            return BestEffort;
        if (text == L"optional")
            return Optional;
        fail(Utils::quotedValue(text) +
             L" is not a requirement (required, best-effort or optional)");
    }

    // The XML names of `name` and the Name=Value fields from `first` on.
    PropertyMap parseProperties(const QualifiedName& name, const std::vector<std::wstring>& fields,
                                std::size_t first) const {
        // The XML names go in first, so the emplace below also refuses a field such as
        // "XMLTagName=x" that would replace one.
        PropertyMap::Map properties{
            {PropertyNames::XMLTagName, name.localName},
            {PropertyNames::XMLDefaultPrefix, name.prefix},
            {PropertyNames::XMLNamespaceURI, dictionary_.namespaceURI(name.prefix)},
        };
        for (std::size_t index = first; index < fields.size(); ++index) {
            const std::wstring& field = fields[index];
            const std::size_t equals = field.find(L'=');
            // Only the first '=' separates, so "A=b=c" gives A the value "b=c". An empty value is
            // refused, since look-ups return an empty text for an absent property.
            if (equals == std::wstring::npos || equals + 1 == field.size() ||
                !isNCName(field.substr(0, equals)))
                fail(Utils::quotedValue(field) + L" is not a property Name=Value");
            const std::wstring propertyName = field.substr(0, equals);
            if (propertyName == PropertyNames::SchemaIndex)
                fail(L"property " + propertyName + L" is given by the attribute order");
            if (!properties.emplace(propertyName, field.substr(equals + 1)).second)
                fail(L"property " + propertyName + L" is given twice or comes from the name");
        }
        return PropertyMap(std::move(properties));
    }

    std::wstring sourceName_;
    // Both read for look-ups and changed by each definition; it must outlive the parser.
    Dictionary& dictionary_;
    std::size_t lineNumber_ = 0;
    // Holds a value from a set line until closeSet takes it.
    std::optional<OpenSet> openSet_;
};

} // namespace

void parseDictionaryText(std::string_view text, const std::wstring& sourceName,
                         Dictionary& dictionary) {
    // Each call uses a fresh parser, so line numbers start at 1 and a set cannot continue from one
    // text into another.
    Parser(sourceName, dictionary).parse(text);
}

} // namespace Tessel::MetaMetadata
