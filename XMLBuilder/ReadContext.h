#pragma once

// The shared state of one read of a document: the tree read from, the partition
// filled, the InstanceUIDs, the dictionary look-ups by namespace URI and local name,
// and the reporting of what the document says that the read cannot keep (with the
// element's place, and the set and property being read).

#include "XMLBuilder/InstanceUIDRegistry.h"
#include "XMLBuilder/ReadTree.h"
#include "XMLBuilder/ReaderOptions.h"

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Tessel::MetaMetadata {
class Dictionary;
class MetaElement;
class MetaMetadataSet;
} // namespace Tessel::MetaMetadata

namespace Tessel::Metadata {
class PartitionMetadata;
}

namespace Tessel::XMLBuilder {

// The namespaces the reader looks names up in.
inline constexpr std::u16string_view rp210Namespace = u"urn:SMPTE:RP210";
inline constexpr std::u16string_view s377mNamespace = u"urn:SMPTE:S377M";
inline constexpr std::u16string_view groupsNamespace = u"urn:SMPTE:Groups:MXF";
inline constexpr std::u16string_view typesNamespace = u"urn:SMPTE:Types:MXF";
inline constexpr std::u16string_view s422mTypesNamespace = u"urn:SMPTE:S422MTypes:MXF";

class ReadContext {
public:
    using NodeId = ReadTree::NodeId;

    // `classic`: the fixed behaviour of the classic entry points (lenient, silent, the
    // core library's exceptions passed on as they are, without a place).
    ReadContext(const ReadTree& tree, Metadata::PartitionMetadata& partition,
                const XML2Partition::ReaderOptions& options, std::wstring documentName,
                bool classic);

    const ReadTree& tree() const noexcept { return tree_; }
    Metadata::PartitionMetadata& partition() const noexcept { return partition_; }
    const MetaMetadata::Dictionary& dictionary() const noexcept { return dictionary_; }
    InstanceUIDRegistry& instanceUIDs() noexcept { return uids_; }
    bool strict() const noexcept { return options_.strict; }
    bool classic() const noexcept { return classic_; }

    // Whether the element is `namespaceURI`:`localName`.
    bool is(NodeId node, std::u16string_view namespaceURI, std::u16string_view localName) const;
    // The element's character data as a wide string, marked as used.
    std::wstring text(NodeId node);
    std::wstring wide(std::u16string_view text) const;
    std::wstring qualifiedName(NodeId node) const;

    // Whether the element's namespace is the format's or the dictionary's.
    bool inKnownNamespace(NodeId node) const;
    // "unknown <what> NAME", or "NAME of unknown namespace "URI"" when the namespace is
    // the reason.
    std::wstring unknown(const std::wstring& what, NodeId node) const;

    // The set entry the element names (namespace URI and local name); null when none.
    const MetaMetadata::MetaMetadataSet* setEntry(NodeId node);
    // The first set entry whose tag name is the element's local name, in whatever
    // namespace; null when none.
    const MetaMetadata::MetaMetadataSet* setEntryByLocalName(NodeId node);
    // The dictionary element the element names; null when none.
    const MetaMetadata::MetaElement* elementEntry(NodeId node);
    // Whether `set` is `kind` or derives from it (its chain of "Parent" entries).
    bool isKindOf(const MetaMetadata::MetaMetadataSet& set,
                  const MetaMetadata::MetaMetadataSet& kind) const;
    // The set entry named by a "prefix:Name" property text; null when none.
    const MetaMetadata::MetaMetadataSet* setNamed(const std::wstring& prefixedName) const;

    // Marks what the read used, so the closing sweep reports only the rest.
    void use(NodeId node) { nodeUsed_[node] = true; }
    void use(const ReadTree::Attribute& attribute) {
        attributeUsed_[tree_.attributeIndex(attribute)] = true;
    }
    // Marks the element's character data as read: any other is reported.
    void useText(NodeId node) { textUsed_[node] = true; }

    // Something the read cannot keep: strict, DocumentError; lenient, a warning. The
    // element counts as used (reported once).
    void problem(NodeId node, const std::wstring& what);
    void warning(NodeId node, const std::wstring& what);
    // Refuses the document at `node`: DocumentError, or in a classic read `classic`.
    template <typename ClassicFailure>
    [[noreturn]] void refuse(NodeId node, const std::wstring& what, const ClassicFailure& classic) {
        if (classic_)
            classic();
        fail(node, what);
    }
    [[noreturn]] void fail(NodeId node, const std::wstring& what) const;
    // Called in a handler of a core library exception raised while reading `node`:
    // rethrows it unchanged in a classic read (and DocumentErrors always), else as a
    // DocumentError with its message, the place, the set and the property.
    [[noreturn]] void rethrowAt(NodeId node) const;

    // The set and property being read, for messages.
    class SetScope {
    public:
        SetScope(ReadContext& context, NodeId node);
        ~SetScope();
        SetScope(const SetScope&) = delete;
        SetScope& operator=(const SetScope&) = delete;

    private:
        ReadContext& context_;
        NodeId previousSet_;
        NodeId previousProperty_;
    };
    class PropertyScope {
    public:
        PropertyScope(ReadContext& context, NodeId node);
        ~PropertyScope();
        PropertyScope(const PropertyScope&) = delete;
        PropertyScope& operator=(const PropertyScope&) = delete;

    private:
        ReadContext& context_;
        NodeId previous_;
    };

    // Records the document InstanceUID of a set read (`node`, of entry `set`): a
    // second set with the same one is a problem.
    void registerSet(NodeId node, const MetaMetadata::MetaMetadataSet& set,
                     const Types::UUID& documentUID);
    // Records a reference element, to check once every set is read that the document
    // holds its target (unless it is written as dangling), that the target is of the
    // kind `property` refers to and, for a `strong` one, that no other strong
    // reference or nesting owns the target (a warning: files that do are kept as they
    // are).
    void expectTarget(NodeId node, const MetaMetadata::MetaElement& property,
                      const Types::UUID& documentUID, bool dangling, bool strong);
    // Checks the kind of a set element met inside a reference property; false (reported)
    // when it is not one the property refers to.
    bool checkKind(NodeId node, const MetaMetadata::MetaMetadataSet& set,
                   const MetaMetadata::MetaElement& property);

    // Counts a Preface read; true for the first one.
    bool firstPreface() noexcept { return ++prefaces_ == 1; }

    // After the read: checks the recorded references, then (strict or with a warning
    // receiver) reports every element and attribute the read did not use.
    void finish();

private:
    struct Expected {
        NodeId node;
        NodeId set;
        NodeId property;
        const MetaMetadata::MetaElement* element;
        Types::UUID target;
        bool strong;
    };
    struct Registered {
        NodeId node;
        const MetaMetadata::MetaMetadataSet* set;
    };

    std::wstring where() const;
    XML2Partition::ReaderIssue issueAt(NodeId node, const std::wstring& what) const;
    void report(NodeId node, const std::wstring& what, bool error);
    void sweep();
    // Whether a set element stands inside a property (not at the top or in the
    // floating group).
    bool isNested(NodeId set) const;

    const ReadTree& tree_;
    Metadata::PartitionMetadata& partition_;
    const MetaMetadata::Dictionary& dictionary_;
    const XML2Partition::ReaderOptions& options_;
    std::wstring documentName_;
    bool classic_;
    InstanceUIDRegistry uids_;
    std::vector<bool> nodeUsed_;
    std::vector<bool> attributeUsed_;
    std::vector<bool> textUsed_;
    std::vector<bool> reported_;
    std::map<std::wstring, const MetaMetadata::MetaMetadataSet*> setsByName_;
    std::map<std::wstring, const MetaMetadata::MetaMetadataSet*> setsByLocalName_;
    std::vector<const MetaMetadata::MetaMetadataSet*> setOfName_;
    std::vector<const MetaMetadata::MetaElement*> elementOfName_;
    std::vector<bool> nameLooked_;
    std::unordered_map<Types::UUID::Bytes, Registered, Metadata::InstanceUIDIndex::Hash> sets_;
    std::vector<Expected> expected_;
    std::size_t prefaces_ = 0;
    NodeId currentSet_ = ReadTree::none;
    NodeId currentProperty_ = ReadTree::none;
};

} // namespace Tessel::XMLBuilder
