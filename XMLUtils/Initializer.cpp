#include "XMLUtils/Initializer.h"

#include "Tessel/Exceptions.h"

#include <xercesc/dom/DOMImplementation.hpp>
#include <xercesc/dom/DOMImplementationRegistry.hpp>
#include <xercesc/util/PanicHandler.hpp>
#include <xercesc/util/PlatformUtils.hpp>

#include <new>
#include <stdexcept>
#include <string>

namespace Tessel::XMLUtils {

namespace {

xercesc::DOMImplementationLS& findLoadAndSaveImplementation() {
    static const XMLCh loadAndSave[] = u"LS";
    xercesc::DOMImplementation* implementation =
        xercesc::DOMImplementationRegistry::getDOMImplementation(loadAndSave);
    TESSEL_ASSERT(implementation != nullptr);
    return *implementation;
}

// Xerces-C's own handler ends the process when its set-up fails. This one throws
// instead: std::bad_alloc when the set-up of its static data failed, which under a
// tight memory limit it does for want of memory, so that the caller reports it as
// any other lack of memory; std::runtime_error naming the reason otherwise.
class ThrowingPanicHandler : public xercesc::PanicHandler {
public:
    void panic(const PanicReasons reason) override {
        if (reason == Panic_AllStaticInitErr)
            throw std::bad_alloc();
        throw std::runtime_error(std::string("the XML library cannot start: ") +
                                 getPanicReasonString(reason));
    }
};

} // namespace

Initializer::Platform::Platform() {
    static ThrowingPanicHandler panicHandler;
    xercesc::XMLPlatformUtils::Initialize(xercesc::XMLUni::fgXercescDefaultLocale, nullptr,
                                          &panicHandler);
}

Initializer::Platform::~Platform() {
    xercesc::XMLPlatformUtils::Terminate();
}

// platform_ is declared before domImplementation_, so Xerces-C is initialised when the registry is
// asked. If the lookup throws, the destructor of platform_ terminates Xerces-C again.
Initializer::Initializer() : domImplementation_(findLoadAndSaveImplementation()) {
}

Initializer::~Initializer() = default;

Initializer& Initializer::instance() {
    static Initializer initializer;
    return initializer;
}

} // namespace Tessel::XMLUtils
