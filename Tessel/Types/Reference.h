#pragma once

// The family of the reference value types (StrongReference, WeakReference): the
// InstanceUID of the target set, 16 bytes in KLV. A reference is either unverified (it
// carries a bare UUID) or resolved (it points at a target object and reads the target's
// current InstanceUID, so it agrees with a target whose InstanceUID changes later).

#include "Tessel/Types/StringRepresentation.h"
#include "Tessel/Types/UUID.h"
#include "Tessel/Types/ValueType.h"

#include <string>

namespace Tessel::Types {

class ReferenceTarget;

class Reference : public SimpleDataType {
public:
    // An unverified reference to the all-zero UUID.
    Reference() noexcept = default;
    // An unverified reference to `target`.
    explicit Reference(const UUID& target) noexcept : uuid_(target) {}
    // An unverified reference to the UUID of the text (representation 0). Throws
    // Exceptions::InvalidFormat as UUID(text) does.
    explicit Reference(const std::wstring& text) : uuid_(text, DottedHexadecimal) {}

    // The resolved target's current InstanceUID; else the stored UUID.
    UUID target() const;
    // target() as text in representation 0.
    std::wstring toString() const;

    // Points the reference at `target` (not owned; it must outlive the reference or be
    // replaced first). A null target makes the reference unverified again, keeping the
    // InstanceUID its target had last.
    void resolve(const ReferenceTarget* target);
    // The target object, or null while unverified.
    const ReferenceTarget* resolvedTarget() const noexcept { return resolved_; }

    std::size_t serializedSize() const override { return 16; }
    void write(DataIO::DataSink& sink) const override;

protected:
    // Reads the KLV form (an unverified reference); fails as requireFixedSize and
    // DataSource::read do.
    Reference(DataIO::DataSource& source, std::size_t size, Identifiers::Identifier type);

private:
    UUID uuid_;
    const ReferenceTarget* resolved_ = nullptr;
};

} // namespace Tessel::Types
