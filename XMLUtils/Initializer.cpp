/*
 * Brings Xerces-C up once per process and keeps the DOM implementation from which parsers and
 * serialisers are created.
 */
#include "XMLUtils/Initializer.h"

#include "Tessel/Exceptions.h"

#include <xercesc/dom/DOMImplementation.hpp>
#include <xercesc/dom/DOMImplementationRegistry.hpp>
#include <xercesc/util/PlatformUtils.hpp>

namespace Tessel::XMLUtils {

namespace {

xercesc::DOMImplementationLS& findLoadAndSaveImplementation() {
    static const XMLCh loadAndSave[] = u"LS";
    xercesc::DOMImplementation* implementation =
        xercesc::DOMImplementationRegistry::getDOMImplementation(loadAndSave);
    TESSEL_ASSERT(implementation != nullptr);
    return *implementation;
}

} // namespace

Initializer::Platform::Platform() {
    xercesc::XMLPlatformUtils::Initialize();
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
