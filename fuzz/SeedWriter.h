#pragma once

// The frame of the programs that write fuzzer seeds from MXF files:
//   PROGRAM SEED_FOLDER FILE.mxf...
// makes the seed folder, then writes the seeds of each file in turn; a file that fails
// is reported on standard error and the others are still written.

#include <cstddef>
#include <exception>
#include <filesystem>
#include <iostream>

// The run targets' -max_len: longer seeds would be cut short.
inline constexpr std::size_t seedSizeLimit = 256 * 1024;

// Returns the exit status: 0, 1 when a file failed, 2 for a command line without folder.
inline int runSeedWriter(int argc, char** argv, const char* usage,
                         void (*writeSeeds)(const std::filesystem::path& folder,
                                            const std::filesystem::path& file)) {
    if (argc < 2) {
        std::cerr << "usage: " << usage << '\n';
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    int status = 0;
    for (int i = 2; i < argc; ++i) {
        try {
            writeSeeds(folder, argv[i]);
        } catch (const std::exception& error) {
            std::cerr << argv[i] << ": " << error.what() << '\n';
            status = 1;
        }
    }
    return status;
}
