#include "XMLBuilder/APIFailure.h"

#include "Tessel/Exceptions.h"

#include <exception>
#include <new>
#include <regex>
#include <utility>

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

// The reason and place of a message: "FILE:LINE:COLUMN: what", "FILE:LINE: what" or
// "FILE: what"
// with the place's file gives its line and column and loses its lead; "... at line 3,
// column 14: ..." gives the line and column.
std::pair<std::string, Place> parserPosition(const std::string& message, Place place) {
    static const std::regex atLine("at line ([0-9]+), column ([0-9]+)");
    static const std::regex lead("^([0-9]+)(?::([0-9]+))?: ");
    std::string reason = message;
    const std::string file = place.file + ":";
    if (!place.file.empty() && reason.compare(0, file.size(), file) == 0) {
        reason.erase(0, file.size());
        std::smatch match;
        if (std::regex_search(reason, match, lead)) {
            place.line = std::stoull(match[1].str());
            if (match[2].matched)
                place.column = std::stoull(match[2].str());
            reason.erase(0, match.length(0));
        } else if (reason.compare(0, 1, " ") == 0) {
            reason.erase(0, 1);
        }
        return {reason, place};
    }
    std::smatch match;
    if (std::regex_search(message, match, atLine)) {
        place.line = std::stoull(match[1].str());
        place.column = std::stoull(match[2].str());
    }
    return {reason, place};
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
        auto [reason, located] = parserPosition(error.what(), place);
        throw Error(std::move(reason), std::move(located));
    } catch (const std::exception& error) {
        auto [reason, located] = parserPosition(error.what(), place);
        throw Error(std::move(reason), std::move(located));
    }
}

} // namespace Tessel::API
