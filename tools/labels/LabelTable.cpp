/*
 * Looks up universal labels in a text table that is parsed once into a hash map. A label is
 * matched in two steps: its first seven bytes against a fixed prefix, then its last eight, packed
 * into one integer, as the map key. The functions that print a label or name a track kind all go
 * through that one lookup, and fall back to hexadecimal or an empty text when it finds nothing.
 */
#include "tools/labels/LabelTable.h"

#include "Tessel/Exceptions.h"
#include "Tessel/Types/DottedHexadecimal.h"
#include "Tessel/Utils.h"
#include "tools/labels/LabelTableText.h"

#include <array>
#include <cstdint>
#include <unordered_map>

namespace mxfxml {

namespace {

using Tessel::MetaMetadata::LabelBytes;

// Bytes 1 to 7 of every label the table names.
constexpr std::array<std::uint8_t, 7> registerPrefix = {0x06, 0x0e, 0x2b, 0x34, 0x04, 0x01, 0x01};

// The words a "kind" line of the table may carry. A word not listed here makes the whole table
// malformed, so a new kind needs an entry here as well as in the enumeration.
const std::unordered_map<std::string_view, LabelKind> kindWords = {
    {"data-track", LabelKind::DataTrack},
    {"dm-scheme", LabelKind::DMScheme},
    {"dm-track", LabelKind::DMTrack},
    {"essence-container", LabelKind::EssenceContainer},
    {"operational-pattern", LabelKind::OperationalPattern},
    {"picture-coding", LabelKind::PictureCoding},
    {"picture-track", LabelKind::PictureTrack},
    {"sound-coding", LabelKind::SoundCoding},
    {"sound-track", LabelKind::SoundTrack},
    {"timecode-track", LabelKind::TimecodeTrack},
};

// Bytes 9 to 16 of a label, the part the table is keyed by.
std::uint64_t tailOf(const LabelBytes& label) {
    std::uint64_t tail = 0;
    // The first byte taken ends up highest: bytes 01 02 03 04 05 06 07 08 give 0x0102030405060708,
    // the same number parseTail makes from those 16 digits. The two must agree or no lookup
    // succeeds.
    for (std::size_t index = 8; index < 16; ++index)
        tail = tail << 8 | label[index];
    return tail;
}

[[noreturn]] void malformed(std::size_t line, std::string_view text) {
    TESSEL_THROW(Tessel::Exceptions::InvalidFormat,
                 L"data/labels/labels.txt, line "
                     << line << L": not \"kind KIND\" or 16 hexadecimal digits and a name: "
                     << Tessel::Utils::stringToWstring(text));
}

std::uint64_t parseTail(std::string_view digits, std::size_t line, std::string_view text) {
    // Exactly 16 digits fill the 64 bits; with more, the shifts below would push the first ones
    // out.
    if (digits.size() != 16)
        malformed(line, text);
    std::uint64_t tail = 0;
    for (const char digit : digits) {
        const int value = Tessel::Types::hexadecimalDigitValue(static_cast<wchar_t>(digit));
        if (value < 0)
            malformed(line, text);
        tail = tail << 4 | static_cast<std::uint64_t>(value);
    }
    return tail;
}

// Maps label tails to names. The names are views into the text given to the constructor, so that
// text must outlive the table.
class LabelTable {
public:
    explicit LabelTable(std::string_view text) {
        // Holds from one "kind" line to the next and applies to the names between them; a name
        // before the first such line is refused.
        std::optional<LabelKind> kind;
        std::size_t lineNumber = 0;
        while (!text.empty()) {
            const std::size_t end = text.find('\n');
            const std::string_view line = text.substr(0, end);
            // The last line may lack a newline. Without the npos case, end + 1 would wrap to 0 and
            // the loop would never finish.
            text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
            // Counted before blank lines and comments are skipped, so the number in an error is
            // the true line of the text.
            ++lineNumber;
            if (line.empty() || line.front() == '#')
                continue;
            const std::size_t space = line.find(' ');
            if (space == std::string_view::npos || space + 1 == line.size())
                malformed(lineNumber, line);
            const std::string_view first = line.substr(0, space);
            const std::string_view rest = line.substr(space + 1);
            if (first == "kind") {
                const auto found = kindWords.find(rest);
                if (found == kindWords.end())
                    malformed(lineNumber, line);
                kind = found->second;
            } else if (!kind) {
                malformed(lineNumber, line);
            } else {
                // emplace keeps the entry already present, so when a tail is listed twice the
                // first name stands.
                names_.emplace(parseTail(first, lineNumber, line), LabelName{*kind, rest});
            }
        }
    }

    std::optional<LabelName> find(const LabelBytes& label) const {
        for (std::size_t index = 0; index < registerPrefix.size(); ++index) {
            // Covers indexes 0 to 6; index 7, the version byte, is compared neither here nor in
            // the key, so labels differing only there share a name.
            if (label[index] != registerPrefix[index])
                return std::nullopt;
        }
        const auto found = names_.find(tailOf(label));
        if (found == names_.end())
            return std::nullopt;
        return found->second;
    }

private:
    std::unordered_map<std::uint64_t, LabelName> names_;
};

} // namespace

std::optional<LabelName> findLabelName(const LabelBytes& label) {
    // If the constructor throws, the static stays uninitialised and the next call parses the text
    // again.
    static const LabelTable table(labelTableText());
    return table.find(label);
}

std::string labelHex(const LabelBytes& label) {
    return Tessel::Utils::wstringToString(
        Tessel::Types::bytesToText(label.data(), label.size(), Tessel::Types::DottedHexadecimal));
}

std::string labelText(const LabelBytes& label) {
    const auto name = findLabelName(label);
    return name ? std::string(name->name) + " (" + labelHex(label) + ")" : labelHex(label);
}

std::string_view trackKind(const LabelBytes& label) {
    const auto name = findLabelName(label);
    if (!name)
        return {};
    switch (name->kind) {
    case LabelKind::TimecodeTrack:
        return "timecode";
    case LabelKind::PictureTrack:
        return "picture";
    case LabelKind::SoundTrack:
        return "sound";
    case LabelKind::DataTrack:
        return "data";
    case LabelKind::DMTrack:
        return "descriptive metadata";
    // Labels the table names under another kind, such as an essence container, also come out
    // empty.
    default:
        return {};
    }
}

} // namespace mxfxml
