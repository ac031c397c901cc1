/*
 * The key is built on the first call, in a thread-safe way, and later calls return a reference to
 * that same object.
 */
#include "Tessel/Metadata/Structural/StructuralMetadataKeys.h"

namespace Tessel::Metadata::Structural::StructuralMetadataKeys {

const KLV::Key& preface() {
    static const KLV::Key key(KLV::Key::Bytes{0x06, 0x0e, 0x2b, 0x34, 0x02, 0x53, 0x01, 0x01, 0x0d,
                                              0x01, 0x01, 0x01, 0x01, 0x01, 0x2f, 0x00});
    return key;
}

} // namespace Tessel::Metadata::Structural::StructuralMetadataKeys
