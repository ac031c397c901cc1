/*
 * Runs ffprobe as a separate program and turns its compact output into maps from key to value. The
 * output is cut into lines, and the start of each line decides whether its fields become a new
 * stream or the file's own entries; error lines are kept apart. The two filters at the end narrow
 * such maps, so that a test can compare just the keys it cares about.
 */
#include "tests/tools/MediaProbe.h"

#include "tests/tools/ToolProcess.h"

#include <regex>
#include <sstream>

namespace mxfxml::testing {

namespace {

// One "section|key=value|key=value" line of ffprobe's compact output.
ProbeEntries entriesOf(const std::string& line) {
    ProbeEntries entries;
    std::istringstream fields(line);
    std::string field;
    // Drops the section name: "stream|codec_name=h264|width=1280" leaves codec_name → h264 and
    // width → 1280.
    std::getline(fields, field, '|');
    while (std::getline(fields, field, '|')) {
        // Splits at the first '=', so a value may itself hold one; a field without any is passed
        // over.
        const std::size_t equals = field.find('=');
        if (equals != std::string::npos)
            entries[field.substr(0, equals)] = field.substr(equals + 1);
    }
    return entries;
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

} // namespace

bool haveMediaProbe() {
    return !std::string(MXFXML_FFPROBE).empty();
}

const char* const headerEntries =
    "stream=codec_type,codec_name,width,height,time_base,sample_rate,channels:stream_tags:"
    "format_tags";

MediaProbe probeMedia(const std::string& path, const std::string& entries) {
    const ToolRun run = runProgram(
        MXFXML_FFPROBE, {"-v", "error", "-show_entries", entries, "-of", "compact", path});
    MediaProbe probe;
    probe.status = run.status;
    for (const std::string& line : linesOf(run.out)) {
        if (line.rfind("stream|", 0) == 0)
            probe.streams.push_back(entriesOf(line));
        else if (line.rfind("format|", 0) == 0)
            probe.file = entriesOf(line);
    }
    // Addresses differ between runs, so "[mxf @ 0x55d0c8]" becomes "[mxf @ 0x]" and messages of
    // two runs can be compared.
    const std::regex pointer("0x[0-9a-f]+");
    for (const std::string& line : linesOf(run.err))
        probe.errors.push_back(std::regex_replace(line, pointer, "0x"));
    return probe;
}

// A key that `entries` lacks is left out, not added with an empty value.
ProbeEntries only(const ProbeEntries& entries, const std::vector<std::string>& kept) {
    ProbeEntries selected;
    for (const std::string& key : kept) {
        const auto found = entries.find(key);
        if (found != entries.end())
            selected.insert(*found);
    }
    return selected;
}

ProbeEntries without(ProbeEntries entries, const std::vector<std::string>& left) {
    for (const std::string& key : left)
        entries.erase(key);
    return entries;
}

} // namespace mxfxml::testing
