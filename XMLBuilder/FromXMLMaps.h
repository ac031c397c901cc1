#pragma once

// The lookup tables that one read of an XML document shares between its steps.

#include "XMLBuilder/InstanceUIDRegistry.h"

#include <map>
#include <string>

namespace Tessel::MetaMetadata {
class MetaMetadataSet;
}

namespace Tessel::XMLBuilder {

// A set's XML tag name to its dictionary entry; the first entry met for a name stays.
// The entries belong to the dictionary, which outlives the read.
using XMLTagMap = std::map<std::wstring, const MetaMetadata::MetaMetadataSet*>;

} // namespace Tessel::XMLBuilder
