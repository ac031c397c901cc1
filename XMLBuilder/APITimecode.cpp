// Frame counts as SMPTE ST 12-1 timecode texts.

#include "XMLBuilder/API.h"

#include <cstdio>

namespace Tessel::API {

std::string timecodeText(std::int64_t frames, std::uint32_t roundedBase, bool dropFrame) {
    if (roundedBase == 0)
        return {};
    // Magnitude in unsigned arithmetic, so that the most negative count has one too.
    std::uint64_t count =
        frames < 0 ? 0 - static_cast<std::uint64_t>(frames) : static_cast<std::uint64_t>(frames);
    const std::uint64_t base = roundedBase;
    if (dropFrame && base % 30 == 0) {
        const std::uint64_t dropped = base / 15;                      // per dropping minute
        const std::uint64_t perMinute = base * 60 - dropped;          // frames in such a minute
        const std::uint64_t perTenMinutes = base * 600 - 9 * dropped; // frames in ten minutes
        const std::uint64_t tens = count / perTenMinutes;
        const std::uint64_t rest = count % perTenMinutes;
        // The first minute of ten keeps every number; each later one skips `dropped`.
        const std::uint64_t skippedMinutes = rest < dropped ? 0 : (rest - dropped) / perMinute;
        count += 9 * dropped * tens + dropped * skippedMinutes;
    }
    const std::uint64_t frameNumber = count % base;
    const std::uint64_t seconds = count / base;
    char text[48];
    std::snprintf(text, sizeof text, "%s%02llu:%02llu:%02llu%c%02llu", frames < 0 ? "-" : "",
                  static_cast<unsigned long long>(seconds / 3600),
                  static_cast<unsigned long long>(seconds / 60 % 60),
                  static_cast<unsigned long long>(seconds % 60), dropFrame ? ';' : ':',
                  static_cast<unsigned long long>(frameNumber));
    return text;
}

} // namespace Tessel::API
