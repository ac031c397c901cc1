#pragma once

// What ffprobe reads from an MXF file: its streams, with the codec, rates, picture size
// and tags (timecode, package and track names) that come from the header metadata's
// descriptors and tracks, and the file's tags (Identification, material package,
// timecode).

#include <map>
#include <string>
#include <vector>

namespace mxfxml::testing {

using ProbeEntries = std::map<std::string, std::string>;

struct MediaProbe {
    int status = -1;
    std::vector<ProbeEntries> streams; // e.g. "codec_name" → "mpeg2video", "tag:timecode" → ...
    ProbeEntries file;                 // the file's tags, "tag:company_name" → ...
    std::vector<std::string> errors;   // what ffprobe printed at level "error", pointers blanked
};

// Whether ffprobe was found when the tests were configured.
bool haveMediaProbe();

// The entries probeMedia asks for unless told otherwise.
extern const char* const headerEntries;

// Runs ffprobe on `path`, asking for `entries` (ffprobe's -show_entries).
MediaProbe probeMedia(const std::string& path, const std::string& entries = headerEntries);

// `entries` with only the keys `kept`.
ProbeEntries only(const ProbeEntries& entries, const std::vector<std::string>& kept);

// `entries` without the keys `left`.
ProbeEntries without(ProbeEntries entries, const std::vector<std::string>& left);

} // namespace mxfxml::testing
