#include "XMLBuilder/APIFailure.h"

#include "Tessel/Exceptions.h"
#include "Tessel/Utils.h"
#include "XMLUtils/UnicodeString.h"

#include <xercesc/dom/DOMException.hpp>
#include <xercesc/util/XMLException.hpp>

#include <exception>
#include <new>
#include <regex>

namespace Tessel::API {

namespace {

// Fills the parts of `place` that `known` leaves empty.
Place completed(Place known, const Place& place) {
    if (known.file.empty())
        known.file = place.file;
    if (!known.line)
        known.line = place.line;
    if (!known.column)
        known.column = place.column;
    if (known.set.empty())
        known.set = place.set;
    if (known.property.empty())
        known.property = place.property;
    return known;
}

// `place` with the line and column a parser's message names ("... at line 3, column
// 14: ..." or "FILE:3:14: ...").
Place withParserPosition(Place place, const std::string& message) {
    static const std::regex atLine("at line ([0-9]+), column ([0-9]+)");
    static const std::regex colonForm("^[^ ]*:([0-9]+):([0-9]+): ");
    std::smatch match;
    if (std::regex_search(message, match, atLine) || std::regex_search(message, match, colonForm)) {
        if (!place.line)
            place.line = std::stoull(match[1].str());
        if (!place.column)
            place.column = std::stoull(match[2].str());
    }
    return place;
}

std::string diagnostic(const XMLCh* message) {
    return Utils::wstringToString(XMLUtils::diagnosticText(message));
}

} // namespace

[[noreturn]] void rethrowAsError(const Place& place) {
    try {
        throw;
    } catch (const Error& error) {
        throw Error(error.reason(), completed(error.place(), place));
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const Exceptions::BaseException& error) {
        throw Error(error.what(), withParserPosition(place, error.what()));
    } catch (const xercesc::DOMException& error) {
        throw Error("the XML document cannot hold this: " + diagnostic(error.getMessage()), place);
    } catch (const xercesc::XMLException& error) {
        throw Error(diagnostic(error.getMessage()), place);
    } catch (const std::exception& error) {
        throw Error(error.what(), place);
    }
}

} // namespace Tessel::API
