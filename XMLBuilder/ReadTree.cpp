/*
 * Builds the compact document tree from start, attribute, text and end calls, and answers look-ups
 * in it by text or attribute name. The builder keeps a stack of open elements: a start links the
 * new node under the top one, and an end stores the text gathered there. Names and values go
 * through interning tables, so equal texts share one id. Calls must nest as the document does,
 * with an element's attributes before its children, and finish() expects nothing left open.
 */
#include "XMLBuilder/ReadTree.h"

#include "Tessel/Exceptions.h"

#include <algorithm>
#include <cstring>

namespace Tessel::XMLBuilder {

namespace {

constexpr std::size_t textBlockSize = 1 << 16;

bool isXMLWhiteSpace(char16_t c) noexcept {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

bool isWhiteSpace(std::u16string_view text) noexcept {
    return std::all_of(text.begin(), text.end(), isXMLWhiteSpace);
}

} // namespace

std::u16string_view ReadTree::text(NodeId node) const noexcept {
    const TextId text = nodes_[node].text;
    return text == none ? std::u16string_view() : texts_[text];
}

const ReadTree::Attribute* ReadTree::findAttribute(NodeId node, std::u16string_view namespaceURI,
                                                   std::u16string_view localName) const noexcept {
    for (const Attribute* attribute = attributesBegin(node); attribute != attributesEnd(node);
         ++attribute) {
        const Name& attributeName = names_[attribute->name];
        if (attributeName.localName == localName && attributeName.namespaceURI == namespaceURI)
            return attribute;
    }
    return nullptr;
}

ReadTreeBuilder::ReadTreeBuilder() : blockUsed_(0), blockSize_(0) {
}

ReadTree::TextId ReadTreeBuilder::intern(std::u16string_view text) {
    const auto known = textIds_.find(text);
    if (known != textIds_.end())
        return known->second;
    // There may be no block yet, and an empty text would not trigger one below, so it is stored as
    // a view of a literal.
    if (text.empty())
        return store(std::u16string_view(u""));
    // A text is never split, so a tail too short for it is given up: with 65,000 units used, a
    // text of 600 starts a new block. One longer than 65,536 gets a block of its own size.
    if (blockSize_ - blockUsed_ < text.size()) {
        blockSize_ = std::max(textBlockSize, text.size());
        tree_.blocks_.push_back(std::make_unique<char16_t[]>(blockSize_));
        blockUsed_ = 0;
    }
    char16_t* copy = tree_.blocks_.back().get() + blockUsed_;
    std::copy(text.begin(), text.end(), copy);
    blockUsed_ += text.size();
    return store(std::u16string_view(copy, text.size()));
}

// The view becomes both the table entry and the look-up key, so it must point at storage that
// lasts as long as the tree.
ReadTree::TextId ReadTreeBuilder::store(std::u16string_view stored) {
    TESSEL_ASSERT(tree_.texts_.size() < ReadTree::none);
    const auto id = static_cast<ReadTree::TextId>(tree_.texts_.size());
    tree_.texts_.push_back(stored);
    textIds_.emplace(stored, id);
    return id;
}

ReadTree::NameId ReadTreeBuilder::internName(std::u16string_view namespaceURI,
                                             std::u16string_view localName,
                                             std::u16string_view qualifiedName) {
    std::u16string key;
    key.reserve(namespaceURI.size() + qualifiedName.size() + 1);
    // The zero character cannot occur in XML, so "ab" with "c" and "a" with "bc" give different
    // keys.
    key.append(namespaceURI).append(1, u'\0').append(qualifiedName);
    const auto known = nameIds_.find(key);
    if (known != nameIds_.end())
        return known->second;
    const auto id = static_cast<ReadTree::NameId>(tree_.names_.size());
    tree_.names_.push_back(ReadTree::Name{tree_.textOf(intern(namespaceURI)),
                                          tree_.textOf(intern(localName)),
                                          tree_.textOf(intern(qualifiedName))});
    nameIds_.emplace(std::move(key), id);
    return id;
}

void ReadTreeBuilder::startElement(std::u16string_view namespaceURI, std::u16string_view localName,
                                   std::u16string_view qualifiedName, std::uint32_t line,
                                   std::uint32_t column) {
    TESSEL_ASSERT(tree_.nodes_.size() < ReadTree::none);
    TESSEL_ASSERT(!open_.empty() || tree_.nodes_.empty());
    const auto node = static_cast<ReadTree::NodeId>(tree_.nodes_.size());
    const ReadTree::NodeId parent = open_.empty() ? ReadTree::none : open_.back().node;
    // The attribute range starts at the current end of the shared list, and stays contiguous only
    // if this element's attributes arrive before another element starts.
    tree_.nodes_.push_back(ReadTree::Node{
        internName(namespaceURI, localName, qualifiedName), ReadTree::none, parent, ReadTree::none,
        ReadTree::none, static_cast<std::uint32_t>(tree_.attributes_.size()), 0, line, column});
    if (!open_.empty()) {
        // Remembering the last child spares a walk along the siblings: when node 0 gets children 1
        // and 4, the first sets firstChild of 0, the second nextSibling of 1.
        Open& up = open_.back();
        if (up.lastChild == ReadTree::none)
            tree_.nodes_[up.node].firstChild = node;
        else
            tree_.nodes_[up.lastChild].nextSibling = node;
        up.lastChild = node;
    }
    open_.push_back(Open{node, ReadTree::none, std::u16string(), false});
}

void ReadTreeBuilder::addAttribute(std::u16string_view namespaceURI, std::u16string_view localName,
                                   std::u16string_view qualifiedName, std::u16string_view value) {
    TESSEL_ASSERT(!open_.empty());
    tree_.attributes_.push_back(
        ReadTree::Attribute{internName(namespaceURI, localName, qualifiedName), intern(value)});
    ++tree_.nodes_[open_.back().node].attributeCount;
}

void ReadTreeBuilder::characters(std::u16string_view text) {
    TESSEL_ASSERT(!open_.empty());
    Open& open = open_.back();
    open.text.append(text);
    open.hasText = open.hasText || !text.empty();
}

void ReadTreeBuilder::endElement() {
    TESSEL_ASSERT(!open_.empty());
    Open& open = open_.back();
    // White space between child elements is layout, not content.
    const bool layoutOnly = open.lastChild != ReadTree::none && isWhiteSpace(open.text);
    if (open.hasText && !layoutOnly)
        tree_.nodes_[open.node].text = intern(open.text);
    open_.pop_back();
}

ReadTree ReadTreeBuilder::finish() {
    TESSEL_ASSERT(open_.empty());
    // Both tables hold ids of the tree being handed over, so neither may serve a later build.
    textIds_.clear();
    nameIds_.clear();
    tree_.nodes_.shrink_to_fit();
    tree_.attributes_.shrink_to_fit();
    ReadTree tree = std::move(tree_);
    tree_ = ReadTree();
    // At zero, the next non-empty text allocates a block instead of writing to the last one of an
    // empty list.
    blockUsed_ = blockSize_ = 0;
    return tree;
}

} // namespace Tessel::XMLBuilder
