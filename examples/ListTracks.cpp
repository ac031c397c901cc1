// list_tracks IN.mxf
//
// Prints every track of every package of IN.mxf's header metadata: its ID, what it
// carries, its edit rate, the package's start timecode as HH:MM:SS:FF and the track's
// duration, both counted in frames of the package's timecode.

#include "XMLBuilder/API.h"

#include <cstdint>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace API = Tessel::API;

namespace {

// A package's timecode: its first frame and its frames per second.
struct Timecode {
    std::int64_t start = 0;
    std::uint16_t framesPerSecond = 0;
    bool dropFrame = false;
};

// What the track's data definition label says it carries.
std::string carried(const API::Label& definition) {
    const auto& b = definition.bytes;
    if (b[10] == 0x02 && b[11] == 0x01)
        return "timecode";
    if (b[10] == 0x02 && b[11] == 0x02) {
        switch (b[12]) {
        case 0x01:
            return "picture";
        case 0x02:
            return "sound";
        case 0x03:
            return "data";
        }
    }
    return definition.toString();
}

// The first timecode component among the package's tracks.
std::optional<Timecode> timecodeOf(const std::vector<API::ConstSet>& tracks) {
    for (const API::ConstSet& track : tracks) {
        const auto sequence = track.get<API::ConstSet>("Sequence");
        const auto components =
            sequence ? sequence->get<std::vector<API::ConstSet>>("StructuralComponents")
                     : std::nullopt;
        for (const API::ConstSet& component : components.value_or(std::vector<API::ConstSet>{})) {
            if (component.kind() == "TimecodeComponent")
                return Timecode{component.get<std::int64_t>("StartTimecode").value_or(0),
                                component.get<std::uint16_t>("RoundedTimecodeBase").value_or(0),
                                component.get<bool>("DropFrame").value_or(false)};
        }
    }
    return std::nullopt;
}

void listTracks(const API::ConstSet& package) {
    const auto tracks =
        package.get<std::vector<API::ConstSet>>("Tracks").value_or(std::vector<API::ConstSet>{});
    const std::optional<Timecode> timecode = timecodeOf(tracks);
    std::cout << package.kind() << " " << package.get<std::string>("Name").value_or("(no name)")
              << "\n";
    for (const API::ConstSet& track : tracks) {
        const auto sequence = track.get<API::ConstSet>("Sequence");
        const API::Rational rate = track.get<API::Rational>("EditRate").value_or(API::Rational{});
        const std::int64_t duration =
            sequence ? sequence->get<std::int64_t>("Duration").value_or(0) : 0;
        std::cout << "  track " << track.get<std::uint32_t>("TrackID").value_or(0) << " "
                  << (sequence
                          ? carried(
                                sequence->get<API::Label>("DataDefinition").value_or(API::Label{}))
                          : "empty")
                  << ", edit rate " << rate.numerator << "/" << rate.denominator;
        if (timecode && timecode->framesPerSecond > 0 && rate.numerator > 0) {
            // The duration in frames of the timecode, from edit units of the track.
            const std::int64_t frames =
                duration * timecode->framesPerSecond * rate.denominator / rate.numerator;
            std::cout << ", start "
                      << API::timecodeText(timecode->start, timecode->framesPerSecond,
                                           timecode->dropFrame)
                      << ", duration "
                      << API::timecodeText(frames, timecode->framesPerSecond, timecode->dropFrame);
        }
        std::cout << " (" << duration << " edit units)\n";
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: list_tracks IN.mxf\n";
        return 2;
    }
    try {
        const API::Partition partition = API::readMXFFile(argv[1]);
        for (const char* kind : {"MaterialPackage", "SourcePackage"}) {
            for (const API::ConstSet& package : partition.sets(kind))
                listTracks(package);
        }
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "list_tracks: " << error.what() << "\n";
        return 1;
    }
}
