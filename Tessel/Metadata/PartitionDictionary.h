#pragma once

// The dictionary view of one partition: the shared meta-dictionary plus the
// partition's primer, the two-way map between the 2-byte local tags used in its
// local sets and the universal labels of the elements. The MXF reader fills the
// primer from a file's primer pack (addEntry); writing a set registers the tags it
// uses (findOrGenerate); the MXF writer writes the entries as a primer pack.

#include "Tessel/Templates.h"
#include "Tessel/Types/LocalTag.h"
#include "Tessel/Types/UniversalLabel.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>

namespace Tessel::MetaMetadata {
class Dictionary;
} // namespace Tessel::MetaMetadata

namespace Tessel::Metadata {

class PartitionDictionary {
public:
    using DictionaryPointer =
        Templates::SharedPtr<const MetaMetadata::Dictionary, Templates::LockedCounter>;
    // Primer entries by local tag: (tag value, exact label).
    using Entries = std::map<std::uint16_t, Types::UniversalLabel>;
    using const_iterator = Entries::const_iterator;

    // Throws Exceptions::Assertion "dictionary_" when `dictionary` is empty.
    explicit PartitionDictionary(DictionaryPointer dictionary);

    // The meta-dictionary; never empty.
    const DictionaryPointer& dictionary() const noexcept { return dictionary_; }

    // The label for `tag`: the primer's entry, else the label of the dictionary
    // element whose static tag it is. When neither knows the tag: with
    // `raiseIfUnknown`, throws Exceptions::InvalidFormat "local tag xx.xx has no
    // universal label in the primer"; without, returns the empty label: all zero
    // bytes (text 00.00...), which isEmptyLabel (EmptyLabel.h) recognises.
    Types::UniversalLabel find(const Types::LocalTag& tag, bool raiseIfUnknown = true) const;

    // The local tag for `label`: the primer's entry for it (exact label, else the
    // same label with another registry version byte), else the static tag of the
    // dictionary element with that label when no other label holds it, else a new
    // dynamic tag counted down from 0xffff that no entry uses. Tags found in the
    // dictionary and generated tags become primer entries. Throws
    // Exceptions::InvalidFormat "cannot give a local tag to an empty label" for an
    // empty label and Exceptions::InvalidLength "no free dynamic local tag is left"
    // when all 32768 dynamic tags are in use.
    Types::LocalTag findOrGenerate(const Types::UniversalLabel& label);

    // The local tag findOrGenerate would give `label` without registering anything:
    // the primer's entry, else the dictionary element's free static tag; empty when a
    // new dynamic tag (or nothing, for an empty label) would be needed.
    std::optional<Types::LocalTag> findTag(const Types::UniversalLabel& label) const;

    // Registers a primer entry read from a file. Re-registering the same pair does
    // nothing; a label that already has a tag keeps that one for findOrGenerate, and
    // the new tag maps to it too. Throws Exceptions::InvalidFormat "local tag xx.xx is
    // already registered for <label>" when the tag already maps to another label;
    // the primer is unchanged then.
    void addEntry(const Types::LocalTag& tag, const Types::UniversalLabel& label);

    // The primer entries in ascending tag order.
    const_iterator begin() const noexcept { return entries_.begin(); }
    const_iterator end() const noexcept { return entries_.end(); }
    std::size_t size() const noexcept { return entries_.size(); }

private:
    using NormalizedLabel = std::array<std::uint8_t, 16>; // version byte cleared

    void insert(std::uint16_t tag, const Types::UniversalLabel& label);
    // The static tag of the dictionary element with `label`, unless it is 0 or a primer
    // entry holds it already.
    std::optional<std::uint16_t> freeStaticTag(const Types::UniversalLabel& label) const;

    DictionaryPointer dictionary_;
    Entries entries_;
    std::map<NormalizedLabel, std::uint16_t> tagsByLabel_;
    std::uint32_t nextDynamicTag_ = 0xffff; // next candidate, counting down
};

} // namespace Tessel::Metadata
