/*
 * Turns the InstanceUID texts of a document into partition UUIDs. Keeping, both public methods
 * just parse the text; renumbering, they share one table entry per InstanceUID, so whichever is
 * called first fixes the UUID and the other gets the same one.
 */
#include "XMLBuilder/InstanceUIDRegistry.h"

#include "Tessel/Exceptions.h"
#include "Tessel/Factories/UID.h"
#include "Tessel/Types/DottedHexadecimal.h"

#include <optional>

namespace Tessel::XMLBuilder {

namespace {

std::optional<Types::UUID> uuidOf(const std::wstring& text) {
    try {
        return Types::UUID(text, Types::DottedHexadecimal);
    } catch (const Exceptions::InvalidFormat&) {
        return std::nullopt;
    }
}

} // namespace

Types::UUID& InstanceUIDRegistry::entryFor(const std::wstring& documentText,
                                           const Types::UUID& fresh) {
    // try_emplace leaves an existing entry untouched, so `fresh` counts only for an InstanceUID
    // not met before. Texts that parse to the same 16 bytes share one entry.
    if (const std::optional<Types::UUID> uuid = uuidOf(documentText))
        return byBytes_.try_emplace(uuid->bytes(), fresh).first->second;
    return byOddText_.try_emplace(documentText, fresh).first->second;
}

Types::UUID InstanceUIDRegistry::setInstanceUID(const std::wstring& documentText,
                                                const Types::UUID& created) {
    if (keep_)
        return Types::UUID(documentText, Types::DottedHexadecimal);
    return entryFor(documentText, created);
}

Types::UUID InstanceUIDRegistry::referenceTarget(const std::wstring& documentText) {
    if (keep_)
        return Types::UUID(documentText, Types::DottedHexadecimal);
    if (const std::optional<Types::UUID> uuid = uuidOf(documentText)) {
        // Searched before inserting, so that a UUID is generated here only for bytes without an
        // entry.
        const auto known = byBytes_.find(uuid->bytes());
        if (known != byBytes_.end())
            return known->second;
        return byBytes_.emplace(uuid->bytes(), Factories::UID::generateUUID(1)).first->second;
    }
    return entryFor(documentText, Factories::UID::generateUUID(1));
}

} // namespace Tessel::XMLBuilder
