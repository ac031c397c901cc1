#pragma once

// What the two reference element kinds share: building a reference resolved to a
// set, checking the kind of an unverified one, and resolving through the partition's
// InstanceUID index.

#include "Tessel/Types/Identifiers.h"

#include <memory>

namespace Tessel::Types {
class Reference;
} // namespace Tessel::Types

namespace Tessel::Metadata {

class Element;
class MetadataSet;

// A new reference of `kind` (StrongReference or WeakReference) held by `referrer` and
// resolved to `target`. Throws Exceptions::Assertion "target != 0" for null and
// Exceptions::InvalidFormat "<referrer name>: the target set belongs to another
// partition" for a set of another partition.
std::unique_ptr<Types::Reference> makeResolvedReference(Types::Identifiers::Identifier kind,
                                                        MetadataSet* target,
                                                        const Element& referrer);

// Throws Exceptions::InvalidFormat "<referrer name>: a K cannot be given to an element
// of type E" when `reference` is not of `kind`.
void checkReferenceKind(const Types::Reference& reference, Types::Identifiers::Identifier kind,
                        const Element& referrer);

// The set `reference` is resolved to, or null.
MetadataSet* resolvedSet(const Types::Reference& reference) noexcept;

// Resolves `reference` (held by `referrer`) to the first set of the referrer's
// partition with its target UUID, unless it is resolved already; returns whether it
// is resolved afterwards.
bool resolveThroughIndex(Types::Reference& reference, const Element& referrer);

} // namespace Tessel::Metadata
