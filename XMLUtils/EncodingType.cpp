/*
 * Gives a serialised document its encoding name, its bytes and its final line end, in UTF-8 or in
 * UTF-16 of the machine's byte order.
 */
#include "XMLUtils/EncodingType.h"

#include "Tessel/Utils.h"
#include "XMLUtils/UnicodeString.h"

#include <ostream>

namespace Tessel::XMLUtils {

const XMLCh* encodingName(EncodingType encoding) noexcept {
    static const XMLCh utf8[] = u"UTF-8";
    static const XMLCh utf16[] = u"UTF-16";
    return encoding == EncodingType::UTF8 ? utf8 : utf16;
}

std::string encodeDocumentText(std::u16string_view text, EncodingType encoding) {
    // Runs for UTF-16 too, although that branch copies the original units: the conversion is what
    // refuses an unpaired surrogate.
    const std::wstring codePoints = utf16ToUtf32(text);
    if (encoding == EncodingType::UTF8)
        return Utils::wstringToString(codePoints);
    constexpr char16_t byteOrderMark = 0xfeff;
    // On a little-endian machine the text "a" becomes FF FE 61 00.
    std::string bytes(reinterpret_cast<const char*>(&byteOrderMark), sizeof byteOrderMark);
    bytes.append(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(char16_t));
    return bytes;
}

void writeLineEnd(std::ostream& stream, EncodingType encoding) {
    if (encoding == EncodingType::UTF16) {
        // Two bytes in the machine's order, without a second byte-order mark.
        constexpr char16_t lineEnd = u'\n';
        stream.write(reinterpret_cast<const char*>(&lineEnd), sizeof lineEnd);
    } else {
        stream.put('\n');
    }
}

} // namespace Tessel::XMLUtils
