#pragma once

// The compact tree a document is read from: its elements with their namespace URI,
// local and qualified name, attributes, character data and place (line and column,
// 0 when the source gave none). Built once from SAX2 events or from a DOM by
// ReadTreeBuilder, then only read. Names and texts are stored once each (equal texts
// share one copy), nodes are small fixed records, so the tree costs a fraction of a
// DOM and scales to documents of hundreds of thousands of sets.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Tessel::XMLBuilder {

class ReadTree {
public:
    using NodeId = std::uint32_t;
    using NameId = std::uint32_t;
    using TextId = std::uint32_t;
    static constexpr std::uint32_t none = std::numeric_limits<std::uint32_t>::max();

    struct Name {
        std::u16string_view namespaceURI; // empty: no namespace
        std::u16string_view localName;
        std::u16string_view qualifiedName; // as written, with its prefix
    };

    struct Attribute {
        NameId name;
        TextId value;
    };

    ReadTree() = default;
    ReadTree(const ReadTree&) = delete;
    ReadTree& operator=(const ReadTree&) = delete;
    ReadTree(ReadTree&&) noexcept = default;
    ReadTree& operator=(ReadTree&&) noexcept = default;

    // The document element; none in an empty tree.
    NodeId root() const noexcept { return nodes_.empty() ? none : 0; }
    std::size_t nodeCount() const noexcept { return nodes_.size(); }
    std::size_t attributeCount() const noexcept { return attributes_.size(); }

    NodeId firstChild(NodeId node) const noexcept { return nodes_[node].firstChild; }
    NodeId nextSibling(NodeId node) const noexcept { return nodes_[node].nextSibling; }
    NodeId parent(NodeId node) const noexcept { return nodes_[node].parent; }
    NameId nameOf(NodeId node) const noexcept { return nodes_[node].name; }
    const Name& name(NameId name) const noexcept { return names_[name]; }
    const Name& nameOfNode(NodeId node) const noexcept { return names_[nodes_[node].name]; }
    std::uint32_t line(NodeId node) const noexcept { return nodes_[node].line; }
    std::uint32_t column(NodeId node) const noexcept { return nodes_[node].column; }

    // True when the element holds character data (white space between child elements
    // does not count).
    bool hasText(NodeId node) const noexcept { return nodes_[node].text != none; }
    // The element's character data, all of it joined; empty when there is none.
    std::u16string_view text(NodeId node) const noexcept;
    std::u16string_view textOf(TextId text) const noexcept { return texts_[text]; }

    // The element's attributes (namespace declarations left out), as written.
    const Attribute* attributesBegin(NodeId node) const noexcept {
        return attributes_.data() + nodes_[node].firstAttribute;
    }
    const Attribute* attributesEnd(NodeId node) const noexcept {
        return attributesBegin(node) + nodes_[node].attributeCount;
    }
    // The index of an attribute, for marking it as used.
    std::size_t attributeIndex(const Attribute& attribute) const noexcept {
        return static_cast<std::size_t>(&attribute - attributes_.data());
    }
    // The first attribute named `namespaceURI`:`localName`, or null.
    const Attribute* findAttribute(NodeId node, std::u16string_view namespaceURI,
                                   std::u16string_view localName) const noexcept;

private:
    friend class ReadTreeBuilder;

    struct Node {
        NameId name;
        TextId text;
        NodeId parent;
        NodeId firstChild;
        NodeId nextSibling;
        std::uint32_t firstAttribute;
        std::uint32_t attributeCount;
        std::uint32_t line;
        std::uint32_t column;
    };

    struct ViewHash {
        std::size_t operator()(std::u16string_view text) const noexcept {
            return std::hash<std::u16string_view>()(text);
        }
    };

    std::vector<Node> nodes_;
    std::vector<Attribute> attributes_;
    std::vector<Name> names_;
    // Every distinct text (names' parts included), in blocks that never move.
    std::vector<std::u16string_view> texts_;
    std::vector<std::unique_ptr<char16_t[]>> blocks_;
};

// Builds a ReadTree from the events of a document walk, in document order.
class ReadTreeBuilder {
public:
    ReadTreeBuilder();

    // Opens an element child of the open one (the document element first).
    void startElement(std::u16string_view namespaceURI, std::u16string_view localName,
                      std::u16string_view qualifiedName, std::uint32_t line, std::uint32_t column);
    // Adds an attribute to the element just opened (before its content).
    void addAttribute(std::u16string_view namespaceURI, std::u16string_view localName,
                      std::u16string_view qualifiedName, std::u16string_view value);
    // Character data of the open element; may come in pieces.
    void characters(std::u16string_view text);
    void endElement();

    // How many elements are open.
    std::size_t depth() const noexcept { return open_.size(); }
    // The element open at `level` (0: the document element; below depth()), to be
    // looked at in the tree built so far.
    ReadTree::NodeId openElement(std::size_t level) const noexcept { return open_[level].node; }
    const ReadTree& treeSoFar() const noexcept { return tree_; }

    // The tree built; the builder is empty afterwards.
    ReadTree finish();

private:
    ReadTree::TextId intern(std::u16string_view text);
    ReadTree::TextId store(std::u16string_view stored);
    ReadTree::NameId internName(std::u16string_view namespaceURI, std::u16string_view localName,
                                std::u16string_view qualifiedName);

    struct Open {
        ReadTree::NodeId node;
        ReadTree::NodeId lastChild;
        std::u16string text;
        bool hasText;
    };

    ReadTree tree_;
    std::vector<Open> open_;
    std::unordered_map<std::u16string_view, ReadTree::TextId, ReadTree::ViewHash> textIds_;
    std::unordered_map<std::u16string, ReadTree::NameId> nameIds_;
    std::size_t blockUsed_;
    std::size_t blockSize_;
};

} // namespace Tessel::XMLBuilder
