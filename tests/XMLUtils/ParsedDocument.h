#pragma once

// Small helpers of the XMLUtils tests: documents parsed through the library's loader.

#include "XMLUtils/DocumentLoader.h"

#include <string_view>

namespace Tessel::XMLUtils {

struct ParsedDocument {
    ParserPtr parser;
    xercesc::DOMDocument* document;
};

inline ParsedDocument parseBytes(std::string_view bytes) {
    ParserPtr parser = createParser();
    xercesc::DOMDocument* document = loadDocumentFromBuffer(bytes.data(), bytes.size(), *parser);
    return {std::move(parser), document};
}

} // namespace Tessel::XMLUtils
