#pragma once

// The real MXF files the end-to-end tests run on: those of the samples folder, with test
// names made from their file names.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

namespace mxfxml::testing {

inline std::vector<std::string> mxfFiles() {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(TESSEL_SAMPLES_DIR)) {
        if (entry.path().extension() == ".mxf")
            files.push_back(entry.path().string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// "<index>_<file name without extension>", every other character an underscore.
inline std::string mxfFileTestName(const ::testing::TestParamInfo<std::string>& info) {
    std::string name =
        std::to_string(info.index) + "_" + std::filesystem::path(info.param).stem().string();
    std::replace_if(
        name.begin(), name.end(),
        [](char c) { return std::isalnum(static_cast<unsigned char>(c)) == 0; }, '_');
    return name;
}

} // namespace mxfxml::testing
