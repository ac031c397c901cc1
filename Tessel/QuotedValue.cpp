/*
 * Turns untrusted text into printable text by decoding it one code point at a time and replacing
 * those that could break a line or drive a terminal. The UTF-8 functions share one decoder, whose
 * length of 0 marks an invalid byte; the callers then step over that single byte, so their loops
 * always advance. Quoting also doubles backslashes and cuts long values, while oneLine does
 * neither.
 */
#include "Tessel/QuotedValue.h"

#include "Tessel/Utils.h"

#include <cstdio>

namespace Tessel::Utils {

namespace {

bool needsEscape(char32_t c) noexcept {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029 ||
           (c >= firstHighSurrogate && c <= lastSurrogate) || c > lastCodePoint;
}

// Appends the escaped form of `c` as ASCII to `out` (std::string or std::wstring).
template <typename Text>
void appendEscaped(Text& out, char32_t c) {
    const char* simple = c == '\n' ? "\\n" : c == '\r' ? "\\r" : c == '\t' ? "\\t" : nullptr;
    char buffer[16];
    if (simple == nullptr) {
        std::snprintf(buffer, sizeof buffer, "\\u{%04X}", static_cast<unsigned>(c));
        simple = buffer;
    }
    for (const char* p = simple; *p != '\0'; ++p)
        out.push_back(static_cast<typename Text::value_type>(*p));
}

template <typename Text>
void appendLength(Text& out, std::size_t characters) {
    // The tail brings its own closing quote, so callers add one only when nothing was cut.
    const std::string tail = "...' (" + std::to_string(characters) + " characters)";
    out.append(tail.begin(), tail.end());
}

// The code point of the UTF-8 sequence at `text[position]` and its length in bytes;
// a length of 0 for a byte that starts no valid sequence.
std::pair<char32_t, std::size_t> decodeUtf8(std::string_view text, std::size_t position) {
    const auto lead = static_cast<unsigned char>(text[position]);
    if (lead < 0x80)
        return {lead, 1};
    // Leads 0x80 to 0xC1 are continuation bytes or could only start overlong forms, hence the
    // bound 0xC2.
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    if (length == 0 || lead > 0xF4 || position + length > text.size())
        return {0, 0};
    // Keeps the payload bits of the lead: for E2 82 AC the length is 3, the mask 0x0F and the
    // result 0x20AC.
    char32_t c = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[position + i]);
        if ((next & 0xC0) != 0x80)
            return {0, 0};
        c = (c << 6) | (next & 0x3F);
    }
    // Refuses overlong forms, which spell a code point in more bytes than it needs: E0 80 80
    // decodes to 0, below 0x800.
    const char32_t smallest = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
    if (c < smallest || c > lastCodePoint || (c >= firstHighSurrogate && c <= lastSurrogate))
        return {0, 0};
    return {c, length};
}

// The UTF-8 text escaped; at most `limit` characters of it, counting how many it holds.
std::string escapeUtf8(std::string_view text, std::size_t limit, std::size_t& characters) {
    std::string out;
    characters = 0;
    // Runs to the end of the text even past the limit, because the caller reports the full count.
    // An invalid byte counts as one character.
    for (std::size_t position = 0; position < text.size(); ++characters) {
        const auto [c, length] = decodeUtf8(text, position);
        if (characters < limit) {
            if (length == 0) {
                char buffer[8];
                std::snprintf(buffer, sizeof buffer, "\\x%02X",
                              static_cast<unsigned>(static_cast<unsigned char>(text[position])));
                out += buffer;
            } else if (c == '\\') {
                out += "\\\\";
            } else if (needsEscape(c)) {
                appendEscaped(out, c);
            } else {
                out.append(text.substr(position, length));
            }
        }
        position += length == 0 ? 1 : length;
    }
    return out;
}

} // namespace

std::wstring quotedValue(std::wstring_view value) {
    std::wstring out = L"'";
    // Length and cut are measured in wchar_t elements here, in decoded characters in the UTF-8
    // overload.
    const std::size_t shown = std::min(value.size(), longestQuotedValue);
    for (std::size_t i = 0; i < shown; ++i) {
        const auto c = static_cast<char32_t>(value[i]);
        if (c == '\\')
            out += L"\\\\";
        else if (needsEscape(c))
            appendEscaped(out, c);
        else
            out.push_back(value[i]);
    }
    if (value.size() > longestQuotedValue)
        appendLength(out, value.size());
    else
        out.push_back(L'\'');
    return out;
}

std::string quotedValue(std::string_view utf8) {
    std::size_t characters = 0;
    std::string out = "'" + escapeUtf8(utf8, longestQuotedValue, characters);
    if (characters > longestQuotedValue)
        appendLength(out, characters);
    else
        out.push_back('\'');
    return out;
}

std::string oneLine(std::string_view message) {
    std::string out;
    out.reserve(message.size());
    for (std::size_t position = 0; position < message.size();) {
        const auto [c, length] = decodeUtf8(message, position);
        // Backslashes stay single, so escapes already made by quotedValue are not escaped again.
        // Invalid bytes are copied unchanged.
        if (length != 0 && needsEscape(c))
            appendEscaped(out, c);
        else
            out.append(message.substr(position, length == 0 ? 1 : length));
        position += length == 0 ? 1 : length;
    }
    return out;
}

} // namespace Tessel::Utils
