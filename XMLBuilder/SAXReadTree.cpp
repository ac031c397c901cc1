/*
 * Parses a document with SAX2 and turns its events into a ReadTree, or into one DocumentError that
 * says where and why it failed. The handler checks the depth and attribute limits and feeds the
 * tree builder, whose stack of open elements also supplies the context for parser messages. Limit
 * and DOCTYPE refusals leave the parse as an exception, while parser errors are only recorded and
 * looked at once the parse returns. The tree is taken from the builder only after those checks.
 */
#include "XMLBuilder/ReadContext.h"
#include "XMLBuilder/ReadTreeSources.h"
#include "XMLBuilder/ReaderOptions.h"
#include "XMLUtils/Initializer.h"
#include "XMLUtils/StructureGuard.h"
#include "XMLUtils/UnicodeString.h"
#include "XMLUtils/UntrustedSAX2Reader.h"

#include <xercesc/sax/Locator.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/sax2/Attributes.hpp>
#include <xercesc/sax2/DefaultHandler.hpp>
#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/XMLException.hpp>

#include <limits>
#include <optional>
#include <string_view>

namespace Tessel::XMLBuilder {

namespace {

// A string view must not be built from a null pointer, so null becomes the empty text.
std::u16string_view view(const XMLCh* text) {
    return text == nullptr ? std::u16string_view() : std::u16string_view(text);
}

// Saturates instead of wrapping: 4,294,967,296 cut to 32 bits would become 0, which stands for an
// unknown place.
std::uint32_t clamped(XMLFileLoc place) {
    return place > std::numeric_limits<std::uint32_t>::max()
               ? std::numeric_limits<std::uint32_t>::max()
               : static_cast<std::uint32_t>(place);
}

// Thrown out of the parse by a guard; Xerces-C lets exceptions of the handlers pass.
struct Refusal {
    XML2Partition::ReaderIssue issue;
};

class TreeHandler : public xercesc::DefaultHandler {
public:
    explicit TreeHandler(const std::wstring& documentName) : documentName_(documentName) {}

    void setDocumentLocator(const xercesc::Locator* const locator) override { locator_ = locator; }

    void startElement(const XMLCh* const uri, const XMLCh* const localName,
                      const XMLCh* const qualifiedName,
                      const xercesc::Attributes& attributes) override {
        // Tested before the builder is touched, with the element about to open counted in: an
        // element at exactly the maximum depth still passes.
        if (builder_.depth() + 1 > XMLUtils::maximumElementDepth)
            refuse(L"elements nested deeper than " +
                   std::to_wstring(XMLUtils::maximumElementDepth) + L" levels");
        if (attributes.getLength() > XMLUtils::maximumAttributesPerElement)
            refuse(L"an element with " + std::to_wstring(attributes.getLength()) +
                   L" attributes, more than the " +
                   std::to_wstring(XMLUtils::maximumAttributesPerElement) + L" accepted");
        builder_.startElement(view(uri), view(localName), view(qualifiedName), line(), column());
        for (XMLSize_t i = 0; i < attributes.getLength(); ++i)
            builder_.addAttribute(view(attributes.getURI(i)), view(attributes.getLocalName(i)),
                                  view(attributes.getQName(i)), view(attributes.getValue(i)));
    }

    void endElement(const XMLCh* const, const XMLCh* const, const XMLCh* const) override {
        builder_.endElement();
    }

    void characters(const XMLCh* const text, const XMLSize_t length) override {
        // Text outside the document element has no open element to belong to, and the builder
        // asserts that there is one.
        if (builder_.depth() > 0)
            builder_.characters(std::u16string_view(text, length));
    }

    // Neither override throws, so control goes back to the parser and the caller has to ask
    // firstError() afterwards.
    void error(const xercesc::SAXParseException& exception) override { record(exception); }
    void fatalError(const xercesc::SAXParseException& exception) override { record(exception); }

    [[noreturn]] void refuse(const std::wstring& what) const {
        throw Refusal{
            XML2Partition::ReaderIssue{documentName_, line(), column(), L"refused " + what}};
    }

    const std::optional<XML2Partition::ReaderIssue>& firstError() const { return firstError_; }
    ReadTree finish() { return builder_.finish(); }
    bool complete() const { return builder_.depth() == 0; }

private:
    std::uint32_t line() const {
        return locator_ != nullptr ? clamped(locator_->getLineNumber()) : 0;
    }
    std::uint32_t column() const {
        return locator_ != nullptr ? clamped(locator_->getColumnNumber()) : 0;
    }

    // Keeps the first error alone, since later ones may merely follow from it. The context is
    // worked out here because the builder's stack still shows the elements open at the error.
    void record(const xercesc::SAXParseException& exception) {
        if (!firstError_)
            firstError_ = XML2Partition::ReaderIssue{
                documentName_, clamped(exception.getLineNumber()),
                clamped(exception.getColumnNumber()),
                XMLUtils::diagnosticText(exception.getMessage()) + openContext()};
    }

    // Where the parser stopped, for its messages: " (in SET InstanceUID ..., property
    // ...)" for the innermost open element that carries an InstanceUID, else " (in
    // ELEMENT)" for the innermost open element; empty outside the document element.
    std::wstring openContext() const {
        const std::size_t depth = builder_.depth();
        if (depth == 0)
            return std::wstring();
        const ReadTree& tree = builder_.treeSoFar();
        const auto name = [&](ReadTree::NodeId node) {
            return XMLUtils::utf16ToUtf32(tree.nameOfNode(node).qualifiedName);
        };
        // Walks from the innermost element outwards; the decrement inside the test lets the
        // unsigned level reach 0 without wrapping.
        for (std::size_t level = depth; level-- > 0;) {
            const ReadTree::NodeId node = builder_.openElement(level);
            const ReadTree::Attribute* uid =
                tree.findAttribute(node, rp210Namespace, u"InstanceUID");
            if (uid == nullptr)
                continue;
            std::wstring context = L" (in " + name(node) + L" InstanceUID " +
                                   XMLUtils::utf16ToUtf32(tree.textOf(uid->value));
            // The element opened directly inside the set is taken as the property. With four
            // elements open and the InstanceUID on level 1, that is level 2; when the set itself
            // is innermost, no property is named.
            if (level + 1 < depth)
                context += L", property " + name(builder_.openElement(level + 1));
            return context + L")";
        }
        return L" (in " + name(builder_.openElement(depth - 1)) + L")";
    }

    // Held by reference, so the caller's string must outlive the handler.
    const std::wstring& documentName_;
    const xercesc::Locator* locator_ = nullptr;
    ReadTreeBuilder builder_;
    std::optional<XML2Partition::ReaderIssue> firstError_;
};

// For failures that come without a position: line and column 0 make the message carry the document
// name alone.
[[noreturn]] void fail(const std::wstring& documentName, const std::wstring& what) {
    throw XML2Partition::DocumentError(XML2Partition::ReaderIssue{documentName, 0, 0, what});
}

} // namespace

ReadTree readTreeFromSAX(const xercesc::InputSource& source, const std::wstring& documentName) {
    XMLUtils::Initializer::instance();
    TreeHandler handler(documentName);
    // The callback throws out of the parse through the handler, which is declared first and so
    // outlives the parser that refers to it.
    XMLUtils::UntrustedSAX2Reader parser(handler, true, [&handler] {
        handler.refuse(L"a DOCTYPE declaration; documents with a DOCTYPE are not accepted");
    });
    try {
        parser.parse(source);
    } catch (const Refusal& refusal) {
        throw XML2Partition::DocumentError(refusal.issue);
    } catch (const xercesc::OutOfMemoryException&) {
        // Running out of memory says nothing about the document, so it is not reported as a
        // DocumentError.
        throw std::bad_alloc();
    } catch (const xercesc::XMLException& exception) {
        fail(documentName, XMLUtils::diagnosticText(exception.getMessage()));
    } catch (const xercesc::SAXException& exception) {
        fail(documentName, XMLUtils::diagnosticText(exception.getMessage()));
    }
    // Comes before the completeness test, because an error that stops the parse can leave elements
    // open, and the parser's own message with its place tells more than the general one.
    if (handler.firstError())
        throw XML2Partition::DocumentError(*handler.firstError());
    if (!handler.complete())
        fail(documentName, L"the document ends before its elements are closed");
    // The builder asserts that no element is open, which the test above has established.
    ReadTree tree = handler.finish();
    // A depth of zero also holds when no element was ever started, so an empty tree has to be
    // caught separately.
    if (tree.root() == ReadTree::none)
        fail(documentName, L"the document has no document element");
    return tree;
}

} // namespace Tessel::XMLBuilder
