#include "Tessel/Types/TextFault.h"

#include "Tessel/Exceptions.h"
#include "Tessel/Types/Collection.h"
#include "Tessel/Types/ISO7String.h"
#include "Tessel/Types/UTF16.h"
#include "Tessel/Types/UTF16String.h"
#include "Tessel/Utils.h"

#include <algorithm>
#include <cstdint>
#include <iomanip>
#include <sstream>
#include <string_view>

namespace Tessel::Types {

namespace {

bool isTextCharacter(char32_t c) noexcept {
    if (c < 0x20)
        return c == U'\t' || c == U'\n' || c == U'\r';
    if (c >= Utils::firstHighSurrogate && c <= Utils::lastSurrogate)
        return false;
    return c != 0xFFFE && c != 0xFFFF && c <= Utils::lastCodePoint;
}

std::optional<std::wstring> characterFault(std::wstring_view text) {
    const std::size_t end = std::min(text.find(L'\0'), text.size());
    for (std::size_t i = 0; i < end; ++i) {
        const auto c = static_cast<char32_t>(text[i]);
        if (!isTextCharacter(c)) {
            std::wostringstream fault;
            fault << L"character U+" << std::hex << std::uppercase << std::setw(4)
                  << std::setfill(L'0') << static_cast<std::uint32_t>(c) << std::dec
                  << L" at position " << i << L" cannot stand in a text";
            return fault.str();
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<std::wstring> textFault(const SimpleDataType& value) {
    // Told apart by identifier, not by casts: most values hold no text, and failed casts
    // cost a walk of the class hierarchy for every value read.
    switch (value.identifier()) {
    case Identifiers::UTF16String:
        return characterFault(static_cast<const UTF16String&>(value).value());
    case Identifiers::UTF16:
        return characterFault(std::wstring(1, static_cast<const UTF16&>(value).value()));
    case Identifiers::ISO7String: {
        const std::string& bytes = static_cast<const ISO7String&>(value).value();
        try {
            return characterFault(Utils::stringToWstring(bytes.substr(0, bytes.find('\0'))));
        } catch (const Exceptions::InvalidFormat& error) {
            return error.message();
        }
    }
    case Identifiers::Array:
    case Identifiers::Batch: {
        const auto& collection = static_cast<const Collection&>(value);
        for (std::size_t i = 0; i < collection.size(); ++i)
            if (auto fault = textFault(collection.at(i)))
                return L"item " + std::to_wstring(i) + L": " + *fault;
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

} // namespace Tessel::Types
