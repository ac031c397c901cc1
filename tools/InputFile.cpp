/*
 * Reads a file or standard input whole into memory, in blocks of 64 KiB and up to a limit.
 */
#include "tools/InputFile.h"

#include "tools/ToolErrors.h"

#include <cstdio>
#include <memory>

namespace mxfxml {

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

std::vector<std::uint8_t> readStream(std::FILE* stream, const std::string& path,
                                     std::uint64_t limit) {
    std::vector<std::uint8_t> content;
    std::uint8_t block[1 << 16];
    for (;;) {
        const std::size_t got = std::fread(block, 1, sizeof block, stream);
        // The content never exceeds the limit, so the subtraction cannot wrap. With a limit of
        // 70000, one full block leaves 4464 bytes, and 4465 more are refused.
        if (got > limit - content.size())
            throw FileError(path, "larger than the limit of " + std::to_string(limit) + " bytes");
        content.insert(content.end(), block, block + got);
        if (got < sizeof block)
            break;
    }
    // A short block means the end or an error; only ferror tells them apart.
    if (std::ferror(stream))
        throw FileError(path, systemErrorMessage("cannot read"));
    return content;
}

} // namespace

bool isStandardStream(const std::string& path) {
    return path == "-";
}

std::vector<std::uint8_t> readWholeInput(const std::string& path, std::uint64_t limit) {
    if (isStandardStream(path))
        return readStream(stdin, path, limit);
    // Closed on return and on a throw alike; stdin above is left open.
    const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file)
        throw FileError(path, systemErrorMessage("cannot open"));
    return readStream(file.get(), path, limit);
}

} // namespace mxfxml
