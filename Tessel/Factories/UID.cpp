#include "Tessel/Factories/UID.h"

#include "Tessel/Exceptions.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <unistd.h>
#include <uuid/uuid.h>

namespace Tessel::Factories::UID {

namespace {

// RFC 4122 version 1 UUIDs made in the process: the count of 100 ns intervals since
// 1582-10-15, strictly increasing under a lock, with a clock sequence and a node
// (multicast bit set, as RFC 4122 section 4.5 asks of a node that is no MAC address)
// drawn at random for each process. libuuid's time-based generator contacts uuidd or
// rewrites its clock file on every call, which costs microseconds per UUID.
class TimeBasedGenerator {
public:
    Types::UUID next() {
        std::uint64_t ticks = 0;
        std::uint16_t clockSequence = 0;
        Types::UUID::Bytes bytes{};
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            const pid_t process = getpid();
            if (process != process_) // a new process (or a fork) draws its own
                seed(process);
            ticks = std::max(currentTicks(), lastTicks_ + 1);
            lastTicks_ = ticks;
            clockSequence = clockSequence_;
            std::copy(node_, node_ + 6, bytes.begin() + 10);
        }
        const std::uint32_t timeLow = static_cast<std::uint32_t>(ticks);
        const auto timeMid = static_cast<std::uint16_t>(ticks >> 32);
        const auto timeHighAndVersion = static_cast<std::uint16_t>((ticks >> 48 & 0x0fff) | 0x1000);
        bytes[0] = static_cast<std::uint8_t>(timeLow >> 24);
        bytes[1] = static_cast<std::uint8_t>(timeLow >> 16);
        bytes[2] = static_cast<std::uint8_t>(timeLow >> 8);
        bytes[3] = static_cast<std::uint8_t>(timeLow);
        bytes[4] = static_cast<std::uint8_t>(timeMid >> 8);
        bytes[5] = static_cast<std::uint8_t>(timeMid);
        bytes[6] = static_cast<std::uint8_t>(timeHighAndVersion >> 8);
        bytes[7] = static_cast<std::uint8_t>(timeHighAndVersion);
        bytes[8] = static_cast<std::uint8_t>((clockSequence >> 8 & 0x3f) | 0x80);
        bytes[9] = static_cast<std::uint8_t>(clockSequence);
        return Types::UUID(bytes);
    }

private:
    void seed(pid_t process) {
        uuid_t random;
        uuid_generate_random(random);
        clockSequence_ = static_cast<std::uint16_t>((random[0] << 8 | random[1]) & 0x3fff);
        std::copy(random + 2, random + 8, node_);
        node_[0] |= 0x01;
        process_ = process;
    }

    static std::uint64_t currentTicks() {
        using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10000000>>;
        constexpr std::uint64_t gregorianToUnixEpoch = 0x01B21DD213814000;
        const auto sinceUnixEpoch =
            std::chrono::duration_cast<Ticks>(std::chrono::system_clock::now().time_since_epoch());
        return static_cast<std::uint64_t>(sinceUnixEpoch.count()) + gregorianToUnixEpoch;
    }

    std::mutex mutex_;
    pid_t process_ = 0;
    std::uint64_t lastTicks_ = 0;
    std::uint16_t clockSequence_ = 0;
    std::uint8_t node_[6] = {};
};

} // namespace

Types::UUID generateUUID(int version) {
    switch (version) {
    case 1: {
        static TimeBasedGenerator generator;
        return generator.next();
    }
    case 4: {
        uuid_t generated;
        uuid_generate_random(generated);
        Types::UUID::Bytes bytes;
        static_assert(sizeof generated == sizeof bytes, "a UUID is 16 bytes");
        std::copy(generated, generated + sizeof generated, bytes.begin());
        return Types::UUID(bytes);
    }
    default:
        TESSEL_THROW(Exceptions::InvalidFormat,
                     L"UUID version " << version << L" is not supported (1 or 4)");
    }
}

} // namespace Tessel::Factories::UID
