// What `mxfxml info --json` says of every sample, read with jq, against what ffprobe
// reads of the same file: the writer's Identification, the material package's name,
// UMID and start timecode, and each essence track's name and duration. Two files that
// ffmpeg writes here with drop-frame timecodes at 30000/1001 and 60000/1001 join them.

#include "tests/tools/MXFFiles.h"
#include "tests/tools/MediaProbe.h"
#include "tests/tools/ToolProcess.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <vector>

namespace mxfxml {
namespace {

using testing::probeMedia;
using testing::runProgram;
using testing::runTool;
using testing::ScratchFolder;
using testing::writeFile;

// One line per fact, as "key=value"; tracks as "track=name|duration|edit rate".
const char* const infoFacts = R"jq((.packages | map(select(.kind == "material")) | .[0]) as $m
| (.identifications | last) as $i
| "company_name=\($i.company // "")", "product_name=\($i.product // "")",
  "product_version=\($i.version // "")", "material_package_name=\($m.name // "")",
  "material_package_umid=0x\($m.package_uid | gsub("[.]"; "") | ascii_upcase)",
  "timecode=\([$m.tracks[] | select(.timecode != null) | .timecode.start][0] // "")",
  ($m.tracks[] | select(.kind == "picture" or .kind == "sound" or .kind == "data")
   | "track=\(.name // "")|\(.duration)|\(.edit_rate)"))jq";

// The fraction is kept as read, neither reduced nor divided, so that durations can be compared in
// whole numbers.
struct Rational {
    std::int64_t numerator = 0;
    std::int64_t denominator = 1;
};

// "30000/1001" gives 30000 and 1001. The character between the numbers is read but not checked.
// With "25" alone the later reads fail and leave the denominator at its default 1.
Rational rationalOf(const std::string& text) {
    Rational rational;
    char slash = 0;
    std::istringstream(text) >> rational.numerator >> slash >> rational.denominator;
    return rational;
}

// Empty parts inside the text are kept: "|10|25/1" gives "", "10" and "25/1", so a track without a
// name still has three parts. A separator at the very end adds no part, so the last newline of
// jq's output makes no empty line.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::istringstream stream(text);
    for (std::string part; std::getline(stream, part, separator);)
        parts.push_back(part);
    return parts;
}

// The ASSERT macros need a function that returns void, and they leave only this function. A
// caller's loop therefore goes on with its next file, and the trace names the file that failed.
void expectSameFacts(const std::string& file) {
    SCOPED_TRACE(file);
    ScratchFolder folder;
    const auto info = runTool({"info", "--json", file});
    ASSERT_EQ(info.status, 0) << info.err;
    writeFile(folder.path("info.json"), info.out);
    // With -r jq prints plain text without JSON quotes. The filter also brings the UMID into
    // ffprobe's form: "06.0e.2b" at its start becomes "0x060E2B".
    const auto facts = runProgram(MXFXML_JQ, {"-r", infoFacts, folder.path("info.json")});
    ASSERT_EQ(facts.status, 0) << facts.err;

    // The tags asked for here have the same names as the keys in infoFacts, which lets the loop
    // look them up directly. A new fact has to be added in both places.
    const auto probe =
        probeMedia(file, "stream=time_base,duration_ts:stream_tags=track_name:format_tags="
                         "company_name,product_name,product_version,material_package_name,"
                         "material_package_umid,timecode");
    ASSERT_EQ(probe.status, 0);
    std::vector<std::string> tracks;
    for (const std::string& line : split(facts.out, '\n')) {
        // Only the first equals sign separates, so a value may contain more of them.
        const std::size_t equals = line.find('=');
        ASSERT_NE(equals, std::string::npos) << line;
        const std::string key = line.substr(0, equals);
        const std::string value = line.substr(equals + 1);
        // Tracks are set aside because they are matched with ffprobe's streams by position, not by
        // key.
        if (key == "track") {
            tracks.push_back(value);
            continue;
        }
        // A tag that ffprobe does not report counts as an empty string, just as the filter writes
        // "" for a missing member, so a fact absent on both sides agrees.
        const auto found = probe.file.find("tag:" + key);
        EXPECT_EQ(value, found == probe.file.end() ? "" : found->second) << key;
    }
    // This has to stop the function, since the loop uses an index into tracks for probe.streams as
    // well.
    ASSERT_EQ(tracks.size(), probe.streams.size());
    for (std::size_t index = 0; index < tracks.size(); ++index) {
        const auto parts = split(tracks[index], '|');
        ASSERT_EQ(parts.size(), 3u) << tracks[index];
        const auto& stream = probe.streams[index];
        EXPECT_EQ(parts[0], stream.count("tag:track_name") ? stream.at("tag:track_name") : "");
        // duration / edit rate and duration_ts × time_base, both in seconds.
        const std::int64_t duration = std::stoll(parts[1]);
        const Rational editRate = rationalOf(parts[2]);
        const Rational timeBase = rationalOf(stream.at("time_base"));
        const std::int64_t durationTS = std::stoll(stream.at("duration_ts"));
        // Multiplying crosswise avoids the rounding of a division. For 10 frames at 25/1 and 19200
        // units of 1/48000, both 0.4 seconds, the sides are 10 * 1 * 48000 and 19200 * 1 * 25,
        // each 480000.
        EXPECT_EQ(duration * editRate.denominator * timeBase.denominator,
                  durationTS * timeBase.numerator * editRate.numerator)
            << "track " << parts[0] << ": " << duration << " at " << parts[2] << ", ffprobe "
            << durationTS << " at " << stream.at("time_base");
    }
}

TEST(InfoAgainstFFprobe, AgreesOnEverySample) {
    for (const std::string& file : testing::mxfFiles())
        expectSameFacts(file);
}

TEST(InfoAgainstFFprobe, AgreesOnDropFrameTimecodes) {
    ScratchFolder folder;
    for (const char* rate : {"30000/1001", "60000/1001"}) {
        // Both rates write to the same name, and -y lets ffmpeg replace the first file without
        // asking.
        const std::string file = folder.path("drop-frame.mxf");
        // The semicolon before the frame number asks ffmpeg for a drop-frame timecode. A tenth of
        // a second of a small test picture keeps the encoding short.
        const auto made = runProgram(
            "/usr/bin/ffmpeg", {"-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                                std::string("testsrc=size=64x64:duration=0.1:rate=") + rate, "-c:v",
                                "mpeg2video", "-timecode", "01:23:45;18", "-f", "mxf", file});
        ASSERT_EQ(made.status, 0) << made.err;
        expectSameFacts(file);
        // expectSameFacts reads only the JSON output, so the semicolon in the text output is
        // checked here.
        EXPECT_NE(runTool({"info", file}).out.find("StartTimecode: 01:23:45;18"),
                  std::string::npos);
    }
}

} // namespace
} // namespace mxfxml
