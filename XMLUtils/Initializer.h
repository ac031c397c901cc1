#pragma once

// The process-wide set-up of Xerces-C.

#include <xercesc/dom/DOMImplementationLS.hpp>

namespace Tessel::XMLUtils {

// Initialises Xerces-C on the first call of instance() (safely from any number of
// threads) and terminates it when the process exits. Every entry point that touches
// the DOM calls instance() first; later calls are cheap.
class Initializer {
public:
    // The initialiser. Throws xercesc::XMLException when Xerces-C cannot initialise,
    // std::bad_alloc when its static data cannot be set up (for want of memory),
    // std::runtime_error "the XML library cannot start: <reason>" for another failure
    // of its set-up, and Exceptions::Assertion when it offers no "LS" DOM
    // implementation; a later call then tries again.
    static Initializer& instance();

    // The "LS" DOM implementation, from which the reader creates its parsers.
    xercesc::DOMImplementationLS& domImplementation() const noexcept { return domImplementation_; }

    Initializer(const Initializer&) = delete;
    Initializer& operator=(const Initializer&) = delete;

private:
    Initializer();
    ~Initializer();

    // Xerces-C is initialised first and terminated last, around every other member.
    struct Platform {
        Platform();
        ~Platform();
    };

    Platform platform_;
    xercesc::DOMImplementationLS& domImplementation_;
};

} // namespace Tessel::XMLUtils
