#pragma once

// The writer's text back end: the events become XML text as they come, exactly as
// Xerces-C's DOM serialiser writes the tree they would build (namespace fix-up,
// attributes ordered by qualified name, its escaping, its line ends and
// indentation), so that both ways give the same bytes.

#include "XMLBuilder/XMLOutput.h"
#include "XMLUtils/EncodingType.h"

#include <ostream>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Tessel::XMLBuilder {

// Receives the text in UTF-16 code units, in pieces.
class TESSEL_API TextSink {
public:
    virtual ~TextSink() = default;
    virtual void write(const char16_t* units, std::size_t count) = 0;
};

// Appends the code units to a string.
class TESSEL_API StringSink : public TextSink {
public:
    explicit StringSink(std::u16string& text) : text_(text) {}
    void write(const char16_t* units, std::size_t count) override { text_.append(units, count); }

private:
    std::u16string& text_;
};

// Writes the text onto a byte stream in `encoding`: UTF-8, or UTF-16 in the machine's
// byte order (the byte-order mark is the writer's to put first). Throws
// Exceptions::InvalidFormat "cannot serialise the XML tree: the output stream failed"
// when the stream fails.
class TESSEL_API StreamSink : public TextSink {
public:
    StreamSink(std::ostream& stream, XMLUtils::EncodingType encoding);
    void write(const char16_t* units, std::size_t count) override;

private:
    std::ostream& stream_;
    XMLUtils::EncodingType encoding_;
    std::string bytes_;
    char16_t pendingHighSurrogate_ = 0;
};

// One document: the XML declaration naming `encoding` comes first, then the events'
// text. `declarations` (namespace URI to prefix) are the namespace declarations of the
// document element, known before it is written; declareNamespaces checks that the
// writer ends with the same. Text and attribute values holding a character XML does
// not allow throw Exceptions::InvalidFormat "cannot serialise the XML tree: invalid or
// illegal XML character"; names the DOM refuses throw xercesc::DOMException
// (INVALID_CHARACTER_ERR, NAMESPACE_ERR). What was written before a failure stays
// written.
class TESSEL_API TextOutput : public XMLOutput {
public:
    TextOutput(TextSink& sink, XMLUtils::EncodingType encoding, bool indent,
               const std::map<std::wstring, std::wstring>& declarations);
    ~TextOutput() override;

    void startElement(const XMLCh* namespaceURI, const XMLCh* qualifiedName) override;
    void attribute(const XMLCh* namespaceURI, const XMLCh* qualifiedName,
                   const XMLCh* value) override;
    void text(const XMLCh* value, std::size_t length) override;
    void endElement() override;
    void declareNamespaces(const std::map<std::wstring, std::wstring>& prefixes) override;

    // Hands everything written so far to the sink.
    void flush();

private:
    struct Attribute {
        std::u16string namespaceURI;
        std::u16string qualifiedName;
        std::u16string value;
    };
    struct OpenElement {
        std::size_t nameStart; // of its qualified name in names_
        std::size_t bindings;  // scope entries this element declared
        bool hasChildren;
        bool hasElementChildren;
    };

    void closeStartTag(bool empty);
    void checkName(const XMLCh* namespaceURI, const XMLCh* qualifiedName);
    // Declares `prefix` for `namespaceURI` on the element being started unless that
    // binding is in scope already.
    void bindIfNeeded(std::u16string_view prefix, std::u16string_view namespaceURI);
    void put(std::u16string_view units);
    void put(char16_t unit);
    void putEscaped(const XMLCh* value, std::size_t length, bool inAttribute);
    void newLine(std::size_t depth);

    TextSink& sink_;
    bool indent_;
    std::map<std::wstring, std::wstring> declarations_;
    std::u16string buffer_;
    std::vector<std::pair<std::u16string, std::u16string>> scope_; // prefix, URI
    std::vector<OpenElement> open_;
    std::u16string names_; // the qualified names of the open elements, one after another
    std::vector<Attribute> attributes_; // of the start tag not yet closed
    std::size_t attributeCount_ = 0;
    std::vector<std::size_t> attributeOrder_;
    bool startTagOpen_ = false;
    // Names found valid, by where their text was (callers mostly pass the same texts).
    std::unordered_map<const XMLCh*, std::u16string> checkedNames_;
};

} // namespace Tessel::XMLBuilder
