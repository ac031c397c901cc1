#pragma once

// Keys of the ST 377-1 structural metadata sets the library names in code.

#include "Tessel/KLV/Key.h"

namespace Tessel::Metadata::Structural::StructuralMetadataKeys {

// 06.0e.2b.34.02.53.01.01.0d.01.01.01.01.01.2f.00
const KLV::Key& preface();

} // namespace Tessel::Metadata::Structural::StructuralMetadataKeys
