#pragma once

// The built-in dictionary as one dictionary shared by every caller that needs no
// definitions of its own.

#include "Tessel/Metadata/PartitionDictionary.h"

namespace Tessel::MXF {

// The same dictionary on every call (made on the first, thread-safely), holding the
// built-in data. Callers only read it: to load further definitions, take a
// MetaMetadata::Dictionary::createDefault() of your own, since loading into this one
// would change it for everyone. Throws Exceptions::InvalidFormat as
// Dictionary::createDefault does should the built-in data be malformed.
const Metadata::PartitionDictionary::DictionaryPointer& standardDictionary();

} // namespace Tessel::MXF
