/*
 * Configures a SAX2 reader in its constructor and registers one handler for content, errors and
 * lexical events. The handler is held by pointer, so it must outlive every parse.
 */
#include "XMLUtils/UntrustedSAX2Reader.h"

#include <xercesc/util/XMLUni.hpp>

#include <utility>

namespace Tessel::XMLUtils {

UntrustedSAX2Reader::UntrustedSAX2Reader(xercesc::DefaultHandler& handler, bool namespaces,
                                         std::function<void()> refuseDoctype)
    : refuseDoctype_(std::move(refuseDoctype)) {
    setFeature(xercesc::XMLUni::fgSAX2CoreNameSpaces, namespaces);
    setFeature(xercesc::XMLUni::fgSAX2CoreNameSpacePrefixes, false);
    setFeature(xercesc::XMLUni::fgSAX2CoreValidation, false);
    setFeature(xercesc::XMLUni::fgXercesSchema, false);
    setFeature(xercesc::XMLUni::fgXercesLoadSchema, false);
    setFeature(xercesc::XMLUni::fgXercesLoadExternalDTD, false);
    // Without this, Xerces-C would itself open external entities that no resolver supplies.
    setFeature(xercesc::XMLUni::fgXercesDisableDefaultEntityResolution, true);
    setContentHandler(&handler);
    setErrorHandler(&handler);
    setLexicalHandler(&handler);
}

// The base version is not called, so the parse must end through the callback's exception.
void UntrustedSAX2Reader::doctypeDecl(const xercesc::DTDElementDecl&, const XMLCh* const,
                                      const XMLCh* const, const bool, const bool) {
    refuseDoctype_();
}

} // namespace Tessel::XMLUtils
