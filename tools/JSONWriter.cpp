/*
 * Builds JSON text by appending to one string, with a stack of flags, one per open container, that
 * decides where commas go. Values, keys and opening brackets first pass through separate(), while
 * closing brackets do not. The caller must balance begin and end calls and follow each key with
 * one value or container, because the writer does not check the nesting.
 */
#include "tools/JSONWriter.h"

#include <cstdio>

namespace mxfxml {

std::string jsonString(std::string_view text) {
    std::string quoted = "\"";
    for (const char c : text) {
        switch (c) {
        case '"':
            quoted += "\\\"";
            break;
        case '\\':
            quoted += "\\\\";
            break;
        case '\n':
            quoted += "\\n";
            break;
        case '\r':
            quoted += "\\r";
            break;
        case '\t':
            quoted += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned char>(c));
                quoted += escaped;
            } else {
                quoted += c;
            }
        }
    }
    return quoted + "\"";
}

// For [1, 2] the first value finds false on top of the stack and sets it, and the second finds
// true and writes the comma. A value after a key skips this, since key() already marked the item.
void JSONWriter::separate() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (!hasItems_.empty()) {
        if (hasItems_.back())
            text_ += ", ";
        hasItems_.back() = true;
    }
}

JSONWriter& JSONWriter::beginObject() {
    separate();
    text_ += '{';
    hasItems_.push_back(false);
    return *this;
}

JSONWriter& JSONWriter::endObject() {
    text_ += '}';
    // A container must be open here, as pop_back() on an empty vector is undefined.
    hasItems_.pop_back();
    return *this;
}

JSONWriter& JSONWriter::beginArray() {
    separate();
    text_ += '[';
    hasItems_.push_back(false);
    return *this;
}

JSONWriter& JSONWriter::endArray() {
    text_ += ']';
    hasItems_.pop_back();
    return *this;
}

JSONWriter& JSONWriter::key(std::string_view name) {
    separate();
    text_ += jsonString(name);
    text_ += ": ";
    afterKey_ = true;
    return *this;
}

JSONWriter& JSONWriter::value(std::string_view text) {
    separate();
    text_ += jsonString(text);
    return *this;
}

JSONWriter& JSONWriter::value(std::int64_t number) {
    separate();
    text_ += std::to_string(number);
    return *this;
}

JSONWriter& JSONWriter::value(std::uint64_t number) {
    separate();
    text_ += std::to_string(number);
    return *this;
}

JSONWriter& JSONWriter::boolean(bool truth) {
    separate();
    text_ += truth ? "true" : "false";
    return *this;
}

JSONWriter& JSONWriter::null() {
    separate();
    text_ += "null";
    return *this;
}

} // namespace mxfxml
