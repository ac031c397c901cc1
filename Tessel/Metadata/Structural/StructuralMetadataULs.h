#pragma once

// Universal labels of the ST 377-1 structural metadata elements the library names in
// code.

#include "Tessel/Types/UniversalLabel.h"

namespace Tessel::Metadata::Structural::StructuralMetadataULs {

// InterchangeObject's InstanceUID: 06.0e.2b.34.01.01.01.01.01.01.15.02.00.00.00.00
const Types::UniversalLabel& instanceUID();

} // namespace Tessel::Metadata::Structural::StructuralMetadataULs
