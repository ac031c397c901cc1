#include "Tessel/Factories/UID.h"

#include "Tessel/Exceptions.h"

#include <uuid/uuid.h>

namespace Tessel::Factories::UID {

Types::UUID generateUUID(int version) {
    uuid_t generated;
    switch (version) {
    case 1:
        // The result says whether uuidd guaranteed uniqueness across processes; without
        // it the UUID is still time-based and unique within this process.
        static_cast<void>(uuid_generate_time_safe(generated));
        break;
    case 4:
        uuid_generate_random(generated);
        break;
    default:
        TESSEL_THROW(Exceptions::InvalidFormat,
                     L"UUID version " << version << L" is not supported (1 or 4)");
    }
    Types::UUID::Bytes bytes;
    static_assert(sizeof generated == sizeof bytes, "a UUID is 16 bytes");
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = generated[i];
    return Types::UUID(bytes);
}

} // namespace Tessel::Factories::UID
