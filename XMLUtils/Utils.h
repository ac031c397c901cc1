#pragma once

// Turns the exceptions of Xerces-C into the core library's ParseError, with messages
// that name the exception's class and carry its text.

#include "Tessel/Exceptions.h"
#include "Tessel/Utils.h"
#include "XMLUtils/UnicodeString.h"

#include <xercesc/dom/DOMException.hpp>

#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <string>
#include <typeinfo>

namespace Tessel::XMLUtils {

// The readable (demangled) name of the type E, such as "xercesc_3_2::XMLException".
template <typename E>
std::string typeNameOf() {
    const char* mangled = typeid(E).name();
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(mangled);
}

// "<name of E>: <the exception's message>", for the Xerces-C exceptions that carry
// their text in getMessage() (XMLException and its subclasses, SAXException and its
// subclasses). E is the class the exception was caught as, not its dynamic class.
// Does not throw, except std::bad_alloc.
template <typename E>
std::wstring getMessageForException(const E& exception) {
    return Utils::stringToWstring(typeNameOf<E>()) + L": " + diagnosticText(exception.getMessage());
}

// Throws Exceptions::ParseError with getMessageForException(exception).
template <typename E>
[[noreturn]] void rethrowException(const E& exception) {
    TESSEL_THROW(Exceptions::ParseError, getMessageForException(exception));
}

// Throws Exceptions::ParseError with "DOMException:: <message>(<code>)", the code in
// decimal. Also serves DOMXPathException, caught as DOMException.
template <>
[[noreturn]] inline void rethrowException(const xercesc::DOMException& exception) {
    TESSEL_THROW(Exceptions::ParseError, L"DOMException:"
                                             << L": " << diagnosticText(exception.msg) << L"("
                                             << static_cast<int>(exception.code) << L")");
}

} // namespace Tessel::XMLUtils
