#pragma once

// A small writer of JSON text for the tools' --json output: objects, arrays, strings
// (escaped as RFC 8259 requires, UTF-8 passed through), integers, Booleans and null,
// on one line, with ", " and ": " between items.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mxfxml {

class JSONWriter {
public:
    // Containers. Every member of an object is written as key(...) then one value or
    // container.
    JSONWriter& beginObject();
    JSONWriter& endObject();
    JSONWriter& beginArray();
    JSONWriter& endArray();
    JSONWriter& key(std::string_view name);

    JSONWriter& value(std::string_view text);
    JSONWriter& value(const char* text) { return value(std::string_view(text)); }
    JSONWriter& value(std::int64_t number);
    JSONWriter& value(std::uint64_t number);
    JSONWriter& value(int number) { return value(static_cast<std::int64_t>(number)); }
    JSONWriter& boolean(bool truth);
    JSONWriter& null();
    // The value, or null when empty.
    template <typename T>
    JSONWriter& value(const std::optional<T>& maybe) {
        return maybe ? value(*maybe) : null();
    }

    // The text written so far.
    const std::string& text() const noexcept { return text_; }

private:
    void separate();

    std::string text_;
    // Per open container: whether an item was written in it yet.
    std::vector<bool> hasItems_;
    bool afterKey_ = false;
};

// `text` as a JSON string literal: quotes, backslash and control characters escaped.
std::string jsonString(std::string_view text);

} // namespace mxfxml
