#pragma once

// The encodings in which serialised documents are written.

#include <xercesc/util/XercesDefs.hpp>

#include <iosfwd>
#include <string>
#include <string_view>

namespace Tessel::XMLUtils {

enum class EncodingType {
    UTF8,
    UTF16,
};

// The name of the encoding as an XML declaration gives it: "UTF-8", "UTF-16".
const XMLCh* encodingName(EncodingType encoding) noexcept;

// The bytes that store `text` in `encoding`, as a file holding a document serialised
// for that encoding should: UTF-8 without byte-order mark; UTF-16 in the machine's
// byte order behind a byte-order mark (which XML requires of UTF-16 documents).
// Throws Exceptions::InvalidFormat naming the position of an unpaired surrogate.
std::string encodeDocumentText(std::u16string_view text, EncodingType encoding);

// Writes one line end ("\n") in `encoding` onto `stream`, as the converter ends the last
// line of a document it writes. A failure shows in the stream's state.
void writeLineEnd(std::ostream& stream, EncodingType encoding);

} // namespace Tessel::XMLUtils
