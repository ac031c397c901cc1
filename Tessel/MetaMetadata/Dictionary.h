#pragma once

// The meta-dictionary: every set and element definition the library knows, with their
// XML names and namespaces. The built-in data is compiled into the library; further
// files of the same text format (see data/dictionary/README.md) can be loaded at run
// time.
//
// Look-ups by key or label ignore the registry version byte (byte 8). A dictionary is
// not changed by reads, so reads from several threads are safe; loading must not
// overlap with any other use of the same dictionary.

#include "Tessel/KLV/Key.h"
#include "Tessel/MetaMetadata/MetaElement.h"
#include "Tessel/MetaMetadata/MetaMetadataSet.h"
#include "Tessel/MetaMetadata/VersionlessLabel.h"
#include "Tessel/Templates.h"
#include "Tessel/Types/UniversalLabel.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Tessel::MetaMetadata {

class Dictionary {
public:
    using MetaMetadataSetList = std::vector<Templates::SharedPtr<const MetaMetadataSet>>;
    using MetaElementList = std::vector<Templates::SharedPtr<const MetaElement>>;
    // `*it` is a Templates::SharedPtr<const MetaMetadataSet>, never null.
    using MetaMetadataSetIterator = MetaMetadataSetList::const_iterator;
    // `*it` is a Templates::SharedPtr<const MetaElement>, never null.
    using MetaElementIterator = MetaElementList::const_iterator;

    // A dictionary without definitions; only the reserved prefixes are bound: "s377m"
    // (urn:SMPTE:S377M), "rp210" (urn:SMPTE:RP210), "groups" (urn:SMPTE:Groups:MXF),
    // "types" (urn:SMPTE:Types:MXF), "s422mTypes" (urn:SMPTE:S422MTypes:MXF).
    Dictionary();
    // Copies share the (immutable) definitions; loading into a copy leaves the original
    // unchanged.
    Dictionary(const Dictionary&) = default;
    Dictionary& operator=(const Dictionary&) = default;

    // A new dictionary holding the built-in data. The data is parsed once per process;
    // each call returns a cheap copy. Throws Exceptions::InvalidFormat as loadText does
    // should the built-in data be malformed.
    static Templates::SharedPtr<Dictionary> createDefault();

    // Loads the definitions of a dictionary text file. Throws Exceptions::InvalidFormat
    // "cannot read dictionary file '<path>'" when the file cannot be read, and otherwise
    // as loadText does, with the path as source name.
    void loadFile(const std::string& path);

    // Loads the definitions of `text` (UTF-8, the data/dictionary format). All or
    // nothing: when anything is wrong, Exceptions::InvalidFormat
    // "<sourceName>:<line>: <what is wrong>" is thrown and the dictionary is unchanged.
    // Wrong are: malformed lines; undeclared prefixes or element names; a definition
    // whose key or label (version byte ignored) is already defined differently; a
    // static local tag, an element name (within its namespace) or a set name already
    // used by another definition; a prefix bound to two namespaces or a namespace given
    // two prefixes, including the reserved prefixes above. Repeating an identical
    // definition is allowed and changes nothing.
    void loadText(std::string_view text, const std::string& sourceName);

    // Programmatic definitions, with the checks of loadText; `origin` (for example
    // "file:line") names the definition in messages, also in those of later conflicts.
    // Each call either succeeds or throws Exceptions::InvalidFormat "<origin>: <what>"
    // and changes nothing. An element's or set's "XMLDefaultPrefix" must be bound, to
    // its "XMLNamespaceURI"; every attribute element of a set must be in the dictionary.
    void addNamespace(const std::wstring& prefix, const std::wstring& namespaceURI,
                      const std::wstring& origin);
    void addMetaElement(const Templates::SharedPtr<const MetaElement>& element,
                        const std::wstring& origin);
    void addMetaMetadataSet(const Templates::SharedPtr<const MetaMetadataSet>& set,
                            const std::wstring& origin);

    // Definitions in the order they were loaded.
    MetaMetadataSetIterator metaMetadataSetBegin() const noexcept { return content_->sets.begin(); }
    MetaMetadataSetIterator metaMetadataSetEnd() const noexcept { return content_->sets.end(); }
    std::size_t metaMetadataSetCount() const noexcept { return content_->sets.size(); }
    MetaElementIterator metaElementBegin() const noexcept { return content_->elements.begin(); }
    MetaElementIterator metaElementEnd() const noexcept { return content_->elements.end(); }
    std::size_t metaElementCount() const noexcept { return content_->elements.size(); }

    // Indexed look-ups; each returns null when nothing matches.
    Templates::SharedPtr<const MetaMetadataSet> findMetaMetadataSet(const KLV::Key& key) const;
    Templates::SharedPtr<const MetaMetadataSet>
    findMetaMetadataSetByTagName(std::wstring_view tagName) const;
    Templates::SharedPtr<const MetaElement>
    findMetaElement(const Types::UniversalLabel& label) const;
    Templates::SharedPtr<const MetaElement> findMetaElementByLocalTag(std::uint16_t localTag) const;
    Templates::SharedPtr<const MetaElement> findMetaElementByName(std::wstring_view namespaceURI,
                                                                  std::wstring_view tagName) const;

    // The namespace bound to `prefix`, or the prefix of `namespaceURI`; an empty text
    // when there is none.
    const std::wstring& namespaceURI(std::wstring_view prefix) const;
    const std::wstring& prefix(std::wstring_view namespaceURI) const;

private:
    // A definition and where it came from.
    template <typename Value>
    struct Defined {
        Value value;
        std::wstring origin;
    };
    using Name = std::pair<std::wstring, std::wstring>;

    void checkNamespaceOf(const PropertyMap& properties, const std::wstring& what,
                          const std::wstring& origin) const;

    // The definitions and their indexes, shared between copies until one of them
    // changes (copy on write), so copying a dictionary costs nothing.
    struct Content {
        MetaMetadataSetList sets;
        MetaElementList elements;
        std::map<LabelBytes, Defined<Templates::SharedPtr<const MetaMetadataSet>>> setsByKey;
        std::map<std::wstring, Defined<Templates::SharedPtr<const MetaMetadataSet>>, std::less<>>
            setsByTagName;
        std::map<LabelBytes, Defined<Templates::SharedPtr<const MetaElement>>> elementsByLabel;
        std::map<std::uint16_t, Defined<Templates::SharedPtr<const MetaElement>>>
            elementsByLocalTag;
        // (namespace URI, tag name) of each element.
        std::map<Name, Defined<Templates::SharedPtr<const MetaElement>>> elementsByName;
        std::map<std::wstring, Defined<std::wstring>, std::less<>> namespacesByPrefix;
        std::map<std::wstring, Defined<std::wstring>, std::less<>> prefixesByNamespace;
    };

    // The content, first copied when another dictionary shares it.
    Content& mutableContent();

    std::shared_ptr<Content> content_;
};

} // namespace Tessel::MetaMetadata
