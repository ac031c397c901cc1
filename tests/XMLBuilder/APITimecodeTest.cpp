// Frame counts as timecode texts, non-drop and drop-frame at 30 and 60 frames per second.

#include "XMLBuilder/API.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using Tessel::API::timecodeText;

TEST(APITimecode, CountsFramesAsHoursMinutesSecondsAndFrames) {
    struct Case {
        std::int64_t frames;
        std::uint32_t base;
        bool dropFrame;
        const char* text;
    };
    const Case cases[] = {
        {0, 25, false, "00:00:00:00"},
        {900000, 25, false, "10:00:00:00"},
        {2159999, 25, false, "23:59:59:24"},
        {2160000, 25, false, "24:00:00:00"}, // not wrapped at a day
        {-1, 25, false, "-00:00:00:01"},
        {1799, 30, true, "00:00:59;29"},
        {1800, 30, true, "00:01:00;02"}, // numbers 0 and 1 of minute 1 are skipped
        {3597, 30, true, "00:01:59;29"},
        {3598, 30, true, "00:02:00;02"},
        {17981, 30, true, "00:09:59;29"},
        {17982, 30, true, "00:10:00;00"}, // every tenth minute keeps them
        {17982 + 1800, 30, true, "00:11:00;02"},
        {107892, 30, true, "01:00:00;00"},
        {150618, 30, true, "01:23:45;18"},
        {1800, 30, false, "00:01:00:00"},
        {3599, 60, true, "00:00:59;59"},
        {3600, 60, true, "00:01:00;04"}, // four numbers a minute at 60
        {35964, 60, true, "00:10:00;00"},
        {301218, 60, true, "01:23:45;18"},
        {25, 25, true, "00:00:01;00"}, // nothing to drop at 25
        {10, 0, false, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(timecodeText(c.frames, c.base, c.dropFrame), c.text)
            << c.frames << " frames at " << c.base << (c.dropFrame ? " drop frame" : "");
}

TEST(APITimecode, TakesTheWholeRangeOfPositions) {
    const auto lowest = std::numeric_limits<std::int64_t>::min();
    EXPECT_EQ(timecodeText(lowest, 1, false), "-2562047788015215:30:08:00");
    EXPECT_FALSE(timecodeText(std::numeric_limits<std::int64_t>::max(), 30, true).empty());
}

} // namespace
