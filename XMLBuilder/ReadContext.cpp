/*
 * Holds the state of one read of an XML document: dictionary lookups for element names, the place
 * named in messages, the sets and references met, and marks for what was used. While the document
 * is read, scopes keep the current set and property, registerSet collects the sets and
 * expectTarget the references. finish runs after that, because a reference may come before its
 * target: it checks the references and then sweeps the tree for content nobody used. Messages go
 * through report, which throws for an error and otherwise calls the warning handler.
 */
#include "XMLBuilder/ReadContext.h"

#include "Tessel/Exceptions.h"
#include "Tessel/MetaMetadata/Dictionary.h"
#include "Tessel/MetaMetadata/MetaElement.h"
#include "Tessel/MetaMetadata/MetaMetadataSet.h"
#include "Tessel/MetaMetadata/PropertyNames.h"
#include "Tessel/Metadata/PartitionDictionary.h"
#include "Tessel/Metadata/PartitionMetadata.h"
#include "Tessel/Types/DottedHexadecimal.h"
#include "XMLBuilder/XMLBuilderUtils.h"
#include "XMLUtils/UnicodeString.h"

#include <string_view>
#include <unordered_set>

namespace Tessel::XMLBuilder {

namespace {

using MetaMetadata::PropertyNames::XMLNamespaceURI;
using MetaMetadata::PropertyNames::XMLTagName;

// Bounds the walk up the Parent names in isKindOf, so that a dictionary whose parents form a
// circle cannot keep it running.
constexpr std::size_t parentChainLimit = 64;

// The line feed keeps the two parts apart: without it, "urn:a" with "bc" and "urn:ab" with "c"
// would give the same key.
std::wstring nameKey(const std::wstring& namespaceURI, const std::wstring& localName) {
    return namespaceURI + L'\n' + localName;
}

// "s377m:Preface" gives "Preface"; a name without a colon is returned whole.
std::wstring localPart(const std::wstring& prefixedName) {
    const std::size_t colon = prefixedName.find(L':');
    return colon == std::wstring::npos ? prefixedName : prefixedName.substr(colon + 1);
}

// The namespaces a document of the format uses beside the dictionary's.
bool isFormatNamespace(const std::wstring& namespaceURI) {
    return namespaceURI == GROUPSNAMESPACEURI || namespaceURI == TYPESNAMESPACEURI ||
           namespaceURI == S422MTYPESNAMESPACEURI || namespaceURI == L"urn:SMPTE:S377M";
}

// The start of a stray text for a message: its first 24 characters without the white
// space around them.
std::wstring excerpt(std::u16string_view text) {
    constexpr std::size_t shown = 24;
    const std::size_t first = text.find_first_not_of(u" \t\r\n");
    const std::size_t last = text.find_last_not_of(u" \t\r\n");
    // A text of nothing but white space has no first character to find and gives an empty excerpt,
    // which sweep uses as its test for blank text. Otherwise first 2 and last 5 give the 4
    // characters from 2 to 5.
    const std::u16string_view trimmed = first == std::u16string_view::npos
                                            ? text.substr(0, 0)
                                            : text.substr(first, last - first + 1);
    if (trimmed.size() <= shown)
        return XMLUtils::utf16ToUtf32(trimmed);
    return XMLUtils::utf16ToUtf32(trimmed.substr(0, shown)) + L"...";
}

// "a NAME", or "an NAME" before a vowel.
std::wstring withArticle(const std::wstring& name) {
    const bool vowel =
        !name.empty() && std::wstring_view(L"AEIOU").find(name[0]) != std::wstring_view::npos;
    return (vowel ? L"an " : L"a ") + name;
}

} // namespace

ReadContext::ReadContext(const ReadTree& tree, Metadata::PartitionMetadata& partition,
                         const XML2Partition::ReaderOptions& options, std::wstring documentName,
                         bool classic)
    : tree_(tree), partition_(partition),
      dictionary_(*partition.partitionDictionary().dictionary()), options_(options),
      documentName_(std::move(documentName)), classic_(classic), uids_(options.keepInstanceUIDs),
      nodeUsed_(tree.nodeCount(), false), attributeUsed_(tree.attributeCount(), false),
      textUsed_(tree.nodeCount(), false), reported_(tree.nodeCount(), false) {
    // Sets are indexed twice: by namespace and name for the elements of the document, and by local
    // name alone for lookups that have no namespace to go by, such as the names in Parent and
    // ReferencedSet.
    for (auto entry = dictionary_.metaMetadataSetBegin(); entry != dictionary_.metaMetadataSetEnd();
         ++entry) {
        const MetaMetadata::MetaMetadataSet& set = **entry;
        setsByName_.emplace(nameKey(set.property(XMLNamespaceURI), set.property(XMLTagName)), &set);
        setsByLocalName_.emplace(set.property(XMLTagName), &set);
    }
}

bool ReadContext::is(NodeId node, std::u16string_view namespaceURI,
                     std::u16string_view localName) const {
    const ReadTree::Name& name = tree_.nameOfNode(node);
    return name.localName == localName && name.namespaceURI == namespaceURI;
}

std::wstring ReadContext::wide(std::u16string_view text) const {
    return XMLUtils::utf16ToUtf32(text);
}

// Reading the text also marks it as used; text fetched from the tree directly would be reported by
// sweep unless it is marked some other way.
std::wstring ReadContext::text(NodeId node) {
    useText(node);
    return wide(tree_.text(node));
}

std::wstring ReadContext::qualifiedName(NodeId node) const {
    return wide(tree_.nameOfNode(node).qualifiedName);
}

bool ReadContext::inKnownNamespace(NodeId node) const {
    const std::wstring namespaceURI = wide(tree_.nameOfNode(node).namespaceURI);
    return isFormatNamespace(namespaceURI) || !dictionary_.prefix(namespaceURI).empty();
}

// The wording depends on what is unknown: element x:Foo of unknown namespace "urn:x" when the
// namespace itself is foreign, or unknown element s377m:Foo when only the name is.
std::wstring ReadContext::unknown(const std::wstring& what, NodeId node) const {
    if (!inKnownNamespace(node))
        return what + L" " + qualifiedName(node) + L" of unknown namespace \"" +
               wide(tree_.nameOfNode(node).namespaceURI) + L"\"";
    return L"unknown " + what + L" " + qualifiedName(node);
}

// Looks a name up in the dictionary once per distinct name, not once per node: the tree numbers
// its names, and the results are stored under that number. The set entry and the element entry are
// found in the same step, which elementEntry relies on.
const MetaMetadata::MetaMetadataSet* ReadContext::setEntry(NodeId node) {
    const ReadTree::NameId name = tree_.nameOf(node);
    // The three tables grow together, so one size check serves them all; name number 5 makes them
    // 6 long.
    if (name >= nameLooked_.size()) {
        nameLooked_.resize(name + 1, false);
        setOfName_.resize(name + 1, nullptr);
        elementOfName_.resize(name + 1, nullptr);
    }
    // A separate flag is needed because a null result is an answer too: a name the dictionary
    // lacks is not searched for again.
    if (!nameLooked_[name]) {
        nameLooked_[name] = true;
        const ReadTree::Name& parts = tree_.name(name);
        const std::wstring namespaceURI = wide(parts.namespaceURI);
        const std::wstring localName = wide(parts.localName);
        const auto set = setsByName_.find(nameKey(namespaceURI, localName));
        setOfName_[name] = set != setsByName_.end() ? set->second : nullptr;
        elementOfName_[name] = dictionary_.findMetaElementByName(namespaceURI, localName).get();
    }
    return setOfName_[name];
}

// Ignores the namespace of the element, so it can find an entry where setEntry gives null.
const MetaMetadata::MetaMetadataSet* ReadContext::setEntryByLocalName(NodeId node) {
    const auto set = setsByLocalName_.find(wide(tree_.nameOfNode(node).localName));
    return set != setsByLocalName_.end() ? set->second : nullptr;
}

const MetaMetadata::MetaElement* ReadContext::elementEntry(NodeId node) {
    // Called for its effect: it makes sure the tables reach this name and are filled. Without it
    // the index below could lie past the end.
    setEntry(node);
    return elementOfName_[tree_.nameOf(node)];
}

const MetaMetadata::MetaMetadataSet* ReadContext::setNamed(const std::wstring& prefixedName) const {
    if (prefixedName.empty())
        return nullptr;
    const auto set = setsByLocalName_.find(localPart(prefixedName));
    return set != setsByLocalName_.end() ? set->second : nullptr;
}

// Climbs from `set` through its Parent names until it meets `kind`. The first step compares the
// set with itself, so a set is of its own kind. Entries are compared by address, so both must come
// from this context's dictionary. An empty or unknown Parent name ends the climb with false.
bool ReadContext::isKindOf(const MetaMetadata::MetaMetadataSet& set,
                           const MetaMetadata::MetaMetadataSet& kind) const {
    const MetaMetadata::MetaMetadataSet* link = &set;
    for (std::size_t step = 0; link != nullptr && step < parentChainLimit; ++step) {
        if (link == &kind)
            return true;
        link = setNamed(link->property(MetaMetadata::PropertyNames::Parent));
    }
    return false;
}

// Gives the place as a suffix for a message, such as " (in s377m:Preface InstanceUID ..., property
// ...)", with its own leading space; outside a set and a property it is empty, so it can be
// appended without a test.
std::wstring ReadContext::where() const {
    std::wstring context;
    if (currentSet_ != ReadTree::none) {
        context = L"in " + qualifiedName(currentSet_);
        // The attribute is quoted as the document spells it, not parsed, so a malformed
        // InstanceUID can still be shown.
        if (const ReadTree::Attribute* uid =
                tree_.findAttribute(currentSet_, rp210Namespace, u"InstanceUID"))
            context += L" InstanceUID " + wide(tree_.textOf(uid->value));
    }
    if (currentProperty_ != ReadTree::none)
        context += (context.empty() ? L"" : L", ") + std::wstring(L"property ") +
                   qualifiedName(currentProperty_);
    return context.empty() ? context : L" (" + context + L")";
}

XML2Partition::ReaderIssue ReadContext::issueAt(NodeId node, const std::wstring& what) const {
    return XML2Partition::ReaderIssue{documentName_, tree_.line(node), tree_.column(node),
                                      what + where()};
}

// An error never returns from here. A warning does, and it is dropped when no handler is set.
void ReadContext::report(NodeId node, const std::wstring& what, bool error) {
    if (error)
        throw XML2Partition::DocumentError(issueAt(node, what));
    if (options_.warning)
        options_.warning(issueAt(node, what));
}

// Throws in a strict read but returns in a lenient one, so callers must have a way to go on. The
// node is marked before the report; the mark makes sweep pass over it and everything inside it, so
// one fault does not bring a message for each child.
void ReadContext::problem(NodeId node, const std::wstring& what) {
    use(node);
    reported_[node] = true;
    report(node, what, options_.strict);
}

// Leaves the node unmarked, unlike problem, so sweep still examines its attributes and content.
void ReadContext::warning(NodeId node, const std::wstring& what) {
    report(node, what, false);
}

// For faults that end the read whatever options_.strict says.
void ReadContext::fail(NodeId node, const std::wstring& what) const {
    throw XML2Partition::DocumentError(issueAt(node, what));
}

// Must be called from inside a catch block: the bare throw picks up the exception being handled,
// and without one it would terminate the program. A DocumentError already has its place and passes
// unchanged. Another library exception becomes a DocumentError at `node`, except in a classic
// read, which lets the original through. Exceptions of other types are not caught here.
void ReadContext::rethrowAt(NodeId node) const {
    try {
        throw;
    } catch (const XML2Partition::DocumentError&) {
        throw;
    } catch (const Exceptions::BaseException& exception) {
        if (classic_)
            throw;
        fail(node, exception.message());
    }
}

ReadContext::SetScope::SetScope(ReadContext& context, NodeId node)
    : context_(context), previousSet_(context.currentSet_),
      previousProperty_(context.currentProperty_) {
    context.currentSet_ = node;
    // The property around a nested set belongs to the outer set, so it is cleared here; the
    // destructor restores both, also when an exception leaves the scope.
    context.currentProperty_ = ReadTree::none;
}

ReadContext::SetScope::~SetScope() {
    context_.currentSet_ = previousSet_;
    context_.currentProperty_ = previousProperty_;
}

ReadContext::PropertyScope::PropertyScope(ReadContext& context, NodeId node)
    : context_(context), previous_(context.currentProperty_) {
    context.currentProperty_ = node;
}

ReadContext::PropertyScope::~PropertyScope() {
    context_.currentProperty_ = previous_;
}

void ReadContext::registerSet(NodeId node, const MetaMetadata::MetaMetadataSet& set,
                              const Types::UUID& documentUID) {
    // The first set with an InstanceUID keeps the entry. After a duplicate in a lenient read,
    // references are therefore checked against the first set.
    const auto [entry, added] = sets_.try_emplace(documentUID.bytes(), Registered{node, &set});
    if (added)
        return;
    const NodeId first = entry->second.node;
    std::wstring what =
        L"a second set with InstanceUID " + documentUID.toString(Types::DottedHexadecimal);
    // The position is added only when the tree has one; a line of 0 leaves it out.
    if (tree_.line(first) != 0)
        what += L" (the first at line " + std::to_wstring(tree_.line(first)) + L", column " +
                std::to_wstring(tree_.column(first)) + L")";
    problem(node, what);
}

void ReadContext::expectTarget(NodeId node, const MetaMetadata::MetaElement& property,
                               const Types::UUID& documentUID, bool dangling, bool strong) {
    // The current set and property are stored with the reference, because the scopes are long gone
    // when finish reports on it. A dangling reference is not recorded and so never checked.
    if (!dangling)
        expected_.push_back(
            Expected{node, currentSet_, currentProperty_, &property, documentUID, strong});
}

bool ReadContext::checkKind(NodeId node, const MetaMetadata::MetaMetadataSet& set,
                            const MetaMetadata::MetaElement& property) {
    const MetaMetadata::MetaMetadataSet* kind =
        setNamed(property.property(MetaMetadata::PropertyNames::ReferencedSet));
    // When the property names no ReferencedSet, or one the dictionary does not have, there is
    // nothing to compare with and the reference is accepted.
    if (kind == nullptr || isKindOf(set, *kind))
        return true;
    problem(node, L"a reference to " + withArticle(set.property(XMLTagName)) + L" set where " +
                      property.property(XMLTagName) + L" refers to " +
                      withArticle(kind->property(XMLTagName)));
    return false;
}

void ReadContext::finish() {
    if (classic_)
        return;
    // The sets a strong reference element owns; a nested set is owned by its place.
    std::unordered_set<Types::UUID::Bytes, Metadata::InstanceUIDIndex::Hash> owned;
    for (const Expected& expected : expected_) {
        // Puts back the place where the reference was read, so that where() names its set and
        // property and not the last ones of the document.
        currentSet_ = expected.set;
        currentProperty_ = expected.property;
        const auto target = sets_.find(expected.target.bytes());
        if (target != sets_.end()) {
            // The order of the tests matters. A target of the wrong kind has been reported by
            // checkKind and claims no owner, and a weak reference claims none either. For a nested
            // set the first strong reference is already one too many; for any other set the first
            // insert succeeds and the second one fails, which brings the warning.
            if (checkKind(expected.node, *target->second.set, *expected.element) &&
                expected.strong &&
                (isNested(target->second.node) || !owned.insert(expected.target.bytes()).second))
                warning(expected.node,
                        L"a second strong reference to the " +
                            target->second.set->property(XMLTagName) + L" set with InstanceUID " +
                            expected.target.toString(Types::DottedHexadecimal) +
                            L"; a set has one owner, and other readers may see it twice");
            continue;
        }
        // Kept, the reference names its target as the document does (a set left out of
        // the document, a dark set); renumbered, it would name nothing.
        const std::wstring what = L"a reference to InstanceUID " +
                                  expected.target.toString(Types::DottedHexadecimal) +
                                  L", which no set of the document carries";
        if (uids_.keepsInstanceUIDs())
            warning(expected.node, what + L"; kept as it is");
        else
            problem(expected.node, what +
                                       L"; with new InstanceUIDs it would name nothing (keep the "
                                       L"document's InstanceUIDs to keep it)");
    }
    // Sweep sets only the current set, so a property left over from the last reference would turn
    // up in its messages.
    currentSet_ = currentProperty_ = ReadTree::none;
    sweep();
}

// Sets that stand directly below the root or in FloatingDarkMetadata have no owner by position; a
// set anywhere else is taken to lie inside a property of another set.
bool ReadContext::isNested(NodeId set) const {
    const NodeId parent = tree_.parent(set);
    return parent != tree_.root() && !is(parent, groupsNamespace, u"FloatingDarkMetadata");
}

void ReadContext::sweep() {
    // Whatever the read did not use, in document order, naming the set around it; what
    // stands inside an element already reported is not reported again.
    std::vector<NodeId> enclosingSet(tree_.nodeCount(), ReadTree::none);
    // Going through the nodes by rising number relies on a parent having a lower number than its
    // children: the parent's mark and enclosing set must be final when a child reads them.
    for (NodeId node = 0; node < tree_.nodeCount(); ++node) {
        const NodeId parent = tree_.parent(node);
        if (parent != ReadTree::none && reported_[parent]) {
            // Marking the child hands the mark down one level at a time, so a whole subtree below
            // a reported element stays silent.
            reported_[node] = true;
            continue;
        }
        if (reported_[node])
            continue;
        const NodeId above = parent != ReadTree::none ? enclosingSet[parent] : ReadTree::none;
        // A used element with a set entry opens its own context; others inherit their parent's.
        // The reported nodes skipped above keep the value none, which does no harm because their
        // children are skipped before they read it.
        enclosingSet[node] = nodeUsed_[node] && setEntry(node) != nullptr ? node : above;
        currentSet_ = enclosingSet[node];
        // For an unused element this is the only message: problem marks it, and the loop then
        // skips its content.
        if (!nodeUsed_[node]) {
            if (!inKnownNamespace(node))
                problem(node, unknown(L"element", node));
            else
                problem(node, L"element " + qualifiedName(node) + L" is not used by the reader");
            continue;
        }
        // Text next to child elements is reported even if it was read. In an element without
        // children, only text that was not marked as used and is more than white space counts.
        if (tree_.hasText(node) && tree_.firstChild(node) != ReadTree::none)
            problem(node, L"text \"" + excerpt(tree_.text(node)) +
                              L"\" beside the child elements of " + qualifiedName(node));
        else if (tree_.hasText(node) && !textUsed_[node] && !excerpt(tree_.text(node)).empty())
            problem(node, L"text \"" + excerpt(tree_.text(node)) + L"\" in " + qualifiedName(node) +
                              L", which holds no value text");
        // Runs also after a text problem, so a lenient read can report several faults of one
        // element, while a strict read stops at the first.
        for (const ReadTree::Attribute* attribute = tree_.attributesBegin(node);
             attribute != tree_.attributesEnd(node); ++attribute)
            if (!attributeUsed_[tree_.attributeIndex(*attribute)])
                problem(node, L"attribute " + wide(tree_.name(attribute->name).qualifiedName) +
                                  L" of " + qualifiedName(node) + L" is not used by the reader");
    }
    currentSet_ = ReadTree::none;
}

} // namespace Tessel::XMLBuilder
