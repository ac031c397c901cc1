/*
 * Turns the Xerces exception being handled into an Error at a given place, and leaves other
 * exceptions to rethrowAsError.
 */
#include "Tessel/Utils.h"
#include "XMLBuilder/APIFailure.h"
#include "XMLUtils/UnicodeString.h"

#include <xercesc/dom/DOMException.hpp>
#include <xercesc/util/XMLException.hpp>

namespace Tessel::API {

namespace {

std::string diagnostic(const XMLCh* message) {
    return Utils::wstringToString(XMLUtils::diagnosticText(message));
}

} // namespace

// Call this only while an exception is being handled: the bare throw below ends the program when
// there is none.
[[noreturn]] void rethrowXMLAsError(const Place& place) {
    try {
        throw;
    } catch (const xercesc::DOMException& error) {
        throw Error("the XML document cannot hold this: " + diagnostic(error.getMessage()), place);
    } catch (const xercesc::XMLException& error) {
        throw Error(diagnostic(error.getMessage()), place);
    } catch (...) {
        rethrowAsError(place);
    }
}

} // namespace Tessel::API
