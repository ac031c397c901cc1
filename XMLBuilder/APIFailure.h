#pragma once

// How the API turns what the libraries below it raise into API::Error.

#include "XMLBuilder/API.h"

#include <string>
#include <utility>

namespace Tessel::API {

// Rethrows the exception being handled as Error at `place`: an Error as it is (its
// place completed by `place`), the core library's exceptions and the standard
// library's with their message; any other exception passes unchanged. A message that begins
// with the place's file ("FILE:LINE:COLUMN: what", "FILE:LINE: what", "FILE: what")
// gives the line and column and loses that lead; "at line L, column C" inside one gives them too.
// std::bad_alloc passes unchanged. Call only inside a catch handler.
[[noreturn]] void rethrowAsError(const Place& place);

// As rethrowAsError, Xerces-C's DOM and XML exceptions also turned into Error with
// their message. Kept apart so that what only works on the model does not need
// Xerces-C.
[[noreturn]] void rethrowXMLAsError(const Place& place);

// Runs `work`, turning its failures into Error at `place`.
template <typename Work>
auto atPlace(const Place& place, Work&& work) -> decltype(work()) {
    try {
        return std::forward<Work>(work)();
    } catch (...) {
        rethrowAsError(place);
    }
}

// Runs `work`, which may use Xerces-C, turning its failures into Error at `place`.
template <typename Work>
auto atXMLPlace(const Place& place, Work&& work) -> decltype(work()) {
    try {
        return std::forward<Work>(work)();
    } catch (...) {
        rethrowXMLAsError(place);
    }
}

// The place of a file (or of "<bytes>", "<stream>") alone.
inline Place fileCalled(std::string name) {
    Place place;
    place.file = std::move(name);
    return place;
}

} // namespace Tessel::API
