#pragma once

// Conversions between the library's wide strings (UTF-32 code points) and the DOM's
// UTF-16 strings (XMLCh). Every conversion is exact: supplementary code points become
// surrogate pairs and back, and nothing is ever replaced silently.

#include <xercesc/util/XercesDefs.hpp>

#include <cstddef>
#include <string>
#include <string_view>

namespace Tessel::XMLUtils {

// UTF-32 to UTF-16. Throws Exceptions::InvalidFormat naming the position (in code
// points) of a surrogate value or of a value above U+10FFFF.
std::u16string utf32ToUtf16(std::wstring_view utf32);

// UTF-16 to UTF-32. Throws Exceptions::InvalidFormat naming the position (in code
// units) of an unpaired surrogate.
std::wstring utf16ToUtf32(std::u16string_view utf16);

// A text held in its UTF-16 form for DOM calls, and in its wide form. Copyable; the
// pointers it hands out stay valid while the object lives.
class UnicodeString {
public:
    // From a null-terminated UTF-8 text; null is taken as empty. Throws
    // Exceptions::InvalidFormat naming the byte offset of a malformed sequence.
    explicit UnicodeString(const char* utf8);

    // From a null-terminated wide text; null is taken as empty. Throws
    // Exceptions::InvalidFormat naming the position of a surrogate value or of a
    // value above U+10FFFF.
    explicit UnicodeString(const wchar_t* utf32);

    // The null-terminated UTF-16 text.
    const XMLCh* utf16() const noexcept { return utf16_.c_str(); }

    // The null-terminated wide text.
    const wchar_t* wchar() const noexcept { return wide_.c_str(); }

    // The length of the UTF-16 text in code units (not bytes), without the
    // terminating null.
    std::size_t utf16Size() const noexcept { return utf16_.size(); }

private:
    std::wstring wide_;
    std::u16string utf16_;
};

// Replaces `target` with the wide form of the null-terminated UTF-16 text `source`;
// a null `source` gives an empty target. Throws Exceptions::InvalidFormat naming the
// position of an unpaired surrogate (the target is then left unchanged).
void utf16ToWstring(const XMLCh* source, std::wstring& target);

// The wide form of the null-terminated UTF-16 text `source` (empty for null). Throws
// as utf16ToWstring.
inline std::wstring xmlStringToString(const XMLCh* source) {
    std::wstring result;
    utf16ToWstring(source, result);
    return result;
}

// The wide form of the null-terminated UTF-16 text `message`, for composing error
// messages only: an unpaired surrogate becomes U+FFFD so that reporting an error
// never fails. Empty for null.
std::wstring diagnosticText(const XMLCh* message);

} // namespace Tessel::XMLUtils
