#pragma once

// Serialisation of DOM trees into UTF-16 text or onto a byte stream.

#include "XMLUtils/EncodingType.h"

#include <xercesc/dom/DOMNode.hpp>

#include <ostream>
#include <string>

namespace Tessel::XMLUtils {

struct SerializationOptions {
    // Line breaks and indentation between elements ("pretty print").
    bool indent = false;
};

// Replaces `output` with the serialised form of `node` (a document, or any node and
// its subtree) as UTF-16 text. For a document the text begins with an XML
// declaration that names `encoding`, so storing the text in that encoding
// (encodeDocumentText) gives a consistent file. Throws Exceptions::InvalidFormat with
// "cannot serialise the XML tree: <the serialiser's reason>" when it cannot write the
// tree (for example a text holding an unpaired surrogate); `output` is then unchanged.
void domToBuffer(const xercesc::DOMNode& node, std::u16string& output, EncodingType encoding,
                 const SerializationOptions& options = {});

// Writes the serialised form of `node` to `output` as it is produced, never holding the
// whole text: the bytes that encodeDocumentText gives for domToBuffer's text (UTF-8;
// or UTF-16 in the machine's byte order behind a byte-order mark). Throws
// Exceptions::InvalidFormat "cannot serialise the XML tree: <reason>" as domToBuffer
// does, and with the reason "the output stream failed" when `output` fails; part of
// the document may have been written then.
void domToStream(const xercesc::DOMNode& node, std::ostream& output, EncodingType encoding,
                 const SerializationOptions& options = {});

} // namespace Tessel::XMLUtils
