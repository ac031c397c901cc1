#pragma once

// Small fixtures for the reader's tests: XML snippets parsed into a DOM.

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Tessel::Metadata {
class Element;
class MetadataSet;
class PartitionMetadata;
} // namespace Tessel::Metadata

namespace Tessel::ReaderTest {

// The namespace declarations that documents of the writer carry for value sub-elements.
inline const std::string valueNamespaces =
    R"(xmlns:types="urn:SMPTE:Types:MXF" xmlns:s422mTypes="urn:SMPTE:S422MTypes:MXF")";

// A parsed document (namespaces on). Throws std::runtime_error when the text is not
// well-formed.
class XMLSnippet {
public:
    explicit XMLSnippet(const std::string& xml);
    XMLSnippet(XMLSnippet&&) noexcept = default;
    ~XMLSnippet();

    xercesc::DOMDocument& document() const;
    xercesc::DOMElement& root() const;
    // The first element child of the root. Throws std::runtime_error when there is none.
    xercesc::DOMElement& firstChild() const;

private:
    std::unique_ptr<xercesc::XercesDOMParser> parser_;
};

// `content` (one element) inside a root element that declares the value namespaces.
XMLSnippet valueSnippet(const std::string& content);

// The opening tag of a document element that declares every namespace the writer
// uses for the built-in dictionary's ST 377-1 and ST 382 sets, and its closing tag.
extern const std::string documentStart;
extern const std::string documentEnd;

// Names a parameterised test after the `name` of its case.
struct CaseName {
    template <typename Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        return info.param.name;
    }
};

// A fresh partition over the built-in dictionary.
std::unique_ptr<Metadata::PartitionMetadata> newPartition();

// Reads documentStart + `body` + documentEnd from a buffer into `partition`.
std::vector<Metadata::MetadataSet*> readBody(const std::string& body,
                                             Metadata::PartitionMetadata& partition);

// The described element of `set` whose dictionary "XMLTagName" is `tagName`. Throws
// std::runtime_error when there is none.
Metadata::Element& elementNamed(const Metadata::MetadataSet& set, const std::wstring& tagName);

// `text` (UTF-8) as a wide string.
std::wstring wide(const std::string& text);

// The bytes of a byte dump of two hexadecimal digits per byte.
std::vector<std::uint8_t> bytesOf(const std::string& hexadecimal);

// The text of `set`'s InstanceUID.
std::wstring instanceUIDText(const Metadata::MetadataSet& set);

} // namespace Tessel::ReaderTest
