#pragma once

// What an updated MXF file must keep of the original, seen from outside: every KLV but
// the header metadata and the packs that frame it, the frames ffmpeg decodes, and what
// ffprobe reports of the streams and the file.

#include <map>
#include <string>
#include <vector>

namespace mxfxml::testing {

// Every KLV of the file at `path` that is not a partition pack, header metadata (primer
// to HeaderByteCount), fill item or random index pack, each as its bytes: the essence,
// index table segments, system items and generic streams, in file order.
std::vector<std::string> essenceAndIndexKLVs(const std::string& path);

// ffmpeg's frame checksums of the file's first 4 seconds (`ffmpeg -v error -i PATH -t 4
// -f framemd5 -`: every frame of the samples but the long clip behind the big header,
// whose essence bytes the KLV comparison covers), the comment lines left out, and what
// ffmpeg printed on standard error, pointers blanked.
struct DecodedFrames {
    int status = -1;
    std::string checksums;
    std::string errors;
};
DecodedFrames decodeFrames(const std::string& path);

// `ffprobe -show_format -show_streams`: one map per section, without the file name, and
// without the Identification's tags (which an update appends) and, with `sizeAside`,
// the file size and bit rate.
using ProbeSections = std::vector<std::map<std::string, std::string>>;
ProbeSections probeFormatAndStreams(const std::string& path, bool sizeAside = false);

// What a tool printed on standard error beyond the reader's warnings of missing
// required properties, which some samples lack (and the count of those not shown).
std::string unexpectedMessages(const std::string& err);

// The SHA-256 of the file, to tell that it did not change.
std::string fileHash(const std::string& path);

} // namespace mxfxml::testing
