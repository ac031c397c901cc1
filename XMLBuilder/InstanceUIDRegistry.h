#pragma once

// The InstanceUIDs of one read: which UUID each InstanceUID of the document stands for
// in the partition. Keeping, the document's own; renumbering, a new one per document
// InstanceUID, shared by the set that carries it and by every reference to it
// (whichever of them is read first). Keyed by the 16 bytes; a text that is no UUID
// (only a lenient read meets one) is keyed by its text.

#include "Tessel/Metadata/InstanceUIDIndex.h"
#include "Tessel/Types/UUID.h"

#include <map>
#include <string>
#include <unordered_map>

namespace Tessel::XMLBuilder {

class InstanceUIDRegistry {
public:
    explicit InstanceUIDRegistry(bool keep = false) : keep_(keep) {}

    bool keepsInstanceUIDs() const noexcept { return keep_; }

    // The UUID that the set carrying `documentText` takes, `created` being the one the
    // partition gave it. Keeping, the document's UUID; renumbering, the UUID a
    // reference read before reserved for it, else `created`. Throws
    // Exceptions::InvalidFormat for a text that is no UUID when keeping.
    Types::UUID setInstanceUID(const std::wstring& documentText, const Types::UUID& created);

    // The UUID a reference to `documentText` names: keeping, the document's UUID;
    // renumbering, the set's when it was read, else a new one the set takes when it is
    // read later. Throws Exceptions::InvalidFormat for a text that is no UUID when
    // keeping.
    Types::UUID referenceTarget(const std::wstring& documentText);

private:
    // The entry for `documentText`, made with `fresh` when there is none.
    Types::UUID& entryFor(const std::wstring& documentText, const Types::UUID& fresh);

    bool keep_;
    std::unordered_map<Types::UUID::Bytes, Types::UUID, Metadata::InstanceUIDIndex::Hash> byBytes_;
    std::map<std::wstring, Types::UUID> byOddText_;
};

} // namespace Tessel::XMLBuilder
