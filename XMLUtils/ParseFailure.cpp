/*
 * Turns a reported DOM error into a stored ParseFailure and, on request, into an exception.
 * handleError copies the texts, so the record can be read after the parser or serialiser has
 * returned.
 */
#include "XMLUtils/ParseFailure.h"

#include "Tessel/Exceptions.h"
#include "XMLUtils/UnicodeString.h"

#include <xercesc/dom/DOMError.hpp>
#include <xercesc/dom/DOMLocator.hpp>

namespace Tessel::XMLUtils {

void throwParseFailure(const ParseFailure& failure) {
    TESSEL_THROW(Exceptions::ParseError,
                 L"XML error in \"" << failure.systemId << L"\" at line " << failure.line
                                    << L", column " << failure.column << L": " << failure.message);
}

bool DOMErrorRecorder::handleError(const xercesc::DOMError& error) {
    if (error.getSeverity() == xercesc::DOMError::DOM_SEVERITY_WARNING)
        return true;
    if (!firstError_) {
        ParseFailure failure;
        failure.message = diagnosticText(error.getMessage());
        // Without a location the system id stays empty, and line and column stay 0.
        if (const xercesc::DOMLocator* location = error.getLocation()) {
            failure.systemId = diagnosticText(location->getURI());
            failure.line = location->getLineNumber();
            failure.column = location->getColumnNumber();
        }
        firstError_ = std::move(failure);
    }
    // False asks Xerces-C to stop; a further report would leave the stored one as it is.
    return false;
}

} // namespace Tessel::XMLUtils
