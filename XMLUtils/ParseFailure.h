#pragma once

// The first error a parser or serialiser reports, kept until its call has returned
// (Xerces-C swallows what an error handler throws) and then raised.

#include <xercesc/dom/DOMErrorHandler.hpp>
#include <xercesc/util/XercesDefs.hpp>

#include <optional>
#include <string>

namespace Tessel::XMLUtils {

struct ParseFailure {
    std::wstring message;
    std::wstring systemId;
    XMLFileLoc line = 0;
    XMLFileLoc column = 0;
};

// Throws Exceptions::ParseError with the message
// "XML error in "<system id>" at line <line>, column <column>: <message>".
[[noreturn]] void throwParseFailure(const ParseFailure& failure);

// A DOM error handler that keeps the first error (or fatal error) and stops the
// operation there; warnings are ignored.
class DOMErrorRecorder : public xercesc::DOMErrorHandler {
public:
    bool handleError(const xercesc::DOMError& error) override;

    const std::optional<ParseFailure>& firstError() const noexcept { return firstError_; }

private:
    std::optional<ParseFailure> firstError_;
};

} // namespace Tessel::XMLUtils
