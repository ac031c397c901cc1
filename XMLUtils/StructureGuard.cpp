/*
 * Runs a SAX2 scan over an input source and turns what it finds into parse failures, building no
 * tree. The scanner feeds its events to the checker, which keeps the current depth, the locator
 * and the first parser error. Problems leave by two routes: a refusal throws from inside a
 * callback and so ends the scan at that point, while a parser error is recorded and thrown after
 * the parse returns. A refusal therefore wins over an error recorded earlier in the same scan.
 */
#include "XMLUtils/StructureGuard.h"

#include "XMLUtils/Initializer.h"
#include "XMLUtils/ParseFailure.h"
#include "XMLUtils/UnicodeString.h"
#include "XMLUtils/Utils.h"

#include <xercesc/parsers/SAX2XMLReaderImpl.hpp>
#include <xercesc/sax/Locator.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/sax2/Attributes.hpp>
#include <xercesc/sax2/DefaultHandler.hpp>
#include <xercesc/util/XMLUni.hpp>

#include <optional>

namespace Tessel::XMLUtils {

namespace {

class StructureChecker : public xercesc::DefaultHandler {
public:
    explicit StructureChecker(const xercesc::InputSource& source) : source_(source) {}

    // The parser owns the locator and moves it as it reads, so a refusal can ask it for the place
    // of the current event.
    void setDocumentLocator(const xercesc::Locator* const locator) override { locator_ = locator; }

    void startElement(const XMLCh* const, const XMLCh* const, const XMLCh* const,
                      const xercesc::Attributes& attributes) override {
        // Counted before the test, so the document element is 1; an element at depth 256 passes
        // and one at 257 is refused.
        if (++depth_ > maximumElementDepth)
            refuse(L"elements nested deeper than " + std::to_wstring(maximumElementDepth) +
                   L" levels");
        if (attributes.getLength() > maximumAttributesPerElement)
            refuse(L"an element with " + std::to_wstring(attributes.getLength()) +
                   L" attributes, more than the " + std::to_wstring(maximumAttributesPerElement) +
                   L" accepted");
    }

    void endElement(const XMLCh* const, const XMLCh* const, const XMLCh* const) override {
        // Xerces-C also reports the end of an empty element such as <a/>, so the count stays
        // balanced and siblings do not add up.
        --depth_;
    }

    void error(const xercesc::SAXParseException& exception) override { record(exception); }

    // The inherited handler would throw here; recording instead lets parse return, and
    // checkDocumentStructure then reports the failure with its place.
    void fatalError(const xercesc::SAXParseException& exception) override { record(exception); }

    const std::optional<ParseFailure>& firstError() const { return firstError_; }

    [[noreturn]] void refuseDoctype() const {
        refuse(L"a DOCTYPE declaration; documents with a DOCTYPE are not accepted");
    }

private:
    [[noreturn]] void refuse(const std::wstring& what) const {
        ParseFailure failure;
        failure.message = L"refused " + what;
        failure.systemId = diagnosticText(source_.getSystemId());
        if (locator_ != nullptr) {
            failure.line = locator_->getLineNumber();
            failure.column = locator_->getColumnNumber();
        }
        throwParseFailure(failure);
    }

    void record(const xercesc::SAXParseException& exception) {
        // Later errors are often consequences of the first, so they are dropped.
        if (!firstError_)
            firstError_ = ParseFailure{diagnosticText(exception.getMessage()),
                                       diagnosticText(exception.getSystemId()),
                                       exception.getLineNumber(), exception.getColumnNumber()};
    }

    const xercesc::InputSource& source_;
    const xercesc::Locator* locator_ = nullptr;
    std::size_t depth_ = 0;
    std::optional<ParseFailure> firstError_;
};

// The reader hears of a DOCTYPE as soon as its name and external identifiers are read,
// before its internal subset (entity declarations) is looked at. It passes the event
// on to a lexical handler only when the DOCTYPE has a subset, so the refusal hooks
// the reader's own callback, which it installs once a lexical handler is set.
class StructureScanner : public xercesc::SAX2XMLReaderImpl {
public:
    explicit StructureScanner(StructureChecker& checker) : checker_(checker) {
        // With namespaces off, xmlns declarations arrive as ordinary attributes and count towards
        // the attribute limit.
        setFeature(xercesc::XMLUni::fgSAX2CoreNameSpaces, false);
        setFeature(xercesc::XMLUni::fgSAX2CoreValidation, false);
        setFeature(xercesc::XMLUni::fgXercesSchema, false);
        setFeature(xercesc::XMLUni::fgXercesLoadSchema, false);
        setFeature(xercesc::XMLUni::fgXercesLoadExternalDTD, false);
        setFeature(xercesc::XMLUni::fgXercesDisableDefaultEntityResolution, true);
        setContentHandler(&checker);
        setErrorHandler(&checker);
        setLexicalHandler(&checker);
    }

    void doctypeDecl(const xercesc::DTDElementDecl&, const XMLCh* const, const XMLCh* const,
                     const bool, const bool) override {
        checker_.refuseDoctype();
    }

private:
    StructureChecker& checker_;
};

} // namespace

void checkDocumentStructure(const xercesc::InputSource& source) {
    // Xerces-C must be initialised before the reader below is constructed.
    Initializer::instance();
    // Declared before the scanner, which holds a reference and handler pointers to it, so that it
    // is destroyed after the scanner.
    StructureChecker checker(source);
    StructureScanner scanner(checker);
    try {
        scanner.parse(source);
    } catch (const xercesc::SAXException& exception) {
        rethrowException(exception);
    } catch (const xercesc::XMLException& exception) {
        rethrowException(exception);
    }
    if (checker.firstError())
        throwParseFailure(*checker.firstError());
}

} // namespace Tessel::XMLUtils
