#pragma once

// Frame counts as SMPTE ST 12-1 timecode texts: HH:MM:SS:FF, or HH:MM:SS;FF counted
// in drop-frame form, where frame numbers 0 and 1 (0 to 3 at 60 frames) of every
// minute but each tenth are skipped so that 30000/1001 and 60000/1001 material keeps
// step with the clock.

#include <cstdint>
#include <string>

namespace mxfxml {

// `frames` counted from 00:00:00:00 at `roundedBase` frames per second, as
// "HH:MM:SS:FF" (hours not wrapped at 24; a negative count gets a leading "-").
// With `dropFrame` the separator before the frames is ";", and when `roundedBase` is
// a multiple of 30 frame numbers are dropped (2 per minute per 30 frames of base).
// A base of 0 has no timecode form: the result is empty. Throws nothing but
// std::bad_alloc.
std::string timecodeText(std::int64_t frames, std::uint32_t roundedBase, bool dropFrame);

} // namespace mxfxml
