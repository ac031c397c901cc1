/*
 * Runs one SAX parse whose handler keeps only a depth counter and the first reported error, so no
 * tree is built. Limits and a DOCTYPE are refused by throwing out of the callback, which ends the
 * scan there; errors the parser reports are recorded instead and thrown once the parse has
 * returned.
 */
#include "XMLUtils/StructureGuard.h"

#include "XMLUtils/Initializer.h"
#include "XMLUtils/ParseFailure.h"
#include "XMLUtils/UnicodeString.h"
#include "XMLUtils/UntrustedSAX2Reader.h"
#include "XMLUtils/Utils.h"

#include <xercesc/sax/Locator.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/sax2/Attributes.hpp>
#include <xercesc/sax2/DefaultHandler.hpp>

#include <optional>

namespace Tessel::XMLUtils {

namespace {

class StructureChecker : public xercesc::DefaultHandler {
public:
    explicit StructureChecker(const xercesc::InputSource& source) : source_(source) {}

    void setDocumentLocator(const xercesc::Locator* const locator) override { locator_ = locator; }

    void startElement(const XMLCh* const, const XMLCh* const, const XMLCh* const,
                      const xercesc::Attributes& attributes) override {
        // Counts before comparing, so the document element is depth 1: with a limit of 256, the
        // 256th level passes and the 257th is refused.
        if (++depth_ > maximumElementDepth)
            refuse(L"elements nested deeper than " + std::to_wstring(maximumElementDepth) +
                   L" levels");
        // With namespaces off, xmlns declarations are counted like other attributes; 1024 pass,
        // 1025 are refused.
        if (attributes.getLength() > maximumAttributesPerElement)
            refuse(L"an element with " + std::to_wstring(attributes.getLength()) +
                   L" attributes, more than the " + std::to_wstring(maximumAttributesPerElement) +
                   L" accepted");
    }

    void endElement(const XMLCh* const, const XMLCh* const, const XMLCh* const) override {
        --depth_;
    }

    void error(const xercesc::SAXParseException& exception) override { record(exception); }

    // Replaces the DefaultHandler version, which throws, so that the failure reaches
    // checkDocumentStructure through firstError().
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
        // The locator stays null until the parser supplies one; without it the failure keeps its
        // default line and column.
        if (locator_ != nullptr) {
            failure.line = locator_->getLineNumber();
            failure.column = locator_->getColumnNumber();
        }
        throwParseFailure(failure);
    }

    void record(const xercesc::SAXParseException& exception) {
        // Later errors are dropped, since they may merely follow from the first.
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

} // namespace

void checkDocumentStructure(const xercesc::InputSource& source) {
    Initializer::instance();
    StructureChecker checker(source);
    // The callback holds a reference to the checker, which is declared first and so outlives the
    // scanner.
    UntrustedSAX2Reader scanner(checker, false, [&checker] { checker.refuseDoctype(); });
    try {
        scanner.parse(source);
    } catch (const xercesc::SAXException& exception) {
        rethrowException(exception);
    } catch (const xercesc::XMLException& exception) {
        rethrowException(exception);
    }
    // A normal return from parse does not mean well-formed input, because the error callbacks do
    // not throw.
    if (checker.firstError())
        throwParseFailure(*checker.firstError());
}

} // namespace Tessel::XMLUtils
