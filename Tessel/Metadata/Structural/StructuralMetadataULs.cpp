/*
 * A function-local static holds the label, so code that runs during the static initialization of
 * other files can already ask for it.
 */
#include "Tessel/Metadata/Structural/StructuralMetadataULs.h"

namespace Tessel::Metadata::Structural::StructuralMetadataULs {

const Types::UniversalLabel& instanceUID() {
    static const Types::UniversalLabel label(
        std::array<std::uint8_t, 16>{0x06, 0x0e, 0x2b, 0x34, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01,
                                     0x15, 0x02, 0x00, 0x00, 0x00, 0x00});
    return label;
}

} // namespace Tessel::Metadata::Structural::StructuralMetadataULs
