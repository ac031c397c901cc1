/*
 * Builds the state shared by the exception family once, at construction, so that what() only
 * returns a stored string and cannot fail.
 */
#include "Tessel/Exceptions.h"

#include "Tessel/Utils.h"

namespace Tessel::Exceptions {

namespace {

std::string withoutExtension(const char* file) {
    std::string text = file != nullptr ? file : "";
    const auto slash = text.find_last_of('/');
    const auto dot = text.find_last_of('.');
    // A dot counts only after the last slash: "a.b/Reader.cpp" becomes "a.b/Reader", while
    // "a.b/Reader" stays whole.
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        text.erase(dot);
    return text;
}

// what() must not throw: a message that is not valid UTF-32 is shown escaped.
std::string toNarrowForWhat(const std::wstring& message) {
    try {
        return Utils::wstringToString(message);
    } catch (...) {
        std::string escaped;
        for (wchar_t c : message)
            escaped += (c >= 0x20 && c < 0x7f) ? static_cast<char>(c) : '?';
        return escaped;
    }
}

} // namespace

BaseException::BaseException(std::wstring message, const char* file, int line)
    : message_(std::move(message)), narrowMessage_(toNarrowForWhat(message_)),
      file_(withoutExtension(file)), line_(line) {}

const char* BaseException::what() const noexcept { return narrowMessage_.c_str(); }

} // namespace Tessel::Exceptions
