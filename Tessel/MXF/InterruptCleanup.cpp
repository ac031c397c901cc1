#include "Tessel/MXF/InterruptCleanup.h"

#include <array>
#include <atomic>
#include <csignal>
#include <cstring>
#include <mutex>
#include <unistd.h>

namespace Tessel::MXF {

namespace {

// A handler may only touch memory that no allocation moves and state it can read
// atomically: a fixed table of paths, each slot published by its flag.
constexpr std::size_t slotCount = 64;
constexpr std::size_t pathCapacity = 4096;

struct Slot {
    std::atomic<bool> used{false};
    std::atomic<bool> armed{false};
    char path[pathCapacity] = {};
};

std::array<Slot, slotCount> slots;

constexpr std::array<int, 4> cleanedSignals = {SIGINT, SIGTERM, SIGHUP, SIGXFSZ};

extern "C" void removeTemporaryFiles(int signalNumber) {
    for (Slot& slot : slots)
        if (slot.armed.load())
            ::unlink(slot.path);
    // Die of the signal as the program would have without the handler.
    std::signal(signalNumber, SIG_DFL);
    ::raise(signalNumber);
}

void installHandlers() noexcept {
    for (const int signalNumber : cleanedSignals) {
        struct sigaction current {};
        if (::sigaction(signalNumber, nullptr, &current) != 0 || current.sa_handler != SIG_DFL)
            continue;
        struct sigaction handler {};
        handler.sa_handler = removeTemporaryFiles;
        sigemptyset(&handler.sa_mask);
        ::sigaction(signalNumber, &handler, nullptr);
    }
}

} // namespace

int registerInterruptCleanup(const std::string& path) noexcept {
    static std::once_flag installed;
    try {
        std::call_once(installed, installHandlers);
    } catch (...) {
        return -1;
    }
    if (path.size() >= pathCapacity)
        return -1;
    for (std::size_t index = 0; index < slots.size(); ++index) {
        Slot& slot = slots[index];
        if (slot.used.exchange(true))
            continue;
        std::memcpy(slot.path, path.c_str(), path.size() + 1);
        slot.armed.store(true);
        return static_cast<int>(index);
    }
    return -1;
}

void unregisterInterruptCleanup(int slot) noexcept {
    if (slot < 0)
        return;
    slots[static_cast<std::size_t>(slot)].armed.store(false);
    slots[static_cast<std::size_t>(slot)].used.store(false);
}

} // namespace Tessel::MXF
