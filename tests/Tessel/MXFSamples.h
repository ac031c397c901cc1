#pragma once

// The third-party MXF samples and the facts their README gives about each header:
// shared by the MXF tests.

#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

namespace MXFSamples {

struct Sample {
    const char* name;
    std::uint64_t headerByteCount;
    std::size_t primerEntries;
    std::size_t sets;      // every KLV of the header metadata but primer and fill
    std::size_t setBytes;  // their bytes
    std::size_t fillBytes; // fill inside HeaderByteCount
    std::size_t partitions;
    std::uint16_t minorVersion;
};

inline const std::vector<Sample>& all() {
    static const std::vector<Sample> samples = {
        {"ffmpeg-op1a-mpeg2-pcm.mxf", 8192, 103, 50, 6051, 260, 3, 3},
        {"ffmpeg-d10-imx30-pal.mxf", 5632, 100, 27, 3311, 494, 2, 3},
        {"ffmpeg-opatom-dnxhd36.mxf", 5120, 103, 20, 2562, 677, 3, 3},
        {"ffmpeg-op1a-dnxhd36-pcm.mxf", 6656, 103, 35, 4273, 502, 2, 3},
        {"ffmpeg-op1a-j2k-libopenjpeg.mxf", 4608, 100, 19, 2375, 406, 3, 3},
        {"ffmpeg-op1a-h264-high-720p.mxf", 4608, 104, 20, 2458, 251, 3, 3},
        {"bmx-as11op1a-mpeg2lg422-core-dpp-seg.mxf", 4221492, 133, 66, 8702, 4210368, 4, 3},
        {"bmx-as11op1a-mpeg2lg576i-seg4000.mxf", 4860675, 125, 8069, 647969, 4210428, 4, 3},
        {"bmx-rdd9-mpeg2lg422-1080i-8pcm.mxf", 28672, 99, 76, 10150, 16712, 3, 3},
        {"bmx-d10-imx30-pal-4pcm.mxf", 22016, 84, 27, 3561, 16915, 2, 2},
        {"bmx-op1a-avci50-1080i-avcsubdesc-2pcm.mxf", 22334, 88, 35, 4564, 16158, 4, 3},
        {"bmx-op1a-j2k-cdci-422-640x360.mxf", 20797, 86, 28, 3733, 15488, 4, 3},
        {"bmx-avid-opatom-dnxhd36_v1.mxf", 261920, 266, 583, 115123, 141976, 3, 2},
        {"bmx-avid-opatom-dnxhd36_a1.mxf", 261920, 266, 583, 114918, 142181, 3, 2},
        {"bmx-op1a-mpeg2lg422-16pcm-mca-xml-anc.mxf", 39969, 101, 167, 22127, 15996, 4, 3},
        {"bmx-transwrap-as11op1a-core-from-ffmpeg-dnxhd36.mxf", 80912, 86, 45, 5674, 73662, 4, 3},
    };
    return samples;
}

inline std::string path(const Sample& sample) {
    return std::string(TESSEL_SAMPLES_DIR) + "/" + sample.name;
}

// A file name as a test name: every character but letters and digits becomes '_'.
inline std::string testName(std::string name) {
    for (auto& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

} // namespace MXFSamples
