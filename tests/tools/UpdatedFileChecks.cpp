/*
 * Reduces an MXF file, or a tool's output about it, to plain values that a test can compare with
 * ==, once for the original and once for its update. One helper walks the file itself with the MXF
 * reader, partition by partition; the frame, probe and hash helpers run outside programs and parse
 * what they print. Whatever may differ between two equivalent files or runs is dropped here, so
 * that a remaining difference means a real change.
 */
#include "tests/tools/UpdatedFileChecks.h"

#include "Tessel/MXF/MXFFile.h"
#include "Tessel/MXF/PackKeys.h"
#include "tests/tools/ToolProcess.h"

#include <regex>
#include <set>
#include <sstream>

namespace mxfxml::testing {

namespace {

using namespace Tessel::MXF;

const std::string ffprobe = MXFXML_FFPROBE;

std::string ffmpeg() {
    // Cuts at the last "ffprobe", so a folder of that name earlier in the path stays:
    // /usr/bin/ffprobe gives /usr/bin/ffmpeg.
    return ffprobe.substr(0, ffprobe.rfind("ffprobe")) + "ffmpeg";
}

std::string bytesAt(const MXFFile& file, std::uint64_t offset, std::uint64_t count) {
    const auto bytes = file.input().readBytes(offset, count);
    return std::string(bytes.begin(), bytes.end());
}

} // namespace

std::vector<std::string> essenceAndIndexKLVs(const std::string& path) {
    const auto file = MXFFile::open(path);
    const auto partitions = file.partitions();
    const auto index = file.randomIndexPack();
    // The walk ends at the random index pack, or at the end of the file when there is none.
    const auto end = index ? index->fileOffset : file.input().size();
    std::vector<std::string> klvs;
    for (std::size_t i = 0; i < partitions.size(); ++i) {
        const auto& pack = partitions[i];
        // Stopping at the next partition's offset and starting behind this one's pack keeps both
        // packs out of the list.
        const auto limit = i + 1 < partitions.size() ? partitions[i + 1].fileOffset : end;
        auto offset = pack.endOffset();
        if (pack.headerByteCount > 0) {
            // Without header metadata the body starts right behind the pack; with it, the whole
            // region has to be stepped over first.
            const auto region = file.locateHeaderMetadata(pack);
            offset = region.fileOffset + region.size;
        }
        while (offset < limit) {
            const auto klv = file.readKLVHeader(offset);
            if (!isFillKey(klv.key))
                klvs.push_back(bytesAt(file, offset, klv.totalSize()));
            // Fill items are left out of the list but still advance the offset, or the loop would
            // never get past one.
            offset += klv.totalSize();
        }
    }
    return klvs;
}

DecodedFrames decodeFrames(const std::string& path) {
    const auto run = runProgram(
        ffmpeg(), {"-nostdin", "-v", "error", "-i", path, "-t", "4", "-f", "framemd5", "-"});
    DecodedFrames frames;
    frames.status = run.status;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind('#', 0) != 0)
            frames.checksums += line + "\n";
    // Addresses change from run to run: "[mxf @ 0x55d0c8]" becomes "[mxf @ 0x]", so equal messages
    // compare equal.
    frames.errors = std::regex_replace(run.err, std::regex("0x[0-9a-f]+"), "0x");
    return frames;
}

ProbeSections probeFormatAndStreams(const std::string& path, bool sizeAside) {
    static const std::set<std::string> identification = {"tag:company_name",
                                                         "tag:product_name",
                                                         "tag:product_version",
                                                         "tag:product_version_num",
                                                         "tag:toolkit_version_num",
                                                         "tag:application_platform",
                                                         "tag:modification_date",
                                                         "tag:product_uid",
                                                         "tag:generation_uid",
                                                         "tag:uid",
                                                         "filename"};
    const auto run = runProgram(
        ffprobe, {"-v", "error", "-show_format", "-show_streams", "-of", "compact", path});
    ProbeSections sections;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
        std::map<std::string, std::string> entries;
        std::istringstream fields(line);
        std::string field;
        // A compact line starts with the bare section name: "format|filename=a.mxf|size=100" gives
        // section=format and size=100, the file name being dropped below.
        std::getline(fields, field, '|');
        entries["section"] = field;
        while (std::getline(fields, field, '|')) {
            // Only the first '=' splits, so a value may contain more of them. A field without one
            // is kept whole as a key with an empty value.
            const auto equals = field.find('=');
            const auto key = field.substr(0, equals);
            if (identification.count(key) > 0 ||
                (sizeAside && (key == "size" || key == "bit_rate")))
                continue;
            entries[key] = equals == std::string::npos ? "" : field.substr(equals + 1);
        }
        sections.push_back(std::move(entries));
    }
    return sections;
}

std::string unexpectedMessages(const std::string& err) {
    std::string unexpected;
    std::istringstream lines(err);
    for (std::string line; std::getline(lines, line);)
        if (line.find(": warning: required property ") == std::string::npos &&
            line.find(" more warnings not shown") == std::string::npos)
            unexpected += line + "\n";
    return unexpected;
}

std::string fileHash(const std::string& path) {
    // The tool prints 64 hexadecimal digits and then the file name, which is cut off.
    return runProgram("/usr/bin/sha256sum", {path}).out.substr(0, 64);
}

} // namespace mxfxml::testing
